// The sales journal's count, reading by number, recorded dates and the check of its
// newest entries that the sales entry window makes when it loads.

#include "journals/salesjournal.h"

#include "core/station.h"
#include "support/test_station.h"

#include <gtest/gtest.h>

#include <limits>

namespace wf {
namespace {

using test::TestStation;

// LaborSold and TotalSale get the same figure, which leaves PartsSold free for salesFile to
// damage.
SalesJournalEntry salesEntry(qint32 invoice, float total)
{
    SalesJournalEntry e = ZeroSaleEntry(QDate(2026, 4, 1), QStringLiteral("Customer"), invoice);
    e.Technician = QStringLiteral("JB");
    e.LaborSold = total;
    e.TotalSale = total;
    return e;
}

// Record n gets invoice 1000 + n and total 10 * n, so a value read back tells which record it came
// from. damagedFromEnd counts from 1 for the newest; at its default of 0 the loop looks for n ==
// count + 1, which it does not reach, so no record is damaged.
QByteArray salesFile(int count, int damagedFromEnd = 0, float damaged = 0)
{
    QByteArray bytes;
    for (int n = 1; n <= count; ++n) {
        SalesJournalEntry e = salesEntry(1000 + n, 10.0f * float(n));
        if (n == count + 1 - damagedFromEnd)
            e.PartsSold = damaged;
        bytes += e.toRecord();
    }
    return bytes;
}

TEST(SalesJournalTest, CountsWholeRecordsReadsByNumberAndToldOfATornTail)
{
    TestStation t;
    Station& s = t.station();
    EXPECT_EQ(SalesJournalCount(s), 0);
    EXPECT_TRUE(RunSalesJournalCheck(s));
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());

    // The 20 extra bytes do not make a record, so the count stays at 10 and they are reported as a
    // fragment, not as corruption. Numbers start at 1: record 7 holds invoice 1007.
    t.writeFile(s.paths.SlsJrnlPath, salesFile(10) + QByteArray(20, 'x'));
    EXPECT_EQ(SalesJournalCount(s), 10);
    EXPECT_EQ(ReadSalesJournalEntry(s, 7).InvoiceNumber, 1007);
    EXPECT_EQ(ReadSalesJournalEntry(s, 10).TotalSale, 100.0f);
    const SalesJournalCheck check = CheckNewestSalesJournalEntries(s);
    EXPECT_FALSE(check.corrupt);
    EXPECT_EQ(check.fragmentBytes, 20);

    t.dialogs.answer(Answer::Ok, s.paths.SlsJrnlPath);
    EXPECT_TRUE(RunSalesJournalCheck(s));
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_TRUE(t.dialogs.lastText().contains(QLatin1String("ends with 20 bytes"))) << t.dialogs.lastText().toStdString();

    // The next entry is written over the tail and counted.
    EXPECT_EQ(AppendSalesJournalEntry(s, salesEntry(2000, 5.0f)), 11);
    EXPECT_EQ(SalesJournalCount(s), 11);
    EXPECT_EQ(CheckNewestSalesJournalEntries(s).fragmentBytes, 0);
}

TEST(SalesJournalTest, AnAmountThatIsNoCurrencyAmongTheTenNewestRefusesTheWindowFurtherBackNot)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Of 20 records, damage in record 11, the tenth from the end, is found, and in record 10 it is
    // passed over. A journal of four is checked down to its first record. Size decides, not sign:
    // -9e14 passes and 1e15 does not.
    const struct {
        int records;
        int fromEnd;
        float amount;
        bool corrupt;
    } cases[] = {{20, 1, nan, true},    {20, 10, nan, true},  {20, 11, nan, false}, {4, 4, nan, true},
                 {20, 3, -inf, true},   {20, 3, 1e15f, true}, {20, 3, -9e14f, false}, {20, 3, -1e12f, false}};
    for (const auto& c : cases) {
        TestStation t;
        Station& s = t.station();
        t.writeFile(s.paths.SlsJrnlPath, salesFile(c.records, c.fromEnd, c.amount));
        const SalesJournalCheck check = CheckNewestSalesJournalEntries(s);
        EXPECT_EQ(check.corrupt, c.corrupt) << c.records << " " << c.fromEnd << " " << c.amount;
        if (c.corrupt) {
            // The record is numbered from the start of the file: the third from the end of 20 is
            // 20 + 1 - 3 = 18.
            EXPECT_EQ(check.corruptRecord, c.records + 1 - c.fromEnd);
            t.dialogs.answer(Answer::Ok, QStringLiteral("You've suffered a corruption in your SalesJournal data."));
        }
        EXPECT_EQ(RunSalesJournalCheck(s), !c.corrupt);
        EXPECT_EQ(t.dialogs.pending(), 0);
        EXPECT_EQ(t.dialogs.transcript().size(), c.corrupt ? 1 : 0);
    }
}

TEST(SalesJournalTest, RecordedDatesTakeTheSharedTwoDigitYearRule)
{
    TestStation t;
    t.clock.setFixed(QDateTime(QDate(2031, 6, 1), QTime(9, 0)));
    // With the clock in 2031, year 50 reads as 2050 and 51 as 1951. A month 13, a blank among the
    // digits, four digits or an empty text give a null QDate.
    const struct {
        const char* text;
        QDate date;
    } cases[] = {{"123126", QDate(2026, 12, 31)}, {"010130", QDate(2030, 1, 1)}, {"070150", QDate(2050, 7, 1)},
                 {"070151", QDate(1951, 7, 1)},   {"133126", QDate()},          {"12 126", QDate()},
                 {"1231", QDate()},               {"", QDate()}};
    for (const auto& c : cases) {
        SalesJournalEntry e;
        e.DateRecorded = QString::fromLatin1(c.text);
        EXPECT_EQ(SalesEntryRecordedDate(e, t.clock), c.date) << c.text;
    }
}

} // namespace
} // namespace wf
