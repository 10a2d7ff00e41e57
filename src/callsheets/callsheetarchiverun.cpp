/*
 * Moves finished call sheets into the archive and its log, drops discarded sheets and old notices,
 * and rewrites the call sheet file with the sheets that stay. ArchiveCallsheetFile takes the
 * locks, takes back what an interrupted run appended, reads the file in one block and lets
 * PlanCallsheetArchive work out the results in memory. It then writes the backup, the working copy
 * and the journal, appends to the archive and the log, and replaces the call sheet file last. The
 * order matters: the old lengths and the journal can undo the appends only as long as the call
 * sheet file has not been replaced.
 */
#include "callsheets/callsheetarchiverun.h"

#include "core/archiverun.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "startup/autoarchive.h"

#include <QDir>
#include <QFile>


#include <limits>
#include <optional>

namespace wf {

namespace cs = callsheetfile;
namespace ca = callsheetarchive;

namespace {

// Where the archived fields lie in a call sheet slot.
constexpr int SlotDeskOffset = 9;        // active desk (2) and status (1)
// The byte at 12, between the status and the origin desk, is not archived.
constexpr int SlotOriginOffset = 13;     // origin desk (2) and origin time (8)
constexpr int SlotTextsOffset = cs::FixedLength;

// The customer names that begin a notice sheet, which is of no use after its day.
constexpr const char* NoticePrefixes[] = {"WipAlert:", "Notice re Unreported", "Notice re SCHEDULE-"};

// A name shorter than a prefix is compared whole and does not match. Letter case does not matter.
bool isNoticeSheet(const QString& customerName)
{
    for (const char* prefix : NoticePrefixes) {
        const QString start = QLatin1String(prefix);
        if (customerName.left(start.size()).compare(start, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Looks at the first character only. An empty status gives 0 like any other that is not a digit,
// and FateOfCallsheet keeps such a sheet.
int statusValue(const QString& status)
{
    const QChar c = status.isEmpty() ? QChar() : status.at(0);
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0;
}

// The length of the record at the start of a slot whose texts have been checked.
int recordLengthInSlot(const QByteArray& slot)
{
    int at = SlotTextsOffset;
    for (int i = 0; i < cs::TextCount; ++i) {
        // Low byte first: the bytes 5 and 1 make 5 + 256 = 261. Without quint8 a byte above 127
        // could widen to a negative number and spoil the high byte. Nothing here guards against a
        // length that leaves the slot, so DecodeCallsheetRecord must have accepted the slot first.
        const auto length = qint16(quint8(slot[at]) | (quint8(slot[at + 1]) << 8));
        at += 2 + length;
    }
    // Counted from the start of the slot, so the fixed fields are included.
    return at;
}

// The archive record of a slot, its bytes taken over unchanged.
QByteArray archiveRecordOfSlot(const QByteArray& slot)
{
    const int end = recordLengthInSlot(slot);
    // Three bytes from 9, ten from 13, then the texts with their lengths: a sheet with fifteen
    // empty texts gives 3 + 10 + 30 = 43 bytes.
    return slot.mid(SlotDeskOffset, 3) + slot.mid(SlotOriginOffset, 10) + slot.mid(SlotTextsOffset, end - SlotTextsOffset);
}

QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

const QString NothingArchived = QStringLiteral(
    "  Nothing has been archived: the Callsheet file, the CallsheetArchive and its log are as they were.");

// `path` is named only when the error carries no file name of its own; the callers pass the file
// in hand at that moment.
QString errorStoppedText(const FileError& e, const QString& path)
{
    return QStringLiteral("Encountered Error # ") + QString::number(e.number()) + QStringLiteral(" (") +
           e.description() + QStringLiteral(") while archiving Callsheets, with the file '") +
           nativePath(e.fileName().isEmpty() ? path : e.fileName()) + QStringLiteral("'.") + NothingArchived;
}

QString replaceFailedText(const FileError& e, const QString& from, const QString& to)
{
    return QStringLiteral("Encountered Error # ") + QString::number(e.number()) + QStringLiteral(" (") +
           e.description() + QStringLiteral(") while attempting to copy from '") + nativePath(from) +
           QStringLiteral("' to '") + nativePath(to) +
           QStringLiteral("'.  Probably, another user's system [OR WINDOWS ITSELF] is stuck with the latter file "
                          "open.") +
           NothingArchived +
           QStringLiteral("  Please run the 'Callsheet-Archive' process again later [if the problem persists, try "
                          "restarting the FileServer].");
}

// Does not throw, so a failed cut of the archive still leaves the log to be cut and the message to
// be shown. The caller compares the lengths afterwards to learn whether the cuts worked.
void cutBack(Catalogue& files, int number, qint64 length)
{
    try {
        files.setLength(number, length);
    } catch (const FileError&) {
        // The message that follows names the failure that stopped the run.
    }
}

QString runJournalPath(const DataFilePaths& paths)
{
    return paths.CllShtFlArcPath + QStringLiteral(".run");
}

// A run stopped after its appends and before the call sheet file was replaced has left
// records in the archive and log whose sheets are still in the call sheet file: the next
// run would archive them again. The run's journal holds both lengths and the identity of
// the call sheet file it was to replace; while that file is still the same one, both
// files go back to those lengths. Called with the three files locked and the archive
// files open. Throws FileError when a cut fails, the journal then stays for the next run.
void finishInterruptedRun(Catalogue& files, const DataFilePaths& paths, const QString& callsheetPath)
{
    // Without a pending cut the journal has nothing left to undo and is merely removed below.
    if (const std::optional<ArchiveCut> cut = PendingArchiveCut(runJournalPath(paths), callsheetPath)) {
        const qint64 archiveNow = files.lengthOf(ca::ArchiveFileNumber);
        const qint64 logNow = files.lengthOf(ca::LogFileNumber);
        // Lengths that would cut more than the run's own whole records cut nothing: the
        // journal stays and the run stops naming it.
        const auto positionOf = [&files](qint64 k) {
            // Log entry k holds the 1-based byte position at which archived sheet k begins, which
            // lets the check compare the cut with real record starts.
            return qint64(RecordReader(files.getRecord(ca::LogFileNumber, k)).int32());
        };
        if (!ArchiveCutFallsOnRunRecords(*cut, archiveNow, logNow, cut->appendedEntries, positionOf))
            throw FileError(err::BadRecordNumber, resolveCaseInsensitive(runJournalPath(paths)));
        // Only ever shortens: a run stopped before its appends left the files at these lengths
        // already, and setting a greater length would add bytes that are no record.
        if (archiveNow > cut->archiveLength)
            files.setLength(ca::ArchiveFileNumber, cut->archiveLength);
        if (logNow > cut->logLength)
            files.setLength(ca::LogFileNumber, cut->logLength);
    }
    // Comes after both cuts, so a failure in either leaves the journal in place for another try.
    RemoveArchiveRunJournal(runJournalPath(paths));
}

} // namespace

bool IsDiscardableCallsheet(const CallsheetRecord& record)
{
    const QString name = TrimBlanks(record.CustomerName);
    if (!name.isEmpty() && name.compare(QLatin1String("Callsheet discarded"), Qt::CaseInsensitive) != 0)
        return false;
    // Starts at 1 because index 0 is the customer name, judged above. These texts are not trimmed:
    // one holding a single blank counts as content and saves the sheet from being dropped.
    for (std::size_t i = 1; i < CallsheetRecord::Texts.size(); ++i)
        if (!(record.*CallsheetRecord::Texts[i]).isEmpty())
            return false;
    return true;
}

// The order of the tests decides. An empty sheet marked done is dropped, not archived, and so is
// an old notice marked done; a notice from today falls through and is treated by its status like
// any other sheet.
CallsheetFate FateOfCallsheet(const CallsheetRecord& record, const QDate& today)
{
    if (IsDiscardableCallsheet(record))
        return CallsheetFate::Drop;
    // Counts calendar days, not hours: a notice of 11:50 pm is old at 12:10 am. A date after today
    // gives a negative number and the notice is not dropped as old.
    if (isNoticeSheet(record.CustomerName) && fromStoredDate(record.OriginTime).date().daysTo(today) >= 1)
        return CallsheetFate::DropOldNotice;
    const int status = statusValue(record.Status);
    if (status > 3)
        return CallsheetFate::Archive;
    if (status < 3)
        return CallsheetFate::Keep;
    // What remains is exactly 3, a sheet marked deLete.
    return CallsheetFate::Drop;
}

CallsheetArchivePlan PlanCallsheetArchive(const QByteArray& callsheetFile, qint64 archiveLength, const QDate& today)
{
    CallsheetArchivePlan plan;
    const int slotCount = CountCallsheetSlots(callsheetFile.size());
    for (int n = 1; n <= slotCount; ++n) {
        const QByteArray slot = callsheetFile.mid(CallsheetSlotPosition(n) - 1, cs::SlotLength);
        CallsheetRecord record;
        const QString damage = DecodeCallsheetRecord(slot, record);
        if (!damage.isEmpty()) {
            // Throws away what earlier slots have put into the plan, so a caller cannot act on
            // half of the file.
            plan = CallsheetArchivePlan{};
            plan.damagedSlot = n;
            plan.damage = damage;
            return plan;
        }
        switch (FateOfCallsheet(record, today)) {
        case CallsheetFate::Drop:
            break;
        case CallsheetFate::DropOldNotice:
            ++plan.oldNotices;
            break;
        case CallsheetFate::Archive: {
            // The records gathered so far count too: with an archive of 1000 bytes and a first
            // record of 43, the entries are 1001 and 1044.
            const qint64 position = archiveLength + plan.archiveRecords.size() + 1;
            // Holds the value at the greatest qint32 instead of letting it wrap to a negative
            // position. ArchiveCallsheetFile refuses to write a plan that reaches this limit.
            plan.logEntries.push_back(qint32(qMin<qint64>(position, std::numeric_limits<qint32>::max())));
            plan.archiveRecords += archiveRecordOfSlot(slot);
            ++plan.archived;
            break;
        }
        case CallsheetFate::Keep: {
            // A slot is written up to the end of its last text; the rest of the slot
            // before the next one is left zero, as in a newly made file.
            const QByteArray kept = slot.left(recordLengthInSlot(slot));
            // plan.kept does not include this sheet yet, so the first kept sheet goes to slot 1.
            // The zeros that fill up a slot are added only when another sheet follows, which
            // leaves the last slot short.
            const qint64 at = CallsheetSlotPosition(plan.kept + 1) - 1;
            if (plan.callsheetFile.size() < at)
                plan.callsheetFile.append(QByteArray(at - plan.callsheetFile.size(), '\0'));
            plan.callsheetFile += kept;
            ++plan.kept;
            break;
        }
        }
    }
    return plan;
}

void FinishInterruptedCallsheetArchive(Station& station)
{
    Catalogue& files = station.catalogue;
    const DataFilePaths& paths = station.paths;
    // Without a journal there is nothing to take back, and the three locks are not asked for.
    if (!QFile::exists(resolveCaseInsensitive(runJournalPath(paths))))
        return;
    // The same order as in ArchiveCallsheetFile: call sheet file, archive, log. With different
    // orders two stations could each hold a lock that the other needs.
    const ExclusiveWriteSection callsheetLock(station, paths.CllShtFlPath);
    const ExclusiveWriteSection archiveLock(station, paths.CllShtFlArcPath);
    const ExclusiveWriteSection logLock(station, paths.CllshtLgArcPath);
    files.OpenCallsheetArchiveFiles();
    try {
        finishInterruptedRun(files, paths, paths.CllShtFlPath);
    } catch (const FileError&) {
        // The archive files are closed on this way out as well, while the locks are still held;
        // the error then goes on to the caller.
        files.CloseCallsheetArchiveFiles();
        throw;
    }
    files.CloseCallsheetArchiveFiles();
}

CallsheetArchiveOutcome ArchiveCallsheetFile(Station& station, const QDate& today)
{
    Catalogue& files = station.catalogue;
    DialogHost& dialogs = *station.env.dialogs;
    const DataFilePaths& paths = station.paths;
    CallsheetArchiveOutcome outcome;

    // The catalogue's locked open, with its retries; its number is given up before the
    // replacement, and this hold keeps the file locked until the run is over.
    files.OpenCallsheetFile(true);
    const QString callsheetPath = files.pathOf(cs::FileNumber);
    // A lock that was not obtained is reported inside the try below, so it gets the same message
    // as the other failures.
    std::optional<ExclusiveWriteSection> callsheetLock = ExclusiveWriteSection::tryTake(station, callsheetPath);
    // Declared after callsheetLock and therefore destroyed before it: on an early return the file
    // number is closed while the lock still stands.
    struct CloseCallsheetFileAtEnd {
        Catalogue& files;
        ~CloseCallsheetFileAtEnd()
        {
            try {
                files.close(cs::FileNumber);
            } catch (const FileError&) {
                // Only read: nothing of the file depends on its close.
            }
        }
    } closeAtEnd{files};

    // Empty until filled inside the try, so that a failure to lock is caught there, yet declared
    // here so that the locks last until the function returns.
    std::optional<ExclusiveWriteSection> archiveLock;
    std::optional<ExclusiveWriteSection> logLock;
    QByteArray before;
    CallsheetArchivePlan plan;
    qint64 archiveLength = 0;
    qint64 logLength = 0;
    // Names the file in hand for the error message. It has to be set before each step that can
    // fail, or the message would blame the previous file.
    QString working = callsheetPath;
    try {
        if (!callsheetLock)
            throw FileError(err::PermissionDenied, callsheetPath);
        working = paths.CllShtFlArcPath;
        archiveLock.emplace(station, paths.CllShtFlArcPath);
        working = paths.CllshtLgArcPath;
        logLock.emplace(station, paths.CllshtLgArcPath);
        files.OpenCallsheetArchiveFiles();
        working = paths.CllShtFlArcPath;
        // Must come before the two lengths are read. Otherwise they would include the records of
        // the interrupted run, and its sheets would be archived a second time behind them.
        finishInterruptedRun(files, paths, callsheetPath);
        archiveLength = files.lengthOf(ca::ArchiveFileNumber);
        logLength = files.lengthOf(ca::LogFileNumber);

        working = callsheetPath;
        const qint64 length = files.lengthOf(cs::FileNumber);
        if (length > qint64(cs::MaxSlots) * cs::SlotLength)
            throw FileError(err::BadRecordNumber, callsheetPath);
        before = length > 0 ? files.getBytes(cs::FileNumber, 1, int(length)) : QByteArray();
        // The call sheet file is later replaced by what is made from these bytes, so a short read
        // would lose the sheets at its end.
        if (before.size() != length)
            throw FileError(err::InputPastEndOfFile, callsheetPath);
        plan = PlanCallsheetArchive(before, archiveLength, today);
        // One unreadable slot stops the whole run, since rewriting the file without it would lose
        // that sheet. Nothing has been appended yet, so closing the archive files is enough.
        if (plan.damagedSlot) {
            files.CloseCallsheetArchiveFiles();
            dialogs.tell(QStringLiteral("Callsheet Record # ") + QString::number(plan.damagedSlot) +
                             QStringLiteral(" cannot be read (") + plan.damage + QStringLiteral(").") +
                             NothingArchived + CallsheetFileNamed(callsheetPath),
                         Icon::Exclamation, ArchiveWarningTitle);
            return outcome;
        }
        // Log entries are signed 4-byte numbers. The sum is the position at which the record after
        // this run would begin, and it must not exceed 2147483647.
        if (archiveLength + plan.archiveRecords.size() + 1 > std::numeric_limits<qint32>::max())
            throw FileError(err::Overflow, paths.CllShtFlArcPath);

        working = paths.CllShtFlBakPath;
        // The backup holds the bytes as they were read, before any sheet is left out.
        writeFileAtomically(paths.CllShtFlBakPath, before);

        working = paths.CllShtFlTmpPath;
        // An old working copy is removed first, so that a longer one cannot leave its tail behind
        // the new bytes.
        const QString tmp = resolveCaseInsensitive(paths.CllShtFlTmpPath);
        if (QFile::exists(tmp) && !QFile::remove(tmp))
            throw FileError(err::PermissionDenied, tmp);
        files.OpenCallsheetTempFiles();
        if (!plan.callsheetFile.isEmpty())
            files.putBytes(ca::TempFileNumber, 1, plan.callsheetFile);
        files.CloseCallsheetTempFiles();

        // The last step before the first append. Written later, a stop in between would leave
        // appended records with no note of the lengths to return to.
        working = runJournalPath(paths);
        // A torn last log entry is written over, so the journal holds whole entries.
        WriteArchiveRunJournal(runJournalPath(paths), archiveLength,
                               CountArchivedCallsheets(logLength) * ca::LogRecordLength, plan.logEntries.size(),
                               callsheetPath);
    } catch (const FileError& e) {
        files.CloseCallsheetArchiveFiles();
        dialogs.tell(errorStoppedText(e, working), Icon::Exclamation, ArchiveWarningTitle);
        return outcome;
    }

    // From the first append on, a failure takes both files back to their lengths.
    bool replacing = false;
    try {
        // Records go in before their log entries, so an entry is not written before the record it
        // points to.
        working = paths.CllShtFlArcPath;
        if (!plan.archiveRecords.isEmpty())
            files.putBytes(ca::ArchiveFileNumber, archiveLength + 1, plan.archiveRecords);
        working = paths.CllshtLgArcPath;
        // Whole entries only: a log of 10 bytes counts 2, so the first new entry becomes record 3
        // and covers the torn bytes 9 and 10.
        qint64 k = CountArchivedCallsheets(logLength);
        for (const qint32 position : plan.logEntries)
            files.putRecord(ca::LogFileNumber, ++k, RecordWriter().int32(position).data());
        working = callsheetPath;
        // The catalogue's own handle has to go before another file can take this one's place;
        // callsheetLock keeps other stations out meanwhile.
        files.close(cs::FileNumber);
        if (stopBeforeCallsheetReplace)
            stopBeforeCallsheetReplace();
        // Set just before the replacement, so that only its failure brings the message about a
        // file stuck open.
        replacing = true;
        // The new content comes from the plan in memory; the working copy is not read back.
        callsheetLock->replaceWith(plan.callsheetFile);
    } catch (const FileError& e) {
        cutBack(files, ca::ArchiveFileNumber, archiveLength);
        cutBack(files, ca::LogFileNumber, logLength);
        // The journal goes only once both files are seen to have their old lengths. If a cut
        // failed it stays, and the next run can finish the job.
        if (files.lengthOf(ca::ArchiveFileNumber) == archiveLength && files.lengthOf(ca::LogFileNumber) == logLength)
            QFile::remove(resolveCaseInsensitive(runJournalPath(paths)));
        files.CloseCallsheetArchiveFiles();
        dialogs.tell(replacing ? replaceFailedText(e, paths.CllShtFlTmpPath, callsheetPath) : errorStoppedText(e, working),
                     Icon::Exclamation, ArchiveWarningTitle);
        return outcome;
    }
    // From here on the appended records must stay, because their sheets are no longer in the call
    // sheet file. The journal that would undo them is therefore removed.
    QFile::remove(resolveCaseInsensitive(runJournalPath(paths)));
    files.CloseCallsheetArchiveFiles();

    outcome.done = true;
    outcome.kept = plan.kept;
    outcome.archived = plan.archived;
    outcome.oldNotices = plan.oldNotices;
    return outcome;
}

const QString CallsheetArchiveStepWithin = QStringLiteral("Within ArchiveCallsheets:  ");

UnattendedCallsheetArchive ArchiveCallsheetsUnattended(Station& station, bool editPending)
{
    static const QString left = QStringLiteral("the Callsheets were not archived, as an edit was pending in a call sheet.");
    UnattendedCallsheetArchive archive;
    // archive.run is filled only if the step is really run, through the reference the lambda
    // holds. A pending edit hands over the reason text, otherwise the text is empty.
    archive.note = RunStepForTheReport(station, CallsheetArchiveStepWithin, editPending ? left : QString(),
                                       [&] { archive.run = ArchiveCallsheetFile(station, station.env.clock->today()); });
    return archive;
}

const QString ArchiveConfirmTitle = QStringLiteral("Invoke Callsheet Archiving Process");
const QString ArchiveConfirmText = QStringLiteral(
    "This moves completed CallSheets into the archive, thus helping keep your current area clean.  When you're about "
    "to run this routine, notice if anyone else is actively typing in a Callsheet.  If so, any unsaved work (up to "
    "one-minute's worth) could be lost.  If anyone's been typing in a Callsheet more recently than that, ask them "
    "just to hit 'Esc' on their keyboard.  This will assure an immediate save, and obviate any concern.");
const QString OldNoticesTitle = QStringLiteral("Notice re Old WipAlerts");
const QString ArchiveWarningTitle = QStringLiteral("WARNING !!!");

// The count stands between hyphens: 3 gives "Found -3- OLD WipAlerts".
QString OldNoticesText(int count)
{
    return QStringLiteral("Found -") + QString::number(count) +
           QStringLiteral(
               "- OLD WipAlerts (i.e., WipAlert notices from previous days).  These have been deleted for you, as "
               "there should never be a need to keep such alerts beyond the day issued (after all, if you did not "
               "service the underlying JobRecord, a NEW alert has presumably been issued already).  However, and even "
               "so, please understand that usually it's better if you react to the WipAlerts on the day they appear "
               "(i.e., provide SOME service to the underlying JobRecord), then mark the WipAlerting Callsheet as "
               "'othrws Done'.");
}

} // namespace wf
