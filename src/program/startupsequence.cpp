/*
 * Holds the start-up's framework: a lock that admits one running copy, a guard that keeps an older
 * program off newer data, a runner for the list of start-up actions, and a test for a
 * demonstration folder. The runner turns an action's exception into a message and then goes on or,
 * for a fatal action, ends the program. The version guard reads, compares and writes the stored
 * version inside one write section, so the three steps act as one towards other stations.
 */
#include "program/startupsequence.h"

#include "core/fileio.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/station.h"
#include "platform/dialogs.h"
#include "platform/ending.h"
#include "platform/environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <utility>

namespace wf {

// ---- One copy of the program per machine --------------------------------------------

SingleInstanceLock::SingleInstanceLock(SingleInstanceLock&& other) noexcept
    : fd_(other.fd_)
{
    // Leaves the source without a descriptor, so that its destructor does not close the one now
    // owned here and release the lock.
    other.fd_ = -1;
}

SingleInstanceLock& SingleInstanceLock::operator=(SingleInstanceLock&& other) noexcept
{
    // A lock already held by this object passes to `other` and is released when that object is
    // destroyed.
    std::swap(fd_, other.fd_);
    return *this;
}

SingleInstanceLock::~SingleInstanceLock()
{
    // Closing the descriptor is what releases the lock. The file itself stays, as its existence
    // means nothing; only the lock on it counts.
    if (fd_ >= 0)
        ::close(fd_);
}

// Gives no value both when another copy holds the lock and when the file cannot be opened. The
// lock lasts as long as the returned object, so the caller has to keep it while the program runs.
std::optional<SingleInstanceLock> SingleInstanceLock::take(const QString& folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("Wrenfield.run"));
    // O_CLOEXEC keeps the descriptor out of programs started from here; one that inherited it
    // would hold the lock after this program had ended.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return std::nullopt;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // Does not wait: a lock held elsewhere fails at once. Start and length are zero, which covers
    // the whole file. The lock belongs to this open descriptor and not to the process, so closing
    // another descriptor of the same file does not drop it.
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    SingleInstanceLock held;
    held.fd_ = fd;
    return held;
}

// ---- Program version and the data-version guard -------------------------------------

