// Times what the parts request window does with a PrtsRqst of 50,000 requests: the new
// entry's look for the latest request of an invoice found only at record 1, the look-up
// of the last request by its reference and a save of a new request that renumbers its
// invoice's requests. Each is printed beside one sequential read() of the whole file, as
// the share of the operation's time that read takes (the target is at least 25 %).

#include "benchstation.h"
#include "core/catalogue.h"
#include "core/records.h"
#include "core/station.h"
#include "files/partsrequest.h"
#include "parts/partsrequests.h"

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

constexpr int Requests = 50000;
constexpr int Rounds = 15;

double bestOf(const std::function<void()>& work)
{
    return wf::bench::BestOf(Rounds, work);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    wf::bench::BenchStation bench;
    wf::Station& station = bench.station;
    station.paths.PrtsRqstPath = bench.folder.filePath(QStringLiteral("PrtsRqst"));
    station.paths.PrtsPrcsPath = bench.folder.filePath(QStringLiteral("PrtsPrcs"));
    const QString path = station.paths.PrtsRqstPath;

    // Invoice 10000 has one request, at record 1; the others come in families of four.
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        wf::PartsRequestRecord request;
        request.Tech = QStringLiteral("OF");
        request.Customer = QStringLiteral("Bench customer");
        request.ItemType = QStringLiteral("Washer");
        request.RqstStatus = QStringLiteral("Tentative");
        request.RqstDate = wf::toStoredDate(QDate(2026, 12, 1));
        QByteArray all;
        for (int i = 0; i < Requests; ++i) {
            request.InvNmbr = i == 0 ? 10000 : 20000 + (i - 1) / 4;
            request.RqstNmbr = qint16(i == 0 ? 1 : (i - 1) % 4 + 1);
            request.RqstQty = qint16(i == 0 ? 1 : 4);
            request.Description = QStringLiteral("part %1").arg(i + 1);
            all += request.toRecord();
        }
        file.write(all);
    }
    const wf::PartsRequestRecord last = wf::ReadPartsRequest(station, Requests);
    const QString reference = QStringLiteral("%1-%2-1").arg(last.InvNmbr).arg(last.RqstNmbr);

    const qint64 bytes = QFile(path).size();
    std::vector<char> buffer(static_cast<size_t>(bytes));
    const double read = bestOf([&] { wf::bench::ReadWhole(path, buffer); });

    int faults = 0;
    const double scan = bestOf([&] {
        const auto found = wf::LatestRequestOfInvoice(station, 10000);
        if (!found || found->record != 1)
            ++faults;
    });
    const double lookup = bestOf([&] {
        if (wf::FindPartsRequestByReference(station, reference) != Requests)
            ++faults;
    });
    // Each round adds a request to invoice 20000's family and renumbers its earlier ones;
    // the file grows by one record a round.
    int next = 5;
    const double save = bestOf([&] {
        wf::PartsRequestRecord entry = wf::ReadPartsRequest(station, 2);
        entry.RqstNmbr = entry.RqstQty = qint16(next++);
        const wf::ShownPartsRequest shown{wf::PartsRequestCount(station) + 1, true, 0, 0};
        if (wf::SavePartsRequest(station, shown, entry).outcome != wf::PartsRequestSaveResult::Outcome::Written)
            ++faults;
    });
    if (wf::ReadPartsRequest(station, 2).RqstQty != next - 1)
        ++faults;

    const auto share = [read](double us) { return 100.0 * read / us; };
    std::printf("PrtsRqst of %d requests (%lld bytes); one sequential read() %.0f us\n", Requests,
                static_cast<long long>(bytes), read);
    std::printf("new entry's scan for an invoice at record 1: %.0f us, read's share %.0f %% (target 25 %%)\n", scan,
                share(scan));
    std::printf("look-up of the last request by reference:    %.0f us, read's share %.0f %% (target 25 %%)\n", lookup,
                share(lookup));
    std::printf("renumbering save of a new request:           %.0f us, read's share %.0f %% (target 25 %%)\n", save,
                share(save));
    std::printf("%d faults, %d messages\n", faults, bench.dialogs.shown);
    return faults == 0 && bench.dialogs.shown == 0 ? 0 : 1;
}
