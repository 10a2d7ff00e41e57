#include "core/errors.h"
#include "core/records.h"
#include "platform/cp1252.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace wf;

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text));
}

} // namespace

// One record holding every kind of field, against bytes written out by hand.
TEST(Records, EveryFieldKindRoundTripsByteExact)
{
    const QByteArray expected =
        hex("3412"              // int16 0x1234
            "feff"              // int16 -2
            "78563412"          // int32 0x12345678
            "0000c03f"          // single 1.5
            "000000000000f83f"  // double 1.5
            "0c30000000000000"  // currency 1.2300 = 12300 ten-thousandths
            "00000000e0b8e240"  // date 38343.0 = 22 Dec 2004
            "436166e9202020"    // fixed 7: "Café" in CP1252, padded
            "4142"              // fixed 2: "ABCDEF" cut to "AB"
            "0300" "80e941");   // prefixed: euro, e-acute, A

    RecordWriter w;
    w.int16(0x1234)
        .int16(-2)
        .int32(0x12345678)
        .single(1.5f)
        .real(1.5)
        .currency(Currency::fromDouble(1.23))
        .date(QDateTime(QDate(2004, 12, 22), QTime(0, 0)))
        .fixedText(QStringLiteral("Café"), 7)
        .fixedText(QStringLiteral("ABCDEF"), 2)
        .prefixedText(QStringLiteral("€éA"));
    EXPECT_EQ(w.data().toHex(), expected.toHex());

    RecordReader r(expected);
    EXPECT_EQ(r.int16(), 0x1234);
    EXPECT_EQ(r.int16(), -2);
    EXPECT_EQ(r.int32(), 0x12345678);
    EXPECT_EQ(r.single(), 1.5f);
    EXPECT_EQ(r.real(), 1.5);
    EXPECT_EQ(r.currency().units, 12300);
    EXPECT_EQ(r.dateTime(), QDateTime(QDate(2004, 12, 22), QTime(0, 0)));
    EXPECT_EQ(r.fixedText(7), QStringLiteral("Café   "));
    EXPECT_EQ(r.fixedText(2), QStringLiteral("AB"));
    EXPECT_EQ(r.prefixedText(), QStringLiteral("€éA"));
    EXPECT_TRUE(r.atEnd());
}

TEST(Records, FixedTextLongerThanItsFieldIsCutAndNeverOverflows)
{
    RecordWriter w(10);
    w.seek(2);
    w.fixedText(QStringLiteral("Smith, Johnathan"), 5);
    EXPECT_EQ(w.size(), 10);
    EXPECT_EQ(w.data(), QByteArray("\0\0Smith\0\0\0", 10));
}

TEST(Records, CharacterWithoutCp1252ByteIsStoredAsQuestionMark)
{
    EXPECT_EQ(toCp1252(QStringLiteral("Zoë ☎ 😀")), QByteArray("Zo\xEB ? ?"));
    EXPECT_EQ(fromCp1252(QByteArray("\x80\x93\x94\xFF")), QStringLiteral("€“”ÿ"));
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, char(b));
        EXPECT_EQ(toCp1252(fromCp1252(one)), one) << "byte " << b;
    }
}

TEST(Records, EveryByteReadsAsItsCharacterAtEveryPlaceOfALongText)
{
    // Long texts are read many bytes at a time: each byte value at each place of a
    // text longer than two such steps, among plain letters, reads as it reads alone.
    constexpr int Length = 19;
    for (int b = 0; b < 256; ++b) {
        for (int at = 0; at < Length; ++at) {
            QByteArray bytes(Length, 'a');
            bytes[at] = char(b);
            QString expected(Length, QLatin1Char('a'));
            expected[at] = cp1252Char(static_cast<unsigned char>(b));
            ASSERT_EQ(fromCp1252(bytes), expected) << "byte " << b << " at " << at;
        }
    }
}

TEST(Records, ReadingPastTheEndIsErrorSixtyTwo)
{
    RecordReader r(hex("0100"), QStringLiteral("SchdList"));
    EXPECT_EQ(r.int16(), 1);
    try {
        r.int32();
        FAIL();
    } catch (const FileError& e) {
        EXPECT_EQ(e.number(), err::InputPastEndOfFile);
        EXPECT_EQ(e.fileName(), QStringLiteral("SchdList"));
    }
}

