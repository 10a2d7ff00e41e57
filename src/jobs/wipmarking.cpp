#include "jobs/wipmarking.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/records.h"
#include "core/station.h"
#include "jobs/jobhistory.h"
#include "files/jobrecord.h"
#include "jobs/jobsearch.h"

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
    if (found.Pointer != 0 && found.Pointer != slot)
        return QStringLiteral("Sorry, job number %1 is already in use.").arg(wanted);
    return QString();
}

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
    JobsCurrentReadOpen open(station.catalogue);
    JobRecord job = ReadJobRecord(station.catalogue, slot);
    if (job.InvoiceNumber != oldNumber)
        return QStringLiteral("Sorry, another station has changed this job in the meantime.  Nothing was changed.");
    if (const QString refusal = InvoiceNumberChangeRefusal(station, slot, newNumber); !refusal.isEmpty())
        return refusal;
    job.InvoiceNumber = newNumber;
    const QString history = HistoryWithNewLine(station, job.History, NumberChangeHistoryText(oldNumber, newNumber));
    if (HistoryBytes(history) <= JobRecord::HistoryWidth)
        job.History = history;
    WriteJobRecord(station.catalogue, slot, job);
    return QString();
}

} // namespace wf
