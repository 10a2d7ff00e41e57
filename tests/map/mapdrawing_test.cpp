/*
 * Checks the map drawings by sending them to a recording canvas and reading back the lines, boxes
 * and texts with their colours and fonts. A test builds a small geometry or day roster, wraps the
 * canvas in a surface, calls a drawing routine and compares the result with positions worked out
 * by hand. Circles are recorded as plain lines, so a helper finds them again. The cached layer is
 * compared as pixels on image canvases instead. The origin is set before a drawing, because map
 * positions are recorded relative to it.
 */
#include "map/dayroster.h"
#include "map/mapdrawing.h"
#include "map/mapinstructions.h"
#include "platform/canvas.h"
#include "support/recording_canvas.h"

#include <QFontMetricsF>
#include <QtMath>

#include <gtest/gtest.h>

using namespace wf;
using wf::test::DrawnItem;
using wf::test::RecordedDocument;
using wf::test::RecordingCanvas;

namespace {

QColor colourOf(qint64 windows)
{
    return windowsColor(windows);
}

// A circle the surface drew: a closed run of MapSurface::CircleSegments lines.
struct DrawnCircle {
    double x = 0, y = 0, radius = 0;
    QColor colour;
};

// Scans the items in drawing order for n lines in a row, where each starts at the end of the one
// before and the last returns to the first start. A match moves the scan on by n, so two circles
// drawn one after the other count as two; otherwise it moves on by one item, so a circle may
// follow loose lines.
QList<DrawnCircle> circlesIn(const RecordedDocument& doc)
{
    QList<DrawnCircle> found;
    const QList<DrawnItem>& items = doc.items;
    const int n = MapSurface::CircleSegments;
    for (qsizetype i = 0; i + n <= items.size();) {
        bool chain = true;
        for (int j = 0; j < n && chain; ++j) {
            const DrawnItem& a = items[i + j];
            chain = a.kind == DrawnItem::Line;
            if (chain && j + 1 < n) {
                const DrawnItem& b = items[i + j + 1];
                chain = b.kind == DrawnItem::Line && qAbs(a.x2 - b.x) < 1e-6 && qAbs(a.y2 - b.y) < 1e-6;
            }
        }
        const DrawnItem& first = items[i];
        // Lines without length would also close on themselves; the check on the first line keeps
        // such a run from counting as a circle.
        if (chain && qAbs(items[i + n - 1].x2 - first.x) < 1e-6 && qAbs(items[i + n - 1].y2 - first.y) < 1e-6
            && !(first.x == first.x2 && first.y == first.y2)) {
            DrawnCircle circle;
            for (int j = 0; j < n; ++j) {
                // The corners lie evenly around the circle, so the mean of the start points is the
                // centre.
                circle.x += items[i + j].x / n;
                circle.y += items[i + j].y / n;
            }
            circle.radius = std::hypot(first.x - circle.x, first.y - circle.y);
            circle.colour = first.colour;
            found.append(circle);
            i += n;
        } else {
            ++i;
        }
    }
    return found;
}

QList<DrawnItem> itemsOf(const RecordedDocument& doc, DrawnItem::Kind kind)
{
    QList<DrawnItem> out;
    for (const DrawnItem& item : doc.items)
        if (item.kind == kind)
            out.append(item);
    return out;
}

QList<DrawnItem> textsEqual(const RecordedDocument& doc, const QString& text)
{
    QList<DrawnItem> out;
    for (const DrawnItem& item : doc.texts())
        if (item.text == text)
            out.append(item);
    return out;
}

MapEntry mapEntry(const char* text, qint32 v1 = 0, qint32 v2 = 0, qint32 v3 = 0, qint32 v4 = 0)
{
    return MapEntry{QString::fromLatin1(text), v1, v2, v3, v4};
}

// Cells are 400 x 320 here. MapEntryQty is taken from the list so that count and entries agree.
// The entries count from 0, unlike the roster's jobs, which count from 1.
MapGeometry geometryOf(std::initializer_list<MapEntry> entries)
{
    MapGeometry g;
    g.CellW = 400;
    g.CellH = 320;
    g.entries.assign(entries.begin(), entries.end());
    g.MapEntryQty = qint16(g.entries.size());
    return g;
}

// A recording surface of the window's size with the map's white background.
struct RecordedMap {
    // The canvas has to stand before the surface: members are built in this order, and the surface
    // is built on the canvas.
    RecordingCanvas canvas{std::make_shared<RecordedDocument>(), 15360, 11520};
    MapSurface surface{canvas};
    const RecordedDocument& doc() const { return canvas.document(); }
};

// A definite job for technician BB with a blank mark. The initials matter in the overview, where
// they tie the job to the column that has BB in TchIntls.
RosterEntry rosterJob(const char* name, const char* appointment, qint32 x, qint32 y, qint16 colour = 1)
{
    RosterEntry e;
    e.RstrInv = 1234;
    e.RstrIsJob = true;
    e.RstrNm = QString::fromLatin1(name);
    e.RstrAppmnt = QString::fromLatin1(appointment);
    e.RstrTech = QStringLiteral("BB");
    e.RstrDefOrTnt = QStringLiteral("D");
    e.RstrMark = QStringLiteral(" ");
    e.RstrX = x;
    e.RstrY = y;
    e.RstrColor = colour;
    return e;
}

} // namespace

