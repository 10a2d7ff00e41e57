/*
 * Exercises a file of 1024-byte advisory records, numbered from 1, through functions that take a
 * station and open and close the file themselves. Expected bytes come from the fixture's
 * hand-built layout rather than from the encoder under test. Deleting and rewriting take both a
 * record number and the bytes the caller last saw there, because a deletion renumbers the records
 * behind it, and a mismatch is refused.
 */
#include "files/blacklist_fixture.h"

#include "core/errors.h"

#include <QFileInfo>

#include <cmath>
#include <limits>

namespace wf {
namespace {

using test::advisoryBytes;
using test::advisoryNamed;
using test::TestStation;

TEST(BlackListRecordLayout, EncodesAndDecodesTheStoredBytes)
{
    BlackListRecord r;
    r.Nm = QStringLiteral("RENÉ DUPONT");
    r.Addrs = QStringLiteral("4 HARBOR BLVD");
    r.Cty = QStringLiteral("VENTURA, CA");
    r.Tel1 = QStringLiteral("805-555-0199");
    r.Tel2 = QStringLiteral("805-555-0100");
    r.Status = 2;
    // Stored dates count days from 12/30/1899 with the time as a fraction: 15 April 2026 is day
    // 46127 and 18:00 is 0.75, giving the 46127.75 expected below.
    r.Created = toStoredDate(QDateTime(QDate(2026, 4, 15), QTime(18, 0)));
    r.Notes = QStringLiteral("Line one\r\nLine two");
    const QByteArray expected = advisoryBytes("REN\xC9 DUPONT", "4 HARBOR BLVD", "VENTURA, CA", "805-555-0199",
                                              "805-555-0100", 2, 46127.75, "Line one\r\nLine two");
    const QByteArray stored = r.toRecord();
    ASSERT_EQ(stored.size(), BlackListRecord::Length);
    EXPECT_EQ(stored, expected);

    // Decoded texts are trimmed before comparing because the fields are blank-padded on disk, the
    // name to 50 bytes. Encoding the decoded record again must reproduce the same 1024 bytes, and
    // a buffer of 1000 bytes throws instead of being read in part.
    const BlackListRecord back = BlackListRecord::fromRecord(expected);
    EXPECT_EQ(back.Nm.trimmed(), r.Nm);
    EXPECT_EQ(back.Status, 2);
    EXPECT_EQ(back.Created, 46127.75);
    EXPECT_EQ(back.Notes.trimmed(), r.Notes);
    EXPECT_EQ(back.toRecord(), expected);
    EXPECT_THROW(BlackListRecord::fromRecord(expected.left(1000)), FileError);
}

TEST(BlackListRecordLayout, CreatedShowsOnlyDatesTheProgramCanShow)
{
    EXPECT_EQ(CreatedDateText(46127.75), QStringLiteral("04/15/26"));
    EXPECT_EQ(CreatedDateText(0), QStringLiteral("12/30/99"));
    // The value 3e6 is an ordinary number but falls beyond the year 9999, so it gives an empty
    // text just as NaN, infinity and the huge values do.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300,
                       -1e300, 3e6})
        EXPECT_EQ(CreatedDateText(bad), QString()) << bad;
}

TEST(BlackListSearch, NameLookupIgnoresCaseWhileTheDuplicateScanDoesNot)
{
    TestStation ts;
    test::writeBlackList(ts, {advisoryNamed("Jones"), advisoryNamed("SMITH"), advisoryNamed("  jones")});
    Station& s = ts.station();
    // The exact scan ignores blanks at the end but counts those in front: "SMITH " finds record 2,
    // while "  jones  " finds record 3 and not "Jones" in record 1.
    const struct {
        const char* name;
        bool onList;
        QList<qint64> exact;
    } cases[] = {
        {"JONES", true, {}},
        {"Jones", true, {1}},
        {"  jones  ", true, {3}},
        {"smith", true, {}},
        {"SMITH ", true, {2}},
        {"SMYTH", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsNameOnBlackList(s, QString::fromLatin1(c.name)), c.onList) << c.name;
        EXPECT_EQ(BlackListRecordsNamed(s, QString::fromLatin1(c.name)), c.exact) << c.name;
    }
    EXPECT_FALSE(s.catalogue.isOpen(blacklist::FileNumber));
}

