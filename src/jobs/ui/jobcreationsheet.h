#pragma once

namespace wf {

class CallsheetWindowSet;
struct NewJob;

// Puts what the call sheet in use holds into the job being created: its fourteen
// boxes, its more-info text, when and at which desk it originated (a sheet not yet
// stamped: this station's desk, today without a time).
void TakeCallsheetIntoNewJob(const CallsheetWindowSet& windows, NewJob& job);

// Selects status option n of the call sheet in use (5 "Job/Sale", 2 "Current")
// without the window taking it for the user's edit, writes the sheet to its slot and
// redraws it for its new status. False when the sheet could not be written (the user
// has been told; the sheet keeps its edit).
bool SetCallsheetStatus(CallsheetWindowSet& windows, int n);

} // namespace wf
