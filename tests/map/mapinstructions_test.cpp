/*
 * These tests read map instruction files, and the mileage rates beside them, into a MapGeometry
 * and the station's map values. One half feeds hand-made bytes straight to the parser and looks at
 * the result, the failing line number and the problem text. The other half writes files into a
 * test station and loads them through LoadMapInstrctns, where a failure shows as a dialog and must
 * leave earlier data alone. Dialog answers are queued before the load that asks for them. Geometry
 * and values from one reading are handed to the next, so several tests depend on reading twice in
 * a fixed order.
 */
#include "core/station.h"
#include "map/gridplacement.h"
#include "map/mapinstructions.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace wf;
using wf::test::TestStation;

namespace {

// A sample that cannot be opened gives an empty array and no failure here. For the map file the
// test then stops at its load, because an empty map does not read.
QByteArray sampleFile(const char* relative)
{
    QFile file(QStringLiteral(WF_SAMPLE_DIR "/") + QLatin1String(relative));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Ends every text with CR LF, the last one too, so the n-th argument is line n of the file and can
// be compared with the line number a failed reading reports.
QByteArray lines(std::initializer_list<const char*> texts)
{
    QByteArray content;
    for (const char* text : texts)
        content += QByteArray(text) + "\r\n";
    return content;
}

// Reads a hand-made file over a fresh geometry.
MapInstructionsRead parse(const QByteArray& content, const MapGeometry& previous = {}, const MapValues& values = {})
{
    return ParseMapInstructions(content, previous, values);
}

// A file that reads well: a cell size and nothing else.
const QByteArray CellOnly = lines({"GridSize 300 240"});

// Each test gets its own station. The member t must stay declared before s, because s refers to
// the station that t holds.
class MapFileTest : public testing::Test {
protected:
    TestStation t;
    Station& s = t.station();

    void writeMap(const QByteArray& content) { writeTo(s.paths.MapFilePath, content); }
    void writeRates(const QByteArray& content) { writeTo(s.paths.MileageRatesPath, content); }
    // ASSERT_TRUE returns only from this function, which therefore has to be void; the calling
    // test runs on. Truncate matters because tests write a path twice, and a shorter second file
    // would otherwise keep the tail of the first. The file closes when it leaves scope, so its
    // bytes are on disk before the load.
    static void writeTo(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
};

} // namespace

TEST_F(MapFileTest, TheSampleAreaReadsIntoTheGeometryItDescribes)
{
    writeMap(sampleFile("SAMPLE.map"));
    writeRates(sampleFile("server/Wf/Netdata/MileageRates"));
    // The count is not in the map file. The load copies it into the geometry, where it is expected
    // as TchQty below.
    s.techs.TechCount = 3;
    MapGeometry g;
    ASSERT_TRUE(LoadMapInstrctns(s, g));

    EXPECT_EQ(g.CellW, 400);
    EXPECT_EQ(g.CellH, 320);
    // Whole-number parts of the cell: 400 / 3 gives 133 with the rest dropped, and 320 / 4 gives
    // 80.
    EXPECT_EQ(g.CellWThird, 133);
    EXPECT_EQ(g.CellHQuarter, 80);
    EXPECT_EQ(g.HrzLast, 1);
    EXPECT_EQ(g.HrzPos[1], 18);
    EXPECT_EQ(g.VrtLast, 0);
    EXPECT_TRUE(g.TchPgSet);
    EXPECT_EQ(g.TchPgHrz, 0);
    EXPECT_EQ(g.TchPgVrt, 0);
    ASSERT_EQ(g.SpecialMovements.size(), 2u);
    // Taken in the keys' order, Up before Dn.
    EXPECT_EQ(g.SpecialMovements[0], (SpecialMovement{"Up", 1, 0, 0, 0}));
    EXPECT_EQ(g.SpecialMovements[1], (SpecialMovement{"Dn", 0, 0, 1, 0}));
    EXPECT_EQ(g.PagePlaces.size(), 7u);
    EXPECT_EQ(g.DblPages, std::vector<qint16>{107});
    EXPECT_EQ(g.LetterPlaces.size(), 6u);
    EXPECT_EQ(g.NumberPlaces.size(), 7u);
    // Positions are given in cells and stored in map units, so the expected values are written as
    // column x 400 and row x 320 to stay comparable with the sample's numbers.
    EXPECT_EQ(g.TchLstX[3], 25 * 400);
    EXPECT_EQ(g.TchLstY[3], 17 * 320);
    EXPECT_EQ(g.TchLstX[4], 1 * 400);
    EXPECT_EQ(g.TchLstY[4], 25 * 320);
    EXPECT_EQ(g.TchLstX[5], 9 * 400);
    EXPECT_EQ(g.TchLstY[5], 25 * 320);
    EXPECT_EQ(g.HQX, 4000);
    EXPECT_EQ(g.HQY, 2880);
    EXPECT_EQ(g.RingMiles, 2);
    EXPECT_EQ(g.PxlsPerMile, 600);
    // The width is the last horizontal window position in map units plus one window: 18 x 400 +
    // 15360 = 22560. The height has no such first part, since the last vertical index is 0.
    EXPECT_EQ(g.MapW, 400 * 18 + 15360);
    EXPECT_EQ(g.MapH, 10930);
    // Whole cells that fit, plus two: 22560 / 400 is 56, giving 58 columns, and 10930 / 320 is 34,
    // giving 36 rows.
    EXPECT_EQ(g.ColQty, 22560 / 400 + 2);
    EXPECT_EQ(g.RowQty, 10930 / 320 + 2);
    EXPECT_EQ(g.TchQty, 3);
    EXPECT_EQ(g.entries.back().EntryText, QStringLiteral("HQ"));
    EXPECT_EQ(g.MapEntryQty, qint16(g.entries.size()));

    EXPECT_EQ(s.map.GridFormat, QStringLiteral("ThomasG"));
    EXPECT_EQ(s.map.StreetInsertionMode, 1);
    EXPECT_FALSE(s.map.LettersDown);
    EXPECT_EQ(s.map.MapClientName, QString());
    EXPECT_TRUE(s.map.MileageRatesLoaded);
    // Currency holds ten-thousandths, so 450000 stands for 45.00 and 15000 for 1.50.
    EXPECT_EQ(s.map.MileageRates, (MileageRateSet{10, Currency{450000}, Currency{15000}}));

    // Every town page's corner square lands where its Box is drawn; the countryside's
    // offsets count double.
    for (const PagePlace& page : g.PagePlaces) {
        // Square a1 is the page's own corner, while F7 lies five columns and six rows further. On
        // the doubled page 107 that becomes ten columns and twelve rows, which is what scale
        // expresses below.
        const std::optional<MapPoint> corner = GridToMapPosition(g, page.PageName, "a", "1");
        const std::optional<MapPoint> far = GridToMapPosition(g, page.PageName, "F", "7");
        // Both lookups must have succeeded before either optional is dereferenced.
        ASSERT_TRUE(corner && far);
        EXPECT_EQ(*corner, (MapPoint{page.PageCol * 400 + 30, page.PageRow * 320 + 5})) << page.PageName.toStdString();
        const int scale = page.PageName == "107" ? 2 : 1;
        EXPECT_EQ(*far, (MapPoint{(page.PageCol + 5 * scale) * 400 + 30, (page.PageRow + 6 * scale) * 320 + 5}));
    }
    // A reading without problems asks and reports nothing.
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
}

// Each row holds a small file and a check of its result. An ASSERT inside a check leaves only that
// lambda, so the remaining rows still run.
TEST(MapInstructions, EachKeywordSetsWhatItNames)
{
    const struct {
        const char* name;
        QByteArray content;
        std::function<void(const MapInstructionsRead&)> check;
    } cases[] = {
        {"a keyword in lower case, and comment lines",
         lines({"; GridSize 1 1", "gridsize 300 240", "GridSize\t100 100", "Grid Size 5 5"}),
         [](const MapInstructionsRead& r) {
             // Only the second line counts. The first is a comment, the third has a tab where the
             // keyword needs a blank, and "Grid Size" is no keyword, so none of the three changes
             // 300 x 240 and none fails the reading.
             EXPECT_EQ(r.geometry.CellW, 300);
             EXPECT_EQ(r.geometry.CellH, 240);
             EXPECT_EQ(r.geometry.CellWThird, 100);
             EXPECT_EQ(r.geometry.CellHQuarter, 60);
         }},
        {"a Box before any GridSize stores zeros", lines({"Box 1 2 3 4", "GridSize 300 240"}),
         [](const MapInstructionsRead& r) {
             // Lines take effect in file order. The Box is multiplied by a cell size that is still
             // 0, and the later GridSize does not scale it again.
             ASSERT_EQ(r.geometry.MapEntryQty, 1);
             EXPECT_EQ(r.geometry.entries[0], (MapEntry{"Box", 0, 0, 0, 0}));
         }},
        {"drawing lines keep their keyword as written and scale cells, halves to even",
         lines({"GridSize 300 240", "lnstart 1.5 0.5 2.5 3.5", "Width 2.5", "FontSize x", "Color 3.5 0 0",
                "Box 1 1 2 2"}),
         [](const MapInstructionsRead& r) {
             // The GridSize line takes no entry, so six lines give five. For lnstart only the
             // first two numbers are cells: 1.5 x 300 = 450 and 0.5 x 240 = 120, while 2.5 and 3.5
             // are just rounded, to 2 and 4. Box scales all four. A number that cannot be read, as
             // in "FontSize x", counts as 0 here.
             ASSERT_EQ(r.geometry.MapEntryQty, 5);
             EXPECT_EQ(r.geometry.entries[0], (MapEntry{"lnstart", 450, 120, 2, 4}));
             EXPECT_EQ(r.geometry.entries[1], (MapEntry{"Width", 2, 0, 0, 0}));
             EXPECT_EQ(r.geometry.entries[2], (MapEntry{"FontSize", 0, 0, 0, 0}));
             EXPECT_EQ(r.geometry.entries[3], (MapEntry{"Color", 4, 0, 0, 0}));
             EXPECT_EQ(r.geometry.entries[4], (MapEntry{"Box", 300, 240, 600, 480}));
         }},
        {"titles run up to their first number", lines({"GridSize 300 240", "Title Main St 10 5",
                                                       "Title Route 66 Diner 4 7", "Title  Old   Mill 2.5 1"}),
         [](const MapInstructionsRead& r) {
             // A number inside a name ends the title: "Route 66 Diner 4 7" keeps "Route", takes 66
             // as its column and reads "Diner" as row 0. Runs of blanks between the words shrink
             // to one, so "Old   Mill" is stored as "Old Mill".
             ASSERT_EQ(r.geometry.MapEntryQty, 3);
             EXPECT_EQ(r.geometry.entries[0], (MapEntry{"Main St", 3000, 1200, 0, 0}));
             EXPECT_EQ(r.geometry.entries[1], (MapEntry{"Route", 66 * 300, 0, 0, 0}));
             EXPECT_EQ(r.geometry.entries[2], (MapEntry{"Old Mill", 750, 240, 0, 0}));
         }},
        {"an HQ without miles gives 5 miles a ring", lines({"GridSize 300 240", "HQ 10 5 4 3 0"}),
         [](const MapInstructionsRead& r) {
             // The third number is a ring width in cells, 4 x 300 = 1200 map units. With the last
             // number 0 the ring stands for 5 miles, so a mile is 1200 / 5 = 240 units.
             EXPECT_EQ(r.geometry.entries[0], (MapEntry{"HQ", 3000, 1200, 1200, 3}));
             EXPECT_EQ(r.geometry.RingMiles, 5);
             EXPECT_EQ(r.geometry.PxlsPerMile, 240);
             EXPECT_EQ(r.geometry.HQX, 3000);
             EXPECT_EQ(r.geometry.HQY, 1200);
         }},
        {"window control steps the positions",
         lines({"GridSize 300 240", "WndwCtrl 20 2 1 15 1 0 2 3"}),
         [](const MapInstructionsRead& r) {
             // The first three numbers are step, last index and home index across, the next three
             // the same downwards, and the last two the small map's cell. Position 2 across is 2 x
             // 20 = 40. The width becomes 12000 + 15360 = 27360, which gives 91 + 2 = 93 columns;
             // the height 3600 + 10930 = 14530 gives 60 + 2 = 62 rows.
             const MapGeometry& g = r.geometry;
             EXPECT_EQ(g.HrzLast, 2);
             EXPECT_EQ(g.HomeHrz, 1);
             EXPECT_EQ(g.HrzPos[2], 40);
             EXPECT_EQ(g.VrtPos[1], 15);
             EXPECT_EQ(g.MiniMapX, 600);
             EXPECT_EQ(g.MiniMapY, 720);
             EXPECT_EQ(g.MapW, 300 * 40 + 15360);
             EXPECT_EQ(g.MapH, 240 * 15 + 10930);
             EXPECT_EQ(g.ColQty, (300 * 40 + 15360) / 300 + 2);
             EXPECT_EQ(g.RowQty, (240 * 15 + 10930) / 240 + 2);
         }},
        {"window positions by key", lines({"GridSize 300 240", "WndwPosCntrl 0 0 Hrz 0 9 18 Vrt 0 7 TchPg 2 1"}),
         [](const MapInstructionsRead& r) {
             // The last index follows from how many numbers stand after the key: 0 9 18 are three
             // positions, so HrzLast is 2.
             const MapGeometry& g = r.geometry;
             EXPECT_EQ(g.HrzLast, 2);
             EXPECT_EQ(g.HrzPos[1], 9);
             EXPECT_EQ(g.HrzPos[2], 18);
             EXPECT_EQ(g.VrtLast, 1);
             EXPECT_EQ(g.VrtPos[1], 7);
             EXPECT_TRUE(g.TchPgSet);
             EXPECT_EQ(g.TchPgHrz, 2);
             EXPECT_EQ(g.TchPgVrt, 1);
         }},
        {"special movements in key order", lines({"GridSize 300 240", "SpecialMovements Lt 2131 Up 10 20 3040"}),
         [](const MapInstructionsRead& r) {
             // The movements come out in key order although Lt is written first. Blanks between
             // digits do not count: "10 20 3040" joins to 10203040 and is cut into fours, 1020 and
             // 3040, each digit filling one field.
             const std::vector<SpecialMovement> expected = {{"Up", 1, 0, 2, 0}, {"Up", 3, 0, 4, 0}, {"Lt", 2, 1, 3, 1}};
             EXPECT_EQ(r.geometry.SpecialMovements, expected);
         }},
        {"position lists end at a token without a blank after it",
         lines({"GridSize 300 240", "TechsPos A(1,2) B(3.5,4)", "PagesPos 12(10,4) x9(1,2)  77(5,5) ",
                "PageDoubler 12 ", "LettersPos A(1) bb(-2) ", "NumbersPos 3(2) 10(x"}),
         [](const MapInstructionsRead& r) {
             // A token is taken only when a blank follows it. B(3.5,4) at the line's end is
             // therefore ignored and column 1 stays 0, and "10(x" is passed over without an error.
             // Two blanks in a row end the list as well, so page 77 is not read.
             const MapGeometry& g = r.geometry;
             EXPECT_EQ(g.TchLstX[0], 300);
             EXPECT_EQ(g.TchLstY[0], 480);
             EXPECT_EQ(g.TchLstX[1], 0);
             EXPECT_EQ(g.PagePlaces, (std::vector<PagePlace>{{"12", 10, 4}, {"x9", 1, 2}}));
             EXPECT_EQ(g.DblPages, std::vector<qint16>{12});
             EXPECT_EQ(g.LetterPlaces, (std::vector<LetterPlace>{{"A", 1}, {"bb", -2}}));
             EXPECT_EQ(g.NumberPlaces, (std::vector<NumberPlace>{{"3", 2}}));
         }},
        {"incidentals and a client's map", lines({"GridSize 300 240", "Incidentals Mapsco 2.5 1", "MappedArea 6 Acme  Appliance Co"}),
         [](const MapInstructionsRead& r) {
             // The mode 2.5 is rounded to 2. Unlike a title, the client's name keeps its double
             // blank.
             EXPECT_EQ(r.values.GridFormat, QStringLiteral("Mapsco"));
             EXPECT_EQ(r.values.StreetInsertionMode, 2);
             EXPECT_TRUE(r.values.LettersDown);
             EXPECT_EQ(r.values.MapClientName, QStringLiteral("Acme  Appliance Co"));
             EXPECT_EQ(r.geometry.TchQty, 6);
         }},
        {"a client's map line with only its count names the count", lines({"GridSize 300 240", "MappedArea 4"}),
         [](const MapInstructionsRead& r) { EXPECT_EQ(r.values.MapClientName, QStringLiteral("4")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MapInstructionsRead r = parse(c.content);
        // Stops the whole table, because the check would otherwise look at the geometry of a
        // failed reading.
        ASSERT_TRUE(r.ok) << r.lineNumber << ": " << r.problem.toStdString();
        c.check(r);
    }
}

TEST(MapInstructions, ABadLineFailsTheReadingAtItsLine)
{
    // The GridSize line comes first, so the k-th repeated line is line k + 1: the 2001st drawing
    // line is reported as 2002.
    auto repeated = [](const QByteArray& line, int count) {
        QByteArray content = "GridSize 300 240\r\n";
        for (int k = 0; k < count; ++k)
            content += line;
        return content;
    };
    // One more of each than the map can hold.
    auto tokens = [](int count, const char* form) {
        // Each # becomes the running number, which makes the names differ: "P#(1,1) " gives P0, P1
        // and so on. Forms without a # repeat unchanged.
        QByteArray list;
        for (int k = 0; k < count; ++k)
            list += QByteArray(form).replace("#", QByteArray::number(k));
        return list;
    };
    const struct {
        const char* name;
        QByteArray content;
        int line;
    } cases[] = {
        {"a 2001st drawing line", repeated("LnTo 1 1 0 0\r\n", 2001), 2002},
        {"a 381st page", "GridSize 300 240\r\nPagesPos " + tokens(381, "P#(1,1) ") + "\r\n", 2},
        {"a 221st letter part", "GridSize 300 240\r\nLettersPos " + tokens(221, "L#(1) ") + "\r\n", 2},
        {"a 121st number part", "GridSize 300 240\r\nNumbersPos " + tokens(121, "#(1) ") + "\r\n", 2},
        {"an 11th doubled page", "GridSize 300 240\r\nPageDoubler " + tokens(11, "# ") + "\r\n", 2},
        {"a 39th technician position", "GridSize 300 240\r\nTechsPos " + tokens(39, "T(1,1) ") + "\r\n", 2},
        {"a 31st special movement", "GridSize 300 240\r\nSpecialMovements Up " + tokens(31, "0000") + "\r\n", 2},
        {"a movement shorter than four digits", lines({"GridSize 300 240", "SpecialMovements Up 1020 Dn 102"}), 2},
        {"a movement that is not digits", lines({"GridSize 300 240", "SpecialMovements Up 1.20"}), 2},
        {"a last window index above 10", lines({"GridSize 300 240", "WndwCtrl 1 11 0 1 0 0 0 0"}), 2},
        {"a negative home window", lines({"GridSize 300 240", "WndwPosCntrl -1 0"}), 2},
        {"12 horizontal positions", lines({"GridSize 300 240", "WndwPosCntrl 0 0 Hrz 0 1 2 3 4 5 6 7 8 9 10 11 "}), 2},
        {"a technician page with one number", lines({"GridSize 300 240", "WndwPosCntrl 0 0 TchPg 1"}), 2},
        {"a position without its comma", lines({"GridSize 300 240", "PagesPos 12(10) "}), 2},
        {"a page cell that is not a number", lines({"GridSize 300 240", "PagesPos 12(x,4) "}), 2},
        {"a letter part without its bracket", lines({"GridSize 300 240", "LettersPos A1 "}), 2},
        {"a title without numbers", lines({"GridSize 300 240", "Title Main St"}), 2},
        {"a value too large for its field", lines({"GridSize 300 240", "Width 3000000000"}), 2},
        {"a cell size too large for its field", lines({"GridSize 40000 240"}), 1},
        {"a client's map with a count that is no number", lines({"GridSize 300 240", "MappedArea six Acme"}), 2},
        {"a client's map with more columns than positions", lines({"GridSize 300 240", "MappedArea 38 Acme"}), 2},
        {"no cell size", lines({"Width 1"}), 0},
        {"an empty file", QByteArray(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MapInstructionsRead r = parse(c.content);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.lineNumber, c.line);
        EXPECT_FALSE(r.problem.isEmpty());
    }

    // The limit itself still reads: 2000 drawing lines fit, and only one more fails.
    const MapInstructionsRead full = parse(repeated("LnTo 1 1 0 0\r\n", 2000));
    EXPECT_TRUE(full.ok);
    EXPECT_EQ(full.geometry.MapEntryQty, 2000);
}

TEST(MapInstructions, ANewReadingStartsTheListsAfreshAndKeepsWhatItDoesNotSet)
{
    const MapInstructionsRead first = parse(lines({"GridSize 300 240", "HQ 1 1 2 1 0", "Incidentals ThomasG 1 1",
                                                   "SpecialMovements Up 1020", "PagesPos 1(1,1) ", "Width 1",
                                                   "Color 1 2 3"}));
    ASSERT_TRUE(first.ok);
    // The second file has no GridSize and reads all the same, because the cell size is carried
    // over in the geometry passed in.
    const MapInstructionsRead again = parse(lines({"SpecialMovements Up 1020", "Width 7"}), first.geometry, first.values);
    ASSERT_TRUE(again.ok);
    // Equal to the first list, not twice as long: the same movement is read into an emptied list.
    EXPECT_EQ(again.geometry.SpecialMovements, first.geometry.SpecialMovements);
    EXPECT_TRUE(again.geometry.PagePlaces.empty());
    EXPECT_EQ(again.geometry.CellW, 300);
    EXPECT_EQ(again.geometry.HQX, 300);
    EXPECT_TRUE(again.geometry.LettersDown);
    EXPECT_EQ(again.values.GridFormat, QStringLiteral("ThomasG"));
    // The count starts again at 0 for each reading, while the entries behind it keep their old
    // contents.
    ASSERT_EQ(again.geometry.MapEntryQty, 1);
    // The slot keeps what the new line does not give.
    EXPECT_EQ(again.geometry.entries[0], (MapEntry{"Width", 7, 240, 600, 1}));
}

TEST(MapInstructions, NumbersAfterAKeyStopBeforeTheCharacterBeforeTheNextWord)
{
    // The result drops the character just before the next word, normally the blank between them.
    // In "1.5 -2Vrt" that character is the 2, which is lost, so a key needs a blank before it.
    // Without a next word the text runs to its end; a missing key or one with nothing behind it
    // gives an empty text. Case does not matter in finding the key.
    const struct {
        const char* text;
        const char* key;
        const char* numbers;
    } cases[] = {
        {"WndwPosCntrl 0 0 Hrz 0 9 18 Vrt 0 7 TchPg 2 1", "Hrz", "0 9 18"},
        {"WndwPosCntrl 0 0 Hrz 0 9 18 Vrt 0 7 TchPg 2 1", "tchpg", "2 1"},
        {"Hrz 1.5 -2Vrt", "Hrz", "1.5 -"},
        {"Hrz 12", "Hrz", "12"},
        {"Up", "up", ""},
        {"Vrt 0", "Hrz", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetNumbersAfterKey(c.text, c.key), QString::fromLatin1(c.numbers)) << c.text << " / " << c.key;
}

TEST_F(MapFileTest, AFailedReadingReportsItsLineAndKeepsTheOldGeometry)
{
    writeMap(lines({"GridSize 300 240", "Incidentals ThomasG 1 0", "SpecialMovements Up 1020", "Width 2"}));
    writeRates("10\r\n35\r\n1.5\r\n");
    MapGeometry g;
    ASSERT_TRUE(LoadMapInstrctns(s, g));
    const MapGeometry before = g;

    // These three lines are good and come before the failing one. They would change the cell size,
    // grid format and client name if values were stored while reading. The failing drawing line is
    // 3 + 2001 = 2004.
    QByteArray bad = "GridSize 500 500\r\nIncidentals Mapsco 0 0\r\nMappedArea 2 Acme\r\n";
    for (int k = 0; k < 2001; ++k)
        bad += "LnTo 1 1 0 0\r\n";
    writeMap(bad);
    writeRates("20\r\n99\r\n1\r\n");
    s.techs.TechCount = 5;
    t.dialogs.answer(Answer::Ok, MapFileMessage(s.paths.MapFilePath));
    EXPECT_FALSE(LoadMapInstrctns(s, g));
    EXPECT_TRUE(t.dialogs.lastText().contains(QStringLiteral("line 2004"))) << t.dialogs.lastText().toStdString();
    // The caller's geometry is replaced only after a complete reading, so neither the new cell
    // size of 500 nor the technician count of 5 shows up.
    EXPECT_EQ(g, before);
    EXPECT_EQ(s.map.GridFormat, QStringLiteral("ThomasG"));
    EXPECT_EQ(s.map.MapClientName, QString());
    // The rates file was changed to 20 miles too, but rates are not taken over when the map fails.
    EXPECT_EQ(s.map.MileageRates.MilesIncluded, 10);

    // A missing map file is reported with the same message and leaves the geometry just as
    // untouched.
    QFile::remove(s.paths.MapFilePath);
    t.dialogs.answer(Answer::Ok, MapFileMessage(s.paths.MapFilePath));
    EXPECT_FALSE(LoadMapInstrctns(s, g));
    EXPECT_EQ(g, before);
}

TEST_F(MapFileTest, TechnicianPositionsFewerThanColumnsAreWarnedOfAndReadingGoesOn)
{
    // At the first reading the map has no technician columns yet; a client's map line
    // before the positions gives them.
    writeMap(lines({"GridSize 300 240", "TechsPos A(1,1) B(2,2) C(3,3) D(4,4) E(5,5) ", "MappedArea 6 Acme Appliance",
                    "TechsPos A(1,1) B(2,2) C(3,3) D(4,4) E(5,5) "}));
    s.techs.TechCount = 2;
    MapGeometry g;
    // One warning is expected from two identical TechsPos lines: at the first the map has no
    // columns, at the second MappedArea has set 6, and 5 positions are too few.
    t.dialogs.answer(Answer::Ok, TechPositionsWarning());
    ASSERT_TRUE(LoadMapInstrctns(s, g));
    EXPECT_EQ(t.dialogs.transcript().size(), 1);
    EXPECT_EQ(t.dialogs.transcript().front().title, QStringLiteral("Warning"));
    EXPECT_EQ(s.map.MapClientName, QStringLiteral("Acme Appliance"));
    // The client's 6 columns hold only during the reading; the load ends by setting the station's
    // own count.
    EXPECT_EQ(g.TchQty, 2);

    // A later reading compares with the technician count of the last reading.
    writeMap(lines({"GridSize 300 240", "TechsPos A(1,1) B(2,2) "}));
    // Two positions are compared with the 2 left by the last reading, so no warning comes although
    // the station now has 7. This load stores the 7, and the next one, with the same file, does
    // warn.
    s.techs.TechCount = 7;
    t.dialogs.clear();
    EXPECT_TRUE(LoadMapInstrctns(s, g));
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
    EXPECT_EQ(g.TchQty, 7);
    t.dialogs.answer(Answer::Ok, TechPositionsWarning());
    EXPECT_TRUE(LoadMapInstrctns(s, g));
    // The client's name is emptied by a map without a MappedArea line; it is not carried over like
    // the cell size.
    EXPECT_EQ(s.map.MapClientName, QString());
}

TEST_F(MapFileTest, MileageRatesAreReadWithTheMapAndABadFileChangesNothing)
{
    writeMap(CellOnly);
    MapGeometry g;
    ASSERT_TRUE(LoadMapInstrctns(s, g));
    // Rates are optional: without their file the map still loads, and only the flag stays false.
    EXPECT_FALSE(s.map.MileageRatesLoaded);

    // Three numbers are needed, split by line ends or commas. The miles become a whole number,
    // 10.5 giving 10, while amounts keep their fraction and may be negative. A missing number, a
    // word or a value out of range gives no set at all, never a partly filled one.
    const struct {
        QByteArray content;
        std::optional<MileageRateSet> rates;
    } cases[] = {
        {"10\r\n35\r\n1.5\r\n", MileageRateSet{10, Currency{350000}, Currency{15000}}},
        {"10, 35,1.5", MileageRateSet{10, Currency{350000}, Currency{15000}}},
        {"10.5\n45.5\n-1\n", MileageRateSet{10, Currency{455000}, Currency{-10000}}},
        {"10\r\n35\r\n", std::nullopt},
        {"10\r\nabc\r\n1\r\n", std::nullopt},
        {"40000\r\n35\r\n1\r\n", std::nullopt},
        {"10\r\n1e300\r\n1\r\n", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseMileageRates(c.content), c.rates) << c.content.toStdString();

    writeRates("10\r\n35\r\n1.5\r\n");
    ASSERT_TRUE(LoadMapInstrctns(s, g));
    EXPECT_TRUE(s.map.MileageRatesLoaded);
    writeRates("10\r\nabc\r\n1\r\n");
    t.dialogs.answer(Answer::Ok, MileageRatesMessage(s.paths.MileageRatesPath));
    // A bad rates file is reported but does not fail the map, and the rates read before it stay in
    // force.
    EXPECT_TRUE(LoadMapInstrctns(s, g));
    EXPECT_TRUE(s.map.MileageRatesLoaded);
    EXPECT_EQ(s.map.MileageRates.BaseAmount, Currency{350000});
}
