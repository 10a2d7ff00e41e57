#pragma once

#include "core/openforscope.h"
#include "files/jobarchive.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <stdexcept>

namespace wf {

class Catalogue;
class DialogHost;
class Station;

// The JobsCurrent file WipFile and its catalogue number.
namespace wipfile {
constexpr int WipFile = 19;
} // namespace wipfile

// The status of a job; any other value counts as Other (0 is stored when no coded
// status is chosen).
enum JobStatus : qint16 {
    WorkingToSchedule = 1,
    CurrentlyScheduled = 2,
    DispatchedToTech = 3,
    TechReportedNotDone = 4,
    WaitingForParts = 5,
    PendingAuthorization = 6,
    Completed = 7,
    RecordedToSalesJournal = 8,
    MarkedForDeletion = 9,
};

// The caption of the status box of a code ("Working to Schedule" ... "Other").
QString JobStatusCaption(int status);
// The name reports and alerts use ("WORKING TO SCHEDULE" ... "OTHER STATUS").
QString JobStatusAlertName(int status);

// One job in progress: a 4096-byte slot of WipFile, slot n at byte (n - 1) x 4096,
// the slots in ascending invoice number. Texts are held as stored (blank padded);
// writing cuts a longer text at its width, except the history, which is refused
// (JobRecordOverflow) rather than cut. Reserved is written back as read.
struct JobRecord {
    static constexpr int Length = 4096;
    static constexpr int HistoryOffset = 1024;
    static constexpr int HistoryWidth = 3072;
    // The widths of the 16 texts from CustomerName to History, in record order.
    static constexpr std::array<int, 16> TextWidths = {50, 38, 38, 12, 12, 50, 38, 38,
                                                       12, 12, 16, 16, 16, 100, 558, 3072};

    qint32 InvoiceNumber = 0;
    qint16 Reserved = 0;
    qint16 Status = 0;
    double OriginDate = 0;  // days since 30 December 1899, the time as the fraction
    QString Desk;
    QString CustomerName;
    QString CustomerAddress;
    QString CustomerCity;
    QString CustomerTel1;
    QString CustomerTel2;
    QString LocationName;
    QString LocationAddress;
    QString LocationCity;
    QString LocationTel1;
    QString LocationTel2;
    QString Appointment;
    QString ItemType;
    QString Make;
    QString Description;
    QString MoreInfo;
    QString History;  // lines separated by CR LF

    // The 16 texts by their position in the record, 0 (CustomerName) to 15 (History).
    QString& text(int index);
    const QString& text(int index) const;

    // Throws JobRecordOverflow when the history does not fit its 3072 bytes.
    QByteArray toRecord() const;
    // Reads a slot of at least Length bytes; throws FileError 62 on a short one.
    static JobRecord fromRecord(const QByteArray& record);

    bool operator==(const JobRecord&) const = default;
};

// A history that would not fit the slot: nothing is written. The size is in bytes
// as stored.
class JobRecordOverflow : public std::runtime_error {
public:
    explicit JobRecordOverflow(int historyBytes);
    int historyBytes() const { return historyBytes_; }

private:
    int historyBytes_;
};

// The history's stored size in bytes (CP1252, one a character).
int HistoryBytes(const QString& history);

// WipFile opened ordinarily (waiting for it as a user's work does) for one look-up or
// scan, unless this station has it open already; closed again only when it was opened
// here.
class JobsCurrentReadOpen : public OpenForScope {
public:
    explicit JobsCurrentReadOpen(Catalogue& files);
};

// Slots of the open WipFile; each throws FileError (and writing JobRecordOverflow).
qint64 JobRecordCount(const Catalogue& files);
JobRecord ReadJobRecord(const Catalogue& files, qint64 slot);
void WriteJobRecord(Catalogue& files, qint64 slot, const JobRecord& record);

// What FindJobRecord found: Pointer > 0 for JobsCurrent slot n (Current holds the
// job), < 0 for archived job -n (Archived holds it), 0 when the job is nowhere.
// OrderFaultAt is the first slot whose invoice number is not above the slot before
// it, when the search had to look at the file's order (0 otherwise). OrderFaultIsNew
// is set the first time a version of the file shows its fault: the caller then tells
// the user (JobOrderFaultText); later searches of the same version stay quiet.
struct FoundJob {
    qint32 Pointer = 0;
    JobRecord Current;
    ArchivedJobRecord Archived;
    qint64 OrderFaultAt = 0;
    bool OrderFaultIsNew = false;
};

// Finds a job by its invoice number. WipFile must be open (either way) and
// recordCount be its number of slots. The slots are searched by halving first, then
// the invoice index InvNdx (when open) and, through it, the job archive, each hit
// checked against the number found in the record. The halving takes the numbers of
// slots earlier lookups read and reads only the others; the slot it ends at is read
// whole and counts only when it holds the job, and a halving that missed is made
// again reading every slot it probes, so a change in place by another station is
// seen at once and a found job costs one read of the file when its way is known. The archive files the caller had
// open stay open; those it had not are opened without waiting for the lookup alone
// (a busy or missing file finds no archived job), so a timer may call this. When all
// that misses and the order of this version of WipFile is not known to be good,
// every slot is read once (many slots a call), so a job standing out of order is
// still found; the order found is remembered until the file changes. Nothing is
// shown to the user: the order fault comes back in OrderFaultAt.
FoundJob FindJobRecord(Station& station, qint32 jobNumber, qint64 recordCount);

// Whether an archived job holds the number: looked up in the invoice index InvNdx
// (opened for the look-up when closed; without it nothing is known archived) and
// checked against the archived job the entry points at.
bool ArchivedJobHoldsNumber(Station& station, qint32 number);

// The user's message about slots out of order.
QString JobOrderFaultText(qint64 slot);
// What a caller of FindJobRecord does with its result: tells the order fault when it is
// new, so each version of the file is told once. Call it with no file held.
void TellNewJobOrderFault(DialogHost& dialogs, const FoundJob& found);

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
// A history that would pass its 3072 characters is refused, never cut. `whenDone`, when
// given, is called once the entry is written or refused (never for a job that is not
// current), before the check that a move into status 8 took is told: the JobsCurrent
// window loads its job again there (jobs/jobhistory.h).
HistoryEntryResult AddJobHistoryEntry(Station& station, qint32 jobNumber, const QString& text, int newStatus,
                                      bool sameLine, const QString& appointment,
                                      const std::function<void()>& whenDone = {});

// How a caller's history entries reach the jobs: the arguments of AddJobHistoryEntry
// after the station. A form hands in the main window's way
// (FormRequests::addJobHistoryLine), which saves the JobsCurrent window's pending edits
// first and loads its job again afterwards; left empty (work with nobody at the
// screen), the entry is added as above.
using JobHistoryAdder = std::function<HistoryEntryResult(qint32 jobNumber, const QString& text, int newStatus,
                                                         bool sameLine, const QString& appointment)>;
// Adds the entry through `adder`, or with AddJobHistoryEntry when it is empty.
HistoryEntryResult AddJobHistoryEntryThrough(Station& station, const JobHistoryAdder& adder, qint32 jobNumber,
                                             const QString& text, int newStatus, bool sameLine,
                                             const QString& appointment);

// The history with a new line of `text` after its stamp and the station's initials
// (trailing blanks of the old history dropped first).
QString HistoryWithNewLine(const Station& station, const QString& history, const QString& text);

} // namespace wf
