// The stock catalogue's two export files at the catalogue's largest: the column text
// file and the comma-delimited file of 32,767 items (every one with its supplementary
// information), each beside a plain write() of the same bytes. Prints the times
// (target: each file under 1 s).

#include "benchstation.h"

#include "core/catalogue.h"
#include "files/stockfiles.h"
#include "inventory/stockcatalogue.h"
#include "inventory/stockcatalogueprint.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <random>

namespace {

// Held as qint64, so the sizes and products worked out from it below, such as i * 26, are computed
// in 64 bits.
constexpr qint64 Items = wf::MostStockItems;

// True only when the open succeeds and the write accepts every byte. The file closes as out leaves
// scope, so the export run afterwards opens finished input.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

// The bytes written with plain write() calls into a fresh file: the floor of a file's writing.
void writeWhole(const QString& path, const QByteArray& bytes)
{
    // O_TRUNC empties the file on each round, so a later round never overwrites the bytes of the
    // one before in place.
    const int fd = ::open(qPrintable(path), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    qint64 done = 0;
    while (done < bytes.size()) {
        // One write() may accept fewer bytes than asked, so each call continues from done and the
        // loop runs until the count reaches the full size.
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fd);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    wf::bench::BenchStation bench;
    wf::Station& station = bench.station;
    QDir folder(bench.folder.path());
    wf::bench::PlaceStockFiles(station, folder);

    // A sorted catalogue: a few hundred types, every item with a supplement.
    std::mt19937 random(11);
    // Captures the generator by reference: every call draws on from the same sequence, and the
    // fixed seed makes the catalogue identical from run to run. A copy would hand out the same
    // letters each time.
    const auto letters = [&random](int n) { return wf::bench::RandomLetters(random, n); };
    QByteArray list;
    QByteArray aux;
    list.reserve(Items * wf::StockListRecord::Length);
    aux.reserve(Items * wf::StockAuxRecord::Length);
    for (qint64 i = 1; i <= Items; ++i) {
        wf::StockListRecord item;
        item.Oem = QStringLiteral("OEM-%1-LONGNUM").arg(i, 6, 10, QLatin1Char('0'));
        item.Ind = QStringLiteral("I%1").arg(i);
        item.Othr = QStringLiteral("O%1").arg(i % 99999);
        item.Mk = letters(2);
        // The first letter climbs with i and stays within A to Z because the divisor is Items + 1:
        // with 32,767 items, i = 1 gives 0 (A) and the last gives 851,942 / 32,768 = 25 (Z). The
        // second cycles through 13 letters, A to M, which makes 26 * 13 = 338 types.
        item.Tp = QStringLiteral("%1%2").arg(QLatin1Char(char('A' + i * 26 / (Items + 1)))).arg(QLatin1Char(char('A' + i % 13)));
        // The quotation mark inside the text gives the comma-delimited export a field that holds a
        // quote of its own.
        item.Description = letters(6) + QStringLiteral(" part \"") + letters(10);
        item.Retail = QString::number(double(i % 5000) + 0.95, 'f', 2);
        item.Dscnt = QString::number(double(i % 4000) + 0.5, 'f', 1);
        item.Trk = QString::number(i % 9);
        item.Sto = QString::number(i % 20);
        item.OtherMark = QStringLiteral("O");
        list += item.toRecord();
        wf::StockAuxRecord supplement;
        supplement.BinOffice = QStringLiteral("B%1").arg(i % 500);
        supplement.BestVendor = letters(8);
        supplement.IdealCost = wf::Currency::fromDouble(double(i % 300) + 0.25);
        supplement.MaximumCost = wf::Currency::fromDouble(double(i % 300) + 9.75);
        supplement.OtherPartNumbers[0] = letters(12);
        supplement.Notes = letters(40) + QStringLiteral(" notes ") + letters(80);
        // Both arrays grow by one record a pass, so the supplement of item i stands at the same
        // position in its file as the item does in the list.
        aux += supplement.toRecord();
    }
    if (!writeFile(station.paths.StckListPath, list) || !writeFile(station.paths.StckAuxPath, aux))
        return 1;

    const QString textFile = folder.filePath(QStringLiteral("PartsList.Doc"));
    const QString fullFile = folder.filePath(QStringLiteral("PartsFullList.Doc"));
    bool written = true;
    // Yields the best of three rounds in microseconds, which the printing below divides by 1e3 for
    // milliseconds. Opening the export file is part of each timed round.
    const auto timeExport = [&](bool full, const QString& path) {
        return wf::bench::BestOf(3, [&] {
            station.catalogue.openInPlace(wf::StockExportFileNumber, path, wf::Access::TextWrite);
            // The writer stands to the left of &&, so it runs in every round even after a failure;
            // with the operands swapped, one failed round would skip the later ones and leave
            // their times meaningless. A false from any round sticks.
            written = (full ? wf::WriteStockFullFile(station, Items, wf::StockExportFileNumber, path)
                            : wf::WriteStockTextFile(station, Items, wf::StockExportFileNumber, path)) &&
                      written;
        });
    };
    const double text = timeExport(false, textFile);
    const double full = timeExport(true, fullFile);

    QFile textOut(textFile);
    QFile fullOut(fullFile);
    if (!textOut.open(QIODevice::ReadOnly) || !fullOut.open(QIODevice::ReadOnly))
        return 1;
    // Read back only after both exports are timed. The same bytes serve as the load of the plain
    // write() and as the material of the check below.
    const QByteArray textBytes = textOut.readAll();
    const QByteArray fullBytes = fullOut.readAll();
    const QString raw = folder.filePath(QStringLiteral("raw"));
    const double textRaw = wf::bench::BestOf(3, [&] { writeWhole(raw, textBytes); });
    const double fullRaw = wf::bench::BestOf(3, [&] { writeWhole(raw, fullBytes); });

    const qint64 fullLines = fullBytes.count("\r\n");
    // The comma-delimited file must have exactly one line end per item and the column file more
    // than one per item. A dialog shown during the run also makes the result void, since the
    // exports are expected to finish without asking anything.
    if (!written || fullLines != Items || textBytes.count("\r\n") <= Items || bench.dialogs.shown != 0) {
        std::fprintf(stderr, "unexpected result: %lld lines in the full file\n", static_cast<long long>(fullLines));
        return 1;
    }
    std::printf("column text file of %lld items (%.1f MB): %.1f ms (target under 1 s); plain write() of its bytes "
                "%.1f ms\n",
                static_cast<long long>(Items), textBytes.size() / 1e6, text / 1e3, textRaw / 1e3);
    std::printf("comma-delimited file of %lld items (%.1f MB): %.1f ms (target under 1 s); plain write() of its bytes "
                "%.1f ms\n",
                static_cast<long long>(Items), fullBytes.size() / 1e6, full / 1e3, fullRaw / 1e3);
    return 0;
}
