#pragma once

#include "files/streets.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace wf {

class ProgressGauge;
class Station;

// The sort-in: the streets waiting in AddStrts merged into this station's street list
// in the list's order, duplicates settled by the user, the new list then offered for
// copying to the other stations.

// How this station's street list compares with the copies the other stations of the
// network settings hold on their configured drives.
struct StreetListCopyCheck {
    bool failed = false;       // a copy could not be looked at
    bool discrepancy = false;  // a copy differs in length or time from the one listed before it
    // One line per copy, this station's first: drive, record count, modification time.
    QString summary;
};
StreetListCopyCheck CompareStationStreetLists(const Station& station);

// The line of a record in the duplicate question: the name (all 28 characters), the
// initials, the zip and the three grid parts joined untrimmed.
QString StreetDuplicateLine(const StreetRecord& record);

// The user's answer to a pair of duplicates: 1 keeps the first, 2 the second, 3 both,
// 4 neither; 0 aborts the sort-in.
using StreetDuplicateAnswer = std::function<int(const StreetRecord& previous, const StreetRecord& current)>;

// Merges the records of `combined` (the street list followed by the additions, 48
// bytes each) into the list's order: the names, filed under their order key (a name
// not starting with a digit or a letter as "ZZZZZ"), go through the bucketed index
// builder into sortListPath, and the records are taken in that order, equal names in
// the order they stand in `combined`. Two records in a row with the same trimmed name
// and the same zip are a duplicate for `answer`. Gives the new list, or nothing when
// the user aborted. The gauge may be nullptr. Throws FileError.
std::optional<QByteArray> MergeStreetRecords(const QByteArray& combined, const QString& sortListPath,
                                             const StreetDuplicateAnswer& answer, ProgressGauge* gauge);

// What the sort-in needs of its window.
struct StreetSortInHooks {
    QObject* owner = nullptr;  // the window the questions belong to
    // Shows the copy window in the mode "StreetList" and returns when it is closed;
    // called only when the network has more than one station.
    std::function<void()> copyToStations;
};

enum class StreetSortInResult { NotRun, Done, Aborted, Failed };

// The sort-in as the street list window starts it: the checks (no streets waiting, the
// confirmation, the comparison of the stations' copies), then the work. AddStrts is
// first renamed to a work file in the net-data folder under its exclusive write
// section, so that other stations append to a new AddStrts meanwhile; the new list
// replaces the old and the work file is emptied as one set of renames (a kill between
// them is finished by the next opening of the street list, or the next sort-in); the
// emptied work file is removed last. A street is never copied between AddStrts and the
// work file, so a kill at any step leaves it in one of them or in the new list. An abort or a failure renames the work file back to AddStrts when no
// street was added meanwhile, and otherwise leaves it, its streets still waiting; a
// work file left so, or by a stopped sort-in, is sorted in first by the next sort-in,
// without the streets its list already holds, before AddStrts is taken. A failure is
// told with the file's name. The street list is closed and opened again around the
// replacement.
// forOrderFault: the user has just asked for it because the list is out of order, so
// neither the streets waiting are counted nor the confirmation is asked.
StreetSortInResult SortInStreetAdditions(Station& station, const StreetSortInHooks& hooks,
                                         bool forOrderFault = false);

// The name of the work file the sort-in renames AddStrts to, in the net-data folder.
QString StreetSortInWorkPath(const Station& station);

// The points of a sort-in a test may stop it at (by throwing what the sort-in does not
// catch, as a kill stops it): AddStrts just renamed to the work file, the new street
// list just in place, the work file just renamed back to AddStrts.
enum class StreetSortInStep { AdditionsTaken, ListReplaced, AdditionsPutBack };
inline std::function<void(StreetSortInStep)> streetSortInStepHook;

} // namespace wf
