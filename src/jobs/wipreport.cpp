/*
 * Checks the answers given step by step in a job's report, turns them into a dated line for the
 * job's history, and marks the matching dispatch in the schedule list and its archive.
 * FindNextScheduleEntryOfJob fills a ReportState with the technician, date and key of the job's
 * next open entry; the visit functions word that state, and CheckOffDispatch finds the entry again
 * by its key, not by its record number. EffectMarks separately remembers what was written in steps
 * that a Backup goes over again. Only CheckOffDispatch writes to files here, under exclusive write
 * sections; the history functions just return new text for the caller to store.
 */
#include "jobs/wipreport.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/filelock.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/openforscope.h"
#include "core/station.h"
#include "core/text.h"
#include "files/stafftables.h"

#include <QRegularExpression>

namespace wf {

namespace {

// History lines are split and joined with this break; WithVisitLine counts on its being two
// characters long.
const QString LineBreak = QStringLiteral("\r\n");
// Looked for at the end of a line only, so whatever stands before it on that line does not matter.
const QString ArrivalCallIn = QStringLiteral("Tech called in his arrival");

bool isAllDigits(const QString& text)
{
    // Without this test an empty text would pass, as the loop would find nothing against it.
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!c.isDigit())
            return false;
    return true;
}

// A number as the old platform's numeric test takes it: an optional sign, digits with
// at most one point, blanks around.
bool readsAsNumber(const QString& text)
{
    // Takes "5.", ".5" and "-3", but not a lone point, an exponent or a thousands comma.
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)\s*$)"));
    return number.match(text).hasMatch();
}

// Takes an amount such as "$1,234.50", "75" or ".5". Commas must part groups of three, so "12,34"
// fails, and so does a third decimal.
bool readsAsAmount(const QString& text)
{
    static const QRegularExpression amount(
        QStringLiteral(R"(^\s*\$?\s*(\d{1,3}(,\d{3})+|\d+)?(\.\d{0,2})?\s*$)"));
    const QRegularExpressionMatch m = amount.match(text);
    // Every part of the pattern is optional, so an empty text, "$" or "." would match too; at
    // least one digit is therefore asked for separately.
    return m.hasMatch() && text.contains(QRegularExpression(QStringLiteral("\\d")));
}

bool readsAsDateOrTime(const QString& text, const ProgramClock& clock)
{
    return !TrimBlanks(text).isEmpty() && ReadDateText(TrimBlanks(text), clock).has_value();
}

bool oneOf(const QString& step, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (IsStep(step, name))
            return true;
    return false;
}

// The SchdList lines of the open file from `first` on: the first that matches.
qint64 firstScheduleMatch(const Catalogue& files, qint32 jobNumber, const QString& schdKey, qint64 first = 1)
{
    // Record numbers start at 1, so 0 can stand for no match; an empty file gives it at once.
    const qint64 count = ScheduleRecordCount(files, schdlist::SchdList);
    if (first > count)
        return 0;
    for (BlockScan scan(files, schdlist::SchdList, first, count); scan.next();)
        if (MatchesScheduleKey(SchdListEntry::fromRecord(scan.recordBytes()), jobNumber, schdKey))
            return scan.recordNumber();
    return 0;
}

} // namespace

