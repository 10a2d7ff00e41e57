/*
 * Reads, writes and opens files by descriptor, turning each errno into an error number. Every
 * read, write or open first asks the fault hook, so a simulated outage takes the same way out as a
 * real failure. The transfer functions throw, while the two openers report failure through their
 * results.
 */
#include "core/fileio.h"

#include "core/errors.h"
#include "core/filefaults.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

namespace wf {

qint64 readAllAt(int fd, char* into, qint64 count, qint64 offset, const QString& path)
{
    // Asked once for the whole span, not for each partial transfer.
    if (const int fault = fileFault(FileCall::Read, path))
        throw FileError(errorNumberFromErrno(fault), path);
    qint64 done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd, into + done, size_t(count - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileError(errorNumberFromErrno(errno), path);
        // pread gives 0 only at the end of the file here, so the caller must compare the result
        // with count.
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

void writeAllAt(int fd, const char* from, qint64 count, qint64 offset, const QString& path)
{
    if (const int fault = fileFault(FileCall::Write, path))
        throw FileError(errorNumberFromErrno(fault), path);
    qint64 done = 0;
    while (done < count) {
        // Each round goes on where the last stopped: if 300 of 1000 bytes were taken, the next
        // writes 700 at offset + 300. Neither loop moves the descriptor's own position.
        const ssize_t n = ::pwrite(fd, from + done, size_t(count - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileError(errorNumberFromErrno(errno), path);
        done += n;
    }
}

int openRegularFile(const QString& path, int flags, int& failure, mode_t mode)
{
    failure = 0;
    if (const int fault = fileFault(FileCall::Open, path)) {
        failure = errorNumberFromErrno(fault);
        return -1;
    }
    // A dangling link in the file's place would have the file made wherever it points.
    struct stat link;
    if ((flags & O_CREAT) && ::lstat(QFile::encodeName(path).constData(), &link) == 0 && S_ISLNK(link.st_mode) &&
        ::stat(QFile::encodeName(path).constData(), &link) != 0) {
        failure = err::PathFileAccessError;
        return -1;
    }
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) {
        // A FIFO opened for writing without a reader says ENXIO: it is no file either.
        failure = errno == ENXIO ? err::PathFileAccessError : errorNumberFromErrno(errno);
        return -1;
    }
    // A text written to a device the user chose (a port, /dev/null) goes there, as it did.
    const bool writeOnly = (flags & O_ACCMODE) == O_WRONLY;
    struct stat st;
    // The type is checked on the open descriptor, not the path, so the answer holds for the very
    // file that was opened, even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || (writeOnly && S_ISCHR(st.st_mode)))) {
        failure = err::PathFileAccessError;
        ::close(fd);
        return -1;
    }
    // Non-blocking mode was only for the open; it stays on only if the caller asked for it.
    if ((flags & O_NONBLOCK) == 0)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool openForReading(QFile& file, qint64 limit)
{
    int failure = 0;
    const int fd = openRegularFile(file.fileName(), O_RDONLY, failure);
    if (fd < 0)
        return false;
    struct stat st;
    // A file of exactly `limit` bytes passes. The QFile owns the descriptor only once its open
    // succeeds, so on every failure it is closed here.
    if (::fstat(fd, &st) != 0 || st.st_size > limit || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

void refuseOversizedFile(const QString& path, qint64 size, qint64 limit)
{
    // The sizes go into detail(); what() shows only number, description and path.
    throw FileError(err::OutOfMemory, path,
                    QStringLiteral("%1 is %2 bytes, more than the %3 read whole").arg(path).arg(size).arg(limit));
}

} // namespace wf
