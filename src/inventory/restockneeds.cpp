/*
 * Counts the units of each catalogue item at a location, compares them with the minimum there, and
 * turns the result into the needs list held in InventoryState. CountUnitsByItem merges the stock
 * index with the inventory list, GetRstckNeeds filters those counts and fills the parallel Needs
 * lists, and AddTypedOrderItem appends a single line to the same lists. Entries of those lists are
 * numbered from 1, NeedsCount says how many are valid, and SortRecordNumbers leads from a display
 * position to an entry. The remaining functions answer for one item: its units by location and the
 * cost of one unit.
 */
#include "inventory/restockneeds.h"

#include "core/aligned.h"
#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/numbers.h"
#include "core/readview.h"
#include "core/sorting.h"
#include "core/station.h"
#include "core/text.h"
#include "files/stafftables.h"
#include "inventory/inventorydisplays.h"
#include "inventory/inventoryentries.h"
#include "inventory/minimums.h"
#include "inventory/stockuse.h"
#include "platform/canvas.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace wf {

namespace {

constexpr int JournalLookBack = 1000;

// Fields cut from records keep their padding, so both sides are trimmed first: "of" and "OF " are
// the same place. GetLastItemCost compares part numbers with it too.
bool samePlace(const QString& a, const QString& b)
{
    return TrimBlanks(a).compare(TrimBlanks(b), Qt::CaseInsensitive) == 0;
}

// The location is the first field of an IList record, so it is read at offset 0. The text keeps
// its padding; callers trim it or compare with samePlace.
QString locationOf(QByteArrayView unit)
{
    return fromCp1252(unit.data(), InventoryListRecord::LocationWidth);
}

QString partOf(QByteArrayView unit)
{
    return fromCp1252(unit.data() + InventoryListRecord::PartNumberOffset, InventoryListRecord::PartNumberWidth);
}

// The IList cursor of the counting walk: one forward pass, the record under it kept
// until the walk moves on.
class UnitCursor {
public:
    // The first unit is loaded at once, so part() and location() can be used as soon as atEnd()
    // has been found false. The inventory files must be open by then, which CountUnitsByItem sees
    // to.
    explicit UnitCursor(const Catalogue& files)
        : scan_(files, stockfiles::IList)
    {
        advance();
    }
    bool atEnd() const { return atEnd_; }
    const QString& part() const { return part_; }
    const QString& location() const { return location_; }
    // At the end of the file the texts keep the values of the last unit, so atEnd() has to be
    // tested before they are read.
    void advance()
    {
        atEnd_ = !scan_.next();
        if (!atEnd_) {
            part_ = partOf(scan_.record());
            location_ = locationOf(scan_.record());
        }
    }

private:
    BlockScan scan_;
    bool atEnd_ = true;
    QString part_;
    QString location_;
};

} // namespace

QString NeedsListFullMessage()
{
    return QStringLiteral("More items qualify than a list can hold: only the first %1 are listed.").arg(MostNeedsLines);
}

std::vector<qint32> CatalogueOrder(Station& station, const std::vector<qint32>& stockRecords)
{
    const int count = int(stockRecords.size());
    SortArrays arrays;
    arrays.resize(count);
    // The sort arrays count from 1 and the vector from 0. Record numbers 30, 10, 20 become keys 1
    // to 3 and sort as 2, 3, 1, which is returned as positions 1, 2, 0.
    for (int j = 1; j <= count; ++j)
        arrays.setKey(j, QString::number(stockRecords[size_t(j - 1)]));
    ProgressGauge* gauge = station.env.progress;
    if (gauge)
        gauge->show(QString());
    SortNumbersWithProgress(arrays, count, 0, 1, QString(), gauge);
    if (gauge)
        gauge->hide();
    std::vector<qint32> order(static_cast<size_t>(count));
    for (int p = 1; p <= count; ++p)
        order[size_t(p - 1)] = arrays.SortRecordNumbers[size_t(p)] - 1;
    return order;
}

