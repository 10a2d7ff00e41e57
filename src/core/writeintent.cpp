#include "core/writeintent.h"

#include "core/errors.h"
#include "core/filenames.h"
#include "core/fileio.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wf {

namespace {

// The intent's own layout: magic, 8-byte offset, 8-byte length (little-endian), the
// bytes, then the SHA-256 of everything before it. A file of any other size, or
// whose checksum does not match, was cut while it was being written.
const QByteArray Magic = QByteArrayLiteral("WFINTNT1");
constexpr qint64 HeaderLength = 8 + 8 + 8;
constexpr qint64 ChecksumLength = 32;

bool unguarded = false;

QByteArray checksum(const QByteArray& body)
{
    return QCryptographicHash::hash(body, QCryptographicHash::Sha256);
}

void syncFolderOf(const QString& path)
{
    const int dirFd = ::open(QFile::encodeName(folderOfPath(path)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

void syncData(int fd, const QString& path)
{
    while (::fdatasync(fd) != 0) {
        if (errno != EINTR)
            throw FileError(errorNumberFromErrno(errno), path);
    }
}

// The intent's offset and bytes when the file is whole.
bool readWholeIntent(const QString& intentPath, qint64* offset, QByteArray* bytes)
{
    const int fd = ::open(QFile::encodeName(intentPath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    QByteArray all;
    if (::fstat(fd, &st) == 0 && st.st_size >= HeaderLength + ChecksumLength && st.st_size <= (qint64(1) << 30)) {
        all.resize(qsizetype(st.st_size));
        qint64 done = 0;
        while (done < all.size()) {
            const ssize_t n = ::pread(fd, all.data() + done, size_t(all.size() - done), off_t(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
        all.truncate(qsizetype(done));
    }
    ::close(fd);
    if (all.size() < HeaderLength + ChecksumLength || !all.startsWith(Magic))
        return false;
    const qint64 at = qFromLittleEndian<qint64>(all.constData() + 8);
    const qint64 length = qFromLittleEndian<qint64>(all.constData() + 16);
    if (at < 0 || length < 0 || length != all.size() - HeaderLength - ChecksumLength)
        return false;
    const QByteArray body = all.left(qsizetype(HeaderLength + length));
    if (checksum(body) != all.right(ChecksumLength))
        return false;
    *offset = at;
    *bytes = all.mid(qsizetype(HeaderLength), qsizetype(length));
    return true;
}

} // namespace

bool recordsStayWithinPages(int recordLength)
{
    return recordLength > 0 && recordLength <= writeintent::PageSize && writeintent::PageSize % recordLength == 0;
}

QString writeIntentPath(const QString& dataPath)
{
    return dataPath + QStringLiteral(".wal");
}

bool writeIntentPending(const QString& dataPath)
{
    struct stat st;
    return ::stat(QFile::encodeName(writeIntentPath(dataPath)).constData(), &st) == 0;
}

IntentRecovery recoverWriteIntent(const QString& dataPath, int dataFd)
{
    const QString intentPath = writeIntentPath(dataPath);
    const QByteArray intentName = QFile::encodeName(intentPath);
    struct stat st;
    if (::stat(intentName.constData(), &st) != 0)
        return IntentRecovery::None;
    qint64 offset = 0;
    QByteArray bytes;
    if (!readWholeIntent(intentPath, &offset, &bytes)) {
        ::unlink(intentName.constData());
        return IntentRecovery::Discarded;
    }
    int fd = dataFd;
    if (fd < 0) {
        fd = ::open(QFile::encodeName(dataPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            throw FileError(errorNumberFromErrno(errno), dataPath);
    }
    try {
        writeAllAt(fd, bytes.constData(), bytes.size(), offset, dataPath);
        syncData(fd, dataPath);
    } catch (const FileError&) {
        if (fd != dataFd)
            ::close(fd);
        throw;
    }
    if (fd != dataFd)
        ::close(fd);
    ::unlink(intentName.constData());
    return IntentRecovery::Applied;
}

void writeThroughIntent(int dataFd, const QString& dataPath, qint64 offset, const QByteArray& bytes)
{
    QByteArray intent(qsizetype(HeaderLength), '\0');
    std::copy(Magic.begin(), Magic.end(), intent.begin());
    qToLittleEndian<qint64>(offset, intent.data() + 8);
    qToLittleEndian<qint64>(bytes.size(), intent.data() + 16);
    intent += bytes;
    intent += checksum(intent);

    const QString intentPath = writeIntentPath(dataPath);
    const QByteArray intentName = QFile::encodeName(intentPath);
    const int fd = ::open(intentName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throw FileError(errorNumberFromErrno(errno), intentPath);
    try {
        writeAllAt(fd, intent.constData(), intent.size(), 0, intentPath);
        syncData(fd, intentPath);
    } catch (const FileError&) {
        ::close(fd);
        ::unlink(intentName.constData());
        throw;
    }
    ::close(fd);
    // The intent's name must be on the disk before the data file is touched.
    syncFolderOf(intentPath);

    struct stat before;
    const qint64 oldSize = ::fstat(dataFd, &before) == 0 ? qint64(before.st_size) : -1;
    try {
        writeAllAt(dataFd, bytes.constData(), bytes.size(), offset, dataPath);
        syncData(dataFd, dataPath);
    } catch (const FileError&) {
        // An append that could not be written is taken back whole; a record
        // overwritten in place keeps its intent, which the next open finishes.
        if (oldSize >= 0 && offset >= oldSize && ::ftruncate(dataFd, off_t(oldSize)) == 0)
            ::unlink(intentName.constData());
        throw;
    }
    ::unlink(intentName.constData());
}

void setUnguardedRecordWritesForTesting(bool value)
{
    unguarded = value;
}

bool unguardedRecordWrites()
{
    return unguarded;
}

} // namespace wf
