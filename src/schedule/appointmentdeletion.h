#pragma once

#include "files/schdlist.h"

#include <QString>

namespace wf {

class Station;

// Deleting an appointment marks its line "D"; archiving takes it out of the list.

// Why a line is deleted, as the reason question numbers its answers.
enum class DeletionReason { InError = 1, Canceled = 2, Terminated = 3 };
// The job-history text offered for the reason.
QString DeletionHistoryText(DeletionReason reason);

struct ScheduleLineDeletion {
    bool listChanged = false;  // SchdList is no longer the version loaded: nothing written
    SchdListEntry before;      // the line as it was
};
// Marks record `recordNumber` of SchdList "D" under the list's lock, only while the
// list is still the version `loaded`. Throws FileError.
ScheduleLineDeletion MarkScheduleLineDeleted(Station& station, qint64 recordNumber, const FileStamp& loaded);

// Whether the office still confirms a history line for a deleted line: not when the
// technician had called in his arrival, nor when the visit was waiting for or had its
// report.
bool DeletionAsksForHistory(const SchdListEntry& before);

// Sets a job in progress to "recorded to the sales journal" (status 8) without a
// history line, under WipFile's exclusive write section; false when the job is not
// a current one. Throws FileError.
bool SetJobRecordedToSalesJournal(Station& station, qint32 jobNumber);

} // namespace wf
