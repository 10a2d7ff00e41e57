// The schedule sort over 2,000 generated lines: prints the time SchdList's write
// section is held (target under 200 ms).
#include "benchstation.h"

#include "core/station.h"
#include "files/schdlist.h"
#include "schedule/schedulelines.h"
#include "schedule/schedulesort.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>

#include <cstdio>

// Only the time the lock is held is judged, as the sort itself reports it; the rest of the call is
// not in the figures.
int main(int argc, char** argv)
{
    using namespace wf;
    QCoreApplication app(argc, argv);
    bench::BenchStation bench;
    Station& station = bench.station;
    station.paths.SchdListPath = bench.folder.filePath(QStringLiteral("SchdList"));
    station.paths.SchdListBakPath = bench.folder.filePath(QStringLiteral("SchdList.Bak"));
    // The sizes of these two lists, nine and five, are repeated in the bounded() calls below and
    // must change with them.
    const char* const frames[] = {"8-11", "9-12", "10-1", "1-4", "!", "7-10", "5-8", "9-12+", "1-4-"};
    const char* const days[] = {"4/16 THU", "4/17 FRI", "4/20 MON", "4/21 TUE", "4/22 WED"};
    // The fixed seed gives the same lines each time the program runs, so its times can be
    // compared.
    QRandomGenerator random(58);
    QByteArray bytes;
    for (int i = 0; i < MaxScheduleLines; ++i) {
        SchdListEntry line;
        line.InvoiceNumber = 10000 + i;
        line.Name = i % 97 == 0 ? QStringLiteral("Unvlbl Until") : QStringLiteral("Job %1").arg(i);
        line.AppointmentText = QStringLiteral("%1 %2").arg(QString::fromLatin1(days[random.bounded(5)]),
                                                           QString::fromLatin1(frames[random.bounded(9)]));
        // Every 53rd line gets a mark after its time frame, as in "4/17 FRI 8-11 !".
        if (i % 53 == 0)
            line.AppointmentText += QStringLiteral(" !");
        bytes += line.toRecord();
    }
    double best = 1e9, worst = 0;
    for (int run = 0; run < 5; ++run) {
        // The unsorted lines are written afresh before each run; otherwise the later runs would
        // sort a list already in order.
        QFile out(station.paths.SchdListPath);
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        out.write(bytes);
        out.close();
        // The stamp is taken after the close, so it belongs to the finished file.
        const ScheduleSortOutcome outcome = SortScheduleList(station, TakeFileStamp(station.paths.SchdListPath));
        const double ms = double(outcome.lockHeld.count()) / 1e6;
        best = std::min(best, ms);
        worst = std::max(worst, ms);
    }
    std::printf("schedule sort of %d lines: lock held %.1f ms best, %.1f ms worst of 5 runs (target < 200 ms)\n",
                MaxScheduleLines, best, worst);
    return 0;
}
