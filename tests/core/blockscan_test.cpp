/*
 * Checks the two block-wise walks over a file of fixed-length records, BlockScan forwards and
 * NewestFirstScan backwards, against the catalogue's single reads. The fixture writes a file whose
 * records carry their own number and opens it as file 30; walk() then drives either scan to its
 * end, comparing each record's bytes with its number. File 30 has to be closed before the fixture
 * can make another file. The cases centre on block edges, a partial record at the end, ranges past
 * the end and refused arguments.
 */
#include "core/blockscan.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/station.h"
#include "support/test_station.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace wf {
namespace {

using test::TestStation;

// Records of 100 bytes, so a block holds 2,621 of them and the larger files below
// cross block edges; each record starts with its own number.
constexpr int Length = 100;

// Padding with dots to the full length makes a read that is off by even one byte show up as a
// mismatch.
QByteArray recordOf(qint64 number)
{
    QByteArray bytes = QByteArray::number(number).leftJustified(Length, '.');
    return bytes;
}

struct ScanTest : ::testing::Test {
    // Must stay the first member: the catalogue reference and the path below are both taken from
    // it.
    TestStation one;
    Catalogue& cat = one.station().catalogue;
    QString path = one.root() + QStringLiteral("/records");

    // tailBytes appends an incomplete record, which the scans must not return.
    void make(qint64 records, int tailBytes = 0)
    {
        QByteArray bytes;
        for (qint64 n = 1; n <= records; ++n)
            bytes += recordOf(n);
        bytes += QByteArray(tailBytes, 'x');
        one.writeFile(QStringLiteral("records"), bytes);
        cat.openInPlace(30, path, Access::Records, Length);
    }

    template <class Scan>
    std::vector<qint64> walk(Scan&& scan)
    {
        std::vector<qint64> seen;
        while (scan.next()) {
            EXPECT_EQ(scan.record(), QByteArrayView(recordOf(scan.recordNumber())))
                << "record " << scan.recordNumber();
            seen.push_back(scan.recordNumber());
        }
        return seen;
    }
};

// Counts up or down, whichever leads from the first number to the second, with both ends included:
// range(5, 1) is 5, 4, 3, 2, 1.
std::vector<qint64> range(qint64 from, qint64 to)
{
    std::vector<qint64> numbers;
    for (qint64 n = from; from <= to ? n <= to : n >= to; from <= to ? ++n : --n)
        numbers.push_back(n);
    return numbers;
}

TEST_F(ScanTest, NewestFirstVisitsEveryRecordOnceAcrossBlockEdges)
{
    // 2,621 here, the remainder of the block being too short for another record.
    const qint64 perBlock = BlockScan::BlockBytes / Length;
    struct Case {
        // first is the oldest record wanted and newest the one to start from; -1 starts at the
        // last record of the file.
        qint64 records, first, newest;
        std::vector<qint64> expected;
    };
    // perBlock + 1 leaves a single record beyond the first block. The range from 5245 down to 2619
    // starts and ends three records or fewer from a block edge, so it takes in a whole block and a
    // little on each side. With first above newest, as in 5 to 4, the walk is empty.
    const std::vector<Case> cases = {
        {0, 1, -1, {}},
        {1, 1, -1, {1}},
        {5, 1, -1, range(5, 1)},
        {perBlock, 1, -1, range(perBlock, 1)},
        {perBlock + 1, 1, -1, range(perBlock + 1, 1)},
        {3 * perBlock + 7, 1, -1, range(3 * perBlock + 7, 1)},
        {3 * perBlock + 7, perBlock - 2, 2 * perBlock + 3, range(2 * perBlock + 3, perBlock - 2)},
        {10, 4, 4, {4}},
        {10, 5, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.records << " records, " << c.first << " to " << c.newest);
        make(c.records);
        EXPECT_EQ(walk(NewestFirstScan(cat, 30, c.first, c.newest)), c.expected);
        cat.close(30);
    }
}

TEST_F(ScanTest, BothWalksEndAtTheLastWholeRecordAndAgree)
{
    // The 37 odd bytes are less than a record of 100, so neither walk may count them.
    make(2 * BlockScan::BlockBytes / Length + 11, 37);
    std::vector<qint64> forwards = walk(BlockScan(cat, 30));
    std::vector<qint64> backwards = walk(NewestFirstScan(cat, 30));
    // Rules out that both walks agree only because both stop early.
    ASSERT_EQ(forwards.size(), size_t(cat.recordCount(30)));
    std::reverse(backwards.begin(), backwards.end());
    EXPECT_EQ(forwards, backwards);
}

TEST_F(ScanTest, NewestFirstPastTheEndReadsZeroBytesAsSingleReadsDo)
{
    // Three records, while the scan starts at 5: records 5 and 4 lie past the end and are still
    // visited, as zero bytes, before the real 3 and 2.
    make(3);
    NewestFirstScan scan(cat, 30, 2, 5);
    ASSERT_TRUE(scan.next());
    EXPECT_EQ(scan.recordNumber(), 5);
    EXPECT_EQ(scan.recordBytes(), cat.getRecord(30, 5));
    EXPECT_EQ(scan.recordBytes(), QByteArray(Length, '\0'));
    ASSERT_TRUE(scan.next());
    ASSERT_TRUE(scan.next());
    EXPECT_EQ(scan.recordBytes(), recordOf(3));
    ASSERT_TRUE(scan.next());
    EXPECT_EQ(scan.recordBytes(), recordOf(2));
    EXPECT_FALSE(scan.next());
}

TEST_F(ScanTest, ErrorsAreThoseOfSingleReads)
{
    make(3);
    // Returns the number of the error thrown, or 0 when nothing is thrown, so a missing error
    // fails the comparison. The constructors themselves must throw, as next() isn't called.
    const auto numberOf = [](auto&& make) {
        try {
            make();
        } catch (const FileError& e) {
            return e.number();
        }
        return 0;
    };
    EXPECT_EQ(numberOf([&] { NewestFirstScan(cat, 31); }), err::BadFileNameOrNumber);
    // Records are numbered from 1, so 0 is refused by both scans.
    EXPECT_EQ(numberOf([&] { NewestFirstScan(cat, 30, 0); }), err::BadRecordNumber);
    EXPECT_EQ(numberOf([&] { BlockScan(cat, 30, 0); }), err::BadRecordNumber);
}

} // namespace
} // namespace wf
