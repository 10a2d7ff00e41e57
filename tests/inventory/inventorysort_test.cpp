/*
 * Exercises the sort and check of the inventory list, and the quick check that offers the sort, on
 * real files in a test station's folders. A test writes the unit list as raw records, queues the
 * answers to the dialogs it expects, runs the sort and reads the file back as short strings. The
 * answers must be queued before the call, and an empty queue afterwards shows that each expected
 * question was asked. The station, its dialogs and the progress gauge are shared through the
 * fixture, and the gauge also lets a test act in the middle of a sort.
 */
#include "inventory/inventorysort.h"

#include "core/filelock.h"
#include "core/passwordverifier.h"
#include "core/station.h"
#include "files/stafftables.h"
#include "files/stockfiles.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace wf {
namespace {

using test::TestStation;

InventoryListRecord unit(const char* location, const char* part, float cost = 1)
{
    InventoryListRecord u;
    u.Location = QString::fromLatin1(location);
    u.PartNumber = QString::fromLatin1(part);
    u.Description = QStringLiteral("unit ") + u.PartNumber;
    u.Cost = cost;
    return u;
}

// Records follow each other with no header, in the order given, so the first unit is record 1.
QByteArray listOf(const QList<InventoryListRecord>& units)
{
    QByteArray bytes;
    for (const InventoryListRecord& u : units)
        bytes += u.toRecord();
    return bytes;
}

// The units as "PART@LOC/cost".
QStringList unitsIn(const QByteArray& bytes)
{
    QStringList units;
    // Stops before an incomplete record at the end, so stray trailing bytes would not appear as a
    // unit. Letter case is kept, which lets tests tell "A" from "a".
    for (qsizetype at = 0; at + InventoryListRecord::Length <= bytes.size(); at += InventoryListRecord::Length) {
        const InventoryListRecord u = InventoryListRecord::fromRecord(bytes.mid(at, InventoryListRecord::Length));
        units << QStringLiteral("%1@%2/%3").arg(u.PartNumber.trimmed(), u.Location).arg(double(u.Cost));
    }
    return units;
}

// The kind is what matters to these tests, so each entry simply points at stock record 1.
QByteArray indexOf(const QList<std::pair<const char*, const char*>>& entries)
{
    QByteArray bytes;
    for (const auto& [key, kind] : entries) {
        StockListIndexRecord e;
        e.Key = QString::fromLatin1(key);
        e.Kind = QString::fromLatin1(kind);
        e.StockRecord = 1;
        bytes += e.toRecord();
    }
    return bytes;
}

// Replaces any earlier content, and the bytes are flushed when the file object goes out of scope.
// The return type has to be void because ASSERT_TRUE returns from the function; a failed open ends
// this helper, not the calling test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

// A file that cannot be opened reads as empty, so a comparison with an empty result cannot tell
// the two apart.
QByteArray readFile(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// A gauge that runs a step of another station's at a caption of the sort.
class HookedGauge : public test::RecordingProgressGauge {
public:
    void setCaption(const QString& caption) override
    {
        // The caption is recorded before the hook runs, so it is on record whatever the hook does.
        // The check below is needed because calling an empty std::function throws.
        RecordingProgressGauge::setCaption(caption);
        if (onCaption)
            onCaption(caption);
    }
    // Hooked like setCaption, since a caption can reach the gauge through either call.
    void show(const QString& caption) override
    {
        RecordingProgressGauge::show(caption);
        if (onCaption)
            onCaption(caption);
    }
    std::function<void(const QString&)> onCaption;
};

class InventorySort : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Makes JD and RM valid locations. The tests also use OF, which is accepted without being
        // on this roster.
        FillTechList(s.techs, QStringLiteral("John Doe, Rick Moreno"));
        // The "Y" entries A, B and C are the controlling numbers; C2 is a further number under C.
        // A part such as AB falls between two of them and belongs to neither.
        writeFile(s.paths.StckIndxPath, indexOf({{"A", "Y"}, {"B", "Y"}, {"BOX", "S"}, {"C", "Y"}, {"C2", "N"}}));
        t.env.progress = &gauge;
    }
    // Writes the list anew each time, so cases in a loop do not see each other's result. A test
    // that calls SortCheckInventory directly works on what the previous sort left.
    InventorySortOutcome sortList(const QList<InventoryListRecord>& units)
    {
        writeFile(s.paths.IListPath, listOf(units));
        return SortCheckInventory(s);
    }
    QStringList list() const { return unitsIn(readFile(s.paths.IListPath)); }

