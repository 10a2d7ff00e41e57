/*
 * Marks a line of the schedule list deleted in place, and gives a current job the sales-journal
 * status. The marking hands back the line as it stood before, from which DeletionAsksForHistory
 * can tell whether a history line is still to be confirmed. The job change finds its record under
 * a plain read, then writes it under an exclusive section.
 */
#include "schedule/appointmentdeletion.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/station.h"
#include "files/jobrecord.h"

namespace wf {

namespace {

// SchdList held locked for one write.
struct LockedScheduleList {
    Catalogue& files;
    explicit LockedScheduleList(Catalogue& catalogue) : files(catalogue) { files.OpenScheduleListFile(true); }
    // A destructor must not let an exception out, as that would end the program, so a failing
    // close is swallowed.
    ~LockedScheduleList()
    {
        try {
            files.CloseScheduleListFile();
        } catch (const FileError&) {
        }
    }
    LockedScheduleList(const LockedScheduleList&) = delete;
    LockedScheduleList& operator=(const LockedScheduleList&) = delete;
};

} // namespace

QString DeletionHistoryText(DeletionReason reason)
{
    switch (reason) {
    case DeletionReason::InError: return QStringLiteral("deleted appmnt");
    case DeletionReason::Canceled: return QStringLiteral("cncld appmnt");
    case DeletionReason::Terminated: return QStringLiteral("job canceled, 0 sale");
    }
    return {};
}

ScheduleLineDeletion MarkScheduleLineDeleted(Station& station, qint64 recordNumber, const FileStamp& loaded)
{
    ScheduleLineDeletion deletion;
    Catalogue& files = station.catalogue;
    LockedScheduleList open(files);
    // The stamp is compared with the lock already held, so no other writer gets between the check
    // and the write. A record number past the end counts as a changed list too.
    if (IsFileChangedSince(station.paths.SchdListPath, loaded) ||
        recordNumber > ScheduleRecordCount(files, schdlist::SchdList)) {
        deletion.listChanged = true;
        return deletion;
    }
    deletion.before = ReadScheduleRecord(files, schdlist::SchdList, recordNumber);
    SchdListEntry marked = deletion.before;
    marked.Status = schdmark::Deleted;
    WriteScheduleRecord(files, schdlist::SchdList, recordNumber, marked);
    return deletion;
}

bool DeletionAsksForHistory(const SchdListEntry& before)
{
    return !HasScheduleMark(before, schdmark::Arrived) && !HasScheduleMark(before, schdmark::Waiting) &&
           !HasScheduleMark(before, schdmark::Reported);
}

bool SetJobRecordedToSalesJournal(Station& station, qint32 jobNumber)
{
    Catalogue& files = station.catalogue;
    FoundJob found;
    {
        JobsCurrentReadOpen open(files);
        found = FindJobRecord(station, jobNumber, JobRecordCount(files));
    }
    if (found.Pointer <= 0)
        return false;
    ExclusiveWriteSection section(station, station.paths.WipFilePath);
    JobsCurrentReadOpen open(files);
    JobRecord job = ReadJobRecord(files, found.Pointer);
    // The search ended before the exclusive section began, so the record is read again: another
    // job may stand there by now.
    if (job.InvoiceNumber != jobNumber)
        return false;
    job.Status = RecordedToSalesJournal;
    WriteJobRecord(files, found.Pointer, job);
    return true;
}

} // namespace wf
