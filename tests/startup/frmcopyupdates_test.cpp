/*
 * These tests drive the copy window with keys from station a and look at the files that reach
 * stations b and c, which it sees as drives G: and H:. A fixture opens the window in the mode
 * given as its caption, with the reply to its first message already queued. Each test then picks a
 * drive, presses Enter on the update button where a copy is offered, and leaves with Escape. The
 * stations share the fixture's clock and the scripted dialogs of a, so each reply has to be queued
 * before the key that raises its message.
 */
#include "startup/ui/frmcopyupdates.h"

#include "copyupdates_fixture.h"
#include "core/filelock.h"
#include "program/ui/frmmdimenu.h"
#include "program/ui/maintimers.h"
#include "program/startupsequence.h"
#include "support/folder_list_keys.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace wf::test {
namespace {

// The copy window over the copy fixture's three stations, opened in a mode and
// driven with keys.
class FrmCopyUpdatesTest : public CopyUpdatesTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the steps below already write through station a.
        CopyUpdatesTest::SetUp();
        a.writeFile("install/TEST.str", "streets");
        a.writeFile("install/TEST.cty", "cities");
        // The street and city lists are on disk before the paths are resolved; the StreetList+
        // test later works with the resolved StreetFilePath.
        a.station().resolveFoldersAndPaths();
        // These files read "own drive" while the copies are expected to read "new InvNdx" and the
        // like, so a copy taken from this folder would be noticed.
        for (const QString& name : CstmrDbsNames)
            a.writeFile("wf/CstmrDbs/" + name, "own drive");
    }
    void TearDown() override
    {
        if (form)
            delete form.data();
    }
    // The mode goes in as the caption and the window replaces it with its own title, as the first
    // test checks. The reply for the first message is queued before Show, and the two rounds of
    // event handling give that message time to appear. No pending reply afterwards means it was
    // really asked.
    frmCopyUpdates& open(const QString& mode, const QString& firstBox)
    {
        a.dialogs.answer(Answer::Ok, firstBox);
        form = new frmCopyUpdates(a.station(), nullptr);
        form->setCaption(mode);
        form->Show();
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(a.dialogs.pending(), 0);
        return *form;
    }
    // Moves Drive1 to the drive with the arrow keys, as a user picks it.
    void choose(const QString& letter)
    {
        form->Drive1->setFocus();
        // MatchFixedString ignores case, so "g:" also finds "G:". A failed assertion ends this
        // helper but not the test that called it.
        const int wanted = form->Drive1->findText(letter, Qt::MatchFixedString);
        ASSERT_GE(wanted, 0) << letter.toStdString();
        // With nothing selected the index is -1, and one Down gets the box onto an entry. The
        // loops then step one entry at a time: from index 0 to 2 takes two Downs, and from 2 to 0
        // two Ups. If the wanted drive is already current, no key is sent and the window sees no
        // change.
        if (form->Drive1->currentIndex() < 0)
            QTest::keyClick(form->Drive1, Qt::Key_Down);
        while (form->Drive1->currentIndex() < wanted)
            QTest::keyClick(form->Drive1, Qt::Key_Down);
        while (form->Drive1->currentIndex() > wanted)
            QTest::keyClick(form->Drive1, Qt::Key_Up);
    }
    void pressEnterOnUpdate()
    {
        ASSERT_TRUE(form->cmdUpdate->isVisible());
        // The key below goes straight to the button, so it would work without the focus. This
        // check is what shows that the window has put the focus there and that a user could simply
        // press Enter.
        ASSERT_EQ(QApplication::focusWidget(), form->cmdUpdate);
        QTest::keyClick(form->cmdUpdate, Qt::Key_Return);
    }
    // The key goes to the control with the focus, as from a real keyboard, and to the window
    // itself when nothing has the focus.
    void escape() { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.data(), Qt::Key_Escape); }

    // Becomes null by itself when the window is deleted elsewhere, so TearDown does not delete it
    // twice.
    QPointer<frmCopyUpdates> form;
};

