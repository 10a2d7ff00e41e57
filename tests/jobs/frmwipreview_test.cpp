/*
 * Drives the JobsCurrent window as a user would, with keys, clicks and timer ticks on a main
 * window built over a test station, and then compares what the boxes show with what the job file
 * holds. The usual path is to write job records, press F7, act on the form and read the record
 * back through the catalogue. Dialogs are answered from a queue that has to be filled before the
 * action that raises them; an empty queue and the transcript size afterwards show that nothing was
 * missed or asked too often. Other stations, a failing server and forms opened beside the window
 * are set up where a test needs them.
 */
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmdialer.h"
#include "callsheets/ui/frmmoreinfo.h"
#include "shell/ui/textbox.h"
#include "core/catalogue.h"
#include "core/filelock.h"
#include "files/departments.h"
#include "core/fileset.h"
#include "core/station.h"
#include "core/text.h"
#include "customers/cstmrdbsbuild.h"
#include "core/numbers.h"
#include "core/records.h"
#include "files/cstmrdbs.h"
#include "files/departments.h"
#include "customers/ui/frmblacklist.h"
#include "jobs/jobarchiverun.h"
#include "jobs/ui/frmunitinfo.h"
#include "jobs/ui/frmwiparcrvw.h"
#include "jobs/wipmarking.h"
#include "map/mapwindow.h"
#include "map/ui/frmmap.h"
#include "shell/ui/frmsetprinter.h"
#include "files/jobrecord.h"
#include "claims/ui/frmprintclaims.h"
#include "jobs/ui/frmwipreview.h"
#include "jobs/unitdb.h"
#include "parts/ui/frmprtsrqst.h"
#include "files/partsrequest.h"
#include "platform/dialogs.h"
#include "schedule/ui/frmschdlist.h"
#include "program/ui/frmmdimenu.h"
#include "startup/managerpassword.h"
#include "support/tab_walk.h"
#include "support/customer_dbase.h"
#include "support/recording_form_requests.h"
#include "support/recording_sound.h"
#include "support/failing_server.h"
#include "support/test_station.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::RecordingSound;
using test::TestStation;

// The text by which the tests recognise the password dialog when they queue a reply for it.
const QString PasswordPrompt = QStringLiteral("Enter your manager/controller password");

// Gives a job in status Working to Schedule. The telephone holds number and extension in one field
// split by a bar, so "555-1212|12" shows as 555-1212 in the number box and 12 in the extension
// box. The origin date 46125.375 shows as Mon 4/13/26, 9:00 am, because 0.375 of a day is nine
// hours.
JobRecord reviewJob(qint32 invoice, const QString& customer, const QString& location = QString())
{
    JobRecord job;
    job.InvoiceNumber = invoice;
    job.Status = WorkingToSchedule;
    job.OriginDate = 46125.375;
    job.Desk = QStringLiteral("OF");
    job.CustomerName = customer;
    job.LocationName = location;
    job.CustomerTel1 = QStringLiteral("555-1212|12");
    job.History = QStringLiteral("4/13/26 9:00 OF: Job created");
    return job;
}

class WipReviewForm : public ::testing::Test {
protected:
    // The one technician set here matters to the archive advice, which counts 200 jobs for each
    // technician, so 201 jobs is the first number that brings it. The window check is an EXPECT
    // because a googletest ASSERT cannot be used in a constructor.
    WipReviewForm()
    {
        s.techs.TechCount = 1;
        main = std::make_unique<frmMDIMenu>(t.env, t.installFolder());
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        InstallWipReview(*main, s);
    }
    // No event loop runs between tests, so objects given to deleteLater would linger. Flushing
    // them here ends them while the station they may refer to still exists.
    ~WipReviewForm() override
    {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Replaces the whole file, since opening for writing truncates it. The order of the list sets
    // the record numbers from 1, and the last job is the one F7 shows first. An empty list leaves
    // a file of no bytes. A failed ASSERT returns from this helper but does not stop the test that
    // called it.
    void writeJobs(const QList<JobRecord>& jobs)
    {
        QFile out(s.paths.WipFilePath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        for (const JobRecord& job : jobs)
            out.write(job.toRecord());
    }
    // DeptAsnd holding one job's department; returns the record written.
    QByteArray writeDepartment(qint32 invoice, const QString& code)
    {
        // The bytes are handed back so that a test can later prove the file was left exactly as
        // written.
        DepartmentAssignment assigned;
        assigned.InvoiceNumber = invoice;
        assigned.Code = code;
        QFile out(s.paths.DeptAsndPath);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(assigned.toRecord());
        return assigned.toRecord();
    }
    // The sample office's three jobs: the newest a location BAYVIEW APTS, an older one
    // the customer Bayside Cafe, and Seabay Hall between them.
    void writeBayJobs()
    {
        writeJobs({reviewJob(10001, QStringLiteral("Bayside Cafe")), reviewJob(10002, QStringLiteral("Seabay Hall")),
                   reviewJob(10003, QStringLiteral("Harbor Mgmt"), QStringLiteral("BAYVIEW APTS"))});
    }
    JobRecord stored(qint64 slot)
    {
        // The file is opened and closed around the one read, so the helper leaves no open job file
        // behind for the window or a second station to meet. Slots count from 1.
        s.catalogue.OpenJobsCurrentFile(false);
        const JobRecord job = ReadJobRecord(s.catalogue, slot);
        s.catalogue.CloseJobsCurrentFile();
        return job;
    }
    // F7 where the user is: in the focused box of a form, else on the main window.
    frmWipReview* pressF7()
    {
        // The key goes to the focused widget because F7 has to work from inside a form's box as
        // well as from the bare main window. When the window is already open the same pointer
        // comes back, and any unsaved edits are saved on the way.
        main->activateWindow();
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : main.get(), Qt::Key_F7);
        return qobject_cast<frmWipReview*>(Form::findLoaded(QStringLiteral("frmWipReview")));
    }
    void press(QWidget* target, Qt::Key key) { QTest::keyClick(target, key); }
    // Both steps are needed: the first stores the password, the second loads it into the running
    // station. Without this call, actions that need the password are refused with the message that
    // none has yet been set.
    void setPassword()
    {
        ASSERT_EQ(SaveManagerPassword(s, QStringLiteral("Kettle")), PasswordSave::Saved);
        LoadManagerPassword(s);
    }
    // Gives the job file a new modification time, one second later at each call (start plus 1,
    // then plus 2). Two writes in quick succession could otherwise carry the same time, and a
    // change of time is what lets the window's watch notice another station's save.
    void moveFileTime()
    {
        QFile file(s.paths.WipFilePath);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(TestStation::startMoment().addSecs(++writes), QFileDevice::FileModificationTime));
    }

    // The order matters: the reference needs the station before it, and the main window, declared
    // later, would also be destroyed earlier. The sound recorder exists before the constructor's
    // body builds the main window.
    TestStation t;
    Station& s = t.station();
    std::unique_ptr<frmMDIMenu> main;
    RecordingSound sound;
    // Seconds added so far to the file's time; it rises with each call of moveFileTime and is not
    // reset within a test.
    int writes = 0;
};

// With three jobs in the file the newest is record 3, which is why the caption ends in that
// number.
TEST_F(WipReviewForm, F7AndTheMenuItemShowTheNewestJobAndTheBoxesHoldItsFields)
{
    writeBayJobs();
    ASSERT_TRUE(main->menuItem(QStringLiteral("mnuWIPRvw"))->isEnabled());
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->caption(), QStringLiteral("Job/Invoice # 10003, Record Number 3"));
    EXPECT_EQ(w->txtLctnNm->text(), QStringLiteral("BAYVIEW APTS"));
    // The field "555-1212|12" is split at the bar between the telephone box and the fourth
    // extension box.
    EXPECT_EQ(w->txtCstmrTel1->text(), QStringLiteral("555-1212"));
    EXPECT_EQ(w->txtTelSffx[3]->text(), QStringLiteral("12"));
    EXPECT_TRUE(w->chkSchdl->isChecked());
    EXPECT_EQ(w->cmdMoreInfo->text(), QStringLiteral("Empty"));
    EXPECT_TRUE(w->pctControls->isEnabled());
    EXPECT_TRUE(w->Timer1->isActive());

    // Stepping: PageUp goes to older jobs, PageDown on the newest only beeps.
    press(w->pctControls, Qt::Key_PageUp);
    EXPECT_EQ(w->Loaded.RcrdNmbr, 2);
    // The first PageDown goes from record 2 back to 3, the second finds nothing newer. Hence one
    // beep, not two, and the shown job stays.
    press(w->pctControls, Qt::Key_PageDown);
    press(w->pctControls, Qt::Key_PageDown);
    EXPECT_EQ(w->Loaded.RcrdNmbr, 3);
    EXPECT_EQ(sound.beeps, 1);

    // The menu item brings the same window back, the shown job kept.
    press(w->pctControls, Qt::Key_PageUp);
    // The shown job is first moved to record 2, so that a menu item that reloaded the newest job
    // would be noticed.
    main->menuItem(QStringLiteral("mnuWIPRvw"))->trigger();
    EXPECT_EQ(w->Loaded.RcrdNmbr, 2);
    EXPECT_EQ(qobject_cast<frmWipReview*>(Form::findLoaded(QStringLiteral("frmWipReview"))), w);
}

TEST_F(WipReviewForm, TheArchiveButtonsCaptionHasTheStylesRoomAroundIt)
{
    writeBayJobs();
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cmdArchive->text(), QStringLiteral("run archi&Ve routine, whole file"));
    // The size hint is the room the style wants for the caption with its margins, so a button
    // narrower than the hint would crowd the text.
    EXPECT_LE(w->cmdArchive->sizeHint().width(), w->cmdArchive->width())
        << "the caption runs to the button's edges";
}

// Tab follows the tab positions: the job's boxes (the extensions are out of use), the
// notes button, the statuses with Completed before Other, the history, the controls
// area and its actions, the buttons, the last two statuses and the find options.
TEST_F(WipReviewForm, TabGoesThroughTheControlsByTheirTabPositions)
{
    writeBayJobs();
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    const QStringList expected = QStringLiteral(
        "txtCstmrNm txtCstmrAddrs txtCstmrCty txtCstmrTel1 txtCstmrTel2 txtLctnNm txtLctnAddrs txtLctnCty "
        "txtLctnTel1 txtLctnTel2 txtApplTp txtApplMk txtAppmnt txtDscrptn cmdMoreInfo chkSchdl chkSchdld "
        "chkDsptchd chkWtngTch chkWtngPrts chkAuthoPndng chkCmpltd chkOthr txtHistory pctControls optScheduling "
        "optFundsReceipt optPartOrder optUisConnection cmdArchive cmdExit optAppnd optPrint chkDelete chkRcrdd "
        "optFndInv optFndNm optFndAddrs optFindTel optFndPO").split(QLatin1Char(' '));
    // The chain is read by walking the focus order from the first box. The form itself can stand
    // in that chain, so its name is taken out before the comparison.
    QStringList chain = test::TabChain(w->txtCstmrNm);
    chain.removeAll(QStringLiteral("frmWipReview"));
    EXPECT_EQ(chain, expected);
}

TEST_F(WipReviewForm, AnEmptyFileDisablesTheControlsAreaAndShowsNoJob)
{
    // The file exists but has no bytes, which is the case of an office with no current jobs.
    writeJobs({});
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->pctControls->isEnabled());
    EXPECT_EQ(w->Loaded.RcrdNmbr, 0);
    EXPECT_EQ(w->caption(), QStringLiteral("Work in Progress"));
    // The key is sent to the form because the controls area, which takes it in other tests, is
    // disabled here. With no job shown there is nothing to step to, and the record number stays 0.
    press(w, Qt::Key_PageUp);
    EXPECT_EQ(w->Loaded.RcrdNmbr, 0);
    // A job created meanwhile does not enable it again.
    writeBayJobs();
    // Showing the window again does not turn the controls area back on, although the file now
    // holds three jobs.
    main->menuItem(QStringLiteral("mnuWIPRvw"))->trigger();
    EXPECT_FALSE(w->pctControls->isEnabled());
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
}

