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
// shown, as the file now holds it (code "0", its wake-up date), and returns that
// window's number; 0 for a sheet on another page, which is only counted.
int ShowWokenCallsheet(CallsheetWindowSet& windows, int n, double wakeUpDate);

// Takes the woken sheet n of window k to Current as a click on that status does:
// its alarm period starts again from now and the sheet is saved. Nothing when the
// window holds another sheet by now or the call sheet file is busy elsewhere.
void MakeWokenCallsheetCurrent(CallsheetWindowSet& windows, int k, int n);

// Gives the window set its alarm check and the hibernation dialog of the
// Hibernate status.
void InstallCallsheetAlarms(CallsheetWindowSet& windows);

} // namespace wf
