#include "startup/autoarchive.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filefaults.h"
#include "core/filelock.h"
#include "customers/cstmrdbscopy.h"
#include "files/cstmrdbs.h"
#include "platform/ending.h"
#include "program/maintimers.h"
#include "program/ui/frmmdimenu.h"
#include "program/ui/maintimers.h"
#include "shell/ui/callsheetpages.h"
#include "shell/ui/cstmrdbswindows.h"
#include "shell/ui/frmnarrate.h"
#include "shell/ui/menuhelp.h"
#include "startup/archivingnotice.h"
#include "startup/copyupdates_fixture.h"
#include "startup/ui/autoarchiverun.h"
#include "support/failing_server.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace wf::test {
namespace {

// The expected wording is written out here and not taken from the program, so a changed word in
// the report fails the test. This part has no full stop, because either " only." or the list of
// copied stations follows it.
const QString Opening = "Successfully completed the nightly routine, invoking archive/purge procedures in the "
                        "Callsheets, ScheduleList, A/R file, PartsProcess files and the JobsCurrent file.  CstmrDbase "
                        "indexes were updated to this station";
const QString NoneFailed = "\r\n(if there are any other stations that should have been updated but were not, consult "
                           "your manual to learn possible reasons why)";
// Starts in the middle of a sentence: the report puts "if you need for it" before it for one
// station and "if you need for them" for several.
const QString Tail = " to have current Indexes for use today, you may copy the Indexes over manually using Windows "
                     "Explorer or similar means (the applicable files are the five that you'll find within the "
                     "'\\wf\\cstmrdbs' folder on each station).  Or, if the underlying problem is corrected, you may "
                     "manually invoke the Auto-Archive process to run again, using the feature found under 'File "
                     "Functions' in the MainMenu.\r\n";
const QString FaultOpening = "Encountered the following fault(s) while running AutoArchive:\r\n\r\n";
// Each fault line ends with its own line break, so the break at the start here makes an empty line
// between the faults and this sentence.
const QString FaultClosing = "\r\nFor such reason, some of the processes may not have completed correctly.";

// Three strings decide the whole report: the fault note, the stations copied to and the stations
// that failed. A note that is not empty brings the fault wording and the exclamation icon. Failed
// stations alone keep the information icon and add a paragraph of their own.
TEST(AutoArchiveReport, EachVariantReadsAsTheRunLeftIt)
{
    // Each station takes one line with its own line break. The number of failure lines chooses the
    // wording: one line gives "one station was not accessible", two give "some stations were not
    // accessible".
    const QString g = "     G:\r\n";
    const QString h = "     H:\r\n";
    const QString gNotReady = "     G: (drive not ready)\r\n";
    const QString hNoPath = "     H: (path not found)\r\n";
    const QString fault = "Within frmSchdList.cmdPurge:  70   Permission denied\r\n";
    const struct {
        const char* what;
        QString note, successes, failures;
        Icon icon;
        QString text;
    } cases[] = {
        {"nothing copied, nothing failed", "", "", "", Icon::Information, Opening + " only.  " + NoneFailed},
        {"one copied", "", g, "", Icon::Information,
         Opening + ", and copied to the following: \r\n\r\n" + g + "\r\n" + NoneFailed},
        {"two copied", "", g + h, "", Icon::Information,
         Opening + ", and copied to the following: \r\n\r\n" + g + h + "\r\n" + NoneFailed},
        {"one failed", "", h, gNotReady, Icon::Information,
         Opening + ", and copied to the following: \r\n\r\n" + h + "\r\n" +
             "However, one station was not accessible (as shown below), so its CstmrDbase Indexes were not "
             "updated:\r\n\r\n" + gNotReady + "\r\nIf this station needs to have current CstmrDbase Indexes, you "
             "should in the future make sure it is accessible for updating when the Auto-Archive event runs (12:30 "
             "each morning).  In the meantime, if you need for it" + Tail},
        {"two failed", "", "", gNotReady + hNoPath, Icon::Information,
         Opening + " only.  However, some stations were not accessible (as follows), so their CstmrDbase Indexes "
                   "were not updated:\r\n\r\n" + gNotReady + hNoPath + "\r\nIf these stations need to have current "
                   "CstmrDbase Indexes, you should in the future make sure they are accessible for updating when the "
                   "Auto-Archive event runs (12:30 each morning).  In the meantime, if you need for them" + Tail},
        {"a fault, no lists", fault, "", "", Icon::Exclamation, FaultOpening + fault + FaultClosing},
        {"a fault with both lists", fault, g, hNoPath, Icon::Exclamation,
         FaultOpening + fault + FaultClosing +
             "\r\nNonetheless, efforts to update other stations were as follows:\r\n\r\nSucceeded:\r\n" + g +
             "\r\nFailed:\r\n" + hNoPath},
        {"a fault, only failures", fault, "", hNoPath, Icon::Exclamation,
         FaultOpening + fault + FaultClosing +
             "\r\nNonetheless, efforts to update other stations were as follows:\r\n\r\nFailed:\r\n" + hNoPath},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const AutoArchiveReport report = AutoArchiveReportOf(c.note, c.successes, c.failures);
        EXPECT_EQ(report.text, c.text);
        EXPECT_EQ(report.icon, c.icon);
    }
    // The copy step's name ends in a colon, so its own fault line shows two.
    EXPECT_EQ(AutoArchiveFaultLine(autoarchive::UpdatingOthers, 76, "Path not found"),
              "UpdatingOthers::  Error # 76 (Path not found)\r\n");
}

// A step's stand-in for the dialogs keeps what would be shown for the report, answers as
// Enter on the box would, and lets no open ask whether to try again (its default Yes
// would try for ever while the server is away): the open fails its step at once. The
// station's own dialogs come back after it.
TEST(AutoArchiveReportDialogsTest, KeepWhatWouldBeShownAndLetNoOpenAsk)
{
    TestStation t;
    Station& s = t.station();
    s.catalogue.setMainWindowUp();
    // Kept so that the test can tell whether the same dialogs are back after the block.
    DialogHost* own = s.env.dialogs;
    // With the data folder gone, the open further down is bound to fail.
    ASSERT_TRUE(QDir(t.netDataFolder()).removeRecursively());
    QString lines;
    {
        AutoArchiveReportDialogs report(s);
        // With 1 as the last argument the reply is No, the second of the three buttons.
        EXPECT_EQ(s.env.dialogs->message(QStringLiteral("Proceed?"), Buttons::YesNoCancel, Icon::None, QString(), 1),
                  Answer::No);
        EXPECT_THROW(s.catalogue.OpenJobsCurrentFile(false), OpenFailure);
        s.env.dialogs->tell(QStringLiteral("Told"));
        lines = report.noteLines(QStringLiteral("Within X:  "));
    }
    // Two lines only: the failed open leaves through its exception and adds nothing here.
    EXPECT_EQ(lines, QStringLiteral("Within X:  Proceed?\r\nWithin X:  Told\r\n"));
    EXPECT_EQ(s.env.dialogs, own);
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
}

TEST(AutoArchiveBackupCheck, TheStampsAgeInTenthsOfHoursChoosesTheBox)
{
    const QDateTime now(QDate(2026, 12, 21), QTime(0, 30, 20));
    // The rows stand on both sides of the two limits. 1080 minutes are 18.0 hours and still
    // confirm, while 1086 are 18.1 and count as stale. A stamp 90 minutes ahead reads as -1.5
    // hours and still confirms, while 96 minutes ahead is reported as 1.6 hours in the future.
    const struct {
        const char* what;
        qint64 minutesAgo;  // negative: in the future
        QString title;
        Icon icon;
        QString text;
    } cases[] = {
        {"18 hours", 18 * 60, "Confirming Current Operation of DiVezara . . .", Icon::None,
         "DiVezara last did its job just 18.0 hours ago, at 06:30 am on 12/20/26."},
        {"18 hours 6 minutes", 18 * 60 + 6, "WARNING: BACKUPS ARE STALE", Icon::Critical,
         "It appears  'DaDevizez' has not run in 18.1 hours, since 06:24 am on 12/20/26.  If you want up-to-date "
         "data security (this is important), please see that it runs regularly from one of your stations."},
        {"90 minutes ahead", -90, "Confirming Current Operation of DiVezara . . .", Icon::None,
         "DiVezara last did its job just -1.5 hours ago, at 02:00 am on 12/21/26."},
        {"96 minutes ahead", -96, "Warning: Curious Timing On DiVezara Activity", Icon::Critical,
         "The date and time found for the last operation of 'DaDevizez' is 02:06 am on 12/21/26 -- which "
         "(according to the present setting on this computer's clock, at least) is 1.6 hours IN THE FUTURE.  You "
         "probably should investigate to determine why this discrepancy."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The stamp's seconds are its own: only the minute boundaries passed count.
        const QDateTime stamp = now.addSecs(-c.minutesAgo * 60 + 25);
        // For the first row the stamp is 06:30:45 and now is 00:30:20, which is 25 seconds short
        // of 18 hours. Counted from minute to minute it is still 18.0.
        const BackupCheckBox box = BackupCheckOf(stamp, now);
        EXPECT_EQ(box.title, c.title);
        EXPECT_EQ(box.icon, c.icon);
        EXPECT_EQ(box.text, c.text);
    }
    // No stamp at all has a box of its own, with the exclamation icon where a stale or future
    // stamp gets the critical one.
    const BackupCheckBox none = BackupCheckOf(std::nullopt, now);
    EXPECT_EQ(none.title, "WARNING: NO BACKUPS");
    EXPECT_EQ(none.icon, Icon::Exclamation);
    EXPECT_EQ(none.text, "It appears you've not setup 'DaDevizez' (or at least a current version thereof) to provide "
                         "data security.  We strongly suggest doing so.");
}

// The call sheets as the run sees them: what it asked of them, in order.
class RecordingPages : public CallsheetPages {
public:
    explicit RecordingPages(std::function<void(const QString&)> note)
        : note_(std::move(note))
    {
    }
    bool hasUnsavedEdits() const override { return false; }
    bool saveEdits() override { return true; }
    Form* callsheetWindow(int) const override { return nullptr; }
    void showFirstCallsheetPage() override {}
    void checkCallsheetAlarms() override {}
    void colorActiveCallsheetWindow() override {}
    // The only call that is recorded. It puts "colours" at the end of the expected order, after
    // the report.
    void colorAllCallsheetWindows() override { note_("colours"); }

private:
    std::function<void(const QString&)> note_;
};

// What a dialog found when it was asked.
struct Asked {
    QString title;
    QString text;
    Icon icon;
    // Whether the notice file existed and whether the archiving flag was set while the box was up.
    // The report has to find both gone.
    bool noticeThere;
    bool archiving;
};

// This station (Ann Lee, C:) with its main window and timers, Bob Jones's station on G:
// with its own main window and timers watching the shared server, and Cy Moss on H:.
// The steps of the other subsystems record their order; the copy to the stations and
// its end are the real ones.
class AutoArchiveRun : public CopyUpdatesTest {
protected:
    void SetUp() override
    {
        CopyUpdatesTest::SetUp();
        a.writeFile("server/Wf/Netdata/CllShtFl", QByteArray());
        // The watch of the notice looks only at a server with a file at its top.
        a.writeFile("server/marker.txt", "x");
        b.station().resolveFoldersAndPaths();
        Station& s = a.station();
        s.catalogue.OpenCstmrDbaseFiles();
        mainA = std::make_unique<frmMDIMenu>(a.env, a.installFolder());
        mainA->setCallsheetPages(&pages);
        timersA = &InstallMainTimers(*mainA, s, TimerDrive::Ticks);
        // The timers, the station's clock and the entries of the run each have their own source of
        // time, so all are set to the same minute, 00:30 on the Monday.
        timersA->realNow = [] { return Monday; };
        mainB = std::make_unique<frmMDIMenu>(b.env, b.installFolder());
        timersB = &InstallMainTimers(*mainB, b.station(), TimerDrive::Ticks);
        timersB->realNow = [] { return Monday; };
        b.station().catalogue.OpenCstmrDbaseFiles();
        a.clock.setFixed(Monday);
        // Answers whatever box the test has queued no answer for, so a run never stops at one. The
        // report is also written to the list of steps, which shows its place among them.
        a.dialogs.setFallback([this](const DialogRequest& r) {
            if (r.title == AutoArchiveReportTitle)
                ran << "report";
            // The file and the flag are read while the box is being answered; after the run they
            // would no longer tell what was true at that moment.
            asked.append({r.title, r.text, r.icon, QFile::exists(a.station().paths.ArchvngNtcPath),
                          timersA->ArchivingInProgress});
            // The question about a stale notice is answered Yes.
            return DialogReply{int(r.buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok), QString(), true};
        });
        entries.archiveCallsheets = step("callsheets");
        entries.archiveScheduleList = step("schedule");
        entries.purgeReceivables = step("receivables");
        entries.purgeParts = step("parts");
        entries.archiveJobs = step("jobs");
        // Notes its place in the order and then does the real copy, so the tests can look at the
        // files that arrive on the other stations.
        entries.copyToStations = [this](QString& successes, QString& failures, QString& note) {
            ran << "copy";
            CopyCstmrDbaseToStations(a.station(), successes, failures, note, false,
                                     MainWindowCopyLinks(*mainA, a.station()));
        };
        entries.endCopy = [this] { EndCstmrDbaseCopy(a.station(), MainWindowCopyLinks(*mainA, a.station())); };
        entries.realNow = [] { return Monday; };
    }
    void TearDown() override
    {
        // The windows are built on the stations' environments, so they go first, and the deferred
        // deletions are then carried out while the stations still exist.
        mainA.reset();
        mainB.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A step that notes its name, what the notice held, the flag and whether the other
    // station (after one tick of its watch) had suspended.
    std::function<void()> step(const QString& name)
    {
        // The name is captured by value, because the function is called long after this one has
        // returned.
        return [this, name] {
            auto* bar = mainA->findChild<frmNarrate*>();
            // A missing banner is noted as an empty caption, so the entries stay in step with the
            // archive steps.
            captions << (bar ? bar->narration() : QString());
            // Gives the other station one look at the server while the notice is up; whether that
            // made it suspend is read further down.
            timersB->Timer1_Timer();
            ran << name;
            noticeSeen << a.readFile(a.station().paths.ArchvngNtcPath);
            flagSeen << timersA->ArchivingInProgress;
            otherSuspended << timersB->SuspendedForArchiving;
        };
    }
    void run() { RunAutoArchive(*mainA, a.station(), entries); }
    void expectNewSetAt(TestStation& station)
    {
        // The copied set is recognised by its contents: each file holds "new " followed by its own
        // name.
        for (const QString& name : CstmrDbsNames)
            EXPECT_EQ(station.readFile(station.cstmrDbaseFolder() + "/" + name), "new " + name.toLatin1()) << name.toStdString();
    }

    // Static, so that the time functions above can use it without capturing the fixture.
    static inline const QDateTime Monday = QDateTime(QDate(2026, 12, 21), QTime(0, 30));
    std::unique_ptr<frmMDIMenu> mainA;
    std::unique_ptr<frmMDIMenu> mainB;
    MainTimers* timersA = nullptr;
    MainTimers* timersB = nullptr;
    AutoArchiveEntries entries;
    // The shared record of the order: the steps, the copy, the report and the colouring all append
    // to it.
    QStringList ran;
    // The main window holds a pointer to this object. Members are destroyed from the last to the
    // first, so this one would go before the window if TearDown had not already reset it.
    RecordingPages pages{[this](const QString& what) { ran << what; }};
    QStringList captions;
    QList<QByteArray> noticeSeen;
    QList<bool> flagSeen;
    QList<bool> otherSuspended;
    QList<Asked> asked;
};

// Drives the run from the minute timer, as at night, and follows it through all three stations.
// The captions, the notice and the flags were noted by the steps while the run was going on; the
// rest is checked once it has ended.
TEST_F(AutoArchiveRun, TheNightlyMinuteRunsEveryStepOnceUnderTheNoticeAndReportsAfterItIsGone)
{
    Station& s = a.station();
    s.local.NightlyArchive = true;
    InstallAutoArchive(*mainA, s, entries);
    // Taken before the run, to compare with what each step read from the notice file.
    const QByteArray notice = ArchivingNoticeText(s);
    timersA->Timer2_Timer();

    EXPECT_EQ(ran, (QStringList{"callsheets", "schedule", "receivables", "parts", "jobs", "copy", "report",
                                "colours"}));
    EXPECT_EQ(captions, (QStringList{"Performing AutoArchive -- Callsheets", "Performing AutoArchive -- ScheduleList",
                                     "Performing AutoArchive -- A/R File",
                                     "Performing AutoArchive -- PartsProcess Files",
                                     "Performing AutoArchive -- Job Files"}));
    // Five entries, one for each archive step. The copy and the report do not go through the
    // recorder and add none.
    EXPECT_EQ(noticeSeen, QList<QByteArray>(5, notice));
    EXPECT_EQ(flagSeen, QList<bool>(5, true));
    EXPECT_EQ(otherSuspended, QList<bool>(5, true));
    expectNewSetAt(b);
    expectNewSetAt(c);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].title, AutoArchiveReportTitle);
    EXPECT_EQ(asked[0].icon, Icon::Information);
    EXPECT_EQ(asked[0].text, Opening + ", and copied to the following: \r\n\r\n     G:\r\n     H:\r\n\r\n" + NoneFailed);
    // Both were already withdrawn when the report came up, so a report left standing on the screen
    // does not keep the other stations suspended.
    EXPECT_FALSE(asked[0].noticeThere);
    EXPECT_FALSE(asked[0].archiving);
    EXPECT_EQ(asked[1].title, "WARNING: NO BACKUPS");
    // The run has to leave the customer files open again on the station that did the copying.
    EXPECT_TRUE(s.catalogue.isOpen(cstmrdbs::CstmrDbs));
    EXPECT_TRUE(timersA->ScheduleArchiveNote.isEmpty());
    // The other station takes its files back at its next tick.
    timersB->Timer1_Timer();
    EXPECT_FALSE(timersB->SuspendedForArchiving);
    EXPECT_TRUE(b.station().catalogue.isOpen(cstmrdbs::CstmrDbs));

    // Once a night: a later minute of the same night does not run it again.
    a.clock.setFixed(Monday.addSecs(60));
    timersA->Timer2_Timer();
    EXPECT_EQ(ran.count("schedule"), 1);
}

// A key on a step's banner holds the run: the banner then says how to go on, the run
// waits tick by tick in the station's timed wait (which sleeps between its ticks) with
// no step going on, and the next key lets it go on where it stood.
TEST_F(AutoArchiveRun, AKeyOnTheBannerHoldsTheRunWhichSaysHowToGoOnAndWaitsInTheTimedWait)
{
    mainA->show();
    const QString parts = "Performing AutoArchive -- PartsProcess Files";
    // In these three, -1 means that it has not happened yet.
    qint64 pressedAt = -1;
    qint64 resumedAt = -1;
    qint64 partsAt = -1;
    QStringList bannersWhilePaused;
    QStringList ranWhilePaused;
    // Plays the clerk from inside the run, since run() does not return before the end. On the
    // first tick that shows the parts banner it presses a key, and 600 ticks later it presses
    // another.
    a.ticks.onTick = [&](qint64 tick) {
        auto* bar = mainA->findChild<frmNarrate*>();
        if (!bar)
            return;
        if (pressedAt < 0 && bar->narration() == parts) {
            pressedAt = tick;
            QTest::keyClick(bar, Qt::Key_A);
            return;
        }
        // Goes on only between the two keys and only once the banner has really paused, so the
        // banner as it read before the pause is not collected.
        if (pressedAt < 0 || resumedAt >= 0 || !bar->DemoPaused)
            return;
        if (!bannersWhilePaused.contains(bar->narration()))
            bannersWhilePaused << bar->narration();
        if (tick == pressedAt + 600) {
            // Copied before the second key, so a step that ran during the pause would show up in
            // it.
            ranWhilePaused = ran;
            resumedAt = tick;
            QTest::keyClick(bar, Qt::Key_B);
        }
    };
    const auto partsStep = step("parts");
    // Wraps the usual recorder to note the tick at which the step begins. It refers to local
    // variables, which is sound only because the run ends within this test.
    entries.purgeParts = [&] {
        partsAt = a.ticks.elapsedTicks();
        partsStep();
    };
    run();
    // The hook refers to local variables of this test and must not be called once they are gone.
    a.ticks.onTick = nullptr;

    EXPECT_EQ(ran, (QStringList{"callsheets", "schedule", "receivables", "parts", "jobs", "copy", "report",
                                "colours"}));
    ASSERT_GE(resumedAt, 0) << "the run was never held";
    EXPECT_EQ(bannersWhilePaused, QStringList{parts + AutoArchivePausedText});
    EXPECT_EQ(parts + AutoArchivePausedText, "Performing AutoArchive -- PartsProcess Files  (paused: press any key "
                                             "to go on)");
    EXPECT_EQ(ranWhilePaused, (QStringList{"callsheets", "schedule", "receivables"}));
    // The step whose banner was up had not begun when the key came; it starts only after the
    // second key.
    EXPECT_GE(partsAt, resumedAt);
    // When it goes on, the step's banner reads as before.
    EXPECT_EQ(captions.value(3), parts);
    EXPECT_EQ(asked.value(0).title, AutoArchiveReportTitle);
}

TEST_F(AutoArchiveRun, AFaultedStepIsReportedWithTheStationListsAndTheLaterStepsStillRun)
{
    // The schedule routine notes its own fault; a step that throws is noted by the run.
    entries.archiveScheduleList = [this] {
        ran << "schedule";
        // Adds to the note that the run itself uses, so this fault and the one thrown by the parts
        // step end up in the same report, in the order in which they happened.
        timersA->ScheduleArchiveNote += "Within frmSchdList.cmdPurge:  70   Permission denied\r\n";
    };
    entries.purgeParts = [this] {
        ran << "parts";
        throw FileError(err::PermissionDenied, "PrtsRqst");
    };
    // Makes the copy to H: fail with "path not found" while the one to G: succeeds.
    QDir(c.cstmrDbaseFolder()).removeRecursively();
    const QDateTime stamped = Monday.addSecs(-3 * 3600);
    // The file is empty: only its time counts. Three hours before 00:30 on 12/21 gives the 09:30
    // pm on 12/20 in the box below.
    stamp(a.writeFile("server/Wf/Netdata/BckupNtc", ""), stamped);
    run();

    EXPECT_EQ(ran, (QStringList{"callsheets", "schedule", "receivables", "parts", "jobs", "copy", "report",
                                "colours"}));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].icon, Icon::Exclamation);
    EXPECT_EQ(asked[0].text, FaultOpening +
                                 "Within frmSchdList.cmdPurge:  70   Permission denied\r\n"
                                 "PartsProcess:  Error # 70 (Permission denied)\r\n" +
                                 FaultClosing +
                                 "\r\nNonetheless, efforts to update other stations were as follows:\r\n"
                                 "\r\nSucceeded:\r\n     G:\r\n\r\nFailed:\r\n     H: (path not found)\r\n");
    EXPECT_FALSE(asked[0].noticeThere);
    EXPECT_EQ(asked[1].title, "Confirming Current Operation of DiVezara . . .");
    EXPECT_EQ(asked[1].text, "DiVezara last did its job just 3.0 hours ago, at 09:30 pm on 12/20/26.");
}

