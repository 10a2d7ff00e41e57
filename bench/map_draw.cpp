// Repaints the dispatch map of a generated area of 2000 drawing entries (streets in
// short segments, boxes, titles, colours and widths, the shop with six range rings) and a day of 200 jobs on the 1024 x 768
// image behind the map window: a full repaint that draws every entry, and a repaint
// that copies the entries from the cached layer. Each is run 20 times after one warm-up;
// prints the mean and the slowest (targets: under 50 ms and under 10 ms). Then the
// whole DrawRoutes of that day with 38 technicians' lists and routes (200 list lines),
// with the entries drawn and with the layer cached (target: under 60 ms).

#include "map/dayroster.h"
#include "map/mapdrawing.h"
#include "map/mapinstructions.h"
#include "map/maproutes.h"
#include "platform/canvas.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

namespace {

// Generates a map description and a day's roster, then times four kinds of repaint on one
// off-screen image. The description is parsed into the geometry that all four share, and the
// roster supplies the jobs and technicians. measure runs each repaint once untimed before timing
// it, which also fills the layer caches for the cached cases. The drawn DrawRoutes case must
// invalidate its layer on each run, while the cached case after it reuses the same layer. The
// random generators have fixed seeds, so each run paints the same map.
QByteArray generatedMap()
{
    QRandomGenerator random(59);
    QByteArray text = "GridSize 400 320\r\nWndwCtrl 18 1 0 0 0 0 0 0\r\n";
    int entries = 0;
    // Streets run in short segments from where the last one ended.
    double streetX = 10;
    double streetY = 10;
    // Ends the line and counts it, and the count stops the loop at 2000. The two header lines in
    // `text` bypass it and aren't counted.
    const auto add = [&](const QByteArray& line) {
        text += line + "\r\n";
        ++entries;
    };
    add("HQ 18 17 3 6 2");
    add("FontSize 10");
    while (entries < 2000) {
        // Out of 100 values the branches below take 4, 2, 2, 1, 10, 2 and 10, which leaves 69 for
        // LnTo, so most entries are street segments.
        const int kind = int(random.bounded(100));
        const double x = random.bounded(5600) / 100.0;
        const double y = random.bounded(3600) / 100.0;
        if (kind < 4) {
            add(QByteArray("Color ") + QByteArray::number(random.bounded(16)) + " 0 0");
        } else if (kind < 6) {
            // The second number is 1 to 255, never 0, so this line can't take the "n 0 0" form of
            // the branch above.
            add(QByteArray("Color ") + QByteArray::number(random.bounded(256)) + " "
                + QByteArray::number(1 + random.bounded(255)) + " " + QByteArray::number(random.bounded(256)));
        } else if (kind < 8) {
            add(QByteArray("Width ") + QByteArray::number(1 + random.bounded(4)));
        } else if (kind < 9) {
            add(QByteArray("FontSize ") + QByteArray::number(8 + random.bounded(6)));
        } else if (kind < 19) {
            add(QByteArray("Title Street") + QByteArray::number(entries) + " Ave " + QByteArray::number(x) + " "
                + QByteArray::number(y));
        } else if (kind < 21) {
            // The second corner lies 1 to 4 to the right and 1 to 3 further down in y, so a box
            // never has zero size.
            add(QByteArray("Box ") + QByteArray::number(x) + " " + QByteArray::number(y) + " "
                + QByteArray::number(x + 1 + random.bounded(4)) + " " + QByteArray::number(y + 1 + random.bounded(3)));
        } else if (kind < 31) {
            // Moves the street's end to the new start, so that the next LnTo continues from there.
            streetX = x;
            streetY = y;
            add(QByteArray("LnStart ") + QByteArray::number(x) + " " + QByteArray::number(y));
        } else {
            // A step is -3.00 to 2.99 on each axis, and the clamp holds the street within 0 to 56
            // by 0 to 36: from 1, a step of -3 ends at 0.
            streetX = std::clamp(streetX + (random.bounded(600) - 300) / 100.0, 0.0, 56.0);
            streetY = std::clamp(streetY + (random.bounded(600) - 300) / 100.0, 0.0, 36.0);
            add(QByteArray("LnTo ") + QByteArray::number(streetX) + " " + QByteArray::number(streetY));
        }
    }
    return text;
}

// Fills every roster entry and technician column. The small remainders spread marks, colours,
// cities' job counts and telephone forms over the entries, so the markers and lists meet different
// cases.
wf::DayRoster generatedRoster()
{
    QRandomGenerator random(2026);
    wf::DayRoster roster;
    const char* marks[] = {" ", "X", "\xDF", "\xD6"};
    // Entries count from 1; element 0 keeps its defaults.
    for (int i = 1; i <= wf::DayRoster::MaxEntries; ++i) {
        wf::RosterEntry& e = roster.entries[size_t(i)];
        e.RstrInv = 10000 + i;
        e.RstrIsJob = true;
        e.RstrNm = QStringLiteral("Customer/Name%1").arg(i);
        // Entry 5 reads "TUE 4/18 9-13": 8 + 5 % 4 and 12 + 5 % 4.
        e.RstrAppmnt = QStringLiteral("TUE 4/18 %1-%2").arg(8 + i % 4).arg(12 + i % 4);
        // Gives T0 to T37, in the same form as the initials set for the columns below, so that
        // jobs can be matched to technicians.
        e.RstrTech = QStringLiteral("T%1").arg(i % 38);
        e.RstrTel = i % 2 ? QStringLiteral("555-123-4567") : QStringLiteral("555-0100");
        e.RstrCty = QStringLiteral("QM");
        e.RstrJbCnt = qint16(1 + i % 3);
        e.RstrDefOrTnt = i % 3 ? QStringLiteral("D") : QStringLiteral("T");
        // The marks are single Latin-1 bytes, two of them above 0x7F, so they must be converted as
        // Latin-1 and not as UTF-8.
        e.RstrMark = QString::fromLatin1(marks[i % 4]);
        e.RstrX = qint32(random.bounded(15000));
        e.RstrY = qint32(random.bounded(11000));
        e.RstrColor = qint16(i % 14);
    }
    roster.RstrQty = wf::DayRoster::MaxEntries;
    roster.RstrJobQty = wf::DayRoster::MaxEntries;
    for (int k = 0; k < wf::DayRoster::MaxColumns; ++k) {
        roster.TchIntls[size_t(k)] = QStringLiteral("T%1").arg(k);
        roster.TchNm[size_t(k)] = QStringLiteral("Technician %1").arg(k);
        roster.TchColor[size_t(k)] = qint16(k % 15);
    }
    return roster;
}

// Both in milliseconds.
struct Times {
    double mean = 0;
    double slowest = 0;
};

template <typename Repaint>
Times measure(Repaint repaint)
{
    constexpr int Runs = 20;
    repaint();
    Times times;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        repaint();
        const double ms = timer.nsecsElapsed() / 1e6;
        times.mean += ms / Runs;
        times.slowest = std::max(times.slowest, ms);
    }
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the QGuiApplication, which loads its platform plugin when constructed. A
    // value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const wf::MapInstructionsRead read = wf::ParseMapInstructions(generatedMap(), wf::MapGeometry{}, wf::MapValues{});
    if (!read.ok) {
        std::printf("the generated map did not read: line %d, %s\n", read.lineNumber, qPrintable(read.problem));
        return 1;
    }
    wf::MapGeometry geometry = read.geometry;
    // Holds the highest column index, not a count, which is why the report prints it plus 1.
    geometry.TchQty = wf::DayRoster::MaxColumns - 1;
    for (int k = 0; k < wf::DayRoster::MaxColumns; ++k) {
        // Lays the lists out six to a row: column 7 lands at x = 300 + 2500 = 2800 and y = 300 +
        // 1700 = 2000.
        geometry.TchLstX[size_t(k)] = 300 + (k % 6) * 2500;
        geometry.TchLstY[size_t(k)] = float(300 + (k / 6) * 1700);
    }
    wf::DayRoster roster = generatedRoster();
    const wf::RouteRGB route = wf::SetRGBcolors();

