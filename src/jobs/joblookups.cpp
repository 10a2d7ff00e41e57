/*
 * Checks a typed name against a job number and finds a job's end customer. Both tasks go through
 * lookUpJob and then follow the sign of Pointer: above zero the Current record holds the job,
 * below zero the Archived one, and zero means no job. The name check answers through its reference
 * parameters and leaves some of them untouched on certain paths, so callers must give the flags a
 * value beforehand.
 */
#include "jobs/joblookups.h"

#include "startup/hvcabbreviations.h"
#include "core/catalogue.h"
#include "core/dates.h"
#include "core/station.h"
#include "files/jobrecord.h"

namespace wf {

namespace {

// The job looked up with WipFile open ordinarily for the look-up alone (unless this
// station has it open already).
FoundJob lookUpJob(Station& station, qint32 jobNumber)
{
    // Stays in scope until the result is built, so the count and the search both run with the file
    // open.
    JobsCurrentReadOpen open(station.catalogue);
    return FindJobRecord(station, jobNumber, JobRecordCount(station.catalogue));
}

template <typename Record>
QString shortNameOf(Station& station, const Record& job)
{
    QString name = MakeShortJobName(station.HvcAbbreviations, job.CustomerName, job.CustomerAddress,
                                    job.LocationName, job.LocationAddress);
    return ConvertSlashesToDashes(name);
}

template <typename Record>
JobConsumerInfo consumerOf(Station& station, const Record& job)
{
    // The test goes by the customer name alone. The values fill JobConsumerInfo by position, so
    // their order must follow its members.
    if (IsHighVolumeClient(station.HvcAbbreviations, job.CustomerName))
        return {job.LocationName, job.LocationAddress, job.LocationCity, job.LocationTel1, job.LocationTel2};
    return {job.CustomerName, job.CustomerAddress, job.CustomerCity, job.CustomerTel1, job.CustomerTel2};
}

} // namespace

void CheckJobForSalesEntry(Station& station, qint32& jobNumber, QString& name, bool& recorded,
                           bool& appointmentDated, bool& archived)
{
    FoundJob found;
    CheckJobForSalesEntry(station, jobNumber, name, recorded, appointmentDated, archived, found);
}

void CheckJobForSalesEntry(Station& station, qint32& jobNumber, QString& name, bool& recorded,
                           bool& appointmentDated, bool& archived, FoundJob& job)
{
    job = lookUpJob(station, jobNumber);
    const FoundJob& found = job;
    // An empty name would match every job, because the first 0 characters of any short name equal
    // it.
    if (name.trimmed().isEmpty())
        name = QStringLiteral("  ");
    const auto nameMatches = [&name](const QString& shortName) {
        // Only as many characters as were typed are compared: "smi" fits "Smith", but a name
        // longer than the short name does not fit.
        return shortName.left(name.size()).compare(name, Qt::CaseInsensitive) == 0;
    };
    if (found.Pointer > 0) {
        // Inside this block the name job means the current record and hides the parameter.
        const JobRecord& job = found.Current;
        const QString shortName = shortNameOf(station, job);
        if (!nameMatches(shortName)) {
            name = shortName;
            return;
        }
        recorded = job.Status == RecordedToSalesJournal;
        appointmentDated = job.Status == Completed ? false : IsAppointmentReference(job.Appointment, *station.env.clock);
        return;
    }
    if (found.Pointer < 0) {
        archived = true;
        const QString shortName = shortNameOf(station, found.Archived);
        if (!nameMatches(shortName)) {
            name = shortName;
            return;
        }
        appointmentDated = false;
        return;
    }
    jobNumber = 0;
    name.clear();
}

JobConsumerInfo GetJobConsumerInfo(Station& station, qint32 jobNumber)
{
    const FoundJob found = lookUpJob(station, jobNumber);
    if (found.Pointer > 0)
        return consumerOf(station, found.Current);
    if (found.Pointer < 0)
        return consumerOf(station, found.Archived);
    return {};
}

} // namespace wf
