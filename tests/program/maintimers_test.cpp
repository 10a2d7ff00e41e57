#include "program/ui/maintimers.h"

#include "core/errors.h"
#include "core/filelock.h"
#include "core/station.h"
#include "files/jobrecord.h"
#include "files/pendingjobsteps.h"
#include "jobs/unitdb.h"
#include "platform/ending.h"
#include "platform/keyboardstate.h"
#include "platform/ui/keys.h"
#include "shell/ui/callsheetpages.h"
#include "program/ui/frmmdimenu.h"
#include "program/ui/networkadvisory.h"
#include "shell/ui/frmnarrate.h"
#include "shell/ui/textbox.h"
#include "jobs/ui/frmwipreview.h"
#include "startup/ui/frmsettings.h"
#include "support/failing_server.h"
#include "support/qt_printers.h"
#include "support/recording_sound.h"
#include "support/sample_program.h"
#include "support/test_station.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace wf;
using test::RecordingSound;
using test::TestStation;

namespace {

// The call sheets as the timers see them.
class TimerPages : public CallsheetPages {
public:
    bool edited = false;
    bool saveFails = false;
    int saves = 0;
    int alarmChecks = 0;
    int deskChanges = 0;
    QByteArray record;
    int refreshes = 0;
    QStringList calls;

    bool hasUnsavedEdits() const override { return edited; }
    bool saveEdits() override
    {
        calls.append(QStringLiteral("save"));
        ++saves;
        if (saveFails)
            return false;
        edited = false;
        return true;
    }
    Form* callsheetWindow(int) const override { return nullptr; }
    void showFirstCallsheetPage() override {}
    void checkCallsheetAlarms() override { ++alarmChecks; }
    void colorActiveCallsheetWindow() override {}
    void deskAssignmentChanged() override
    {
        calls.append(QStringLiteral("desk"));
        ++deskChanges;
    }
    QByteArray unsavedEditRecord() const override { return record; }
    void refreshFromOtherStations() override
    {
        calls.append(QStringLiteral("refresh"));
        ++refreshes;
    }
};

// A dialog host that, at its first question, lets another tick of Timer1 run
// while the question is still open, then answers Yes.
class ReenteringHost : public DialogHost {
public:
    MainTimers* timers = nullptr;
    int asked = 0;
    DialogReply ask(const DialogRequest&) override
    {
        ++asked;
        if (asked == 1)
            timers->Timer1_Timer();
        return DialogReply{int(Answer::Yes), QString(), true};
    }
};

class MainTimersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Station& s = ts.station();
        s.local.StationName = QStringLiteral("Ann Lee");
        s.stations.StationCount = 2;
        s.stations.StationNames[1] = QStringLiteral("Ann Lee");
        s.stations.StationNames[2] = QStringLiteral("Bob Orr");
        s.stations.StationInitialsList[1] = QStringLiteral("AL");
        s.stations.StationInitialsList[2] = QStringLiteral("BO");
        s.stations.StationNumber = 1;
        s.stations.StationInitials = QStringLiteral("AL");
        ts.writeFile(QStringLiteral("server/Wf/Netdata/CllShtFl"), QByteArray());
        main = std::make_unique<frmMDIMenu>(ts.env, ts.installFolder());
        main->setCallsheetPages(&pages);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        timers = &InstallMainTimers(*main, s, TimerDrive::Ticks);
        timers->realNow = [this] { return realNow; };
        timers->setEnabled(MainTimers::Timer1, true);
    }
    void TearDown() override
    {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void seconds(int n) { ts.ticks.advance(10 * n); }
    QString caption() const { return main->windowTitle(); }
    QString clockCaption(const QString& middle) const
    {
        const QDateTime now = ts.clock.now();
        return ClockText(now) + middle + DayText(now.date());
    }

    TestStation ts;
    RecordingSound sound;
    TimerPages pages;
    std::unique_ptr<frmMDIMenu> main;
    MainTimers* timers = nullptr;
    QDateTime realNow = QDateTime(QDate(2026, 4, 15), QTime(9, 30));
};

TEST_F(MainTimersTest, TheCaptionCyclesClockMailAttentionAndOverdueSheetsWithTheirSounds)
{
    ts.station().local.CallsheetChimes = true;
    ts.writeFile(QStringLiteral("server/Wf/Email/BOtoAL0001"), "mail");
    CallsheetAlarmCounts& alarms = main->values.alarmCounts;
    alarms.AttentionCallsheetCount = 1;
    alarms.OverdueCallsheetCount = 2;
    alarms.OverdueCallsheetNumbers[1] = 5;
    alarms.OverdueCallsheetNumbers[2] = 9;
    QStringList shown;
    for (int n = 0; n < 6; ++n) {
        seconds(1);
        shown.append(caption());
    }
    EXPECT_EQ(shown[0], clockCaption(main->CaptionBanner()));
    EXPECT_EQ(shown[1], QStringLiteral("Ann, you have mail pending.  Press Ctrl-F12 to view"));
    EXPECT_EQ(shown[2], clockCaption(QStringLiteral("-------1 CallSheet needs present attention-------")));
    EXPECT_EQ(shown[3], clockCaption(QStringLiteral("-----CallSheet # 5 is past due for attention-----")));
    EXPECT_EQ(shown[4], clockCaption(QStringLiteral("-----CallSheet # 9 is past due for attention-----")));
    EXPECT_EQ(shown[5], clockCaption(main->CaptionBanner()));
    EXPECT_EQ(sound.beeps, 1);
    EXPECT_EQ(sound.chimes, 2);
}

