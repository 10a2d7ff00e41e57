// The funds journal's shared look-ups over journals made here, and the partition log.

#include "journals/fundsjournal.h"

#include "core/errors.h"
#include "core/filelock.h"
#include "core/records.h"
#include "core/station.h"
#include "support/test_station.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace wf {
namespace {

using test::TestStation;

// Builds one journal entry in memory. DateIn is the same moment for each one, so tests tell older
// from newer only by position in the list, not by date. Left at their defaults, DateOut and the
// check number are both 0.
FundsJournalEntry fundsEntry(qint32 invoice, const char* kind, double amount, const char* name = "Payer",
                        double dateOut = 0, qint32 checkNumber = 0)
{
    FundsJournalEntry e;
    e.DateIn = toStoredDate(QDateTime(QDate(2026, 4, 1), QTime(10, 0)));
    e.InvNmbr = invoice;
    e.Name = QString::fromLatin1(name);
    e.Kind = QString::fromLatin1(kind);
    e.CheckNumber = checkNumber;
    e.Amount = Currency::fromDouble(amount);
    e.DateOut = dateOut;
    return e;
}

// Joins the records end to end with no header or separator, so the first entry in the list becomes
// record 1, the oldest, and the last becomes the newest.
QByteArray fundsFile(const QList<FundsJournalEntry>& entries)
{
    QByteArray bytes;
    for (const FundsJournalEntry& e : entries)
        bytes += e.toRecord();
    return bytes;
}

TEST(FundsKindTextTest, EveryLetterInEitherCaseShowsItsTextAndAChecksNumber)
{
    // The number 1234 is passed for each kind but may show only for K in either case. An unknown
    // letter, a blank, an empty kind and the two-letter "KC" must all give empty text, so the
    // whole string has to be one known letter.
    const struct {
        const char* kind;
        const char* text;
    } cases[] = {{"K", "Check # 1234"},       {"k", "Check # 1234"},     {"C", "Cash"},          {"c", "Cash"},
                 {"B", "Bankcard"},           {"D", "checks deposited"}, {"T", "bnkcrds trnsmttd"},
                 {"F", "cash items filed"},   {"R", "Refund given"},     {"O", "MoveAppFrom"},   {"I", "MoveAppTo"},
                 {"u", "Uncollectible"},      {"M", "Missing"},          {"x", "Delete"},        {"Z", ""},
                 {" ", ""},                   {"", ""},                  {"KC", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(FundsKindText(QString::fromLatin1(c.kind), 1234), QString::fromLatin1(c.text)) << c.kind;
    // A check number of 0 is still printed, not treated as missing.
    EXPECT_EQ(FundsKindText(QStringLiteral("K"), 0), QStringLiteral("Check # 0"));
}

TEST(SumFundsForInvoiceTest, SumsEverySignedAmountOfTheInvoiceButDeletedOnesAndNamesTheOldest)
{
    TestStation t;
    Station& s = t.station();
    // Asked before this test has written a journal: the look-up answers with zero and an empty
    // name instead of throwing.
    EXPECT_EQ(SumFundsForInvoice(s, 500, 1000).total.units, 0);
    EXPECT_TRUE(SumFundsForInvoice(s, 500, 1000).name.isEmpty());

    const double deposited = toStoredDate(QDate(2026, 4, 3));
    // Invoice 500 comes to 100.00 - 30.00 - 20.00 = 50.00. The deleted 75.00 is left out, while
    // the first entry counts although it already has a DateOut. That entry is also the oldest, so
    // its name is the one returned, without the surrounding blanks.
    t.writeFile(s.paths.FndsJrnlPath,
                fundsFile({fundsEntry(500, "k", 100.00, "  Oldest Payer ", deposited, 4411), fundsEntry(501, "C", 9.00),
                         fundsEntry(500, "O", -30.00, "Mover"), fundsEntry(500, "X", 75.00, "Deleted"),
                         fundsEntry(500, "R", -20.00, "Refunded"), fundsEntry(499, "K", 12.00)}));
    // The invoice goes in as text here, where the checks above pass a number. Leading zeros and
    // surrounding blanks still find the invoice. "5OO" is spelt with letters, so like the empty
    // and negative texts it gives zero and no name.
    const struct {
        const char* invoice;
        double total;
        const char* name;
    } cases[] = {{"500", 50.00, "Oldest Payer"}, {"00500", 50.00, "Oldest Payer"}, {" 501 ", 9.00, "Payer"},
                 {"502", 0, ""},                {"5OO", 0, ""},                   {"", 0, ""},
                 {"-500", 0, ""}};
    for (const auto& c : cases) {
        const InvoiceFunds funds = SumFundsForInvoice(s, QString::fromLatin1(c.invoice), 1000);
        EXPECT_EQ(funds.total, Currency::fromDouble(c.total)) << c.invoice;
        EXPECT_EQ(funds.name, QString::fromLatin1(c.name)) << c.invoice;
    }
    // Only a deleted entry of the invoice: nothing, and no name.
    t.writeFile(s.paths.FndsJrnlPath, fundsFile({fundsEntry(600, "x", 75.00, "Deleted")}));
    // The name must skip deleted entries just as the total does, or this would return "Deleted"
    // beside a zero total.
    EXPECT_EQ(SumFundsForInvoice(s, 600, 1000).total.units, 0);
    EXPECT_TRUE(SumFundsForInvoice(s, 600, 1000).name.isEmpty());
}

TEST(SumFundsForInvoiceTest, ReadsTheNewestNPlusOneRecordsOrTheWholeOfAShorterJournal)
{
    TestStation t;
    Station& s = t.station();
    QList<FundsJournalEntry> entries;
    QList<QByteArray> names;
    // Each entry is worth 1.00 and is named after its record number, so the total shows how many
    // records were read and the name shows how far back the reading went.
    for (int n = 1; n <= 800; ++n) {
        names.append("P" + QByteArray::number(n));
        entries.append(fundsEntry(7, "C", 1.00, names.last().constData()));
    }
    // The 20 extra bytes are less than one record. They must not count as record 801 or shift
    // where the newest records are found.
    t.writeFile(s.paths.FndsJrnlPath, fundsFile(entries) + QByteArray(20, 'x'));
    // A limit of 10 reads 11 records, 790 to 800, hence 11.00 and "P790". A limit of 799 just
    // reaches record 1, and 0 still reads the newest record.
    const struct {
        qint64 newest;
        double total;
        const char* name;
    } cases[] = {{1000, 800.00, "P1"}, {799, 800.00, "P1"}, {10, 11.00, "P790"}, {0, 1.00, "P800"}};
    for (const auto& c : cases) {
        const InvoiceFunds funds = SumFundsForInvoice(s, 7, c.newest);
        EXPECT_EQ(funds.total, Currency::fromDouble(c.total)) << c.newest;
        EXPECT_EQ(funds.name, QString::fromLatin1(c.name)) << c.newest;
    }
}

TEST(SumFundsForInvoiceTest, ATotalPastTheCurrencyRangeIsRefusedNamingTheJournal)
{
    TestStation t;
    Station& s = t.station();
    FundsJournalEntry big = fundsEntry(8, "K", 0);
    // The units are set directly because a double cannot hold a value this near the 64-bit limit
    // exactly. Adding 10 to the maximum less 5 passes the limit by 5.
    big.Amount = Currency{std::numeric_limits<qint64>::max() - 5};
    FundsJournalEntry more = fundsEntry(8, "I", 0);
    more.Amount = Currency{10};
    t.writeFile(s.paths.FndsJrnlPath, fundsFile({big, more}));
    try {
        SumFundsForInvoice(s, 8, 1000);
        // Reached only if no exception came; without it the test would pass on a silently wrapped
        // total.
        FAIL() << "a total past the range was given";
    } catch (const FileError& e) {
        EXPECT_EQ(e.number(), err::Overflow);
        EXPECT_EQ(e.fileName(), QStringLiteral("FndsJrnl"));
    }
}

TEST(NextDepositNumberTest, CountsEachDepositKindOnFromItsNewestEntryAtThePresentEnd)
{
    TestStation first;
    // The second station is built from the first so that both work on the same journal, which the
    // append further down relies on.
    TestStation second(first);
    Station& a = first.station();
    EXPECT_EQ(NextDepositNumber(a, FundsKind::ChecksDeposited), 1);

    first.writeFile(a.paths.FndsJrnlPath,
                    fundsFile({fundsEntry(40, "D", 300, "3"), fundsEntry(12, "T", 80, "2"), fundsEntry(41, "D", 250, "4"),
                             fundsEntry(500, "K", 41), fundsEntry(7, "t", 55, "1"), fundsEntry(900, "C", 3)}));
    // The next number is the InvNmbr of the newest entry of that kind plus one: 41 gives 42 for
    // checks. For bankcards the newest is 7, stored under a lower-case letter, so the answer is 8
    // even though an older entry has 12. A kind with no entry starts at 1.
    const struct {
        FundsKind kind;
        qint32 next;
    } cases[] = {{FundsKind::ChecksDeposited, 42}, {FundsKind::BankcardsTransmitted, 8}, {FundsKind::CashFiled, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(NextDepositNumber(a, c.kind), c.next) << char(c.kind);

    // Another station's deposit appended since: read back from the end as it is now.
    AppendFundsJournalEntry(second.station(), fundsEntry(42, "d", 120, "2"));
    // The appended deposit is number 42, so 43 shows that nothing was remembered from the earlier
    // call.
    EXPECT_EQ(NextDepositNumber(a, FundsKind::ChecksDeposited), 43);
}

TEST(FundsPartitionLogTest, AHandWrittenLogReadsFieldByFieldAndIsWrittenBackTheSameBytes)
{
    TestStation t;
    Station& s = t.station();
    // Eleven fields of four bytes each, lowest byte first. A tagged counter is a two-byte tag and
    // a two-byte value: 02001100 is tag 2 and 0x0011, or 17. Under tag 0 the value bytes are
    // ignored and the count reads as 0.
    const QByteArray log = QByteArray::fromHex("d2040000")     // 1 partition 1234
                           + QByteArray::fromHex("02001100")   // 2 checks: tag 2, 17
                           + QByteArray::fromHex("0000efbe")   // 3 deposits: tag 0, bytes of nothing
                           + QByteArray::fromHex("0200ff7f")   // 4 bankcards: 32767
                           + QByteArray::fromHex("00000000")   // 5 transmittals: never set
                           + QByteArray::fromHex("02000500")   // 6 cash: 5
                           + QByteArray::fromHex("a0860100")   // 7 filed: Long 100000
                           + QByteArray::fromHex("0200ffff")   // 8 refunds: unknown
                           + QByteArray::fromHex("02000300")   // 9 moved from: 3
                           + QByteArray::fromHex("04000000")   // 10 moved to: Long 4
                           + QByteArray::fromHex("09000000");  // 11 written off: Long 9
    ASSERT_EQ(log.size(), FundsPartitionLog::Length);
    t.writeFile(s.paths.FndsLogPath, log);
    FundsPartitionLog read = ReadFundsPartitionLog(s);
    EXPECT_EQ(read.partition(), 1234);
    EXPECT_EQ(read.ChecksCnt.count(), 17);
    EXPECT_EQ(read.DpstdCnt.count(), 0);
    EXPECT_EQ(read.BnkcrdCnt.count(), 32767);
    EXPECT_EQ(read.TrnsmttdCnt.count(), 0);
    EXPECT_EQ(read.CashCnt.count(), 5);
    EXPECT_EQ(read.FiledCnt, 100000);
    // The bytes ffff are -1 as a signed two-byte number, which stands for an unknown count.
    EXPECT_EQ(read.RefundCnt.count(), -1);
    EXPECT_EQ(read.MovedFromCnt.count(), 3);
    EXPECT_EQ(read.MovedToCnt, 4);
    EXPECT_EQ(read.WrittenOffCnt, 9);

    {
        ExclusiveWriteSection section(s, s.paths.FndsJrnlPath);
        WriteFundsPartitionLog(s, section, read);
    }
    // The bytes efbe under the deposits' tag 0 must survive too, so a counter nobody sets keeps
    // its raw bytes, not just its count.
    EXPECT_EQ(t.readFile(s.paths.FndsLogPath), log);

    // One more check than two bytes hold: stored as unknown, the other fields unchanged.
    read.BnkcrdCnt.setCount(read.BnkcrdCnt.count() + 1);
    read.ChecksCnt.setCount(18);
    // Setting 0 is not the same as never set: the counter now gets tag 2 with value 0, replacing
    // the old tag and its leftover bytes.
    read.DpstdCnt.setCount(0);
    {
        ExclusiveWriteSection section(s, s.paths.FndsJrnlPath);
        WriteFundsPartitionLog(s, section, read);
    }
    QByteArray expected = log;
    // Field n starts at byte 4 * (n - 1), so checks, deposits and bankcards are at 4, 8 and 12.
    // The bankcard count of 32767 + 1 does not fit in two signed bytes and is stored as ffff.
    expected.replace(4, 4, QByteArray::fromHex("02001200"));
    expected.replace(8, 4, QByteArray::fromHex("02000000"));
    expected.replace(12, 4, QByteArray::fromHex("0200ffff"));
    EXPECT_EQ(t.readFile(s.paths.FndsLogPath), expected);
    EXPECT_EQ(ReadFundsPartitionLog(s).BnkcrdCnt.count(), -1);
}

TEST(FundsPartitionLogTest, AMissingOrShortLogReadsAsPartitionOneAndZeroCounts)
{
    TestStation t;
    Station& s = t.station();
    ASSERT_FALSE(QFile::exists(s.paths.FndsLogPath));
    const FundsPartitionLog fresh = ReadFundsPartitionLog(s);
    // Reading a missing log leaves an empty file behind, so a read alone changes the folder.
    EXPECT_TRUE(QFile::exists(s.paths.FndsLogPath));
    EXPECT_EQ(t.readFile(s.paths.FndsLogPath).size(), 0);
    // The stored field stays 0; only partition() turns it into 1. Code that needs a record number
    // should use partition().
    EXPECT_EQ(fresh.CurrentAreaPartition, 0);
    EXPECT_EQ(fresh.partition(), 1);
    EXPECT_EQ(fresh.toRecord(), QByteArray(FundsPartitionLog::Length, '\0'));
    for (const TaggedCount& c : {fresh.ChecksCnt, fresh.DpstdCnt, fresh.BnkcrdCnt, fresh.TrnsmttdCnt, fresh.CashCnt,
                                 fresh.RefundCnt, fresh.MovedFromCnt})
        EXPECT_EQ(c.count(), 0);
    EXPECT_EQ(fresh.FiledCnt + fresh.MovedToCnt + fresh.WrittenOffCnt, 0);

    // A log cut inside its third record: what is there reads, the rest is 0.
    t.writeFile(s.paths.FndsLogPath, QByteArray::fromHex("f6ffffff0200090002"));
    // The nine bytes are a partition of -10, which partition() raises to 1, a checks counter of 9,
    // and a single byte of the deposits counter, too little to be used.
    const FundsPartitionLog cut = ReadFundsPartitionLog(s);
    EXPECT_EQ(cut.partition(), 1);
    EXPECT_EQ(cut.ChecksCnt.count(), 9);
    EXPECT_EQ(cut.DpstdCnt.count(), 0);

    // Something else at the log's name is refused with the log's name, never waited on.
    ASSERT_TRUE(QFile::remove(s.paths.FndsLogPath));
    // A folder takes the log's place, so opening it as a file has to fail.
    ASSERT_TRUE(QDir().mkpath(s.paths.FndsLogPath));
    try {
        ReadFundsPartitionLog(s);
        FAIL() << "a folder was read as the log";
    } catch (const FileError& e) {
        EXPECT_EQ(e.fileName(), QStringLiteral("FndsLog"));
    }
}

TEST(FundsPartitionLogTest, IsWrittenOnlyUnderTheJournalsWriteSection)
{
    TestStation t;
    Station& s = t.station();
    const FundsPartitionLog log;
    {
        // Holding a write section is not enough; it must be the one for the funds journal. A
        // section on the sales journal is refused as a programming error.
        ExclusiveWriteSection other(s, s.paths.SlsJrnlPath);
        EXPECT_THROW(WriteFundsPartitionLog(s, other, log), std::logic_error);
    }
    ExclusiveWriteSection section(s, s.paths.FndsJrnlPath);
    // A released section no longer gives the right to write, even while the object still exists.
    section.release();
    EXPECT_THROW(WriteFundsPartitionLog(s, section, log), std::logic_error);
    // Both refusals come before the log is touched, so no file has been created.
    EXPECT_FALSE(QFile::exists(s.paths.FndsLogPath));
}

TEST(FundsPartitionLogTest, AnUnknownCounterIsCountedFromTheRecordsBeforeThePartition)
{
    TestStation t;
    Station& s = t.station();
    const double out = toStoredDate(QDate(2026, 4, 2));
    t.writeFile(s.paths.FndsJrnlPath,
                fundsFile({fundsEntry(1, "B", 5, "a", out), fundsEntry(2, "b", 5, "b", out), fundsEntry(3, "U", 5, "c", out),
                         fundsEntry(4, "m", 5, "d", out), fundsEntry(5, "B", 5), fundsEntry(6, "U", 5)}));
    // Only records 1 to 4 lie before partition 5, so the bankcard entry on record 5 is left out.
    // Letters match in either case, and several kinds are added into one count.
    EXPECT_EQ(CountFundsEntriesBefore(s, 5, {FundsKind::Bankcard}), 2);
    EXPECT_EQ(CountFundsEntriesBefore(s, 5, {FundsKind::Uncollectible, FundsKind::Missing}), 2);
    EXPECT_EQ(CountFundsEntriesBefore(s, 1, {FundsKind::Bankcard}), 0);
    // A partition past the end counts the whole journal: records 1, 2 and 5. Record 5 has no
    // DateOut, so the count goes by position and kind alone.
    EXPECT_EQ(CountFundsEntriesBefore(s, 99, {FundsKind::Bankcard}), 3);
}

} // namespace
} // namespace wf
