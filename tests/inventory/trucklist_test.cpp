#include "inventory/trucklist.h"

#include "inventory/minimums.h"
#include "inventory/stocksupplement.h"
#include "inventory_fixture.h"
#include "platform/dialogs.h"

#include <QFile>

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

} // namespace truck_list_test
} // namespace wf
