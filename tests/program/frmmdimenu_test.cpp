/*
 * Drives the real main window on a test station and checks what a user meets: banner, menus,
 * toolbar, exit questions, window states and technician mode. The fixture shows the window and
 * plugs in fake call sheet pages, whose flags decide what the window is told and whose counters
 * show what it asked for. Message boxes are scripted: a test queues an answer with part of the
 * expected text, acts, then reads the transcript or the pending count. An exit that goes through
 * arrives as a ProgramEnded exception, so the test process lives on. Banner, logo frames and logo
 * key rules are tested without a window.
 */
#include "program/mdimenu.h"
#include "shell/ui/callsheetpages.h"
#include "program/ui/frmmdilogo.h"
#include "program/ui/frmmdimenu.h"
#include "program/ui/windowlayout.h"
#include "support/qt_printers.h"
#include "support/recording_canvas.h"
#include "support/test_station.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace wf;
using test::TestStation;

namespace {

// A call sheet window that notes when it becomes the active child.
class FakeCallsheetWindow : public Form {
public:
    FakeCallsheetWindow(int number, QStringList& log)
        : number_(number)
        , log_(log)
    {
        setObjectName(QStringLiteral("frmCallSheet_%1").arg(number));
    }
    void Form_Activate() override { log_.append(QStringLiteral("CS%1").arg(number_)); }

private:
    int number_;
    // One list shared by reference between the sheets and the test, so entries of different
    // windows stand in the order in which the activations happened.
    QStringList& log_;
};

// The call sheet pages as the main window sees them, recording what it was asked.
class FakeCallsheetPages : public CallsheetPages {
public:
    bool edited = false;
    // When false, saveEdits reports failure and leaves the edited flag set, which is how a test
    // plays a save that goes wrong during the exit.
    bool saveSucceeds = true;
    int saves = 0;
    int firstPageShown = 0;
    int alarmChecks = 0;
    int recolourings = 0;
    // Null until a test fills it. Slot 0 holds call sheet 1, because callsheetWindow takes numbers
    // from 1 to 4 and subtracts one.
    std::array<Form*, 4> windows{};

    bool hasUnsavedEdits() const override { return edited; }
    bool saveEdits() override
    {
        // Counted before the outcome is decided, so a failing save still shows as one attempt.
        ++saves;
        if (saveSucceeds)
            edited = false;
        return saveSucceeds;
    }
    Form* callsheetWindow(int number) const override { return windows[number - 1]; }
    void showFirstCallsheetPage() override { ++firstPageShown; }
    void checkCallsheetAlarms() override { ++alarmChecks; }
    void colorActiveCallsheetWindow() override { ++recolourings; }
};

const QString SorryTitle = QStringLiteral("-----SORRY-----");
const QString LockedText = QStringLiteral("locked in a 'Technician Service Mode,'");

// A main window on a fresh station, with fake call sheet pages.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<frmMDIMenu>(station.env, station.installFolder());
        // The pages go in before the window is shown, because the activation that comes with
        // showing it already asks them to check the alarms.
        window->setCallsheetPages(&pages);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        // The window is destroyed first and the deferred deletions are then forced through, so
        // that forms waiting to be deleted are gone while the station and the pages still exist.
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs the exit and tells whether the program ended.
    bool exitEnds()
    {
        try {
            window->ExitProgram();
        } catch (const ProgramEnded&) {
            return true;
        }
        return false;
    }

    // Technician mode entered and its first activation done (missing logo told).
    void enterTechMode()
    {
        // Queued before the mode is entered, since the box opens on the way in. The text given
        // here is only the end of the message; the full one starts with the path of the missing
        // picture.
        station.dialogs.answer(Answer::Ok, QStringLiteral("Without this file, you'll have no Wrenfield logo."));
        window->EnterZeriDudideMode();
        ASSERT_NE(window->logoWindow(), nullptr);
        window->logoWindow()->Form_Activate();
        ASSERT_TRUE(window->ZeriDudideMode());
    }

    // True needs the whole row of top menus enabled; a single grey one is enough for false.
    bool menusEnabled() const
    {
        for (int i = 0; i < frmMDIMenu::TopMenuCount; ++i)
            if (!window->topMenu(i)->menuAction()->isEnabled())
                return false;
        return true;
    }

    // Members are destroyed in reverse order, so the station has to stand before the window that
    // is built on its environment.
    TestStation station;
    FakeCallsheetPages pages;
    std::unique_ptr<frmMDIMenu> window;
};

} // namespace

