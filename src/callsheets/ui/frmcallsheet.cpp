/*
 * Builds one of the numbered call sheet windows and turns its key, mouse and focus events into
 * actions. The constructor places the controls from the layout tables, then attaches handlers,
 * which act on the window itself or pass the event to a hook in windows_.actions; each hook is
 * tested before it is called, since it may be unset. The windows share windows_.page, which holds
 * the number of the active window and whether an edit is pending. MakeSureOfFocus makes a window
 * the active one, and both it and Form_Deactivate save a pending edit when the work moves to
 * another window. A window can also widen to show lstDbase, and activating one shrinks the others.
 */
#include "callsheets/ui/frmcallsheet.h"

#include "callsheets/callsheetpagestate.h"
#include "callsheets/ui/callsheetkeys.h"
#include "callsheets/ui/callsheetnavigation.h"
#include "callsheets/ui/callsheettyping.h"
#include "callsheets/ui/callsheetwindows.h"
#include "platform/canvas.h"
#include "shell/globalkeys.h"
#include "shell/ui/mainwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace wf {

namespace {

// Grey is the background of the sheet and its controls. The text colours tie a box to its block
// label: blue for the customer, maroon for the location, green for the item's type and make,
// purple for the problem text.
const QColor Grey(192, 192, 192);
const QColor FrameText(128, 128, 128);
const QColor Blue(0, 0, 255);
const QColor Maroon(128, 0, 0);
const QColor Green(0, 128, 0);
const QColor Black(0, 0, 0);
const QColor Purple(128, 0, 128);
const QColor ExtensionText(64, 64, 64);

QFont fixedsys()
{
    return QFont(mapFontFamily(QStringLiteral("Fixedsys")), 9);
}

QFont sansSerif(bool bold)
{
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(8.25);
    font.setBold(bold);
    return font;
}

// Position and size in twips, measured from the window's corner; maxLength is in characters.
struct BoxLayout {
    int left, top, width, height, maxLength;
    QColor colour;
};

// The place in this table is the index into txtBox, and the handlers count on it: 3, 4, 8 and 9
// are the telephones, 11 is the make, 13 is the one multi-line box. Adding or moving an entry
// means changing those numbers too.
const BoxLayout Boxes[14] = {
    {0, 50, 6135, 350, 50, Blue},     {0, 380, 4695, 350, 38, Blue},     {0, 710, 4695, 350, 38, Blue},
    {0, 1040, 1575, 350, 12, Blue},   {3120, 1040, 1575, 350, 12, Blue}, {0, 1610, 6135, 350, 50, Maroon},
    {0, 1935, 4695, 350, 38, Maroon}, {0, 2260, 4695, 350, 38, Maroon},  {0, 2600, 1575, 350, 12, Maroon},
    {3120, 2600, 1575, 350, 12, Maroon}, {0, 3450, 2055, 350, 16, Green}, {2040, 3450, 2055, 350, 16, Green},
    {4080, 3450, 2055, 350, 16, Black},  {0, 4230, 6135, 550, 100, Purple},
};

struct LabelLayout {
    const char* caption;
    int left, top, width, height;
    QColor colour;
};

// These become Labels 0 to 5, children of the window. Labels 6 and 7 are made separately, inside
// the third frame.
const LabelLayout BlockLabels[6] = {
    {" Customer Name, Address and Phone numbers", 4815, 415, 1095, 975, Blue},
    {"Location Name, Address and Phone numbers", 4800, 1980, 1215, 975, Maroon},
    {"Item(s) Type", 0, 3210, 2055, 255, Green},
    {"Item(s) Make", 2070, 3210, 2055, 255, Green},
    {"Date and Time", 4080, 3210, 2055, 255, Black},
    {"Problem to be solved, and/or Description of Customer's Request", 0, 3990, 6135, 255, Purple},
};

// `frame` is the index into Frames of the group box that holds the button; left and top are
// measured from that frame, not from the window.
struct OptionLayout {
    int frame, left, top, width, height;
    const char* toolTip;
};

// Options 0 and 1 belong to the desk frame, 2 to 6 to the status frame.
const OptionLayout OptionPlaces[7] = {
    {0, 90, 360, 1095, 255,
     "used to switch a Callsheet's assignment to your own desk, or indicates it as such if it's already there"},
    {0, 90, 600, 1245, 315,
     "used to switch the Callsheet's assignment to someone else's desk, or indicates its assignment is already at "
     "someone else's desk"},
    {1, 90, 345, 1095, 255,
     "indicates the Callsheet currently needs attention, and that it is in editable form if active to your desk, or "
     "may be used to switch into such status if it is presently in any other"},
    {1, 90, 570, 1185, 255, "used to put a Callsheet to sleep for some period, or indicates that it is so sleeping"},
    {1, 90, 900, 1095, 255,
     "use to mark a Callsheet as being intended for deletion (rather than movement into the CallsheetArchive) on "
     "execution of the next CallsheetArhive routine"},
    {1, 90, 1125, 1215, 255,
     "used to create a job/sale from this Callsheet, or to indicate that such has already been done (if in such "
     "status item will be moved into CallsheetArchive next time such routine is run)"},
    {1, 90, 1350, 1215, 255,
     "used to indicate the Callsheet has fulfilled its purpose in some manner other than by creating a job/sale (if "
     "in such status item will be moved into CallsheetArchive next time such routine is run)"},
};

// The parent owns the list. It starts hidden because these lists lie over boxes or beside the
// sheet and are shown only when wanted.
QListWidget* hiddenList(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setFont(fixedsys());
    placeTwips(list, left, top, width, height);
    list->hide();
    return list;
}

// The distance is converted by itself, not added to a position in twips first, so all widgets
// moved by the same dx shift by the same number of pixels and keep their spacing.
void moveByTwips(QWidget* widget, int dx)
{
    widget->move(widget->x() + twipsToPixels(dx), widget->y());
}

double rightOf(const QWidget* w)
{
    return pixelsToTwips(w->x() + w->width());
}

double bottomOf(const QWidget* w)
{
    return pixelsToTwips(w->y() + w->height());
}

} // namespace

