#pragma once

#include <QString>

#include <optional>

namespace wf {

class ProgramClock;

// ---- Numbers -------------------------------------------------------------------

// The general conversion of a text to a number, the one every numeric test below means:
// blanks around the number, a sign, a "$", thousands separators in the whole part, one decimal
// point and an exponent ("e" or "E" with an optional sign) are accepted. An empty or all-blank
// text, and one whose value overflows a double, is no number. The locale plays no part.
std::optional<double> ConvertToNumber(const QString& text);
bool IsNumeric(const QString& text);

// Numeric without a fractional part ("12", "12.0", "-3", "1,234").
bool IsWholeNumber(const QString& value);
// Numeric with at most two characters after its first ".".
bool IsMoneyText(const QString& text);
// A whole number written in 5 or 6 characters (the length of the text as passed).
bool IsInvoiceNumber(const QString& text);
// Empty for 0; otherwise at least five digits with leading zeros ("00123").
QString FormatInvoiceNumber(qint64 number);
// The smallest whole number not below it (2.1 gives 3, -2.5 gives -2).
qint32 RoundUp(double number);
// a / b rounded up; a result of 0 becomes 1, so a page count is never 0. b must be positive.
qint32 DivideRoundingUp(double a, double b);
// Reads the number at the start of a text after removing its commas, ignoring blanks, tabs and
// line feeds anywhere ("1,234.50 total" gives 1234.5); 0 when no number starts it.
double ParseNumberWithCommas(const QString& text);
// Hours written as h.mm to decimal hours (1.30 gives 1.5).
double ConvertHoursMinutesToDecimal(double hoursMinutes);
// The program clock's present moment as "m/d/yy h:mm" on a 24-hour clock ("3/8/05 14:07").
QString FormatNowStamp(const ProgramClock& clock);
// "st", "nd", "rd" or "th" for a number; empty for a text that is not numeric.
QString GetOrdinalSuffix(const QString& value);
QString GetOrdinalSuffix(qint64 number);
// The word for a count: "was"/"were", "this"/"these", else the word with "s" above 1.
QString MakePlural(const QString& word, qint32 count);
// The first character's code lies from 65 ("A") to 122 ("z").
bool StartsWithLetter(const QString& text);
// "Voice", "Fax", "Lmor" or "InPrsn" for the contact letters V, F, L and I (either
// case); empty otherwise.
QString GetContactModeName(const QString& letter);

// ---- Amounts kept in 4-byte numbers ------------------------------------------------

// The largest amount a file's 4-byte number (a single-precision float) holds to the cent:
// every amount of whole cents up to it, of either sign, reads back as typed; from
// 131,072.01 on, the float's steps are wider than a cent and an amount would be stored
// as another.
inline constexpr double LargestSingleAmount = 131072.0;
// Whether an amount, taken to the cent, is one such a number holds as it stands.
bool FitsSingleAmount(double amount);
// The refusal of an amount that does not fit, naming the largest amount taken.
QString SingleAmountRefusal();

// ---- Telephones and zip codes ------------------------------------------------------

// After trimming and removing dashes (of two adjacent dashes only the first), numeric and 7, 10
// or 11 characters long.
bool IsTelephoneNumber(const QString& text);
// Seven digits as "555-1234", ten as "555-123-4567"; anything else unchanged.
QString FormatTelephoneDashes(const QString& digits);
// A stored telephone "number|extension" into its two trimmed parts; without a bar the extension
// is empty.
void SplitTelephoneAndExtension(const QString& stored, QString& number, QString& extension);
// The same into two boxes (anything with setText, such as text boxes).
template <typename Box>
    requires requires(Box& box) { box.setText(QString()); }
void SplitTelephoneAndExtension(const QString& stored, Box& numberBox, Box& extensionBox)
{
    QString number;
    QString extension;
    SplitTelephoneAndExtension(stored, number, extension);
    numberBox.setText(number);
    extensionBox.setText(extension);
}

// Five digits, or five digits, "-" and four digits; or any other length whose first character
// alone is not numeric and whose rest is (" 12345").
bool IsZipCode(const QString& text);
// The five-digit zip code at the end of a city line ("MAPLETON, ST 12345"), or empty. The line
// needs a comma after its third character; the zip is the second word behind it.
QString GetZipFromCityLine(const QString& cityLine);

// ---- Names ---------------------------------------------------------------------

// The last name (1), first name (2) or middle name (3) of a name stored last name first
// ("Smith, John Allen"). The variable is trimmed and, when the name has a comma from its
// third character on, left holding what follows the comma without its leading blanks. A name
// without a middle name gives its first name as its middle name too.
QString GetNamePart(int part, QString& name);
QString GetNamePart(int part, const QString& name);
// "Smith, John A" as "John Smith"; a name without a comma is cut at a gap of two blanks.
QString ConvertToFirstLast(const QString& name);
// The last name of a name line, without a bracketed note or further detail behind a gap.
QString GetSurname(const QString& nameLine);

// A number as grid texts and house numbers count them: digits with an optional sign
// and one decimal point, blanks around allowed. An empty text is no number.
std::optional<double> PlainNumberValue(const QString& text);

} // namespace wf
