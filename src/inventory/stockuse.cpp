/*
 * Turns typed text into find-list lines, a chosen line back into its catalogue record number, and
 * a confirmed quantity into rewritten units and one journal movement. The line's text is the only
 * link between list and item, so StockFindListLine and StockRecordOfFindLine must agree that the
 * record number comes last. Searches for units go through ExactPartKey, and the check-off tests
 * each candidate again with isUnitOf before changing it.
 */
#include "inventory/stockuse.h"

#include "core/catalogue.h"
#include "core/filelock.h"
#include "core/numbers.h"
#include "core/station.h"
#include "core/text.h"
#include "inventory/stockmoves.h"

#include <QSet>

#include <cmath>

namespace wf {

namespace {

// Part numbers go through CompareStockTexts, while locations match with outer blanks and letter
// case ignored.
bool isUnitOf(const InventoryListRecord& unit, const QString& partNumber, const QString& owner)
{
    return CompareStockTexts(unit.PartNumber, partNumber) == 0 &&
           TrimBlanks(unit.Location).compare(TrimBlanks(owner), Qt::CaseInsensitive) == 0;
}

} // namespace

QString ExactPartKey(const QString& partNumber)
{
    // The final true also cuts a longer number to the field's width, so the key has the same
    // length whatever was typed.
    return TrimBlanks(partNumber).leftJustified(InventoryListRecord::PartNumberWidth, QLatin1Char(' '), true);
}

QString StockFindListLine(const StockListIndexRecord& entry)
{
    // Padding and cutting to the full widths keeps the columns aligned and gives left and right
    // below fixed positions to cut from.
    const QString key = entry.Key.leftJustified(StockListIndexRecord::KeyWidth, QLatin1Char(' '), true);
    const QString text = entry.Text.leftJustified(StockListIndexRecord::TextWidth, QLatin1Char(' '), true);
    const QString number = QString::number(entry.StockRecord);
    if (entry.Kind.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0)
        return key + text.left(6) + QStringLiteral("   ") + text.right(12) + QStringLiteral("    ") + number;
    return key.left(11) + QStringLiteral("  ") + text + QStringLiteral("    ") + number;
}

QStringList StockFindListLines(Station& station, const QString& typed)
{
    QStringList lines;
    if (typed.isEmpty())
        return lines;
    Catalogue& files = station.catalogue;
    StockListFilesOpen open(files);
    const std::shared_ptr<const ReadView> index = files.readView(stockfiles::StckIndx);
    const StockRange range = FindStockListIndexRange(*index, typed);
    if (range.count == 0)
        return lines;
    const qint64 upper = range.count > FindListMostLines ? range.first + FindListMostLines - 1 : range.last;
    for (qint64 r = range.first; r <= upper; ++r)
        lines << StockFindListLine(StockListIndexEntryOf(*index, r));
    if (upper < range.last)
        lines << QString::fromLatin1(StockListOverflowLine);
    return lines;
}

qint32 StockRecordOfFindLine(const QString& line)
{
    if (line == QLatin1String(StockListOverflowLine))
        return 0;
    // The number is the last word, so blanks inside the key or text don't matter; a last word that
    // is no positive 32-bit number gives 0.
    const QString last = GetLastWord(TrimBlanks(line));
    bool ok = false;
    const qint32 number = last.toInt(&ok);
    return ok && number > 0 ? number : 0;
}

std::optional<int> StockUseQuantity(const QString& text)
{
    const std::optional<double> value = ConvertToNumber(text);
    // The upper limit is what the movement's 16-bit Quantity can hold. The floor test refuses
    // fractions: 2.5 has the floor 2 and gives nothing.
    if (!value || *value < 1 || *value > 32767 || std::floor(*value) != *value)
        return std::nullopt;
    return int(*value);
}

StockListRecord ReadStockItem(Station& station, qint32 stockRecord)
{
    StockListFilesOpen open(station.catalogue);
    return StockListRecord::fromRecord(station.catalogue.getRecord(stockfiles::StckList, stockRecord));
}

QString ControllingPartNumber(const StockListRecord& item)
{
    return TrimBlanks(GetFirstNonBlank(item.Oem, item.Ind, item.Othr));
}

bool IsSupplyItem(const StockListRecord& item)
{
    return TrimBlanks(item.Trk).compare(QLatin1String("SU"), Qt::CaseInsensitive) == 0;
}

InventoryUnitFound FindStockUnit(Station& station, const QString& partNumber, const QString& owner)
{
    return FindInventoryUnitAtLocation(station, ExactPartKey(partNumber), TrimBlanks(owner), true);
}

qint64 CountStockUnits(Station& station, const QString& partNumber, const QString& owner)
{
    return CountInventoryUnitsAtLocation(station, ExactPartKey(partNumber), TrimBlanks(owner), true);
}

StockUseOutcome RecordStockUse(Station& station, const QString& partNumber, const QString& owner, int quantity,
                               qint64 expectedUnit, double day)
{
    StockUseOutcome outcome;
    if (quantity < 1)
        return outcome;
    Catalogue& files = station.catalogue;
    const QString part = TrimBlanks(partNumber);
    const QString from = TrimBlanks(owner);

    ExclusiveWriteSection listSection(station, station.paths.IListPath);
    InventoryFilesOpen open(files);
    const qint64 units = files.recordCount(stockfiles::IList);
    QList<qint64> candidates;
    // A record number past the present end of IList is dropped, so it is never read.
    if (expectedUnit > 0 && expectedUnit <= units)
        candidates << expectedUnit;
    const StockRange range = FindInventoryListRange(files, ExactPartKey(part));
    // The bounds are used only when the range holds something, and skipping expectedUnit keeps it
    // from being listed twice.
    for (qint64 r = range.first; range.count > 0 && r <= range.last; ++r)
        if (r != expectedUnit)
            candidates << r;

    double value = 0;
    for (qint64 r : candidates) {
        // Candidates can outnumber the request, because units at other locations are listed too
        // and passed over below; the loop ends once enough are taken.
        if (outcome.taken() >= quantity)
            break;
        InventoryListRecord unit = ReadInventoryUnit(files, r);
        if (!isUnitOf(unit, part, from))
            continue;
        // The unit is rewritten in place and no record is removed, so the remaining candidate
        // numbers stay valid.
        unit.Location = QStringLiteral("--");
        unit.InStockSince = day;
        files.putRecord(stockfiles::IList, r, unit.toRecord());
        // Summed as double and narrowed to float once at the end, so rounding doesn't build up
        // unit by unit.
        value += double(unit.Cost) + double(unit.ShippingShare);
        outcome.unitRecords << r;
        outcome.lastUnit = unit;
    }
    if (outcome.taken() == 0)
        return outcome;

    InventoryJournalRecord& movement = outcome.movement;
    movement.PartNumber = TrimBlanks(outcome.lastUnit.PartNumber);
    movement.From = from;
    movement.To = QStringLiteral("$$");
    // The number taken can be below the quantity asked for: with 5 wanted and 3 found, the
    // movement says 3. It never exceeds the request, so a quantity accepted by StockUseQuantity
    // fits the 16 bits.
    movement.Quantity = qint16(outcome.taken());
    movement.Value = float(value);
    movement.MovedOn = day;
    outcome.journalRecord = AppendInventoryMovement(station, movement);
    return outcome;
}

} // namespace wf
