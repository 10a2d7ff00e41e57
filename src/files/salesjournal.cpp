#include "files/salesjournal.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/format.h"
#include "core/openforscope.h"
#include "core/records.h"
#include "core/station.h"

namespace wf {

namespace {

// SlsJrnl open for one piece of work, closed however it ends (unless it was open
// before).
class SalesJournalOpen : public OpenForScope {
public:
    explicit SalesJournalOpen(Catalogue& files)
        : OpenForScope(files, salesjournal::SlsJrnl, [&files] { files.OpenSalesJournalFile(); },
                       [&files] { files.CloseSalesJournalFile(); })
    {
    }
};

} // namespace

QByteArray SalesJournalEntry::toRecord() const
{
    RecordWriter writer;
    writer.fixedText(DateRecorded, DateWidth)
        .fixedText(Technician, TechnicianWidth)
        .fixedText(CustomerName, CustomerNameWidth)
        .int32(InvoiceNumber)
        .single(MerchandiseSold)
        .single(PartsSold)
        .single(SCallSold)
        .single(LaborSold)
        .single(TotalSale)
        .int16(PayCode);
    return writer.data();
}

SalesJournalEntry SalesJournalEntry::fromRecord(const QByteArray& record)
{
    RecordReader reader(record);
    SalesJournalEntry entry;
    entry.DateRecorded = reader.fixedText(DateWidth);
    entry.Technician = reader.fixedText(TechnicianWidth);
    entry.CustomerName = reader.fixedText(CustomerNameWidth);
    entry.InvoiceNumber = reader.int32();
    entry.MerchandiseSold = reader.single();
    entry.PartsSold = reader.single();
    entry.SCallSold = reader.single();
    entry.LaborSold = reader.single();
    entry.TotalSale = reader.single();
    entry.PayCode = reader.int16();
    return entry;
}

SalesJournalEntry ZeroSaleEntry(const QDate& today, const QString& name, qint32 invoiceNumber)
{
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
    ExclusiveWriteSection section(station, station.paths.SlsJrnlPath);
    SalesJournalOpen open(station.catalogue);
    const qint64 recordNumber = station.catalogue.recordCount(salesjournal::SlsJrnl) + 1;
    station.catalogue.putRecord(salesjournal::SlsJrnl, recordNumber, entry.toRecord());
    return recordNumber;
}

QList<SalesJournalEntry> FindSalesOfInvoice(Station& station, qint32 invoiceNumber)
{
    QList<SalesJournalEntry> sales;
    SalesJournalOpen open(station.catalogue);
    for (BlockScan scan(station.catalogue, salesjournal::SlsJrnl); scan.next();) {
        const SalesJournalEntry entry = SalesJournalEntry::fromRecord(scan.recordBytes());
        if (entry.InvoiceNumber == invoiceNumber && (entry.PayCode == SalesJournalEntry::PaidAtCompletion ||
                                                     entry.PayCode == SalesJournalEntry::BilledAtCompletion))
            sales.append(entry);
    }
    return sales;
}

} // namespace wf
