// The funds window's views over 1,000,000 generated funds entries with the partition
// near the end: loading a current area of about 1,000 items with its first page; opening
// "&Checked-off as so processed" for checks at its last page (the checks counter past
// what its two bytes hold, so the old checks are counted from the journal) and turning
// ten pages back; and a partition update passing 50,000 settled entries, beside a raw
// read of the same records: the update's walk alone and the whole update, whose
// replacement of FndsLog waits for the disk. Targets: each view within 100 ms, the update
// at 25 % or more of the raw read's speed.

#include "benchstation.h"
#include "journalfixtures.h"

#include "journals/fundsjournal.h"
#include "journals/fundsview.h"

#include "core/filelock.h"
#include "files/fundsjournal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

constexpr qint64 Records = 1'000'000;
constexpr qint64 Open = 2'000;      // the fixture's last entries are open
constexpr qint64 Passed = 50'000;   // settled entries the update passes

void WriteLog(wf::Station& station, qint64 partition)
{
    wf::FundsPartitionLog log;
    log.CurrentAreaPartition = qint32(partition);
    log.ChecksCnt.setCount(40000);  // more than two bytes hold: counted when a view needs it
    QFile file(station.paths.FndsLogPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(log.toRecord()) != wf::FundsPartitionLog::Length)
        std::exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    wf::bench::BenchStation bench;
    wf::Station& station = bench.station;
    QDir folder(bench.folder.path());
    station.paths.FndsJrnlPath = folder.filePath(QStringLiteral("FndsJrnl"));
    station.paths.FndsLogPath = folder.filePath(QStringLiteral("FndsLog"));
    if (!wf::bench::WriteFundsJournalFixture(station.paths.FndsJrnlPath, Records))
        return 1;

    // The current area: the last 1,250 entries, of which about 1,000 are receipts,
    // deposits and write-offs.
    const qint64 areaStart = Records - 1249;
    WriteLog(station, areaStart);
    const wf::FundsPartitionLog areaLog = wf::ReadFundsPartitionLog(station);
    const wf::FundsViewFilter current{QStringLiteral("All"), QStringLiteral("All"), QStringLiteral("Current")};
    wf::FundsView area;
    const double load = wf::bench::BestOf(5, [&] { area = wf::LoadFundsView(station, areaLog, current); });
    std::printf("current area of %lld items loaded (first page from memory): %.2f ms (target 100 ms)\n",
                static_cast<long long>(area.ItemCnt), load / 1e3);

    // The checked-off checks: opening at the last page, then ten pages back.
    const wf::FundsViewFilter old{QStringLiteral("Checks"), QStringLiteral("Receipts"), QStringLiteral("Old")};
    qint64 pageFirst = 0;
    wf::FundsView oldView;
    const double open = wf::bench::BestOf(5, [&] {
        oldView = wf::LoadFundsView(station, areaLog, old);
        pageFirst = wf::FundsOpeningPageFirst(station, old, areaLog.partition(), oldView.OldItemCnt, oldView.OldPageCnt);
        wf::ReadFundsFilePage(station, old, areaLog.partition(), pageFirst);
    });
    std::printf("\"&Checked-off as so processed\" (%lld checks, %lld pages) opened at page %lld: %.2f ms (target 100 ms)\n",
                static_cast<long long>(oldView.ItemCnt), static_cast<long long>(oldView.PageCnt),
                static_cast<long long>(oldView.OldPageCnt), open / 1e3);
    double worstTurn = 0;
    qint64 first = pageFirst;
    for (int turn = 1; turn <= 10; ++turn) {
        const double t = wf::bench::BestOf(1, [&] {
            first = wf::FundsPreviousPageFirst(station, old, areaLog.partition(), first);
            wf::ReadFundsFilePage(station, old, areaLog.partition(), first);
        });
        worstTurn = std::max(worstTurn, t);
    }
    std::printf("ten pages back (PgUp), the slowest: %.3f ms (target 100 ms)\n", worstTurn / 1e3);

    // The partition update over 50,000 settled entries, beside a raw read of them.
    const qint64 from = Records - Open - Passed + 1;
    const qint64 bytes = Passed * wf::FundsJournalEntry::Length;
    std::vector<char> buffer(static_cast<size_t>(bytes));
    const double raw = wf::bench::BestOf(5, [&] {
        const int fd = ::open(QFile::encodeName(station.paths.FndsJrnlPath).constData(), O_RDONLY);
        if (fd < 0 || ::pread(fd, buffer.data(), size_t(bytes), off_t((from - 1) * wf::FundsJournalEntry::Length)) != bytes)
            std::exit(1);
        ::close(fd);
    });
    // The update's own walk over the journal, opened before, the same code the update runs.
    wf::FundsSettledRun run;
    double scan = 0;
    {
        wf::FundsJournalOpen journal(station.catalogue);
        scan = wf::bench::BestOf(5, [&] { run = wf::PassSettledFundsEntries(station.catalogue, from, Records, from); });
    }
    // The whole update: the lock, FndsLog read again, the journal opened, the walk, the
    // counters and FndsLog replaced; the log put back before each round, untimed.
    wf::FundsPartitionUpdate update;
    double reduce = 1e300;
    for (int round = 0; round < 7; ++round) {
        WriteLog(station, from);
        reduce = std::min(reduce, wf::bench::BestOf(1, [&] { update = wf::UpdateFundsPartition(station, from, Records); }));
    }
    // The log's replacement alone (lock, temporary file flushed to disk, rename): a fixed
    // cost of the update whatever it passes.
    const double write = wf::bench::BestOf(7, [&] {
        wf::ExclusiveWriteSection section(station, station.paths.FndsJrnlPath);
        wf::WriteFundsPartitionLog(station, section, update.log);
    });
    std::printf("raw read of the %lld entries: %.3f ms (%.0f MB/s)\n", static_cast<long long>(Passed), raw / 1e3,
                bytes / raw);
    std::printf("ReduceArea's walk over the %lld entries: %.3f ms (%.0f MB/s), %.1f %% of the raw read (target 25 %% "
                "or more)\n",
                static_cast<long long>(run.next - from), scan / 1e3, bytes / scan, 100 * raw / scan);
    std::printf("ReduceArea in all: %.2f ms, %.1f %% of the raw read; FndsLog's replacement alone (its sync "
                "included) %.2f ms\n",
                reduce / 1e3, 100 * raw / reduce, write / 1e3);
    if (run.next != update.newPartition || update.newPartition != Records - Open) {
        std::fprintf(stderr, "the walk and the update did not pass the journal's settled entries\n");
        return 1;
    }
    return bench.dialogs.shown == 0 ? 0 : 1;
}
