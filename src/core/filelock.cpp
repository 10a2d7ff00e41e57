/*
 * Guards shared files between stations by counted holds and replaces them whole. A LockTable entry
 * pairs one open sidecar with two counts; acquire and release change a count, and apply then
 * brings the kernel lock into line with it. ExclusiveWriteSection ties one exclusive hold to a
 * scope, so it is given back on a throw too. Its replaceWith leads to writeFileAtomically, which
 * takes no lock itself and relies on its caller for that. The table must outlive its sections,
 * which keep a plain pointer to it.
 */
#include "core/filelock.h"

#include "core/errors.h"
#include "core/filefaults.h"
#include "core/filenames.h"
#include "core/station.h"
#include "core/writeintent.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wf {

QString lockSidecarPath(const QString& dataPath)
{
    return resolveCaseInsensitive(resolveCaseInsensitive(dataPath) + QStringLiteral(".lck"));
}

// Closing the only descriptor of a description drops its lock, so holds still counted here need no
// unlocking first.
LockTable::~LockTable()
{
    for (auto& [key, entry] : entries_)
        if (entry.fd >= 0)
            ::close(entry.fd);
}

QString LockTable::keyOf(const QString& dataPath)
{
    const QString sidecar = lockSidecarPath(dataPath);
    // canonicalFilePath is empty while the sidecar does not exist, so the key can change once
    // acquire has created it. With links resolved, two paths to one sidecar share one entry.
    const QString canonical = QFileInfo(sidecar).canonicalFilePath();
    return canonical.isEmpty() ? sidecar : canonical;
}

int LockTable::apply(Entry& entry)
{
    // The strongest hold decides: shared 2 and exclusive 1 give a write lock, and when the
    // exclusive hold goes the same description falls back to a read lock.
    const short wanted = entry.exclusive > 0 ? short(F_WRLCK) : entry.shared > 0 ? short(F_RDLCK) : short(F_UNLCK);
    if (wanted == entry.applied)
        return 0;
    struct flock fl;
    // Zeroing also sets l_pid, which must be 0 for the open-file-description commands.
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = wanted;
    fl.l_whence = SEEK_SET;
    // Start 0 with length 0 covers everything to the end of the file however long it is, so an
    // empty sidecar can be locked.
    fl.l_start = 0;
    fl.l_len = 0;
    // A lock taken on a server that does not answer fails; letting one go never does.
    if (wanted != F_UNLCK)
        if (const int fault = fileFault(FileCall::Lock, entry.path))
            return errorNumberFromErrno(fault);
    if (::fcntl(entry.fd, F_OFD_SETLK, &fl) != 0) {
        const int e = errno;
        // Both values mean that another description holds a conflicting lock. They become the
        // number on which the waiting constructor of ExclusiveWriteSection tries again.
        return (e == EAGAIN || e == EACCES) ? err::PermissionDenied : errorNumberFromErrno(e);
    }
    // Recorded only on success: a refused change leaves the earlier lock in force, and the next
    // call must compare with that.
    entry.applied = wanted;
    return 0;
}

// Erasing the entry invalidates iterators and references to it, so callers do this last.
void LockTable::dropIfUnused(const QString& key)
{
    const auto it = entries_.find(key);
    if (it == entries_.end() || it->second.shared > 0 || it->second.exclusive > 0)
        return;
    if (it->second.fd >= 0)
        ::close(it->second.fd);
    entries_.erase(it);
}

