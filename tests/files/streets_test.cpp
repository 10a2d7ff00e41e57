/*
 * Tests the byte layouts of the street, city, state and address block records, and the lookups
 * that search them. The lookups run on two sources: MemoryStreetFiles, filled by each test, and
 * StationStreetFiles, which reads the folders of a test station loaded with the sample area. A
 * street is sought in the list, then in the additions; the initials in its record lead to the city
 * name, and its zip to a zone if a zone table is given. The station tests need their set-up in
 * order: files copied, map set code set, paths built, list opened.
 */
#include "files/streets.h"

#include "core/errors.h"
#include "core/station.h"
#include "customers/grid.h"
#include "customers/streets_fixture.h"
#include "startup/folders.h"
#include "files/zonelist.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace wf::test {
namespace {

// ---- Record layouts ---------------------------------------------------------------

TEST(StreetRecords, StreetRecordIsWrittenWithRightJustifiedInitialsAndGridAndALineEnd)
{
    // A street record is 48 bytes: 28 for the name, 5 for the zip, 3 for the initials, 4 for the
    // grid's page, 3 for each of its other two parts and 2 for the line end. The page "46" is
    // therefore written as "  46", while the name gets its blanks on the right.
    const QByteArray bytes = makeStreet("ELM ST", "00110", "BD", "46", "D", "3").toBytes();
    EXPECT_EQ(bytes, QByteArray("ELM ST                      00110 BD  46  D  3\r\n"));
    const StreetRecord back = StreetRecord::fromBytes(bytes);
    // Reading does not trim: the name keeps its padding to 28 characters and the initials their
    // leading blank. Only gridText joins its parts without blanks, so code that wants the bare
    // name has to trim it, as the sample tests below do.
    EXPECT_EQ(back.StreetName, QString("ELM ST").leftJustified(28));
    EXPECT_EQ(back.City, " BD");
    EXPECT_EQ(back.gridText(), "46D3");
}

TEST(StreetRecords, AddressBlockHoldsLittleEndianNumbersBetweenStreetAndGrid)
{
    // The high number 70000 is above 65535, so a field cut to 16 bits anywhere on the way out or
    // back would change it.
    AddressBlockRecord block{"MAIN ST", 110, 100, 70000, "101", "C", "4"};
    const QByteArray bytes = block.toBytes();
    ASSERT_EQ(bytes.size(), AddressBlockRecord::Length);
    EXPECT_EQ(bytes.left(26), QByteArray("MAIN ST").leftJustified(26, ' '));
    // Zip, low and high number follow each other in four bytes each, lowest byte first: 110 is 6e
    // 00 00 00, and 70000, or 0x11170, is 70 11 01 00. The zip is a number in this file, so its
    // leading zeros are not stored, unlike the text zip of a street record.
    EXPECT_EQ(bytes.mid(26, 12), QByteArray::fromHex("6e000000" "64000000" "70110100"));
    EXPECT_EQ(bytes.mid(38), QByteArray(" 101  C  4"));
    const AddressBlockRecord back = AddressBlockRecord::fromBytes(bytes);
    EXPECT_EQ(back.HighNumber, 70000);
    EXPECT_EQ(back.gridText(), "101C4");
}

TEST(StreetRecords, CityAndStateRecordsKeepTheirUninterpretedBytes)
{
    // The record is 32 bytes: 3 of initials, a blank, 26 of name and the line end. The initials
    // stand at the left here and come back as "RV " with their padding, where a street record has
    // them at the right, as " RV".
    const QByteArray city = makeCity("RV", "RIVERTON, ST").toBytes();
    EXPECT_EQ(city, QByteArray("RV  RIVERTON, ST              \r\n"));
    EXPECT_EQ(CityRecord::fromBytes(city).Initials, "RV ");
    // The byte after the code and the two bytes at the end get unusual values, a bar and ##, so a
    // writer that put fixed bytes of its own there would fail. The name between them is padded to
    // 20 characters.
    const QByteArray state = StateListRecord{"ST", "|", "SAMPLE STATE", "##"}.toBytes();
    EXPECT_EQ(state, QByteArray("ST|SAMPLE STATE        ##"));
    EXPECT_EQ(StateListRecord::fromBytes(state).Tail, "##");
}

TEST(StreetRecords, AShortRecordReadsAsAFaultNotPastItsBytes)
{
    // Six bytes cannot fill the 48 of a record, and the result is a FileError and not a record
    // with empty fields. The sampleStreets method below relies on this: a list with a cut-off last
    // record throws there.
    EXPECT_THROW(StreetRecord::fromBytes(QByteArray("ELM ST")), FileError);
}

// ---- The street lookup -------------------------------------------------------------

// A small area in the order of the street list.
class StreetLookup : public ::testing::Test {
protected:
    // The list must stay sorted when a record is added here: digits before letters, and a blank
    // before a letter, so that ELM ST comes before ELMWOOD AVE. The two OAK ST records with the
    // same zip differ only in the last grid part, which tells which of them was found.
    void SetUp() override
    {
        files.setStreetList({
            makeStreet("10TH ST", "00110", "BD", "101", "A", "1"),
            makeStreet("1ST AVE", "00110", "BD", "101", "A", "2"),
            makeStreet("ELM CT", "00120", "QM", "103", "B", "1"),
            makeStreet("ELM ST", "00110", "BD", "46", "D", "3"),
            makeStreet("ELM ST", "00120", "QM", "103", "C", "5"),
            makeStreet("ELMWOOD AVE", "00110", "BD", "101", "E", "2"),
            makeStreet("MAIN ST", "00130", "XX", "104", "A", "6"),
            makeStreet("OAK ST", "00110", "BD", "102", "F", "1"),
            makeStreet("OAK ST", "00110", "BD", "102", "F", "7"),
            makeStreet("OAKMONT DR", "00110", "BD", "102", "A", "4"),
            makeStreet("PINE RD", "0011", "BD", "102", "B", "4"),
            makeStreet("WILLOW WAY", "00150", "WB", "106", "C", "3"),
        });
        // These are deliberately unsorted, and NEW LN must still be found behind #1 PLAZA. ELM ST
        // repeats a name and zip of the list with the grid 999Z9, so an answer from the wrong file
        // shows at once.
        files.set(StreetFile::Additions, std::vector<StreetRecord>{
                                             makeStreet("ELM ST", "00110", "BD", "999", "Z", "9"),
                                             makeStreet("#1 PLAZA", "00120", "QM", "103", "A", "1"),
                                             makeStreet("NEW LN", "00150", "WB", "106", "F", "6"),
                                         });
        // The initials XX of MAIN ST are left out, which gives the case of a street that is found
        // but has no city name.
        files.set(StreetFile::Cities, std::vector<CityRecord>{makeCity("BD", "BRAMBLEDEN, WF"),
                                                              makeCity("QM", "QUILLMERE, WF"),
                                                              makeCity("WB", "WILLOWBRAKE, WF")});
    }

