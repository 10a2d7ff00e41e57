#pragma once

#include "claims/partsused.h"
#include "jobs/jobprintdata.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace wf {

class ProgramClock;
class Station;

// The three kinds of finished form, in the order of the window's type choice.
enum class FinishedFormType { Generic = 0, Custom = 1, Narda = 2 };

// One visit line of the job's history as the form shows it: the technician's
// initials, the date text between "there" and the first comma, the start and end
// times ("hh:nn") and the time between them.
struct FinishedFormVisit {
    QString Tech;
    QString Date;
    QString Start;
    QString End;
    QString Total;
    bool operator==(const FinishedFormVisit&) const = default;
};

// A step of the gathering that failed: its progress point and the error's number.
// The step's values stay as they were and the next step runs.
struct GatheringFailure {
    int Point = 0;
    int ErrorNumber = 0;
    bool operator==(const GatheringFailure&) const = default;
};

// Everything the gathering found for one job, ready for the form's boxes: the
// texts by the tag they fill, the visits, the work notes, the sale amounts and what
// the form does besides writing boxes. Every value starts empty (amounts at 0) for
// each gathering, so no value of an earlier item is ever carried.
struct FinishedFormValues {
    qint32 InvoiceNumber = 0;
    QString InvNmbr;
    QString InvDt;        // "MM/DD/YY"
    QString CustomerName;
    QString CustomerAddress;
    QString CustomerCity;
    QString CustomerTel1;
    QString CustomerTel2;
    QString LocationName;
    QString LocationAddress;
    QString LocationCity;
    QString LocationTel1;
    QString LocationTel2;
    QString ItemType;
    QString ItemMake;
    QString Appointment;
    QString Description;
    QString Department;
    QString TechName;     // upper case: the journal entry's, else the last visit's
    QString Model;
    QString Serial;
    QString OtherNumber;
    QString PurchaseDate; // "MM/DD/YY"
    QString Dealer;       // upper case
    QString ServicerID;
    QString StateID;
    QString ExtraNotes;
    QString PoNumber;       // the customer's purchase-order number
    QString ContractNumber; // the location's
    QString CompletionDate; // "MM/DD/YY", or empty
    QString CompanyBlock;   // four lines joined by CR LF
    std::array<FinishedFormVisit, 3> Visits;
    QString WorkNotes;      // the visit lines' work texts joined by "|", upper case

    double SaleMerch = 0;
    double SaleParts = 0;
    double SaleSCall = 0;
    double SaleLabor = 0;
    double SaleTotal = 0;
    double Tax = 0;
    double PartsTotal = 0;
    QString PartsTotalText;
    QString HandlingText;
    // The parts-used table: the cells of txtParts as filled.
    PartsUsedTable Parts;

    // The history shows a recorded sale (", ttl $"): automatic recording is skipped.
    bool AlreadyRecordedToJournal = false;
    // The amounts came from the invoice's sales-journal entry.
    bool RecordedTotalsWarning = false;
    // The claim form for a customer whose first word is MAYTAG shows its three extra boxes.
    bool ShowMaytagExtras = false;

    std::vector<GatheringFailure> Failures;

    bool operator==(const FinishedFormValues&) const = default;
};

// The value a plain box with this tag receives (tags compared without regard to
// case); nothing for a tag the gathering does not fill, and for a total time that is
// empty, so that the box keeps its text.
std::optional<QString> PlainBoxValue(const FinishedFormValues& values, const QString& tag);
// The same for a multi-line box (line breaks as CR LF).
std::optional<QString> MultiBoxValue(const FinishedFormValues& values, const QString& tag);

// Gathers the values of one job for a finished form of the type: the job's own
// texts, its unit, its quick-entry client, the history's completion and visit lines,
// the invoice's sales-journal entry (searched among the newest 1,001 entries) and
// the business's own block. `invoiceText` is the invoice number the form shows. Each
// step is guarded: a failing one is told at once (GatheringFailureText, OK), noted in
// Failures with its point, and the later steps still run. The parts-used table of `partsBoxes` boxes in columns of
// `partsRows` is filled from the job's stock uses and received orders and its total
// settled against the journal's parts amount; a form without one (0 rows) keeps
// its parts total at 0 and the journal's amounts as they are, and on the claim form
// its handling is the journal's parts amount.
FinishedFormValues GatherFinishedFormValues(Station& station, JobPrintSource job, FinishedFormType type,
                                            const QString& invoiceText, const JobPrintSettings& settings,
                                            int partsRows = 0, int partsBoxes = 0);

// The message a failed step shows, and its title.
QString GatheringFailureText(const GatheringFailure& failure);
QString GatheringFailureTitle();

// The job a finished form gathers: JobsCurrent slot `record` ("CurrentWip") or
// archived job `record` ("ArchivedWip"), read as its own copy. Nothing when the
// record does not exist or cannot be read (the archive's reader tells why).
// Throws FileError when JobsCurrent cannot be read.
std::optional<JobPrintSource> ReadFinishedFormJob(Station& station, const QString& source, qint32 record);

// The invoice number a job source holds (0 for none).
qint32 InvoiceOfSource(const JobPrintSource& job);

// The visit lines of a history as the finished form reads them, in order, and the
// work notes they make; exposed for the history-line tests.
struct HistoryVisits {
    std::array<FinishedFormVisit, 3> Visits;
    QString WorkNotes;
    QString LastTechInitials;
};
HistoryVisits ReadHistoryVisits(const QString& history, const ProgramClock& clock);
// The completion date of a history ("MM/DD/YY"), or empty without a completion line.
QString HistoryCompletionDate(const QString& history, const ProgramClock& clock);

} // namespace wf
