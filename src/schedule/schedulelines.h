#pragma once

#include "files/schdlist.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace wf {

class Canvas;
class Station;

// The schedule list window's line table and the writes it makes to SchdList.

// The most lines the window's table holds, and the record counts of the size guard.
constexpr int MaxScheduleLines = 2000;
constexpr qint64 QuietScheduleRecords = 1700;
constexpr qint64 ForcedRemovalRecords = 1800;
constexpr int ScheduleLinesPerPage = 25;
constexpr int ScheduleLineHeight = 195;

// A line of the table: the record's fields as the window shows them (the name and the
// grid parts trimmed both sides, the other texts of their trailing blanks), its record
// number in SchdList and the sort's flag.
struct ScheduleLine {
    qint64 RecordNumber = 0;
    SchdListEntry entry;
    bool Placed = false;
};
ScheduleLine LineFromRecord(const SchdListEntry& record, qint64 recordNumber);

// Which lines the window shows.
enum class DisplayOption { None, All, Current, Waiting };

// Whether a record shows under the option (comparisons ignoring case): every record
// for All; neither "W" nor "D" for Current; "W" of the technician typed (any when none
// was typed) for Waiting; none before an option is chosen.
bool ItemPassesFilter(DisplayOption option, const QString& waitingTechFilter, const QString& status,
                      const QString& tech);

// SchdList as the window loads it.
struct ScheduleListRead {
    FileStamp stamp;
    qint64 fileRecordCount = 0;
    QList<ScheduleLine> lines;  // at most MaxScheduleLines
};
// The stamp and record count only (the size guard looks at them before loading).
ScheduleListRead PeekScheduleList(Station& station);
// Every record that passes the filter, in record order.
ScheduleListRead ReadScheduleList(Station& station, DisplayOption option, const QString& waitingTechFilter);

// ---- The size guard's removal ------------------------------------------------------

struct OversizeRemoval {
    bool listChanged = false;  // another station wrote SchdList since `loaded`: nothing done
    qint64 count = 0;          // records before the removal
    qint64 kept = 0;
    QStringList dropped;       // one line for each record dropped
    FileStamp stamp;           // SchdList's stamp after the rewrite
};
// Rewrites SchdList without its "W" and "D" lines and the lines whose appointment is no
// valid reference, under SchdList's exclusive write section: the stamp is checked
// under it, SchdList.Bak receives the old content and the new list replaces the old
// one whole. Throws FileError when a file cannot be read or written.
OversizeRemoval RemoveWaitingScheduleLines(Station& station, const FileStamp& loaded);

// The report after the removal; `mayLoad` tells whether the list may now be loaded.
QString OversizeReportText(const OversizeRemoval& removal, const QString& schdListPath, bool& mayLoad);
QString OversizeBeepMessage(qint64 count);
QString OversizeWarningQuestion(qint64 count);

// ---- Writing lines -----------------------------------------------------------------

struct ScheduleWrite {
    bool listChanged = false;   // the stamp differed under the lock: nothing written
    qint64 recordNumber = 0;    // where the record went
    qint64 fileRecordCount = 0; // records in SchdList after the write
};
// Writes one line under SchdList's lock. recordNumber 0 appends after the last record
// the file holds while the lock is held (the stamp is then not asked about: another
// station's appended lines stay before it); any other number rewrites that record,
// only while SchdList's stamp is still `loaded`.
ScheduleWrite WriteScheduleLine(Station& station, const SchdListEntry& record, qint64 recordNumber,
                                const FileStamp& loaded);
// Exchanges two records under SchdList's lock, the edited line written as given at the
// other's place and the other's record at the edited line's place; a record number
// beyond the file (a new line) appends there. Nothing is written when the stamp is no
// longer `loaded`.
ScheduleWrite SwapScheduleLines(Station& station, qint64 editedRecord, const SchdListEntry& edited,
                                qint64 otherRecord, const FileStamp& loaded);

// The job-history texts of a recorded line.
QString ScheduledHistoryText(const QString& appointment, const QString& tech);
QString ChangedAppointmentHistoryText(const QString& appointment);
// Whether a name marks a helping line, which writes no history ("Hlpng ", any case).
bool IsHelpingLineName(const QString& name);

// Changes line 18 of NetSttng (the auto-sort switch) alone, re-reading the file under
// its exclusive write section, and sets the station's value. Throws FileError.
void WriteDisableAutoSort(Station& station, bool disable);

// ---- Printing a line ---------------------------------------------------------------

// The columns' left edges in twips: invoice .. department.
enum class ScheduleColumn { Invoice, Name, Telephone, City, Appointment, Tech, DefOrTnt, Grid, JobCount, Zone, Department };
constexpr int ScheduleColumnCount = 11;
constexpr int ScheduleColumnLeft[ScheduleColumnCount] = {450, 1170, 3060, 4455, 5040, 6795,
                                                         7245, 7560, 8640, 9135, 10440};

// Prints line n of the table on the current line of the target: the line number as a
// number prints (a blank, the digits, a blank), then each field trimmed 30 twips right
// of its column, the telephone right-aligned 120 twips left of the city column.
void PrintScheduleLine(Canvas& target, int n, const ScheduleLine& line);

// The text colour of a line by its status: grey for "W", light grey for "D", black
// otherwise (Windows colour numbers).
qint64 ScheduleLineColour(const QString& status);

} // namespace wf
