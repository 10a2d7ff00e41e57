/*
 * Moves past appointments from the schedule list to its archive and words the notices about lines
 * that were dropped. One pass decides the fate of each record from its appointment day and mark,
 * gathering the new list and the archive's additions in memory. Only then are the files changed,
 * the archive first and the list last, so that a failure in between can be undone by cutting the
 * archive back. RunScheduleArchive turns a FileError into a result and words notices only for a
 * run that succeeded.
 */
#include "schedule/schedulearchive.h"

#include "core/catalogue.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/clock.h"
#include "schedule/schedulelines.h"
#include "files/stafftables.h"

namespace wf {

namespace {

const QString NoticeLineBreak = QStringLiteral("\r\n");
// The last day on which a waiting line still stays: 5 days after its appointment it is kept, after
// 6 it is taken out and listed as unreported.
constexpr int WaitingCopyDays = 5;

// The waiting copy carries its date with the month, so that a later run resolves it
// to the same day; a text that would not fit its field keeps its own words.
QString appointmentWithMonth(const QString& appointment, const QDate& day)
{
    const QString trimmed = TrimBlanks(appointment);
    // A first word with a slash already carries its month, so the text goes back exactly as
    // stored, blanks included.
    if (GetFirstWord(trimmed).contains(QLatin1Char('/')))
        return appointment;
    // The day's month and number take the place of the first word: for March 14 the text begins
    // "3/14 " and goes on with what followed the first blank.
    const QString withMonth =
        QStringLiteral("%1/%2 ").arg(day.month()).arg(day.day()) + GetTextAfterFirstBlank(trimmed);
    return withMonth.size() <= SchdListEntry::AppointmentWidth ? withMonth : appointment;
}

// Gives the archive back its length before the run when the run fails after its
// append; the error of the run is the one reported, so this one's own are not.
void takeBackArchive(Catalogue& files, qint64 lengthBefore)
{
    // The run may fail after it has closed the archive, while replacing the list, so the archive
    // is opened again if need be. The close has its own try so that it is still attempted when the
    // cut fails.
    try {
        if (!files.isOpen(schdlist::SchdListArc))
            files.OpenScheduleListAuxiliaryFiles();
        files.setLength(schdlist::SchdListArc, lengthBefore);
    } catch (const FileError&) {
    }
    try {
        files.CloseScheduleListAuxiliaryFiles();
    } catch (const FileError&) {
    }
}

} // namespace

// The first test that fits decides, so their order matters: an appointment that can't be resolved
// outranks every mark, and Deleted outranks Waiting, which outranks Reported. Lines without these
// marks are then judged by their day, name and invoice number. `kept` starts as a copy of the line
// and is altered only where the list is to hold something different.
ScheduleLineFate DecideScheduleLine(const SchdListEntry& line, const ScheduleArchiveRules& rules,
                                    const ProgramClock& clock)
{
    ScheduleLineFate result;
    result.kept = line;
    const QString appointment = TrimBlanks(line.AppointmentText);
    if (!IsAppointmentReference(appointment, clock)) {
        result.fate = ScheduleArchiveFate::Unusable;
        return result;
    }
    const QDate day = ParseDateText(ResolveTypedDate(appointment, clock), clock);
    // Days since the appointment: 3 for one on the 10th when today is the 13th, 0 for today,
    // negative for one still to come.
    const qint64 d = day.daysTo(rules.today);
    if (HasScheduleMark(line, schdmark::Deleted)) {
        result.fate = ScheduleArchiveFate::Drop;
    } else if (HasScheduleMark(line, schdmark::Waiting)) {
        result.fate = d <= WaitingCopyDays ? ScheduleArchiveFate::Keep : ScheduleArchiveFate::Unreported;
    } else if (HasScheduleMark(line, schdmark::Reported)) {
        result.fate = d <= 0 ? ScheduleArchiveFate::Keep : ScheduleArchiveFate::Archive;
    } else if (d <= 0) {
        // A line for today or later stays, but loses technician initials that are not in the
        // table; without a table they are cleared as well.
        if (!rules.techs || !IsTechInitials(*rules.techs, line.Tech))
            result.kept.Tech.clear();
        result.fate = ScheduleArchiveFate::Keep;
    } else if (IsHelpingLineName(line.Name.leftJustified(SchdListEntry::NameWidth, QLatin1Char(' ')))) {
        result.fate = ScheduleArchiveFate::Drop;
    } else if (line.InvoiceNumber > 0 && (rules.learningStepLevel == 0 || rules.learningStepLevel > 2) &&
               !EqualsNoCase(TrimBlanks(rules.mapSetCode), QStringLiteral("ostra"))) {
        // The visit is past but has no report: the archive gets the line as it was, while the list
        // keeps a copy marked Waiting. Later runs find that mark and keep the copy until its days
        // run out.
        result.fate = ScheduleArchiveFate::ArchiveAndWait;
        result.kept.Status = schdmark::Waiting;
        result.kept.AppointmentText = appointmentWithMonth(line.AppointmentText, day);
    } else {
        result.fate = ScheduleArchiveFate::Archive;
    }
    return result;
}

// Both write sections are held from before the list is read until it has been replaced, so the
// list can't change between the decisions and the write. A FileError is passed on to the caller.
ScheduleArchiveOutcome ArchiveScheduleList(Station& station, const std::function<void()>& afterAppend)
{
    // Every appointment text of the run resolves against the moment it began.
    ProgramClock runClock;
    runClock.setFixed(station.env.clock->now());
    ScheduleArchiveRules rules;
    rules.today = runClock.today();
    rules.techs = &station.techs;
    rules.learningStepLevel = station.net.LearningStepLevel;
    rules.mapSetCode = station.MapSetCode;

    ScheduleArchiveOutcome outcome;
    const QString& listPath = station.paths.SchdListPath;
    ExclusiveWriteSection listSection(station, listPath);
    ExclusiveWriteSection archiveSection(station, station.paths.SchdListArcPath);
    // A job number change stopped between its renames is finished first: its rename
    // still to come would put back the list read here.
    station.catalogue.FinishInterruptedSets(OpenGroup::ScheduleList);
    // Empty only when the server says there is no list: a list out of reach fails the
    // run before its backup is written.
    const QByteArray old =
        station.catalogue.lookForFile(listPath, QLatin1String(openRule(OpenGroup::ScheduleList).failureEnding))
            ? readWholeFile(listPath)
            : QByteArray();
    // The backup is written before either file is touched; with no list it is an empty file.
    writeFileAtomically(station.paths.SchdListBakPath, old);

    QByteArray kept;
    QList<QByteArray> archived;
    // Whole division counts complete records only: a file of two and a half records gives 2, and
    // the half is not carried into the new list.
    const qint64 count = old.size() / SchdListEntry::Length;
    for (qint64 r = 0; r < count; ++r) {
        const QByteArray bytes = old.mid(r * SchdListEntry::Length, SchdListEntry::Length);
        const SchdListEntry line = SchdListEntry::fromRecord(bytes);
        const ScheduleLineFate decided = DecideScheduleLine(line, rules, runClock);
        switch (decided.fate) {
        case ScheduleArchiveFate::Unusable: ++outcome.unusable; break;
        case ScheduleArchiveFate::Drop: break;
        case ScheduleArchiveFate::Unreported:
            // The line goes into neither the list nor the archive, so its invoice number,
            // technician and appointment are noted for the notice. Each entry begins with its line
            // break, which lets the listing follow straight after a heading.
            ++outcome.unreported;
            outcome.unreportedListing += NoticeLineBreak + FormatInvoiceNumber(line.InvoiceNumber) +
                                         QLatin1Char(' ') +
                                         line.Tech.leftJustified(SchdListEntry::TechWidth, QLatin1Char(' ')) +
                                         QLatin1Char(' ') + TrimBlanks(line.AppointmentText);
            break;
        case ScheduleArchiveFate::Keep:
            // An unaltered line is copied byte for byte; only one that was changed is encoded
            // anew.
            kept += decided.kept == line ? bytes : decided.kept.toRecord();
            break;
        case ScheduleArchiveFate::Archive: archived.append(bytes); break;
        case ScheduleArchiveFate::ArchiveAndWait:
            archived.append(bytes);
            kept += decided.kept.toRecord();
            break;
        }
    }
    outcome.kept = kept.size() / SchdListEntry::Length;
    outcome.archived = archived.size();

    // The archive is appended after its last whole record; anything that fails before
    // the new list is in place cuts it back, so a later run never appends twice.
    Catalogue& files = station.catalogue;
    files.OpenScheduleListAuxiliaryFiles();
    const qint64 lengthBefore = files.lengthOf(schdlist::SchdListArc);
    try {
        // Record numbers start at 1, so after 10 whole records the first addition becomes record
        // 11.
        const qint64 last = ScheduleRecordCount(files, schdlist::SchdListArc);
        for (qsizetype i = 0; i < archived.size(); ++i)
            files.putRecord(schdlist::SchdListArc, last + 1 + i, archived.at(i));
        // Runs while the archive already has its additions and the list is still the old one; a
        // FileError thrown from here takes the additions back.
        if (afterAppend)
            afterAppend();
        files.CloseScheduleListAuxiliaryFiles();
        // Until this replacement succeeds the old list stands, which is why the archive may still
        // be cut back in the handler below.
        listSection.replaceWith(kept);
    } catch (const FileError&) {
        takeBackArchive(files, lengthBefore);
        throw;
    }
    // From here on the run counts as done: the stamp is written outside the try, so a failure
    // there leaves the archive and the new list as they are.
    archiveSection.release();
    listSection.release();
    // The stamp says when the list was last archived, so it is written once the run
    // has done so.
    replaceFileAtomically(station, station.paths.SchdArcdLogPath,
                          FormatDate(rules.today, QStringLiteral("m/d/yyyy")).toLatin1() + "\r\n");
    return outcome;
}

NoticeSheetText UnreportedNoticeText(qint64 count, const QString& listing, const QDate& today)
{
    NoticeSheetText notice;
    notice.customerName = QStringLiteral("Notice re Unreported Dispatch(s): ") + QString::number(count) +
                          QStringLiteral(" item(s)");
    notice.customerAddress = QStringLiteral("still not reported on after five days");
    notice.locationName = QStringLiteral("This was discovered while");
    notice.locationAddress = QStringLiteral("archiving the ScheduleList");
    notice.description = QStringLiteral("Please consult the 'MoreInfo' box for a listing of what was found");
    // The limit applies to the whole text, so a long listing first costs the closing remark and
    // then its own last entries.
    notice.moreInfo = (QStringLiteral("Appointments on which no Post-Action reports had been made, ") +
                       FormatDate(today, QStringLiteral("mm/dd/yy")) + listing + NoticeLineBreak +
                       QStringLiteral("Please note the listing(s) reflecting this have been deleted from the "
                                      "ScheduleList, so there will be no further specific notices in their regard"))
                          .left(UnreportedNoticeMoreInfoLimit);
    return notice;
}

NoticeSheetText DataRepairNoticeText(qint64 count)
{
    // The count is capped before it is narrowed, so a huge one can't wrap round to a negative
    // number or to 1 and upset the plurals; the number shown in the text is the full one.
    const qint32 g = qint32(std::min<qint64>(count, 0x7fffffff));
    NoticeSheetText notice;
    notice.customerName = QStringLiteral("Notice re SCHEDULE-LIST DATA REPAIR");
    notice.locationName = QStringLiteral("During the SchduleList-Archiving process, the");
    notice.locationAddress = QStringLiteral("system found ") + QString::number(count) + QLatin1Char(' ') +
                             MakePlural(QStringLiteral("reference"), g) + QStringLiteral(" that");
    notice.locationCity = MakePlural(QStringLiteral("was"), g) + QStringLiteral(" pretty much garbage.");
    notice.description = ProperCase(MakePlural(QStringLiteral("this"), g)) + QLatin1Char(' ') +
                         MakePlural(QStringLiteral("was"), g) +
                         QStringLiteral(" removed.  As a precautionary, please verify that all your appointments "
                                        "remain intact.");
    return notice;
}

QString NoticeNotPlacedText(const NoticeSheetText& notice)
{
    QString text = QStringLiteral("This notice of the ScheduleList archiving could not be put on a call sheet, since "
                                  "no free call sheet could be made ready.  So that it is not lost, here is its "
                                  "text:") +
                   NoticeLineBreak;
    // Boxes left empty are skipped, so the repair notice, which sets no customer address, leaves
    // no gap in its text.
    for (const QString* box : {&notice.customerName, &notice.customerAddress, &notice.locationName,
                               &notice.locationAddress, &notice.locationCity, &notice.description})
        if (!box->isEmpty())
            text += NoticeLineBreak + *box;
    if (!notice.moreInfo.isEmpty())
        text += NoticeLineBreak + NoticeLineBreak + notice.moreInfo;
    return text;
}

QList<std::pair<int, QString>> NoticeSheetBoxes(const NoticeSheetText& notice)
{
    // `moreInfo` has no entry here, so the caller has to place it separately. Boxes the notice did
    // not set come back with empty text.
    return {{0, notice.customerName},    {1, notice.customerAddress}, {5, notice.locationName},
            {6, notice.locationAddress}, {7, notice.locationCity},    {13, notice.description}};
}

ScheduleArchiveRun RunScheduleArchive(Station& station, const std::function<void()>& afterAppend)
{
    ScheduleArchiveRun run;
    try {
        run.outcome = ArchiveScheduleList(station, afterAppend);
    } catch (const FileError& error) {
        // On failure the outcome keeps its initial values and there are no notices; the caller
        // must look at `failure` first.
        run.failure = error;
        return run;
    }
    const QDate today = station.env.clock->today();
    if (run.outcome.unreported > 0)
        run.notices.append(UnreportedNoticeText(run.outcome.unreported, run.outcome.unreportedListing, today));
    if (run.outcome.unusable > 0)
        run.notices.append(DataRepairNoticeText(run.outcome.unusable));
    return run;
}

QString ScheduleArchiveFailureText(const FileError& error)
{
    // The file name is added in single quotes after the description, and left out along with its
    // quotes when the error names no file.
    return error.description() +
           (error.fileName().isEmpty() ? QString() : QStringLiteral(" '") + error.fileName() + QLatin1Char('\''));
}

} // namespace wf
