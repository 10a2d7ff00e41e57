#include "callsheets/callsheet_fixture.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "shell/ui/textbox.h"
#include "core/catalogue.h"
#include "core/filelock.h"
#include "core/station.h"
#include "core/text.h"
#include "jobs/jobhistory.h"
#include "jobs/wipreport.h"
#include "jobs/ui/frmwipreport.h"
#include "jobs/ui/frmwipreview.h"
#include "map/mapinstructions.h"
#include "map/mapwindow.h"
#include "map/ui/frmmap.h"
#include "schedule/schedule_test_fixture.h"
#include "schedule/ui/frmschdlist.h"
#include "schedule/ui/frmzonescheduler.h"
#include "files/stafftables.h"
#include "program/ui/frmmdimenu.h"
#include "support/recording_sound.h"
#include "support/test_station.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace wf;
using wf::test::TestStation;
namespace st = wf::schedtest;

namespace {

const QDate MapToday(2026, 3, 4);  // a Wednesday

// ---- The window's logic ----

QPoint at(const MapView& view)
{
    return QPoint(view.ViewHrz, view.ViewVrt);
}

MapGeometry panGeometry()
{
    MapGeometry g;
    g.CellW = 400;
    g.CellH = 320;
    g.HrzLast = 2;
    g.VrtLast = 1;
    g.HomeHrz = 1;
    g.HomeVrt = 1;
    g.HrzPos = {0, 18, 36};
    g.VrtPos = {0, 20};
    return g;
}

TEST(MapPanning, HomeAndEndToggleThroughTheSavedPosition)
{
    MapGeometry g = panGeometry();
    MapView view;
    // Home at the home position before any toggle goes to 0,0.
    view.ViewHrz = 1;
    view.ViewVrt = 1;
    EXPECT_TRUE(PanReaction(g, view, QStringLiteral("hm")));
    EXPECT_EQ(at(view), QPoint(0, 0));
    // Home, Home returns to where the first Home was pressed.
    view = MapView{2, 0, 0, 0};
    PanReaction(g, view, QStringLiteral("Hm"));
    EXPECT_EQ(at(view), QPoint(1, 1));
    PanReaction(g, view, QStringLiteral("Hm"));
    EXPECT_EQ(at(view), QPoint(2, 0));
    // End without a technician page changes nothing but repaints.
    EXPECT_TRUE(PanReaction(g, view, QStringLiteral("End")));
    EXPECT_EQ(at(view), QPoint(2, 0));
    g.TchPgSet = true;
    g.TchPgHrz = 0;
    g.TchPgVrt = 1;
    PanReaction(g, view, QStringLiteral("End"));
    EXPECT_EQ(at(view), QPoint(0, 1));
    PanReaction(g, view, QStringLiteral("End"));
    EXPECT_EQ(at(view), QPoint(2, 0));
}

TEST(MapPanning, StepsStopAtTheEdgesAndSpecialMovementsComeFirst)
{
    MapGeometry g = panGeometry();
    g.SpecialMovements = {{QStringLiteral("Rt"), 0, 0, 2, 1}};
    MapView view;
    EXPECT_FALSE(PanReaction(g, view, QStringLiteral("Up")));  // at the top edge: not even a repaint
    EXPECT_FALSE(PanReaction(g, view, QStringLiteral("Lt")));
    EXPECT_TRUE(PanReaction(g, view, QStringLiteral("Rt")));   // the special movement, not one step
    EXPECT_EQ(at(view), QPoint(2, 1));
    EXPECT_FALSE(PanReaction(g, view, QStringLiteral("Rt")));
    EXPECT_FALSE(PanReaction(g, view, QStringLiteral("Dn")));
    EXPECT_TRUE(PanReaction(g, view, QStringLiteral("Lt")));
    EXPECT_EQ(view.ViewHrz, 1);
    // A map of one position: nothing moves.
    MapGeometry single;
    MapView still;
    for (const char* v : {"Up", "Dn", "Lt", "Rt"})
        EXPECT_FALSE(PanReaction(single, still, QString::fromLatin1(v))) << v;
    int steps = 0;
    while (CycleStep(g, view, QStringLiteral("Right")))
        ++steps;
    EXPECT_EQ(steps, 1);
}

TEST(MapHits, EdgesAreOutsideAndTheOrderDecidesOverlaps)
{
    MapGeometry g;
    g.CellW = 400;
    g.CellH = 320;
    g.TchQty = 0;
    g.TchLstX[0] = 5000;
    g.TchLstY[0] = 5000;
    DayRoster roster;
    roster.RstrQty = 2;
    roster.entries[1].RstrIsJob = true;
    roster.entries[1].RstrX = 1000;
    roster.entries[1].RstrY = 1000;
    roster.entries[2].RstrIsJob = true;
    roster.entries[2].RstrX = 1200;
    roster.entries[2].RstrY = 1000;
    roster.LnQty = 1;
    roster.LnX[1] = 5000;
    roster.LnY[1] = 5200;
    roster.LnRstr[1] = 1;
    roster.RqstdLocationShown = true;
    roster.entries[0].RstrX = 1100;
    roster.entries[0].RstrY = 1000;
    const struct {
        double x, y;
        MapHit hit;
    } cases[] = {
        {1000, 1100, {}},                                 // the marker's left edge
        {1001, 1100, {MapHit::Marker, 1}},
        {1100, 1100, {MapHit::Marker, 1}},                // the location's edge: the marker below it
        {1150, 1100, {MapHit::RequestedLocation, 0}},     // the location first
        {1399, 1159, {MapHit::RequestedLocation, 0}},
        {1550, 1100, {MapHit::Marker, 2}},
        {1300, 1160, {}},                                 // half a cell down is the bottom edge
        {5100, 5100, {MapHit::Heading, 0}},
        {5100, 5250, {MapHit::ListLine, 1}},
        {7850, 5100, {}},                                 // the heading's right edge
    };
    for (const auto& c : cases)
        EXPECT_EQ(ItemAtPoint(g, roster, c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(MapGridText, APressWithoutMovementHasItsLeadingBlank)
{
    MapGeometry g;
    g.CellW = 400;
    g.CellH = 320;
    EXPECT_EQ(GridPositionText(g, 4100, 650, true), QStringLiteral(" [10*2]"));
    EXPECT_EQ(GridPositionText(g, 4100, 650, false), QStringLiteral("[10*2]"));
    EXPECT_EQ(GridPositionText(g, 399, 319, false), QStringLiteral("[0*0]"));
}

TEST(MapDensity, JobsSpreadOverTheirHours)
{
    DayRoster roster;
    const char* appointments[] = {"3/4 WED !", "3/4 WED 8-12", "3/4 WED 2", "3/4 WED 12-8"};
    for (const char* a : appointments) {
        RosterEntry& e = roster.entries[size_t(++roster.RstrQty)];
        e.RstrIsJob = true;
        e.RstrAppmnt = QString::fromLatin1(a);
    }
    RosterEntry& note = roster.entries[size_t(++roster.RstrQty)];
    note.RstrAppmnt = QStringLiteral("3/4 WED 9-5");
    const std::array<double, 24> rows = DensityRows(roster);
    double total = 0;
    for (int r = 1; r <= 24; ++r) {
        double expected = 0;
        if (r >= 10 && r <= 17)
            expected += 1.0 / 8;  // any time
        if (r >= 9 && r <= 12)
            expected += 1.0 / 4;  // 8 to 12
        if (r == 15)
            expected += 1;        // 2 pm, one hour
        if (r >= 13 && r <= 20)
            expected += 1.0 / 8;  // 12 to 8 pm
        EXPECT_DOUBLE_EQ(rows[size_t(r - 1)], expected) << r;
        total += rows[size_t(r - 1)];
    }
    EXPECT_DOUBLE_EQ(total, 4);
    EXPECT_EQ(DensityRowLabel(1), QStringLiteral("12:30 am"));
    EXPECT_EQ(DensityRowLabel(13), QStringLiteral("12:30 pm"));
    EXPECT_EQ(DensityRowLabel(24), QStringLiteral("11:30 pm"));
    EXPECT_EQ(DensityRows(DayRoster{}), (std::array<double, 24>{}));
}

TEST(MapTimeEntry, TheAppointmentTextOfTheBox)
{
    const struct {
        int daysAhead;
        const char* box;
        bool fullMonth;
        const char* text;
    } cases[] = {
        {0, "8-12", false, "4 WED 8-12 "},
        {1, "Any-Tm", false, "5 THU !  "},  // typed: one blank more than picked
        {1, "!", false, "5 THU ! "},        // picked from the list
        {0, "8-12", true, "3/4 WED 8-12 "},
        {25, "9-11", false, "3/29 SUN 9-11 "},
        {24, "9-11", false, "28 SAT 9-11 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeEntryAppointment(MapToday.addDays(c.daysAhead), MapToday, QString::fromLatin1(c.box), c.fullMonth),
                  QString::fromLatin1(c.text))
            << c.box;
}

// ---- The window in the main window, with real keys and clicks ----

QByteArray sampleMap()
{
    QFile file(QStringLiteral(WF_SAMPLE_DIR "/SAMPLE.map"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class MapWindowKeys : public ::testing::Test {
protected:
    TestStation t;
    TestStation second{t};
    Station& s = t.station();
    std::unique_ptr<frmMDIMenu> main;
    frmMap* map = nullptr;
    test::RecordingSound sound;

    void SetUp() override
    {
        t.clock.setFixed(QDateTime(MapToday, QTime(9, 0)));
        second.clock.setFixed(QDateTime(MapToday, QTime(9, 1)));
        writeTo(s.paths.MapFilePath, sampleMap());
        ASSERT_TRUE(FillTechList(s.techs, QStringLiteral("Rick Moreno, Lena Ortiz")));
        writeList({job(1001, "HARPER", "RM"), job(1002, "IVES", "RM"), job(1003, "JANSEN", "LO")});
        main = std::make_unique<frmMDIMenu>(t.env, t.installFolder());
        InstallDispatchMap(*main, s);
        main->resize(1100, 860);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        beforeMap();
        map = &MapFormOf(*main, s);
    }
    // The windows the program makes before the map at its start.
    virtual void beforeMap() {}
    void TearDown() override
    {
        main.reset();
    }
    static void writeTo(const QString& path, const QByteArray& bytes)
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
    static st::Line job(qint32 invoice, const char* name, const char* tech, const char* appointment = "3/4 WED 8-11")
    {
        st::Line l = st::job(invoice, appointment, tech);
        l.name = name;
        l.page = "101";
        l.column = "B";
        l.row = "3";
        return l;
    }
    void writeList(const std::vector<st::Line>& lines, const QString& path = QString())
    {
        QByteArray bytes;
        for (const st::Line& l : lines)
            bytes += st::recordOf(l);
        writeTo(path.isEmpty() ? s.paths.SchdListPath : path, bytes);
    }
    QStringList fileNames()
    {
        QStringList out;
        const QByteArray bytes = t.readFile(s.paths.SchdListPath);
        for (qsizetype at = 0; at + 96 <= bytes.size(); at += 96)
            out << QString::fromLatin1(bytes.mid(at + 4, 12)).trimmed();
        return out;
    }
    void openWithF5()
    {
        QTest::keyClick(main.get(), Qt::Key_F5);
        ASSERT_TRUE(map->isVisible());
        map->setFocus();
    }
    // A key as the keyboard gives it: to the map's control that has the focus.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && map->isAncestorOf(focus) ? focus : map, k, modifiers);
    }
    // A key as the keyboard gives it: to whatever has the focus.
    static void keyToFocus(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, k, modifiers);
        QApplication::processEvents();
    }
    bool mapHasTheKeys() const
    {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == map || map->isAncestorOf(focus)) &&
               main->mdiArea()->activeSubWindow() == map->parentWidget();
    }
    bool menusShown() const
    {
        for (QAction* top : main->menuBar()->actions())
            if (!top->isVisible())
                return false;
        return true;
    }
    QPoint pixelOf(double x, double y) const { return map->pixelOf(x, y); }
    // A press and release on a definite job's marker, the question answered Yes:
    // whether the technician list is then open.
    bool pressDefiniteMarker(int entry)
    {
        const RosterEntry& e = map->roster().entries[size_t(entry)];
        const QPoint marker = pixelOf(e.RstrX + 100, e.RstrY + 60);
        t.dialogs.answer(Answer::Yes, QStringLiteral("assigned as 'Definite'"));
        QTest::mousePress(map, Qt::LeftButton, {}, marker);
        QTest::mouseRelease(map, Qt::LeftButton, {}, marker);
        return map->lstTechs->isVisible();
    }
    // The list line of a roster entry.
    int lineOf(int entry) const
    {
        for (int n = 1; n <= map->roster().LnQty; ++n)
            if (map->roster().LnRstr[size_t(n)] == entry)
                return n;
        return 0;
    }
};

TEST_F(MapWindowKeys, F5OpensTodayInFullFormModeAndEscClosesOneLayerAPress)
{
    openWithF5();
    EXPECT_EQ(map->dayState().ShownDate, MapToday);
    EXPECT_EQ(map->roster().RstrQty, 3);
    EXPECT_TRUE(main->windowTitle().startsWith(QStringLiteral("3 Jobs, Scheduled for Wednesday, 3/4/26")));
    EXPECT_EQ(map->ViewHrz, map->geometry().HomeHrz);
    ASSERT_TRUE(main->menuItem(QStringLiteral("mnuMp")));
    EXPECT_TRUE(main->menuItem(QStringLiteral("mnuMp"))->isEnabled());

    // Every layer open: technician list, time entry, solo route, density box, calendar.
    map->lstTechs->show();
    map->roster().RqstdLocationShown = true;
    map->DisplayScheduleSetup();
    map->roster().SoloRouteTech = 1;
    key(Qt::Key_D);
    ASSERT_TRUE(map->pctDensity->isVisible());
    key(Qt::Key_C);
    ASSERT_TRUE(map->ctrDatePicker->isVisible());
    map->setFocus();
    const auto open = [&] {
        return std::vector<bool>{map->ctrDatePicker->isVisible(), map->pctDensity->isVisible(),
                                 map->roster().SoloRouteTech != 0, map->cboTimeEnter->isVisible()};
    };
    key(Qt::Key_Escape);
    EXPECT_EQ(open(), (std::vector<bool>{false, true, true, true}));
    key(Qt::Key_Escape);
    EXPECT_EQ(open(), (std::vector<bool>{false, false, true, true}));
    key(Qt::Key_Escape);
    EXPECT_EQ(open(), (std::vector<bool>{false, false, false, true}));
    key(Qt::Key_Escape);
    EXPECT_EQ(open(), (std::vector<bool>{false, false, false, false}));
    // Every repaint closes the technician list: it is opened again for its turn.
    map->lstTechs->show();
    map->setFocus();
    ASSERT_TRUE(map->lstTechs->isVisible()) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    key(Qt::Key_Escape);
    EXPECT_FALSE(map->lstTechs->isVisible());
    EXPECT_TRUE(map->isVisible());
    key(Qt::Key_Escape);
    EXPECT_FALSE(map->isVisible());
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Wrenfield"));
    // F5 shows it again, afresh.
    QTest::keyClick(main.get(), Qt::Key_F5);
    EXPECT_TRUE(map->isVisible());
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// Every showing of the map takes the keys, the second after Esc as the first; Esc
// gives the menus back.
TEST_F(MapWindowKeys, EachShowingHasTheFocusAndTakesTheKeys)
{
    main->setFocus();
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing);
        keyToFocus(Qt::Key_F5);
        ASSERT_TRUE(map->isVisible());
        EXPECT_TRUE(mapHasTheKeys());
        keyToFocus(Qt::Key_PageDown);
        EXPECT_EQ(map->dayState().ShownDate, MapToday.addDays(1));
        EXPECT_FALSE(menusShown());
        keyToFocus(Qt::Key_Escape);
        EXPECT_FALSE(map->isVisible());
        EXPECT_TRUE(menusShown());
    }
}

// A window over the map that closes leaves the map as it was, in front with its keys:
// Esc from a report started with Alt-F7 over the map, and a change to the job shown in
// the jobs window behind it (a dispatch) reloads that window without bringing it forward.
class MapUnderOtherWindows : public MapWindowKeys {
protected:
    void beforeMap() override
    {
        test::writeCallsheetFile(t, test::namedSheets(5));
        writeTo(s.paths.WipFilePath, st::makeJob(1001).toRecord() + st::makeJob(1002).toRecord());
        InstallCallsheetWindows(*main, s);
        InstallWipReview(*main, s);
        InstallWipReport(*main, s);
        QApplication::processEvents();
    }
};

TEST_F(MapUnderOtherWindows, EscFromAReportOverTheMapLeavesTheMapInFront)
{
    keyToFocus(Qt::Key_F5);
    ASSERT_TRUE(mapHasTheKeys());
    keyToFocus(Qt::Key_PageDown);
    keyToFocus(Qt::Key_F7, Qt::AltModifier);
    frmWipReport& report = WipReportFormOf(*main, s);
    ASSERT_TRUE(report.isVisible());
    keyToFocus(Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(map->isVisible());
    EXPECT_TRUE(mapHasTheKeys());
    keyToFocus(Qt::Key_PageUp);
    EXPECT_EQ(map->dayState().ShownDate, MapToday.addDays(-1));
    keyToFocus(Qt::Key_Escape);
    EXPECT_FALSE(map->isVisible());
    EXPECT_TRUE(menusShown());
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// A report started over the map as the dispatcher starts it (Alt and the right button
// on a job's list line): each question's box has the focus, a text answer shows its
// Enter button and Enter answers it, the check number's too, never adding a line break.
TEST_F(MapUnderOtherWindows, EachQuestionOfAReportStartedOverTheMapHasTheFocusWithItsEnter)
{
    s.net.LearningStepLevel = 4;
    keyToFocus(Qt::Key_F5);
    const int line = lineOf(1);
    ASSERT_GT(line, 0);
    QTest::mouseClick(map, Qt::RightButton, Qt::AltModifier,
                      pixelOf(map->roster().LnX[size_t(line)] + 300, map->roster().LnY[size_t(line)] + 90));
    QApplication::processEvents();
    frmWipReport& w = WipReportFormOf(*main, s);
    ASSERT_TRUE(w.isVisible());
    const struct {
        const char* answer;
        const char* step;  // the question asked next
    } answers[] = {{"Y", "CnfrmSchdEntry"}, {"Y", "CnfrmSchdClrclEntry"}, {"Y", "GetStrtTm"},
                   {"9:00", "GetEndTm"},    {"10:00", "GetWrkDscrptn"},    {"none", "AnyMoney"},
                   {"Y", "WhtKndMoney"},    {"K", "ChckNmSame"},           {"Y", "GetChckNmbr"},
                   {"1234", "HowMuch"}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.answer);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus && (focus == &w || w.isAncestorOf(focus))) << w.State.CurrentStep.toStdString();
        const QString text = QString::fromLatin1(a.answer);
        if (text.size() == 1) {
            QTest::keyClick(focus, text.at(0).toLatin1());
        } else {
            ASSERT_EQ(focus, w.txtEnter);
            QTest::keyClicks(focus, text);
            EXPECT_TRUE(w.cmdEnter->isVisible());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QApplication::processEvents();
        ASSERT_TRUE(IsStep(w.State.CurrentStep, a.step)) << w.State.CurrentStep.toStdString();
        ASSERT_EQ(t.dialogs.pending(), 0);
    }
    EXPECT_EQ(w.State.Money.ChckNmbr, QStringLiteral("1234"));
    EXPECT_EQ(QApplication::focusWidget(), w.txtEnter);
    EXPECT_FALSE(w.txtEnter->text().contains(QLatin1Char('\n')));
}

TEST_F(MapUnderOtherWindows, TheJobsWindowBehindTheMapStaysBehindWhenItsJobChanges)
{
    frmWipReview& review = WipReviewFormOf(*main, s);
    review.RequestJob(1002);
    QApplication::processEvents();
    ASSERT_EQ(review.Loaded.InvNmbr, 1002);
    keyToFocus(Qt::Key_F5);
    ASSERT_TRUE(mapHasTheKeys());
    ASSERT_EQ(AddJobHistoryEntry(s, 1002, QStringLiteral("Dsptchd to RM"), 3, false, QString()),
              HistoryEntryResult::Written);
    review.Timer1_Timer();
    QApplication::processEvents();
    EXPECT_TRUE(review.txtHistory->text().contains(QStringLiteral("Dsptchd to RM")));
    EXPECT_TRUE(mapHasTheKeys());
}

// A dispatch marked on the map writes its history line with the jobs window's edit
// saved first and the window showing the line at once: an edit typed there next is
// not taken for one made over another's change.
TEST_F(MapUnderOtherWindows, ADispatchOnTheMapKeepsTheJobsWindowsEditAndShowsItsLine)
{
    frmWipReview& review = WipReviewFormOf(*main, s);
    review.RequestJob(1002);
    QApplication::processEvents();
    ASSERT_EQ(review.Loaded.InvNmbr, 1002);
    review.txtDscrptn->setFocus();
    QTest::keyClicks(review.txtDscrptn, QStringLiteral("Door seal"));
    ASSERT_TRUE(review.Loaded.RcrdChngd);
    keyToFocus(Qt::Key_F5);
    ASSERT_TRUE(map->isVisible());
    const int line = lineOf(2);  // IVES, job 1002
    ASSERT_GT(line, 0);
    map->ToggleDispatched(line);
    EXPECT_EQ(t.readFile(s.paths.SchdListPath).mid(96 + 60, 1), QByteArray("\xD6"));
    Catalogue& files = s.catalogue;
    files.OpenJobsCurrentFile(false);
    const JobRecord stored = ReadJobRecord(files, 2);
    files.CloseJobsCurrentFile();
    EXPECT_EQ(RTrimBlanks(stored.Description), QStringLiteral("Door seal"));
    EXPECT_TRUE(RTrimBlanks(stored.History).endsWith(QStringLiteral("Dsptchd to RM")));
    EXPECT_EQ(stored.Status, DispatchedToTech);
    EXPECT_TRUE(review.txtHistory->text().contains(QStringLiteral("Dsptchd to RM")));
    EXPECT_TRUE(mapHasTheKeys());
    QTest::keyClicks(review.txtApplMk, QStringLiteral("GE"));
    ASSERT_TRUE(review.Loaded.RcrdChngd);
    review.Timer1_Timer();
    EXPECT_EQ(review.txtApplMk->text(), QStringLiteral("GE"));
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
}

// On a 1024 x 768 screen the opening view shows every technician's day list whole
// (its heading and its first lines), ready for a dispatch without a pan.
TEST_F(MapWindowKeys, TheOpeningViewOnA1024By768ScreenShowsTheTechniciansLists)
{
    main->resize(1024, 768);
    QApplication::processEvents();
    openWithF5();
    ASSERT_EQ(map->ViewHrz, map->geometry().HomeHrz);
    const QRect inSight = QRect(map->parentWidget()->mapTo(main->mdiArea()->viewport(), QPoint(0, 0)),
                                map->size())
                              .intersected(main->mdiArea()->viewport()->rect());
    const MapGeometry& g = map->geometry();
    ASSERT_GE(g.TchQty, 2);
    for (int t = 0; t <= g.TchQty; ++t) {
        SCOPED_TRACE(t);
        const double x = g.TchLstX[size_t(t)];
        const double y = g.TchLstY[size_t(t)];
        // The list's width and a heading with five lines under it.
        const QRect list(map->pixelOf(x, y), map->pixelOf(x + 2500, y + 6 * 195));
        EXPECT_TRUE(inSight.contains(list)) << list.x() << "," << list.y() << " " << list.right() << ","
                                            << list.bottom();
    }
}

TEST_F(MapWindowKeys, SpacePaintsTheOverviewWhileHeldAndBlocksOtherKeys)
{
    openWithF5();
    const QImage day = map->mapImage().image();
    QTest::keyPress(map, Qt::Key_Space);
    EXPECT_TRUE(map->OverviewHeld);
    const QImage overview = map->mapImage().image();
    EXPECT_NE(overview, day);
    QTest::keyPress(map, Qt::Key_Space, Qt::NoModifier, -1);  // a repeat changes nothing
    key(Qt::Key_C);
    EXPECT_FALSE(map->ctrDatePicker->isVisible());
    EXPECT_EQ(map->mapImage().image(), overview);
    QTest::keyRelease(map, Qt::Key_Space);
    EXPECT_FALSE(map->OverviewHeld);
    EXPECT_EQ(map->mapImage().image(), day);
}

TEST_F(MapWindowKeys, PgUpFromTodayShowsYesterdayFromTheArchiveAndPgDnReturns)
{
    writeList({job(990, "OLDER", "LO", "3/3 TUE 1-3")}, s.paths.SchdListArcPath);
    openWithF5();
    // A time entry open on today goes with its caption: no appointment is taken on a
    // past day.
    map->roster().RqstdLocationShown = true;
    map->DisplayScheduleSetup();
    ASSERT_TRUE(map->cboTimeEnter->isVisible());
    key(Qt::Key_PageUp);
    EXPECT_FALSE(map->cboTimeEnter->isVisible());
    EXPECT_FALSE(map->lblExplain->isVisible());
    map->roster().RqstdLocationShown = false;
    EXPECT_TRUE(map->dayState().PastDayView);
    EXPECT_EQ(map->dayState().ShownDate, MapToday.addDays(-1));
    ASSERT_EQ(map->roster().RstrQty, 1);
    EXPECT_EQ(map->roster().entries[1].RstrNm, QStringLiteral("Older"));
    EXPECT_EQ(map->surface().backColour(), PaletteColor(11));

    // No edits in the archive, not even on an empty spot.
    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, no edits are allowed in the Schedule Archive"));
    QTest::mouseClick(map, Qt::LeftButton, {}, QPoint(5, 700));
    EXPECT_EQ(t.dialogs.pending(), 0);

    // Ctrl+PgUp does nothing in the past-day view; PgDn comes back to today.
    key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_TRUE(map->dayState().PastDayView);
    key(Qt::Key_PageDown);
    EXPECT_FALSE(map->dayState().PastDayView);
    EXPECT_EQ(map->dayState().ShownDate, MapToday);
    EXPECT_EQ(map->roster().RstrQty, 3);
    // PgDn to a future day stays in the current view, and PgUp comes back.
    key(Qt::Key_PageDown);
    key(Qt::Key_PageUp);
    EXPECT_FALSE(map->dayState().PastDayView);
    EXPECT_EQ(map->dayState().ShownDate, MapToday);
}

TEST_F(MapWindowKeys, AnotherStationsWriteIsShownWithinOneWatchTick)
{
    openWithF5();
    ASSERT_EQ(map->roster().RstrQty, 3);
    writeList({job(1001, "HARPER", "RM"), job(1002, "IVES", "RM"), job(1003, "JANSEN", "LO"),
               job(1004, "KOVAC", "LO")},
              second.station().paths.SchdListPath);
    const int beeps = sound.beeps;
    QMetaObject::invokeMethod(map->tmrReload, "timeout", Qt::DirectConnection);
    EXPECT_EQ(map->roster().RstrQty, 4);
    EXPECT_EQ(sound.beeps, beeps + 1);
    EXPECT_TRUE(main->windowTitle().startsWith(QStringLiteral("4 Jobs")));
}

TEST_F(MapWindowKeys, ADragAndDropResequencesTheFile)
{
    openWithF5();
    // Show the technicians' page, where the lists stand.
    key(Qt::Key_End);
    const DayRoster& roster = map->roster();
    const int from = lineOf(3);  // JANSEN of LO
    ASSERT_GT(from, 0);
    const QPoint press = pixelOf(roster.LnX[size_t(from)] + 300, roster.LnY[size_t(from)] + 90);
    // Onto RM's list, below its second line.
    const MapGeometry& g = map->geometry();
    const QPoint drop = pixelOf(g.TchLstX[1] + 900, g.TchLstY[1] + 100 + 2 * 200 + 50);
    QTest::mousePress(map, Qt::LeftButton, {}, press);
    ASSERT_TRUE(map->lblMoveItem->isVisible());
    QMouseEvent move(QEvent::MouseMove, drop, map->mapToGlobal(drop), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(map, &move);
    QTest::mouseRelease(map, Qt::LeftButton, {}, drop);
    EXPECT_FALSE(map->lblMoveItem->isVisible());
    EXPECT_EQ(fileNames(), (QStringList{"HARPER", "IVES", "JANSEN"}));
    const QByteArray bytes = t.readFile(s.paths.SchdListPath);
    EXPECT_EQ(bytes.mid(2 * 96 + 47, 2), QByteArray("RM"));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(MapWindowKeys, AReassignmentThroughTheTechnicianListWritesTheTechnician)
{
    writeList({job(1001, "HARPER", "RM"), job(1002, "IVES", "RM"), job(1003, "JANSEN", "LO")});
    openWithF5();
    // HARPER is definite: the question first, then the list is chosen by a click.
    ASSERT_TRUE(pressDefiniteMarker(1));
    EXPECT_EQ(t.dialogs.transcript().back().title, QStringLiteral("Caution: Assigned as Definite!"));
    QListWidgetItem* lena = map->lstTechs->item(2);
    QTest::mouseClick(map->lstTechs->viewport(), Qt::LeftButton, {}, map->lstTechs->visualItemRect(lena).center());
    EXPECT_FALSE(map->lstTechs->isVisible());
    const QByteArray bytes = t.readFile(s.paths.SchdListPath);
    EXPECT_EQ(bytes.mid(47, 3), QByteArray("LOT"));
    EXPECT_EQ(map->roster().entries[1].RstrTech, QStringLiteral("LO"));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(MapWindowKeys, ATimeEntryFromACallSheetFillsItsBoxAndClosesTheMap)
{
    QLineEdit appointment;
    QLineEdit city;
    QWidget sheet;
    map->ShowRequest(&sheet, QStringLiteral("NEWELL, PAT"), QStringLiteral("12 Elm St [101B3]"), &city, &appointment);
    ASSERT_TRUE(map->isVisible());
    EXPECT_TRUE(map->roster().RqstdLocationShown);
    EXPECT_NE(map->roster().entries[0].RstrX, 0);
    EXPECT_NE(main->windowTitle().indexOf(QStringLiteral("Estimated miles")), -1);
    map->setFocus();
    key(Qt::Key_F1);
    ASSERT_TRUE(map->cboTimeEnter->isVisible());
    // Not a time: refused, the entry stays open.
    QLineEdit* edit = map->cboTimeEnter->edit;
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("soon"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, your entry is not a valid time reference."));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(map->cboTimeEnter->isVisible());
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("8-12"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(map->isVisible());
    EXPECT_EQ(appointment.text(), QStringLiteral("4 WED 8-12 "));
    EXPECT_EQ(appointment.cursorPosition(), appointment.text().size());
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// Up and Down in the time entry's box go through its list, each item's text in the box
// and nothing taken, until Enter takes the one reached.
TEST_F(MapWindowKeys, UpAndDownInTheTimeEntryMoveThroughItsListAndEnterTakesTheItem)
{
    QLineEdit appointment;
    QWidget sheet;
    map->ShowRequest(&sheet, QStringLiteral("NEWELL, PAT"), QStringLiteral("12 Elm St [101B3]"), nullptr, &appointment);
    map->setFocus();
    key(Qt::Key_F1);
    ASSERT_TRUE(map->cboTimeEnter->isVisible());
    QLineEdit* edit = map->cboTimeEnter->edit;
    QListWidget* list = map->cboTimeEnter->list;
    ASSERT_EQ(QApplication::focusWidget(), edit);
    ASSERT_GE(list->count(), 3);
    const int hrz = map->ViewHrz;
    const int vrt = map->ViewVrt;
    const struct {
        Qt::Key key;
        int row;
    } steps[] = {{Qt::Key_Down, 0}, {Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}};
    for (const auto& step : steps) {
        keyToFocus(step.key);
        EXPECT_EQ(list->currentRow(), step.row);
        EXPECT_EQ(edit->text(), list->item(step.row)->text());
        EXPECT_TRUE(map->cboTimeEnter->isVisible()) << "a move takes nothing";
        EXPECT_TRUE(appointment.text().isEmpty());
    }
    EXPECT_EQ(map->ViewHrz, hrz);
    EXPECT_EQ(map->ViewVrt, vrt);
    keyToFocus(Qt::Key_Return);
    EXPECT_FALSE(map->isVisible());
    EXPECT_EQ(appointment.text(), QStringLiteral("4 WED ") + list->item(1)->text() + QLatin1Char(' '));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// Asked from the jobs-current window, the time taken becomes a new schedule line for
// the job shown there, its appointment in the line's box and the technician's box next;
// only the time entry closes.
TEST_F(MapWindowKeys, ATimeEntryFromTheJobsCurrentWindowOpensANewScheduleLineForTheJob)
{
    JobRecord harper = st::makeJob(1002);
    harper.CustomerName = QStringLiteral("HARPER, JOHN");
    harper.CustomerAddress = QStringLiteral("12 ELM ST [101B3]");
    writeTo(s.paths.WipFilePath, st::makeJob(1001).toRecord() + harper.toRecord());
    InstallWipReview(*main, s);
    frmWipReview& review = WipReviewFormOf(*main, s);
    review.RequestJob(1002);
    QApplication::processEvents();
    ASSERT_EQ(review.Loaded.InvNmbr, 1002);
    // The list's date picker would wait, modal, for a day: it is only counted.
    int pickerRequests = 0;
    SchdListFormOf(*main, s).openDatePicker = [&pickerRequests](QWidget*) { ++pickerRequests; };

    map->ShowRequest(&review, review.txtCstmrNm->text(), review.txtCstmrAddrs->text(), review.txtCstmrCty, nullptr);
    ASSERT_TRUE(map->isVisible());
    map->setFocus();
    key(Qt::Key_F1);
    ASSERT_TRUE(map->cboTimeEnter->isVisible());
    QLineEdit* edit = map->cboTimeEnter->edit;
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("8-12"));
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
    // The map stays under the list, which returns to it once the line is recorded.
    EXPECT_TRUE(map->isVisible());
    EXPECT_FALSE(map->cboTimeEnter->isVisible());
    frmSchdList* list = qobject_cast<frmSchdList*>(Form::findLoaded(QStringLiteral("frmSchdList")));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->editing());
    EXPECT_EQ(list->boxes[frmSchdList::Inv]->text(), QStringLiteral("01002"));
    EXPECT_EQ(list->boxes[frmSchdList::DtTm]->text(), QStringLiteral("4 WED 8-12 "));
    EXPECT_EQ(QApplication::focusWidget(), list->boxes[frmSchdList::Tech]);
    EXPECT_EQ(pickerRequests, 0) << "the appointment comes from the map, not from a calendar";
}

TEST_F(MapWindowKeys, AnyTimePickedFromTheListEndsTheAppointmentWithTheMark)
{
    QLineEdit appointment;
    QWidget sheet;
    map->ShowRequest(&sheet, QStringLiteral("Newell"), QStringLiteral("12 Elm St [101B3]"), nullptr, &appointment);
    // A left press on the requested location opens the time entry.
    const RosterEntry& at = map->roster().entries[0];
    QTest::mouseClick(map, Qt::LeftButton, {}, pixelOf(at.RstrX + 100, at.RstrY + 60));
    ASSERT_TRUE(map->cboTimeEnter->isVisible());
    EXPECT_EQ(map->lblExplain->text(), QStringLiteral("schedule for TODAY"));
    QListWidget* list = map->cboTimeEnter->list;
    const QList<QListWidgetItem*> any = list->findItems(QStringLiteral("Any-Tm"), Qt::MatchExactly);
    ASSERT_EQ(any.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(any.first()).center());
    EXPECT_EQ(appointment.text(), QStringLiteral("4 WED ! "));
    EXPECT_FALSE(map->isVisible());
}

TEST_F(MapWindowKeys, ADefiniteAnswerWithoutAChosenTechnicianKeepsTheJobDefinite)
{
    openWithF5();
    const QByteArray before = t.readFile(s.paths.SchdListPath);
    const RosterEntry& harper = map->roster().entries[1];
    ASSERT_TRUE(pressDefiniteMarker(1));
    EXPECT_EQ(harper.RstrDefOrTnt, QStringLiteral("T"));
    key(Qt::Key_Escape);
    EXPECT_FALSE(map->lstTechs->isVisible());
    EXPECT_EQ(harper.RstrDefOrTnt, QStringLiteral("D"));
    // The next write-back (a mark on another line) stores no "T".
    const int line = lineOf(2);
    ASSERT_GT(line, 0);
    map->ToggleArrived(line);
    EXPECT_EQ(t.readFile(s.paths.SchdListPath).mid(49, 1), QByteArray("D"));
    EXPECT_EQ(t.readFile(s.paths.SchdListPath).mid(96 + 60, 1), QByteArray("\xDF"));
    EXPECT_EQ(t.readFile(s.paths.SchdListPath).left(96), before.left(96));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(MapWindowKeys, InTechnicianModeKeysStayOnTheMap)
{
    InstallSchdList(*main, s);
    openWithF5();
    main->setZeriDudideMode(true);
    // F6 opens the schedule list through the program-wide handler, which the map
    // passes no key to in technician mode.
    key(Qt::Key_F6);
    EXPECT_EQ(Form::findLoaded(QStringLiteral("frmSchdList")), nullptr);
    key(Qt::Key_Escape);
    EXPECT_FALSE(map->isVisible());
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Wrenfield, ZeriDudide Mode"));
    main->setZeriDudideMode(false);
    main->menuItem(QStringLiteral("mnuMp"))->trigger();
    ASSERT_TRUE(map->isVisible());
    map->setFocus();
    key(Qt::Key_F6);
    EXPECT_NE(Form::findLoaded(QStringLiteral("frmSchdList")), nullptr);
}

TEST_F(MapWindowKeys, RequestsWithoutAUsableGridLeaveTheMapHidden)
{
    QLineEdit appointment;
    t.dialogs.answer(Answer::Ok, QStringLiteral("no indication here of a grid reference"));
    map->ShowRequest(nullptr, QStringLiteral("Pat"), QStringLiteral("12 Elm St"), nullptr, &appointment);
    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, the grid information is not usable for map display"));
    map->ShowRequest(nullptr, QStringLiteral("Pat"), QStringLiteral("12 Elm St [XYZ]"), nullptr, &appointment);
    EXPECT_FALSE(map->isVisible());
    EXPECT_FALSE(map->roster().RqstdLocationShown);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(MapWindowKeys, APressOnAnEmptySpotCopiesTheGridPosition)
{
    openWithF5();
    const QPoint spot(20, 700);
    QTest::mousePress(map, Qt::MiddleButton, {}, spot);
    EXPECT_TRUE(map->GridShown);
    EXPECT_TRUE(main->windowTitle().startsWith(QStringLiteral("Your grid position is  [")));
    QTest::mouseRelease(map, Qt::MiddleButton, {}, spot);
    const QPointF at = map->mapPoint(spot);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), GridPositionText(map->geometry(), at.x(), at.y(), true));
    EXPECT_FALSE(map->GridShown);
}

TEST_F(MapWindowKeys, TheRightButtonMenuOnAnEmptySpotAndArrowsBesideTheTimeEntry)
{
    openWithF5();
    t.dialogs.answerOption(3, QStringLiteral("What feature would you like to access?"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("You'll find a nice command summary"));
    QTest::mouseClick(map, Qt::RightButton, {}, QPoint(20, 700));
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_FALSE(map->GridShown);

    // Up and Down pan while the time entry is hidden (the sample's Down from the towns
    // goes to the technicians' lists, Up comes back) and stay in its list while shown.
    map->ViewHrz = 0;
    map->ViewVrt = 0;
    key(Qt::Key_Down);
    EXPECT_EQ(map->ViewHrz, 1);
    key(Qt::Key_Up);
    EXPECT_EQ(map->ViewHrz, 0);
    map->roster().RqstdLocationShown = true;
    map->DisplayScheduleSetup();
    key(Qt::Key_Down);
    EXPECT_EQ(map->ViewHrz, 0);
}

TEST_F(MapWindowKeys, ARightPressOnALineWithoutTelephoneDoesNothing)
{
    writeList({job(1001, "HARPER", "RM")});
    QFile list(s.paths.SchdListPath);
    ASSERT_TRUE(list.open(QIODevice::ReadWrite));
    list.seek(16);
    list.write(QByteArray(12, ' '));
    list.close();
    openWithF5();
    key(Qt::Key_End);
    int dialled = 0;
    map->showDialer = [&dialled](const QString&) { ++dialled; };
    const int line = lineOf(1);
    ASSERT_GT(line, 0);
    const QPoint at = pixelOf(map->roster().LnX[size_t(line)] + 300, map->roster().LnY[size_t(line)] + 90);
    QTest::mouseClick(map, Qt::RightButton, {}, at);
    EXPECT_EQ(dialled, 0);
    EXPECT_FALSE(map->KeepViewOnActivate);
    // With a telephone the dialer is shown, and coming back keeps the view.
    writeList({job(1001, "HARPER", "RM")});
    map->ReloadIfChanged(true);
    QTest::mouseClick(map, Qt::RightButton, {}, at);
    EXPECT_EQ(dialled, 1);
    EXPECT_TRUE(map->KeepViewOnActivate);
}

TEST_F(MapWindowKeys, TheDensityKeyShowsTheChartOfTheDay)
{
    openWithF5();
    key(Qt::Key_D);
    ASSERT_TRUE(map->pctDensity->isVisible());
    // Three jobs of 8 to 11: a third of each over the hours from 8 to 11.
    for (int r = 1; r <= 24; ++r)
        EXPECT_DOUBLE_EQ(map->densityRows()[size_t(r - 1)], r >= 9 && r <= 11 ? 1.0 : 0.0) << r;
    EXPECT_GT(map->pctDensity->x(), map->width() / 3);
    key(Qt::Key_D);
    EXPECT_FALSE(map->pctDensity->isVisible());
}

// Z shows the zone loads of the day the map shows, and the map opened afterwards takes
// the day the zone scheduler shows.
TEST_F(MapWindowKeys, ZShowsTheZoneLoadsOfTheShownDay)
{
    openWithF5();
    key(Qt::Key_PageDown);
    const QDate shown = map->dayState().ShownDate;
    ASSERT_EQ(shown, MapToday.addDays(1));
    key(Qt::Key_Z);
    frmZoneScheduler& zones = ZoneSchedulerFormOf(*main, s);
    ASSERT_TRUE(zones.isVisible());
    EXPECT_EQ(zones.shownDay(), shown);
    EXPECT_EQ(map->zoneSchedulerDate(), shown);
}

} // namespace

namespace {

// F1 at the end of a call sheet's address with a grid reference shows it on the map;
// the time taken there lands in the sheet's date-and-time box.
TEST(MapFromACallSheet, F1AtTheEndOfAGridAddressAsksTheMapAndTheTimeComesBack)
{
    TestStation ts;
    Station& s = ts.station();
    ts.clock.setFixed(QDateTime(MapToday, QTime(9, 0)));
    QFile mapFile(s.paths.MapFilePath);
    ASSERT_TRUE(mapFile.open(QIODevice::WriteOnly));
    mapFile.write(sampleMap());
    mapFile.close();
    // The sheets are this desk's: only an editable sheet's boxes take the keyboard.
    s.stations.StationNumber = 1;
    test::writeCallsheetFile(ts, test::namedSheets(2));
    auto main = std::make_unique<frmMDIMenu>(ts.env, ts.installFolder());
    InstallDispatchMap(*main, s);
    CallsheetWindowSet& set = InstallCallsheetWindows(*main, s);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    frmCallSheet& sheet = *set.window(1);
    TextBox* address = sheet.txtBox[1];
    address->setPlainText(QStringLiteral("12 Elm St [101B3]"));
    address->moveCursor(QTextCursor::End);
    address->setFocus();
    QTest::keyClick(address, Qt::Key_F1);
    frmMap& map = MapFormOf(*main, s);
    ASSERT_TRUE(map.isVisible());
    EXPECT_TRUE(map.roster().RqstdLocationShown);
    EXPECT_EQ(map.RqstAppmntBx.data(), sheet.txtBox[12]);
    QTest::keyClick(&map, Qt::Key_F1);
    ASSERT_TRUE(map.cboTimeEnter->isVisible());
    QLineEdit* edit = map.cboTimeEnter->edit;
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("8-12"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(map.isVisible());
    EXPECT_EQ(sheet.txtBox[12]->text(), QStringLiteral("4 WED 8-12 "));
    EXPECT_EQ(ts.dialogs.pending(), 0);
    main.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
