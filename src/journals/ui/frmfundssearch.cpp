// The funds window's "&Search": the scan of the whole journal behind the entry line.

#include "journals/ui/frmfunds.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/station.h"
#include "journals/fundssearch.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace wf {

void frmFunds::txtEnter_Change()
{
    // Only the text: the label is shown by the kind choice and the search.
    if (optSearch->isChecked() && !searching_)
        lblInstrct->setText(QStringLiteral("Press Enter to begin your search"));
}

void frmFunds::setSearchRunning(bool running)
{
    searching_ = running;
    // Only Exit acts while the scan runs; the rest waits until it ends.
    for (QWidget* w : std::initializer_list<QWidget*>{frmFunction, frmKind, txtEnter, cmdAdd, cmdRdcArea, cmdExecute})
        w->setEnabled(!running);
    if (running)
        cmdExit->setFocus();
    // The caption is also the stop signal: the progress callback in SearchFundsJournal ends the
    // scan once it reads "Abort", so any other text, "StopSearch" included, lets the scan go on.
    cmdExit->setText(running ? QStringLiteral("StopSearch") : QStringLiteral("Exit"));
}

void frmFunds::SearchFundsJournal()
{
    if (searching_)
        return;
    // Events let through during the search can destroy the window. The station reference and the
    // guarded pointer are therefore kept as locals, and self is checked after processEvents()
    // before a member is touched again.
    Station& station = station_;
    const QPointer<frmFunds> self(this);
    lblInstrct->setText(QStringLiteral("Searching . . . "));
    lblInstrct->show();
    setSearchRunning(true);
    QApplication::processEvents();
    if (!self)
        return;
    clearListArea();
    const FundsSearchTarget target(txtEnter->text());
    const FundsViewFilter filter = FundsSearchFilter(KindFltr);
    // Zero stands for no starting position, so the scan begins at the record count: with 500
    // records, start becomes 500. A nonzero value, such as the nextStart stored by an earlier
    // search, is used unchanged.
    qint64 start = SrchStart;
    FundsSearchOutcome outcome;
    int line = 0;
    try {
        FundsJournalOpen open(station.catalogue);
        RcrdCnt = station.catalogue.recordCount(fundsjournal::FndsJrnl);
        if (start == 0)
            start = RcrdCnt;
        outcome = SearchFundsRecords(
            station.catalogue, filter, target, start,
            [&](qint64 searched, std::optional<double> lastDateIn) {
                lblInstrct->setText(FundsSearchProgressText(searched, lastDateIn));
                QApplication::processEvents();
                // A window gone meanwhile stops the scan: nothing of it is touched again.
                return !self || cmdExit->text() == QLatin1String("Abort");
            },
            [&](qint64, const FundsJournalEntry& e) {
                if (!self)
                    return;
                // line advances only on a match, so the first hit is drawn at height 0 and the
                // third at 2 * LineHght. A DateOut of zero or less leaves its column blank.
                PrintFundsItemLine(canvas(), double(line++) * LineHght,
                                   FormatDate(e.DateIn, QStringLiteral("mm/dd/yy")), e.InvNmbr,
                                   e.Name.leftJustified(FundsJournalEntry::NameWidth, QLatin1Char(' '), true),
                                   FundsKindText(e.Kind, e.CheckNumber), e.Amount,
                                   e.DateOut > 0 ? FormatDate(e.DateOut, QStringLiteral("mm/dd/yy")) : QString());
                update();
            });
    } catch (const FileError& e) {
        if (!self)
            return;
        // The controls come back before the failure is told. This path drops a pending unload and
        // leaves SrchStart as it was, so a new search begins from the same position.
        setSearchRunning(false);
        unloadAfterSearch_ = false;
        tellFailure(e, station.paths.FndsJrnlPath);
        return;
    }
    if (!self)
        return;
    canvas().moveTo(0, 0);
    const FundsSearchEnd end = FundsSearchEndText(outcome, start);
    SrchStart = end.nextStart;
    setSearchRunning(false);
    // A pending unload waits until the scan has returned, because its callbacks still use the
    // label, the canvas and the Exit button.
    if (unloadAfterSearch_) {
        unloadAfterSearch_ = false;
        Unload();
        return;
    }
    lblInstrct->setText(end.instruction);
    if (outcome.stopped)
        QApplication::processEvents();
    if (!self)
        return;
    if (!txtEnter->isHidden())
        txtEnter->setFocus();
    update();
}

} // namespace wf
