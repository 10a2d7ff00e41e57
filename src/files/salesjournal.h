#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QString>
#include <QtEndian>

namespace wf {

class ProgramClock;
class Station;

// The sales journal SlsJrnl: one 44-byte record per sales event, only ever appended.
namespace salesjournal {
constexpr int SlsJrnl = 10;  // the catalogue's number of the shared journal
} // namespace salesjournal

// One entry: the date it was entered ("mmddyy"), the technician's initials, the
// customer's short name, the invoice number, the four amounts and the total of the
// sale (single precision, tax implied by the total) and the kind of entry.
struct SalesJournalEntry {
    static constexpr int Length = 44;
    static constexpr int DateWidth = 6;
    static constexpr int TechnicianWidth = 2;
    static constexpr int CustomerNameWidth = 10;

    // The kinds of entry.
    enum PayCodes : qint16 {
        PaidAtCompletion = 1,
        BilledAtCompletion = 2,
        FinalPayment = 3,
        BadDebtWriteOff = 4,
        Discount = 5,
        FundsWriteOff = 6,
    };

    QString DateRecorded;
    QString Technician;
    QString CustomerName;
    qint32 InvoiceNumber = 0;
    float MerchandiseSold = 0;
    float PartsSold = 0;
    float SCallSold = 0;
    float LaborSold = 0;
    float TotalSale = 0;
    qint16 PayCode = PaidAtCompletion;

    QByteArray toRecord() const;
    // Reads a record of at least Length bytes; throws FileError 62 on a short one.
    static SalesJournalEntry fromRecord(const QByteArray& record);

    // InvoiceNumber of a whole stored record, read in place (what the scans of the
    // whole journal look at before they decode an entry).
    static constexpr int InvoiceNumberAt = 18;
    static qint32 invoiceOf(QByteArrayView record);

    // The amounts and the pay code of a whole stored record, read in place without
    // the texts (what the tabulation of the whole journal takes of each entry).
    struct Amounts {
        float MerchandiseSold = 0;
        float PartsSold = 0;
        float SCallSold = 0;
        float LaborSold = 0;
        float TotalSale = 0;
        qint16 PayCode = 0;
    };
    static constexpr int MerchandiseSoldAt = 22;  // the four amounts and the total follow
    static constexpr int PayCodeAt = 42;
    static Amounts amountsOf(QByteArrayView record)
    {
        const char* at = record.data() + MerchandiseSoldAt;
        return {qFromLittleEndian<float>(at), qFromLittleEndian<float>(at + 4), qFromLittleEndian<float>(at + 8),
                qFromLittleEndian<float>(at + 12), qFromLittleEndian<float>(at + 16),
                qFromLittleEndian<qint16>(record.data() + PayCodeAt)};
    }
};

// The day DateRecorded names, its two-digit year read by the shared rule
// (ResolveTwoDigitYear); a null date when the text is no such day.
QDate SalesEntryRecordedDate(const SalesJournalEntry& entry, const ProgramClock& clock);

// The entry for a job closed as a sale of nothing: today, "OF", the name's first 10
// characters, the invoice, all amounts 0, paid at completion.
SalesJournalEntry ZeroSaleEntry(const QDate& today, const QString& name, qint32 invoiceNumber);

// Appends the entry after the last whole record of SlsJrnl, the count taken under
// the journal's exclusive write section; returns its record number. Throws FileError.
qint64 AppendSalesJournalEntry(Station& station, const SalesJournalEntry& entry);

// The number of whole records of SlsJrnl (a torn tail, which the next append writes
// over, is not counted). Throws FileError.
qint64 SalesJournalCount(Station& station);

// The entry at a record number from 1 (a blank entry past the end). Throws FileError.
SalesJournalEntry ReadSalesJournalEntry(Station& station, qint64 recordNumber);

// The completed sales (paid or billed) of an invoice that the journal holds, in
// record order. Throws FileError.
QList<SalesJournalEntry> FindSalesOfInvoice(Station& station, qint32 invoiceNumber);

// The entries of an invoice with one pay code that the journal holds, in record order.
// Throws FileError.
QList<SalesJournalEntry> FindSalesJournalEntries(Station& station, qint32 invoiceNumber, qint16 payCode);

} // namespace wf