    TestStation t;
    // Bound to t's station, so t must stay declared before it.
    Station& s = t.station();
    HookedGauge gauge;
};

TEST_F(InventorySort, RemovedUnitsAreDroppedAndUnitsOfOnePartKeepTheirOrder)
{
    writeFile(s.paths.IJrnlPath, QByteArray(40, 'j'));
    // Parts compare without regard to case, and equal ones stay in file order: "A" at OF precedes
    // "a" at JD. Dropping the removed B leaves 4 of the 5 units.
    const InventorySortOutcome outcome =
        sortList({unit("OF", "c"), unit("OF", "A", 1), unit("--", "B"), unit("JD", "a", 2), unit("RM", "b")});
    EXPECT_TRUE(outcome.sorted);
    EXPECT_EQ(outcome.kept, 4);
    EXPECT_EQ(list(), (QStringList{"A@OF/1", "a@JD/2", "b@RM/1", "c@OF/1"}));
    // The copy in the local folder holds the sorted list, not the list as it was before.
    EXPECT_EQ(readFile(t.localDataFolder() + QStringLiteral("/IList.bak")), readFile(s.paths.IListPath));
    // The journal must pass through the sort byte for byte.
    EXPECT_EQ(readFile(s.paths.IJrnlPath), QByteArray(40, 'j'));
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
    EXPECT_TRUE(gauge.captions.contains(QStringLiteral(" Sorting is 100 % done.")));
    EXPECT_TRUE(gauge.captions.contains(QStringLiteral("Checking for items orphaned in terms of AssignedTech")));
    EXPECT_FALSE(gauge.showing);
}

// Lists of 0, 1 and 2 records are left alone: even units marked as removed stay in the file, as
// the unchanged size shows.
TEST_F(InventorySort, FewerThanThreeRecordsOnlyGiveTheHint)
{
    for (int records = 0; records < 3; ++records) {
        QList<InventoryListRecord> units;
        for (int k = 0; k < records; ++k)
            units << unit("--", "Z");
        t.dialogs.answer(Answer::Ok, QStringLiteral("Receive items into stock"));
        EXPECT_FALSE(sortList(units).sorted);
        EXPECT_EQ(list().size(), records);
        EXPECT_EQ(t.dialogs.pending(), 0);
    }
}

// A further number of an item, a part in no item and parts after the last
// controlling number are each told once, with their count.
TEST_F(InventorySort, EachOrphanedPartIsToldOnceWithItsUnits)
{
    // AB has five units, C2 one, and ZZ and zz count together as two. The messages come in sorted
    // order, so the answers are queued as 5, 1, 2 although C2 stands earlier in the file.
    QList<InventoryListRecord> units = {unit("OF", "A"), unit("OF", "C2"), unit("OF", "C")};
    for (int k = 0; k < 5; ++k)
        units << unit("OF", "AB");
    units << unit("OF", "ZZ") << unit("OF", "zz");
    t.dialogs.answer(Answer::Ok, QStringLiteral("Found -5- item(s) orphaned"))
        .answer(Answer::Ok, QStringLiteral("Found -1- item(s) orphaned"))
        .answer(Answer::Ok, QStringLiteral("Found -2- item(s) orphaned"));
    const InventorySortOutcome outcome = sortList(units);
    // The part numbers are returned with their padding blanks, while the message below is built
    // from the trimmed number.
    EXPECT_EQ(outcome.orphanedParts, (QStringList{"AB              ", "C2              ", "ZZ              "}));
    EXPECT_EQ(t.dialogs.transcript().at(0).text, OrphanedItemsMessage(5, QStringLiteral("AB")));
    EXPECT_EQ(t.dialogs.transcript().at(0).title, QString::fromLatin1(OrphanedItemsTitle));
}

