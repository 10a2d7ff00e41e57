// The funds window's views over journals made here: the view filter, the current area
// loaded into memory, the counts and pages of the views read from the file, the
// partition update and the entry line's acceptance rules.

#include "journals/fundsview.h"

#include "core/errors.h"
#include "core/filelock.h"
#include "core/station.h"
#include "journals/fundsjournal.h"
#include "journals/fundsview_fixture.h"
#include "support/test_station.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <limits>

namespace wf {
namespace {

using test::FundsEntry;
using test::FundsFile;
using test::FundsRun;
using test::Settled;
using test::TestStation;

FundsViewFilter viewFilter(const char* kind, const char* show, const char* select)
{
    return {QString::fromLatin1(kind), QString::fromLatin1(show), QString::fromLatin1(select)};
}

FundsPartitionLog partitionAt(qint32 partition)
{
    FundsPartitionLog log;
    log.CurrentAreaPartition = partition;
    return log;
}

TEST(FundsViewFilterTest, KindShowAndSelectStagesAdmitTheirRecords)
{
    const double out = Settled();
    const struct {
        const char* kind;
        const char* show;
        const char* select;
        const char* letter;
        double dateOut;
        qint64 record;  // the partition is record 10
        bool passes;
    } cases[] = {
        {"Checks", "Receipts", "Current", "K", 0, 3, true},       // by date: open, before the partition too
        {"checks", "receipts", "current", "k", out, 12, false},   // checked off
        {"Checks", "Deposits", "Old", "D", out, 12, true},
        {"Checks", "Receipts", "Current", "C", 0, 12, false},     // cash is not a check
        {"Bankcard", "All", "All", "T", 0, 1, true},
        {"Cash", "All", "Current", "F", 0, 12, true},
        {"All", "All", "Current", "X", 0, 12, false},             // deleted: never under "All"
        {"All", "All", "Current", "R", 0, 12, false},             // show "All" never lists R, O, I
        {"All", "All", "Current", "U", 0, 12, true},
        {"Other", "Refunds", "Current", "R", 0, 10, true},        // by record: from the partition on
        {"Other", "Refunds", "Old", "R", 0, 10, false},
        {"Other", "Refunds", "Old", "R", 0, 9, true},
        {"Other", "Transfers", "Current", "O", 0, 11, true},
        {"Other", "Uncollectibles", "Current", "M", out, 10, true},
        {"Other", "AllOthers", "Old", "I", 0, 50, true},          // no select stage
        {"Other", "AllOthers", "Nonsense", "U", out, 1, true},
        {"Other", "AllOthers", "Current", "K", 0, 50, false},     // the kind stage still applies
        {"All", "ReceiptsAndOther", "All", "O", 0, 50, true},
        {"All", "ReceiptsAndOther", "All", "D", 0, 50, false},
        {"Nothing", "All", "All", "K", 0, 50, false},
        {"All", "Nothing", "All", "K", 0, 50, false},
        {"All", "Receipts", "", "K", 0, 50, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsItemInView(viewFilter(c.kind, c.show, c.select), QString::fromLatin1(c.letter), c.dateOut, c.record,
                               10),
                  c.passes)
            << c.kind << "/" << c.show << "/" << c.select << " " << c.letter << " at " << c.record;
}

class FundsViews : public ::testing::Test {
protected:
    void journal(const QList<FundsJournalEntry>& entries) { t.writeFile(s.paths.FndsJrnlPath, FundsFile(entries)); }
    TestStation t;
    Station& s = t.station();
};

TEST_F(FundsViews, ACurrentAreaLoadsThePassingItemsFromThePartitionWithTheirTotalAndPages)
{
    const struct {
        int open;
        qint64 pages;
    } cases[] = {{0, 1}, {38, 1}, {39, 2}, {501, 14}, {1200, 32}};
    for (const auto& c : cases) {
        // Four settled checks before the partition, a settled one after it, then the open ones.
        QList<FundsJournalEntry> entries = FundsRun(4, "K", Settled(), 1);
        entries.append(FundsEntry("K", 9, 99, Settled()));
        entries.append(FundsRun(c.open, "K", 0));
        journal(entries);
        const FundsView view = LoadFundsView(s, partitionAt(5), viewFilter("Checks", "Receipts", "Current"));
        ASSERT_FALSE(view.overflow) << c.open;
        EXPECT_EQ(view.ItemCnt, c.open);
        EXPECT_EQ(view.PageCnt, c.pages) << c.open;
        ASSERT_EQ(view.items.size(), c.open);
        qint64 cents = 0;
        for (int i = 0; i < c.open; ++i)
            cents += (10 + i) * 100;
        EXPECT_EQ(view.AreaTotal, Currency{cents * 100}) << c.open;
        if (c.open > 0) {
            const FundsItem& first = view.items.first();
            EXPECT_EQ(first.ItemRcrd, 6);
            EXPECT_EQ(first.ItemDtIn, QStringLiteral("04/01/26"));
            EXPECT_EQ(first.ItemInv, 100);
            EXPECT_EQ(first.ItemName, QStringLiteral("Payer 100"));
            EXPECT_EQ(first.ItemKind, QStringLiteral("Check # 1100"));
            EXPECT_EQ(first.ItemChckNmbr, QStringLiteral("1100"));
            EXPECT_EQ(view.items.last().ItemRcrd, 5 + c.open);
        }
    }
}

TEST_F(FundsViews, The1201stPassingItemOverflowsAndLoadsNothing)
{
    journal(FundsRun(1201, "C", 0));
    const FundsView view = LoadFundsView(s, partitionAt(1), viewFilter("Cash", "Receipts", "Current"));
    EXPECT_TRUE(view.overflow);
    EXPECT_TRUE(view.items.isEmpty());
    EXPECT_EQ(view.AreaTotal.units, 0);
}

TEST_F(FundsViews, AreaAmountsPastAnySumAreRefusedAsAnOverflowOfTheJournal)
{
    // Two damaged amounts whose sum no 64-bit count holds.
    QList<FundsJournalEntry> entries = FundsRun(2, "C", 0);
    for (FundsJournalEntry& e : entries)
        e.Amount = Currency{std::numeric_limits<qint64>::max() - 1};
    journal(entries);
    try {
        LoadFundsView(s, partitionAt(1), viewFilter("Cash", "Receipts", "Current"));
        FAIL() << "the sum was taken";
    } catch (const FileError& error) {
        EXPECT_EQ(error.number(), err::Overflow);
        EXPECT_EQ(error.fileName(), QStringLiteral("FndsJrnl"));
    }
}

TEST_F(FundsViews, ARefundAtThePartitionIsCurrentAndNotOld)
{
    journal({FundsEntry("R", 1, -5), FundsEntry("K", 2, 10, Settled()), FundsEntry("R", 3, -20)});
    FundsPartitionLog log = partitionAt(3);
    log.RefundCnt.setCount(1);
    const FundsView current = LoadFundsView(s, log, viewFilter("Other", "Refunds", "Current"));
    ASSERT_EQ(current.items.size(), 1);
    EXPECT_EQ(current.items.first().ItemRcrd, 3);
    EXPECT_EQ(current.items.first().ItemKind, QStringLiteral("Refund given"));
    const FundsView old = LoadFundsView(s, log, viewFilter("Other", "Refunds", "Old"));
    EXPECT_TRUE(old.fileRead);
    EXPECT_EQ(old.OldItemCnt, 1);
    EXPECT_EQ(old.ItemCnt, 1);  // only the counter's; the refund at the partition is not old
    const FundsFilePage page = ReadFundsFilePage(s, viewFilter("Other", "Refunds", "Old"), 3, 1);
    ASSERT_EQ(page.lines.size(), 1);
    EXPECT_EQ(page.lines.first().first, 1);
}

TEST_F(FundsViews, OldItemsAreCountedFromTheLogByKindAndShow)
{
    journal(FundsRun(3, "K", Settled()) + FundsRun(2, "U", Settled()) + FundsRun(1, "O", 0));
    FundsPartitionLog log = partitionAt(7);
    log.ChecksCnt.setCount(3);
    log.DpstdCnt.setCount(4);
    log.CashCnt.setCount(5);
    log.FiledCnt = 6;
    log.RefundCnt.setCount(7);
    log.MovedFromCnt.setCount(8);
    log.MovedToCnt = 9;
    log.WrittenOffCnt = 10;
    log.BnkcrdCnt.tag = 2;
    log.BnkcrdCnt.value = -1;  // unknown: counted from the journal (no bankcards there)
    const struct {
        const char* kind;
        const char* show;
        qint64 old;
    } cases[] = {{"Checks", "Receipts", 3}, {"Checks", "Deposits", 4}, {"Checks", "All", 7},
                 {"Cash", "All", 11},       {"Bankcard", "Receipts", 0}, {"All", "Receipts", 8},
                 {"All", "Deposits", 10},   {"All", "All", 18},        {"Other", "Refunds", 7},
                 {"Other", "Transfers", 17}, {"Other", "Uncollectibles", 10}, {"Other", "AllOthers", 34},
                 {"Checks", "Refunds", 0},  {"Other", "Receipts", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(OldFundsItemCount(s, log, viewFilter(c.kind, c.show, "Old")), c.old) << c.kind << "/" << c.show;

    // An unknown checks counter counts the journal's checks before the partition.
    log.ChecksCnt.setCount(40000);
    EXPECT_EQ(OldFundsItemCount(s, log, viewFilter("Checks", "Receipts", "All")), 3);
    // So does a damaged negative Long counter: the two write-offs.
    log.WrittenOffCnt = -3;
    EXPECT_EQ(OldFundsItemCount(s, log, viewFilter("Other", "Uncollectibles", "Old")), 2);
}

TEST_F(FundsViews, FortyOldItemsOpenAtPageTwoAndTheEarlierPageStarts38PassingRecordsBack)
{
    // A settled cash receipt, 40 settled checks with a deleted entry among them, the
    // partition at an open check after them, then two settled checks.
    QList<FundsJournalEntry> entries = {FundsEntry("C", 900, 5, Settled())};
    entries.append(FundsRun(20, "K", Settled(), 1));
    entries.append(FundsEntry("X", 500, 1));
    entries.append(FundsRun(20, "K", Settled(), 21));
    entries.append(FundsEntry("K", 41, 1));
    entries.append(FundsRun(2, "K", Settled(), 42));
    journal(entries);
    FundsPartitionLog log = partitionAt(43);
    log.ChecksCnt.setCount(40);
    const FundsViewFilter old = viewFilter("Checks", "Receipts", "Old");
    const FundsView view = LoadFundsView(s, log, old);
    EXPECT_EQ(view.OldItemCnt, 40);
    EXPECT_EQ(view.OldPageCnt, 2);
    EXPECT_EQ(view.ItemCnt, 42);
    EXPECT_EQ(view.PageCnt, 2);
    const qint64 opening = FundsOpeningPageFirst(s, old, 43, view.OldItemCnt, view.OldPageCnt);
    EXPECT_EQ(opening, 41);  // the checks of invoices 39 and 40 begin page 2
    const FundsFilePage last = ReadFundsFilePage(s, old, 43, opening);
    ASSERT_EQ(last.lines.size(), 4);
    EXPECT_EQ(last.lines.first().second.InvNmbr, 39);
    EXPECT_EQ(last.lines.last().second.InvNmbr, 43);
    EXPECT_EQ(last.PageLastRcrd, 46);  // the journal ran out
    const qint64 earlier = FundsPreviousPageFirst(s, old, 43, opening);
    EXPECT_EQ(earlier, 2);
    const FundsFilePage first = ReadFundsFilePage(s, old, 43, earlier);
    ASSERT_EQ(first.lines.size(), 38);
    EXPECT_EQ(first.lines.first().second.InvNmbr, 1);
    EXPECT_EQ(first.lines.last().second.InvNmbr, 38);
    EXPECT_EQ(first.PageLastRcrd, 40);
    EXPECT_EQ(FundsPreviousPageFirst(s, old, 43, earlier), 1);  // fewer than 38 before it

    // "&All" passes the open check at the partition too: its opening page still begins
    // with the last two old checks and goes on into the current area.
    const FundsViewFilter all = viewFilter("Checks", "Receipts", "All");
    const FundsView allView = LoadFundsView(s, log, all);
    EXPECT_EQ(allView.ItemCnt, 43);
    const qint64 allOpening = FundsOpeningPageFirst(s, all, 43, allView.OldItemCnt, allView.OldPageCnt);
    EXPECT_EQ(allOpening, 41);
    const FundsFilePage allPage = ReadFundsFilePage(s, all, 43, allOpening);
    ASSERT_EQ(allPage.lines.size(), 5);
    EXPECT_EQ(allPage.lines.at(2).second.InvNmbr, 41);
}

TEST_F(FundsViews, AMarkSurvivesAReloadWithItsRecordOnlyWhileTheEntryLineIsShown)
{
    journal(FundsRun(3, "K", 0));
    const FundsViewFilter current = viewFilter("Checks", "Receipts", "Current");
    FundsView view = LoadFundsView(s, partitionAt(1), current);
    view.items[1].ItemMark = QStringLiteral("04/20/26");  // the item of record 2
    view.items[2].ItemMark = QStringLiteral("x");         // no date: dropped
    // Record 1 is checked off elsewhere: the marked item moves up a place, its mark with it.
    QList<FundsJournalEntry> now = FundsRun(3, "K", 0);
    now[0].DateOut = Settled();
    journal(now);
    const FundsView kept = LoadFundsView(s, partitionAt(1), current, view.items, true);
    ASSERT_EQ(kept.items.size(), 2);
    EXPECT_EQ(kept.items[0].ItemRcrd, 2);
    EXPECT_EQ(kept.items[0].ItemMark, QStringLiteral("04/20/26"));
    EXPECT_EQ(kept.items[1].ItemMark, QString());
    const FundsView dropped = LoadFundsView(s, partitionAt(1), current, view.items, false);
    EXPECT_EQ(dropped.items[0].ItemMark, QString());
}

// The log's bytes as its layout lays them out: the partition, then tagged and Long counters.
QByteArray expectedLogBytes(qint32 partition, std::initializer_list<std::pair<bool, qint32>> counters)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(partition, bytes.data());
    for (const auto& [tagged, value] : counters) {
        QByteArray field(4, '\0');
        if (tagged) {
            qToLittleEndian<qint16>(2, field.data());
            qToLittleEndian<qint16>(qint16(value), field.data() + 2);
        } else {
            qToLittleEndian(value, field.data());
        }
        bytes += field;
    }
    return bytes;
}

TEST_F(FundsViews, TheUpdatePassesSettledEntriesCountsThemAndWritesTheLog)
{
    // K settled, R open, X open, O and I open, U written off, C settled, F settled, then an open check.
    journal({FundsEntry("K", 1, 10, Settled()), FundsEntry("r", 2, -5), FundsEntry("X", 3, 7),
             FundsEntry("O", 4, -3), FundsEntry("I", 5, 3), FundsEntry("U", 6, 8, Settled()),
             FundsEntry("C", 7, 9, Settled()), FundsEntry("F", 8, 9, Settled()), FundsEntry("K", 9, 11),
             FundsEntry("K", 10, 12, Settled())});
    const FundsPartitionUpdate update = UpdateFundsPartition(s, 1, 10);
    EXPECT_EQ(update.oldPartition, 1);
    EXPECT_EQ(update.newPartition, 9);
    EXPECT_EQ(update.items, 2);
    // K, D, B, T, C tagged (the kinds never passed stay never set); F Long; R, O tagged; I, U+M Long.
    EXPECT_EQ(t.readFile(s.paths.FndsLogPath),
              expectedLogBytes(9, {{true, 1}, {false, 0}, {false, 0}, {false, 0}, {true, 1}, {false, 1}, {true, 1}, {true, 1},
                           {false, 1}, {false, 1}}));
    EXPECT_EQ(ReadFundsPartitionLog(s).toRecord(), update.log.toRecord());

    // The entry at the partition is still open: nothing moves, and the log says so again.
    const FundsPartitionUpdate again = UpdateFundsPartition(s, 9, 10);
    EXPECT_EQ(again.newPartition, 9);
    EXPECT_EQ(again.log.toRecord(), update.log.toRecord());
}

TEST_F(FundsViews, ALogsCountsAtTheirTopStayThereAndNeverWrap)
{
    journal({FundsEntry("K", 1, 10, Settled()), FundsEntry("I", 2, 3), FundsEntry("U", 3, 8, Settled()),
             FundsEntry("F", 4, 9, Settled()), FundsEntry("K", 5, 11)});
    constexpr qint32 top = std::numeric_limits<qint32>::max();
    t.writeFile(s.paths.FndsLogPath, expectedLogBytes(1, {{false, 0}, {false, 0}, {false, 0}, {false, 0}, {false, 0},
                                                          {false, top}, {false, 0}, {false, 0}, {false, top},
                                                          {false, top}}));
    const FundsPartitionUpdate update = UpdateFundsPartition(s, 1, 5);
    EXPECT_EQ(update.newPartition, 5);
    const FundsPartitionLog log = ReadFundsPartitionLog(s);
    EXPECT_EQ(log.ChecksCnt.count(), 1);
    EXPECT_EQ(log.FiledCnt, top);
    EXPECT_EQ(log.MovedToCnt, top);
    EXPECT_EQ(log.WrittenOffCnt, top);
}

TEST_F(FundsViews, EverySettledRecordTakesThePartitionPastTheCountedEnd)
{
    journal(FundsRun(5, "B", Settled()) + FundsRun(2, "B", 0));
    // The window measured five records: the two appended since stay for a later update.
    const FundsPartitionUpdate update = UpdateFundsPartition(s, 1, 5);
    EXPECT_EQ(update.newPartition, 6);
    EXPECT_EQ(update.items, 0);
    EXPECT_EQ(ReadFundsPartitionLog(s).BnkcrdCnt.count(), 5);
}

TEST_F(FundsViews, AnotherStationsUpdateBetweenLoadingAndReduceAreaIsNotCountedTwice)
{
    TestStation other(t);
    journal(FundsRun(4, "K", Settled()) + FundsRun(3, "C", Settled()) + FundsRun(1, "K", 0));
    // This window loaded with partition 1; the other station's update passes the checks only
    // (the journal then read as far as record 4 for it).
    const FundsPartitionUpdate first = UpdateFundsPartition(other.station(), 1, 4);
    ASSERT_EQ(first.newPartition, 5);
    const FundsPartitionUpdate second = UpdateFundsPartition(s, 1, 8);
    EXPECT_EQ(second.newPartition, 8);
    const FundsPartitionLog log = ReadFundsPartitionLog(s);
    EXPECT_EQ(log.ChecksCnt.count(), 4);
    EXPECT_EQ(log.CashCnt.count(), 3);
    // A window whose view is past the log's (the log lost) never takes the partition back.
    QFile::remove(s.paths.FndsLogPath);
    const FundsPartitionUpdate behind = UpdateFundsPartition(s, 8, 8);
    EXPECT_EQ(behind.newPartition, 8);
    EXPECT_EQ(ReadFundsPartitionLog(s).ChecksCnt.count(), 4);
    EXPECT_EQ(ReadFundsPartitionLog(s).CashCnt.count(), 3);
}

TEST_F(FundsViews, TheUpdateWaitsForTheJournalsLockAndRefusesWhenItStaysBusy)
{
    journal(FundsRun(2, "K", Settled()));
    TestStation other(t);
    ExclusiveWriteSection held(other.station(), other.station().paths.FndsJrnlPath);
    EXPECT_THROW(UpdateFundsPartition(s, 1, 2), FileError);
    EXPECT_FALSE(QFile::exists(s.paths.FndsLogPath) && !t.readFile(s.paths.FndsLogPath).isEmpty());
}

TEST(FundsPartitionMessageTest, BelowAHundredRecordsMovedTheLongerMessage)
{
    EXPECT_TRUE(FundsPartitionMessage(99, 7).startsWith(
        QStringLiteral("Your CurrentAreaPartition has been moved forward only  --99--  records, leaving an excessive  "
                       "--7--  items")));
    EXPECT_EQ(FundsPartitionMessage(100, 0),
              QStringLiteral("Your CurrentAreaPartition has been moved forward  --100--  records, reducing the current "
                             "area to  --0--  items."));
}

TEST(FundsEntryLineTest, EachStepAcceptsItsKindOfEntry)
{
    using O = FundsEntryOutcome;
    const struct {
        const char* step;
        const char* text;
        O outcome;
    } cases[] = {
        {"GetAmount", "12.5", {O::Accepted, QStringLiteral("txtAmnt"), QStringLiteral("12.50")}},
        {"GetAmount", "1234", {O::Accepted, QStringLiteral("txtAmnt"), QStringLiteral("1,234.00")}},
        {"GetAmount", "0.5", {O::Accepted, QStringLiteral("txtAmnt"), QStringLiteral(".50")}},
        {"GetAmount", "40+", {O::Discounted, {}, QStringLiteral("40")}},
        {"GetAmount", "abc", {O::Refused, {}, {}}},
        // The receipt's amount goes into the applications' and receivables' 4-byte numbers.
        {"GetAmount", "131072", {O::Accepted, QStringLiteral("txtAmnt"), QStringLiteral("131,072.00")}},
        {"GetAmount", "131072.01", {O::TooLarge, {}, {}}},
        {"GetAmount", "-9999999.99", {O::TooLarge, {}, {}}},
        {"GetAmount", "9999999.99+", {O::TooLarge, {}, {}}},
        {"GetAppAmount", "200000", {O::TooLarge, {}, {}}},
        {"GetName", "SMITH", {O::Accepted, QStringLiteral("txtNm"), QStringLiteral("SMITH")}},
        {"GetName", "123", {O::Refused, {}, {}}},
        {"GetSerial", "4411", {O::Accepted, QStringLiteral("txtKnd"), QStringLiteral("4411")}},
        {"GetSerial", "44.5", {O::Refused, {}, {}}},
        {"GetAppAmount", "7", {O::Accepted, QStringLiteral("txtDtOut"), QStringLiteral("7.00")}},
        {"GetInvNmbr", "02109", {O::Accepted, QStringLiteral("txtDtOut"), QStringLiteral("02109")}},
        {"GetInvNmbr", "2109", {O::Refused, {}, {}}},
        {"ItmOrAmntWrng", "12.25", {O::Accepted, QStringLiteral("txtDtOut"), QStringLiteral("12.25")}},
        {"ItmOrAmntWrng", "12.255", {O::Refused, {}, {}}},
        {"", "12", {O::NoStep, {}, {}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AcceptFundsEntry(QString::fromLatin1(c.step), QString::fromLatin1(c.text)), c.outcome)
            << c.step << " " << c.text;
}

} // namespace
} // namespace wf
