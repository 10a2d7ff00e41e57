/*
 * Rewrites the request and box files without dropped and finished requests, and appends the
 * finished ones to the archives. PlanPartsPurge works out the new contents in memory from the
 * bytes read; RunPartsPurge locks, reads, backs up, plans, appends and then replaces both live
 * files by rename. Two kinds of journal guard the steps: one beside each archive notes the lengths
 * to cut back to, and one for the file set lists the renames still to finish. Their order of
 * writing and removal decides what a later run undoes or completes, so steps must not be moved
 * lightly.
 */
#include "parts/partspurge.h"

#include "core/archiverun.h"
#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/fileset.h"
#include "core/records.h"
#include "core/station.h"
#include "core/writeintent.h"
#include "parts/partsordering.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <optional>
#include <unistd.h>

namespace wf {

namespace pa = partsarchive;
namespace pr = partsrequest;

namespace {

constexpr int RequestLength = PartsRequestRecord::Length;
constexpr int BoxLength = PartsProcessRecord::Length;

// Positions count from 1 and are stored as signed 32-bit little-endian numbers. The check comes
// before the narrowing, which would otherwise turn 2147483648 into a negative position.
void appendLogEntry(QByteArray& log, qint64 position, const QString& archiveName)
{
    if (position > std::numeric_limits<qint32>::max())
        throw FileError(err::Overflow, archiveName);
    char entry[4];
    qToLittleEndian<qint32>(qint32(position), entry);
    log.append(entry, 4);
}

// The bytes of a whole open record file, read with the block scan.
QByteArray wholeRecordFile(const Catalogue& files, int number)
{
    QByteArray bytes;
    bytes.reserve(files.lengthOf(number));
    for (BlockScan scan(files, number); scan.next();)
        bytes.append(scan.record());
    return bytes;
}

QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

const QString NothingChanged = QStringLiteral(
    "  Nothing has been purged or archived: PrtsRqst, PrtsPrcs and the PartsArchive are as they were.");

QString stoppedText(const FileError& e, const QString& path)
{
    // The error's own file name wins; the path passed in, the one being worked on, serves only
    // when the error names none.
    return QStringLiteral("Encountered Error # ") + QString::number(e.number()) + QStringLiteral(" (") +
           e.description() + QStringLiteral(") while purging the parts files, with the file '") +
           nativePath(e.fileName().isEmpty() ? path : e.fileName()) + QStringLiteral("'.") + NothingChanged;
}

QString putBackText(const FileError& e, const QString& path)
{
    return QStringLiteral("Encountered Error # ") + QString::number(e.number()) + QStringLiteral(" (") +
           e.description() + QStringLiteral(") while replacing '") + nativePath(path) +
           QStringLiteral("'.  PrtsRqst has been put back from its .Bak copy.") + NothingChanged;
}

// Opens a group of the parts files: with the catalogue's retries and its ending of the
// program for a run the user started, without ending it for the nightly run.
void openGroup(Catalogue& files, OpenGroup group, bool nightly, const QString& path)
{
    if (!nightly) {
        files.openGroup(group);
        return;
    }
    // The error number comes back as a value here, so it is thrown to reach the same catch as
    // other failures of the run.
    if (const int error = files.tryOpenGroup(group))
        throw FileError(error, path);
}

void writeTemporary(const QString& path, const QByteArray& content)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw FileError(out.error() == QFileDevice::PermissionsError ? err::PermissionDenied : err::DeviceIoError, path,
                        out.errorString());
    // A short write, a failed flush and a failed sync all count as failure: the content has to be
    // on disk before a rename puts it in place of the live file.
    if (out.write(content) != content.size() || !out.flush() || ::fsync(out.handle()) != 0) {
        // Saved first, because closing and removing the file may overwrite errno.
        const int code = errno;
        out.close();
        QFile::remove(path);
        throw FileError(code ? errorNumberFromErrno(code) : err::DeviceIoError, path, out.errorString());
    }
    out.close();
}

void renameOver(const QString& from, const QString& to)
{
    // rename replaces an existing target in one step, whereas QFile::rename refuses when the
    // target exists.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw FileError(errorNumberFromErrno(errno), to);
}

void removeIfNamed(const QString& path)
{
    // The temporaries' paths stay empty until their step is reached, so a failure before that has
    // nothing to remove.
    if (!path.isEmpty())
        QFile::remove(path);
}

void cutBack(Catalogue& files, int number, qint64 length)
{
    try {
        if (files.isOpen(number) && files.lengthOf(number) > length)
            files.setLength(number, length);
    } catch (const FileError&) {
        // The message that follows names the failure that stopped the run; the run's
        // journal stays and the next purge cuts the archive back.
    }
}

void step(PartsPurgeStep at)
{
    // With no hook set this does nothing. A FileError thrown by the hook lands in the catch around
    // the call and takes the same way back as a real failure at that point.
    if (partsPurgeStepHook)
        partsPurgeStepHook(at);
}

// A run stopped between its appends and its replacement left a journal beside the
// archive: while the live file is still the one it was to replace, the archive and its
// log go back to the lengths it noted. Throws FileError when the cut would take more
// than the run's own entries, or fails.
void finishInterruptedRun(Catalogue& files, int arc, int log, const QString& archivePath, const QString& livePath)
{
    const QString journal = PartsPurgeRunJournalPath(archivePath);
    if (const std::optional<ArchiveCut> cut = PendingArchiveCut(journal, livePath)) {
        const qint64 archiveNow = files.lengthOf(arc);
        const qint64 logNow = files.lengthOf(log);
        const auto positionOf = [&files, log](qint64 k) {
            return qint64(RecordReader(files.getRecord(log, k)).int32());
        };
        // Checked before either file is cut, so a refusal leaves archive, log and journal as
        // found.
        if (!ArchiveCutFallsOnRunRecords(*cut, archiveNow, logNow, cut->appendedEntries, positionOf))
            throw FileError(err::BadRecordNumber, resolveCaseInsensitive(journal), ArchiveRunJournalRefusalText(journal));
        if (archiveNow > cut->archiveLength)
            files.setLength(arc, cut->archiveLength);
        if (logNow > cut->logLength)
            files.setLength(log, cut->logLength);
    }
    // Removed only after both cuts: a kill or an error between them leaves the journal, and the
    // cuts can be tried again. It also goes when no cut is pending.
    RemoveArchiveRunJournal(journal);
}

} // namespace

