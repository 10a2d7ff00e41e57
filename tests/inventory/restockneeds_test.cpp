/*
 * Tests the restock lists from the stock files to the printed page. The fixtures write a small
 * catalogue, its index, an inventory list and a journal; GetRstckNeeds or AddTypedOrderItem then
 * fills the parallel Needs lists of the shared state and draws them on the surface, and the print
 * functions read that same state onto a recording canvas. A test with a Trucks file reads it into
 * state.Trucks before it builds a list, and a reset of the state drops it again. Other tests cover
 * one item's quantities by location and the cost of its last unit.
 */
#include "inventory/restockneeds.h"

#include "core/catalogue.h"
#include "inventory/inventorydisplays.h"
#include "inventory/inventoryentries.h"
#include "inventory/restockprints.h"
#include "inventory/stockuse.h"
#include "inventory_fixture.h"
#include "platform/dialogs.h"

#include <QFile>

namespace wf {
namespace {

using namespace test;

// Writing an empty array would still create a file, which is not the same as having none, so a
// test without trucks must not call this.
void writeTrucksFile(Station& s, const QByteArray& bytes)
{
    QFile out(s.paths.TrucksPath);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

// The record is the item's place in StckList, counted from 1. The text is the same for each entry,
// so a description such as "Drain pump" in a result has come from StckList and not from the index.
StockListIndexRecord indexEntry(const char* key, const char* kind, qint16 record)
{
    StockListIndexRecord e;
    e.Key = QString::fromLatin1(key);
    e.Text = QStringLiteral("Item");
    e.Kind = QString::fromLatin1(kind);
    e.StockRecord = record;
    return e;
}

// A catalogue of three items whose record order differs from their index order:
// 1 WP200 "Belt", 2 WP100 "Drain pump", 3 WP105 "Door gasket", each with storeroom
// minimum 4, standard truck 2 and type 1 truck 3; the index holds a description key
// of kind "S" besides the three controlling numbers.
class RestockNeeds : public InventoryTest {
protected:
    RestockNeeds()
    {
        QList<StockListRecord> items{StockItem("WP200", "Belt"), StockItem("WP100", "Drain pump"),
                                     StockItem("WP105", "Door gasket")};
        // Differs from the standard truck's 2, so a result shows which type was used.
        for (StockListRecord& item : items)
            item.TruckType1Min = QStringLiteral("3");
        WriteFile(s.paths.StckListPath, items);
        // Keys are in ascending order. Record 2 stands under two keys, its description and its
        // number, yet may give one line only; the Kind tells the entries apart.
        WriteFile(s.paths.StckIndxPath,
                  QList<StockListIndexRecord>{indexEntry("DRAIN PUMP", "S", 2), indexEntry("WP100", "Y", 2),
                                              indexEntry("WP105", "Y", 3), indexEntry("WP200", "Y", 1)});
        WriteRecords(s.paths.IJrnlPath, {});
    }
    // A sorted list with an orphan before the first item and one between two items,
    // a removed unit, and a WP100 unit appended after the last sort.
    void standardUnits()
    {
        // WP100 counts 3 net-wide: two OF and one JS. The "--" unit is removed, and the OF unit at
        // the end lies behind WP200, where a walk in part order no longer looks for WP100. AA000
        // and WP102 have no catalogue item; a walk that stopped at them would miss the parts
        // behind.
        QList<InventoryListRecord> units{Unit("OF", "AA000", 1), Unit("OF", "WP100", 10), Unit("OF", "WP100", 10),
                                         Unit("JS", "WP100", 10), Unit("--", "WP100", 10), Unit("JS", "WP102", 1),
                                         Unit("JS", "WP105", 5),  Unit("JS", "WP105", 5)};
        // Four at each place: 4 of 4 for OF, 4 of 2 for JS and 8 of 8 net-wide, so WP200 is short
        // nowhere.
        for (int i = 0; i < 4; ++i)
            units << Unit("OF", "WP200", 3) << Unit("JS", "WP200", 3);
        units << Unit("OF", "WP100", 10);
        WriteFile(s.paths.IListPath, units);
    }
    // One displayed line; the defaulted comparison lets whole lists be compared in one EXPECT_EQ.
    struct Line {
        qint32 record;
        qint32 required;
        qint32 onHand;
        // A text and not a number, because a typed order has "---" here. A built list has the OF
        // count, whatever its own location: "2" for WP100 in the js list.
        QString onShelf;
        bool operator==(const Line&) const = default;
    };
    QList<Line> lines() const
    {
        QList<Line> shown;
        // Display line i leads through SortRecordNumbers to entry k, and k picks the values in the
        // parallel lists. Both count from 1. Reading in this way tests the order of the lines
        // along with their contents.
        for (int i = 1; i <= state.NeedsCount; ++i) {
            const int k = EntryAt(state.SortRecordNumbers, i);
            shown << Line{EntryAt(state.NeedsStockRecord, k), EntryAt(state.NeedsRequired, k),
                          EntryAt(state.NeedsOnHand, k), EntryAt(state.NeedsOnShelf, k)};
        }
        return shown;
    }
};

// The counting walk passes over the orphans and the unit appended since the sort;
// the lines follow the catalogue's record order.
TEST_F(RestockNeeds, TheNeedsOfALocationCountItsUnitsPastOrphansInCatalogueOrder)
{
    struct Case {
        const char* location;
        bool wholeCatalogue;
        QList<Line> expected;
    };
    // WP200 has 8 of 8 and appears only when the whole catalogue is asked for. WP105 has two
    // units, both at JS: short net-wide with 2 of 8 and in the storeroom with 0 of 4, but enough
    // for js, whose minimum is 2. Lower case "js" finds the units marked JS.
    const Case cases[] = {
        // Net-wide: 4 + 2 x 2 technicians = 8; removed units are not counted.
        {"AL", false, {{2, 8, 3, "2"}, {3, 8, 2, "0"}}},
        {"AL", true, {{1, 8, 8, "4"}, {2, 8, 3, "2"}, {3, 8, 2, "0"}}},
        {"OF", false, {{2, 4, 2, "2"}, {3, 4, 0, "0"}}},
        {"js", false, {{2, 2, 1, "2"}}},
    };
    standardUnits();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        // A new state for each case, so that lines or page numbers of the case before cannot pass
        // for new ones.
        state = InventoryState();
        ASSERT_EQ(GetRstckNeeds(s, state, surface, QString::fromLatin1(c.location), c.wholeCatalogue),
                  NeedsBuilt::Shown);
        EXPECT_EQ(lines(), c.expected);
        EXPECT_EQ(state.PageCount, 1);
        EXPECT_EQ(state.CurrentPage, 1);
        EXPECT_EQ(state.CursorLine, 1);
        // One zero for each line and nothing in front: entry 1 is element 0, which EntryAt allows
        // for.
        EXPECT_EQ(state.NeedsOrderQuantity, QList<qint16>(c.expected.size(), 0));
        EXPECT_EQ(state.View, InventoryView::Needs);
        EXPECT_EQ(surface.printButton, QStringLiteral("&Print list"));
    }
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
    // The display of the last list: the item and its counts on line 1.
    EXPECT_EQ(surface.lineTexts(1), (QStringList{QStringLiteral("WP100"), QStringLiteral("WP"), QStringLiteral("WA"),
                                                 QStringLiteral("Drain pump"), QStringLiteral("has 1 of 2"),
                                                 QStringLiteral("need 1"), QStringLiteral("2 onshlf")}));
}

TEST_F(RestockNeeds, TheNetWideMinimumCountsTheTrucksOfTheTrucksFileByType)
{
    struct Case {
        const char* what;
        QByteArray trucks;  // empty: no Trucks file
        qint32 minimum;
    };
    // In the second case two standard trucks give 2 x 2 and the type 1 truck 3, so the minimum is
    // 4 + 4 + 3 = 11. ZZ belongs to no technician, yet its truck counts.
    const Case cases[] = {
        {"no Trucks file: the standard truck per technician", {}, 4 + 2 * 2},
        {"two standard trucks and one of type 1", "Reefer, Laundry \r\nVan, 0, JS\r\nVan 2, 0, AB\r\nBox, 1, ZZ\r\n",
         4 + 2 * 2 + 1 * 3},
    };
    // With no units at all, each of the three items is short, so the list holds all of them and
    // shows the bare minimum.
    WriteRecords(s.paths.IListPath, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Having no file is a case of its own, so the file is removed first and written again only
        // when the case has trucks.
        QFile::remove(s.paths.TrucksPath);
        if (!c.trucks.isEmpty())
            writeTrucksFile(s, c.trucks);
        state = InventoryState();
        // Read after the reset above, which empties state.Trucks, and before the list that uses
        // it.
        state.Trucks = GetTruckInfo(s);
        ASSERT_EQ(GetRstckNeeds(s, state, surface, QStringLiteral("AL"), false), NeedsBuilt::Shown);
        ASSERT_EQ(state.NeedsCount, 3);
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(EntryAt(state.NeedsRequired, k), c.minimum);
    }
}

TEST_F(RestockNeeds, ATrucksNeedsUseItsTypeAndKeepItsTruckForTheHeadings)
{
    // The 1 picks the first type name, Reefer, and with it the type 1 minimum of 3. AB gets no
    // truck, which the last part of the test needs.
    writeTrucksFile(s, "Reefer\r\nBox truck, 1, JS\r\n");
    state.Trucks = GetTruckInfo(s);
    WriteFile(s.paths.IListPath, QList<InventoryListRecord>{Unit("JS", "WP100", 10), Unit("JS", "WP100", 10)});
    state.Purpose = NeedsPurpose::TruckRestock;
    state.SlctdTrck = QStringLiteral("JS");
    ASSERT_EQ(GetRstckNeeds(s, state, surface, QStringLiteral("JS"), false), NeedsBuilt::Shown);
    // Type 1 minimum 3: WP100 with 2 still needs one.
    EXPECT_EQ(lines(), (QList<Line>{{1, 3, 0, "0"}, {2, 3, 2, "0"}, {3, 3, 0, "0"}}));
    EXPECT_EQ(state.NeedsLocation, QStringLiteral("JS"));
    EXPECT_EQ(state.NeedsTruckDescription, QStringLiteral("Box truck"));
    EXPECT_EQ(state.NeedsTruckTypeName, QStringLiteral("Reefer"));
    // The caption has the first name, where the printed heading has the full John Smith.
    EXPECT_EQ(surface.caption, QStringLiteral("Items needing restocked to John, Box truck, Type Reefer  (page 1 of 1)"));

    // A technician without a truck while trucks are listed: told, nothing built.
    t.dialogs.answer(Answer::Ok, QStringLiteral("Unable to find a truck assignment for this technician."));
    EXPECT_EQ(GetRstckNeeds(s, state, surface, QStringLiteral("AB"), false), NeedsBuilt::Aborted);
    EXPECT_EQ(t.dialogs.pending(), 0);
    // The aborted call has not written its own location over that of the list built before.
    EXPECT_EQ(state.NeedsLocation, QStringLiteral("JS"));
}

TEST_F(RestockNeeds, NothingBelowItsMinimumIsToldAndLeavesNoList)
{
    QList<InventoryListRecord> units;
    // Two of each on a standard truck with minimum 2: a count equal to the minimum is no need.
    for (const char* part : {"WP100", "WP105", "WP200"})
        units << Unit("JS", part, 1) << Unit("JS", part, 1);
    WriteFile(s.paths.IListPath, units);
    // Stale counts, set so that the zeros below prove they were cleared.
    state.NeedsCount = 5;
    state.EntryCnt = 3;
    t.dialogs.answer(Answer::Ok, QStringLiteral("There are no items needing restocked."));
    EXPECT_EQ(GetRstckNeeds(s, state, surface, QStringLiteral("JS"), false), NeedsBuilt::NothingNeeded);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_TRUE(state.NothingNeeded);
    EXPECT_EQ(state.NeedsCount, 0);
    EXPECT_EQ(state.EntryCnt, 0);
}

TEST_F(RestockNeeds, OneItemByLocationLooksEveryTruckUpAfreshAndShowsUnitsAtInvalidNames)
{
    // JS has a standard truck; AB none while trucks are listed: minimum 0, no message.
    writeTrucksFile(s, "Reefer\r\nVan, 0, JS\r\n");
    state.Trucks = GetTruckInfo(s);
    // Two OF units stand against 4 and one JS unit against 2. The "--" and ZZ units make up the 2
    // at invalid names. WP1000 starts with WP100 but is another part, so JS stays at 1.
    WriteFile(s.paths.IListPath,
              QList<InventoryListRecord>{Unit("OF", "WP100", 1), Unit("OF", "WP100", 1), Unit("--", "WP100", 1),
                                         Unit("JS", "WP100", 1), Unit("ZZ", "WP100", 1), Unit("JS", "WP1000", 1),
                                         Unit("JS", "WP105", 1)});
    ShowItmQtyByLctn(s, state, surface, ReadStockItem(s, 2));
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
    EXPECT_EQ(state.QryRspns, QStringLiteral("2"));
    const QStringList item{QStringLiteral("WP100"), QStringLiteral("WP"), QStringLiteral("WA"),
                           QStringLiteral("Drain pump")};
    EXPECT_EQ(surface.lineTexts(1), (item + QStringList{"OF  has", "2   of", "4", "Needs 2"}));
    EXPECT_EQ(surface.lineTexts(2), (item + QStringList{"JS  has", "1   of", "2", "Needs 1"}));
    // 0 of 0 is no shortage, so this line ends without a "Needs" text.
    EXPECT_EQ(surface.lineTexts(3), (item + QStringList{"AB  has", "0   of", "0"}));
    EXPECT_EQ(surface.lineTexts(4), item + QStringList{"Found 2 assigned to invalid names"});
    const DrawnItem* excess = surface.find(QStringLiteral("Found 2 assigned to invalid names"));
    ASSERT_NE(excess, nullptr);
    EXPECT_EQ(excess->x, 7700);
    EXPECT_EQ(excess->colour, windowsColor(PaletteLightRed));
    // Element 6 follows the four item texts, the location and the count.
    const DrawnItem minimum = surface.line(2).at(6);
    EXPECT_EQ(minimum.text, QStringLiteral("2"));
    // The minimum is aligned by its right edge, which depends on a measured text width, hence the
    // rounding.
    EXPECT_EQ(qRound(surface.rightEdge(minimum)), 9600);
}

// The cost of a unit of a part: a unit's cost and shipping, else the newest movement's
// value per unit, else the user's answer.
TEST_F(RestockNeeds, TheLastItemCostComesFromAUnitThenTheJournalThenTheUser)
{
    struct Case {
        const char* what;
        QList<InventoryListRecord> units;
        QList<InventoryJournalRecord> movements;
        const char* part;
        double cost;
        const char* answer;  // nullptr: not asked; "" cancelled
    };
    const QList<InventoryListRecord> first{Unit("JS", "WP100", 12.5f, 1.5f), Unit("OF", "WP105", 3)};
    // A unit gives cost plus shipping, 12.50 + 1.50 = 14. A movement gives its value divided by
    // its units, 100 / 4 = 25, and the newest is the last one written, so the 30 / 2 = 15 before
    // it does not count. Part numbers match without regard to case or trailing blanks, but as a
    // whole: WP1000 is not WP100. A movement of 0 units has no value per unit, and the search goes
    // on to the one before it.
    const Case cases[] = {
        {"the part's only unit is record 1", first, {}, "WP100", 14.0, nullptr},
        {"a removed unit counts", {Unit("--", "WP100", 8)}, {}, "WP100", 8.0, nullptr},
        {"4 units for 100.00", {}, {Movement("WP100", "ABC", "OF", 4, 100)}, "WP100", 25.0, nullptr},
        {"the newer movement counts",
         {},
         {Movement("WP100", "ABC", "OF", 2, 30), Movement("wp100", "ABC", "OF", 4, 100)},
         "WP100           ",
         25.0,
         nullptr},
        {"a movement of no units is passed over",
         {},
         {Movement("WP100", "ABC", "OF", 2, 30), Movement("WP100", "--", "--", 0, 0)},
         "WP100",
         15.0,
         nullptr},
        {"another part's unit is not this part's", {Unit("OF", "WP1000", 9)}, {}, "WP100", 0, ""},
        {"a unit worth 0 asks", {Unit("OF", "WP100", 0)}, {}, "WP100", 0, "7.25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(s.paths.IListPath, c.units);
        WriteFile(s.paths.IJrnlPath, c.movements);
        const QString question = NoItemCostQuestion(QString::fromLatin1(c.part));
        // The pointer is tested before its first character: a null answer queues nothing, an empty
        // one queues a cancel, and other text is typed in.
        if (c.answer && *c.answer)
            t.dialogs.answerText(QString::fromLatin1(c.answer), question);
        else if (c.answer)
            t.dialogs.cancelText(question);
        const LastItemCost cost = GetLastItemCost(s, QString::fromLatin1(c.part));
        EXPECT_EQ(t.dialogs.pending(), 0);
        // When the user is asked, cost stays 0, even for "7.25"; the typed amount is found as text
        // in answer alone.
        EXPECT_DOUBLE_EQ(cost.cost, c.cost);
        EXPECT_EQ(cost.asked, c.answer != nullptr);
        EXPECT_EQ(cost.answer, QString::fromLatin1(c.answer ? c.answer : ""));
        // The lookup does not leave the inventory list open behind it, and the next case rewrites
        // that file.
        EXPECT_FALSE(s.catalogue.isOpen(stockfiles::IList));
    }
}

TEST_F(RestockNeeds, TheLastItemCostLooksOnlyAtTheLast1001MovementsAndLeavesOpenFilesOpen)
{
    // The WP100 movement is the first of 1002, one place beyond the last 1001, so it is not found.
    // Its value per unit is 5, the same as the answer below; asked is what tells the two apart.
    QList<InventoryJournalRecord> movements{Movement("WP100", "ABC", "OF", 1, 5)};
    for (int i = 0; i < 1001; ++i)
        movements << Movement("WP105", "ABC", "OF", 1, 2);
    WriteFile(s.paths.IJrnlPath, movements);
    WriteRecords(s.paths.IListPath, {});
    // Opened by the caller this time, so the lookup has to leave the files open and may close only
    // what it opened itself.
    s.catalogue.OpenInventoryFiles();
    t.dialogs.answerText(QStringLiteral("5"), NoItemCostQuestion(QStringLiteral("WP100")));
    EXPECT_TRUE(GetLastItemCost(s, QStringLiteral("WP100")).asked);
    EXPECT_TRUE(s.catalogue.isOpen(stockfiles::IList));
    // Found within the last 1001, through the files that are already open: a value of 2 for 1
    // unit.
    EXPECT_DOUBLE_EQ(GetLastItemCost(s, QStringLiteral("WP105")).cost, 2.0);
    s.catalogue.CloseInventoryFiles();
}

TEST_F(RestockNeeds, ATypedOrderItemTakesAWholeQuantityAboveZero)
{
    struct Case {
        const char* answer;  // nullptr: cancelled
        qint16 ordered;      // 0: nothing added
        const char* told;
    };
    // Quantities are rounded to whole units with halves to the even neighbour: 2.5 orders 2, 3.5
    // orders 4 and 0.4 orders none. Zero, negative, non-numeric and cancelled answers add nothing
    // and raise no message. 40000 is over the 32767 that a qint16 can hold and is refused with a
    // message.
    const Case cases[] = {
        {"2.5", 2, nullptr}, {"3.5", 4, nullptr}, {"0", 0, nullptr},       {"-1", 0, nullptr},
        {"abc", 0, nullptr}, {nullptr, 0, nullptr}, {"0.4", 0, nullptr},
        {"40000", 0, OrderQuantityTooLargeMessage},
    };
    WriteFile(s.paths.IListPath,
              QList<InventoryListRecord>{Unit("--", "WP100", 1), Unit("JS", "WP100", 1), Unit("OF", "WP105", 1)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer ? c.answer : "cancelled");
        state = InventoryState();
        // Every unit of the part, removed ones too, against the net-wide minimum.
        const QString question = TypedOrderQuestion(2, 8);
        if (c.answer)
            t.dialogs.answerText(QString::fromLatin1(c.answer), question);
        else
            t.dialogs.cancelText(question);
        // Queued behind the question, as the message can come only after the quantity is typed.
        if (c.told)
            t.dialogs.answer(Answer::Ok, QString::fromLatin1(c.told));
        EXPECT_EQ(AddTypedOrderItem(s, state, surface, 2), c.ordered > 0);
        EXPECT_EQ(t.dialogs.pending(), 0);
        EXPECT_EQ(state.NeedsCount, c.ordered > 0 ? 1 : 0);
        if (c.ordered > 0) {
            EXPECT_EQ(EntryAt(state.NeedsOrderQuantity, 1), c.ordered);
            // The line carries the same 2 and 8 as the question, so its on-hand count includes the
            // removed unit, which a list from GetRstckNeeds leaves out.
            EXPECT_EQ(lines(), (QList<Line>{{2, 8, 2, "---"}}));
            EXPECT_EQ(surface.instruction, QString::fromLatin1(OrderInstruction));
            EXPECT_EQ(surface.caption,
                      QStringLiteral("Formulating an order based on direct entry of wanted items (page 1 of 1)"));
        }
    }
}

// -- The prints.

class RestockPrints : public RestockNeeds {
protected:
    RestockPrints()
    {
        s.ini.BusinessName = QStringLiteral("Acme Appliance Repair");
        s.net.BusinessAddress = QStringLiteral("12 Main St");
        s.net.BusinessCityState = QStringLiteral("Springfield, IL");
        s.net.BusinessTelephone = QStringLiteral("555-1234");
        // Printed as the fax number in the order's heading.
        s.net.BusinessTelephone2 = QStringLiteral("555-9876");
    }
    // A needs list of the items at the StckList records given, in that display order.
    void needs(const QList<qint32>& records, const QList<qint16>& quantities = {})
    {
        // A new state also clears the location and the trucks, so a test that needs a location
        // sets it after this call.
        state = InventoryState();
        for (int k = 1; k <= records.size(); ++k) {
            SetEntryAt(state.NeedsStockRecord, k, records.at(k - 1));
            SetEntryAt(state.NeedsRequired, k, 5);
            SetEntryAt(state.NeedsOnHand, k, 2);
            // The same for all entries, so that the text "7 onshlf" can mark a printed row.
            SetEntryAt(state.NeedsOnShelf, k, QStringLiteral("7"));
            // value() gives 0 past the end, so the quantities may be fewer than the records or
            // left out.
            SetEntryAt(state.NeedsOrderQuantity, k, quantities.value(k - 1));
            // Entry order is display order here, so a test lists the records in the order it wants
            // them shown.
            SetEntryAt(state.SortRecordNumbers, k, k);
        }
        state.NeedsCount = int(records.size());
    }
    // The texts printed at the height of `item`.
    static QStringList row(const RecordedDocument& doc, const DrawnItem& item)
    {
        // Heights are doubles, so texts less than 1 apart on the same page count as one row. Empty
        // texts are dropped. The result keeps the order of texts() and is not sorted from left to
        // right.
        QStringList texts;
        for (const DrawnItem& t : doc.texts())
            if (t.page == item.page && qAbs(t.y - item.y) < 1 && !t.text.isEmpty())
                texts << t.text;
        return texts;
    }
    // Keeps the document printed on it; a test that prints again uses another canvas.
    RecordingCanvas printer;
};

TEST_F(RestockPrints, TheOrderPrintsTheHeadingAndOnlyTheLinesWithAQuantity)
{
    // WP100 with 3, WP105 with 0 and WP200 with 12: the display order differs from the record
    // order, and the middle line has to be left out.
    needs({2, 3, 1}, {3, 0, 12});
    PrintRestockOrder(s, state, printer);
    const RecordedDocument& doc = printer.document();
    EXPECT_TRUE(doc.ended);
    const DrawnItem* name = doc.findText(QStringLiteral("Acme Appliance Repair"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->font, (CanvasFont{QStringLiteral("MS Sans Serif"), 12}));
    EXPECT_GT(name->x, 0);
    for (const char* text : {"12 Main St", "Springfield, IL", "555-1234 voice, 555-9876 fax", "April 15, 2026",
                             "Please ship the indicated quantities for each of the following items,",
                             "and please, if you are unable to ship today, inform us by telephone."}) {
        const DrawnItem* line = doc.findText(QString::fromLatin1(text));
        ASSERT_NE(line, nullptr) << text;
        // The lines of the heading share one left edge, that of the business name.
        EXPECT_EQ(line->x, name->x) << text;
        EXPECT_GT(line->y, name->y) << text;
    }
    const DrawnItem* qty = doc.findText(QStringLiteral("QTY"));
    ASSERT_NE(qty, nullptr);
    EXPECT_EQ(row(doc, *qty), (QStringList{"QTY", "OEM #", "Ind #", "J.S. #", "Description"}));
    // The title and the quantities end at the same 1200, so 3 and 12 line up on their last digit.
    EXPECT_EQ(qRound(surface.rightEdge(*qty)), 1200);
    EXPECT_EQ(doc.findText(QStringLiteral("J.S. #"))->x, 5000);
    EXPECT_EQ(doc.findText(QStringLiteral("Description"))->x, 6200);
    int rules = 0;
    // A rule here is a full-width line below the column titles. There is one, above the first row:
    // unlike the restock list, the order has no rules between its rows.
    for (const DrawnItem& item : doc.items)
        if (item.kind == DrawnItem::Line && item.x == 0 && item.x2 == printer.pageWidth() && item.y > qty->y) {
            ++rules;
            EXPECT_LT(item.y, doc.findText(QStringLiteral("Drain pump"))->y);
        }
    EXPECT_EQ(rules, 1);
    // Line 2 (quantity 0) is not printed; the rows follow the display order.
    EXPECT_EQ(doc.findText(QStringLiteral("Door gasket")), nullptr);
    const DrawnItem* pump = doc.findText(QStringLiteral("Drain pump"));
    const DrawnItem* belt = doc.findText(QStringLiteral("Belt"));
    ASSERT_NE(pump, nullptr);
    ASSERT_NE(belt, nullptr);
    EXPECT_LT(pump->y, belt->y);
    // The Ind # and J.S. # columns have titles but no text in this row.
    EXPECT_EQ(row(doc, *pump), (QStringList{"3", "WP100", "Drain pump"}));
    EXPECT_EQ(row(doc, *belt), (QStringList{"12", "WP200", "Belt"}));
    EXPECT_EQ(doc.findText(QStringLiteral("WP100"))->x, 1400);
    EXPECT_EQ(pump->x, 6200);
    EXPECT_EQ(qRound(surface.rightEdge(*doc.findText(QStringLiteral("12")))), 1200);
}

// A failing step asks whether to go on: Yes skips it, No ends the order there.
TEST_F(RestockPrints, AFailingStepOfTheOrderAsksWhetherToGoOn)
{
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        SCOPED_TRACE(answer == Answer::Yes ? "Yes" : "No");
        // Record 0 names no catalogue item: reading it fails.
        needs({2, 0, 1}, {1, 1, 1});
        // A canvas for each answer, so a row printed in the Yes round cannot be found in the No
        // round.
        RecordingCanvas order;
        t.dialogs.answer(answer, QStringLiteral("error while attempting to print your order.  Do you wish to try again?"));
        PrintRestockOrder(s, state, order);
        EXPECT_EQ(t.dialogs.pending(), 0);
        // The document is ended after No as well, with the rows printed up to there.
        EXPECT_TRUE(order.document().ended);
        // The first row comes before the failing one and stays with either answer; Belt stands
        // behind it and is reached with Yes only.
        EXPECT_NE(order.document().findText(QStringLiteral("Drain pump")), nullptr);
        EXPECT_EQ(order.document().findText(QStringLiteral("Belt")) != nullptr, answer == Answer::Yes);
    }
}

TEST_F(RestockPrints, TheRestockListPrintsEachRowWithItsBoxAndRule)
{
    writeTrucksFile(s, "Reefer\r\nBox truck, 1, JS\r\n");
    // One WP100 in the storeroom and none on the truck: its row shows 0 of 3 for JS and 1 on the
    // shelf.
    WriteFile(s.paths.IListPath, QList<InventoryListRecord>{Unit("OF", "WP100", 1)});
    state.Trucks = GetTruckInfo(s);
    ASSERT_EQ(GetRstckNeeds(s, state, surface, QStringLiteral("JS"), false), NeedsBuilt::Shown);
    PrintRestockList(s, state, printer);
    const RecordedDocument& doc = printer.document();
    EXPECT_TRUE(doc.ended);
    const DrawnItem* heading = doc.findText(QStringLiteral("Items shown as needing restocked to John Smith as of 04/15/26"));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->font.size, 14);
    const DrawnItem* truck = doc.findText(QStringLiteral("Box truck,  Type Reefer"));
    ASSERT_NE(truck, nullptr);
    EXPECT_GT(truck->x, 0);
    EXPECT_GT(truck->y, heading->y);

    QList<const DrawnItem*> boxes;
    QList<const DrawnItem*> rules;
    // Boxes and rules are collected in the order of the recording, so boxes.at(i) belongs to row i
    // and rules.at(i + 1) closes it, rules.at(0) being the line under the headings.
    for (const DrawnItem& item : doc.items) {
        if (item.kind == DrawnItem::Box)
            boxes << &item;
        if (item.kind == DrawnItem::Line)
            rules << &item;
    }
    ASSERT_EQ(boxes.size(), 3);
    ASSERT_EQ(rules.size(), 4);  // under the headings, then one a row
    // Catalogue record order, 1 to 3, and not the order of the part numbers.
    const QStringList descriptions{"Belt", "Drain pump", "Door gasket"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const DrawnItem* description = doc.findText(descriptions.at(i));
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(description->x, 4300);
        EXPECT_EQ(description->font.size, 8);
        // Distances are taken from the height of the row's text. The box is 500 by 500, from 150
        // above to 350 below; the rule follows 50 under the box, and the next text starts one text
        // height below the rule. A change to one of these also changes the room a row takes on the
        // page.
        const double y = description->y;
        EXPECT_EQ(boxes.at(i)->x, 10800);
        EXPECT_EQ(boxes.at(i)->y, y - 150);
        EXPECT_EQ(boxes.at(i)->x2, 11300);
        EXPECT_EQ(boxes.at(i)->y2, y + 350);
        EXPECT_FALSE(boxes.at(i)->filled);
        EXPECT_EQ(rules.at(i + 1)->y, y + 400);
        EXPECT_EQ(rules.at(i + 1)->x2, printer.pageWidth());
        if (i > 0) {
            EXPECT_EQ(y, rules.at(i)->y + printer.textHeight());
        }
    }
    const DrawnItem* pump = doc.findText(QStringLiteral("Drain pump"));
    EXPECT_EQ(row(doc, *pump), (QStringList{"WP100", "WP", "WA", "Drain pump", "has 0 of 3", "need 3", "1 onshlf"}));
    const DrawnItem* shelf = doc.findText(QStringLiteral("1 onshlf"));
    // Three columns are aligned on the right, at 8400, 9200 and 10200, which keeps them clear of
    // the box that begins at 10800.
    EXPECT_EQ(qRound(surface.rightEdge(*shelf)), 10200);
    EXPECT_EQ(qRound(surface.rightEdge(*doc.findText(QStringLiteral("need 3")))), 9200);
    EXPECT_EQ(qRound(surface.rightEdge(*doc.findText(QStringLiteral("has 0 of 3")))), 8400);
}

// The headings name the location the list was built for, and only its truck.
TEST_F(RestockPrints, TheRestockListHeadingsNameTheListsOwnLocation)
{
    writeTrucksFile(s, "Reefer\r\nBox truck, 1, JS\r\n");
    WriteRecords(s.paths.IListPath, {});
    state.Trucks = GetTruckInfo(s);
    // Built first so that the state holds a truck description and type name; the AL build has to
    // drop them, or a truck would be printed over a net-wide list.
    ASSERT_EQ(GetRstckNeeds(s, state, surface, QStringLiteral("JS"), false), NeedsBuilt::Shown);
    ASSERT_EQ(GetRstckNeeds(s, state, surface, QStringLiteral("AL"), false), NeedsBuilt::Shown);
    PrintRestockList(s, state, printer);
    EXPECT_NE(printer.document().findText(QStringLiteral("Items shown as needing restocked to AL as of 04/15/26")),
              nullptr);
    EXPECT_EQ(printer.document().findText(QStringLiteral("Box truck,  Type Reefer")), nullptr);
    // A list entered by hand shows "---" on the shelf.
    needs({2});
    SetEntryAt(state.NeedsOnShelf, 1, QStringLiteral("---"));
    // Set by hand, as needs() emptied it. AB is printed as Ann Bell, whereas AL stands in the
    // heading as it is.
    state.NeedsLocation = QStringLiteral("AB");
    RecordingCanvas second;
    PrintRestockList(s, state, second);
    EXPECT_NE(second.document().findText(QStringLiteral("Items shown as needing restocked to Ann Bell as of 04/15/26")),
              nullptr);
    EXPECT_NE(second.document().findText(QStringLiteral("--- onshlf")), nullptr);
}

TEST_F(RestockPrints, ALongRestockListGoesOnToASecondPageEachRowWhole)
{
    // Forty rows, more than one page holds, running through the three records again and again.
    QList<qint32> records;
    for (int i = 0; i < 40; ++i)
        records << 1 + i % 3;
    needs(records);
    state.NeedsLocation = QStringLiteral("JS");
    PrintRestockList(s, state, printer);
    const RecordedDocument& doc = printer.document();
    EXPECT_EQ(doc.pageCount(), 2);
    QList<const DrawnItem*> shelves;
    // The shelf text occurs once in each row, so it stands for the row in the checks below: its
    // page and height are the row's.
    for (const DrawnItem& item : doc.items)
        if (item.kind == DrawnItem::Text && item.text == QLatin1String("7 onshlf"))
            shelves << &item;
    ASSERT_EQ(shelves.size(), 40);
    int second = 0;
    for (const DrawnItem* shelf : shelves) {
        // The comparison adds 1 for a row on page 2.
        second += shelf->page == 2;
        // The box starts 150 above the text, so the first row after a page break needs that much
        // room at the top.
        EXPECT_GE(shelf->y - 150, 0);
        // Its box and rule lie on its page, below the row and above the page's foot.
        bool boxed = false;
        bool ruled = false;
        for (const DrawnItem& item : doc.items) {
            // Box and rule are looked for at their exact distances, 150 above and 400 below the
            // text, and on the same page. A row whose rule went over to the next page would leave
            // ruled false.
            boxed = boxed || (item.kind == DrawnItem::Box && item.page == shelf->page && item.y == shelf->y - 150);
            ruled = ruled || (item.kind == DrawnItem::Line && item.page == shelf->page && item.y == shelf->y + 400 &&
                              item.y <= printer.pageHeight());
        }
        EXPECT_TRUE(boxed);
        EXPECT_TRUE(ruled);
    }
    // Rows stand on both pages, so the break came within the list and the second page is not a
    // blank one.
    EXPECT_GT(second, 0);
    EXPECT_LT(second, 40);
}

} // namespace
} // namespace wf