QList<ItemUnitCount> CountUnitsByItem(Station& station, const QString& location)
{
    Catalogue& files = station.catalogue;
    // Both openings are declared before the cursor and the index scan, so they outlive the scans
    // that read through them.
    StockListFilesOpen stock(files);
    InventoryFilesOpen inventory(files);
    const bool everywhere = samePlace(location, QStringLiteral("AL"));
    const QString place = TrimBlanks(location);
    QList<ItemUnitCount> counts;
    UnitCursor cursor(files);
    // The offset skips the key, the text and one byte more. Looking at this byte in the raw entry
    // spares decoding the entries that are not controlling numbers.
    constexpr int kindAt = StockListIndexRecord::KeyWidth + StockListIndexRecord::TextWidth + 1;
    for (BlockScan index(files, stockfiles::StckIndx); index.next();) {
        const QByteArrayView entry = index.record();
        if (entry.at(kindAt) != 'Y' && entry.at(kindAt) != 'y')
            continue;
        const QString key = fromCp1252(entry.data(), StockListIndexRecord::KeyWidth);
        ItemUnitCount count;
        count.StockRecord = StockListIndexRecord::fromRecord(index.recordBytes()).StockRecord;
        // Units of parts that sort before this key belong to no item counted here.
        while (!cursor.atEnd() && CompareStockTexts(cursor.part(), key) < 0)
            cursor.advance();
        // Units equal to the key are used up here. When two controlling entries share a key, the
        // first takes all the units and the second counts 0.
        for (; !cursor.atEnd() && CompareStockTexts(cursor.part(), key) == 0; cursor.advance()) {
            const QString& at = cursor.location();
            // The loop header still advances the cursor on continue, so a removed unit is stepped
            // over and does not stall the walk.
            if (at == QLatin1String("--"))
                continue;
            // The two counts are independent: with location "OF" an office unit raises both, and
            // with "AL" a unit on a truck raises only AtLocation.
            if (everywhere || samePlace(at, place))
                ++count.AtLocation;
            if (samePlace(at, QStringLiteral("OF")))
                ++count.InOffice;
        }
        // An item without units is added with zeros, as otherwise an item that has run out could
        // not show up as needed.
        counts << count;
    }
    return counts;
}

