/*
 * Runs the program's main window: a menu bar, a toolbar and an MDI area, with the rules for which
 * form has the activation and the keyboard. Menu items are built disabled; setMenuAction later
 * supplies an action and enables the item, and a click looks the action up by name. Child
 * activations are kept in a history, from which a closing window hands over to the one used before
 * it. Window-state changes pass through MDIForm_Resize, which hides separate forms on minimizing
 * and refuses maximizing. A close request goes to ExitProgram unless technician mode or a showing
 * map takes it first.
 */
#include "program/ui/frmmdimenu.h"

#include "core/ui/placement.h"
#include "core/format.h"

#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/ending.h"
#include "platform/keyboardstate.h"
#include "platform/sound.h"
#include "files/installation.h"
#include "program/mdimenu.h"
#include "files/installation.h"
#include "shell/ui/callsheetpages.h"
#include "shell/ui/clerkactivity.h"
#include "program/ui/formrequests.h"
#include "program/ui/frmmdilogo.h"
#include "shell/ui/globalkeys_ui.h"
#include "program/ui/maintimers.h"
#include "program/ui/windowlayout.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QDir>
#include <QMdiArea>
#include <QStatusBar>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

#include <initializer_list>

namespace wf {

namespace {

const QString ProgramTitle = QStringLiteral("Wrenfield");
// Serves as a signal as well as a title: while the window carries it, MDIForm_Resize takes a size
// change as part of the full-form switch and leaves the separate forms alone.
const QString ChangingCaption = QStringLiteral("ChangingToFromFullForm");
const QColor Teal(0, 128, 128);

// The menus and buttons in the design's system font, so that the six menus fit
// the bar of the designed screen.
QFont systemFont()
{
    return QFont(mapFontFamily(QStringLiteral("MS Sans Serif")), 8);
}

// Left edges in twips: three groups of four, like the keyboard's function keys.
const std::array<int, 12> ToolbarLefts = {450, 1455, 2460, 3465, 4815, 5820, 6825, 7830, 9180, 10185, 11190, 12195};
// The keyboard-state indicators to their right.
constexpr int KeyStateTop = 30, KeyStateWidth = 405, KeyStateHeight = 390;
// The number in each name is not its place on the screen. From left to right they stand 2, 1, 3.
constexpr int MhState2Left = 13680, MhState1Left = 14130, MhState3Left = 14535;
// How long the toolbar stays lit for a beep or chime.
constexpr int SoundCueMs = 150;
const QColor SoundCueColour(255, 255, 0);

// One line of a menu: its caption ("-" a separator) and, for an item that acts,
// its name.
struct MenuLine {
    const char* caption;
    // Left null for separators, headings and reference lines. Such a line gets no entry in items_,
    // so setMenuAction cannot give it an action.
    const char* name = nullptr;
};
using Lines = std::initializer_list<MenuLine>;

// The form holding the widget, or nullptr.
Form* formOf(QWidget* widget)
{
    // The search starts with the widget itself, so a form passed in is its own answer. A null
    // widget skips the loop and gives nullptr.
    for (; widget; widget = widget->parentWidget())
        if (auto* form = qobject_cast<Form*>(widget))
            return form;
    return nullptr;
}

// Does nothing when no form of that name is loaded, so callers need not check first.
void unloadForm(const QString& name)
{
    if (Form* form = Form::findLoaded(name))
        form->Unload();
}

} // namespace

// The order of the steps matters. The toolbar must exist before the layout takes it and before
// FKeyToolbar gets the window, and the menus must exist before an action is set, because
// setMenuAction ignores names it cannot find.
frmMDIMenu::frmMDIMenu(Environment& env, const QString& installFolder, QWidget* parent)
    : MainWindow(parent)
    , env_(env)
    , mdi_(new QMdiArea)
{
    setObjectName(QStringLiteral("frmMDIMenu"));
    setWindowTitle(ProgramTitle);
    values.BusinessName = readBusinessName(installFolder);
    // Just the path is stored here. The logo window checks that the file exists when it first
    // needs the picture.
    values.LogoPicturePath = QDir(installFolder).filePath(QStringLiteral("wflogo.bmp"));

    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolbar();
    layout->addWidget(Picture1);
    requests_ = std::make_unique<ProgramFormRequests>(*this);
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    mdi_->setBackground(Teal);
    // The stretch of 1 gives the MDI area the height left over by the fixed-height toolbar.
    layout->addWidget(mdi_, 1);
    setCentralWidget(client);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &frmMDIMenu::subWindowActivated);
    // The timed runs that change the page or the focus wait while the clerk types.
    if (env.clock)
        new KeyPressWatch(*env.clock, this);

    buildMenus();
    // Exit gets its action here because it needs nothing but this window. The other items stay
    // disabled until setMenuAction is called for them.
    setMenuAction(QStringLiteral("mnuExit"), [this] { ExitProgram(); });
    fKeyToolbar_ = new FKeyToolbar(*this, globalKeys_);
    // F1 and Alt-X are registered with the key dispatcher because the key names in the menu
    // captions are plain text; the menu actions are given no shortcuts.
    globalKeys_.registerFunctionKey(vk::F1, 0, [this] { ReturnToCallsheets(); });
    globalKeys_.registerFunctionKey(KeyCodeX, AltMask, [this] { ExitProgram(); });
    resize(twipsToPixels(Form::DesignWidth), twipsToPixels(Form::DesignHeight));
    // The callback holds this window's pointer in a place that can outlive the window, so the
    // destructor has to clear it.
    Sound::setVisibleCue([this](SoundKind, int) { showSoundCue(); });
}

// Takes the window down in a fixed order: focus, visibility, then the two callbacks that could
// still reach it.
frmMDIMenu::~frmMDIMenu()
{
    // The window leaves the screen while it is whole: the control holding the focus
    // loses it now, so its handlers (which read this window's values) run before any
    // member of it is gone, and none runs while QWidget takes the children down.
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
    hide();
    // Replaces the callback with an empty one, so a later beep does not call into a destroyed
    // window.
    Sound::setVisibleCue({});
    // Children are destroyed after this body, and their going can change the active child. Without
    // the disconnect, subWindowActivated could run on members that are already gone.
    disconnect(mdi_, &QMdiArea::subWindowActivated, this, &frmMDIMenu::subWindowActivated);
}

