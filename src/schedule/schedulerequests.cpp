/*
 * Drafts the box texts of a new schedule line from a job's customer and location fields, and
 * searches the loaded table for a record or for a job's coming appointment. Positions count from 1
 * with 0 for nothing found, so a caller subtracts one before indexing.
 */
#include "schedule/schedulerequests.h"

#include "startup/hvcabbreviations.h"
#include "core/catalogue.h"
#include "core/dates.h"
#include "core/numbers.h"
#include "core/station.h"
#include "core/text.h"
#include "customers/grid.h"
#include "files/streets.h"
#include "files/departments.h"
#include "platform/clock.h"

namespace wf {

int DepartmentPositionOfJob(Station& station, qint32 invoice)
{
    Catalogue& files = station.catalogue;
    files.OpenDepartmentFiles();
    QString name;
    QStringList list;
    // Name and list are read in one opening of the files. A failure in either closes them before
    // the error goes on to the caller.
    try {
        name = TrimBlanks(GetDepartmentForInvoice(station, invoice, true));
        list = ReadDepartmentList(station);
    } catch (...) {
        files.CloseDepartmentFiles();
        throw;
    }
    files.CloseDepartmentFiles();
    // Returned early so that a job without a department cannot match a blank entry in the list.
    if (name.isEmpty())
        return 0;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (EqualsNoCase(TrimBlanks(list.at(i)), name))
            return int(i + 1);
    return 0;
}

ScheduleRequestBoxes NewLineBoxesForJob(Station& station, const ScheduleRequestJob& job, bool departmentalize)
{
    ScheduleRequestBoxes boxes;
    GridReport report(*station.env.dialogs);
    StationStreetFiles streets(station);
    boxes.Inv = FormatInvoiceNumber(job.InvNmbr);
    boxes.Nm = MakeShortJobName(station.HvcAbbreviations, job.CustomerName, job.CustomerAddress, job.LocationName,
                                job.LocationAddress);
    boxes.Tel = PickServiceBlockField(job.CustomerAddress, job.CustomerTel1, job.LocationAddress, job.LocationTel1);
    boxes.City =
        GetServiceCityInitials(streets, job.CustomerAddress, job.CustomerCity, job.LocationAddress, job.LocationCity);
    boxes.Grd = GetServiceGridReference(job.CustomerAddress, job.LocationAddress, report);
    boxes.JbCnt = QStringLiteral("1");
    boxes.Zn = GetServiceGridWithoutZ(job.CustomerCity, job.LocationCity, report);
    // Otherwise the box stays empty, not "0", and the department files are not opened.
    if (departmentalize)
        boxes.Dept = QString::number(DepartmentPositionOfJob(station, job.InvNmbr));
    return boxes;
}

int LineOfRecord(const QList<ScheduleLine>& lines, qint64 recordNumber)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.at(i).RecordNumber == recordNumber)
            return int(i + 1);
    return 0;
}

int LineOfExistingAppointment(const QList<ScheduleLine>& lines, qint32 invoice, const ProgramClock& clock)
{
    const QDate today = clock.today();
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const SchdListEntry& e = lines.at(i).entry;
        if (e.InvoiceNumber != invoice)
            continue;
        const QDate day = ParseDateText(ResolveTypedDate(e.AppointmentText, clock), clock);
        // Lines with a past or unreadable date are passed over and the search goes on upward.
        if (day.isValid() && day >= today)
            return int(i + 1);
    }
    return 0;
}

} // namespace wf
