/*
 * Encodes and decodes archived callsheets and fetches one by its place in the log. Archive records
 * vary in length, so a fixed-length log entry gives the byte position where each begins.
 * ReadArchivedCallsheet follows that path from log entry to position to decoded sheet, and reports
 * problems as text in its result. It opens neither file itself, so both must be open under their
 * catalogue numbers beforehand.
 */
#include "files/callsheetarchive.h"

#include "core/errors.h"
#include "core/records.h"
#include "core/station.h"

namespace wf {

namespace ca = callsheetarchive;

namespace {

// The fixed fields an archive record begins with; the sheet's texts follow as in its slot.
constexpr auto ArchiveHeadFields = [] {
    using namespace fields;
    using R = CallsheetRecord;
    return layout<R>(int16(&R::ActiveDesk), text(&R::Status, 1), text(&R::OriginDesk, 2), date(&R::OriginTime));
}();
static_assert(ArchiveHeadFields.bytes() == ca::FixedLength);

} // namespace

QByteArray EncodeCallsheetArchiveRecord(const CallsheetRecord& record)
{
    RecordWriter w;
    ArchiveHeadFields.write(w, record);
    EncodeCallsheetTexts(w, record);
    return w.data();
}

// Fills only the four head fields and leaves the reader at the first text. Unlike the full decode,
// it neither clears the record nor checks the length beforehand.
void ReadCallsheetArchiveHead(RecordReader& reader, CallsheetRecord& record)
{
    ArchiveHeadFields.read(reader, record);
}

QString DecodeCallsheetArchiveRecord(const QByteArray& bytes, CallsheetRecord& record, int& length)
{
    record = CallsheetRecord{};
    length = 0;
    if (bytes.size() < ca::FixedLength)
        return QStringLiteral("the record ends after %1 of its %2 fixed bytes").arg(bytes.size()).arg(ca::FixedLength);
    RecordReader r(bytes);
    ArchiveHeadFields.read(r, record);
    // On damage the text is returned and length stays 0, though the record may already hold its
    // head fields; on success length is the number of bytes the sheet took.
    const QString damage = DecodeCallsheetTexts(r, record, QStringLiteral("record"));
    if (damage.isEmpty())
        length = r.position();
    return damage;
}

qint64 CountArchivedCallsheets(qint64 logLength)
{
    // Integer division leaves out an incomplete entry at the end of the log.
    return logLength <= 0 ? 0 : logLength / ca::LogRecordLength;
}

ArchivedCallsheetRead ReadArchivedCallsheet(Station& station, qint64 k)
{
    Catalogue& files = station.catalogue;
    ArchivedCallsheetRead read;
    try {
        const qint64 count = CountArchivedCallsheets(files.lengthOf(ca::LogFileNumber));
        if (k < 1 || k > count) {
            read.failure = QStringLiteral("archived sheet %1 is not in the log of %2").arg(k).arg(count);
            return read;
        }
        RecordReader entry(files.getRecord(ca::LogFileNumber, k));
        read.position = entry.int32();
        const qint64 archiveLength = files.lengthOf(ca::ArchiveFileNumber);
        if (read.position < 1 || read.position > archiveLength) {
            read.failure = QStringLiteral("archived sheet %1 is given the position %2, outside the archive of %3 bytes")
                               .arg(k)
                               .arg(read.position)
                               .arg(archiveLength);
            return read;
        }
        // The record's length is not known yet, so the largest possible is read, cut at the
        // archive's end. Positions count from 1, hence the + 1: position 451 in 500 bytes leaves
        // 50. Bytes of the next record may come along; decoding stops where the sheet ends.
        const int count2 = int(qMin<qint64>(ca::MaxRecordLength, archiveLength - read.position + 1));
        int length = 0;
        const QString damage =
            DecodeCallsheetArchiveRecord(files.getBytes(ca::ArchiveFileNumber, read.position, count2), read.record, length);
        if (!damage.isEmpty())
            read.failure = QStringLiteral("Damaged record: ") + damage;
    } catch (const FileError& e) {
        // A read that throws leaves an empty sheet, whereas a damaged record keeps whatever was
        // decoded; in both cases failure is what callers must check.
        read.record = CallsheetRecord{};
        read.failure = e.description();
    }
    return read;
}

} // namespace wf
