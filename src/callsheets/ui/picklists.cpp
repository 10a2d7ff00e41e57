/*
 * Lets a call sheet's type, make and appointment boxes be filled from three pop-up lists and a
 * date picker. InstallPickLists runs first: it supplies the picker action and hooks the events of
 * the windows that exist. A change in a box shows or hides its list; Enter or a mouse press in a
 * list leads to its DblClick function, which writes the text and moves the focus. Boxes are
 * addressed by index: 10 for the type, 11 for the make, 12 for the appointment. BoxFocusWatch
 * records on the window why the focus moved, and later handlers decide by it.
 */
#include "callsheets/ui/picklists.h"

#include "callsheets/callsheetfields.h"
#include "callsheets/picktexts.h"
#include "callsheets/ui/adlist.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "shell/ui/textbox.h"
#include "core/dates.h"
#include "core/station.h"
#include "core/text.h"
#include "core/ui/datepicker.h"
#include "core/ui/placement.h"
#include "platform/ui/keys.h"
#include "files/timeframes.h"

#include <QApplication>
#include <QFocusEvent>
#include <QListWidget>
#include <QRadioButton>
#include <QTextCursor>

namespace wf {

namespace {

constexpr int AppointmentBox = 12;
// A tab position, compared with FocusedBoxTabIndex; it is not an index into txtBox.
constexpr int AppointmentTabIndex = 18;
// The time-frame list stands this far right of the appointment box's left edge.
constexpr int TimeListIndent = 900;

void caretAtEnd(TextBox* box)
{
    QTextCursor cursor = box->textCursor();
    cursor.movePosition(QTextCursor::End);
    box->setTextCursor(cursor);
}

// Keeps the list's order, so a position in the result is also a row number.
QStringList entriesOf(const QListWidget* list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries.append(list->item(i)->text());
    return entries;
}

// A current item that is not selected counts as no pick and gives a null string, which callers
// test with isEmpty().
QString selectedEntry(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

// The list keeps no selection while the focus goes back to its box.
void backToBox(frmCallSheet& w, QListWidget* list, int box)
{
    // With the row at -1, a later Enter in the list finds nothing to pick.
    list->setCurrentRow(-1);
    list->clearSelection();
    w.txtBox[box]->setFocus();
}

const ProgramClock& programClock(frmCallSheet& w)
{
    return *w.windowSet().station().env.clock;
}

// Fills the time-frame list afresh and places it with its bottom on the
// appointment box's top edge; false when the time frames could not be read.
bool fillTimeFrames(frmCallSheet& w)
{
    QStringList frames;
    const std::optional<int> height = LoadTimeFrames(frames, w.windowSet().station());
    // Old entries go even when the read failed. The height is changed only when one was returned,
    // in twips.
    w.lstTimes->clear();
    w.lstTimes->addItems(frames);
    if (height)
        w.lstTimes->resize(w.lstTimes->width(), twipsToPixels(*height));
    return height.has_value();
}

void showTimeFrames(frmCallSheet& w)
{
    const QRect box = w.txtBox[AppointmentBox]->geometry();
    // The list grows upwards from the box, so its height must be final by now: for a box at y 400
    // and a list 150 high, the list goes to y 250.
    w.lstTimes->move(box.x() + twipsToPixels(TimeListIndent), box.y() - w.lstTimes->height());
    w.lstTimes->show();
    w.lstTimes->raise();
}

void openDatePicker(frmCallSheet& w)
{
    w.PreviousFocusTabIndex = AppointmentTabIndex;
    // Until InstallPickLists has set the action, no picker opens.
    if (w.windowSet().actions.ShowDatePicker)
        w.windowSet().actions.ShowDatePicker(w, w.txtBox[AppointmentBox]);
}

// The functions called here also accept a list without a selection: they hide it and move the
// focus but leave the text alone.
void pickOrNothing(frmCallSheet& w, QListWidget* list)
{
    if (list == w.lstTypes)
        lstTypes_DblClick(w);
    else if (list == w.lstMakes)
        lstMakes_DblClick(w);
    else
        lstTimes_DblClick(w);
}

void list_KeyDown(frmCallSheet& w, QListWidget* list, int& KeyCode)
{
    const bool timeList = list == w.lstTimes;
    // The time list stands above its box, so Down on its last row leads back; the other two hang
    // below theirs, so Up on row 0 does.
    const int leaveKey = timeList ? vk::Down : vk::Up;
    const int edgeRow = timeList ? list->count() - 1 : 0;
    // In an empty time list both the edge row and the current row are -1, so the test for a
    // current item is what rejects it.
    if (KeyCode == leaveKey && list->currentRow() == edgeRow && list->currentItem()
        && list->currentItem()->isSelected()) {
        KeyCode = 0;
        backToBox(w, list, timeList ? AppointmentBox : list == w.lstTypes ? 10 : 11);
    }
}

void list_KeyPress(frmCallSheet& w, QListWidget* list, int& KeyAscii)
{
    if (KeyAscii != EnterMarker)
        return;
    // Enter is used up even when no row is current.
    KeyAscii = 0;
    if (list->currentRow() >= 0)
        pickOrNothing(w, list);
}

// A single press is enough to pick. The row is made current first because the pick reads the
// selection; a press below the entries does nothing.
void list_MouseDown(frmCallSheet& w, QListWidget* list, double X, double Y)
{
    const QModelIndex under = list->indexAt(QPoint(twipsToPixels(X), twipsToPixels(Y)));
    if (!under.isValid())
        return;
    list->setCurrentRow(under.row());
    pickOrNothing(w, list);
}

void list_LostFocus(frmCallSheet& w, QListWidget* list)
{
    w.GoingToPickList = false;
    // Going back to the make box keeps its list open for more typing; any other target closes it.
    if (list == w.lstMakes && QApplication::focusWidget() != w.txtBox[11])
        list->hide();
}

// Watches the boxes' focus before the window's own focus reactions run: Tab leaves
// a box without reaching the window's key handling, yet the make pick asks whether
// Tab was the last key; and whether the appointment box got the focus from a mouse
// press, which then decides about the date picker, or back with the main window's
// activation, which opens none.
class BoxFocusWatch : public QObject {
public:
    // The window is the parent and so deletes the watch, which keeps the reference w_ valid for
    // the watch's lifetime.
    explicit BoxFocusWatch(frmCallSheet& w)
        : QObject(&w)
        , w_(w)
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // lstMakes_DblClick reads this to choose between the appointment box and box 13.
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                w_.LastKeyCode = vk::Tab;
        } else if (event->type() == QEvent::FocusIn && watched == w_.txtBox[AppointmentBox]) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Both flags are rewritten at every focus entry, so neither can hold the reason of an
            // earlier one.
            w_.AppointmentEnteredByMouse = reason == Qt::MouseFocusReason;
            w_.AppointmentRefocusedByActivation = reason == Qt::ActiveWindowFocusReason;
        }
        // The event is only observed and still reaches the box.
        return QObject::eventFilter(watched, event);
    }

private:
    frmCallSheet& w_;
};