// Whichever step throws, its fault line carries the step's name (the copy's own colon
// doubled), the steps after it still run and the notice is withdrawn.
TEST_F(AutoArchiveRun, AStepThatThrowsIsNotedUnderItsNameAndTheRunGoesOn)
{
    // Makes a step that notes its name before it throws, so the failed step still has its place in
    // the order.
    const auto failing = [this](const QString& name) {
        return [this, name] {
            ran << name;
            throw FileError(err::PathNotFound, "somewhere");
        };
    };
    const QStringList all = {"callsheets", "schedule", "receivables", "parts", "jobs", "copy", "report", "colours"};
    const struct {
        const char* step;
        QString line;
    } cases[] = {
        {"callsheets", "Callsheets:  Error # 76 (Path not found)\r\n"},
        {"schedule", "ScheduleList:  Error # 76 (Path not found)\r\n"},
        {"receivables", "A/R File:  Error # 76 (Path not found)\r\n"},
        {"parts", "PartsProcess:  Error # 76 (Path not found)\r\n"},
        {"jobs", "Job Files:  Error # 76 (Path not found)\r\n"},
        {"copy", "UpdatingOthers::  Error # 76 (Path not found)\r\n"},
    };
    // Each round starts again from this copy, so that only one step fails at a time.
    const AutoArchiveEntries sound = entries;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        entries = sound;
        ran.clear();
        asked.clear();
        const QString step = QLatin1String(c.step);
        // Replaces the one step under test. The copy takes three strings that it could fill in;
        // its failing version leaves them as they are.
        if (step == "callsheets")
            entries.archiveCallsheets = failing(step);
        else if (step == "schedule")
            entries.archiveScheduleList = failing(step);
        else if (step == "receivables")
            entries.purgeReceivables = failing(step);
        else if (step == "parts")
            entries.purgeParts = failing(step);
        else if (step == "jobs")
            entries.archiveJobs = failing(step);
        else
            entries.copyToStations = [failing, step](QString&, QString&, QString&) { failing(step)(); };
        run();
        EXPECT_EQ(ran, all);
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_EQ(asked[0].icon, Icon::Exclamation);
        // Only the start is compared. When another step fails the copy still runs, and its station
        // lists follow this text.
        EXPECT_TRUE(asked[0].text.startsWith(FaultOpening + c.line + FaultClosing)) << asked[0].text.toStdString();
        EXPECT_FALSE(asked[0].noticeThere);
        EXPECT_FALSE(asked[0].archiving);
    }
}

