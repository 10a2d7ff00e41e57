/*
 * Exercises UnitInfoDatabase, an SQLite file in the net-data folder that holds units, their
 * description lists and the links from jobs to units, with a kept copy beside it. Store operations
 * need an open connection, and some lookups close it when they are done. CheckAndKeepCopy checks
 * the file and then refreshes the copy or, once the clerk agrees, repairs the file from it; an
 * open offers the same repair when the file has gone but the copy has not. Other stations are
 * played by second objects on the same folder. Dialog answers are queued before the call that
 * asks, and the last tests make the server fail at a chosen moment.
 */
#include "core/station.h"
#include "jobs/uislink.h"
#include "jobs/unitdb.h"
#include "support/failing_server.h"
#include "support/outage_at_look.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <functional>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace wf;
using wf::test::FailingServer;
using wf::test::OutageAtTheLook;
using wf::test::TestStation;

namespace {

// The opening words of the repair question, matched as part of the dialog's text. One test also
// uses them to show that the question was not asked.
const QString RepairQuestion = QStringLiteral("It appears your UnitInfo database has been corrupted.");

class UnitDb : public ::testing::Test {
protected:
    // A unit with its lists, as the dispatch import adds them; the connection is open.
    qint32 add(qint32 job, const QString& type, const QString& make, const QString& serial,
               const QString& dealer = QString(), const QString& date = QString())
    {
        // The model number is made from the serial, so a test can tell whose data a unit carries.
        // Job 0 adds the unit without a link.
        return db.AddUnitInfoEntry(job, type, make, QStringLiteral("MOD-") + serial, serial, QString(), dealer, date)
            .unitID;
    }

    // Rows of a table counted straight from the file, beside the class under test.
    int rowsIn(const QString& table)
    {
        // No count can be -1, so a query that fails is not mistaken for an empty table.
        int rows = -1;
        {
            // The inner block ends the connection object and its query before removeDatabase, as
            // Qt requires: it warns when a connection is removed while still in use.
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
            raw.setDatabaseName(db.UnitInfoDbPath());
            EXPECT_TRUE(raw.open());
            QSqlQuery count(raw);
            EXPECT_TRUE(count.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table));
            if (count.next())
                rows = count.value(0).toInt();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
        return rows;
    }

    // Declared before db, which is built from its environment and folder.
    TestStation station;
    UnitInfoDatabase db{station.env, station.netDataFolder()};
};

} // namespace

TEST(UisLink, ExtractUisNumberReadsOnlyWellFormedLinks)
{
    // The number is the last word before the closing bracket, and text around the link does not
    // matter. Whatever is not a proper link, or does not fit a qint32, gives 0, which therefore
    // stands for "no unit".
    const struct {
        const char* text;
        qint32 number;
    } cases[] = {
        {"[UIS # 57]", 57},
        {"  GE  [UIS # 57]   ", 57},
        {"[UIS # 1 2]", 2},      // the last word counts
        {"[UIS #57]", 0},        // no blank after "#"
        {"[uis # 57]", 0},       // lower case
        {"[UIS # ]", 0},
        {"WASHER", 0},
        {"ab]cd [UIS # 5", 0},   // no "]" after the "["
        {"[UIS # 2.5]", 2},      // rounded half to even
        {"[UIS # 3.5]", 4},
        {"[UIS # 99999999999]", 0},
        {"[UIS # 12A]", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ExtractUisNumber(QString::fromLatin1(c.text)), c.number);
    }
}

TEST(UisLink, MadeLinksReadBack)
{
    // The largest value is the top of qint32 and has to survive the way through text.
    for (qint32 unit : {1, 57, 2147483647}) {
        SCOPED_TRACE(unit);
        EXPECT_EQ(ExtractUisNumber(MakeUisLink(unit)), unit);
    }
    EXPECT_EQ(MakeUisLink(57), QStringLiteral("[UIS # 57]"));
}

TEST_F(UnitDb, AFreshFileIsCreatedWithEmptyTablesAndAKeptCopy)
{
    EXPECT_FALSE(db.fileExists());
    db.CloseUnitInfoDatabase();  // closing a closed connection tells nothing
    ASSERT_TRUE(db.OpenUnitInfoDatabase());
    // A second open on an open connection succeeds without doing harm.
    EXPECT_TRUE(db.OpenUnitInfoDatabase());
    EXPECT_TRUE(db.fileExists());
    // The copy is made as soon as the file is created, while the tables are still empty.
    EXPECT_TRUE(QFileInfo::exists(db.keptCopyPath()));
    EXPECT_EQ(db.unitCount(), 0);
    EXPECT_TRUE(db.listDescriptions(UnitList::Types).isEmpty());
    // The false asks for the connection to be closed after the lookup, which the next line checks.
    EXPECT_EQ(db.FindUnitForJob(12345, false), 0);
    EXPECT_FALSE(db.isOpen());
    EXPECT_TRUE(station.dialogs.transcript().isEmpty());
}

TEST_F(UnitDb, StoreOperationsNeedAnOpenConnection)
{
    try {
        // A store operation does not open the file by itself; it throws an error with a number the
        // caller can test.
        db.unitCount();
        FAIL() << "no error";
    } catch (const UnitDbError& error) {
        EXPECT_EQ(error.number(), UnitDbError::NotOpen);
    }
}

