#pragma once

#include "files/jobscreatedcounts.h"
#include "files/ponumber.h"
#include "files/schdlist.h"

#include <QString>

#include <array>
#include <functional>

namespace wf {

class FileError;
class Station;
struct TechList;

// The files job creation writes besides WipFile, SchdList and DeptAsnd.
namespace jobcreation {
constexpr int InvLog = 4;
constexpr int JbsCrtdQ = jbscrtdq::JbsCrtdQ;
constexpr int POList = polist::POList;
constexpr int POListLength = polist::POListLength;
constexpr int PoListTrimAbove = polist::PoListTrimAbove;
constexpr int KeptPoEntries = polist::KeptPoEntries;
constexpr int JbsCrtdQFields = jbscrtdq::JbsCrtdQFields;
} // namespace jobcreation

// The job being created, as the Create Job/Sale window builds it from its boxes and
// the call sheet in use, and what the operations set on it as they go.
struct NewJob {
    // The window.
    QString InvNmbr;              // the number box as typed
    QString Tech;                 // the technician box
    QString Dept;                 // the department box's text
    bool ScheduleWanted = false;  // the job gets an appointment in the schedule list
    qint32 NextInvNmbr = 0;       // the number InvLog held when the window activated

    // The call sheet in use: its boxes 0 (customer name) to 13 (description), its
    // more-info text, when and at which desk it originated.
    std::array<QString, 14> Boxes;
    QString MoreInfo;
    double OriginTime = 0;
    QString Desk;
    // The schedule entry the setup check and OK filled.
    SchdListEntry Schedule;

    // Set by the operations.
    qint64 NewRcrdNmbr = 0;  // the slot the job record was written to
    QString UisMake;         // the make the unit link supplies, or "[UIS FAILED]"

    // The number box's value rounded to a whole number (0 when it holds no number).
    qint32 invoiceNumber() const;
};

// Hands out the next invoice number: record 1 of InvLog, which is written back one
// higher; a missing InvLog hands out 1 and is created holding 2. A number already
// in use in JobsCurrent or the archive is passed over. InvLog and WipFile are held
// under their exclusive write sections from the read to the write, so no two
// stations ever receive one number. Throws FileError when InvLog cannot be written,
// and FileError 6 (overflow, naming InvLog) when the number to hand out is the largest
// there is: InvLog is never wrapped.
qint32 PullInvoiceNumber(Station& station);

// Appends the job's schedule entry to SchdList when the job wants an appointment;
// then, whether or not an entry was written, the schedule list is sorted unless
// auto-sort is disabled. Throws FileError.
void AddScheduleEntry(Station& station, const NewJob& job);

// Links the unit that the make box's link text names to the job: the job's make
// becomes the unit's make and a JobToUnit row is added. A box that plainly meant a
// link but names no unit, a database that does not open, and a unit that is not on
// file are told to the user; the job is created all the same, without the link.
// True when the row was added.
bool CreateUnitInfoLink(Station& station, NewJob& job);

// What CreateJobRecord did.
enum class JobRecordResult {
    Written,      // the job is in slot NewRcrdNmbr
    NumberInUse,  // another job holds the number: nothing written, the user told
};
// Whether a job in progress or archived holds a typed number, looked at under WipFile's
// section. Throws FileError.
bool TypedInvoiceNumberInUse(Station& station, qint32 number);
// The refusal of a typed number another job holds, the number in its five digits.
QString InvoiceNumberInUseText(qint32 number);

// The new job's record with its first history line, written under WipFile's
// exclusive write section, the number checked there to be no job's in progress or
// archived, at the
// slot that keeps WipFile in ascending invoice order: the end for a number above the last job's, else its place, the
// later jobs moving up one slot. A number box without a number above 0 is told
// ("MESSAGE 5440") and the job gets a freshly pulled number, shown in the box.
// Throws FileError when WipFile cannot be written (nothing is written then).
JobRecordResult CreateJobRecord(Station& station, NewJob& job);

// The first history line of a new job.
QString JobCreatedLine(Station& station, const NewJob& job);
// The technician's initials that close a job's first history line after its appointment
// (", Schdld for " with the appointment and the initials); empty when the line names no
// appointment or the word after it is no listed technician's.
QString TechOfJobCreatedLine(const TechList& techs, const QString& history);

// Records the job's department (the first eight characters of the department box)
// in DeptAsnd, in ascending invoice order, in place of any records of the same number
// (no other job holds a new job's number: they are leftovers). Throws FileError.
void RecordDepartmentAssignment(Station& station, const NewJob& job);

// Adds the P.O. number of the customer name to POList, the newest last; a list of
// more than 500 entries before the addition is cut to the newest 301 (the new one
// last), the whole list kept in the local data folder's polist.tmp. No P.O. number:
// nothing is done. Throws FileError.
void UpdatePOList(Station& station, const NewJob& job);

// Adds 1 to JobsCreated, the first value of JbsCrtdQ ("1,,,,,," for a new file), the
// other six as read (UpdateJobsCreatedCounts). Throws FileError.
void CountJobCreated(Station& station);

// What CreateNewJobRecords wrote.
struct JobCreationOutcome {
    bool scheduleEntry = false;
    bool unitLink = false;
    bool jobRecord = false;
    bool departmentAssignment = false;
    bool poEntry = false;
    bool callsheetMarked = false;
    bool complete = false;  // every record the job needed is written
};

// The records a new job writes, in order: the number (when `pullNumber`, put in the
// number box), the schedule entry, the unit link, the job record, the department
// assignment (with `departmentalize`), the P.O. entry, and last `markCallsheet`
// (the call sheet's Job/Sale status), which runs only once the job record exists. A
// typed number another job holds is refused, told, before anything is written. When
// the job record cannot be written (its number taken by another station meanwhile, or
// a file that fails), the schedule entry and the unit link already written are taken
// out again; a failure is told, naming which of the records still stand. The schedule
// entry is kept in the station's NewJob.Sch from before it is written until the job
// record stands, so that an entry that cannot be taken out now (the server away a
// moment) or a creation stopped in between has it taken out by FinishPendingJobSteps.
// WipFile's section is held from the job record to the department assignment, so a
// renumbering of the new job by another station waits for its department. The job's
// kept records are the creation's own until it returns: FinishPendingJobSteps, run by
// the minute's tick behind the creation's message boxes, passes over them.
JobCreationOutcome CreateNewJobRecords(Station& station, NewJob& job, bool pullNumber, bool departmentalize,
                                       const std::function<bool()>& markCallsheet);

// Once its job record stands, a new job's department assignment and P.O. list entry
// are kept in the station's NewJob.Pnd until they are written, so that a job whose
// creation failed after its record (the server away a moment) or was stopped gets
// them later: writes each kept one whose job still holds its number and that is not
// written yet, the department only when DeptAsnd holds none for the number (else
// another job that took the number has it), the P.O. entry only when POList does not
// list it, and takes it out of the file. Takes out the schedule entry of each job kept
// in NewJob.Sch whose job record never came to stand (no job holds its number, or
// another job took it). Passes over the records of a job whose creation is under way.
// Asks nobody; a file that cannot be opened leaves the rest for the next call (the
// next job creation, the minute's timer). The number of records left.
int FinishPendingJobSteps(Station& station);

} // namespace wf
