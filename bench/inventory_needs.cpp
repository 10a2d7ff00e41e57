// The restock needs walk: net-wide ("AL") needs and one truck's (JS) over a catalogue
// of 32,767 items and an inventory list of 250,000 units, every 40th item below its
// minimums, and beside them the quantities review's counts at a location and the total
// value of the stock, the office-count correction list (target under 1 s) and the
// change of a truck's technician: its block scan of IList (target: at least 25 % of the
// speed of a plain read() of IList, the scan that finds no unit to move) and, for
// information, a whole truck's units moved there and back. Prints the best time of each
// beside a plain read() of IList.

#include "benchstation.h"
#include "inventorysurface.h"

#include "files/stafftables.h"
#include "files/stockfiles.h"
#include "inventory/inventorycorrections.h"
#include "inventory/inventoryreviews.h"
#include "inventory/restockneeds.h"
#include "platform/canvas.h"

#include <QGuiApplication>
#include <QDir>
#include <QFile>

namespace {

constexpr int Items = 32'767;
constexpr qint64 Units = 250'000;

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

QString partOf(int item)
{
    return QStringLiteral("P%1").arg(item, 6, 10, QLatin1Char('0'));
}

} // namespace

int main(int argc, char** argv)
{
    // The needs display draws its page on an image, which needs the fonts of a GUI.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    wf::bench::BenchStation bench;
    wf::Station& station = bench.station;
    QDir folder(bench.folder.path());
    wf::bench::PlaceStockFiles(station, folder);
    station.paths.TrucksPath = folder.filePath(QStringLiteral("Trucks"));
    wf::FillTechList(station.techs, QStringLiteral("John Smith, Ann Bell"));

    QByteArray catalogue;
    QByteArray index;
    for (int i = 1; i <= Items; ++i) {
        wf::StockListRecord item;
        item.Oem = partOf(i);
        item.Description = QStringLiteral("Item %1").arg(i);
        const bool short_ = i % 40 == 0;
        item.Sto = short_ ? QStringLiteral("20") : QStringLiteral("0");
        item.Trk = short_ ? QStringLiteral("5") : QStringLiteral("1");
        catalogue += item.toRecord();
        wf::StockListIndexRecord key;
        key.Key = partOf(i);
        key.Kind = QStringLiteral("Y");
        key.StockRecord = qint16(i);
        index += key.toRecord();
    }
    const char* places[] = {"OF", "JS", "AB", "OF", "JS", "--", "OF", "AB"};
    QByteArray units;
    units.reserve(Units * wf::InventoryListRecord::Length);
    for (qint64 u = 0; u < Units; ++u) {
        wf::InventoryListRecord unit;
        unit.Location = QString::fromLatin1(places[u % 8]);
        unit.PartNumber = partOf(int(u * Items / Units) + 1);
        unit.Cost = 10;
        units += unit.toRecord();
    }
    if (!writeFile(station.paths.StckListPath, catalogue) || !writeFile(station.paths.StckIndxPath, index) ||
        !writeFile(station.paths.IListPath, units) || !writeFile(station.paths.IJrnlPath, {}))
        return 1;

    std::vector<char> buffer(size_t(units.size()));
    const double raw = wf::bench::BestOf(5, [&] { wf::bench::ReadWhole(station.paths.IListPath, buffer); });
    std::printf("read() of IList (%lld units):        %10.1f ms\n", static_cast<long long>(Units), raw / 1e3);

    for (const char* location : {"AL", "JS"}) {
        wf::bench::InventoryBenchSurface surface;
        int lines = 0;
        const double best = wf::bench::BestOf(5, [&] {
            wf::InventoryState state;
            if (wf::GetRstckNeeds(station, state, surface, QString::fromLatin1(location), false) ==
                wf::NeedsBuilt::Shown)
                lines = state.NeedsCount;
        });
        std::printf("needs of %s over %d items, %lld units: %10.1f ms (%d lines; target under 1000 ms)\n", location,
                    Items, static_cast<long long>(Units), best / 1e3, lines);
    }
    // The quantities review's counts at a location, and the total value of the stock.
    for (const char* location : {"AL", "JS"}) {
        int lines = 0;
        const double best = wf::bench::BestOf(5, [&] {
            wf::InventoryState state;
            state.SlctdTrck = QString::fromLatin1(location);
            wf::BuildStockQuantities(station, state);
            lines = state.EntryCnt;
        });
        std::printf("quantities at %s over %d items, %lld units: %10.1f ms (%d lines; target under 1000 ms)\n",
                    location, Items, static_cast<long long>(Units), best / 1e3, lines);
    }
    double total = 0;
    const double summed = wf::bench::BestOf(5, [&] { total = wf::TotalInventoryValue(station); });
    std::printf("total value of %lld units:            %10.1f ms (%.2f; target under 1000 ms)\n",
                static_cast<long long>(Units), summed / 1e3, total);
    // The correction list: its lines cut at the list's limit (told by the window).
    int correctionLines = 0;
    const double built = wf::bench::BestOf(5, [&] {
        wf::InventoryState state;
        wf::BuildCorrectionList(station, state);
        correctionLines = state.NeedsCount;
    });
    std::printf("correction list over %d items, %lld units: %10.1f ms (%d lines; target under 1000 ms)\n", Items,
                static_cast<long long>(Units), built / 1e3, correctionLines);
    qint64 moved = 0;
    const double scanned =
        wf::bench::BestOf(5, [&] { moved = wf::ReassignTruck(station, QStringLiteral("ZZ"), QStringLiteral("KT")); });
    std::printf("reassignment scan of %lld units:      %10.1f ms (%lld moved; %.0f %% of read(), target at least 25 %%)\n",
                static_cast<long long>(Units), scanned / 1e3, static_cast<long long>(moved), 100 * raw / scanned);
    const double there = wf::bench::BestOf(3, [&] {
        moved = wf::ReassignTruck(station, QStringLiteral("JS"), QStringLiteral("KT"));
        wf::ReassignTruck(station, QStringLiteral("KT"), QStringLiteral("JS"));
    });
    std::printf("a truck moved and moved back:         %10.1f ms (%lld units each way)\n", there / 1e3,
                static_cast<long long>(moved));
    return bench.dialogs.shown == 0 ? 0 : 1;
}
