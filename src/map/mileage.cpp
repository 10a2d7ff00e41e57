/*
 * Estimates road miles from straight map distances and turns them into service-call amounts and a
 * technician's route figures. A length goes through RoundedDistance, then CnvrtDstncToShwMiles,
 * and the "##0.0" text that comes out, not the finer number behind it, is what amounts and
 * averages are computed from. A step that can give no figure returns nothing, and its callers pass
 * that on.
 */
#include "map/mileage.h"

#include "core/format.h"
#include "core/sorting.h"
#include "core/stationvalues.h"
#include "map/mapinstructions.h"

#include <cmath>
#include <limits>

namespace wf {

double DstncBtwnPnts(double lenSd1, double lenSd2)
{
    return std::sqrt(lenSd1 * lenSd1 + lenSd2 * lenSd2);
}

std::optional<qint32> RoundedDistance(double distance)
{
    const double rounded = std::nearbyint(distance);
    // Tested before the cast, because converting a double that does not fit into qint32 is
    // undefined in C++.
    if (!std::isfinite(rounded) || rounded > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(rounded);
}

std::optional<QString> CnvrtDstncToShwMiles(const MapGeometry& geometry, qint32 dstncInPxls)
{
    if (!(geometry.PxlsPerMile > 0))
        return std::nullopt;
    const double r = dstncInPxls / geometry.PxlsPerMile;
    double q = r;
    // Five square roots give the 32nd root. For r = 20, q is about 1.098, so 0.769 + 23 gives
    // "23.8".
    for (int k = 0; k < 5; ++k)
        q = std::sqrt(q);
    return FormatNumber(0.7 * q + 1.15 * r, QStringLiteral("##0.0"));
}

std::optional<double> SCallRateForThisDistance(const MapValues& values, const QString& distance)
{
    if (!values.MileageRatesLoaded)
        return std::nullopt;
    const MileageRateSet& rates = values.MileageRates;
    const double miles = LeadingNumberValue(distance);
    double amount = rates.BaseAmount.toDouble();
    // With a base of 50, 10 miles included and 2 a mile, "12.3" gives 50 + 2.3 * 2 = 54.6,
    // returned as 55.
    if (miles > rates.MilesIncluded)
        amount += (miles - rates.MilesIncluded) * rates.PerMileAmount.toDouble();
    return std::nearbyint(amount);
}

std::optional<double> SCallRateForThisGridRef(const MapGeometry& geometry, const MapValues& values,
                                              const QString& pg, const QString& g1, const QString& g2)
{
    if (!values.MileageRatesLoaded)
        return std::nullopt;
    const std::optional<MapPoint> placed = GridToMapPosition(geometry, pg, g1, g2);
    if (!placed)
        return std::nullopt;
    const std::optional<qint32> d = RoundedDistance(
        DstncBtwnPnts(double(geometry.HQX) - placed->x, double(geometry.HQY) - placed->y));
    if (!d)
        return std::nullopt;
    const std::optional<QString> miles = CnvrtDstncToShwMiles(geometry, *d);
    if (!miles)
        return std::nullopt;
    return SCallRateForThisDistance(values, *miles);
}

GridServiceCallRate ServiceCallRateOnMap(const MapGeometry& geometry)
{
    // Holds the map's address, not a copy, so a call uses the geometry as it is at that moment.
    return [map = &geometry](const MapValues& rates, const QString& page, const QString& letters,
                             const QString& numbers) {
        return SCallRateForThisGridRef(*map, rates, page, letters, numbers);
    };
}

std::optional<RouteEstimate> EstimateTechRoute(const MapGeometry& geometry, int column,
                                               std::span<const MapPoint> jobStops)
{
    if (column == 0 || jobStops.empty())
        return std::nullopt;
    const MapPoint hq{geometry.HQX, geometry.HQY};
    auto between = [](MapPoint a, MapPoint b) { return DstncBtwnPnts(double(a.x) - b.x, double(a.y) - b.y); };
    double sum = 0;
    // The sum is rounded after each leg. From an HQ at (1000, 1000) to (1000, 1400) and (1300,
    // 1400): 0.75 * 400 = 300, plus 300 is 600, plus 0.75 * 500 for the way back is 975.
    for (size_t e = 0; e < jobStops.size(); ++e) {
        const MapPoint stop = jobStops[e];
        if (e == 0) {
            sum = std::nearbyint(0.75 * between(hq, stop) + sum);
            continue;
        }
        const MapPoint previous = jobStops[e - 1];
        if (previous.x == 0)
            continue;
        sum = std::nearbyint(sum + (stop.x != 0 ? between(previous, stop) : between(hq, previous)));
    }
    if (sum == 0)
        return std::nullopt;
    sum = std::nearbyint(0.75 * between(jobStops.back(), hq) + sum);
    const std::optional<qint32> length = RoundedDistance(sum);
    if (!length)
        return std::nullopt;
    const std::optional<QString> miles = CnvrtDstncToShwMiles(geometry, *length);
    if (!miles)
        return std::nullopt;
    RouteEstimate route;
    route.LegSumPxls = *length;
    route.miles = *miles;
    route.milesValue = LeadingNumberValue(*miles);
    // Divides by all stops, including those without a position.
    route.averagePerJob = FormatNumber(route.milesValue / double(jobStops.size()), QStringLiteral("#0.0"));
    return route;
}

} // namespace wf
