#include "core/writeintent.h"

#include "core/errors.h"
#include "core/filefaults.h"
#include "core/filenames.h"
#include "core/fileio.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wf {

namespace {

using writeintent::ChecksumLength;
using writeintent::HeaderLength;

// The intent file's layout, little-endian 8-byte numbers:
//    0  "WFINTNT2"
//    8  done: the sequence number of the last intent applied or dropped, written alone
//   16  the intent's sequence number
//   24  the data file's inode number
//   32  the data file's birth time in nanoseconds since 1970 (0: not told)
//   40  where the bytes go (0-based offset)
//   48  how many bytes
//   56  the data file's length before the write
//   64  the bytes, then the BLAKE2b-256 of bytes 16 to the end of the bytes.
// An intent is waiting while its sequence number is not the done one. A new intent
// is written from byte 16 on, so the done mark of the one before stays until this
// one is marked; a file shorter than the header, or without the magic, was cut
// while its first intent was written and holds none. A file of the first form,
// "WFINTNT2", is the same with a SHA-256, which costs a save three times the hash's
// time: an intent left in one is still finished, and the next save writes the file
// anew in this form.
const QByteArray Magic = QByteArrayLiteral("WFINTNT3");
const QByteArray FirstMagic = QByteArrayLiteral("WFINTNT2");
constexpr qint64 DoneAt = 8;
constexpr qint64 BodyAt = 16;
constexpr qint64 LargestCount = qint64(1) << 30;

bool unguarded = false;

struct Identity {
    quint64 inode = 0;
    qint64 born = 0;
    qint64 size = 0;
};

// The inode number, birth time (where the file system tells it) and length of an
// open file.
bool identityOf(int fd, Identity* identity)
{
    struct statx st;
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_SIZE | STATX_BTIME, &st) != 0)
        return false;
    identity->inode = st.stx_ino;
    identity->born = (st.stx_mask & STATX_BTIME) ? qint64(st.stx_btime.tv_sec) * 1000000000 + st.stx_btime.tv_nsec : 0;
    identity->size = qint64(st.stx_size);
    return true;
}

struct Header {
    quint64 done = 0;
    quint64 sequence = 0;
    quint64 inode = 0;
    qint64 born = 0;
    qint64 offset = 0;
    qint64 count = 0;
    qint64 sizeBefore = 0;
    bool firstForm = false;  // "WFINTNT2", checked with a SHA-256
    bool waiting() const { return sequence != done; }
};

qint64 field(const QByteArray& bytes, qint64 at)
{
    return qFromLittleEndian<qint64>(bytes.constData() + at);
}

void putField(QByteArray& bytes, qint64 at, qint64 value)
{
    qToLittleEndian<qint64>(value, bytes.data() + at);
}

QByteArray checksum(QByteArrayView body, bool firstForm = false)
{
    return QCryptographicHash::hash(body, firstForm ? QCryptographicHash::Sha256 : QCryptographicHash::Blake2b_256);
}

void syncData(int fd, const QString& path)
{
    if (const int fault = fileFault(FileCall::Sync, path))
        throw FileError(errorNumberFromErrno(fault), path);
    while (::fdatasync(fd) != 0) {
        if (errno != EINTR)
            throw FileError(errorNumberFromErrno(errno), path);
    }
}