TEST_F(UnitDb, AddingReusesListRowsIgnoringCaseAndLinksToTheJob)
{
    ASSERT_TRUE(db.OpenUnitInfoDatabase());
    // Entered in capitals first. The unit below says "washer" and must get this row, so that the
    // list does not show the same type twice.
    const qint32 washerType = db.addListEntry(UnitList::Types, QStringLiteral("WASHER"));

    const AddedUnit first = db.AddUnitInfoEntry(31001, QStringLiteral("washer"), QStringLiteral("Maytag"),
                                                QStringLiteral("  LAT9406  "), QStringLiteral(" 12345678 "),
                                                QStringLiteral(" other "), QString(), QStringLiteral("3/15/21"));
    ASSERT_NE(first.unitID, 0);
    EXPECT_FALSE(first.alreadyOnFile);
    // The link to the job was written to the table, so there is no text for the caller to put on
    // the call sheet.
    EXPECT_TRUE(first.uisLink.isEmpty());

    const auto unit = db.findUnit(first.unitID);
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->TypeID, washerType);
    // A unit without a dealer has 0 here, and no empty entry is added to the dealer list.
    EXPECT_EQ(unit->DealerID, 0);
    EXPECT_EQ(unit->ModelNumber, QStringLiteral("LAT9406"));
    EXPECT_EQ(unit->SerialNumber, QStringLiteral("12345678"));
    EXPECT_EQ(unit->OtherNumber, QStringLiteral(" other "));  // kept as passed
    EXPECT_EQ(unit->PurchaseDate, QDate(2021, 3, 15));
    EXPECT_EQ(db.listDescriptions(UnitList::Types), QStringList{QStringLiteral("WASHER")});
    EXPECT_TRUE(db.listDescriptions(UnitList::Dealers).isEmpty());
    EXPECT_EQ(db.jobsForUnit(first.unitID), QList<qint32>{31001});

    // Job number 0: no link row, the caller gets the link text for the call sheet.
    const AddedUnit second = db.AddUnitInfoEntry(0, QStringLiteral("DRYER"), QStringLiteral("MAYTAG"),
                                                 QStringLiteral("LDE"), QStringLiteral("ZZ998877"), QString(),
                                                 QStringLiteral("Sears"), QStringLiteral("not a date"));
    EXPECT_EQ(second.uisLink, MakeUisLink(second.unitID));
    EXPECT_TRUE(db.jobsForUnit(second.unitID).isEmpty());
    // "MAYTAG" found the row "Maytag"; the spelling entered first stays.
    EXPECT_EQ(db.listDescriptions(UnitList::Makes), QStringList{QStringLiteral("Maytag")});
    // A date that can't be read leaves the purchase date empty and does not stop the unit from
    // being added.
    EXPECT_EQ(db.findUnit(second.unitID)->PurchaseDate, QDate());
    EXPECT_NE(db.findUnit(second.unitID)->DealerID, 0);
    EXPECT_TRUE(station.dialogs.transcript().isEmpty());
}

TEST_F(UnitDb, ASerialOnFileLinksThatUnitAndLeavesItsData)
{
    ASSERT_TRUE(db.OpenUnitInfoDatabase());
    const qint32 unit = add(41000, QStringLiteral("RANGE"), QStringLiteral("GE"), QStringLiteral("AB1234"));
    // The serial matches after trimming and ignoring case, so this adds job 41001 to the unit on
    // file. Type, make and model given here are dropped.
    const AddedUnit again = db.AddUnitInfoEntry(41001, QStringLiteral("OVEN"), QStringLiteral("HOTPOINT"),
                                                QStringLiteral("X"), QStringLiteral(" ab1234 "), QString(),
                                                QString(), QString());
    EXPECT_EQ(again.unitID, unit);
    EXPECT_TRUE(again.alreadyOnFile);
    EXPECT_EQ(db.unitCount(), 1);
    EXPECT_EQ(db.findUnit(unit)->ModelNumber, QStringLiteral("MOD-AB1234"));
    EXPECT_EQ(db.jobsForUnit(unit), (QList<qint32>{41000, 41001}));
    EXPECT_TRUE(station.dialogs.transcript().isEmpty());
}

TEST_F(UnitDb, QuotesAndApostrophesAreStoredAndFoundAsValues)
{
    ASSERT_TRUE(db.OpenUnitInfoDatabase());
    // Holds both kinds of quote. Put into the SQL text itself these would end the string early;
    // bound as a value they are ordinary characters.
    const QString serial = QStringLiteral("AB\"12' OR '1'='1");
    const qint32 unit = add(50001, QStringLiteral("REFRIG"), QStringLiteral("O'KEEFE"), serial,
                            QStringLiteral("Bob's \"Best\" Appliances"));
    ASSERT_NE(unit, 0);
    // This make begins like the first one and must still get its own row, so the list ends with
    // two.
    add(50002, QStringLiteral("REFRIG"), QStringLiteral("O'KEEFE & MERRITT"), QStringLiteral("1' OR '1'='1"));

    ASSERT_TRUE(db.findUnitBySerial(serial));
    EXPECT_EQ(db.findUnitBySerial(serial)->unitID, unit);
    // Compared as a serial this matches no unit, whereas as part of the statement it would match
    // them all.
    EXPECT_FALSE(db.findUnitBySerial(QStringLiteral("' OR 1=1 --")));
    EXPECT_TRUE(db.findListEntry(UnitList::Makes, QStringLiteral("o'keefe")));
    EXPECT_EQ(db.listDescriptions(UnitList::Makes).size(), 2);

    UnitInfoEntry entry;
    ASSERT_TRUE(db.GetUnitInfoEntry(unit, entry));
    EXPECT_EQ(entry.make, QStringLiteral("O'KEEFE"));
    EXPECT_EQ(entry.serial, serial);
    EXPECT_EQ(entry.dealer, QStringLiteral("Bob's \"Best\" Appliances"));
}

