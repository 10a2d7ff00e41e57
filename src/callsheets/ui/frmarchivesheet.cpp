/*
 * Shows one archived call sheet in a pane laid over a call sheet window, and lets the clerk copy
 * from it or dial from it. The browser's bar creates the pane, has PlaceOver take over the
 * window's layout and the notes setting, and then calls ShowSheet, ShowUnassigned or ShowDamaged
 * whenever it displays a page. Presses on the sheet's boxes go through the bar's whenIdle, so a
 * running search is called off before they act. Activating the pane normally passes the focus on
 * to the bar, where the paging keys are handled. Copying the whole sheet writes into the page
 * state shared with the call sheet windows and closes the browser, this pane included.
 */
#include "callsheets/ui/frmarchivesheet.h"

#include "callsheets/callsheetarchivesearch.h"
#include "callsheets/callsheetpagestate.h"
#include "callsheets/ui/callsheetnavigation.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmarchvbrwse.h"
#include "callsheets/ui/frmcallsheet.h"
#include "callsheets/ui/frmdialer.h"
#include "core/asking.h"
#include "core/numbers.h"
#include "core/station.h"
#include "core/text.h"
#include "core/ui/placement.h"
#include "platform/canvas.h"
#include "platform/sound.h"
#include "shell/ui/mainwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace wf {

const QString CopiedFromArchiveNotice =
    QStringLiteral("***THE CONTENTS OF THIS CALLSHEET INITIALLY COPIED FROM ARCHIVE***");

namespace {

// PaneCyan is the ground of the pane and its frames, PaneGrey that of the notes view; the other
// four are text colours that paneBoxColour deals out to groups of boxes.
const QColor PaneCyan(0, 255, 255);
const QColor PaneGrey(192, 192, 192);
const QColor PaneBlue(0, 0, 255);
const QColor PaneBrown(128, 0, 0);
const QColor PaneGreen(0, 128, 0);
const QColor PanePurple(128, 0, 128);

// A heading's place here is its index in Labels, and buildControls derives its colour from the
// same place, so the order cannot change alone.
const char* const PaneHeadings[6] = {
    " Customer Name, Address and Phone numbers",
    "Location Name, Address and Phone numbers",
    "Appliance Type",
    "Appliance Make",
    "Date and Time",
    "Problem to be solved, and/or Description of Customer's Request",
};

// lblText_MouseDown acts on the number of the answer: 1 is the clipboard, 2 the new call sheet.
// Reordering the choices means reordering its cases.
const QString PaneChoiceText = QStringLiteral(
    "Do you wish to:|copy just this box's text into the &Windows clipboard, or| copy all the form's contents into a "
    "&New callsheet?");
const QString PaneCopiedText = QStringLiteral("This box's text copied into the Windows Clipboard");

// The order matters as well as the values: ShowSheet pairs these places with customer telephones 1
// and 2, then location telephones 1 and 2. isPaneTelephoneBox repeats the same four numbers and
// has to follow any change.
constexpr int PaneTelephoneBoxes[4] = {3, 4, 8, 9};

bool isPaneTelephoneBox(int index)
{
    return index == 3 || index == 4 || index == 8 || index == 9;
}

// The tests run upwards, so each needs only the upper end of its group. Box 7 fails the first and
// passes the second, which makes it brown; box 13 falls through to purple.
QColor paneBoxColour(int index)
{
    if (index <= 4)
        return PaneBlue;
    if (index <= 9)
        return PaneBrown;
    if (index <= 11)
        return PaneGreen;
    if (index == 12)
        return QColor(0, 0, 0);
    return PanePurple;
}

// Built on demand rather than kept as a constant of the file, because a QFont needs the
// application object to exist first.
QFont paneFixedFont()
{
    return QFont(mapFontFamily(QStringLiteral("Fixedsys")), 9);
}

// Starts from the font the widget has now, so family and size survive; a setFont made afterwards
// would replace the strike-out.
void strikePaneText(QWidget* widget)
{
    QFont font = widget->font();
    font.setStrikeOut(true);
    widget->setFont(font);
}

} // namespace

