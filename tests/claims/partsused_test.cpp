/*
 * Checks how the parts used on a job are collected into the table of a finished form and how their
 * total is settled against the sales journal. Helpers write small stock, order and archive files
 * into a test station, and the tests then add rows to one table: stock parts read from the
 * history, then current orders, then archived ones. That order matters, because it decides which
 * orders are joined into a row and which are left off when the table is full. The last tests run
 * the whole gathering over the same files. Answers to dialogs must be queued before the call that
 * asks.
 */
#include "claims/partsused.h"

#include "claims/formgathering.h"

#include "core/filelock.h"
#include "core/filenames.h"
#include "core/fileset.h"
#include "core/station.h"
#include "files/jobarchive.h"
#include "files/partsarchive.h"
#include "files/partsrequest.h"
#include "files/salesjournal.h"
#include "files/stockfiles.h"
#include "platform/dialogs.h"
#include "support/test_station.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <array>

namespace wf {
namespace partsusedtest {
namespace {

using test::TestStation;

const QString CRLF = QStringLiteral("\r\n");

// Replaces the whole file, so a test can overwrite what the fixture wrote. A failed ASSERT leaves
// only this helper: the test is marked failed but runs on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
}

// Records lie one after another with no header, so a record's number is its place in the list
// counted from 1. The links in the tests rely on this.
template <typename Record>
void writeRecords(const QString& path, const QList<Record>& records)
{
    QByteArray bytes;
    for (const Record& r : records)
        bytes += r.toRecord();
    writeBytes(path, bytes);
}

// An archive stream and its position log.
template <typename Entry>
void writeArchive(const QString& arcPath, const QString& logPath, const QList<Entry>& entries)
{
    QByteArray arc, log;
    for (const Entry& e : entries) {
        char position[4];
        // The position is taken before the entry is appended and counts bytes from 1. The first
        // entry gives 1; if it were 40 bytes long, the second would give 41. Each position takes
        // four bytes, lowest first, so the log can be read by entry number.
        qToLittleEndian<qint32>(qint32(arc.size() + 1), position);
        log.append(position, 4);
        arc += e.toBytes();
    }
    writeBytes(arcPath, arc);
    writeBytes(logPath, log);
}

// The retail price is text and may hold a thousands comma, as in 1,040.00, which the pricing has
// to cope with.
StockListRecord item(const char* oem, const char* description, const char* retail)
{
    StockListRecord r;
    r.Oem = QString::fromLatin1(oem);
    r.Description = QString::fromLatin1(description);
    r.Retail = QString::fromLatin1(retail);
    return r;
}

// The record argument is the number of the item in the stock list, counted from 1. The table takes
// its description from the text given here, not from the stock record.
StockListIndexRecord indexEntry(const char* key, const char* text, qint16 record)
{
    StockListIndexRecord e;
    e.Key = QString::fromLatin1(key);
    e.Text = QString::fromLatin1(text);
    e.Kind = QStringLiteral("Y");
    e.StockRecord = record;
    return e;
}

// The claim form's price is the sum of cost and shipping share.
InventoryListRecord unit(const char* location, const char* part, float cost, float shipping)
{
    InventoryListRecord u;
    u.Location = QString::fromLatin1(location);
    u.PartNumber = QString::fromLatin1(part);
    u.Description = QStringLiteral("unit");
    u.Cost = cost;
    u.ShippingShare = shipping;
    return u;
}

// Links are record numbers in the parts process file, counted from 1, with 0 for none.
PartsRequestRecord request(qint32 invoice, const char* description, std::array<qint32, 8> links)
{
    PartsRequestRecord r;
    r.InvNmbr = invoice;
    r.RqstNmbr = 1;
    r.RqstQty = 1;
    r.Description = QString::fromLatin1(description);
    r.LineLinks = links;
    return r;
}

// A received value of 0 means the part has not arrived, and such a box is kept out of the table.
// The first word of the notes serves as the reference number in a table of seven columns.
PartsProcessRecord box(qint32 invoice, const char* part, double received, float sold, const char* notes = "")
{
    PartsProcessRecord b;
    b.InvNmbr = invoice;
    b.PartNumber = QString::fromLatin1(part);
    b.Received = received;
    b.Sold = sold;
    b.Notes = QString::fromLatin1(notes);
    return b;
}

// A catalogue of two items (PN100 a belt at 12.50, PN300 a pump at 1,040.00), units
// of PN100 in the inventory at 7.25 + 0.50, and empty parts files.
class PartsUsed : public ::testing::Test {
protected:
    PartsUsed()
    {
        writeRecords(s.paths.StckListPath,
                     QList<StockListRecord>{item("PN100", "DRIVE BELT", "12.50"), item("PN300", "PUMP", "1,040.00")});
        // Record numbers 1 and 2 must match the order of the stock list above. PN300 is worded
        // differently in the two files, so a test can see which one the description came from.
        writeRecords(s.paths.StckIndxPath, QList<StockListIndexRecord>{indexEntry("PN100", "DRIVE BELT", 1),
                                                                       indexEntry("PN300", "DRAIN PUMP ASSY", 2)});
        // PN300 gets no unit, so it has a retail price but no cost.
        writeRecords(s.paths.IListPath, QList<InventoryListRecord>{unit("JS", "PN100", 7.25f, 0.5f)});
        writeBytes(s.paths.IJrnlPath, QByteArray());
        // The files exist but are empty, so tests that need no orders can run without writing
        // them.
        writeBytes(s.paths.PrtsRqstPath, QByteArray());
        writeBytes(s.paths.PrtsPrcsPath, QByteArray());
        writeArchive(s.paths.PrtsRqstArcPath, s.paths.PrtsRqstLogPath, QList<PartsRequestArchiveEntry>{});
        writeArchive(s.paths.PrtsPrcsArcPath, s.paths.PrtsPrcsLogPath, QList<PartsProcessArchiveEntry>{});
    }

