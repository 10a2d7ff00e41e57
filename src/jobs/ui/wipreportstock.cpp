#include "jobs/ui/wipreportstepkit.h"

#include "jobs/ui/frmwipreview.h"

namespace wf::stepkit {

// The stock steps: parts used from a truck or the office. Not taken by the report yet:
// the first question is passed over as the learning steps below stock pass it.
std::vector<ReportStepRow> StockReportSteps()
{
    return {
        {"StockUsed", fixed("Did we -- on this visit -- use any parts from stock?"), querykind::YesOrNo, true, false,
         [](R& w) {
             ask(w, "AnyMoney");
             return true;
         },
         {}, {}, {}},
    };
}

} // namespace wf::stepkit