namespace {

// Trimming removes the carriage return left by splitting at line feeds. A line that is no number
// counts as 0.
int numberOfLine(const QByteArray& line)
{
    bool ok = false;
    const int value = line.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

// A missing file gives no value, while one that exists but cannot be opened throws, so that
// unreadable data is not mistaken for new data.
std::optional<StoredDataVersion> ReadLastAppUsed(const QString& path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QFile file(path);
    if (!openForReading(file))
        throw FileError(err::PermissionDenied, path);
    // A file of three lines, "4\r\n2\r\n7\r\n", splits into four pieces; the empty last one is
    // dropped below so that the count is 3.
    QList<QByteArray> lines = file.readAll().split('\n');
    // The text after the last line break is a line only when it holds something.
    if (!lines.isEmpty() && lines.constLast().trimmed().isEmpty())
        lines.removeLast();
    StoredDataVersion stored;
    stored.linesMissing = lines.size() < 3;
    int* numbers[] = {&stored.version.major, &stored.version.minor, &stored.version.revision};
    for (int i = 0; i < 3 && i < lines.size(); ++i)
        *numbers[i] = numberOfLine(lines.at(i));
    return stored;
}

// Ends the third line with a break too; ReadLastAppUsed accepts it with or without.
QByteArray LastAppUsedText(const ProgramVersion& version)
{
    return QStringLiteral("%1\r\n%2\r\n%3\r\n").arg(version.major).arg(version.minor).arg(version.revision).toLatin1();
}

// The revision takes no part: 4.2.1 and 4.2.7 compare as equal, so they may share data and the
// stored text is not rewritten between them.
int CompareProgramVersions(const ProgramVersion& a, const ProgramVersion& b)
{
    if (a.major != b.major)
        return a.major < b.major ? -1 : 1;
    if (a.minor != b.minor)
        return a.minor < b.minor ? -1 : 1;
    return 0;
}

DataVersionVerdict ApplyDataVersionGuard(Station& station, const ProgramVersion& running, const QString& step)
{
    const QString path = station.paths.LastAppUsedPath;
    // Read and written under the file's write section: a station of an older program
    // starting at the same moment must not write its version over a newer one.
    ExclusiveWriteSection section(station, path);
    const std::optional<StoredDataVersion> stored = ReadLastAppUsed(path);
    // Told but not fatal: the comparison goes on with the numbers that could be read.
    if (stored && stored->linesMissing)
        station.env.dialogs->tell(
            StartupFailureText(err::InputPastEndOfFile, errorDescription(err::InputPastEndOfFile), step));
    // No stored version counts as an older one, so the running version is recorded.
    const int order = stored ? CompareProgramVersions(stored->version, running) : -1;
    if (order > 0) {
        station.env.dialogs->message(
            QStringLiteral("It appears the data on your designated server has been accessed by a newer version of "
                           "Wrenfield (Ver. %1), and thus is likely formatted differently than this older version "
                           "(%2) is configured for.  To protect your data from being corrupted, we're going to "
                           "terminate your effort now.\r\n\r\nPlease upgrade this installation, then try again.")
                .arg(ProgramVersionText(stored->version), ProgramVersionText(running)),
            Buttons::Ok, Icon::Exclamation, QStringLiteral("WARNING: OLD VERSION NOT ALLOWED WITH NEWER DATA"));
        // Control must not come back from here, or the older version would be written over the
        // newer one below.
        station.env.ending->endProgram();
    }
    if (order == 0)
        return DataVersionVerdict::Unchanged;
    section.replaceWith(LastAppUsedText(running));
    return DataVersionVerdict::Recorded;
}

// ---- The sequence and its failure rule ----------------------------------------------

QString StartupFailureText(int number, const QString& description, const QString& step)
{
    // Description and step go in with one call, so that a percent sign and digit inside the
    // description are not taken for the place of the step.
    return QStringLiteral("Encountered error # %1 (%2) while in step %3 of the 'frmStartup_DoSetup' procedure.")
        .arg(number)
        .arg(description, step);
}

// Runs the actions in order. An exception that is neither a FileError nor a std::exception is not
// caught here and leaves the sequence.
void RunStartupActions(Environment& env, const std::vector<StartupAction>& actions, QString* currentStep)
{
    for (const StartupAction& action : actions) {
        // Set before the action runs, so the caller still knows the step when an exception leaves
        // this function.
        if (currentStep)
            *currentStep = action.step;
        int number = 0;
        QString description;
        try {
            action.run();
            continue;
        } catch (const ProgramEnded&) {
            throw;
        } catch (const FileError& error) {
            number = error.number();
            description = error.description();
        } catch (const std::exception& error) {
            number = err::InvalidCall;
            description = QString::fromLocal8Bit(error.what());
        }
        env.dialogs->tell(StartupFailureText(number, description, action.step));
        // Comes before the fatal check, so an action's own clean-up is done even when the program
        // is about to end.
        if (action.afterFailure)
            action.afterFailure();
        if (action.fatal) {
            env.dialogs->tell(QString::fromLatin1(FatalStartupText));
            env.ending->endProgram();
        }
    }
}

// Accepts WfDemo directly under a drive, under the file system's root or under one of driveRoots.
// With a root of /mnt/c, /mnt/c/wfdemo matches, but /mnt/c/wf/WfDemo does not, as its parent is
// /mnt/c/wf.
bool IsDemoInstallFolder(const QString& installFolder, const QStringList& driveRoots)
{
    QString folder = installFolder;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Trailing slashes would leave the last path component empty; a lone "/" is kept.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    static const QRegularExpression underDrive(QStringLiteral("^[A-Za-z]:/WfDemo$"),
                                               QRegularExpression::CaseInsensitiveOption);
    if (underDrive.match(folder).hasMatch())
        return true;
    const QFileInfo info(folder);
    if (info.fileName().compare(QStringLiteral("WfDemo"), Qt::CaseInsensitive) != 0)
        return false;
    const QString parent = QDir::cleanPath(info.absolutePath());
    if (parent == QStringLiteral("/"))
        return true;
    for (const QString& root : driveRoots)
        if (QDir::cleanPath(QDir::fromNativeSeparators(root)) == parent)
            return true;
    return false;
}

} // namespace wf
