/*
 * Turns the comma-separated lines of station names and technicians into the arrays of StationList
 * and TechList, and answers lookups by initials over them. Both fill functions cut the line into
 * items, derive each item's initials and then set the count; the searches read no position beyond
 * that count, so a list must be filled first. Technician position 0 is the office, written on each
 * fill and not included in TechCount. The duplicate checks therefore start at position 1, while
 * the technician lookups start at 0.
 */
#include "files/stafftables.h"

#include "core/numbers.h"
#include "core/text.h"

#include <limits>

namespace wf {

QString InitialsOf(const QString& name)
{
    const QString first = GetNthWord(name, 1).left(1);
    const QString second = GetNthWord(name, 2).left(1);
    // Each part is padded by itself, so the result is two characters wide even for a short name:
    // "Bob" gives "B" and a blank, an empty name gives two blanks.
    return PadToLength(first, 1) + PadToLength(second, 1);
}

QString StationNameForComparing(const QString& name)
{
    if (CountWords(name) < 2)
        return TrimBlanks(name);
    // Words after the second are dropped, so "Mary Ann Jones" and "Mary Ann" compare as the same
    // desk.
    return GetNthWord(name, 1) + QLatin1Char(' ') + GetNthWord(name, 2);
}

namespace {

// A whole number that fits the 16-bit fields of the tables.
std::optional<qint16> SmallWholeNumber(const QString& text)
{
    if (!IsWholeNumber(text))
        return std::nullopt;
    const double value = ConvertToNumber(text).value_or(0);
    // The range is checked while the value is still a double, because converting one that does not
    // fit to qint16 is undefined. 32767 passes, 40000 gives nothing.
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(value);
}

// The initials shared by two or more of the entries 1 to count, each once, in order.
template <std::size_t N>
QStringList SharedInitials(const std::array<QString, N>& initials, int count)
{
    QStringList shared;
    for (int i = 1; i <= count; ++i) {
        if (TrimBlanks(initials[i]).isEmpty())
            continue;
        // Initials held by three entries would match again from the second one on. With BS, JD,
        // BS, BS the first entry adds BS, and the third stops here because it is already listed.
        bool alreadyNamed = false;
        for (const QString& s : shared)
            alreadyNamed = alreadyNamed || EqualsNoCase(s, initials[i]);
        if (alreadyNamed)
            continue;
        for (int j = i + 1; j <= count; ++j) {
            if (EqualsNoCase(initials[i], initials[j])) {
                shared.append(initials[i].toUpper());
                break;
            }
        }
    }
    return shared;
}

} // namespace

TechEntry SplitTechEntry(const QString& entry)
{
    TechEntry result;
    QString rest = TrimBlanks(entry);
    result.initials = InitialsOf(rest);
    // The pager id is taken only from an entry of exactly four words. Removing it leaves three, so
    // the desk check below then applies to the same entry: "Bob Smith 2 Pager7" becomes "Bob Smith
    // 2", then "Bob Smith". Five or more words stay together as the name.
    if (CountWords(rest) == 4) {
        result.pagerId = GetNthWord(rest, 4);
        rest = RemoveLastWord(rest);
    }
    if (CountWords(rest) == 3) {
        const QString third = GetNthWord(rest, 3);
        rest = RemoveLastWord(rest);
        if (IsWholeNumber(third)) {
            const std::optional<qint16> desk = SmallWholeNumber(third);
            // A number such as 40000 is stored as desk 0 with deskNumberFits false, which
            // FillTechList reports through its result.
            result.deskNumber = desk.value_or(0);
            result.deskNumberFits = desk.has_value();
        }
    }
    result.name = TrimBlanks(rest);
    return result;
}

bool FillStationList(StationList& list, const QString& line, const QString& stationName, bool& found)
{
    found = false;
    // An empty line still counts as one item here and stores one blank name; FillTechList tests
    // for a blank line first and stores none.
    const int items = CountCommas(line) + 1;
    const int stored = qMin(items, int(StationList::MaxStations));
    const QString ownName = StationNameForComparing(stationName);
    for (int i = 1; i <= stored; ++i) {
        const QString name = StationNameForComparing(GetCommaItem(line, i));
        list.StationNames[i] = name;
        list.StationDeskCaptions[i] = GetNthWord(name, 1) + QStringLiteral("'s");
        list.StationInitialsList[i] = InitialsOf(name);
        // Without a match the station's own number, caption and initials keep the values they had
        // before the call, so the caller has to look at `found`.
        if (EqualsNoCase(ownName, name)) {
            found = true;
            list.StationNumber = qint16(i);
            list.OwnDeskCaption = list.StationDeskCaptions[i];
            list.StationInitials = list.StationInitialsList[i];
        }
    }
    list.StationCount = qint16(stored);
    // Compares the items in the line, not those stored, since the stored number is already capped.
    return items <= StationList::MaxStations;
}

bool FillTechList(TechList& list, const QString& line)
{
    const bool empty = TrimBlanks(line).isEmpty();
    const int items = empty ? 0 : CountCommas(line) + 1;
    const int stored = qMin(items, int(TechList::MaxTechs));
    bool whole = items <= TechList::MaxTechs;
    for (int i = 1; i <= stored; ++i) {
        const TechEntry entry = SplitTechEntry(GetCommaItem(line, i));
        list.TechNames[i] = entry.name;
        list.TechInitials[i] = entry.initials;
        list.TechDeskNumbers[i] = entry.deskNumber;
        list.TechPagerIds[i] = entry.pagerId;
        whole = whole && entry.deskNumberFits;
    }
    list.TechCount = qint16(stored);
    // Written after the loop and even for a blank line, so the office can be found in a list
    // without technicians.
    list.TechNames[0] = QStringLiteral("Unassigned");
    list.TechInitials[0] = QStringLiteral("OF");
    list.TechDeskNumbers[0] = 0;
    list.TechPagerIds[0].clear();
    return whole;
}

QStringList DuplicateStationInitials(const StationList& list)
{
    return SharedInitials(list.StationInitialsList, list.StationCount);
}

QStringList DuplicateTechInitials(const TechList& list)
{
    return SharedInitials(list.TechInitials, list.TechCount);
}

QString DuplicateStationInitialsMessage()
{
    return QStringLiteral("Sorry, there are two or more names, within your 'List of Station Names,' that produce the "
                          "same initials.  This is not acceptable, because Wrenfield depends on different initials to "
                          "uniquely identify each station.  Please change one of the names (maybe use a middle "
                          "instead of first name, or something of the sort) so that each will produce unique, "
                          "two-digit initials.");
}

QString DuplicateTechInitialsMessage()
{
    return QStringLiteral("Sorry, there are two or more names, within your 'List of Tech Names,' that produce the "
                          "same initials.  This is not acceptable, because Wrenfield depends on different initials to "
                          "uniquely identify each tech.  Please change one of the names (maybe use a middle instead "
                          "of first name, or something of the sort) so that each will produce unique, two-digit "
                          "initials.");
}

namespace {

// The first position from `from` to `to` whose initials equal the argument.
template <std::size_t N>
std::optional<int> FindInitials(const std::array<QString, N>& initials, int from, int to, const QString& wanted)
{
    for (int i = from; i <= to; ++i)
        if (EqualsNoCase(initials[i], wanted))
            return i;
    return std::nullopt;
}

std::optional<int> FindTech(const TechList& list, const QString& initials)
{
    // Starting at 0 makes "OF" resolve to the office before any technician with the same initials.
    return FindInitials(list.TechInitials, 0, list.TechCount, initials);
}

} // namespace

QString GetStationName(const StationList& list, const QString& initials)
{
    const std::optional<int> at = FindInitials(list.StationInitialsList, 0, list.StationCount, initials);
    return at ? list.StationNames[*at] : QString();
}

bool IsStationInitials(const StationList& list, const QString& initials)
{
    // Starts at 1, so position 0, which GetStationName does search, never makes initials count as
    // a station's.
    return FindInitials(list.StationInitialsList, 1, list.StationCount, initials).has_value();
}

qint16 GetTechIndex(const TechList& list, const QString& initials)
{
    // 0 stands both for the office and for unknown initials; IsTechInitials tells the two apart.
    return qint16(FindTech(list, initials).value_or(0));
}

bool IsTechInitials(const TechList& list, const QString& initials)
{
    return FindTech(list, initials).has_value();
}

QString GetTechName(const TechList& list, const QString& initials)
{
    const std::optional<int> at = FindTech(list, initials);
    return at ? list.TechNames[*at] : QString();
}

qint16 GetTechColor(const TechList& list, const QString& initials)
{
    // Row r holds positions r and r + 10 (row 0 the office alone); the first row
    // with a match decides, the lower position first.
    static constexpr qint16 colours[] = {4, 1, 5, 2, 0, 3, 6, 9, 13, 8, 12};
    // The bound keeps unfilled positions out, since the rows below run up to position 20 whatever
    // the count.
    const auto matches = [&](int position) {
        return position <= list.TechCount && EqualsNoCase(list.TechInitials[position], initials);
    };
    for (int row = 0; row <= 10; ++row) {
        // Row 0 has no second position because 10 belongs to row 10. Position 13 is tried in row 3
        // and gets colour 2. With the same initials at 3 and 12, row 2 decides through position
        // 12, although GetTechIndex would return 3.
        if (matches(row) || (row > 0 && matches(row + 10)))
            return colours[row];
    }
    // 7 does not occur in the table, so it marks initials not found at positions 0 to 20.
    return 7;
}

std::optional<QStringList> OtherDeskCaptions(const StationList& list)
{
    // No value differs from an empty list: it tells the caller to leave its captions alone.
    if (list.StationCount <= 2)
        return std::nullopt;
    QStringList captions;
    for (int i = 1; i <= list.StationCount; ++i)
        if (i != list.StationNumber)
            captions.append(list.StationDeskCaptions[i]);
    return captions;
}

bool IsOfficeInitials(const QString& initials)
{
    // Blanks around the initials are ignored here, unlike in the lookups above, which compare them
    // as passed.
    return EqualsNoCase(TrimBlanks(initials), QStringLiteral("OF"));
}

QList<int> TechniciansNamedOffice(const TechList& techs)
{
    QList<int> found;
    // FillTechList already caps TechCount; the second bound keeps the index inside the list if the
    // count was set some other way.
    for (int i = 1; i <= techs.TechCount && i <= TechList::MaxTechs; ++i)
        if (IsOfficeInitials(techs.TechInitials[i]))
            found << i;
    return found;
}

QString OfficeInitialsRefusal()
{
    return QStringLiteral("The initials \"OF\" stand for the office and cannot be given to a technician.  "
                          "Please give this technician other initials.");
}

QString TechnicianNamedOfficeMessage()
{
    return QStringLiteral("The list of technicians holds a technician whose initials are \"OF\", which stand for the "
                          "office: he can never be told apart from it.  Please change his name in the settings form.");
}

} // namespace wf
