/*
 * Checks the fixed-length records of the stock files and the searches that run over them. The
 * layout tests build a record's bytes by hand, compare them with toRecord and read them back
 * through fromRecord. The search tests write such records into a test station's files and query
 * them through its catalogue by part number, location or index key. The range searches need open
 * files and sorted records; they answer with record numbers that start at 1 and with a count that
 * is 0 when nothing matches.
 */
#include "files/stockfiles.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/records.h"
#include "core/station.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::TestStation;

// The last argument makes leftJustified cut as well as pad, so the result has the given width
// whatever the text: "R12" at 10 becomes three characters and seven blanks.
QByteArray blankPadded(const char* text, int width)
{
    return QByteArray(text).leftJustified(width, ' ', true);
}

// Dates, costs and supplier keep their defaults, so a test that tells units apart by cost sets it
// itself.
InventoryListRecord unitOf(const char* location, const char* partNumber)
{
    InventoryListRecord unit;
    unit.Location = QString::fromLatin1(location);
    unit.PartNumber = QString::fromLatin1(partNumber);
    unit.Description = QStringLiteral("unit of ") + unit.PartNumber;
    return unit;
}

TEST(StockRecordLayoutTest, EachRecordIsLaidOutFieldByFieldAndReadsBackAsWritten)
{
    StockListRecord item;
    item.Oem = QStringLiteral("WP12345");
    item.Ind = QStringLiteral("R12");
    item.Othr = QStringLiteral("AM1");
    item.Mk = QStringLiteral("KV");
    item.Tp = QStringLiteral("WA");
    item.Description = QStringLiteral("Drain pump with a long name cut here");
    item.Retail = QStringLiteral("45.00");
    item.Dscnt = QStringLiteral("40");
    item.Trk = QStringLiteral("SU");
    item.Sto = QStringLiteral("4");
    item.TruckMark = QStringLiteral("T");
    item.OtherMark = QStringLiteral("O");
    item.TruckType1Min = QStringLiteral("1");
    item.TruckType2Min = QStringLiteral("2");
    item.TruckType3Min = QStringLiteral("3");
    // The parts add up to 96 bytes: 16 + 10 + 6 + 4 + 28 + 7 + 7 + 12 + 6. The description is cut
    // to 28 characters, the last of them a blank, and the closing six blanks are the reserved
    // bytes.
    const QByteArray itemBytes = blankPadded("WP12345", 16) + blankPadded("R12", 10) + blankPadded("AM1", 6) + "KVWA" +
                                 "Drain pump with a long name " + blankPadded("45.00", 7) + blankPadded("40", 7) +
                                 "SU4 TO1 2 3 " + QByteArray(6, ' ');

    StockListIndexRecord entry;
    entry.Key = QStringLiteral("WP12345");
    entry.Text = QStringLiteral("Drain pump with a long");
    entry.Kind = QStringLiteral("Y");
    entry.StockRecord = 517;
    // The text is cut to 18 characters, and the "S" comes from a field this test leaves at its
    // default. 517 is 0x0205, stored low byte first as 05 02. The whole entry has 48 bytes.
    const QByteArray entryBytes = blankPadded("WP12345", 16) + "Drain pump with a " + "SY" +
                                  QByteArray::fromHex("0502") + QByteArray(10, ' ');

    InventoryListRecord unit = unitOf("jb", "WP12345");
    unit.Description = QStringLiteral("Drain pump with a long name");
    unit.Purchased = toStoredDate(QDate(2026, 12, 15));
    unit.InStockSince = toStoredDate(QDate(2026, 12, 15)) + 0.5;
    unit.Cost = 12.5f;
    unit.ShippingShare = 1.25f;
    unit.Supplier = QStringLiteral("SC");
    // The description is cut to 25 characters. Dates are eight-byte doubles, low byte first: 15
    // December 2026 is day 46371, and the added half day changes only the fifth byte, from 60 to
    // 70. Costs are four-byte floats, 12.5 being 0x41480000. With the closing blanks the record
    // has 72 bytes.
    const QByteArray unitBytes = "jb" + blankPadded("WP12345", 16) + "Drain pump with a long na" +
                                 QByteArray::fromHex("0000000060a4e640") + QByteArray::fromHex("0000000070a4e640") +
                                 QByteArray::fromHex("00004841") + QByteArray::fromHex("0000a03f") + "SC " + "  ";

    InventoryJournalRecord movement;
    movement.PartNumber = QStringLiteral("WP12345");
    movement.From = QStringLiteral("JB");
    movement.To = QStringLiteral("$$");
    movement.Quantity = 1;
    movement.Value = 13.75f;
    movement.MovedOn = toStoredDate(QDate(2026, 12, 15));
    // A location takes three bytes here but two in the unit record, which is why To reads back
    // below as "$$ " with a blank. The sum is 16 + 6 + 2 + 4 + 8 + 4 = 40.
    const QByteArray movementBytes = blankPadded("WP12345", 16) + "JB $$ " + QByteArray::fromHex("0100") +
                                     QByteArray::fromHex("00005c41") + QByteArray::fromHex("0000000060a4e640") +
                                     QByteArray(4, ' ');

    // The hand-built bytes are measured first, so a slip in the expected text stops the test here
    // and does not show up as a layout mismatch.
    ASSERT_EQ(itemBytes.size(), StockListRecord::Length);
    ASSERT_EQ(entryBytes.size(), StockListIndexRecord::Length);
    ASSERT_EQ(unitBytes.size(), InventoryListRecord::Length);
    ASSERT_EQ(movementBytes.size(), InventoryJournalRecord::Length);
    EXPECT_EQ(item.toRecord(), itemBytes);
    EXPECT_EQ(entry.toRecord(), entryBytes);
    EXPECT_EQ(unit.toRecord(), unitBytes);
    EXPECT_EQ(movement.toRecord(), movementBytes);

    // The comparison goes through the bytes because texts can come back with their field's blanks
    // and would then differ from the shorter ones set above.
    EXPECT_EQ(StockListRecord::fromRecord(itemBytes).toRecord(), itemBytes);
    EXPECT_EQ(StockListIndexRecord::fromRecord(entryBytes).StockRecord, 517);
    const InventoryListRecord unitBack = InventoryListRecord::fromRecord(unitBytes);
    EXPECT_EQ(unitBack.toRecord(), unitBytes);
    EXPECT_EQ(unitBack.InStockSince, unit.InStockSince);
    EXPECT_FLOAT_EQ(unitBack.ShippingShare, 1.25f);
    const InventoryJournalRecord movementBack = InventoryJournalRecord::fromRecord(movementBytes);
    EXPECT_EQ(movementBack.toRecord(), movementBytes);
    EXPECT_EQ(movementBack.To, QStringLiteral("$$ "));
    // One byte too few, 39 of 40 here and 47 of 48 below, raises a FileError; a short record is
    // not padded.
    EXPECT_THROW(InventoryJournalRecord::fromRecord(movementBytes.left(39)), FileError);
    EXPECT_THROW(StockListIndexRecord::fromRecord(entryBytes.left(47)), FileError);
}

