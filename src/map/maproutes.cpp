/*
 * Paints the dispatch map of one day and builds the captions that go with it. DrawRoutes resets
 * the pen, sets the origin, draws the map layer and then calls DrawTechJobList, which runs
 * drawColumn for the technician columns. drawColumn claims roster entries, prints them as list
 * lines, has DrawRouteLeg join the stops and adds the column's miles to the roster. The roster is
 * thus both input and output: the line table filled here is what ItemAtPoint searches later, and
 * RoutesCaption reads TotalEstMiles, so it has to run after the lists.
 */
#include "map/maproutes.h"

#include "core/format.h"
#include "core/stationvalues.h"
#include "core/text.h"
#include "map/mapinstructions.h"
#include "map/mileage.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace wf {

namespace {

const QString ListFont = QStringLiteral("MS Sans Serif");
constexpr double ListFontSize = 8.25;

bool isMarkX(const QString& mark)
{
    return mark.compare(QLatin1String("X"), Qt::CaseInsensitive) == 0;
}

// The route leg to roster entry e: the line from the previous stop, or the triangle at
// the previous stop for a job without a map position. The stops of the technician are
// collected for the route length rule.
void DrawRouteLeg(MapSurface& surface, const MapGeometry& geometry, DayRoster& roster, const RouteRGB& routeColours,
                  int e, std::vector<MapPoint>& stops)
{
    const RosterEntry& entry = roster.entries[size_t(e)];
    // Every job handed in is recorded before the early returns, so the estimate also gets the
    // first stop and stops without a map position, for which no line is drawn from here.
    stops.push_back(MapPoint{entry.RstrX, entry.RstrY});
    const int prev = roster.PrevStop;
    // Moves on before the returns below, so the next leg starts at this entry even when nothing is
    // drawn for it. Index 0 can mean "no previous stop" because the lists number their entries
    // from 1.
    roster.PrevStop = qint16(e);
    if (prev == 0)
        return;
    const RosterEntry& from = roster.entries[size_t(prev)];
    // An X of 0 marks an entry without a map position. With no place to start from, neither a line
    // nor a triangle is drawn.
    if (from.RstrX == 0)
        return;
    surface.setDrawWidth(2);
    // Both ends of a leg use the same offset into the cell, so consecutive legs meet in one point
    // instead of at the marker's corner.
    const double fx = from.RstrX + geometry.CellWThird;
    const double fy = from.RstrY + geometry.CellHQuarter;
    if (entry.RstrX != 0) {
        // The leg takes its colour from the entry it leads to, not from the one it leaves.
        surface.line(fx, fy, entry.RstrX + geometry.CellWThird, entry.RstrY + geometry.CellHQuarter,
                     RouteColor(routeColours, entry.RstrColor));
    } else {
        // The triangle has its tip at the previous stop and its base half a cell lower. For a cell
        // of 400 by 200 the base runs from 100 left to 100 right of the tip, 100 below it. It uses
        // the current pen colour, which drawColumn has set to the column's.
        const qint64 colour = surface.foreColor();
        const double w = geometry.CellW;
        const double h = geometry.CellH;
        surface.moveTo(fx, fy);
        surface.lineTo(fx + w / 4, fy + h / 2, colour);
        surface.moveTo(fx + w / 4, fy + h / 2);
        surface.lineTo(fx - w / 4, fy + h / 2, colour);
        surface.moveTo(fx - w / 4, fy + h / 2);
        surface.lineTo(fx, fy, colour);
    }
    // Legs are the wide strokes; the width goes back to 1 so that whatever is drawn next is not
    // thickened.
    surface.setDrawWidth(1);
}

void printAt(MapSurface& surface, double x, double y, const QString& text)
{
    surface.moveTo(x, y);
    surface.print(text, false);
}

// One technician column: its lines, route, miles band and header.
void drawColumn(MapSurface& surface, MapGeometry& geometry, DayRoster& roster, const RouteRGB& routeColours,
                const TechListOptions& options, int t, std::array<bool, DayRoster::MaxEntries + 1>& claimed)
{
    using namespace techlist;
    // Kept in a variable because tentative cities and the miles band change the pen colour, and it
    // has to be put back after them.
    const qint64 colour = PaletteColor(roster.TchColor[size_t(t)]);
    const double x = geometry.TchLstX[size_t(t)];
    const double top = geometry.TchLstY[size_t(t)];
    surface.setForeColor(colour);
    int jobs = 0;
    int others = 0;
    int jobCountSum = 0;
    // The route state belongs to one column. Without this reset the first leg would start at the
    // last stop of the column drawn before.
    roster.PrevStop = 0;
    roster.LegSumPxls = 0;
    std::vector<MapPoint> stops;
    const int count = std::clamp<int>(roster.RstrQty, 0, DayRoster::MaxEntries);
    for (int e = 1; e <= count; ++e) {
        const RosterEntry& entry = roster.entries[size_t(e)];
        // An entry goes to the first column whose initials match, ignoring case, and is then
        // skipped by later ones. This keeps it from being listed twice when two columns share
        // initials, and leaves the unclaimed entries for the past-day pass.
        if (claimed[size_t(e)] || !EqualsNoCase(entry.RstrTech, roster.TchIntls[size_t(t)]))
            continue;
        claimed[size_t(e)] = true;
        if (entry.RstrIsJob) {
            ++jobs;
            jobCountSum += entry.RstrJbCnt;
            // Column 0 lists its jobs but gets no route, so its stops stay empty when the estimate
            // is asked for.
            if (t != 0) {
                DrawRouteLeg(surface, geometry, roster, routeColours, e, stops);
                surface.setForeColor(colour);
            }
        } else {
            ++others;
        }
        // Jobs and other entries share one running line number. The heading stands at top itself,
        // so with top 1000 the first line is at 1200 and the third at 1600.
        const double y = top + LineSpacing * (jobs + others);
        const QString mark = ListMarkText(entry.RstrMark);
        if (!mark.isEmpty()) {
            // A mark may need another font than the list, so the list font is set again before the
            // name is printed.
            const MarkFace face = MarkFaceFor(entry.RstrMark, ListFont, ListFontSize);
            surface.setFont(face.name, face.size);
            printAt(surface, x + MarkX, y, mark);
            surface.setFont(ListFont, ListFontSize);
        }
        // Lines are numbered from 1 across all columns, and LnRstr leads from a line back to its
        // roster entry. As an entry is claimed once, the number cannot pass MaxEntries.
        const int n = ++roster.LnQty;
        roster.LnX[size_t(n)] = qint32(std::lround(x));
        roster.LnY[size_t(n)] = qint32(std::lround(y));
        roster.LnRstr[size_t(n)] = qint16(e);
        // Pads or cuts the name to exactly 15 characters, so a long one does not run on into the
        // telephone number.
        printAt(surface, x, y, entry.RstrNm.leftJustified(15, QLatin1Char(' '), true));
        const QString tel = TrimBlanks(entry.RstrTel);
        // A number of more than 8 characters, such as one with an area code, starts further left
        // to end before the city.
        if (tel.size() > ShortTelLength)
            printAt(surface, x + LongTelX, y, QStringLiteral(" ") + tel);
        else
            printAt(surface, x + ShortTelX, y, tel);
        // Only the city shows that the assignment is not definite; the time after it is back in
        // the column's colour.
        if (!EqualsNoCase(entry.RstrDefOrTnt, QStringLiteral("D")))
            surface.setForeColor(TentativeCityColour);
        printAt(surface, x + CityX, y, entry.RstrCty);
        surface.setForeColor(colour);
        // Dropping the text up to the first blank twice removes the day and weekday that
        // TimeEntryAppointment puts in front: "12 MON 9-11" leaves "9-11".
        QString frame = GetTextAfterFirstBlank(GetTextAfterFirstBlank(entry.RstrAppmnt));
        // An entry that stands for several jobs shows one star for each: a count of 3 adds "
        // [***]".
        if (entry.RstrJbCnt >= 2)
            frame += QStringLiteral(" [") + QString(entry.RstrJbCnt, QLatin1Char('*')) + QLatin1Char(']');
        printAt(surface, x + TimeX, y, frame);
    }
    // Without an estimate LegSumPxls stays 0 and the total is unchanged. The miles are added even
    // when the band is hidden, because the caption needs the total either way.
    if (const std::optional<RouteEstimate> route = EstimateTechRoute(geometry, t, stops)) {
        roster.LegSumPxls = route->LegSumPxls;
        roster.TotalEstMiles += float(route->milesValue);
        if (options.showMileageEstimates || options.milesKeyHeld) {
            // The band takes the place of the line after the last entry.
            const double bandTop = top + LineSpacing * (jobs + others + 1);
            // The list's face is taller than the band: the band grows to the text's height
            // so that the white text is not cut at its foot.
            const double bandHeight = std::max<double>(BandHeight, surface.canvas().textHeight());
            surface.box(x + BandLeft, bandTop, x + BandRight, bandTop + bandHeight, colour, true);
            const bool transparent = surface.fontTransparent();
            // The text is printed without a background so that the filled band shows behind it;
            // the surface's own setting is put back afterwards.
            surface.setFontTransparent(true);
            surface.setForeColor(PaletteColor(15));
            printAt(surface, x + MilesTextX, bandTop, QStringLiteral("EST MILES: ") + route->miles);
            printAt(surface, x + AverageTextX, bandTop, QStringLiteral("AVG/JOB: ") + route->averagePerJob);
            surface.setFontTransparent(transparent);
            surface.setForeColor(colour);
        }
    }
    // The sum is shown when some entry counts for more than one job: two entries with counts 1 and
    // 3 give "2 Jobs" and "(JbCnt = 4)".
    const QString tail = jobCountSum > jobs
                             ? QStringLiteral("  (JbCnt = ") + QString::number(jobCountSum) + QLatin1Char(')')
                             : QString(8, QLatin1Char(' '));
    // The heading is printed last although it stands on top, since the number of jobs is known
    // only after the loop.
    surface.setFontBold(true);
    surface.setFontUnderline(true);
    printAt(surface, x, top,
            QStringLiteral("  ") + QString::number(jobs) + QStringLiteral(" Jobs for ") + roster.TchNm[size_t(t)] +
                tail);
    surface.setFontBold(false);
    surface.setFontUnderline(false);
}

} // namespace