QString PartsPurgeRunJournalPath(const QString& archivePath)
{
    return resolveCaseInsensitive(archivePath) + QStringLiteral(".run");
}

QString PartsPurgeTemporaryPath(const QString& livePath)
{
    const QFileInfo live(resolveCaseInsensitive(livePath));
    // The same folder as the live file keeps the rename within one file system. A live file
    // /d/Live.dat gives /d/.Live.dat.purge.
    return live.absolutePath() + QStringLiteral("/.") + live.fileName() + QStringLiteral(".purge");
}

PartsPurgePlan PlanPartsPurge(QByteArrayView requestFile, QByteArrayView boxFile, qint64 requestArchiveLength,
                              qint64 boxArchiveLength, qint64 boxLogCount)
{
    PartsPurgePlan plan;
    // Whole records only: bytes of an incomplete last record are left out by the division and do
    // not reach the new file.
    const qint64 n = requestFile.size() / RequestLength;
    const qint64 boxCount = boxFile.size() / BoxLength;
    plan.requests.reserve(requestFile.size());
    plan.boxes.reserve(boxFile.size());
    // Links count boxes from 1, so link 3 starts at 2 * BoxLength. Callers must pass a link from 1
    // to boxCount.
    const auto boxBytes = [&](qint32 link) { return boxFile.sliced(qint64(link - 1) * BoxLength, BoxLength); };
    for (qint64 i = 0; i < n; ++i) {
        const QByteArrayView stored = requestFile.sliced(i * RequestLength, RequestLength);
        const PartsRequestTested tested = PartsRequestTestedOf(stored);
        // Tested before the finished mark, so a request of invoice 0 is dropped even when its mark
        // is 1. Its boxes go with it simply because nothing copies them; the same happens to a box
        // no request links to.
        if (tested.invoice == 0 || tested.mark == -1) {
            ++plan.droppedRequests;
            continue;
        }
        std::array<qint32, PartsRequestRecord::LinkSlots> links = tested.links;
        // Clearing links past the end first keeps the slices below within the box file. Zero and
        // negative links pass through unchanged in both branches.
        for (qint32& link : links)
            if (link > boxCount)
                link = 0;
        if (tested.mark == 1) {
            std::array<qint32, PartsRequestRecord::LinkSlots> archived{};
            for (std::size_t k = 0; k < links.size(); ++k) {
                if (links[k] <= 0) {
                    archived[k] = links[k];
                    continue;
                }
                const PartsProcessRecord box = PartsProcessRecord::fromRecord(boxBytes(links[k]).toByteArray());
                // The position is taken before the entry is added. With an archive of 500 bytes
                // and an empty plan the first entry starts at 501; if it is 120 bytes long, the
                // second starts at 621.
                appendLogEntry(plan.boxLog, boxArchiveLength + plan.boxArchive.size() + 1, QStringLiteral("PrtsPrcs.Arc"));
                plan.boxArchive += PartsProcessArchiveEntry::of(box).toBytes();
                ++plan.archivedBoxes;
                // The archived request points at the box's entry in the box log, not at a byte
                // position. With 40 entries already in the log, the first box archived gets 41.
                archived[k] = qint32(boxLogCount + plan.archivedBoxes);
            }
            const PartsRequestRecord request = PartsRequestRecord::fromRecord(stored.toByteArray());
            appendLogEntry(plan.requestLog, requestArchiveLength + plan.requestArchive.size() + 1,
                           QStringLiteral("PrtsRqst.Arc"));
            plan.requestArchive += PartsRequestArchiveEntry::of(request, archived).toBytes();
            ++plan.archivedRequests;
            continue;
        }
        // Kept: the record as stored, its links renumbered to the boxes written after
        // the kept boxes so far.
        QByteArray kept = stored.toByteArray();
        // With 4 boxes kept so far, links 7, 0 and 9 become 5, 0 and 6. The box is appended and
        // counted in the same step, so the new link equals its place in the new box file.
        for (std::size_t k = 0; k < links.size(); ++k) {
            qint32 link = links[k];
            if (link > 0) {
                plan.boxes.append(boxBytes(link));
                link = qint32(++plan.keptBoxes);
            }
            // Only the link bytes are overwritten; the rest of the record stays as stored, without
            // a pass through PartsRequestRecord.
            qToLittleEndian<qint32>(link, kept.data() + PartsRequestRecord::LineLinksAt + 4 * k);
        }
        plan.requests += kept;
        ++plan.keptRequests;
    }
    return plan;
}

