// Times the parts ordering window's rebuild of its line list over 50,000 generated
// requests with 100,000 inquiry/order boxes, for views 1, 2, 7 and 9: each rebuild is
// printed beside one sequential read() of both files, as the share of the rebuild's time
// that read takes (the target is at least 25 %). View 7 marks its complete requests on
// its first rebuild; the rounds timed after it find them marked and write nothing.

#include "benchstation.h"
#include "core/records.h"
#include "core/station.h"
#include "files/partsrequest.h"
#include "parts/partsordering.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>


#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Must stay above 48000: invoice 44000, which the FindInvoice view looks for, belongs to i = 48000
// and 48001, and a view that lists no lines counts as a fault.
constexpr int Requests = 50000;
constexpr int BoxesPerRequest = 2;
// Needs more than one round, or the Complete view's time would be that of the rebuild that also
// writes its marks.
constexpr int Rounds = 9;

// The result is in microseconds, as the printed lines label it.
double bestOf(const std::function<void()>& work)
{
    return wf::bench::BestOf(Rounds, work);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure just like a failed open. The QFile closes on return,
    // before the timed reads open the same path.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    wf::bench::BenchStation bench;
    wf::Station& station = bench.station;
    station.paths.PrtsRqstPath = bench.folder.filePath(QStringLiteral("PrtsRqst"));
    station.paths.PrtsPrcsPath = bench.folder.filePath(QStringLiteral("PrtsPrcs"));

    // Requests of invoices 20000 on, two boxes each, at every stage in turn: asked,
    // waiting for information, priced, on order, arrived and sold.
    const double day = wf::toStoredDate(QDate(2026, 12, 1));
    QByteArray requests;
    QByteArray boxes;
    // The cast on the first factor makes the whole product qsizetype arithmetic instead of int.
    requests.reserve(qsizetype(Requests) * wf::PartsRequestRecord::Length);
    boxes.reserve(qsizetype(Requests) * BoxesPerRequest * wf::PartsProcessRecord::Length);
    // One record serves the whole loop, so fields set here carry over to every request. The box
    // record is built anew each time instead, so a box at an early stage keeps no dates from the
    // one before.
    wf::PartsRequestRecord request;
    request.Tech = QStringLiteral("OF");
    request.Customer = QStringLiteral("Bench customer");
    request.ItemType = QStringLiteral("Washer");
    request.RqstDate = day;
    qint32 box = 0;
    for (int i = 0; i < Requests; ++i) {
        // i = 0 and 1 give requests 1 and 2 of invoice 20000, i = 2 starts invoice 20001, and i =
        // 49999 is request 2 of invoice 44999. RqstQty of 2 equals the number of requests each
        // invoice gets.
        request.InvNmbr = 20000 + i / 2;
        request.RqstNmbr = qint16(i % 2 + 1);
        request.RqstQty = 2;
        request.RqstStatus = QString::fromLatin1(i % 3 ? wf::PartsRequestStatus::Tentative
                                                       : wf::PartsRequestStatus::Definite);
        request.Description = QStringLiteral("part %1").arg(i + 1);
        for (int b = 0; b < BoxesPerRequest; ++b) {
            wf::PartsProcessRecord p;
            p.InvNmbr = request.InvNmbr;
            p.Rqst = QString::fromLatin1(wf::PartsInstruction::PriceAndAvailability);
            p.Vendor = QStringLiteral("ACME");
            p.PartNumber = QStringLiteral("WP-%1").arg(i % 997);
            // Stages are cumulative: stage 3 also gets the fields of stages 1 and 2. The two boxes
            // of a request always differ in stage: for i = 4 the first is at 4 (sold) and the
            // second at 0 (no inquiry date).
            const int stage = (i + b) % 5;
            if (stage >= 1)
                p.InqDate = day;
            if (stage >= 2) {
                p.Availability = QStringLiteral("i/s");
                p.Wholesale = 12.5f;
            }
            if (stage >= 3)
                p.Confirmed = day + 1;
            if (stage >= 4) {
                p.Received = day + 5;
                p.Sold = 30;
            }
            boxes += p.toRecord();
            // Links are record numbers counted from 1, so request i points to boxes 2i + 1 and 2i
            // + 2. They must be set before the request is turned into bytes below.
            request.LineLinks[size_t(b)] = ++box;
        }
        requests += request.toRecord();
    }
    if (!writeFile(station.paths.PrtsRqstPath, requests) || !writeFile(station.paths.PrtsPrcsPath, boxes)) {
        std::fprintf(stderr, "cannot write the parts files in %s\n", qPrintable(bench.folder.path()));
        return 1;
    }

    // Allocated before the timing starts, so the read figure holds no allocation cost.
    std::vector<char> requestBuffer(static_cast<size_t>(requests.size()));
    std::vector<char> boxBuffer(static_cast<size_t>(boxes.size()));
    const double read = bestOf([&] {
        wf::bench::ReadWhole(station.paths.PrtsRqstPath, requestBuffer);
        wf::bench::ReadWhole(station.paths.PrtsPrcsPath, boxBuffer);
    });
    std::printf("PrtsRqst of %d requests and PrtsPrcs of %d boxes (%lld bytes); one sequential read() %.0f us\n",
                Requests, box, static_cast<long long>(requests.size() + boxes.size()), read);

    int faults = 0;
    struct View {
        int mode;
        const char* target;
    };
    const View views[] = {{wf::partsview::AllItems, ""},
                          {wf::partsview::NeedingInquiry, ""},
                          {wf::partsview::Complete, ""},
                          {wf::partsview::FindInvoice, "44000"}};
    for (const View& view : views) {
        int lines = 0;
        const double rebuild = bestOf([&] {
            // The list is destroyed inside the timed lambda, so freeing it is part of the
            // rebuild's time. Only the line count outlives the round.
            const wf::PartsLineList list =
                wf::CreatePartsLineList(station, view.mode, QString::fromLatin1(view.target));
            lines = int(list.lines.size());
            if (!list.corruptRequests.isEmpty())
                ++faults;
        });
        std::printf("view %d: %6d lines, rebuild %.0f us, read's share %.0f %% (target 25 %%)\n", view.mode, lines,
                    rebuild, 100.0 * read / rebuild);
        // An empty list would make a rebuild look fast, so it fails the run.
        if (lines == 0)
            ++faults;
    }
    std::printf("%d faults, %d messages\n", faults, bench.dialogs.shown);
    // The exit code reflects faults and shown messages only; a missed speed target is printed but
    // does not fail the run.
    return faults == 0 && bench.dialogs.shown == 0 ? 0 : 1;
}
