/*
 * Tests the sorting of the schedule list, first as an ordering of decoded entries and then as a
 * rewrite of the list file. The file tests write records, run the sort through a station and
 * compare the bytes left on disk. The rewrite has to take in a record that another station appends
 * meanwhile, leave an oversized list alone, and follow the adding of a new job's line unless a
 * setting turns that off.
 */
#include "core/filelock.h"
#include "core/station.h"
#include "jobs/jobcreation.h"
#include "files/schdlist.h"
#include "schedule/schedule_test_fixture.h"
#include "schedule/schedulelines.h"
#include "schedule/schedulesort.h"
#include "support/test_station.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

#include <gtest/gtest.h>

namespace wf {
namespace {

using namespace schedtest;
using test::TestStation;

// A Monday in December, so that "12/9 MON" and "12/10 TUE" are this year's days.
const QDateTime SortMoment(QDate(2024, 12, 2), QTime(9, 0));

// The lines made here share invoice 2000, so the results are told apart by name; the name also
// carries the unavailable markers that affect the order.
Line named(const char* name, const char* appointment)
{
    Line l = job(2000, appointment);
    l.name = name;
    return l;
}

class ScheduleSortTest : public ::testing::Test {
protected:
    ScheduleSortTest() { ts.clock.setFixed(SortMoment); }

