#include "program/ui/windowlayout.h"
#include "callsheets/ui/callsheetdesk.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "platform/ui/keys.h"
#include "program/ui/frmmdimenu.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace wf;
using namespace wf::test;

namespace {

QRect pixelsOf(double left, double top, double width, double height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

// A main window and its call sheet window set, before anything is arranged, at a
// station of four desks where this one is desk 2.
class WindowLayoutTest : public testing::Test {
protected:
    void SetUp() override
    {
        Station& s = ts.station();
        const char* captions[] = {"", "Ann's", "Bob's", "Cal's", "Dee's"};
        for (int i = 1; i <= 4; ++i)
            s.stations.StationDeskCaptions[i] = QString::fromLatin1(captions[i]);
        s.stations.StationCount = 4;
        s.stations.StationNumber = 2;
        main = std::make_unique<frmMDIMenu>(ts.env, ts.installFolder());
        set = new CallsheetWindowSet(*main, s);
    }
    void TearDown() override
    {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void showMain()
    {
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    }

    QMdiSubWindow* sub(int k) { return qobject_cast<QMdiSubWindow*>(set->window(k)->parentWidget()); }

    TestStation ts;
    std::unique_ptr<frmMDIMenu> main;
    CallsheetWindowSet* set = nullptr;
};

} // namespace

TEST(StartupWindowPlace, BordersFallOutsideA1024PixelScreenOrAgainstTheRightOfAWiderOne)
{
    const struct {
        int screenWidth;
        double left, top;
    } cases[] = {{800, -90, -60}, {1024, -90, -60}, {1025, 15375 - 15525, 0}, {1280, 3675, 0}, {1920, 13275, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screenWidth);
        const WindowPlace place = StartupWindowPlace(c.screenWidth);
        EXPECT_EQ(place.Left, c.left);
        EXPECT_EQ(place.Top, c.top);
        EXPECT_EQ(place.Width, 15540);
        EXPECT_EQ(place.Height, 11640);
        if (c.screenWidth > 1024)
            EXPECT_EQ(place.Left + place.Width, c.screenWidth * 15 + 15) << "right edge 15 twips past the screen";
    }
}

// The main window's frame on a free area, for the borders of several window systems:
// the title bar at the free area's top, the free width spanned where the inside keeps
// the design's 1024 pixels, else the design width from the left edge with the borders
// outside the screen; the start-up window's height throughout.
TEST(MainWindowFrame, TheTitleBarIsOnTheScreenAndTheWindowSpansTheFreeWidth)
{
    const QMargins none, thin(1, 21, 1, 1), wide(4, 23, 4, 4);
    const struct {
        const char* what;
        QRect available;
        QMargins borders;
        QRect frame;
    } cases[] = {
        {"1024 x 768, no borders", {0, 0, 1024, 768}, none, {0, 0, 1024, 776}},
        {"1024 x 768, thin borders", {0, 0, 1024, 768}, thin, {-1, 0, 1026, 776}},
        {"1024 x 768, wide borders", {0, 0, 1024, 768}, wide, {-4, 0, 1032, 776}},
        {"800 x 600", {0, 0, 800, 600}, thin, {-1, 0, 1026, 776}},
        {"1280 x 1024, thin borders", {0, 0, 1280, 1024}, thin, {0, 0, 1280, 776}},
        {"1280 x 1024, wide borders", {0, 0, 1280, 1024}, wide, {0, 0, 1280, 776}},
        {"1026 wide, thin borders", {0, 0, 1026, 768}, thin, {0, 0, 1026, 776}},
        {"1027 wide, wide borders", {0, 0, 1027, 768}, wide, {-4, 0, 1032, 776}},
        {"a panel above and left", {48, 30, 1872, 1050}, thin, {48, 30, 1872, 776}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect frame = MainWindowFrame(c.available, c.borders);
        EXPECT_EQ(frame, c.frame);
        EXPECT_EQ(frame.top(), c.available.top()) << "the title bar is on the screen";
        EXPECT_GE(frame.marginsRemoved(c.borders).width(), 1024) << "the inside keeps the design width";
        EXPECT_LE(frame.left(), c.available.left()) << "no strip at the left";
    }
}

// Start-up lays the main window out before it is shown, when the window system has
// not framed it yet; once shown and framed, its frame is placed again with the borders.
// The call sheet windows stand in two columns of two, 50 twips apart, inside it.
TEST_F(WindowLayoutTest, MainWindowAndCallsheetWindowsTakeTheirPlacesOnEitherScreen)
{
    const auto expectCallsheetPlaces = [this] {
        const struct {
            double left, top;
        } places[5] = {{}, {0, 30}, {0, 5270}, {7710, 30}, {7710, 5270}};
        for (int k = 1; k <= 4; ++k) {
            SCOPED_TRACE(k);
            frmCallSheet* w = set->window(k);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->Tag, QStringLiteral("CS%1").arg(k));
            EXPECT_EQ(sub(k)->mdiArea(), main->mdiArea());
            EXPECT_EQ(sub(k)->geometry(), pixelsOf(places[k].left, places[k].top, 7660, 5190));
            EXPECT_EQ(w->cboAdList->pos(), QPoint(twipsToPixels(700), twipsToPixels(75)));
            EXPECT_EQ(w->lstDbase->geometry().size(), pixelsOf(0, 0, 6100, 4930).size());
            EXPECT_EQ(w->lstDbase->y(), twipsToPixels(40));
        }
    };

    const QRect narrow(0, 0, 1024, 738);
    ArrangeMainWindows(*main, *set, narrow);
    EXPECT_EQ(main->frameGeometry(), QRect(0, 0, 1024, 776)) << "not framed yet";
    expectCallsheetPlaces();

    showMain();
    const QMargins borders(main->geometry().left() - main->frameGeometry().left(),
                           main->geometry().top() - main->frameGeometry().top(),
                           main->frameGeometry().right() - main->geometry().right(),
                           main->frameGeometry().bottom() - main->geometry().bottom());
    ASSERT_GT(borders.top(), 0) << "the test platform frames its windows";
    // The test platform pulls a frame that would start left of the screen back onto it.
    const QRect framed = MainWindowFrame(narrow, borders);
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->frameGeometry().size() == framed.size(); }, 2000))
        << "framed, the borders come outside the design width " << main->frameGeometry().width();
    EXPECT_EQ(main->frameGeometry().top(), 0);
    EXPECT_EQ(main->width(), 1024);

    const QRect wide(0, 0, 1280, 994);
    ArrangeMainWindows(*main, *set, wide);
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->frameGeometry() == QRect(0, 0, 1280, 776); }, 2000));
    EXPECT_EQ(main->geometry().top(), borders.top()) << "the inside below the title bar";
    expectCallsheetPlaces();
}

