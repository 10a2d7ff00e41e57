/*
 * Checks the request and box records of the parts files on three levels. The layout tests compare
 * whole records with bytes written out by hand, the append tests run two stations over the same
 * files, and the rule tests check small functions on money, instructions, link slots and
 * references. Record numbers count from 1 and follow from the number of whole records in the file,
 * and an append needs the file's write section. A set of requests remembers its record numbers,
 * and each further part rewrites those records with the new total.
 */
#include "files/partsrequest.h"

#include "core/errors.h"
#include "core/filelock.h"
#include "core/records.h"
#include "core/station.h"
#include "support/test_station.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::TestStation;

QByteArray padded(const char* text, int width)
{
    return QByteArray(text).leftJustified(width, ' ', true);
}

PartsRequestRecord sampleRequest()
{
    PartsRequestRecord request;
    request.Mark = -1;
    request.InvNmbr = 34953;
    request.RqstNmbr = 2;
    request.RqstQty = 3;
    request.RqstDate = toStoredDate(QDate(2026, 12, 15));
    request.Tech = QStringLiteral("JB");
    request.Customer = QStringLiteral("Smithson, Harriet");  // 17 characters: cut at 15
    request.ItemType = QStringLiteral("Washer");
    request.Make = QStringLiteral("Kelvane");
    request.Model = QStringLiteral("KW-2000");
    request.Serial = QStringLiteral("S123");
    // This is 100 characters against a field of 64, so a record read back does not hold the same
    // texts as the sample. The tests therefore compare toRecord() bytes and not the structs.
    request.Description = QString(100, QLatin1Char('d'));
    request.RqstStatus = QString::fromLatin1(PartsRequestStatus::Definite);
    request.Notes = QStringLiteral("call first");
    request.LineLinks = {5, 0, 0, 0, 0, 0, 0, -1};
    return request;
}

TEST(PartsRequestRecordTest, TheRecordIsLaidOutFieldByFieldWithTextsCutAtTheirWidths)
{
    QByteArray expected;
    expected += QByteArray::fromHex("ffff");               // 0 Mark -1
    expected += QByteArray::fromHex("89880000");           // 2 InvNmbr 34953
    expected += QByteArray::fromHex("0200");               // 6 RqstNmbr
    expected += QByteArray::fromHex("0300");               // 8 RqstQty
    // A stored date is a day count in a little-endian double. These bytes are 46371, and the time
    // of day is the fraction, so noon on the same day is 46371.5.
    expected += QByteArray::fromHex("0000000060a4e640");   // 10 RqstDate 15 Dec 2026
    expected += "JB";                                      // 18 Tech
    expected += "Smithson, Harri";                         // 20 Customer
    expected += padded("Washer", 12);                      // 35 ItemType
    expected += padded("Kelvane", 12);                     // 47 Make
    expected += padded("KW-2000", 14);                     // 59 Model
    expected += padded("S123", 14);                        // 73 Serial
    expected += QByteArray(64, 'd');                       // 87 Description
    expected += padded("Definite", 11);                    // 151 RqstStatus
    expected += padded("call first", 154);                 // 162 Notes
    expected += QByteArray::fromHex("05000000") + QByteArray(24, '\0') + QByteArray::fromHex("ffffffff");  // 316
    ASSERT_EQ(expected.size(), PartsRequestRecord::Length);

    const QByteArray record = sampleRequest().toRecord();
    EXPECT_EQ(record, expected);

    const PartsRequestRecord back = PartsRequestRecord::fromRecord(record);
    EXPECT_EQ(back.toRecord(), record);
    EXPECT_EQ(back.InvNmbr, 34953);
    EXPECT_EQ(back.Customer, QStringLiteral("Smithson, Harri"));
    EXPECT_EQ(back.LineLinks[0], 5);
    EXPECT_EQ(back.LineLinks[7], -1);
    // One byte short of the 348 is refused rather than read with a partly filled last link.
    EXPECT_THROW(PartsRequestRecord::fromRecord(record.left(347)), FileError);
}

