#include "files/stockfiles.h"

#include "core/catalogue.h"
#include "core/openforscope.h"
#include "core/records.h"
#include "core/station.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace wf {

namespace {

bool isStockBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0);
}

QStringView trimStockText(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isStockBlank(text.at(start)))
        ++start;
    while (end > start && isStockBlank(text.at(end - 1)))
        --end;
    return QStringView(text).mid(start, end - start);
}

// The key field of a record, read from the record's head only.
QString stockKeyField(const Catalogue& files, int number, qint64 recordNumber, int offset, int width)
{
    RecordReader reader(files.getRecordHead(number, recordNumber, offset + width), files.pathOf(number));
    reader.skip(offset);
    return reader.fixedText(width);
}

// The two searches by halving over records 1 to N of a file sorted by one text field.
StockRange findSortedRange(const Catalogue& files, int number, int offset, int width, const QString& key)
{
    const qint64 records = files.recordCount(number);
    const qsizetype keyLength = key.size();
    const auto probe = [&](qint64 recordNumber) {
        return stockKeyField(files, number, recordNumber, offset, width).left(keyLength);
    };
    qint64 lo = 0;
    qint64 hi = records + 1;
    while (hi - lo >= 2) {
        const qint64 mid = lo + (hi - lo) / 2;
        if (CompareStockTexts(key, probe(mid)) < 0)
            hi = mid;
        else
            lo = mid;
    }
    const qint64 last = lo;
    lo = 0;
    hi = last + 1;
    while (hi - lo >= 2) {
        const qint64 mid = lo + (hi - lo) / 2;
        if (CompareStockTexts(probe(mid), key) < 0)
            lo = mid;
        else
            hi = mid;
    }
    StockRange range;
    range.first = hi;
    range.last = last;
    range.count = std::max<qint64>(0, last - hi + 1);
    return range;
}

bool atStockLocation(const InventoryListRecord& unit, const QString& location)
{
    return location == QLatin1String(stockfiles::AnyLocation) ||
           unit.Location.compare(location, Qt::CaseInsensitive) == 0;
}

// Visits the units of the part's run in record order until the visitor says stop.
void visitUnitsAtLocation(Station& station, const QString& partNumber, const QString& location, bool openFiles,
                          const std::function<bool(qint64, const InventoryListRecord&)>& visit)
{
    std::optional<InventoryFilesOpen> open;
    if (openFiles)
        open.emplace(station.catalogue);
    const StockRange range = FindInventoryListRange(station.catalogue, partNumber);
    for (qint64 n = range.first; range.count > 0 && n <= range.last; ++n) {
        const InventoryListRecord unit =
            InventoryListRecord::fromRecord(station.catalogue.getRecord(stockfiles::IList, n));
        if (atStockLocation(unit, location) && !visit(n, unit))
            return;
    }
}

} // namespace

QByteArray StockListRecord::toRecord() const
{
    RecordWriter writer;
    writer.fixedText(Oem, OemWidth)
        .fixedText(Ind, IndWidth)
        .fixedText(Othr, OthrWidth)
        .fixedText(Mk, 2)
        .fixedText(Tp, 2)
        .fixedText(Description, DescriptionWidth)
        .fixedText(Retail, PriceWidth)
        .fixedText(Dscnt, PriceWidth)
        .fixedText(Trk, QuantityWidth)
        .fixedText(Sto, QuantityWidth)
        .fixedText(TruckMark, 1)
        .fixedText(OtherMark, 1)
        .fixedText(TruckType1Min, QuantityWidth)
        .fixedText(TruckType2Min, QuantityWidth)
        .fixedText(TruckType3Min, QuantityWidth)
        .padTo(Length);
    return writer.data();
}

StockListRecord StockListRecord::fromRecord(const QByteArray& record)
{
    RecordReader reader(record, QStringLiteral("StckList"));
    StockListRecord item;
    item.Oem = reader.fixedText(OemWidth);
    item.Ind = reader.fixedText(IndWidth);
    item.Othr = reader.fixedText(OthrWidth);
    item.Mk = reader.fixedText(2);
    item.Tp = reader.fixedText(2);
    item.Description = reader.fixedText(DescriptionWidth);
    item.Retail = reader.fixedText(PriceWidth);
    item.Dscnt = reader.fixedText(PriceWidth);
    item.Trk = reader.fixedText(QuantityWidth);
    item.Sto = reader.fixedText(QuantityWidth);
    item.TruckMark = reader.fixedText(1);
    item.OtherMark = reader.fixedText(1);
    item.TruckType1Min = reader.fixedText(QuantityWidth);
    item.TruckType2Min = reader.fixedText(QuantityWidth);
    item.TruckType3Min = reader.fixedText(QuantityWidth);
    reader.skip(ReservedWidth);
    return item;
}

