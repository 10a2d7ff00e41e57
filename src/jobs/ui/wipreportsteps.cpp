#include "jobs/ui/wipreportsteps.h"

#include "core/numbers.h"
#include "core/station.h"
#include "core/text.h"
#include "jobs/ui/frmwipreport.h"
#include "jobs/ui/frmwipreview.h"
#include "shell/ui/frmmdimenu.h"
#include "startup/stafftables.h"

#include <vector>

namespace wf {

namespace {

using R = frmWipReport;

void ask(R& w, const char* step)
{
    w.AskStep(QString::fromLatin1(step));
}

std::function<void(R&)> askStep(const char* step)
{
    return [step](R& w) { ask(w, step); };
}

std::function<QString(R&)> fixed(const char* prompt)
{
    return [prompt](R&) { return QString::fromLatin1(prompt); };
}

bool answered(R& w, const char* word)
{
    return EqualsNoCase(TrimBlanks(w.answer()), QString::fromLatin1(word));
}

// The end of a report: the ticket number for the business that asks it, else the end.
void ticketOrEnd(R& w)
{
    if (EqualsNoCase(w.station().ini.BusinessName, QStringLiteral("Larkmoor Heating & Cooling")))
        ask(w, "TicketNumber");
    else
        w.FinishOneThenProceed();
}

bool techWindowShowing()
{
    Form* tech = Form::findLoaded(QStringLiteral("frmTechReport"));
    return tech && tech->isVisible();
}

const std::vector<ReportStepRow>& steps()
{
    static const std::vector<ReportStepRow> rows = {
        {"GetInvNmbr", fixed("Enter the Invoice Number please."), querykind::TextInput, false, false,
         [](R& w) {
             w.State.SchdPos = 0;
             w.State.PartsOrdered = false;
             w.State.FirstStockUse = true;
             return false;
         },
         [](R& w) {
             w.State.RprtInvNmbr = TrimBlanks(w.answer()).toInt();
             w.FindJobToReport();
         },
         {}, {}},
        {"CnfrmJob", fixed("Is this the item?"), querykind::YesOrNo, false, false,
         [](R& w) {
             if (!w.CondensedReports)
                 return false;
             w.State.RqstCount = 0;
             ask(w, "CnfrmSchdEntry");
             return true;
         },
         [](R& w) {
             w.State.RqstCount = 0;
             ask(w, "CnfrmSchdEntry");
         },
         [](R& w) {
             ask(w, "GetInvNmbr");
             w.review().Hide();
         },
         {}},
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
             if (w.FindNextScheduleEntryOfJob())
                 return false;
             ask(w, "NoAcceptedSchdEntries");
             return true;
         },
         [](R& w) {
             const ReportState& s = w.State;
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
             w.State.SchdPos = 0;
             if (techWindowShowing()) {
                 w.State.ActualTech = w.station().stations.StationInitials;
                 ask(w, "GetActualDate");
             } else {
                 ask(w, "GetActualTech");
             }
         },
         askStep("GetInvNmbr"), askStep("GetInvNmbr")},
        {"GetActualTech",
         fixed("Enter the Tech Code for whomever responded on the matter (enter 'none' if this report is not "
               "connected to any separate tech's work)."),
         querykind::TextInput, true, false, {},
         [](R& w) {
             if (answered(w, "none")) {
                 w.State.ActualTech = QStringLiteral("OF");
                 if (w.AppendHistoryNewLine(FormatNowStamp(*w.station().env.clock) + QLatin1Char(' ') +
                                            w.station().stations.StationInitials + QStringLiteral(": ")))
                     ask(w, "GetUIS");
                 return;
             }
             w.State.ActualTech = TrimBlanks(w.answer());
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
             w.ComposeArrivalLine();
             ask(w, "GetUIS");
             return true;
         },
         [](R& w) {
             if (answered(w, "none")) {
                 w.State.StrtTm.clear();
                 w.State.EndTm.clear();
                 w.ComposeArrivalLine();
                 ask(w, "GetUIS");
                 return;
             }
             w.State.StrtTm = frmWipReport::MakeGoodTimeReference(TrimBlanks(w.answer()));
             ask(w, "GetEndTm");
         },
         {}, askStep("GetInvNmbr")},
        {"GetEndTm", fixed("Now enter the end time (or 'NS' if it was a NoShow)."), querykind::TextInput, true,
         false, {},
         [](R& w) {
             if (answered(w, "NS")) {
                 w.State.EndTm = QStringLiteral("ns");
                 ask(w, "GetWaitTm");
                 return;
             }
             w.State.EndTm = frmWipReport::MakeGoodTimeReference(TrimBlanks(w.answer()));
             w.ComposeArrivalLine();
             ask(w, "GetUIS");
         },
         {}, askStep("GetStrtTm")},
        {"GetWaitTm", fixed("How many minutes did we wait?"), querykind::TextInput, true, false, {},
         [](R& w) {
             w.State.WaitTm = TrimBlanks(w.answer());
             w.ComposeArrivalLine();
             ask(w, "JobDone");
         },
         {}, askStep("GetStrtTm")},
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
             if (w.AppendHistory(QStringLiteral(", ") + w.answer()))
                 ask(w, "MoreWrkItms");
         },
         {}, {}},
        {"JobDone", fixed("Is the job done?"), querykind::YesOrNo, true, false, {},
         [](R& w) {
             if (w.RecordJobCompleted())
                 ticketOrEnd(w);
         },
         [](R& w) {
             frmWipReview& review = w.review();
             if (review.chkDsptchd->isChecked()) {
                 w.SetJobStatus(TechReportedNotDone);
                 if (review.RecordChanges() == LoadedJob::SaveResult::Refused)
                     return;
             }
             ticketOrEnd(w);
         },
         askStep("MoreMoney")},
    };
    return rows;
}

} // namespace

const ReportStepRow* FindReportStep(const QString& step)
{
    for (const ReportStepRow& row : steps())
        if (IsStep(step, row.name))
            return &row;
    return nullptr;
}

} // namespace wf
