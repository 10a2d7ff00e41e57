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

// On a 1024-pixel and on a wider screen the main window takes the start-up place and
// the call sheet windows stand in two columns of two, 50 twips apart, inside it. The
// 1024-pixel place is looked at before the window is shown, since the test platform
// pulls a shown window back onto its screen; the wider one after, with the borders.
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

    ArrangeMainWindows(*main, *set, QSize(1024, 738));
    EXPECT_EQ(main->frameGeometry(), pixelsOf(-90, -60, 15540, 11640));
    expectCallsheetPlaces();

    showMain();
    ArrangeMainWindows(*main, *set, QSize(1280, 994));
    EXPECT_EQ(main->frameGeometry(), pixelsOf(3675, 0, 15540, 11640));
    expectCallsheetPlaces();
}

TEST_F(WindowLayoutTest, TheMainWindowFollowsTheStartupWindowWhenThereIsOne)
{
    QWidget startup(nullptr, Qt::FramelessWindowHint);
    PlaceStartupWindow(startup, 1280);
    startup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&startup));
    ASSERT_EQ(startup.frameGeometry(), pixelsOf(3675, 0, 15540, 11640));

    showMain();
    ArrangeMainWindows(*main, *set, QSize(1024, 738), &startup);
    EXPECT_EQ(main->frameGeometry(), startup.frameGeometry());
}

TEST_F(WindowLayoutTest, DeskListsOfferTheOtherDesksOnceAndKeepTheirWindows)
{
    ArrangeMainWindows(*main, *set, QSize(1024, 738));
    frmCallSheet* first[5] = {nullptr, set->window(1), set->window(2), set->window(3), set->window(4)};
    ArrangeMainWindows(*main, *set, QSize(1024, 738));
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
    ArrangeMainWindows(*main, *set, QSize(1024, 738));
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