    MemoryStreetFiles files;
};

// One lookup and its expected answer. An empty grid means that the street was not found; an empty
// city beside a grid means that only the initials led nowhere.
struct StreetCase {
    const char* what;
    const char* street;
    const char* zip;
    const char* city;
    const char* grid;
};

TEST_F(StreetLookup, FindsTheStreetOfTheZipInTheListThenInTheAdditions)
{
    // Names match as a whole and without regard to case, so OAK does not find OAK ST. The zip is
    // compared with the full five-character field: PINE RD is stored with "0011 ", so "0011 " with
    // its blank finds it and "0011" does not.
    const StreetCase cases[] = {
        {"the list wins over the additions", "ELM ST", "00110", "BRAMBLEDEN, WF", "[46D3]"},
        {"the other zip of the same name", "ELM ST", "00120", "QUILLMERE, WF", "[103C5]"},
        {"the first record of the list", "10TH ST", "00110", "BRAMBLEDEN, WF", "[101A1]"},
        {"the last record of the list", "WILLOW WAY", "00150", "WILLOWBRAKE, WF", "[106C3]"},
        {"a digit-named street", "1ST AVE", "00110", "BRAMBLEDEN, WF", "[101A2]"},
        {"of two equal records the first", "OAK ST", "00110", "BRAMBLEDEN, WF", "[102F1]"},
        {"typed in small letters", "oakmont dr", "00110", "BRAMBLEDEN, WF", "[102A4]"},
        {"only in the additions", "NEW LN", "00150", "WILLOWBRAKE, WF", "[106F6]"},
        {"a name that is no letter or digit, waiting in the additions", "#1 PLAZA", "00120", "QUILLMERE, WF",
         "[103A1]"},
        {"initials not in the city list", "MAIN ST", "00130", "", "[104A6]"},
        {"a zip field of four characters", "PINE RD", "0011 ", "BRAMBLEDEN, WF", "[102B4]"},
        {"a beginning of longer names is no street", "OAK", "00110", "", ""},
        {"a beginning of one name is no street", "ELMW", "00110", "", ""},
        {"a zip the street does not have", "ELM ST", "00130", "", ""},
        {"an empty zip never matches", "ELM ST", "", "", ""},
        {"a zip compared with all five characters", "PINE RD", "0011", "", ""},
        {"a street in neither file", "ZEPHYR RD", "00110", "", ""},
    };
    for (const StreetCase& c : cases) {
        SCOPED_TRACE(c.what);
        const StreetCityAndGrid found = FindStreetCityAndGrid(files, c.street, c.zip);
        EXPECT_EQ(found.CityName, c.city);
        EXPECT_EQ(found.GridText, c.grid);
        // No zone table is passed in this test, so the suffix stays empty for streets that are
        // found as well.
        EXPECT_EQ(found.ZoneSuffix, "");
    }
}

TEST_F(StreetLookup, AStreetOfTheListDoesNotOpenTheAdditions)
{
    // The counter tells the two paths apart: a hit in the list leaves it at 0, and a miss there
    // opens the additions once. An answer alone would not show a needless open.
    FindStreetCityAndGrid(files, "ELM ST", "00110");
    EXPECT_EQ(files.opens[StreetFile::Additions], 0);
    FindStreetCityAndGrid(files, "NEW LN", "00150");
    EXPECT_EQ(files.opens[StreetFile::Additions], 1);
}

TEST_F(StreetLookup, GridPartsStoredLeftJustifiedGiveTheSameText)
{
    // Written by hand, as an older editor left them: every part at the left of its field.
    files.setStreetListBytes("ELM ST                      00110BD 46  D  3  \r\n");
    // The parts arrive as "46  ", "D  " and "3  " and the initials as "BD " instead of " BD".
    // Blanks on either side must be dropped before the grid is joined and the city sought, or old
    // and new records of one street would give different answers.
    EXPECT_EQ(FindStreetCityAndGrid(files, "ELM ST", "00110").GridText, "[46D3]");
    EXPECT_EQ(FindStreetCityAndGrid(files, "ELM ST", "00110").CityName, "BRAMBLEDEN, WF");
}

TEST_F(StreetLookup, TheZoneOfTheStreetsZipIsTheFirstEntryOfTheZoneList)
{
    ZoneTable zones;
    // ZoneList and ZoneNames run in parallel, and 00110 stands in them twice. The first entry
    // wins, so the zone is " 4 " and not "7", and it is trimmed before it goes into the tag "
    // [Z4]".
    zones.ZoneList = {"00120", "00110", "00110"};
    zones.ZoneNames = {"2", " 4 ", "7"};
    zones.ZoneCount = 3;
    EXPECT_EQ(FindStreetCityAndGrid(files, "ELM ST", "00110", ZonesOf(zones)).ZoneSuffix, " [Z4]");
    EXPECT_EQ(FindStreetCityAndGrid(files, "WILLOW WAY", "00150", ZonesOf(zones)).ZoneSuffix, "");
    // The zip 00120 does have a zone, but a street that was not found gets no suffix.
    EXPECT_EQ(FindStreetCityAndGrid(files, "ZEPHYR RD", "00120", ZonesOf(zones)).ZoneSuffix, "");

    const ZoneTable none;
    EXPECT_EQ(FindStreetCityAndGrid(files, "ELM ST", "00110", ZonesOf(none)).ZoneSuffix, "");
}

// The zone tag comes off the end of a city line it was put on, and nothing else does:
// not a grid's brackets, not a bracket in the middle of the line.
TEST(ZoneTags, TheCityLineLosesOnlyTheZoneTagAtItsEnd)
{
    // The cases fix what counts as a tag: a blank, then [Z or [z, digits and a closing bracket,
    // with nothing but blanks behind. Those blanks go with the tag, yet the same blanks stay on a
    // line that has no tag. Without the blank in front, as in "00110[Z1]", the line is left alone.
    const struct {
        const char* line;
        const char* without;
    } cases[] = {
        {"BRAMBLEDEN, WF 00110 [Z1]", "BRAMBLEDEN, WF 00110"},
        {"BRAMBLEDEN, WF 00110 [Z12]     ", "BRAMBLEDEN, WF 00110"},
        {"Quillmere, Wf 00120 [z2]", "Quillmere, Wf 00120"},
        {"BRAMBLEDEN [Z1]", "BRAMBLEDEN"},
        {"BRAMBLEDEN, WF 00110", "BRAMBLEDEN, WF 00110"},
        {"BRAMBLEDEN, WF 00110   ", "BRAMBLEDEN, WF 00110   "},
        {"BRAMBLEDEN, WF 00110 [101E1]", "BRAMBLEDEN, WF 00110 [101E1]"},
        {"BRAMBLEDEN [Z1], WF 00110", "BRAMBLEDEN [Z1], WF 00110"},
        {"BRAMBLEDEN, WF 00110[Z1]", "BRAMBLEDEN, WF 00110[Z1]"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CityLineWithoutZoneTag(QString::fromLatin1(c.line)), QString::fromLatin1(c.without)) << c.line;
    // ZoneTag and CityLineWithoutZoneTag have to agree on the form: what the first one appends,
    // here from an untrimmed zone, the second must take off completely. A change to one needs the
    // same change in the other.
    EXPECT_EQ(CityLineWithoutZoneTag(QStringLiteral("QUILLMERE, WF 00120") + ZoneTag(QStringLiteral(" 2 "))),
              QStringLiteral("QUILLMERE, WF 00120"));
}

// A street list whose every read fails, as when the server drops under a lookup.
class FailingList : public RecordSource {
public:
    // The count still answers, so the list looks usable and the failure comes only when a record
    // is read.
    qint64 recordCount() const override { return 40; }
    QByteArray record(qint64) const override { throw FileError(err::DeviceIoError, "TEST.str"); }
};

class FailingListFiles : public MemoryStreetFiles {
public:
    // The pointer leads into this object, so it is valid only as long as the FailingListFiles
    // itself.
    const RecordSource* streetList() override { return &failing; }
    FailingList failing;
};

TEST(StreetLookupFailures, AnUnreadableListIsPassedOverAndTheAdditionsAnswer)
{
    // The FileError must not leave the lookup. The additions are still asked and give 46D3, and a
    // street that is not there either ends as an ordinary "not found".
    FailingListFiles files;
    files.set(StreetFile::Additions, std::vector<StreetRecord>{makeStreet("ELM ST", "00110", "BD", "46", "D", "3")});
    const StreetCityAndGrid found = FindStreetCityAndGrid(files, "ELM ST", "00110");
    EXPECT_EQ(found.GridText, "[46D3]");
    // No city list was set, so the grid is found without a city name.
    EXPECT_EQ(found.CityName, "");
    EXPECT_EQ(FindStreetCityAndGrid(files, "OAK ST", "00110").GridText, "");
}

TEST(StreetLookupFailures, AClosedListAndMissingFilesFindNothing)
{
    // Nothing is set, so every lookup meets an absent file. Each of them answers with empty text
    // and does not throw.
    MemoryStreetFiles files;
    EXPECT_EQ(FindStreetCityAndGrid(files, "ELM ST", "00110").GridText, "");
    EXPECT_EQ(GetCityInitials(files, "BRAMBLEDEN, WF"), "");
    EXPECT_EQ(GetCityNameForInitials(files, "BD"), "");
    EXPECT_EQ(GetStateName(files, "WF"), "");
}

// ---- Order of the list ---------------------------------------------------------------

TEST(StreetListOrder, TheOrderCheckFindsTheFirstRecordOutOfOrder)
{
    struct Case {
        const char* what;
        std::vector<const char*> names;
        // Records are counted from 1, which leaves 0 free to mean that there is no fault.
        qint64 fault;  // 0: in order
    };
    // The fault is the record that comes too early for its place, not the one before it: in ELM
    // ST, OAK ST, MAIN ST it is record 3. Names that begin with neither letter nor digit belong at
    // the end, so #1 PLAZA at the front makes ELM ST, record 2, the fault. Equal names are in
    // order.
    const Case cases[] = {
        {"digits, then letters, a blank before letters", {"10TH ST", "1ST ST", "ELM ST", "ELMWOOD AVE"}, 0},
        {"equal names, and small letters counted as capitals", {"elm st", "ELM ST", "Elm St", "OAK ST"}, 0},
        {"a name the sort-in files at the end", {"ELM ST", "OAK ST", "#1 PLAZA", "  "}, 0},
        {"two names swapped", {"ELM ST", "OAK ST", "MAIN ST", "PINE RD"}, 3},
        {"a longer name before its beginning", {"ELMWOOD AVE", "ELM"}, 2},
        {"a name of punctuation at the front", {"#1 PLAZA", "ELM ST"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes;
        for (const char* name : c.names)
            bytes += makeStreet(name, "00110", "BD", "1", "A", "1").toBytes();
        // 48 is the length of a street record; the check sees the bytes cut into records of that
        // size.
        const std::optional<StreetListOrderFault> fault = FindStreetListOrderFault(RecordBytes(bytes, 48));
        EXPECT_EQ(fault ? fault->RecordNumber : 0, c.fault);
    }
}

TEST(StreetListOrder, AListOutOfOrderIsToldWithTheOfferOfASortIn)
{
    QByteArray bytes;
    for (const char* name : {"ELM ST", "OAK ST", "MAIN ST"})
        bytes += makeStreet(name, "00110", "BD", "1", "A", "1").toBytes();
    const std::optional<StreetListOrderFault> fault = FindStreetListOrderFault(RecordBytes(bytes, 48));
    ASSERT_TRUE(fault);
    // Both names come without the padding of the record, so they can go into the message as they
    // are.
    EXPECT_EQ(fault->Name, "MAIN ST");
    EXPECT_EQ(fault->PreviousName, "OAK ST");

    ScriptedDialogHost dialogs;
    // The answers are used up in this order, one for each call below, and each is tied to a part
    // of the text that must appear. Yes makes the offer return true and No makes it return false.
    dialogs.answer(Answer::Yes, "record 3 ('MAIN ST' follows 'OAK ST')").answer(Answer::No, "Sort the street list in");
    EXPECT_TRUE(OfferSortInForOrderFault(dialogs, "/install/TEST.str", *fault));
    EXPECT_FALSE(OfferSortInForOrderFault(dialogs, "/install/TEST.str", *fault));
    EXPECT_EQ(dialogs.transcript().first().buttons, Buttons::YesNo);
}

TEST(StreetListOrder, AStreetThatIsNoLetterOrDigitIsFoundAfterTheSortInFiledItAtTheEnd)
{
    MemoryStreetFiles files;
    // By character code # and ( come before digits and letters, yet these two names stand behind
    // ZEPHYR RD. A search that trusts plain character order would look for them at the front and
    // miss them. ZEPHYR RD is asked for too, because it is the last ordinary name before that
    // tail.
    files.setStreetList({makeStreet("ELM ST", "00110", "BD", "1", "A", "1"),
                         makeStreet("ZEPHYR RD", "00110", "BD", "1", "A", "2"),
                         makeStreet("#1 PLAZA", "00110", "BD", "1", "A", "3"),
                         makeStreet("(OLD) MILL RD", "00110", "BD", "1", "A", "4")});
    EXPECT_EQ(FindStreetCityAndGrid(files, "#1 PLAZA", "00110").GridText, "[1A3]");
    EXPECT_EQ(FindStreetCityAndGrid(files, "(OLD) MILL RD", "00110").GridText, "[1A4]");
    EXPECT_EQ(FindStreetCityAndGrid(files, "ZEPHYR RD", "00110").GridText, "[1A2]");
}

// ---- Cities and states -----------------------------------------------------------------

TEST(CityLookups, TheCityLineNamesTheCityByItsTextThroughTheStateCode)
{
    MemoryStreetFiles files;
    // RIVERTON is the beginning of RIVERTON HEIGHTS, so a match on the beginning alone could
    // return the wrong initials. A,BURY has a comma inside its name, before the one that leads to
    // the state code.
    files.set(StreetFile::Cities, std::vector<CityRecord>{makeCity("RV", "RIVERTON, ST"),
                                                          makeCity("RVH", "RIVERTON HEIGHTS, ST"),
                                                          makeCity("AB", "A,BURY, ST"),
                                                          makeCity("QM", "QUILLMERE, WF")});
    struct Case {
        const char* line;
        const char* initials;
    };
    // With a comma the name and the state code must both fit: RIVERTON, XX finds nothing. Without
    // one the name alone is enough, once a zone tag or a zip behind it is set aside. The answer is
    // the stored three-character field, so RV comes back as "RV ".
    const Case cases[] = {
        {"RIVERTON, ST 12345", "RV "},
        {"riverton, st 12345 [Z3]", "RV "},
        {"RIVERTON HEIGHTS, ST", "RVH"},
        {"RIVERTON [Z3]", "RV "},
        {"RIVERTON HEIGHTS  12345", "RVH"},
        {"QUILLMERE, WF", "QM "},
        {"A,BURY, ST", "AB "},       // the comma in the second character is not the comma
        {"RIVERTON, XX 12345", ""},
        {"NOWHERE, ST", ""},
        {"", ""},                    // an empty line names no city
        {"     ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(GetCityInitials(files, c.line), c.initials);
    }
}

TEST(CityLookups, InitialsGiveTheStoredCityNameAndCodesTheStateName)
{
    MemoryStreetFiles files;
    files.set(StreetFile::Cities, std::vector<CityRecord>{makeCity("RV", "RIVERTON, ST"), makeCity("QM", "QUILLMERE, WF")});
    // The initials match without regard to case or to the side their blank is on. The name comes
    // back padded to its 26 characters, while FindStreetCityAndGrid gives it trimmed.
    EXPECT_EQ(GetCityNameForInitials(files, " qm"), QString("QUILLMERE, WF").leftJustified(26));
    EXPECT_EQ(GetCityNameForInitials(files, "XX"), "");

    files.set(StreetFile::States, std::vector<StateListRecord>{{"ST", " ", "SAMPLE STATE", "\r\n"},
                                                               {"WF", " ", "WRENFIELD", "\r\n"}});
    EXPECT_EQ(GetStateName(files, "wf"), "WRENFIELD");
    // A code has to match whole; the single letter W does not find WF.
    EXPECT_EQ(GetStateName(files, "W"), "");
}

// ---- Address blocks ------------------------------------------------------------------

class BlockRange : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The blocks of a street stand together, but its zips may be mixed: ELM ST has a block of
        // zip 120 between two of zip 110. The last two MAIN ST blocks overlap from 900 to 999.
        files.set(StreetFile::Blocks, std::vector<AddressBlockRecord>{
                                          {"ASH ST", 110, 1, 99, "101", "A", "1"},
                                          {"ELM ST", 110, 100, 199, "101", "B", "2"},
                                          {"ELM ST", 120, 1, 5000, "103", "F", "7"},
                                          {"ELM ST", 110, 300, 399, "101", "B", "2"},
                                          {"MAIN ST", 110, 100, 499, "101", "C", "4"},
                                          {"MAIN ST", 110, 500, 999, "101", "D", "4"},
                                          {"MAIN ST", 110, 900, 1200, "101", "E", "4"},
                                          {"OAK ST", 150, 10, 20, "106", "A", "1"},
                                      });
    }
    MemoryStreetFiles files;
};

TEST_F(BlockRange, TheHouseNumberFindsItsGridAmongTheStreetsBlocksOfTheZip)
{
    struct Case {
        const char* what;
        const char* street;
        const char* zip;
        const char* number;
        const char* result;
        qint32 low, high;
    };
    // While the street's blocks of the zip share one grid, a covered number returns the fallback;
    // once the grids differ, the covering block's grid is returned. MAIN ST 950 lies in both
    // 500-999 and 900-1200, and the later block gives 101E4. Low and high span all blocks of the
    // zip, gaps included: ELM ST gives 100 to 399, though 250 is in no block.
    const Case cases[] = {
        {"blocks that agree on a grid give the fallback", "ELM ST", "00110", "150", "fallback", 100, 399},
        {"the lowest number is inside", "ELM ST", "00110", "100", "fallback", 100, 399},
        {"the highest number is inside", "ELM ST", "00110", "399", "fallback", 100, 399},
        {"a number in the gap", "ELM ST", "00110", "250", "RangeNotFound", 100, 399},
        {"the other zip's blocks only", "ELM ST", "120", "250", "fallback", 1, 5000},
        {"mixed grids give the covering block's", "MAIN ST", "00110", "600", "101D4", 100, 1200},
        {"a later covering block wins", "MAIN ST", "00110", "950", "101E4", 100, 1200},
        {"the first block of the file", "ASH ST", "00110", "1", "fallback", 1, 99},
        {"the last block of the file", "OAK ST", "00150", "20", "fallback", 10, 20},
        {"present without the zip", "ELM ST", "00130", "150", "StreetNotFound", 99999999, 0},
        {"a zip that is no number", "ELM ST", "0011A", "150", "StreetNotFound", 99999999, 0},
        {"a street absent from the file", "BIRCH ST", "00110", "150", "StreetNotFound", -1, -1},
        {"a beginning of a street is no street", "MAIN", "00110", "150", "StreetNotFound", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case, so that an untouched output shows as -1. That happens when the
        // street is not in the file at all; a street that is there without the zip leaves 99999999
        // and 0, the starting values of the search for the lowest and highest number.
        qint32 low = -1;
        qint32 high = -1;
        EXPECT_EQ(CheckAddressBlockRange(files, c.street, c.zip, c.number, "fallback", low, high), c.result);
        EXPECT_EQ(low, c.low);
        EXPECT_EQ(high, c.high);
    }
}

TEST(BlockRangeFiles, AMissingBlockFileFindsNoStreet)
{
    MemoryStreetFiles files;
    // These values only have to be recognizable: without a block file the caller's low and high
    // must come back unchanged.
    qint32 low = 7;
    qint32 high = 8;
    EXPECT_EQ(CheckAddressBlockRange(files, "ELM ST", "00110", "5", "46D3", low, high), "StreetNotFound");
    EXPECT_EQ(low, 7);
    EXPECT_EQ(high, 8);
}

// ---- The sample service area through a station ------------------------------------------

// The shipped sample installation's folder.
QString sampleFolder()
{
    // WF_SAMPLE_DIR has to be defined by the build as a string literal, since QStringLiteral takes
    // nothing else.
    return QStringLiteral(WF_SAMPLE_DIR);
}

// Works on copies of the sample files in the station's own folder, so a test may replace or rename
// them without touching the originals. The bytes read are kept in the sample map for comparison.
class SampleArea : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"SAMPLE.str", "SAMPLE.blk", "SAMPLE.cty", "SAMPLE.map"}) {
            QFile file(sampleFolder() + QLatin1Char('/') + QLatin1String(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name << " missing: run scripts/make-sample-area";
            sample[name] = file.readAll();
            station.writeFile(QStringLiteral("install/") + QLatin1String(name), sample[name]);
        }
        Station& s = station.station();
        // The paths are built from the map set code, and the open uses the paths, so these steps
        // cannot change places. The files must already be in the install folder by then.
        s.MapSetCode = QStringLiteral("SAMPLE");
        BuildDataFilePaths(s);
        s.catalogue.OpenStreetListFiles();
    }

    std::vector<StreetRecord> sampleStreets() const
    {
        std::vector<StreetRecord> streets;
        const QByteArray& bytes = sample.at("SAMPLE.str");
        // Steps by whole records and parses the bytes directly, so the expected values do not come
        // through the lookup under test.
        for (qsizetype at = 0; at < bytes.size(); at += StreetRecord::Length)
            streets.push_back(StreetRecord::fromBytes(bytes.mid(at, StreetRecord::Length)));
        return streets;
    }

    TestStation station;
    std::map<std::string, QByteArray> sample;
};

TEST_F(SampleArea, FilesHaveTheirRecordLengthsAndTheStreetListIsInOrder)
{
    EXPECT_EQ(sample["SAMPLE.str"].size() % StreetRecord::Length, 0);
    EXPECT_EQ(sample["SAMPLE.blk"].size() % AddressBlockRecord::Length, 0);
    EXPECT_EQ(sample["SAMPLE.cty"].size() % CityRecord::Length, 0);
    // The tests below loop over this list and would pass without checking anything if it were
    // empty.
    EXPECT_GE(sampleStreets().size(), 150u);
    StationStreetFiles files(station.station());
    ASSERT_NE(files.streetList(), nullptr);
    EXPECT_FALSE(FindStreetListOrderFault(*files.streetList()));
}

TEST_F(SampleArea, EveryStreetOfTheListIsFoundByItsNameAndZip)
{
    StationStreetFiles files(station.station());
    for (const StreetRecord& street : sampleStreets()) {
        const QString name = street.StreetName.trimmed();
        SCOPED_TRACE(name.toStdString() + " " + street.Zip.toStdString());
        // The zip is passed as stored, with any padding, because the lookup compares the full
        // field. As the first of equal records wins, two sample records with one name and zip but
        // different grids would fail here.
        const StreetCityAndGrid found = FindStreetCityAndGrid(files, name, street.Zip);
        EXPECT_EQ(found.GridText, "[" + street.gridText() + "]");
        EXPECT_FALSE(found.CityName.isEmpty());
    }
}

TEST_F(SampleArea, OneNameInTwoTownsAPrefixAndTheAdditions)
{
    StationStreetFiles files(station.station());
    EXPECT_EQ(FindStreetCityAndGrid(files, "MAIN ST", "00110").CityName, "BRAMBLEDEN, WF");
    EXPECT_EQ(FindStreetCityAndGrid(files, "MAIN ST", "00120").CityName, "QUILLMERE, WF");
    EXPECT_EQ(FindStreetCityAndGrid(files, "MAIN ST", "00120").GridText, "[103B2]");
    EXPECT_EQ(FindStreetCityAndGrid(files, "OAK", "00110").GridText, "");

    // Streets added since the sort-in wait in AddStrts on the server.
    QByteArray added = makeStreet("MAIN ST", "00110", "BD", "999", "Z", "9").toBytes()
                       + makeStreet("NEWCOMB LN", "00140", "TL", "105", "E", "2").toBytes();
    station.writeFile(QStringLiteral("server/Wf/Netdata/AddStrts"), added);
    EXPECT_EQ(FindStreetCityAndGrid(files, "MAIN ST", "00110").GridText, "[101C4]");
    const StreetCityAndGrid found = FindStreetCityAndGrid(files, "NEWCOMB LN", "00140");
    EXPECT_EQ(found.GridText, "[105E2]");
    EXPECT_EQ(found.CityName, "TARNLEIGH, WF");
    // The files a lookup opened for itself are closed again.
    EXPECT_EQ(station.station().catalogue.FreeFile(), 1);
}

TEST_F(SampleArea, AStreetListOrCityListReplacedByRenameIsReadAtTheNextLookup)
{
    Station& s = station.station();
    // The lookups below follow the renames at once, so no settling time may stand between them.
    s.catalogue.readViews().setSettleMilliseconds(0);
    StationStreetFiles files(s);
    // Both lookups are made before the replacement, so the old list has really been read and any
    // view kept of it is in use.
    ASSERT_EQ(FindStreetCityAndGrid(files, "MAIN ST", "00120").GridText, "[103B2]");
    ASSERT_EQ(FindStreetCityAndGrid(files, "ZEPHYR CT", "00120").GridText, "");

    // A sort-in writes the new list beside the old one and renames it over it, while
    // the start-up's open of the old list stands; the city list is replaced the same way.
    const auto replace = [&](const QString& path, const QByteArray& bytes) {
        const QString fresh = path + QStringLiteral(".new");
        QFile file(fresh);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
        // The bytes may still be in the file's buffer, so it is closed before the rename.
        file.close();
        // QFile::rename does not overwrite an existing file, so the old list is moved aside first.
        ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".old")));
        ASSERT_TRUE(QFile::rename(fresh, path));
    };
    replace(s.paths.StreetFilePath, makeStreet("MAIN ST", "00120", "QM", "7", "A", "1").toBytes()
                                        + makeStreet("ZEPHYR CT", "00120", "QM", "8", "B", "2").toBytes());
    CityRecord city;
    city.Initials = QStringLiteral("QM");
    city.CityName = QStringLiteral("NEW QUILLMERE, WF");
    replace(s.paths.CityFilePath, city.toBytes());

    EXPECT_EQ(FindStreetCityAndGrid(files, "MAIN ST", "00120").GridText, "[7A1]");
    const StreetCityAndGrid found = FindStreetCityAndGrid(files, "ZEPHYR CT", "00120");
    EXPECT_EQ(found.GridText, "[8B2]");
    EXPECT_EQ(found.CityName, "NEW QUILLMERE, WF");
    // This street was in the old list only. Finding it now would mean that records of the old file
    // were still being read.
    EXPECT_EQ(FindStreetCityAndGrid(files, "MAIN ST", "00110").GridText, "");
    ASSERT_NE(files.streetList(), nullptr);
    EXPECT_EQ(files.streetList()->recordCount(), 2);
}