// Creates the toolbar panel with its twelve function-key buttons and three key-state indicators,
// all children of Picture1. The panel itself gets its parent when the constructor adds it to the
// layout.
void frmMDIMenu::buildToolbar()
{
    Picture1 = new QWidget;
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    QPalette palette = Picture1->palette();
    palette.setColor(QPalette::Window, Teal);
    Picture1->setPalette(palette);
    // 450 twips are 30 pixels at 15 twips to the pixel.
    Picture1->setFixedHeight(twipsToPixels(450));
    Picture1->setFont(systemFont());
    for (int n = 1; n <= 12; ++n) {
        auto* button = new QPushButton(Picture1);
        button->setObjectName(QStringLiteral("cmdF%1").arg(n));
        // A click on the toolbar leaves the keyboard in the field being edited, so an action can
        // still tell which field the clerk was in.
        button->setFocusPolicy(Qt::NoFocus);
        // Buttons count from 1 and the array from 0. The width of 1005 equals the step within a
        // group (1455 - 450), so neighbours touch; between groups the step is 1350, which leaves a
        // gap of 345.
        placeTwips(button, ToolbarLefts[n - 1], 90, 1005, 330);
        // The function-key toolbar enables the buttons whose forms are there.
        button->setEnabled(false);
        cmdF.set(n, button);
    }
    KeyboardState& keys = ProgramKeyboardState();
    // Capturing the keyboard state by reference is fine for this helper, as it is called just in
    // the three lines below.
    auto indicator = [this, &keys](KeyStateIndicator::Key key, const char* name, int left) {
        auto* state = new KeyStateIndicator(key, keys, Picture1);
        state->setObjectName(QString::fromLatin1(name));
        placeTwips(state, left, KeyStateTop, KeyStateWidth, KeyStateHeight);
        return state;
    };
    MhState2 = indicator(KeyStateIndicator::Key::NumLock, "MhState2", MhState2Left);
    MhState1 = indicator(KeyStateIndicator::Key::CapsLock, "MhState1", MhState1Left);
    MhState3 = indicator(KeyStateIndicator::Key::Insert, "MhState3", MhState3Left);
    // The buttons have no text until now. This call needs all twelve to be in cmdF.
    RestoreToolbarCaptions();
}

// Shows a sound on screen by colouring the toolbar yellow for 150 ms.
void frmMDIMenu::showSoundCue()
{
    // The toolbar lights up for a moment and takes back whatever colour it had.
    if (soundCueShowing_ || !Picture1)
        return;
    // Guards the saved palette. A second beep within the 150 ms would otherwise save the yellow as
    // the colour to go back to, and the toolbar would stay lit.
    soundCueShowing_ = true;
    const QPalette before = Picture1->palette();
    QPalette lit = before;
    lit.setColor(QPalette::Window, SoundCueColour);
    Picture1->setPalette(lit);
    // The old palette is copied into the callback, as the local is gone by then. Naming this
    // window as context cancels the timer if the window is destroyed first.
    QTimer::singleShot(SoundCueMs, this, [this, before] {
        Picture1->setPalette(before);
        soundCueShowing_ = false;
    });
}

// Does nothing while no timers have been attached, so it can be called early in the start-up.
void frmMDIMenu::EnableMainTimers(bool on)
{
    if (timers_)
        timers_->EnableMainTimers(on);
}

// Shows a notice in the status bar, which is visible just as long as it has a text.
void frmMDIMenu::ShowStatusNotice(const QString& text)
{
    QStatusBar* line = statusBar();
    // The property marks a status bar that has been set up, so the signal is connected once and
    // not again with each notice.
    if (!line->property("wfNoticeLine").toBool()) {
        line->setProperty("wfNoticeLine", true);
        line->setSizeGripEnabled(false);
        // When the notice runs out, Qt reports an empty message, and this handler hides the bar
        // and gives its height back.
        connect(line, &QStatusBar::messageChanged, line, [line](const QString& shown) { line->setVisible(!shown.isEmpty()); });
    }
    // The time is in milliseconds: the notice stays for 10 seconds unless another replaces it.
    line->showMessage(text, 10000);
    line->setVisible(true);
}

// Puts the captions for the keys without modifiers back on the twelve buttons, replacing whatever
// they show.
void frmMDIMenu::RestoreToolbarCaptions()
{
    for (int n = 1; n <= 12; ++n)
        cmdF[n]->setText(ToolbarCaption(n, KeyLayer::Base));
}

