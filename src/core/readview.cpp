#include "core/readview.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/fileio.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wf {

namespace {

qint64 nanoseconds(const struct timespec& t)
{
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

FileVersion versionOfStat(const struct stat& st)
{
    return FileVersion{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size), nanoseconds(st.st_mtim),
                     nanoseconds(st.st_ctim)};
}

qint64 clockNs(clockid_t clock)
{
    struct timespec now;
    ::clock_gettime(clock, &now);
    return nanoseconds(now);
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Searches touch a few records spread over the whole of a large view; with large
// pages their addresses mostly stay in the processor's translation cache. The advice
// is given before the bytes are read in, while no page of the range is mapped yet.
void adviseLargePages(QByteArray& bytes)
{
    constexpr quintptr LargePage = 2 * 1024 * 1024;
    const quintptr begin = (quintptr(bytes.data()) + LargePage - 1) & ~(LargePage - 1);
    const quintptr end = (quintptr(bytes.data()) + quintptr(bytes.size())) & ~(LargePage - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

} // namespace

std::optional<FileVersion> VersionOfFile(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        return versionOfStat(st);
    if (errno == ENOENT || errno == ENOTDIR)
        return std::nullopt;
    throw FileError(errorNumberFromErrno(errno), path);
}

ReadView::ReadView(QByteArray bytes, int recordLength, FileVersion stamp)
    : bytes_(std::move(bytes))
    , length_(recordLength)
    , count_(recordLength > 0 ? bytes_.size() / recordLength : 0)
    , stamp_(stamp)
{
}

QByteArray ReadView::record(qint64 n) const
{
    if (n < 1)
        throw FileError(err::BadRecordNumber);
    if (n <= count_)
        return QByteArray::fromRawData(recordData(n), length_);
    QByteArray padded(length_, '\0');
    const qint64 start = (n - 1) * length_;
    if (start < bytes_.size())
        memcpy(padded.data(), bytes_.constData() + start, size_t(bytes_.size() - start));
    return padded;
}

qint64 ReadViews::now() const
{
    return realTime_ ? realTime_() : clockNs(CLOCK_REALTIME);
}

// The clock a look's age is read from: the system's coarse clock (within a few
// milliseconds, read without a call to the system), a test's own when it set one.
qint64 ReadViews::coarseNow() const
{
    return realTime_ ? realTime_() : clockNs(CLOCK_REALTIME_COARSE);
}

// Whether a version changed long enough ago that a later write must change its stamp.
bool ReadViews::hasSettled(const FileVersion& stamp) const
{
    const qint64 latest = std::max(stamp.modifiedNs, stamp.changedNs);
    return now() - latest >= settleNs_;
}

FileNotes& ReadViews::notes(const QString& path, const FileVersion& stamp)
{
    FileNotes& kept = notes_[path];
    if (!(kept.stamp == stamp)) {
        kept = FileNotes();
        kept.stamp = stamp;
    } else if (!kept.settled) {
        const bool told = kept.orderFaultTold;
        kept = FileNotes();
        kept.stamp = stamp;
        kept.orderFaultTold = told;
    }
    kept.settled = hasSettled(stamp);
    return kept;
}

std::shared_ptr<const ReadView> ReadViews::view(const QString& path, int recordLength)
{
    // Taken before the look, so that a look's age is never counted short.
    const qint64 lookedAt = coarseNow();
    const std::optional<FileVersion> stamp = VersionOfFile(path);
    if (!stamp) {
        kept_.erase(path);
        throw FileError(err::FileNotFound, path);
    }
    const auto it = kept_.find(path);
    if (it != kept_.end() && it->second.view->stamp() == *stamp && it->second.view->recordLength() == recordLength) {
        it->second.lookedAtNs = lookedAt;
        return it->second.view;
    }

    bool settled = false;
    std::shared_ptr<const ReadView> fresh = load(path, recordLength, settled);
    if (settled)
        kept_[path] = Kept{fresh, lookedAt};
    else
        kept_.erase(path);
    return fresh;
}

std::shared_ptr<const ReadView> ReadViews::recentView(const QString& path, int recordLength)
{
    const auto it = kept_.find(path);
    if (it != kept_.end() && it->second.view->recordLength() == recordLength) {
        // A clock set back makes the age negative: the file is looked at.
        const qint64 age = coarseNow() - it->second.lookedAtNs;
        if (age >= 0 && age < std::min(LookMilliseconds * 1'000'000, settleNs_))
            return it->second.view;
    }
    return view(path, recordLength);
}

std::shared_ptr<const ReadView> ReadViews::load(const QString& path, int recordLength, bool& settled)
{
    int failure = 0;
    Descriptor file(openRegularFile(path, O_RDONLY, failure));
    if (file.fd() < 0)
        throw FileError(failure, path);

    // A version that changes while it is read is read again; one that keeps
    // changing is handed over for this request only.
    constexpr int Attempts = 3;
    for (int attempt = 1;; ++attempt) {
        struct stat before;
        if (::fstat(file.fd(), &before) != 0)
            throw FileError(errorNumberFromErrno(errno), path);
        if (before.st_size > WholeFileLimit)
            refuseOversizedFile(path, before.st_size, WholeFileLimit);
        QByteArray bytes(qsizetype(before.st_size), Qt::Uninitialized);
        adviseLargePages(bytes);
        const qint64 done = readAllAt(file.fd(), bytes.data(), bytes.size(), 0, path);
        bytes.truncate(done);
        ++loads_;
        struct stat after;
        if (::fstat(file.fd(), &after) != 0)
            throw FileError(errorNumberFromErrno(errno), path);
        const FileVersion stamp = versionOfStat(after);
        const bool steady = stamp == versionOfStat(before) && done == qint64(after.st_size);
        if (steady || attempt == Attempts) {
            settled = steady && hasSettled(stamp);
            return std::make_shared<const ReadView>(std::move(bytes), recordLength, stamp);
        }
    }
}

FileVersion Catalogue::versionOf(int number) const
{
    const OpenFile& file = bound(number, Access::Records, Access::Bytes);
    struct stat st;
    if (::fstat(file.fd, &st) != 0)
        throw FileError(errorNumberFromErrno(errno), file.path);
    return versionOfStat(st);
}

std::shared_ptr<const ReadView> Catalogue::readView(int number) const
{
    const OpenFile& file = bound(number, Access::Records, Access::Records);
    return views_.recentView(file.path, file.recordLength);
}

} // namespace wf
