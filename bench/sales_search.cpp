// The journal of sales window's reading over 1,000,000 generated sales lines: a plain
// read() of SlsJrnl, a name search with few matches (the whole backward walk), a total
// search (a total with its margin, many matches), and 1,000 jumps to where a date
// begins. Prints each time, the searches' speed as a share of the plain read's (target
// 25 % or more) and the time of a date jump (target under 1 ms).

#include "benchstation.h"
#include "journalfixtures.h"

#include "core/catalogue.h"
#include "journals/salesjournalview.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

constexpr qint64 Records = 1'000'000;
constexpr int Jumps = 1'000;

// Every match of a search as the window walks it, progress and event turns passed by.
qint64 Search(const wf::Catalogue& files, const wf::SalesSearchTarget& target)
{
    qint64 found = 0;
    wf::SalesJournalSearch search(files, target, Records);
    for (wf::SalesJournalSearch::Step step; (step = search.next()) != wf::SalesJournalSearch::Done;)
        if (step == wf::SalesJournalSearch::Found)
            ++found;
    return found;
}

void PrintWalk(const char* what, double micros, double plain, qint64 bytes, qint64 found)
{
    std::printf("%-50s %8.1f ms  %6.0f MB/s  %5.1f %% of the plain read (target 25 %% or more), %lld found\n",
                what, micros / 1e3, bytes / micros, 100 * plain / micros, static_cast<long long>(found));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    wf::bench::BenchStation bench;
    wf::Station& station = bench.station;
    QDir folder(bench.folder.path());
    station.paths.SlsJrnlPath = folder.filePath(QStringLiteral("SlsJrnl"));
    if (!wf::bench::WriteSalesJournalFixture(station.paths.SlsJrnlPath, Records))
        return 1;
    const qint64 bytes = Records * wf::SalesJournalEntry::Length;

    std::vector<char> buffer(size_t(QFileInfo(station.paths.SlsJrnlPath).size()));
    const double plain = wf::bench::BestOf(5, [&] { wf::bench::ReadWhole(station.paths.SlsJrnlPath, buffer); });
    std::printf("plain read() of SlsJrnl, %lld lines: %.1f ms (%.0f MB/s)\n", static_cast<long long>(Records),
                plain / 1e3, bytes / plain);

    wf::Catalogue& files = station.catalogue;
    files.OpenSalesJournalFile();
    if (wf::MeasureSalesJournal(station).count != Records)
        return 1;

    // The fixture's names run CUST0 to CUST4999: CUST4999 is 200 lines of the million.
    qint64 byName = 0;
    const wf::SalesSearchTarget name(wf::SalesSearchKind::Name, QStringLiteral("cust4999"));
    const double nameMicros = wf::bench::BestOf(5, [&] { byName = Search(files, name); });
    PrintWalk("name search \"cust4999\" (few matches)", nameMicros, plain, bytes, byName);

    // Totals are 104 plus the parts (0 to 199): 150 within .05 is one line in 200.
    qint64 byTotal = 0;
    const wf::SalesSearchTarget total(wf::SalesSearchKind::Total, QStringLiteral("150"), 0.05f);
    const double totalMicros = wf::bench::BestOf(5, [&] { byTotal = Search(files, total); });
    PrintWalk("total search 150 within .05", totalMicros, plain, bytes, byTotal);

    qint64 sum = 0;
    const double jumps = wf::bench::BestOf(3, [&] {
        sum = 0;
        for (int i = 0; i < Jumps; ++i)
            sum += wf::FindFirstEntryOnDate(files, Records, QDate(2026, 12, 1 + i % 28), bench.clock);
    });
    std::printf("%d date jumps (FindFirstEntryOnDate): %.1f ms, %.4f ms a jump (target under 1 ms)\n", Jumps,
                jumps / 1e3, jumps / 1e3 / Jumps);
    files.CloseSalesJournalFile();

    if (byName != Records / 5000 || byTotal != Records / 200 || sum <= 0) {
        std::fprintf(stderr, "a search did not find what the file holds\n");
        return 1;
    }
    return bench.dialogs.shown == 0 ? 0 : 1;
}
