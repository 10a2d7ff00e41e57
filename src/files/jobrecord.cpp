#include "files/jobrecord.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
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
    explicit ArchiveFilesForLookup(Station& station,
                                   std::initializer_list<int> numbers = {wipfile::WipFileArc, wipfile::WipFileLog})
        : files_(station.catalogue)
    {
        for (const int number : numbers) {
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

JobsCurrentReadOpen::JobsCurrentReadOpen(Catalogue& files)
    : OpenForScope(files, wipfile::WipFile, [&files] { files.OpenJobsCurrentFile(false); },
                   [&files] { files.CloseJobsCurrentFile(); })
{
}

namespace {

// A slot's fields in stored order: the number, status and origin, then the 16 texts
// of TextWidths.
constexpr auto JobFields = [] {
    using namespace fields;
    using R = JobRecord;
    constexpr auto w = R::TextWidths;
    return layout<R>(int32(&R::InvoiceNumber), int16(&R::Reserved), int16(&R::Status), date(&R::OriginDate),
                     text(&R::Desk, 2), text(&R::CustomerName, w[0]), text(&R::CustomerAddress, w[1]),
                     text(&R::CustomerCity, w[2]), text(&R::CustomerTel1, w[3]), text(&R::CustomerTel2, w[4]),
                     text(&R::LocationName, w[5]), text(&R::LocationAddress, w[6]), text(&R::LocationCity, w[7]),
                     text(&R::LocationTel1, w[8]), text(&R::LocationTel2, w[9]), text(&R::Appointment, w[10]),
                     text(&R::ItemType, w[11]), text(&R::Make, w[12]), text(&R::Description, w[13]),
                     text(&R::MoreInfo, w[14]), text(&R::History, w[15]));
}();
static_assert(JobFields.bytes() == JobRecord::Length);
static_assert(JobRecord::HistoryOffset + JobRecord::HistoryWidth == JobRecord::Length &&
              JobRecord::TextWidths[15] == JobRecord::HistoryWidth);

} // namespace

QByteArray JobRecord::toRecord() const
{
    // The history is refused rather than cut: a cut history would lose its last lines.
    const int historyBytes = HistoryBytes(History);
    if (historyBytes > HistoryWidth)
        throw JobRecordOverflow(historyBytes);
    return JobFields.encode(*this);
}

JobRecord JobRecord::fromRecord(const QByteArray& record)
{
    return JobFields.decode(record);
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

namespace wf {

bool ArchivedJobHoldsNumber(Station& station, qint32 number)
{
    Catalogue& files = station.catalogue;
    const qint64 archivedCount = QFileInfo(station.paths.WipFileLogPath).size() / 4;
    if (archivedCount == 0)
        return false;
    // The index is the station's own and may have been made before the last archive
    // runs: it covers the archived jobs up to the highest it names, and those archived
    // since are read from the archive itself, a number each. What it covers and what it
    // holds are read from one view of it: a view kept from before the index was made
    // again, with the highest it names taken from the new file, would leave the jobs
    // archived in between looked up nowhere.
    qint64 covered = 0;
    std::optional<InvoiceIndexHit> hit;
    if (fileExists(station.paths.InvNdxPath)) {
        const ArchiveFilesForLookup index(station, {cstmrdbs::InvNdx});
        if (index.ready()) {
            try {
                const std::shared_ptr<const ReadView> view = files.readView(cstmrdbs::InvNdx);
                for (qint64 r = 1; r <= view->recordCount(); ++r)
                    covered = std::max<qint64>(covered, -qint64(qFromLittleEndian<qint32>(view->recordData(r) + 4)));
                covered = std::min(covered, archivedCount);
                // Entries naming current slots are passed over: only archived jobs count here.
                hit = FindInvoiceIndex(*view, number, 0, covered);
            } catch (const FileError&) {
                covered = 0;
                hit.reset();
            }
        }
    }
    const ArchiveFilesForLookup archive(station);
    if (!archive.ready())
        return false;
    if (hit) {
        qint32 k = -hit->entry.Pointer;
        const std::optional<ArchivedJobRecord> archived = ReadArchivedJobRecord(station, k);
        if (archived && archived->InvoiceNumber == number)
            return true;
    }
    const qint64 archiveBytes = files.lengthOf(wipfile::WipFileArc);
    for (BlockScan log(files, wipfile::WipFileLog, covered + 1, archivedCount); log.next();) {
        const qint64 position = qFromLittleEndian<qint32>(log.record().data());
        if (position >= 1 && position + 3 <= archiveBytes &&
            qFromLittleEndian<qint32>(files.getBytes(wipfile::WipFileArc, position, 4).constData()) == number)
            return true;
    }
    return false;
}

namespace {

const QString LineEnd = QStringLiteral("\r\n");

QString overwriteGuardText()
{
    return QStringLiteral(
        "Harnwick has been attempting to detect an occasional problem where one job's history writes over "
        "another.  It appears that was about to happen here.  Please inform Harnwick of the precise "
        "circumstances to help them identify the underlying cause.");
}

QString historyFullText(qint32 jobNumber, int bytes)
{
    return QStringLiteral("The History Section of job # %1 would hold %2 characters, more than the %3 it has room "
                          "for.  The entry has not been added; please make room in the history first.")
        .arg(FormatInvoiceNumber(jobNumber))
        .arg(bytes)
        .arg(JobRecord::HistoryWidth);
}

QString writeFailedText(qint32 jobNumber, const QString& path, const FileError& error)
{
    return QStringLiteral("The history entry for job # %1 could not be written to the JobsCurrent file '%2' (%3).  "
                          "Nothing has been changed.")
        .arg(FormatInvoiceNumber(jobNumber), error.fileName().isEmpty() ? path : error.fileName(),
             error.description());
}

// One pass of the read-modify-write. A question the user must answer first is asked
// with the write section given back, then the pass is made again.
struct Pass {
    enum Outcome { Written, NotCurrent, Refused, MustAsk } outcome = NotCurrent;
    qint16 statusAfter = 0;
    QString refusal;
    QString refusalTitle;
};

QString newHistory(const Station& station, const QString& history, const QString& text, bool sameLine)
{
    const QString trimmed = TrimBlanks(history);
    if (sameLine)
        return trimmed + QStringLiteral("; ") + text;
    return trimmed + LineEnd + FormatNowStamp(*station.env.clock) + QLatin1Char(' ') +
           station.stations.StationInitials + QStringLiteral(": ") + text;
}

Pass writeEntry(Station& station, qint32 jobNumber, const QString& text, int newStatus, bool sameLine,
                const QString& appointment, std::optional<bool> moveOutAnswer)
{
    Pass pass;
    FoundJob found;
    {
        // Found without the lock; checked again under it.
        JobsCurrentReadOpen open(station.catalogue);
        found = FindJobRecord(station, jobNumber, JobRecordCount(station.catalogue));
    }
    TellNewJobOrderFault(*station.env.dialogs, found);
    const qint64 slot = found.Pointer;
    if (slot <= 0)
        return pass;

    const QString& path = station.paths.WipFilePath;
    try {
        ExclusiveWriteSection section(station, path);
        JobsCurrentReadOpen open(station.catalogue);
        JobRecord job = ReadJobRecord(station.catalogue, slot);
        pass.statusAfter = job.Status;
        if (job.InvoiceNumber != jobNumber) {
            pass.outcome = Pass::Refused;
            pass.refusal = overwriteGuardText();
            pass.refusalTitle = QStringLiteral("MESSAGE # 5438");
            return pass;
        }
        const bool leavesRecorded =
            newStatus >= 0 && job.Status == RecordedToSalesJournal && newStatus != RecordedToSalesJournal;
        if (leavesRecorded && !moveOutAnswer) {
            pass.outcome = Pass::MustAsk;
            return pass;
        }

        job.History = newHistory(station, job.History, text, sameLine);
        if (HistoryBytes(job.History) > JobRecord::HistoryWidth) {
            pass.outcome = Pass::Refused;
            pass.refusal = historyFullText(jobNumber, HistoryBytes(job.History));
            return pass;
        }
        if (EqualsNoCase(appointment, QStringLiteral("NONE")))
            job.Appointment.clear();
        else if (!appointment.isEmpty())
            job.Appointment = appointment.left(16);
        if (newStatus >= 0 && (!leavesRecorded || *moveOutAnswer))
            job.Status = static_cast<qint16>(newStatus);

        WriteJobRecord(station.catalogue, slot, job);
        pass.outcome = Pass::Written;
        pass.statusAfter = job.Status;
    } catch (const FileError& error) {
        pass.outcome = Pass::Refused;
        pass.refusal = writeFailedText(jobNumber, path, error);
        pass.refusalTitle.clear();
    }
    return pass;
}

} // namespace

HistoryEntryResult AddJobHistoryEntry(Station& station, qint32 jobNumber, const QString& text, int newStatus,
                                      bool sameLine, const QString& appointment,
                                      const std::function<void()>& whenDone)
{
    DialogHost& dialogs = *station.env.dialogs;
    std::optional<bool> moveOut;
    Pass pass = writeEntry(station, jobNumber, text, newStatus, sameLine, appointment, moveOut);
    if (pass.outcome == Pass::MustAsk) {
        moveOut = dialogs.message(QStringLiteral("The JobRecord for this item is in 'RecordedToSalesJournal' "
                                                 "status.  Do you want to move it back out?"),
                                  Buttons::YesNo, Icon::Question, QStringLiteral("WARNING !!!")) == Answer::Yes;
        pass = writeEntry(station, jobNumber, text, newStatus, sameLine, appointment, moveOut);
    }
    if (pass.outcome == Pass::NotCurrent)
        return HistoryEntryResult::NotCurrent;
    // Told only now that the write section is given back.
    if (pass.outcome == Pass::Refused)
        dialogs.tell(pass.refusal, pass.refusalTitle.isEmpty() ? Icon::Exclamation : Icon::None, pass.refusalTitle);

    if (whenDone)
        whenDone();
    if (newStatus == RecordedToSalesJournal && pass.statusAfter != RecordedToSalesJournal)
        dialogs.tell(QStringLiteral("Hey, it happened.  This item was supposed to change the JobRecord status to "
                                    "'RecordedToSalesJournal' status, yet failed.  Please let Orrin know."));
    return pass.outcome == Pass::Written ? HistoryEntryResult::Written : HistoryEntryResult::Refused;
}

HistoryEntryResult AddJobHistoryEntryThrough(Station& station, const JobHistoryAdder& adder, qint32 jobNumber,
                                             const QString& text, int newStatus, bool sameLine,
                                             const QString& appointment)
{
    if (adder)
        return adder(jobNumber, text, newStatus, sameLine, appointment);
    return AddJobHistoryEntry(station, jobNumber, text, newStatus, sameLine, appointment);
}

QString HistoryWithNewLine(const Station& station, const QString& history, const QString& text)
{
    return newHistory(station, history, text, false);
}

} // namespace wf
