#pragma once

#include "map/gridplacement.h"
#include "shell/jobprintsettings.h"

#include <QString>

#include <optional>
#include <span>

namespace wf {

struct MapGeometry;
struct MapValues;

// Road miles estimated from straight distances on the map, and the service-call
// amount by mileage. One HQ ring radius is RingMiles miles (PxlsPerMile); a map
// without an HQ line estimates nothing.

// The straight distance for two coordinate differences (signs do not matter).
double DstncBtwnPnts(double lenSd1, double lenSd2);

// The estimated road miles of a straight distance in map units: 0.7 x r^(1/32) +
// 1.15 x r for r straight miles, written "##0.0" ("0.0" for no distance). Nothing when
// the map has no HQ (PxlsPerMile not above 0).
std::optional<QString> CnvrtDstncToShwMiles(const MapGeometry& geometry, qint32 dstncInPxls);

// The service-call amount for a mileage text: the base amount up to the included miles,
// beyond them the base amount and the whole excess at the amount a mile, rounded to a
// whole amount (a half to the even one). Nothing until MileageRates was read.
std::optional<double> SCallRateForThisDistance(const MapValues& values, const QString& distance);

// The service-call amount for a grid reference, by its straight distance from the HQ
// (not weighted as route legs are). Nothing until MileageRates was read, for a map
// without an HQ, and for a reference that cannot be placed.
std::optional<double> SCallRateForThisGridRef(const MapGeometry& geometry, const MapValues& values,
                                              const QString& pg, const QString& g1, const QString& g2);

// SCallRateForThisGridRef on this map, as the job printing asks it; the map must
// outlive what is returned.
GridServiceCallRate ServiceCallRateOnMap(const MapGeometry& geometry);

// A straight distance rounded to whole map units (a half to the even unit); nothing
// beyond the 4-byte range.
std::optional<qint32> RoundedDistance(double distance);

// One technician's estimated route over his jobs of the shown day, in roster order: a
// job without a map position is at (0, 0).
struct RouteEstimate {
    qint32 LegSumPxls = 0;
    QString miles;          // "##0.0"
    double milesValue = 0;  // what the day's total adds
    QString averagePerJob;  // "#0.0": the miles over the technician's jobs
};

// The route length rule: the legs from and back to the HQ count at 0.75; after a job
// without a position the way back to the HQ from the stop before it counts in full and
// the way out again not at all. Nothing for the office column (column 0), for a route
// of length 0 and for a map without an HQ.
std::optional<RouteEstimate> EstimateTechRoute(const MapGeometry& geometry, int column,
                                               std::span<const MapPoint> jobStops);

} // namespace wf
