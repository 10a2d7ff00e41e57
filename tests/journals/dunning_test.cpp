// Standard dunning and the high-volume-client aging: which receivables are past due, the
// merge names, the data file's lines and grouping, the notch-up and its re-check, the
// age brackets and the aging summary's text.

#include "journals/dunning.h"

#include "core/station.h"
#include "journals/receivables.h"
#include "customers/grid.h"
#include "journals/dunning_fixture.h"
#include "platform/ui/printing.h"
#include "support/pictures.h"
#include "support/recording_canvas.h"
#include "support/test_station.h"

#include <gtest/gtest.h>

#include <QDir>

#include <memory>

namespace wf {
namespace {

using test::TestStation;


// A table with one high-volume client. The count goes with the two lists, in which the name and
// its code share an index.
HvcAbbreviationTable clients()
{
    HvcAbbreviationTable t;
    t.QuickEntryCount = 1;
    t.QuickEntryNames = {QStringLiteral("AMERICAN BUILDERS WARRANTY")};
    t.QuickEntryCodes = {QStringLiteral("ABC")};
    return t;
}

TEST(DunningTest, PastDueByCalendarMonthBalanceAndClientName)
{
    // The month decides and not the number of days: on December 1 a sale one day old is past due,
    // while on December 31 one of 30 days isn't.
    const QDate first(2026, 12, 1);
    struct Case {
        QDate today;
        QByteArray date;
        // Single-precision values, as the fixture's records take them. 100.5 is exact in binary,
        // so the third case lies right on the limit, and a balance has to be above 0.50 to count.
        float total, paid;
        QByteArray name;
        bool listed;
    } cases[] = {
        {first, "113026", 100, 0, "Jones, Amy", true},            // the last day of last month
        {QDate(2026, 12, 31), "120126", 100, 0, "Jones, Amy", false}, // earlier this month, 30 days old
        {first, "103026", 100.5f, 100, "Jones, Amy", false},       // a balance of exactly 0.50
        {first, "103026", 100.51f, 100, "Jones, Amy", true},       // 0.51
        {first, "103026", 100, 0, "ABC-Jones [PO 55]", false},     // a high-volume client's
        {first, "103026", 100, 0, "abc-Jones [PO 55]", false},     // whatever the letter case
        {first, "103026", 100, 0, "ABC Jones", true},              // no hyphen: an ordinary name
        {first, "13xx26", 100, 0, "Jones, Amy", false},            // no date
    };
    const HvcAbbreviationTable table = clients();
    for (const Case& c : cases)
        EXPECT_EQ(IsPastDueForDunning(test::DunningReceivable(c.date, 1, c.total, c.paid, c.name), c.today, table), c.listed)
            << c.date.constData() << " " << c.name.constData();
}

TEST(DunningTest, MergeNames)
{
    // With a comma the part behind it goes in front, which turns the file's surname-first names
    // into the form used in a letter.
    EXPECT_EQ(DunningMergeName(QStringLiteral("Smith, John")), QStringLiteral("John Smith"));
    EXPECT_EQ(DunningMergeName(QStringLiteral("Smith,John")), QStringLiteral("ohn Smith"));
    // Without a comma the name ends at the first double blank.
    EXPECT_EQ(DunningMergeName(QStringLiteral("Lindqvist Appliance  Supply")), QStringLiteral("Lindqvist Appliance"));
    // The outer blanks have to go before the search for a double blank, or this name would be cut
    // down to nothing.
    EXPECT_EQ(DunningMergeName(QStringLiteral("  Ace Rentals   ")), QStringLiteral("Ace Rentals"));
    // Nothing stands before the comma, so there is no surname to move and the text is kept.
    EXPECT_EQ(DunningMergeName(QStringLiteral(",Odd")), QStringLiteral(",Odd"));
}

TEST(DunningTest, LoadingTakesThePastDueInRecordOrder)
{
    TestStation t;
    Station& s = t.station();
    // The loading takes no date of its own, so the station's clock decides what is past due.
    t.clock.setFixed(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    s.HvcAbbreviations = clients();
    // Record 2 is of the current month and record 3 belongs to client ABC. Records 1 and 4 remain,
    // and they must keep their numbers in the file, since the notch-up later writes back by them.
    t.writeFile(s.paths.ARFilePath, test::DunningReceivable("113026", 20001, 80, 20, "Smith, John") +
                                        test::DunningReceivable("120126", 20002, 80, 0, "Smith, John") +
                                        test::DunningReceivable("093026", 20003, 50, 0, "ABC-Green [7781]") +
                                        test::DunningReceivable("083126", 20004, 40.25f, 0, "Ace Rentals", "9 Elm St", "3"));
    const std::vector<DunningListEntry> list = LoadPastDueReceivables(s);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].recordNumber, 1);
    EXPECT_EQ(list[0].mergeName, QStringLiteral("John Smith"));
    EXPECT_EQ(list[0].invoiceDate, QStringLiteral("11/30/26"));
    // The balance is the total less what was paid, 80 - 20.
    EXPECT_EQ(list[0].balance, 60.0);
    EXPECT_EQ(list[0].address, QStringLiteral("1402 W Alder St"));
    // The salutation and the attention flag come from the hand-laid record beneath
    // DunningReceivable, which replaces just the address and the notice code.
    EXPECT_EQ(list[0].salutation, QString::fromUtf8("Mr. L\u00e9vesque"));
    EXPECT_EQ(list[0].attention, QStringLiteral("N"));
    EXPECT_EQ(list[1].recordNumber, 4);
    EXPECT_EQ(list[1].noticeCode, QStringLiteral("3"));
    // A loaded receivable starts out selected, and the user takes out those that get no letter.
    EXPECT_TRUE(list[1].selected);
}

// Makes a list entry without a file. The city line and the salutation are the same for all, so
// entries differ by name and address alone when they are grouped. The selected flag keeps its
// default, which is on.
DunningListEntry entry(qint64 record, const char* name, const char* address, qint32 invoice, const char* date,
                       double balance, const char* code = "0")
{
    DunningListEntry e;
    e.recordNumber = record;
    e.mergeName = QString::fromLatin1(name);
    e.address = QString::fromLatin1(address);
    e.cityLine = QStringLiteral("Pinwarren, OR 97401");
    e.salutation = QStringLiteral("Dear Friend");
    e.invoiceNumber = invoice;
    e.invoiceDate = QString::fromLatin1(date);
    e.balance = balance;
    e.noticeCode = QString::fromLatin1(code);
    e.attention = QStringLiteral(" ");
    return e;
}

TEST(DunningTest, OneClientsSelectedInvoicesShareOneLine)
{
    std::vector<DunningListEntry> list = {
        entry(1, "John Smith", "1 Oak St", 20001, "10/15/26", 60, "1"),
        entry(2, "Ann Lee", "5 Fir Ave", 20002, "10/20/26", 12.5),
        entry(3, "John Smith", "1 Oak St", 20003, "11/01/26", 1234.5, "0"),
        entry(4, "John Smith", "1 OAK ST", 20004, "11/02/26", 10),  // another address: its own line
        entry(5, "John Smith", "1 Oak St", 20005, "11/03/26", 5),
        entry(6, "John Smith", "1 Oak St", 20006, "11/04/26", 7),   // set to N
    };
    // Same name and address as the first entry, so only the flag keeps this one out of John
    // Smith's line.
    list[5].selected = false;
    const DunningData data = MakeDunningData(list, QDate(2026, 12, 1));
    // The header and three clients. The index checks below need the four lines.
    ASSERT_EQ(data.lines.size(), 4);
    EXPECT_EQ(data.lines[0], DunningFileHeader);
    // A vertical tab parts the invoices inside their quoted field, so that a client's record still
    // takes one line of the file.
    const QChar vt(11);
    // A group stands where its first invoice was found, so John Smith comes before Ann Lee
    // although two of his invoices follow hers. From 10/15/26 to 12/01/26 is 47 days, and the
    // three invoices come to 60.00 + 1,234.50 + 5.00 = 1,299.50.
    EXPECT_EQ(data.lines[1], QStringLiteral("\"John Smith\",\"1 Oak St\",\"Pinwarren, OR 97401\",\"Dear Friend\",\" \","
                                            "\"10/15/26\t20001\t$60.00") +
                                 vt + QStringLiteral("11/01/26\t20003\t$1,234.50") + vt +
                                 QStringLiteral("11/03/26\t20005\t$5.00\",47,\"1\",3,\"$1,299.50\""));
    EXPECT_EQ(data.lines[2], QStringLiteral("\"Ann Lee\",\"5 Fir Ave\",\"Pinwarren, OR 97401\",\"Dear Friend\",\" \","
                                            "\"10/20/26\t20002\t$12.50\",42,\"0\",1,\"$12.50\""));
    // The address is compared with its letter case, so the capitals make another client of the
    // same street.
    EXPECT_TRUE(data.lines[3].startsWith(QStringLiteral("\"John Smith\",\"1 OAK ST\"")));
    // Five of the six entries are selected. Their total is 1,299.50 + 12.50 + 10.00 = 1,322.00.
    EXPECT_EQ(data.invoices, 5);
    EXPECT_EQ(data.clients, 3);
    EXPECT_DOUBLE_EQ(data.total, 1322.0);
}

TEST(DunningTest, QuotesInsideAFieldAreDoubledAndNothingSelectedGivesTheHeaderOnly)
{
    std::vector<DunningListEntry> list = {entry(1, "Bob \"Big\" Hale", "2 Pine", 7, "09/01/26", 1)};
    EXPECT_TRUE(MakeDunningData(list, QDate(2026, 12, 1)).lines[1].startsWith(QStringLiteral("\"Bob \"\"Big\"\" Hale\",")));

    list[0].selected = false;
    const DunningData none = MakeDunningData(list, QDate(2026, 12, 1));
    EXPECT_EQ(none.lines, QStringList{DunningFileHeader});
    // The question has to read properly for an empty file as well, with zero counts and a
    // formatted zero amount.
    EXPECT_TRUE(DunningFileCreatedQuestion(none).contains(
        QStringLiteral("representing 0 invoices, as applicable to 0 different clients")));
    EXPECT_TRUE(DunningFileCreatedQuestion(none).contains(QStringLiteral("receivables is $0.00.\r\n\r\nIf you")));
}

TEST(DunningTest, NoticeCodesCountUpAndStopAtNine)
{
    // The code is a single character in the record, so it stays at 9. A blank, an empty text or a
    // letter counts as 0 and gives 1.
    const std::pair<const char*, const char*> cases[] = {{"0", "1"}, {"1", "2"}, {"8", "9"}, {"9", "9"},
                                                         {" ", "1"}, {"", "1"},  {"X", "1"}};
    for (const auto& [code, next] : cases)
        EXPECT_EQ(NextNoticeCode(QString::fromLatin1(code)), QString::fromLatin1(next)) << code;
}

TEST(DunningTest, NotchUpRaisesTheSelectedAndSkipsARenumberedRecord)
{
    TestStation t;
    Station& s = t.station();
    t.clock.setFixed(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    t.writeFile(s.paths.ARFilePath, test::DunningReceivable("103026", 30001, 80, 0, "Smith, John", "1 Oak St", "0") +
                                        test::DunningReceivable("103026", 30002, 80, 0, "Smith, John", "1 Oak St", "1") +
                                        test::DunningReceivable("103026", 30003, 80, 0, "Smith, John", "1 Oak St", "5") +
                                        test::DunningReceivable("103026", 30004, 80, 0, "Ann Lee", "5 Fir", "2"));
    // The list is loaded before the changes below and goes stale on purpose.
    std::vector<DunningListEntry> list = LoadPastDueReceivables(s);
    ASSERT_EQ(list.size(), 4u);
    list[2].selected = false;
    // Another station changes a field of record 1 meanwhile and puts another sale at record 4.
    AccountsReceivableRecord changed = ReadReceivable(s, 1);
    changed.Salutation = QStringLiteral("Dr. Smith");
    WriteReceivable(s, 1, changed);
    AccountsReceivableRecord other = ReadReceivable(s, 4);
    // The record number still exists but now holds another invoice than the list's 30004. Raising
    // it would count a notice against the wrong sale.
    other.InvNmbr = 30999;
    WriteReceivable(s, 4, other);

    const NotchUpResult result = NotchUpNoticeCodes(s, list);
    // Records 1 and 2 are raised and record 4 is skipped. Record 3 was not selected, so it appears
    // in neither count.
    EXPECT_EQ(result.raised, 2);
    EXPECT_EQ(result.skipped, 1);
    EXPECT_EQ(ReadReceivable(s, 1).NoticeCode, QStringLiteral("1"));
    // The notch-up has to read the record again and change just the code. Writing back older
    // values would undo the other station's salutation.
    EXPECT_EQ(ReadReceivable(s, 1).Salutation.trimmed(), QStringLiteral("Dr. Smith"));
    EXPECT_EQ(ReadReceivable(s, 2).NoticeCode, QStringLiteral("2"));
    EXPECT_EQ(ReadReceivable(s, 3).NoticeCode, QStringLiteral("5"));
    EXPECT_EQ(ReadReceivable(s, 4).NoticeCode, QStringLiteral("2"));
    EXPECT_FALSE(NotchUpSkippedMessage(result).isEmpty());
    // Two raised and none skipped leaves nothing to tell, so the text is empty.
    EXPECT_TRUE(NotchUpSkippedMessage({2, 0}).isEmpty());
}

TEST(DunningTest, AgeBrackets)
{
    // Both ends of each bracket: 30, 60, 90 and 120 still belong to the lower one. A negative age,
    // from an invoice dated after today, lands in the last bracket.
    const std::pair<qint64, int> cases[] = {{0, 0},  {30, 0}, {31, 1},  {60, 1},  {61, 2},
                                            {90, 2}, {91, 3}, {120, 3}, {121, 4}, {-1, 4}};
    for (const auto& [age, bracket] : cases)
        EXPECT_EQ(HvcAgeBracket(age), bracket) << age;
}

TEST(DunningTest, ClientItemsAndTheAgingSummary)
{
    TestStation t;
    Station& s = t.station();
    // Passed to the loading directly, so this test needs no fixed clock.
    const QDate today(2026, 12, 16);
    t.writeFile(s.paths.ARFilePath, test::DunningReceivable("111626", 1, 100, 0, "ABC-Green [7781]") +   // 30 days
                                        test::DunningReceivable("111526", 2, 200, 50, "abc-Hill [7790]") + // 31 days
                                        test::DunningReceivable("121726", 3, 10, 0, "ABC-Ito [7801]") +    // -1
                                        test::DunningReceivable("081626", 4, 100.5f, 100, "ABC-Jay [7]") + // 0.50
                                        test::DunningReceivable("081626", 5, 40, 0, "ABC Kent") +          // no hyphen
                                        test::DunningReceivable("081626", 6, 40, 0, "ABD-Lund [1]"));
    const std::vector<HvcItem> items = LoadClientItems(s, QStringLiteral("ABC"), today);
    // The first three remain, as ABC is matched in any letter case. The others fall out for a
    // balance of just 0.50, a missing hyphen and another client's code.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].age, 30);
    EXPECT_EQ(items[1].age, 31);
    EXPECT_EQ(items[2].age, -1);
    const HvcAging aging = AgeClientItems(items);
    // The brackets are valued at the balance, so the second shows 200 - 50 = 150. The invoice
    // dated tomorrow, at age -1, is the one over 120 days. The totals are 100 + 200 + 10 = 310
    // invoiced, less 50 paid, makes 260. The average age is (30 + 31 - 1) / 3 = 20.
    const QString expected = QStringLiteral(
        "You currently show the following as due from this company:\r\n"
        "\r\n"
        "Zero to 30 days . . . 1 items, valued at $100.00\r\n"
        "31 to 60 days . . . . . 1 items, valued at $150.00\r\n"
        "61 to 90 days . . . . . 0 items, valued at $0.00\r\n"
        "91 to 120 days . . . . 0 items, valued at $0.00\r\n"
        "Over 120 days . . . . 1 items, valued at $10.00\r\n"
        "-----------------------------------------------------------------------------------------------\r\n"
        "Total receivables . . 3 items, originally invoiced at $310.00\r\n"
        "                                       less partials paid, totalling $50.00\r\n"
        "                                       ---------------------------------------------------------\r\n"
        "                                           makes current value of $260.00\r\n"
        "\r\n"
        "Average Age . . . . . . . . . . . . . 20 days\r\n"
        "\r\n"
        "Do you wish to print a dunning letter?");
    EXPECT_EQ(HvcAgingSummary(aging), expected);
}

} // namespace
} // namespace wf