TEST_F(MainTimersTest, CtrlLeftSilencesChimesFor120SecondsWhileTheCaptionsRotate)
{
    ts.station().local.CallsheetChimes = true;
    main->values.alarmCounts.OverdueCallsheetCount = 1;
    main->values.alarmCounts.OverdueCallsheetNumbers[1] = 3;
    int key = vk::Left;
    ASSERT_TRUE(main->globalKeys().handleKey(key, CtrlMask, false));
    ASSERT_EQ(main->globalKeys().AlarmSilenceSeconds, 120);
    int sheetShown = 0;
    for (int n = 0; n < 119; ++n) {
        seconds(1);
        sheetShown += caption().contains(QStringLiteral("CallSheet # 3")) ? 1 : 0;
    }
    EXPECT_EQ(sound.chimes, 0);
    EXPECT_GE(sheetShown, 59);
    seconds(3);
    EXPECT_EQ(main->globalKeys().AlarmSilenceSeconds, 0);
    EXPECT_GE(sound.chimes, 1);
}

TEST_F(MainTimersTest, MinimizedTheCaptionReadsTheProgramNameAndTheSilenceStillCounts)
{
    main->globalKeys().AlarmSilenceSeconds = 5;
    main->values.alarmCounts.OverdueCallsheetCount = 1;
    main->showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(main->isMinimized());
    seconds(2);
    EXPECT_EQ(caption(), QStringLiteral("Wrenfield"));
    EXPECT_EQ(main->globalKeys().AlarmSilenceSeconds, 3);
}

TEST_F(MainTimersTest, AnEditIsSavedOnThe31stEditedTickCountingEarlierEdits)
{
    pages.edited = true;
    seconds(20);
    pages.edited = false;
    seconds(5);
    pages.edited = true;
    seconds(10);
    EXPECT_EQ(pages.saves, 0);
    seconds(1);
    EXPECT_EQ(pages.saves, 1);
    EXPECT_EQ(timers->EditSaveTicks, 0);
}

TEST_F(MainTimersTest, EveryTickTakesInOtherStationsChangesBeforeTheTimedSaveOnlyWithSeveralStations)
{
    pages.edited = true;
    seconds(31);
    EXPECT_EQ(pages.refreshes, 31);
    ASSERT_GE(pages.calls.size(), 2);
    EXPECT_EQ(pages.calls.mid(pages.calls.size() - 2), QStringList({"refresh", "save"}));

    ts.station().stations.StationCount = 1;
    seconds(3);
    EXPECT_EQ(pages.refreshes, 31) << "a single station has nobody else's changes to take in";
}

TEST_F(MainTimersTest, ABusyCallsheetFileSkipsTheTimedSaveWithoutEnding)
{
    TestStation other(ts);
    other.station().catalogue.OpenCallsheetFile(true);
    pages.edited = true;
    seconds(35);
    EXPECT_EQ(pages.saves, 0);
    EXPECT_EQ(ts.ending.endings(), 0);
    EXPECT_TRUE(ts.dialogs.transcript().isEmpty());
    other.station().catalogue.CloseCallsheetFile();
    seconds(1);
    EXPECT_EQ(pages.saves, 1);
}

// A write waiting for a file another station holds lets events run; the ticks that
// come meanwhile start no write, and the writes are made at the first tick after.
TEST_F(MainTimersTest, TicksDuringAWaitedForWriteSectionStartNoWrite)
{
    int webReports = 0;
    main->timerJobs.WriteWebReports = [&webReports] { ++webReports; };
    timers->setEnabled(MainTimers::Timer2, true);
    timers->WebReportMinutes = 100;  // due at the next minute
    pages.edited = true;
    timers->EditSaveTicks = 40;      // due at the next second

    TestStation other(ts);
    const QString path = ts.station().paths.WipFilePath;
    std::optional<ExclusiveWriteSection> held(std::in_place, other.station(), path);
    const qint64 start = ts.ticks.elapsedTicks();
    try {
        ExclusiveWriteSection waiting(ts.station(), path, 2, 650);
        FAIL() << "the section was taken while another station held it";
    } catch (const FileError& e) {
        EXPECT_EQ(e.number(), 70);
    }
    ASSERT_GE(ts.ticks.elapsedTicks() - start, 650);  // a minute's tick came in the wait
    EXPECT_EQ(pages.saves, 0);
    EXPECT_EQ(webReports, 0);
    EXPECT_FALSE(ts.station().wait.FileWaitRunning());

    held.reset();
    seconds(1);
    EXPECT_EQ(pages.saves, 1);
    seconds(60);
    EXPECT_EQ(webReports, 1);
}

