/*
 * Paints the dispatch map through MapSurface, which turns map coordinates into canvas ones by
 * subtracting its origin. A list of text-coded entries works as a small drawing program:
 * drawEntries runs it in order, at full size, for the mini map or for the overview, and each entry
 * builds on the colour, width and current point left by those before it. MapLayerCache keeps the
 * full-size result as an image together with the pen state before and after it. LoadTechValues has
 * to run before the mini map and the overview, because it sets the column count that both loop
 * over.
 */
#include "map/mapdrawing.h"

#include "core/stationvalues.h"
#include "map/mapinstructions.h"
#include "platform/canvas.h"
#include "files/stafftables.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace wf {

namespace {

// Window extent of the map at full size, and its overview's usable height.
constexpr double ViewWidth = MapGeometry::DesignWidth;
constexpr double ViewHeight = MapGeometry::DesignHeight;
constexpr double OverviewHeight = ViewHeight - 500;
constexpr qint64 RangeRingColour = RGB(224, 240, 224);

// Fractions of map units stored whole round to the even neighbour on a tie.
double roundEven(double value)
{
    // nearbyint follows the current rounding mode, which by default is to nearest with ties to
    // even: 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(value);
}

// Decides which entry words drawEntries obeys. The coordinate factor is passed separately, so a
// caller has to choose the two to match.
enum class EntryScale { Full, Mini, Overview };

bool sameWord(const QString& text, const char* word)
{
    return text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

QString ringLabel(double miles)
{
    // Fifteen significant digits hide binary noise and drop trailing zeros: 3 * 0.1 prints as "0.3
    // mi ".
    return QString::number(miles, 'g', 15) + QStringLiteral(" mi ");
}

// The entry's third value is the distance between rings and its fourth the number of rings. The
// two small circles are drawn even when range lines are off.
void drawHqFullSize(MapSurface& surface, const MapEntry& entry, double ringMiles, bool showRangeLines)
{
    const double x = entry.EntryVal1;
    const double y = entry.EntryVal2;
    const double radius = entry.EntryVal3;
    const int rings = entry.EntryVal4;
    surface.circle(x, y, 30, PaletteColor(1));
    surface.circle(x, y, 60, PaletteColor(4));
    if (!showRangeLines)
        return;
    for (int k = 1; k <= rings; ++k)
        surface.circle(x, y, k * radius, RangeRingColour);
    // Every second ring gets a second outline 15 units further out and its distance printed at
    // eight places around it.
    for (int k = 2; k <= rings; k += 2) {
        const double r = k * radius;
        surface.circle(x, y, r + 15, RangeRingColour);
        surface.setFontSize(8.25);
        surface.setForeColor(RangeRingColour);
        // 0.71 is about the cosine of 45 degrees, so x and y plus or minus d lie on the ring's
        // diagonals. With r = 1000, d is 710. The fixed offsets below shift each label left and
        // up, since printing starts at the text's top-left corner.
        const double d = 0.71 * r;
        const QString label = ringLabel(ringMiles * k);
        const double points[8][2] = {
            {x - d - 200, y - d - 50}, {x + d - 200, y + d - 50}, {x - d - 200, y + d - 50},
            {x + d - 200, y - d - 50}, {x - 160, y - r - 100},    {x - 160, y + r - 100},
            {x - r - 160, y - 100},    {x + r - 160, y - 100},
        };
        for (const auto& point : points) {
            surface.moveTo(point[0], point[1]);
            surface.print(label);
        }
    }
}

// The drawing entries at full size, reduced for the mini map (coordinates / 16; only
// lines, colours and boxes) or scaled for the overview (coordinates x factor; lines,
// colours, boxes, widths and the headquarters without labels).
void drawEntries(MapSurface& surface, const MapGeometry& geometry, EntryScale scale, double factor,
                 bool showRangeLines)
{
    // The quantity is cut to the entries really held, and a negative one draws nothing.
    const int count = std::min<int>(geometry.MapEntryQty, int(geometry.entries.size()));
    for (int i = 0; i < count; ++i) {
        const MapEntry& entry = geometry.entries[size_t(i)];
        const QString& text = entry.EntryText;
        const double v1 = entry.EntryVal1 * factor;
        const double v2 = entry.EntryVal2 * factor;
        if (sameWord(text, "LnStart")) {
            // The dot also sets the current point, which is where the next LnTo starts. A run of
            // LnTo entries therefore forms one connected line, and reordering the entries would
            // change the drawing.
            surface.dot(v1, v2, surface.foreColor());
        } else if (sameWord(text, "LnTo")) {
            surface.lineTo(v1, v2, surface.foreColor());
        } else if (sameWord(text, "Box")) {
            // The third and fourth values are the opposite corner, not a width and height, so they
            // are scaled like the first two.
            surface.box(v1, v2, entry.EntryVal3 * factor, entry.EntryVal4 * factor, surface.foreColor(), true);
        } else if (sameWord(text, "Color")) {
            // Colour values are read from the entry itself, since v1 and v2 have already been
            // multiplied by the factor.
            surface.setForeColor(EntryColor(entry.EntryVal1, entry.EntryVal2, entry.EntryVal3));
        } else if (sameWord(text, "Width")) {
            if (scale != EntryScale::Mini)
                surface.setDrawWidth(entry.EntryVal1);
        } else if (sameWord(text, "HQ")) {
            if (scale == EntryScale::Full) {
                drawHqFullSize(surface, entry, geometry.RingMiles, showRangeLines);
            } else if (scale == EntryScale::Overview) {
                surface.circle(v1, v2, 30, PaletteColor(1));
                surface.circle(v1, v2, 60, PaletteColor(4));
                if (showRangeLines) {
                    // The spacing is rounded once and then multiplied, so the rings stay evenly
                    // spaced: 1000 at a factor of 0.3333 gives 333, and the third ring lies at
                    // 999.
                    const double ring = roundEven(entry.EntryVal3 * factor);
                    for (int k = 1; k <= entry.EntryVal4; ++k)
                        surface.circle(v1, v2, k * ring, PaletteColor(7));
                }
            }
        } else if (sameWord(text, "FontSize")) {
            if (scale == EntryScale::Full)
                surface.setFontSize(entry.EntryVal1);
        } else if (scale == EntryScale::Full) {
            // Titles, and Circle entries, which show their own word at their point.
            surface.dot(v1, v2, surface.foreColor());
            surface.print(text.trimmed());
        }
    }
}

int digitCount(int n)
{
    return int(QString::number(n).size());
}

} // namespace

qint64 PaletteColor(int n)
{
    // Bit 0 of the number adds blue, bit 1 green, bit 2 red, and bit 3 selects the bright form: 12
    // is 8 + 4, bright red. The greys depart from this, 7 being the lighter and 8 the darker one.
    static constexpr qint64 table[16] = {
        RGB(0, 0, 0),       RGB(0, 0, 128),   RGB(0, 128, 0),   RGB(0, 128, 128),
        RGB(128, 0, 0),     RGB(128, 0, 128), RGB(128, 128, 0), RGB(192, 192, 192),
        RGB(128, 128, 128), RGB(0, 0, 255),   RGB(0, 255, 0),   RGB(0, 255, 255),
        RGB(255, 0, 0),     RGB(255, 0, 255), RGB(255, 255, 0), RGB(255, 255, 255),
    };
    return n >= 0 && n < 16 ? table[n] : 0;
}

RouteRGB SetRGBcolors()
{
    // The empty braces zero all sixteen entries, so 10, 11, 14 and 15, which are not assigned
    // below, read as black.
    RouteRGB table{};
    table[0] = RGB(0, 0, 0);
    table[1] = RGB(0, 0, 175);
    table[2] = RGB(0, 175, 0);
    table[3] = RGB(0, 175, 175);
    table[4] = RGB(127, 0, 0);
    table[5] = RGB(175, 0, 175);
    table[6] = RGB(175, 175, 63);
    table[7] = RGB(223, 223, 223);
    table[8] = RGB(127, 127, 127);
    table[9] = RGB(63, 63, 255);
    table[12] = RGB(255, 63, 63);
    table[13] = RGB(255, 0, 255);
    return table;
}

qint64 RouteColor(const RouteRGB& table, int n)
{
    return n >= 0 && n < int(table.size()) ? table[size_t(n)] : 0;
}

qint64 EntryColor(qint32 v1, qint32 v2, qint32 v3)
{
    // The second value alone chooses the form. (12, 0, 0) is palette number 12, and (200, 1, 50)
    // is a colour by its parts, but (200, 0, 50) is taken as a palette number and clamped to 15,
    // white. A colour given by its parts therefore needs a green of at least 1.
    if (v2 != 0) {
        const auto component = [](qint32 v) { return int(std::clamp<qint32>(v, 0, 255)); };
        return RGB(component(v1), component(v2), component(v3));
    }
    return PaletteColor(int(std::clamp<qint32>(v1, 0, 15)));
}

MapSurface::MapSurface(Canvas& canvas, qint64 backColour)
    : canvas_(canvas)
    , back_(backColour)
{
}

void MapSurface::clear()
{
    // Clearing keeps the pen, the font and the current point, as on the window.
    if (auto* image = dynamic_cast<ImageCanvas*>(&canvas_)) {
        image->clear(back_);
        return;
    }
    // On other canvases a filled box covers the page. It is given in canvas coordinates, so the
    // origin plays no part, and the current point is put back afterwards.
    const double x = canvas_.currentX();
    const double y = canvas_.currentY();
    canvas_.box(0, 0, canvas_.pageWidth(), canvas_.pageHeight(), back_, true);
    canvas_.moveTo(x, y);
}

void MapSurface::setOrigin(double x, double y)
{
    // The current point keeps its place on the map, not on the surface: at map x 100, a new origin
    // of 40 puts it at canvas x 60. It has to be read before the origin changes, because currentX
    // adds the old one.
    const double mapX = currentX();
    const double mapY = currentY();
    ox_ = x;
    oy_ = y;
    moveTo(mapX, mapY);
}

double MapSurface::currentX() const
{
    return canvas_.currentX() + ox_;
}

double MapSurface::currentY() const
{
    return canvas_.currentY() + oy_;
}

void MapSurface::moveTo(double x, double y)
{
    canvas_.moveTo(x - ox_, y - oy_);
}

qint64 MapSurface::foreColor() const
{
    return canvas_.foreColor();
}

void MapSurface::setForeColor(qint64 colour)
{
    canvas_.setForeColor(colour);
}

int MapSurface::drawWidth() const
{
    return canvas_.drawWidth();
}

void MapSurface::setDrawWidth(int pixels)
{
    canvas_.setDrawWidth(pixels);
}

void MapSurface::setFont(const QString& name, double size)
{
    canvas_.setFontName(name);
    canvas_.setFontSize(size);
}

void MapSurface::setFontSize(double size)
{
    canvas_.setFontSize(size);
}

void MapSurface::setFontBold(bool on)
{
    canvas_.setFontBold(on);
}

void MapSurface::setFontUnderline(bool on)
{
    canvas_.setFontUnderline(on);
}

void MapSurface::dot(double x, double y, qint64 colour)
{
    // The pen width is in pixels and the coordinates are in twips, hence the conversion. Half of
    // it on each side centres the dot on the point.
    const double half = canvas_.drawWidth() * double(TwipsPerPixel) / 2;
    canvas_.box(x - ox_ - half, y - oy_ - half, x - ox_ + half, y - oy_ + half, colour, true);
    moveTo(x, y);
}

void MapSurface::line(double x1, double y1, double x2, double y2, qint64 colour)
{
    canvas_.line(x1 - ox_, y1 - oy_, x2 - ox_, y2 - oy_, colour);
}

void MapSurface::lineTo(double x, double y, qint64 colour)
{
    // The start is taken from the canvas as it stands, because the canvas's own point already has
    // the origin subtracted.
    canvas_.line(canvas_.currentX(), canvas_.currentY(), x - ox_, y - oy_, colour);
}

void MapSurface::box(double x1, double y1, double x2, double y2, qint64 colour, bool filled)
{
    canvas_.box(x1 - ox_, y1 - oy_, x2 - ox_, y2 - oy_, colour, filled);
}

void MapSurface::circle(double cx, double cy, double radius, qint64 colour, bool filled)
{
    const double x = cx - ox_;
    const double y = cy - oy_;
    if (filled && radius > 0) {
        // The fill uses a one-pixel pen so that a wide pen does not spread it beyond the circle.
        // The caller's width is put back before the outline is drawn.
        const int width = canvas_.drawWidth();
        canvas_.setDrawWidth(1);
        for (double dy = -radius; dy <= radius; dy += TwipsPerPixel) {
            // Half the chord at this height, by Pythagoras: radius 50 at dy = -30 gives 40. The
            // max keeps a rounding error at the rim from reaching the square root as a negative
            // number.
            const double half = std::sqrt(std::max(0.0, radius * radius - dy * dy));
            canvas_.line(x - half, y + dy, x + half, y + dy, colour);
        }
        canvas_.setDrawWidth(width);
    }
    double px = x + radius;
    double py = y;
    // Seventy-two steps of 5 degrees, starting at the rightmost point. The sine is subtracted
    // because y grows downwards.
    for (int i = 1; i <= CircleSegments; ++i) {
        const double angle = 2 * M_PI * i / CircleSegments;
        const double nx = x + radius * std::cos(angle);
        const double ny = y - radius * std::sin(angle);
        canvas_.line(px, py, nx, ny, colour);
        px = nx;
        py = ny;
    }
    // Leaves the current point at the centre instead of at the end of the last segment.
    canvas_.moveTo(x, y);
}

void MapSurface::print(const QString& text, bool newLine)
{
    // Only opaque text clears its cell. The current point is restored so that the text starts at
    // the cell's top-left corner.
    if (!transparent_ && !text.isEmpty()) {
        const double x = canvas_.currentX();
        const double y = canvas_.currentY();
        canvas_.box(x, y, x + canvas_.textWidth(text), y + canvas_.textHeight(text), back_, true);
        canvas_.moveTo(x, y);
    }
    canvas_.print(text, newLine);
}

double ViewOriginX(const MapGeometry& geometry, int viewHrz)
{
    // Window positions are counted in cells, so the cell size turns them into map units. An index
    // out of range uses the nearest window.
    return geometry.CellW * geometry.HrzPos[size_t(std::clamp(viewHrz, 0, MapGeometry::MaxWindowIndex))];
}

double ViewOriginY(const MapGeometry& geometry, int viewVrt)
{
    return geometry.CellH * geometry.VrtPos[size_t(std::clamp(viewVrt, 0, MapGeometry::MaxWindowIndex))];
}

QStringList LoadTechValues(DayRoster& roster, MapGeometry& geometry, const TechList& techs, qint16 stationDeskNumber)
{
    QStringList names;
    const int count = std::clamp<int>(techs.TechCount, 0, TechList::MaxTechs);
    geometry.TchQty = qint16(count);
    // The loop includes both ends: a TechCount of 3 fills columns 0 to 3 and returns four names,
    // while TchQty stays 3.
    for (int k = 0; k <= count; ++k) {
        roster.TchIntls[size_t(k)] = techs.TechInitials[size_t(k)];
        qint16 colour = GetTechColor(techs, techs.TechInitials[size_t(k)]);
        if (stationDeskNumber != 0 && k != 0 && techs.TechDeskNumbers[size_t(k)] != stationDeskNumber)
            colour = 7;
        roster.TchColor[size_t(k)] = colour;
        roster.TchNm[size_t(k)] = techs.TechNames[size_t(k)];
        names.append(techs.TechNames[size_t(k)]);
    }
    return names;
}

int TechListHeight(int techQty)
{
    return techQty * 195 + 290;
}

QString MpDsplyNm(const QString& name)
{
    // Both forms give at most seven characters: with a slash, one letter, the hyphen and up to
    // five letters after the slash.
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        return name.left(1) + QLatin1Char('-') + name.mid(slash + 1, 5);
    return name.left(7);
}

QString MpDsplyTm(const QString& appointment)
{
    // Positions count from 1 as the text functions of the system do.
    const qsizetype p1 = appointment.size() > 1 ? appointment.indexOf(QLatin1Char(' '), 1) + 1 : 0;
    // p1 as an index is the character after the first blank. In "Mon 12 8-10" p1 is 4 and p2 is 7,
    // which leaves the last four characters, "8-10". "Mon 12" has no second blank, so p2 is 0 and
    // the whole text is returned.
    const qsizetype p2 = appointment.indexOf(QLatin1Char(' '), p1) + 1;
    if (p2 == 0)
        return appointment;
    return appointment.right(appointment.size() - p2);
}

QString MarkGlyph(const QString& mark)
{
    if (mark.size() != 1)
        return QString();
    // U+221A is the square root sign, used here as the check mark.
    if (mark.at(0) == QChar(DispatchedMark))
        return QString(QChar(0x221A));
    if (mark.at(0) == QChar(ArrivedMark))
        return QString(QChar(0x21D3));
    return QString();
}

// Asks MarkGlyph instead of testing the marks again, so a mark that is given a glyph there also
// gets the face meant to show it.
MarkFace MarkFaceFor(const QString& mark, const QString& listFont, double listSize)
{
    // The Liberation faces the list is written in have no double arrow; DejaVu Sans
    // has it, a little wider than the list's size leaves room for before the name.
    if (MarkGlyph(mark).isEmpty())
        return {listFont, listSize};
    return {QStringLiteral("DejaVu Sans"), 7};
}

void DrawMapInstructions(MapSurface& surface, const MapGeometry& geometry, bool showRangeLines)
{
    drawEntries(surface, geometry, EntryScale::Full, 1.0, showRangeLines);
}

void DrawJobMarkers(MapSurface& surface, const DayRoster& roster, const RouteRGB& routeColours)
{
    surface.setFont(QStringLiteral("Small Fonts"), 6);
    // The face standing in for the small raster font is taller at its size: it is made
    // smaller until a line fits half the box, so the time line is not cut by the border.
    for (double size = 6; size > 3 && surface.canvas().textHeight() > MarkerLineHeight;) {
        // The height is measured again after each quarter-point step. The search ends at size 3
        // even if the line is still too tall.
        size -= 0.25;
        surface.setFontSize(size);
    }
    // Opaque text would repaint its cell in the back colour, over the grey box of a reported job.
    surface.setFontTransparent(true);
    surface.setForeColor(PaletteColor(15));
    const int count = std::clamp<int>(roster.RstrQty, 0, DayRoster::MaxEntries);
    // Jobs start at index 1, because entry 0 holds the requested location drawn further down.
    for (int i = 1; i <= count; ++i) {
        const RosterEntry& entry = roster.entries[size_t(i)];
        if (!entry.RstrIsJob)
            continue;
        const double x = entry.RstrX;
        const double y = entry.RstrY;
        const bool reported = entry.RstrMark.compare(QLatin1String("X"), Qt::CaseInsensitive) == 0;
        surface.box(x - 30, y, x + 450, y + 240, PaletteColor(reported ? 7 : 15), true);
        // The dot puts the current point where the text begins, 15 units inside the box's left
        // edge. The one below does the same for the time line.
        surface.dot(x - 15, y, PaletteColor(15));
        surface.setForeColor(PaletteColor(entry.RstrColor));
        surface.print(MpDsplyNm(entry.RstrNm));
        surface.dot(x - 15, y + MarkerLineHeight, PaletteColor(15));
        // The time line keeps the technician's colour only for "D"; any other value prints it in
        // dark red.
        if (entry.RstrDefOrTnt.compare(QLatin1String("D"), Qt::CaseInsensitive) != 0)
            surface.setForeColor(RGB(176, 0, 0));
        surface.print(MpDsplyTm(entry.RstrAppmnt));
        // The border comes after both texts, so a caption that runs too wide does not cover it.
        surface.box(x - 30, y, x + 450, y + 240, RouteColor(routeColours, entry.RstrColor), false);
        if (entry.RstrMark == QString(QChar(ArrivedMark))) {
            surface.line(x - 30, y, x + 465, y + 240, PaletteColor(0));
            surface.line(x - 30, y + 240, x + 465, y, PaletteColor(0));
        }
    }
    // Drawn after the markers so that it lies on top of any job at the same place.
    if (roster.RqstdLocationShown) {
        const double x = roster.entries[0].RstrX;
        const double y = roster.entries[0].RstrY;
        surface.setDrawWidth(5);
        surface.circle(x + 220, y + 120, 240, PaletteColor(12));
        surface.setDrawWidth(1);
        surface.box(x - 30, y, x + 450, y + 240, PaletteColor(15), true);
        surface.dot(x, y, PaletteColor(15));
        surface.setForeColor(PaletteColor(4));
        surface.print(roster.LocationLabel);
        surface.dot(x, y + 135, PaletteColor(15));
        surface.box(x, y + 135, x + 420, y + 205, PaletteColor(12), true);
        surface.box(x - 30, y, x + 450, y + 240, PaletteColor(12), false);
    }
    // The state found on entry is not restored. Whatever is drawn next starts with black, opaque
    // text in this font.
    surface.setForeColor(PaletteColor(0));
    surface.setFontTransparent(false);
    surface.setFont(QStringLiteral("MS Sans Serif"), 8.25);
}

bool DrawMiniMap(MapSurface& surface, const MapGeometry& geometry, const DayRoster& roster, bool showMiniMap)
{
    Q_UNUSED(roster);
    const double left = surface.originX();
    const double top = surface.originY();
    if (!showMiniMap || top < 0)
        return false;
    constexpr double Reduction = 16;
    // The panel stays in the window's corner wherever the view is, so it is drawn at origin (0,
    // 0). The view's own origin was saved above and is put back at the end.
    surface.setOrigin(0, 0);
    surface.box(0, 0, geometry.MapW / Reduction + 10, geometry.MapH / Reduction + 10, RGB(255, 255, 210), true);
    // The offsets are reduced too, because the origin is subtracted from coordinates that are
    // already divided by 16.
    surface.setOrigin(geometry.MiniMapX / Reduction, geometry.MiniMapY / Reduction);
    const int columns = std::clamp<int>(geometry.TchQty, 0, MapGeometry::MaxTechPositions - 1);
    for (int k = 0; k <= columns; ++k) {
        const double x = geometry.TchLstX[size_t(k)];
        const double y = geometry.TchLstY[size_t(k)];
        surface.box(x / Reduction, y / Reduction, (x + 3191.5) / Reduction, (y + 3388) / Reduction, PaletteColor(7),
                    false);
    }
    drawEntries(surface, geometry, EntryScale::Mini, 1 / Reduction, false);
    // Frames the part of the map now in view. The insets of 10, 15 and 25 make it slightly smaller
    // than the true view: a left edge of 3200 gives 200 + 10 = 210.
    surface.box(left / Reduction + 10, top / Reduction + 10, left / Reduction + ViewWidth / Reduction - 15,
                top / Reduction + ViewHeight / Reduction - 25, PaletteColor(12), false);
    surface.setOrigin(0, 0);
    // Back at (0, 0), the border is drawn last so that entries reaching the panel's edge do not
    // cover it.
    surface.box(0, 0, geometry.MapW / Reduction, geometry.MapH / Reduction + 25, PaletteColor(9), false);
    surface.setOrigin(left, top);
    return true;
}

OverviewScale OverviewFit(const MapGeometry& geometry)
{
    OverviewScale fit;
    // An empty map keeps the factor of 1 and a zero origin, which avoids dividing by zero below.
    if (geometry.MapW <= 0 || geometry.MapH <= 0)
        return fit;
    const double byWidth = ViewWidth / geometry.MapW;
    const double byHeight = OverviewHeight / geometry.MapH;
    // The smaller factor lets both sides fit: 0.25 by width and 0.4 by height gives 0.25.
    if (byWidth <= byHeight) {
        fit.factor = byWidth;
        fit.originX = -50;
        // A negative origin moves the drawing down or right, since it is subtracted. If 8000 units
        // are available and the scaled map takes 6000, the origin is -1000, leaving 1000 above and
        // below. The tighter direction gets a fixed margin of 50.
        fit.originY = -(OverviewHeight - geometry.MapH * fit.factor) / 2;
    } else {
        fit.factor = byHeight;
        fit.originY = -50;
        fit.originX = -(ViewWidth - geometry.MapW * fit.factor) / 2;
    }
    return fit;
}

OverviewScale PaintOverview(MapSurface& surface, const MapGeometry& geometry, DayRoster& roster,
                            const RouteRGB& routeColours, bool showRangeLines)
{
    const double left = surface.originX();
    const double top = surface.originY();
    surface.clear();
    const OverviewScale fit = OverviewFit(geometry);
    const double f = fit.factor;
    surface.setOrigin(fit.originX, fit.originY);
    drawEntries(surface, geometry, EntryScale::Overview, f, showRangeLines);

    surface.setFont(QStringLiteral("Small Fonts"), 6);
    const int count = std::clamp<int>(roster.RstrQty, 0, DayRoster::MaxEntries);
    const int columns = std::clamp<int>(geometry.TchQty, 0, DayRoster::MaxColumns - 1);
    for (int k = 0; k <= columns; ++k) {
        const double listX = geometry.TchLstX[size_t(k)] * f;
        const double listY = geometry.TchLstY[size_t(k)] * f;
        const QString& initials = roster.TchIntls[size_t(k)];
        surface.moveTo(listX, listY);
        surface.setForeColor(RouteColor(routeColours, roster.TchColor[size_t(k)]));
        // Printing nothing moves down one line and so reserves the heading's place. The heading is
        // written after the loop, when the number of jobs is known.
        surface.print(QString());
        surface.moveTo(surface.currentX(), surface.currentY() + 20);
        int jobs = 0;
        for (int i = 1; i <= count; ++i) {
            const RosterEntry& entry = roster.entries[size_t(i)];
            if (entry.RstrTech.compare(initials, Qt::CaseInsensitive) != 0)
                continue;
            // Kept before any route line is drawn, because lineTo and moveTo shift the current
            // point that also marks the next text row.
            const double lineY = surface.currentY();
            if (entry.RstrIsJob) {
                ++jobs;
                const int prev = roster.PrevStop;
                if (prev >= 1 && prev <= DayRoster::MaxEntries) {
                    const RosterEntry& stop = roster.entries[size_t(prev)];
                    // PrevStop may still name another technician's job, so the technician is
                    // compared to keep a route from running across two lists. An x of 0 counts as
                    // having no place on the map.
                    if (stop.RstrTech.compare(entry.RstrTech, Qt::CaseInsensitive) == 0 && stop.RstrX != 0) {
                        const double sx = stop.RstrX * f;
                        const double sy = stop.RstrY * f;
                        if (entry.RstrX != 0) {
                            surface.line(sx, sy, entry.RstrX * f, entry.RstrY * f, surface.foreColor());
                        } else {
                            // A job without a place is shown as a small triangle hanging from the
                            // previous stop. With a 400 by 300 cell its lower corners lie 100 to
                            // each side and 150 below; the cell size is not scaled by the factor.
                            surface.moveTo(sx, sy);
                            const double w = geometry.CellW;
                            const double h = geometry.CellH;
                            surface.lineTo(sx + w / 4, sy + h / 2, surface.foreColor());
                            surface.lineTo(sx - w / 4, sy + h / 2, surface.foreColor());
                            surface.lineTo(sx, sy, surface.foreColor());
                        }
                    }
                }
                // A job without a place becomes the previous stop as well, so no line is drawn
                // from it to the next job.
                roster.PrevStop = qint16(i);
            }
            surface.moveTo(listX, lineY - 10);
            surface.print(entry.RstrNm, false);
            surface.moveTo(listX + 1000, lineY - 10);
            // Takes everything from the third word on. Unlike MpDsplyTm it treats a run of blanks
            // as one, and it gives an empty text when there are fewer than three words.
            surface.print(entry.RstrAppmnt.section(QLatin1Char(' '), 2, -1, QString::SectionSkipEmpty));
        }
        surface.setFontBold(true);
        surface.setFontUnderline(true);
        surface.moveTo(listX, listY);
        surface.print(roster.TchNm[size_t(k)] + QStringLiteral(" - ") + QString::number(jobs));
        surface.setFontBold(false);
        surface.setFontUnderline(false);
    }

    surface.setFont(QStringLiteral("MS Sans Serif"), 8.25);
    surface.setForeColor(PaletteColor(0));
    // A second pass, so that the job dots lie on top of the lists and of every technician's route
    // lines.
    for (int i = 1; i <= count; ++i) {
        const RosterEntry& entry = roster.entries[size_t(i)];
        if (entry.RstrIsJob)
            surface.circle(entry.RstrX * f, entry.RstrY * f, 50, PaletteColor(entry.RstrColor), true);
    }
    surface.setOrigin(left, top);
    return fit;
}

void DrawGridLines(MapSurface& surface, const MapGeometry& geometry)
{
    surface.setFontSize(8.25);
    surface.setForeColor(PaletteColor(12));
    const qint64 pen = PaletteColor(12);
    for (int c = 1; c <= geometry.ColQty; ++c) {
        const double x = double(c) * geometry.CellW;
        surface.line(x, 0, x, geometry.MapH, pen);
        for (int r = 0; r <= geometry.RowQty; r += 10) {
            // The start moves left by 50 units per digit plus 50, so longer numbers also stay left
            // of their line: column 12 starts 150 units before it. The number is repeated every
            // ten rows.
            surface.moveTo(x - 50.0 * (digitCount(c) + 1), geometry.CellH * (r - 0.5) + 150);
            surface.print(QString::number(c));
        }
    }
    for (int r = 1; r <= geometry.RowQty; ++r) {
        const double y = double(r) * geometry.CellH;
        surface.line(0, y, geometry.MapW, y, pen);
        for (int c = 0; c <= geometry.ColQty; c += 10) {
            // Numbers in the first pass lie outside the map's left edge: row 7 at c = 0 starts at
            // x = -100.
            surface.moveTo(double(c) * geometry.CellW - 50.0 * (digitCount(r) + 1), y - 80);
            surface.print(QString::number(r));
        }
    }
    surface.setForeColor(PaletteColor(0));
    surface.setFontTransparent(false);
}

MapLayerCache::PenState MapLayerCache::penOf(MapSurface& surface)
{
    PenState pen;
    pen.foreColor = surface.foreColor();
    pen.drawWidth = surface.drawWidth();
    pen.fontName = surface.canvas().font().name;
    pen.fontSize = surface.canvas().font().size;
    pen.bold = surface.canvas().font().bold;
    pen.underline = surface.canvas().font().underline;
    pen.transparent = surface.fontTransparent();
    pen.x = surface.currentX();
    pen.y = surface.currentY();
    return pen;
}

// The point is stored in map units, so the surface must already have the origin it was taken with;
// otherwise it lands elsewhere on the canvas.
void MapLayerCache::applyPen(MapSurface& surface, const PenState& pen)
{
    surface.setForeColor(pen.foreColor);
    surface.setDrawWidth(pen.drawWidth);
    surface.setFont(pen.fontName, pen.fontSize);
    surface.setFontBold(pen.bold);
    surface.setFontUnderline(pen.underline);
    surface.setFontTransparent(pen.transparent);
    surface.moveTo(pen.x, pen.y);
}

void MapLayerCache::draw(MapSurface& surface, const MapGeometry& geometry, bool showRangeLines)
{
    auto* target = dynamic_cast<ImageCanvas*>(&surface.canvas());
    if (!target) {
        DrawMapInstructions(surface, geometry, showRangeLines);
        return;
    }
    // A negative quantity is raised to 0 before the conversion, which would otherwise turn it into
    // a huge unsigned number.
    const size_t count = std::min(size_t(std::max<int>(geometry.MapEntryQty, 0)), geometry.entries.size());
    const PenState before = penOf(surface);
    // Compares everything the full-size drawing depends on. Anything new that DrawMapInstructions
    // reads must be added here and stored below, or an outdated image will be copied. The sizes
    // are compared before the entries, so std::equal stays within both lists.
    const bool hit = valid_ && originX_ == surface.originX() && originY_ == surface.originY()
                     && back_ == surface.backColour() && rangeLines_ == showRangeLines
                     && ringMiles_ == geometry.RingMiles && before_ == before && entries_.size() == count
                     && std::equal(entries_.begin(), entries_.end(), geometry.entries.begin())
                     && image_.size() == target->image().size();
    if (!hit) {
        {
            ImageCanvas layer(int(target->pageWidth()), int(target->pageHeight()), surface.backColour());
            MapSurface layerSurface(layer, surface.backColour());
            // The origin goes first, because applyPen places the current point relative to it.
            layerSurface.setOrigin(surface.originX(), surface.originY());
            applyPen(layerSurface, before);
            DrawMapInstructions(layerSurface, geometry, showRangeLines);
            // The entries change the pen as they run. Their end state is kept so that a copied
            // layer leaves the surface as a fresh drawing would.
            after_ = penOf(layerSurface);
            // A deep copy, so the image does not depend on the layer canvas, which is destroyed at
            // the end of this block.
            image_ = layer.image().copy();
        }
        entries_.assign(geometry.entries.begin(), geometry.entries.begin() + qsizetype(count));
        originX_ = surface.originX();
        originY_ = surface.originY();
        back_ = surface.backColour();
        rangeLines_ = showRangeLines;
        ringMiles_ = geometry.RingMiles;
        before_ = before;
        valid_ = true;
        ++layerDraws_;
    }
    // The image covers the whole page, so markers and other overlays have to be drawn after this
    // call.
    surface.canvas().picture(image_, 0, 0, target->pageWidth(), target->pageHeight());
    applyPen(surface, after_);
}

} // namespace wf
