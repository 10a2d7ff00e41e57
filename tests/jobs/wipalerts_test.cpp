/*
 * Checks when a job counts as inactive, when and how often an alert run may take place, and what
 * notices it leaves in the callsheet file. The first tests call the rules directly with fixed
 * dates. The rest write a jobs file, install the callsheet windows, start a run and read the
 * results back from disk. The log file's date stamp links the runs: it is what makes a second run
 * on the same day not due, and its absence shows that a run was held off. The last test reaches
 * the run through the minute timer instead of calling it.
 */
#include "files/callsheetfile.h"
#include "core/station.h"
#include "files/jobrecord.h"
#include "callsheets/ui/wipalertsheets.h"
#include "jobs/wipalerts.h"
#include "platform/clock.h"
#include "program/maintimers.h"
#include "program/ui/maintimers.h"
#include "shell/ui/textbox.h"
#include "platform/dialogs.h"
#include "../callsheets/callsheet_fixture.h"
#include "support/test_station.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::CallsheetStation;
using test::TestStation;

// Monday 20 April 2026; the test station's clock starts on Wednesday the 15th.
const QDate AlertMonday(2026, 4, 20);

// The date that starts lastLine decides how long the job has been quiet. A lastLine without a date
// makes the count fall back to OriginDate, so both are set here.
JobRecord quietJob(qint32 invoice, qint16 status, const QString& lastLine)
{
    JobRecord job;
    job.InvoiceNumber = invoice;
    job.Status = status;
    job.OriginDate = 46120.5;  // 4/8/26 noon
    job.Desk = QStringLiteral("OF");
    job.CustomerName = QStringLiteral("Harper, Ann");
    job.CustomerAddress = QStringLiteral("12 Elm St");
    job.History = QStringLiteral("4/8/26 12:00 OF: Job created\r\n") + lastLine;
    return job;
}

