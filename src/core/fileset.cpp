#include "core/fileset.h"

#include "core/fileio.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/writeintent.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#include <cstdio>
#include <optional>
#include <vector>

namespace wf {

namespace {

QList<QPair<QString, QString>> readJournal(const QString& path, bool& found)
{
    QList<QPair<QString, QString>> renames;
    QFile file(path);
    found = openForReading(file);
    if (!found)
        return renames;
    // One rename a line: the temporary and its target, separated by a tab. A line
    // without both is no rename (a damaged list finishes nothing it cannot name).
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab > 0 && tab + 1 < line.size())
            renames.append({line.left(tab), line.mid(tab + 1)});
    }
    return renames;
}

} // namespace

QString FileSetJournalPath(const QString& folder, const QString& setName)
{
    const QString name = setName.isEmpty() ? QStringLiteral(".copyset") : QLatin1Char('.') + setName + QStringLiteral(".set");
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

void WriteFileSetJournal(const QString& folder, const QList<QPair<QString, QString>>& renames,
                         const QString& setName)
{
    const QString path = FileSetJournalPath(folder, setName);
    QByteArray text;
    for (const auto& [temporary, target] : renames)
        text += temporary.toUtf8() + '\t' + target.toUtf8() + '\n';
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw FileError(err::DeviceIoError, path, file.errorString());
}

QString FileSetTemporaryPath(const FileSetReplacement& file)
{
    if (!file.temporary.isEmpty())
        return file.temporary;
    const QFileInfo live(resolveCaseInsensitive(file.path));
    return live.absolutePath() + QStringLiteral("/.") + live.fileName() + QStringLiteral(".new");
}

namespace {

using Renames = QList<QPair<QString, QString>>;

bool renameOver(const QString& temporary, const QString& target)
{
    return std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) == 0;
}

void removeTemporaries(const Renames& renames, qsizetype from)
{
    for (qsizetype i = from; i < renames.size(); ++i)
        QFile::remove(renames[i].first);
}

// The temporary a file of a set is put back from.
QString putBackTemporaryPath(const QString& target)
{
    return folderOfPath(target) + QLatin1Char('.') + nameOfPath(target) + QStringLiteral(".back");
}

// After the rename at `failed` could not be done: the files renamed before it put back
// before the list goes, or the list left for the next opening to finish. Throws.
[[noreturn]] void putBackFileSet(const QString& folder, const QString& setName, const Renames& renames,
                                 const QList<FileSetReplacement>& files, qsizetype failed, const FileError& error)
{
    if (failed == 0) {
        // Nothing renamed yet: once the list is gone the temporaries are leftovers. A list
        // that cannot be removed is finished forward by the next opening.
        if (!QFile::remove(FileSetJournalPath(folder, setName)))
            throw FileSetLeftToFinish(error);
        removeTemporaries(renames, 0);
        throw error;
    }
    // Until the list names the put-back, the change's own list stands with the
    // temporaries still to be renamed: a stop or a failure here leaves it to be finished.
    Renames back;
    try {
        for (qsizetype done = 0; done < failed; ++done) {
            back.append({putBackTemporaryPath(renames[done].second), renames[done].second});
            writeFileAtomically(back.last().first, files[done].old);
        }
        if (fileSetPutBackHook)
            fileSetPutBackHook("written");
        WriteFileSetJournal(folder, back, setName);
    } catch (const FileError&) {
        removeTemporaries(back, 0);
        throw FileSetLeftToFinish(error);
    }
    if (fileSetPutBackHook)
        fileSetPutBackHook("listed");
    removeTemporaries(renames, failed);
    for (const auto& [temporary, target] : back) {
        try {
            settleWriteIntent(target);
        } catch (const FileError&) {
            // The put-back's list stays, and the next opening finishes it before any read.
            throw error;
        }
        if (!renameOver(temporary, target))
            throw error;
        if (fileSetRenamedHook)
            fileSetRenamedHook(target);
    }
    RemoveFileSetJournal(folder, setName);
    throw error;
}

} // namespace

void ReplaceFileSet(const QString& folder, const QString& setName, const QList<FileSetReplacement>& files)
{
    Renames renames;
    for (const FileSetReplacement& file : files)
        renames.append({FileSetTemporaryPath(file), resolveCaseInsensitive(file.path)});
    try {
        for (qsizetype i = 0; i < files.size(); ++i)
            writeFileAtomically(renames[i].first, files[i].content);
        for (const auto& rename : renames)
            settleWriteIntent(rename.second);
        WriteFileSetJournal(folder, renames, setName);
    } catch (const FileError&) {
        removeTemporaries(renames, 0);
        throw;
    }
    for (qsizetype i = 0; i < renames.size(); ++i) {
        const auto& [temporary, target] = renames[i];
        if (!renameOver(temporary, target))
            putBackFileSet(folder, setName, renames, files, i, FileError(errorNumberFromErrno(errno), target));
        if (fileSetRenamedHook)
            fileSetRenamedHook(target);
    }
    RemoveFileSetJournal(folder, setName);
}

void RemoveFileSetJournal(const QString& folder, const QString& setName)
{
    QFile::remove(FileSetJournalPath(folder, setName));
}

QList<QPair<QString, QString>> PendingFileSetRenames(const QString& folder, const QString& setName)
{
    bool found = false;
    QList<QPair<QString, QString>> pending;
    for (const auto& rename : readJournal(FileSetJournalPath(folder, setName), found))
        if (QFile::exists(rename.first))
            pending.append(rename);
    return pending;
}

bool CompleteFileSetRenames(const QString& folder, const QString& setName)
{
    bool found = false;
    const QList<QPair<QString, QString>> renames = readJournal(FileSetJournalPath(folder, setName), found);
    if (!found)
        return false;
    for (const auto& [temporary, target] : renames) {
        if (!QFile::exists(temporary))
            continue;
        settleWriteIntent(resolveCaseInsensitive(target));
        // A rename that fails keeps the list: removed, it would leave the set part new.
        if (!renameOver(temporary, target))
            throw FileError(errorNumberFromErrno(errno), target);
    }
    RemoveFileSetJournal(folder, setName);
    return true;
}

void FinishInterruptedFileSet(Station& station, const QString& folder, const QString& setName)
{
    bool found = false;
    const QList<QPair<QString, QString>> renames = readJournal(FileSetJournalPath(folder, setName), found);
    if (!found)
        return;
    // A station copying the set holds every file of it: the list is then its own.
    std::vector<ExclusiveWriteSection> held;
    for (const auto& rename : renames) {
        std::optional<ExclusiveWriteSection> section = ExclusiveWriteSection::tryTake(station, rename.second);
        if (!section)
            return;
        held.push_back(std::move(*section));
    }
    CompleteFileSetRenames(folder, setName);
}

} // namespace wf
