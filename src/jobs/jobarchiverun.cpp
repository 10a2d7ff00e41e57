#include "jobs/jobarchiverun.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
#include "customers/cstmrdbsbuild.h"
#include "platform/dialogs.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>

#include <optional>
#include <vector>

namespace wf {

namespace {

constexpr int JobStatusOffset = 6;

// Gives the archive and its log back the lengths they had before the run; the error
// the run met is the one told, so these calls' own are not.
void takeBackJobArchive(Catalogue& files, qint64 archiveLength, qint64 logLength)
{
    try {
        if (!files.isOpen(wipfile::WipFileArc))
            files.OpenJobsCurrentAuxiliaryFiles();
        files.setLength(wipfile::WipFileArc, archiveLength);
        files.setLength(wipfile::WipFileLog, logLength);
    } catch (const FileError&) {
    }
    try {
        files.CloseJobsCurrentAuxiliaryFiles();
    } catch (const FileError&) {
    }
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
        old = fileExists(paths.WipFilePath) ? readWholeFile(paths.WipFilePath) : QByteArray();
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
    for (qint64 i = 0; i < count; ++i) {
        const char* slot = old.constData() + i * JobRecord::Length;
        const qint16 status = qFromLittleEndian<qint16>(slot + JobStatusOffset);
        switch (ClassifyJobForArchive(status, station.net.NoSalesFunction, station.net.LearningStepLevel)) {
        case JobArchiveFate::Keep: kept.append(slot, JobRecord::Length); break;
        case JobArchiveFate::Drop: ++outcome.dropped; break;
        case JobArchiveFate::Archive: {
            const JobRecord job = JobRecord::fromRecord(QByteArray(slot, JobRecord::Length));
            offsets.push_back(appended.size());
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
        archiveLength = files.lengthOf(wipfile::WipFileArc);
        logLength = files.lengthOf(wipfile::WipFileLog);
        // The log counts whole entries; a torn last entry is written over.
        const qint64 firstNumber = logLength / 4 + 1;
        if (!appended.isEmpty())
            files.putBytes(wipfile::WipFileArc, archiveLength + 1, appended);
        for (size_t k = 0; k < offsets.size(); ++k) {
            RecordWriter entry;
            entry.int32(qint32(archiveLength + 1 + offsets[k]));
            files.putRecord(wipfile::WipFileLog, firstNumber + qint64(k), entry.data());
        }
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
            takeBackJobArchive(files, archiveLength, logLength);
            QFile::remove(paths.WipFileTmpPath);
            dialogs.tell(ArchiveReplaceFailureText(error.description(), paths.WipFileTmpPath, paths.WipFilePath));
            return outcome;
        }
    } catch (const FileError& error) {
        if (archiveLength >= 0)
            takeBackJobArchive(files, archiveLength, logLength);
        else
            closeJobFilesQuietly(files);
        dialogs.tell(ArchiveBackupFailureText(error.description(), paths.WipFilePath, paths.WipFileBakPath));
        return outcome;
    }
    jobs->release();
    outcome.lockHeldMilliseconds = double(held.nsecsElapsed()) / 1e6;
    outcome.completed = true;

    UpdateCustomerDbaseAfterArchive(station, updateFailed, hooks.inform);
    return outcome;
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

QString ArchiveTempDeleteFailureText(const QString& error, const QString& temp)
{
    return QStringLiteral("Encountered a '") + error + QStringLiteral("' while attempting to delete your '") + temp +
           QStringLiteral("', file, preparatory to archiving the job records (evidently, another machine must be "
                          "stuck with that file left open).  For that reason, your JobRecords have not been "
                          "archived.");
}

QString ArchiveReplaceFailureText(const QString& error, const QString& temp, const QString& wipFile)
{
    return QStringLiteral("Encountered a '") + error + QStringLiteral("' while attempting to copy '") + temp +
           QStringLiteral("' to '") + wipFile +
           QStringLiteral("' (evidently, another machine must have opened one of these files during the process).  "
                          "For that reason, your JobRecords have not been archived.");
}

} // namespace wf
