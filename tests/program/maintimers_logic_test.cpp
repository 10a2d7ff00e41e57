/*
 * Checks the rules behind the main window's timers by handing them plain values and comparing what
 * comes back. The caption tests run through CaptionRun, which feeds each tick's caption into the
 * next, so the order of ticks matters. The archive, reminder and probe tests pass in the date, the
 * record counter or the folder listing, which lets edge cases be set up without waiting for them.
 * Tests that need files use a TestStation; one built from another works on the same server files
 * and plays a second desk.
 */
#include "program/maintimers.h"

#include "core/station.h"
#include "support/qt_printers.h"
#include "support/failing_server.h"
#include "support/test_station.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <future>

using namespace wf;
using test::TestStation;

namespace {

// The expected captions below spell out "Mon, 9:05 am" and "Dec 14, 2026", so a change here must
// be carried into them.
const QDateTime Monday(QDate(2026, 12, 14), QTime(9, 5));

TEST(CaptionTexts, ClockAndDayInUsEnglish)
{
    // The rows sit on the edges of the twelve-hour clock: 0:30 reads 12:30 am, noon reads 12:00
    // pm, and neither hour nor day takes a leading zero.
    struct Row {
        QDateTime at;
        const char* clock;
        const char* day;
    } rows[] = {
        {Monday, "Mon, 9:05 am", "Dec 14, 2026"},
        {QDateTime(QDate(2026, 12, 19), QTime(0, 30)), "Sat, 12:30 am", "Dec 19, 2026"},
        {QDateTime(QDate(2027, 1, 1), QTime(12, 0)), "Fri, 12:00 pm", "Jan 1, 2027"},
        {QDateTime(QDate(2026, 7, 5), QTime(23, 59)), "Sun, 11:59 pm", "Jul 5, 2026"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ClockText(row.at), QString::fromLatin1(row.clock));
        EXPECT_EQ(DayText(row.at.date()), QString::fromLatin1(row.day));
    }
    EXPECT_EQ(TemporaryDeskText(QStringLiteral("Bob Orr")), QStringLiteral("-----TEMPORARY DESK FOR BOB ORR-----"));
}

// Runs the steps once a second from the clock caption on and keeps the captions.
struct CaptionRun {
    // Holds the place in the rotation between calls of run(), so a second run goes on where the
    // first stopped instead of starting at the clock again.
    CaptionSteps steps;
    CaptionFacts facts;
    QString caption;
    // Both totals run on over all calls of run(). A later check for the same number therefore
    // means that nothing sounded in between.
    int beeps = 0;
    int chimes = 0;