    // One archived family: a request of the invoice whose first archived box is one box
    // of the part, received on `received` and sold at `sold`.
    void archiveFamily(qint32 invoice, const char* description, std::array<qint32, 8> boxes, const char* part,
                       qint32 received, float sold)
    {
        // Both archive files are written anew, so a second call would replace the first family and
        // not add to it.
        PartsProcessArchiveEntry archived;
        archived.InvNmbr = invoice;
        archived.PartNumber = QString::fromLatin1(part);
        archived.Received = received;
        archived.Sold = sold;
        PartsRequestArchiveEntry archivedRequest;
        archivedRequest.InvNmbr = invoice;
        archivedRequest.Description = QString::fromLatin1(description);
        archivedRequest.ArchivedBoxes = boxes;
        writeArchive(s.paths.PrtsRqstArcPath, s.paths.PrtsRqstLogPath, QList<PartsRequestArchiveEntry>{archivedRequest});
        writeArchive(s.paths.PrtsPrcsArcPath, s.paths.PrtsPrcsLogPath, QList<PartsProcessArchiveEntry>{archived});
    }

    // Invoice 10002 in the journal with parts of 45.00, and its archived job, which used
    // two belts from stock and whose history shows the sale recorded.
    ArchivedJobRecord recordedBeltsJob()
    {
        // The parts and labour add up to the total, 45 + 50 = 95. At retail the two belts make
        // 25.00, so the table alone never reaches the journal's 45.
        SalesJournalEntry sale;
        sale.DateRecorded = QStringLiteral("040126");
        sale.Technician = QStringLiteral("JS");
        sale.InvoiceNumber = 10002;
        sale.PartsSold = 45;
        sale.LaborSold = 50;
        sale.TotalSale = 95;
        writeBytes(s.paths.SlsJrnlPath, sale.toRecord());
        ArchivedJobRecord job;
        job.InvoiceNumber = 10002;
        job.CustomerName = QStringLiteral("SMITH, JOHN");
        // The visit line gives the belts, and the line after it tells the gathering that the sale
        // is in the journal.
        job.History = QStringLiteral("4/1/26 15:20: JS there Wed 4/1, 13:05 to 14:35, used 2 PN100 from stock") + CRLF +
                      QStringLiteral("4/1/26 15:25: OF rcrdd paid cmpltn in SlsJrnl, ttl $95.00");
        return job;
    }