// The two jobs take the two sides of the rule: status 8, recorded to the SalesJournal, is guarded
// by the manager password, while status 9, marked for deletion, may be left freely. The deleted
// job is the newer one and so comes up first.
TEST_F(WipReviewForm, LeavingRecordedToSalesAsksThePasswordAndLeavingDeletionDoesNot)
{
    JobRecord recorded = reviewJob(10001, QStringLiteral("Harper, Ann"));
    recorded.Status = RecordedToSalesJournal;
    JobRecord deleted = reviewJob(10002, QStringLiteral("Lamb, Ed"));
    deleted.Status = MarkedForDeletion;
    writeJobs({recorded, deleted});
    // The first grace period belongs to the Working to Schedule box, whose caption shows it while
    // the mouse button is down.
    s.GracePeriods.days[0] = 4;
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->chkDelete->isChecked());

    // 9 to 1: no question; the grace period shows while the button is held.
    QTest::mousePress(w->chkSchdl, Qt::LeftButton);
    EXPECT_EQ(w->chkSchdl->text(), QStringLiteral("4 day(s) grace"));
    EXPECT_FALSE(w->chkDelete->isChecked());
    QTest::mouseRelease(w->chkSchdl, Qt::LeftButton);
    EXPECT_EQ(w->chkSchdl->text(), QStringLiteral("Working to Schedule"));
    EXPECT_TRUE(w->chkSchdl->isChecked());
    EXPECT_FALSE(w->chkDelete->isChecked());
    EXPECT_TRUE(w->Loaded.RcrdChngd);
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
    // Saved explicitly here, so that the later step to the older job has nothing pending and
    // raises no question of its own.
    ASSERT_EQ(w->RecordChanges(), LoadedJob::SaveResult::Saved);
    EXPECT_EQ(stored(2).Status, WorkingToSchedule);

    // 8 to 1 with no password set: warning, refusal, Recorded ticked again.
    press(w->pctControls, Qt::Key_PageUp);
    ASSERT_TRUE(w->chkRcrdd->isChecked());
    // Pressing the stored 8 again asks nothing and marks nothing.
    QTest::mouseClick(w->chkRcrdd, Qt::LeftButton);
    EXPECT_TRUE(w->chkRcrdd->isChecked());
    EXPECT_FALSE(w->Loaded.RcrdChngd);
    // The replies are queued in the order the questions come: first the warning about the recorded
    // job, then the refusal for want of a password. The refusal must put the tick back and leave
    // the job unchanged.
    t.dialogs.answer(Answer::Ok, QStringLiteral("recorded to the SalesJournal"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("no password has yet been set"));
    QTest::mouseClick(w->chkSchdl, Qt::LeftButton);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_TRUE(w->chkRcrdd->isChecked());
    EXPECT_FALSE(w->chkSchdl->isChecked());
    EXPECT_FALSE(w->Loaded.RcrdChngd);

    // With a password: a wrong one refuses, the right one lets the change stand.
    setPassword();
    t.dialogs.answer(Answer::Ok, QStringLiteral("recorded to the SalesJournal"));
    // The typed password travels in the reply's text. A wrong one brings a third dialog and leaves
    // Recorded ticked; the right one ends the questions and lets the new status stand as an
    // unsaved edit.
    t.dialogs.expect(DialogKind::Custom, PasswordPrompt, DialogReply{0, QStringLiteral("guess"), true});
    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, that's incorrect"));
    QTest::mouseClick(w->chkSchdl, Qt::LeftButton);
    EXPECT_TRUE(w->chkRcrdd->isChecked());
    t.dialogs.answer(Answer::Ok, QStringLiteral("recorded to the SalesJournal"));
    t.dialogs.expect(DialogKind::Custom, PasswordPrompt, DialogReply{0, QStringLiteral("Kettle"), true});
    QTest::mouseClick(w->chkSchdl, Qt::LeftButton);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_TRUE(w->chkSchdl->isChecked());
    EXPECT_TRUE(w->Loaded.RcrdChngd);

    // Stepping on saves the allowed change.
    press(w->pctControls, Qt::Key_PageDown);
    // Stepping from record 1 to record 2 is itself a save, so the new status is read from the file
    // without a call of RecordChanges.
    EXPECT_EQ(stored(1).Status, WorkingToSchedule);
}

TEST_F(WipReviewForm, AStatusTheBoxesCannotShowIsWrittenBackUnlessABoxIsPressed)
{
    JobRecord odd = reviewJob(10001, QStringLiteral("Harper, Ann"));
    // There is no box for 12, so the window ticks Other. That tick is only a display and must not
    // replace the stored value when some other field is saved.
    odd.Status = 12;
    writeJobs({odd});
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->chkOthr->isChecked());
    w->txtDscrptn->setText(QStringLiteral("Hums"));
    ASSERT_EQ(w->RecordChanges(), LoadedJob::SaveResult::Saved);
    EXPECT_EQ(stored(1).Status, 12);
    // The Other box is ticked already, yet pressing it counts as a choice: the job becomes changed
    // and the next save writes 0 in place of 12. Compare a press on Recorded when the file holds
    // that status, which changes nothing.
    QTest::mouseClick(w->chkOthr, Qt::LeftButton);
    EXPECT_TRUE(w->Loaded.RcrdChngd);
    ASSERT_EQ(w->RecordChanges(), LoadedJob::SaveResult::Saved);
    EXPECT_EQ(stored(1).Status, 0);
}

// One failed save tells once: a save asked for while its message stands (by a handler
// that ran meanwhile) is that same save, and tells nothing more.
TEST_F(WipReviewForm, AFailedSaveTellsOnceEvenWhenASaveIsAskedWhileItsMessageStands)
{
    writeJobs({reviewJob(10001, QStringLiteral("Harper, Ann"))});
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    w->txtDscrptn->setText(QStringLiteral("Hums loudly"));
    // Makes file access under the server folder fail with an input/output error while down is set,
    // so that the save cannot reach the file.
    test::FailingServer server(t.serverRoot(), EIO);
    server.down = true;
    int told = 0;
    // The reply function asks for a save again while the first message is still standing, as a
    // timer or handler might. It does so at the first message alone; without that guard, a window
    // that told again would recurse without end. The inner save must report Refused and bring no
    // second message.
    t.dialogs.setFallback([&](const DialogRequest& request) {
        if (request.text.startsWith(QStringLiteral("Your edits of this job could not be saved"))) {
            if (++told == 1)
                EXPECT_EQ(w->RecordChanges(), LoadedJob::SaveResult::Refused);
        } else {
            ADD_FAILURE() << "unexpected dialog: " << request.text.toStdString();
        }
        return DialogReply{int(Answer::Ok), QString(), true};
    });
    EXPECT_EQ(w->RecordChanges(), LoadedJob::SaveResult::Refused);
    EXPECT_EQ(told, 1);
    // A failed save keeps the edit marked as pending, which is what allows the later save, with
    // the server back, to write it.
    EXPECT_TRUE(w->Loaded.RcrdChngd);
    server.down = false;
    // Removing the reply function means a dialog raised by the last save would no longer be
    // answered by it.
    t.dialogs.setFallback({});
    EXPECT_EQ(w->RecordChanges(), LoadedJob::SaveResult::Saved);
    EXPECT_EQ(TrimBlanks(stored(1).Description), QStringLiteral("Hums loudly"));
}

TEST_F(WipReviewForm, AnotherStationsSaveReloadsAtTheNextTickWithTheMessageOnlyOverLocalEdits)
{
    writeBayJobs();
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    // A second station made from the first works on the same job file, so its writes look to the
    // window like those of another user.
    TestStation second(t);
    // Changes the description of record 3, the one on screen, through the other station's
    // catalogue. The file time is moved last, after the file is closed, so that it is not
    // overwritten by the write itself.
    const auto saveThere = [&](const QString& description) {
        Catalogue& files = second.station().catalogue;
        files.OpenJobsCurrentFile(false);
        JobRecord job = ReadJobRecord(files, 3);
        job.Description = description;
        WriteJobRecord(files, 3, job);
        files.CloseJobsCurrentFile();
        moveFileTime();
    };

    saveThere(QStringLiteral("Door seal"));
    // The tick is called directly, so the test does not depend on waiting for the timer. With no
    // local edits the new text is taken over without a word.
    w->Timer1_Timer();
    EXPECT_EQ(w->txtDscrptn->text(), QStringLiteral("Door seal"));
    EXPECT_EQ(t.dialogs.transcript().size(), 0);

    // Now there is an edit to lose. The other station's save wins: the user is told, the record is
    // read again and the typed GE is gone, so the changed mark must be off as well.
    w->txtApplMk->setFocus();
    QTest::keyClicks(w->txtApplMk, QStringLiteral("GE"));
    EXPECT_TRUE(w->Loaded.RcrdChngd);
    saveThere(QStringLiteral("Door seal and hinge"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Someone else has modified the same JobRecord"));
    w->Timer1_Timer();
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.dialogs.transcript().last().title, QStringLiteral("Sorry: must update to changes made by another"));
    EXPECT_EQ(w->txtDscrptn->text(), QStringLiteral("Door seal and hinge"));
    EXPECT_EQ(w->txtApplMk->text(), QString());
    EXPECT_FALSE(w->Loaded.RcrdChngd);
}

TEST_F(WipReviewForm, ANameSearchShowsTheNewestMatchThenTheOlderOneThenNoMore)
{
    writeBayJobs();
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    // Record 2 is on screen when the search begins. The search still finds record 3 first, which
    // shows that it starts from the newest job and not from the one shown.
    press(w->pctControls, Qt::Key_PageUp);
    QTest::mouseClick(w->optFndNm, Qt::LeftButton);
    EXPECT_TRUE(w->txtEnter->isVisible());
    EXPECT_EQ(w->lblInstrct->text(), QStringLiteral("Enter as much of the name as desired (asterisks are universals)."));
    // Two letters are too few for the search button to appear; the third brings it up.
    QTest::keyClicks(w->txtEnter, QStringLiteral("ba"));
    EXPECT_FALSE(w->cmdSrch->isVisible());
    QTest::keyClicks(w->txtEnter, QStringLiteral("y"));
    ASSERT_TRUE(w->cmdSrch->isVisible());
    EXPECT_EQ(w->cmdSrch->text(), QStringLiteral("Begin Search"));

    // "bay" is found at the start of a name: BAYVIEW APTS as the location of 10003, then Bayside
    // Cafe as the customer of 10001. Seabay Hall, with the letters in the middle, is passed over.
    press(w->txtEnter, Qt::Key_Return);
    EXPECT_EQ(w->Loaded.InvNmbr, 10003);
    EXPECT_EQ(w->cmdSrch->text(), QStringLiteral("Find next item . . ."));
    EXPECT_TRUE(w->cmdSrch->isVisible());
    EXPECT_FALSE(w->optFndNm->isChecked());

    // The last match is shown together with the notice that there are no more. The notice has to
    // stand for at least 8 ticks before the search boxes are put away, which is why the elapsed
    // ticks are measured around the click.
    const qint64 ticksBefore = t.ticks.elapsedTicks();
    QTest::mouseClick(w->cmdSrch, Qt::LeftButton);
    EXPECT_EQ(w->Loaded.InvNmbr, 10001);
    EXPECT_EQ(w->lblInstrct->text(), QStringLiteral("There are no more items matching this request"));
    EXPECT_GE(t.ticks.elapsedTicks() - ticksBefore, 8);
    EXPECT_FALSE(w->cmdSrch->isVisible());
    EXPECT_FALSE(w->txtEnter->isVisible());
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
}

TEST_F(WipReviewForm, ASearchWithNoMatchNamesItsKindAndPointsToTheArchive)
{
    writeBayJobs();
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->optFndAddrs, Qt::LeftButton);
    // These jobs have no address, so the search finds nothing. The message must name the address
    // as the kind sought, the option is released and the job on screen stays.
    QTest::keyClicks(w->txtEnter, QStringLiteral("999"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, that address segment cannot here be found\r\n"
                                                "            (may now be in the JobsArchived file)"));
    press(w->txtEnter, Qt::Key_Return);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_FALSE(w->txtEnter->isVisible());
    EXPECT_FALSE(w->optFndAddrs->isChecked());
    EXPECT_EQ(w->Loaded.InvNmbr, 10003);
}

