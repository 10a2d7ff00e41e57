#pragma once

#include "files/stockfiles.h"
#include "inventory/inventorystate.h"
#include "shell/partlabels.h"

#include <QList>
#include <QString>

class QObject;

namespace wf {

class Station;

// The inventory window's entries and what they write: quantities typed on a needs
// list, the receipt of a shipment (its lines, the spread of the shipping charge, its
// labels and its units and movements), a new supplier, corrections of the office
// count, the cancelling of a usage, and the transfers of units between the office,
// the trucks, the suppliers and the jobs. Every append goes through the locked
// appends of stockmoves.h; dates are the program clock's day alone.

inline const char* const OrderInstruction = "Hit 'Esc' when ready to print an order including the items indicated";
inline const char* const TransferInstruction = "Hit 'Esc' when ready to record the transfers indicated";
inline const char* const RepeatedTransferMessage =
    "Owing to limitations in software design, you are not allowed, within the same session, to enter a transfer "
    "quantity more than once for a given item.";
inline const char* const InventorySorryTitle = "-----SORRY-----";
inline const char* const NoUsageToVoidMessage = "Unable to find any such sale to void";
inline const char* const UsageUnitRecreatedMessage =
    "The original Inventory Listing for this item has already been removed by a sorting event, and thus cannot be "
    "restored.  Instead a new listing will be created on the basis of info in the Inventory Journal.  Because it's a "
    "new listing, you'll have to run the sort routine before it shows in any search.";
inline const char* const ShipmentSortQuestion =
    "This may be a good occasion for completely updating your inventory list, by re-sorting it with the items "
    "you've just added, and by removing items from the list that have been used since the last sort.  This update "
    "process should be performed at least as often as shipments are received, because until sorted in, added items "
    "will not be found in any search.  For most inventory sizes, this update process should not take no more than a "
    "few seconds.  However, if you're about to check in other parts regardless, you might want to delay doing the "
    "sort until all the present items are checked in (this prompt will appear each time you complete the 'Receive "
    "items into stock' routine).  Do you wish to perform the update now?";
// "Unable to locate 2 of 4 requested."
QString UnitsNotLocatedMessage(int missing, int asked);
// The refusal of a new supplier whose abbreviation is taken (any case).
QString SupplierTakenMessage(const QString& abbreviation, const QString& name);
// The units a transfer left alone because another station moved them meanwhile.
QString UnitsMovedMeanwhileMessage(const QStringList& units);
// A receipt line whose quantity does not fit the journal's 16-bit count.
QString QuantityTooLargeMessage(const QString& quantity);

// The item just priced joins the receipt: EntryCnt + 1, its line the quantity and cost
// answered (RcvdQty, UnitCst), the item's three numbers and description as stored, and
// its catalogue record (ChosenStockRecord) in NeedsStockRecord.
void AddReceivedLine(InventoryState& state, const StockListRecord& item);

// An order quantity for the cursor's needs line: a whole number of 0 or more is kept
// (0 redraws the page, more shows the instruction and "Order " + the entry at 10200);
// anything else is skipped. The cursor then moves down.
void EnterOrderQuantity(Station& station, InventoryState& state, InventorySurface& surface, const QString& entry);
// A transfer quantity for the cursor's needs line (the entry a whole number): refused
// when the line has one already; otherwise up to that many office units of the line's
// item are picked, a shortfall told, "move " + the number picked shown at 10200 and
// the cursor moved down. Throws FileError.
void EnterTransferQuantity(Station& station, InventoryState& state, InventorySurface& surface,
                           const QString& entry);
// The shipping charge spread equally over the units of the receipt (0 a unit when
// they add up to 0), and the receipt drawn again with its summary.
void SpreadShippingCost(InventoryState& state, InventorySurface& surface, double charge);
// Whether the charge and every line of the receipt with its share of it, (cost + share)
// times its quantity as its movement keeps it, are amounts a 4-byte number holds.
bool ReceiptValuesFit(const InventoryState& state, double charge);
// Appends SpplrAbrv and SpplrNm (cut or padded to 3 and 29) to SpplrLst; refused with
// a message, nothing written, when the abbreviation is there already. Throws FileError.
bool AppendSupplier(Station& station, const InventoryState& state);

// What a correction wrote: the units added or taken and the movement's record.
struct CorrectionOutcome {
    int units = 0;
    qint64 journalRecord = 0;
};
// "In": `quantity` office units of the part valued `unitValue` appended (supplier
// "SC"), journaled "SC" to "OF". "Out": up to `quantity` office units of the part's run
// marked "--", journaled "OF" to "SC" at their cost and shipping. The movement is
// written also when no unit was found. `item` is the part's catalogue record. Throws
// FileError.
CorrectionOutcome RecordQuantityCorrection(Station& station, const StockListRecord& item, const QString& partNumber,
                                           double unitValue, int quantity, const QString& direction);

// What cancelling a usage did.
enum class UsageCancelled {
    NoUsage,        // told; nothing written
    UnitRestored,   // the first removed unit of the part is back on the truck
    UnitRecreated,  // a new unit from the journal's value, with its message
};
// Voids the newest usage of the catalogue item by SlctdTrck (IJrnl read newest first
// under its section) and puts a unit back on the truck. Returning the window to its
// events menu afterwards is the caller's. Throws FileError.
UsageCancelled CancelUsage(Station& station, const InventoryState& state, qint32 stockRecord);

// One label for every unit of the receipt, for PrintPartLabels: texts as stored.
struct ReceiptLabels {
    int count = 0;
    PartLabelArrays labels;
};
ReceiptLabels PrintLabels(Station& station, const InventoryState& state);

// Records the receipt: per line one IList unit per unit received and one IJrnl
// movement from the supplier to "OF"; then the re-sort question, whose Yes runs
// Sort/Check. A line whose quantity does not fit the journal refuses the whole
// receipt before anything is written. Gives whether it was recorded. Throws FileError.
bool RcrdShpmnt(Station& station, InventoryState& state, QObject* owner = nullptr);

// What a transfer wrote: the units moved and those another station had moved first.
struct TransferOutcome {
    QList<qint64> moved;
    QList<qint64> skipped;
};
// Moves every unit of PickedUnits as the event says (new location, From, To), one
// movement of 1 unit each. Each unit is read again under IList's section and moved
// only while it still stands at the event's source with its part number; the others
// are named in one message. Throws FileError.
TransferOutcome RcrdTrnsfrs(Station& station, InventoryState& state);

} // namespace wf
