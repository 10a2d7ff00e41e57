/*
 * Reads numbers out of typed text and tests, formats or takes apart the texts around them:
 * amounts, invoice numbers, telephones, zip codes and names. ConvertToNumber reads a sign and a
 * "$", scanNumber collects the digits and valueOf makes the double; the numeric tests rest on that
 * path. ParseNumberWithCommas uses the same scanner but tolerates text behind the number, while
 * PlainNumberValue has a stricter loop of its own. No state is kept between calls, though
 * SplitTelephoneAndExtension and one GetNamePart write to their caller's variables.
 */
#include "core/numbers.h"

#include "core/format.h"
#include "core/text.h"
#include "platform/clock.h"

#include <charconv>
#include <cmath>
#include <string>

namespace wf {

namespace {

// Takes ASCII digits alone, unlike QChar::isDigit, which also accepts the digits of other scripts;
// scanNumber narrows each accepted character to a char and relies on this.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The number written at position i of t: digits (with thousands separators in the whole part
// when allowed), a "." and digits, and an exponent when digits follow its letter. Reading stops
// at the first character that cannot continue the number; `end` is where it stopped.
struct NumberScan {
    std::string plain;  // the digits, point and exponent read, as ASCII
    int digits = 0;     // digits of the whole and fractional part
    int end = 0;
};

NumberScan scanNumber(const QString& t, int i, bool allowThousands)
{
    NumberScan scan;
    const int n = int(t.size());
    auto take = [&](int& at) { scan.plain.push_back(char(t.at(at++).unicode())); };
    // The whole part must begin with a digit, so ",123" reads nothing. Behind that digit commas
    // are dropped wherever they stand, without checking for groups of three.
    if (i < n && isDigit(t.at(i))) {
        while (i < n && (isDigit(t.at(i)) || (allowThousands && t.at(i) == QLatin1Char(',')))) {
            if (t.at(i) == QLatin1Char(',')) {
                ++i;
                continue;
            }
            take(i);
            ++scan.digits;
        }
    }
    if (i < n && t.at(i) == QLatin1Char('.')) {
        take(i);
        while (i < n && isDigit(t.at(i))) {
            take(i);
            ++scan.digits;
        }
    }
    if (scan.digits > 0 && i < n && (t.at(i) == QLatin1Char('e') || t.at(i) == QLatin1Char('E'))) {
        // Look ahead with j before taking the letter: "5e+" has no exponent digit, so the scan
        // ends at the "e" and keeps "5". In "5e-3" j stops at the 3, and the loop takes the sign
        // while i < j, then the digits.
        int j = i + 1;
        if (j < n && (t.at(j) == QLatin1Char('+') || t.at(j) == QLatin1Char('-')))
            ++j;
        if (j < n && isDigit(t.at(j))) {
            scan.plain.push_back('e');
            ++i;
            while (i < n && (i < j || isDigit(t.at(i))))
                take(i);
        }
    }
    scan.end = i;
    return scan;
}

// Reads an optional sign at position i.
bool readSign(const QString& t, int& i)
{
    // Steps past either sign but answers true for a minus only. A plus has to go here, since
    // std::from_chars accepts no leading plus.
    if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
        return t.at(i++) == QLatin1Char('-');
    return false;
}

// The value of the digits read, independent of the locale; nothing when it overflows.
std::optional<double> valueOf(const NumberScan& scan, bool negative)
{
    double value = 0;
    const char* end = scan.plain.data() + scan.plain.size();
    const auto [ptr, ec] = std::from_chars(scan.plain.data(), end, value, std::chars_format::general);
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

} // namespace

std::optional<double> ConvertToNumber(const QString& text)
{
    const QString t = TrimBlanks(text);
    int i = 0;
    const bool negative = readSign(t, i);
    // The sign comes before the "$": "-$5" gives -5, while "$-5" leaves the scan at the minus with
    // no digits and is refused.
    if (i < t.size() && t.at(i) == QLatin1Char('$'))
        ++i;
    const NumberScan scan = scanNumber(t, i, true);
    if (scan.digits == 0 || scan.end != t.size())
        return std::nullopt;
    return valueOf(scan, negative);
}

bool IsNumeric(const QString& text)
{
    return ConvertToNumber(text).has_value();
}

bool IsWholeNumber(const QString& value)
{
    const std::optional<double> number = ConvertToNumber(value);
    return number && std::trunc(*number) == *number;
}

bool IsMoneyText(const QString& text)
{
    if (!IsNumeric(text))
        return false;
    // Counted in the text as passed, trailing blanks included: "12.5" has one character behind the
    // point, "12.50 " has three and is refused.
    const int point = int(text.indexOf(QLatin1Char('.')));
    return point < 0 || text.size() - point - 1 <= 2;
}

bool IsInvoiceNumber(const QString& text)
{
    return IsWholeNumber(text) && (text.size() == 5 || text.size() == 6);
}

QString FormatInvoiceNumber(qint64 number)
{
    if (number == 0)
        return QString();
    return FormatNumber(double(number), QStringLiteral("00000"));
}

qint32 RoundUp(double number)
{
    return qint32(std::ceil(number));
}

qint32 DivideRoundingUp(double a, double b)
{
    // 100 / 50 gives 2, and 101 / 50 is 2.02 and gives 3. A b of 0 or below is not divided by; it
    // takes the 0 that becomes 1.
    const qint32 result = b > 0 ? qint32(std::ceil(a / b)) : 0;
    return result == 0 ? 1 : result;
}

double ParseNumberWithCommas(const QString& text)
{
    QString t;
    t.reserve(text.size());
    // Blanks go before the scan, so digits on both sides of one join up: "12 50 x" reads as 1250.
    for (QChar c : text)
        if (c != QLatin1Char(',') && c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            t.append(c);
    int i = 0;
    const bool negative = readSign(t, i);
    const NumberScan scan = scanNumber(t, i, false);
    if (scan.digits == 0)
        return 0;
    return valueOf(scan, negative).value_or(0);
}

double ConvertHoursMinutesToDecimal(double hoursMinutes)
{
    // For 1.30 the hours are 1, the rest rounds to 30 minutes and 30 / 60 adds 0.5. Both parts
    // keep the sign, so -1.30 gives -1.5.
    const double hours = std::trunc(hoursMinutes);
    // The minutes as written, without the binary rest of the fraction (1.30 holds 0.30000000000000004).
    const double minutes = std::round((hoursMinutes - hours) * 100 * 1e9) / 1e9;
    return hours + minutes / 60;
}

QString FormatNowStamp(const ProgramClock& clock)
{
    return FormatDate(clock.now(), QStringLiteral("m/d/yy h:nn"));
}

QString GetOrdinalSuffix(const QString& value)
{
    if (!IsNumeric(value))
        return QString();
    const QString t = TrimBlanks(value);
    // The teens are settled before the last digit is looked at: 112 ends in 12 and takes "th",
    // where its 2 alone would give "nd".
    const QString lastTwo = t.right(2);
    if (lastTwo == QLatin1String("11") || lastTwo == QLatin1String("12") || lastTwo == QLatin1String("13"))
        return QStringLiteral("th");
    switch (t.back().unicode()) {
    case '1': return QStringLiteral("st");
    case '2': return QStringLiteral("nd");
    case '3': return QStringLiteral("rd");
    default: return QStringLiteral("th");
    }
}

QString GetOrdinalSuffix(qint64 number)
{
    return GetOrdinalSuffix(QString::number(number));
}

QString MakePlural(const QString& word, qint32 count)
{
    const bool was = EqualsNoCase(word, QStringLiteral("was"));
    const bool thisWord = EqualsNoCase(word, QStringLiteral("this"));
    // A count of 0 or below keeps the singular. The two special words come back in lower case
    // however they were passed.
    if (count > 1) {
        if (was)
            return QStringLiteral("were");
        if (thisWord)
            return QStringLiteral("these");
        return word + QLatin1Char('s');
    }
    if (was)
        return QStringLiteral("was");
    if (thisWord)
        return QStringLiteral("this");
    return word;
}

bool StartsWithLetter(const QString& text)
{
    if (text.isEmpty())
        return false;
    const char16_t code = text.front().unicode();
    return code >= 65 && code <= 122;
}

QString GetContactModeName(const QString& letter)
{
    if (EqualsNoCase(letter, QStringLiteral("V")))
        return QStringLiteral("Voice");
    if (EqualsNoCase(letter, QStringLiteral("F")))
        return QStringLiteral("Fax");
    if (EqualsNoCase(letter, QStringLiteral("L")))
        return QStringLiteral("Lmor");
    // A parts order made in person stores "I": unnamed, it would show blank and be written back blank.
    if (EqualsNoCase(letter, QStringLiteral("I")))
        return QStringLiteral("InPrsn");
    return QString();
}

// ---- Telephones and zip codes

bool IsTelephoneNumber(const QString& text)
{
    QString t = TrimBlanks(text);
    // One pass from left to right: the search goes on behind a removed dash, so the
    // second of two adjacent dashes stays and the text is no telephone number.
    int dash = int(t.indexOf(QLatin1Char('-')));
    while (dash >= 0) {
        // "555-123-4567" loses the dash at 3, is searched on from 4, loses the one now at 6 and
        // leaves ten digits.
        t.remove(dash, 1);
        dash = dash + 1 < t.size() ? int(t.indexOf(QLatin1Char('-'), dash + 1)) : -1;
    }
    return IsNumeric(t) && (t.size() == 7 || t.size() == 10 || t.size() == 11);
}

QString FormatTelephoneDashes(const QString& digits)
{
    if (!IsNumeric(digits))
        return digits;
    if (digits.size() == 7)
        return digits.left(3) + QLatin1Char('-') + digits.mid(3);
    if (digits.size() == 10)
        return digits.left(3) + QLatin1Char('-') + digits.mid(3, 3) + QLatin1Char('-') + digits.mid(6);
    return digits;
}

void SplitTelephoneAndExtension(const QString& stored, QString& number, QString& extension)
{
    // Splits at the first bar; later ones stay in the extension. number must not be the variable
    // passed as stored, because it is written before the extension is cut from stored.
    const int bar = int(stored.indexOf(QLatin1Char('|')));
    if (bar < 0) {
        number = TrimBlanks(stored);
        extension.clear();
        return;
    }
    number = TrimBlanks(stored.left(bar));
    extension = TrimBlanks(stored.mid(bar + 1));
}

bool IsZipCode(const QString& text)
{
    if (text.size() == 5)
        return IsNumeric(text);
    if (text.size() == 10)
        return IsNumeric(text.left(5)) && text.at(5) == QLatin1Char('-') && IsNumeric(text.mid(6));
    // An empty text ends here and fails, since its rest is not numeric.
    return IsNumeric(text.mid(1)) && !IsNumeric(text.left(1));
}

QString GetZipFromCityLine(const QString& cityLine)
{
    const int comma = cityLine.size() > 3 ? int(cityLine.indexOf(QLatin1Char(','), 3)) : -1;
    if (comma < 0)
        return QString();
    const QString zip = GetSecondWord(cityLine.mid(comma + 1));
    return zip.size() == 5 && IsNumeric(zip) ? zip : QString();
}

// ---- Names

QString GetNamePart(int part, QString& name)
{
    name = TrimBlanks(name);
    const int comma = name.size() > 2 ? int(name.indexOf(QLatin1Char(','), 2)) : -1;
    if (comma < 0)
        return part == 1 ? name : QString();
    // Copied before name is cut. A second call on the same variable finds "John Allen" without a
    // comma, gives that as part 1 and nothing for parts 2 and 3, so each call needs the full name
    // afresh.
    const QString last = name.left(comma);
    // What follows the comma; the blank usually behind it goes with the leading blanks, so a
    // name typed without that blank keeps the first letter of its first name.
    name = name.mid(comma + 1);
    const QString first = GetFirstWord(name);
    const QString middle = GetSecondWord(name);
    switch (part) {
    case 1: return last;
    case 2: return first;
    case 3: return middle;
    default: return QString();
    }
}

QString GetNamePart(int part, const QString& name)
{
    // The copy is not const and so selects the overload above; passing name itself would call this
    // function again without end.
    QString copy = name;
    return GetNamePart(part, copy);
}

QString ConvertToFirstLast(const QString& name)
{
    const int comma = name.size() > 1 ? int(name.indexOf(QLatin1Char(','), 1)) : -1;
    if (comma >= 0) {
        // The first word behind the comma, so that a last name of two words stays whole.
        const QString first = GetFirstWord(name.mid(comma + 1));
        return TrimBlanks(first + QLatin1Char(' ') + name.left(comma));
    }
    const int gap = name.size() > 1 ? int(name.indexOf(QStringLiteral("  "), 1)) : -1;
    return TrimBlanks(gap < 0 ? name : name.left(gap));
}

QString GetSurname(const QString& nameLine)
{
    QString v = GetTextBeforeDoubleBlank(nameLine);
    const int open = v.size() > 7 ? int(v.indexOf(QLatin1Char('['), 7)) : -1;
    const int close = v.size() > 9 ? int(v.indexOf(QLatin1Char(']'), 9)) : -1;
    // Both brackets must be found: "Smith, John [note]" is cut to "Smith, John" before the comma
    // is looked for. An opening bracket among the first seven characters does not count.
    if (open >= 0 && close >= 0)
        v = TrimBlanks(v.left(open));
    const QString beforeComma = TrimBlanks(GetTextBeforeComma(v));
    return beforeComma.isEmpty() ? TrimBlanks(v) : beforeComma;
}

bool FitsSingleAmount(double amount)
{
    // Whole cents are compared, so 131072.004 becomes 13107200 and fits, while 131072.01 becomes
    // 13107201 and does not.
    const double cents = std::round(std::fabs(amount) * 100.0);
    return cents <= LargestSingleAmount * 100.0;
}

QString SingleAmountRefusal()
{
    return QStringLiteral("Sorry, the file keeps amounts to the cent only up to %1.  Please correct your entry.")
        .arg(FormatNumber(LargestSingleAmount, QStringLiteral("#,##0.00")));
}

std::optional<double> PlainNumberValue(const QString& text)
{
    const QString trimmed = TrimBlanks(text);
    qsizetype i = 0;
    if (i < trimmed.size() && (trimmed.at(i) == QLatin1Char('+') || trimmed.at(i) == QLatin1Char('-')))
        ++i;
    int digits = 0;
    int points = 0;
    // Stricter than ConvertToNumber: a "$", a comma, an exponent or a second point makes the text
    // no number; "5." and ".5" pass.
    for (; i < trimmed.size(); ++i) {
        const QChar ch = trimmed.at(i);
        if (isDigit(ch))
            ++digits;
        else if (ch == QLatin1Char('.') && points == 0)
            ++points;
        else
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    return trimmed.toDouble();
}

} // namespace wf
