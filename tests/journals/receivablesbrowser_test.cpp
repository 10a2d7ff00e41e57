// The receivables browser's logic: the name-segment search, the total of the parts in
// cents, the checked write of a shown record, the sales entries of its corrections as
// bytes of their layout, and the purge of settled receivables with its backup.

#include "journals/receivablesbrowser.h"

#include "core/errors.h"
#include "core/filelock.h"
#include "core/station.h"
#include "journals/receivables.h"
#include "journals/receivables_fixture.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::HandReceivable;
using test::JoinedRecords;
using test::HandSalesEntry;
using test::TestStation;


// Exercises searching, totalling, saving, correcting and purging receivables, mostly against a
// real ARFile filled from hand-laid bytes. A save depends on an earlier read: ReadShownReceivable
// returns the record with its raw bytes, and SaveShownReceivable takes those bytes back and writes
// if the file still holds them. Purging renumbers the records that follow a dropped one, which is
// why a record number alone cannot identify what the user saw. Tests with a second station build
// it from the first, so that both work on the same files.
TEST(ReceivablesBrowserTest, NameSegmentsAreFoundFromARecordOnLetterCaseAside)
{
    TestStation t;
    Station& s = t.station();
    // Invoice numbers are 20400 plus the record number, which lets the loop check that the record
    // returned belongs to the number returned.
    t.writeFile(s.paths.ARFilePath, JoinedRecords({HandReceivable("010126", 20401, 50, 0, "SMITH, JOHN"),
                                            HandReceivable("010226", 20402, 50, 0, "Jones Plumbing"),
                                            HandReceivable("010326", 20403, 50, 0, "Smithfield Hardware"),
                                            HandReceivable("010426", 20404, 50, 0, "L\xe9vesque, Marie")}));
    // The search includes the starting record and does not wrap round: "smi" from 1 gives 1, from
    // 2 gives 3, and from 4 gives none although records 1 and 3 match. Starting at 9, past the
    // end, is no error. Case is ignored for accented letters as well.
    const struct {
        const char* segment;
        qint64 from;
        qint64 found;  // 0: none
    } cases[] = {{"smi", 1, 1}, {"smi", 2, 3}, {"smi", 4, 0}, {"SMITHF", 1, 3}, {"jones plumbing ", 1, 2},
                 {"l\u00c9v", 1, 4}, {"Smith, John and a name longer than thirty", 1, 0}, {"x", 1, 0},
                 {"smi", 9, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.segment);
        const auto found = FindReceivableByNameSegment(s, QString::fromUtf8(c.segment), c.from);
        EXPECT_EQ(found ? found->recordNumber : 0, c.found);
        if (found)
            EXPECT_EQ(found->record.InvNmbr, 20400 + c.found);
    }
}

TEST(ReceivablesBrowserTest, TheComputedTotalIsInCentsRoundedOnce)
{
    // The first two parts take the first rate and the last two the second. In the second row, 1250
    // + 2025 = 3275 at 1.08 is 3537, and 4500 + 3000 = 7500 at 1.05 is 7875, together 11412.
    const struct {
        ReceivableComponents parts;
        double partsRate, laborRate;
        qint64 total;
    } cases[] = {
        {{1000, 0, 0, 0}, 0.08, 0.0, 1080},         // 10.00 of merchandise at 8 %
        {{1250, 2025, 4500, 3000}, 0.08, 0.05, 11412},  // 32.75 x 1.08 + 75.00 x 1.05
        {{333, 0, 0, 0}, 0.075, 0, 358},            // 3.57975 rounds to 3.58
        {{0, 0, 0, 0}, 0.08, 0.05, 0},
        {{-1000, 0, 0, 0}, 0.08, 0, -1080},         // a credit rounds away from zero too
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComputedTotalCents(c.parts, c.partsRate, c.laborRate), c.total);
    // A difference of up to five cents still balances; six does not.
    EXPECT_TRUE(TotalBalances(1000, 1005));
    EXPECT_TRUE(TotalBalances(1000, 996));
    EXPECT_FALSE(TotalBalances(1000, 1006));
    // Half a cent goes up, even though 10.805 has no exact binary form.
    EXPECT_EQ(AmountCents(10.805), 1081);
    EXPECT_EQ(ReceivableAmountText(10.8f), QStringLiteral("10.8"));
    EXPECT_EQ(ReceivableAmountText(100.0f), QStringLiteral("100"));
    // Seven digits must come out in full; Qt's default of six significant digits would give
    // 1.23457e+06.
    EXPECT_EQ(ReceivableAmountText(1234567.0f), QStringLiteral("1234567"));
    EXPECT_EQ(ReceivableAmountText(0.0f), QStringLiteral("0"));
}