// The age is the days from the last dated line to the clock's date, less the Sundays after that
// line. Tuesday 4/14 to Monday 4/20 is 6 days less Sunday the 19th, so 5. From the origin date 4/8
// it is 12 days less two Sundays, so 10.
TEST(WipAlertInactivity, CountsEveryDayButSundayAgainstTheStatusGrace)
{
    ProgramClock clock;
    clock.setFixed(QDateTime(AlertMonday, QTime(9, 0)));
    const GracePeriodsList grace;
    struct Case {
        const char* last;
        qint16 status;
        int extra;
        int age;
        const char* name;
    };
    // Columns are the last history line, status, extra days of grace, expected age and expected
    // status name, where an empty name means not inactive. Status 1 is reported at age 2 but not
    // at age 1, and 2 extra days silence it again. Statuses 0 and 12 both fall under OTHER STATUS.
    const Case cases[] = {
        {"4/17/26 16:00 AL: Called", 1, 0, 2, "WORKING TO SCHEDULE"},  // Friday: 3 days less one Sunday
        {"4/17/26 16:00 AL: Called", 3, 0, 2, ""},
        {"4/17/26 16:00 AL: Called", 1, 2, 2, ""},
        {"4/18/26 9:00 AL: Called", 1, 0, 1, ""},   // Saturday
        {"4/19/26 9:00 AL: Called", 1, 0, 1, ""},   // Sunday: that Sunday is not counted
        {"4/14/26 9:00 AL: Called", 12, 0, 5, "OTHER STATUS"},
        {"4/14/26 9:00 AL: Called", 0, 0, 5, "OTHER STATUS"},
        {"4/14/26 9:00 AL: Called", 12, 2, 5, ""},
        {"Called without a date", 2, 0, 10, ""},    // from the origin date, 4/8
        {"Called without a date", 1, 0, 10, "WORKING TO SCHEDULE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        const JobRecord job = quietJob(500, c.status, QString::fromLatin1(c.last));
        EXPECT_EQ(JobInactiveDays(job, clock), c.age);
        EXPECT_EQ(CheckJobInactivity(job, c.extra, grace, clock), QString::fromLatin1(c.name));
    }
    // A negative period makes a job inactive on the day of its last line.
    GracePeriodsList negative;
    // The list is indexed from zero, so days[0] is the grace of status 1. An age of 0 is greater
    // than -1, which is enough to report the job.
    negative.days[0] = -1;
    EXPECT_EQ(CheckJobInactivity(quietJob(500, 1, QStringLiteral("4/20/26 8:00 AL: x")), 0, negative, clock),
              QStringLiteral("WORKING TO SCHEDULE"));
}

TEST(WipAlertRules, LimitsAndHours)
{
    // The limit does not grow in step with the station count: from 2 to 8 stations it goes from 20
    // to 40 for the ordinary run and to 32 for the supervisor's.
    EXPECT_EQ(WipAlertLimit(WipAlertRun::Ordinary, 2), 20);
    EXPECT_EQ(WipAlertLimit(WipAlertRun::Supervisor, 2), 20);
    EXPECT_EQ(WipAlertLimit(WipAlertRun::Ordinary, 8), 40);
    EXPECT_EQ(WipAlertLimit(WipAlertRun::Supervisor, 8), 32);
    EXPECT_FALSE(WipAlertRunAllowed(QDateTime(QDate(2026, 4, 18), QTime(9, 0))));   // Saturday
    EXPECT_FALSE(WipAlertRunAllowed(QDateTime(QDate(2026, 4, 19), QTime(9, 0))));   // Sunday
    EXPECT_FALSE(WipAlertRunAllowed(QDateTime(AlertMonday, QTime(0, 30))));
    // One o'clock itself is already allowed; the bound is inclusive.
    EXPECT_TRUE(WipAlertRunAllowed(QDateTime(AlertMonday, QTime(1, 0))));
    EXPECT_EQ(WipAlertStamp(AlertMonday), QByteArray("04/20/26\r\n"));
}

// Gives each test an empty callsheet file, a clock standing at Monday 9:00 and helpers to write
// jobs and read sheets back. A test writes its jobs first and then calls station.install() to get
// the windows the run works through.
class WipAlertSheets : public ::testing::Test {
protected:
    WipAlertSheets()
    {
        // Starting from an empty file means that whatever sheets() finds was put there by the test
        // or by the run.
        test::writeCallsheetFile(t, {});
        t.clock.setFixed(QDateTime(AlertMonday, QTime(9, 0)));
    }
    // Records are written end to end with nothing added between them, replacing any earlier file.
    // A failed ASSERT in here leaves this helper but not the test that called it.
    void writeJobs(const QList<JobRecord>& jobs)
    {
        QFile out(s.paths.WipFilePath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        for (const JobRecord& job : jobs)
            out.write(job.toRecord());
    }
    // Reads the saved sheets from disk, not from the windows, so a notice counts once it has
    // really been saved. Slots with a blank customer name are skipped, so an index in the result
    // counts filled sheets and need not be the slot's position.
    QList<CallsheetRecord> sheets()
    {
        const QByteArray all = t.readFile(s.paths.CllShtFlPath);
        QList<CallsheetRecord> out;
        // The last slot is written only as far as its record goes.
        for (qsizetype at = 0; at < all.size(); at += callsheetfile::SlotLength) {
            CallsheetRecord r;
            // Padding with blanks brings a short last slot up to the full length before it is
            // decoded.
            DecodeCallsheetRecord(all.mid(at, callsheetfile::SlotLength).leftJustified(callsheetfile::SlotLength, ' '), r);
            if (!r.CustomerName.trimmed().isEmpty())
                out.append(r);
        }
        return out;
    }
    // Three inactive jobs in the ordinary run (one of them only one day past its
    // grace), one of them grossly so, and a job active today.
    void writeFixtureJobs()
    {
        // On Monday 4/20 the ages are 3, 2, 8 and 0 days, Sundays left out.
        writeJobs({quietJob(10001, 1, QStringLiteral("4/16/26 9:00 AL: Called")),
                   quietJob(10002, 1, QStringLiteral("4/17/26 9:00 AL: Called")),
                   quietJob(10003, 12, QStringLiteral("4/10/26 9:00 AL: Called")),
                   quietJob(10004, 3, QStringLiteral("4/20/26 8:00 AL: Dsptchd to JB"))});
    }

    // Members are built in this order and each of the next two needs t: s is a reference into it,
    // and station is constructed from it.
    TestStation t;
    Station& s = t.station();
    CallsheetStation station{t};
};

TEST_F(WipAlertSheets, TheOrdinaryRunWritesANoticeForEachInactiveJobOnceADay)
{
    writeFixtureJobs();
    CallsheetWindowSet& windows = station.install();
    // Without a log file the run is due; the stamp it writes makes it not due for the rest of that
    // day and due again the next.
    ASSERT_TRUE(WipAlertsDue(ReadWipAlertLogDate(s), AlertMonday));
    const WipAlertRunOutcome outcome = MakeWipAlerts(windows);
    EXPECT_TRUE(outcome.ran);
    EXPECT_EQ(outcome.alerts, 3);
    EXPECT_FALSE(outcome.closingSheet);
    EXPECT_EQ(t.readFile(s.paths.WpAlrtLgPath), QByteArray("04/20/26\r\n"));
    EXPECT_FALSE(WipAlertsDue(ReadWipAlertLogDate(s), AlertMonday));
    EXPECT_TRUE(WipAlertsDue(ReadWipAlertLogDate(s), AlertMonday.addDays(1)));

    const QList<CallsheetRecord> made = sheets();
    ASSERT_EQ(made.size(), 3);
    EXPECT_TRUE(made[0].CustomerName.startsWith(QStringLiteral("WipAlert: inactivity shown under ")));
    EXPECT_EQ(made[0].CustomerAddress.trimmed(), QStringLiteral("Inv # 10001, pending since 4/8/26"));
    EXPECT_EQ(made[0].CustomerCity.trimmed(), QStringLiteral("In 'WORKING TO SCHEDULE' status since"));
    // Two different dates appear in a notice: the address line carries the origin date 4/8, this
    // line the date of the last history entry with its weekday.
    EXPECT_EQ(made[0].CustomerTel1.trimmed(), QStringLiteral("Thu, 4/16"));
    EXPECT_TRUE(made[0].Description.startsWith(QStringLiteral("Note: you may right-click on the CustomerName line")));
    EXPECT_EQ(made[1].CustomerAddress.trimmed(), QStringLiteral("Inv # 10002, pending since 4/8/26"));
    EXPECT_EQ(made[2].CustomerCity.trimmed(), QStringLiteral("In 'OTHER STATUS' status since"));
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
}

// Of the same four jobs only 10003, quiet for 8 days, is reported here; ages of 3 and 2 do not
// reach this run. Its notice has its own heading and leaves the description blank.
TEST_F(WipAlertSheets, TheSupervisorRunReportsOnlyGrossInactivity)
{
    writeFixtureJobs();
    CallsheetWindowSet& windows = station.install();
    const WipAlertRunOutcome outcome = MakeSupervisorWipAlerts(windows);
    EXPECT_EQ(outcome.alerts, 1);
    const QList<CallsheetRecord> made = sheets();
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0].CustomerName.trimmed(), QStringLiteral("WIPALERT/SUPERVISOR -- GROSS INACTIVITY!!!!"));
    EXPECT_EQ(made[0].CustomerAddress.trimmed(), QStringLiteral("Inv # 10003, pending since 4/8/26"));
    EXPECT_TRUE(made[0].Description.trimmed().isEmpty());
}

