#pragma once

#include "core/records.h"
#include "inventory/minimums.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace wf {

class Canvas;

// What the inventory window holds while it is open, one value the window owns and
// every inventory procedure works on: the question driver's answers, the needs list
// with its paging and cursor, the units picked for a transfer, the lines of the
// receipt being checked in and the truck table. Lists that the procedures index from
// 1 hold entry 1 at position 0 and grow as entries are added.

// Which of the window's lists is shown, as its option buttons say (the window sets
// it when an option starts a list); page turns redraw that list.
enum class InventoryView {
    None,
    Needs,             // a needs list (DisplayNeeds), purpose below
    OfficeQuantities,  // the office-count correction list
    StockQuantities,   // the counts at one location
    InventoryList,     // the complete IList
    Journal,           // the whole IJrnl
};

// What a needs list is for, by the option that built it: the caption and the verb
// of its quantity column.
enum class NeedsPurpose {
    NetWide,          // net-wide replenishment, and a technician's restock request
    TruckRestock,     // review needs and disburse to a truck
    EntireStockList,  // an order from the whole catalogue
    TypedOrder,       // an order from items typed one by one
};

// The movement a transfer records, by the event that gathered its units.
enum class TransferEvent {
    None,
    Usage,             // units used on a job: from the truck to "$$"
    Reclaim,           // from the truck back to the office
    ReturnToSupplier,  // from the office back to the supplier
    Disbursement,      // from the office to the truck (with or without review)
};

// One unit picked for a transfer: its IList record, the catalogue item it was picked
// for (0 when picked by quantity) and what the lists show of it.
struct PickedUnit {
    qint64 UnitRecord = 0;
    qint32 StockRecord = 0;
    QString PartNumber;
    QString Description;
    double Purchased = 0;
    double Value = 0;  // cost + shipping share
};

struct InventoryState {
    static constexpr int PageLines = 22;
    static constexpr int DefaultLineHeight = 195;

    // The question driver.
    QString QryTp;
    QString QryRspns;
    int EntryCnt = 0;  // receipt lines, units picked, or lines of the correction and count lists
    QString SlctdTrck;
    QString SpplrAbrv;
    QString SpplrNm;
    double RcvdQty = 0;
    double UnitCst = 0;

    // The needs list (by entry, except NeedsOrderQuantity: by display position in the
    // needs lists, by entry in the correction list) and its display order.
    QList<qint32> NeedsStockRecord;  // during a receipt: the catalogue item of each line
    QList<qint32> NeedsRequired;
    QList<qint32> NeedsOnHand;
    QStringList NeedsOnShelf;  // a count, or "---" for an item typed in directly
    QList<qint16> NeedsOrderQuantity;
    int NeedsCount = 0;
    QList<int> SortRecordNumbers;  // display position -> entry
    bool NothingNeeded = false;
    // The location the needs list was built for, and that location's truck as the
    // Trucks file describes it then: what the printed restock list's headings name.
    QString NeedsLocation;
    QString NeedsTruckDescription;
    QString NeedsTruckTypeName;

    // Paging and the cursor; CurrentPage 0 is a page not yet set.
    int CurrentPage = 0;
    int PageCount = 0;
    int CursorLine = 0;
    int CursorItem = 0;
    int LineHeight = DefaultLineHeight;
    std::array<qint64, PageLines + 1> LineRecords{};  // lines 1 to 22
    qint64 InventoryRecordCount = 0;
    qint32 JournalRecordCount = 0;
    // The journal review by part or truck: the lowest and highest record examined for
    // the page shown, the newest matching record (0 until the first page) and the part.
    qint64 JournalPageLow = 0;
    qint64 JournalPageHigh = 0;
    qint64 JournalNewestMatch = 0;
    QString JournalPartNumber;
    QList<PickedUnit> PickedUnits;

    // The find list's choice.
    bool IgnoreNextClick = false;
    qint32 ChosenStockRecord = 0;
    qint32 TransferStockRecord = 0;
    QString UnitLocation;

    // The receipt lines, as typed and as the catalogue item holds its numbers.
    QStringList ReceivedQuantities;
    QStringList ReceivedOemNumbers;
    QStringList ReceivedIndNumbers;
    QStringList ReceivedOtherNumbers;
    QStringList ReceivedDescriptions;
    QStringList ReceivedUnitCosts;
    QList<Currency> ReceivedShippingShares;

    TruckTable Trucks;

    // The list shown and what the event is.
    InventoryView View = InventoryView::None;
    NeedsPurpose Purpose = NeedsPurpose::NetWide;
    TransferEvent Transfer = TransferEvent::None;
};

// Entry n (from 1) of a list, the empty value past its end.
template <typename List>
auto EntryAt(const List& list, int n)
{
    using Value = typename List::value_type;
    return n >= 1 && n <= list.size() ? list.at(n - 1) : Value();
}
// Sets entry n (from 1), growing the list with empty values as needed.
template <typename List, typename Value>
void SetEntryAt(List& list, int n, const Value& value)
{
    if (n < 1)
        return;
    while (list.size() < n)
        list.append(typename List::value_type());
    list[n - 1] = value;
}

// What the procedures draw on besides the text lines: the window's surface (the
// recording canvas in tests), its caption, the cursor lines, the print button and
// the instruction label.
class InventorySurface {
public:
    virtual ~InventorySurface() = default;
    virtual Canvas& canvas() = 0;
    // Clears the drawing and puts the print position at the top left.
    virtual void clearDrawing() = 0;
    virtual void setCaption(const QString& caption) = 0;
    // MarkLine: hides the two green lines; with show, frames line `cursorLine` of the
    // page (its top at (line - 1) x line height, its bottom at line x line height).
    virtual void markLine(bool show, int cursorLine, int lineHeight) = 0;
    // Captions the print button and shows it.
    virtual void showPrintButton(const QString& caption) = 0;
    virtual void showInstruction(const QString& text) = 0;
    // Lets pending window events run between the lines of a long walk, so the window
    // stays painted; a surface without a window has nothing to run.
    virtual void letEventsRun() {}
};

} // namespace wf
