#include "jobs/jobhistory.h"

#include "core/catalogue.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
#include "files/jobrecord.h"
#include "jobs/jobsearch.h"
#include "jobs/loadedjob.h"
#include "platform/dialogs.h"

#include <optional>

namespace wf {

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
                                      bool sameLine, const QString& appointment, LoadedJob* window)
{
    DialogHost& dialogs = *station.env.dialogs;
    // The window's pending edits go into the file before the slot is read.
    if (window && window->RcrdChngd)
        window->RecordChanges();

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

    if (window && window->InvNmbr == jobNumber) {
        window->RcrdCount = [&] {
            JobsCurrentReadOpen open(station.catalogue);
            return JobRecordCount(station.catalogue);
        }();
        window->LoadRecord();
    }
    if (newStatus == RecordedToSalesJournal && pass.statusAfter != RecordedToSalesJournal)
        dialogs.tell(QStringLiteral("Hey, it happened.  This item was supposed to change the JobRecord status to "
                                    "'RecordedToSalesJournal' status, yet failed.  Please let Orrin know."));
    return pass.outcome == Pass::Written ? HistoryEntryResult::Written : HistoryEntryResult::Refused;
}

QString GetLastHistoryDate(const QString& history, double originDate, const ProgramClock& clock)
{
    const QString text = DropTrailingLineEnd(RTrimBlanks(history));
    // A history begun in an empty field starts with a line end; its first line is
    // still a line of its own.
    const qsizetype lastBreak = text.lastIndexOf(LineEnd);
    const QString lastLine = lastBreak >= 0 ? text.mid(lastBreak + LineEnd.size()) : text;

    const QString first = GetFirstWord(lastLine);
    QString second = GetSecondWord(lastLine);
    if (second.endsWith(QLatin1Char(':')))
        second.chop(1);
    if (ParseDateText(first, clock).isValid())
        return IsTimeOfDay(second) ? first + QLatin1Char(' ') + second : first;
    return FormatDate(fromStoredDate(originDate), QStringLiteral("mm/dd/yy"));
}

bool ConfirmWorkOnRecordedJob(DialogHost& dialogs)
{
    if (dialogs.message(QStringLiteral("This item has already been recorded to the SalesJournal, and therefore "
                                       "should not normally be involved in additional work.  Are you sure this is "
                                       "what you want?"),
                        Buttons::YesNoCancel) != Answer::Yes)
        return false;
    return dialogs.message(
               QStringLiteral("Please, be very, very certain this is what you want, for it is not normal at all to be "
                              "adding reports to a job that's already been recorded to the SalesJournal.  This can "
                              "result in problems, causing the JobRecord's status to revert to something other than "
                              "'Rcrded to SlsJrnl' status, with the result that it will not be archived until "
                              "manually reset, and other potential difficulties.  So again, confirm if this really is "
                              "what you want?"),
               Buttons::YesNoCancel) == Answer::Yes;
}

QString HistoryWithNewLine(const Station& station, const QString& history, const QString& text)
{
    return newHistory(station, history, text, false);
}

} // namespace wf
