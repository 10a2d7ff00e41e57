/*
 * Loads one job slot of WipFile, watches it for changes by other stations, and writes the user's
 * edits back by a three-way merge. A load leaves three views of the slot: Job to edit, Snapshot as
 * the base of the merge, and OwnSlot as the yardstick of the watch. RcrdNmbr and RcrdCount must be
 * set before LoadRecord, which turns down a slot number above the count. RecordChanges and the
 * Timer1 watch end in takeSlot when they take new bytes, so the views, the stamp and the edit flag
 * move together. FileStamp is the cheap first test: while it matches the file, Timer1 does not
 * read the slot.
 */
#include "jobs/loadedjob.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/numbers.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"

#include <cmath>

namespace wf {

namespace {

const QString LineEnd = QStringLiteral("\r\n");

// Trimmed on load so that a save, which trims the edited texts too, does not mistake a difference
// in outer blanks for an edit.
JobRecord trimmedTexts(JobRecord job)
{
    for (int i = 0; i < 16; ++i)
        job.text(i) = TrimBlanks(job.text(i));
    return job;
}

// Opens WipFile ordinarily unless this station has it open already; closes it again
// only when it opened it.
class SharedWipOpen {
public:
    explicit SharedWipOpen(Catalogue& files, bool wait) : files_(files)
    {
        if (files_.isOpen(wipfile::WipFile))
            return;
        // The waiting way is for loads and saves, the trying way for the watch. opened_ is set
        // after the open has returned, so a file that was open beforehand is left open for whoever
        // opened it.
        if (wait) {
            files_.OpenJobsCurrentFile(false);
            opened_ = true;
        } else {
            opened_ = files_.tryOpenGroup(OpenGroup::JobsCurrent) == 0;
            busy_ = !opened_;
        }
    }
    ~SharedWipOpen()
    {
        // A FileError must not leave the destructor: that would end the program, and the
        // destructor may be running while another FileError is already on its way up.
        if (opened_) {
            try {
                files_.CloseJobsCurrentFile();
            } catch (const FileError&) {
            }
        }
    }
    SharedWipOpen(const SharedWipOpen&) = delete;
    SharedWipOpen& operator=(const SharedWipOpen&) = delete;
    bool busy() const { return busy_; }

private:
    Catalogue& files_;
    bool opened_ = false;
    bool busy_ = false;
};

} // namespace

// Removes one CR LF and no more: "A", CR LF, CR LF keeps its first line end.
QString DropTrailingLineEnd(const QString& history)
{
    return history.endsWith(LineEnd) ? history.left(history.size() - LineEnd.size()) : history;
}

// Treats both histories as the loaded one plus an addition. With "A" loaded, "A", CR LF, "B" from
// them and "A; x" from this user, the result is "A; x", CR LF, "B". Had this user added CR LF, "C"
// instead, the lines would run A, B, C.
std::optional<QString> MergeJobHistories(const QString& loaded, const QString& theirs, const QString& mine)
{
    if (theirs == loaded)
        return mine;
    // Equal histories are taken once; without this test the same addition made on both sides would
    // appear twice.
    if (mine == loaded || mine == theirs)
        return theirs;
    if (!theirs.startsWith(loaded) || !mine.startsWith(loaded))
        return std::nullopt;
    // With nothing loaded, neither text begins with a line end of its own, so one is put between
    // them to keep the two entries on separate lines.
    if (loaded.isEmpty())
        return theirs + LineEnd + mine;
    const QString theirAddition = theirs.mid(loaded.size());
    const QString myAddition = mine.mid(loaded.size());
    // An addition to the last line ("; ...") stays on that line, ahead of new lines.
    if (!myAddition.startsWith(LineEnd) && theirAddition.startsWith(LineEnd))
        return loaded + myAddition + theirAddition;
    return loaded + theirAddition + myAddition;
}

LoadedJob::LoadedJob(Station& station) : station_(station) {}

// Makes the given bytes the loaded job and drops pending edits by clearing RcrdChngd. RcrdNmbr is
// not touched, so the caller must already have it pointing at the slot the bytes came from.
void LoadedJob::takeSlot(const QByteArray& slot, const ::wf::FileStamp& stamp)
{
    Snapshot = slot;
    OwnSlot = slot;
    FileStamp = stamp;
    Job = trimmedTexts(JobRecord::fromRecord(slot));
    InvNmbr = Job.InvoiceNumber;
    strMoreInfo = Job.MoreInfo;
    // Measured on the trimmed history: 2304 characters of the 3072 give exactly 75.
    HstryPrcnt = Job.History.size() * 100.0 / JobRecord::HistoryWidth;
    RcrdChngd = false;
}

// RcrdNmbr 0 makes LoadRecord, TakeOwnLine, IsMyRecordChanged and Timer1 return early, and the
// cleared RcrdChngd keeps Timer2 from saving into a slot that is gone.
void LoadedJob::takeNoSlot(const ::wf::FileStamp& stamp)
{
    RcrdNmbr = 0;
    InvNmbr = 0;
    Snapshot.clear();
    OwnSlot.clear();
    FileStamp = stamp;
    Job = JobRecord();
    strMoreInfo.clear();
    UisNmbr = 0;
    HstryPrcnt = 0;
    RcrdChngd = false;
}

bool LoadedJob::LoadRecord()
{
    // This tests the count from the last read of the file, before the file is opened; the fresh
    // count is tested again below.
    if (RcrdNmbr == 0 || RcrdNmbr > RcrdCount)
        return false;
    Loading = true;
    bool loaded = false;
    {
        SharedWipOpen open(station_.catalogue, true);
        // The stamp is taken before the read, so that a save made between the two
        // shows as a change at the next watch rather than being missed.
        const ::wf::FileStamp stamp = TakeFileStamp(station_.paths.WipFilePath);
        // A slot past the end would read as a job numbered 0, which a save would then
        // write out there.
        RcrdCount = JobRecordCount(station_.catalogue);
        // If slot 17 was asked for and the file now ends at 12, slot 12 is loaded. With a count of
        // 0 the number stays as it is, the next test fails, and the job held before remains.
        if (RcrdNmbr > RcrdCount && RcrdCount > 0)
            RcrdNmbr = qint32(RcrdCount);
        if (RcrdNmbr <= RcrdCount) {
            takeSlot(station_.catalogue.getRecord(wipfile::WipFile, RcrdNmbr), stamp);
            loaded = true;
        }
    }
    Loading = false;
    return loaded;
}

// RcrdChngd is left set, so the edits stay pending and the autosave will try them again.
LoadedJob::SaveResult LoadedJob::refuse(const QString& text)
{
    station_.env.dialogs->tell(text, Icon::Exclamation);
    return SaveResult::Refused;
}

namespace {

QString noJobAtSlotText(qint32 slot)
{
    return QStringLiteral("Nothing has been saved: Record Number %1 of the JobsCurrent file no longer holds this job "
                          "(another station has changed the file since the job was loaded, by an archive run for "
                          "example).  Your edits are kept on screen; please note them before the job is loaded "
                          "again.")
        .arg(slot);
}

QString slotGoneText(qint32 invoice, qint32 slot, bool anyLeft, bool edits)
{
    QString text = QStringLiteral("The job you were working in (Invoice # %1) is no longer at Record Number %2 of the "
                                  "JobsCurrent file: another station has changed the file since (by an archive run, "
                                  "for example).  ")
                       .arg(FormatInvoiceNumber(invoice))
                       .arg(slot);
    text += anyLeft ? QStringLiteral("The window will now show the last record.")
                    : QStringLiteral("The file holds no jobs now.");
    if (edits)
        text += QStringLiteral("  Your edits could not be saved there; please note any changes you have made, for "
                               "they'll be gone after you exit this message.");
    return text;
}

QString historyTooLongText(int bytes)
{
    return QStringLiteral("The History Section of this job would hold %1 characters, more than the %2 it has "
                          "room for.  Nothing has been saved; please shorten the history and save again.")
        .arg(bytes)
        .arg(JobRecord::HistoryWidth);
}

} // namespace

// Checks what can be checked without the file, then leaves the locked part to writeUnderSection.
// An empty result from there and a FileError both end in the one message at the bottom, with
// RcrdChngd still set.
LoadedJob::SaveResult LoadedJob::RecordChanges()
{
    if (SaveRefusedInBackupView(station_))
        return SaveResult::Refused;
    Job.History = DropTrailingLineEnd(Job.History);
    const QString myHistory = TrimBlanks(Job.History);
    // An overlong history is turned away before the write section is taken. The joined history
    // needs its own check later, since another station's lines may be added to this one.
    if (HistoryBytes(myHistory) > JobRecord::HistoryWidth)
        return refuse(historyTooLongText(HistoryBytes(myHistory)));

    Refusal refusal;
    try {
        if (const std::optional<SaveResult> saved = writeUnderSection(myHistory, refusal))
            return *saved;
    } catch (const FileError& error) {
        refusal.text = QStringLiteral("Your edits of this job could not be saved to the JobsCurrent file '%1' (%2).  "
                                      "They are kept; the save will be tried again.")
                           .arg(error.fileName().isEmpty() ? station_.paths.WipFilePath : error.fileName(),
                                error.description());
    }
    // Told only now that the write section is given back, so that no other station is
    // kept out of the file while the user reads the message.
    station_.env.dialogs->tell(refusal.text, Icon::Exclamation, refusal.title);
    return SaveResult::Refused;
}

// The section is declared before the open, so on each way out the file is closed first and the
// section given back after it. Refusals are handed back as text instead of being shown here,
// because a message would hold the section while it is read.
std::optional<LoadedJob::SaveResult> LoadedJob::writeUnderSection(const QString& myHistory, Refusal& refusal)
{
    const QString& path = station_.paths.WipFilePath;
    ExclusiveWriteSection section(station_, path);
    SharedWipOpen open(station_.catalogue, true);
    // A slot past the end, or one holding no job number, is never written: it would
    // put a job numbered 0 into the file, out of the order lookups rely on.
    RcrdCount = JobRecordCount(station_.catalogue);
    const QByteArray slot =
        RcrdNmbr <= RcrdCount ? station_.catalogue.getRecord(wipfile::WipFile, RcrdNmbr) : QByteArray();
    if (slot.isEmpty() || JobRecord::fromRecord(slot).InvoiceNumber == 0) {
        refusal.text = noJobAtSlotText(RcrdNmbr);
        return std::nullopt;
    }
    const JobRecord theirs = JobRecord::fromRecord(slot);
    // Slot numbers can come to mean another job when the file is shortened, so the invoice number
    // is what ties the edits to the slot. If invoice 1234 was loaded and the slot now holds 1240,
    // nothing is written.
    if (theirs.InvoiceNumber != InvNmbr) {
        refusal.title = QStringLiteral("Oops, Problem Caught, Please Inform Harnwick");
        refusal.text =
            QStringLiteral(
                "Due to some as yet undiscovered weakness in program code, Wrenfield was about to mix data from "
                "Invoice # %1 with the data you presently have residing in the JobsCurrent form (which is from "
                "Invoice # %2).  To avert this, we must refrain from saving whatever unsaved edits as may "
                "currently exist (if any) in the JobsCurrent form.  You might want to examine what edits are "
                "potentially there, if any, so you may restore after clicking on 'Okay'.  In the meantime, please "
                "inform Harnwick of this event and the circumstances leading to it, so they may take steps to "
                "avert its recurrence.")
                .arg(theirs.InvoiceNumber)
                .arg(InvNmbr);
        return std::nullopt;
    }

    // Three ways: the job as loaded, as the slot holds it now, as this user edited it.
    const JobRecord loaded = trimmedTexts(JobRecord::fromRecord(Snapshot));
    JobRecord mine = Job;
    mine.MoreInfo = strMoreInfo;
    // Starting from the slot's present contents keeps another station's value in whatever this
    // user left alone. With "A" loaded and "B" in the slot, an untouched "A" gives "B", while an
    // edit to "C" gives "C": where both changed a field, this user's value wins.
    JobRecord merged = theirs;
    if (mine.Status != loaded.Status)
        merged.Status = mine.Status;
    // Stops one short of the sixteen texts trimmed at a load; the history is joined separately
    // below, as replacing it whole would lose the other station's lines.
    for (int i = 0; i < 15; ++i) {
        if (TrimBlanks(mine.text(i)) != loaded.text(i))
            merged.text(i) = TrimBlanks(mine.text(i));
    }
    // All three histories go in trimmed; otherwise blanks at the end of the slot's history would
    // count as a change by another station.
    const std::optional<QString> history = MergeJobHistories(loaded.History, TrimBlanks(theirs.History), myHistory);
    if (!history) {
        refusal.text = QStringLiteral(
            "Another station has changed the History Section of this job since you loaded it, in a way that cannot "
            "be joined with your edits.  Nothing has been saved.  Please note your changes; the job will be loaded "
            "again with the other station's edits.");
        return std::nullopt;
    }
    // Two histories that fit can be too long together: 3000 loaded, 40 added there and 50 here
    // make 3090, above 3072.
    if (HistoryBytes(*history) > JobRecord::HistoryWidth) {
        refusal.text = historyTooLongText(HistoryBytes(*history));
        return std::nullopt;
    }
    merged.History = *history;
    station_.catalogue.putRecord(wipfile::WipFile, RcrdNmbr, merged.toRecord());
    // Must be worked out before takeSlot replaces Snapshot. A line taken by TakeOwnLine also makes
    // the two differ, so such a save reports Merged as well.
    const bool joined = slot != Snapshot;
    // The slot is read back so that Snapshot and OwnSlot hold the bytes as stored, which later
    // comparisons are made against.
    takeSlot(station_.catalogue.getRecord(wipfile::WipFile, RcrdNmbr), TakeFileStamp(path));
    return joined ? SaveResult::Merged : SaveResult::Saved;
}

// Without this, the watch would see the station's own new line as a foreign change and reload over
// the pending edits. Snapshot is deliberately not moved: against it the line still counts as an
// addition, so the pending save keeps it.
void LoadedJob::TakeOwnLine()
{
    if (RcrdNmbr == 0)
        return;
    try {
        SharedWipOpen open(station_.catalogue, true);
        // Taken before the read, as at a load: a save made between the two still shows.
        const ::wf::FileStamp stamp = TakeFileStamp(station_.paths.WipFilePath);
        if (RcrdNmbr > JobRecordCount(station_.catalogue))
            return;
        const QByteArray slot = station_.catalogue.getRecord(wipfile::WipFile, RcrdNmbr);
        // Only what a history entry writes: more history, a status, an appointment. Any
        // other change is another station's, which the watch is still to tell.
        const JobRecord before = JobRecord::fromRecord(OwnSlot);
        const JobRecord now = JobRecord::fromRecord(slot);
        // The three fields a history entry may write are set back to their earlier values; if the
        // records still differ, something else was changed. The history must also begin with the
        // earlier one, so a rewritten history is not accepted.
        JobRecord rest = now;
        rest.History = before.History;
        rest.Status = before.Status;
        rest.Appointment = before.Appointment;
        if (rest.toRecord() != before.toRecord() || !TrimBlanks(now.History).startsWith(TrimBlanks(before.History)))
            return;
        // Slot and stamp are taken together. On the early returns both stay old, so the next tick
        // of the watch still finds the difference.
        OwnSlot = slot;
        FileStamp = stamp;
    } catch (const FileError&) {
    }
}

std::optional<LoadedJob::WatchRead> LoadedJob::readSlotWithoutWaiting()
{
    SharedWipOpen open(station_.catalogue, false);
    if (open.busy())
        return std::nullopt;
    RcrdCount = JobRecordCount(station_.catalogue);
    WatchRead read;
    read.gone = RcrdNmbr > RcrdCount;
    // When the loaded slot is gone, the last slot is read in the same opening, so the watch can
    // load it without a second read. An empty file gives slot 0, which is not read, and the bytes
    // stay empty.
    if (const qint64 slot = read.gone ? RcrdCount : RcrdNmbr; slot > 0)
        read.slot = station_.catalogue.getRecord(wipfile::WipFile, slot);
    return read;
}

// A busy file counts as unchanged, as does a failed read, so false is no proof that the slot is
// the same. The call also renews RcrdCount.
bool LoadedJob::IsMyRecordChanged()
{
    if (RcrdNmbr == 0)
        return false;
    try {
        const std::optional<WatchRead> read = readSlotWithoutWaiting();
        return read && (read->gone || fromCp1252(read->slot).compare(fromCp1252(OwnSlot), Qt::CaseInsensitive) != 0);
    } catch (const FileError&) {
        return false;
    }
}

LoadedJob::WatchResult LoadedJob::Timer1()
{
    // Tells the error message how far the tick got: 1 is taking the stamp, 2 reading, comparing
    // and telling the user, 3 taking over the new slot.
    double point = 1;
    try {
        const ::wf::FileStamp stamp = TakeFileStamp(station_.paths.WipFilePath);
        if (stamp == FileStamp || RcrdNmbr == 0)
            return WatchResult::Unchanged;
        point = 2;
        const std::optional<WatchRead> read = readSlotWithoutWaiting();
        if (!read)
            return WatchResult::Skipped;
        // The stamp covers the whole file, so it also moves when some other job is saved; the
        // slot's own bytes decide. FileStamp is not renewed here, so the next tick compares the
        // slot again.
        if (!read->gone && fromCp1252(read->slot).compare(fromCp1252(OwnSlot), Qt::CaseInsensitive) == 0)
            return WatchResult::Unchanged;
        // A lost slot is told with or without edits, since the window moves to another job. A
        // changed slot is told when edits are lost, and is otherwise reloaded silently.
        const QString updateTitle = QStringLiteral("Sorry: must update to changes made by another");
        if (read->gone)
            station_.env.dialogs->tell(slotGoneText(InvNmbr, RcrdNmbr, !read->slot.isEmpty(), RcrdChngd),
                                       Icon::Information, updateTitle);
        else if (RcrdChngd)
            station_.env.dialogs->tell(
                QStringLiteral("Someone else has modified the same JobRecord as you are working in.  Since "
                               "they've already saved their work, yours must be disallowed.  The system will now "
                               "re-load with their edits.  Please note any changes you have made, for they'll be "
                               "gone after you exit this message."),
                Icon::Information, updateTitle);
        point = 3;
        Loading = true;
        if (read->gone && read->slot.isEmpty()) {
            takeNoSlot(stamp);
            Loading = false;
            return WatchResult::Emptied;
        }
        if (read->gone)
            RcrdNmbr = qint32(RcrdCount);
        // Uses the bytes already compared and the stamp taken before them. A save made while the
        // user was reading the message therefore shows at the next tick.
        takeSlot(read->slot, stamp);
        Loading = false;
        return WatchResult::Reloaded;
    } catch (const FileError& error) {
        // The error may have come after Loading was set, and a flag left on would make the window
        // look as if it were still being filled.
        Loading = false;
        station_.env.dialogs->tell(QStringLiteral("Encountered error # '%1' (%2) while at point %3 in the "
                                                  "frmWipReview.Timer1_Timer procedure.")
                                       .arg(error.number())
                                       .arg(error.description(), formatProgressPoint(point)));
        return WatchResult::Skipped;
    }
}

// An empty result means there was nothing to save, as distinct from Refused, after which the flag
// stays set and the next tick tries again.
std::optional<LoadedJob::SaveResult> LoadedJob::Timer2()
{
    if (!RcrdChngd)
        return std::nullopt;
    return RecordChanges();
}

QString LoadedJob::Caption() const
{
    return QStringLiteral("Job/Invoice # %1, Record Number %2").arg(FormatInvoiceNumber(InvNmbr)).arg(RcrdNmbr);
}

QString LoadedJob::HistorySpaceWarning() const
{
    if (HstryPrcnt <= 75)
        return QString();
    // Rounds to the nearest whole number: 2320 of 3072 is 75.52 and shows as 76. Just above the
    // limit, 2305 gives 75.03, so the warning appears and reads 75.
    return QStringLiteral("You've used %1 % of available space in the History Section of this document.")
        .arg(qint64(std::floor(HstryPrcnt + 0.5)));
}

} // namespace wf