TEST(PartsRequestAppendTest, AppendsFollowTheLastWholeRecordOverATornTailAndAcrossStations)
{
    TestStation first;
    TestStation second(first);
    Station& a = first.station();
    Station& b = second.station();
    const QString path = a.paths.PrtsRqstPath;

    PartsRequestRecord request = sampleRequest();
    request.RqstNmbr = 1;
    EXPECT_EQ(AppendPartsRequest(a, request), 1);
    request.RqstNmbr = 2;
    EXPECT_EQ(AppendPartsRequest(b, request), 2);

    // A station stopped mid-append left part of a third record: the next one goes there.
    first.writeFile(path, first.readFile(path) + QByteArray(100, 'x'));
    // The file is now 2 * 348 + 100 = 796 bytes. That holds two whole records, so the third starts
    // at byte 696 and covers the 100 torn bytes. Appending at the end of the file would put this
    // record and those after it off their places.
    request.RqstNmbr = 3;
    EXPECT_EQ(AppendPartsRequest(a, request), 3);

    const QByteArray stored = first.readFile(path);
    // The exact size shows that nothing of the torn tail is left behind the third record.
    ASSERT_EQ(stored.size(), 3 * PartsRequestRecord::Length);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(ReadPartsRequest(b, n).RqstNmbr, n);
        request.RqstNmbr = qint16(n);
        EXPECT_EQ(stored.mid((n - 1) * PartsRequestRecord::Length, PartsRequestRecord::Length), request.toRecord());
    }
    // Appending and reading open and close the file themselves; a number still open here would
    // mean that a call had not cleaned up.
    EXPECT_FALSE(a.catalogue.isOpen(partsrequest::PrtsRqst));
    EXPECT_FALSE(b.catalogue.isOpen(partsrequest::PrtsRqst));
    // A number past the end gives an empty request rather than an error, so callers must look at
    // InvNmbr to tell whether a record was there.
    EXPECT_EQ(ReadPartsRequest(a, 9).InvNmbr, 0);
}

TEST(PartsRequestAppendTest, AnAppendWaitsForAnotherStationsWriteSectionAndWritesNothingWhenRefused)
{
    TestStation first;
    TestStation second(first);
    ExclusiveWriteSection held(second.station(), second.station().paths.PrtsRqstPath);
    try {
        AppendPartsRequest(first.station(), sampleRequest());
        FAIL() << "the append went through another station's section";
    } catch (const FileError& e) {
        EXPECT_EQ(e.number(), 70);
    }
    EXPECT_TRUE(first.readFile(first.station().paths.PrtsRqstPath).isEmpty());
    // The section would otherwise last to the end of the test. Releasing it lets the same append
    // go through, and its number 1 shows that the refused attempt left no record.
    held.release();
    EXPECT_EQ(AppendPartsRequest(first.station(), sampleRequest()), 1);
}

// A set of requests: each part added renumbers the set's earlier records (found by
// their record numbers) and nothing else, however other stations append between.
TEST(PartsRequestSetTest, EachPartRenumbersOnlyTheSetsOwnRecords)
{
    TestStation first;
    TestStation second(first);
    Station& a = first.station();
    PartsRequestRecord other = sampleRequest();
    other.InvNmbr = 40001;
    other.RqstNmbr = 1;
    other.RqstQty = 1;
    // A request of another job takes record 1 first, so that record numbers and request numbers
    // within the set differ and a mix-up between them shows.
    EXPECT_EQ(AppendPartsRequest(second.station(), other), 1);

    QList<WrittenPartsRequest> set;
    PartsRequestRecord part = sampleRequest();
    part.RqstNmbr = part.RqstQty = 1;
    // The 2 asks for two records of the same part, so records 2 and 3 both carry request number 1.
    AppendPartsRequestToSet(a, part, 2, set);
    // Another job's request lands between the report's parts.
    EXPECT_EQ(AppendPartsRequest(second.station(), other), 4);
    part.RqstNmbr = part.RqstQty = 2;
    AppendPartsRequestToSet(a, part, 1, set);
    part.RqstNmbr = part.RqstQty = 3;
    AppendPartsRequestToSet(a, part, 1, set);

    ASSERT_EQ(set.size(), 4);
    // RqstNmbr is the part's own number and stays as written. RqstQty is the total of the set and
    // rises in the earlier records with each part, from 1 to 2 to 3. The gap at record 4 is the
    // other station's request.
    const QList<qint64> records = {2, 3, 5, 6};
    const QList<qint16> numbers = {1, 1, 2, 3};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(set[k].record, records[k]);
        const PartsRequestRecord stored = ReadPartsRequest(a, records[k]);
        EXPECT_EQ(stored.RqstNmbr, numbers[k]) << k;
        EXPECT_EQ(stored.RqstQty, 3) << k;
        EXPECT_EQ(set[k].request.RqstQty, 3) << k;
        // Comparing whole records shows that the new total was the one field changed.
        PartsRequestRecord expected = sampleRequest();
        expected.RqstNmbr = numbers[k];
        expected.RqstQty = 3;
        EXPECT_EQ(stored.toRecord(), expected.toRecord()) << k;
    }
    for (const qint64 r : {1, 4})
        EXPECT_EQ(ReadPartsRequest(a, r).toRecord(), other.toRecord()) << r;
    EXPECT_FALSE(a.catalogue.isOpen(partsrequest::PrtsRqst));
}