// A press on the appointment box: the left button opens the date picker unless the
// box had the focus already or holds a full appointment; the right button always.
void AppointmentBox_MouseDown(frmCallSheet& w, int Button)
{
    // If this press brought the focus, the box did not have it before; 1000 merely has to differ
    // from AppointmentTabIndex. Otherwise the recorded position tells, and 18 means the box had
    // the focus already.
    w.PreviousFocusTabIndex = w.AppointmentEnteredByMouse ? 1000 : w.FocusedBoxTabIndex;
    // Cleared so that a second press in the same box is judged by FocusedBoxTabIndex.
    w.AppointmentEnteredByMouse = false;
    if (Button == 2) {
        openDatePicker(w);
        return;
    }
    if (Button == 1 && w.PreviousFocusTabIndex != AppointmentTabIndex
        && !IsAppointmentReference(w.txtBox[AppointmentBox]->text(), programClock(w)))
        openDatePicker(w);
}

void installLists(frmCallSheet& w)
{
    for (QListWidget* list : {w.lstTypes, w.lstMakes, w.lstTimes}) {
        ControlEvents& events = w.on(list);
        events.keyDown = [&w, list](int& KeyCode, int) { list_KeyDown(w, list, KeyCode); };
        events.keyPress = [&w, list](int& KeyAscii) { list_KeyPress(w, list, KeyAscii); };
        events.lostFocus = [&w, list] { list_LostFocus(w, list); };
        // Keys arrive at the list itself, mouse presses at its viewport.
        ControlEvents& lines = w.on(list->viewport());
        lines.mouseDown = [&w, list](int, int, double X, double Y) { list_MouseDown(w, list, X, Y); };
    }
    TextBox* appointment = w.txtBox[AppointmentBox];
    // Keeps the text box's own menu from opening on the right press that calls the date picker.
    appointment->setContextMenuPolicy(Qt::NoContextMenu);
    auto* watch = new BoxFocusWatch(w);
    for (int i = 0; i < 14; ++i)
        w.txtBox[i]->installEventFilter(watch);
    w.on(appointment->viewport()).mouseDown = [&w](int Button, int, double, double) {
        AppointmentBox_MouseDown(w, Button);
    };
}

} // namespace

