/*
 * Prepares and records corrections of office stock counts, and moves the units of one location to
 * another. The whole-list correction first fills parallel columns in InventoryState with each
 * item's indicated count twice. Once the actual column has been edited, recording walks the same
 * columns and hands each difference on as an "In" or "Out" movement, so the list must be built
 * before it is recorded. Moving a location works directly on the unit records and shares no state
 * with the list.
 */
#include "inventory/inventorycorrections.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/filelock.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/station.h"
#include "core/text.h"
#include "inventory/inventoryentries.h"
#include "inventory/restockneeds.h"
#include "inventory/stockuse.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace wf {

namespace {

// Held as qint64 so that wide unit counts can be compared and clamped before they are narrowed to
// qint16.
constexpr qint64 MostCount = std::numeric_limits<qint16>::max();

} // namespace

bool BuildCorrectionList(Station& station, InventoryState& state)
{
    QList<ItemUnitCount> counts = CountUnitsByItem(station, QStringLiteral("OF"));
    SortIntoCatalogueOrder(station, counts, [](const ItemUnitCount& c) { return c.StockRecord; });
    // Noted before the cut, because afterwards the size no longer shows that items were left off.
    // The sort has to come earlier still, so that the cut drops the end of the catalogue order.
    const bool full = counts.size() > MostNeedsLines;
    if (full)
        counts.resize(MostNeedsLines);
    state.NeedsStockRecord.clear();
    state.NeedsRequired.clear();
    state.NeedsOnHand.clear();
    state.NeedsOnShelf.clear();
    state.NeedsOrderQuantity.clear();
    state.SortRecordNumbers.clear();
    for (const ItemUnitCount& c : counts) {
        // Clamped before the cast, since a larger count does not fit: 40000 units become 32767.
        // Both columns take this same value, so a line left unedited has a difference of 0 and
        // records nothing.
        const qint16 office = qint16(std::min<qint64>(c.InOffice, MostCount));
        state.NeedsStockRecord << c.StockRecord;
        state.NeedsOnHand << office;
        state.NeedsOrderQuantity << office;
        state.SortRecordNumbers << int(state.SortRecordNumbers.size() + 1);
    }
    state.NeedsCount = state.EntryCnt = int(counts.size());
    // An empty list still has one page; 45 lines at 22 to a page give 3.
    state.PageCount = std::max(1, DivideRoundingUp(state.NeedsCount, InventoryState::PageLines));
    state.CurrentPage = 1;
    state.CursorLine = 1;
    state.CursorItem = 1;
    state.View = InventoryView::OfficeQuantities;
    return full;
}

std::optional<qint16> CorrectedCount(const QString& text, qint64 indicated)
{
    // The final cast is exact only because these tests leave whole numbers from 0 to 32767. The
    // last test matters when the indicated count is larger than that: with 40000 indicated, 5000
    // is refused (a difference of 35000) while 8000 passes (32000).
    const std::optional<double> value = ConvertToNumber(text);
    // A count below zero is refused: it would ask to remove more units than the office
    // holds and journal a removal of none.
    if (!value || !std::isfinite(*value) || *value != std::floor(*value) || *value < 0 || *value > MostCount ||
        std::fabs(*value - double(indicated)) > double(MostCount))
        return std::nullopt;
    return qint16(*value);
}

bool IsCountBelowZero(const QString& text)
{
    const std::optional<double> value = ConvertToNumber(text);
    return value && std::isfinite(*value) && *value == std::floor(*value) && *value < 0;
}

std::optional<double> CostOfAddedUnits(Station& station, const QString& partNumber)
{
    const LastItemCost found = GetLastItemCost(station, partNumber);
    // A cost found without asking is returned unchecked; the tests below apply to a typed answer.
    // Zero passes them, so units can be added at no value.
    if (!found.asked)
        return found.cost;
    const QString answer = TrimBlanks(found.answer);
    if (answer.isEmpty() || !IsNumeric(answer))
        return std::nullopt;
    const double cost = ParseNumberWithCommas(answer);
    if (!std::isfinite(cost) || cost < 0)
        return std::nullopt;
    return cost;
}

QString CannotAddMessage(int difference, const QString& partNumber)
{
    return QStringLiteral("Cannot add %1 %2(s) into inventory, without having some cost to attach.  Please try again.")
        .arg(difference)
        .arg(partNumber);
}

