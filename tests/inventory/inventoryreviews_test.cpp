#include "inventory/inventoryreviews.h"

#include "core/format.h"
#include "inventory/inventorydisplays.h"
#include "inventory_fixture.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

using namespace test;

// Journals of movements of WP100 among others, and a catalogue of three items whose
// index order (WP100, WP105, WP200) differs from their record order (3, 1, 2).
class InventoryReviews : public InventoryTest {
protected:
    InventoryReviews()
    {
        // The position in this list is the record number: WP105 is 1, WP200 is 2 and WP100 is 3.
        // The numbers paired with the keys below must follow any change of order here.
        WriteFile(s.paths.StckListPath, QList<StockListRecord>{StockItem("WP105", "Door gasket"),
                                                                 StockItem("WP200", "Drive belt"),
                                                                 StockItem("WP100", "Drain pump")});
        QList<StockListIndexRecord> index;
        for (const auto& [key, record] : {std::pair{"WP100", 3}, std::pair{"WP105", 1}, std::pair{"WP200", 2}}) {
            StockListIndexRecord e;
            e.Key = QString::fromLatin1(key);
            e.Text = QStringLiteral("Item");
            e.Kind = QStringLiteral("Y");
            e.StockRecord = qint16(record);
            index << e;
        }
        WriteFile(s.paths.StckIndxPath, index);
    }
    // Record numbers drawn on lines 1 to 22, 0 where a line is empty.
    QList<qint64> lineRecords() const
    {
        QList<qint64> drawn;
        for (int l = 1; l <= InventoryState::PageLines; ++l)
            drawn << state.LineRecords[size_t(l)];
        return drawn;
    }
    // Asks for one page by part: -1 walks to older movements, 1 back to newer ones. The result is
    // false when there is no page to show that way, and the tests then expect a beep.
    bool page(int direction)
    {
        state.JournalPartNumber = QStringLiteral("WP100");
        return PageJrnlByPart(s, state, surface, direction);
    }
};

TEST_F(InventoryReviews, AnEmptyJournalBeepsOnTheFirstPageByPart)
{
    WriteFile(s.paths.IJrnlPath, QList<InventoryJournalRecord>{});
    StartJournalReview(s, state);
    EXPECT_FALSE(page(-1));
    EXPECT_EQ(sound.beeps, 1);
    EXPECT_TRUE(surface.texts().isEmpty());
}

TEST_F(InventoryReviews, OneMatchingMovementFillsTheFirstLine)
{
    // The lower case and the trailing blank must not keep this movement from matching WP100. The
    // amount 25 is shown as the total as it stands, not multiplied by the quantity 2.
    WriteFile(s.paths.IJrnlPath, QList<InventoryJournalRecord>{Movement("wp100 ", "ABC", "OF", 2, 25)});
    StartJournalReview(s, state);
    ASSERT_TRUE(page(-1));
    EXPECT_EQ(surface.caption, QStringLiteral("Journal of Inventory Movements, Entries involving Part # WP100"));
    EXPECT_EQ(state.QryTp, QStringLiteral("ShowIJrnlByPart"));
    EXPECT_EQ(state.LineRecords[1], 1);
    EXPECT_TRUE(surface.lineTexts(1).contains(QStringLiteral("25.00  total transaction")));
    EXPECT_EQ(sound.beeps, 0);
}

// 22 matches spread through 100 movements (every fourth from record 10), then 8 more
// below them: pages never overlap, the newest on top, both ends beep.
TEST_F(InventoryReviews, PagesByPartWalkOlderAndNewerWithoutOverlap)
{
    QList<InventoryJournalRecord> moves;
    QList<qint64> matching;
    for (int r = 1; r <= 120; ++r) {
        // Records 12, 16, ... 96 give (96 - 12) / 4 + 1 = 22 matches, exactly one page, and
        // records 2 to 9 give the other 8. Records 97 to 120 do not match, so the newest match is
        // not the newest record.
        const bool match = (r >= 2 && r <= 9) || (r >= 12 && (r - 12) % 4 == 0 && r <= 96);
        // The amount equals the record number, so the text on a line tells which movement was
        // drawn there.
        moves << Movement(match ? "WP100" : "WP105", "OF", "JS", 1, float(r));
        if (match)
            matching.prepend(r);
    }
    ASSERT_EQ(matching.size(), 30);
    WriteFile(s.paths.IJrnlPath, moves);
    StartJournalReview(s, state);

    ASSERT_TRUE(page(-1));
    // The list was built by prepending, so its first 22 entries are 96 down to 12, the order
    // expected from the top line down.
    EXPECT_EQ(lineRecords(), matching.mid(0, 22));
    EXPECT_EQ(state.JournalNewestMatch, 96);
    EXPECT_FALSE(page(1));  // nothing newer
    EXPECT_EQ(sound.beeps, 1);
    // A refused page must leave the lines as they were, not blank them.
    EXPECT_EQ(lineRecords(), matching.mid(0, 22));

    ASSERT_TRUE(page(-1));
    // Leaves the 8 matches 9 down to 2. The list is padded with 14 zeros because a short page must
    // also reset the lines it does not fill, or record numbers of the page before would remain.
    QList<qint64> older = matching.mid(22);
    while (older.size() < 22)
        older << 0;
    EXPECT_EQ(lineRecords(), older);
    EXPECT_FALSE(page(-1));  // the walk reached record 1
    EXPECT_EQ(sound.beeps, 2);

    // Back toward newer: the same 22 again, the newest on the top line.
    ASSERT_TRUE(page(1));
    EXPECT_EQ(lineRecords(), matching.mid(0, 22));
    EXPECT_EQ(surface.lineTexts(1).last(), QStringLiteral("96.00  total transaction"));
}