TEST_F(AutoArchiveRun, ANoticeFoundAtTheStartIsToldAndNothingIsArchived)
{
    Station& s = a.station();
    b.station().local.StationName = "Bob Jones";
    // The poster and the age of the notice decide the outcome. Another station's notice of 60
    // seconds stays and brings one box. At three hours a second box asks about it, and the
    // fixture's Yes has it removed. This station's own notice is removed after one box without a
    // question.
    const struct {
        const char* what;
        Station* poster;
        qint64 ageSeconds;
        QString says;
        bool kept;
        int boxes;
    } cases[] = {
        {"another station's", &b.station(), 60,
         "this system encountered a '" + s.paths.ArchvngNtcPath + "' file already posted by the 'Bob Jones' "
         "station.  Obviously, both that station and this one have the feature turned on.  Only one station should "
         "have it turned on.",
         true, 1},
        {"another station's, three hours old, removed after asking", &b.station(), 3 * 3600,
         "file already posted by the 'Bob Jones' station.", false, 2},
        {"this station's own", &s, 60,
         "this system encountered a '" + s.paths.ArchvngNtcPath + "' file which had been self-posted .  There must be "
         "some flaw in program code to allow this.  Please consult Harnwick.",
         false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        asked.clear();
        PostArchivingNotice(*c.poster);
        // The notice has just been written, so its file time is set back to give it the age of the
        // case.
        stamp(s.paths.ArchvngNtcPath, Monday.addSecs(-c.ageSeconds));
        run();
        // Not even the report is shown: a run that finds a notice ends with the box about it.
        EXPECT_TRUE(ran.isEmpty());
        ASSERT_EQ(asked.size(), c.boxes);
        EXPECT_TRUE(asked[0].text.startsWith("On beginning an auto-archive sequence at 12:30:00 AM on 12/21/2026, "));
        EXPECT_TRUE(asked[0].text.contains(c.says)) << asked[0].text.toStdString();
        EXPECT_EQ(QFile::exists(s.paths.ArchvngNtcPath), c.kept);
        EXPECT_FALSE(timersA->ArchivingInProgress);
        // A notice that was kept would otherwise still be there when the next case posts its own.
        QFile::remove(s.paths.ArchvngNtcPath);
    }
}

TEST_F(AutoArchiveRun, AnEndedRunStillWithdrawsItsNoticeAndClearsTheFlag)
{
    // Unlike a file error, the end of the program is not turned into a fault line. It leaves the
    // run as an exception, and the notice, the flag and the customer files still have to be put
    // right on the way out.
    entries.purgeReceivables = [] { throw ProgramEnded(1); };
    EXPECT_THROW(run(), ProgramEnded);
    EXPECT_FALSE(QFile::exists(a.station().paths.ArchvngNtcPath));
    EXPECT_FALSE(timersA->ArchivingInProgress);
    EXPECT_TRUE(a.station().catalogue.isOpen(cstmrdbs::CstmrDbs));
}

TEST_F(AutoArchiveRun, ANoticePostedByAnotherStationBeforeOursIsNeverReplaced)
{
    b.station().local.StationName = "Bob Jones";
    PostArchivingNotice(b.station());
    const QByteArray theirs = a.readFile(a.station().paths.ArchvngNtcPath);
    // The exclusive post gives way to a file that is already there: it returns false and leaves
    // the other station's bytes as they were. Once that file is gone, the same call succeeds.
    EXPECT_FALSE(PostArchivingNoticeExclusively(a.station()));
    EXPECT_EQ(a.readFile(a.station().paths.ArchvngNtcPath), theirs);
    QFile::remove(a.station().paths.ArchvngNtcPath);
    EXPECT_TRUE(PostArchivingNoticeExclusively(a.station()));
    EXPECT_EQ(a.readFile(a.station().paths.ArchvngNtcPath), ArchivingNoticeText(a.station()));
}

// Another station's notice out of reach at both looks (a server that answers "no such
// file" while it is away) and back by the write: taken for none, this station's notice
// was written over the other's and both archived at once. The post fails instead, the
// run archives nothing and reports the fault.
TEST_F(AutoArchiveRun, ANoticeOutOfReachAtTheLookIsNeverReplacedAndNothingIsArchived)
{
    b.station().local.StationName = "Bob Jones";
    PostArchivingNotice(b.station());
    const QByteArray theirs = a.readFile(a.station().paths.ArchvngNtcPath);
    FailingServer server(a.netDataFolder());
    // Only looking for the notice fails; other calls on it get through. The run therefore cannot
    // learn of the file by looking, and the post itself has to refuse to replace it.
    server.downFor = [](FileCall call, const QString& path) {
        return call == FileCall::Look && path.endsWith(QLatin1String("/Archvng.Ntc"), Qt::CaseInsensitive);
    };
    run();
    // The fault in giving the notice ends the run before the first step, and the report is all
    // that follows.
    EXPECT_EQ(ran, QStringList{"report"});
    EXPECT_EQ(a.readFile(a.station().paths.ArchvngNtcPath), theirs);
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked[0].title, AutoArchiveReportTitle);
    EXPECT_EQ(asked[0].text, FaultOpening + AutoArchiveFaultLine(autoarchive::GivingNotice, 57, "Device I/O error") +
                                 FaultClosing);
    EXPECT_FALSE(timersA->ArchivingInProgress);
}

