/*
 * Pages journal movements for one part or location, counts and values the units in stock, and
 * prints count sheets and gathers labels from them. A journal review begins with
 * StartJournalReview, which sets bounds in the shared state; PageJournalMatches then moves those
 * bounds older or newer, testing raw bytes through JournalMatch and decoding just the records that
 * match. For the count sheet, BuildStockQuantities must first fill the lists in the state that
 * PrintCountSheet reads. The total value and the labels come straight from a scan of the inventory
 * list and need no earlier call.
 */
#include "inventory/inventoryreviews.h"

#include "core/aligned.h"
#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/printerror.h"
#include "core/readview.h"
#include "core/station.h"
#include "core/text.h"
#include "files/stockfiles.h"
#include "inventory/inventorydisplays.h"
#include "inventory/minimums.h"
#include "inventory/restockneeds.h"
#include "inventory/restockprints.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/sound.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace wf {

namespace reviews {
namespace {

// Byte offsets in a journal record: the part number first, then the from place and the to place,
// each starting where the field before it ends.
constexpr int PartAt = 0;
constexpr int FromAt = InventoryJournalRecord::PartNumberWidth;
constexpr int ToAt = FromAt + InventoryJournalRecord::PlaceWidth;

// Only a to z change. Other bytes, accented CP1252 letters included, stay as they are, so both
// sides of a comparison must be folded by this function.
char upperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// A field equal to the wanted text once its blanks (and unfilled zero bytes) are
// trimmed, letter case ignored.
bool fieldEquals(QByteArrayView record, int at, int width, const QByteArray& wanted)
{
    // The wanted text must already be trimmed and in upper case, as upperBytes makes it, and the
    // record must reach at least to at + width. A field holding "ab12" and two blanks shrinks to
    // four bytes and equals "AB12"; an all-blank field shrinks to nothing and equals only an empty
    // text.
    const char* f = record.data() + at;
    int begin = 0, end = width;
    while (begin < end && (f[begin] == ' ' || f[begin] == '\0'))
        ++begin;
    while (end > begin && (f[end - 1] == ' ' || f[end - 1] == '\0'))
        --end;
    if (end - begin != wanted.size())
        return false;
    for (int i = begin; i < end; ++i)
        if (upperAscii(f[i]) != wanted.at(i - begin))
            return false;
    return true;
}

// Encodes before folding, because the result is compared byte by byte with the CP1252 text of the
// record.
QByteArray upperBytes(const QString& text)
{
    QByteArray bytes = toCp1252(TrimBlanks(text));
    for (char& c : bytes)
        c = upperAscii(c);
    return bytes;
}

bool isNetWide(const QString& location)
{
    return TrimBlanks(location).compare(QStringLiteral("AL"), Qt::CaseInsensitive) == 0;
}

bool samePlace(const QString& a, const QString& b)
{
    return TrimBlanks(a).compare(TrimBlanks(b), Qt::CaseInsensitive) == 0;
}

bool removed(const QString& location) { return location == QLatin1String("--"); }

} // namespace
} // namespace reviews

// text_ keeps the letter case it was given, for wanted(), while upper_ is the form compared.
// Preparing it once here keeps the test of each record down to bytes.
JournalMatch::JournalMatch(bool part, const QString& text)
    : part_(part)
    , text_(TrimBlanks(text))
    , upper_(reviews::upperBytes(text))
{
}

JournalMatch JournalMatch::byPart(const QString& partNumber) { return JournalMatch(true, partNumber); }

JournalMatch JournalMatch::byLocation(const QString& location) { return JournalMatch(false, location); }

bool JournalMatch::matches(QByteArrayView record) const
{
    // A short record can't match. This check is what lets fieldEquals read its fields without
    // testing bounds itself.
    if (record.size() < InventoryJournalRecord::Length)
        return false;
    if (part_)
        return reviews::fieldEquals(record, reviews::PartAt, InventoryJournalRecord::PartNumberWidth, upper_);
    // A movement counts whether it left the location or arrived there.
    return reviews::fieldEquals(record, reviews::FromAt, InventoryJournalRecord::PlaceWidth, upper_) ||
           reviews::fieldEquals(record, reviews::ToAt, InventoryJournalRecord::PlaceWidth, upper_);
}