// The unit database's whole-file check and its kept copy come from the minute's tick,
// once a day, not from the opens of the user's operations.
TEST_F(MainTimersTest, TheMinutesTickKeepsTheUnitDatabasesCopyOnceADay)
{
    Station& s = ts.station();
    UnitInfoDatabase db(s);
    ASSERT_TRUE(db.OpenUnitInfoDatabase());
    db.AddUnitInfoEntry(7, QStringLiteral("WASHER"), QStringLiteral("GE"), QStringLiteral("M"),
                        QStringLiteral("S1"), QString(), QString(), QString());
    db.CloseUnitInfoDatabase();
    EXPECT_FALSE(QFile::exists(UnitInfoCheckPath(s)));

    timers->Timer2_Timer();
    EXPECT_TRUE(QFile::exists(UnitInfoCheckPath(s)));
    EXPECT_EQ(db.CheckAndKeepCopy(), UnitInfoDatabase::CopyUpkeep::Unchanged);
    EXPECT_FALSE(KeepUnitInfoCopy(s));
    EXPECT_TRUE(ts.dialogs.transcript().isEmpty());
}

// A new job's department that could not be written when the job was made is written
// by the minute's tick once its file opens again, with nothing shown.
void writePath(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

TEST_F(MainTimersTest, TheMinutesTickWritesANewJobsKeptDepartment)
{
    Station& s = ts.station();
    JobRecord job;
    job.InvoiceNumber = 4321;
    job.CustomerName = QStringLiteral("KEPT, KAY");
    writePath(s.paths.WipFilePath, job.toRecord());
    PendingJobSteps kept;
    kept.InvoiceNumber = 4321;
    kept.Dept = QStringLiteral("PARTS");
    writePath(s.paths.NewJobPndPath, kept.toRecord());
    ASSERT_TRUE(QFile::exists(s.paths.NewJobPndPath));
    {
        // Still busy at this tick: kept for the next.
        TestStation other(ts);
        const ExclusiveWriteSection busy(other.station(), s.paths.DeptAsndPath);
        timers->Timer2_Timer();
        EXPECT_TRUE(QFile::exists(s.paths.NewJobPndPath));
    }
    timers->Timer2_Timer();
    EXPECT_FALSE(QFile::exists(s.paths.NewJobPndPath));
    EXPECT_EQ(ts.readFile(s.paths.DeptAsndPath).mid(4), QByteArray("PARTS   "));
    EXPECT_TRUE(ts.dialogs.transcript().isEmpty());
}

TEST_F(MainTimersTest, AnotherStationsArchivingNoticeSuspendsAndItsRemovalResumes)
{
    Station& s = ts.station();
    // Without a file at the server's top level the notice is never looked at.
    const QString notice = ts.writeFile(QStringLiteral("server/Wf/Netdata/Archvng.Ntc"), "Bob Orr\r\n");
    seconds(1);
    EXPECT_FALSE(timers->SuspendedForArchiving);
    ts.writeFile(QStringLiteral("server/marker.txt"), "x");
    // The notice is shown without the narration's reading wait: the tick waits for nothing.
    const qint64 before = ts.ticks.elapsedTicks();
    seconds(1);
    EXPECT_EQ(ts.ticks.elapsedTicks() - before, 10);
    EXPECT_TRUE(timers->SuspendedForArchiving);
    auto* narrate = qobject_cast<frmNarrate*>(Form::findLoaded(QStringLiteral("frmNarrate")));
    ASSERT_NE(narrate, nullptr);
    EXPECT_EQ(narrate->narration(),
              QStringLiteral(" . . . suspending operations while another system Updates the files . . . "));
    EXPECT_FALSE(s.catalogue.isOpen(30));
    seconds(2);
    EXPECT_TRUE(QFile::exists(notice));
    ASSERT_TRUE(QFile::remove(notice));
    seconds(1);
    EXPECT_FALSE(timers->SuspendedForArchiving);
    EXPECT_TRUE(s.catalogue.isOpen(30));
    EXPECT_TRUE(s.catalogue.isOpen(42));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Form::findLoaded(QStringLiteral("frmNarrate")), nullptr);
}

TEST_F(MainTimersTest, InBackupViewTheNoticeIsLeftAloneAndTheCaptionBlinks)
{
    Station& s = ts.station();
    ts.writeFile(QStringLiteral("server/marker.txt"), "x");
    const QString notice = ts.writeFile(QStringLiteral("server/Wf/Netdata/Archvng.Ntc"), "Bob Orr\r\n");
    s.BackupViewMode = true;
    s.BackupViewFolder = QStringLiteral("F:\\Backup");
    timers->EnableMainTimers(true);
    seconds(1);
    EXPECT_TRUE(QFile::exists(notice));
    EXPECT_FALSE(timers->SuspendedForArchiving);
    timers->Timer4_Timer();
    const QString first = caption();
    timers->Timer4_Timer();
    EXPECT_NE(first, caption());
    EXPECT_TRUE(first.isEmpty() || first == QStringLiteral("SPECIAL MODE: SHOWING BACKUP FILES FROM 'F:\\Backup'"));
    s.BackupViewMode = false;
    timers->Timer4_Timer();
    EXPECT_FALSE(timers->isEnabled(MainTimers::Timer4));
}

