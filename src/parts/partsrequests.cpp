/*
 * Looks up parts requests in the PrtsRqst file and saves an entry, renumbering the other requests
 * of its invoice when their count changes. The look-ups walk the file by block scan: the latest
 * request is the last match in file order, while the searches by number stop at the first. A save
 * works from what the file holds inside the write section, not from what the window last saw. What
 * the window showed serves to find the record again and to tell a changed "n of m" from an
 * untouched one.
 */
#include "parts/partsrequests.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/filelock.h"
#include "core/sorting.h"
#include "core/station.h"

#include <QList>

namespace wf {

namespace {

constexpr int PrtsRqst = partsrequest::PrtsRqst;

// The first record of the open file whose invoice and request number match; 0 when none.
template <typename Match>
qint64 firstMatching(const Catalogue& files, Match match)
{
    for (BlockScan scan(files, PrtsRqst); scan.next();)
        if (match(PartsRequestNumbersOf(scan.record())))
            return scan.recordNumber();
    return 0;
}

} // namespace

std::optional<StoredPartsRequest> LatestRequestOfInvoice(Station& station, qint32 invoice)
{
    PartsCatalogOpen open(station.catalogue);
    qint64 latest = 0;
    QByteArray record;
    // The scan goes on past a match, so the last match in file order wins. The bytes are kept
    // aside and decoded once at the end, not for each match.
    for (BlockScan scan(station.catalogue, PrtsRqst); scan.next();) {
        if (PartsRequestNumbersOf(scan.record()).invoice != invoice)
            continue;
        latest = scan.recordNumber();
        record = scan.recordBytes();
    }
    if (latest == 0)
        return std::nullopt;
    return StoredPartsRequest{latest, PartsRequestRecord::fromRecord(record)};
}

qint64 FindPartsRequest(Station& station, qint32 invoice, qint32 requestNumber)
{
    PartsCatalogOpen open(station.catalogue);
    return firstMatching(station.catalogue, [&](PartsRequestNumbers n) {
        return n.invoice == invoice && n.request == requestNumber;
    });
}

PartsRequestReference ReadPartsRequestReference(const QString& reference)
{
    // The search for the dash starts at the second character, so a leading minus stays with the
    // invoice: "-12-3" splits into "-12" and "3", and "00123-02-5" into "00123" and "02". Without
    // such a dash the request number is 0.
    const qsizetype dash = reference.size() > 1 ? reference.indexOf(QLatin1Char('-'), 1) : -1;
    if (dash < 0)
        return {LeadingNumberValue(reference), 0};
    const qsizetype next = reference.indexOf(QLatin1Char('-'), dash + 1);
    const QString request = reference.mid(dash + 1, next < 0 ? -1 : next - dash - 1);
    return {LeadingNumberValue(reference.left(dash)), LeadingNumberValue(request)};
}

qint64 FindPartsRequestByReference(Station& station, const QString& reference)
{
    const PartsRequestReference wanted = ReadPartsRequestReference(reference);
    PartsCatalogOpen open(station.catalogue);
    return firstMatching(station.catalogue, [&](PartsRequestNumbers n) {
        // Compared as doubles, since the number read from the text may lie outside what qint32
        // holds.
        return double(n.invoice) == wanted.invoice && double(n.request) == wanted.request;
    });
}

PartsRequestSaveResult SavePartsRequest(Station& station, const ShownPartsRequest& shown,
                                        const PartsRequestRecord& entry)
{
    Catalogue& files = station.catalogue;
    ExclusiveWriteSection section(station, station.paths.PrtsRqstPath);
    PartsCatalogOpen open(files);
    // The count fixes the place of a new record, so it is read once the section is held; two
    // stations adding together could otherwise both choose the same count + 1.
    const qint64 count = files.recordCount(PrtsRqst);

    // The fields the window edits; the links are the file's.
    const auto withEntry = [&entry](PartsRequestRecord stored) {
        stored.Mark = entry.Mark;
        stored.InvNmbr = entry.InvNmbr;
        stored.RqstNmbr = entry.RqstNmbr;
        stored.RqstQty = entry.RqstQty;
        stored.RqstDate = entry.RqstDate;
        stored.Tech = entry.Tech;
        stored.Customer = entry.Customer;
        stored.ItemType = entry.ItemType;
        stored.Make = entry.Make;
        stored.Model = entry.Model;
        stored.Serial = entry.Serial;
        stored.Description = entry.Description;
        stored.RqstStatus = entry.RqstStatus;
        stored.Notes = entry.Notes;
        return stored;
    };

    if (shown.isNew) {
        PartsRequestRecord added = withEntry(PartsRequestRecord());
        QList<qint64> family;
        if (added.InvNmbr != partsrequest::NoInvoice) {
            // Ends as the count held by the invoice's last request in file order. An entry
            // proposed as 3 of 3 becomes 4 of 4 when that count is already 3; when it is still 2,
            // the entry stays 3 of 3 and the earlier requests are raised to 3 below.
            qint16 latestCount = 0;
            for (BlockScan scan(files, PrtsRqst, 1, count); scan.next();) {
                const PartsRequestNumbers numbers = PartsRequestNumbersOf(scan.record());
                if (numbers.invoice != added.InvNmbr)
                    continue;
                family.append(scan.recordNumber());
                latestCount = numbers.count;
            }
            // A request that ends its invoice's sequence ("m of m") follows what the
            // file holds now: another station may have added to the invoice since the
            // entry was proposed.
            if (added.RqstNmbr == added.RqstQty && !family.isEmpty() && latestCount >= added.RqstQty)
                added.RqstNmbr = added.RqstQty = qint16(latestCount + 1);
        }
        // The new request first, then the count of the earlier ones: a stop between
        // leaves every request of the invoice numbered once.
        files.putRecord(PrtsRqst, count + 1, added.toRecord());
        if (added.RqstQty > 1) {
            for (const qint64 record : family) {
                PartsRequestRecord earlier = PartsRequestRecord::fromRecord(files.getRecord(PrtsRqst, record));
                if (earlier.RqstQty == added.RqstQty)
                    continue;
                earlier.RqstQty = added.RqstQty;
                files.putRecord(PrtsRqst, record, earlier.toRecord());
            }
        }
        return {PartsRequestSaveResult::Outcome::Written, count + 1, count + 1, added.RqstNmbr, added.RqstQty};
    }

    qint64 record = shown.record;
    const auto holdsShown = [&shown](PartsRequestNumbers n) {
        return n.invoice == shown.invoice && n.request == shown.requestNumber;
    };
    // The record number is a first guess. A number outside the file, or a record now holding
    // another invoice or request number, leads to a search by the numbers shown.
    QByteArray stored = record >= 1 && record <= count ? files.getRecord(PrtsRqst, record) : QByteArray();
    if (stored.isEmpty() || !holdsShown(PartsRequestNumbersOf(stored))) {
        record = firstMatching(files, holdsShown);
        if (record == 0)
            return {PartsRequestSaveResult::Outcome::Gone, 0, count, entry.RqstNmbr, entry.RqstQty};
        stored = files.getRecord(PrtsRqst, record);
    }
    const PartsRequestRecord before = PartsRequestRecord::fromRecord(stored);
    PartsRequestRecord written = withEntry(before);
    // Shown as 2 of 3 while the file now says 2 of 4, an untouched entry is written as 2 of 4.
    // Once either number was changed on screen, both come from the entry.
    if (entry.RqstNmbr == shown.requestNumber && entry.RqstQty == shown.requestCount) {
        written.RqstNmbr = before.RqstNmbr;
        written.RqstQty = before.RqstQty;
    }
    files.putRecord(PrtsRqst, record, written.toRecord());
    return {PartsRequestSaveResult::Outcome::Written, record, count, written.RqstNmbr, written.RqstQty};
}

} // namespace wf