// The controls have to exist before the handlers are attached, since on() is given the labels and
// boxes that buildControls creates.
frmArchiveSheet::frmArchiveSheet(frmArchvBrwse& bar, int number, QWidget* parent)
    : Form(parent)
    , bar_(bar)
    , number_(number)
{
    setObjectName(QStringLiteral("frmArchiveSheet_%1").arg(number));
    setAutoFillBackground(true);
    SetCallsheetColours(this, PaneCyan, QColor(0, 0, 0));
    setCaption(QStringLiteral("Archive Sheet"));
    buildControls();
    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    for (int i = 0; i < 14; ++i)
        on(lblText[i]).mouseDown = [this, i](int Button, int, double, double) { lblText_MouseDown(i, Button); };
    on(cmdMoreInfo).mouseUp = [this](int, int, double, double) { cmdMoreInfo_MouseUp(); };
    // A QPlainTextEdit receives its mouse presses on its viewport, so a handler on the box itself
    // would miss a click in the text.
    for (int i = 0; i < 2; ++i)
        on(txtMoreInfo[i]->viewport()).mouseDown = [this, i](int, int, double, double) { txtMoreInfo_MouseDown(i); };
}

// Creates the controls with their looks and parents but without places; PlaceOver supplies the
// geometry later.
void frmArchiveSheet::buildControls()
{
    for (int i = 0; i < 14; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("lblText_%1").arg(i));
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setFont(paneFixedFont());
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(i == 13);
        // Left to itself a QLabel guesses the format, and archived text that looks like markup
        // would be rendered instead of shown as written.
        label->setTextFormat(Qt::PlainText);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, paneBoxColour(i));
        label->setPalette(p);
        lblText.set(i, label);
    }
    for (int index : PaneTelephoneBoxes) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtTelSffx_%1").arg(index));
        box->setFrame(false);
        box->setEnabled(false);
        box->setFont(paneFixedFont());
        SetCallsheetColours(box, PaneCyan, QColor(64, 64, 64));
        txtTelSffx.set(index, box);
    }
    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(QString::fromLatin1(PaneHeadings[i]), this);
        label->setObjectName(QStringLiteral("Labels_%1").arg(i));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setWordWrap(true);
        QPalette p = label->palette();
        // Each heading borrows the colour of a box beneath it: heading 1 asks for box 5 (brown), 2
        // and 3 for box 10 (green), 4 for box 12 (black) and 5 for box 13 (purple).
        p.setColor(QPalette::WindowText, paneBoxColour(i == 0 ? 0 : i == 1 ? 5 : i == 2 || i == 3 ? 10 : i + 8));
        label->setPalette(p);
        Labels.set(i, label);
    }
    const char* frameCaptions[4] = {"Active Desk", "Status", "Originated:", "More info?"};
    for (int i = 0; i < 4; ++i) {
        auto* frame = new QGroupBox(QString::fromLatin1(frameCaptions[i]), this);
        frame->setObjectName(QStringLiteral("Frames_%1").arg(i));
        frame->setAutoFillBackground(true);
        SetCallsheetColours(frame, PaneCyan, QColor(0, 0, 0));
        Frames.set(i, frame);
    }
    const char* optionCaptions[7] = {"My Own", "Another's", "Current", "Hibernate", "Delete", "Job/Sale", "Othrws Dn"};
    for (int i = 0; i <= LastStatusOption; ++i) {
        // Radio buttons exclude one another within one parent, so the desk pair and the statuses
        // need separate frames to hold one choice each.
        auto* option = new QRadioButton(QString::fromLatin1(optionCaptions[i]), Frames[i < 2 ? 0 : 1]);
        option->setObjectName(QStringLiteral("Options_%1").arg(i));
        option->setFocusPolicy(Qt::NoFocus);
        // The options only show the archived sheet's desk and status.
        option->setAttribute(Qt::WA_TransparentForMouseEvents);
        // ShowSheet marks an archived sheet with option 5 or 6, so these three are shown struck
        // out. Disabling a radio button does not stop setChecked from working on it.
        if (i >= 2 && i <= 4) {
            option->setEnabled(false);
            strikePaneText(option);
        }
        Options.set(i, option);
    }
    for (int i = 6; i <= 7; ++i) {
        auto* label = new QLabel(Frames[2]);
        label->setObjectName(QStringLiteral("Labels_%1").arg(i));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        Labels.set(i, label);
    }
    cmdMoreInfo = new QPushButton(QStringLiteral("Empty"), Frames[3]);
    cmdMoreInfo->setObjectName(QStringLiteral("cmdMoreInfo"));

    pctMoreInfo = new QFrame(this);
    pctMoreInfo->setObjectName(QStringLiteral("pctMoreInfo"));
    pctMoreInfo->setFrameStyle(QFrame::Box | QFrame::Plain);
    pctMoreInfo->setAutoFillBackground(true);
    SetCallsheetColours(pctMoreInfo, PaneGrey, QColor(0, 0, 0));
    const char* noteHeadings[2] = {
        "Extra Notes to Print on Invoice",
        "Auxilliary notes (not printed, only kept here for the purpose of internal documen- tation)"};
    for (int i = 0; i < 2; ++i) {
        auto* box = new QPlainTextEdit(pctMoreInfo);
        box->setObjectName(QStringLiteral("txtMoreInfo_%1").arg(i));
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setFont(paneFixedFont());
        txtMoreInfo.set(i, box);
        auto* heading = new QLabel(QString::fromLatin1(noteHeadings[i]), pctMoreInfo);
        // The heading of notes box i is Labels 8 + i, a pairing PlaceOver counts on when it sets
        // them side by side.
        heading->setObjectName(QStringLiteral("Labels_%1").arg(8 + i));
        heading->setWordWrap(true);
        heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        Labels.set(8 + i, heading);
    }
    pctMoreInfo->hide();
}

