/*
 * Works out by plain arithmetic where the window in use and the page end up after a page or window
 * step; nothing here keeps state.
 */
#include "callsheets/callsheetpaging.h"

namespace wf {

namespace {
constexpr int WindowsPerPage = 4;
}

bool PageDownAllowed(bool window4Assigned, int activeCallsheet, bool callsheetEdited)
{
    return window4Assigned || (activeCallsheet == WindowsPerPage && callsheetEdited);
}

int WindowAfterPageDown(int activeCallsheet, const std::array<bool, 5>& assigned)
{
    // With window 4 in use and just window 1 assigned, k goes 4, 3, 2 and stops there, since
    // window 1 holds a sheet.
    int k = activeCallsheet;
    for (int steps = 0; steps < 3 && k > 1 && !assigned[k - 1]; ++steps)
        --k;
    return k;
}

WindowStep StepToNextWindow(int activeCallsheet, int pageFirstSheet)
{
    if (activeCallsheet + 1 > WindowsPerPage)
        return {1, pageFirstSheet + WindowsPerPage, true};
    return {activeCallsheet + 1, pageFirstSheet, false};
}

WindowStep StepToPreviousWindow(int activeCallsheet, int pageFirstSheet)
{
    // From window 1 of the page at 5 this gives window 4 of the page at 1.
    if (activeCallsheet - 1 < 1)
        return {WindowsPerPage, pageFirstSheet - WindowsPerPage, true};
    return {activeCallsheet - 1, pageFirstSheet, false};
}

} // namespace wf
