#include "jobs/ui/wipreportstepkit.h"

#include "jobs/ui/frmwipreview.h"

namespace wf::stepkit {

// The parts steps: what must be ordered or inquired on. Not taken by the report yet:
// the first question is passed over as the learning steps below parts pass it.
std::vector<ReportStepRow> PartsReportSteps()
{
    return {
        {"OrderParts", fixed("Do we need to order or inquire on any parts?"), querykind::YesOrNo, true, false,
         [](R& w) {
             ask(w, "AnyMoney");
             return true;
         },
         {}, {}, {}},
    };
}

} // namespace wf::stepkit
