/*
 * Converts jobs between JobRecord and the fixed-width slots of the JobsCurrent file, names their
 * statuses, and finds a job by invoice number. FindJobRecord tries three ways in turn: halving the
 * ordered slots, the invoice index, and a pass over every slot. Each later way is slower or less
 * certain but can find what the one before missed. Finding a current job outside the halving, or
 * reaching the full pass, also checks the file's order and tells the user where it breaks.
 */
#include "jobs/jobrecord.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/records.h"
#include "core/station.h"
#include "platform/dialogs.h"
#include "customers/cstmrdbs.h"
#include "customers/customersearch.h"
#include "platform/cp1252.h"

#include <QFileInfo>

namespace wf {

namespace {

// The invoice number of a slot, read from its first four bytes.
qint32 slotInvoiceNumber(const Catalogue& files, qint64 slot)
{
    return RecordReader(files.getRecord(wipfile::WipFile, slot)).int32();
}

// One pass over every slot: where the job stands (0: nowhere) and the first slot
// whose number is not above the one before it (0: all in order).
struct SlotScan {
    qint64 at = 0;
    qint64 orderFaultAt = 0;
};

// Slots count from 1. The pass goes to the end even after the job is found, because the order
// check covers the whole file. When two slots carry the same number the first is reported, and the
// second counts as an order fault.
SlotScan scanSlots(const Catalogue& files, qint32 jobNumber, qint64 recordCount)
{
    SlotScan scan;
    qint32 previous = 0;
    for (qint64 slot = 1; slot <= recordCount; ++slot) {
        const qint32 number = slotInvoiceNumber(files, slot);
        // Numbers 101, 103, 102, 104 give a fault at slot 3, since 102 is not above 103; the later
        // 104 is compared with 102 and passes. Slot 1 has nothing before it and is exempt,
        // whatever its number.
        if (slot > 1 && number <= previous && scan.orderFaultAt == 0)
            scan.orderFaultAt = slot;
        if (number == jobNumber && scan.at == 0)
            scan.at = slot;
        previous = number;
    }
    return scan;
}

// Takes the scan's result as it is: 0 is stored as well but shows no message, so callers need not
// test it first.
void tellOrderFault(Station& station, FoundJob& found, qint64 slot)
{
    found.OrderFaultAt = slot;
    if (slot != 0)
        station.env.dialogs->tell(JobOrderFaultText(slot), Icon::Exclamation);
}

} // namespace

QString JobStatusCaption(int status)
{
    switch (status) {
    case WorkingToSchedule: return QStringLiteral("Working to Schedule");
    case CurrentlyScheduled: return QStringLiteral("Currently scheduled");
    case DispatchedToTech: return QStringLiteral("Dispatched to Tech");
    case TechReportedNotDone: return QStringLiteral("Tech rprtd, not done");
    case WaitingForParts: return QStringLiteral("Waiting for Parts");
    case PendingAuthorization: return QStringLiteral("Pending Authorization");
    case Completed: return QStringLiteral("Completed");
    case RecordedToSalesJournal: return QStringLiteral("Recorded to SlsJrnl");
    case MarkedForDeletion: return QStringLiteral("Marked for Deletion");
    default: return QStringLiteral("Other");
    }
}

// Mostly the caption in capitals, so rewording a caption changes the alert name with it. The
// reported-not-done status is spelled out because its caption is abbreviated, and a status outside
// the list reads differently here than in JobStatusCaption.
QString JobStatusAlertName(int status)
{
    switch (status) {
    case TechReportedNotDone: return QStringLiteral("TECH REPORTED, NOT DONE");
    case RecordedToSalesJournal: return QStringLiteral("RECORDED TO SLSJRNL");
    case WorkingToSchedule:
    case CurrentlyScheduled:
    case DispatchedToTech:
    case WaitingForParts:
    case PendingAuthorization:
    case Completed:
    case MarkedForDeletion: return JobStatusCaption(status).toUpper();
    default: return QStringLiteral("OTHER STATUS");
    }
}

QString& JobRecord::text(int index)
{
    return jobTextOf(*this, index);
}

const QString& JobRecord::text(int index) const
{
    return jobTextOf(*this, index);
}

// The message is fixed; the actual length travels apart from it, for a handler that wants to say
// how far the history is over.
JobRecordOverflow::JobRecordOverflow(int historyBytes)
    : std::runtime_error("job history longer than its field"), historyBytes_(historyBytes)
{
}

// Measures the history as it will be stored, in cp1252 bytes, the measure in which the field's
// width is given. A line break of CR and LF counts as two.
int HistoryBytes(const QString& history)
{
    return int(toCp1252(history).size());
}

QByteArray JobRecord::toRecord() const
{
    // Checked before anything is written, so a history that is too long throws and yields no
    // partial record.
    const int historyBytes = HistoryBytes(History);
    if (historyBytes > HistoryWidth)
        throw JobRecordOverflow(historyBytes);
    RecordWriter writer;
    // Order and widths here must mirror fromRecord. The pattern searches in jobsearch.cpp also
    // read names, addresses and telephones at fixed byte offsets of this layout, so moving or
    // widening a field means changing them too.
    writer.int32(InvoiceNumber).int16(Reserved).int16(Status).date(OriginDate).fixedText(Desk, 2);
    for (int i = 0; i < 16; ++i)
        writer.fixedText(text(i), TextWidths[size_t(i)]);
    return writer.data();
}

JobRecord JobRecord::fromRecord(const QByteArray& record)
{
    RecordReader reader(record);
    JobRecord job;
    // Each read moves the reader on by the field's width, so the calls must keep the order in
    // which toRecord writes.
    job.InvoiceNumber = reader.int32();
    job.Reserved = reader.int16();
    job.Status = reader.int16();
    job.OriginDate = reader.date();
    job.Desk = reader.fixedText(2);
    for (int i = 0; i < 16; ++i)
        job.text(i) = reader.fixedText(TextWidths[size_t(i)]);
    return job;
}

qint64 JobRecordCount(const Catalogue& files)
{
    return files.recordCount(wipfile::WipFile);
}

JobRecord ReadJobRecord(const Catalogue& files, qint64 slot)
{
    return JobRecord::fromRecord(files.getRecord(wipfile::WipFile, slot));
}

void WriteJobRecord(Catalogue& files, qint64 slot, const JobRecord& record)
{
    // The record is built before putRecord is called, so an overflow throws with the slot on file
    // untouched.
    files.putRecord(wipfile::WipFile, slot, record.toRecord());
}

QString JobOrderFaultText(qint64 slot)
{
    return QStringLiteral("The JobsCurrent file is out of invoice-number order at Record Number %1.  Jobs can "
                          "still be found, but only slowly, and some searches may miss them.  Please tell the "
                          "person who looks after the system.")
        .arg(slot);
}

// Tells by the sign of Pointer where the job stands: positive is a slot of JobsCurrent with
// Current filled, negative an archived job with Archived filled. The halving and the index are
// shortcuts, and a failure of either leads on to the next way.
FoundJob FindJobRecord(Station& station, qint32 jobNumber, qint64 recordCount)
{
    Catalogue& files = station.catalogue;
    FoundJob found;

    // The slots stand in ascending invoice number: halve the range.
    qint64 low = 0;
    // Both bounds lie just outside the range still open, so slot 0 and slot recordCount + 1 are
    // never read. With 10 slots the first probe is 5, and a higher number then leads to 8. An
    // empty file gives bounds 0 and 1 and skips the loop.
    qint64 high = recordCount + 1;
    while (high - low >= 2) {
        const qint64 middle = low + (high - low) / 2;
        // Only the invoice number of a probed slot is read; the whole slot once found.
        const qint32 number = RecordReader(files.getRecordHead(wipfile::WipFile, middle, 4)).int32();
        if (number < jobNumber) {
            low = middle;
        } else if (number > jobNumber) {
            high = middle;
        } else {
            found.Pointer = qint32(middle);
            found.Current = JobRecord::fromRecord(files.getRecord(wipfile::WipFile, middle));
            return found;
        }
    }

    // The station's invoice index, which may lag behind the files: every hit is
    // checked against the job it points at.
    if (files.isOpen(cstmrdbs::InvNdx)) {
        std::optional<InvoiceIndexHit> hit;
        try {
            // Each archived job takes four bytes of this log, so its size gives their count; a log
            // that does not exist counts as size 0.
            const qint64 archivedCount = QFileInfo(station.paths.WipFileLogPath).size() / 4;
            hit = FindInvoiceIndex(files, jobNumber, recordCount, archivedCount);
        } catch (const FileError&) {
            // A failed index look-up is treated as no hit, because the full pass below can still
            // find a current job.
            hit.reset();
        }
        if (hit && hit->entry.Pointer > 0) {
            JobRecord job = ReadJobRecord(files, hit->entry.Pointer);
            // A stale entry may point at a slot that now holds another job. Such a hit is dropped
            // and the search goes on to the full pass.
            if (job.InvoiceNumber == jobNumber) {
                // A current job that halving passed by stands out of order.
                tellOrderFault(station, found, scanSlots(files, jobNumber, recordCount).orderFaultAt);
                found.Pointer = hit->entry.Pointer;
                found.Current = std::move(job);
                return found;
            }
        } else if (hit && hit->entry.Pointer < 0) {
            // The archive's files are open for this one read only. The pointer is negated to get
            // the archive position, while the result keeps the negative value.
            files.OpenJobsCurrentAuxiliaryFiles();
            qint32 k = -hit->entry.Pointer;
            std::optional<ArchivedJobRecord> archived = ReadArchivedJobRecord(station, k);
            files.CloseJobsCurrentAuxiliaryFiles();
            if (archived && archived->InvoiceNumber == jobNumber) {
                found.Pointer = hit->entry.Pointer;
                found.Archived = std::move(*archived);
                return found;
            }
        }
    }

    // Halving misses a job that stands out of order: read every slot, and tell the
    // user where the order breaks.
    const SlotScan scan = scanSlots(files, jobNumber, recordCount);
    tellOrderFault(station, found, scan.orderFaultAt);
    // With no slot found the result carries the order check alone, and neither Pointer nor Current
    // is set here.
    if (scan.at != 0) {
        found.Pointer = qint32(scan.at);
        found.Current = ReadJobRecord(files, scan.at);
    }
    return found;
}

} // namespace wf
