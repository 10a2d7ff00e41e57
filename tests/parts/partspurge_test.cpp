/*
 * Runs the parts purge against a throwaway station and checks the request, box and archive files
 * it leaves, down to their bytes. Tests file requests with their boxes, run the purge, then read
 * the current files and the archive back. To break a run at a chosen point they set the global
 * partsPurgeStepHook, which the purge calls at its steps: throwing FileError there stands for a
 * failed file operation, throwing Killed for a process that died. The hook outlives a test, so it
 * is set back to null right after the run it was meant for.
 */
#include "parts/partspurge.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/fileset.h"
#include "core/records.h"
#include "core/station.h"
#include "files/partsarchive.h"
#include "files/partsrequest.h"
#include "parts/partsordering.h"
#include "parts/partsrequest_fixture.h"
#include "support/test_station.h"

#include <QDate>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace wf::partspurge_test {
namespace {

using test::boxOf;
using test::requestOf;
using test::TestStation;

const double Dec5 = toStoredDate(QDate(2026, 12, 5));
const double Dec9 = toStoredDate(QDate(2026, 12, 9));

// A box received on 5 Dec and sold: complete.
PartsProcessRecord completeBox(qint32 invoice, const char* partNumber)
{
    PartsProcessRecord box = boxOf(invoice, "Ship if I/S");
    box.PartNumber = QString::fromLatin1(partNumber);
    box.Received = Dec5;
    // Received and Sold together make the box complete. 42.5 has an exact float form, so it
    // survives a byte comparison.
    box.Sold = 42.5f;
    return box;
}

// A box only inquired about.
PartsProcessRecord inquiredBox(qint32 invoice, const char* instruction = "P&A Only")
{
    PartsProcessRecord box = boxOf(invoice, instruction);
    box.InqDate = Dec9;
    return box;
}

// Files a request with its boxes in the given slotList (1 to 8); returns its record.
qint64 fileRequest(Station& station, PartsRequestRecord request, const std::vector<PartsProcessRecord>& boxes,
                   const std::vector<int>& slotList = {}, qint16 mark = 0)
{
    // Boxes are appended before their request because the request links to them by the record
    // numbers that the append returns. Slots count from 1 and LineLinks from 0: with slotList {1,
    // 3} the two boxes go into LineLinks[0] and LineLinks[2]. A slotList that is not empty must
    // name a slot for each box, since it is indexed without a check.
    for (size_t i = 0; i < boxes.size(); ++i) {
        const int slot = slotList.empty() ? int(i) + 1 : slotList[i];
        request.LineLinks[size_t(slot - 1)] = qint32(AppendPartsProcess(station, boxes[i]));
    }
    // In these tests 0 leaves the decision to the purge, 1 sends the family to the archive and -1
    // drops it without archiving.
    request.Mark = mark;
    return AppendPartsRequest(station, request);
}

// Holds the raw contents of both archive files and both logs, so one comparison shows whether a
// run changed a single byte of them.
struct ArchiveState {
    QByteArray requestArc, boxArc, requestLog, boxLog;
    bool operator==(const ArchiveState&) const = default;
};

// The same kind of snapshot for the current request and box files, links and marks included.
struct Files {
    QByteArray requests, boxes;
    bool operator==(const Files&) const = default;
};

class PartsPurgeTest : public ::testing::Test {
protected:
    TestStation t;
    // Must stay declared after t: members are initialised in order of declaration, and this
    // reference is taken from t.
    Station& s = t.station();

    QByteArray bytesOf(const QString& path) { return t.readFile(path); }
    Files current() { return {bytesOf(s.paths.PrtsRqstPath), bytesOf(s.paths.PrtsPrcsPath)}; }
    ArchiveState archive()
    {
        return {bytesOf(s.paths.PrtsRqstArcPath), bytesOf(s.paths.PrtsPrcsArcPath), bytesOf(s.paths.PrtsRqstLogPath),
                bytesOf(s.paths.PrtsPrcsLogPath)};
    }
    // The second argument is true for the nightly run and false for a run started by the user.
    PartsPurgeOutcome purgeNightly() { return RunPartsPurge(s, true); }

