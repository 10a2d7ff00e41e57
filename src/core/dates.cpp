/*
 * Reads dates and times as users type them, checks them, and formats dates, times and spans for
 * display. Two readings of a date stand side by side: one takes month/day/year texts, the other
 * takes a day or month/day with a weekday name and looks for the nearby date where both agree. The
 * second reading feeds the reference checks and the question about distant dates, with a fixed
 * text standing for "no date" in between. Today's date comes from the caller's clock, and nothing
 * is kept between calls but constant tables and one compiled pattern. Functions taking a
 * modifiable text have twins that work on a copy.
 */
#include "core/dates.h"

#include "core/format.h"
#include "core/numbers.h"
#include "core/records.h"
#include "core/text.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <QRegularExpression>
#include <QTime>

#include <array>
#include <cmath>
#include <vector>

namespace wf {

namespace {

// Monday comes first because QDate counts weekdays from 1 for Monday to 7 for Sunday; weekdayName
// depends on this order.
const std::array<QString, 7> WeekdayNames = {
    QStringLiteral("Monday"), QStringLiteral("Tuesday"),  QStringLiteral("Wednesday"), QStringLiteral("Thursday"),
    QStringLiteral("Friday"), QStringLiteral("Saturday"), QStringLiteral("Sunday")};

const std::array<QString, 12> MonthNames = {
    QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),     QStringLiteral("April"),
    QStringLiteral("May"),     QStringLiteral("June"),     QStringLiteral("July"),      QStringLiteral("August"),
    QStringLiteral("September"), QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};

QString weekdayName(const QDate& day)
{
    // The day must be valid: a null QDate has weekday 0, and the index would leave the table.
    // Callers check validity first, and the same holds for monthName.
    return WeekdayNames[size_t(day.dayOfWeek() - 1)];
}

QString monthName(const QDate& day)
{
    return MonthNames[size_t(day.month() - 1)];
}

bool isDigits(const QString& text)
{
    // Without this test an empty text would pass the loop and count as digits.
    if (text.isEmpty())
        return false;
    for (const QChar ch : text) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    }
    return true;
}

// A run of digits as a number, or nothing when it is empty, holds anything else or
// is too long to be a day, month or year.
std::optional<int> digitsValue(const QString& text)
{
    // The limit of six digits also keeps toInt from overflowing.
    if (!isDigits(text) || text.size() > 6)
        return std::nullopt;
    return text.toInt();
}