TEST(MapColours, ColorEntriesArePaletteNumbersUnlessTheSecondValueIsSetAndAreClamped)
{
    // LnStart leaves a single dot in the current colour, which makes the effect of the Color entry
    // visible. In 300, -5, 999 the second value is negative but not 0, so the three are taken as
    // red, green and blue and held between 0 and 255, which gives 255, 0, 255.
    struct Case {
        qint32 a, b, c;
        QColor expected;
    };
    const Case cases[] = {
        {4, 0, 0, QColor(128, 0, 0)},      // palette 4
        {0, 0, 255, QColor(0, 0, 0)},      // palette 0: the second value is 0
        {255, 1, 0, QColor(255, 1, 0)},    // red, green and blue
        {22, 0, 0, QColor(255, 255, 255)}, // palette numbers stop at 15
        {-4, 0, 9, QColor(0, 0, 0)},       // and at 0
        {300, -5, 999, QColor(255, 0, 255)},
    };
    for (const Case& c : cases) {
        RecordedMap r;
        const MapGeometry g = geometryOf({mapEntry("Color", c.a, c.b, c.c), mapEntry("LnStart", 800, 640)});
        DrawMapInstructions(r.surface, g, false);
        const QList<DrawnItem> dots = itemsOf(r.doc(), DrawnItem::Box);
        ASSERT_EQ(dots.size(), 1);
        EXPECT_EQ(dots[0].colour, c.expected) << c.a << " " << c.b << " " << c.c;
    }
    const RouteRGB route = SetRGBcolors();
    EXPECT_EQ(colourOf(RouteColor(route, 6)), QColor(175, 175, 63));
    EXPECT_EQ(colourOf(RouteColor(route, 12)), QColor(255, 63, 63));
    EXPECT_EQ(RouteColor(route, 10), 0);
    EXPECT_EQ(RouteColor(route, 15), 0);
}

TEST(MapInstructionsDrawing, LinesBoxesAndTitlesDrawAtTheViewOriginWithTheFontOfAnEarlierFontSize)
{
    RecordedMap r;
    r.surface.setOrigin(4000, 1000);
    // Entries act in list order and their settings last until a later entry changes them. Keywords
    // count in any mix of cases, as width and LNTO show. The origin is subtracted from the places,
    // so the line starts at 4400 - 4000 = 400 and 1320 - 1000 = 320.
    const MapGeometry g = geometryOf({
        mapEntry("Color", 12, 0, 0), mapEntry("width", 3), mapEntry("LnStart", 4400, 1320), mapEntry("LNTO", 6000, 1320),
        mapEntry("Box", 4000, 2000, 4800, 2640), mapEntry("FontSize", 14), mapEntry("Color", 0, 0, 0),
        mapEntry("Title", 5200, 1640), mapEntry("Circle", 6000, 3000, 7, 9),
    });
    // The title's text stands in EntryText.
    MapGeometry titled = g;
    titled.entries[7].EntryText = QStringLiteral(" Main St ");
    DrawMapInstructions(r.surface, titled, false);

    const QList<DrawnItem> lines = itemsOf(r.doc(), DrawnItem::Line);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_DOUBLE_EQ(lines[0].x, 400);
    EXPECT_DOUBLE_EQ(lines[0].y, 320);
    EXPECT_DOUBLE_EQ(lines[0].x2, 2000);
    EXPECT_EQ(lines[0].colour, QColor(255, 0, 0));
    EXPECT_EQ(r.canvas.drawWidth(), 3);

    const QList<DrawnItem> boxes = itemsOf(r.doc(), DrawnItem::Box);
    // The line's start dot is a box too, so the wanted one is picked by its width.
    const auto filled = std::find_if(boxes.begin(), boxes.end(), [](const DrawnItem& b) { return b.x2 - b.x > 100; });
    ASSERT_NE(filled, boxes.end());
    EXPECT_TRUE(filled->filled);
    EXPECT_DOUBLE_EQ(filled->x, 0);
    EXPECT_DOUBLE_EQ(filled->y, 1000);
    EXPECT_DOUBLE_EQ(filled->y2, 1640);

    const DrawnItem* title = r.doc().findText(QStringLiteral("Main St"));
    ASSERT_NE(title, nullptr);
    EXPECT_DOUBLE_EQ(title->x, 1200);
    EXPECT_DOUBLE_EQ(title->y, 640);
    EXPECT_DOUBLE_EQ(title->font.size, 14);
    // Circle draws no circle: the word itself is written at 6000 - 4000 = 2000, still in the 14
    // point font set before the title.
    const DrawnItem* circleWord = r.doc().findText(QStringLiteral("Circle"));
    ASSERT_NE(circleWord, nullptr);
    EXPECT_DOUBLE_EQ(circleWord->x, 2000);
    EXPECT_DOUBLE_EQ(circleWord->font.size, 14);
}