TEST_F(WipReviewForm, AnInvoiceNeedsAllItsDigitsAndAFourDigitEntryGivesTheHint)
{
    writeBayJobs();
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->optFndInv, Qt::LeftButton);
    // Four digits do not bring up the search button, and Return gives the hint instead of
    // searching for a partial number.
    QTest::keyClicks(w->txtEnter, QStringLiteral("1000"));
    EXPECT_FALSE(w->cmdSrch->isVisible());
    t.dialogs.answer(Answer::Ok, QStringLiteral("Must enter a FULL invoice number, including any leading zeroes."));
    press(w->txtEnter, Qt::Key_Return);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.dialogs.transcript().last().title, QStringLiteral("Hint"));

    // The entry is kept after the hint, so one more digit completes it: 1000 followed by 2 is
    // 10002, record 2.
    QTest::keyClicks(w->txtEnter, QStringLiteral("2"));
    ASSERT_TRUE(w->cmdSrch->isVisible());
    press(w->txtEnter, Qt::Key_Return);
    EXPECT_EQ(w->Loaded.RcrdNmbr, 2);
    EXPECT_FALSE(w->txtEnter->isVisible());

    QTest::mouseClick(w->optFndInv, Qt::LeftButton);
    // A full number that is in no file reaches the search and fails there with a message of its
    // own, unlike the short entry above.
    QTest::keyClicks(w->txtEnter, QStringLiteral("10009"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, that invoice number cannot be found"));
    press(w->txtEnter, Qt::Key_Return);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(WipReviewForm, TheNameOptionAdvisesAnArchiveRunAboveTwoHundredJobsATechnician)
{
    // The two counts stand on either side of the limit with one technician: 200 jobs bring no
    // advice, 201 bring it once. The transcript runs on through both passes, so the expected sizes
    // are 0 and then 1.
    for (const int jobs : {200, 201}) {
        SCOPED_TRACE(jobs);
        QList<JobRecord> list;
        for (int i = 1; i <= jobs; ++i)
            list << reviewJob(10000 + i, QStringLiteral("Customer %1").arg(i));
        writeJobs(list);
        frmWipReview* w = pressF7();
        ASSERT_NE(w, nullptr);
        if (jobs == 201)
            t.dialogs.answer(Answer::Ok, QStringLiteral("You now have 201 records in your JobsCurrent file."));
        QTest::mouseClick(w->optFndNm, Qt::LeftButton);
        EXPECT_EQ(t.dialogs.pending(), 0);
        EXPECT_EQ(t.dialogs.transcript().size(), jobs == 201 ? 1 : 0);
        // The window is unloaded and its deferred delete carried out, so that the second pass
        // opens a new window on the longer file.
        w->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(WipReviewForm, EscapeClosesTheLayersOnePerPressThenSavesAndUnloads)
{
    writeBayJobs();
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    // A guarded pointer becomes null when the window is deleted, so the end of the test can tell
    // unloading from mere hiding.
    QPointer<frmWipReview> guard(w);
    QTest::mouseClick(w->optFindTel, Qt::LeftButton);
    QTest::keyClicks(w->txtEnter, QStringLiteral("55"));
    // The lists are filled and shown by hand, because only the order in which Escape puts them
    // away is examined here.
    w->lstDbase->addItem(QStringLiteral("HARPER, ANN"));
    w->lstDbase->show();
    w->lstSlctUIS->show();
    // The JobsArchived form, opened beside this window as a match-list line opens it.
    WipArcReviewFormOf(*main, s).ShowRequestedItem(w, QStringLiteral("C"), 1, false);
    // Moved down to the place the window takes when the archive form is opened from a match line,
    // so that its return to the loading position can be seen.
    w->setTop(4700);
    QPointer<Form> archive(Form::findLoaded(QStringLiteral("frmWipArcRvw")));
    ASSERT_TRUE(archive && archive->isVisible());

    // One press takes one layer: first the list of units, then the archive form with the window
    // moving back up, then the match list, and last the search entry with its option.
    press(w->txtEnter, Qt::Key_Escape);
    EXPECT_FALSE(w->lstSlctUIS->isVisible());
    EXPECT_TRUE(archive && archive->isVisible());
    press(w->txtEnter, Qt::Key_Escape);
    EXPECT_EQ(Form::findLoaded(QStringLiteral("frmWipArcRvw")), nullptr);
    // Positions are in twips but stand on whole pixels. At 96 dots an inch a pixel is 1440 / 96 =
    // 15 twips, which is the tolerance allowed.
    EXPECT_NEAR(w->Top(), frmWipReview::LoadTop, 15);
    EXPECT_TRUE(w->lstDbase->isVisible());
    press(w->txtEnter, Qt::Key_Escape);
    EXPECT_FALSE(w->lstDbase->isVisible());
    EXPECT_TRUE(w->txtEnter->isVisible());
    press(w->txtEnter, Qt::Key_Escape);
    EXPECT_FALSE(w->txtEnter->isVisible());
    EXPECT_FALSE(w->optFindTel->isChecked());

    w->txtHistory->setFocus();
    QTest::keyClicks(w->txtHistory, QStringLiteral("x"));
    // Escape in the history box just leaves the box, so the window must still exist. The next
    // Escape, from the controls area, saves the typed x and unloads.
    press(w->txtHistory, Qt::Key_Escape);
    EXPECT_TRUE(guard);
    EXPECT_FALSE(w->txtHistory->hasFocus());
    press(w->pctControls, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
    EXPECT_TRUE(RTrimBlanks(stored(3).History).endsWith(QLatin1Char('x')));
}

TEST_F(WipReviewForm, AfterF7ASaveIsNeverRefusedAndTheOriginAndNotesShow)
{
    JobRecord noted = reviewJob(10001, QStringLiteral("Harper, Ann"));
    noted.MoreInfo = QStringLiteral("Gate code 4411");
    writeJobs({noted});
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cmdMoreInfo->text(), QStringLiteral("Yes"));
    // The fraction 0.375 of the origin date gives 9:00 am beside the desk, and its whole part
    // gives the day below.
    EXPECT_EQ(w->lblOrgnDsk->text(), QStringLiteral("OF 9:00 am"));
    EXPECT_EQ(w->lblOrgnDt->text(), QStringLiteral("Mon 4/13/26"));
    w->txtApplTp->setFocus();
    QTest::keyClicks(w->txtApplTp, QStringLiteral("DRYER"));
    // F7 with the window already open saves the pending item type first and shows the same job
    // again. What follows makes sure that the save after such a reload is not taken for a clash
    // with another station.
    pressF7();
    EXPECT_EQ(w->Loaded.InvNmbr, 10001);
    EXPECT_EQ(stored(1).ItemType.trimmed(), QStringLiteral("DRYER"));
    QTest::keyClicks(w->txtApplMk, QStringLiteral("GE"));
    EXPECT_EQ(w->RecordChanges(), LoadedJob::SaveResult::Saved);
    EXPECT_EQ(stored(1).Make.trimmed(), QStringLiteral("GE"));
    // The notes are not in a box of this window, so a save has to carry them along; they must
    // survive two saves that did not touch them.
    EXPECT_EQ(stored(1).MoreInfo.trimmed(), QStringLiteral("Gate code 4411"));
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
}

TEST_F(WipReviewForm, DoFlipFlopExchangesTheBlocksButNotTheExtensions)
{
    JobRecord job = reviewJob(10001, QStringLiteral("Harper, Ann"), QStringLiteral("Lamb, Ed"));
    job.LocationTel1 = QStringLiteral("555-9999");
    writeJobs({job});
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    // Ctrl+F exchanges name and telephone between the customer and location blocks. The extension
    // 12 stays with the customer's first telephone and is joined to the number that moved in, so
    // the stored field becomes 555-9999|12.
    QTest::keyClick(w->pctControls, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(w->txtCstmrNm->text(), QStringLiteral("Lamb, Ed"));
    EXPECT_EQ(w->txtLctnNm->text(), QStringLiteral("Harper, Ann"));
    EXPECT_EQ(w->txtCstmrTel1->text(), QStringLiteral("555-9999"));
    EXPECT_EQ(w->txtLctnTel1->text(), QStringLiteral("555-1212"));
    EXPECT_EQ(w->txtTelSffx[3]->text(), QStringLiteral("12"));
    EXPECT_TRUE(w->Loaded.RcrdChngd);
    ASSERT_EQ(w->RecordChanges(), LoadedJob::SaveResult::Saved);
    EXPECT_EQ(stored(1).CustomerTel1.trimmed(), QStringLiteral("555-9999|12"));
}

TEST_F(WipReviewForm, SixUnitLinksShowAsFiveAndOneLinkByItsNumber)
{
    writeJobs({reviewJob(10001, QStringLiteral("Harper, Ann")), reviewJob(10002, QStringLiteral("Lamb, Ed"))});
    {
        UnitInfoDatabase units(s);
        ASSERT_TRUE(units.OpenUnitInfoDatabase());
        // Units 71 to 76 give the newer job six links, one more than the window counts. It shows 5
        // and takes the first, 71, as the job's unit.
        for (qint32 unit = 71; unit <= 76; ++unit)
            units.addLink(unit, 10002);
        units.addLink(80, 10001);
        units.CloseUnitInfoDatabase();
    }
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->UisCount, 5);
    EXPECT_EQ(w->Loaded.UisNmbr, 71);
    EXPECT_EQ(w->optUisConnection->text(), QStringLiteral("*UIS - 5 items*"));
    EXPECT_TRUE(w->LnUIS->isVisible());
    press(w->pctControls, Qt::Key_PageUp);
    // With a single link the caption names the unit instead of giving a count.
    EXPECT_EQ(w->optUisConnection->text(), QStringLiteral("*UIS # 80*"));
    EXPECT_EQ(w->Loaded.UisNmbr, 80);
}

TEST_F(WipReviewForm, OtherFormsAskForAJobByNumberAndAnUnknownOneIsPassedOverSilently)
{
    writeBayJobs();
    // The window is not open yet, so the call has to open it as well as find the job. It reports
    // true for a job in the file and false for an unknown number.
    EXPECT_TRUE(ShowJobByInvoice(*main, s, 10002, nullptr));
    auto* w = qobject_cast<frmWipReview*>(Form::findLoaded(QStringLiteral("frmWipReview")));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Loaded.RcrdNmbr, 2);
    EXPECT_TRUE(w->OpenedFromOther);
    EXPECT_FALSE(ShowJobByInvoice(*main, s, 10009, nullptr));
    // A request for an unknown job is used up, not kept: the pending number is 0 again, the shown
    // record stays and no message appears.
    w->RequestJob(10009);
    EXPECT_EQ(w->requestedJob(), 0);
    EXPECT_EQ(w->Loaded.RcrdNmbr, 2);
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
}


// Makes one line of the customer database. The source letter tells which file the record number
// belongs to: C for the current jobs, A for the archived ones.
CustomerDbaseEntry dbaseEntry(const QString& name, const QString& telephone, qint32 number, char source)
{
    CustomerDbaseEntry entry;
    entry.Name = name;
    entry.Address = QStringLiteral("1 Dock Rd");
    entry.Telephone = telephone;
    entry.RecordNumber = number;
    entry.Role = 'C';
    entry.Source = source;
    return entry;
}

TEST_F(WipReviewForm, F1ListsTheFirstBoxWithMatchesAndWarnsWhenTheBoxesDisagree)
{
    writeBayJobs();
    std::vector<CustomerDbaseEntry> entries;
    // Three entries share the shown job's name and telephone, and four more share the telephone
    // alone. A search by name thus gives 3 lines and one by telephone 3 + 4 = 7, the disagreement
    // that brings the warning.
    for (int i = 0; i < 3; ++i)
        entries.push_back(dbaseEntry(QStringLiteral("HARBOR MGMT"), QStringLiteral("555-1212"), 1 + i, 'C'));
    for (int i = 0; i < 4; ++i)
        entries.push_back(dbaseEntry(QStringLiteral("OTHER %1").arg(i), QStringLiteral("555-1212"), 40 + i, 'A'));
    test::writeCustomerDatabase(s, entries);
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->txtCstmrNm->text(), QStringLiteral("Harbor Mgmt"));
    // With the focus outside the boxes F1 tries the search boxes in turn and keeps the list of the
    // first that matches, here the name with its 3 lines.
    w->pctControls->setFocus();

    t.dialogs.expect(DialogKind::Message, QStringLiteral("Some search fields have generated different response lists"),
                     DialogReply{int(Answer::Ok), QString(), true});
    press(w->pctControls, Qt::Key_F1);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.dialogs.transcript().last().title, QStringLiteral("Warning"));
    ASSERT_TRUE(w->lstDbase->isVisible());
    EXPECT_EQ(w->lstDbase->count(), 3);

    // A click on the telephone box refills the list for that box alone.
    QTest::mouseClick(w->txtCstmrTel1->viewport(), Qt::LeftButton);
    EXPECT_EQ(w->lstDbase->count(), 7);

    // A current job's line shows that job here.
    w->DbaseCheck(42, QStringLiteral("HARBOR"), true);
    // The entries were numbered from 1, so the second line stands for record 2 of the current
    // file. The click has to be aimed at the middle of the line's rectangle within the list's
    // viewport.
    QListWidgetItem* second = w->lstDbase->item(1);
    ASSERT_NE(second, nullptr);
    const QRect place = w->lstDbase->visualItemRect(second);
    QTest::mouseClick(w->lstDbase->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
    EXPECT_EQ(w->Loaded.RcrdNmbr, 2);

    // F1 in an empty box says there is nothing to look for.
    w->lstDbase->hide();
    // The focus goes in first, since F1 searches by the box it is pressed in. The text is then
    // cleared so that this box has nothing to match.
    w->txtCstmrAddrs->setFocus();
    w->txtCstmrAddrs->clear();
    t.dialogs.answer(Answer::Ok, QStringLiteral("Hey, there's no text to match with any search"));
    press(w->txtCstmrAddrs, Qt::Key_F1);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// The JobsArchived form beside this window: F7 takes over a current job it shows on
// request; a match-list line opens an archived job in it with this window moved down,
// F1 then searches again rather than reopening a line, and stepping puts the form away
// and this window back up.
TEST_F(WipReviewForm, TheJobsArchivedFormBesideTheWindowIsTakenOverLeftToF1AndSteppedAway)
{
    writeBayJobs();
    // The archive is one of the auxiliary files, which are opened for the append and closed again
    // before a form reads them.
    s.catalogue.OpenJobsCurrentAuxiliaryFiles();
    AppendToArchive(s.catalogue, reviewJob(9001, QStringLiteral("Harbor Mgmt")));
    s.catalogue.CloseJobsCurrentAuxiliaryFiles();
    // The current job's line sorts first, so that reopening the first line would load it.
    test::writeCustomerDatabase(s, {dbaseEntry(QStringLiteral("HARBOR MGMT"), QStringLiteral("555-1212"), 1, 'C'),
                                    dbaseEntry(QStringLiteral("HARBOR MGMT2"), QStringLiteral("555-1212"), 1, 'A')});

    frmWipArcRvw& archive = WipArcReviewFormOf(*main, s);
    // The letter says which file the number refers to. With C and 2 the archive form shows record
    // 2 of the current file, and F7 then opens the jobs window on that record rather than on the
    // newest.
    archive.ShowRequestedItem(nullptr, QStringLiteral("C"), 2, false);
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Loaded.RcrdNmbr, 2);
    archive.ShowRequestedItem(nullptr, QStringLiteral("C"), 1, false);
    pressF7();
    EXPECT_EQ(w->Loaded.RcrdNmbr, 1);
    // An archived job is none of the current file's: F7 keeps the job shown.
    archive.ShowRequestedItem(nullptr, QStringLiteral("A"), 1, false);
    pressF7();
    EXPECT_EQ(w->Loaded.RcrdNmbr, 1);
    // The form is taken away completely, so that the one found later must have been opened by the
    // match line.
    archive.Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    press(w->pctControls, Qt::Key_PageDown);
    press(w->pctControls, Qt::Key_PageDown);
    ASSERT_EQ(w->Loaded.RcrdNmbr, 3);
    w->pctControls->setFocus();
    press(w->pctControls, Qt::Key_F1);
    ASSERT_TRUE(w->lstDbase->isVisible());
    // The name HARBOR MGMT also begins the second entry's name, and both have the same telephone.
    // Both searches therefore give two lines and no warning about different lists appears.
    ASSERT_EQ(w->lstDbase->count(), 2);
    ASSERT_EQ(w->DbaseMatches.CstmrDbaseMatchKinds[1], 'A');
    QTest::mouseClick(w->lstDbase->viewport(), Qt::LeftButton, Qt::NoModifier,
                      w->lstDbase->visualItemRect(w->lstDbase->item(1)).center());
    // The jobs window moves down to make room for the archive form above it.
    EXPECT_NEAR(w->Top(), 4700, 15);
    auto* shown = qobject_cast<frmWipArcRvw*>(Form::findLoaded(QStringLiteral("frmWipArcRvw")));
    ASSERT_TRUE(shown && shown->isVisible());
    EXPECT_EQ(shown->DspldInvNmbr, 9001);

    w->pctControls->setFocus();
    // F1 with the archive form open must run the search again. Reopening the first line instead
    // would load record 1, so an unchanged record 3 settles which of the two happened.
    press(w->pctControls, Qt::Key_F1);
    EXPECT_EQ(w->Loaded.RcrdNmbr, 3);
    EXPECT_TRUE(w->lstDbase->isVisible());
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->DspldInvNmbr, 9001);

    // Stepping to another job puts away what belonged to the old one: the archive form and the
    // match list go and the window moves back up.
    press(w->pctControls, Qt::Key_PageUp);
    EXPECT_EQ(Form::findLoaded(QStringLiteral("frmWipArcRvw")), nullptr);
    EXPECT_FALSE(w->lstDbase->isVisible());
    EXPECT_NEAR(w->Top(), 3900, 15);
    EXPECT_EQ(w->Loaded.RcrdNmbr, 2);
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
}

// A match-list line shows its archived job in the JobsArchived form and leaves the focus
// in the list; the invoice look-up of an archived job gives the focus to that form.
TEST_F(WipReviewForm, AnArchivedMatchLineLeavesTheFocusInTheListTheInvoiceLookUpGivesIt)
{
    writeBayJobs();
    s.catalogue.OpenJobsCurrentAuxiliaryFiles();
    AppendToArchive(s.catalogue, reviewJob(19001, QStringLiteral("Harbor Mgmt")));
    s.catalogue.CloseJobsCurrentAuxiliaryFiles();
    test::writeCustomerDatabase(s, {dbaseEntry(QStringLiteral("HARBOR MGMT"), QStringLiteral("555-1212"), 1, 'A')});
    // The index is brought up to date after the archive record exists, so that the invoice look-up
    // at the end of the test can find 19001.
    UpdateInvNmbrIndex(s);
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Loaded.InvNmbr, 10003);
    w->pctControls->setFocus();
    press(w->pctControls, Qt::Key_F1);
    ASSERT_TRUE(w->lstDbase->isVisible());
    ASSERT_EQ(w->lstDbase->count(), 1);
    ASSERT_EQ(w->DbaseMatches.CstmrDbaseMatchKinds[0], 'A');
    // The focus is placed in the list before the click, because the check is that opening the
    // archive form does not take it away.
    w->lstDbase->setFocus();
    QTest::mouseClick(w->lstDbase->viewport(), Qt::LeftButton, Qt::NoModifier,
                      w->lstDbase->visualItemRect(w->lstDbase->item(0)).center());
    auto* shown = qobject_cast<frmWipArcRvw*>(Form::findLoaded(QStringLiteral("frmWipArcRvw")));
    ASSERT_TRUE(shown && shown->isVisible());
    EXPECT_EQ(shown->DspldInvNmbr, 19001);
    EXPECT_EQ(QApplication::focusWidget(), w->lstDbase);
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), w->parentWidget());

    // The form opened by the line is removed first, so the look-up has to open it anew and its
    // effect on the focus can be told apart.
    shown->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::mouseClick(w->optFndInv, Qt::LeftButton);
    QTest::keyClicks(w->txtEnter, QStringLiteral("19001"));
    press(w->txtEnter, Qt::Key_Return);
    shown = qobject_cast<frmWipArcRvw*>(Form::findLoaded(QStringLiteral("frmWipArcRvw")));
    ASSERT_TRUE(shown && shown->isVisible());
    EXPECT_EQ(shown->DspldInvNmbr, 19001);
    QWidget* focus = QApplication::focusWidget();
    // The focus may sit on the form itself or on one of its boxes; either counts as having been
    // given to it.
    EXPECT_TRUE(focus == shown || shown->isAncestorOf(focus));
    EXPECT_EQ(t.dialogs.transcript().size(), 0) << t.dialogs.lastText().toStdString();
}