TEST_F(MainTimersTest, ANetworkAdvisoryLeftOpenIsNotAskedAgainByTheNextTick)
{
    ReenteringHost host;
    host.timers = timers;
    ts.env.dialogs = &host;
    ts.station().ServerDrive = QStringLiteral("G:");
    timers->Timer1_Timer();
    EXPECT_EQ(host.asked, 1);
    // Answered Yes: the outage goes on without the question.
    timers->Timer1_Timer();
    EXPECT_EQ(host.asked, 1);
    ts.env.dialogs = &ts.dialogs;
}

DialogReply advisoryAnswer(Answer answer)
{
    return DialogReply{int(answer), QString(), true};
}

TEST_F(MainTimersTest, NoAtTheNetworkAdvisoryKeepsTheUnsavedEditLocallyAndEnds)
{
    ts.station().ServerDrive = QStringLiteral("G:");
    pages.edited = true;
    pages.record = QByteArray(2192, 'r');
    ts.dialogs.expect(DialogKind::Custom, QStringLiteral("Do you wish to continue trying?"), advisoryAnswer(Answer::No));
    ts.dialogs.answer(Answer::Ok, QStringLiteral("CllShtFl.Rcv"));
    EXPECT_THROW(timers->Timer1_Timer(), ProgramEnded);
    EXPECT_EQ(ts.readFile(CallsheetRecoveryPath(ts.station())), pages.record);
    EXPECT_EQ(ts.dialogs.transcript().first().title, QStringLiteral("Network Advisory"));
    // Before it ends, the program says so, and what is not saved.
    EXPECT_TRUE(ts.dialogs.lastText().startsWith(QStringLiteral("Wrenfield ends now, without its 'G:' fileServer.  "
                                                                "The call sheet you were editing has not been saved")))
        << ts.dialogs.lastText().toStdString();
}

// Yes or Cancel: the advisory is not asked again for that outage, the caption says the
// server is not answering and since when, and the minute's errors are not told; once
// the server answers, the caption is the clock's again, and the next outage asks again.
TEST_F(MainTimersTest, YesOrCancelAtTheNetworkAdvisoryGoesOnTryingQuietlyForThatOutage)
{
    Station& s = ts.station();
    s.ServerDrive = TestStation::serverDriveLetter();
    ts.writeFile(QStringLiteral("server/marker"), "x");
    test::FailingServer server(ts.serverRoot(), ESTALE);
    const QString question = QStringLiteral("Do you wish to continue trying?");
    for (const Answer answer : {Answer::Yes, Answer::Cancel}) {
        SCOPED_TRACE(int(answer));
        ts.dialogs.clear();
        server.down = true;
        ts.dialogs.expect(DialogKind::Custom, question, advisoryAnswer(answer));
        seconds(1);
        // The tick that found the server away.
        const QDateTime wentAway = ts.clock.now();
        EXPECT_EQ(ts.dialogs.pending(), 0);
        ASSERT_EQ(ts.dialogs.transcript().size(), 1);
        EXPECT_EQ(ts.dialogs.transcript().first().title, QStringLiteral("Network Advisory"));
        EXPECT_EQ(timers->ServerAwaySince, wentAway);
        pages.edited = true;
        seconds(90);
        EXPECT_EQ(ts.dialogs.transcript().size(), 1) << ts.dialogs.lastText().toStdString();
        EXPECT_EQ(caption(), ServerAwayCaption(ts.clock.now(), s.ServerDrive, wentAway));
        EXPECT_TRUE(caption().contains(QStringLiteral("fileServer is not answering, since ")));
        EXPECT_TRUE(pages.edited);
        EXPECT_EQ(pages.saves, 0);

        server.down = false;
        seconds(2);
        EXPECT_FALSE(timers->ServerAwaySince.isValid());
        EXPECT_FALSE(caption().contains(QStringLiteral("not answering"))) << caption().toStdString();
        // The edit typed meanwhile is saved by the timed save.
        seconds(31);
        EXPECT_FALSE(pages.edited);
        pages.saves = 0;
    }
}

// A dialog host that keeps the advisory up while the ticks run and the server comes
// back, as a clerk away from the screen does.
class AdvisoryLeftUp : public DialogHost {
public:
    std::function<void()> meanwhile;
    int asked = 0;
    bool closedByItself = false;
    DialogReply ask(const DialogRequest& request) override
    {
        ++asked;
        auto* timers = qobject_cast<MainTimers*>(request.owner);
        if (request.name != NetworkAdvisoryName || !timers)
            return DialogReply{int(Answer::Ok), QString(), true};
        const QMetaObject::Connection c =
            QObject::connect(timers, &MainTimers::serverAnswered, [this] { closedByItself = true; });
        for (int i = 0; i < 20 && !closedByItself; ++i)
            meanwhile();
        QObject::disconnect(c);
        return closedByItself ? DialogReply{int(Answer::None), QString(), false}
                              : DialogReply{int(Answer::Yes), QString(), true};
    }
};

