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
        // From the read of the item to the writes of both records no other station
        // sorts, deletes or records the catalogue.
        ExclusiveWriteSection listSection(station, station.paths.StckListPath);
        ExclusiveWriteSection auxSection(station, station.paths.StckAuxPath);
        StockListFilesOpen open(files);
        if (record >= 1 && record <= files.recordCount(stockfiles::StckList)) {
            StockListRecord item = ReadStockListRecord(files, record);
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

                files.putRecord(stockfiles::StckList, record, item.toRecord());
                files.putRecord(stockfiles::StckAux, record, aux.toRecord());
                return SupplementSave::Written;
            }
        }
    }
    station.env.dialogs->tell(QString::fromLatin1(EntryChangedMeanwhileMessage));
    return SupplementSave::ChangedMeanwhile;
}

} // namespace wf