// A record number of the set that holds another request now (the file was rewritten
// meanwhile) is left alone.
TEST(PartsRequestSetTest, ARecordThatIsNoLongerTheSetsIsNotWritten)
{
    TestStation first;
    Station& a = first.station();
    QList<WrittenPartsRequest> set;
    PartsRequestRecord part = sampleRequest();
    part.RqstNmbr = part.RqstQty = 1;
    AppendPartsRequestToSet(a, part, 1, set);

    PartsRequestRecord moved = sampleRequest();
    moved.InvNmbr = 40001;
    moved.RqstNmbr = 1;
    moved.RqstQty = 1;
    // The file is replaced by one record of the same length, so the set's record number 1 still
    // exists but now leads to invoice 40001 instead of 34953. The number alone cannot tell this;
    // the stored record has to be compared before it is rewritten.
    first.writeFile(a.paths.PrtsRqstPath, moved.toRecord());
    part.RqstNmbr = part.RqstQty = 2;
    AppendPartsRequestToSet(a, part, 1, set);

    EXPECT_EQ(ReadPartsRequest(a, 1).toRecord(), moved.toRecord());
    EXPECT_EQ(ReadPartsRequest(a, 2).RqstQty, 2);
    // The first entry of the list keeps the total 1 because its record was not rewritten: the list
    // follows what the file received.
    EXPECT_EQ(set[0].request.RqstQty, 1);
}

TEST(PartsRequestSetTest, TheSetWaitsForAnotherStationsWriteSectionAndWritesNothingWhenRefused)
{
    TestStation first;
    TestStation second(first);
    QList<WrittenPartsRequest> set;
    ExclusiveWriteSection held(second.station(), second.station().paths.PrtsRqstPath);
    EXPECT_THROW(AppendPartsRequestToSet(first.station(), sampleRequest(), 2, set), FileError);
    // Entries join the list for records that were written, not ahead of the write, so a refused
    // set can be tried again from the same list.
    EXPECT_TRUE(set.isEmpty());
    EXPECT_TRUE(first.readFile(first.station().paths.PrtsRqstPath).isEmpty());
}