TEST(StockTextOrderTest, TextsCompareTrimmedWithoutCaseAndAPrefixSortsFirst)
{
    const struct {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"wp123", "WP123", 0},       {"  WP123  ", "WP123", 0}, {"AB", "ABC", -1}, {"ABD", "ABC", 1},
        {"", "A", -1},               {"A1", "B", -1},           {"b", "A", 1},     {"", "", 0},
    };
    for (const auto& c : cases) {
        const int result = CompareStockTexts(QString::fromLatin1(c.a), QString::fromLatin1(c.b));
        // The size of the result carries no meaning, so it is reduced to -1, 0 or 1 before the
        // comparison.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " / " << c.b;
    }
    // The explicit length keeps the two zero characters in the string; at the end of a text they
    // are ignored just as blanks are.
    EXPECT_EQ(CompareStockTexts(QString::fromLatin1("AB\0\0", 4), QStringLiteral("ab")), 0);
}

// The framework builds a new fixture object for each test, so each one starts with its own
// TestStation.
class InventorySearchTest : public ::testing::Test {
protected:
    Station& station() { return ts.station(); }

    // Units are written in the order given, which fixes their record numbers: the first is record
    // 1. Nothing is sorted here, so a caller that wants the searches to work must pass the units
    // in part-number order.
    void writeUnits(const std::vector<InventoryListRecord>& units)
    {
        QByteArray bytes;
        for (const InventoryListRecord& unit : units)
            bytes += unit.toRecord();
        ts.writeFile(station().paths.IListPath, bytes);
    }