TEST_F(UnitDb, ListUnitsForJobGivesTheFirstFiveLinksInOrder)
{
    ASSERT_TRUE(db.OpenUnitInfoDatabase());
    QList<qint32> units;
    // Only unit 0 gets its link to job 60000 here; the others are added with job 0 and linked
    // afterwards.
    for (int i = 0; i < 7; ++i)
        units.append(add(i == 0 ? 60000 : 0, QStringLiteral("TV"), QStringLiteral("RCA"),
                         QStringLiteral("SER%1").arg(i)));
    // The job's links are made in an order unlike the units' own.
    for (int i : {6, 2, 4, 1, 5, 3})
        db.addLink(units[i], 60000);
    // Unit 3 now serves two jobs, and the list for 60001 must show just this link.
    db.addLink(units[3], 60001);

    // The links were made in the order 0, 6, 2, 4, 1, 5, 3. The first five are returned, so units
    // 5 and 3 are left out. The true keeps the connection open.
    const QList<qint32> listed = db.ListUnitsForJob(60000, true);
    EXPECT_EQ(listed, (QList<qint32>{units[0], units[6], units[2], units[4], units[1]}));
    EXPECT_TRUE(db.isOpen());
    EXPECT_EQ(db.FindUnitForJob(60000, true), units[0]);  // the link in the table's first row
    EXPECT_EQ(db.ListUnitsForJob(60001, false), QList<qint32>{units[3]});
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(db.FindUnitForJob(70000, false), 0);
    EXPECT_FALSE(db.isOpen());
}

TEST_F(UnitDb, GetUnitInfoEntryLeavesWhatTheUnitLacksAndAlwaysCloses)
{
    ASSERT_TRUE(db.OpenUnitInfoDatabase());
    const qint32 dated = add(1, QStringLiteral("WASHER"), QStringLiteral("GE"), QStringLiteral("D1000"),
                             QStringLiteral("SEARS"), QStringLiteral("07-04-1999"));
    const qint32 bare = add(2, QStringLiteral("DRYER"), QStringLiteral("GE"), QStringLiteral("D2000"));
    db.CloseUnitInfoDatabase();

    UnitInfoEntry entry;
    // A marker that shows whether the call wrote to the field.
    entry.dealer = QStringLiteral("as passed");
    ASSERT_TRUE(db.GetUnitInfoEntry(dated, entry));
    EXPECT_EQ(entry.type, QStringLiteral("WASHER"));
    // Entered as 07-04-1999, it comes back with slashes and a two-digit year.
    EXPECT_EQ(entry.purchaseDate, QStringLiteral("07/04/99"));
    EXPECT_EQ(entry.dealer, QStringLiteral("SEARS"));
    EXPECT_FALSE(db.isOpen());

    entry.dealer = QStringLiteral("as passed");
    ASSERT_TRUE(db.OpenUnitInfoDatabase());
    ASSERT_TRUE(db.GetUnitInfoEntry(bare, entry));
    EXPECT_EQ(entry.serial, QStringLiteral("D2000"));
    // The entry still held 07/04/99 from the unit before. A missing date is cleared, while a
    // missing dealer leaves the caller's text as it was.
    EXPECT_EQ(entry.purchaseDate, QString());
    EXPECT_EQ(entry.dealer, QStringLiteral("as passed"));
    EXPECT_FALSE(db.isOpen());  // closed although it was open before

    UnitInfoEntry untouched;
    untouched.type = QStringLiteral("T");
    untouched.serial = QStringLiteral("S");
    // For an unknown unit the entry stays untouched, but the connection is closed here as well.
    EXPECT_FALSE(db.GetUnitInfoEntry(999, untouched));
    EXPECT_EQ(untouched.type, QStringLiteral("T"));
    EXPECT_EQ(untouched.serial, QStringLiteral("S"));
    EXPECT_FALSE(db.isOpen());
}

TEST_F(UnitDb, ADeletedUnitsNumberIsNeverGivenAgain)
{
    ASSERT_TRUE(db.OpenUnitInfoDatabase());
    add(0, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("S1"));
    add(0, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("S2"));
    const qint32 last = add(0, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("S3"));
    // The unit with the highest number is the one to delete: by default SQLite gives a new row the
    // highest number in the table plus one, so this number would be handed out again.
    ASSERT_TRUE(db.deleteUnit(last));
    EXPECT_FALSE(db.findUnit(last));
    // Closing and opening again shows that the used number is remembered in the file and not just
    // by the connection.
    db.CloseUnitInfoDatabase();

    ASSERT_TRUE(db.OpenUnitInfoDatabase());
    const qint32 next = add(0, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("S3"));
    EXPECT_GT(next, last);
    // An old link to the deleted number still finds nothing.
    EXPECT_FALSE(db.findUnit(last));
}

TEST_F(UnitDb, ALinkedUnitIsNotDeleted)
{
    ASSERT_TRUE(db.OpenUnitInfoDatabase());
    const qint32 unit = add(80000, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("S1"));
    // Refused while job 80000 points at the unit. Once the link is gone the deletion works, and a
    // repeat of either call returns false, as nothing is left to delete.
    EXPECT_FALSE(db.deleteUnit(unit));
    EXPECT_TRUE(db.findUnit(unit));
    ASSERT_TRUE(db.deleteLink(unit, 80000));
    EXPECT_FALSE(db.deleteLink(unit, 80000));
    EXPECT_TRUE(db.deleteUnit(unit));
    EXPECT_FALSE(db.deleteUnit(unit));
    EXPECT_EQ(db.listDescriptions(UnitList::Types), QStringList{QStringLiteral("A")});  // lists stay
}

// Another station deletes an unlinked unit while this one moves a job's link to it:
// the link is not moved to a unit that is gone, so no job points at nothing.
TEST_F(UnitDb, NoLinkIsMovedToAUnitDeletedMeanwhile)
{
    TestStation second(station);
    UnitInfoDatabase other(second.env, second.netDataFolder());
    ASSERT_TRUE(db.OpenUnitInfoDatabase());
    ASSERT_TRUE(other.OpenUnitInfoDatabase());
    const qint32 linked = add(100, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("S1"));
    const qint32 loose = add(0, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("S2"));
    // Done over the other station's connection, so db still holds a number that was good a moment
    // ago.
    ASSERT_TRUE(other.deleteUnit(loose));

    // False means that no row changed: the job keeps its old unit, and the raw count finds one
    // link and not two.
    EXPECT_FALSE(db.replaceLink(100, linked, loose));
    EXPECT_EQ(db.jobsForUnit(linked), QList<qint32>{100});
    EXPECT_EQ(rowsIn(QStringLiteral("JobToUnit")), 1);
}

