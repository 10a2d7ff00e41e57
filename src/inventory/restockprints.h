#pragma once

#include "inventory/inventorystate.h"

#include <QString>

#include <functional>

namespace wf {

class Canvas;
class DialogHost;
class Station;

// The two prints of a needs list, each on a document the window has started on the
// printer chosen for it, and each ending that document: the order to the supplier
// (the lines with a quantity to order) and the restock list a storeroom picks from
// (every line with a tick box). A full page breaks to the next.

// One step of a print whose failures are told as a graphic print error, the print
// going on with the next step.
void TellingPrintErrors(DialogHost& dialogs, const std::function<void()>& step);

// The question of a failing step of the order: Yes goes on with the next step.
QString OrderPrintErrorQuestion(const QString& description);

// PrintRstckOrder: the business's heading and the day, the request to ship, the
// column heads under a rule, and one row per line with an order quantity above 0 in
// display order (quantity, the three part numbers, description). A step that fails
// asks OrderPrintErrorQuestion; No or Cancel ends the document there.
void PrintRestockOrder(Station& station, const InventoryState& state, Canvas& printer);

// The restock list's first heading: "Items shown as needing restocked to " + the name
// of the technician of the list's location (the location itself when it names no
// technician) + " as of " + today "mm/dd/yy".
QString RestockListHeading(const Station& station, const InventoryState& state);
// The restock list: its heading lines, a rule, then per line of the list its item, "has
// .. of ..", the need, the office count with " onshlf", an empty tick box and a rule
// under it; a row moves to the next page whole. A failing step is told as a graphic
// print error and the rest goes on.
void PrintRestockList(Station& station, const InventoryState& state, Canvas& printer);

} // namespace wf