// A box written out by hand, field by field: read, every field checked, written back.
TEST(PartsProcessRecordTest, AHandWrittenBoxReadsFieldByFieldAndWritesBackByteExact)
{
    QByteArray stored;
    stored += QByteArray::fromHex("0000");                 // 0 Mark
    stored += QByteArray::fromHex("89880000");             // 2 InvNmbr 34953
    stored += padded("Ship if I/S", 11);                   // 6 Rqst
    stored += padded("Kelparts", 8);                       // 17 Vendor
    stored += QByteArray::fromHex("0000000070a4e640");     // 25 InqDate 15 Dec 2026 12:00
    stored += padded("Ren\xe9", 6);                        // 33 Whom, a CP1252 e acute
    stored += "F";                                         // 39 Method
    stored += padded("WP-33001", 16);                      // 40 PartNumber
    stored += padded("I/S", 10);                           // 56 Availability
    stored += QByteArray::fromHex("00004841");             // 66 Wholesale 12.50
    stored += QByteArray::fromHex("00000000");             // 70 Retail blank
    stored += QByteArray::fromHex("0000000060a4e640");     // 74 Confirmed 15 Dec 2026
    stored += QByteArray::fromHex("00000000e0a4e640");     // 82 Expected 19 Dec 2026
    stored += QByteArray::fromHex("0000000000000000");     // 90 Received none
    stored += QByteArray::fromHex("0000da41");             // 98 Cost 27.25
    // A zero that was typed is stored as the float nearest -0.01, since a plain 0 already means
    // blank, as in Retail above.
    stored += QByteArray::fromHex("0ad723bc");             // 102 Sold: a typed zero
    stored += padded("[rush] \x80 5 surcharge", 62);       // 106 Notes, a euro sign
    ASSERT_EQ(stored.size(), PartsProcessRecord::Length);

    const PartsProcessRecord box = PartsProcessRecord::fromRecord(stored);
    EXPECT_EQ(box.Mark, 0);
    EXPECT_EQ(box.InvNmbr, 34953);
    EXPECT_EQ(box.Rqst, QString::fromLatin1(PartsInstruction::ShipIfInStock));
    EXPECT_EQ(box.Vendor, QStringLiteral("Kelparts"));
    // The added half day is noon, the time of day held in the bytes at 25.
    EXPECT_EQ(box.InqDate, toStoredDate(QDate(2026, 12, 15)) + 0.5);
    EXPECT_EQ(box.Whom.trimmed(), QString::fromUtf8("Ren\u00e9"));
    EXPECT_EQ(box.Method, QStringLiteral("F"));
    EXPECT_EQ(box.PartNumber.trimmed(), QStringLiteral("WP-33001"));
    EXPECT_EQ(box.Availability.trimmed(), QStringLiteral("I/S"));
    EXPECT_EQ(box.Wholesale, 12.5f);
    EXPECT_EQ(box.Retail, 0.0f);
    EXPECT_EQ(box.Confirmed, toStoredDate(QDate(2026, 12, 15)));
    EXPECT_EQ(box.Expected, toStoredDate(QDate(2026, 12, 19)));
    EXPECT_EQ(box.Received, 0.0);
    EXPECT_EQ(box.Cost, 27.25f);
    EXPECT_EQ(box.Sold, partsmoney::TypedZero);
    EXPECT_EQ(PseudoUnVal(box.Sold), QStringLiteral("0.00"));
    EXPECT_TRUE(box.Notes.startsWith(QString::fromUtf8("[rush] \u20ac 5 surcharge")));
    EXPECT_EQ(box.toRecord(), stored);
    EXPECT_THROW(PartsProcessRecord::fromRecord(stored.left(167)), FileError);
}

