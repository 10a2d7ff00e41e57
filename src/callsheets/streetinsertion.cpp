/*
 * Finds the streets whose names begin with a key, lays them out as fixed-width list lines and
 * reads a chosen line back into its parts. Further functions judge how far a house number lies
 * outside a street's known range, choose and word the question to ask, and build the address and
 * city box texts. The functions keep no state between calls; the caller carries the line, the
 * distance and the answers from one step to the next.
 */
#include "callsheets/streetinsertion.h"

#include "core/numbers.h"
#include "core/text.h"
#include "files/streets.h"

#include <cmath>

namespace wf {

namespace {

// The city initials start right after the name, so the fixed offsets in ReadStreetMatchLine depend
// on this width.
constexpr int StreetLineNameWidth = 28;

// Whole number without decimals or exponent, as it goes into a message.
QString numberText(double number)
{
    return QString::number(number, 'f', 0);
}

} // namespace

StreetMatches FindStreetMatches(const RecordSource& streetList, const QString& key)
{
    StreetMatches matches;
    const StreetNameRange range = FindStreetNameRange(streetList, key);
    // A first record beyond the last means an empty range; the result then keeps its zero count
    // and has no lines.
    if (range.first > range.last)
        return matches;
    matches.first = range.first;
    matches.last = range.last;
    matches.count = range.last - range.first + 1;
    if (matches.count == 1) {
        // One record left by the halving is a match only when its name really begins
        // with the key: the comparison over the shorter length lets a longer key pass.
        const StreetRecord only = StreetRecord::fromBytes(streetList.record(range.first));
        // With a single record named "OAK" and the key "OAKLAND", the shorter-length comparison
        // sees "OAK" twice and agrees; this test rejects it and resets first, last and count as
        // well.
        if (!only.StreetName.startsWith(key, Qt::CaseInsensitive)) {
            matches = StreetMatches{};
            return matches;
        }
        matches.lines.append(StreetMatchLine(only));
        return matches;
    }
    // The count stays the full number of matches while the lines are capped: 200 matches give 151
    // street lines and the closing notice, 152 lines in all. A caller must not use the count as
    // the number of lines.
    const qint64 shown = std::min<qint64>(matches.count, StreetListMaxLines);
    for (qint64 n = range.first; n < range.first + shown; ++n)
        matches.lines.append(StreetMatchLine(StreetRecord::fromBytes(streetList.record(n))));
    if (matches.count > StreetListMaxLines)
        matches.lines.append(TooManyStreetsLine);
    return matches;
}

QString StreetMatchLine(const StreetRecord& street)
{
    // Counted from 0, the columns start at 28 for the initials, 32 for the zip and 38 for the
    // grid, with blanks at 31 and 37. ReadStreetMatchLine cuts at the same places, so a change of
    // layout has to be made in both.
    return PadToLength(street.StreetName, StreetLineNameWidth) + PadToLength(street.City, 3) + QLatin1Char(' ')
           + PadToLength(street.Zip, 5) + QLatin1Char(' ') + street.gridText();
}

StreetMatchLineParts ReadStreetMatchLine(const QString& line)
{
    StreetMatchLineParts parts;
    parts.street = TrimBlanks(line.left(StreetLineNameWidth));
    parts.initials = line.mid(28, 3);
    parts.zip = line.mid(32, 5);
    parts.grid = line.mid(38);
    return parts;
}

QString CityNameOfCityText(const QString& cityText)
{
    // Without a comma the whole text is the city name.
    return TrimBlanks(cityText.section(QLatin1Char(','), 0, 0));
}

QString StateCodeOfCityText(const QString& cityText)
{
    // Takes what stands between the first and second comma; without a comma the state code is
    // empty.
    return TrimBlanks(cityText.section(QLatin1Char(','), 1, 1));
}

std::optional<QString> HouseNumberToCheck(const QString& firstWord)
{
    QString number = firstWord;
    // The search starts at the second character, so "120-B" is cut to "120" while a dash in front
    // stays part of the text that is tested as a number.
    const qsizetype dash = number.indexOf(QLatin1Char('-'), 1);
    if (dash > 0)
        number = number.left(dash);
    if (!IsNumeric(number))
        return std::nullopt;
    return number;
}

double RangeDistance(double number, qint32 low, qint32 high)
{
    // For a range of 100 to 198, number 90 gives 10 and number 205 gives 7; both ends count as
    // inside.
    if (number < low)
        return low - number;
    if (number > high)
        return number - high;
    return 0;
}

RangeQuestion RangeQuestionFor(double distance)
{
    // The limits belong to the stronger question: exactly 10 brings the caution and exactly 200
    // the warning.
    if (distance < 10)
        return RangeQuestion::None;
    if (distance < 200)
        return RangeQuestion::Caution;
    return RangeQuestion::Warning;
}

bool NeedsSecondWarning(double distance)
{
    // A distance of exactly 1000 does not bring the second warning.
    return distance > 1000;
}

QString CautionText(const QString& number, qint32 low, qint32 high)
{
    return QStringLiteral("While the address number you've entered ( -") + number
           + QStringLiteral("- ) falls NEARLY within the range we show as acceptable for the selected street and "
                            "zip  ( -")
           + QString::number(low) + QStringLiteral("-  to  -") + QString::number(high)
           + QStringLiteral("- ), it's still slightly outside.  We suspect your entries are PROBABLY accurate, and "
                            "the underlying block data is simply not exhuastive or up-to-date.  Just confirm if "
                            "you're confident your entries are correct.");
}

QString WarningText(const QString& number, qint32 low, qint32 high)
{
    return QStringLiteral("For the particular street name and zip you've entered, Census Bureau data shows "
                          "acceptable address numbers ranging only from  -")
           + QString::number(low) + QStringLiteral("-  to  -") + QString::number(high)
           + QStringLiteral("- .  Yet, you've indicated an address number of  -") + number
           + QStringLiteral("- .   MOST LIKELY, YOU'VE EITHER SELECTED A WRONG ITERATION OF THE STREET (i.e., "
                            "correct name but wrong zip), OR YOU'VE ENTERED THE ADDRESS NUMBER WRONGLY.  "
                            "Alternatively, the underlying data may be off.  Enter 'yes' only if you're certain "
                            "that, in spite of this warning, your entries are nevertheless correct?");
}

QString SecondWarningText(double distance)
{
    // A block is counted as 100 house numbers and part blocks are dropped: a distance of 1250 is
    // told as 12 blocks.
    return QStringLiteral("Look, you're dealing with a VERY LARGE DISCREPANCY here.  The number you've entered is "
                          "approximately -")
           + numberText(std::floor(distance / 100))
           + QStringLiteral("- blocks outside the indicated range for the street you've selected.  It seems very "
                            "unlikely you have NOT made a mistake!  Please, proceed with 'yes' only if you've "
                            "double-checked and are certain, in spite of this warning, that both your street "
                            "selection and indicated address are correct.");
}

const QString NoCityForMailingAddressText = QStringLiteral(
    "The right mouse button is used to request auto-entry of the full mailing address (as opposed to requesting "
    "just street and city, where the left mouse button should be used).  In this case, unfortunately, there is "
    "no city listed with the street, so any thought of doing an auto-entry of the full mailing address is "
    "impractical.");

const QString NoZipForMailingAddressText = QStringLiteral(
    "The right mouse button is used to request auto-entry of the full mailing address (as opposed to requesting "
    "just street and city, where the left mouse button should be used).  In this case there is a city listed, but "
    "no zip.  Wrenfield will proceed with an auto-entry of all but the zip, which you'll have to enter manually.");

QString StreetAddressWithGrid(const QString& houseWord, const QString& street, const QString& grid, int width)
{
    const QString bracketed = QStringLiteral(" [") + grid + QLatin1Char(']');
    const QString streetPart = houseWord + QLatin1Char(' ') + street;
    // The bracket takes its space first: with width 38 and grid "12-B" it needs 7 characters,
    // which leaves 31 for house number and street. The lower limit of 0 matters because
    // QString::left returns the whole string for a negative length. A bracket wider than the box
    // is still returned whole.
    const qsizetype room = std::max<qsizetype>(0, width - bracketed.size());
    // Trimming after the cut avoids a double blank when the cut falls just behind a word.
    return RTrimBlanks(streetPart.left(room)) + bracketed;
}

QString StreetCityBoxText(const QString& cityText, const QString& zip, bool fullAddressInsertions,
                          bool cityLineWithState)
{
    // Full address insertions take precedence over the city line mode. A blank zip leaves the text
    // ending in a blank.
    if (fullAddressInsertions)
        return cityText + QLatin1Char(' ') + TrimBlanks(zip);
    if (cityLineWithState)
        return cityText;
    return CityNameOfCityText(cityText);
}

QString MailingCityBoxText(const QString& cityName, const QString& stateName, const QString& zip)
{
    return cityName + QStringLiteral(", ") + stateName + QLatin1Char(' ') + TrimBlanks(zip) + QLatin1Char(' ');
}

bool HasZip(const QString& zip)
{
    // "00000" converts to 0 and so counts as no zip, as does text that is not a number.
    const std::optional<double> value = ConvertToNumber(zip);
    return value && *value > 0;
}

} // namespace wf