TEST_F(WipAlertSheets, NothingBeforeOneOrAtTheWeekend)
{
    writeFixtureJobs();
    CallsheetWindowSet& windows = station.install();
    for (const QDateTime& when : {QDateTime(QDate(2026, 4, 18), QTime(9, 0)), QDateTime(AlertMonday, QTime(0, 30))}) {
        t.clock.setFixed(when);
        EXPECT_FALSE(MakeWipAlerts(windows).ran);
        // A refused run leaves no stamp, so the day is not used up and the run at 1:00 can still
        // take place.
        EXPECT_FALSE(QFile::exists(s.paths.WpAlrtLgPath));
    }
    t.clock.setFixed(QDateTime(AlertMonday, QTime(1, 0)));
    EXPECT_TRUE(MakeWipAlerts(windows).ran);
    EXPECT_TRUE(QFile::exists(s.paths.WpAlrtLgPath));
}

// The stamp cannot be written (a folder stands at its path): no notice is made, and
// the minutes that try again tell it once a day, naming the file.
TEST_F(WipAlertSheets, AStampThatCannotBeWrittenMakesNoNoticeAndIsToldOnceADay)
{
    writeFixtureJobs();
    CallsheetWindowSet& windows = station.install();
    ASSERT_TRUE(QDir().mkpath(s.paths.WpAlrtLgPath));
    const QString told = QStringLiteral("Unable to write '") + s.paths.WpAlrtLgPath + QLatin1Char('\'');
    // One reply is queued for three tries. A transcript of 1 at the end shows that the second and
    // third tries failed silently.
    t.dialogs.answer(Answer::Ok, told);
    for (int minute = 0; minute < 3; ++minute) {
        t.clock.setFixed(QDateTime(AlertMonday, QTime(9, minute)));
        EXPECT_FALSE(MakeWipAlerts(windows).ran);
    }
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.dialogs.transcript().size(), 1);
    EXPECT_TRUE(sheets().isEmpty());

    // The next day the same failure is told once more, which brings the transcript to 2.
    t.dialogs.answer(Answer::Ok, told);
    t.clock.setFixed(QDateTime(AlertMonday.addDays(1), QTime(9, 0)));
    EXPECT_FALSE(MakeWipAlerts(windows).ran);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.dialogs.transcript().size(), 2);
    EXPECT_TRUE(sheets().isEmpty());
}