    StockRange rangeOf(const QString& key)
    {
        // The range search uses files that are already open, so they are opened just for it. The
        // range holds only numbers and stays usable after the close.
        station().catalogue.OpenInventoryFiles();
        const StockRange range = FindInventoryListRange(station().catalogue, key);
        station().catalogue.CloseInventoryFiles();
        return range;
    }

    TestStation ts;
};

TEST_F(InventorySearchTest, TheRangeOfAKeyIsItsRunOfMatchingPartNumbers)
{
    // Records 1 to 3 are "AB" and record 4 is "ABC123". A short key matches whatever begins with
    // it, while a key padded to 16 compares the blanks too and so leaves out "ABC123".
    writeUnits({unitOf("OF", "AB"), unitOf("OF", "AB"), unitOf("JB", "AB"), unitOf("OF", "ABC123"),
                unitOf("OF", "CD-1"), unitOf("--", "WP100"), unitOf("JB", "WP100"), unitOf("OF", "ZZ9")});
    const struct {
        QString key;
        qint64 count;
        qint64 first;
        qint64 last;
    } cases[] = {
        {QStringLiteral("AB"), 4, 1, 4},                      // a prefix: the run starting at record 1
        {QStringLiteral("AB").leftJustified(16), 3, 1, 3},    // padded to the field: exactly "AB"
        {QStringLiteral("abc1"), 1, 4, 4},                    // lower case finds upper case
        {QStringLiteral("wp100"), 2, 6, 7},
        {QStringLiteral("ZZ9"), 1, 8, 8},                     // the last record alone
        {QStringLiteral("CD-2"), 0, 0, 0},
        {QStringLiteral("A"), 4, 1, 4},
        {QStringLiteral("ZZZ"), 0, 0, 0},
    };
    for (const auto& c : cases) {
        const StockRange range = rangeOf(c.key);
        EXPECT_EQ(range.count, c.count) << c.key.toStdString();
        // Without a match only the count is checked; the zeros for first and last in the table are
        // not compared.
        if (c.count > 0) {
            EXPECT_EQ(range.first, c.first) << c.key.toStdString();
            EXPECT_EQ(range.last, c.last) << c.key.toStdString();
        }
    }
}

TEST_F(InventorySearchTest, AnEmptyListFindsNothingAndAUnitAppendedOutOfOrderIsNotSeen)
{
    writeUnits({});
    EXPECT_EQ(rangeOf(QStringLiteral("AB")).count, 0);
    // Record number 0 means no unit was found, since real records start at 1.
    EXPECT_EQ(FindInventoryUnitAtLocation(station(), QStringLiteral("AB"), QStringLiteral("**"), true).recordNumber, 0);
    EXPECT_EQ(CountInventoryUnitsAtLocation(station(), QStringLiteral("AB"), QStringLiteral("**"), true), 0);

    // The last unit breaks the order. A halving search for "AA" turns towards the front, away from
    // record 4, and finds nothing, while "DD" is still found at 2. Code that appends a unit must
    // therefore not rely on the range until the list is sorted again.
    writeUnits({unitOf("OF", "CC"), unitOf("OF", "DD"), unitOf("OF", "EE"), unitOf("OF", "AA")});
    EXPECT_EQ(rangeOf(QStringLiteral("AA")).count, 0);
    EXPECT_EQ(rangeOf(QStringLiteral("DD")).first, 2);
}

