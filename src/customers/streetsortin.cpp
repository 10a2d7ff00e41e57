#include "customers/streetsortin.h"

#include "core/asking.h"
#include "core/bucketindex.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/fileset.h"
#include "core/station.h"
#include "core/text.h"
#include "core/writeintent.h"
#include "customers/streetmaintenance.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "startup/copyupdates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUuid>
#include <QtEndian>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace wf {

namespace {

constexpr int SortInNameWidth = 28;

const QString NoAdditionsText = QStringLiteral(
    "There are no add-on entries shown as needing sorted into your list.  Therefore, there should be no need to run "
    "this routine at present.");
const QString CheckFailedText = QStringLiteral(
    "The system generated an error while attempting to peruse the network in an effort to assure that no other "
    "station is using a different version of the underlying StreetList.  The purpose of this check is to assure all "
    "stations are working form the 'same page' so to speak, and that we don't merge added streets into what may "
    "potentially be an out-of-date main list.  Absent that check having succeeded, we cannot assure this (though you "
    "probably can via manual checking).  Do you wish to proceed?");
const QString AbortQuestion = QStringLiteral("Do you wish to abort this process at the present time?");
const QString AnotherSortIn = QStringLiteral(
    "Another station is sorting added streets into its StreetList right now.  Please try again when it is done.");

QString confirmationText(qint64 additions)
{
    return QStringLiteral("This routine will sort into the main StreetList the ") + QString::number(additions) +
           QStringLiteral(
               " items that have previously been entered for addition thereto.  After the actual sorting, it will "
               "require you to designate each of the other Wrenfield stations to which the updated StreetList should "
               "be copied (since each station reads this file from its own drive).  This will take just a little "
               "work, particularly since you must terminate Wrenfield operation on each of these other stations "
               "before you'll be allowed (by Windows) to copy the revised StreetList onto them.  Do you wish to "
               "proceed?");
}

QString discrepancyText(const QString& summary)
{
    return QStringLiteral("On quick review, we find you presently have non-matching StreetList files on various of "
                          "your computers.  Specifically, we find the following on each system in your network:") +
           QStringLiteral("\r\n\r\n") + summary + QStringLiteral("\r\n") +
           QStringLiteral(
               "It's important, before sorting in new streets for addition to your StreetList, to assure you are "
               "sorting into whichever particular list is most current and correct.  Please review each of your "
               "disparate lists, and determine which is the appropriately current and accurate one.  This procedure "
               "should be run from whichever station has the best version, because that is the one that will be "
               "updated, and which should then be copied to the others.") +
           QStringLiteral("\r\n\r\n") + QStringLiteral("Do you wish to continue, with the procedure, from this station?");
}

QString duplicateText(const StreetRecord& previous, const StreetRecord& current)
{
    return QStringLiteral("Found more than one listing under the same StreetName and Zip, as follows:") +
           QStringLiteral("\r\n\r\n") + StreetDuplicateLine(previous) + QStringLiteral("\r\n") +
           StreetDuplicateLine(current) + QStringLiteral("\r\n\r\n") +
           QStringLiteral("Duplicates are generally unhelpful, meaning you probably should discard one or the "
                          "other.  Do you wish to:|keep only the &First of these entries;|keep only the &Second; "
                          "|keep &Both (please note this option is not generally recommended); or|keep &Neither (nor "
                          "is this one)?");
}

QString failureText(const FileError& error)
{
    return QStringLiteral("The sort-in was stopped by error # %1 (%2) with '%3'.  Your StreetList has been left as "
                          "it was, and the added streets are still waiting to be sorted in.")
        .arg(error.number())
        .arg(error.description())
        .arg(error.fileName());
}

// The drive letter ("C:") a path lies on among the station's configured mounts; the
// program's drive when none holds it.
QString driveLetterOf(const Station& station, const QString& path)
{
    const QString absolute = QDir(QFileInfo(path).absolutePath()).absolutePath();
    for (auto it = station.config.driveMounts.cbegin(); it != station.config.driveMounts.cend(); ++it) {
        const QString mount = QDir(it.value()).absolutePath();
        if (absolute == mount || absolute.startsWith(mount + QLatin1Char('/')))
            return it.key().toUpper();
    }
    return ProgramDrive(station);
}

QString copyLine(const QString& letter, const QFileInfo& info)
{
    return letter.toUpper() + QStringLiteral("  ") + QString::number(info.size() / StreetRecord::Length) +
           QStringLiteral(" records long, last revised ") + StampText(info.lastModified()) + QStringLiteral("\r\n");
}

void reachStep(StreetSortInStep step)
{
    if (streetSortInStepHook)
        streetSortInStepHook(step);
}

QByteArray wholeRecords(QByteArray bytes)
{
    bytes.truncate(bytes.size() - bytes.size() % StreetRecord::Length);
    return bytes;
}

// The records of `bytes` that `listed` does not hold byte for byte.
QByteArray recordsNotIn(const QByteArray& bytes, const QByteArray& listed)
{
    QSet<QByteArray> present;
    for (qsizetype at = 0; at + StreetRecord::Length <= listed.size(); at += StreetRecord::Length)
        present.insert(listed.mid(at, StreetRecord::Length));
    QByteArray kept;
    for (qsizetype at = 0; at + StreetRecord::Length <= bytes.size(); at += StreetRecord::Length) {
        const QByteArray record = bytes.mid(at, StreetRecord::Length);
        if (!present.contains(record))
            kept += record;
    }
    return kept;
}

// Whether a file holds at least one whole street (a torn tail alone holds none). Throws
// FileError when the server does not say: a file out of reach is not an empty one.
bool holdsStreets(Station& station, const QString& path)
{
    if (!station.catalogue.lookForFile(path))
        return false;
    struct stat st;
    if (::stat(QFile::encodeName(resolveCaseInsensitive(path)).constData(), &st) != 0)
        throw FileError(errorNumberFromErrno(errno), path);
    return st.st_size >= StreetRecord::Length;
}

// After an abort or a failure, gives the work file's streets back to AddStrts by
// renaming the work file over it: one step, so that a kill leaves each street either
// in the work file or in AddStrts, never in both. Only while AddStrts holds no whole
// street: when streets were added meanwhile, the work file stays as it is, its
// streets still waiting, and the next sort-in sorts them in first. A street is never
// copied from one of the two files into the other, which a kill between the copy and
// the removal would leave in both.
void restoreAdditions(Station& station, const QString& workPath)
{
    const QString addPath = station.paths.AddStrtsPath;
    ExclusiveWriteSection section(station, addPath);
    if (!station.catalogue.lookForFile(workPath))
        return;
    // An append a killed station left in its write intent is finished first: it
    // counts as a street added meanwhile. AddStrts out of reach is never taken for an
    // empty one, which the rename would replace with the streets added meanwhile.
    QString target = addPath;
    if (station.catalogue.lookForFile(addPath)) {
        target = resolveCaseInsensitive(addPath);
        settleWriteIntent(target);
        if (holdsStreets(station, target))
            return;
    }
    if (::rename(QFile::encodeName(resolveCaseInsensitive(workPath)).constData(),
                 QFile::encodeName(target).constData()) != 0)
        throw FileError(errorNumberFromErrno(errno), addPath);
    reachStep(StreetSortInStep::AdditionsPutBack);
}

void removeWorkFile(const QString& workPath)
{
    if (fileExists(workPath) && !QFile::remove(resolveCaseInsensitive(workPath)))
        throw FileError(err::PermissionDenied, workPath);
}

// The streets of a work file no sort-in holds, left by one that was stopped, less
// those `list` already holds (it was stopped after putting its new list in place).
// The work file is cut to them first, so that what it holds is what this pass sorts
// in; the streets cut away are in the list.
QByteArray takeLeftOverAdditions(const QString& workPath, const QByteArray& list)
{
    const QByteArray stored = readWholeFile(workPath);
    const QByteArray kept = recordsNotIn(wholeRecords(stored), list);
    if (kept != stored)
        writeFileAtomically(workPath, kept);
    return kept;
}

// The streets waiting to be sorted in: AddStrts's and those of a work file left by a
// stopped sort-in that the list does not hold yet.
// A file out of reach is looked at again and asked about; No throws OpenFailure, and the
// sort-in does not run: "no streets" is said only of files the server says are empty.
qint64 waitingStreets(Station& station)
{
    const QString& addPath = station.paths.AddStrtsPath;
    qint64 count = station.catalogue.lookForFile(addPath) ? PendingStreetAdditions(station) : 0;
    try {
        const QString workPath = StreetSortInWorkPath(station);
        if (station.catalogue.lookForFile(workPath))
            count += recordsNotIn(readWholeFile(workPath),
                                  station.catalogue.readWholeFileIfThere(station.paths.StreetFilePath))
                         .size() /
                     StreetRecord::Length;
    } catch (const OpenFailure&) {
        throw;
    } catch (const FileError&) {
        // The sort-in itself tells what it cannot read.
    }
    return count;
}

// Renames AddStrts to the work file under AddStrts's write section, so appends from
// now on go to a new AddStrts; gives the additions taken (whole records). An append
// a killed station left in its write intent is finished first, so it is taken with
// the rest and never lands in the new AddStrts.
QByteArray takeAdditions(Station& station, const QString& workPath)
{
    const QString addPath = station.paths.AddStrtsPath;
    ExclusiveWriteSection section(station, addPath);
    if (station.catalogue.lookForFile(addPath)) {
        const QString from = resolveCaseInsensitive(addPath);
        settleWriteIntent(from);
        if (!QFile::rename(from, workPath))
            throw FileError(err::PermissionDenied, addPath);
        reachStep(StreetSortInStep::AdditionsTaken);
    }
    return station.catalogue.lookForFile(workPath) ? wholeRecords(readWholeFile(workPath)) : QByteArray();
}

// The folder of this station's street list, where its sort-in's set is named.
QString listFolder(const Station& station)
{
    return folderOfPath(resolveCaseInsensitive(station.paths.StreetFilePath));
}

// The name pattern of the temporaries that empty the work file, one a sort-in.
QString emptyingPattern()
{
    return QStringLiteral(".AddStrts.Srt.*.new");
}

// The new list put in place and the work file emptied as one set: a station stopped
// between the two renames leaves the set's list of renames, which the next opening of
// its street list (or its next sort-in) finishes, so its streets never stand both in
// its new list and in the work file. The emptied work file is removed after.
void replaceListAndEmptyWorkFile(Station& station, const QString& workPath, const QByteArray& list,
                                 const QByteArray& merged)
{
    const QString live = resolveCaseInsensitive(workPath);
    const QString emptying = folderOfPath(live) + emptyingPattern().replace(
                                                      QLatin1Char('*'), QUuid::createUuid().toString(QUuid::Id128));
    QList<FileSetReplacement> set = {{station.paths.StreetFilePath, merged, list, {}}};
    // Out of reach is not absent: a set without the work file would leave its streets
    // waiting while the new list holds them.
    if (station.catalogue.lookForFile(live))
        set.append({live, QByteArray(), readWholeFile(live), emptying});
    const ExclusiveWriteSection section(station, station.paths.StreetFilePath);
    ReplaceFileSet(listFolder(station), QLatin1String(StreetSortInSetName), set);
}

// A set of this station's left by a stopped sort-in is finished; then the emptying
// temporaries other stations' stopped sort-ins left are removed. Such a temporary may
// belong to a set whose list of renames was never written (its streets are then in
// the work file only), so it is never renamed over the work file here: this sort-in
// takes the work file up as it stands, sorting in what its own list lacks, and a set
// finished later no longer empties it. Under the work file's section, before the
// work file is read.
void settleStoppedSets(Station& station)
{
    FinishInterruptedFileSet(station, listFolder(station), QLatin1String(StreetSortInSetName));
    const QDir netData(station.folders.NetDataFolder);
    for (const QString& name : netData.entryList({emptyingPattern()}, QDir::Files | QDir::Hidden))
        if (!QFile::remove(netData.filePath(name)))
            throw FileError(err::PermissionDenied, netData.filePath(name));
}

void reopenStreetList(Station& station)
{
    station.catalogue.CloseStreetListFiles();
    station.catalogue.OpenStreetListFiles();
}

int askDuplicate(DialogHost& dialogs, QObject* owner, const StreetRecord& previous, const StreetRecord& current)
{
    for (;;) {
        const int answer = AskMultipleChoice(dialogs, duplicateText(previous, current), owner, 1,
                                             QStringLiteral("Oops, duplicate entries"), false);
        if (answer >= 1 && answer <= 4)
            return answer;
        if (dialogs.message(AbortQuestion, Buttons::YesNo, Icon::Question,
                            QStringLiteral("Sorting in added streets . . .")) == Answer::Yes)
            return 0;
    }
}

enum class PassEnd { Merged, Aborted, NothingLeft };

// What the work file holds during a run, which tells what a failure does with it.
enum class WorkFile {
    Unsorted,  // none, or a stopped sort-in's not yet cut to the streets the list lacks: left as it is
    Waiting,   // only streets to be sorted in: given back to AddStrts
    Listed,    // streets the new list holds: removed
};

// One pass of the sort-in: the additions (AddStrts taken, or the streets a stopped
// sort-in left in the work file) merged into the list as it stands, the new list put
// in place, the work file removed. Aborted leaves the list as it was and the
// additions in the work file; NothingLeft: a stopped sort-in's work file held only
// streets the list holds, and is removed.
PassEnd sortInPass(Station& station, const StreetSortInHooks& hooks, const QString& workPath, bool leftOver,
                   WorkFile& work)
{
    DialogHost& dialogs = *station.env.dialogs;
    ProgressGauge* gauge = station.env.progress;
    const QString local = station.folders.LocalDataFolder;
    if (gauge)
        gauge->show(QStringLiteral("First making temporary copy of StreetList"));
    station.catalogue.CloseStreetListFiles();
    const QByteArray list = wholeRecords(readWholeFile(station.paths.StreetFilePath));
    const QByteArray additions = leftOver ? takeLeftOverAdditions(workPath, list) : takeAdditions(station, workPath);
    work = WorkFile::Waiting;
    if (leftOver && additions.isEmpty()) {
        removeWorkFile(workPath);
        if (gauge)
            gauge->hide();
        return PassEnd::NothingLeft;
    }
    const QByteArray combined = list + additions;
    writeFileAtomically(local + QStringLiteral("StrtLst1.Tmp"), combined);
    writeFileAtomically(local + QStringLiteral("AddStrts.Bak"), additions);
    QFile::remove(local + QStringLiteral("StrtLst2.Tmp"));
    station.catalogue.OpenStreetListFiles();

    const std::optional<QByteArray> merged = MergeStreetRecords(
        combined, local + QStringLiteral("SortList.Tmp"),
        [&](const StreetRecord& previous, const StreetRecord& current) {
            return askDuplicate(dialogs, hooks.owner, previous, current);
        },
        gauge);
    if (!merged) {
        if (gauge)
            gauge->hide();
        return PassEnd::Aborted;
    }
    writeFileAtomically(local + QStringLiteral("StrtLst2.Tmp"), *merged);
    station.catalogue.CloseStreetListFiles();
    replaceListAndEmptyWorkFile(station, workPath, list, *merged);
    work = WorkFile::Listed;
    reachStep(StreetSortInStep::ListReplaced);
    removeWorkFile(workPath);
    work = WorkFile::Unsorted;
    if (gauge)
        gauge->hide();
    return PassEnd::Merged;
}

} // namespace