// A clock time h:mm or h:mm:ss (24-hour, or 12-hour with AM/PM behind it).
std::optional<QTime> parseClockTime(const QString& text)
{
    // The groups are hour, minute, optional seconds and the first letter of an optional marker, so
    // "3:05p" and "3:05 PM" read alike. Being static, the pattern is compiled once.
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2}))?(?: *([AaPp])[Mm]?)?$"));
    const QRegularExpressionMatch match = pattern.match(TrimBlanks(text));
    if (!match.hasMatch())
        return std::nullopt;
    int hour = match.captured(1).toInt();
    const int minute = match.captured(2).toInt();
    const int second = match.captured(3).isEmpty() ? 0 : match.captured(3).toInt();
    const QString marker = match.captured(4).toUpper();
    if (!marker.isEmpty()) {
        // With a marker the hour is on a 12-hour dial, so "0:30 AM" and "13:00 PM" are refused.
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // The remainder turns 12 into 0 before the afternoon is added: 12 AM gives 0, 12 PM gives
        // 12 and 3 PM gives 15.
        hour = (hour % 12) + (marker == QLatin1String("P") ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return QTime(hour, minute, second);
}

// The parts of a date text: month, day and the year as written (empty without one).
struct DateParts {
    int month = 0;
    int day = 0;
    QString year;
};

// Only splits and checks the shape; "13/45" passes here and is turned down later, when
// ParseDateText builds a QDate from it.
std::optional<DateParts> splitDateText(const QString& text)
{
    const QString trimmed = TrimBlanks(text);
    const bool slash = trimmed.contains(QLatin1Char('/'));
    const bool dash = trimmed.contains(QLatin1Char('-'));
    // Equal flags mean that neither separator occurs or that both do, so a mixed text such as
    // "3/4-25" is refused.
    if (slash == dash)
        return std::nullopt;
    const QStringList parts = trimmed.split(slash ? QLatin1Char('/') : QLatin1Char('-'));
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    const auto month = digitsValue(parts[0]);
    const auto day = digitsValue(parts[1]);
    if (!month || !day)
        return std::nullopt;
    DateParts result{*month, *day, parts.size() == 3 ? parts[2] : QString()};
    if (parts.size() == 3) {
        // A written year has one, two or four digits; three digits, or an empty part after a
        // trailing separator, make the whole text no date.
        const int digits = int(result.year.size());
        if (!isDigits(result.year) || (digits != 1 && digits != 2 && digits != 4))
            return std::nullopt;
    }
    return result;
}

// The typed name may be any beginning of the weekday's name: "T" fits both Tuesday and Thursday,
// and an empty name fits every day. The order of the candidates then decides which date wins.
bool weekdayMatches(const QDate& day, const QString& typedName)
{
    const QString name = weekdayName(day);
    if (typedName.size() > name.size())
        return false;
    return EqualsNoCase(name.left(typedName.size()), typedName);
}

// Whether a text holds `ch` at its second character or later.
bool holdsAfterFirst(const QString& text, QChar ch)
{
    return text.indexOf(ch, 1) >= 1;
}

// The date a typed date resolves to, null when none does.
QDate resolveTypedDateValue(QString& text, const QDate& today)
{
    // The first word is a day or month/day, and the second is the weekday that picks among the
    // candidates.
    const QString first = GetFirstWord(text);
    const QString typedDay = GetSecondWord(text);

    struct Candidate {
        int year;
        int month;
        int day;
    };
    // The order is the preference, since the first candidate that exists and falls on the typed
    // weekday is returned: the current month or year, then the next, then the previous.
    std::vector<Candidate> candidates;
    const bool dayForm = IsWholeNumber(first);
    if (dayForm) {
        const auto dayNumber = digitsValue(first);
        const QDate thisMonth(today.year(), today.month(), 1);
        // With today 3/10/2025, "15 Tue" skips March 15, a Saturday, and gives April 15. addMonths
        // carries over the turn of the year.
        for (const int shift : {0, 1, -1}) {
            const QDate month = thisMonth.addMonths(shift);
            // A number that digitsValue refuses becomes day 0, which the validity test below
            // drops.
            candidates.push_back({month.year(), month.month(), dayNumber.value_or(0)});
        }
    } else if (holdsAfterFirst(first, QLatin1Char('/'))) {
        // Exactly two parts are wanted; with a year typed as well, month and day stay 0 and no
        // candidate survives. The weekday settles the year: "7/4 Fri" typed in 2024 gives 2025, as
        // July 4, 2024 is a Thursday.
        const QStringList parts = first.split(QLatin1Char('/'));
        const auto month = parts.size() == 2 ? digitsValue(parts[0]) : std::nullopt;
        const auto day = parts.size() == 2 ? digitsValue(parts[1]) : std::nullopt;
        for (const int shift : {0, 1, -1})
            candidates.push_back({today.year() + shift, month.value_or(0), day.value_or(0)});
    }

    for (size_t i = 0; i < candidates.size(); ++i) {
        const Candidate& c = candidates[i];
        // Drops days the month doesn't have, such as February 29 outside a leap year, before a
        // weekday is asked for.
        if (!QDate::isValid(c.year, c.month, c.day))
            continue;
        const QDate date(c.year, c.month, c.day);
        if (!weekdayMatches(date, typedDay))
            continue;
        // In a year without 29 February, a day of February and the same day of March
        // share their weekday; prefer the one nearer to today.
        if (dayForm && i == 0 && !QDate::isLeapYear(today.year())) {
            // On 2/26/2025, "10 Mon" fits February 10, 16 days back; it is passed over and the
            // next candidate, March 10, is taken.
            if (today.month() == 2 && date.daysTo(today) > 5)
                continue;
            // On 3/3/2025, "28 Fri" fits March 28, 25 days ahead; it is passed over, April 28 is a
            // Monday, and February 28 is taken.
            if (today.month() == 3 && today.daysTo(date) > 23)
                continue;
        }
        return date;
    }
    return QDate();
}

QString resolvedText(const QDate& date)
{
    // IsDateReference and IsAppointmentReference compare with this same text to learn that nothing
    // was resolved.
    if (!date.isValid())
        return NoDateText;
    return FormatDate(date, QStringLiteral("mm/dd/yy"));
}

// An end of a time window may be a bare hour, but once it has a colon its minutes must be right:
// "9" and "9:30" pass, "9:75" does not.
bool endIsAcceptable(const QString& end)
{
    return !holdsAfterFirst(end, QLatin1Char(':')) || IsClockTime(end);
}

} // namespace

