#pragma once

#include "files/stockfiles.h"
#include "inventory/inventorystate.h"

#include <QString>

namespace wf {

class Canvas;
class Station;

// The inventory window's lists, drawn as text lines on its surface a page of 22 lines
// at a time (line L at (L - 1) x the line height), and the one-line descriptions of a
// unit, a catalogue item and a received item they are made of. Every text is placed
// by PrintAligned (trimmed; starting at x, or "r" ending at x).

// The colours of the 16-colour palette the lists use, as Windows colour numbers.
constexpr qint64 PaletteBlack = 0x000000;
constexpr qint64 PaletteLightBlue = 0xFF0000;  // 9
constexpr qint64 PaletteLightRed = 0x0000FF;   // 12
// Palette colour n (0 to 15) as a Windows colour number; black outside it.
qint64 PaletteColour(int number);

// One unit: location, "stck snce " + day, part number and description, "prchsd " +
// day + ", for", the total cost (currency, ending at 9400) and "from  " + supplier;
// ends the line.
void ShowItemInvntryDscrptn(Canvas& target, const InventoryListRecord& unit, double totalCost);
// The item part of a line: the three part numbers, make, type and description, the
// line left open.
void ShowItemStockDscrptn(Canvas& target, const StockListRecord& item);
// A received item: in `colour` (a palette number) while its cost is still 0, the
// quantity and "X" when above 0, the numbers and description, "at " with the cost
// ("$###.00  each") when above 0, the shipping share ("+" and currency " shipping",
// ending at 11000) when above 0; the line ended when asked; black afterwards.
void ShowItemRcvdDscrptn(Canvas& target, double quantity, const QString& oem, const QString& ind,
                         const QString& othr, const QString& description, double unitCost, double shippingShare,
                         int colour, bool endLine);
// The counts of a needs line, on screen and on the restock list: "has " + on hand +
// " of " + required ending at 8400 and, when positive, "need " + the difference ending
// at 9200.
void ShowNeedsCounts(Canvas& target, qint32 required, qint32 onHand);
// One movement: day, "from X to Y", quantity and part number, the value of each (when
// the quantity is above 0) and the total; ends the line.
void ShowJrnlLine(Canvas& target, const InventoryJournalRecord& movement);

// The page frame: the print position at line `line` (from 1) of the page.
void StartListLine(Canvas& target, const InventoryState& state, int line);
// The items of the current page of a list of `count` (positions from 1): first and last.
struct PageSpan {
    qint64 first = 1;
    qint64 last = 0;
};
PageSpan CurrentPageSpan(const InventoryState& state, qint64 count);
// How many items the list shown has (the bound of the cursor).
qint64 ShownListCount(const InventoryState& state);
inline const char* const DisplayNeedsProcedure = "frmInventory.DisplayNeeds";

// The displays; each clears the surface, sets the caption and draws the current page.
// Throws FileError, but DisplayNeeds, which tells its own failure and its step.
void ShowOfficeQuantities(Station& station, InventoryState& state, InventorySurface& surface);
void ShowInventoryPage(Station& station, InventoryState& state, InventorySurface& surface);
void ShowJournalPage(Station& station, InventoryState& state, InventorySurface& surface);
void DisplayNeeds(Station& station, InventoryState& state, InventorySurface& surface);
// False when the location's technician has no truck in the table (told by the truck
// lookup, EntryCnt 0, nothing drawn): the window then returns to its events menu.
bool ShowStockQuantities(Station& station, InventoryState& state, InventorySurface& surface);
void ShowTransferParticulars(Station& station, InventoryState& state, InventorySurface& surface);

// Page turns and cursor moves, "Down" or "Up" (any other direction does nothing);
// a beep at either end. The list shown is redrawn by its own display.
void TurnPage(Station& station, InventoryState& state, InventorySurface& surface, const QString& direction);
void MoveCursor(Station& station, InventoryState& state, InventorySurface& surface, const QString& direction);
// A cursor that a page turn left below the last item of a short page moves up to it
// (the cursor lines drawn again), so an entry never reaches an item that is not there.
// Gives the cursor's item, 0 for an empty list.
int CursorOntoList(InventoryState& state, InventorySurface& surface);

} // namespace wf
