#pragma once

#include <QByteArray>

class QLabel;

namespace wf {

class Form;
class TextBox;

// The design height of one call sheet window, twips: two rows of them fill the main
// window's client area.
constexpr int CallsheetWindowHeight = (11520 - 1100) / 2 - 20;  // 5190

// What the main window needs of the call sheet windows: whether the sheet in use
// has unsaved edits and its save, the four windows of the page, the return to the
// first page, the overdue check on activation and the refresh of the sheet in use
// after the separate forms come back, and what the timers need of the page. The
// call sheet subsystem implements it.
class CallsheetPages {
public:
    virtual ~CallsheetPages() = default;

    // The sheet in use has edits not yet written to the call sheet file.
    virtual bool hasUnsavedEdits() const = 0;
    // Writes the sheet in use to its slot; false when the write failed (the save
    // has told the user and kept the edit).
    virtual bool saveEdits() = 0;
    // Call sheet window 1 to 4 of the page, or nullptr when it is not made.
    virtual Form* callsheetWindow(int number) const = 0;
    // Shows the first page of call sheets.
    virtual void showFirstCallsheetPage() = 0;
    // Shows the last page of call sheets with its first free window in use.
    virtual void showLastCallsheetPage() {}
    // Refills each window's desk list from the station list as last read.
    virtual void fillDeskLists() {}
    // Counts this desk's overdue sheets and those needing attention.
    virtual void checkCallsheetAlarms() = 0;
    // Refreshes the colours of the call sheet window in use.
    virtual void colorActiveCallsheetWindow() = 0;
    // Refreshes the colours of all four call sheet windows of the page.
    virtual void colorAllCallsheetWindows() {}
    // The call sheet window in use; nullptr leaves the main window to take the
    // active call sheet child.
    virtual Form* activeCallsheetWindow() const { return nullptr; }
    // The station's desk changed (a temporary desk taken or given up): the desk
    // lists, the page and the alarms follow it.
    virtual void deskAssignmentChanged() {}
    // The caption label of the customer block (0) or the location block (1) of
    // the call sheet in use, or nullptr.
    virtual QLabel* blockCaptionLabel(int index) const
    {
        (void)index;
        return nullptr;
    }
    // The sheet in use with its unsaved edit as one slot of the call sheet file;
    // empty when there is nothing to keep.
    virtual QByteArray unsavedEditRecord() const { return {}; }
    // Takes in what other stations wrote to the call sheet file since this station
    // last loaded or saved the page; the one-second tick calls it.
    virtual void refreshFromOtherStations() {}

    // -- What the forms of other subsystems read and change of the call sheet windows.
    // The number (1 to 4) of the call sheet window in use; 0 when none is.
    virtual int activeCallsheetNumber() const { return 0; }
    // The number (1 to 4) of the page's call sheet window `window`; 0 when it is none of them.
    virtual int callsheetNumberOf(const Form* window) const
    {
        (void)window;
        return 0;
    }
    // Box n (0 to 13) of the page's call sheet window `window`, or nullptr when it is
    // none of them.
    virtual TextBox* callsheetBox(const Form* window, int n) const
    {
        (void)window;
        (void)n;
        return nullptr;
    }
    // While on, changes to the windows' boxes are the program's own, not the user's edit.
    virtual bool callsheetsLoading() const { return false; }
    virtual void setCallsheetsLoading(bool on) { (void)on; }
    // Takes the sheet in use for edited: its save is due.
    virtual void markCallsheetEdited() {}
    // Whether the call sheet window in use shows an item (a job, an advisory) it asked for.
    virtual bool activeCallsheetShowsItem() const { return false; }
    virtual void setActiveCallsheetShowsItem(bool on) { (void)on; }
};

} // namespace wf
