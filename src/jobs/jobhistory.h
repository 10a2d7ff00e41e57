#pragma once

#include <QString>

namespace wf {

class DialogHost;
class LoadedJob;
class ProgramClock;
class Station;

// What AddJobHistoryEntry did.
enum class HistoryEntryResult {
    Written,      // the line (and any appointment and status change) is in the job's slot
    NotCurrent,   // the job is archived or unknown: nothing written, nothing said
    Refused,      // nothing written; the user has been told why
};

// Adds an entry to the history of a job in progress and, at the same time, may change
// its status and appointment.
//  - A new line is the program clock's stamp "m/d/yy h:mm", a blank, the station's
//    initials, ": " and the text; with `sameLine` the text continues the last line after
//    "; " instead.
//  - `newStatus` below 0 keeps the status. Moving a job out of status 8 (recorded to the
//    sales journal) asks first; on No the line is still written and the status stays 8.
//  - `appointment`: empty keeps the appointment, "NONE" (any case) blanks it, anything
//    else replaces it.
// The slot is read and written under WipFile's exclusive write section, so two stations
// adding lines to one job keep both; the question is asked with the section given back.
// A history that would pass its 3072 characters is refused, never cut. `window` is the
// JobsCurrent window's job when that window is showing: its unsaved edits are saved
// first, and it is loaded again when it shows this job.
HistoryEntryResult AddJobHistoryEntry(Station& station, qint32 jobNumber, const QString& text, int newStatus,
                                      bool sameLine, const QString& appointment, LoadedJob* window = nullptr);

// The history with a new line of `text` after its stamp and the station's initials
// (trailing blanks of the old history dropped first).
QString HistoryWithNewLine(const Station& station, const QString& history, const QString& text);

// The date, or date and time, that begins the history's last line, as written there
// ("3/5/01 14:07", or "3/5/01" when the second word is no time of day); when the last
// line does not begin with a date, the job's origin date as "mm/dd/yy".
QString GetLastHistoryDate(const QString& history, double originDate, const ProgramClock& clock);

// The double warning before more work is done on a job already recorded to the sales
// journal: true only when both questions are answered Yes.
bool ConfirmWorkOnRecordedJob(DialogHost& dialogs);

} // namespace wf