TEST_F(UnitDb, EditingAUnitKeepsSerialsUnique)
{
    ASSERT_TRUE(db.OpenUnitInfoDatabase());
    const qint32 first = add(0, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("S1"));
    const qint32 second = add(0, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("S2"));

    UnitRecord edited = *db.findUnit(second);
    edited.ModelNumber = QStringLiteral("NEW");
    edited.DealerID = db.addListEntry(UnitList::Dealers, QStringLiteral("LOWES"));
    edited.PurchaseDate = QDate(2020, 2, 29);
    ASSERT_TRUE(db.updateUnit(edited));
    const UnitRecord stored = *db.findUnit(second);
    EXPECT_EQ(stored.ModelNumber, QStringLiteral("NEW"));
    EXPECT_EQ(stored.DealerID, edited.DealerID);
    EXPECT_EQ(stored.PurchaseDate, QDate(2020, 2, 29));

    // Differs from the first unit's serial in case alone, which is enough to count as the same.
    edited.SerialNumber = QStringLiteral("s1");
    try {
        db.updateUnit(edited);
        FAIL() << "a second unit took serial S1";
    } catch (const UnitDbError& error) {
        EXPECT_EQ(error.number(), UnitDbError::DuplicateKey);
    }
    // The refused update left the stored serial alone.
    EXPECT_EQ(db.findUnit(second)->SerialNumber, QStringLiteral("S2"));
    EXPECT_EQ(db.findUnit(first)->SerialNumber, QStringLiteral("S1"));

    // The record still carries the taken serial, yet the answer is false and not an error: a unit
    // that does not exist is simply not updated.
    edited.unitID = 999;
    EXPECT_FALSE(db.updateUnit(edited));
}

TEST_F(UnitDb, BrowsingFindsUnitsByPositionAndPseudoSerials)
{
    ASSERT_TRUE(db.OpenUnitInfoDatabase());
    const QStringList serials = {QStringLiteral("PSEUDO8"), QStringLiteral("X100"), QStringLiteral("pseudo7"),
                                 QStringLiteral("Y200")};
    QList<qint32> ids;
    for (const QString& serial : serials)
        ids.append(add(0, QStringLiteral("A"), QStringLiteral("B"), serial));
    // Leaves a gap in the unit numbers, so positions and numbers no longer run together.
    ASSERT_TRUE(db.deleteUnit(ids[1]));

    EXPECT_EQ(db.unitCount(), 3);
    // Positions count from 0 over the units that exist, in the order of their numbers. Y200 was
    // added fourth and is now at 2. A position outside the range gives nothing, and a deleted unit
    // has position -1.
    EXPECT_EQ(db.unitAt(0)->unitID, ids[0]);
    EXPECT_EQ(db.unitAt(1)->unitID, ids[2]);
    EXPECT_EQ(db.unitAt(2)->unitID, ids[3]);
    EXPECT_FALSE(db.unitAt(3));
    EXPECT_FALSE(db.unitAt(-1));
    EXPECT_EQ(db.positionOf(ids[3]), 2);
    EXPECT_EQ(db.positionOf(ids[1]), -1);
    EXPECT_EQ(db.serialNumbers(), (QStringList{serials[0], serials[2], serials[3]}));

    const auto lastPseudo = db.findLastUnitWithSerialPrefix(QStringLiteral("PSEUDO"));
    ASSERT_TRUE(lastPseudo);
    // The last one is the unit added last, not the one with the highest digits: pseudo7 came after
    // PSEUDO8. The prefix is matched ignoring case.
    EXPECT_EQ(lastPseudo->unitID, ids[2]);
    // The percent sign is an ordinary character here. As a LIKE wildcard it would have found the
    // PSEUDO units.
    EXPECT_FALSE(db.findLastUnitWithSerialPrefix(QStringLiteral("PS%")));
}

TEST_F(UnitDb, ReplacingALinkChangesOnlyThatJobsRow)
{
    ASSERT_TRUE(db.OpenUnitInfoDatabase());
    const qint32 oldUnit = add(100, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("S1"));
    // The old unit now has jobs 100 and 200, so that moving one can be seen to leave the other.
    db.addLink(oldUnit, 200);
    const qint32 newUnit = add(0, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("S2"));

    ASSERT_TRUE(db.replaceLink(200, oldUnit, newUnit));
    EXPECT_EQ(db.jobsForUnit(oldUnit), QList<qint32>{100});
    EXPECT_EQ(db.jobsForUnit(newUnit), QList<qint32>{200});
    EXPECT_TRUE(db.linkExists(newUnit, 200));
    EXPECT_FALSE(db.linkExists(oldUnit, 200));
    // Job 300 has no link to the old unit, so there is nothing to move and none is created.
    EXPECT_FALSE(db.replaceLink(300, oldUnit, newUnit));
}