QString AddUnitsQuestion(int difference, const QString& description, double cost)
{
    // The last two texts go in with one arg call, so a "%3" inside a description is not taken for
    // the place of the cost.
    return QStringLiteral("Okay to add %1 %2(s) to your inventory, at a value of %3 each?")
        .arg(difference)
        .arg(TrimBlanks(description), FormatNumber(cost, QStringLiteral("Currency")));
}

QString RemoveUnitsQuestion(int difference, const QString& description)
{
    return QStringLiteral("Okay to remove %1 %2(s) from your inventory?").arg(difference).arg(TrimBlanks(description));
}

ListCorrections RecordCorrectionList(Station& station, const InventoryState& state)
{
    ListCorrections done;
    for (int i = 1; i <= state.NeedsCount; ++i) {
        const int k = EntryAt(state.SortRecordNumbers, i);
        const int difference = int(EntryAt(state.NeedsOrderQuantity, k)) - int(EntryAt(state.NeedsOnHand, k));
        // Unchanged lines leave before the stock record is read, and the cost is looked up for
        // increases alone.
        if (difference == 0)
            continue;
        const StockListRecord item = ReadStockItem(station, EntryAt(state.NeedsStockRecord, k));
        const QString part = TrimBlanks(ControllingPartNumber(item));
        if (difference > 0) {
            const std::optional<double> cost = CostOfAddedUnits(station, part);
            if (!cost) {
                station.env.dialogs->tell(CannotAddMessage(difference, part));
                ++done.skipped;
                continue;
            }
            RecordQuantityCorrection(station, item, part, *cost, difference, QStringLiteral("In"));
            ++done.added;
        } else {
            // The sign is carried by "Out", so the size is passed as a positive number: 5
            // indicated and 3 actual give -2, recorded as 2.
            RecordQuantityCorrection(station, item, part, 0, -difference, QStringLiteral("Out"));
            ++done.removed;
        }
    }
    return done;
}

bool IsLocationOf(QByteArrayView location, const QByteArray& initials)
{
    if (initials.size() != InventoryListRecord::LocationWidth || location.size() < InventoryListRecord::LocationWidth)
        return false;
    bool ascii = true;
    for (int i = 0; i < InventoryListRecord::LocationWidth; ++i) {
        // The casts keep bytes from 0x80 up from becoming negative, which std::isalpha and
        // std::tolower do not accept.
        const unsigned char a = static_cast<unsigned char>(location[i]);
        const unsigned char b = static_cast<unsigned char>(initials[i]);
        if (a >= 0x80 || b >= 0x80) {
            // One such byte sends the whole comparison to the text rules below, but a mismatch
            // between two ASCII bytes still ends it at once.
            ascii = false;
        } else if (a != b && !(std::isalpha(a) && std::tolower(a) == std::tolower(b))) {
            return false;
        }
    }
    if (ascii)
        return true;
    // Letters beyond ASCII fold their case through the text's own rules.
    return fromCp1252(location.data(), InventoryListRecord::LocationWidth)
               .compare(fromCp1252(initials), Qt::CaseInsensitive) == 0;
}

qint64 ReassignTruck(Station& station, const QString& former, const QString& replacement)
{
    const QByteArray from = toCp1252(former);
    constexpr int width = InventoryListRecord::LocationWidth;
    // Cut after the conversion, so the width counts bytes of the record and the replacement below
    // never changes the record's length.
    const QByteArray to = toCp1252(replacement).left(width).leftJustified(width, ' ');
    qint64 changed = 0;
    // An answer of another length is no location: nothing matches it.
    if (from.size() != InventoryListRecord::LocationWidth)
        return changed;
    Catalogue& files = station.catalogue;
    // Taken before the files are opened and the scan starts, and held until the return, so reading
    // a unit and writing it back happen under one lock.
    ExclusiveWriteSection section(station, station.paths.IListPath);
    InventoryFilesOpen open(files);
    for (BlockScan scan(files, stockfiles::IList); scan.next();) {
        if (!IsLocationOf(scan.record(), from))
            continue;
        QByteArray unit = scan.recordBytes();
        unit.replace(0, InventoryListRecord::LocationWidth, to);
        files.putRecord(stockfiles::IList, scan.recordNumber(), unit);
        ++changed;
    }
    return changed;
}

QString ReassignedMessage(qint64 count)
{
    return QString::number(count) + QStringLiteral(" items have been transferred, according to your request");
}

} // namespace wf