TEST(Records, LengthPrefixIsCheckedBeforeAnythingIsAllocated)
{
    for (const char* bytes : {"ff7f4142", "ffff", "05004142"}) {
        SCOPED_TRACE(bytes);
        RecordReader r(hex(bytes));
        EXPECT_THROW(r.prefixedText(), FileError);
    }
}

TEST(Records, StoredDatesCountFromTheEndOf1899)
{
    struct Case {
        QDateTime moment;
        double stored;
    };
    const Case cases[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
        {QDateTime(QDate(1899, 12, 31), QTime(12, 0)), 1.5},
        {QDateTime(QDate(1900, 1, 1), QTime(6, 0)), 2.25},
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
        {QDateTime(QDate(1990, 1, 1), QTime(0, 0)), 32874.0},
        {QDateTime(QDate(2026, 4, 15), QTime(18, 0)), 46127.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment.toString(Qt::ISODate).toStdString());
        EXPECT_DOUBLE_EQ(toStoredDate(c.moment), c.stored);
        EXPECT_EQ(fromStoredDate(c.stored), c.moment);
    }
}

namespace {

enum class Shade : qint16 { Light = 1, Dark = 7 };

struct Part {
    qint16 Count = 0;
    QString Code;
    bool operator==(const Part&) const = default;
};

// A record of every kind of field a table knows, nested records and arrays included.
struct Sampler {
    qint16 Small = 0;
    Shade Tone = Shade::Light;
    qint32 Large = 0;
    float Ratio = 0;
    double Measure = 0;
    Currency Price;
    double Day = 0;
    QDateTime Moment;
    QString Name;
    QString Note;
    char Letter = ' ';
    QByteArray Spare;
    std::array<qint16, 3> Counts{};
    std::array<Part, 2> Parts{};
    bool operator==(const Sampler&) const = default;
};

constexpr auto PartFields = fields::layout<Part>(fields::int16(&Part::Count), fields::text(&Part::Code, 2));

constexpr auto SamplerFields = fields::layout<Sampler>(
    fields::int16(&Sampler::Small), fields::int16(&Sampler::Tone), fields::int32(&Sampler::Large),
    fields::single(&Sampler::Ratio), fields::real(&Sampler::Measure), fields::currency(&Sampler::Price),
    fields::date(&Sampler::Day), fields::date(&Sampler::Moment), fields::text(&Sampler::Name, 7),
    fields::filler(2), fields::prefixedText(&Sampler::Note), fields::byte(&Sampler::Letter),
    fields::bytes(&Sampler::Spare, 3, '*'), fields::array(&Sampler::Counts, fields::int16()),
    fields::array(&Sampler::Parts, PartFields), fields::trailer("\r\n"));

// The sampler's bytes written out by hand; the last two are the trailer.
const char* const SamplerHex = "3412"              // int16 0x1234
                               "0700"              // Shade::Dark
                               "78563412"          // int32 0x12345678
                               "0000c03f"          // single 1.5
                               "000000000000f83f"  // double 1.5
                               "0c30000000000000"  // currency 1.2300
                               "00000000e0b8e240"  // date 38343.0 = 22 Dec 2004
                               "0000000010b9e240"  // 23 Dec 2004 12:00
                               "436166e9202020"    // fixed 7: "Café", padded
                               "2020"              // filler
                               "0300" "80e941"     // prefixed: euro, e-acute, A
                               "58"                // byte 'X'
                               "01022a"            // bytes: 2 kept, padded with '*'
                               "0100" "feff" "0300"        // the three counts
                               "0500" "4142" "0600" "4320" // the two parts
                               "0d0a";             // trailer

Sampler sampler()
{
    Sampler s;
    s.Small = 0x1234;
    s.Tone = Shade::Dark;
    s.Large = 0x12345678;
    s.Ratio = 1.5f;
    s.Measure = 1.5;
    s.Price = Currency::fromDouble(1.23);
    s.Day = 38343.0;
    s.Moment = QDateTime(QDate(2004, 12, 23), QTime(12, 0));
    s.Name = QStringLiteral("Café");
    s.Note = QStringLiteral("€éA");
    s.Letter = 'X';
    s.Spare = QByteArray("\x01\x02", 2);
    s.Counts = {1, -2, 3};
    s.Parts = {Part{5, QStringLiteral("AB")}, Part{6, QStringLiteral("C")}};
    return s;
}

} // namespace

