/*
 * Checks how the number of units a location must hold follows from the stock item, the technician
 * list and the Trucks file. A test writes a Trucks file or leaves it out, has GetTruckInfo read it
 * into a TruckTable, then looks a location up with lookUp() and compares the minimum and the truck
 * texts. Messages run through a queue: an expected dialog is answered before the call that raises
 * it, and pending() at 0 shows that it came. The last tests cover quantity texts, refused file
 * lines and the size check of the index.
 */
#include "inventory/minimums.h"

#include "core/station.h"
#include "files/stafftables.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::TestStation;

// A failed ASSERT leaves this helper and not the calling test, which would go on. The file is
// closed and flushed when out goes out of scope, so GetTruckInfo can read it right after.
void writeTrucks(Station& s, const QByteArray& bytes)
{
    QFile out(s.paths.TrucksPath);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

// S 4, T 2, type minimums 3, 5 and 7.
StockListRecord item()
{
    StockListRecord r;
    r.Oem = QStringLiteral("WP100");
    r.Sto = QStringLiteral("4");
    r.Trk = QStringLiteral("2");
    r.TruckType1Min = QStringLiteral("3");
    r.TruckType2Min = QStringLiteral("5");
    r.TruckType3Min = QStringLiteral("7");
    return r;
}

struct Lookup {
    TruckTable table;
    QString type;
    qint16 minimum;
};

// The table comes in by value, so the truck texts written during a lookup stay in the returned
// copy and one table serves many lookups. The type goes in as given and holds the found one
// afterwards; GetMinRqrd reads it, which is why it runs second.
Lookup lookUp(Station& s, TruckTable table, const QString& location, const QString& given = QString())
{
    Lookup l{std::move(table), given, 0};
    GetTruckVariablesPerItem(s, l.table, location, l.type);
    l.minimum = GetMinRqrd(s, l.table, item(), location, l.type, TrucksFileFound(s));
    return l;
}

class Minimums : public ::testing::Test {
protected:
    // Three technicians: the factor in the net-wide minimum when there is no Trucks file.
    void SetUp() override { FillTechList(s.techs, QStringLiteral("Greg Ross, Tina Sole, Ann Lee")); }
    TestStation t;
    // Bound to t's station, so t has to be declared first.
    Station& s = t.station();
};

TEST_F(Minimums, WithoutATrucksFileEveryTruckIsStandardAndTheBusinessHasOnePerTechnician)
{
    const TruckTable table = GetTruckInfo(s);
    EXPECT_EQ(table.TruckTypeCount, 0);
    EXPECT_EQ(lookUp(s, table, QStringLiteral("AL")).minimum, 4 + 3 * 2);
    EXPECT_EQ(lookUp(s, table, QStringLiteral("OF")).minimum, 4);
    for (const QString& given : {QString(), QStringLiteral("3"), QStringLiteral("Abort")}) {
        const Lookup truck = lookUp(s, table, QStringLiteral("TS"), given);
        EXPECT_EQ(truck.type, given);
        EXPECT_EQ(truck.minimum, 2) << given.toStdString();
        EXPECT_TRUE(truck.table.TruckCaption.isEmpty());
    }
}

TEST_F(Minimums, TypeNamesWithoutTrucksMakeNoLookupAndNoTrucksForTheBusiness)
{
    writeTrucks(s, "Refrigeration, Laundry \r\n");
    const TruckTable table = GetTruckInfo(s);
    EXPECT_EQ(table.TruckTypeCount, 2);
    EXPECT_EQ(table.TruckCount, 0);
    const Lookup truck = lookUp(s, table, QStringLiteral("TS"));
    EXPECT_TRUE(truck.type.isEmpty());
    EXPECT_EQ(truck.minimum, 2);
    // The file exists, so the one-per-technician rule is off, and with no trucks listed the
    // storeroom's 4 is the whole minimum.
    EXPECT_EQ(lookUp(s, table, QStringLiteral("AL")).minimum, 4);
}

TEST_F(Minimums, ATypeTwoTruckTakesItsTypesMinimumAndCountsForTheBusiness)
{
    writeTrucks(s, "Refrigeration, Laundry \r\nVan, 0, GR, 7XYZ123, 1FT\r\nReefer, 2, TS\r\n");
    const TruckTable table = GetTruckInfo(s);
    EXPECT_EQ(table.TrucksPerType, (std::array<qint16, 4>{1, 0, 1, 0}));
    EXPECT_EQ(table.TruckTypeNames[0], QStringLiteral("Standard"));

    const Lookup reefer = lookUp(s, table, QStringLiteral("ts"));
    EXPECT_EQ(reefer.type, QStringLiteral("2"));
    EXPECT_EQ(reefer.table.TruckDescription, QStringLiteral("Reefer"));
    EXPECT_EQ(reefer.table.TruckTypeName, QStringLiteral("Laundry"));
    EXPECT_EQ(reefer.table.TruckCaption, QStringLiteral(", Reefer, Type Laundry"));
    EXPECT_EQ(reefer.minimum, 5);
    EXPECT_EQ(lookUp(s, table, QStringLiteral("GR")).minimum, 2);
    // 4 for the storeroom, 2 for the standard Van and 5 for the type 2 Reefer; the third
    // technician has no truck and adds nothing.
    EXPECT_EQ(lookUp(s, table, QStringLiteral("AL")).minimum, 4 + 2 + 5);

    // The office after a truck: no caption.
    TruckTable after = reefer.table;
    QString type;
    GetTruckVariablesPerItem(s, after, QStringLiteral("OF"), type);
    EXPECT_TRUE(after.TruckCaption.isEmpty());
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
}

TEST_F(Minimums, ATechnicianWithoutATruckAbortsOnceAndAGivenTypeStands)
{
    writeTrucks(s, "Refrigeration\r\nReefer, 1, TS\r\n");
    const TruckTable table = GetTruckInfo(s);
    t.dialogs.answer(Answer::Ok, QStringLiteral("Unable to find a truck assignment for this technician."));
    const Lookup missing = lookUp(s, table, QStringLiteral("GR"));
    EXPECT_EQ(missing.type, QStringLiteral("Abort"));
    EXPECT_EQ(missing.minimum, 0);
    EXPECT_EQ(t.dialogs.transcript().size(), 1);

    const Lookup given = lookUp(s, table, QStringLiteral("AL"), QStringLiteral("1"));
    EXPECT_EQ(given.minimum, 4 + 3);
    // A given type skips the search, so GR gets type 1's minimum of 3 and no second message.
    const Lookup kept = lookUp(s, table, QStringLiteral("GR"), QStringLiteral("1"));
    EXPECT_EQ(kept.type, QStringLiteral("1"));
    EXPECT_EQ(kept.minimum, 3);
    EXPECT_EQ(t.dialogs.transcript().size(), 1);
}

TEST(StockQuantityTextTest, SupplyMarksCountOneAndNumbersTheirLeadingValue)
{
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const std::pair<const char*, qint16> cases[] = {{"SU", 1}, {"su", 1}, {" 3", 3}, {"3 ", 3}, {"  ", 0},
                                                    {"", 0},   {"x4", 0}, {"12", 12}, {"2.5", 2}, {"3.5", 4}};
    for (const auto& [text, units] : cases)
        EXPECT_EQ(IntrprtStkQty(QString::fromLatin1(text)), units) << text;
}

// Each refused line is told with its number; the rest of the file is read.
TEST_F(Minimums, RefusedTrucksLinesAreToldByNumberAndReadingGoesOn)
{
    QByteArray file = "One, Two, Three, Four\r\nBad, x, AA\r\nOdd, 9, BB\r\n";
    for (int k = 0; k < 13; ++k)
        file += "Van " + QByteArray::number(k) + ", 1, C" + QByteArray::number(k % 10) + "\r\n";
    file += "Extra, 0, ZZ\r\n";
    writeTrucks(s, file);
    for (const int line : {1, 2, 3, 17})
        t.dialogs.answer(Answer::Ok, QStringLiteral("  (line %1)").arg(line));
    const TruckTable table = GetTruckInfo(s);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.dialogs.transcript().first().title, QString::fromLatin1(TrucksFaultTitle));
    EXPECT_TRUE(t.dialogs.transcript().first().text.startsWith(TrucksFaultMessage(s.paths.TrucksPath)));
    EXPECT_EQ(table.TruckTypeCount, 4);
    EXPECT_EQ(table.TruckTypeNames[3], QStringLiteral("Three"));
    EXPECT_EQ(table.TruckCount, 15);
    EXPECT_EQ(table.TruckTypes[1], 0);
    // Bad falls back to type 0 and the thirteen vans are type 1; Odd's type 9 has no slot, so the
    // sum is 14 for 15 trucks.
    EXPECT_EQ(table.TrucksPerType, (std::array<qint16, 4>{1, 13, 0, 0}));

    // The truck of type 9 is looked up without failing.
    const Lookup odd = lookUp(s, table, QStringLiteral("BB"));
    EXPECT_EQ(odd.type, QStringLiteral("9"));
    EXPECT_TRUE(odd.table.TruckCaption.isEmpty());
    EXPECT_EQ(odd.minimum, 0);

    // An empty file lacks its line of type names.
    writeTrucks(s, QByteArray());
    t.dialogs.answer(Answer::Ok, QStringLiteral("  (line 1)"));
    EXPECT_EQ(GetTruckInfo(s).TruckTypeCount, 0);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(Minimums, AnIndexOfOneRecordCountsAsMissing)
{
    for (const int bytes : {0, 48, 96}) {
        QFile out(s.paths.StckIndxPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(bytes, ' '));
        // Closed before the check, so the bytes are in the file when its size is judged; 48 of
        // them are one record.
        out.close();
        if (bytes <= 48)
            t.dialogs.answer(Answer::Ok, QStringLiteral("'Catalog of Stocking Parts'"));
        EXPECT_EQ(AreIndexesThere(s), bytes > 48) << bytes;
        EXPECT_EQ(t.dialogs.pending(), 0);
    }
}

} // namespace
} // namespace wf