// The expected dash counts are the smallest that take the banner past 50 characters, with one pair
// as the minimum. "Acme Fixit" has 10 characters: 20 pairs would give exactly 50, so it gets 21
// and ends at 52. The sixty-character name is long enough by itself and still gets one pair, 62 in
// all. In the level 3 case the name is cut to its first word before the mode is added, which makes
// 28 characters plus 24 dashes, again 52.
TEST(CaptionBanner, FramesTheNameInDashesBeyondFiftyCharacters)
{
    struct Case {
        QString name;
        int level;
        QString inner;
        int dashesEachSide;
    };
    const QString sixty = QStringLiteral("Northside Appliance Repair and Refrigeration Service Company");
    ASSERT_EQ(sixty.size(), 60);
    const QList<Case> cases = {
        {QStringLiteral("Acme Fixit"), 0, QStringLiteral("Acme Fixit"), 21},
        {sixty, 0, sixty, 1},
        {QStringLiteral("Northside Appliance Repair"), 3, QStringLiteral("Northside -- Learning Mode 3"), 12},
        {QString(), 0, QString(), 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString banner = BuildCaptionBanner(c.name, c.level);
        const QString dashes(c.dashesEachSide, QLatin1Char('-'));
        EXPECT_EQ(banner, dashes + c.inner + dashes);
        EXPECT_GT(banner.size(), 50);
    }
}

// The name in the banner is the first line of the ini file. Each case writes the file and then
// builds a window of its own, because the fixture's window was already made before the file had
// this content.
TEST_F(MainWindowTest, ActivationBuildsTheBannerFromTheIniAndChecksTheAlarms)
{
    struct Case {
        QByteArray ini;
        QString banner;
    };
    const QList<Case> cases = {
        {"Acme Fixit\r\nTEST\r\n", QString(21, QLatin1Char('-')) + QStringLiteral("Acme Fixit") + QString(21, QLatin1Char('-'))},
        {"Northside Appliance Repair and Refrigeration Service Company\r\nTEST\r\n",
         QStringLiteral("-Northside Appliance Repair and Refrigeration Service Company-")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini.toStdString());
        station.writeFile(QStringLiteral("install/wrenfeld.ini"), c.ini);
        frmMDIMenu main(station.env, station.installFolder());
        main.setCallsheetPages(&pages);
        // The fake pages are shared by both cases and by the fixture's window, so the count is
        // compared with its value just before this window is shown and not with zero.
        const int checksBefore = pages.alarmChecks;
        main.show();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        EXPECT_EQ(main.CaptionBanner(), c.banner);
        EXPECT_GT(pages.alarmChecks, checksBefore);
        // The banner is kept apart from the window title, which stays the plain program name even
        // after the activation.
        EXPECT_EQ(main.windowTitle(), QStringLiteral("Wrenfield"));
    }
}

TEST_F(MainWindowTest, ShowsTheMenusAndToolbarOfTheDesign)
{
    EXPECT_EQ(window->objectName(), QStringLiteral("frmMDIMenu"));
    EXPECT_EQ(window->size(), QSize(1024, 768));
    EXPECT_EQ(window->mdiArea()->background().color(), QColor(0, 128, 128));
    EXPECT_EQ(window->Picture1->palette().color(QPalette::Window), QColor(0, 128, 128));
    EXPECT_EQ(window->Picture1->height(), 30);

    const QStringList tops = {QStringLiteral("        File Fu&nctions            &"),
                              QStringLiteral("        Dispatch Operations             &"),
                              QStringLiteral("        Work In Progress             &"),
                              QStringLiteral("        Parts Management             &"),
                              QStringLiteral("        Periodic Reports             &"),
                              QStringLiteral("        Command Summary          &")};
    for (int i = 0; i < frmMDIMenu::TopMenuCount; ++i)
        EXPECT_EQ(window->topMenu(i)->title(), tops[i]);

    struct Button {
        int n;
        int left;
        QString caption;
    };
    // The left edges follow from buttons 67 pixels wide, side by side in groups of four with 23
    // pixels between the groups. F4 starts at 30 + 3 * 67 = 231, F5 at 231 + 67 + 23 = 321, F9 at
    // 321 + 4 * 67 + 23 = 612 and F12 at 612 + 3 * 67 = 813.
    for (const Button& b : {Button{1, 30, QStringLiteral("ItemFind")}, Button{4, 231, QStringLiteral("SalesView")},
                            Button{5, 321, QStringLiteral("DsptchMap")}, Button{9, 612, QStringLiteral("SlsEnter")},
                            Button{12, 813, QStringLiteral("DbaseSrch")}}) {
        QPushButton* button = window->findChild<QPushButton*>(QStringLiteral("cmdF%1").arg(b.n));
        ASSERT_NE(button, nullptr) << b.n;
        // The array is indexed by the number of the function key, so cmdF[1] is the first button;
        // the object name carries the same number.
        EXPECT_EQ(button, window->cmdF[b.n]);
        EXPECT_EQ(button->text(), b.caption);
        EXPECT_EQ(button->geometry(), QRect(b.left, 6, 67, 22)) << b.n;
    }
    // Plays a caption changed while the program runs; restoring has to bring back the text of the
    // design and not the last one set.
    window->cmdF[6]->setText(QStringLiteral("F6"));
    window->RestoreToolbarCaptions();
    EXPECT_EQ(window->cmdF[6]->text(), QStringLiteral("SchdList"));
}

// An item is greyed until setMenuAction gives it something to do, so a listed command that nobody
// has registered can't be picked. Exit is the exception, being usable from the start. The captions
// are compared with their runs of blanks, since these line up the key names in the menu.
TEST_F(MainWindowTest, MenuItemsKeepTheirCaptionsAndStayDisabledUntilRegistered)
{
    struct Item {
        QString name;
        QString caption;
    };
    const QList<Item> items = {
        {QStringLiteral("mnuCstmrDbs"), QStringLiteral("Customer DataBase . . . ")},
        {QStringLiteral("mnuClckIn"), QStringLiteral("TimeClock                         [ F2]")},
        {QStringLiteral("mnuMp"), QStringLiteral("Dispatch Map                       [F5]")},
        {QStringLiteral("mnuFnshdClms"), QStringLiteral("Print a Finished Claims Document [Alt-F4]")},
        {QStringLiteral("mnuInvntry"), QStringLiteral("Inventory of Stocking Items    [F10] ")},
        {QStringLiteral("mnuARAging"), QStringLiteral("A / R Aging         [F11]")},
        {QStringLiteral("mnuPgDn"), QStringLiteral("     MoveDnOnePage [PgDn]")},
        {QStringLiteral("mnuARcCllshts"), QStringLiteral("     Archive callsheets [Alt-A] . . . ")},
        {QStringLiteral("mnuGnrl"), QStringLiteral("Synopsis . . .")},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.name.toStdString());
        QAction* action = window->menuItem(item.name);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->objectName(), item.name);
        EXPECT_EQ(action->text(), item.caption);
        EXPECT_TRUE(action->isVisible());
        EXPECT_FALSE(action->isEnabled());
    }
    EXPECT_TRUE(window->menuItem(QStringLiteral("mnuExit"))->isEnabled());
    // An unknown name gives a null pointer, so callers that build the name themselves have to
    // check the result.
    EXPECT_EQ(window->menuItem(QStringLiteral("mnuNoSuchItem")), nullptr);

    int clicks = 0;
    window->setMenuAction(QStringLiteral("mnuMp"), [&clicks] { ++clicks; });
    QAction* map = window->menuItem(QStringLiteral("mnuMp"));
    EXPECT_TRUE(map->isEnabled());
    map->trigger();
    EXPECT_EQ(clicks, 1);
}

