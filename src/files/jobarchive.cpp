#include "files/jobarchive.h"

#include "core/archivetext.h"
#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/records.h"
#include "core/station.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"

#include <QtEndian>

#include <algorithm>

namespace wf {

namespace {

// The errors of one read: the first is told, a second (or one the read cannot go on
// from) ends it.
class ReadErrors {
public:
    ReadErrors(Station& station, qint32 k) : station_(station), k_(k) {}
    // True when the read must end.
    bool meet(const QString& error, bool cannotGoOn)
    {
        ++count_;
        if (count_ == 1)
            station_.env.dialogs->tell(ArchiveReadErrorText(error, k_));
        return cannotGoOn || count_ > 1;
    }

private:
    Station& station_;
    qint32 k_;
    int count_ = 0;
};

// The fixed fields an archived job begins with; its 16 texts follow in the order of
// text(i), each an ArchiveText, written below and read with the checks of each reader.
constexpr auto ArchivedHeadFields = [] {
    using namespace fields;
    using R = ArchivedJobRecord;
    return layout<R>(int32(&R::InvoiceNumber), date(&R::OriginDate), text(&R::Desk, 2));
}();
static_assert(ArchivedHeadFields.bytes() == ArchivedJobRecord::FixedBytes);

} // namespace

QString& ArchivedJobRecord::text(int index)
{
    return jobTextOf(*this, index);
}

const QString& ArchivedJobRecord::text(int index) const
{
    return jobTextOf(*this, index);
}

QByteArray ArchivedJobRecord::toBytes() const
{
    RecordWriter writer;
    ArchivedHeadFields.write(writer, *this);
    for (int i = 0; i < 16; ++i)
        ArchiveText::write(writer, text(i));
    return writer.data();
}

qint64 ArchivedJobRecord::storedLength() const
{
    qint64 length = FixedBytes;
    for (int i = 0; i < 16; ++i)
        length += ArchiveText::storedLength(text(i));
    return length;
}

qint64 ArchivedJobCount(const Catalogue& files)
{
    return files.recordCount(wipfile::WipFileLog);
}

QString BadArchiveRecordNumberText(qint32 k)
{
    return QStringLiteral(
               "Wrenfield has generated a 'Bad record number' error while attempting to access Rcrd # -%1- from "
               "your JobsArchived file.  Usually, this happens when there is a lack of proper correspondence "
               "between the local CstmrDbase files (as recorded on this station's drive), and your system's "
               "JobRecord files (i.e., the JobsCurrent and JobsArchived files, as found on the designated "
               "FileServer).  Probably, one of the two sets has not been properly kept up-to-date.  At any rate, "
               "you may bring your local CstmrDbase files current to the JobFiles, as found on the presently "
               "designated FileServer, by running the 'MakeNewIndex' routine from the JobsArchived form.")
        .arg(k);
}

QString ArchiveReadErrorText(const QString& error, qint32 k)
{
    return QStringLiteral("Wrenfield has generated a '%1' while attempting to load archived JobRecord # %2.  If "
                          "this happens repeatedly, consult your vendor.")
        .arg(error)
        .arg(k);
}

std::optional<ArchivedJobRecord> ReadArchivedJobRecord(Station& station, qint32& k, qint64* position)
{
    Catalogue& files = station.catalogue;
    const auto badNumber = [&]() -> std::optional<ArchivedJobRecord> {
        station.env.dialogs->tell(BadArchiveRecordNumberText(k));
        k = 0;
        return std::nullopt;
    };
    ReadErrors errors(station, k);
    const auto fail = [&]() -> std::optional<ArchivedJobRecord> {
        k = 0;
        return std::nullopt;
    };

    try {
        if (k < 1 || k > ArchivedJobCount(files))
            return badNumber();
        qint64 p = RecordReader(files.getRecord(wipfile::WipFileLog, k)).int32();
        if (p < 1)
            return badNumber();
        if (position)
            *position = p;

        const qint64 fileLength = files.lengthOf(wipfile::WipFileArc);
        const QString pastEnd = errorDescription(err::InputPastEndOfFile);
        ArchivedJobRecord record;
        const QByteArray fixed = files.getBytes(wipfile::WipFileArc, p, ArchivedJobRecord::FixedBytes);
        if (fixed.size() < ArchivedJobRecord::FixedBytes) {
            errors.meet(pastEnd, true);
            return fail();
        }
        RecordReader head(fixed);
        ArchivedHeadFields.read(head, record);
        p += ArchivedJobRecord::FixedBytes;

        for (int i = 0; i < 16; ++i) {
            const QByteArray tagged = files.getBytes(wipfile::WipFileArc, p, ArchivedJobRecord::TextHeaderBytes);
            if (tagged.size() < ArchivedJobRecord::TextHeaderBytes) {
                errors.meet(pastEnd, true);
                return fail();
            }
            const ArchiveText::Header header = ArchiveText::readHeader(tagged);
            const qint32 length = header.length;
            p += ArchivedJobRecord::TextHeaderBytes;
            if (!header.hasTextTag() && errors.meet(errorDescription(err::TypeMismatch), false))
                return fail();
            // The length is checked against what the file holds before anything is read for it.
            if (length < 0 || length > fileLength - (p - 1)) {
                errors.meet(pastEnd, true);
                return fail();
            }
            record.text(i) = ArchiveText::decode(files.getBytes(wipfile::WipFileArc, p, length));
            p += length;
        }
        return record;
    } catch (const FileError& error) {
        errors.meet(error.description(), true);
        return fail();
    }
}

namespace {

// A span of WipFile.Arc held in memory, read again further on when a record reaches
// past it.
class ArchiveSpan {
public:
    static constexpr qint64 SpanBytes = 1024 * 1024;
    // Read backward, a span ends this far past the record asked for, so that the
    // rest of that record is in it too and the span reaches back over older jobs.
    static constexpr qint64 BackwardTail = 64 * 1024;