TEST(MapInstructionsDrawing, HeadquartersRingsAreLabelledOnEvenRingsOnlyWithRangeLinesOn)
{
    struct Case {
        int rings;
        bool rangeLines;
        int circles;
        int labels;
    };
    // Three rings: three rings, the second drawn again 15 out, eight "10 mi " labels.
    const Case cases[] = {{3, true, 2 + 3 + 1, 8}, {1, true, 2 + 1, 0}, {3, false, 2, 0}};
    for (const Case& c : cases) {
        RecordedMap r;
        // The rings lie 1200 apart, and RingMiles 5 makes the second one 10 miles. The title
        // placed after HQ shows which pen and font the ring drawing leaves behind.
        MapGeometry g = geometryOf({mapEntry("HQ", 4000, 2880, 1200, c.rings), mapEntry("Title", 100, 100)});
        g.entries[1].EntryText = QStringLiteral("After");
        g.RingMiles = 5;
        DrawMapInstructions(r.surface, g, c.rangeLines);
        const QList<DrawnCircle> circles = circlesIn(r.doc());
        // Two circles mark the headquarters in all three cases. A single ring has no even ring to
        // label, and without range lines no ring is drawn.
        ASSERT_EQ(circles.size(), c.circles) << c.rings << c.rangeLines;
        EXPECT_NEAR(circles[0].radius, 30, 0.01);
        EXPECT_EQ(circles[0].colour, QColor(0, 0, 128));
        EXPECT_NEAR(circles[1].radius, 60, 0.01);
        EXPECT_EQ(circles[1].colour, QColor(128, 0, 0));
        for (const DrawnCircle& circle : circles) {
            EXPECT_NEAR(circle.x, 4000, 0.01);
            EXPECT_NEAR(circle.y, 2880, 0.01);
        }
        const QList<DrawnItem> labels = textsEqual(r.doc(), QStringLiteral("10 mi "));
        EXPECT_EQ(labels.size(), c.labels);
        EXPECT_EQ(r.doc().texts().size(), c.labels + 1);
        const DrawnItem* after = r.doc().findText(QStringLiteral("After"));
        ASSERT_NE(after, nullptr);
        if (c.labels > 0) {
            // In drawing order these are the second and third rings at 2 * 1200 and 3 * 1200, then
            // the repeat of the second at 2400 + 15.
            EXPECT_NEAR(circles[3].radius, 2400, 0.01);
            EXPECT_NEAR(circles[4].radius, 3600, 0.01);
            EXPECT_NEAR(circles[5].radius, 2415, 0.01);
            EXPECT_EQ(circles[2].colour, QColor(224, 240, 224));
            // The top label stands over the second ring; the labels' font and colour stay.
            EXPECT_DOUBLE_EQ(labels[4].x, 4000 - 160);
            EXPECT_DOUBLE_EQ(labels[4].y, 2880 - 2400 - 100);
            EXPECT_DOUBLE_EQ(labels[0].font.size, 8.25);
            EXPECT_EQ(after->colour, QColor(224, 240, 224));
            EXPECT_DOUBLE_EQ(after->font.size, 8.25);
        } else {
            // Without labels the pen stays black for the next entry, even where a single ring was
            // drawn.
            EXPECT_EQ(after->colour, QColor(0, 0, 0));
        }
    }
}

// Both lines of a job marker, the name and the time frame, stand whole inside its box,
// with the face the program draws them in: "Pruitt / 10-1" was cut at the bottom border.
TEST(JobMarkers, BothLinesFitInsideTheBox)
{
    RecordedMap r;
    DayRoster roster;
    roster.entries[1] = rosterJob("Pruitt", "FRI 12/18 10-1", 1000, 1000);
    roster.entries[2] = rosterJob("Parker", "FRI 12/18 9-12", 3000, 2000, 5);
    roster.entries[3] = rosterJob("Chen", "FRI 12/18 12-3", 5000, 3000, 2);
    roster.RstrQty = 3;
    DrawJobMarkers(r.surface, roster, SetRGBcolors());
    for (int i = 1; i <= 3; ++i) {
        const RosterEntry& entry = roster.entries[size_t(i)];
        const double top = entry.RstrY;
        // The marker box is 240 high and ends 450 to the right of the job's point. The time starts
        // 120 below the name, so its font may be at most 120 high before it crosses the bottom
        // border.
        const double bottom = top + 240;
        for (const QString& text : {MpDsplyNm(entry.RstrNm), MpDsplyTm(entry.RstrAppmnt)}) {
            const DrawnItem* drawn = r.doc().findText(text);
            ASSERT_NE(drawn, nullptr) << text.toStdString();
            const double height = QFontMetricsF(twipsFont(drawn->font)).height();
            EXPECT_GE(drawn->y, top) << text.toStdString();
            EXPECT_LE(drawn->y + height, bottom) << text.toStdString() << ": " << drawn->y << " + " << height;
            EXPECT_LE(drawn->x + QFontMetricsF(twipsFont(drawn->font)).horizontalAdvance(text), entry.RstrX + 450)
                << text.toStdString();
        }
    }
}