TEST_F(FrmCopyUpdatesTest, CopiesTheCustomerDatabaseToTwoDrivesThenExits)
{
    Station& s = a.station();
    frmCopyUpdates& f = open("CstmrDbase", "these other stations will need their copies updated as well.");
    EXPECT_EQ(f.caption(), "Transfer Updated Files to Other Stations");
    EXPECT_FALSE(a.dialogs.lastText().contains("terminate the operation"));
    EXPECT_EQ(a.dialogs.transcript().last().title, "-----More work to do-----");
    EXPECT_TRUE(f.lblInstrct->text().endsWith("presently updated CstmrDbase files copied onto it."));
    // The notice on the server exists from the opening on and begins with the name of the station
    // that is copying; it has to outlast everything up to the Yes at the end.
    EXPECT_TRUE(a.readFile(s.paths.ArchvngNtcPath).startsWith("Ann Lee\r\n"));
    EXPECT_EQ(f.Drive1->count(), 3);

    choose("c:");
    EXPECT_EQ(f.lblStatus->text(), "Can't copy to your own drive.");
    EXPECT_FALSE(f.cmdUpdate->isVisible());

    // Station c gets a set two days old before any other drive is chosen, so that H: is due for a
    // copy when its turn comes.
    for (const QString& name : CstmrDbsNames)
        stamp(c.writeFile("local/CstmrDbs/" + name, "older"), now.addDays(-2));
    choose("g:");
    EXPECT_TRUE(f.lblStatus->text().startsWith("Drive G: shows CustomerDbase files that were last updated on"));
    EXPECT_EQ(f.cmdUpdate->text(), "Update from C: to G:");
    pressEnterOnUpdate();
    EXPECT_EQ(b.readFile(b.cstmrDbaseFolder() + "/InvNdx"), "new InvNdx");
    // A finished copy clears the status and hides the button, so the next copy needs a new choice
    // of drive.
    EXPECT_EQ(f.lblStatus->text(), "");
    EXPECT_FALSE(f.cmdUpdate->isVisible());

    choose("h:");
    pressEnterOnUpdate();
    EXPECT_EQ(c.readFile(c.cstmrDbaseFolder() + "/CstmrDbs"), "new CstmrDbs");
    EXPECT_EQ(f.lblInstrct->text(), "Drives Updated:\r\nG:\r\nH:");

    // No at the question keeps both the window and the notice. The same key with Yes then removes
    // the notice and hides the window.
    a.dialogs.answer(Answer::No, "Have you copied updates to all other Wrenfield stations");
    escape();
    EXPECT_EQ(a.dialogs.transcript().last().title, "-----CAUTION-----");
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(QFile::exists(s.paths.ArchvngNtcPath));

    a.dialogs.answer(Answer::Yes, "Have you copied updates");
    escape();
    EXPECT_EQ(a.dialogs.pending(), 0);
    EXPECT_FALSE(QFile::exists(s.paths.ArchvngNtcPath));
    EXPECT_TRUE(f.isHidden());
}

TEST_F(FrmCopyUpdatesTest, SameAndNewerStampsOfferNoCopy)
{
    frmCopyUpdates& f = open("CstmrDbase", "these other stations will need");
    // Of the files on G: just CstmrDbs is stamped again, and that is enough for the drive to count
    // as equally recent.
    stamp(b.cstmrDbaseFolder() + "/CstmrDbs", now);
    choose("g:");
    EXPECT_TRUE(f.lblStatus->text().contains("having the same update stamp as your own drive C:"));
    EXPECT_FALSE(f.cmdUpdate->isVisible());

    // Five seconds ahead of this station's time is enough to make H: the newer one. The drive
    // choice itself raises the message, so its reply is queued before choose.
    for (const QString& name : CstmrDbsNames)
        stamp(c.writeFile("local/CstmrDbs/" + name, "newer"), now.addSecs(5));
    a.dialogs.answer(Answer::Ok, "Better consult with the Sysop.");
    choose("h:");
    EXPECT_EQ(a.dialogs.pending(), 0);
    EXPECT_EQ(a.dialogs.transcript().last().title, "-----VERY STRANGE-----");
    EXPECT_FALSE(f.cmdUpdate->isVisible());
    // The newer file must still have its own text, as proof that it was not overwritten by the
    // older one.
    EXPECT_EQ(c.readFile(c.cstmrDbaseFolder() + "/CstmrDbs"), "newer");
}

