/*
 * Notes how long an archive and its log were before a run appended to them, and decides later
 * whether that note still calls for a cut. The note is tied to the working file's identity, so it
 * lapses once that file has been replaced. PendingArchiveCut reads the note, and
 * ArchiveCutFallsOnRunRecords checks its lengths against the files before a caller acts on them;
 * neither changes a file.
 */
#include "core/archiverun.h"

#include "core/fileio.h"
#include "core/errors.h"
#include "core/filefaults.h"
#include "core/filelock.h"
#include "core/filenames.h"

#include <QFile>

#include <sys/stat.h>

namespace wf {

QByteArray FileIdentity(const QString& path)
{
    if (fileFault(FileCall::Look, path))
        return QByteArray();
    struct stat st {};
    if (::stat(QFile::encodeName(resolveCaseInsensitive(path)).constData(), &st) != 0)
        return QByteArray();
    return QByteArray::number(qulonglong(st.st_dev)) + ' ' + QByteArray::number(qulonglong(st.st_ino));
}

void WriteArchiveRunJournal(const QString& journalPath, qint64 archiveLength, qint64 logLength,
                            qint64 appendedEntries, const QString& workingPath)
{
    // The result is five words, such as "5000 400 3 2049 131". If the working file cannot be
    // looked at, the last two are absent and PendingArchiveCut finds no cut.
    writeFileAtomically(journalPath, QByteArray::number(archiveLength) + ' ' + QByteArray::number(logLength) + ' ' +
                                         QByteArray::number(appendedEntries) + ' ' + FileIdentity(workingPath) +
                                         "\r\n");
}

std::optional<ArchiveCut> PendingArchiveCut(const QString& journalPath, const QString& workingPath)
{
    QFile file(resolveCaseInsensitive(journalPath));
    if (!openForReading(file))
        return std::nullopt;
    const QList<QByteArray> words = file.read(256).simplified().split(' ');
    if (words.size() != 5)
        return std::nullopt;
    bool archiveOk = false;
    bool logOk = false;
    bool countOk = false;
    const ArchiveCut cut{words[0].toLongLong(&archiveOk), words[1].toLongLong(&logOk), words[2].toLongLong(&countOk)};
    // An empty identity never matches, since the joined words hold at least the space between
    // them.
    if (!archiveOk || !logOk || !countOk || words[3] + ' ' + words[4] != FileIdentity(workingPath))
        return std::nullopt;
    return cut;
}

bool ArchiveCutFallsOnRunRecords(const ArchiveCut& cut, qint64 archiveLength, qint64 logLength,
                                 qint64 appendedEntries, const std::function<qint64(qint64)>& positionOf)
{
    if (cut.archiveLength < 0 || cut.logLength < 0 || cut.logLength % 4 != 0 || cut.logLength > logLength ||
        cut.archiveLength > archiveLength)
        return false;
    // Log lengths of 400 for the cut and 412 now give kept 100 and whole 103, so three entries go.
    // A last entry written only in part is not counted in whole.
    const qint64 kept = cut.logLength / 4;
    const qint64 whole = logLength / 4;
    if (whole - kept > appendedEntries)
        return false;
    // The first entry taken off must begin on the byte just after the kept archive; in the
    // example, positionOf(101) must be archiveLength + 1.
    if (kept < whole)
        return positionOf(kept + 1) == cut.archiveLength + 1;
    // No whole entry goes, though the archive may still hold text that was never logged. Testing
    // kept == 0 first avoids asking for the position of entry 0.
    return kept == 0 || positionOf(kept) <= cut.archiveLength;
}

QString ArchiveRunJournalRefusalText(const QString& journalPath)
{
    return QStringLiteral("The journal '") + journalPath +
           QStringLiteral("' of an archive run that was interrupted does not fit the archive as it stands, so nothing "
                          "has been cut back from the archive and nothing has been archived.  Please tell the person "
                          "who looks after the system.");
}

void RemoveArchiveRunJournal(const QString& journalPath)
{
    const QString path = resolveCaseInsensitive(journalPath);
    // A journal out of reach is not taken for one already gone: left, it would cut the
    // archive back at the next run.
    if (!FileIsThere(path))
        return;
    if (const int fault = fileFault(FileCall::Remove, path))
        throw FileError(errorNumberFromErrno(fault), path);
    if (!QFile::remove(path))
        throw FileError(err::PermissionDenied, path);
}

} // namespace wf
