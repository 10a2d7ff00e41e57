// Prints what one record save costs on the temporary folder's disk (or the folder
// given as the first argument): call sheet slot 2 of CllShtFl through WriteCllshtInfo
// and schedule record 43 of SchdList through WriteScheduleRecord, each across a page
// boundary. Beside each save through the write intent (intent written and synced,
// record written and synced) it prints, in the same run and taken in turns with it,
// the same bytes written at the same place under the file's exclusive lock with one
// pwrite and one fsync, and the old single unsynced write; the guarded save's target
// is at most twice the locked write and fsync.

#include "benchstation.h"
#include "files/callsheetfile.h"
#include "core/catalogue.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/fileio.h"
#include "core/station.h"
#include "core/writeintent.h"
#include "files/schdlist.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr double Target = 2.0;

struct Way {
    Way(std::string what, std::function<void(int)> save, bool unguarded = false)
        : what(std::move(what))
        , save(std::move(save))
        , unguarded(unguarded)
    {
    }
    std::string what;
    std::function<void(int)> save;
    bool unguarded;  // the catalogue's old write path
    std::vector<double> times;
    double median() const { return times[times.size() / 2]; }
};

// Runs every way `runs` times, one after the other in each run, so that a busy
// moment of the disk falls on all of them alike; prints each way's median and slowest
// in microseconds.
void measure(int runs, std::vector<Way>& ways)
{
    for (int i = 0; i < runs; ++i) {
        for (Way& way : ways) {
            wf::setUnguardedRecordWritesForTesting(way.unguarded);
            QElapsedTimer timer;
            timer.start();
            way.save(i);
            way.times.push_back(timer.nsecsElapsed() / 1000.0);
        }
    }
    wf::setUnguardedRecordWritesForTesting(false);
    for (Way& way : ways) {
        std::sort(way.times.begin(), way.times.end());
        std::printf("%-58s median %9.1f us   slowest %9.1f us\n", way.what.c_str(), way.median(), way.times.back());
    }
}

wf::CallsheetRecord sheet(int i)
{
    wf::CallsheetRecord record;
    record.CustomerName = QStringLiteral("Version %1").arg(i);
    record.MoreInfo = QString(2000, QLatin1Char(char('a' + i % 26)));
    return record;
}

wf::SchdListEntry entry(int i)
{
    wf::SchdListEntry e;
    e.InvoiceNumber = i;
    return e;
}

// The same bytes at the same place with one pwrite and one fsync, under the file's
// exclusive lock as the guarded save holds it.
void lockedWriteAndSync(wf::Station& station, int fd, const QString& path, qint64 offset, const QByteArray& bytes)
{
    if (station.locks.acquire(path, wf::LockMode::Exclusive) != 0) {
        std::fprintf(stderr, "%s is locked\n", qPrintable(path));
        std::exit(1);
    }
    wf::writeAllAt(fd, bytes.constData(), bytes.size(), offset, path);
    if (::fsync(fd) != 0) {
        std::perror("fsync");
        std::exit(1);
    }
    station.locks.release(path, wf::LockMode::Exclusive);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int Runs = 200;
    wf::bench::BenchStation bench;
    QTemporaryDir given(argc > 1 ? QString::fromLocal8Bit(argv[1]) + QStringLiteral("/record_write-XXXXXX")
                                 : QString());
    const QTemporaryDir& folder = argc > 1 ? given : bench.folder;
    if (!folder.isValid())
        return 1;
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
    int slot = 2;
    wf::WriteCllshtInfo(station, slot, sheet(0));
    const int sheetFd = ::open(QFile::encodeName(station.paths.CllShtFlPath).constData(), O_RDWR | O_CLOEXEC);
    const int scheduleFd = ::open(QFile::encodeName(station.paths.SchdListPath).constData(), O_RDWR | O_CLOEXEC);
    if (sheetFd < 0 || scheduleFd < 0)
        return 1;

    const qint64 slotOffset = wf::CallsheetSlotPosition(2) - 1;
    std::vector<Way> sheets = {
        {"call sheet slot 2, locked pwrite + fsync",
         [&](int i) {
             lockedWriteAndSync(station, sheetFd, station.paths.CllShtFlPath, slotOffset,
                                wf::EncodeCallsheetRecord(sheet(i)));
         }},
        {"call sheet slot 2, guarded save (write intent)",
         [&](int i) {
             int n = 2;
             wf::WriteCllshtInfo(station, n, sheet(i));
         }},
        {"call sheet slot 2, old unsynced write",
         [&](int i) {
             int n = 2;
             wf::WriteCllshtInfo(station, n, sheet(i));
         },
         true},
    };
    const qint64 recordOffset = qint64(43 - 1) * wf::SchdListEntry::Length;
    std::vector<Way> schedules = {
        {"schedule record 43, locked pwrite + fsync",
         [&](int i) {
             lockedWriteAndSync(station, scheduleFd, station.paths.SchdListPath, recordOffset, entry(i).toRecord());
         }},
        {"schedule record 43, guarded save (write intent)",
         [&](int i) { wf::WriteScheduleRecord(station.catalogue, wf::schdlist::SchdList, 43, entry(i)); }},
        {"schedule record 43, old unsynced write",
         [&](int i) { wf::WriteScheduleRecord(station.catalogue, wf::schdlist::SchdList, 43, entry(i)); },
         true},
    };
    bool met = true;
    for (std::vector<Way>* ways : {&sheets, &schedules}) {
        measure(Runs, *ways);
        const double ratio = (*ways)[1].median() / (*ways)[0].median();
        met = met && ratio <= Target;
        std::printf("  guarded save / locked pwrite + fsync: %.2fx (target at most %.1fx)\n", ratio, Target);
    }
    // What the disk alone asks: the same bytes as the call sheet, written and synced
    // once against written and synced to two files one after the other, as a save
    // through an intent must; no lock, no intent header, no checksum. The guarded
    // save can come no nearer the locked write than this.
    const QByteArray floorBytes = wf::EncodeCallsheetRecord(sheet(0));
    const int dataFd = ::open(QFile::encodeName(folder.filePath(QStringLiteral("floor-data"))).constData(),
                              O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    const int intentFd = ::open(QFile::encodeName(folder.filePath(QStringLiteral("floor-intent"))).constData(),
                                O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (dataFd < 0 || intentFd < 0)
        return 1;
    const auto syncedWrite = [&](int fd, qint64 offset, bool metadata) {
        wf::writeAllAt(fd, floorBytes.constData(), floorBytes.size(), offset, QStringLiteral("floor"));
        if ((metadata ? ::fsync(fd) : ::fdatasync(fd)) != 0) {
            std::perror("sync");
            std::exit(1);
        }
    };
    syncedWrite(dataFd, slotOffset, true);
    syncedWrite(intentFd, 16, true);
    std::vector<Way> floor = {
        {"the disk alone: pwrite + fsync", [&](int) { syncedWrite(dataFd, slotOffset, true); }},
        {"the disk alone: pwrite + fdatasync to two files in turn",
         [&](int) {
             syncedWrite(intentFd, 16, false);
             syncedWrite(dataFd, slotOffset, false);
         }},
    };
    measure(Runs, floor);
    std::printf("  the disk's floor, two synced writes / one: %.2fx\n", floor[1].median() / floor[0].median());
    ::close(dataFd);
    ::close(intentFd);
    ::close(sheetFd);
    ::close(scheduleFd);
    std::printf(met ? "target met\n" : "target NOT met\n");
    return bench.dialogs.shown == 0 ? 0 : 1;
}
