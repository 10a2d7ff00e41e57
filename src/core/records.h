#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>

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
    RecordWriter& bytes(const char* raw, int count);
    RecordWriter& byte(char value) { return bytes(&value, 1); }
    // `count` bytes of `fill`.
    RecordWriter& fill(int count, char value);
    // Pads with bytes of `fill` up to `size` (a record's unused tail).
    RecordWriter& padTo(int size, char fill = ' ');
    // Makes room for a record of `size` bytes, so that writing it allocates once.
    void reserve(int size) { data_.reserve(size); }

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
    char byte() { return *take(1); }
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

// ---- Field tables ------------------------------------------------------------------
//
// A record's layout said once: its fields in stored order, each naming its member and
// how it is stored, in one table that both reads and writes the record, so that no
// field is read in one place and written in another:
//
//     constexpr auto EntryFields = fields::layout<Entry>(
//         fields::int32(&Entry::Number), fields::text(&Entry::Name, 12), fields::filler(4));
//     static_assert(EntryFields.bytes() == Entry::Length);
//     QByteArray stored = EntryFields.encode(entry);                  // 20 bytes
//     Entry back = EntryFields.decode(stored, QStringLiteral("EntryFl"));
//
// Reading refuses a record that ends before its fields as RecordReader does (FileError
// 62 naming the file). The tables are built at compile time and read and write through
// RecordReader and RecordWriter with no allocation of their own. A kind of field is any
// type with `constexpr int bytes() const` (its stored size; a length-prefixed text
// counts its 2-byte length alone), `read(RecordReader&, M&)` and
// `write(RecordWriter&, const M&)`: a record whose field has a rule of its own gives it
// a kind of its own beside its table, and a Layout is itself the kind of a nested record.
namespace fields {

// The kinds of stored values. Numbers are read into and written from any member of an
// integral or enumeration type (2 or 4 bytes as stored, whatever the member's type).
struct Int16 {
    constexpr int bytes() const { return 2; }
    template <typename M>
    void read(RecordReader& r, M& value) const { value = static_cast<M>(r.int16()); }
    template <typename M>
    void write(RecordWriter& w, const M& value) const { w.int16(static_cast<qint16>(value)); }
};

struct Int32 {
    constexpr int bytes() const { return 4; }
    template <typename M>
    void read(RecordReader& r, M& value) const { value = static_cast<M>(r.int32()); }
    template <typename M>
    void write(RecordWriter& w, const M& value) const { w.int32(static_cast<qint32>(value)); }
};

struct Single {
    constexpr int bytes() const { return 4; }
    void read(RecordReader& r, float& value) const { value = r.single(); }
    void write(RecordWriter& w, float value) const { w.single(value); }
};

struct Real {
    constexpr int bytes() const { return 8; }
    void read(RecordReader& r, double& value) const { value = r.real(); }
    void write(RecordWriter& w, double value) const { w.real(value); }
};

struct Money {
    constexpr int bytes() const { return 8; }
    void read(RecordReader& r, Currency& value) const { value = r.currency(); }
    void write(RecordWriter& w, Currency value) const { w.currency(value); }
};

// A stored date: into a double as stored, or into a QDateTime.
struct Date {
    constexpr int bytes() const { return 8; }
    void read(RecordReader& r, double& value) const { value = r.date(); }
    void read(RecordReader& r, QDateTime& value) const { value = r.dateTime(); }
    void write(RecordWriter& w, double value) const { w.date(value); }
    void write(RecordWriter& w, const QDateTime& value) const { w.date(value); }
};

// A CP1252 text of a fixed width: read as stored, padding included; written cut or
// space-padded to its width.
struct Text {
    int width;
    constexpr int bytes() const { return width; }
    void read(RecordReader& r, QString& value) const { value = r.fixedText(width); }
    void write(RecordWriter& w, const QString& value) const { w.fixedText(value, width); }
};

// A CP1252 text after its 2-byte length.
struct PrefixedText {
    constexpr int bytes() const { return 2; }
    void read(RecordReader& r, QString& value) const { value = r.prefixedText(); }
    void write(RecordWriter& w, const QString& value) const { w.prefixedText(value); }
};

// One byte as it is, into a char.
struct Byte {
    constexpr int bytes() const { return 1; }
    void read(RecordReader& r, char& value) const { value = r.byte(); }
    void write(RecordWriter& w, char value) const { w.byte(value); }
};

// Bytes kept as they are: read whole; written cut to the width or padded with `fill`.
struct Bytes {
    int width;
    char fill = ' ';
    constexpr int bytes() const { return width; }
    void read(RecordReader& r, QByteArray& value) const { value = r.bytes(width); }
    void write(RecordWriter& w, const QByteArray& value) const
    {
        const int kept = value.size() < width ? int(value.size()) : width;
        w.bytes(value.constData(), kept).fill(width - kept, fill);
    }
};

// A std::array member, its elements one after the other, each of the element kind.
template <typename Kind, std::size_t N>
struct Array {
    Kind element;
    constexpr int bytes() const { return int(N) * element.bytes(); }
    template <typename E>
    void read(RecordReader& r, std::array<E, N>& value) const
    {
        for (E& e : value)
            element.read(r, e);
    }
    template <typename E>
    void write(RecordWriter& w, const std::array<E, N>& value) const
    {
        for (const E& e : value)
            element.write(w, e);
    }
};

// A member of the record and its kind.
template <typename R, typename M, typename Kind>
struct Field {
    M R::*member;
    Kind kind;
    constexpr int bytes() const { return kind.bytes(); }
    void read(RecordReader& r, R& record) const { kind.read(r, record.*member); }
    void write(RecordWriter& w, const R& record) const { kind.write(w, record.*member); }
};

// Bytes that belong to no member: written as `count` bytes of `fill`, skipped on
// reading (a record that ends before them is refused).
struct Filler {
    int count;
    char fill = ' ';
    constexpr int bytes() const { return count; }
    template <typename R>
    void read(RecordReader& r, R&) const { r.skip(count); }
    template <typename R>
    void write(RecordWriter& w, const R&) const { w.fill(count, fill); }
};

// Bytes written after the last field that reading never looks at (a line end, a
// zero tail): a record that ends before them still reads.
struct Trailer {
    const char* literal;  // null: `count` bytes of `fill`
    int count;
    char fill = '\0';
    constexpr int bytes() const { return count; }
    template <typename R>
    void read(RecordReader&, R&) const {}
    template <typename R>
    void write(RecordWriter& w, const R&) const
    {
        if (literal)
            w.bytes(literal, count);
        else
            w.fill(count, fill);
    }
};

// A record's fields in stored order.
template <typename R, typename... F>
class Layout {
public:
    constexpr explicit Layout(F... fields) : fields_(fields...) {}

