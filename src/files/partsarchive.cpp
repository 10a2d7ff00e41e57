/*
 * Turns parts requests and boxes into archive entries of varying length and reads them back. An
 * entry is a fixed head, described by a compile-time layout, followed by texts that each carry a
 * tag and a length. The templates encodeEntry and decodeEntry serve both kinds, reaching the texts
 * by position through text(). A read by number goes from the log record to a byte position, then
 * to a bounded block of the archive and into the decoder, and what goes wrong comes back as a
 * text.
 */
#include "files/partsarchive.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/cp1252.h"

#include <QtEndian>

#include <algorithm>

namespace wf {

namespace pa = partsarchive;

namespace {

constexpr auto RequestEntryHead = [] {
    using namespace fields;
    using E = PartsRequestArchiveEntry;
    // The head takes 4 + 2 + 2 + 8 + 8 * 4 + 2 = 50 bytes; changing the order or a width would
    // make entries already archived unreadable.
    return layout<E>(int32(&E::InvNmbr), int16(&E::RqstNmbr), int16(&E::RqstQty), date(&E::RqstDate),
                     array(&E::ArchivedBoxes, int32()), text(&E::Tech, PartsRequestRecord::TechWidth));
}();
static_assert(RequestEntryHead.bytes() == PartsRequestArchiveEntry::FixedBytes);

constexpr auto ProcessEntryHead = [] {
    using namespace fields;
    using E = PartsProcessArchiveEntry;
    // Dates take 8 bytes and amounts 4: 4 + 8 + 4 + 4 + 8 + 8 + 8 + 4 + 4 = 52.
    return layout<E>(int32(&E::InvNmbr), date(&E::InqDate), single(&E::Wholesale), single(&E::Retail),
                     date(&E::Confirmed), date(&E::Expected), date(&E::Received), single(&E::Cost), single(&E::Sold));
}();
static_assert(ProcessEntryHead.bytes() == PartsProcessArchiveEntry::FixedBytes);

// Decodes the fixed part and the counted texts of an entry of either kind.
template <typename Entry, typename Head>
QString decodeEntry(QByteArrayView bytes, const Head& head, Entry& entry, qint64& length)
{
    // An entry used before keeps nothing of its old content, and the length stays 0 unless the
    // whole entry decodes.
    entry = Entry{};
    length = 0;
    // Must come before first(), which may not be asked for more bytes than the view has.
    if (bytes.size() < Entry::FixedBytes)
        return QStringLiteral("the entry ends after %1 of its %2 fixed bytes").arg(bytes.size()).arg(Entry::FixedBytes);
    RecordReader reader(bytes.first(Entry::FixedBytes).toByteArray());
    head.read(reader, entry);
    qint64 at = Entry::FixedBytes;
    for (int i = 0; i < Entry::TextCount; ++i) {
        // The position never passes the end of the bytes, because it moves on only after a test;
        // what remains is therefore never negative.
        if (bytes.size() - at < ArchiveText::HeaderBytes)
            return QStringLiteral("text %1 ends before its tag and length").arg(i + 1);
        const auto tag = qFromLittleEndian<qint16>(bytes.data() + at);
        const auto count = qFromLittleEndian<qint32>(bytes.data() + at + 2);
        if (tag != ArchiveText::Tag)
            return QStringLiteral("text %1 has the tag %2 in place of %3").arg(i + 1).arg(tag).arg(ArchiveText::Tag);
        at += ArchiveText::HeaderBytes;
        // The count is signed in the file, so a negative one is refused too. With 10 bytes
        // remaining a count of 10 is taken and 12 is refused.
        if (count < 0 || count > bytes.size() - at)
            return QStringLiteral("text %1 claims %2 bytes where %3 remain").arg(i + 1).arg(count).arg(bytes.size() - at);
        entry.text(i) = fromCp1252(bytes.data() + at, count);
        at += count;
    }
    length = at;
    return QString();
}

template <typename Entry>
QByteArray encodeEntry(const Entry& entry, const auto& head)
{
    // Head first, then the texts in the order of text(), as decodeEntry expects them. Texts are
    // trimmed here as well, so an entry not built by of() may differ from its decoded copy in
    // outer blanks.
    RecordWriter writer;
    head.write(writer, entry);
    for (int i = 0; i < Entry::TextCount; ++i)
        ArchiveText::write(writer, TrimBlanks(entry.text(i)));
    return writer.data();
}

// Reads entry k of the archive `arc` through its log `log`, every bound checked first.
template <typename Entry>
ArchivedPartsRead<Entry> readEntry(Station& station, int arc, int log, qint64 k,
                                   QString (*decode)(QByteArrayView, Entry&, qint64&))
{
    // The catalogue calls that can fail stand inside the try, so a FileError from them becomes the
    // failure text.
    const Catalogue& files = station.catalogue;
    ArchivedPartsRead<Entry> read;
    try {
        const qint64 count = files.recordCount(log);
        // An empty log has count 0 and refuses every number.
        if (k < 1 || k > count) {
            read.failure = QStringLiteral("number %1 is not in the log of %2 entries").arg(k).arg(count);
            return read;
        }
        read.position = RecordReader(files.getRecord(log, k)).int32();
        const qint64 archiveLength = files.lengthOf(arc);
        if (read.position < 1 || read.position > archiveLength) {
            read.failure = QStringLiteral("the log gives the position %1, outside the archive of %2 bytes")
                               .arg(read.position)
                               .arg(archiveLength);
            return read;
        }
        // The entry's length is not known before decoding, so as much as an entry may take is
        // read, but not past the archive's end. The position counts from 1, hence the + 1: at
        // position 951 of 1000 bytes, 50 are read. Bytes of later entries may come along, and the
        // decoder leaves them alone.
        const int want = int(std::min<qint64>(pa::MaxEntryBytes, archiveLength - read.position + 1));
        const QByteArray bytes = files.getBytes(arc, read.position, want);
        qint64 length = 0;
        read.failure = decode(bytes, read.entry, length);
    } catch (const FileError& e) {
        read.failure = e.description();
    }
    // A decoder that stops midway has already filled the head and perhaps some texts; they are
    // dropped so that no half-read entry is used. The position is kept.
    if (!read.failure.isEmpty())
        read.entry = Entry{};
    return read;
}

} // namespace

QString& PartsRequestArchiveEntry::text(int index)
{
    // This order is the order of the texts in the file, for writing and reading alike, so it must
    // not change. An index out of range is clamped: -1 gives Customer and 8 gives Notes.
    QString* const texts[TextCount] = {&Customer, &ItemType, &Make, &Model, &Serial, &Description, &RqstStatus, &Notes};
    return *texts[std::clamp(index, 0, TextCount - 1)];
}

const QString& PartsRequestArchiveEntry::text(int index) const
{
    // The cast only shares the table above; the reference goes out const and nothing is changed
    // through it.
    return const_cast<PartsRequestArchiveEntry*>(this)->text(index);
}

QString& PartsProcessArchiveEntry::text(int index)
{
    // PartNumber has to stay at position 4, which PartNumberText states for those who walk the
    // bytes.
    QString* const texts[TextCount] = {&Rqst, &Vendor, &Whom, &Method, &PartNumber, &Notes};
    return *texts[std::clamp(index, 0, TextCount - 1)];
}

const QString& PartsProcessArchiveEntry::text(int index) const
{
    return const_cast<PartsProcessArchiveEntry*>(this)->text(index);
}

PartsRequestArchiveEntry PartsRequestArchiveEntry::of(
    const PartsRequestRecord& request, const std::array<qint32, PartsRequestRecord::LinkSlots>& archivedBoxes)
{
    PartsRequestArchiveEntry entry;
    entry.InvNmbr = request.InvNmbr;
    entry.RqstNmbr = request.RqstNmbr;
    entry.RqstQty = request.RqstQty;
    entry.RqstDate = request.RqstDate;
    // The boxes need their archive numbers before the entry of their request can be built.
    entry.ArchivedBoxes = archivedBoxes;
    // Not trimmed, unlike the texts below: it belongs to the fixed head and has a set width there.
    entry.Tech = request.Tech;
    entry.Customer = TrimBlanks(request.Customer);
    entry.ItemType = TrimBlanks(request.ItemType);
    entry.Make = TrimBlanks(request.Make);
    entry.Model = TrimBlanks(request.Model);
    entry.Serial = TrimBlanks(request.Serial);
    entry.Description = TrimBlanks(request.Description);
    entry.RqstStatus = TrimBlanks(request.RqstStatus);
    entry.Notes = TrimBlanks(request.Notes);
    return entry;
}

QByteArray PartsRequestArchiveEntry::toBytes() const
{
    return encodeEntry(*this, RequestEntryHead);
}

PartsProcessArchiveEntry PartsProcessArchiveEntry::of(const PartsProcessRecord& box)
{
    // Fields are copied one by one, so a field added to the entry but not here would be archived
    // with its default value.
    PartsProcessArchiveEntry entry;
    entry.InvNmbr = box.InvNmbr;
    entry.InqDate = box.InqDate;
    entry.Wholesale = box.Wholesale;
    entry.Retail = box.Retail;
    entry.Confirmed = box.Confirmed;
    entry.Expected = box.Expected;
    entry.Received = box.Received;
    entry.Cost = box.Cost;
    entry.Sold = box.Sold;
    entry.Rqst = TrimBlanks(box.Rqst);
    entry.Vendor = TrimBlanks(box.Vendor);
    entry.Whom = TrimBlanks(box.Whom);
    entry.Method = TrimBlanks(box.Method);
    entry.PartNumber = TrimBlanks(box.PartNumber);
    entry.Notes = TrimBlanks(box.Notes);
    return entry;
}

QByteArray PartsProcessArchiveEntry::toBytes() const
{
    return encodeEntry(*this, ProcessEntryHead);
}

QString DecodePartsRequestArchiveEntry(QByteArrayView bytes, PartsRequestArchiveEntry& entry, qint64& length)
{
    return decodeEntry(bytes, RequestEntryHead, entry, length);
}

QString DecodePartsProcessArchiveEntry(QByteArrayView bytes, PartsProcessArchiveEntry& entry, qint64& length)
{
    return decodeEntry(bytes, ProcessEntryHead, entry, length);
}

QByteArrayView ArchiveEntryText(QByteArrayView bytes, int fixedBytes, int index)
{
    qint64 at = fixedBytes;
    for (int i = 0;; ++i) {
        // The loop has no other end than a found text or a failed test. It does not know how many
        // texts the entry has, so the index must be below the TextCount of its kind; beyond that
        // it would walk into the bytes that follow.
        if (at < 0 || bytes.size() - at < ArchiveText::HeaderBytes)
            return {};
        const auto tag = qFromLittleEndian<qint16>(bytes.data() + at);
        const auto count = qFromLittleEndian<qint32>(bytes.data() + at + 2);
        at += ArchiveText::HeaderBytes;
        if (tag != ArchiveText::Tag || count < 0 || count > bytes.size() - at)
            return {};
        // An empty text gives an empty view that is not null, so the caller can tell it from
        // damage.
        if (i == index)
            return count == 0 ? QByteArrayView("", 0) : bytes.sliced(at, count);
        at += count;
    }
}

qint64 ArchivedPartsRequestCount(const Catalogue& files)
{
    return files.recordCount(pa::PrtsRqstLog);
}

qint64 ArchivedPartsProcessCount(const Catalogue& files)
{
    return files.recordCount(pa::PrtsPrcsLog);
}

ArchivedPartsRead<PartsRequestArchiveEntry> ReadArchivedPartsRequest(Station& station, qint64 k)
{
    // The archive, the log and the decoder must be of the same kind; the file numbers are plain
    // ints, so the compiler would not notice a mix.
    return readEntry<PartsRequestArchiveEntry>(station, pa::PrtsRqstArc, pa::PrtsRqstLog, k,
                                               &DecodePartsRequestArchiveEntry);
}

ArchivedPartsRead<PartsProcessArchiveEntry> ReadArchivedPartsProcess(Station& station, qint64 k)
{
    return readEntry<PartsProcessArchiveEntry>(station, pa::PrtsPrcsArc, pa::PrtsPrcsLog, k,
                                               &DecodePartsProcessArchiveEntry);
}

QString ArchivedPartsRequestDamageText(qint64 k, const QString& failure)
{
    // The failure text is put in last, so a percent sign and digit within it are not taken for a
    // place to fill.
    return QStringLiteral("Archived parts request # %1 cannot be read (%2).  It is passed over.").arg(k).arg(failure);
}

QString ArchivedPartsProcessDamageText(qint64 k, const QString& failure)
{
    return QStringLiteral("Archived parts box # %1 cannot be read (%2).  It is passed over.").arg(k).arg(failure);
}

} // namespace wf
