#include "platform/cp1252.h"

#include <array>
#include <cstring>

namespace wf {

namespace {

// Bytes 0x80 to 0x9F; the rest of the table is Latin-1. The five unassigned bytes
// read as the control characters of the same value, as the platform did.
constexpr std::array<char16_t, 32> High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Whether any byte lies in 0x80 to 0x9F, eight bytes at a time: such a byte has 100
// in its top three bits, so masking and flipping them leaves it zero, and a word with
// a zero byte is told by the usual borrow test.
bool hasHighBytes(const char* bytes, qsizetype length)
{
    constexpr quint64 TopThree = 0xE0E0E0E0E0E0E0E0ull;
    constexpr quint64 Highs = 0x8080808080808080ull;
    constexpr quint64 Ones = 0x0101010101010101ull;
    qsizetype i = 0;
    for (; i + 8 <= length; i += 8) {
        quint64 word;
        std::memcpy(&word, bytes + i, 8);
        const quint64 flipped = (word & TopThree) ^ Highs;
        if ((flipped - Ones) & ~flipped & Highs)
            return true;
    }
    for (; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x80 && byte <= 0x9F)
            return true;
    }
    return false;
}

} // namespace

QChar cp1252Char(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(High[byte - 0x80]);
    return QChar(byte);
}

const std::array<QChar, 256>& cp1252UpperTable()
{
    static const std::array<QChar, 256> table = [] {
        std::array<QChar, 256> upper{};
        for (int b = 0; b < 256; ++b)
            upper[b] = cp1252Char(static_cast<unsigned char>(b)).toUpper();
        return upper;
    }();
    return table;
}

unsigned char cp1252Byte(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<unsigned char>(u);
    for (int i = 0; i < 32; ++i)
        if (High[i] == u)
            return static_cast<unsigned char>(0x80 + i);
    return '?';
}

QByteArray toCp1252(const QString& text)
{
    // Written straight into a buffer of the text's length (never too short: a character
    // gives at most one byte), so that a file of many megabytes is one allocation.
    QByteArray out(text.size(), Qt::Uninitialized);
    char* bytes = out.data();
    qsizetype written = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // A character outside the basic plane is one "?", not two.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        bytes[written++] = static_cast<char>(cp1252Byte(ch));
    }
    out.truncate(written);
    return out;
}

QString fromCp1252(const char* bytes, qsizetype length)
{
    // Latin-1 for every byte, then the few bytes 0x80 to 0x9F put right: a record of
    // thousands of characters is read without a call per character.
    QString out = QString::fromLatin1(bytes, length);
    if (!hasHighBytes(bytes, length))
        return out;
    QChar* chars = out.data();
    for (qsizetype i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x80 && byte <= 0x9F)
            chars[i] = QChar(High[byte - 0x80]);
    }
    return out;
}

QString fromCp1252(const QByteArray& bytes)
{
    return fromCp1252(bytes.constData(), bytes.size());
}

} // namespace wf
