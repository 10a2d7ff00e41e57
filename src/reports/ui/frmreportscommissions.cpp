// The commissions choice of the business reports window: the report to the chosen
// destination and the questions for a person the staff lists do not hold.

#include "reports/ui/frmreports.h"

#include "core/dates.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
#include "journals/journalfiles.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/environment.h"
#include "reports/commissions.h"
#include "shell/ui/frmsetprinter.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>

namespace wf {

namespace {

// A rate of the ad hoc questions: a number from 0 to 1, asked again until it is one;
// nothing when the answer is empty or cancelled.
std::optional<double> askRate(DialogHost& dialogs, const QString& prompt)
{
    // Loops until the answer is usable or given up. An answer read as 0.1 is returned, while one
    // read as 10 brings the hint and the same prompt again.
    for (;;) {
        const std::optional<QString> answer = dialogs.inputBox(prompt);
        // A blank answer counts as a cancel, so it has to be caught before the number check, which
        // would otherwise ask again.
        if (!answer || TrimBlanks(*answer).isEmpty())
            return std::nullopt;
        const std::optional<double> rate = ConvertToNumber(*answer);
        // Both ends are allowed: 0 pays nothing on that kind of sale and 1 pays all of it.
        if (rate && *rate >= 0 && *rate <= 1)
            return rate;
        dialogs.tell(QStringLiteral("Please type the rate as a fraction from 0 to 1 (.10 for ten percent)."),
                     Icon::Exclamation);
    }
}

} // namespace

// Gathers a complete set of terms in a local variable and hands it to ProduceCommissionsReport
// through the members commissionTerms and ReportPersonName. Leaving at any question changes
// neither member, so terms kept from an earlier run survive a cancelled dialog.
void frmReports::AskAdHocCommissionsPerson()
{
    DialogHost& dialogs = *station_.env.dialogs;
    if (dialogs.message(QStringLiteral("There is no person matching these initials in your current list of personnel "
                                       "(see the SettingsForm).  Do you wish to make a report based on these "
                                       "initials regardless?"),
                        Buttons::YesNoCancel) != Answer::Yes)
        return;
    const std::optional<QString> name = dialogs.inputBox(QStringLiteral("Enter this person's full name;"));
    if (!name || TrimBlanks(*name).isEmpty())
        return;
    CommissionTerms terms;
    terms.ReportPersonName = TrimBlanks(*name);
    // Paired by index with the prompts below: the answer to prompts[1], on Parts, lands in
    // PartsCommissionRatio. Reordering one array without the other would store rates under the
    // wrong kind of sale.
    double* rates[4] = {&terms.MerchandiseCommissionRatio, &terms.PartsCommissionRatio,
                        &terms.ServiceCallCommissionRatio, &terms.LaborCommissionRatio};
    const QString prompts[4] = {QStringLiteral(". . . the commission rate on Merchandise;"),
                                QStringLiteral(". . . the commission rate on Parts;"),
                                QStringLiteral(". . . the commission rate on ServiceCalls; and"),
                                QStringLiteral(". . . finally, the commission rate on additional Labor.")};
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> rate = askRate(dialogs, prompts[i]);
        if (!rate)
            return;
        *rates[i] = *rate;
    }
    const Answer extra = dialogs.message(QStringLiteral("Add 5% on jobs for HVC-type clients?"), Buttons::YesNoCancel);
    // No is a real answer here and continues with "N"; only a cancel ends the questions.
    if (extra != Answer::Yes && extra != Answer::No)
        return;
    terms.HomeWarrantyPlus = extra == Answer::Yes ? QStringLiteral("Y") : QStringLiteral("N");
    commissionTerms = terms;
    // The filled name makes ProduceCommissionsReport use these terms instead of looking up the
    // initials.
    ReportPersonName = terms.ReportPersonName;
    ProduceCommissionsReport();
}

void frmReports::ProduceCommissionsReport()
{
    const QString initials = TrimBlanks(txtCmTch->text());
    // A filled ReportPersonName means commissionTerms already holds the terms to use, and the
    // initials are not looked up. Only an empty name leads to a lookup, whose result is then kept
    // for later runs.
    if (ReportPersonName.isEmpty()) {
        std::optional<CommissionTerms> found;
        try {
            found = LookUpCommissionTerms(station_, initials);
        } catch (const FileError& error) {
            TellJournalReadFailure(station_, station_.paths.ErngsRtPath, error);
            return;
        }
        if (!found)
            return;
        commissionTerms = *found;
        ReportPersonName = found->ReportPersonName;
    }
    // Works on a copy whose name comes from the member, so ReportPersonName decides the name even
    // where commissionTerms holds another.
    CommissionTerms terms = commissionTerms;
    terms.ReportPersonName = ReportPersonName;
    const ProgramClock& clock = *station_.env.clock;
    const std::optional<double> start = ReadDateText(TrimBlanks(txtStrtDt->text()), clock);
    const std::optional<double> end = ReadDateText(TrimBlanks(txtEndDt->text()), clock);
    // An unreadable date ends the run without a message and before the surface is cleared, so the
    // previous drawing stays.
    if (!start || !end)
        return;
    const CommissionsRun run{fromStoredDate(*start).date(), fromStoredDate(*end).date(), initials, SalesJournalCount};
    clearSurface();
    SalesWalkFindings findings;
    if (optPrinter->isChecked()) {
        // The surface is already cleared at this point, so giving up the printer choice leaves it
        // blank.
        if (GetPrinter(station_, CommissionsPrintingContext).compare(QLatin1String("Abort"), Qt::CaseInsensitive) == 0)
            return;
        try {
            // The document start is passed as a callback, leaving it to PrintCommissionsReport
            // when to call it.
            findings = PrintCommissionsReport(station_, run, terms, tabulation, [this] {
                return StartChosenPrinterDocument(station_, QStringLiteral("Commissions Report"));
            });
        } catch (const FileError& error) {
            TellJournalReadFailure(station_, station_.paths.SlsJrnlPath, error);
            return;
        }
    } else {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            findings = TabulateCommissions(station_, run, terms, tabulation);
        } catch (const FileError& error) {
            // Qt stacks override cursors, so this exit needs its own restore; without it the wait
            // cursor would stay on after the failure message.
            QApplication::restoreOverrideCursor();
            TellJournalReadFailure(station_, station_.paths.SlsJrnlPath, error);
            return;
        }
        QApplication::restoreOverrideCursor();
        const QString today = FormatShortDate(toStoredDate(clock.today()));
        // terms and today are captured by reference and live only until this method returns, so
        // the drawing function must not be kept for later repaints.
        drawSurface([this, &terms, &today](Canvas& canvas) {
            return DrawCommissionsSummary(canvas, terms, today, tabulation);
        });
    }
    // Reached by both destinations once the report is out; an empty notice means there is nothing
    // to tell.
    const QString notice = SalesWalkNotice(findings);
    if (!notice.isEmpty())
        station_.env.dialogs->tell(notice, Icon::Information);
}

} // namespace wf
