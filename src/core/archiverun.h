#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace wf {

// The journal of an archive run. A run appends to an archive and its log and then
// replaces the working file by rename; a run stopped between the two (a kill, a lost
// power) leaves records in the archive whose originals are still in the working file,
// and the next run would archive them a second time. Before its first append a run
// writes the archive's and the log's lengths, the number of log entries it appends and
// the identity of the working file it
// is about to replace (a file no other writer replaces whole, so a new identity means
// the run's own replacement); it removes the journal once the replacement is done.

// The file's device and inode: a replacement by rename gives the path a new identity,
// a write into its slots keeps it. Empty for a file that cannot be looked at.
QByteArray FileIdentity(const QString& path);

// Writes the journal (replaced whole), with the number of log entries the run is
// about to append. Throws FileError.
void WriteArchiveRunJournal(const QString& journalPath, qint64 archiveLength, qint64 logLength,
                            qint64 appendedEntries, const QString& workingPath);

struct ArchiveCut {
    qint64 archiveLength = 0;
    qint64 logLength = 0;
    qint64 appendedEntries = 0;
};

// What a journal left by a stopped run asks: the lengths to cut the archive and its
// log back to while the working file is still the one the run was to replace; nothing
// when there is no journal, it does not read, or the replacement was done.
std::optional<ArchiveCut> PendingArchiveCut(const QString& journalPath, const QString& workingPath);

// The most a run's journal may hold; a longer one is damaged and is not read.
constexpr qint64 MaxArchiveRunJournalBytes = 16 * 1024 * 1024;

// Whether a journal's cut takes off nothing but records a run appended: the log cut
// back to whole 4-byte entries and no longer than it is, the archive no longer than it
// is, and the archive cut where the first log entry taken off begins (with no entry
// taken off, no further back than where the last kept one begins); at most
// `appendedEntries` entries go. `positionOf(k)` is the 1-based position log entry k
// holds. A cut that fails this would take whole jobs or part of one out of the archive.
bool ArchiveCutFallsOnRunRecords(const ArchiveCut& cut, qint64 archiveLength, qint64 logLength,
                                 qint64 appendedEntries, const std::function<qint64(qint64)>& positionOf);

// The message of a journal whose cut does not fall on the run's records: nothing is cut
// and the run does not go on.
QString ArchiveRunJournalRefusalText(const QString& journalPath);

// Removes the journal. Throws FileError when it stays.
void RemoveArchiveRunJournal(const QString& journalPath);

} // namespace wf
