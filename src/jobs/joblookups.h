#pragma once

#include <QString>

namespace wf {

struct FoundJob;
class Station;

// Checks a job number typed in a sales entry or a claim against the job it names.
// A current job whose short name (slashes as dashes) does not begin with `name`
// (letter case aside), or an archived one, gives its short name back in `name` and
// leaves the flags; a current job that does sets `recorded` (status 8) and
// `appointmentDated` (false at status 7, else whether the appointment is a whole
// appointment reference); an archived one that does sets `appointmentDated` false.
// An archived job sets `archived` either way. A job found nowhere gives job number 0
// and an empty name. A blank name counts as two blanks, which no short name begins
// with. Opens and closes WipFile itself; says nothing.
void CheckJobForSalesEntry(Station& station, qint32& jobNumber, QString& name, bool& recorded,
                           bool& appointmentDated, bool& archived);
// The same check handing back the job it found (the current or the archived record,
// Pointer 0 when none), a copy the billing details of the sale go on from.
void CheckJobForSalesEntry(Station& station, qint32& jobNumber, QString& name, bool& recorded,
                           bool& appointmentDated, bool& archived, FoundJob& job);

// The end customer of a current or archived job: its location block when the
// customer is a high-volume client, else its customer block; a current job's texts
// at their full stored width, an archived job's as the archive keeps them. Five empty
// texts when the job is not found. Opens and closes WipFile itself.
struct JobConsumerInfo {
    QString name, address, city, telephone1, telephone2;
};
JobConsumerInfo GetJobConsumerInfo(Station& station, qint32 jobNumber);

} // namespace wf