TEST_F(MainTimersTest, AnAdvisoryStillUpWhenTheServerAnswersClosesByItself)
{
    ts.station().ServerDrive = TestStation::serverDriveLetter();
    ts.writeFile(QStringLiteral("server/marker"), "x");
    test::FailingServer server(ts.serverRoot(), EIO);
    AdvisoryLeftUp host;
    int ticks = 0;
    host.meanwhile = [&] {
        if (++ticks == 5)
            server.down = false;
        timers->Timer1_Timer();
    };
    ts.env.dialogs = &host;
    server.down = true;
    timers->Timer1_Timer();
    ts.env.dialogs = &ts.dialogs;
    EXPECT_EQ(host.asked, 1);
    EXPECT_TRUE(host.closedByItself);
    EXPECT_FALSE(timers->ServerAwaySince.isValid());
    // The next outage asks again.
    server.down = true;
    ts.dialogs.expect(DialogKind::Custom, QStringLiteral("Do you wish to continue trying?"), advisoryAnswer(Answer::Yes));
    timers->Timer1_Timer();
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

// The program's box over the tick that asked it: that tick's timer stands still while it
// waits, and the box has the timers look at the server itself.
class AdvisoryBoxHost : public DialogHost {
public:
    DialogReply reply;
    int asked = 0;
    DialogReply ask(const DialogRequest& request) override
    {
        ++asked;
        reply = AskNetworkAdvisoryForm(request);
        return reply;
    }
};

TEST_F(MainTimersTest, TheProgramsAdvisoryBoxClosesByItselfOnceTheServerAnswers)
{
    ts.station().ServerDrive = TestStation::serverDriveLetter();
    ts.writeFile(QStringLiteral("server/marker"), "x");
    test::FailingServer server(ts.serverRoot(), ESTALE);
    AdvisoryBoxHost host;
    ts.env.dialogs = &host;
    server.down = true;
    // The server answers again once the box stands.
    QTimer::singleShot(0, [&server] { server.down = false; });
    timers->Timer1_Timer();
    ts.env.dialogs = &ts.dialogs;
    EXPECT_EQ(host.asked, 1);
    EXPECT_EQ(Answer(host.reply.button), Answer::None);
    EXPECT_FALSE(timers->ServerAwaySince.isValid());
}

// The box itself, with real key presses: each underlined letter chooses its button,
// Escape chooses Cancel, a key that names no button chooses none, and the box closes
// by itself once the timers find the server answering.
TEST_F(MainTimersTest, TheAdvisorysKeysChooseTheButtonTheyNameOrNone)
{
    DialogRequest request;
    request.kind = DialogKind::Custom;
    request.name = NetworkAdvisoryName;
    request.title = QStringLiteral("Network Advisory");
    request.text = QStringLiteral("Timed out ...  Do you wish to continue trying?");
    request.buttons = Buttons::YesNoCancel;
    request.owner = timers;
    const auto pressing = [&](std::vector<int> keys, bool thenServerAnswers = false) {
        QTimer::singleShot(0, [keys, thenServerAnswers, this] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            for (int key : keys) {
                QTest::keyClick(box, Qt::Key(key));
                if (!box->isVisible())
                    return;
            }
            if (thenServerAnswers)
                emit timers->serverAnswered();
            else if (box->isVisible())
                box->findChild<QPushButton*>(QStringLiteral("cmdYes"))->click();
        });
        return AskNetworkAdvisoryForm(request);
    };
    EXPECT_EQ(Answer(pressing({Qt::Key_N}).button), Answer::No);
    EXPECT_EQ(Answer(pressing({Qt::Key_Y}).button), Answer::Yes);
    EXPECT_EQ(Answer(pressing({Qt::Key_C}).button), Answer::Cancel);
    EXPECT_EQ(Answer(pressing({Qt::Key_Escape}).button), Answer::Cancel);
    // Keys that name no button leave the box up; the Yes button then answers.
    EXPECT_EQ(Answer(pressing({Qt::Key_B, Qt::Key_M, Qt::Key_1}).button), Answer::Yes);
    const DialogReply closed = pressing({Qt::Key_X}, true);
    EXPECT_EQ(Answer(closed.button), Answer::None);
    EXPECT_FALSE(closed.accepted);
}

TEST_F(MainTimersTest, ANetworkSettingsChangeIsReadAgain)
{
    Station& s = ts.station();
    const QString path = ts.writeFile(QStringLiteral("server/Wf/Netdata/NetSttng"), "x");
    seconds(1);
    const QDateTime first = s.net.NetSttngStamp;
    ASSERT_TRUE(first.isValid());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("longer");
    file.close();
    // The re-read finds a file too short to be the settings: it keeps its values and says so.
    ts.dialogs.setFallback([](const DialogRequest&) { return DialogReply{int(Answer::Ok), QString(), true}; });
    seconds(1);
    EXPECT_EQ(s.net.NetSttngSize, 7);
    EXPECT_TRUE(s.net.NetValuesLoaded);
}

