#pragma once

#include "files/jobrecord.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace wf {

class Catalogue;
class Station;

// What the archive run does with one job.
enum class JobArchiveFate { Keep, Archive, Drop };

// Reads the decimal text of the status (a minus sign included) digit by digit from the
// left: a 9 drops the job at once; an 8, or a 7 when there is no sales function or the
// learning step is 1 to 4, archives it (unless a later 9 drops it); otherwise it is kept.
JobArchiveFate ClassifyJobForArchive(qint16 status, bool noSalesFunction, int learningStepLevel);

// The archived form of a job: its invoice number, origin date, desk and its 16 texts
// trimmed of blanks at both ends.
ArchivedJobRecord ArchivedFromJob(const JobRecord& job);

// Appends a job to the open job archive: the record at the end of WipFile.Arc, then its
// 1-based position as the next record of WipFile.Log. Gives the new archived job's
// number. Throws FileError.
qint64 AppendToArchive(Catalogue& files, const JobRecord& job);

// What the archive run tells and where a test makes it fail.
struct JobArchiveRunHooks {
    // A line of the JobsCurrent window's information label (the window shows it and
    // lets it be seen).
    std::function<void(const QString&)> inform;
    // Called after the archive and its log are written and before WipFile is replaced.
    std::function<void()> beforeReplace;
    // Called after the jobs are appended to the archive and its log, before the working
    // copy is written.
    std::function<void()> afterAppend;
    // Called before a failed run cuts a file back, with its path.
    std::function<void(const QString&)> beforeCut;
};

struct JobArchiveRunOutcome {
    bool completed = false;  // WipFile holds the kept jobs and the archive the others
    qint64 kept = 0;
    qint64 archived = 0;
    qint64 dropped = 0;
    // How long WipFile's exclusive write section was held (a speed figure).
    double lockHeldMilliseconds = 0;
};

// The archive run over WipFile as it stands (the station's job files closed first):
// WipFile.Bak receives the file, the jobs to archive are appended to the archive, the
// kept jobs become WipFile.Tmp and then WipFile itself, and the customer database is
// brought up to date (updateFailed set when that fails). WipFile's exclusive write
// section is held from its read to its replacement, so a job another station makes
// meanwhile waits and lands in the new file. The lengths of WipFile.Arc and WipFile.Log
// are noted at the start and both are cut back when anything fails before the new file
// is in place (a cut that fails is left to the next run, which makes it first), so a
// rerun never archives a job twice. A failure is told (messages A, B
// and C, or the file that failed while the archive was written) and leaves the run
// incomplete.
JobArchiveRunOutcome ArchiveJobRecords(Station& station, bool& updateFailed, const JobArchiveRunHooks& hooks = {});

// The "Job Files" step of the nightly auto-archive, with nobody at the screen: the
// archive run of ArchiveJobRecords, the customer database brought up to date after it,
// asking nothing and showing nothing. `windowEditsPending`: the JobsCurrent window holds
// edits its save could not write, which nobody is there to settle and which the run's
// new numbering of the slots would leave nowhere to go; the run then waits for the next
// night. `note` is what the run's report is to say, a line for each message ending in
// CR LF.
struct UnattendedJobArchive {
    JobArchiveRunOutcome run;  // completed false when no run was made or it failed
    QString note;
};
UnattendedJobArchive ArchiveJobsUnattended(Station& station, bool windowEditsPending);
// The beginning of each of the step's lines in the run's report.
extern const QString JobArchiveStepWithin;

// Finishes a run that was stopped after writing the archive and before replacing
// WipFile: the archive and its log lose what that run appended while WipFile still
// holds those jobs (the next run does the same first). Nothing without a journal.
// False when the journal's lengths would cut more than that run's whole records:
// nothing is cut and the journal stays (a run then refuses to start). Throws FileError.
bool FinishInterruptedJobArchive(Station& station);

// The texts of the run's questions and messages.
QString ArchiveCautionText(int stationCount);
QString ArchiveWarningText();
QString ArchiveBackupFailureText(const QString& error, const QString& wipFile, const QString& backup);
// A failure while the archive, its log or the working copy are written: the file that
// failed, and that the archive was taken back or, when `notTakenBack` names files that
// still hold part of the run's additions, that the next run takes those back.
QString ArchiveStepFailureText(const QString& error, const QString& file, const QStringList& notTakenBack = {});
// The files that still hold part of a failed run's additions, and that the next run
// takes those back.
QString ArchiveNotTakenBackText(const QStringList& notTakenBack);
QString ArchiveTempDeleteFailureText(const QString& error, const QString& temp);
QString ArchiveReplaceFailureText(const QString& error, const QString& temp, const QString& wipFile,
                                  const QStringList& notTakenBack = {});

} // namespace wf
