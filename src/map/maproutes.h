#pragma once

#include "map/dayroster.h"
#include "map/mapdrawing.h"

#include <QDate>
#include <QString>

#include <optional>

namespace wf {

struct MapGeometry;
struct MapValues;

// Places of a technician's list, in map units from the column's list position.
namespace techlist {
inline constexpr int LineSpacing = 200;
inline constexpr int MarkX = -120;
inline constexpr int LongTelX = 960;
inline constexpr int ShortTelX = 1310;
inline constexpr int CityX = 2070;
inline constexpr int TimeX = 2470;
inline constexpr int BandLeft = 50;
inline constexpr int BandRight = 2670;
inline constexpr int BandHeight = 150;
inline constexpr int MilesTextX = 80;
inline constexpr int AverageTextX = 1520;
inline constexpr int ShortTelLength = 8;
} // namespace techlist

inline constexpr qint64 TentativeCityColour = RGB(176, 0, 0);

struct TechListOptions {
    bool showMileageEstimates = false;  // the local setting
    bool milesKeyHeld = false;          // the M key is held
    bool pastDayView = false;
};

// Prints the technicians' job lists (the solo technician's alone when SoloRouteTech is
// set) with their routes and miles, and rebuilds the list lines and TotalEstMiles. In
// the past-day view the lines of technicians without a column get columns of their
// own after the last one (geometry.TchQty grows), which stay until LoadTechValues.
void DrawTechJobList(MapSurface& surface, MapGeometry& geometry, DayRoster& roster, const RouteRGB& routeColours,
                     const TechListOptions& options);

// The mark a list line shows in front of its name: "+" for a reported job, the glyphs
// of the dispatched and arrived marks, nothing otherwise.
QString ListMarkText(const QString& mark);

// The technician list under a dragged label's centre and the place between its lines
// (m + 0.5 below the m-th line); nothing when the centre lies over no list (the edges
// are outside).
struct ListDropPlace {
    QString TchWhsLst;
    float RltvPos = 0;
};
std::optional<ListDropPlace> MoveItmPosRltvToTchLst(const MapGeometry& geometry, const DayRoster& roster,
                                                    double centreX, double centreY);

// The main window's caption for the drawn day; `pastDayCaption` replaces it while the
// narration shows a past-day note.
QString RoutesCaption(const MapGeometry& geometry, const MapValues& values, const DayRoster& roster,
                      const QDate& shownDate, const QString& pastDayCaption);

// What a repaint of the shown day depends on besides the roster and the geometry.
struct RoutesView {
    QDate shownDate;
    qint16 viewHrz = 0;
    qint16 viewVrt = 0;
    bool showRangeLines = false;
    bool showMiniMap = false;
    TechListOptions lists;
    QString pastDayCaption;  // the caption while the narration shows a past-day note
};
// DrawRoutes: clears the surface, sets the view's origin, draws the map layer, the
// technicians' lists and routes, the markers and (with the view's top not above the
// map) the mini map. Returns the main window's caption.
QString DrawRoutes(MapSurface& surface, MapLayerCache& layer, MapGeometry& geometry, const MapValues& values,
                   DayRoster& roster, const RouteRGB& routeColours, const RoutesView& view);

// The caption over the time entry at the requested location.
QString ScheduleSetupCaption(const QDate& shownDate, const QDate& today);

} // namespace wf