void syncFolderOf(const QString& path)
{
    const int dirFd = ::open(QFile::encodeName(folderOfPath(path)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

// One data file's intent file, open. Opens never block and never follow a link: a
// FIFO, a directory or a link put in its place is refused, naming the intent file.
class IntentFile {
public:
    explicit IntentFile(const QString& dataPath)
        : path_(writeIntentPath(dataPath))
        , name_(QFile::encodeName(path_))
    {
    }
    ~IntentFile()
    {
        if (fd_ >= 0 && owned_)
            ::close(fd_);
    }
    IntentFile(const IntentFile&) = delete;
    IntentFile& operator=(const IntentFile&) = delete;

    const QString& path() const { return path_; }
    int fd() const { return fd_; }

    // Opens the file with `flags`; false when there is none. Throws FileError naming
    // the intent file when it cannot be opened or is not a regular file.
    bool open(int flags)
    {
        if (const int fault = fileFault(FileCall::Open, path_))
            throw FileError(errorNumberFromErrno(fault), path_);
        fd_ = ::open(name_.constData(), flags | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ < 0) {
            if (errno == ENOENT && !(flags & O_CREAT))
                return false;
            throw FileError(errorNumberFromErrno(errno), path_);
        }
        struct stat st;
        if (::fstat(fd_, &st) != 0)
            throw FileError(errorNumberFromErrno(errno), path_);
        if (!S_ISREG(st.st_mode))
            throw FileError(err::PathFileAccessError, path_, QStringLiteral("not a regular file"));
        size_ = st.st_size;
        return true;
    }
    // Takes up a descriptor kept open from an earlier save, without closing it after;
    // false when the file it is open on has no name left (removed, or another file
    // renamed over it).
    bool resume(int fd)
    {
        struct stat st;
        if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_nlink == 0)
            return false;
        fd_ = fd;
        owned_ = false;
        size_ = st.st_size;
        return true;
    }
    // The open descriptor, from now on the caller's to close.
    int keepOpen()
    {
        owned_ = false;
        return fd_;
    }
    qint64 size() const { return size_; }

    // The header; false when the file holds none.
    bool readHeader(Header* header) const
    {
        QByteArray bytes(qsizetype(HeaderLength), '\0');
        if (readAllAt(fd_, bytes.data(), HeaderLength, 0, path_) != HeaderLength)
            return false;
        header->firstForm = bytes.startsWith(FirstMagic);
        if (!header->firstForm && !bytes.startsWith(Magic))
            return false;
        header->done = quint64(field(bytes, DoneAt));
        header->sequence = quint64(field(bytes, 16));
        header->inode = quint64(field(bytes, 24));
        header->born = field(bytes, 32);
        header->offset = field(bytes, 40);
        header->count = field(bytes, 48);
        header->sizeBefore = field(bytes, 56);
        return true;
    }

    // The intent's bytes when the intent is whole: its fields in range and its
    // checksum matching.
    bool readWhole(const Header& header, QByteArray* bytes) const
    {
        if (header.offset < 0 || header.count < 0 || header.count > LargestCount || header.sizeBefore < 0 ||
            header.offset > std::numeric_limits<qint64>::max() - header.count ||
            HeaderLength + header.count + ChecksumLength > size_)
            return false;
        QByteArray all(qsizetype(HeaderLength - BodyAt + header.count + ChecksumLength), '\0');
        if (readAllAt(fd_, all.data(), all.size(), BodyAt, path_) != all.size())
            return false;
        const qsizetype bodyLength = all.size() - qsizetype(ChecksumLength);
        if (checksum(QByteArrayView(all).first(bodyLength), header.firstForm) != QByteArrayView(all).sliced(bodyLength))
            return false;
        *bytes = all.mid(qsizetype(HeaderLength - BodyAt), qsizetype(header.count));
        return true;
    }

    // Marks an intent done in place; false when the mark could not be written.
    bool markDone(quint64 sequence) const
    {
        char mark[8];
        qToLittleEndian<quint64>(sequence, mark);
        if (fileFault(FileCall::Write, path_))
            return false;
        for (;;) {
            const ssize_t n = ::pwrite(fd_, mark, sizeof mark, DoneAt);
            if (n < 0 && errno == EINTR)
                continue;
            return n == ssize_t(sizeof mark);
        }
    }

private:
    QString path_;
    QByteArray name_;
    int fd_ = -1;
    bool owned_ = true;
    qint64 size_ = 0;
};

// The recovery on an open intent file.
IntentRecovery recoverFrom(const IntentFile& intent, const QString& dataPath, int dataFd)
{
    Header header;
    if (!intent.readHeader(&header) || !header.waiting())
        return IntentRecovery::None;
    QByteArray bytes;
    if (!intent.readWhole(header, &bytes)) {
        intent.markDone(header.sequence);
        return IntentRecovery::Discarded;
    }
    int fd = dataFd;
    if (fd < 0) {
        fd = ::open(QFile::encodeName(dataPath).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            // Renamed away or removed: the intent belongs to a file no longer there.
            intent.markDone(header.sequence);
            return IntentRecovery::Stale;
        }
        if (fd < 0)
            throw FileError(errorNumberFromErrno(errno), dataPath);
    }
    struct Closer {
        int fd;
        bool owned;
        ~Closer()
        {
            if (owned)
                ::close(fd);
        }
    } closer{fd, fd != dataFd};
    Identity now;
    if (!identityOf(fd, &now))
        throw FileError(errorNumberFromErrno(errno), dataPath);
    // Another file at the path, or this one cut below what it held when the
    // intent was made: the write the intent describes is not this file's.
    const bool sameFile = now.inode == header.inode && (now.born == 0 || header.born == 0 || now.born == header.born);
    if (!sameFile || now.size < header.sizeBefore) {
        intent.markDone(header.sequence);
        return IntentRecovery::Stale;
    }
    writeAllAt(fd, bytes.constData(), bytes.size(), header.offset, dataPath);
    syncData(fd, dataPath);
    intent.markDone(header.sequence);
    return IntentRecovery::Applied;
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

bool writeIntentFileExists(const QString& dataPath)
{
    struct stat st;
    return ::lstat(QFile::encodeName(writeIntentPath(dataPath)).constData(), &st) == 0;
}

bool writeIntentPending(const QString& dataPath)
{
    IntentFile intent(dataPath);
    Header header;
    try {
        return intent.open(O_RDONLY) && intent.readHeader(&header) && header.waiting();
    } catch (const FileError&) {
        // What cannot be read is told by the recovery, which opens it for writing.
        return writeIntentFileExists(dataPath);
    }
}

IntentRecovery recoverWriteIntent(const QString& dataPath, int dataFd)
{
    IntentFile intent(dataPath);
    if (!intent.open(O_RDWR))
        return IntentRecovery::None;
    return recoverFrom(intent, dataPath, dataFd);
}

void settleWriteIntent(const QString& dataPath, int dataFd)
{
    IntentFile intent(dataPath);
    if (!intent.open(O_RDWR))
        return;
    recoverFrom(intent, dataPath, dataFd);
    syncData(intent.fd(), intent.path());
}

HeldWriteIntent::HeldWriteIntent(HeldWriteIntent&& other) noexcept
    : fd_(std::exchange(other.fd_, -1))
{
}

HeldWriteIntent& HeldWriteIntent::operator=(HeldWriteIntent&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void HeldWriteIntent::close()
{
    if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
}

void writeThroughIntent(int dataFd, const QString& dataPath, qint64 offset, const QByteArray& bytes)
{
    HeldWriteIntent once;
    writeThroughIntent(once, dataFd, dataPath, offset, bytes);
}

void writeThroughIntent(HeldWriteIntent& held, int dataFd, const QString& dataPath, qint64 offset,
                        const QByteArray& bytes)
{
    IntentFile intent(dataPath);
    bool existed = true;
    if (!intent.resume(held.fd_)) {
        held.close();
        existed = intent.open(O_RDWR);
        if (!existed)
            intent.open(O_RDWR | O_CREAT);
        // Kept open for the next saves, whatever becomes of this one.
        held.fd_ = intent.keepOpen();
    }
    Header before;
    bool hasHeader = intent.readHeader(&before);
    // An intent still waiting (a station stopped after writing it) is finished first,
    // on the same open intent file, before its place is taken.
    if (hasHeader && before.waiting()) {
        recoverFrom(intent, dataPath, dataFd);
        hasHeader = intent.readHeader(&before);
    }
    Identity data;
    if (!identityOf(dataFd, &data))
        throw FileError(errorNumberFromErrno(errno), dataPath);
    quint64 sequence = hasHeader ? std::max(before.sequence, before.done) + 1 : 1;
    if (hasHeader && sequence == before.done)
        ++sequence;  // past the largest number, never the done one

    QByteArray record(qsizetype(HeaderLength - BodyAt), '\0');
    record.reserve(qsizetype(HeaderLength - BodyAt + bytes.size() + ChecksumLength));
    putField(record, 0, qint64(sequence));
    putField(record, 8, qint64(data.inode));
    putField(record, 16, data.born);
    putField(record, 24, offset);
    putField(record, 32, bytes.size());
    putField(record, 40, data.size);
    record += bytes;
    record += checksum(record);
    qint64 at = BodyAt;
    if (!hasHeader || before.firstForm) {
        // A new intent file (or one cut while its first intent was written, or one of
        // the first form, its intent finished above) gets its magic and a done mark
        // of the sequence before.
        QByteArray start = Magic + QByteArray(8, '\0');
        putField(start, DoneAt, qint64(sequence - 1));
        record.prepend(start);
        at = 0;
    }
    try {
        writeAllAt(intent.fd(), record.constData(), record.size(), at, intent.path());
        syncData(intent.fd(), intent.path());
    } catch (const FileError&) {
        intent.markDone(sequence);
        throw;
    }
    // A new intent file's name must be on the disk before the data file is touched.
    if (!existed || !hasHeader)
        syncFolderOf(intent.path());

    try {
        writeAllAt(dataFd, bytes.constData(), bytes.size(), offset, dataPath);
        syncData(dataFd, dataPath);
    } catch (const FileError&) {
        // An append that could not be written is taken back whole; a record
        // overwritten in place keeps its intent, which the next open finishes.
        if (offset >= data.size && !fileFault(FileCall::Write, dataPath) && ::ftruncate(dataFd, off_t(data.size)) == 0)
            intent.markDone(sequence);
        throw;
    }
    intent.markDone(sequence);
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
