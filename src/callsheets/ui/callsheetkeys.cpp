/*
 * Turns key presses in a call sheet window into commands. One entry point, CallsheetWindowKeyDown,
 * takes the searches, the dispatch imports, F1 and Escape; the other, HandleCallsheetKeys, offers
 * the key to the global keys, then the page keys, then its own Ctrl and Alt commands. A key that
 * has been used is marked by setting KeyCode to 0, and each later stage relies on that to leave it
 * alone. Commands that rewrite boxes do so under CallsheetsLoading and then mark the sheet edited,
 * while optional features are reached through the window set's actions and are skipped when none
 * is installed.
 */
#include "callsheets/ui/callsheetkeys.h"

#include "callsheets/callsheetfields.h"
#include "callsheets/ui/callsheetarchiving.h"
#include "callsheets/ui/callsheetdesk.h"
#include "callsheets/ui/callsheetnavigation.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/dispatchinsert.h"
#include "callsheets/ui/frmcallsheet.h"
#include "callsheets/ui/frmcmmnctns.h"
#include "callsheets/ui/frmmoreinfo.h"
#include "callsheets/ui/frmqcelist.h"
#include "callsheets/ui/picklists.h"
#include "callsheets/ui/statusoptions.h"
#include "core/station.h"
#include "core/text.h"
#include "files/callsheetfile.h"
#include "platform/dialogs.h"
#include "shell/globalkeys.h"
#include "shell/ui/mainwindow.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>