// Records 31 to 52 fill the first page exactly, but 30 records lie below them unread. The next
// older page therefore succeeds and comes out empty, unlike a walk that has already reached record
// 1, which is refused with a beep.
TEST_F(InventoryReviews, ExactlyTwentyTwoMatchesThenAnOlderPageShowsNoLine)
{
    QList<InventoryJournalRecord> moves;
    for (int r = 1; r <= 60; ++r)
        moves << Movement(r > 30 && r <= 52 ? "WP100" : "WP200", "ABC", "OF", 1, 1);
    WriteFile(s.paths.IJrnlPath, moves);
    StartJournalReview(s, state);
    ASSERT_TRUE(page(-1));
    EXPECT_EQ(lineRecords().first(), 52);
    EXPECT_EQ(lineRecords().last(), 31);
    // Taken after the first page, so the comparison below measures the second page's clearing
    // alone.
    const int clears = surface.clears;
    ASSERT_TRUE(page(-1));
    EXPECT_EQ(surface.clears, clears + 1);
    EXPECT_TRUE(surface.texts().isEmpty());
    EXPECT_EQ(lineRecords(), QList<qint64>(22, 0));
}

// Either side of a movement may name the truck: record 1 goes to JS, record 3 leaves it, and
// record 5 leaves it under lower case initials. Records 2 and 4 touch other locations, so the
// lines read 5, 3, 1 and then 0.
TEST_F(InventoryReviews, ATechniciansReviewListsMovementsToAndFromTheTruck)
{
    WriteFile(s.paths.IJrnlPath,
              QList<InventoryJournalRecord>{Movement("WP100", "OF", "JS", 1, 10), Movement("WP100", "ABC", "OF", 1, 10),
                                            Movement("WP105", "JS", "$$", 1, 12), Movement("WP105", "AB", "OF", 1, 12),
                                            Movement("WP200", "js", "OF", 1, 12)});
    StartJournalReview(s, state);
    state.SlctdTrck = QStringLiteral("JS");
    ASSERT_TRUE(PageJrnlByTech(s, state, surface, -1));
    EXPECT_EQ(surface.caption, QStringLiteral("Journal of Inventory Movements, Entries involving JS"));
    EXPECT_EQ(state.QryTp, QStringLiteral("ShowIJrnlByTech"));
    EXPECT_EQ(lineRecords().mid(0, 4), (QList<qint64>{5, 3, 1, 0}));
}

// The counts at a location in catalogue order: "--" never counts, "AL" counts every
// other unit, a code only its own units, whatever the letter case typed.
TEST_F(InventoryReviews, QuantitiesCountByLocationInCatalogueOrder)
{
    // WP100 has a unit at OF, one at JS and a removed one; WP105 has two at OF; WP200 has just a
    // removed one. So "AL" gives 2, 0, 2 in record order and "OF" gives 2, 0, 1.
    WriteFile(s.paths.IListPath,
              QList<InventoryListRecord>{Unit("OF", "WP100", 1), Unit("JS", "WP100", 1), Unit("--", "WP100", 1),
                                         Unit("OF", "WP105", 1), Unit("OF", "WP105", 1), Unit("--", "WP200", 1)});
    struct Case {
        const char* location;
        QList<qint32> counts;  // records 1 (WP105), 2 (WP200), 3 (WP100)
    };
    for (const Case& c : {Case{"AL", {2, 0, 2}}, Case{"Al", {2, 0, 2}}, Case{"OF", {2, 0, 1}},
                          Case{"js", {0, 0, 1}}, Case{"ZZ", {0, 0, 0}}}) {
        SCOPED_TRACE(c.location);
        state.SlctdTrck = QString::fromLatin1(c.location);
        BuildStockQuantities(s, state);
        // The same state serves each case in turn, so a count that added to the previous one
        // instead of starting afresh would show here as more than 3 entries.
        EXPECT_EQ(state.EntryCnt, 3);
        EXPECT_EQ(state.NeedsStockRecord, (QList<qint32>{1, 2, 3}));
        EXPECT_EQ(state.NeedsOnHand, c.counts);
        EXPECT_EQ(state.PageCount, 1);
        EXPECT_EQ(state.View, InventoryView::StockQuantities);
    }
}

