/*
 * Tests the daily capacities of the zones, the loads counted against them and the arithmetic
 * behind their graph. Capacities come from a binary file with one week per zone, and a text file
 * of dated overrides can replace them for single days. The resulting day's capacities are then
 * handed to the counting, which reads the schedule list, or makes up demonstration values when
 * there is no zone list. Parsing is tested on bytes in memory, while loading, counting and saving
 * go through the files of a test station.
 */
#include "core/station.h"
#include "schedule/zoneloads.h"
#include "support/test_station.h"
#include "schedule/schedule_test_fixture.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::TestStation;
using namespace schedtest;

// A ZoneLoads file laid out by hand: zone z's capacity on weekday w at
// (z - 1) x 28 + (w - 1) x 4, the reserved value beside it.
QByteArray zoneLoadsBytes(const QList<std::array<int, 7>>& zones, int reserved = 0)
{
    // A zone takes 28 bytes, seven weekdays of 4 bytes each, and the number of zones is not stored
    // anywhere in the result; a reader has to derive it from the length.
    QByteArray bytes;
    for (const auto& week : zones)
        for (int capacity : week) {
            // The low byte goes first, and negative values come out in two's complement: -2
            // becomes FE FF.
            bytes.append(char(capacity & 0xFF)).append(char((capacity >> 8) & 0xFF));
            bytes.append(char(reserved & 0xFF)).append(char((reserved >> 8) & 0xFF));
        }
    return bytes;
}

