#pragma once

#include "files/stockfiles.h"

namespace wf {

class Station;

// The one way units and movements are added to the inventory files. Each append
// takes its record number under the file's exclusive write section, so two stations
// appending at once both keep their records. A caller that needs both files holds
// IList's section before IJrnl's, as every writer here does. The inventory files are
// opened for the append when they are not open already. Throw FileError.

// Appends `count` copies of the unit at the end of IList: the record number of the
// first, 0 when count is below 1 (nothing written).
qint64 AppendInventoryUnits(Station& station, const InventoryListRecord& unit, int count = 1);
// Appends one movement at the end of IJrnl: its record number.
qint64 AppendInventoryMovement(Station& station, const InventoryJournalRecord& movement);

} // namespace wf