NeedsBuilt GetRstckNeeds(Station& station, InventoryState& state, InventorySurface& surface,
                         const QString& location, bool wholeCatalogue)
{
    QString truckType;
    // This comes first because the minimums below depend on the truck type it finds. On an abort
    // the function returns before the needs list in state is touched.
    GetTruckVariablesPerItem(station, state.Trucks, location, truckType);
    if (truckType == QLatin1String(TruckTypeAbort))
        return NeedsBuilt::Aborted;
    state.NeedsLocation = TrimBlanks(location);
    // Copied because state.Trucks is handed to later lookups, such as those ShowItmQtyByLctn makes
    // for each technician, while the printed headings must go on describing this list's truck.
    state.NeedsTruckDescription = state.Trucks.TruckDescription;
    state.NeedsTruckTypeName = state.Trucks.TruckTypeName;

    const bool trucksFound = TrucksFileFound(station);
    // Lines are gathered locally, so the lists in state are replaced only after the counting and
    // the minimums have succeeded; a FileError on the way leaves the old entries in place.
    struct Line {
        qint32 stockRecord;
        qint32 required;
        qint32 onHand;
        qint32 onShelf;
    };
    QList<Line> lines;
    bool full = false;
    {
        const QList<ItemUnitCount> counts = CountUnitsByItem(station, location);
        StockListFilesOpen open(station.catalogue);
        const std::shared_ptr<const ReadView> catalogue = station.catalogue.readView(stockfiles::StckList);
        for (const ItemUnitCount& c : counts) {
            const StockListRecord item = StockListRecord::fromRecord(catalogue->record(c.StockRecord));
            const qint32 minimum = GetMinRqrd(station, state.Trucks, item, location, truckType, trucksFound);
            // Three units against a minimum of 5 give a line, five against 5 do not. With
            // wholeCatalogue the comparison is left out and well-stocked items are listed too.
            if (!wholeCatalogue && c.AtLocation >= minimum)
                continue;
            // Tested after the filter and before the append, so exactly MostNeedsLines qualifying
            // items fit without a message. The counts come in index order, so the items kept are
            // the first by part number, not by record number.
            if (lines.size() >= MostNeedsLines) {
                full = true;
                break;
            }
            lines << Line{c.StockRecord, minimum, c.AtLocation, c.InOffice};
        }
    }
    if (lines.isEmpty()) {
        station.env.dialogs->tell(QString::fromLatin1(NothingNeededMessage));
        // The Needs lists themselves are not cleared on this path, so readers must go by
        // NeedsCount and not by the size of a list.
        state.NeedsCount = 0;
        state.EntryCnt = 0;
        state.NothingNeeded = true;
        return NeedsBuilt::NothingNeeded;
    }
    if (full)
        station.env.dialogs->tell(NeedsListFullMessage());
    // The counts followed the part number index; from here on the lines stand by StckList record
    // number.
    SortIntoCatalogueOrder(station, lines, [](const Line& line) { return line.stockRecord; });
    state.NeedsStockRecord.clear();
    state.NeedsRequired.clear();
    state.NeedsOnHand.clear();
    state.NeedsOnShelf.clear();
    state.NeedsOrderQuantity.clear();
    state.SortRecordNumbers.clear();
    for (const Line& line : lines) {
        state.NeedsStockRecord << line.stockRecord;
        state.NeedsRequired << line.required;
        state.NeedsOnHand << line.onHand;
        state.NeedsOnShelf << QString::number(line.onShelf);
        state.NeedsOrderQuantity << 0;
        // The lines are already in their final order, so the display order starts as 1, 2, 3 and
        // so on. The size is taken before the append, hence the 1 added.
        state.SortRecordNumbers << int(state.SortRecordNumbers.size() + 1);
    }
    state.NeedsCount = int(lines.size());
    state.PageCount = DivideRoundingUp(state.NeedsCount, InventoryState::PageLines);
    state.CurrentPage = 1;
    state.CursorLine = 1;
    state.CursorItem = 1;
    state.View = InventoryView::Needs;
    // DisplayNeeds draws from state, so the lists, page, cursor and view are all set before it is
    // called.
    DisplayNeeds(station, state, surface);
    return NeedsBuilt::Shown;
}

QString TypedOrderQuestion(qint64 count, int minimum)
{
    return QStringLiteral("The system shows you presently possess %1 of %2 minimum required.  How many do you wish "
                          "to order?")
        .arg(count)
        .arg(minimum);
}