    wf::ImageCanvas image(wf::MapGeometry::DesignWidth, wf::MapGeometry::DesignHeight);
    wf::MapSurface surface(image);
    // Puts the surface back into one known state, so that no font, colour, width or origin left by
    // one repaint carries into the next.
    const auto startRepaint = [&] {
        surface.clear();
        image.setFont(wf::CanvasFont{QStringLiteral("MS Sans Serif"), 9.75});
        surface.setForeColor(0);
        surface.setDrawWidth(1);
        surface.setFontTransparent(true);
        surface.setOrigin(0, 0);
        surface.moveTo(0, 0);
    };
    const Times full = measure([&] {
        startRepaint();
        wf::DrawMapInstructions(surface, geometry, true);
        wf::DrawJobMarkers(surface, roster, route);
    });
    // Used by this measurement alone, so the number of layer draws printed below belongs to these
    // repaints only.
    wf::MapLayerCache layer;
    const Times cached = measure([&] {
        startRepaint();
        layer.draw(surface, geometry, true);
        wf::DrawJobMarkers(surface, roster, route);
    });

    wf::MapValues values;
    wf::RoutesView view;
    view.shownDate = QDate(2026, 4, 18);
    view.showRangeLines = true;
    view.showMiniMap = true;
    view.lists.showMileageEstimates = true;
    wf::MapLayerCache routesLayer;
    const Times routesDrawn = measure([&] {
        // Discards the layer before each run, the warm-up included, so the entries are drawn again
        // every time.
        routesLayer.invalidate();
        wf::DrawRoutes(surface, routesLayer, geometry, values, roster, route, view);
    });
    // Must follow the measurement above, with the same layer and view: nothing invalidates the
    // layer now, so only the caching differs between the two figures.
    const Times routesCached = measure([&] { wf::DrawRoutes(surface, routesLayer, geometry, values, roster, route, view); });

    std::printf("map repaint of %d entries and %d jobs on a %d x %d image\n", int(geometry.MapEntryQty),
                int(roster.RstrQty), image.image().width(), image.image().height());
    std::printf("  full repaint:             %7.2f ms mean, %7.2f ms slowest (target < 50 ms)\n", full.mean,
                full.slowest);
    std::printf("  repaint from cached layer: %6.2f ms mean, %7.2f ms slowest (target < 10 ms; layer drawn %d times)\n",
                cached.mean, cached.slowest, layer.layerDraws());
    // generatedRoster leaves LnQty unset, so this line count is meaningful only after DrawRoutes
    // has run.
    std::printf("DrawRoutes with %d technicians' lists and %d list lines\n", int(geometry.TchQty) + 1,
                int(roster.LnQty));
    std::printf("  entries drawn:             %6.2f ms mean, %7.2f ms slowest (target < 60 ms)\n", routesDrawn.mean,
                routesDrawn.slowest);
    std::printf("  layer cached:              %6.2f ms mean, %7.2f ms slowest (target < 60 ms)\n", routesCached.mean,
                routesCached.slowest);
    return 0;
}
