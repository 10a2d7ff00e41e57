/*
 * Checks how a job's page, letters and numbers become a point on the map, how that point avoids
 * markers already placed, how the view moves until it shows a point, and how a job's addresses
 * become one line. The placement tests share one small geometry whose results can be worked out by
 * hand. A placed point goes back in as an occupied one for the next job. The address test writes a
 * city file to the test station before it builds the street files.
 */
#include "core/stationvalues.h"
#include "core/station.h"
#include "files/streets.h"
#include "files/jobrecord.h"
#include "map/gridplacement.h"
#include "map/mapinstructions.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace wf;
using wf::test::TestStation;

namespace {

// Cells of 300 x 240; page 11 at (10, 4), page 12 there too but doubled; letter B one
// cell from a page's corner, number 3 two.
MapGeometry placementGeometry()
{
    MapGeometry g;
    g.CellW = 300;
    g.CellH = 240;
    g.PagePlaces = {{"11", 10, 4}, {"12", 10, 4}};
    g.DblPages = {12};
    g.LetterPlaces = {{"B", 1}};
    g.NumberPlaces = {{"3", 2}};
    return g;
}

std::optional<MapPoint> place(const MapGeometry& g, const char* page, const char* letters, const char* numbers,
                              std::span<const MapPoint> placed = {})
{
    return GridToMapPosition(g, QString::fromLatin1(page), QString::fromLatin1(letters), QString::fromLatin1(numbers),
                             placed);
}

} // namespace

