/*
 * Runs the job archive against real windows and job files in a test installation and judges it by
 * what is left on disk. The fixture writes three jobs, opens the job window with F7 and keeps the
 * file's bytes as a baseline. The tests then start the archive by the button, by its handler or
 * through the nightly entry. Answers to questions are queued in t.dialogs before the start, and
 * its transcript afterwards tells what was asked, while the nightly step tests also read
 * ScheduleArchiveNote.
 */
#include "shell/ui/textbox.h"
#include "core/catalogue.h"
#include "core/station.h"
#include "files/jobrecord.h"
#include "jobs/jobarchiverun.h"
#include "jobs/ui/frmwipreview.h"
#include "platform/dialogs.h"
#include "program/ui/autoarchivelink.h"
#include "program/ui/frmmdimenu.h"
#include "program/ui/maintimers.h"
#include "support/test_station.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::TestStation;

// Only the invoice number and status vary between jobs, so a job that is kept or dropped differs
// by its status alone.
JobRecord archiveWindowJob(qint32 invoice, qint16 status)
{
    JobRecord job;
    job.InvoiceNumber = invoice;
    job.Status = status;
    job.OriginDate = 46125.375;
    job.Desk = QStringLiteral("OF");
    job.CustomerName = QStringLiteral("Customer %1").arg(invoice);
    job.History = QStringLiteral("4/13/26 9:00 OF: Job created");
    return job;
}

class ArchiveButtonForm : public ::testing::Test {
protected:
    // The checks here are EXPECT ones because the ASSERT macros return from the function, which a
    // constructor does not allow. A failed set-up therefore carries on, and the tests begin by
    // asserting that w is not null.
    ArchiveButtonForm()
    {
        main = std::make_unique<frmMDIMenu>(t.env, t.installFolder());
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        InstallWipReview(*main, s);
        QFile out(s.paths.WipFilePath);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        // The jobs are written before F7 is sent, so that the window opens on these three. Of them
        // the archive keeps only 10002; the recorded job and the one marked for deletion go.
        for (const JobRecord& job : {archiveWindowJob(10001, RecordedToSalesJournal),
                                     archiveWindowJob(10002, WorkingToSchedule),
                                     archiveWindowJob(10003, MarkedForDeletion)})
            out.write(job.toRecord());
        // Closing flushes the buffered records to disk; the baseline read next could otherwise
        // come up short.
        out.close();
        before = t.readFile(s.paths.WipFilePath);
        main->activateWindow();
        // No widget may hold the focus at this point, in which case the key goes to the main
        // window itself.
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : main.get(), Qt::Key_F7);
        w = qobject_cast<frmWipReview*>(Form::findLoaded(QStringLiteral("frmWipReview")));
    }
    // The main window goes first, while the station it was built on still exists. No event loop
    // runs between tests, so deletions left by deleteLater are then carried out by hand instead of
    // leaking into the next test.
    ~ArchiveButtonForm() override
    {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Declaration order matters: s is bound to a part of t, and main is built from t.env, so t has
    // to be constructed before both and destroyed after them.
    TestStation t;
    Station& s = t.station();
    std::unique_ptr<frmMDIMenu> main;
    // Not owned here. It is null if F7 opened no window, and must not be used once the window has
    // been unloaded.
    frmWipReview* w = nullptr;
    QByteArray before;
};

TEST_F(ArchiveButtonForm, AnythingButYesToEitherQuestionChangesNothing)
{
    ASSERT_NE(w, nullptr);
    const QString caution = QStringLiteral("This procedure will remove and destroy");
    const QString warning = QStringLiteral("Do not attempt to interrupt this procedure");
    struct Case {
        Answer first;
        Answer second;
    };
    // Answer::None as the second answer means that the second question is not expected. No or
    // Cancel to the first ends the matter there, while Yes leads on to the warning, which is then
    // refused in turn.
    for (const Case c : {Case{Answer::No, Answer::None}, Case{Answer::Cancel, Answer::None},
                         Case{Answer::Yes, Answer::No}, Case{Answer::Yes, Answer::Cancel}}) {
        // Starts each case with an empty transcript, so that first() and at(1) below refer to this
        // click and not to an earlier case.
        t.dialogs.clear();
        t.dialogs.answer(c.first, caution);
        if (c.second != Answer::None)
            t.dialogs.answer(c.second, warning);
        QTest::mouseClick(w->cmdArchive, Qt::LeftButton);
        // Nothing left pending shows that the queued questions were really asked; an answer still
        // waiting would mean that the click stopped too soon.
        EXPECT_EQ(t.dialogs.pending(), 0);
        ASSERT_FALSE(t.dialogs.transcript().isEmpty());
        const DialogRequest& asked = t.dialogs.transcript().first();
        EXPECT_EQ(asked.title, QStringLiteral("-----CAUTION ADVISED-----"));
        EXPECT_EQ(asked.defaultButton, 1);
        EXPECT_FALSE(asked.text.contains(QStringLiteral("copying these updated CstmrDbase files")));
        if (c.second != Answer::None) {
            EXPECT_EQ(t.dialogs.transcript().at(1).title, QStringLiteral("WARNING"));
            EXPECT_EQ(t.dialogs.transcript().at(1).defaultButton, 1);
        }
        EXPECT_EQ(t.readFile(s.paths.WipFilePath), before);
        // An accepted run writes a backup, so its absence shows that the refusal came before any
        // file work began.
        EXPECT_FALSE(QFile::exists(s.paths.WipFileBakPath));
    }
}