const QString PartsPurgeWarningTitle = QStringLiteral("-----WARNING-----");
const QString PartsPurgeWarningText = QStringLiteral(
    "This procedure will remove and destroy all PrtsRqst and PrtsPrcs records that are marked for deletion, and will "
    "transfer into the PartsArchive items for which ALL FAMILY MEMBERS, under a given request, are processed to "
    "completion (meaning both the 'Rec'd' and 'Sold' boxes are filled-in) or where the 'Rqst' status is set to "
    "'Dormant'.  ");

void FinishInterruptedPartsPurge(Station& station)
{
    Catalogue& files = station.catalogue;
    const DataFilePaths& paths = station.paths;
    std::vector<ExclusiveWriteSection> sections;
    // The order of the six files matches RunPartsPurge, so two stations cannot each hold a file
    // the other is waiting for.
    for (const QString& path : {paths.PrtsRqstPath, paths.PrtsPrcsPath, paths.PrtsRqstArcPath, paths.PrtsPrcsArcPath,
                                paths.PrtsRqstLogPath, paths.PrtsPrcsLogPath})
        sections.emplace_back(station, resolveCaseInsensitive(path));
    // Declared after the sections and so destroyed before them: the write sections are still held
    // while these objects clean up.
    const PartsCatalogOpen catalogue(files);
    const PartsAuxiliaryOpen auxiliary(files);
    finishInterruptedRun(files, pa::PrtsRqstArc, pa::PrtsRqstLog, paths.PrtsRqstArcPath, files.pathOf(pr::PrtsRqst));
    finishInterruptedRun(files, pa::PrtsPrcsArc, pa::PrtsPrcsLog, paths.PrtsPrcsArcPath, files.pathOf(pr::PrtsPrcs));
}