// Sets three background and three text roles because labels, edit fields and buttons each draw
// with different ones. The other roles stay as the widget had them.
void SetCallsheetColours(QWidget* widget, const QColor& back, const QColor& text)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::Button, back);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::ButtonText, text);
    widget->setPalette(p);
}

// The order matters: the controls must exist before the tab chain, the status options and the
// handlers refer to them.
frmCallSheet::frmCallSheet(CallsheetWindowSet& windows, int number, QWidget* parent)
    : Form(parent)
    , Tag(QStringLiteral("CS%1").arg(number))
    , windows_(windows)
{
    setObjectName(QStringLiteral("frmCallSheet_%1").arg(number));
    setFont(sansSerif(true));
    setAutoFillBackground(true);
    SetCallsheetColours(this, Grey, Black);
    buildControls();
    setTabOrder();
    setCaption(CallsheetCaption(0));
    installStatusOptions();

    setKeyPreview(true);
    // A handler reports a key as carried out by setting KeyCode to 0. A code that comes in nonzero
    // and goes out as 0 therefore sets KeyHandledByWindow, and Form_KeyPress then drops the
    // character that belongs to the same key.
    formEvents().keyDown = [this](int& KeyCode, int Shift) {
        const int pressed = KeyCode;
        Form_KeyDown(KeyCode, Shift);
        KeyHandledByWindow = pressed != 0 && KeyCode == 0;
    };
    formEvents().keyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
    formEvents().keyUp = [this](int& KeyCode, int Shift) { Form_KeyUp(KeyCode, Shift); };
    ControlEvents& own = on(this);
    own.gotFocus = [this] { Form_GotFocus(); };
    own.mouseDown = [this](int Button, int Shift, double X, double Y) { Form_MouseDown(Button, Shift, X, Y); };
    // The index is captured by value; the loop variable is gone by the time a click arrives.
    for (int i = 0; i < Frames.count(); ++i)
        on(Frames[i]).mouseDown = [this, i](int Button, int Shift, double X, double Y) {
            Frames_MouseDown(i, Button, Shift, X, Y);
        };
    for (int i = 0; i < 6; ++i)
        on(Labels[i]).mouseDown = [this, i](int Button, int Shift, double X, double Y) {
            Labels_MouseDown(i, Button, Shift, X, Y);
        };
    // Boxes 0 to 4 and 6 to 9 open what they link to (a notice's job, the map, the
    // zone's loads, the dialer) on a double click, and on the right button alike.
    for (int i : {0, 1, 2, 3, 4, 6, 7, 8, 9}) {
        // Without this the right button would also open the edit field's own menu. The mouse
        // handlers sit on the viewport because that is the part of a scrolling text widget that
        // receives the clicks.
        txtBox[i]->setContextMenuPolicy(Qt::NoContextMenu);
        on(txtBox[i]->viewport()).dblClick = [this, i] { txtBox_DblClick(i); };
        on(txtBox[i]->viewport()).mouseDown = [this, i](int Button, int, double, double) {
            if (Button != 2)
                return;
            // A right click first makes this window the active one, and pending events are run so
            // that the focus change has settled before the box's action starts.
            MakeSureOfFocus();
            QCoreApplication::processEvents();
            txtBox_DblClick(i);
        };
    }
    txtBox[11]->setContextMenuPolicy(Qt::NoContextMenu);
    on(txtBox[11]->viewport()).mouseDown = [this](int Button, int, double, double) {
        if (Button == 2 && windows_.actions.MakeBoxRightClick)
            windows_.actions.MakeBoxRightClick(*this);
    };
    ControlEvents& more = on(cmdMoreInfo);
    more.gotFocus = [this] { cmdMoreInfo_GotFocus(); };
    more.mouseDown = [this](int Button, int Shift, double X, double Y) { cmdMoreInfo_MouseDown(Button, Shift, X, Y); };
    more.mouseUp = [this](int Button, int Shift, double X, double Y) { cmdMoreInfo_MouseUp(Button, Shift, X, Y); };
}