TEST_F(ArchiveButtonForm, YesToBothRunsTheArchiveAndShowsTheLastKeptJob)
{
    ASSERT_NE(w, nullptr);
    // Leaves an unsaved edit in the window, so the run is also tried with a changed record on
    // screen.
    w->txtCstmrNm->setText(QStringLiteral("Edited before the run"));
    ASSERT_TRUE(w->Loaded.RcrdChngd);
    t.dialogs.answer(Answer::Yes, QStringLiteral("This procedure will remove and destroy"));
    t.dialogs.answer(Answer::Yes, QStringLiteral("Do not attempt to interrupt this procedure"));
    QTest::mouseClick(w->cmdArchive, Qt::LeftButton);
    EXPECT_EQ(t.dialogs.pending(), 0);
    // The backup holds all three jobs as they stood before the removal, while the jobs file
    // shrinks to one record.
    EXPECT_EQ(t.readFile(s.paths.WipFileBakPath).size(), 3 * JobRecord::Length);
    const QByteArray now = t.readFile(s.paths.WipFilePath);
    ASSERT_EQ(now.size(), JobRecord::Length);
    EXPECT_EQ(JobRecord::fromRecord(now).InvoiceNumber, 10002);
    EXPECT_EQ(t.readFile(s.paths.WipFileLogPath).size(), 4);
    // The window has to follow the shortened file: its count drops from 3 to 1 and it stands on
    // the one job left.
    EXPECT_EQ(w->Loaded.RcrdCount, 1);
    EXPECT_EQ(w->Loaded.InvNmbr, 10002);
    EXPECT_FALSE(w->lblInform->isVisible());
    EXPECT_TRUE(w->frmActions->isEnabled());
}

TEST_F(ArchiveButtonForm, TheNightlyRunAsksNothingAndCopiesToNoStation)
{
    ASSERT_NE(w, nullptr);
    // With more than one station there would be others to copy to, so the silence checked below is
    // not merely due to a lone station.
    s.stations.StationCount = 3;
    MainTimers& timers = InstallMainTimers(*main, s, TimerDrive::Ticks);
    // This flag marks the run as the nightly one. The handler called next is the button's own, yet
    // no answers are queued for it.
    timers.ArchivingInProgress = true;
    w->cmdArchive_Click();
    EXPECT_TRUE(t.dialogs.transcript().isEmpty()) << t.dialogs.lastText().toStdString();
    EXPECT_EQ(t.readFile(s.paths.WipFilePath).size(), JobRecord::Length);
}

// The nightly run's jobs step: the archive run of the jobs logic, nothing asked and no
// window made for it; a JobsCurrent window left open is closed after the run, as its
// slots are numbered anew.
TEST_F(ArchiveButtonForm, TheNightlyStepArchivesWithoutTheWindowAndAsksNothing)
{
    ASSERT_NE(w, nullptr);
    s.stations.StationCount = 3;
    MainTimers& timers = InstallMainTimers(*main, s, TimerDrive::Ticks);
    timers.ArchivingInProgress = true;
    // The entries are taken while the window is open and used after it has gone, so they must not
    // depend on it.
    const AutoArchiveEntries nightly = AutoArchiveEntriesOf(*main, s);
    w->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Form::findLoaded(QStringLiteral("frmWipReview")), nullptr);

    // Looked for while the run closes the job files.
    bool windowDuringRun = false;
    s.catalogue.closeFault = [&windowDuringRun](int) {
        // The hook may be called for several files, so a sighting is kept once made and a later
        // call cannot clear it.
        windowDuringRun = windowDuringRun || Form::findLoaded(QStringLiteral("frmWipReview")) != nullptr;
        return 0;
    };
    nightly.archiveJobs();
    // The hook refers to a local variable, so it is taken out as soon as the run is over.
    s.catalogue.closeFault = nullptr;
    EXPECT_TRUE(t.dialogs.transcript().isEmpty()) << t.dialogs.lastText().toStdString();
    EXPECT_FALSE(windowDuringRun) << "no window is made for the run";
    EXPECT_EQ(Form::findLoaded(QStringLiteral("frmWipReview")), nullptr);
    const QByteArray kept = t.readFile(s.paths.WipFilePath);
    ASSERT_EQ(kept.size(), JobRecord::Length);
    EXPECT_EQ(JobRecord::fromRecord(kept).InvoiceNumber, 10002);
    EXPECT_EQ(t.readFile(s.paths.WipFileLogPath).size(), 4);
    EXPECT_TRUE(timers.ScheduleArchiveNote.isEmpty()) << timers.ScheduleArchiveNote.toStdString();

    // A window left open on a job, without edits: the run, then the window closed.
    QFile out(s.paths.WipFilePath);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Job 10004 is put in front of the record kept by the first run. The second run should drop it
    // and leave exactly the bytes of kept.
    out.write(archiveWindowJob(10004, RecordedToSalesJournal).toRecord() + kept);
    out.close();
    main->activateWindow();
    QTest::keyClick(main.get(), Qt::Key_F7);
    ASSERT_NE(Form::findLoaded(QStringLiteral("frmWipReview")), nullptr);
    nightly.archiveJobs();
    EXPECT_TRUE(t.dialogs.transcript().isEmpty()) << t.dialogs.lastText().toStdString();
    // The window may be closed by a deferred deletion, which has to be carried out before looking
    // for it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Form::findLoaded(QStringLiteral("frmWipReview")), nullptr);
    EXPECT_EQ(t.readFile(s.paths.WipFilePath), kept);
    // Four bytes after the first run and eight after this one: the log is added to, not started
    // afresh.
    EXPECT_EQ(t.readFile(s.paths.WipFileLogPath).size(), 8);
    EXPECT_TRUE(timers.ScheduleArchiveNote.isEmpty()) << timers.ScheduleArchiveNote.toStdString();
}