// The command summary is a reference card made of menu items. Its lines stay enabled so that they
// are readable, and picking one must neither act nor open a message box.
TEST_F(MainWindowTest, ReferenceLinesOfTheCommandSummaryAreEnabledAndDoNothing)
{
    QMenu* summary = window->topMenu(5);
    QStringList subMenus;
    for (QAction* action : summary->actions())
        if (action->menu())
            subMenus.append(action->text());
    EXPECT_EQ(subMenus, (QStringList{QStringLiteral("General Commands"), QStringLiteral("Callsheet Controls"),
                                     QStringLiteral("DispatchMap Controls"), QStringLiteral("ScheduleList Controls"),
                                     QStringLiteral("PartsProcess Controls"), QStringLiteral("Windows Editing Tools")}));

    // The line sits in a submenu, so it is searched for by its text among all descendants; the
    // actions directly in the top menu would not include it.
    QAction* line = nullptr;
    for (QAction* action : summary->findChildren<QAction*>())
        if (action->text() == QStringLiteral("    Print Schedule [Alt-P]"))
            line = action;
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isEnabled());
    line->trigger();
    EXPECT_TRUE(station.dialogs.transcript().isEmpty());
}

// With edits, Yes means save and then leave, No means leave without saving, and Cancel means stay.
// Without edits No and Cancel both stay. The one case where Yes does not end the program is a
// failed save: one attempt is counted and the user keeps the sheet with its edits.
TEST_F(MainWindowTest, ExitAsksAndEndsOnlyAsTheAnswerSays)
{
    struct Case {
        const char* what;
        bool edited;
        bool saveSucceeds;
        Answer answer;
        bool ends;
        int saves;
    };
    const QList<Case> cases = {
        {"no edits, Yes", false, true, Answer::Yes, true, 0},
        {"no edits, No", false, true, Answer::No, false, 0},
        {"no edits, Cancel", false, true, Answer::Cancel, false, 0},
        {"edits, Yes saves and ends", true, true, Answer::Yes, true, 1},
        {"edits, No ends without saving", true, true, Answer::No, true, 0},
        {"edits, Cancel keeps them", true, true, Answer::Cancel, false, 0},
        {"edits, Yes but the save fails", true, false, Answer::Yes, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pages.edited = c.edited;
        pages.saveSucceeds = c.saveSucceeds;
        pages.saves = 0;
        // The same window serves all the cases, so the transcript and the leftovers of the
        // previous question are dropped before the next answer is queued.
        station.dialogs.clear();
        station.dialogs.answer(c.answer, c.edited ? QStringLiteral("You have unsaved edits in your Callsheet.  Do you "
                                                                   "wish to save them while exiting?")
                                                  : QStringLiteral("Are you sure you want to exit?"));
        bool ended = false;
        try {
            // The exit is started through its menu item, so this also covers the link from the
            // menu to the exit, which exitEnds leaves out by calling ExitProgram itself.
            window->menuItem(QStringLiteral("mnuExit"))->trigger();
        } catch (const ProgramEnded&) {
            ended = true;
        }
        EXPECT_EQ(ended, c.ends);
        EXPECT_EQ(pages.saves, c.saves);
        ASSERT_EQ(station.dialogs.transcript().size(), 1);
        const DialogRequest& asked = station.dialogs.transcript().first();
        EXPECT_EQ(asked.buttons, Buttons::YesNoCancel);
        EXPECT_EQ(asked.title, c.edited ? QStringLiteral("-----WARNING-----") : QStringLiteral("Wrenfield"));
        EXPECT_EQ(asked.icon, c.edited ? Icon::Exclamation : Icon::None);
        // Cancel has to leave the sheet marked as edited, or the next exit would no longer warn
        // about the edits.
        if (c.edited && c.answer == Answer::Cancel)
            EXPECT_TRUE(pages.edited);
    }
}

// While the clock stands at the demonstration's date, leaving has to put the real date back. A
// known date is used as it is, an unknown one is asked for, and outside demo mode the user is told
// of the change. An answer that is no date, such as "soon", changes nothing and brings no message,
// but the program still ends.
TEST_F(MainWindowTest, LeavingTheDemonstrationDatePutsTheProgramClockBack)
{
    struct Case {
        const char* what;
        bool demoMode;
        QDate known;
        std::optional<QString> typed;
        QString told;
        bool clockRestored;
    };
    const QList<Case> cases = {
        {"demo installation, date known", true, QDate(2026, 4, 15), std::nullopt, QString(), true},
        {"office, date asked", false, QDate(), QStringLiteral("4/15/2026"),
         QStringLiteral("Changing your system date back to 4/15/2026."), true},
        {"office, date known", false, QDate(2026, 4, 15), std::nullopt,
         QStringLiteral("Changing your system date back to 4/15/2026."), true},
        {"office, answer not a date", false, QDate(), QStringLiteral("soon"), QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        station.dialogs.clear();
        // Puts the program clock on the date of the demonstration; the exit takes this date as the
        // sign that there is something to restore.
        station.clock.showAs(QDateTime(QDate(2000, 4, 19), QTime(10, 0)));
        window->values.DemoMode = c.demoMode;
        window->values.DateToRestoreOnExit = c.known;
        // In demo mode the exit asks nothing, so an answer is queued for the office cases alone.
        // The answers stand in the order of the boxes: exit question, date, notice.
        if (!c.demoMode)
            station.dialogs.answer(Answer::Yes, QStringLiteral("Are you sure you want to exit?"));
        if (c.typed)
            station.dialogs.answerText(*c.typed, QStringLiteral("Please enter the correct date"));
        if (!c.told.isEmpty())
            station.dialogs.answer(Answer::Ok, c.told);
        EXPECT_TRUE(exitEnds());
        EXPECT_EQ(station.dialogs.pending(), 0);
        // Both sides are booleans: the clock may still show the demonstration's date exactly when
        // the case expects no restoring.
        EXPECT_EQ(station.clock.today() == QDate(2000, 4, 19), !c.clockRestored);
        // The exit question takes place 0 in the transcript outside demo mode, which puts the
        // request for the date at place 1. The input box must open empty.
        if (c.typed)
            EXPECT_EQ(station.dialogs.transcript().at(c.demoMode ? 0 : 1).preset, QString());
    }
}

// The counterpart of the test before it: on a clock that was not moved to the demonstration's
// date, the exit asks for no date and leaves the offset of the program clock as it was.
TEST_F(MainWindowTest, ExitOnAnOrdinaryDayAsksNoDate)
{
    window->values.DemoMode = true;
    const qint64 offset = station.clock.offsetSeconds();
    EXPECT_TRUE(exitEnds());
    EXPECT_TRUE(station.dialogs.transcript().isEmpty());
    EXPECT_EQ(station.clock.offsetSeconds(), offset);
}

// Closing the window never succeeds by itself. The close is refused and the exit question is asked
// instead, so Cancel leaves the window standing, while Yes ends the program from inside close()
// and the call does not return.
TEST_F(MainWindowTest, TheCloseBoxIsRefusedAndLeadsToTheExitQuestion)
{
    station.dialogs.answer(Answer::Cancel, QStringLiteral("Are you sure you want to exit?"));
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(station.dialogs.pending(), 0);
    EXPECT_EQ(station.ending.endings(), 0);

    station.dialogs.answer(Answer::Yes, QStringLiteral("Are you sure you want to exit?"));
    EXPECT_THROW(window->close(), ProgramEnded);
}

// With the map up, the close box means leaving the map and not the program. The window gets no
// pointer to the map: it has the form's object name and the registered exit handler to go by. The
// handler runs once, no question is asked, and mapClosedPending stays set afterwards.
TEST_F(MainWindowTest, ClosingWhileTheDispatchMapShowsStepsBackInTheMap)
{
    Form map;
    map.setObjectName(QStringLiteral("frmMap"));
    map.Show();
    int exits = 0;
    window->setDispatchMapExit([&] {
        ++exits;
        map.Hide();
    });
    EXPECT_FALSE(window->close());
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(window->mapClosedPending());
    EXPECT_TRUE(station.dialogs.transcript().isEmpty());
    EXPECT_TRUE(window->isVisible());
}

// The main window does not stay maximized. It drops back to a normal window whose frame is worked
// out by MainWindowFrame from the free screen area and the borders, with the top of the frame at
// the top of that area.
TEST_F(MainWindowTest, MaximizingKeepsTheNormalSizeWithTheTitleBarOnTheScreen)
{
    window->showMaximized();
    const QRect available = window->screen()->availableGeometry();
    // The widths of the frame around the client area, in the order left, top, right, bottom. Left
    // and top are client minus frame, right and bottom the other way round, so that all four come
    // out positive. A client area starting at 8 in a frame starting at 0 gives 8.
    const QMargins borders(window->geometry().left() - window->frameGeometry().left(),
                           window->geometry().top() - window->frameGeometry().top(),
                           window->frameGeometry().right() - window->geometry().right(),
                           window->frameGeometry().bottom() - window->geometry().bottom());
    // The window system settles positions after the event that set them.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isMaximized() && window->frameGeometry().top() == available.top(); },
                                2000))
        << window->frameGeometry().x() << "," << window->frameGeometry().y();
    EXPECT_EQ(window->frameGeometry().size(), MainWindowFrame(available, borders).size());
    EXPECT_GE(window->width(), 1024);
}

