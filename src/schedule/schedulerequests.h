#pragma once

#include "schedule/schedulelines.h"

#include <QList>
#include <QString>

namespace wf {

class ProgramClock;
class Station;

// What a request from another form needs of the job the jobs-current window shows,
// taken from that window when the request is made.
struct ScheduleRequestJob {
    qint32 InvNmbr = 0;
    QString CustomerName, CustomerAddress, CustomerCity, CustomerTel1;
    QString LocationName, LocationAddress, LocationCity, LocationTel1;
};

// The edit boxes of a new line for the job, in the window's column order; the
// appointment, technician and definite/tentative boxes stay empty.
struct ScheduleRequestBoxes {
    QString Inv, Nm, Tel, City, Grd, JbCnt, Zn, Dept;
};
// Fills the boxes from the job's service block (the customer's, unless only the
// location address carries a grid reference). With `departmentalize` the department
// box takes the 1-based position of the job's department in the department list, the
// number job creation stores ("0" when the job has none or it is no longer listed).
// Throws FileError when the department files cannot be read.
ScheduleRequestBoxes NewLineBoxesForJob(Station& station, const ScheduleRequestJob& job, bool departmentalize);

// The 1-based position of the job's department in the department list, 0 when none.
// Opens and closes the department files itself.
int DepartmentPositionOfJob(Station& station, qint32 invoice);

// The line (1-based) of the first line whose record number is `recordNumber`; 0
// when none is.
int LineOfRecord(const QList<ScheduleLine>& lines, qint64 recordNumber);

// The job's existing appointment: of its lines dated today or later, the one lowest
// in the list; 0 when it has none.
int LineOfExistingAppointment(const QList<ScheduleLine>& lines, qint32 invoice, const ProgramClock& clock);

} // namespace wf
