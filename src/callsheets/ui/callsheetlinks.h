#pragma once

namespace wf {

class CallsheetWindowSet;

// What the call sheet windows show of other subsystems' forms, asked through the
// main window's form requests.

// A right click on a call sheet's make box opens the sheet for the unit of its link
// (or with none), or tells that the link cannot be read.
void InstallUnitInfoSheetLink(CallsheetWindowSet& windows);

// A call sheet's match-list line shows its job in the archive review window, beside
// the sheet, without the focus.
void InstallJobPreviewLink(CallsheetWindowSet& windows);

// The minute tick's WipAlerts run through these windows, and a double-click (or F1)
// on the name of a call sheet's WipAlert notice shows the job
// the notice is about: the third word of its address line, up to a comma.
void InstallWipAlertJobLink(CallsheetWindowSet& windows);

// The double-click on a call sheet window's city box (2 or 7): the sheet saved when
// edited, then the loads for the zone in brackets in that box, the chosen day
// inserted into the window's appointment box.
void InstallZoneSchedulerLink(CallsheetWindowSet& windows);

// The address boxes of the call sheets (F1 with the caret at the end of a grid
// reference, the double-click and the right button) show their address on the map.
void InstallMapRequests(CallsheetWindowSet& windows);

} // namespace wf
