#pragma once

#include <QtGlobal>

namespace wf {

class CallsheetWindowSet;

// Brings the page shown up to date with what other stations wrote to the call sheet
// file since this station last loaded a page or saved a sheet. Nothing is read while
// the file's stamp (modification time and size) is the one taken then. Otherwise the
// sheets of the page are read again and compared with the windows; on a difference
// the page is reloaded, keeping an edit in progress in the window in use, unless
// another station saved that very sheet (the user is told, and the file's version
// stands). A file that shrank was archived elsewhere: an edit in progress goes into
// the unassigned window of the last page as a new sheet not yet saved, else the first
// page is shown.
//
// With FileAlreadyOpen false (the one-second tick) the file is opened here without
// waiting and closed again; a file that is busy, already open at this station or
// cannot be measured skips the check until the next tick. With true (inside a save,
// the file held locked) it works on the open file and leaves it open; a file that
// cannot be measured then ends the program with the critical-file message.
void UpDateCllshtDsply(CallsheetWindowSet& windows, bool FileAlreadyOpen);

// Reads the sheets of the page shown from the open file and compares them with the
// windows (the window in use through its snapshot). True when anything differs;
// ActiveSheetConflict becomes true when the difference lies in the sheet in use while
// it has unsaved edits. NewCount is the file's present number of slots.
bool FindChangedPageSheets(CallsheetWindowSet& windows, bool& ActiveSheetConflict, qint16 NewCount);

} // namespace wf
