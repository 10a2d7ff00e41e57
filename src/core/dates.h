#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace wf {

class DialogHost;
class ProgramClock;

// Typed dates and times as the staff type them into appointment boxes: a day number
// or a month/day, the beginning of the weekday's name and a time frame, such as
// "4/19 WED 9-12" or "19 WED !". Every "today" and "now" comes from the program clock;
// day and month names are English and every format is fixed US-English, whatever the
// machine's locale.
//
// Times in a time frame are read h.mm: the whole part is the hour and the first two
// decimals are the minutes, so 9:30 is 9.3 and 6:59 is 6.59. "!" in the time place
// stands for the whole business day, 9 to 17.
//
// Functions that take `QString&` remove the leading blanks of the caller's variable, as
// the word helpers they are built on do; each has a `const QString&` twin that leaves its
// argument alone.

// The text that stands for "no date", and what the resolving functions give when
// nothing resolves. Stored records compare with it.
inline const QString NoDateText = QStringLiteral("01-01-90");

// ---- Two-digit years ---------------------------------------------------------------
// The one rule for every two-digit year the system reads: the year ending in those digits
// that lies within the 80 years before and the 19 years after the current year. A fixed
// century window would empty every report once the dates pass it.
int ResolveTwoDigitYear(int twoDigits, int currentYear);
int ResolveTwoDigitYear(int twoDigits, const ProgramClock& clock);

// The day a stored "mmddyy" text names, its year read by the rule above; a null date when
// the text is not six digits of a real day. For walks over many records: no QString made.
QDate StoredMmddyyDate(QByteArrayView mmddyy, int currentYear);

// A date written m/d/yy, m/d/yyyy or m/d (this year), with "/" or "-" between the parts.
// Two-digit years go through ResolveTwoDigitYear; the no-date text "01-01-90" is always
// 1 January 1990. A null date when the text is not such a date.
QDate ParseDateText(const QString& text, const ProgramClock& clock);
// True for a date as ParseDateText reads it or a clock time h:mm or h:mm:ss, optionally
// followed by AM or PM.
bool IsDateText(const QString& text, const ProgramClock& clock);

// ---- Resolving typed dates -----------------------------------------------------------

// The nearest date a short typed date means, as "mm/dd/yy", or "01-01-90". The day form
// ("19 W") tries this month, next month and last month; the month form ("4/19 WED") this
// year, next year and last year; the first that exists and falls on a weekday whose name
// begins with the second word is taken (an empty day name matches every weekday).
QString ResolveTypedDate(QString& text, const ProgramClock& clock);
QString ResolveTypedDate(const QString& text, const ProgramClock& clock);

// Exactly two counted words that resolve to a date.
bool IsDateReference(QString& text, const ProgramClock& clock);
bool IsDateReference(const QString& text, const ProgramClock& clock);

// A complete appointment reference: a typed date that resolves, then a time window, a
// clock time or "!" (a fourth word AM/PM is not examined). A pure test: a caller that
// wants a grace period for a window ending in "1" (10-1, which may yet become 10-12)
// waits itself before acting on the answer.
bool IsAppointmentReference(QString& text, const ProgramClock& clock);
bool IsAppointmentReference(const QString& text, const ProgramClock& clock);

// Asks "PLEASE BE SURE" when the typed date resolves far from today (day form: more than
// 25 days; month form: more than 11 month boundaries). True when the user declined (No or
// Cancel), so the caller stops; false when no question was needed, the user answered Yes,
// or the text does not resolve to a date at all.
bool ConfirmDistantDate(QString& text, const ProgramClock& clock, DialogHost& dialogs);
bool ConfirmDistantDate(const QString& text, const ProgramClock& clock, DialogHost& dialogs);

// ---- Time frames ---------------------------------------------------------------------

// The hours of an appointment's time frame (its third word), in the h.mm reading, on a
// 24-hour clock: "10-1" is 10 to 13, "6-9" 18 to 21, "9-11 PM" 21 to 23, "!" 9 to 17.
// A single time has no `to`.
struct AppointmentHours {
    double from = 0;
    std::optional<double> to;
};
AppointmentHours GetAppointmentHours(const QString& text);

// ":" turned into "." ("9:30" becomes "9.30"); any other character that is not a digit
// turns the whole text into "0". The variable is changed too.
QString NormalizeTypedTime(QString& text);
QString NormalizeTypedTime(const QString& text);

// A time of day: no "-", and the h.mm value lies from 1 to 23.59 (minutes are not checked).
bool IsTimeOfDay(const QString& text);
// Two times of day joined by the first "-" after the first character.
bool IsTimeWindow(const QString& text);
// A time of day with ":" and exactly two minute digits below 60 behind it ("9:30").
bool IsClockTime(const QString& text);

// ---- Date and time texts ---------------------------------------------------------------
// Date arguments are stored dates: days since 30 December 1899, the time as the fraction.

// "m/d/yy" (4/19/00); empty for a date of 0 or before.
QString FormatShortDate(double date);
// "m/d/yy h:mm am" (4/19/00 2:05 pm); empty for a date of 0 or before.
QString FormatShortDateTime(double date);
// Hours and minutes, each at least two digits: 135 gives "02:15", 6000 "100:00".
QString FormatMinutesAsHours(int minutes);
// The time from one time of day to another as hours:minutes ("9:00" to "11:30" is "02:30");
// a span that passes twelve o'clock counts forward ("10:30" to "2:15" is "03:45"). Empty
// when either is not a time of day; "00:00" when one cannot be read as a clock time.
QString GetElapsedTimeText(const QString& from, const QString& to);

// Every "/" replaced by "-" (04/19/00 becomes 04-19-00, the shape of the no-date text).
// The variable is changed too.
QString ConvertSlashesToDashes(QString& text);

// Capitalised words, but a leading quick-entry client abbreviation before the first "/"
// (else "-") stays as typed: "ABC/MAIN OFFICE" gives "ABC/Main Office".
QString ProperCaseWithAbbreviation(const QString& text,
                                   const std::function<bool(const QString&)>& isHvcAbbreviation);

} // namespace wf