namespace wf {
namespace {

// Items of the notice: n open items, each 100.00 with 25.00 paid.
std::vector<HvcItem> noticeItems(int n)
{
    std::vector<HvcItem> items;
    for (int i = 0; i < n; ++i) {
        HvcItem item;
        // Record numbers start at 1, while the invoice and purchase order numbers start from i =
        // 0. PO26 is therefore the 27th row.
        item.recordNumber = i + 1;
        item.record.InvDate = QStringLiteral("090126");
        item.record.InvNmbr = 40000 + i;
        item.record.TtlSld = 100;
        item.record.PdToDt = 25;
        item.record.Name = QStringLiteral("AHW-Owner [PO%1]").arg(i);
        // Set by hand and not worked out from the invoice date, so the items don't depend on the
        // day of the notice.
        item.age = 91;
        items.push_back(item);
    }
    return items;
}

TEST(DunningNoticeTest, SheetBreaksAndWording)
{
    // rows -> print jobs, and the job that holds the closing.
    struct Case {
        // The first sheet takes 27 rows, but the closing fits below them up to 23. With 24 rows
        // all of them are still on the first sheet and the closing alone moves to a second. Later
        // sheets take 56: 83 rows fill two sheets exactly and push the closing to a third, while
        // 79 leave room for it on the second.
        int rows, jobs;
        bool closingOnFirst;
    } cases[] = {{0, 1, true}, {1, 1, true}, {23, 1, true}, {24, 2, false}, {27, 2, false}, {28, 2, false},
                 {79, 2, false}, {83, 3, false}, {84, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        // One canvas for each sheet. They are held by pointer because the notice keeps drawing on
        // references to them, which must stay valid while the vector grows.
        std::vector<std::unique_ptr<test::RecordingCanvas>> jobs;
        jobs.push_back(std::make_unique<test::RecordingCanvas>());
        jobs.back()->setLeftOrigin(500);
        GridReport quiet;
        // Called by the notice when it needs a new sheet. The current job is ended before the next
        // one is opened.
        const auto next = [&jobs]() -> Canvas& {
            jobs.back()->endDoc();
            jobs.push_back(std::make_unique<test::RecordingCanvas>());
            jobs.back()->setLeftOrigin(500);
            return *jobs.back();
        };
        PrintHvcNotice(*jobs.front(), next, {QStringLiteral("ACME HOME WARRANTY"), {}, {}}, noticeItems(c.rows),
                       QStringLiteral("30"), QDate(2026, 12, 16), quiet);
        // A wrong count stops the test here, before jobs[1] and jobs[2] are read.
        ASSERT_EQ(int(jobs.size()), c.jobs);
        const test::RecordedDocument& first = jobs.front()->document();
        EXPECT_EQ(first.findText(QStringLiteral("Sincerely,")) != nullptr, c.closingOnFirst);
        // Whatever the number of sheets, the closing is on the last one.
        EXPECT_NE(jobs.back()->document().findText(QStringLiteral("Sincerely,")), nullptr);
        // The position counts from the left origin of 500 that was set on the canvas, and a new
        // sheet has to keep to it too.
        EXPECT_DOUBLE_EQ(jobs.back()->document().findText(QStringLiteral("Sincerely,"))->x, 500 + 4350);
        // The 27th row is the last on the first sheet, and the 28th must not be there.
        if (c.rows >= 27) {
            EXPECT_NE(first.findText(QStringLiteral("PO26")), nullptr);
            EXPECT_EQ(first.findText(QStringLiteral("PO27")), nullptr);
        }
        if (c.rows == 84) {
            // The second sheet takes 56 rows: 27 to 82.
            EXPECT_NE(jobs[1]->document().findText(QStringLiteral("PO82")), nullptr);
            EXPECT_NE(jobs[2]->document().findText(QStringLiteral("PO83")), nullptr);
        }
    }
    // The singular is for exactly one item. Zero takes the plural like any larger number.
    const HvcNoticeWording one = NoticeWording(1);
    EXPECT_EQ(QStringList({one.item, one.isAre, one.copies, one.these, one.them}),
              QStringList({" item", "is", "A copy is", "this item", "it"}));
    const HvcNoticeWording none = NoticeWording(0);
    EXPECT_EQ(QStringList({none.item, none.isAre, none.copies, none.these, none.them}),
              QStringList({" items", "are", "Copies are", "these items", "them"}));
}

TEST(DunningNoticeTest, AMalformedPurchaseOrderIsToldAndLeftEmpty)
{
    std::vector<HvcItem> items = noticeItems(2);
    // The bracket is never closed, so no purchase order number can be taken from the name.
    items[1].record.Name = QStringLiteral("AHW-Bad [PO77");
    test::RecordingCanvas canvas;
    GridReport quiet;
    // Two rows and the closing fit on one sheet, so the callback can simply return the same
    // canvas.
    PrintHvcNotice(canvas, [&canvas]() -> Canvas& { return canvas; }, {QStringLiteral("ACME"), {}, {}}, items,
                   QStringLiteral("30"), QDate(2026, 12, 16), quiet);
    // The complaint is collected in the report and the printing goes on: the good row keeps its
    // PO0, and the bad one is still listed with its invoice 40001.
    EXPECT_EQ(quiet.complaints().size(), 1);
    EXPECT_NE(canvas.document().findText(QStringLiteral("PO0")), nullptr);
    EXPECT_NE(canvas.document().findText(QStringLiteral("40001")), nullptr);
}

// A notice of thirty items printed as PDF files, a sheet to a file.
using DunningNotice = ::testing::Test;
WF_PICTURE(DunningNotice, Pdf)
{
    const QString folder = test::pictureFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    std::vector<std::unique_ptr<PrinterCanvas>> jobs;
    // Serves for the first sheet and as the callback for the later ones. On the first call there
    // is no job to end yet.
    const auto start = [&jobs, &folder]() -> Canvas& {
        if (!jobs.empty())
            jobs.back()->endDoc();
        // The file number is worked out before the job is added, so the files are notice-1.pdf and
        // notice-2.pdf.
        jobs.push_back(std::make_unique<PrinterCanvas>(QStringLiteral("PDF"), QStringLiteral("notice"),
                                                       folder + QStringLiteral("/notice-%1.pdf").arg(jobs.size() + 1)));
        // Each job is a new canvas, so the font, the origin and the starting point have to be set
        // again for every sheet.
        jobs.back()->setFontName(QStringLiteral("MS Sans Serif"));
        jobs.back()->setFontSize(10.5);
        jobs.back()->setLeftOrigin(500);
        jobs.back()->moveTo(500, 0);
        return *jobs.back();
    };
    Canvas& first = start();
    GridReport quiet;
    PrintHvcNotice(first, start, {QStringLiteral("ACME HOME WARRANTY"), QStringLiteral("PO BOX 4410"),
                                  QStringLiteral("DENVER, CO 80201")},
                   noticeItems(30), QStringLiteral("30"), QDate(2026, 12, 16), quiet);
    // start() ends a job only when another follows, so the last one has to be ended here.
    jobs.back()->endDoc();
    // Thirty rows are three more than the first sheet takes.
    EXPECT_EQ(jobs.size(), 2u);
}

TEST(DunningNoticeTest, TheCutoffTakesOnlyOlderItems)
{
    // An item must be older than the cutoff, so an age of exactly 30 stays out. So does -1,
    // although the brackets above count it with the oldest.
    std::vector<HvcItem> items = noticeItems(3);
    items[0].age = 30;
    items[1].age = 31;
    items[2].age = -1;
    const std::vector<HvcItem> older = ItemsOlderThan(items, 30);
    ASSERT_EQ(older.size(), 1u);
    EXPECT_EQ(older[0].age, 31);
}

} // namespace
} // namespace wf
