#include "files/fundsjournal.h"

#include "core/catalogue.h"
#include "core/filelock.h"
#include "core/openforscope.h"
#include "core/station.h"

namespace wf {

namespace {

// FndsJrnl open for one piece of work (shared: a writer holds the write section).
class FundsJournalOpen : public OpenForScope {
public:
    explicit FundsJournalOpen(Catalogue& files)
        : OpenForScope(files, fundsjournal::FndsJrnl, [&files] { files.OpenFundsJournalFiles(false); },
                       [&files] { files.CloseFundsJournalFiles(); })
    {
    }
};

} // namespace

namespace {

constexpr auto FundsEntryFields = [] {
    using namespace fields;
    using R = FundsJournalEntry;
    return layout<R>(date(&R::DateIn), int32(&R::InvNmbr), text(&R::Name, R::NameWidth), text(&R::Kind, 1),
                     int32(&R::CheckNumber), currency(&R::Amount), date(&R::DateOut));
}();
static_assert(FundsEntryFields.bytes() == FundsJournalEntry::Length);

} // namespace

QByteArray FundsJournalEntry::toRecord() const
{
    return FundsEntryFields.encode(*this);
}

FundsJournalEntry FundsJournalEntry::fromRecord(const QByteArray& record)
{
    return FundsEntryFields.decode(record, QStringLiteral("FndsJrnl"));
}

QString DescribePaymentKind(const QString& letter)
{
    const QString kind = letter.toUpper();
    if (kind == QLatin1String("C"))
        return QStringLiteral("Cash");
    if (kind == QLatin1String("K"))
        return QStringLiteral("Check");
    if (kind == QLatin1String("B"))
        return QStringLiteral("Bankcard");
    return {};
}

qint64 AppendFundsJournalEntry(Station& station, const FundsJournalEntry& entry)
{
    ExclusiveWriteSection section(station, station.paths.FndsJrnlPath);
    FundsJournalOpen open(station.catalogue);
    const qint64 recordNumber = station.catalogue.recordCount(fundsjournal::FndsJrnl) + 1;
    station.catalogue.putRecord(fundsjournal::FndsJrnl, recordNumber, entry.toRecord());
    return recordNumber;
}

NumberedFundsJournalEntry ReadLastFundsJournalEntry(Station& station)
{
    FundsJournalOpen open(station.catalogue);
    NumberedFundsJournalEntry last;
    last.recordNumber = station.catalogue.recordCount(fundsjournal::FndsJrnl);
    if (last.recordNumber > 0)
        last.entry =
            FundsJournalEntry::fromRecord(station.catalogue.getRecord(fundsjournal::FndsJrnl, last.recordNumber));
    return last;
}

MoneyApplicationTransfer MakeMoneyApplicationTransfer(double dateIn, qint32 fromInvoice, qint32 toInvoice,
                                                      const QString& name, Currency amount)
{
    MoneyApplicationTransfer transfer;
    transfer.out.DateIn = dateIn;
    transfer.out.InvNmbr = fromInvoice;
    transfer.out.Name = name;
    transfer.out.Kind = QStringLiteral("O");
    transfer.out.Amount = Currency{-amount.units};
    transfer.in = transfer.out;
    transfer.in.InvNmbr = toInvoice;
    transfer.in.Kind = QStringLiteral("I");
    transfer.in.Amount = amount;
    return transfer;
}

qint64 AppendMoneyApplicationTransfer(Station& station, const MoneyApplicationTransfer& transfer)
{
    ExclusiveWriteSection section(station, station.paths.FndsJrnlPath);
    FundsJournalOpen open(station.catalogue);
    const qint64 recordNumber = station.catalogue.recordCount(fundsjournal::FndsJrnl) + 1;
    // One write for both, so that no stop between them leaves a move half made.
    station.catalogue.putRecords(fundsjournal::FndsJrnl, recordNumber,
                                 transfer.out.toRecord() + transfer.in.toRecord());
    return recordNumber;
}

FundsJournalEntry ReadFundsJournalEntry(Station& station, qint64 recordNumber)
{
    FundsJournalOpen open(station.catalogue);
    return FundsJournalEntry::fromRecord(station.catalogue.getRecord(fundsjournal::FndsJrnl, recordNumber));
}

} // namespace wf
