/*
 * Tests the loading of the zone list, which pairs zip codes with zones, and of the ZoneLoads file,
 * whose size gives a second count of zones. The loader fills a table in file order and collects
 * faulty lines as problems without showing them; TellZoneListProblems puts them into one message.
 * A fault that stops the load is told at once and leaves an empty table. Each test writes its
 * files first and then calls load on the fixture, which uses the station's folder and its scripted
 * dialogs.
 */
#include "files/zonelist.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace wf;

namespace {

class ZoneListTest : public testing::Test {
protected:
    QString zoneListPath() const { return station.netDataFolder() + QStringLiteral("/ZoneList.Txt"); }
    QString zoneLoadsPath() const { return station.netDataFolder() + QStringLiteral("/ZoneLoads"); }

    // The file is closed when this method returns, so a load that follows sees all of the bytes. A
    // failed ASSERT here leaves only this method and not the calling test.
    void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    ZoneListLoad load() { return LoadZoneList(zoneListPath(), zoneLoadsPath(), station.dialogs); }

    test::TestStation station;
};

// A list as a business keeps it: a trailing blank before a TAB, a zip on two lines, a third
// field, an empty line and a last line without a line end.
const QByteArray SampleList = "12345\t3\r\n"
                              "12346 \t 4\r\n"
                              "12345\t7\r\n"
                              "54321\t2\tnorth side\r\n"
                              "\r\n"
                              "99999\t5";

} // namespace

TEST_F(ZoneListTest, WithoutAZoneListNothingIsReadOrCreated)
{
    const ZoneListLoad loaded = load();
    EXPECT_EQ(loaded.table.ZoneCount, 0);
    EXPECT_TRUE(loaded.table.ZoneList.isEmpty());
    EXPECT_EQ(loaded.table.ZoneLoadsZoneCount, 0);
    EXPECT_TRUE(loaded.problems.isEmpty());
    // ZoneLoads is created only when there is a zone list to go with it; an office without zones
    // gets no stray file.
    EXPECT_FALSE(QFile::exists(zoneLoadsPath()));
}

TEST_F(ZoneListTest, LoadsEveryLineInFileOrderAndCountsTheZones)
{
    write(zoneListPath(), SampleList);
    write(zoneLoadsPath(), QByteArray(308, '\0'));

    const ZoneListLoad loaded = load();
    const ZoneTable& table = loaded.table;
    EXPECT_EQ(table.ZoneCount, 6);
    // The six lines all count, the empty one and the unfinished last one too, so the lists stay
    // parallel to the lines of the file. Blanks are trimmed from the zone but not from the zip:
    // "12346 \t 4" gives "12346 " and "4". The third field is dropped.
    EXPECT_EQ(table.ZoneList, QStringList({"12345", "12346 ", "12345", "54321", "", "99999"}));
    EXPECT_EQ(table.ZoneNames, QStringList({"3", "4", "7", "2", "", "5"}));
    // The count comes from the size of ZoneLoads alone, at 28 bytes a zone: 308 / 28 is 11. It
    // need not agree with the six lines of the list.
    EXPECT_EQ(table.ZoneLoadsZoneCount, 11);

    EXPECT_EQ(table.zoneForZip(QStringLiteral("12345")), QStringLiteral("3"));  // the first of two
    EXPECT_EQ(table.zoneForZip(QStringLiteral("99999")), QStringLiteral("5"));
    EXPECT_EQ(table.zoneForZip(QStringLiteral("12346")), QString());  // its zip kept a blank
    EXPECT_EQ(table.zoneForZip(QStringLiteral("11111")), QString());
}

TEST_F(ZoneListTest, MissingZoneLoadsIsCreatedEmpty)
{
    write(zoneListPath(), "12345\t3\r\n");
    const ZoneListLoad loaded = load();
    EXPECT_EQ(loaded.table.ZoneCount, 1);
    // A file that was just created has size 0, and so the count is 0.
    EXPECT_EQ(loaded.table.ZoneLoadsZoneCount, 0);
    ASSERT_TRUE(QFile::exists(zoneLoadsPath()));
    EXPECT_EQ(QFileInfo(zoneLoadsPath()).size(), 0);
}

TEST(ZoneLoads, ZonesRoundHalfToEven)
{
    // The size is divided by 28 and halves go to the even neighbour: 14 bytes are 0.5 and give 0,
    // 42 are 1.5 and give 2, 70 are 2.5 and give 2, 98 are 3.5 and give 4. Rounding halves up
    // would turn 14 bytes into 1 zone and 70 into 3.
    const std::pair<qint64, int> sizes[] = {{0, 0}, {14, 0}, {15, 1}, {28, 1}, {42, 2}, {70, 2}, {98, 4}, {308, 11}};
    for (const auto& [bytes, zones] : sizes)
        EXPECT_EQ(ZoneLoadsZoneCountForSize(bytes), zones) << bytes << " bytes";
}

