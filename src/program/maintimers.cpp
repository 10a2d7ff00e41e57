/*
 * Decides what the main window's ticks should show or start and hands the answer back to the
 * caller. The caption is a small state machine: NoteClockMinute raises CaptionRefreshPending, and
 * RunCaptionSteps moves the rotation on and lowers the flag when it draws the clock. The dated
 * jobs compare a date with today, and their writers take the file's lock without waiting, so a
 * busy file gives false rather than a stalled tick. ServerProbe lists a folder on a detached
 * thread and shares the outcome through a mutex-guarded Job.
 */
#include "program/maintimers.h"

#include "core/fileio.h"
#include "core/dates.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/format.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/clock.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace wf {

namespace {

constexpr qint64 ScheduleRecordLength = 96;
constexpr int ReminderDays = 3;
const QTime NightlyArchiveTime(0, 30);
const QTime NightlyArchiveLatest(1, 0);

bool isWeekend(const QDate& day)
{
    return day.dayOfWeek() >= Qt::Saturday;
}

QString notice(const CaptionFacts& facts, const QString& text)
{
    return ClockText(facts.now) + text + DayText(facts.now.date());
}

std::optional<QDate> parseStoredDate(const QByteArray& content)
{
    const QString line = QString::fromLatin1(content).section(QLatin1Char('\n'), 0, 0).trimmed();
    const QDate day = QDate::fromString(line, QStringLiteral("M/d/yyyy"));
    if (!day.isValid())
        return std::nullopt;
    return day;
}

QByteArray dateLine(const QDate& day)
{
    // FormatDate takes a lower-case m as the month where Qt's parser wants M. The two patterns
    // must stay in step, so that 12/4/2026 written here is read back by parseStoredDate, which
    // trims the carriage return.
    return FormatDate(day, QStringLiteral("m/d/yyyy")).toLatin1() + "\r\n";
}

bool replaceUnderTryLock(Station& station, const QString& path, const QByteArray& content)
{
    std::optional<ExclusiveWriteSection> section = ExclusiveWriteSection::tryTake(station, path);
    if (!section)
        return false;
    section->replaceWith(content);
    return true;
}

} // namespace

// ---- The caption ------------------------------------------------------------------

QString ClockText(const QDateTime& now)
{
    return FormatDate(now, QStringLiteral("ddd, h:nn am/pm"));
}

QString DayText(const QDate& day)
{
    return FormatDate(day, QStringLiteral("mmm d, yyyy"));
}

QString ClockMinuteOf(const QDateTime& now)
{
    return QString::number(now.time().minute());
}

QString ServerAwayCaption(const QDateTime& now, const QString& drive, const QDateTime& since)
{
    return ClockText(now) + QStringLiteral("-----The '") + drive + QStringLiteral("' fileServer is not answering, since ")
           + FormatDate(since, QStringLiteral("h:nn:ss am/pm")) + QStringLiteral("-----") + DayText(now.date());
}

QString TemporaryDeskText(const QString& personName)
{
    return QStringLiteral("-----TEMPORARY DESK FOR ") + personName.toUpper() + QStringLiteral("-----");
}

void NoteClockMinute(CaptionSteps& steps, const QDateTime& now, const QString& currentCaption)
{
    const QString minute = ClockMinuteOf(now);
    // The search starts at index 3, where the comma of "Mon, 9:05 am" stands, so a caption opening
    // with ClockText passes. The flag is not lowered here, which keeps a refresh already asked for
    // by a notice.
    if (minute != steps.ClockMinute || currentCaption.indexOf(QLatin1Char(','), 3) < 0)
        steps.CaptionRefreshPending = true;
    steps.ClockMinute = minute;
}