    std::vector<PartsRequestRecord> requests()
    {
        std::vector<PartsRequestRecord> all;
        const qint64 n = PartsRequestCount(s);
        // Record numbers start at 1, so the last record is n itself.
        for (qint64 r = 1; r <= n; ++r)
            all.push_back(ReadPartsRequest(s, r));
        return all;
    }

    std::vector<PartsRequestArchiveEntry> archivedRequests()
    {
        std::vector<PartsRequestArchiveEntry> all;
        // The archive can be counted and read here only between this open and the close below, so
        // a test calling this must not count on the auxiliary files staying open afterwards.
        s.catalogue.OpenPartsAuxiliaryFiles();
        for (qint64 k = 1; k <= ArchivedPartsRequestCount(s.catalogue); ++k) {
            const auto read = ReadArchivedPartsRequest(s, k);
            // EXPECT is used because ASSERT returns without a value and would not compile in a
            // function that returns a vector. A failed read is reported and its entry is still
            // added, so the list keeps the archive's length.
            EXPECT_TRUE(read.ok()) << read.failure.toStdString();
            all.push_back(read.entry);
        }
        s.catalogue.ClosePartsAuxiliaryFiles();
        return all;
    }
};

// Appends a number in little-endian order with no padding, whatever the byte order of the host:
// put<qint16>(bytes, 3) adds 03 00.
template <typename T>
void put(QByteArray& bytes, T value)
{
    char raw[sizeof(T)];
    qToLittleEndian<T>(value, raw);
    bytes.append(raw, sizeof(T));
}

// A text is written as a two-byte tag, a four-byte length and then its characters without a
// terminator. "F" becomes 03 00 01 00 00 00 46, seven bytes in all.
void putText(QByteArray& bytes, const char* text)
{
    put<qint16>(bytes, 3);
    put<qint32>(bytes, qint32(qstrlen(text)));
    bytes.append(text);
}

TEST_F(PartsPurgeTest, ArchiveEntriesAreTheBytesOfTheFamilyWithItsBoxesRenumbered)
{
    // A kept request first, so the archived family's boxes are not its file numbers.
    fileRequest(s, requestOf(34001, 1, 1, "Pump"), {inquiredBox(34001)});
    // The blanks around the description must be gone in the archive, and the cleared notes make
    // the entry end in an empty text.
    PartsRequestRecord request = requestOf(34953, 2, 3, "  Drain pump  ");
    request.Notes.clear();
    PartsProcessRecord first = completeBox(34953, "WP-22");
    first.Notes = QStringLiteral(" [rush] ");
    PartsProcessRecord third = completeBox(34953, "wp-9");
    // A typed zero is a price the user entered as zero, stored as -0.01 to differ from an empty
    // field. It counts as sold, so this box is complete too.
    third.Sold = partsmoney::TypedZero;
    third.Method = QStringLiteral("F");
    fileRequest(s, request, {first, third}, {1, 3});

    const PartsPurgeOutcome outcome = purgeNightly();
    ASSERT_TRUE(outcome.done) << outcome.messages.join('\n').toStdString();
    EXPECT_EQ(outcome.archived, 1);
    EXPECT_EQ(outcome.requestCount, 1);

    // The expected bytes are put together here field by field, without the program's own archive
    // writer, so a change in the written format shows up as a difference.
    QByteArray boxes;
    QByteArray boxLog;
    for (const PartsProcessRecord* box : {&first, &third}) {
        // The log gets the position, counted from 1, where each entry begins, so it must be taken
        // before the entry is appended. The first box starts at 1. It takes 52 bytes of numbers
        // and 62 of texts, 114 together, so the second starts at 115.
        put<qint32>(boxLog, qint32(boxes.size() + 1));
        put<qint32>(boxes, 34953);
        put<double>(boxes, 0);            // InqDate
        put<float>(boxes, 0);             // Wholesale
        put<float>(boxes, 0);             // Retail
        put<double>(boxes, 0);            // Confirmed
        put<double>(boxes, 0);            // Expected
        put<double>(boxes, Dec5);         // Received
        put<float>(boxes, 0);             // Cost
        put<float>(boxes, box->Sold);     // Sold, a typed zero kept as -0.01
        putText(boxes, "Ship if I/S");
        putText(boxes, "ACME");
        putText(boxes, "");
        putText(boxes, box == &first ? "" : "F");
        putText(boxes, box == &first ? "WP-22" : "wp-9");
        // The first box's notes were filed as " [rush] " and are expected without the outer
        // blanks.
        putText(boxes, box == &first ? "[rush]" : "");
    }
    QByteArray entry;
    put<qint32>(entry, 34953);
    put<qint16>(entry, 2);
    put<qint16>(entry, 3);
    put<double>(entry, toStoredDate(QDate(2026, 12, 14)));
    // The links now count boxes within the archive. The boxes from slots 1 and 3 were records 2
    // and 3 of the current file and become 1 and 2, while the empty slot between them stays 0.
    for (const qint32 slot : {1, 0, 2, 0, 0, 0, 0, 0})
        put<qint32>(entry, slot);
    // These two characters stand without tag or length, unlike the texts that follow.
    entry.append("JB");
    for (const char* text : {"Smithson", "Washer", "Kelvane", "KW-2000", "S-77", "Drain pump", "Tentative", ""})
        putText(entry, text);
    QByteArray requestLog;
    // The archive was empty, so the one request entry begins at position 1.
    put<qint32>(requestLog, 1);

    const ArchiveState written = archive();
    EXPECT_EQ(written.boxArc, boxes);
    EXPECT_EQ(written.boxLog, boxLog);
    EXPECT_EQ(written.requestArc, entry);
    EXPECT_EQ(written.requestLog, requestLog);
    // An empty text takes its tag and a length 0: the entry ends in those 6 bytes.
    EXPECT_EQ(entry.right(6), QByteArray::fromHex("030000000000"));

    // The readers give the entries back.
    s.catalogue.OpenPartsAuxiliaryFiles();
    // Entry 2 is read because it does not begin at the start of the file and because it carries
    // the typed zero, which must come back unchanged.
    const auto readBack = ReadArchivedPartsProcess(s, 2);
    EXPECT_TRUE(readBack.ok());
    EXPECT_EQ(readBack.entry.PartNumber, QStringLiteral("wp-9"));
    EXPECT_EQ(readBack.entry.Sold, partsmoney::TypedZero);
    s.catalogue.ClosePartsAuxiliaryFiles();
}

// A family goes to the archive once each of its boxes is finished, meaning received and sold or
// set Dormant; one open box keeps the whole family. Without boxes it stays unless marked by hand.
// A deletion mark or invoice 0 removes it with no archive entry. All cases are purged in one run,
// so the renumbering across neighbouring families is tested as well.
TEST_F(PartsPurgeTest, FamiliesAreArchivedKeptOrDroppedByTheirMarksAndBoxes)
{
    // An empty slotList means slots 1, 2 and so on, as in fileRequest. When archived and kept are
    // both false, the family is dropped.
    struct Case {
        const char* description;
        std::vector<PartsProcessRecord> boxes;
        std::vector<int> slotList;
        qint16 mark;
        const char* status;
        qint32 invoice;
        bool archived;
        bool kept;
    };
    PartsProcessRecord typedZero = completeBox(1, "TZ-1");
    typedZero.Sold = partsmoney::TypedZero;
    // The invoice number 1 given to the boxes here is only a filler; the filing loop below
    // replaces it with the invoice of the case.
    const std::vector<Case> cases = {
        {"one box only inquired", {completeBox(1, "A-1"), inquiredBox(1)}, {}, 0, "Tentative", 31001, false, true},
        {"the inquired box set Dormant", {completeBox(1, "B-1"), inquiredBox(1, "Dormant")}, {}, 0, "Tentative", 31002,
         true, false},
        {"a typed-zero Sold with a received date", {typedZero}, {}, 0, "Definite", 31003, true, false},
        {"box-less and Declined", {}, {}, 0, "Declined", 31004, false, true},
        {"box-less, marked for the archive by hand", {}, {}, 1, "Declined", 31005, true, false},
        {"marked for deletion with complete boxes", {completeBox(1, "C-1")}, {}, -1, "Definite", 31006, false, false},
        {"invoice 0", {inquiredBox(1)}, {}, 0, "Tentative", 0, false, false},
        {"kept with slotList 1 and 3", {inquiredBox(1), inquiredBox(1)}, {1, 3}, 0, "Tentative", 31008, false, true},
    };
    for (const Case& c : cases) {
        PartsRequestRecord request = requestOf(c.invoice, 1, 1, c.description);
        request.RqstStatus = QString::fromLatin1(c.status);
        std::vector<PartsProcessRecord> boxes = c.boxes;
        for (PartsProcessRecord& box : boxes)
            box.InvNmbr = c.invoice;
        fileRequest(s, request, boxes, c.slotList, c.mark);
    }
    // A box no request links to goes too.
    AppendPartsProcess(s, inquiredBox(31999));

    const PartsPurgeOutcome outcome = purgeNightly();
    ASSERT_TRUE(outcome.done) << outcome.messages.join('\n').toStdString();

    // The cases have distinct invoice numbers, so each finds its own entry. The pointers stay
    // valid because the vector is const.
    std::map<qint32, const Case*> byInvoice;
    for (const Case& c : cases)
        byInvoice[c.invoice] = &c;
    std::vector<qint32> keptInvoices;
    for (const PartsRequestRecord& r : requests())
        keptInvoices.push_back(r.InvNmbr);
    std::vector<qint32> archivedInvoices;
    for (const PartsRequestArchiveEntry& e : archivedRequests())
        archivedInvoices.push_back(e.InvNmbr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        // Counting, instead of just searching, also catches a family written twice.
        EXPECT_EQ(std::count(keptInvoices.begin(), keptInvoices.end(), c.invoice), c.kept ? 1 : 0);
        EXPECT_EQ(std::count(archivedInvoices.begin(), archivedInvoices.end(), c.invoice), c.archived ? 1 : 0);
    }
    // The outcome's requestCount is the number of requests kept, not the number that went into the
    // purge.
    EXPECT_EQ(outcome.requestCount, qint64(keptInvoices.size()));

    // The box file holds exactly the kept requests' boxes, in the order of their
    // requests and slotList, each slot in its place.
    qint64 nextBox = 0;
    // The kept requests are walked in file order with nextBox as a running box number. Invoice
    // 31001 must link to boxes 1 and 2, 31004 to none, and 31008 to box 3 in slot 1 and box 4 in
    // slot 3.
    for (const PartsRequestRecord& r : requests()) {
        const Case& c = *byInvoice.at(r.InvNmbr);
        std::vector<int> slotList = c.slotList;
        if (slotList.empty())
            for (size_t i = 0; i < c.boxes.size(); ++i)
                slotList.push_back(int(i) + 1);
        for (int slot = 1; slot <= 8; ++slot) {
            const bool used = std::find(slotList.begin(), slotList.end(), slot) != slotList.end();
            // The counter moves on only for a used slot, since the conditional evaluates just one
            // branch. The read below relies on that, because it takes nextBox as the number of the
            // box just matched.
            EXPECT_EQ(r.LineLinks[size_t(slot - 1)], used ? qint32(++nextBox) : 0) << c.description << " slot " << slot;
            if (used)
                EXPECT_EQ(ReadPartsProcess(s, nextBox).InvNmbr, r.InvNmbr);
        }
    }
    // Of the ten boxes filed, four remain. A larger count would mean that boxes of removed
    // families, or the box without a request, were left behind.
    EXPECT_EQ(PartsProcessCount(s), nextBox);

    // The box-less family is archived with every slot empty.
    for (const PartsRequestArchiveEntry& e : archivedRequests())
        if (e.InvNmbr == 31005)
            EXPECT_EQ(e.ArchivedBoxes, (std::array<qint32, 8>{}));

    // A second purge archives nothing more and keeps the files as they are.
    const ArchiveState before = archive();
    // Taken after the first purge, so the comparison also covers the links and marks which that
    // run wrote.
    const Files files = current();
    ASSERT_TRUE(purgeNightly().done);
    EXPECT_EQ(archive(), before);
    EXPECT_EQ(current(), files);
}

// The request window asks its warning before it starts the purge; the purge itself asks
// nothing and hands what it has to tell back, for the user's run as for the nightly one.
TEST_F(PartsPurgeTest, TheUsersPurgeAsksNothingAndHandsItsMessagesBack)
{
    fileRequest(s, requestOf(32001, 1, 1, "Belt"), {completeBox(32001, "BT-1")});
    PartsRequestRecord broken = requestOf(32002, 1, 1, "Knob");
    // Only one box has been filed at this point, so link 77 leads nowhere.
    broken.LineLinks[0] = 77;  // past the end of PrtsPrcs
    AppendPartsRequest(s, broken);
    const PartsPurgeOutcome outcome = RunPartsPurge(s, false);
    EXPECT_TRUE(t.dialogs.transcript().isEmpty()) << t.dialogs.lastText().toStdString();
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(outcome.archived, 1);
    // The number in the text is the record number of the damaged request, the second one filed.
    // The damage is reported without stopping the run: the sound family is archived and the
    // damaged request stays.
    EXPECT_EQ(outcome.messages, QStringList{PartsCorruptionText(2)});
    EXPECT_EQ(PartsRequestCount(s), 1);
}

TEST_F(PartsPurgeTest, TheNightlyRunHandsTheMarkingsCorruptionNotesBack)
{
    PartsRequestRecord request = requestOf(33001, 1, 1, "Knob");
    request.LineLinks[0] = 77;  // past the end of PrtsPrcs
    AppendPartsRequest(s, request);
    const PartsPurgeOutcome outcome = purgeNightly();
    EXPECT_TRUE(outcome.done);
    ASSERT_EQ(outcome.messages.size(), 1);
    EXPECT_EQ(outcome.messages.first(), PartsCorruptionText(1));
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
    // The dangling link is cleared in the file. The request then has no boxes and no mark by hand,
    // so it is kept.
    EXPECT_EQ(requests().at(0).LineLinks[0], 0);
}

TEST_F(PartsPurgeTest, AnotherStationsWriteDuringThePurgeIsRefusedAsBusyAndKeptAfterwards)
{
    fileRequest(s, requestOf(35001, 1, 1, "Gasket"), {completeBox(35001, "GS-1")});
    fileRequest(s, requestOf(35002, 1, 1, "Hinge"), {inquiredBox(35002)});
    // A second station working on the same data folder as t.
    TestStation other(t);
    int refused = 0;
    // The hook runs in the middle of the purge, once the marks are set and again once the
    // temporary files are written. Both attempts must be refused, which is why the count below is
    // 2.
    partsPurgeStepHook = [&](PartsPurgeStep at) {
        if (at != PartsPurgeStep::Marked && at != PartsPurgeStep::TemporariesWritten)
            return;
        // The refusal is caught inside the hook; if it escaped, it would pass into the purge and
        // look like a failure of the purge itself. Number 70 is the busy error.
        try {
            AppendPartsRequest(other.station(), requestOf(35003, 1, 1, "Latch"));
        } catch (const FileError& e) {
            EXPECT_EQ(e.number(), 70);
            ++refused;
        }
    };
    const PartsPurgeOutcome outcome = purgeNightly();
    // The hook refers to local variables of this test, so it is cleared before the assertion
    // below, which may leave the test early.
    partsPurgeStepHook = nullptr;
    ASSERT_TRUE(outcome.done);
    EXPECT_EQ(refused, 2);
    // Once the purge is over the other station's retry is written into the new file.
    AppendPartsRequest(other.station(), requestOf(35003, 1, 1, "Latch"));
    std::vector<qint32> invoices;
    for (const PartsRequestRecord& r : requests())
        invoices.push_back(r.InvNmbr);
    // 35001 has gone to the archive, 35002 was kept, and 35003 comes from the retry. Had the retry
    // reached the replaced file, it would be missing here.
    EXPECT_EQ(invoices, (std::vector<qint32>{35002, 35003}));
}

TEST_F(PartsPurgeTest, AFailureOnTheWayLeavesTheCurrentFilesAndTheArchiveAsBefore)
{
    fileRequest(s, requestOf(36001, 1, 1, "Motor"), {completeBox(36001, "MT-1")});
    // With one family already archived, undoing a failed run means cutting the archive back to its
    // earlier length, not just removing it.
    ASSERT_TRUE(purgeNightly().done);  // an archive with one family already
    fileRequest(s, requestOf(36002, 1, 1, "Timer"), {completeBox(36002, "TM-1"), inquiredBox(36002, "Dormant")});
    fileRequest(s, requestOf(36003, 1, 1, "Valve"), {inquiredBox(36003)});
    // Marking writes to the current files. Setting the marks before the snapshot means that a run
    // which fails after marking can still leave the bytes equal.
    CreatePartsLineList(s, partsview::Complete, QString());  // the marks the purge would set
    const Files files = current();
    const ArchiveState before = archive();

    // The rounds share one station, so each starts from what the failed run before it left behind.
    // At FirstRenamed one new file is already in place, and the old one has to come back.
    for (const PartsPurgeStep failing : {PartsPurgeStep::Marked, PartsPurgeStep::Appended,
                                         PartsPurgeStep::TemporariesWritten, PartsPurgeStep::FirstRenamed}) {
        SCOPED_TRACE(int(failing));
        partsPurgeStepHook = [failing, this](PartsPurgeStep at) {
            if (at == failing)
                throw FileError(61, s.paths.PrtsRqstTmpPath);
        };
        const PartsPurgeOutcome outcome = purgeNightly();
        partsPurgeStepHook = nullptr;
        EXPECT_FALSE(outcome.done);
        ASSERT_EQ(outcome.messages.size(), 1);
        EXPECT_TRUE(outcome.messages.first().contains(QStringLiteral("Error # 61")));
        EXPECT_EQ(current(), files);
        EXPECT_EQ(archive(), before);
        // Neither the run's journal nor that of the file set may remain, because a leftover would
        // tell a later run or open that there is still work to finish or undo.
        EXPECT_FALSE(QFile::exists(PartsPurgeRunJournalPath(s.paths.PrtsRqstArcPath)));
        EXPECT_FALSE(QFile::exists(FileSetJournalPath(t.netDataFolder(), QLatin1String(PartsCatalogSetName))));
    }
    // Then the purge goes through.
    EXPECT_EQ(purgeNightly().archived, 1);
}

// What a kill leaves: nothing of the run's own undoing.
struct Killed {};

TEST_F(PartsPurgeTest, ARunKilledOnTheWayIsFinishedOrCutBackSoNoFamilyIsArchivedTwice)
{
    for (const PartsPurgeStep killedAt : {PartsPurgeStep::Appended, PartsPurgeStep::TemporariesWritten,
                                          PartsPurgeStep::FirstRenamed}) {
        SCOPED_TRACE(int(killedAt));
        // Each round needs its own station, since the purge at the end of a round really empties
        // out the finished family.
        TestStation fresh;
        Station& st = fresh.station();
        fileRequest(st, requestOf(37001, 1, 1, "Fan"), {completeBox(37001, "FN-1")});
        fileRequest(st, requestOf(37002, 1, 1, "Lid"), {inquiredBox(37002)});
        // Killed is unrelated to FileError, so the purge does not handle it as a failure and it
        // reaches the test, leaving journals and half-done files as a dead process would.
        partsPurgeStepHook = [killedAt](PartsPurgeStep at) {
            if (at == killedAt)
                throw Killed{};
        };
        EXPECT_THROW(RunPartsPurge(st, true), Killed);
        partsPurgeStepHook = nullptr;
        // A dead process holds no files open. Closing them also makes the counts below go through
        // a new opening, where an interrupted set is finished.
        st.catalogue.closeAll();

        // The next opening finishes a set cut between its renames: both files new.
        const qint64 requestsNow = PartsRequestCount(st);
        const qint64 boxesNow = PartsProcessCount(st);
        // Once the first rename is done the set is carried forward, leaving one request with one
        // box. Before that point the old files still count, with two of each.
        if (killedAt == PartsPurgeStep::FirstRenamed)
            EXPECT_EQ(std::pair(requestsNow, boxesNow), std::pair(qint64(1), qint64(1)));
        else
            EXPECT_EQ(std::pair(requestsNow, boxesNow), std::pair(qint64(2), qint64(2)));

        // After an early kill this run must remove the entries the dead run had appended before
        // archiving 37001 again. After FirstRenamed the family is already in the archive and gone
        // from the current files. Both ways lead to exactly one entry.
        ASSERT_TRUE(RunPartsPurge(st, true).done);
        st.catalogue.OpenPartsAuxiliaryFiles();
        EXPECT_EQ(ArchivedPartsRequestCount(st.catalogue), 1);
        EXPECT_EQ(ArchivedPartsProcessCount(st.catalogue), 1);
        EXPECT_EQ(ReadArchivedPartsRequest(st, 1).entry.InvNmbr, 37001);
        st.catalogue.ClosePartsAuxiliaryFiles();
        EXPECT_EQ(PartsRequestCount(st), 1);
        EXPECT_EQ(ReadPartsRequest(st, 1).InvNmbr, 37002);
    }
}

TEST_F(PartsPurgeTest, ASetCutByAKillIsFinishedBeforeAnyOpenAndAnOpenThatCannotFinishItIsRefused)
{
    fileRequest(s, requestOf(38001, 1, 1, "Fan"), {completeBox(38001, "FN-1")});
    fileRequest(s, requestOf(38002, 1, 1, "Lid"), {inquiredBox(38002)});
    const Files before = current();
    partsPurgeStepHook = [](PartsPurgeStep at) {
        if (at == PartsPurgeStep::FirstRenamed)
            throw Killed{};
    };
    EXPECT_THROW(RunPartsPurge(s, true), Killed);
    partsPurgeStepHook = nullptr;
    s.catalogue.closeAll();
    const QString journal = FileSetJournalPath(t.netDataFolder(), QLatin1String(PartsCatalogSetName));
    // The journal is what tells the next opening that the set is unfinished, so the rest of the
    // test depends on its being there.
    ASSERT_TRUE(QFile::exists(journal));

    // Another station holds PrtsPrcs: an open would meet the new PrtsRqst beside the old
    // PrtsPrcs, so it is refused as busy and nothing is written.
    TestStation other(t);
    {
        // The hold lasts to the end of this block, so the append after it finds PrtsPrcs free
        // again.
        const ExclusiveWriteSection held(other.station(), other.station().paths.PrtsPrcsPath);
        try {
            AppendPartsRequest(s, requestOf(38003, 1, 1, "Latch"));
            ADD_FAILURE() << "the append went through";
        } catch (const FileError& e) {
            EXPECT_EQ(e.number(), 70);
        }
        // The refused open must leave the journal in place, or the later open could no longer
        // finish the set.
        EXPECT_TRUE(QFile::exists(journal));
        EXPECT_EQ(bytesOf(s.paths.PrtsPrcsPath), before.boxes);
    }
    // Once it is free the next open finishes the set first: the request is written into
    // the new file beside the new boxes.
    AppendPartsRequest(s, requestOf(38003, 1, 1, "Latch"));
    EXPECT_FALSE(QFile::exists(journal));
    std::vector<qint32> invoices;
    for (const PartsRequestRecord& r : requests())
        invoices.push_back(r.InvNmbr);
    EXPECT_EQ(invoices, (std::vector<qint32>{38002, 38003}));
    // The one box belongs to 38002; the box of 38001 went with its family and 38003 was filed
    // without any.
    EXPECT_EQ(PartsProcessCount(s), 1);
}

} // namespace
} // namespace wf::partspurge_test

