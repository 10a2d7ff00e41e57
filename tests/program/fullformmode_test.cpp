// The main window's menus, toolbar and caption around the dispatch map on a copy of
// the sample installation: the map alone takes them away, and only while it shows and
// is the active window; the window switching of a desktop (another program's window
// and back) does not bring the map's mode back, nor stop the call sheets' refresh; and
// the windows stand after the map as they stood before it.

#include "support/sample_program.h"

#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "core/station.h"
#include "files/callsheetfile.h"
#include "jobs/ui/frmwipreview.h"
#include "map/ui/frmmap.h"
#include "startup/settings.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace wf {
namespace {

using test::SampleProgram;

const QDate Day(2026, 12, 17);  // a Thursday

struct FullFormModeTest : ::testing::Test {
    QTemporaryDir dir;
    std::unique_ptr<SampleProgram> p;
    // Another program's window on the same desktop.
    QWidget otherProgram;

    void SetUp() override
    {
        const QString folder = dir.path() + QStringLiteral("/wf");
        ASSERT_TRUE(test::MakeSampleCopy(folder, Day));
        // A second station in the office, whose saves this one takes in.
        QFile settings(folder + QStringLiteral("/server/Wf/Netdata/NetSttng"));
        ASSERT_TRUE(settings.open(QIODevice::ReadWrite));
        QByteArray lines = settings.readAll();
        ASSERT_TRUE(lines.startsWith("Pat Dale\r\n"));
        lines.replace(0, 8, "Pat Dale, Jo Kerr");
        settings.resize(0);
        settings.write(lines);
        settings.close();
        p = std::make_unique<SampleProgram>(folder, QDateTime(Day, QTime(9, 30)));
        ASSERT_TRUE(p->start());
        p->window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(p->window.get()));
        otherProgram.setWindowTitle(QStringLiteral("Another program"));
        otherProgram.resize(300, 200);
        otherProgram.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&otherProgram));
        activate(p->window.get());
    }
    void TearDown() override { p.reset(); }

    static void activate(QWidget* window)
    {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        SampleProgram::settle();
    }
    void press(Qt::Key key)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : p->window.get();
        QTest::keyClick(target, key);
        SampleProgram::settle();
    }
    void seconds(int n)
    {
        p->ticks.advance(10 * n);
        SampleProgram::settle();
    }
    frmMap* map() const { return qobject_cast<frmMap*>(SampleProgram::loaded(QStringLiteral("frmMap"))); }
    bool menusAndToolbarShow() const
    {
        for (int i = 0; i < frmMDIMenu::TopMenuCount; ++i)
            if (!p->window->topMenu(i)->menuAction()->isVisible())
                return false;
        return p->window->Picture1->isVisible();
    }
    // The main window's own caption: the clock and the notices, not the map's.
    ::testing::AssertionResult ownCaption() const
    {
        const QString caption = p->window->windowTitle();
        if (caption == QLatin1String("ChangingToFromFullForm") || caption.contains(QLatin1String(" Jobs, Scheduled for "))
            || !caption.contains(QLatin1Char(',')))
            return ::testing::AssertionFailure() << "caption \"" << caption.toStdString() << "\"";
        return ::testing::AssertionSuccess();
    }
    // Away to the other program and back, as a clerk's clicks do, then a second: the
    // window system tells the program it is no longer the active application and
    // activates the other window, then tells it it is active again before it
    // activates the main window.
    void switchAwayAndBack()
    {
        QEvent away(QEvent::ApplicationDeactivate);
        QCoreApplication::sendEvent(qApp, &away);
        activate(&otherProgram);
        QEvent back(QEvent::ApplicationActivate);
        QCoreApplication::sendEvent(qApp, &back);
        activate(p->window.get());
        seconds(1);
    }
    // The visible child windows, bottom to top.
    QList<QMdiSubWindow*> stacking() const
    {
        QList<QMdiSubWindow*> shown;
        for (QMdiSubWindow* sub : p->window->mdiArea()->subWindowList(QMdiArea::StackingOrder))
            if (sub->isVisible())
                shown.append(sub);
        return shown;
    }
};

