#include "core/fileio.h"

#include "core/errors.h"

#include <cerrno>
#include <unistd.h>

namespace wf {

qint64 readAllAt(int fd, char* into, qint64 count, qint64 offset, const QString& path)
{
    qint64 done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd, into + done, size_t(count - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileError(errorNumberFromErrno(errno), path);
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

void writeAllAt(int fd, const char* from, qint64 count, qint64 offset, const QString& path)
{
    qint64 done = 0;
    while (done < count) {
        const ssize_t n = ::pwrite(fd, from + done, size_t(count - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileError(errorNumberFromErrno(errno), path);
        done += n;
    }
}

} // namespace wf