TEST(ReceivablesBrowserTest, ASaveWritesOnlyOverTheRecordAsShownAndAppendsTheBlankOne)
{
    TestStation a;
    TestStation b(a);
    Station& s = a.station();
    const QByteArray first = HandReceivable("010126", 20401, 50, 0, "Smith, John");
    const QByteArray second = HandReceivable("010226", 20402, 60, 60, "Jones Plumbing");
    a.writeFile(s.paths.ARFilePath, first + second);

    ShownReceivable shown = ReadShownReceivable(s, 2);
    EXPECT_EQ(shown.count, 2);
    EXPECT_EQ(shown.bytes, second);
    AccountsReceivableRecord edited = shown.record;
    edited.Name = QStringLiteral("Jones Plumbing & Heating");
    // The bytes passed are those read before the edit, since they are compared with the file; the
    // edited record is what gets written.
    ASSERT_EQ(SaveShownReceivable(s, 2, shown.bytes, edited).result, ReceivableSaveResult::Written);
    EXPECT_EQ(a.readFile(s.paths.ARFilePath), first + edited.toRecord());

    // The other station purges the settled second record: the first station's record 2
    // is gone, and a save over it is refused with the file untouched.
    PurgeSettledReceivables(b.station());
    const QByteArray purged = a.readFile(s.paths.ARFilePath);
    EXPECT_EQ(purged, first);
    edited.Name = QStringLiteral("Jones again");
    EXPECT_EQ(SaveShownReceivable(s, 2, edited.toRecord(), edited).result, ReceivableSaveResult::Changed);
    const ShownReceivable one = ReadShownReceivable(s, 1);
    AccountsReceivableRecord stale = one.record;
    stale.Name = QStringLiteral("Stale");
    // Record 1 still exists, but the bytes handed in are those of the old record 2, so the
    // mismatch alone must stop the write.
    EXPECT_EQ(SaveShownReceivable(s, 1, second, stale).result, ReceivableSaveResult::Changed);
    EXPECT_EQ(a.readFile(s.paths.ARFilePath), purged);

    // The blank record past the end goes after the last record as the file stands now.
    const ShownReceivable blank = ReadShownReceivable(s, 2);
    // Empty bytes mark a record that was not in the file when shown; the save below takes them as
    // a request to append.
    EXPECT_TRUE(blank.bytes.isEmpty());
    EXPECT_EQ(blank.record.InvNmbr, 0);
    AppendReceivable(b.station(), AccountsReceivableRecord::fromRecord(second));
    AccountsReceivableRecord fresh = blank.record;
    fresh.InvNmbr = 20600;
    // Number 2 was free when the blank was shown, but the other station has filled it since. The
    // save therefore lands at 3, and callers must go on with the returned number, not the one they
    // asked for.
    const ReceivableSave save = SaveShownReceivable(s, 2, blank.bytes, fresh);
    EXPECT_EQ(save.result, ReceivableSaveResult::Written);
    EXPECT_EQ(save.recordNumber, 3);
    EXPECT_EQ(a.readFile(s.paths.ARFilePath), first + second + fresh.toRecord());
}

TEST(ReceivablesBrowserTest, TheCorrectionsEntriesAreTheBoxesLessTheRecordOrTheBoxesWhole)
{
    const AccountsReceivableRecord stored =
        AccountsReceivableRecord::fromRecord(HandReceivable("031526", 20417, 100, 40, "Levesque, Marie [PO 7]", "JB",
                                                            50, 10, 20, 10.3f));
    AccountsReceivableRecord boxes = stored;
    boxes.MrchSld = 60;
    boxes.TtlSld = 110.8f;
    const QDate today(2026, 12, 16);
    // The entry carries today's date, not the invoice's, and the name up to its comma. The total
    // needs rounding to cents: as floats, 110.8 - 100 is about 10.800003, whose bytes differ from
    // those of 10.8f, and the comparison is byte for byte.
    EXPECT_EQ(ReceivableAdjustingEntry(boxes, stored, today).toRecord(),
              HandSalesEntry("121626", "JB", "Levesque", 20417, 10, 0, 0, 0, 10.8f, 2));
    EXPECT_EQ(ReceivableFullEntry(boxes, SalesJournalEntry::BadDebtWriteOff, today).toRecord(),
              HandSalesEntry("121626", "JB", "Levesque", 20417, 60, 10, 20, 10.3f, 110.8f, 4));
    // Leading blanks are dropped before the name is cut to ten characters; otherwise two of the
    // ten would be spaces.
    boxes.Name = QStringLiteral("  Featherstonehaugh, John");
    EXPECT_EQ(ReceivableFullEntry(boxes, SalesJournalEntry::FinalPayment, today).CustomerName,
              QStringLiteral("Feathersto"));
}