    // Row r of the table: its five (or seven) cells.
    static QStringList row(const PartsUsedTable& table, int r)
    {
        // cell() takes the column first and then the row.
        QStringList cells;
        for (int c = 0; c < (table.SevenColumns ? 7 : 5); ++c)
            cells << table.cell(c, r);
        return cells;
    }

    // Current orders go in before archived ones, so that a part whose orders are split between the
    // two can still be joined into one row.
    void fillOrders(PartsUsedTable& table, qint32 invoice)
    {
        AddCurrentOrderedParts(s, table, invoice);
        AddArchivedOrderedParts(s, table, invoice);
    }

    // The station belongs to t, so t must stay declared before the reference, since members are
    // set up in this order.
    TestStation t;
    Station& s = t.station();
};

// Reads visit lines alone, without files or a table. A run of parts counts only when it ends in a
// plain "from stock"; one from a stock with initials is skipped without losing the runs around it.
TEST(StockUseList, OwnStockRunsAreReadInGroupsOfThreeAndOtherStocksArePassedOver)
{
    // The start of a visit line. It names a pump but no stock use, so it must add nothing to any
    // case.
    const QString stamp = QStringLiteral("4/13/26 9:00: JS there Mon 4/13, 9:15 to 11:30, replaced pump");
    // In the fifth case PN100 and PN400 stay and PN300s, taken from AB stock, is dropped. The
    // closing s of PN200s is kept, since the reader cannot know whether it belongs to the number.
    const struct {
        const char* list;
        std::vector<StockUseEntry> uses;
    } cases[] = {
        {", used 1 PN100 and 2 PN200s from stock", {{"1", "PN100"}, {"2", "PN200s"}}},
        {", used 1 PN100 and 2 PN200s from stock, ttl $45.00", {{"1", "PN100"}, {"2", "PN200s"}}},
        {", used 1 PN100 from AB stock", {}},
        {", used 1 PN100 from OF stock and 3 PN300s from stock", {{"3", "PN300s"}}},
        {", used 1 PN100 from stock and 2 PN300s from AB stock and 1 PN400 from stock",
         {{"1", "PN100"}, {"1", "PN400"}}},
        // A run the report never closed names no stock.
        {", used 1 PN100 and 2 PN200s", {}},
        {", checked belt", {}},
    };
    // Printing the list on failure tells which case went wrong.
    for (const auto& c : cases)
        EXPECT_EQ(StockUsesOfVisitLine(stamp + QString::fromLatin1(c.list)), c.uses) << c.list;
}

// Three history lines go in, of which the first is no visit and gives no row. The false passed
// below asks for retail prices, true for the claim form's cost.
TEST_F(PartsUsed, StockUsesOfEveryVisitLineArePricedAtRetailOnTheOtherForms)
{
    const QString history =
        QStringLiteral("4/13/26 9:00: OF Job created") + CRLF +
        QStringLiteral("4/13/26 11:40: JS there Mon 4/13, 9:15 to 11:30, used 1 PN100 and 2 PN200s from stock") + CRLF +
        QStringLiteral("4/14/26 14:10: JS there Tue 4/14, 13:00 to 14:00, used 2 PN300 from stock, Job Cmpltd.");
    // Four rows and 20 boxes make a table of five columns: quantity, part, description, price and
    // amount.
    PartsUsedTable table = PartsUsedTable::ofShape(4, 20);
    AddStockUsedParts(s, table, history, false);
    EXPECT_EQ(row(table, 0), (QStringList{"1", "PN100", "Drive Belt", "12.50", "12.50"}));
    // Looked up as written: the index has no PN200s.
    EXPECT_EQ(row(table, 1), (QStringList{"2", "PN200s", "", "", "0.00"}));
    // 2 x 1,040.00. The price keeps its comma while the amount is written without one.
    EXPECT_EQ(row(table, 2), (QStringList{"2", "PN300", "Drain Pump Assy", "1,040.00", "2080.00"}));
    EXPECT_EQ(row(table, 3), (QStringList{"", "", "", "", ""}));
    // 12.50 + 0.00 + 2080.00. The part without a price counts as nothing.
    EXPECT_DOUBLE_EQ(PartsUsedTotal(table), 2092.50);
    // A part missing from the catalogue raises no question on these forms, unlike on the claim
    // form.
    EXPECT_TRUE(t.dialogs.texts().isEmpty());
}

// Each part stands for one case: PN100 has a unit in the inventory, PN300 is in the catalogue
// without one, and PN500 is in neither file. The user is asked about the last two.
TEST_F(PartsUsed, TheClaimFormPricesStockAtCostAndAsksForAPartWithoutOne)
{
    const QString history = QStringLiteral(
        "4/13/26 11:40: JS there Mon 4/13, 9:15 to 11:30, used 2 PN100 and 1 PN300 and 1 PN500 from stock");
    t.dialogs.answerText(QStringLiteral("1,200"), QStringLiteral("Unable to find a value for PN300"));
    t.dialogs.answerText(QStringLiteral("ask Bob"), QStringLiteral("Unable to find a value for PN500"));
    PartsUsedTable table = PartsUsedTable::ofShape(4, 20);
    AddStockUsedParts(s, table, history, true);
    // 7.25 + 0.50 = 7.75 each, and 15.50 for two.
    EXPECT_EQ(row(table, 0), (QStringList{"2", "PN100", "Drive Belt", "7.75", "15.50"}));
    // The typed 1,200 is put into the form of a price, and the amount is worked out from it.
    EXPECT_EQ(row(table, 1), (QStringList{"1", "PN300", "Drain Pump Assy", "1,200.00", "1200.00"}));
    // What is no number is kept as typed.
    EXPECT_EQ(row(table, 2), (QStringList{"1", "PN500", "", "ask Bob", "0.00"}));
    // Both questions were asked, and none for PN100, which has a cost.
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// Three orders of WP10, two current and one archived, are to end as one row, although boxes that
// must be skipped lie between them.
TEST_F(PartsUsed, ReceivedOrdersOfOnePartInARowMakeOneRowCurrentThenArchived)
{
    // The first box has its part number in small letters and still joins the second. WP20 was
    // never received, so it gives no row and does not break the run. The last box belongs to
    // another invoice.
    writeRecords(s.paths.PrtsPrcsPath,
                 QList<PartsProcessRecord>{box(34953, "wp10", 46100, 18.5f, "77123 called in"),
                                           box(34953, "WP10", 46101, 18.5f), box(34953, "WP20", 0, 9.0f),
                                           box(11111, "XX", 46100, 1.0f)});
    // A pointer past the end of PrtsPrcs and one to another job's box of another request.
    writeRecords(s.paths.PrtsRqstPath,
                 QList<PartsRequestRecord>{request(34953, "Water valve", {1, 2, 3, 99, 0, 0, 0, 0}),
                                           request(11111, "Other", {4, 0, 0, 0, 0, 0, 0, 0})});
    // Link 7 leads past the single archived box and has to be ignored, like link 99 above.
    archiveFamily(34953, "Water valve", {1, 7, 0, 0, 0, 0, 0, 0}, "WP10", 46102, 18.5f);

    // Seven columns: the first word of the box's notes is the reference number.
    PartsUsedTable seven = PartsUsedTable::ofShape(7, 49);
    fillOrders(seven, 34953);
    // Two current boxes and one archived make 3, and 3 x 18.50 = 55.50. The reference is 77123,
    // out of "77123 called in".
    EXPECT_EQ(row(seven, 0), (QStringList{"3", "WP10", "Water valve", "18.50", "55.50", "", "77123"}));
    EXPECT_EQ(row(seven, 1), (QStringList{"", "", "", "", "", "", ""}));

    // Five columns never get one.
    PartsUsedTable five = PartsUsedTable::ofShape(4, 20);
    fillOrders(five, 34953);
    EXPECT_EQ(row(five, 0), (QStringList{"3", "WP10", "Water valve", "18.50", "55.50"}));
    // Compares every cell, to show that nothing else was written. Cells are stored column by
    // column, so with four rows the first row lies at 0, 4, 8, 12 and 16.
    EXPECT_EQ(five.Cells, [&] {
        std::vector<QString> cells(20);
        for (int c = 0; c < 5; ++c)
            cells[size_t(c * 4)] = row(five, 0)[c];
        return cells;
    }());
}

// Orders are joined only while the same part follows directly. WP20 comes between the two WP10
// orders, so they keep separate rows, each with the description of its own request.
TEST_F(PartsUsed, AnotherPartBetweenTwoOrdersOfOnePartMakesTwoRows)
{
    // TypedZero is the stored value for a price the user entered as zero.
    writeRecords(s.paths.PrtsPrcsPath,
                 QList<PartsProcessRecord>{box(500, "WP10", 46100, 10), box(500, "WP20", 46100, partsmoney::TypedZero)});
    writeRecords(s.paths.PrtsRqstPath, QList<PartsRequestRecord>{request(500, "Valve", {1, 2, 0, 0, 0, 0, 0, 0})});
    archiveFamily(500, "Valve again", {1, 0, 0, 0, 0, 0, 0, 0}, "WP10", 46000, 10);

    PartsUsedTable table = PartsUsedTable::ofShape(4, 20);
    fillOrders(table, 500);
    EXPECT_EQ(row(table, 0), (QStringList{"1", "WP10", "Valve", "10.00", "10.00"}));
    // A price typed as zero is a price of 0.
    EXPECT_EQ(row(table, 1), (QStringList{"1", "WP20", "Valve", "0.00", "0.00"}));
    EXPECT_EQ(row(table, 2), (QStringList{"1", "WP10", "Valve again", "10.00", "10.00"}));
}

// Fills a table too small for the job, where writing one row or cell too many would run past the
// end of the cells.
TEST_F(PartsUsed, AJobWithMorePartsThanRowsLeavesTheSurplusOffAndNoCellOutsideTheTable)
{
    const QString history =
        QStringLiteral("4/13/26 11:40: JS there Mon 4/13, 9:15 to 11:30, used 1 PN100 and 1 PN300 from stock");
    writeRecords(s.paths.PrtsPrcsPath, QList<PartsProcessRecord>{box(600, "WP10", 46100, 10),
                                                                 box(600, "WP10", 46100, 10),
                                                                 box(600, "WP20", 46100, 4)});
    writeRecords(s.paths.PrtsRqstPath, QList<PartsRequestRecord>{request(600, "Valve", {1, 2, 3, 0, 0, 0, 0, 0})});
    // Two rows of five columns, 9 boxes: the last column has one cell.
    PartsUsedTable table = PartsUsedTable::ofShape(2, 9);
    AddStockUsedParts(s, table, history, false);
    fillOrders(table, 600);
    // The two stock parts take both rows, so all three orders are left off. Each order counts,
    // although the two of WP10 would have shared a row.
    EXPECT_EQ(table.LeftOff, 3);
    EXPECT_EQ(table.Cells.size(), 9u);
    EXPECT_EQ(row(table, 0), (QStringList{"1", "PN100", "Drive Belt", "12.50", "12.50"}));
    // The amount has no cell to go in, so reading it gives an empty text.
    EXPECT_EQ(row(table, 1), (QStringList{"1", "PN300", "Drain Pump Assy", "1,040.00", ""}));
    EXPECT_TRUE(PartsLeftOffText(3).contains(QStringLiteral("3 more parts")));
}

// The table adds up to 40 throughout; only the kind of form and the journal's amount change.
TEST_F(PartsUsed, TheTotalIsSettledAgainstTheJournalsPartsAmount)
{
    writeRecords(s.paths.PrtsPrcsPath, QList<PartsProcessRecord>{box(700, "WP10", 46100, 40)});
    writeRecords(s.paths.PrtsRqstPath, QList<PartsRequestRecord>{request(700, "Valve", {1, 0, 0, 0, 0, 0, 0, 0})});
    PartsUsedTable table = PartsUsedTable::ofShape(4, 20);
    fillOrders(table, 700);

    t.dialogs.answer(Answer::Ok, QStringLiteral("already-recorded PartsTotal of $45.00."));
    // 40 against 45 on a form that is not the claim form: the user is warned, the table's total is
    // shown and the sale's parts amount is set to 0.
    const PartsSettlement generic = SettlePartsTotal(s, table, false, 45);
    EXPECT_TRUE(generic.Warned);
    EXPECT_EQ(generic.SaleParts, 0);
    EXPECT_EQ(generic.TotalText, QStringLiteral("40.00"));
    ASSERT_EQ(t.dialogs.transcript().size(), 1);
    EXPECT_EQ(t.dialogs.transcript()[0].title, QString::fromLatin1(PartsDiscrepancyTitle));
    EXPECT_EQ(t.dialogs.transcript()[0].icon, Icon::Critical);
    EXPECT_TRUE(t.dialogs.lastText().endsWith(QStringLiteral("PartsTotal of $45.00.")));

    // On the claim form the difference, 45 - 40 = 5.00, goes to handling, so the journal's amount
    // can stand and no warning is needed.
    const PartsSettlement narda = SettlePartsTotal(s, table, true, 45);
    EXPECT_FALSE(narda.Warned);
    EXPECT_EQ(narda.HandlingText, QStringLiteral("5.00"));
    EXPECT_EQ(narda.SaleParts, 45);

    const PartsSettlement agreeing = SettlePartsTotal(s, table, false, 40);
    // A journal amount of 0 means there is nothing to compare with, so the table's total is used
    // without a warning.
    const PartsSettlement noJournal = SettlePartsTotal(s, table, false, 0);
    EXPECT_EQ(agreeing.SaleParts, 40);
    EXPECT_EQ(noJournal.SaleParts, 40);
    EXPECT_FALSE(agreeing.Warned || noJournal.Warned);
    // Still the one message of the first call: none of the later three said anything.
    EXPECT_EQ(t.dialogs.transcript().size(), 1);
}

// The gathering fills the table and settles its total: a job with two belts from stock
// (25.00) and a received order at 15.00, recorded in the journal with parts of 45.00.
TEST_F(PartsUsed, TheGatheringFillsTheTableAndSettlesItsTotalByTheKindOfForm)
{
    writeRecords(s.paths.PrtsPrcsPath, QList<PartsProcessRecord>{box(10002, "WP10", 46100, 15)});
    writeRecords(s.paths.PrtsRqstPath, QList<PartsRequestRecord>{request(10002, "Valve", {1, 0, 0, 0, 0, 0, 0, 0})});
    const ArchivedJobRecord job = recordedBeltsJob();
    // Runs the whole gathering on the same job, so that the kind of form and the size of the parts
    // table are all that differ between the calls.
    const auto gather = [&](FinishedFormType type, int rows, int boxes) {
        return GatherFinishedFormValues(s, job, type, QStringLiteral("10002"), JobPrintSettings(), rows, boxes);
    };

    // 25.00 for the belts and 15.00 for the valve make 40.00, which is not the journal's 45.00, so
    // the warning is due.
    t.dialogs.answer(Answer::Ok, QStringLiteral("PartsTotal of $45.00."));
    const FinishedFormValues generic = gather(FinishedFormType::Generic, 4, 20);
    EXPECT_EQ(row(generic.Parts, 0), (QStringList{"2", "PN100", "Drive Belt", "12.50", "25.00"}));
    EXPECT_EQ(row(generic.Parts, 1), (QStringList{"1", "WP10", "Valve", "15.00", "15.00"}));
    EXPECT_EQ(PlainBoxValue(generic, QStringLiteral("TtldParts")), QStringLiteral("40.00"));
    // After the warning the sale's parts amount is 0, and the box shows it as such.
    EXPECT_EQ(PlainBoxValue(generic, QStringLiteral("PartsSold")), QStringLiteral("0.00"));
    EXPECT_TRUE(generic.Failures.empty());

    // The claim form prices the belts at cost (7.75) and keeps the journal's parts amount.
    const FinishedFormValues narda = gather(FinishedFormType::Narda, 4, 20);
    EXPECT_EQ(row(narda.Parts, 0), (QStringList{"2", "PN100", "Drive Belt", "7.75", "15.50"}));
    // The table now adds up to 15.50 + 15.00 = 30.50, and 45.00 - 30.50 leaves 14.50 for handling.
    EXPECT_EQ(PlainBoxValue(narda, QStringLiteral("Handling")), QStringLiteral("14.50"));
    EXPECT_EQ(PlainBoxValue(narda, QStringLiteral("PartsSold")), QStringLiteral("45.00"));

    // One row: the order is left off and the user told so.
    t.dialogs.answer(Answer::Ok, QStringLiteral("no room for 1 more part"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("PartsTotal of $45.00."));
    const FinishedFormValues small = gather(FinishedFormType::Custom, 1, 5);
    EXPECT_EQ(small.Parts.Cells, (std::vector<QString>{"2", "PN100", "Drive Belt", "12.50", "25.00"}));
    EXPECT_EQ(t.dialogs.pending(), 0);

    // Without a parts table the journal's amounts stand as they are; on the claim form the
    // handling is then the journal's whole parts amount.
    const FinishedFormValues none = gather(FinishedFormType::Generic, 0, 0);
    EXPECT_EQ(none.SaleParts, 45);
    EXPECT_EQ(none.PartsTotalText, QStringLiteral("0.00"));
    EXPECT_EQ(none.HandlingText, QString());
    const FinishedFormValues claimNone = gather(FinishedFormType::Narda, 0, 0);
    // Nothing is set against the journal's amount: 45.00 - 0.00.
    EXPECT_EQ(PlainBoxValue(claimNone, QStringLiteral("Handling")), QStringLiteral("45.00"));
    EXPECT_EQ(claimNone.SaleParts, 45);
    EXPECT_EQ(claimNone.PartsTotalText, QStringLiteral("0.00"));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// A failing step is told when it fails, before a later step asks anything: the stock
// catalogue held by a station stopped between the renames of its replacement fails
// point 8, and its message comes before the warning of point 13 about the journal's
// parts amount, which the table then does not reach.
TEST_F(PartsUsed, AFailingStepIsToldBeforeTheLaterStepsAsk)
{
    const ArchivedJobRecord job = recordedBeltsJob();
    TestStation other(t);
    // The lock lasts as long as this object, so it must live until the gathering is done. It keeps
    // the first station from finishing the replacement itself.
    ExclusiveWriteSection held(other.station(), other.station().paths.StckListPath);
    // Each line of the set's journal names a new file and, after a tab, the file it is to replace.
    // Left in place, it marks the replacement as begun and not finished.
    writeBytes(FileSetJournalPath(folderOfPath(s.paths.StckListPath), QString::fromLatin1(StockListSetName)),
               (s.paths.StckListPath + QStringLiteral(".new\t") + s.paths.StckListPath + QStringLiteral("\n")).toUtf8());

    t.dialogs.answer(Answer::Ok, QStringLiteral("Encountered error # 70 at Point 8 in the 'GetVariablesAndLoadToForm' "
                                                "procedure.  The system may not load all items correctly."));
    // With no stock parts and no orders the table stays at 0.00, so the journal's 45.00 brings up
    // this warning too.
    t.dialogs.answer(Answer::Ok, QStringLiteral("PartsTotal of $45.00."));
    const FinishedFormValues v =
        GatherFinishedFormValues(s, job, FinishedFormType::Generic, QStringLiteral("10002"), JobPrintSettings(), 4, 20);
    EXPECT_EQ(t.dialogs.pending(), 0);
    ASSERT_EQ(t.dialogs.transcript().size(), 2);
    // The failure stands first in the transcript, so it was told when it happened and not gathered
    // up for the end.
    EXPECT_EQ(t.dialogs.transcript()[0].title, GatheringFailureTitle());
    ASSERT_EQ(v.Failures.size(), 1u);
    EXPECT_EQ(v.Failures[0].Point, 8);
    EXPECT_EQ(v.Failures[0].ErrorNumber, 70);
    // The belts are missing because the step that adds them failed. The row is left blank, not
    // half filled.
    EXPECT_EQ(row(v.Parts, 0), (QStringList{"", "", "", "", ""}));
}

} // namespace
} // namespace partsusedtest
} // namespace wf