    // The names of the lines in the sorted order.
    QStringList sortedNames(const QList<Line>& lines)
    {
        // The lines go through record bytes first, so the keys are built from entries decoded as
        // they would be from a list file.
        QList<SchdListEntry> entries;
        for (const Line& l : lines)
            entries.append(SchdListEntry::fromRecord(recordOf(l)));
        QStringList names;
        // The order holds positions in the unsorted list, so each one can index the lines
        // directly.
        for (const qsizetype k : ScheduleSortOrder(ScheduleSortKeys(entries, ts.clock)))
            names << QString::fromLatin1(lines.at(k).name);
        return names;
    }
    void writeSchedule(const QByteArray& bytes)
    {
        // Opening for writing empties an old list, and the file is closed when this helper
        // returns, before the code under test reads it. A failed ASSERT leaves the helper, not the
        // calling test.
        QFile out(ts.station().paths.SchdListPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    QByteArray schedule() { return ts.readFile(ts.station().paths.SchdListPath); }

    TestStation ts;
};

TEST_F(ScheduleSortTest, TheKeysOrderTheLinesWithTheirMarkers)
{
    struct Case {
        const char* what;
        QList<Line> lines;
        QStringList expected;
    };
    // In the case of the fixed line between neighbours, "fixed" stands in the file between 12/9
    // 8-11 and 12/10 9-12 and must end up between those two, its own 12/20 being ignored. The 12/9
    // 1-4 line from the end of the file still sorts in ahead of it, which gives first, later,
    // fixed, next.
    const QList<Case> cases = {
        {"by the middle of the time frame",
         {named("A", "12/9 MON 1-4"), named("B", "12/9 MON 8-11"), named("C", "12/9 MON !")},
         {"B", "C", "A"}},
        {"the day before the hour",
         {named("A", "12/10 TUE 8-11"), named("B", "12/9 MON 5-8")},
         {"B", "A"}},
        {"the unavailable lines at the start and the evening end of their day",
         {named("six", "12/9 MON 6-9"), named("seven", "12/9 MON 7-10"), named("Unvlbl After", "12/9 MON 1"),
          named("five", "12/9 MON 5-8"), named("UNVLBL UNTIL", "12/9 MON 3")},
         {"UNVLBL UNTIL", "seven", "five", "Unvlbl After", "six"}},
        {"a final plus ties with the next frame, which the file order settles",
         {named("plus", "12/9 MON 9-12+"), named("plain", "12/9 MON 9-12"), named("ten", "12/9 MON 10-1")},
         {"plain", "plus", "ten"}},
        {"a final minus before the plain frame",
         {named("plain", "12/9 MON 9-12"), named("minus", "12/9 MON 9-12-")},
         {"minus", "plain"}},
        {"a fourth word ! stays between its neighbours whatever its date",
         {named("first", "12/9 MON 8-11"), named("fixed", "12/20 FRI 8-11 !"), named("next", "12/10 TUE 9-12"),
          named("later", "12/9 MON 1-4")},
         {"first", "later", "fixed", "next"}},
        {"a fourth word ! at either end",
         {named("fixedA", "12/20 FRI 8 !"), named("second", "12/9 MON 8-11"), named("third", "12/9 MON 1-4"),
          named("fixedZ", "12/1 SUN 8 !")},
         {"fixedA", "second", "third", "fixedZ"}},
        {"with two lines a fourth word ! counts for nothing",
         {named("fixed", "12/10 TUE 8-11 !"), named("plain", "12/9 MON 8-11")},
         {"plain", "fixed"}},
        {"a text without a blank sorts first",
         {named("dated", "12/9 MON 8-11"), named("garbage", "GARBAGE")},
         {"garbage", "dated"}},
        {"equal keys keep their file order",
         {named("one", "12/9 MON 8-11"), named("two", "12/9  MON 8-11"), named("three", "12/9 MON 8-11")},
         {"one", "two", "three"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sortedNames(c.lines), c.expected);
    }
}

TEST_F(ScheduleSortTest, TheListIsRewrittenInOrderFromTheLinesFieldsWithItsBackup)
{
    Line late = job(1001, "12/10 TUE 8-11");
    late.department = 3;
    late.zone = 2;
    QByteArray lateRecord = recordOf(late);
    lateRecord.replace(70, 6, "SPARE!");  // the spare bytes are written blank
    Line early = job(1002, "12/9 MON 1-4");
    early.name = "  Harper";  // the name is written as the list holds it, trimmed
    Line earliest = job(1003, "12/9 MON 8-11");
    // A status byte above 127 and a job count other than 1 have to survive the decoding and
    // writing back.
    earliest.status = char(0xD6);
    earliest.jobCount = 2;
    const QByteArray old = lateRecord + recordOf(early) + recordOf(earliest);
    writeSchedule(old);
    // Taken after the write and before the sort, so the stamp matches the file and listChanged
    // stays false.
    const FileStamp loaded = TakeFileStamp(ts.station().paths.SchdListPath);

    const ScheduleSortOutcome outcome = SortScheduleList(ts.station(), loaded);
    EXPECT_FALSE(outcome.refused);
    EXPECT_FALSE(outcome.listChanged);
    EXPECT_EQ(outcome.count, 3);
    Line earlyWritten = early;
    earlyWritten.name = "Harper";
    EXPECT_EQ(schedule(), recordOf(earliest) + recordOf(earlyWritten) + recordOf(late));
    EXPECT_EQ(ts.readFile(ts.station().paths.SchdListBakPath), old);
    // The outcome carries the stamp of the rewritten file, not of the one that was loaded.
    EXPECT_EQ(outcome.stamp, TakeFileStamp(ts.station().paths.SchdListPath));

    // A torn record at the end stays at the end.
    writeSchedule(recordOf(earlyWritten) + recordOf(earliest) + QByteArray("TORN"));
    // The file is 196 bytes long: two whole records of 96, which change places, and 4 bytes left
    // over.
    SortScheduleList(ts.station(), FileStamp{});
    EXPECT_EQ(schedule(), recordOf(earliest) + recordOf(earlyWritten) + QByteArray("TORN"));
}

TEST_F(ScheduleSortTest, AnotherStationsAppendMadeWhileTheSortWaitsForTheListIsSortedIn)
{
    writeSchedule(recordOf(job(1001, "12/10 TUE 8-11")) + recordOf(job(1002, "12/9 MON 1-4")));
    const FileStamp loaded = TakeFileStamp(ts.station().paths.SchdListPath);
    // Built from ts so that both stations work on the same list file.
    TestStation other(ts);
    other.clock.setFixed(SortMoment);
    const QByteArray appended = recordOf(job(1003, "12/9 MON 8-11"));
    // The other station is in the middle of its append when this station sorts; it
    // finishes at the sort's first wait.
    std::optional<ExclusiveWriteSection> held(std::in_place, other.station(), other.station().paths.SchdListPath);
    int waits = 0;
    // Runs while the sort waits. The append is written through the held section, and the reset
    // then releases the list; without it the sort could not get its turn. Later ticks find nothing
    // held, so the record is appended once.
    ts.ticks.onTick = [&](qint64) {
        ++waits;
        if (!held)
            return;
        held->replaceWith(ts.readFile(ts.station().paths.SchdListPath) + appended);
        held.reset();
    };
    const ScheduleSortOutcome outcome = SortScheduleList(ts.station(), loaded);
    EXPECT_GT(waits, 0);
    // The loaded stamp dates from before the append, so the sort has to notice that the list is no
    // longer the one the caller knew.
    EXPECT_TRUE(outcome.listChanged);
    EXPECT_EQ(outcome.count, 3);
    EXPECT_EQ(schedule(), appended + recordOf(job(1002, "12/9 MON 1-4")) + recordOf(job(1001, "12/10 TUE 8-11")));
}

TEST_F(ScheduleSortTest, AListBeyondTheTablesLimitIsLeftUntouched)
{
    QByteArray bytes;
    // Counting up to and including the limit makes one record too many. The dates alternate,
    // starting 12/9, 12/10, 12/9, so even a partial sort would change the bytes.
    for (int i = 0; i <= MaxScheduleLines; ++i)
        bytes += recordOf(job(1000 + (i % 7), i % 2 ? "12/10 TUE 8-11" : "12/9 MON 1-4"));
    writeSchedule(bytes);
    const ScheduleSortOutcome outcome = SortScheduleList(ts.station(), FileStamp{});
    EXPECT_TRUE(outcome.refused);
    EXPECT_EQ(schedule(), bytes);
    EXPECT_FALSE(QFileInfo::exists(ts.station().paths.SchdListBakPath));
}

TEST_F(ScheduleSortTest, JobCreationsScheduleLineIsSortedInUnlessAutoSortIsDisabled)
{
    const QByteArray late = recordOf(job(1001, "12/10 TUE 8-11"));
    NewJob created;
    created.ScheduleWanted = true;
    created.Schedule = SchdListEntry::fromRecord(recordOf(job(1002, "12/9 MON 1-4")));
    for (const bool disabled : {true, false}) {
        SCOPED_TRACE(disabled ? "auto-sort disabled" : "auto-sort on");
        // Each pass starts again from the one late line, otherwise the second would find the line
        // added by the first.
        writeSchedule(late);
        ts.station().net.DisableAutoSort = disabled;
        AddScheduleEntry(ts.station(), created);
        const QByteArray added = created.Schedule.toRecord();
        // The new line is dated a day before the existing one: unsorted it stays at the end,
        // sorted it moves to the front.
        EXPECT_EQ(schedule(), disabled ? late + added : added + late);
    }
}

} // namespace
} // namespace wf