// Forms outside the main window are hidden by the program when it is minimized, while MDI children
// are left alone because they go down with their parent. Coming back to normal size only marks the
// restore as pending; RestoreHiddenForms does the work and then has the active call sheet
// recoloured once.
TEST_F(MainWindowTest, MinimizingHidesTheSeparateFormsAndTheNextTickBringsThemBack)
{
    Form separate;
    separate.setObjectName(QStringLiteral("frmSlsRead"));
    separate.Show();
    // Loaded but not shown. The restore must bring back just the forms that the minimizing hid, so
    // this one has to stay hidden.
    Form hiddenAlready;
    hiddenAlready.setObjectName(QStringLiteral("frmFunds"));
    auto* child = new Form;
    child->setObjectName(QStringLiteral("frmSchdList"));
    window->mdiArea()->addSubWindow(child);
    child->Show();
    ASSERT_TRUE(separate.isVisible());

    window->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_FALSE(separate.isVisible());
    // Qt still counts a child of a minimized window as visible, so this shows that the program did
    // not hide it itself.
    EXPECT_TRUE(child->isVisible());

    window->showNormal();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->restoreFormsPending());
    EXPECT_FALSE(separate.isVisible());

    window->RestoreHiddenForms();
    EXPECT_TRUE(separate.isVisible());
    EXPECT_FALSE(hiddenAlready.isVisible());
    EXPECT_FALSE(window->restoreFormsPending());
    EXPECT_EQ(pages.recolourings, 1);
    EXPECT_TRUE(station.dialogs.transcript().isEmpty());
}

