#pragma once

#include "jobs/wipalerts.h"

namespace wf {

class CallsheetWindowSet;

// What one WipAlerts run did.
struct WipAlertRunOutcome {
    bool ran = false;         // the run took place and stamped WpAlrtLg
    int alerts = 0;           // notices written
    bool closingSheet = false;  // the closing "too many" sheet was written
};

// One run of WipAlerts on this station's call sheets: nothing before 1:00 am or at the
// weekend, nor while WipFile is busy (the next minute tries again); otherwise the stamp
// (one that cannot be written makes no notice and is told with the file's name, once
// a day), then one notice call sheet for each inactive job up to the run's limit, and
// at the limit the closing sheet. Each sheet goes into the first free window of the
// last page (ShowLastCallsheetPage), which saves it as a new sheet the next time; a
// sheet is never written into an occupied window: the user is told and that notice is
// left out.
WipAlertRunOutcome MakeWipAlertRun(CallsheetWindowSet& windows, WipAlertRun run);
inline WipAlertRunOutcome MakeWipAlerts(CallsheetWindowSet& windows)
{
    return MakeWipAlertRun(windows, WipAlertRun::Ordinary);
}
inline WipAlertRunOutcome MakeSupervisorWipAlerts(CallsheetWindowSet& windows)
{
    return MakeWipAlertRun(windows, WipAlertRun::Supervisor);
}

// The main window's minute tick runs the WipAlerts through these windows.
void InstallWipAlerts(CallsheetWindowSet& windows);

} // namespace wf
