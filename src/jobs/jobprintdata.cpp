/*
 * Turns a job from one of three sources, a current record, an archived record or a job still being
 * created, into the flat set of texts the printed forms lay out. GatherJobPrintData drives it: the
 * source's own texts come first, then the unit number, technician and department, and after that
 * the values looked up from them. The order matters, because the unit values fill gaps in the item
 * type and make already taken, and the service-call rate and client defaults look at the customer
 * name before it may be cut. Nothing is kept between calls; the station supplies the tables and
 * files.
 */
#include "jobs/jobprintdata.h"

#include "files/qcefile.h"
#include "startup/hvcabbreviations.h"
#include "core/dates.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/station.h"
#include "core/text.h"
#include "customers/grid.h"
#include "files/departments.h"
#include "jobs/jobcreation.h"
#include "files/ponumber.h"
#include "jobs/uislink.h"
#include "jobs/unitdb.h"
#include "files/stafftables.h"

#include <QtGlobal>

namespace wf {

namespace {

// The 14 texts a job record and an archived job share with the print data, the
// telephones of the customer trimmed and those of the location as stored.
template <typename Record>
void takeJobTexts(const Record& job, JobPrintData& data)
{
    data.InvoiceNumber = FormatInvoiceNumber(job.InvoiceNumber);
    data.InvoiceDate = FormatDate(job.OriginDate, QStringLiteral("m/dd/yy"));
    data.CustomerName = job.CustomerName;
    data.CustomerAddress = job.CustomerAddress;
    data.CustomerCity = job.CustomerCity;
    data.CustomerTel1 = TrimBlanks(job.CustomerTel1);
    data.CustomerTel2 = TrimBlanks(job.CustomerTel2);
    data.LocationName = job.LocationName;
    data.LocationAddress = job.LocationAddress;
    data.LocationCity = job.LocationCity;
    data.LocationTel1 = job.LocationTel1;
    data.LocationTel2 = job.LocationTel2;
    data.ItemType = job.ItemType;
    data.ItemMake = job.Make;
    data.Appointment = job.Appointment;
    data.Description = job.Description;
    data.History = job.History;
    data.MoreInfoNote = GetTextInBrackets(job.MoreInfo);
}

void takeNewJobTexts(const NewJobPrintSource& job, JobPrintData& data)
{
    const std::array<QString, 14>& box = job.Boxes;
    // This temporary job carries nothing but the invoice text, so that its invoiceNumber() turns
    // the typed text into the number and the result is formatted like that of a stored job.
    NewJob number;
    number.InvNmbr = job.InvNmbr;
    data.InvoiceNumber = FormatInvoiceNumber(number.invoiceNumber());
    data.InvoiceDate = job.InvDt;
    data.CustomerName = box[0];
    data.CustomerAddress = box[1];
    data.CustomerCity = box[2];
    data.CustomerTel1 = box[3];
    data.CustomerTel2 = box[4];
    data.LocationName = box[5];
    data.LocationAddress = box[6];
    data.LocationCity = box[7];
    data.LocationTel1 = box[8];
    data.LocationTel2 = box[9];
    data.ItemType = box[10];
    data.ItemMake = box[11];
    data.Appointment = box[12];
    data.Description = box[13];
    // Cleared rather than left, so that a history in the caller's passed data does not print with
    // a job that is only being created.
    data.History.clear();
    data.MoreInfoNote = GetTextInBrackets(job.MoreInfo);
    data.CustomerTel1Ext = job.TelSffx[0];
    data.CustomerTel2Ext = job.TelSffx[1];
    data.LocationTel1Ext = job.TelSffx[2];
    data.LocationTel2Ext = job.TelSffx[3];
}

// The department's full name from DeptAsnd and DeptList, the files opened for the
// look-up alone.
QString departmentOfJob(Station& station, qint32 invoice)
{
    station.catalogue.OpenDepartmentFiles();
    QString name;
    try {
        name = TrimBlanks(GetDepartmentForInvoice(station, invoice, true));
    } catch (...) {
        // Closes the files before the failure travels on, so both ways out leave them closed; the
        // caller still receives the original exception.
        station.catalogue.CloseDepartmentFiles();
        throw;
    }
    station.catalogue.CloseDepartmentFiles();
    return name;
}

void takeUnitValues(Station& station, qint32 unit, bool newJob, JobPrintData& data)
{
    // Unit 0 means no unit is linked. The five unit texts are emptied, while ItemType and ItemMake
    // keep what the job gave them.
    if (unit == 0) {
        data.UnitModel.clear();
        data.UnitSerial.clear();
        data.UnitOtherNumber.clear();
        data.UnitPurchaseDate.clear();
        data.UnitDealer.clear();
        return;
    }
    UnitInfoEntry entry;
    UnitInfoDatabase(station).GetUnitInfoEntry(unit, entry);
    data.UnitModel = entry.model;
    data.UnitSerial = entry.serial;
    data.UnitOtherNumber = entry.otherNumber;
    data.UnitPurchaseDate = entry.purchaseDate;
    data.UnitDealer = entry.dealer;
    // The job's own type wins: "Boiler" on the job stays whatever the unit says, and the unit's
    // type steps in only for a blank one. A blank unit type never replaces anything.
    if (TrimBlanks(data.ItemType).isEmpty() && !TrimBlanks(entry.type).isEmpty())
        data.ItemType = entry.type;
    // A new job's make box holds the text from which the unit number was extracted, so it is
    // replaced even when the unit has no make. A stored job's make gives way only when blank.
    if (newJob || (TrimBlanks(data.ItemMake).isEmpty() && !TrimBlanks(entry.make).isEmpty()))
        data.ItemMake = entry.make;
    // A serial beginning with these letters, in either case, is not printed: "Pseudo-12" becomes
    // empty, and the job text then leaves out its serial part. Only the print data changes, not
    // the unit's entry.
    if (data.UnitSerial.startsWith(QStringLiteral("PSEUD"), Qt::CaseInsensitive))
        data.UnitSerial.clear();
}

// The rate the mileage rates give the job's grid, for an appointment of a customer
// that is no high-volume client; empty otherwise.
QString serviceCallRate(Station& station, const JobPrintSettings& settings, const JobPrintData& data)
{
    // The rate function is optional in the settings and must be tested before the call below.
    if (!settings.serviceCallRateOfGrid || !station.map.MileageRatesLoaded)
        return QString();
    if (!IsAppointmentReference(data.Appointment, *station.env.clock))
        return QString();
    if (IsHighVolumeClient(station.HvcAbbreviations, data.CustomerName))
        return QString();
    GridReport report(*station.env.dialogs);
    const QString grid = GetGridFromAddresses(data.CustomerAddress, data.LocationAddress, report);
    QString page, middle, last;
    SplitGridReference(grid, station.map.GridFormat, page, middle, last, report);
    // Without a page the grid could not be placed, so there is nothing to look a rate up by.
    if (page.isEmpty())
        return QString();
    const std::optional<double> rate = settings.serviceCallRateOfGrid(station.map, page, middle, last);
    // No rate at all gives an empty text, whereas a rate of zero is still formatted and printed.
    return rate ? FormatNumber(*rate, QStringLiteral("##0.00")) : QString();
}

} // namespace

// Copies every value, so later changes to the creation window's job do not reach a print already
// asked for.
NewJobPrintSource MakeNewJobPrintSource(const NewJob& job, const QString& InvDt, const std::array<QString, 4>& TelSffx)
{
    NewJobPrintSource source;
    source.InvNmbr = job.InvNmbr;
    source.InvDt = InvDt;
    source.Tech = job.Tech;
    source.Dept = job.Dept;
    source.Boxes = job.Boxes;
    source.TelSffx = TelSffx;
    source.MoreInfo = job.MoreInfo;
    return source;
}

// The case numbers are the positions of the types in the JobPrintSource variant, so reordering or
// inserting a type there must be matched here. Position 0, the empty source, falls to Unknown.
JobPrintSourceKind KindOfSource(const JobPrintSource& source)
{
    switch (source.index()) {
    case 1: return JobPrintSourceKind::CurrentWip;
    case 2: return JobPrintSourceKind::ArchivedWip;
    case 3: return JobPrintSourceKind::NewJob;
    default: return JobPrintSourceKind::Unknown;
    }
}

JobPrintData GatherJobPrintData(Station& station, const JobPrintSource& source, const JobPrintSettings& settings,
                                JobPrintData passed)
{
    // Starting from the passed data is what lets a value no step touches survive, such as
    // Department while departments are off.
    JobPrintData data = std::move(passed);
    const JobPrintSourceKind kind = KindOfSource(source);
    Q_ASSERT_X(kind != JobPrintSourceKind::Unknown, "GatherJobPrintData", "no job source given");
    // The assertion vanishes in a release build. Without this return an empty source would reach
    // the std::get of an archived record below and throw.
    if (kind == JobPrintSourceKind::Unknown)
        return data;

    const bool departmentalize = station.net.Departmentalize;
    qint32 unit = 0;
    if (const auto* newJob = std::get_if<NewJobPrintSource>(&source)) {
        takeNewJobTexts(*newJob, data);
        // Box 11 is the make box, which takeNewJobTexts has just copied to ItemMake;
        // takeUnitValues puts the unit's make over that copy when a number is found.
        unit = ExtractUisNumber(newJob->Boxes[11]);
        data.TechName = GetTechName(station.techs, newJob->Tech);
        if (departmentalize)
            data.Department = newJob->Dept;
    } else {
        const qint32 invoice = kind == JobPrintSourceKind::CurrentWip
                                   ? std::get<JobRecord>(source).InvoiceNumber
                                   : std::get<ArchivedJobRecord>(source).InvoiceNumber;
        if (kind == JobPrintSourceKind::CurrentWip)
            takeJobTexts(std::get<JobRecord>(source), data);
        else
            takeJobTexts(std::get<ArchivedJobRecord>(source), data);
        // Stored jobs have no extensions to offer, so those of the passed data must not appear
        // beside another job's telephones.
        data.CustomerTel1Ext.clear();
        data.CustomerTel2Ext.clear();
        data.LocationTel1Ext.clear();
        data.LocationTel2Ext.clear();
        unit = UnitInfoDatabase(station).FindUnitForJob(invoice, false);
        // A new copy of the invoice names the technician the first print named, which job
        // creation wrote at the end of the job's first history line.
        const QString tech = TechOfJobCreatedLine(station.techs, data.History);
        // With no technician found in the history the name is emptied and the table is not asked.
        data.TechName = tech.isEmpty() ? QString() : GetTechName(station.techs, tech);
        if (departmentalize)
            data.Department = departmentOfJob(station, invoice);
    }

    takeUnitValues(station, unit, kind == JobPrintSourceKind::NewJob, data);
    // This and the client defaults below are given the whole customer name, so both must stay
    // ahead of the cut that follows.
    data.ServiceCallRate = serviceCallRate(station, settings, data);
    GetQuickEntryClientDefaults(station, data.CustomerName, data.ServicerID, data.StateID,
                                data.ClientServiceCallAmount, data.ClientLaborAmount);

    // The number is taken out before the name is cut, since the cut can remove the very text it
    // stands in. With box 29 in use and a number found, "Bayview Apts  4471" prints as "Bayview
    // Apts"; a name without a number keeps its double blank and all that follows.
    data.PoNumber = ExtractPoNumber(data.CustomerName);
    if (settings.InvoiceBox29Used && !data.PoNumber.isEmpty())
        data.CustomerName = GetTextBeforeDoubleBlank(data.CustomerName);
    data.ContractNumber = ExtractPoNumber(data.LocationName);
    if (settings.InvoiceBox30Used && !data.ContractNumber.isEmpty())
        data.LocationName = GetTextBeforeDoubleBlank(data.LocationName);
    return data;
}

} // namespace wf