QString ListMarkText(const QString& mark)
{
    if (isMarkX(mark))
        return QStringLiteral("+");
    return MarkGlyph(mark);
}

void DrawTechJobList(MapSurface& surface, MapGeometry& geometry, DayRoster& roster, const RouteRGB& routeColours,
                     const TechListOptions& options)
{
    surface.setFont(ListFont, ListFontSize);
    // The lists are built anew on each call: drawColumn only appends lines and adds miles, so both
    // have to start at zero or a repaint would double them.
    roster.LnQty = 0;
    roster.TotalEstMiles = 0;
    std::array<bool, DayRoster::MaxEntries + 1> claimed{};
    // TchQty is the index of the last column, not a count of columns, so the loop below includes
    // it and the clamp stops at MaxColumns - 1.
    const int lastColumn = std::clamp<int>(geometry.TchQty, 0, DayRoster::MaxColumns - 1);
    // Column 0 cannot be shown alone. A solo number beyond the last column falls through to
    // drawing all columns, but then gets no extra past-day ones.
    if (roster.SoloRouteTech >= 1 && roster.SoloRouteTech <= lastColumn) {
        drawColumn(surface, geometry, roster, routeColours, options, roster.SoloRouteTech, claimed);
    } else {
        for (int t = 0; t <= lastColumn; ++t)
            drawColumn(surface, geometry, roster, routeColours, options, t, claimed);
        if (options.pastDayView && roster.SoloRouteTech == 0) {
            const int count = std::clamp<int>(roster.RstrQty, 0, DayRoster::MaxEntries);
            // The limit is checked before TchQty grows, so the new index stays inside the column
            // arrays. Entries left over once the columns are used up are not listed.
            for (int e = 1; e <= count && geometry.TchQty + 1 < DayRoster::MaxColumns; ++e) {
                if (claimed[size_t(e)])
                    continue;
                const int t = ++geometry.TchQty;
                roster.TchColor[size_t(t)] = 4;
                // The entry's technician serves as both initials and name. drawColumn then claims
                // this entry and all others of the same technician, so the loop opens one column
                // per technician. The next repaint finds these columns in the ordinary loop.
                roster.TchIntls[size_t(t)] = roster.entries[size_t(e)].RstrTech;
                roster.TchNm[size_t(t)] = roster.entries[size_t(e)].RstrTech;
                drawColumn(surface, geometry, roster, routeColours, options, t, claimed);
            }
        }
    }
    // The last column leaves its own colour behind, and the markers are drawn next.
    surface.setFont(ListFont, ListFontSize);
    surface.setForeColor(PaletteColor(0));
}

