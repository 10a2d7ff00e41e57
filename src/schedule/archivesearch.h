#pragma once

#include "files/schdlist.h"

#include <QList>
#include <QString>

#include <functional>
#include <utility>

namespace wf {

class Catalogue;

// Whether an archived line's 12-character name matches a search target: position by
// position, "*" matches any character and any other character must equal the name's
// character there, letter case ignored. So the target matches the start of the name,
// and a target longer than the name matches only with "*" beyond it.
bool ArchiveNameMatches(const QString& target, const QString& name);

// The texts of one result line with their left edges in twips: the invoice (five
// digits with leading zeros, empty for 0), name, telephone, city, appointment,
// technician, definite/tentative mark and the grid parts joined as stored, each trimmed.
QList<std::pair<int, QString>> ArchiveResultColumns(const SchdListEntry& entry);

// What one search reports to the window.
struct ArchiveSearchSteps {
    // Lets pending events run; called before the first record and every few hundred.
    std::function<void()> letEventsRun;
    // True when the search is to stop before its next record.
    std::function<bool()> aborted;
    // A matching line; true when the page is full and the search is to stop.
    std::function<bool(qint64 recordNumber, const SchdListEntry& entry)> found;
};

// How a search ended, and the record below the last one read.
enum class ArchiveSearchEnd { Finished, Aborted, PageFull };
struct ArchiveSearchResult {
    ArchiveSearchEnd end = ArchiveSearchEnd::Finished;
    qint64 nextPosition = 0;
};

// Searches SchdList.Arc from record `from` down to record 1, newest first, reading it
// in blocks. The archive files are open only while a block is read (a caller that has
// them open keeps them), never while events run. Throws FileError when a read fails.
ArchiveSearchResult SearchScheduleArchive(Catalogue& files, const QString& target, qint64 from,
                                          const ArchiveSearchSteps& steps);

// Records read between two runs of the pending events.
constexpr int ArchiveSearchEventStride = 256;

} // namespace wf
