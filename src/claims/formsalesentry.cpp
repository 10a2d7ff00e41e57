/*
 * Offers to append a finished form's job to the sales journal as a billed sale, then marks that
 * job recorded. Control runs through RecordFormSale: it rules out installations and jobs that do
 * not qualify, asks the user, looks the job up again, appends the journal entry and last writes
 * the history line with the new status. The journal comes before the history, so a job is not
 * marked as recorded unless its entry was written. A FileError on the way is told to the user and
 * turned into an outcome, or into "no job" during the lookup.
 */
#include "claims/formsalesentry.h"

#include "core/errors.h"
#include "core/format.h"
#include "core/station.h"
#include "core/text.h"
#include "files/jobrecord.h"
#include "jobs/joblookups.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

namespace wf {

namespace {

const QString QuestionTitle = QStringLiteral("Auto-record to Sales?");
const QString QuestionText =
    QStringLiteral("Shall we automatically record this to the SalesJournal (and as a billed job)?");

// The job in progress of the invoice and its short name; nothing when the job is only
// in the archive or nowhere, or when WipFile could not be read (told).
std::optional<std::pair<JobRecord, QString>> currentJob(Station& station, qint32 invoice)
{
    qint32 number = invoice;
    QString name;
    bool recorded = false, appointmentDated = false, archived = false;
    FoundJob found;
    try {
        // The lookup works on a local copy of the invoice number because the call takes it by
        // reference; a 0 in that copy afterwards counts as no job below.
        CheckJobForSalesEntry(station, number, name, recorded, appointmentDated, archived, found);
    } catch (const FileError& e) {
        station.env.dialogs->tell(QStringLiteral("Unexpected error #") + QString::number(e.number()) +
                                      QStringLiteral(" occurred: ") + e.description(),
                                  Icon::Exclamation);
        return std::nullopt;
    }
    if (number == 0 || found.Pointer <= 0)
        return std::nullopt;
    return std::pair{found.Current, name};
}

} // namespace

bool RecordsFormSales(const Station& station)
{
    return EqualsNoCase(station.MapSetCode, QStringLiteral("ostra"));
}

SalesJournalEntry FormSalesEntry(const QDate& today, const QString& shortName, const FormSale& sale)
{
    SalesJournalEntry entry;
    entry.DateRecorded = FormatDate(today, QStringLiteral("mmddyy"));
    entry.Technician = QStringLiteral("XX");
    entry.CustomerName = PadToLength(shortName, SalesJournalEntry::CustomerNameWidth);
    entry.InvoiceNumber = sale.InvoiceNumber;
    // The amounts narrow from double to single here, so 1250.10 is held as about 1250.09998.
    // Compare such values in cents, not for equality.
    entry.MerchandiseSold = float(sale.Merchandise);
    entry.PartsSold = float(sale.Parts);
    entry.SCallSold = float(sale.ServiceCall);
    entry.LaborSold = float(sale.Labor);
    entry.TotalSale = float(sale.Total);
    entry.PayCode = SalesJournalEntry::BilledAtCompletion;
    return entry;
}

QString FormSaleHistoryText(float total)
{
    return QStringLiteral("auto-rcrdd cmpltn in SlsJrnl, ttl ") + FormatNumber(double(total), QStringLiteral("Currency"));
}

// The tests that need no file come first, so another installation, an archived item or a sale
// already in the journal costs no lookup.
FormSaleOutcome RecordFormSale(Station& station, const FormSale& sale, const JobHistoryAdder& addHistory)
{
    if (!RecordsFormSales(station) || EqualsNoCase(sale.JobSource, QStringLiteral("ArchivedWip")) ||
        sale.AlreadyRecordedToJournal)
        return FormSaleOutcome::NotOffered;
    // An archived job is done with, and one found nowhere cannot be marked: an entry for
    // either would be offered again at every print.
    const auto job = currentJob(station, sale.InvoiceNumber);
    if (!job || job->first.Status == RecordedToSalesJournal)
        return FormSaleOutcome::NotOffered;

    DialogHost& dialogs = *station.env.dialogs;
    if (dialogs.message(QuestionText, Buttons::YesNo, Icon::None, QuestionTitle) != Answer::Yes)
        return FormSaleOutcome::Declined;
    // The question may have stood open while another station recorded the job.
    const auto again = currentJob(station, sale.InvoiceNumber);
    if (!again || again->first.Status == RecordedToSalesJournal)
        return FormSaleOutcome::NotOffered;

    // Name and status come from the second lookup, so a short name changed while the question was
    // open enters the journal in its new form.
    const SalesJournalEntry entry = FormSalesEntry(station.env.clock->today(), again->second, sale);
    try {
        AppendSalesJournalEntry(station, entry);
    } catch (const FileError& e) {
        TellRecordWriteFailure(station, station.paths.SlsJrnlPath, e);
        return FormSaleOutcome::JournalFailed;
    }
    try {
        // The history total is taken from the entry, not from the sale, so both files carry the
        // same single-precision amount. When this step does not succeed the journal entry stays;
        // nothing here takes it back.
        if (AddJobHistoryEntryThrough(station, addHistory, sale.InvoiceNumber, FormSaleHistoryText(entry.TotalSale),
                                      RecordedToSalesJournal, false, QString()) != HistoryEntryResult::Written)
            return FormSaleOutcome::HistoryFailed;
    } catch (const FileError& e) {
        TellRecordWriteFailure(station, station.paths.WipFilePath, e);
        return FormSaleOutcome::HistoryFailed;
    }
    return FormSaleOutcome::Recorded;
}

} // namespace wf
