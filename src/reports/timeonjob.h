#pragma once

#include "reports/archiveanalysis.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace wf {

class Canvas;
class ProgramClock;
class Station;

// The technicians' time-on-job analysis: each visit of the newest archived jobs
// measured against the appointment window the job had at that point of its history.

// One counted visit, in decimal hours (10.5 is 10:30), and the technician's initials
// (2 characters, blank padded).
struct TimedVisit {
    double windowStart = 0;
    double windowEnd = 0;
    double arrival = 0;
    double departure = 0;
    QString tech;
};

// Adds the counted visits of one job's history to `visits`: appointment lines
// (" schdld for " or, failing that, " chngd appmnt to " from the tenth character)
// replace the job's current appointment; a visit line with times counts when its day
// word equals the current appointment's.
void CollectTimedVisits(const QString& history, const ProgramClock& clock, std::vector<TimedVisit>& visits);

// The sums of a block (all visits, or one technician's).
struct TimeOnJobSums {
    qint64 visits = 0;
    double visitTime = 0;
    double startToArrival = 0;
    double arrivalToEnd = 0;
    double middleToArrival = 0;
    double middleToMiddle = 0;
    double departureToEnd = 0;
    double windowSize = 0;

    void add(const TimedVisit& visit);
};

struct TimeOnJobAnalysis {
    ArchivePassResult pass;
    std::vector<TimedVisit> visits;

    TimeOnJobSums all() const;
    // The visits whose initials equal these (ignoring case).
    TimeOnJobSums forTech(const QString& initials) const;
};

// Collects the visits of the `count` newest archived jobs (ScanNewestArchivedJobs).
TimeOnJobAnalysis MeasureTimeOnJob(Station& station, qint64 count);

// Draws the report: the heading, then the block of all visits and one for each of
// `techs`, each after `beforeBlock`. Rules end at `ruleEnd` twips.
void DrawTimeOnJobReport(Canvas& canvas, const TimeOnJobAnalysis& analysis, const QStringList& techs, double ruleEnd,
                         const BeforeBlock& beforeBlock);

} // namespace wf
