#pragma once

#include "reports/archiveanalysis.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace wf {

class Canvas;
struct HvcAbbreviationTable;
class Station;

// The quality-of-service analysis: for each high-volume client, how many of the
// newest archived jobs were recalls and what its jobs brought in on average.

// "This analysis is based on records in your JobsArchived file (items are scored as
// 'Recalls' if, and only if, the word 'RECALL' is found ...).  How many records back
// do you wish to score?"
QString QualityOfServiceQuestion();

// The amount a job brought in, from the last word of its history: when that word
// begins with "$", the amount after it ("$1,250.00" is 1250), to four decimals;
// otherwise 0.
double FndAmntSld(const QString& text);

// The description holds "RECALL" or "RE-CALL" anywhere, in any case.
bool IsRecallDescription(const QString& description);

// One scored job of a high-volume client.
struct ServiceJob {
    QString client;  // the first 3 characters of the client's abbreviation
    double amount = 0;
    bool recall = false;
};

// A client's tally.
struct ServiceTally {
    qint64 completed = 0;
    qint64 recalls = 0;
    double sold = 0;
};

struct QualityOfService {
    ArchivePassResult pass;
    std::vector<ServiceJob> jobs;  // the high-volume clients' jobs only

    // The jobs whose client equals the abbreviation (blanks around both ignored,
    // letter case too).
    ServiceTally tallyFor(const QString& abbreviation) const;
};

// Scores the `count` newest archived jobs (ScanNewestArchivedJobs): a job counts when
// its customer is a high-volume client of the table.
QualityOfService ScoreQualityOfService(Station& station, const HvcAbbreviationTable& table, qint64 count);

// A tally's percentage of recalls and average per ticket (at least two digits before the point: "05.0", "00.0"); "n/a" without jobs.
QString RecallPercent(const ServiceTally& tally);
QString AveragePerTicket(const ServiceTally& tally);

// Draws the report: the heading, then one block for each of `abbreviations` in their
// order, each after `beforeBlock`. Rules end at `ruleEnd` twips.
void DrawQualityOfServiceReport(Canvas& canvas, const QualityOfService& analysis, const QStringList& abbreviations,
                                double ruleEnd, const BeforeBlock& beforeBlock);

} // namespace wf
