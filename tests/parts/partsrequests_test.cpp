/*
 * Checks saving and looking up parts requests by filing records in a test station, calling the
 * code under test and reading the records back. Record numbers start at 1 and follow the order of
 * appending, so the position of a request in a fileRequests list is the record number expected
 * later. Renumbering is judged by numberings, which gives the number and count of each record in
 * file order. Stations that share files stand in for two users at work, and a few tests rewrite
 * the file's bytes directly to imitate a change made elsewhere.
 */
#include "parts/partsrequests.h"

#include "core/errors.h"
#include "core/filelock.h"
#include "core/records.h"
#include "core/station.h"
#include "parts/partsrequest_fixture.h"
#include "support/test_station.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace wf {
namespace {

using test::requestOf;
using test::TestStation;

// Writes the requests in order as records 1, 2, ...
void fileRequests(Station& station, const std::vector<PartsRequestRecord>& requests)
{
    for (const PartsRequestRecord& request : requests)
        AppendPartsRequest(station, request);
}

// Gives (RqstNmbr, RqstQty) for each record from 1 to the current count, so one comparison covers
// the numbering, the order and the number of records.
std::vector<std::pair<int, int>> numberings(Station& station)
{
    std::vector<std::pair<int, int>> found;
    for (qint64 n = 1; n <= PartsRequestCount(station); ++n) {
        const PartsRequestRecord r = ReadPartsRequest(station, n);
        found.emplace_back(r.RqstNmbr, r.RqstQty);
    }
    return found;
}

TEST(PartsRequestLookupTest, TheLatestRequestOfAnInvoiceAndRequestsByReference)
{
    TestStation test;
    Station& station = test.station();
    // Invoice 34953 gets records 1, 3 and 4 with request numbers 1, 2 and 12, so a record number
    // can't be mistaken for a request number.
    fileRequests(station, {requestOf(34953, 1, 2, "belt"), requestOf(40001, 1, 1, "pump"),
                           requestOf(34953, 2, 2, "motor"), requestOf(34953, 12, 12, "knob"),
                           requestOf(123, 1, 1, "lid")});
    const auto latest = LatestRequestOfInvoice(station, 34953);
    ASSERT_TRUE(latest.has_value());
    EXPECT_EQ(latest->record, 4);
    EXPECT_EQ(latest->request.Description.trimmed(), QStringLiteral("knob"));
    EXPECT_FALSE(LatestRequestOfInvoice(station, 55555).has_value());

    struct Case {
        const char* reference;
        // The record expected, where 0 means that nothing was found; records themselves start at
        // 1.
        qint64 record;
    };
    const Case cases[] = {
        {"34953-12-1", 4},   // box 1 of request 12
        {"34953-2", 3},
        {"034953-002-7", 3}, // leading zeros do not matter
        {"00123-1-1", 5},
        {"34953-3-1", 0},    // no such request
        {"55555-1-1", 0},
        {"34953", 0},        // no request part
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindPartsRequestByReference(station, QString::fromLatin1(c.reference)), c.record) << c.reference;
    // The last argument is a request number and the result a record number: request 2 of invoice
    // 34953 stands at record 3.
    EXPECT_EQ(FindPartsRequest(station, 34953, 2), 3);
    EXPECT_EQ(FindPartsRequest(station, 40001, 2), 0);
    // The lookups above must not leave the file open in the station's catalogue.
    EXPECT_FALSE(station.catalogue.isOpen(partsrequest::PrtsRqst));

    // The dash that ends the invoice is looked for from the second character on.
    const PartsRequestReference negative = ReadPartsRequestReference(QStringLiteral("-5-3-1"));
    // The leading dash is read as a sign, so the second dash ends the invoice: "-5", then request
    // 3, then box 1.
    EXPECT_EQ(negative.invoice, -5);
    EXPECT_EQ(negative.request, 3);
}

TEST(PartsRequestSaveTest, ANewRequestInAnInvoicesSequenceRenumbersOnlyThatInvoice)
{
    TestStation test;
    Station& station = test.station();
    fileRequests(station, {requestOf(34953, 1, 2, "belt"), requestOf(40001, 1, 2, "pump"),
                           requestOf(34953, 2, 2, "motor"), requestOf(40001, 2, 2, "hose")});
    // The braces hold the proposed record, whether the entry is new, and the invoice and request
    // number it was shown with, which are 0 for a new entry. Four records are filed, so 5 is the
    // next free one.
    const PartsRequestSaveResult saved =
        SavePartsRequest(station, {5, true, 0, 0}, requestOf(34953, 3, 3, "switch"));
    EXPECT_EQ(saved.outcome, PartsRequestSaveResult::Outcome::Written);
    EXPECT_EQ(saved.record, 5);
    EXPECT_EQ(saved.count, 5);
    // Records 1, 3 and 5 belong to invoice 34953 and now say "of 3"; records 2 and 4 belong to
    // 40001 and keep "of 2".
    const std::vector<std::pair<int, int>> expected{{1, 3}, {1, 2}, {2, 3}, {2, 2}, {3, 3}};
    EXPECT_EQ(numberings(station), expected);
    // Only the count changed in the earlier records.
    PartsRequestRecord first = requestOf(34953, 1, 3, "belt");
    // Comparing the whole stored form shows that no other field of the record was touched by the
    // renumbering.
    EXPECT_EQ(ReadPartsRequest(station, 1).toRecord(), first.toRecord());
}

TEST(PartsRequestSaveTest, RequestsForNoInvoiceAreNeverRenumbered)
{
    TestStation test;
    Station& station = test.station();
    const qint32 none = partsrequest::NoInvoice;
    fileRequests(station, {requestOf(none, 1, 1, "belt"), requestOf(none, 1, 1, "pump")});
    // Saves a request typed as 1 of 1 and then one typed as 2 of 2. Both are stored as typed, and
    // the earlier records without an invoice keep their count of 1.
    for (int typedCount : {1, 2}) {
        SavePartsRequest(station, {PartsRequestCount(station) + 1, true, 0, 0},
                         requestOf(none, typedCount, typedCount, "lid"));
    }
    const std::vector<std::pair<int, int>> expected{{1, 1}, {1, 1}, {1, 1}, {2, 2}};
    EXPECT_EQ(numberings(station), expected);
}

TEST(PartsRequestSaveTest, ANewEntryGoesAfterWhatAnotherStationAppendedMeanwhile)
{
    TestStation first;
    // Built from the first, this station works on the same files, so what one appends the other
    // reads.
    TestStation second(first);
    fileRequests(first.station(), {requestOf(34953, 1, 1, "belt")});
    // The new entry was proposed as record 2; the other station appends there first.
    AppendPartsRequest(second.station(), requestOf(40001, 1, 1, "pump"));
    const PartsRequestSaveResult saved =
        SavePartsRequest(first.station(), {2, true, 0, 0}, requestOf(34953, 2, 2, "motor"));
    // Record 2 was taken by the pump, so the motor moves on to 3 instead of overwriting it.
    EXPECT_EQ(saved.record, 3);
    EXPECT_EQ(ReadPartsRequest(first.station(), 2).InvNmbr, 40001);
    EXPECT_EQ(ReadPartsRequest(first.station(), 3).Description.trimmed(), QStringLiteral("motor"));
    // The belt was filed as 1 of 1; the second request of its invoice raises its count to 2.
    EXPECT_EQ(ReadPartsRequest(first.station(), 1).RqstQty, 2);

    // Both stations proposed 3 of 3 for the invoice: the later save follows the first.
    const PartsRequestSaveResult one =
        SavePartsRequest(second.station(), {4, true, 0, 0}, requestOf(34953, 3, 3, "knob"));
    const PartsRequestSaveResult two =
        SavePartsRequest(first.station(), {4, true, 0, 0}, requestOf(34953, 3, 3, "dial"));
    EXPECT_EQ(one.record, 4);
    EXPECT_EQ(one.requestNumber, 3);
    EXPECT_EQ(one.requestCount, 3);
    // By the time of this save, record 4 and request number 3 are both taken, so the dial becomes
    // 4 of 4 at record 5.
    EXPECT_EQ(two.record, 5);
    EXPECT_EQ(two.requestNumber, 4);
    EXPECT_EQ(two.requestCount, 4);
    // Invoice 34953 holds records 1, 3, 4 and 5, all counted "of 4"; record 2 is the other
    // invoice's and stays 1 of 1.
    const std::vector<std::pair<int, int>> both{{1, 4}, {1, 1}, {2, 4}, {3, 4}, {4, 4}};
    EXPECT_EQ(numberings(first.station()), both);

    // While another station holds the file's section, nothing is written.
    ExclusiveWriteSection held(second.station(), second.station().paths.PrtsRqstPath);
    EXPECT_THROW(SavePartsRequest(first.station(), {6, true, 0, 0}, requestOf(34953, 5, 5, "lid")), FileError);
    held.release();
    // Neither the new record nor a raised count may be left behind by the save that failed.
    EXPECT_EQ(numberings(first.station()), both);
}

TEST(PartsRequestSaveTest, AShownRequestMovedElsewhereIsFoundAgainAndAGoneOneIsRefused)
{
    TestStation test;
    Station& station = test.station();
    PartsRequestRecord linked = requestOf(34953, 2, 2, "motor");
    // Only the filed record gets links. The edited copy saved below is built without them, so
    // links found afterwards must come from the file.
    linked.LineLinks = {6, 9, 0, 0, 0, 0, 0, 0};
    fileRequests(station, {requestOf(40001, 1, 1, "pump"), requestOf(34953, 1, 2, "belt"), linked});

    // Shown as record 3; a purge elsewhere drops record 1, so it now stands at 2.
    QByteArray file = test.readFile(station.paths.PrtsRqstPath);
    // Records lie back to back from the start of the file, so cutting off one record length
    // removes exactly record 1.
    test.writeFile(station.paths.PrtsRqstPath, file.mid(PartsRequestRecord::Length));
    PartsRequestRecord edited = requestOf(34953, 2, 2, "motor and brushes");
    edited.RqstStatus = QString::fromLatin1(PartsRequestStatus::Definite);
    // Record 3 is now past the end of a file of two, so the request has to be found by the invoice
    // and request number it was shown with.
    const PartsRequestSaveResult moved = SavePartsRequest(station, {3, false, 34953, 2, 2}, edited);
    EXPECT_EQ(moved.outcome, PartsRequestSaveResult::Outcome::Written);
    EXPECT_EQ(moved.record, 2);
    const PartsRequestRecord stored = ReadPartsRequest(station, 2);
    EXPECT_EQ(stored.Description.trimmed(), QStringLiteral("motor and brushes"));
    EXPECT_EQ(stored.RqstStatus.trimmed(), QStringLiteral("Definite"));
    EXPECT_EQ(stored.LineLinks[0], 6);  // the file's links are kept
    EXPECT_EQ(stored.LineLinks[1], 9);
    EXPECT_EQ(PartsRequestCount(station), 2);

    // Shown as 1 of 2 before another station's request made it 1 of 3: a save that left
    // "Rqst #" alone keeps the new count; one that changed it writes what was typed.
    PartsRequestRecord first = ReadPartsRequest(station, 1);
    first.RqstQty = 3;
    // Puts the changed record 1 in place directly, as another station's save would, and keeps the
    // bytes from 348 on behind it.
    test.writeFile(station.paths.PrtsRqstPath, first.toRecord() + test.readFile(station.paths.PrtsRqstPath).mid(348));
    PartsRequestRecord shownAs = requestOf(34953, 1, 2, "belt, cogged");
    // The typed count of 2 equals the count shown, so it isn't taken as an edit and the 3 in the
    // file stands.
    EXPECT_EQ(SavePartsRequest(station, {1, false, 34953, 1, 2}, shownAs).requestCount, 3);
    EXPECT_EQ(ReadPartsRequest(station, 1).RqstQty, 3);
    EXPECT_EQ(ReadPartsRequest(station, 1).Description.trimmed(), QStringLiteral("belt, cogged"));
    // 5 differs from the 2 that was shown, so this time the typed count replaces the 3 in the
    // file.
    shownAs.RqstQty = 5;
    EXPECT_EQ(SavePartsRequest(station, {1, false, 34953, 1, 2}, shownAs).requestCount, 5);
    EXPECT_EQ(ReadPartsRequest(station, 1).RqstQty, 5);

    // The request is purged away entirely: the save is refused and nothing changes.
    file = test.readFile(station.paths.PrtsRqstPath);
    test.writeFile(station.paths.PrtsRqstPath, file.left(PartsRequestRecord::Length));
    const QByteArray before = test.readFile(station.paths.PrtsRqstPath);
    // Only request 1 of the invoice is left, so neither record 2 nor request 2 can be found. The
    // outcome is Gone, and the entry isn't appended as a new one.
    const PartsRequestSaveResult gone = SavePartsRequest(station, {2, false, 34953, 2, 2}, edited);
    EXPECT_EQ(gone.outcome, PartsRequestSaveResult::Outcome::Gone);
    EXPECT_EQ(test.readFile(station.paths.PrtsRqstPath), before);
}

} // namespace
} // namespace wf
