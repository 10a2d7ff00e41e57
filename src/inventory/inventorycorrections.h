#pragma once

#include "files/stockfiles.h"
#include "inventory/inventorystate.h"

#include <QString>

#include <optional>

namespace wf {

class Station;

// Bringing the office count in line with what the shelves hold, one item at a time or
// over the whole catalogue, and moving every unit of one truck to another technician.
// The corrections themselves are RecordQuantityCorrection's (inventoryentries.h).

// The whole-list correction: one line per catalogue item (its kind "Y" index entry),
// the item's office units counted by the restock walk (CountUnitsByItem, so a unit of
// no catalogue item or one out of order is passed over rather than stopping the count
// of the items after it), the indicated and the actual count alike, in catalogue
// record order. NeedsStockRecord, NeedsOnHand (indicated) and NeedsOrderQuantity
// (actual) by entry, SortRecordNumbers the identity, EntryCnt and NeedsCount the
// number of lines, the page count, page 1 with line 1 current and the office view.
// At most MostNeedsLines lines, the first in catalogue order: gives whether items were
// left off. A count above 32767 is held as 32767 in both columns. Throws FileError.
bool BuildCorrectionList(Station& station, InventoryState& state);

// A count typed for an item indicated at `indicated`: a whole number of 0 or more that
// the journal's 16-bit quantity holds, whose difference from the indicated count it
// holds too; nothing for any other text.
std::optional<qint16> CorrectedCount(const QString& text, qint64 indicated);
// Whether the text is a whole number below zero, which CorrectedCount refuses and the
// clerk is told of with CountBelowZeroMessage (a title of InventorySorryTitle).
bool IsCountBelowZero(const QString& text);
inline const char* const CountBelowZeroMessage = "You must enter a quantity of 0 or more.";

// The cost of units about to be added: GetLastItemCost, the user's answer when it had
// to ask (a figure of 0 or more, separators allowed). Nothing when none was given.
// Throws FileError.
std::optional<double> CostOfAddedUnits(Station& station, const QString& partNumber);

QString CannotAddMessage(int difference, const QString& partNumber);
QString AddUnitsQuestion(int difference, const QString& description, double cost);
QString RemoveUnitsQuestion(int difference, const QString& description);

// What recording the whole list did.
struct ListCorrections {
    int added = 0;    // corrections "In"
    int removed = 0;  // corrections "Out"
    int skipped = 0;  // additions without a cost (told with CannotAddMessage)
};
// Records the whole list line by line in list order: for every line whose actual count
// differs from the indicated one, a correction "In" of the difference at the cost the
// user gives (CostOfAddedUnits; without one the line is told and skipped) or "Out" of
// its size, with the item's controlling part number. Throws FileError.
ListCorrections RecordCorrectionList(Station& station, const InventoryState& state);

// Whether a unit's 2-character location is the initials as typed (the field compared
// with the whole answer, letter case ignored).
bool IsLocationOf(QByteArrayView location, const QByteArray& initials);

// Initials of no technician of the roster, where a technician is asked for.
inline const char* const NotATechMessage =
    "If you're wanting to create a new Tech listing, it must be done from the SettingsForm.  Otherwise, please "
    "select from the existing list.";

// The change of a truck's technician: every IList unit located at `former` (as
// IsLocationOf) gets `replacement`, cut or padded to 2 characters, every other byte of
// the unit kept. One block scan under IList's write section. Gives the units changed.
// Throws FileError.
qint64 ReassignTruck(Station& station, const QString& former, const QString& replacement);
QString ReassignedMessage(qint64 count);

} // namespace wf