std::optional<ListDropPlace> MoveItmPosRltvToTchLst(const MapGeometry& geometry, const DayRoster& roster,
                                                    double centreX, double centreY)
{
    const int lastColumn = std::clamp<int>(geometry.TchQty, 0, DayRoster::MaxColumns - 1);
    for (int t = 0; t <= lastColumn; ++t) {
        const double x = geometry.TchLstX[size_t(t)];
        const double y = geometry.TchLstY[size_t(t)];
        // The area starts 120 below the list position, leaving most of the heading outside. Where
        // areas overlap, the column with the lower index wins.
        if (x < centreX && centreX < x + 2500 && y + 120 < centreY && centreY < y + 2500) {
            // With the list at 1000 and the centre at 1750, (750 - 100) / 200 gives 3.25, cut to
            // 3, so the result is 3.5: between the third and fourth line. Just inside the upper
            // edge it is 0.5, before the first line.
            const double lines = std::floor(std::max(0.0, (centreY - y - 100) / techlist::LineSpacing));
            return ListDropPlace{roster.TchIntls[size_t(t)], float(lines + 0.5)};
        }
    }
    return std::nullopt;
}

QString RoutesCaption(const MapGeometry& geometry, const MapValues& values, const DayRoster& roster,
                      const QDate& shownDate, const QString& pastDayCaption)
{
    if (!pastDayCaption.isEmpty())
        return pastDayCaption;
    QString tail;
    // The tails exclude one another: a solo route comes before the requested location, and that
    // before the day's total, even if the location yields no text.
    if (roster.SoloRouteTech >= 1 && roster.SoloRouteTech < DayRoster::MaxColumns) {
        tail = QString(31, QLatin1Char(' ')) + QStringLiteral("(Showing route-lines only for ") +
               roster.TchIntls[size_t(roster.SoloRouteTech)] + QLatin1Char(')');
    } else if (roster.RqstdLocationShown) {
        // Entry 0 is reserved for the requested location, which is why the list loops start at 1.
        const RosterEntry& at = roster.entries[0];
        const std::optional<qint32> d = RoundedDistance(
            DstncBtwnPnts(double(at.RstrX) - geometry.HQX, double(geometry.HQY) - at.RstrY));
        // Each step may give nothing. Without a distance or miles the caption has no tail; with
        // miles but no rate it shows the miles alone.
        const std::optional<QString> miles = d ? CnvrtDstncToShwMiles(geometry, *d) : std::nullopt;
        if (miles) {
            if (const std::optional<double> amount = SCallRateForThisDistance(values, *miles))
                tail = QString(26, QLatin1Char(' ')) + QStringLiteral("(Estimated miles: ") + *miles +
                       QStringLiteral(",      S.Call amount: ") + FormatNumber(*amount, QStringLiteral("$##0.00")) +
                       QLatin1Char(')');
            else
                tail = QString(42, QLatin1Char(' ')) + QStringLiteral("(Estimated miles to this location = ") +
                       *miles + QLatin1Char(')');
        }
    } else if (roster.TotalEstMiles > 0 && roster.RstrJobQty > 0) {
        // The condition above also guards the division. A total of 42.5 miles over 5 jobs gives an
        // average of 8.5; seven digits are as many as a float holds reliably.
        tail = QString(42, QLatin1Char(' ')) + QStringLiteral("(Total Est Miles=") +
               QString::number(double(roster.TotalEstMiles), 'g', 7) + QStringLiteral(",   Avg/Job=") +
               FormatNumber(double(roster.TotalEstMiles) / roster.RstrJobQty, QStringLiteral("##0.0")) +
               QLatin1Char(')');
    }
    return QString::number(roster.RstrJobQty) + QStringLiteral(" Jobs, Scheduled for ") +
           FormatDate(shownDate, QStringLiteral("dddd, m/d/yy")) + tail;
}

