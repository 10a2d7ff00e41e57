/*
 * Draws the inventory window's lists and keeps page and cursor in step with them. The paged
 * displays take their range from CurrentPageSpan, so the page number must be set before drawing.
 * Item lists go from a position through SortRecordNumbers to an entry and its stock record, while
 * the unit and journal pages read records by number and note in LineRecords which record stands on
 * which line. A page turn changes the state first and then redraws through the display that
 * belongs to the current View; a cursor move does so only when it crosses a page edge.
 */
#include "inventory/inventorydisplays.h"

#include "core/aligned.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/station.h"
#include "core/text.h"
#include "files/stafftables.h"
#include "inventory/minimums.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/sound.h"

#include <algorithm>
#include <array>

namespace wf {

namespace {

QString page(const InventoryState& state)
{
    // A page number below 1 reads as page 1, as it does in CurrentPageSpan, so the caption and the
    // lines drawn agree.
    return QStringLiteral("(page %1 of %2)").arg(std::max(state.CurrentPage, 1)).arg(state.PageCount);
}

// The first word of the technician's name ("Unassigned" for the office).
QString techFirstName(const Station& station, const QString& initials)
{
    return GetFirstWord(GetTechName(station.techs, TrimBlanks(initials)));
}

void left(Canvas& c, const QString& text, int x, bool endLine = false)
{
    PrintAligned(c, text, x, QString(), endLine);
}

void right(Canvas& c, const QString& text, int x, bool endLine = false)
{
    PrintAligned(c, text, x, QStringLiteral("r"), endLine);
}

// Ends the current line without printing on it.
void endLine(Canvas& c)
{
    c.print(QString(), true);
}

} // namespace

qint64 PaletteColour(int number)
{
    // Windows colour numbers hold blue in the high byte and red in the low one, so entry 9,
    // 0xFF0000, is a blue. The range test comes before the cast to size_t, so a negative number
    // gives black instead of a huge index.
    static constexpr std::array<qint64, 16> palette = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    return number >= 0 && number < int(palette.size()) ? palette[size_t(number)] : PaletteBlack;
}

// The total is the caller's sum, cost plus shipping share in both lists here, so that the transfer
// list can add up the very figures it prints. Only the last text ends the line.
void ShowItemInvntryDscrptn(Canvas& target, const InventoryListRecord& unit, double totalCost)
{
    left(target, unit.Location, 0);
    left(target, QStringLiteral("stck snce ") + FormatDate(unit.InStockSince, QStringLiteral("m/dd/yy")), 300);
    left(target, TrimBlanks(unit.PartNumber) + QStringLiteral(", ") + TrimBlanks(unit.Description), 2300);
    left(target, QStringLiteral("prchsd ") + FormatDate(unit.Purchased, QStringLiteral("m/dd/yy")) + QStringLiteral(", for"),
         6600);
    right(target, FormatNumber(totalCost, QStringLiteral("Currency")), 9400);
    left(target, QStringLiteral("from  ") + unit.Supplier, 10050, true);
}

// The lists that use this add their counts further right and must end the line themselves.
void ShowItemStockDscrptn(Canvas& target, const StockListRecord& item)
{
    left(target, item.Oem, 0);
    left(target, item.Ind, 1500);
    left(target, item.Othr, 2600);
    left(target, item.Mk, 3500);
    left(target, item.Tp, 3900);
    left(target, item.Description, 4300);
}

// The last parameter is named endLineAfter because one named endLine would hide the function of
// that name, which the body calls.
void ShowItemRcvdDscrptn(Canvas& target, double quantity, const QString& oem, const QString& ind,
                         const QString& othr, const QString& description, double unitCost, double shippingShare,
                         int colour, bool endLineAfter)
{
    // Set before the first text so that it colours the entire line. A cost below 0 is neither
    // coloured nor printed.
    if (unitCost == 0)
        target.setForeColor(PaletteColour(colour));
    if (quantity > 0) {
        right(target, FormatNumber(quantity, QStringLiteral("General Number")), 330);
        left(target, QStringLiteral("X"), 430);
    }
    left(target, oem, 1000);
    left(target, ind, 2400);
    left(target, othr, 3430);
    left(target, description, 4250);
    if (unitCost > 0) {
        left(target, QStringLiteral("at "), 7560);
        right(target, FormatNumber(unitCost, QStringLiteral("$###.00")) + QStringLiteral("  each"), 9100);
    }
    // The "+" stands in front of the share it adds, not at the part number's place.
    if (shippingShare > 0)
        right(target,
              QStringLiteral("+") + FormatNumber(shippingShare, QStringLiteral("Currency")) + QStringLiteral(" shipping"),
              11000);
    if (endLineAfter)
        endLine(target);
    // Reset even when no colour was set, so the next line starts black; a colour the caller had
    // chosen earlier is not restored.
    target.setForeColor(PaletteBlack);
}

// With 5 required and 2 on hand this prints "has 2 of 5" and "need 3". With enough on hand the
// second text is left out, and the line stays open either way.
void ShowNeedsCounts(Canvas& target, qint32 required, qint32 onHand)
{
    right(target, QStringLiteral("has %1 of %2").arg(onHand).arg(required), 8400);
    if (required - onHand > 0)
        right(target, QStringLiteral("need %1").arg(required - onHand), 9200);
}

void ShowJrnlLine(Canvas& target, const InventoryJournalRecord& m)
{
    left(target, FormatDate(m.MovedOn, QStringLiteral("mm/dd/yy")), 0);
    left(target, QStringLiteral("from ") + m.From + QStringLiteral(" to ") + m.To, 1400);
    left(target, QString::number(m.Quantity) + QStringLiteral("  X  ") + m.PartNumber, 3600);
    // Value is the total of the movement, so the price of one is a quotient: 30 for 4 units prints
    // 7.50. The test keeps a quantity of 0 out of the division, and the total is printed
    // regardless.
    if (m.Quantity > 0)
        right(target,
              QStringLiteral("at  ") + FormatNumber(double(m.Value) / m.Quantity, QStringLiteral("##0.00")) +
                  QStringLiteral("  each"),
              7200);
    right(target, FormatNumber(double(m.Value), QStringLiteral("#,##0.00")) + QStringLiteral("  total transaction"),
          9900, true);
}

void StartListLine(Canvas& target, const InventoryState& state, int line)
{
    target.moveTo(target.leftOrigin(), double(line - 1) * state.LineHeight);
}

PageSpan CurrentPageSpan(const InventoryState& state, qint64 count)
{
    PageSpan span;
    // With 22 lines to a page and a count of 30, page 2 runs from 23 to 30. An empty list gives 1
    // to 0, and a page past the end also has its first position above its last, so the drawing
    // loops simply do not run.
    span.first = qint64(InventoryState::PageLines) * (std::max(state.CurrentPage, 1) - 1) + 1;
    span.last = std::min(span.first + InventoryState::PageLines - 1, count);
    return span;
}

// The cases must match those of redraw: whichever display a view leads to, the count here has to
// be the one that display pages through. That is why None shares NeedsCount with Needs.
qint64 ShownListCount(const InventoryState& state)
{
    switch (state.View) {
    case InventoryView::OfficeQuantities:
    case InventoryView::StockQuantities:
        return state.EntryCnt;
    case InventoryView::InventoryList:
        return state.InventoryRecordCount;
    case InventoryView::Journal:
        return state.JournalRecordCount;
    case InventoryView::Needs:
    case InventoryView::None:
        break;
    }
    return state.NeedsCount;
}

void ShowOfficeQuantities(Station& station, InventoryState& state, InventorySurface& surface)
{
    surface.setCaption(QStringLiteral("Quantities of items indicated in office ") + page(state));
    surface.clearDrawing();
    Canvas& c = surface.canvas();
    const PageSpan span = CurrentPageSpan(state, state.EntryCnt);
    StockListFilesOpen open(station.catalogue);
    for (qint64 i = span.first; i <= span.last; ++i) {
        // Position i in the list leads to entry k, and the columns read below are indexed by k.
        // Both count from 1.
        const int k = EntryAt(state.SortRecordNumbers, int(i));
        StartListLine(c, state, int(i - span.first + 1));
        ShowItemStockDscrptn(c, ReadStockListRecord(station.catalogue, EntryAt(state.NeedsStockRecord, k)));
        const qint32 onHand = EntryAt(state.NeedsOnHand, k);
        const qint16 counted = EntryAt(state.NeedsOrderQuantity, k);
        left(c, QStringLiteral("Office claims  ") + QString::number(onHand), 7600);
        // A count that differs from the indicated one is shown in light blue with its figure; an
        // equal one gets the label alone. Black is restored at once so that the next item is not
        // tinted.
        if (counted != onHand) {
            c.setForeColor(PaletteLightBlue);
            left(c, QStringLiteral("Actual qty is  ") + QString::number(counted), 9300, true);
            c.setForeColor(PaletteBlack);
        } else {
            left(c, QStringLiteral("Actual qty is"), 9300, true);
        }
    }
}

namespace {

// The frame of a page of IList or IJrnl records: its caption, a clear surface and no
// record on any line yet.
Canvas& startRecordPage(InventoryState& state, InventorySurface& surface, const QString& caption)
{
    surface.setCaption(caption + page(state));
    surface.clearDrawing();
    // Clearing leaves 0 on the lines below the last record of a short page, so a record from the
    // page shown before cannot be picked up there.
    state.LineRecords.fill(0);
    return surface.canvas();
}

} // namespace

void ShowInventoryPage(Station& station, InventoryState& state, InventorySurface& surface)
{
    Canvas& c = startRecordPage(state, surface, QStringLiteral("Complete display of Inventory List "));
    const PageSpan span = CurrentPageSpan(state, state.InventoryRecordCount);
    InventoryFilesOpen open(station.catalogue);
    for (qint64 r = span.first; r <= span.last; ++r) {
        const int line = int(r - span.first + 1);
        const InventoryListRecord unit = ReadInventoryUnit(station.catalogue, r);
        // Indexed by the line number from 1, so LineRecords must reach index PageLines; element 0
        // stays unused.
        state.LineRecords[size_t(line)] = r;
        StartListLine(c, state, line);
        ShowItemInvntryDscrptn(c, unit, double(unit.Cost) + double(unit.ShippingShare));
    }
}

void ShowJournalPage(Station& station, InventoryState& state, InventorySurface& surface)
{
    Canvas& c = startRecordPage(state, surface, QStringLiteral("Journal of Inventory Movements "));
    const PageSpan span = CurrentPageSpan(state, state.JournalRecordCount);
    InventoryFilesOpen open(station.catalogue);
    int line = 0;
    // Newest first: the page's last movement on top.
    for (qint64 r = span.last; r >= span.first; --r) {
        ++line;
        state.LineRecords[size_t(line)] = r;
        StartListLine(c, state, line);
        ShowJrnlLine(c, InventoryJournalRecord::fromRecord(station.catalogue.getRecord(stockfiles::IJrnl, r)));
    }
}

void DisplayNeeds(Station& station, InventoryState& state, InventorySurface& surface)
{
    // Tells how far the drawing came when the handler below reports a failure: 1 for the caption
    // and clearing, 2 for the page range, 3 for opening the stock list and drawing. It is declared
    // outside the try block so that the handler can read it.
    int step = 1;
    try {
        if (state.CurrentPage < 1)
            state.CurrentPage = 1;
        QString caption;
        QString verb = QStringLiteral("order ");
        switch (state.Purpose) {
        case NeedsPurpose::TruckRestock:
            caption = QStringLiteral("Items needing restocked to ") + techFirstName(station, state.SlctdTrck) +
                      state.Trucks.TruckCaption + QStringLiteral("  ");
            verb = QStringLiteral("move ");
            break;
        case NeedsPurpose::EntireStockList:
            caption = QStringLiteral("Formulating an order based on entire listing of items ");
            break;
        case NeedsPurpose::TypedOrder:
            caption = QStringLiteral("Formulating an order based on direct entry of wanted items ");
            break;
        case NeedsPurpose::NetWide:
            caption = QStringLiteral("Items needing replenished net-wide ");
            break;
        }
        surface.setCaption(caption + page(state));
        surface.clearDrawing();
        step = 2;
        Canvas& c = surface.canvas();
        const PageSpan span = CurrentPageSpan(state, state.NeedsCount);
        step = 3;
        StockListFilesOpen open(station.catalogue);
        for (qint64 i = span.first; i <= span.last; ++i) {
            const int k = EntryAt(state.SortRecordNumbers, int(i));
            const StockListRecord item = ReadStockListRecord(station.catalogue, EntryAt(state.NeedsStockRecord, k));
            StartListLine(c, state, int(i - span.first + 1));
            // Item lines are drawn in normal weight and bold is switched back on after each, so
            // the surface is left bold once a page has been drawn.
            c.setFontBold(false);
            ShowItemStockDscrptn(c, item);
            ShowNeedsCounts(c, EntryAt(state.NeedsRequired, k), EntryAt(state.NeedsOnHand, k));
            // A typed order shows no shelf figure; the other purposes print it between the needed
            // count and the quantity.
            if (state.Purpose != NeedsPurpose::TypedOrder)
                right(c, EntryAt(state.NeedsOnShelf, k) + QStringLiteral(" onshlf"), 10000);
            const qint16 quantity = EntryAt(state.NeedsOrderQuantity, int(i));
            // A quantity below 1 prints no verb, but the line still has to be ended.
            if (quantity >= 1)
                left(c, verb + QString::number(quantity), 10200, true);
            else
                endLine(c);
            c.setFontBold(true);
        }
        surface.showPrintButton(QStringLiteral("&Print list"));
    } catch (const FileError& e) {
        // A failure can come between the two font changes of a line, so bold is restored here too.
        // The object that opened the stock list has already been destroyed by the time the message
        // is shown.
        surface.canvas().setFontBold(true);
        station.env.dialogs->tell(QStringLiteral("Encountered error # %1 (%2) while at step %3 in the ")
                                      .arg(e.number())
                                      .arg(e.description())
                                      .arg(step) +
                                  QString::fromLatin1(DisplayNeedsProcedure) + QStringLiteral(" procedure"));
    }
}

bool ShowStockQuantities(Station& station, InventoryState& state, InventorySurface& surface)
{
    QString truckType;
    // Done before anything is drawn, because an abort must leave the surface as it was. The truck
    // type it fills in is also needed for each item's minimum.
    GetTruckVariablesPerItem(station, state.Trucks, state.SlctdTrck, truckType);
    if (truckType == QLatin1String(TruckTypeAbort)) {
        state.EntryCnt = 0;
        return false;
    }
    // Asked once for the page and passed to GetMinRqrd for each item.
    const bool trucksFound = TrucksFileFound(station);
    const QString place = EqualsNoCase(TrimBlanks(state.SlctdTrck), QStringLiteral("AL"))
                              ? QStringLiteral("Totals net-wide")
                              : QStringLiteral("location assigned to '") + state.SlctdTrck + QStringLiteral("'");
    surface.setCaption(QStringLiteral("Quantities of stock items listed, ") + place + state.Trucks.TruckCaption +
                       QStringLiteral("  ") + page(state));
    surface.clearDrawing();
    Canvas& c = surface.canvas();
    const PageSpan span = CurrentPageSpan(state, state.EntryCnt);
    StockListFilesOpen open(station.catalogue);
    for (qint64 i = span.first; i <= span.last; ++i) {
        const int k = EntryAt(state.SortRecordNumbers, int(i));
        const StockListRecord item = ReadStockListRecord(station.catalogue, EntryAt(state.NeedsStockRecord, k));
        const qint32 minimum = GetMinRqrd(station, state.Trucks, item, state.SlctdTrck, truckType, trucksFound);
        const qint32 onHand = EntryAt(state.NeedsOnHand, k);
        // A minimum of 5 with 3 on hand gives 2, shown as "Need 2" in light red; with 8 on hand it
        // gives -3, shown as "Surplus of 3". An exact match prints neither and only ends the line.
        const qint32 need = minimum - onHand;
        StartListLine(c, state, int(i - span.first + 1));
        ShowItemStockDscrptn(c, item);
        right(c, QString::number(onHand) + QStringLiteral("   of"), 8200);
        right(c, QString::number(minimum) + QStringLiteral("  min"), 9000);
        if (need > 0) {
            c.setForeColor(PaletteLightRed);
            right(c, QStringLiteral("Need  %1").arg(need), 10900, true);
            c.setForeColor(PaletteBlack);
        } else if (need < 0) {
            right(c, QStringLiteral("Surplus of %1").arg(-need), 10900, true);
        } else {
            endLine(c);
        }
    }
    return true;
}

void ShowTransferParticulars(Station& station, InventoryState& state, InventorySurface& surface)
{
    surface.clearDrawing();
    surface.markLine(false, state.CursorLine, state.LineHeight);
    surface.setCaption(QStringLiteral("Inventory particulars on %1 items being restocked to ").arg(state.EntryCnt) +
                       techFirstName(station, state.SlctdTrck));
    Canvas& c = surface.canvas();
    double total = 0;
    InventoryFilesOpen open(station.catalogue);
    int line = 0;
    for (const PickedUnit& picked : state.PickedUnits) {
        const InventoryListRecord unit = ReadInventoryUnit(station.catalogue, picked.UnitRecord);
        const double value = double(unit.Cost) + double(unit.ShippingShare);
        total += value;
        StartListLine(c, state, ++line);
        ShowItemInvntryDscrptn(c, unit, value);
    }
    StartListLine(c, state, line + 2);
    right(c, QStringLiteral("Total value of proposed transfer: ") + FormatNumber(total, QStringLiteral("Currency")), 9400,
          true);
}

namespace {

// Draws the current page of the list named by View. Needs and None both end in DisplayNeeds, in
// line with the count ShownListCount gives for them.
void redraw(Station& station, InventoryState& state, InventorySurface& surface)
{
    switch (state.View) {
    case InventoryView::InventoryList:
        ShowInventoryPage(station, state, surface);
        return;
    case InventoryView::StockQuantities:
        ShowStockQuantities(station, state, surface);
        return;
    case InventoryView::Journal:
        ShowJournalPage(station, state, surface);
        return;
    case InventoryView::OfficeQuantities:
        ShowOfficeQuantities(station, state, surface);
        return;
    case InventoryView::Needs:
    case InventoryView::None:
        break;
    }
    DisplayNeeds(station, state, surface);
}

void placeCursorItem(InventoryState& state)
{
    state.CursorItem = state.CursorLine + InventoryState::PageLines * (std::max(state.CurrentPage, 1) - 1);
}

} // namespace

// Works from the page count, not the number of items, and keeps the cursor on its line. Turning to
// a short last page can therefore leave the cursor below the last item until CursorOntoList is
// called. At either end it beeps and returns with the state unchanged and nothing redrawn.
void TurnPage(Station& station, InventoryState& state, InventorySurface& surface, const QString& direction)
{
    if (direction == QLatin1String("Down")) {
        if (state.CurrentPage >= state.PageCount) {
            Sound::Beep();
            return;
        }
        // A page number below 1 counts as page 1, so the first turn down leads to page 2.
        state.CurrentPage = std::max(state.CurrentPage, 1) + 1;
    } else if (direction == QLatin1String("Up")) {
        if (state.CurrentPage <= 1) {
            Sound::Beep();
            return;
        }
        --state.CurrentPage;
    } else {
        return;
    }
    placeCursorItem(state);
    redraw(station, state, surface);
}

void MoveCursor(Station& station, InventoryState& state, InventorySurface& surface, const QString& direction)
{
    const qint64 count = ShownListCount(state);
    if (direction == QLatin1String("Down")) {
        // Tested against the item count, so on a short last page the cursor stops at the last item
        // and not at the bottom line. An empty list beeps in both directions.
        if (state.CursorItem >= count) {
            Sound::Beep();
            return;
        }
        if (state.CursorLine < InventoryState::PageLines) {
            ++state.CursorLine;
            placeCursorItem(state);
        } else {
            state.CursorLine = 1;
            TurnPage(station, state, surface, direction);
        }
    } else if (direction == QLatin1String("Up")) {
        if (state.CursorItem <= 1) {
            Sound::Beep();
            return;
        }
        if (state.CursorLine > 1) {
            --state.CursorLine;
            placeCursorItem(state);
        } else {
            // The mirror case, entering the page above at its bottom line: from item 23 back to
            // item 22.
            state.CursorLine = InventoryState::PageLines;
            TurnPage(station, state, surface, direction);
        }
    } else {
        return;
    }
    // Marked last, after any redraw, so that the mark stands on the line finally reached.
    surface.markLine(true, state.CursorLine, state.LineHeight);
}

int CursorOntoList(InventoryState& state, InventorySurface& surface)
{
    const qint64 count = ShownListCount(state);
    if (state.CursorLine < 1)
        state.CursorLine = 1;
    // Recomputed before the bound is tested, since the stored item may be out of date after a
    // change of line or page. For an empty list it stays as computed here, and the returned 0 is
    // what tells the caller that no item is there.
    placeCursorItem(state);
    if (count < 1)
        return 0;
    if (state.CursorItem > count) {
        state.CursorLine -= int(state.CursorItem - count);
        state.CursorItem = int(count);
        if (state.CursorLine < 1) {
            // A page past the list's end: back to the page of its last item.
            state.CurrentPage = int((count - 1) / InventoryState::PageLines) + 1;
            state.CursorLine = int(count - qint64(InventoryState::PageLines) * (state.CurrentPage - 1));
        }
        surface.markLine(true, state.CursorLine, state.LineHeight);
    }
    return state.CursorItem;
}

} // namespace wf