TEST_F(AutoArchiveRun, TheMenuItemRunsOnlyOnYesAndNeverInBackupViewOrDuringARun)
{
    Station& s = a.station();
    InstallAutoArchive(*mainA, s, entries);
    QAction* item = mainA->menuItem("mnuAutoArchive");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    // Either refusal must leave no trace: no step runs and no notice is posted.
    for (Answer answer : {Answer::No, Answer::Cancel}) {
        a.dialogs.answer(answer, "Do you wish to proceed with the process?");
        item->trigger();
        EXPECT_EQ(a.dialogs.pending(), 0);
        EXPECT_TRUE(ran.isEmpty());
        EXPECT_FALSE(QFile::exists(s.paths.ArchvngNtcPath));
        EXPECT_EQ(a.dialogs.transcript().last().title, MenuHelp(5).title);
    }
    // In this mode the item shows its own message and does not put the question, so no answer is
    // queued.
    s.BackupViewMode = true;
    item->trigger();
    EXPECT_EQ(a.dialogs.transcript().last().text, AutoArchiveInBackupViewText);
    EXPECT_TRUE(ran.isEmpty());
    s.BackupViewMode = false;
    // The item used again while the run's notice bar waits starts no second run, which
    // would take the first one's notice for a leftover.
    entries.purgeReceivables = [this, item] {
        ran << "receivables";
        // Uses the item again from within a step, while the first run is still under way and its
        // notice is posted. The message must come at once and the notice must stay.
        item->trigger();
        EXPECT_EQ(a.dialogs.transcript().last().text, AutoArchiveRunningText);
        EXPECT_TRUE(QFile::exists(a.station().paths.ArchvngNtcPath));
    };
    // Installs the entries again, now with the changed receivables step.
    InstallAutoArchive(*mainA, s, entries);
    a.dialogs.answer(Answer::Yes, "Do you wish to proceed with the process?");
    // Only one Yes is queued, for this use of the item. The order checked below lists each step
    // once, so the use from within the run added none.
    item->trigger();
    EXPECT_EQ(ran, (QStringList{"callsheets", "schedule", "receivables", "parts", "jobs", "copy", "report",
                                "colours"}));
}

} // namespace
} // namespace wf::test