TEST_F(UnitDb, DropDownListsComeSortedAndTheConnectionClosed)
{
    ASSERT_TRUE(db.OpenUnitInfoDatabase());
    // In character order "_" lies between the capitals and the small letters. Compared as capitals
    // the letters come before it; compared as small letters "_OTHER" would head the list.
    for (const char* type : {"washer", "DRYER", "Range", "_OTHER"})
        db.addListEntry(UnitList::Types, QString::fromLatin1(type));
    for (const char* make : {"GE", "amana", "O'KEEFE"})
        db.addListEntry(UnitList::Makes, QString::fromLatin1(make));
    db.CloseUnitInfoDatabase();

    // Opens the connection by itself, as it was closed just before, and closes it when done.
    const auto lists = db.ReadDropDownLists();
    ASSERT_TRUE(lists);
    // Letters sort as their upper case, so "_" comes after them.
    EXPECT_EQ(lists->types, (QStringList{QStringLiteral("DRYER"), QStringLiteral("Range"), QStringLiteral("washer"),
                                         QStringLiteral("_OTHER")}));
    EXPECT_EQ(lists->makes, (QStringList{QStringLiteral("amana"), QStringLiteral("GE"), QStringLiteral("O'KEEFE")}));
    EXPECT_FALSE(db.isOpen());
}

TEST_F(UnitDb, AnotherStationSeesUnitsAtOnce)
{
    TestStation second(station);
    UnitInfoDatabase other(second.env, second.netDataFolder());
    ASSERT_TRUE(db.OpenUnitInfoDatabase());
    ASSERT_TRUE(other.OpenUnitInfoDatabase());
    const qint32 unit = add(0, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("SHARED1"));
    // The other connection has been open all along and need not be reopened to see the new unit.
    ASSERT_TRUE(other.findUnitBySerial(QStringLiteral("shared1")));
    EXPECT_EQ(other.findUnitBySerial(QStringLiteral("shared1"))->unitID, unit);
    // The serial is on file through the first station, so this adds job 9 to that unit instead of
    // a second unit with the same serial.
    const AddedUnit theirs = other.AddUnitInfoEntry(9, QStringLiteral("A"), QStringLiteral("B"),
                                                    QStringLiteral("M"), QStringLiteral("SHARED1"), QString(),
                                                    QString(), QString());
    EXPECT_TRUE(theirs.alreadyOnFile);
    EXPECT_EQ(db.jobsForUnit(unit), QList<qint32>{9});
}

TEST_F(UnitDb, AnOpenThatFailsForAnotherReasonIsTold)
{
    // The folder does not exist, so there is no file to create and no copy to repair from. The
    // clerk gets a plain message and not the repair question.
    UnitInfoDatabase nowhere(station.env, station.root() + QStringLiteral("/no/such/folder"));
    station.dialogs.answer(Answer::Ok);
    EXPECT_FALSE(nowhere.OpenUnitInfoDatabase());
    EXPECT_FALSE(nowhere.isOpen());
    EXPECT_EQ(station.dialogs.pending(), 0);
    EXPECT_FALSE(station.dialogs.lastText().contains(RepairQuestion));
}

// A damaged file: the repair question, and what each answer leads to.
class DamagedUnitDb : public UnitDb {
protected:
    static constexpr int UnitCount = 40;
    // Pads the serial to 300 characters. Forty of them make 12,000 characters, so the file grows
    // well beyond the few pages of its empty tables and has a middle worth damaging.
    static QString serialOf(int i) { return QStringLiteral("SERIAL-%1-").arg(i).leftJustified(300, QLatin1Char('X')); }

    void SetUp() override
    {
        // Leaves a sound file of 40 units with an equal copy and the connection closed. A test
        // that damages the file can therefore count on the copy holding all of it.
        ASSERT_TRUE(db.OpenUnitInfoDatabase());
        // Long serials spread a few units over many pages.
        for (int i = 0; i < UnitCount; ++i)
            add(90000 + i, QStringLiteral("TYPE%1").arg(i % 7), QStringLiteral("MAKE%1").arg(i % 5),
                serialOf(i));
        db.CloseUnitInfoDatabase();
        // The check finds the grown file sound and keeps its copy; a second finds
        // nothing new to copy.
        ASSERT_EQ(db.CheckAndKeepCopy(), UnitInfoDatabase::CopyUpkeep::Refreshed);
        ASSERT_EQ(db.CheckAndKeepCopy(), UnitInfoDatabase::CopyUpkeep::Unchanged);
    }

    // Overwrites a page in the middle of the file with garbage, as a station shut down
    // while writing would.
    void damage()
    {
        // The file is written behind the database's back, with one page of 4096 bytes replaced.
        // With 10 pages, for example, page 5 from byte 20,480 on would be hit. The first page,
        // with the SQLite header, stays whole, so the damage is found by checking and not by the
        // file looking foreign.
        QFile file(db.UnitInfoDbPath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const qint64 pages = file.size() / 4096;
        ASSERT_GT(pages, 4);
        ASSERT_TRUE(file.seek((pages / 2) * 4096));
        ASSERT_EQ(file.write(QByteArray(4096, char(0xA5))), 4096);
    }
};

// Kept-copy temporaries of stations killed while writing them are removed at the next
// start (open) and before the next copy; a temporary whose writer still holds it, and
// files that only look alike, stay.
TEST_F(DamagedUnitDb, KeptCopyLeftoversOfStationsGoneAreRemovedAtTheNextStartAndCopy)
{
    const QString copy = db.keptCopyPath();
    const auto put = [](const QString& path) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("SQLite format 3");
    };
    // Leftovers are named after the copy with two numbers and .tmp. The last of these is a journal
    // whose temporary no longer exists, and it goes too.
    const QStringList gone = {copy + ".4242.7.tmp", copy + ".4242.7.tmp-journal", copy + ".4243.1.tmp-journal"};
    // The first two belong to the writer that is still alive below. The next two lack one of the
    // numbers or have a letter in its place, and the last is the copy itself.
    const QStringList kept = {copy + ".4244.2.tmp", copy + ".4244.2.tmp-journal", copy + ".x.tmp", copy + ".4245.tmp",
                              copy};
    for (const QString& path : gone + kept)
        if (path != copy)
            put(path);
    // Another station writing its copy now holds its temporary's first byte.
    const int writer = ::open(QFile::encodeName(kept.first()).constData(), O_RDWR);
    ASSERT_GE(writer, 0);
    // Zeroed, which makes the lock start at byte 0 and sets the process number to 0, as Linux
    // demands for this kind of lock.
    struct flock hold {};
    hold.l_type = F_WRLCK;
    hold.l_whence = SEEK_SET;
    hold.l_len = 1;
    // This lock belongs to the open file and not to the process. An ordinary fcntl lock would not
    // stand in the way of the code under test, which runs in the same process.
    ASSERT_EQ(::fcntl(writer, F_OFD_SETLK, &hold), 0);

