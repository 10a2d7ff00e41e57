#include "files/cstmrdbs.h"

#include "core/filelock.h"
#include "core/format.h"
#include "core/records.h"

#include <cstdlib>

namespace wf {

namespace {

char readLetter(RecordReader& reader)
{
    return reader.bytes(1).at(0);
}

} // namespace

QByteArray CustomerDbaseEntry::toRecord() const
{
    RecordWriter writer;
    writer.fixedText(Name, NameWidth)
        .fixedText(Address, AddressWidth)
        .fixedText(Telephone, TelephoneWidth)
        .int32(RecordNumber)
        .bytes(QByteArray(1, Role))
        .bytes(QByteArray(1, Source));
    return writer.data();
}

CustomerDbaseEntry CustomerDbaseEntry::fromRecord(const QByteArray& record)
{
    RecordReader reader(record);
    CustomerDbaseEntry entry;
    entry.Name = reader.fixedText(NameWidth);
    entry.Address = reader.fixedText(AddressWidth);
    entry.Telephone = reader.fixedText(TelephoneWidth);
    entry.RecordNumber = reader.int32();
    entry.Role = readLetter(reader);
    entry.Source = readLetter(reader);
    return entry;
}

QByteArray CustomerIndexEntry::toRecord() const
{
    RecordWriter writer;
    writer.fixedText(Key, KeyWidth).int32(Pointer);
    return writer.data();
}

CustomerIndexEntry CustomerIndexEntry::fromRecord(const QByteArray& record)
{
    RecordReader reader(record);
    CustomerIndexEntry entry;
    entry.Key = reader.fixedText(KeyWidth);
    entry.Pointer = reader.int32();
    return entry;
}

QByteArray InvoiceIndex::toRecord() const
{
    RecordWriter writer(Length);
    writer.int32(InvoiceNumber).int32(Pointer);
    return writer.data();
}

InvoiceIndex InvoiceIndex::fromRecord(const QByteArray& record)
{
    RecordReader reader(record);
    InvoiceIndex entry;
    entry.InvoiceNumber = reader.int32();
    entry.Pointer = reader.int32();
    return entry;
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
        return 0;
    }
}

QString IndexStampLine(const QDateTime& moment)
{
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
        return seconds >= 0 ? seconds / 60 : -((59 - seconds) / 60);
    };
    return int(std::llabs(minuteOf(a) - minuteOf(b)));
}

bool IsCstmrDbaseCurrent(const QDateTime& cstmrDbsModified, const QDateTime& stampModified)
{
    return MinuteBoundariesBetween(cstmrDbsModified, stampModified) < 91;
}

} // namespace wf
