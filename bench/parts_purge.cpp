// Times the parts purge over 50,000 generated requests with 100,000 inquiry/order boxes,
// 40 % of the families complete (ceiling 2 s on a local disk), then the archive search by
// part number over an archive of 200,000 requests with 400,000 boxes, printed beside one
// sequential read() of both .Arc files as the share of the search's time that read takes
// (the target is at least 25 %).

#include "benchstation.h"
#include "core/catalogue.h"
#include "core/records.h"
#include "core/station.h"
#include "files/partsarchive.h"
#include "files/partsrequest.h"
#include "parts/partsarchivesearch.h"
#include "parts/partsordering.h"
#include "parts/partspurge.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QtEndian>

#include <cstdio>
#include <vector>

namespace {

// Keep this a multiple of 5, since the check after each purge expects exactly two fifths archived
// and three fifths kept.
constexpr int Requests = 50000;
constexpr int BoxesPerRequest = 2;
constexpr int PurgeRounds = 3;
constexpr int ArchivedRequests = 200000;
constexpr int SearchRounds = 5;

// Replaces whatever the file held, which the purge rounds rely on to put both parts files back to
// their starting content.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Gives the four bytes least significant first whatever the host's order: 1 becomes 01 00 00 00.
// The explicit length keeps the zero bytes in the array.
QByteArray le32(qint32 value)
{
    char raw[4];
    qToLittleEndian<qint32>(value, raw);
    return QByteArray(raw, 4);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    wf::bench::BenchStation bench;
    wf::Station& station = bench.station;
    wf::DataFilePaths& paths = station.paths;
    const auto at = [&bench](const char* name) { return bench.folder.filePath(QString::fromLatin1(name)); };
    paths.PrtsRqstPath = at("PrtsRqst");
    paths.PrtsPrcsPath = at("PrtsPrcs");
    paths.PrtsRqstArcPath = at("PrtsRqst.Arc");
    paths.PrtsPrcsArcPath = at("PrtsPrcs.Arc");
    paths.PrtsRqstLogPath = at("PrtsRqst.Log");
    paths.PrtsPrcsLogPath = at("PrtsPrcs.Log");
    paths.PrtsRqstTmpPath = at("PrtsRqst.Tmp");
    paths.PrtsPrcsTmpPath = at("PrtsPrcs.Tmp");
    paths.PrtsRqstBakPath = at("PrtsRqst.Bak");
    paths.PrtsPrcsBakPath = at("PrtsPrcs.Bak");

    // Requests of invoices 20000 on, two boxes each; families 0 and 1 of every five are
    // complete (both boxes received and sold), the others still waiting.
    const double day = wf::toStoredDate(QDate(2026, 12, 1));
    QByteArray requests;
    QByteArray boxes;
    // Shared by all the requests: the loop overwrites what differs, and the fields set here stay
    // as they are.
    wf::PartsRequestRecord request;
    request.Tech = QStringLiteral("OF");
    request.Customer = QStringLiteral("Bench customer");
    request.ItemType = QStringLiteral("Washer");
    request.RqstDate = day;
    request.RqstStatus = QString::fromLatin1(wf::PartsRequestStatus::Definite);
    qint32 box = 0;
    for (int i = 0; i < Requests; ++i) {
        request.InvNmbr = 20000 + i;
        request.RqstNmbr = 1;
        request.RqstQty = 1;
        request.Description = QStringLiteral("part %1").arg(i + 1);
        const bool complete = i % 5 < 2;
        for (int b = 0; b < BoxesPerRequest; ++b) {
            wf::PartsProcessRecord p;
            p.InvNmbr = request.InvNmbr;
            p.Rqst = QString::fromLatin1(wf::PartsInstruction::ShipIfInStock);
            p.Vendor = QStringLiteral("ACME");
            p.PartNumber = QStringLiteral("WP-%1").arg(i % 997);
            p.InqDate = day;
            // The first box is received and sold in every family, so a waiting family is held back
            // by its second box alone. For i = 2, box 5 is finished and box 6 has just its inquiry
            // date; a purge that looked at the first box only would archive too much and fail the
            // count below.
            if (complete || b == 0) {
                p.Received = day + 5;
                p.Sold = 30;
            }
            boxes += p.toRecord();
            // Numbers the boxes from 1 across the whole file, so request i links to 2i + 1 and 2i
            // + 2.
            request.LineLinks[size_t(b)] = ++box;
        }
        requests += request.toRecord();
    }

    int faults = 0;
    // Starts higher than any real time, so the first round always replaces it.
    double best = 1e300;
    // Declared outside the loop because the check after each purge and the final printout read it;
    // the printout shows the last round's counts.
    wf::PartsPurgeOutcome outcome;
    // A purge uses up its input, so the rounds are looped here rather than inside BestOf: the
    // files are restored between runs, and that work stays out of the measured time.
    for (int round = 0; round < PurgeRounds; ++round) {
        // Removes the archives and logs of the round before, so that each purge starts without
        // them as the first one did.
        for (const QString& path : {paths.PrtsRqstArcPath, paths.PrtsPrcsArcPath, paths.PrtsRqstLogPath,
                                    paths.PrtsPrcsLogPath})
            QFile::remove(path);
        if (!writeFile(paths.PrtsRqstPath, requests) || !writeFile(paths.PrtsPrcsPath, boxes)) {
            std::fprintf(stderr, "cannot write the parts files in %s\n", qPrintable(bench.folder.path()));
            return 1;
        }
        best = std::min(best, wf::bench::BestOf(1, [&] { outcome = wf::RunPartsPurge(station, true); }));
        // Each invoice has one request, so families and requests count the same: 20000 archived
        // and 30000 kept. Multiplying before dividing keeps the integer results exact.
        if (!outcome.done || outcome.archived != Requests * 2 / 5 || outcome.requestCount != Requests * 3 / 5)
            ++faults;
    }
    // BestOf gives microseconds, hence the division by 1000 for milliseconds.
    std::printf("purge of %d requests and %d boxes: %lld archived, %lld kept, %.0f ms (ceiling 2000 ms)\n", Requests,
                box, static_cast<long long>(outcome.archived), static_cast<long long>(outcome.requestCount),
                best / 1000.0);

    // An archive of 200,000 requests with two boxes each, the part numbers of 997 kinds.
    QByteArray requestArc, requestLog, boxArc, boxLog;
    // These figures set capacity only; longer entries would make the arrays grow without changing
    // their content.
    requestArc.reserve(qsizetype(ArchivedRequests) * 160);
    boxArc.reserve(qsizetype(ArchivedRequests) * 2 * 100);
    // Counts from 1 again, because these links number the boxes of the archive, not those of the
    // live file.
    qint32 archivedBox = 0;
    for (int i = 0; i < ArchivedRequests; ++i) {
        wf::PartsRequestArchiveEntry entry;
        entry.InvNmbr = 30000 + i;
        entry.RqstNmbr = 1;
        entry.RqstQty = 1;
        // A hundred requests share each date and the dates run backwards: i = 0 to 99 have the
        // base day, and i = 199999 lies 1999 days before it.
        entry.RqstDate = day - i / 100;
        entry.Tech = QStringLiteral("OF");
        entry.Customer = QStringLiteral("Customer %1").arg(i % 5000);
        entry.ItemType = QStringLiteral("Washer");
        entry.Make = QStringLiteral("Kelvane");
        entry.Model = QStringLiteral("KW-2000");
        entry.Description = QStringLiteral("part %1").arg(i + 1);
        entry.RqstStatus = QStringLiteral("Definite");
        for (int b = 0; b < BoxesPerRequest; ++b) {
            wf::PartsProcessArchiveEntry p;
            p.InvNmbr = entry.InvNmbr;
            p.Rqst = QStringLiteral("Ship if I/S");
            p.Vendor = QStringLiteral("ACME");
            p.PartNumber = QStringLiteral("WP-%1").arg((i + b) % 997);
            p.Received = day;
            p.Sold = 30;
            // The log holds one 32-bit position for each box, counted from 1, where its entry
            // starts in the archive. It has to be taken before the entry is appended: the first is
            // 1, and after a first entry of n bytes the second is n + 1. The archive must stay
            // under 2 GiB for the position to fit.
            boxLog += le32(qint32(boxArc.size() + 1));
            boxArc += p.toBytes();
            // Must be filled before the request entry is turned into bytes after this loop;
            // request i gets boxes 2i + 1 and 2i + 2.
            entry.ArchivedBoxes[size_t(b)] = ++archivedBox;
        }
        // Same rule as for the boxes: the position is that of the entry about to be appended.
        requestLog += le32(qint32(requestArc.size() + 1));
        requestArc += entry.toBytes();
    }
    // Overwrites the archives and logs the last purge round left at these paths, so the number of
    // matches depends on the generated entries alone.
    if (!writeFile(paths.PrtsRqstArcPath, requestArc) || !writeFile(paths.PrtsRqstLogPath, requestLog) ||
        !writeFile(paths.PrtsPrcsArcPath, boxArc) || !writeFile(paths.PrtsPrcsLogPath, boxLog)) {
        std::fprintf(stderr, "cannot write the archive in %s\n", qPrintable(bench.folder.path()));
        return 1;
    }
    std::vector<char> requestBuffer(static_cast<size_t>(requestArc.size()));
    std::vector<char> boxBuffer(static_cast<size_t>(boxArc.size()));
    const double read = wf::bench::BestOf(SearchRounds, [&] {
        wf::bench::ReadWhole(paths.PrtsRqstArcPath, requestBuffer);
        wf::bench::ReadWhole(paths.PrtsPrcsArcPath, boxBuffer);
    });
    int matches = 0;
    const double search = wf::bench::BestOf(SearchRounds, [&] {
        // Opening and setting up the search happen inside the timed work, so their cost counts
        // towards the search time.
        wf::PartsAuxiliaryOpen open(station.catalogue);
        // The fixture writes its part numbers in capitals, so the expected count is reached only
        // if the search ignores case.
        wf::PartsArchiveSearch scan(station.catalogue, wf::partsview::FindPartNumber, QStringLiteral("wp-996"));
        // The lambda runs once a round, so without this reset the matches would add up over the
        // rounds. Faults are left to add up, so damage met in any round fails the run.
        matches = 0;
        // The step is assigned in the condition before it is looked at. Steps other than Matched
        // and Damaged just move the scan on, and Done ends it.
        for (wf::PartsArchiveSearch::Step step; (step = scan.next()) != wf::PartsArchiveSearch::Step::Done;) {
            if (step == wf::PartsArchiveSearch::Step::Matched)
                ++matches;
            else if (step == wf::PartsArchiveSearch::Step::Damaged)
                ++faults;
        }
    });
    // Part 996 stands in box 1 of requests 996 + 997k and box 2 of requests 995 + 997k.
    int expected = 0;
    // Counts requests, not boxes. Each full run of 997 requests holds two matches, such as i = 995
    // and 996. The 200 full runs in 200,000 give 400, and the remaining 600 requests reach neither
    // remainder.
    for (int i = 0; i < ArchivedRequests; ++i)
        expected += (i % 997 == 996 || (i + 1) % 997 == 996) ? 1 : 0;
    if (matches != expected)
        ++faults;
    std::printf("archive of %d requests and %d boxes (%lld bytes in the .Arc files); one sequential read() %.0f us\n",
                ArchivedRequests, archivedBox, static_cast<long long>(requestArc.size() + boxArc.size()), read);
    std::printf("part-number search: %d matches, %.0f us, read's share %.0f %% (target 25 %%)\n", matches, search,
                100.0 * read / search);
    std::printf("%d faults, %d messages\n", faults, bench.dialogs.shown);
    // Fails on a wrong count, a damaged entry or a shown message, but not on a missed ceiling or
    // target.
    return faults == 0 && bench.dialogs.shown == 0 ? 0 : 1;
}
