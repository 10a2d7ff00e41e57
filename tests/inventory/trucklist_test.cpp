#include "inventory/trucklist.h"

#include "core/errors.h"
#include "inventory/minimums.h"
#include "inventory/stocksupplement.h"
#include "inventory_fixture.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>

namespace wf {
namespace truck_list_test {

using namespace test;

class TruckListTest : public InventoryTest {};

// Line 1 keeps each name in its place: the Type 1 name as typed, the further names up
// to the last one given, a blank one in between written empty, then one blank.
TEST_F(TruckListTest, TheTypeLineKeepsEachNameInItsPlace)
{
    struct Case {
        std::array<QString, 3> names;
        const char* line;
    };
    const Case cases[] = {
        {{"Reefer", "", ""}, "Reefer "},
        {{"Reefer", "Laundry", "  "}, "Reefer, Laundry "},
        {{"Reefer", " ", "Dryer"}, "Reefer, , Dryer "},
        {{"Reefer", "Laundry", "Dryer"}, "Reefer, Laundry, Dryer "},
        {{"", "", ""}, " "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TruckTypeLine(c.names), QString::fromLatin1(c.line)) << c.line;
        TruckListContent content;
        content.typeNames = c.names;
        WriteRecords(s.paths.TrucksPath, {TrucksFileContent(content)});
        const TruckListRead read = ReadTruckList(s);
        ASSERT_EQ(read.result, TruckListRead::Read) << c.line;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(read.content.typeNames[size_t(i)], c.names[size_t(i)].trimmed()) << c.line << " " << i;
    }
}

// Written with two listings for JS, the file reads back in the inventory: the first
// listing decides JS's truck type; a hand-edited line comes back into the list as it
// stands.
TEST_F(TruckListTest, TheFirstOfTwoListingsDecidesTheTechniciansTruck)
{
    TruckListContent content;
    content.typeNames = {QStringLiteral("Reefer"), QStringLiteral("Laundry"), QString()};
    content.listings = QStringList{QStringLiteral("Cold van, 1, JS"), QStringLiteral("Wash van, 2, js, 7WRN, 1WF"),
                                   QStringLiteral("Spare truck, 0, AB")};
    ASSERT_EQ(SaveTruckList(s, content), TruckListSave::Written);
    EXPECT_EQ(ReadBytes(s.paths.TrucksPath), QByteArray("Reefer, Laundry \r\nCold van, 1, JS\r\n"
                                                        "Wash van, 2, js, 7WRN, 1WF\r\nSpare truck, 0, AB\r\n"));
    TruckTable table = GetTruckInfo(s);
    EXPECT_EQ(table.TrucksPerType, (std::array<qint16, 4>{1, 1, 1, 0}));
    QString type;
    GetTruckVariablesPerItem(s, table, QStringLiteral("JS"), type);
    EXPECT_EQ(type, QStringLiteral("1"));
    EXPECT_EQ(table.TruckCaption, QStringLiteral(", Cold van, Type Reefer"));

    WriteRecords(s.paths.TrucksPath, {QByteArray("Reefer\r\n  odd line ,, x\r\n\r\nlast")});
    const TruckListRead read = ReadTruckList(s);
    EXPECT_EQ(read.content.listings, (QStringList{"  odd line ,, x", "", "last"}));
}

// With no listing the type line alone is written while a type is named; with none
// named the file is removed.
TEST_F(TruckListTest, WithoutListingsTheFileKeepsItsTypesOrGoes)
{
    TruckListContent content;
    content.typeNames[1] = QStringLiteral("Laundry");
    EXPECT_EQ(SaveTruckList(s, content), TruckListSave::Written);
    EXPECT_EQ(ReadBytes(s.paths.TrucksPath), QByteArray(", Laundry \r\n"));
    EXPECT_EQ(GetTruckInfo(s).TruckCount, 0);
    content.typeNames[1] = QStringLiteral("  ");
    EXPECT_EQ(SaveTruckList(s, content), TruckListSave::Removed);
    EXPECT_FALSE(QFile::exists(s.paths.TrucksPath));
    EXPECT_EQ(SaveTruckList(s, content), TruckListSave::Removed);
    EXPECT_EQ(ReadTruckList(s).result, TruckListRead::Missing);
}

// Saving the panel into an item another station has moved meanwhile (a sort, a
// deletion) writes nothing and says so.
TEST_F(TruckListTest, ASupplementForAnItemMovedMeanwhileIsNotWritten)
{
    WriteFile(s.paths.StckListPath, QList<StockListRecord>{StockItem("P1", "One"), StockItem("P2", "Two")});
    const QByteArray before = ReadBytes(s.paths.StckListPath);
    SupplementEntries entries;
    entries.truckMinimums[0] = QStringLiteral("3");
    for (qint64 record : {qint64(1), qint64(3)}) {
        t.dialogs.answer(Answer::Ok, QStringLiteral("changed or moved at another station"));
        EXPECT_EQ(RecordSupplement(s, record, QStringLiteral("P2"), entries), SupplementSave::ChangedMeanwhile);
        EXPECT_EQ(t.dialogs.pending(), 0);
    }
    EXPECT_EQ(ReadBytes(s.paths.StckListPath), before);
    EXPECT_EQ(RecordSupplement(s, 2, QStringLiteral("p2"), entries), SupplementSave::Written);
    EXPECT_EQ(RecordOf<StockListRecord>(ReadBytes(s.paths.StckListPath), 2).TruckMark, QStringLiteral("T"));
}

// The item's marks and its supplement are saved together or not at all: a supplement
// that cannot be written (here the file may not grow past its one record) leaves the
// item's record as it was too, and nothing of the save behind in the folder. Saved,
// the supplement goes to its item's number, the records between left as a write past
// the end leaves them.
TEST_F(TruckListTest, TheItemsMarksAndItsSupplementAreSavedTogetherOrNotAtAll)
{
    WriteFile(s.paths.StckListPath,
              QList<StockListRecord>{StockItem("P1", "One"), StockItem("P2", "Two"), StockItem("P3", "Three")});
    StockAuxRecord first;
    first.BestVendor = QStringLiteral("Kept");
    WriteFile(s.paths.StckAuxPath, QList<StockAuxRecord>{first});
    const QByteArray list = ReadBytes(s.paths.StckListPath);
    const QByteArray aux = ReadBytes(s.paths.StckAuxPath);
    // A replacement's temporaries and its list of renames.
    const auto leftovers = [folder = QFileInfo(s.paths.StckListPath).absoluteDir()] {
        return folder.entryList({QStringLiteral("*.new"), QStringLiteral("*.set")}, QDir::Files | QDir::Hidden);
    };
    SupplementEntries entries;
    entries.truckMinimums[0] = QStringLiteral("2");
    entries.others[2] = QStringLiteral("Vendor");

    struct rlimit kept;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &kept), 0);
    const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit oneRecord = kept;
    oneRecord.rlim_cur = StockAuxRecord::Length;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &oneRecord), 0);
    EXPECT_THROW(RecordSupplement(s, 3, QStringLiteral("P3"), entries), FileError);
    ::setrlimit(RLIMIT_FSIZE, &kept);
    std::signal(SIGXFSZ, ignored);
    EXPECT_EQ(ReadBytes(s.paths.StckListPath), list);
    EXPECT_EQ(ReadBytes(s.paths.StckAuxPath), aux);
    EXPECT_EQ(leftovers(), QStringList());

    ASSERT_EQ(RecordSupplement(s, 3, QStringLiteral("P3"), entries), SupplementSave::Written);
    const StockListRecord item = RecordOf<StockListRecord>(ReadBytes(s.paths.StckListPath), 3);
    EXPECT_EQ(item.TruckMark, QStringLiteral("T"));
    EXPECT_EQ(item.OtherMark, QStringLiteral("O"));
    EXPECT_EQ(item.TruckType1Min.trimmed(), QStringLiteral("2"));
    const QByteArray saved = ReadBytes(s.paths.StckAuxPath);
    ASSERT_EQ(saved.size(), 3 * StockAuxRecord::Length);
    EXPECT_EQ(saved.first(StockAuxRecord::Length), aux);
    EXPECT_EQ(saved.sliced(StockAuxRecord::Length, StockAuxRecord::Length), QByteArray(StockAuxRecord::Length, '\0'));
    EXPECT_EQ(RecordOf<StockAuxRecord>(saved, 3).BestVendor.trimmed(), QStringLiteral("Vendor"));
    EXPECT_EQ(ReadSupplement(s, 3).aux.BestVendor.trimmed(), QStringLiteral("Vendor"));
    EXPECT_EQ(leftovers(), QStringList());
}

} // namespace truck_list_test
} // namespace wf
