// The archive window's scans over 60,000 archived jobs with the target in record 1,
// so that every record is read: prints how long the invoice, P.O. and street scans
// take from the newest record back (target under 3 seconds each).

#include "benchstation.h"
#include "core/catalogue.h"
#include "core/station.h"
#include "files/jobarchive.h"
#include "jobs/jobarchivefind.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

// Runs each scan once and prints the record it found, to be compared with 1. The exit code is 1
// only when the archive could not be written.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int Archived = 60000;
    constexpr qint32 First = 100000;

    wf::bench::BenchStation bench;
    wf::Station& station = bench.station;
    const bool written = wf::bench::WriteBenchArchive(bench, Archived, [](int k, wf::ArchivedJobRecord& job) {
        job.CustomerAddress = QStringLiteral("12 Elm St");
        job.Description = QStringLiteral("Washer leaks from the door seal during the spin");
        job.History = QStringLiteral("1/2/25 9:05 OF: Job created\r\n1/3/25 2:10 TC: Replaced the seal, tested");
        // Job 1 gets 100001, the number the invoice scan looks for.
        job.InvoiceNumber = First + k;
        job.CustomerName =
            k == 1 ? QStringLiteral("Bench Property Group #77812") : QStringLiteral("Bench customer %1").arg(k);
        // The same job object is filled again for each k, so the street set for job 1 has to be
        // cleared from job 2 on; otherwise every record would match MA*N and the street scan would
        // end at the newest one.
        job.LocationAddress = k == 1 ? QStringLiteral("40 MAIN ST") : QString();
    });
    if (!written)
        return 1;

    // Opened once around all three scans, so no scan's time includes the opening.
    station.catalogue.OpenJobsCurrentAuxiliaryFiles();
    const struct {
        const char* name;
        wf::ArchiveScanKind kind;
        const char* target;
    } scans[] = {{"invoice", wf::ArchiveScanKind::Invoice, "100001"},
                 {"P.O. number", wf::ArchiveScanKind::PoNumber, "778"},
                 {"street", wf::ArchiveScanKind::Street, "MA*N"}};
    for (const auto& scan : scans) {
        QElapsedTimer timer;
        timer.start();
        int steps = 0;
        // The callback counts its calls and never asks for a stop, so the scan can go on back to
        // record 1.
        const wf::ArchiveScanResult result = wf::ScanArchiveBackwards(
            station, scan.kind, QString::fromLatin1(scan.target), Archived, [&steps](qint32, double) {
                ++steps;
                return true;
            });
        std::printf("%-12s scan of %d archived jobs: found record %d after %d steps in %lld ms (target 3000 ms)\n",
                    scan.name, Archived, result.record, steps, static_cast<long long>(timer.elapsed()));
    }
    station.catalogue.CloseJobsCurrentAuxiliaryFiles();
    return 0;
}
