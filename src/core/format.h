#pragma once

#include <QString>

#include <optional>

class QDate;
class QDateTime;

namespace wf {

class ProgramClock;

// Numbers, dates and masks written by picture, the way every printed and stored text of
// the system has always been written: fixed US English ("$", ",", ".", English day and
// month names, AM/PM), never the machine's locale.

// ---- Numbers -------------------------------------------------------------------------
// A picture holds up to three sections split by ";": positive (and the only one, with a
// "-" put in front of the result for a negative value), negative (written for the value
// without its sign), zero. In a section:
//   0   a digit, or 0 where the number has none ("00000" writes 5 as "00005");
//   #   a digit, or nothing ("#0" writes 0.5 as "1", "#.0#" writes 0 as ".0");
//   .   the decimal point (the first one); the number is rounded half away from zero at
//       the last 0 or # behind it, and a # there drops a trailing zero;
//   ,   between the digit places before the point: thousands separators ("#,##0");
//   %   the value is counted in hundredths and "%" written;
//   \x  the character x; "text" the text; any other character stands as written ("$").
// Digits beyond the places before the point are all written at the first of them. A value
// that rounds to zero is written without a sign.
// Named pictures (without regard to letter case): "Currency" ($1,234.50, negatives in
// parentheses), "Fixed" (0.00), "Standard" (#,##0.00), "Percent" (0.00%) and
// "General Number" (the number as it is, without separators).
QString FormatNumber(double value, const QString& picture);

// ---- Masks ---------------------------------------------------------------------------
// Digits set into a picture of 0 and # places and literals, right-aligned as a number is:
// "041900" in "00/00/00" is "04/19/00". A text that is not numeric is given back as it is.
QString FormatMask(const QString& digits, const QString& mask);

// ---- Dates and times -----------------------------------------------------------------
// Letters without regard to case:
//   d dd ddd dddd       day 5, 05, Mon, Monday     y        day of the year
//   m mm mmm mmmm       month 4, 04, Apr, April    yy yyyy  year 00, 2000
//   h hh                hour 2, 02                 n nn     minute 5, 05
//   s ss                second 7, 07
//   am/pm AM/PM a/p A/P a 12-hour clock and the half of the day, in the letters written
//                       ("am/pm" gives "pm", "AM/PM" gives "PM")
// m and mm straight after h or hh (literals between) are the minutes: "h:mm" is "2:05".
// Without am/pm the hours run 0 to 23. "\x" and "text" are literals, as is any other
// character ("/", ":", ",", blanks).
QString FormatDate(const QDateTime& moment, const QString& picture);
QString FormatDate(const QDate& day, const QString& picture);
// A stored date: days since 30 December 1899 with the time as the fraction, shown to the
// nearest second.
QString FormatDate(double storedDate, const QString& picture);

// ---- Reading back --------------------------------------------------------------------
// A date and/or time as the pictures above write them, back to a stored date: an
// optional weekday name ("Mon", "Monday", with or without a comma); a date as m/d/yy,
// m/d/yyyy, m/d (this year), "-" for "/", or "Apr 19, 2000" / "April 19 2000"; then an
// optional time h:mm or h:mm:ss with an optional am/pm, AM/PM, a or p. Two-digit years go
// through ResolveTwoDigitYear. A time alone is on day 0 (30 December 1899), a date alone
// at midnight. Nothing when the text is not such a date or time.
std::optional<double> ReadDateText(const QString& text, const ProgramClock& clock);

} // namespace wf