// The catalogue still holds its three items, so the count has three rows of zero rather than no
// rows.
TEST_F(InventoryReviews, AnEmptyInventoryCountsNothingValuesNothingAndHasNoLabels)
{
    WriteFile(s.paths.IListPath, QList<InventoryListRecord>{});
    state.SlctdTrck = QStringLiteral("AL");
    BuildStockQuantities(s, state);
    EXPECT_EQ(state.NeedsOnHand, (QList<qint32>{0, 0, 0}));
    EXPECT_EQ(TotalInventoryValue(s), 0.0);
    EXPECT_EQ(LabelsForLocation(s, QStringLiteral("AL")).count, 0);
}

TEST_F(InventoryReviews, TheTotalValueLeavesOutRemovedUnits)
{
    // Both amounts of a unit count: 10 + 2.5, 12.5, 12.5 and 10.1 + 2.4 make 50, with the removed
    // unit's 100 left out. 10.1 and 2.4 have no exact float form, hence the tolerance below.
    WriteFile(s.paths.IListPath,
              QList<InventoryListRecord>{Unit("OF", "WP100", 10, 2.5f), Unit("JS", "WP100", 12.5f),
                                         Unit("OF", "WP105", 12.5f), Unit("--", "WP105", 100),
                                         Unit("AB", "WP200", 10.1f, 2.4f)});
    const double total = TotalInventoryValue(s);
    EXPECT_NEAR(total, 50.0, 1e-5);
    EXPECT_EQ(TotalValueLine(62.5),
              QStringLiteral("Total value in inventory is ") + FormatNumber(62.5, QStringLiteral("Currency")));
    // Checks the digits on their own, since the comparison above takes its expected text from the
    // same formatter.
    EXPECT_TRUE(TotalValueLine(62.5).endsWith(QStringLiteral("62.50")));
}

TEST_F(InventoryReviews, LabelsComeOnePerUnitOfTheLocation)
{
    // A part number that the catalogue lacks, given its own description so that the label's text
    // can be traced to the unit.
    InventoryListRecord orphan = Unit("OF", "XX900", 7, 1);
    orphan.Description = QStringLiteral("Odd knob");
    WriteFile(s.paths.IListPath, QList<InventoryListRecord>{Unit("OF", "WP100", 10, 2, 46001), Unit("JS", "WP100", 10),
                                                             Unit("--", "WP105", 10), Unit("OF", "WP105", 11),
                                                             orphan});
    // Typed in lower case to show that the location matches regardless of case. The JS unit and
    // the removed one are skipped, and the labels keep the order of the list.
    const LocationLabels office = LabelsForLocation(s, QStringLiteral("of"));
    ASSERT_EQ(office.count, 3);
    const PartLabelArrays& l = office.labels;
    EXPECT_EQ(l.OemNmbr.at(0).trimmed(), QStringLiteral("WP100"));
    EXPECT_EQ(l.ItemDescription.at(0).trimmed(), QStringLiteral("Drain pump"));
    EXPECT_EQ(l.Supplier.at(0), QStringLiteral("ABC"));
    EXPECT_EQ(l.PurchaseDate.at(0), FormatDate(46001.0, QStringLiteral("mm/dd/yy")));
    EXPECT_DOUBLE_EQ(l.NominalCost.at(0), 10);
    // The unit's cost of 10 plus its further amount of 2.
    EXPECT_DOUBLE_EQ(l.TotalCost.at(0), 12);
    EXPECT_EQ(l.PriceNormal.at(0).trimmed(), QStringLiteral("39.95"));
    EXPECT_EQ(l.OemNmbr.at(1).trimmed(), QStringLiteral("WP105"));
    // The unit of no catalogue item: its own number and description, the rest blank.
    EXPECT_EQ(l.OemNmbr.at(2).trimmed(), QStringLiteral("XX900"));
    EXPECT_EQ(l.ItemDescription.at(2).trimmed(), QStringLiteral("Odd knob"));
    EXPECT_TRUE(l.PriceNormal.at(2).trimmed().isEmpty());
    EXPECT_TRUE(l.QtyStoreRoom.at(2).trimmed().isEmpty());

    // Five units less the removed one.
    EXPECT_EQ(LabelsForLocation(s, QStringLiteral("AL")).count, 4);
    EXPECT_EQ(LabelsForLocation(s, QStringLiteral("JS")).count, 1);
}

