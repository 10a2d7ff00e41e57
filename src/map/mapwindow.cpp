/*
 * Holds the map window's logic apart from the window itself: moving the view, finding what lies
 * under a point, charting how the day's appointments are spread, and wording its messages.
 * PanReaction and CycleStep change the MapView passed in and report whether to repaint; both end
 * in stepView for plain steps. ItemAtPoint reads the line table that the list drawing left in the
 * roster, so it is valid only for the day last drawn. DensityRows turns appointments into 24
 * values that DrawDensityChart then draws.
 */
#include "map/mapwindow.h"

#include "core/dates.h"
#include "core/format.h"
#include "map/mapdrawing.h"
#include "files/timeframes.h"
#include "map/mapinstructions.h"
#include "platform/canvas.h"

#include <algorithm>
#include <cmath>

namespace wf {

namespace {

bool isWord(const QString& text, const char* word)
{
    return text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Moves at most one position, in the first requested direction that still has room. Positions run
// from 0 up to and including VrtLast and HrzLast; false means that nothing moved.
bool stepView(const MapGeometry& geometry, MapView& view, bool up, bool down, bool left, bool right)
{
    if (up && view.ViewVrt > 0) {
        --view.ViewVrt;
        return true;
    }
    if (down && view.ViewVrt < geometry.VrtLast) {
        ++view.ViewVrt;
        return true;
    }
    if (left && view.ViewHrz > 0) {
        --view.ViewHrz;
        return true;
    }
    if (right && view.ViewHrz < geometry.HrzLast) {
        ++view.ViewHrz;
        return true;
    }
    return false;
}

// Going there remembers the present position, going back leaves the memory as it is. From (3, 2)
// to a home of (1, 1) saves (3, 2), and the next press returns there. Home and End share this one
// memory, so using one after the other overwrites the first position.
void toggleTo(MapView& view, qint16 h, qint16 v, bool back)
{
    if (back) {
        view.ViewHrz = view.SavedHrz;
        view.ViewVrt = view.SavedVrt;
        return;
    }
    view.SavedHrz = view.ViewHrz;
    view.SavedVrt = view.ViewVrt;
    view.ViewHrz = h;
    view.ViewVrt = v;
}

// Points exactly on an edge do not count, so rectangles that touch never both hold a point.
bool inside(double x, double y, double left, double top, double width, double height)
{
    return left < x && x < left + width && top < y && y < top + height;
}

} // namespace

bool PanReaction(const MapGeometry& geometry, MapView& view, const QString& vector)
{
    if (isWord(vector, "Hm")) {
        toggleTo(view, geometry.HomeHrz, geometry.HomeVrt,
                 view.ViewHrz == geometry.HomeHrz && view.ViewVrt == geometry.HomeVrt);
        return true;
    }
    // Without a technician page the word falls through to the special movements and, if none
    // matches, to the final return.
    if (isWord(vector, "End") && geometry.TchPgSet) {
        // A view whose origin lies above the map counts as already being at the page, so End goes
        // back from there too.
        const bool back = ViewOriginY(geometry, view.ViewVrt) < 0 ||
                          (view.ViewHrz == geometry.TchPgHrz && view.ViewVrt == geometry.TchPgVrt);
        toggleTo(view, geometry.TchPgHrz, geometry.TchPgVrt, back);
        return true;
    }
    // These jumps are tried before the plain steps and can replace one, but only from the exact
    // position they name. The first match in the list wins.
    for (const SpecialMovement& m : geometry.SpecialMovements) {
        if (m.SpclMvKey.compare(vector, Qt::CaseInsensitive) == 0 && m.FromHrz == view.ViewHrz &&
            m.FromVrt == view.ViewVrt) {
            view.ViewHrz = m.ToHrz;
            view.ViewVrt = m.ToVrt;
            return true;
        }
    }
    if (isWord(vector, "Up") || isWord(vector, "Dn") || isWord(vector, "Lt") || isWord(vector, "Rt"))
        return stepView(geometry, view, isWord(vector, "Up"), isWord(vector, "Dn"), isWord(vector, "Lt"),
                        isWord(vector, "Rt"));
    // Only a plain step can report false. Any other word asks for a repaint, even if the view has
    // not moved.
    return true;
}

// Takes the long words "Down", "Left" and "Right", where PanReaction expects "Dn", "Lt" and "Rt",
// and ignores toggles and special movements.
bool CycleStep(const MapGeometry& geometry, MapView& view, const QString& vector)
{
    return stepView(geometry, view, isWord(vector, "Up"), isWord(vector, "Down"), isWord(vector, "Left"),
                    isWord(vector, "Right"));
}

MapHit ItemAtPoint(const MapGeometry& geometry, const DayRoster& roster, double x, double y)
{
    // Tested first, so the requested location wins over a list line or marker under it. Its
    // rectangle, like that of a marker, covers the upper half of a cell.
    if (roster.RqstdLocationShown &&
        inside(x, y, roster.entries[0].RstrX, roster.entries[0].RstrY, geometry.CellW, geometry.CellH * 0.5))
        return {MapHit::RequestedLocation, 0};
    const int lines = std::clamp<int>(roster.LnQty, 0, DayRoster::MaxEntries);
    // Lines stand 200 apart and are 180 high here, so a point cannot lie on two lines of the same
    // list; the 20 between them belong to neither.
    for (int n = 1; n <= lines; ++n)
        if (inside(x, y, roster.LnX[size_t(n)], roster.LnY[size_t(n)], 2900, 180))
            return {MapHit::ListLine, n};
    const int count = std::clamp<int>(roster.RstrQty, 0, DayRoster::MaxEntries);
    for (int n = 1; n <= count; ++n) {
        const RosterEntry& e = roster.entries[size_t(n)];
        // Entries that are not jobs can be hit through their list line but not as markers.
        if (e.RstrIsJob && inside(x, y, e.RstrX, e.RstrY, geometry.CellW, geometry.CellH * 0.5))
            return {MapHit::Marker, n};
    }
    const int columns = std::clamp<int>(geometry.TchQty, 0, DayRoster::MaxColumns - 1);
    // Runs up to and including TchQty, which is the index of the last column.
    for (int k = 0; k <= columns; ++k)
        if (inside(x, y, geometry.TchLstX[size_t(k)], geometry.TchLstY[size_t(k)], 2800, 180))
            return {MapHit::Heading, k};
    return {};
}

QString GridPositionText(const MapGeometry& geometry, double x, double y, bool leadingBlank)
{
    // Rounding down keeps points left of or above the map out of cell 0: with a cell of 400, x =
    // 950 gives 2 and x = -50 gives -1. A cell size of 0 yields "0" instead of a division by zero.
    const auto cell = [](double v, double size) {
        return size > 0 ? QString::number(qint64(std::floor(v / size))) : QStringLiteral("0");
    };
    return (leadingBlank ? QStringLiteral(" [") : QStringLiteral("[")) + cell(x, geometry.CellW) +
           QLatin1Char('*') + cell(y, geometry.CellH) + QLatin1Char(']');
}

std::array<double, 24> DensityRows(const DayRoster& roster)
{
    std::array<double, 24> rows{};
    const int count = std::clamp<int>(roster.RstrQty, 0, DayRoster::MaxEntries);
    for (int i = 1; i <= count; ++i) {
        const RosterEntry& e = roster.entries[size_t(i)];
        if (!e.RstrIsJob)
            continue;
        const AppointmentHours hours = GetAppointmentHours(e.RstrAppmnt);
        const double from = hours.from;
        // An appointment without an end time counts as one hour long.
        const double to = hours.to.value_or(from + 1);
        // The number of whole hours the job is spread over. If the end is not after the start, the
        // loop does not run, so 1 / n is never taken with n = 0.
        const double n = std::nearbyint(to - from);
        for (int k = 1; k <= int(n); ++k) {
            // Row r covers the hour that ends at r. A window from 9 to 12 gives n = 3 and adds a
            // third to each of the rows 10, 11 and 12, the first of them labelled "9:30 am".
            const double row = std::nearbyint(from + k);
            // Hours outside the day are dropped, so a job running past midnight adds less than 1
            // in total.
            if (row >= 1 && row <= 24)
                rows[size_t(row) - 1] += 1 / n;
        }
    }
    return rows;
}

void DrawDensityChart(Canvas& canvas, const std::array<double, 24>& rows)
{
    const double width = canvas.pageWidth();
    const double height = canvas.pageHeight();
    // Filling the whole surface first removes the previous chart.
    canvas.box(0, 0, width, height, PaletteColor(15), true);
    canvas.setFontName(QStringLiteral("MS Sans Serif"));
    canvas.setFontSize(6.75);
    canvas.setForeColor(PaletteColor(0));
    const double top = 60;
    const double rowHeight = (height - 2 * top) / 24;
    const double labelWidth = 900;
    const double barRight = width - 600;
    // The floor of 1 prevents a division by zero on an empty day and keeps small shares from
    // filling the width. With a largest value of 2.5, a row of 1.25 gets a bar of half the length.
    const double largest = std::max(1.0, *std::max_element(rows.begin(), rows.end()));
    for (int r = 1; r <= 24; ++r) {
        const double y = top + (r - 1) * rowHeight;
        canvas.moveTo(60, y);
        canvas.print(DensityRowLabel(r), false);
        const double value = rows[size_t(r - 1)];
        // The bar takes the middle 70 percent of the row's height, which leaves a gap between
        // neighbours. Rows with no share get no bar, but still their label and number.
        if (value > 0)
            canvas.box(labelWidth, y + rowHeight * 0.15, labelWidth + (barRight - labelWidth) * value / largest,
                       y + rowHeight * 0.85, PaletteColor(9), true);
        canvas.moveTo(barRight + 60, y);
        canvas.print(FormatNumber(value, QStringLiteral("0.##")), false);
    }
    // Drawn after the bars, which start on this same line and would otherwise cover part of it.
    canvas.line(labelWidth, top, labelWidth, top + 24 * rowHeight, PaletteColor(0));
}

QString DensityRowLabel(int row)
{
    // Hour 0 is written as 12, so row 1 is "12:30 am", row 13 "12:30 pm" and row 24 "11:30 pm".
    const int hour = (row - 1) % 12;
    return QString::number(hour == 0 ? 12 : hour) + QStringLiteral(":30 ") +
           (row <= 12 ? QStringLiteral("am") : QStringLiteral("pm"));
}

QString TimeEntryAppointment(const QDate& shownDate, const QDate& today, const QString& boxText,
                             bool fullMonthInAppointments)
{
    const QString text =
        boxText.compare(AnyTimeLabel, Qt::CaseInsensitive) == 0 ? QStringLiteral("! ") : boxText;
    // 24 days ahead still gets the short form, 25 days the one with the month. A day number alone
    // would soon be ambiguous, as it comes round again a month later.
    const bool fullMonth = fullMonthInAppointments || today.daysTo(shownDate) > 24;
    const QString day = FormatDate(shownDate, fullMonth ? QStringLiteral("m/d ddd") : QStringLiteral("d ddd")).toUpper();
    // The day and weekday have to stay the first two words, since the job list drops exactly two
    // to show the time.
    return day + QLatin1Char(' ') + text + QLatin1Char(' ');
}

QString ArchiveEditRefusal()
{
    return QStringLiteral("Sorry, no edits are allowed in the Schedule Archive");
}

QString TimeEntryRefusal()
{
    return QStringLiteral("Sorry, your entry is not a valid time reference.");
}

QString NoGridReferenceMessage()
{
    return QStringLiteral("Sorry, there's no indication here of a grid reference (i.e., characters enclosed in "
                          "brackets) as is necessary to display a position in the Dispatch Map.");
}

QString UnusableGridMessage()
{
    return QStringLiteral("Sorry, the grid information is not usable for map display");
}

// One question followed by three choices, separated by bars; a bar inside the wording would read
// as a further choice.
QString MapMenuText()
{
    return QStringLiteral("What feature would you like to access?|&Print a copy of the schedule (select here or use "
                          "Alt-P)|&Sort the Schedule (select here or use Alt-S)|&Review other commands and "
                          "techniques avaiblable from this form");
}

QString MapMenuSummaryMessage()
{
    return QStringLiteral("You'll find a nice command summary included contextually within the MainMenu");
}

// The description and the point are inserted as given, without trimming or quoting.
QString MapPressErrorMessage(int number, const QString& description, const QString& point)
{
    return QStringLiteral("Encountered error # ") + QString::number(number) + QStringLiteral(" (") + description +
           QStringLiteral(") at Point ") + point + QStringLiteral(" in frmMap_MouseDown event.");
}

QString MapWatchErrorMessage(int number, const QString& description)
{
    return QStringLiteral("Encountered error # '") + QString::number(number) + QStringLiteral("' (") + description +
           QStringLiteral(") while in the frmMap.Timer1_Timer procedure.");
}

QString DefiniteReassignTitle()
{
    return QStringLiteral("Caution: Assigned as Definite!");
}

QString DefiniteReassignQuestion(const QString& tech)
{
    return QStringLiteral("This item is assigned as 'Definite' to ") + tech +
           QStringLiteral(".  Are you sure you want to re-assign (we'll remove it from 'Definite' status if you do)?");
}

QString DispatchedReassignTitle()
{
    return QStringLiteral("Caution: Already Dispatched!");
}

QString DispatchedReassignQuestion(const QString& tech)
{
    return QStringLiteral("This item has already been dispatched to ") + tech +
           QStringLiteral(".  Are you sure you want to re-assign?");
}

QString ChartControlMissingMessage()
{
    return QStringLiteral(
        "This version of Wrenfield uses a new support file, for displaying graphs, called 'MsChart20.OCX'.  There is "
        "no such file registered on your system, and without it any graph-type features will not operate.  Until "
        "corrected, any attempt to display your DispatchMap will produce an error.  We suggest obtaining an update "
        "or dedicated utility, from Harnwick, to install this support file on your system.");
}

QString DensityChartLoadMessage(int number, const QString& description)
{
    return QStringLiteral("Encountered Error # ") + QString::number(number) + QStringLiteral(" (") + description +
           QStringLiteral(") while attempting to initialize the Appointment Density Chart in your DispatchMap.  "
                          "Until corrected, any attempt to display your DispatchMap will produce an error.");
}

} // namespace wf
