// Prints what one record save costs on the temporary folder's disk: call sheet slot
// 2 of CllShtFl through WriteCllshtInfo and schedule record 43 of SchdList through
// WriteScheduleRecord, each across a page boundary, with the old single unsynced
// write and with the write intent (intent synced, record synced, intent removed).

#include "benchstation.h"
#include "files/callsheetfile.h"
#include "core/catalogue.h"
#include "core/filenames.h"
#include "core/station.h"
#include "core/writeintent.h"
#include "files/schdlist.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using wf::bench::CountingDialogs;

// Median and slowest of `runs` timed calls, in microseconds.
void measure(const char* what, int runs, const std::function<void(int)>& save)
{
    std::vector<double> times;
    times.reserve(runs);
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        save(i);
        times.push_back(timer.nsecsElapsed() / 1000.0);
    }
    std::sort(times.begin(), times.end());
    std::printf("%-44s median %9.1f us   slowest %9.1f us\n", what, times[times.size() / 2], times.back());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int Runs = 200;
    wf::bench::BenchStation bench;
    const QTemporaryDir& folder = bench.folder;
    const CountingDialogs& dialogs = bench.dialogs;
    wf::Station& station = bench.station;
    station.folders.NetDataFolder = wf::withTrailingSlash(folder.path());
    station.paths.CllShtFlPath = folder.filePath(QStringLiteral("CllShtFl"));
    station.paths.SchdListPath = folder.filePath(QStringLiteral("SchdList"));
    {
        QFile file(station.paths.SchdListPath);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(QByteArray(50 * wf::SchdListEntry::Length, ' '));
    }
    std::printf("folder %s\n", qPrintable(folder.path()));
    station.catalogue.OpenCallsheetFile(false);
    station.catalogue.OpenScheduleListFile(true);
    for (const bool unguarded : {true, false}) {
        wf::setUnguardedRecordWritesForTesting(unguarded);
        const char* path = unguarded ? "before (one write)" : "after (write intent)";
        measure((std::string("call sheet slot 2, ") + path).c_str(), Runs, [&](int i) {
            wf::CallsheetRecord record;
            record.CustomerName = QStringLiteral("Version %1").arg(i);
            record.MoreInfo = QString(2000, QLatin1Char(char('a' + i % 26)));
            int n = 2;
            wf::WriteCllshtInfo(station, n, record);
        });
        measure((std::string("schedule record 43, ") + path).c_str(), Runs, [&](int i) {
            wf::SchdListEntry entry;
            entry.InvoiceNumber = i;
            wf::WriteScheduleRecord(station.catalogue, wf::schdlist::SchdList, 43, entry);
        });
    }
    wf::setUnguardedRecordWritesForTesting(false);
    return 0;
}