bool AddTypedOrderItem(Station& station, InventoryState& state, InventorySurface& surface, qint32 stockRecord)
{
    Catalogue& files = station.catalogue;
    const StockListRecord item = ReadStockItem(station, stockRecord);
    const QString part = ControllingPartNumber(item);
    qint64 count = 0;
    {
        // The scope ends before the question is put, so files opened by this call are not held
        // while the user makes up their mind.
        InventoryFilesOpen open(files);
        count = FindInventoryListRange(files, ExactPartKey(part)).count;
    }
    const qint32 minimum =
        GetMinRqrd(station, state.Trucks, item, QStringLiteral("AL"), QString(), TrucksFileFound(station));
    const std::optional<QString> answer = station.env.dialogs->inputBox(TypedOrderQuestion(count, minimum));
    // A cancelled box and a text that is no number both end up as no value, and both add nothing
    // without a message.
    const std::optional<double> value = answer ? ConvertToNumber(*answer) : std::nullopt;
    if (!value || !std::isfinite(*value) || *value <= 0)
        return false;
    // Rounding comes before both limits. 0.5 becomes 0 and is dropped below, 2.5 becomes 2,
    // 32767.4 is accepted as 32767, and 32767.5 becomes 32768 and is refused.
    const double quantity = std::nearbyint(*value);
    if (quantity > std::numeric_limits<qint16>::max()) {
        station.env.dialogs->tell(QString::fromLatin1(OrderQuantityTooLargeMessage));
        return false;
    }
    if (quantity < 1)
        return false;
    if (state.NeedsCount >= MostNeedsLines) {
        station.env.dialogs->tell(NeedsListFullMessage());
        return false;
    }
    // All six lists get entry k before NeedsCount is raised to k, which keeps them parallel.
    const int k = state.NeedsCount + 1;
    SetEntryAt(state.NeedsStockRecord, k, stockRecord);
    SetEntryAt(state.NeedsRequired, k, minimum);
    // The count is a 64-bit number and the list holds 32 bits, so a larger count is capped instead
    // of wrapping.
    SetEntryAt(state.NeedsOnHand, k, qint32(std::min<qint64>(count, std::numeric_limits<qint32>::max())));
    // The shelf is not counted for a typed line. The list holds text so that dashes can stand
    // where GetRstckNeeds puts a number.
    SetEntryAt(state.NeedsOnShelf, k, QStringLiteral("---"));
    SetEntryAt(state.NeedsOrderQuantity, k, qint16(quantity));
    SetEntryAt(state.SortRecordNumbers, k, k);
    state.NeedsCount = k;
    // The typed line was counted over all locations. With the truck texts blank, PrintRestockList
    // leaves out its truck heading.
    state.NeedsLocation = QStringLiteral("AL");
    state.NeedsTruckDescription.clear();
    state.NeedsTruckTypeName.clear();
    state.PageCount = DivideRoundingUp(state.NeedsCount, InventoryState::PageLines);
    state.CurrentPage = 1;
    state.CursorLine = 1;
    state.CursorItem = 1;
    state.Purpose = NeedsPurpose::TypedOrder;
    state.View = InventoryView::Needs;
    DisplayNeeds(station, state, surface);
    surface.showInstruction(QString::fromLatin1(OrderInstruction));
    return true;
}

bool AnyOrderQuantity(const InventoryState& state)
{
    for (int i = 1; i <= state.NeedsCount; ++i)
        if (EntryAt(state.NeedsOrderQuantity, i) > 0)
            return true;
    return false;
}

