/*
 * Adds records after the last one in the unit and movement files; the write section is entered
 * before the records are counted, so the number taken is still free when the record is written.
 */
#include "inventory/stockmoves.h"

#include "core/catalogue.h"
#include "core/filelock.h"
#include "core/station.h"

namespace wf {

qint64 AppendInventoryUnits(Station& station, const InventoryListRecord& unit, int count)
{
    if (count < 1)
        return 0;
    ExclusiveWriteSection section(station, station.paths.IListPath);
    InventoryFilesOpen open(station.catalogue);
    const qint64 first = station.catalogue.recordCount(stockfiles::IList) + 1;
    const QByteArray record = unit.toRecord();
    QByteArray records;
    records.reserve(qsizetype(record.size()) * count);
    for (int k = 0; k < count; ++k)
        records += record;
    // The copies go out in one write: with 10 units on file and a count of 3, first is 11 and they
    // become records 11 to 13.
    station.catalogue.putRecords(stockfiles::IList, first, records);
    return first;
}

qint64 AppendInventoryMovement(Station& station, const InventoryJournalRecord& movement)
{
    ExclusiveWriteSection section(station, station.paths.IJrnlPath);
    InventoryFilesOpen open(station.catalogue);
    const qint64 record = station.catalogue.recordCount(stockfiles::IJrnl) + 1;
    station.catalogue.putRecord(stockfiles::IJrnl, record, movement.toRecord());
    return record;
}

} // namespace wf
