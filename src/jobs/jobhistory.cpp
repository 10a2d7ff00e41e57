/*
 * Adds a history entry to a job that a window may be showing, reads the date of the last entry
 * back out of a history text, and asks twice before work on a recorded job. Adding an entry wraps
 * the overload of the same name: the window's edits are saved first, and a callback then brings
 * the window into line with the file. The other two functions work only with what they are passed.
 */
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
#include "jobs/loadedjob.h"
#include "platform/dialogs.h"

#include <optional>

namespace wf {

namespace {

const QString LineEnd = QStringLiteral("\r\n");

} // namespace

HistoryEntryResult AddJobHistoryEntry(Station& station, qint32 jobNumber, const QString& text, int newStatus,
                                      bool sameLine, const QString& appointment, LoadedJob* window)
{
    // The window's pending edits go into the file before the slot is read.
    if (window && window->RcrdChngd)
        window->RecordChanges();
    // The callback captures by reference, so it is good only for the length of this call. It does
    // nothing when there is no window or the window shows another job.
    return AddJobHistoryEntry(station, jobNumber, text, newStatus, sameLine, appointment, [&] {
        if (!window || window->InvNmbr != jobNumber)
            return;
        // Edits whose save was refused stay: a load would put the job over them.
        if (window->RcrdChngd) {
            window->TakeOwnLine();
            return;
        }
        // The count is taken in a small scope of its own, so the read opening has ended before
        // LoadRecord runs.
        window->RcrdCount = [&] {
            JobsCurrentReadOpen open(station.catalogue);
            return JobRecordCount(station.catalogue);
        }();
        window->LoadRecord();
    });
}

QString GetLastHistoryDate(const QString& history, double originDate, const ProgramClock& clock)
{
    // Without this trimming, a history ending in a line end would have an empty last line, and the
    // origin date would be returned instead of the entry's date.
    const QString text = DropTrailingLineEnd(RTrimBlanks(history));
    // A history begun in an empty field starts with a line end; its first line is
    // still a line of its own.
    const qsizetype lastBreak = text.lastIndexOf(LineEnd);
    const QString lastLine = lastBreak >= 0 ? text.mid(lastBreak + LineEnd.size()) : text;

    const QString first = GetFirstWord(lastLine);
    QString second = GetSecondWord(lastLine);
    // In a line such as "3/5/01 14:07: Called" the second word is "14:07:", and the colon has to
    // go before the time test.
    if (second.endsWith(QLatin1Char(':')))
        second.chop(1);
    // A date found here is returned as typed, so "3/5/01" stays as it is, while the fallback below
    // would write 03/05/01.
    if (ParseDateText(first, clock).isValid())
        return IsTimeOfDay(second) ? first + QLatin1Char(' ') + second : first;
    return FormatDate(fromStoredDate(originDate), QStringLiteral("mm/dd/yy"));
}

bool ConfirmWorkOnRecordedJob(DialogHost& dialogs)
{
    // No and Cancel count alike, and either one skips the second question.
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

} // namespace wf
