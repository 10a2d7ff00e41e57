#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace wf {

class Station;

// How a station holds a shared file against the other stations. Every file that is
// locked has an empty sidecar beside it, "<name>.lck", never deleted, and the lock
// is an open-file-description lock on that sidecar: it survives the data file being
// replaced by a rename, and two stations in one process conflict as two machines
// would. Attempts never block; a refusal is error 70 (permission denied).
enum class LockMode { Shared, Exclusive };

// The sidecar of a data file: the file's path as spelled on disk + ".lck".
QString lockSidecarPath(const QString& dataPath);

// The locks one station holds, one sidecar description per file. Within the station
// the holds are counted: a shared hold (an ordinary open) and an exclusive hold (a
// locked open or a write section) of the same file do not refuse each other; the
// description carries the strongest hold, so other stations see it.
class LockTable {
public:
    LockTable() = default;
    LockTable(const LockTable&) = delete;
    LockTable& operator=(const LockTable&) = delete;
    ~LockTable();

    // Takes one hold; returns 0, 70 when another station's lock refuses it, or the
    // error number of a sidecar that cannot be made (76 for a missing folder).
    int acquire(const QString& dataPath, LockMode mode);
    // Gives one hold back (nothing when none is held).
    void release(const QString& dataPath, LockMode mode);
    // Whether this station holds the file in that mode (or, for Shared, at all).
    bool holds(const QString& dataPath, LockMode mode) const;
    // The same asked by the file's key (keyOf), which resolves no path on the disk.
    bool holdsKey(const QString& key, LockMode mode) const;
    // The key a file's holds are kept under: its lock sidecar's canonical path.
    static QString keyOf(const QString& dataPath);

private:
    struct Entry {
        int fd = -1;
        QString path; // the sidecar's
        int shared = 0;
        int exclusive = 0;
        short applied = -1;  // the lock type on the description now (-1: none yet)
    };
    static int apply(Entry& entry);
    void dropIfUnused(const QString& key);
    std::map<QString, Entry> entries_;
};

// Writes `content` as the whole of `path`: a temporary file in the same folder,
// flushed to disk, renamed over the old file, so that no reader ever sees a torn
// file. Throws FileError on failure, leaving the old file as it was. Callers that
// share the file hold its exclusive lock (ExclusiveWriteSection::replaceWith), and
// close it in the catalogue first: an open number keeps reading the old file.
// Removes the earlier replacements' leftovers first (temporaries of stations killed
// before their rename, ".<name>.XXXXXX"), and settles the file's write intent
// (writeintent.h).
void writeFileAtomically(const QString& path, const QByteArray& content);
// The same with the content made in parts: nextPart is called until it gives an empty
// part, and each part is written as it comes, so the whole content is never held at
// once. What nextPart throws leaves the old file as it was and is thrown on.
void writeFileAtomically(const QString& path, const std::function<QByteArray()>& nextPart);

// The exclusive hold of one shared file for a read-modify-write or a whole-file
// replacement, from the read to the write: taking the next number, appending at the
// end, rewriting a record read before, replacing the file. While it is held no
// other station opens a lockable file ordinarily or takes its own section.
// Keep it short: find the record unlocked, then lock, re-read and verify, write.
class ExclusiveWriteSection {
public:
    // Takes the lock, waiting `ticksBetween` ticks between attempts (events keep
    // running); throws FileError 70 naming the file when every attempt is refused.
    ExclusiveWriteSection(Station& station, const QString& dataPath, int attempts = 11, int ticksBetween = 3);
    // One attempt, no wait: the section, or nothing when the file is busy (what a
    // timer handler uses, so it can skip its tick).
    static std::optional<ExclusiveWriteSection> tryTake(Station& station, const QString& dataPath);

    ExclusiveWriteSection(ExclusiveWriteSection&& other) noexcept;
    ExclusiveWriteSection& operator=(ExclusiveWriteSection&&) = delete;
    ExclusiveWriteSection(const ExclusiveWriteSection&) = delete;
    ExclusiveWriteSection& operator=(const ExclusiveWriteSection&) = delete;
    ~ExclusiveWriteSection();

    bool held() const { return table_ != nullptr; }
    const QString& path() const { return path_; }
    void release();
    // Replaces the whole file while the lock is held (writeFileAtomically).
    void replaceWith(const QByteArray& content) const;

private:
    ExclusiveWriteSection(LockTable* table, const QString& dataPath);
    LockTable* table_ = nullptr;
    QString path_;
};

// Replaces a shared file whole under its exclusive lock.
void replaceFileAtomically(Station& station, const QString& path, const QByteArray& content);

} // namespace wf