TEST_F(MainTimersTest, ATemporaryDeskIsQuestionedAtTheEleventhMinuteAndAgainAfterYes)
{
    main->values.TemporaryDeskMinutes = 1;
    const int checksBefore = pages.alarmChecks;
    for (int minute = 1; minute <= 10; ++minute)
        timers->Timer2_Timer();
    EXPECT_EQ(main->values.TemporaryDeskMinutes, 11);
    ts.dialogs.answer(Answer::Yes, QStringLiteral("This desk is temporarily assigned to Ann Lee."));
    timers->Timer2_Timer();
    EXPECT_EQ(main->values.TemporaryDeskMinutes, 1);
    for (int minute = 1; minute <= 10; ++minute)
        timers->Timer2_Timer();
    EXPECT_EQ(ts.dialogs.pending(), 0);
    ts.dialogs.answer(Answer::Yes, QStringLiteral("Do you want to maintain that temporary assignment?"));
    timers->Timer2_Timer();
    EXPECT_EQ(ts.dialogs.pending(), 0);
    // Every minute recounts the call sheet alarms.
    EXPECT_EQ(pages.alarmChecks - checksBefore, 22);
}

// No at the question ends the temporary desk only once the call being typed is
// saved at that desk: a busy file or a failed save keeps the desk and the edit, and
// the next minute asks again.
TEST_F(MainTimersTest, EndingATemporaryDeskSavesTheCallBeingTypedFirst)
{
    const QString question = QStringLiteral("Do you want to maintain that temporary assignment?");
    // The station's own settings, read again when the desk ends, and the server's.
    for (const char* name : {"install/TEST.map", "install/TEST.str", "install/TEST.cty", "server/Wf/Netdata/NetSttng"})
        ts.writeFile(QString::fromLatin1(name), "x");
    ts.writeFile(QStringLiteral("local/LclData/LclSttng"),
                 "f: [server]\r\nc:\r\nAnn Lee\r\n 1 \r\n 0 \r\n 1 \r\n 1 \r\n 0 \r\nGraphic\r\n 1 \r\n"
                 "2\r\n 0 \r\n 1 \r\n 1 \r\nGraphic\r\n 0 \r\n 1 \r\n 0 \r\n");
    main->values.TemporaryDeskMinutes = 11;
    pages.edited = true;

    TestStation other(ts);
    other.station().catalogue.OpenCallsheetFile(true);
    ts.dialogs.answer(Answer::No, question);
    timers->Timer2_Timer();
    other.station().catalogue.CloseCallsheetFile();
    EXPECT_EQ(pages.saves, 0);

    pages.saveFails = true;
    ts.dialogs.answer(Answer::No, question);
    timers->Timer2_Timer();
    EXPECT_EQ(pages.saves, 1);
    EXPECT_EQ(main->values.TemporaryDeskMinutes, 11);
    EXPECT_EQ(pages.deskChanges, 0);
    EXPECT_TRUE(pages.edited);

    pages.saveFails = false;
    pages.calls.clear();
    ts.dialogs.answer(Answer::No, question);
    timers->Timer2_Timer();
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(main->values.TemporaryDeskMinutes, 0);
    EXPECT_EQ(pages.calls, QStringList({"save", "desk"}));
    EXPECT_FALSE(pages.edited);
}

TEST_F(MainTimersTest, TheNightlyArchiveFiresOnceForALateWeekdayTickAndNeverAtAWeekend)
{
    int runs = 0;
    main->timerJobs.RunAutoArchive = [&runs] { ++runs; };
    ts.station().local.NightlyArchive = true;
    ts.clock.setFixed(QDateTime(QDate(2026, 12, 19), QTime(0, 30)));  // Saturday
    timers->Timer2_Timer();
    ts.clock.setFixed(QDateTime(QDate(2026, 12, 20), QTime(0, 30)));  // Sunday
    timers->Timer2_Timer();
    EXPECT_EQ(runs, 0);
    ts.clock.setFixed(QDateTime(QDate(2026, 12, 21), QTime(0, 42)));  // Monday, a late tick
    timers->Timer2_Timer();
    ts.clock.setFixed(QDateTime(QDate(2026, 12, 21), QTime(0, 43)));
    timers->Timer2_Timer();
    EXPECT_EQ(runs, 1);
    ts.clock.setFixed(QDateTime(QDate(2026, 12, 22), QTime(0, 30)));
    timers->Timer2_Timer();
    EXPECT_EQ(runs, 2);
    // Due and not yet claimed, but at 3:04 in the morning: nothing runs.
    ts.clock.setFixed(QDateTime(QDate(2026, 12, 23), QTime(3, 4)));
    timers->Timer2_Timer();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(ReadNightlyArchiveDate(ts.station()), std::optional<QDate>(QDate(2026, 12, 22)));
}

