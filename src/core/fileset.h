#pragma once

#include <QList>
#include <QPair>
#include <QString>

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
// settled; the list then stays for the next try.
bool CompleteFileSetRenames(const QString& folder, const QString& setName = QString());

// The same for a station opening the set: it takes each listed file's write section
// first, and leaves the list alone while a station is still copying the set.
void FinishInterruptedFileSet(Station& station, const QString& folder, const QString& setName = QString());

} // namespace wf
