#include "jobs/jobarchiverun.h"

#include "core/fileio.h"
#include "core/catalogue.h"
#include "core/archiverun.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
#include "customers/cstmrdbsbuild.h"
#include "platform/dialogs.h"
#include "startup/autoarchive.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QtEndian>

#include <optional>
#include <vector>

namespace wf {

namespace {

constexpr int JobStatusOffset = 6;

QString jobRunJournalPath(const DataFilePaths& paths)
{
    return paths.WipFileArcPath + QStringLiteral(".run");
}

// What tells a job in WipFile apart from every other: its number, origin moment and
// customer name as stored. (WipFile's identity cannot: other stations replace it whole
// when they insert a job.) A job renumbered after the stop is not recognised and stays
// archived twice, which loses nothing; a key matching another job would cut a job out
// of the archive that WipFile no longer holds, so the key takes all three.
QByteArray jobKey(const char* slot)
{
    return QByteArray(slot, 4).toHex() + QByteArray(slot + 8, 8).toHex() + QByteArray(slot + 18, 50).toHex();
}

// The journal of a run (see archiverun.h): the archive's and the log's lengths before
// its appends, then the key of each job it archives, a line each.
void writeJobRunJournal(const DataFilePaths& paths, qint64 archiveLength, qint64 logLength,
                        const QList<QByteArray>& keys)
{
    QByteArray text = QByteArray::number(archiveLength) + ' ' + QByteArray::number(logLength) + "\r\n";
    for (const QByteArray& key : keys)
        text += key + "\r\n";
    writeFileAtomically(jobRunJournalPath(paths), text);
}

// A run stopped after its appends and before WipFile was replaced: while WipFile still
// holds a job the run archived, the archive and its log go back to the lengths the
// journal holds. Those lengths are trusted only when the cut takes off whole records
// and nothing but the run's own jobs (each cut record begins with the number and origin
// of a job the journal names); otherwise nothing is cut, the journal stays and the
// answer is false. Called with WipFile, the archive and its log locked and the archive
// files open. Throws FileError when a cut fails; the journal then stays.
bool finishInterruptedJobRun(Catalogue& files, const DataFilePaths& paths)
{
    QFile journal(resolveCaseInsensitive(jobRunJournalPath(paths)));
    if (!journal.exists())
        return true;
    if (openForReading(journal)) {
        const QByteArray text = journal.read(MaxArchiveRunJournalBytes + 1);
        journal.close();
        if (text.size() > MaxArchiveRunJournalBytes)
            return false;
        const QList<QByteArray> lines = text.split('\n');
        const QList<QByteArray> lengths = lines.value(0).simplified().split(' ');
        bool archiveOk = false;
        bool logOk = false;
        const qint64 archiveLength = lengths.size() == 2 ? lengths[0].toLongLong(&archiveOk) : -1;
        const qint64 logLength = lengths.size() == 2 ? lengths[1].toLongLong(&logOk) : -1;
        QSet<QByteArray> keys;
        QSet<QByteArray> heads;  // number and origin of each job named
        for (qsizetype k = 1; k < lines.size(); ++k)
            if (const QByteArray key = lines[k].trimmed(); !key.isEmpty()) {
                keys.insert(key);
                heads.insert(key.left(24));
            }
        bool stillThere = false;
        if (archiveOk && logOk && archiveLength >= 0 && logLength >= 0 && !keys.isEmpty()) {
            // A WipFile out of reach is not one without the run's jobs: the cut is judged on it as read.
            const QByteArray wip =
                files.lookForFile(paths.WipFilePath, QLatin1String(openRule(OpenGroup::JobsCurrent).failureEnding))
                ? readWholeFile(paths.WipFilePath)
                : QByteArray();
            for (qsizetype at = 0; !stillThere && at + JobRecord::Length <= wip.size(); at += JobRecord::Length)
                stillThere = keys.contains(jobKey(wip.constData() + at));
        }
        if (stillThere) {
            const qint64 archiveNow = files.lengthOf(wipfile::WipFileArc);
            const qint64 logNow = files.lengthOf(wipfile::WipFileLog);
            const auto positionOf = [&files](qint64 k) {
                return qint64(RecordReader(files.getRecord(wipfile::WipFileLog, k)).int32());
            };
            if (!ArchiveCutFallsOnRunRecords({archiveLength, logLength}, archiveNow, logNow, keys.size(), positionOf))
                return false;
            for (qint64 k = logLength / 4 + 1; k <= logNow / 4; ++k) {
                const qint64 position = positionOf(k);
                if (position < 1 || position + 12 - 1 > archiveNow ||
                    !heads.contains(files.getBytes(wipfile::WipFileArc, position, 12).toHex()))
                    return false;
            }
            if (archiveNow > archiveLength)
                files.setLength(wipfile::WipFileArc, archiveLength);
            if (logNow > logLength)
                files.setLength(wipfile::WipFileLog, logLength);
        }
    }
    RemoveArchiveRunJournal(jobRunJournalPath(paths));
    return true;
}

// Gives the log and the archive back the lengths they had before the run, and then drops
// the run's journal. The error the run met is the one told, so these calls' own are not;
// the answer is the paths of the files that still hold part of what the run appended
// (empty when all was taken back), whose journal then stays for the next run to finish.
// The log is cut first and the archive only after it: log entries left pointing past an
// archive already cut would not fit the journal, and the next run would refuse it.
QStringList takeBackJobArchive(Catalogue& files, const DataFilePaths& paths, qint64 archiveLength,
                               qint64 logLength, const JobArchiveRunHooks& hooks)
{
    struct Part {
        int number;
        const QString& path;
        qint64 length;
    };
    const Part parts[] = {{wipfile::WipFileLog, paths.WipFileLogPath, logLength},
                          {wipfile::WipFileArc, paths.WipFileArcPath, archiveLength}};
    bool cutting = true;
    try {
        if (!files.isOpen(wipfile::WipFileArc))
            files.OpenJobsCurrentAuxiliaryFiles();
    } catch (const FileError&) {
        cutting = false;
    }
    QStringList left;
    for (const Part& part : parts) {
        bool longer = true;
        try {
            longer = files.lengthOf(part.number) > part.length;
            if (longer && cutting) {
                if (hooks.beforeCut)
                    hooks.beforeCut(part.path);
                files.setLength(part.number, part.length);
                longer = false;
            }
        } catch (const FileError&) {
        }
        if (longer) {
            left.append(part.path);
            cutting = false;
        }
    }
    if (left.isEmpty()) {
        try {
            RemoveArchiveRunJournal(jobRunJournalPath(paths));
        } catch (const FileError&) {
            // Everything was taken back: the next run finds nothing to cut and only
            // removes the journal.
        }
    }
    try {
        files.CloseJobsCurrentAuxiliaryFiles();
    } catch (const FileError&) {
    }
    return left;
}

void closeJobFilesQuietly(Catalogue& files)
{
    try {
        files.CloseJobsCurrentFile();
    } catch (const FileError&) {
    }
    try {
        files.CloseJobsCurrentAuxiliaryFiles();
    } catch (const FileError&) {
    }
}

} // namespace

JobArchiveFate ClassifyJobForArchive(qint16 status, bool noSalesFunction, int learningStepLevel)
{
    const bool completedArchives = noSalesFunction || (learningStepLevel >= 1 && learningStepLevel <= 4);
    JobArchiveFate fate = JobArchiveFate::Keep;
    for (const QChar digit : QString::number(status)) {
        if (digit == QLatin1Char('9'))
            return JobArchiveFate::Drop;
        if (digit == QLatin1Char('8') || (digit == QLatin1Char('7') && completedArchives))
            fate = JobArchiveFate::Archive;
    }
    return fate;
}

ArchivedJobRecord ArchivedFromJob(const JobRecord& job)
{
    ArchivedJobRecord archived;
    archived.InvoiceNumber = job.InvoiceNumber;
    archived.OriginDate = job.OriginDate;
    archived.Desk = job.Desk;
    for (int i = 0; i < 16; ++i)
        archived.text(i) = TrimBlanks(job.text(i));
    return archived;
}

qint64 AppendToArchive(Catalogue& files, const JobRecord& job)
{
    const qint64 number = ArchivedJobCount(files) + 1;
    const qint64 position = files.lengthOf(wipfile::WipFileArc) + 1;
    WriteArchivedJobRecord(files, position, ArchivedFromJob(job));
    RecordWriter entry;
    entry.int32(qint32(position));
    files.putRecord(wipfile::WipFileLog, number, entry.data());
    return number;
}

JobArchiveRunOutcome ArchiveJobRecords(Station& station, bool& updateFailed, const JobArchiveRunHooks& hooks)
{
    JobArchiveRunOutcome outcome;
    DialogHost& dialogs = *station.env.dialogs;
    Catalogue& files = station.catalogue;
    const DataFilePaths& paths = station.paths;
    const auto inform = [&hooks](const QString& line) {
        if (hooks.inform)
            hooks.inform(line);
    };

    inform(QStringLiteral("First making a backup copy of the existing file."));
    closeJobFilesQuietly(files);

    // WipFile stays held from its read until the new file is in place, so a job
    // another station makes meanwhile waits for the new file and is never lost.
    std::optional<ExclusiveWriteSection> jobs;
    QByteArray old;
    QElapsedTimer held;
    try {
        jobs.emplace(station, paths.WipFilePath);
        held.start();
        // No jobs only when the server says there is no WipFile: one out of reach stops
        // the run before its backup is written.
        if (files.lookForFile(paths.WipFilePath, QLatin1String(openRule(OpenGroup::JobsCurrent).failureEnding)))
            old = readWholeFile(paths.WipFilePath);
        writeFileAtomically(paths.WipFileBakPath, old);
    } catch (const FileError& error) {
        dialogs.tell(ArchiveBackupFailureText(error.description(), paths.WipFilePath, paths.WipFileBakPath));
        return outcome;
    }

    inform(QStringLiteral("Now reading each item in the old file, and copying into a temporary new file or "
                          "archive, where appropriate."));
    if (QFile::exists(paths.WipFileTmpPath) && !QFile::remove(paths.WipFileTmpPath)) {
        dialogs.tell(ArchiveTempDeleteFailureText(errorDescription(err::PermissionDenied), paths.WipFileTmpPath));
        return outcome;
    }

    // The jobs to archive are written to the archive as one block, then their
    // positions to the log; the kept slots go over as they were read.
    const qint64 count = old.size() / JobRecord::Length;
    QByteArray kept;
    kept.reserve(old.size());
    QByteArray appended;
    std::vector<qint64> offsets;
    QList<QByteArray> archivedKeys;
    for (qint64 i = 0; i < count; ++i) {
        const char* slot = old.constData() + i * JobRecord::Length;
        const qint16 status = qFromLittleEndian<qint16>(slot + JobStatusOffset);
        switch (ClassifyJobForArchive(status, station.net.NoSalesFunction, station.net.LearningStepLevel)) {
        case JobArchiveFate::Keep: kept.append(slot, JobRecord::Length); break;
        case JobArchiveFate::Drop: ++outcome.dropped; break;
        case JobArchiveFate::Archive: {
            const JobRecord job = JobRecord::fromRecord(QByteArray(slot, JobRecord::Length));
            offsets.push_back(appended.size());
            archivedKeys.push_back(jobKey(slot));
            appended += ArchivedFromJob(job).toBytes();
            break;
        }
        }
    }
    outcome.kept = kept.size() / JobRecord::Length;
    outcome.archived = qint64(offsets.size());

    qint64 archiveLength = -1;
    qint64 logLength = 0;
    try {
        ExclusiveWriteSection archive(station, paths.WipFileArcPath);
        ExclusiveWriteSection log(station, paths.WipFileLogPath);
        files.OpenJobsCurrentAuxiliaryFiles();
        if (!finishInterruptedJobRun(files, paths)) {
            files.CloseJobsCurrentAuxiliaryFiles();
            dialogs.tell(ArchiveRunJournalRefusalText(jobRunJournalPath(paths)), Icon::Exclamation);
            return outcome;
        }
        archiveLength = files.lengthOf(wipfile::WipFileArc);
        // A torn last entry of the log is written over, so the journal holds whole ones.
        logLength = files.lengthOf(wipfile::WipFileLog) / 4 * 4;
        writeJobRunJournal(paths, archiveLength, logLength, archivedKeys);
        // The log counts whole entries; a torn last entry is written over.
        const qint64 firstNumber = logLength / 4 + 1;
        if (!appended.isEmpty())
            files.putBytes(wipfile::WipFileArc, archiveLength + 1, appended);
        for (size_t k = 0; k < offsets.size(); ++k) {
            RecordWriter entry;
            entry.int32(qint32(archiveLength + 1 + offsets[k]));
            files.putRecord(wipfile::WipFileLog, firstNumber + qint64(k), entry.data());
        }
        if (hooks.afterAppend)
            hooks.afterAppend();
        files.CloseJobsCurrentAuxiliaryFiles();
        writeFileAtomically(paths.WipFileTmpPath, kept);

        inform(QStringLiteral("Now copying the temporary new file back to the regular operating file."));
        try {
            if (hooks.beforeReplace)
                hooks.beforeReplace();
            jobs->replaceWith(kept);
        } catch (const FileError& error) {
            // The archive is taken back, so the working copy must not be copied over
            // WipFile by hand: the jobs it leaves out would be nowhere.
            const QStringList left = takeBackJobArchive(files, paths, archiveLength, logLength, hooks);
            QFile::remove(paths.WipFileTmpPath);
            dialogs.tell(ArchiveReplaceFailureText(error.description(), paths.WipFileTmpPath, paths.WipFilePath, left));
            return outcome;
        }
    } catch (const FileError& error) {
        QStringList left;
        if (archiveLength >= 0)
            left = takeBackJobArchive(files, paths, archiveLength, logLength, hooks);
        else
            closeJobFilesQuietly(files);
        // The backup copy was made: the message names the file that failed here.
        dialogs.tell(ArchiveStepFailureText(error.description(),
                                            error.fileName().isEmpty() ? paths.WipFileArcPath : error.fileName(), left),
                     Icon::Exclamation);
        return outcome;
    }
    try {
        RemoveArchiveRunJournal(jobRunJournalPath(paths));
    } catch (const FileError&) {
        // WipFile is the new file now: the next run finds the journal naming the old
        // one and only removes it.
    }
    jobs->release();
    outcome.lockHeldMilliseconds = double(held.nsecsElapsed()) / 1e6;
    outcome.completed = true;

    UpdateCustomerDbaseAfterArchive(station, updateFailed, hooks.inform);
    return outcome;
}

const QString JobArchiveStepWithin = QStringLiteral("Within frmWipReview.cmdArchive:  ");

UnattendedJobArchive ArchiveJobsUnattended(Station& station, bool windowEditsPending)
{
    UnattendedJobArchive archive;
    const QString left = windowEditsPending
                             ? QStringLiteral("the JobsCurrent file was not archived, as edits were pending in its window.")
                             : QString();
    archive.note = RunStepForTheReport(station, JobArchiveStepWithin, left, [&] {
        bool updateFailed = false;
        archive.run = ArchiveJobRecords(station, updateFailed);
    });
    return archive;
}

bool FinishInterruptedJobArchive(Station& station)
{
    Catalogue& files = station.catalogue;
    const DataFilePaths& paths = station.paths;
    if (!QFile::exists(resolveCaseInsensitive(jobRunJournalPath(paths))))
        return true;
    const ExclusiveWriteSection jobs(station, paths.WipFilePath);
    const ExclusiveWriteSection archive(station, paths.WipFileArcPath);
    const ExclusiveWriteSection log(station, paths.WipFileLogPath);
    files.OpenJobsCurrentAuxiliaryFiles();
    bool finished = false;
    try {
        finished = finishInterruptedJobRun(files, paths);
    } catch (const FileError&) {
        files.CloseJobsCurrentAuxiliaryFiles();
        throw;
    }
    files.CloseJobsCurrentAuxiliaryFiles();
    return finished;
}

QString ArchiveCautionText(int stationCount)
{
    QString text = QStringLiteral(
        "This procedure will remove and destroy all JobRecords marked for deletion, and will transfer into the "
        "JobsArchived file all JobRecords marked as 'Recorded to SlsJrnl.'  Subsequently, it will run an adjoining "
        "routine to update the CstmrDbase files to your now amended JobsCurrent and JobsArchived files");
    if (stationCount > 1)
        text += QStringLiteral(", and still another procedure to coach you through the process of copying these "
                               "updated CstmrDbase files to other stations");
    text += QStringLiteral(
        ".  Typically, this procedure should be run with some regularity (perhaps as often as once a day, certainly "
        "no more seldom than at least once a week), and when other stations are not operating (such as after "
        "closing hours, for example).  Running the procedure will typically be the task of the Sysop or some person "
        "whom he/she has designated.  Do you wish to proceed?");
    return text;
}

QString ArchiveWarningText()
{
    return QStringLiteral("Do not attempt to interrupt this procedure until it is completed.  Doing so could result "
                          "in corrupted files.  Now, are you sure you're ready to proceed?");
}

QString ArchiveBackupFailureText(const QString& error, const QString& wipFile, const QString& backup)
{
    return QStringLiteral("Encountered a '") + error + QStringLiteral("' while attempting to copy from '") + wipFile +
           QStringLiteral("' to '") + backup +
           QStringLiteral("', just prior to archiving the job records (evidently, another machine must be stuck "
                          "with one of these files left open).  For that reason, your JobRecords have not been "
                          "archived.");
}

QString ArchiveNotTakenBackText(const QStringList& left)
{
    return QStringLiteral("What had been added to '") + left.join(QStringLiteral("' and '")) +
           QStringLiteral("' could not be taken back; the next archive run takes it back before it archives "
                          "anything, so none of your JobRecords will be archived twice.");
}

QString ArchiveStepFailureText(const QString& error, const QString& file, const QStringList& notTakenBack)
{
    const QString failed = QStringLiteral("Encountered a '") + error + QStringLiteral("' with the file '") + file +
                           QStringLiteral("' while archiving the job records.  ");
    if (!notTakenBack.isEmpty())
        return failed + ArchiveNotTakenBackText(notTakenBack);
    return failed + QStringLiteral("Whatever had been added to the JobsArchived file and its log has been taken "
                                   "back, so none of your JobRecords have been archived.");
}

QString ArchiveTempDeleteFailureText(const QString& error, const QString& temp)
{
    return QStringLiteral("Encountered a '") + error + QStringLiteral("' while attempting to delete your '") + temp +
           QStringLiteral("', file, preparatory to archiving the job records (evidently, another machine must be "
                          "stuck with that file left open).  For that reason, your JobRecords have not been "
                          "archived.");
}

QString ArchiveReplaceFailureText(const QString& error, const QString& temp, const QString& wipFile,
                                  const QStringList& notTakenBack)
{
    QString text = QStringLiteral("Encountered a '") + error + QStringLiteral("' while attempting to copy '") + temp +
                   QStringLiteral("' to '") + wipFile +
                   QStringLiteral("' (evidently, another machine must have opened one of these files during the "
                                  "process).  For that reason, your JobRecords have not been archived.");
    if (!notTakenBack.isEmpty())
        text += QStringLiteral("  ") + ArchiveNotTakenBackText(notTakenBack);
    return text;
}

} // namespace wf