// The auto-archive shows pages of call sheets and rewrites the files: while the clerk
// is at work (an edit not saved in any window, a key or a click within the last minute)
// the minute passes it by without claiming the night, and the first minute after the
// clerk has been idle for a minute runs it.
TEST_F(MainTimersTest, TheNightlyArchiveWaitsWhileTheClerkIsAtWork)
{
    int runs = 0;
    main->timerJobs.RunAutoArchive = [&runs] { ++runs; };
    ts.station().local.NightlyArchive = true;
    bool otherWindowEdited = false;
    main->addUnsavedEditsQuestion([&otherWindowEdited] { return otherWindowEdited; });
    const QDate monday(2026, 12, 21);
    const auto at = [&](QTime time) { ts.clock.setFixed(QDateTime(monday, time)); };
    const auto minute = [&](QTime time, const char* what) {
        SCOPED_TRACE(what);
        at(time);
        timers->Timer2_Timer();
        EXPECT_EQ(runs, 0);
        EXPECT_NE(ReadNightlyArchiveDate(ts.station()), std::optional<QDate>(monday));
    };
    pages.edited = true;
    minute(QTime(0, 30), "a call sheet edit not saved");
    pages.edited = false;
    otherWindowEdited = true;
    minute(QTime(0, 31), "another window's edit not saved");
    otherWindowEdited = false;
    at(QTime(0, 31, 30));
    QTest::keyClick(main.get(), Qt::Key_Shift);
    minute(QTime(0, 32, 29), "a key 59 seconds ago");
    at(QTime(0, 32, 40));
    QTest::mouseClick(main.get(), Qt::LeftButton);
    minute(QTime(0, 33, 39), "a click 59 seconds ago");
    at(QTime(0, 33, 41));
    timers->Timer2_Timer();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ReadNightlyArchiveDate(ts.station()), std::optional<QDate>(monday));
}

// The clerk at work until past 1:00 am: that night is missed, and a tick later in the
// night with the archive due and not claimed runs nothing; the next night runs again.
TEST_F(MainTimersTest, ANightNotBegunByOneOClockIsMissed)
{
    int runs = 0;
    main->timerJobs.RunAutoArchive = [&runs] { ++runs; };
    ts.station().local.NightlyArchive = true;
    const QDate monday(2026, 12, 21);
    for (QTime time = QTime(0, 30); time < QTime(1, 0); time = time.addSecs(60)) {
        ts.clock.setFixed(QDateTime(monday, time.addSecs(-20)));
        QTest::keyClick(main.get(), Qt::Key_Shift);
        ts.clock.setFixed(QDateTime(monday, time));
        timers->Timer2_Timer();
    }
    EXPECT_EQ(runs, 0);
    for (QTime time : {QTime(1, 0), QTime(1, 1), QTime(3, 4), QTime(5, 59)}) {
        ts.clock.setFixed(QDateTime(monday, time));
        timers->Timer2_Timer();
    }
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(ReadNightlyArchiveDate(ts.station()), std::nullopt);
    ts.clock.setFixed(QDateTime(monday.addDays(1), QTime(0, 30)));
    timers->Timer2_Timer();
    EXPECT_EQ(runs, 1);
}

// The program asks every window that keeps edits until they are saved, not only the
// call sheets: a change left in the settings form or a job edited in the JobsCurrent
// window is an edit the nightly run waits for.
TEST(UnsavedEditsOnTheSample, TheWindowsThatKeepEditsAreAsked)
{
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/sample");
    ASSERT_TRUE(test::MakeSampleCopy(folder, QDate(2026, 12, 14)));
    test::SampleProgram p(folder, QDateTime(QDate(2026, 12, 14), QTime(0, 29)));
    ASSERT_TRUE(p.start());
    MainWindow& main = *p.window;
    EXPECT_FALSE(main.UnsavedEditsPending());

    frmSettings* settings = ShowSettingsForm(*p.station, SettingsFormWait::NoWait);
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(main.UnsavedEditsPending());
    QTest::mouseClick(settings->chkFullAddrs, Qt::LeftButton);
    ASSERT_TRUE(settings->cmdSaveLclValues->isEnabled());
    EXPECT_TRUE(main.UnsavedEditsPending());
    settings->Unload();
    test::SampleProgram::settle();
    EXPECT_FALSE(main.UnsavedEditsPending());

    frmWipReview& jobs = WipReviewFormOf(main, *p.station);
    jobs.Show();
    test::SampleProgram::settle();
    EXPECT_FALSE(main.UnsavedEditsPending());
    jobs.txtCstmrNm->setText(QStringLiteral("Edited at night"));
    ASSERT_TRUE(jobs.Loaded.RcrdChngd);
    EXPECT_TRUE(main.UnsavedEditsPending());
    EXPECT_EQ(p.dialogs.pending(), 0);
}

TEST_F(MainTimersTest, AFourDayOldScheduleLogWithAnEmptyListAsksAndWritesNothing)
{
    Station& s = ts.station();
    main->timerJobs.ArchiveScheduleList = [] {};
    const QString log = ts.writeFile(QStringLiteral("server/Wf/Netdata/SchdArcd.Log"), "4/11/2026\r\n");
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(realNow.addDays(-4), QFileDevice::FileModificationTime));
    file.close();
    ts.writeFile(QStringLiteral("server/Wf/Netdata/SchdList"), QByteArray());
    timers->Timer2_Timer();
    EXPECT_EQ(ts.readFile(log), QByteArray("4/11/2026\r\n"));
    // With records the question comes; No writes today's date.
    ts.writeFile(QStringLiteral("server/Wf/Netdata/SchdList"), QByteArray(96, ' '));
    ts.dialogs.answer(Answer::No, QStringLiteral("Would you consent to letting the system do so now?"));
    timers->Timer2_Timer();
    EXPECT_EQ(ts.readFile(log), QByteArray("4/15/2026\r\n"));
    EXPECT_EQ(ts.dialogs.transcript().last().title, QStringLiteral("Archiving Needed"));
    Q_UNUSED(s);
}