TEST_F(WipAlertSheets, ANoticeIsNeverWrittenIntoAnOccupiedWindow)
{
    writeFixtureJobs();
    CallsheetWindowSet& windows = station.install();
    // Saves are refused, so the window of the first notice stays occupied.
    s.BackupViewMode = true;
    // Answers every message with Ok, since this test counts the messages afterwards instead of
    // queueing each one.
    t.dialogs.setFallback([](const DialogRequest&) { return DialogReply{int(Answer::Ok), QString(), true}; });
    const WipAlertRunOutcome outcome = MakeWipAlerts(windows);
    EXPECT_EQ(outcome.alerts, 1);
    int warnings = 0;
    for (const DialogRequest& asked : t.dialogs.transcript())
        if (asked.title == QStringLiteral("SITUATION ENCOUNTERED!")) {
            ++warnings;
            EXPECT_EQ(asked.icon, Icon::Exclamation);
            EXPECT_TRUE(asked.text.startsWith(QStringLiteral("It was about to create a WipAlert Callsheet")));
        }
    // Three jobs are inactive: the first takes the window, and the other two each end in a warning
    // instead of overwriting it.
    EXPECT_EQ(warnings, 2);
    EXPECT_TRUE(windows.activeWindow()->txtBox[1]->text().startsWith(QStringLiteral("Inv # 10001")));
}

// Two stations give a limit of 20, and 21 jobs are inactive. Jobs 20000 to 20019 get a notice,
// 20020 gets none, and the closing sheet takes the 21st place.
TEST_F(WipAlertSheets, AtTheLimitTheClosingSheetFollows)
{
    s.stations.StationCount = 2;
    QList<JobRecord> jobs;
    for (int i = 0; i < 21; ++i)
        jobs.append(quietJob(20000 + i, 1, QStringLiteral("4/14/26 9:00 AL: Called")));
    writeJobs(jobs);
    CallsheetWindowSet& windows = station.install();
    const WipAlertRunOutcome outcome = MakeWipAlerts(windows);
    EXPECT_EQ(outcome.alerts, 20);
    EXPECT_TRUE(outcome.closingSheet);
    const QList<CallsheetRecord> made = sheets();
    ASSERT_EQ(made.size(), 21);
    EXPECT_EQ(made[19].CustomerAddress.trimmed(), QStringLiteral("Inv # 20019, pending since 4/8/26"));
    const CallsheetRecord& closing = made[20];
    EXPECT_EQ(closing.CustomerName.trimmed(), QStringLiteral("WipAlerts -- Too many!!!  Whoa, Pilgrim, we've"));
    EXPECT_EQ(closing.CustomerAddress.trimmed(), QStringLiteral("already made 20 of the devils; should"));
    EXPECT_EQ(closing.LocationName.trimmed(), QStringLiteral("But may we suggest you get on top of your set of"));
}