CaptionOutcome RunCaptionSteps(CaptionSteps& steps, const CaptionFacts& facts)
{
    CaptionOutcome out;
    // At most one pass round the four steps: the overdue step hands back to the
    // clock step, which always ends the tick.
    for (;;) {
        // Steps 1 and 2 store their successor before they look, so a notice holds the caption for
        // one tick and the next tick goes on behind it. A quiet tick starting at 1 runs through 2,
        // 3 and 0 and ends at 1 again.
        switch (steps.CaptionStep) {
        case 1:
            steps.CaptionStep = 2;
            if (!facts.zeriDudideMode && facts.mailPending && facts.mailPending()) {
                out.caption = GetFirstWord(facts.stationName)
                              + QStringLiteral(", you have mail pending.  Press Ctrl-F12 to view");
                if (!facts.silenced)
                    out.beeps = 1;
                // Makes the clock step redraw when the rotation reaches it; otherwise the notice
                // could stay up until the minute changed.
                steps.CaptionRefreshPending = true;
                return out;
            }
            continue;
        case 2: {
            steps.CaptionStep = 3;
            const int count = facts.alarms.AttentionCallsheetCount;
            if (count >= 1) {
                steps.CaptionRefreshPending = true;
                out.caption = count == 1 ? notice(facts, QStringLiteral("-------1 CallSheet needs present attention-------"))
                                         : notice(facts, QStringLiteral("-------") + QString::number(count)
                                                             + QStringLiteral(" CallSheets need present attention------"));
                return out;
            }
            continue;
        }
        case 3: {
            const int count = facts.alarms.OverdueCallsheetCount;
            if (count > 10) {
                if (!facts.silenced && facts.chimesOn)
                    out.chimes = 10;
                out.caption = notice(facts, QStringLiteral("------Hey, ") + QString::number(count)
                                                + QStringLiteral(" CallSheets are past due for attention!------"));
                steps.CaptionStep = 0;
                steps.CaptionRefreshPending = true;
                return out;
            }
            if (count >= 1 && steps.OverdueShownIndex < count) {
                if (facts.chimesOn && !facts.silenced)
                    out.chimes = 1;
                // Raised before the lookup, so the sheet numbers are read from index 1, and at
                // most 10 because larger counts were handled above. CaptionStep stays at 3: with a
                // count of 2, two ticks show entries 1 and 2, and the third resets the index and
                // goes on to the clock.
                ++steps.OverdueShownIndex;
                steps.CaptionRefreshPending = true;
                out.caption = notice(facts, QStringLiteral("-----CallSheet # ")
                                                + QString::number(facts.alarms.OverdueCallsheetNumbers[steps.OverdueShownIndex])
                                                + QStringLiteral(" is past due for attention-----"));
                return out;
            }
            steps.OverdueShownIndex = 0;
            steps.CaptionStep = 0;
            continue;
        }
        default:
            steps.CaptionStep = 1;
            if (steps.CaptionRefreshPending) {
                out.caption = notice(facts, facts.deskText);
                steps.CaptionRefreshPending = false;
            }
            return out;
        }
    }
}

