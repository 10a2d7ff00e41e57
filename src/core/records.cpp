/*
 * Turns dates, money and texts into the bytes of stored records and back. RecordWriter and
 * RecordReader each keep one byte position that their field methods move forward, so the order of
 * calls is the layout, and a record must be read in the order it was written. The writer's methods
 * copy through put or fill, which grow the record on demand; the reader's field methods take their
 * bytes through take, which checks the bounds. Numbers are converted to and from little-endian, so
 * the stored form does not depend on the machine.
 */
#include "core/records.h"

#include "platform/cp1252.h"
#include "core/errors.h"

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>

namespace wf {

namespace {
const QDate StoredDateEpoch(1899, 12, 30);
}

// Counts days from the epoch, so 1 January 1900 gives 2 and 29 December 1899 gives -1.
double toStoredDate(const QDate& day)
{
    return double(StoredDateEpoch.daysTo(day));
}

double toStoredDate(const QDateTime& moment)
{
    const double days = toStoredDate(moment.date());
    const double fraction = moment.time().msecsSinceStartOfDay() / 86400000.0;
    // Below zero the time of day is subtracted, which keeps the day in the whole part: 29 December
    // 1899 at 06:00 is stored as -1.25.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime fromStoredDate(double value)
{
    // The platform's dates ran from 1 January 100 to 31 December 9999; anything else
    // (a damaged field, not a number) is no date.
    constexpr double FirstStoredDay = -657434.0;
    constexpr double LastStoredDay = 2958466.0;
    // This test must precede the conversions to integers below, which are undefined for a NaN or a
    // value too large. The upper bound is exclusive, so that times during 31 December 9999
    // (2958465.5 is its noon) still pass.
    if (!std::isfinite(value) || value < FirstStoredDay || value >= LastStoredDay)
        return {};
    const double whole = std::trunc(value);
    double fraction = std::fabs(value - whole);
    qint64 ms = qint64(std::llround(fraction * 86400000.0));
    qint64 days = qint64(whole);
    // A time that rounds up to a full day is no valid QTime, so the day takes the carry:
    // 2.9999999999 becomes day 3 at midnight.
    if (ms >= 86400000) {
        ms -= 86400000;
        days += value >= 0 ? 1 : -1;
    }
    return QDateTime(StoredDateEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

Currency Currency::fromDouble(double amount)
{
    // Rounds to the nearest unit, halves away from zero: 1.23456 gives 12346 units.
    return Currency{qint64(std::llround(amount * 10000.0))};
}

RecordWriter::RecordWriter(int size)
    : data_(size, '\0')
{
}

void RecordWriter::put(const char* bytes, int count)
{
    // Grows the record but never shortens it, so writing after a seek back replaces bytes in
    // place. A gap left by a seek forward holds zeros.
    if (pos_ + count > data_.size())
        data_.resize(pos_ + count, '\0');
    std::memcpy(data_.data() + pos_, bytes, count);
    pos_ += count;
}

RecordWriter& RecordWriter::int16(qint16 value)
{
    char b[2];
    qToLittleEndian(value, b);
    put(b, 2);
    return *this;
}

RecordWriter& RecordWriter::int32(qint32 value)
{
    char b[4];
    qToLittleEndian(value, b);
    put(b, 4);
    return *this;
}

RecordWriter& RecordWriter::single(float value)
{
    quint32 bits;
    // Copies the bit pattern; a cast would convert the number instead.
    std::memcpy(&bits, &value, 4);
    char b[4];
    qToLittleEndian(bits, b);
    put(b, 4);
    return *this;
}

RecordWriter& RecordWriter::real(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    char b[8];
    qToLittleEndian(bits, b);
    put(b, 8);
    return *this;
}

RecordWriter& RecordWriter::currency(Currency value)
{
    char b[8];
    qToLittleEndian(value.units, b);
    put(b, 8);
    return *this;
}

RecordWriter& RecordWriter::date(double storedDate)
{
    return real(storedDate);
}

RecordWriter& RecordWriter::fixedText(const QString& text, int width)
{
    QByteArray bytes = toCp1252(text.left(width));
    // The first cut counted characters; this one makes the width hold in bytes.
    bytes = bytes.left(width);
    if (bytes.size() < width)
        bytes.append(QByteArray(width - bytes.size(), ' '));
    put(bytes.constData(), width);
    return *this;
}

RecordWriter& RecordWriter::prefixedText(const QString& text)
{
    QByteArray bytes = toCp1252(text);
    // The prefix is a signed 16-bit number. Checking before anything is written leaves the record
    // untouched on failure.
    if (bytes.size() > 0x7FFF)
        throw FileError(err::BadRecordLength, QString(), QStringLiteral("text longer than 32767 bytes"));
    int16(qint16(bytes.size()));
    put(bytes.constData(), int(bytes.size()));
    return *this;
}

RecordWriter& RecordWriter::bytes(const QByteArray& raw)
{
    put(raw.constData(), int(raw.size()));
    return *this;
}

RecordWriter& RecordWriter::bytes(const char* raw, int count)
{
    put(raw, count);
    return *this;
}

RecordWriter& RecordWriter::fill(int count, char value)
{
    // A negative count would reach memset as a huge size.
    if (count <= 0)
        return *this;
    if (pos_ + count > data_.size())
        data_.resize(pos_ + count, '\0');
    std::memset(data_.data() + pos_, value, count);
    pos_ += count;
    return *this;
}

RecordWriter& RecordWriter::padTo(int size, char fill)
{
    // Measures from the write position, not from the record's size, so in a record created at full
    // size the padding overwrites the tail.
    if (pos_ < size)
        this->fill(size - pos_, fill);
    return *this;
}

RecordReader::RecordReader(const QByteArray& data, const QString& fileName)
    : data_(data)
    , fileName_(fileName)
{
}

const char* RecordReader::take(int count)
{
    // The sum is taken in 64 bits so that a large count cannot overflow it. A failed read leaves
    // the position where it was.
    if (count < 0 || pos_ + qint64(count) > data_.size())
        throw FileError(err::InputPastEndOfFile, fileName_);
    const char* p = data_.constData() + pos_;
    pos_ += count;
    return p;
}

qint16 RecordReader::int16()
{
    return qFromLittleEndian<qint16>(take(2));
}

qint32 RecordReader::int32()
{
    return qFromLittleEndian<qint32>(take(4));
}

float RecordReader::single()
{
    const quint32 bits = qFromLittleEndian<quint32>(take(4));
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

double RecordReader::real()
{
    const quint64 bits = qFromLittleEndian<quint64>(take(8));
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
}

Currency RecordReader::currency()
{
    // The lowest count has no negative: no amount the system writes is it, and sums,
    // negations and differences of it overflow. It is a damaged field.
    const qint64 units = qFromLittleEndian<qint64>(take(8));
    // The position is already past the field, so the message subtracts its 8 bytes.
    if (units == std::numeric_limits<qint64>::min())
        throw FileError(err::Overflow, fileName_,
                        QStringLiteral("the amount at byte %1 is out of range").arg(pos_ - 8));
    return Currency{units};
}

double RecordReader::date()
{
    return real();
}

QString RecordReader::fixedText(int width)
{
    return fromCp1252(take(width), width);
}

QString RecordReader::prefixedText()
{
    const int length = int16();
    if (length < 0 || length > remaining())
        throw FileError(err::InputPastEndOfFile, fileName_,
                        QStringLiteral("text length %1 at byte %2 runs past the record").arg(length).arg(pos_ - 2));
    return fromCp1252(take(length), length);
}

QByteArray RecordReader::bytes(int count)
{
    return QByteArray(take(count), count);
}

void RecordReader::skip(int count)
{
    take(count);
}

void RecordReader::seek(int position)
{
    // The position just past the last byte is allowed and leaves nothing to read.
    if (position < 0 || position > data_.size())
        throw FileError(err::InputPastEndOfFile, fileName_);
    pos_ = position;
}

} // namespace wf
