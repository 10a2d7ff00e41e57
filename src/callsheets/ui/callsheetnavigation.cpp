/*
 * Moves the desk through the call sheet file by changing PageFirstSheet and ActiveCallsheet in the
 * shared page state and having the window set reload, focus and recolour. A move checks whether it
 * may run, saves a pending edit, and then changes that state; the order matters because a page
 * load refills the windows. The searches for an editable sheet repeat the single moves until one
 * fits or a move returns false. HandleCallsheetPageKeys maps the keys to these moves.
 */
#include "callsheets/ui/callsheetnavigation.h"

#include "callsheets/callsheetpaging.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "platform/sound.h"
#include "platform/ui/keys.h"
#include "shell/ui/mainwindow.h"


namespace wf {

namespace {

constexpr int Windows = CallsheetPageState::WindowCount;

// Returns false so that a caller can beep and report the refusal in one statement.
bool refuse()
{
    Sound::Beep();
    return false;
}

// Saves the window in use when it has unsaved edits; false when that failed.
bool saveFirst(CallsheetWindowSet& windows)
{
    return !windows.page.CallsheetEdited || windows.saveEdits();
}

void activate(CallsheetWindowSet& windows)
{
    if (frmCallSheet* w = windows.activeWindow())
        w->Form_Activate();
}

// A firstSheet of 0 asks for the last page, as ShowLastCallsheetPage does.
void loadPage(CallsheetWindowSet& windows, int firstSheet)
{
    windows.page.PageFirstSheet = firstSheet;
    windows.LoadCallsheetPage(false);
}

bool anyEditable(const CallsheetWindowSet& windows)
{
    for (int k = 1; k <= Windows; ++k)
        if (windows.IsCallsheetEditable(k))
            return true;
    return false;
}

// Free means editable with an empty first box; GoToNextCallsheet will not step past such a sheet
// until something is entered.
bool onFreeSheet(const CallsheetWindowSet& windows)
{
    const frmCallSheet* w = windows.activeWindow();
    return w && windows.IsCallsheetEditable(w->number()) && w->txtBox[0]->text().isEmpty();
}

// Moves the work to the window a step chose, loading its page when the step left the page.
void takeStep(CallsheetWindowSet& windows, const WindowStep& step)
{
    CallsheetPageState& page = windows.page;
    // The new window number is in place before the page loads, and the focus follows last, when
    // the window shows its new sheet.
    page.ActiveCallsheet = qint16(step.activeCallsheet);
    if (step.pageChanged)
        loadPage(windows, step.pageFirstSheet);
    windows.giveFocus(page.ActiveCallsheet);
}

} // namespace

bool ShowNextCallsheetPage(CallsheetWindowSet& windows)
{
    CallsheetPageState& page = windows.page;
    if (!PageDownAllowed(windows.GetCallsheetNumberOfWindow(Windows) > 0, page.ActiveCallsheet,
                         page.CallsheetEdited))
        return refuse();
    if (!saveFirst(windows))
        return false;
    // With four windows, a page starting at sheet 5 is followed by one starting at 9.
    loadPage(windows, page.PageFirstSheet + Windows);
    // One element more than there are windows, so that it can be indexed by window number from 1;
    // element 0 stays false. It is filled after the load because it has to describe the new page.
    std::array<bool, Windows + 1> assigned{};
    for (int k = 1; k <= Windows; ++k)
        assigned[k] = windows.GetCallsheetNumberOfWindow(k) > 0;
    page.ActiveCallsheet = qint16(WindowAfterPageDown(page.ActiveCallsheet, assigned));
    activate(windows);
    return true;
}

bool ShowPreviousCallsheetPage(CallsheetWindowSet& windows)
{
    CallsheetPageState& page = windows.page;
    // The first page starts at sheet 1, so there is nothing before it. ActiveCallsheet is left
    // alone below, and the same window position stays in use on the earlier page.
    if (page.PageFirstSheet <= 1)
        return refuse();
    if (!saveFirst(windows))
        return false;
    loadPage(windows, page.PageFirstSheet - Windows);
    activate(windows);
    return true;
}

void ShowFirstCallsheetPage(CallsheetWindowSet& windows)
{
    if (!saveFirst(windows))
        return;
    loadPage(windows, 1);
    windows.page.ActiveCallsheet = 1;
    windows.giveFocus(1);
    activate(windows);
    windows.ColorCallsheetWindow(1);
}

void ShowLastCallsheetPage(CallsheetWindowSet& windows)
{
    if (!saveFirst(windows))
        return;
    loadPage(windows, 0);
    windows.FocusFirstFreeCallsheet();
    windows.ColorAllCallsheetWindows();
    activate(windows);
}

void ShowNextPageWithEditableCallsheet(CallsheetWindowSet& windows)
{
    // The loop also ends when a page down is refused or a save fails; the last page reached then
    // stays on screen.
    while (ShowNextCallsheetPage(windows))
        if (anyEditable(windows))
            return;
}

void ShowPreviousPageWithEditableCallsheet(CallsheetWindowSet& windows)
{
    // Testing the page first ends the search at sheet 1 without a beep: from 9 it tries 5, then 1,
    // and stops there.
    while (windows.page.PageFirstSheet > 1) {
        if (!ShowPreviousCallsheetPage(windows))
            return;
        if (anyEditable(windows))
            return;
    }
    windows.ColorAllCallsheetWindows();
}

bool GoToNextCallsheet(CallsheetWindowSet& windows)
{
    CallsheetPageState& page = windows.page;
    bool moved = false;
    // An edited free sheet is not refused: it is saved first and then left.
    if (onFreeSheet(windows) && !page.CallsheetEdited) {
        refuse();
    } else if (saveFirst(windows)) {
        takeStep(windows, StepToNextWindow(page.ActiveCallsheet, page.PageFirstSheet));
        moved = true;
    }
    // Runs after a refusal or a failed save as well, so the colours match the state in each case.
    windows.ColorAllCallsheetWindows();
    return moved;
}

bool GoToPreviousCallsheet(CallsheetWindowSet& windows)
{
    CallsheetPageState& page = windows.page;
    bool moved = false;
    // Sheet number 1 is the start of the file, and with a count of 0 there is no sheet to go back
    // to.
    if (page.CallsheetCount == 0 || windows.GetCallsheetNumberOfWindow(page.ActiveCallsheet) == 1) {
        refuse();
    } else if (saveFirst(windows)) {
        takeStep(windows, StepToPreviousWindow(page.ActiveCallsheet, page.PageFirstSheet));
        moved = true;
    }
    windows.ColorAllCallsheetWindows();
    return moved;
}

void GoToNextEditableCallsheet(CallsheetWindowSet& windows)
{
    while (GoToNextCallsheet(windows)) {
        // Pending events run between steps, so the windows can repaint during a long search; the
        // active window is read again afterwards.
        DoEvents();
        if (windows.IsCallsheetEditable(windows.page.ActiveCallsheet))
            return;
    }
}

void GoToPreviousEditableCallsheet(CallsheetWindowSet& windows)
{
    // A reference, so the loop condition sees the page and window that each step has just set.
    const CallsheetPageState& page = windows.page;
    while (GoToPreviousCallsheet(windows)) {
        DoEvents();
        // The first window of the first page ends the search even when its sheet is not editable,
        // which avoids a further step that would beep.
        if ((page.PageFirstSheet <= 1 && page.ActiveCallsheet == 1) || windows.IsCallsheetEditable(page.ActiveCallsheet))
            return;
    }
}

void HandleCallsheetPageKeys(CallsheetWindowSet& windows, int& KeyCode, int Shift)
{
    const int key = KeyCode;
    // Cleared before the command runs and put back in the last branch when no command matches. A
    // move that is refused still uses up its key.
    KeyCode = 0;
    // Shift is compared as a whole, so Ctrl and Shift together with PgDn match no branch and the
    // key is passed on.
    if (key == vk::Next && Shift == 0) {
        ShowNextCallsheetPage(windows);
        windows.ColorAllCallsheetWindows();
    } else if (key == vk::Prior && Shift == 0) {
        ShowPreviousCallsheetPage(windows);
        windows.ColorAllCallsheetWindows();
    } else if (key == vk::Prior && Shift == CtrlMask) {
        ShowFirstCallsheetPage(windows);
    } else if (key == vk::Next && Shift == CtrlMask) {
        ShowLastCallsheetPage(windows);
    } else if (key == vk::Next && Shift == AltMask) {
        ShowNextPageWithEditableCallsheet(windows);
    } else if (key == vk::Prior && Shift == AltMask) {
        ShowPreviousPageWithEditableCallsheet(windows);
    } else if (key == vk::Return && Shift == CtrlMask) {
        GoToNextCallsheet(windows);
    } else if (key == vk::Back && Shift == CtrlMask) {
        GoToPreviousCallsheet(windows);
    } else if (key == vk::Return && Shift == AltMask) {
        GoToNextEditableCallsheet(windows);
    } else if (key == vk::Back && Shift == AltMask) {
        GoToPreviousEditableCallsheet(windows);
    } else {
        KeyCode = key;
    }
}

} // namespace wf
