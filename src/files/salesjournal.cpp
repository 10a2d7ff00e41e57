/*
 * Appends to and searches a journal of fixed 44-byte records numbered from 1. The journal
 * operations open it through a scope object, which leaves a journal that was already open as it
 * was, and reach the records through the station's catalogue. An append takes the exclusive
 * section, counts, then writes behind the last whole record. The searches walk the file in blocks
 * and test the invoice number in the raw bytes first, so entries of other invoices are never
 * decoded.
 */
#include "files/salesjournal.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/format.h"
#include "core/openforscope.h"
#include "core/records.h"
#include "core/station.h"

#include <QtEndian>

namespace wf {

namespace {

// SlsJrnl open for one piece of work, closed however it ends (unless it was open
// before).
class SalesJournalOpen : public OpenForScope {
public:
    // Both lambdas hold a reference to the catalogue, which must outlive this object.
    explicit SalesJournalOpen(Catalogue& files)
        : OpenForScope(files, salesjournal::SlsJrnl, [&files] { files.OpenSalesJournalFile(); },
                       [&files] { files.CloseSalesJournalFile(); })
    {
    }
};

} // namespace

namespace {

constexpr auto SalesEntryFields = [] {
    using namespace fields;
    using R = SalesJournalEntry;
    return layout<R>(text(&R::DateRecorded, R::DateWidth), text(&R::Technician, R::TechnicianWidth),
                     text(&R::CustomerName, R::CustomerNameWidth), int32(&R::InvoiceNumber),
                     single(&R::MerchandiseSold), single(&R::PartsSold), single(&R::SCallSold),
                     single(&R::LaborSold), single(&R::TotalSale), int16(&R::PayCode));
}();
static_assert(SalesEntryFields.bytes() == SalesJournalEntry::Length);
// The texts take 6 + 2 + 10 = 18 bytes, which is where invoiceOf reads; a changed width has to
// move the offset with it.
static_assert(fields::layout<SalesJournalEntry>(fields::text(&SalesJournalEntry::DateRecorded, SalesJournalEntry::DateWidth),
                                                fields::text(&SalesJournalEntry::Technician,
                                                             SalesJournalEntry::TechnicianWidth),
                                                fields::text(&SalesJournalEntry::CustomerName,
                                                             SalesJournalEntry::CustomerNameWidth))
                  .bytes() == SalesJournalEntry::InvoiceNumberAt);
// The places amountsOf reads: after the invoice number the five singles, then the pay
// code at the record's end.
static_assert(SalesJournalEntry::MerchandiseSoldAt == SalesJournalEntry::InvoiceNumberAt + 4 &&
              SalesJournalEntry::PayCodeAt == SalesJournalEntry::MerchandiseSoldAt + 5 * 4 &&
              SalesJournalEntry::PayCodeAt + 2 == SalesJournalEntry::Length);

} // namespace

QByteArray SalesJournalEntry::toRecord() const
{
    return SalesEntryFields.encode(*this);
}

SalesJournalEntry SalesJournalEntry::fromRecord(const QByteArray& record)
{
    return SalesEntryFields.decode(record);
}

qint32 SalesJournalEntry::invoiceOf(QByteArrayView record)
{
    return qFromLittleEndian<qint32>(record.data() + InvoiceNumberAt);
}

QDate SalesEntryRecordedDate(const SalesJournalEntry& entry, const ProgramClock& clock)
{
    const QString text = entry.DateRecorded;
    if (text.size() != SalesJournalEntry::DateWidth)
        return {};
    // toInt alone would not do as a check, since it also takes " 3" or "+3" for 3.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
    // "031599" gives month 3, day 15 and the year that the shared rule makes of 99. Digits that
    // name no day, such as month 13, give an invalid QDate.
    return QDate(ResolveTwoDigitYear(text.mid(4, 2).toInt(), clock), text.left(2).toInt(), text.mid(2, 2).toInt());
}

SalesJournalEntry ZeroSaleEntry(const QDate& today, const QString& name, qint32 invoiceNumber)
{
    // The amounts are not set below because a new entry starts with them at 0.
    SalesJournalEntry entry;
    entry.DateRecorded = FormatDate(today, QStringLiteral("mmddyy"));
    entry.Technician = QStringLiteral("OF");
    entry.CustomerName = name.left(SalesJournalEntry::CustomerNameWidth);
    entry.InvoiceNumber = invoiceNumber;
    entry.PayCode = SalesJournalEntry::PaidAtCompletion;
    return entry;
}

qint64 AppendSalesJournalEntry(Station& station, const SalesJournalEntry& entry)
{
    // Taken before the count: otherwise two stations could both count 120 records and both write
    // number 121. Being declared first, the section is also released last, after the journal has
    // been closed if this call opened it.
    ExclusiveWriteSection section(station, station.paths.SlsJrnlPath);
    SalesJournalOpen open(station.catalogue);
    const qint64 recordNumber = station.catalogue.recordCount(salesjournal::SlsJrnl) + 1;
    station.catalogue.putRecord(salesjournal::SlsJrnl, recordNumber, entry.toRecord());
    return recordNumber;
}

qint64 SalesJournalCount(Station& station)
{
    SalesJournalOpen open(station.catalogue);
    return station.catalogue.recordCount(salesjournal::SlsJrnl);
}

SalesJournalEntry ReadSalesJournalEntry(Station& station, qint64 recordNumber)
{
    SalesJournalOpen open(station.catalogue);
    return SalesJournalEntry::fromRecord(station.catalogue.getRecord(salesjournal::SlsJrnl, recordNumber));
}

QList<SalesJournalEntry> FindSalesOfInvoice(Station& station, qint32 invoiceNumber)
{
    QList<SalesJournalEntry> sales;
    SalesJournalOpen open(station.catalogue);
    for (BlockScan scan(station.catalogue, salesjournal::SlsJrnl); scan.next();) {
        // Reads four bytes in place, which spares decoding the texts of entries for other
        // invoices.
        if (SalesJournalEntry::invoiceOf(scan.record()) != invoiceNumber)
            continue;
        const SalesJournalEntry entry = SalesJournalEntry::fromRecord(scan.recordBytes());
        // An invoice can also have entries for a final payment, a discount or a write-off. Their
        // codes, 3 to 6, are left out, so a billed sale that was paid later is found once, as the
        // sale.
        if (entry.InvoiceNumber == invoiceNumber && (entry.PayCode == SalesJournalEntry::PaidAtCompletion ||
                                                     entry.PayCode == SalesJournalEntry::BilledAtCompletion))
            sales.append(entry);
    }
    return sales;
}

QList<SalesJournalEntry> FindSalesJournalEntries(Station& station, qint32 invoiceNumber, qint16 payCode)
{
    QList<SalesJournalEntry> found;
    SalesJournalOpen open(station.catalogue);
    // Both tests read the stored bytes in place, the invoice number first, so the pay code is
    // looked at just for entries of this invoice and a full entry is built just for a hit.
    for (BlockScan scan(station.catalogue, salesjournal::SlsJrnl); scan.next();)
        if (SalesJournalEntry::invoiceOf(scan.record()) == invoiceNumber &&
            SalesJournalEntry::amountsOf(scan.record()).PayCode == payCode)
            found.append(SalesJournalEntry::fromRecord(scan.recordBytes()));
    return found;
}

} // namespace wf
