/*
 * Tests the parts ordering logic without a window: which lines each view lists, how money and
 * contact texts convert, and what the write functions leave in the request and box files. A
 * request holds eight slots, each 0 or the record number of a box, so tests append boxes first and
 * link them afterwards. CreatePartsLineList turns the files into lines, and a line is a snapshot
 * that the write functions check against the files before they change anything. Refused writes are
 * proved by comparing whole files before and after.
 */
#include "parts/partsordering.h"

#include "core/numbers.h"
#include "core/records.h"
#include "core/station.h"
#include "files/partsrequest.h"
#include "parts/partsrequest_fixture.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "support/test_station.h"

#include <QDate>
#include <QtEndian>

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace wf {
namespace {

using test::boxOf;
using test::requestOf;
using test::TestStation;

// One day for each step a box goes through: Dec1 for the inquiry, Dec5 for the confirmation, Dec9
// for the receipt. A 0 in those fields means the step has not happened.
const double Dec1 = toStoredDate(QDate(2026, 12, 1));
const double Dec5 = toStoredDate(QDate(2026, 12, 5));
const double Dec9 = toStoredDate(QDate(2026, 12, 9));

// A request filed with its boxes: the boxes appended first, then the request linking
// them in the given slotList. Returns the request's record.
qint64 fileRequest(Station& station, PartsRequestRecord request, const std::vector<PartsProcessRecord>& boxes,
                   const std::vector<int>& slotList = {})
{
    for (size_t i = 0; i < boxes.size(); ++i) {
        // Slots count from 1 and the array from 0. With slots {1, 3} the second box lands in
        // LineLinks[2] and slot 2 stays 0.
        const int slot = slotList.empty() ? int(i) + 1 : slotList[i];
        request.LineLinks[size_t(slot - 1)] = qint32(AppendPartsProcess(station, boxes[i]));
    }
    return AppendPartsRequest(station, request);
}

// A request with several boxes has several lines; the set reduces them to one entry for each
// invoice, so its size counts invoices and not lines.
std::set<qint32> invoicesListed(const PartsLineList& list)
{
    std::set<qint32> invoices;
    for (const PartsLine& line : list.lines)
        invoices.insert(line.invoice);
    return invoices;
}

QByteArray fileBytes(const TestStation& t, const QString& path)
{
    return t.readFile(path);
}

TEST(PartsOrderingViewsTest, RequestsAtEveryStageListInTheViewsTheirBoxesPass)
{
    TestStation t;
    Station& s = t.station();
    // A request with at most one box, frozen at one point of its way, and the views that should
    // list it.
    struct Stage {
        qint32 invoice;
        const char* status;
        bool hasBox;
        const char* instruction;
        double inq, confirmed, received;
        const char* availability;
        float wholesale, sold;
        std::set<int> views;  // besides 0 (an empty target) and 9 (its own invoice)
    };
    // A zero that someone typed is kept as -0.01, apart from the 0 of an empty field, so a view
    // can tell a price of nothing from no price.
    const float TypedZero = PseudoVal(QStringLiteral("0"));
    // Neighbouring rows mostly differ in a field or two, which shows what moves a request on. 1003
    // has been asked about and is in view 3; an answer with a cost puts 1004 in view 6; a selling
    // price puts 1005 in view 4; approval sends 1006 back to view 2 until it is confirmed.
    const Stage stages[] = {
        {1001, "Tentative", false, "", 0, 0, 0, "", 0, 0, {1, 2, 8}},
        {1002, "Tentative", true, "P&A Only", 0, 0, 0, "", 0, 0, {1, 2, 8}},
        {1003, "Tentative", true, "P&A Only", Dec1, 0, 0, "", 0, 0, {1, 3, 8}},
        {1004, "Tentative", true, "P&A Only", Dec1, 0, 0, "i/s", 40, 0, {1, 6, 8}},
        {1005, "Tentative", true, "P&A Only", Dec1, 0, 0, "i/s", 40, 65, {1, 4, 8}},
        {1006, "Approved", true, "Ship if I/S", Dec1, 0, 0, "i/s", 40, 65, {1, 2, 8}},
        {1007, "Approved", true, "Ship if I/S", Dec1, Dec5, 0, "i/s", 40, 65, {1, 5, 8}},
        {1008, "Approved", true, "Ship if I/S", Dec1, Dec5, Dec9, "i/s", 40, 0, {1, 6, 8}},
        {1009, "Approved", true, "Ship if I/S", Dec1, Dec5, Dec9, "i/s", 40, 65, {1, 7, 8}},
        // A typed-zero price is filled in: complete, but no price above 0 for view 4.
        {1010, "Tentative", true, "P&A Only", Dec1, 0, Dec9, "i/s", 0, TypedZero, {1, 7, 8}},
        {1011, "Declined", true, "P&A Only", Dec1, 0, 0, "", 0, 0, {1, 3, 7, 8}},
        {1012, "Tentative", true, "dormant ", Dec1, 0, 0, "", 0, 0, {1, 7, 8}},
        // Waiting for approval needs a price above 0: a typed zero is not.
        {1013, "Tentative", true, "P&A Only", Dec1, 0, 0, "i/s", 0, TypedZero, {1, 8}},
    };
    for (const Stage& stage : stages) {
        PartsRequestRecord request = requestOf(stage.invoice, 1, 1, "door seal");
        request.RqstStatus = QString::fromLatin1(stage.status);
        std::vector<PartsProcessRecord> boxes;
        // Without a box the request keeps eight empty slots, and the list must still show it.
        if (stage.hasBox) {
            PartsProcessRecord box = boxOf(stage.invoice, stage.instruction);
            box.InqDate = stage.inq;
            box.Confirmed = stage.confirmed;
            box.Received = stage.received;
            box.Availability = QString::fromLatin1(stage.availability);
            box.Wholesale = stage.wholesale;
            box.Sold = stage.sold;
            boxes.push_back(box);
        }
        fileRequest(s, request, boxes);
    }
    std::map<int, std::set<qint32>> listed;
    // Listing is not a pure read: the Complete view writes archive marks into the requests, so
    // views built after it work on the marked file.
    for (int view = 0; view < partsview::Count; ++view) {
        const QString target = view == partsview::FindCustomer ? QStringLiteral("smith") : QString();
        listed[view] = invoicesListed(CreatePartsLineList(s, view, target));
    }
    for (const Stage& stage : stages) {
        // Compares both ways, so a request that turns up in a view it should not be in fails just
        // like one that is absent.
        for (int view = 1; view <= 8; ++view)
            EXPECT_EQ(listed[view].count(stage.invoice) == 1, stage.views.count(view) == 1)
                << "invoice " << stage.invoice << " in view " << view;
        EXPECT_EQ(listed[partsview::FindPartNumber].count(stage.invoice), 1u) << stage.invoice;
    }
    // An invoice search with an empty target lists nothing, whereas the part number search with an
    // empty target, just above, lists every stage.
    EXPECT_TRUE(listed[partsview::FindInvoice].empty());

    // Searches: a part number's beginning, a customer's, an invoice's whole number.
    EXPECT_EQ(invoicesListed(CreatePartsLineList(s, partsview::FindPartNumber, QStringLiteral("wp-2"))).size(), 12u);
    // One character more than the stored WP-22, so no part number begins with it. The search for
    // wp-2 before it finds 12 of the 13 invoices, as 1001 has no box to hold a number.
    EXPECT_TRUE(CreatePartsLineList(s, partsview::FindPartNumber, QStringLiteral("WP-22X")).lines.isEmpty());
    EXPECT_TRUE(CreatePartsLineList(s, partsview::FindCustomer, QStringLiteral("Jones")).lines.isEmpty());
    EXPECT_EQ(invoicesListed(CreatePartsLineList(s, partsview::FindInvoice, QStringLiteral("1005"))),
              std::set<qint32>{1005});
    // 100 begins the invoices 1001 to 1009, yet none is listed, because an invoice has to match as
    // a whole.
    EXPECT_TRUE(CreatePartsLineList(s, partsview::FindInvoice, QStringLiteral("100")).lines.isEmpty());
}

TEST(PartsOrderingViewsTest, ViewSevenMarksCompleteRequestsAndViewTwoDropsConfirmedOnes)
{
    TestStation t;
    Station& s = t.station();
    // Three kinds of box: onOrder is confirmed but not received, done is received and priced, and
    // asked has no dates at all.
    PartsProcessRecord onOrder = boxOf(2001, "Ship if I/S");
    onOrder.InqDate = Dec1;
    onOrder.Confirmed = Dec5;
    PartsProcessRecord done = onOrder;
    done.Received = Dec9;
    done.Sold = 80;
    PartsProcessRecord asked = boxOf(2001, "P&A Only");

    PartsRequestRecord declined = requestOf(2001, 1, 4, "belt");
    declined.RqstStatus = QStringLiteral("Declined");
    // The box itself is untouched; the declined status is what completes this request.
    const qint64 complete = fileRequest(s, declined, {asked});
    // One box is still on order, so the request as a whole is not complete.
    const qint64 half = fileRequest(s, requestOf(2001, 2, 4, "pump"), {onOrder, done});
    PartsRequestRecord deleted = requestOf(2001, 3, 4, "knob");
    // The request already carries a deletion mark, -1, which the archive mark must not replace
    // although its box is done.
    deleted.Mark = -1;
    const qint64 keepsDeletion = fileRequest(s, deleted, {done});
    PartsRequestRecord boxless = requestOf(2001, 4, 4, "lid");
    boxless.RqstStatus = QStringLiteral("Declined");
    const qint64 noBox = fileRequest(s, boxless, {});
    // View 2: an unconfirmed box without an inquiry passes, but a confirmed sibling drops it.
    const qint64 dropped = fileRequest(s, requestOf(2002, 1, 1, "hose"), {asked, onOrder});

    const PartsLineList seven = CreatePartsLineList(s, partsview::Complete, QString());
    // Only the request whose boxes all pass and whose mark was still free is reported as marked.
    EXPECT_EQ(seven.markedForArchive, QList<qint64>{complete});
    QList<qint64> requests;
    for (const PartsLine& line : seven.lines)
        requests.append(line.LineRequest);
    // half appears twice, once for each box: a passing box brings its siblings into the list, and
    // LinePasses tells them apart. noBox is absent, declined or not.
    EXPECT_EQ(requests, (QList<qint64>{complete, half, half, keepsDeletion}));
    EXPECT_FALSE(seven.lines[1].LinePasses);
    EXPECT_TRUE(seven.lines[2].LinePasses);
    // Read back from the file: 1 is the archive mark just written, 0 is no mark, and -1 is the
    // deletion left as it was.
    EXPECT_EQ(ReadPartsRequest(s, complete).Mark, 1);
    EXPECT_EQ(ReadPartsRequest(s, half).Mark, 0);
    EXPECT_EQ(ReadPartsRequest(s, keepsDeletion).Mark, -1);
    EXPECT_EQ(ReadPartsRequest(s, noBox).Mark, 0);

    const PartsLineList two = CreatePartsLineList(s, partsview::NeedingInquiry, QString());
    // Its first box alone would qualify for this view, so this fails if the boxes are judged one
    // at a time.
    for (const PartsLine& line : two.lines)
        EXPECT_NE(line.LineRequest, dropped);
    EXPECT_NE(std::find_if(two.lines.begin(), two.lines.end(), [&](const PartsLine& l) { return l.LineRequest == noBox; }),
              two.lines.end());
}

TEST(PartsOrderingViewsTest, ViewKeysAndCaptions)
{
    // A view can be chosen by digit or by letter: 7 and d both give view 7. A key without a view
    // gives an empty optional and not view 0, which is a real view.
    EXPECT_EQ(ViewOfKey(QLatin1Char('7')), 7);
    EXPECT_EQ(ViewOfKey(QLatin1Char('d')), 7);
    EXPECT_EQ(ViewOfKey(QLatin1Char('M')), 0);
    EXPECT_EQ(ViewOfKey(QLatin1Char('i')), 9);
    EXPECT_FALSE(ViewOfKey(QLatin1Char('x')).has_value());
    EXPECT_EQ(ViewCaption(1), QStringLiteral("A L L    I T E M S    I N    C U R R E N T    F I L E"));
    // With 4 as the second argument the limit is passed at 141 but not at 140.
    EXPECT_TRUE(PartsPurgeAdvised(141, 4));
    EXPECT_FALSE(PartsPurgeAdvised(140, 4));
}

TEST(PartsOrderingListTest, LinesFollowTheSlotsAndALinkPastTheEndIsRepaired)
{
    TestStation t;
    Station& s = t.station();
    PartsProcessRecord first = boxOf(34953, "P&A Only");
    first.PartNumber = QStringLiteral("AA-1");
    // The boxes become records 1, 2 and 3 in slots 1, 2 and 4; the gap at slot 3 shows that lines
    // carry the slot and not a running number.
    const qint64 r = fileRequest(s, requestOf(34953, 2, 2, "motor"),
                                 {first, boxOf(34953, "P&A Only"), boxOf(34953, "Will Call")}, {1, 2, 4});
    // A second request links the last box again, one past the end, and the first box
    // once more (behind the boxes already walked).
    PartsRequestRecord broken = requestOf(34953, 1, 2, "belt");
    // By slot: 1 links box 3, 3 links 77 where only three boxes exist, and 5 links box 1. Slot 3
    // is the one to be repaired.
    broken.LineLinks = {3, 0, 77, 0, 1, 0, 0, 0};
    const qint64 bad = AppendPartsRequest(s, broken);
    const QByteArray before = fileBytes(t, s.paths.PrtsRqstPath);

    // Only box 1, AA-1, matches. Every other box of both requests is listed as well, with
    // LinePasses false, and the bad slot gives no line.
    const PartsLineList list = CreatePartsLineList(s, partsview::FindPartNumber, QStringLiteral("aa"));
    struct Line {
        qint64 request;
        int slot;
        qint64 box;
        bool passes;
    };
    const Line expected[] = {{r, 1, 1, true}, {r, 2, 2, false}, {r, 4, 3, false}, {bad, 1, 3, false}, {bad, 5, 1, true}};
    // The loop below indexes five lines, so a shorter list has to stop the test here.
    ASSERT_EQ(list.lines.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list.lines[i].LineRequest, expected[i].request) << i;
        EXPECT_EQ(list.lines[i].LineBox, expected[i].slot) << i;
        EXPECT_EQ(list.lines[i].LineBoxRecord, expected[i].box) << i;
        EXPECT_EQ(list.lines[i].LinePasses, expected[i].passes) << i;
    }
    EXPECT_EQ(list.corruptRequests, QList<qint64>{bad});
    EXPECT_EQ(PartsCorruptionText(bad).left(48), QStringLiteral("There is a corruption in PartsRequest record # 2"));

    // Only the bad link's four bytes changed.
    QByteArray repaired = before;
    // One record length skips the first request, and 8 bytes past the start of the links, two
    // links of four bytes, lies slot 3. Writing 0 there must account for the entire difference.
    qToLittleEndian<qint32>(0, repaired.data() + PartsRequestRecord::Length + PartsRequestRecord::LineLinksAt + 8);
    EXPECT_EQ(fileBytes(t, s.paths.PrtsRqstPath), repaired);
    // A second listing finds nothing corrupt, because the first one wrote the repair to the file.
    EXPECT_TRUE(CreatePartsLineList(s, partsview::AllItems, QString()).corruptRequests.isEmpty());
}

// The views test fields taken straight from a record's bytes. This writes a full record with
// distinct values and checks that each field is picked up from its proper place.
TEST(PartsOrderingListTest, TheTestedFieldsStandWhereTheRecordsKeepThem)
{
    PartsRequestRecord request = requestOf(123456, 3, 4, "valve");
    request.Mark = -1;
    // A negative link and one in the last slot are included: all eight must come back unchanged,
    // since the extraction does not judge them.
    request.LineLinks = {5, -1, 0, 9, 0, 0, 0, 12};
    const QByteArray r = request.toRecord();
    const PartsRequestTested rt = PartsRequestTestedOf(r);
    EXPECT_EQ(rt.mark, -1);
    EXPECT_EQ(rt.invoice, 123456);
    EXPECT_EQ(rt.requestNumber, 3);
    // Texts stay as padded bytes in the file's code page, here 15 wide, so comparisons have to
    // allow for the trailing blanks.
    EXPECT_EQ(rt.customer, toCp1252(request.Customer).leftJustified(15, ' '));
    EXPECT_EQ(rt.status, QByteArray("Tentative  "));
    EXPECT_EQ(rt.links, request.LineLinks);

    PartsProcessRecord box = boxOf(1, "Ship or b/o");
    box.InqDate = Dec1;
    box.Confirmed = Dec5;
    box.Received = Dec9;
    box.Availability = QStringLiteral("b/o");
    box.Wholesale = 12.5f;
    // The value of a typed zero, compared exactly: it must not come back rounded or as 0.
    box.Sold = -0.01f;
    const QByteArray b = box.toRecord();
    const PartsProcessTested bt = PartsProcessTestedOf(b);
    EXPECT_EQ(bt.instruction, QByteArray("Ship or b/o"));
    EXPECT_EQ(bt.partNumber, QByteArray("WP-22           "));
    EXPECT_EQ(bt.availability, QByteArray("b/o       "));
    EXPECT_EQ(bt.inqDate, Dec1);
    EXPECT_EQ(bt.confirmed, Dec5);
    EXPECT_EQ(bt.received, Dec9);
    EXPECT_EQ(bt.wholesale, 12.5f);
    EXPECT_EQ(bt.sold, -0.01f);
}

// Takes each text to its value and back. An empty field is 0 and shows as nothing, while a typed
// zero, or a text without a number such as n/c, is -0.01 and shows as 0.00. Real negatives are
// shown in brackets.
TEST(PartsOrderingMoneyTest, PseudoValAndPseudoUnValKeepTheMoneyConvention)
{
    struct Case {
        const char* text;
        float value;
        const char* shown;
    };
    // A comma counts as a thousands mark only before exactly three digits: 1,250 is 1250, but
    // 12,50 stops at 12 and 1,2345 at 1. A currency sign before the number and words after it are
    // passed over.
    const Case cases[] = {
        {"", 0, ""},          {"   ", 0, ""},         {"0", -0.01f, "0.00"},       {"0.00", -0.01f, "0.00"},
        {"n/c", -0.01f, "0.00"}, {"12.5", 12.5f, "12.50"}, {"12,50", 12, "12.00"},      {"1,250", 1250, "1250.00"},
        {"$1,250.00", 1250, "1250.00"}, {"1,2345", 1, "1.00"}, {"1,250,000", 1250000, "1250000.00"},
        {"-2", -2, "(2.00)"}, {" $153.35 ea", 153.35f, "153.35"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PseudoVal(QString::fromLatin1(c.text)), c.value) << c.text;
        EXPECT_EQ(PseudoUnVal(c.value), QString::fromLatin1(c.shown)) << c.text;
    }
}

TEST(PartsOrderingMoneyTest, EveryContactLetterHasItsWord)
{
    // Letter case does not matter for the letters tried both ways or in lower case; an unknown
    // letter and an empty one both give an empty word.
    const std::pair<const char*, const char*> cases[] = {{"V", "Voice"}, {"f", "Fax"}, {"L", "Lmor"},
                                                         {"I", "InPrsn"}, {"i", "InPrsn"}, {"X", ""}, {"", ""}};
    for (const auto& [letter, word] : cases)
        EXPECT_EQ(GetContactModeName(QString::fromLatin1(letter)), QString::fromLatin1(word)) << letter;
}

// ---- Writes ------------------------------------------------------------------------

class PartsLineWrites : public ::testing::Test {
protected:
    TestStation t;
    Station& s = t.station();

    // Builds a fresh list on each call, so the line matches the files at that moment. The index
    // counts from 0, and one past the end gives a default line instead of failing.
    PartsLine lineOf(int view, int index)
    {
        const PartsLineList list = CreatePartsLineList(s, view, QString());
        return list.lines.value(index);
    }
    QByteArray requests() const { return t.readFile(s.paths.PrtsRqstPath); }
    QByteArray boxes() const { return t.readFile(s.paths.PrtsPrcsPath); }
};

TEST_F(PartsLineWrites, AnExtraBoxTakesTheFirstFreeSlotAndANinthIsRefused)
{
    const qint64 r = fileRequest(s, requestOf(34953, 1, 1, "belt"), {boxOf(34953, "P&A Only"), boxOf(34953, "P&A Only")},
                                 {1, 3});
    const PartsLine line = lineOf(partsview::AllItems, 0);
    ASSERT_EQ(AddPartsInquiryBox(s, line), PartsLineWrite::Written);
    const PartsRequestRecord request = ReadPartsRequest(s, r);
    // Slots 1 and 3 held boxes 1 and 2. The new box is record 3 at the end of the file but goes
    // into slot 2, the first free one.
    EXPECT_EQ(request.LineLinks, (std::array<qint32, 8>{1, 3, 2, 0, 0, 0, 0, 0}));
    PartsProcessRecord blank;
    blank.InvNmbr = 34953;
    // The new box is blank except for the invoice number, which ties it to its request's job.
    EXPECT_EQ(boxes().mid(2 * PartsProcessRecord::Length), blank.toRecord());

    // Three slots are taken, so five more boxes fill all eight.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(AddPartsInquiryBox(s, line), PartsLineWrite::Written);
    const QByteArray full = requests();
    const QByteArray fullBoxes = boxes();
    // The refusal must come before the box is appended; otherwise a box that no request links
    // would be left in the file.
    EXPECT_EQ(AddPartsInquiryBox(s, line), PartsLineWrite::NoFreeSlot);
    EXPECT_EQ(requests(), full);
    EXPECT_EQ(boxes(), fullBoxes);

    fileRequest(s, requestOf(40001, 1, 1, "pump"), {});
    EXPECT_EQ(AddPartsInquiryBox(s, lineOf(partsview::AllItems, 8)), PartsLineWrite::NoFirstBox);
    EXPECT_EQ(boxes(), fullBoxes);
}

TEST_F(PartsLineWrites, DeletingABoxUnlinksItAndMarksItAndAStaleLineWritesNothing)
{
    const qint64 r = fileRequest(s, requestOf(34953, 1, 1, "belt"),
                                 {boxOf(34953, "P&A Only"), boxOf(34953, "P&A Only"), boxOf(34953, "Will Call")});
    // Kept for use after the deletion too, where it plays a line that has gone stale.
    const PartsLine second = lineOf(partsview::AllItems, 1);
    ASSERT_EQ(DeletePartsInquiryBox(s, second), PartsLineWrite::Written);
    // Slot 2 is emptied and box 3 stays in slot 3; the slots do not close up. The box record
    // itself remains in the file, marked -1, so other record numbers still hold.
    EXPECT_EQ(ReadPartsRequest(s, r).LineLinks, (std::array<qint32, 8>{1, 0, 3, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ReadPartsProcess(s, 2).Mark, -1);
    QList<int> slotList;
    for (const PartsLine& l : CreatePartsLineList(s, partsview::AllItems, QString()).lines)
        slotList.append(l.LineBox);
    EXPECT_EQ(slotList, (QList<int>{1, 3}));

    // The same line again: its slot no longer links its box.
    const QByteArray before = requests() + boxes();
    // Slot 2 is now 0 while the line still names box 2. That mismatch is what makes both writes
    // answer Gone.
    EXPECT_EQ(DeletePartsInquiryBox(s, second), PartsLineWrite::Gone);
    EXPECT_EQ(AddPartsInquiryBox(s, second), PartsLineWrite::Gone);
    EXPECT_EQ(requests() + boxes(), before);
    PartsLine none = lineOf(partsview::AllItems, 0);
    // A line without a box has nothing to delete, which is told apart from a box that has
    // disappeared.
    none.LineBoxRecord = 0;
    EXPECT_EQ(DeletePartsInquiryBox(s, none), PartsLineWrite::NoBox);
}

TEST_F(PartsLineWrites, ARequestMovedElsewhereIsFoundByItsNumbersAndOneGoneIsRefused)
{
    fileRequest(s, requestOf(34953, 1, 1, "belt"), {});
    // The line remembers the request as record 1, which is no longer true after the file is
    // rewritten.
    const PartsLine listed = lineOf(partsview::AllItems, 0);
    // Another station's purge rewrote the file: the request now stands second.
    QFile::remove(s.paths.PrtsRqstPath);
    AppendPartsRequest(s, requestOf(40001, 1, 1, "pump"));
    AppendPartsRequest(s, requestOf(34953, 1, 1, "belt"));
    // Record 1 now belongs to invoice 40001, so trusting the remembered position would mark the
    // wrong request.
    ASSERT_EQ(MarkPartsRequestForArchive(s, listed), PartsLineWrite::Written);
    EXPECT_EQ(ReadPartsRequest(s, 1).Mark, 0);
    EXPECT_EQ(ReadPartsRequest(s, 2).Mark, 1);

    PartsRowTexts row;
    row.txtRef = QStringLiteral("34953-1-1");
    row.txtInqDt = QStringLiteral("12/16/26 9:05 am");
    QFile::remove(s.paths.PrtsRqstPath);
    AppendPartsRequest(s, requestOf(40001, 1, 1, "pump"));
    const QByteArray before = requests();
    // The request is nowhere in the file. Recording has to give up before it appends a box, which
    // is why the box file is still empty at the end.
    EXPECT_EQ(RecordPartsLine(s, listed, row, 34953).outcome, PartsLineWrite::Gone);
    EXPECT_EQ(MarkPartsRequestForArchive(s, listed), PartsLineWrite::Gone);
    EXPECT_EQ(requests(), before);
    EXPECT_TRUE(boxes().isEmpty());
}

// A row as it might stand on the screen. The part number has blanks around it and small letters,
// the description has two blanks inside, and the contact is a word, so tests can see what is
// tidied on the way to the files.
PartsRowTexts rowFor(const QString& ref)
{
    PartsRowTexts row;
    row.txtRef = ref;
    row.txtAppl = QStringLiteral("Washer");
    row.txtMk = QStringLiteral("Kelvane");
    row.txtMdl = QStringLiteral("KW-2000");
    row.txtSrl = QStringLiteral("S-77");
    row.txtCstmr = QStringLiteral("Smithson");
    row.txtDesc = QStringLiteral("door  seal");
    row.txtInst = QStringLiteral("Tentative");
    row.txtRqst = QStringLiteral("P&A Only");
    row.txtVndr = QStringLiteral("ACME");
    row.txtMthd = QStringLiteral("InPrsn");
    row.txtPrtNmbr = QStringLiteral(" wp-22 ");
    return row;
}

TEST_F(PartsLineWrites, RecordingABoxlessLineWritesTheNextBoxAndLinksIt)
{
    // Takes record 1, so the new box must become record 2 and a link that merely repeats the slot
    // number would show.
    AppendPartsProcess(s, boxOf(777, "P&A Only"));  // someone else's box
    const qint64 r = fileRequest(s, requestOf(34953, 2, 2, "door seal"), {});
    const PartsLine line = lineOf(partsview::AllItems, 0);
    PartsRowTexts row = rowFor(QStringLiteral("34953-2-1"));
    row.txtInqDt = QStringLiteral("12/16/26 9:05 am");
    row.txtSld = QStringLiteral("0");
    row.txtNts = QStringLiteral("[rush]");

    const PartsLineRecorded recorded = RecordPartsLine(s, line, row, 34953);
    ASSERT_EQ(recorded.outcome, PartsLineWrite::Written);
    EXPECT_EQ(recorded.boxRecord, 2);
    // Built by hand from the row: the part number is trimmed and in capitals, InPrsn is back to
    // its letter I, and the typed 0 is stored as -0.01.
    PartsProcessRecord expected;
    expected.InvNmbr = 34953;
    expected.Rqst = QStringLiteral("P&A Only");
    expected.Vendor = QStringLiteral("ACME");
    expected.InqDate = toStoredDate(QDateTime(QDate(2026, 12, 16), QTime(9, 5)));
    expected.Method = QStringLiteral("I");
    expected.PartNumber = QStringLiteral("WP-22");
    expected.Sold = -0.01f;
    expected.Notes = QStringLiteral("[rush]");
    EXPECT_EQ(boxes().mid(PartsProcessRecord::Length), expected.toRecord());
    // The double blank in the description is stored as typed; besides that, only slot 1 changes,
    // from 0 to box 2.
    PartsRequestRecord linked = requestOf(34953, 2, 2, "door  seal");
    linked.LineLinks[0] = 2;
    EXPECT_EQ(requests().mid((r - 1) * PartsRequestRecord::Length, PartsRequestRecord::Length), linked.toRecord());

    const PartsHistoryNote note = HistoryNoteOfRecording(recorded, row, *s.env.clock);
    // The inquiry date is new with this recording, and that is what the note reports.
    EXPECT_EQ(note.text, QStringLiteral("snt inqry re door  seal"));
    EXPECT_EQ(note.status, 5);

    // Recorded again with no new date: no note.
    PartsLine again = line;
    // The line now has to name the box that the first recording created, or it would no longer
    // agree with the file.
    again.LineBoxRecord = 2;
    EXPECT_TRUE(HistoryNoteOfRecording(RecordPartsLine(s, again, row, 34953), row, *s.env.clock).text.isEmpty());
}

TEST_F(PartsLineWrites, TheNoteFollowsTheStepTheDatesComplete)
{
    struct Case {
        const char* instruction;
        const char* inq;
        const char* confirmed;
        const char* expected;
        const char* received;
        const char* note;
        int status;
    };
    // The latest step with a valid date decides. The second row has inquiry and confirmation dates
    // and gets the confirmation note; in the fourth, 2/30/95 is no date, so the inquiry note
    // remains. An instruction to ship turns the inquiry into an order, and checking in gives
    // status 1 instead of 5.
    const Case cases[] = {
        {"ship or B/O", "12/16/26", "", "12/20/26", "", "ordrd a door  seal, expctng a wp-22 by 12/20/26", 5},
        {"P&A Only", "12/16/26", "12/16/26", "12/20/26", "",
         "cnfrmrd WP-22 door seal order w/ACME, expctng 12/20/26", 5},
        {"P&A Only", "", "", "", "12/18/26", "chckd in WP-22 door  seal", 1},
        {"P&A Only", "12/16/26", "2/30/95", "", "", "snt inqry re door  seal", 5},
    };
    for (const Case& c : cases) {
        PartsRowTexts row = rowFor(QStringLiteral("34953-1-1"));
        row.txtRqst = QString::fromLatin1(c.instruction);
        row.txtInqDt = QString::fromLatin1(c.inq);
        row.txtCnfrmd = QString::fromLatin1(c.confirmed);
        row.txtExpctd = QString::fromLatin1(c.expected);
        row.txtRcvd = QString::fromLatin1(c.received);
        // Nothing is written to file here: a default result with only a part number takes the
        // place of RecordPartsLine's. The order note shows the row's wp-22, the other two that
        // name a part show the box's WP-22.
        PartsLineRecorded recorded;
        recorded.boxWritten.PartNumber = QStringLiteral("WP-22");
        const PartsHistoryNote note = HistoryNoteOfRecording(recorded, row, *s.env.clock);
        EXPECT_EQ(note.text, QString::fromLatin1(c.note)) << c.note;
        EXPECT_EQ(note.status, c.status) << c.note;
    }
}

TEST(PartsOrderingReferenceTest, TheInvoiceIsTheNumberBeforeTheFirstDash)
{
    EXPECT_EQ(PartsReferenceInvoice(QStringLiteral("34953-2-3")), 34953);
    EXPECT_EQ(PartsReferenceInvoice(QStringLiteral("123456-1-1")), 123456);
    // A leading zero is dropped from the number and does not make it invalid.
    EXPECT_EQ(PartsReferenceInvoice(QStringLiteral("01234-2-1")), 1234);
    EXPECT_FALSE(PartsReferenceInvoice(QStringLiteral("-1-1")).has_value());
    EXPECT_FALSE(PartsReferenceInvoice(QStringLiteral("abc-1-1")).has_value());
    // Six digits are accepted above and seven are refused here. As with a missing or non-numeric
    // invoice, the answer is an empty optional and not 0.
    EXPECT_FALSE(PartsReferenceInvoice(QStringLiteral("1234567-1")).has_value());
}

} // namespace
} // namespace wf