// Reads the last character of the tag, so "CS3" gives 3; an empty tag gives 0. One digit is all it
// can read, which limits window numbers to 9.
int frmCallSheet::number() const
{
    return Tag.isEmpty() ? 0 : Tag.right(1).toInt();
}

// Qt's parent links own everything made here. The frames must come before the option buttons,
// Labels 6 and 7 and the more-info button, which are created inside them.
void frmCallSheet::buildControls()
{
    for (int i = 0; i < 14; ++i) {
        const BoxLayout& b = Boxes[i];
        auto* box = new TextBox(this);
        box->setObjectName(QStringLiteral("txtBox_%1").arg(i));
        box->setFont(fixedsys());
        box->setMultiLine(i == 13);
        box->setMaxLength(b.maxLength);
        box->setBackColor(Grey);
        box->setForeColor(b.colour);
        box->viewport()->setCursor(Qt::ArrowCursor);
        placeTwips(box, b.left, b.top, b.width, b.height);
        txtBox.set(i, box);
    }
    // An extension has the index of its telephone box; the other places in txtTelSffx stay null,
    // so loops over it must test for that. The pair fills the gap between the two telephones: box
    // 3 ends at 1575, the extensions span 1590 to 2100 and 2610 to 3120, and box 4 begins at 3120.
    for (const auto& [index, left, top] : {std::array{3, 1590, 1080}, std::array{4, 2610, 1080},
                                           std::array{8, 1590, 2640}, std::array{9, 2610, 2640}}) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtTelSffx_%1").arg(index));
        box->setFrame(false);
        box->setMaxLength(4);
        box->setFont(fixedsys());
        SetCallsheetColours(box, Grey, ExtensionText);
        // The right-hand extension ends where its telephone box begins, so its digits are set
        // against that edge to read as belonging to it.
        if (index == 4 || index == 9)
            box->setAlignment(Qt::AlignRight);
        placeTwips(box, left, top, 510, 225);
        txtTelSffx.set(index, box);
    }
    for (int i = 0; i < 6; ++i) {
        const LabelLayout& l = BlockLabels[i];
        auto* label = new QLabel(QString::fromLatin1(l.caption), this);
        label->setObjectName(QStringLiteral("Labels_%1").arg(i));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setWordWrap(true);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, l.colour);
        label->setPalette(p);
        placeTwips(label, l.left, l.top, l.width, l.height);
        Labels.set(i, label);
    }

    const struct {
        const char* caption;
        int top, width, height;
    } frames[4] = {{"Active Desk", 90, 1395, 975},
                   {"Status", 1230, 1395, 1695},
                   {"Originated:", 3030, 1395, 915},
                   {"More info?", 4140, 1400, 750}};
    for (int i = 0; i < 4; ++i) {
        auto* frame = new QGroupBox(QString::fromLatin1(frames[i].caption), this);
        frame->setObjectName(QStringLiteral("Frames_%1").arg(i));
        frame->setAutoFillBackground(true);
        SetCallsheetColours(frame, Grey, FrameText);
        placeTwips(frame, 6210, frames[i].top, frames[i].width, frames[i].height);
        Frames.set(i, frame);
    }

    Image1 = new QFrame(Frames[1]);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFrameShape(QFrame::Box);
    placeTwips(Image1, 30, 840, 1350, 825);
    for (int i = 0; i <= LastStatusOption; ++i) {
        const OptionLayout& o = OptionPlaces[i];
        // Qt makes radio buttons with the same parent exclude each other by default. Having the
        // frame as parent lets one desk option and one status option be checked at the same time.
        auto* option = new QRadioButton(OptionCaption(i), Frames[o.frame]);
        option->setObjectName(QStringLiteral("Options_%1").arg(i));
        option->setAutoFillBackground(true);
        // The option can take the focus by a click but is no stop for the Tab key.
        option->setFocusPolicy(Qt::ClickFocus);
        option->setToolTip(QString::fromLatin1(o.toolTip));
        SetCallsheetColours(option, Grey, FrameText);
        placeTwips(option, o.left, o.top, o.width, o.height);
        Options.set(i, option);
    }
    for (int i = 6; i <= 7; ++i) {
        auto* label = new QLabel(Frames[2]);
        label->setObjectName(QStringLiteral("Labels_%1").arg(i));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        SetCallsheetColours(label, Grey, FrameText);
        placeTwips(label, 90, i == 6 ? 360 : 600, 1280, 255);
        Labels.set(i, label);
    }
    Labels[6]->setToolTip(QStringLiteral("indicates on whose desk and what time the Callsheet originated"));
    Labels[7]->setToolTip(QStringLiteral("indicates the date of the Callsheet's origination"));

    cmdMoreInfo = new QPushButton(QStringLiteral("Empty"), Frames[3]);
    cmdMoreInfo->setObjectName(QStringLiteral("cmdMoreInfo"));
    cmdMoreInfo->setFont(sansSerif(false));
    cmdMoreInfo->setToolTip(QStringLiteral("used for appending additional information to the Callsheet (and, if a "
                                           "job/sale is created therefrom, to the JobRecord also)"));
    SetCallsheetColours(cmdMoreInfo, Grey, FrameText);
    placeTwips(cmdMoreInfo, 150, 315, 1110, 285);

    chkSrvd = new QCheckBox(QStringLiteral("Suveyed?"), this);
    chkSrvd->setObjectName(QStringLiteral("chkSrvd"));
    chkSrvd->setFocusPolicy(Qt::ClickFocus);
    placeTwips(chkSrvd, 1710, 2970, 1275, 195);

    // The lists the other parts of the sheet show; the match list and the
    // job-source list get their places when the windows are placed.
    lstDbase = hiddenList(this, "lstDbase", 0, 40, 6100, 4930);
    cboAdList = new AdListBox(this);
    cboAdList->setObjectName(QStringLiteral("cboAdList"));
    cboAdList->setFont(fixedsys());
    cboAdList->setEditText(QStringLiteral("Which category is this job?"));
    SetCallsheetColours(cboAdList, QColor(255, 255, 255), Black);
    cboAdList->move(twipsToPixels(700), twipsToPixels(75));
    cboAdList->hide();
    InstallJobSourceQuestions(*this);
    lstStreets = hiddenList(this, "lstStreets", 225, 1260, 5775, 1860);
    // Wide enough for "Any-Tm" beside the scroll bar of the longer lists of frames.
    lstTimes = hiddenList(this, "lstTimes", 4995, 2385, 1005, 1035);
    // These two lists open directly under boxes 10 and 11, with the same left edge and width; the
    // boxes end at 3450 + 350 = 3800, and the lists start at 3795.
    lstTypes = hiddenList(this, "lstTypes", 0, 3795, 2055, 1005);
    lstMakes = hiddenList(this, "lstMakes", 2040, 3795, 2055, 1005);
    lstSlctDsk = hiddenList(this, "lstSlctDsk", 6210, 720, 1395, 420);
    // Several entries can be marked at once, each click switching one on or off.
    lstSlctDsk->setSelectionMode(QAbstractItemView::MultiSelection);
}