QString DrawRoutes(MapSurface& surface, MapLayerCache& layer, MapGeometry& geometry, const MapValues& values,
                   DayRoster& roster, const RouteRGB& routeColours, const RoutesView& view)
{
    roster.TotalEstMiles = 0;
    surface.clear();
    // Every repaint starts from the window's own pen, so a day looks the same however
    // it was reached (the overview and the lists leave theirs behind).
    surface.setFont(QStringLiteral("MS Sans Serif"), 9.75);
    surface.setFontBold(false);
    surface.setFontUnderline(false);
    surface.setForeColor(PaletteColor(0));
    surface.setDrawWidth(1);
    surface.setFontTransparent(true);
    // The origin has to be set before the layer, lists and markers, because they are placed in map
    // units and shifted by it into the view.
    surface.setOrigin(ViewOriginX(geometry, view.viewHrz), ViewOriginY(geometry, view.viewVrt));
    layer.draw(surface, geometry, view.showRangeLines);
    DrawTechJobList(surface, geometry, roster, routeColours, view.lists);
    DrawJobMarkers(surface, roster, routeColours);
    if (surface.originY() >= 0)
        DrawMiniMap(surface, geometry, roster, view.showMiniMap);
    return RoutesCaption(geometry, values, roster, view.shownDate, view.pastDayCaption);
}

// Days other than today and tomorrow, past ones included, are named by day number and weekday in
// capitals, as in "schedule for 14 TUE".
QString ScheduleSetupCaption(const QDate& shownDate, const QDate& today)
{
    if (shownDate == today.addDays(1))
        return QStringLiteral("schedule for TOMORROW");
    if (shownDate == today)
        return QStringLiteral("schedule for TODAY");
    return QStringLiteral("schedule for ") + FormatDate(shownDate, QStringLiteral("d ddd")).toUpper();
}

} // namespace wf