TEST_F(InventorySearchTest, UnitsAtALocationAreFoundAndCountedWithinThePartsRunOnly)
{
    InventoryListRecord used = unitOf("--", "WP100");
    used.Cost = 3.5f;
    InventoryListRecord onTruck = unitOf("JB", "WP100");
    onTruck.Cost = 7.25f;
    // The WP100 run is records 2 to 5. JB units stand on both sides of it, and WP1000 in record 6
    // begins with the same text, so a search that leaves the run gives a wrong count.
    writeUnits({unitOf("JB", "AB"), used, onTruck, unitOf("OF", "WP100"), unitOf("jb", "WP100"),
                unitOf("JB", "WP1000"), unitOf("JB", "ZZ")});
    const QString part = QStringLiteral("WP100").leftJustified(16);
    const struct {
        const char* location;
        qint64 first;
        qint64 count;
    } cases[] = {
        {"**", 2, 4},  // the first of the run even though it was used
        {"jb", 3, 2},  // locations compare without case; WP1000 is not in the run
        {"OF", 4, 1},
        {"--", 2, 1},
        {"KL", 0, 0},
    };
    // "**" matches every location and counts the whole run, records 2 to 5; "jb" matches records 3
    // and 5.
    for (const auto& c : cases) {
        const QString location = QString::fromLatin1(c.location);
        const InventoryUnitFound found = FindInventoryUnitAtLocation(station(), part, location, true);
        EXPECT_EQ(found.recordNumber, c.first) << c.location;
        EXPECT_EQ(CountInventoryUnitsAtLocation(station(), part, location, true), c.count) << c.location;
    }
    // The cost of 7.25 belongs to record 3, which shows that the unit's contents come back
    // together with its number.
    EXPECT_FLOAT_EQ(FindInventoryUnitAtLocation(station(), part, QStringLiteral("JB"), true).unit.Cost, 7.25f);
    // Without the padding the key is a prefix, so WP1000 joins the run and the JB units are
    // records 3, 5 and 6.
    EXPECT_EQ(CountInventoryUnitsAtLocation(station(), QStringLiteral("WP100"), QStringLiteral("JB"), true), 3);
    // With the flag set the calls above opened the files themselves and closed them again.
    EXPECT_FALSE(station().catalogue.isOpen(stockfiles::IList));

    // Without the flag the caller's open files are used and left open.
    station().catalogue.OpenInventoryFiles();
    EXPECT_EQ(FindInventoryUnitAtLocation(station(), part, QStringLiteral("OF"), false).recordNumber, 4);
    EXPECT_TRUE(station().catalogue.isOpen(stockfiles::IList));
    station().catalogue.CloseInventoryFiles();
}

TEST_F(InventorySearchTest, TheIndexRangeHalvesAFileOfManyKeysAndASmallIndexMeansNoCatalogue)
{
    EXPECT_FALSE(StockCatalogueIsSetUp(station()));
    StockListIndexRecord entry;
    entry.Key = QStringLiteral("K1");
    // A single entry is not enough for the catalogue to count as set up; the 55 entries written
    // below are.
    ts.writeFile(station().paths.StckIndxPath, entry.toRecord());
    EXPECT_FALSE(StockCatalogueIsSetUp(station()));

    QByteArray bytes;
    for (int i = 1; i <= 52; ++i) {
        // The leading zeros keep K001 to K052 in text order. StockRecord equals the record number,
        // so a found entry can be checked against its position.
        entry.Key = QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0'));
        entry.StockRecord = qint16(i);
        bytes += entry.toRecord();
    }
    // These entries become records 53 to 55, directly behind the K run, so the search for "M" has
    // to reach the end of the file.
    for (int i = 1; i <= 3; ++i) {
        entry.Key = QStringLiteral("M%1").arg(i);
        bytes += entry.toRecord();
    }
    ts.writeFile(station().paths.StckIndxPath, bytes);
    EXPECT_TRUE(StockCatalogueIsSetUp(station()));

    Catalogue& files = station().catalogue;
    files.OpenStockListFiles();
    const StockRange all = FindStockListIndexRange(files, QStringLiteral("k"));
    EXPECT_EQ(all.count, 52);
    EXPECT_EQ(all.first, 1);
    EXPECT_EQ(all.last, 52);
    const StockRange one = FindStockListIndexRange(files, QStringLiteral("K037"));
    EXPECT_EQ(one.count, 1);
    EXPECT_EQ(StockListIndexRecord::fromRecord(files.getRecord(stockfiles::StckIndx, one.first)).StockRecord, 37);
    const StockRange tail = FindStockListIndexRange(files, QStringLiteral("M"));
    EXPECT_EQ(tail.first, 53);
    EXPECT_EQ(tail.last, 55);
    // Matching works in one direction only: a key may be shorter than the entry, but "K0370" does
    // not match the shorter "K037".
    EXPECT_EQ(FindStockListIndexRange(files, QStringLiteral("K0370")).count, 0);
    files.CloseStockListFiles();
}

