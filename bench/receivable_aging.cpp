// The receivable aging over 1,000,000 receivables (146 MB; a tenth billed to
// home-warranty clients, invoice dates over the past year and a half): a plain read()
// of ARFile, then the whole aging as a share of the plain read (target 25 % or more).

#include "benchstation.h"
#include "journalfixtures.h"

#include "files/receivables.h"
#include "reports/receivableaging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

// Keep this a multiple of 10, so that exactly a tenth of the records carry the home-warranty name
// the final check counts.
constexpr qint64 Records = 1'000'000;
constexpr int Days = 540;

bool writeReceivables(const QString& path, const QDate& today)
{
    return wf::bench::WriteRecordsFixture(path, Records, [&today](qint64 n) {
        wf::AccountsReceivableRecord r;
        // 7919 shares no factor with 540, so any 540 records in a row fall on 540 different days,
        // in scattered order: n = 1 is 359 days back and n = 2 is 178. The remainder is at most
        // 539, so no date lies in the future.
        r.InvDate = today.addDays(-(n * 7919 % Days)).toString(QStringLiteral("MMddyy"));
        r.InvNmbr = qint32(10000 + n);
        r.TtlSld = float(n % 900) + 49.95f;
        // Every third receivable is paid in full with the very same float, leaving a difference of
        // exactly zero; the others have nothing paid.
        r.PdToDt = n % 3 == 0 ? r.TtlSld : 0;
        // AHS is one of the quick-entry codes main sets, and its check expects this tenth under
        // homeWarranty.
        r.Name = n % 10 == 0 ? QStringLiteral("AHS-Owner %1 [%2]").arg(n % 4000).arg(n)
                             : QStringLiteral("Customer%1, Pat").arg(n % 5000);
        r.Address = QStringLiteral("%1 Elm St").arg(n % 900);
        r.CityStateZip = QStringLiteral("Springfield, IL 62701");
        r.Salutation = QStringLiteral("Accounting");
        r.Attn = QStringLiteral("N");
        r.NoticeCode = QStringLiteral("0");
        r.Tech = QStringLiteral("RM");
        return r.toRecord();
    });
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
    // Has to be set before the aging runs, or the AHS names would have no code to match. No record
    // uses FRS.
    station.HvcAbbreviations.QuickEntryCodes = {QStringLiteral("AHS"), QStringLiteral("FRS")};
    // The invoice dates count back from the bench clock's day.
    if (!writeReceivables(station.paths.ARFilePath, bench.clock.today()))
        return 1;
    const qint64 bytes = Records * wf::AccountsReceivableRecord::Length;

    std::vector<char> buffer(size_t(QFileInfo(station.paths.ARFilePath).size()));
    const double plain = wf::bench::BestOf(5, [&] { wf::bench::ReadWhole(station.paths.ARFilePath, buffer); });
    // Bytes per microsecond equal megabytes per second, so the rate needs no conversion, while the
    // time is divided by 1000 for milliseconds.
    std::printf("plain read() of ARFile, %lld receivables: %.1f ms (%.0f MB/s)\n", static_cast<long long>(Records),
                plain / 1e3, bytes / plain);

    // Kept outside the timed lambda so that the last round's totals can be checked below.
    wf::ReceivableAging aging;
    const double agingTime = wf::bench::BestOf(5, [&] { aging = wf::AgeReceivables(station); });
    std::printf("whole file aged: %.1f ms, %.1f %% of the plain read (target 25 %% or more)\n", agingTime / 1e3,
                100 * plain / agingTime);

    // Guards against a fast but incomplete aging: 1,000,000 receivables counted, 100,000 of them
    // home warranty, and every date and amount readable.
    const bool sound = aging.count == Records && aging.homeWarranty.count == Records / 10 && aging.undated == 0 &&
                       aging.unreadableAmounts == 0;
    if (!sound) {
        std::fprintf(stderr, "the aging did not count what the file holds\n");
        return 1;
    }
    return bench.dialogs.shown == 0 ? 0 : 1;
}