// One table drives both directions: every kind of field written to the bytes made by
// hand, and those bytes read back to the same record (texts as stored, padding
// included).
TEST(FieldTables, EveryKindReadsAndWritesByteExact)
{
    static_assert(SamplerFields.bytes() == 75);
    static_assert(PartFields.bytes() == 4);
    const QByteArray expected = hex(SamplerHex);
    EXPECT_EQ(SamplerFields.bytes(), expected.size() - 3);  // the note counted by its length alone
    EXPECT_EQ(SamplerFields.encode(sampler()).toHex(), expected.toHex());

    Sampler back = SamplerFields.decode(expected);
    Sampler wanted = sampler();
    wanted.Name = QStringLiteral("Café   ");
    wanted.Spare = QByteArray("\x01\x02*", 3);
    wanted.Parts[1].Code = QStringLiteral("C ");
    EXPECT_EQ(back, wanted);
    EXPECT_EQ(SamplerFields.encode(back).toHex(), expected.toHex());
}

TEST(FieldTables, WritingCutsWhatIsLongerThanItsField)
{
    Sampler s = sampler();
    s.Name = QStringLiteral("Johnathan Smith");
    s.Spare = QByteArray("abcdef");
    s.Parts[0].Code = QStringLiteral("XYZ");
    const QByteArray stored = SamplerFields.encode(s);
    EXPECT_EQ(stored.size(), hex(SamplerHex).size());
    EXPECT_EQ(stored.mid(44, 7), QByteArray("Johnath"));
    EXPECT_EQ(stored.mid(59, 3), QByteArray("abc"));
    EXPECT_EQ(stored.mid(70, 2), QByteArray("XY"));
}

// A record that ends inside its fields (the filler and the nested records included) is
// refused as the reader refuses it, naming the file; one that ends where the trailer
// begins still reads whole.
TEST(FieldTables, ShortRecordIsRefusedAsErrorSixtyTwo)
{
    const QByteArray whole = hex(SamplerHex);
    const int trailerAt = int(whole.size()) - 2;
    for (int length = 0; length < trailerAt; ++length) {
        SCOPED_TRACE(length);
        try {
            SamplerFields.decode(whole.left(length), QStringLiteral("SmplFile"));
            ADD_FAILURE() << "a record of " << length << " bytes was read";
        } catch (const FileError& e) {
            EXPECT_EQ(e.number(), err::InputPastEndOfFile);
            EXPECT_EQ(e.fileName(), QStringLiteral("SmplFile"));
        }
    }
    EXPECT_EQ(SamplerFields.decode(whole.left(trailerAt)), SamplerFields.decode(whole));
}

TEST(Errors, NumbersDescriptionsAndReports)
{
    EXPECT_EQ(errorDescription(53), QStringLiteral("File not found"));
    EXPECT_EQ(errorDescription(70), QStringLiteral("Permission denied"));
    EXPECT_EQ(errorDescription(75), QStringLiteral("Path/File access error"));
    EXPECT_EQ(errorNumberFromErrno(ENOENT), 53);
    EXPECT_EQ(errorNumberFromErrno(ENOSPC), 61);
    EXPECT_EQ(errorNumberFromErrno(EACCES), 70);
    EXPECT_EQ(errorNumberFromErrno(ENOTDIR), 76);
    EXPECT_EQ(procedureErrorText(QStringLiteral("OpenSchdList"), 2.5, 53, errorDescription(53)),
              QStringLiteral("Encountered error # 53 (File not found) at point 2.5 in the OpenSchdList procedure"));
    const FileError e(err::DiskFull, QStringLiteral("/net/SlsJrnl"));
    EXPECT_EQ(e.description(), QStringLiteral("Disk full"));
}
