// Looks up 100,000 jobs by invoice number in a JobsCurrent file of 100,000 jobs
// through FindJobRecord, in a shuffled order, and prints the median and the slowest
// lookup (the median is to be at most 15 microseconds).

#include "benchstation.h"
#include "core/catalogue.h"
#include "core/station.h"
#include "files/jobrecord.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

using wf::bench::CountingDialogs;

// Writes the jobs, draws the numbers to look up beforehand, then times each FindJobRecord call by
// itself and checks its answer outside the timed part.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int Jobs = 100000;
    constexpr int Lookups = 100000;

    wf::bench::BenchStation bench;
    const QTemporaryDir& folder = bench.folder;
    const CountingDialogs& dialogs = bench.dialogs;
    wf::Station& station = bench.station;
    station.paths.WipFilePath = folder.filePath(QStringLiteral("WipFile"));
    station.paths.WipFileLogPath = folder.filePath(QStringLiteral("WipFile.Log"));

    std::vector<qint32> numbers;
    numbers.reserve(Jobs);
    {
        // Closed by its destructor at the end of the block, which flushes the last records before
        // the catalogue opens the file.
        QFile file(station.paths.WipFilePath);
        if (!file.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
        wf::JobRecord job;
        job.Desk = QStringLiteral("OF");
        job.CustomerName = QStringLiteral("Bench customer");
        job.History = QStringLiteral("1/2/25 9:05 OF: Created");
        for (int i = 0; i < Jobs; ++i) {
            // Even numbers from 10000 to 209998, ascending; a copy of each is kept to draw the
            // look-ups from.
            job.InvoiceNumber = 10000 + 2 * i;
            numbers.push_back(job.InvoiceNumber);
            file.write(job.toRecord());
        }
    }
    station.catalogue.OpenJobsCurrentFile(false);
    // Counted once and handed to every look-up, which holds because no job is added or removed in
    // between.
    const qint64 count = wf::JobRecordCount(station.catalogue);

    // The fixed seed gives the same look-ups in every run. Each draw is independent, so one job
    // may come up several times and another not at all.
    std::mt19937 random(7);
    std::vector<qint32> order;
    order.reserve(Lookups);
    for (int i = 0; i < Lookups; ++i)
        order.push_back(numbers[size_t(random() % numbers.size())]);

    std::vector<qint64> nanos;
    nanos.reserve(Lookups);
    int misses = 0;
    QElapsedTimer timer;
    for (const qint32 number : order) {
        timer.start();
        const wf::FoundJob found = wf::FindJobRecord(station, number, count);
        // The time is read before the result is checked, so the check costs the figures nothing.
        // Every number drawn is in the file, so any other answer counts as a miss.
        nanos.push_back(timer.nsecsElapsed());
        if (found.Pointer <= 0 || found.Current.InvoiceNumber != number)
            ++misses;
    }
    station.catalogue.CloseJobsCurrentFile();

    // Once sorted, the figures are read by place: of 100,000 times, index 50000 is the median,
    // 99000 the 99th percentile and the last the slowest.
    std::sort(nanos.begin(), nanos.end());
    std::printf("%d lookups over %lld jobs: median %.2f us, 99th percentile %.2f us, slowest %.2f us "
                "(median target 15 us); %d not found, %d messages\n",
                Lookups, static_cast<long long>(count), nanos[nanos.size() / 2] / 1e3,
                nanos[nanos.size() * 99 / 100] / 1e3, nanos.back() / 1e3, misses, dialogs.shown);
    return misses == 0 && dialogs.shown == 0 ? 0 : 1;
}
