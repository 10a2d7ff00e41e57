#pragma once

namespace wf {

class CallsheetWindowSet;
class frmCallSheet;

// The key commands of the call sheet windows.

// The keys the window carries out itself before anything else: Shift-F1, and F1
// and Escape without a modifier. True when it took the key (KeyCode is then 0).
bool CallsheetWindowKeyDown(frmCallSheet& window, int& KeyCode, int Shift);

// The dispatcher: the program-wide keys first, then the page and step keys and
// the Ctrl and Alt commands. KeyCode becomes 0 for every key it takes.
void HandleCallsheetKeys(frmCallSheet& window, int& KeyCode, int Shift);

// The commands on the active call sheet.
void EraseCallsheet(CallsheetWindowSet& windows);
// After a stopped demonstration: the active window erased, unassigned ("Call Sheet #
// (unassigned)", no origin), marked Current, recoloured and with no edit pending, so
// that nothing the tour typed is ever saved.
void ClearCallsheetAfterDemo(CallsheetWindowSet& windows);
void FlipFlopCustomerAndLocation(CallsheetWindowSet& windows);
void FlipFlopTelephoneNumbers(CallsheetWindowSet& windows);
// Shift-F1: searches the call sheet file and shows the page with the sheet found.
void SearchCallsheets(frmCallSheet& window);

// Hands the set's key-command hook to the dispatcher.
void InstallCallsheetKeys(CallsheetWindowSet& windows);

} // namespace wf