void StartJournalReview(Station& station, InventoryState& state)
{
    {
        InventoryFilesOpen open(station.catalogue);
        state.JournalRecordCount = qint32(station.catalogue.recordCount(stockfiles::IJrnl));
    }
    // The first older page ends at page low less 1, so with 500 records a low of 501 makes it
    // begin at record 500. A newer page is refused until then, because page high and newest match
    // are both 0.
    state.JournalPageLow = qint64(state.JournalRecordCount) + 1;
    state.JournalPageHigh = 0;
    state.JournalNewestMatch = 0;
    state.LineRecords.fill(0);
}

bool PageJournalMatches(Station& station, InventoryState& state, InventorySurface& surface, const JournalMatch& match,
                        int direction)
{
    // The count is the one taken when the review started, so movements added since stay out of its
    // pages until it is started again.
    const qint64 count = state.JournalRecordCount;
    InventoryFilesOpen open(station.catalogue);
    Canvas& c = surface.canvas();
    if (direction < 0) {
        // Page low is 1 when a full page ended on record 1, and 0 when the scan ran out before
        // filling its page. Either way nothing older is left.
        if (state.JournalPageLow < 2) {
            Sound::Beep();
            return false;
        }
        state.JournalPageHigh = state.JournalPageLow - 1;
        surface.clearDrawing();
        state.LineRecords.fill(0);
        int line = 0;
        qint64 low = 0;
        for (NewestFirstScan scan(station.catalogue, stockfiles::IJrnl, 1, state.JournalPageHigh); scan.next();) {
            if (!match.matches(scan.record()))
                continue;
            // Lines count from 1 at the top, so slot 0 of LineRecords stays 0.
            ++line;
            state.LineRecords[size_t(line)] = scan.recordNumber();
            // The first match on the review's first page is the newest of all. It is kept so that
            // newer paging knows where to stop.
            if (state.JournalNewestMatch == 0)
                state.JournalNewestMatch = scan.recordNumber();
            StartListLine(c, state, line);
            ShowJrnlLine(c, InventoryJournalRecord::fromRecord(scan.recordBytes()));
            if (line == InventoryState::PageLines) {
                // Only a full page sets low. If the matches are just records 90, 80 and 70, the
                // scan runs to the start, low stays 0 and the next older request beeps.
                low = scan.recordNumber();
                break;
            }
            surface.letEventsRun();
        }
        state.JournalPageLow = low;
        return true;
    }
    // Stopping at the newest match, and not only at the end of the journal, avoids clearing the
    // page for a stretch of records that holds no match.
    if (state.JournalPageHigh >= state.JournalNewestMatch || state.JournalPageHigh >= count) {
        Sound::Beep();
        return false;
    }
    state.JournalPageLow = std::max<qint64>(state.JournalPageHigh + 1, 1);
    surface.clearDrawing();
    state.LineRecords.fill(0);
    // This scan meets the oldest match first, so the lines fill from the bottom, 22 up to 1, and
    // the newest match ends on top.
    int line = InventoryState::PageLines + 1;
    qint64 high = count + 1;
    for (BlockScan scan(station.catalogue, stockfiles::IJrnl, state.JournalPageLow, count); scan.next();) {
        if (!match.matches(scan.record()))
            continue;
        --line;
        state.LineRecords[size_t(line)] = scan.recordNumber();
        StartListLine(c, state, line);
        ShowJrnlLine(c, InventoryJournalRecord::fromRecord(scan.recordBytes()));
        if (line == 1) {
            high = scan.recordNumber();
            break;
        }
    }
    state.JournalPageHigh = high;
    return true;
}

QString JournalByPartCaption(const QString& partNumber)
{
    return QStringLiteral("Journal of Inventory Movements, Entries involving Part # ") + TrimBlanks(partNumber);
}

QString JournalByTechCaption(const QString& location)
{
    return QStringLiteral("Journal of Inventory Movements, Entries involving ") + location;
}