    CaptionRun()
    {
        // Time stands still during a run: a tick does not move it, and a test that wants a new
        // minute sets it by hand.
        facts.now = Monday;
        facts.deskText = QStringLiteral("--BANNER--");
        facts.stationName = QStringLiteral("Ann Lee");
        facts.chimesOn = true;
    }
    QStringList run(int ticks)
    {
        QStringList shown;
        for (int n = 0; n < ticks; ++n) {
            // Must come before the steps, as it judges the caption still standing from the tick
            // before: an old minute, or a text without the clock, makes the clock due.
            NoteClockMinute(steps, facts.now, caption);
            const CaptionOutcome out = RunCaptionSteps(steps, facts);
            // No caption in the outcome means the window keeps its text, and the standing caption
            // is then recorded once more for this tick.
            if (out.caption)
                caption = *out.caption;
            beeps += out.beeps;
            chimes += out.chimes;
            shown.append(caption);
        }
        return shown;
    }
};

const QString Clock = QStringLiteral("Mon, 9:05 am--BANNER--Dec 14, 2026");
QString overdue(int number)
{
    return QStringLiteral("Mon, 9:05 am-----CallSheet # %1 is past due for attention-----Dec 14, 2026").arg(number);
}

TEST(CaptionSteps, ThreeOverdueSheetsAreNamedOneASecondBetweenClocks)
{
    CaptionRun r;
    // The sheet numbers are filled in from index 1, and the count says how far they go.
    r.facts.alarms.OverdueCallsheetCount = 3;
    r.facts.alarms.OverdueCallsheetNumbers[1] = 7;
    r.facts.alarms.OverdueCallsheetNumbers[2] = 12;
    r.facts.alarms.OverdueCallsheetNumbers[3] = 40;
    EXPECT_EQ(r.run(6), (QStringList{Clock, overdue(7), overdue(12), overdue(40), Clock, overdue(7)}));
    // One chime for each overdue caption: ticks 2, 3, 4 and 6 of the six name a sheet, the other
    // two show the clock.
    EXPECT_EQ(r.chimes, 4);
    EXPECT_EQ(r.beeps, 0);
}

TEST(CaptionSteps, MoreThanTenOverdueChimeTenTimesEverySecondTick)
{
    CaptionRun r;
    // Above ten the sheets are no longer named one by one, so the numbers need not be filled in; a
    // single caption gives the count and alternates with the clock.
    r.facts.alarms.OverdueCallsheetCount = 12;
    const QString many =
        QStringLiteral("Mon, 9:05 am------Hey, 12 CallSheets are past due for attention!------Dec 14, 2026");
    EXPECT_EQ(r.run(4), (QStringList{Clock, many, Clock, many}));
    // Two of the four ticks show the overdue caption, at ten chimes each.
    EXPECT_EQ(r.chimes, 20);
    // Silence and switched-off chimes are tried separately, since either one alone must hold the
    // total at 20.
    r.facts.silenced = true;
    r.run(4);
    EXPECT_EQ(r.chimes, 20);
    r.facts.silenced = false;
    r.facts.chimesOn = false;
    r.run(4);
    EXPECT_EQ(r.chimes, 20);
}

TEST(CaptionSteps, MailAndAttentionTakeTheirTurnsAndSilenceKeepsTheBeepOnly)
{
    CaptionRun r;
    r.facts.mailPending = [] { return true; };
    r.facts.alarms.AttentionCallsheetCount = 2;
    // The greeting takes only the first name from the station name "Ann Lee".
    const QString mail = QStringLiteral("Ann, you have mail pending.  Press Ctrl-F12 to view");
    const QString attention =
        QStringLiteral("Mon, 9:05 am-------2 CallSheets need present attention------Dec 14, 2026");
    EXPECT_EQ(r.run(4), (QStringList{Clock, mail, attention, Clock}));
    EXPECT_EQ(r.beeps, 1);
    r.facts.silenced = true;
    // The run before ended on the clock, so this one opens with the mail. Silence leaves the
    // captions turning and adds no further beep.
    EXPECT_EQ(r.run(3), (QStringList{mail, attention, Clock}));
    EXPECT_EQ(r.beeps, 1);
    // One sheet changes the wording to "CallSheet needs" and also the dashes: seven follow the
    // text, where the plural has six.
    r.facts.alarms.AttentionCallsheetCount = 1;
    r.facts.zeriDudideMode = true;
    // In technician mode the mail step shows nothing: attention comes straight after the clock.
    EXPECT_EQ(r.run(2).first(),
              QStringLiteral("Mon, 9:05 am-------1 CallSheet needs present attention-------Dec 14, 2026"));
}

TEST(CaptionSteps, TheClockIsRewrittenOnlyWhenDue)
{
    CaptionRun r;
    r.run(1);
    ASSERT_EQ(r.caption, Clock);
    // Nothing else to show: the clock stands and is not rewritten within its minute.
    r.caption = QStringLiteral("Mon, 9:05 am--BANNER--Dec 14, 2026 (as shown)");
    // The added "(as shown)" would vanish if the clock were written again, so its survival proves
    // that the caption was left alone.
    r.run(2);
    EXPECT_EQ(r.caption, QStringLiteral("Mon, 9:05 am--BANNER--Dec 14, 2026 (as shown)"));
    // A caption without the clock's comma is due at once.
    r.caption = QStringLiteral("Wrenfield");
    r.run(2);
    EXPECT_EQ(r.caption, Clock);
    // The standing caption has its comma, so here only the change from 9:05 to 9:06 makes the
    // clock due.
    r.facts.now = Monday.addSecs(60);
    r.run(2);
    EXPECT_EQ(r.caption, QStringLiteral("Mon, 9:06 am--BANNER--Dec 14, 2026"));
}

TEST(MailPending, MatchesTwoCharactersToAndTheDesksTwoLetters)
{
    TestStation ts;
    const QString folder = ts.emailFolder();
    EXPECT_FALSE(MailPendingFor(folder, QStringLiteral("AL")));
    // This file is addressed to CR, so it must not count as mail for AL.
    ts.writeFile(QStringLiteral("server/Wf/Email/BOtoCR0001.txt"), "x");
    EXPECT_FALSE(MailPendingFor(folder, QStringLiteral("AL")));
    // Lower case and no extension: the match ignores letter case and looks only at the start of
    // the name, here "boto" followed by "al".
    ts.writeFile(QStringLiteral("server/Wf/Email/botoal17"), "x");
    EXPECT_TRUE(MailPendingFor(folder, QStringLiteral("AL")));
    // Initials that are not two letters find nothing, not every "??to" file.
    for (const char* initials : {"", "A", "A ", "A1"})
        EXPECT_FALSE(MailPendingFor(folder, QString::fromLatin1(initials))) << initials;
}

// The archive is due from 0:30 up to but not including 1:00, if it is switched on and has not run
// that date. The weekday is that of the date after midnight, so the night from Friday into
// Saturday is left out.
TEST(NightlyArchive, RunsOncePerWeekdayNightFromTheLastRunDate)
{
    const QDate monday(2026, 12, 14);
    struct Row {
        QDate day;
        QTime at;
        bool on;
        // Empty when no run is on record, which does not hold the archive back.
        std::optional<QDate> lastRun;
        bool due;
    } rows[] = {
        {monday, QTime(0, 30), true, std::nullopt, true},
        {monday, QTime(0, 47), true, monday.addDays(-3), true},   // a later minute, the clerk gone
        {monday, QTime(0, 47), true, monday, false},              // once a night
        {monday, QTime(0, 59, 59), true, std::nullopt, true},
        {monday, QTime(0, 29, 59), true, std::nullopt, false},
        {monday, QTime(1, 0), true, std::nullopt, false},         // a night not begun by 1:00 is missed
        {monday, QTime(3, 4), true, monday.addDays(-3), false},
        {monday, QTime(6, 0), true, std::nullopt, false},
        {monday, QTime(0, 30), false, std::nullopt, false},
        {QDate(2026, 12, 18), QTime(0, 30), true, std::nullopt, true},   // Friday
        {QDate(2026, 12, 19), QTime(0, 30), true, std::nullopt, false},  // Saturday
        {QDate(2026, 12, 20), QTime(0, 30), true, std::nullopt, false},  // Sunday
    };
    for (const Row& row : rows)
        EXPECT_EQ(NightlyArchiveDue(QDateTime(row.day, row.at), row.on, row.lastRun), row.due)
            << row.day.toString().toStdString() << ' ' << row.at.toString().toStdString();
}

TEST(NightlyArchive, TheClerkIsAtWorkWithEditsOrWithinAMinuteOfAKeyOrAClick)
{
    const QDateTime now(QDate(2026, 12, 14), QTime(0, 40));
    const struct {
        const char* what;
        // An invalid time stands for no key or click since the start. The limit is measured finer
        // than whole seconds: 59.9 seconds still counts as at work, 60 does not.
        QDateTime lastActivity;
        bool unsavedEdits;
        bool atWork;
    } rows[] = {
        {"nothing since the start", QDateTime(), false, false},
        {"edits not saved", QDateTime(), true, true},
        {"edits not saved, idle for an hour", now.addSecs(-3600), true, true},
        {"59 seconds ago", now.addSecs(-59), false, true},
        {"59.9 seconds ago", now.addMSecs(-59900), false, true},
        {"a minute ago", now.addSecs(-60), false, false},
        {"ten minutes ago", now.addSecs(-600), false, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ClerkAtWorkForNightlyArchive(now, row.lastActivity, row.unsavedEdits), row.atWork) << row.what;
}

TEST(NightlyArchive, OneStationClaimsTheNight)
{
    TestStation first;
    // Shares the first station's server files, so a claim made by one desk is seen by the other.
    TestStation second(first);
    const QDate monday(2026, 12, 14);
    EXPECT_EQ(ReadNightlyArchiveDate(first.station()), std::nullopt);
    EXPECT_TRUE(ClaimNightlyArchive(first.station(), monday));
    EXPECT_EQ(ReadNightlyArchiveDate(second.station()), monday);
    EXPECT_FALSE(ClaimNightlyArchive(second.station(), monday));
    EXPECT_TRUE(ClaimNightlyArchive(second.station(), monday.addDays(1)));
    EXPECT_EQ(first.readFile(NightlyArchiveLogPath(first.station())), QByteArray("12/15/2026\r\n"));
    // The schedule archiving log holds its date the same way, without leading zeros.
    ASSERT_TRUE(WriteScheduleArchiveDate(first.station(), QDate(2027, 1, 5)));
    EXPECT_EQ(first.readFile(first.station().paths.SchdArcdLogPath), QByteArray("1/5/2027\r\n"));
}

TEST(ScheduleReminder, DependsOnTheLogsAgeAndTheListsRecords)
{
    const QDateTime now(QDate(2026, 12, 14), QTime(23, 0));
    // The age goes by calendar dates, not by hours. This log is 3 days, 23 hours and 1 minute old
    // and counts as four days; the next, barely an hour younger, counts as three.
    const QDateTime fourDaysBack(QDate(2026, 12, 10), QTime(23, 59));
    const QDateTime threeDaysBack(QDate(2026, 12, 11), QTime(0, 1));
    int counted = 0;
    // Makes a record counter that returns the given number and notes that it was called.
    auto records = [&counted](std::optional<qint64> n) {
        return [&counted, n] {
            ++counted;
            return n;
        };
    };
    EXPECT_EQ(ScheduleArchiveReminder(threeDaysBack, now, records(5)), ScheduleReminder::Nothing);
    // A recent log settles the matter before the list is counted.
    EXPECT_EQ(counted, 0);
    EXPECT_EQ(ScheduleArchiveReminder(fourDaysBack, now, records(5)), ScheduleReminder::Ask);
    EXPECT_EQ(ScheduleArchiveReminder(fourDaysBack, now, records(0)), ScheduleReminder::Nothing);
    // A counter without a result means the list could not be read just now, which is kept apart
    // from an empty list.
    EXPECT_EQ(ScheduleArchiveReminder(fourDaysBack, now, records(std::nullopt)), ScheduleReminder::Busy);
    EXPECT_EQ(ScheduleArchiveReminder(std::nullopt, now, records(1)), ScheduleReminder::CreateLog);
    EXPECT_EQ(ScheduleArchiveReminder(std::nullopt, now, records(0)), ScheduleReminder::Nothing);
}

TEST(ScheduleReminder, CountsWholeRecordsAndSkipsABusyList)
{
    TestStation ts;
    Station& s = ts.station();
    // 338 bytes hold three whole records of 96; the 50 left over are not counted.
    ts.writeFile(QStringLiteral("server/Wf/Netdata/SchdList"), QByteArray(96 * 3 + 50, ' '));
    EXPECT_EQ(CountScheduleRecords(s), 3);
    EXPECT_FALSE(s.catalogue.isOpen(32));
    TestStation other(ts);
    // While another station holds the list this way the count is empty rather than 0, which the
    // reminder above turns into Busy.
    other.station().catalogue.openGroup(OpenGroup::ScheduleList, true);
    EXPECT_EQ(CountScheduleRecords(s), std::nullopt);
}

TEST(StreetNotice, RequestsNameALabelAndAMessage)
{
    const StreetNoticeRequest a = ParseStreetNoticeRequest(QStringLiteral("Label1 Mssg1"));
    // Labels are counted from 0, so "Label1" gives 0, and -1 marks a label that is not known. An
    // unknown message gives an empty text.
    EXPECT_EQ(a.label, 0);
    EXPECT_EQ(a.text, QStringLiteral("Confirmed Address Number in Allowed Range"));
    const StreetNoticeRequest b = ParseStreetNoticeRequest(QStringLiteral("Label2 Mssg2"));
    EXPECT_EQ(b.label, 1);
    EXPECT_EQ(b.text, QStringLiteral("Grid Coordinates Honed for Indicated Number"));
    EXPECT_EQ(ParseStreetNoticeRequest(QStringLiteral("Label3 Mssg1")).label, -1);
    EXPECT_TRUE(ParseStreetNoticeRequest(QStringLiteral("Label1 Mssg9")).text.isEmpty());
}

TEST(ServerProbe, AListingThatHangsCountsAsUnreachableAfterItsDeadline)
{
    std::promise<void> release;
    // A shared_future can be copied into the listing's lambda, which a plain future cannot.
    std::shared_future<void> released = release.get_future().share();
    int listings = 0;
    ServerProbe probe(
        [released, &listings](const QString&) -> std::optional<QString> {
            ++listings;
            released.wait();
            return QStringLiteral("file");
        },
        1);
    // Every poll short of the deadline is Pending; the poll numbered DeadlineTicks is the first to
    // report Unreachable.
    for (int tick = 1; tick < ServerProbe::DeadlineTicks; ++tick)
        EXPECT_EQ(probe.poll(QStringLiteral("/mnt/server")), ServerProbe::Result::Pending) << tick;
    EXPECT_EQ(probe.poll(QStringLiteral("/mnt/server")), ServerProbe::Result::Unreachable);
    // No second listing is started while the first still hangs.
    release.set_value();
    ServerProbe::Result r = ServerProbe::Result::Pending;
    // The released listing finishes in its own time, so the probe is polled until the result
    // arrives, with a bound that keeps a failure from looping forever.
    for (int tick = 0; tick < 1000 && r != ServerProbe::Result::HasFiles; ++tick)
        r = probe.poll(QStringLiteral("/mnt/server"));
    EXPECT_EQ(r, ServerProbe::Result::HasFiles);
    // The late answer came from the first listing: the polls made while it hung started no other.
    EXPECT_EQ(listings, 1);
}

TEST(ServerProbe, ReportsAFolderWithFilesAnEmptyOneAndAMissingOne)
{
    TestStation ts;
    ServerProbe probe;
    // Here one poll must bring the answer, and the same probe must look afresh each time, as the
    // three results differ.
    EXPECT_EQ(probe.poll(ts.serverRoot()), ServerProbe::Result::Empty);
    ts.writeFile(QStringLiteral("server/marker"), "x");
    EXPECT_EQ(probe.poll(ts.serverRoot()), ServerProbe::Result::HasFiles);
    EXPECT_EQ(probe.poll(ts.serverRoot() + QStringLiteral("/missing")), ServerProbe::Result::Unreachable);
}

// A server that stops answering fails the listing, whether its top level holds files
// or none: it is never taken for a drive with nothing at its top level.
TEST(ServerProbe, AListingThatFailsIsUnreachableNotEmpty)
{
    TestStation ts;
    ServerProbe probe;
    test::FailingServer server(ts.serverRoot(), EIO);
    server.down = true;
    EXPECT_EQ(probe.poll(ts.serverRoot()), ServerProbe::Result::Unreachable);
    ts.writeFile(QStringLiteral("server/marker"), "x");
    EXPECT_EQ(probe.poll(ts.serverRoot()), ServerProbe::Result::Unreachable);
    server.down = false;
    // The same probe recovers as soon as the listing works again; an earlier failure does not
    // stick.
    EXPECT_EQ(probe.poll(ts.serverRoot()), ServerProbe::Result::HasFiles);
}

} // namespace
