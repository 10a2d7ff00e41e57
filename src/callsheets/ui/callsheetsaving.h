#pragma once

#include "callsheets/callsheetsave.h"

#include <QString>

namespace wf {

class CallsheetWindowSet;

// Saves the call sheet window in use into its slot of CllShtFl; a window that
// shows no sheet yet becomes the next sheet of the file, numbered and stamped
// with its origin under the file's exclusive lock. A blank new window is not
// written; a blank assigned one is marked "Callsheet discarded" and deLete.
// Returns false when the sheet could not be recorded: the user has been told,
// and the window keeps its edit and its edited flag.
bool WriteFormToFile(CallsheetWindowSet& windows);

// The initials of the desk where window 1 to 4's sheet originated; this
// station's desk for a sheet not yet stamped.
QString GetCallsheetDesk(const CallsheetWindowSet& windows, int window);

// What window 1 to 4 holds, as the save reads it.
CallsheetWindowContent ContentOfCallsheetWindow(const CallsheetWindowSet& windows, int window);

// Gives the window set its save.
void InstallCallsheetSave(CallsheetWindowSet& windows);

} // namespace wf