// Has to run before ShowSheet, which divides the notes according to the notesBox_ stored here.
// Geometry is relative to the parent, so copying it from the window presumes that the window nests
// its controls in the same frames.
void frmArchiveSheet::PlaceOver(const frmCallSheet& window, bool invoiceHasNotesBox)
{
    setTwipsGeometry(window.Left(), window.Top(), window.Width(), window.Height());
    setFont(window.font());
    // Box for box where the call sheet window has its own.
    for (int i = 0; i < 14; ++i)
        lblText[i]->setGeometry(window.txtBox[i]->geometry());
    for (int index : PaneTelephoneBoxes)
        txtTelSffx[index]->setGeometry(window.txtTelSffx[index]->geometry());
    for (int i = 0; i < 6; ++i)
        Labels[i]->setGeometry(window.Labels[i]->geometry());
    for (int i = 0; i < 4; ++i)
        Frames[i]->setGeometry(window.Frames[i]->geometry());
    for (int i = 0; i <= LastStatusOption; ++i)
        Options[i]->setGeometry(window.Options[i]->geometry());
    for (int i = 6; i <= 7; ++i)
        Labels[i]->setGeometry(window.Labels[i]->geometry());
    cmdMoreInfo->setGeometry(window.cmdMoreInfo->geometry());

    // The notes view covers the boxes, the headings at its right.
    const int margin = twipsToPixels(60);
    const QRect area(margin, margin, window.Frames[0]->x() - 2 * margin, window.height() - 2 * margin);
    pctMoreInfo->setGeometry(area);
    const int headingWidth = twipsToPixels(1500);
    // Three margins separate the view's left edge, the box, the heading and the right edge. With a
    // margin of 4, a view 500 wide and headings 100 wide, the boxes get 500 - 100 - 12 = 388, the
    // headings start at 396 and end at 496. The height is shared between the two boxes in the same
    // way.
    const int boxWidth = area.width() - headingWidth - 3 * margin;
    const int boxHeight = (area.height() - 3 * margin) / 2;
    for (int i = 0; i < 2; ++i) {
        const int top = margin + i * (boxHeight + margin);
        txtMoreInfo[i]->setGeometry(margin, top, boxWidth, boxHeight);
        Labels[8 + i]->setGeometry(2 * margin + boxWidth, top, headingWidth, boxHeight);
    }

    notesBox_ = invoiceHasNotesBox;
    // With no notes box on the invoice, ShowSheet puts the whole text into box 1 and box 0 stays
    // empty. Nothing in the pane turns box 0 on again, so the setting holds for the pane's life.
    if (!notesBox_) {
        txtMoreInfo[0]->setEnabled(false);
        strikePaneText(txtMoreInfo[0]);
        QPalette p = Labels[8]->palette();
        p.setColor(QPalette::WindowText, PaneGrey);
        Labels[8]->setPalette(p);
        strikePaneText(Labels[8]);
    }
}