// The list of hidden forms can outlive a form in it. Here the form is really destroyed between
// minimizing and restoring, so the restore has to notice that it is gone and still clear the
// pending flag.
TEST_F(MainWindowTest, AFormUnloadedWhileMinimizedIsSkippedOnTheRestore)
{
    auto* separate = new Form;
    separate->setObjectName(QStringLiteral("frmSlsRead"));
    separate->Show();
    window->showMinimized();
    QCoreApplication::processEvents();
    separate->Unload();
    // Unload leaves the deletion to the event loop; without this the form would still exist during
    // the restore and the case would not be tested.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window->showNormal();
    QCoreApplication::processEvents();
    window->RestoreHiddenForms();
    EXPECT_FALSE(window->restoreFormsPending());
}

// The window title is set to the same marker text on the way in and on the way out, so it shows
// that a change took place but not in which direction.
TEST_F(MainWindowTest, FullFormModeHidesAndBringsBackTheMenusAndToolbar)
{
    window->EnterFullFormMode();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("ChangingToFromFullForm"));
    EXPECT_FALSE(window->Picture1->isVisible());
    for (int i = 0; i < frmMDIMenu::TopMenuCount; ++i)
        EXPECT_FALSE(window->topMenu(i)->menuAction()->isVisible()) << i;

    window->LeaveFullFormMode();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("ChangingToFromFullForm"));
    EXPECT_TRUE(window->Picture1->isVisible());
    for (int i = 0; i < frmMDIMenu::TopMenuCount; ++i)
        EXPECT_TRUE(window->topMenu(i)->menuAction()->isVisible()) << i;
}

