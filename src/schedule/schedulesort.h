#pragma once

#include "files/schdlist.h"

#include <QList>

#include <chrono>

namespace wf {

class ProgramClock;
class Station;

// The natural order of the schedule list: by date, then by the middle of the time
// frame (DtTmVal), steered by three markers: "Unvlbl Until" and "Unvlbl After" lines
// sort to the start and the evening end of their day, a fourth word "!" keeps a line
// halfway between its neighbours, and a final "+" or "-" moves a line 0.05 later or
// earlier than the others of its time frame.

// The sort key of every line, computed in file order (a "!" line takes the key already
// computed for the line before it).
QList<double> ScheduleSortKeys(const QList<SchdListEntry>& lines, const ProgramClock& clock);

// The positions (0-based) of the lines in sorted order: smallest key first, equal keys
// in file order.
QList<qsizetype> ScheduleSortOrder(const QList<double>& keys);

struct ScheduleSortOutcome {
    bool refused = false;       // more lines than the window's table holds: nothing written
    bool listChanged = false;   // SchdList was no longer the version the window loaded
    qint64 count = 0;           // records sorted
    FileStamp stamp;            // SchdList's stamp after the sort
    std::chrono::nanoseconds lockHeld{0};
};

// Sorts SchdList as it stands, inside its exclusive write section: SchdList.Bak
// receives the old list and the sorted records replace the list whole (each written
// from its line's fields as the list window holds them, its spare bytes blank). A
// line another station appends meanwhile waits for the section and so lands after
// the sorted ones. `loaded` is the stamp of the caller's last load: a different stamp
// under the section is reported (the sort itself always works on the file as it is
// then). A list of more than MaxScheduleLines records is left untouched. Throws FileError when a file cannot be read or written; SchdList
// is then as it was.
ScheduleSortOutcome SortScheduleList(Station& station, const FileStamp& loaded);

} // namespace wf
