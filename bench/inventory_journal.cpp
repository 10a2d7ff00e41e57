// Cancelling a usage reads IJrnl newest first for the item's latest use: here over
// 1,000,000 movements whose only usage stands at record 1, so the walk reads the whole
// journal. Beside it a plain read() of the same file. Prints both rates and the walk's
// as a share of the plain read's (the target is at least 25 %). Then the reviews by part
// and by technician page the same journal with 22 matches spread through it: the first
// page and the next older one read the whole journal between them.

#include "benchstation.h"
#include "inventorysurface.h"

#include "files/stockfiles.h"
#include "inventory/inventoryentries.h"
#include "inventory/inventoryreviews.h"
#include "inventory/inventorystate.h"

#include <QGuiApplication>
#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

constexpr qint64 Movements = 1'000'000;

wf::InventoryJournalRecord movement(const char* part, const char* from, const char* to)
{
    wf::InventoryJournalRecord m;
    m.PartNumber = QString::fromLatin1(part);
    m.From = QString::fromLatin1(from);
    m.To = QString::fromLatin1(to);
    m.Quantity = 1;
    m.Value = 12.5f;
    m.MovedOn = 46100;
    return m;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    // The reviews draw their pages on an image, which needs the fonts of a GUI.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    wf::bench::BenchStation bench;
    wf::Station& station = bench.station;
    QDir folder(bench.folder.path());
    wf::bench::PlaceStockFiles(station, folder);

    wf::StockListRecord item;
    item.Oem = QStringLiteral("WP100");
    item.Description = QStringLiteral("Drain pump");
    wf::InventoryListRecord removed;
    removed.Location = QStringLiteral("--");
    removed.PartNumber = QStringLiteral("WP100");
    removed.Cost = 12.5f;
    const QByteArray usage = movement("WP100", "JS", "$$").toRecord();
    QByteArray journal = usage;
    journal.reserve(Movements * wf::InventoryJournalRecord::Length);
    const QByteArray others[] = {movement("WP100", "OF", "JS").toRecord(), movement("B200", "ABC", "OF").toRecord(),
                                 movement("A300", "JS", "OF").toRecord()};
    for (qint64 r = 2; r <= Movements; ++r)
        journal += others[r % 3];
    if (!writeFile(station.paths.StckListPath, item.toRecord()) || !writeFile(station.paths.IJrnlPath, journal))
        return 1;

    wf::InventoryState state;
    state.SlctdTrck = QStringLiteral("JS");
    double best = 1e300;
    bool voided = true;
    for (int round = 0; round < 5; ++round) {
        // The usage and its removed unit as they were before the last round voided them.
        if (!writeFile(station.paths.IListPath, removed.toRecord()))
            return 1;
        QFile j(station.paths.IJrnlPath);
        if (!j.open(QIODevice::ReadWrite) || j.write(usage) != usage.size())
            return 1;
        j.close();
        best = std::min(best, wf::bench::BestOf(1, [&] {
                            voided = voided && wf::CancelUsage(station, state, 1) == wf::UsageCancelled::UnitRestored;
                        }));
    }
    std::vector<char> buffer(size_t(journal.size()));
    const double plain = wf::bench::BestOf(5, [&] { wf::bench::ReadWhole(station.paths.IJrnlPath, buffer); });
    if (!voided || bench.dialogs.shown != 0) {
        std::fprintf(stderr, "the usage at record 1 was not voided\n");
        return 1;
    }
    const double walkRate = Movements / (best / 1e6);
    const double plainRate = Movements / (plain / 1e6);
    std::printf("CancelUsage over %lld movements, the usage at record 1: %.1f ms, %.1f M records/s\n",
                static_cast<long long>(Movements), best / 1e3, walkRate / 1e6);
    std::printf("plain read() of IJrnl: %.1f ms, %.1f M records/s; the walk runs at %.0f %% of it (target at least "
                "25 %%)\n",
                plain / 1e3, plainRate / 1e6, 100 * walkRate / plainRate);
    // 22 movements of XP900 from and to ZZ spread through the journal, the rest as above.
    constexpr qint64 Spread = Movements / 22;
    const QByteArray match = movement("XP900", "ZZ", "$$").toRecord();
    for (qint64 k = 1; k <= 22; ++k)
        journal.replace((k * Spread - 1) * wf::InventoryJournalRecord::Length, match.size(), match);
    if (!writeFile(station.paths.IJrnlPath, journal))
        return 1;
    const double plainAgain = wf::bench::BestOf(5, [&] { wf::bench::ReadWhole(station.paths.IJrnlPath, buffer); });
    const double plainAgainRate = Movements / (plainAgain / 1e6);
    for (const bool byPart : {true, false}) {
        wf::bench::InventoryBenchSurface surface;
        int shown = 0;
        const double paged = wf::bench::BestOf(5, [&] {
            wf::InventoryState review;
            review.SlctdTrck = QStringLiteral("ZZ");
            review.JournalPartNumber = QStringLiteral("XP900");
            wf::StartJournalReview(station, review);
            for (int direction : {-1, -1}) {
                if (byPart)
                    wf::PageJrnlByPart(station, review, surface, direction);
                else
                    wf::PageJrnlByTech(station, review, surface, direction);
                if (shown == 0)
                    shown = int(std::count_if(review.LineRecords.begin(), review.LineRecords.end(),
                                              [](qint64 r) { return r != 0; }));
            }
        });
        const double rate = Movements / (paged / 1e6);
        std::printf("review by %s over %lld movements (22 matches, %d on the first page), first and next pages: "
                    "%.1f ms, %.1f M records/s, %.0f %% of read() at %.1f ms (target at least 25 %%)\n",
                    byPart ? "part" : "technician", static_cast<long long>(Movements), shown, paged / 1e3,
                    rate / 1e6, 100 * rate / plainAgainRate, plainAgain / 1e3);
    }
    return bench.dialogs.shown == 0 ? 0 : 1;
}
