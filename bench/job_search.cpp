// A name search of the JobsCurrent window over 20,000 jobs that matches only the
// oldest one: the scan from the newest slot down to slot 1, as one search step reads
// it. Prints the best and the median of several runs (target: under 300 ms).

#include "benchstation.h"
#include "core/catalogue.h"
#include "core/station.h"
#include "files/jobrecord.h"
#include "jobs/jobsearch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <vector>

// Builds a jobs file of generated records in the bench's folder, then times seven rounds of
// opening it, searching it by name and closing it again. The records are written in a block of
// their own, so the file is closed before the catalogue first opens it. The exit code is 0 only
// when the last search returned slot 1 and no dialog was shown; missing the time target does not
// change it.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int Jobs = 20000;
    constexpr int Runs = 7;

    wf::bench::BenchStation bench;
    wf::Station& station = bench.station;
    station.paths.WipFilePath = bench.folder.filePath(QStringLiteral("WipFile"));
    {
        QFile file(station.paths.WipFilePath);
        if (!file.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
        wf::JobRecord job;
        job.Desk = QStringLiteral("OF");
        job.History = QStringLiteral("1/2/25 9:05 OF: Created");
        for (int i = 0; i < Jobs; ++i) {
            job.InvoiceNumber = 10000 + i;
            // Job 0 is written first and is the one name holding "zeph" when case is ignored, so a
            // scan from the newest slot passes the other 19,999 before it matches.
            job.CustomerName = i == 0 ? QStringLiteral("Zephyr Holdings") : QStringLiteral("Customer %1").arg(i);
            job.LocationName = QStringLiteral("Location %1").arg(i);
            job.CustomerAddress = QStringLiteral("%1 Main St").arg(i);
            job.CustomerTel1 = QStringLiteral("555-%1").arg(i % 10000, 4, 10, QLatin1Char('0'));
            file.write(job.toRecord());
        }
    }

    std::vector<double> millis;
    qint64 found = 0;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        // Opening and closing lie inside the timed span, so each run pays for them as well as for
        // the scan.
        station.catalogue.OpenJobsCurrentFile(false);
        found = wf::FindMatchingJobSlot(station.catalogue, wf::JobSearchKind::Name, QStringLiteral("zeph"),
                                        wf::JobRecordCount(station.catalogue));
        station.catalogue.CloseJobsCurrentFile();
        millis.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(millis.begin(), millis.end());
    // With seven sorted times the median is index 7 / 2 = 3, with three on either side.
    std::printf("name search over %d jobs matching only the oldest (slot %lld): best %.1f ms, median %.1f ms "
                "(target under 300 ms); %d messages\n",
                Jobs, static_cast<long long>(found), millis.front(), millis[millis.size() / 2], bench.dialogs.shown);
    return found == 1 && bench.dialogs.shown == 0 ? 0 : 1;
}
