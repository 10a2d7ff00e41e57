/*
 * Turns the planner's two files, weekday capacities and dated overrides, into the capacities of
 * one day, counts that day's booked appointments per zone, and works out the columns and bars that
 * show the two together. LoadQtysAsSetForDay has to come first, because CountZoneLoads takes its
 * zone count and LayOutZoneGraph its capacities. Parsing, building, date arithmetic and layout are
 * plain functions of their arguments; the functions given a Station do the file access. Zones and
 * weekdays count from 1 throughout, while the lists of weeks and columns are indexed from 0.
 */
#include "schedule/zoneloads.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/format.h"
#include "core/lines.h"
#include "core/sorting.h"
#include "core/station.h"
#include "core/text.h"
#include "customers/grid.h"
#include "platform/clock.h"
#include "files/zonelist.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <limits>

namespace wf {

namespace {

// Builds the value from its low byte up and leaves out bytes past the end, so a cut-off file reads
// as if padded with zeros. The bytes 2C 01 give 300; with the 01 missing they give 44.
qint16 zoneLoadsInt16At(const QByteArray& bytes, qint64 offset)
{
    quint16 value = 0;
    for (int i = 0; i < 2; ++i)
        if (offset + i < bytes.size())
            value |= quint16(quint8(bytes[offset + i])) << (8 * i);
    return qint16(value);
}

// Goes through quint16 so that a negative capacity keeps its bit pattern: -2 is written FE FF and
// zoneLoadsInt16At reads it back as -2.
void zoneLoadsPutInt16(QByteArray& bytes, qint16 value)
{
    bytes.append(char(quint16(value) & 0xFF));
    bytes.append(char((quint16(value) >> 8) & 0xFF));
}


// Opens SchdList unlocked for the count and closes it again, whatever happens.
struct ZoneCountScheduleOpen {
    Catalogue& files;
    explicit ZoneCountScheduleOpen(Catalogue& catalogue) : files(catalogue) { files.OpenScheduleListFile(false); }
    ~ZoneCountScheduleOpen()
    {
        // An exception leaving a destructor would end the program, so a failed close is dropped
        // here. A failed open still reaches the caller from the constructor.
        try {
            files.CloseScheduleListFile();
        } catch (const FileError&) {
        }
    }
    // A copy would close the list a second time.
    ZoneCountScheduleOpen(const ZoneCountScheduleOpen&) = delete;
    ZoneCountScheduleOpen& operator=(const ZoneCountScheduleOpen&) = delete;
};

// Rounds first and limits afterwards, so 32767.5 becomes 32768 and then 32767. The inner limits
// lie outside the 16-bit range on purpose: a larger value must still reach the outer clamp, not
// wrap in the cast.
qint16 clampToInt16(double value)
{
    return qint16(std::clamp(RoundHalfEven(std::clamp(value, -40000.0, 40000.0)), -32768, 32767));
}

} // namespace

QList<WeekCapacities> ParseZoneLoads(const QByteArray& bytes)
{
    QList<WeekCapacities> zones;
    const int count = ZoneLoadsZoneCountForSize(bytes.size());
    for (int z = 1; z <= count; ++z) {
        WeekCapacities week{};
        for (int w = 1; w <= 7; ++w)
            week[size_t(w - 1)] = zoneLoadsInt16At(bytes, ZoneCapacityOffset(z, w));
        zones.append(week);
    }
    return zones;
}

QByteArray BuildZoneLoads(const QList<WeekCapacities>& zones)
{
    QByteArray bytes;
    bytes.reserve(zones.size() * ZoneLoadsZoneBytes);
    for (const WeekCapacities& week : zones)
        for (qint16 capacity : week) {
            zoneLoadsPutInt16(bytes, capacity);
            zoneLoadsPutInt16(bytes, 0);
        }
    return bytes;
}

QString ZoneLoadsExceptionsPath(const QString& zoneLoadsPath)
{
    return zoneLoadsPath + QStringLiteral("_Exceptions");
}

QString ZoneLoadsBackupPath(const QString& zoneLoadsPath)
{
    return zoneLoadsPath + QStringLiteral(".BAK");
}

// A bad line costs only itself: it adds one problem, for the first field found wrong, and reading
// goes on. The zone's range is not checked here because the number of zones is not known;
// CapacitiesForDay does that.
ZoneOverridesRead ParseZoneLoadsExceptions(const QByteArray& content, const QString& fileName)
{
    ZoneOverridesRead read;
    TextFileLines file(content, fileName);
    while (!file.atEnd()) {
        const DelimitedLine line = ReadDelimitedLine(file, QStringLiteral(","), false, 3);
        // value() gives an empty string for a field the line does not have, so a short line is
        // reported as a bad field instead of reading out of range.
        const QString dateText = line.fields.value(0);
        const QString zoneText = line.fields.value(1);
        const QString quantityText = line.fields.value(2);
        if (dateText.isEmpty() && zoneText.isEmpty() && quantityText.isEmpty())
            continue;  // a blank line
        QString what;
        const QDate date = QDate::fromString(dateText, QStringLiteral("M/d/yyyy"));
        bool zoneOk = false;
        const int zone = zoneText.toInt(&zoneOk);
        bool quantityOk = false;
        const double quantity = quantityText.toDouble(&quantityOk);
        if (!date.isValid())
            what = QStringLiteral("the date \"") + dateText + QStringLiteral("\" is not a date written M/d/yyyy");
        else if (!zoneOk)
            what = QStringLiteral("the zone \"") + zoneText + QStringLiteral("\" is not a number");
        else if (!quantityOk || std::abs(quantity) > 32767)
            what = QStringLiteral("the quantity \"") + quantityText + QStringLiteral("\" is not a number of jobs");
        if (!what.isEmpty()) {
            read.problems.append(DescribeLineProblem(fileName, file.lineNumber(), what));
            continue;
        }
        // The quantity is rounded to a whole number here, halves to even: 12.5 is kept as 12, 13.5
        // as 14.
        read.overrides.append({date, zone, double(clampToInt16(quantity))});
    }
    return read;
}

// FormatDate's "m/d/yyyy" and the QDate pattern "M/d/yyyy" in ParseZoneLoadsExceptions describe
// the same text in two notations, so change them together. Fractions are written as given; the
// rounding happens on reading.
QByteArray BuildZoneLoadsExceptions(const QList<ZoneLoadOverride>& overrides)
{
    QByteArray bytes;
    for (const ZoneLoadOverride& o : overrides)
        bytes += (FormatDate(o.date, QStringLiteral("m/d/yyyy")) + QLatin1Char(',') + QString::number(o.zone) +
                  QLatin1Char(',') + QString::number(o.quantity, 'g', 15))
                     .toLatin1() +
                 "\r\n";
    return bytes;
}

ZoneDayCapacity CapacitiesForDay(const QByteArray& zoneLoads, const QByteArray& exceptions,
                                 const QString& exceptionsName, const QDate& day)
{
    ZoneDayCapacity capacity;
    capacity.zonesInFile = ZoneLoadsZoneCountForSize(zoneLoads.size());
    // Must come before the loop below, since MaxLoads has fixed places. ZoneLoadsZoneCount stays 0
    // on this return, so code looping over the zones does nothing.
    if (capacity.zonesInFile > MaxZoneLoadsZones) {
        capacity.problems.append(QStringLiteral("ZoneLoads holds ") + QString::number(capacity.zonesInFile) +
                                 QStringLiteral(" zones, more than the ") + QString::number(MaxZoneLoadsZones) +
                                 QStringLiteral(" the Zone Scheduler can show.  Its zones are not shown; reduce "
                                                "the zone count in the planner and save to mend the file."));
        return capacity;
    }
    const QList<WeekCapacities> zones = ParseZoneLoads(zoneLoads);
    const int N = int(zones.size());
    capacity.ZoneLoadsZoneCount = N;
    const int w = WeekdayNumber(day);
    for (int z = 1; z <= N; ++z) {
        capacity.MaxLoads[size_t(z)] = zones[z - 1][size_t(w - 1)];
        capacity.NormalCapacity += capacity.MaxLoads[size_t(z)];
    }
    capacity.DayCapacity = capacity.NormalCapacity;

    const ZoneOverridesRead read = ParseZoneLoadsExceptions(exceptions, exceptionsName);
    capacity.problems += read.problems;
    QStringList outside;
    for (const ZoneLoadOverride& o : read.overrides) {
        // Tested before the date, so a line for an unknown zone is reported whichever day is being
        // shown.
        if (o.zone < 1 || o.zone > N) {
            outside.append(FormatDate(o.date, QStringLiteral("m/d/yyyy")) + QStringLiteral(" zone ") +
                           QString::number(o.zone));
            continue;
        }
        if (o.date != day)
            continue;
        const int quantity = int(o.quantity);
        // Adds the difference from the value now in force, not from the weekday capacity, which
        // keeps DayCapacity the sum of MaxLoads when a zone is overridden twice. With a total of
        // 40 and a zone at 10, an override of 6 gives 36 and a later one of 8 gives 38.
        // NormalCapacity stays 40.
        capacity.DayCapacity += quantity - capacity.MaxLoads[size_t(o.zone)];
        capacity.MaxLoads[size_t(o.zone)] = quantity;
    }
    if (!outside.isEmpty())
        capacity.problems.append(exceptionsName + QStringLiteral(" names zones outside 1 to ") + QString::number(N) +
                                 QStringLiteral(", which are ignored: ") + outside.join(QStringLiteral("; ")));
    return capacity;
}

ZoneDayCapacity LoadQtysAsSetForDay(Station& station, const QDate& day)
{
    const QString& path = station.paths.ZoneLoadsPath;
    const QString exceptions = ZoneLoadsExceptionsPath(path);
    Catalogue& files = station.catalogue;
    return CapacitiesForDay(files.readWholeFileIfThere(path), files.readWholeFileIfThere(exceptions), exceptions, day);
}

bool CountsForZoneDay(const SchdListEntry& entry, const QDate& day, const ProgramClock& clock)
{
    if (entry.InvoiceNumber == 0 || HasScheduleMark(entry, schdmark::Deleted))
        return false;
    // The dates are compared as text, so the day must be formatted exactly as ResolveTypedDate
    // writes its result.
    return ResolveTypedDate(TrimBlanks(entry.AppointmentText), clock) == FormatDate(day, QStringLiteral("mm/dd/yy"));
}

// ActualJobs and UnassignedJobs count schedule lines, while JobCountTotal and ActualLoads count
// the jobs on them. A line of 3 jobs in zone 0 adds 1, 1 and 3 to the first three and nothing to
// any zone.
void AddToZoneLoads(ZoneActualLoads& loads, const SchdListEntry& entry, int zoneCount)
{
    ++loads.ActualJobs;
    loads.JobCountTotal += entry.JobCount;
    if (entry.Zone >= 1 && entry.Zone <= zoneCount)
        loads.ActualLoads[size_t(entry.Zone)] += entry.JobCount;
    else
        ++loads.UnassignedJobs;
}

void DemonstrationZoneLoads(ZoneActualLoads& loads, const ZoneDayCapacity& capacity,
                            const std::function<double()>& random)
{
    loads.demonstration = true;
    loads.ActualJobs = 0;
    for (int z = 1; z <= capacity.ZoneLoadsZoneCount; ++z) {
        const int max = capacity.MaxLoads[size_t(z)];
        // For a capacity of 10 this is 6 times the random number plus 5: 0 gives 5, 0.5 gives 8,
        // and numbers close to 1 give 11.
        loads.ActualLoads[size_t(z)] = RoundHalfEven((max + 2) * 0.5 * random() + max * 0.5);
        loads.ActualJobs += loads.ActualLoads[size_t(z)];
    }
    loads.JobCountTotal = loads.ActualJobs;
}

ZoneActualLoads CountZoneLoads(Station& station, const QDate& day, const ZoneDayCapacity& capacity,
                               const std::function<double()>& random)
{
    ZoneActualLoads loads;
    if (!station.catalogue.lookForFile(station.paths.ZoneListTxtPath)) {
        if (random) {
            DemonstrationZoneLoads(loads, capacity, random);
        } else {
            // Seeded from the program clock, so the same clock reading gives the same loads.
            QRandomGenerator generator(quint32(station.env.clock->now().toMSecsSinceEpoch()));
            DemonstrationZoneLoads(loads, capacity, [&generator] { return generator.generateDouble(); });
        }
    } else {
        // Keeps the list open for the count and the scan, and closes it at the end of this block
        // even when a read throws.
        ZoneCountScheduleOpen open(station.catalogue);
        const qint64 count = ScheduleRecordCount(station.catalogue, schdlist::SchdList);
        const ProgramClock& clock = *station.env.clock;
        for (BlockScan scan(station.catalogue, schdlist::SchdList, 1, count); scan.next();) {
            const SchdListEntry entry = SchdListEntry::fromRecord(scan.recordBytes());
            if (CountsForZoneDay(entry, day, clock))
                AddToZoneLoads(loads, entry, capacity.ZoneLoadsZoneCount);
        }
    }
    loads.CountedSchdListTime = TakeFileStamp(station.paths.SchdListPath);
    return loads;
}

// nearbyint follows the current rounding mode, which by default takes halves to even (2.5 gives 2,
// 3.5 gives 4). The limits are tested before the cast because converting a double outside int's
// range is undefined; BarHeight can produce such values.
int RoundHalfEven(double value)
{
    const double r = std::nearbyint(value);
    if (r >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(r);
}

// For capacities of 1 to 3 the mark rounds to the capacity itself (3 gives 2.55, so 3), and
// BarColour then goes from green straight to dark red.
int FullLoads(int maxLoad)
{
    return RoundHalfEven(0.85 * maxLoad);
}

// The two tries differ only near a turn of the year. On 5 January 2025, "12/28" is tried in the
// year of 5 December 2024 and lies 8 days back, so 2024 is taken. Text without a usable month and
// day gives an invalid date.
QDate MakeDtFull(const QString& Strng, const QDate& today)
{
    const QStringList parts = TrimBlanks(Strng).split(QLatin1Char('/'));
    const int month = parts.value(0).toInt();
    const int dayOfMonth = parts.value(1).toInt();
    const auto within = [&today](const QDate& d) {
        const qint64 days = today.daysTo(d);
        // The validity test is needed because daysTo gives 0 for an invalid date, which would pass
        // as today.
        return d.isValid() && days > -30 && days < 30;
    };
    const QDate a(today.addMonths(-1).year(), month, dayOfMonth);
    if (within(a))
        return a;
    const QDate b(today.addMonths(1).year(), month, dayOfMonth);
    if (within(b))
        return b;
    return QDate(today.year(), month, dayOfMonth);
}

// Splits the box into a zero-based row a and a weekday d. With today on weekday 4, box 12 is row
// 1, weekday 5: s is 9, t is 16 and wraps to 2, giving boxes 23 and 16. The first position can
// therefore be the later day.
void GetMatchingPositions(int DfltPos, int todayWeekday, int& MtchdPos1, int& MtchdPos2)
{
    const int a = (DfltPos - 1) / 7;
    const int d = DfltPos - 7 * a;
    // Of the 14 columns (column 1 is today), the one from 2 to 14 that falls on weekday d.
    const int s = d - todayWeekday + 8;
    int t = s + 7;
    if (t > 14)
        t -= 14;
    MtchdPos1 = 14 * a + s;
    MtchdPos2 = 14 * a + t;
}

QColor ColorForDayOfWeek(int WkDyVlu)
{
    if (WkDyVlu == 1)
        return QColor(255, 172, 172);
    if (WkDyVlu == 7)
        return QColor(199, 199, 167);
    // Monday to Friday darken in steps of 8, from 239 to 207.
    const int grey = 255 - 8 * WkDyVlu;
    return QColor(grey, grey, grey);
}

// A result of 0, or a zone beyond the last, makes LayOutZoneGraph leave the highlight off.
int RequestedZoneOf(const QString& callingText)
{
    QString inside = TryExtractGridReference(callingText).value_or(QString());
    inside.remove(QLatin1Char('Z'), Qt::CaseInsensitive);
    return clampToInt16(LeadingNumberValue(inside));
}

// Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0 before 1 is added, so Sunday
// gives 1 and Monday 2.
int WeekdayNumber(const QDate& day)
{
    return day.dayOfWeek() % 7 + 1;
}

ZoneGraphLayout LayOutZoneGraph(const ZoneValues& maxLoads, int zoneCount, int frameLeft, int frameWidth,
                                int requestedZone)
{
    ZoneGraphLayout layout;
    double sum = 0;
    for (int z = 1; z <= zoneCount; ++z)
        sum += maxLoads[size_t(z)];
    int separator = frameLeft;
    for (int z = 1; z <= zoneCount; ++z) {
        ZoneColumn column;
        column.separatorLeft = separator;
        // Capacities 10, 20, 30 and 40 in a frame of 14010 leave 13170 to share after 4 times 210,
        // so zone 1 gets 1317 + 210 = 1527. The tiny addend prevents 0 / 0 when all capacities are
        // 0; each column is then 210 wide.
        column.width =
            RoundHalfEven(maxLoads[size_t(z)] / (sum + 0.00001) * (frameWidth - zoneCount * 210) + 210);
        column.fullLoad = FullLoads(maxLoads[size_t(z)]);
        column.barLeft = separator + 90;
        column.barWidth = std::max(0, column.width - 150);
        separator += column.width;
        layout.columns.append(column);
    }
    // The sum of the rounded widths, so it can differ slightly from the frame's right edge.
    layout.lastSeparator = separator;
    if (requestedZone >= 1 && requestedZone <= zoneCount) {
        const ZoneColumn& column = layout.columns[requestedZone - 1];
        layout.highlight = true;
        layout.highlightLeft = column.separatorLeft + 15;
        // Ends the highlight at the next separator: a column of 1527 has a bar of 1377, and 15 +
        // 1377 + 135 is 1527 again.
        layout.highlightWidth = column.barWidth + 135;
    }
    return layout;
}

// Not limited to the frame: 8 jobs of 10 in a height of 4020 give 3216, but 12 give 4824. With a
// capacity of 0 the addend avoids a division by zero and one job already gives an enormous height.
int BarHeight(int actual, int maxLoad, int frameHeight)
{
    return RoundHalfEven(actual / (maxLoad + 0.00001) * frameHeight);
}

// Capacity is tested first because a load at capacity has normally passed the full-load mark too.
// A capacity of 0 gives dark red even with no jobs.
qint64 BarColour(int actual, int fullLoad, int maxLoad)
{
    if (actual >= maxLoad)
        return BarDarkRed;
    if (actual >= fullLoad)
        return BarYellowOlive;
    return BarGreen;
}

// Expects the colour BarColour chose; BarDimmed gives 0.
int BlinkInterval(qint64 barColour)
{
    if (barColour == BarDarkRed)
        return 100;
    if (barColour == BarYellowOlive)
        return 250;
    return 0;
}

void SaveZoneLoads(Station& station, const QList<WeekCapacities>& zones, const QList<ZoneLoadOverride>& overrides)
{
    const QString path = resolveCaseInsensitive(station.paths.ZoneLoadsPath);
    {
        ExclusiveWriteSection section(station, path);
        // The backup is written before the replacement, so if it fails the exception leaves
        // ZoneLoads unreplaced. On a first save there is nothing to back up.
        if (station.catalogue.lookForFile(path))
            writeFileAtomically(resolveCaseInsensitive(ZoneLoadsBackupPath(station.paths.ZoneLoadsPath)),
                                readWholeFile(path));
        section.replaceWith(BuildZoneLoads(zones));
    }
    // Runs after the write section has ended. A failure here leaves the new capacities in place
    // beside the old overrides.
    replaceFileAtomically(station, resolveCaseInsensitive(ZoneLoadsExceptionsPath(station.paths.ZoneLoadsPath)),
                          BuildZoneLoadsExceptions(overrides));
}

} // namespace wf