TEST_F(InventorySort, UnitsAtUnknownInitialsAreAskedAboutOnceAndMarkedOnlyOnTheSecondOptionWithThePassword)
{
    s.ManagerPassword = MakeManagerPasswordVerifier(QStringLiteral("Kettle"), 1000);
    // XY, xy, QZ and XY make four units at unknown initials but two locations, because case is
    // ignored when they are gathered.
    const QList<InventoryListRecord> units = {unit("XY", "A"), unit("OF", "A"), unit("xy", "B"), unit("QZ", "B"),
                                              unit("JD", "C"),  unit("XY", "C")};
    struct Case {
        int option;
        const char* password;  // nullptr: not asked
        qint64 marked;
    };
    // The marking case must stay last, as the sort after the loop works on the file it leaves. It
    // also shows that "kettle" is accepted for a password set as "Kettle".
    for (const Case& c : {Case{0, nullptr, 0}, Case{1, nullptr, 0}, Case{2, "guess", 0}, Case{2, "kettle", 4}}) {
        t.dialogs.answerOption(c.option, QStringLiteral("Found -4- item(s) assigned"));
        if (c.password) {
            t.dialogs.expect(DialogKind::Custom, QString(), DialogReply{0, QString::fromLatin1(c.password), true});
            // Here no marked units means a wrong password, which brings one more message to
            // answer.
            if (c.marked == 0)
                t.dialogs.answer(Answer::Ok, QStringLiteral("incorrect"));
        }
        const InventorySortOutcome outcome = sortList(units);
        EXPECT_EQ(t.dialogs.pending(), 0) << c.option;
        EXPECT_EQ(outcome.invalidUnits, 4);
        EXPECT_EQ(outcome.invalidLocations, (QStringList{"XY", "QZ"}));
        EXPECT_EQ(outcome.markedUnits, c.marked);
        EXPECT_EQ(list().filter(QStringLiteral("@--")).size(), c.marked) << c.option;
        // Drops the recorded dialogs and any unused answer, so a failure in one case does not
        // spill into the next.
        t.dialogs.clear();
    }
    // The next sort drops the marked units and asks nothing.
    EXPECT_EQ(SortCheckInventory(s).kept, 2);
    EXPECT_EQ(list(), (QStringList{"A@OF/1", "C@JD/1"}));
}

TEST_F(InventorySort, TheLocationsQuestionListsEachLocationOnce)
{
    // Compares just the text before the first '|', leaving what follows it out of the test.
    EXPECT_EQ(InvalidLocationsQuestion(4, {QStringLiteral("XY"), QStringLiteral("QZ")}).section(QLatin1Char('|'), 0, 0),
              QStringLiteral("Found -4- item(s) assigned under technician's initials that do not correspond with any "
                             "presently in your roster.  Items are assigned under the following, not presently valid "
                             "name(s):\n\nXY\nQZ\n\nAssuming these are items actually held in stock, they should be "
                             "re-assigned to a valid location so they may correctly show in the various reports and "
                             "searches that are part of this system (to do this, select the 'Transfer Items to/from "
                             "Truck' option within this form, then the sub-option labeled 'Change Tech assigned to "
                             "Truck').  Otherwise (if, in other words, you're convinced these entries do not reflect "
                             "real stock that you actually possess), the items should be deleted as erroneous.  How "
                             "do you wish to proceed?"));
}