// A refused save keeps the edits on screen (here in backup view, which refuses every
// save): paging, F7 and Escape load no other job over them; once saves are taken again
// the next page key saves them and steps on.
TEST_F(WipReviewForm, EditsWhoseSaveIsRefusedAreNotReadOverByPagingF7OrEscape)
{
    writeJobs({reviewJob(10001, QStringLiteral("Bayside Cafe")), reviewJob(10002, QStringLiteral("Seabay Hall"))});
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    press(w->pctControls, Qt::Key_PageUp);
    ASSERT_EQ(w->Loaded.RcrdNmbr, 1);
    w->txtApplMk->setFocus();
    QTest::keyClicks(w->txtApplMk, QStringLiteral("GE"));
    ASSERT_TRUE(w->Loaded.RcrdChngd);
    // Switched on after the edit is made, so there is something unsaved when the first refusal
    // comes.
    s.BackupViewMode = true;
    t.dialogs.setFallback([](const DialogRequest& request) {
        // The text is checked at each message, so a dialog other than the refusal fails the test
        // even though it is answered.
        EXPECT_EQ(request.text, BackupViewSaveRefusal());
        return DialogReply{int(Answer::Ok), QString(), true};
    });
    press(w->pctControls, Qt::Key_PageDown);
    // Calls the window's own F7 entry between the page key and Escape. Each of the three tries to
    // save first and is refused, hence at least three messages, and none may load a job or unload
    // the window.
    w->ShowForKey();
    press(w->pctControls, Qt::Key_Escape);
    EXPECT_GE(t.dialogs.transcript().size(), 3);
    EXPECT_EQ(Form::findLoaded(QStringLiteral("frmWipReview")), w);
    EXPECT_FALSE(w->isUnloaded());
    EXPECT_EQ(w->Loaded.RcrdNmbr, 1);
    EXPECT_TRUE(w->Loaded.RcrdChngd);
    EXPECT_EQ(w->txtApplMk->text(), QStringLiteral("GE"));

    // Once saving is allowed, the same page key that was refused writes GE to record 1 and goes on
    // to record 2.
    s.BackupViewMode = false;
    t.dialogs.setFallback(nullptr);
    press(w->pctControls, Qt::Key_PageDown);
    EXPECT_EQ(w->Loaded.RcrdNmbr, 2);
    EXPECT_EQ(stored(1).Make.trimmed(), QStringLiteral("GE"));
}

// Another station's archive run takes jobs out while this window shows the last slot:
// an autosave is refused with the edits kept, the watch then says the job is no longer
// at that place and shows the last slot, and nothing is ever written past the end.
TEST_F(WipReviewForm, AnArchiveRunElsewhereWhileTheLastSlotShowsLeavesNoJobZero)
{
    JobRecord recorded = reviewJob(10001, QStringLiteral("Bayside Cafe"));
    // Being recorded, this job is the one the archive run takes out. The other two move down a
    // place, so the last slot on screen, 3, falls past the end of the file.
    recorded.Status = RecordedToSalesJournal;
    writeJobs({recorded, reviewJob(10002, QStringLiteral("Seabay Hall")), reviewJob(10003, QStringLiteral("Harbor Mgmt"))});
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Loaded.RcrdNmbr, 3);
    w->txtApplMk->setFocus();
    QTest::keyClicks(w->txtApplMk, QStringLiteral("GE"));
    ASSERT_TRUE(w->Loaded.RcrdChngd);

    TestStation second(t);
    // The other station's own questions during the run are all answered with Ok.
    second.dialogs.setFallback([](const DialogRequest&) { return DialogReply{int(Answer::Ok), QString(), true}; });
    bool updateFailed = false;
    ASSERT_TRUE(ArchiveJobRecords(second.station(), updateFailed).completed);
    // Kept as bytes: three records less one gives a length of two. The refused autosave is
    // compared with it, since a write at slot 3 would lengthen the file again.
    const QByteArray kept = t.readFile(s.paths.WipFilePath);
    ASSERT_EQ(kept.size(), 2 * JobRecord::Length);

    t.dialogs.answer(Answer::Ok, QStringLiteral("Record Number 3 of the JobsCurrent file no longer holds this job"));
    // This timer's tick is the autosave. It finds that record 3 no longer holds the job, so it
    // refuses and leaves both the edit and the file as they were.
    w->Timer2_Timer();
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_TRUE(w->Loaded.RcrdChngd);
    EXPECT_EQ(w->txtApplMk->text(), QStringLiteral("GE"));
    EXPECT_EQ(t.readFile(s.paths.WipFilePath), kept);

    t.dialogs.answer(Answer::Ok, QStringLiteral("(Invoice # 10003) is no longer at Record Number 3"));
    // The watch then leaves the lost place and shows the last slot there is. That is record 2,
    // where job 10003 now stands, so the caption names the same job under a new record number.
    w->Timer1_Timer();
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(w->Loaded.RcrdNmbr, 2);
    EXPECT_EQ(w->caption(), QStringLiteral("Job/Invoice # 10003, Record Number 2"));
    EXPECT_EQ(w->txtCstmrNm->text(), QStringLiteral("Harbor Mgmt"));
    w->txtApplMk->setFocus();
    // Typed again because the reload replaced the first edit. The save must go to slot 2 and leave
    // the file at two records.
    QTest::keyClicks(w->txtApplMk, QStringLiteral("GE"));
    EXPECT_EQ(w->RecordChanges(), LoadedJob::SaveResult::Saved);
    EXPECT_EQ(t.readFile(s.paths.WipFilePath).size(), 2 * JobRecord::Length);
    EXPECT_EQ(stored(2).Make.trimmed(), QStringLiteral("GE"));

    // With every job gone the window shows none.
    for (const qint64 slot : {1, 2}) {
        JobRecord job = stored(slot);
        job.Status = MarkedForDeletion;
        second.station().catalogue.OpenJobsCurrentFile(false);
        WriteJobRecord(second.station().catalogue, slot, job);
        second.station().catalogue.CloseJobsCurrentFile();
    }
    ASSERT_TRUE(ArchiveJobRecords(second.station(), updateFailed).completed);
    t.dialogs.answer(Answer::Ok, QStringLiteral("The file holds no jobs now."));
    w->Timer1_Timer();
    EXPECT_EQ(t.dialogs.pending(), 0);
    // Record 0 is the state of a window with no job: the boxes are empty and the controls area is
    // off, just as when an empty file is opened.
    EXPECT_EQ(w->Loaded.RcrdNmbr, 0);
    EXPECT_TRUE(w->txtCstmrNm->text().isEmpty());
    EXPECT_FALSE(w->pctControls->isEnabled());
    EXPECT_TRUE(t.readFile(s.paths.WipFilePath).isEmpty());
}

TEST_F(WipReviewForm, AHistoryOfSeveralLinesKeepsItsLineEndsAndWarnsAboveThreeQuarters)
{
    JobRecord job = reviewJob(10001, QStringLiteral("Harper, Ann"));
    job.History = QStringLiteral("4/13/26 9:00 OF: Job created\r\n4/14/26 10:00 OF: Called");
    JobRecord full = reviewJob(10002, QStringLiteral("Lamb, Ed"));
    // Long enough to pass the three-quarter mark of the history field, as the notice below
    // confirms. This job is the newer, so it is the one shown first.
    full.History = QString(2305, QLatin1Char('h'));
    writeJobs({job, full});
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->lblInform->text(),
              QStringLiteral("You've used 75 % of available space in the History Section of this document."));
    press(w->pctControls, Qt::Key_PageUp);
    // The notice belongs to the job shown and must go when a job with a short history takes its
    // place.
    EXPECT_TRUE(w->lblInform->text().isEmpty());
    w->txtHistory->setFocus();
    // Ctrl+End puts the cursor behind the last line, so that Return starts a new one at the end.
    QTest::keyClick(w->txtHistory, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(w->txtHistory, Qt::Key_Return);
    QTest::keyClicks(w->txtHistory, QStringLiteral("4/15/26 8:00 OF: Parts in"));
    ASSERT_EQ(w->RecordChanges(), LoadedJob::SaveResult::Saved);
    // The box works with plain line feeds while the file keeps carriage return and line feed. A
    // save must write that pair for the new line too and must not double the ones already there.
    EXPECT_EQ(RTrimBlanks(stored(1).History),
              QStringLiteral("4/13/26 9:00 OF: Job created\r\n4/14/26 10:00 OF: Called\r\n4/15/26 8:00 OF: Parts in"));

    // The appointment box tells what it is for at the first typed change only.
    t.dialogs.answer(Answer::Ok, QStringLiteral("this box reflects nothing but the historical fact"));
    // Two characters are typed, but one reply is queued and one dialog is counted, so the second
    // keystroke must bring nothing.
    QTest::keyClicks(w->txtAppmnt, QStringLiteral("25"));
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.dialogs.transcript().size(), 1);
}

// ---- Keys, right clicks and actions ------------------------------------------------

QString stampOf(Station& s)
{
    // The opening of a new history line as the H key writes it, with a blank after the colon ready
    // for typing. The time is the station's clock, the same one the window uses.
    return FormatNowStamp(*s.env.clock) + QLatin1Char(' ') + s.stations.StationInitials + QStringLiteral(": ");
}

