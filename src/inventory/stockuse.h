#pragma once

#include "files/stockfiles.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace wf {

class Station;

// Parts a technician reports as used from stock: the lines of the find list that
// looks them up in the stock catalogue's index, the catalogue item behind a line,
// and the check-off of the used units in IList with their movement in IJrnl.

// The last line of a find list that had more matches than it shows.
inline const char* const StockListOverflowLine = "Too many matches to fit in list";
// How many index entries a find list shows at most: the first match and the 50 after it.
constexpr int FindListMostLines = 51;

// One index entry as a line of the find list: a description key ("S") shows its
// whole key, the first 6 and, after 3 blanks, the last 12 characters of its text;
// a part-number key its first 11 key characters, 2 blanks and its whole text. Both
// end in 4 blanks and the item's StckList record number.
QString StockFindListLine(const StockListIndexRecord& entry);

// The find list for a typed text: a line for each index entry whose key begins with
// the text, at most FindListMostLines, then StockListOverflowLine when more match. No
// lines for an empty text or when nothing matches. Throws FileError.
QStringList StockFindListLines(Station& station, const QString& typed);

// The StckList record number a find-list line ends in; 0 for a line that names no
// item (the overflow line, an empty line).
qint32 StockRecordOfFindLine(const QString& line);

// The quantity box's text as a number of units: a whole number of at least 1. A
// text that is no number, 0, a negative or a fraction gives nothing.
std::optional<int> StockUseQuantity(const QString& text);
inline const char* const WholeQuantityMessage = "The quantity must be a whole number of at least 1.";

// The catalogue item at a StckList record number (blank past the end). Throws FileError.
StockListRecord ReadStockItem(Station& station, qint32 stockRecord);
// The controlling part number of an item: the first filled of its three numbers.
QString ControllingPartNumber(const StockListRecord& item);
// Whether the truck quantity marks a supply item ("SU").
bool IsSupplyItem(const StockListRecord& item);

// A part number as a search key of its full width: the range searches then take
// only units of exactly that number, not those whose number merely begins with it.
QString ExactPartKey(const QString& partNumber);

// The units of exactly this part number at a location: the first with its record
// number (0 when none), and how many there are. The inventory files are opened and
// closed here. Throws FileError.
InventoryUnitFound FindStockUnit(Station& station, const QString& partNumber, const QString& owner);
qint64 CountStockUnits(Station& station, const QString& partNumber, const QString& owner);

// What a check-off did: the units taken (their record numbers and the last one as
// now stored), the movement written (record 0 when nothing was taken).
struct StockUseOutcome {
    QList<qint64> unitRecords;
    InventoryListRecord lastUnit;
    InventoryJournalRecord movement;
    qint64 journalRecord = 0;
    int taken() const { return int(unitRecords.size()); }
};

// Checks off up to `quantity` units of the part held by `owner` and journals them as
// one movement from the owner to "$$", dated `day` (a stored date, the day alone).
// Under IList's write section each unit is read again and taken only when it still
// is of that part at that owner: the unit found earlier (`expectedUnit`, 0 for none)
// first, then the others of the part's run, so a unit another station took meanwhile
// is replaced by one still there. A taken unit's Location becomes "--" and its
// InStockSince the day. The movement's quantity is the number taken, its value the
// sum of their costs and shipping shares; it is appended (AppendInventoryMovement)
// while IList's section is still held, and not written when nothing was taken.
// Throws FileError.
StockUseOutcome RecordStockUse(Station& station, const QString& partNumber, const QString& owner, int quantity,
                               qint64 expectedUnit, double day);

} // namespace wf