// The count sheet's places: the heading, a rule, then per item its listing, minimum
// and the blank for the count found, a line left empty after each.
TEST_F(InventoryReviews, TheCountSheetLiesAtItsPlaces)
{
    WriteFile(s.paths.IListPath, QList<InventoryListRecord>{Unit("OF", "WP100", 1), Unit("OF", "WP100", 1)});
    state.SlctdTrck = QStringLiteral("OF");
    // Fills the rows the sheet prints from; PrintCountSheet takes its counts from this state.
    BuildStockQuantities(s, state);
    RecordingCanvas sheet;
    PrintCountSheet(s, state, QString(), sheet);
    const RecordedDocument& d = sheet.document();
    const DrawnItem* heading = d.findText(QStringLiteral("  Quantities of stock items listed, location assigned to 'OF', as of 04/15/26"));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->font.name, QStringLiteral("Courier New"));
    EXPECT_TRUE(heading->font.bold);
    const DrawnItem* listing = d.findText(QStringLiteral("lstng 2 of"));
    ASSERT_NE(listing, nullptr);
    // The listing is placed by its right edge, so that counts of different width line up; its left
    // edge depends on the text and is not checked.
    EXPECT_NEAR(surface.rightEdge(*listing), 9000, 1);
    EXPECT_FALSE(listing->font.bold);
    EXPECT_EQ(listing->font.size, 10);
    const DrawnItem* minimum = d.findText(QStringLiteral("4 min"));
    ASSERT_NE(minimum, nullptr);
    EXPECT_EQ(minimum->x, 9250);
    const DrawnItem* found = d.findText(QStringLiteral("fnd _____ actual"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->x, 10430);
    // The first row's blank (WP105, none listed) on its own line.
    const DrawnItem* none = d.findText(QStringLiteral("lstng 0 of"));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(found->y, none->y);
    // Rows two lines apart, in catalogue order (WP105 is record 1).
    const DrawnItem* first = d.findText(QStringLiteral("WP105"));
    const DrawnItem* last = d.findText(QStringLiteral("WP100"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_LT(first->y, last->y);
    // Looks for a line strictly between the heading and the first row, without tying the test to
    // its exact height.
    bool rule = false;
    for (const DrawnItem& item : d.items)
        rule = rule || (item.kind == DrawnItem::Line && item.y > heading->y && item.y < first->y);
    EXPECT_TRUE(rule);
}

// A long list breaks to further pages, every row within its page.
TEST_F(InventoryReviews, TheCountSheetFlowsOntoFurtherPages)
{
    QList<StockListRecord> items;
    // Writes P000 to P059 as records 1 to 60, replacing the fixture's three items.
    for (int i = 0; i < 60; ++i)
        items << StockItem(qPrintable(QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'))), "Part");
    WriteFile(s.paths.StckListPath, items);
    state.NeedsStockRecord.clear();
    for (int i = 1; i <= 60; ++i) {
        // The rows are set by hand instead of through BuildStockQuantities. The three lists run in
        // parallel, one entry per row, and must agree with EntryCnt.
        state.NeedsStockRecord << i;
        state.NeedsOnHand << 1;
        state.SortRecordNumbers << i;
    }
    state.EntryCnt = 60;
    state.SlctdTrck = QStringLiteral("AL");
    RecordingCanvas sheet;
    PrintCountSheet(s, state, QString(), sheet);
    const RecordedDocument& d = sheet.document();
    EXPECT_GE(d.pageCount(), 2);
    int rows = 0;
    for (const DrawnItem& item : d.items)
        if (item.kind == DrawnItem::Text && item.text == QStringLiteral("fnd _____ actual")) {
            ++rows;
            // Adds the text height because a row starting above the page's end could still run
            // over it.
            EXPECT_LT(item.y + sheet.textHeight(), sheet.pageHeight());
        }
    // Exactly one blank per item shows that no row was lost or printed twice at a page break.
    EXPECT_EQ(rows, 60);
    EXPECT_TRUE(d.ended);
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
}

} // namespace
} // namespace wf
