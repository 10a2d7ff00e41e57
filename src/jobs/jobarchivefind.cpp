/*
 * Finds archived jobs and changes them where they stand. A search goes either through a customer
 * index, which yields record numbers without reading the archive, or backwards through the archive
 * itself in windows of decoded jobs. Both kinds of change share one path: take the write sections,
 * read the job again, check its invoice number, work out its room, apply the change and write only
 * if it fits. The searches need their files open beforehand, while the changes open and close the
 * archive files themselves.
 */
#include "jobs/jobarchivefind.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/openforscope.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
#include "files/cstmrdbs.h"
#include "files/cstmrdbsindex.h"
#include "files/ponumber.h"
#include "jobs/jobarchiverun.h"

#include <QtEndian>

#include <algorithm>
#include <vector>

namespace wf {

namespace {

// Records decoded together by one pass of the backward scan.
constexpr qint32 ScanWindowRecords = 128;

OpenForScope openArchiveForScope(Catalogue& files)
{
    return OpenForScope(files, wipfile::WipFileArc, [&files] { files.OpenJobsCurrentAuxiliaryFiles(); },
                        [&files] { files.CloseJobsCurrentAuxiliaryFiles(); });
}

qint64 archivePositionOf(const Catalogue& files, qint64 n)
{
    // The position is a one-based byte offset into WipFile.Arc. n is not checked here, so callers
    // keep it within 1 and the log's count.
    return RecordReader(files.getRecord(wipfile::WipFileLog, n)).int32();
}

// Rewrites record n under the archive's write section once `change` has made the
// stored job (read again under the section) into the one to write.
ArchiveSaveResult rewriteArchivedInPlace(Station& station, qint32 n, qint32 expectedInvoice,
                                         const std::function<void(ArchivedJobRecord&)>& change)
{
    Catalogue& files = station.catalogue;
    // The archive run appends under the same two sections, so the room read here
    // stands until the write.
    ExclusiveWriteSection archive(station, station.paths.WipFileArcPath);
    // Taken after the archive's section, as ArchiveJobRecords does; with the opposite order two
    // stations could each hold one section and wait for the other.
    ExclusiveWriteSection log(station, station.paths.WipFileLogPath);
    // Declared after both sections, so it is destroyed first and the files are closed before
    // another station may write.
    OpenForScope open = openArchiveForScope(files);
    qint32 k = n;
    qint64 position = 0;
    std::optional<ArchivedJobRecord> stored = ReadArchivedJobRecord(station, k, &position);
    if (!stored)
        return ArchiveSaveResult::BadRecord;
    // Record n may have been renumbered since the caller read it; writing then would put the edits
    // over a job the user did not see.
    if (stored->InvoiceNumber != expectedInvoice)
        return ArchiveSaveResult::OtherJob;
    qint64 room = ArchiveRecordRoom(files, n);
    // What a failed archive run appended past the last job stays until its next run cuts
    // it back (its journal standing, or out of reach): the last job grown into it would
    // be cut with it, so it keeps to the bytes it has until then.
    if (n == ArchivedJobCount(files) && lookAtFile(JobArchiveRunJournalPath(station.paths)).presence != Presence::NotThere)
        room = stored->storedLength();
    // Runs only after the room is settled, because the stored length used above must be that of
    // the job as it stands in the file.
    change(*stored);
    if (stored->storedLength() > room)
        return ArchiveSaveResult::DoesNotFit;
    // The position stays the same, so the log needs no change. A shorter record leaves old bytes
    // behind it, which a reader does not reach because it stops after the sixteenth text.
    WriteArchivedJobRecord(files, position, *stored);
    return ArchiveSaveResult::Written;
}

} // namespace

QList<qint32> ListArchivedIndexMatches(const Catalogue& files, int indexFileNumber, const QString& text)
{
    QList<qint32> matches;
    const QString target = text.left(11);
    try {
        const IndexRange range = FindIndexRange(files, indexFileNumber, target);
        if (range.count == 0)
            return matches;
        const std::shared_ptr<const ReadView> index = files.readView(indexFileNumber);
        const std::shared_ptr<const ReadView> entries = files.readView(cstmrdbs::CstmrDbs);
        // With records shorter than an entry the count becomes 0, so each pointer is refused below
        // and no raw read runs past a record's end.
        const qint64 entryCount =
            entries->recordLength() >= CustomerDbaseEntry::Length ? entries->recordCount() : 0;
        const qint64 last = std::min(range.last, index->recordCount());
        for (qint64 r = std::max<qint64>(range.first, 1); r <= last && matches.size() < MaxArchiveMatches; ++r) {
            const qint32 pointer = qFromLittleEndian<qint32>(index->recordData(r) + CustomerIndexEntry::KeyWidth);
            if (pointer < 1 || pointer > entryCount)
                continue;
            const char* entry = entries->recordData(pointer);
            if (entry[CustomerDbaseEntry::Length - 1] != 'A')
                continue;
            // The archive record number takes the four bytes from Length - 6 to Length - 3; the
            // byte at Length - 2 is not used, and the source letter is the last one.
            matches.append(qFromLittleEndian<qint32>(entry + CustomerDbaseEntry::Length - 6));
        }
    } catch (const FileError&) {
    }
    return matches;
}

bool BeginsWithPattern(const QString& text, const QString& target)
{
    if (text.size() < target.size())
        return false;
    for (qsizetype i = 0; i < target.size(); ++i) {
        const QChar t = target.at(i);
        if (t == QLatin1Char('*'))
            continue;
        if (t.toUpper() != text.at(i).toUpper())
            return false;
    }
    return true;
}

bool ArchivedJobMatches(ArchiveScanKind kind, const ArchivedJobRecord& job, const QString& target)
{
    switch (kind) {
    case ArchiveScanKind::Invoice:
        // Compared as 64-bit values, so a target of 4294967297 does not wrap round and match
        // invoice 1.
        return job.InvoiceNumber == target.trimmed().toLongLong();
    case ArchiveScanKind::PoNumber:
        return BeginsWithPattern(ExtractPoNumber(job.CustomerName), target);
    case ArchiveScanKind::Street:
        return BeginsWithPattern(GetTextAfterFirstBlank(job.CustomerAddress), target)
               || BeginsWithPattern(GetTextAfterFirstBlank(job.LocationAddress), target);
    }
    return false;
}

ArchiveScanResult ScanArchiveBackwards(Station& station, ArchiveScanKind kind, const QString& target, qint32 from,
                                       const ArchiveScanStep& step)
{
    ArchiveScanResult result;
    from = qint32(std::min<qint64>(from, ArchivedJobCount(station.catalogue)));
    double previousDate = 0;
    std::vector<std::pair<qint64, ArchivedJobRecord>> window;
    for (qint32 high = from; high >= 1;) {
        // From 300 the windows are 173 to 300, 45 to 172 and 1 to 44. A start below 1 gives no
        // window and an empty result.
        const qint32 low = std::max(1, high - ScanWindowRecords + 1);
        window.clear();
        ScanArchivedJobs(station, low, high,
                         [&window](qint64 n, const ArchivedJobRecord& job) { window.emplace_back(n, job); });
        auto next = window.rbegin();
        for (qint32 n = high; n >= low; --n) {
            // Asked for unreadable records too. On a stop lastExamined is n, which has not been
            // compared yet, so a scan resumed there misses nothing.
            if (step && !step(n, previousDate)) {
                result.stopped = true;
                result.lastExamined = n;
                return result;
            }
            result.lastExamined = n;
            // Moves past the job examined in the previous turn. This relies on the window having
            // been filled in ascending record order.
            while (next != window.rend() && next->first > n)
                ++next;
            if (next == window.rend() || next->first != n)
                continue;  // told by the reader and passed over
            const ArchivedJobRecord& job = next->second;
            // A record passed over does not get here: if 50 cannot be read, the step for 49 is
            // given the date of 51.
            previousDate = job.OriginDate;
            if (ArchivedJobMatches(kind, job, target)) {
                result.record = n;
                result.job = job;
                return result;
            }
        }
        high = low - 1;
    }
    return result;
}

qint64 ArchiveRecordRoom(const Catalogue& files, qint32 n)
{
    const qint64 count = ArchivedJobCount(files);
    if (n < 1 || n > count)
        return 0;
    if (n == count)
        return LastArchiveRecordRoom;
    // Positions 1001 and 1301 give record n 300 bytes. If the next position is not higher the room
    // is 0, so nothing is written.
    return std::max<qint64>(0, archivePositionOf(files, n + 1) - archivePositionOf(files, n));
}

std::array<QString, 16> TrimmedJobTexts(const std::array<QString, 16>& texts)
{
    std::array<QString, 16> trimmed;
    for (size_t i = 0; i < texts.size(); ++i)
        trimmed[i] = TrimBlanks(texts[i]);
    return trimmed;
}

ArchiveSaveResult SaveArchivedJobInPlace(Station& station, qint32 n, qint32 expectedInvoice,
                                         const std::array<QString, 16>& texts)
{
    const std::array<QString, 16> trimmed = TrimmedJobTexts(texts);
    return rewriteArchivedInPlace(station, n, expectedInvoice, [&trimmed](ArchivedJobRecord& job) {
        for (int i = 0; i < 16; ++i)
            job.text(i) = trimmed[size_t(i)];
    });
}

ArchiveSaveResult ChangeArchivedInvoiceNumber(Station& station, qint32 n, qint32 expectedInvoice,
                                              qint32 newInvoiceNumber)
{
    // The number has a fixed width in the record's head, so a new one leaves the stored length as
    // it was.
    return rewriteArchivedInPlace(station, n, expectedInvoice,
                                  [newInvoiceNumber](ArchivedJobRecord& job) { job.InvoiceNumber = newInvoiceNumber; });
}

} // namespace wf
