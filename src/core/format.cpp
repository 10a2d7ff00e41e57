/*
 * Turns numbers and dates into text by picture strings, and reads typed date text back into a
 * stored date. A number's picture is split into sections for positive, negative and zero values;
 * the chosen section is cut into tokens, the value is rounded as decimal digits, and the digits
 * are laid into the section's places. A date's picture is walked once from left to right, with a
 * flag that tells minutes from months. Nothing is kept between calls, so a result depends on the
 * arguments alone, with the clock passed in for two-digit years.
 */
#include "core/format.h"

#include "core/dates.h"
#include "core/numbers.h"
#include "core/records.h"
#include "platform/clock.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <vector>

namespace wf {

namespace {

// Indexed by Qt's day number less one, where Monday is 1, and the months below by month number
// less one, so the order must stay as it is.
const char* const DayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
const char* const MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};

// The sections of a picture, split at the ";" that are not quoted or escaped.
QStringList splitSections(const QString& picture)
{
    // Quotes and backslashes are kept in the pieces, because numberTokens reads them again. There
    // is at least one section, even for an empty picture, so callers may take the first without a
    // test.
    QStringList sections;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < picture.size(); ++i) {
        const QChar c = picture.at(i);
        // The escaped character is copied along with its backslash, so "\;" does not split and an
        // escaped quote does not open a quoted part. Inside quotes a backslash is an ordinary
        // character.
        if (c == QLatin1Char('\\') && !quoted && i + 1 < picture.size()) {
            current += c;
            current += picture.at(++i);
            continue;
        }
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == QLatin1Char(';') && !quoted) {
            sections.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    sections.append(current);
    return sections;
}

// ---- Numbers -------------------------------------------------------------------------

struct NumberToken {
    enum Kind { Zero, Hash, Point, Comma, Percent, Literal };
    Kind kind;
    QString text;
    bool isDigit() const { return kind == Zero || kind == Hash; }
};

std::vector<NumberToken> numberTokens(const QString& section)
{
    // A quoted run becomes one literal token, and a character without a meaning of its own becomes
    // a literal of one character.
    std::vector<NumberToken> tokens;
    bool seenPoint = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == QLatin1Char('\\') && i + 1 < section.size()) {
            tokens.push_back({NumberToken::Literal, QString(section.at(++i))});
        } else if (c == QLatin1Char('"')) {
            const qsizetype end = section.indexOf(QLatin1Char('"'), i + 1);
            // An unclosed quote runs to the end of the section. Otherwise `i` is left on the
            // closing quote, which the loop then steps over.
            const qsizetype stop = end < 0 ? section.size() : end;
            tokens.push_back({NumberToken::Literal, section.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == QLatin1Char('0')) {
            tokens.push_back({NumberToken::Zero, QString()});
        } else if (c == QLatin1Char('#')) {
            // Just the first point divides whole from decimal places; a later one is literal text,
            // so formatSection finds one Point token at most.
            tokens.push_back({NumberToken::Hash, QString()});
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            tokens.push_back({NumberToken::Point, QString()});
        } else if (c == QLatin1Char(',')) {
            tokens.push_back({NumberToken::Comma, QString()});
        } else if (c == QLatin1Char('%')) {
            tokens.push_back({NumberToken::Percent, QString()});
        } else {
            tokens.push_back({NumberToken::Literal, QString(c)});
        }
    }
    return tokens;
}

// The digits of a non-negative value rounded half away from zero at `places` decimals,
// taken from its 15 significant digits (so 2.675 rounds as the 2.675 that was typed, not
// as the binary fraction just below it). The whole part has no leading zeros ("" for 0).
struct RoundedDigits {
    QString whole;
    QString fraction;
    // Empty parts count as zero too, since the whole part of 0 is "" and a picture without
    // decimals has no fraction.
    bool isZero() const
    {
        for (QChar c : whole + fraction)
            if (c != QLatin1Char('0'))
                return false;
        return true;
    }
};

RoundedDigits roundedDigits(double value, int places)
{
    char buffer[40];
    // One digit before the point and 14 after make the 15 significant digits. For 1234.5 the text
    // is "1.23450000000000e+03", so `digits` begins "12345" and `point` becomes 4.
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    const QString text = QString::fromLatin1(buffer);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    QString digits = text.left(e).remove(QLatin1Char('.'));
    // May be zero or negative: 0.00267 has exponent -3, so `point` is -2, meaning two zeros stand
    // between the decimal point and the first digit.
    qsizetype point = text.mid(e + 1).toInt() + 1;  // digits before the decimal point

    const qsizetype keep = point + places;
    RoundedDigits out;
    // The first digit lies at least one place beyond the last one kept, so the value cannot round
    // up: 0.0004 at two places has a `keep` of -1 and gives "00".
    if (keep < 0) {
        out.fraction = QString(places, QLatin1Char('0'));
        return out;
    }
    // For 2.675 at two places `keep` is 3 and the digit there is 5, so "267" becomes "268". With
    // `keep` at 0, as for 0.006 at two places, the first digit decides and the carry below
    // supplies the 1.
    const bool roundUp = keep < digits.size() && digits.at(keep) >= QLatin1Char('5');
    digits = keep <= digits.size() ? digits.left(keep) : digits + QString(keep - digits.size(), QLatin1Char('0'));
    if (roundUp) {
        // Trailing nines turn to 0 and the digit before them goes up. If there were nothing but
        // nines, a 1 is put in front and the point moves with it: 9.996 at two places goes from
        // "999" to "1000" and reads 10.00.
        qsizetype i = digits.size() - 1;
        for (; i >= 0 && digits.at(i) == QLatin1Char('9'); --i)
            digits[i] = QLatin1Char('0');
        if (i >= 0) {
            digits[i] = QChar(digits.at(i).unicode() + 1);
        } else {
            digits.prepend(QLatin1Char('1'));
            ++point;
        }
    }
    // Writes out the zeros between the point and the first digit, so that the fraction has exactly
    // `places` digits; formatSection indexes it relying on that.
    if (point < 0) {
        digits.prepend(QString(-point, QLatin1Char('0')));
        point = 0;
    }
    out.whole = digits.left(point);
    out.fraction = digits.mid(point);
    while (out.whole.startsWith(QLatin1Char('0')))
        out.whole.remove(0, 1);
    return out;
}

QString groupThousands(const QString& digits)
{
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three, so "1234567"
        // gives "1,234,567"; the test for `i` keeps "123" from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

// One section applied to a non-negative value; `isZero` tells whether it rounded to 0.
QString formatSection(double value, const QString& section, bool* isZero)
{
    const std::vector<NumberToken> tokens = numberTokens(section);
    // Without a point this stays at the token count, which makes every digit place a whole place.
    qsizetype pointAt = qsizetype(tokens.size());
    for (qsizetype i = 0; i < qsizetype(tokens.size()); ++i)
        if (tokens[i].kind == NumberToken::Point)
            pointAt = i;

    int places = 0;
    bool percent = false;
    bool grouped = false;
    bool digitSeen = false;
    std::vector<qsizetype> wholePlaces;
    for (qsizetype i = 0; i < qsizetype(tokens.size()); ++i) {
        const NumberToken& t = tokens[i];
        percent = percent || t.kind == NumberToken::Percent;
        if (t.isDigit() && i < pointAt)
            wholePlaces.push_back(i);
        if (t.isDigit() && i > pointAt)
            ++places;
        // A comma groups only after a digit place and before the point, as in "#,##0"; one ahead
        // of the first digit place is plain text.
        if (t.kind == NumberToken::Comma && i < pointAt && digitSeen)
            grouped = true;
        digitSeen = digitSeen || (t.isDigit() && i < pointAt);
    }

    // The percentage is taken before rounding, so 0.075 in "0%" is rounded as 7.5 and shows "8%".
    const RoundedDigits digits = roundedDigits(percent ? value * 100 : value, places);
    if (isZero)
        *isZero = digits.isZero();

    // The digit each whole place shows, right-aligned; what does not fit goes to the first.
    const qsizetype count = qsizetype(wholePlaces.size());
    // With 12 in "0000" the two missing places show 0 and the result is "0012"; in "####" they
    // stay empty and it is "12".
    const qsizetype length = digits.whole.size();
    std::vector<QString> shown(static_cast<size_t>(count));
    for (qsizetype k = 0; k < count; ++k) {
        const qsizetype fromRight = count - 1 - k;
        if (fromRight < length)
            shown[size_t(k)] = digits.whole.at(length - 1 - fromRight);
        else if (tokens[wholePlaces[size_t(k)]].kind == NumberToken::Zero)
            shown[size_t(k)] = QStringLiteral("0");
    }
    // Digits beyond the places are not lost: 1234 in "0" puts "123" before the 4. When the picture
    // has no whole place at all, they are written just before the point or at the end.
    const QString excess = length > count ? digits.whole.left(length - count) : QString();
    if (count > 0)
        shown[0].prepend(excess);

    // The last decimal place shown: every 0 place, and a # place up to the last digit that
    // is not 0.
    qsizetype lastShown = -1;
    {
        qsizetype k = 0;
        for (qsizetype i = pointAt + 1; i < qsizetype(tokens.size()); ++i) {
            if (!tokens[i].isDigit())
                continue;
            // For 1.25 in "0.0##" the fraction is "250", so the last place shown is the second and
            // the result is "1.25". A zero followed by a later digit is kept: 1.005 in "0.###"
            // shows all three decimals.
            if (tokens[i].kind == NumberToken::Zero || digits.fraction.at(k) != QLatin1Char('0'))
                lastShown = k;
            ++k;
        }
    }

    QString out;
    // These bounds tell literals within the number from those around it. With no whole place both
    // equal `pointAt`, so a comma before the point is written as text.
    const qsizetype firstPlace = count > 0 ? wholePlaces.front() : pointAt;
    const qsizetype lastPlace = count > 0 ? wholePlaces.back() : pointAt;
    qsizetype k = 0;
    qsizetype decimal = 0;
    for (qsizetype i = 0; i < qsizetype(tokens.size()); ++i) {
        const NumberToken& t = tokens[i];
        if (i < pointAt) {
            if (t.isDigit()) {
                if (grouped) {
                    // The commas depend on the length of the whole number, so a grouped number is
                    // written in one go at its first place and the other places add nothing.
                    if (k == 0) {
                        QString all;
                        for (const QString& s : shown)
                            all += s;
                        out += groupThousands(all);
                    }
                } else {
                    out += shown[size_t(k)];
                }
                ++k;
            } else if (t.kind == NumberToken::Comma && i > firstPlace) {
                // a thousands mark: written by the grouping
            } else if (!(grouped && i > firstPlace && i < lastPlace)) {
                out += t.kind == NumberToken::Percent ? QStringLiteral("%")
                       : t.kind == NumberToken::Comma ? QStringLiteral(",")
                                                      : t.text;
            }
            continue;
        }
        if (i == pointAt) {
            if (count == 0)
                out += excess;
            // The point is written even if no decimal follows it, so 3 in "0.##" gives "3.".
            out += QLatin1Char('.');
            continue;
        }
        if (t.isDigit()) {
            if (decimal <= lastShown)
                out += digits.fraction.at(decimal);
            ++decimal;
        } else {
            out += t.kind == NumberToken::Percent ? QStringLiteral("%")
                   : t.kind == NumberToken::Comma ? QStringLiteral(",")
                                                  : t.text;
        }
    }
    if (pointAt == qsizetype(tokens.size()) && count == 0)
        out += excess;
    return out;
}

// The named pictures are matched without regard to case or outer blanks. Other text is returned
// untouched, as its blanks may be part of the picture.
QString namedNumberPicture(const QString& picture)
{
    const QString name = picture.trimmed().toLower();
    if (name == QLatin1String("currency"))
        return QStringLiteral("$#,##0.00;($#,##0.00)");
    if (name == QLatin1String("fixed"))
        return QStringLiteral("0.00");
    if (name == QLatin1String("standard"))
        return QStringLiteral("#,##0.00");
    if (name == QLatin1String("percent"))
        return QStringLiteral("0.00%");
    return picture;
}

QString generalNumber(double value)
{
    // At most 15 significant digits and no padding: 2.50 gives "2.5", and a very large value takes
    // an exponent, as in "1E+20".
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e')))
        return text.toUpper();
    return text;
}

// ---- Dates ---------------------------------------------------------------------------

// The length of the run of letter `letter` (without regard to case) at position i.
qsizetype runOf(const QString& picture, qsizetype i, char letter)
{
    // Callers cap the result at their longest field, so the rest of a longer run starts a new
    // field.
    qsizetype n = 0;
    while (i + n < picture.size() && picture.at(i + n).toLower() == QLatin1Char(letter))
        ++n;
    return n;
}

// The length of an am/pm marker at position i: 5 for "am/pm", 3 for "a/p", else 0.
qsizetype halfDayMarkerAt(const QString& picture, qsizetype i)
{
    // Near the end of the picture `mid` returns a shorter text, which matches neither marker, so
    // no bounds test is needed.
    if (picture.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0)
        return 5;
    if (picture.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0)
        return 3;
    return 0;
}

bool hasHalfDayMarker(const QString& picture)
{
    // The marker usually follows the hour, so FormatDate must look for it in the whole picture
    // before it writes an hour. Quoted and escaped text is passed over here as it is there.
    bool quoted = false;
    for (qsizetype i = 0; i < picture.size(); ++i) {
        const QChar c = picture.at(i);
        if (c == QLatin1Char('\\') && !quoted) {
            ++i;
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (!quoted && halfDayMarkerAt(picture, i) > 0) {
            return true;
        }
    }
    return false;
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// ---- Reading -------------------------------------------------------------------------

std::optional<int> monthOfName(const QString& word)
{
    // Three letters are enough to tell the months apart, such as "Jun" from "Jul"; longer
    // beginnings like "Sept" match as well.
    if (word.size() < 3)
        return std::nullopt;
    for (int m = 0; m < 12; ++m) {
        const QString name = QString::fromLatin1(MonthNames[m]);
        if (name.startsWith(word, Qt::CaseInsensitive) && word.size() <= name.size())
            return m + 1;
    }
    return std::nullopt;
}

bool isDayName(const QString& word)
{
    if (word.size() < 3)
        return false;
    for (const char* day : DayNames)
        if (QString::fromLatin1(day).startsWith(word, Qt::CaseInsensitive))
            return true;
    return false;
}

bool allDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!c.isDigit())
            return false;
    return true;
}

// h:mm or h:mm:ss, with an am/pm word (or its letter) given apart.
std::optional<QTime> readClockTime(const QString& clock, QString half)
{
    const QStringList parts = clock.split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    for (const QString& part : parts)
        if (!allDigits(part) || part.size() > 2)
            return std::nullopt;
    int hour = parts.at(0).toInt();
    const int minute = parts.at(1).toInt();
    const int second = parts.size() == 3 ? parts.at(2).toInt() : 0;
    // The hour may have one digit but minutes and seconds need two, so "9:05" is read and "9:5" is
    // refused.
    if (parts.at(1).size() != 2 || (parts.size() == 3 && parts.at(2).size() != 2))
        return std::nullopt;
    half = half.toLower();
    if (!half.isEmpty()) {
        // With a half-day word the hour must be 1 to 12: 12 am becomes 0, 12 pm stays 12 and 2 pm
        // becomes 14. Without one the hour is read on the 24-hour clock.
        if (hour < 1 || hour > 12)
            return std::nullopt;
        if (half == QLatin1String("am") || half == QLatin1String("a"))
            hour = hour == 12 ? 0 : hour;
        else if (half == QLatin1String("pm") || half == QLatin1String("p"))
            hour = hour == 12 ? 12 : hour + 12;
        else
            return std::nullopt;
    }
    // QTime rejects what is out of range, such as hour 24 or minute 60.
    const QTime time(hour, minute, second);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

} // namespace

QString FormatNumber(double value, const QString& picture)
{
    if (picture.trimmed().compare(QLatin1String("General Number"), Qt::CaseInsensitive) == 0 || picture.isEmpty())
        return generalNumber(value);
    const QStringList sections = splitSections(namedNumberPicture(picture));
    const bool negative = value < 0;
    const double size = std::fabs(value);

    bool zero = false;
    // The negative section gets the value without its sign and carries its own mark: -1234.5 in
    // the currency picture gives "($1,234.50)". If the value rounds to zero and there are three
    // sections, this text is dropped and the choice goes on below.
    if (negative && sections.size() >= 2 && !sections.at(1).isEmpty()) {
        const QString text = formatSection(size, sections.at(1), &zero);
        if (!zero || sections.size() < 3)
            return text;
    }
    QString text = formatSection(size, sections.at(0), &zero);
    // Chosen by the rounded value, so 0.001 in a two-decimal picture counts as zero. An empty
    // third section leaves the first section's text.
    if (zero && sections.size() >= 3 && !sections.at(2).isEmpty())
        return formatSection(0, sections.at(2), nullptr);
    // A value that rounded to zero gets no sign, so -0.001 in "0.00" shows "0.00".
    if (negative && !zero && (sections.size() < 2 || sections.at(1).isEmpty()))
        text.prepend(QLatin1Char('-'));
    return text;
}

QString FormatMask(const QString& digits, const QString& mask)
{
    // Text that is no number comes back unchanged. Leading zeros are lost in the conversion but
    // return through the mask's 0 places: "0551234" in "000-0000" gives "055-1234".
    const std::optional<double> number = ConvertToNumber(digits);
    if (!number)
        return digits;
    return FormatNumber(*number, mask);
}

QString FormatDate(const QDateTime& moment, const QString& picture)
{
    const QDate day = moment.date();
    const QTime time = moment.time();
    const bool twelveHour = hasHalfDayMarker(picture);
    // A moment that is no date (a damaged stored date) formats as the picture's literal
    // text alone: every field of it, and the half-day marker, is left out.
    const bool valid = moment.isValid();
    QString out;
    const auto field = [&out, valid](const QString& text) {
        if (valid)
            out += text;
    };
    bool afterHour = false;
    for (qsizetype i = 0; i < picture.size();) {
        const QChar c = picture.at(i);
        // A character outside ASCII becomes 0 here, which matches no field letter, so the default
        // case copies it as it is.
        const char letter = char(c.toLower().unicode() < 128 ? c.toLower().unicode() : 0);
        if (c == QLatin1Char('\\') && i + 1 < picture.size()) {
            out += picture.at(i + 1);
            i += 2;
            continue;
        }
        if (c == QLatin1Char('"')) {
            const qsizetype end = picture.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? picture.size() : end;
            out += picture.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // Tested before the field letters, because the "m" in "am/pm" would otherwise be read as a
        // month. The text is cut from the picture itself, so its case is the picture's: "AM/PM"
        // gives "PM".
        if (const qsizetype marker = halfDayMarkerAt(picture, i)) {
            const bool morning = time.hour() < 12;
            if (marker == 5)
                field(morning ? picture.mid(i, 2) : picture.mid(i + 3, 2));
            else
                field(morning ? picture.mid(i, 1) : picture.mid(i + 2, 1));
            i += marker;
            afterHour = false;
            continue;
        }
        switch (letter) {
        case 'd': {
            const qsizetype n = qMin<qsizetype>(runOf(picture, i, 'd'), 4);
            // The name is looked up for a valid date alone, since an invalid one has day number 0
            // and would index before the table.
            const QString name = valid ? QString::fromLatin1(DayNames[day.dayOfWeek() - 1]) : QString();
            field(n == 1 ? QString::number(day.day()) : n == 2 ? twoDigits(day.day()) : n == 3 ? name.left(3) : name);
            i += n;
            afterHour = false;
            continue;
        }
        case 'm': {
            const qsizetype n = qMin<qsizetype>(runOf(picture, i, 'm'), 4);
            const QString name = valid ? QString::fromLatin1(MonthNames[day.month() - 1]) : QString();
            // One or two letters straight after an hour mean minutes, so "h:mm" shows minutes and
            // "mm/dd" the month. Literals such as ":" leave the flag set, while any other field
            // clears it.
            if (n <= 2 && afterHour)
                field(n == 1 ? QString::number(time.minute()) : twoDigits(time.minute()));
            else
                field(n == 1   ? QString::number(day.month())
                      : n == 2 ? twoDigits(day.month())
                      : n == 3 ? name.left(3)
                               : name);
            i += n;
            afterHour = false;
            continue;
        }
        case 'y': {
            const qsizetype run = runOf(picture, i, 'y');
            // A single "y" is the day of the year. A run of three is taken as two and then one:
            // the short year followed by the day of the year.
            const qsizetype n = run >= 4 ? 4 : run >= 2 ? 2 : 1;
            field(n == 1   ? QString::number(day.dayOfYear())
                  : n == 2 ? twoDigits(((day.year() % 100) + 100) % 100)
                           : QStringLiteral("%1").arg(day.year(), 4, 10, QLatin1Char('0')));
            i += n;
            afterHour = false;
            continue;
        }
        case 'h': {
            const qsizetype n = qMin<qsizetype>(runOf(picture, i, 'h'), 2);
            int hour = time.hour();
            // On the twelve-hour clock 0 and 12 both show 12, and 13 shows 1.
            if (twelveHour)
                hour = hour % 12 == 0 ? 12 : hour % 12;
            field(n == 1 ? QString::number(hour) : twoDigits(hour));
            i += n;
            afterHour = true;
            continue;
        }
        case 'n':
        case 's': {
            const qsizetype n = qMin<qsizetype>(runOf(picture, i, letter), 2);
            const int part = letter == 'n' ? time.minute() : time.second();
            field(n == 1 ? QString::number(part) : twoDigits(part));
            i += n;
            afterHour = false;
            continue;
        }
        default:
            out += c;
            ++i;
        }
    }
    return out;
}

QString FormatDate(const QDate& day, const QString& picture)
{
    return FormatDate(QDateTime(day, QTime(0, 0)), picture);
}

QString FormatDate(double storedDate, const QString& picture)
{
    QDateTime moment = fromStoredDate(storedDate);
    // A time held as a fraction of a day can come out just short of its second. Rounding to the
    // nearest second turns 10:29:59.999 into 10:30:00, where the fields would otherwise show
    // 10:29.
    const int ms = moment.time().msec();
    moment = moment.addMSecs(ms >= 500 ? 1000 - ms : -ms);
    return FormatDate(moment, picture);
}

std::optional<double> ReadDateText(const QString& text, const ProgramClock& clock)
{
    // Words split at blanks and commas; "2:05pm" is "2:05" and "pm".
    QStringList words;
    // The words are then taken in a fixed order: a weekday, a date, a weekday again, a time and
    // its half-day word. Each part may be absent, but there must be a date or a time.
    for (QString word : text.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts)) {
        const qsizetype colon = word.indexOf(QLatin1Char(':'));
        qsizetype split = word.size();
        while (colon >= 0 && split > colon && word.at(split - 1).isLetter())
            --split;
        if (colon >= 0 && split < word.size()) {
            words.append(word.left(split));
            words.append(word.mid(split));
        } else {
            words.append(word);
        }
    }
    qsizetype w = 0;
    // A weekday name is passed over without being compared with the date.
    if (w < words.size() && isDayName(words.at(w)) && !monthOfName(words.at(w)))
        ++w;

    std::optional<QDate> date;
    if (w < words.size() && (words.at(w).contains(QLatin1Char('/')) || words.at(w).contains(QLatin1Char('-')))) {
        const QDate parsed = ParseDateText(words.at(w), clock);
        if (!parsed.isValid())
            return std::nullopt;
        date = parsed;
        ++w;
    } else if (w + 2 < words.size() && monthOfName(words.at(w)) && allDigits(words.at(w + 1))
               && allDigits(words.at(w + 2))) {
        // "Apr 19, 24" has its year resolved by the clock, while a year of three or more digits is
        // taken as written.
        int year = words.at(w + 2).toInt();
        if (words.at(w + 2).size() <= 2)
            year = ResolveTwoDigitYear(year, clock);
        // A day the month does not have, such as February 30, makes an invalid date and the whole
        // text is refused.
        const QDate parsed(year, *monthOfName(words.at(w)), words.at(w + 1).toInt());
        if (!parsed.isValid())
            return std::nullopt;
        date = parsed;
        w += 3;
    }
    // A weekday name may also follow the date ("4/19 Wed").
    if (date && w < words.size() && isDayName(words.at(w)))
        ++w;

    std::optional<QTime> time;
    if (w < words.size() && words.at(w).contains(QLatin1Char(':'))) {
        // Whatever word follows the time is taken as its half-day word, so "2:05 Wed" is refused
        // rather than read as 2:05.
        const QString half = w + 1 < words.size() ? words.at(w + 1) : QString();
        time = readClockTime(words.at(w), half);
        if (!time)
            return std::nullopt;
        w += half.isEmpty() ? 1 : 2;
    }
    // A word left over means the text was not fully understood, so nothing is returned instead of
    // a partial reading.
    if (w != words.size() || (!date && !time))
        return std::nullopt;
    // A date alone is put at midnight and a time alone on 30 December 1899, so both go through the
    // same conversion as a full moment.
    return toStoredDate(QDateTime(date.value_or(QDate(1899, 12, 30)), time.value_or(QTime(0, 0))));
}

} // namespace wf
