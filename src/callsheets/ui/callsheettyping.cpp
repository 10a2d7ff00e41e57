/*
 * Connects the text boxes and extensions of each call sheet window to handlers for changes, focus
 * and keys, and offers the key filter and the key refusal to callers outside. Key handlers get the
 * key by reference and set it to 0 once they have used it up. FilterCallsheetKeyPress turns Enter
 * into EnterMarker, the value the press handlers test for, so it has to run ahead of them. A
 * change marks the page edited and starts the searches, except while CallsheetsLoading is set. The
 * handlers for focus and arrows share GoingToPickList, which decides whether a list stays open
 * when its box loses the keyboard.
 */
#include "callsheets/ui/callsheettyping.h"

#include "callsheets/callsheetfields.h"
#include "callsheets/ui/adlist.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "callsheets/ui/picklists.h"
#include "shell/ui/textbox.h"
#include "core/station.h"
#include "platform/sound.h"
#include "shell/ui/mainwindow.h"

#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>

namespace wf {

namespace {

const QColor White(255, 255, 255);
const QColor Grey(192, 192, 192);

// Tab indexes of boxes 0 .. 13; the extensions take the numbers between.
constexpr int BoxTabIndex[14] = {0, 1, 2, 3, 5, 7, 8, 9, 10, 12, 14, 16, 18, 20};

int caretOf(const TextBox* box)
{
    return box->textCursor().position();
}

void setCaret(TextBox* box, int position)
{
    QTextCursor cursor = box->textCursor();
    // QTextCursor ignores a position outside the document, so the value is first held between 0
    // and the text's length.
    cursor.setPosition(qBound(0, position, int(box->text().size())));
    box->setTextCursor(cursor);
}

void focusBox(frmCallSheet& w, int box)
{
    if (TextBox* target = w.txtBox[box])
        target->setFocus();
}

// Moves the focus from a box into one of its pick lists.
void intoList(frmCallSheet& w, QListWidget* list, int row)
{
    // Raised before the focus moves, because the box's lost-focus handler runs on that move and
    // hides the list when the flag is down.
    w.GoingToPickList = true;
    // A row outside the list, such as -1 from the count of an empty one, leaves the current row as
    // it was.
    if (row >= 0 && row < list->count())
        list->setCurrentRow(row);
    list->setFocus();
}

int topVisibleRow(QListWidget* list)
{
    // Takes the item just inside the top left corner of the view, so a scrolled list is entered at
    // what the user sees; with no item there, row 0 serves.
    const QModelIndex top = list->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

// Carries out what SearchForChange decided. The street list is emptied before it is filled, an
// indexFile of 0 means no lookup, and an action that was not installed is skipped.
void runSearch(frmCallSheet& w, const ChangeSearch& s)
{
    CallsheetActions& actions = w.windowSet().actions;
    if (s.shrink && w.FormGrown)
        w.FormShrink(0);
    if (s.hideStreets && w.lstStreets->isVisible())
        w.lstStreets->hide();
    if (s.emptyStreets)
        w.lstStreets->clear();
    if (s.fillStreets && actions.FillStreetMatchList)
        actions.FillStreetMatchList(w, s.streetText);
    if (s.indexFile != 0 && actions.DbaseCheck)
        actions.DbaseCheck(w, s.indexFile, s.target, false);
}

void colourOnChange(frmCallSheet& w, int i)
{
    TextBox* box = w.txtBox[i];
    if (!w.windowSet().IsCallsheetEditable(w.number())) {
        box->setBackColor(Grey);
        return;
    }
    // A box with text is white. An emptied one turns grey only when it does not hold the keyboard,
    // so it keeps its white while the user is still typing in it.
    if (!box->text().isEmpty())
        box->setBackColor(White);
    else if (w.FocusedBoxTabIndex != BoxTabIndex[i])
        box->setBackColor(Grey);
}

void txtBox_Change(frmCallSheet& w, int i)
{
    colourOnChange(w, i);
    CallsheetPageState& page = w.windowSet().page;
    // Texts set by the program get their colour above, but must neither mark the page edited nor
    // start a search.
    if (page.CallsheetsLoading)
        return;
    page.CallsheetEdited = true;
    // The description has no search. Its rules may alter the text, which brings control back here
    // through a further change.
    if (i == 13) {
        ApplyDescriptionLineRules(w);
        return;
    }
    runSearch(w, SearchForChange(i, w.txtBox[i]->text(), w.windowSet().station().local.AutoCstmrDbaseSearch));
    if (i == 10 || i == 11)
        ShowTypeOrMakeList(w, i);
    if (i == 12)
        AppointmentBox_Change(w);
}

void txtBox_GotFocus(frmCallSheet& w, int i)
{
    if (w.windowSet().actions.SetCapsLock)
        w.windowSet().actions.SetCapsLock(true);
    w.FocusedBoxTabIndex = BoxTabIndex[i];
    if (w.windowSet().IsCallsheetEditable(w.number())) {
        w.txtBox[i]->setBackColor(White);
    } else {
        w.txtBox[i]->setBackColor(Grey);
        // The keyboard moves on: nothing is typed into such a sheet, and no list or
        // date picker opens for it.
        if (w.windowSet().isActiveForm(w.number()) && w.FocusMoreInfoWhenNotEditable())
            return;
    }
    // Reached only when the keyboard stayed in this box; a sheet that handed it on keeps the
    // earlier LastFocusedBox.
    w.LastFocusedBox = i;
    if (i == 0)
        w.JustActivated = false;
    // Boxes 1 and 6 share one street list, so it is moved under whichever got the focus,
    // overlapping it by 4 pixels: a box at y 100 with height 24 puts the list at 120.
    if (i == 1 || i == 6) {
        w.GoingToPickList = false;
        const QRect r = w.txtBox[i]->geometry();
        w.lstStreets->move(w.lstStreets->x(), r.y() + r.height() - 4);
    }
    if (i == 12)
        AppointmentBox_GotFocus(w);
}

void txtBox_LostFocus(frmCallSheet& w, int i)
{
    // 1000 matches no entry of BoxTabIndex, so no box counts as focused and one emptied from now
    // on turns grey.
    w.FocusedBoxTabIndex = 1000;
    TextBox* box = w.txtBox[i];
    // A click into one of the box's lists takes the focus before the list hears of
    // the press: the list stays open as when the keys move into it.
    if (QWidget* next = QApplication::focusWidget();
        next && (next == w.lstStreets || next == w.lstTypes || next == w.lstMakes || next == w.lstTimes))
        w.GoingToPickList = true;
    if (i == 10 || i == 11)
        CompletePickOnLeaving(w, i);
    if (box->text().isEmpty())
        box->setBackColor(Grey);
    if ((i == 1 || i == 6) && !w.GoingToPickList && !w.GoneToListDbase && w.lstStreets->isVisible()
        && !w.windowSet().DemoRunning())
        w.lstStreets->hide();
    if (i == 10 && w.lstTypes->isVisible() && !w.GoingToPickList)
        w.lstTypes->hide();
    if (i == 11 && w.lstMakes->isVisible() && !w.GoingToPickList)
        w.lstMakes->hide();
    if (i == 12 && !w.GoingToPickList)
        w.lstTimes->hide();
    if (i == 13) {
        const QString text = box->text();
        const qsizetype lineBreak = text.indexOf(QLatin1Char('\n'));
        // Holds only when the first line break is also the last character: "ROOF" plus a break
        // loses it and the caret goes to 4, while a text with an earlier break is left alone.
        if (lineBreak >= 0 && lineBreak == text.size() - 1) {
            box->setPlainText(text.left(lineBreak));
            setCaret(box, int(lineBreak));
        }
    }
}

void txtBox_KeyDown(frmCallSheet& w, int i, int& KeyCode, int Shift)
{
    // With a modifier held the key is left to the box.
    if (Shift != 0)
        return;
    TextBox* box = w.txtBox[i];
    const int caret = caretOf(box);
    switch (KeyCode) {
    case vk::Up:
        if (i == 13) {
            if (w.DescriptionLine1Length == 0)
                ApplyDescriptionLineRules(w);
            if (CaretOnDescriptionLine1(box->text(), caret, w.DescriptionLine1Length)) {
                focusBox(w, 10);
                KeyCode = 0;
            }
            return;
        }
        if (i == 12) {
            if (w.lstTimes->isVisible())
                intoList(w, w.lstTimes, w.lstTimes->count() - 1);
            else
                focusBox(w, UpMoveOf(i));
            KeyCode = 0;
            return;
        }
        if (UpMoveOf(i) >= 0)
            focusBox(w, UpMoveOf(i));
        return;
    case vk::Down:
        if (i == 1 || i == 6) {
            if (w.lstStreets->isVisible()) {
                w.ListArrowNavigation = true;
                intoList(w, w.lstStreets, 0);
            } else {
                focusBox(w, DownMoveOf(i));
            }
            KeyCode = 0;
            return;
        }
        if (i == 10 && w.lstTypes->isVisible()) {
            intoList(w, w.lstTypes, topVisibleRow(w.lstTypes));
            return;
        }
        if (i == 11 && w.lstMakes->isVisible()) {
            intoList(w, w.lstMakes, topVisibleRow(w.lstMakes));
            return;
        }
        if (i == 12) {
            focusBox(w, DownMoveOf(i));
            KeyCode = 0;
            return;
        }
        if (DownMoveOf(i) >= 0)
            focusBox(w, DownMoveOf(i));
        return;
    case vk::Left:
        // Left leaves the box only from the start of the text, and Right below only from its end;
        // anywhere else the arrow moves the caret within the text.
        if (caret == 0 && LeftMoveOf(i) >= 0) {
            focusBox(w, LeftMoveOf(i));
            if (i == 11 || i == 12)
                KeyCode = 0;
        }
        return;
    case vk::Right:
        if (caret == box->text().size() && RightMoveOf(i) >= 0) {
            focusBox(w, RightMoveOf(i));
            if (i == 10)
                KeyCode = 0;
        }
        return;
    default: return;
    }
}

void descriptionEnter(frmCallSheet& w)
{
    TextBox* box = w.txtBox[13];
    // Brings DescriptionLine1Length into step with the text before the caret is judged by it.
    ApplyDescriptionLineRules(w);
    const int caret = caretOf(box);
    if (caret > w.DescriptionLine1Length) {
        focusBox(w, 12);
        return;
    }
    if (!DescriptionTakesLineBreak(box->text(), caret)) {
        Sound::Beep();
        return;
    }
    box->textCursor().insertText(QStringLiteral("\n"));
}

void txtBox_KeyPress(frmCallSheet& w, int i, int& KeyAscii)
{
    if (KeyAscii != EnterMarker)
        return;
    // Cleared first, so Enter is used up on every path below.
    KeyAscii = 0;
    // An open street list takes Enter ahead of the description and the ordinary moves, whichever
    // box has the keyboard.
    if (w.lstStreets->isVisible()) {
        // Into the street list on its first entry, where the Enter takes the street.
        w.ListArrowNavigation = true;
        intoList(w, w.lstStreets, 0);
        // Moving the focus does not pass this key press on, so the list's own handler is called
        // with a fresh EnterMarker; the caller's key stays 0.
        if (const auto& list = w.on(w.lstStreets); list.keyPress) {
            int enter = EnterMarker;
            list.keyPress(enter);
        }
        return;
    }
    if (i == 13) {
        descriptionEnter(w);
        return;
    }
    focusBox(w, EnterMoveOf(i));
}

void txtTelSffx_KeyDown(frmCallSheet& w, int k, int& KeyCode, int Shift)
{
    if (Shift != 0)
        return;
    QLineEdit* box = w.txtTelSffx[k];
    const ExtensionMoves m = ExtensionMovesOf(k);
    if (KeyCode == vk::Left && box->cursorPosition() == 0)
        focusBox(w, m.left);
    else if (KeyCode == vk::Right && box->cursorPosition() == box->text().size())
        focusBox(w, m.right);
    else if (KeyCode == vk::Up)
        focusBox(w, m.up);
    else if (KeyCode == vk::Down)
        focusBox(w, m.down);
}

// The handlers keep a reference to the window, so it must outlive them; the box index is copied
// into each.
void installWindow(frmCallSheet& w)
{
    for (int i = 0; i < 14; ++i) {
        ControlEvents& box = w.on(w.txtBox[i]);
        box.change = [&w, i] { txtBox_Change(w, i); };
        box.gotFocus = [&w, i] { txtBox_GotFocus(w, i); };
        box.lostFocus = [&w, i] { txtBox_LostFocus(w, i); };
        box.keyDown = [&w, i](int& KeyCode, int Shift) { txtBox_KeyDown(w, i, KeyCode, Shift); };
        box.keyPress = [&w, i](int& KeyAscii) { txtBox_KeyPress(w, i, KeyAscii); };
    }
    for (int k : {3, 4, 8, 9}) {
        ControlEvents& ext = w.on(w.txtTelSffx[k]);
        // Like the boxes, an extension of a sheet that is not editable never keeps the keyboard.
        ext.gotFocus = [&w] {
            if (w.windowSet().isActiveForm(w.number()))
                w.FocusMoreInfoWhenNotEditable();
        };
        // An extension marks the page edited under the same loading guard as the boxes, but starts
        // no search.
        ext.change = [&w] {
            if (!w.windowSet().page.CallsheetsLoading)
                w.windowSet().page.CallsheetEdited = true;
        };
        ext.keyDown = [&w, k](int& KeyCode, int Shift) { txtTelSffx_KeyDown(w, k, KeyCode, Shift); };
        // Enter is swallowed here and, unlike in the boxes, moves nowhere.
        ext.keyPress = [](int& KeyAscii) {
            if (KeyAscii == EnterMarker)
                KeyAscii = 0;
        };
    }
}

} // namespace

void ApplyDescriptionLineRules(frmCallSheet& w)
{
    TextBox* box = w.txtBox[13];
    const DescriptionLines d = DescriptionLineRules(box->text());
    if (d.breakToRemove >= 0) {
        // The line break is taken out where it stands; the caret keeps its place.
        const int caret = caretOf(box);
        QTextCursor cursor = box->textCursor();
        cursor.setPosition(d.breakToRemove);
        cursor.setPosition(d.breakToRemove + 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        // With the break at 10, a caret at 15 moves to 14 to stay beside the same character; one
        // at 10 or before is unaffected.
        setCaret(box, caret > d.breakToRemove ? caret - 1 : caret);
        return;  // the removal's own change runs the rules again
    }
    if (!d.line1Unchanged)
        w.DescriptionLine1Length = d.line1Length;
    box->setMaxLength(d.maxLength);
    if (d.takeBack) {
        // The character just typed, before the caret, is taken back.
        QTextCursor cursor = box->textCursor();
        cursor.deletePreviousChar();
    }
}

// Prepares a typed key for the handlers: codes 10 and 127 are dropped, 13 becomes EnterMarker, and
// other codes outside 32 to 125 pass untouched. What remains is capitalised if the indicator says
// so, then either left for the box to insert or written over a character here.
void FilterCallsheetKeyPress(frmCallSheet& w, int& KeyAscii)
{
    if (KeyAscii == 10 || KeyAscii == 127) {
        KeyAscii = 0;
        return;
    }
    if (KeyAscii == 13) {
        KeyAscii = EnterMarker;
        return;
    }
    if (KeyAscii < 32 || KeyAscii > 125)
        return;
    // The program's Caps Lock and Insert, through the main window's indicators.
    MainWindow& main = w.windowSet().main();
    QChar ch(KeyAscii);
    // With MhState1 on, "a" (97) goes on as "A" (65); digits and signs are unaffected.
    if (main.MhState1->Value() && ch.isLetter())
        ch = ch.toUpper();
    KeyAscii = ch.unicode();
    QWidget* focus = QApplication::focusWidget();
    // A full box overtypes instead of refusing: with a limit of 5 and five characters in it, the
    // new one replaces text at the caret. A limit of 0 is taken as none.
    if (auto* box = qobject_cast<TextBox*>(focus); box && box->maxLength() > 0
        && box->text().size() >= box->maxLength()) {
        main.MhState3->setValue(false);
        const Overtyped o = OvertypeCharacter(box->text(), caretOf(box), ch);
        box->setPlainText(o.text);
        // Replacing the whole text loses the caret, so it is set again, and the key is cleared or
        // the character would be entered twice.
        setCaret(box, o.caret);
        KeyAscii = 0;
        return;
    }
    if (auto* ext = qobject_cast<QLineEdit*>(focus); ext && ext->text().size() >= ext->maxLength()) {
        main.MhState3->setValue(false);
        const Overtyped o = OvertypeCharacter(ext->text(), ext->cursorPosition(), ch);
        ext->setText(o.text);
        ext->setCursorPosition(o.caret);
        KeyAscii = 0;
        return;
    }
    main.MhState3->setValue(true);
}

// Another desk's name takes precedence over the status. A sheet number of 0 gives "This call
// sheet", and a status code not in the table reads "done".
QString NotEditableSheetNotice(int sheetNumber, const QString& otherDesk, const QString& statusCode)
{
    const QString sheet = sheetNumber > 0 ? QStringLiteral("Call Sheet # ") + QString::number(sheetNumber)
                                          : QStringLiteral("This call sheet");
    if (!otherDesk.isEmpty())
        return sheet + QStringLiteral(" is ") + otherDesk
               + QStringLiteral(" sheet: it is typed in at that desk, and nothing typed here is taken.");
    static const QHash<QString, QString> statuses = {{QStringLiteral("2"), QStringLiteral("Hibernate")},
                                                     {QStringLiteral("3"), QStringLiteral("Delete")},
                                                     {QStringLiteral("4"), QStringLiteral("Job/Sale")}};
    return sheet + QStringLiteral(" is this desk's sheet, marked ")
           + statuses.value(statusCode, QStringLiteral("done"))
           + QStringLiteral(": nothing typed into it is taken until it is Current again.");
}

// Returns true when the key was refused, and the caller must then drop it. Codes up to 32, and
// 127, pass in any case.
bool RefuseKeyOnSheetNotEditable(frmCallSheet& w, int KeyAscii)
{
    CallsheetWindowSet& windows = w.windowSet();
    if (KeyAscii <= 32 || KeyAscii == 127 || windows.IsCallsheetEditable(w.number()))
        return false;
    // Only what is aimed at the sheet's boxes: the lists and options keep their keys.
    QWidget* focus = QApplication::focusWidget();
    // The form and cmdMoreInfo count as the sheet too, since the boxes of a sheet that is not
    // editable hand the keyboard on.
    if (focus != &w && focus != static_cast<QWidget*>(w.cmdMoreInfo) && w.txtBox.indexOf(focus) < 0 && w.txtTelSffx.indexOf(focus) < 0)
        return false;
    Sound::Beep();
    const qint16 desk = windows.GetCallsheetActiveDesk(w.number());
    // Left empty for this station's own sheet, which makes the notice name the status instead; a
    // desk number of 0 or less takes its wording from the caption of Options[1].
    const QString otherDesk = desk == windows.StationNumber() ? QString()
                              : desk > 0                      ? windows.StationDeskCaption(desk)
                                                              : w.Options[1]->text();
    const QString notice =
        NotEditableSheetNotice(windows.GetCallsheetNumberOfWindow(w.number()), otherDesk,
                               windows.GetCallsheetStatusCode(w.number()));
    // Every refused key beeps, but the status notice is shown again only when its wording differs
    // from the last one told.
    if (notice != windows.NotEditableToldNotice) {
        windows.NotEditableToldNotice = notice;
        windows.main().ShowStatusNotice(notice);
    }
    return true;
}

void AppendUpperCaseEntry(TextBox& box, const QString& text)
{
    box.setText(UpperCaseEntryAppended(box.text(), text));
}

// Call it once the windows exist: a missing one is skipped and gets no handlers. The window set is
// held by reference and must outlive the action.
void InstallCallsheetTyping(CallsheetWindowSet& windows)
{
    // Sets the same indicator FilterCallsheetKeyPress reads, so entering a box makes the letters
    // typed next capitals.
    windows.actions.SetCapsLock = [&windows](bool on) { windows.main().MhState1->setValue(on); };
    for (int k = 1; k <= CallsheetPageState::WindowCount; ++k)
        if (frmCallSheet* w = windows.window(k))
            installWindow(*w);
}

} // namespace wf