TEST_F(ZoneListTest, MalformedLinesAreReportedWithTheirLineNumbersAndStillLoaded)
{
    write(zoneListPath(), "12345\t3\r\n"
                          "12346\r\n"
                          "12347\tnorth\r\n"
                          "1234\t2\r\n"
                          "12348\t2\tx\ty\r\n"
                          "   \r\n"
                          "12349 \t6\r\n");
    const ZoneListLoad loaded = load();
    EXPECT_EQ(loaded.table.ZoneCount, 7);
    EXPECT_EQ(loaded.table.ZoneNames.at(1), QString());
    const QString file = zoneListPath();
    const struct {
        int line;
        const char* what;
    } expected[] = {
        {2, "no TAB between the zip code and the zone"},
        {3, "zone 'north' is not a zone number"},
        {4, "zip code '1234' is not 5 characters"},
        {5, "more than three fields"},
        {7, "zip code '12349 ' is not 5 characters"},
    };
    ASSERT_EQ(loaded.problems.size(), int(std::size(expected)));
    for (int i = 0; i < loaded.problems.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(loaded.problems[i].lineNumber, expected[i].line);
        EXPECT_EQ(loaded.problems[i].text,
                  QStringLiteral("%1, line %2: %3").arg(file).arg(expected[i].line).arg(QString::fromLatin1(expected[i].what)));
    }
    // Loading only collects the problems; showing them is left to the caller.
    EXPECT_TRUE(station.dialogs.transcript().isEmpty());
}

TEST_F(ZoneListTest, BadLinesAreToldInOneMessageEachWithItsLineNumber)
{
    write(zoneListPath(), "12345\t3\r\n12346\r\n12347\tnorth\r\n");
    const ZoneListLoad loaded = load();
    // With no problems there must be no message. This is tried before an answer is scripted, so
    // the transcript can be checked while it is still empty.
    TellZoneListProblems({}, station.dialogs);
    EXPECT_TRUE(station.dialogs.transcript().isEmpty());

    station.dialogs.answer(Answer::Ok, QStringLiteral("These lines of your ZoneList file"));
    TellZoneListProblems(loaded.problems, station.dialogs);
    ASSERT_EQ(station.dialogs.transcript().size(), 1);
    const DialogRequest& told = station.dialogs.transcript().first();
    EXPECT_EQ(told.title, QStringLiteral("Faulty ZoneList file"));
    EXPECT_EQ(told.icon, Icon::Information);
    const QString file = zoneListPath();
    EXPECT_EQ(told.text, QStringLiteral("These lines of your ZoneList file do not read as a zip code, a TAB and a zone; "
                                        "they were taken as far as they could be read:\r\n\r\n"
                                        "%1, line 2: no TAB between the zip code and the zone\r\n"
                                        "%1, line 3: zone 'north' is not a zone number\r\n\r\n"
                                        "If you wish to have your ZoneList function working, please correct.")
                             .arg(file));
}

TEST_F(ZoneListTest, TooManyLinesIsAFaultyFile)
{
    QByteArray lines;
    // One line above the limit throws the whole table away; it is not cut to the first
    // MaxZoneListEntries lines. The lines are well formed, so the count alone is the fault.
    for (int i = 0; i < MaxZoneListEntries + 1; ++i)
        lines += "12345\t1\r\n";
    write(zoneListPath(), lines);
    station.dialogs.answer(Answer::Ok, QStringLiteral("error # 6 (Overflow)"));

    const ZoneListLoad loaded = load();
    EXPECT_EQ(loaded.table.ZoneCount, 0);
    EXPECT_TRUE(loaded.table.ZoneList.isEmpty());
    EXPECT_TRUE(loaded.problems.isEmpty());
    ASSERT_EQ(station.dialogs.transcript().size(), 1);
    const DialogRequest& told = station.dialogs.transcript().first();
    EXPECT_EQ(told.title, QStringLiteral("Faulty ZoneList file"));
    EXPECT_EQ(told.icon, Icon::Information);
    EXPECT_EQ(told.text, QStringLiteral("The system encountered error # 6 (Overflow) while attempting to read data from "
                                        "your '%1' file.  Evidently, the format of data in this file is faulty.  If you "
                                        "wish to have your ZoneList function working, please correct.")
                             .arg(zoneListPath()));
}

TEST_F(ZoneListTest, ExactlyTheLargestCountStillLoads)
{
    QByteArray lines;
    for (int i = 0; i < MaxZoneListEntries; ++i)
        lines += "12345\t1\r\n";
    write(zoneListPath(), lines);
    // The limit itself is allowed, and no answer is scripted because no message is expected.
    EXPECT_EQ(load().table.ZoneCount, MaxZoneListEntries);
}

TEST_F(ZoneListTest, ZoneLoadsThatCannotBeOpenedEmptiesTheTable)
{
    write(zoneListPath(), SampleList);
    ASSERT_TRUE(QDir().mkpath(zoneLoadsPath()));  // a folder where the file belongs
    station.dialogs.answer(Answer::Ok, QStringLiteral("error # 75 (Path/File access error)"));

    const ZoneListLoad loaded = load();
    // The list itself was read without trouble, yet the table comes back empty: zones are not used
    // without their ZoneLoads file. The single message is about the open that failed.
    EXPECT_EQ(loaded.table.ZoneCount, 0);
    EXPECT_TRUE(loaded.table.ZoneNames.isEmpty());
    EXPECT_EQ(loaded.table.ZoneLoadsZoneCount, 0);
    EXPECT_TRUE(loaded.problems.isEmpty());
    EXPECT_EQ(station.dialogs.transcript().size(), 1);
}