    ArchiveSpan(const Catalogue& files, qint64 fileLength, bool backward = false)
        : files_(files), fileLength_(fileLength), backward_(backward)
    {
    }
    // The bytes from 1-based position p on, at least `count` of them; null when the
    // file holds fewer.
    const char* at(qint64 p, qint64 count)
    {
        if (p < 1 || count < 0 || p - 1 + count > fileLength_)
            return nullptr;
        if (p < start_ || p + count > start_ + bytes_.size()) {
            const qint64 from = backward_ ? std::clamp<qint64>(p + count + BackwardTail - SpanBytes, 1, p) : p;
            const qint64 want = std::min(std::max(count + (p - from), SpanBytes), fileLength_ - (from - 1));
            bytes_ = files_.getBytes(wipfile::WipFileArc, from, int(want));
            start_ = from;
            if (bytes_.size() < (p - from) + count)
                return nullptr;
        }
        return bytes_.constData() + (p - start_);
    }

private:
    const Catalogue& files_;
    qint64 fileLength_;
    bool backward_;
    qint64 start_ = 0;
    QByteArray bytes_;
};

// Decodes the job at position p; nothing when a header or length does not hold.
std::optional<ArchivedJobRecord> decodeArchived(ArchiveSpan& span, qint64 p)
{
    const char* fixed = span.at(p, ArchivedJobRecord::FixedBytes);
    if (!fixed)
        return std::nullopt;
    ArchivedJobRecord record;
    RecordReader head(QByteArray::fromRawData(fixed, ArchivedJobRecord::FixedBytes));
    ArchivedHeadFields.read(head, record);
    p += ArchivedJobRecord::FixedBytes;
    for (int i = 0; i < 16; ++i) {
        const char* tagged = span.at(p, ArchivedJobRecord::TextHeaderBytes);
        if (!tagged)
            return std::nullopt;
        const ArchiveText::Header header =
            ArchiveText::readHeader(QByteArray::fromRawData(tagged, ArchivedJobRecord::TextHeaderBytes));
        p += ArchivedJobRecord::TextHeaderBytes;
        if (!header.hasTextTag() || header.length < 0)
            return std::nullopt;
        const char* text = span.at(p, header.length);
        if (!text)
            return std::nullopt;
        record.text(i) = fromCp1252(text, header.length);
        p += header.length;
    }
    return record;
}

// Job n of a scan, its log record given: decoded from the span, else read by
// ReadArchivedJobRecord (which tells why it cannot); nothing when that fails too.
std::optional<ArchivedJobRecord> scannedJob(Station& station, ArchiveSpan& span, qint64 n, QByteArrayView logRecord)
{
    const qint64 p = qFromLittleEndian<qint32>(logRecord.data());
    if (std::optional<ArchivedJobRecord> job = p >= 1 ? decodeArchived(span, p) : std::nullopt)
        return job;
    qint32 k = qint32(n);
    return ReadArchivedJobRecord(station, k);
}

} // namespace

void ScanArchivedJobs(Station& station, qint64 first, qint64 last,
                      const std::function<void(qint64, const ArchivedJobRecord&)>& use)
{
    const Catalogue& files = station.catalogue;
    first = std::max<qint64>(first, 1);
    last = std::min(last, ArchivedJobCount(files));
    if (first > last)
        return;
    ArchiveSpan span(files, files.lengthOf(wipfile::WipFileArc));
    for (BlockScan log(files, wipfile::WipFileLog, first, last); log.next();)
        if (const std::optional<ArchivedJobRecord> job = scannedJob(station, span, log.recordNumber(), log.record()))
            use(log.recordNumber(), *job);
}

bool ScanArchivedJobsNewestFirst(Station& station, qint64 newest, qint64 oldest,
                                 const std::function<void(qint64, const ArchivedJobRecord&)>& use)
{
    const Catalogue& files = station.catalogue;
    oldest = std::max<qint64>(oldest, 1);
    newest = std::min(newest, ArchivedJobCount(files));
    if (oldest > newest)
        return true;
    ArchiveSpan span(files, files.lengthOf(wipfile::WipFileArc), true);
    for (NewestFirstScan log(files, wipfile::WipFileLog, oldest, newest); log.next();) {
        const std::optional<ArchivedJobRecord> job = scannedJob(station, span, log.recordNumber(), log.record());
        if (!job)
            return false;
        use(log.recordNumber(), *job);
    }
    return true;
}

void WriteArchivedJobRecord(Catalogue& files, qint64 position, const ArchivedJobRecord& record)
{
    files.putBytes(wipfile::WipFileArc, position, record.toBytes());
}

} // namespace wf
