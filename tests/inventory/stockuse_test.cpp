/*
 * Checks how stock units are looked up and used up, from the search lines to the bytes left on
 * disk. The first tests cover the helpers: the fixed-column lines built from the index, the record
 * number read back out of such a line, the quantity typed and the part number that counts. The
 * fixture then writes a small unit list into a fresh station, and its tests record a use and
 * reread both files. A use marks the units in the list and appends one movement to the journal, so
 * the two are checked together.
 */
#include "inventory/stockuse.h"

#include "core/records.h"
#include "core/station.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::TestStation;

// Fills with blanks up to the width and cuts longer text, so a field built here has exactly the
// width given.
QByteArray padded(const char* text, int width)
{
    return QByteArray(text).leftJustified(width, ' ', true);
}

StockListIndexRecord indexEntry(const QString& key, const QString& text, const char* kind, qint16 record)
{
    StockListIndexRecord entry;
    entry.Key = key;
    entry.Text = text;
    entry.Kind = QString::fromLatin1(kind);
    entry.StockRecord = record;
    return entry;
}

// A failed open ends only this helper; the calling test runs on and fails at its own checks.
void writeRecords(const QString& path, const QList<QByteArray>& records)
{
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    for (const QByteArray& record : records)
        out.write(record);
}

QByteArray readBytes(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Kind S gives the key 16 columns and splits the text after its sixth character; kind Y cuts the
// key to 11 characters, so WP12345678901 loses its last two. The record number closes the line,
// and a line without one, such as the overflow line or an empty one, reads back as 0.
TEST(StockFindListTest, LinesShowTheKeyKindsInTheirColumnsAndEndInTheRecordNumber)
{
    EXPECT_EQ(StockFindListLine(indexEntry(QStringLiteral("DRAIN PUMP"), QStringLiteral("Whirlpool washer p"), "S", 7)),
              QStringLiteral("DRAIN PUMP      Whirlp   ool washer p    7"));
    EXPECT_EQ(StockFindListLine(indexEntry(QStringLiteral("WP12345678901"), QStringLiteral("Drain pump"), "Y", 912)),
              QStringLiteral("WP123456789  Drain pump            912"));
    EXPECT_EQ(StockRecordOfFindLine(QStringLiteral("WP123456789  Drain pump            912")), 912);
    EXPECT_EQ(StockRecordOfFindLine(QString::fromLatin1(StockListOverflowLine)), 0);
    EXPECT_EQ(StockRecordOfFindLine(QString()), 0);
}

// 51 matching keys all fit; a 52nd puts the overflow line in place of itself.
TEST(StockFindListTest, AtMost51LinesThenTheOverflowLine)
{
    for (const int matching : {51, 52}) {
        TestStation t;
        Station& s = t.station();
        // AAA and ZZZ stand around the matching keys, so the search must both skip to its first
        // match and stop after its last.
        QList<QByteArray> index{indexEntry(QStringLiteral("AAA"), QStringLiteral("first"), "N", 1).toRecord()};
        // Key number k points to stock record k + 2: PUMP00 to record 2 and PUMP50 to record 52.
        for (int k = 0; k < matching; ++k)
            index << indexEntry(QStringLiteral("PUMP%1").arg(k, 2, 10, QLatin1Char('0')), QStringLiteral("pump"), "Y",
                                qint16(k + 2))
                         .toRecord();
        index << indexEntry(QStringLiteral("ZZZ"), QStringLiteral("last"), "N", 99).toRecord();
        writeRecords(s.paths.StckIndxPath, index);

        // The search text is in lower case while the keys are in capitals, so the match must
        // ignore case.
        const QStringList lines = StockFindListLines(s, QStringLiteral("pump"));
        ASSERT_EQ(lines.size(), matching == 51 ? 51 : 52) << matching;
        EXPECT_EQ(lines.first(), QStringLiteral("PUMP00       pump                  2"));
        // Index 50 is the last place for a real key in both cases; with 52 matches the overflow
        // line follows it at index 51.
        EXPECT_EQ(lines.at(50), QStringLiteral("PUMP50       pump                  52"));
        EXPECT_EQ(lines.last() == QLatin1String(StockListOverflowLine), matching == 52);
        EXPECT_TRUE(StockFindListLines(s, QStringLiteral("PUMQ")).isEmpty());
        EXPECT_TRUE(StockFindListLines(s, QString()).isEmpty());
    }
}

// Blanks around the number are accepted and 2.0 counts as whole, but 2.5 is refused rather than
// rounded.
TEST(StockFindListTest, TheQuantityIsAWholeNumberOfAtLeastOne)
{
    const struct {
        const char* text;
        std::optional<int> quantity;
    } cases[] = {{"1", 1}, {" 3 ", 3}, {"2.0", 2}, {"0", std::nullopt}, {"2.5", std::nullopt},
                 {"-1", std::nullopt}, {"", std::nullopt}, {"two", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(StockUseQuantity(QString::fromLatin1(c.text)), c.quantity) << c.text;
}

// Oem is left unset, so Ind is taken ahead of Othr. The supply mark is read from Trk in either
// case of letters.
TEST(StockItemTest, ThePartNumberIsTheFirstFilledAndSupplyItemsAreMarkedSU)
{
    StockListRecord item;
    item.Ind = QStringLiteral("R12");
    item.Othr = QStringLiteral("AM1");
    item.Trk = QStringLiteral("su");
    EXPECT_EQ(ControllingPartNumber(item), QStringLiteral("R12"));
    EXPECT_TRUE(IsSupplyItem(item));
    item.Trk = QStringLiteral("2");
    EXPECT_FALSE(IsSupplyItem(item));
}

// IList sorted by part number: two units of A1234 on JS's truck, one in the office,
// one of A12345 (whose number begins with A1234) on JS's truck and one B77.
class StockUseTest : public ::testing::Test {
protected:
    StockUseTest()
    {
        units = {unit("JS", "A1234", 12.5f, 1.25f), unit("JS", "A1234", 20.0f, 2.0f), unit("OF", "A1234", 1, 1),
                 unit("JS", "A12345", 5, 0), unit("JS", "B77", 3, 0)};
        QList<QByteArray> records;
        for (const InventoryListRecord& u : units)
            records << u.toRecord();
        writeRecords(s.paths.IListPath, records);
    }
    // The two dates are day numbers as stored in the list; tests that check a use expect the
    // second one to be replaced by the day of the use.
    static InventoryListRecord unit(const char* location, const char* part, float cost, float shipping)
    {
        InventoryListRecord u;
        u.Location = QString::fromLatin1(location);
        u.PartNumber = QString::fromLatin1(part);
        u.Description = QStringLiteral("Drain pump");
        u.Purchased = 45981;
        u.InStockSince = 46027;
        u.Cost = cost;
        u.ShippingShare = shipping;
        u.Supplier = QStringLiteral("SC");
        return u;
    }
    // Both files are read afresh at each call, so a check sees what the last use left on disk.
    QByteArray ilist() { return readBytes(s.paths.IListPath); }
    QByteArray ijrnl() { return readBytes(s.paths.IJrnlPath); }
    // The list as first written with the given units' records replaced.
    QByteArray listWith(const QMap<int, QByteArray>& changed) const
    {
        // Record numbers count from 1 while the list of units counts from 0, hence r - 1. Records
        // not named in the map come out as first written.
        QByteArray all;
        for (int r = 1; r <= units.size(); ++r)
            all += changed.value(r, units.at(r - 1).toRecord());
        return all;
    }
    // The station must be declared before the reference to it, because members are initialised in
    // the order of their declaration.
    TestStation t;
    Station& s = t.station();
    QList<InventoryListRecord> units;
    const double today = toStoredDate(QDate(2026, 4, 15));
};

TEST_F(StockUseTest, OneUnitIsCheckedOffInPlaceAndJournaledToTheJobDatedWithTheDay)
{
    // Two, not four: the office's unit has another location, and A12345 only begins with the
    // number asked for. The owner matches in either case.
    EXPECT_EQ(CountStockUnits(s, QStringLiteral("A1234"), QStringLiteral("js")), 2);
    const InventoryUnitFound found = FindStockUnit(s, QStringLiteral("A1234"), QStringLiteral("JS"));
    ASSERT_EQ(found.recordNumber, 1);

    const StockUseOutcome outcome =
        RecordStockUse(s, QStringLiteral("A1234"), QStringLiteral("JS"), 1, found.recordNumber, today);
    ASSERT_EQ(outcome.taken(), 1);
    EXPECT_EQ(outcome.journalRecord, 1);
    // The used unit keeps its record, with -- as its location. The hex fields are little-endian:
    // purchase day 45981 unchanged, then 46127, the day of the use, in place of 46027, then cost
    // 12.5 and shipping 1.25.
    const QByteArray used = "--" + padded("A1234", 16) + padded("Drain pump", 25) +
                            QByteArray::fromHex("00000000a073e640") + QByteArray::fromHex("00000000e085e640") +
                            QByteArray::fromHex("00004841") + QByteArray::fromHex("0000a03f") + "SC " + "  ";
    // Comparing the whole file also proves that the other four records did not change by a byte.
    EXPECT_EQ(ilist(), listWith({{1, used}}));
    // The movement goes from JS to $$ with quantity 1 and value 13.75, which is cost 12.5 plus
    // shipping 1.25.
    EXPECT_EQ(ijrnl(), padded("A1234", 16) + "JS $$ " + QByteArray::fromHex("0100") + QByteArray::fromHex("00005c41") +
                           QByteArray::fromHex("00000000e085e640") + QByteArray(4, ' '));
}

TEST_F(StockUseTest, SeveralUnitsTakeOnlyThatPartAtThatOwnerAndSumTheirValues)
{
    // Three units are asked for and only two match, so the use takes those two and reports them.
    // The 0 names no unit found beforehand.
    const StockUseOutcome outcome = RecordStockUse(s, QStringLiteral("A1234"), QStringLiteral("js"), 3, 0, today);
    EXPECT_EQ(outcome.unitRecords, (QList<qint64>{1, 2}));
    const InventoryJournalRecord movement = InventoryJournalRecord::fromRecord(ijrnl());
    EXPECT_EQ(ijrnl().size(), InventoryJournalRecord::Length);
    EXPECT_EQ(movement.Quantity, 2);
    // The value sums cost and shipping of both units: 13.75 + 22 = 35.75.
    EXPECT_FLOAT_EQ(movement.Value, 35.75f);
    // The journal keeps the owner as it was passed in, here in lower case, although the units
    // carry JS.
    EXPECT_EQ(movement.From, QStringLiteral("js "));
    // Skipping three records reaches record 4, the A12345 unit, which must stay on the truck.
    EXPECT_EQ(InventoryListRecord::fromRecord(ilist().mid(3 * InventoryListRecord::Length)).Location,
              QStringLiteral("JS"));
    EXPECT_EQ(InventoryListRecord::fromRecord(ilist().mid(2 * InventoryListRecord::Length)).Location,
              QStringLiteral("OF"));
    // A second use appends after the first movement.
    EXPECT_EQ(RecordStockUse(s, QStringLiteral("A1234"), QStringLiteral("OF"), 1, 3, today).journalRecord, 2);
}

TEST_F(StockUseTest, AUnitTakenMeanwhileIsReplacedByOneStillThereOrNothingIsWritten)
{
    // Another station checked record 1 off after it was found.
    InventoryListRecord gone = units.at(0);
    gone.Location = QStringLiteral("--");
    QList<QByteArray> records;
    for (int r = 0; r < units.size(); ++r)
        records << (r == 0 ? gone : units.at(r)).toRecord();
    writeRecords(s.paths.IListPath, records);

    // Record 1 is passed as the unit found, but it no longer belongs to JS, so record 2 is taken
    // and its value of 20 + 2 is journaled.
    const StockUseOutcome outcome = RecordStockUse(s, QStringLiteral("A1234"), QStringLiteral("JS"), 1, 1, today);
    EXPECT_EQ(outcome.unitRecords, (QList<qint64>{2}));
    EXPECT_FLOAT_EQ(InventoryJournalRecord::fromRecord(ijrnl()).Value, 22.0f);

    // Both matching units are now gone. The outcome is empty with journal record 0, and the
    // journal still holds just the one movement from before.
    const StockUseOutcome none = RecordStockUse(s, QStringLiteral("A1234"), QStringLiteral("JS"), 1, 1, today);
    EXPECT_EQ(none.taken(), 0);
    EXPECT_EQ(none.journalRecord, 0);
    EXPECT_EQ(ijrnl().size(), InventoryJournalRecord::Length);
}

} // namespace
} // namespace wf