bool PageJrnlByPart(Station& station, InventoryState& state, InventorySurface& surface, int direction)
{
    // The caption and QryTp are set before paging, so they change even when there is no further
    // page to show.
    surface.setCaption(JournalByPartCaption(state.JournalPartNumber));
    state.QryTp = QStringLiteral("ShowIJrnlByPart");
    return PageJournalMatches(station, state, surface, JournalMatch::byPart(state.JournalPartNumber), direction);
}

bool PageJrnlByTech(Station& station, InventoryState& state, InventorySurface& surface, int direction)
{
    surface.setCaption(JournalByTechCaption(state.SlctdTrck));
    state.QryTp = QStringLiteral("ShowIJrnlByTech");
    return PageJournalMatches(station, state, surface, JournalMatch::byLocation(state.SlctdTrck), direction);
}

void BuildStockQuantities(Station& station, InventoryState& state)
{
    QList<ItemUnitCount> counts = CountUnitsByItem(station, state.SlctdTrck);
    SortIntoCatalogueOrder(station, counts, [](const ItemUnitCount& c) { return c.StockRecord; });
    // The old lists are emptied first, so building the review again replaces its rows instead of
    // adding to them.
    state.NeedsStockRecord.clear();
    state.NeedsOnHand.clear();
    state.SortRecordNumbers.clear();
    for (const ItemUnitCount& c : counts) {
        state.NeedsStockRecord << c.StockRecord;
        state.NeedsOnHand << c.AtLocation;
        // Numbers the rows 1, 2, 3 and so on, which is the catalogue order. Each number is a
        // position in the two lists above, counted from 1.
        state.SortRecordNumbers << int(state.SortRecordNumbers.size() + 1);
    }
    state.EntryCnt = int(counts.size());
    // With 22 lines a page, 45 items need 3 pages. An empty review still has 1, so that
    // CurrentPage 1 is valid.
    state.PageCount = std::max(1, int(DivideRoundingUp(state.EntryCnt, InventoryState::PageLines)));
    state.CurrentPage = 1;
    state.CursorLine = state.CursorItem = 1;
    state.View = InventoryView::StockQuantities;
}

double TotalInventoryValue(Station& station)
{
    InventoryFilesOpen open(station.catalogue);
    double total = 0;
    for (BlockScan scan(station.catalogue, stockfiles::IList); scan.next();) {
        const InventoryListRecord unit = InventoryListRecord::fromRecord(scan.recordBytes());
        if (!reviews::removed(unit.Location))
            total += double(unit.Cost) + double(unit.ShippingShare);
    }
    return total;
}

QString TotalValueLine(double total)
{
    return QStringLiteral("Total value in inventory is ") + FormatNumber(total, QStringLiteral("Currency"));
}

QString CountSheetHeading(const Station& station, const QString& location)
{
    // The net-wide wording replaces the location altogether, since "AL" stands for all of them
    // together and not for a place.
    const QString place = reviews::isNetWide(location)
                              ? QStringLiteral("Totals net-wide")
                              : QStringLiteral("location assigned to '") + location + QStringLiteral("'");
    return QStringLiteral("Quantities of stock items listed, ") + place + QStringLiteral(", as of ") +
           FormatDate(station.env.clock->today(), QStringLiteral("mm/dd/yy"));
}