class ZoneLoadsTest : public ::testing::Test {
protected:
    Station& s() { return ts.station(); }
    void write(const QString& path, const QByteArray& bytes)
    {
        // Replaces whatever the file held, and closes it on return so that the code under test
        // reads complete contents.
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // The overrides' path is derived from the path of the loads file, so the tests write where the
    // loading code will look.
    QString exceptionsPath() { return ZoneLoadsExceptionsPath(s().paths.ZoneLoadsPath); }
    void writeSchedule(const QList<Line>& lines)
    {
        QByteArray bytes;
        for (const Line& l : lines)
            bytes += recordOf(l);
        write(s().paths.SchdListPath, bytes);
    }
    TestStation ts;
};

TEST_F(ZoneLoadsTest, ZonesComeFromTheLengthAndEachCapacityFromItsOffset)
{
    // Two zones; zone 2's Tuesday capacity is the integer at byte 36 (record 19).
    QByteArray bytes = zoneLoadsBytes({{1, 2, 3, 4, 5, 6, 7}, {11, 12, 13, 14, 15, 16, 17}}, 99);
    ASSERT_EQ(bytes.size(), 56);
    EXPECT_EQ(ZoneCapacityOffset(2, 3), 36);
    // Zone 2 starts at byte 28 and Tuesday, weekday 3, lies 8 bytes further on, at 36. The value
    // is 44 + 1 x 256, so a reader that took just the low byte would return 44.
    bytes[36] = char(0x2C);
    bytes[37] = char(0x01);  // 300
    const QList<WeekCapacities> zones = ParseZoneLoads(bytes);
    // An ASSERT, because the lines below index into the list and must not run when it is too
    // short.
    ASSERT_EQ(zones.size(), 2);
    // Parsed zones and weekdays count from 0, so this is zone 2 on weekday 3; the MaxLoads of a
    // day count from 1 instead.
    EXPECT_EQ(zones[1][2], 300);
    EXPECT_EQ(zones[0][6], 7);
    EXPECT_EQ(zones[1][0], 11);

    // The count rounds the length as start-up does: 42 bytes make two zones, the missing
    // half of the second reading as 0; 41 bytes one.
    EXPECT_EQ(ParseZoneLoads(bytes.left(42)).size(), 2);
    // 42 / 28 is 1.5 and rounds to 2, while 41 / 28 is about 1.46 and rounds to 1. Zone 2's last
    // capacity would start at byte 52, behind the end of the 42 bytes.
    EXPECT_EQ(ParseZoneLoads(bytes.left(42))[1][6], 0);
    EXPECT_EQ(ParseZoneLoads(bytes.left(41)).size(), 1);
    EXPECT_TRUE(ParseZoneLoads(QByteArray()).isEmpty());

    // Negative capacities are signed 16-bit.
    EXPECT_EQ(ParseZoneLoads(zoneLoadsBytes({{-2, 0, 0, 0, 0, 0, 0}}))[0][0], -2);
}

TEST_F(ZoneLoadsTest, TheDaysCapacitiesTakeTheWeekdayAndTheLaterOverride)
{
    // With Sunday as the first weekday, Wednesday is the fourth: 4 for zone 1 and 40 for zone 2,
    // together 44.
    const QByteArray loads = zoneLoadsBytes({{1, 2, 3, 4, 5, 6, 7}, {10, 20, 30, 40, 50, 60, 70}});
    const QDate wednesday(2026, 4, 15);
    const struct {
        const char* name;
        QByteArray overrides;
        // An override replaces the zone's capacity and is not added to it. With zone 2 set to 3
        // and then to 45, the last line wins and the day has 4 + 45 = 49; the 2.5 for zone 1
        // becomes 2, which gives 2 + 40 = 42.
        int max1, max2, day;
    } cases[] = {
        {"no overrides", "", 4, 40, 44},
        {"another day's override", "4/16/2026,2,3\r\n", 4, 40, 44},
        {"one override", "4/15/2026,2,3\r\n", 4, 3, 7},
        {"the later of two", "4/15/2026,2,3\r\n4/15/2026,2,45\r\n", 4, 45, 49},
        {"a fraction rounds half to even", "4/15/2026, 1 , 2.5\r\n", 2, 40, 42},
        {"blank lines", "\r\n4/15/2026,1,0\r\n\r\n", 0, 40, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ZoneDayCapacity cap = CapacitiesForDay(loads, c.overrides, QStringLiteral("ZoneLoads_Exceptions"), wednesday);
        EXPECT_EQ(cap.ZoneLoadsZoneCount, 2);
        EXPECT_EQ(cap.MaxLoads[1], c.max1);
        EXPECT_EQ(cap.MaxLoads[2], c.max2);
        // The normal capacity is the sum before overrides, so it is 44 in every case while the
        // day's capacity moves.
        EXPECT_EQ(cap.NormalCapacity, 44);
        EXPECT_EQ(cap.DayCapacity, c.day);
        EXPECT_TRUE(cap.problems.isEmpty()) << cap.problems.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(ZoneLoadsTest, BadOverrideLinesAndForeignZonesAreReportedAndIgnored)
{
    const QByteArray loads = zoneLoadsBytes({{1, 2, 3, 4, 5, 6, 7}, {10, 20, 30, 40, 50, 60, 70}});
    const QByteArray overrides = "15.04.2026,1,9\r\n"  // a short date of another form
                                 "4/15/2026,one,9\r\n"
                                 "4/15/2026,1,many\r\n"
                                 "4/15/2026,3,9\r\n"   // no zone 3
                                 "4/20/2026,0,9\r\n"
                                 "4/15/2026,2,9\r\n";
    const ZoneDayCapacity cap =
        CapacitiesForDay(loads, overrides, QStringLiteral("ZoneLoads_Exceptions"), QDate(2026, 4, 15));
    // The bad lines leave zone 1 at its normal 4, and the good line behind them still takes effect
    // for zone 2: 4 + 9 = 13.
    EXPECT_EQ(cap.MaxLoads[1], 4);
    EXPECT_EQ(cap.MaxLoads[2], 9);
    EXPECT_EQ(cap.DayCapacity, 13);
    // Five bad lines make four problems: one for each of the three unreadable lines, and one
    // shared by the two lines with foreign zones, even though one of those is for another day.
    ASSERT_EQ(cap.problems.size(), 4);
    EXPECT_TRUE(cap.problems[0].startsWith(QStringLiteral("ZoneLoads_Exceptions, line 1:")));
    EXPECT_TRUE(cap.problems[1].startsWith(QStringLiteral("ZoneLoads_Exceptions, line 2:")));
    EXPECT_TRUE(cap.problems[2].startsWith(QStringLiteral("ZoneLoads_Exceptions, line 3:")));
    // One message names every line of a zone outside 1 to N.
    EXPECT_TRUE(cap.problems[3].contains(QStringLiteral("4/15/2026 zone 3; 4/20/2026 zone 0"))) << cap.problems[3].toStdString();

    // More zones than the layout holds: none are taken, and the user is told.
    const ZoneDayCapacity tooMany =
        CapacitiesForDay(QByteArray(12 * 28, '\0'), QByteArray(), QStringLiteral("x"), QDate(2026, 4, 15));
    // Eleven zones is the most that is accepted, as the last check shows. With twelve, the count
    // taken is 0 but zonesInFile still tells how many were found.
    EXPECT_EQ(tooMany.ZoneLoadsZoneCount, 0);
    EXPECT_EQ(tooMany.zonesInFile, 12);
    ASSERT_EQ(tooMany.problems.size(), 1);
    EXPECT_TRUE(tooMany.problems[0].contains(QStringLiteral("12 zones")));
    EXPECT_EQ(CapacitiesForDay(QByteArray(11 * 28, '\0'), {}, {}, QDate(2026, 4, 15)).ZoneLoadsZoneCount, 11);
}

TEST_F(ZoneLoadsTest, MissingFilesHaveNoZonesAndNoOverrides)
{
    // The first half of the test depends on the station starting without a loads file.
    EXPECT_FALSE(QFileInfo::exists(s().paths.ZoneLoadsPath));
    const ZoneDayCapacity cap = LoadQtysAsSetForDay(s(), QDate(2026, 4, 15));
    EXPECT_EQ(cap.ZoneLoadsZoneCount, 0);
    EXPECT_EQ(cap.DayCapacity, 0);
    write(s().paths.ZoneLoadsPath, zoneLoadsBytes({{1, 2, 3, 4, 5, 6, 7}}));
    write(exceptionsPath(), "4/15/2026,1,8\r\n");
    // The override lifts Wednesday from 4 to 8; Thursday the 16th has none and keeps its 5.
    EXPECT_EQ(LoadQtysAsSetForDay(s(), QDate(2026, 4, 15)).DayCapacity, 8);
    EXPECT_EQ(LoadQtysAsSetForDay(s(), QDate(2026, 4, 16)).DayCapacity, 5);
}

TEST_F(ZoneLoadsTest, CountingTakesTheDaysLinesOfJobsThatAreNotDeleted)
{
    // The zone list has to exist, or the counting would return demonstration values instead of
    // reading the schedule.
    write(s().paths.ZoneListTxtPath, "93001\t1\r\n");
    const ZoneDayCapacity cap = CapacitiesForDay(zoneLoadsBytes({{5, 5, 5, 5, 5, 5, 5}, {5, 5, 5, 5, 5, 5, 5}}), {},
                                                 {}, QDate(2026, 4, 16));
    const auto line = [](qint32 invoice, const char* appointment, char status, qint16 zone, qint16 jobCount) {
        Line l = job(invoice, appointment, "JB", status);
        l.zone = zone;
        l.jobCount = jobCount;
        return l;
    };
    // Six lines count as jobs: 1001, 1004, 1005, 1007, 1008 and 1009. Their job counts add up to 1
    // + 1 + 3 + 2 + 1 + 0 = 8.
    writeSchedule({
        line(1001, "16 THU 8-11", ' ', 1, 1),
        line(1002, "4/16 THU 1-4", 'D', 1, 1),   // deleted
        line(1003, "16 THU !", 'd', 2, 1),       // deleted, lower case
        line(1004, "16 THU 8-11", 'W', 2, 1),    // waiting: counted
        line(1005, "16 THU 8-11", 'X', 2, 3),    // reported, three jobs
        line(0, "16 THU 8-11", ' ', 1, 1),       // no job
        line(1006, "17 FRI 8-11", ' ', 1, 1),    // another day
        line(1007, "16 THU 8-11", ' ', 0, 2),    // no zone
        line(1008, "16 THU 8-11", ' ', 3, 1),    // no zone 3
        line(1009, "16 THU 8-11", ' ', 1, 0),    // job count 0
    });
    const ZoneActualLoads loads = CountZoneLoads(s(), QDate(2026, 4, 16), cap);
    EXPECT_FALSE(loads.demonstration);
    EXPECT_EQ(loads.ActualLoads[1], 1);
    // Loads add up job counts, not lines: 1 for the waiting line and 3 for the reported one.
    EXPECT_EQ(loads.ActualLoads[2], 4);
    EXPECT_EQ(loads.ActualLoads[3], 0);
    EXPECT_EQ(loads.ActualJobs, 6);
    EXPECT_EQ(loads.JobCountTotal, 8);
    // Counts lines, not their job counts: 1007 without a zone and 1008 with zone 3 make 2,
    // although their job counts come to 3. Both are still part of the totals above.
    EXPECT_EQ(loads.UnassignedJobs, 2);
    // The stamp tells which state of the list was counted, so a later change to the file can be
    // recognised.
    EXPECT_EQ(loads.CountedSchdListTime, TakeFileStamp(s().paths.SchdListPath));
}

TEST_F(ZoneLoadsTest, WithoutTheZoneListTheLoadsAreDemonstrationValues)
{
    writeSchedule({job(1001, "16 THU 8-11")});
    const ZoneDayCapacity cap =
        CapacitiesForDay(zoneLoadsBytes({{10, 10, 10, 10, 10, 10, 10}, {3, 3, 3, 3, 3, 3, 3}}), {}, {}, QDate(2026, 4, 16));
    // The lowest and the highest random numbers: half the capacity, one above it.
    for (const auto& [r, zone1, zone2] : {std::tuple{0.0, 5, 2}, std::tuple{0.9999, 11, 4}}) {
        // The generator is passed in to fix the outcome. Half of zone 2's capacity of 3 is 1.5,
        // which gives 2. The capture copies r by name because a structured binding cannot be
        // captured directly before C++20.
        const ZoneActualLoads loads = CountZoneLoads(s(), QDate(2026, 4, 16), cap, [r = r] { return r; });
        EXPECT_TRUE(loads.demonstration);
        EXPECT_EQ(loads.ActualLoads[1], zone1);
        EXPECT_EQ(loads.ActualLoads[2], zone2);
        // The job total is the sum of the made-up loads, not the single line in the schedule.
        EXPECT_EQ(loads.ActualJobs, zone1 + zone2);
        EXPECT_EQ(loads.JobCountTotal, zone1 + zone2);
    }
    // The program's own generator stays within the same bounds.
    for (int i = 0; i < 20; ++i) {
        // The clock moves on with each pass, so the bounds are checked at twenty different
        // moments.
        ts.clock.setFixed(TestStation::startMoment().addMSecs(i * 7919));
        const ZoneActualLoads loads = CountZoneLoads(s(), QDate(2026, 4, 16), cap);
        EXPECT_GE(loads.ActualLoads[1], 5);
        EXPECT_LE(loads.ActualLoads[1], 11);
        EXPECT_GE(loads.ActualLoads[2], 2);
        EXPECT_LE(loads.ActualLoads[2], 4);
    }
}

TEST_F(ZoneLoadsTest, SavingReplacesBothFilesAndKeepsTheOldLoadsAsBackup)
{
    // The old file has one zone and the new one three, so a save that overwrote in place or mixed
    // the two would show in the length or the bytes.
    const QByteArray old = zoneLoadsBytes({{1, 1, 1, 1, 1, 1, 1}});
    write(s().paths.ZoneLoadsPath, old);
    write(exceptionsPath(), "4/1/2026,1,4\r\n");
    SaveZoneLoads(s(),
                  {{1, 2, 3, 4, 5, 6, 7}, {8, 9, 10, 11, 12, 13, 14}, {0, 0, 0, 0, 0, 0, 300}},
                  {{QDate(2026, 4, 16), 2, 5}, {QDate(2026, 12, 1), 3, 2.5}});
    const QByteArray saved = ts.readFile(s().paths.ZoneLoadsPath);
    EXPECT_EQ(saved, zoneLoadsBytes({{1, 2, 3, 4, 5, 6, 7}, {8, 9, 10, 11, 12, 13, 14}, {0, 0, 0, 0, 0, 0, 300}}));
    ASSERT_EQ(saved.size(), 84);
    // The reserved pair follows each capacity, at bytes 2, 6, 10 and so on, and is written as
    // zero.
    for (int at = 2; at < 84; at += 4)
        EXPECT_EQ(saved.mid(at, 2), QByteArray(2, '\0')) << at;
    EXPECT_EQ(ts.readFile(ZoneLoadsBackupPath(s().paths.ZoneLoadsPath)), old);
    // The old override of 4/1 is gone: the saved list replaces the file and is not merged into it.
    // Days and months are written without leading zeros, and the fraction is kept as given.
    EXPECT_EQ(ts.readFile(exceptionsPath()), QByteArray("4/16/2026,2,5\r\n12/1/2026,3,2.5\r\n"));

    // What was written reads back: the fraction rounded half to even.
    const ZoneOverridesRead read = ParseZoneLoadsExceptions(ts.readFile(exceptionsPath()), exceptionsPath());
    ASSERT_EQ(read.overrides.size(), 2);
    EXPECT_EQ(read.overrides[1].date, QDate(2026, 12, 1));
    EXPECT_EQ(read.overrides[1].zone, 3);
    // The file still says 2.5; the rounding to 2 happens on reading.
    EXPECT_EQ(read.overrides[1].quantity, 2);
}

TEST(ZoneArithmetic, FullLoadsRoundHalfToEven)
{
    // The pairs fit 85 percent of the capacity. The two halves show the rounding: 8.5 goes down to
    // 8 and 25.5 up to 26. For a capacity of 3, 2.55 rounds to 3, so full and maximum coincide.
    for (const auto& [max, full] : {std::pair{10, 8}, {30, 26}, {0, 0}, {5, 4}, {4, 3}, {3, 3}})
        EXPECT_EQ(FullLoads(max), full) << max;
}

TEST(ZoneArithmetic, MakeDtFullTakesTheYearThatLiesWithin30Days)
{
    const struct {
        const char* label;
        QDate today, full;
    } cases[] = {
        {"1/5", QDate(2002, 12, 25), QDate(2003, 1, 5)},
        {"12/30 ", QDate(2003, 1, 3), QDate(2002, 12, 30)},
        {"4/28 ", QDate(2026, 4, 15), QDate(2026, 4, 28)},
        {"6/1", QDate(2026, 4, 15), QDate(2026, 6, 1)},  // beyond 30 days: this year
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeDtFull(QString::fromLatin1(c.label), c.today), c.full) << c.label;
}

TEST(ZoneArithmetic, MatchingPositionsAreTheTwoColumnsOfTheWeekday)
{
    const int tuesday = 3;
    const struct {
        int dflt, first, second;
    } cases[] = {{1, 6, 13}, {3, 8, 1}, {8, 20, 27}, {7, 12, 5}, {77, 152, 145}};
    // The two positions lie 7 apart within one block of 14, and each further group of seven
    // defaults moves on by a block. For Tuesday, 77 is the seventh of the eleventh group: 10 x 14
    // + 7 + 5 = 152, with 145 as its partner. The first result follows the default's own half of
    // the block, so it can be the larger one.
    for (const auto& c : cases) {
        int p1 = 0, p2 = 0;
        GetMatchingPositions(c.dflt, tuesday, p1, p2);
        EXPECT_EQ(p1, c.first) << c.dflt;
        EXPECT_EQ(p2, c.second) << c.dflt;
    }
}

TEST(ZoneArithmetic, TheCallingBoxNamesItsZoneInBrackets)
{
    const struct {
        const char* text;
        int zone;
    } cases[] = {{"RIVERTON, ST [Z4]", 4}, {"RIVERTON [z4]", 4}, {"RIVERTON [Z 11]", 11}, {"RIVERTON", 0},
                 {"RIVERTON [Z]", 0},      {"[103C4] [Z2]", 103}, {"X [Z4", 0}};
    // 0 means that no zone was named, which includes brackets without a number or without an end.
    // The first pair of brackets decides: "[103C4] [Z2]" gives 103, the digits before the C, and
    // the second pair is not used.
    for (const auto& c : cases)
        EXPECT_EQ(RequestedZoneOf(QString::fromLatin1(c.text)), c.zone) << c.text;
}

TEST(ZoneArithmetic, ColumnsShareTheWidthByCapacityAndBarsColourByLoad)
{
    // With all capacities zero there is no total to share the width by, so each column gets just
    // its fixed 210.
    ZoneValues max{};
    const ZoneGraphLayout empty = LayOutZoneGraph(max, 3, 1170, 14010, 0);
    ASSERT_EQ(empty.columns.size(), 3);
    for (const ZoneColumn& c : empty.columns)
        EXPECT_EQ(c.width, 210);
    EXPECT_FALSE(empty.highlight);

    max[1] = 10;
    max[2] = 30;
    const ZoneGraphLayout layout = LayOutZoneGraph(max, 2, 1170, 14010, 2);
    // 10/40 and 30/40 of 14010 - 420, each plus 210.
    EXPECT_EQ(layout.columns[0].width, 3607);
    EXPECT_EQ(layout.columns[1].width, 10402);
    // Columns follow one another without a gap, so the second starts at the left edge plus the
    // first one's width. The layout's columns count from 0, while max and the highlighted zone
    // count from 1.
    EXPECT_EQ(layout.columns[1].separatorLeft, 1170 + 3607);
    EXPECT_EQ(layout.columns[1].barLeft, 1170 + 3607 + 90);
    EXPECT_EQ(layout.columns[1].barWidth, 10402 - 150);
    EXPECT_EQ(layout.columns[0].fullLoad, 8);
    EXPECT_TRUE(layout.highlight);
    EXPECT_EQ(layout.highlightLeft, 1170 + 3607 + 15);
    EXPECT_EQ(layout.highlightWidth, 10402 - 150 + 135);
    // Zone 3 is not among the two zones laid out, so nothing is highlighted.
    EXPECT_FALSE(LayOutZoneGraph(max, 2, 1170, 14010, 3).highlight);

    const struct {
        int actual;
        qint64 colour;
        int blink;
    } bars[] = {{5, BarDarkRed, 100}, {6, BarDarkRed, 100}, {4, BarYellowOlive, 250}, {3, BarGreen, 0}};
    // With a capacity of 5 the full load is 4. A load of 5 or more is red, 4 is yellow and 3 is
    // green; an interval of 0 goes with the colour that does not blink.
    for (const auto& b : bars) {
        EXPECT_EQ(BarColour(b.actual, FullLoads(5), 5), b.colour) << b.actual;
        EXPECT_EQ(BlinkInterval(b.colour), b.blink) << b.actual;
    }
    // The height is in proportion to the capacity: a load of 5 out of 5 fills the whole 4020.
    EXPECT_EQ(BarHeight(5, 5, 4020), 4020);
    EXPECT_EQ(BarHeight(0, 5, 4020), 0);
}

} // namespace
} // namespace wf
