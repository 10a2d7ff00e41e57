/*
 * Translates funds journal entries and the partition log between structs and stored bytes, and
 * appends or reads journal entries by record number. The layouts fix the byte order, and the
 * assertions tie them to the offsets at which whole-journal scans read raw records. An append
 * takes the write section first, then opens the journal, counts its records and writes after the
 * last. Reads open the journal without that section. The journal is closed on leaving unless the
 * caller already had it open.
 */
#include "files/fundsjournal.h"

#include "core/catalogue.h"
#include "core/filelock.h"
#include "core/station.h"

#include <QtEndian>

namespace wf {

namespace {

constexpr auto FundsEntryFields = [] {
    using namespace fields;
    using R = FundsJournalEntry;
    // The fields take 8, 4, 15, 1, 4, 8 and 8 bytes, 48 in all, so they start at 0, 8, 12, 27, 28,
    // 32 and 40.
    return layout<R>(date(&R::DateIn), int32(&R::InvNmbr), text(&R::Name, R::NameWidth), text(&R::Kind, 1),
                     int32(&R::CheckNumber), currency(&R::Amount), date(&R::DateOut));
}();
static_assert(FundsEntryFields.bytes() == FundsJournalEntry::Length);
// The length of a layout that stops before a field is that field's offset. These checks stop the
// build if a change of layout would make the in-place readers look at the wrong bytes.
static_assert(fields::layout<FundsJournalEntry>(fields::date(&FundsJournalEntry::DateIn)).bytes() ==
              FundsJournalEntry::InvNmbrAt);
static_assert(fields::layout<FundsJournalEntry>(fields::date(&FundsJournalEntry::DateIn),
                                                fields::int32(&FundsJournalEntry::InvNmbr),
                                                fields::text(&FundsJournalEntry::Name, FundsJournalEntry::NameWidth))
                  .bytes() == FundsJournalEntry::KindAt);
static_assert([] {
    using namespace fields;
    using R = FundsJournalEntry;
    return layout<R>(date(&R::DateIn), int32(&R::InvNmbr), text(&R::Name, R::NameWidth), text(&R::Kind, 1),
                     int32(&R::CheckNumber), currency(&R::Amount))
        .bytes();
}() == FundsJournalEntry::DateOutAt);

} // namespace

QByteArray FundsJournalEntry::toRecord() const
{
    return FundsEntryFields.encode(*this);
}

FundsJournalEntry FundsJournalEntry::fromRecord(const QByteArray& record)
{
    return FundsEntryFields.decode(record, QStringLiteral("FndsJrnl"));
}

namespace {

// A TaggedCount field: the tag, then the value.
struct Tagged {
    constexpr int bytes() const { return 4; }
    void read(RecordReader& r, TaggedCount& c) const
    {
        c.tag = r.int16();
        c.value = r.int16();
    }
    void write(RecordWriter& w, const TaggedCount& c) const { w.int16(c.tag).int16(c.value); }
};

constexpr auto PartitionLogFields = [] {
    using namespace fields;
    using R = FundsPartitionLog;
    // Eleven fields of 4 bytes, 44 in all: four plain numbers and seven tagged counts. The order
    // is that of the file and must stay as it is for existing logs to be read.
    return layout<R>(int32(&R::CurrentAreaPartition), field(&R::ChecksCnt, Tagged{}), field(&R::DpstdCnt, Tagged{}),
                     field(&R::BnkcrdCnt, Tagged{}), field(&R::TrnsmttdCnt, Tagged{}), field(&R::CashCnt, Tagged{}),
                     int32(&R::FiledCnt), field(&R::RefundCnt, Tagged{}), field(&R::MovedFromCnt, Tagged{}),
                     int32(&R::MovedToCnt), int32(&R::WrittenOffCnt));
}();
static_assert(PartitionLogFields.bytes() == FundsPartitionLog::Length);

} // namespace

qint32 TaggedCount::count() const
{
    if (tag == Unset)
        return 0;
    // A negative value under tag 2 is the stored mark for unknown, and it gives -1 just as a
    // foreign tag does.
    if (tag == Set && value >= 0)
        return value;
    return -1;
}

void TaggedCount::setCount(qint64 count)
{
    tag = Set;
    // 32767 is stored as it is; 32768 or -5 becomes -1. The tag is Set even then, so that count()
    // answers -1 and not the 0 of an unset counter.
    value = count < 0 || count > 32767 ? Unknown : qint16(count);
}

QByteArray FundsPartitionLog::toRecord() const
{
    return PartitionLogFields.encode(*this);
}

FundsPartitionLog FundsPartitionLog::fromRecord(const QByteArray& stored)
{
    // Cutting to 44 bytes first keeps the fill length below from going negative. A 12-byte log
    // gets 32 zero bytes, and a zero tag reads as a counter never set.
    QByteArray whole = stored.left(Length);
    whole.append(QByteArray(Length - whole.size(), '\0'));
    return PartitionLogFields.decode(whole, QStringLiteral("FndsLog"));
}

std::optional<FundsKind> FundsKindOf(const QString& letter)
{
    // The range is checked before the narrowing to char, which would otherwise turn a character
    // such as U+014B into 0x4B, the letter K.
    if (letter.size() != 1 || letter.at(0).unicode() > 0x7f)
        return std::nullopt;
    return fundsjournal::kindOfByte(char(letter.at(0).unicode()));
}

qint32 FundsJournalEntry::invoiceOf(QByteArrayView record)
{
    // Reads 4 bytes at offset 8 with no check of the length, so the caller must pass a whole
    // record.
    return qFromLittleEndian<qint32>(record.data() + InvNmbrAt);
}

bool IsFundsKind(const FundsJournalEntry& entry, FundsKind kind)
{
    // A letter that is no kind gives an empty optional, which equals no FundsKind, so the answer
    // is false.
    return FundsKindOf(entry.Kind) == kind;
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
    // The section must come before the count: two stations counting 5 records at once would both
    // write record 6. Being declared first, it also ends last, after the journal's own scope.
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
    // This is the last record at the moment of the count; without the write section another
    // station may append right after it.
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
    // Copied once the shared values are set, so both entries have the same date and name, check
    // number 0 and no check-off day. The invoice, kind and amount are then replaced; amounts of
    // -500 and 500 units cancel out.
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
    // The "I" entry has the next number: after 5 records, "O" is 6 and "I" is 7.
    return recordNumber;
}

// Entries marked deleted are counted too, since a deletion changes the kind and leaves the record
// in place.
qint64 FundsJournalCount(Station& station)
{
    FundsJournalOpen open(station.catalogue);
    return station.catalogue.recordCount(fundsjournal::FndsJrnl);
}

FundsJournalEntry ReadFundsJournalEntry(Station& station, qint64 recordNumber)
{
    // A caller that reads many entries can hold a FundsJournalOpen of its own; this one then finds
    // the journal open and leaves it so.
    FundsJournalOpen open(station.catalogue);
    return FundsJournalEntry::fromRecord(station.catalogue.getRecord(fundsjournal::FndsJrnl, recordNumber));
}

} // namespace wf
