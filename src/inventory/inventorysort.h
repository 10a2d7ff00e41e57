#pragma once

#include <QString>
#include <QStringList>

class QObject;

namespace wf {

class Station;

// Putting IList back in part-number order and checking it: new units are appended at
// its end and units that leave stock are only marked "--", so Sort/Check drops the
// marked units, sorts the rest and then reports units whose part is in no catalogue
// item and units at locations that belong to no technician of the roster.

inline const char* const NothingToSortMessage =
    "You'll have to check some items into your inventory before you'll have anything to sort (Hint: use the "
    "'Receive items into stock' option).";
inline const char* const UnsortedInventoryQuestion =
    "A quick check reveals that items have been added to your InventoryList since the last sorting.  These items "
    "will not show in any tally of items until the sorting process is done (rendering the tally inaccurate until "
    "then).  Do you wish to run the sorting routine now?";
inline const char* const OrphanedItemsTitle = "Warning: Data discrepancy (MasterList vs. Actual Items)";
inline const char* const InvalidLocationsCaption =
    "Warning: Data Discrepancy (LocationsAssigned vs. Techs in Roster)";
// The copy of the sorted list kept in the station's local data folder.
inline const char* const InventorySortCopyName = "IList.bak";

// The message of one orphaned part: its units and its number as stored (16 characters).
QString OrphanedItemsMessage(qint64 units, const QString& partNumber);
// The question about units at locations of no technician, with those locations.
QString InvalidLocationsQuestion(qint64 units, const QStringList& locations);

// What a Sort/Check did.
struct InventorySortOutcome {
    bool sorted = false;            // false: fewer than 3 records, only the hint told
    qint64 kept = 0;                // units IList holds after the sort
    QStringList orphanedParts;      // each told once, as stored
    qint64 invalidUnits = 0;        // units at locations of no technician
    QStringList invalidLocations;   // each once, in list order
    qint16 choice = 0;              // the answer to the locations question (0: not asked or Escape)
    qint64 markedUnits = 0;         // units marked "--" on the second option
};

// Sort/Check. Under IList's exclusive write section, from the gather to the
// replacement: every unit not at "--" is gathered, the units are sorted by part
// number (CompareStockTexts; units of one part keep their order), the sorted list is
// written to IList.bak in the local data folder and IList is replaced by it whole, so
// a unit another station appends meanwhile waits for the section and is never lost.
// Then each part number that is no catalogue item's controlling number (StckIndx
// entries of kind "Y") is told once, also those sorting after the last one; and units
// at locations the roster does not know are asked about: on the second option, after
// the manager password, they are marked "--" (under the section again) for the next
// sort to drop. Progress through env.progress. Throws FileError.
InventorySortOutcome SortCheckInventory(Station& station, QObject* owner = nullptr);

// The quick check before an inventory event: `nothingNeeded` cleared, and the last
// 101 records of IList looked at from the end; at the first whose part number sorts
// after the next one's, the question, and Sort/Check on Yes. Gives the number of
// IList records as the check found it. Throws FileError.
qint64 CheckInventorySorted(Station& station, bool& nothingNeeded, QObject* owner = nullptr);

} // namespace wf