// Builds the six top menus from tables of caption and name. Spaces in the captions are part of the
// design: they line up the key names and space out the bar.
void frmMDIMenu::buildMenus()
{
    QMenuBar* bar = menuBar();
    // Keeps the bar inside the window, also on desktops that would move it to a shared bar at the
    // top of the screen.
    bar->setNativeMenuBar(false);
    bar->setFont(systemFont());

    // Adds the lines to a menu in table order. A dash becomes a separator, a line without a name
    // stays a plain enabled entry with no effect, and a named line is recorded in items_ under its
    // name.
    auto fill = [this](QMenu* menu, Lines lines) {
        for (const MenuLine& line : lines) {
            const QString caption = QString::fromLatin1(line.caption);
            if (caption == QLatin1String("-")) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(caption);
            if (!line.name)
                continue;
            const QString name = QString::fromLatin1(line.name);
            action->setObjectName(name);
            // Disabled until setMenuAction supplies something to run, so the user cannot pick a
            // command that would do nothing.
            action->setEnabled(false);
            // Names are the keys of this table. Using one twice would replace the first entry, and
            // setMenuAction could then no longer reach the earlier item.
            items_.insert(name, action);
            // The click carries the name instead of the action, so an action replaced later takes
            // effect without a new connection.
            connect(action, &QAction::triggered, this, [this, name] { runMenuItem(name); });
        }
    };
    // Records the menu under its index, which is how setTopMenusEnabled and setTopMenusVisible
    // reach it. Each of the six slots has to be filled, as those two use the entries without a
    // null check.
    auto top = [this, bar](int index, const char* caption) {
        topMenus_[index] = bar->addMenu(QString::fromLatin1(caption));
        return topMenus_[index];
    };

    // The ampersand before the n makes that letter the menu's mnemonic in Qt.
    fill(top(0, "        File Fu&nctions            &"),
         {{"About Wrenfield . . .", "mnuAbout"},
          {"Customer DataBase . . . ", "mnuCstmrDbs"},
          {"-"},
          {"Settings                             [Ctrl-F1]", "mnuSettings"},
          {"View Backups                   [Alt-F1]", "mnuViewBackups"},
          {"Invoke Auto-Archive", "mnuAutoArchive"},
          {"-"},
          {"TimeClock                         [ F2]", "mnuClckIn"},
          {"Archived Callsheets           [Ctrl-F2]", "mnuRdArc"},
          {"Rate of Earnings               [Alt-F2]", "mnuRtofErngs"},
          {"-"},
          {"Accounts Receivable        [F3]", "mnuRdAcntsRcvbl"},
          {"MakeDunningList              [Ctrl-F3]", "mnuMakeDnng"},
          {"MakeMailingList                [Alt-F3]", "mnuMakeMail"},
          {"-"},
          {"Sales Journal                     [F4]", "mnuRdSls"},
          {"StreetList                           [Ctrl-F5]", "mnuStreetList"},
          {"QuickEntry forms               [Alt-Q]", "mnuQfrms"},
          {"-"},
          {"Exit                                    [Alt-X]", "mnuExit"}});

    fill(top(1, "        Dispatch Operations             &"),
         {{"Dispatch Map                       [F5]", "mnuMp"},
          {"Schedule List                       [F6]", "mnuSchdList"},
          {"ScheduleList Archive           [Alt-F5]", "mnuSchdArch"}});

    // A name here is the link to the code that registers the action. Renaming one without the
    // other leaves the item disabled, as setMenuAction passes over unknown names without a
    // message.
    fill(top(2, "        Work In Progress             &"),
         {{"review Current Jobs                     [F7]", "mnuWIPRvw"},
          {"review Archived Jobs                    [Ctrl-F7]", "mnuWIPAchv"},
          {"make PostActionReports               [Alt-F7]", "mnuWipRprt"},
          {"-"},
          {"Enter Completed Sales                [F9]", "mnuSlsEntr"},
          {"Manage Funds Received            [Ctrl-F9]", "mnuFnds"},
          {"review Application of Funds         [Alt-F9]", "mnuFndsApplctn"},
          {"-"},
          {"Print a Finished Claims Document [Alt-F4]", "mnuFnshdClms"}});

    fill(top(3, "        Parts Management             &"),
         {{"special order, Process         [F8]", "mnuPrtsOrdr"},
          {"special order, Requests      [Alt-F8]", "mnuPrtsRqsts"},
          {"Archived special orders       [Ctrl-F8]", "mnuArchvdSpclOrdrs"},
          {"-"},
          {"Catalog of Stocking Items       [Ctrl-F10]", "mnuPrtsRvw"},
          {"Inventory of Stocking Items    [F10] ", "mnuInvntry"}});

    // The first four lines quote the same key, F11, but have names of their own, so each can be
    // given a different action.
    fill(top(4, "        Periodic Reports             &"),
         {{"Sales                   [F11]", "mnuRprtSls"},
          {"Commissions       [F11]", "mnuCmmsns"},
          {"Wages                [F11]", "mnuWages"},
          {"A / R Aging         [F11]", "mnuARAging"},
          {"-"},
          {"JobSource Survey       [Ctrl-F11]", "mnuCtrlF11"},
          {"Making a Deposit         [Ctrl-F9]", "mnuMkDpst"}});

    // A reference card of the program's keys and mouse commands: most lines do
    // nothing when clicked, some explain their command.
    QMenu* summary = top(5, "        Command Summary          &");
    // This submenu is filled in two steps: first its own nested list of function keys, then the
    // lines below it.
    QMenu* general = summary->addMenu(QStringLiteral("General Commands"));
    // No line here has a name, so the list is for reading and none of its entries can be given an
    // action.
    fill(general->addMenu(QStringLiteral("ACCESS VIA FUNCTION KEYS")),
         {{"CstmrDbase Search  [F1, from any relevant Cllsht field]"},
          {"ReturnToCllshts w/o unloading present [F1, from any other form]"},
          {"SettingsForm [Ctrl-F1]"},
          {"ViewBackups [Alt-F1]"},
          {"-"},
          {"TimeClock [F2]"},
          {"Callsheet Archives [Ctrl-F2]"},
          {"RateOfEarnings form [Alt-F2]"},
          {"-"},
          {"Accounts Receivable Form [F3]"},
          {"DunningLetter form [Ctrl-F3]"},
          {"MakeMailingList form [Alt-F3]"},
          {"-"},
          {"SalesRead form [F4]"},
          {"Finished Forms [Alt-F4}"},
          {"-"},
          {"DispatchMap [F5]"},
          {"StreetList form [Ctrl-F5]"},
          {"ScheduleList-Archived [Alt-F5]"},
          {"Zone Scheduler [Shift-F5]"},
          {"-"},
          {"ScheduleList form [F6]"},
          {"-"},
          {"JobsCurrent form [F7]"},
          {"JobsArchived form [Ctrl-F7]"},
          {"JobReports form [Alt-F7]"},
          {"-"},
          {"PartsProcess form [F8]"},
          {"PartsProcess-Archived [Ctrl-F8]"},
          {"PartsRequest form [Alt-F8]"},
          {"-"},
          {"SalesEnter form [F9]"},
          {"Funds form [Ctrl-F9]"},
          {"ApplicationsJournal [Alt-F9]"},
          {"-"},
          {"Inventory form [F10]"},
          {"StockList form [Ctrl-F10]"},
          {"-"},
          {"Reports form [F11]"},
          {"JobSourceSurvey [CtrlF11]"},
          {"Prblm-Cstmr Advsry [Alt-F11]"},
          {"-"},
          {"CstmrDbase Lookup [F12]"},
          {"E-Mail Access [Ctrl-F12]"},
          {"OfficeInterface form (unloaded) [Alt-F12]"}});
    // Added to the same menu after the nested list, so these lines appear under it. Just four of
    // them are named and can be made to act.
    fill(general, {{"-"},
                   {"NAVIGATING WITHIN FORMS"},
                   {"     MoveUpOnePage [PgUp]"},
                   {"     MoveDnOnePage [PgDn]", "mnuPgDn"},
                   {"     MoveToFirstPage [Ctrl-PgUp]"},
                   {"     MoveToLastPage [Ctrl-PgDn]"},
                   {"-"},
                   {"OTHER GENERAL COMMANDS"},
                   {"     End Program [Alt-X]"},
                   {"     Rtrn to Cllshts w/o unload [F1] . . .", "mnuRtrnWoUnload"},
                   {"     Print: form image or text [Ctrl-P]"},
                   {"              screen image [key PrntSrn, then Ctrl-P]"},
                   {"     Tmprry chng of desK assgnmnt [Alt-K]"},
                   {"     Silence the OverdueCllshtAlarm [Ctrl-Lft]", "mnuCtrlLft"},
                   {"     Auto-Dial [Rt-Click on TelNmbr]", "mnuRtClck"},
                   {"     Setup TechInterface Window [Alt-W]"},
                   {"     Edit Record (almost any form) [Lft-Clck on Rcrd Ln]", "mnuEdtRcrd"},
                   {"     Delete Record (almost any) [Rt-Clck on Rcrd Ln]"},
                   {"     SlideShow Demo [Ctrl-S]"}});

    // Some of the headings are named too, such as mnuStatus and mnuMoving, so a heading can have
    // an action like any other line.
    fill(summary->addMenu(QStringLiteral("Callsheet Controls")),
         {{"CONTROLLING STATUS", "mnuStatus"},
          {"     Switch ActiveDesk for Cllsht [Alt-S]", "mnuSwtchDsk"},
          {"     make callsheet Current [Alt-C]", "mnuMkCrrnt"},
          {"     Hibernate callsheet [Alt-H]", "mnuHbrnt"},
          {"     mark for deLetion [Alt-L]", "mnuDelete"},
          {"     Create Job/Sale [Alt-J]", "mnuPrnt"},
          {"     mark as otherwiseDone [Alt-D]", "mnuDone"},
          {"-"},
          {"MOVING AROUND", "mnuMoving"},
          {"     next form Up [Ctrl-BckSpc, or mouse]"},
          {"     next form Dn [Ctrl-Enter, or mouse]"},
          {"     Find next Active Up [Alt-BckSpc]"},
          {"     Find next Active Dn [Alt-Enter]"},
          {"     Move to First Page [Ctrl-PgUp]"},
          {"     Move to Last Page [Ctrl-PgDn]"},
          {"-"},
          {"EDITING CONTENTS", "mnuEditing"},
          {"     MoreInfo [Alt-M, or mouse]", "mnuMrInfo"},
          {"     FlipFlop Cstmr and Lctn fields [Alt-F]", "mnuFlpFlp"},
          {"     FlipFlop telephone numbers [Alt-T]", "mnuTelFlpFlp"},
          {"     Undo present changes [Alt-U]", "mnuUndo"},
          {"     Erase all of Callsheet text [Alt-E]", "mnuErase"},
          {"     reset Origin info [Alt-O]", "mnuOrgnt"},
          {"-"},
          {"INSERTIONS"},
          {"     StreetNm, GrdRef and City [Enter, or LftClck w/n List]"},
          {"         same, except w/City and Zip [Shtft-Entr or RtClck]"},
          {"     Dbase info set, Full [Enter or RtClck from list]"},
          {"         same, but omit address [Shft-Entr or Shft/RtClck]"},
          {"         same, but oriented for recall [Cntrl/Rt-Clck]"},
          {"     Contents from AHS-Emailed Dispatch [Alt-I]"},
          {"     Contents from ServiceBench Dispatch File [Ctrl/Shft-I]"},
          {"-"},
          {"OTHER CALLSHEET FUNCTIONS", "mnuOthrFnctns"},
          {"     Receive messages from service [Alt-R] . . .", "mnuAnsSrvc"},
          {"     Archive callsheets [Alt-A] . . . ", "mnuARcCllshts"},
          {"     QuickEntries edit/insertion [Alt-Q] . . . ", "mnuQuckFrms"},
          {"     Locate Item to map [Rt-Clck, address linel] . . .", "mnuMpLct"},
          {"     Auto-Dial item [Rt-Click, Tel-Number] . . .", "mnuCllshtAutoDial"},
          {"     Search for item in CstmrDbase [F1 from rlvnt field]"},
          {"     Search for item in Callsheets [Shft-F1]"},
          {"     invoke immediate Save [Esc] . . .", "mnuEsc"}});

    // A pure reference list: without names, its lines stay enabled and do nothing when clicked.
    fill(summary->addMenu(QStringLiteral("DispatchMap Controls")),
         {{"MANIPULATE JOB PARAMETERS"},
          {"    rotate/select TechAssigned [Lft-Clck, Map]"},
          {"    rotate Tentative/Definite [Rt-Click, Map]"},
          {"    re-sequence/re-assign Jobs [Lft-Clck, drag, list]"},
          {"    On-map Time scheduling [Lft-clck on item-locate flag]"},
          {"    perform AutoSequence [Alt-S]"},
          {"-"},
          {"CHANGE CHECK-OFF STATUS"},
          {"    check-off Dispatch [Shft/Lft-Clck, list]"},
          {"    check-off AlrdyThr [Ctrl/Lft-Clck, list]"},
          {"    check-off WipRprtd [Alt/Lft-Clck, list]"},
          {"-"},
          {"INVOKE DISPLAY OPTIONS"},
          {"    ShowMapOverview [hold space bar]"},
          {"    Show Density Graph [press 'd']"},
          {"    ShowRouteLinesThisTechOnly [Rt-Clck on his Name]"},
          {"    ShowNativeGrid [Lft-Clck, empty space]"},
          {"-"},
          {"CONNECT TO RELATED VENUES"},
          {"    QuickLink to applcbl SchdList entry [Shift/Rt-Clck, list or map]"},
          {"    QuickLink to applcbl JobRecord [Ctrl/Rt-Clck, list or map]"},
          {"    QuickLink to Post-Action Report [Alt/Rt-Clck, list or map]"},
          {"    QuickLink to ZoneScheduler [press 'Z']"},
          {"-"},
          {"DISPATCH METHODS"},
          {"    Send Entire Dispatch to Tech [Click on his Name]"},
          {"    Send Single Item to Tech [Ctrl-Alt/Rt-Clk on item  in List]"},
          {"-"},
          {"NAVIGATION SHORTCUTS"},
          {"    Toggle To/From TechsList Area [press End key]"},
          {"    Toggle To/From Home Position [press Home key]"},
          {"-"},
          {"OTHER"},
          {"    On-map Calendar [Rt-clck on item-locate flag, or press 'C']"},
          {"    Print Schedule [Alt-P]"},
          {"    AutoDial Item [Rt-Clck, list]"}});

    fill(summary->addMenu(QStringLiteral("ScheduleList Controls")),
         {{"Entry for Tech-Unvlbl [type 'U', Shft-F3]"},
          {"Entry for Unvlbl Until [type 'UU', then Shft-F3]"},
          {"Entry for Unvlbl After ['UA', Shft-F3]"},
          {"QuickLink to JobRecord [Ctrl/Rt-Clck]"},
          {"Manually re-Sequence job [Lft-Clck, drag]"},
          {"Plus or Minus 1 Hr TmVal  (space then + or -, after time)"}});

    // The indented lines continue the entry above them; each is still a separate menu entry.
    fill(summary->addMenu(QStringLiteral("PartsProcess Controls")),
         {{"show Request [Rt-Clck, left 1/3 of band]"},
          {"         -or-          [LftClck, InvcNmbrBox]"},
          {"new InfoBand [Rt-Clck, right 2/3 of band]"},
          {"delete InfoBand [Shft/Rt-Clck]"},
          {"MarkItem for FaxRequest [Ctrl\\Rt-Clck, in band]"},
          {"               -or-                     [Ctrl-Enter, in TxtBxs]"},
          {"MarkItem for LabelPrint [Alt/Rt-Clck, in band]"},
          {"              -or-                  [Alt-Enter, in txtBxs]"},
          {"rotate OrderStatus [spc bar, Status Bos]"},
          {"insert PresentDate [type 'NOW', date box]"},
          {"insert DateHence [type 'nD', date box]"}});

    fill(summary->addMenu(QStringLiteral("Windows Editing Tools")),
         {{"Copy text to clipboard [Ctrl-C]"},
          {"Cut text to clipboard [Ctrl-X]"},
          {"Paste text from clipboard [Ctrl-V]"},
          {"Undo changes in current box [Ctrl-U]"}});

    // Filled in last so that it stands below the submenus.
    fill(summary, {{"Synopsis . . .", "mnuGnrl"}});
}