namespace wf {

namespace {

const QString NoTextToMatch = QStringLiteral("Hey, there's no text to match with any search");

const QString EraseQuestion = QStringLiteral(
    "This procedure will completely clear the CallSheet, meaning you'll lose all information there (unless, of "
    "course, you execute 'Undo' before leaving the CallSheet).  Its a good practice, incidentally, to use the "
    "OriginInfoReset feature, if this CallSheet is going to be reused at a different desk than it first "
    "originated, or at a substantially different time.  This way the origin info will accurately reflect when and "
    "where the CallSheet matter, as it substantially stands, really did originate.)");

// Does nothing when no write action is installed, so callers cannot take a return from here as
// proof that the sheet was written.
void save(CallsheetWindowSet& windows)
{
    if (windows.actions.WriteFormToFile)
        windows.actions.WriteFormToFile();
}

void dbaseCheck(frmCallSheet& w, int indexFile, const QString& target)
{
    if (w.windowSet().actions.DbaseCheck)
        w.windowSet().actions.DbaseCheck(w, indexFile, target, true);
}

void setCaretToEnd(TextBox* box)
{
    box->moveCursor(QTextCursor::End);
}

// Swaps the texts of two boxes.
template <typename Box>
void swapTexts(Box* a, Box* b)
{
    const QString first = a->text();
    a->setText(b->text());
    b->setText(first);
}

// Writes into boxes as the program does: no search, no typing counted, then the
// sheet has edits.
template <typename Change>
void changeAsProgram(CallsheetWindowSet& windows, Change change)
{
    windows.page.CallsheetsLoading = true;
    change();
    windows.page.CallsheetsLoading = false;
    windows.page.CallsheetEdited = true;
}

// F1 toggles between the match list and the boxes: the first press enters the list at its top row,
// the next one goes back to the box last used. GoneToListDbase remembers which side the focus is
// on.
void f1FromMatchList(frmCallSheet& w)
{
    if (w.GoneToListDbase) {
        const int box = w.LastFocusedBox;
        // Only these boxes get the focus back; for another value of LastFocusedBox the list is
        // still deselected, but the focus is not moved.
        if (box == 0 || box == 1 || box == 3 || box == 4 || box == 5 || box == 6 || box == 8 || box == 9)
            w.txtBox[box]->setFocus();
        // Both flags are up only while the selection is cleared, so that the list's handlers can
        // tell this from a choice made by the user.
        w.ListArrowNavigation = true;
        w.SuppressListClick = true;
        w.lstDbase->setCurrentRow(-1);
        w.lstDbase->clearSelection();
        w.ListArrowNavigation = false;
        w.SuppressListClick = false;
        w.GoneToListDbase = false;
        return;
    }
    w.GoneToListDbase = true;
    w.ListArrowNavigation = false;
    w.lstDbase->setFocus();
    if (w.lstDbase->count() > 0)
        w.lstDbase->setCurrentRow(0);
}

// Brackets count only from a certain position on: '[' from index 4, or ']' from index 7. "12 Elm
// [A4]" has '[' at index 7 and qualifies; "[A4] Elm" has its brackets at 0 and 3 and does not.
bool holdsGridReference(const QString& text)
{
    return text.indexOf(QLatin1Char('['), 4) >= 0 || text.indexOf(QLatin1Char(']'), 7) >= 0;
}

void f1FromBox(frmCallSheet& w)
{
    DialogHost& dialogs = *w.windowSet().station().env.dialogs;
    // The search depends on the box that has the keyboard focus; a focus outside the numbered
    // boxes gives a negative index and ends in the same message as a city box.
    const int i = w.txtBox.indexOf(QApplication::focusWidget());
    if (i < 0 || BoxKindOf(i) == BoxKind::City) {
        dialogs.tell(QStringLiteral("Sorry, no searches available from this text box"));
        return;
    }
    TextBox* box = w.txtBox[i];
    const QString text = box->text();
    switch (BoxKindOf(i)) {
    case BoxKind::Name:
        // A name beginning with "WipAlert", in upper or lower case, is not searched for; F1 then
        // acts as a double-click on the box.
        if (TrimBlanks(text).isEmpty())
            dialogs.tell(NoTextToMatch);
        else if (text.left(8).compare(QLatin1String("WipAlert"), Qt::CaseInsensitive) == 0)
            w.txtBox_DblClick(i);
        else
            dbaseCheck(w, NameIndexFile, text);
        return;
    case BoxKind::Address: {
        if (TrimBlanks(text).isEmpty()) {
            dialogs.tell(NoTextToMatch);
            return;
        }
        // The caret is compared with the trimmed length, so trailing blanks do not matter: in "12
        // Elm St" followed by two blanks, positions 9, 10 and 11 all count as the end.
        const bool atEnd = box->textCursor().position() >= TrimBlanks(text).size();
        const bool twoWords = CountWords(text) >= 2;
        // Without a grid reference the address search runs in every case, after the street list
        // when the caret is at the end of two or more words. With one, the same caret position
        // leads to the map request instead of the search.
        if (!holdsGridReference(text)) {
            if (atEnd && twoWords && w.windowSet().actions.FillStreetMatchList)
                w.windowSet().actions.FillStreetMatchList(w, GetTextAfterFirstBlank(text));
            dbaseCheck(w, AddressIndexFile, text);
        } else if (!(atEnd && twoWords)) {
            dbaseCheck(w, AddressIndexFile, text);
        } else if (w.windowSet().actions.ShowMapRequest) {
            // With the caret at the end the address is one for the dispatch map.
            w.windowSet().actions.ShowMapRequest(w, i);
        }
        return;
    }
    case BoxKind::Telephone:
        if (TrimBlanks(text).isEmpty())
            dialogs.tell(NoTextToMatch);
        else
            dbaseCheck(w, TelephoneIndexFile, TrimBlanks(text));
        return;
    case BoxKind::Type:
    case BoxKind::Make: {
        // Box 10 goes with the types and the other box of this case with the makes. An empty box
        // opens the list as it stands, provided it has entries.
        QListWidget* list = i == 10 ? w.lstTypes : w.lstMakes;
        if (!text.isEmpty())
            ShowTypeOrMakeList(w, i);
        else if (list->count() > 0)
            list->show();
        return;
    }
    case BoxKind::Appointment:
        AppointmentBox_GotFocus(w);
        return;
    case BoxKind::Description:
        // The question is asked only when there is text to lose, and both No and Cancel keep it.
        if (!TrimBlanks(text).isEmpty()
            && dialogs.message(QStringLiteral("This action will REPLACE existing text in this box with the key "
                                              "phrase 'PURCHASE ITEM . . .'  Do you wish to proceed?"),
                               Buttons::YesNoCancel)
                   != Answer::Yes)
            return;
        box->setPlainText(QStringLiteral("PURCHASE ITEM"));
        setCaretToEnd(box);
        return;
    default: return;
    }
}

void pressF1(frmCallSheet& w)
{
    if (w.FormGrown)
        f1FromMatchList(w);
    else
        f1FromBox(w);
}

// Each press undoes one thing, the first found open in the order tested here, and returns. The
// save at the end is reached only when nothing was open, so a new test placed after it would never
// stop that save.
void pressEscape(frmCallSheet& w, int& KeyCode)
{
    CallsheetWindowSet& windows = w.windowSet();
    if (w.lstTimes->isVisible()) {
        windows.page.CallsheetsLoading = true;
        w.txtBox[12]->setFocus();
        // The pending events are handled while the loading flag is still up, so that whatever the
        // focus change into box 12 sets off runs under it, before the list is hidden.
        QApplication::processEvents();
        w.lstTimes->hide();
        windows.page.CallsheetsLoading = false;
        return;
    }
    if (w.lstTypes->isVisible() || w.lstMakes->isVisible()) {
        const int box = w.lstTypes->isVisible() ? 10 : 11;
        (box == 10 ? w.lstTypes : w.lstMakes)->hide();
        w.txtBox[box]->setFocus();
        setCaretToEnd(w.txtBox[box]);
        return;
    }
    if (w.ItmDspld) {
        if (windows.actions.UnloadJobPreview)
            windows.actions.UnloadJobPreview();
        w.ItmDspld = false;
        KeyCode = 0;
        return;
    }
    if (w.FormGrown) {
        // With the focus in the match list, F1's way back is taken first, so that the focus is in
        // a box again before the form shrinks.
        if (w.GoneToListDbase)
            pressF1(w);
        w.FormShrink(0);
        KeyCode = 0;
        return;
    }
    if (w.lstStreets->isVisible()) {
        w.lstStreets->hide();
        w.lstStreets->clear();
        (w.lstStreets->y() > w.txtBox[6]->y() ? w.txtBox[6] : w.txtBox[1])->setFocus();
        KeyCode = 0;
        return;
    }
    if (w.cboAdList->isVisible()) {
        BackOutOfAdList(w);
        return;
    }
    // Leaving the desk list without a choice puts the selection back on status option 0.
    if (w.lstSlctDsk->isVisible()) {
        w.lstSlctDsk->hide();
        w.Options[0]->setChecked(true);
        return;
    }
    // Escape saves at once: an assigned sheet always, a new one when typed in.
    if (!windows.DemoRunning() && (windows.GetCallsheetNumberOfWindow(w.number()) != 0 || windows.page.CallsheetEdited))
        save(windows);
}

// From option 0 this goes to 1, and from whatever other status to 0.
void switchActiveDesk(frmCallSheet& w)
{
    w.SelectOptionByKey(w.Options[0]->isChecked() ? 1 : 0);
}

} // namespace

void SearchCallsheets(frmCallSheet& w)
{
    CallsheetWindowSet& windows = w.windowSet();
    DialogHost& dialogs = *windows.station().env.dialogs;
    // The search reads the call sheet file, so an edit still on screen has to be written before it
    // can be found.
    if (windows.page.CallsheetEdited)
        save(windows);
    frmCallSheet* active = windows.activeWindow();
    if (!active)
        return;
    QString target;
    QString word;
    QWidget* focus = QApplication::focusWidget();
    QString focusText;
    if (auto* box = qobject_cast<TextBox*>(focus))
        focusText = box->text();
    else if (auto* ext = qobject_cast<QLineEdit*>(focus))
        focusText = ext->text();
    bool ask = true;
    // The first round takes its target from the focused box, without asking, when the sheet is
    // editable and the box is not blank. Only the first word is used.
    if (windows.IsCallsheetEditable(active->number()) && !TrimBlanks(focusText).isEmpty()) {
        target = GetFirstWord(focusText);
        word = QStringLiteral("other");
        ask = false;
    }
    for (;;) {
        if (ask) {
            const std::optional<QString> answer = dialogs.inputBox(
                QStringLiteral("Enter your Callsheet Search target (either a name, address or tel# snippet)"));
            // Cancel and an empty entry both end the search with the page unchanged.
            if (!answer || answer->isEmpty())
                return;
            target = *answer;
            word.clear();
        }
        active->CallsheetSearchTarget = target;
        // The number of the sheet in this window and the count of sheets go along with the target;
        // a result of 0 means nothing was found.
        const int found = SearchCallsheetFile(windows.station(), target,
                                              windows.GetCallsheetNumberOfWindow(active->number()),
                                              windows.page.CallsheetCount);
        if (found != 0) {
            windows.page.PageFirstSheet = PageFirstSheetOf(found);
            windows.LoadCallsheetPage(false);
            // Turns the sheet number into a window number on its page: with 5 as the page's first
            // sheet, sheet 7 is in window 7 - 5 + 1 = 3. The page must be loaded before that
            // window is made active.
            const int k = found - windows.page.PageFirstSheet + 1;
            windows.page.ActiveCallsheet = qint16(k);
            windows.giveFocus(k);
            // Found in the window searched from, the caret would stay in its box.
            if (frmCallSheet* shown = windows.window(k))
                shown->FocusMoreInfoWhenNotEditable();
            return;
        }
        if (dialogs.message(QStringLiteral("No ") + word + QStringLiteral(" instance of ") + target
                                + QStringLiteral(" found in your current Callsheet file.  Do you wish to enter a "
                                                 "different search target?"),
                            Buttons::YesNoCancel, Icon::None, QStringLiteral("-----S O R R Y-----"))
            != Answer::Yes)
            return;
        // After a miss each further round asks for a target, so the word in the box is tried just
        // once.
        ask = true;
    }
}

// Returns true when the key was used here. LastKeyCode is stored before KeyCode can be set to 0,
// so it keeps the key really pressed.
bool CallsheetWindowKeyDown(frmCallSheet& w, int& KeyCode, int Shift)
{
    w.LastKeyCode = KeyCode;
    if (KeyCode == vk::F1 && Shift == ShiftMask) {
        KeyCode = 0;
        SearchCallsheets(w);
        return true;
    }
    // Alt-I and Shift-Ctrl-I bring in outside dispatches. The key is used up, so
    // that no letter is typed and no other command sees it.
    constexpr int KeyI = 73;
    if (KeyCode == KeyI && Shift == AltMask) {
        KeyCode = 0;
        w.InsertFromEmail();
        return true;
    }
    if (KeyCode == KeyI && Shift == (ShiftMask | CtrlMask)) {
        KeyCode = 0;
        ImportDispatchFile(w.windowSet());
        return true;
    }
    // The combinations with modifiers have been dealt with above; from here on F1 and Escape count
    // only when pressed alone.
    if (Shift != 0)
        return false;
    if (KeyCode == vk::F1) {
        KeyCode = 0;
        pressF1(w);
        return true;
    }
    if (KeyCode == vk::Escape) {
        pressEscape(w, KeyCode);
        // Some branches of pressEscape leave KeyCode as it was, so it is cleared here for all of
        // them.
        KeyCode = 0;
        return true;
    }
    return false;
}

// Clears the active window only; no file is written, and the blank sheet stays an unsaved edit.
// While the demo runs the question is left out.
void EraseCallsheet(CallsheetWindowSet& windows)
{
    frmCallSheet* w = windows.activeWindow();
    if (!w)
        return;
    if (!windows.DemoRunning()
        && windows.station().env.dialogs->message(EraseQuestion, Buttons::OkCancel, Icon::None,
                                                   QStringLiteral("-----ARE YOU SURE?-----"))
               == Answer::Cancel)
        return;
    changeAsProgram(windows, [w] {
        for (TextBox* box : w->txtBox)
            box->clear();
        // The extension fields have gaps where a box has none, hence the null test.
        for (QLineEdit* ext : w->txtTelSffx)
            if (ext)
                ext->clear();
        w->strMoreInfo.clear();
        w->cmdMoreInfo->setText(QStringLiteral("Empty"));
        w->txtBox[0]->setFocus();
    });
}

void ClearCallsheetAfterDemo(CallsheetWindowSet& windows)
{
    EraseCallsheet(windows);
    frmCallSheet* w = windows.activeWindow();
    if (!w)
        return;
    w->setCaption(QStringLiteral("Call Sheet # (unassigned)"));
    for (int i : {6, 7})
        if (QLabel* origin = w->Labels[i])
            origin->clear();
    windows.page.CallsheetsLoading = true;
    if (QRadioButton* current = w->Options[2])
        current->setChecked(true);
    windows.page.CallsheetsLoading = false;
    if (TextBox* first = w->txtBox[0])
        first->setBackColor(QColor(255, 255, 255));
    windows.ColorCallsheetWindow(windows.page.ActiveCallsheet);
    // Must come last: EraseCallsheet marks the sheet edited, and with the mark left on, the next
    // Escape would save the blank sheet.
    windows.page.CallsheetEdited = false;
}

void FlipFlopCustomerAndLocation(CallsheetWindowSet& windows)
{
    frmCallSheet* w = windows.activeWindow();
    if (!w)
        return;
    changeAsProgram(windows, [w] {
        // Customer box i pairs with location box i + 5, from 0 with 5 up to 4 with 9. Boxes 3, 4,
        // 8 and 9 are the telephone boxes, so their extensions have to move along.
        for (int i = 0; i <= 4; ++i)
            swapTexts(w->txtBox[i], w->txtBox[i + 5]);
        swapTexts(w->txtTelSffx[3], w->txtTelSffx[8]);
        swapTexts(w->txtTelSffx[4], w->txtTelSffx[9]);
    });
}

void FlipFlopTelephoneNumbers(CallsheetWindowSet& windows)
{
    frmCallSheet* w = windows.activeWindow();
    if (!w)
        return;
    changeAsProgram(windows, [&windows, w] {
        const int focused = w->txtBox.indexOf(QApplication::focusWidget());
        // The focus picks the pair: box 3 or 4 gives 3, box 8 or 9 gives 8, and 0 stands for
        // neither. In box 9, for example, first is 8 and boxes 8 and 9 change places. An extension
        // field is not one of these boxes, so it gives 0 too.
        const int first = focused == 3 || focused == 4 ? 3 : focused == 8 || focused == 9 ? 8 : 0;
        if (first == 0) {
            windows.station().env.dialogs->tell(
                QStringLiteral("Unable to Flipflop telephone numbers without knowing which two, whether those in the "
                               "Customer-Info section or in the Location-Info section, need flipped.  To provide this "
                               "information, simply be in one of the boxes when selecting the Telephone Flipflop "
                               "command."),
                Icon::None, QStringLiteral("--------Sorry--------"));
            return;
        }
        swapTexts(w->txtBox[first], w->txtBox[first + 1]);
        swapTexts(w->txtTelSffx[first], w->txtTelSffx[first + 1]);
    });
}

void HandleCallsheetKeys(frmCallSheet& w, int& KeyCode, int Shift)
{
    CallsheetWindowSet& windows = w.windowSet();
    HandleGlobalKeys(&w, KeyCode, Shift);
    if (KeyCode == 0)
        return;
    HandleCallsheetPageKeys(windows, KeyCode, Shift);
    // Without an installed action the key is not used up: it falls through to the Alt test below,
    // which returns with KeyCode intact.
    if (KeyCode == 'S' && Shift == CtrlMask && windows.actions.StartSlideShow) {
        KeyCode = 0;
        windows.actions.StartSlideShow(w);
        return;
    }
    if (KeyCode == 'M' && Shift == CtrlMask && windows.actions.StartMapShow) {
        KeyCode = 0;
        windows.actions.StartMapShow(w);
        return;
    }
    if (KeyCode == 0 || Shift != AltMask)
        return;
    // Copied because KeyCode is cleared before a command runs, while the digit or letter is still
    // needed.
    const int key = KeyCode;
    // Alt-0 to Alt-9 pass the digit itself, so Alt-7 asks for entry 7. The key is used up even
    // when no action is installed.
    if (key >= vk::key0 && key <= vk::key0 + 9) {
        KeyCode = 0;
        if (windows.actions.InsertQuickEntry)
            windows.actions.InsertQuickEntry(w, key - vk::key0);
        return;
    }
    switch (key) {
    case 'A':
        KeyCode = 0;
        ArchiveCallsheetsAndReload(windows);
        return;
    case 'E':
        KeyCode = 0;
        EraseCallsheet(windows);
        // Erasing does not redraw the window's colour itself, so that is done here, after a Cancel
        // as well.
        windows.ColorCallsheetWindow(windows.page.ActiveCallsheet);
        return;
    case 'F':
        KeyCode = 0;
        FlipFlopCustomerAndLocation(windows);
        return;
    case 'T':
        KeyCode = 0;
        FlipFlopTelephoneNumbers(windows);
        return;
    case 'U':
        KeyCode = 0;
        // Loading the page again brings back what the file holds, which is the undo that the erase
        // question refers to.
        windows.LoadCallsheetPage(false);
        return;
    case 'S':
        KeyCode = 0;
        switchActiveDesk(w);
        return;
    case 'K':
        KeyCode = 0;
        TemporaryDeskReassignment(windows);
        return;
    case 'O':
        KeyCode = 0;
        if (windows.actions.ResetCallsheetOrigin)
            windows.actions.ResetCallsheetOrigin(w);
        return;
    case 'M':
        KeyCode = 0;
        OpenCallsheetNotes(w);
        return;
    case 'Q':
        KeyCode = 0;
        ShowQuickEntryList(windows);
        return;
    case 'R':
        KeyCode = 0;
        ShowAnsweringService(windows);
        return;
    case 'W':
        KeyCode = 0;
        windows.main().EnterZeriDudideMode();
        return;
    default:
        // Remaining letters may select a status. The cases above come first, so a status with one
        // of their letters as its access key is not reached from here; a letter that no status
        // takes keeps its KeyCode.
        if (SelectStatusByAccessKey(w, key))
            KeyCode = 0;
        return;
    }
}

void InstallCallsheetKeys(CallsheetWindowSet& windows)
{
    // The handler captures nothing and finds its window set through the window it is given.
    windows.actions.HandleCallsheetKeys = [](frmCallSheet& w, int& KeyCode, int Shift) {
        HandleCallsheetKeys(w, KeyCode, Shift);
    };
}

} // namespace wf