void ShowItmQtyByLctn(Station& station, InventoryState& state, InventorySurface& surface, const StockListRecord& item)
{
    surface.clearDrawing();
    Canvas& c = surface.canvas();
    Catalogue& files = station.catalogue;
    InventoryFilesOpen open(files);
    const StockRange range = FindInventoryListRange(files, ExactPartKey(ControllingPartNumber(item)));
    // One pass counts the units by trimmed upper-case location, so the roster loop needs only a
    // lookup for each name instead of another scan.
    std::map<QString, qint64> byLocation;
    if (range.count > 0)
        for (BlockScan scan(files, stockfiles::IList, range.first, range.last); scan.next();)
            ++byLocation[TrimBlanks(locationOf(scan.record())).toUpper()];
    const bool trucksFound = TrucksFileFound(station);
    const TechList& techs = station.techs;
    qint64 listed = 0;
    int line = 0;
    // Entry 0 of the roster is included as well as entry TechCount, so the loop writes TechCount +
    // 1 lines.
    for (int t = 0; t <= techs.TechCount; ++t) {
        const QString initials = TrimBlanks(techs.TechInitials[t]);
        const auto found = byLocation.find(initials.toUpper());
        const qint64 count = found != byLocation.end() ? found->second : 0;
        QString truckType;
        GetTruckVariablesPerItem(station, state.Trucks, initials, truckType, false);
        const qint64 minimum = GetMinRqrd(station, state.Trucks, item, initials, truckType, trucksFound);
        if (samePlace(initials, QStringLiteral("OF")))
            state.QryRspns = QString::number(count);
        const qint64 difference = minimum - count;
        StartListLine(c, state, ++line);
        ShowItemStockDscrptn(c, item);
        PrintAligned(c, initials + QStringLiteral("  has"), 8300, QStringLiteral("r"), false);
        PrintAligned(c, QString::number(count) + QStringLiteral("   of"), 9200, QStringLiteral("r"), false);
        PrintAligned(c, QString::number(minimum), 9600, QStringLiteral("r"), false);
        // With a minimum of 5, three units give "Needs 2" and seven give "Surplus of 2". Five give
        // an empty text, which is still printed because that call ends the line.
        const QString need = difference > 0   ? QStringLiteral("     Needs %1").arg(difference)
                             : difference < 0 ? QStringLiteral("Surplus of %1").arg(-difference)
                                              : QString();
        PrintAligned(c, need, 10900, QStringLiteral("r"), true);
        listed += count;
    }
    // What the roster did not account for stands at other places, units marked "--" included. Of
    // 10 units with 8 listed, the line reports 2.
    if (range.count > listed) {
        StartListLine(c, state, ++line);
        ShowItemStockDscrptn(c, item);
        c.setForeColor(PaletteLightRed);
        PrintAligned(c, QStringLiteral("Found %1 assigned to invalid names").arg(range.count - listed), 7700,
                     QString(), false);
        c.setForeColor(PaletteBlack);
    }
}

QString NoItemCostQuestion(const QString& partNumber)
{
    return QStringLiteral("Unable to find a value for ") + partNumber +
           QStringLiteral(" based on past entries.  Please indicate an appropriate figure");
}

LastItemCost GetLastItemCost(Station& station, const QString& partNumber)
{
    LastItemCost result;
    Catalogue& files = station.catalogue;
    {
        InventoryFilesOpen open(files);
        // The whole part number: a typed beginning ("WP10") would price the line with the
        // cost of another part ("WP100").
        const InventoryUnitFound unit = FindInventoryUnitAtLocation(station, ExactPartKey(partNumber),
                                                                    QString::fromLatin1(stockfiles::AnyLocation), false);
        if (unit.recordNumber > 0) {
            result.cost = double(unit.unit.Cost) + double(unit.unit.ShippingShare);
        } else {
            const qint64 n = files.recordCount(stockfiles::IJrnl);
            if (n > 0) {
                // Both ends are scanned: with 5000 movements the scan covers 4000 to 5000, and
                // with 300 the lower bound of -700 is raised to 1.
                for (NewestFirstScan scan(files, stockfiles::IJrnl, std::max<qint64>(1, n - JournalLookBack), n);
                     scan.next();) {
                    const QByteArrayView bytes = scan.record();
                    // Only the part number field is decoded for the comparison; the whole record
                    // is decoded once the part matches.
                    if (!samePlace(fromCp1252(bytes.data(), InventoryJournalRecord::PartNumberWidth), partNumber))
                        continue;
                    const InventoryJournalRecord movement = InventoryJournalRecord::fromRecord(scan.recordBytes());
                    // A movement of no units has no value per unit: an older one may.
                    if (movement.Quantity <= 0)
                        continue;
                    // A movement of 4 units worth 60 gives 15 for each. The scan runs from the
                    // newest back, so the first usable movement ends it.
                    result.cost = double(movement.Value) / movement.Quantity;
                    break;
                }
            }
        }
    }
    // A unit found with cost 0 also comes here, without the journal having been tried. The
    // question waits until the files' scope has ended; cost stays 0 and the caller has to read the
    // answer.
    if (result.cost == 0 || !std::isfinite(result.cost)) {
        result.cost = 0;
        result.asked = true;
        result.answer = station.env.dialogs->inputBox(NoItemCostQuestion(partNumber)).value_or(QString());
    }
    return result;
}

} // namespace wf
