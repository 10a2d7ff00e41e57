// Times the four stock searches and the inventory's Sort/Check on a full-size stock: a
// StckIndx of 131,068 entries (32,767 items, each with three part numbers and its
// description) and an IList of 250,000 units. Each search runs 10,000 times by whole
// part numbers (padded to the field) and by prefixes; the median and the slowest are
// printed (target: median under 100 us, none over 1 ms). Sort/Check of the 250,000
// units, appended out of order, is printed beside one read() of the file (target:
// under 2 s).

#include "benchstation.h"
#include "core/catalogue.h"
#include "core/station.h"
#include "files/stafftables.h"
#include "files/stockfiles.h"
#include "inventory/inventorysort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Items = 32767;
constexpr int Units = 250000;
constexpr int Searches = 10000;

// A small linear congruential sequence, so every run searches the same keys.
struct Sequence {
    quint64 state = 12345;
    int below(int n)
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((state >> 33) % quint64(n));
    }
};

QString partOf(int item)
{
    return QStringLiteral("P%1").arg(item, 6, 10, QLatin1Char('0'));
}

bool writeWhole(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The index as Do Sort/Index writes it: the description keys, then the further numbers
// "I" and "O", then the controlling numbers "P", each group in key order.
QByteArray indexFile()
{
    QByteArray bytes;
    wf::StockListIndexRecord entry;
    const std::pair<const char*, const char*> groups[] = {{"DESC ", "S"}, {"I", "N"}, {"O", "N"}, {"P", "Y"}};
    for (const auto& [prefix, kind] : groups) {
        entry.Kind = QString::fromLatin1(kind);
        for (int item = 1; item <= Items; ++item) {
            entry.Key = QString::fromLatin1(prefix) + QStringLiteral("%1").arg(item, 6, 10, QLatin1Char('0'));
            entry.Text = QStringLiteral("Bench part");
            entry.StockRecord = qint16(item);
            bytes += entry.toRecord();
        }
    }
    return bytes;
}

// Units of the items by turns, in the office, each with a cost of its own; sorted by
// part (the units of one part in the order appended) or in the order appended.
QByteArray unitsFile(bool sorted)
{
    std::vector<std::pair<int, int>> units(Units);  // item, order appended
    for (int k = 0; k < Units; ++k)
        units[size_t(k)] = {1 + k % Items, k};
    if (sorted)
        std::stable_sort(units.begin(), units.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    QByteArray bytes;
    bytes.reserve(qsizetype(Units) * wf::InventoryListRecord::Length);
    wf::InventoryListRecord unit;
    unit.Location = QStringLiteral("OF");
    unit.Description = QStringLiteral("Bench part");
    unit.Supplier = QStringLiteral("CS");
    for (const auto& [item, appended] : units) {
        unit.PartNumber = partOf(item);
        unit.Cost = float(appended % 100);
        bytes += unit.toRecord();
    }
    return bytes;
}

struct Figures {
    double median = 0;
    double slowest = 0;
};

// The median and the slowest of the calls, in microseconds.
Figures timeCalls(int calls, const std::function<void(int)>& call)
{
    std::vector<double> times(static_cast<size_t>(calls));
    for (int k = 0; k < calls; ++k) {
        QElapsedTimer timer;
        timer.start();
        call(k);
        times[size_t(k)] = timer.nsecsElapsed() / 1e3;
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

double readWholeFileUs(const QString& path)
{
    const qint64 bytes = QFile(path).size();
    std::vector<char> buffer(size_t(std::max<qint64>(bytes, 1)));
    QElapsedTimer timer;
    timer.start();
    const int fd = ::open(qPrintable(path), O_RDONLY);
    qint64 got = 0;
    while (fd >= 0 && got < bytes) {
        const ssize_t n = ::read(fd, buffer.data() + got, size_t(bytes - got));
        if (n <= 0)
            break;
        got += n;
    }
    if (fd >= 0)
        ::close(fd);
    return timer.nsecsElapsed() / 1e3;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    wf::bench::BenchStation bench;
    wf::Station& station = bench.station;
    wf::DataFilePaths& paths = station.paths;
    for (auto [path, name] : {std::pair{&paths.StckListPath, "StckList"}, std::pair{&paths.StckAuxPath, "StckAux"},
                              std::pair{&paths.StckIndxPath, "StckIndx"}, std::pair{&paths.OrdrLstPath, "OrdrLst"},
                              std::pair{&paths.IListPath, "IList"}, std::pair{&paths.IJrnlPath, "IJrnl"}})
        *path = bench.folder.filePath(QString::fromLatin1(name));
    station.folders.LocalDataFolder = bench.folder.path() + QLatin1Char('/');
    wf::FillTechList(station.techs, QStringLiteral("Rick Moreno, Lena Ortiz"));
    // Nothing else writes the bench's files: their views may be kept from the first look.
    station.catalogue.readViews().setSettleMilliseconds(0);
    if (!writeWhole(paths.StckIndxPath, indexFile()) || !writeWhole(paths.IListPath, unitsFile(true)))
        return 1;

    wf::Catalogue& files = station.catalogue;
    files.OpenStockListFiles();
    files.OpenInventoryFiles();
    Sequence random;
    std::vector<QString> whole(static_cast<size_t>(Searches)), prefix(static_cast<size_t>(Searches));
    for (int k = 0; k < Searches; ++k) {
        whole[size_t(k)] = partOf(1 + random.below(Items)).leftJustified(16, QLatin1Char(' '));
        prefix[size_t(k)] = partOf(1 + random.below(Items)).left(5);
    }
    int faults = 0;
    // The first search reads the index into its view; the others search the view.
    QElapsedTimer first;
    first.start();
    faults += wf::FindStockListIndexRange(files, whole.front()).count == 1 ? 0 : 1;
    std::printf("StckIndx of %d entries, IList of %d units; the index's first search (reading its view) %.0f us\n",
                4 * Items, Units, first.nsecsElapsed() / 1e3);
    std::printf("%d searches each (median / slowest, us)\n", Searches);
    const auto report = [](const char* what, const Figures& f) {
        std::printf("  %-44s %8.1f / %8.1f\n", what, f.median, f.slowest);
    };
    for (const auto& [keys, kind] : {std::pair{&whole, "whole"}, std::pair{&prefix, "prefix"}}) {
        const bool exact = keys == &whole;
        std::printf(" by %s keys\n", kind);
        report("FindStockListIndexRange (read view)", timeCalls(Searches, [&](int k) {
                   const wf::StockRange r = wf::FindStockListIndexRange(files, (*keys)[size_t(k)]);
                   faults += (exact ? r.count == 1 : r.count > 0) ? 0 : 1;
               }));
        report("FindInventoryListRange", timeCalls(Searches, [&](int k) {
                   faults += wf::FindInventoryListRange(files, (*keys)[size_t(k)]).count > 0 ? 0 : 1;
               }));
        report("FindInventoryUnitAtLocation", timeCalls(Searches, [&](int k) {
                   faults += wf::FindInventoryUnitAtLocation(station, (*keys)[size_t(k)], QStringLiteral("OF"), false)
                                         .recordNumber > 0
                                 ? 0
                                 : 1;
               }));
        report("CountInventoryUnitsAtLocation", timeCalls(Searches, [&](int k) {
                   faults += wf::CountInventoryUnitsAtLocation(station, (*keys)[size_t(k)], QStringLiteral("**"),
                                                               false) > 0
                                 ? 0
                                 : 1;
               }));
    }
    files.CloseInventoryFiles();
    files.CloseStockListFiles();

    // Sort/Check of the units as appended, item by item in turn.
    if (!writeWhole(paths.IListPath, unitsFile(false)))
        return 1;
    const double read = readWholeFileUs(paths.IListPath);
    QElapsedTimer timer;
    timer.start();
    const wf::InventorySortOutcome outcome = wf::SortCheckInventory(station);
    const double sort = timer.nsecsElapsed() / 1e3;
    if (outcome.kept != Units || !outcome.orphanedParts.isEmpty() || outcome.invalidUnits != 0)
        ++faults;
    QFile sorted(paths.IListPath);
    if (!sorted.open(QIODevice::ReadOnly) || sorted.readAll() != unitsFile(true))
        ++faults;
    std::printf("Sort/Check of %d units: %.0f ms (one read() of the file %.1f ms)\n", Units, sort / 1e3, read / 1e3);
    if (faults > 0 || bench.dialogs.shown > 0) {
        std::printf("FAULTS: %d wrong results, %d dialogs\n", faults, bench.dialogs.shown);
        return 1;
    }
    return 0;
}
