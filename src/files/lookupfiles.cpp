/*
 * Maps the model and part records to their structs through one compile-time layout for each kind,
 * used for both encoding and decoding. Whole records go from a view through fromRecord, while the
 * key readers decode just the leading bytes. The key therefore has to stay the first field of each
 * layout.
 */
#include "files/lookupfiles.h"

#include "core/errors.h"
#include "core/readview.h"
#include "platform/cp1252.h"

namespace wf {

namespace {

constexpr auto LookupModelFields = [] {
    using namespace fields;
    using R = LookupModelRecord;
    // The order here is the order in the record: 26 + 2 + 2 + 10 + 38 * 4 = 192 bytes.
    return layout<R>(text(&R::ModelKey, R::KeyWidth), int16(&R::TypeIndex), int16(&R::BrandIndex),
                     text(&R::FicheRef, R::FicheRefWidth), array(&R::PartRecords, fields::int32()));
}();
// A width changed without the record length stops the build here instead of shifting the fields of
// the supplied data.
static_assert(LookupModelFields.bytes() == LookupModelRecord::Length);

constexpr auto LookupPartFields = [] {
    using namespace fields;
    using R = LookupPartRecord;
    // With 8 bytes to a currency amount: 16 + 20 + 2 + 3 * 8 + 42 + 4 + 4 + 16 = 128 bytes.
    return layout<R>(text(&R::PartNumber, R::KeyWidth), text(&R::Description, R::DescriptionWidth),
                     int16(&R::MakeIndex), currency(&R::Cost), currency(&R::ListPrice), currency(&R::ThirdPrice),
                     text(&R::MoreInfo, R::MoreInfoWidth), int32(&R::SubstituteRecord1),
                     int32(&R::SubstituteRecord2), filler(R::ReservedWidth));
}();
static_assert(LookupPartFields.bytes() == LookupPartRecord::Length);

} // namespace

QByteArray LookupModelRecord::toRecord() const
{
    return LookupModelFields.encode(*this);
}

LookupModelRecord LookupModelRecord::fromRecord(const QByteArray& record)
{
    return LookupModelFields.decode(record, QStringLiteral("Models"));
}

QByteArray LookupPartRecord::toRecord() const
{
    return LookupPartFields.encode(*this);
}

LookupPartRecord LookupPartRecord::fromRecord(const QByteArray& record)
{
    return LookupPartFields.decode(record, QStringLiteral("Parts"));
}

LookupModelRecord LookupModelAt(const ReadView& models, qint64 n)
{
    return LookupModelRecord::fromRecord(models.record(n));
}

LookupPartRecord LookupPartAt(const ReadView& parts, qint64 n)
{
    return LookupPartRecord::fromRecord(parts.record(n));
}

namespace {

void checkRecordNumber(const ReadView& view, qint64 n)
{
    // Tested before recordData is used, since the key is read straight from what that returns. An
    // empty view has count 0, so it refuses every number.
    if (n < 1 || n > view.recordCount())
        throw FileError(err::BadRecordNumber);
}

} // namespace

QString LookupModelKeyAt(const ReadView& models, qint64 n)
{
    checkRecordNumber(models, n);
    // The key is the first field, so its 26 bytes start where the record does.
    return fromCp1252(models.recordData(n), LookupModelRecord::KeyWidth);
}

QString LookupPartNumberAt(const ReadView& parts, qint64 n)
{
    checkRecordNumber(parts, n);
    return fromCp1252(parts.recordData(n), LookupPartRecord::KeyWidth);
}

} // namespace wf
