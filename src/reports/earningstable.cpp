/*
 * Keeps the editable rates of the people in the station and technician lists, and judges the texts
 * typed for them. FromLists builds the rows and marks repeated names, take fills them from the
 * file, and peopleToSave hands back the first instance of each name with its read and edited
 * values. The markers tie these steps together: only a row marked -1 is loaded or saved, and
 * editedInstead and shownRow lead from a repeat to that row.
 */
#include "reports/earningstable.h"

#include "core/numbers.h"
#include "core/stationvalues.h"
#include "core/text.h"

namespace wf {

namespace {

// A text the line can hold: no blank, comma or "$" (the numeric test takes them).
bool plainText(const QString& text)
{
    return !text.contains(QLatin1Char(' ')) && !text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('$'));
}

} // namespace

PersonRatesTable PersonRatesTable::FromLists(const StationList& stations, const TechList& techs)
{
    PersonRatesTable table;
    const auto add = [&table](const QString& name) {
        PersonRatesRow row;
        row.name = TrimBlanks(name);
        // Searching backwards before the row is appended finds the nearest earlier entry, on
        // either side of the separator. Names A, B, A, A at positions 0 to 3 get the markers -1,
        // -1, 0 and 2.
        for (int i = int(table.rows.size()) - 1; i >= 0; --i)
            if (table.rows[i].name == row.name) {
                row.FirstInstance = i;
                break;
            }
        table.rows.append(row);
    };
    for (int i = 1; i <= stations.StationCount; ++i)
        add(stations.StationNames[size_t(i)]);
    PersonRatesRow separator;
    separator.name = EarningsListSeparator;
    // Any marker other than -1 keeps the separator from being loaded or saved.
    separator.FirstInstance = 0;
    table.separator = int(table.rows.size());
    table.rows.append(separator);
    for (int i = 1; i <= techs.TechCount; ++i)
        add(techs.TechNames[size_t(i)]);
    return table;
}

// Sets read and now together, so a freshly loaded row does not count as changed. If two lines
// carry the same name, the later one wins.
void PersonRatesTable::take(const EarningsRatesFile& file)
{
    for (const EarningsRatesLineRead& line : file.lines)
        for (PersonRatesRow& row : rows)
            if (row.FirstInstance == -1 && row.name == line.name)
                row.read = row.now = line.entry;
}

QList<EarningsRatesPerson> PersonRatesTable::peopleToSave() const
{
    QList<EarningsRatesPerson> people;
    for (const PersonRatesRow& row : rows)
        if (row.FirstInstance == -1)
            people.append({row.name, row.read, row.now});
    return people;
}

bool PersonRatesTable::changed() const
{
    for (const PersonRatesRow& row : rows)
        if (row.now != row.read)
            return true;
    return false;
}

std::optional<int> PersonRatesTable::editedInstead(int row) const
{
    if (row < 0 || row >= rows.size() || rows[row].FirstInstance == -1)
        return std::nullopt;
    if (row == separator)
        return rows[row].FirstInstance;
    // Markers point at an earlier entry of the name, itself perhaps a later one.
    int first = row;
    // With the markers -1, -1, 0, 2, row 3 leads to 2 and then to 0. Each step must go to a
    // smaller position, so the loop ends.
    while (first != separator && rows[first].FirstInstance >= 0 && rows[first].FirstInstance < first)
        first = rows[first].FirstInstance;
    return first;
}

int PersonRatesTable::shownRow(int row) const
{
    return row == separator ? row : editedInstead(row).value_or(row);
}

RatioText CheckRatioText(const QString& text)
{
    const QString trimmed = TrimBlanks(text);
    if (trimmed == QLatin1String("."))
        return RatioText::Started;
    if (trimmed.isEmpty())
        return RatioText::Stored;
    // Converts the text as typed, not the trimmed one, so that plainText sees its blanks: ".1" is
    // stored, while " .1" and "10" are refused.
    const std::optional<double> value = ConvertToNumber(text);
    if (plainText(text) && value && *value >= 0 && *value <= 1)
        return RatioText::Stored;
    return RatioText::Refused;
}

QString RatioRefusal(bool merchandiseOrParts)
{
    return QStringLiteral("You must specify a fractional amount (i.e., if you intend to pay a %1 percent commission, "
                          "specify the number '.%1'")
        .arg(merchandiseOrParts ? QStringLiteral("10") : QStringLiteral("45"));
}

bool WageTextStored(const QString& text)
{
    // Unlike a ratio, a wage has no range check, and a text of blanks alone is refused.
    return text.isEmpty() || (plainText(text) && IsNumeric(text));
}

} // namespace wf