TEST(GridPlacement, ReferencesLandOnTheirPagesLettersAndNumbers)
{
    const MapGeometry g = placementGeometry();
    MapGeometry down = g;
    down.LettersDown = true;
    // A point is the cell's corner plus 30 across and 5 down: 11 B 3 gives (10 + 1) * 300 + 30 =
    // 3330 and (4 + 2) * 240 + 5 = 1445. Page 12 counts both offsets twice; an unknown letter adds
    // nothing and an unknown page starts at 0, 0. With * the page text is the column, rounded down
    // (-1.5 gives -2), and the number is the row, where 7.5 keeps its half and 7.2 becomes 7.
    const struct {
        const MapGeometry& geometry;
        const char* page;
        const char* letters;
        const char* numbers;
        std::optional<MapPoint> point;
    } cases[] = {
        {g, "11", "B", "3", MapPoint{3330, 1445}},
        {g, "12", "B", "3", MapPoint{3630, 1925}},
        {g, " 11 ", "b", "3 ", MapPoint{3330, 1445}},
        {g, "11", "Q", "3", MapPoint{3030, 1445}},
        {g, "99", "B", "3", MapPoint{330, 485}},
        {g, "12", "*", "7.5", MapPoint{3630, 1805}},
        {g, "12.9", "*", "7.2", MapPoint{3630, 1685}},
        {g, "-1.5", "*", "2", MapPoint{-570, 485}},
        {g, "", "B", "3", MapPoint{0, 0}},
        {g, "1e12", "*", "1", std::nullopt},
        {down, "11", "B", "3", MapPoint{3630, 1205}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(place(c.geometry, c.page, c.letters, c.numbers), c.point)
            << c.page << " " << c.letters << " " << c.numbers;

    EXPECT_EQ(place(MapGeometry{}, "11", "B", "3"), std::nullopt);
}

TEST(GridPlacement, MarkersOfOneSquareStackInHalfCells)
{
    const MapGeometry g = placementGeometry();
    std::vector<MapPoint> placed;
    // Each job is placed against those before it, so half a cell, 240 / 2 = 120, is added once for
    // the second and twice for the third.
    for (int job = 0; job < 3; ++job)
        placed.push_back(*place(g, "11", "B", "3", placed));
    EXPECT_EQ(placed, (std::vector<MapPoint>{{3330, 1445}, {3330, 1565}, {3330, 1685}}));

    const std::vector<MapPoint> atCorner = {{0, 0}};
    EXPECT_EQ(place(g, "", "", "", atCorner), (MapPoint{0, 120}));

    // Markers met in any order; a cell one unit high still steps.
    MapGeometry flat = g;
    // Half of 1 is 0 in whole numbers, so the step must be at least 1 or the search would stand
    // still. It passes 6 and 7 to reach 8; the column is listed from 7 to 5, so a single pass
    // would stop too early.
    flat.CellH = 1;
    const std::vector<MapPoint> column = {{5, 7}, {5, 6}, {5, 5}, {9, 8}};
    EXPECT_EQ(AvoidOverlap(flat, MapPoint{5, 5}, column), (MapPoint{5, 8}));
}

TEST(GridPlacement, TheViewStepsUntilThePointIsInside)
{
    MapGeometry g = placementGeometry();
    // Positions are in cells: 40 columns start at 12000 and 40 rows at 9600. A point beyond the
    // last position leaves the view at the last index.
    g.HrzPos = {0, 40, 80};
    g.HrzLast = 2;
    g.VrtPos = {0, 40};
    g.VrtLast = 1;
    const struct {
        MapPoint point;
        qint16 fromHrz, fromVrt, toHrz, toVrt;
    } cases[] = {
        {{100, 100}, 0, 0, 0, 0},
        {{13000, 10000}, 1, 1, 1, 1},
        {{1000000, 100}, 0, 0, 2, 0},
        {{100, 50000}, 2, 0, 0, 1},
        {{100, 11100}, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        qint16 h = c.fromHrz;
        qint16 v = c.fromVrt;
        BringPointIntoView(g, c.point, h, v);
        EXPECT_EQ(h, c.toHrz) << c.point.x << "," << c.point.y;
        EXPECT_EQ(v, c.toVrt) << c.point.x << "," << c.point.y;
    }

    // Positions out of order would step back and forth: the view still settles.
    g.VrtPos = {0, 50, 10};
    g.VrtLast = 2;
    qint16 h = 0;
    qint16 v = 0;
    BringPointIntoView(g, MapPoint{100, 11500}, h, v);
    // Position 50 starts at 12000, below the point, so the view would turn back from it; the
    // checks hold the index to its range, not to one value.
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 2);
}

TEST(GridPlacement, TheJobAddressLineDescribesTheServicePlace)
{
    TestStation t;
    QFile cities(QStringLiteral(WF_SAMPLE_DIR "/SAMPLE.cty"));
    ASSERT_TRUE(cities.open(QIODevice::ReadOnly));
    t.writeFile(QStringLiteral("install/TEST.cty"), cities.readAll());
    StationStreetFiles files(t.station());

    HvcAbbreviationTable clients;
    clients.QuickEntryCount = 1;
    clients.QuickEntryNames = {QStringLiteral("ACME HOME WA")};
    clients.QuickEntryCodes = {QStringLiteral("AHW")};

    JobRecord job;
    job.CustomerName = QStringLiteral("Baker,  John   ");
    job.CustomerAddress = QStringLiteral("12  Elm St [101C4]  ");
    job.CustomerCity = QStringLiteral("BRAMBLEDEN, WF 00110");
    job.CustomerTel1 = QStringLiteral(" 555-1212 ");
    job.CustomerTel2 = QStringLiteral("   ");
    job.LocationName = QStringLiteral("Smith   Rental");
    job.LocationAddress = QStringLiteral("55 Oak Ave [103B2]");
    job.LocationCity = QStringLiteral("QUILLMERE, WF 00120");
    job.LocationTel1 = QStringLiteral("555-3434");
    job.LocationTel2 = QStringLiteral("555-9999");
    EXPECT_EQ(BuildJobAddressLine(job, files, clients),
              QStringLiteral("Baker, John, 555-1212,  / Smith Rental, 55 Oak Ave [103B2], QM, 00120, 555-3434, "
                             "555-9999"));

    // The quick entry name matches as the start of the customer name, so ACME HOME WARRANTY
    // becomes AHW; the text from # is kept and the customer's telephones are left out.
    JobRecord client = job;
    client.CustomerName = QStringLiteral("ACME HOME WARRANTY   # 20417");
    EXPECT_EQ(BuildJobAddressLine(client, files, clients),
              QStringLiteral("AHW # 20417 / Smith Rental, 55 Oak Ave [103B2], QM, 00120, 555-3434, 555-9999"));

    JobRecord atHome = job;
    // An address that starts with its bracketed reference has no street, so the customer's address
    // is taken, as for an empty one. The unknown city leaves an empty field between its commas.
    atHome.LocationAddress = QStringLiteral("[1A1] Oak Ave");
    atHome.CustomerCity = QStringLiteral("NOWHERE");
    EXPECT_EQ(BuildJobAddressLine(atHome, files, clients), QStringLiteral("Baker, John, 12 Elm St [101C4], , 555-1212, "));
    atHome.LocationAddress.clear();
    atHome.CustomerCity = QStringLiteral("BRAMBLEDEN, WF 00110");
    EXPECT_EQ(BuildJobAddressLine(atHome, files, clients),
              QStringLiteral("Baker, John, 12 Elm St [101C4], BD, 00110, 555-1212, "));
}
