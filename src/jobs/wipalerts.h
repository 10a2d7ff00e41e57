#pragma once

#include "files/jobrecord.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace wf {

class ProgramClock;
struct GracePeriodsList;
struct HvcAbbreviationTable;

// The working days since a job's last history line: calendar days from that line's date
// to today, less the Sundays after it up to and including today. A history whose last
// line begins with no date counts from the origin date.
int JobInactiveDays(const JobRecord& job, const ProgramClock& clock);

// The job's status name ("WORKING TO SCHEDULE" ... "OTHER STATUS") when it has been
// inactive for more than its status's grace period plus extraDays; else empty. The
// daily WipAlerts pass 0 extra days, the supervisor's run 2.
QString CheckJobInactivity(const JobRecord& job, int extraDays, const GracePeriodsList& grace,
                           const ProgramClock& clock);

// The two runs of WipAlerts.
enum class WipAlertRun { Ordinary, Supervisor };

class Station;

// An inactive job and the name of its status.
struct InactiveJob {
    JobRecord job;
    QString statusName;
};
// The inactive jobs of WipFile in slot order, every slot read once in blocks. WipFile
// is opened without waiting (a timer starts the run); none when it is busy. A file the
// station has open already is used as it is and left open.
std::optional<std::vector<InactiveJob>> FindInactiveJobs(Station& station, WipAlertRun run);

int WipAlertExtraDays(WipAlertRun run);
// The most alerts of one run: 5 (ordinary) or 4 (supervisor) times the stations, at
// least 20.
int WipAlertLimit(WipAlertRun run, int stationCount);
// A run is made from 1:00 am on, Monday to Friday.
bool WipAlertRunAllowed(const QDateTime& now);
// The one line WpAlrtLg holds: the date of the run as "mm/dd/yy".
QByteArray WipAlertStamp(const QDate& today);

// The call sheet boxes of one notice, by box number (0 customer name ... 13
// description); an empty text leaves its box alone.
using WipAlertBoxes = std::array<QString, 14>;
WipAlertBoxes WipAlertSheetBoxes(WipAlertRun run, const JobRecord& job, const QString& statusName,
                                 const HvcAbbreviationTable& clients, const ProgramClock& clock);
WipAlertBoxes WipAlertClosingBoxes(WipAlertRun run, int limit);

// The warning when no free call sheet window was found for a notice, and its title.
QString WipAlertNoWindowText();
QString WipAlertNoWindowTitle(WipAlertRun run);

} // namespace wf
