/*
 * Loads a list that maps zip codes to zones and works out how many zones a companion file of
 * fixed-size records holds. Loading fills two parallel lists line by line, noting malformed lines
 * as problems without stopping, and then measures the companion file. A file error on the way
 * discards the whole load and is told to the user, whereas the problems are handed back for the
 * caller to show with a separate call. The count for an appointment check takes another path: it
 * creates no file and lets file errors through to its caller.
 */
#include "files/zonelist.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filenames.h"
#include "core/lines.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/dialogs.h"

#include <QFile>

#include <cerrno>

namespace wf {

namespace {

const QString Tab = QStringLiteral("\t");
const QString FaultyTitle = QStringLiteral("Faulty ZoneList file");
const QString ZoneListFileWhat = QStringLiteral("ZoneList file.");

// toInt would read "+5" as 5, so a leading plus sign is refused separately.
bool isZoneNumber(const QString& zone)
{
    bool ok = false;
    const int number = zone.toInt(&ok);
    return ok && number >= 1 && number <= MaxZoneListEntries && !zone.startsWith(QLatin1Char('+'));
}

// What is wrong with one line of the list, or nothing. An empty line is an entry that
// matches no street and is not worth a word.
QString lineProblem(const QString& line, const DelimitedLine& fields)
{
    // The order of the tests matters: a blank line would otherwise be reported for its missing
    // TAB, and the second field is worth judging only once a TAB is known to be there.
    if (TrimBlanks(line).isEmpty())
        return QString();
    if (!line.contains(Tab))
        return QStringLiteral("no TAB between the zip code and the zone");
    // Two TABs make three fields, which is the most a line may have.
    if (line.count(Tab) > 2)
        return QStringLiteral("more than three fields");
    // Any five characters will do, digits or not, while a longer form such as "12345-6789" is
    // reported.
    if (fields.fields[0].size() != 5)
        return QStringLiteral("zip code '%1' is not 5 characters").arg(fields.fields[0]);
    if (!isZoneNumber(fields.fields[1]))
        return QStringLiteral("zone '%1' is not a zone number").arg(fields.fields[1]);
    return QString();
}

void tellFaulty(DialogHost& dialogs, const QString& zoneListTxtPath, const FileError& error)
{
    // The number is filled in first; the description and path then go in together, so a "%3"
    // within the description is not taken for a place to fill.
    dialogs.tell(QStringLiteral("The system encountered error # %1 (%2) while attempting to read data from your '%3' "
                                "file.  Evidently, the format of data in this file is faulty.  If you wish to have "
                                "your ZoneList function working, please correct.")
                     .arg(error.number())
                     .arg(error.description(), zoneListTxtPath),
                 Icon::Information, FaultyTitle);
}

// Opens ZoneLoads as the zone scheduler does, which creates it empty when it is missing,
// and gives its size.
qint64 zoneLoadsSize(const QString& path)
{
    QFile file(path);
    // Cleared so that a value found after a failed open does not stem from an earlier call. If the
    // open sets none, the general path error is used.
    errno = 0;
    // ReadWrite leaves the content of an existing file as it is; WriteOnly alone would empty it.
    if (!file.open(QIODevice::ReadWrite))
        throw FileError(errno ? errorNumberFromErrno(errno) : err::PathFileAccessError, path);
    return file.size();
}

} // namespace

// The search runs in file order, so of two lines with the same zip code the earlier one wins. An
// empty result can also mean that the matching line names no zone. ZoneNames must stay as long as
// ZoneList, since one index serves both.
QString ZoneTable::zoneForZip(const QString& zip) const
{
    for (int i = 0; i < ZoneList.size(); ++i) {
        if (EqualsNoCase(ZoneList[i], zip))
            return ZoneNames[i];
    }
    return QString();
}

int ZoneLoadsZoneCountForSize(qint64 bytes)
{
    constexpr qint64 ZoneBytes = 28;
    qint64 zones = bytes / ZoneBytes;
    const qint64 rest = bytes % ZoneBytes;
    // Compares twice the remainder so that no fractions are needed. 42 bytes are 1.5 zones and
    // give 2, 70 bytes are 2.5 and also give 2, and 71 bytes give 3.
    if (2 * rest > ZoneBytes || (2 * rest == ZoneBytes && zones % 2 == 1))
        ++zones;
    // Limited before the cast, as a huge size would not fit an int.
    return int(qMin<qint64>(zones, std::numeric_limits<int>::max()));
}

ZoneListLoad LoadZoneList(const QString& zoneListTxtPath, const QString& zoneLoadsPath, DialogHost& dialogs)
{
    ZoneListLoad load;
    // Only a list its folder says is not there means no zones; any other failure is the read's to tell.
    if (lookAtFile(zoneListTxtPath).presence == Presence::NotThere)
        return load;

    ZoneTable& table = load.table;
    try {
        TextFileLines file(readWholeFile(zoneListTxtPath), zoneListTxtPath);
        while (!file.atEnd()) {
            // Tested before the next line is read, so a list of exactly 32767 lines loads and one
            // more line fails it.
            if (table.ZoneCount == MaxZoneListEntries)
                throw FileError(err::Overflow, zoneListTxtPath);
            const QString line = file.readLine();
            const DelimitedLine fields = SplitDelimitedLine(line, Tab, false, 3);
            // The count and both lists grow together, even for a blank or malformed line, so an
            // entry's index stays its line number less one.
            ++table.ZoneCount;
            table.ZoneList.append(fields.fields[0]);
            table.ZoneNames.append(fields.fields[1]);
            const QString problem = lineProblem(line, fields);
            if (!problem.isEmpty())
                load.problems.append(
                    {file.lineNumber(), DescribeLineProblem(zoneListTxtPath, file.lineNumber(), problem)});
        }
        // Reached only after the whole list has been read, so a list that fails does not cause
        // ZoneLoads to be created.
        const int zones = ZoneLoadsZoneCountForSize(zoneLoadsSize(zoneLoadsPath));
        if (zones > MaxZoneListEntries)
            throw FileError(err::Overflow, zoneLoadsPath);
        table.ZoneLoadsZoneCount = zones;
    } catch (const FileError& error) {
        // Clears the entries and problems gathered so far, so the caller never works with half a
        // list.
        load = ZoneListLoad();
        tellFaulty(dialogs, zoneListTxtPath, error);
    }
    return load;
}

ZoneListLoad LoadZoneList(Station& station)
{
    if (!station.catalogue.lookForFile(station.paths.ZoneListTxtPath, ZoneListFileWhat))
        return ZoneListLoad();
    return LoadZoneList(station.paths.ZoneListTxtPath, station.paths.ZoneLoadsPath, *station.env.dialogs);
}

std::optional<int> PlannedZoneCount(Station& station)
{
    if (!station.catalogue.lookForFile(station.paths.ZoneListTxtPath, ZoneListFileWhat))
        return std::nullopt;
    // Nullopt above means that zones are not in use; 0 here means that they are, but none is
    // planned yet. Unlike LoadZoneList, this leaves a missing ZoneLoads missing.
    if (!station.catalogue.lookForFile(station.paths.ZoneLoadsPath, QStringLiteral("ZoneLoads file.")))
        return 0;
    return ZoneLoadsZoneCountForSize(readWholeFile(station.paths.ZoneLoadsPath).size());
}

void TellZoneListProblems(const QList<ZoneListProblem>& problems, DialogHost& dialogs)
{
    // Callers can pass the problems of any load without testing them first, as an empty list shows
    // no dialog.
    if (problems.isEmpty())
        return;
    QStringList lines;
    for (const ZoneListProblem& problem : problems)
        lines << problem.text;
    dialogs.tell(QStringLiteral("These lines of your ZoneList file do not read as a zip code, a TAB and a zone; they "
                                "were taken as far as they could be read:\r\n\r\n") +
                     lines.join(QStringLiteral("\r\n")) +
                     QStringLiteral("\r\n\r\nIf you wish to have your ZoneList function working, please correct."),
                 Icon::Information, FaultyTitle);
}

} // namespace wf
