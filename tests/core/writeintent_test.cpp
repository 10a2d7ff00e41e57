#include "core/writeintent.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/station.h"
#include "support/test_station.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::TestStation;

constexpr int RecordLength = 96;  // SchdList
constexpr int Record43 = 43;      // bytes 4032 to 4127: across the first page boundary

QByteArray records(int count, char fill)
{
    return QByteArray(count * RecordLength, fill);
}

// Leaves a whole intent for record 43 beside the file, as a station killed after
// syncing its intent and before writing the data leaves it: the data descriptor
// given to the write refuses to be written, so the data file stays as it was.
void leaveIntentForRecord43(const QString& dataPath, const QByteArray& record)
{
    const int readOnly = ::open(QFile::encodeName(dataPath).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(readOnly, 0);
    EXPECT_THROW(writeThroughIntent(readOnly, dataPath, (Record43 - 1) * RecordLength, record), FileError);
    ::close(readOnly);
    ASSERT_TRUE(writeIntentPending(dataPath));
}

struct WriteIntentTest : ::testing::Test {
    TestStation one;
    Station& station = one.station();
    const QString path = station.paths.SchdListPath;
    const QByteArray before = records(50, 'o');
    const QByteArray newRecord = QByteArray(RecordLength, 'n');

    void SetUp() override { one.writeFile(QDir(one.root()).relativeFilePath(path), before); }
    QByteArray withNewRecord43(QByteArray file) const
    {
        return file.replace((Record43 - 1) * RecordLength, RecordLength, newRecord);
    }
};

TEST_F(WriteIntentTest, AWholeIntentIsAppliedWhenTheFileIsNextOpened)
{
    leaveIntentForRecord43(path, newRecord);
    EXPECT_EQ(one.readFile(path), before);

    station.catalogue.OpenScheduleListFile(false);
    EXPECT_FALSE(writeIntentPending(path));
    EXPECT_EQ(station.catalogue.getRecord(32, Record43), newRecord);
    station.catalogue.CloseScheduleListFile();
    EXPECT_EQ(one.readFile(path), withNewRecord43(before));
}

TEST_F(WriteIntentTest, AnAppendCutShortIsCompletedFromItsIntent)
{
    leaveIntentForRecord43(path, newRecord);
    // The file as it was before the append, ending where record 43 begins, with
    // the first page of the append already written.
    QByteArray shorter = before.left((Record43 - 1) * RecordLength) + newRecord.left(64);
    one.writeFile(QDir(one.root()).relativeFilePath(path), shorter);

    station.catalogue.OpenScheduleListFile(false);
    EXPECT_EQ(station.catalogue.recordCount(32), Record43);
    EXPECT_EQ(station.catalogue.getRecord(32, Record43), newRecord);
    station.catalogue.CloseScheduleListFile();
    EXPECT_FALSE(writeIntentPending(path));
}

TEST_F(WriteIntentTest, ATornIntentIsDiscardedAndTheRecordStaysOld)
{
    struct Damage {
        const char* what;
        qint64 keep;      // bytes of the intent kept (-1: all)
        qint64 flipAt;    // byte turned over (-1: none)
    };
    const qint64 whole = 24 + RecordLength + 32;
    const Damage cases[] = {
        {"empty", 0, -1},           {"header only", 20, -1}, {"half the bytes", 24 + 48, -1},
        {"no checksum", whole - 32, -1}, {"one byte short", whole - 1, -1}, {"a byte of the record changed", -1, 60},
        {"the offset changed", -1, 9},
    };
    for (const Damage& damage : cases) {
        SCOPED_TRACE(damage.what);
        leaveIntentForRecord43(path, newRecord);
        QFile intent(writeIntentPath(path));
        ASSERT_EQ(intent.size(), whole);
        if (damage.keep >= 0)
            ASSERT_TRUE(intent.resize(damage.keep));
        if (damage.flipAt >= 0) {
            ASSERT_TRUE(intent.open(QIODevice::ReadWrite));
            intent.seek(damage.flipAt);
            char c = 0;
            intent.getChar(&c);
            intent.seek(damage.flipAt);
            intent.putChar(char(c ^ 0x20));
            intent.close();
        }

        station.catalogue.OpenScheduleListFile(false);
        EXPECT_FALSE(writeIntentPending(path));
        station.catalogue.CloseScheduleListFile();
        EXPECT_EQ(one.readFile(path), before);
    }
}

TEST_F(WriteIntentTest, AnIntentIsFinishedBeforeTheNextWriteOfTheFile)
{
    station.catalogue.OpenScheduleListFile(true);
    leaveIntentForRecord43(path, newRecord);
    const QByteArray second(RecordLength, 's');
    station.catalogue.putRecord(32, 2, second);
    station.catalogue.CloseScheduleListFile();
    EXPECT_FALSE(writeIntentPending(path));
    EXPECT_EQ(one.readFile(path), withNewRecord43(before).replace(RecordLength, RecordLength, second));
}

TEST_F(WriteIntentTest, AStationFindingAnIntentWhileAnotherHoldsTheFileTriesAgainLater)
{
    TestStation two(one);
    Station& other = two.station();
    other.catalogue.OpenScheduleListFile(false);
    leaveIntentForRecord43(path, newRecord);
    EXPECT_EQ(station.catalogue.tryOpenGroup(OpenGroup::ScheduleList), err::PermissionDenied);
    EXPECT_TRUE(writeIntentPending(path));
    other.catalogue.CloseScheduleListFile();
    EXPECT_EQ(station.catalogue.tryOpenGroup(OpenGroup::ScheduleList), 0);
    EXPECT_EQ(station.catalogue.getRecord(32, Record43), newRecord);
}

TEST_F(WriteIntentTest, AWriteThatCannotHoldTheFileExclusivelyIsRefusedAndWritesNothing)
{
    TestStation two(one);
    Station& other = two.station();
    other.catalogue.OpenScheduleListFile(false);
    station.catalogue.OpenScheduleListFile(false);
    try {
        station.catalogue.putRecord(32, Record43, newRecord);
        ADD_FAILURE() << "the write went ahead while another station had the file open";
    } catch (const FileError& e) {
        EXPECT_EQ(e.number(), err::PermissionDenied);
    }
    other.catalogue.CloseScheduleListFile();
    station.catalogue.putRecord(32, Record43, newRecord);
    station.catalogue.CloseScheduleListFile();
    EXPECT_FALSE(writeIntentPending(path));
    EXPECT_EQ(one.readFile(path), withNewRecord43(before));
}

TEST(WriteIntentRule, OnlyRecordsThatDivideAPageSkipTheIntent)
{
    const std::pair<int, bool> cases[] = {{4096, true}, {1024, true}, {512, true}, {16, true}, {4, true},
                                          {96, false},  {48, false},  {2192, false}, {8192, false}, {0, false}};
    for (const auto& [length, skips] : cases) {
        SCOPED_TRACE(length);
        EXPECT_EQ(recordsStayWithinPages(length), skips);
    }
}

TEST(WholeFileReplacement, RemovesTheLeftoversOfEarlierReplacementsOfThatFileOnly)
{
    TestStation one;
    Station& station = one.station();
    const QString path = station.paths.NetSttngPath;
    const QString folder = folderOfPath(path);
    const QString name = QFileInfo(path).fileName();
    const QStringList leftovers = {QLatin1Char('.') + name + QStringLiteral(".AbC123"),
                                   QLatin1Char('.') + name.toLower() + QStringLiteral(".zz09ZZ")};
    const QStringList others = {QLatin1Char('.') + name + QStringLiteral(".Arc.AbC123"),
                                QLatin1Char('.') + name + QStringLiteral(".AbC12"),
                                QLatin1Char('.') + name + QStringLiteral(".AbC1-3"),
                                QStringLiteral(".Other.AbC123"), name + QStringLiteral(".AbC123")};
    for (const QString& entry : leftovers + others)
        one.writeFile(QDir(one.root()).relativeFilePath(folder + entry), "left");
    one.writeFile(QDir(one.root()).relativeFilePath(path), "old");

    replaceFileAtomically(station, path, "new settings");

    EXPECT_EQ(one.readFile(path), QByteArray("new settings"));
    for (const QString& entry : leftovers)
        EXPECT_FALSE(QFileInfo::exists(folder + entry)) << entry.toStdString();
    for (const QString& entry : others)
        EXPECT_TRUE(QFileInfo::exists(folder + entry)) << entry.toStdString();
}

TEST(WholeFileReplacement, FinishesAPendingIntentSoItNeverLandsOnTheNewFile)
{
    TestStation one;
    Station& station = one.station();
    const QString path = station.paths.SchdListPath;
    one.writeFile(QDir(one.root()).relativeFilePath(path), records(50, 'o'));
    leaveIntentForRecord43(path, QByteArray(RecordLength, 'n'));

    const QByteArray replacement = records(50, 'r');
    replaceFileAtomically(station, path, replacement);
    EXPECT_FALSE(writeIntentPending(path));
    station.catalogue.OpenScheduleListFile(false);
    station.catalogue.CloseScheduleListFile();
    EXPECT_EQ(one.readFile(path), replacement);
}

} // namespace
} // namespace wf