void frmCallSheet::setTabOrder()
{
    // Through the boxes in reading order, each telephone followed by its extension,
    // then the more-info button. The extensions are no tab stops, reached with the mouse
    // only; they keep their place in the chain, so Tab from one goes on to the next box.
    QList<QWidget*> order;
    for (int i = 0; i < 14; ++i) {
        order.append(txtBox[i]);
        if (txtTelSffx[i]) {
            txtTelSffx[i]->setFocusPolicy(Qt::ClickFocus);
            order.append(txtTelSffx[i]);
        }
    }
    order.append(cmdMoreInfo);
    // Qt links one pair per call, so the pairs must be given in chain order: first with second,
    // then second with third. The 14 boxes, 4 extensions and the button make 19 widgets and 18
    // calls.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// Makes this window the active call sheet and gives it the focus. It may instead send the user on
// to the first free call sheet, so a caller can't assume that this window has the focus
// afterwards.
void frmCallSheet::MakeSureOfFocus()
{
    CallsheetPageState& page = windows_.page;
    const int w = number();
    int previous = 0;
    if (w != page.ActiveCallsheet) {
        // Saved while the page state still names the window being left; once ActiveCallsheet has
        // changed, the pending edit would be taken for this window's.
        if (page.CallsheetEdited)
            windows_.saveEdits();
        previous = page.ActiveCallsheet;
        page.ActiveCallsheet = qint16(w);
    }
    // `previous` is nonzero only when the active window has just changed. Going from window 2,
    // still editable, to window 3 with call sheet number 0 ends at the first free call sheet; a
    // click within window 3 when it is already active does not.
    if (previous != 0 && !windows_.DemoRunning() && windows_.GetCallsheetNumberOfWindow(w) == 0
        && windows_.IsCallsheetEditable(previous)) {
        windows_.FocusFirstFreeCallsheet();
        return;
    }
    // While that dialog is open the focus is left alone.
    if (!HibernateDialogOpen) {
        windows_.giveFocus(w);
        // The focus may come back to a box it never left, as when a page is turned
        // under it: no box of a sheet that is not editable keeps it.
        FocusMoreInfoWhenNotEditable();
        // The activation may come in the middle of the main window's show, where running
        // pending events would delete widgets Qt is still walking through; the flag is
        // cleared once the pending events have run instead.
        QTimer::singleShot(0, this, [this] { JustActivated = false; });
    }
}

// Returns true only when it has moved the focus. An editable sheet, or a focus outside the boxes
// and extensions, is left as it is and gives false.
bool frmCallSheet::FocusMoreInfoWhenNotEditable()
{
    if (windows_.IsCallsheetEditable(number()))
        return false;
    QWidget* focus = QApplication::focusWidget();
    if (txtBox.indexOf(focus) < 0 && txtTelSffx.indexOf(focus) < 0)
        return false;
    // A hidden widget can't take the focus, so the button has to be shown first.
    if (cmdMoreInfo->isHidden())
        cmdMoreInfo->show();
    cmdMoreInfo->setFocus();
    return true;
}

void frmCallSheet::Form_Activate()
{
    // Must be set before MakeSureOfFocus, which queues the clearing of this flag.
    JustActivated = true;
    if (!windows_.DemoRunning())
        MakeSureOfFocus();
    switchCapsLockOn();
    MouseSelecting = false;
    // Keeps whether option 5 was checked when the window came into use, so that a later change can
    // be told from the state found.
    JobSaleOnActivate = Options[5]->isChecked();
    JobSaleChangeAllowed = false;
    // Leaves at most one window widened, since a widened one takes room beyond its own place.
    for (int i = 1; i <= CallsheetPageState::WindowCount; ++i)
        if (frmCallSheet* other = windows_.window(i); other && other->FormGrown && i != number())
            FormShrink(i);
}

// Puts away the lists opened for typing and saves a pending edit. During the demo the street list
// stays open.
void frmCallSheet::Form_Deactivate()
{
    if (lstStreets->isVisible() && !windows_.DemoRunning()) {
        lstStreets->hide();
        lstStreets->clear();
    }
    if (lstTypes->isVisible())
        lstTypes->hide();
    if (lstMakes->isVisible())
        lstMakes->hide();
    if (windows_.page.CallsheetEdited)
        windows_.saveEdits();
}

void frmCallSheet::Form_GotFocus()
{
    switchCapsLockOn();
}

void frmCallSheet::switchCapsLockOn()
{
    if (windows_.actions.SetCapsLock)
        windows_.actions.SetCapsLock(true);
}

void frmCallSheet::Form_KeyDown(int& KeyCode, int Shift)
{
    // Shift-F1, F1 and Escape are the window's own; the other keys go to the
    // key commands, or, until they are set, to the function-key dispatcher.
    if (CallsheetWindowKeyDown(*this, KeyCode, Shift))
        return;
    if (windows_.actions.HandleCallsheetKeys) {
        windows_.actions.HandleCallsheetKeys(*this, KeyCode, Shift);
        return;
    }
    // The program-wide keys come first; a key they have used arrives at the next test as 0 and is
    // not offered to the page keys.
    HandleGlobalKeys(this, KeyCode, Shift);
    if (KeyCode != 0)
        HandleCallsheetPageKeys(windows_, KeyCode, Shift);
}

void frmCallSheet::Form_KeyPress(int& KeyAscii)
{
    // Escape types nothing, nor does the character of a key already carried out.
    if (KeyAscii == 27 || KeyHandledByWindow || RefuseKeyOnSheetNotEditable(*this, KeyAscii))
        KeyAscii = 0;
    else
        FilterCallsheetKeyPress(*this, KeyAscii);
    // One handled key suppresses one character. Left set, the flag would also swallow a character
    // that arrives without a key-down of its own.
    KeyHandledByWindow = false;
}

void frmCallSheet::Form_KeyUp(int& KeyCode, int Shift)
{
    HandleModifierKeyUp(this, KeyCode, Shift);
}

// Puts the status captions and the grey text of all options back to their resting state. Index is
// the option concerned: 0 also restores its own caption and sends the focus to the first box,
// while 1 does the latter only with fewer than three stations.
void frmCallSheet::ResetOptions(int Index)
{
    if (Index == 0) {
        setOptionCaption(0, OptionCaption(0));
        txtBox[0]->setFocus();
    } else if (Index == 1 && windows_.StationCount() < 3) {
        txtBox[0]->setFocus();
    }
    for (int i = FirstStatusOption; i <= LastStatusOption; ++i)
        setOptionCaption(i, OptionCaption(i));
    for (int i = 0; i <= LastStatusOption; ++i)
        SetCallsheetColours(Options[i], Grey, FrameText);
}

// Moves the sheet's contents sideways, to the right for a positive dx. The option buttons, Labels
// 6 and 7 and the more-info button are children of the frames and travel with them; moving them
// here as well would shift them twice.
void frmCallSheet::shiftSheetControls(int dx)
{
    for (QWidget* w : Frames)
        moveByTwips(w, dx);
    for (QWidget* w : txtBox)
        moveByTwips(w, dx);
    for (int i = 0; i < 6; ++i)
        moveByTwips(Labels[i], dx);
    moveByTwips(lstStreets, dx);
    moveByTwips(cboAdList, dx);
    // The extensions and the check box sit between the boxes: they move with them.
    for (QWidget* w : txtTelSffx)
        if (w)
            moveByTwips(w, dx);
    moveByTwips(chkSrvd, dx);
}

// Widens the window by GrowWidth and shows lstDbase in the new space. Windows 1 and 2 grow to the
// right, where the list at 7720 clears the frames, which end at 6210 + 1400 = 7610. This test and
// the one in FormShrink agree for CS1 to CS4 only, so a further window needs both changed.
void frmCallSheet::FormGrow()
{
    // A second call would widen the window again, while FormShrink takes off GrowWidth just once.
    if (FormGrown)
        return;
    const QString tag = Tag.toUpper();
    if (tag == QLatin1String("CS1") || tag == QLatin1String("CS2")) {
        lstDbase->move(twipsToPixels(7720), lstDbase->y());
        setWidthTwips(Width() + GrowWidth);
    } else {
        lstDbase->move(twipsToPixels(80), lstDbase->y());
        setWidthTwips(Width() + GrowWidth);
        // Moving left by as much as the width has grown keeps the right edge in place. With a
        // growth of 6000, a window at 8000 and 7700 wide goes to 2000 and 13700, ending at 15700
        // both times. The controls then shift right by the same amount and so stay where they were
        // on the screen.
        setLeft(Left() - GrowWidth);
        shiftSheetControls(GrowWidth);
    }
    lstDbase->show();
    lstDbase->raise();
    FormGrown = true;
}

// Undoes FormGrow for the window with this number, or for this window when the number is 0. The
// window may be another than the one called, so everything below goes through `target`. A window
// that doesn't exist or isn't grown is left alone.
void frmCallSheet::FormShrink(int CSNmbr)
{
    frmCallSheet* target = CSNmbr == 0 ? this : windows_.window(CSNmbr);
    if (!target || !target->FormGrown)
        return;
    const QString tag = target->Tag.toUpper();
    if (tag == QLatin1String("CS3") || tag == QLatin1String("CS4")) {
        target->lstDbase->hide();
        target->setWidthTwips(target->Width() - GrowWidth);
        target->setLeft(target->Left() + GrowWidth);
        target->shiftSheetControls(-GrowWidth);
    } else {
        target->setWidthTwips(target->Width() - GrowWidth);
        target->lstDbase->hide();
    }
    target->FormGrown = false;
    // The job preview goes with the list it was opened beside; the flag is cleared even when no
    // hook is set to unload it.
    if (target->ItmDspld) {
        if (windows_.actions.UnloadJobPreview)
            windows_.actions.UnloadJobPreview();
        target->ItmDspld = false;
    }
}

// Also reached from right clicks on the boxes, on the first two labels and in the bands under the
// telephones. A telephone box ends here in any case: a blank one opens nothing and is not passed
// on to the general hook.
void frmCallSheet::txtBox_DblClick(int Index)
{
    if (Index == 3 || Index == 4 || Index == 8 || Index == 9) {
        const QString number = txtBox[Index]->text().trimmed();
        if (!number.isEmpty() && windows_.actions.ShowDialer)
            windows_.actions.ShowDialer(*this, number);
        return;
    }
    if (windows_.actions.txtBoxDblClick)
        windows_.actions.txtBoxDblClick(*this, Index);
}

// X and Y come in twips, while childAt wants pixels.
void frmCallSheet::Form_MouseDown(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Shift);
    if (Button != 2)
        return;
    // A click on a label or frame that has no use for it stops there; it is not a
    // click on the window behind.
    if (childAt(twipsToPixels(X), twipsToPixels(Y)))
        return;
    // Below each telephone box: a right click there acts on that telephone.
    const bool firstBand = Y > bottomOf(txtBox[3]) && Y < pixelsToTwips(txtBox[5]->y());
    // With the boxes at their built places the first band runs from 1390 to 1610 and the second
    // from 2950 to 3450. A right click at X 500, Y 1500 acts on box 3; one at X 3300, Y 3100 acts
    // on box 9. Between the two columns nothing happens.
    const bool secondBand = Y > bottomOf(txtBox[8]) && Y < pixelsToTwips(txtBox[10]->y());
    if (X < pixelsToTwips(txtBox[3]->width())) {
        if (firstBand)
            txtBox_DblClick(3);
        else if (secondBand)
            txtBox_DblClick(8);
    } else if (X > pixelsToTwips(txtBox[4]->x()) && X < rightOf(txtBox[4])) {
        if (firstBand)
            txtBox_DblClick(4);
        else if (secondBand)
            txtBox_DblClick(9);
    }
}