    // The bytes the fields take (a length-prefixed text counted by its length alone).
    constexpr int bytes() const
    {
        return std::apply([](const F&... f) { return (0 + ... + f.bytes()); }, fields_);
    }
    void read(RecordReader& r, R& record) const
    {
        std::apply([&](const F&... f) { (f.read(r, record), ...); }, fields_);
    }
    void write(RecordWriter& w, const R& record) const
    {
        std::apply([&](const F&... f) { (f.write(w, record), ...); }, fields_);
    }
    R decode(const QByteArray& stored, const QString& fileName = QString()) const
    {
        RecordReader r(stored, fileName);
        R record;
        read(r, record);
        return record;
    }
    QByteArray encode(const R& record) const
    {
        RecordWriter w;
        w.reserve(bytes());
        write(w, record);
        return w.data();
    }

private:
    std::tuple<F...> fields_;
};

template <typename R, typename... F>
constexpr Layout<R, F...> layout(F... fields)
{
    return Layout<R, F...>(fields...);
}

// The fields, each of a member and its kind; the kinds alone serve as array elements.
template <typename R, typename M, typename Kind>
constexpr Field<R, M, Kind> field(M R::*member, Kind kind) { return {member, kind}; }
template <typename R, typename M>
constexpr Field<R, M, Int16> int16(M R::*member) { return {member, {}}; }
template <typename R, typename M>
constexpr Field<R, M, Int32> int32(M R::*member) { return {member, {}}; }
template <typename R>
constexpr Field<R, float, Single> single(float R::*member) { return {member, {}}; }
template <typename R>
constexpr Field<R, double, Real> real(double R::*member) { return {member, {}}; }
template <typename R>
constexpr Field<R, Currency, Money> currency(Currency R::*member) { return {member, {}}; }
template <typename R, typename M>
constexpr Field<R, M, Date> date(M R::*member) { return {member, {}}; }
template <typename R>
constexpr Field<R, QString, Text> text(QString R::*member, int width) { return {member, {width}}; }
template <typename R>
constexpr Field<R, QString, PrefixedText> prefixedText(QString R::*member) { return {member, {}}; }
template <typename R>
constexpr Field<R, char, Byte> byte(char R::*member) { return {member, {}}; }
template <typename R>
constexpr Field<R, QByteArray, Bytes> bytes(QByteArray R::*member, int width, char fill = ' ')
{
    return {member, {width, fill}};
}
template <typename R, typename E, std::size_t N, typename Kind>
constexpr Field<R, std::array<E, N>, Array<Kind, N>> array(std::array<E, N> R::*member, Kind element)
{
    return {member, {element}};
}
constexpr Int16 int16() { return {}; }
constexpr Int32 int32() { return {}; }
constexpr Single single() { return {}; }
constexpr Real real() { return {}; }
constexpr Money currency() { return {}; }
constexpr Date date() { return {}; }
constexpr Text text(int width) { return {width}; }
constexpr PrefixedText prefixedText() { return {}; }
constexpr Filler filler(int count, char fill = ' ') { return {count, fill}; }
constexpr Trailer trailer(int count, char fill) { return {nullptr, count, fill}; }
template <std::size_t N>
constexpr Trailer trailer(const char (&literal)[N]) { return {literal, int(N - 1)}; }

} // namespace fields

} // namespace wf
