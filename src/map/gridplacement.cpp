/*
 * Converts a job's map-book reference (page, letters, numbers) into a point on the drawn map,
 * shifts it off points already placed, and scrolls the window position until a point is in view.
 * It also builds the one-line name and address text for a job. GridToMapPosition looks up page and
 * offsets in MapGeometry, works in fractional cells, scales them to map units and hands the point
 * to AvoidOverlap. BringPointIntoView uses the same cell sizes, so its points must be in the same
 * units.
 */
#include "map/gridplacement.h"

#include "startup/hvcabbreviations.h"
#include "core/numbers.h"
#include "core/sorting.h"
#include "core/text.h"
#include "files/streets.h"
#include "files/jobrecord.h"
#include "files/ponumber.h"
#include "map/mapinstructions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wf {

namespace {

// Gives no value for NaN, infinity or anything outside qint32, since converting such a double to
// an integer is undefined in C++.
std::optional<qint32> wholeMapUnits(double value)
{
    const double rounded = std::nearbyint(value);
    if (!std::isfinite(rounded) || rounded < double(std::numeric_limits<qint32>::min())
        || rounded > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(rounded);
}

// Clamps the index into the array, so a view position below 0 or past the last slot reads the
// nearest end.
double windowPosition(const std::array<double, MapGeometry::MaxWindowIndex + 1>& positions, qint16 index)
{
    return positions[size_t(std::clamp<int>(index, 0, MapGeometry::MaxWindowIndex))];
}

// Name, address, city initials, the zip when the city line has one, and the two
// telephones of one block, joined by ", ".
QString describeBlock(StreetFiles& files, const QString& name, const QString& address, const QString& city,
                      const QString& tel1, const QString& tel2)
{
    QString line = CollapseBlanks(name) + QStringLiteral(", ") + CollapseBlanks(address) + QStringLiteral(", ")
                   + TrimBlanks(GetCityInitials(files, city)) + QStringLiteral(", ");
    // Only the zip takes its separator away with it when missing; the commas around the other
    // parts are added whatever those parts hold.
    const QString zip = GetZipFromCityLine(city);
    if (!zip.isEmpty())
        line += zip + QStringLiteral(", ");
    return line + TrimBlanks(tel1) + QStringLiteral(", ") + TrimBlanks(tel2);
}

} // namespace

std::optional<MapPoint> GridToMapPosition(const MapGeometry& geometry, const QString& page, const QString& letters,
                                          const QString& numbers, std::span<const MapPoint> placed)
{
    if (geometry.CellW <= 0 || geometry.CellH <= 0)
        return std::nullopt;
    const QString pageText = TrimBlanks(page);
    const QString letterText = TrimBlanks(letters);
    const QString numberText = TrimBlanks(numbers);
    // Without a page there is nothing to look up, so the job gets the default point, still moved
    // clear of others there.
    if (pageText.isEmpty())
        return AvoidOverlap(geometry, MapPoint{}, placed);

    double column = 0;
    double row = 0;
    // A letter of "*" means page and number are themselves the column and row, and no table is
    // consulted.
    if (letterText == QLatin1String("*")) {
        column = LeadingNumberValue(pageText);
        row = LeadingNumberValue(numberText);
    } else {
        // The first matching page wins. An unknown page leaves column and row at 0, so only the
        // offsets below place the job.
        for (const PagePlace& place : geometry.PagePlaces) {
            if (EqualsNoCase(place.PageName, pageText)) {
                column = place.PageCol;
                row = place.PageRow;
                break;
            }
        }
        // Pages listed in DblPages have their offsets doubled: an offset of 1.5 cells counts as 3.
        // A page name that is not a number keeps factor 1.
        int factor = 1;
        if (const std::optional<double> pageNumber = ConvertToNumber(pageText))
            if (std::ranges::find(geometry.DblPages, *pageNumber) != geometry.DblPages.end())
                factor = 2;
        double letterOffset = 0;
        for (const LetterPlace& place : geometry.LetterPlaces) {
            if (EqualsNoCase(place.LetterName, letterText)) {
                letterOffset = factor * place.LetterOffset;
                break;
            }
        }
        double numberOffset = 0;
        for (const NumberPlace& place : geometry.NumberPlaces) {
            if (EqualsNoCase(place.NumberName, numberText)) {
                numberOffset = factor * place.NumberOffset;
                break;
            }
        }
        // LettersDown tells which way the letters run: when set, they move the row and the numbers
        // move the column.
        column += geometry.LettersDown ? numberOffset : letterOffset;
        row += geometry.LettersDown ? letterOffset : numberOffset;
    }
    // Columns snap to whole cells and rows to half cells, plus a small inset. With cells of 100 by
    // 100, column 2.9 and row 3.7 give x = 200 + 30 = 230 and y = 350 + 5 = 355.
    const std::optional<qint32> x = wholeMapUnits(double(geometry.CellW) * std::floor(column) + 30);
    const std::optional<qint32> y = wholeMapUnits(double(geometry.CellH) * std::floor(2 * row) / 2 + 5);
    if (!x || !y)
        return std::nullopt;
    return AvoidOverlap(geometry, MapPoint{*x, *y}, placed);
}

MapPoint AvoidOverlap(const MapGeometry& geometry, MapPoint point, std::span<const MapPoint> placed)
{
    // Half a cell, but at least 1, because a step of 0 would leave the point where it is.
    const qint32 step = std::max<qint32>(1, qint32(std::nearbyint(geometry.CellH / 2.0)));
    // Each step reaches a new y, so n placed points can block at most n tries and the position
    // after the last step is free. With a step of 50 and points at y 5 and 55, a new one at 5 ends
    // at 105.
    for (size_t steps = 0; steps < placed.size(); ++steps) {
        if (std::ranges::find(placed, point) == placed.end())
            break;
        // Stops before y would overflow; in that case the point may still share its place.
        if (point.y > std::numeric_limits<qint32>::max() - step)
            break;
        point.y += step;
    }
    return point;
}

void BringPointIntoView(const MapGeometry& geometry, MapPoint point, qint16& viewHrz, qint16& viewVrt)
{
    // With positions in order every step brings the view nearer, so no more steps are
    // needed than there are positions in both directions.
    const int limit = 4 * (MapGeometry::MaxWindowIndex + 1);
    const double x = point.x;
    const double y = point.y;
    for (int steps = 0; steps < limit; ++steps) {
        const double top = geometry.CellH * windowPosition(geometry.VrtPos, viewVrt);
        const double left = geometry.CellW * windowPosition(geometry.HrzPos, viewHrz);
        // One index moves per pass, vertical before horizontal, and the edges are worked out
        // afresh each time. The 500 units taken off the far edges keep the point from ending right
        // at the bottom or right border. The caller's indexes are changed in place.
        if (y < top && viewVrt > 0)
            --viewVrt;
        else if (y > top + MapGeometry::DesignHeight - 500 && viewVrt < geometry.VrtLast)
            ++viewVrt;
        else if (x < left && viewHrz > 0)
            --viewHrz;
        else if (x > left + MapGeometry::DesignWidth - 500 && viewHrz < geometry.HrzLast)
            ++viewHrz;
        else
            return;
    }
}

QString BuildJobAddressLine(JobRecord job, StreetFiles& files, const HvcAbbreviationTable& clients)
{
    // A "[" at index 3 or later in the location address selects the location block; one nearer the
    // start does not count. Without it the line describes the customer alone.
    if (job.LocationAddress.indexOf(QLatin1Char('['), 3) < 0)
        return describeBlock(files, job.CustomerName, job.CustomerAddress, job.CustomerCity, job.CustomerTel1,
                             job.CustomerTel2);
    QString lead;
    // High-volume clients are shortened to abbreviation and PO number, both taken from the
    // customer name; others lead with their name and telephones. The job's location follows after
    // the slash.
    if (IsHighVolumeClient(clients, job.CustomerName))
        lead = AbbreviateCustomerName(clients, job.CustomerName) + QStringLiteral(" # ")
               + ExtractPoNumber(job.CustomerName) + QStringLiteral(" / ");
    else
        lead = CollapseBlanks(job.CustomerName) + QStringLiteral(", ") + TrimBlanks(job.CustomerTel1)
               + QStringLiteral(", ") + TrimBlanks(job.CustomerTel2) + QStringLiteral(" / ");
    return lead + describeBlock(files, job.LocationName, job.LocationAddress, job.LocationCity, job.LocationTel1,
                                job.LocationTel2);
}

} // namespace wf
