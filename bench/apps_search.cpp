// The applications journal viewer's search over 1,000,000 application records: a plain
// read() of the journal, a search by a number that begins a few check numbers and is a
// few invoices (the whole backward scan through the block scan, the stop asked after every
// record as the window asks it), and one by an amount that matches none. Prints each
// time and each walk's speed as a share of the plain read's (target: 25 % or more).

#include "benchstation.h"
#include "journalfixtures.h"

#include "core/catalogue.h"
#include "files/applications.h"
#include "journals/applicationsview.h"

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
    station.paths.AppsJrnlPath = folder.filePath(QStringLiteral("AppsJrnl"));
    if (!wf::bench::WriteApplicationsJournalFixture(station.paths.AppsJrnlPath, Records))
        return 1;
    const qint64 bytes = Records * wf::ApplicationRecord::Length;
    const double plain = wf::bench::PlainReadMicros(station.paths.AppsJrnlPath);
    std::printf("plain read() of AppsJrnl, %lld records: %.1f ms (%.0f MB/s)\n", static_cast<long long>(Records),
                plain / 1e3, bytes / plain);

    const auto search = [&station](const QString& target, int& asked) {
        wf::ApplicationsJournalOpen open(station.catalogue);
        asked = 0;
        return wf::SearchApplicationsPage(
            station.catalogue, wf::ApplicationSearchTarget(target), Records,
            [&asked] {
                ++asked;
                return false;
            },
            [](qint64, const wf::ApplicationRecord&) {});
    };
    int asked = 0;
    wf::ApplicationsSearchPage few;
    const double check = wf::bench::BestOf(5, [&] { few = search(QStringLiteral("80009"), asked); });
    wf::bench::PrintWalk("AppsJrnl backwards: a check or invoice number, few matches", 58, check, plain, bytes);
    std::printf("  %d matches, the stop asked %d times\n", few.matches, asked);
    wf::ApplicationsSearchPage none;
    const double amount = wf::bench::BestOf(5, [&] { none = search(QStringLiteral("12345.67"), asked); });
    wf::bench::PrintWalk("AppsJrnl backwards: an amount that matches nothing", 58, amount, plain, bytes);

    if (few.matches == 0 || few.matches >= wf::ApplicationsPageRecords || few.next != 0 || none.matches != 0) {
        std::fprintf(stderr, "a search did not give what the journal holds\n");
        return 1;
    }
    return bench.dialogs.shown == 0 ? 0 : 1;
}
