// The funds window's search and divert over 1,000,000 funds entries: a plain read() of
// the journal, a search whose target matches nothing (the whole backward scan, with
// its progress step every 1111 records), a search by invoice that fills its first page
// of 38, and a divert's SumFundsForInvoice widened to the whole file for an invoice the
// journal lacks. Prints each time and each whole walk's speed as a share of the plain
// read's (target: 25 % or more).

#include "benchstation.h"
#include "journalfixtures.h"

#include "core/catalogue.h"
#include "journals/fundsjournal.h"
#include "journals/fundssearch.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

constexpr qint64 Records = 1'000'000;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    wf::bench::BenchStation bench;
    wf::Station& station = bench.station;
    QDir folder(bench.folder.path());
    station.paths.FndsJrnlPath = folder.filePath(QStringLiteral("FndsJrnl"));
    if (!wf::bench::WriteFundsJournalFixture(station.paths.FndsJrnlPath, Records))
        return 1;
    const qint64 bytes = Records * wf::FundsJournalEntry::Length;
    const double plain = wf::bench::PlainReadMicros(station.paths.FndsJrnlPath);
    std::printf("plain read() of FndsJrnl, %lld entries: %.1f ms (%.0f MB/s)\n", static_cast<long long>(Records),
                plain / 1e3, bytes / plain);

    // The search as the window runs it: each progress step told, each match handed over.
    const auto search = [&station](const QString& target, qint64& steps) {
        wf::FundsJournalOpen open(station.catalogue);
        steps = 0;
        return wf::SearchFundsRecords(
            station.catalogue, wf::FundsSearchFilter(QStringLiteral("All")), wf::FundsSearchTarget(target), Records,
            [&steps](qint64, std::optional<double>) {
                ++steps;
                return false;
            },
            [](qint64, const wf::FundsJournalEntry&) {});
    };
    wf::FundsSearchOutcome none;
    qint64 steps = 0;
    const double whole = wf::bench::BestOf(5, [&] { none = search(QStringLiteral("Nobody"), steps); });
    wf::bench::PrintWalk("FndsJrnl backwards: a search that matches nothing", 58, whole, plain, bytes);
    std::printf("  %lld progress steps of 1111 records\n", static_cast<long long>(steps));

    wf::FundsSearchOutcome page;
    const double first = wf::bench::BestOf(5, [&] { page = search(QStringLiteral("Payer 12"), steps); });
    std::printf("the first page of 38 matches of a name: %.3f ms, %lld records read\n", first / 1e3,
                static_cast<long long>(Records - page.last + 1));

    wf::InvoiceFunds lacking;
    const double sum = wf::bench::BestOf(5, [&] { lacking = wf::SumFundsForInvoice(station, 9999, Records); });
    wf::bench::PrintWalk("FndsJrnl backwards: SumFundsForInvoice over the whole file", 58, sum, plain, bytes);

    if (none.matches != 0 || none.last != 1 || page.matches != wf::FundsPageLines || !lacking.name.isEmpty()) {
        std::fprintf(stderr, "a scan did not give what the journal holds\n");
        return 1;
    }
    return bench.dialogs.shown == 0 ? 0 : 1;
}