// Puts a form into the MDI area in a frame that cannot be resized, and ties the lives of the two
// together. The caller gets the frame back, for instance to place it.
QMdiSubWindow* frmMDIMenu::addFixedChild(Form* form, double widthTwips, double heightTwips)
{
    // The flags leave the frame a title bar and a close button but ask for no minimize or maximize
    // button.
    QMdiSubWindow* sub = mdi_->addSubWindow(
        form, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // A form called frmMap would have a frame called frmMap_frame. The form must have its object
    // name before it is passed in.
    sub->setObjectName(form->objectName() + QStringLiteral("_frame"));
    // Covers a close through the frame; the connection below covers a form that is unloaded by
    // code. In both cases the frame goes, and the form as its child goes with it.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(form, &Form::unloaded, sub, &QObject::deleteLater);
    // The form's size comes first, because the frame's minimum size hint on the next line is
    // worked out from its content plus title bar and borders.
    form->setFixedSize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    sub->setFixedSize(sub->minimumSizeHint());
    return sub;
}

// Gives nullptr for a name that is not in the menus, and also for lines built without a name.
QAction* frmMDIMenu::menuItem(const QString& name) const
{
    return items_.value(name, nullptr);
}

// Gives a named menu item its action and enables it. A second call for the same name replaces the
// action; an unknown name is ignored.
void frmMDIMenu::setMenuAction(const QString& name, std::function<void()> action)
{
    QAction* item = menuItem(name);
    if (!item)
        return;
    actions_.insert(name, std::move(action));
    item->setEnabled(true);
    // The toolbar's plain F1 click is the customer-database help of this item.
    if (name == QLatin1String("mnuCstmrDbs"))
        globalKeys_.registerToolbarClick(1, 0, [this, name] { runMenuItem(name); });
}

// Finds the form a command is meant for, from the closest evidence to the weakest: the form around
// the caller, then an active separate window, then the active MDI child. The result can be
// nullptr.
Form* frmMDIMenu::activeForm(QWidget* caller) const
{
    if (Form* form = formOf(caller))
        return form;
    if (auto* form = qobject_cast<Form*>(QApplication::activeWindow()))
        return form;
    QMdiSubWindow* child = mdi_->activeSubWindow();
    // A child whose widget is not a Form also gives nullptr here.
    return child ? qobject_cast<Form*>(child->widget()) : nullptr;
}

// Compares the pointer with the call-sheet windows numbered 1 to 4. Before the call sheets are
// attached, no form counts as one.
bool frmMDIMenu::isCallsheetWindow(const Form* form) const
{
    if (!form || !callsheets_)
        return false;
    for (int number = 1; number <= 4; ++number)
        if (callsheets_->callsheetWindow(number) == form)
            return true;
    return false;
}

// Asks the call sheets first and falls back on the MDI area's active child, which is accepted only
// if it is one of the call-sheet windows.
Form* frmMDIMenu::activeCallsheetWindow() const
{
    if (!callsheets_)
        return nullptr;
    if (Form* window = callsheets_->activeCallsheetWindow())
        return window;
    QMdiSubWindow* child = mdi_->activeSubWindow();
    Form* form = child ? qobject_cast<Form*>(child->widget()) : nullptr;
    return isCallsheetWindow(form) ? form : nullptr;
}

void frmMDIMenu::keyPressEvent(QKeyEvent* event)
{
    // Keys that reach the window itself (no form has the focus) go to the
    // dispatcher; a form's keys are its own to pass on. Technician mode keeps
    // the station to its technician window.
    if (!zeriDudideMode_ && !formOf(QApplication::focusWidget())) {
        // Kept in a variable of its own because the handlers in this program take the key code by
        // reference and may clear it.
        int keyCode = windowsKeyCode(event);
        if (HandleGlobalKeys(this, keyCode, shiftState(event->modifiers()))) {
            event->accept();
            return;
        }
    }
    // A key the dispatcher did not take still gets the normal Qt handling. In technician mode the
    // dispatcher is skipped altogether.
    QMainWindow::keyPressEvent(event);
}

// The single way from a click to an action, also used by the toolbar's F1 click. A name without an
// action gives an empty function and nothing runs.
void frmMDIMenu::runMenuItem(const QString& name)
{
    // A copy: the action may register another one for its own item.
    const std::function<void()> action = actions_.value(name);
    if (action)
        action();
}

// Acts each time the window becomes active. The keyboard is settled first, so that the alarm check
// that follows finds the right child in use.
bool frmMDIMenu::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        keepKeyboardInChildInUse();
        MDIForm_Activate();
    }
    return QMainWindow::event(event);
}

