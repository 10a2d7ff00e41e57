// The business reports' archive analyses over 100,000 archived jobs with histories of
// about 1 KB (creation, appointment and visit lines): prints how long the percent of
// completion, the time on job and the quality of service (a quarter of the jobs a
// high-volume client's) take over all of them, in jobs per second, beside a plain
// read() of WipFile.Arc (target each under 2 s).

#include "benchstation.h"
#include "core/catalogue.h"
#include "core/station.h"
#include "files/jobarchive.h"
#include "core/stationvalues.h"
#include "reports/completion.h"
#include "reports/qualityofservice.h"
#include "reports/timeonjob.h"

#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

// Writes the archive, times the plain read and the three analyses as the best of three rounds
// each, and checks their counts before it prints any time. A failed write, a wrong count or a
// message shown gives exit code 1.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int Archived = 100000;

    wf::bench::BenchStation bench;
    wf::Station& station = bench.station;
    const wf::DataFilePaths& paths = station.paths;
    const QString techs[3] = {QStringLiteral("JS"), QStringLiteral("TR"), QStringLiteral("BB")};
    const bool written = wf::bench::WriteBenchArchive(bench, Archived, [&techs](int k, wf::ArchivedJobRecord& job) {
        job.CustomerAddress = QStringLiteral("12 Elm St");
        job.Description = QStringLiteral("Washer leaks from the door seal during the spin");
        job.InvoiceNumber = 100000 + k;
        // Every fourth job is AHW's, so its tally must come to 100000 / 4 = 25000 completed jobs.
        job.CustomerName = k % 4 == 0 ? QStringLiteral("AHW") : QStringLiteral("Bench customer %1").arg(k);
        // Every 20th job is a recall. As 20 is a multiple of 4, all 5000 recalls are AHW's, which
        // the check on ahw.recalls relies on.
        if (k % 20 == 0)
            job.Description = QStringLiteral("RECALL: washer still leaks from the door seal");
        // Creation with its appointment, then one to three appointments, each with its
        // visit and a note, and notes to about 1 KB.
        QString h = QStringLiteral("3/14/02 14:05: Job created by OF, Schdld for 3/19 TUE 10-12 JS\r\n"
                                   "3/14/02 14:20 OF: Called customer to confirm the appointment window\r\n");
        // One to three rounds by k % 3. Job 5 gets v = 0, 1 and 2: visits on 3/19, 3/20 and 3/21
        // by BB, JS and TR, since (k + v) % 3 gives 2, 0 and 1.
        for (int v = 0; v <= k % 3; ++v) {
            h += QStringLiteral("3/15/02 9:05 OF: schdld for 3/%1 TUE 1-5\r\n").arg(19 + v);
            // The first arg() fills both %1 places with the day, the second fills %2 with the
            // technician.
            h += QStringLiteral("3/%1/02 14:40: %2 there 3/%1 Tue, 8:30 to 9:45\r\n").arg(19 + v).arg(techs[(k + v) % 3]);
            h += QStringLiteral("3/%1/02 15:10 OF: Parts ordered for the door seal, customer told of the wait\r\n")
                     .arg(19 + v);
        }
        while (h.size() < 1000)
            h += QStringLiteral("3/22/02 10:00 OF: Note on the account kept for the record of this job\r\n");
        // The completion line must carry $125.50: AHW's 25000 jobs then sum to 3,137,500. A double
        // holds 125.5 and these sums exactly, so the check can compare with !=.
        h += QStringLiteral("3/22/02 16:00 OF: Completed, sold for $125.50");
        job.History = h;
    });
    if (!written)
        return 1;

    qint64 bytes = 0;
    const double plain = wf::bench::BestOf(3, [&] {
        // Set back in each round, or the printed size would be three times the file's.
        bytes = 0;
        const int fd = ::open(QFile::encodeName(paths.WipFileArcPath).constData(), O_RDONLY);
        std::vector<char> buffer(1024 * 1024);
        ssize_t n = 0;
        while ((n = ::read(fd, buffer.data(), buffer.size())) > 0)
            bytes += n;
        ::close(fd);
    });
    // The counts live outside the timed work so that they can be checked after the last round.
    qint64 scored = 0;
    const double completion = wf::bench::BestOf(3, [&] {
        scored = wf::ScoreCompletion(station, Archived).pass.searched;
    });
    qint64 measured = 0;
    size_t visits = 0;
    const double time = wf::bench::BestOf(3, [&] {
        const wf::TimeOnJobAnalysis analysis = wf::MeasureTimeOnJob(station, Archived);
        measured = analysis.pass.searched;
        visits = analysis.visits.size();
    });
    // Names and codes run in parallel, AHW with the first name. The shorter codes are filled with
    // a blank to three characters. No archived job bears the other two codes as its name.
    wf::HvcAbbreviationTable clients;
    clients.QuickEntryCount = 3;
    clients.QuickEntryNames = {QStringLiteral("American Hom"), QStringLiteral("Best Service"),
                               QStringLiteral("Castle Warra")};
    clients.QuickEntryCodes = {QStringLiteral("AHW"), QStringLiteral("BS "), QStringLiteral("CW ")};
    wf::QualityOfService service;
    const double quality = wf::bench::BestOf(3, [&] { service = wf::ScoreQualityOfService(station, clients, Archived); });
    const wf::ServiceTally ahw = service.tallyFor(QStringLiteral("AHW"));
    if (scored != Archived || measured != Archived || visits == 0 || service.pass.searched != Archived ||
        ahw.completed != Archived / 4 || ahw.recalls != Archived / 20 || ahw.sold != 125.5 * (Archived / 4)) {
        std::fprintf(stderr, "the analyses did not read every job\n");
        return 1;
    }
    std::printf("plain read() of WipFile.Arc (%lld bytes): %.1f ms\n", static_cast<long long>(bytes), plain / 1e3);
    // The times are in microseconds: 500,000 us prints as 500 ms and 200,000 jobs/s.
    for (const auto& [name, us] :
         {std::pair{"percent of completion", completion}, {"time on job", time}, {"quality of service", quality}})
        std::printf("%-22s over %d jobs: %.1f ms, %.0f jobs/s, %.1f times the plain read (target under 2000 ms)\n",
                    name, Archived, us / 1e3, Archived / (us / 1e6), us / plain);
    return bench.dialogs.shown == 0 ? 0 : 1;
}