TEST_F(WipReviewForm, LettersActAsHotKeysOnlyAwayFromTheJobBoxesAndNameSearches)
{
    writeBayJobs();
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    const QString history = w->txtHistory->toPlainText();

    // On Exit, H opens a stamp line; leaving the box untouched takes it away again.
    w->cmdExit->setFocus();
    // The stamp line is only an offer at this point. The cursor stands behind it, but the job does
    // not count as changed, and leaving the box without typing removes the line.
    QTest::keyClick(w->cmdExit, Qt::Key_H);
    EXPECT_EQ(QApplication::focusWidget(), w->txtHistory);
    EXPECT_EQ(w->txtHistory->toPlainText(), history + QLatin1Char('\n') + stampOf(s));
    EXPECT_EQ(w->txtHistory->textCursor().position(), w->txtHistory->toPlainText().size());
    EXPECT_FALSE(w->Loaded.RcrdChngd);
    w->cmdExit->setFocus();
    EXPECT_EQ(w->txtHistory->toPlainText(), history);
    EXPECT_FALSE(w->Loaded.RcrdChngd);

    // Typed into the customer name box, the letter is a letter.
    w->txtCstmrNm->setFocus();
    // End puts the cursor after the name, so the typed letter can be looked for at the end of the
    // text. The comparison ignores case, so it does not matter in which case the box takes it.
    QTest::keyClick(w->txtCstmrNm, Qt::Key_End);
    QTest::keyClick(w->txtCstmrNm, Qt::Key_H);
    EXPECT_TRUE(w->txtCstmrNm->text().endsWith(QLatin1Char('h'), Qt::CaseInsensitive));
    EXPECT_NE(QApplication::focusWidget(), w->txtHistory);
    // The added letter is saved so that no pending edit is carried into the searches that follow.
    ASSERT_EQ(w->RecordChanges(), LoadedJob::SaveResult::Saved);

    // N switches the name search on: its entry box takes the letter.
    w->cmdExit->setFocus();
    QTest::keyClick(w->cmdExit, Qt::Key_N);
    ASSERT_TRUE(w->optFndNm->isChecked());
    ASSERT_EQ(QApplication::focusWidget(), w->txtEnter);
    // A name may contain the letter, so the entry box of a name search has to keep it as text.
    // This is the counterpart of the P.O. search below, where H still acts as a hot key.
    QTest::keyClick(w->txtEnter, Qt::Key_H);
    EXPECT_EQ(w->txtEnter->text().toLower(), QStringLiteral("h"));
    EXPECT_NE(QApplication::focusWidget(), w->txtHistory);

    // With the P.O. search the same letter starts a history line instead.
    QTest::keyClick(w->txtEnter, Qt::Key_Escape);
    w->cmdExit->setFocus();
    QTest::keyClick(w->cmdExit, Qt::Key_O);
    ASSERT_TRUE(w->optFndPO->isChecked());
    ASSERT_EQ(QApplication::focusWidget(), w->txtEnter);
    QTest::keyClick(w->txtEnter, Qt::Key_H);
    EXPECT_EQ(QApplication::focusWidget(), w->txtHistory);
    EXPECT_TRUE(w->txtEnter->text().isEmpty());
    // Typing in the history box types, and then the job counts as changed.
    QTest::keyClicks(w->txtHistory, QStringLiteral("fuse"));
    // Once something is typed behind the stamp, the line is a real entry and the job is marked as
    // changed.
    EXPECT_TRUE(w->txtHistory->toPlainText().endsWith(stampOf(s) + QStringLiteral("fuse"), Qt::CaseInsensitive));
    EXPECT_TRUE(w->Loaded.RcrdChngd);
    ASSERT_EQ(w->RecordChanges(), LoadedJob::SaveResult::Saved);

    // On Exit, V starts the archive routine with its caution, P asks how to print;
    // with Shift they do nothing.
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* asked;
    } cases[] = {{Qt::Key_V, Qt::NoModifier, "CAUTION ADVISED"},
                 {Qt::Key_P, Qt::NoModifier, "In what manner do you wish to print this item?"},
                 {Qt::Key_V, Qt::ShiftModifier, nullptr},
                 {Qt::Key_P, Qt::ShiftModifier, nullptr}};
    for (const Case& c : cases) {
        t.dialogs.clear();
        QStringList asked;
        // Records title and text together, because the caution may be in either, and gives back a
        // default reply so that neither the archive routine nor a print goes ahead.
        t.dialogs.setFallback([&asked](const DialogRequest& request) {
            asked << request.title + QLatin1Char('|') + request.text;
            return DialogReply{};
        });
        w->cmdExit->setFocus();
        QTest::keyClick(w->cmdExit, c.key, c.modifiers);
        if (c.asked) {
            ASSERT_EQ(asked.size(), 1) << int(c.key);
            EXPECT_TRUE(asked[0].contains(QString::fromLatin1(c.asked))) << qPrintable(asked[0]);
        } else {
            EXPECT_TRUE(asked.isEmpty()) << int(c.key);
        }
    }
}

TEST_F(WipReviewForm, PageKeysStepOutsideTheHistoryBoxAndCtrlGoesToTheEnds)
{
    writeBayJobs();
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Loaded.RcrdNmbr, 3);
    w->txtHistory->setFocus();
    // In the history box PageUp belongs to the text, so the shown record must stay at 3.
    QTest::keyClick(w->txtHistory, Qt::Key_PageUp);
    EXPECT_EQ(w->Loaded.RcrdNmbr, 3);
    // The description box is no history: the page keys step from it too.
    w->txtDscrptn->setFocus();
    QTest::keyClick(w->txtDscrptn, Qt::Key_PageUp);
    EXPECT_EQ(w->Loaded.RcrdNmbr, 2);
    // The rows depend on their order, since each starts from the record the one before reached: 2
    // to 1 with Ctrl, 1 to 2, 2 to 3 with Ctrl, and 3 back to 2.
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        qint32 slot;
    } cases[] = {{Qt::Key_PageUp, Qt::ControlModifier, 1},
                 {Qt::Key_PageDown, Qt::NoModifier, 2},
                 {Qt::Key_PageDown, Qt::ControlModifier, 3},
                 {Qt::Key_PageUp, Qt::NoModifier, 2}};
    for (const Case& c : cases) {
        w->cmdExit->setFocus();
        QTest::keyClick(w->cmdExit, c.key, c.modifiers);
        EXPECT_EQ(w->Loaded.RcrdNmbr, c.slot) << int(c.key) << " " << int(c.modifiers);
    }
}

TEST_F(WipReviewForm, TypingIntoTheJobBoxesIsRefusedWhileNoJobIsShown)
{
    writeJobs({});
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Loaded.RcrdNmbr, 0);
    // A sample of boxes from both blocks and the lower part of the form. Each refuses the key with
    // a message of its own and must stay empty afterwards.
    for (TextBox* box : {w->txtCstmrNm, w->txtLctnTel2, w->txtApplMk, w->txtAppmnt, w->txtDscrptn}) {
        box->setFocus();
        t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, you can't edit a non-existing record."));
        QTest::keyClick(box, Qt::Key_A);
        EXPECT_EQ(t.dialogs.pending(), 0) << box->objectName().toStdString();
        EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
    }
}

TEST_F(WipReviewForm, ARightClickBelowATelephoneDialsItAndOnEmptyOnesNothing)
{
    JobRecord job = reviewJob(10001, QStringLiteral("Harper, Ann"));
    job.LocationTel2 = QStringLiteral("555-7777");
    writeJobs({job});
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    // With no usable port the dialer asks for one instead of dialling, and that message is the
    // moment at which the number it was given can be read.
    s.local.ModemComPort = QStringLiteral("0");
    QString dialled;
    // Takes the number from the dialer's box while the message stands. If the dialer was not
    // opened, the text stays empty, which is what the rows without a number expect.
    t.dialogs.setFallback([&dialled](const DialogRequest& request) {
        auto* d = qobject_cast<frmDialer*>(Form::findLoaded(QStringLiteral("frmDialer")));
        if (d && request.text.contains(QStringLiteral("you must specify a ComPort")))
            dialled = d->txtTelNmbr->text();
        return DialogReply{};
    });
    // Positions are in twips from the window's corner. For the first row the box begins at 995 and
    // is 350 high, so 1395 lies 50 below its lower edge.
    struct Case {
        double x, y;
        const char* dialled;
    } cases[] = {
        {300, 995 + 350 + 50, "555-1212"},   // 50 twips below the customer's telephone 1
        {3500, 995 + 350 + 50, ""},          // the customer's telephone 2 is empty
        {3500, 2445 + 350 + 60, "555-7777"}, // below the location's telephone 2
        {2300, 2445 + 350 + 60, ""},         // between the columns
        {300, 995 + 200, ""},                // on the box itself, not below it
    };
    for (const Case& c : cases) {
        dialled.clear();
        const QPoint at(twipsToPixels(c.x), twipsToPixels(c.y));
        QTest::mousePress(w, Qt::RightButton, Qt::NoModifier, at);
        QTest::mouseRelease(w, Qt::RightButton, Qt::NoModifier, at);
        // The dialer may be opened by queued events, so several rounds are run before the result
        // is read.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        // An open dialer is closed before the next row, so that a number left from this one cannot
        // be mistaken for a new one.
        if (auto* d = qobject_cast<frmDialer*>(Form::findLoaded(QStringLiteral("frmDialer"))); d && d->isVisible())
            QTest::keyClick(d->txtTelNmbr, Qt::Key_Escape);
        EXPECT_EQ(dialled, QString::fromLatin1(c.dialled)) << c.x << ", " << c.y;
    }
}

TEST_F(WipReviewForm, AltF11PrefillsTheAdvisoryFromTheLocationOfAHighVolumeClient)
{
    JobRecord client = reviewJob(10001, QStringLiteral("HOMEWARRANTY CO"), QStringLiteral("Jane Tenant"));
    client.LocationAddress = QStringLiteral("44 Oak Ave");
    client.LocationTel1 = QStringLiteral("555-4444");
    JobRecord plain = reviewJob(10002, QStringLiteral("Bayside Cafe"), QStringLiteral("Pier Office"));
    plain.CustomerAddress = QStringLiteral("9 Pier Rd");
    writeJobs({client, plain});
    s.HvcAbbreviations.QuickEntryCount = 1;
    // The abbreviation HOMEWARRANTY matches the start of the first job's customer name and marks
    // it as a high-volume client. The person to be named in an advisory is then the one at the
    // location, not the company.
    s.HvcAbbreviations.QuickEntryNames = {QStringLiteral("HOMEWARRANTY")};
    s.HvcAbbreviations.QuickEntryCodes = {QStringLiteral("HWC")};
    t.dialogs.setFallback([](const DialogRequest&) { return DialogReply{}; });
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    struct Case {
        Qt::Key step;
        const char* name;
        const char* address;
        const char* telephone;
    } cases[] = {{Qt::Key_PageUp, "Jane Tenant", "44 Oak Ave", "555-4444"},
                 {Qt::Key_PageDown, "Bayside Cafe", "9 Pier Rd", "555-1212"}};
    for (const Case& c : cases) {
        // The advisory form opened in the previous pass may still hold the activation, so the jobs
        // window is brought forward before it gets its keys.
        w->activateWindow();
        w->cmdExit->setFocus();
        QTest::keyClick(w->cmdExit, c.step);
        QTest::keyClick(w->cmdExit, Qt::Key_F11, Qt::AltModifier);
        auto* advisory = qobject_cast<frmBlackList*>(Form::findLoaded(QStringLiteral("frmBlackList")));
        ASSERT_NE(advisory, nullptr);
        EXPECT_EQ(advisory->txtBox[0]->text(), QString::fromLatin1(c.name));
        EXPECT_EQ(advisory->txtBox[1]->text(), QString::fromLatin1(c.address));
        EXPECT_EQ(advisory->txtBox[3]->text().trimmed(), QString::fromLatin1(c.telephone));
        advisory->Hide();
    }
}