// ---- Two-digit years ---------------------------------------------------------------

int ResolveTwoDigitYear(int twoDigits, int currentYear)
{
    // Anything outside 0 to 99 is taken as a full year and returned unchanged.
    if (twoDigits < 0 || twoDigits > 99)
        return twoDigits;
    // The result lies in the hundred years from 80 before the current year to 19 after it. In 2025
    // that is 1945 to 2044: 50 gives 1950, while 30 first gives 1930, is too early and becomes
    // 2030.
    const int earliest = currentYear - 80;
    int year = earliest - (((earliest % 100) + 100) % 100) + twoDigits;
    if (year < earliest)
        year += 100;
    return year;
}

int ResolveTwoDigitYear(int twoDigits, const ProgramClock& clock)
{
    return ResolveTwoDigitYear(twoDigits, clock.today().year());
}

QDate StoredMmddyyDate(QByteArrayView mmddyy, int currentYear)
{
    // Only the first six bytes are read; a shorter field or one with a non-digit among them gives
    // a null date.
    if (mmddyy.size() < 6)
        return {};
    int digits[6];
    for (int i = 0; i < 6; ++i) {
        const char c = mmddyy[i];
        if (c < '0' || c > '9')
            return {};
        digits[i] = c - '0';
    }
    // The order is month, day, year: "070425" read in 2025 is July 4, 2025. Impossible days give
    // an invalid QDate, so callers must test the result.
    return QDate(ResolveTwoDigitYear(digits[4] * 10 + digits[5], currentYear), digits[0] * 10 + digits[1],
                 digits[2] * 10 + digits[3]);
}

QDate ParseDateText(const QString& text, const ProgramClock& clock)
{
    const auto parts = splitDateText(text);
    if (!parts)
        return QDate();
    // A text without a year means the current year, even if that day is long past.
    int year = clock.today().year();
    if (!parts->year.isEmpty()) {
        year = parts->year.toInt();
        if (parts->year.size() <= 2) {
            // 1/1/90 stays in 1990 whatever the current year; the sliding window would move it to
            // 2090 from 2071 on.
            const bool noDate = parts->month == 1 && parts->day == 1 && year == 90;
            year = noDate ? 1990 : ResolveTwoDigitYear(year, clock);
        }
    }
    return QDate(year, parts->month, parts->day);
}

bool IsDateText(const QString& text, const ProgramClock& clock)
{
    // A clock time alone counts too, so true doesn't promise that ParseDateText yields a valid
    // date.
    return parseClockTime(text).has_value() || ParseDateText(text, clock).isValid();
}

// ---- Resolving typed dates -----------------------------------------------------------

QString ResolveTypedDate(QString& text, const ProgramClock& clock)
{
    return resolvedText(resolveTypedDateValue(text, clock.today()));
}

QString ResolveTypedDate(const QString& text, const ProgramClock& clock)
{
    // The modifiable copy selects the other overload; passing the constant text on would call this
    // function again without end. The other twins below rely on the same thing.
    QString copy = text;
    return ResolveTypedDate(copy, clock);
}

bool IsDateReference(QString& text, const ProgramClock& clock)
{
    if (CountWords(text) != 2)
        return false;
    return ResolveTypedDate(text, clock) != NoDateText;
}

bool IsDateReference(const QString& text, const ProgramClock& clock)
{
    QString copy = text;
    return IsDateReference(copy, clock);
}

bool IsAppointmentReference(QString& text, const ProgramClock& clock)
{
    // Two words name the date, so a time needs at least a third.
    if (CountWords(text) <= 2)
        return false;
    if (ResolveTypedDate(text, clock) == NoDateText)
        return false;
    const QString time = GetAppointmentTimePart(text);
    if (time == QLatin1String("!"))
        return true;
    const bool window = IsTimeWindow(time);
    // A single time must have its minutes here: "9:00" passes and "9" does not, though "9-11"
    // passes as a window.
    if (!window && !IsClockTime(time))
        return false;
    if (!window)
        return true;
    const int dash = int(time.indexOf(QLatin1Char('-'), 1));
    // IsTimeWindow lets wrong minutes through, so each end is checked again: "9-11:30" is
    // accepted, "9-11:75" is not.
    return endIsAcceptable(time.left(dash)) && endIsAcceptable(time.mid(dash + 1));
}

