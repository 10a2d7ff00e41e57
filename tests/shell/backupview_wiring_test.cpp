/*
 * Drives the backup view through the main window as a user would: Alt-F1, or an Alt-click on the
 * F1 button, opens the folder chooser, accepting a day's folder turns the view on, and a Yes to
 * the reminder turns it off again. The window comes first, then the timers, then the registration
 * of the view, and only after that are keys or clicks sent. The outcome is read from the Station,
 * whose mode flag and paths switch together, and from the window's background and title.
 */
#include "core/station.h"
#include "platform/ui/keys.h"
#include "program/ui/frmmdimenu.h"
#include "program/ui/maintimers.h"
#include "startup/ui/backupview.h"
#include "startup/ui/frmcopyupdates.h"
#include "support/folder_list_keys.h"
#include "support/test_station.h"

#include <QApplication>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace wf;
using test::TestStation;

namespace {

TEST(BackupViewWiring, AltF1EntersAndTheRemindersYesReturns)
{
    TestStation ts;
    ts.writeFile("local/LclData/LclSttng", "F:\r\nx\r\nAnn Lee\r\n 0 \r\n");
    // Day1 gets a NetSttng file of its own and Backups gets none, which sets the accepted folder
    // apart from the refused one below.
    for (const char* name : {"install/TEST.map", "install/TEST.cty", "install/TEST.str", "server/Wf/Netdata/NetSttng",
                             "server/Wf/Backups/Day1/NetSttng"})
        ts.writeFile(name, "x");
    Station& s = ts.station();
    auto main = std::make_unique<frmMDIMenu>(ts.env, ts.installFolder());
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    MainTimers& timers = InstallMainTimers(*main, s, TimerDrive::Ticks);
    // Counts the callback given to registerBackupView: one call on entering the view and a second
    // on returning.
    int reloads = 0;
    registerBackupView(*main, s, [&reloads] { ++reloads; });

    QTest::keyClick(main.get(), Qt::Key_F1, Qt::AltModifier);
    QApplication::processEvents();
    // The QPointer turns null if the form is deleted, so the later check accepts a chooser that
    // was destroyed as well as one that was hidden.
    QPointer<frmCopyUpdates> chooser = qobject_cast<frmCopyUpdates*>(Form::findLoaded("frmCopyUpdates"));
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->caption(), "Select a backup drive and directory for viewing");
    test::pickFolderWithKeys(chooser->Dir1, "Wf", true);
    test::pickFolderWithKeys(chooser->Dir1, "Backups", true);
    // The reply is queued before the key press because the message comes up during it. Backups
    // holds only day folders, so it is refused and the mode stays off.
    ts.dialogs.answer(Answer::Ok, "categorizational sub-folders");
    QTest::keyClick(chooser->cmdUpdate, Qt::Key_Return);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_FALSE(s.BackupViewMode);
    test::pickFolderWithKeys(chooser->Dir1, "Day1", false);
    chooser->cmdUpdate->setFocus();
    QTest::keyClick(chooser->cmdUpdate, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(!chooser || chooser->isHidden());
    ASSERT_TRUE(s.BackupViewMode);
    EXPECT_TRUE(s.paths.CllShtFlPath.startsWith(ts.serverRoot() + "/Wf/Backups/Day1/")) << s.paths.CllShtFlPath.toStdString();
    EXPECT_EQ(main->mdiArea()->background().color(), QColor(255, 0, 0));
    EXPECT_TRUE(timers.isEnabled(MainTimers::Timer4));
    // The timer handlers are called directly, so the test waits for no interval; two ticks in a
    // row must leave different titles.
    timers.Timer4_Timer();
    const QString first = main->windowTitle();
    timers.Timer4_Timer();
    EXPECT_NE(first, main->windowTitle());
    EXPECT_EQ(reloads, 1);

    ts.dialogs.answer(Answer::Yes, "Do you wish to return now, back to your regular files?");
    timers.Timer2_Timer();
    EXPECT_FALSE(s.BackupViewMode);
    EXPECT_TRUE(s.paths.CllShtFlPath.startsWith(ts.netDataFolder()));
    EXPECT_EQ(main->mdiArea()->background().color(), QColor(0, 128, 128));
    EXPECT_EQ(reloads, 2);
}

TEST(BackupViewWiring, TheF1ButtonClickedWithAltHeldOpensTheChooser)
{
    TestStation ts;
    ts.writeFile("local/LclData/LclSttng", "F:\r\nx\r\nAnn Lee\r\n 0 \r\n");
    for (const char* name : {"install/TEST.map", "install/TEST.cty", "install/TEST.str", "server/Wf/Netdata/NetSttng"})
        ts.writeFile(name, "x");
    Station& s = ts.station();
    auto main = std::make_unique<frmMDIMenu>(ts.env, ts.installFolder());
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    InstallMainTimers(*main, s, TimerDrive::Ticks);
    registerBackupView(*main, s, [] {});

    ASSERT_TRUE(main->cmdF[1]->isEnabled());
    QTest::mouseClick(main->cmdF[1], Qt::LeftButton, Qt::AltModifier);
    QApplication::processEvents();
    QPointer<frmCopyUpdates> chooser = qobject_cast<frmCopyUpdates*>(Form::findLoaded("frmCopyUpdates"));
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->caption(), "Select a backup drive and directory for viewing");
    // Leaving by the exit button must neither turn the mode on nor use up or ask for a reply.
    QTest::mouseClick(chooser->cmdExit, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(!chooser || chooser->isHidden());
    EXPECT_FALSE(s.BackupViewMode);
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

} // namespace