void frmMDIMenu::keepKeyboardInChildInUse()
{
    // The window comes back in front as a box over it goes. A control that had the
    // keyboard and went meanwhile (an edit row hidden, a closed window's box) would pass
    // it to the first control of the whole window, a call sheet's, which then stands in
    // front of the window the clerk was in. The child in use keeps it instead.
    QWidget* kept = focusWidget();
    // A control that can still take keys keeps them; the rest is for a control that is gone,
    // hidden or disabled.
    if (kept && kept->isVisible() && kept->isEnabled())
        return;
    // The current child is asked for rather than the active one, because Qt may report no active
    // child while the program is not the active application.
    QMdiSubWindow* child = mdi_->currentSubWindow();
    // A hidden or minimized child cannot hold the keyboard, so the most recently used one that
    // shows takes its place. If there is none, the method leaves the focus alone.
    if (!child || !child->isVisible() || child->isMinimized())
        child = lastShownChild(child);
    QWidget* form = child ? child->widget() : nullptr;
    if (!form)
        return;
    QWidget* target = form->focusWidget();
    // The form's remembered control is used if it still belongs to the form, shows and is enabled.
    // Otherwise the first usable Tab stop is searched for, and failing that the form itself takes
    // the focus.
    if (!target || !form->isAncestorOf(target) || !target->isVisible() || !target->isEnabled()) {
        target = form;
        // The focus chain is a ring running through the whole window. The walk stops when it is
        // back at the form or reaches a widget outside it, so it neither loops forever nor picks
        // another form's control.
        for (QWidget* next = form->nextInFocusChain(); next != form && form->isAncestorOf(next);
             next = next->nextInFocusChain())
            if (next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)) {
                target = next;
                break;
            }
    }
    // The child is activated before the focus is set, because activating can move the focus
    // itself.
    mdi_->setActiveSubWindow(child);
    target->setFocus(Qt::ActiveWindowFocusReason);
}

