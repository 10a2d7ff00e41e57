/*
 * Turns part requests and supplier boxes into fixed-length records and back, and keeps them in two
 * shared files that are opened and closed together. The append functions enter the write section,
 * open the files, count the records and write at count + 1, in that order. A request refers to its
 * boxes through LineLinks; appending a box does not set a link, which is a separate step using the
 * slot from FirstFreeLinkSlot. The readers for scans bypass the field layouts and use fixed
 * offsets, so layouts and offsets must agree.
 */
#include "files/partsrequest.h"

#include "core/readview.h"

#include "core/catalogue.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/filelock.h"
#include "core/openforscope.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"

#include <QtEndian>

#include <optional>

namespace wf {

namespace {

// The order here is the order on disk, each field starting where the one before it ends:
// RqstStatus at 151 plus 11 bytes puts Notes at 162, and 154 more puts LineLinks at 316. Moving or
// resizing a field also means changing the header's At constants.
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
// Checks the total alone: swapping two fields of equal width, such as ItemType and Make, would
// still compile but misread existing records.
static_assert(PartsRequestFields.bytes() == PartsRequestRecord::Length);

// Packed without alignment gaps: Mark 2, InvNmbr 4, Rqst 11 and Vendor 8 bytes put the double
// InqDate at the odd offset 25.
constexpr auto PartsProcessFields = [] {
    using namespace fields;
    using R = PartsProcessRecord;
    return layout<R>(int16(&R::Mark), int32(&R::InvNmbr), text(&R::Rqst, R::RqstWidth),
                     text(&R::Vendor, R::VendorWidth), date(&R::InqDate), text(&R::Whom, R::WhomWidth),
                     text(&R::Method, R::MethodWidth), text(&R::PartNumber, R::PartNumberWidth),
                     text(&R::Availability, R::AvailabilityWidth), single(&R::Wholesale), single(&R::Retail),
                     date(&R::Confirmed), date(&R::Expected), date(&R::Received), single(&R::Cost),
                     single(&R::Sold), text(&R::Notes, R::NotesWidth));
}();
static_assert(PartsProcessFields.bytes() == PartsProcessRecord::Length);

} // namespace

QByteArray PartsRequestRecord::toRecord() const
{
    return PartsRequestFields.encode(*this);
}

PartsRequestRecord PartsRequestRecord::fromRecord(const QByteArray& record)
{
    return PartsRequestFields.decode(record, QStringLiteral("PrtsRqst"));
}

QByteArray PartsProcessRecord::toRecord() const
{
    return PartsProcessFields.encode(*this);
}

PartsProcessRecord PartsProcessRecord::fromRecord(const QByteArray& record)
{
    return PartsProcessFields.decode(record, QStringLiteral("PrtsPrcs"));
}

qint64 PartsRequestCount(Station& station)
{
    PartsCatalogOpen open(station.catalogue);
    return station.catalogue.recordCount(partsrequest::PrtsRqst);
}

qint64 PartsProcessCount(Station& station)
{
    PartsCatalogOpen open(station.catalogue);
    return station.catalogue.recordCount(partsrequest::PrtsPrcs);
}

bool IsOrderInstruction(const QString& instruction)
{
    // A stored instruction is padded with blanks to its field width, so it is trimmed first; the
    // comparison itself is case-sensitive.
    const QString stored = TrimBlanks(instruction);
    return stored == QLatin1String(PartsInstruction::ShipIfInStock)
           || stored == QLatin1String(PartsInstruction::ShipOrBackOrder);
}

QString ProposedInstruction(const QString& requestStatus)
{
    return QString::fromLatin1(TrimBlanks(requestStatus) == QLatin1String(PartsRequestStatus::Definite)
                                   ? PartsInstruction::ShipIfInStock
                                   : PartsInstruction::PriceAndAvailability);
}

namespace {

// The amount a money box's text begins with, as typed: blanks, a sign and a "$" may
// come first; a comma counts as a thousands separator only between a digit and a group
// of exactly three digits ("1,250" is 1250), any other comma ends the number ("12,50"
// is 12); one decimal point. Nothing when the text does not begin with a digit there.
std::optional<double> leadingAmount(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Answers false past the end of the text, which lets the comma test look four places ahead
    // without a length check. Only ASCII digits count, since isDigit also accepts the digits of
    // other scripts.
    const auto digitAt = [&text, n](qsizetype at) { return at < n && text.at(at).isDigit() && text.at(at).unicode() < 128; };
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    QString number;
    // The sign is read only before the "$": "-$5" gives -5, while "$-5" stops at the minus and
    // gives nothing.
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        number.append(text.at(i++));
    if (i < n && text.at(i) == QLatin1Char('$'))
        ++i;
    bool digits = false;
    // Both commas of "1,250,000" pass, as each is followed by three digits and then a non-digit or
    // the end. In "1,2500" a fourth digit follows, so reading stops with 1.
    while (i < n) {
        if (digitAt(i)) {
            number.append(text.at(i++));
            digits = true;
        } else if (text.at(i) == QLatin1Char(',') && digits && digitAt(i + 1) && digitAt(i + 2) && digitAt(i + 3) &&
                   !digitAt(i + 4)) {
            ++i;
        } else {
            break;
        }
    }
    if (i < n && text.at(i) == QLatin1Char('.')) {
        number.append(QLatin1Char('.'));
        ++i;
        // Digits after the point count too, so ".5" is an amount although no digit stands before
        // the point.
        while (digitAt(i)) {
            number.append(text.at(i++));
            digits = true;
        }
    }
    if (!digits)
        return std::nullopt;
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace

float PseudoVal(const QString& text)
{
    // A blank box must be told apart here, because below this test a missing number and a typed
    // zero both become the marker.
    if (TrimBlanks(text).isEmpty())
        return 0;
    const float value = float(leadingAmount(text).value_or(0));
    // "0" and "abc" both arrive here as 0 and leave as TypedZero, so a stored 0 keeps meaning that
    // nothing was typed.
    return value != 0 ? value : partsmoney::TypedZero;
}

QString PseudoUnVal(float value)
{
    if (value == 0)
        return QString();
    // Has to come before the formatting, which would show the marker as a negative amount,
    // "(0.01)".
    if (value == partsmoney::TypedZero)
        return QStringLiteral("0.00");
    return TrimBlanks(FormatNumber(double(value), QStringLiteral("##0.00;(##0.00)")));
}

int FirstFreeLinkSlot(const PartsRequestRecord& request)
{
    // Slots count from 1 but the array from 0, so slot n is LineLinks[n - 1]. With links 120, 0,
    // 121 the answer is 2: a gap is filled before later slots.
    if (request.LineLinks[0] <= 0)
        return 1;
    for (int slot = 2; slot <= PartsRequestRecord::LinkSlots; ++slot)
        if (request.LineLinks[size_t(slot - 1)] <= 0)
            return slot;
    return 0;
}

QString PartsBoxReference(qint32 invoice, int requestNumber, int slot)
{
    return FormatInvoiceNumber(invoice) + QLatin1Char('-') + QString::number(requestNumber) + QLatin1Char('-')
           + QString::number(slot);
}

// Compares the device and inode of each held file with those of the file now at its path; a rename
// over the path changes the inode while the open handle stays on the old file.
void ReopenReplacedPartsFiles(Catalogue& files)
{
    bool replaced = false;
    for (const int number : {partsrequest::PrtsRqst, partsrequest::PrtsPrcs}) {
        if (!files.isOpen(number))
            continue;
        const FileVersion held = files.versionOf(number);
        // No file at the path also counts as replaced, so the reopening below deals with it.
        const std::optional<FileVersion> standing = VersionOfFile(files.pathOf(number));
        if (!standing || standing->device != held.device || standing->inode != held.inode)
            replaced = true;
    }
    if (!replaced)
        return;
    // Both files are closed and opened again even if one alone was replaced, keeping the pair
    // together.
    files.ClosePartsCatalogFiles();
    files.OpenPartsCatalogFiles();
}

qint64 AppendPartsProcess(Station& station, const PartsProcessRecord& box)
{
    // Declared before the open so that it is destroyed after it: files opened for this call are
    // closed again while the section is still held.
    ExclusiveWriteSection section(station, station.paths.PrtsPrcsPath);
    PartsCatalogOpen open(station.catalogue);
    const qint64 recordNumber = station.catalogue.recordCount(partsrequest::PrtsPrcs) + 1;
    station.catalogue.putRecord(partsrequest::PrtsPrcs, recordNumber, box.toRecord());
    return recordNumber;
}

PartsProcessRecord ReadPartsProcess(Station& station, qint64 recordNumber)
{
    PartsCatalogOpen open(station.catalogue);
    return PartsProcessRecord::fromRecord(station.catalogue.getRecord(partsrequest::PrtsPrcs, recordNumber));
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
    // Encoding and decoding the written request gives it the form a read from disk has, so a text
    // cut or padded to its field width does not look like a difference. RqstQty is left out of the
    // comparison because AppendPartsRequestToSet changes it in records already written.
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
    // Counted once inside the section, then advanced for each copy: with 42 whole records and 2
    // units, the copies become records 43 and 44.
    qint64 last = files.recordCount(partsrequest::PrtsRqst);
    const QByteArray record = request.toRecord();
    // Kept apart from the set so that the loop over earlier requests does not read back and
    // rewrite the records just added.
    QList<WrittenPartsRequest> added;
    for (int unit = 0; unit < units; ++unit) {
        files.putRecord(partsrequest::PrtsRqst, ++last, record);
        added.append({last, request});
    }
    for (WrittenPartsRequest& earlier : set) {
        PartsRequestRecord found = PartsRequestRecord::fromRecord(files.getRecord(partsrequest::PrtsRqst, earlier.record));
        if (!IsSameRequest(found, earlier.request))
            continue;
        // Changes the count in the record as just read, so edits made to its other fields since it
        // was written, such as status or links, are kept.
        found.RqstQty = request.RqstQty;
        files.putRecord(partsrequest::PrtsRqst, earlier.record, found.toRecord());
        earlier.request.RqstQty = request.RqstQty;
    }
    // Reached only when every read and write succeeded; an exception before this leaves the set
    // without the new records.
    set.append(added);
}

PartsRequestRecord ReadPartsRequest(Station& station, qint64 recordNumber)
{
    PartsCatalogOpen open(station.catalogue);
    return PartsRequestRecord::fromRecord(station.catalogue.getRecord(partsrequest::PrtsRqst, recordNumber));
}

PartsRequestTested PartsRequestTestedOf(QByteArrayView record)
{
    using R = PartsRequestRecord;
    // No length check is made here, so the caller must pass a full record. The numbers stand at
    // unaligned offsets, which qFromLittleEndian can read from a raw pointer.
    const char* at = record.data();
    PartsRequestTested tested;
    tested.mark = qFromLittleEndian<qint16>(at + R::MarkAt);
    tested.invoice = qFromLittleEndian<qint32>(at + R::InvNmbrAt);
    tested.requestNumber = qFromLittleEndian<qint16>(at + R::RqstNmbrAt);
    // These are views into the caller's bytes, not copies, and keep their padding blanks.
    tested.customer = record.sliced(R::CustomerAt, R::CustomerWidth);
    tested.status = record.sliced(R::RqstStatusAt, R::RqstStatusWidth);
    // Four bytes a link from 316: the eighth starts at 344 and ends with the record's last byte,
    // 347.
    for (int slot = 0; slot < R::LinkSlots; ++slot)
        tested.links[size_t(slot)] = qFromLittleEndian<qint32>(at + R::LineLinksAt + 4 * slot);
    return tested;
}

PartsProcessTested PartsProcessTestedOf(QByteArrayView record)
{
    using R = PartsProcessRecord;
    // Has the same needs as PartsRequestTestedOf: a full record that outlives the result's text
    // views.
    const char* at = record.data();
    PartsProcessTested tested;
    tested.instruction = record.sliced(R::RqstAt, R::RqstWidth);
    tested.partNumber = record.sliced(R::PartNumberAt, R::PartNumberWidth);
    tested.availability = record.sliced(R::AvailabilityAt, R::AvailabilityWidth);
    tested.inqDate = qFromLittleEndian<double>(at + R::InqDateAt);
    tested.wholesale = qFromLittleEndian<float>(at + R::WholesaleAt);
    tested.confirmed = qFromLittleEndian<double>(at + R::ConfirmedAt);
    tested.received = qFromLittleEndian<double>(at + R::ReceivedAt);
    tested.sold = qFromLittleEndian<float>(at + R::SoldAt);
    return tested;
}

PartsRequestNumbers PartsRequestNumbersOf(QByteArrayView record)
{
    // The values follow the member order of PartsRequestNumbers; the last two are both qint16, so
    // swapping them would compile unnoticed.
    return {qFromLittleEndian<qint32>(record.data() + PartsRequestRecord::InvNmbrAt),
            qFromLittleEndian<qint16>(record.data() + PartsRequestRecord::RqstNmbrAt),
            qFromLittleEndian<qint16>(record.data() + PartsRequestRecord::RqstQtyAt)};
}

} // namespace wf
