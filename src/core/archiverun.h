#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace wf {

// The journal of an archive run. A run appends to an archive and its log and then
// replaces the working file by rename; a run stopped between the two (a kill, a lost
// power) leaves records in the archive whose originals are still in the working file,
// and the next run would archive them a second time. Before its first append a run
// writes the archive's and the log's lengths and the identity of the working file it
// is about to replace (a file no other writer replaces whole, so a new identity means
// the run's own replacement); it removes the journal once the replacement is done.

// The file's device and inode: a replacement by rename gives the path a new identity,
// a write into its slots keeps it. Empty for a file that cannot be looked at.
QByteArray FileIdentity(const QString& path);

// Writes the journal (replaced whole). Throws FileError.
void WriteArchiveRunJournal(const QString& journalPath, qint64 archiveLength, qint64 logLength,
                            const QString& workingPath);

struct ArchiveCut {
    qint64 archiveLength = 0;
    qint64 logLength = 0;
};

// What a journal left by a stopped run asks: the lengths to cut the archive and its
// log back to while the working file is still the one the run was to replace; nothing
// when there is no journal, it does not read, or the replacement was done.
std::optional<ArchiveCut> PendingArchiveCut(const QString& journalPath, const QString& workingPath);

// Removes the journal. Throws FileError when it stays.
void RemoveArchiveRunJournal(const QString& journalPath);

} // namespace wf
