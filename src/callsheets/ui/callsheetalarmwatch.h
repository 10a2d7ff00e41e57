#pragma once

namespace wf {

class CallsheetWindowSet;

// The alarm check of this desk's call sheets: counts the past-due sheets and those
// needing attention for the main window's caption and wakes the sleeping sheets
// whose time has come, then brings each woken sheet up in its window, the focus
// staying where it was. While the clerk is at work (ClerkAtWork) it only counts.
// A check asked for while one is under way is skipped.
void CheckCallsheetAlarms(CallsheetWindowSet& windows);

// Shows sheet n, just woken, as Current in its window when it lies on the page
// shown; a sheet on another page is only counted. The window shows what the file
// now holds (code "0", its wake-up date), so its alarm runs from that time.
void ShowWokenCallsheet(CallsheetWindowSet& windows, int n, double wakeUpDate);

// Gives the window set its alarm check and the hibernation dialog of the
// Hibernate status.
void InstallCallsheetAlarms(CallsheetWindowSet& windows);

} // namespace wf
