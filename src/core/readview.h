#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace wf {

// What tells one version of a file from another: its identity (device and inode,
// which a replacement by rename changes) and its stamp (size, modification time and
// status-change time, which a write in place changes; the last cannot be set back).
struct FileVersion {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    bool operator==(const FileVersion&) const = default;
};

// The stamp of the file at the path, one call to the system; nothing when there is
// no such file. Throws FileError for any other failure.
std::optional<FileVersion> VersionOfFile(const QString& path);

// The bytes of one version of a record file, held in memory.
class ReadView {
public:
    ReadView(QByteArray bytes, int recordLength, FileVersion stamp);

    // Whole records held.
    qint64 recordCount() const { return count_; }
    int recordLength() const { return length_; }
    // Record n, 1 to recordCount(), without copying.
    const char* recordData(qint64 n) const { return bytes_.constData() + (n - 1) * length_; }
    // Record n as a single read gives it: the record length in bytes, zero bytes past
    // the end of the file; FileError 63 below 1. Shares the held bytes when it can.
    QByteArray record(qint64 n) const;
    const QByteArray& bytes() const { return bytes_; }
    const FileVersion& stamp() const { return stamp_; }

private:
    QByteArray bytes_;
    int length_;
    qint64 count_;
    FileVersion stamp_;
};

// What searches learned about one version of a file that other stations change in
// place (WipFile): the result of an order check over it and whether its order fault
// has been reported. Kept while the file's stamp stands; a new version starts with
// nothing learned.
struct FileNotes {
    FileVersion stamp;
    bool settled = false;
    bool orderChecked = false;
    qint64 orderFaultAt = 0;      // 0: in order
    bool orderFaultTold = false;
};

// The leading numbers a search last read from the records of a file that other
// stations change in place, by record number (position 0 unused), NoProbeHint where
// none was read. They are kept across the file's versions, without a look at its
// stamp: they only steer a search, which reads what it finds from the file and
// confirms it there, so a number gone stale costs a search more reads, never a wrong
// answer.
using ProbeHints = std::vector<qint64>;
constexpr qint64 NoProbeHint = std::numeric_limits<qint64>::min();

// The read views of one station, for files that are replaced whole and otherwise
// only read. Each request checks the file's stamp with one call to the system and
// hands back the kept view while the stamp is unchanged; a file replaced or changed
// since is read anew. A file changed less than SettleMilliseconds before it was read
// is never kept, since a write in the same tick of the file system's clock could
// leave its stamp as it was: it is read anew at every request until it has settled.
class ReadViews {
public:
    static constexpr qint64 SettleMilliseconds = 2000;
    // How long a kept view may be handed back by recentView without a look at its
    // file: one tick of the program's timer.
    static constexpr qint64 LookMilliseconds = 100;

    // The view of the file as it stands now. Throws FileError: 53 when the file is
    // missing, the system's error when it cannot be read.
    std::shared_ptr<const ReadView> view(const QString& path, int recordLength);
    // The view of the file as it stood at most one tick ago: a kept view whose file was
    // looked at less than LookMilliseconds ago comes back without a call to the
    // system, anything else as view() gives it. A change by another station then shows
    // at most a tick later, as if the request had come that much sooner. The window
    // never exceeds the settle time, so a station that trusts stamps at once (settle
    // time 0: files that nothing else writes) looks at every request and sees each
    // change it makes itself at once.
    std::shared_ptr<const ReadView> recentView(const QString& path, int recordLength);
    // How many times a file was read whole: what a test watches.
    int loads() const { return loads_; }
    // What was learned about the version of the file with this stamp. A version that
    // had not settled when its notes were made keeps only whether its fault was told.
    FileNotes& notes(const QString& path, const FileVersion& stamp);
    // The probe hints kept for the file; empty at first.
    ProbeHints& probeHints(const QString& path) { return hints_[path]; }
    // How long a file must stand unchanged before its view or notes are kept; a test
    // of files that nothing else writes sets it to 0.
    void setSettleMilliseconds(qint64 milliseconds) { settleNs_ = milliseconds * 1'000'000; }
    // The real time in nanoseconds since 1970 by which files settle and looks age: the
    // system's clock, unless a test sets its own.
    void setRealTime(std::function<qint64()> nanoseconds) { realTime_ = std::move(nanoseconds); }

private:
    struct Kept {
        std::shared_ptr<const ReadView> view;
        qint64 lookedAtNs = 0;  // when the file's stamp was last found to be the view's
    };

    std::shared_ptr<const ReadView> load(const QString& path, int recordLength, bool& settled);

    bool hasSettled(const FileVersion& stamp) const;
    qint64 now() const;
    qint64 coarseNow() const;

    std::map<QString, Kept> kept_;
    std::map<QString, FileNotes> notes_;
    std::map<QString, ProbeHints> hints_;
    qint64 settleNs_ = SettleMilliseconds * 1'000'000;
    std::function<qint64()> realTime_;
    int loads_ = 0;
};

} // namespace wf