    ASSERT_TRUE(db.OpenUnitInfoDatabase());
    db.CloseUnitInfoDatabase();
    for (const QString& path : gone)
        EXPECT_FALSE(QFileInfo::exists(path)) << qPrintable(path);
    for (const QString& path : kept)
        EXPECT_TRUE(QFileInfo::exists(path)) << qPrintable(path);

    // The other station is gone: its temporary goes with the next copy.
    ::close(writer);
    ASSERT_TRUE(db.OpenUnitInfoDatabase());
    // Changes the database so that the check has something new to copy; otherwise it would answer
    // Unchanged.
    add(91000, QStringLiteral("TYPE0"), QStringLiteral("MAKE0"), QStringLiteral("LATER"));
    // Put back after the open, so that its removal can only be the work of the copying.
    put(gone.first());
    EXPECT_EQ(db.CheckAndKeepCopy(), UnitInfoDatabase::CopyUpkeep::Refreshed);
    db.CloseUnitInfoDatabase();
    for (const QString& path : {gone.first(), kept[0], kept[1]})
        EXPECT_FALSE(QFileInfo::exists(path)) << qPrintable(path);
    // The two look-alikes remain: .x.tmp and .4245.tmp.
    EXPECT_EQ(QDir(QFileInfo(copy).path()).entryList({QStringLiteral("*.tmp*")}, QDir::Files).size(), 2);
}

TEST_F(DamagedUnitDb, IsRepairedFromTheKeptCopy)
{
    damage();
    // The repair asks first and reports afterwards, so both answers are queued before the check.
    station.dialogs.answer(Answer::Yes, RepairQuestion).answer(Answer::Ok, QStringLiteral("Good news."));
    EXPECT_EQ(db.CheckAndKeepCopy(), UnitInfoDatabase::CopyUpkeep::Repaired);
    EXPECT_EQ(station.dialogs.transcript().first().title, QStringLiteral("Warning: Corrupted Database"));
    // A successful repair leaves the connection closed, and the caller has to open it again.
    EXPECT_FALSE(db.isOpen());
    ASSERT_TRUE(db.OpenUnitInfoDatabase());
    EXPECT_EQ(db.unitCount(), UnitCount);
    const auto last = db.findUnitBySerial(serialOf(UnitCount - 1));
    ASSERT_TRUE(last);
    // Unit 39 was added for job 90039, so the links came back from the copy along with the units.
    EXPECT_EQ(db.jobsForUnit(last->unitID), QList<qint32>{90000 + UnitCount - 1});
    db.CloseUnitInfoDatabase();
    EXPECT_EQ(rowsIn(QStringLiteral("Units")), UnitCount);
    // The repaired file was copied again: the next check has nothing to do.
    EXPECT_EQ(db.CheckAndKeepCopy(), UnitInfoDatabase::CopyUpkeep::Unchanged);
}

TEST_F(DamagedUnitDb, DecliningTheRepairLeavesItClosed)
{
    damage();
    // The file stays damaged after a refusal, so the second check asks again. Two dialogs in all
    // show that neither answer is followed by a message.
    for (Answer answer : {Answer::No, Answer::Cancel}) {
        station.dialogs.answer(answer, RepairQuestion);
        EXPECT_EQ(db.CheckAndKeepCopy(), UnitInfoDatabase::CopyUpkeep::Damaged);
        EXPECT_FALSE(db.isOpen());
    }
    EXPECT_EQ(station.dialogs.transcript().size(), 2);
}

TEST_F(DamagedUnitDb, WithoutASoundCopyTheRepairFails)
{
    QFile copy(db.keptCopyPath());
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The copy is no SQLite file any more, so after Yes there is nothing sound to repair from.
    copy.write(QByteArray(8192, 'x'));
    copy.close();
    damage();
    station.dialogs.answer(Answer::Yes, RepairQuestion)
        .answer(Answer::Ok, QStringLiteral("Sorry, the system failed to repair your '") + db.UnitInfoDbPath() +
                                QStringLiteral("' file.  We suggest replacing it with the most recent backup."));
    EXPECT_EQ(db.CheckAndKeepCopy(), UnitInfoDatabase::CopyUpkeep::Damaged);
    EXPECT_FALSE(db.isOpen());
}

// Another station's connection is open on the file: the repair does not replace the
// file under it, and is made once that connection has closed.
TEST_F(DamagedUnitDb, ARepairWaitsForAnotherStationsConnectionToClose)
{
    TestStation second(station);
    UnitInfoDatabase other(second.env, second.netDataFolder());
    ASSERT_TRUE(other.OpenUnitInfoDatabase());
    damage();
    // Compared after the failed repair, to show that not a byte was replaced under the other
    // station's connection.
    const QByteArray damaged = station.readFile(db.UnitInfoDbPath());
    station.dialogs.answer(Answer::Yes, RepairQuestion).answer(Answer::Ok, QStringLiteral("is open at another station"));
    EXPECT_EQ(db.CheckAndKeepCopy(), UnitInfoDatabase::CopyUpkeep::Damaged);
    EXPECT_EQ(station.readFile(db.UnitInfoDbPath()), damaged);

    other.CloseUnitInfoDatabase();
    station.dialogs.answer(Answer::Yes, RepairQuestion).answer(Answer::Ok, QStringLiteral("Good news."));
    EXPECT_EQ(db.CheckAndKeepCopy(), UnitInfoDatabase::CopyUpkeep::Repaired);
    // The other station opens the repaired file by itself and finds all the units.
    ASSERT_TRUE(other.OpenUnitInfoDatabase());
    EXPECT_EQ(other.unitCount(), UnitCount);
    EXPECT_EQ(station.dialogs.pending(), 0);
}