QString StreetSortInWorkPath(const Station& station)
{
    return station.folders.NetDataFolder + QStringLiteral("AddStrts.Srt");
}

StreetListCopyCheck CompareStationStreetLists(const Station& station)
{
    StreetListCopyCheck check;
    try {
        const QFileInfo own(resolveCaseInsensitive(station.paths.StreetFilePath));
        if (!own.isFile()) {
            check.failed = true;
            return check;
        }
        const QString ownLetter = driveLetterOf(station, own.filePath());
        const QString programLetter = ProgramDrive(station);
        check.summary = copyLine(ownLetter, own);
        QFileInfo before = own;
        const QString name = station.MapSetCode + QStringLiteral(".str");
        for (const StationDrive& drive : StationDrives(station)) {
            if (drive.letter.compare(ownLetter, Qt::CaseInsensitive) == 0 ||
                drive.letter.compare(programLetter, Qt::CaseInsensitive) == 0)
                continue;
            const QFileInfo copy(findInFolder(drive.treeFolder + QLatin1Char('/'), name));
            if (!copy.isFile())
                continue;
            if (copy.size() != before.size() || copy.lastModified() != before.lastModified())
                check.discrepancy = true;
            check.summary += copyLine(drive.letter, copy);
            before = copy;
        }
    } catch (const FileError&) {
        check.failed = true;
    }
    return check;
}

