// The stock catalogue's writers at their largest: the sort and the index build of a
// catalogue of 32,767 items with three part numbers each (131,068 index entries), the
// uniqueness check one save makes over that catalogue, and the carry of a changed
// controlling number over a journal of 1,000,000 movements beside a plain read() of
// the same IJrnl. Prints the times (targets: the sort and index under 1 s, the check
// under 20 ms, the carry at least 25 % of the plain read's rate).

#include "benchstation.h"

#include "files/stockfiles.h"
#include "inventory/stockcatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <random>

namespace {

constexpr qint64 Items = wf::MostStockItems;
constexpr qint64 Movements = 1'000'000;

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

wf::InventoryJournalRecord movement(const QString& part)
{
    wf::InventoryJournalRecord m;
    m.PartNumber = part;
    m.From = QStringLiteral("OF");
    m.To = QStringLiteral("JS");
    m.Quantity = 1;
    m.Value = 12.5f;
    m.MovedOn = 46100;
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    wf::bench::BenchStation bench;
    wf::Station& station = bench.station;
    QDir folder(bench.folder.path());
    wf::bench::PlaceStockFiles(station, folder);
    station.paths.StckListTmpPath = folder.filePath(QStringLiteral("StckList.Tmp"));
    station.paths.StckAuxTmpPath = folder.filePath(QStringLiteral("StckAux.Tmp"));

    // A catalogue in no order: types, makes and descriptions drawn at random.
    std::mt19937 random(7);
    const auto letters = [&random](int n) { return wf::bench::RandomLetters(random, n); };
    QByteArray list;
    list.reserve(Items * wf::StockListRecord::Length);
    for (qint64 i = 1; i <= Items; ++i) {
        wf::StockListRecord item;
        item.Oem = QStringLiteral("OEM%1").arg(i, 6, 10, QLatin1Char('0'));
        item.Ind = QStringLiteral("I%1").arg(i);
        item.Othr = QStringLiteral("O%1").arg(i % 99999);
        item.Mk = letters(2);
        item.Tp = letters(2);
        item.Description = letters(6) + QStringLiteral(" part ") + letters(10);
        list += item.toRecord();
    }

    double sortBest = 1e300;
    qint64 entries = 0;
    for (int round = 0; round < 3; ++round) {
        if (!writeFile(station.paths.StckListPath, list) || !writeFile(station.paths.StckAuxPath, QByteArray()))
            return 1;
        sortBest = std::min(sortBest, wf::bench::BestOf(1, [&] {
                                if (wf::SortAndIndexStockList(station, Items).result != wf::StockSortOutcome::Done)
                                    std::fprintf(stderr, "the sort did not finish\n");
                            }));
        entries = QFile(station.paths.StckIndxPath).size() / wf::StockListIndexRecord::Length;
    }

    // The two pieces of logic alone, without the files.
    const double sortAlone = wf::bench::BestOf(3, [&] { wf::SortStockCatalogue(list, QByteArray(), Items, nullptr); });
    const double indexAlone = wf::bench::BestOf(3, [&] { wf::BuildStockIndex(list, nullptr); });

    // The check of one save: a number no item has, so every item is looked at.
    QFile sorted(station.paths.StckListPath);
    if (!sorted.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray catalogue = sorted.readAll();
    qint64 found = -1;
    const double check = wf::bench::BestOf(5, [&] {
        found = wf::ItemListingNumber(catalogue, 1, QStringLiteral("NO-SUCH-NUMBER"));
    });
    wf::StockListRecord saved;
    saved.Oem = QStringLiteral("NO-SUCH-NUMBER");
    saved.Description = QStringLiteral("Saved");
    const double save = wf::bench::BestOf(5, [&] { wf::RecordStockItem(station, 1, nullptr, saved); });

    // The carry: one movement in ten thousand is of the old number (an item among thousands).
    QByteArray journal;
    journal.reserve(Movements * wf::InventoryJournalRecord::Length);
    // The others are of a thousand other parts, one in ten thousand of a number that
    // only begins with the old one.
    const QByteArray old = movement(QStringLiteral("OLD-1")).toRecord();
    const QByteArray longer = movement(QStringLiteral("OLD-10")).toRecord();
    std::vector<QByteArray> others;
    for (int p = 0; p < 1000; ++p)
        others.push_back(movement(QStringLiteral("WP%1").arg(p * 37 % 1000 + 1000)).toRecord());
    for (qint64 r = 1; r <= Movements; ++r)
        journal += r % 10000 == 0 ? old : r % 10000 == 5000 ? longer : others[size_t(r % 1000)];
    double carry = 1e300;
    qint64 carried = 0;
    for (int round = 0; round < 3; ++round) {
        if (!writeFile(station.paths.IJrnlPath, journal) || !writeFile(station.paths.IListPath, QByteArray()))
            return 1;
        carry = std::min(carry, wf::bench::BestOf(1, [&] {
                             carried = wf::CarryControllingNumber(station, QStringLiteral("OLD-1"),
                                                                  QStringLiteral("NEW-1"))
                                           .movements;
                         }));
    }
    std::vector<char> buffer(size_t(journal.size()));
    const double plain = wf::bench::BestOf(5, [&] { wf::bench::ReadWhole(station.paths.IJrnlPath, buffer); });
    if (entries != 4 * Items || found != 0 || carried != Movements / 10000 || bench.dialogs.shown != 0) {
        std::fprintf(stderr, "unexpected result: %lld entries, check %lld, %lld carried\n",
                     static_cast<long long>(entries), static_cast<long long>(found), static_cast<long long>(carried));
        return 1;
    }
    std::printf("Do Sort/Index of %lld items (%lld index entries): %.1f ms (target under 1 s)\n",
                static_cast<long long>(Items), static_cast<long long>(entries), sortBest / 1e3);
    std::printf("  of which the catalogue sort alone %.1f ms, the index build alone %.1f ms\n", sortAlone / 1e3,
                indexAlone / 1e3);
    std::printf("uniqueness check over the catalogue: %.2f ms; a whole save with it: %.2f ms (target under 20 ms)\n",
                check / 1e3, save / 1e3);
    const double carryRate = Movements / (carry / 1e6);
    const double plainRate = Movements / (plain / 1e6);
    std::printf("carry over %lld movements: %.1f ms, %.1f M records/s; plain read(): %.1f ms, %.1f M records/s; "
                "the carry runs at %.0f %% of it (target at least 25 %%)\n",
                static_cast<long long>(Movements), carry / 1e3, carryRate / 1e6, plain / 1e3, plainRate / 1e6,
                100 * carryRate / plainRate);
    return 0;
}