// Technician mode greys the top menus without hiding them, hides the toolbar and lays the logo
// window over the MDI area as a child. The mode can be read from the title, which also invites the
// user to press a key.
TEST_F(MainWindowTest, TechModeGreysTheMenusAndCoversTheCallsheetsWithTheLogo)
{
    enterTechMode();
    EXPECT_FALSE(menusEnabled());
    EXPECT_TRUE(window->topMenu(0)->menuAction()->isVisible());
    EXPECT_FALSE(window->Picture1->isVisible());
    frmMDILogo* logo = window->logoWindow();
    EXPECT_TRUE(logo->isVisible());
    EXPECT_TRUE(logo->isMdiChild());
    EXPECT_EQ(logo->Width(), 15360);
    // The design height of 768 pixels is 11520 twips at 15 twips to a pixel. The logo gets 610
    // less, 10910, and the tolerance of 15 allows for rounding to one whole pixel.
    EXPECT_NEAR(logo->Height(), 11520 - 610, 15);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Wrenfield, ZeriDudide Mode  (press any key to log-in)"));
    EXPECT_EQ(station.dialogs.transcript().first().text,
              QStringLiteral("Missing '") + window->values.LogoPicturePath
                  + QStringLiteral("'.  Without this file, you'll have no Wrenfield logo."));

    // A full-form form closing meanwhile does not bring the toolbar back.
    window->LeaveFullFormMode();
    EXPECT_FALSE(window->Picture1->isVisible());
}

// The mode can't be left by closing or minimizing. Both attempts bring the same message, and the
// minimized window comes back up by itself.
TEST_F(MainWindowTest, TechModeRefusesToCloseOrMinimize)
{
    enterTechMode();
    station.dialogs.answer(Answer::Ok, LockedText);
    EXPECT_FALSE(window->close());
    EXPECT_EQ(station.dialogs.transcript().last().title, SorryTitle);

    // A fresh answer is needed, because the one before it was used up by the refused close.
    station.dialogs.answer(Answer::Ok, LockedText);
    window->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isMinimized());
    EXPECT_EQ(station.dialogs.pending(), 0);
    EXPECT_TRUE(window->ZeriDudideMode());
    EXPECT_EQ(station.ending.endings(), 0);
}

