/*
 * Converts customer and invoice index entries to and from fixed-length records, tells which part
 * of a customer entry an index covers, and judges from two file times whether the customer data is
 * current. Each toRecord and fromRecord pair shares one layout, so the two directions agree. The
 * three IndexedField functions choose by the same index file number and have to be changed
 * together.
 */
#include "files/cstmrdbs.h"

#include "core/filelock.h"
#include "core/format.h"
#include "core/records.h"

#include <cstdlib>

namespace wf {

namespace {

constexpr auto DbaseEntryFields = [] {
    using namespace fields;
    using R = CustomerDbaseEntry;
    // Name, address and telephone must stay first and in this order, because IndexedFieldOffset
    // adds up their widths. The length check below would not notice a swap.
    return layout<R>(text(&R::Name, R::NameWidth), text(&R::Address, R::AddressWidth),
                     text(&R::Telephone, R::TelephoneWidth), int32(&R::RecordNumber), byte(&R::Role),
                     byte(&R::Source));
}();
static_assert(DbaseEntryFields.bytes() == CustomerDbaseEntry::Length);

constexpr auto CustomerIndexFields = [] {
    using namespace fields;
    using R = CustomerIndexEntry;
    return layout<R>(text(&R::Key, R::KeyWidth), int32(&R::Pointer));
}();
static_assert(CustomerIndexFields.bytes() == CustomerIndexEntry::Length);

// The zero tail is written but never read: a record of the two numbers alone reads.
constexpr auto InvoiceIndexFields = [] {
    using namespace fields;
    using R = InvoiceIndex;
    return layout<R>(int32(&R::InvoiceNumber), int32(&R::Pointer), trailer(8, '\0'));
}();
static_assert(InvoiceIndexFields.bytes() == InvoiceIndex::Length);

} // namespace

QByteArray CustomerDbaseEntry::toRecord() const
{
    return DbaseEntryFields.encode(*this);
}

CustomerDbaseEntry CustomerDbaseEntry::fromRecord(const QByteArray& record)
{
    return DbaseEntryFields.decode(record);
}

QByteArray CustomerIndexEntry::toRecord() const
{
    return CustomerIndexFields.encode(*this);
}

CustomerIndexEntry CustomerIndexEntry::fromRecord(const QByteArray& record)
{
    return CustomerIndexFields.decode(record);
}

QByteArray InvoiceIndex::toRecord() const
{
    return InvoiceIndexFields.encode(*this);
}

InvoiceIndex InvoiceIndex::fromRecord(const QByteArray& record)
{
    return InvoiceIndexFields.decode(record);
}

QString IndexedField(const CustomerDbaseEntry& entry, int indexFileNumber)
{
    switch (indexFileNumber) {
    case cstmrdbs::CmbNmNdx:
        return entry.Name;
    case cstmrdbs::CmbAdNdx:
        return entry.Address;
    case cstmrdbs::CmbTlNdx:
        return entry.Telephone;
    default:
        return QString();
    }
}

int IndexedFieldWidth(int indexFileNumber)
{
    switch (indexFileNumber) {
    case cstmrdbs::CmbNmNdx:
        return CustomerDbaseEntry::NameWidth;
    case cstmrdbs::CmbAdNdx:
        return CustomerDbaseEntry::AddressWidth;
    case cstmrdbs::CmbTlNdx:
        return CustomerDbaseEntry::TelephoneWidth;
    default:
        // Zero width marks a number that belongs to none of the three indexes.
        return 0;
    }
}

int IndexedFieldOffset(int indexFileNumber)
{
    switch (indexFileNumber) {
    case cstmrdbs::CmbAdNdx:
        return CustomerDbaseEntry::NameWidth;
    case cstmrdbs::CmbTlNdx:
        return CustomerDbaseEntry::NameWidth + CustomerDbaseEntry::AddressWidth;
    default:
        // Zero is the true offset of the name, which starts the entry, but an unknown number gets
        // it too; only the width tells them apart.
        return 0;
    }
}

QString IndexStampLine(const QDateTime& moment)
{
    // The minutes are "nn" because "mm" is the month, giving for example #2024-03-05 14:07:09#.
    return QLatin1Char('#') + FormatDate(moment, QStringLiteral("yyyy-mm-dd hh:nn:ss")) + QLatin1Char('#');
}

void WriteIndexStamp(const QString& path, const QDateTime& moment)
{
    writeFileAtomically(path, IndexStampLine(moment).toLatin1() + "\r\n");
}

int MinuteBoundariesBetween(const QDateTime& a, const QDateTime& b)
{
    // Whole minutes since the epoch on each side; the difference counts the minute
    // boundaries crossed between the two moments.
    const auto minuteOf = [](const QDateTime& moment) {
        const qint64 seconds = moment.toSecsSinceEpoch();
        // Plain division rounds toward zero, which would put seconds -59 to 59 into one minute.
        // This form rounds down: -1 and -60 give minute -1, -61 gives -2.
        return seconds >= 0 ? seconds / 60 : -((59 - seconds) / 60);
    };
    // The order of the two moments does not matter. 10:00:59 and 10:01:00 are 1 apart, 10:00:00
    // and 10:00:59 are 0.
    return int(std::llabs(minuteOf(a) - minuteOf(b)));
}

bool IsCstmrDbaseCurrent(const QDateTime& cstmrDbsModified, const QDateTime& stampModified)
{
    // Either file may be the newer one. Against 10:00:59, a time of 11:30:59 is 90 boundaries away
    // and still current, while 11:31:00 is 91 and is not.
    return MinuteBoundariesBetween(cstmrDbsModified, stampModified) < 91;
}

} // namespace wf
