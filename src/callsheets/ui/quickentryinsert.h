#pragma once

namespace wf {

class CallsheetWindowSet;

// Inserts template `number` into the call sheet in use (0 stands for template 10, the
// list's "0-" row). A sheet that is not editable at this desk is refused with a
// message; a number with no template beeps and changes nothing. When a template text
// clashes with what the sheet holds, the user chooses a line-based or woven merge or
// cancels. The boxes are written as the program's change and the sheet counts as edited.
// True when the template went in; false when it was refused, missing or cancelled.
bool InsertQuickEntry(CallsheetWindowSet& windows, int number);

// Alt with a digit of the main keyboard, Alt-Q and the main window's QuickEntry menu item.
void InstallQuickEntries(CallsheetWindowSet& windows);

} // namespace wf
