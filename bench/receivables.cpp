// The receivables browser's work over 200,000 generated receivables: the invoice
// lookup whose newest match is record 1 (the whole file walked newest first), a name
// search that walks the file to its last record, and the purge of the settled half,
// beside a plain read() of ARFile and a raw copy of it (read, write, flush to disk).
// Then the dunning window's standard list over the same file, with the clock at
// 2026-03-20 so that the 20,000 unsettled receivables dated in February are past due and
// the rest, dated this month, are not: its loading and the grouping of the data file.
// Targets: the lookup under 50 ms; the purge at 25 % or more of the raw copy's speed; the
// list's loading at 25 % or more of the plain read's speed; the grouping under one second.

#include "benchstation.h"

#include "files/receivables.h"
#include "journals/dunning.h"
#include "journals/receivables.h"
#include "journals/receivablesbrowser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

constexpr qint64 Records = 200'000;
constexpr qint32 FirstInvoice = 100'000;

// Record 1 is invoice 1 and the last record is named "ZZ TOP"; the others hold invoices
// from FirstInvoice on, every other one settled.
QByteArray Fixture()
{
    QByteArray all;
    all.reserve(Records * wf::AccountsReceivableRecord::Length);
    for (qint64 n = 1; n <= Records; ++n) {
        wf::AccountsReceivableRecord r;
        // Every tenth record (unsettled) dated last month: 20,000 past due.
        r.InvDate = n % 10 == 1 ? QStringLiteral("021526") : QStringLiteral("031526");
        r.InvNmbr = n == 1 ? 1 : FirstInvoice + qint32(n);
        r.TtlSld = 100;
        r.PdToDt = n % 2 == 0 ? 100 : 40;
        r.Name = n == Records ? QStringLiteral("ZZ TOP") : QStringLiteral("Customer %1, Pat").arg(n);
        r.Address = QStringLiteral("%1 W Alder St").arg(n % 9000);
        r.CityStateZip = QStringLiteral("Pinwarren, OR 97401");
        r.Attn = QStringLiteral("N");
        r.NoticeCode = QStringLiteral("0");
        r.Tech = QStringLiteral("JB");
        r.MrchSld = 50;
        r.LaborSld = 46;
        all += r.toRecord();
    }
    return all;
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A raw copy of the file: plain read() and write() of the whole, flushed to disk.
void RawCopy(const QString& from, const QString& to, std::vector<char>& buffer)
{
    wf::bench::ReadWhole(from, buffer);
    const int fd = ::open(qPrintable(to), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    size_t put = 0;
    while (put < buffer.size()) {
        const ssize_t n = ::write(fd, buffer.data() + put, buffer.size() - put);
        if (n <= 0)
            break;
        put += size_t(n);
    }
    ::fsync(fd);
    ::close(fd);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    wf::bench::BenchStation bench;
    wf::Station& station = bench.station;
    QDir folder(bench.folder.path());
    station.paths.ARFilePath = folder.filePath(QStringLiteral("ARFile"));
    station.paths.ArTmpPath = folder.filePath(QStringLiteral("AR.Tmp"));
    station.paths.ArBakPath = folder.filePath(QStringLiteral("AR.Bak"));
    const QByteArray fixture = Fixture();
    if (!WriteFile(station.paths.ARFilePath, fixture))
        return 1;
    const qint64 bytes = fixture.size();

    std::vector<char> buffer(static_cast<size_t>(bytes));
    const double plain = wf::bench::BestOf(5, [&] { wf::bench::ReadWhole(station.paths.ARFilePath, buffer); });
    std::printf("plain read() of ARFile, %lld receivables: %.1f ms (%.0f MB/s)\n", static_cast<long long>(Records),
                plain / 1e3, bytes / plain);

    qint64 found = 0;
    const double lookup = wf::bench::BestOf(5, [&] {
        const auto match = wf::FindNewestReceivableOfInvoice(station, 1);
        found = match ? match->recordNumber : 0;
    });
    std::printf("lookup of invoice 1, newest match record %lld: %.1f ms (target under 50 ms)\n",
                static_cast<long long>(found), lookup / 1e3);

    const double name = wf::bench::BestOf(5, [&] {
        const auto match = wf::FindReceivableByNameSegment(station, QStringLiteral("zz t"), 1);
        found = match ? match->recordNumber : 0;
    });
    std::printf("name search \"zz t\", found at record %lld: %.1f ms (%.0f MB/s)\n", static_cast<long long>(found),
                name / 1e3, bytes / name);

    bench.clock.setFixed(QDateTime(QDate(2026, 3, 20), QTime(9, 0)));
    // Each round's list is kept, so that freeing the last one is not timed.
    std::vector<std::vector<wf::DunningListEntry>> lists;
    lists.reserve(5);
    const double load = wf::bench::BestOf(5, [&] { lists.push_back(wf::LoadPastDueReceivables(station)); });
    const std::vector<wf::DunningListEntry>& list = lists.back();
    std::printf("standard dunning list, %lld past due of %lld: %.1f ms (%.0f MB/s), %.1f %% of the plain read's "
                "speed (target 25 %% or more)\n",
                static_cast<long long>(list.size()), static_cast<long long>(Records), load / 1e3, bytes / load,
                100 * plain / load);
    qint64 clients = 0;
    const double grouping = wf::bench::BestOf(5, [&] {
        clients = wf::MakeDunningData(list, QDate(2026, 3, 20)).clients;
    });
    std::printf("dunning data file's grouping, %lld lines: %.1f ms (target under 1000 ms)\n",
                static_cast<long long>(clients), grouping / 1e3);

    const QString copyPath = folder.filePath(QStringLiteral("ARFile.copy"));
    const double copy = wf::bench::BestOf(3, [&] { RawCopy(station.paths.ARFilePath, copyPath, buffer); });
    std::printf("raw copy of ARFile (read, write, flush): %.1f ms (%.0f MB/s)\n", copy / 1e3, bytes / copy);

    double purge = 1e300;
    qint64 kept = 0;
    for (int round = 0; round < 3; ++round) {
        if (!WriteFile(station.paths.ARFilePath, fixture))
            return 1;
        purge = std::min(purge, wf::bench::BestOf(1, [&] { kept = wf::PurgeSettledReceivables(station).kept; }));
    }
    std::printf("purge, %lld of %lld kept (AR.Bak, AR.Tmp and ARFile written and flushed): %.1f ms (%.0f MB/s), "
                "%.1f %% of the raw copy's speed (target 25 %% or more)\n",
                static_cast<long long>(kept), static_cast<long long>(Records), purge / 1e3, bytes / purge,
                100 * copy / purge);
    return bench.dialogs.shown == 0 ? 0 : 1;
}
