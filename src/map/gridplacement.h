#pragma once

#include <QString>

#include <optional>
#include <span>

namespace wf {

class StreetFiles;
struct HvcAbbreviationTable;
struct JobRecord;
struct MapGeometry;

// A point of the dispatch map, in map units.
struct MapPoint {
    qint32 x = 0;
    qint32 y = 0;
    bool operator==(const MapPoint&) const = default;
};

// The point of a map-book grid reference (page, letters, numbers: the three parts as a
// schedule line holds them, trimmed here), moved clear of the markers already placed
// (AvoidOverlap). An empty page gives (0, 0); letters "*" make page and numbers a direct
// position in cells (fractions of a row kept as half rows); a page the map does not
// list is placed by its offsets from the map's corner. Nothing when the geometry has no
// usable cell size or the point lies beyond the map's coordinate range.
std::optional<MapPoint> GridToMapPosition(const MapGeometry& geometry, const QString& page, const QString& letters,
                                          const QString& numbers, std::span<const MapPoint> placed = {});

// Moves the point down in steps of half a cell until no marker of `placed` stands
// exactly there. Each step is at least one map unit, and there are never more steps
// than markers.
MapPoint AvoidOverlap(const MapGeometry& geometry, MapPoint point, std::span<const MapPoint> placed);

// Steps the view's window indices, the vertical ones first, until the point lies
// inside the view, within the map's window positions. A map whose positions are not
// in order cannot make it step back and forth for ever.
void BringPointIntoView(const MapGeometry& geometry, MapPoint point, qint16& viewHrz, qint16& viewVrt);

// The one line that tells a technician where the job is done: the location block when
// the location address carries a "[" from its fourth character on, else the customer
// block. A high-volume client's job at a location leads with the client's abbreviation
// and the dispatch number carried in the customer name.
QString BuildJobAddressLine(JobRecord job, StreetFiles& files, const HvcAbbreviationTable& clients);

} // namespace wf
