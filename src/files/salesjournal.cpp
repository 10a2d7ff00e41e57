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

} // namespace

QByteArray SalesJournalEntry::toRecord() const
{
    return SalesEntryFields.encode(*this);
}

SalesJournalEntry SalesJournalEntry::fromRecord(const QByteArray& record)
{
    return SalesEntryFields.decode(record);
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