QString StreetDuplicateLine(const StreetRecord& record)
{
    return PadToLength(record.StreetName, SortInNameWidth) + QLatin1Char(' ') + PadToLength(record.City, 3) +
           QStringLiteral("  ") + PadToLength(record.Zip, 5) + QLatin1Char(' ') + record.GridPage +
           record.GridColumn + record.GridRow;
}

std::optional<QByteArray> MergeStreetRecords(const QByteArray& combined, const QString& sortListPath,
                                             const StreetDuplicateAnswer& answer, ProgressGauge* gauge)
{
    const qint64 n = combined.size() / StreetRecord::Length;
    KeyBuckets buckets;
    buckets.ResetBuckets();
    if (gauge)
        gauge->setCaption(QStringLiteral("Loading street names into sort arrays, while pre-sorting"));
    for (qint64 k = 1; k <= n; ++k) {
        const QString name = fromCp1252(combined.constData() + (k - 1) * StreetRecord::Length, SortInNameWidth);
        buckets.AddKeyToBucket(StreetOrderKey(name), qint32(k));
    }
    buckets.WriteBucketIndex(QStringLiteral("Streets"), sortListPath, gauge);
    const QByteArray order = readWholeFile(sortListPath);
    if (order.size() < n * KeyBuckets::OutputRecordLength)
        throw FileError(err::InputPastEndOfFile, sortListPath);

    if (gauge)
        gauge->setCaption(QStringLiteral("Writing newly sorted file back to Disk . . . Standby"));
    QByteArray merged;
    merged.reserve(combined.size());
    StreetRecord previous;
    bool havePrevious = false;
    bool previousKept = false;
    int shown = -1;
    for (qint64 k = 1; k <= n; ++k) {
        const int percent = int(100 * k / n);
        if (gauge && percent != shown) {
            shown = percent;
            gauge->setValue(percent);
        }
        const qint32 number = qFromLittleEndian<qint32>(order.constData() + (k - 1) * KeyBuckets::OutputRecordLength);
        if (number < 1 || number > n)
            throw FileError(err::BadRecordNumber, sortListPath);
        const QByteArray bytes = combined.mid((qint64(number) - 1) * StreetRecord::Length, StreetRecord::Length);
        const StreetRecord current = StreetRecord::fromBytes(bytes);
        const bool duplicate = havePrevious &&
                               EqualsNoCase(TrimBlanks(current.StreetName), TrimBlanks(previous.StreetName)) &&
                               EqualsNoCase(current.Zip, previous.Zip);
        bool kept = true;
        if (!duplicate) {
            merged.append(bytes);
        } else {
            switch (answer(previous, current)) {
            case 1:
                kept = false;
                break;
            case 2:
                if (previousKept)
                    merged.chop(StreetRecord::Length);
                merged.append(bytes);
                break;
            case 3:
                merged.append(bytes);
                break;
            case 4:
                if (previousKept)
                    merged.chop(StreetRecord::Length);
                kept = false;
                break;
            default:
                return std::nullopt;
            }
        }
        previous = current;
        previousKept = kept;
        havePrevious = true;
    }
    return merged;
}

