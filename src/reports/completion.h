#pragma once

#include "reports/archiveanalysis.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace wf {

class Canvas;
class Station;

// The percent-of-completion analysis: how many trips the technicians needed to finish
// the newest archived jobs, for all jobs and for each technician.

// Counts the visit lines of a history into HowMany (which the caller sets to 0) and,
// when HowMany turns from 0 to 1, puts that line's third word (the technician's
// initials) into WhchTech. The history's first line is never examined. Never fails.
void HowManyVisits(const QString& history, qint16& HowMany, QString& WhchTech);

// One scored job: its visits and the first visit's technician (2 characters, blank
// padded; empty without a visit).
struct CompletionJob {
    qint16 visits = 0;
    QString tech;
};

// The counters of one block.
struct CompletionCounters {
    qint64 nonVisit = 0;
    qint64 firstTrip = 0;
    qint64 secondTrip = 0;
    qint64 thirdTrip = 0;
    qint64 fourOrMore = 0;
    qint64 trips = 0;
    qint64 jobs = 0;  // jobs with a visit

    void add(const CompletionJob& job);
};

struct CompletionAnalysis {
    ArchivePassResult pass;
    std::vector<CompletionJob> jobs;

    CompletionCounters all() const;
    // The jobs whose first visit was made by these initials (ignoring case).
    CompletionCounters forTech(const QString& initials) const;
};

// Scores the `count` newest archived jobs (ScanNewestArchivedJobs).
CompletionAnalysis ScoreCompletion(Station& station, qint64 count);

// A block's percentage of its jobs ("#0.0") and its average trips per job ("#.0#");
// "N/A" without jobs.
QString CompletionPercent(qint64 count, qint64 jobs);
QString CompletionAverage(qint64 trips, qint64 jobs);

// Draws the report: the heading, the block of all jobs, then one block for each of
// `techs` (initials in list order), each after `beforeBlock` (the picture's
// ExtendReportPicture). Rules end at `ruleEnd` twips.
void DrawCompletionReport(Canvas& canvas, const CompletionAnalysis& analysis, const QStringList& techs,
                          double ruleEnd, const BeforeBlock& beforeBlock);

} // namespace wf
