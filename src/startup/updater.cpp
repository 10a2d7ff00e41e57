/*
 * Replaces a program file with a newer copy and starts the program again, working from a hand-over
 * file that names both. RunUpdater reads and removes that file, waits for the program's end,
 * checks the newer copy against its published SHA-256 and writes the checked bytes over the old
 * program. StartUpdaterProcess launches the updater as a process of its own and passes the
 * program's arguments along as JSON in an environment variable.
 */
#include "startup/updater.h"

#include "core/fileio.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>

namespace wf {

QByteArray Sha256Hex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Gives Missing before the program file is even opened, leaving content untouched. Otherwise
// content receives the bytes read, on a mismatch too, so callers must look at the verdict first.
// Throws FileError when the program file cannot be opened.
ChecksumVerdict CheckPublishedChecksum(const QString& programFile, QByteArray* content)
{
    QFile published(programFile + QString::fromLatin1(ChecksumSuffix));
    if (!openForReading(published))
        return ChecksumVerdict::Missing;
    const QByteArray line = published.read(4096).trimmed();
    // The digest ends at the first space, so a line with the file name after it works as well as a
    // bare digest. Lower case matches what toHex gives.
    const QByteArray expected = line.left(line.indexOf(' ') < 0 ? line.size() : line.indexOf(' ')).toLower();
    QFile program(programFile);
    if (!openForReading(program))
        throw FileError(program.exists() ? err::PermissionDenied : err::FileNotFound, programFile);
    const QByteArray bytes = program.readAll();
    if (content)
        *content = bytes;
    return expected.size() == 64 && Sha256Hex(bytes) == expected ? ChecksumVerdict::Matches
                                                                 : ChecksumVerdict::Mismatch;
}

// The order of the two lines and the encodeName form must stay in step with the reads in
// RunUpdater.
QByteArray NewUpdateStringText(const QString& ownProgram, const QString& newerProgram)
{
    return QFile::encodeName(ownProgram) + "\r\n" + QFile::encodeName(newerProgram) + "\r\n";
}

UpdateOutcome RunUpdater(const QString& installFolder, const UpdaterHooks& hooks, QString& report)
{
    const QString handOver = findInFolder(withTrailingSlash(installFolder), QString::fromLatin1(NewUpdateStringName));
    QFile file(handOver);
    if (!openForReading(file)) {
        report = QStringLiteral("No '%1' to work from.").arg(handOver);
        return UpdateOutcome::NoHandOver;
    }
    const QString ownProgram = QFile::decodeName(file.readLine()).trimmed();
    const QString newer = QFile::decodeName(file.readLine()).trimmed();
    file.close();
    // Removed before any work, so each hand-over is tried once: a later run finds none, even if
    // this one stops early.
    QFile::remove(handOver);
    if (ownProgram.isEmpty() || newer.isEmpty()) {
        report = QStringLiteral("'%1' does not name the program and its newer copy.").arg(handOver);
        return UpdateOutcome::NoHandOver;
    }

    // Appends to the report, so the report must be set before this is called. A failed restart
    // leaves the outcome as it was.
    const auto restart = [&](UpdateOutcome outcome) {
        if (hooks.restart && !hooks.restart(ownProgram))
            report += QStringLiteral("  '%1' could not be started again.").arg(ownProgram);
        return outcome;
    };

    if (hooks.waitForEnd && !hooks.waitForEnd(ownProgram)) {
        report = QStringLiteral("'%1' is still running; nothing was replaced.").arg(ownProgram);
        // No restart here, since the program has not ended.
        return UpdateOutcome::StillRunning;
    }

    // The bytes that were checked are the ones written below; reading the newer file again could
    // pick up a copy changed since the check.
    QByteArray content;
    ChecksumVerdict verdict = ChecksumVerdict::Missing;
    try {
        verdict = CheckPublishedChecksum(newer, &content);
    } catch (const FileError& e) {
        report = QStringLiteral("'%1' cannot be read (%2); nothing was replaced.").arg(newer, e.description());
        return restart(UpdateOutcome::Failed);
    }
    if (verdict != ChecksumVerdict::Matches) {
        report = QStringLiteral("'%1' does not match its published checksum; nothing was replaced.").arg(newer);
        return restart(UpdateOutcome::Refused);
    }

    try {
        const QFileInfo old(ownProgram);
        writeFileAtomically(ownProgram, content);
        QFile replaced(ownProgram);
        const QFileDevice::Permissions permissions =
            old.exists() ? old.permissions()
                         : (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                            QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                            QFileDevice::ExeOther);
        replaced.setPermissions(permissions | QFileDevice::ExeOwner);
        // setFileTime needs an open file. If opening fails, the time is left alone and the outcome
        // is still Replaced.
        if (replaced.open(QIODevice::ReadWrite))
            replaced.setFileTime(QFileInfo(newer).lastModified(), QFileDevice::FileModificationTime);
    } catch (const FileError& e) {
        report = QStringLiteral("'%1' could not be replaced (%2).").arg(ownProgram, e.description());
        return restart(UpdateOutcome::Failed);
    }
    report = QStringLiteral("'%1' was replaced by '%2'.").arg(ownProgram, newer);
    return restart(UpdateOutcome::Replaced);
}

// Compares the resolved path with the exe link of each numbered folder in /proc. A file that does
// not exist has no canonical path and counts as not running; a link that cannot be read gives an
// empty target, which never matches.
bool ProgramFileIsRunning(const QString& programFile)
{
    const QString wanted = QFileInfo(programFile).canonicalFilePath();
    if (wanted.isEmpty())
        return false;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isProcess = false;
        entry.toLongLong(&isProcess);
        if (!isProcess)
            continue;
        const QString exe = QFileInfo(QStringLiteral("/proc/") + entry + QStringLiteral("/exe")).symLinkTarget();
        if (exe == wanted)
            return true;
    }
    return false;
}

// JSON keeps the argument boundaries, spaces and quotes included: the arguments "a b" and "c"
// become ["a b","c"].
QString EncodeProgramArguments(const QStringList& arguments)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact));
}

// Text that is not a JSON array gives an empty list, and entries that are not strings are skipped.
QStringList DecodeProgramArguments(const QString& encoded)
{
    QStringList arguments;
    const QJsonDocument document = QJsonDocument::fromJson(encoded.toUtf8());
    for (const QJsonValue& value : document.array())
        if (value.isString())
            arguments.append(value.toString());
    return arguments;
}

bool StartUpdaterProcess(const QString& updater, const QString& installFolder, const QStringList& programArguments)
{
    QProcess process;
    process.setProgram(updater);
    process.setWorkingDirectory(installFolder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ProgramArgumentsVariable), EncodeProgramArguments(programArguments));
    process.setProcessEnvironment(environment);
    // Detached, so the updater outlives the program it is to replace. The result tells only
    // whether it started, not how the update went.
    return process.startDetached();
}

} // namespace wf
