/*
 * Checks the mileage functions: pixel distances turned into displayed road miles, service call
 * amounts by distance or grid reference, and technician route estimates. Two builders supply the
 * geometry and the rates, and each test feeds tables or single calls from them. Missing inputs,
 * such as a zero scale or default rates, are expected to give an empty optional instead of a
 * number.
 */
#include "core/stationvalues.h"
#include "map/mapinstructions.h"
#include "map/mileage.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace wf;

namespace {

MapGeometry mileGeometry()
{
    MapGeometry g;
    g.CellW = 300;
    g.CellH = 240;
    g.PxlsPerMile = 1000;
    g.HQX = 5000;
    g.HQY = 5000;
    return g;
}

// Sets the loaded flag together with the figures, since a default MapValues is expected to yield
// no amount at all.
MapValues rates(qint16 miles, double base, double perMile)
{
    MapValues v;
    v.MileageRatesLoaded = true;
    v.MileageRates = {miles, Currency::fromDouble(base), Currency::fromDouble(perMile)};
    return v;
}

} // namespace

TEST(Mileage, StraightDistancesBecomeRoadMiles)
{
    // A negative offset counts by its size: 3 and -4 give the hypotenuse 5.
    EXPECT_EQ(DstncBtwnPnts(3, -4), 5);
    EXPECT_EQ(DstncBtwnPnts(0, 0), 0);
    const MapGeometry g = mileGeometry();
    const struct {
        qint32 pixels;
        const char* miles;
    } cases[] = {{0, "0.0"}, {2000, "3.0"}, {3000, "4.2"}, {10000, "12.3"}};
    for (const auto& c : cases)
        EXPECT_EQ(CnvrtDstncToShwMiles(g, c.pixels), QString::fromLatin1(c.miles)) << c.pixels;

    // Without an HQ line there is no yardstick.
    MapGeometry noHq = g;
    noHq.PxlsPerMile = 0;
    EXPECT_EQ(CnvrtDstncToShwMiles(noHq, 2000), std::nullopt);
}

TEST(Mileage, TheServiceCallAmountChargesMilesBeyondTheIncludedOnes)
{
    const MapValues part = rates(10, 45, 1.5);
    const MapValues file = rates(10, 35, 1.5);
    const struct {
        const MapValues& values;
        const char* distance;
        double amount;
    } cases[] = {
        {part, "12.3", 48}, {part, "10.0", 45}, {part, "8.0", 45},
        {file, "10", 35},   {file, "10.1", 35}, {file, "11", 36},  // 36.5: half to even
        {file, "13", 40},                                          // 39.5
    };
    for (const auto& c : cases)
        EXPECT_EQ(SCallRateForThisDistance(c.values, c.distance), c.amount) << c.distance;
    EXPECT_EQ(SCallRateForThisDistance(MapValues{}, "12.3"), std::nullopt);
}

TEST(Mileage, AGridReferenceIsChargedByItsStraightDistanceFromTheHq)
{
    MapGeometry g = mileGeometry();
    // The expected distances fit column 0 lying at x = 30: 2030 - 30 = 2000, and 40 cells of 300
    // reach 12030, which is 10000 away.
    g.HQX = 2030;
    g.HQY = 5;
    const MapValues v = rates(10, 45, 1.5);
    EXPECT_EQ(SCallRateForThisGridRef(g, v, "0", "*", "0"), 45);   // 2000 units: 3.0 miles
    EXPECT_EQ(SCallRateForThisGridRef(g, v, "40", "*", "0"), 48);  // 10000 units: 12.3 miles
    EXPECT_EQ(SCallRateForThisGridRef(g, MapValues{}, "40", "*", "0"), std::nullopt);
    g.PxlsPerMile = 0;
    EXPECT_EQ(SCallRateForThisGridRef(g, v, "40", "*", "0"), std::nullopt);
}

TEST(Mileage, RoutesCountTheHqLegsAtThreeQuarters)
{
    const MapGeometry g = mileGeometry();
    const MapPoint a{8000, 9000};       // 5000 from the HQ
    const MapPoint lost{0, 5000};       // no map position, 5000 from the HQ
    const MapPoint c{2000, 5000};       // 3000 from the HQ
    const struct {
        const char* name;
        int column;
        std::vector<MapPoint> stops;
        std::optional<qint32> length;
    } cases[] = {
        {"one job: there and back at 0.75", 1, {a}, 7500},
        {"the second job without a position: the way back in full, home from it", 1, {a, lost}, 3750 + 5000 + 3750},
        {"after a job without a position the way out is not counted", 2, {a, lost, c}, 3750 + 5000 + 2250},
        {"the office column", 0, {a}, std::nullopt},
        {"no jobs", 1, {}, std::nullopt},
        {"a route of no length", 1, {{5000, 5000}}, std::nullopt},
    };
    for (const auto& r : cases) {
        SCOPED_TRACE(r.name);
        const std::optional<RouteEstimate> route = EstimateTechRoute(g, r.column, r.stops);
        ASSERT_EQ(route.has_value(), r.length.has_value());
        // Two empty optionals also pass the assertion above, so the value is read only when there
        // is one.
        if (route) {
            EXPECT_EQ(route->LegSumPxls, *r.length);
        }
    }
    const std::optional<RouteEstimate> three = EstimateTechRoute(g, 2, std::vector<MapPoint>{a, lost, c});
    ASSERT_TRUE(three);
    // The legs sum to 11000 pixels, shown as 13.4 road miles; over three jobs that is 4.47,
    // rounded to 4.5. The job without a position still counts in the divisor.
    EXPECT_EQ(three->miles, QStringLiteral("13.4"));
    EXPECT_EQ(three->milesValue, 13.4);
    EXPECT_EQ(three->averagePerJob, QStringLiteral("4.5"));

    MapGeometry noHq = g;
    noHq.PxlsPerMile = 0;
    EXPECT_EQ(EstimateTechRoute(noHq, 1, std::vector<MapPoint>{a}).has_value(), false);
}