int LockTable::acquire(const QString& dataPath, LockMode mode)
{
    const QString sidecar = lockSidecarPath(dataPath);
    QString key = keyOf(dataPath);
    auto it = entries_.find(key);
    // A further hold on a lock this station has asks nothing of the server: a reopen
    // keeps its file to itself by such a hold, which a server not answering must not undo.
    if (it == entries_.end()) {
        if (const int failure = folderFailure(folderOfPath(sidecar)))
            return failure;
        if (const int fault = fileFault(FileCall::Open, sidecar))
            return errorNumberFromErrno(fault);
        // Opened for reading and writing because a write lock needs a writable descriptor.
        // O_CLOEXEC keeps a started program from inheriting the description, which would hold the
        // lock on after this station closed it.
        const int fd = ::open(QFile::encodeName(sidecar).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return errorNumberFromErrno(errno);
        // Now that the sidecar exists its canonical name is the key.
        key = keyOf(dataPath);
        it = entries_.find(key);
        // The new key may belong to an entry already held. The extra descriptor can then be closed
        // without harm, since its description is separate from the one that carries the lock.
        if (it == entries_.end()) {
            it = entries_.emplace(key, Entry{}).first;
            it->second.fd = fd;
            it->second.path = sidecar;
        } else {
            ::close(fd);
        }
    }
    Entry& entry = it->second;
    (mode == LockMode::Exclusive ? entry.exclusive : entry.shared) += 1;
    // The hold is counted first because apply reads the wanted lock from the counts; a refusal
    // takes the count back.
    const int result = apply(entry);
    if (result != 0) {
        (mode == LockMode::Exclusive ? entry.exclusive : entry.shared) -= 1;
        // With one shared hold and a refused exclusive one, the counts ask for the read lock
        // again, which is still applied, so nothing is sent. A refused first hold leaves both
        // counts at 0, and the entry goes.
        apply(entry);
        dropIfUnused(key);
    }
    return result;
}

void LockTable::release(const QString& dataPath, LockMode mode)
{
    const QString key = keyOf(dataPath);
    const auto it = entries_.find(key);
    if (it == entries_.end())
        return;
    int& count = mode == LockMode::Exclusive ? it->second.exclusive : it->second.shared;
    // A release in a mode not held changes nothing, even if the other mode is held, so no count
    // drops below 0.
    if (count == 0)
        return;
    --count;
    // Giving a hold back only weakens the lock, which never fails.
    apply(it->second);
    dropIfUnused(key);
}

bool LockTable::holds(const QString& dataPath, LockMode mode) const
{
    return holdsKey(keyOf(dataPath), mode);
}

bool LockTable::holdsKey(const QString& key, LockMode mode) const
{
    const auto it = entries_.find(key);
    if (it == entries_.end())
        return false;
    return mode == LockMode::Exclusive ? it->second.exclusive > 0
                                       : (it->second.shared > 0 || it->second.exclusive > 0);
}

namespace {

// Whether `entry` is a temporary file of a replacement of `name`: "." + the name +
// "." + the six letters and digits that mkstemp puts in.
bool isReplacementTemporary(const QString& entry, const QString& name)
{
    // For "A.DAT" the stem is 5 + 2 = 7, so a match such as ".A.DAT.x1Y2z3" has 13 characters,
    // with its second dot at index 6.
    const qsizetype stem = name.size() + 2;
    if (entry.size() != stem + 6 || !entry.startsWith(QLatin1Char('.')) || entry.at(stem - 1) != QLatin1Char('.'))
        return false;
    if (QStringView(entry).mid(1, name.size()).compare(name, Qt::CaseInsensitive) != 0)
        return false;
    for (qsizetype i = stem; i < entry.size(); ++i) {
        const QChar c = entry.at(i);
        if (!(c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
              (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))))
            return false;
    }
    return true;
}

// Needs the target's exclusive lock where the file is shared: without it, the temporary of a
// replacement still running would match and be deleted.
void removeReplacementLeftovers(const QString& target)
{
    const QString name = nameOfPath(target);
    const QDir folder(folderOfPath(target));
    for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (isReplacementTemporary(entry, name))
            ::unlink(QFile::encodeName(folder.filePath(entry)).constData());
}

} // namespace

void writeFileAtomically(const QString& path, const QByteArray& content)
{
    bool given = false;
    // One part, then an empty one to end the content. Empty content ends it at the first call and
    // leaves an empty file.
    writeFileAtomically(path, [&]() -> QByteArray {
        if (given)
            return QByteArray();
        given = true;
        return content;
    });
}

