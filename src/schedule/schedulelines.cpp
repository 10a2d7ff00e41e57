/*
 * Loads SchdList into the window's table lines and carries edits, swaps and bulk removals back to
 * it, along with the messages, history texts, printing and colours those lines need. A read takes
 * the file's stamp along with the records, and the caller hands that stamp back as `loaded` when
 * it changes the list. The changing functions compare it under their lock and leave the file alone
 * when it differs, except for a plain append, which cannot hit the wrong record. Record numbers
 * are 1-based places in the file, so they are good only as long as that stamp is.
 */
#include "schedule/schedulelines.h"

#include "core/aligned.h"
#include "core/catalogue.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/numbers.h"
#include "core/station.h"
#include "core/text.h"
#include "core/blockscan.h"
#include "platform/canvas.h"
#include "platform/cp1252.h"
#include "startup/settings.h"
#include "startup/settingssave.h"

namespace wf {

namespace {

// Keeps SchdList open for one read or write and closes it however the work ends.
struct ScheduleListOpen {
    Catalogue& files;
    // The reading functions pass false for `locked`, the writing ones true. If the open throws,
    // the object was never built, so its destructor does not run and no close is attempted.
    ScheduleListOpen(Catalogue& catalogue, bool locked) : files(catalogue) { files.OpenScheduleListFile(locked); }
    ~ScheduleListOpen()
    {
        // The destructor may run while another FileError is already on its way out, and an
        // exception leaving a destructor ends the program. The price is that a failed close goes
        // unreported.
        try {
            files.CloseScheduleListFile();
        } catch (const FileError&) {
        }
    }
    // A copy would close the file a second time when it is destroyed.
    ScheduleListOpen(const ScheduleListOpen&) = delete;
    ScheduleListOpen& operator=(const ScheduleListOpen&) = delete;
};

// Counted from 1, so the list index used below is one less.
constexpr int NetSttngAutoSortLine = 18;

} // namespace

// Works on a copy, so the record passed in keeps its padding. Status is not trimmed here, which is
// why ItemPassesFilter and ScheduleLineColour trim it for themselves.
ScheduleLine LineFromRecord(const SchdListEntry& record, qint64 recordNumber)
{
    ScheduleLine line;
    line.RecordNumber = recordNumber;
    line.entry = record;
    SchdListEntry& e = line.entry;
    e.Name = TrimBlanks(e.Name);
    e.Telephone = RTrimBlanks(e.Telephone);
    e.City = RTrimBlanks(e.City);
    e.AppointmentText = RTrimBlanks(e.AppointmentText);
    e.Tech = RTrimBlanks(e.Tech);
    e.DefiniteOrTentative = RTrimBlanks(e.DefiniteOrTentative);
    e.GridPage = TrimBlanks(e.GridPage);
    e.GridColumn = TrimBlanks(e.GridColumn);
    e.GridRow = TrimBlanks(e.GridRow);
    return line;
}

bool ItemPassesFilter(DisplayOption option, const QString& waitingTechFilter, const QString& status,
                      const QString& tech)
{
    // The status may come straight from a stored record with its padding, so it is trimmed before
    // it is compared with the marks.
    const QString mark = TrimBlanks(status);
    const bool waiting = EqualsNoCase(mark, schdmark::Waiting);
    switch (option) {
    case DisplayOption::All: return true;
    case DisplayOption::Current: return !waiting && !EqualsNoCase(mark, schdmark::Deleted);
    case DisplayOption::Waiting:
        // The technician field is two characters as stored, so a one-letter filter
        // matches no two-letter technician.
        return waiting && (waitingTechFilter.isEmpty() ||
                           EqualsNoCase(waitingTechFilter, tech.leftJustified(SchdListEntry::TechWidth, QLatin1Char(' '))
                                                               .left(SchdListEntry::TechWidth)));
    case DisplayOption::None: return false;
    }
    // Reached only by a value outside the enumeration, since the switch returns for each named
    // option.
    return false;
}

ScheduleListRead PeekScheduleList(Station& station)
{
    ScheduleListRead read;
    ScheduleListOpen open(station.catalogue, false);
    // The stamp is taken before the records are counted. A write that lands between the two then
    // shows as a change at the next check; in the other order it would pass unnoticed.
    read.stamp = TakeFileStamp(station.paths.SchdListPath);
    read.fileRecordCount = ScheduleRecordCount(station.catalogue, schdlist::SchdList);
    return read;
}

ScheduleListRead ReadScheduleList(Station& station, DisplayOption option, const QString& waitingTechFilter)
{
    ScheduleListRead read;
    ScheduleListOpen open(station.catalogue, false);
    read.stamp = TakeFileStamp(station.paths.SchdListPath);
    read.fileRecordCount = ScheduleRecordCount(station.catalogue, schdlist::SchdList);
    // The scan ends at the count taken above, so records appended during the read are left for the
    // next load and `lines` agrees with `fileRecordCount`.
    for (BlockScan scan(station.catalogue, schdlist::SchdList, 1, read.fileRecordCount); scan.next();) {
        const SchdListEntry record = SchdListEntry::fromRecord(scan.recordBytes());
        if (!ItemPassesFilter(option, waitingTechFilter, record.Status, record.Tech))
            continue;
        // The limit counts lines that passed the filter, not records in the file: of 2500 records
        // with 1900 waiting, the Waiting option loads all 1900. Past 2000 matches the rest are
        // left out, and nothing in the result marks the cut.
        if (read.lines.size() >= MaxScheduleLines)
            break;
        read.lines.append(LineFromRecord(record, scan.recordNumber()));
    }
    return read;
}

OversizeRemoval RemoveWaitingScheduleLines(Station& station, const FileStamp& loaded)
{
    OversizeRemoval removal;
    const QString& path = station.paths.SchdListPath;
    // Entered before the stamp is compared, so that no other station can write between the check
    // and the replacement. It is held until the function returns.
    ExclusiveWriteSection section(station, path);
    if (IsFileChangedSince(path, loaded)) {
        removal.listChanged = true;
        return removal;
    }
    const QByteArray old = readWholeFile(path);
    // Written before the list is touched: if the backup fails, the exception leaves SchdList as it
    // was.
    writeFileAtomically(station.paths.SchdListBakPath, old);
    // Whole records only. Bytes of an incomplete record at the end are neither counted nor carried
    // into the new list, though the backup still has them.
    removal.count = old.size() / SchdListEntry::Length;
    QByteArray kept;
    for (qint64 r = 0; r < removal.count; ++r) {
        const QByteArray bytes = old.mid(r * SchdListEntry::Length, SchdListEntry::Length);
        const SchdListEntry record = SchdListEntry::fromRecord(bytes);
        // A line must pass both tests to stay, so a current line goes too when its appointment
        // text cannot be read as a reference.
        if (IsCurrentScheduleLine(record) &&
            IsAppointmentReference(TrimBlanks(record.AppointmentText), *station.env.clock)) {
            // The stored bytes are copied as they are, not rebuilt from the fields, so a kept
            // record does not change in any way.
            kept += bytes;
            continue;
        }
        // The five texts go into a single arg call, which fills the places in one pass; with
        // chained calls, a "%1" inside a name would be taken for a place to fill.
        removal.dropped << QStringLiteral("%1  %2  %3  %4  %5")
                               .arg(FormatInvoiceNumber(record.InvoiceNumber), TrimBlanks(record.Name),
                                    TrimBlanks(record.AppointmentText), TrimBlanks(record.Tech),
                                    TrimBlanks(record.Status));
    }
    removal.kept = kept.size() / SchdListEntry::Length;
    section.replaceWith(kept);
    // Taken while the section is still held, so it belongs to this rewrite and can serve the
    // caller as the next `loaded`.
    removal.stamp = TakeFileStamp(path);
    return removal;
}

// Announces the removal, where OversizeWarningQuestion asks for consent. Both texts spell out 2000
// by hand, so they must be changed together with MaxScheduleLines.
QString OversizeBeepMessage(qint64 count)
{
    return QStringLiteral(
               "You've been very, very BAD!  You've been warned this form can handle no more than 2000 items at once, "
               "that you were pushing the limit, that you must run the form's archive routine daily, and also keep "
               "items reasonably cleared from 'Waiting for Tech's Report' status.  Now, ignoring this sound advice, "
               "you've allowed the file to grow to ") +
           QString::number(count) +
           QStringLiteral(" items.  At this point we MUST run a routine to remove all 'Waiting for Tech's Report' "
                          "status items.  Hopefully, this will trim the file size adequately.");
}

QString OversizeWarningQuestion(qint64 count)
{
    return QStringLiteral("While this form can manage no more than 2000 items at once, you've now pushed the limit by "
                          "allowing ") +
           QString::number(count) +
           QStringLiteral(
               " items to accumulate in your ScheduleList.  You should be running the 'Archive' routine from this "
               "form daily, to remove past-day's schedule references from the 'Current' portion of your list.  In "
               "addition, you should be sure that all jobs are reported on after dispatch, via the "
               "PostActionReporting process.  If you've not been doing this, you may have accumulated many items in "
               "'Waiting for Tech's Report' status (as a possible alternative explanation for too many items in the "
               "list).  If you want, Wrenfield can immediately remove all items in this status for you.  Otherwise, "
               "you can selectively remove particular items by specifying the 'Waiting for Tech's Report' category "
               "of display, then right-clicking on each item you want to delete.  Do you want Wrenfield to remove all "
               "such items for you?");
}

QString OversizeReportText(const OversizeRemoval& removal, const QString& schdListPath, bool& mayLoad)
{
    const QString count = QString::number(removal.count);
    const QString kept = QString::number(removal.kept);
    const QString removed = QString::number(removal.count - removal.kept);
    // An empty file would divide by zero; its share is taken as 0, which leads to the second
    // report.
    const double share = removal.count > 0 ? double(removal.count - removal.kept) / double(removal.count) : 0;
    if (share > 0.35 && removal.kept < MaxScheduleLines) {
        mayLoad = true;
        return QStringLiteral("Your overall file size has been reduced by ") + removed +
               QStringLiteral(" records, from ") + count + QStringLiteral(" items, down to ") + kept +
               QStringLiteral(
                   ".  You obviously had many items in 'Waiting for Tech's Report' status.  The purpose of this "
                   "category is to give you a means of assuring, and determining whether or not, PostActionReports "
                   "have been properly completed on every scheduled item.  If you are not presently using the "
                   "PostActionReporting function in Wrenfield, you may wait until items accumulate and use this "
                   "procedure to purge them as needed.  Otherwise, please use the procedure as intended: make sure "
                   "PostActionReports are regularly made, and to verify that it's been done on every item, select the "
                   "'Waiting for Tech Reports' category of display from this form.  Indeed, its a good idea to do "
                   "this for each tech before dispatching him a new set of jobs.  This way you'll know all his old "
                   "jobs are reported on before you give him a new set.");
    }
    if (removal.kept < MaxScheduleLines) {
        mayLoad = true;
        return QStringLiteral("Your overall file size has been reduced by only ") + removed +
               QStringLiteral(" records, from ") + count + QStringLiteral(" items, down to ") + kept +
               QStringLiteral(
                   ".  You may need to run this form's 'Archive' routine to remove past-days items from the 'Current' "
                   "portion of your list.  If you have not run the routine regularly, you may need to remove past "
                   "items manually (right-click on each individually), because any dates that are less than five "
                   "days behind present, the archive routine assumes are in the future, and will not automatically "
                   "remove.");
    }
    // `mayLoad` is not set on this path, so the caller must pass it in as false. A list of exactly
    // 2000 kept lines also ends here, as both tests above ask for fewer.
    return QStringLiteral("Your file size is still too large, containing ") + kept +
           QStringLiteral(
               " records, even after removing all 'Waiting for Tech's Report' status items.  The only solution at "
               "this point is to delete the file entirely, using either DOS Commands or your Windows Program "
               "Manager.  The file is entitled '") +
           schdListPath +
           QStringLiteral("'.  After deleting it, you'll have to manually re-enter all currently scheduled items (use "
                          "the JobsCurrent form for its shortcut method).  Please do not let the file grow so large "
                          "again.");
}

ScheduleWrite WriteScheduleLine(Station& station, const SchdListEntry& record, qint64 recordNumber,
                                const FileStamp& loaded)
{
    ScheduleWrite write;
    ScheduleListOpen open(station.catalogue, true);
    // Counted with the lock held, so an append lands after lines other stations have added since
    // the window loaded.
    const qint64 count = ScheduleRecordCount(station.catalogue, schdlist::SchdList);
    // Only a rewrite depends on the old numbering, so only a rewrite is refused when the stamp
    // differs.
    if (recordNumber > 0 && IsFileChangedSince(station.paths.SchdListPath, loaded)) {
        write.listChanged = true;
        write.fileRecordCount = count;
        return write;
    }
    write.recordNumber = recordNumber > 0 ? recordNumber : count + 1;
    WriteScheduleRecord(station.catalogue, schdlist::SchdList, write.recordNumber, record);
    // With 120 records an append goes to 121 and the count becomes 121, while rewriting record 7
    // leaves it at 120.
    write.fileRecordCount = std::max(count, write.recordNumber);
    return write;
}

ScheduleWrite SwapScheduleLines(Station& station, qint64 editedRecord, const SchdListEntry& edited,
                                qint64 otherRecord, const FileStamp& loaded)
{
    ScheduleWrite write;
    ScheduleListOpen open(station.catalogue, true);
    const qint64 count = ScheduleRecordCount(station.catalogue, schdlist::SchdList);
    write.fileRecordCount = count;
    // Numbers out of range are reported like a changed list. The edited line may stand one past
    // the end, as a new line does, but the other record must exist.
    if (IsFileChangedSince(station.paths.SchdListPath, loaded) || otherRecord < 1 || otherRecord > count ||
        editedRecord < 1 || editedRecord > count + 1) {
        write.listChanged = true;
        return write;
    }
    // Both records change in one replacement of the file, so a station stopped half way
    // never leaves one line twice and the other gone.
    QByteArray content = readWholeFile(station.paths.SchdListPath);
    const qsizetype length = SchdListEntry::Length;
    // For a new line the content is first filled with blanks to a full extra record: with 10
    // records and `editedRecord` 11 it grows to 11, giving the other record a place to move to.
    if (content.size() < editedRecord * length)
        content.resize(editedRecord * length, ' ');
    // Copied out before either place is overwritten. If both numbers are the same, the first
    // replacement changes nothing and the second writes the edited line.
    const QByteArray other = content.mid((otherRecord - 1) * length, length);
    content.replace((editedRecord - 1) * length, length, other);
    content.replace((otherRecord - 1) * length, length, edited.toRecord());
    writeFileAtomically(station.paths.SchdListPath, content);
    // The edited line now stands at the other's place, so that is the number to follow it by.
    write.recordNumber = otherRecord;
    write.fileRecordCount = std::max(count, editedRecord);
    return write;
}

QString ScheduledHistoryText(const QString& appointment, const QString& tech)
{
    QString text = QStringLiteral("schdld for ") + TrimBlanks(appointment);
    // A blank technician adds nothing, not even the separating blank: "12/9 MON 9-12" with "JB"
    // gives "schdld for 12/9 MON 9-12 JB".
    if (!TrimBlanks(tech).isEmpty())
        text += QLatin1Char(' ') + TrimBlanks(tech);
    return text;
}

QString ChangedAppointmentHistoryText(const QString& appointment)
{
    return QStringLiteral("chngd appmnt to ") + TrimBlanks(appointment);
}

bool IsHelpingLineName(const QString& name)
{
    // The added blank lets a name trimmed down to "Hlpng" match, while a longer word such as
    // "Hlpngs" still does not.
    return (name + QLatin1Char(' ')).startsWith(QStringLiteral("Hlpng "), Qt::CaseInsensitive);
}

void WriteDisableAutoSort(Station& station, bool disable)
{
    const QString& path = station.paths.NetSttngPath;
    {
        ExclusiveWriteSection section(station, path);
        QStringList lines = fromCp1252(readWholeFile(path)).split(QStringLiteral("\r\n"));
        // The text ends in a line break, so the split leaves an empty last piece. If it were kept,
        // each save would add one more blank line to the file.
        if (!lines.isEmpty() && lines.constLast().isEmpty())
            lines.removeLast();
        while (lines.size() < NetSttngAutoSortLine)
            lines.append(QString());
        lines[NetSttngAutoSortLine - 1] = disable ? QStringLiteral("True") : QStringLiteral("False");
        QByteArray bytes;
        for (const QString& line : lines)
            bytes += toCp1252(line) + "\r\n";
        section.replaceWith(bytes);
    }
    StampNetSettings(station);
    // Set last, so if anything above throws, the station keeps its former value.
    station.net.DisableAutoSort = disable;
}

void PrintScheduleLine(Canvas& target, int n, const ScheduleLine& line)
{
    const SchdListEntry& e = line.entry;
    const auto at = [](ScheduleColumn column) { return ScheduleColumnLeft[int(column)] + 30; };
    target.print(QLatin1Char(' ') + QString::number(n) + QLatin1Char(' '), false);
    const QString left;
    PrintAligned(target, FormatInvoiceNumber(e.InvoiceNumber), at(ScheduleColumn::Invoice), left, false);
    PrintAligned(target, e.Name, at(ScheduleColumn::Name), left, false);
    // The right edge is 4455 - 120 = 4335 twips, which leaves 150 before the city text at 4485.
    // The telephone column's own left edge is not used here.
    PrintAligned(target, e.Telephone, ScheduleColumnLeft[int(ScheduleColumn::City)] - 120, QStringLiteral("r"), false);
    PrintAligned(target, e.City, at(ScheduleColumn::City), left, false);
    PrintAligned(target, e.AppointmentText, at(ScheduleColumn::Appointment), left, false);
    PrintAligned(target, e.Tech, at(ScheduleColumn::Tech), left, false);
    PrintAligned(target, e.DefiniteOrTentative, at(ScheduleColumn::DefOrTnt), left, false);
    PrintAligned(target, JoinGridReference(e.GridPage, e.GridColumn, e.GridRow), at(ScheduleColumn::Grid), left,
                 false);
    PrintAligned(target, QString::number(e.JobCount), at(ScheduleColumn::JobCount), left, false);
    PrintAligned(target, QString::number(e.Zone), at(ScheduleColumn::Zone), left, false);
    // Only this last field passes true; a field added after it would have to take that over.
    PrintAligned(target, QString::number(e.Department), at(ScheduleColumn::Department), left, true);
}

// Windows colour numbers hold blue in the high byte and red in the low one. That makes no
// difference to these greys, whose three bytes are equal, but it matters for any other colour
// added here.
qint64 ScheduleLineColour(const QString& status)
{
    const QString mark = TrimBlanks(status);
    if (EqualsNoCase(mark, schdmark::Waiting))
        return 0x808080;
    if (EqualsNoCase(mark, schdmark::Deleted))
        return 0xC0C0C0;
    return 0;
}

} // namespace wf