bool MailPendingFor(const QString& emailFolder, const QString& initials)
{
    if (initials.size() != 2 || !initials.at(0).isLetter() || !initials.at(1).isLetter() || emailFolder.isEmpty())
        return false;
    const QString wanted = QStringLiteral("to") + initials;
    QDirIterator it(QDir::fromNativeSeparators(emailFolder), QDir::Files);
    while (it.hasNext()) {
        const QString name = QFileInfo(it.next()).fileName();
        // Positions 2 to 5 must hold "to" and the initials: for JS, "07tojs.txt" matches and
        // "7toJS.txt" does not.
        if (name.size() >= 6 && name.mid(2, 4).compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// ---- The minute's timed jobs ------------------------------------------------------

bool NightlyArchiveDue(const QDateTime& now, bool nightlyArchiveOn, const std::optional<QDate>& lastRun)
{
    if (!nightlyArchiveOn || isWeekend(now.date()))
        return false;
    const QTime t = now.time();
    if (t < NightlyArchiveTime || t >= NightlyArchiveLatest)
        return false;
    // No stored date counts as never run; a date of today or later holds the job back.
    return !lastRun || *lastRun < now.date();
}

bool ClerkAtWorkForNightlyArchive(const QDateTime& now, const QDateTime& lastActivity, bool unsavedEdits)
{
    if (unsavedEdits)
        return true;
    // Exactly 60,000 ms of quiet is enough to begin. Activity stamped later than now gives a
    // negative span and counts as at work.
    return lastActivity.isValid() && lastActivity.msecsTo(now) < qint64(NightlyArchiveIdleSeconds) * 1000;
}

QString NightlyArchiveLogPath(const Station& station)
{
    return QDir(station.folders.NetDataFolder).filePath(QStringLiteral("NghtArcd.Log"));
}

std::optional<QDate> ReadNightlyArchiveDate(const Station& station)
{
    // A missing file, an unreadable one and a line that is no date come back as none, which
    // NightlyArchiveDue takes as a night not yet run.
    QFile file(resolveCaseInsensitive(NightlyArchiveLogPath(station)));
    if (!openForReading(file))
        return std::nullopt;
    return parseStoredDate(file.read(64));
}

bool ClaimNightlyArchive(Station& station, const QDate& today)
{
    const QString path = NightlyArchiveLogPath(station);
    std::optional<ExclusiveWriteSection> section = ExclusiveWriteSection::tryTake(station, path);
    if (!section)
        return false;
    // Read again under the lock: another station may have claimed the night.
    const std::optional<QDate> last = ReadNightlyArchiveDate(station);
    if (last && *last >= today)
        return false;
    // From here on NightlyArchiveDue says no for the rest of the day, whether or not the archive
    // itself then succeeds.
    section->replaceWith(dateLine(today));
    return true;
}

ScheduleReminder ScheduleArchiveReminder(const std::optional<QDateTime>& logChanged, const QDateTime& realNow,
                                         const std::function<std::optional<qint64>()>& scheduleRecords)
{
    // A log changed on the 10th keeps the reminder quiet through the 13th and lets it through on
    // the 14th, whatever the time of day.
    if (logChanged && logChanged->date().daysTo(realNow.date()) <= ReminderDays)
        return ScheduleReminder::Nothing;
    const std::optional<qint64> records = scheduleRecords();
    if (!records)
        return ScheduleReminder::Busy;
    if (*records <= 0)
        return ScheduleReminder::Nothing;
    return logChanged ? ScheduleReminder::Ask : ScheduleReminder::CreateLog;
}

std::optional<qint64> CountScheduleRecords(Station& station)
{
    constexpr int ScheduleListFile = 32;
    Catalogue& catalogue = station.catalogue;
    // The list may already be open in this station; remembering that keeps the count from closing
    // a file it did not open.
    const bool wasOpen = catalogue.isOpen(ScheduleListFile);
    if (!wasOpen && catalogue.tryOpenGroup(OpenGroup::ScheduleList) != 0)
        return std::nullopt;
    const qint64 length = catalogue.lengthOf(ScheduleListFile);
    if (!wasOpen)
        catalogue.CloseScheduleListFile();
    // Integer division drops an incomplete record: 200 bytes count as 2.
    return length / ScheduleRecordLength;
}

bool WriteScheduleArchiveDate(Station& station, const QDate& day)
{
    return replaceUnderTryLock(station, station.paths.SchdArcdLogPath, dateLine(day));
}

bool WipAlertsDue(const std::optional<QDate>& loggedDay, const QDate& today)
{
    return !loggedDay || *loggedDay < today;
}

std::optional<QDate> ReadWipAlertLogDate(const Station& station)
{
    QFile file(resolveCaseInsensitive(station.paths.WpAlrtLgPath));
    if (!openForReading(file))
        return std::nullopt;
    const QString line = QString::fromLatin1(file.read(64)).section(QLatin1Char('\n'), 0, 0).trimmed();
    // parseStoredDate would not do here, since its pattern wants a four-digit year.
    const QDate day = ParseDateText(line, *station.env.clock);
    if (!day.isValid())
        return std::nullopt;
    return day;
}

// ---- The street-insertion notice --------------------------------------------------

StreetNoticeRequest ParseStreetNoticeRequest(const QString& state)
{
    StreetNoticeRequest request;
    const QStringList words = state.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2)
        return request;
    if (words[0] == QLatin1String("Label1"))
        request.label = 0;
    else if (words[0] == QLatin1String("Label2"))
        request.label = 1;
    // Label and text are settled apart: an unknown label stays at -1 while word and text may still
    // be filled, so both need checking. Case matters, and words past the second are ignored.
    request.word = words[1];
    if (request.word == QLatin1String("Mssg1"))
        request.text = QStringLiteral("Confirmed Address Number in Allowed Range");
    else if (request.word == QLatin1String("Mssg2"))
        request.text = QStringLiteral("Grid Coordinates Honed for Indicated Number");
    return request;
}

// ---- The server probe -------------------------------------------------------------

struct ServerProbe::Job {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    // None stands for a failed listing, an empty string for a folder without normal files; poll
    // turns these into Unreachable and Empty.
    std::optional<QString> firstFile;
};

ServerProbe::ServerProbe(Lister lister, int waitMs)
    : lister_(lister ? std::move(lister) : Lister(&ServerProbe::ListFirstFile))
    , waitMs_(waitMs)
{
}

// Does not wait for a running listing; the thread's own share keeps the Job alive until it has
// reported.
ServerProbe::~ServerProbe() = default;

ServerProbe::Result ServerProbe::poll(const QString& folder)
{
    // A job left from an earlier tick is waited on again and the folder given now is ignored: the
    // result belongs to the call that started it. job_ and pendingTicks_ have no lock, so calls to
    // poll must not overlap.
    if (!job_) {
        auto job = std::make_shared<Job>();
        job_ = job;
        pendingTicks_ = 0;
        // The thread owns a share of the job: a listing that never returns keeps
        // only its own thread, and no second one is started while it hangs.
        std::thread([job, lister = lister_, folder] {
            // The listing runs before the mutex is taken; holding it throughout would block poll
            // past its time limit.
            std::optional<QString> result = lister(folder);
            std::lock_guard<std::mutex> lock(job->mutex);
            job->firstFile = std::move(result);
            job->done = true;
            job->finished.notify_all();
        }).detach();
    }
    std::unique_lock<std::mutex> lock(job_->mutex);
    // The predicate covers spurious wake-ups and a listing that finished, and notified, before the
    // wait began.
    if (!job_->finished.wait_for(lock, std::chrono::milliseconds(waitMs_), [this] { return job_->done; })) {
        lock.unlock();
        // Polls one to four of a hung listing give Pending and the fifth Unreachable, then the
        // count starts over. job_ is kept, so a later poll can still collect a late result.
        if (++pendingTicks_ < DeadlineTicks)
            return Result::Pending;
        pendingTicks_ = 0;
        return Result::Unreachable;
    }
    const std::optional<QString> first = job_->firstFile;
    // The lock must go before job_: this may be the last share, and freeing the Job would destroy
    // a mutex still held.
    lock.unlock();
    job_.reset();
    if (!first)
        return Result::Unreachable;
    return first->isEmpty() ? Result::Empty : Result::HasFiles;
}

std::optional<QString> ServerProbe::ListFirstFile(const QString& folder)
{
    if (folder.isEmpty())
        return std::nullopt;
    // A listing that fails is a failed listing: a server that stops answering is never
    // taken for a drive whose top level holds no file.
    const FolderListing listing = listFolder(folder);
    if (listing.error)
        return std::nullopt;
    for (const QString& name : listing.names)
        if (QFileInfo(QDir(folder).filePath(name)).isFile())
            return name;
    return QString();
}

} // namespace wf