void writeFileAtomically(const QString& path, const std::function<QByteArray()>& nextPart)
{
    // The rename must hit the spelling on disk, or it would create a second file beside the old
    // one.
    const QString target = resolveCaseInsensitive(path);
    const QString folder = folderOfPath(target);
    if (const int failure = folderFailure(folder))
        throw FileError(failure, target);
    if (const int fault = fileFault(FileCall::Write, target))
        throw FileError(errorNumberFromErrno(fault), target);
    // What a replacement killed before its rename left is removed by the next one,
    // which holds the same lock. A write intent a killed station left is finished
    // and its done mark put on the disk first: the old file is then whole if this
    // replacement is killed in its turn, and the intent is never taken up again for
    // the new file.
    removeReplacementLeftovers(target);
    settleWriteIntent(target);
    // A rename cannot cross file systems, hence the same folder. mkstemp writes the chosen letters
    // into this buffer, which from then on names the temporary for the rename and each unlink.
    QByteArray pattern = QFile::encodeName(folder + QLatin1Char('.') + nameOfPath(target) + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw FileError(errorNumberFromErrno(errno), target);
    // The error is passed in as a value because close and unlink may overwrite errno. It always
    // throws, so nothing after a call to it runs.
    const auto fail = [&](int e) {
        ::close(fd);
        ::unlink(pattern.constData());
        throw FileError(errorNumberFromErrno(e), target);
    };
    // A part that cannot be made leaves no temporary file behind.
    for (;;) {
        QByteArray part;
        try {
            part = nextPart();
        } catch (...) {
            ::close(fd);
            ::unlink(pattern.constData());
            throw;
        }
        if (part.isEmpty())
            break;
        if (const int fault = fileFault(FileCall::Write, target))
            fail(fault);
        qint64 done = 0;
        while (done < part.size()) {
            // A write may take less than asked: if 4096 of 10000 bytes go, the next round offers
            // the remaining 5904 from offset 4096.
            const ssize_t n = ::write(fd, part.constData() + done, size_t(part.size() - done));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                fail(errno);
            }
            done += n;
        }
    }
    struct stat old;
    // The new file keeps the old one's permissions (mkstemp makes it private).
    ::fchmod(fd, ::stat(QFile::encodeName(target).constData(), &old) == 0 ? (old.st_mode & 07777) : 0664);
    if (const int fault = fileFault(FileCall::Sync, target))
        fail(fault);
    // The content must be on disk before the rename, or a crash could leave the name pointing at
    // an incomplete file.
    if (::fsync(fd) != 0)
        fail(errno);
    // Some file systems report a failed write only at close. The descriptor must not be closed
    // again after that, so this path does not use fail.
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(pattern.constData());
        throw FileError(errorNumberFromErrno(e), target);
    }
    if (const int fault = fileFault(FileCall::Rename, target)) {
        ::unlink(pattern.constData());
        throw FileError(errorNumberFromErrno(fault), target);
    }
    if (::rename(pattern.constData(), QFile::encodeName(target).constData()) != 0) {
        const int e = errno;
        ::unlink(pattern.constData());
        throw FileError(errorNumberFromErrno(e), target);
    }
    // Syncing the folder puts the rename itself on disk. Failures are ignored because the new file
    // is already in place, and a throw would say that the old one still stands.
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

// Adopts a hold that tryTake has already acquired; it takes none itself.
ExclusiveWriteSection::ExclusiveWriteSection(LockTable* table, const QString& dataPath)
    : table_(table)
    , path_(dataPath)
{
}

ExclusiveWriteSection::ExclusiveWriteSection(Station& station, const QString& dataPath, int attempts,
                                             int ticksBetween)
    : path_(resolveCaseInsensitive(dataPath))
{
    int result = 0;
    for (int attempt = 1;; ++attempt) {
        result = station.locks.acquire(path_, LockMode::Exclusive);
        if (result == 0) {
            table_ = &station.locks;
            return;
        }
        // Only a refusal is worth waiting for; other errors end the loop at once. The default 11
        // attempts have 10 waits of 3 ticks between them, 30 in all.
        if (result != err::PermissionDenied || attempt >= attempts)
            break;
        station.wait.WaitTicksForFile(ticksBetween);
    }
    throw FileError(result, path_);
}

std::optional<ExclusiveWriteSection> ExclusiveWriteSection::tryTake(Station& station, const QString& dataPath)
{
    const QString path = resolveCaseInsensitive(dataPath);
    // Any failure gives nothing here, a missing folder as well as a busy file, and the error
    // number is lost.
    if (station.locks.acquire(path, LockMode::Exclusive) != 0)
        return std::nullopt;
    return ExclusiveWriteSection(&station.locks, path);
}

ExclusiveWriteSection::ExclusiveWriteSection(ExclusiveWriteSection&& other) noexcept
    : table_(other.table_)
    , path_(std::move(other.path_))
{
    // The hold now has one owner; left set, the pointer would make both destructors release it.
    other.table_ = nullptr;
}

ExclusiveWriteSection::~ExclusiveWriteSection()
{
    release();
}

void ExclusiveWriteSection::release()
{
    if (table_)
        table_->release(path_, LockMode::Exclusive);
    table_ = nullptr;
}

void ExclusiveWriteSection::replaceWith(const QByteArray& content) const
{
    // After release or a move the section no longer holds the lock, so writing is refused.
    if (!table_)
        throw FileError(err::PermissionDenied, path_);
    writeFileAtomically(path_, content);
}

void replaceFileAtomically(Station& station, const QString& path, const QByteArray& content)
{
    ExclusiveWriteSection section(station, path);
    section.replaceWith(content);
}

} // namespace wf