// Runs first in all three Show methods, so nothing of the sheet shown before lingers. ShowSheet
// depends on it for the notes and the button's "Empty", which it leaves alone when a sheet has no
// more-info text.
void frmArchiveSheet::clearBoxes()
{
    for (QLabel* label : lblText)
        label->clear();
    // The array has gaps: boxes exist at 3, 4, 8 and 9 alone, and the other places are null.
    for (QLineEdit* box : txtTelSffx)
        if (box)
            box->clear();
    txtMoreInfo[0]->clear();
    txtMoreInfo[1]->clear();
    Labels[6]->clear();
    Labels[7]->clear();
    cmdMoreInfo->setText(QStringLiteral("Empty"));
    setToolTip(QString());
}

void frmArchiveSheet::setDesk(qint16 desk)
{
    // "My Own" when the sheet's desk is this station's, as the call sheet windows mark it.
    const CallsheetWindowSet& windows = bar_.windowSet();
    const bool own = desk == windows.StationNumber();
    Options[own ? 0 : 1]->setChecked(true);
    // The second option carries the other desk's caption when there is one. It returns to
    // "Another's" for the station's own desk, so a name from the previous sheet does not stay
    // behind.
    const QString deskCaption = own ? QString() : windows.StationDeskCaption(desk);
    Options[1]->setText(deskCaption.isEmpty() ? QStringLiteral("Another's") : deskCaption);
}

void frmArchiveSheet::setStatus(int optionIndex)
{
    Options[optionIndex]->setChecked(true);
}

void frmArchiveSheet::ShowUnassigned()
{
    setCaption(ArchiveSheetCaption(0));
    clearBoxes();
    setDesk(bar_.windowSet().StationNumber());
    setStatus(FirstStatusOption);
}

// No field of the record is shown, since it could not be read whole; the reason appears as the
// pane's tooltip, which the next clearBoxes removes. The desk and status marked here are
// placeholders, not data from the sheet.
void frmArchiveSheet::ShowDamaged(qint64 sheetNumber, const QString& failure)
{
    setCaption(QStringLiteral("Archive Sheet # damaged record %1").arg(sheetNumber));
    clearBoxes();
    setToolTip(failure);
    setDesk(bar_.windowSet().StationNumber());
    setStatus(LastStatusOption);
}