// The start-up window stands against the right edge of a wide screen; the main window
// that follows it spans the screen instead, leaving no strip at the left.
TEST_F(WindowLayoutTest, OnAWideScreenTheMainWindowSpansItWhereTheStartupWindowStoodAtTheRight)
{
    QWidget startup(nullptr, Qt::FramelessWindowHint);
    PlaceStartupWindow(startup, 1280);
    startup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&startup));
    ASSERT_EQ(startup.frameGeometry(), pixelsOf(3675, 0, 15540, 11640));

    showMain();
    ArrangeMainWindows(*main, *set, QRect(0, 0, 1280, 994));
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->frameGeometry() == QRect(0, 0, 1280, 776); }, 2000))
        << main->frameGeometry().x() << "," << main->frameGeometry().y() << " " << main->frameGeometry().width();
}

TEST_F(WindowLayoutTest, DeskListsOfferTheOtherDesksOnceAndKeepTheirWindows)
{
    ArrangeMainWindows(*main, *set, QRect(0, 0, 1024, 738));
    frmCallSheet* first[5] = {nullptr, set->window(1), set->window(2), set->window(3), set->window(4)};
    ArrangeMainWindows(*main, *set, QRect(0, 0, 1024, 738));
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(set->window(k), first[k]) << "a window that exists is not made again";
        QListWidget* list = set->window(k)->lstSlctDsk;
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
        EXPECT_EQ(items, QStringList({"Ann's", "Cal's", "Dee's"}));
        EXPECT_EQ(list->height(), twipsToPixels(4 * 180));
    }
}

TEST_F(WindowLayoutTest, WithTwoDesksTheDeskListsStayAsTheyAre)
{
    ts.station().stations.StationCount = 2;
    ArrangeMainWindows(*main, *set, QRect(0, 0, 1024, 738));
    for (int k = 1; k <= 4; ++k)
        set->window(k)->lstSlctDsk->addItem(QStringLiteral("kept"));
    const int height = set->window(1)->lstSlctDsk->height();

    FillDeskLists(*set);
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        QListWidget* list = set->window(k)->lstSlctDsk;
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("kept"));
        EXPECT_EQ(list->height(), height);
    }
}
