/*
 * Converts the lines of ErngsRt to rates and back, and looks up one person's rates. Reading splits
 * a line into blank-separated words and checks their commas before taking the fields; a line that
 * fails keeps its name, and its number is collected for the message. The lookup goes by the full
 * name from the staff tables, or by initials when they give none. Saving reads the file again
 * inside the write section and merges this window's edits into it. Names pass through the same
 * blank handling on both sides, so they can be compared as plain text.
 */
#include "files/earningsrates.h"

#include "core/filelock.h"
#include "core/filenames.h"
#include "core/lines.h"
#include "core/numbers.h"
#include "core/station.h"
#include "files/stafftables.h"
#include "platform/cp1252.h"

#include <QHash>

namespace wf {

namespace {

const QString Separator = QStringLiteral(", ");

// A run of blanks separates like a single one. An empty field in the middle of a line still counts
// as a word, because its comma stands alone between blanks.
QStringList wordsOf(const QString& text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QString cutAtComma(const QString& word)
{
    const qsizetype comma = word.indexOf(QLatin1Char(','));
    return comma < 0 ? word : word.left(comma);
}

// A person's name as the file and the window's list hold it: its words, one blank
// between them.
QString nameOf(const QString& name)
{
    return wordsOf(name).join(QLatin1Char(' '));
}

QString lineName(const QStringList& words)
{
    if (words.isEmpty())
        return QString();
    if (words.size() == 1)
        return cutAtComma(words[0]);
    return cutAtComma(words[0]) + QLatin1Char(' ') + cutAtComma(words[1]);
}

// Needs exactly two initials and a name of two words or more; "jd" matches "John Doe".
bool sameInitials(const QStringList& words, const QString& initials)
{
    if (words.size() < 2 || initials.size() != 2)
        return false;
    return words[0].left(1).compare(initials.left(1), Qt::CaseInsensitive) == 0 &&
           words[1].left(1).compare(initials.mid(1, 1), Qt::CaseInsensitive) == 0;
}

// Overwrites all the outputs. An unreadable line has empty fields, so it clears the caller's texts
// and sets the numbers to 0.
void takeRates(const EarningsRatesLineRead& line, EarningsRates& rates)
{
    using F = EarningsRatesEntry;
    const EarningsRatesEntry& e = line.entry;
    rates.PersonName = line.name;
    rates.SalaryBasis = e[F::SalaryBasis];
    rates.WageRate = ParseNumberWithCommas(e[F::WageRate]);
    rates.CommissionBasis = e[F::CommissionBasis];
    rates.MerchandiseCommissionRatio = ParseNumberWithCommas(e[F::MerchandiseCommissionRatio]);
    rates.PartsCommissionRatio = ParseNumberWithCommas(e[F::PartsCommissionRatio]);
    rates.ServiceCallCommissionRatio = ParseNumberWithCommas(e[F::ServiceCallCommissionRatio]);
    rates.LaborCommissionRatio = ParseNumberWithCommas(e[F::LaborCommissionRatio]);
    rates.HomeWarrantyPlus = e[F::HomeWarrantyPlus];
}

} // namespace

QString EarningsRatesLine(const QString& name, const EarningsRatesEntry& entry)
{
    const QString written = nameOf(name);
    // The reader looks for the comma that starts the fields at the end of word 2. Fields after
    // "Ann Mary Lee" would be lost on reading, since "Mary" has no comma.
    if (wordsOf(written).size() != 2)
        return written;
    QString line = written;
    // The first separator puts the comma on the second word of the name, which marks the line as
    // having fields. An empty field 2 gives "Ann Lee, Hourly, , 0, ...".
    for (const QString& field : entry.fields)
        line += Separator + field;
    return line;
}

EarningsRatesLineRead ReadEarningsRatesLine(const QString& line)
{
    EarningsRatesLineRead read;
    const QStringList words = wordsOf(line);
    // Set before the checks, so that a line with unreadable fields can still be found by its name.
    read.name = lineName(words);
    // A bare name, or a two-word name with no fields at all: nothing set.
    if (words.size() < 2 || !words[1].endsWith(QLatin1Char(',')))
        return read;
    // Words 3 to 9 are each one field and its comma; word 10, when there, the last
    // field, without a comma.
    bool shaped = words.size() == 9 || words.size() == 10;
    for (qsizetype i = 2; shaped && i < 9; ++i)
        shaped = words[i].endsWith(QLatin1Char(',')) && words[i].count(QLatin1Char(',')) == 1;
    if (shaped && words.size() == 10)
        shaped = !words[9].contains(QLatin1Char(','));
    if (!shaped) {
        read.readable = false;
        return read;
    }
    // Field f stands two words further on, after the name: words[2] "Hourly," gives fields[0]
    // "Hourly", and words[8] gives fields[6].
    for (int f = 0; f < 7; ++f)
        read.entry.fields[size_t(f)] = cutAtComma(words[2 + f]);
    if (words.size() == 10)
        read.entry.fields[7] = words[9];
    return read;
}

EarningsRatesFile ReadEarningsRatesFile(const QString& path)
{
    EarningsRatesFile file;
    // A file out of reach is read, and its read tells why it failed: it is not a file without rates.
    if (lookAtFile(path).presence == Presence::NotThere)
        return file;
    TextFileLines lines(readWholeFile(path), path);
    while (!lines.atEnd()) {
        const QString text = lines.readLine();
        file.lines.append(ReadEarningsRatesLine(text));
        // Asked after readLine, so the number is that of the line just taken.
        if (!file.lines.last().readable)
            file.unreadableLines.append(lines.lineNumber());
    }
    return file;
}

QString UnreadableEarningsRatesMessage(const QString& path, const QList<int>& lineNumbers)
{
    QStringList numbers;
    for (const int n : lineNumbers)
        numbers << QString::number(n);
    // Both texts go in with a single arg call, so a "%2" within the path is not taken for the
    // place of the numbers.
    return QStringLiteral("The rates of earnings file '%1' holds a line that cannot be read (line %2).  The person of "
                          "that line starts with no rates set here.")
        .arg(path, numbers.join(QStringLiteral(", ")));
}

void GetEarningsRates(const EarningsRatesFile& file, const StationList& stations, const TechList& techs,
                      const QString& initials, EarningsRates& rates, EarningsPerson person)
{
    rates.PersonName = initials;
    const QString techName = nameOf(GetTechName(techs, initials));
    const QString stationName = nameOf(GetStationName(stations, initials));
    const bool stationFirst = person == EarningsPerson::StationThenTechnician;
    QString fullName = stationFirst ? stationName : techName;
    // The other staff table is tried when the preferred one has no name. If both are empty, the
    // match below falls back to the initials.
    if (fullName.isEmpty())
        fullName = stationFirst ? techName : stationName;
    for (const EarningsRatesLineRead& line : file.lines) {
        // Full names must agree in letter case, initials need not. The first match ends the
        // search, and with no match the caller's other values stay.
        if (fullName.isEmpty() ? sameInitials(wordsOf(line.name), initials) : line.name == fullName) {
            takeRates(line, rates);
            return;
        }
    }
}

void GetEarningsRates(Station& station, const QString& initials, EarningsRates& rates, EarningsPerson person)
{
    rates.PersonName = initials;
    const EarningsRatesFile file = ReadEarningsRatesFile(station.paths.ErngsRtPath);
    GetEarningsRates(file, station.stations, station.techs, initials, rates, person);
}

bool PaidHourly(const EarningsRates& rates)
{
    return rates.SalaryBasis.compare(QLatin1String("Hourly"), Qt::CaseInsensitive) == 0;
}

bool HasCommissionBasis(const EarningsRates& rates)
{
    return rates.CommissionBasis.compare(QLatin1String("CmmPlus"), Qt::CaseInsensitive) == 0 ||
           rates.CommissionBasis.compare(QLatin1String("CmmOnly"), Qt::CaseInsensitive) == 0;
}

QByteArray EarningsRatesContent(const QList<QPair<QString, EarningsRatesEntry>>& rows)
{
    QString text;
    for (const auto& [name, entry] : rows)
        text += EarningsRatesLine(name, entry) + QStringLiteral("\r\n");
    return toCp1252(text);
}

void SaveEarningsRates(Station& station, const QList<EarningsRatesPerson>& people)
{
    const QString& path = station.paths.ErngsRtPath;
    // Taken before the file is read and held until it is replaced, so another station's save
    // cannot fall between the two and be lost.
    ExclusiveWriteSection section(station, path);
    // What the file holds now: the last line of a name counts, as when the window reads it.
    QHash<QString, EarningsRatesEntry> current;
    for (const EarningsRatesLineRead& line : ReadEarningsRatesFile(path).lines)
        current.insert(line.name, line.entry);
    QList<QPair<QString, EarningsRatesEntry>> rows;
    for (const EarningsRatesPerson& p : people) {
        const QString name = nameOf(p.name);
        // Edited means changed since this window read the row. If it read 10 and still shows 10
        // while the file now holds 12, then 12 is written; if it shows 11, 11 is written.
        const bool edited = p.now != p.read;
        // Rows come from people alone, so a name in the file that is not among them is dropped. A
        // name new to the file gets the window's row even when unedited.
        rows.append({name, edited || !current.contains(name) ? p.now : current.value(name)});
    }
    section.replaceWith(EarningsRatesContent(rows));
}

} // namespace wf