void PrintCountSheet(Station& station, const InventoryState& state, const QString& truckType, Canvas& p)
{
    DialogHost& dialogs = *station.env.dialogs;
    Catalogue& files = station.catalogue;
    const auto step = [&](const std::function<void()>& work) { TellingPrintErrors(dialogs, work); };
    step([&] {
        p.setFont(CanvasFont{QStringLiteral("Courier New"), 12});
        p.setFontBold(true);
    });
    step([&] { p.print(QStringLiteral("  ") + CountSheetHeading(station, state.SlctdTrck), true); });
    step([&] {
        p.setDrawWidth(8);
        p.line(p.leftOrigin(), p.currentY(), p.pageWidth(), p.currentY(), 0);
        p.setDrawWidth(1);
    });
    step([&] {
        p.setFontBold(false);
        p.setFontSize(10);
        p.print(QString(), true);
        p.print(QString(), true);
    });
    // Held in an optional so that opening the files can itself be a step whose error is told, and
    // so that they can be closed before the document ends.
    std::optional<StockListFilesOpen> open;
    step([&] { open.emplace(files); });
    const bool trucksFound = TrucksFileFound(station);
    PageFlow flow(p, p.pageHeight(), [](Canvas&, int) {});
    for (int i = 1; i <= state.EntryCnt; ++i) {
        // A row is one step: if its item can't be read, the rest of that row is skipped and the
        // loop goes on to the next.
        step([&] {
            // Row i of the sheet is position k of the lists. The item and its quantity must both
            // be read with k, or they would not belong together.
            const int k = EntryAt(state.SortRecordNumbers, i);
            const StockListRecord item = ReadStockListRecord(files, EntryAt(state.NeedsStockRecord, k));
            const qint32 minimum = GetMinRqrd(station, state.Trucks, item, state.SlctdTrck, truckType, trucksFound);
            // A row and its empty line move to the next page together.
            flow.ensureRoom(2 * p.textHeight());
            ShowItemStockDscrptn(p, item);
            PrintAligned(p, QStringLiteral("lstng %1 of").arg(EntryAt(state.NeedsOnHand, k)), 9000,
                         QStringLiteral("r"), false);
            PrintAligned(p, QString::number(minimum) + QStringLiteral(" min"), 9250, QString(), false);
            PrintAligned(p, QStringLiteral("fnd _____ actual"), 10430, QString(), true);
            p.print(QString(), true);
        });
    }
    open.reset();
    EndPrintDocument(p, dialogs);
}

LocationLabels LabelsForLocation(Station& station, const QString& location)
{
    LocationLabels run;
    PartLabelArrays& l = run.labels;
    Catalogue& files = station.catalogue;
    InventoryFilesOpen inventory(files);
    StockListFilesOpen stock(files);
    // The same view of the index serves the whole scan, so it is fetched once and not for each
    // unit.
    const std::shared_ptr<const ReadView> index = files.readView(stockfiles::StckIndx);
    const bool everywhere = reviews::isNetWide(location);
    for (BlockScan scan(files, stockfiles::IList); scan.next();) {
        const InventoryListRecord unit = InventoryListRecord::fromRecord(scan.recordBytes());
        if (everywhere ? reviews::removed(unit.Location) : !reviews::samePlace(unit.Location, location))
            continue;
        // The item stays blank when the unit has no part number, when the index has no entry for
        // it, or when the entry's stock record is below 1.
        StockListRecord item;
        const QString part = TrimBlanks(unit.PartNumber);
        if (!part.isEmpty()) {
            const StockRange range = FindStockListIndexRange(*index, part);
            if (range.count > 0) {
                const StockListIndexRecord entry = StockListIndexEntryOf(*index, range.first);
                if (entry.StockRecord >= 1)
                    item = ReadStockListRecord(files, entry.StockRecord);
            }
        }
        // A unit of no catalogue item keeps its own part number and description.
        const bool known = !TrimBlanks(item.Oem + item.Ind + item.Othr).isEmpty();
        // Every list gets one value for each unit, blank or not. Leaving one out would shift all
        // later labels in that list against the others.
        ++run.count;
        l.Supplier << unit.Supplier;
        l.OemNmbr << (known ? item.Oem : unit.PartNumber);
        l.IndNmbr << item.Ind;
        l.JsNmbr << item.Othr;
        l.ItemDescription << (known ? item.Description : unit.Description);
        l.ApplctnMake << item.Mk;
        l.ApplctnType << item.Tp;
        l.PurchaseDate << FormatDate(unit.Purchased, QStringLiteral("mm/dd/yy"));
        l.QtyPerStndrdTruck << item.Trk;
        l.QtyStoreRoom << item.Sto;
        l.NominalCost << double(unit.Cost);
        l.TotalCost << double(unit.Cost) + double(unit.ShippingShare);
        l.PriceNormal << item.Retail;
        l.PriceDiscount << item.Dscnt;
    }
    return run;
}

} // namespace wf
