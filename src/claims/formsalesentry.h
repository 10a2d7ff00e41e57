#pragma once

#include "files/jobrecord.h"
#include "files/salesjournal.h"

#include <QDate>
#include <QString>

namespace wf {

class Station;

// Recording a finished form's job as a billed sale: in an installation whose map-set
// code is "ostra" the print and the transmission of a form offer to append the job's
// amounts to the sales journal and mark the job recorded (status 8).

// What the form holds of the sale: where its item came from ("CurrentWip",
// "ArchivedWip", or empty for a saved layout), its invoice number, whether the job's
// history already names a journal total, and the amounts of the tagged boxes.
struct FormSale {
    QString JobSource;
    qint32 InvoiceNumber = 0;
    bool AlreadyRecordedToJournal = false;
    double Merchandise = 0;
    double Parts = 0;
    double ServiceCall = 0;
    double Labor = 0;
    double Total = 0;
};

enum class FormSaleOutcome {
    NotOffered,     // another installation, an archived or recorded job, or no current job
    Declined,       // the user answered No
    Recorded,       // the entry appended, the history line and status 8 written
    JournalFailed,  // the journal could not be written (told, naming the file): nothing written
    HistoryFailed,  // the entry stands, the job could not be marked (told)
};

// Whether this installation records its finished forms to the sales journal.
bool RecordsFormSales(const Station& station);

// The entry a recording appends: today as "mmddyy", technician "XX", the job's short
// name cut or padded to 10, the invoice, the five amounts as singles, billed.
SalesJournalEntry FormSalesEntry(const QDate& today, const QString& shortName, const FormSale& sale);

// The history line of a recording: "auto-rcrdd cmpltn in SlsJrnl, ttl " and the total
// in the currency format ("$1,250.00").
QString FormSaleHistoryText(float total);

// Offers the recording and carries it out: the question "Auto-record to Sales?" is
// asked only for a job in progress that is not at status 8; the job is looked at
// again after the answer, so a job another station recorded meanwhile is not recorded
// twice. The entry goes through the journal's locked append; only when it is written
// is the history line added with status 8, through `addHistory` when given (the
// finished-forms window's, which keeps the jobs window's edits).
FormSaleOutcome RecordFormSale(Station& station, const FormSale& sale, const JobHistoryAdder& addHistory = {});

} // namespace wf