// Works out the caption banner again from the current business name and learning step, then lets
// the call sheets check their alarms.
void frmMDIMenu::MDIForm_Activate()
{
    captionBanner_ = BuildCaptionBanner(values.BusinessName, values.LearningStepLevel);
    if (callsheets_)
        callsheets_->checkCallsheetAlarms();
}

// Goes through the history from the newest entry back, passing over the excluded window and those
// that are gone, hidden or minimized. With A, B, C in the history, C excluded and B minimized, the
// answer is A.
QMdiSubWindow* frmMDIMenu::lastShownChild(const QMdiSubWindow* excluded) const
{
    for (qsizetype i = activationHistory_.size() - 1; i >= 0; --i) {
        QMdiSubWindow* candidate = activationHistory_[i];
        if (candidate && candidate != excluded && candidate->isVisible() && !candidate->isMinimized())
            return candidate;
    }
    return nullptr;
}

void frmMDIMenu::subWindowActivated(QMdiSubWindow* window)
{
    // A child's Activate and Deactivate follow the active child of the MDI area,
    // so a message box over the window changes neither.
    if (window == activeChild_)
        return;
    // The window area gives the activation back to the child it activated last when
    // the program becomes the active application again, also to one that has been
    // hidden since (the dispatch map after it closed, or loaded at start-up and never
    // shown). A hidden child is not activated: the activation goes to the child that
    // shows and was active last.
    if (window && window->isHidden()) {
        if (QPointer<QMdiSubWindow> shown = lastShownChild(window))
            QTimer::singleShot(0, this, [this, shown] {
                // Looks again when the call runs, since things may have changed by then: the
                // chosen window must still show, and a visible child that became active meanwhile
                // is left in place.
                QMdiSubWindow* now = mdi_->activeSubWindow();
                if (shown && shown->isVisible() && (!now || now->isHidden()))
                    mdi_->setActiveSubWindow(shown);
            });
        // Leaves activeChild_ as it was, so a hidden window's turn causes neither a Form_Activate
        // nor a Form_Deactivate.
        return;
    }
    // The form being left is told before the new one. With no new window this still runs, and
    // activeChild_ then becomes null.
    if (activeChild_)
        if (auto* previous = qobject_cast<Form*>(activeChild_->widget()))
            previous->Form_Deactivate();
    // Set before Form_Activate is called, so a repeated signal for the same window during that
    // call stops at the comparison at the top.
    activeChild_ = window;
    if (window) {
        // Removing the window before appending it keeps one entry per window and moves it to the
        // end: A, B, C becomes B, C, A when A is activated. Entries for deleted windows are
        // dropped at the same time.
        activationHistory_.removeAll(window);
        activationHistory_.removeAll(nullptr);
        activationHistory_.append(window);
        // The property marks a frame whose events are already being watched, so the filter is
        // installed on its first activation only.
        if (!window->property("historyWatched").toBool()) {
            window->setProperty("historyWatched", true);
            window->installEventFilter(this);
        }
    }
    if (window)
        if (auto* form = qobject_cast<Form*>(window->widget()))
            form->Form_Activate();
}

// Watches the child windows that have been active at least once and reacts to the hiding of the
// active one. The event itself is passed on and not swallowed.
bool frmMDIMenu::eventFilter(QObject* watched, QEvent* event)
{
    // The active child closing or hidden (a window hidden before its unload, as the
    // parts request window leaves) hands the activation back to the child that was
    // active before it (the map under a report, the jobs window under the schedule
    // list). Left alone, the focus would move on to the next box of whichever child
    // comes next in the window area and bring that one forward. The focus leaves the
    // closing child at once; the earlier child takes it once the closing is over,
    // unless the code that closed the child has made another one active.
    const auto closing = [](QObject* window) {
        // Tells whether the frame holds a Form. The cast relies on the caller having first checked
        // that the object is the active subwindow.
        return qobject_cast<Form*>(static_cast<QMdiSubWindow*>(window)->widget()) != nullptr;
    };
    // The order of the tests matters: the comparison with the active child must come before
    // closing casts the object. The visibility test keeps the hiding of the whole main window from
    // being taken for a child's closing.
    if (event->type() == QEvent::Hide && watched == mdi_->activeSubWindow() && isVisible() && closing(watched)) {
        auto* hidden = static_cast<QMdiSubWindow*>(watched);
        const QPointer<QMdiSubWindow> earlier = lastShownChild(hidden);
        if (earlier) {
            if (QWidget* focus = QApplication::focusWidget(); focus && hidden->isAncestorOf(focus))
                focus->clearFocus();
            // Both windows are held by guarded pointers, because either may be deleted before the
            // delayed call runs.
            QPointer<QMdiSubWindow> gone = hidden;
            QTimer::singleShot(0, this, [this, earlier, gone] {
                // Nothing is done if the earlier child has gone or been hidden, or if the hidden
                // one has come back in the meantime.
                if (!earlier || !earlier->isVisible() || (gone && gone->isVisible()))
                    return;
                QMdiSubWindow* now = mdi_->activeSubWindow();
                // A different visible child is already active, chosen by the code that did the
                // closing, and that choice stands.
                if (now && now != gone && now->isVisible())
                    return;
                mdi_->setActiveSubWindow(earlier);
            });
        }
    }
    return MainWindow::eventFilter(watched, event);
}