TEST_F(FrmCopyUpdatesTest, PermissionDeniedOffersTheCopyAgain)
{
    frmCopyUpdates& f = open("CstmrDbase", "these other stations will need");
    const QString held = b.cstmrDbaseFolder() + "/CmbAdNdx";
    // Station b holds one file of the set with a shared lock, as if it were reading it, and the
    // copy cannot write there. A result of 0 means the lock was obtained.
    ASSERT_EQ(b.station().locks.acquire(held, LockMode::Shared), 0);
    choose("g:");
    a.dialogs.answer(Answer::Ok, "A 'Permission denied' error was encountered when attempting to write to Drive G:.");
    pressEnterOnUpdate();
    EXPECT_EQ(a.dialogs.pending(), 0);
    EXPECT_EQ(a.dialogs.transcript().last().title, "-----ERROR-----");
    EXPECT_EQ(f.lblStatus->text(), "Press Enter when ready to try again.");
    // Just CmbAdNdx is held, yet CstmrDbs must be old as well after the refusal.
    EXPECT_EQ(b.readFile(b.cstmrDbaseFolder() + "/CstmrDbs"), "old CstmrDbs");

    b.station().locks.release(held, LockMode::Shared);
    // No drive is chosen again: the button has to be visible and focused still, which the helper
    // checks, and the same copy now goes through.
    pressEnterOnUpdate();
    EXPECT_EQ(b.readFile(b.cstmrDbaseFolder() + "/CmbAdNdx"), "new CmbAdNdx");
    EXPECT_EQ(f.lblInstrct->text(), "Drives Updated:\r\nG:");
}

TEST_F(FrmCopyUpdatesTest, StreetListPlusCopiesTheCityListAndLeavesAnotherStationsNotice)
{
    Station& s = a.station();
    // The list on G: is a day older than the one at StreetFilePath, so a copy is offered. No city
    // list is written for b, so the one read below can only have come with the copy.
    stamp(b.writeFile("local/TEST.str", "old streets"), now.addDays(-1));
    stamp(s.paths.StreetFilePath, now);
    frmCopyUpdates& f = open("StreetList+", "Please go to those stations now and terminate Wrenfield, then return here.");
    choose("g:");
    EXPECT_TRUE(f.lblStatus->text().startsWith("Drive G: shows a StreetList file that was last updated on"));
    pressEnterOnUpdate();
    EXPECT_EQ(b.readFile(b.localRoot() + "/TEST.str"), "streets");
    EXPECT_EQ(b.readFile(b.localRoot() + "/TEST.cty"), "cities");

    // After the copy the notice is overwritten with one made out in another station's name.
    // Leaving with Yes must compare before deleting, and keep a notice that is not this station's
    // own.
    b.station().local.StationName = "Bob Jones";
    const QByteArray theirs = ArchivingNoticeText(b.station());
    QFile notice(s.paths.ArchvngNtcPath);
    ASSERT_TRUE(notice.open(QIODevice::WriteOnly | QIODevice::Truncate));
    notice.write(theirs);
    notice.close();
    a.dialogs.answer(Answer::Yes, "Have you copied updates");
    escape();
    EXPECT_TRUE(f.isHidden());
    EXPECT_EQ(a.readFile(s.paths.ArchvngNtcPath), theirs);
}

TEST_F(FrmCopyUpdatesTest, TheOpenerWaitsWhileTheWindowKeepsTheFocus)
{
    Station& s = a.station();
    auto main = std::make_unique<frmMDIMenu>(a.env, a.installFolder());
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    MainTimers& timers = InstallMainTimers(*main, s, TimerDrive::Ticks);
    a.dialogs.answer(Answer::Ok, "these other stations will need");
    bool archivingWhileShown = false;
    bool focusTakenBack = false;
    // ShowCopyUpdates does not return until the window has been left, so the steps are scheduled
    // beforehand and run in its event loop.
    QTimer::singleShot(0, [&] {
        QApplication::processEvents();
        form = qobject_cast<frmCopyUpdates*>(Form::findLoaded("frmCopyUpdates"));
        if (!form) {
            ADD_FAILURE() << "the copy window is not showing";
            return;
        }
        // The opening message must be answered first, or the Escape below would not meet the
        // window in its normal state.
        EXPECT_TRUE(QTest::qWaitFor([&] { return a.dialogs.pending() == 0; }));
        archivingWhileShown = timers.ArchivingInProgress;
        main->activateWindow();
        QApplication::processEvents();
        QApplication::processEvents();
        // Activating the main window is undone within two rounds of events: the copy window takes
        // the activation back.
        focusTakenBack = QApplication::activeWindow() == form.data();
        a.dialogs.answer(Answer::Yes, "Have you copied updates");
        escape();
    });
    ShowCopyUpdates(s, &timers, "CstmrDbase", main.get());
    EXPECT_EQ(a.dialogs.pending(), 0);
    EXPECT_TRUE(archivingWhileShown);
    EXPECT_TRUE(focusTakenBack);
    EXPECT_FALSE(timers.ArchivingInProgress);
    EXPECT_FALSE(QFile::exists(s.paths.ArchvngNtcPath));
}

