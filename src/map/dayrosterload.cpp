/*
 * Fills the dispatch map's roster for one day, from the current schedule list or from its archive,
 * and writes the dispatcher's changes back to the current list. Each load from the current list
 * takes a stamp of the file and remembers the technician, definite and mark fields as read. A
 * later reload, write-back or move compares the stamp to see whether the file has changed, and the
 * write-back compares the remembered fields to tell the dispatcher's changes from the file's own.
 * The technician colours must stand in the roster before a load, since entries copy them. Past
 * days are only read, and the scan window kept in the state lets a step to the next or previous
 * day start near the last one.
 */
#include "map/dayrosterload.h"

#include "core/fileio.h"
#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/format.h"
#include "core/station.h"
#include "core/text.h"
#include "jobs/jobhistory.h"
#include "map/gridplacement.h"
#include "map/mapinstructions.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "startup/hvcabbreviations.h"
#include "files/stafftables.h"

#include <QFile>

#include <algorithm>
#include <span>

namespace wf {

namespace {

// SchdList held open (locked or not) for one load or write, closed however it ends.
struct RosterListOpen {
    Catalogue& files;
    bool open = false;
    RosterListOpen(Catalogue& catalogue, bool locked) : files(catalogue)
    {
        files.OpenScheduleListFile(locked);
        open = true;
    }
    // One attempt without waiting; open stays false when the file is busy.
    RosterListOpen(Catalogue& catalogue, bool locked, bool) : files(catalogue)
    {
        // The unnamed third parameter only selects this overload. A busy file is no error here, so
        // the caller must test open before reading.
        open = files.tryOpenGroup(OpenGroup::ScheduleList, locked) == 0;
    }
    // The destructor may run while another exception unwinds the stack, where a second one leaving
    // it would end the program, so an error in closing is dropped.
    ~RosterListOpen()
    {
        if (!open)
            return;
        try {
            files.CloseScheduleListFile();
        } catch (const FileError&) {
        }
    }
    // A copy would close the same file group a second time.
    RosterListOpen(const RosterListOpen&) = delete;
    RosterListOpen& operator=(const RosterListOpen&) = delete;
};

// Holds the archive's files open for one load. It needs no open flag, because the destructor does
// not run when the constructor throws.
struct RosterArchiveOpen {
    Catalogue& files;
    explicit RosterArchiveOpen(Catalogue& catalogue) : files(catalogue) { files.OpenScheduleListAuxiliaryFiles(); }
    ~RosterArchiveOpen()
    {
        try {
            files.CloseScheduleListAuxiliaryFiles();
        } catch (const FileError&) {
        }
    }
    RosterArchiveOpen(const RosterArchiveOpen&) = delete;
    RosterArchiveOpen& operator=(const RosterArchiveOpen&) = delete;
};

// The number at the start of a text, 0 when there is none.
int rosterLeadingNumber(const QString& text)
{
    // The limit is tested before the next digit is taken, so the value stays near a million at
    // most and cannot overflow. Reading ends at the first character that is not a digit: "14/05"
    // gives 14.
    int value = 0;
    for (const QChar c : TrimBlanks(text)) {
        if (!c.isDigit() || value > 100000)
            break;
        value = value * 10 + c.digitValue();
    }
    return value;
}

// Expects a trimmed text. Blank is the form in the file and the office initials are the form in
// the roster, and both count as the office.
bool isOffice(const QString& tech)
{
    return tech.isEmpty() || EqualsNoCase(tech, OfficeInitials);
}

// The stored form of a technician's initials: the office is blank.
QString storedTech(const QString& rosterTech)
{
    return isOffice(TrimBlanks(rosterTech)) ? QString() : TrimBlanks(rosterTech);
}

// Initials not found among the technicians, or found at an index beyond the columns, take the
// colour of column 0, the office.
qint16 rosterTechColor(const Station& station, const DayRoster& roster, const QString& tech)
{
    int column = isOffice(tech) ? 0 : GetTechIndex(station.techs, tech);
    if (column < 0 || column >= DayRoster::MaxColumns)
        column = 0;
    return roster.TchColor[column];
}

// Fills roster entry k from a record. A current-day line without a job takes only its
// texts; an archive line takes every field.
void fillRosterEntry(const Station& station, const MapGeometry& geometry, DayRoster& roster,
                     std::array<MapPoint, DayRoster::MaxEntries + 1>& placed, int& placedCount, int k,
                     const SchdListEntry& record, qint64 recordNumber, bool fromArchive)
{
    RosterEntry& e = roster.entries[k];
    // Clears what an earlier load left in this slot, since a line without a job returns below
    // before most fields are set.
    e = RosterEntry{};
    e.RstrRcrd = qint32(recordNumber);
    e.RstrInv = record.InvoiceNumber;
    // The stored name is recased for display, so a roster name may differ from its record in case.
    // Comparisons of the two go through sameName for that reason.
    e.RstrNm = ProperCaseWithAbbreviation(TrimBlanks(record.Name), [&station](const QString& code) {
        return IsHvcAbbreviation(station.HvcAbbreviations, code);
    });
    e.RstrTel = TrimBlanks(record.Telephone);
    e.RstrCty = TrimBlanks(record.City);
    e.RstrAppmnt = TrimBlanks(record.AppointmentText);
    e.RstrTech = TrimBlanks(record.Tech);
    // storedTech reverses this when the line is written, so an office line stays blank in the
    // file.
    if (e.RstrTech.isEmpty())
        e.RstrTech = OfficeInitials;
    e.RstrIsJob = record.InvoiceNumber != 0;
    e.RstrMark = QStringLiteral(" ");
    // Such a line keeps position 0, 0 and colour 0, adds no point to placed and is not counted as
    // a job.
    if (!e.RstrIsJob && !fromArchive)
        return;
    e.RstrDefOrTnt = TrimBlanks(record.DefiniteOrTentative);
    e.RstrJbCnt = record.JobCount;
    e.RstrMark = record.Status.isEmpty() ? QStringLiteral(" ") : record.Status.left(1);
    e.RstrColor = rosterTechColor(station, roster, e.RstrTech);
    const QString page = TrimBlanks(record.GridPage);
    QString middle = TrimBlanks(record.GridColumn);
    const QString last = TrimBlanks(record.GridRow);
    // A dash in the column field means the row value serves for both: column "-" with row "7" is
    // looked up as "7" and "7".
    if (middle == QLatin1String("-"))
        middle = last;
    // The points placed so far for this day are handed over with the grid reference, so the result
    // can depend on the order in which lines are filled. A reference that gives no position gets a
    // default point.
    const MapPoint at =
        GridToMapPosition(geometry, page, middle, last, std::span<const MapPoint>(placed.data(), placedCount))
            .value_or(MapPoint{});
    // A default point is stored too. At most one point is added for each entry, so the array, as
    // long as the roster, cannot overflow.
    placed[placedCount++] = at;
    e.RstrX = at.x;
    e.RstrY = at.y;
    // The count only grows here, so whoever fills a roster must set it to 0 first.
    if (e.RstrIsJob)
        ++roster.RstrJobQty;
}

// The dates are compared as texts, so shown must come from shownDayText; another date format would
// match nothing.
bool lineOfDay(const SchdListEntry& record, const QString& shown, const ProgramClock& clock)
{
    return !HasScheduleMark(record, schdmark::Deleted) && ResolveTypedDate(record.AppointmentText, clock) == shown;
}

QString shownDayText(const QDate& day)
{
    return FormatDate(day, QStringLiteral("mm/dd/yy"));
}

// Fills the roster from SchdList, which is open. True when the limit was reached.
bool fillCurrentDay(Station& station, const MapGeometry& geometry, DayRoster& roster, DayRosterState& state)
{
    // Entries beyond the new count keep their old contents, so readers must stop at RstrQty.
    roster.RstrJobQty = 0;
    int k = 0;
    bool limit = false;
    std::array<MapPoint, DayRoster::MaxEntries + 1> placed{};
    int placedCount = 0;
    const QString shown = shownDayText(state.ShownDate);
    const qint64 n = ScheduleRecordCount(station.catalogue, schdlist::SchdList);
    if (n > 0) {
        for (BlockScan scan(station.catalogue, schdlist::SchdList, 1, n); scan.next();) {
            const SchdListEntry record = SchdListEntry::fromRecord(scan.recordBytes());
            if (!lineOfDay(record, shown, *station.env.clock))
                continue;
            ++k;
            fillRosterEntry(station, geometry, roster, placed, placedCount, k, record, scan.recordNumber(), false);
            const RosterEntry& e = roster.entries[k];
            // The fields are remembered as the roster holds them, after blank initials have become
            // the office's, so an untouched line compares equal later.
            state.loaded[k] = RosterLoadedFields{e.RstrTech, e.RstrDefOrTnt, e.RstrMark};
            // The scan stops at the last slot without looking further, so a day of exactly 200
            // lines also reports the limit.
            if (k == DayRoster::MaxEntries) {
                limit = true;
                break;
            }
        }
    }
    roster.RstrQty = qint16(k);
    return limit;
}

// After a write the roster's values become the new baseline. Without this, a later reload would
// take changes already saved for pending ones and lay them over newer values from another station.
void rememberLoaded(DayRoster& roster, DayRosterState& state)
{
    for (int i = 1; i <= roster.RstrQty; ++i) {
        const RosterEntry& e = roster.entries[i];
        state.loaded[i] = RosterLoadedFields{e.RstrTech, e.RstrDefOrTnt, e.RstrMark};
    }
}

bool sameName(const QString& a, const QString& b)
{
    return EqualsNoCase(TrimBlanks(a), TrimBlanks(b));
}

// Carries the dispatcher's changes of the old roster to the reloaded one: each changed
// line is found again by record number and name, else by job number and name. The
// names of the lines not found are returned.
QStringList carryChanges(const Station& station, const DayRoster& old, const DayRosterState& oldState,
                         DayRoster& roster)
{
    QStringList gone;
    // Only fields that differ from what was loaded are carried, so on the same line another
    // station's change to a field left alone here survives. If only the mark was changed here, the
    // technician comes from the reloaded file.
    for (int i = 1; i <= old.RstrQty; ++i) {
        const RosterEntry& was = old.entries[i];
        const RosterLoadedFields& from = oldState.loaded[i];
        const bool techChanged = !EqualsNoCase(was.RstrTech, from.Tech);
        const bool dortChanged = was.RstrDefOrTnt != from.DefOrTnt;
        const bool markChanged = was.RstrMark != from.Mark;
        if (!techChanged && !dortChanged && !markChanged)
            continue;
        int found = 0;
        // The number alone is not enough, because after a move by another station the same record
        // number can hold a different line.
        for (int j = 1; j <= roster.RstrQty && !found; ++j)
            if (roster.entries[j].RstrRcrd == was.RstrRcrd && sameName(roster.entries[j].RstrNm, was.RstrNm))
                found = j;
        // Finds a line that has moved, for example from record 40 to 41 with its job number
        // unchanged. Lines without a job all have number 0, which identifies none of them, so they
        // are matched by record number only.
        for (int j = 1; j <= roster.RstrQty && !found && was.RstrInv != 0; ++j)
            if (roster.entries[j].RstrInv == was.RstrInv && sameName(roster.entries[j].RstrNm, was.RstrNm))
                found = j;
        if (!found) {
            gone << was.RstrNm;
            continue;
        }
        RosterEntry& now = roster.entries[found];
        if (techChanged) {
            now.RstrTech = was.RstrTech;
            // The colour was set at the reload from the file's technician and must follow the
            // carried one.
            now.RstrColor = rosterTechColor(station, roster, now.RstrTech);
        }
        // Lines without a job have no definite flag or mark of their own in the roster, so a line
        // that has lost its job takes neither.
        if (dortChanged && now.RstrIsJob)
            now.RstrDefOrTnt = was.RstrDefOrTnt;
        if (markChanged && now.RstrIsJob)
            now.RstrMark = was.RstrMark;
    }
    return gone;
}

// A dispatch noticed while the list is locked, kept so that its history entry can be written once
// the list is closed.
struct PendingDispatch {
    qint32 invoice = 0;
    QString tech;
};

} // namespace

// The number in the text is written out and must be changed together with DayRoster::MaxEntries.
QString RosterLimitMessage()
{
    return QStringLiteral(
        "As presently configured, the system allocates memory for no more than 200 jobs on a given day's roster.  "
        "This day's schedule at least reaches, and may exceed the limit (any jobs beyond it will not display).  "
        "Please consult Harnwick for a revision allowing more memory for this purpose");
}

QString NoArchiveNarration()
{
    return QStringLiteral(
        "Cannot yet show past day's routing and appointments, because there is not yet a ScheduleList Archive "
        "(i.e., the place where information regarding past schedules is kept).  As you create daily schedules in "
        "the future and 'archive' them out of the current list, they'll be available for viewing here.");
}

QString NotYetArchivedNarration(const QString& lastArchived)
{
    return QStringLiteral("Sorry, when attempting to display for days in the past, this form pulls data from the "
                          "ScheduleList Archive.  Presently, we'd not expect any jobs to be found there for this "
                          "date, because you've not archived the Current list since ") +
           lastArchived +
           QStringLiteral(".  May we suggest you run the Archive routine from the ScheduleList form.  Then, there "
                          "may be some items to show for this past date.");
}

QString NotYetArchivedCaption(const QDate& shownDate)
{
    return shownDayText(shownDate) + QStringLiteral(", Jobs Not Yet Moved To Archive");
}

QString WatchdogMessage()
{
    return QStringLiteral("The system was about to write unmatched revisions within your ScheduleList.  This little "
                          "piece of watchdog code stopped it from happening.  Your last little edit action was lost, "
                          "however, and you'll have to do it again.");
}

QString WriteBackErrorMessage(int number, const QString& description)
{
    return QStringLiteral("Encountered error # ") + QString::number(number) + QStringLiteral(" (") + description +
           QStringLiteral(") while in the WriteListBackToFile procedure (of frmMap).  Some of your work may not be "
                          "properly saved.");
}

QString ResequenceErrorMessage(int number, const QString& description)
{
    return QStringLiteral("Encountered error # ") + QString::number(number) + QStringLiteral(" (") + description +
           QStringLiteral(") while in the RewwriteWithNewSequence procedure (of frmMap).  Some of your work may not "
                          "be properly saved.");
}

QString ReloadedLineGoneMessage(const QString& name)
{
    return QStringLiteral("Another station changed the ScheduleList, and the line of ") + name +
           QStringLiteral(" is no longer on this day's list.  Your change to it could not be saved.");
}

QString DraggedLineGoneMessage(const QString& name)
{
    return QStringLiteral("Another station changed the ScheduleList, and the line of ") + name +
           QStringLiteral(" is no longer where it was.  The day has been shown again; please drag the line again.");
}

// Gives the part of the first word after its first slash, or the whole word when there is none:
// "7/14" gives "14", "7/14/05" gives "14/05" and "14" stays "14". The search begins at the second
// character, so a leading slash does not count as a separator.
QString ExtrctDt(const QString& Strng)
{
    const QString w = TrimBlanks(GetFirstWord(Strng));
    const int slash = w.indexOf(QLatin1Char('/'), 1);
    return slash > 0 ? w.mid(slash + 1) : w;
}

bool IsLineOfShownDay(const SchdListEntry& record, const QDate& shownDate, const ProgramClock& clock)
{
    return lineOfDay(record, shownDayText(shownDate), clock);
}

// Compares the day, and the month only when the text has one: "7/14" fits 14 July, while "14" fits
// the 14th of any month. The year is not looked at, so the result means something only near the
// right place in the archive, which the scan window provides.
bool IsArchiveLineOfShownDay(const SchdListEntry& record, const QDate& shownDate)
{
    if (rosterLeadingNumber(ExtrctDt(record.AppointmentText)) != shownDate.day())
        return false;
    const QString w = TrimBlanks(GetFirstWord(record.AppointmentText));
    const int slash = w.indexOf(QLatin1Char('/'), 1);
    return slash <= 0 || rosterLeadingNumber(w.left(slash)) == shownDate.month();
}

CurrentDayLoad LoadDayFromCurrentList(Station& station, const MapGeometry& geometry, DayRoster& roster,
                                      DayRosterState& state)
{
    CurrentDayLoad load;
    // With a map client named, the day is shown without schedule lines; the file is not opened and
    // the stamp stays as it was.
    if (!station.map.MapClientName.isEmpty()) {
        roster.RstrQty = 0;
        roster.RstrJobQty = 0;
        return load;
    }
    {
        RosterListOpen open(station.catalogue, false);
        // Taken before the records are read, so a write that comes after it shows up as a change
        // at the next comparison.
        state.SchdListStamp = TakeFileStamp(station.paths.SchdListPath);
        load.limitReached = fillCurrentDay(station, geometry, roster, state);
    }
    // Told after the block has closed the list, so the file is not held open while the message
    // waits for an answer.
    if (load.limitReached)
        station.env.dialogs->tell(RosterLimitMessage());
    return load;
}

PastDayLoad LoadDayFromArchive(Station& station, const MapGeometry& geometry, DayRoster& roster,
                               DayRosterState& state, int direction)
{
    PastDayLoad load;
    // "No archive" only when the server says so: one out of reach is looked at again
    // and asked about as its open is, and No fails the loading.
    if (!station.catalogue.lookForFile(station.paths.SchdListArcPath,
                                       QLatin1String(openRule(OpenGroup::ScheduleListAuxiliary).failureEnding))) {
        load.archiveMissing = true;
        load.narration = NoArchiveNarration();
        return load;
    }
    // The day of the last archiving is the date the archiving wrote into its log.
    QFile log(station.paths.SchdArcdLogPath);
    if (openForReading(log)) {
        const QString line = QString::fromLatin1(log.readLine(64)).trimmed();
        const QDate archived = ParseDateText(line, *station.env.clock);
        // True when the shown day is the day of the last archiving or later. With archiving on the
        // 10th, the 10th and 11th get the narration and the 9th does not. The archive is scanned
        // in either case.
        if (archived.isValid() && state.ShownDate.daysTo(archived) <= 0) {
            load.narration = NotYetArchivedNarration(shownDayText(archived));
            load.caption = NotYetArchivedCaption(state.ShownDate);
        }
    }

    roster.RstrJobQty = 0;
    int k = 0;
    int misses = 0;
    bool firstMissTaken = false;
    std::array<MapPoint, DayRoster::MaxEntries + 1> placed{};
    int placedCount = 0;
    ArchiveScanWindow& w = state.Scan;
    RosterArchiveOpen open(station.catalogue);
    const qint64 n = ScheduleRecordCount(station.catalogue, schdlist::SchdListArc);
    // A negative direction reads towards older records, a positive one towards newer, and 0
    // repeats the last scan for a redraw. Yesterday starts at the archive's end; other steps back
    // start at the record where the previous day's lines ended.
    if (direction < 0) {
        if (state.ShownDate == station.env.clock->today().addDays(-1))
            w.ScanFrom = qint32(n);
        else if (w.FirstMiss != 0)
            w.ScanFrom = w.FirstMiss;
        else
            w.LastMiss = 0;
        w.ScanTo = 1;
        w.ScanStep = -1;
    } else if (direction > 0) {
        if (w.LastMiss != 0)
            w.ScanFrom = std::max(1, w.LastMiss - 10);
        else
            w.FirstMiss = 0;
        w.ScanTo = qint32(n);
        w.ScanStep = 1;
    } else {
        // The window is restored as it was at the start of that scan, and neither miss field
        // changes below when the direction is 0, so repeated redraws read the same records.
        w = state.SavedScan;
    }
    // A window left beyond the end of an archive that has since been replaced starts
    // at its last record.
    if (w.ScanStep < 0 && w.ScanFrom > n)
        w.ScanFrom = qint32(n);
    // A step of 0 means no window has been set up; the loop would never advance, so the day stays
    // empty.
    if (w.ScanStep != 0) {
        for (qint64 r = w.ScanFrom; w.ScanStep > 0 ? r <= w.ScanTo : r >= w.ScanTo; r += w.ScanStep) {
            if (r <= 0 || r > n)
                break;
            const SchdListEntry record = ReadScheduleRecord(station.catalogue, schdlist::SchdListArc, r);
            if (IsArchiveLineOfShownDay(record, state.ShownDate)) {
                ++k;
                fillRosterEntry(station, geometry, roster, placed, placedCount, k, record, r, true);
                // Lets the next miss replace FirstMiss, which thus ends as the first miss after
                // the day's last match. With matches at 100 to 97, it is 96, where the day before
                // begins.
                firstMissTaken = false;
                if (k == DayRoster::MaxEntries)
                    break;
                continue;
            }
            if (direction < 0 && !firstMissTaken) {
                w.FirstMiss = qint32(r);
                firstMissTaken = true;
            } else if (direction > 0) {
                w.LastMiss = qint32(r);
            }
            // Misses are counted over the whole scan and a match does not reset them, so stray
            // lines of other days among the day's own are passed over, but only ten in all.
            if (++misses >= 11)
                break;
        }
    }
    // A backward scan finds the day's lines last first; the roster keeps file order.
    if (w.ScanStep < 0)
        std::reverse(roster.entries.begin() + 1, roster.entries.begin() + 1 + k);
    roster.RstrQty = qint16(k);
    state.SavedScan = w;
    return load;
}

// Returns true when the roster was filled anew or emptied, so the caller knows to draw again.
// Changes not yet written are overwritten and not carried over; only WriteListBackToFile carries
// them.
bool ReloadDayIfChanged(Station& station, const MapGeometry& geometry, DayRoster& roster, DayRosterState& state,
                        bool force, bool waitForFile)
{
    if (state.PastDayView)
        return false;
    if (!force && !IsFileChangedSince(station.paths.SchdListPath, state.SchdListStamp))
        return false;
    if (waitForFile) {
        LoadDayFromCurrentList(station, geometry, roster, state);
        return true;
    }
    if (!station.map.MapClientName.isEmpty()) {
        roster.RstrQty = 0;
        roster.RstrJobQty = 0;
        return true;
    }
    bool limit = false;
    {
        RosterListOpen open(station.catalogue, false, true);
        // The stamp is untouched here, so the next call still sees the change and tries again.
        if (!open.open)
            return false;
        state.SchdListStamp = TakeFileStamp(station.paths.SchdListPath);
        limit = fillCurrentDay(station, geometry, roster, state);
    }
    if (limit)
        station.env.dialogs->tell(RosterLimitMessage());
    return true;
}

// The list stays locked from the comparison of stamps to the last record written, so no line can
// move between being checked and being written. Messages and history entries wait until it is
// closed.
WriteBack WriteListBackToFile(Station& station, const MapGeometry& geometry, DayRoster& roster,
                              DayRosterState& state, const JobHistoryAdder& addHistory)
{
    WriteBack result;
    if (state.PastDayView)
        return result;
    DialogHost& dialogs = *station.env.dialogs;
    QStringList gone;
    std::vector<PendingDispatch> dispatches;
    bool limit = false;
    try {
        RosterListOpen open(station.catalogue, true);
        if (IsFileChangedSince(station.paths.SchdListPath, state.SchdListStamp)) {
            // Both copies must be made before the refill, which overwrites the roster and the
            // remembered fields that carryChanges needs to find the changes.
            const DayRoster old = roster;
            const DayRosterState oldState = state;
            limit = fillCurrentDay(station, geometry, roster, state);
            gone = carryChanges(station, old, oldState, roster);
            result.reloaded = true;
        }
        for (int i = 1; i <= roster.RstrQty; ++i) {
            const RosterEntry& e = roster.entries[i];
            const SchdListEntry record = ReadScheduleRecord(station.catalogue, schdlist::SchdList, e.RstrRcrd);
            // The last check before writing: a record now bearing another name is left alone, and
            // the refusal is counted for a message later.
            if (!sameName(record.Name, e.RstrNm)) {
                ++result.refused;
                continue;
            }
            // Starting from the record just read keeps the fields the roster does not hold, or
            // holds in another form, as they are in the file.
            SchdListEntry changed = record;
            changed.Tech = storedTech(e.RstrTech);
            if (e.RstrIsJob) {
                // Compared with the file and not with the loaded fields, so a dispatch is logged
                // once. A record already dispatched to "JB" adds nothing while the roster says
                // "JB", but changing it to "KL" logs a new dispatch.
                const bool alreadyDispatched = HasScheduleMark(record, schdmark::Dispatched) &&
                                               EqualsNoCase(TrimBlanks(record.Tech), storedTech(e.RstrTech));
                if (e.RstrMark == schdmark::Dispatched && !alreadyDispatched)
                    dispatches.push_back(PendingDispatch{e.RstrInv, e.RstrTech});
                changed.DefiniteOrTentative = e.RstrDefOrTnt;
                changed.Status = e.RstrMark;
            }
            // Comparing the stored forms leaves unchanged records unwritten, so result.written
            // counts real changes only.
            if (changed.toRecord() == record.toRecord())
                continue;
            WriteScheduleRecord(station.catalogue, schdlist::SchdList, e.RstrRcrd, changed);
            ++result.written;
        }
        rememberLoaded(roster, state);
        // Taken after the writes and before the list is closed, so this station's own changes are
        // not mistaken for another's at the next comparison.
        state.SchdListStamp = TakeFileStamp(station.paths.SchdListPath);
    } catch (const FileError& error) {
        // Neither the stamp nor the baseline has been renewed at this point, so changes not
        // written still count as changes for the next call.
        result.failed = true;
        dialogs.tell(WriteBackErrorMessage(error.number(), error.description()));
        return result;
    }
    if (limit)
        dialogs.tell(RosterLimitMessage());
    for (const QString& name : gone)
        dialogs.tell(ReloadedLineGoneMessage(name));
    for (int i = 0; i < result.refused; ++i)
        dialogs.tell(WatchdogMessage());
    // The list is already written here. A failure ends the remaining history entries but does not
    // take back the dispatch marks.
    try {
        for (const PendingDispatch& d : dispatches) {
            if (AddJobHistoryEntryThrough(station, addHistory, d.invoice, QStringLiteral("Dsptchd to ") + d.tech,
                                          DispatchedToTech, false, QString()) == HistoryEntryResult::Written)
                ++result.dispatches;
        }
    } catch (const FileError& error) {
        result.failed = true;
        dialogs.tell(WriteBackErrorMessage(error.number(), error.description()));
    }
    return result;
}

// Moves the dragged line's record to another place in the file and gives it the target technician.
// RltvPos is the place among that technician's lines of the shown day, and a value between two
// whole numbers falls between two lines.
Resequence RewriteWithNewSeqence(Station& station, const MapGeometry& geometry, DayRoster& roster,
                                 DayRosterState& state, int entry, const QString& TchWhsLst, float RltvPos)
{
    Resequence result;
    if (entry < 1 || entry > roster.RstrQty || state.PastDayView)
        return result;
    const QString target = storedTech(TchWhsLst);
    // A copy, because the reload at the end replaces the entry that the messages still need.
    const RosterEntry dragged = roster.entries[entry];
    result.OldPos = dragged.RstrRcrd;
    bool draggedGone = false;
    const qint64 length = SchdListEntry::Length;
    try {
        RosterListOpen open(station.catalogue, true);
        const QString& path = station.paths.SchdListPath;
        QByteArray content = readWholeFile(path);
        const qint64 n = content.size() / length;
        // Drops an incomplete record at the end, so that every position computed below falls on a
        // record boundary.
        content.truncate(n * length);
        const qint64 oldPos = result.OldPos;
        if (oldPos < 1 || oldPos > n) {
            draggedGone = true;
        } else {
            SchdListEntry kept = SchdListEntry::fromRecord(content.mid((oldPos - 1) * length, length));
            // Another station may have moved the records since the load: the record must
            // still be the dragged line.
            if (IsFileChangedSince(path, state.SchdListStamp) &&
                (!sameName(kept.Name, dragged.RstrNm) || kept.InvoiceNumber != dragged.RstrInv))
                draggedGone = true;
        }
        if (!draggedGone) {
            SchdListEntry kept = SchdListEntry::fromRecord(content.mid((oldPos - 1) * length, length));
            kept.Tech = target;
            const QString shown = shownDayText(state.ShownDate);
            qint64 j = 1;
            int k = 0;
            // Passes the target technician's lines until the next would reach RltvPos. With 2.5 it
            // stops just behind the second line; with 1 or less it stops at the first record of
            // the file. The dragged record is still in its old place and counts if it already
            // belonged to this technician.
            while (j <= n && RltvPos > float(k + 1)) {
                const SchdListEntry record = SchdListEntry::fromRecord(content.mid((j - 1) * length, length));
                if (lineOfDay(record, shown, *station.env.clock) && EqualsNoCase(TrimBlanks(record.Tech), target))
                    ++k;
                ++j;
            }
            // Taking the record out shifts the later ones up by one. Moving record 3 to stand
            // before record 6 gives 5, since record 6 is then at 5. When the loop ran past the
            // end, the record goes last.
            const qint64 newPos = j <= n ? (j > oldPos ? j - 1 : j) : n;
            content.remove((oldPos - 1) * length, length);
            content.insert((newPos - 1) * length, kept.toRecord());
            // The new order replaces the file whole, so a failure leaves the old file,
            // which still holds the dragged record.
            writeFileAtomically(path, content);
            result.NewPos = newPos;
            result.moved = true;
        }
    } catch (const FileError& error) {
        result.failed = true;
        station.env.dialogs->tell(ResequenceErrorMessage(error.number(), error.description()));
    }
    if (draggedGone)
        station.env.dialogs->tell(DraggedLineGoneMessage(dragged.RstrNm));
    // Done after a failure or a vanished line too, so the roster shows the file as it now stands,
    // with new record numbers and a new stamp. Other changes not yet written are replaced by this
    // load, so they must be written back before a move.
    LoadDayFromCurrentList(station, geometry, roster, state);
    return result;
}

} // namespace wf
