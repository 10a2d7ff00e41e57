#pragma once

#include "map/dayroster.h"

#include <QDate>
#include <QString>

#include <array>

namespace wf {

class Canvas;
struct MapGeometry;

// Where the map window stands over the grid of window positions, and the position
// the Home and End toggles remember.
struct MapView {
    qint16 ViewHrz = 0;
    qint16 ViewVrt = 0;
    qint16 SavedHrz = 0;
    qint16 SavedVrt = 0;
};

// frmMap.PanReaction: one step of the view for "Hm", "End", "Up", "Dn", "Lt" or "Rt"
// (any case): the toggles, the special movements, the plain steps within the edges.
// Returns whether the map is to be repainted (not at an edge).
bool PanReaction(const MapGeometry& geometry, MapView& view, const QString& vector);
// One step of frmMap.Cycle towards "Up", "Down", "Left" or "Right"; false at the edge
// (and for any other word).
bool CycleStep(const MapGeometry& geometry, MapView& view, const QString& vector);

// What a point of the map window lies on, in ItemAtPoint's order.
struct MapHit {
    enum Kind { Nothing, RequestedLocation, ListLine, Marker, Heading };
    Kind kind = Nothing;
    int index = 0;  // list line 1..LnQty, roster entry 1..RstrQty, column 0..TchQty
    bool operator==(const MapHit&) const = default;
};
// The first item whose rectangle holds the point (edges outside): the requested
// location, the list lines, the job markers by entry, the technician headings.
MapHit ItemAtPoint(const MapGeometry& geometry, const DayRoster& roster, double x, double y);

// The grid position of a map point as the clipboard takes it: "[column*row]", after a
// blank for a press without movement.
QString GridPositionText(const MapGeometry& geometry, double x, double y, bool leadingBlank);

// The density chart: for each of the 24 hours the share of the day's jobs booked in
// it, a job spread evenly over the whole hours of its time window.
std::array<double, 24> DensityRows(const DayRoster& roster);
// The chart on a surface as large as the density box: the 24 labelled rows with a bar
// each for its value, the scale running to the largest value (at least 1).
void DrawDensityChart(Canvas& canvas, const std::array<double, 24>& rows);
// The label of row r (1..24): the half hour of that hour, "12:30 am" .. "11:30 pm".
QString DensityRowLabel(int row);

// The appointment text the time entry makes of the box's text for the shown day: the
// day ("m/d ddd" with full months or beyond 24 days ahead, else "d ddd"), the box's
// text ("! " for "Any-Tm") and a blank.
QString TimeEntryAppointment(const QDate& shownDate, const QDate& today, const QString& boxText,
                             bool fullMonthInAppointments);

QString ArchiveEditRefusal();
QString TimeEntryRefusal();
QString NoGridReferenceMessage();
QString UnusableGridMessage();
QString MapMenuText();
QString MapMenuSummaryMessage();
QString MapPressErrorMessage(int number, const QString& description, const QString& point);
QString MapWatchErrorMessage(int number, const QString& description);
QString DefiniteReassignTitle();
QString DefiniteReassignQuestion(const QString& tech);
QString DispatchedReassignTitle();
QString DispatchedReassignQuestion(const QString& tech);
QString ChartControlMissingMessage();
QString DensityChartLoadMessage(int number, const QString& description);

} // namespace wf
