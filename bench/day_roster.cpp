// Loads the dispatch map's day roster: today's lines from a SchdList of 2000 lines
// (150 of them today's), and past days from a schedule archive of 100,000 records
// (100 a day), stepping back one day at a time from yesterday. Each load is run 20
// times after one warm-up; prints the mean and the slowest (targets: under 50 ms for
// the current day and under 200 ms for a past day).

#include "benchstation.h"

#include "core/format.h"
#include "map/dayrosterload.h"
#include "map/mapinstructions.h"
#include "files/schdlist.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <vector>

namespace {

// Builds line n with every value derived from n and the day, so each run of the bench writes the
// same records. Invoice numbers don't repeat within a file, while names come round again after
// 1000 lines.
wf::SchdListEntry benchLine(int n, const QDate& day)
{
    wf::SchdListEntry e;
    e.InvoiceNumber = 10000 + n;
    e.Name = QStringLiteral("CUSTOMER %1").arg(n % 1000);
    e.Telephone = QStringLiteral("555-0100");
    e.City = QStringLiteral("QM");
    e.AppointmentText = wf::FormatDate(day, QStringLiteral("m/d ddd")).toUpper() + QStringLiteral(" 8-11");
    // Every third line has no technician: of the 100 lines of an archive day, 33 or 34.
    e.Tech = n % 3 == 0 ? QString() : QStringLiteral("JB");
    e.DefiniteOrTentative = QStringLiteral("D");
    e.GridPage = QStringLiteral("11");
    e.GridColumn = QStringLiteral("B");
    // Rows run from "1" to "9" in one column of one page, so a day of 100 lines puts 11 or 12 on
    // each grid square.
    e.GridRow = QString::number(1 + n % 9);
    return e;
}

bool writeRecords(const QString& path, int count, const std::function<QDate(int)>& dayOf)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block;
    for (int i = 0; i < count; ++i) {
        block += benchLine(i, dayOf(i)).toRecord();
        // Gathers about 1 MiB before each write, so 100,000 records don't cost a write call each;
        // what remains goes out after the loop.
        if (block.size() > (1 << 20)) {
            file.write(block);
            block.clear();
        }
    }
    file.write(block);
    return true;
}

// Both in milliseconds.
struct Figures {
    double mean = 0;
    double slowest = 0;
};

// Needs at least one time: an empty vector would divide by zero and dereference end().
Figures figuresOf(const std::vector<double>& ms)
{
    Figures f;
    for (const double m : ms)
        f.mean += m;
    f.mean /= double(ms.size());
    f.slowest = *std::max_element(ms.begin(), ms.end());
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Indexes divisible by 13 fall on today (0, 13 ... 1989, 154 in all); the others fall one to
    // nine days ahead.
    constexpr int ListLines = 2000;
    constexpr int ArchiveRecords = 100000;
    // The archive runs oldest first: index 0 gives -1000 + 0, a thousand days back, and index
    // 99,999 gives -1000 + 999, yesterday.
    constexpr int PerDay = 100;
    constexpr int Runs = 20;

    wf::bench::BenchStation bench;
    wf::Station& station = bench.station;
    const QDate today(2026, 3, 4);
    bench.clock.setFixed(QDateTime(today, QTime(9, 0)));
    station.paths.SchdListPath = bench.folder.filePath(QStringLiteral("SchdList"));
    station.paths.SchdListArcPath = bench.folder.filePath(QStringLiteral("SchdList.Arc"));
    station.paths.SchdListTmpPath = bench.folder.filePath(QStringLiteral("SchdList.Tmp"));
    station.paths.SchdArcdLogPath = bench.folder.filePath(QStringLiteral("SchdArcd.Log"));

    // The list: 150 lines today, the others over the next days.
    const bool written =
        writeRecords(station.paths.SchdListPath, ListLines,
                     [&](int i) { return i % 13 == 0 ? today : today.addDays(1 + i % 9); }) &&
        writeRecords(station.paths.SchdListArcPath, ArchiveRecords,
                     [&](int i) { return today.addDays(-(ArchiveRecords / PerDay) + i / PerDay); });
    QFile log(station.paths.SchdArcdLogPath);
    if (!written || !log.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write the bench's files in %s\n", qPrintable(bench.folder.path()));
        return 1;
    }
    // The same day as today above, written out by hand; the two must change together.
    log.write("3/4/2026\r\n");
    // Closing flushes QFile's buffer, so the text is on file before the first load.
    log.close();

    wf::MapGeometry geometry;
    geometry.CellW = 300;
    geometry.CellH = 240;
    // The page name must match the GridPage that benchLine sets.
    geometry.PagePlaces = {{"11", 10, 4}};
    wf::DayRoster roster;
    wf::DayRosterState state;
    state.ShownDate = today;

    std::vector<double> current;
    QElapsedTimer timer;
    for (int run = 0; run <= Runs; ++run) {
        timer.start();
        wf::LoadDayFromCurrentList(station, geometry, roster, state);
        if (run > 0)
            current.push_back(timer.nsecsElapsed() / 1e6);
    }
    // Taken now, because the past-day loads reuse the same roster.
    const int todays = roster.RstrQty;

    std::vector<double> past;
    state.PastDayView = true;
    int wrongDays = 0;
    for (int run = 0; run <= Runs; ++run) {
        // Steps before loading, outside the timing, so the warm-up asks for yesterday, 3/3.
        state.ShownDate = state.ShownDate.addDays(-1);
        timer.start();
        wf::LoadDayFromArchive(station, geometry, roster, state, -1);
        if (run > 0)
            past.push_back(timer.nsecsElapsed() / 1e6);
        // Checked after the time is taken, and for the warm-up too.
        if (roster.RstrQty != PerDay)
            ++wrongDays;
    }

    const Figures c = figuresOf(current);
    const Figures p = figuresOf(past);
    std::printf("current day (%d of %d lines): mean %.2f ms, slowest %.2f ms (target under 50 ms)\n", todays,
                ListLines, c.mean, c.slowest);
    std::printf("past day (%d of %d archive records): mean %.2f ms, slowest %.2f ms (target under 200 ms); "
                "%d days loaded wrongly, %d messages\n",
                PerDay, ArchiveRecords, p.mean, p.slowest, wrongDays, bench.dialogs.shown);
    // A missed time target shows only in the printed figures; the exit code reports wrong days and
    // messages.
    return wrongDays == 0 && bench.dialogs.shown == 0 ? 0 : 1;
}