bool IsAppointmentReference(const QString& text, const ProgramClock& clock)
{
    QString copy = text;
    return IsAppointmentReference(copy, clock);
}

// True means the user was asked and did not answer Yes, so the date should not be taken; false
// means it was near, confirmed, or no date at all.
bool ConfirmDistantDate(QString& text, const ProgramClock& clock, DialogHost& dialogs)
{
    const QDate today = clock.today();
    const QDate resolved = resolveTypedDateValue(text, today);
    // A text that names no date has no distance to warn about.
    if (!resolved.isValid())
        return false;

    QString note;
    if (holdsAfterFirst(text, QLatin1Char('/'))) {
        // Counts calendar months and ignores the days. From March 2025, February 2026 is 11 months
        // off and raises no question; March 2026 is 12 and does.
        const int months = (resolved.year() - today.year()) * 12 + resolved.month() - today.month();
        const QString head = QStringLiteral("Year '%1' -- all of some %2 months ").arg(resolved.year()).arg(std::abs(months));
        if (months > 11)
            note = head + QStringLiteral("from now");
        else if (months < -11)
            note = head + QStringLiteral("ago");
    } else {
        // A day without a month lands at most in a neighbouring month, so distance is measured in
        // days here: up to 25 either way passes unasked.
        const qint64 days = today.daysTo(resolved);
        const QString head = QStringLiteral("month of %1 -- %2 days ").arg(monthName(resolved)).arg(std::abs(days));
        if (days > 25)
            note = head + QStringLiteral("from now");
        else if (days < -25)
            note = head + QStringLiteral("ago");
    }
    if (note.isEmpty())
        return false;

    const QString message = QStringLiteral("The nearest to now that  '") + GetFirstWord(text) + QLatin1Char(' ') +
                            GetSecondWord(text) + QStringLiteral("'  falls in the calendar is in the ") + note +
                            QStringLiteral(".  Is this really what you intend?");
    const Answer answer = dialogs.message(message, Buttons::YesNoCancel, Icon::Question, QStringLiteral("PLEASE BE SURE"));
    return answer != Answer::Yes;
}

bool ConfirmDistantDate(const QString& text, const ProgramClock& clock, DialogHost& dialogs)
{
    QString copy = text;
    return ConfirmDistantDate(copy, clock, dialogs);
}

// ---- Time frames ---------------------------------------------------------------------

AppointmentHours GetAppointmentHours(const QString& text)
{
    // Hours come back as hour.minutes, not as fractions of an hour: "9:30" becomes 9.30, meaning
    // half past nine.
    const QString time = ReplaceAll(GetNthWord(text, 3), QStringLiteral(":"), QStringLiteral("."));
    if (time == QLatin1String("!"))
        return {9, 17};

    enum class Marker { None, Am, Pm };
    const QString word = TrimBlanks(GetNthWord(text, 4));
    Marker marker = Marker::None;
    if (EqualsNoCase(word, QStringLiteral("AM")) || EqualsNoCase(word, QStringLiteral("A")))
        marker = Marker::Am;
    else if (EqualsNoCase(word, QStringLiteral("PM")) || EqualsNoCase(word, QStringLiteral("P")))
        marker = Marker::Pm;

    const int dash = int(time.indexOf(QLatin1Char('-'), 1));
    if (dash >= 1) {
        double from = ParseNumberWithCommas(time.left(dash));
        double to = ParseNumberWithCommas(time.mid(dash + 1));
        // Without a marker, a window starting before 7 is taken as afternoon: "1-3" gives 13 to 17
        // less 2, that is 13 to 15. One starting later moves only an end that would precede it:
        // "8-5" gives 8 to 17.
        if (marker == Marker::Pm || (marker == Marker::None && from < 7)) {
            from += 12;
            to += 12;
        } else if (marker == Marker::None && to < from) {
            to += 12;
        }
        return {from, to};
    }

    double from = ParseNumberWithCommas(time);
    // A single time without a marker is taken as afternoon up to 6:59: "6:30" gives 18.30, while
    // "7:00" stays 7.
    if ((marker == Marker::None && from <= 6.59) || marker == Marker::Pm)
        from += 12;
    return {from, std::nullopt};
}

