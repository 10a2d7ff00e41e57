#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace wf {

class Canvas;
class DialogHost;
class ProgramClock;

// The employee wages report: one person's time log turned into the intervals of each
// day with their hours, the day totals, the total, the overtime above 8 hours a day
// and the gross earnings by the person's salary basis.
inline const QString WagesPrintingContext = QStringLiteral("PrintWageReport");

// Whether the basis is one the report pays by: "Hourly", "Weekly" or "Semi-Monthly"
// (any case).
bool IsWageBasis(const QString& salaryBasis);
// The message for a person without such a basis, and its title.
QString NoWageBasisMessage();
QString NoWageBasisTitle(const QString& personName);

// What TallyTimeLog made of a log: the report's lines (none when the report is
// abandoned, a message having been shown) and the gross earnings. When an In was still
// waiting for its Out at the end, the report covers only the days closed before it:
// `endShortened` is set and `lastClosedDay` holds the last of them (null when none,
// and the report is then abandoned).
struct WageTally {
    QStringList lines;
    double grossEarnings = 0;
    bool endShortened = false;
    QDate lastClosedDay;
};

// Reads the log at `path` over the days from `start` to `end` and builds the report's
// lines; every problem is shown through `dialogs` and abandons the report.
WageTally TallyTimeLog(const ProgramClock& clock, DialogHost& dialogs, const QString& path,
                       const QString& salaryBasis, double wageRate, const QDate& start, const QDate& end);

// The lines the monitor shows: all of fewer than 40, else the last seven (the totals).
QStringList WageMonitorLines(const QStringList& lines);

// The column a heading starts at to stand centred on column 35: 35 minus half its
// length, halves to the even column.
int WageHeadingColumn(const QString& text);

// The payroll deductions printed under the report in the sample installation, from
// the unrounded gross earnings.
QStringList WageDeductionLines(double grossEarnings);

// The printed report on a set-up printer: title and period centred on column 35, two
// empty lines, the lines, and the deductions when asked right after the last line.
void PrintWageReportPage(Canvas& printer, const QString& title, const QString& period, const QStringList& lines,
                         bool withDeductions, double grossEarnings);

} // namespace wf