void frmArchiveSheet::ShowSheet(qint64 sheetNumber, const CallsheetRecord& sheet)
{
    setCaption(ArchiveSheetCaption(sheetNumber));
    clearBoxes();
    // The null places are the telephone boxes 3, 4, 8 and 9, which are filled below after the
    // extension has been split off.
    const QString* texts[14] = {&sheet.CustomerName, &sheet.CustomerAddress, &sheet.CustomerCity, nullptr, nullptr,
                                &sheet.LocationName, &sheet.LocationAddress, &sheet.LocationCity, nullptr, nullptr,
                                &sheet.ItemType,     &sheet.Make,            &sheet.Appointment,  &sheet.Description};
    for (int i = 0; i < 14; ++i)
        if (texts[i])
            lblText[i]->setText(*texts[i]);
    const QString* telephones[4] = {&sheet.CustomerTel1, &sheet.CustomerTel2, &sheet.LocationTel1, &sheet.LocationTel2};
    for (int t = 0; t < 4; ++t) {
        QString number;
        QString extension;
        SplitTelephoneAndExtension(*telephones[t], number, extension);
        lblText[PaneTelephoneBoxes[t]]->setText(number);
        txtTelSffx[PaneTelephoneBoxes[t]]->setText(extension);
    }
    setDesk(sheet.ActiveDesk);
    // Status is compared as text: "4" marks Job/Sale, and whatever else the record holds, an empty
    // status included, marks the last option.
    setStatus(sheet.Status == QLatin1String("4") ? 5 : 6);
    // The desk is brought to exactly two characters, padded or cut: "7" becomes "7 " and "123"
    // becomes "12".
    Labels[6]->setText(OriginDeskAndTimeText(sheet.OriginDesk.leftJustified(2, QLatin1Char(' '), true), sheet.OriginTime));
    Labels[7]->setText(OriginDateText(sheet.OriginTime));
    if (sheet.MoreInfo.isEmpty())
        return;
    cmdMoreInfo->setText(QStringLiteral("Yes"));
    if (!notesBox_) {
        txtMoreInfo[1]->setPlainText(sheet.MoreInfo);
        return;
    }
    const QString printed = GetTextInBrackets(sheet.MoreInfo);
    txtMoreInfo[0]->setPlainText(printed);
    // The remainder is counted from the right end, less the bracketed part and its two brackets,
    // which fits notes that begin with the brackets. In a text of 23 characters with 10 in
    // brackets, the last 23 - 10 - 2 = 11 go to box 1.
    txtMoreInfo[1]->setPlainText(printed.isEmpty() ? sheet.MoreInfo
                                                   : sheet.MoreInfo.right(sheet.MoreInfo.size() - printed.size() - 2));
}

// isVisible also looks at the parents, so a view left open in a hidden pane counts as closed.
bool frmArchiveSheet::moreInfoOpen() const
{
    return pctMoreInfo->isVisible();
}

void frmArchiveSheet::Form_Activate()
{
    CallsheetWindowSet& windows = bar_.windowSet();
    // The window under the pane becomes the one in use; never while an edit waits to
    // be saved, so that a save writes the window that was edited.
    if (!windows.page.CallsheetEdited)
        windows.page.ActiveCallsheet = qint16(number_);
    // Taking the focus now would pull it away from the dialer, the options or the open notes. The
    // test after it matters while the browser closes, when a pane can be activated although the
    // bar is already unloaded.
    if (IsFormShowing(QStringLiteral("frmDialer")) || IsFormShowing(QStringLiteral("frmOptions")) || moreInfoOpen())
        return;
    if (!bar_.isUnloaded() && bar_.isVisible()) {
        bar_.activateWindow();
        bar_.cmdExit->setFocus();
    }
}

void frmArchiveSheet::Form_Deactivate()
{
    // Another window of the main window taking over closes the notes view; the bar,
    // which takes the focus from every pane it can, leaves it open.
    if (bar_.windowSet().main().isActiveWindow())
        pctMoreInfo->hide();
}

// Handles plain Escape alone and sets KeyCode to 0 when it has used it; other keys pass through
// unchanged. With the notes open, Escape closes just them, and it takes another Escape to reach
// Exit.
void frmArchiveSheet::Form_KeyDown(int& KeyCode, int Shift)
{
    if (KeyCode != vk::Escape || Shift != 0)
        return;
    if (moreInfoOpen()) {
        KeyCode = 0;
        pctMoreInfo->hide();
        bar_.activateWindow();
        bar_.cmdExit->setFocus();
        return;
    }
    // A click into the pane that is the active one already leaves the focus here (only
    // its activation hands the focus to the bar): Escape in the pane is then the bar's
    // Exit, as anywhere in the browser.
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == this || isAncestorOf(focus))) {
        KeyCode = 0;
        bar_.cmdExit_Click();
    }
}

// Opens the view whatever the button says; for a sheet marked "Empty" both boxes are blank. The
// focus goes into the view so that Escape arrives at this pane.
void frmArchiveSheet::cmdMoreInfo_MouseUp()
{
    pctMoreInfo->show();
    pctMoreInfo->raise();
    pctMoreInfo->setFocus();
}