TEST(PartsMoneyTest, TextsAndStoredValuesFollowTheBlankAndTypedZeroConvention)
{
    struct Case {
        const char* typed;
        float stored;
        const char* shown;
    };
    // PseudoVal drops a dollar sign and thousands commas, takes the leading number and ignores
    // what follows it, so " 27.25 ea" gives 27.25. A blank text gives 0, while a text without a
    // number counts as a typed zero. PseudoUnVal writes two decimals and puts a negative amount in
    // parentheses, except that the marker is shown as 0.00 and not as (0.01).
    const Case cases[] = {
        {"", 0.0f, ""},
        {"   ", 0.0f, ""},
        {"0", partsmoney::TypedZero, "0.00"},
        {"0.00", partsmoney::TypedZero, "0.00"},
        {"n/a", partsmoney::TypedZero, "0.00"},
        {"12.5", 12.5f, "12.50"},
        {" 27.25 ea", 27.25f, "27.25"},
        {"$1,250.00", 1250.0f, "1250.00"},
        {"-3", -3.0f, "(3.00)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const float value = PseudoVal(QString::fromLatin1(c.typed));
        EXPECT_EQ(value, c.stored);
        EXPECT_EQ(PseudoUnVal(value), QString::fromLatin1(c.shown));
    }
    // Only the float nearest -0.01 is the marker: a typed -0.01 of another width is not
    // taken for it, and the marker survives the trip through a stored record.
    EXPECT_EQ(PseudoUnVal(-0.011f), QStringLiteral("(0.01)"));
    PartsProcessRecord box;
    box.Sold = PseudoVal(QStringLiteral("0"));
    EXPECT_EQ(PseudoUnVal(PartsProcessRecord::fromRecord(box.toRecord()).Sold), QStringLiteral("0.00"));
}

TEST(PartsProcessRulesTest, InstructionsLinksAndReferences)
{
    EXPECT_TRUE(IsOrderInstruction(QStringLiteral("Ship if I/S")));
    EXPECT_TRUE(IsOrderInstruction(QStringLiteral("Ship or b/o ")));
    for (const char* inquiry : {"P&A Only", "Will Call", "Dormant", ""})
        EXPECT_FALSE(IsOrderInstruction(QString::fromLatin1(inquiry))) << inquiry;
    // The status is given padded to its 11 stored characters and still matches. Approved, like
    // Tentative, proposes an inquiry and not an order.
    EXPECT_EQ(ProposedInstruction(QStringLiteral("Definite   ")), QStringLiteral("Ship if I/S"));
    EXPECT_EQ(ProposedInstruction(QStringLiteral("Tentative")), QStringLiteral("P&A Only"));
    EXPECT_EQ(ProposedInstruction(QStringLiteral("Approved")), QStringLiteral("P&A Only"));

    PartsRequestRecord request;
    // Slots count from 1, which leaves 0 to mean that all eight are taken. A link of 0 or -1 makes
    // a slot free: with 4, 7, -1, 9 the first free one is slot 3.
    EXPECT_EQ(FirstFreeLinkSlot(request), 1);
    request.LineLinks = {0, 7, 0, 0, 0, 0, 0, 0};  // slot 1 emptied: a new box goes there first
    EXPECT_EQ(FirstFreeLinkSlot(request), 1);
    request.LineLinks = {4, 7, -1, 9, 0, 0, 0, 0};
    EXPECT_EQ(FirstFreeLinkSlot(request), 3);
    request.LineLinks = {4, 7, 8, 9, 10, 11, 12, 13};
    EXPECT_EQ(FirstFreeLinkSlot(request), 0);

    // The invoice is padded with zeros to five digits; the other two parts are not padded.
    EXPECT_EQ(PartsBoxReference(34953, 2, 3), QStringLiteral("34953-2-3"));
    EXPECT_EQ(PartsBoxReference(123, 12, 1), QStringLiteral("00123-12-1"));
}

TEST(PartsProcessAppendTest, BoxesAppendAtTheWholeRecordCountAcrossStations)
{
    TestStation first;
    TestStation second(first);
    Station& a = first.station();
    Station& b = second.station();
    PartsProcessRecord box;
    box.InvNmbr = 34953;
    box.Rqst = QString::fromLatin1(PartsInstruction::PriceAndAvailability);
    box.Notes = QStringLiteral("first");
    EXPECT_EQ(AppendPartsProcess(a, box), 1);
    // A torn tail of a stopped append is written over by the next box.
    first.writeFile(a.paths.PrtsPrcsPath, first.readFile(a.paths.PrtsPrcsPath) + QByteArray(60, 'x'));
    // The file is 168 + 60 = 228 bytes, which holds one whole record, so the torn part is not
    // counted and the next box becomes number 2.
    EXPECT_EQ(PartsProcessCount(b), 1);
    box.Notes = QStringLiteral("second");
    EXPECT_EQ(AppendPartsProcess(b, box), 2);
    EXPECT_EQ(first.readFile(a.paths.PrtsPrcsPath).size(), 2 * PartsProcessRecord::Length);
    EXPECT_EQ(ReadPartsProcess(a, 1).Notes.trimmed(), QStringLiteral("first"));
    EXPECT_EQ(ReadPartsProcess(a, 2).Notes.trimmed(), QStringLiteral("second"));
    EXPECT_FALSE(a.catalogue.isOpen(partsrequest::PrtsPrcs));

    ExclusiveWriteSection held(b, b.paths.PrtsPrcsPath);
    EXPECT_THROW(AppendPartsProcess(a, box), FileError);
    // Counting works while the other station still holds the write section, and the refused box is
    // not in the count.
    EXPECT_EQ(PartsProcessCount(a), 2);
}

// Scans read a request's numbers at fixed places without decoding the record: the
// places must be the ones the record is written with.
TEST(PartsRequestNumbersTest, TheNumbersReadAloneAreTheOnesTheRecordHolds)
{
    // With Mark at -1 and three different numbers, a read that starts at a wrong place gives a
    // wrong value instead of a matching zero. The invoice 123456 does not fit in two bytes, so a
    // read of the wrong width shows as well.
    PartsRequestRecord request;
    request.Mark = -1;
    request.InvNmbr = 123456;
    request.RqstNmbr = 3;
    request.RqstQty = 7;
    request.Tech = QStringLiteral("RM");
    const PartsRequestNumbers numbers = PartsRequestNumbersOf(request.toRecord());
    EXPECT_EQ(numbers.invoice, 123456);
    EXPECT_EQ(numbers.request, 3);
    EXPECT_EQ(numbers.count, 7);
}

} // namespace
} // namespace wf
