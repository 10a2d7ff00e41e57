#pragma once

#include "inventory/inventorystate.h"

#include <QString>

namespace wf {

class Station;

// The units a transfer gathers one item at a time: the first unit of an item at a
// location (a usage), or up to a typed quantity of an item's units at a location
// (returns, reclaims and disbursements without review). Both add to PickedUnits and
// draw what they picked on the window's surface; at most MostPickedUnits are held.

constexpr int MostPickedUnits = 200;
inline const char* const RepeatedItemMessage =
    "Owing to a peculiarity in software design, you are not allowed to make two entries of the same item from the "
    "same session within this routine.";
inline const char* const NoUnitsFoundMessage = "No items were found in the inventory list matching your selection.";
// "Able to locate only 2 out of 3 requested."
QString LocatedOnlyMessage(int picked, int asked);
// Told when the picked units reach MostPickedUnits.
inline const char* const PickedUnitsFullMessage =
    "No more than 200 units can be moved in one session: record these, then continue in a new session.";

// AddUnitToTransfer: the first unit of the catalogue item at the location joins the
// transfer and is drawn on the next line. With refuseRepeats an item already picked
// is refused ("-----SORRY-----") and an item without a unit there is told. Throws
// FileError.
bool AddUnitToTransfer(Station& station, InventoryState& state, InventorySurface& surface, qint32 stockRecord,
                       const QString& location, bool refuseRepeats);

// PickUnitsForTransfer: up to the numeric value of `typed` units of TransferStockRecord
// at UnitLocation, in IList order; a part already picked is refused; a shortfall is
// told; then every picked unit is listed. Throws FileError.
void PickUnitsForTransfer(Station& station, InventoryState& state, InventorySurface& surface, const QString& typed);

} // namespace wf