// The supplementary record and the supplier entry as the tables lay them out, byte by
// byte; a rewrite of what was read gives the same bytes, and an item's reserved bytes
// stay as they were read.
TEST(StockRecordLayoutTest, TheSupplementAndTheSupplierAreLaidOutFieldByFieldAndRewriteIdentical)
{
    // The widths 7 + 7 + 12 + 8 + 8 + 5 * 16 + 390 give 512 bytes. The costs are eight-byte
    // integers, low byte first: 38 c1 01 is 0x01c138, or 115000, and c0 d4 01 is 120000.
    QByteArray auxBytes = blankPadded("A-3", 7) + blankPadded("T2", 7) + blankPadded("Coast Supply", 12) +
                          QByteArray::fromHex("38c1010000000000") + QByteArray::fromHex("c0d4010000000000");
    // The empty second and fourth numbers show that gaps are kept: "R12-ALT" must be found at
    // index 2 and "X9" at index 4.
    for (const char* number : {"WP1", "", "R12-ALT", "", "X9"})
        auxBytes += blankPadded(number, 16);
    auxBytes += blankPadded("Keep two on the shelf before summer.", 390);
    ASSERT_EQ(auxBytes.size(), StockAuxRecord::Length);
    const StockAuxRecord aux = StockAuxRecord::fromRecord(auxBytes);
    // Texts keep their field's blanks when read, so callers trim them. "Coast Supply" needs none
    // of that because it fills its 12 characters exactly.
    EXPECT_EQ(aux.BinOffice, QStringLiteral("A-3    "));
    EXPECT_EQ(aux.BinTruck.trimmed(), QStringLiteral("T2"));
    EXPECT_EQ(aux.BestVendor, QStringLiteral("Coast Supply"));
    EXPECT_EQ(aux.IdealCost, Currency{115000});
    EXPECT_EQ(aux.MaximumCost, Currency{120000});
    EXPECT_EQ(aux.OtherPartNumbers[2].trimmed(), QStringLiteral("R12-ALT"));
    EXPECT_EQ(aux.OtherPartNumbers[4].trimmed(), QStringLiteral("X9"));
    EXPECT_TRUE(aux.Notes.startsWith(QStringLiteral("Keep two on the shelf before summer.  ")));
    EXPECT_EQ(aux.toRecord(), auxBytes);

    // The name has exactly 29 characters, so together with the 3 of the abbreviation the entry
    // fills its 32 bytes without padding the name.
    const QByteArray supplierBytes = "CS " + blankPadded("Coast Supply of Wrenford Inc.", 29);
    ASSERT_EQ(supplierBytes.size(), SupplierListEntry::Length);
    const SupplierListEntry supplier = SupplierListEntry::fromRecord(supplierBytes);
    EXPECT_EQ(supplier.Abbreviation, QStringLiteral("CS "));
    EXPECT_EQ(supplier.Name, QStringLiteral("Coast Supply of Wrenford Inc."));
    EXPECT_EQ(supplier.toRecord(), supplierBytes);
    EXPECT_THROW(SupplierListEntry::fromRecord(supplierBytes.left(31)), FileError);

    // Zero bytes, a record never written, read as blanks and zero costs.
    const StockAuxRecord unwritten = StockAuxRecord::fromRecord(QByteArray(StockAuxRecord::Length, '\0'));
    EXPECT_EQ(unwritten.BinOffice, QString(7, QLatin1Char(' ')));
    EXPECT_EQ(unwritten.Notes, QString(390, QLatin1Char(' ')));
    EXPECT_EQ(unwritten.IdealCost, Currency{});
    EXPECT_EQ(SupplierListEntry::fromRecord(QByteArray(32, '\0')).Name, QString(29, QLatin1Char(' ')));

    StockListRecord item;
    item.Oem = QStringLiteral("WP1");
    const QByteArray fresh = item.toRecord();
    EXPECT_EQ(fresh.right(StockListRecord::ReservedWidth), QByteArray(6, ' '));
    QByteArray stored = fresh;
    // Bytes 90 to 95 are the last six of the record. A conversion to text would turn the zero byte
    // into a blank, as it does for the fields above, so these bytes have to be carried along
    // unconverted.
    stored.replace(90, 6, QByteArray::fromHex("00ff41420d0a"));
    StockListRecord read = StockListRecord::fromRecord(stored);
    read.Description = QStringLiteral("Drain pump");
    EXPECT_EQ(read.toRecord().right(6), QByteArray::fromHex("00ff41420d0a"));
}

