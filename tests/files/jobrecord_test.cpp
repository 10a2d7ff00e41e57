/*
 * Checks the 4096-byte job slot in memory and the lookup of a job by invoice number. Slots are
 * laid out by hand, and a fixture writes them, an index and an archive to the station's paths.
 * FindJobRecord searches the slots by halving, which needs ascending numbers; a job missed that
 * way can still be found through the index or by reading every slot, and a break in the order goes
 * to the caller, not to a dialog. A positive pointer is a slot, a negative one an archived record,
 * and 0 means nowhere.
 */
#include "core/catalogue.h"
#include "core/records.h"
#include "core/station.h"
#include "files/cstmrdbs.h"
#include "files/cstmrdbsindex.h"
#include "files/jobarchive.h"
#include "files/jobrecord.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QFile>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

using namespace wf;
using wf::test::TestStation;

namespace {

void putInt(QByteArray& r, int offset, qint64 value, int bytes)
{
    // Overwrites in place, least significant byte first, so `r` must already reach to `offset +
    // bytes`.
    for (int i = 0; i < bytes; ++i)
        r[offset + i] = char((value >> (8 * i)) & 0xFF);
}

// A slot laid out by hand at the offsets of the layout.
QByteArray handMadeSlot(qint32 invoice, qint16 status = 2, const QByteArray& history = "1/2/25 9:05 OF: Created")
{
    // Spaces fill whatever the fields leave, so short texts end up padded to their width. `put`
    // replaces as many bytes as it inserts, which keeps the slot at 4096 as long as the history,
    // starting at 1024, is at most 3072 bytes.
    QByteArray r(4096, ' ');
    const auto put = [&](int offset, const QByteArray& text) { r.replace(offset, text.size(), text); };
    putInt(r, 0, invoice, 4);
    putInt(r, 4, 7, 2);  // the reserved field is written back as read
    putInt(r, 6, status, 2);
    const double origin = 45658.375;  // 2 January 2025, 9:00
    QByteArray date(8, '\0');
    std::memcpy(date.data(), &origin, 8);
    put(8, date);
    put(16, "OF");
    put(18, "Harper, Ann #PO77");
    put(68, "12 Elm St [23C4]");
    put(106, "MAPLETON, ST 12345 [Z2]");
    put(144, "555-1212|12");
    put(156, "555-9999");
    put(168, "Caf\xe9 Owner");
    put(218, "40 Oak Ave");
    put(256, "RIVERTON");
    put(294, "555-0001");
    put(306, "555-0002");
    put(318, "12/9 MON 8-11");
    put(334, "WASHER");
    put(350, "MAYTAG");
    put(366, "Leaks at the door");
    put(466, "Gate code 1234");
    put(1024, history);
    return r;
}

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return the path.
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    return path;
}

TEST(JobRecord, ReadsEveryFieldAtItsOffsetAndWritesTheSameBytes)
{
    const QByteArray slot = handMadeSlot(1234, 5);
    const JobRecord job = JobRecord::fromRecord(slot);
    EXPECT_EQ(job.InvoiceNumber, 1234);
    EXPECT_EQ(job.Reserved, 7);
    EXPECT_EQ(job.Status, WaitingForParts);
    EXPECT_DOUBLE_EQ(job.OriginDate, 45658.375);
    EXPECT_EQ(job.Desk, QStringLiteral("OF"));
    const char* const expected[16] = {"Harper, Ann #PO77", "12 Elm St [23C4]", "MAPLETON, ST 12345 [Z2]",
                                      "555-1212|12", "555-9999", "Caf\u00e9 Owner", "40 Oak Ave", "RIVERTON",
                                      "555-0001", "555-0002", "12/9 MON 8-11", "WASHER", "MAYTAG",
                                      "Leaks at the door", "Gate code 1234", "1/2/25 9:05 OF: Created"};
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        // The texts keep their padding, which lets `toRecord` give back the same bytes; the next
        // comparison trims it. The accented letter is the single byte E9 in the slot but UTF-8 in
        // the expected list.
        EXPECT_EQ(job.text(i).size(), JobRecord::TextWidths[size_t(i)]);
        EXPECT_EQ(job.text(i).trimmed(), QString::fromUtf8(expected[i]));
    }
    EXPECT_EQ(job.toRecord(), slot);
}