// Another station on the same server renames the sheet window 1 shows, as its save
// does; the file's time moves on as a later write's would.
void OtherStationRenamesSheet(SampleProgram& p, int n, const QString& name)
{
    test::ScriptedDialogHost dialogs;
    ProgramClock clock;
    clock.setFixed(p.clock.now());
    ManualTickSource ticks{&clock};
    TestProgramEnd ending;
    test::RecordingProgressGauge progress;
    Environment env{&dialogs, &clock, &ticks, &ending, &p.printing, &progress};
    StationConfig config;
    config.installFolder = p.installFolder;
    config.driveMounts.insert(QStringLiteral("S:"), p.serverFolder);
    Station other(env, config);
    ASSERT_TRUE(GetLocalValues(other));
    other.catalogue.OpenCallsheetFile(true);
    CallsheetReadResult read = ReadCallsheetRecord(other, n);
    ASSERT_TRUE(read.whole()) << read.failure.toStdString();
    read.record.CustomerName = name;
    ASSERT_TRUE(WriteCllshtInfo(other, n, read.record));
    other.catalogue.CloseCallsheetFile();
    const QString path = other.paths.CllShtFlPath;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QFileInfo(path).lastModified().addSecs(2), QFileDevice::FileModificationTime));
}

TEST_F(FullFormModeTest, SwitchingProgramsLeavesTheMenusToolbarCaptionAndRefreshWithTheMapLoadedOrClosed)
{
    ASSERT_TRUE(map()) << "the map is loaded at start-up";
    ASSERT_FALSE(map()->isVisible());
    seconds(1);
    ASSERT_TRUE(menusAndToolbarShow());

    // The map loaded but never shown.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        switchAwayAndBack();
        EXPECT_TRUE(menusAndToolbarShow());
        EXPECT_TRUE(ownCaption());
        EXPECT_FALSE(map()->isVisible());
    }

    // Shown, the map has the whole window, also after a switch away and back.
    press(Qt::Key_F5);
    ASSERT_TRUE(map()->isVisible());
    EXPECT_FALSE(menusAndToolbarShow());
    switchAwayAndBack();
    EXPECT_FALSE(menusAndToolbarShow());
    EXPECT_TRUE(p->window->windowTitle().contains(QLatin1String(" Jobs, Scheduled for ")))
        << p->window->windowTitle().toStdString();

    // Closed again.
    for (int i = 0; i < 4 && map()->isVisible(); ++i)
        press(Qt::Key_Escape);
    ASSERT_FALSE(map()->isVisible());
    seconds(1);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        switchAwayAndBack();
        EXPECT_TRUE(menusAndToolbarShow());
        EXPECT_TRUE(ownCaption());
    }

    // The call sheets still take another station's save within the second.
    const int sheet = p->callsheets().page.PageFirstSheet;
    ASSERT_NO_FATAL_FAILURE(OtherStationRenamesSheet(*p, sheet, QStringLiteral("SAVED AT STATION TWO")));
    switchAwayAndBack();
    EXPECT_EQ(p->callsheets().window(1)->txtBox[0]->text(), QStringLiteral("SAVED AT STATION TWO"));
    EXPECT_TRUE(menusAndToolbarShow());
    EXPECT_EQ(p->dialogs.pending(), 0);
}

TEST_F(FullFormModeTest, AfterTheMapTheWindowsStandAsBefore)
{
    press(Qt::Key_F7);
    auto* jobs = qobject_cast<frmWipReview*>(SampleProgram::loaded(QStringLiteral("frmWipReview")));
    ASSERT_TRUE(jobs && jobs->isVisible());
    const QList<QMdiSubWindow*> before = stacking();
    ASSERT_FALSE(before.isEmpty());
    ASSERT_EQ(before.last()->widget(), jobs) << "the jobs window is in front";
    ASSERT_EQ(p->window->mdiArea()->activeSubWindow(), before.last());

    press(Qt::Key_F5);
    ASSERT_TRUE(map()->isVisible());
    for (int i = 0; i < 4 && map()->isVisible(); ++i)
        press(Qt::Key_Escape);
    ASSERT_FALSE(map()->isVisible());

    EXPECT_EQ(stacking(), before);
    EXPECT_EQ(p->window->mdiArea()->activeSubWindow(), before.last());
    EXPECT_TRUE(QApplication::focusWidget() && jobs->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(p->dialogs.pending(), 0);
}

} // namespace
} // namespace wf