TEST_F(MainWindowTest, TheLogoWindowRefusesCtrlAltAndEscape)
{
    enterTechMode();
    frmMDILogo* logo = window->logoWindow();
    // A chord is refused at the press of Ctrl or Alt already, and again at its key
    // (in the program the message box has the keyboard by then).
    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int refusals;
    };
    for (const Press& p : {Press{Qt::Key_Escape, Qt::NoModifier, 1}, Press{Qt::Key_X, Qt::ControlModifier, 2},
                           Press{Qt::Key_F4, Qt::AltModifier, 2}, Press{Qt::Key_K, Qt::ControlModifier, 2}}) {
        SCOPED_TRACE(QKeySequence(p.key | p.modifiers).toString().toStdString());
        // One answer for each message expected. The count of pending answers must then be zero,
        // which fails if the window refuses fewer times than listed.
        for (int i = 0; i < p.refusals; ++i)
            station.dialogs.answer(Answer::Ok, LockedText);
        QTest::keyClick(logo, p.key, p.modifiers);
        EXPECT_EQ(station.dialogs.pending(), 0);
        EXPECT_EQ(station.dialogs.transcript().last().title, SorryTitle);
        EXPECT_TRUE(window->ZeriDudideMode());
    }
}

// A key without modifiers opens the technician window but does not end the mode. With Shift held,
// a letter other than the unlock key is ignored, and adding Ctrl does not turn it into a refusal:
// the transcript keeps its length.
TEST_F(MainWindowTest, ThePlainKeysOpenTheTechnicianWindowAndOtherShiftLettersDoNothing)
{
    enterTechMode();
    int opened = 0;
    window->setTechReportOpener([&opened] { ++opened; });
    frmMDILogo* logo = window->logoWindow();
    const int told = int(station.dialogs.transcript().size());

    QTest::keyClick(logo, Qt::Key_J, Qt::ShiftModifier);
    QTest::keyClick(logo, Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(window->ZeriDudideMode());

    QTest::keyClick(logo, Qt::Key_J);
    EXPECT_EQ(opened, 1);
    // The invitation to press a key goes from the title once the technician window has been
    // opened, while the mode itself goes on.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Wrenfield, ZeriDudide Mode"));
    EXPECT_TRUE(window->ZeriDudideMode());
    EXPECT_EQ(int(station.dialogs.transcript().size()), told);
}

// Shift with the unlock key from the values undoes the mode completely: the logo and the
// technician window are destroyed, menus and toolbar come back, and the first call sheet page is
// shown.
TEST_F(MainWindowTest, TheUnlockChordLeavesTechMode)
{
    window->values.TechModeUnlockKey = 'Q';
    enterTechMode();
    QPointer<Form> techReport = new Form;
    techReport->setObjectName(QStringLiteral("frmTechReport"));
    // The guarded pointers turn null when their objects are deleted, so they show that both
    // windows are gone and not merely hidden. That is visible only after the deferred deletions
    // have run.
    QPointer<frmMDILogo> logo = window->logoWindow();

    QTest::keyClick(logo, Qt::Key_Q, Qt::ShiftModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window->ZeriDudideMode());
    EXPECT_TRUE(logo.isNull());
    EXPECT_EQ(window->logoWindow(), nullptr);
    EXPECT_TRUE(techReport.isNull());
    EXPECT_TRUE(window->Picture1->isVisible());
    EXPECT_TRUE(menusEnabled());
    EXPECT_EQ(pages.firstPageShown, 1);

    // The mode can be entered again; the logo is activated anew.
    enterTechMode();
}

// While the demonstration runs, Escape is still swallowed and the mode holds, but no message box
// opens that would have to be answered.
TEST_F(MainWindowTest, TheDemonstrationIsNotShownTheRefusal)
{
    enterTechMode();
    window->values.DemoRunning = true;
    const int told = int(station.dialogs.transcript().size());
    QTest::keyClick(window->logoWindow(), Qt::Key_Escape);
    EXPECT_EQ(int(station.dialogs.transcript().size()), told);
    EXPECT_TRUE(window->ZeriDudideMode());
}

// The demonstration's logo window takes technician mode as any other: Ctrl, Alt and
// Escape (the tour's Ctrl-PgDn among them) do nothing, a plain key opens the
// technician window.
TEST_F(MainWindowTest, TheDemonstrationsLogoWindowTakesTheModeAndItsKeyRules)
{
    // Set before the mode is entered, because the title is chosen on entry: it reads as the demo's
    // and not as the technician mode's.
    window->values.DemoRunning = true;
    int opened = 0;
    window->setTechReportOpener([&opened] { ++opened; });
    enterTechMode();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Wrenfield Demo"));
    frmMDILogo* logo = window->logoWindow();
    const int told = int(station.dialogs.transcript().size());
    QTest::keyClick(logo, Qt::Key_PageDown, Qt::ControlModifier);
    QTest::keyClick(logo, Qt::Key_F4, Qt::AltModifier);
    QTest::keyClick(logo, Qt::Key_Escape);
    EXPECT_EQ(int(station.dialogs.transcript().size()), told);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(window->ZeriDudideMode());
    QTest::keyClick(logo, Qt::Key_J);
    EXPECT_EQ(opened, 1);
}

TEST(LogoFrames, TenNestedFramesNarrowingInward)
{
    // Records the line width of every box drawn.
    class WidthRecordingCanvas : public test::RecordingCanvas {
    public:
        // Kept in step with the recorded items: the override adds one width and then lets the base
        // class record the box, so widths[i] belongs to items[i].
        QList<int> widths;

    protected:
        void drawBox(double x1, double y1, double x2, double y2, const QColor& colour, bool filled, int width) override
        {
            widths.append(width);
            RecordingCanvas::drawBox(x1, y1, x2, y2, colour, filled, width);
        }
    };
    WidthRecordingCanvas canvas;
    DrawLogoFrames(canvas, 15360, 10910);
    const QList<test::DrawnItem>& items = canvas.document().items;
    ASSERT_EQ(items.size(), 10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // The outermost frame lies 80 twips inside the edge and is 10 wide; each further one moves
        // in by 210 and loses 1. The last, i = 9, has an inset of 80 + 1890 = 1970, ends at 15360
        // - 1970 = 13390 on the right and is 1 wide.
        const double inset = 80 + 210 * i;
        EXPECT_EQ(items[i].kind, test::DrawnItem::Box);
        EXPECT_FALSE(items[i].filled);
        EXPECT_EQ(items[i].colour, QColor(192, 192, 192));
        EXPECT_DOUBLE_EQ(items[i].x, inset);
        EXPECT_DOUBLE_EQ(items[i].y, inset);
        EXPECT_DOUBLE_EQ(items[i].x2, 15360 - inset);
        EXPECT_DOUBLE_EQ(items[i].y2, 10910 - inset);
        EXPECT_EQ(canvas.widths[i], 10 - i);
    }
}

// Shift is looked at first: with it held, the unlock key alone has an effect, and even Escape or a
// Ctrl chord does nothing. Without Shift, Escape and whatever comes with Ctrl or Alt is refused,
// and the remaining keys open the technician window. So K gives three results: unlock with Shift,
// nothing with Ctrl and Shift, technician window when plain.
TEST(LogoKeys, WhatEachKeyDoesInTheLogoWindow)
{
    struct Case {
        int key;
        int shift;
        LogoKey expected;
    };
    const int unlock = 'K';
    const QList<Case> cases = {
        {vk::Escape, 0, LogoKey::Refuse},     {'A', CtrlMask, LogoKey::Refuse},
        {vk::Control, CtrlMask, LogoKey::Refuse}, {vk::F4, AltMask, LogoKey::Refuse},
        {'K', ShiftMask, LogoKey::Unlock},    {'J', ShiftMask, LogoKey::Nothing},
        {vk::Shift, ShiftMask, LogoKey::Nothing}, {'K', CtrlMask | ShiftMask, LogoKey::Nothing},
        {vk::Escape, ShiftMask, LogoKey::Nothing}, {'K', 0, LogoKey::ShowTechWindow},
        {vk::Return, 0, LogoKey::ShowTechWindow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " shift " << c.shift);
        EXPECT_EQ(ClassifyLogoKey(c.key, c.shift, unlock), c.expected);
    }
}

// Returning activates sheets 1 to 4 in turn so that each runs its activation, and leaves the
// fourth as the active one.
TEST_F(MainWindowTest, ReturnToCallsheetsPassesTheFocusThroughTheFourWindows)
{
    QStringList log;
    for (int n = 1; n <= 4; ++n) {
        auto* sheet = new FakeCallsheetWindow(n, log);
        window->mdiArea()->addSubWindow(sheet);
        sheet->Show();
        pages.windows[n - 1] = sheet;
    }
    // The MDI area activates frames, not the forms in them, so the frame is taken from the form's
    // parent. Starting at the third sheet makes the step to the first a real change of activation.
    QMdiSubWindow* third = qobject_cast<QMdiSubWindow*>(pages.windows[2]->parentWidget());
    window->mdiArea()->setActiveSubWindow(third);
    // Showing the sheets and choosing the third one have already logged activations, which must
    // not be mixed with those of the return.
    log.clear();

    window->ReturnToCallsheets();
    EXPECT_EQ(log, (QStringList{QStringLiteral("CS1"), QStringLiteral("CS2"), QStringLiteral("CS3"),
                                QStringLiteral("CS4")}));
    EXPECT_EQ(window->mdiArea()->activeSubWindow()->widget(), pages.windows[3]);
}
