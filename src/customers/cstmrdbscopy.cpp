/*
 * Carries this station's customer-database files to the other stations' trees and reports how it
 * went. A copy run posts the archiving notice, closes the station's own files, reads the set under
 * its write sections into snapshot files, and sends that snapshot to one configured drive after
 * another. Each target adds a line to the successes or failures text, so one target's file error
 * does not stop the next. The cleanup runs once however the run ends, and before any box is shown.
 */
#include "customers/cstmrdbscopy.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/fileset.h"
#include "core/station.h"
#include "files/cstmrdbs.h"
#include "platform/dialogs.h"
#include "platform/ending.h"
#include "startup/copyupdates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <vector>

namespace wf {

namespace {

// Ticks of the other stations' main windows, which close their copies at the next
// one-second tick after the notice appears.
constexpr int StationTickTicks = 10;
// Attempts at a target whose files its station still holds open.
constexpr int HeldTargetAttempts = 3;

// The copy sends a snapshot of this station's set, so that a copy arriving here from
// another station meanwhile cannot mix two sets on the way out.
QStringList writeSnapshot(Station& station)
{
    // Declared outside the try so that the handler can remove whatever was written before a
    // failure.
    QStringList paths;
    try {
        // The snapshot keeps the order of the set as read, because copyToTarget pairs its files
        // with the copy items by position.
        for (const CstmrDbaseFileRead& file : ReadCstmrDbaseSet(station)) {
            const QString path = station.folders.LocalDataFolder + QFileInfo(file.path).fileName() +
                                 QStringLiteral(".Snd");
            // Listed before it is written, so a write that fails halfway has its file removed too.
            paths.append(path);
            writeFileAtomically(path, file.bytes);
            // The rewritten file would carry the present time; the time of the original is put
            // back on it. A missing original has no valid time and goes out as an empty file. If
            // the reopening fails, the copy keeps the time of its writing.
            QFile written(path);
            if (file.modified.isValid() && written.open(QIODevice::ReadWrite))
                written.setFileTime(file.modified, QFileDevice::FileModificationTime);
        }
    } catch (...) {
        for (const QString& path : paths)
            QFile::remove(path);
        throw;
    }
    return paths;
}

// Sends the snapshot to one drive, trying again only while the target answers "permission denied".
// Any other FileError, or the last refused attempt, goes to the caller, which turns it into a
// failure line.
void copyToTarget(Station& station, const StationDrive& drive, const QStringList& snapshot)
{
    // The items name this station's live files as sources; each source is replaced by the snapshot
    // file at the same position, while the rest of the item stays as CopyItems made it.
    QList<CopyItem> items = CopyItems(station, CopyMode::CstmrDbase, drive);
    for (int i = 0; i < items.size() && i < snapshot.size(); ++i)
        items[i].source = snapshot[i];
    for (int attempt = 1;; ++attempt) {
        try {
            CopySet(station, items);
            return;
        } catch (const FileError& e) {
            // With three attempts, refusals 1 and 2 each lead to a wait of 10 ticks and refusal 3
            // is thrown, so a held target costs 20 ticks of waiting at most.
            if (e.number() != err::PermissionDenied || attempt == HeldTargetAttempts)
                throw;
        }
        station.wait.WaitTicks(StationTickTicks);
    }
}

// The per-target work over the configured drives in letter order: this station's
// own drive and drives of no listed station are passed over.
void copyToEveryStation(Station& station, const QStringList& snapshot, QString& successes, QString& failures)
{
    const QList<StationDrive> drives = StationDrives(station);
    const QString own = ProgramDrive(station);
    for (auto it = station.config.driveMounts.cbegin(); it != station.config.driveMounts.cend(); ++it) {
        // Upper case is needed for the exact comparison with the listed stations' letters further
        // down.
        const QString letter = it.key().toUpper();
        if (letter.compare(own, Qt::CaseInsensitive) == 0)
            continue;
        // Tested before the lookup among the listed stations, so a drive that is not ready is
        // reported even when no listed station belongs to it.
        if (!QFileInfo(it.value()).isDir()) {
            failures += CopyFailureLine(letter, QStringLiteral("drive not ready"));
            continue;
        }
        // Points into `drives`, which outlives the loop.
        const StationDrive* drive = nullptr;
        for (const StationDrive& d : drives)
            if (d.letter == letter)
                drive = &d;
        if (!drive)
            continue;
        if (!QFileInfo(findInFolder(drive->treeFolder + QLatin1Char('/'), QStringLiteral("CstmrDbs"))).isDir()) {
            failures += CopyFailureLine(letter, QStringLiteral("path not found"));
            continue;
        }
        // Only a FileError is kept to its target; any other exception leaves the loop, and the
        // remaining drives get no copy.
        try {
            copyToTarget(station, *drive, snapshot);
            successes += CopySuccessLine(letter);
        } catch (const FileError& e) {
            failures += CopyFailureLine(letter, e.description());
        }
    }
}

} // namespace

// Finishes stopped renames only in the folder of the first path, so all paths must lie in one
// folder. Each path is resolved before its section is taken, so that the lock and the read use the
// same name. The sections end when the function returns.
QList<CstmrDbaseFileRead> ReadCstmrDbaseFiles(Station& station, const QStringList& paths)
{
    std::vector<ExclusiveWriteSection> held;
    QStringList live;
    for (const QString& path : paths) {
        live.append(resolveCaseInsensitive(path));
        held.emplace_back(station, live.constLast());
    }
    // A copy into this folder stopped between its renames left some files new and some
    // old: read so, the entries of one set would go out, or be merged, with the indexes
    // of another.
    if (!live.isEmpty())
        CompleteFileSetRenames(folderOfPath(live.constFirst()));
    QList<CstmrDbaseFileRead> files;
    for (const QString& path : live) {
        // Looked up only after the renames are finished, so that presence and time belong to the
        // completed set.
        const QFileInfo info(path);
        files.append({path, info.isFile() ? readWholeFile(path) : QByteArray(),
                      info.isFile() ? info.lastModified() : QDateTime()});
    }
    return files;
}

QList<CstmrDbaseFileRead> ReadCstmrDbaseSet(Station& station)
{
    const DataFilePaths& p = station.paths;
    return ReadCstmrDbaseFiles(station, {p.CstmrDbsPath, p.CmbNmNdxPath, p.CmbAdNdxPath, p.CmbTlNdxPath, p.InvNdxPath});
}

void EndCstmrDbaseCopy(Station& station, const CstmrDbaseCopyWindows& windows)
{
    if (windows.setArchivingInProgress)
        windows.setArchivingInProgress(false);
    if (windows.removeBanner)
        windows.removeBanner();
    // A notice that cannot be withdrawn must not keep the station's own files from being opened
    // again below.
    try {
        WithdrawOwnArchivingNotice(station);
    } catch (const FileError&) {
    }
    // CstmrDbs stands for the whole set here: when it is open, nothing is reopened.
    if (!station.catalogue.isOpen(cstmrdbs::CstmrDbs))
        station.catalogue.OpenCstmrDbaseFiles();
}

QString CopySuccessLine(const QString& drive)
{
    return QStringLiteral("     ") + drive + QStringLiteral("\r\n");
}

QString CopyFailureLine(const QString& drive, const QString& reason)
{
    return QStringLiteral("     ") + drive + QStringLiteral(" (") + reason + QStringLiteral(")\r\n");
}

// Leaves out the paragraph of an empty list; with both empty, only the first and last paragraphs
// remain.
QString CopyUpdateReportText(const QString& successes, const QString& failures)
{
    QString text = QStringLiteral("Completed work on this station, and brought its CstmrDbase indexes up-to-date.\r\n\r\n");
    if (!successes.isEmpty())
        text += QStringLiteral("Also, successfully transmitted copies of the now current CstmrDbase indexes to:\r\n\r\n") +
                successes + QStringLiteral("\r\n");
    if (!failures.isEmpty())
        text += QStringLiteral("But failed to transmit copies to:\r\n\r\n") + failures + QStringLiteral("\r\n");
    text += QStringLiteral(
        "Please note this station can only update to those other network drives that are mapped to it [i.e., such "
        "that they can be accessed from here via a DRIVE LETTER]).  If there are any others that should have been "
        "updated, but were not, please consult your manual.");
    return text;
}

void CopyCstmrDbaseToStations(Station& station, QString& successes, QString& failures, QString& errorLog,
                              bool showReport, const CstmrDbaseCopyWindows& windows)
{
    const auto setArchiving = [&windows](bool on) {
        if (windows.setArchivingInProgress)
            windows.setArchivingInProgress(on);
    };
    if (windows.showBanner)
        windows.showBanner(QStringLiteral("Copying Updated CstmrDbase Indexes to other stations"));

    // However the copy ends: the flag cleared, the banner gone, this station's own
    // files open again and its own notice withdrawn (another station's stays).
    struct Finish {
        Station& station;
        const CstmrDbaseCopyWindows& windows;
        // Lets the cleanup be called early, before a box, without the destructor running it a
        // second time.
        bool done = false;
        void operator()()
        {
            if (done)
                return;
            done = true;
            EndCstmrDbaseCopy(station, windows);
        }
        ~Finish() { (*this)(); }
    } finish{station, windows};

    try {
        // A notice out of reach may be another station's at work: the copy fails, told, rather than post over it.
        const FileLook notice = lookAtFile(station.paths.ArchvngNtcPath);
        if (notice.presence == Presence::OutOfReach)
            throw FileError(notice.error, station.paths.ArchvngNtcPath);
        // With a notice already there, the flag, the posting and the wait are all skipped, and the
        // copy starts at once.
        if (notice.presence == Presence::NotThere) {
            PostArchivingNotice(station);
            setArchiving(true);
            station.wait.WaitTicks(StationTickTicks);
        }
        station.catalogue.CloseCstmrDbaseFiles();
        const QStringList snapshot = writeSnapshot(station);
        // Holds a reference, so it must stay declared after `snapshot`. It removes the files on
        // leaving the try block, before a handler shows its box.
        struct RemoveSnapshot {
            const QStringList& paths;
            ~RemoveSnapshot()
            {
                for (const QString& path : paths)
                    QFile::remove(path);
            }
        } removeSnapshot{snapshot};
        copyToEveryStation(station, snapshot, successes, failures);
    } catch (const ProgramEnded&) {
        // The ending of the program passes through untold; the destructor of `finish` still cleans
        // up.
        throw;
    } catch (...) {
        int number = err::DeviceIoError;
        QString description;
        try {
            // Thrown again to sort it by type. Only a FileError brings its own number; the others
            // are told under DeviceIoError.
            throw;
        } catch (const FileError& e) {
            number = e.number();
            description = e.description();
        } catch (const std::exception& e) {
            description = QString::fromLocal8Bit(e.what());
        } catch (...) {
            description = errorDescription(number);
        }
        // Done before the box, so that the notice is gone and the files are open while the user
        // reads it.
        finish();
        if (showReport)
            station.env.dialogs->tell(
                QStringLiteral("Encountered error # %1 (%2) while attempting to update other stations.  For this "
                               "reason, one or more probably have not had their CstmrDbase indexes properly updated.")
                    .arg(number)
                    .arg(description),
                Icon::None, QStringLiteral("Update to others failed"));
        else
            errorLog += QStringLiteral("UpdatingOthers-InSub:::  Error # %1 (%2)\r\n").arg(number).arg(description);
        return;
    }
    finish();
    // Without the report, the caller learns the outcome from the successes and failures texts
    // alone.
    if (showReport)
        station.env.dialogs->tell(CopyUpdateReportText(successes, failures), Icon::None,
                                  QStringLiteral("Update Report:"));
}

} // namespace wf