QByteArray StockListIndexRecord::toRecord() const
{
    RecordWriter writer;
    writer.fixedText(Key, KeyWidth).fixedText(Text, TextWidth).fixedText(Source, 1).fixedText(Kind, 1);
    writer.int16(StockRecord).padTo(Length);
    return writer.data();
}

StockListIndexRecord StockListIndexRecord::fromRecord(const QByteArray& record)
{
    RecordReader reader(record, QStringLiteral("StckIndx"));
    StockListIndexRecord entry;
    entry.Key = reader.fixedText(KeyWidth);
    entry.Text = reader.fixedText(TextWidth);
    entry.Source = reader.fixedText(1);
    entry.Kind = reader.fixedText(1);
    entry.StockRecord = reader.int16();
    reader.skip(ReservedWidth);
    return entry;
}

QByteArray InventoryListRecord::toRecord() const
{
    RecordWriter writer;
    writer.fixedText(Location, LocationWidth)
        .fixedText(PartNumber, PartNumberWidth)
        .fixedText(Description, DescriptionWidth)
        .date(Purchased)
        .date(InStockSince)
        .single(Cost)
        .single(ShippingShare)
        .fixedText(Supplier, SupplierWidth)
        .padTo(Length);
    return writer.data();
}

InventoryListRecord InventoryListRecord::fromRecord(const QByteArray& record)
{
    RecordReader reader(record, QStringLiteral("IList"));
    InventoryListRecord unit;
    unit.Location = reader.fixedText(LocationWidth);
    unit.PartNumber = reader.fixedText(PartNumberWidth);
    unit.Description = reader.fixedText(DescriptionWidth);
    unit.Purchased = reader.date();
    unit.InStockSince = reader.date();
    unit.Cost = reader.single();
    unit.ShippingShare = reader.single();
    unit.Supplier = reader.fixedText(SupplierWidth);
    reader.skip(ReservedWidth);
    return unit;
}

QByteArray InventoryJournalRecord::toRecord() const
{
    RecordWriter writer;
    writer.fixedText(PartNumber, PartNumberWidth)
        .fixedText(From, PlaceWidth)
        .fixedText(To, PlaceWidth)
        .int16(Quantity)
        .single(Value)
        .date(MovedOn)
        .padTo(Length);
    return writer.data();
}

InventoryJournalRecord InventoryJournalRecord::fromRecord(const QByteArray& record)
{
    RecordReader reader(record, QStringLiteral("IJrnl"));
    InventoryJournalRecord movement;
    movement.PartNumber = reader.fixedText(PartNumberWidth);
    movement.From = reader.fixedText(PlaceWidth);
    movement.To = reader.fixedText(PlaceWidth);
    movement.Quantity = reader.int16();
    movement.Value = reader.single();
    movement.MovedOn = reader.date();
    reader.skip(ReservedWidth);
    return movement;
}

int CompareStockTexts(const QString& a, const QString& b)
{
    const QStringView left = trimStockText(a);
    const QStringView right = trimStockText(b);
    const qsizetype common = std::min(left.size(), right.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t l = left.at(i).toUpper().unicode();
        const char16_t r = right.at(i).toUpper().unicode();
        if (l != r)
            return l < r ? -1 : 1;
    }
    if (left.size() == right.size())
        return 0;
    return left.size() < right.size() ? -1 : 1;
}

StockRange FindStockListIndexRange(const Catalogue& files, const QString& key)
{
    return findSortedRange(files, stockfiles::StckIndx, 0, StockListIndexRecord::KeyWidth, key);
}

StockRange FindInventoryListRange(const Catalogue& files, const QString& partNumber)
{
    return findSortedRange(files, stockfiles::IList, InventoryListRecord::PartNumberOffset,
                           InventoryListRecord::PartNumberWidth, partNumber);
}

InventoryUnitFound FindInventoryUnitAtLocation(Station& station, const QString& partNumber,
                                               const QString& location, bool openFiles)
{
    InventoryUnitFound found;
    visitUnitsAtLocation(station, partNumber, location, openFiles,
                         [&found](qint64 recordNumber, const InventoryListRecord& unit) {
                             found.recordNumber = recordNumber;
                             found.unit = unit;
                             return false;
                         });
    return found;
}

qint64 CountInventoryUnitsAtLocation(Station& station, const QString& partNumber, const QString& location,
                                     bool openFiles)
{
    qint64 count = 0;
    visitUnitsAtLocation(station, partNumber, location, openFiles, [&count](qint64, const InventoryListRecord&) {
        ++count;
        return true;
    });
    return count;
}

bool StockCatalogueIsSetUp(Station& station)
{
    StockListFilesOpen open(station.catalogue);
    return station.catalogue.lengthOf(stockfiles::StckIndx) > StockListIndexRecord::Length;
}

} // namespace wf
