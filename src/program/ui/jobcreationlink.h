#pragma once

#include <functional>

namespace wf {

class CallsheetWindowSet;
struct JobPrintSettings;

// Gives the call sheets their Job/Sale option and Alt-J: the option opens the job
// creation window for the call sheet window it was chosen on.
void InstallJobCreation(CallsheetWindowSet& windows, std::function<JobPrintSettings()> printSettings);

} // namespace wf
