#include "inventory/stocksupplement.h"

#include "core/catalogue.h"
#include "core/filelock.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/station.h"
#include "core/text.h"
#include "inventory/stockcatalogue.h"
#include "inventory/stockuse.h"
#include "platform/dialogs.h"

namespace wf {

namespace {

// A field as the panel shows it: the zero bytes of a field no writer filled read as
// blanks, and the blanks are trimmed.
QString trimmedField(QString field)
{
    field.replace(QChar(0), QLatin1Char(' '));
    return TrimBlanks(field);
}

bool sameControllingNumber(const QString& a, const QString& b)
{
    return trimmedField(a).compare(trimmedField(b), Qt::CaseInsensitive) == 0;
}

Currency costOf(const QString& text)
{
    const std::optional<double> value = ConvertToNumber(text);
    return Currency::fromDouble(value.value_or(0));
}

// The notes box keeps its lines apart by LF; the record by CR LF.
QString notesOfRecord(QString notes) { return notes.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }
QString notesOfBox(QString notes) { return notes.replace(QStringLiteral("\n"), QStringLiteral("\r\n")); }

// The catalogue with item `record` and its supplement replaced; a supplement file
// that ends before the item's record is filled up to it with zero bytes, as a write
// past its end leaves them.
StockCatalogueFiles withRecords(const StockCatalogueFiles& old, qint64 record, const StockListRecord& item,
                                const StockAuxRecord& aux)
{
    StockCatalogueFiles now = old;
    now.list.replace((record - 1) * StockListRecord::Length, StockListRecord::Length, item.toRecord());
    const qint64 at = (record - 1) * StockAuxRecord::Length;
    if (now.aux.size() < at + StockAuxRecord::Length)
        now.aux.resize(at + StockAuxRecord::Length, '\0');
    now.aux.replace(at, StockAuxRecord::Length, aux.toRecord());
    return now;
}

} // namespace

SupplementLoaded ReadSupplement(Station& station, qint64 record)
{
    SupplementLoaded loaded;
    Catalogue& files = station.catalogue;
    StockListFilesOpen open(files);
    loaded.item = ReadStockListRecord(files, record);
    if (trimmedField(loaded.item.OtherMark) == QLatin1String("O"))
        loaded.aux = StockAuxRecord::fromRecord(files.getRecord(stockfiles::StckAux, record));
    return loaded;
}

QString SupplementCostText(Currency cost)
{
    return cost.units == 0 ? QString() : FormatNumber(cost.toDouble(), QStringLiteral("General Number"));
}

std::array<QString, SupplementOtherBoxes> SupplementBoxTexts(const StockAuxRecord& aux)
{
    std::array<QString, SupplementOtherBoxes> boxes;
    boxes[0] = trimmedField(aux.BinOffice);
    boxes[1] = trimmedField(aux.BinTruck);
    boxes[2] = trimmedField(aux.BestVendor);
    boxes[3] = SupplementCostText(aux.IdealCost);
    boxes[4] = SupplementCostText(aux.MaximumCost);
    for (int i = 0; i < StockAuxRecord::PartNumberCount; ++i)
        boxes[size_t(5 + i)] = trimmedField(aux.OtherPartNumbers[size_t(i)]);
    boxes[10] = notesOfRecord(trimmedField(aux.Notes));
    return boxes;
}

bool IsSupplementQuantity(const QString& text)
{
    const QString quantity = TrimBlanks(text);
    return quantity.isEmpty() || IsWholeNumber(quantity) || quantity.compare(QLatin1String("SU"), Qt::CaseInsensitive) == 0;
}

int FirstRefusedTruckBox(const SupplementEntries& entries)
{
    for (int k = 0; k < SupplementTruckBoxes; ++k)
        if (entries.truckEnabled[size_t(k)] && !IsSupplementQuantity(entries.truckMinimums[size_t(k)]))
            return k;
    return -1;
}

SupplementSave RecordSupplement(Station& station, qint64 record, const QString& controllingAsLoaded,
                                const SupplementEntries& entries)
{
    Catalogue& files = station.catalogue;
    {
        // From the read of the item to the replacement of both files no other station
        // sorts, deletes or records the catalogue.
        ExclusiveWriteSection listSection(station, station.paths.StckListPath);
        ExclusiveWriteSection auxSection(station, station.paths.StckAuxPath);
        const StockCatalogueFiles old = ReadStockCatalogueFiles(files);
        if (record >= 1 && record <= old.list.size() / StockListRecord::Length) {
            StockListRecord item = StockListRecord::fromRecord(
                old.list.mid((record - 1) * StockListRecord::Length, StockListRecord::Length));
            if (sameControllingNumber(ControllingPartNumber(item), controllingAsLoaded)) {
                std::array<QString*, SupplementTruckBoxes> minimums = {&item.TruckType1Min, &item.TruckType2Min,
                                                                       &item.TruckType3Min};
                for (int k = 0; k < SupplementTruckBoxes; ++k)
                    if (entries.truckEnabled[size_t(k)])
                        *minimums[size_t(k)] = TrimBlanks(entries.truckMinimums[size_t(k)]);
                const bool typeOne = entries.truckEnabled[0] && !TrimBlanks(entries.truckMinimums[0]).isEmpty();
                item.TruckMark = typeOne ? QStringLiteral("T") : QString();
                bool other = false;
                for (const QString& text : entries.others)
                    other = other || !TrimBlanks(text).isEmpty();
                item.OtherMark = other ? QStringLiteral("O") : QString();

                const auto& o = entries.others;
                StockAuxRecord aux;
                aux.BinOffice = TrimBlanks(o[0]);
                aux.BinTruck = TrimBlanks(o[1]);
                aux.BestVendor = TrimBlanks(o[2]);
                aux.IdealCost = costOf(o[3]);
                aux.MaximumCost = costOf(o[4]);
                for (int i = 0; i < StockAuxRecord::PartNumberCount; ++i)
                    aux.OtherPartNumbers[size_t(i)] = TrimBlanks(o[size_t(5 + i)]);
                aux.Notes = notesOfBox(TrimBlanks(o[10]));

                // The item's marks and its supplement are replaced as one set: a station
                // stopped between two writes in place would leave an "O" over another
                // save's supplement, or over none.
                ReplaceStockCatalogueFiles(station, withRecords(old, record, item, aux), old);
                return SupplementSave::Written;
            }
        }
    }
    station.env.dialogs->tell(QString::fromLatin1(EntryChangedMeanwhileMessage));
    return SupplementSave::ChangedMeanwhile;
}

} // namespace wf
