/*
 * Converts a parts request to and from its fixed-layout record, and appends or reads one such
 * record in PrtsRqst. toRecord and fromRecord go through the fields in the same order and widths,
 * which is what makes the stored bytes readable again. Both station functions open the catalogue
 * only for their own duration through PartsCatalogOpen, and the append also holds the file's
 * exclusive write section.
 */
#include "parts/partsrequest.h"

#include "core/catalogue.h"
#include "core/filelock.h"
#include "core/openforscope.h"
#include "core/records.h"
#include "core/station.h"

namespace wf {

namespace {

// PrtsRqst and PrtsPrcs open for one piece of work, closed however it ends (unless
// they were open before).
class PartsCatalogOpen : public OpenForScope {
public:
    // PrtsRqst alone is handed to the base class as the number to go by, while the two calls open
    // and close the whole group.
    explicit PartsCatalogOpen(Catalogue& files)
        : OpenForScope(files, partsrequest::PrtsRqst, [&files] { files.OpenPartsCatalogFiles(); },
                       [&files] { files.ClosePartsCatalogFiles(); })
    {
    }
};

} // namespace

QByteArray PartsRequestRecord::toRecord() const
{
    // The order of calls is the file layout: swapping two fields or changing a width makes records
    // already stored unreadable. The links come last, and the purge overwrites them in place at
    // LineLinksAt, so that offset must match the fields before them.
    RecordWriter writer;
    writer.int16(Mark)
        .int32(InvNmbr)
        .int16(RqstNmbr)
        .int16(RqstQty)
        .date(RqstDate)
        .fixedText(Tech, TechWidth)
        .fixedText(Customer, CustomerWidth)
        .fixedText(ItemType, ItemTypeWidth)
        .fixedText(Make, MakeWidth)
        .fixedText(Model, ModelWidth)
        .fixedText(Serial, SerialWidth)
        .fixedText(Description, DescriptionWidth)
        .fixedText(RqstStatus, RqstStatusWidth)
        .fixedText(Notes, NotesWidth);
    for (const qint32 link : LineLinks)
        writer.int32(link);
    return writer.data();
}

PartsRequestRecord PartsRequestRecord::fromRecord(const QByteArray& record)
{
    RecordReader reader(record, QStringLiteral("PrtsRqst"));
    PartsRequestRecord request;
    request.Mark = reader.int16();
    request.InvNmbr = reader.int32();
    request.RqstNmbr = reader.int16();
    request.RqstQty = reader.int16();
    request.RqstDate = reader.date();
    request.Tech = reader.fixedText(TechWidth);
    request.Customer = reader.fixedText(CustomerWidth);
    request.ItemType = reader.fixedText(ItemTypeWidth);
    request.Make = reader.fixedText(MakeWidth);
    request.Model = reader.fixedText(ModelWidth);
    request.Serial = reader.fixedText(SerialWidth);
    request.Description = reader.fixedText(DescriptionWidth);
    request.RqstStatus = reader.fixedText(RqstStatusWidth);
    request.Notes = reader.fixedText(NotesWidth);
    for (qint32& link : request.LineLinks)
        link = reader.int32();
    return request;
}

qint64 AppendPartsRequest(Station& station, const PartsRequestRecord& request)
{
    // Taken before the records are counted, so two stations appending at once cannot both pick the
    // same number. Being declared first, it is also released last, after the catalogue object is
    // gone.
    ExclusiveWriteSection section(station, station.paths.PrtsRqstPath);
    PartsCatalogOpen open(station.catalogue);
    // Record numbers count from 1: a file of 12 records gets number 13, and an empty one gets 1.
    const qint64 recordNumber = station.catalogue.recordCount(partsrequest::PrtsRqst) + 1;
    station.catalogue.putRecord(partsrequest::PrtsRqst, recordNumber, request.toRecord());
    return recordNumber;
}

PartsRequestRecord ReadPartsRequest(Station& station, qint64 recordNumber)
{
    PartsCatalogOpen open(station.catalogue);
    return PartsRequestRecord::fromRecord(station.catalogue.getRecord(partsrequest::PrtsRqst, recordNumber));
}

} // namespace wf
