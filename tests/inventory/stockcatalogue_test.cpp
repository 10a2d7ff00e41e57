/*
 * These tests drive the stock catalogue's sort, index build, recording, renaming and deletion on
 * files written for each test, then read the bytes back to see what was stored. StckList and
 * StckAux are paired by record number, so much of the checking is that an operation moves or
 * removes both together, or leaves both alone when it is refused or fails. Dialog answers are
 * queued before the call that asks for them, and a pending count of 0 afterwards shows they were
 * used. Several tests play another station by changing the files between two steps.
 */
#include "inventory/stockcatalogue.h"

#include "core/catalogue.h"
#include "core/fileset.h"
#include "core/station.h"
#include "inventory/stockuse.h"
#include "inventory_fixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace wf {
namespace catalogue_test {

using test::Movement;
using test::ReadBytes;
using test::RecordOf;
using test::StockItem;
using test::TestStation;
using test::Unit;
using test::WriteFile;

QByteArray sampleNetData(const char* name)
{
    QFile in(QStringLiteral(WF_SAMPLE_DIR "/server/Wf/Netdata/") + QLatin1String(name));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Puts raw bytes in a file, also text that is no record at all, such as "old index", which makes
// an untouched file easy to recognise. The asserts return from this helper only; the calling test
// goes on, though it is marked as failed.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
}

// Adds the type and the make to a fixture item, so that all three sort keys can be chosen; the
// further part numbers keep the fixture's defaults.
StockListRecord item(const char* oem, const char* tp, const char* description, const char* mk)
{
    StockListRecord r = StockItem(oem, description);
    r.Tp = QString::fromLatin1(tp);
    r.Mk = QString::fromLatin1(mk);
    return r;
}

StockAuxRecord supplement(const QString& vendor)
{
    StockAuxRecord a;
    a.BestVendor = vendor;
    return a;
}

// Reads the part numbers in file order. RecordOf counts records from 1, and the division leaves
// out an incomplete record at the end.
QStringList oemsOf(const QByteArray& list)
{
    QStringList oems;
    for (qsizetype n = 1; n <= list.size() / StockListRecord::Length; ++n)
        oems << RecordOf<StockListRecord>(list, int(n)).Oem.trimmed();
    return oems;
}

// A blank supplement gives an empty string and not a gap in the list, so a position here is still
// the record number less one.
QStringList vendorsOf(const QByteArray& aux)
{
    QStringList vendors;
    for (qsizetype n = 1; n <= aux.size() / StockAuxRecord::Length; ++n)
        vendors << RecordOf<StockAuxRecord>(aux, int(n)).BestVendor.trimmed();
    return vendors;
}

// The index as "KEY/kind/record" with the key trimmed.
QStringList entriesOf(const QByteArray& index)
{
    QStringList entries;
    for (qsizetype n = 1; n <= index.size() / StockListIndexRecord::Length; ++n) {
        const StockListIndexRecord e = RecordOf<StockListIndexRecord>(index, int(n));
        entries << QStringLiteral("%1/%2/%3").arg(e.Key.trimmed(), e.Kind).arg(e.StockRecord);
    }
    return entries;
}

// The gauge is hooked into the station's environment before a test body runs, so the captions of a
// sort and whether the gauge was taken down can be checked afterwards.
class StockCatalogueTest : public test::InventoryTest {
protected:
    StockCatalogueTest() { t.env.progress = &gauge; }
    // Replaces both files whole, so a test can call it again for each case. Without supplements it
    // writes an empty StckAux, which stands for items that have none.
    void catalogue(const QList<StockListRecord>& items, const QList<StockAuxRecord>& aux = {})
    {
        WriteFile(s.paths.StckListPath, items);
        WriteFile(s.paths.StckAuxPath, aux);
    }
    QStringList listed() const { return oemsOf(ReadBytes(s.paths.StckListPath)); }
    test::RecordingProgressGauge gauge;
};

// Three stable passes leave type, then description, then make; equal items keep their
// order, letter case does not separate keys, records past the count stay put and each
// supplement goes with its item (blank where the file had none).
TEST_F(StockCatalogueTest, TheSortOrdersByTypeDescriptionAndMakeKeepingSupplementsInStep)
{
    // With a count of 5, A6 stays last although its type AA would sort first. The RF items come
    // before the WA ones: A3 and A5 tie on every key and keep their order, and A2 follows them
    // because GE comes after AM. Among the WA items Belt puts A4 before A1.
    catalogue({item("A1", "WA", "Pump", "WP"), item("A2", "rf", "Fan", "GE"), item("A3", "RF", "Fan", "AM"),
               item("A4", "WA", "Belt", "WP"), item("A5", "RF", "fan", "AM"), item("A6", "AA", "Zed", "ZZ")},
              {supplement("v1"), supplement("v2"), supplement("v3"), supplement("v4")});
    const StockSortOutcome outcome = SortAndIndexStockList(s, 5);
    EXPECT_EQ(outcome.result, StockSortOutcome::Done);
    EXPECT_EQ(listed(), (QStringList{"A3", "A5", "A2", "A4", "A1", "A6"}));
    // A5 had no supplement, as the file held only four, so a blank one is written at its new
    // place, record 2. Otherwise v2 would slide up to the wrong item.
    EXPECT_EQ(vendorsOf(ReadBytes(s.paths.StckAuxPath)), (QStringList{"v3", "", "v2", "v4", "v1"}));
    // The working copies hold the files as they were.
    EXPECT_EQ(oemsOf(ReadBytes(s.paths.StckListTmpPath)), (QStringList{"A1", "A2", "A3", "A4", "A5", "A6"}));
    EXPECT_EQ(vendorsOf(ReadBytes(s.paths.StckAuxTmpPath)), (QStringList{"v1", "v2", "v3", "v4"}));
    EXPECT_TRUE(gauge.captions.contains(QStringLiteral("Now re-writing the sorted file")));
    EXPECT_TRUE(gauge.captions.contains(QStringLiteral("Will now create a new index")));
    EXPECT_FALSE(gauge.showing);
    // A journal left behind would make the next open try to finish a replacement that is already
    // complete.
    EXPECT_FALSE(QFile::exists(FileSetJournalPath(QFileInfo(s.paths.StckListPath).absolutePath(),
                                                  QLatin1String(StockListSetName))));
}

TEST_F(StockCatalogueTest, FewerThanTwoItemsOnlyTellThereIsNoPoint)
{
    // No item and one item take the same way out: the message is shown and the index is not
    // rebuilt, which the "old index" bytes prove.
    for (const int items : {0, 1}) {
        QList<StockListRecord> list;
        for (int i = 0; i < items; ++i)
            list << item("Z9", "WA", "Pump", "WP");
        catalogue(list);
        writeBytes(s.paths.StckIndxPath, "old index");
        t.dialogs.answer(Answer::Ok, QStringLiteral("There is no point at this time"));
        EXPECT_EQ(SortAndIndexStockList(s, items).result, StockSortOutcome::NothingToSort);
        EXPECT_EQ(ReadBytes(s.paths.StckIndxPath), QByteArray("old index")) << items;
        EXPECT_EQ(t.dialogs.pending(), 0);
    }
}

// Entries by part number and description; the kinds follow the first filled number.
TEST(StockIndexBuild, EachItemGivesItsNumbersAndItsDescription)
{
    struct Case {
        const char* name;
        StockListRecord item;
        QStringList entries;
    };
    // Of the three numbers the first one filled gets kind Y and the others N, while the
    // description gets S. The entries are listed in key order and not in the order of the fields,
    // so IND1 comes before OEM1 even where OEM1 is the controlling number.
    const Case cases[] = {
        {"three numbers", StockItem("OEM1", "Valve", "IND1", "OT1"),
         {"IND1/N/1", "OEM1/Y/1", "OT1/N/1", "Valve/S/1"}},
        {"only the third", StockItem("", "Valve", "", "OT1"), {"OT1/Y/1", "Valve/S/1"}},
        {"second and third", StockItem("", "Valve", "IND1", "OT1"), {"IND1/Y/1", "OT1/N/1", "Valve/S/1"}},
    };
    for (const Case& c : cases) {
        const StockIndexBuild build = BuildStockIndex(c.item.toRecord(), nullptr);
        EXPECT_EQ(entriesOf(build.index), c.entries) << c.name;
        EXPECT_TRUE(build.duplicates.isEmpty()) << c.name;
    }
}

// The key holds 16 characters, so both descriptions are cut to "Thermostat, defr" and the rest has
// to go into the entry's text.
TEST(StockIndexBuild, DescriptionEntriesCarryTheirTailAndTheLastNumberAndSortByTheWholeText)
{
    const QByteArray list = StockItem("P1", "Thermostat, defrost kit B", "R12").toRecord() +
                            StockItem("P2", "Thermostat, defrost kit A").toRecord();
    const QByteArray index = BuildStockIndex(list, nullptr).index;
    // The item of record 2 comes first because its description ends in A and the other in B. That
    // letter is stored in neither entry, so the order has to be settled on the full description
    // before it is cut.
    ASSERT_EQ(entriesOf(index), (QStringList{"P1/Y/1", "P2/Y/2", "R12/N/1", "Thermostat, defr/S/2",
                                             "Thermostat, defr/S/1"}));
    // The 18 characters are the next 6 of the description, "ost ki", followed by the item's last
    // filled number R12 padded to 12. An entry for a part number carries the first 18 characters
    // of the description instead, as the next line shows.
    EXPECT_EQ(RecordOf<StockListIndexRecord>(index, 5).Text, QStringLiteral("ost kiR12         "));
    EXPECT_EQ(RecordOf<StockListIndexRecord>(index, 1).Text, QStringLiteral("Thermostat, defros"));
}

TEST(StockIndexBuild, EachExtraItemUnderOneControllingNumberIsOneWarning)
{
    struct Case {
        const char* name;
        QList<StockListRecord> items;
        QStringList duplicates;
    };
    // Three items under one number give two warnings, one for each item beyond the first, and
    // letter case does not tell numbers apart. The third item of "three" has no first number, so
    // its x is the controlling one and counts. In the last case X is only a further number of the
    // second item, which is no duplicate. The numbers are returned at their full width of 16.
    const Case cases[] = {
        {"two in other case", {StockItem("ab-1", "One"), StockItem("AB-1", "Two")}, {"AB-1            "}},
        {"three", {StockItem("X", "One"), StockItem("X", "Two"), StockItem("", "Three", "x")},
         {"X               ", "x               "}},
        {"controlling and further", {StockItem("X", "One"), StockItem("Y", "Two", "X")}, {}},
    };
    for (const Case& c : cases) {
        QByteArray list;
        for (const StockListRecord& r : c.items)
            list += r.toRecord();
        EXPECT_EQ(BuildStockIndex(list, nullptr).duplicates, c.duplicates) << c.name;
    }
}

TEST_F(StockCatalogueTest, DuplicateNumbersAreToldWithTheirWarningOnceTheRunIsDone)
{
    // Three items share one number when letter case is ignored, so two warnings are expected, with
    // two beeps. The sort still ends as Done, because duplicates are told and do not stop it.
    catalogue({StockItem("X", "One"), StockItem("x", "Two"), StockItem("X", "Three")});
    t.dialogs.answer(Answer::Ok, QStringLiteral("You have multiple items listed under PartNumber 'X               '"))
        .answer(Answer::Ok, QStringLiteral("You have multiple items listed under PartNumber"));
    const StockSortOutcome outcome = SortAndIndexStockList(s, 3);
    EXPECT_EQ(outcome.result, StockSortOutcome::Done);
    EXPECT_EQ(t.dialogs.transcript().at(0).title, QStringLiteral("-----WARNING!-----:"));
    EXPECT_EQ(sound.beeps, 2);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// Do Sort/Index over the sample catalogue: it is in order already, so StckList and
// StckAux stay byte for byte, and the index comes out as the sample's.
TEST_F(StockCatalogueTest, TheSampleCatalogueSortsToItselfAndIndexesToTheSampleIndex)
{
    const QByteArray list = sampleNetData("StckList");
    const QByteArray aux = sampleNetData("StckAux");
    ASSERT_FALSE(list.isEmpty());
    writeBytes(s.paths.StckListPath, list);
    writeBytes(s.paths.StckAuxPath, aux);
    // The index starts with other content, so finding the sample's bytes in it afterwards proves
    // that it was written anew.
    writeBytes(s.paths.StckIndxPath, "stale");
    EXPECT_EQ(SortAndIndexStockList(s, list.size() / StockListRecord::Length).result, StockSortOutcome::Done);
    EXPECT_EQ(ReadBytes(s.paths.StckListPath), list);
    EXPECT_EQ(ReadBytes(s.paths.StckAuxPath), aux);
    EXPECT_EQ(ReadBytes(s.paths.StckIndxPath), sampleNetData("StckIndx"));
    // The index's read view gives the new index at the next search.
    StockListFilesOpen open(s.catalogue);
    EXPECT_GE(FindStockListIndexRange(s.catalogue, QStringLiteral("de-4471")).count, 1);
}

TEST_F(StockCatalogueTest, ACatalogueTooLargeToIndexIsRefusedBeforeAnythingIsWritten)
{
    const QByteArray one = StockItem("P", "Item").toRecord();
    QByteArray list;
    // One item more than the limit is the smallest catalogue that has to be refused. Reserving the
    // whole size first spares the repeated growing of a large array.
    list.reserve(one.size() * (MostStockItems + 1));
    for (qint64 i = 0; i <= MostStockItems; ++i)
        list += one;
    writeBytes(s.paths.StckListPath, list);
    writeBytes(s.paths.StckIndxPath, "old index");
    t.dialogs.answer(Answer::Ok, QStringLiteral("Encountered error # 6 (Overflow) while attempting to sort"));
    EXPECT_EQ(SortAndIndexStockList(s, MostStockItems + 1).result, StockSortOutcome::Failed);
    EXPECT_EQ(t.dialogs.transcript().last().title, QStringLiteral("WARNING, TASK NOT COMPLETED ! ! !"));
    EXPECT_EQ(ReadBytes(s.paths.StckListPath), list);
    EXPECT_EQ(ReadBytes(s.paths.StckIndxPath), QByteArray("old index"));
}

// A failure while the new files are written leaves both shared files as they were and
// names the file; nothing is left for the next open to finish.
TEST_F(StockCatalogueTest, AFailedReplacementLeavesBothFilesAsTheyWere)
{
    // The items are out of order on purpose, WA before AA, so a sort that went through would
    // change both files and the comparison below could not pass by chance.
    catalogue({item("B", "WA", "Pump", "WP"), item("A", "AA", "Fan", "WP")}, {supplement("vb"), supplement("va")});
    const QByteArray list = ReadBytes(s.paths.StckListPath);
    const QByteArray aux = ReadBytes(s.paths.StckAuxPath);
    // A folder under the name of the temporary file cannot be opened for writing, which makes the
    // second of the two files fail. The entry inside it keeps the folder from being removed as an
    // empty one.
    const QString blocker = QFileInfo(s.paths.StckAuxPath).absolutePath() + QStringLiteral("/.StckAux.new");
    ASSERT_TRUE(QDir().mkpath(blocker + QStringLiteral("/x")));
    t.dialogs.answer(Answer::Ok, QStringLiteral(".StckAux.new"));
    EXPECT_EQ(SortAndIndexStockList(s, 2).result, StockSortOutcome::Failed);
    EXPECT_EQ(ReadBytes(s.paths.StckListPath), list);
    EXPECT_EQ(ReadBytes(s.paths.StckAuxPath), aux);
    // The list's own temporary file must be gone too, although the failure came from the
    // supplements.
    EXPECT_FALSE(QFile::exists(QFileInfo(s.paths.StckListPath).absolutePath() + QStringLiteral("/.StckList.new")));
    EXPECT_FALSE(QFile::exists(FileSetJournalPath(QFileInfo(s.paths.StckListPath).absolutePath(),
                                                  QLatin1String(StockListSetName))));
}

// A station killed between the two renames leaves its list: the next open of the
// stock list files finishes it, so StckList and StckAux are never seen out of step.
TEST_F(StockCatalogueTest, AnInterruptedReplacementIsFinishedByTheNextOpen)
{
    catalogue({item("OLD", "WA", "Pump", "WP")}, {supplement("old")});
    const QString folder = QFileInfo(s.paths.StckListPath).absolutePath();
    const QString auxTemporary = folder + QStringLiteral("/.StckAux.new");
    // The state after the first rename is built by hand: the new list already stands under its
    // real name and has no temporary file any more, while the new supplements still wait under
    // theirs.
    WriteFile(auxTemporary, QList<StockAuxRecord>{supplement("new")});
    WriteFile(s.paths.StckListPath, QList<StockListRecord>{item("NEW", "WA", "Pump", "WP")});
    // The journal names both pairs, also the one already renamed. Finishing therefore has to
    // accept that .StckList.new is no longer there and still carry out the second rename.
    WriteFileSetJournal(folder, {{folder + QStringLiteral("/.StckList.new"), s.paths.StckListPath},
                                 {auxTemporary, s.paths.StckAuxPath}},
                        QLatin1String(StockListSetName));
    // Reading an item opens the stock list files, and that alone has to complete the replacement;
    // no sort is run here.
    EXPECT_EQ(ReadStockItem(s, 1).Oem.trimmed(), QStringLiteral("NEW"));
    EXPECT_EQ(vendorsOf(ReadBytes(s.paths.StckAuxPath)), QStringList{"new"});
    EXPECT_FALSE(QFile::exists(FileSetJournalPath(folder, QLatin1String(StockListSetName))));
}

TEST_F(StockCatalogueTest, RecordingChecksThePartNumbersAndKeepsWhatTheRowDoesNotShow)
{
    // This item becomes record 2 and carries marks and truck minimums that the typed row does not
    // hold, so the last case can tell whether they outlive a retyped description.
    StockListRecord marked = StockItem("M1", "Marked");
    marked.TruckMark = QStringLiteral("T");
    marked.OtherMark = QStringLiteral("x");
    marked.TruckType1Min = QStringLiteral("SU");
    marked.TruckType3Min = QStringLiteral("3");
    struct Case {
        const char* name;
        qint64 editRecord;
        bool loaded;  // an existing item, given as it stands
        StockListRecord typed;
        StockEntryOutcome::Result result;
        const char* told;  // the title, or nothing
        qint64 written;
    };
    // The file holds two items, so 3 is the first free number. A new item goes there whether 9 or
    // 1 was asked for, and record 1 is not overwritten. The typed r12 is refused because it is the
    // controlling number here and P1's item already has R12, but P1 as a further number of NEW-1
    // passes. An item loaded from the file may keep its own number.
    const Case cases[] = {
        {"no part number", 3, false, StockItem("", "Nothing"), StockEntryOutcome::NoPartNumber, "SORRY", 0},
        {"another item's Ind", 3, false, StockItem("", "Dup", "r12"), StockEntryOutcome::NumberTaken, "HEY!", 0},
        {"own further numbers not checked", 3, false, StockItem("NEW-1", "New", "P1"), StockEntryOutcome::Written,
         nullptr, 3},
        {"its own number again", 1, true, StockItem("P1", "Pump, again"), StockEntryOutcome::Written, nullptr, 1},
        {"past the end goes to the end", 9, false, StockItem("NEW-2", "New"), StockEntryOutcome::Written, nullptr, 3},
        {"a new item counted short goes to the end", 1, false, StockItem("NEW-3", "New"), StockEntryOutcome::Written,
         nullptr, 3},
        {"marks and minimums kept", 2, true, StockItem("M1", "Marked, retyped"), StockEntryOutcome::Written, nullptr,
         2},
    };
    // The files and the dialogs are set up anew for each case, so an item appended by one case
    // cannot change the count or the number check of the next.
    for (const Case& c : cases) {
        catalogue({StockItem("P1", "Pump", "R12"), marked});
        t.dialogs.clear();
        if (c.told)
            t.dialogs.answer(Answer::Ok);
        const QByteArray before = ReadBytes(s.paths.StckListPath);
        const StockListRecord standing = c.loaded ? RecordOf<StockListRecord>(before, int(c.editRecord))
                                                  : StockListRecord();
        // A null pointer means a new item. For an existing one the record as it was loaded goes
        // along, so that it can be compared with what the file holds now.
        const StockEntryOutcome outcome = RecordStockItem(s, c.editRecord, c.loaded ? &standing : nullptr, c.typed);
        EXPECT_EQ(outcome.result, c.result) << c.name;
        EXPECT_EQ(outcome.record, c.written) << c.name;
        EXPECT_EQ(t.dialogs.pending(), 0) << c.name;
        if (c.told)
            EXPECT_EQ(t.dialogs.transcript().last().title, QString::fromLatin1(c.told)) << c.name;
        const QByteArray list = ReadBytes(s.paths.StckListPath);
        if (c.written == 0) {
            EXPECT_EQ(list.size(), 2 * StockListRecord::Length) << c.name;
            continue;
        }
        // The records that were not written must be the same byte for byte. Record n starts at (n
        // - 1) * Length, so record 2 starts one length into the file.
        for (int n = 1; n <= 2; ++n)
            if (n != c.written)
                EXPECT_EQ(list.mid((n - 1) * StockListRecord::Length, StockListRecord::Length),
                          before.mid((n - 1) * StockListRecord::Length, StockListRecord::Length))
                    << c.name << ", record " << n;
        const StockListRecord stored = RecordOf<StockListRecord>(list, int(c.written));
        EXPECT_EQ(stored.Description.trimmed(), c.typed.Description) << c.name;
        EXPECT_EQ(stored.Oem.trimmed(), c.typed.Oem) << c.name;
        // Only the last case writes record 2. The truck mark and the minimums come through, with
        // "3" read back padded to two characters, while OtherMark comes back blank and not as the
        // x it was given.
        if (c.written == 2) {
            EXPECT_EQ(stored.TruckMark, QStringLiteral("T"));
            EXPECT_EQ(stored.OtherMark, QStringLiteral(" "));
            EXPECT_EQ(stored.TruckType1Min, QStringLiteral("SU"));
            EXPECT_EQ(stored.TruckType3Min, QStringLiteral("3 "));
        }
    }
}

// An item loaded into the row is recorded only where it still stands as loaded: a
// sort at another station since then put another item at its number.
TEST_F(StockCatalogueTest, AnItemMovedSinceItWasLoadedIsNotOverwritten)
{
    catalogue({StockItem("P1", "One"), StockItem("P2", "Two")});
    const StockListRecord loaded = RecordOf<StockListRecord>(ReadBytes(s.paths.StckListPath), 2);
    // Writing the items the other way round plays the sort at another station: P2, loaded from
    // record 2, now stands at record 1.
    catalogue({StockItem("P2", "Two"), StockItem("P1", "One")});
    const QByteArray list = ReadBytes(s.paths.StckListPath);
    t.dialogs.answer(Answer::Ok, QStringLiteral("changed or moved at another station"));
    EXPECT_EQ(RecordStockItem(s, 2, &loaded, StockItem("P2", "Two, edited")).result,
              StockEntryOutcome::ChangedMeanwhile);
    EXPECT_EQ(ReadBytes(s.paths.StckListPath), list);
    // The same loaded copy is accepted at record 1, since the item there still matches it. The
    // refusal above therefore depends on the content of the record and not on the age of the copy.
    EXPECT_EQ(RecordStockItem(s, 1, &loaded, StockItem("P2", "Two, edited")).result, StockEntryOutcome::Written);
    EXPECT_EQ(RecordOf<StockListRecord>(ReadBytes(s.paths.StckListPath), 1).Description.trimmed(),
              QStringLiteral("Two, edited"));
}

// Two stations count the catalogue for a new item; the other records its item first,
// at the number both counted. This station's item goes after it, and its number is
// checked against the item just added, which is never overwritten.
TEST_F(StockCatalogueTest, ANewItemCountedBeforeAnotherStationsAdditionGoesAfterIt)
{
    struct Case {
        const char* name;
        const char* oem;  // this station's controlling number
        StockEntryOutcome::Result result;
        QStringList listed;
    };
    const Case cases[] = {
        {"another number", "B1", StockEntryOutcome::Written, {"P1", "P2", "A1", "B1"}},
        {"the other station's number", "a1", StockEntryOutcome::NumberTaken, {"P1", "P2", "A1"}},
    };
    // The second station is built on the first one's test station and works on the same files, so
    // what it records is seen by this one.
    TestStation other(t);
    for (const Case& c : cases) {
        catalogue({StockItem("P1", "One"), StockItem("P2", "Two")});
        t.dialogs.clear();
        // With two items on file both stations arrive at number 3. The other one fills it first,
        // so this station's item has to end up at 4, which is counted + 1.
        const qint64 counted = ReadBytes(s.paths.StckListPath).size() / StockListRecord::Length + 1;
        ASSERT_EQ(RecordStockItem(other.station(), counted, nullptr, StockItem("A1", "Theirs")).result,
                  StockEntryOutcome::Written);
        if (c.result == StockEntryOutcome::NumberTaken)
            t.dialogs.answer(Answer::Ok);
        // In the second case a1 differs from the other station's A1 only in letter case. It is
        // refused although the number was still free when the items were counted, so the check has
        // to read the list as it stands now.
        const StockEntryOutcome outcome = RecordStockItem(s, counted, nullptr, StockItem(c.oem, "Ours"));
        EXPECT_EQ(outcome.result, c.result) << c.name;
        EXPECT_EQ(outcome.record, c.result == StockEntryOutcome::Written ? counted + 1 : 0) << c.name;
        EXPECT_EQ(t.dialogs.pending(), 0) << c.name;
        EXPECT_EQ(listed(), c.listed) << c.name;
    }
}

// The carry renames exactly the old number, in the whole list (units appended after
// the last sort too) and in the journal, in any letter case; longer numbers keep theirs.
TEST_F(StockCatalogueTest, TheCarryRenamesUnitsAndMovementsOfExactlyTheOldNumber)
{
    // AB-10 begins with the old number and must stay. The last unit, ab-1, stands after ZZ and so
    // out of order, where a search that relies on the sort would miss it.
    WriteFile(s.paths.IListPath, QList<InventoryListRecord>{Unit("OF", "AB-1", 5), Unit("OF", "AB-10", 5),
                                                            Unit("JS", "ZZ", 5), Unit("JS", "ab-1", 7)});
    WriteFile(s.paths.IJrnlPath, QList<InventoryJournalRecord>{Movement("AB-1", "ABC", "OF", 2, 10),
                                                               Movement("AB-10", "OF", "JS", 1, 5),
                                                               Movement("Ab-1", "OF", "JS", 1, 5)});
    const CarryOutcome outcome = CarryControllingNumber(s, QStringLiteral("AB-1"), QStringLiteral("NEW-7"));
    EXPECT_EQ(outcome.units, 2);
    EXPECT_EQ(outcome.movements, 2);
    const QByteArray list = ReadBytes(s.paths.IListPath);
    QStringList parts;
    for (int n = 1; n <= 4; ++n)
        parts << RecordOf<InventoryListRecord>(list, n).PartNumber.trimmed();
    EXPECT_EQ(parts, (QStringList{"NEW-7", "AB-10", "ZZ", "NEW-7"}));
    // The cost and, below, the quantity show that only the part number of a renamed record
    // changes.
    EXPECT_EQ(RecordOf<InventoryListRecord>(list, 4).Cost, 7.0f);
    const QByteArray journal = ReadBytes(s.paths.IJrnlPath);
    QStringList moved;
    for (int n = 1; n <= 3; ++n)
        moved << RecordOf<InventoryJournalRecord>(journal, n).PartNumber.trimmed();
    EXPECT_EQ(moved, (QStringList{"NEW-7", "AB-10", "NEW-7"}));
    EXPECT_EQ(RecordOf<InventoryJournalRecord>(journal, 1).Quantity, 2);
}

TEST_F(StockCatalogueTest, TheOrphanCountTakesEveryNumberBeginningWithTheText)
{
    WriteFile(s.paths.IListPath, QList<InventoryListRecord>{Unit("OF", "AB-1", 5), Unit("OF", "AB-10", 5),
                                                            Unit("JS", "AC", 5)});
    // Unlike the carry, this count goes by the beginning of the number, so AB-1 takes in AB-10 as
    // well and gives 2. A text that no number begins with gives 0.
    EXPECT_EQ(CountUnitsBeginning(s, QStringLiteral("AB-1")), 2);
    EXPECT_EQ(CountUnitsBeginning(s, QStringLiteral("AC")), 1);
    EXPECT_EQ(CountUnitsBeginning(s, QStringLiteral("X")), 0);
}

// Ten items have only eight supplements, so the two files differ in length. Taking out record 5
// from both leaves nine items and seven supplements, with v6 moving up to record 5 beside P6.
TEST_F(StockCatalogueTest, DeletingItemFiveOfTenKeepsTheSupplementsInStep)
{
    QList<StockListRecord> items;
    QList<StockAuxRecord> aux;
    QStringList oems, vendors;
    for (int i = 1; i <= 10; ++i) {
        // The text behind qPrintable lives until the end of this statement, which is long enough
        // for StockItem to build the record from it.
        items << StockItem(qPrintable(QStringLiteral("P%1").arg(i)), "Item");
        if (i <= 8)
            aux << supplement(QStringLiteral("v%1").arg(i));
        if (i != 5) {
            oems << QStringLiteral("P%1").arg(i);
            if (i <= 8)
                vendors << QStringLiteral("v%1").arg(i);
        }
    }
    catalogue(items, aux);
    const QByteArray list = ReadBytes(s.paths.StckListPath);
    // The item as it was shown goes along with its number, and items[4] is record 5. The list from
    // before the deletion must then be found whole in the backup file.
    EXPECT_EQ(DeleteStockCatalogueItem(s, 5, items[4]), StockDeletion::Deleted);
    EXPECT_EQ(listed(), oems);
    EXPECT_EQ(vendorsOf(ReadBytes(s.paths.StckAuxPath)), vendors);
    EXPECT_EQ(ReadBytes(StockListBackupPath(s)), list);
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
}

TEST_F(StockCatalogueTest, AnItemChangedSinceItWasShownIsNotDeleted)
{
    catalogue({StockItem("P1", "Item"), StockItem("P2", "Item")});
    const QByteArray list = ReadBytes(s.paths.StckListPath);
    t.dialogs.answer(Answer::Ok, QStringLiteral("changed at another station"));
    // Record 2 holds P2 while the caller was shown P1, so the deletion is refused and the list
    // stays as it was. Going by the number alone would have removed the wrong item.
    EXPECT_EQ(DeleteStockCatalogueItem(s, 2, StockItem("P1", "Item")), StockDeletion::ChangedMeanwhile);
    EXPECT_EQ(ReadBytes(s.paths.StckListPath), list);
}

} // namespace catalogue_test
} // namespace wf