TEST_F(DamagedUnitDb, AMissingFileIsBroughtBackRatherThanStartedEmpty)
{
    // A missing file with a copy beside it counts as lost, not as a first start: the open asks for
    // the repair instead of creating empty tables.
    ASSERT_TRUE(QFile::remove(db.UnitInfoDbPath()));
    station.dialogs.answer(Answer::Yes, RepairQuestion).answer(Answer::Ok, QStringLiteral("Good news."));
    ASSERT_TRUE(db.OpenUnitInfoDatabase());
    EXPECT_EQ(db.unitCount(), UnitCount);
}

// Opens and writes all day make no copy; the station's check makes one a day, and one
// again after a repair.
TEST(UnitDbUpkeep, TheKeptCopyIsMadeOnceADayAndAfterARepair)
{
    TestStation test;
    Station& station = test.station();
    // The clock decides whether a check is due, so it is fixed here and moved by hand below.
    test.clock.setFixed(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    UnitInfoDatabase db(station);
    // Counts the units in the kept copy over a connection of its own. Opened read-only, it can
    // neither change the copy nor create one that is missing; -1 means that the count failed.
    const auto unitsInCopy = [&db] {
        int units = -1;
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copy"));
            raw.setDatabaseName(db.keptCopyPath());
            raw.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            EXPECT_TRUE(raw.open());
            QSqlQuery count(raw);
            if (count.exec(QStringLiteral("SELECT COUNT(*) FROM Units")) && count.next())
                units = count.value(0).toInt();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("copy"));
        return units;
    };
    int added = 0;
    // A whole working session in small: open, add one unit with its own serial, close. The copy
    // must not follow it.
    const auto addOne = [&] {
        ASSERT_TRUE(db.OpenUnitInfoDatabase());
        ++added;
        db.AddUnitInfoEntry(500 + added, QStringLiteral("WASHER"), QStringLiteral("GE"), QStringLiteral("M"),
                            QStringLiteral("S%1").arg(added), QString(), QString(), QString());
        db.CloseUnitInfoDatabase();
    };

    addOne();
    EXPECT_EQ(unitsInCopy(), 0);  // the new file's first copy, made empty
    EXPECT_TRUE(KeepUnitInfoCopy(station));
    EXPECT_EQ(unitsInCopy(), 1);
    // Five more units between 10:00 and 14:00 of the same day. The check is not due, so the copy
    // keeps its one unit while the file has six.
    for (int i = 0; i < 5; ++i) {
        addOne();
        test.clock.setFixed(QDateTime(QDate(2026, 12, 14), QTime(10 + i, 0)));
        EXPECT_FALSE(KeepUnitInfoCopy(station));
    }
    EXPECT_EQ(unitsInCopy(), 1);
    // The day of the last check is kept in a file, and the next call compares the clock's day with
    // it.
    EXPECT_EQ(test.readFile(UnitInfoCheckPath(station)), QByteArray("12/14/2026\r\n"));

    // One minute into the next day: the calendar day counts, not 24 hours since the last check.
    test.clock.setFixed(QDateTime(QDate(2026, 12, 15), QTime(0, 1)));
    EXPECT_TRUE(KeepUnitInfoCopy(station));
    EXPECT_EQ(unitsInCopy(), 6);
    EXPECT_FALSE(KeepUnitInfoCopy(station));

    // A repair at an open makes the check due again the same day.
    ASSERT_TRUE(QFile::remove(db.UnitInfoDbPath()));
    test.dialogs.answer(Answer::Yes, RepairQuestion).answer(Answer::Ok, QStringLiteral("Good news."));
    ASSERT_TRUE(db.OpenUnitInfoDatabase());
    db.CloseUnitInfoDatabase();
    EXPECT_TRUE(KeepUnitInfoCopy(station));
    EXPECT_FALSE(KeepUnitInfoCopy(station));
    // The repair's question and its report; the daily checks themselves show nothing.
    EXPECT_EQ(test.dialogs.transcript().size(), 2);
}

