/*
 * Checks the bucket sort that writes record numbers in key order to a work file. Keys are added
 * one by one with their record number, each going to a bucket by its first character, and
 * WriteBucketIndex then sorts the buckets and writes them out while moving a progress gauge. The
 * buckets keep their keys until they are reset, so the fixture's build() resets, adds, writes and
 * reads the file back in that order. Small tables fix the ordering rules, and a large random set
 * is compared with a plain stable sort.
 */
#include "core/bucketindex.h"
#include "core/errors.h"
#include "core/records.h"
#include "core/text.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

using namespace wf;

namespace {

class BucketIndex : public ::testing::Test {
protected:
    QString outputPath() const { return station.localDataFolder() + QStringLiteral("/SortList.Tmp"); }

    // Adds the keys as records 1, 2, ... and builds the index.
    std::vector<qint32> build(const QStringList& keys, const QString& label = QStringLiteral("Name"))
    {
        // One test may build several times with the same object; without the reset the earlier
        // keys would be written again.
        buckets.ResetBuckets();
        for (int j = 0; j < keys.size(); ++j)
            buckets.AddKeyToBucket(keys[j], j + 1);
        buckets.WriteBucketIndex(label, outputPath(), &station.progress);
        return readOutput();
    }

    // The record numbers in the work file, checking its 8-byte records as it goes.
    std::vector<qint32> readOutput() const
    {
        const QByteArray bytes = station.readFile(outputPath());
        // A remainder would mean a record cut short, which the loop below would pass over
        // unnoticed.
        EXPECT_EQ(bytes.size() % KeyBuckets::OutputRecordLength, 0);
        RecordReader reader(bytes, QStringLiteral("SortList.Tmp"));
        std::vector<qint32> records;
        for (qsizetype r = 0; r < bytes.size() / KeyBuckets::OutputRecordLength; ++r) {
            // The record number is the first 4 of the 8 bytes; the other 4 are skipped unchecked.
            records.push_back(reader.int32());
            reader.skip(KeyBuckets::OutputRecordLength - 4);
        }
        return records;
    }

    test::TestStation station;
    KeyBuckets buckets;
};

} // namespace

TEST_F(BucketIndex, WritesRecordNumbersInKeyOrder)
{
    const struct {
        const char* name;
        QStringList keys;
        // Record numbers in the order expected in the file: for b, B, a the third key comes first,
        // then the equal keys 1 and 2 as they arrived.
        std::vector<qint32> records;
    } cases[] = {
        {"letters ignore case, equal keys keep arrival order", {"b", "B", "a"}, {3, 1, 2}},
        {"leading blanks and case", {"  smith", "Smith", "SMITH", "Adams"}, {4, 1, 2, 3}},
        {"other first characters go in as ZZZZZ", {"ZZZZZZ", "#1", "ZEBRA", "", "   ", "élan"}, {3, 2, 4, 5, 6, 1}},
        {"number keys sort as text", {" 9", "10", "100", "11"}, {2, 3, 4, 1}},
        {"digits before letters", {"A1", "9Z", "B", "0", "z"}, {4, 2, 1, 3, 5}},
        {"keys differing after the 30th character are equal",
         {QString(30, QLatin1Char('M')) + "Z", QString(30, QLatin1Char('M')) + "A"},
         {1, 2}},
    };
    // The ZZZZZ case in full: "#1", the two blank keys and "élan" all sort as ZZZZZ, so they fall
    // after ZEBRA (3) and before ZZZZZZ (1), in arrival order 2, 4, 5, 6. Keys of 30 M's ending in
    // Z and A stay in the order 1, 2, since the 31st character isn't compared.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(build(c.keys), c.records);
        EXPECT_EQ(buckets.BucketKeyCount(), c.keys.size());
        EXPECT_EQ(buckets.BucketRecordsWritten(), c.keys.size());
    }
}