bool IsStep(const QString& step, const char* name)
{
    return step.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// ---- The Backup marks ------------------------------------------------------------------

void EffectMarks::asked(const QString& step)
{
    // The flag serves one step only: the first step asked after a Backup is the one gone back to.
    // backTo takes that step off the path with all after it, and it is then added again below with
    // no effects of its own yet.
    if (backingUp_) {
        backingUp_ = false;
        backTo(step);
    }
    path_.append({step, {}});
}

// Cuts the path back to before the latest asking of the step and marks the effects written from
// there on. With A, B, C asked and effects under B and C, going back to B marks both and leaves
// only A.
void EffectMarks::backTo(const QString& step)
{
    // One past the end means not found; a step found moves it to that step's place.
    qsizetype from = path_.size();
    for (qsizetype k = path_.size() - 1; k >= 0; --k) {
        if (EqualsNoCase(path_[k].step, step)) {
            from = k;
            break;
        }
    }
    // A step never asked in this report: only the step the Backup left is gone over.
    if (from == path_.size() && !path_.isEmpty())
        from = path_.size() - 1;
    for (qsizetype k = from; k < path_.size(); ++k)
        for (const QString& effect : std::as_const(path_[k].effects))
            if (!marked(effect))
                marks_.append(effect);
    path_.resize(from);
}

// Files the effect under the latest asked step of the same name, letter case ignored, or else
// under the current step. With A, B, C asked, an effect named B goes under B even while C is
// current, so a Backup to C alone does not mark it.
void EffectMarks::written(const QString& effect)
{
    // An effect written before any step was asked still needs a place on the path, so a nameless
    // step is made to hold it.
    if (path_.isEmpty())
        path_.append({QString(), {}});
    qsizetype at = path_.size() - 1;
    for (qsizetype k = path_.size() - 1; k >= 0; --k) {
        if (EqualsNoCase(path_[k].step, effect)) {
            at = k;
            break;
        }
    }
    path_[at].effects.append(effect);
}

bool EffectMarks::marked(const QString& effect) const
{
    for (const QString& mark : marks_)
        if (EqualsNoCase(mark, effect))
            return true;
    return false;
}

// Tells whether the effect was marked and uses the mark up, so a second call for the same effect
// gives false until another Backup marks it again. Use marked to look without changing anything.
bool EffectMarks::takeMark(const QString& effect)
{
    for (qsizetype k = 0; k < marks_.size(); ++k) {
        if (EqualsNoCase(marks_[k], effect)) {
            marks_.removeAt(k);
            return true;
        }
    }
    return false;
}

void EffectMarks::clear()
{
    path_.clear();
    marks_.clear();
    backingUp_ = false;
}

QStringList EffectMarks::path() const
{
    QStringList steps;
    for (const Asked& step : path_)
        steps << step.step;
    return steps;
}

// Judges the text of one answer by the step it belongs to. A step not named here ends with reacts
// false, and its enter and beep stay as AnswerCheck starts them.
AnswerCheck CheckReportAnswer(const QString& step, const QString& text, const TechList& techs,
                              const ProgramClock& clock)
{
    AnswerCheck check;
    check.reacts = true;
    if (IsStep(step, "GetInvNmbr")) {
        check.enter = isAllDigits(text) && (text.size() == 5 || text.size() == 6);
        // A number still too short or already too long is refused silently, as is an empty text:
        // "123" gives neither enter nor beep, while "12x" beeps.
        check.beep = !check.enter && !text.isEmpty() && !readsAsNumber(text);
    } else if (oneOf(step, {"GetActualTech", "WhoseTruck"})) {
        check.enter = EqualsNoCase(text, QStringLiteral("none")) || IsTechInitials(techs, text);
    } else if (IsStep(step, "GetActualDate")) {
        check.enter = readsAsDateOrTime(text, clock);
    } else if (IsStep(step, "GetStrtTm")) {
        check.enter = EqualsNoCase(text, QStringLiteral("none")) || text == QLatin1String("?") ||
                      readsAsDateOrTime(text, clock);
    } else if (IsStep(step, "GetEndTm")) {
        check.enter = EqualsNoCase(text, QStringLiteral("NS")) || text == QLatin1String("?") ||
                      readsAsDateOrTime(text, clock);
    } else if (oneOf(step, {"GetWrkDscrptn", "ApplncTp", "ApplncMk", "ApplncMod", "ApplncSer", "PartDscrptn",
                            "GetChckNm", "TicketNumber"})) {
        check.enter = text.size() >= 2;
    } else if (oneOf(step, {"GetWaitTm", "GetChckNmbr"})) {
        check.enter = isAllDigits(TrimBlanks(text));
        // Unlike the invoice number above, an empty text beeps here, and for HowMuch as well.
        check.beep = !check.enter;
    } else if (IsStep(step, "HowMuch")) {
        check.enter = readsAsAmount(text);
        check.beep = !check.enter;
    } else {
        check.reacts = false;
    }
    return check;
}

// Brings a time to 24-hour "h:mm" form: "1:30 pm" gives "13:30" and "12 am" gives "0:00". A text
// that is no time, such as "NS" or "?", comes back unconverted, but with points for any colons it
// held.
QString MakeGoodTimeReference(const QString& text)
{
    QString result = text;
    // With a point for the colon, "8:30" and "8.30" follow the same path through the numeric test
    // and the pattern below.
    result.replace(QLatin1Char(':'), QLatin1Char('.'));
    if (readsAsNumber(result))
        result = FormatNumber(result.trimmed().toDouble(), QStringLiteral("00.00"));
    static const QRegularExpression time(QStringLiteral(R"(^\s*(\d{1,2})(?:\.(\d{1,2}))?\s*(am|pm|a|p)?\s*$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = time.match(result);
    if (!m.hasMatch())
        return result;
    int hours = m.captured(1).toInt();
    const int minutes = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    const QString half = m.captured(3).toLower();
    if (!half.isEmpty()) {
        // With am or pm the hour must be 1 to 12. Of these 12 pm stays 12 and 12 am becomes 0; the
        // other pm hours gain 12.
        if (hours < 1 || hours > 12)
            return result;
        if (half.startsWith(QLatin1Char('p')) && hours < 12)
            hours += 12;
        else if (half.startsWith(QLatin1Char('a')) && hours == 12)
            hours = 0;
    }
    if (hours > 23 || minutes > 59)
        return result;
    return QStringLiteral("%1:%2").arg(hours).arg(minutes, 2, 10, QLatin1Char('0'));
}

// Words the visit by what is known of its times: from start to end, arrival and minutes waited
// when the end is "NS", or the date alone when the start is "none" or "?" or the end is "?". Only
// the date-alone wording depends on condensed. Each phrase brings its own leading blank, since
// VisitLine puts it straight after the technician's initials.
QString VisitPhrase(const ReportState& state, bool condensed, const ProgramClock& clock)
{
    const bool startIsTime = readsAsDateOrTime(state.StrtTm, clock);
    if (startIsTime && readsAsDateOrTime(state.EndTm, clock))
        return QStringLiteral(" there ") + state.ActualDate + QStringLiteral(", ") + state.StrtTm +
               QStringLiteral(" to ") + state.EndTm;
    if (startIsTime && EqualsNoCase(state.EndTm, QStringLiteral("ns")))
        return QStringLiteral(" arrvd ") + state.ActualDate + QStringLiteral(" at ") + state.StrtTm +
               QStringLiteral(", waited ") + state.WaitTm + QStringLiteral(" mins against NS.");
    return (condensed ? QStringLiteral(" there ") : QStringLiteral(" rspndd on ")) + state.ActualDate;
}

QString VisitLine(const ReportState& state, bool condensed, const ProgramClock& clock)
{
    return FormatNowStamp(clock) + QStringLiteral(": ") + state.ActualTech + VisitPhrase(state, condensed, clock);
}

// Adds the visit line, or puts it in place of the arrival line when the technician had called in.
// Both the saved history and the current text must end with that arrival line; if the text has
// since been changed at its end, the visit line is added and nothing is replaced.
QString WithVisitLine(const QString& history, const QString& savedHistory, const QString& visitLine)
{
    if (TrimBlanks(savedHistory).endsWith(ArrivalCallIn, Qt::CaseInsensitive)) {
        QString kept = history;
        // Breaks and blanks at the end are dropped first; otherwise the text after the last break
        // would be empty and the arrival line would be missed.
        while (!kept.isEmpty() && (kept.endsWith(QLatin1Char('\r')) || kept.endsWith(QLatin1Char('\n')) ||
                                   kept.endsWith(QLatin1Char(' '))))
            kept.chop(1);
        const qsizetype lastBreak = kept.lastIndexOf(LineBreak);
        const QString lastLine = lastBreak < 0 ? kept : kept.mid(lastBreak + 2);
        // Without any break the arrival line is the whole history, and the visit line takes its
        // place alone.
        if (TrimBlanks(lastLine).endsWith(ArrivalCallIn, Qt::CaseInsensitive))
            return lastBreak < 0 ? visitLine : kept.left(lastBreak) + LineBreak + visitLine;
    }
    return history + LineBreak + visitLine;
}

// Gives the full warning from 100 percent of the room on, the milder one above 90, and an empty
// text at exactly 90 or less.
QString HistorySpaceMessage(qsizetype storedLength)
{
    const double used = double(storedLength) * 100.0 / ReportHistoryRoom;
    if (used >= 100)
        return QStringLiteral(
            "You're entries have exceeded available space in the History section of this job's JobRecord.  If you "
            "want these entries to be part of that history, you'll need to do some editing of previous entries, to "
            "make more room.  You can do this yourself by clicking down into the form (if comfortable doing so), or "
            "ask the sysop for help.");
    if (used > 90)
        return QStringLiteral("You've now used ") + FormatNumber(used, QStringLiteral("##")) +
               QStringLiteral(
                   " % of available space in the History section of this item's JobRecord.  If you think much more "
                   "info will need entered here, we suggest you do some editing of the previous history, to condense "
                   "it down some, and make more room.  You can do this yourself by clicking down into the form (if "
                   "comfortable doing so), or ask the sysop for help.");
    return {};
}

QString HistoryTrimQuestion(qsizetype storedLength)
{
    return QStringLiteral(
               "The History section of this job's JobRecord holds at most %1 characters; with this entry it would "
               "hold %2.  Do you wish to remove its oldest lines to make room?  (If not, the report stops here, "
               "with this entry not written, so that you can edit the history yourself.)")
        .arg(ReportHistoryRoom)
        .arg(storedLength);
}

// Drops whole lines from the front until the rest and the addition fit. In a room of 100, lines of
// 40, 30 and 20 take 94 with their breaks; adding 30 drops the first line, leaving 52, and 82
// fits. The caller's count in adding must include the break before the new line. Gives nullopt
// when even the last line alone leaves too little room.
std::optional<QString> TrimOldestHistoryLines(const QString& history, qsizetype adding)
{
    QStringList lines = history.split(LineBreak);
    QString joined = history;
    // The last line is never dropped, which also ends the loop when the addition alone is too
    // long.
    while (joined.size() + adding > ReportHistoryRoom && lines.size() > 1) {
        lines.removeFirst();
        joined = lines.join(LineBreak);
    }
    if (joined.size() + adding > ReportHistoryRoom)
        return std::nullopt;
    return joined;
}

// The key is the technician in its first 2 characters and the appointment text after them, as
// FindNextScheduleEntryOfJob builds it, so this split must agree with SchdListEntry::TechWidth.
// Trimming both sides lets the padded key match the entry's own text.
bool MatchesScheduleKey(const SchdListEntry& entry, qint32 jobNumber, const QString& schdKey)
{
    return entry.InvoiceNumber == jobNumber && EqualsNoCase(TrimBlanks(entry.Tech), TrimBlanks(schdKey.left(2))) &&
           EqualsNoCase(TrimBlanks(entry.AppointmentText), TrimBlanks(schdKey.mid(2)));
}

// Looks for the job's next entry that is neither reported nor deleted, starting after the one last
// found, so repeated calls walk through the job's dispatches. When none is left, the technician
// and date are cleared, while SchdPos keeps its step forward and SchdKey stays as it was.
bool FindNextScheduleEntryOfJob(Station& station, ReportState& state)
{
    state.SchdPos += 1;
    Catalogue& files = station.catalogue;
    OpenForScope list(files, schdlist::SchdList, [&files] { files.OpenScheduleListFile(false); },
                      [&files] { files.CloseScheduleListFile(); });
    const qint64 count = ScheduleRecordCount(files, schdlist::SchdList);
    if (state.SchdPos >= 1 && state.SchdPos <= count) {
        for (BlockScan scan(files, schdlist::SchdList, state.SchdPos, count); scan.next();) {
            const SchdListEntry entry = SchdListEntry::fromRecord(scan.recordBytes());
            if (entry.InvoiceNumber != state.RprtInvNmbr || HasScheduleMark(entry, schdmark::Reported) ||
                HasScheduleMark(entry, schdmark::Deleted))
                continue;
            const QString appointment = LTrimBlanks(entry.AppointmentText);
            // The visit date is made of the appointment's first two words, so an entry with fewer
            // cannot supply one and is passed over.
            if (CountWords(appointment) < 2)
                continue;
            state.ActualTech = TrimBlanks(entry.Tech);
            state.ActualDate = GetFirstWord(appointment) + QLatin1Char(' ') + GetSecondWord(appointment);
            state.SchdKey = entry.Tech.leftJustified(SchdListEntry::TechWidth, QLatin1Char(' '), true) +
                            appointment.leftJustified(SchdListEntry::AppointmentWidth, QLatin1Char(' '), true);
            state.SchdPos = qint32(scan.recordNumber());
            return true;
        }
    }
    state.ActualTech.clear();
    state.ActualDate.clear();
    return false;
}

// Both ends are included, so this is at most the last 401 records: 1000 gives 600 to 1000, and 250
// gives 1 to 250.
std::pair<qint64, qint64> RecentArchiveRange(qint64 archiveCount)
{
    return {std::max<qint64>(archiveCount - 400, 1), archiveCount};
}

// Marks the reported dispatch in two stages, the first matching entry of the schedule list and
// then all matching ones among the recent archive records. The outcome names the records written,
// and an early return from the archive stage keeps what the list stage has put there.
CheckOffOutcome CheckOffDispatch(Station& station, const ReportState& state)
{
    CheckOffOutcome outcome;
    // Position 0 means that no schedule entry was looked up for this report, so ran stays false
    // and no file is touched.
    if (state.SchdPos == 0)
        return outcome;
    outcome.ran = true;
    Catalogue& files = station.catalogue;
    const qint32 job = state.RprtInvNmbr;
    const QString& key = state.SchdKey;

    qint64 found = 0;
    {
        // This search runs without the write section, so other stations are not held up when there
        // is nothing to mark. The block ends this open before the list is opened again, locked,
        // for writing.
        OpenForScope list(files, schdlist::SchdList, [&files] { files.OpenScheduleListFile(false); },
                          [&files] { files.CloseScheduleListFile(); });
        found = firstScheduleMatch(files, job, key);
    }
    if (found > 0) {
        ExclusiveWriteSection section(station, station.paths.SchdListPath);
        OpenForScope list(files, schdlist::SchdList, [&files] { files.OpenScheduleListFile(true); },
                          [&files] { files.CloseScheduleListFile(); });
        // Another station may have sorted or rewritten the list since the search.
        const bool still = found <= ScheduleRecordCount(files, schdlist::SchdList) &&
                           MatchesScheduleKey(ReadScheduleRecord(files, schdlist::SchdList, found), job, key);
        // The entry may have moved rather than gone, so the whole list is searched again under the
        // section; if that gives 0, nothing is written.
        if (!still)
            found = firstScheduleMatch(files, job, key);
        if (found > 0) {
            SchdListEntry entry = ReadScheduleRecord(files, schdlist::SchdList, found);
            // A waiting entry becomes deleted and a deleted one stays so; any other entry becomes
            // reported.
            entry.Status = HasScheduleMark(entry, schdmark::Deleted) || HasScheduleMark(entry, schdmark::Waiting)
                               ? schdmark::Deleted
                               : schdmark::Reported;
            WriteScheduleRecord(files, schdlist::SchdList, found, entry);
            outcome.listRecord = found;
            outcome.listMark = entry.Status;
        }
    }

    // Passed over only when the server says there is no archive, not while it is out of reach.
    if (!files.lookForFile(station.paths.SchdListArcPath,
                           QLatin1String(openRule(OpenGroup::ScheduleListAuxiliary).failureEnding)))
        return outcome;
    QList<qint64> matches;
    {
        OpenForScope archive(files, schdlist::SchdListArc, [&files] { files.OpenScheduleListAuxiliaryFiles(); },
                             [&files] { files.CloseScheduleListAuxiliaryFiles(); });
        const qint64 count = ScheduleRecordCount(files, schdlist::SchdListArc);
        // With no records the range would run from 1 to 0, so the scan is not begun.
        if (count == 0)
            return outcome;
        const auto [first, last] = RecentArchiveRange(count);
        for (BlockScan scan(files, schdlist::SchdListArc, first, last); scan.next();)
            if (MatchesScheduleKey(SchdListEntry::fromRecord(scan.recordBytes()), job, key))
                matches << scan.recordNumber();
    }
    if (matches.isEmpty())
        return outcome;
    // Taken only once there is something to mark, and after the list's section has ended with its
    // block, so this function does not hold the two together.
    ExclusiveWriteSection section(station, station.paths.SchdListArcPath);
    OpenForScope archive(files, schdlist::SchdListArc, [&files] { files.OpenScheduleListAuxiliaryFiles(); },
                         [&files] { files.CloseScheduleListAuxiliaryFiles(); });
    for (qint64 record : matches) {
        SchdListEntry entry = ReadScheduleRecord(files, schdlist::SchdListArc, record);
        // The matches were gathered before the section was held, so each is read and compared
        // again; one that no longer fits is skipped, not searched for elsewhere.
        if (!MatchesScheduleKey(entry, job, key))
            continue;
        entry.Status = schdmark::Reported;
        WriteScheduleRecord(files, schdlist::SchdListArc, record, entry);
        outcome.archiveRecords << record;
    }
    return outcome;
}

} // namespace wf
