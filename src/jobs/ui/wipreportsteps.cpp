/*
 * Holds the questions of the job report as table rows, which FindReportStep looks up by name.
 * Control passes from row to row by name as well: a handler keeps the answer in the window's
 * State, writes to the job's history where the step calls for it, and asks the next step itself. A
 * handler that returns after a failed history write asks nothing further, so the report stays on
 * its question. The early steps settle the job, the schedule entry, the technician and the times,
 * and the work description follows. The rows for parts, stock and money come from their own
 * sources and are appended to the same table.
 */
#include "jobs/ui/wipreportsteps.h"

#include "jobs/ui/wipreportstepkit.h"

#include "shell/ui/textbox.h"
#include "core/ui/placement.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/passwordgate.h"
#include "core/station.h"
#include "core/text.h"
#include "jobs/jobhistory.h"
#include "files/jobrecord.h"
#include "jobs/ui/frmunitinfo.h"
#include "jobs/ui/frmwipreport.h"
#include "jobs/ui/frmwipreview.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "files/stafftables.h"
#include "shell/ui/mainwindow.h"

#include <QPointer>

#include <vector>

namespace wf {

namespace {

using namespace stepkit;

QString techFirstName(R& w, const QString& initials)
{
    return GetFirstWord(GetTechName(w.station().techs, initials));
}

// The cautions before a report on a job already closed: one recorded to the sales
// journal takes the manager password after the two warnings (its status may change
// only as the JobsCurrent window allows); a completed one asks to go on. False means
// the report goes no further on this job.
bool passesJobCaution(R& w)
{
    frmWipReview& review = w.review();
    DialogHost& dialogs = *w.station().env.dialogs;
    // Tested before the completed mark, so a job with both marks gets the recorded-job warnings
    // and the password, not the caution below. The && keeps the password from being asked once the
    // warnings are refused.
    if (review.chkRcrdd->isChecked())
        return ConfirmWorkOnRecordedJob(dialogs) && AskManagerPassword(w.station(), false);
    // A Yes alone returns true; No and Cancel both make CnfrmJob decline the job.
    if (review.chkCmpltd->isChecked())
        return dialogs.message(
                   QStringLiteral("This job -- not an appointment, but the job itself -- has already been checked-off "
                                  "as having been completed.  Typically, additional JobReports should not be made in "
                                  "such circumstances.  Particularly, you should not make any Part Inquiry/Orders "
                                  "unless you want the job to revert to Non-Completed status.  Do you want to proceed "
                                  "with your report presently?"),
                   Buttons::YesNoCancel, Icon::None, QStringLiteral("A word of caution . . . ")) == Answer::Yes;
    return true;
}

// Serves as the No answer of CnfrmJob and as the way out when one of that step's checks fails.
// Asking GetInvNmbr also runs that row's reset of the report state.
void declineJob(R& w)
{
    ask(w, "GetInvNmbr");
    w.review().Hide();
}

// Condensed reports ask nothing about the job itself, but a job recorded to the sales
// journal still changes status only past its warnings and the manager password. The
// JobsCurrent window is brought to the job first (a report from the map has not shown
// it yet).
bool passesRecordedJobCheck(R& w)
{
    frmWipReview& review = w.review();
    // The recorded mark below is read from the review window, so the window must hold the reported
    // job first. Otherwise the mark of whichever job it last held would decide.
    if (review.Loaded.InvNmbr != w.State.RprtInvNmbr) {
        review.RequestJob(w.State.RprtInvNmbr);
        review.clearRequest();
    }
    // A job without the mark passes with no question; with it, the password comes only after the
    // warnings are accepted.
    return !review.chkRcrdd->isChecked() ||
           (ConfirmWorkOnRecordedJob(*w.station().env.dialogs) && AskManagerPassword(w.station(), false));
}

// The visit line, once per report: a step backed over after writing it asks first.
void composeVisitLine(R& w, const char* step)
{
    // When the write is turned down, nothing is composed or marked, yet the callers ask their next
    // question either way. They put their times into State before calling.
    if (!w.MayWriteEffect(step))
        return;
    w.ComposeArrivalLine();
    w.EffectWritten(step);
}

// Both time offers look for this phrase at the end of the history. Changing the wording would end
// the offers for histories that carry the present text.
const QString ArrivalCallIn = QStringLiteral("Tech called in his arrival");

bool endsWithArrivalCallIn(const QString& history)
{
    // Blanks after the phrase are ignored, but other text is not: a history ending in "Tech called
    // in his arrival, replaced fuse" gives false, so no times are offered once something follows
    // the call-in.
    const QString trimmed = TrimBlanks(history);
    return trimmed.size() >= ArrivalCallIn.size() && EqualsNoCase(trimmed.right(ArrivalCallIn.size()), ArrivalCallIn);
}

// With immediate reports the visit times are offered from the arrival call-in: the
// start as the time the history's last line begins with, the end as now.
void offerStartTime(R& w)
{
    if (!w.station().net.ImmediatePostActionReports)
        return;
    frmWipReview& review = w.review();
    // The box holds its lines apart with bare line feeds; the history is read as stored.
    const QString history = review.txtHistory->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (!endsWithArrivalCallIn(history))
        return;
    const QString stamp = GetLastHistoryDate(history, review.Loaded.Job.OriginDate, *w.station().env.clock);
    // The time is the second word of the stamp: "3/04/24 9:15" offers 9:15, while a date alone
    // offers 0:00.
    const QString time = GetSecondWord(stamp);
    w.txtEnter->setText(time.isEmpty() ? QStringLiteral("0:00") : time);
}

void offerEndTime(R& w)
{
    if (!w.station().net.ImmediatePostActionReports)
        return;
    const frmWipReview& review = w.review();
    // Unlike offerStartTime, this reads the History held in the loaded snapshot and not the text
    // box. An empty snapshot counts as an empty history, so no end time is offered.
    const QString stored = review.Loaded.Snapshot.isEmpty() ? QString()
                                                            : JobRecord::fromRecord(review.Loaded.Snapshot).History;
    if (endsWithArrivalCallIn(stored))
        w.txtEnter->setText(FormatDate(w.station().env.clock->now(), QStringLiteral("h:nn")));
}

// The Unit Info Sheet is asked only where units are kept and the job has none linked.
bool unitSheetWanted(R& w)
{
    // Levels 1 to 5 leave the sheet out even where units are kept and the job has none linked.
    const int level = w.station().net.LearningStepLevel;
    return (level == 0 || level == 6 || level == 7) && w.station().local.CallsheetDropDownLists != 0 &&
           w.review().Loaded.UisNmbr == 0;
}

QString unitSheetPrompt(R& w)
{
    // A slash in txtApplTp is taken to mean several items on one job; the prompt then says which
    // of them to link in place of the hint about Esc.
    return QStringLiteral("For the primary item serviced, please fill-in\n(or link to an existing) UnitInfoSheet.\n\n") +
           (w.review().txtApplTp->text().contains(QLatin1Char('/'))
                ? QStringLiteral("If you need to order parts for one of multiple items, that is the item that should "
                                 "be linked.")
                : QStringLiteral("(Hit 'Esc' if not wanting to create a UIS-Link at this time.)"));
}

// The sheet opens for the job with no unit; the report waits while it shows and then
// asks for the work, unless it was left in the meantime.
void openUnitSheet(R& w)
{
    // The report can be destroyed while the sheet is showing, and w would then dangle. The
    // QPointer turns null in that case, so it is the one to use after the wait.
    QPointer<R> report(&w);
    frmUnitInfo* sheet =
        ShowUnitInfoForRequest(w.main(), w.station(), w,
                               QStringLiteral("Job ") + FormatInvoiceNumber(w.review().Loaded.InvNmbr), 0);
    if (sheet)
        waitUntilHidden(sheet);
    // The step is compared as well, because the report may have moved to another question during
    // the wait, and asking for the work would pull it back. If no sheet was opened there is no
    // wait and the work is asked at once.
    if (report && !report->isUnloaded() && IsStep(report->State.CurrentStep, "GetUIS"))
        ask(*report, "GetWrkDscrptn");
}

// The initialisers follow the field order of ReportStepRow: after the two flags come passOver,
// yes, no, back, before and after. An empty {} must stay in place wherever a later field is given,
// or the handlers shift to the wrong button.
std::vector<ReportStepRow> coreSteps()
{
    return {
        {"GetInvNmbr", fixed("Enter the Invoice Number please."), querykind::TextInput, false, false,
         [](R& w) {
             // Here passOver serves as a reset and returns false, so the question still shows. It
             // runs each time the number is asked, including after Backup. FirstStockUse must be
             // true again, or the next report would begin its stock text as a continuation.
             w.State.SchdPos = 0;
             w.State.PartsOrdered = false;
             w.State.FirstStockUse = true;
             w.State.Marks.clear();
             return false;
         },
         [](R& w) {
             // Text that is not a whole number becomes 0 through toInt, and FindJobToReport is
             // called with that 0.
             w.State.RprtInvNmbr = TrimBlanks(w.answer()).toInt();
             w.FindJobToReport();
         },
         {}, {}},
        {"CnfrmJob", fixed("Is this the item?"), querykind::YesOrNo, false, false,
         [](R& w) {
             // A condensed report shows no question here. Both branches below ask another step,
             // which is why both return true, even when the job is declined.
             if (!w.CondensedReports)
                 return false;
             if (!passesRecordedJobCheck(w)) {
                 declineJob(w);
                 return true;
             }
             w.State.RqstCount = 0;
             ask(w, "CnfrmSchdEntry");
             return true;
         },
         [](R& w) {
             if (!passesJobCaution(w)) {
                 declineJob(w);
                 return;
             }
             w.State.RqstCount = 0;
             ask(w, "CnfrmSchdEntry");
         },
         declineJob, {}},
        {"CnfrmSchdEntry",
         [](R& w) {
             const ReportState& s = w.State;
             if (EqualsNoCase(s.ActualTech, w.station().stations.StationInitials))
                 return QStringLiteral("Are you reporting on your appointment scheduled for ") + s.ActualDate +
                        QStringLiteral("?");
             return QStringLiteral("Are you reporting on the appointment scheduled for ") + s.ActualTech +
                    QStringLiteral(", on ") + s.ActualDate + QStringLiteral("?");
         },
         querykind::YesOrNo, true, false,
         [](R& w) {
             // The No answer asks this same step again, so the search runs once more and moves on
             // to the next entry. When it finds none, NoAcceptedSchdEntries takes over.
             if (w.FindNextScheduleEntryOfJob())
                 return false;
             ask(w, "NoAcceptedSchdEntries");
             return true;
         },
         [](R& w) {
             const ReportState& s = w.State;
             // In this mode the person at the station is the one reporting, so an entry under
             // other initials leads to a challenge. Otherwise the entry's technician is confirmed
             // if the initials are known, and typed in if they are not.
             if (w.main().ZeriDudideMode())
                 ask(w, EqualsNoCase(s.ActualTech, w.station().stations.StationInitials)
                            ? "GetStrtTm"
                            : "TechAppmntTechRprtngNoMatch");
             else
                 ask(w, IsTechInitials(w.station().techs, s.ActualTech) ? "CnfrmSchdClrclEntry" : "GetActualTech");
         },
         askStep("CnfrmSchdEntry"), askStep("GetInvNmbr")},
        {"NoAcceptedSchdEntries",
         [](R& w) {
             return QStringLiteral("There are no") +
                    (w.State.SchdPos > 1 ? QStringLiteral(" other ") : QStringLiteral(" ")) +
                    QStringLiteral(" un-checked entries in the SchduleList regarding this job.  Do you wish to make "
                                   "a report that is not so connected (i.e., no item will be checked-off from the "
                                   "SchduleList)?");
         },
         querykind::YesOrNo, true, false, {},
         [](R& w) {
             // Position 0 detaches the report from the schedule. With frmTechReport showing, the
             // technician is taken from the station's initials and just the date is left to ask.
             w.State.SchdPos = 0;
             if (IsFormShowing(QStringLiteral("frmTechReport"))) {
                 w.State.ActualTech = w.station().stations.StationInitials;
                 ask(w, "GetActualDate");
             } else {
                 ask(w, "GetActualTech");
             }
         },
         askStep("GetInvNmbr"), askStep("GetInvNmbr")},
        {"TechAppmntTechRprtngNoMatch",
         [](R& w) {
             return QStringLiteral("Hey ") + techFirstName(w, w.station().stations.StationInitials) +
                    QStringLiteral(", that appointment was for ") + techFirstName(w, w.State.ActualTech) +
                    QStringLiteral(".  Are you sure you're the one who did it?");
         },
         querykind::YesOrNo, true, false, {},
         [](R& w) {
             // The reporter replaces the technician named on the entry, so later steps, including
             // the stock search, work with the reporter's initials.
             w.State.ActualTech = w.station().stations.StationInitials;
             ask(w, "GetStrtTm");
         },
         askStep("CnfrmSchdEntry"), askStep("GetInvNmbr"), [](R&) { Sound::Beep(); }},
        {"CnfrmSchdClrclEntry",
         [](R& w) {
             return QStringLiteral("Was the appointment indeed handled by ") + w.State.ActualTech +
                    QStringLiteral(" on ") + w.State.ActualDate + QStringLiteral("?");
         },
         querykind::YesOrNo, true, false,
         [](R& w) {
             // A condensed report accepts the entry's technician and date as they stand. GetStrtTm
             // is then passed over too, after writing the visit line, and the chain goes on to
             // GetUIS.
             if (!w.CondensedReports)
                 return false;
             ask(w, "GetStrtTm");
             return true;
         },
         askStep("GetStrtTm"), askStep("GetActualTech"), askStep("GetInvNmbr")},
        {"GetActualTech",
         fixed("Enter the Tech Code for whomever responded on the matter (enter 'none' if this report is not "
               "connected to any separate tech's work)."),
         querykind::TextInput, true, false, {},
         [](R& w) {
             if (answered(w, "none")) {
                 w.State.ActualTech = QStringLiteral("OF");
                 // "OF" stands in State before this test, so the later prompts and stock steps see
                 // it even when the line is not written again.
                 if (!w.MayWriteEffect("GetActualTech")) {
                     ask(w, "GetUIS");
                     return;
                 }
                 // Starts a new history line with the time and the station's initials, for example
                 // one ending in "JD: ". If that fails, the step is not marked and the question
                 // stays.
                 if (w.AppendHistoryNewLine(FormatNowStamp(*w.station().env.clock) + QLatin1Char(' ') +
                                            w.station().stations.StationInitials + QStringLiteral(": "))) {
                     w.EffectWritten("GetActualTech");
                     ask(w, "GetUIS");
                 }
                 return;
             }
             w.State.ActualTech = TrimBlanks(w.answer());
             // The date may already be known from a schedule entry; it is asked only when it is
             // empty.
             ask(w, w.State.ActualDate.isEmpty() ? "GetActualDate" : "GetStrtTm");
         },
         {}, askStep("GetInvNmbr")},
        {"GetActualDate",
         [](R& w) {
             return w.main().ZeriDudideMode() ? QStringLiteral("Enter the date of your response?")
                                              : QStringLiteral("Enter the Date he responded.");
         },
         querykind::TextInput, true, false, {},
         [](R& w) {
             w.State.ActualDate = TrimBlanks(w.answer());
             ask(w, "GetStrtTm");
         },
         {}, askStep("GetInvNmbr")},
        {"GetStrtTm",
         fixed("Please enter the start time (or 'none' if there was some action absent an actual visit)."),
         querykind::TextInput, true, false,
         [](R& w) {
             if (!w.CondensedReports)
                 return false;
             composeVisitLine(w, "GetStrtTm");
             ask(w, "GetUIS");
             return true;
         },
         [](R& w) {
             if (answered(w, "none")) {
                 // Both times are emptied so that times from an earlier pass through these steps,
                 // before a Backup, do not get into the visit line.
                 w.State.StrtTm.clear();
                 w.State.EndTm.clear();
                 composeVisitLine(w, "GetStrtTm");
                 ask(w, "GetUIS");
                 return;
             }
             w.State.StrtTm = frmWipReport::MakeGoodTimeReference(TrimBlanks(w.answer()));
             ask(w, "GetEndTm");
         },
         {}, askStep("GetInvNmbr"), {}, offerStartTime},
        {"GetEndTm", fixed("Now enter the end time (or 'NS' if it was a NoShow)."), querykind::TextInput, true,
         false, {},
         [](R& w) {
             if (answered(w, "NS")) {
                 // The visit line is not composed yet for a no-show, because the minutes waited
                 // are still to be asked. GetWaitTm composes it.
                 w.State.EndTm = QStringLiteral("ns");
                 ask(w, "GetWaitTm");
                 return;
             }
             w.State.EndTm = frmWipReport::MakeGoodTimeReference(TrimBlanks(w.answer()));
             composeVisitLine(w, "GetEndTm");
             ask(w, "GetUIS");
         },
         {}, askStep("GetStrtTm"), {}, offerEndTime},
        {"GetWaitTm", fixed("How many minutes did we wait?"), querykind::TextInput, true, false, {},
         [](R& w) {
             w.State.WaitTm = TrimBlanks(w.answer());
             composeVisitLine(w, "GetWaitTm");
             // A no-show goes straight to JobDone, so the unit sheet, the work and the parts are
             // not asked.
             ask(w, "JobDone");
         },
         {}, askStep("GetStrtTm")},
        {"GetUIS", unitSheetPrompt, querykind::EmptyWait, false, false,
         [](R& w) {
             if (unitSheetWanted(w))
                 return false;
             ask(w, "GetWrkDscrptn");
             return true;
         },
         {}, {}, {}, {}, openUnitSheet},
        {"GetWrkDscrptn",
         [](R& w) {
             return EqualsNoCase(w.State.ActualTech, QStringLiteral("OF"))
                        ? QStringLiteral("Describe an element of our work (enter 'none' if this item not applicable).")
                        : QStringLiteral("Describe an element of our work.");
         },
         querykind::TextInput, false, false, {},
         [](R& w) {
             if (answered(w, "none")) {
                 ask(w, "OrderParts");
                 return;
             }
             // Refusing to write again skips the append but still goes on, so the user is not held
             // on this question.
             if (!w.MayWriteEffect("GetWrkDscrptn")) {
                 ask(w, "MoreWrkItms");
                 return;
             }
             if (w.AppendHistory(QStringLiteral(", ") + w.answer())) {
                 w.EffectWritten("GetWrkDscrptn");
                 ask(w, "MoreWrkItms");
             }
         },
         {}, {}},
        {"MoreWrkItms", fixed("Are there more work items to report?"), querykind::YesOrNo, false, false,
         [](R& w) {
             // Condensed reports take a single work description and go on to the parts.
             if (!w.CondensedReports)
                 return false;
             ask(w, "OrderParts");
             return true;
         },
         askStep("GetWrkDscrptn"), askStep("OrderParts"), {}},
        {"TicketNumber", fixed("Please enter the ticket # in use by this technician."), querykind::TextInput, false,
         false, {},
         [](R& w) {
             if (!w.MayWriteEffect("TicketNumber")) {
                 w.FinishOneThenProceed();
                 return;
             }
             // With station initials JD and the answer 1234 this adds ", JD#1234". The report
             // finishes only if the append succeeds.
             if (w.AppendHistory(QStringLiteral(", ") + w.station().stations.StationInitials + QLatin1Char('#') +
                                 TrimBlanks(w.answer()))) {
                 w.EffectWritten("TicketNumber");
                 w.FinishOneThenProceed();
             }
         },
         {}, {}},
    };
}

const std::vector<ReportStepRow>& steps()
{
    // Built once, on first use, and left unchanged afterwards. FindReportStep hands out pointers
    // into this vector, so adding rows later could leave them dangling.
    static const std::vector<ReportStepRow> rows = [] {
        std::vector<ReportStepRow> all = coreSteps();
        for (auto group : {PartsReportSteps, StockReportSteps, MoneyReportSteps})
            for (ReportStepRow& row : group())
                all.push_back(std::move(row));
        return all;
    }();
    return rows;
}

} // namespace

const ReportStepRow* FindReportStep(const QString& step)
{
    // The first match wins, so a group's row with the name of a core step would never be reached.
    for (const ReportStepRow& row : steps())
        if (IsStep(step, row.name))
            return &row;
    return nullptr;
}

} // namespace wf
