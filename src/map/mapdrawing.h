#pragma once

#include "map/dayroster.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace wf {

class Canvas;
struct MapEntry;
struct MapGeometry;
struct TechList;

// A Windows colour number (red + 256 green + 65536 blue).
constexpr qint64 RGB(int red, int green, int blue)
{
    return qint64(red) + 256 * qint64(green) + 65536 * qint64(blue);
}
// Colour n of the standard 16-colour palette (black for a number outside 0..15).
qint64 PaletteColor(int n);

// The softer colour beside some palette numbers: marker outlines, route lines and
// technician headings. Numbers without one stay black.
using RouteRGB = std::array<qint64, 16>;
RouteRGB SetRGBcolors();
// The softer colour of a palette number (black outside 0..15).
qint64 RouteColor(const RouteRGB& table, int n);

// The colour a Color entry sets: red, green and blue when its second value is not 0,
// else a palette number. Values out of range are clamped (0..15, 0..255).
qint64 EntryColor(qint32 v1, qint32 v2, qint32 v3);

// The map window's drawing state on a Canvas. Coordinates are map units; the origin
// is the map point shown at the surface's top-left corner. Text is printed at the
// current point, which then moves to the start of the next line; with an opaque text
// background a text first clears its cell in the back colour.
// A job marker's box holds two lines, the name and the time frame, each this high.
inline constexpr int MarkerLineHeight = 120;

class MapSurface {
public:
    explicit MapSurface(Canvas& canvas, qint64 backColour = RGB(255, 255, 255));

    Canvas& canvas() { return canvas_; }
    qint64 backColour() const { return back_; }
    void setBackColour(qint64 colour) { back_ = colour; }
    // Fills the whole surface with the back colour.
    void clear();

    double originX() const { return ox_; }
    double originY() const { return oy_; }
    void setOrigin(double x, double y);

    bool fontTransparent() const { return transparent_; }
    void setFontTransparent(bool on) { transparent_ = on; }

    double currentX() const;
    double currentY() const;
    void moveTo(double x, double y);

    qint64 foreColor() const;
    void setForeColor(qint64 colour);
    int drawWidth() const;
    void setDrawWidth(int pixels);
    void setFont(const QString& name, double size);
    void setFontSize(double size);
    void setFontBold(bool on);
    void setFontUnderline(bool on);

    // A dot at the point, as wide as the pen; the current point moves there.
    void dot(double x, double y, qint64 colour);
    void line(double x1, double y1, double x2, double y2, qint64 colour);
    // A line from the current point, which then moves to its end.
    void lineTo(double x, double y, qint64 colour);
    void box(double x1, double y1, double x2, double y2, qint64 colour, bool filled);
    // A circle as CircleSegments lines in the pen's width; filled circles are filled
    // with horizontal lines one pixel apart inside that outline.
    void circle(double cx, double cy, double radius, qint64 colour, bool filled = false);
    void print(const QString& text, bool newLine = true);

    static constexpr int CircleSegments = 72;

private:
    Canvas& canvas_;
    qint64 back_;
    double ox_ = 0;
    double oy_ = 0;
    bool transparent_ = true;
};

// The map point at the top-left corner of the view at window (h, v).
double ViewOriginX(const MapGeometry& geometry, int viewHrz);
double ViewOriginY(const MapGeometry& geometry, int viewVrt);

// frmMap.LoadTechValues: fills technician columns 0..TechCount from the technician
// list and sets the geometry's TchQty. Column 0 and, at a station with a desk number,
// the technicians of that desk get their own colour; the others light grey (7).
// Returns the names for lstTechs, column by column.
QStringList LoadTechValues(DayRoster& roster, MapGeometry& geometry, const TechList& techs, qint16 stationDeskNumber);
// The height of lstTechs for that many technicians: one 195-twip line each and the frame.
int TechListHeight(int techQty);

// The marker caption of a roster name: "J-Smith" for "Jane/Smithers", else 7 letters.
QString MpDsplyNm(const QString& name);
// The time-frame part of an appointment text: what follows its second blank (the
// whole text when there is none).
QString MpDsplyTm(const QString& appointment);
// The glyph the technicians' lists show for a dispatched or arrived mark (a check
// mark, a double arrow down); empty for any other mark.
QString MarkGlyph(const QString& mark);
// The face and size a list's mark place is written in for a mark: the glyphs of
// MarkGlyph in a face that has them, small enough to end before the name; any other
// mark in the list's own.
struct MarkFace {
    QString name;
    double size = 0;
};
MarkFace MarkFaceFor(const QString& mark, const QString& listFont, double listSize);

// The drawing entries 1..MapEntryQty at full size, at the surface's origin.
void DrawMapInstructions(MapSurface& surface, const MapGeometry& geometry, bool showRangeLines);
// The markers of the roster's jobs, and the requested location when it is shown.
void DrawJobMarkers(MapSurface& surface, const DayRoster& roster, const RouteRGB& routeColours);
// The mini map in the window's top-left corner at 1/16 scale, when it is switched on
// and the view's top is not above the map. Returns whether it was drawn.
bool DrawMiniMap(MapSurface& surface, const MapGeometry& geometry, const DayRoster& roster, bool showMiniMap);
// The overview of the whole mapped area fitted to the window, with the technicians'
// lists and the job dots; the origin is restored afterwards. Returns the scale used.
struct OverviewScale {
    double factor = 1;
    double originX = 0;
    double originY = 0;
};
OverviewScale OverviewFit(const MapGeometry& geometry);
OverviewScale PaintOverview(MapSurface& surface, const MapGeometry& geometry, DayRoster& roster,
                            const RouteRGB& routeColours, bool showRangeLines);
// The numbered cell grid over the map.
void DrawGridLines(MapSurface& surface, const MapGeometry& geometry);

// The drawing entries at one view, kept as an image: a repaint copies it onto an
// image surface instead of drawing every entry again, until the entries, the view,
// the back colour, the range-line setting or the pen it starts from change (or
// invalidate is called). On other surfaces (printers, recordings) it draws directly.
class MapLayerCache {
public:
    void draw(MapSurface& surface, const MapGeometry& geometry, bool showRangeLines);
    void invalidate() { valid_ = false; }
    bool valid() const { return valid_; }
    // How often the layer was drawn rather than copied.
    int layerDraws() const { return layerDraws_; }

private:
    struct PenState {
        qint64 foreColor = 0;
        int drawWidth = 1;
        QString fontName;
        double fontSize = 0;
        bool bold = false;
        bool underline = false;
        bool transparent = true;
        double x = 0;
        double y = 0;
        bool operator==(const PenState&) const = default;
    };
    static PenState penOf(MapSurface& surface);
    static void applyPen(MapSurface& surface, const PenState& pen);

    bool valid_ = false;
    int layerDraws_ = 0;
    QImage image_;
    std::vector<MapEntry> entries_;
    double originX_ = 0;
    double originY_ = 0;
    qint64 back_ = 0;
    bool rangeLines_ = false;
    double ringMiles_ = 0;
    PenState before_;
    PenState after_;
};

} // namespace wf