// Another station appending while the units are sorted waits for the section: its
// unit lands in the sorted file, not in the one the sort replaces.
TEST_F(InventorySort, AUnitAnotherStationAppendsDuringTheSortIsKept)
{
    TestStation other(t);
    Station& o = other.station();
    bool refused = false;
    // Runs inside the sort, at the moment its files are being copied. The other station tries for
    // the section without waiting, because waiting here would block the very sort that holds it.
    gauge.onCaption = [&](const QString& caption) {
        if (caption != QLatin1String("Copying Files . . ."))
            return;
        refused = !ExclusiveWriteSection::tryTake(o, o.paths.IListPath).has_value();
    };
    sortList({unit("OF", "C"), unit("OF", "A"), unit("JD", "B")});
    EXPECT_TRUE(refused);
    {
        // The append happens once the sort has let go of the section. The record count is read and
        // the unit written under the same section, so no other holder can add a record in between.
        // The braces release it before the next sort needs it.
        ExclusiveWriteSection section(o, o.paths.IListPath);
        InventoryFilesOpen open(o.catalogue);
        o.catalogue.putRecord(stockfiles::IList, o.catalogue.recordCount(stockfiles::IList) + 1,
                              unit("OF", "A", 9).toRecord());
    }
    EXPECT_EQ(list(), (QStringList{"A@OF/1", "B@JD/1", "C@OF/1", "A@OF/9"}));
    // The appended unit is now sorted in, behind the A that stood before it.
    EXPECT_EQ(SortCheckInventory(s).kept, 4);
    EXPECT_EQ(list(), (QStringList{"A@OF/1", "A@OF/9", "B@JD/1", "C@OF/1"}));
}

TEST_F(InventorySort, TheQuickCheckLooksAtTheLast101RecordsOnly)
{
    struct Case {
        const char* name;
        QList<InventoryListRecord> units;
        bool asks;
    };
    // 103 records: C before A is out of order, but the last 101 are all D, so the fault lies just
    // outside what the quick check reads.
    QList<InventoryListRecord> earlyFault = {unit("OF", "C"), unit("OF", "A")};
    for (int k = 0; k < 101; ++k)
        earlyFault << unit("OF", "D");
    const Case cases[] = {
        {"in order", {unit("OF", "A"), unit("OF", "b"), unit("OF", "B")}, false},
        {"appended", {unit("OF", "A"), unit("OF", "C"), unit("OF", "B")}, true},
        {"fault before the last 101", earlyFault, false},
        {"a prefix after its longer number", {unit("OF", "AB"), unit("OF", "A")}, false},
    };
    // Both refusals must leave the file byte for byte as it was. Note the prefix case: A after AB
    // passes the quick check, although the shorter number would sort first.
    for (const Case& c : cases) {
        for (const Answer answer : {Answer::Cancel, Answer::No}) {
            writeFile(s.paths.IListPath, listOf(c.units));
            if (c.asks)
                t.dialogs.answer(answer, QStringLiteral("A quick check reveals"));
            // Starts as true so that the check below proves the call itself cleared it.
            bool nothingNeeded = true;
            EXPECT_EQ(CheckInventorySorted(s, nothingNeeded), c.units.size()) << c.name;
            EXPECT_FALSE(nothingNeeded);
            EXPECT_EQ(t.dialogs.pending(), 0) << c.name;
            EXPECT_EQ(readFile(s.paths.IListPath), listOf(c.units)) << c.name;
        }
    }
    // Yes sorts.
    writeFile(s.paths.IListPath, listOf(cases[1].units));
    t.dialogs.answer(Answer::Yes, QStringLiteral("A quick check reveals"));
    bool nothingNeeded = true;
    CheckInventorySorted(s, nothingNeeded);
    EXPECT_EQ(list(), (QStringList{"A@OF/1", "B@OF/1", "C@OF/1"}));
}

} // namespace
} // namespace wf