TEST_F(MainTimersTest, TheStreetNoticeStandsFor26TicksAndBlinksForMssg2)
{
    QLabel customer(QStringLiteral("Customer"));
    struct LabelPages : TimerPages {
        QLabel* label = nullptr;
        QLabel* blockCaptionLabel(int index) const override { return index == 0 ? label : nullptr; }
    } labelPages;
    labelPages.label = &customer;
    main->setCallsheetPages(&labelPages);
    timers->ShowStreetInsertionNotice(QStringLiteral("Label1 Mssg2"));
    timers->Timer5_Timer();
    EXPECT_EQ(customer.text(), QStringLiteral("Grid Coordinates Honed for Indicated Number"));
    customer.show();
    timers->Timer5_Timer();
    EXPECT_FALSE(customer.isVisible());
    for (int n = 2; n < StreetNoticeTicks; ++n)
        timers->Timer5_Timer();
    EXPECT_EQ(customer.text(), QStringLiteral("Grid Coordinates Honed for Indicated Number"));
    timers->Timer5_Timer();
    EXPECT_EQ(customer.text(), QStringLiteral("Customer"));
    EXPECT_TRUE(customer.isVisible());
    EXPECT_FALSE(timers->isEnabled(MainTimers::Timer5));
    main->setCallsheetPages(&pages);
}

TEST_F(MainTimersTest, TheIndicatorsShowAndSetTheProgramsKeyboardState)
{
    EXPECT_EQ(main->MhState2->parentWidget(), main->Picture1);
    EXPECT_EQ(main->MhState2->x(), twipsToPixels(13680));
    EXPECT_EQ(main->MhState1->x(), twipsToPixels(14130));
    EXPECT_EQ(main->MhState3->x(), twipsToPixels(14535));
    main->MhState1->setValue(true);
    main->MhState3->setValue(false);
    EXPECT_TRUE(ProgramKeyboardState().UpperCaseEntry());
    EXPECT_TRUE(ProgramKeyboardState().Overtype());
    ProgramKeyboardState().setOvertype(false);
    EXPECT_TRUE(main->MhState3->Value());
    main->MhState1->setValue(false);
    EXPECT_FALSE(ProgramKeyboardState().UpperCaseEntry());
}

TEST_F(MainTimersTest, EnableMainTimersSwitchesTheFirstFourTogether)
{
    main->EnableMainTimers(true);
    EXPECT_TRUE(timers->isEnabled(MainTimers::Timer1));
    EXPECT_TRUE(timers->isEnabled(MainTimers::Timer2));
    EXPECT_TRUE(ts.ticks.isEnabled());
    EXPECT_TRUE(timers->isEnabled(MainTimers::Timer4));
    main->EnableMainTimers(false);
    EXPECT_FALSE(timers->isEnabled(MainTimers::Timer1));
    EXPECT_FALSE(timers->isEnabled(MainTimers::Timer2));
    EXPECT_FALSE(ts.ticks.isEnabled());
    EXPECT_FALSE(timers->isEnabled(MainTimers::Timer4));
}

} // namespace

// The demonstration's menu walk moves along the menu bar itself, one menu each half
// second seven times round the bar, then closes the menus; a second walk is the same.
TEST_F(MainTimersTest, TheMenuWalkMovesAlongTheBarAndClosesTheMenus)
{
    timers->setEnabled(MainTimers::Timer1, false);
    auto walk = [&] {
        QList<int> opened;
        auto current = [&] {
            for (int i = 0; i < frmMDIMenu::TopMenuCount; ++i)
                if (main->menuBar()->activeAction() == main->topMenu(i)->menuAction())
                    return i;
            return -1;
        };
        timers->StartMenuTour();
        EXPECT_FALSE(ts.station().wait.WaitDone);
        opened << current();
        for (int step = 0; step < 7; ++step) {
            ts.ticks.advance(5);
            opened << current();
        }
        ts.ticks.advance(5);
        EXPECT_TRUE(ts.station().wait.WaitDone);
        EXPECT_FALSE(timers->isEnabled(MainTimers::Timer6));
        EXPECT_EQ(current(), -1);
        for (int i = 0; i < frmMDIMenu::TopMenuCount; ++i)
            EXPECT_FALSE(main->topMenu(i)->isVisible()) << i;
        return opened;
    };
    const QList<int> first = walk();
    EXPECT_EQ(first, QList<int>({0, 1, 2, 3, 4, 5, 0, 1}));
    EXPECT_EQ(walk(), first);
}
