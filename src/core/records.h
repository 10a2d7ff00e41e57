#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>

namespace wf {

// Dates as stored: days since 30 December 1899 as a double, the time of day as the
// fraction (for dates before that day the fraction still counts forward from
// midnight, as the platform stored them).
double toStoredDate(const QDateTime& moment);
double toStoredDate(const QDate& day);
QDateTime fromStoredDate(double value);

// Money in 8-byte currency fields: a 64-bit count of ten-thousandths.
struct Currency {
    qint64 units = 0;  // ten-thousandths
    static Currency fromDouble(double amount);
    double toDouble() const { return units / 10000.0; }
    bool operator==(const Currency&) const = default;
};

// Writes a fixed-layout record: little-endian numbers, CP1252 texts padded with
// spaces to their width (a longer text is cut at the width), and 2-byte
// length-prefixed texts for byte-stream files.
class RecordWriter {
public:
    RecordWriter() = default;
    // Starts with a record of `size` zero bytes, to be written into at chosen positions.
    explicit RecordWriter(int size);

    RecordWriter& int16(qint16 value);
    RecordWriter& int32(qint32 value);
    RecordWriter& single(float value);
    RecordWriter& real(double value);
    RecordWriter& currency(Currency value);
    RecordWriter& date(double storedDate);
    RecordWriter& date(const QDateTime& moment) { return date(toStoredDate(moment)); }
    RecordWriter& fixedText(const QString& text, int width);
    RecordWriter& prefixedText(const QString& text);
    RecordWriter& bytes(const QByteArray& raw);
    // Pads with bytes of `fill` up to `size` (a record's unused tail).
    RecordWriter& padTo(int size, char fill = ' ');

    // Where the next field goes; moving it past the end grows the record.
    int position() const { return pos_; }
    void seek(int position) { pos_ = position; }

    const QByteArray& data() const { return data_; }
    int size() const { return int(data_.size()); }

private:
    void put(const char* bytes, int count);
    QByteArray data_;
    int pos_ = 0;
};

// Reads a fixed-layout record. Reading past the end throws FileError 62 (input past
// end of file); a length prefix is checked against the bytes left before anything
// is allocated.
class RecordReader {
public:
    explicit RecordReader(const QByteArray& data, const QString& fileName = QString());

    qint16 int16();
    qint32 int32();
    float single();
    double real();
    Currency currency();
    double date();
    QDateTime dateTime() { return fromStoredDate(date()); }
    // The text as stored, padding included.
    QString fixedText(int width);
    QString prefixedText();
    QByteArray bytes(int count);
    void skip(int count);

    int position() const { return pos_; }
    void seek(int position);
    int remaining() const { return int(data_.size()) - pos_; }
    bool atEnd() const { return pos_ >= data_.size(); }

private:
    const char* take(int count);
    QByteArray data_;
    QString fileName_;
    int pos_ = 0;
};

} // namespace wf
