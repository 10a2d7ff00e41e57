/*
 * Finds the drives that hold other stations' program trees, compares their files with this
 * station's, and copies a customer or street file set across; it also posts the archiving notice
 * and switches the backup view. StationDrives yields the drives, CopyItems turns a mode and a
 * drive into source and target paths, CompareStamps judges the set by its first item, and CopySet
 * does the writing. CopySet works in phases that must keep their order: take every write section,
 * finish an interrupted set, write the temporaries, record the renames, rename. The backup
 * functions remember and check a folder, then SetBackupView stores it in the station and has the
 * paths rebuilt.
 */
#include "startup/copyupdates.h"

#include "core/fileio.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/fileset.h"
#include "core/folders.h"
#include "core/format.h"
#include "core/station.h"
#include "core/text.h"
#include "core/writeintent.h"
#include "core/numbers.h"
#include "startup/settings.h"
#include "startup/archivingnotice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace wf {

namespace {

QString generalDate(const QDateTime& moment)
{
    return FormatDate(moment, QStringLiteral("m/d/yyyy h:nn:ss AM/PM"));
}

// Gives no value for a missing path and also for a folder of that name, so callers can treat "no
// stamp" as "no such file".
std::optional<QDateTime> stampOf(const QString& path)
{
    const QFileInfo info(resolveCaseInsensitive(path));
    if (!info.isFile())
        return std::nullopt;
    return info.lastModified();
}

// The station name line 3 of a tree's local settings holds, without its desk number.
QString stationNamedBy(const QString& treeFolder)
{
    QFile file(resolveCaseInsensitive(treeFolder + QStringLiteral("/LclData/LclSttng")));
    if (!openForReading(file))
        return QString();
    // The first two lines are read only to move past them; the name is on the third.
    file.readLine();
    file.readLine();
    QString name = TrimBlanks(QString::fromLatin1(file.readLine()).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')));
    // The last word is dropped only from a name of exactly three words ending in a whole number:
    // "North Branch 2" gives "North Branch", while "Branch 2" is kept as it is.
    if (CountWords(name) == 3 && IsWholeNumber(GetNthWord(name, 3)))
        name = TrimBlanks(RemoveLastWord(name));
    return name;
}

bool namedInNetwork(const Station& station, const QString& name)
{
    // A tree without readable settings gives an empty name, which must not match a blank entry in
    // the station list.
    if (name.isEmpty())
        return false;
    // Station names count from 1, and the second bound keeps the loop within MaxStations even if
    // StationCount is larger.
    for (int i = 1; i <= station.stations.StationCount && i <= StationList::MaxStations; ++i)
        if (station.stations.StationNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString programDrive(const Station& station)
{
    const QString install = QDir(station.folders.InstallFolder).absolutePath();
    for (auto it = station.config.driveMounts.cbegin(); it != station.config.driveMounts.cend(); ++it) {
        const QString mount = QDir(it.value()).absolutePath();
        // The added slash makes the match end at a folder boundary: with a mount "/mnt/c",
        // "/mnt/c/wf" belongs to it but "/mnt/c2/wf" does not. The first mount that matches wins.
        if (install == mount || install.startsWith(mount + QLatin1Char('/')))
            return it.key().toUpper();
    }
    return QString();
}

void removeQuietly(const QStringList& paths)
{
    for (const QString& path : paths)
        QFile::remove(path);
}

// Refused access, a read-only file system and a busy file count as permission denied; any other
// code, such as ENOSPC for a full disk, becomes a device error.
int errorOfErrno(int code)
{
    return (code == EACCES || code == EPERM || code == EROFS || code == EBUSY || code == ETXTBSY)
               ? err::PermissionDenied
               : err::DeviceIoError;
}

// Writes one temporary beside the target, flushed to disk, with the source's time.
QString writeTemporary(const CopyItem& item)
{
    const QString sourcePath = resolveCaseInsensitive(item.source);
    QFile source(sourcePath);
    if (!openForReading(source))
        throw FileError(source.exists() ? err::PermissionDenied : err::FileNotFound, item.source);
    const QByteArray content = source.readAll();
    const QDateTime stamp = QFileInfo(sourcePath).lastModified();
    const QFileInfo target(item.target);
    // The temporary lies in the target's own folder so that the later rename stays within one file
    // system, where it replaces the old file in a single step. For a target "Streets.lst" the name
    // is ".Streets.lst.copy".
    const QString temporary = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".copy");
    QFile out(temporary);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw FileError(out.error() == QFileDevice::PermissionsError ? err::PermissionDenied : err::DeviceIoError,
                        item.target, out.errorString());
    if (out.write(content) != content.size() || !out.flush() || ::fsync(out.handle()) != 0) {
        // The code is saved first because closing and removing the file can overwrite errno.
        const int code = errno;
        out.close();
        QFile::remove(temporary);
        throw FileError(errorOfErrno(code), item.target, out.errorString());
    }
    // The time is set after the last write, since a later write would move it again. CompareStamps
    // relies on it: after a copy both sides carry the same stamp and compare as Same.
    out.setFileTime(stamp, QFileDevice::FileModificationTime);
    out.close();
    return temporary;
}

} // namespace

QString ProgramDrive(const Station& station)
{
    return programDrive(station);
}

QString StampText(const QDateTime& moment)
{
    return generalDate(moment);
}

std::optional<CopyMode> CopyModeNamed(const QString& name)
{
    if (name == QLatin1String("CstmrDbase"))
        return CopyMode::CstmrDbase;
    if (name == QLatin1String("StreetList"))
        return CopyMode::StreetList;
    if (name == QLatin1String("StreetList+"))
        return CopyMode::StreetListPlus;
    return std::nullopt;
}

// Both street modes give "StreetList", so the word cannot be turned back into the mode through
// CopyModeNamed.
QString CopyModeWord(CopyMode mode)
{
    return mode == CopyMode::CstmrDbase ? QStringLiteral("CstmrDbase") : QStringLiteral("StreetList");
}

QList<StationDrive> StationDrives(const Station& station)
{
    QList<StationDrive> drives;
    const QString own = programDrive(station);
    for (auto it = station.config.driveMounts.cbegin(); it != station.config.driveMounts.cend(); ++it) {
        const QString mount = QDir(it.value()).absolutePath();
        const QString wf = findInFolder(mount + QLatin1Char('/'), QStringLiteral("wf"));
        const QString tree = QFileInfo(wf).isDir() ? wf : mount;
        const bool isOwn = it.key().compare(own, Qt::CaseInsensitive) == 0;
        // The station's own drive is accepted without reading its settings; any other must name a
        // station of the network list.
        if (isOwn || namedInNetwork(station, stationNamedBy(tree)))
            drives.append({it.key().toUpper(), tree});
    }
    return drives;
}

// The list is never empty, and its first item is the main file of the set, whose stamp
// CompareStamps uses; changing the order changes what is compared. The targets of one mode share
// one folder, which CopySet needs for its single journal.
QList<CopyItem> CopyItems(const Station& station, CopyMode mode, const StationDrive& drive)
{
    QList<CopyItem> items;
    const QString letter = drive.letter;
    if (mode == CopyMode::CstmrDbase) {
        const QString folder = findInFolder(drive.treeFolder + QLatin1Char('/'), QStringLiteral("CstmrDbs"));
        for (const QString& source : {station.paths.CstmrDbsPath, station.paths.CmbNmNdxPath,
                                      station.paths.CmbAdNdxPath, station.paths.CmbTlNdxPath,
                                      station.paths.InvNdxPath}) {
            const QString name = QFileInfo(source).fileName();
            items.append({source, letter + QStringLiteral("\\WF\\CstmrDbs\\") + name,
                          findInFolder(folder + QLatin1Char('/'), name)});
        }
        return items;
    }
    const QString streetName = QFileInfo(station.paths.StreetFilePath).fileName();
    items.append({station.paths.StreetFilePath, letter + QStringLiteral("\\wf\\") + streetName,
                  findInFolder(drive.treeFolder + QLatin1Char('/'), streetName)});
    if (mode == CopyMode::StreetListPlus) {
        // Swaps the last three characters, so "Streets.lst" gives "Streets.cty"; this counts on a
        // three-letter ending. The source keeps its own path, so the city list may arrive under
        // another name than it has here.
        const QString cityName = streetName.left(streetName.size() - 3) + QStringLiteral("cty");
        items.append({station.paths.CityFilePath, letter + QStringLiteral("\\wf\\") + cityName,
                      findInFolder(drive.treeFolder + QLatin1Char('/'), cityName)});
    }
    return items;
}

StampComparison CompareStamps(const Station& station, CopyMode mode, const StationDrive& drive)
{
    const QString own = programDrive(station);
    const bool street = mode != CopyMode::CstmrDbase;
    const QString word = CopyModeWord(mode);
    const QList<CopyItem> items = CopyItems(station, mode, drive);
    // The target is looked at before the own-drive test, so a drive without the files reports
    // NoFiles even when it is the station's own.
    const auto remote = stampOf(items.first().target);
    if (!remote)
        return {StampComparison::NoFiles,
                QStringLiteral("Sorry, drive ") + drive.letter + QStringLiteral(" does not even show that it has ") +
                    word + QStringLiteral(" files.  Perhaps this is not a drive from which Wrenfield operates.")};
    if (drive.letter.compare(own, Qt::CaseInsensitive) == 0)
        return {StampComparison::OwnDrive, QStringLiteral("Can't copy to your own drive.")};
    const auto local = stampOf(items.first().source);
    if (!local)
        return {StampComparison::NoLocalFile, QStringLiteral("Your own ") + word +
                                                  QStringLiteral(" files cannot be found at '") +
                                                  items.first().source + QStringLiteral("', so there is nothing to copy.")};
    // Positive when the drive's file is the later one. With the local file at 10:00:00 and the
    // drive's at 9:59:30, d is -30 and the result is Older, the ordinary case for copying.
    const qint64 d = local->secsTo(*remote);
    const QString start = QStringLiteral("Drive ") + drive.letter;
    if (d == 0)
        return {StampComparison::Same,
                start +
                    (street ? QStringLiteral(" shows a StreetList file having the same update stamp as your own drive ")
                            : QStringLiteral(" shows CustomerDbase files having the same update stamp as your own drive ")) +
                    own + QStringLiteral(", ") + generalDate(*local) + QStringLiteral(".")};
    const QString text =
        start +
        (street ? QStringLiteral(" shows a StreetList file that was last updated on ")
                : QStringLiteral(" shows CustomerDbase files that were last updated on ")) +
        generalDate(*remote) + QStringLiteral(", compared to your local drive ") + own +
        QStringLiteral(", which was just updated at ") + generalDate(*local) + QStringLiteral(".");
    if (d < 0)
        return {StampComparison::Older, text};
    return {StampComparison::Newer, text + QStringLiteral("  Better consult with the Sysop.")};
}

void CopySet(Station& station, const QList<CopyItem>& items, const std::function<void(int)>& beforeEach)
{
    if (items.isEmpty())
        return;
    // Declared outside the try block so that the sections stay held through the renames and are
    // released when the function returns or throws.
    std::vector<ExclusiveWriteSection> held;
    QStringList temporaries;
    const QString setFolder = QFileInfo(items.first().target).absolutePath();
    try {
        for (const CopyItem& item : items) {
            auto section = ExclusiveWriteSection::tryTake(station, item.target);
            // One target that cannot be taken ends the whole copy before anything is written, and
            // the sections already held are released as the exception leaves.
            if (!section)
                throw FileError(err::PermissionDenied, item.target);
            held.push_back(std::move(*section));
        }
        // A copy of this set that stopped between its renames is finished first, so its
        // temporaries are never taken for this one's; only with every file held, so that
        // no other writer of the set is writing a temporary the list names meanwhile.
        CompleteFileSetRenames(setFolder);
        for (int i = 0; i < items.size(); ++i) {
            if (beforeEach)
                beforeEach(i);
            // A path enters the list only once its file is complete; writeTemporary removes its
            // own file when a write fails, so the handler below has just the finished ones to
            // remove.
            temporaries.append(writeTemporary(items[i]));
        }
        // Each file's write intent is finished and its done mark on the disk before
        // the first rename: none is ever taken up for the new file.
        QList<QPair<QString, QString>> renames;
        for (int i = 0; i < items.size(); ++i) {
            settleWriteIntent(resolveCaseInsensitive(items[i].target));
            renames.append({temporaries[i], items[i].target});
        }
        // Written when every temporary exists and before the first rename, so that a copy stopped
        // among the renames leaves a list from which CompleteFileSetRenames can finish the set.
        WriteFileSetJournal(setFolder, renames);
    } catch (...) {
        removeQuietly(temporaries);
        throw;
    }
    for (int i = 0; i < items.size(); ++i) {
        if (std::rename(QFile::encodeName(temporaries[i]).constData(), QFile::encodeName(items[i].target).constData()) !=
            0) {
            const int code = errno;
            // Temporaries before place i have already been renamed away, so the removal starts at
            // i.
            removeQuietly(temporaries.mid(i));
            RemoveFileSetJournal(setFolder);
            throw FileError(errorOfErrno(code), items[i].target);
        }
    }
    // With every rename done the journal has nothing left to finish, and it goes while the write
    // sections are still held.
    RemoveFileSetJournal(setFolder);
}

void PostArchivingNotice(Station& station)
{
    replaceFileAtomically(station, resolveCaseInsensitive(station.paths.ArchvngNtcPath), ArchivingNoticeText(station));
}

bool WithdrawOwnArchivingNotice(Station& station)
{
    const QString path = resolveCaseInsensitive(station.paths.ArchvngNtcPath);
    // Read and removed under the notice's write section, so that a notice another
    // station posts between the two is never the one removed.
    ExclusiveWriteSection section(station, path);
    QFile file(path);
    if (!openForReading(file))
        return false;
    // The poster's identity is on the second line, so the first is skipped.
    file.readLine();
    const QString postedBy = QString::fromLatin1(file.readLine()).trimmed();
    file.close();
    // A notice with fewer than two lines gives an empty identity and is left in place, as one that
    // cannot be tied to this station.
    if (postedBy.isEmpty() || postedBy != InstallationIdentity(station))
        return false;
    return QFile::remove(path);
}

QString ReadBackupLocation(const Station& station)
{
    QFile file(resolveCaseInsensitive(station.folders.LocalDataFolder + QStringLiteral("bckuploc")));
    if (!openForReading(file))
        return QString();
    QString line = QString::fromLatin1(file.readLine()).trimmed();
    if (line.startsWith(QLatin1Char('"'))) {
        // The text between the first two quotes is taken; if the closing quote is missing, the
        // rest of the line is.
        const int end = line.indexOf(QLatin1Char('"'), 1);
        line = end < 0 ? line.mid(1) : line.mid(1, end - 1);
    }
    // A damaged file (a NUL or other control character in the line) names no folder.
    for (const QChar c : line)
        if (c.unicode() < 0x20)
            return QString();
    return line;
}

void WriteBackupLocation(const Station& station, const QString& folder)
{
    QString kept = folder;
    // Stops at one character so that a root folder "/" is not reduced to nothing.
    while (kept.size() > 1 && (kept.endsWith(QLatin1Char('/')) || kept.endsWith(QLatin1Char('\\'))))
        kept.chop(1);
    try {
        writeFileAtomically(station.folders.LocalDataFolder + QStringLiteral("bckuploc"),
                            "\"" + kept.toLatin1() + "\"\r\n");
    } catch (const FileError&) {
    }
}

QString BackupFolderProblem(const QString& folder)
{
    QString f = QDir::fromNativeSeparators(folder);
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    // The slash added above lets one test cover both spellings: "G:/WF/Backups" and
    // "G:/WF/Backups/" are refused, while "G:/WF/Backups/Daily" goes on to the NetSttng check.
    if (f.endsWith(QLatin1String("wf/backups/"), Qt::CaseInsensitive))
        return QStringLiteral("You must select one of the categorizational sub-folders, under 'Backups', in order to "
                              "view your backup files.  HINT: Double-Click on 'Backups' to expand the contents "
                              "underneath.");
    if (!QFileInfo(findInFolder(f, QStringLiteral("NetSttng"))).isFile())
        return QStringLiteral("It does not appear you've selected a folder that immediately contains valid backup "
                              "files.  Specifically, to check on this, we've looked for a 'NetSttng' file in the path '") +
               folder + QStringLiteral("', and could not find it.  Perhaps you should try a different folder.");
    return QString();
}

QString BackupViewCaption(const QString& folder)
{
    return QStringLiteral("SPECIAL MODE: SHOWING BACKUP FILES FROM '") + folder + QStringLiteral("'");
}

void SetBackupView(Station& station, bool on, const QString& folder)
{
    station.BackupViewMode = on;
    if (on) {
        station.BackupViewFolder = folder;
        if (!station.BackupViewFolder.endsWith(QLatin1Char('/')) && !station.BackupViewFolder.endsWith(QLatin1Char('\\')))
            station.BackupViewFolder += QLatin1Char('/');
    }
    // Must come after the mode and folder are set, because the rebuilt paths depend on them.
    // Switching off leaves BackupViewFolder as it was and clears only the mode.
    GetLocalValues(station);
}

} // namespace wf