TEST_F(FrmCopyUpdatesTest, ViewBackupsRefusesFoldersWithoutABackupAndRemembersTheChoice)
{
    // writeFile returns the whole path. "/NetSttng" has nine characters, so chopping nine leaves
    // the Day1 folder itself.
    const QString day1 = a.writeFile("server/Wf/Backups/Day1/NetSttng", "x").chopped(9);
    // The stamp of this log is the time that the caption shows for Day1. The folder Empty has no
    // files, which makes it the one to be refused.
    stamp(a.writeFile("server/Wf/Backups/Day1/log", "x"), now);
    QDir().mkpath(a.serverRoot() + "/Wf/Backups/Empty");
    QString entered;
    const auto openBackups = [&] {
        form = new frmCopyUpdates(a.station(), nullptr);
        // The callback notes the folder that was chosen, so the test can tell an accepted choice
        // from a cancelled one.
        form->enterBackupView = [&entered](const QString& folder) { entered = folder; };
        form->setCaption("View Backups");
        form->Show();
        QApplication::processEvents();
    };
    openBackups();
    EXPECT_EQ(form->cmdUpdate->text(), "Okay");
    EXPECT_EQ(form->cmdExit->text(), "Cancel");
    EXPECT_TRUE(form->lblInstrct->text().endsWith("(HINT: Double-Click on a folder to exand its contents)"));
    choose("f:");
    pickFolderWithKeys(form->Dir1, "Wf", true);
    pickFolderWithKeys(form->Dir1, "Backups", true);
    pickFolderWithKeys(form->Dir1, "Empty", false);
    EXPECT_EQ(form->caption(), "Select a backup drive and directory for viewing");
    a.dialogs.answer(Answer::Ok, "It does not appear you've selected a folder that immediately contains valid backup");
    // The focus is set by hand for the refused folder; after Day1 the test requires the window to
    // have moved it to the button itself.
    form->cmdUpdate->setFocus();
    QTest::keyClick(form->cmdUpdate, Qt::Key_Return);
    EXPECT_EQ(a.dialogs.pending(), 0);
    EXPECT_TRUE(form->cmdUpdate->isVisible());

    pickFolderWithKeys(form->Dir1, "Day1", false);
    EXPECT_EQ(form->caption(), "Shows backup as of 4/15/2026 9:30:00 AM");
    ASSERT_EQ(QApplication::focusWidget(), form->cmdUpdate);
    QTest::keyClick(form->cmdUpdate, Qt::Key_Return);
    // Both paths are made canonical, since the window may spell the same folder differently from
    // the test.
    EXPECT_EQ(QDir(entered).canonicalPath(), QDir(day1).canonicalPath());
    EXPECT_TRUE(form->isHidden());
    QApplication::processEvents();

    entered.clear();
    openBackups();
    // The second window starts at the drive and folder accepted in the first. Escape then leaves
    // without calling the callback, so entered stays empty.
    EXPECT_EQ(form->Drive1->currentText(), "f:");
    EXPECT_EQ(form->dirPath(), "F:\\Wf\\Backups\\Day1");
    escape();
    EXPECT_TRUE(form->isHidden());
    EXPECT_EQ(entered, "");
    EXPECT_EQ(a.dialogs.pending(), 0);
}

} // namespace
} // namespace wf::test
