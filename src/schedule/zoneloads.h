#pragma once

#include "files/schdlist.h"

#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace wf {

class ProgramClock;
class Station;

// ---- The capacity files ------------------------------------------------------------

// ZoneLoads: signed 16-bit little-endian integers, 28 bytes a zone from zone 1; within
// a zone seven 4-byte pairs in weekday order (1 = Sunday): the capacity, then a
// reserved value written as 0. ZoneLoads.BAK beside it holds the file a save replaced.
constexpr int ZoneLoadsZoneBytes = 28;
// The most zones the scheduler's layout holds; a larger file is refused.
constexpr int MaxZoneLoadsZones = 11;

// The weekday capacities of every zone: zone z (1-based) at index z - 1, weekday w
// (1 = Sunday) at index w - 1.
using WeekCapacities = std::array<qint16, 7>;

// Byte offset of the capacity of zone z on weekday w.
constexpr int ZoneCapacityOffset(int zone, int weekday) { return (zone - 1) * 28 + (weekday - 1) * 4; }

// The capacities a ZoneLoads file holds: its zone count (from its length, as start-up
// counts it) and each zone's week; bytes past the end of a short last zone read as 0.
QList<WeekCapacities> ParseZoneLoads(const QByteArray& bytes);
// The file for these capacities, each reserved value 0.
QByteArray BuildZoneLoads(const QList<WeekCapacities>& zones);

// The path of the dated overrides beside ZoneLoads, and of the backup.
QString ZoneLoadsExceptionsPath(const QString& zoneLoadsPath);
QString ZoneLoadsBackupPath(const QString& zoneLoadsPath);

// A dated override: on that day the zone takes this many jobs instead of its
// weekday capacity. Lines of ZoneLoads_Exceptions: "M/d/yyyy,zone,quantity" and CR LF.
struct ZoneLoadOverride {
    QDate date;
    int zone = 0;
    double quantity = 0;  // as typed in the planner; read back rounded to 16 bits
};
struct ZoneOverridesRead {
    QList<ZoneLoadOverride> overrides;  // the lines that read, in file order
    QStringList problems;               // "<file>, line <n>: <what>", one a bad line
};
ZoneOverridesRead ParseZoneLoadsExceptions(const QByteArray& content, const QString& fileName);
QByteArray BuildZoneLoadsExceptions(const QList<ZoneLoadOverride>& overrides);

// ---- The capacities and loads of one day -------------------------------------------

// Places for zones 1 to 12, index 0 unused.
using ZoneValues = std::array<int, 13>;

struct ZoneDayCapacity {
    int ZoneLoadsZoneCount = 0;  // N, 0 when the file holds more than MaxZoneLoadsZones
    int zonesInFile = 0;         // the count the file's length gives
    ZoneValues MaxLoads{};
    int NormalCapacity = 0;
    int DayCapacity = 0;
    // What did not read: bad override lines, override lines for zones outside 1 to N,
    // a file of too many zones. Each a line for the user.
    QStringList problems;
};


// The capacities of the day (LoadQtysAsSetForDay): each zone's weekday capacity, the
// day's overrides applied in file order (a later line for the same zone and day wins).
// A missing ZoneLoads has no zones, a missing overrides file no overrides. Throws
// FileError when a file that is there cannot be read.
ZoneDayCapacity LoadQtysAsSetForDay(Station& station, const QDate& day);
// The same over the two files' contents.
ZoneDayCapacity CapacitiesForDay(const QByteArray& zoneLoads, const QByteArray& exceptions,
                                 const QString& exceptionsName, const QDate& day);

struct ZoneActualLoads {
    ZoneValues ActualLoads{};
    int ActualJobs = 0;
    int JobCountTotal = 0;
    int UnassignedJobs = 0;
    bool demonstration = false;
    FileStamp CountedSchdListTime;
};