QString NormalizeTypedTime(QString& text)
{
    const int length = int(text.size());
    // Any character but a digit or colon, a typed point included, turns the whole text into "0".
    // The loop must stop then, because the text is now shorter than the length taken at the start.
    for (int i = 0; i < length && text != QLatin1String("0"); ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char(':'))
            text[i] = QLatin1Char('.');
        else if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            text = QStringLiteral("0");
    }
    return text;
}

QString NormalizeTypedTime(const QString& text)
{
    QString copy = text;
    return NormalizeTypedTime(copy);
}

bool IsTimeOfDay(const QString& text)
{
    if (text.contains(QLatin1Char('-')))
        return false;
    const double value = ParseNumberWithCommas(NormalizeTypedTime(text));
    // The "0" of a refused text falls below 1, and so does a time such as "0:30". Minutes aren't
    // checked: "9:75" passes here and fails only in IsClockTime.
    return value >= 1 && value <= 23.59;
}

bool IsTimeWindow(const QString& text)
{
    const int dash = int(text.indexOf(QLatin1Char('-'), 1));
    if (dash < 1)
        return false;
    // A second dash ends up in the right-hand part, where IsTimeOfDay refuses it.
    return IsTimeOfDay(text.left(dash)) && IsTimeOfDay(text.mid(dash + 1));
}

bool IsClockTime(const QString& text)
{
    if (!IsTimeOfDay(text))
        return false;
    const int colon = int(text.indexOf(QLatin1Char(':'), 1));
    if (colon < 1)
        return false;
    const QString minutes = text.mid(colon + 1);
    // Minutes need both digits, so "9:5" is no clock time.
    return minutes.size() == 2 && ParseNumberWithCommas(minutes) < 60;
}

// ---- Date and time texts ---------------------------------------------------------------

QString FormatShortDate(double date)
{
    if (date <= 0)
        return QString();
    return FormatDate(date, QStringLiteral("m/d/yy"));
}

QString FormatShortDateTime(double date)
{
    if (date <= 0)
        return QString();
    return FormatDate(date, QStringLiteral("m/d/yy h:nn am/pm"));
}

QString FormatMinutesAsHours(int minutes)
{
    return FormatNumber(minutes / 60, QStringLiteral("00")) + QLatin1Char(':')
           + FormatNumber(minutes % 60, QStringLiteral("00"));
}

QString GetElapsedTimeText(const QString& from, const QString& to)
{
    // Texts that are no time of day give an empty result, while those that pass but lack minutes,
    // such as "9", fail the parsing below and give "00:00".
    if (!IsTimeOfDay(from) || !IsTimeOfDay(to))
        return QString();
    const auto start = parseClockTime(from);
    const auto end = parseClockTime(to);
    if (!start || !end)
        return FormatMinutesAsHours(0);
    const auto minutesOf = [](const QTime& t) { return t.hour() * 60 + t.minute(); };
    // From 11:30 to 1:15 is -615 minutes, and one turn of 720 makes it 105, "01:45". From 22:00 to
    // 1:00 is -1260 and takes both turns to reach 180. Two are enough, as the difference is never
    // below -1439.
    int minutes = minutesOf(*end) - minutesOf(*start);
    // Times are typed on a 12-hour reading: a span that passes twelve o'clock (and, for
    // 24-hour times, midnight) counts forward.
    for (int turn = 0; turn < 2 && minutes < 0; ++turn)
        minutes += 12 * 60;
    return FormatMinutesAsHours(minutes);
}

QString ConvertSlashesToDashes(QString& text)
{
    // Changes the caller's text as well as returning it.
    text.replace(QLatin1Char('/'), QLatin1Char('-'));
    return text;
}

QString ProperCaseWithAbbreviation(const QString& text,
                                   const std::function<bool(const QString&)>& isHvcAbbreviation)
{
    QChar separator;
    // A slash takes precedence over a dash, and the text is split at the first one only; later
    // separators stay in the rest and go through ProperCase with it.
    if (text.contains(QLatin1Char('/')))
        separator = QLatin1Char('/');
    else if (text.contains(QLatin1Char('-')))
        separator = QLatin1Char('-');
    else
        return ProperCase(text);
    const int at = int(text.indexOf(separator));
    const QString head = text.left(at);
    const QString rest = text.mid(at + 1);
    // The test of the function itself comes first because calling an empty std::function throws;
    // without one, the head is cased like the rest.
    const bool keepHead = isHvcAbbreviation && isHvcAbbreviation(head);
    return (keepHead ? head : ProperCase(head)) + separator + ProperCase(rest);
}

} // namespace wf