void frmMDIMenu::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    // True just for the step from not minimized to minimized. A further state change while the
    // window is already down gives false, so the separate forms are not collected a second time.
    MDIForm_Resize(isMinimized() && !(change->oldState() & Qt::WindowMinimized));
}

void frmMDIMenu::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Handles resizing at normal size. Minimizing and maximizing arrive through changeEvent, which
    // also knows the state before.
    if (!isMinimized() && !isMaximized())
        MDIForm_Resize(false);
}

// Decides what a change of size or state means for the separate forms. Minimizing hides them, or
// is refused in technician mode; maximizing is refused; normal size marks them for bringing back.
void frmMDIMenu::MDIForm_Resize(bool minimizedNow)
{
    // While the demonstration runs or the start-up form is up, size changes have no effect on the
    // other forms.
    if (values.DemoRunning || values.StartupFormActive)
        return;
    if (windowTitle() == ChangingCaption) {
        // A switch to or from a full form is not a return from the minimized state, so any pending
        // restore is dropped.
        restoreFormsPending_ = false;
        return;
    }
    if (isMinimized()) {
        if (!minimizedNow)
            return;
        if (zeriDudideMode_) {
            refuseWindowState(Qt::WindowMinimized);
            return;
        }
        hideSeparateForms();
        return;
    }
    if (isMaximized()) {
        refuseWindowState(Qt::WindowMaximized);
        return;
    }
    // Sets a mark only. The forms come back when RestoreHiddenForms is called, which does nothing
    // without this mark.
    restoreFormsPending_ = true;
}

void frmMDIMenu::refuseWindowState(Qt::WindowState state)
{
    // The window system may confirm the state once more; the window goes back to
    // normal after it has settled, once.
    if (refusingState_)
        return;
    refusingState_ = true;
    QTimer::singleShot(0, this, [this, state] {
        // Clears both bits whichever one was refused and keeps the others, so the window ends up
        // at normal size.
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        // Cleared after the state has been set, so a state event arriving during that call does
        // not start another round.
        refusingState_ = false;
        if (state == Qt::WindowMaximized) {
            // Kept at normal size in its own place, its title bar on the screen.
            if (const QScreen* on = screen())
                PlaceMainWindow(*this, on->availableGeometry());
            return;
        }
        // The refusal came before any form was hidden, so there is nothing to bring back. The
        // message follows once the window is at normal size again.
        restoreFormsPending_ = false;
        ShowTechModeRefusal();
    });
}

// Remembers which separate forms were showing and where the user was, then hides those forms.
// RestoreHiddenForms uses both records.
void frmMDIMenu::hideSeparateForms()
{
    // Separate windows would otherwise stay on the screen over a minimized program.
    HiddenForms.clear();
    QWidget* active = QApplication::activeWindow();
    // When the main window itself was active, the form of its active child is recorded instead, so
    // that the restore can return to that child.
    if (active == this)
        active = mdi_->activeSubWindow() ? mdi_->activeSubWindow()->widget() : nullptr;
    FormActiveAtMinimize = active;
    for (Form* form : Form::loadedForms()) {
        // MDI children go down with the main window and need no hiding. Forms already hidden are
        // left out of the list, or the restore would show forms the user had not seen.
        if (form->isMdiChild() || !form->isVisible()
            || form->objectName().compare(QLatin1String("frmMDIMenu"), Qt::CaseInsensitive) == 0)
            continue;
        HiddenForms.append(form);
        form->Hide();
    }
}

// Shows the forms hidden on minimizing, in the order they were recorded, then returns the
// activation to where the user was.
void frmMDIMenu::RestoreHiddenForms()
{
    if (!restoreFormsPending_)
        return;
    for (const QPointer<Form>& form : std::as_const(HiddenForms)) {
        // A form unloaded meanwhile is skipped.
        if (!form || form->isUnloaded())
            continue;
        form->Show();
        form->setFocus();
    }
    // Comes after the loop because each form shown there takes the focus. A form deleted meanwhile
    // leaves a null pointer and this step is skipped.
    if (QWidget* active = FormActiveAtMinimize.data()) {
        // A form inside the MDI area sits in a frame, and it is the frame that has to be
        // activated. For a separate form the cast gives null and the window is activated directly.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(active->parentWidget()))
            mdi_->setActiveSubWindow(sub);
        active->activateWindow();
        active->setFocus();
    }
    if (callsheets_)
        callsheets_->colorActiveCallsheetWindow();
    // Brought back once: a form the user hides afterwards stays hidden.
    HiddenForms.clear();
    restoreFormsPending_ = false;
}

// Turns a click on the close box into one of three things: a refusal in technician mode, the map's
// own exit, or the program's exit.
void frmMDIMenu::closeEvent(QCloseEvent* event)
{
    // The window never closes itself: the program ends only in ExitProgram.
    event->ignore();
    if (zeriDudideMode_) {
        ShowTechModeRefusal();
        return;
    }
    // While the map shows and has registered its exit, the close box serves the map. The program
    // goes on, and mapClosedPending_ records that the map was closed this way.
    if (dispatchMapDoExit_ && IsFormShowing(QStringLiteral("frmMap"))) {
        dispatchMapDoExit_();
        mapClosedPending_ = true;
        return;
    }
    ExitProgram();
    DoEvents();
}

