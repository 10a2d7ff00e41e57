/*
 * Makes inventory entries against files in a test folder: receipts, transfers, order quantities,
 * corrections, cancelled usages, new suppliers and appends by two stations. A test puts its input
 * into the shared state, queues the dialog answers the call will need, makes the call and compares
 * the files with expected bytes or records. Receipt lines are added first, then SpreadShippingCost
 * divides the shipping over their units, and then they are recorded or turned into labels.
 * Transfers work from PickedUnits, which name inventory records by number counted from 1.
 */
#include "inventory/inventoryentries.h"

#include "core/errors.h"
#include "core/filelock.h"
#include "core/text.h"
#include "inventory/inventorydisplays.h"
#include "inventory/stockmoves.h"
#include "inventory_fixture.h"

namespace wf {
namespace {

using namespace test;

// Catalogue: 1 WP100 (Oem), 2 B200 (Ind only), 3 A300 (Othr only); the index's
// controlling entries for the sort's check.
class InventoryEntries : public InventoryTest {
protected:
    InventoryEntries()
    {
        // Members are initialised before a constructor's body runs, so items is already filled
        // here although it is declared last.
        WriteFile(s.paths.StckListPath, items);
        QList<StockListIndexRecord> index;
        for (const char* key : {"A300", "B200", "WP100"}) {
            StockListIndexRecord e;
            e.Key = QString::fromLatin1(key);
            e.Kind = QStringLiteral("Y");
            index << e;
        }
        WriteFile(s.paths.StckIndxPath, index);
    }
    // AddReceivedLine works from the quantity and unit cost in the state, so these must be set
    // first. The stock record is read back from the file, so its texts are as stored rather than
    // as given in items.
    void receive(qint32 stockRecord, double quantity, double cost)
    {
        state.ChosenStockRecord = stockRecord;
        state.RcvdQty = quantity;
        state.UnitCst = cost;
        AddReceivedLine(state, RecordOf<StockListRecord>(ReadBytes(s.paths.StckListPath), stockRecord));
    }
    // A needs list of the catalogue items given, in their order, on page 1 with the
    // cursor on its first line; one unit on each item's shelf, nothing ordered yet.
    void needsList(const QList<qint32>& stockRecords)
    {
        state.NeedsStockRecord = stockRecords;
        for (int k = 1; k <= stockRecords.size(); ++k) {
            // The identity order makes line k show the k-th stock record given.
            SetEntryAt(state.SortRecordNumbers, k, k);
            SetEntryAt(state.NeedsOnShelf, k, QStringLiteral("1"));
            SetEntryAt(state.NeedsOrderQuantity, k, qint16(0));
        }
        state.NeedsCount = int(stockRecords.size());
        state.PageCount = state.CurrentPage = state.CursorLine = state.CursorItem = 1;
        state.View = InventoryView::Needs;
    }
    // The file is read again at each call, so a copy kept earlier still shows the contents before
    // a step.
    QByteArray ilist() const { return ReadBytes(s.paths.IListPath); }
    QByteArray ijrnl() const { return ReadBytes(s.paths.IJrnlPath); }
    // Builds the 72 bytes of one inventory record: 2 + 16 + 25 for the texts, 8 + 8 for the dates,
    // 4 + 4 for cost and shipping share, 3 for the supplier and 2 blanks. The in-stock date is
    // always today; only the purchase date can be chosen.
    QByteArray unitBytes(const char* location, const char* part, const char* description, const char* cost,
                         const char* share, const char* supplier, const QByteArray& purchased) const
    {
        return Padded(location, 2) + Padded(part, 16) + Padded(description, 25) + purchased + storedToday +
               QByteArray::fromHex(cost) + QByteArray::fromHex(share) + Padded(supplier, 3) + "  ";
    }
    // Builds the 40 bytes of one journal record, 16 + 3 + 3 + 2 + 4 + 8 + 4. The hex gives the
    // bytes in file order, low byte first, so a quantity of 2 is 0200.
    QByteArray movementBytes(const char* part, const char* from, const char* to, const char* quantity,
                             const char* value, const QByteArray& day) const
    {
        return Padded(part, 16) + Padded(from, 3) + Padded(to, 3) + QByteArray::fromHex(quantity) +
               QByteArray::fromHex(value) + day + QByteArray(4, ' ');
    }

