#pragma once

namespace wf {

class CallsheetWindowSet;

// Alt-K in a call sheet: on the station's own desk, asks for the initials of the
// desk to stand in for and takes it as a temporary desk; on a temporary desk, goes
// back to the station's own. Either way the desk lists, the page and the alarms
// follow the new desk. An unsaved edit is saved first; a failed save changes
// nothing.
void TemporaryDeskReassignment(CallsheetWindowSet& windows);

// With more than two desks, each call sheet window's desk list offers every desk but
// this station's, in list order, 180 twips of height a desk; otherwise the lists stay
// as they are.
void FillDeskLists(CallsheetWindowSet& callsheets);

} // namespace wf