// What the jobs step would have shown goes into the run's report: the refused save of
// the window's edits, which then stay on screen with the archive left for the next run,
// and a failure of the run itself.
TEST_F(ArchiveButtonForm, TheNightlyStepReportsWhatItWouldHaveShown)
{
    ASSERT_NE(w, nullptr);
    MainTimers& timers = InstallMainTimers(*main, s, TimerDrive::Ticks);
    timers.ArchivingInProgress = true;
    const AutoArchiveEntries nightly = AutoArchiveEntriesOf(*main, s);
    // The added text alone fills HistoryWidth and the line feed makes it one more, so the history
    // is too long whatever the box held before.
    w->txtHistory->setText(w->txtHistory->text() + QLatin1Char('\n') +
                           QString(JobRecord::HistoryWidth, QLatin1Char('h')));
    const QString typed = w->txtHistory->text();
    ASSERT_TRUE(w->Loaded.RcrdChngd);

    nightly.archiveJobs();
    EXPECT_TRUE(t.dialogs.transcript().isEmpty()) << t.dialogs.lastText().toStdString();
    EXPECT_EQ(t.readFile(s.paths.WipFilePath), before);
    EXPECT_EQ(Form::findLoaded(QStringLiteral("frmWipReview")), w);
    EXPECT_EQ(w->txtHistory->text(), typed);
    EXPECT_TRUE(w->Loaded.RcrdChngd);
    // Both report lines end in a line break, so the split gives three parts, the last one empty.
    // The count is asserted first because the parts are then indexed.
    const QStringList lines = timers.ScheduleArchiveNote.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3) << timers.ScheduleArchiveNote.toStdString();
    EXPECT_TRUE(lines[0].startsWith(JobArchiveStepWithin + QStringLiteral("The History Section of this job would hold")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("Nothing has been saved; please shorten the history and save again.")));
    EXPECT_EQ(lines[1], JobArchiveStepWithin + QStringLiteral("the JobsCurrent file was not archived, as edits were "
                                                              "pending in its window."));
    EXPECT_TRUE(lines[2].isEmpty());

    // The edits given up, a backup that cannot be written stops the run, in the report.
    w->Loaded.RcrdChngd = false;
    timers.ScheduleArchiveNote.clear();
    // Makes a directory where the backup file belongs, so opening that path for writing fails.
    ASSERT_TRUE(QDir().mkpath(s.paths.WipFileBakPath + QStringLiteral("/x")));
    nightly.archiveJobs();
    EXPECT_TRUE(t.dialogs.transcript().isEmpty()) << t.dialogs.lastText().toStdString();
    // The jobs file is unchanged after the failed backup, so the backup must come before any
    // rewriting of it.
    EXPECT_EQ(t.readFile(s.paths.WipFilePath), before);
    // Only the two ends of the message are compared; the details of the error in between are left
    // open.
    EXPECT_TRUE(timers.ScheduleArchiveNote.startsWith(JobArchiveStepWithin + QStringLiteral("Encountered a '")))
        << timers.ScheduleArchiveNote.toStdString();
    EXPECT_TRUE(timers.ScheduleArchiveNote.endsWith(QStringLiteral("your JobRecords have not been archived.\r\n")))
        << timers.ScheduleArchiveNote.toStdString();
}

} // namespace
} // namespace wf
