// The sales entry checks' whole-file walks: the receipts search of a paid sale whose
// invoice has no receipts (the newest 250 funds entries, then back through all of
// 1,000,000 with its progress text every 500 records), and IsAppmntOutstndng over
// 100,000 schedule lines. Prints each beside a plain read() of its file (target: 25 %
// or more of the plain read's speed).

#include "benchstation.h"
#include "journalfixtures.h"

#include "files/schdlist.h"
#include "journals/salesentrylines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

// FundsRecords also settles how many progress texts the check at the end expects, so a new count
// needs no other edit there.
constexpr qint64 FundsRecords = 1'000'000;
constexpr qint64 ScheduleLines = 100'000;

// The window side of a search nobody stops: the progress texts counted.
class CountingSide : public wf::SalesEntryWindowSide {
public:
    // Both receivable answers are empty-handed: no boxes to show and nothing gathered.
    std::optional<wf::ShownReceivableBoxes> lookUpReceivable(qint32) override { return std::nullopt; }
    bool gatherReceivable(const wf::ReceivableRequest&) override { return false; }
    // An empty text is not counted, so texts holds only the progress lines that say something.
    void showSearchProgress(const QString& text) override { texts += text.isEmpty() ? 0 : 1; }
    qint64 texts = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    wf::bench::BenchStation bench;
    wf::Station& station = bench.station;
    QDir folder(bench.folder.path());
    station.paths.FndsJrnlPath = folder.filePath(QStringLiteral("FndsJrnl"));
    station.paths.SchdListPath = folder.filePath(QStringLiteral("SchdList"));
    // The lines' invoice numbers end near 70,000, so 999999 is on none of them and the search for
    // it has to pass every line.
    if (!wf::bench::WriteFundsJournalFixture(station.paths.FndsJrnlPath, FundsRecords) ||
        !wf::bench::WriteRecordsFixture(station.paths.SchdListPath, ScheduleLines, [](qint64 n) {
            wf::SchdListEntry e;
            e.InvoiceNumber = qint32(20000 + n / 2);
            e.Name = QStringLiteral("CUST%1").arg(n % 5000);
            e.AppointmentText = QStringLiteral("12/16 WED 8-11");
            e.Tech = QStringLiteral("RM");
            e.Status = n % 7 == 0 ? wf::schdmark::Waiting : wf::schdmark::Reported;
            return e.toRecord();
        }))
        return 1;
    const qint64 fundsBytes = FundsRecords * wf::FundsJournalEntry::Length;
    const qint64 scheduleBytes = ScheduleLines * wf::SchdListEntry::Length;

    // The plain reads come first because both walks are printed as a share of them.
    const double fundsPlain = wf::bench::PlainReadMicros(station.paths.FndsJrnlPath);
    const double schedulePlain = wf::bench::PlainReadMicros(station.paths.SchdListPath);
    // Bytes divided by microseconds are megabytes per second, so the speed needs no further
    // factor.
    std::printf("plain read() of FndsJrnl, %lld entries: %.1f ms (%.0f MB/s)\n",
                static_cast<long long>(FundsRecords), fundsPlain / 1e3, fundsBytes / fundsPlain);
    std::printf("plain read() of SchdList, %lld lines: %.1f ms (%.0f MB/s)\n", static_cast<long long>(ScheduleLines),
                schedulePlain / 1e3, scheduleBytes / schedulePlain);

    CountingSide side;
    wf::ReceiptsSearch search;
    const double receipts = wf::bench::BestOf(5, [&] {
        // The count starts again in each of the five runs; otherwise the check below would see the
        // texts of all of them together.
        side.texts = 0;
        search = wf::SearchReceiptsForInvoice(station, side, 999999, wf::Currency::fromDouble(100));
    });
    wf::bench::PrintWalk("FndsJrnl backwards: receipts search of an invoice with none", 62, receipts, fundsPlain, fundsBytes);
    std::printf("  progress texts shown: %lld\n", static_cast<long long>(side.texts));

    // Starts as true so that only a walk that really answered false can pass the check below.
    bool waiting = true;
    const double outstanding = wf::bench::BestOf(5, [&] { waiting = wf::IsAppmntOutstndng(station, 999999); });
    wf::bench::PrintWalk("SchdList forwards: IsAppmntOutstndng of an invoice not there", 62, outstanding, schedulePlain,
              scheduleBytes);

    if (search.receipts.units != 0 || !search.reachedFirst || search.stopped || waiting ||
        side.texts != (FundsRecords - 251) / 500 || !wf::IsAppmntOutstndng(station, 20000 + 7 / 2)) {
        std::fprintf(stderr, "a walk did not give what the files hold (%lld %d %d %d %lld)\n", static_cast<long long>(search.receipts.units), search.reachedFirst, search.stopped, waiting, static_cast<long long>(side.texts));
        return 1;
    }
    // A dialog shown during the run makes the exit status 1 even when the answers were right.
    return bench.dialogs.shown == 0 ? 0 : 1;
}
