#pragma once

#include "files/stockfiles.h"

#include <QString>

namespace wf {

class Station;

// The changes the inventory window makes to single records of the complete
// InventoryList and of the journal: the in-place edit of a unit, the deletion of a
// unit (its Location "--", dropped by the next sort) and a movement's new Quantity.
// Each re-reads its record under the file's exclusive write section and writes only
// when the record is still as it was read at the click, so a change another station
// made meanwhile is never overwritten. Throw FileError.

enum class RecordEdit {
    Written,
    ChangedMeanwhile,  // told; nothing written
};
inline const char* const ChangedMeanwhileMessage =
    "This entry was changed at another station since you selected it; nothing was written.  Please look at it again.";

// The in-place edit: Location, InStockSince, PartNumber and Description of unit
// `record` (cut or padded to their fields), the other fields kept.
RecordEdit SaveUnitEdit(Station& station, qint64 record, const InventoryListRecord& asClicked,
                        const QString& location, double inStockSince, const QString& partNumber,
                        const QString& description);
RecordEdit DeleteUnit(Station& station, qint64 record, const InventoryListRecord& asClicked);
RecordEdit ChangeMovementQuantity(Station& station, qint64 record, const InventoryJournalRecord& asClicked,
                                  qint16 quantity);

// Movement n of IJrnl (blank past the end); the inventory files opened and closed here.
InventoryJournalRecord ReadMovement(Station& station, qint64 record);
InventoryListRecord ReadUnit(Station& station, qint64 record);

} // namespace wf