// Ends the program after a series of checks, several of which can call the exit off by returning
// early. Unsaved work is dealt with before the clock is touched, so a cancelled exit changes
// nothing there.
void frmMDIMenu::ExitProgram()
{
    DialogHost& dialogs = *env_.dialogs;
    // In demo mode neither question is asked, and call-sheet edits are not saved here.
    if (!values.DemoMode) {
        // Without call sheets, or without edits in them, a plain confirmation is asked, and any
        // answer but Yes keeps the program running.
        if (!callsheets_ || !callsheets_->hasUnsavedEdits()) {
            if (dialogs.message(QStringLiteral("Are you sure you want to exit?"), Buttons::YesNoCancel, Icon::None,
                                ProgramTitle)
                != Answer::Yes)
                return;
        } else {
            const Answer answer = dialogs.message(
                QStringLiteral("You have unsaved edits in your Callsheet.  Do you wish to save them while exiting?"),
                Buttons::YesNoCancel, Icon::Exclamation, QStringLiteral("-----WARNING-----"));
            // A dialog closed without an answer counts as Cancel. No goes on with the exit and
            // leaves the edits unsaved.
            if (answer == Answer::Cancel || answer == Answer::None)
                return;
            // A save that failed has told the user; the edits stay on screen and
            // the program keeps running rather than lose them.
            if (answer == Answer::Yes && !callsheets_->saveEdits())
                return;
        }
    }

    // The finished-forms window saves its edits as its close box does; when they could
    // not be written the program keeps running with them on screen.
    if (Form* finished = Form::findLoaded(QStringLiteral("frmPrintClaims")); finished && finished->window() == this) {
        // For an MDI child the close box belongs to the frame, so the frame is closed; a separate
        // form is closed directly. A close that is refused returns false and stops the exit.
        QWidget* frame = finished->isMdiChild() ? finished->parentWidget() : finished;
        if (!frame->close())
            return;
    }

    // The demonstration shows its date on the program clock only; leaving puts the
    // clock back on the real date.
    if (IsDemonstrationDate(env_.clock->today())) {
        QDate restore = values.DateToRestoreOnExit;
        // Without a stored date the user is asked for one. Cancelling gives an empty text in place
        // of the missing answer, and that goes through the same date parsing.
        if (!restore.isValid())
            restore = ParseRestoreDate(dialogs.inputBox(QStringLiteral("Please enter the correct date")).value_or(QString()));
        if (restore.isValid()) {
            if (!values.DemoMode)
                dialogs.tell(QStringLiteral("Changing your system date back to ") + FormatDate(restore, QStringLiteral("m/d/yyyy"))
                             + QLatin1Char('.'));
            // The clock drops its offset and so runs on real time again; the date found above
            // decides whether this happens and appears in the message.
            env_.clock->clearOffset();
        }
    }
    env_.ending->endProgram(0);
}

// Brings the call-sheet windows forward without unloading any other form. Those not open are
// skipped, and the focus is left in the highest-numbered one that exists.
void frmMDIMenu::ReturnToCallsheets()
{
    show();
    if (!callsheets_)
        return;
    for (int number = 1; number <= 4; ++number) {
        Form* window = callsheets_->callsheetWindow(number);
        if (!window)
            continue;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            mdi_->setActiveSubWindow(sub);
        window->setFocus();
        // Lets each activation take effect before the next window gets its turn.
        DoEvents();
    }
}

// Greys the six menus as a whole. The single items keep their own enabled state, so switching the
// menus on again does not enable an item that has no action.
void frmMDIMenu::setTopMenusEnabled(bool on)
{
    for (QMenu* menu : topMenus_)
        menu->menuAction()->setEnabled(on);
}

// Unlike disabling, this takes the menus off the bar, so a full form gets their room as well.
void frmMDIMenu::setTopMenusVisible(bool on)
{
    for (QMenu* menu : topMenus_)
        menu->menuAction()->setVisible(on);
}

// Clears the toolbar and menus away for a full-size form. The title is set first, because the size
// changes handled in DoEvents must already find it.
void frmMDIMenu::EnterFullFormMode()
{
    setWindowTitle(ChangingCaption);
    Picture1->hide();
    setTopMenusVisible(false);
    DoEvents();
}

void frmMDIMenu::LeaveFullFormMode()
{
    setWindowTitle(ChangingCaption);
    setTopMenusVisible(true);
    DoEvents();
    // The toolbar stays hidden while the logo window shows, since technician mode runs without it.
    if (!logo_ || !logo_->isVisible())
        Picture1->show();
    DoEvents();
}

// Locks the station to the logo window. The mode flag is not set here; the logo window sets it in
// its Form_Activate, after it has used the old value to decide whether to load the picture.
void frmMDIMenu::EnterZeriDudideMode()
{
    setTopMenusEnabled(false);
    Picture1->hide();
    // A logo window left over from before is used again, so there is at most one.
    if (!logo_)
        logo_ = new frmMDILogo(*this);
    logo_->Show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(logo_->parentWidget()))
        mdi_->setActiveSubWindow(sub);
    logo_->setFocus();
}

// Gives the station back to the call sheets. The logo is hidden first to clear the view and
// unloaded last; its Form_Unload then switches the mode flag off and unloads the technician
// window.
void frmMDIMenu::LeaveZeriDudideMode()
{
    Picture1->show();
    if (logo_)
        logo_->Hide();
    DoEvents();
    Picture1->show();
    setTopMenusEnabled(true);
    if (callsheets_)
        callsheets_->showFirstCallsheetPage();
    unloadForm(QStringLiteral("frmWipReport"));
    if (logo_)
        logo_->Unload();
}

// Tells the user why something was refused in technician mode. The logo's keys, minimizing and the
// close box all end here; a running demonstration shows no message.
void frmMDIMenu::ShowTechModeRefusal()
{
    if (values.DemoRunning)
        return;
    env_.dialogs->message(
        QStringLiteral("This computer is locked in a 'Technician Service Mode,' the purpose being to restrict access to "
                       "only the basic Technician Interface forms.  If broader access is desired, consult the SysOp."),
        Buttons::Ok, Icon::None, QStringLiteral("-----SORRY-----"));
}

void frmMDIMenu::showTechReport()
{
    // The function is supplied from outside. Until it has been set, the request is ignored.
    if (showTechReport_)
        showTechReport_();
}

} // namespace wf
