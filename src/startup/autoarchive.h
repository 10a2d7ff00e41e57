#pragma once

#include "core/catalogue.h"
#include "platform/dialogs.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace wf {

class Station;

// ---- The nightly auto-archive -------------------------------------------------------
//
// One station's unattended clean-up at 12:30 (or from the menu): the archiving notice
// posted, the archive or purge of the call sheets, the schedule list, the receivables,
// the parts requests and the jobs in that order, the rebuilt customer-database indexes
// copied to the listed stations, the notice withdrawn, one report box and the check of
// the backup stamp. The steps themselves are other subsystems' unattended entries; the
// forms layer hands them in.

// The step names, in order; the current one begins each of the run's own fault lines.
namespace autoarchive {
inline const QString CheckingOthers = QStringLiteral("CheckingOthers");
inline const QString GivingNotice = QStringLiteral("GivingNotice");
inline const QString Callsheets = QStringLiteral("Callsheets");
inline const QString ScheduleList = QStringLiteral("ScheduleList");
inline const QString ArFile = QStringLiteral("A/R File");
inline const QString PartsProcess = QStringLiteral("PartsProcess");
inline const QString JobFiles = QStringLiteral("Job Files");
inline const QString UpdatingOthers = QStringLiteral("UpdatingOthers:");
inline const QString FinishingUp = QStringLiteral("FinishingUp");
} // namespace autoarchive

inline const QString AutoArchiveReportTitle = QStringLiteral("Report on Auto-Archive Action");

// What the run drives. Every step may be left empty (it is then passed over).
struct AutoArchiveSteps {
    // Shows the narration bar with the caption and holds it for its reading time.
    std::function<void(const QString& caption)> showCaption;
    std::function<void()> archiveCallsheets;
    std::function<void()> archiveScheduleList;
    std::function<void()> purgeReceivables;
    std::function<void()> purgeParts;
    std::function<void()> archiveJobs;
    // The copy of the customer-database indexes to the listed stations: fills the two
    // lists and adds its own faults to the note. It withdraws the notice itself.
    std::function<void(QString& successes, QString& failures, QString& note)> copyToStations;
    std::function<void()> unloadNarration;
    // Sets or clears the station's ArchivingInProgress.
    std::function<void(bool)> setArchivingInProgress;
    // What ends every run that posted its notice, however it ends: the flag cleared,
    // this station's own notice withdrawn (another station's stays) and the
    // customer-database files open again.
    std::function<void()> endRun;
    std::function<void()> colorCallsheets;
    std::function<void()> letEventsRun;
    // The real time the backup stamp's modification time is compared with.
    std::function<QDateTime()> realNow;
};

// Stands in for the station's dialogs while it lives, in a step of the run: what would be
// shown is kept for the run's report, nobody being at the screen to answer it. A question
// takes its default answer, as Enter on the box gives it (the repeated read errors of a
// sheet are passed over rather than ending the program, as a timed run must). An open
// whose retries are spent asks nothing either: it fails its step at once, rather than
// trying again for ever on the default answer.
class AutoArchiveReportDialogs : public DialogHost {
public:
    explicit AutoArchiveReportDialogs(Station& station);
    AutoArchiveReportDialogs(const AutoArchiveReportDialogs&) = delete;
    AutoArchiveReportDialogs& operator=(const AutoArchiveReportDialogs&) = delete;
    ~AutoArchiveReportDialogs() override;

    DialogReply ask(const DialogRequest& request) override;

    // What would have been shown, in order.
    QStringList told;
    // Each text told as a line of the report: `within`, the text and CR LF.
    QString noteLines(const QString& within) const;

private:
    Station& station_;
    DialogHost* shown_;
    UnattendedOpens unattended_;
};

// One step's work with nobody at the screen: `run` under AutoArchiveReportDialogs, what
// it would have shown coming back as lines of the run's report, each `within`, the text
// and CR LF. When `leftForNextRun` is not empty nothing is run, and it comes back as the
// one line: why the step waits for the next run.
QString RunStepForTheReport(Station& station, const QString& within, const QString& leftForNextRun,
                            const std::function<void()>& run);

// The run. `note` is the station's ScheduleArchiveNote (emptied first; the steps add
// their faults to it). A notice another station posted is told and kept, and nothing is
// archived (one older than two hours may go after asking); a notice of this
// installation's own is told and removed, and nothing is archived. The notice is
// created only where none is, so two stations never run together. A step that throws
// adds its fault line and the run goes on.
void RunAutoArchive(Station& station, QString& note, const AutoArchiveSteps& steps);

// Posts this station's archiving notice only when no notice is there (checked and
// written under the notice's write section); false when one was there already.
bool PostArchivingNoticeExclusively(Station& station);

// One fault line of the run itself: "<step>:  Error # <n> (<description>)" and CR LF.
QString AutoArchiveFaultLine(const QString& step, int number, const QString& description);

// The report box's text and its icon.
struct AutoArchiveReport {
    QString text;
    Icon icon = Icon::Information;
};
AutoArchiveReport AutoArchiveReportOf(const QString& note, const QString& successes, const QString& failures);

// The box the backup check shows for the stamp's modification time (nothing: no
// stamp) at `realNow`.
struct BackupCheckBox {
    QString title;
    QString text;
    Icon icon = Icon::None;
};
BackupCheckBox BackupCheckOf(const std::optional<QDateTime>& stampModified, const QDateTime& realNow);
// The stamp file BckupNtc in the net-data folder, found without regard to case.
QString BackupStampPath(const Station& station);

} // namespace wf
