/*
 * Turns one archived job into bytes and back, and finds it by number. Entry k of WipFile.Log holds
 * the one-based byte position of job k in WipFile.Arc, where a fixed head is followed by sixteen
 * texts, each behind its own header. Reading goes from log entry to head to texts in turn, because
 * the length of one text decides where the next starts. A failed read gives an empty result and
 * sets the caller's number to zero. Both files must already be open.
 */
#include "jobs/jobarchive.h"

#include "core/archivetext.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/records.h"
#include "core/station.h"
#include "platform/dialogs.h"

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
        // With two texts lacking their tag, the first is told and reading goes on; the second ends
        // the read without another message.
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
    // ReadArchivedJobRecord takes the fields in this same order, so a change of layout has to be
    // made there and in storedLength too.
    RecordWriter writer;
    writer.int32(InvoiceNumber).date(OriginDate).fixedText(Desk, 2);
    for (int i = 0; i < 16; ++i)
        ArchiveText::write(writer, text(i));
    return writer.data();
}

qint64 ArchivedJobRecord::storedLength() const
{
    // Must come to the size of toBytes, since an in-place save decides by this sum whether the
    // record fits before the next one.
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
        // Set as soon as the log entry is accepted, so it can hold a position even when the read
        // fails further on.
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
        record.InvoiceNumber = head.int32();
        record.OriginDate = head.date();
        record.Desk = head.fixedText(2);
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
            // After a first wrong tag the text is still decoded by its stated length, which keeps
            // p in step with the texts behind it.
            if (!header.hasTextTag() && errors.meet(errorDescription(err::TypeMismatch), false))
                return fail();
            // The length is checked against what the file holds before anything is read for it.
            if (length < 0 || length > fileLength - (p - 1)) {
                // p is one-based, so p - 1 bytes lie before it: in a file of 1000 bytes with p at
                // 991, a length of 10 passes and 11 ends the read.
                errors.meet(pastEnd, true);
                return fail();
            }
            record.text(i) = ArchiveText::decode(files.getBytes(wipfile::WipFileArc, p, length));
            p += length;
        }
        return record;
    } catch (const FileError& error) {
        // If a wrong tag was told earlier, this is the second error and ends the read without a
        // message.
        errors.meet(error.description(), true);
        return fail();
    }
}

void WriteArchivedJobRecord(Catalogue& files, qint64 position, const ArchivedJobRecord& record)
{
    // No room is checked here: a longer record would run into the next job, so the caller compares
    // storedLength first or writes at the archive's end.
    files.putBytes(wipfile::WipFileArc, position, record.toBytes());
}

} // namespace wf