TEST(JobMarkers, MarksTentativeTimesAndTheRequestedLocationDrawAsTheyShould)
{
    RecordedMap r;
    DayRoster roster;
    roster.entries[1] = rosterJob("Smith", "TUE 4/18 8-12", 1000, 1000, 2);
    roster.entries[1].RstrMark = QStringLiteral("X");
    roster.entries[2] = rosterJob("Jones/Barrington", "TUE 4/18 1-5", 3000, 1000, 5);
    roster.entries[2].RstrMark = QString(QChar(ArrivedMark));
    roster.entries[2].RstrDefOrTnt = QStringLiteral("T");
    roster.entries[3] = rosterJob("Lee", "TUE 4/18 9-11", 5000, 1000);
    roster.entries[3].RstrIsJob = false;  // a schedule line without a job gets no marker
    roster.RstrQty = 3;
    // Slot 0 holds the requested location and is not counted in RstrQty; this flag brings it onto
    // the map.
    roster.RqstdLocationShown = true;
    roster.entries[0].RstrX = 7000;
    roster.entries[0].RstrY = 2000;
    roster.LocationLabel = QStringLiteral("Request");
    DrawJobMarkers(r.surface, roster, SetRGBcolors());

    const QList<DrawnItem> boxes = itemsOf(r.doc(), DrawnItem::Box);
    // Finds the boxes of one marker by their edges, 30 left and 450 right of its point. They come
    // in drawing order, the fill first and the outline on top of it.
    const auto markerBox = [&](double x) {
        QList<DrawnItem> out;
        for (const DrawnItem& b : boxes)
            if (b.x == x - 30 && b.x2 == x + 450)
                out.append(b);
        return out;
    };
    // The mark X turns the fill grey, while an arrived job has a white fill and is crossed by two
    // black diagonals.
    const QList<DrawnItem> reported = markerBox(1000);
    ASSERT_EQ(reported.size(), 2);
    EXPECT_TRUE(reported[0].filled);
    EXPECT_EQ(reported[0].colour, QColor(192, 192, 192));
    EXPECT_FALSE(reported[1].filled);
    EXPECT_EQ(reported[1].colour, QColor(0, 175, 0));  // the green technician's softer colour
    const QList<DrawnItem> arrived = markerBox(3000);
    ASSERT_EQ(arrived.size(), 2);
    EXPECT_EQ(arrived[0].colour, QColor(255, 255, 255));
    EXPECT_TRUE(markerBox(5000).isEmpty());

    const DrawnItem* name = r.doc().findText(QStringLiteral("Smith"));
    ASSERT_NE(name, nullptr);
    EXPECT_DOUBLE_EQ(name->x, 985);
    EXPECT_DOUBLE_EQ(name->y, 1000);
    EXPECT_EQ(name->colour, QColor(0, 128, 0));
    EXPECT_EQ(name->font.name, QStringLiteral("Small Fonts"));
    const DrawnItem* definite = r.doc().findText(QStringLiteral("8-12"));
    ASSERT_NE(definite, nullptr);
    EXPECT_DOUBLE_EQ(definite->y, 1120);
    EXPECT_EQ(definite->colour, QColor(0, 128, 0));
    ASSERT_NE(r.doc().findText(QStringLiteral("J-Barri")), nullptr);
    // A T in RstrDefOrTnt gives the time a red of its own, where the definite time above shares
    // the name's green.
    const DrawnItem* tentative = r.doc().findText(QStringLiteral("1-5"));
    ASSERT_NE(tentative, nullptr);
    EXPECT_EQ(tentative->colour, QColor(176, 0, 0));
    EXPECT_EQ(r.doc().findText(QStringLiteral("Lee")), nullptr);

    const QList<DrawnItem> lines = itemsOf(r.doc(), DrawnItem::Line);
    const auto diagonal = [&](double x1, double y1, double x2, double y2) {
        return std::any_of(lines.begin(), lines.end(), [&](const DrawnItem& l) {
            return l.x == x1 && l.y == y1 && l.x2 == x2 && l.y2 == y2 && l.colour == QColor(0, 0, 0);
        });
    };
    // The strokes run from 3000 - 30 = 2970 to 3465, which is 15 past the box's right edge at
    // 3450, over the full height of 240.
    EXPECT_TRUE(diagonal(2970, 1000, 3465, 1240));
    EXPECT_TRUE(diagonal(2970, 1240, 3465, 1000));
    EXPECT_FALSE(diagonal(970, 1000, 1465, 1240));

    const QList<DrawnCircle> circles = circlesIn(r.doc());
    // The circle is centred 220 right of the request's point and 240 / 2 = 120 below it.
    ASSERT_EQ(circles.size(), 1);
    EXPECT_NEAR(circles[0].x, 7220, 0.01);
    EXPECT_NEAR(circles[0].y, 2120, 0.01);
    EXPECT_NEAR(circles[0].radius, 240, 0.01);
    EXPECT_EQ(circles[0].colour, QColor(255, 0, 0));
    const DrawnItem* label = r.doc().findText(QStringLiteral("Request"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->colour, QColor(128, 0, 0));
    const QList<DrawnItem> request = markerBox(7000);
    ASSERT_EQ(request.size(), 2);
    EXPECT_EQ(request[1].colour, QColor(255, 0, 0));
    EXPECT_FALSE(request[1].filled);
    // Afterwards: width 1, black pen, opaque text, the form's font.
    EXPECT_EQ(r.canvas.drawWidth(), 1);
    EXPECT_FALSE(r.surface.fontTransparent());
    EXPECT_EQ(r.canvas.font().name, QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(colourOf(r.canvas.foreColor()), QColor(0, 0, 0));
}

TEST(MapTexts, MarkerCaptionsAndTimes)
{
    // A name with a slash becomes its first letter, a hyphen and at most five letters of the
    // second name; other names are cut at seven. Both kinds of caption thus stay within seven
    // characters.
    const std::pair<const char*, const char*> names[] = {
        {"Jones/Barrington", "J-Barri"}, {"Jo/Li", "J-Li"}, {"Washington", "Washing"}, {"Lee", "Lee"}, {"", ""},
    };
    for (const auto& [in, out] : names)
        EXPECT_EQ(MpDsplyNm(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
    // The time is what follows the second blank. With fewer than two blanks there is no such part
    // and the whole text comes back, as for TUE 4/18.
    const std::pair<const char*, const char*> times[] = {
        {"TUE 4/18 8-12", "8-12"}, {"4/18 WED !", "!"}, {"TUE 4/18", "TUE 4/18"}, {"", ""}, {"TUE", "TUE"},
    };
    for (const auto& [in, out] : times)
        EXPECT_EQ(MpDsplyTm(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
    EXPECT_EQ(MarkGlyph(QString(QChar(DispatchedMark))), QString(QChar(0x221A)));
    EXPECT_EQ(MarkGlyph(QString(QChar(ArrivedMark))), QString(QChar(0x21D3)));
    EXPECT_TRUE(MarkGlyph(QStringLiteral("X")).isEmpty());
}

TEST(TechnicianColumns, OtherDesksAreLightGreyAndColumnZeroKeepsItsRed)
{
    TechList techs;
    techs.TechCount = 3;
    const char* names[] = {"Unassigned", "Bob Baker", "Tom Reed", "Ann Lee"};
    const char* initials[] = {"OF", "BB", "TR", "AL"};
    const qint16 desks[] = {0, 3, 2, 0};
    // Runs to 3 inclusive, because TechCount leaves out column 0, which is filled as well.
    for (int k = 0; k <= 3; ++k) {
        techs.TechNames[size_t(k)] = QString::fromLatin1(names[k]);
        techs.TechInitials[size_t(k)] = QString::fromLatin1(initials[k]);
        techs.TechDeskNumbers[size_t(k)] = desks[k];
    }
    struct Case {
        qint16 stationDesk;
        std::array<qint16, 4> colours;
    };
    // At desk 2 only Tom Reed, whose desk is 2, keeps his colour 5 among the technicians; Bob
    // Baker at 3 and Ann Lee at 0 turn to 7. A station with desk 0 greys nobody, which gives 1, 5
    // and 2.
    const Case cases[] = {{2, {4, 7, 5, 7}}, {0, {4, 1, 5, 2}}};
    for (const Case& c : cases) {
        DayRoster roster;
        MapGeometry g;
        const QStringList listed = LoadTechValues(roster, g, techs, c.stationDesk);
        EXPECT_EQ(g.TchQty, 3);
        EXPECT_EQ(listed, QStringList({"Unassigned", "Bob Baker", "Tom Reed", "Ann Lee"}));
        for (int k = 0; k <= 3; ++k) {
            EXPECT_EQ(roster.TchColor[size_t(k)], c.colours[size_t(k)]) << c.stationDesk << " column " << k;
            EXPECT_EQ(roster.TchIntls[size_t(k)], QString::fromLatin1(initials[k]));
        }
    }
    EXPECT_EQ(TechListHeight(8), 1850);
}

TEST(Overview, TheWidthDecidesTheScaleAndAJobWithoutPositionHangsATriangle)
{
    MapGeometry g = geometryOf({mapEntry("Color", 12, 0, 0), mapEntry("LnStart", 10000, 10000), mapEntry("LnTo", 20000, 10000),
                                mapEntry("HQ", 15000, 10000, 2000, 2), mapEntry("FontSize", 30),
                                mapEntry("Title", 100, 100)});
    g.entries[5].EntryText = QStringLiteral("Quillmere");
    g.MapW = 30000;
    g.MapH = 20000;
    g.TchQty = 1;
    g.TchLstX[1] = 24000;
    g.TchLstY[1] = 1000;
    // The width decides: 15360 / 30000 = 0.512, while the height would allow 11020 / 20000 =
    // 0.551. The map is then 20000 * 0.512 = 10240 high, and the 780 left of 11020 are halved to
    // 390. The origins are negative because subtracting them moves the drawing right and down.
    const OverviewScale fit = OverviewFit(g);
    EXPECT_DOUBLE_EQ(fit.factor, 0.512);
    EXPECT_DOUBLE_EQ(fit.originX, -50);
    EXPECT_DOUBLE_EQ(fit.originY, -390);

    DayRoster roster;
    roster.TchIntls[0] = QStringLiteral("OF");
    roster.TchIntls[1] = QStringLiteral("BB");
    roster.TchNm[1] = QStringLiteral("Bob Baker");
    roster.TchColor[1] = 1;
    roster.entries[1] = rosterJob("Smith", "TUE 4/18 8-12", 8000, 6000);
    // A point of 0, 0 stands for a job without a position. It is the stop after Smith, so its
    // triangle hangs from Smith's point.
    roster.entries[2] = rosterJob("Jones", "TUE 4/18 1-5", 0, 0);
    roster.RstrQty = 2;

    RecordedMap r;
    r.surface.setOrigin(7200, 0);
    const OverviewScale drawn = PaintOverview(r.surface, g, roster, SetRGBcolors(), true);
    EXPECT_DOUBLE_EQ(drawn.factor, 0.512);
    EXPECT_DOUBLE_EQ(r.surface.originX(), 7200);  // restored
    EXPECT_EQ(roster.PrevStop, 2);

    const QList<DrawnItem> lines = itemsOf(r.doc(), DrawnItem::Line);
    // The map's line, scaled, 50 in and 390 down.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const DrawnItem& l) {
        return qAbs(l.x - (10000 * 0.512 + 50)) < 1e-6 && qAbs(l.y - (10000 * 0.512 + 390)) < 1e-6
               && qAbs(l.x2 - (20000 * 0.512 + 50)) < 1e-6;
    }));
    // The triangle hangs from the first job's point in unscaled cell sizes.
    const double px = 8000 * 0.512 + 50;
    const double py = 6000 * 0.512 + 390;
    const auto has = [&](double x1, double y1, double x2, double y2) {
        return std::any_of(lines.begin(), lines.end(), [&](const DrawnItem& l) {
            return qAbs(l.x - x1) < 1e-6 && qAbs(l.y - y1) < 1e-6 && qAbs(l.x2 - x2) < 1e-6 && qAbs(l.y2 - y2) < 1e-6;
        });
    };
    // With cells of 400 x 320 the triangle reaches a quarter cell, 100, to either side and half a
    // cell, 160, down.
    EXPECT_TRUE(has(px, py, px + 100, py + 160));
    EXPECT_TRUE(has(px + 100, py + 160, px - 100, py + 160));
    EXPECT_TRUE(has(px - 100, py + 160, px, py));

    // Headquarters circles unscaled, two rings of the scaled radius in palette 7.
    const QList<DrawnCircle> circles = circlesIn(r.doc());
    // The ring distance is scaled, 2000 * 0.512 = 1024, and the second ring has twice that. The
    // grey tells the rings from the other circles.
    const auto ring = std::count_if(circles.begin(), circles.end(), [](const DrawnCircle& c) {
        return c.colour == QColor(192, 192, 192) && (qAbs(c.radius - 1024) < 0.01 || qAbs(c.radius - 2048) < 0.01);
    });
    EXPECT_EQ(ring, 2);
    EXPECT_TRUE(std::any_of(circles.begin(), circles.end(), [](const DrawnCircle& c) { return qAbs(c.radius - 60) < 0.01; }));
    // Job dots of radius 50 for both jobs, the second at the map's corner.
    const auto dots = std::count_if(circles.begin(), circles.end(), [](const DrawnCircle& c) {
        return qAbs(c.radius - 50) < 0.01 && c.colour == QColor(0, 0, 128);
    });
    EXPECT_EQ(dots, 2);

    // The heading joins the technician's name and the number of jobs under BB. The list's place is
    // scaled like the map, but the 1000 from there to the time are not.
    const DrawnItem* heading = r.doc().findText(QStringLiteral("Bob Baker - 2"));
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(heading->font.bold);
    EXPECT_TRUE(heading->font.underline);
    EXPECT_NEAR(heading->x, 24000 * 0.512 + 50, 1e-6);
    const DrawnItem* time = r.doc().findText(QStringLiteral("8-12"));
    ASSERT_NE(time, nullptr);
    EXPECT_NEAR(time->x, 24000 * 0.512 + 50 + 1000, 1e-6);
    EXPECT_EQ(time->colour, QColor(0, 0, 175));
    // Map titles are left out of the overview, although the entry is in the list.
    EXPECT_EQ(r.doc().findText(QStringLiteral("Quillmere")), nullptr);
}

TEST(Overview, TheHeightDecidesForATallMap)
{
    MapGeometry g;
    g.MapW = 15360;
    g.MapH = 22040;
    // Here the height gives the smaller scale, 11020 / 22040 = 0.5 against 15360 / 15360 = 1. The
    // map is then 7680 wide and is centred in 15360.
    const OverviewScale fit = OverviewFit(g);
    EXPECT_DOUBLE_EQ(fit.factor, 0.5);
    EXPECT_DOUBLE_EQ(fit.originY, -50);
    EXPECT_DOUBLE_EQ(fit.originX, -(15360 - 7680) / 2.0);
}

TEST(MiniMap, DrawsAtOneSixteenthAndHidesAboveTheMap)
{
    MapGeometry g = geometryOf({mapEntry("Color", 2, 0, 0), mapEntry("LnStart", 1600, 1600), mapEntry("LnTo", 3200, 1600),
                                mapEntry("Title", 800, 800), mapEntry("Width", 6)});
    g.MapW = 32000;
    g.MapH = 16000;
    g.MiniMapX = 160;
    g.MiniMapY = 0;
    struct Case {
        bool shown;
        double top;
        bool drawn;
    };
    // The cases are a view on the map, a view whose top lies above the map, and the mini map
    // switched off. The last two must draw nothing, return false and leave the origin as it was.
    for (const Case& c : {Case{true, 0, true}, Case{true, -320, false}, Case{false, 0, false}}) {
        RecordedMap r;
        r.surface.setOrigin(7200, c.top);
        EXPECT_EQ(DrawMiniMap(r.surface, g, DayRoster{}, c.shown), c.drawn);
        EXPECT_DOUBLE_EQ(r.surface.originX(), 7200);
        EXPECT_DOUBLE_EQ(r.surface.originY(), c.top);
        if (!c.drawn) {
            EXPECT_TRUE(r.doc().items.isEmpty());
            continue;
        }
        const QList<DrawnItem> boxes = itemsOf(r.doc(), DrawnItem::Box);
        ASSERT_FALSE(boxes.isEmpty());
        // The background comes first so that the rest lies on it. Its far corner is 32000 / 16 +
        // 10 = 2010 and 16000 / 16 + 10 = 1010.
        EXPECT_EQ(boxes[0].colour, QColor(255, 255, 210));
        EXPECT_DOUBLE_EQ(boxes[0].x2, 2010);
        EXPECT_DOUBLE_EQ(boxes[0].y2, 1010);
        const QList<DrawnItem> lines = itemsOf(r.doc(), DrawnItem::Line);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_DOUBLE_EQ(lines[0].x, 100 - 10);  // shifted by MiniMapX / 16
        EXPECT_DOUBLE_EQ(lines[0].x2, 200 - 10);
        EXPECT_EQ(lines[0].colour, QColor(0, 128, 0));
        // The title is not written at this scale, and the Width entry of 6 does not outlast the
        // drawing: the pen ends 1 wide.
        EXPECT_TRUE(r.doc().texts().isEmpty());
        EXPECT_EQ(r.canvas.drawWidth(), 1);
        // The view's outline in light red, the map's in light blue.
        EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [](const DrawnItem& b) {
            // The view starts at 7200 / 16 = 450 and is 15360 / 16 = 960 wide; the last 10 is the
            // same MiniMapX shift as for the line.
            return b.colour == QColor(255, 0, 0) && b.x == 450 + 10 - 10 && b.x2 == 450 + 960 - 15 - 10;
        }));
        EXPECT_EQ(boxes.last().colour, QColor(0, 0, 255));
        EXPECT_DOUBLE_EQ(boxes.last().y2, 1025);
    }
}

TEST(GridLines, EveryCellLineAndItsNumbersEveryTenCells)
{
    MapGeometry g;
    g.CellW = 400;
    g.CellH = 320;
    g.ColQty = 12;
    g.RowQty = 3;
    g.MapW = 4800;
    g.MapH = 960;
    RecordedMap r;
    DrawGridLines(r.surface, g);
    const QList<DrawnItem> lines = itemsOf(r.doc(), DrawnItem::Line);
    // The column lines come first, so index 11 is column 12 at 12 * 400 = 4800. Counting starts at
    // 1, which leaves the edges at 0 without a line.
    EXPECT_EQ(lines.size(), 12 + 3);
    EXPECT_EQ(lines[0].colour, QColor(255, 0, 0));
    EXPECT_DOUBLE_EQ(lines[11].x, 4800);
    EXPECT_DOUBLE_EQ(lines[11].y2, 960);
    // Column 12 is numbered on row 0 only (RowQty 3), row 2 on columns 0 and 10.
    const QList<DrawnItem> twelve = textsEqual(r.doc(), QStringLiteral("12"));
    ASSERT_EQ(twelve.size(), 1);
    EXPECT_DOUBLE_EQ(twelve[0].x, 4800 - 150);
    EXPECT_DOUBLE_EQ(twelve[0].y, -160 + 150);
    const QList<DrawnItem> two = textsEqual(r.doc(), QStringLiteral("2"));
    ASSERT_EQ(two.size(), 3);  // column 2, and row 2 at columns 0 and 10
    // Row 2 lies at 2 * 320 = 640 and its number stands 80 higher. The repeat is at column 10, 10
    // * 400 = 4000, again 100 to the left.
    EXPECT_DOUBLE_EQ(two[1].x, -100);
    EXPECT_DOUBLE_EQ(two[1].y, 640 - 80);
    EXPECT_DOUBLE_EQ(two[2].x, 4000 - 100);
    EXPECT_FALSE(r.surface.fontTransparent());
}

TEST(MapLayer, TheCachedLayerPaintsWhatADirectDrawingPaintsAndFollowsChanges)
{
    MapGeometry g = geometryOf({mapEntry("Color", 9, 0, 0), mapEntry("Width", 3), mapEntry("LnStart", 4000, 1000),
                                mapEntry("LnTo", 9000, 5000), mapEntry("FontSize", 12), mapEntry("Title", 5000, 2000)});
    g.entries[5].EntryText = QStringLiteral("Quillmere");
    // The yardstick: the same instructions drawn without the cache, on a canvas of the same size
    // and origin, so that the pictures can be compared pixel by pixel. The copy keeps the picture
    // apart from the canvas, which ends with this lambda.
    const auto direct = [](const MapGeometry& geometry) {
        ImageCanvas image(15360, 11520);
        MapSurface surface(image);
        surface.setOrigin(2000, 0);
        DrawMapInstructions(surface, geometry, false);
        return image.image().copy();
    };
    ImageCanvas image(15360, 11520);
    MapSurface surface(image);
    // Every repaint starts from the pen a fresh surface has.
    const auto repaint = [&](MapLayerCache& cache, const MapGeometry& geometry) {
        surface.clear();
        image.setFont(CanvasFont());
        surface.setForeColor(0);
        surface.setDrawWidth(1);
        surface.setOrigin(2000, 0);
        surface.moveTo(2000, 0);
        cache.draw(surface, geometry, false);
    };
    MapLayerCache cache;
    repaint(cache, g);
    const QImage first = direct(g);
    EXPECT_EQ(image.image(), first);
    // The pen is part of the result. What is drawn next continues with the width, font and colour
    // the entries left, so the cache has to hand them on as a direct drawing would.
    EXPECT_EQ(image.drawWidth(), 3);
    EXPECT_DOUBLE_EQ(image.font().size, 12);
    EXPECT_EQ(colourOf(image.foreColor()), QColor(0, 0, 255));
    EXPECT_EQ(cache.layerDraws(), 1);

    repaint(cache, g);
    EXPECT_EQ(cache.layerDraws(), 1);
    EXPECT_EQ(image.image(), first);
    // This holds without a new layer draw too: repaint had set the width to 1, and the cache
    // brings it back to 3.
    EXPECT_EQ(image.drawWidth(), 3);

    // A changed entry, another view or the range-line setting draw the layer again.
    MapGeometry moved = g;
    moved.entries[3].EntryVal1 = 12000;
    repaint(cache, moved);
    EXPECT_EQ(cache.layerDraws(), 2);
    const QImage second = direct(moved);
    // If the moved line end did not show in the picture, a stale layer would pass the next check
    // as well.
    EXPECT_NE(second, first);
    EXPECT_EQ(image.image(), second);
    surface.setOrigin(4000, 0);
    cache.draw(surface, moved, false);
    EXPECT_EQ(cache.layerDraws(), 3);
    // One layer is held at a time: the view at 4000 replaced the one at 2000, so going back draws
    // it again.
    repaint(cache, moved);
    EXPECT_EQ(cache.layerDraws(), 4);
    // The pen is reset by hand and the origin is still 2000, so the range-line setting is what
    // differs from the last repaint.
    surface.clear();
    surface.setForeColor(0);
    surface.setDrawWidth(1);
    image.setFont(CanvasFont());
    surface.moveTo(2000, 0);
    cache.draw(surface, moved, true);
    EXPECT_EQ(cache.layerDraws(), 5);
    cache.invalidate();
    repaint(cache, moved);
    EXPECT_EQ(cache.layerDraws(), 6);

    // A printer or a recording is drawn on directly.
    RecordedMap r;
    cache.draw(r.surface, g, false);
    // The line arrives in the recording as a line, not as part of a picture, and the layer count
    // stays at 6.
    EXPECT_EQ(itemsOf(r.doc(), DrawnItem::Line).size(), 1);
    EXPECT_EQ(cache.layerDraws(), 6);
}
