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

namespace {

constexpr auto PartsRequestFields = [] {
    using namespace fields;
    using R = PartsRequestRecord;
    return layout<R>(int16(&R::Mark), int32(&R::InvNmbr), int16(&R::RqstNmbr), int16(&R::RqstQty),
                     date(&R::RqstDate), text(&R::Tech, R::TechWidth), text(&R::Customer, R::CustomerWidth),
                     text(&R::ItemType, R::ItemTypeWidth), text(&R::Make, R::MakeWidth), text(&R::Model, R::ModelWidth),
                     text(&R::Serial, R::SerialWidth), text(&R::Description, R::DescriptionWidth),
                     text(&R::RqstStatus, R::RqstStatusWidth), text(&R::Notes, R::NotesWidth),
                     array(&R::LineLinks, int32()));
}();
static_assert(PartsRequestFields.bytes() == PartsRequestRecord::Length);

} // namespace

QByteArray PartsRequestRecord::toRecord() const
{
    return PartsRequestFields.encode(*this);
}

PartsRequestRecord PartsRequestRecord::fromRecord(const QByteArray& record)
{
    return PartsRequestFields.decode(record, QStringLiteral("PrtsRqst"));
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