// Blanks alone do not count as text and leave the clipboard as it was; otherwise the text is
// copied untrimmed. The focus leaves the notes box in either case.
void frmArchiveSheet::txtMoreInfo_MouseDown(int Index)
{
    const QString text = txtMoreInfo[Index]->toPlainText();
    if (!TrimBlanks(text).isEmpty()) {
        QGuiApplication::clipboard()->setText(text);
        ShowSizedMessage(*bar_.windowSet().station().env.dialogs, PaneCopiedText);
    }
    cmdMoreInfo->setFocus();
}

// Button 1 is the left one, 2 the right one. During a search the press is kept and carried out
// once the search has stopped, and what it copies or dials is the text in the box at that moment.
void frmArchiveSheet::lblText_MouseDown(int Index, int Button)
{
    bar_.whenIdle([this, Index, Button] {
        Station& station = bar_.windowSet().station();
        if (Button == 2) {
            if (!isPaneTelephoneBox(Index))
                return;
            // Just the number is dialled; the extension sits in txtTelSffx and is not passed on.
            const QString number = lblText[Index]->text();
            if (number.isEmpty())
                ShowSizedMessage(*station.env.dialogs, QStringLiteral("Nothing to dial"));
            else
                ShowDialer(station, &bar_.windowSet(), number);
            return;
        }
        if (Button != 1)
            return;
        switch (AskMultipleChoice(*station.env.dialogs, PaneChoiceText, this)) {
        case 1: {
            QClipboard* clipboard = QGuiApplication::clipboard();
            clipboard->clear();
            clipboard->setText(lblText[Index]->text());
            break;
        }
        case 2: CopyIntoNewCallsheet(); break;
        default: break;
        }
    });
}

// The boxes are copied as the pane shows them, but the sheet's own notes are not: the new sheet
// gets the archive notice instead. The work is done in a fixed order: find the window, fill it,
// close the browser, and only then mark the edit.
void frmArchiveSheet::CopyIntoNewCallsheet()
{
    CallsheetWindowSet& windows = bar_.windowSet();
    CallsheetPageState& page = windows.page;
    ShowLastCallsheetPage(windows);
    if (page.CallsheetEdited)
        return;  // the pending edit could not be saved: it stays where it is
    // The copy goes into the window after the last sheet, never into a saved sheet
    // whose name box happens to be empty.
    int target = 0;
    // Takes the first window that exists and holds no sheet number; target stays 0 when there is
    // none, and the copy ends with a beep and the browser still open.
    for (int k = 1; k <= CallsheetPageState::WindowCount && target == 0; ++k)
        if (windows.window(k) && windows.GetCallsheetNumberOfWindow(k) == 0)
            target = k;
    if (target == 0) {
        Sound::Beep();
        return;
    }
    page.ActiveCallsheet = qint16(target);
    frmCallSheet& w = *windows.window(target);
    // The flag covers exactly the filling of the boxes. A return added before it is cleared would
    // leave the page marked as loading.
    page.CallsheetsLoading = true;
    for (int i = 0; i < 14; ++i)
        w.txtBox[i]->setText(lblText[i]->text());
    for (int index : PaneTelephoneBoxes)
        w.txtTelSffx[index]->setText(txtTelSffx[index]->text());
    w.strMoreInfo = CopiedFromArchiveNotice;
    w.cmdMoreInfo->setText(QStringLiteral("Yes"));
    page.CallsheetsLoading = false;
    page.CallsheetEdited = false;
    // CloseBrowser makes this number the call sheet in use, so without it the clerk would come
    // back to the window that was active before the browser opened.
    bar_.SaveActvFrmNmbr = qint16(target);
    bar_.CloseBrowser();
    // Below this point only the locals may be used: windows, page and target do not depend on the
    // pane, whereas bar_ and the labels belong to objects that have been unloaded.
    DoEvents();
    // The pane is gone now. Whatever the closing activated, the edit belongs to the
    // window that received the copy.
    if (page.ActiveCallsheet != target) {
        page.ActiveCallsheet = qint16(target);
        windows.giveFocus(target);
    }
    // Marked last, when the receiving window is certainly the one in use, since a later save
    // writes the active call sheet.
    page.CallsheetEdited = true;
}

} // namespace wf