// GoogleTest builds a new fixture for each test, so neither purge test sees the other's files. The
// station must be declared before the reference that is bound to it.
class ReceivablesPurge : public ::testing::Test {
protected:
    TestStation t;
    Station& s = t.station();
    // A missing file reads as "none", to tell it apart from an empty one.
    QByteArray file(const QString& path) const { return QFile::exists(path) ? t.readFile(path) : QByteArray("none"); }
};

TEST_F(ReceivablesPurge, SettledRecordsGoTheOthersCloseUpAndTheBackupHoldsAll)
{
    // Records 2, 4 and 6 are settled: paid exactly, overpaid, and nothing owed. Record 3 is a cent
    // short and must stay, so settling allows none of the tolerance that TotalBalances gives.
    const QList<QByteArray> records = {
        HandReceivable("010126", 20401, 100, 0, "Kept first"),
        HandReceivable("010226", 20402, 100, 100, "Written off"),
        HandReceivable("010326", 20403, 100, 99.99f, "Kept short a cent"),
        HandReceivable("010426", 20404, 100, 120, "Overpaid"),
        HandReceivable("010526", 20405, 80, 20, "Kept fifth"),
        HandReceivable("010626", 20406, 0, 0, "Nothing owed"),
    };
    // A torn tail after the last record goes into the backup as it stood.
    const QByteArray before = JoinedRecords(records) + QByteArray("torn");
    t.writeFile(s.paths.ARFilePath, before);
    const ReceivablesPurgeOutcome outcome = PurgeSettledReceivables(s);
    EXPECT_TRUE(outcome.ran);
    EXPECT_EQ(outcome.kept, 3);
    EXPECT_EQ(outcome.dropped, 3);
    // The kept records close up in their old order, and the torn tail does not follow them.
    const QByteArray kept = records[0] + records[2] + records[4];
    EXPECT_EQ(t.readFile(s.paths.ARFilePath), kept);
    // The work file is left behind after the purge, with the same contents as the new ARFile.
    EXPECT_EQ(t.readFile(s.paths.ArTmpPath), kept);
    EXPECT_EQ(t.readFile(s.paths.ArBakPath), before);
    EXPECT_EQ(ReceivableCount(s), 3);
}

TEST_F(ReceivablesPurge, NoFileDoesNothingAnEmptyOneIsOnlyBackedUpAndALockedOneIsLeftAsItWas)
{
    EXPECT_FALSE(PurgeSettledReceivables(s).ran);
    EXPECT_EQ(file(s.paths.ARFilePath), QByteArray("none"));
    EXPECT_EQ(file(s.paths.ArBakPath), QByteArray("none"));

    t.writeFile(s.paths.ARFilePath, QByteArray());
    // An older backup is in place so that the test can see it replaced, here by an empty copy.
    t.writeFile(s.paths.ArBakPath, QByteArray("older backup"));
    const ReceivablesPurgeOutcome empty = PurgeSettledReceivables(s);
    EXPECT_TRUE(empty.ran);
    EXPECT_EQ(empty.kept, 0);
    EXPECT_EQ(file(s.paths.ArBakPath), QByteArray());
    EXPECT_EQ(file(s.paths.ARFilePath), QByteArray());

    // Another station holds ARFile's write section: the purge is refused naming the
    // file, and nothing changes.
    const QByteArray records = HandReceivable("010126", 20401, 100, 100, "Paid") +
                               HandReceivable("010226", 20402, 100, 0, "Owing");
    t.writeFile(s.paths.ARFilePath, records);
    TestStation other(t);
    ExclusiveWriteSection held(other.station(), other.station().paths.ARFilePath);
    try {
        PurgeSettledReceivables(s);
        ADD_FAILURE() << "the purge ran under another station's lock";
    } catch (const FileError& error) {
        EXPECT_EQ(error.number(), err::PermissionDenied);
    }
    // The first record is paid in full and would have been dropped had the purge got through. The
    // backup is still the empty one from before, so the refusal comes before the backup is
    // touched.
    EXPECT_EQ(file(s.paths.ARFilePath), records);
    EXPECT_EQ(file(s.paths.ArBakPath), QByteArray());
}

} // namespace
} // namespace wf