StreetSortInResult SortInStreetAdditions(Station& station, const StreetSortInHooks& hooks, bool forOrderFault)
{
    DialogHost& dialogs = *station.env.dialogs;
    if (!forOrderFault) {
        // A set this station's stopped sort-in left is finished before the streets are counted.
        try {
            FinishInterruptedFileSet(station, listFolder(station), QLatin1String(StreetSortInSetName));
        } catch (const FileError&) {
            // The sort-in itself tells what it cannot do.
        }
        qint64 count = 0;
        try {
            count = waitingStreets(station);
        } catch (const OpenFailure&) {
            return StreetSortInResult::Failed;
        }
        if (count == 0) {
            dialogs.tell(NoAdditionsText);
            return StreetSortInResult::NotRun;
        }
        if (dialogs.message(confirmationText(count), Buttons::OkCancel) != Answer::Ok)
            return StreetSortInResult::NotRun;
    }
    const StreetListCopyCheck check = CompareStationStreetLists(station);
    if (check.failed) {
        if (dialogs.message(CheckFailedText, Buttons::YesNoCancel) != Answer::Yes)
            return StreetSortInResult::NotRun;
    } else if (check.discrepancy) {
        if (dialogs.message(discrepancyText(check.summary), Buttons::YesNoCancel, Icon::Exclamation,
                            QStringLiteral("Oh oh, discrepancy found !!!")) != Answer::Yes)
            return StreetSortInResult::NotRun;
    }

    // The work file's section is held for the whole run: a second station's sort-in
    // would otherwise take up this one's additions as left over.
    const QString workPath = StreetSortInWorkPath(station);
    std::optional<ExclusiveWriteSection> running = ExclusiveWriteSection::tryTake(station, workPath);
    if (!running) {
        dialogs.tell(AnotherSortIn, Icon::Exclamation);
        return StreetSortInResult::NotRun;
    }

    WorkFile work = WorkFile::Unsorted;
    try {
        settleStoppedSets(station);
        // A work file no sort-in holds was left by one that was stopped: its streets
        // are sorted in by a pass of their own, and AddStrts is taken only after, when
        // it holds streets. Putting them back into AddStrts first would copy them
        // from one file into the other, which a kill in between leaves in both.
        PassEnd end = PassEnd::NothingLeft;
        if (station.catalogue.lookForFile(workPath))
            end = sortInPass(station, hooks, workPath, true, work);
        if (end == PassEnd::NothingLeft || (end == PassEnd::Merged && holdsStreets(station, station.paths.AddStrtsPath)))
            end = sortInPass(station, hooks, workPath, false, work);
        if (end == PassEnd::Aborted) {
            restoreAdditions(station, workPath);
            reopenStreetList(station);
            return StreetSortInResult::Aborted;
        }
    } catch (const FileError& error) {
        if (ProgressGauge* gauge = station.env.progress)
            gauge->hide();
        dialogs.tell(failureText(error), Icon::Exclamation);
        try {
            // Once the new list holds the work file's streets they must not wait again.
            if (work == WorkFile::Listed)
                removeWorkFile(workPath);
            else if (work == WorkFile::Waiting) {
                // The failure was told: a file still out of reach asks nothing more.
                const UnattendedOpens quietly(station.catalogue);
                restoreAdditions(station, workPath);
            }
        } catch (const FileError&) {
            // The work file keeps the streets; the next sort-in takes them up again.
        }
        reopenStreetList(station);
        return StreetSortInResult::Failed;
    }
    running->release();

    if (station.stations.StationCount > 1 && hooks.copyToStations)
        hooks.copyToStations();
    reopenStreetList(station);
    return StreetSortInResult::Done;
}

} // namespace wf
