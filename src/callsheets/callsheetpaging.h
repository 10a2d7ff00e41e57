#pragma once

#include <array>

namespace wf {

// Page down is open when window 4 shows a sheet, or when window 4 is in use with
// a new sheet being typed (its save numbers it as the last sheet).
bool PageDownAllowed(bool window4Assigned, int activeCallsheet, bool callsheetEdited);

// The window in use after a page down: the same place, stepped back (at most
// three steps) while the window before it is unassigned, so that it ends on the
// first free window of the new page when it was further on. `assigned` is by
// window 1 to 4; index 0 is not used.
int WindowAfterPageDown(int activeCallsheet, const std::array<bool, 5>& assigned);

// One window step forward or back over the page edge: the window in use and
// the first sheet of the page after it. Pages begin at 1, 5, 9 ...
struct WindowStep {
    int activeCallsheet;
    int pageFirstSheet;
    bool pageChanged;
};
WindowStep StepToNextWindow(int activeCallsheet, int pageFirstSheet);
WindowStep StepToPreviousWindow(int activeCallsheet, int pageFirstSheet);

} // namespace wf
