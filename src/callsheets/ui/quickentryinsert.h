#pragma once

#include "callsheets/quickentries.h"

#include <optional>

namespace wf {

class CallsheetWindowSet;
class DialogHost;
class FileError;
class Station;

// The template that Alt with digit `number` inserts (0 stands for template 10, the
// list's "0-" row); nothing when there is none. A QuickEntries file that cannot be read
// is told and sets `unreadable`.
std::optional<QuickEntryRecord> ReadQuickEntryOfDigit(Station& station, int number, bool& unreadable);
// Tells that the QuickEntries file could not be read, with the error.
void TellQuickEntriesUnreadable(DialogHost& dialogs, const FileError& e);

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
