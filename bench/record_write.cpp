// Prints what one record save costs on the temporary folder's disk (or the folder
// given as the first argument): call sheet slot 2 of CllShtFl through WriteCllshtInfo
// and schedule record 43 of SchdList through WriteScheduleRecord, each across a page
// boundary. Beside each save through the write intent (intent written and synced,
// record written and synced) it prints, in the same run and taken in turns with it,
// the same bytes written at the same place under the file's exclusive lock with one
// pwrite and one fsync, the old single unsynced write, and what the disk alone asks:
// the same bytes written and synced once at the record's place, against written and
// synced to a second file and then at the record's place, as a save through an
// intent must (no lock, no intent header, no checksum). The guarded save over the
// locked write can come no nearer than the disk's two synced writes over one; the
// target is at most 1.1 times that, for both records, and the ratio of the two is
// each record's last figure.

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
#include <random>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr double Target = 1.1;

struct Way {
    // The ways of one record, in this order.
    enum { Locked, Guarded, Unguarded, DiskOnce, DiskTwice };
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

// Runs every way `runs` times, one after the other in each run and in another order
// each run, so that a busy moment of the disk, and a journal commit that one way's
// fsync makes for the writes of the way before it, fall on all of them alike; prints
// each way's median and slowest in microseconds.
void measure(int runs, std::vector<Way>& ways)
{
    std::mt19937 shuffle(7);
    std::vector<Way*> order;
    for (Way& way : ways)
        order.push_back(&way);
    for (int i = 0; i < runs; ++i) {
        std::shuffle(order.begin(), order.end(), shuffle);
        for (Way* way : order) {
            wf::setUnguardedRecordWritesForTesting(way->unguarded);
            QElapsedTimer timer;
            timer.start();
            way->save(i);
            way->times.push_back(timer.nsecsElapsed() / 1000.0);
        }
    }
    wf::setUnguardedRecordWritesForTesting(false);
    for (Way& way : ways) {
        std::sort(way.times.begin(), way.times.end());
        std::printf("%-70s median %9.1f us   slowest %9.1f us\n", way.what.c_str(), way.median(), way.times.back());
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

// The bytes written and synced alone at the record's place in its own file (through
// a descriptor of the bench's, as the locked write does), once there, and once to a
// second file and then there: the same disk places as the save, so that what one
// file's blocks or times cost more than another's falls on both sides alike.
struct DiskAlone {
    DiskAlone(const QTemporaryDir& folder, const char* name, int dataFd, qint64 offset, QByteArray bytes)
        : offset(offset)
        , bytes(std::move(bytes))
        , dataFd(dataFd)
        , intentFd(::open(
              QFile::encodeName(folder.filePath(QLatin1String(name) + QStringLiteral("-intent"))).constData(),
              O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        if (dataFd < 0 || intentFd < 0) {
            std::perror("open");
            std::exit(1);
        }
        write(dataFd, offset, true);
        write(intentFd, 16, true);
    }
    ~DiskAlone() { ::close(intentFd); }
    void write(int fd, qint64 at, bool metadata) const
    {
        wf::writeAllAt(fd, bytes.constData(), bytes.size(), at, QStringLiteral("floor"));
        if ((metadata ? ::fsync(fd) : ::fdatasync(fd)) != 0) {
            std::perror("sync");
            std::exit(1);
        }
    }
    void once() const { write(dataFd, offset, true); }
    void twice() const
    {
        write(intentFd, 16, false);
        write(dataFd, offset, false);
    }
    qint64 offset;
    QByteArray bytes;
    int dataFd;
    int intentFd;
};

// Measures one record's ways and prints its ratios; whether its target is met.
bool measureRecord(int runs, const std::string& record, std::vector<Way> ways, const DiskAlone& disk)
{
    ways.emplace_back(record + ", the disk alone: one pwrite + fsync", [&](int) { disk.once(); });
    ways.emplace_back(record + ", the disk alone: two files, pwrite + fdatasync each", [&](int) { disk.twice(); });
    measure(runs, ways);
    const double guarded = ways[Way::Guarded].median() / ways[Way::Locked].median();
    const double floor = ways[Way::DiskTwice].median() / ways[Way::DiskOnce].median();
    std::printf("  guarded save / locked pwrite + fsync: %.2fx\n", guarded);
    std::printf("  the disk's floor, two synced writes / one: %.2fx\n", floor);
    std::printf("  guarded save's ratio / the disk's floor: %.2fx (target at most %.1fx)\n", guarded / floor, Target);
    return guarded / floor <= Target;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int Runs = 800;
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
    const std::vector<Way> sheets = {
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
    const std::vector<Way> schedules = {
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
    const DiskAlone sheetDisk(folder, "floor-sheet", sheetFd, slotOffset, wf::EncodeCallsheetRecord(sheet(0)));
    const DiskAlone scheduleDisk(folder, "floor-schedule", scheduleFd, recordOffset, entry(0).toRecord());
    const bool sheetMet = measureRecord(Runs, "call sheet slot 2", sheets, sheetDisk);
    const bool scheduleMet = measureRecord(Runs, "schedule record 43", schedules, scheduleDisk);
    ::close(sheetFd);
    ::close(scheduleFd);
    std::printf(sheetMet && scheduleMet ? "target met\n" : "target NOT met\n");
    return bench.dialogs.shown == 0 ? 0 : 1;
}
