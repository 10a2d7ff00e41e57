#include "startup/autoarchive.h"

#include "core/errors.h"
#include "core/fileio.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/format.h"
#include "core/station.h"
#include "platform/clock.h"
#include "platform/ending.h"
#include "platform/environment.h"
#include "startup/archivingnotice.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

#include <cmath>

namespace wf {

namespace {

// Ends each line of the note and of the report; entryCount relies on it to tell how many stations
// a list holds.
const QString CrLf = QStringLiteral("\r\n");

QString noticePathOf(const Station& station)
{
    return resolveCaseInsensitive(station.paths.ArchvngNtcPath);
}

QDateTime realNowOf(const AutoArchiveSteps& steps)
{
    // An empty realNow means the computer's own clock; a caller that hands one in fixes the time
    // for both the notice's age and the backup check.
    return steps.realNow ? steps.realNow() : QDateTime::currentDateTime();
}

// Runs one action of the run; what it throws becomes a fault line of the step and the
// run goes on. The end of the program is never caught.
void guarded(const QString& step, QString& note, const std::function<void()>& action)
{
    // An empty step is passed over without a fault line; calling an empty std::function would
    // throw and be reported as one.
    if (!action)
        return;
    try {
        action();
    } catch (const ProgramEnded&) {
        // Passed on ahead of the broader handlers, so that the end of the program cannot become a
        // mere fault line.
        throw;
    } catch (const FileError& error) {
        // A FileError keeps its own number and description, so it is caught before the general
        // case, which has only a text to offer.
        note += AutoArchiveFaultLine(step, error.number(), error.description());
    } catch (const std::exception& error) {
        // A standard exception carries no error number, so the line gets the number of an invalid
        // call, with what() as the description.
        note += AutoArchiveFaultLine(step, err::InvalidCall, QString::fromLocal8Bit(error.what()));
    }
}

// A notice found at the start (or posted meanwhile by another station): told, and the
// run ends. Another station's notice stays, unless it is older than two hours and the
// user agrees to remove it; this installation's own is removed.
bool TellNoticeFound(Station& station, const AutoArchiveSteps& steps)
{
    const QString path = noticePathOf(station);
    // A notice out of reach is not found here; posting this station's own then fails and ends the run.
    if (lookAtFile(path).presence != Presence::There)
        return false;
    // Both stay empty when the file cannot be opened; the notice then counts as another station's.
    QString poster;
    QString postedBy;
    {
        // The inner block closes the file before any box is shown and before the removal below is
        // tried.
        QFile file(path);
        if (openForReading(file)) {
            // The first line is the name shown to people, the second the identity compared below;
            // trimming takes off the line ends, which would spoil that comparison.
            poster = QString::fromLatin1(file.readLine()).trimmed();
            postedBy = QString::fromLatin1(file.readLine()).trimmed();
        }
    }
    // Two stations can share a name: the installation's identity says whose it is.
    const bool ours = !postedBy.isEmpty() && postedBy == InstallationIdentity(station);
    // The station's clock gives the time told in the box, while the notice's age is judged by
    // realNowOf.
    const QDateTime now = station.env.clock->now();
    const QString opening = QStringLiteral("On beginning an auto-archive sequence at ") +
                            FormatDate(now, QStringLiteral("h:nn:ss AM/PM")) + QStringLiteral(" on ") +
                            FormatDate(now, QStringLiteral("m/d/yyyy")) +
                            QStringLiteral(", this system encountered a '") + path;
    DialogHost& dialogs = *station.env.dialogs;
    if (ours)
        dialogs.tell(opening + QStringLiteral("' file which had been self-posted .  There must be some flaw in program "
                                              "code to allow this.  Please consult Harnwick."));
    else
        dialogs.tell(opening + QStringLiteral("' file already posted by the '") + poster +
                     QStringLiteral("' station.  Obviously, both that station and this one have the feature turned "
                                    "on.  Only one station should have it turned on."));
    try {
        RemoveStaleArchivingNotice(station, realNowOf(steps));
    } catch (const FileError&) {
        // A notice that cannot be removed now is the start-up's to remove later.
    }
    // True even if the notice has just been removed: finding one ends this run, and a later run
    // may post.
    return true;
}

// What ends a run that set its flag, whichever way it ends.
class RunEnd {
public:
    explicit RunEnd(const AutoArchiveSteps& steps)
        : steps_(steps)
    {
    }
    RunEnd(const RunEnd&) = delete;
    RunEnd& operator=(const RunEnd&) = delete;
    ~RunEnd()
    {
        // After a finish() called by the run itself, the destructor has nothing left to do.
        if (done_)
            return;
        // The destructor may run while another exception is on its way, and a second one leaving
        // it would terminate the program, so whatever finish() throws is dropped here.
        try {
            finish();
        } catch (...) {
        }
    }
    void finish()
    {
        // Set before the work, so that an endRun that throws is not called a second time by the
        // destructor.
        done_ = true;
        if (steps_.endRun)
            steps_.endRun();
        if (steps_.setArchivingInProgress)
            steps_.setArchivingInProgress(false);
    }

private:
    // Held by reference: the steps must outlive this object, as the parameter of RunAutoArchive
    // does.
    const AutoArchiveSteps& steps_;
    bool done_ = false;
};

// Counts the lines of a list whether or not the last one is closed: "A", CR LF, "B" has one CR LF
// and an open end, so 2; with a closing CR LF it is also 2, and an empty list gives 0.
qsizetype entryCount(const QString& list)
{
    qsizetype count = list.count(CrLf);
    if (!list.isEmpty() && !list.endsWith(CrLf))
        ++count;
    return count;
}

} // namespace

// For the step "Callsheets", number 53 and "File not found" the line reads "Callsheets:  Error #
// 53 (File not found)", closed by CR LF so that lines can simply be joined.
QString AutoArchiveFaultLine(const QString& step, int number, const QString& description)
{
    return step + QStringLiteral(":  Error # ") + QString::number(number) + QStringLiteral(" (") + description +
           QStringLiteral(")") + CrLf;
}

bool PostArchivingNoticeExclusively(Station& station)
{
    const QString path = noticePathOf(station);
    // Taken before the look, so that looking and writing are one act; with the look outside it,
    // two stations could both find no notice and both post.
    ExclusiveWriteSection section(station, path);
    // A notice out of reach may be another station's live one: never written over.
    if (FileIsThere(path))
        return false;
    section.replaceWith(ArchivingNoticeText(station));
    return true;
}

AutoArchiveReportDialogs::AutoArchiveReportDialogs(Station& station)
    : station_(station)
    , shown_(station.env.dialogs)
    , unattended_(station.catalogue)
{
    // Done after shown_ has kept the host in place until now; from here on what the station asks
    // through env.dialogs comes to ask() below.
    station_.env.dialogs = this;
}

AutoArchiveReportDialogs::~AutoArchiveReportDialogs()
{
    station_.env.dialogs = shown_;
}

DialogReply AutoArchiveReportDialogs::ask(const DialogRequest& request)
{
    // The text is kept for each kind of request, before the kind decides what reply it gets.
    told.append(request.text);
    DialogReply reply;
    // Requests other than message boxes have no buttons to choose from and get the default-made
    // reply.
    if (request.kind != DialogKind::Message && request.kind != DialogKind::SizedMessage)
        return reply;
    // Listed in the order of the box's buttons, because defaultButton is used as an index counted
    // from 0.
    QList<Answer> answers;
    switch (request.buttons) {
    case Buttons::Ok: answers = {Answer::Ok}; break;
    case Buttons::OkCancel: answers = {Answer::Ok, Answer::Cancel}; break;
    case Buttons::AbortRetryIgnore: answers = {Answer::Abort, Answer::Retry, Answer::Ignore}; break;
    case Buttons::YesNoCancel: answers = {Answer::Yes, Answer::No, Answer::Cancel}; break;
    case Buttons::YesNo: answers = {Answer::Yes, Answer::No}; break;
    case Buttons::RetryCancel: answers = {Answer::Retry, Answer::Cancel}; break;
    }
    const int chosen = request.defaultButton;
    // With Abort, Retry, Ignore a default of 2 gives Ignore; an index outside the list, such as -1
    // or 3, falls back to the first button, Abort.
    reply.button = int(chosen >= 0 && chosen < answers.size() ? answers[chosen] : answers.first());
    return reply;
}

QString AutoArchiveReportDialogs::noteLines(const QString& within) const
{
    QString lines;
    for (const QString& text : told)
        lines += within + text + CrLf;
    return lines;
}

QString RunStepForTheReport(Station& station, const QString& within, const QString& leftForNextRun,
                            const std::function<void()>& run)
{
    if (!leftForNextRun.isEmpty())
        return within + leftForNextRun + CrLf;
    // Lives until the return, so the dialogs are stood in for only during this step. If run
    // throws, the destructor still gives them back and the exception goes on to the caller.
    AutoArchiveReportDialogs report(station);
    run();
    return report.noteLines(within);
}

void RunAutoArchive(Station& station, QString& note, const AutoArchiveSteps& steps)
{
    using namespace autoarchive;
    DialogHost& dialogs = *station.env.dialogs;
    note.clear();

    // Looked for before the flag is raised and RunEnd exists, so leaving here has nothing to wind
    // up.
    if (TellNoticeFound(station, steps))
        return;

    QString step = GivingNotice;
    if (steps.setArchivingInProgress)
        steps.setArchivingInProgress(true);
    // Made before the posting, so that a failed post, a lost race and an exception passing through
    // all end with finish().
    RunEnd end(steps);
    // Three outcomes: empty when posting threw (the fault is then in the note), false when a
    // notice was already there, true when this station's own was written.
    std::optional<bool> posted;
    guarded(step, note, [&] { posted = PostArchivingNoticeExclusively(station); });
    if (!posted) {
        // Without its notice a run could meet another station's: nothing is archived, the fault is reported.
        end.finish();
        const AutoArchiveReport report = AutoArchiveReportOf(note, QString(), QString());
        dialogs.message(report.text, Buttons::Ok, report.icon, AutoArchiveReportTitle);
        return;
    }
    if (!*posted) {
        // Another station posted between the look and the post: its run goes on alone.
        end.finish();
        // Its result is not needed, the run ends either way; should the other notice be gone by
        // now, nothing is told.
        TellNoticeFound(station, steps);
        return;
    }

    // Sets the shared step name first, so that a fault is reported under the step that raised it.
    // Caption and action share one guard: a caption that throws also skips its action.
    const auto runStep = [&](const QString& name, const QString& caption, const std::function<void()>& action) {
        step = name;
        guarded(step, note, [&] {
            if (steps.showCaption)
                steps.showCaption(QStringLiteral("Performing AutoArchive -- ") + caption);
            if (action)
                action();
        });
    };
    runStep(Callsheets, QStringLiteral("Callsheets"), steps.archiveCallsheets);
    runStep(ScheduleList, QStringLiteral("ScheduleList"), steps.archiveScheduleList);
    runStep(ArFile, QStringLiteral("A/R File"), steps.purgeReceivables);
    runStep(PartsProcess, QStringLiteral("PartsProcess Files"), steps.purgeParts);
    runStep(JobFiles, QStringLiteral("Job Files"), steps.archiveJobs);

    step = UpdatingOthers;
    QString successes;
    QString failures;
    // Tested here because guarded sees only the lambda, which is never empty, and could not pass
    // over a missing copy step.
    if (steps.copyToStations)
        guarded(step, note, [&] { steps.copyToStations(successes, failures, note); });
    guarded(step, note, steps.unloadNarration);

    step = FinishingUp;
    // Called by name rather than left to the destructor, so that its faults reach the note before
    // the report is made from it.
    guarded(step, note, [&] { end.finish(); });
    if (steps.letEventsRun)
        steps.letEventsRun();

    const AutoArchiveReport report = AutoArchiveReportOf(note, successes, failures);
    dialogs.message(report.text, Buttons::Ok, report.icon, AutoArchiveReportTitle);

    if (steps.colorCallsheets)
        steps.colorCallsheets();

    // A missing stamp is handed on as nullopt, which gives the box warning of no backups instead
    // of an age reckoned from an invalid date.
    const QFileInfo stamp(BackupStampPath(station));
    const BackupCheckBox box =
        BackupCheckOf(stamp.exists() ? std::optional<QDateTime>(stamp.lastModified()) : std::nullopt,
                      realNowOf(steps));
    dialogs.message(box.text, Buttons::Ok, box.icon, box.title);
}

AutoArchiveReport AutoArchiveReportOf(const QString& note, const QString& successes, const QString& failures)
{
    AutoArchiveReport report;
    QString& t = report.text;
    // One fault line in the note is enough for the fault form; the text below, which speaks of
    // success, is reached only with an empty note.
    if (!note.isEmpty()) {
        report.icon = Icon::Exclamation;
        t = QStringLiteral("Encountered the following fault(s) while running AutoArchive:") + CrLf + CrLf + note + CrLf +
            QStringLiteral("For such reason, some of the processes may not have completed correctly.");
        if (!successes.isEmpty() || !failures.isEmpty())
            t += CrLf + QStringLiteral("Nonetheless, efforts to update other stations were as follows:") + CrLf;
        if (!successes.isEmpty())
            t += CrLf + QStringLiteral("Succeeded:") + CrLf + successes;
        if (!failures.isEmpty())
            t += CrLf + QStringLiteral("Failed:") + CrLf + failures;
        return report;
    }
    report.icon = Icon::Information;
    t = QStringLiteral("Successfully completed the nightly routine, invoking archive/purge procedures in the Callsheets, "
                       "ScheduleList, A/R file, PartsProcess files and the JobsCurrent file.  CstmrDbase indexes "
                       "were updated to this station");
    // Finishes the sentence begun above: either the stations copied to follow, or "only" closes
    // it.
    if (!successes.isEmpty())
        t += QStringLiteral(", and copied to the following: ") + CrLf + CrLf + successes + CrLf;
    else
        t += QStringLiteral(" only.  ");
    // Begins in the middle of a sentence; it continues "if you need for it" or "if you need for
    // them", so the wording of those must be changed together with this.
    const QString tail =
        QStringLiteral(" to have current Indexes for use today, you may copy the Indexes over manually using Windows "
                       "Explorer or similar means (the applicable files are the five that you'll find within the "
                       "'\\wf\\cstmrdbs' folder on each station).  Or, if the underlying problem is corrected, you "
                       "may manually invoke the Auto-Archive process to run again, using the feature found under "
                       "'File Functions' in the MainMenu.") +
        CrLf;
    // Chooses between no remark on failures, the singular wording and the plural one.
    const qsizetype failed = entryCount(failures);
    if (failed == 0)
        t += CrLf + QStringLiteral("(if there are any other stations that should have been updated but were not, "
                                   "consult your manual to learn possible reasons why)");
    else if (failed == 1)
        t += QStringLiteral("However, one station was not accessible (as shown below), so its CstmrDbase Indexes were "
                            "not updated:") +
             CrLf + CrLf + failures + CrLf +
             QStringLiteral("If this station needs to have current CstmrDbase Indexes, you should in the future make "
                            "sure it is accessible for updating when the Auto-Archive event runs (12:30 each "
                            "morning).  In the meantime, if you need for it") +
             tail;
    else
        t += QStringLiteral("However, some stations were not accessible (as follows), so their CstmrDbase Indexes "
                            "were not updated:") +
             CrLf + CrLf + failures + CrLf +
             QStringLiteral("If these stations need to have current CstmrDbase Indexes, you should in the future make "
                            "sure they are accessible for updating when the Auto-Archive event runs (12:30 each "
                            "morning).  In the meantime, if you need for them") +
             tail;
    return report;
}

QString BackupStampPath(const Station& station)
{
    // Joined with no separator between, so the folder's path has to end in one.
    return resolveCaseInsensitive(station.folders.NetDataFolder + QStringLiteral("BckupNtc"));
}

BackupCheckBox BackupCheckOf(const std::optional<QDateTime>& stampModified, const QDateTime& realNow)
{
    BackupCheckBox box;
    if (!stampModified) {
        box.icon = Icon::Exclamation;
        box.title = QStringLiteral("WARNING: NO BACKUPS");
        box.text = QStringLiteral("It appears you've not setup 'DaDevizez' (or at least a current version thereof) to "
                                  "provide data security.  We strongly suggest doing so.");
        return box;
    }
    // The minute boundaries passed from the stamp to now, as hours with one decimal;
    // every comparison is made on that one-decimal value.
    const auto minuteOf = [](const QDateTime& moment) {
        // Rounds down to whole minutes since 1970: a stamp at 10:00:50 and a now of 10:02:10 are 2
        // minutes apart, though only 80 seconds have passed.
        return qint64(std::floor(double(moment.toSecsSinceEpoch()) / 60.0));
    };
    const qint64 minutes = minuteOf(realNow) - minuteOf(*stampModified);
    const QString age = FormatNumber(double(minutes) / 60.0, QStringLiteral("##0.0"));
    // Read back from the shown text so that box and decision agree: 1080 minutes give "18.0",
    // which is not over 18, while 1086 give "18.1" and count as stale.
    const double hours = age.toDouble();
    const QString at = FormatDate(*stampModified, QStringLiteral("hh:nn am/pm"));
    const QString on = FormatDate(*stampModified, QStringLiteral("mm/dd/yy"));
    if (hours > 18) {
        box.icon = Icon::Critical;
        box.title = QStringLiteral("WARNING: BACKUPS ARE STALE");
        box.text = QStringLiteral("It appears  'DaDevizez' has not run in ") + age + QStringLiteral(" hours, since ") +
                   at + QStringLiteral(" on ") + on +
                   QStringLiteral(".  If you want up-to-date data security (this is important), please see that it "
                                  "runs regularly from one of your stations.");
    } else if (hours < -1.5) {
        box.icon = Icon::Critical;
        box.title = QStringLiteral("Warning: Curious Timing On DiVezara Activity");
        box.text = QStringLiteral("The date and time found for the last operation of 'DaDevizez' is ") + at +
                   QStringLiteral(" on ") + on +
                   QStringLiteral(" -- which (according to the present setting on this computer's clock, at least) "
                                  "is ") +
                   QString::number(-hours) +
                   QStringLiteral(" hours IN THE FUTURE.  You probably should investigate to determine why this "
                                  "discrepancy.");
    } else {
        // Reached for ages from -1.5 to 18 hours, both ends included.
        box.icon = Icon::None;
        box.title = QStringLiteral("Confirming Current Operation of DiVezara . . .");
        box.text = QStringLiteral("DiVezara last did its job just ") + age + QStringLiteral(" hours ago, at ") + at +
                   QStringLiteral(" on ") + on + QStringLiteral(".");
    }
    return box;
}

} // namespace wf
