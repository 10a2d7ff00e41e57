/*
 * Exercises the funds journal at two levels: the 48-byte record with its conversions, and the file
 * of such records that stations append to and read back. One helper supplies a sample receipt,
 * which the tests vary and compare byte for byte. The append tests run two stations over one
 * journal file, so record numbers carry on from one station to the other and a lock held by one
 * blocks the other. Each station there opens the journal through its catalogue, and an exclusive
 * hold must be closed before the other can append again.
 */
#include "files/fundsjournal.h"

#include "core/errors.h"
#include "core/filelock.h"
#include "core/records.h"
#include "core/station.h"
#include "support/test_station.h"

#include <gtest/gtest.h>

#include <limits>

namespace wf {
namespace {

using test::TestStation;

// The 17-character name is deliberately longer than its 15-byte field, so the layout test can see
// it cut. DateOut is left unset, and the layout test expects it as eight zero bytes.
FundsJournalEntry checkReceipt()
{
    FundsJournalEntry entry;
    entry.DateIn = toStoredDate(QDateTime(QDate(2026, 12, 15), QTime(12, 0)));
    entry.InvNmbr = 34953;
    entry.Name = QStringLiteral("Smithson, Harriet");
    entry.Kind = QStringLiteral("K");
    entry.CheckNumber = 1234;
    entry.Amount = Currency::fromDouble(45.50);
    return entry;
}

TEST(FundsJournalEntryTest, TheEntryIsLaidOutWithTheAmountAsEightByteCurrency)
{
    FundsJournalEntry entry = checkReceipt();
    // Numbers are little-endian: 34953 is 0x8889 and so is stored as 89 88 00 00. DateIn is a
    // double holding 46371.5, the half being noon. Amount is a count of ten-thousandths, so 45.50
    // becomes 455000.
    const QByteArray expected = QByteArray::fromHex("0000000070a4e640")   // 0 DateIn, noon
                                + QByteArray::fromHex("89880000")         // 8 InvNmbr 34953
                                + "Smithson, Harri"                       // 12 Name, cut at 15
                                + "K"                                     // 27 Kind
                                + QByteArray::fromHex("d2040000")         // 28 CheckNumber 1234
                                + QByteArray::fromHex("58f1060000000000") // 32 Amount 45.5000
                                + QByteArray(8, '\0');                    // 40 DateOut: open
    ASSERT_EQ(expected.size(), FundsJournalEntry::Length);
    EXPECT_EQ(entry.toRecord(), expected);

    // The round trip is compared as bytes because the cut name cannot return to its full length.
    const FundsJournalEntry back = FundsJournalEntry::fromRecord(expected);
    EXPECT_EQ(back.toRecord(), expected);
    EXPECT_EQ(back.Amount.units, 455000);
    EXPECT_EQ(back.CheckNumber, 1234);

    // A negative amount is stored in two's complement: -20.00 is -200000 units, with the high
    // bytes filled with ff.
    entry.Kind = QStringLiteral("O");
    entry.CheckNumber = 0;
    entry.Amount = Currency::fromDouble(-20.0);
    EXPECT_EQ(entry.toRecord().mid(32, 8), QByteArray::fromHex("c0f2fcffffffffff"));
    EXPECT_EQ(FundsJournalEntry::fromRecord(entry.toRecord()).Amount.units, -200000);
    // One byte short of the 48 is enough for the record to be refused.
    EXPECT_THROW(FundsJournalEntry::fromRecord(expected.left(47)), FileError);
}

// The lowest 64-bit count is no amount (its negation, the "O" side of a move, does not
// exist): a journal holding it is damaged, while the amounts either side of it read.
TEST(FundsJournalEntryTest, AnAmountOutOfRangeIsRefusedAsDamagedAndNeverNegated)
{
    TestStation station;
    Station& s = station.station();
    const auto withAmount = [](qint64 units) {
        FundsJournalEntry entry = checkReceipt();
        entry.Amount = Currency{units};
        return entry.toRecord();
    };
    const qint64 lowest = std::numeric_limits<qint64>::min();
    // The bad amount sits in record 2 between two good ones, which shows that damage in one record
    // does not stop its neighbours being read by number.
    station.writeFile(s.paths.FndsJrnlPath, withAmount(lowest + 1) + withAmount(lowest) +
                                                withAmount(std::numeric_limits<qint64>::max()));
    EXPECT_EQ(ReadFundsJournalEntry(s, 1).Amount.units, lowest + 1);
    EXPECT_EQ(ReadFundsJournalEntry(s, 3).Amount.units, std::numeric_limits<qint64>::max());
    try {
        const FundsJournalEntry damaged = ReadFundsJournalEntry(s, 2);
        // The transfer is inside the try as well, so a lowest value that got past the read would
        // still go on to the step that negates an amount.
        MakeMoneyApplicationTransfer(damaged.DateIn, damaged.InvNmbr, 12345, damaged.Name, damaged.Amount);
        FAIL() << "an amount out of range was read";
    } catch (const FileError& e) {
        EXPECT_EQ(e.number(), err::Overflow);
        EXPECT_EQ(e.fileName(), QStringLiteral("FndsJrnl"));
    }
    // The out side carries the negated amount, so lowest + 1 turns into exactly the largest 64-bit
    // value, the tightest case that still fits.
    const MoneyApplicationTransfer move =
        MakeMoneyApplicationTransfer(46127.5, 1, 2, QStringLiteral("Edge"), ReadFundsJournalEntry(s, 1).Amount);
    EXPECT_EQ(move.out.Amount.units, std::numeric_limits<qint64>::max());
}

TEST(FundsJournalEntryTest, PaymentKindsAreNamedForTheThreeReceiptLettersInEitherCase)
{
    // "KC" shows that the whole string must match, not just its first letter. Other letters and
    // the empty string give an empty description.
    const struct {
        const char* letter;
        const char* text;
    } cases[] = {{"C", "Cash"}, {"c", "Cash"}, {"K", "Check"}, {"k", "Check"}, {"B", "Bankcard"},
                 {"b", "Bankcard"}, {"D", ""}, {"O", ""}, {"", ""}, {"KC", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(DescribePaymentKind(QString::fromLatin1(c.letter)), QString::fromLatin1(c.text)) << c.letter;
}

TEST(FundsJournalAppendTest, AppendsFollowTheLastWholeRecordAndWaitForAnotherStationsLock)
{
    TestStation first;
    TestStation second(first);
    Station& a = first.station();
    Station& b = second.station();
    const QString path = a.paths.FndsJrnlPath;

    FundsJournalEntry entry = checkReceipt();
    EXPECT_EQ(AppendFundsJournalEntry(a, entry), 1);
    entry.InvNmbr = 12345;
    EXPECT_EQ(AppendFundsJournalEntry(b, entry), 2);
    // Twenty stray bytes make the file 116 long, which holds two whole records. The next append
    // must start at byte 96, overwriting the tail, and end at 144.
    first.writeFile(path, first.readFile(path) + QByteArray(20, 'x'));
    entry.InvNmbr = 777;
    EXPECT_EQ(AppendFundsJournalEntry(a, entry), 3);
    ASSERT_EQ(first.readFile(path).size(), 3 * FundsJournalEntry::Length);
    EXPECT_EQ(ReadFundsJournalEntry(b, 2).InvNmbr, 12345);
    EXPECT_EQ(ReadFundsJournalEntry(b, 3).toRecord(), entry.toRecord());
    // The append closes the journal behind it; a handle left open could get in the way of the
    // other station's exclusive open below.
    EXPECT_FALSE(a.catalogue.isOpen(fundsjournal::FndsJrnl));

    // Another station holding the journal locked: the append is refused and writes nothing.
    b.catalogue.OpenFundsJournalFiles(true);
    try {
        AppendFundsJournalEntry(a, entry);
        FAIL() << "the append went through another station's lock";
    } catch (const FileError& e) {
        EXPECT_EQ(e.number(), 70);
    }
    // The lock has to go before the last append, which then gets number 4, showing that the
    // refused attempt used up no record number.
    b.catalogue.CloseFundsJournalFiles();
    EXPECT_EQ(first.readFile(path).size(), 3 * FundsJournalEntry::Length);
    EXPECT_EQ(AppendFundsJournalEntry(a, entry), 4);
}

TEST(FundsJournalAppendTest, AMoneyMoveIsWrittenAsBothEntriesOrNeither)
{
    TestStation first;
    TestStation second(first);
    Station& a = first.station();
    Station& b = second.station();
    const QString path = a.paths.FndsJrnlPath;
    // With nothing appended yet the last record number is 0, since real records count from 1.
    EXPECT_EQ(ReadLastFundsJournalEntry(a).recordNumber, 0);
    AppendFundsJournalEntry(a, checkReceipt());
    first.writeFile(path, first.readFile(path) + QByteArray(20, 'x'));

    const MoneyApplicationTransfer move = MakeMoneyApplicationTransfer(46127.5, 34953, 12345,
                                                                       QStringLiteral("Smithson"),
                                                                       Currency::fromDouble(20));
    // The file is 68 bytes here, one whole record plus a tail, so the pair starts at byte 48. The
    // returned number is that of the first of the two, the out entry; the in entry follows as
    // record 3.
    EXPECT_EQ(AppendMoneyApplicationTransfer(b, move), 2);
    ASSERT_EQ(first.readFile(path).size(), 3 * FundsJournalEntry::Length);
    EXPECT_EQ(first.readFile(path).mid(48), move.out.toRecord() + move.in.toRecord());
    const NumberedFundsJournalEntry last = ReadLastFundsJournalEntry(a);
    EXPECT_EQ(last.recordNumber, 3);
    EXPECT_EQ(last.entry.toRecord(), move.in.toRecord());

    b.catalogue.OpenFundsJournalFiles(true);
    EXPECT_THROW(AppendMoneyApplicationTransfer(a, move), FileError);
    b.catalogue.CloseFundsJournalFiles();
    // An unchanged size of 144 bytes shows that not even the out half was written before the
    // refusal.
    EXPECT_EQ(first.readFile(path).size(), 3 * FundsJournalEntry::Length);
}

} // namespace
} // namespace wf