namespace wf::partspurge_test {
namespace {
TEST_F(PartsPurgeTest, AStationHoldingTheFilesOpenAcrossAnotherStationsPurgeWritesIntoTheNewFiles)
{
    fileRequest(s, requestOf(35001, 1, 1, "Gasket"), {completeBox(35001, "GS-1")});
    fileRequest(s, requestOf(35002, 1, 1, "Hinge"), {inquiredBox(35002)});
    // The other station keeps the files open (as a window does) while this one purges.
    TestStation other(t);
    // The purge puts new files in place by renaming, so files opened before it could still lead to
    // the old contents.
    other.station().catalogue.OpenPartsCatalogFiles();
    ASSERT_TRUE(purgeNightly().done);
    AppendPartsRequest(other.station(), requestOf(35003, 1, 1, "Latch"));
    // The append has to reach the new files and still leave them open, because the window holding
    // them expects to go on using them.
    EXPECT_TRUE(other.station().catalogue.isOpen(partsrequest::PrtsRqst));
    other.station().catalogue.ClosePartsCatalogFiles();
    std::vector<qint32> invoices;
    for (const PartsRequestRecord& r : requests())
        invoices.push_back(r.InvNmbr);
    // 35003 appears in the list read through this station, which shows that the other one did not
    // write to the replaced file.
    EXPECT_EQ(invoices, (std::vector<qint32>{35002, 35003}));
}
} // namespace
} // namespace wf
