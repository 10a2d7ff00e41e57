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

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int Archived = 60000;
    constexpr qint32 First = 100000;

    wf::bench::BenchStation bench;
    wf::Station& station = bench.station;
    const auto at = [&bench](const char* name) { return bench.folder.filePath(QString::fromLatin1(name)); };
    wf::DataFilePaths& paths = station.paths;
    paths.WipFileArcPath = at("WipFile.Arc");
    paths.WipFileLogPath = at("WipFile.Log");
    paths.WipFileTmpPath = at("WipFile.Tmp");

    {
        QFile arc(paths.WipFileArcPath);
        QFile log(paths.WipFileLogPath);
        if (!arc.open(QIODevice::WriteOnly) || !log.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write the files in %s\n", qPrintable(bench.folder.path()));
            return 1;
        }
        wf::ArchivedJobRecord job;
        job.Desk = QStringLiteral("OF");
        job.CustomerAddress = QStringLiteral("12 Elm St");
        job.Description = QStringLiteral("Washer leaks from the door seal during the spin");
        job.History = QStringLiteral("1/2/25 9:05 OF: Job created\r\n1/3/25 2:10 TC: Replaced the seal, tested");
        qint64 position = 1;
        QByteArray logBytes;
        for (int k = 1; k <= Archived; ++k) {
            job.InvoiceNumber = First + k;
            job.CustomerName = k == 1 ? QStringLiteral("Bench Property Group #77812")
                                      : QStringLiteral("Bench customer %1").arg(k);
            job.LocationAddress = k == 1 ? QStringLiteral("40 MAIN ST") : QString();
            const QByteArray bytes = job.toBytes();
            const qint32 p = qint32(position);
            logBytes.append(reinterpret_cast<const char*>(&p), 4);
            arc.write(bytes);
            position += bytes.size();
        }
        log.write(logBytes);
    }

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
