// The schedule list window: the keys, changes and focus of its edit boxes and their pick
// lists.
#include "schedule/ui/frmschdlist.h"

#include "shell/ui/textbox.h"
#include "core/asking.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/filenames.h"
#include "core/numbers.h"
#include "core/passwordgate.h"
#include "core/sorting.h"
#include "core/station.h"
#include "core/text.h"
#include "core/ui/datepicker.h"
#include "core/ui/placement.h"
#include "customers/grid.h"
#include "files/jobrecord.h"
#include "files/salesjournal.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/keyboardstate.h"
#include "platform/sound.h"
#include "schedule/appointmentdeletion.h"
#include "schedule/schedulearchive.h"
#include "schedule/schedulesort.h"
#include "schedule/ui/canvassurface.h"
#include "schedule/ui/frmschdsrch.h"
#include "files/timeframes.h"
#include "shell/globalkeys.h"
#include "shell/ui/callsheetpages.h"
#include "shell/ui/formrequests.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/maintimercontrol.h"
#include "startup/settings.h"
#include "files/stafftables.h"
#include "files/zonelist.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

#include <cmath>

namespace wf {

// ---- Keys, changes and focus of the boxes ----------------------------------------

void frmSchdList::box_KeyDown(int index, int& KeyCode, int Shift)
{
    // The number boxes, JbCnt, Zn and Dept, leave at the check below, so their arrow keys neither
    // change box nor record the line. In the other boxes Left and Right move between neighbours,
    // and Up and Down enter an open pick list or record the edited line.
    Q_UNUSED(Shift);
    QLineEdit* box = boxes[index];
    const bool numbers = index == JbCnt || index == Zn || index == Dept;
    if (KeyCode == vk::F3 && index == Nm) {
        const QString text = box->text();
        QString expanded;
        // The whole text must match, whatever its case: "ua" becomes "Unvlbl After ", while "U
        // Smith" stays as typed.
        if (EqualsNoCase(text, QStringLiteral("U")))
            expanded = QStringLiteral("Unvlbl ");
        else if (EqualsNoCase(text, QStringLiteral("UU")))
            expanded = QStringLiteral("Unvlbl Until ");
        else if (EqualsNoCase(text, QStringLiteral("UA")))
            expanded = QStringLiteral("Unvlbl After ");
        if (!expanded.isEmpty()) {
            box->setText(expanded);
            // The caret goes behind the trailing blank so that the clerk can type straight on.
            box->setCursorPosition(int(expanded.size()));
        }
        // In the Nm box F3 is used up here even when nothing was expanded.
        KeyCode = 0;
        return;
    }
    if (numbers)
        return;
    // With text selected neither flag holds, so an arrow key first works on the selection. In an
    // empty box both hold, and either arrow leaves the box at once.
    const bool atStart = box->cursorPosition() == 0 && !box->hasSelectedText();
    const bool atEnd = box->cursorPosition() == box->text().size() && !box->hasSelectedText();
    switch (KeyCode) {
    case vk::Left:
        // Inv has no box to its left to go to, and Grd below none to its right.
        if (atStart && index > Inv) {
            focusBox(index - 1);
            KeyCode = 0;
        }
        break;
    case vk::Right:
        if (atEnd && index < Grd) {
            focusBox(index + 1);
            KeyCode = 0;
        }
        break;
    case vk::Up:
        KeyCode = 0;
        // Only the time list can be entered with Up, from its last row; Down enters each of the
        // three lists at its first row.
        if (index == DtTm && lstTimes->isVisible() && lstTimes->count() > 0) {
            // This must be set before the focus moves, or box_LostFocus could hide the list that
            // is about to take the focus.
            FocusIntoList = true;
            lstTimes->setFocus();
            lstTimes->setCurrentRow(lstTimes->count() - 1);
        } else {
            RecordEditedLine(-1);
        }
        break;
    case vk::Down: {
        KeyCode = 0;
        QListWidget* list = index == DtTm ? lstTimes : index == Tech ? lstTechs : index == DefOrTnt ? lstDorT : nullptr;
        if (list && list->isVisible() && list->count() > 0) {
            FocusIntoList = true;
            list->setFocus();
            list->setCurrentRow(0);
        } else {
            // The argument is the direction of the key: 1 for Down, -1 for Up.
            RecordEditedLine(1);
        }
        break;
    }
    default: break;
    }
}

void frmSchdList::box_KeyPress(int index, int& KeyAscii)
{
    // Typing stops at the box's longest text; a text put in by the window itself (the
    // F3 expansions) may be longer and is cut to its field when recorded.
    const QLineEdit* box = boxes[index];
    const int most = boxMaxLength(index);
    // Codes below 32, such as Backspace, pass even in a full box. Selected text does not count
    // because typing replaces it: with a limit of 10, a full box with 3 characters selected counts
    // as 7 and takes the key. A limit of 0 or less means no limit.
    if (most > 0 && KeyAscii >= 32 && box->text().size() - box->selectedText().size() >= most) {
        KeyAscii = 0;
        return;
    }
    // Only the plain letters a to z are raised, by 32: 'q' (113) becomes 'Q' (81).
    if (ProgramKeyboardState().UpperCaseEntry() && KeyAscii >= 'a' && KeyAscii <= 'z')
        KeyAscii -= 'a' - 'A';
}

void frmSchdList::box_Change(int index)
{
    // Unless a line is being edited, a changed text marks nothing and moves neither lists nor
    // focus.
    if (!editing())
        return;
    // A change in Dept alone does not mark the line as edited.
    if (index != Dept)
        LineEdited = true;
    const ProgramClock& clock = *station_.env.clock;
    const QString text = boxes[index]->text();
    switch (index) {
    case DtTm:
        // A date alone still needs its time, so the time list opens and stays. A complete
        // appointment closes the date picker, an emptied box opens it, and any other text just
        // hides the times.
        if (IsDateReference(text, clock)) {
            ShowListTimes();
            return;
        }
        if (IsAppointmentReference(text, clock)) {
            closeDatePicker();
        } else if (text.isEmpty()) {
            openDatePicker(boxes[DtTm]);
            return;
        }
        lstTimes->hide();
        break;
    case Tech:
        // Recognised initials move the focus on without Enter, and the arrival in DefOrTnt then
        // drops its own list.
        if (IsTechInitials(station_.techs, text))
            focusBox(DefOrTnt);
        break;
    case DefOrTnt:
        if (EqualsNoCase(text, QStringLiteral("T")) || EqualsNoCase(text, QStringLiteral("D")))
            lstDorT->hide();
        // While the line has no complete appointment, any change here sends the focus back to
        // DtTm.
        if (!IsAppointmentReference(boxes[DtTm]->text(), clock))
            focusBox(DtTm);
        break;
    default: break;
    }
}

void frmSchdList::box_GotFocus(int index)
{
    if (!boxes[index]->isVisible())
        return;
    const ProgramClock& clock = *station_.env.clock;
    switch (index) {
    case DtTm: {
        // The focus coming back while call sheets are loaded (the date picker closing
        // over them) is not the clerk's.
        if (const auto* main = qobject_cast<const MainWindow*>(window());
            main && main->callsheetPages() && main->callsheetPages()->callsheetsLoading())
            break;
        if (AppointmentComing)
            break;
        const QString text = boxes[DtTm]->text();
        // A complete appointment needs no help. A date alone gets the time list, and anything
        // else, an empty box included, gets the date picker.
        if (IsAppointmentReference(text, clock))
            break;
        if (IsDateReference(text, clock))
            ShowListTimes();
        else
            openDatePicker(boxes[DtTm]);
        break;
    }
    case Tech:
        // Moving on with a row still selected in the previous box's list takes that row, as Enter
        // would. The same is done below for the lists of Tech and DefOrTnt.
        if (lstTimes->isVisible() && lstTimes->currentItem() && lstTimes->currentItem()->isSelected())
            takeListItem(lstTimes);
        dropTechList();
        break;
    case DefOrTnt:
        if (lstTechs->isVisible() && lstTechs->currentItem() && lstTechs->currentItem()->isSelected())
            takeListItem(lstTechs);
        // With the old text selected, the next letter replaces it instead of joining it.
        boxes[DefOrTnt]->selectAll();
        dropDorTList();
        break;
    case Grd:
        if (lstDorT->isVisible() && lstDorT->currentItem() && lstDorT->currentItem()->isSelected())
            takeListItem(lstDorT);
        break;
    default: break;
    }
}

void frmSchdList::box_LostFocus(int index)
{
    // The focus is on its way between a box and its list, so the list must stay.
    if (FocusIntoList)
        return;
    QListWidget* list = index == DtTm ? lstTimes : index == Tech ? lstTechs : index == DefOrTnt ? lstDorT : nullptr;
    // The list also stays when it holds the focus itself, as after a click into it.
    if (list && QApplication::focusWidget() != list)
        list->hide();
}

void frmSchdList::box_MouseDown(int index)
{
    // A press on DtTm toggles the time list, but opens it only for a date that still lacks its
    // time.
    if (index == DtTm) {
        if (lstTimes->isVisible())
            lstTimes->hide();
        else if (IsDateReference(boxes[DtTm]->text(), *station_.env.clock))
            ShowListTimes();
    } else if (index == Tech) {
        dropTechList();
    } else if (index == DefOrTnt) {
        dropDorTList();
    }
}

void frmSchdList::box_DblClick(int index)
{
    if (index == DtTm)
        openDatePicker(boxes[DtTm]);
    else if (index == Tech)
        dropTechList();
    else if (index == DefOrTnt)
        dropDorTList();
}

void frmSchdList::ShowListTimes()
{
    // Fewer than two entries mean that the times are not loaded yet. The entries present are
    // passed along and only those behind them are added, so a filled list is not loaded again.
    if (lstTimes->count() < 2) {
        QStringList entries;
        for (int i = 0; i < lstTimes->count(); ++i)
            entries << lstTimes->item(i)->text();
        const int before = int(entries.size());
        const std::optional<int> height = LoadTimeFrames(entries, station_);
        for (qsizetype i = before; i < entries.size(); ++i)
            lstTimes->addItem(entries.at(i));
        if (height) {
            // The list never reaches past the window; a longer list scrolls.
            const int most = FormHeight - BoxHeight - 2 * ListGap;
            lstTimes->resize(lstTimes->width(), twipsToPixels(std::min(*height, most)));
        }
    }
    // Without this a row left from the last use would be taken by box_GotFocus when the focus
    // reaches Tech.
    lstTimes->setCurrentRow(-1);
    lstTimes->clearSelection();
    const double boxTop = pixelsToTwips(boxes[DtTm]->y());
    const double listHeight = pixelsToTwips(lstTimes->height());
    double top = boxTop + BoxHeight;
    // The list opens below the box if it fits there, otherwise above it, but not past the window's
    // top: a box at 2000 with a list 2500 high would give -500 and gets 0.
    if (boxTop + BoxHeight + listHeight + ListGap >= Height())
        top = std::max(0.0, boxTop - listHeight);
    lstTimes->move(boxes[DtTm]->x(), twipsToPixels(top));
    lstTimes->show();
    lstTimes->raise();
}

void frmSchdList::dropTechList()
{
    const int count = station_.techs.TechCount;
    if (count <= 0)
        return;
    lstTechs->clear();
    // TechInitials is counted from 1.
    for (int i = 1; i <= count; ++i)
        lstTechs->addItem(station_.techs.TechInitials[size_t(i)].left(2));
    // Each row gets 195 twips and the frame 105, so four technicians need 885; a list higher than
    // the window allows scrolls.
    lstTechs->resize(lstTechs->width(), twipsToPixels(std::min(105 + 195 * count, FormHeight - 2 * ListGap)));
    lstTechs->move(boxes[Tech]->x(), boxes[Tech]->y() + boxes[Tech]->height());
    lstTechs->setCurrentRow(-1);
    lstTechs->show();
    lstTechs->raise();
}

void frmSchdList::dropDorTList()
{
    lstDorT->clear();
    lstDorT->addItems({QStringLiteral("D"), QStringLiteral("T")});
    lstDorT->resize(lstDorT->width(), twipsToPixels(450));
    lstDorT->move(boxes[DefOrTnt]->x(), boxes[DefOrTnt]->y() + boxes[DefOrTnt]->height());
    lstDorT->setCurrentRow(-1);
    lstDorT->show();
    lstDorT->raise();
}

void frmSchdList::takeListItem(QListWidget* list)
{
    // Both Enter in a list and the focus moving on to the next box end here.
    QListWidgetItem* item = list->currentItem();
    if (!item)
        return;
    const QString text = item->text();
    // The list is hidden before focusBox runs: box_GotFocus takes a row only from a visible list,
    // so the same row is not taken twice.
    list->hide();
    FocusIntoList = false;
    if (list == lstTimes) {
        if (!isVisible())
            return;
        QString box = boxes[DtTm]->text();
        if (!box.isEmpty() && !box.endsWith(QLatin1Char(' ')))
            box += QLatin1Char(' ');
        // The time is joined to the date by one blank: "3/14" and "8-10" give "3/14 8-10", and the
        // any-time entry gives "3/14 !".
        boxes[DtTm]->setText(box + (text == AnyTimeLabel ? QStringLiteral("!") : text));
        focusBox(Tech);
    } else if (list == lstTechs) {
        boxes[Tech]->setText(text);
        // When scheduling from the map, D is filled in ahead; the focus still goes to that box so
        // that it can be changed.
        if (CallerMode == QLatin1String("OnMapScheduling"))
            boxes[DefOrTnt]->setText(QStringLiteral("D"));
        focusBox(DefOrTnt);
    } else {
        boxes[DefOrTnt]->setText(text);
        focusBox(Grd);
    }
}

void frmSchdList::list_KeyDown(QListWidget* list, int& KeyCode)
{
    // Row -1, no current row, counts as the top, so Up leaves then too. Down leaves only the time
    // list, from its last row.
    const int row = list->currentRow();
    const bool leaveUp = KeyCode == vk::Up && row <= 0;
    const bool leaveDown = list == lstTimes && KeyCode == vk::Down && row == list->count() - 1;
    if (KeyCode == vk::Return) {
        KeyCode = 0;
        takeListItem(list);
        return;
    }
    if (!leaveUp && !leaveDown)
        return;
    KeyCode = 0;
    // The row is given up, so moving on from the box later does not take it.
    list->setCurrentRow(-1);
    list->clearSelection();
    // The flag is raised only for this one move, to keep the list open behind the box; left on, it
    // would stop box_LostFocus from hiding lists.
    FocusIntoList = true;
    focusBox(list == lstTimes ? DtTm : Tech);
    FocusIntoList = false;
}

void frmSchdList::closeDatePicker()
{
    // The picker is only hidden, so it stays loaded, and none is created if none is loaded.
    if (auto* picker = Form::findLoaded(QStringLiteral("frmDatePicker")); picker && picker->isVisible())
        picker->Hide();
}

} // namespace wf
