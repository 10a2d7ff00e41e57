#pragma once

#include "files/jobrecord.h"

#include <QString>

namespace wf {

class DialogHost;
class LoadedJob;
class ProgramClock;
class Station;

// A history entry added while the JobsCurrent window shows a job: as the entry of
// files/jobrecord.h, with the window's unsaved edits saved first and the window loaded
// again when it shows this job (edits whose save was refused stay on it, the line taken
// as this station's own).
HistoryEntryResult AddJobHistoryEntry(Station& station, qint32 jobNumber, const QString& text, int newStatus,
                                      bool sameLine, const QString& appointment, LoadedJob* window);

// The date, or date and time, that begins the history's last line, as written there
// ("3/5/01 14:07", or "3/5/01" when the second word is no time of day); when the last
// line does not begin with a date, the job's origin date as "mm/dd/yy".
QString GetLastHistoryDate(const QString& history, double originDate, const ProgramClock& clock);

// The double warning before more work is done on a job already recorded to the sales
// journal: true only when both questions are answered Yes.
bool ConfirmWorkOnRecordedJob(DialogHost& dialogs);

} // namespace wf
