#include "jobs/jobcreation.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/numbers.h"
#include "core/openforscope.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
#include "files/departments.h"
#include "files/jobrecord.h"
#include "files/pendingjobsteps.h"
#include "files/ponumber.h"
#include "files/stafftables.h"
#include "jobs/uislink.h"
#include "jobs/unitdb.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "schedule/schedulesort.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <set>
#include <utility>

namespace wf {

using namespace jobcreation;

namespace {

OpenForScope wipFileForScope(Catalogue& files)
{
    return OpenForScope(files, wipfile::WipFile, [&files] { files.OpenJobsCurrentFile(false); },
                        [&files] { files.CloseJobsCurrentFile(); });
}

// The invoice number of a slot, read from its first four bytes.
qint32 slotInvoice(const Catalogue& files, qint64 slot)
{
    return RecordReader(files.getRecordHead(wipfile::WipFile, slot, 4)).int32();
}

// The first slot whose invoice number is above `number` (count + 1 when none is).
qint64 slotAfter(const Catalogue& files, qint32 number, qint64 count)
{
    qint64 lo = 1;
    qint64 hi = count + 1;
    while (lo < hi) {
        const qint64 mid = lo + (hi - lo) / 2;
        if (slotInvoice(files, mid) <= number)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Runs `look` with the count of WipFile's slots and the last slot's number (0 and 0
// without a WipFile), the file open for it. The caller holds WipFile's section.
template <typename Look>
auto withJobSlots(Station& station, Look look)
{
    if (!fileExists(station.paths.WipFilePath))
        return look(qint64(0), qint32(0));
    Catalogue& files = station.catalogue;
    OpenForScope jobs = wipFileForScope(files);
    const qint64 count = JobRecordCount(files);
    return look(count, count > 0 ? slotInvoice(files, count) : 0);
}

// Whether a job in progress or an archived job holds the number. WipFile is open with
// `count` slots whose last holds `last`. Slots stand in ascending invoice number, so a
// number above the last job's is held by no current job and needs no search there;
// the archive is asked through its invoice index whatever the number.
bool invoiceInUse(Station& station, qint32 number, qint64 count, qint32 last)
{
    if (count > 0 && number <= last && FindJobRecord(station, number, count).Pointer != 0)
        return true;
    return ArchivedJobHoldsNumber(station, number);
}

// InvLog has no number left to hand out: the one after the largest would wrap.
[[noreturn]] void refuseLastNumber(Station& station)
{
    throw FileError(err::Overflow, station.paths.InvLogPath);
}

// The number InvLog hands out, passed over the numbers in use, with InvLog advanced
// past it. The caller holds the sections of InvLog and WipFile.
qint32 pullHeld(Station& station)
{
    Catalogue& files = station.catalogue;
    qint32 number = 1;
    {
        OpenForScope counter(files, InvLog, [&files] { files.OpenInvoiceLogFile(); },
                             [&files] { files.CloseInvoiceLogFile(); });
        // Whether there is a number is asked of the file opened: a look before the open
        // could find it missing while the server is away a moment, and start again at 1.
        if (files.recordCount(InvLog) >= 1)
            number = std::max<qint32>(1, RecordReader(files.getRecord(InvLog, 1)).int32());
    }
    withJobSlots(station, [&](qint64 count, qint32 last) {
        while (invoiceInUse(station, number, count, last)) {
            if (number == std::numeric_limits<qint32>::max())
                refuseLastNumber(station);
            ++number;
        }
    });
    if (number == std::numeric_limits<qint32>::max())
        refuseLastNumber(station);
    OpenForScope counter(files, InvLog, [&files] { files.OpenInvoiceLogFile(); },
                         [&files] { files.CloseInvoiceLogFile(); });
    RecordWriter next;
    next.int32(number + 1);
    files.putRecord(InvLog, 1, next.data());
    return number;
}

QString message5440Text()
{
    return QStringLiteral(
        "Harnwick has been trying to nail down a very rare, intermittent problem wherein sometimes a job record "
        "gets created with no invoice number.  It appears that was about to happen here.  Please note if there "
        "was anything unusual in the sequence of tasks leading to this event, and inform Harnwick.  Hopefully, "
        "your report will provide the clues to help them hunt down the cause.  Thank you.");
}

const QString UisTail = QStringLiteral(
    "  For this reason, no UIS-Link has been created for this new job.  If you want such a link, be sure to "
    "create it separately, from the item's JobRecord.");

JobRecord newJobRecord(Station& station, const NewJob& job)
{
    JobRecord record;
    record.InvoiceNumber = job.invoiceNumber();
    record.Status = job.ScheduleWanted ? CurrentlyScheduled : WorkingToSchedule;
    record.OriginDate = job.OriginTime;
    record.Desk = job.Desk;
    record.CustomerName = job.Boxes[0];
    record.CustomerAddress = job.Boxes[1];
    record.CustomerCity = job.Boxes[2];
    record.CustomerTel1 = job.Boxes[3];
    record.CustomerTel2 = job.Boxes[4];
    record.LocationName = job.Boxes[5];
    record.LocationAddress = job.Boxes[6];
    record.LocationCity = job.Boxes[7];
    record.LocationTel1 = job.Boxes[8];
    record.LocationTel2 = job.Boxes[9];
    record.Appointment = job.Boxes[12];
    record.ItemType = job.Boxes[10];
    record.Make = job.UisMake.isEmpty() ? job.Boxes[11] : job.UisMake;
    record.Description = job.Boxes[13];
    record.MoreInfo = job.MoreInfo.left(JobRecord::TextWidths[14]);
    record.History = JobCreatedLine(station, job);
    return record;
}

// The whole content of an open record file with one record inserted before record
// `at` (1-based; past the last record, at the end), in place of the records from `at`
// up to before `upTo` (none when upTo is at).
QByteArray contentWithInsertion(const Catalogue& files, int number, qint64 at, const QByteArray& record,
                                qint64 upTo = 0)
{
    upTo = std::max(upTo, at);
    BlockScan scan(files, number);
    const qint64 length = scan.recordLength();
    const qint64 kept = scan.last() - (std::min(upTo, scan.last() + 1) - std::min(at, scan.last() + 1));
    QByteArray content(qsizetype(kept * length) + record.size(), Qt::Uninitialized);
    char* out = content.data();
    while (scan.next()) {
        if (scan.recordNumber() == at) {
            std::memcpy(out, record.constData(), size_t(record.size()));
            out += record.size();
        }
        if (scan.recordNumber() >= at && scan.recordNumber() < upTo)
            continue;
        std::memcpy(out, scan.record().data(), size_t(length));
        out += length;
    }
    if (at > scan.last())
        std::memcpy(out, record.constData(), size_t(record.size()));
    return content;
}

} // namespace

qint32 NewJob::invoiceNumber() const
{
    const double value = ConvertToNumber(InvNmbr).value_or(0);
    if (!(value > 0))
        return 0;
    if (value >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    return qint32(std::nearbyint(value));
}

qint32 PullInvoiceNumber(Station& station)
{
    ExclusiveWriteSection counter(station, station.paths.InvLogPath);
    ExclusiveWriteSection jobs(station, station.paths.WipFilePath);
    return pullHeld(station);
}

namespace {

// The job's schedule entry appended when it wants one; true when written.
bool appendScheduleEntry(Station& station, const NewJob& job)
{
    if (!job.ScheduleWanted)
        return false;
    Catalogue& files = station.catalogue;
    ExclusiveWriteSection section(station, station.paths.SchdListPath);
    OpenForScope list(files, schdlist::SchdList, [&files] { files.OpenScheduleListFile(true); },
                      [&files] { files.CloseScheduleListFile(); });
    WriteScheduleRecord(files, schdlist::SchdList, ScheduleRecordCount(files, schdlist::SchdList) + 1, job.Schedule);
    return true;
}

void sortScheduleList(Station& station)
{
    if (!station.net.DisableAutoSort)
        SortScheduleList(station, TakeFileStamp(station.paths.SchdListPath));
}

// Takes a new job's schedule entry out of SchdList again: the last line that is still
// byte for byte the one written (a sort moves lines whole), else the last one of its
// number, name and telephone (another station may have set its technician or mark
// since). The list is read as opened, so that a line a stopped station left in the
// write intent is there, and a list out of reach is never taken for an empty one.
// False when no such line is there. Throws FileError.
bool takeBackScheduleEntry(Station& station, const QByteArray& written)
{
    const QString& path = station.paths.SchdListPath;
    ExclusiveWriteSection section(station, path);
    Catalogue& files = station.catalogue;
    files.FinishInterruptedSets(OpenGroup::ScheduleList);
    QByteArray list;
    {
        OpenForScope open(files, schdlist::SchdList, [&files] { files.OpenScheduleListFile(false); },
                          [&files] { files.CloseScheduleListFile(); });
        for (BlockScan scan(files, schdlist::SchdList); scan.next();)
            list += scan.record();
    }
    constexpr qsizetype length = SchdListEntry::Length;
    const qsizetype last = (list.size() / length - 1) * length;
    std::optional<qsizetype> found;
    for (qsizetype at = last; at >= 0 && !found; at -= length)
        if (QByteArrayView(list).sliced(at, length) == written)
            found = at;
    const SchdListEntry entry = SchdListEntry::fromRecord(written);
    for (qsizetype at = last; at >= 0 && !found; at -= length) {
        const SchdListEntry line = SchdListEntry::fromRecord(list.mid(at, length));
        if (line.InvoiceNumber == entry.InvoiceNumber && line.Name == entry.Name && line.Telephone == entry.Telephone)
            found = at;
    }
    if (!found)
        return false;
    section.replaceWith(list.left(*found) + list.mid(*found + length));
    return true;
}

// Takes one link between the unit and the job out of JobToUnit again; false when it
// could not be.
bool takeBackUnitLink(Station& station, qint32 unit, qint32 jobNumber)
{
    UnitInfoDatabase db(station);
    if (!db.OpenUnitInfoDatabase())
        return false;
    bool removed = false;
    try {
        removed = db.deleteLink(unit, jobNumber);
    } catch (const UnitDbError&) {
        removed = false;
    }
    db.CloseUnitInfoDatabase();
    return removed;
}

} // namespace

void AddScheduleEntry(Station& station, const NewJob& job)
{
    appendScheduleEntry(station, job);
    sortScheduleList(station);
}

bool CreateUnitInfoLink(Station& station, NewJob& job)
{
    job.UisMake.clear();
    const QString& makeBox = job.Boxes[11];
    const qint32 unit = ExtractUisNumber(makeBox);
    DialogHost& dialogs = *station.env.dialogs;
    if (unit == 0) {
        if (EqualsNoCase(makeBox.left(4), QStringLiteral("[UIS"))) {
            dialogs.tell(QStringLiteral("While it appears there was an intent to attach your Callsheet to a "
                                        "UnitInfo item, there was a problem in format, making it impossible for "
                                        "Wrenfield to extract the linking number.") +
                         UisTail);
            job.UisMake = QStringLiteral("[UIS FAILED]");
        }
        return false;
    }
    UnitInfoDatabase db(station);
    if (!db.OpenUnitInfoDatabase()) {
        dialogs.tell(QStringLiteral("Unable to open the UnitInfo Database.") + UisTail);
        job.UisMake = QStringLiteral("[UIS FAILED]");
        return false;
    }
    try {
        const std::optional<UnitRecord> found = db.findUnit(unit);
        if (!found) {
            db.CloseUnitInfoDatabase();
            dialogs.tell(QStringLiteral("There is no UnitInfo item under ID # %1.").arg(unit) + UisTail);
            return false;
        }
        job.UisMake = found->MakeID ? db.listDescription(UnitList::Makes, found->MakeID).value_or(QString())
                                    : QString();
        db.addLink(unit, job.invoiceNumber());
    } catch (const UnitDbError& error) {
        db.CloseUnitInfoDatabase();
        dialogs.tell(QStringLiteral("Error # %1 (%2) in the UnitInfo Database.").arg(error.number()).arg(error.description()) +
                     UisTail);
        return false;
    }
    db.CloseUnitInfoDatabase();
    return true;
}

QString JobCreatedLine(Station& station, const NewJob& job)
{
    QString line = FormatNowStamp(*station.env.clock) + QStringLiteral(": Job created by ") +
                   station.stations.StationInitials;
    if (job.ScheduleWanted) {
        line += QStringLiteral(", Schdld for ") + TrimBlanks(job.Boxes[12]);
        const QString tech = TrimBlanks(job.Tech);
        if (!tech.isEmpty())
            line += QLatin1Char(' ') + tech;
    }
    return line;
}

QString TechOfJobCreatedLine(const TechList& techs, const QString& history)
{
    const QString first = history.section(QLatin1Char('\n'), 0, 0).trimmed();
    const QString scheduled = QStringLiteral(", Schdld for ");
    const qsizetype at = first.indexOf(scheduled);
    if (at < 0)
        return QString();
    const QString tail = TrimBlanks(first.mid(at + scheduled.size()));
    const QString initials = GetLastWord(tail);
    return initials != tail && IsTechInitials(techs, initials) ? initials : QString();
}

QString InvoiceNumberInUseText(qint32 number)
{
    return QStringLiteral("Invoice # %1 already belongs to another job, so this job has not been created.  "
                          "Please give it another number.")
        .arg(FormatInvoiceNumber(number));
}

bool TypedInvoiceNumberInUse(Station& station, qint32 number)
{
    const ExclusiveWriteSection jobs(station, station.paths.WipFilePath);
    return withJobSlots(station, [&](qint64 count, qint32 last) { return invoiceInUse(station, number, count, last); });
}

namespace {

// A number box without a number above 0 is told and the job gets a fresh number.
void giveNumberWhenMissing(Station& station, NewJob& job)
{
    if (job.invoiceNumber() > 0)
        return;
    station.env.dialogs->tell(message5440Text(), Icon::None, QStringLiteral("MESSAGE 5440"));
    const qint32 fresh = PullInvoiceNumber(station);
    job.NextInvNmbr = fresh;
    job.InvNmbr = QString::number(fresh);
}

// The job record written while the caller holds WipFile's section; nothing is told.
JobRecordResult writeJobRecordHeld(Station& station, NewJob& job, const ExclusiveWriteSection& jobs)
{
    const JobRecord record = newJobRecord(station, job);
    const QByteArray bytes = record.toRecord();
    const qint32 number = record.InvoiceNumber;

    // The number was handed out under InvLog's section; what can still clash is a
    // typed number another station wrote meanwhile, which WipFile's section settles.
    Catalogue& files = station.catalogue;
    const bool openBefore = files.isOpen(wipfile::WipFile);
    OpenForScope open = wipFileForScope(files);
    const qint64 count = JobRecordCount(files);
    const qint32 last = count > 0 ? slotInvoice(files, count) : 0;
    if (invoiceInUse(station, number, count, last))
        return JobRecordResult::NumberInUse;
    if (count == 0 || number > last) {
        files.putRecord(wipfile::WipFile, count + 1, bytes);
        job.NewRcrdNmbr = count + 1;
        return JobRecordResult::Written;
    }
    // A number below the last job's goes in its place, the later jobs one slot up:
    // the file is replaced whole so that no reader sees a job twice or not at all.
    const qint64 slot = slotAfter(files, number, count);
    const QByteArray content = contentWithInsertion(files, wipfile::WipFile, slot, bytes);
    open.closeNow();
    files.CloseJobsCurrentFile();
    jobs.replaceWith(content);
    if (openBefore)
        files.OpenJobsCurrentFile(false);
    job.NewRcrdNmbr = slot;
    return JobRecordResult::Written;
}

} // namespace

JobRecordResult CreateJobRecord(Station& station, NewJob& job)
{
    giveNumberWhenMissing(station, job);
    JobRecordResult result;
    {
        const ExclusiveWriteSection jobs(station, station.paths.WipFilePath);
        result = writeJobRecordHeld(station, job, jobs);
    }
    if (result == JobRecordResult::NumberInUse)
        station.env.dialogs->tell(InvoiceNumberInUseText(job.invoiceNumber()), Icon::Exclamation);
    return result;
}

namespace {

// Whether a department already under the number is written over: a new job's are
// leftovers (no other job holds its number); a kept one's may be another job's that
// took the number since, and are kept.
enum class OverAssigned { Replace, Keep };

// The department assignment of a job's number, in place of any records of the number
// (or, with OverAssigned::Keep, only when there are none).
void recordDepartment(Station& station, qint32 number, const QString& dept, OverAssigned over = OverAssigned::Replace)
{
    DepartmentAssignment assignment;
    assignment.InvoiceNumber = number;
    assignment.Code = PadToLength(dept, departments::CodeWidth);
    const QByteArray bytes = assignment.toRecord();

    ExclusiveWriteSection section(station, station.paths.DeptAsndPath);
    Catalogue& files = station.catalogue;
    OpenForScope open(files, departments::DeptAsnd, [&files] { files.OpenDepartmentFiles(); },
                      [&files] { files.CloseDepartmentFiles(); });
    const qint64 count = files.recordCount(departments::DeptAsnd);
    auto invoiceAt = [&files](qint64 n) {
        return RecordReader(files.getRecordHead(departments::DeptAsnd, n, 4)).int32();
    };
    if (count == 0 || invoiceAt(count) < assignment.InvoiceNumber) {
        files.putRecord(departments::DeptAsnd, count + 1, bytes);
        return;
    }
    // In place of the records of this number (no other job holds it, so they are
    // leftovers that would answer for this job), after every record below it.
    const auto firstAbove = [&](qint32 number) {
        qint64 lo = 1;
        qint64 hi = count + 1;
        while (lo < hi) {
            const qint64 mid = lo + (hi - lo) / 2;
            if (invoiceAt(mid) <= number)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    };
    const qint64 at = firstAbove(assignment.InvoiceNumber - 1);
    if (over == OverAssigned::Keep && firstAbove(assignment.InvoiceNumber) > at)
        return;
    const QByteArray content =
        contentWithInsertion(files, departments::DeptAsnd, at, bytes, firstAbove(assignment.InvoiceNumber));
    ReplaceDepartmentFile(station, section, content);
}

} // namespace

void RecordDepartmentAssignment(Station& station, const NewJob& job)
{
    recordDepartment(station, job.invoiceNumber(), job.Dept);
}

void UpdatePOList(Station& station, const NewJob& job)
{
    AddToPOList(station, job.Boxes[0]);
}

void CountJobCreated(Station& station)
{
    UpdateJobsCreatedCounts(station, [](JobsCreatedCounts& counts) { counts.add(JobsCreatedCounts::JobsCreated, 1); });
}

namespace {

// The records a job needs, in the order they are written.
enum class Step { Number, Schedule, ScheduleSort, JobRecord, Department, PoEntry, Callsheet };

QString writtenList(const JobCreationOutcome& outcome)
{
    QStringList written;
    if (outcome.scheduleEntry)
        written << QStringLiteral("the schedule entry");
    if (outcome.unitLink)
        written << QStringLiteral("the unit link");
    if (outcome.jobRecord)
        written << QStringLiteral("the job record");
    if (outcome.departmentAssignment)
        written << QStringLiteral("the department assignment");
    if (outcome.poEntry)
        written << QStringLiteral("the P.O. list entry");
    if (outcome.callsheetMarked)
        written << QStringLiteral("the call sheet's Job/Sale status");
    return written.isEmpty() ? QStringLiteral("nothing") : written.join(QStringLiteral(", "));
}

QString stepName(Step step)
{
    switch (step) {
    case Step::Number: return QStringLiteral("the invoice number");
    case Step::Schedule: return QStringLiteral("the schedule entry");
    case Step::ScheduleSort: return QStringLiteral("the sorted schedule list");
    case Step::JobRecord: return QStringLiteral("the job record");
    case Step::Department: return QStringLiteral("the department assignment");
    case Step::PoEntry: return QStringLiteral("the P.O. list entry");
    case Step::Callsheet: return QStringLiteral("the call sheet's Job/Sale status");
    }
    return QString();
}

// What this station keeps of a creation that failed, to be done once the server answers.
enum class KeptForLater {
    Nothing,
    TheFailedRecord,     // the department or P.O. entry that failed, written later
    TheScheduleTakeBack  // the schedule entry that stays, taken out later
};

void tellPartlyWritten(Station& station, Step failed, const QString& cause, const JobCreationOutcome& outcome,
                       KeptForLater kept = KeptForLater::Nothing)
{
    QString text = QStringLiteral("The new job was not completely recorded: %1 could not be written "
                                  "(%2).  Written so far: %3.")
                       .arg(stepName(failed), cause, writtenList(outcome));
    if (kept == KeptForLater::TheFailedRecord)
        text += QStringLiteral("  This station keeps it and writes it as soon as the file can be opened again.");
    else if (kept == KeptForLater::TheScheduleTakeBack)
        text += QStringLiteral("  This station takes the schedule entry out again as soon as the schedule list can "
                               "be opened again.");
    station.env.dialogs->tell(text, Icon::Exclamation);
}

QString causeOf(const FileError& error)
{
    return QStringLiteral("'%1', error # %2, %3").arg(error.fileName()).arg(error.number()).arg(error.description());
}

// The records of one of this station's files of kept records; none when it is missing
// or unreadable.
template <typename Record>
QList<Record> readKept(const QString& path, QList<Record> (*recordsOf)(const QByteArray&))
{
    if (!fileExists(path))
        return {};
    try {
        return recordsOf(readWholeFile(path));
    } catch (const FileError&) {
        return {};
    }
}

// A file of kept records replaced with the records, or removed when there are none.
template <typename Record>
void writeKept(const QString& path, const QList<Record>& records)
{
    if (records.isEmpty()) {
        QFile::remove(path);
        return;
    }
    QByteArray content;
    for (const Record& record : records)
        content += record.toRecord();
    writeFileAtomically(path, content);
}

// A file of kept records with those of the number taken out, and `added` (when given)
// in their place.
template <typename Record>
void replaceKept(const QString& path, QList<Record> (*recordsOf)(const QByteArray&), qint32 number,
                 const std::optional<Record>& added)
{
    QList<Record> records = readKept(path, recordsOf);
    records.removeIf([number](const Record& record) { return record.InvoiceNumber == number; });
    if (added)
        records << *added;
    writeKept(path, records);
}

const QString& pendingPath(const Station& station)
{
    return station.paths.NewJobPndPath;
}

QString takeBackPath(const Station& station)
{
    return PendingScheduleTakeBackPath(station.paths.NewJobPndPath);
}

// The jobs whose creation is under way on a station of this program. Their kept records
// are the creation's own until its last step: the minute's tick, which runs behind the
// creation's message boxes, passes over them. Kept in the program, so a station stopped
// and started again has none.
std::set<std::pair<const Station*, qint32>>& creationsUnderWay()
{
    static std::set<std::pair<const Station*, qint32>> underWay;
    return underWay;
}

bool creationUnderWay(const Station& station, qint32 number)
{
    return creationsUnderWay().count({&station, number}) > 0;
}

// Marks a job's number as under way on the station until it ends.
class CreationMark {
public:
    explicit CreationMark(const Station& station)
        : station_(station)
    {
    }
    CreationMark(const CreationMark&) = delete;
    CreationMark& operator=(const CreationMark&) = delete;
    ~CreationMark() { clear(); }
    void mark(qint32 number)
    {
        clear();
        creationsUnderWay().insert({&station_, number});
        number_ = number;
    }

private:
    void clear()
    {
        if (number_)
            creationsUnderWay().erase({&station_, *number_});
        number_.reset();
    }
    const Station& station_;
    std::optional<qint32> number_;
};

// Runs `look` with the count of WipFile's slots and the last slot's number, under
// WipFile's section: a renumbering by another station waits. WipFile is read as opened:
// no slots only when its folder answered and holds no WipFile; out of reach, FileError.
template <typename Look>
auto underJobsSection(Station& station, Look look)
{
    const QString& path = station.paths.WipFilePath;
    const ExclusiveWriteSection jobs(station, path);
    const FileLook found = lookAtFile(path);
    if (found.presence == Presence::OutOfReach)
        throw FileError(found.error, path);
    if (found.presence == Presence::NotThere)
        return look(qint64(0), qint32(0));
    Catalogue& files = station.catalogue;
    OpenForScope open = wipFileForScope(files);
    const qint64 count = JobRecordCount(files);
    return look(count, count > 0 ? slotInvoice(files, count) : 0);
}

// A station keeps a few kept records at most; a damaged file's many are taken a batch
// a call, so that no call holds the program long.
constexpr int KeptRecordsACall = 50;

// The kept take-backs of schedule entries: each whose job's creation is over and whose
// job does not hold its number (or, taken by another job, whatever holds it) has its
// entry taken out. The number left.
int finishScheduleTakeBacks(Station& station)
{
    const QString path = takeBackPath(station);
    QList<PendingScheduleTakeBack> kept = readKept(path, &PendingScheduleTakeBacksOf);
    if (kept.isEmpty()) {
        if (QFileInfo(path).size() < pendingschedule::RecordLength)
            QFile::remove(path);
        return 0;
    }
    int left = 0;
    int taken = 0;
    for (qsizetype i = 0; i < kept.size();) {
        if (taken == KeptRecordsACall)
            return left + int(kept.size() - i);
        const PendingScheduleTakeBack takeBack = kept.at(i);
        if (creationUnderWay(station, takeBack.InvoiceNumber)) {
            ++left;
            ++i;
            continue;
        }
        ++taken;
        try {
            underJobsSection(station, [&](qint64 count, qint32 last) {
                const bool stands = invoiceInUse(station, takeBack.InvoiceNumber, count, last);
                if (takeBack.Kind == pendingschedule::WhateverJobStands || !stands)
                    takeBackScheduleEntry(station, takeBack.Entry);
                return 0;
            });
        } catch (const FileError&) {
            return left + int(kept.size() - i);
        }
        kept.removeAt(i);
        try {
            writeKept(path, kept);
        } catch (const FileError&) {
            // What is done is found done and dropped by the next look.
        }
    }
    return left;
}

} // namespace

JobCreationOutcome CreateNewJobRecords(Station& station, NewJob& job, bool pullNumber, bool departmentalize,
                                       const std::function<bool()>& markCallsheet)
{
    JobCreationOutcome outcome;
    // What an earlier job of this station could not write (or take back) is done first.
    FinishPendingJobSteps(station);
    Step step = Step::Number;
    // WipFile stays held from the job record to its department assignment: a station
    // renumbering the new job meanwhile would leave the assignment under the old number.
    std::optional<ExclusiveWriteSection> jobs;
    // The job's kept records are this creation's own until it ends.
    CreationMark underWay(station);
    qint32 linkedUnit = 0;
    qint32 linkedJob = 0;
    // The schedule entry is kept on the station before it is written, until the job
    // record stands: a failure or a stop in between has it taken out later.
    std::optional<PendingScheduleTakeBack> takeBackKept;
    bool appendTried = false;
    const auto keepTakeBack = [&](qint32 number, const std::optional<PendingScheduleTakeBack>& record) {
        try {
            replaceKept(takeBackPath(station), &PendingScheduleTakeBacksOf, number, record);
            return true;
        } catch (const FileError&) {
            return false;
        }
    };
    // A job without its record leaves nothing behind that a later job of its number
    // (or a renumbering) would take for its own; what cannot be taken out now is taken
    // out later when it was kept (`kind`: whether a job that holds the number keeps it).
    const auto takeBack = [&](qint16 kind) {
        KeptForLater later = KeptForLater::Nothing;
        // An append that failed may still reach the list: its write intent is applied
        // at the list's next open.
        if (outcome.scheduleEntry || (appendTried && takeBackKept)) {
            try {
                // Asks nothing: what cannot be done now is done later.
                const UnattendedOpens quiet(station.catalogue);
                takeBackScheduleEntry(station, job.Schedule.toRecord());
                outcome.scheduleEntry = false;
                if (takeBackKept)
                    keepTakeBack(takeBackKept->InvoiceNumber, std::nullopt);
            } catch (const FileError&) {
                if (takeBackKept) {
                    takeBackKept->Kind = kind;
                    if (keepTakeBack(takeBackKept->InvoiceNumber, takeBackKept) && outcome.scheduleEntry)
                        later = KeptForLater::TheScheduleTakeBack;
                }
            }
        } else if (takeBackKept) {
            keepTakeBack(takeBackKept->InvoiceNumber, std::nullopt);
        }
        if (outcome.unitLink)
            outcome.unitLink = !takeBackUnitLink(station, linkedUnit, linkedJob);
        return later;
    };
    try {
        if (pullNumber) {
            job.InvNmbr = QString::number(PullInvoiceNumber(station));
        } else if (job.invoiceNumber() > 0) {
            step = Step::JobRecord;
            if (TypedInvoiceNumberInUse(station, job.invoiceNumber())) {
                station.env.dialogs->tell(InvoiceNumberInUseText(job.invoiceNumber()), Icon::Exclamation);
                return outcome;
            }
        }
        step = Step::Schedule;
        job.Schedule.InvoiceNumber = job.invoiceNumber();
        underWay.mark(job.invoiceNumber());
        if (job.ScheduleWanted) {
            PendingScheduleTakeBack record;
            record.InvoiceNumber = job.invoiceNumber();
            record.Entry = job.Schedule.toRecord();
            if (keepTakeBack(record.InvoiceNumber, record))
                takeBackKept = record;
        }
        appendTried = true;
        outcome.scheduleEntry = appendScheduleEntry(station, job);
        step = Step::ScheduleSort;
        sortScheduleList(station);
        linkedJob = job.invoiceNumber();
        outcome.unitLink = CreateUnitInfoLink(station, job);
        if (outcome.unitLink)
            linkedUnit = ExtractUisNumber(job.Boxes[11]);
        step = Step::JobRecord;
        giveNumberWhenMissing(station, job);
        underWay.mark(job.invoiceNumber());
        if (takeBackKept && takeBackKept->InvoiceNumber != job.invoiceNumber()) {
            // The entry was written under no number: it belongs to the number the job gets.
            keepTakeBack(takeBackKept->InvoiceNumber, std::nullopt);
            takeBackKept->InvoiceNumber = job.invoiceNumber();
            if (!keepTakeBack(takeBackKept->InvoiceNumber, takeBackKept))
                takeBackKept.reset();
        }
        jobs.emplace(station, station.paths.WipFilePath);
        if (writeJobRecordHeld(station, job, *jobs) != JobRecordResult::Written) {
            jobs.reset();
            station.env.dialogs->tell(InvoiceNumberInUseText(job.invoiceNumber()), Icon::Exclamation);
            // The number is another job's: the entry goes whatever job holds it.
            const KeptForLater later = takeBack(pendingschedule::WhateverJobStands);
            if (outcome.scheduleEntry || outcome.unitLink)
                tellPartlyWritten(station, step, QStringLiteral("its number is taken"), outcome, later);
            return outcome;
        }
        outcome.jobRecord = true;
    } catch (const FileError& error) {
        jobs.reset();
        // Whether the job record reached the file is not known: a job that holds the
        // number later keeps its entry.
        const KeptForLater later = takeBack(pendingschedule::UnlessTheJobStands);
        tellPartlyWritten(station, step, causeOf(error), outcome, later);
        return outcome;
    }
    // Left standing, the take-back is dropped by the next look, which finds the job.
    if (takeBackKept)
        keepTakeBack(takeBackKept->InvoiceNumber, std::nullopt);
    // From here on the job exists: a record that cannot be written is told and the
    // others are still written, and the call sheet is marked so that no second job
    // is made from it.
    // The records still to come are kept in this station's own folder first, so that
    // a failure (the server away a moment) or a stop before them leaves them to be
    // written later rather than lost.
    PendingJobSteps pending;
    pending.InvoiceNumber = job.invoiceNumber();
    pending.Dept = departmentalize ? PadToLength(job.Dept, departments::CodeWidth) : QString();
    pending.Po = PoListNumber(job.Boxes[0]);
    bool kept = false;
    if (!TrimBlanks(pending.Dept).isEmpty() || !pending.Po.isEmpty()) {
        try {
            replaceKept(pendingPath(station), &PendingJobStepsOf, pending.InvoiceNumber, std::optional(pending));
            kept = true;
        } catch (const FileError&) {
            // Without the local record the steps are only tried now, as before.
        }
    }
    bool failed = false;
    auto attempt = [&](Step which, bool& done, const std::function<void()>& write) {
        try {
            write();
            done = true;
        } catch (const FileError& error) {
            failed = true;
            tellPartlyWritten(station, which, causeOf(error), outcome,
                              kept ? KeptForLater::TheFailedRecord : KeptForLater::Nothing);
        }
    };
    if (departmentalize)
        attempt(Step::Department, outcome.departmentAssignment, [&] {
            // Let go before a failure is told.
            const auto release = qScopeGuard([&jobs] { jobs.reset(); });
            RecordDepartmentAssignment(station, job);
        });
    jobs.reset();
    bool poWritten = false;
    attempt(Step::PoEntry, poWritten, [&] { UpdatePOList(station, job); });
    outcome.poEntry = poWritten && !TrimBlanks(ExtractPoNumber(job.Boxes[0])).isEmpty();
    if (kept && !failed) {
        try {
            replaceKept(pendingPath(station), &PendingJobStepsOf, pending.InvoiceNumber, std::optional<PendingJobSteps>());
        } catch (const FileError&) {
            // Left standing, the record is found written and dropped by the next look.
        }
    }
    outcome.callsheetMarked = markCallsheet ? markCallsheet() : true;
    outcome.complete = !failed && outcome.callsheetMarked;
    return outcome;
}

int FinishPendingJobSteps(Station& station)
{
    // Written unattended: a file that cannot be opened leaves the rest for later,
    // told to nobody.
    const UnattendedOpens unattended(station.catalogue);
    int left = finishScheduleTakeBacks(station);
    QList<PendingJobSteps> steps = readKept(pendingPath(station), &PendingJobStepsOf);
    if (steps.isEmpty()) {
        // A file too short to hold a record holds nothing to write.
        if (QFileInfo(pendingPath(station)).size() < pendingjob::RecordLength)
            QFile::remove(pendingPath(station));
        return left;
    }
    int taken = 0;
    for (qsizetype i = 0; i < steps.size();) {
        if (taken == KeptRecordsACall)
            return left + int(steps.size() - i);
        const PendingJobSteps step = steps.at(i);
        // A job whose creation is still under way writes its own.
        if (creationUnderWay(station, step.InvoiceNumber)) {
            ++left;
            ++i;
            continue;
        }
        ++taken;
        try {
            // Under WipFile's section, as at the job's creation: a renumbering by another
            // station waits, and a job no longer found under its number needs nothing.
            underJobsSection(station, [&](qint64 count, qint32) {
                const bool standing = FindJobRecord(station, step.InvoiceNumber, count).Pointer != 0;
                // A department already under the number is the job's own, or another
                // job's that took the number since: never written over.
                if (standing && !TrimBlanks(step.Dept).isEmpty())
                    recordDepartment(station, step.InvoiceNumber, step.Dept, OverAssigned::Keep);
                if (standing && !TrimBlanks(step.Po).isEmpty())
                    AddPoNumberToPOList(station, TrimBlanks(step.Po), true);
                return 0;
            });
        } catch (const FileError&) {
            return left + int(steps.size() - i);
        }
        steps.removeAt(i);
        try {
            writeKept(pendingPath(station), steps);
        } catch (const FileError&) {
            // What is done is found done and dropped by the next look.
        }
    }
    return left;
}

} // namespace wf
