#include "core/archiverun.h"

#include "core/fileio.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"

#include <QFile>

#include <sys/stat.h>

namespace wf {

QByteArray FileIdentity(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(resolveCaseInsensitive(path)).constData(), &st) != 0)
        return QByteArray();
    return QByteArray::number(qulonglong(st.st_dev)) + ' ' + QByteArray::number(qulonglong(st.st_ino));
}

void WriteArchiveRunJournal(const QString& journalPath, qint64 archiveLength, qint64 logLength,
                            const QString& workingPath)
{
    writeFileAtomically(journalPath, QByteArray::number(archiveLength) + ' ' + QByteArray::number(logLength) + ' ' +
                                         FileIdentity(workingPath) + "\r\n");
}

std::optional<ArchiveCut> PendingArchiveCut(const QString& journalPath, const QString& workingPath)
{
    QFile file(resolveCaseInsensitive(journalPath));
    if (!openForReading(file))
        return std::nullopt;
    const QList<QByteArray> words = file.read(256).simplified().split(' ');
    if (words.size() != 4)
        return std::nullopt;
    bool archiveOk = false;
    bool logOk = false;
    const ArchiveCut cut{words[0].toLongLong(&archiveOk), words[1].toLongLong(&logOk)};
    if (!archiveOk || !logOk || cut.archiveLength < 0 || cut.logLength < 0 ||
        words[2] + ' ' + words[3] != FileIdentity(workingPath))
        return std::nullopt;
    return cut;
}

void RemoveArchiveRunJournal(const QString& journalPath)
{
    const QString path = resolveCaseInsensitive(journalPath);
    if (QFile::exists(path) && !QFile::remove(path))
        throw FileError(err::PermissionDenied, path);
}

} // namespace wf
