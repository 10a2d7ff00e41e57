#pragma once

#include "files/jobrecord.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <functional>

namespace wf {

class Catalogue;

// The pattern searches of the JobsCurrent window. A pattern matches a field from its
// first character on: each "*" of the pattern stands for any one character, every
// other character must be the field's at that position, letter case aside; fields are
// compared as stored, blank-filled to their width ("bay" finds BAYVIEW APTS and
// Bayside Cafe, never Seabay Hall).
enum class JobSearchKind {
    Name,       // CustomerName, LocationName
    Address,    // CustomerAddress, LocationAddress
    Telephone,  // CustomerTel1, LocationTel1, CustomerTel2, LocationTel2
    PoNumber,   // the P.O. number carried in CustomerName
};

// The word the not-found message names the search by: "name", "address", "tel #",
// "P.O.".
QString SearchKindText(JobSearchKind kind);

// Whether one 4096-byte slot of WipFile matches the pattern in a field of the kind.
bool JobSlotMatches(QByteArrayView slot, JobSearchKind kind, const QString& pattern);

// Looks from slot `from` down to slot 1 of the open WipFile (JobsCurrentReadOpen) for the first slot that
// matches, reading many slots with each call to the system; 0 when none does. When
// `stopped` is given it is asked after each slot that does not match, and a true
// answer ends the look with 0. A `from` above the file's slots starts at its last.
// Throws FileError as the reads do.
qint64 FindMatchingJobSlot(const Catalogue& files, JobSearchKind kind, const QString& pattern, qint64 from,
                           const std::function<bool()>& stopped = {});

// ---- The find entry ------------------------------------------------------------

// The entry offers its search button: for an invoice, a whole number of five or six
// characters (leading zeros kept, so job 1234 is typed 01234); for the other searches
// three characters or more.
bool SearchEntryOffersButton(bool invoiceSearch, const QString& entry);

// The archive advice of the name search is due: more jobs than 200 for each listed
// technician, an office without technicians counting as one.
bool ArchiveAdviceDue(qint64 recordCount, int techCount);
QString ArchiveAdviceText(qint64 recordCount);

// The not-found message of a pattern search.
QString SearchNotFoundText(const QString& searchKind);

// ---- Status rules ----------------------------------------------------------------

// What pressing one of the status boxes of the JobsCurrent window asks before the
// change may stand. `pressed` is the box's status, 1 to 9, or 0 for "Other";
// `stored` the job's status as last loaded or saved.
struct StatusChangeCheck {
    bool changes = true;       // false: the job keeps its status and nothing is marked
    QString warning;           // shown (OK) before the password; empty: none
    bool needsPassword = false;  // the manager password decides (none set refuses)
};
StatusChangeCheck CheckStatusChange(int pressed, int stored);

// The status a save writes: the first ticked box of the statuses 1 to 9 in that order;
// with none of those ticked, the stored status when it is one the boxes cannot show
// and the user has pressed no box since the load, else 0 ("Other").
// `ticked[k - 1]` is the box of status k.
qint16 StatusToSave(const std::array<bool, 9>& ticked, qint16 stored, bool boxPressed);

} // namespace wf
