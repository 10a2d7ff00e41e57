#pragma once

namespace wf {

class CallsheetWindowSet;
class frmCallSheet;

// The type, make and time-frame pick lists of a call sheet window (lstTypes under
// the type box, lstMakes under the make box, lstTimes above the appointment box)
// and the appointment box's reactions that open the time frames or the date picker.

// A pick: the entry replaces the text after the box's last "/" (the type, the
// make) or is appended to the appointment ("Any-Tm" as " !"), the list is hidden
// and the focus moves on.
void lstTypes_DblClick(frmCallSheet& w);
void lstMakes_DblClick(frmCallSheet& w);
void lstTimes_DblClick(frmCallSheet& w);

// The change of the type or make box: shows its list, its top line on the first
// entry that begins with the item being typed.
void ShowTypeOrMakeList(frmCallSheet& w, int box);
// Leaving the type or make box towards the next box while its list shows completes
// a typed beginning to the selected entry.
void CompletePickOnLeaving(frmCallSheet& w, int box);

// The appointment box's change: a date shows the time frames, a full appointment
// hides them and the date picker and starts the job-source questions when due, an
// emptied box asks for a date again.
void AppointmentBox_Change(frmCallSheet& w);
// Its focus entry: the time frames for a date, else the date picker.
void AppointmentBox_GotFocus(frmCallSheet& w);

// Wires the three lists and the appointment box's mouse in the four windows, and
// the windows' date picker.
void InstallPickLists(CallsheetWindowSet& windows);

} // namespace wf
