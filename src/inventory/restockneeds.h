#pragma once

#include "files/stockfiles.h"
#include "inventory/inventorystate.h"

#include <QList>
#include <QString>

#include <vector>

namespace wf {

class Station;

// What the catalogue asks of the stock: the units each item has at a location
// against its minimum there (the needs list an order or a truck restock is made
// from), one item's units at every location, and the cost of one unit of a part.

inline const char* const NothingNeededMessage = "There are no items needing restocked.";
// A needs or order list holds at most this many lines.
constexpr int MostNeedsLines = 1000;
QString NeedsListFullMessage();

// The units of one catalogue item: its StckList record, those at the location walked
// for ("AL": every unit not removed) and those in the office storeroom.
struct ItemUnitCount {
    qint32 StockRecord = 0;
    qint32 AtLocation = 0;
    qint32 InOffice = 0;
};

// The counting walk: every controlling-number entry ("Y") of StckIndx in index order,
// the units of its part counted off IList with one cursor that only goes forward
// (both files are in the same order after a sort). A unit whose part number sorts
// below the current key (a part of no catalogue item, a unit appended since the last
// sort) is passed over, so it never holds up the count of the items after it. Units
// marked "--" are never counted. Opens the stock list and inventory files when they
// are not open. Throws FileError.
QList<ItemUnitCount> CountUnitsByItem(Station& station, const QString& location);

// The positions 0 .. n-1 of the given StckList record numbers in catalogue order, by
// the shared numeric sort with the station's gauge showing its progress (an empty
// caption); equal numbers keep their order.
std::vector<qint32> CatalogueOrder(Station& station, const std::vector<qint32>& stockRecords);

// Puts the lines of a list built per catalogue item into catalogue order, by the
// record number `stockRecordOf` gives each.
template <typename Line, typename StockRecordOf>
void SortIntoCatalogueOrder(Station& station, QList<Line>& lines, StockRecordOf stockRecordOf)
{
    std::vector<qint32> records;
    records.reserve(size_t(lines.size()));
    for (const Line& line : lines)
        records.push_back(stockRecordOf(line));
    QList<Line> sorted;
    sorted.reserve(lines.size());
    for (const qint32 position : CatalogueOrder(station, records))
        sorted.append(lines.at(position));
    lines = std::move(sorted);
}

// What building a needs list came to.
enum class NeedsBuilt {
    Aborted,        // the technician has no truck while trucks are listed (told)
    NothingNeeded,  // NothingNeededMessage told; NeedsCount and EntryCnt 0, NothingNeeded set
    Shown,          // the list is on page 1 with its first line current
};

// GetRstckNeeds: the needs list of a location ("AL", "OF" or a technician's
// initials): every catalogue item whose units there are below its minimum there, or
// every item with `wholeCatalogue`, in catalogue record order, shown by DisplayNeeds
// for state.Purpose; order quantities 0. The location and its truck's description
// and type name are kept with the list for its printed headings. Returning the window
// to its events menu after anything but Shown is the caller's. Throws FileError.
NeedsBuilt GetRstckNeeds(Station& station, InventoryState& state, InventorySurface& surface,
                         const QString& location, bool wholeCatalogue);

// The direct-entry order's question for a catalogue item: "The system shows you
// presently possess " + count + " of " + minimum + " minimum required.  How many do
// you wish to order?", the count every unit of its part number, removed ones
// included, the minimum the net-wide one.
QString TypedOrderQuestion(qint64 count, int minimum);
// An item typed into a direct-entry order: the question above, and for an answer
// that is a number of at least 1 (rounded half to even) a line appended in typing
// order and the list shown from page 1 with the order instruction. An answer over
// 32767 is refused with a message; anything else adds nothing. Gives whether a line
// was added. Throws FileError.
bool AddTypedOrderItem(Station& station, InventoryState& state, InventorySurface& surface, qint32 stockRecord);
inline const char* const OrderQuantityTooLargeMessage = "An order quantity cannot be more than 32767.";

// Whether any line of the list has an order quantity above 0.
bool AnyOrderQuantity(const InventoryState& state);

// ShowItmQtyByLctn: the item's units at the office and at each technician of the
// roster, with the minimum there (each technician's truck looked up afresh; one with
// no truck while trucks are listed has minimum 0, without a message), the need or
// surplus, and in light red the units at names that belong to no one. The office
// count is left, as text, in QryRspns. Throws FileError.
void ShowItmQtyByLctn(Station& station, InventoryState& state, InventorySurface& surface,
                      const StockListRecord& item);

// GetLastItemCost: the cost of one unit of a part. The first unit of exactly that
// part number in IList (removed ones included) gives its cost plus shipping share;
// without one the newest movement of the part among the last 1001 of IJrnl with a
// quantity above 0 gives its value per unit. When that is 0 or nothing, the user is
// asked and the answer kept as typed (empty when cancelled). The inventory files are
// opened when they are not open and closed again only then. Throws FileError.
struct LastItemCost {
    double cost = 0;
    bool asked = false;
    QString answer;
};
LastItemCost GetLastItemCost(Station& station, const QString& partNumber);
QString NoItemCostQuestion(const QString& partNumber);

} // namespace wf