void frmCallSheet::Frames_MouseDown(int Index, int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Shift);
    Q_UNUSED(X);
    Q_UNUSED(Y);
    if (Index == 2 && Button == 2 && windows_.actions.ResetCallsheetOrigin)
        windows_.actions.ResetCallsheetOrigin(*this);
}

// Only the customer and location labels respond. The left button opens the dialer without a
// number; another button does what a double click on box 1 or box 6 does.
void frmCallSheet::Labels_MouseDown(int Index, int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Shift);
    Q_UNUSED(X);
    Q_UNUSED(Y);
    if (Index != 0 && Index != 1)
        return;
    if (Button == 1) {
        if (windows_.actions.ShowDialer)
            windows_.actions.ShowDialer(*this, QString());
        return;
    }
    txtBox_DblClick(Index == 0 ? 1 : 6);
}

// On an editable sheet the button passes the focus to the first box, so Tab from the last box
// wraps round to the start. FocusMoreInfoWhenNotEditable sends the focus here under the opposite
// condition, so the two can't pass it back and forth.
void frmCallSheet::cmdMoreInfo_GotFocus()
{
    if (windows_.IsCallsheetEditable(number()))
        txtBox[0]->setFocus();
}

void frmCallSheet::cmdMoreInfo_MouseDown(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    Q_UNUSED(X);
    Q_UNUSED(Y);
    // The sheet must be the active one before the release of the button acts on it.
    MakeSureOfFocus();
    cmdMoreInfo->setText(QStringLiteral("Alt-M"));
}

void frmCallSheet::cmdMoreInfo_MouseUp(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    Q_UNUSED(X);
    Q_UNUSED(Y);
    // The caption is put back before the key handler runs, so a caption set by the handler is not
    // overwritten.
    cmdMoreInfo->setText(QStringLiteral("Empty"));
    // A click takes the same route as Alt-M. The handler takes the key by reference and may set it
    // to 0, hence the local variable, whose final value is not used.
    int KeyCode = 'M';
    if (windows_.actions.HandleCallsheetKeys)
        windows_.actions.HandleCallsheetKeys(*this, KeyCode, AltMask);
}

} // namespace wf
