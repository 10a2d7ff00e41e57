/*
 * Runs four start-up jobs: setting a demonstration date, looking for a newer program file,
 * refreshing stale customer-database indexes from another station, and placing shipped files on
 * the server. The three that touch files keep their progress in a point or loop, and a failure
 * caught there is shown to the user and start-up goes on. ProgramEnded is the exception to that
 * rule: their handlers rethrow it so that a requested ending really ends the program. The index
 * work runs in a fixed order: search, question, notice, closing of files, fetch, and then the
 * undoing of the notice. Copies carry their source's modification time, because the freshness
 * decisions here compare those times.
 */
#include "program/startupchecks.h"

#include "core/fileio.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/format.h"
#include "core/station.h"
#include "customers/cstmrdbscopy.h"
#include "files/cstmrdbs.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/ending.h"
#include "platform/environment.h"
#include "program/mdimenu.h"
#include "startup/copyupdates.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <exception>
#include <vector>

namespace wf {

namespace {

// The description and number of whatever left a check, for its failure message.
struct StartupCheckFailure {
    // Stays in place for whatever is not a FileError, since other exceptions bring no number of
    // their own.
    int number = err::DeviceIoError;
    QString description;
};

// Works by rethrowing the exception being handled, so it may be called only from inside a catch
// block; with no exception active, the bare throw would terminate the program.
StartupCheckFailure describeStartupCheckFailure()
{
    StartupCheckFailure failure;
    try {
        throw;
    } catch (const FileError& e) {
        failure.number = e.number();
        failure.description = e.description();
    } catch (const std::exception& e) {
        failure.description = QString::fromLocal8Bit(e.what());
    } catch (...) {
        // Something thrown that is no std::exception has no text to offer, so the text belonging
        // to the default number is shown.
        failure.description = errorDescription(failure.number);
    }
    return failure;
}

// A folder of the same name gives false, as does an empty path or one where nothing exists.
bool isFileAt(const QString& path)
{
    return QFileInfo(path).isFile();
}

// Writes the bytes whole to `target` and gives it `modified`, so that the next
// comparison of times sees the copy as old as its source.
void writeCopyKeepingTime(const QString& target, const QByteArray& bytes, const QDateTime& modified)
{
    // The content goes in first and the time is set last, since writing would stamp the file with
    // the present moment. The file is then opened for reading and writing, which leaves its
    // content as it is and gives setFileTime the open file it needs.
    writeFileAtomically(target, bytes);
    QFile written(target);
    if (!written.open(QIODevice::ReadWrite) || !written.setFileTime(modified, QFileDevice::FileModificationTime))
        throw FileError(err::PermissionDenied, target, written.errorString());
}

// The candidate on the server drive: its Wf folder's program file, else the root's.
QString serverProgramCandidate(const QString& mount)
{
    // A program file inside the wf folder wins over one at the root. An empty result means that
    // neither place has one, which the caller takes as nothing to do.
    const QString root = withTrailingSlash(mount);
    const QString wf = findInFolder(root, QStringLiteral("wf"));
    if (QFileInfo(wf).isDir()) {
        const QString inWf = findInFolder(withTrailingSlash(wf), QString::fromLatin1(ProgramFileName));
        if (isFileAt(inWf))
            return inWf;
    }
    const QString atRoot = findInFolder(root, QString::fromLatin1(ProgramFileName));
    return isFileAt(atRoot) ? atRoot : QString();
}

// Minute boundaries from `from` to `to`: positive when `to` is later.
int minuteBoundariesForward(const QDateTime& from, const QDateTime& to)
{
    // The count is treated as a distance without direction, so secsTo supplies the sign: a `to`
    // five boundaries earlier than `from` comes out as -5.
    const int boundaries = MinuteBoundariesBetween(from, to);
    return from.secsTo(to) < 0 ? -boundaries : boundaries;
}

// Six significant digits hide the rounding of a float widened to double: 4.1f is really about
// 4.0999999, yet is shown as 4.1, and 4.24f as 4.24.
QString newerExePointText(float point)
{
    return QString::number(double(point), 'g', 6);
}

// The order is a contract with FetchCstmrDbaseSet, which pairs these names by position with its
// destinations and picks the size rule by position: 0 is the entry file, 1 to 3 are the customer
// indexes and 4 is InvNdx.
const QStringList& fetchedCstmrDbaseNames()
{
    static const QStringList names = {QStringLiteral("CstmrDbs"), QStringLiteral("CmbNmNdx"),
                                      QStringLiteral("CmbAdNdx"), QStringLiteral("CmbTlNdx"),
                                      QStringLiteral("InvNdx")};
    return names;
}

QString indexFailureText(const QString& description, int point)
{
    return QStringLiteral("Encountered a '") + description + QStringLiteral("' error at point ") +
           QString::number(point) +
           QStringLiteral(" in the 'CheckOnCstmrDbaseIndexes' procedure.  Please inform Harnwick.");
}

QString indexStampsText(const FresherCstmrDbase& found)
{
    return QStringLiteral("The CstmrDbase indexes at this station are dated \r\n\r\n") + IndexStampText(found.local) +
           QStringLiteral("\r\n\r\nwhile the last index-updating event reportedly ran at \r\n\r\n") +
           IndexStampText(found.marker) + QStringLiteral("\r\n\r\n");
}

} // namespace

// ---- The demonstration date ----------------------------------------------------------

bool IsDemoBusinessName(const QString& businessName)
{
    // The neighbours of the word are spelled out instead of using \b, which counts an underscore
    // as part of a word. Here "Wf_Demo" matches, because the underscore is not alphanumeric, while
    // "Demolition" fails on the "l" that follows.
    static const QRegularExpression word(QStringLiteral("(^|[^[:alnum:]])demo($|[^[:alnum:]])"),
                                         QRegularExpression::CaseInsensitiveOption);
    return word.match(businessName).hasMatch();
}

QDate ApplyDemonstrationDate(Environment& env, bool demoMode)
{
    ProgramClock& clock = *env.clock;
    if (IsDemonstrationDate(clock.today())) {
        // The loop has no way out but a valid date: a box closed without an answer and a text that
        // does not parse both bring the question up again.
        for (;;) {
            const std::optional<QString> typed = env.dialogs->inputBox(
                QStringLiteral("Your system date is already at 4/19/00 as Wrenfield loads.  Please enter the date you "
                               "wish to revert back to on terminating the program."));
            if (typed) {
                const QDate restore = ParseRestoreDate(*typed);
                if (restore.isValid())
                    return restore;
            }
        }
    }
    // Must be read before showAs below; afterwards the clock would give the demonstration date and
    // the real day would be lost for the return.
    const QDate restore = clock.today();
    if (!demoMode)
        env.dialogs->tell(QStringLiteral("Because this installation is setup for demo purposes, we are changing the "
                                         "system date to 4/19/00 -- to make it look as though the loaded data is "
                                         "current"),
                          Icon::Information, QStringLiteral("CHANGING SYSTEM DATE"));
    // The day alone is replaced; the time of day carries on from the clock's present one.
    clock.showAs(QDateTime(QDate(DemonstrationYear, DemonstrationMonth, DemonstrationDay), clock.time()));
    return restore;
}

// ---- The newer program ---------------------------------------------------------------

QString OwnProgramFile(const QString& installFolder, const QString& programFolder)
{
    // A program folder that is given but is not an existing directory is treated like an empty
    // one, and the install folder takes its place.
    const QString folder = programFolder.isEmpty() || !QFileInfo(programFolder).isDir() ? installFolder : programFolder;
    return withTrailingSlash(folder) + QString::fromLatin1(ProgramFileName);
}

// Passes through a row of conditions, and the first one not met returns quietly or with a message,
// leaving start-up to continue. The way through to the end stops the program so that the updater
// can replace its file.
void CheckForNewerExe(Station& station, NewerProgramCheck& check)
{
    DialogHost& dialogs = *station.env.dialogs;
    try {
        // The failure message quotes the last value stored, so a point is set ahead of the work it
        // covers. An own program file that is missing, for instance, is reported as step 4.4.
        check.NewerExeCheckPoint = 1;
        check.NewerExeCheckPoint = 2;
        const QString own = OwnProgramFile(check.installFolder, check.programFolder);
        check.NewerExeCheckPoint = 3;
        // Only the server of the local settings publishes program updates.
        const QString drive = station.ServerDrive.toUpper();
        // A drive without an entry among the mounts gives an empty string, which ends the check
        // below without a message.
        const QString mount = station.config.driveMounts.value(drive);
        check.NewerExeCheckPoint = 4;
        check.NewerExeCheckPoint = 4.1f;
        // Stored before the mount is examined, so that a failure from here on can name the drive.
        check.NewerExeCheckDrive = drive;
        if (mount.isEmpty())
            return;
        check.NewerExeCheckPoint = 4.2f;
        check.NewerExeCheckPoint = 4.24f;
        if (!QFileInfo(mount).isDir())
            return;
        check.NewerExeCheckPoint = 4.25f;
        const QString candidate = serverProgramCandidate(mount);
        check.NewerExeCheckPoint = 4.3f;
        if (candidate.isEmpty())
            return;
        check.NewerExeCheckPoint = 4.4f;
        // The own file has to exist, since its time is one side of the comparison; its absence is
        // an error told to the user, unlike a missing candidate.
        const QFileInfo ownInfo(resolveCaseInsensitive(own));
        if (!ownInfo.isFile())
            throw FileError(err::FileNotFound, own);
        const QDateTime ownTime = ownInfo.lastModified();
        const QDateTime candidateTime = QFileInfo(candidate).lastModified();
        // Exactly 20 boundaries newer is still not enough and 21 is. An older candidate gives a
        // negative count and leaves here too.
        if (minuteBoundariesForward(ownTime, candidateTime) <= 20)
            return;
        // Checked before the question is put, so the user is not offered a file whose checksum is
        // missing or differs.
        const ChecksumVerdict verdict = CheckPublishedChecksum(candidate);
        if (verdict != ChecksumVerdict::Matches) {
            const QString published = candidate + QString::fromLatin1(ChecksumSuffix);
            dialogs.tell(QStringLiteral("A newer Wrenfield program file was found at '") + candidate +
                             (verdict == ChecksumVerdict::Missing
                                  ? QStringLiteral("', but no checksum file ('") + published +
                                        QStringLiteral("') vouches for it")
                                  : QStringLiteral("', but it does not match its checksum file ('") + published +
                                        QStringLiteral("')")) +
                             QStringLiteral(", so it will not be used.  Please have the program file published on "
                                            "the server again."),
                         Icon::Exclamation);
            return;
        }
        check.NewerExeCheckPoint = 4.5f;
        const Answer answer = dialogs.message(
            QStringLiteral("Found a newer version of the Wrenfield program file on drive '") + drive +
                QStringLiteral("'\r\n\r\n(its creation date was '") + StampText(candidateTime) +
                QStringLiteral("',\r\ncompared to yours of '") + StampText(ownTime) +
                QStringLiteral("')\r\n\r\nWould you like to replace the version on your drive with this newer copy?"),
            Buttons::YesNoCancel, Icon::Question, QStringLiteral("Update Wrenfield?"));
        // No and Cancel mean the same here: the present program keeps running and the question
        // returns at the next start while the newer file is there.
        if (answer != Answer::Yes)
            return;
        const QString folder = withTrailingSlash(check.installFolder);
        // Looked for before the hand-over is written, so that a missing updater leaves no
        // hand-over file behind.
        const QString updater = findInFolder(folder, QString::fromLatin1(UpdaterFileName));
        if (!isFileAt(updater)) {
            dialogs.tell(QStringLiteral("Sorry, but the utility that's needed for this operation, '") + updater +
                         QStringLiteral("', cannot be found."));
            return;
        }
        const QString handOver = findInFolder(folder, QString::fromLatin1(NewUpdateStringName));
        // The hand-over names this station's program file first and the newer one second. It has
        // to be complete before the updater is started.
        writeFileAtomically(handOver, NewUpdateStringText(ownInfo.absoluteFilePath(), candidate));
        // Lets waiting window events, such as the repainting after the closed question, be handled
        // before the updater is started.
        QCoreApplication::processEvents();
        // An empty startUpdater counts as a failed start. The hand-over is then taken back, so
        // that it does not outlast an update that did not begin.
        if (!check.startUpdater || !check.startUpdater(updater, check.installFolder)) {
            QFile::remove(handOver);
            throw FileError(err::PermissionDenied, updater);
        }
        station.env.ending->endProgram(0);
    } catch (const ProgramEnded&) {
        // Without this handler the catch-all below would report the ending as an error and let
        // start-up carry on.
        throw;
    } catch (...) {
        const StartupCheckFailure failure = describeStartupCheckFailure();
        dialogs.tell(QStringLiteral("Encountered error # ") + QString::number(failure.number) + QStringLiteral(" (") +
                     failure.description + QStringLiteral(") while in step ") + newerExePointText(check.NewerExeCheckPoint) +
                     QStringLiteral(" of the 'CheckForNewerExe' procedure.  At the time, the drive under examination "
                                    "was '") +
                     check.NewerExeCheckDrive +
                     QStringLiteral("'.  Will resume startup without completing the check for a newer program "
                                    "file . . ."));
    }
}

// ---- The customer-database index freshness -------------------------------------------

QString IndexStampText(const QDateTime& moment)
{
    return FormatDate(moment, QStringLiteral("m/d/yy   h:nn am/pm"));
}

// Measures how far this station's CstmrDbs and those of the other stations lie from the marker's
// time, in minute boundaries, and stops at the first copy near enough. Nothing is changed on disk;
// the caller decides what to do with the result.
FresherCstmrDbase FindFresherCstmrDbase(Station& station, int& point)
{
    FresherCstmrDbase found;
    const QFileInfo marker(resolveCaseInsensitive(station.folders.NetDataFolder + QStringLiteral("DtLstIndxd")));
    const QFileInfo local(resolveCaseInsensitive(station.paths.CstmrDbsPath));
    // Without both files there is nothing to compare, and the result keeps its initial NoCheck.
    if (!marker.isFile() || !local.isFile())
        return found;
    // Both times are kept in the result because the messages of CheckOnCstmrDbaseIndexes show
    // them.
    found.local = local.lastModified();
    found.marker = marker.lastModified();
    if (IsCstmrDbaseCurrent(found.local, found.marker))
        return found;
    // A station at work on the indexes copies them to every station when it is done.
    // A notice out of reach may be a station's at work: no fetch is offered over it.
    if (lookAtFile(station.paths.ArchvngNtcPath).presence != Presence::NotThere)
        return found;
    point = 1;
    const QList<StationDrive> drives = StationDrives(station);
    const QString ownDrive = ProgramDrive(station);
    // The search starts from this station's own distance, so a copy has to beat the local one
    // before it can count as closer.
    int best = MinuteBoundariesBetween(found.local, found.marker);
    // From here on the local copy is known to be stale, so finding nothing has to read as None and
    // bring a message, not as NoCheck, which is silent.
    found.kind = FresherCstmrDbase::None;
    for (const StationDrive& drive : drives) {
        point = 2;
        // This station's own copy is the one being judged, so its drive is left out, whatever the
        // case of the letter.
        if (drive.letter.compare(ownDrive, Qt::CaseInsensitive) == 0)
            continue;
        point = 3;
        point = 4;
        if (!QFileInfo(drive.treeFolder).isDir())
            continue;
        // Folder and file share one name: the CstmrDbs file is looked for inside a CstmrDbs
        // folder.
        const QString folder = findInFolder(withTrailingSlash(drive.treeFolder), QStringLiteral("CstmrDbs"));
        if (!QFileInfo(folder).isDir())
            continue;
        point = 5;
        const QFileInfo copy(findInFolder(withTrailingSlash(folder), QStringLiteral("CstmrDbs")));
        if (!copy.isFile())
            continue;
        point = 6;
        const int d = MinuteBoundariesBetween(copy.lastModified(), found.marker);
        // A distance of 90 is good enough and ends the search, replacing any closer copy noted
        // earlier; 91 falls through to the comparison below.
        if (d < 91) {
            found.kind = FresherCstmrDbase::Good;
            found.drive = drive.letter;
            found.folder = folder;
            break;
        }
        // With the local copy 500 away, one at 400 is taken because it is below 409, and best
        // becomes 400. A later one at 320 is then passed over, since it is not below 309, while
        // one at 300 would be taken.
        if (d < best - 91) {
            found.kind = FresherCstmrDbase::Closer;
            found.drive = drive.letter;
            found.folder = folder;
            best = d;
        }
    }
    return found;
}

// Works in three stages: read the five files into memory, check their sizes, then write a local
// snapshot and hand it to CopySet. A throw in the first two stages comes before anything has been
// written.
void FetchCstmrDbaseSet(Station& station, const QString& sourceFolder,
                        const std::function<void(const QString&)>& narrate, int& point)
{
    const DataFilePaths& p = station.paths;
    // Same order as fetchedCstmrDbaseNames; a change in one list without the other would put a
    // file's content under another file's name.
    const QStringList destinations = {p.CstmrDbsPath, p.CmbNmNdxPath, p.CmbAdNdxPath, p.CmbTlNdxPath, p.InvNdxPath};
    struct Fetched {
        QString source;
        QByteArray bytes;
        QDateTime modified;
    };
    std::vector<Fetched> fetched;
    {
        // The source's station, or a third station copying to it, replaces the set
        // under the files' locks: all five held while they are read (and a copy there
        // stopped between its renames finished first) give one whole set.
        QStringList sources;
        // The five paths are gathered and tested before any is read, so an incomplete folder is
        // refused early.
        for (const QString& name : fetchedCstmrDbaseNames()) {
            point = 9;
            sources.append(findInFolder(withTrailingSlash(sourceFolder), name));
            if (!isFileAt(sources.constLast()))
                throw FileError(err::FileNotFound, sources.constLast());
        }
        // The files are expected back in the order of sources, since the checks and the copying
        // below go by position.
        for (const CstmrDbaseFileRead& file : ReadCstmrDbaseFiles(station, sources)) {
            // A file without a valid modification time is treated as not found; that time is also
            // needed later for the snapshot.
            if (!file.modified.isValid())
                throw FileError(err::FileNotFound, file.path);
            fetched.push_back({file.path, file.bytes, file.modified});
        }
    }
    // The entry file fixes the size of the three customer indexes: 480 bytes at 48 each are 10
    // entries, so each of those indexes must have exactly 160 bytes. InvNdx has no such tie and
    // needs only a whole number of records.
    const qint64 entries = fetched[0].bytes.size() / CustomerDbaseEntry::Length;
    for (std::size_t i = 0; i < fetched.size(); ++i) {
        const qint64 size = fetched[i].bytes.size();
        const bool whole = i == 0 ? size % CustomerDbaseEntry::Length == 0
                           : i == 4 ? size % InvoiceIndex::Length == 0
                                    : size == entries * CustomerIndexEntry::Length;
        if (!whole)
            throw FileError(err::BadRecordLength, fetched[i].source);
    }

    QStringList snapshot;
    // Runs on success as well as on a throw, and after CopySet has returned, so the snapshot lasts
    // just as long as the copying needs it.
    const auto removeSnapshot = qScopeGuard([&snapshot] {
        for (const QString& path : snapshot)
            QFile::remove(path);
    });
    QList<CopyItem> items;
    for (std::size_t i = 0; i < fetched.size(); ++i) {
        const QString kept = station.folders.LocalDataFolder + fetchedCstmrDbaseNames()[int(i)] + QStringLiteral(".Rcv");
        // Noted before the file is written, so that a write that fails halfway, or a time that
        // cannot be set, is still cleaned up by the guard.
        snapshot.append(kept);
        writeCopyKeepingTime(kept, fetched[i].bytes, fetched[i].modified);
        const QString target = resolveCaseInsensitive(destinations[int(i)]);
        items.append({kept, target, target});
    }
    // CopySet reads from the snapshot, but the line shown names the other station's file, which is
    // the source the user knows.
    CopySet(station, items, [&](int i) {
        point = 9;
        if (narrate)
            narrate(QStringLiteral("Copying from ") + fetched[std::size_t(i)].source + QStringLiteral(" to ") +
                    items[i].shown);
    });
}

// Joins the search, the user's decision and the fetch. Nothing needs undoing until the fetch
// begins, so the earlier returns are plain ones; from then on endFetch has to run on whatever way
// out is taken.
void CheckOnCstmrDbaseIndexes(Station& station, const CstmrDbaseCopyWindows& windows)
{
    DialogHost& dialogs = *station.env.dialogs;
    // Zero in a failure message means that the search failed before it reached the other stations.
    int point = 0;
    FresherCstmrDbase found;
    try {
        found = FindFresherCstmrDbase(station, point);
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
        dialogs.tell(indexFailureText(describeStartupCheckFailure().description, point));
        return;
    }

    bool fetch = false;
    // Good and Closer can lead to a fetch. None has no source to offer, so it tells the user and
    // leaves `fetch` false.
    switch (found.kind) {
    case FresherCstmrDbase::NoCheck:
        return;
    case FresherCstmrDbase::Good:
        fetch = dialogs.message(QStringLiteral("On checking, we find your own CstmrDbase indexes are out of date.  "
                                               "However, '") +
                                    found.drive +
                                    QStringLiteral("' appears to have good ones.  Okay to copy these?\r\n\r\n(If not "
                                                   "consenting now, please do later, for until you do, your "
                                                   "CstmrDbase-Search and similar functions will likely be "
                                                   "impaired.)"),
                                Buttons::YesNoCancel, Icon::None, QStringLiteral("Update Indexes?"))
                == Answer::Yes;
        break;
    case FresherCstmrDbase::Closer:
        fetch = dialogs.message(indexStampsText(found) +
                                    QStringLiteral("The system has searched among your mapped drives, but failed to "
                                                   "find any indexes that appear up-to-date.  However, at least those "
                                                   "at '") +
                                    found.drive + QStringLiteral("' appear closer.  Would you like to copy these?"),
                                Buttons::YesNoCancel, Icon::None, QStringLiteral("Improve Indexes?"))
                == Answer::Yes;
        break;
    case FresherCstmrDbase::None:
        dialogs.tell(indexStampsText(found) +
                         QStringLiteral("The system has searched among your mapped drives, but failed to find any "
                                        "indexes that appear more up-do-date.  Until this is corrected, your "
                                        "CstmrDbase-Search, MakeMailList, and similar functions may not work "
                                        "properly."),
                     Icon::Information, QStringLiteral("CstmrDbase Indexes Out of Date"));
        break;
    }
    point = 7;
    // Another station that began its work on the indexes while the question was
    // open keeps its notice, and sends its indexes here when done.
    if (!fetch || lookAtFile(station.paths.ArchvngNtcPath).presence != Presence::NotThere)
        return;

    // However the fetch ends, nothing stays suspended: neither this station's files
    // nor, through its notice, the other stations'.
    bool ended = false;
    // May be reached twice, by a direct call and again by the guard; the flag makes the second one
    // do nothing.
    const auto endFetch = [&] {
        if (!ended)
            EndCstmrDbaseCopy(station, windows);
        ended = true;
    };
    // Set up before the flag and the notice are, so that a throw between those steps is undone as
    // well. It also covers ProgramEnded, which leaves without a direct call.
    const auto endOnLeaving = qScopeGuard(endFetch);
    try {
        if (windows.setArchivingInProgress)
            windows.setArchivingInProgress(true);
        PostArchivingNotice(station);
        // This station's own files are closed before the fetch, because they are about to be
        // replaced.
        station.catalogue.CloseCstmrDbaseFiles();
        point = 8;
        FetchCstmrDbaseSet(station, found.folder, windows.showBanner, point);
        point = 10;
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
        const QString description = describeStartupCheckFailure().description;
        // Done before the message, which waits for the user: otherwise the notice would hold up
        // the other stations for as long as the box stays open. The description is taken first,
        // while the exception is at hand.
        endFetch();
        dialogs.tell(indexFailureText(description, point));
        return;
    }
    endFetch();
}

// ---- Shipped files on the server -----------------------------------------------------

QList<ShippedFile> ShippedServerFiles(const Station& station)
{
    // The finished forms' definitions, in the order the start-up takes them; the custom
    // form has no delivered version.
    return {{station.paths.GenericFrmPath, QStringLiteral("GENERIC.FRM"), QDate(2000, 3, 12)},
            {station.paths.NardaFrmPath, QStringLiteral("NARDA.FRM"), QDate(2000, 4, 17)},
            {station.paths.CustomFrmPath, QStringLiteral("CUSTOM.FRM"), QDate()}};
}

// Treats the files one after another, first filling a gap on the server and then tidying the
// install folder. A file found nowhere is told and the next one follows, but an error ends the
// loop, leaving the rest for a later start.
void CopyShippedFilesToServer(Station& station, const QString& installFolder, const QList<ShippedFile>& files)
{
    const QString install = withTrailingSlash(installFolder);
    for (const ShippedFile& file : files) {
        try {
            const QString server = resolveCaseInsensitive(file.serverPath);
            const QString inInstall = findInFolder(install, file.name);
            // Only a file the server says is not there is copied in: one out of reach keeps the office's changes.
            if (!FileIsThere(server)) {
                const QString inNetdata =
                    findInFolder(withTrailingSlash(findInFolder(install, QStringLiteral("netdata"))), file.name);
                // The install folder's copy is preferred over the one in netdata when both exist.
                if (isFileAt(inInstall)) {
                    // The server's copy is complete, with its time, before the original is
                    // removed, so a failed write leaves the original to try again.
                    writeCopyKeepingTime(server, readWholeFile(inInstall), QFileInfo(inInstall).lastModified());
                    if (!QFile::remove(inInstall))
                        throw FileError(err::PermissionDenied, inInstall);
                } else if (isFileAt(inNetdata)) {
                    writeCopyKeepingTime(server, readWholeFile(inNetdata), QFileInfo(inNetdata).lastModified());
                } else {
                    station.env.dialogs->tell(
                        QStringLiteral("This version of Wrenfield may optionally make use of a '") + file.name +
                            QStringLiteral("' file.  Typically this file would have been placed into this station's "
                                           "'C:\\WF' folder upon the installation of Wrenfield, then moved into the '") +
                            station.ServerDrive +
                            QStringLiteral("\\WF' folder upon program operation.  However, we do not currently detect "
                                           "the file in either location.  To correct (using Windows Explorer), you "
                                           "may find this file on the installation CD (in its 'SPPLMFLS' folder) and "
                                           "manually copy it to the '") +
                            station.ServerDrive +
                            QStringLiteral("\\WF' folder (otherwise, you'll get this stinking message on each "
                                           "program startup)."),
                        Icon::Information, QStringLiteral("Fix needed"));
                }
            }
            // Applies also when the server already had the file. Only the day is compared: a
            // GENERIC.FRM modified at any hour of 12 March 2000 is removed, one of 13 March stays.
            // A file without a delivered date, such as CUSTOM.FRM, is left alone, and one moved
            // just above is already gone.
            if (isFileAt(inInstall) && file.delivered.isValid() &&
                QFileInfo(inInstall).lastModified().date() == file.delivered && !QFile::remove(inInstall))
                throw FileError(err::PermissionDenied, inInstall);
        } catch (const ProgramEnded&) {
            throw;
        } catch (...) {
            station.env.dialogs->tell(
                QStringLiteral("Encountered error # ") + QString::number(describeStartupCheckFailure().number) +
                QStringLiteral(" while running the 'CopySomeFilesIfNEeededToFileServerNetFolder' procedure.  Please "
                               "inform Harnwick."));
            return;
        }
    }
}

} // namespace wf
