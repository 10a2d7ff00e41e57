#include "files/partsrequest.h"

#include "core/catalogue.h"
#include "core/filelock.h"
#include "core/openforscope.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"

namespace wf {

namespace {

// PrtsRqst and PrtsPrcs open for one piece of work, closed however it ends (unless
// they were open before).
class PartsCatalogOpen : public OpenForScope {
public:
    explicit PartsCatalogOpen(Catalogue& files)
        : OpenForScope(files, partsrequest::PrtsRqst, [&files] { files.OpenPartsCatalogFiles(); },
                       [&files] { files.ClosePartsCatalogFiles(); })
    {
    }
};

} // namespace

QByteArray PartsRequestRecord::toRecord() const
{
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
    ExclusiveWriteSection section(station, station.paths.PrtsRqstPath);
    PartsCatalogOpen open(station.catalogue);
    const qint64 recordNumber = station.catalogue.recordCount(partsrequest::PrtsRqst) + 1;
    station.catalogue.putRecord(partsrequest::PrtsRqst, recordNumber, request.toRecord());
    return recordNumber;
}

bool IsSameRequest(const PartsRequestRecord& found, const PartsRequestRecord& written)
{
    const PartsRequestRecord stored = PartsRequestRecord::fromRecord(written.toRecord());
    return found.InvNmbr == stored.InvNmbr && found.RqstNmbr == stored.RqstNmbr && found.RqstDate == stored.RqstDate &&
           TrimBlanks(found.Tech) == TrimBlanks(stored.Tech);
}

void AppendPartsRequestToSet(Station& station, const PartsRequestRecord& request, int units,
                             QList<WrittenPartsRequest>& set)
{
    Catalogue& files = station.catalogue;
    ExclusiveWriteSection section(station, station.paths.PrtsRqstPath);
    PartsCatalogOpen open(files);
    qint64 last = files.recordCount(partsrequest::PrtsRqst);
    const QByteArray record = request.toRecord();
    QList<WrittenPartsRequest> added;
    for (int unit = 0; unit < units; ++unit) {
        files.putRecord(partsrequest::PrtsRqst, ++last, record);
        added.append({last, request});
    }
    for (WrittenPartsRequest& earlier : set) {
        PartsRequestRecord found = PartsRequestRecord::fromRecord(files.getRecord(partsrequest::PrtsRqst, earlier.record));
        if (!IsSameRequest(found, earlier.request))
            continue;
        found.RqstQty = request.RqstQty;
        files.putRecord(partsrequest::PrtsRqst, earlier.record, found.toRecord());
        earlier.request.RqstQty = request.RqstQty;
    }
    set.append(added);
}

PartsRequestRecord ReadPartsRequest(Station& station, qint64 recordNumber)
{
    PartsCatalogOpen open(station.catalogue);
    return PartsRequestRecord::fromRecord(station.catalogue.getRecord(partsrequest::PrtsRqst, recordNumber));
}

} // namespace wf