    // The pump's description is longer than the 25 characters an inventory record holds, so its
    // units show the cut. The other two items have a blank first number, so their units must take
    // the part number from another field.
    QList<StockListRecord> items{StockItem("WP100", "Drain pump for top loaders, 2 speed"),
                                 StockItem("", "Door switch", "B200"), StockItem("", "Belt", "", "A300")};
};

TEST_F(InventoryEntries, AShipmentWritesOneUnitPerUnitAndOneMovementPerLine)
{
    state.SpplrAbrv = QStringLiteral("ABC");
    state.SpplrNm = QStringLiteral("Appliance Parts Co");
    receive(1, 2, 10);
    receive(2, 1, 20);
    receive(3, 5, 1.5);
    // 16 of shipping over 2 + 1 + 5 = 8 units is 2 a unit. The invoice total is 20 + 20 + 7.50 for
    // the goods plus the 16.
    SpreadShippingCost(state, surface, 16);
    EXPECT_EQ(surface.texts().last().text,
              QStringLiteral("Received from Appliance Parts Co, 8 items, at a total invoice cost of $63.50"));
    // No leaves the units in the order they were entered, on which the comparison of the whole
    // file depends.
    t.dialogs.answer(Answer::No, QStringLiteral("Do you wish to perform the update now?"));
    ASSERT_TRUE(RcrdShpmnt(s, state));

    const QByteArray pump = unitBytes("OF", "WP100", "Drain pump for top loaders", "00002041", "00000040", "ABC",
                                      storedToday);
    const QByteArray door = unitBytes("OF", "B200", "Door switch", "0000a041", "00000040", "ABC", storedToday);
    const QByteArray belt = unitBytes("OF", "A300", "Belt", "0000c03f", "00000040", "ABC", storedToday);
    EXPECT_EQ(ilist(), pump + pump + door + belt + belt + belt + belt + belt);
    // A movement's value is the quantity times cost and share together: 2 x 12 = 24, 1 x 22 = 22
    // and 5 x 3.50 = 17.50.
    EXPECT_EQ(ijrnl(), movementBytes("WP100", "ABC", "OF", "0200", "0000c041", storedToday) +
                           movementBytes("B200", "ABC", "OF", "0100", "0000b041", storedToday) +
                           movementBytes("A300", "ABC", "OF", "0500", "00008c41", storedToday));
}

// The journal counts a movement's units in 16 bits: a receipt line beyond them
// refuses the whole receipt before anything is written.
TEST_F(InventoryEntries, AQuantityTheJournalCannotHoldRecordsNothing)
{
    state.SpplrAbrv = QStringLiteral("ABC");
    receive(1, 2, 10);
    // 16 signed bits end at 32767. The first line would fit, yet its units are not written either.
    receive(2, 40000, 1);
    t.dialogs.answer(Answer::Ok, QStringLiteral("A quantity of 40000 is more than one journal entry can hold"));
    EXPECT_FALSE(RcrdShpmnt(s, state));
    EXPECT_TRUE(ilist().isEmpty());
    EXPECT_TRUE(ijrnl().isEmpty());
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(InventoryEntries, TheReSortQuestionsYesSortsTheUnitsJustAdded)
{
    state.SpplrAbrv = QStringLiteral("ABC");
    receive(1, 2, 10);
    receive(3, 1, 4);
    SpreadShippingCost(state, surface, 0);
    // The units are entered as WP100, WP100, A300; sorted by part number, A300 becomes record 1
    // and the pumps records 2 and 3.
    t.dialogs.answer(Answer::Yes, QStringLiteral("Do you wish to perform the update now?"));
    ASSERT_TRUE(RcrdShpmnt(s, state));
    EXPECT_EQ(RecordOf<InventoryListRecord>(ilist(), 1).PartNumber.trimmed(), QStringLiteral("A300"));
    EXPECT_EQ(RecordOf<InventoryListRecord>(ilist(), 3).PartNumber.trimmed(), QStringLiteral("WP100"));
}

TEST_F(InventoryEntries, TheShippingShareIsPerUnitAndTheLabelsCarryTheTotals)
{
    const struct {
        std::vector<std::pair<double, double>> lines;  // quantity, unit cost
        double shipping;
        double share;
        const char* summary;
    } cases[] = {
        {{{2, 10}, {3, 20}}, 5, 1, "Received from Parts Co, 5 items, at a total invoice cost of $85.00"},
        {{{0, 10}}, 5, 0, "Received from Parts Co, 0 items, at a total invoice cost of $5.00"},
    };
    for (const auto& c : cases) {
        // Received lines are added to those already in the state, so a case has to start from a
        // new one.
        state = InventoryState();
        state.SpplrAbrv = QStringLiteral("PC");
        state.SpplrNm = QStringLiteral("Parts Co");
        for (const auto& [quantity, cost] : c.lines)
            receive(1, quantity, cost);
        // In the first case 5 over 5 units is 1 each. The second has no units to divide by, so the
        // share is 0 while the shipping still counts in the total.
        SpreadShippingCost(state, surface, c.shipping);
        EXPECT_EQ(surface.texts().last().text, QString::fromLatin1(c.summary));
        for (const Currency& share : state.ReceivedShippingShares)
            EXPECT_DOUBLE_EQ(share.toDouble(), c.share);
    }
    // The first case's labels: one per unit, the totals with shipping, texts as stored.
    state = InventoryState();
    state.SpplrAbrv = QStringLiteral("PC");
    receive(1, 2, 10);
    receive(2, 3, 20);
    SpreadShippingCost(state, surface, 5);
    const ReceiptLabels run = PrintLabels(s, state);
    EXPECT_EQ(run.count, 5);
    // Two labels for the first line and three for the second; the totals add the share of 1 to the
    // unit cost.
    EXPECT_EQ(run.labels.TotalCost, (QList<double>{11, 11, 21, 21, 21}));
    EXPECT_EQ(run.labels.NominalCost, (QList<double>{10, 10, 20, 20, 20}));
    EXPECT_EQ(run.labels.Supplier.value(0), QStringLiteral("PC "));
    // The third label is the first of the second line. Label texts keep the trailing blanks of
    // their fixed fields, here ten characters.
    EXPECT_EQ(run.labels.IndNmbr.value(2), QStringLiteral("B200      "));
    EXPECT_EQ(run.labels.PurchaseDate.value(4), QStringLiteral("4/15/26"));
    EXPECT_EQ(run.labels.PriceNormal.value(4), QStringLiteral("39.95  "));
    EXPECT_EQ(run.labels.QtyStoreRoom.size(), 5);
}

// In part order: unit 1 of B200 in the office, 2 to 4 of WP100 in the office, 5 of WP100
// on JS's truck.
class InventoryTransfers : public InventoryEntries {
protected:
    // The base constructor has already written the catalogue and its index, so only the stock
    // remains to be set up.
    InventoryTransfers() { setUpStock(); }
    void setUpStock()
    {
        // State, journal and list are all put back, so a loop can call this before each case and
        // find the same units under the same record numbers.
        state = InventoryState();
        QFile::remove(s.paths.IJrnlPath);
        WriteFile(s.paths.IListPath,
                  QList<InventoryListRecord>{Unit("OF", "B200", 5, 1), Unit("OF", "WP100", 10, 2),
                                             Unit("OF", "WP100", 10, 2), Unit("OF", "WP100", 10, 2),
                                             Unit("JS", "WP100", 12, 0)});
        state.SlctdTrck = QStringLiteral("JS");
        state.SpplrAbrv = QStringLiteral("ABC");
    }
    // Copies the part number, description and purchase date as the file has them now; a change to
    // the record after this call does not reach the picked entry.
    void pick(std::initializer_list<qint64> records)
    {
        const QByteArray list = ilist();
        for (qint64 r : records) {
            const InventoryListRecord unit = RecordOf<InventoryListRecord>(list, int(r));
            state.PickedUnits << PickedUnit{r, 0, unit.PartNumber, unit.Description, unit.Purchased, 0};
        }
        state.EntryCnt = int(state.PickedUnits.size());
    }
};

TEST_F(InventoryTransfers, EachEventMovesItsUnitsAndJournalsEveryUnit)
{
    // The event decides both places. Disbursement and reclaim go between the office and the truck,
    // a return goes to the supplier in the state, and a usage goes to $$. After a return or a
    // usage the unit's location is --.
    const struct {
        TransferEvent event;
        std::initializer_list<qint64> units;
        const char* location;
        const char* from;
        const char* to;
        // The value of one unit, cost plus shipping share: 10 + 2 or 12 + 0 for a pump and 5 + 1
        // for the switch.
        float value;
    } cases[] = {
        {TransferEvent::Disbursement, {2, 3, 4}, "JS", "OF", "JS", 12},
        {TransferEvent::Reclaim, {5}, "OF", "JS", "OF", 12},
        {TransferEvent::ReturnToSupplier, {1}, "--", "OF", "ABC", 6},
        {TransferEvent::Usage, {5}, "--", "JS", "$$", 12},
    };
    for (const auto& c : cases) {
        setUpStock();
        state.Transfer = c.event;
        pick(c.units);
        const TransferOutcome outcome = RcrdTrnsfrs(s, state);
        EXPECT_EQ(outcome.moved, QList<qint64>(c.units));
        const QByteArray list = ilist();
        const QByteArray journal = ijrnl();
        // One entry per unit, each with a quantity of 1, even when three units of the same part
        // move together.
        ASSERT_EQ(journal.size(), qsizetype(c.units.size()) * InventoryJournalRecord::Length);
        int n = 0;
        for (qint64 r : c.units) {
            const InventoryListRecord unit = RecordOf<InventoryListRecord>(list, int(r));
            EXPECT_EQ(unit.Location, QString::fromLatin1(c.location));
            // The in-stock date starts again with the move, while the purchase date stays as it
            // was.
            EXPECT_EQ(unit.InStockSince, today);
            EXPECT_EQ(unit.Purchased, 46000);
            // Here r names the unit and n counts the journal entries, which come in the order
            // picked. The value is compared as the bytes the float has in memory.
            EXPECT_EQ(journal.mid(qsizetype(n++) * InventoryJournalRecord::Length, InventoryJournalRecord::Length),
                      Padded(TrimBlanks(unit.PartNumber).toLatin1().constData(), 16) + Padded(c.from, 3) +
                          Padded(c.to, 3) + QByteArray::fromHex("0100") +
                          QByteArray(reinterpret_cast<const char*>(&c.value), 4) + storedToday + "    ");
        }
    }
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
}

TEST_F(InventoryTransfers, AUnitAnotherStationMovedMeanwhileIsSkippedAndNamed)
{
    state.Transfer = TransferEvent::Disbursement;
    pick({3, 2});
    // Record 2 went to AB's truck after it was picked.
    TestStation other(t);
    InventoryState theirs;
    theirs.SlctdTrck = QStringLiteral("AB");
    theirs.Transfer = TransferEvent::Disbursement;
    // Index 1 of the picked list is record 2, so the other station takes that unit and leaves
    // record 3.
    theirs.PickedUnits = {state.PickedUnits.at(1)};
    RcrdTrnsfrs(other.station(), theirs);

    t.dialogs.answer(Answer::Ok, QStringLiteral("WP100 Drain pump"));
    const TransferOutcome outcome = RcrdTrnsfrs(s, state);
    EXPECT_EQ(outcome.moved, QList<qint64>{3});
    EXPECT_EQ(outcome.skipped, QList<qint64>{2});
    EXPECT_EQ(RecordOf<InventoryListRecord>(ilist(), 2).Location, QStringLiteral("AB"));
    // One entry is the other station's move of record 2 and one is this station's move of record
    // 3; the skipped unit adds none.
    EXPECT_EQ(ijrnl().size(), 2 * InventoryJournalRecord::Length);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(InventoryTransfers, ATransferQuantityPicksOfficeUnitsOnceALine)
{
    // Line 1 the pump (3 office units), line 2 the door switch (1), on JS's needs list.
    needsList({1, 2});
    state.Purpose = NeedsPurpose::TruckRestock;

    t.dialogs.answer(Answer::Ok, QStringLiteral("Unable to locate 1 of 4 requested."));
    // Four are asked for and the office has records 2 to 4, so three are picked and the message
    // tells of the missing one.
    EnterTransferQuantity(s, state, surface, QStringLiteral("4"));
    EXPECT_EQ(state.EntryCnt, 3);
    EXPECT_EQ(state.PickedUnits.size(), 3);
    EXPECT_EQ(state.PickedUnits.at(2).UnitRecord, 4);
    EXPECT_DOUBLE_EQ(state.PickedUnits.at(0).Value, 12);
    // The line keeps the number found, not the number asked for.
    EXPECT_EQ(EntryAt(state.NeedsOrderQuantity, 1), 3);
    EXPECT_EQ(surface.instruction, QString::fromLatin1(TransferInstruction));
    const DrawnItem* moved = surface.find(QStringLiteral("move 3"));
    ASSERT_NE(moved, nullptr);
    EXPECT_DOUBLE_EQ(moved->x, 10200);
    EXPECT_DOUBLE_EQ(moved->y, 0);
    EXPECT_EQ(state.CursorLine, 2);

    // Back on line 1 a second entry is refused and the cursor stays.
    MoveCursor(s, state, surface, QStringLiteral("Up"));
    t.dialogs.answer(Answer::Ok, QString::fromLatin1(RepeatedTransferMessage));
    EnterTransferQuantity(s, state, surface, QStringLiteral("1"));
    EXPECT_EQ(state.EntryCnt, 3);
    EXPECT_EQ(state.CursorLine, 1);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(InventoryTransfers, ALineWithoutOfficeUnitsShowsMove0AndTakesAnotherEntry)
{
    // The one pump is on the truck, so there is no office unit to pick.
    WriteFile(s.paths.IListPath, QList<InventoryListRecord>{Unit("JS", "WP100", 10)});
    needsList({1});
    t.dialogs.answer(Answer::Ok, QStringLiteral("Unable to locate 3 of 3 requested."));
    EnterTransferQuantity(s, state, surface, QStringLiteral("3"));
    EXPECT_NE(surface.find(QStringLiteral("move 0")), nullptr);
    // With 0 stored, the line does not count as already entered, so the next quantity is looked up
    // again instead of being refused as a repeat.
    EXPECT_EQ(EntryAt(state.NeedsOrderQuantity, 1), 0);
    EXPECT_EQ(sound.beeps, 1);  // the cursor stays on the list's one line
    t.dialogs.answer(Answer::Ok, QStringLiteral("Unable to locate 2 of 2 requested."));
    EnterTransferQuantity(s, state, surface, QStringLiteral("2"));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(InventoryEntries, OrderQuantitiesAreWholeNumbersOfAtLeast0)
{
    const struct {
        const char* entry;
        qint16 stored;
        const char* shown;
    } cases[] = {{"3", 3, "Order 3"}, {"0", 0, nullptr}, {"-1", 9, nullptr}, {"2.5", 9, nullptr}, {"x", 9, nullptr}};
    for (const auto& c : cases) {
        state = InventoryState();
        needsList({1, 2});
        // The preset 9 tells a refused entry, which leaves it in place, from an accepted 0, which
        // replaces it.
        state.NeedsOrderQuantity = {9, 0};
        // A new surface for each case, so that its clears and instruction come from this entry
        // alone.
        RecordingSurface surface;
        EnterOrderQuantity(s, state, surface, QString::fromLatin1(c.entry));
        EXPECT_EQ(EntryAt(state.NeedsOrderQuantity, 1), c.stored) << c.entry;
        // The cursor goes on to the next line even when the entry was refused.
        EXPECT_EQ(state.CursorLine, 2) << c.entry;
        // 0 redraws the page without the order; a quantity shows on the cursor's line.
        EXPECT_EQ(surface.clears, c.stored == 0 ? 1 : 0) << c.entry;
        EXPECT_EQ(surface.instruction.isEmpty(), c.shown == nullptr) << c.entry;
        if (c.shown) {
            const DrawnItem* order = surface.find(QString::fromLatin1(c.shown));
            ASSERT_NE(order, nullptr);
            EXPECT_DOUBLE_EQ(order->x, 10200);
            EXPECT_DOUBLE_EQ(order->y, 0);
        }
    }
}

// After a page turn the cursor may stand below the last item of a short page: the
// entry goes to that last item, on its line, never past the list.
TEST_F(InventoryEntries, AnEntryBelowAShortPageGoesToItsLastItem)
{
    QList<qint32> records;
    for (int k = 1; k <= 23; ++k)
        records << 1;
    needsList(records);
    state.CurrentPage = state.PageCount = 2;
    state.CursorLine = 5;
    EnterOrderQuantity(s, state, surface, QStringLiteral("2"));
    EXPECT_EQ(state.NeedsOrderQuantity.size(), 23);
    EXPECT_EQ(EntryAt(state.NeedsOrderQuantity, 23), 2);
    const DrawnItem* order = surface.find(QStringLiteral("Order 2"));
    ASSERT_NE(order, nullptr);
    EXPECT_DOUBLE_EQ(order->y, 0);
    EXPECT_EQ(state.CursorLine, 1);
    EXPECT_EQ(sound.beeps, 1);  // and the cursor cannot go further down
}

TEST_F(InventoryEntries, CorrectionsOutAndInWriteTheirUnitsAndOneMovement)
{
    WriteFile(s.paths.IListPath, QList<InventoryListRecord>{Unit("JS", "WP100", 10, 2), Unit("OF", "WP100", 10, 2)});

    // Out of 3 with one office unit: that unit leaves, journaled at its cost and shipping.
    const CorrectionOutcome out = RecordQuantityCorrection(s, items.at(0), QStringLiteral("WP100"), 7.5, 3,
                                                           QStringLiteral("Out"));
    // Record 1 is on a truck and is left alone, so one of the 3 can be taken. The 7.5 in the call
    // plays no part on the way out: the movement is worth the unit's own 10 + 2 = 12.
    EXPECT_EQ(out.units, 1);
    EXPECT_EQ(RecordOf<InventoryListRecord>(ilist(), 1).Location, QStringLiteral("JS"));
    EXPECT_EQ(RecordOf<InventoryListRecord>(ilist(), 2).Location, QStringLiteral("--"));
    const QByteArray before = ilist();

    const CorrectionOutcome in = RecordQuantityCorrection(s, items.at(0), QStringLiteral("WP100"), 7.5, 2,
                                                          QStringLiteral("In"));
    EXPECT_EQ(in.units, 2);
    const QByteArray added = unitBytes("OF", "WP100", "Drain pump for top loaders", "0000f040", "00000000", "SC",
                                       storedToday);
    // Coming in, the given 7.5 becomes the cost, with no shipping share, and the movement is worth
    // 2 x 7.5 = 15. The new units go to the end of the file; the removed record is not used again.
    EXPECT_EQ(ilist(), before + added + added);
    EXPECT_EQ(ijrnl(), movementBytes("WP100", "OF", "SC", "0100", "00004041", storedToday) +
                           movementBytes("WP100", "SC", "OF", "0200", "00007041", storedToday));

    // Nothing to take still journals the correction, with no units.
    EXPECT_EQ(RecordQuantityCorrection(s, items.at(1), QStringLiteral("B200"), 1, 2, QStringLiteral("Out")).journalRecord,
              3);
    EXPECT_EQ(RecordOf<InventoryJournalRecord>(ijrnl(), 3).Quantity, 0);
}

TEST_F(InventoryEntries, CancellingAUsageVoidsTheNewestAndPutsAUnitBack)
{
    const double earlier = toStoredDate(QDate(2026, 4, 1));
    WriteFile(s.paths.IListPath, QList<InventoryListRecord>{Unit("--", "WP100", 10, 2), Unit("--", "WP100", 10, 2)});
    // Record 3 is the newest usage by JS. Record 4 is newer but goes from the office to the truck,
    // and record 2 belongs to AB.
    WriteFile(s.paths.IJrnlPath,
              QList<InventoryJournalRecord>{Movement("WP100", "JS", "$$", 1, 12, earlier),
                                            Movement("WP100", "AB", "$$", 1, 12, earlier),
                                            Movement("WP100", "JS", "$$", 1, 12, earlier),
                                            Movement("WP100", "OF", "JS", 1, 12, earlier)});
    const QByteArray journal = ijrnl();
    // In lower case it still matches the JS in the journal, and the unit put back gets the
    // location as written here.
    state.SlctdTrck = QStringLiteral("js");

    EXPECT_EQ(CancelUsage(s, state, 1), UsageCancelled::UnitRestored);
    // Record 3 starts at byte 80. Its part number and places are overwritten and the 6 bytes of
    // quantity and value become zero, but its date, 28 bytes in, stays. The record is not taken
    // out, so record 4 keeps its place at byte 120.
    EXPECT_EQ(ijrnl(), journal.left(80) + Padded("VOIDED", 16) + "-- -- " + QByteArray(6, '\0') +
                           journal.mid(2 * 40 + 28, 8) + "    " + journal.mid(120));
    EXPECT_EQ(RecordOf<InventoryListRecord>(ilist(), 1).Location, QStringLiteral("js"));
    EXPECT_EQ(RecordOf<InventoryListRecord>(ilist(), 2).Location, QStringLiteral("--"));

    // The older usage next; this time no removed unit is left (the sort dropped it).
    WriteFile(s.paths.IListPath, QList<InventoryListRecord>{Unit("JS", "WP100", 10, 2)});
    t.dialogs.answer(Answer::Ok, QStringLiteral("cannot be restored"));
    // With no removed unit to give back, a new one is appended: the movement's value of 12 becomes
    // its cost, the shipping share is 0 and the supplier is --.
    EXPECT_EQ(CancelUsage(s, state, 1), UsageCancelled::UnitRecreated);
    EXPECT_EQ(RecordOf<InventoryJournalRecord>(ijrnl(), 1).PartNumber.trimmed(), QStringLiteral("VOIDED"));
    // The usage by AB lies between the two voided ones and stays as it was.
    EXPECT_EQ(RecordOf<InventoryJournalRecord>(ijrnl(), 2).From.trimmed(), QStringLiteral("AB"));
    EXPECT_EQ(ilist().mid(72), unitBytes("js", "WP100", "Drain pump for top loaders", "00004041", "00000000", "--",
                                         storedToday));

    // None left by JS: the message, nothing written.
    const QByteArray list = ilist();
    const QByteArray after = ijrnl();
    t.dialogs.answer(Answer::Ok, QString::fromLatin1(NoUsageToVoidMessage));
    EXPECT_EQ(CancelUsage(s, state, 1), UsageCancelled::NoUsage);
    EXPECT_EQ(ilist(), list);
    EXPECT_EQ(ijrnl(), after);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(InventoryEntries, ANewSupplierIsCutToItsFieldsAndATakenAbbreviationIsRefused)
{
    state.SpplrAbrv = QStringLiteral("ABCD");
    state.SpplrNm = QStringLiteral("Appliance Parts Distributors of Ohio");
    ASSERT_TRUE(AppendSupplier(s, state));
    // The abbreviation is cut to 3 characters and the name to 29, which makes a record of 32
    // bytes.
    EXPECT_EQ(ReadBytes(s.paths.SpplrLstPath), QByteArray("ABCAppliance Parts Distributors "));

    state.SpplrAbrv = QStringLiteral("abc");
    state.SpplrNm = QStringLiteral("Another");
    // Abbreviations are compared in any case, so abc meets the stored ABC, and the file does not
    // grow.
    t.dialogs.answer(Answer::Ok, QStringLiteral("'abc' already identifies Appliance Parts Distributors"));
    EXPECT_FALSE(AppendSupplier(s, state));
    EXPECT_EQ(ReadBytes(s.paths.SpplrLstPath).size(), SupplierListEntry::Length);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// A second station appending while the first holds IList's section waits for it and
// then lands after the first's records: neither append is lost.
TEST_F(InventoryEntries, ASecondStationAppendingAtTheSameTimeKeepsBoth)
{
    TestStation second(t);
    Station& other = second.station();
    const InventoryListRecord mine = Unit("OF", "WP100", 1);
    const InventoryListRecord theirs = Unit("OF", "B200", 2);
    {
        // The section is held until the end of this block; the other station's append after the
        // block depends on its release.
        ExclusiveWriteSection held(s, s.paths.IListPath);
        // The station that holds the section can itself append. The result is the number of the
        // first record written, so two units return 1 and take records 1 and 2.
        EXPECT_EQ(AppendInventoryUnits(s, mine, 2), 1);
        try {
            AppendInventoryUnits(other, theirs);
            // Reached only when no error was thrown, which would mean that the section did not
            // keep the other station out.
            ADD_FAILURE() << "the second station appended inside the first one's section";
        } catch (const FileError& e) {
            EXPECT_EQ(e.number(), 70);
        }
    }
    EXPECT_EQ(AppendInventoryUnits(other, theirs), 3);
    EXPECT_EQ(ilist(), mine.toRecord() + mine.toRecord() + theirs.toRecord());
    // The journal has record numbers of its own, and both stations continue the same sequence.
    EXPECT_EQ(AppendInventoryMovement(other, Movement("B200", "OF", "JS", 1, 2)), 1);
    EXPECT_EQ(AppendInventoryMovement(s, Movement("WP100", "OF", "JS", 1, 2)), 2);
}

} // namespace
} // namespace wf
