#pragma once

#include "files/partsarchive.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>

namespace wf {

class Station;

// The parts purge: requests marked for deletion (and those of invoice 0) are dropped
// with their boxes, finished families (Mark 1 after the completion marking of view 7)
// move into the parts archive, and PrtsRqst and PrtsPrcs are rewritten without the
// gaps, each kept request's boxes renumbered in the order of its slots (a slot keeps
// its place).

// What one pass makes of the two files' bytes: the kept requests and boxes (the new
// PrtsRqst and PrtsPrcs), and the entries to append to archives of the given lengths
// with their log entries. A link to a box past the end of the box file is an empty slot.
struct PartsPurgePlan {
    QByteArray requests;
    QByteArray boxes;
    QByteArray requestArchive;
    QByteArray boxArchive;
    QByteArray requestLog;
    QByteArray boxLog;
    qint64 keptRequests = 0;
    qint64 keptBoxes = 0;
    qint64 archivedRequests = 0;
    qint64 archivedBoxes = 0;
    qint64 droppedRequests = 0;
};
// Throws FileError 6 (overflow) when a position would not fit its 4-byte log entry.
PartsPurgePlan PlanPartsPurge(QByteArrayView requestFile, QByteArrayView boxFile, qint64 requestArchiveLength,
                              qint64 boxArchiveLength, qint64 boxLogCount);

// The confirmation the request window asks before a purge the user started (its two
// trailing blanks kept).
extern const QString PartsPurgeWarningTitle;
extern const QString PartsPurgeWarningText;

struct PartsPurgeOutcome {
    bool done = false;
    qint64 requestCount = 0;  // the requests PrtsRqst holds afterwards
    qint64 archived = 0;
    qint64 dropped = 0;
    // What the run has to tell (the marking's corruption notes, a failure), in order,
    // for its caller to show or to note.
    QStringList messages;
};

// The purge. It asks nothing and shows nothing: the request window asks its warning
// first. Run by the user (`archivingInProgress` false) it ends the program when its
// files cannot be opened, as the catalogue's openers do; run for the nightly archive it
// opens them without ending the program and hands the failure back.
//
// From the completion marking to the replacement it holds the exclusive write sections
// of PrtsRqst, PrtsPrcs and the archive files, so no other station's write falls between
// its read and its replacement (the other station waits its retries and is told the file
// is busy). It copies both files to their .Bak copies in the local data folder, writes
// the rewritten files as .Tmp there, notes the archives' and logs' lengths in a journal
// beside each archive, appends the archived families, writes both new files as
// temporaries beside the live ones and renames them over their files as one set (the
// list of renames written first, so the next OpenPartsCatalogFiles finishes a set that
// a kill cut in two). Any failure before the renames cuts the archives back and leaves
// the current files as they were; a second rename that fails puts the first file back
// from its .Bak. A run killed before its replacement is cut back by the next purge, so
// no family is archived twice.
PartsPurgeOutcome RunPartsPurge(Station& station, bool archivingInProgress);

// What the next purge does first, for a reader that wants the files as it would leave
// them: the catalogue's opening finishes a set cut between its renames, and an archive
// run stopped before its replacement is cut back (under the sections of all six files).
// Throws FileError when a journal's cut would take more than its run's entries.
void FinishInterruptedPartsPurge(Station& station);

// The points of a run a test may stop it at (by throwing FileError, or by killing the
// process in the crash test).
enum class PartsPurgeStep { Marked, TemporariesWritten, Appended, FirstRenamed };
inline std::function<void(PartsPurgeStep)> partsPurgeStepHook;

// The journals of a run beside each archive, and the temporaries beside the live files.
QString PartsPurgeRunJournalPath(const QString& archivePath);
QString PartsPurgeTemporaryPath(const QString& livePath);

} // namespace wf