// Telephone-like keys that mostly share one bucket, with duplicates and odd first
// characters: the output is a stable sort by (bucket, key comparison of the searches).
TEST_F(BucketIndex, AgreesWithAStableSortByBucketThenKey)
{
    // A fixed seed, so a failure can be repeated.
    std::mt19937 random(99);
    QStringList keys;
    for (int j = 0; j < 5000; ++j) {
        // Only 400 different numbers for thousands of keys, which guarantees many duplicates to
        // test the stability of the sort.
        QString key = QStringLiteral("555-%1").arg(int(random() % 400), 4, 10, QLatin1Char('0'));
        switch (random() % 8) {
        case 0: key = QStringLiteral(" ") + key; break;
        case 1: key = QStringLiteral("(555) 1%1").arg(int(random() % 50)); break;
        case 2: key = QStringLiteral("abc%1").arg(int(random() % 30)); break;
        case 3: key = QStringLiteral("ABC%1").arg(int(random() % 30)); break;
        default: break;
        }
        keys.append(key);
    }
    const std::vector<qint32> written = build(keys);

    // What a key is compared as: ZZZZZ if its first character has no bucket, otherwise its first
    // 30 characters.
    auto sortForm = [&](qint32 record) {
        const QString& key = keys[record - 1];
        return KeyBuckets::bucketOf(key) == 0 ? QStringLiteral("ZZZZZ") : key.left(30);
    };
    // Bucket 0 means that no bucket fits; such keys are put with the last bucket.
    auto bucket = [&](qint32 record) {
        const int b = KeyBuckets::bucketOf(keys[record - 1]);
        return b == 0 ? KeyBuckets::BucketCount : b;
    };
    std::vector<qint32> expected(keys.size());
    std::iota(expected.begin(), expected.end(), 1);
    // Equal keys must keep their arrival order, so std::sort would not do as the reference.
    std::stable_sort(expected.begin(), expected.end(), [&](qint32 a, qint32 b) {
        if (bucket(a) != bucket(b))
            return bucket(a) < bucket(b);
        return CompareCharByChar(sortForm(a), sortForm(b), false) < 0;
    });
    EXPECT_EQ(written, expected);
}

TEST_F(BucketIndex, OneGaugeCoversTheWholeBuildAndASecondBuildStartsAgain)
{
    QStringList keys;
    // Eight first characters in turn give 75 keys to each of eight buckets, enough for the gauge
    // to move in all of them.
    for (int j = 0; j < 600; ++j)
        keys.append(QString(QChar(u"0123ABCZ"[j % 8])) + QString::number(j));
    build(keys, QStringLiteral("Tel #"));
    const QList<int> first = station.progress.values;
    ASSERT_FALSE(first.isEmpty());
    // Starts near zero, so the first bucket isn't shown as a full run of its own.
    EXPECT_LE(first.first(), 2);
    EXPECT_EQ(first.last(), 100);
    for (int k = 1; k < first.size(); ++k)
        EXPECT_GE(first[k], first[k - 1]) << "the buckets share one rising percentage";
    EXPECT_EQ(station.progress.captions.last(), QStringLiteral("Tel # Sorting is 100 % done."));

    station.progress.clear();
    EXPECT_EQ(build({"b", "a", "c"}, QStringLiteral("Address")), (std::vector<qint32>{2, 1, 3}))
        << "numbered from record 1 again, nothing of the first build left";
    EXPECT_EQ(buckets.BucketKeyCount(), 3);
    // Buckets of one key each change nothing.
    EXPECT_TRUE(station.progress.values.isEmpty());

    station.progress.clear();
    build({"b2", "b1", "a"});
    // The A bucket has a single key and shows nothing. Once the B bucket is sorted, all 3 of 3
    // keys are done, hence one value of 100.
    EXPECT_EQ(station.progress.values, QList<int>{100}) << "the B bucket shows the percent of all keys";
}

TEST_F(BucketIndex, NoKeysWriteNoRecordsAndTouchNoGauge)
{
    // Leaves a work file with two records, which the empty build must cut to nothing. Each key has
    // a bucket to itself, so the gauge is still untouched when it is checked at the end.
    build({"x", "y"});
    EXPECT_EQ(build({}), std::vector<qint32>{});
    EXPECT_EQ(station.readFile(outputPath()).size(), 0);
    EXPECT_EQ(buckets.BucketKeyCount(), 0);
    EXPECT_TRUE(station.progress.values.isEmpty());
}

TEST_F(BucketIndex, AFileThatCannotBeWrittenIsReported)
{
    buckets.ResetBuckets();
    buckets.AddKeyToBucket(QStringLiteral("A"), 1);
    // The folder doesn't exist, so the work file can't be created. No gauge is passed here.
    EXPECT_THROW(buckets.WriteBucketIndex(QStringLiteral("Name"), station.root() + QStringLiteral("/missing/SortList.Tmp"),
                                          nullptr),
                 FileError);
}
