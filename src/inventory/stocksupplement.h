#pragma once

#include "core/records.h"
#include "files/stockfiles.h"

#include <QString>

#include <array>

namespace wf {

class Station;

// The supplementary information of a catalogue item as the catalogue window's panel
// shows and saves it: the minimums of truck types 1 to 3 and the two marks in the
// item's StckList record, everything else in its StckAux record of the same number.

constexpr int SupplementTruckBoxes = 3;
// Boxes 3 to 13 of the panel: the two bins, vendor, ideal and highest cost, the five
// further part numbers and the notes.
constexpr int SupplementOtherBoxes = 11;

// The panel's entries, as typed: a truck box counts only while it is enabled (its
// type named in the Trucks file, or no Trucks file at all).
struct SupplementEntries {
    std::array<QString, SupplementTruckBoxes> truckMinimums;
    std::array<bool, SupplementTruckBoxes> truckEnabled{true, true, true};
    std::array<QString, SupplementOtherBoxes> others;
};

// The item's record and, when its OtherMark is "O", its supplement (blank otherwise:
// a supplement left behind under a blank mark is not shown). The stock list files
// are opened and closed here. Throws FileError.
struct SupplementLoaded {
    StockListRecord item;
    StockAuxRecord aux;
};
SupplementLoaded ReadSupplement(Station& station, qint64 record);

// A cost as its box shows it: the plain number ("12.5"), empty for 0.
QString SupplementCostText(Currency cost);
// Boxes 3 to 13 from a supplement, texts trimmed, the notes' line ends as the box has them.
std::array<QString, SupplementOtherBoxes> SupplementBoxTexts(const StockAuxRecord& aux);

// A truck box may be left holding nothing, a whole number or "SU" (any case).
bool IsSupplementQuantity(const QString& text);
// The first enabled truck box (0 to 2) that may not be left as it is; -1 when none.
int FirstRefusedTruckBox(const SupplementEntries& entries);

// Saving the panel into item `record`, as loaded with `controllingAsLoaded`: under the
// write sections of StckList and StckAux the item is read again and, while it is still
// the item shown (another station's sort or deletion moves items), gets the marks ("T"
// from an enabled, filled Type 1 box alone; "O" when any of boxes 3 to 13 is filled)
// and the minimums of the enabled boxes; its supplement is written whole, blank fields
// over any old text. The two files are replaced as one set (ReplaceStockCatalogueFiles),
// so a kill or a failed write leaves the item and its supplement both as they were or
// both saved. ChangedMeanwhile is told. Throws FileError.
enum class SupplementSave { Written, ChangedMeanwhile };
SupplementSave RecordSupplement(Station& station, qint64 record, const QString& controllingAsLoaded,
                                const SupplementEntries& entries);

} // namespace wf
