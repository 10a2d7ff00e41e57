/*
 * Turns quantities typed in the inventory window into units of the list and movements of the
 * journal. Receipts and transfers gather in InventoryState first, in entries counted from 1, and
 * reach the files only when they are recorded. For a receipt, AddReceivedLine adds each line and
 * SpreadShippingCost sets the shares that PrintLabels and RcrdShpmnt later read. For a transfer,
 * EnterTransferQuantity picks units and RcrdTrnsfrs moves them, checking each again because no
 * section is held in between. Corrections, cancelled usages and new suppliers are written at once.
 * Code that changes the files does so inside an exclusive section and speaks to the user after
 * leaving it.
 */
#include "inventory/inventoryentries.h"

#include "core/aligned.h"
#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/dates.h"
#include "core/filelock.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/station.h"
#include "core/text.h"
#include "inventory/inventorydisplays.h"
#include "inventory/inventorysort.h"
#include "inventory/stockmoves.h"
#include "inventory/stockuse.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <cmath>
#include <limits>

namespace wf {

namespace {

double today(const Station& station)
{
    return toStoredDate(station.env.clock->today());
}

// Text that does not convert counts as 0, so a blank quantity or cost adds nothing to a sum
// instead of stopping it.
double numberIn(const QString& text)
{
    return ConvertToNumber(text).value_or(0);
}

// Fields may come padded from a record and typed text may not, so blanks and case are ignored: a
// stored "of " matches "OF".
bool sameText(const QString& a, const QString& b)
{
    return TrimBlanks(a).compare(TrimBlanks(b), Qt::CaseInsensitive) == 0;
}

// A new unit of the part, in stock since today.
InventoryListRecord newUnit(const QString& location, const QString& partNumber, const QString& description,
                            double day, double cost, double shippingShare, const QString& supplier)
{
    InventoryListRecord unit;
    unit.Location = location;
    unit.PartNumber = partNumber;
    unit.Description = description.left(InventoryListRecord::DescriptionWidth);
    unit.Purchased = day;
    unit.InStockSince = day;
    // Amounts narrow from double to a 4-byte float here; ReceiptValuesFit tests a receipt's
    // amounts against that size.
    unit.Cost = float(cost);
    unit.ShippingShare = float(shippingShare);
    unit.Supplier = supplier;
    return unit;
}

InventoryJournalRecord movement(const QString& partNumber, const QString& from, const QString& to, int quantity,
                                double value, double day)
{
    InventoryJournalRecord m;
    m.PartNumber = partNumber;
    m.From = from;
    m.To = to;
    // The cast does not check the range: 40000 would turn into -25536. The count must already lie
    // between -32768 and 32767, which RcrdShpmnt makes sure of before it writes.
    m.Quantity = qint16(quantity);
    m.Value = float(value);
    m.MovedOn = day;
    return m;
}

// Prints `text` at x on the cursor's line, left-aligned.
void printOnCursorLine(InventorySurface& surface, const InventoryState& state, const QString& text)
{
    Canvas& c = surface.canvas();
    StartListLine(c, state, state.CursorLine);
    PrintAligned(c, text, 10200, QString(), false);
}

// Whether a journal record is a usage: its To "$$", told from its bytes alone.
bool isUsageRecord(QByteArrayView record)
{
    // To stands after PartNumber and From in the record, so it starts one part number and one
    // place in.
    constexpr int to = InventoryJournalRecord::PartNumberWidth + InventoryJournalRecord::PlaceWidth;
    // The third byte must be a blank or a zero byte, so that a longer text merely beginning with
    // "$$" is not taken for a usage.
    const char third = record.at(to + 2);
    return record.at(to) == '$' && record.at(to + 1) == '$' && (third == ' ' || third == '\0');
}

} // namespace

QString UnitsNotLocatedMessage(int missing, int asked)
{
    return QStringLiteral("Unable to locate %1 of %2 requested.").arg(missing).arg(asked);
}

QString SupplierTakenMessage(const QString& abbreviation, const QString& name)
{
    return QStringLiteral("The abbreviation '%1' already identifies %2.  Please choose other initials for this "
                          "supplier.")
        .arg(TrimBlanks(abbreviation), TrimBlanks(name));
}

QString UnitsMovedMeanwhileMessage(const QStringList& units)
{
    return QStringLiteral("These units were moved from another station meanwhile and were left as they are: ") +
           units.join(QStringLiteral(", "));
}

QString QuantityTooLargeMessage(const QString& quantity)
{
    return QStringLiteral("A quantity of %1 is more than one journal entry can hold; nothing was recorded.")
        .arg(TrimBlanks(quantity));
}

void AddReceivedLine(InventoryState& state, const StockListRecord& item)
{
    // The count goes up first, so n is the new line's own position, starting at 1.
    ++state.EntryCnt;
    const int n = state.EntryCnt;
    SetEntryAt(state.ReceivedQuantities, n, FormatNumber(state.RcvdQty, QStringLiteral("General Number")));
    SetEntryAt(state.ReceivedOemNumbers, n, item.Oem);
    SetEntryAt(state.ReceivedIndNumbers, n, item.Ind);
    SetEntryAt(state.ReceivedOtherNumbers, n, item.Othr);
    SetEntryAt(state.ReceivedDescriptions, n, item.Description);
    SetEntryAt(state.ReceivedUnitCosts, n, FormatNumber(state.UnitCst, QStringLiteral("General Number")));
    // Zero until SpreadShippingCost sets it; a receipt recorded without that step carries no
    // shipping.
    SetEntryAt(state.ReceivedShippingShares, n, Currency());
    // On a receipt this array is indexed by the line itself, and PrintLabels reads it that way. On
    // a needs list the index goes through SortRecordNumbers first, as in EnterTransferQuantity.
    SetEntryAt(state.NeedsStockRecord, n, state.ChosenStockRecord);
}

void EnterOrderQuantity(Station& station, InventoryState& state, InventorySurface& surface, const QString& entry)
{
    const int item = CursorOntoList(state, surface);
    const std::optional<double> value = ConvertToNumber(entry);
    // The text must be a whole number and its value at most 32767, so the cast below cannot
    // overflow. An entry of 40000 leaves the line's earlier quantity as it was.
    if (item > 0 && IsWholeNumber(entry) && value && *value >= 0 && *value <= std::numeric_limits<qint16>::max()) {
        SetEntryAt(state.NeedsOrderQuantity, item, qint16(*value));
        if (*value == 0) {
            DisplayNeeds(station, state, surface);
        } else {
            surface.showInstruction(QString::fromLatin1(OrderInstruction));
            printOnCursorLine(surface, state, QStringLiteral("Order ") + entry);
        }
    }
    MoveCursor(station, state, surface, QStringLiteral("Down"));
}

// Only notes the picks in the state; the units stay unchanged in the file, and open to other
// stations, until RcrdTrnsfrs runs.
void EnterTransferQuantity(Station& station, InventoryState& state, InventorySurface& surface,
                           const QString& entry)
{
    const int item = CursorOntoList(state, surface);
    if (item < 1)
        return;
    // A negative entry becomes 0 and anything above 32767 becomes 32767, which keeps the count
    // stored below within its 16 bits.
    const int asked = int(std::clamp(numberIn(entry), 0.0, double(std::numeric_limits<qint16>::max())));
    // A count other than 0 means units of this item are already picked. A second search would
    // start again at the front of the same run and pick the same units twice. When nothing was
    // found the count stays 0, and the line may be tried again.
    if (EntryAt(state.NeedsOrderQuantity, item) != 0) {
        station.env.dialogs->tell(QString::fromLatin1(RepeatedTransferMessage));
        return;
    }
    int picked = 0;
    if (asked > 0) {
        Catalogue& files = station.catalogue;
        QString part;
        {
            // The catalogue is needed only for the part number, so it is closed again before the
            // inventory files are opened.
            StockListFilesOpen open(files);
            // Two steps lead from the line to its catalogue record: SortRecordNumbers gives the
            // item's index, and NeedsStockRecord at that index gives the record.
            const StockListRecord record =
                ReadStockListRecord(files, EntryAt(state.NeedsStockRecord, EntryAt(state.SortRecordNumbers, item)));
            part = ControllingPartNumber(record);
        }
        InventoryFilesOpen open(files);
        const StockRange range = FindInventoryListRange(files, ExactPartKey(part));
        // An empty range has a count of 0 and its bounds are then not used. The loop ends at the
        // end of the run or once enough units are picked, whichever comes first.
        for (qint64 r = range.first; range.count > 0 && r <= range.last && picked < asked; ++r) {
            const InventoryListRecord unit = ReadInventoryUnit(files, r);
            if (!sameText(unit.Location, QStringLiteral("OF")))
                continue;
            ++state.EntryCnt;
            PickedUnit p;
            // The record number tells RcrdTrnsfrs where to look, and the part number lets it check
            // that the same kind of unit is still there.
            p.UnitRecord = r;
            p.PartNumber = unit.PartNumber;
            p.Description = unit.Description;
            p.Purchased = unit.Purchased;
            p.Value = double(unit.Cost) + double(unit.ShippingShare);
            state.PickedUnits << p;
            surface.showInstruction(QString::fromLatin1(TransferInstruction));
            ++picked;
            // Stored with each pick, so the line ends up with the number found, not the number
            // asked for.
            SetEntryAt(state.NeedsOrderQuantity, item, qint16(picked));
        }
        // The units found stay picked despite a shortfall: with 4 asked and 2 found, 2 are
        // reported missing and the other 2 still go into the transfer.
        if (picked != asked)
            station.env.dialogs->tell(UnitsNotLocatedMessage(asked - picked, asked));
    }
    printOnCursorLine(surface, state, QStringLiteral("move %1").arg(picked));
    MoveCursor(station, state, surface, QStringLiteral("Down"));
}

namespace {

// The units of a receipt, and the share of a shipping charge each carries: spread
// equally per unit; a receipt of no units carries no share.
double receivedUnits(const InventoryState& state)
{
    double units = 0;
    for (int n = 1; n <= state.EntryCnt; ++n)
        units += numberIn(EntryAt(state.ReceivedQuantities, n));
    return units;
}

Currency shippingShare(double charge, double units)
{
    // A charge of 12 on lines of 2 and 4 units gives 12 / 6 = 2 a unit. The test against 0 keeps
    // the division from failing on a receipt without units.
    return Currency::fromDouble(units != 0 ? charge / units : 0);
}

} // namespace

// Changes nothing in the state, so it can be asked before SpreadShippingCost. Both use
// shippingShare, so the share tested is the share later stored.
bool ReceiptValuesFit(const InventoryState& state, double charge)
{
    if (!FitsSingleAmount(charge))
        return false;
    const double share = shippingShare(charge, receivedUnits(state)).toDouble();
    // Tests the sum for the whole line, not for one unit: a cost of 5 and a share of 2 on 4 units
    // is tested as 28.
    for (int n = 1; n <= state.EntryCnt; ++n)
        if (!FitsSingleAmount((numberIn(EntryAt(state.ReceivedUnitCosts, n)) + share) *
                              numberIn(EntryAt(state.ReceivedQuantities, n))))
            return false;
    return true;
}

void SpreadShippingCost(InventoryState& state, InventorySurface& surface, double charge)
{
    const double units = receivedUnits(state);
    // The total starts from the charge itself rather than from share times units, so any rounding
    // of the share stays out of the invoice sum.
    double total = charge;
    for (int n = 1; n <= state.EntryCnt; ++n)
        total += numberIn(EntryAt(state.ReceivedQuantities, n)) * numberIn(EntryAt(state.ReceivedUnitCosts, n));
    const Currency share = shippingShare(charge, units);
    surface.clearDrawing();
    Canvas& c = surface.canvas();
    for (int n = 1; n <= state.EntryCnt; ++n) {
        // Replaces the earlier share instead of adding to it, so spreading a corrected charge
        // again gives the right figures.
        SetEntryAt(state.ReceivedShippingShares, n, share);
        StartListLine(c, state, n);
        ShowItemRcvdDscrptn(c, numberIn(EntryAt(state.ReceivedQuantities, n)), EntryAt(state.ReceivedOemNumbers, n),
                            EntryAt(state.ReceivedIndNumbers, n), EntryAt(state.ReceivedOtherNumbers, n),
                            EntryAt(state.ReceivedDescriptions, n), numberIn(EntryAt(state.ReceivedUnitCosts, n)),
                            share.toDouble(), 0, true);
    }
    StartListLine(c, state, state.EntryCnt + 2);
    PrintAligned(c,
                 QStringLiteral("Received from ") + state.SpplrNm + QStringLiteral(", ") +
                     FormatNumber(units, QStringLiteral("General Number")) +
                     QStringLiteral(" items, at a total invoice cost of ") +
                     FormatNumber(total, QStringLiteral("Currency")),
                 0, QString(), true);
}

bool AppendSupplier(Station& station, const InventoryState& state)
{
    SupplierListEntry entry;
    entry.Abbreviation = PadToLength(state.SpplrAbrv, SupplierListEntry::AbbreviationWidth);
    entry.Name = PadToLength(state.SpplrNm, SupplierListEntry::NameWidth);
    QString taken;
    {
        // The section covers both the search and the append. Without it two stations could each
        // find the same abbreviation free, or both write to the same new record.
        ExclusiveWriteSection section(station, station.paths.SpplrLstPath);
        SupplierListFilesOpen open(station.catalogue);
        for (BlockScan scan(station.catalogue, stockfiles::SpplrLst); scan.next();) {
            const SupplierListEntry there = SupplierListEntry::fromRecord(scan.recordBytes());
            if (sameText(there.Abbreviation, entry.Abbreviation)) {
                taken = there.Name;
                break;
            }
        }
        // taken is a null string until the scan finds a match and puts that supplier's name in it.
        if (taken.isNull()) {
            // Records count from 1, so the count plus 1 is the first place after the last
            // supplier.
            const qint64 record = station.catalogue.recordCount(stockfiles::SpplrLst) + 1;
            station.catalogue.putRecord(stockfiles::SpplrLst, record, entry.toRecord());
            return true;
        }
    }
    station.env.dialogs->tell(SupplierTakenMessage(entry.Abbreviation, taken), Icon::None,
                              QString::fromLatin1(InventorySorryTitle));
    return false;
}

CorrectionOutcome RecordQuantityCorrection(Station& station, const StockListRecord& item, const QString& partNumber,
                                           double unitValue, int quantity, const QString& direction)
{
    CorrectionOutcome outcome;
    const double day = today(station);
    // The comparison is exact, case included; any other text takes the path that removes units.
    const bool in = direction == QLatin1String("In");
    Catalogue& files = station.catalogue;
    ExclusiveWriteSection section(station, station.paths.IListPath);
    InventoryFilesOpen open(files);
    if (in) {
        // As a receipt: the movement first, then its units.
        outcome.units = std::max(quantity, 0);
        // The movement holds the value of all its units together: 3 units at 12.50 are journaled
        // as 37.50. A negative quantity is journaled as 0 units.
        outcome.journalRecord = AppendInventoryMovement(
            station, movement(partNumber, QStringLiteral("SC"), QStringLiteral("OF"), outcome.units,
                              unitValue * outcome.units, day));
        AppendInventoryUnits(station, newUnit(QStringLiteral("OF"), partNumber, item.Description, day, unitValue, 0,
                                              QStringLiteral("SC")),
                             quantity);
        return outcome;
    }
    double value = 0;
    const StockRange range = FindInventoryListRange(files, ExactPartKey(partNumber));
    // Only units standing in the office are counted, so a correction of 5 that finds 3 marks 3 and
    // journals 3. The caller sees the difference in outcome.units.
    for (qint64 r = range.first; range.count > 0 && r <= range.last && outcome.units < quantity; ++r) {
        InventoryListRecord unit = ReadInventoryUnit(files, r);
        if (!sameText(unit.Location, QStringLiteral("OF")))
            continue;
        unit.Location = QStringLiteral("--");
        files.putRecord(stockfiles::IList, r, unit.toRecord());
        ++outcome.units;
        // Units going out are valued at their own cost and shipping; unitValue plays no part in
        // this direction.
        value += double(unit.Cost) + double(unit.ShippingShare);
    }
    outcome.journalRecord = AppendInventoryMovement(
        station, movement(partNumber, QStringLiteral("OF"), QStringLiteral("SC"), outcome.units, value, day));
    return outcome;
}

UsageCancelled CancelUsage(Station& station, const InventoryState& state, qint32 stockRecord)
{
    Catalogue& files = station.catalogue;
    const QString truck = TrimBlanks(state.SlctdTrck);
    StockListRecord item;
    {
        // The catalogue is read and closed before the two sections are taken, which keeps the time
        // they are held short.
        StockListFilesOpen open(files);
        item = ReadStockListRecord(files, stockRecord);
    }
    const QString part = ControllingPartNumber(item);
    UsageCancelled done = UsageCancelled::NoUsage;
    {
        // IList's section before IJrnl's, as every writer of the two takes them.
        ExclusiveWriteSection listSection(station, station.paths.IListPath);
        ExclusiveWriteSection journalSection(station, station.paths.IJrnlPath);
        InventoryFilesOpen open(files);
        double value = 0;
        for (NewestFirstScan scan(files, stockfiles::IJrnl); scan.next();) {
            // The mark is tested on the raw bytes, so only usages are unpacked into a full record.
            if (!isUsageRecord(scan.record()))
                continue;
            InventoryJournalRecord usage = InventoryJournalRecord::fromRecord(scan.recordBytes());
            if (!sameText(usage.PartNumber, part) || !sameText(usage.From, truck))
                continue;
            // Saved before the entry is blanked, because it is the only price left if the unit has
            // to be created anew.
            value = double(usage.Value);
            // The entry is overwritten in place, so the other movements keep their record numbers.
            // As its To is no longer "$$", isUsageRecord passes over it next time, and a second
            // cancellation reaches the next older usage of the part by this truck.
            usage.PartNumber = QStringLiteral("VOIDED");
            usage.From = QStringLiteral("--");
            usage.To = QStringLiteral("--");
            usage.Quantity = 0;
            usage.Value = 0;
            files.putRecord(stockfiles::IJrnl, scan.recordNumber(), usage.toRecord());
            done = UsageCancelled::UnitRestored;
            break;
        }
        if (done == UsageCancelled::UnitRestored) {
            // Movements are written without the record number of their unit, so the unit is looked
            // for by part number and the "--" mark. It need not be the very one that was used.
            InventoryUnitFound removed =
                FindInventoryUnitAtLocation(station, ExactPartKey(part), QStringLiteral("--"), false);
            if (removed.recordNumber > 0) {
                removed.unit.Location = truck;
                files.putRecord(stockfiles::IList, removed.recordNumber, removed.unit.toRecord());
            } else {
                // The journal keeps cost and shipping as one sum, so the whole value becomes the
                // new unit's cost and its share is 0. The usage does not name the supplier either,
                // hence "--".
                AppendInventoryUnits(station, newUnit(truck, part, item.Description, today(station), value, 0,
                                                      QStringLiteral("--")));
                done = UsageCancelled::UnitRecreated;
            }
        }
    }
    // Told once both sections are given back.
    if (done == UsageCancelled::NoUsage)
        station.env.dialogs->tell(QString::fromLatin1(NoUsageToVoidMessage), Icon::None,
                                  QString::fromLatin1(InventorySorryTitle));
    else if (done == UsageCancelled::UnitRecreated)
        station.env.dialogs->tell(QString::fromLatin1(UsageUnitRecreatedMessage));
    return done;
}

// Only builds the labels; printing them is left to the caller. The lists run in parallel: each
// unit adds one entry to every list, so the same index means the same label throughout.
ReceiptLabels PrintLabels(Station& station, const InventoryState& state)
{
    ReceiptLabels run;
    PartLabelArrays& l = run.labels;
    const QString received = FormatShortDate(today(station));
    const QString supplier = PadToLength(state.SpplrAbrv, SupplierListEntry::AbbreviationWidth);
    StockListFilesOpen open(station.catalogue);
    for (int n = 1; n <= state.EntryCnt; ++n) {
        const StockListRecord item = ReadStockListRecord(station.catalogue, EntryAt(state.NeedsStockRecord, n));
        const double cost = numberIn(EntryAt(state.ReceivedUnitCosts, n));
        // Cost and share are both amounts for one unit, so the total is too: 5 and 2 give 7 on
        // each label, whatever the quantity.
        const double total = cost + EntryAt(state.ReceivedShippingShares, n).toDouble();
        const double quantity = numberIn(EntryAt(state.ReceivedQuantities, n));
        // The loop body does not run for a quantity of 0 or less, so such a line gets no labels.
        for (int k = 1; k <= quantity; ++k) {
            ++run.count;
            l.Supplier << supplier;
            l.OemNmbr << EntryAt(state.ReceivedOemNumbers, n);
            l.IndNmbr << EntryAt(state.ReceivedIndNumbers, n);
            l.JsNmbr << EntryAt(state.ReceivedOtherNumbers, n);
            l.ItemDescription << EntryAt(state.ReceivedDescriptions, n);
            l.ApplctnMake << item.Mk;
            l.ApplctnType << item.Tp;
            l.PurchaseDate << received;
            l.QtyPerStndrdTruck << item.Trk;
            l.QtyStoreRoom << item.Sto;
            l.NominalCost << cost;
            l.TotalCost << total;
            l.PriceNormal << item.Retail;
            l.PriceDiscount << item.Dscnt;
        }
    }
    return run;
}

bool RcrdShpmnt(Station& station, InventoryState& state, QObject* owner)
{
    // All lines are checked before the first write, so a quantity refused on the last line cannot
    // leave the earlier ones recorded.
    for (int n = 1; n <= state.EntryCnt; ++n) {
        const double quantity = numberIn(EntryAt(state.ReceivedQuantities, n));
        if (quantity < std::numeric_limits<qint16>::min() || quantity > std::numeric_limits<qint16>::max()) {
            station.env.dialogs->tell(QuantityTooLargeMessage(EntryAt(state.ReceivedQuantities, n)), Icon::None,
                                      QString::fromLatin1(InventorySorryTitle));
            return false;
        }
    }
    const double day = today(station);
    {
        // One section spans the whole receipt, so no other station that honours it can change the
        // unit list between two of its lines.
        ExclusiveWriteSection section(station, station.paths.IListPath);
        InventoryFilesOpen open(station.catalogue);
        for (int n = 1; n <= state.EntryCnt; ++n) {
            // Halves go to the even number under the default rounding mode: 2.5 becomes 2 and 3.5
            // becomes 4. Movement and units both use this one rounded count, so they agree.
            const int quantity = int(std::nearbyint(numberIn(EntryAt(state.ReceivedQuantities, n))));
            const double cost = numberIn(EntryAt(state.ReceivedUnitCosts, n));
            const double share = EntryAt(state.ReceivedShippingShares, n).toDouble();
            // The units are booked under the first of the line's three numbers that is not blank,
            // tried in the order shown.
            const QString part =
                GetFirstNonBlank(EntryAt(state.ReceivedOemNumbers, n), EntryAt(state.ReceivedIndNumbers, n),
                                 EntryAt(state.ReceivedOtherNumbers, n));
            // The movement before its units: a station stopped between the two leaves a
            // receipt without units, never units that no movement brought in.
            AppendInventoryMovement(station, movement(TrimBlanks(part), state.SpplrAbrv, QStringLiteral("OF"),
                                                      quantity, (cost + share) * quantity, day));
            // Each unit keeps its cost and share apart, while the movement holds their sum times
            // the quantity: 4 units at 5 and 2 are journaled as 28, and each unit stores 5 and 2.
            AppendInventoryUnits(station, newUnit(QStringLiteral("OF"), TrimBlanks(part),
                                                  EntryAt(state.ReceivedDescriptions, n), day, cost, share,
                                                  state.SpplrAbrv),
                                 quantity);
        }
    }
    // Asked after the block above has ended, so other stations do not wait on the section while
    // the user decides.
    DialogRequest question;
    question.text = QString::fromLatin1(ShipmentSortQuestion);
    question.buttons = Buttons::YesNoCancel;
    question.owner = owner;
    // No and Cancel both just leave the sort for later. The receipt is already written by now, so
    // the result is true whatever the answer.
    if (station.env.dialogs->ask(question).button == int(Answer::Yes))
        SortCheckInventory(station, owner);
    return true;
}

TransferOutcome RcrdTrnsfrs(Station& station, InventoryState& state)
{
    TransferOutcome outcome;
    const QString truck = TrimBlanks(state.SlctdTrck);
    const QString office = QStringLiteral("OF");
    QString location;
    QString source;
    QString from;
    QString to;
    // source is where a unit must still stand to be moved, location is its new place in the list,
    // and from and to go into the journal. The last two places differ when a unit leaves stock: a
    // usage puts "--" in the list but "$$" in the journal, the mark CancelUsage later searches
    // for.
    switch (state.Transfer) {
    case TransferEvent::Usage:
        location = QStringLiteral("--");
        source = from = truck;
        to = QStringLiteral("$$");
        break;
    case TransferEvent::Reclaim:
        location = to = office;
        source = from = truck;
        break;
    case TransferEvent::ReturnToSupplier:
        location = QStringLiteral("--");
        source = from = office;
        to = state.SpplrAbrv;
        break;
    case TransferEvent::Disbursement:
        location = to = truck;
        source = from = office;
        break;
    // Leaves before any file is opened, with both result lists empty.
    case TransferEvent::None:
        return outcome;
    }
    const double day = today(station);
    QStringList named;
    {
        Catalogue& files = station.catalogue;
        ExclusiveWriteSection section(station, station.paths.IListPath);
        InventoryFilesOpen open(files);
        const qint64 units = files.recordCount(stockfiles::IList);
        for (const PickedUnit& picked : state.PickedUnits) {
            // A record number outside the file, as after the list has become shorter, gives a
            // blank unit instead of a read past the end; the check below then judges it like the
            // others.
            InventoryListRecord unit = picked.UnitRecord >= 1 && picked.UnitRecord <= units
                                           ? ReadInventoryUnit(files, picked.UnitRecord)
                                           : InventoryListRecord();
            // Both tests are needed. The location shows that the unit has not been moved, and the
            // part number shows that the record does not now hold a different part.
            if (!sameText(unit.Location, source) || CompareStockTexts(unit.PartNumber, picked.PartNumber) != 0) {
                outcome.skipped << picked.UnitRecord;
                named << TrimBlanks(picked.PartNumber) + QLatin1Char(' ') + TrimBlanks(picked.Description);
                continue;
            }
            unit.Location = location;
            // The date in stock starts afresh with each move, while Purchased keeps the day the
            // unit was bought.
            unit.InStockSince = day;
            files.putRecord(stockfiles::IList, picked.UnitRecord, unit.toRecord());
            // Journals the part number and value of the unit just read from the file, not those
            // noted when it was picked.
            AppendInventoryMovement(station, movement(unit.PartNumber, from, to, 1,
                                                      double(unit.Cost) + double(unit.ShippingShare), day));
            outcome.moved << picked.UnitRecord;
        }
    }
    // One message names all the units left behind; those that passed the check have already been
    // moved and are not undone.
    if (!named.isEmpty())
        station.env.dialogs->tell(UnitsMovedMeanwhileMessage(named), Icon::None, QString::fromLatin1(InventorySorryTitle));
    return outcome;
}

} // namespace wf
