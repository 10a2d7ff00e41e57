#pragma once

#include "files/callsheetfile.h"

#include <QString>

#include <functional>

namespace wf {

class Station;

// The browsing of the call sheet archive: its page captions, the matching of a
// search target and the backward search over the archive.

// "Archive Browse Utility (Page p of q)": p the page of the first sheet, q the
// archive's pages, four sheets a page, each at least 1.
QString ArchivePageCaption(qint64 pageFirstSheet, qint64 archivedCount);
// "Archive Sheet # " and the number after its sign position ("Archive Sheet #  17");
// "Archive Sheet # (unassigned)" for 0.
QString ArchiveSheetCaption(qint64 sheetNumber);
// The first sheet a page display shows: the newest sheet for 0, never below 1.
qint64 ResolveArchivePageFirstSheet(qint64 requested, qint64 archivedCount);

// Whether a field begins with the target: the field's blanks trimmed and one blank
// added, compared character by character for the target's length, letter case
// counting; a "*" of the target stands for any one character.
bool MatchesSearchTarget(const QString& field, const QString& target);
// Whether the target matches a sheet's customer or location name or street address
// or one of its four telephones, each as stored ("number|extension" with an extension).
bool ArchivedSheetMatches(const CallsheetRecord& sheet, const QString& target);

extern const QString ArchiveSearchInstruction;
extern const QString ArchiveSearchNotFoundText;
// The message of a search that found nothing; after it passed over damaged sheets it
// also says how many could not be read, naming the archive file.
QString ArchiveSearchNotFoundMessage(int damaged, const QString& archivePath);
// "Searching for 'target', n records left to go, back to mm/dd/yy".
QString ArchiveSearchProgressCaption(const QString& target, qint64 left, double lastOriginTime);
// "'target' has been found".
QString ArchiveSearchFoundCaption(const QString& target);

// How a backward search ended: the sheet found (0 for none), whether it was called
// off, and how many damaged sheets it stepped over.
struct ArchiveSearchOutcome {
    qint64 found = 0;
    bool cancelled = false;
    int damaged = 0;
};

// Searches the open archive files 5 and 6 from sheet `from` back to sheet 1 for the
// first sheet the target matches. The log is read in one walk, the archive in large
// blocks towards its start; each sheet is read up to its tenth text. Before every
// sheet whose number is a multiple of 100, `between(n, lastOriginTime)` is called
// with the sheets left to go and the origin time of the sheet read last; when it
// answers false the search is called off. A damaged sheet (a position outside the
// archive, a text length out of bounds) is stepped over. Throws FileError when a
// read fails.
ArchiveSearchOutcome SearchArchiveBackwards(Station& station, const QString& target, qint64 from,
                                            const std::function<bool(qint64 left, double lastOriginTime)>& between);

} // namespace wf
