/*
 * Measures how the visits of archived jobs fell against their appointment windows and draws the
 * averages. MeasureTimeOnJob scans the newest archived jobs and has CollectTimedVisits turn each
 * history into TimedVisit records; the history is read from top to bottom, because a visit is
 * judged by the last appointment line above it. The records stay as collected, and
 * DrawTimeOnJobReport adds them up afresh for each block, first for everybody and then by
 * technician, so drawing leaves the analysis unchanged.
 */
#include "reports/timeonjob.h"

#include "core/dates.h"
#include "core/format.h"
#include "core/lines.h"
#include "core/numbers.h"
#include "core/station.h"
#include "core/text.h"
#include "files/jobarchive.h"
#include "platform/canvas.h"
#include "platform/environment.h"

#include <optional>

namespace wf {

namespace {

// findMarker folds the letters of the line only, so a capital in either marker would keep it from
// matching.
const QString Scheduled = QStringLiteral(" schdld for ");
const QString Changed = QStringLiteral(" chngd appmnt to ");

struct Appointment {
    AppointmentHours hours;
    QString day;
};

// Initials on both sides of a comparison pass through here, so a longer word is cut to two
// characters: "JSM" and "JS" count as the same technician.
QString visitTech(const QString& word)
{
    return PadToLength(word.left(2), 2);
}

// Where the marker (lower case, beginning with a blank) stands in the line from index
// `from` on, letters compared without regard to case; -1 when it does not. Every line
// of every history is searched, and this is much quicker than a search of the
// general kind.
qsizetype findMarker(QStringView line, QStringView marker, qsizetype from)
{
    const auto folded = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    for (qsizetype i = from; i + marker.size() <= line.size(); ++i) {
        if (line[i] != u' ')
            continue;
        // The leading blank has already matched, so the comparison starts with the marker's second
        // character.
        qsizetype k = 1;
        while (k < marker.size() && folded(line[i + k].unicode()) == marker[k].unicode())
            ++k;
        if (k == marker.size())
            return i;
    }
    return -1;
}

// The appointment reference of an appointment line: the text after its marker,
// searched from the tenth character on.
std::optional<QString> appointmentReference(const QString& line)
{
    for (const QString& marker : {Scheduled, Changed}) {
        const qsizetype at = findMarker(line, marker, 9);
        if (at >= 0)
            return line.mid(at + marker.size());
    }
    return std::nullopt;
}

// The visit's day and times of a visit line: from just after "there " to the end of
// its ninth word, commas out and " to " as "-" ("Tue 3/19 10:30-11:00").
std::optional<QString> visitText(const QString& line)
{
    const QString last = GetTextBeforeComma(GetNthWord(line, 9));
    const qsizetype there = line.indexOf(QStringLiteral("there"), 14, Qt::CaseInsensitive);
    if (there < 0 || last.isEmpty())
        return std::nullopt;
    // The ninth word is looked up again from "there" on, so that an earlier copy of the same text
    // in the line does not end the visit text too soon.
    const qsizetype end = line.indexOf(last, there, Qt::CaseInsensitive);
    if (end < 0)
        return std::nullopt;
    // Six covers the five letters of "there" and the blank after them.
    const qsizetype from = there + 6;
    QString text = line.mid(from, end + last.size() - from);
    text.remove(QLatin1Char(','));
    return ReplaceAll(text, QStringLiteral(" to "), QStringLiteral("-"));
}

void drawBlock(AnalysisLines& out, const TimeOnJobSums& sums, const QString& label)
{
    out.end();
    // Leaving here also keeps the averages below from dividing by zero.
    if (sums.visits == 0) {
        out.at(52, QStringLiteral("No relevant appointments found for: ") + label);
        out.end();
        return;
    }
    const double n = double(sums.visits);
    struct Row {
        const char* label;
        double sum;
        int column;
        QString text;
    };
    // Each row pairs an average on the left with a separate figure on the right. The sums in the
    // second field are divided by n in the loop below, while the right-hand texts are finished
    // here.
    const Row rows[5] = {
        {"Avg time from appntmnt start to arrval:", sums.startToArrival, 76, QStringLiteral("Stats for : ") + label},
        {"               arrival to appntmnt end:", sums.arrivalToEnd, 74,
         QStringLiteral("Total Visits: %1").arg(sums.visits)},
        {"                mid appntmnt to arrval:", sums.middleToArrival, 66,
         QStringLiteral("Total time on visits: ") + FormatNumber(sums.visitTime, QStringLiteral("#,##0.0"))},
        {"             mid appntmnt to mid visit:", sums.middleToMiddle, 70,
         QStringLiteral("Avg time / visit: ") + FormatNumber(sums.visitTime / n, QStringLiteral("#0.00"))},
        {"             departure to appnmtnt end:", sums.departureToEnd, 71,
         QStringLiteral("Avg Window Size: ") + FormatNumber(sums.windowSize / n, QStringLiteral("#,##0.0"))},
    };
    for (const Row& row : rows) {
        out.at(1, QLatin1String(row.label));
        out.rightAligned(52, FormatNumber(row.sum / n, QStringLiteral("0.00")) + QStringLiteral(" hours"));
        out.at(row.column, row.text);
        out.end();
    }
}

} // namespace

void CollectTimedVisits(const QString& history, const ProgramClock& clock, std::vector<TimedVisit>& visits)
{
    // Starts empty for each history, so a visit line above the first appointment line is passed
    // over and no window carries over from another job.
    std::optional<Appointment> current;
    int start = 1;
    QString line;
    // The test comes after the line in hand has been used, so a line read while start turns 0
    // still counts.
    while (start != 0) {
        GetNextTextLine(history, start, line);
        if (line.isEmpty())
            continue;
        if (const std::optional<QString> reference = appointmentReference(line)) {
            current = Appointment{GetAppointmentHours(*reference), GetNthWord(*reference, 1)};
            continue;
        }
        if (!IsTimedVisitLine(line, clock))
            continue;
        const std::optional<QString> text = visitText(line);
        if (!text || !current || !EqualsNoCase(GetNthWord(*text, 1), current->day))
            continue;
        const AppointmentHours times = GetAppointmentHours(*text);
        const double s = current->hours.from;
        // An appointment without an end becomes a window of no length. In the same way a visit
        // without an end departs when it arrives: it adds no visit time but still counts as a
        // visit.
        const double e = current->hours.to.value_or(s);
        double a = times.from;
        double f = times.to.value_or(a);
        // A visit typed on the other half of the clock from its window.
        if (s + e > a + f + 12) {
            // Comparing sums compares middles: the visit moves when its middle lies more than 6
            // hours before the window's. With a window of 13 to 15 and a visit of 1 to 2, 28 is
            // more than 3 + 12, so the visit becomes 13 to 14.
            a += 12;
            f += 12;
        }
        visits.push_back({ConvertHoursMinutesToDecimal(s), ConvertHoursMinutesToDecimal(e),
                          ConvertHoursMinutesToDecimal(a), ConvertHoursMinutesToDecimal(f),
                          visitTech(GetNthWord(line, 3))});
    }
}

// For a window of 10 to 12 and a visit of 10.5 to 11.5 this adds 1 to visitTime, 0.5 to
// startToArrival, 1.5 to arrivalToEnd, -0.5 to middleToArrival, 0 to middleToMiddle, 0.5 to
// departureToEnd and 2 to windowSize.
void TimeOnJobSums::add(const TimedVisit& v)
{
    const double middle = (v.windowStart + v.windowEnd) / 2;
    ++visits;
    visitTime += v.departure - v.arrival;
    // An early arrival counts as 0 here. The other differences keep their sign, so early and late
    // visits can cancel out in those averages.
    startToArrival += v.arrival < v.windowStart ? 0 : v.arrival - v.windowStart;
    arrivalToEnd += v.windowEnd - v.arrival;
    middleToArrival += v.arrival - middle;
    middleToMiddle += (v.arrival + v.departure) / 2 - middle;
    departureToEnd += v.windowEnd - v.departure;
    windowSize += v.windowEnd - v.windowStart;
}

TimeOnJobSums TimeOnJobAnalysis::all() const
{
    TimeOnJobSums sums;
    for (const TimedVisit& v : visits)
        sums.add(v);
    return sums;
}

TimeOnJobSums TimeOnJobAnalysis::forTech(const QString& initials) const
{
    const QString wanted = visitTech(TrimBlanks(initials));
    TimeOnJobSums sums;
    for (const TimedVisit& v : visits)
        if (EqualsNoCase(v.tech, wanted))
            sums.add(v);
    return sums;
}

TimeOnJobAnalysis MeasureTimeOnJob(Station& station, qint64 count)
{
    TimeOnJobAnalysis analysis;
    const ProgramClock& clock = *station.env.clock;
    // The lambda appends to analysis.visits while the scan runs; the pass result is stored once
    // the scan returns.
    analysis.pass = ScanNewestArchivedJobs(
        station, count, [&](const ArchivedJobRecord& job) { CollectTimedVisits(job.History, clock, analysis.visits); });
    return analysis;
}

void DrawTimeOnJobReport(Canvas& canvas, const TimeOnJobAnalysis& analysis, const QStringList& techs, double ruleEnd,
                         const BeforeBlock& beforeBlock)
{
    AnalysisLines out(canvas, ruleEnd);
    out.end();
    out.at(1, QStringLiteral("Reaching back to %1 (via %2 records searched), we've compiled the following:")
                  .arg(analysis.pass.reachBack)
                  .arg(analysis.pass.searched));
    out.end(3);
    out.rule();
    QStringList labels = {QStringLiteral("ALL")};
    for (const QString& t : techs)
        labels << TrimBlanks(t);
    for (int i = 0; i < labels.size(); ++i) {
        out.continueOn(beforeBlock());
        // The first block is chosen by its position, not by its label, so the word "ALL" is not
        // looked up as initials.
        drawBlock(out, i == 0 ? analysis.all() : analysis.forTech(labels[i]), labels[i]);
        out.end();
        out.rule();
    }
}

} // namespace wf