// Whether a schedule line counts for the day: its appointment resolves to the day,
// it is not deleted and it belongs to a job.
bool CountsForZoneDay(const SchdListEntry& entry, const QDate& day, const ProgramClock& clock);
// Adds one counted appointment to the loads of N zones.
void AddToZoneLoads(ZoneActualLoads& loads, const SchdListEntry& entry, int zoneCount);
// Demonstration loads for each zone: between half its capacity and one job above it.
// `random` gives numbers in [0, 1).
void DemonstrationZoneLoads(ZoneActualLoads& loads, const ZoneDayCapacity& capacity,
                            const std::function<double()>& random);

// The counting half of LoadQtysFrmSchdList: without the zone list the demonstration
// loads (the generator started from the program clock unless `random` is given),
// otherwise every line of SchdList read unlocked. Throws FileError.
ZoneActualLoads CountZoneLoads(Station& station, const QDate& day, const ZoneDayCapacity& capacity,
                               const std::function<double()>& random = {});

// ---- Arithmetic of the window --------------------------------------------------------

// A whole number from a fraction, halves to the even number.
int RoundHalfEven(double value);
// The full-load mark: 0.85 of the capacity, halves to even (10 gives 8, 30 gives 26).
int FullLoads(int maxLoad);
// The full date of a planner column's "m/d" label: this year, or the year of a month
// before or after today, whichever lies within 30 days of today.
QDate MakeDtFull(const QString& Strng, const QDate& today);
// The two 14-day boxes (1-based, 14 a row) that fall on the weekday of default box
// DfltPos (1-based, 7 a row), with today on weekday todayWeekday (1 = Sunday).
void GetMatchingPositions(int DfltPos, int todayWeekday, int& MtchdPos1, int& MtchdPos2);
// The planner's background of a weekday column (1 = Sunday).
QColor ColorForDayOfWeek(int WkDyVlu);
// The zone named by the calling box: the number in its first bracketed group, the
// letter Z of either case dropped ("[Z4]" gives 4); 0 when there is none.
int RequestedZoneOf(const QString& callingText);
// The weekday number of a date, 1 = Sunday.
int WeekdayNumber(const QDate& day);

// ---- The graph's layout ------------------------------------------------------------

// Bar colours as Windows colour numbers.
constexpr qint64 BarGreen = 0x00AF00;       // RGB(0, 175, 0)
constexpr qint64 BarYellowOlive = 0x00AFAF; // RGB(175, 175, 0)
constexpr qint64 BarDarkRed = 0x0000BF;     // RGB(191, 0, 0)
constexpr qint64 BarDimmed = 0xE0E0E0;

struct ZoneColumn {
    int separatorLeft = 0;  // the separator before the column
    int width = 0;          // ColumnWidths(z)
    int fullLoad = 0;       // FullLoads(z)
    int barLeft = 0;
    int barWidth = 0;
};
struct ZoneGraphLayout {
    QList<ZoneColumn> columns;  // zone z at index z - 1
    int lastSeparator = 0;
    bool highlight = false;
    int highlightLeft = 0;
    int highlightWidth = 0;
};
// ResizeGraphs: each column at least 210 wide, the rest of the frame's width shared in
// proportion to capacity; the bar 90 in from the separator and 150 narrower than its
// column; the highlight behind the requested zone when it is one of 1 to N.
ZoneGraphLayout LayOutZoneGraph(const ZoneValues& maxLoads, int zoneCount, int frameLeft, int frameWidth,
                                int requestedZone);
// The bar of a zone: its height in a frame of height H and its colour.
int BarHeight(int actual, int maxLoad, int frameHeight);
qint64 BarColour(int actual, int fullLoad, int maxLoad);
// The blink interval of a requested zone's bar by its colour: 100 ms at capacity,
// 250 ms at the full-load mark, 0 (no blinking) below it.
int BlinkInterval(qint64 barColour);

// ---- Saving the planner ----------------------------------------------------------------

// Replaces ZoneLoads with these zones (the old file kept as ZoneLoads.BAK) under its
// write section, then replaces the overrides file with these lines. Throws FileError
// naming the file that could not be written.
void SaveZoneLoads(Station& station, const QList<WeekCapacities>& zones, const QList<ZoneLoadOverride>& overrides);

} // namespace wf