TEST_F(SampleArea, ANewMapSetsStreetListIsReadWhileTheStartUpsOpenOfTheOldStands)
{
    Station& s = station.station();
    StationStreetFiles files(s);
    ASSERT_EQ(FindStreetCityAndGrid(files, "MAIN ST", "00120").GridText, "[103B2]");
    station.writeFile(QStringLiteral("install/OTHER.str"), makeStreet("ZEPHYR CT", "00120", "QM", "8", "B", "2").toBytes());
    s.MapSetCode = QStringLiteral("OTHER");
    BuildDataFilePaths(s);
    // OpenStreetListFiles is not called again after the change; the new path alone must lead the
    // lookup to OTHER.str.
    EXPECT_EQ(FindStreetCityAndGrid(files, "ZEPHYR CT", "00120").GridText, "[8B2]");
    EXPECT_EQ(FindStreetCityAndGrid(files, "MAIN ST", "00120").GridText, "");
    // Given up for an archiving run, the list answers nothing.
    s.catalogue.CloseStreetListFiles();
    EXPECT_EQ(files.streetList(), nullptr);
}

TEST_F(SampleArea, CitiesAndAddressBlocksOfTheSampleTowns)
{
    StationStreetFiles files(station.station());
    EXPECT_EQ(GetCityInitials(files, "QUILLMERE, WF 00120"), "QM ");
    EXPECT_EQ(GetCityInitials(files, "Tarnleigh [Z2]"), "TL ");

    qint32 low = 0;
    qint32 high = 0;
    // The blocks of this street have more than one grid, so 650 gives 101D4 and not the fallback
    // 101C4. In zip 00120 the fallback comes back for number 12.
    EXPECT_EQ(CheckAddressBlockRange(files, "MAIN ST", "00110", "650", "101C4", low, high), "101D4");
    EXPECT_EQ(low, 100);
    EXPECT_EQ(high, 999);
    EXPECT_EQ(CheckAddressBlockRange(files, "MAIN ST", "00120", "12", "103B2", low, high), "103B2");
    EXPECT_EQ(CheckAddressBlockRange(files, "MAIN ST", "00120", "300", "103B2", low, high), "RangeNotFound");
    EXPECT_EQ(CheckAddressBlockRange(files, "OAK", "00110", "300", "", low, high), "StreetNotFound");
}