TEST(PurchaseDate, ReadsTypedAndImportedDates)
{
    // Two-digit years are placed relative to this day, so it is fixed. Year 50 becomes 2050, 19
    // years ahead, but 51 would be 20 years ahead as 2051 and is taken as 1951.
    const QDate today(2031, 6, 1);
    // The dates that come out empty are a day that does not exist, mixed separators, a time of day
    // and no text at all.
    const struct {
        const char* text;
        QDate date;
    } cases[] = {
        {"3/15/21", QDate(2021, 3, 15)},
        {" 03-15-2021 ", QDate(2021, 3, 15)},
        {"2021-03-15", QDate(2021, 3, 15)},
        {"1/1/50", QDate(2050, 1, 1)},   // 19 years ahead
        {"1/1/51", QDate(1951, 1, 1)},   // 80 years back
        {"12/31/99", QDate(1999, 12, 31)},
        {"2/30/21", QDate()},
        {"3/15-21", QDate()},
        {"12:00:00 AM", QDate()},
        {"", QDate()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A text that gives no date is turned into an empty QDate, so that one table can hold both
        // outcomes.
        EXPECT_EQ(ReadPurchaseDate(QString::fromLatin1(c.text), today).value_or(QDate()), c.date);
    }
}

// A station's database follows its net-data folder, read at every open.
TEST(UnitDbStation, OpensTheFileInTheStationsPresentNetDataFolder)
{
    TestStation test;
    // Built by hand with no net-data folder in its configuration, so the folder set on the next
    // line is the one that counts.
    Station station(test.env, StationConfig{test.installFolder(), QString(), {}});
    station.folders.NetDataFolder = test.netDataFolder() + QLatin1Char('/');
    UnitInfoDatabase db(station);
    ASSERT_TRUE(db.OpenUnitInfoDatabase());
    db.CloseUnitInfoDatabase();
    EXPECT_TRUE(QFileInfo::exists(test.netDataFolder() + QLatin1Char('/') + UnitInfoDatabase::fileName()));

    // Writing a file creates the folder; dropping the last part of its path leaves the folder's
    // name.
    const QString backupView = test.writeFile(QStringLiteral("backup/keep"), QByteArray()).section(QLatin1Char('/'), 0, -2);
    station.folders.NetDataFolder = backupView + QLatin1Char('/');
    // The same object gives the new path at once, because it asks the station each time instead of
    // keeping the folder it was built with.
    EXPECT_EQ(db.UnitInfoDbPath(), backupView + QLatin1Char('/') + UnitInfoDatabase::fileName());
    ASSERT_TRUE(db.OpenUnitInfoDatabase());
    EXPECT_TRUE(QFileInfo::exists(db.UnitInfoDbPath()));
}

// The server stops answering as the database is looked for and answers again when the
// clerk is asked: the live file is never taken for one gone beside its kept copy, so
// the repair never writes the older copy over it. After No the open (or the copy's
// upkeep) fails without the repair's question; after Yes the file is taken as it is,
// the unit added since the copy with it.
TEST(UnitDbReach, ADatabaseOutOfReachIsNeverRepairedFromItsKeptCopy)
{
    TestStation test;
    Station& station = test.station();
    station.catalogue.setMainWindowUp();
    const auto addUnit = [](UnitInfoDatabase& db, qint32 job, const QString& serial) {
        db.AddUnitInfoEntry(job, QStringLiteral("WASHER"), QStringLiteral("GE"), QStringLiteral("M"), serial, QString(),
                            QString(), QString());
    };
    {
        UnitInfoDatabase db(station);
        ASSERT_TRUE(db.OpenUnitInfoDatabase());
        addUnit(db, 501, QStringLiteral("FIRST"));
        ASSERT_EQ(db.CheckAndKeepCopy(), UnitInfoDatabase::CopyUpkeep::Refreshed);
        addUnit(db, 502, QStringLiteral("SECOND"));
        db.CloseUnitInfoDatabase();
    }
    struct Operation {
        const char* name;
        std::function<bool(UnitInfoDatabase&)> run;  // true when done
    };
    // The upkeep comes last, and in it Yes is the last answer. That round brings the copy up to
    // date, after which another check would no longer answer Refreshed.
    const Operation operations[] = {
        {"the open", [](UnitInfoDatabase& db) { return db.OpenUnitInfoDatabase(); }},
        {"the copy's upkeep",
         [](UnitInfoDatabase& db) { return db.CheckAndKeepCopy() == UnitInfoDatabase::CopyUpkeep::Refreshed; }},
    };
    for (const Operation& op : operations) {
        for (const Answer answer : {Answer::No, Answer::Yes}) {
            SCOPED_TRACE(std::string(op.name) + (answer == Answer::No ? ", No" : ", Yes"));
            // Empties the transcript, so that the count of dialogs below covers this round alone.
            test.dialogs.clear();
            test.dialogs.answer(answer, QStringLiteral("UnitInfo database.  Do you wish to try again?"));
            UnitInfoDatabase db(station);
            bool done = false;
            {
                // The failure is tied to the look for the database file and ends with this block,
                // so the checks after it run on a server that answers.
                OutageAtTheLook outage(test.netDataFolder(), db.UnitInfoDbPath(), test.dialogs);
                done = op.run(db);
                // Without this the round could pass although the server never failed.
                EXPECT_TRUE(outage.wentDown());
            }
            EXPECT_EQ(test.dialogs.pending(), 0);
            // Just the question whether to try again; the repair question would make it two.
            EXPECT_EQ(test.dialogs.transcript().size(), 1);
            EXPECT_EQ(done, answer == Answer::Yes);
            // After No the file is opened again here, to look at what is in it.
            ASSERT_TRUE(db.OpenUnitInfoDatabase());
            EXPECT_TRUE(db.findUnitBySerial(QStringLiteral("SECOND")).has_value()) << "the unit since the copy";
            db.CloseUnitInfoDatabase();
        }
    }
    EXPECT_EQ(test.ending.endings(), 0);
}

// A kept copy's journal goes with its temporary only when the server says the temporary
// is gone: one out of reach may be a live writer's, whose journal is left alone.
TEST(UnitDbReach, AKeptCopysJournalStaysWhileItsTemporaryIsOutOfReach)
{
    TestStation test;
    Station& station = test.station();
    UnitInfoDatabase db(station);
    const QString temporary = db.keptCopyPath() + QStringLiteral(".4242.7.tmp");
    const QString journal = temporary + QStringLiteral("-journal");
    // Only the journal is written. Its temporary does not exist, but the server does not say so
    // while that path is out of reach.
    test.writeFile(journal, "journal");
    {
        FailingServer server(test.netDataFolder());
        // Fails for this one path; everything else in the folder is answered, so the open succeeds
        // and gets as far as clearing leftovers.
        server.downFor = [&temporary](FileCall, const QString& path) { return path == temporary; };
        ASSERT_TRUE(db.OpenUnitInfoDatabase());
        db.CloseUnitInfoDatabase();
    }
    EXPECT_TRUE(QFile::exists(journal));
    // Now the server confirms that the temporary is gone, and the same clearing takes the journal.
    ASSERT_TRUE(db.OpenUnitInfoDatabase());
    db.CloseUnitInfoDatabase();
    EXPECT_FALSE(QFile::exists(journal)) << "its temporary gone, the journal goes";
}
