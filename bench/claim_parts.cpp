// Times the finished form's parts-used table over a large parts business: PrtsRqst of
// 200,000 requests with 500,000 inquiry/order boxes and 100,000 archived requests
// (each with one archived box). The table is filled for 1,000 invoices spread over the
// files (stock uses, current orders, the newest 1,001 archived requests) and the
// median and slowest fill are printed, then the scan of PrtsRqst alone beside one
// sequential read() of the same file, as the share of the scan's time that read takes
// (the target is at least 25 %).

#include "benchstation.h"
#include "claims/partsused.h"
#include "core/records.h"
#include "core/station.h"
#include "files/partsarchive.h"
#include "files/partsrequest.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Requests = 200000;
// Half the requests have 2 boxes and half 3: 100,000 * 2 + 100,000 * 3 = 500,000. It only sizes
// the buffer below, so it must be kept in step with the loop by hand.
constexpr int Boxes = 500000;
constexpr int Archived = 100000;
constexpr int Fills = 1000;
constexpr int Invoices = 80000;  // the requests' invoices: 20000 to 20000 + Invoices - 1

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The four bytes of a log position, lowest first on any machine.
QByteArray le32(qint32 value)
{
    char bytes[4];
    qToLittleEndian<qint32>(value, bytes);
    return QByteArray(bytes, 4);
}

} // namespace