TEST(BlackListWrites, DeletingMovesLaterRecordsDownAndRefusesAMovedRecord)
{
    TestStation ts;
    QList<QByteArray> five;
    for (int i = 1; i <= 5; ++i)
        five.append(advisoryNamed(QByteArray("CUSTOMER ") + QByteArray::number(i)));
    test::writeBlackList(ts, five);
    Station& s = ts.station();

    // The bytes shown are no longer at that number: nothing changes.
    EXPECT_EQ(DeleteBlackListRecord(s, 2, five[0]), std::nullopt);
    EXPECT_EQ(test::blackListBytes(ts), five.join());

    // The result is the number of records left, so 0 is a successful deletion of the last one, and
    // only nullopt means refused.
    EXPECT_EQ(DeleteBlackListRecord(s, 2, five[1]), 4);
    EXPECT_EQ(test::blackListBytes(ts), five[0] + five[2] + five[3] + five[4]);
    EXPECT_FALSE(s.catalogue.isOpen(blacklist::FileNumber));

    // A save of record 3 as loaded before the deletion finds another advisory there.
    BlackListRecord edit = BlackListRecord::fromRecord(five[3]);
    edit.Notes = QStringLiteral("edited");
    // CUSTOMER 4 moved from number 4 to 3, and number 4 now holds CUSTOMER 5. Writing by number
    // alone would destroy that advisory, so the caller has to find the record's new number first.
    EXPECT_FALSE(RewriteBlackListRecord(s, 4, five[3], edit));
    EXPECT_EQ(FindBlackListRecord(s, five[3]), 3);
    EXPECT_TRUE(RewriteBlackListRecord(s, 3, five[3], edit));
    EXPECT_EQ(test::storedAdvisory(ts, 3), edit.toRecord());

    test::writeBlackList(ts, {five[0]});
    EXPECT_EQ(DeleteBlackListRecord(s, 1, five[0]), 0);
    EXPECT_TRUE(QFileInfo::exists(test::blackListPath(ts)));
    EXPECT_EQ(test::blackListBytes(ts).size(), 0);
}

TEST(BlackListWrites, AppendsAfterTheWholeRecordsTheFileHolds)
{
    TestStation ts;
    TestStation other(ts);
    // A torn tail left by a failed write is overwritten, not counted.
    test::writeBlackList(ts, {advisoryNamed("FIRST"), QByteArray(300, 'x')});
    BlackListRecord r = BlackListRecord::fromRecord(advisoryNamed("SECOND"));
    // The file is 1024 + 300 bytes, which is one whole record, so the append starts at offset 1024
    // and covers the tail.
    EXPECT_EQ(BlackListCount(ts.station()), 1);
    EXPECT_EQ(AppendBlackListRecord(ts.station(), r), 2);
    r.Nm = QStringLiteral("THIRD");
    EXPECT_EQ(AppendBlackListRecord(other.station(), r), 3);
    EXPECT_EQ(test::blackListBytes(ts).size(), 3 * 1024);
    EXPECT_EQ(test::storedAdvisory(ts, 2), advisoryNamed("SECOND"));
    // Number 0 asks for the last record, and the result carries the number it resolved to, here 3.
    const BlackListRead read = ReadBlackListRecord(ts.station(), 0);
    EXPECT_EQ(read.count, 3);
    EXPECT_EQ(read.number, 3);
    EXPECT_EQ(read.bytes, r.toRecord());
    EXPECT_FALSE(ReadBlackListRecord(ts.station(), 4).found());
}

} // namespace
} // namespace wf
