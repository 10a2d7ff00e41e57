/*
 * Gathers inventory units into the transfer's shared PickedUnits list and draws them on the
 * window. AddUnitToTransfer takes a single unit of a given stock item, while PickUnitsForTransfer
 * walks an item's range of inventory records until a typed quantity is reached. Both turn the
 * stock item into its controlling part number, match units by location, and raise EntryCnt
 * together with the list.
 */
#include "inventory/inventorypicks.h"

#include "core/aligned.h"
#include "core/catalogue.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/station.h"
#include "core/text.h"
#include "files/stockfiles.h"
#include "inventory/inventoryentries.h"
#include "inventory/stockuse.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"

#include <algorithm>
#include <cmath>

namespace wf {

namespace {

// Outer blanks and letter case don't count, so "ab " matches "AB", and two blank locations match
// each other.
bool sameLocationText(const QString& a, const QString& b)
{
    return TrimBlanks(a).compare(TrimBlanks(b), Qt::CaseInsensitive) == 0;
}

void tellPickRefused(Station& station, const char* text)
{
    station.env.dialogs->tell(QString::fromLatin1(text), Icon::None, QString::fromLatin1(InventorySorryTitle));
}

// Tells the user itself, so a caller has only to stop. With 199 units held it returns false and
// one more fits; at 200 it returns true.
bool pickedUnitsFull(Station& station, const InventoryState& state)
{
    if (state.PickedUnits.size() < MostPickedUnits)
        return false;
    station.env.dialogs->tell(QString::fromLatin1(PickedUnitsFullMessage));
    return true;
}

// PickUnitsForTransfer passes 0 as stockRecord, so its picks are told apart by part number alone.
PickedUnit pickedUnit(qint64 record, qint32 stockRecord, const InventoryListRecord& unit)
{
    PickedUnit p;
    p.UnitRecord = record;
    p.StockRecord = stockRecord;
    p.PartNumber = unit.PartNumber;
    p.Description = unit.Description;
    p.Purchased = unit.Purchased;
    p.Value = double(unit.Cost) + double(unit.ShippingShare);
    return p;
}

} // namespace

QString LocatedOnlyMessage(int picked, int asked)
{
    return QStringLiteral("Able to locate only %1 out of %2 requested.").arg(picked).arg(asked);
}

bool AddUnitToTransfer(Station& station, InventoryState& state, InventorySurface& surface, qint32 stockRecord,
                       const QString& location, bool refuseRepeats)
{
    // The repeat test and the full-list test both come before the inventory search, so a refused
    // pick leaves the list and the drawing untouched.
    if (refuseRepeats && std::any_of(state.PickedUnits.begin(), state.PickedUnits.end(),
                                     [&](const PickedUnit& p) { return p.StockRecord == stockRecord; })) {
        tellPickRefused(station, RepeatedItemMessage);
        return false;
    }
    if (pickedUnitsFull(station, state))
        return false;
    const QString part = ControllingPartNumber(ReadStockItem(station, stockRecord));
    const InventoryUnitFound found = FindInventoryUnitAtLocation(station, ExactPartKey(part), location, true);
    // Record number 0 means no unit was found. Without refuseRepeats the caller gets false and no
    // message.
    if (found.recordNumber == 0) {
        if (refuseRepeats)
            tellPickRefused(station, NoUnitsFoundMessage);
        return false;
    }
    Canvas& c = surface.canvas();
    const InventoryListRecord& unit = found.unit;
    PrintAligned(c, QStringLiteral("from ") + location + QStringLiteral(" stock"), 0, QString(), false);
    PrintAligned(c, TrimBlanks(unit.PartNumber), 1600, QString(), false);
    PrintAligned(c, TrimBlanks(unit.Description), 3200, QString(), false);
    PrintAligned(c, QStringLiteral("purchased ") + FormatDate(unit.Purchased, QStringLiteral("mm/dd/yy")), 7000,
                 QString(), false);
    PrintAligned(c,
                 QStringLiteral("for  ") +
                     FormatNumber(double(unit.Cost) + double(unit.ShippingShare), QStringLiteral("Currency")),
                 10200, QStringLiteral("r"), true);
    ++state.EntryCnt;
    state.PickedUnits << pickedUnit(found.recordNumber, stockRecord, unit);
    return true;
}

void PickUnitsForTransfer(Station& station, InventoryState& state, InventorySurface& surface, const QString& typed)
{
    // Text that is no number counts as 0, which skips the picking and just redraws the list.
    const double asked = ConvertToNumber(typed).value_or(0);
    if (asked > 0) {
        const QString part = ControllingPartNumber(ReadStockItem(station, state.TransferStockRecord));
        // Picks made here hold stock record 0, so the repeat test has to compare part numbers. A
        // repeat returns at once, without redrawing.
        if (std::any_of(state.PickedUnits.begin(), state.PickedUnits.end(),
                        [&](const PickedUnit& p) { return CompareStockTexts(p.PartNumber, part) == 0; })) {
            tellPickRefused(station, RepeatedItemMessage);
            return;
        }
        int count = 0;
        bool stopped = false;
        {
            Catalogue& files = station.catalogue;
            InventoryFilesOpen open(files);
            const StockRange range = FindInventoryListRange(files, ExactPartKey(part));
            // The last record belongs to the range, and the test of range.count keeps an empty
            // range from being walked.
            for (qint64 r = range.first; range.count > 0 && r <= range.last && count < asked; ++r) {
                const InventoryListRecord unit = ReadInventoryUnit(files, r);
                if (!sameLocationText(unit.Location, state.UnitLocation))
                    continue;
                // With 198 units held and 5 asked for, two more are added and the third match
                // stops the loop; those two stay picked.
                if (state.PickedUnits.size() >= MostPickedUnits) {
                    stopped = true;
                    break;
                }
                ++state.EntryCnt;
                state.PickedUnits << pickedUnit(r, 0, unit);
                surface.showInstruction(QString::fromLatin1(TransferInstruction));
                ++count;
            }
        }
        // These messages wait until the block above has ended and its hold on the inventory files
        // is released. The cap at 2147483647 keeps a huge typed number within int.
        if (stopped)
            station.env.dialogs->tell(QString::fromLatin1(PickedUnitsFullMessage));
        else if (count != asked)
            station.env.dialogs->tell(LocatedOnlyMessage(count, int(std::min(asked, 2147483647.0))));
    }
    // The drawing is rebuilt from the whole list, so units from earlier calls appear again along
    // with the new ones.
    surface.clearDrawing();
    Canvas& c = surface.canvas();
    for (const PickedUnit& p : state.PickedUnits) {
        PrintAligned(c, QStringLiteral("from '") + state.UnitLocation + QStringLiteral("' stock"), 0, QString(), false);
        PrintAligned(c, TrimBlanks(p.PartNumber), 1700, QString(), false);
        PrintAligned(c, TrimBlanks(p.Description), 3400, QString(), false);
        PrintAligned(c, QStringLiteral("purchased ") + FormatDate(p.Purchased, QStringLiteral("mm/dd/yy")), 6500,
                     QString(), false);
        PrintAligned(c, QStringLiteral("for  ") + FormatNumber(p.Value, QStringLiteral("Currency")), 10000,
                     QStringLiteral("r"), true);
    }
}

} // namespace wf