TEST_F(InventorySearchTest, TheSupplementAndTheSuppliersAreReadThroughTheCatalogue)
{
    StockAuxRecord aux;
    aux.BestVendor = QStringLiteral("Coast");
    ts.writeFile(station().paths.StckAuxPath, StockAuxRecord().toRecord() + aux.toRecord());
    EXPECT_EQ(ReadStockAux(station(), 2).BestVendor, QStringLiteral("Coast       "));
    // The file holds two records, so number 3 lies past its end and comes back as blanks, not as
    // an error.
    EXPECT_EQ(ReadStockAux(station(), 3).BestVendor, QString(12, QLatin1Char(' ')));
    EXPECT_FALSE(station().catalogue.isOpen(stockfiles::StckAux));

    // No supplier list has been written at this point, and the result is simply empty.
    EXPECT_TRUE(ReadSupplierList(station()).isEmpty());
    QByteArray suppliers;
    for (const char* abbreviation : {"CS", "MW", "RP"})
        suppliers += SupplierListEntry{QString::fromLatin1(abbreviation), QStringLiteral("Supplier")}.toRecord();
    // Three entries of 32 bytes make 96. The four bytes behind them are no whole entry, so the
    // read leaves them out and still returns the three.
    ts.writeFile(station().paths.SpplrLstPath, suppliers + "torn");
    const QList<SupplierListEntry> read = ReadSupplierList(station());
    ASSERT_EQ(read.size(), 3);
    EXPECT_EQ(read.at(2).Abbreviation, QStringLiteral("RP "));
    EXPECT_FALSE(station().catalogue.isOpen(stockfiles::SpplrLst));
}

// The index is replaced whole by the catalogue's sort: a search after the rename
// sees the new file although the station holds the old one open.
TEST_F(InventorySearchTest, AnIndexReplacedByRenameBetweenTwoSearchesIsSearchedAnew)
{
    Catalogue& files = station().catalogue;
    files.readViews().setSettleMilliseconds(0);
    const auto indexWith = [](std::initializer_list<const char*> keys) {
        QByteArray bytes;
        for (const char* key : keys) {
            StockListIndexRecord entry;
            entry.Key = QString::fromLatin1(key);
            bytes += entry.toRecord();
        }
        return bytes;
    };
    ts.writeFile(station().paths.StckIndxPath, indexWith({"AB1", "AB2", "CD1"}));
    files.OpenStockListFiles();
    EXPECT_EQ(FindStockListIndexRange(files, QStringLiteral("ab")).count, 2);
    // The counter is read after the first search, so the equal value below shows that the second
    // search loaded nothing again.
    const int loads = files.readViews().loads();
    EXPECT_EQ(FindStockListIndexRange(files, QStringLiteral("CD")).count, 1);
    EXPECT_EQ(files.readViews().loads(), loads);

    const QString replacement = ts.writeFile(QStringLiteral("server/Wf/Netdata/StckIndx.new"), indexWith({"AB1", "CD1", "CD2", "CD3"}));
    // The new index is already complete under another name. The old one has to go first because
    // QFile::rename does not overwrite an existing file.
    ASSERT_TRUE(QFile::remove(station().paths.StckIndxPath));
    ASSERT_TRUE(QFile::rename(replacement, station().paths.StckIndxPath));
    // The files are not reopened in between. The old index would give one "CD" entry at record 3;
    // the new one gives three from record 2, and one "AB" entry where there were two.
    const StockRange range = FindStockListIndexRange(files, QStringLiteral("cd"));
    EXPECT_EQ(range.count, 3);
    EXPECT_EQ(range.first, 2);
    EXPECT_EQ(FindStockListIndexRange(files, QStringLiteral("AB")).count, 1);
    files.CloseStockListFiles();
}

} // namespace
} // namespace wf
