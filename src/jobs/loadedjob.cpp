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

QString DropTrailingLineEnd(const QString& history)
{
    return history.endsWith(LineEnd) ? history.left(history.size() - LineEnd.size()) : history;
}

std::optional<QString> MergeJobHistories(const QString& loaded, const QString& theirs, const QString& mine)
{
    if (theirs == loaded)
        return mine;
    if (mine == loaded || mine == theirs)
        return theirs;
    if (!theirs.startsWith(loaded) || !mine.startsWith(loaded))
        return std::nullopt;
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

void LoadedJob::takeSlot(const QByteArray& slot, const ::wf::FileStamp& stamp)
{
    Snapshot = slot;
    FileStamp = stamp;
    Job = trimmedTexts(JobRecord::fromRecord(slot));
    InvNmbr = Job.InvoiceNumber;
    strMoreInfo = Job.MoreInfo;
    HstryPrcnt = Job.History.size() * 100.0 / JobRecord::HistoryWidth;
    RcrdChngd = false;
}

bool LoadedJob::LoadRecord()
{
    if (RcrdNmbr == 0 || RcrdNmbr > RcrdCount)
        return false;
    Loading = true;
    {
        SharedWipOpen open(station_.catalogue, true);
        // The stamp is taken before the read, so that a save made between the two
        // shows as a change at the next watch rather than being missed.
        const ::wf::FileStamp stamp = TakeFileStamp(station_.paths.WipFilePath);
        takeSlot(station_.catalogue.getRecord(wipfile::WipFile, RcrdNmbr), stamp);
    }
    Loading = false;
    return true;
}

LoadedJob::SaveResult LoadedJob::refuse(const QString& text)
{
    station_.env.dialogs->tell(text, Icon::Exclamation);
    return SaveResult::Refused;
}

namespace {

QString historyTooLongText(int bytes)
{
    return QStringLiteral("The History Section of this job would hold %1 characters, more than the %2 it has "
                          "room for.  Nothing has been saved; please shorten the history and save again.")
        .arg(bytes)
        .arg(JobRecord::HistoryWidth);
}

} // namespace

LoadedJob::SaveResult LoadedJob::RecordChanges()
{
    if (SaveRefusedInBackupView(station_))
        return SaveResult::Refused;
    Job.History = DropTrailingLineEnd(Job.History);
    const QString myHistory = TrimBlanks(Job.History);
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

std::optional<LoadedJob::SaveResult> LoadedJob::writeUnderSection(const QString& myHistory, Refusal& refusal)
{
    const QString& path = station_.paths.WipFilePath;
    ExclusiveWriteSection section(station_, path);
    SharedWipOpen open(station_.catalogue, true);
    const QByteArray slot = station_.catalogue.getRecord(wipfile::WipFile, RcrdNmbr);
    const JobRecord theirs = JobRecord::fromRecord(slot);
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
    JobRecord merged = theirs;
    if (mine.Status != loaded.Status)
        merged.Status = mine.Status;
    for (int i = 0; i < 15; ++i) {
        if (TrimBlanks(mine.text(i)) != loaded.text(i))
            merged.text(i) = TrimBlanks(mine.text(i));
    }
    const std::optional<QString> history = MergeJobHistories(loaded.History, TrimBlanks(theirs.History), myHistory);
    if (!history) {
        refusal.text = QStringLiteral(
            "Another station has changed the History Section of this job since you loaded it, in a way that cannot "
            "be joined with your edits.  Nothing has been saved.  Please note your changes; the job will be loaded "
            "again with the other station's edits.");
        return std::nullopt;
    }
    if (HistoryBytes(*history) > JobRecord::HistoryWidth) {
        refusal.text = historyTooLongText(HistoryBytes(*history));
        return std::nullopt;
    }
    merged.History = *history;
    station_.catalogue.putRecord(wipfile::WipFile, RcrdNmbr, merged.toRecord());
    const bool joined = slot != Snapshot;
    takeSlot(station_.catalogue.getRecord(wipfile::WipFile, RcrdNmbr), TakeFileStamp(path));
    return joined ? SaveResult::Merged : SaveResult::Saved;
}

std::optional<QByteArray> LoadedJob::readSlotWithoutWaiting()
{
    SharedWipOpen open(station_.catalogue, false);
    if (open.busy())
        return std::nullopt;
    return station_.catalogue.getRecord(wipfile::WipFile, RcrdNmbr);
}

bool LoadedJob::IsMyRecordChanged()
{
    if (RcrdNmbr == 0)
        return false;
    try {
        const std::optional<QByteArray> slot = readSlotWithoutWaiting();
        return slot && fromCp1252(*slot).compare(fromCp1252(Snapshot), Qt::CaseInsensitive) != 0;
    } catch (const FileError&) {
        return false;
    }
}

LoadedJob::WatchResult LoadedJob::Timer1()
{
    double point = 1;
    try {
        const ::wf::FileStamp stamp = TakeFileStamp(station_.paths.WipFilePath);
        if (stamp == FileStamp || RcrdNmbr == 0)
            return WatchResult::Unchanged;
        point = 2;
        const std::optional<QByteArray> slot = readSlotWithoutWaiting();
        if (!slot)
            return WatchResult::Skipped;
        if (fromCp1252(*slot).compare(fromCp1252(Snapshot), Qt::CaseInsensitive) == 0)
            return WatchResult::Unchanged;
        if (RcrdChngd)
            station_.env.dialogs->tell(
                QStringLiteral("Someone else has modified the same JobRecord as you are working in.  Since "
                               "they've already saved their work, yours must be disallowed.  The system will now "
                               "re-load with their edits.  Please note any changes you have made, for they'll be "
                               "gone after you exit this message."),
                Icon::Information, QStringLiteral("Sorry: must update to changes made by another"));
        point = 3;
        Loading = true;
        takeSlot(*slot, stamp);
        Loading = false;
        return WatchResult::Reloaded;
    } catch (const FileError& error) {
        Loading = false;
        station_.env.dialogs->tell(QStringLiteral("Encountered error # '%1' (%2) while at point %3 in the "
                                                  "frmWipReview.Timer1_Timer procedure.")
                                       .arg(error.number())
                                       .arg(error.description(), formatProgressPoint(point)));
        return WatchResult::Skipped;
    }
}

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
    return QStringLiteral("You've used %1 % of available space in the History Section of this document.")
        .arg(qint64(std::floor(HstryPrcnt + 0.5)));
}

} // namespace wf