// Builds the files in memory and writes them once, then times whole fills and, apart from them,
// the scan of PrtsRqst against a plain read. Times are printed only; the exit code depends on the
// rows found and the messages shown.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    wf::bench::BenchStation bench;
    wf::Station& station = bench.station;
    const auto at = [&bench](const char* name) { return bench.folder.filePath(QString::fromLatin1(name)); };
    wf::DataFilePaths& paths = station.paths;
    paths.PrtsRqstPath = at("PrtsRqst");
    paths.PrtsPrcsPath = at("PrtsPrcs");
    paths.PrtsRqstArcPath = at("PrtsRqst.Arc");
    paths.PrtsPrcsArcPath = at("PrtsPrcs.Arc");
    paths.PrtsRqstLogPath = at("PrtsRqst.Log");
    paths.PrtsPrcsLogPath = at("PrtsPrcs.Log");
    paths.PrtsRqstTmpPath = at("PrtsRqst.Tmp");
    paths.PrtsPrcsTmpPath = at("PrtsPrcs.Tmp");
    wf::bench::PlaceStockFiles(station, QDir(bench.folder.path()));
    // The stock files exist but are empty, so the fills do not meet missing files and find no
    // stock entries.
    for (const QString* path : {&paths.StckListPath, &paths.StckIndxPath, &paths.StckAuxPath, &paths.OrdrLstPath,
                                &paths.IListPath, &paths.IJrnlPath})
        writeFile(*path, QByteArray());

    // The requests: 2 or 3 boxes each (500,000 in all), every second box received.
    const double day = wf::toStoredDate(QDate(2026, 12, 1));
    QByteArray requests, boxes;
    requests.reserve(qsizetype(Requests) * wf::PartsRequestRecord::Length);
    boxes.reserve(qsizetype(Boxes) * wf::PartsProcessRecord::Length);
    qint32 box = 0;
    for (int i = 0; i < Requests; ++i) {
        wf::PartsRequestRecord request;
        // The invoices start again after 80,000 requests, so 20000 to 59999 have three requests
        // each and 60000 to 99999 have two.
        request.InvNmbr = 20000 + i % Invoices;
        request.RqstNmbr = 1;
        request.RqstQty = 1;
        request.RqstDate = day;
        request.Tech = QStringLiteral("OF");
        request.Description = QStringLiteral("part %1").arg(i + 1);
        const int count = i % 2 ? 3 : 2;
        for (int b = 0; b < count; ++b) {
            wf::PartsProcessRecord p;
            p.InvNmbr = request.InvNmbr;
            p.PartNumber = QStringLiteral("WP-%1").arg((i + b) % 997);
            // The first and third boxes of a request get a received date; the second gets 0, which
            // stands for not received.
            p.Received = b % 2 ? 0 : day + 5;
            p.Sold = 30;
            boxes += p.toRecord();
            // Boxes are numbered from 1 through the whole file, in the order they are appended.
            // The first request links to boxes 1 and 2, the second to 3, 4 and 5; a box appended
            // out of turn would break the links.
            request.LineLinks[size_t(b)] = ++box;
        }
        requests += request.toRecord();
    }
    // The archive: one box a request.
    QByteArray requestArc, requestLog, boxArc, boxLog;
    for (int k = 1; k <= Archived; ++k) {
        wf::PartsProcessArchiveEntry p;
        // These invoices run from 10000 to 89999 and so overlap the current ones. The newest 1,001
        // archived requests, k from 99,000 to 100,000, fall on invoices 29000 to 30000.
        p.InvNmbr = 10000 + k % Invoices;
        p.PartNumber = QStringLiteral("WP-%1").arg(k % 991);
        p.Received = day;
        p.Sold = 12;
        // The start of the box counted from 1, so it is logged before the box is appended; the
        // request log below works the same way.
        boxLog += le32(qint32(boxArc.size() + 1));
        boxArc += p.toBytes();
        wf::PartsRequestArchiveEntry r;
        r.InvNmbr = p.InvNmbr;
        r.Description = QStringLiteral("archived part");
        // With one box a request, box k belongs to request k.
        r.ArchivedBoxes[0] = k;
        requestLog += le32(qint32(requestArc.size() + 1));
        requestArc += r.toBytes();
    }
    if (!writeFile(paths.PrtsRqstPath, requests) || !writeFile(paths.PrtsPrcsPath, boxes) ||
        !writeFile(paths.PrtsRqstArcPath, requestArc) || !writeFile(paths.PrtsRqstLogPath, requestLog) ||
        !writeFile(paths.PrtsPrcsArcPath, boxArc) || !writeFile(paths.PrtsPrcsLogPath, boxLog)) {
        std::fprintf(stderr, "cannot write the parts files in %s\n", qPrintable(bench.folder.path()));
        return 1;
    }
    std::printf("PrtsRqst of %d requests (%lld bytes), PrtsPrcs of %d boxes, %d archived requests\n", Requests,
                static_cast<long long>(requests.size()), box, Archived);

    // One use from stock, given to every fill, so that the stock step has a line to read each
    // time.
    const QString history = QStringLiteral("12/1/26 11:40: AB there Tue 12/1, 9:15 to 11:30, used 1 WP-1 from stock");
    std::vector<double> fills;
    fills.reserve(Fills);
    qint64 rows = 0;
    for (int n = 0; n < Fills; ++n) {
        // 7919 and 80,000 have no common factor, so the 1,000 invoices all differ and are spread
        // over the range: n = 1 gives 27919, and n = 11 gives 27109, as 87,109 wraps to 7,109.
        const qint32 invoice = 20000 + qint32((qint64(n) * 7919) % Invoices);
        QElapsedTimer timer;
        timer.start();
        // Each fill starts with a new table, and making it is part of the time. The three Add
        // calls put their rows into the same table, so the total is settled after them.
        wf::PartsUsedTable table = wf::PartsUsedTable::ofShape(7, 49);
        wf::AddStockUsedParts(station, table, history, false);
        wf::AddCurrentOrderedParts(station, table, invoice);
        wf::AddArchivedOrderedParts(station, table, invoice);
        wf::SettlePartsTotal(station, table, false, 0);
        fills.push_back(double(timer.nsecsElapsed()) / 1000.0);
        rows += table.NextRow;
    }
    // Sorting puts the slowest fill last and the median at index 500, the upper of the two middle
    // values.
    std::sort(fills.begin(), fills.end());
    std::printf("%d fills, %lld rows: median %.0f us, slowest %.0f us\n", Fills, static_cast<long long>(rows),
                fills[fills.size() / 2], fills.back());

    // Sized to the file and made beforehand, so the read's time holds no allocation.
    std::vector<char> buffer(static_cast<size_t>(requests.size()));
    const double read = wf::bench::BestOf(9, [&] { wf::bench::ReadWhole(paths.PrtsRqstPath, buffer); });
    const double scan = wf::bench::BestOf(9, [&] {
        // Invoice 20001 belongs to requests 2, 80,002 and 160,002, which lie far apart in the file
        // and have three boxes each.
        wf::PartsUsedTable table = wf::PartsUsedTable::ofShape(7, 49);
        wf::AddCurrentOrderedParts(station, table, 20001);
    });
    // A read of 5,000 us beside a scan of 20,000 us gives 25 %; a higher share means a faster
    // scan.
    std::printf("scan of PrtsRqst %.0f us, one sequential read() %.0f us, read's share %.0f %% (target 25 %%)\n",
                scan, read, 100.0 * read / scan);
    std::printf("%d messages\n", bench.dialogs.shown);
    return rows > 0 && bench.dialogs.shown == 0 ? 0 : 1;
}
