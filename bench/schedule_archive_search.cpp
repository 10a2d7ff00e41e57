// Prints how fast the schedule archive search walks SchdList.Arc: 50,000 archived lines
// (about five years of appointments) whose only match is record 1, searched from the
// newest record back as a new target does (target under 1 second).

#include "benchstation.h"
#include "core/catalogue.h"
#include "core/filenames.h"
#include "core/station.h"
#include "schedule/archivesearch.h"
#include "files/schdlist.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>

// The archive is written once and then searched five times, each time from opening the files to
// closing them again.
int main(int argc, char** argv)
{
    using namespace wf;
    QCoreApplication app(argc, argv);
    constexpr int Archived = 50000;
    bench::BenchStation bench;
    Station& station = bench.station;
    const QString folder = withTrailingSlash(bench.folder.path());
    station.paths.SchdListArcPath = folder + QStringLiteral("SchdList.Arc");
    station.paths.SchdListTmpPath = folder + QStringLiteral("SchdList.Tmp");

    QByteArray bytes;
    for (int i = 1; i <= Archived; ++i) {
        SchdListEntry line;
        line.InvoiceNumber = 10000 + i;
        // Only the oldest record can match, so a search from the newest end has to read all 50,000
        // before it finds it.
        line.Name = i == 1 ? QStringLiteral("ZELLWEGER/A") : QStringLiteral("Cust %1").arg(i);
        line.Telephone = QStringLiteral("555-0100");
        line.AppointmentText = QStringLiteral("3/2 MON 8-11");
        line.Status = QStringLiteral("X");
        bytes += line.toRecord();
    }
    QFile out(station.paths.SchdListArcPath);
    // A short write ends the program, since a smaller archive would give too good a time.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return 1;
    // Closing writes out what QFile still buffers, so the search finds the whole archive on the
    // disk.
    out.close();

    double best = 1e9, worst = 0;
    for (int run = 0; run < 5; ++run) {
        Catalogue& files = station.catalogue;
        int found = 0, eventRuns = 0;
        QElapsedTimer timer;
        // The clock starts before the files are opened and is read after they are closed, so both
        // are part of the time.
        timer.start();
        files.OpenScheduleListAuxiliaryFiles();
        ArchiveSearchSteps steps;
        // Events are really processed here, not just counted, so their cost is in the time as
        // well.
        steps.letEventsRun = [&eventRuns] {
            ++eventRuns;
            QCoreApplication::processEvents();
        };
        steps.aborted = [] { return false; };
        // Answers true from the nineteenth match on; with a single match in the archive it answers
        // false.
        steps.found = [&found](qint64, const SchdListEntry&) { return ++found > 18; };
        // The record count is taken once the files are open and is where the backward walk begins.
        // The target is in small letters and the name in capitals, so a match also needs case to
        // be ignored.
        SearchScheduleArchive(files, QStringLiteral("zell"), files.recordCount(schdlist::SchdListArc), steps);
        files.CloseScheduleListAuxiliaryFiles();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (found != 1)
            std::fprintf(stderr, "expected one match, found %d\n", found);
        best = std::min(best, ms);
        worst = std::max(worst, ms);
        // eventRuns starts at 0 in each run, so the first run's figure stands for one search.
        if (run == 0)
            std::printf("events ran %d times in one search\n", eventRuns);
    }
    std::printf("schedule archive search of %d lines, target in record 1: %.1f ms best, %.1f ms worst of 5 runs "
                "(target < 1000 ms)\n",
                Archived, best, worst);
    return 0;
}
