#pragma once

#include "inventory/inventorystate.h"
#include "shell/partlabels.h"

#include <QByteArrayView>
#include <QString>

namespace wf {

class Canvas;
class Station;

// The inventory window's reviews: the journal of movements paged by one part or by
// one truck (newest first, 22 lines a page, the pages never overlapping), the number
// of units each catalogue item has at a location, the total value of the stock, and
// the count sheet and sticker labels printed from the quantities review. Nothing here
// writes a file.

// What a journal review by part or truck looks for: one part's movements (its
// controlling number, blanks trimmed) or those to or from one location. Letter case
// is ignored; the test reads the record's bytes without decoding them.
class JournalMatch {
public:
    static JournalMatch byPart(const QString& partNumber);
    static JournalMatch byLocation(const QString& location);
    bool matches(QByteArrayView record) const;
    const QString& wanted() const { return text_; }
    bool isPart() const { return part_; }

private:
    JournalMatch(bool part, const QString& text);
    bool part_ = true;
    QString text_;
    QByteArray upper_;  // the wanted text in CP1252, upper case
};

// A review by part or truck starts (or starts again) at the newest movement: the
// journal's record count taken, page low past it, page high 0 and no newest match.
void StartJournalReview(Station& station, InventoryState& state);

// The next page of matching movements: toward older ones (-1, also the first page)
// from below page low, or toward newer ones (1) from above page high, the newest of
// the page always on the top line and each line's record kept. False (with a beep,
// the page as it was) when there is nothing further that way. Throws FileError.
bool PageJournalMatches(Station& station, InventoryState& state, InventorySurface& surface,
                        const JournalMatch& match, int direction);

// The two reviews' pages under their captions; QryTp becomes "ShowIJrnlByPart" or
// "ShowIJrnlByTech". The part is the item's controlling number; the truck SlctdTrck.
bool PageJrnlByPart(Station& station, InventoryState& state, InventorySurface& surface, int direction);
bool PageJrnlByTech(Station& station, InventoryState& state, InventorySurface& surface, int direction);
QString JournalByPartCaption(const QString& partNumber);
QString JournalByTechCaption(const QString& location);

// The quantities review of SlctdTrck: one line per catalogue item in catalogue order
// (NeedsStockRecord, NeedsOnHand, SortRecordNumbers, EntryCnt), its pages of 22 and
// page 1 current, the view StockQuantities. Units marked "--" never count. Throws
// FileError.
void BuildStockQuantities(Station& station, InventoryState& state);

// The value of every unit still in stock (cost plus shipping share; units marked "--"
// left out), summed in doubles. Throws FileError.
double TotalInventoryValue(Station& station);
// "Total value in inventory is " and the total in the currency format.
QString TotalValueLine(double total);

// The count sheet's heading: "Quantities of stock items listed, " + the location
// ("Totals net-wide" for "AL") + ", as of " + today "mm/dd/yy".
QString CountSheetHeading(const Station& station, const QString& location);
// The count sheet of the quantities review on a document the window has started: the
// heading under a rule, then per line the item, "lstng n of", the minimum " min" and
// "fnd _____ actual", an empty line after each; a full page breaks to the next. A
// failing step is told as a graphic print error and the rest goes on. Ends the document.
void PrintCountSheet(Station& station, const InventoryState& state, const QString& truckType, Canvas& printer);

// One sticker label for every unit at the location (not "--"; "AL": every unit in
// stock), in IList order, for PrintPartLabels. A unit whose part is in no index entry
// gets its own fields and blank catalogue fields. Throws FileError.
struct LocationLabels {
    int count = 0;
    PartLabelArrays labels;
};
LocationLabels LabelsForLocation(Station& station, const QString& location);

inline const char* const ListOrLabelsQuestion =
    "Do you want to print an . . .|ordinary &List; or|&Sticker labels for all items in category";

} // namespace wf