TEST_F(SampleArea, EveryBlockStreetIsInTheStreetListAndItsGridsSplitUnderTheMapsFormat)
{
    const QString map = QString::fromLatin1(sample["SAMPLE.map"]);
    // The map must name the same grid format that is passed to SplitGridReference below, or the
    // split would be tested under the wrong rules.
    ASSERT_TRUE(map.contains("\r\nIncidentals ThomasG "));
    StationStreetFiles files(station.station());
    GridReport quiet;
    for (const StreetRecord& street : sampleStreets()) {
        SCOPED_TRACE(street.StreetName.trimmed().toStdString());
        QString page, middle, last;
        EXPECT_EQ(SplitGridReference(street.gridText(), "ThomasG", page, middle, last, quiet), GridSplitResult::Split);
        EXPECT_EQ(page, street.GridPage.trimmed());
        EXPECT_TRUE(map.contains(" " + page + "(")) << "page not placed on the map";
        qint32 low = 0;
        qint32 high = 0;
        // Only the presence of the street's blocks is checked. House number 100 need not lie in
        // one of them, so "RangeNotFound" passes as well.
        EXPECT_NE(CheckAddressBlockRange(files, street.StreetName.trimmed(), street.Zip, "100", street.gridText(),
                                         low, high),
                  "StreetNotFound");
    }
    EXPECT_TRUE(quiet.complaints().isEmpty());
}

} // namespace
} // namespace wf::test
