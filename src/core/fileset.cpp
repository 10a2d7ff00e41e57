#include "core/fileset.h"

#include "core/fileio.h"
#include "core/errors.h"
#include "core/filefaults.h"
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
    if (const int fault = fileFault(FileCall::Rename, path))
        throw FileError(errorNumberFromErrno(fault), path);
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

void ReplaceFileSet(const QString& folder, const QString& setName, const QList<FileSetReplacement>& files)
{
    QList<QPair<QString, QString>> renames;
    for (const FileSetReplacement& file : files)
        renames.append({FileSetTemporaryPath(file), resolveCaseInsensitive(file.path)});
    const auto removeTemporaries = [&renames](qsizetype from) {
        for (qsizetype i = from; i < renames.size(); ++i)
            if (!fileFault(FileCall::Remove, renames[i].first))
                QFile::remove(renames[i].first);
    };
    try {
        for (qsizetype i = 0; i < files.size(); ++i)
            writeFileAtomically(renames[i].first, files[i].content);
        for (const auto& rename : renames)
            settleWriteIntent(rename.second);
        WriteFileSetJournal(folder, renames, setName);
    } catch (const FileError&) {
        removeTemporaries(0);
        throw;
    }
    for (qsizetype i = 0; i < renames.size(); ++i) {
        const auto& [temporary, target] = renames[i];
        const int fault = fileFault(FileCall::Rename, target);
        if (fault || std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
            const FileError error(errorNumberFromErrno(fault ? fault : errno), target);
            RemoveFileSetJournal(folder, setName);
            removeTemporaries(i);
            // The files already renamed go back, so the set stays the old one whole.
            for (qsizetype done = 0; done < i; ++done) {
                try {
                    writeFileAtomically(renames[done].second, files[done].old);
                } catch (const FileError&) {
                    // Nothing more can be put back here; the failure below is told.
                }
            }
            throw error;
        }
        if (fileSetRenamedHook)
            fileSetRenamedHook(target);
    }
    RemoveFileSetJournal(folder, setName);
}

void RemoveFileSetJournal(const QString& folder, const QString& setName)
{
    if (fileFault(FileCall::Remove, FileSetJournalPath(folder, setName)))
        return;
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
        if (fileFault(FileCall::Rename, target))
            continue;
        std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData());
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
