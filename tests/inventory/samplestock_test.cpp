/*
 * One test copies the sample's seven stock files to the paths of a test station and then checks
 * them against each other. The copies come first because the station's own functions read the
 * files at those paths, while the expected values are cut straight from the sample's bytes. The
 * checks go from items and supplements to the index, then from units to journal and trucks, and
 * end with a Sort/Check that must leave the unit list byte for byte. Record numbers count from 1
 * and the lists from 0, hence the n + 1 and first - 1 throughout.
 */
#include "core/catalogue.h"
#include "core/station.h"
#include "core/text.h"
#include "files/stafftables.h"
#include "files/stockfiles.h"
#include "inventory/inventorysort.h"
#include "inventory/minimums.h"
#include "inventory/stockuse.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

#include <map>

namespace wf {
namespace {

using test::TestStation;

QByteArray sampleNetData(const char* name)
{
    QFile in(QStringLiteral(WF_SAMPLE_DIR "/server/Wf/Netdata/") + QLatin1String(name));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Cuts the bytes into consecutive records of Record::Length. A tail shorter than one record is
// dropped, so two and a half records give two.
template <typename Record>
QList<Record> recordsOf(const QByteArray& bytes)
{
    QList<Record> records;
    for (qsizetype at = 0; at + Record::Length <= bytes.size(); at += Record::Length)
        records << Record::fromRecord(bytes.mid(at, Record::Length));
    return records;
}

// The sample's stock files, read through the codecs on a station of the sample's
// technicians, hold together: the catalogue and the units as their sorts leave them,
// the index as Do Sort/Index writes it, every unit's part, supplier and location known.
TEST(SampleStockTest, TheSampleStockReadsBackAndHoldsTogether)
{
    TestStation t;
    Station& s = t.station();
    FillTechList(s.techs, QStringLiteral("Rick Moreno, Lena Ortiz, Sam Webb"));
    const std::pair<const char*, const QString*> files[] = {
        {"StckList", &s.paths.StckListPath}, {"StckAux", &s.paths.StckAuxPath}, {"StckIndx", &s.paths.StckIndxPath},
        {"SpplrLst", &s.paths.SpplrLstPath}, {"IList", &s.paths.IListPath},     {"IJrnl", &s.paths.IJrnlPath},
        {"Trucks", &s.paths.TrucksPath}};
    for (const auto& [name, path] : files) {
        const QByteArray bytes = sampleNetData(name);
        // A sample file that cannot be opened comes back as no bytes, so this stops the test by
        // name before the later comparisons could run on empty lists.
        ASSERT_FALSE(bytes.isEmpty()) << name;
        // The file lives only for one pass of the loop, so its destructor flushes and closes it
        // before a station function reads the path.
        QFile out(*path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    const QList<StockListRecord> items = recordsOf<StockListRecord>(sampleNetData("StckList"));
    ASSERT_GE(items.size(), 10);
    // Comparing neighbours is enough to prove the whole order. The make is looked at only when
    // type and description are equal, and equal makes are allowed.
    for (qsizetype n = 1; n < items.size(); ++n) {
        const StockListRecord& a = items[n - 1];
        const StockListRecord& b = items[n];
        const int type = CompareStockTexts(a.Tp, b.Tp);
        const int description = CompareStockTexts(a.Description, b.Description);
        EXPECT_TRUE(type < 0 || (type == 0 && (description < 0 || (description == 0 &&
                                                                   CompareStockTexts(a.Mk, b.Mk) <= 0))))
            << n;
    }
    int withSupplement = 0;
    for (qsizetype n = 0; n < items.size(); ++n) {
        if (items[n].OtherMark != QLatin1String("O"))
            continue;
        ++withSupplement;
        EXPECT_FALSE(ReadStockAux(s, qint32(n + 1)).BestVendor.trimmed().isEmpty()) << n + 1;
    }
    // Without a single marked item the loop above would pass without having checked a supplement.
    EXPECT_GT(withSupplement, 0);

    // Every controlling number is found through the index as its item's "Y" entry.
    const QList<StockListIndexRecord> index = recordsOf<StockListIndexRecord>(sampleNetData("StckIndx"));
    for (qsizetype n = 1; n < index.size(); ++n)
        EXPECT_LE(CompareStockTexts(index[n - 1].Key, index[n].Key), 0) << n;
    for (qsizetype n = 0; n < items.size(); ++n) {
        // The number is padded with blanks to the full key width, so a longer number that begins
        // with the same text does not count as a match.
        const QString part = ControllingPartNumber(items[n]);
        StockListFilesOpen open(s.catalogue);
        const StockRange range =
            FindStockListIndexRange(s.catalogue, part.leftJustified(StockListIndexRecord::KeyWidth, QLatin1Char(' ')));
        // This has to end the test on failure, since range.first is used as a position in the
        // index right below.
        ASSERT_EQ(range.count, 1) << part.toStdString();
        EXPECT_EQ(index[range.first - 1].Kind, QStringLiteral("Y"));
        EXPECT_EQ(index[range.first - 1].StockRecord, n + 1);
    }

    // The units: their suppliers listed, their count per part what the journal moved in.
    QStringList suppliers;
    for (const SupplierListEntry& e : ReadSupplierList(s))
        suppliers << e.Abbreviation.trimmed();
    EXPECT_EQ(suppliers.size(), 2);
    std::map<QString, int> onHand, journaled;
    for (const InventoryListRecord& unit : recordsOf<InventoryListRecord>(sampleNetData("IList"))) {
        EXPECT_TRUE(suppliers.contains(unit.Supplier.trimmed())) << unit.Supplier.toStdString();
        ++onHand[unit.PartNumber.trimmed()];
    }
    // Only movements from a listed supplier to OF add to the count, each by its quantity: one
    // movement of 2 has to be matched by two unit records.
    for (const InventoryJournalRecord& m : recordsOf<InventoryJournalRecord>(sampleNetData("IJrnl")))
        if (TrimBlanks(m.To) == QLatin1String("OF") && suppliers.contains(TrimBlanks(m.From)))
            journaled[m.PartNumber.trimmed()] += m.Quantity;
    // The maps compare by part and by count, so a part found on one side only fails as well.
    EXPECT_EQ(onHand, journaled);

    // The trucks read without a fault; Sort/Check finds nothing to tell and leaves the
    // sorted list as it is.
    const TruckTable trucks = GetTruckInfo(s);
    EXPECT_EQ(trucks.TruckCount, 3);
    EXPECT_EQ(trucks.TruckTypeCount, 2);
    QString type;
    TruckTable table = trucks;
    GetTruckVariablesPerItem(s, table, QStringLiteral("LO"), type);
    EXPECT_EQ(type, QStringLiteral("1"));
    const InventorySortOutcome outcome = SortCheckInventory(s);
    EXPECT_TRUE(outcome.orphanedParts.isEmpty());
    EXPECT_EQ(outcome.invalidUnits, 0);
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
    QFile list(s.paths.IListPath);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll(), sampleNetData("IList"));
}

} // namespace
} // namespace wf
