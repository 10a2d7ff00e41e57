/*
 * Draws the inventory window's pages onto a recording surface and compares the texts, positions,
 * colours and captions with what a page must show. A test writes the files and fills the shared
 * state, often through fillList, calls a page function, and then reads the surface and the state
 * together, because the state also keeps the page, the cursor and the record number behind a line.
 * Lines count from 1 and a full page has 22 of them. The paging and cursor tests go through
 * TurnPage and MoveCursor, which redraw when the page changes.
 */
#include "inventory/inventorydisplays.h"

#include "inventory_fixture.h"

namespace wf {
namespace {

using namespace test;

// A text of the page: where it starts, and where it ends.
struct Placed {
    const char* text;
    double x;
    // When set, x is where the text must end, not where it begins.
    bool rightAligned;
};

// The pieces must be given in the order in which they were drawn.
void expectLine(const RecordingSurface& surface, int line, const std::vector<Placed>& pieces)
{
    const QList<DrawnItem> drawn = surface.line(line);
    // A wrong number of pieces ends this function here, since the loop would otherwise read past
    // the shorter list. The calling test still goes on.
    ASSERT_EQ(size_t(drawn.size()), pieces.size()) << surface.lineTexts(line).join(QLatin1Char('|')).toStdString();
    for (size_t i = 0; i < pieces.size(); ++i) {
        const DrawnItem& item = drawn.at(qsizetype(i));
        EXPECT_EQ(item.text, QString::fromLatin1(pieces[i].text)) << "line " << line;
        EXPECT_NEAR(pieces[i].rightAligned ? surface.rightEdge(item) : item.x, pieces[i].x, 0.5) << pieces[i].text;
    }
}

class InventoryDisplays : public InventoryTest {
protected:
    // Catalogue items 1 to n: WP1.. with minimums of 4 in the storeroom.
    void writeCatalogue(int n)
    {
        QList<StockListRecord> items;
        for (int k = 1; k <= n; ++k)
            items << StockItem(QStringLiteral("WP%1").arg(k).toLatin1().constData(), "Drain pump", "R12", "AM1");
        WriteFile(s.paths.StckListPath, items);
    }
    // A list of n entries in catalogue order, `onHand` units each.
    void fillList(int n, qint32 onHand, InventoryView view)
    {
        writeCatalogue(n);
        for (int k = 1; k <= n; ++k) {
            // Entries are numbered from 1, and the sort order set below is the identity, so line k
            // shows catalogue item k.
            SetEntryAt(state.NeedsStockRecord, k, k);
            SetEntryAt(state.NeedsOnHand, k, onHand);
            SetEntryAt(state.NeedsRequired, k, 5);
            SetEntryAt(state.NeedsOnShelf, k, QStringLiteral("1"));
            // The typed count starts equal to the count on hand, which the office count page shows
            // as unchanged.
            SetEntryAt(state.NeedsOrderQuantity, k, qint16(onHand));
            SetEntryAt(state.SortRecordNumbers, k, k);
        }
        state.EntryCnt = state.NeedsCount = n;
        // Rounds up to whole pages: 22 entries give 43 / 22 = 1, and 23 entries give 44 / 22 = 2.
        state.PageCount = (n + 21) / 22;
        state.CurrentPage = state.CursorLine = state.CursorItem = 1;
        state.View = view;
    }
};

TEST_F(InventoryDisplays, TheOneLineDescriptionsPlaceTheirPiecesAndColours)
{
    Canvas& c = surface.canvas();
    // The one date given here serves as both the in-stock and the purchase date, so two pieces
    // show 4/05/26.
    const InventoryListRecord unit = Unit("OF", "WP100", 12.0f, 0.5f, toStoredDate(QDate(2026, 4, 5)));
    ShowItemInvntryDscrptn(c, unit, 12.5);
    expectLine(surface, 1,
               {{"OF", 0, false}, {"stck snce 4/05/26", 300, false}, {"WP100, Drain pump", 2300, false},
                {"prchsd 4/05/26, for", 6600, false}, {"$12.50", 9400, true}, {"from  ABC", 10050, false}});

    // A received item still without its cost is light red and has no cost column;
    // priced, it is black with a cost below 1 shown without a digit before the point.
    StartListLine(c, state, 2);
    ShowItemRcvdDscrptn(c, 2, QStringLiteral("WP100"), QStringLiteral("R12"), QStringLiteral("AM1"),
                        QStringLiteral("Drain pump"), 0, 0, 12, false);
    for (const DrawnItem& item : surface.line(2))
        EXPECT_EQ(item.colour, windowsColor(PaletteLightRed)) << item.text.toStdString();
    // The light red must not carry over to the next line drawn, so the colour is black again after
    // the call.
    EXPECT_EQ(c.foreColor(), PaletteBlack);
    StartListLine(c, state, 3);
    ShowItemRcvdDscrptn(c, 3, QStringLiteral("WP100"), QStringLiteral("R12"), QStringLiteral("AM1"),
                        QStringLiteral("Drain pump"), 0.5, 1.25, 12, true);
    // The 3 before the X is the call's second argument; the line itself was chosen by
    // StartListLine.
    expectLine(surface, 3,
               {{"3", 330, true}, {"X", 430, false}, {"WP100", 1000, false}, {"R12", 2400, false},
                {"AM1", 3430, false}, {"Drain pump", 4250, false}, {"at", 7560, false}, {"$.50  each", 9100, true},
                {"+$1.25 shipping", 11000, true}});
    for (const DrawnItem& item : surface.line(3))
        EXPECT_EQ(item.colour, windowsColor(PaletteBlack));
    EXPECT_DOUBLE_EQ(c.currentX(), 0);
}

TEST_F(InventoryDisplays, AJournalOf45OpensOnItsLastPageAndEachPageIsNewestFirst)
{
    QList<InventoryJournalRecord> moves;
    for (int k = 1; k <= 45; ++k)
        moves << Movement("WP100", "OF", "JS", 2, float(k), toStoredDate(QDate(2026, 3, 1)));
    WriteFile(s.paths.IJrnlPath, moves);
    state.View = InventoryView::Journal;
    // Pages are filled from the oldest record on, so 45 records make 22 + 22 + 1 and the last page
    // holds just record 45.
    state.JournalRecordCount = 45;
    state.PageCount = 3;
    state.CurrentPage = 3;

    ShowJournalPage(s, state, surface);
    EXPECT_EQ(surface.caption, QStringLiteral("Journal of Inventory Movements (page 3 of 3)"));
    // The record stores the value of the whole movement, so the price of one unit is 45 / 2 =
    // 22.50.
    expectLine(surface, 1,
               {{"03/01/26", 0, false}, {"from OF  to JS", 1400, false}, {"2  X  WP100", 3600, false},
                {"at  22.50  each", 7200, true}, {"45.00  total transaction", 9900, true}});
    EXPECT_TRUE(surface.line(2).isEmpty());
    EXPECT_EQ(state.LineRecords[1], 45);
    // 0 marks a line with no record behind it.
    EXPECT_EQ(state.LineRecords[2], 0);

    TurnPage(s, state, surface, QStringLiteral("Up"));
    EXPECT_EQ(surface.caption, QStringLiteral("Journal of Inventory Movements (page 2 of 3)"));
    for (int line = 1; line <= 22; ++line) {
        EXPECT_EQ(state.LineRecords[size_t(line)], 45 - line);
        EXPECT_EQ(surface.lineTexts(line).value(4), QStringLiteral("%1.00  total transaction").arg(45 - line));
    }
    EXPECT_TRUE(surface.line(23).isEmpty());
}

TEST_F(InventoryDisplays, TheInventoryListShowsItsRecordsWithTheirValuesAndKeepsTheirNumbers)
{
    // A removed unit, with the location --, is still listed. The value shown is cost plus shipping
    // share, 3 + 0.25 = 3.25.
    WriteFile(s.paths.IListPath, QList<InventoryListRecord>{Unit("OF", "WP1", 3.0f, 0.25f), Unit("--", "WP2", 1.0f)});
    state.View = InventoryView::InventoryList;
    state.InventoryRecordCount = 2;
    state.PageCount = state.CurrentPage = 1;
    ShowInventoryPage(s, state, surface);
    EXPECT_EQ(surface.caption, QStringLiteral("Complete display of Inventory List (page 1 of 1)"));
    EXPECT_EQ(surface.lineTexts(1).value(4), QStringLiteral("$3.25"));
    EXPECT_EQ(surface.lineTexts(2).value(0), QStringLiteral("--"));
    EXPECT_EQ(state.LineRecords[2], 2);
    EXPECT_EQ(state.LineRecords[3], 0);
}

TEST_F(InventoryDisplays, NeedsLinesByPurposeWithTheirColumnsWeightAndVerb)
{
    fillList(3, 0, InventoryView::Needs);
    // 2 of 5 with an order of 4; 5 of 5; 0 of 5 with nothing ordered.
    state.NeedsOnHand = {2, 5, 0};
    state.NeedsOrderQuantity = {4, 0, 0};
    state.SlctdTrck = QStringLiteral("JS");
    const struct {
        NeedsPurpose purpose;
        const char* caption;
        const char* verb;
    } cases[] = {
        {NeedsPurpose::TruckRestock, "Items needing restocked to John  (page 1 of 1)", "move 4"},
        {NeedsPurpose::EntireStockList, "Formulating an order based on entire listing of items (page 1 of 1)", "order 4"},
        {NeedsPurpose::TypedOrder, "Formulating an order based on direct entry of wanted items (page 1 of 1)",
         "order 4"},
        {NeedsPurpose::NetWide, "Items needing replenished net-wide (page 1 of 1)", "order 4"},
    };
    for (const auto& c : cases) {
        state.Purpose = c.purpose;
        DisplayNeeds(s, state, surface);
        EXPECT_EQ(surface.caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(surface.printButton, QStringLiteral("&Print list"));
        // The typed order leaves out the shelf count; the other three purposes show it.
        const bool shelf = c.purpose != NeedsPurpose::TypedOrder;
        // The need is the required count less the count on hand, 5 - 2 = 3, whatever has been
        // ordered.
        std::vector<Placed> first{{"WP1", 0, false}, {"R12", 1500, false}, {"AM1", 2600, false}, {"WP", 3500, false},
                                  {"WA", 3900, false}, {"Drain pump", 4300, false}, {"has 2 of 5", 8400, true},
                                  {"need 3", 9200, true}};
        if (shelf)
            first.push_back({"1 onshlf", 10000, true});
        first.push_back({c.verb, 10200, false});
        expectLine(surface, 1, first);
        EXPECT_EQ(surface.lineTexts(2).mid(6), shelf ? QStringList({"has 5 of 5", "1 onshlf"}) : QStringList({"has 5 of 5"}));
        EXPECT_EQ(surface.lineTexts(3).mid(6).size(), shelf ? 3 : 2);
        for (const DrawnItem& item : surface.texts())
            EXPECT_FALSE(item.font.bold) << item.text.toStdString();
        // The lines are drawn in plain type, and the bold font is put back for whatever is drawn
        // next.
        EXPECT_TRUE(surface.canvas().font().bold);
    }
}

// A failure while the lines are drawn is told with the step it came at; the lines
// drawn before it stay and the font is bold again.
TEST_F(InventoryDisplays, AFailedNeedsPageTellsItsStep)
{
    fillList(2, 1, InventoryView::Needs);
    // Stock records count from 1, so record 0 makes the second line fail after the first has been
    // drawn.
    state.NeedsStockRecord = {1, 0};
    // The queued text is only a part of the message, which itself begins with the error number.
    t.dialogs.answer(Answer::Ok, QStringLiteral("while at step 3 in the frmInventory.DisplayNeeds procedure"));
    DisplayNeeds(s, state, surface);
    EXPECT_TRUE(t.dialogs.lastText().startsWith(QStringLiteral("Encountered error # 63 (")));
    EXPECT_EQ(surface.lineTexts(1).value(0), QStringLiteral("WP1"));
    EXPECT_TRUE(surface.line(2).isEmpty());
    EXPECT_TRUE(surface.canvas().font().bold);
    // The failure comes before the print button is offered.
    EXPECT_TRUE(surface.printButton.isEmpty());
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// Surplus and need are measured against the catalogue minimum of 4, not the 5 that fillList puts
// in NeedsRequired: 7 on hand is a surplus of 3, 4 is neither, and 1 is a need of 3.
TEST_F(InventoryDisplays, TheCountsAtALocationShowNeedInRedAndSurplus)
{
    fillList(3, 0, InventoryView::StockQuantities);
    state.NeedsOnHand = {7, 4, 1};
    state.SlctdTrck = QStringLiteral("OF");
    ASSERT_TRUE(ShowStockQuantities(s, state, surface));
    EXPECT_EQ(surface.caption,
              QStringLiteral("Quantities of stock items listed, location assigned to 'OF'  (page 1 of 1)"));
    expectLine(surface, 1,
               {{"WP1", 0, false}, {"R12", 1500, false}, {"AM1", 2600, false}, {"WP", 3500, false},
                {"WA", 3900, false}, {"Drain pump", 4300, false}, {"7   of", 8200, true}, {"4  min", 9000, true},
                {"Surplus of 3", 10900, true}});
    EXPECT_EQ(surface.lineTexts(2).mid(6), QStringList({"4   of", "4  min"}));
    ASSERT_EQ(surface.line(3).size(), 9);
    EXPECT_EQ(surface.line(3).last().text, QStringLiteral("Need  3"));
    EXPECT_EQ(surface.line(3).last().colour, windowsColor(PaletteLightRed));
    EXPECT_EQ(surface.line(1).last().colour, windowsColor(PaletteBlack));
}

TEST_F(InventoryDisplays, TheOfficeCountShowsAChangedCountInLightBlue)
{
    fillList(2, 3, InventoryView::OfficeQuantities);
    // Both lines claim 3, so only the second differs. An unchanged line ends with "Actual qty is"
    // and no number; a changed one adds the number and colours just that piece.
    state.NeedsOrderQuantity = {3, 5};
    ShowOfficeQuantities(s, state, surface);
    EXPECT_EQ(surface.caption, QStringLiteral("Quantities of items indicated in office (page 1 of 1)"));
    EXPECT_EQ(surface.lineTexts(1).mid(6), QStringList({"Office claims  3", "Actual qty is"}));
    const QList<DrawnItem> changed = surface.line(2);
    ASSERT_EQ(changed.size(), 8);
    EXPECT_EQ(changed.at(7).text, QStringLiteral("Actual qty is  5"));
    EXPECT_DOUBLE_EQ(changed.at(7).x, 9300);
    EXPECT_DOUBLE_EQ(changed.at(6).x, 7600);
    EXPECT_EQ(changed.at(7).colour, windowsColor(PaletteLightBlue));
    EXPECT_EQ(changed.at(6).colour, windowsColor(PaletteBlack));
}

TEST_F(InventoryDisplays, PagesAndTheCursorStopAtTheEndsOfTheListShown)
{
    // 23 entries fill page 1 and leave a single entry on page 2.
    fillList(23, 1, InventoryView::OfficeQuantities);
    // Up on page 1 beeps; the cursor from line 22 goes to line 1 of page 2.
    TurnPage(s, state, surface, QStringLiteral("Up"));
    EXPECT_EQ(sound.beeps, 1);
    state.CursorLine = state.CursorItem = 22;
    MoveCursor(s, state, surface, QStringLiteral("Down"));
    EXPECT_EQ(state.CurrentPage, 2);
    EXPECT_EQ(state.CursorLine, 1);
    EXPECT_EQ(state.CursorItem, 23);
    EXPECT_TRUE(surface.cursorShown);
    EXPECT_EQ(surface.cursorTop, 0);
    EXPECT_EQ(surface.caption, QStringLiteral("Quantities of items indicated in office (page 2 of 2)"));
    EXPECT_EQ(surface.lineTexts(1).value(0), QStringLiteral("WP23"));
    EXPECT_TRUE(surface.line(2).isEmpty());
    // The last entry: Down and Page Down beep, nothing moves.
    MoveCursor(s, state, surface, QStringLiteral("Down"));
    TurnPage(s, state, surface, QStringLiteral("Down"));
    // One beep from before, and one for each of the two refused moves.
    EXPECT_EQ(sound.beeps, 3);
    EXPECT_EQ(state.CursorItem, 23);
    // Up from line 1 goes to line 22 of page 1.
    MoveCursor(s, state, surface, QStringLiteral("Up"));
    EXPECT_EQ(state.CurrentPage, 1);
    EXPECT_EQ(state.CursorLine, 22);
    EXPECT_EQ(state.CursorItem, 22);
    EXPECT_EQ(surface.cursorTop, 21 * 195);
}

TEST_F(InventoryDisplays, ACursorLeftBelowAShortPageMovesUpToItsLastItem)
{
    fillList(23, 1, InventoryView::Needs);
    state.CursorLine = 10;
    TurnPage(s, state, surface, QStringLiteral("Down"));
    EXPECT_EQ(state.CursorItem, 32);
    EXPECT_EQ(CursorOntoList(state, surface), 23);
    EXPECT_EQ(state.CursorLine, 1);
    EXPECT_EQ(surface.cursorTop, 0);
}

TEST_F(InventoryDisplays, TransferParticularsListEveryUnitThenTheTotal)
{
    WriteFile(s.paths.IListPath, QList<InventoryListRecord>{Unit("OF", "WP1", 3.0f, 0.5f), Unit("OF", "WP2", 10.0f)});
    state.SlctdTrck = QStringLiteral("JS");
    state.EntryCnt = 2;
    // The picked entries carry a value of 0, yet the total is right because it comes from the
    // records they point to: 3.50 + 10.00 = 13.50.
    state.PickedUnits = {PickedUnit{1, 0, QStringLiteral("WP1"), {}, 0, 0}, PickedUnit{2, 0, QStringLiteral("WP2"), {}, 0, 0}};
    // Set beforehand so that the page can be seen to hide it.
    surface.cursorShown = true;
    ShowTransferParticulars(s, state, surface);
    EXPECT_FALSE(surface.cursorShown);
    EXPECT_EQ(surface.caption, QStringLiteral("Inventory particulars on 2 items being restocked to John"));
    EXPECT_EQ(surface.lineTexts(1).value(2), QStringLiteral("WP1, Drain pump"));
    EXPECT_EQ(surface.lineTexts(2).value(4), QStringLiteral("$10.00"));
    EXPECT_TRUE(surface.line(3).isEmpty());
    expectLine(surface, 4, {{"Total value of proposed transfer: $13.50", 9400, true}});
}

} // namespace
} // namespace wf