TEST(JobRecord, CutsLongTextsAtTheirWidthButRefusesAHistoryOverItsRoom)
{
    JobRecord job = JobRecord::fromRecord(handMadeSlot(1));
    job.Description = QString(101, QLatin1Char('d'));
    // Description covers bytes 366 to 465. The 101 bytes taken here end with the G of `Gate code
    // 1234` at 466, so the extra letter was cut and did not run into the next field.
    EXPECT_EQ(job.toRecord().mid(366, 101), QByteArray(100, 'd') + 'G');

    // 4096 less 1024 leaves 3072 bytes, so this history just fits and one more character does not.
    job.History = QString(3072, QLatin1Char('h'));
    EXPECT_EQ(job.toRecord().size(), 4096);
    job.History += QLatin1Char('h');
    // A try block and not EXPECT_THROW, so that the byte count carried by the exception can be
    // checked too.
    try {
        (void)job.toRecord();
        FAIL() << "a 3073-character history was written";
    } catch (const JobRecordOverflow& overflow) {
        EXPECT_EQ(overflow.historyBytes(), 3073);
    }
}

TEST(JobStatus, CaptionsAndAlertNamesOfEveryCode)
{
    struct Case {
        int code;
        const char* caption;
        const char* alert;
    };
    // Codes 0 and 10 lie just outside the range 1 to 9 and fall to the general names.
    for (const Case c : {Case{1, "Working to Schedule", "WORKING TO SCHEDULE"},
                         Case{4, "Tech rprtd, not done", "TECH REPORTED, NOT DONE"},
                         Case{8, "Recorded to SlsJrnl", "RECORDED TO SLSJRNL"},
                         Case{9, "Marked for Deletion", "MARKED FOR DELETION"}, Case{0, "Other", "OTHER STATUS"},
                         Case{10, "Other", "OTHER STATUS"}}) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(JobStatusCaption(c.code), QString::fromLatin1(c.caption));
        EXPECT_EQ(JobStatusAlertName(c.code), QString::fromLatin1(c.alert));
    }
}

// A station whose WipFile holds the given invoice numbers in slot order, open.
class JobFiles : public ::testing::Test {
protected:
    TestStation test;
    Station& station = test.station();

    void makeWipFile(const std::vector<qint32>& numbers)
    {
        QByteArray file;
        file.reserve(qsizetype(numbers.size()) * 4096);
        for (const qint32 n : numbers)
            file += handMadeSlot(n);
        writeFile(station.paths.WipFilePath, file);
        station.catalogue.OpenJobsCurrentFile(false);
    }
    // InvNdx with these (number, pointer) pairs, in the index's own order, open.
    void makeInvoiceIndex(std::vector<InvoiceIndex> entries)
    {
        // `entries` is a copy, so sorting leaves the caller's list alone. The order is that of the
        // index keys and need not be that of the plain numbers, so tests may list their pairs in
        // whatever order reads best.
        std::sort(entries.begin(), entries.end(), [](const InvoiceIndex& a, const InvoiceIndex& b) {
            return CompareIndexKeys(InvoiceIndexKey(a.InvoiceNumber), InvoiceIndexKey(b.InvoiceNumber)) < 0;
        });
        QByteArray file;
        for (const InvoiceIndex& e : entries)
            file += e.toRecord();
        writeFile(station.paths.InvNdxPath, file);
        station.catalogue.openInPlace(cstmrdbs::InvNdx, station.paths.InvNdxPath, Access::Records, 16);
    }
    // An archive of these jobs, each with its texts and history named after it.
    void makeArchive(const std::vector<qint32>& numbers)
    {
        // Unlike the helpers for the WipFile and the index, this one leaves its files closed, so a
        // test can choose whether they are open before the lookup.
        QByteArray arc;
        QByteArray log;
        for (const qint32 n : numbers) {
            ArchivedJobRecord a;
            a.InvoiceNumber = n;
            a.Desk = QStringLiteral("OF");
            a.CustomerName = QStringLiteral("Archived %1").arg(n);
            QByteArray position(4, '\0');
            putInt(position, 0, arc.size() + 1, 4);
            log += position;
            arc += a.toBytes();
        }
        writeFile(station.paths.WipFileArcPath, arc);
        writeFile(station.paths.WipFileLogPath, log);
    }
};

