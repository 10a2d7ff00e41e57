#include "jobs/ui/wipreportstepkit.h"

#include "jobs/ui/frmwipreview.h"

namespace wf::stepkit {

// The money steps and the end of the job: money collected on the visit, then
// "Is the job done?". Money is not taken by the report yet: its first question is
// passed over as the learning steps below money pass it.
std::vector<ReportStepRow> MoneyReportSteps()
{
    return {
        {"AnyMoney", fixed("Was there any money (not otherwise reported) collected on this trip?"), querykind::YesOrNo,
         true, false,
         [](R& w) {
             ask(w, "JobDone");
             return true;
         },
         {}, {}, {}},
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
}

} // namespace wf::stepkit
