#include "jobs/wipmarking.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/fileset.h"
#include "core/records.h"
#include "core/station.h"
#include "files/departments.h"
#include "jobs/jobhistory.h"
#include "files/jobrecord.h"
#include "files/partsrequest.h"
#include "files/schdlist.h"

#include <QtEndian>

#include <algorithm>
#include <vector>

namespace wf {

bool JobFallsInSalesMark(const JobRecord& job, const SalesMarkRange& range)
{
    if (job.CustomerName.left(20).compare(range.namePrefix, Qt::CaseInsensitive) != 0)
        return false;
    const QDate day = fromStoredDate(job.OriginDate).date();
    return day.isValid() && day >= range.first && day <= range.last;
}

QString SalesMarkHistoryText()
{
    return QStringLiteral("Marked as recorded to the SalesJournal (bulk marking)");
}

int MarkJobsRecordedToSales(Station& station, const SalesMarkRange& range)
{
    ExclusiveWriteSection section(station, station.paths.WipFilePath);
    JobsCurrentReadOpen open(station.catalogue);
    const qint64 count = JobRecordCount(station.catalogue);
    int marked = 0;
    for (qint64 slot = 1; slot <= count; ++slot) {
        JobRecord job = ReadJobRecord(station.catalogue, slot);
        if (job.Status == RecordedToSalesJournal || !JobFallsInSalesMark(job, range))
            continue;
        job.Status = RecordedToSalesJournal;
        const QString history = HistoryWithNewLine(station, job.History, SalesMarkHistoryText());
        if (HistoryBytes(history) <= JobRecord::HistoryWidth)
            job.History = history;
        WriteJobRecord(station.catalogue, slot, job);
        ++marked;
    }
    return marked;
}

QString InvoiceNumberChangeRefusal(Station& station, qint64 slot, qint32 wanted)
{
    const qint64 count = JobRecordCount(station.catalogue);
    if (slot > 1 && ReadJobRecord(station.catalogue, slot - 1).InvoiceNumber >= wanted)
        return QStringLiteral("Sorry, %1 is not above the number of the job before this one in the file.  Job "
                              "numbers must stay in ascending order.")
            .arg(wanted);
    if (slot < count && ReadJobRecord(station.catalogue, slot + 1).InvoiceNumber <= wanted)
        return QStringLiteral("Sorry, %1 is not below the number of the job after this one in the file.  Job "
                              "numbers must stay in ascending order.")
            .arg(wanted);
    const FoundJob found = FindJobRecord(station, wanted, count);
    if ((found.Pointer != 0 && found.Pointer != slot) || (found.Pointer == 0 && ArchivedJobHoldsNumber(station, wanted)))
        return QStringLiteral("Sorry, job number %1 is already in use.").arg(wanted);
    return QString();
}

namespace {

// DeptAsnd's whole content with the assignments of `from` given to `to` as well (or,
// without `keepFrom`, instead), in ascending order, equal numbers in their order. What
// stood under `to` goes: no job holds that number, so it is a leftover. A number given
// to itself changes nothing: what stands under it is the job's own.
QByteArray departmentsRenumbered(const QByteArray& bytes, qint32 from, qint32 to, bool keepFrom)
{
    if (from == to)
        return bytes;
    constexpr int length = departments::AssignmentLength;
    std::vector<std::pair<qint32, QByteArray>> records;
    for (qsizetype at = 0; at + length <= bytes.size(); at += length) {
        const qint32 number = qFromLittleEndian<qint32>(bytes.constData() + at);
        if (number == to)
            continue;
        if (number == from) {
            QByteArray moved = bytes.mid(at, length);
            qToLittleEndian(to, moved.data());
            records.emplace_back(to, moved);
            if (!keepFrom)
                continue;
        }
        records.emplace_back(number, bytes.mid(at, length));
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QByteArray content;
    content.reserve(qsizetype(records.size()) * length);
    for (const auto& record : records)
        content += record.second;
    return content;
}

// A shared record file's whole content with the invoice number (at `offset` in each
// record) of every record that holds `from` changed to `to`, each record where it stood.
QByteArray recordsRenumbered(const QByteArray& bytes, int length, int offset, qint32 from, qint32 to)
{
    QByteArray content = bytes;
    for (qsizetype at = 0; at + length <= content.size(); at += length)
        if (qFromLittleEndian<qint32>(content.constData() + at + offset) == from)
            qToLittleEndian(to, content.data() + at + offset);
    return content;
}

// Adds a file of the catalogue to the number change's set when the change renumbers
// any of its records.
void addRenumbered(QList<FileSetReplacement>& set, Station& station, OpenGroup group, int number, int offset,
                   qint32 from, qint32 to)
{
    const CatalogueFile* file = catalogueFile(number);
    const QString& path = station.paths.*(file->path);
    // Left out only when the server says there is no such file: one out of reach fails
    // the change, so the job never leaves its lines under the old number.
    if (!station.catalogue.lookForFile(path, QLatin1String(openRule(group).failureEnding)))
        return;
    const QByteArray bytes = readWholeFile(path);
    const QByteArray renumbered = recordsRenumbered(bytes, file->recordLength, offset, from, to);
    if (renumbered != bytes)
        set.append({path, renumbered, bytes, {}});
}

} // namespace

QString NumberChangeHistoryText(qint32 oldNumber, qint32 newNumber)
{
    return QStringLiteral("Job number changed from %1 to %2").arg(oldNumber).arg(newNumber);
}

QString ChangeJobInvoiceNumber(Station& station, qint64 slot, qint32 oldNumber, qint32 newNumber)
{
    // The neighbours and the numbers in use are judged under the section, on the file
    // as it will be written: judged before it, another station's change of a
    // neighbour or of another job to the same number could land in between.
    ExclusiveWriteSection section(station, station.paths.WipFilePath);
    // The records kept under the job's number follow it to the new one, under their
    // sections held with WipFile's, so no station sees the old number free with the
    // job's department or lines still under it.
    const ExclusiveWriteSection departments(station, station.paths.DeptAsndPath);
    const ExclusiveWriteSection schedule(station, station.paths.SchdListPath);
    const ExclusiveWriteSection requests(station, station.paths.PrtsRqstPath);
    Catalogue& files = station.catalogue;
    const bool jobsWereOpen = files.isOpen(wipfile::WipFile);
    JobsCurrentReadOpen open(files);
    JobRecord job = ReadJobRecord(station.catalogue, slot);
    if (job.InvoiceNumber != oldNumber)
        return QStringLiteral("Sorry, another station has changed this job in the meantime.  Nothing was changed.");
    // The job's own number is no change: nothing is written, and nothing is told.
    if (newNumber == oldNumber)
        return QString();
    if (const QString refusal = InvoiceNumberChangeRefusal(station, slot, newNumber); !refusal.isEmpty())
        return refusal;
    job.InvoiceNumber = newNumber;
    const QString history = HistoryWithNewLine(station, job.History, NumberChangeHistoryText(oldNumber, newNumber));
    if (HistoryBytes(history) <= JobRecord::HistoryWidth)
        job.History = history;
    // The job's department, schedule lines and parts requests move to the new number
    // in the same step as the job: the files are replaced as one set, so a station
    // stopped between them leaves no record under a number no job holds, nor a job
    // without its department or lines.
    // A parts purge stopped between its renames is finished first: its rename still to
    // come would put back a PrtsRqst read here before the change.
    { const PartsCatalogOpen finished(files); }
    const QString& wipPath = station.paths.WipFilePath;
    const QByteArray jobs = readWholeFile(wipPath);
    QByteArray changed = jobs;
    changed.replace((slot - 1) * JobRecord::Length, JobRecord::Length, job.toRecord());
    QList<FileSetReplacement> set;
    const QString& deptPath = station.paths.DeptAsndPath;
    if (files.lookForFile(deptPath, QLatin1String(openRule(OpenGroup::Department).failureEnding))) {
        const QByteArray assignments = readWholeFile(deptPath);
        const QByteArray renumbered = departmentsRenumbered(assignments, oldNumber, newNumber, false);
        if (renumbered != assignments)
            set.append({deptPath, renumbered, assignments, {}});
    }
    set.append({wipPath, changed, jobs, {}});
    addRenumbered(set, station, OpenGroup::ScheduleList, schdlist::SchdList, 0, oldNumber, newNumber);
    addRenumbered(set, station, OpenGroup::PartsCatalog, partsrequest::PrtsRqst, PartsRequestRecord::InvNmbrAt,
                  oldNumber, newNumber);
    // An open number would keep reading the files replaced: each is given up first
    // and opened again after, as the caller had it.
    const bool departmentsOpen = files.isOpen(departments::DeptAsnd) || files.isOpen(departments::DeptList);
    if (departmentsOpen)
        files.CloseDepartmentFiles();
    open.closeNow();
    if (jobsWereOpen)
        files.CloseJobsCurrentFile();
    const bool scheduleOpen = files.isOpen(schdlist::SchdList);
    const bool scheduleLocked = scheduleOpen && files.isLocked(schdlist::SchdList);
    if (scheduleOpen)
        files.CloseScheduleListFile();
    const bool partsOpen = files.isOpen(partsrequest::PrtsRqst) || files.isOpen(partsrequest::PrtsPrcs);
    if (partsOpen)
        files.ClosePartsCatalogFiles();
    ReplaceFileSet(folderOfPath(wipPath), QLatin1String(JobNumberSetName), set);
    if (jobsWereOpen)
        files.OpenJobsCurrentFile(false);
    if (departmentsOpen)
        files.OpenDepartmentFiles();
    if (scheduleOpen)
        files.OpenScheduleListFile(scheduleLocked);
    if (partsOpen)
        files.OpenPartsCatalogFiles();
    return QString();
}

} // namespace wf