PartsPurgeOutcome RunPartsPurge(Station& station, bool archivingInProgress)
{
    PartsPurgeOutcome outcome;
    const auto report = [&](const QString& text) { outcome.messages.append(text); };

    Catalogue& files = station.catalogue;
    const DataFilePaths& paths = station.paths;
    // Noted before anything is opened, since closeAll must leave the files open for a caller that
    // had them open.
    const bool catalogueWasOpen = files.isOpen(pr::PrtsRqst);
    // Follows the work from file to file, so a failure message can name a file even when the error
    // carries no name.
    QString working = paths.PrtsRqstPath;
    // Declared outside the try blocks so the sections last until the function returns, through
    // every undo and after closeAll.
    std::vector<ExclusiveWriteSection> sections;
    QByteArray requestBytes;
    QByteArray boxBytes;
    PartsPurgePlan plan;
    qint64 requestArcLength = 0, requestLogLength = 0, boxArcLength = 0, boxLogLength = 0;
    QString requestTemporary, boxTemporary;
    const auto closeAll = [&] {
        try {
            files.ClosePartsAuxiliaryFiles();
            if (!catalogueWasOpen)
                files.ClosePartsCatalogFiles();
        } catch (const FileError&) {
            // Only the closing of files already written and synced.
        }
        // A caller that had the files open finds them open again, on the files now standing.
        try {
            // The success path has closed both numbers before the renames, so they are opened
            // again here. Where a file set journal was written, it must be gone by now, or this
            // opening would take the set up again.
            if (catalogueWasOpen && !files.isOpen(pr::PrtsRqst))
                files.tryOpenGroup(OpenGroup::PartsCatalog);
        } catch (const FileError&) {
            // The caller's next read tells the file as busy.
        }
    };
    try {
        // The catalogue's opening finishes a set an earlier run left cut in two.
        openGroup(files, OpenGroup::PartsCatalog, archivingInProgress, paths.PrtsRqstPath);
        const QString requestPath = files.pathOf(pr::PrtsRqst);
        const QString boxPath = files.pathOf(pr::PrtsPrcs);
        for (const QString& path : {requestPath, boxPath, resolveCaseInsensitive(paths.PrtsRqstArcPath),
                                    resolveCaseInsensitive(paths.PrtsPrcsArcPath),
                                    resolveCaseInsensitive(paths.PrtsRqstLogPath),
                                    resolveCaseInsensitive(paths.PrtsPrcsLogPath)}) {
            // Set before the section is asked for, so a busy file is the one named in the message.
            working = path;
            sections.emplace_back(station, path);
        }

        working = requestPath;
        // Must come before the files are read: the plan goes by the marks in the bytes, and a
        // family marked complete after the read would be kept rather than archived.
        const PartsLineList marked = CreatePartsLineList(station, partsview::Complete, QString());
        for (const qint64 request : marked.corruptRequests)
            report(PartsCorruptionText(request));
        step(PartsPurgeStep::Marked);

        requestBytes = wholeRecordFile(files, pr::PrtsRqst);
        working = boxPath;
        boxBytes = wholeRecordFile(files, pr::PrtsPrcs);

        working = paths.PrtsRqstBakPath;
        // Both copies are made from the bytes just read, before any archive or live file is
        // replaced or appended to.
        writeFileAtomically(resolveCaseInsensitive(paths.PrtsRqstBakPath), requestBytes);
        working = paths.PrtsPrcsBakPath;
        writeFileAtomically(resolveCaseInsensitive(paths.PrtsPrcsBakPath), boxBytes);
        // Old .Tmp files go before the auxiliary group is opened. When the plan keeps nothing,
        // nothing is written to them, and an old file would otherwise stand with records of an
        // earlier run.
        for (const QString& tmp : {paths.PrtsRqstTmpPath, paths.PrtsPrcsTmpPath}) {
            working = tmp;
            const QString found = resolveCaseInsensitive(tmp);
            if (QFile::exists(found) && !QFile::remove(found))
                throw FileError(err::PermissionDenied, found);
        }

        working = paths.PrtsRqstArcPath;
        openGroup(files, OpenGroup::PartsAuxiliary, archivingInProgress, paths.PrtsRqstArcPath);
        // An earlier run's leftovers are cut off before the lengths are measured; otherwise the
        // new entries would follow them and the same families would be archived twice.
        finishInterruptedRun(files, pa::PrtsRqstArc, pa::PrtsRqstLog, paths.PrtsRqstArcPath, requestPath);
        working = paths.PrtsPrcsArcPath;
        finishInterruptedRun(files, pa::PrtsPrcsArc, pa::PrtsPrcsLog, paths.PrtsPrcsArcPath, boxPath);
        requestArcLength = files.lengthOf(pa::PrtsRqstArc);
        requestLogLength = files.recordCount(pa::PrtsRqstLog) * pa::LogRecordLength;
        boxArcLength = files.lengthOf(pa::PrtsPrcsArc);
        boxLogLength = files.recordCount(pa::PrtsPrcsLog) * pa::LogRecordLength;

        // The log length is turned back into a count, because archived links are entry numbers.
        plan = PlanPartsPurge(requestBytes, boxBytes, requestArcLength, boxArcLength,
                              boxLogLength / pa::LogRecordLength);

        working = paths.PrtsRqstTmpPath;
        if (!plan.requests.isEmpty())
            files.putRecords(pa::PrtsRqstTmp, 1, plan.requests);
        working = paths.PrtsPrcsTmpPath;
        if (!plan.boxes.isEmpty())
            files.putRecords(pa::PrtsPrcsTmp, 1, plan.boxes);

        working = paths.PrtsRqstArcPath;
        // Both journals must be written before the first append, so a kill at any point during the
        // appends leaves the lengths to return to.
        WriteArchiveRunJournal(PartsPurgeRunJournalPath(paths.PrtsRqstArcPath), requestArcLength, requestLogLength,
                               plan.archivedRequests, requestPath);
        working = paths.PrtsPrcsArcPath;
        WriteArchiveRunJournal(PartsPurgeRunJournalPath(paths.PrtsPrcsArcPath), boxArcLength, boxLogLength,
                               plan.archivedBoxes, boxPath);
    } catch (const FileError& e) {
        // Nothing has been appended or renamed yet, so closing the files is enough and no cut is
        // needed.
        closeAll();
        report(stoppedText(e, working));
        return outcome;
    }

    const QString requestPath = files.pathOf(pr::PrtsRqst);
    const QString boxPath = files.pathOf(pr::PrtsPrcs);
    const QString netData = folderOfPath(requestPath);
    const QString setName = QLatin1String(PartsCatalogSetName);
    const auto cutBackAll = [&] {
        cutBack(files, pa::PrtsPrcsArc, boxArcLength);
        cutBack(files, pa::PrtsPrcsLog, boxLogLength);
        cutBack(files, pa::PrtsRqstArc, requestArcLength);
        cutBack(files, pa::PrtsRqstLog, requestLogLength);
        // cutBack swallows its errors, so the lengths are checked again: the journal goes only
        // when archive and log are both back, and otherwise stays for the next purge.
        if (files.lengthOf(pa::PrtsPrcsArc) == boxArcLength && files.lengthOf(pa::PrtsPrcsLog) == boxLogLength)
            QFile::remove(PartsPurgeRunJournalPath(paths.PrtsPrcsArcPath));
        if (files.lengthOf(pa::PrtsRqstArc) == requestArcLength && files.lengthOf(pa::PrtsRqstLog) == requestLogLength)
            QFile::remove(PartsPurgeRunJournalPath(paths.PrtsRqstArcPath));
    };
    // From the first append on, a failure takes the archives back to their lengths.
    try {
        working = paths.PrtsPrcsArcPath;
        // Byte positions count from 1, so length + 1 is the first byte after the old content, the
        // same place the plan noted in the log entry.
        if (!plan.boxArchive.isEmpty())
            files.putBytes(pa::PrtsPrcsArc, boxArcLength + 1, plan.boxArchive);
        working = paths.PrtsPrcsLogPath;
        // Written after the archive bytes its entries point to. Here the position is a record
        // number, so the old length is divided by the record length.
        if (!plan.boxLog.isEmpty())
            files.putRecords(pa::PrtsPrcsLog, boxLogLength / pa::LogRecordLength + 1, plan.boxLog);
        working = paths.PrtsRqstArcPath;
        if (!plan.requestArchive.isEmpty())
            files.putBytes(pa::PrtsRqstArc, requestArcLength + 1, plan.requestArchive);
        working = paths.PrtsRqstLogPath;
        if (!plan.requestLog.isEmpty())
            files.putRecords(pa::PrtsRqstLog, requestLogLength / pa::LogRecordLength + 1, plan.requestLog);
        step(PartsPurgeStep::Appended);

        working = requestPath;
        requestTemporary = PartsPurgeTemporaryPath(requestPath);
        writeTemporary(requestTemporary, plan.requests);
        working = boxPath;
        boxTemporary = PartsPurgeTemporaryPath(boxPath);
        writeTemporary(boxTemporary, plan.boxes);
        step(PartsPurgeStep::TemporariesWritten);

        // The numbers are given up before the renames (an open number keeps reading the
        // old file); the sections keep both files held until the run is over.
        files.close(pr::PrtsRqst);
        files.close(pr::PrtsPrcs);
        working = requestPath;
        settleWriteIntent(requestPath);
        working = boxPath;
        settleWriteIntent(boxPath);
        working = netData;
        // Written last, when both temporaries are complete and synced: from here on an opening of
        // the catalogue may finish the renames on its own.
        WriteFileSetJournal(netData, {{requestTemporary, requestPath}, {boxTemporary, boxPath}}, setName);
    } catch (const FileError& e) {
        cutBackAll();
        removeIfNamed(requestTemporary);
        removeIfNamed(boxTemporary);
        closeAll();
        report(stoppedText(e, working));
        return outcome;
    }

    try {
        renameOver(requestTemporary, requestPath);
    } catch (const FileError& e) {
        // The list of renames goes first. If it outlived the cut of the archives, a later opening
        // could still replace the live files, and the archived families would be lost from both
        // places.
        RemoveFileSetJournal(netData, setName);
        cutBackAll();
        removeIfNamed(requestTemporary);
        removeIfNamed(boxTemporary);
        closeAll();
        report(stoppedText(e, requestPath));
        return outcome;
    }
    try {
        // Inside the try, so a hook that throws here is handled as a failed second rename.
        step(PartsPurgeStep::FirstRenamed);
        renameOver(boxTemporary, boxPath);
    } catch (const FileError& e) {
        // PrtsRqst already holds the new requests: it goes back to the copy taken under
        // the same sections, so the two files stay one set.
        RemoveFileSetJournal(netData, setName);
        try {
            writeFileAtomically(requestPath, requestBytes);
        } catch (const FileError&) {
            // Told below; the .Bak copy holds the requests.
        }
        cutBackAll();
        QFile::remove(boxTemporary);
        closeAll();
        report(putBackText(e, boxPath));
        return outcome;
    }
    RemoveFileSetJournal(netData, setName);
    // Removed after the replacement. A kill just before this does no harm to the archives, since
    // the journal's cut applies only while the live file is still the one to be replaced.
    QFile::remove(PartsPurgeRunJournalPath(paths.PrtsRqstArcPath));
    QFile::remove(PartsPurgeRunJournalPath(paths.PrtsPrcsArcPath));
    closeAll();

    // Set only here: every earlier return leaves done false and the counts 0, with the reason in
    // messages.
    outcome.done = true;
    outcome.requestCount = plan.keptRequests;
    outcome.archived = plan.archivedRequests;
    outcome.dropped = plan.droppedRequests;
    return outcome;
}

} // namespace wf
