#pragma once

#include "reports/archiveanalysis.h"
#include "reports/salestabulation.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace wf {

class Canvas;
class Station;

// The technicians' revenue: what the completed work of a period (pay codes 1 and 2,
// paid or billed at completion) brought in, for all technicians and for each one.

// The sums of one block, in ten-thousandths as the amounts are kept.
struct RevenueBlock {
    QString name;  // "ALL" or the technician's initials
    qint32 tickets = 0;
    qint64 merch = 0;
    qint64 parts = 0;
    qint64 scall = 0;
    qint64 labor = 0;

    double merchandise() const { return merch / 10000.0; }
    double partsSold() const { return parts / 10000.0; }
    double serviceCalls() const { return scall / 10000.0; }
    double additionalLabor() const { return labor / 10000.0; }
    double goods() const { return (merch + parts) / 10000.0; }
    double laborTotal() const { return (scall + labor) / 10000.0; }
    double totalSales() const { return (merch + parts + scall + labor) / 10000.0; }
};

struct RevenueReportData {
    QDate start;
    QDate end;
    // Days of the period, both ends counted (one day is 1).
    qint64 span = 0;
    // "ALL" first, then one block per technician in the order given.
    std::vector<RevenueBlock> blocks;
    SalesWalkFindings findings;
};

// The days from start to end, both counted.
qint64 RevenueSpan(const QDate& start, const QDate& end);

// One pass over the period of the first `count` records of SlsJrnl fills every block:
// a record counts for "ALL" and for each technician whose initials equal its own
// (without regard to case). A file error is the caller's (FileError).
RevenueReportData GatherRevenue(Station& station, const QDate& start, const QDate& end, qint64 count,
                                const QStringList& techs);

// Draws the report: the title line, then every block, each after `beforeBlock` (the
// picture's ExtendReportPicture). Amounts end at 2500, 5000 and 7000 twips (the total
// sales at 3750); a ratio or average whose divisor is zero is left out. Rules end at
// `ruleEnd` twips.
void DrawRevenueReport(Canvas& canvas, const RevenueReportData& data, double ruleEnd,
                       const BeforeBlock& beforeBlock);

} // namespace wf