// The text is set before the list is hidden, because a change of the box can show the list again.
void lstTypes_DblClick(frmCallSheet& w)
{
    const QString entry = selectedEntry(w.lstTypes);
    if (!entry.isEmpty())
        w.txtBox[10]->setText(PickedItemText(w.txtBox[10]->text(), entry));
    w.lstTypes->hide();
    w.txtBox[11]->setFocus();
    caretAtEnd(w.txtBox[11]);
}

void lstMakes_DblClick(frmCallSheet& w)
{
    const QString entry = selectedEntry(w.lstMakes);
    if (!entry.isEmpty())
        w.txtBox[11]->setText(PickedItemText(w.txtBox[11]->text(), entry));
    w.lstMakes->hide();
    // After Tab the focus goes on to the appointment box, otherwise it skips to box 13.
    w.txtBox[w.LastKeyCode == vk::Tab ? AppointmentBox : 13]->setFocus();
}

void lstTimes_DblClick(frmCallSheet& w)
{
    const QString entry = selectedEntry(w.lstTimes);
    TextBox* box = w.txtBox[AppointmentBox];
    w.lstTimes->hide();
    // The focus comes before the text: entering the box with a date in it can show the time frames
    // again, and the change to a full appointment then hides them.
    box->setFocus();
    if (!entry.isEmpty())
        box->setText(PickedTimeFrameText(box->text(), entry));
    caretAtEnd(box);
}

void ShowTypeOrMakeList(frmCallSheet& w, int box)
{
    QListWidget* list = box == 10 ? w.lstTypes : w.lstMakes;
    // A list with fewer than two entries offers no choice and stays hidden, as it does when the
    // station setting is 0.
    if (w.windowSet().station().local.CallsheetDropDownLists == 0 || list->count() < 2)
        return;
    TextBox* typed = w.txtBox[box];
    // Only x follows the box; the list keeps its own height on the window.
    list->move(typed->x(), list->y());
    list->show();
    list->raise();
    // Only the part being typed is searched for: with "AB/cd" in the box that is "cd".
    const int row = FirstEntryBeginningWith(entriesOf(list), GetTextAfterLastSlash(typed->text()));
    if (row < 0)
        return;
    list->setCurrentRow(row);
    list->scrollToItem(list->item(row), QAbstractItemView::PositionAtTop);
}

