/*
 * Finds jobs whose history has stood still longer than their status allows, and words the call
 * sheets that report them. The scan reads each job record, counts its idle days without Sundays
 * and compares them with the grace period plus the run's extra days. The remaining functions hold
 * the rules of a run (when it may start, how many sheets it may make, its date stamp) and fill the
 * numbered text boxes. Nothing is kept between calls.
 */
#include "jobs/wipalerts.h"

#include "startup/hvcabbreviations.h"
#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/station.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/stationvalues.h"
#include "core/text.h"
#include "jobs/jobhistory.h"
#include "platform/clock.h"

#include <algorithm>

namespace wf {

namespace {

// Parses only the first word of the last history date; callers must test the result with isValid.
QDate lastHistoryDay(const JobRecord& job, const ProgramClock& clock)
{
    const QString last = GetLastHistoryDate(job.History, job.OriginDate, clock);
    return ParseDateText(GetNthWord(last, 1), clock);
}

} // namespace

// An unreadable history date counts as 0 days, and a date after today gives a negative number.
int JobInactiveDays(const JobRecord& job, const ProgramClock& clock)
{
    const QDate today = clock.today();
    const QDate last = lastHistoryDay(job, clock);
    if (!last.isValid())
        return 0;
    const qint64 days = last.daysTo(today);
    if (days <= 0)
        return int(days);
    // Sundays in (last, today]: day-of-week 7 is Sunday.
    const int toFirstSunday = (7 - last.dayOfWeek()) == 0 ? 7 : 7 - last.dayOfWeek();
    // A Sunday as the last day is not counted itself, hence the 7 above. From a Friday, 10 days
    // on, the first Sunday is 2 days away: 1 + 8 / 7 = 2 Sundays, which leaves 8 days.
    const qint64 sundays = days < toFirstSunday ? 0 : 1 + (days - toFirstSunday) / 7;
    return int(days - sundays);
}

QString CheckJobInactivity(const JobRecord& job, int extraDays, const GracePeriodsList& grace,
                           const ProgramClock& clock)
{
    // The limit itself is still tolerated: with a grace of 5 and 2 extra days, 7 idle days pass
    // and 8 raise the alert. An empty result means no alert, which FindInactiveJobs relies on.
    if (JobInactiveDays(job, clock) > grace.forStatus(job.Status) + extraDays)
        return JobStatusAlertName(job.Status);
    return {};
}

// Nothing means the file could not be opened or read; an empty vector means that no job was
// overdue.
std::optional<std::vector<InactiveJob>> FindInactiveJobs(Station& station, WipAlertRun run)
{
    Catalogue& files = station.catalogue;
    // Remembered so that a file already open before the call stays open afterwards, on success and
    // on failure alike.
    const bool openBefore = files.isOpen(wipfile::WipFile);
    if (!openBefore && files.tryOpenGroup(OpenGroup::JobsCurrent) != 0)
        return std::nullopt;
    std::vector<InactiveJob> found;
    try {
        for (BlockScan scan(files, wipfile::WipFile); scan.next();) {
            const JobRecord job = JobRecord::fromRecord(scan.recordBytes());
            QString name = CheckJobInactivity(job, WipAlertExtraDays(run), station.GracePeriods, *station.env.clock);
            if (!name.isEmpty())
                found.push_back({job, std::move(name)});
        }
    } catch (const FileError&) {
        // Jobs found before the error are dropped. A second error while closing is swallowed, so
        // the caller still gets the plain empty result.
        if (!openBefore) {
            try {
                files.close(wipfile::WipFile);
            } catch (const FileError&) {
            }
        }
        return std::nullopt;
    }
    if (!openBefore)
        files.CloseJobsCurrentFile();
    return found;
}

int WipAlertExtraDays(WipAlertRun run)
{
    return run == WipAlertRun::Ordinary ? 0 : 2;
}

int WipAlertLimit(WipAlertRun run, int stationCount)
{
    // The floor of 20 holds up to 4 stations in an ordinary run and up to 5 in a supervisor run; 6
    // stations give 30 and 24.
    return std::max(20, (run == WipAlertRun::Ordinary ? 5 : 4) * stationCount);
}

bool WipAlertRunAllowed(const QDateTime& now)
{
    // The hour test applies to each weekday, so Monday at 00:59 is refused and 01:00 is allowed.
    const int weekday = now.date().dayOfWeek();
    return now.time().hour() >= 1 && weekday != Qt::Saturday && weekday != Qt::Sunday;
}

QByteArray WipAlertStamp(const QDate& today)
{
    // The line end is part of the returned bytes, so a comparison with this stamp has to include
    // it.
    return FormatDate(today, QStringLiteral("mm/dd/yy")).toLatin1() + "\r\n";
}

WipAlertBoxes WipAlertSheetBoxes(WipAlertRun run, const JobRecord& job, const QString& statusName,
                                 const HvcAbbreviationTable& clients, const ProgramClock& clock)
{
    WipAlertBoxes boxes;
    if (run == WipAlertRun::Ordinary) {
        boxes[0] = QStringLiteral("WipAlert: inactivity shown under ") +
                   MakeShortJobName(clients, job.CustomerName, job.CustomerAddress, job.LocationName,
                                    job.LocationAddress);
        boxes[13] = QStringLiteral(
            "Note: you may right-click on the CustomerName line of this Callsheet to instantly see the JobRecord");
    } else {
        boxes[0] = QStringLiteral("WIPALERT/SUPERVISOR -- GROSS INACTIVITY!!!!");
    }
    boxes[1] = QStringLiteral("Inv # ") + FormatInvoiceNumber(job.InvoiceNumber) + QStringLiteral(", pending since ") +
               FormatDate(job.OriginDate, QStringLiteral("m/d/yy"));
    boxes[2] = QStringLiteral("In '") + statusName + QStringLiteral("' status since ");
    const QDate last = lastHistoryDay(job, clock);
    // Box 2 ends in "since " and runs on into box 3, which is left unset when the history date
    // cannot be read.
    if (last.isValid())
        boxes[3] = FormatDate(last, QStringLiteral("ddd, m/d"));
    return boxes;
}

WipAlertBoxes WipAlertClosingBoxes(WipAlertRun run, int limit)
{
    WipAlertBoxes boxes;
    const QString count = QString::number(limit);
    // This tests for Supervisor while the other functions test for Ordinary: a further run kind
    // would get the ordinary text here but the supervisor's days, limit and sheet elsewhere.
    if (run == WipAlertRun::Supervisor) {
        boxes[0] = QStringLiteral("WIPALERT/SUPERVISOR -- TOO MANY!!!!");
        // The limit is quoted as the number of sheets made, so the text is true only when the
        // caller stopped exactly there.
        boxes[1] = QStringLiteral("already made ") + count + QStringLiteral(", and more were");
        boxes[2] = QStringLiteral("in store.");
        return boxes;
    }
    boxes[0] = QStringLiteral("WipAlerts -- Too many!!!  Whoa, Pilgrim, we've");
    boxes[1] = QStringLiteral("already made ") + count + QStringLiteral(" of the devils; should");
    boxes[2] = QStringLiteral("be plenty enough to keep you busy.");
    boxes[5] = QStringLiteral("But may we suggest you get on top of your set of");
    boxes[6] = QStringLiteral("current jobs (F7), cleaning out all");
    boxes[7] = QStringLiteral("the deadwood, and so on, so that in");
    boxes[8] = QStringLiteral("the future");
    boxes[9] = QStringLiteral("you'll have");
    boxes[10] = QStringLiteral("few WipAlerts,");
    boxes[11] = QStringLiteral("if any.");
    return boxes;
}

QString WipAlertNoWindowText()
{
    return QStringLiteral("It was about to create a WipAlert Callsheet, but at a position that would have overwritten "
                          "an existing one.  Please inform Harnwick of this occurence.");
}

QString WipAlertNoWindowTitle(WipAlertRun run)
{
    return run == WipAlertRun::Ordinary ? QStringLiteral("SITUATION ENCOUNTERED!")
                                        : QStringLiteral("Oops, the system goofed . . .");
}

} // namespace wf
