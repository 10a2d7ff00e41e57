// The job archive run over a JobsCurrent file of 20,000 jobs, a quarter of them
// recorded to the sales journal, into an archive of 200,000 jobs: prints how long
// WipFile's exclusive write section is held (target under 2 seconds on a local disk)
// and how long the whole run takes with the customer-database update.

#include "benchstation.h"
#include "core/station.h"
#include "jobs/jobarchiverun.h"
#include "files/jobrecord.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

// Writes the three job files into the bench's folder, makes one timed call of ArchiveJobRecords
// over them and prints the counts and times from its outcome. The files must be complete and
// closed before that call.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int Jobs = 20000;
    constexpr int Archived = 200000;
    constexpr qint32 First = 300000;

    wf::bench::BenchStation bench;
    wf::Station& station = bench.station;
    station.stations.StationInitials = QStringLiteral("OF");
    const auto at = [&bench](const char* name) { return bench.folder.filePath(QString::fromLatin1(name)); };
    // A reference, so the assignments below change the station's own paths, the ones
    // ArchiveJobRecords is given with the station.
    wf::DataFilePaths& paths = station.paths;
    paths.WipFilePath = at("WipFile");
    paths.WipFileArcPath = at("WipFile.Arc");
    paths.WipFileLogPath = at("WipFile.Log");
    paths.WipFileTmpPath = at("WipFile.Tmp");
    paths.WipFileBakPath = at("WipFile.Bak");
    paths.CstmrDbsPath = at("CstmrDbs");
    paths.CmbNmNdxPath = at("CmbNmNdx");
    paths.CmbAdNdxPath = at("CmbAdNdx");
    paths.CmbTlNdxPath = at("CmbTlNdx");
    paths.InvNdxPath = at("InvNdx");
    paths.CmbNmNdxTmpPath = at("CmbNmNdx.Tmp");
    paths.CmbAdNdxTmpPath = at("CmbAdNdx.Tmp");
    paths.CmbTlNdxTmpPath = at("CmbTlNdx.Tmp");
    paths.InvNdxTmpPath = at("InvNdx.Tmp");
    paths.BlackListPath = at("BlackList");
    paths.QCEFilePath = at("QckEntrs");

    {
        // The three files live only in this block: their destructors flush and close them at its
        // end, so the run finds whole files and not just what has left the buffers.
        QFile jobs(paths.WipFilePath);
        QFile arc(paths.WipFileArcPath);
        QFile log(paths.WipFileLogPath);
        if (!jobs.open(QIODevice::WriteOnly) || !arc.open(QIODevice::WriteOnly) || !log.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write the files in %s\n", qPrintable(bench.folder.path()));
            return 1;
        }
        wf::JobRecord job;
        job.Desk = QStringLiteral("OF");
        job.CustomerName = QStringLiteral("Bench customer");
        job.CustomerAddress = QStringLiteral("12 Elm St");
        job.History = QStringLiteral("1/2/25 9:05 OF: Job created");
        wf::ArchivedJobRecord archived;
        archived.Desk = QStringLiteral("OF");
        archived.CustomerName = job.CustomerName;
        archived.History = job.History;
        // Positions in the archive count from 1, not 0.
        qint64 position = 1;
        QByteArray logBytes;
        for (int k = 0; k < Archived; ++k) {
            // Archived numbers run from 100000 to 299999, right below the current jobs' 300000 to
            // 319999, so both files ascend and share no number.
            archived.InvoiceNumber = First - Archived + k;
            const QByteArray bytes = archived.toBytes();
            const qint32 p = qint32(position);
            // The log holds one four-byte number for each archived job, in the machine's byte
            // order: the position where its record starts. If the first record took 300 bytes, the
            // first two entries would be 1 and 301.
            logBytes.append(reinterpret_cast<const char*>(&p), 4);
            arc.write(bytes);
            position += bytes.size();
        }
        log.write(logBytes);
        for (int i = 0; i < Jobs; ++i) {
            job.InvoiceNumber = First + i;
            // Every fourth job, from the first on, is recorded: 5,000 of the 20,000, with the
            // other 15,000 left dispatched.
            job.Status = i % 4 == 0 ? wf::RecordedToSalesJournal : wf::DispatchedToTech;
            jobs.write(job.toRecord());
        }
    }

    QElapsedTimer timer;
    timer.start();
    bool failed = false;
    const wf::JobArchiveRunOutcome outcome = wf::ArchiveJobRecords(station, failed);
    const double total = double(timer.nsecsElapsed()) / 1e6;
    std::printf("job archive: %d jobs, %d archived before\n", Jobs, Archived);
    std::printf("  kept %lld, archived %lld, dropped %lld, completed %s\n", (long long)outcome.kept,
                (long long)outcome.archived, (long long)outcome.dropped, outcome.completed ? "yes" : "no");
    std::printf("  WipFile's write section held: %.1f ms (target under 2000 ms)\n", outcome.lockHeldMilliseconds);
    std::printf("  whole run with the customer-database update: %.1f ms\n", total);
    std::printf("  dialogs shown: %d\n", bench.dialogs.shown);
    // A completed run returns 0 even when it missed the target or showed dialogs; those are only
    // printed.
    return outcome.completed ? 0 : 1;
}
