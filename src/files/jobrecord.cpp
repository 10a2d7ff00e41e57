#include "files/jobrecord.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/records.h"
#include "core/station.h"
#include "files/cstmrdbs.h"
#include "files/cstmrdbsindex.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"

#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <optional>
#include <vector>

namespace wf {

namespace {

// The order of WipFile as one pass over every slot finds it: where the job stands
// (0: nowhere) and the first slot whose number is not above the one before it
// (0: all in order). The pass reads many slots at each call.
struct SlotScan {
    qint64 at = 0;
    qint64 orderFaultAt = 0;
};

SlotScan scanSlots(const Catalogue& files, qint32 jobNumber, qint64 recordCount)
{
    SlotScan scan;
    qint32 previous = 0;
    for (BlockScan walk(files, wipfile::WipFile, 1, recordCount); walk.next();) {
        const qint32 number = qFromLittleEndian<qint32>(walk.record().data());
        const qint64 slot = walk.recordNumber();
        if (slot > 1 && number <= previous && scan.orderFaultAt == 0)
            scan.orderFaultAt = slot;
        if (number == jobNumber && scan.at == 0)
            scan.at = slot;
        previous = number;
    }
    return scan;
}

// The order check of this version of WipFile, made once and remembered with it.
qint64 orderFaultOf(const Catalogue& files, FileNotes& notes, qint32 jobNumber, qint64 recordCount, qint64* at)
{
    const SlotScan scan = scanSlots(files, jobNumber, recordCount);
    if (at)
        *at = scan.at;
    notes.orderChecked = true;
    notes.orderFaultAt = scan.orderFaultAt;
    return scan.orderFaultAt;
}

// Hands a known order fault to the caller, marked new the first time this version
// of the file shows it.
void noteOrderFault(FoundJob& found, FileNotes& notes)
{
    found.OrderFaultAt = notes.orderFaultAt;
    if (notes.orderFaultAt != 0 && !notes.orderFaultTold) {
        found.OrderFaultIsNew = true;
        notes.orderFaultTold = true;
    }
}

// One halving over the slots: the slot whose invoice number is the job's, or 0. A
// probe steered by the hints takes a slot's kept number without reading it; any other
// reads the slot's first four bytes and keeps them as its hint. A steered halving
// tells whether it took any kept number. A reading one that finds a number other than
// its hint (the file changed since) drops every hint, since the others are as likely
// to be stale.
struct Halving {
    qint64 slot = 0;
    bool steered = false;
};

Halving halveSlots(const Catalogue& files, ProbeHints& hints, qint32 jobNumber, qint64 recordCount, bool steer)
{
    if (qint64(hints.size()) < recordCount + 1)
        hints.resize(size_t(recordCount + 1), NoProbeHint);
    Halving halving;
    bool staleHint = false;
    qint64 low = 0;
    qint64 high = recordCount + 1;
    while (high - low >= 2) {
        const qint64 middle = low + (high - low) / 2;
        qint64& hint = hints[size_t(middle)];
        qint64 number = hint;
        if (steer && number != NoProbeHint) {
            halving.steered = true;
        } else {
            const QByteArray head = files.getRecordHead(wipfile::WipFile, middle, 4);
            number = qFromLittleEndian<qint32>(head.constData());
            if (!steer && hint != NoProbeHint && hint != number && !staleHint) {
                staleHint = true;
                std::fill(hints.begin(), hints.end(), NoProbeHint);
            }
            hint = number;
        }
        if (number < jobNumber)
            low = middle;
        else if (number > jobNumber)
            high = middle;
        else {
            halving.slot = middle;
            return halving;
        }
    }
    return halving;
}

// The job in the slot as the file holds it now, when the slot holds that job; the
// rest of the slot is decoded only then.
std::optional<JobRecord> jobInSlot(const Catalogue& files, qint64 slot, qint32 jobNumber)
{
    const QByteArray record = files.getRecord(wipfile::WipFile, slot);
    if (qFromLittleEndian<qint32>(record.constData()) != jobNumber)
        return std::nullopt;
    return JobRecord::fromRecord(record);
}

// The files of the job archive that a lookup needs and the caller has not open,
// opened for the lookup and closed again when it ends; no waiting and no message,
// so a timer may look jobs up.
class ArchiveFilesForLookup {
public:
    explicit ArchiveFilesForLookup(Station& station)
        : files_(station.catalogue)
    {
        for (const int number : {wipfile::WipFileArc, wipfile::WipFileLog}) {
            if (files_.isOpen(number))
                continue;
            const CatalogueFile* file = catalogueFile(number);
            try {
                files_.openInPlace(number, station.paths.*(file->path), file->access, file->recordLength);
                opened_.push_back(number);
            } catch (const FileError&) {
                ready_ = false;
                return;
            }
        }
    }
    ~ArchiveFilesForLookup()
    {
        for (const int number : opened_) {
            try {
                files_.close(number);
            } catch (const FileError&) {
                // The number is free all the same; nothing was written through it.
            }
        }
    }
    ArchiveFilesForLookup(const ArchiveFilesForLookup&) = delete;
    ArchiveFilesForLookup& operator=(const ArchiveFilesForLookup&) = delete;
    bool ready() const { return ready_; }

private:
    Catalogue& files_;
    std::vector<int> opened_;
    bool ready_ = true;
};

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

JobRecordOverflow::JobRecordOverflow(int historyBytes)
    : std::runtime_error("job history longer than its field"), historyBytes_(historyBytes)
{
}

int HistoryBytes(const QString& history)
{
    return int(toCp1252(history).size());
}

QByteArray JobRecord::toRecord() const
{
    const int historyBytes = HistoryBytes(History);
    if (historyBytes > HistoryWidth)
        throw JobRecordOverflow(historyBytes);
    RecordWriter writer;
    writer.int32(InvoiceNumber).int16(Reserved).int16(Status).date(OriginDate).fixedText(Desk, 2);
    for (int i = 0; i < 16; ++i)
        writer.fixedText(text(i), TextWidths[size_t(i)]);
    return writer.data();
}

JobRecord JobRecord::fromRecord(const QByteArray& record)
{
    RecordReader reader(record);
    JobRecord job;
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
    files.putRecord(wipfile::WipFile, slot, record.toRecord());
}

QString JobOrderFaultText(qint64 slot)
{
    return QStringLiteral("The JobsCurrent file is out of invoice-number order at Record Number %1.  Jobs can "
                          "still be found, but only slowly, and some searches may miss them.  Please tell the "
                          "person who looks after the system.")
        .arg(slot);
}

void TellNewJobOrderFault(DialogHost& dialogs, const FoundJob& found)
{
    if (found.OrderFaultIsNew && found.OrderFaultAt > 0)
        dialogs.tell(JobOrderFaultText(found.OrderFaultAt), Icon::Exclamation);
}

FoundJob FindJobRecord(Station& station, qint32 jobNumber, qint64 recordCount)
{
    Catalogue& files = station.catalogue;
    FoundJob found;
    const QString path = files.pathOf(wipfile::WipFile);
    ProbeHints& hints = files.readViews().probeHints(path);

    // The slots stand in ascending invoice number: halve the range, steered by the
    // numbers earlier searches read. What it finds is read from the file and counts
    // only when the slot holds the job now.
    auto holdsTheJob = [&](const Halving& halving) {
        if (halving.slot == 0)
            return false;
        std::optional<JobRecord> job = jobInSlot(files, halving.slot, jobNumber);
        if (!job)
            return false;
        found.Pointer = qint32(halving.slot);
        found.Current = std::move(*job);
        return true;
    };
    const Halving steered = halveSlots(files, hints, jobNumber, recordCount, true);
    if (holdsTheJob(steered))
        return found;
    // A kept number may have gone stale: halve again reading every probe.
    if (steered.steered && holdsTheJob(halveSlots(files, hints, jobNumber, recordCount, false)))
        return found;

    // The slot changed since its number was read, or the job is not where halving
    // looks; the order check and its notes belong to the version of the file now.
    FileNotes& notes = files.readViews().notes(path, files.versionOf(wipfile::WipFile));

    // The station's invoice index, which may lag behind the files: every hit is
    // checked against the job it points at.
    if (files.isOpen(cstmrdbs::InvNdx)) {
        std::optional<InvoiceIndexHit> hit;
        try {
            const qint64 archivedCount = QFileInfo(station.paths.WipFileLogPath).size() / 4;
            hit = FindInvoiceIndex(files, jobNumber, recordCount, archivedCount);
        } catch (const FileError&) {
            hit.reset();
        }
        if (hit && hit->entry.Pointer > 0) {
            JobRecord job = ReadJobRecord(files, hit->entry.Pointer);
            if (job.InvoiceNumber == jobNumber) {
                // A current job that halving passed by stands out of order.
                if (!notes.orderChecked)
                    orderFaultOf(files, notes, jobNumber, recordCount, nullptr);
                noteOrderFault(found, notes);
                found.Pointer = hit->entry.Pointer;
                found.Current = std::move(job);
                return found;
            }
        } else if (hit && hit->entry.Pointer < 0) {
            std::optional<ArchivedJobRecord> archived;
            {
                ArchiveFilesForLookup archive(station);
                if (archive.ready()) {
                    qint32 k = -hit->entry.Pointer;
                    archived = ReadArchivedJobRecord(station, k);
                }
            }
            if (archived && archived->InvoiceNumber == jobNumber) {
                found.Pointer = hit->entry.Pointer;
                found.Archived = std::move(*archived);
                return found;
            }
        }
    }

    // Halving misses a job that stands out of order. A version of the file whose
    // order was found good holds no such job; any other is read slot by slot once.
    if (notes.orderChecked && notes.orderFaultAt == 0)
        return found;
    qint64 at = 0;
    if (notes.orderChecked) {
        at = scanSlots(files, jobNumber, recordCount).at;
    } else {
        orderFaultOf(files, notes, jobNumber, recordCount, &at);
    }
    noteOrderFault(found, notes);
    if (at != 0) {
        found.Pointer = qint32(at);
        found.Current = ReadJobRecord(files, at);
    }
    return found;
}

} // namespace wf