TEST_F(JobFiles, EveryJobOfTenThousandIsFoundByHalvingWithoutTouchingTheIndex)
{
    std::vector<qint32> numbers;
    // The numbers pass from 9999 at slot 334 to 10002 at slot 335, where comparing them as text
    // would give the wrong order. No index is made in this test, so the slots alone have to give
    // the answer.
    for (int i = 0; i < 10000; ++i)
        numbers.push_back(9000 + 3 * i);  // 4- to 5-digit numbers with gaps between them
    makeWipFile(numbers);
    const qint64 count = JobRecordCount(station.catalogue);
    ASSERT_EQ(count, 10000);
    for (qint64 slot = 1; slot <= count; ++slot) {
        const FoundJob found = FindJobRecord(station, numbers[size_t(slot - 1)], count);
        ASSERT_EQ(found.Pointer, slot);
        ASSERT_EQ(found.Current.InvoiceNumber, numbers[size_t(slot - 1)]);
        ASSERT_EQ(found.OrderFaultAt, 0);
    }
    // A number in a gap, below the first and above the last is nowhere.
    for (const qint32 missing : {9001, 8999, 9000 + 3 * 10000}) {
        SCOPED_TRACE(missing);
        // 9001 falls between 9000 and 9003, and 39000 is one step past the last job, 38997.
        EXPECT_EQ(FindJobRecord(station, missing, count).Pointer, 0);
    }
    EXPECT_EQ(test.dialogs.transcript().size(), 0);
}

