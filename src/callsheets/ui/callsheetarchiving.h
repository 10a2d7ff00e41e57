#pragma once

namespace wf {

class CallsheetWindowSet;

// Archives the call sheets from this station's windows: asks first (not in an
// unattended run, while the station's ArchivingInProgress is set), saves the sheet in
// use when it holds an edit, holds the main window's timers 1 to 4 off while the
// files are archived, then shows the last page and tells how many old notice sheets
// were dropped (not in an unattended run). Cancel or a failed save changes no file.
// True when the run took place.
bool ArchiveCallsheets(CallsheetWindowSet& windows);

// Alt-A and the main menu's item: the archiving, then the page reloaded from the
// file when the run took place.
void ArchiveCallsheetsAndReload(CallsheetWindowSet& windows);

// The main window's menu item for archiving call sheets: its help box, then
// ArchiveCallsheetsAndReload.
void InstallCallsheetArchiving(CallsheetWindowSet& windows);

} // namespace wf