// The minute's tick runs the WipAlerts through the real windows while the clerk
// takes a call: the run waits while the sheet typed into has unsaved edits or a key
// was pressed in the last 30 seconds, and afterwards the keys go to the box the
// clerk was in.
TEST_F(WipAlertSheets, TheMinutesRunWaitsForTheClerkAndGivesTheFocusBack)
{
    // The saved sheet fills window 1, so the clerk types into window 2 and the notice has to go to
    // a later one.
    test::writeCallsheetFile(t, {test::namedSheet(QStringLiteral("SHEET 1"))});
    writeJobs({quietJob(10001, 1, QStringLiteral("4/16/26 9:00 AL: Called"))});
    s.local.WipAlertsHere = true;
    CallsheetWindowSet& windows = station.install();
    InstallWipAlerts(windows);
    MainTimers& timers = InstallMainTimers(*station.main, s, TimerDrive::Ticks);
    // This clock stands still, as the station's does; time passes for the timers through the ticks
    // alone, ten to a second.
    timers.realNow = [] { return QDateTime(AlertMonday, QTime(9, 0)); };
    timers.setEnabled(MainTimers::Timer2, true);
    const auto seconds = [this](int n) { t.ticks.advance(10 * n); };
    // The focused widget is looked up again for each key, as real typing would go. Had a run moved
    // the focus, the letters would land elsewhere and the check of the name's text would fail.
    const auto typed = [](QWidget* box, const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, c.toLatin1());
    };

    station.use(2);
    TextBox* name = station.w(2).txtBox[0];
    name->setFocus();
    typed(name, QStringLiteral("HARPER"));
    ASSERT_TRUE(windows.page.CallsheetEdited);
    // The first minute comes with the call half typed: the run waits.
    seconds(65);
    // The missing log file is the sign that no run took place.
    EXPECT_FALSE(QFile::exists(s.paths.WpAlrtLgPath));
    typed(name, QStringLiteral(", ANN"));
    EXPECT_EQ(name->text(), QStringLiteral("HARPER, ANN"));
    ASSERT_TRUE(windows.saveEdits());
    // Saved, but a key pressed 15 seconds before the second minute holds it off too.
    seconds(40);
    // The key falls at 65 + 40 = 105 seconds and the second minute at 120, inside the 30 seconds.
    // End changes no text, so the sheet stays saved and the key press alone holds the run off.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    seconds(20);
    EXPECT_FALSE(QFile::exists(s.paths.WpAlrtLgPath));
    EXPECT_EQ(QApplication::focusWidget(), name);

    // A quiet minute later the run takes place, and the keys go where they went.
    seconds(60);
    // The third minute comes at 180 seconds, 75 after the last key, with nothing unsaved, so
    // neither reason to wait is left.
    EXPECT_EQ(t.readFile(s.paths.WpAlrtLgPath), QByteArray("04/20/26\r\n"));
    const QList<CallsheetRecord> made = sheets();
    ASSERT_EQ(made.size(), 3);
    EXPECT_EQ(made[1].CustomerName.trimmed(), QStringLiteral("HARPER, ANN"));
    EXPECT_TRUE(made[2].CustomerName.startsWith(QStringLiteral("WipAlert: inactivity shown under ")));
    // The notice was made in another window, yet focus, active sheet and text are all as the clerk
    // left them.
    EXPECT_EQ(QApplication::focusWidget(), name);
    EXPECT_EQ(windows.page.ActiveCallsheet, 2);
    EXPECT_EQ(name->text(), QStringLiteral("HARPER, ANN"));
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
}

} // namespace
} // namespace wf
