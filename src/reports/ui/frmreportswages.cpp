// The employee wages choice of the business reports window: one person's time log over
// the period, on the window surface or on paper.

#include "reports/ui/frmreports.h"

#include "core/errors.h"
#include "core/format.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
#include "core/printerror.h"
#include "files/earningsrates.h"
#include "files/stafftables.h"
#include "files/timelog.h"
#include "journals/journalfiles.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "reports/columnlines.h"
#include "reports/reportprinting.h"
#include "reports/wagesreport.h"
#include "shell/ui/frmsetprinter.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>

namespace wf {

// Checks the rates, the wage basis, the log path and the dates in turn, and clears the window
// surface only once all have passed, so a refusal leaves the earlier drawing in place. The tally
// then supplies the finished lines, and the screen or printer choice decides how they are shown.
void frmReports::ProduceWageReport()
{
    DialogHost& dialogs = *station_.env.dialogs;
    const ProgramClock& clock = *station_.env.clock;
    const QString initials = TrimBlanks(txtCmTch->text()).toUpper();
    EarningsRates rates;
    try {
        GetEarningsRates(station_, initials, rates, EarningsPerson::StationThenTechnician);
    } catch (const FileError& error) {
        TellJournalReadFailure(station_, station_.paths.ErngsRtPath, error);
        return;
    }
    // The tally treats a basis that is neither hourly nor weekly as semi-monthly, so an unknown
    // basis has to be stopped here.
    if (!IsWageBasis(rates.SalaryBasis)) {
        dialogs.tell(NoWageBasisMessage(), Icon::None, NoWageBasisTitle(rates.PersonName));
        return;
    }
    const std::optional<QString> path = TimeLogPath(station_, initials);
    if (!path) {
        dialogs.tell(TimeLogInitialsRefusal(initials), Icon::Exclamation);
        return;
    }
    const std::optional<double> start = ReadDateText(TrimBlanks(txtStrtDt->text()), clock);
    const std::optional<double> end = ReadDateText(TrimBlanks(txtEndDt->text()), clock);
    if (!start || !end)
        return;
    clearSurface();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const WageTally tally = TallyTimeLog(clock, dialogs, *path, rates.SalaryBasis, rates.WageRate,
                                         fromStoredDate(*start).date(), fromStoredDate(*end).date());
    QApplication::restoreOverrideCursor();
    // Kept apart from the typed end date because the tally may shorten the period; the printed
    // heading uses this one.
    QDate periodEnd = fromStoredDate(*end).date();
    if (tally.endShortened) {
        // The end date becomes the last day the report covers (none: emptied); the
        // initials stay as typed.
        periodEnd = tally.lastClosedDay;
        // Holds back the box's change signal while its text is replaced, so the correction is not
        // handled as typing. The block ends with this scope.
        const QSignalBlocker quiet(txtEndDt);
        txtEndDt->setText(periodEnd.isNull() ? QString() : FormatDate(periodEnd, QStringLiteral("mm/dd/yy")));
    }
    // The tally has already told the reason whenever it returns no lines, so nothing more is said.
    // This comes after the date correction, which applies even when no day was closed.
    if (tally.lines.isEmpty())
        return;

    // A station's name takes precedence; the technicians' table is asked only when the stations
    // have none for these initials.
    QString name = GetStationName(station_.stations, initials);
    if (name.isEmpty())
        name = GetTechName(station_.techs, initials);
    const QString title = QStringLiteral("Work Report for ") + name;
    const QString period = QStringLiteral("Covering period from ") +
                           FormatDate(fromStoredDate(*start).date(), QStringLiteral("mm/dd/yy")) +
                           QStringLiteral(" to ") + FormatDate(periodEnd, QStringLiteral("mm/dd/yy"));
    if (optScreen->isChecked()) {
        // A long report is cut to its closing totals on the screen, while the printer gets every
        // line. The title and period are not drawn here.
        const QStringList shown = WageMonitorLines(tally.lines);
        drawSurface([&shown](Canvas& canvas) {
            ColumnLines out(canvas);
            for (const QString& line : shown)
                out.line(line);
            return out.y();
        });
        return;
    }
    // The word "Abort" in place of a printer ends the report before a document is started.
    if (GetPrinter(station_, WagesPrintingContext).compare(QLatin1String("Abort"), Qt::CaseInsensitive) == 0)
        return;
    std::unique_ptr<Canvas> printer = StartChosenPrinterDocument(station_, QStringLiteral("Wage Report"));
    if (!printer)
        return;
    SetUpReportPrinter(*printer, &dialogs);
    // The deductions are printed only for this one map set code, compared without regard to case;
    // the screen form does not include them.
    PrintWageReportPage(*printer, title, period, tally.lines,
                        station_.MapSetCode.compare(QLatin1String("Pinwarren"), Qt::CaseInsensitive) == 0,
                        tally.grossEarnings);
    EndPrintDocument(*printer, dialogs);
}

} // namespace wf
