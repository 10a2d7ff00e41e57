/*
 * Reduces archived jobs to a visit count and a first-visit technician, then prints how the jobs
 * spread over one, two, three and more trips. ScoreCompletion fills the job list from the archive
 * scan, taking each history through HowManyVisits. The list is then recounted on demand: all()
 * gives the counters of the whole, forTech() those of one technician, and DrawCompletionReport
 * turns each set of counters into a block of four lines. Jobs without a visit stay in the list but
 * are kept out of the percentages and averages.
 */
#include "reports/completion.h"

#include "core/format.h"
#include "core/lines.h"
#include "core/text.h"
#include "files/jobarchive.h"
#include "platform/canvas.h"

namespace wf {

namespace {

const QString LineBreak = QStringLiteral("\r\n");

// Both the word from the history and the initials asked for go through here, so one-letter
// initials are padded alike on both sides and still compare equal.
QString firstVisitTech(const QString& word)
{
    return PadToLength(word.left(2), 2);
}

void drawBlock(AnalysisLines& out, const CompletionCounters& c, const QString& label)
{
    struct Row {
        const char* left;
        qint64 count;
        int column;
        QString right;
    };
    // Each row pairs a trip count on the left with an unrelated total on the right, so the four
    // lines carry two small tables side by side.
    const Row rows[4] = {
        {"Completed on first trip: ", c.firstTrip, 76, QStringLiteral("Stats for:  ") + label},
        {"            second trip: ", c.secondTrip, 65, QStringLiteral("Total Number of Jobs:  %1").arg(c.jobs)},
        {"             third trip: ", c.thirdTrip, 64, QStringLiteral("Total Number of Trips:  %1").arg(c.trips)},
        {"     four or more trips: ", c.fourOrMore, 64,
         QStringLiteral("Average Trips per Job:  ") + CompletionAverage(c.trips, c.jobs)},
    };
    for (const Row& row : rows) {
        out.at(1, QLatin1String(row.left));
        out.rightAligned(38, QString::number(row.count) + QStringLiteral(" jobs"));
        out.rightAligned(52, CompletionPercent(row.count, c.jobs) + QStringLiteral(" percent"));
        out.at(row.column, row.right);
        out.end();
    }
}

} // namespace

void HowManyVisits(const QString& history, qint16& HowMany, QString& WhchTech)
{
    // Each line after a line break, up to the next one: the first line is never
    // looked at.
    for (qsizetype at = history.indexOf(LineBreak); at >= 0;) {
        const qsizetype from = at + LineBreak.size();
        const qsizetype next = history.indexOf(LineBreak, from);
        // The last line has no break after it: next is then -1, mid takes the rest of the text,
        // and the loop ends.
        const QString line = history.mid(from, next < 0 ? -1 : next - from);
        if (IsVisitLine(line)) {
            ++HowMany;
            // The count is not reset here, so the technician is found only when the caller starts
            // from 0.
            if (HowMany == 1)
                WhchTech = GetNthWord(line, 3);
        }
        at = next;
    }
}

void CompletionCounters::add(const CompletionJob& job)
{
    trips += job.visits;
    switch (job.visits) {
    // Returning here keeps jobs equal to the sum of the four trip counters. Visits of 0, 1 and 5
    // give nonVisit 1, jobs 2 and trips 6.
    case 0: ++nonVisit; return;
    case 1: ++firstTrip; break;
    case 2: ++secondTrip; break;
    case 3: ++thirdTrip; break;
    default: ++fourOrMore; break;
    }
    ++jobs;
}

CompletionCounters CompletionAnalysis::all() const
{
    CompletionCounters c;
    for (const CompletionJob& job : jobs)
        c.add(job);
    return c;
}

// A job belongs wholly to the technician of its first visit, whoever made the later ones. Jobs
// without a visit are skipped, so nonVisit stays 0 in this result.
CompletionCounters CompletionAnalysis::forTech(const QString& initials) const
{
    const QString wanted = firstVisitTech(TrimBlanks(initials));
    CompletionCounters c;
    for (const CompletionJob& job : jobs)
        if (job.visits > 0 && EqualsNoCase(job.tech, wanted))
            c.add(job);
    return c;
}

CompletionAnalysis ScoreCompletion(Station& station, qint64 count)
{
    CompletionAnalysis analysis;
    analysis.pass = ScanNewestArchivedJobs(station, count, [&](const ArchivedJobRecord& record) {
        CompletionJob job;
        QString tech;
        HowManyVisits(record.History, job.visits, tech);
        if (job.visits > 0)
            job.tech = firstVisitTech(tech);
        analysis.jobs.push_back(job);
    });
    return analysis;
}

QString CompletionPercent(qint64 count, qint64 jobs)
{
    // 3 of 8 jobs gives 37.5; the test for no jobs also avoids a division by zero.
    return jobs == 0 ? QStringLiteral("N/A") : FormatNumber(100.0 * double(count) / double(jobs), QStringLiteral("#0.0"));
}

QString CompletionAverage(qint64 trips, qint64 jobs)
{
    return jobs == 0 ? QStringLiteral("N/A") : FormatNumber(double(trips) / double(jobs), QStringLiteral("#.0#"));
}

void DrawCompletionReport(Canvas& canvas, const CompletionAnalysis& analysis, const QStringList& techs,
                          double ruleEnd, const BeforeBlock& beforeBlock)
{
    AnalysisLines out(canvas, ruleEnd);
    const CompletionCounters all = analysis.all();
    out.end();
    out.at(1, QStringLiteral("Reaching back to %1 (via %2 records searched), %3 items were for non-visit completions.")
                  .arg(analysis.pass.reachBack)
                  .arg(analysis.pass.searched)
                  .arg(all.nonVisit));
    out.end();
    out.at(1, QStringLiteral("This leaves %1 actual jobs for this report.").arg(all.jobs));
    out.end(2);
    out.rule();
    out.end();
    drawBlock(out, all, QStringLiteral("ALL"));
    out.end();
    out.rule();
    out.end();
    for (const QString& initials : techs) {
        // Has to precede the block, because the writer goes on with what the callback returns.
        out.continueOn(beforeBlock());
        drawBlock(out, analysis.forTech(initials), TrimBlanks(initials));
        out.end();
        out.rule();
        out.end();
    }
}

} // namespace wf
