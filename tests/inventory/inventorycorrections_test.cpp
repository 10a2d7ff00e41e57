/*
 * Checks the correction of the office count: which items and claimed counts are listed, and what
 * the counts typed against them do to the files. BuildCorrectionList fills the shared state, a
 * test then overwrites NeedsOrderQuantity as if counts had been typed, and RecordCorrectionList
 * turns the differences into changed or appended units and journal movements, which are read back
 * from the files. The last two tests judge a typed count and a typed location without any files.
 */
#include "inventory/inventorycorrections.h"

#include "inventory/inventorydisplays.h"
#include "inventory/restockneeds.h"
#include "inventory_fixture.h"
#include "platform/dialogs.h"

namespace wf {
namespace {

using namespace test;

// The record number counts from 1 and points into the stock list, so index order need not follow
// record order.
StockListIndexRecord controllingKey(const char* key, qint16 record)
{
    StockListIndexRecord e;
    e.Key = QString::fromLatin1(key);
    e.Text = QStringLiteral("Item");
    e.Kind = QStringLiteral("Y");
    e.StockRecord = record;
    return e;
}

// A catalogue whose record order differs from its index order: 1 WP200 "Belt",
// 2 WP100 "Drain pump", 3 WP105 "Door gasket".
class InventoryCorrectionList : public InventoryTest {
protected:
    InventoryCorrectionList()
    {
        WriteFile(s.paths.StckListPath, QList<StockListRecord>{StockItem("WP200", "Belt"), StockItem("WP100", "Drain pump"),
                                                               StockItem("WP105", "Door gasket")});
        WriteFile(s.paths.StckIndxPath, QList<StockListIndexRecord>{controllingKey("WP100", 2), controllingKey("WP105", 3),
                                                                    controllingKey("WP200", 1)});
        WriteRecords(s.paths.IJrnlPath, {});
    }
};

// An orphan unit before the first item and another between two items no longer hold up
// the counts after them, so typing the real counts adds or removes only the difference.
TEST_F(InventoryCorrectionList, OrphanUnitsDoNotHideTheCountsTypedAfterThem)
{
    // Records 2 and 5 count for WP100: both are in the office, and the part number matches in any
    // case. Records 3 and 4 are on a truck and removed, and records 1 and 6 have no catalogue
    // item.
    const QList<InventoryListRecord> units{Unit("OF", "AA000", 1),  Unit("OF", "WP100", 10), Unit("JS", "WP100", 10),
                                           Unit("--", "WP100", 10), Unit("OF", "wp100", 10), Unit("OF", "WP102", 1),
                                           Unit("OF", "WP105", 5, 0.5f)};
    WriteFile(s.paths.IListPath, units);
    EXPECT_FALSE(BuildCorrectionList(s, state));
    // Catalogue order: WP200, WP100, WP105.
    EXPECT_EQ(state.NeedsStockRecord, (QList<qint32>{1, 2, 3}));
    EXPECT_EQ(state.NeedsOnHand, (QList<qint32>{0, 2, 1}));
    // The actual count starts as the claimed one, so a line nobody changes has a difference of 0
    // and records nothing.
    EXPECT_EQ(state.NeedsOrderQuantity, (QList<qint16>{0, 2, 1}));
    EXPECT_EQ(state.EntryCnt, 3);
    EXPECT_EQ(state.PageCount, 1);
    EXPECT_EQ(state.View, InventoryView::OfficeQuantities);
    ShowOfficeQuantities(s, state, surface);
    EXPECT_EQ(surface.lineTexts(3), QStringList({"WP105", "WP", "WA", "Door gasket", "Office claims  1", "Actual qty is"}));

    // The counts found: WP100 one, WP105 three (at its unit's cost), WP200 as shown.
    state.NeedsOrderQuantity = {0, 1, 3};
    // The differences are 0 for WP200, 1 - 2 = -1 for WP100 and 3 - 1 = 2 for WP105.
    const ListCorrections done = RecordCorrectionList(s, state);
    // The outcome counts lines, not units: WP105 gains two units but is one addition.
    EXPECT_EQ(done.added, 1);
    EXPECT_EQ(done.removed, 1);
    EXPECT_EQ(done.skipped, 0);
    const QByteArray list = ReadBytes(s.paths.IListPath);
    // A removed unit keeps its record, marked by the location --, so the file has the 7 old
    // records and the 2 appended ones.
    ASSERT_EQ(list.size(), 9 * InventoryListRecord::Length);
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(RecordOf<InventoryListRecord>(list, n).Location, n == 2 ? QStringLiteral("--") : units.at(n - 1).Location)
            << n;
    for (int n = 8; n <= 9; ++n) {
        const InventoryListRecord added = RecordOf<InventoryListRecord>(list, n);
        EXPECT_EQ(added.PartNumber.trimmed(), QStringLiteral("WP105"));
        EXPECT_EQ(added.Description.trimmed(), QStringLiteral("Door gasket"));
        // The new units cost 5 + 0.5, the cost and shipping share of the WP105 unit already
        // listed.
        EXPECT_FLOAT_EQ(added.Cost, 5.5f);
        EXPECT_EQ(added.Supplier.trimmed(), QStringLiteral("SC"));
        EXPECT_DOUBLE_EQ(added.Purchased, today);
    }
    const QByteArray journal = ReadBytes(s.paths.IJrnlPath);
    // Movements follow the catalogue order and carry the value of the whole line: 1 x 10 leaving
    // the office, then 2 x 5.5 = 11 coming in.
    EXPECT_EQ(journal, Movement("WP100", "OF", "SC", 1, 10, today).toRecord() +
                           Movement("WP105", "SC", "OF", 2, 11, today).toRecord());
}

// The lines are put into catalogue order by the numeric sort, its gauge shown for the
// sort with an empty caption and the percent, and put away after it.
TEST_F(InventoryCorrectionList, TheCatalogueOrderSortShowsItsProgress)
{
    WriteRecords(s.paths.IListPath, {});
    EXPECT_FALSE(BuildCorrectionList(s, state));
    EXPECT_EQ(state.NeedsStockRecord, (QList<qint32>{1, 2, 3}));
    EXPECT_EQ(t.progress.shows, 1);
    // For three lines the percents are 2 of 3 and 3 of 3, cut to whole numbers.
    EXPECT_EQ(t.progress.captions,
              (QStringList{QString(), QStringLiteral(" Sorting is 66 % done."), QStringLiteral(" Sorting is 100 % done.")}));
    EXPECT_EQ(t.progress.values, (QList<int>{66, 100}));
    EXPECT_FALSE(t.progress.showing);
}

// The two items past the limit have the highest record numbers, although their part numbers come
// first in the index. A list cut by index order would keep them and lose records 1 and 2.
TEST_F(InventoryCorrectionList, AListOfMoreItemsThanItHoldsKeepsTheFirstInCatalogueOrder)
{
    QList<StockListRecord> items;
    QList<StockListIndexRecord> keys;
    static QList<QByteArray> parts;
    for (int i = 1; i <= MostNeedsLines + 2; ++i) {
        // Record 1 gets the highest number, MostNeedsLines + 2, and the last record gets P00001;
        // the leading zeros keep text order equal to number order.
        parts << QStringLiteral("P%1").arg(MostNeedsLines + 3 - i, 5, 10, QLatin1Char('0')).toLatin1();
        items << StockItem(parts.last().constData(), "Item");
    }
    // Index order is the reverse of record order.
    for (int i = MostNeedsLines + 2; i >= 1; --i)
        keys << controllingKey(parts.at(i - 1).constData(), qint16(i));
    WriteFile(s.paths.StckListPath, items);
    WriteFile(s.paths.StckIndxPath, keys);
    WriteRecords(s.paths.IListPath, {});
    EXPECT_TRUE(BuildCorrectionList(s, state));
    ASSERT_EQ(state.NeedsCount, MostNeedsLines);
    EXPECT_EQ(state.NeedsStockRecord.first(), 1);
    EXPECT_EQ(state.NeedsStockRecord.last(), MostNeedsLines);
    EXPECT_EQ(state.PageCount, 46);
}

// A line that cannot be recorded is counted as skipped and does not stop the lines after it: WP200
// comes first, and WP100 is still lowered from 2 to 1.
TEST_F(InventoryCorrectionList, AnAdditionWithoutACostIsToldAndTheOtherLinesRecorded)
{
    WriteFile(s.paths.IListPath, QList<InventoryListRecord>{Unit("OF", "WP100", 10), Unit("OF", "WP100", 10)});
    BuildCorrectionList(s, state);
    // WP200 raised from 0 to 2 without any history; WP100 lowered to 1.
    state.NeedsOrderQuantity = {2, 1, 0};
    // The answers are queued before the call that brings the dialogs. The text "free" is no cost,
    // so the message about the 2 units follows.
    t.dialogs.answerText(QStringLiteral("free"), NoItemCostQuestion(QStringLiteral("WP200")));
    t.dialogs.answer(Answer::Ok, CannotAddMessage(2, QStringLiteral("WP200")));
    const ListCorrections done = RecordCorrectionList(s, state);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(done.skipped, 1);
    EXPECT_EQ(done.removed, 1);
    EXPECT_EQ(done.added, 0);
    EXPECT_EQ(ReadBytes(s.paths.IJrnlPath), Movement("WP100", "OF", "SC", 1, 10, today).toRecord());
    EXPECT_EQ(ReadBytes(s.paths.IListPath).size(), 2 * InventoryListRecord::Length);
}

TEST(InventoryCorrectionChecks, ACountIsAWholeNumberOfNoneOrMoreWhoseDifferenceTheJournalHolds)
{
    struct Case {
        const char* text;
        qint64 indicated;
        std::optional<qint16> count;
    };
    // The difference from the indicated count must fit 16 signed bits: 32767 against 0 does, but
    // against -1 it makes 32768 and is refused. Other spellings of a whole number, such as 3.0 and
    // 1e3, are taken.
    const Case cases[] = {
        {"3", 5, 3},          {"-2", 0, std::nullopt}, {"-1", 5, std::nullopt}, {"0", 5, 0},
        {"3.0", 0, 3},        {"2.5", 0, std::nullopt}, {"abc", 0, std::nullopt}, {"", 0, std::nullopt},
        {"32767", 0, 32767},  {"32768", 0, std::nullopt}, {"32767", -1, std::nullopt}, {"1e3", 0, 1000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CorrectedCount(QString::fromLatin1(c.text), c.indicated), c.count) << c.text << " " << c.indicated;
    // Of the refused texts, those below zero have a message of their own.
    for (const char* text : {"-1", "-2", "-32768", "-1e3"})
        EXPECT_TRUE(IsCountBelowZero(QString::fromLatin1(text))) << text;
    // -2.5 is below zero but not whole, so this check answers false for it.
    for (const char* text : {"0", "3", "-2.5", "abc", ""})
        EXPECT_FALSE(IsCountBelowZero(QString::fromLatin1(text))) << text;
}

TEST(InventoryCorrectionChecks, ALocationIsTheWholeAnswerInAnyCase)
{
    struct Case {
        const char* location;
        const char* answer;
        bool matches;
    };
    // Blanks count, so "A" does not match the location "A ". The bytes C9 and E9 are one Latin-1
    // letter in upper and lower case, so ignoring case goes beyond ASCII.
    const Case cases[] = {
        {"AB", "ab", true}, {"Ab", "AB", true}, {"AB", "A", false}, {"A ", "A", false}, {"A ", "a ", true},
        {"AB", "ABC", false}, {"\xC9Z", "\xE9z", true}, {"OF", "0F", false}, {"--", "--", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsLocationOf(QByteArrayView(c.location), QByteArray(c.answer)), c.matches)
            << c.location << " / " << c.answer;
}

} // namespace
} // namespace wf
