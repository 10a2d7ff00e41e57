// The journals' shared look-ups over 1,000,000 funds entries and 1,000,000 sales lines:
// a plain read() of each file, the whole forward and backward walks through the block
// scans (counting the entries before a partition at the end; the next number of a
// deposit kind the journal lacks), 10,000 sums of an invoice's funds among the newest
// 1,000 entries, and the sales journal's check of its newest entries. Prints each time
// and each walk's speed as a share of the plain read's (targets: each sum under 2 ms,
// the walks at 25 % or more).

#include "benchstation.h"
#include "journalfixtures.h"

#include "journals/fundsjournal.h"
#include "journals/salesjournal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

constexpr qint64 Records = 1'000'000;
constexpr int Sums = 10'000;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    wf::bench::BenchStation bench;
    wf::Station& station = bench.station;
    QDir folder(bench.folder.path());
    station.paths.FndsJrnlPath = folder.filePath(QStringLiteral("FndsJrnl"));
    station.paths.SlsJrnlPath = folder.filePath(QStringLiteral("SlsJrnl"));
    if (!wf::bench::WriteFundsJournalFixture(station.paths.FndsJrnlPath, Records) ||
        !wf::bench::WriteSalesJournalFixture(station.paths.SlsJrnlPath, Records))
        return 1;
    const qint64 fundsBytes = Records * wf::FundsJournalEntry::Length;
    const qint64 salesBytes = Records * wf::SalesJournalEntry::Length;

    const double fundsPlain = wf::bench::PlainReadMicros(station.paths.FndsJrnlPath);
    const double salesPlain = wf::bench::PlainReadMicros(station.paths.SlsJrnlPath);
    std::printf("plain read() of FndsJrnl, %lld entries: %.1f ms (%.0f MB/s)\n", static_cast<long long>(Records),
                fundsPlain / 1e3, fundsBytes / fundsPlain);
    std::printf("plain read() of SlsJrnl, %lld lines: %.1f ms (%.0f MB/s)\n", static_cast<long long>(Records),
                salesPlain / 1e3, salesBytes / salesPlain);

    qint64 counted = 0;
    const double forward = wf::bench::BestOf(5, [&] {
        counted = wf::CountFundsEntriesBefore(station, Records + 1, {wf::FundsKind::Check});
    });
    wf::bench::PrintWalk("FndsJrnl forwards: checks before a partition at the end", 58, forward, fundsPlain, fundsBytes);

    qint32 next = 0;
    const double backward = wf::bench::BestOf(5, [&] {
        next = wf::NextDepositNumber(station, wf::FundsKind::CashFiled);
    });
    wf::bench::PrintWalk("FndsJrnl backwards: NextDepositNumber of a kind not there", 58, backward, fundsPlain, fundsBytes);

    qint64 found = 0;
    const double sums = wf::bench::BestOf(3, [&] {
        found = 0;
        for (int i = 0; i < Sums; ++i)
            found += wf::SumFundsForInvoice(station, qint32(10000 + Records / 3 - (i * 7) % 400), 1000).name.isEmpty()
                         ? 0
                         : 1;
    });
    std::printf("%d calls of SumFundsForInvoice(..., 1000): %.1f ms, %.3f ms a call (target under 2 ms)\n", Sums,
                sums / 1e3, sums / 1e3 / Sums);

    QList<wf::SalesJournalEntry> sales;
    const double salesForward = wf::bench::BestOf(5, [&] {
        sales = wf::FindSalesOfInvoice(station, qint32(10000 + Records / 2));
    });
    wf::bench::PrintWalk("SlsJrnl forwards: FindSalesOfInvoice", 58, salesForward, salesPlain, salesBytes);

    wf::SalesJournalCheck check;
    const double checked = wf::bench::BestOf(5, [&] { check = wf::CheckNewestSalesJournalEntries(station); });
    std::printf("SlsJrnl check of the ten newest lines: %.3f ms\n", checked / 1e3);

    if (counted <= 0 || next != 1 || found == 0 || sales.size() > 1 || check.corrupt || check.fragmentBytes != 0) {
        std::fprintf(stderr, "a look-up did not give what the files hold\n");
        return 1;
    }
    return bench.dialogs.shown == 0 ? 0 : 1;
}