void CompletePickOnLeaving(frmCallSheet& w, int box)
{
    QListWidget* list = box == 10 ? w.lstTypes : w.lstMakes;
    if (!list->isVisible())
        return;
    QWidget* next = QApplication::focusWidget();
    // Onward means the make box after the type, and box 12 or 13 after the make. Leaving in
    // another direction keeps the text as typed.
    const bool onward = box == 10 ? next == w.txtBox[11] : (next == w.txtBox[12] || next == w.txtBox[13]);
    const QString tail = GetTextAfterLastSlash(w.txtBox[box]->text());
    const QString entry = selectedEntry(list);
    // The entry must still begin with the typed part, ignoring case, so a stale selection cannot
    // replace different text.
    if (onward && !entry.isEmpty() && entry.startsWith(tail, Qt::CaseInsensitive)) {
        if (box == 10)
            lstTypes_DblClick(w);
        else
            lstMakes_DblClick(w);
    }
}

// The text is tried as a date first, then as a full appointment, then as empty; any other partial
// text just hides the time frames.
void AppointmentBox_Change(frmCallSheet& w)
{
    CallsheetWindowSet& windows = w.windowSet();
    if (windows.DemoRunning())
        return;
    const QString text = w.txtBox[AppointmentBox]->text();
    if (IsDateReference(text, programClock(w))) {
        if (w.lstTimes->count() == 0)
            fillTimeFrames(w);
        // The list is reused between dates, so the last pick is cleared before it shows again.
        w.lstTimes->setCurrentRow(-1);
        w.lstTimes->clearSelection();
        showTimeFrames(w);
        return;
    }
    if (IsAppointmentReference(text, programClock(w))) {
        if (Form* picker = Form::findLoaded(QStringLiteral("frmDatePicker")); picker && picker->isVisible())
            picker->Hide();
        w.lstTimes->hide();
        StartJobSourceQuestionsWhenDue(w);
        return;
    }
    if (text.isEmpty()) {
        // Emptied while being typed in: ask for a date again.
        if (w.txtBox[AppointmentBox]->hasFocus())
            AppointmentBox_GotFocus(w);
        return;
    }
    w.lstTimes->hide();
}

void AppointmentBox_GotFocus(frmCallSheet& w)
{
    CallsheetWindowSet& windows = w.windowSet();
    // A mouse press decides for itself once it arrives.
    if (w.AppointmentEnteredByMouse)
        return;
    // The focus coming back as the main window is activated again (once the picker's
    // window is put away, the window manager hands the activation back) opens no
    // second picker over the one just put away.
    if (w.AppointmentRefocusedByActivation) {
        w.AppointmentRefocusedByActivation = false;
        return;
    }
    // The box opens something by itself only while Options[2] is checked, and not while the window
    // has just been activated, a demo runs or code is filling the sheets.
    if (!w.Options[2]->isChecked() || w.JustActivated || windows.DemoRunning() || windows.page.CallsheetsLoading)
        return;
    const QString text = w.txtBox[AppointmentBox]->text();
    if (IsAppointmentReference(text, programClock(w)))
        return;
    if (IsDateReference(text, programClock(w))) {
        if (w.lstTimes->count() < 2)
            fillTimeFrames(w);
        showTimeFrames(w);
        return;
    }
    openDatePicker(w);
}

void InstallPickLists(CallsheetWindowSet& windows)
{
    Station& station = windows.station();
    // The links capture the window set and station by reference, so both must outlive the action.
    windows.actions.ShowDatePicker = [&windows, &station](frmCallSheet&, QWidget* box) {
        DatePickerLinks links;
        links.defaultTimeFrame = [&station] { return station.DefaultTimeFrame; };
        // Lets the picker raise the same flag that silences AppointmentBox_GotFocus.
        links.setCallsheetsLoading = [&windows](bool on) { windows.page.CallsheetsLoading = on; };
        links.activeCallsheetWindow = [&windows]() -> QWidget* { return windows.activeWindow(); };
        frmDatePicker::ForRequest(station, links).ShowForRequest(box);
    };
    // Window numbers start at 1, and numbers without a window are skipped.
    for (int k = 1; k <= CallsheetPageState::WindowCount; ++k)
        if (frmCallSheet* w = windows.window(k))
            installLists(*w);
}

} // namespace wf