TEST_F(WipReviewForm, TheInvoiceNumberChangeAsksAgainTakesThePasswordAndKeepsTheFileInOrder)
{
    // The gaps between the numbers leave room for a change: the middle job may become anything
    // from 10006 to 10008.
    writeJobs({reviewJob(10001, QStringLiteral("Harper, Ann")), reviewJob(10005, QStringLiteral("Lamb, Ed")),
               reviewJob(10009, QStringLiteral("Moss, Jo"))});
    setPassword();
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    press(w->pctControls, Qt::Key_PageUp);
    ASSERT_EQ(w->Loaded.RcrdNmbr, 2);
    // Ends by checking that the queue is empty, so each use must have queued exactly the dialogs
    // that the click raises.
    const auto rightClickFrame3 = [&] {
        QTest::mousePress(w->Frame3, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseRelease(w->Frame3, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_EQ(t.dialogs.pending(), 0);
    };
    const QString prompt = QStringLiteral("Use extreme caution");
    // Out of order or in use: refused, nothing written.
    struct Refused {
        const char* number;
        const char* says;
    } refusals[] = {{"10001", "not above"}, {"10009", "not below"}, {"10012", "not below"}};
    for (const Refused& r : refusals) {
        t.dialogs.answerText(QString::fromLatin1(r.number), prompt);
        // The password is asked before the number is checked against its neighbours, so it is
        // queued even for numbers that will be refused.
        t.dialogs.expect(DialogKind::Custom, PasswordPrompt, DialogReply{0, QStringLiteral("Kettle"), true});
        t.dialogs.answer(Answer::Ok, QString::fromLatin1(r.says));
        rightClickFrame3();
        EXPECT_EQ(stored(2).InvoiceNumber, 10005) << r.number;
    }
    // A wrong password writes nothing.
    t.dialogs.answerText(QStringLiteral("10007"), prompt);
    t.dialogs.expect(DialogKind::Custom, PasswordPrompt, DialogReply{0, QStringLiteral("guess"), true});
    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, that's incorrect"));
    rightClickFrame3();
    EXPECT_EQ(stored(2).InvoiceNumber, 10005);

    // Four digits are asked again; the number in order takes.
    t.dialogs.answerText(QStringLiteral("1234"), prompt);
    t.dialogs.answerText(QStringLiteral("10007"), prompt);
    t.dialogs.expect(DialogKind::Custom, PasswordPrompt, DialogReply{0, QStringLiteral("Kettle"), true});
    rightClickFrame3();
    EXPECT_EQ(stored(2).InvoiceNumber, 10007);
    EXPECT_TRUE(stored(2).History.contains(QStringLiteral("Job number changed from 10005 to 10007")));
    EXPECT_TRUE(w->caption().startsWith(QStringLiteral("Job/Invoice # 10007")));

    // Every box stands 5400 twips right of and 350 below the window's corner.
    const QList<DialogRequest> boxes = t.dialogs.shown(DialogKind::InputBox);
    // Three refusals, one wrong password, the short number and the final one make six input boxes.
    EXPECT_EQ(boxes.size(), 6);
    for (const DialogRequest& asked : boxes)
        EXPECT_TRUE(asked.owner == w && asked.offsetTwips == QPoint(5400, 350)) << qPrintable(asked.text);

    // With unsaved edits the click does nothing.
    QTest::keyClick(w->txtCstmrNm, Qt::Key_X);
    ASSERT_TRUE(w->Loaded.RcrdChngd);
    const auto asked = t.dialogs.transcript().size();
    rightClickFrame3();
    EXPECT_EQ(t.dialogs.transcript().size(), asked);
}

// The job's own number typed at "New Invoice Number?" is no change: after the password
// nothing more is asked or told, the job, its history and its department stay.
TEST_F(WipReviewForm, TheJobsOwnNumberAsItsNewOneChangesNothingAndAsksNothingMore)
{
    writeJobs({reviewJob(10001, QStringLiteral("Harper, Ann")), reviewJob(10005, QStringLiteral("Lamb, Ed"))});
    // Kept for the byte comparison at the end, since a real number change would also rewrite the
    // department's assignment.
    const QByteArray assigned = writeDepartment(10005, QStringLiteral("SERVICE "));
    setPassword();
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Loaded.InvNmbr, 10005);
    const QByteArray jobs = t.readFile(s.paths.WipFilePath);
    t.dialogs.answerText(QStringLiteral("10005"), QStringLiteral("Use extreme caution"));
    t.dialogs.expect(DialogKind::Custom, PasswordPrompt, DialogReply{0, QStringLiteral("Kettle"), true});
    QTest::mousePress(w->Frame3, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(t.dialogs.pending(), 0);
    // The number box and the password dialog, and nothing after them: the unchanged number is
    // noticed before any refusal about order or use could be given.
    EXPECT_EQ(t.dialogs.transcript().size(), 2);
    EXPECT_EQ(t.readFile(s.paths.WipFilePath), jobs);
    EXPECT_EQ(t.readFile(s.paths.DeptAsndPath), assigned);
    EXPECT_TRUE(w->caption().startsWith(QStringLiteral("Job/Invoice # 10005")));
}

// With one job in the file there are no neighbours to limit the number, so the digits alone
// decide.
TEST_F(WipReviewForm, AFiveDigitNumberWithALeadingZeroIsTakenByTheOnlyJob)
{
    writeJobs({reviewJob(10001, QStringLiteral("Harper, Ann"))});
    setPassword();
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    // 1234 is asked again although 01234 is the same value, because the rule counts the digits
    // typed. The record stores the plain number 1234 and the caption fills it up to five digits
    // again.
    t.dialogs.answerText(QStringLiteral("1234"), QStringLiteral("Use extreme caution"));
    t.dialogs.answerText(QStringLiteral("01234"), QStringLiteral("Use extreme caution"));
    t.dialogs.expect(DialogKind::Custom, PasswordPrompt, DialogReply{0, QStringLiteral("Kettle"), true});
    QTest::mousePress(w->Frame3, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(stored(1).InvoiceNumber, 1234);
    EXPECT_TRUE(w->caption().startsWith(QStringLiteral("Job/Invoice # 01234")));
}

// The server gone after the department's move: the change can be neither finished nor
// put back, so its list of renames stands and the next opening finishes it. The window
// says the new number stands, not that nothing was changed, and (the server back by
// the time the message is answered) shows the job under it.
TEST_F(WipReviewForm, ANumberChangeTheServerCutsShortSaysTheNewNumberStands)
{
    writeJobs({reviewJob(10001, QStringLiteral("Harper, Ann"))});
    writeDepartment(10001, QStringLiteral("SERVICE "));
    setPassword();
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    const QString server = QDir::cleanPath(s.folders.NetDataFolder);
    const QString away = server + QStringLiteral(".away");
    // Called as the files of the change are put in place. At the department file the whole server
    // folder is renamed away, which cuts the change off in the middle, with neither finishing nor
    // undoing possible.
    fileSetRenamedHook = [&](const QString& replaced) {
        if (QFileInfo(replaced).fileName() == QLatin1String("DeptAsnd"))
            ASSERT_TRUE(QDir().rename(server, away));
    };
    QString told;
    // Brings the folder back while the message stands, so that the window finds the files again as
    // soon as it is answered and can show the finished change.
    t.dialogs.setFallback([&](const DialogRequest& request) {
        told = request.text;
        EXPECT_TRUE(QDir().rename(away, server));
        return DialogReply{int(Answer::Ok), QString(), true};
    });
    t.dialogs.answerText(QStringLiteral("01234"), QStringLiteral("Use extreme caution"));
    t.dialogs.expect(DialogKind::Custom, PasswordPrompt, DialogReply{0, QStringLiteral("Kettle"), true});
    QTest::mousePress(w->Frame3, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    // The hook is a global that refers to this test's local variables, so it has to be taken off
    // before they go out of scope.
    fileSetRenamedHook = nullptr;
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_TRUE(told.contains(QStringLiteral("The new number stands"))) << qPrintable(told);
    EXPECT_FALSE(told.contains(QStringLiteral("Nothing was changed"))) << qPrintable(told);
    // The number asked for is in the job file, so the change that was cut short has been completed
    // and the message told the truth.
    EXPECT_EQ(stored(1).InvoiceNumber, 1234);
    EXPECT_TRUE(w->caption().startsWith(QStringLiteral("Job/Invoice # 01234")));
}

TEST_F(WipReviewForm, BulkMarkingNeedsThePasswordAndMarksExactlyTheNamedRange)
{
    // The time of 16:30 is part of the check: with 4/15/26 as the last day, a job created that
    // afternoon must still be included.
    const auto job = [](qint32 number, const char* name, int day) {
        JobRecord j = reviewJob(number, QString::fromLatin1(name));
        j.OriginDate = toStoredDate(QDateTime(QDate(2026, 4, day), QTime(16, 30)));
        return j;
    };
    // The range takes the first two jobs. The third has the right name but was created a day too
    // late; the fourth lies within the dates but differs from the name within its first 20
    // characters.
    writeJobs({job(10001, "HARBOR MANAGEMENT CO-unit 4", 10), job(10002, "HARBOR MANAGEMENT CO-unit 9", 15),
               job(10003, "HARBOR MANAGEMENT CO-unit 2", 16), job(10004, "HARBOR MANAGERS LLC", 12)});
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    const auto pressCtrlShiftAltP = [&] {
        w->cmdExit->setFocus();
        QTest::keyClick(w->cmdExit, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        EXPECT_EQ(t.dialogs.pending(), 0);
    };
    // No password set: refused before any question.
    t.dialogs.answer(Answer::Ok, QStringLiteral("fictionally mark a series of items"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("no password has yet been set"));
    pressCtrlShiftAltP();
    for (qint64 slot = 1; slot <= 4; ++slot)
        EXPECT_EQ(stored(slot).Status, WorkingToSchedule);

    setPassword();
    t.dialogs.answer(Answer::Ok, QStringLiteral("fictionally mark a series of items"));
    t.dialogs.expect(DialogKind::Custom, PasswordPrompt, DialogReply{0, QStringLiteral("Kettle"), true});
    // This entry has 19 characters and is asked again. "harbor management co" has the full 20 and
    // matches although the jobs are written in capitals.
    t.dialogs.answerText(QStringLiteral("HARBOR MANAGEMENT C"), QStringLiteral("first 20 characters"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, that was not 20 characters"));
    t.dialogs.answerText(QStringLiteral("harbor management co"), QStringLiteral("first 20 characters"));
    t.dialogs.answerText(QStringLiteral("4/10/26"), QStringLiteral("Enter the job-creation date"));
    // An entry that is no date repeats the question for the ending date alone; the name and the
    // first date already given are kept.
    t.dialogs.answerText(QStringLiteral("someday"), QStringLiteral("ending job-creation date"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, that was not a valid date"));
    t.dialogs.answerText(QStringLiteral("4/15/26"), QStringLiteral("ending job-creation date"));
    t.dialogs.answer(Answer::Yes, QStringLiteral("Ready to proceed?"));
    pressCtrlShiftAltP();
    // The marks expected for slots 1 to 4. A marked job gets both the Recorded status and the
    // history text, an unmarked one gets neither.
    const bool marked[4] = {true, true, false, false};
    for (qint64 slot = 1; slot <= 4; ++slot) {
        const JobRecord j = stored(slot);
        EXPECT_EQ(j.Status, marked[slot - 1] ? RecordedToSalesJournal : WorkingToSchedule) << slot;
        EXPECT_EQ(j.History.contains(SalesMarkHistoryText()), marked[slot - 1]) << slot;
    }
}

TEST_F(WipReviewForm, SchedulingARecordedJobAnsweredNoOpensNoSchedule)
{
    JobRecord recorded = reviewJob(10001, QStringLiteral("Harper, Ann"));
    recorded.Status = RecordedToSalesJournal;
    writeJobs({recorded});
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    t.dialogs.answer(Answer::No, QStringLiteral("already been recorded to the SalesJournal"));
    w->cmdExit->setFocus();
    QTest::keyClick(w->cmdExit, Qt::Key_S);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_FALSE(w->optScheduling->isChecked());
    // The schedule form may be loaded without being shown, so both being absent and being hidden
    // count as not opened.
    Form* schedule = Form::findLoaded(QStringLiteral("frmSchdList"));
    EXPECT_TRUE(!schedule || !schedule->isVisible());
}

TEST_F(WipReviewForm, SchedulingARecordedJobPastBothWarningsOpensItsNewScheduleLine)
{
    JobRecord recorded = reviewJob(10001, QStringLiteral("Harper, Ann"));
    recorded.Status = RecordedToSalesJournal;
    writeJobs({recorded});
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    // The list's date picker would wait, modal, for a day: it is only counted.
    int pickerRequests = 0;
    // Replaced before the key is pressed, because the real picker would hold up the test until
    // someone answered it.
    SchdListFormOf(*main, s).openDatePicker = [&pickerRequests](QWidget*) { ++pickerRequests; };
    // Two separate warnings stand before a recorded job can be scheduled again, and both need a
    // Yes. The list then opens with a line in editing that already carries the job's invoice
    // number.
    t.dialogs.answer(Answer::Yes, QStringLiteral("already been recorded to the SalesJournal"));
    t.dialogs.answer(Answer::Yes, QStringLiteral("be very, very certain"));
    w->cmdExit->setFocus();
    QTest::keyClick(w->cmdExit, Qt::Key_S);
    QApplication::processEvents();
    EXPECT_EQ(t.dialogs.pending(), 0);
    auto* list = qobject_cast<frmSchdList*>(Form::findLoaded(QStringLiteral("frmSchdList")));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(list->editing());
    EXPECT_EQ(list->boxes[frmSchdList::Inv]->text(), QStringLiteral("10001"));
}

TEST_F(WipReviewForm, TheUnitOptionOpensTheSheetForNoneOrOneLinkAndListsThree)
{
    // The three jobs end up with no unit, one unit and three units, in the order of their records,
    // so that PageUp from the newest goes through three, one and none.
    writeJobs({reviewJob(10001, QStringLiteral("Harper, Ann")), reviewJob(10002, QStringLiteral("Lamb, Ed")),
               reviewJob(10003, QStringLiteral("Moss, Jo"))});
    QList<qint32> three;
    {
        UnitInfoDatabase units(s);
        ASSERT_TRUE(units.OpenUnitInfoDatabase());
        units.AddUnitInfoEntry(10002, QStringLiteral("WASHER"), QStringLiteral("MAYTAG"), QStringLiteral("M1"),
                               QStringLiteral("S1"), QString(), QString(), QString());
        const char* makes[3] = {"WHIRLPOOL", "AMANA", "GE"};
        // The unit numbers are kept because the list shows them, and the order in which they were
        // added is the order of the lines.
        for (int k = 0; k < 3; ++k)
            three << units
                         .AddUnitInfoEntry(10003, QStringLiteral("DRYER"), QString::fromLatin1(makes[k]),
                                           QStringLiteral("D%1").arg(k), QStringLiteral("T%1").arg(k), QString(),
                                           QString(), QString())
                         .unitID;
        units.CloseUnitInfoDatabase();
    }
    t.dialogs.setFallback([](const DialogRequest&) { return DialogReply{}; });
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->UisCount, 3);
    QTest::mouseClick(w->optUisConnection, Qt::LeftButton);
    EXPECT_FALSE(w->optUisConnection->isChecked());
    ASSERT_TRUE(w->lstSlctUIS->isVisible());
    ASSERT_EQ(w->lstSlctUIS->count(), 3);
    // Make and type are stored in capitals and shown with a leading capital each, so that GE
    // becomes Ge in the third line.
    EXPECT_EQ(w->lstSlctUIS->item(0)->text(), QStringLiteral("# %1, Whirlpool Dryer").arg(three[0]));
    EXPECT_EQ(w->lstSlctUIS->item(2)->text(), QStringLiteral("# %1, Ge Dryer").arg(three[2]));
    // The list is just high enough for its lines: 3 lines of 200 twips and 45 more, 645 in all.
    EXPECT_EQ(w->lstSlctUIS->height(), twipsToPixels(3 * 200 + 45));
    QTest::keyClick(w->cmdExit, Qt::Key_Escape);
    EXPECT_FALSE(w->lstSlctUIS->isVisible());

    // One link and none: the sheet opens at once for that unit.
    const auto shownSheet = []() -> frmUnitInfo* {
        for (Form* form : Form::loadedForms())
            if (auto* sheet = qobject_cast<frmUnitInfo*>(form); sheet && sheet->isVisible())
                return sheet;
        return nullptr;
    };
    const auto closeSheets = [] {
        for (Form* form : Form::loadedForms())
            if (auto* sheet = qobject_cast<frmUnitInfo*>(form))
                sheet->Hide();
    };
    // The window waits while the sheet shows, and then takes the focus back to its
    // controls area.
    for (const qint32 linked : {1, 0}) {
        w->cmdExit->setFocus();
        QTest::keyClick(w->cmdExit, Qt::Key_PageUp);
        closeSheets();
        ASSERT_EQ(w->UisCount, linked);
        w->cmdExit->setFocus();
        // Starts at -1, since 0 is a proper result for the job without a unit; a sheet that was
        // never found would leave the -1.
        qint32 calledNmbr = -1;
        QString calledBy;
        // The key press does not return while the sheet shows, so the sheet has to be read and
        // closed from a timer that runs in the meantime. The timer stops itself when it has done
        // so, and the check after the key relies on that.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (frmUnitInfo* sheet = shownSheet()) {
                calledNmbr = sheet->CalledNmbr;
                calledBy = sheet->CalledBy;
                sheet->Hide();
                closer.stop();
            }
        });
        closer.start(10);
        QTest::keyClick(w->cmdExit, Qt::Key_U);
        // The sheet was found and closed before the key returned.
        EXPECT_FALSE(closer.isActive()) << linked;
        EXPECT_EQ(calledNmbr, linked ? w->Loaded.UisNmbr : 0);
        EXPECT_EQ(calledBy, QStringLiteral("WipRecord"));
        EXPECT_FALSE(w->lstSlctUIS->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), w->pctControls);
    }
}

TEST_F(WipReviewForm, ThePrintChoicesReachTheJobTextAndTheMailingFile)
{
    writeJobs({reviewJob(10001, QStringLiteral("Harper, Ann"))});
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    // The mailing writes the shown job, its pending edit saved first.
    w->txtCstmrNm->setFocus();
    w->txtCstmrNm->selectAll();
    // The name is typed but not saved, so that finding it in the mailing file proves the save came
    // before the writing.
    QTest::keyClicks(w->txtCstmrNm, QStringLiteral("MOSS, JO"));
    const QString target = t.localDataFolder() + QStringLiteral("/Mail.Txt");
    // Choice 5 leads to the mailing file and asks where to put it. The customer's name is turned
    // round for the mailing, from "MOSS, JO" to "Jo Moss".
    t.dialogs.answerOption(5, QStringLiteral("In what manner"));
    t.dialogs.answerFile(DialogKind::SaveFile, target);
    w->cmdExit->setFocus();
    QTest::keyClick(w->cmdExit, Qt::Key_P);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_FALSE(w->Loaded.RcrdChngd);
    const QString written = QString::fromLatin1(t.readFile(target));
    EXPECT_TRUE(written.contains(QStringLiteral("\"Jo Moss\""))) << qPrintable(written);

    // Choice 2 prints the job as text, after the printer dialog has been confirmed.
    t.dialogs.answerOption(2, QStringLiteral("In what manner do you wish to print this item?"));
    QTimer poll;
    poll.setInterval(10);
    // The printer dialog holds up the key press that opened it, so a timer waits for it to appear
    // and presses OK. It stops before the click, so that no second one is sent while the first is
    // being handled.
    QObject::connect(&poll, &QTimer::timeout, [&poll] {
        auto* dialog = qobject_cast<frmSetPrinter*>(Form::findLoaded(QStringLiteral("frmSetPrinter")));
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    });
    poll.start();
    w->cmdExit->setFocus();
    QTest::keyClick(w->cmdExit, Qt::Key_P);
    EXPECT_EQ(t.dialogs.pending(), 0);
    ASSERT_EQ(t.printing.documents().size(), 1);
    QString printed;
    for (const auto& item : t.printing.last()->texts())
        printed += item.text + QLatin1Char('\n');
    EXPECT_TRUE(printed.contains(QStringLiteral("RECORD FROM CURRENT-JOBS FILE")));
    EXPECT_TRUE(printed.contains(QStringLiteral("MOSS, JO"))) << qPrintable(printed);
    EXPECT_TRUE(t.printing.last()->ended);

    // Choice 0 prints nothing: the number of documents stays at the one from before.
    t.dialogs.answerOption(0, QStringLiteral("In what manner"));
    QTest::keyClick(w->cmdExit, Qt::Key_P);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.printing.documents().size(), 1);
}

TEST_F(WipReviewForm, ARightClickOnABlocksLabelAsksTheMapForThatBlocksAddress)
{
    JobRecord job = reviewJob(10001, QStringLiteral("Harper, Ann"), QStringLiteral("Lamb, Ed"));
    job.CustomerAddress = QStringLiteral("12 Elm St");
    // The part in brackets is the grid reference the map looks for. The customer's address has
    // none, so the two labels give opposite results.
    job.LocationAddress = QStringLiteral("44 Oak Ave [345 B7]");
    writeJobs({job});
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    QStringList told;
    t.dialogs.setFallback([&told](const DialogRequest& request) {
        told << request.text;
        return DialogReply{};
    });
    auto* Label1 = w->findChild<QLabel*>(QStringLiteral("Label1"));
    auto* Label2 = w->findChild<QLabel*>(QStringLiteral("Label2"));
    ASSERT_TRUE(Label1 && Label2);
    QTest::mousePress(Label1, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(told.contains(NoGridReferenceMessage()));
    // Emptied so that the message from the first label cannot be taken for one from the second.
    told.clear();
    QTest::mousePress(Label2, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(told.contains(NoGridReferenceMessage()));
    // The map has to remember the window that asked and the city box of the same block, here the
    // location's.
    EXPECT_EQ(MapFormOf(*main, s).RqstFrm, w);
    EXPECT_EQ(MapFormOf(*main, s).RqstCtyBx, w->txtLctnCty);
}

// The notes are asked of the main window's requests for the job shown: an edit that
// would not fit the job's notes field is refused with the reason, one that fits marks
// the job changed, and the text that comes back is the job's and shows on the button.
TEST_F(WipReviewForm, TheNotesAreAskedForTheJobAndAnEditBeyondItsFieldIsRefused)
{
    JobRecord noted = reviewJob(10001, QStringLiteral("Harper, Ann"));
    noted.MoreInfo = QStringLiteral("Gate code 4411");
    writeJobs({noted});
    // The main window takes ownership of the recorder, so a plain reference is kept for reading
    // it. It is installed before F7, so the window's request is recorded instead of opening the
    // real notes form.
    auto owned = std::make_unique<test::RecordingFormRequests>();
    test::RecordingFormRequests& requests = *owned;
    main->setFormRequests(std::move(owned));
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    w->cmdMoreInfo->click();
    ASSERT_EQ(requests.requests, QStringList({"more info Job # 10001: Gate code 4411"}));
    EXPECT_EQ(requests.widgets[0], QList<const QWidget*>({w}));
    // The request carries two functions: one that judges an edit before it is taken and one that
    // receives the final text. Asking for the notes does not by itself mark the job as changed.
    ASSERT_TRUE(requests.moreInfoAccept && requests.moreInfoReturn);
    EXPECT_FALSE(w->Loaded.RcrdChngd);

    // The width comes from the record's own table, so the test follows the field if its width is
    // altered. One character above it is refused with both numbers in the message, and exactly the
    // width is accepted.
    const int width = JobRecord::TextWidths[14];
    t.dialogs.answer(Answer::Ok, QStringLiteral("The notes of a job hold at most %1 characters; with this change "
                                                "they would hold %2.")
                                     .arg(width)
                                     .arg(width + 1));
    EXPECT_FALSE(requests.moreInfoAccept(QString(width + 1, QLatin1Char('x'))));
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_FALSE(w->Loaded.RcrdChngd);
    EXPECT_TRUE(requests.moreInfoAccept(QString(width, QLatin1Char('x'))));
    EXPECT_TRUE(w->Loaded.RcrdChngd);

    requests.moreInfoReturn(QStringLiteral("Gate code 4411, dog"));
    EXPECT_EQ(w->Loaded.strMoreInfo, QStringLiteral("Gate code 4411, dog"));
    EXPECT_EQ(w->cmdMoreInfo->text(), QStringLiteral("Yes"));
    // Blanks alone count as no notes, so the button goes back to Empty.
    requests.moreInfoReturn(QStringLiteral("   "));
    EXPECT_EQ(w->cmdMoreInfo->text(), QStringLiteral("Empty"));
}

TEST_F(WipReviewForm, CtrlMOnAStatusBoxOpensTheNotesAndMInTheNameBoxIsTyped)
{
    JobRecord noted = reviewJob(10001, QStringLiteral("Harper, Ann"));
    noted.MoreInfo = QStringLiteral("Gate code 4411");
    writeJobs({noted});
    // Unlike the test before, the real notes form is installed, so that its visibility can be
    // read.
    CallsheetWindowSet& windows = InstallCallsheetWindows(*main, s);
    t.dialogs.setFallback([](const DialogRequest&) { return DialogReply{}; });
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    frmMoreInfo& notes = MoreInfoFormOf(windows);
    w->txtCstmrNm->setFocus();
    QTest::keyClick(w->txtCstmrNm, Qt::Key_End);
    QTest::keyClick(w->txtCstmrNm, Qt::Key_M);
    EXPECT_TRUE(w->txtCstmrNm->text().endsWith(QLatin1Char('m'), Qt::CaseInsensitive));
    EXPECT_FALSE(notes.isVisible());
    // Away from the text boxes Ctrl+M opens the notes, while a plain M in the name box above is
    // just a letter.
    w->chkSchdl->setFocus();
    QTest::keyClick(w->chkSchdl, Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(notes.isVisible());
}

// The JobsCurrent window's "o&Rder parts" (and R) through the program's requests: the
// parts request window in job mode, prefilled from the job and its unit, writing its
// line into the job's history and closing.
JobRecord partsJob(qint32 invoice, const QString& customer, const QString& itemType, const QString& make)
{
    // Starts from the common record, so telephone, date and history are those of reviewJob and
    // only the fields the request window reads are added.
    JobRecord job = reviewJob(invoice, customer);
    job.CustomerAddress = QStringLiteral("12 Dock Rd");
    job.ItemType = itemType;
    job.Make = make;
    return job;
}

// Searches the loaded forms again at each call; a null result after a save or a cancel is how the
// tests see that the window has closed.
frmPrtsRqst* partsWindow()
{
    return qobject_cast<frmPrtsRqst*>(Form::findLoaded(QStringLiteral("frmPrtsRqst")));
}

// Sends the key to whatever has the focus, so a test has to set the focus first. Events are run
// afterwards so that anything queued by the key, such as a closing window, has happened.
void keyHere(Qt::Key k)
{
    QTest::keyClick(QApplication::focusWidget(), k);
    QApplication::processEvents();
}

// Ends at the colon, without the blank that stampOf adds; the wording of each request begins with
// its own.
QString historyLineStart(Station& s)
{
    return FormatNowStamp(*s.env.clock) + QLatin1Char(' ') + s.stations.StationInitials + QLatin1Char(':');
}

TEST_F(WipReviewForm, TheOptionPrefillsFromTheJobsUnitAndADefiniteRequestWritesAnOrderLine)
{
    writeJobs({partsJob(10001, QStringLiteral("Harper, Ann"), QString(), QString()),
               partsJob(10002, QStringLiteral("Lamb, Ed"), QStringLiteral("Washer"), QStringLiteral("Kelvane"))});
    {
        UnitInfoDatabase units(s);
        ASSERT_TRUE(units.OpenUnitInfoDatabase());
        ASSERT_NE(units.AddUnitInfoEntry(10002, QStringLiteral("Dryer"), QStringLiteral("Ostrum"),
                                         QStringLiteral("OD-5"), QStringLiteral("SN123"), QString(), QString(),
                                         QString())
                      .unitID,
                  0);
        units.CloseUnitInfoDatabase();
    }
    // Occupies record 1 for the other job. The new request is therefore record 2 of the file but
    // still "1 of 1" for its own job.
    AppendPartsRequest(s, [] {
        PartsRequestRecord other;
        other.InvNmbr = 10001;
        other.RqstNmbr = other.RqstQty = 1;
        return other;
    }());
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    // Another window of the main window, which the window area could take as the next
    // when the request window goes.
    auto* sheet = new Form;
    main->mdiArea()->addSubWindow(sheet);
    sheet->Show();
    main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    ASSERT_EQ(w->Loaded.Job.InvoiceNumber, 10002);
    ASSERT_NE(w->Loaded.UisNmbr, 0);
    ASSERT_TRUE(w->optPartOrder->isEnabled());
    // While a search runs the option only beeps.
    w->SrchBusy = true;
    const int beeps = sound.beeps;
    QTest::mouseClick(w->optPartOrder, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(sound.beeps, beeps + 1);
    EXPECT_EQ(partsWindow(), nullptr);
    w->SrchBusy = false;
    // Pending edits of the job are saved first.
    w->txtDscrptn->setFocus();
    // An unsaved edit is left in the job, and its appearance in the file after the click shows
    // that the option saves before it opens the request.
    QTest::keyClicks(w->txtDscrptn, QStringLiteral(" AGAIN"));
    ASSERT_TRUE(w->Loaded.RcrdChngd);
    QTest::mouseClick(w->optPartOrder, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(w->optPartOrder->isChecked());

    EXPECT_EQ(TrimBlanks(stored(2).Description).toUpper(), QStringLiteral("AGAIN"));
    frmPrtsRqst* p = partsWindow();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->CalledByWip);
    EXPECT_TRUE(p->isNewEntry());
    EXPECT_EQ(p->txtInv->text(), QStringLiteral("10002"));
    EXPECT_EQ(p->txtItm->text(), QStringLiteral("1 of 1"));
    EXPECT_EQ(p->txtCstmr->text(), QStringLiteral("Lamb"));
    // Type and make come from the linked unit, not from the job, whose own boxes say Washer and
    // Kelvane. With these and the model filled in, the focus goes straight to the description.
    EXPECT_EQ(p->txtAppl->text(), QStringLiteral("Dryer"));
    EXPECT_EQ(p->txtMake->text(), QStringLiteral("Ostrum"));
    EXPECT_EQ(p->txtMod->text(), QStringLiteral("OD-5"));
    EXPECT_EQ(p->txtSer->text(), QStringLiteral("SN123"));
    EXPECT_EQ(QApplication::focusWidget(), p->txtDesc);

    // 18 characters and 60 x's give 78. The request record keeps the first 64, but the history
    // line has the full text.
    const QString description = QStringLiteral("drum bearing kit, ") + QString(60, QLatin1Char('x'));
    QTest::keyClicks(p->txtDesc, description);
    // In job mode the space bar alternates between the two statuses a job asks for.
    p->txtDTA->setFocus();
    // Four presses go round twice and end on Definite, which is what gives the history line its
    // word "ordrng".
    for (const char* status : {"Tentative", "Definite", "Tentative", "Definite"}) {
        keyHere(Qt::Key_Space);
        EXPECT_EQ(p->txtDTA->text(), QString::fromLatin1(status));
    }
    QTest::mouseClick(p->cmdExit, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(partsWindow(), nullptr);

    const PartsRequestRecord saved = ReadPartsRequest(s, 2);
    EXPECT_EQ(saved.InvNmbr, 10002);
    EXPECT_EQ(saved.Description, description.left(64));
    EXPECT_EQ(saved.Model.trimmed(), QStringLiteral("OD-5"));
    const QString line = historyLineStart(s) + QStringLiteral(" ordrng ") + description;
    EXPECT_TRUE(w->txtHistory->text().endsWith(QLatin1Char('\n') + line)) << qPrintable(w->txtHistory->text());
    EXPECT_TRUE(stored(2).History.contains(line)) << qPrintable(stored(2).History);
    EXPECT_FALSE(w->Loaded.RcrdChngd);
    // The jobs window is in front again, with the keyboard.
    auto* jobs = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(jobs, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), jobs);
    // The last window in stacking order is the topmost one, so this checks that the jobs window is
    // in front as well as active.
    EXPECT_EQ(main->mdiArea()->subWindowList(QMdiArea::StackingOrder).constLast(), jobs);
    EXPECT_TRUE(w->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
}

TEST_F(WipReviewForm, TheLetterROpensTheRequestFromTheJobsOwnBoxesAndCancelWritesNothing)
{
    // The job has a type but no make and no linked unit, so its own boxes are used and the first
    // one left empty gets the focus.
    writeJobs({partsJob(10001, QStringLiteral("Harper, Ann"), QStringLiteral("Range"), QString())});
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    const QString history = w->txtHistory->text();

    w->cmdExit->setFocus();
    QTest::keyClick(w->cmdExit, Qt::Key_R);
    QApplication::processEvents();
    frmPrtsRqst* p = partsWindow();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->txtAppl->text(), QStringLiteral("Range"));
    EXPECT_TRUE(p->txtMake->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), p->txtMake);  // the first empty of type and make
    QTest::keyClicks(p->txtMake, QStringLiteral("Brightline"));
    // The make was typed before the cancel, so the empty requests file and the unchanged history
    // show that typed text is dropped.
    QTest::mouseClick(p->cmdCancel, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(partsWindow(), nullptr);
    EXPECT_TRUE(t.readFile(s.paths.PrtsRqstPath).isEmpty());
    EXPECT_EQ(w->txtHistory->text(), history);

    // A tentative request asks price and availability.
    w->cmdExit->setFocus();
    QTest::keyClick(w->cmdExit, Qt::Key_R);
    QApplication::processEvents();
    p = partsWindow();
    ASSERT_NE(p, nullptr);
    QTest::keyClicks(p->txtMake, QStringLiteral("Brightline"));
    p->txtMod->setFocus();
    QTest::keyClicks(p->txtMod, QStringLiteral("BR-30"));
    p->txtDesc->setFocus();
    // The extra blanks must not reach the history line, where the description follows the wording
    // after a single blank.
    QTest::keyClicks(p->txtDesc, QStringLiteral("  oven igniter  "));
    p->txtDTA->setFocus();
    // T sets the status to Tentative, and Escape then saves the filled-in request and closes the
    // window.
    keyHere(Qt::Key_T);
    keyHere(Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(partsWindow(), nullptr);
    // The request is record 1, so the cancelled one before it took no place in the file.
    EXPECT_EQ(ReadPartsRequest(s, 1).RqstStatus.trimmed(), QStringLiteral("Tentative"));
    const QString line = historyLineStart(s) + QStringLiteral(" rqstng P&A on oven igniter");
    EXPECT_EQ(w->txtHistory->text(), history + QLatin1Char('\n') + line);
    EXPECT_TRUE(TrimBlanks(stored(1).History).endsWith(line)) << qPrintable(stored(1).History);
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
}

// A request saved after the job window left its job (for another job with edits of its
// own, or closed) still leaves its line in that job's stored history, the window's edits
// saved first; a job no longer in the file is told.
TEST_F(WipReviewForm, ARequestSavedAfterTheJobWindowLeftItsJobStillWritesItsLine)
{
    writeJobs({partsJob(10001, QStringLiteral("Harper, Ann"), QStringLiteral("Range"), QStringLiteral("Brightline")),
               partsJob(10002, QStringLiteral("Lamb, Ed"), QStringLiteral("Washer"), QStringLiteral("Kelvane"))});
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Loaded.RcrdNmbr, 2);
    // Opens a request for the job shown and fills in what is still missing, the model just when it
    // is empty. A null result goes back to the caller, whose ASSERT can then end the test.
    const auto openRequest = [&](frmWipReview* review) {
        review->cmdExit->setFocus();
        QTest::keyClick(review->cmdExit, Qt::Key_R);
        QApplication::processEvents();
        frmPrtsRqst* p = partsWindow();
        if (!p)
            return p;
        if (p->txtMod->text().isEmpty()) {
            p->txtMod->setFocus();
            QTest::keyClicks(p->txtMod, QStringLiteral("WK-7"));
        }
        p->txtDesc->setFocus();
        QTest::keyClicks(p->txtDesc, QStringLiteral("drain pump"));
        return p;
    };
    // D makes the request definite and Escape saves it, so the line in the history begins with
    // "ordrng".
    const auto saveRequest = [&](frmPrtsRqst* p) {
        p->txtDTA->setFocus();
        keyHere(Qt::Key_D);
        keyHere(Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(partsWindow(), nullptr);
    };
    const QString line = historyLineStart(s) + QStringLiteral(" ordrng drain pump");
    // The deferred delete is carried out and checked, since the case meant here is a job window
    // that is gone, not one that is hidden.
    const auto closeJobWindow = [&] {
        QPointer<frmWipReview> guard(w);
        w->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(guard);
    };

    frmPrtsRqst* p = openRequest(w);
    ASSERT_NE(p, nullptr);
    w->cmdExit->setFocus();
    // The job window steps to record 1 while the request for record 2 is still open, and then gets
    // an edit of its own. Saving the request must put the line into job 2, save the edit in job 1
    // and mix neither with the other.
    QTest::keyClick(w->cmdExit, Qt::Key_PageUp);
    ASSERT_EQ(w->Loaded.RcrdNmbr, 1);
    w->txtDscrptn->setFocus();
    QTest::keyClicks(w->txtDscrptn, QStringLiteral("SPARKS"));
    ASSERT_TRUE(w->Loaded.RcrdChngd);
    saveRequest(p);
    EXPECT_TRUE(TrimBlanks(stored(2).History).endsWith(line)) << qPrintable(stored(2).History);
    EXPECT_EQ(TrimBlanks(stored(1).Description), QStringLiteral("SPARKS"));
    EXPECT_FALSE(stored(1).History.contains(QStringLiteral("ordrng")));
    EXPECT_FALSE(w->txtHistory->text().contains(QStringLiteral("ordrng")));
    EXPECT_FALSE(w->Loaded.RcrdChngd);

    QTest::keyClick(w->cmdExit, Qt::Key_PageDown);
    // From the second request on, the window tells how many requests the job already has, so a
    // reply is queued each time.
    t.dialogs.answer(Answer::Ok, QStringLiteral("A review of the file discloses that 1 requests"));
    p = openRequest(w);
    ASSERT_NE(p, nullptr);
    closeJobWindow();
    saveRequest(p);
    // One line is from the request before and one from this one, written with no job window open
    // at all.
    EXPECT_EQ(stored(2).History.count(QStringLiteral("ordrng drain pump")), 2) << qPrintable(stored(2).History);

    w = pressF7();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Loaded.InvNmbr, 10002);
    t.dialogs.answer(Answer::Ok, QStringLiteral("A review of the file discloses that 2 requests"));
    p = openRequest(w);
    ASSERT_NE(p, nullptr);
    closeJobWindow();
    // The record is read before writeJobs truncates the file, so the file then holds job 10001
    // alone and the open request has lost its job.
    writeJobs({stored(1)});
    t.dialogs.answer(Answer::Ok, QStringLiteral("job # 10002 is no longer in the JobsCurrent file, so the line \"") +
                                     QStringLiteral("ordrng drain pump\" could not be added"));
    saveRequest(p);
    EXPECT_EQ(t.dialogs.pending(), 0);
    // The request itself is kept as record 3; the missing job costs only the history line.
    EXPECT_EQ(ReadPartsRequest(s, 3).InvNmbr, 10002);
}

// A double click or a right-button press on a city box opens the zone scheduler from
// that box, the appointment box to take the day chosen.
TEST_F(WipReviewForm, ACityBoxOpensTheZoneSchedulerOnADoubleClickOrARightPress)
{
    writeBayJobs();
    auto owned = std::make_unique<test::RecordingFormRequests>();
    test::RecordingFormRequests& requests = *owned;
    main->setFormRequests(std::move(owned));
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    for (TextBox* box : {w->txtCstmrCty, w->txtLctnCty}) {
        SCOPED_TRACE(box->objectName().toStdString());
        // Cleared for each box, so that the two entries expected below come from this box alone.
        requests.requests.clear();
        requests.widgets.clear();
        QTest::mousePress(box->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseRelease(box->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseDClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // One entry is from the right-button press and one from the double click. Both must name
        // the window, the box that was used and the appointment box.
        EXPECT_EQ(requests.requests, QStringList({"zone scheduler", "zone scheduler"}));
        for (const QList<const QWidget*>& named : requests.widgets)
            EXPECT_EQ(named, (QList<const QWidget*>{w, box, w->txtAppmnt}));
    }
}

// "A Finished-Form Document" opens the finished-forms window on the job shown, which
// a form type then fills.
TEST_F(WipReviewForm, AFinishedFormDocumentOpensTheFinishedFormsOnTheShownJob)
{
    writeJobs({reviewJob(10001, QStringLiteral("Harper, Ann")), reviewJob(10002, QStringLiteral("Moss, Jo"))});
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Loaded.RcrdNmbr, 2);
    // The form definition has to be on disk before a form type is chosen, since the claims window
    // builds its boxes from it. This one describes a single box, for the customer's name.
    QFile definition(s.paths.GenericFrmPath);
    ASSERT_TRUE(definition.open(QIODevice::WriteOnly));
    definition.write("0,1,0,0,0,0,0,0,0,0\r\n\"CstmrNm\",120,0,3000,285,16777215,\"Arial\",9,False,False,\"\",0,0\r\n");
    definition.close();
    t.dialogs.answerOption(3, QStringLiteral("In what manner do you wish to print this item?"));
    w->cmdExit->setFocus();
    QTest::keyClick(w->cmdExit, Qt::Key_P);
    QApplication::processEvents();
    auto* claims = qobject_cast<frmPrintClaims*>(Form::findLoaded(QStringLiteral("frmPrintClaims")));
    ASSERT_NE(claims, nullptr);
    EXPECT_TRUE(claims->isVisible());
    EXPECT_EQ(claims->txtInvTrgt->text(), QStringLiteral("10002"));
    // The window is told where the job comes from and its record number, so that it can fill a
    // form from the job chosen in the other window.
    EXPECT_EQ(claims->JobSource, QStringLiteral("CurrentWip"));
    EXPECT_EQ(claims->JobRecordNumber, 2);
    // Choosing a form type creates the box from the definition, and the box must then hold the
    // customer of record 2, the job that was on screen.
    QTest::mouseClick(claims->optSelectForm[0], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(t.dialogs.pending(), 0);
    ASSERT_NE(claims->txtBox[0], nullptr);
    EXPECT_EQ(claims->txtBox[0]->text(), QStringLiteral("Moss, Jo"));
}

} // namespace
} // namespace wf
