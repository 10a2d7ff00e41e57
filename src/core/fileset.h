#pragma once

#include "core/errors.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace wf {

class Station;

// A set of files replaced together (the customer-database set, a street list with
// its city list) is first written as temporaries; before the first of them is renamed
// over its file, the list of renames is written in the set's folder. A station stopped
// between two renames so leaves the list behind, and whoever next opens or copies the
// set finishes the renames, so a reader never meets a set that mixes old and new files.

// The list's path in the folder (with or without its trailing slash). A folder holding
// more than one set gives each a name: ".<name>.set"; the copies' sets, which share
// no folder, keep ".copyset" (no name).
QString FileSetJournalPath(const QString& folder, const QString& setName = QString());

// The set the parts purge replaces, PrtsRqst with PrtsPrcs in the net-data folder,
// which the catalogue finishes before it opens them.
inline constexpr const char* PartsCatalogSetName = "PartsCatalog";
// The set the stock catalogue's sort and deletion replace, StckList with StckAux in
// the net-data folder, which the catalogue finishes before it opens them.
inline constexpr const char* StockListSetName = "StockList";

// The set a street sort-in replaces, this station's street list with the sort-in's
// work file in the net data (emptied), named in the street list's folder; the
// catalogue finishes it before it opens the street list.
inline constexpr const char* StreetSortInSetName = "StreetSortIn";
// The set a job number change replaces, DeptAsnd with WipFile in the net-data folder,
// which the catalogue finishes before it opens either.
inline constexpr const char* JobNumberSetName = "JobNumber";

// One file of a set replaced whole: the file, its new content, and the content it is
// put back to should a later rename of the set fail. `temporary` names the temporary
// the content is written to (beside the file); empty: "." + the file's name + ".new".
struct FileSetReplacement {
    QString path;
    QByteArray content;
    QByteArray old;
    QString temporary;
};

// The temporary a replacement's content is written to.
QString FileSetTemporaryPath(const FileSetReplacement& file);

// What ReplaceFileSet throws when it could neither finish nor put back a set: the
// set's list of renames stands with the temporaries still to be renamed, and whoever
// next opens the files finishes it, so the new set stands as a whole from then on.
// The error is the rename's that failed.
class FileSetLeftToFinish : public FileError {
public:
    explicit FileSetLeftToFinish(const FileError& failed)
        : FileError(failed)
    {
    }
};

// Replaces the files of a set whole, as one: each new content is written and synced
// as its temporary, each file's write intent settled, the list of renames written in
// `folder`, then the renames done in order and the list removed. A station stopped
// between the list and its removal leaves the list, and whoever next opens the files
// finishes it, so no reader meets some files of the set new and others old.
// A failure before the first rename leaves every file as it was (FileError). A failure
// of a later rename puts the files renamed before it back to their old content, and
// the list of renames goes only once they are back: their old contents are written as
// temporaries of their own ("." + name + ".back" beside each) and the list is replaced
// by one that names them, so a station stopped on the way leaves one whole list, the
// change's (finished forward) or the put-back's (finished back), and the next opening
// finishes it. Then FileError, the set the old one as far as any reader sees it; or,
// when the put-back could not be written, FileSetLeftToFinish.
void ReplaceFileSet(const QString& folder, const QString& setName, const QList<FileSetReplacement>& files);

// Called after each rename of ReplaceFileSet with the file just replaced, a put-back
// too; a test stops the replacement there by throwing what it does not catch, as a
// kill stops it.
inline std::function<void(const QString& replaced)> fileSetRenamedHook;
// Called as a put-back goes on, with its step: "written" once the old contents stand
// as temporaries (the change's list still there), "listed" once the list names the
// put-back; a test stops it there as above.
inline std::function<void(const char* step)> fileSetPutBackHook;

// Writes the list (temporary, target) of one set, by temporary file and rename.
// Throws FileError when it cannot be written.
void WriteFileSetJournal(const QString& folder, const QList<QPair<QString, QString>>& renames,
                         const QString& setName = QString());

// Removes the list once every rename is done.
void RemoveFileSetJournal(const QString& folder, const QString& setName = QString());

// The renames a list left in the folder still has to do (those whose temporary is
// still there), in its order; none when there is no list.
QList<QPair<QString, QString>> PendingFileSetRenames(const QString& folder, const QString& setName = QString());

// Finishes the renames of a list left in the folder: each temporary still there is
// renamed over its target (the target's write intent settled first), then the list
// is removed. For a caller that holds the set's files (or knows nothing else runs);
// returns whether a list was found. Throws FileError when an intent cannot be
// settled or a rename fails; the list then stays for the next try.
bool CompleteFileSetRenames(const QString& folder, const QString& setName = QString());

// The same for a station opening the set: it takes each listed file's write section
// first, and leaves the list alone while a station is still copying the set.
void FinishInterruptedFileSet(Station& station, const QString& folder, const QString& setName = QString());

} // namespace wf