TEST_F(JobFiles, AChangeInPlaceByAnotherStationIsSeenByTheNextLookup)
{
    // The other station shares the server folder and writes WipFile through its own
    // descriptor, within the same tick of the file system's clock as the lookups.
    TestStation otherTest(test);
    Station& other = otherTest.station();
    // Without a common path the changes below would go to another file, and the cases would prove
    // nothing.
    ASSERT_EQ(other.paths.WipFilePath, station.paths.WipFilePath);
    constexpr int Count = 1000;
    std::vector<qint32> numbers;
    for (int i = 0; i < Count; ++i)
        numbers.push_back(5000 + 2 * i);
    auto slotOf = [](qint32 number, const QByteArray& customer) {
        JobRecord job = JobRecord::fromRecord(handMadeSlot(number));
        job.CustomerName = QString::fromLatin1(customer);
        return job;
    };

    struct Case {
        const char* what;
        std::function<void(Catalogue&)> change;
        qint32 lookedUp;
        qint32 pointer;  // 0: nowhere
        const char* customer;
    };
    // The file has 1000 slots before and after each change, so its size does not show that it must
    // be read again. In the second case job 6000 moves from slot 501 to 500. In the third, job
    // 6398 at slot 700 becomes 6399, which still fits between 6396 and 6400: the order holds and
    // 6398 is simply gone.
    const std::vector<Case> cases = {
        {"a job's texts rewritten", [&](Catalogue& files) { WriteJobRecord(files, 300, slotOf(numbers[299], "Changed")); },
         numbers[299], 300, "Changed"},
        {"every job moved down a slot, as when the first is taken out",
         [&](Catalogue& files) {
             for (int slot = 1; slot < Count; ++slot)
                 WriteJobRecord(files, slot, slotOf(numbers[size_t(slot)], "Moved"));
             WriteJobRecord(files, Count, slotOf(numbers.back() + 2, "Moved"));
         },
         numbers[500], 500, "Moved"},
        {"a job's number changed", [&](Catalogue& files) { WriteJobRecord(files, 700, slotOf(numbers[699] + 1, "Other")); },
         numbers[699], 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes the file, so it is written anew here, before the other station opens
        // it.
        makeWipFile(numbers);
        other.catalogue.OpenJobsCurrentFile(false);
        // Every job looked up once: this station has read the number of every slot.
        for (int slot = 1; slot <= Count; ++slot)
            ASSERT_EQ(FindJobRecord(station, numbers[size_t(slot - 1)], Count).Pointer, slot);
        // This station has just looked up every job. If the next lookup relied on what it learned
        // then, it would give the old pointer or the old customer.
        c.change(other.catalogue);
        const FoundJob found = FindJobRecord(station, c.lookedUp, Count);
        EXPECT_EQ(found.Pointer, c.pointer);
        if (c.pointer != 0) {
            EXPECT_EQ(found.Current.InvoiceNumber, c.lookedUp);
            EXPECT_EQ(found.Current.CustomerName.trimmed(), QString::fromLatin1(c.customer));
        }
        other.catalogue.CloseJobsCurrentFile();
    }
    EXPECT_EQ(test.dialogs.transcript().size(), 0);
}

TEST_F(JobFiles, AJobOutOfOrderIsFoundByReadingEverySlotAndTheFaultGoesToTheCallerOncePerVersion)
{
    // Nothing else writes these files: what is learned of a version is kept at once.
    station.catalogue.readViews().setSettleMilliseconds(0);
    std::vector<qint32> numbers;
    for (int i = 0; i < 1000; ++i)
        numbers.push_back(20000 + i);
    // Slot 601 now holds 15000 between 20599 and 20601. Halving for 15000 turns towards the front
    // of the file and cannot meet it, and this test makes no index, so reading every slot has to
    // find it.
    numbers[600] = 15000;  // a job whose number was changed in place
    makeWipFile(numbers);
    const FoundJob found = FindJobRecord(station, 15000, 1000);
    EXPECT_EQ(found.Pointer, 601);
    EXPECT_EQ(found.Current.InvoiceNumber, 15000);
    EXPECT_EQ(found.OrderFaultAt, 601);
    EXPECT_TRUE(found.OrderFaultIsNew);

    // The same version again: still found, the fault still given, but not as new.
    const FoundJob again = FindJobRecord(station, 15000, 1000);
    EXPECT_EQ(again.Pointer, 601);
    EXPECT_EQ(again.OrderFaultAt, 601);
    EXPECT_FALSE(again.OrderFaultIsNew);
    // Newness belongs to the version of the file, not to the number looked up: asking for another
    // number, one that is nowhere, does not make the fault new again.
    EXPECT_FALSE(FindJobRecord(station, 12345, 1000).OrderFaultIsNew);

    // A changed file is a new version: its fault is new once more.
    WriteJobRecord(station.catalogue, 1001, JobRecord::fromRecord(handMadeSlot(30000)));
    // The added slot 1001 holds 30000, above the previous last number 20999, so it brings no
    // second fault. The count passed in grows with the file.
    const FoundJob changed = FindJobRecord(station, 15000, 1001);
    EXPECT_EQ(changed.Pointer, 601);
    EXPECT_TRUE(changed.OrderFaultIsNew);
    // The lookup itself shows nothing.
    EXPECT_EQ(test.dialogs.transcript().size(), 0);
}

TEST_F(JobFiles, AJobOutOfOrderThatTheIndexFindsGivesTheOrderFaultToo)
{
    makeWipFile({100, 200, 150, 400});
    makeInvoiceIndex({{100, 1}, {200, 2}, {150, 3}, {400, 4}});
    // Slot 3 holds 150 after the 200 in slot 2, so a halving search that meets 200 turns away from
    // it. The index leads to slot 3, and the break in the order is still given.
    const FoundJob found = FindJobRecord(station, 150, 4);
    EXPECT_EQ(found.Pointer, 3);
    EXPECT_EQ(found.OrderFaultAt, 3);
    EXPECT_TRUE(found.OrderFaultIsNew);
    EXPECT_EQ(test.dialogs.transcript().size(), 0);
}

TEST_F(JobFiles, TheArchiveFilesTheCallerHadOpenStayOpenAndReadable)
{
    makeWipFile({100, 200, 300});
    makeArchive({50, 60, 70});
    makeInvoiceIndex({{100, 1}, {200, 2}, {300, 3}, {50, -1}, {60, -2}, {70, -3}});
    station.catalogue.OpenJobsCurrentAuxiliaryFiles();
    // Reading an archived job needs the archive files. The caller opened them first, so the lookup
    // has to leave them open; the next test starts with them closed, and there they must end
    // closed.
    const FoundJob archived = FindJobRecord(station, 60, 3);
    EXPECT_EQ(archived.Pointer, -2);
    for (const int number : {wipfile::WipFileTmp, wipfile::WipFileArc, wipfile::WipFileLog})
        EXPECT_TRUE(station.catalogue.isOpen(number)) << number;
    // The caller's next read still works.
    EXPECT_EQ(ArchivedJobCount(station.catalogue), 3);
    station.catalogue.CloseJobsCurrentAuxiliaryFiles();
}

TEST_F(JobFiles, TheIndexFindsArchivedJobsAndAStaleEntryFindsNothing)
{
    makeWipFile({100, 200, 300});
    makeArchive({50, 60, 70});
    // 250 points at slot 2, which now holds job 200; 9999 points past the file.
    makeInvoiceIndex({{100, 1}, {200, 2}, {300, 3}, {50, -1}, {60, -2}, {70, -3}, {250, 2}, {9999, 40}});

    const FoundJob archived = FindJobRecord(station, 60, 3);
    EXPECT_EQ(archived.Pointer, -2);
    EXPECT_EQ(archived.Archived.InvoiceNumber, 60);
    EXPECT_EQ(archived.Archived.CustomerName, QStringLiteral("Archived 60"));
    // The archive files are left closed.
    for (const int number : {wipfile::WipFileTmp, wipfile::WipFileArc, wipfile::WipFileLog})
        EXPECT_FALSE(station.catalogue.isOpen(number)) << number;

    // An index entry counts only if the slot it names holds the number asked for. Slot 2 holds
    // 200, so 250 is not found, and slot 40 lies past the count of 3.
    EXPECT_EQ(FindJobRecord(station, 250, 3).Pointer, 0);
    EXPECT_EQ(FindJobRecord(station, 9999, 3).Pointer, 0);
    EXPECT_EQ(FindJobRecord(station, 300, 3).Pointer, 3);
    EXPECT_EQ(test.dialogs.transcript().size(), 0);
}

TEST_F(JobFiles, AnEmptyFileLooksTheJobUpInTheIndexOnly)
{
    makeWipFile({});
    makeArchive({77});
    makeInvoiceIndex({{77, -1}});
    // With a count of 0 there is no slot to search, so archived job 77 comes back as -1, its place
    // in the archive, and 78, which is in neither file, as 0.
    EXPECT_EQ(FindJobRecord(station, 77, 0).Pointer, -1);
    EXPECT_EQ(FindJobRecord(station, 78, 0).Pointer, 0);
}

TEST_F(JobFiles, SlotsAreRewrittenInPlaceByteForByte)
{
    makeWipFile({1, 2, 3});
    const QByteArray before = test.readFile(station.paths.WipFilePath);
    // Slot 2 covers bytes 4096 to 8191. Comparing the whole file also shows that the slots on both
    // sides and the file's length stay as they were.
    WriteJobRecord(station.catalogue, 2, ReadJobRecord(station.catalogue, 2));
    station.catalogue.CloseJobsCurrentFile();
    EXPECT_EQ(test.readFile(station.paths.WipFilePath), before);
}

} // namespace
