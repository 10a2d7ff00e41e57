/*
 * Changes single records of the unit list and the journal through one compare-then-write template.
 * ReadUnit and ReadMovement supply a copy of a record; the edit functions take that copy back with
 * its record number, alter a second copy, and hand both to rewrite. The number alone does not
 * identify an entry, because its record may hold something else by the time of the save.
 */
#include "inventory/inventoryedits.h"

#include "core/catalogue.h"
#include "core/filelock.h"
#include "core/station.h"
#include "platform/dialogs.h"

namespace wf {

namespace {

// asClicked is packed by toRecord and compared with the stored record, so it must be the entry as
// it was read, not a copy already edited.
template <typename Record>
RecordEdit rewrite(Station& station, const QString& path, int file, qint64 record, const Record& asClicked,
                   const Record& changed)
{
    {
        // Compare and write share one section, so no other station's write can fall between them.
        // Locals are destroyed in reverse order, so the files close before the section ends.
        ExclusiveWriteSection section(station, path);
        InventoryFilesOpen open(station.catalogue);
        Catalogue& files = station.catalogue;
        // The range test comes first: a record number outside the file is not read and counts as
        // changed.
        if (record >= 1 && record <= files.recordCount(file) &&
            files.getRecord(file, record) == asClicked.toRecord()) {
            files.putRecord(file, record, changed.toRecord());
            return RecordEdit::Written;
        }
    }
    // Told outside the block, so the section is not held while the message is up.
    station.env.dialogs->tell(QString::fromLatin1(ChangedMeanwhileMessage));
    return RecordEdit::ChangedMeanwhile;
}

} // namespace

RecordEdit SaveUnitEdit(Station& station, qint64 record, const InventoryListRecord& asClicked,
                        const QString& location, double inStockSince, const QString& partNumber,
                        const QString& description)
{
    InventoryListRecord unit = asClicked;
    unit.Location = location;
    unit.InStockSince = inStockSince;
    unit.PartNumber = partNumber;
    unit.Description = description;
    return rewrite(station, station.paths.IListPath, stockfiles::IList, record, asClicked, unit);
}

RecordEdit DeleteUnit(Station& station, qint64 record, const InventoryListRecord& asClicked)
{
    InventoryListRecord unit = asClicked;
    // Only the mark changes; the file keeps its length and the other units their record numbers.
    unit.Location = QStringLiteral("--");
    return rewrite(station, station.paths.IListPath, stockfiles::IList, record, asClicked, unit);
}

RecordEdit ChangeMovementQuantity(Station& station, qint64 record, const InventoryJournalRecord& asClicked,
                                  qint16 quantity)
{
    InventoryJournalRecord movement = asClicked;
    movement.Quantity = quantity;
    return rewrite(station, station.paths.IJrnlPath, stockfiles::IJrnl, record, asClicked, movement);
}

InventoryJournalRecord ReadMovement(Station& station, qint64 record)
{
    InventoryFilesOpen open(station.catalogue);
    Catalogue& files = station.catalogue;
    return record >= 1 && record <= files.recordCount(stockfiles::IJrnl)
               ? InventoryJournalRecord::fromRecord(files.getRecord(stockfiles::IJrnl, record))
               : InventoryJournalRecord();
}

InventoryListRecord ReadUnit(Station& station, qint64 record)
{
    InventoryFilesOpen open(station.catalogue);
    return ReadInventoryUnit(station.catalogue, record);
}

} // namespace wf
