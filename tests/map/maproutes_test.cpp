/*
 * These tests draw the technicians' job lists and routes on a canvas that records each item, then
 * look items up by position, text and colour. The same roster that is drawn is also filled by the
 * drawing: it receives the list lines with their places and the mileage totals, which captions and
 * mark changes use afterwards. The later tests write a day's list to disk, load it, draw it and
 * toggle a job's mark, checking screen, file, history and sound together. Loading and drawing must
 * come before a toggle, since a mark is addressed by its drawn line number.
 */
#include "core/catalogue.h"
#include "core/station.h"
#include "files/jobrecord.h"
#include "map/dayrosterload.h"
#include "map/dispatchmarks.h"
#include "map/mapinstructions.h"
#include "map/maproutes.h"
#include "map/mileage.h"
#include "schedule/schedule_test_fixture.h"
#include "support/recording_canvas.h"
#include "support/recording_sound.h"
#include "support/test_station.h"

#include <QFile>

#include <QFontMetricsF>
#include <QRawFont>

#include <gtest/gtest.h>

using namespace wf;
using wf::test::DrawnItem;
using wf::test::RecordingCanvas;
using wf::test::TestStation;
namespace st = wf::schedtest;

namespace {

const QDate RouteDay(2026, 3, 4);  // a Wednesday

// Cells of 300 x 240, the HQ at (3000, 3000) with 1000 map units a mile, three
// columns: the office at (9000, 500), JB at (9000, 3000), TS at (12000, 3000).
MapGeometry routeGeometry()
{
    MapGeometry g;
    g.CellW = 300;
    g.CellH = 240;
    g.CellWThird = 100;
    g.CellHQuarter = 60;
    g.HQX = 3000;
    g.HQY = 3000;
    g.PxlsPerMile = 1000;
    g.MapW = 15000;
    g.MapH = 11000;
    // The count leaves out the office, which always sits in column 0, so three positions follow
    // for a count of 2.
    g.TchQty = 2;
    g.TchLstX[0] = 9000;
    g.TchLstY[0] = 500;
    g.TchLstX[1] = 9000;
    g.TchLstY[1] = 3000;
    g.TchLstX[2] = 12000;
    g.TchLstY[2] = 3000;
    g.PagePlaces = {{"11", 10, 4}};
    g.LetterPlaces = {{"B", 1}};
    g.NumberPlaces = {{"3", 2}};
    return g;
}

// Fills the columns in the order of the positions in routeGeometry, with the office at index 0.
// Colour number 4, given to JB, is the one the tests expect as (128, 0, 0).
void setColumns(DayRoster& roster)
{
    const char* initials[] = {"OF", "JB", "TS"};
    const char* names[] = {"Office", "Jim Berg", "Tia Sol"};
    const qint16 colours[] = {9, 4, 6};
    for (int k = 0; k < 3; ++k) {
        roster.TchIntls[size_t(k)] = QString::fromLatin1(initials[k]);
        roster.TchNm[size_t(k)] = QString::fromLatin1(names[k]);
        roster.TchColor[size_t(k)] = colours[k];
    }
}

// The count is raised before it is used, so entries begin at 1 and slot 0 stays free for a
// requested location. Invoice numbers follow the slot, 1001 for the first, and are 0 for a line
// without a job. Leaving out x and y gives a job without a position. The returned reference lets a
// test change single fields.
RosterEntry& addEntry(DayRoster& roster, const char* name, const char* tech, bool job, qint32 x = 0, qint32 y = 0)
{
    RosterEntry& e = roster.entries[size_t(++roster.RstrQty)];
    e.RstrNm = QString::fromLatin1(name);
    e.RstrTech = QString::fromLatin1(tech);
    e.RstrIsJob = job;
    e.RstrInv = job ? 1000 + roster.RstrQty : 0;
    e.RstrJbCnt = 1;
    e.RstrTel = QStringLiteral("555-123-4567");
    e.RstrCty = QStringLiteral("QM");
    e.RstrDefOrTnt = QStringLiteral("D");
    e.RstrMark = QStringLiteral(" ");
    e.RstrAppmnt = QStringLiteral("3/4 WED 8-11");
    e.RstrX = x;
    e.RstrY = y;
    e.RstrColor = 4;
    if (job)
        ++roster.RstrJobQty;
    return e;
}

// The surface draws on the canvas beside it, so canvas has to stay declared first.
struct Drawing {
    RecordingCanvas canvas{std::make_shared<test::RecordedDocument>(), 15360, 11520};
    MapSurface surface{canvas};
    const QList<DrawnItem>& items() const { return canvas.document().items; }
    // Gives the first text recorded within half a unit of the point, or nullptr. If a place was
    // drawn twice, the older text is found. The pointer leads into the recorded list, so use it
    // before drawing more.
    const DrawnItem* textAt(double x, double y) const
    {
        for (const DrawnItem& item : items())
            if (item.kind == DrawnItem::Text && qAbs(item.x - x) < 0.5 && qAbs(item.y - y) < 0.5)
                return &item;
        return nullptr;
    }
    int lines() const
    {
        int n = 0;
        for (const DrawnItem& item : items())
            n += item.kind == DrawnItem::Line;
        return n;
    }
};

// Whether the face a text was drawn in has every glyph of it.
bool FaceHasGlyphs(const DrawnItem& item)
{
    // A raw font is one physical face without the substitutes that text layout can fall back on,
    // so a glyph missing from the chosen face shows up here. Blanks are left out of the question.
    const QRawFont face = QRawFont::fromFont(twipsFont(item.font));
    for (const QChar glyph : item.text)
        if (glyph != QLatin1Char(' ') && !face.supportsCharacter(glyph))
            return false;
    return true;
}

TEST(TechJobLists, HeadersLinesAndPlacesFollowTheRoster)
{
    MapGeometry g = routeGeometry();
    DayRoster roster;
    setColumns(roster);
    RosterEntry& first = addEntry(roster, "Harper", "JB", true, 4000, 3000);
    // The three job counts 1, 3 and 1 make the header's 5.
    first.RstrJbCnt = 1;
    first.RstrMark = QString(QChar(ArrivedMark));
    // The entry for Ives is written "jb" on purpose: initials are matched to a column without
    // regard to case.
    RosterEntry& second = addEntry(roster, "Ives", "jb", true, 5000, 3000);
    second.RstrJbCnt = 3;
    second.RstrTel = QStringLiteral("555-0100");
    second.RstrDefOrTnt = QStringLiteral("T");
    second.RstrMark = QStringLiteral("x");
    RosterEntry& third = addEntry(roster, "Jansen", "JB", true, 5000, 4000);
    third.RstrJbCnt = 1;
    third.RstrMark = QString(QChar(DispatchedMark));
    addEntry(roster, "Lunch break", "OF", false);
    Drawing d;
    DrawTechJobList(d.surface, g, roster, SetRGBcolors(), {});

    // Column 1: the header counts 3 jobs and 5 job counts, in the column's colour.
    const DrawnItem* header = d.textAt(9000, 3000);
    ASSERT_TRUE(header);
    // The job count appears because 5 differs from the 3 jobs. Where both numbers agree, the
    // header ends in blanks instead.
    EXPECT_EQ(header->text, QStringLiteral("  3 Jobs for Jim Berg  (JbCnt = 5)"));
    EXPECT_TRUE(header->font.bold);
    EXPECT_TRUE(header->font.underline);
    EXPECT_EQ(header->colour, QColor(128, 0, 0));
    // The office's line without a job counts no job; TS has no lines at all.
    EXPECT_EQ(d.textAt(9000, 500)->text, QStringLiteral("  0 Jobs for Office        "));
    EXPECT_EQ(d.textAt(12000, 3000)->text, QStringLiteral("  0 Jobs for Tia Sol        "));
    // Lines stand 200 units apart below their header, so the office's first is at 500 + 200. The
    // name is filled with blanks to 15 characters.
    EXPECT_EQ(d.textAt(9000, 700)->text, QStringLiteral("Lunch break    "));

    // The second line: short telephone at + 1310, tentative city dark red, "+" for "x",
    // the job count's stars behind the time frame.
    EXPECT_EQ(d.textAt(9000, 3400)->text, QStringLiteral("Ives           "));
    EXPECT_EQ(d.textAt(9000 + 1310, 3400)->text, QStringLiteral("555-0100"));
    EXPECT_EQ(d.textAt(9000 + 2070, 3400)->colour, QColor(176, 0, 0));
    EXPECT_EQ(d.textAt(9000 + 2070, 3200)->colour, QColor(128, 0, 0));
    EXPECT_EQ(d.textAt(9000 - 120, 3400)->text, QStringLiteral("+"));
    // Three stars for a job count of 3; a count of 1 adds nothing, as the line above it shows. Of
    // the stored "3/4 WED 8-11" only the time frame is drawn.
    EXPECT_EQ(d.textAt(9000 + 2470, 3400)->text, QStringLiteral("8-11 [***]"));
    EXPECT_EQ(d.textAt(9000 + 2470, 3200)->text, QStringLiteral("8-11"));
    // The arrived mark is a double arrow down, the dispatched one a check mark, each in
    // a face that has it; the names keep the list's face.
    EXPECT_EQ(d.textAt(9000 - 120, 3200)->text, QString(QChar(0x21D3)));
    EXPECT_TRUE(FaceHasGlyphs(*d.textAt(9000 - 120, 3200))) << d.textAt(9000 - 120, 3200)->font.name.toStdString();
    EXPECT_EQ(d.textAt(9000 - 120, 3600)->text, QString(QChar(0x221A)));
    EXPECT_TRUE(FaceHasGlyphs(*d.textAt(9000 - 120, 3600))) << d.textAt(9000 - 120, 3600)->font.name.toStdString();
    EXPECT_EQ(d.textAt(9000, 3200)->font.name, QStringLiteral("MS Sans Serif"));
    // Each mark ends before the name beside it.
    for (const double y : {3200.0, 3600.0}) {
        // A mark is written 120 units left of the name, so it may be at most 120 wide in its own
        // face.
        const DrawnItem* mark = d.textAt(9000 - 120, y);
        EXPECT_LE(QFontMetricsF(twipsFont(mark->font)).horizontalAdvance(mark->text), 120) << y;
    }
    // A long telephone at + 960 behind a blank.
    EXPECT_EQ(d.textAt(9000 + 960, 3200)->text, QStringLiteral(" 555-123-4567"));

    // The list lines in column order, each with its place and roster entry.
    ASSERT_EQ(roster.LnQty, 4);
    const int lineEntries[] = {4, 1, 2, 3};
    const int lineYs[] = {700, 3200, 3400, 3600};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(roster.LnRstr[size_t(n)], lineEntries[n - 1]) << n;
        EXPECT_EQ(roster.LnY[size_t(n)], lineYs[n - 1]) << n;
        EXPECT_EQ(roster.LnX[size_t(n)], 9000) << n;
    }
    // Two legs joined the three jobs; the office has no route.
    EXPECT_EQ(d.lines(), 2);
    // Only the jobs are joined by lines, yet the estimate is positive even for a column with a
    // single job, as a later test shows.
    EXPECT_GT(roster.TotalEstMiles, 0);
}

TEST(TechJobLists, ASoloTechnicianIsDrawnAlone)
{
    MapGeometry g = routeGeometry();
    DayRoster roster;
    setColumns(roster);
    addEntry(roster, "Harper", "JB", true, 4000, 3000);
    addEntry(roster, "Quinn", "TS", true, 6000, 3000);
    addEntry(roster, "Rowe", "OF", true, 6000, 5000);
    // The number is a column index, so 2 selects TS.
    roster.SoloRouteTech = 2;
    Drawing d;
    DrawTechJobList(d.surface, g, roster, SetRGBcolors(), {});
    EXPECT_EQ(d.textAt(12000, 3000)->text, QStringLiteral("  1 Jobs for Tia Sol        "));
    EXPECT_EQ(d.textAt(9000, 3000), nullptr);
    EXPECT_EQ(d.textAt(9000, 500), nullptr);
    ASSERT_EQ(roster.LnQty, 1);
    // Line numbers start at 1 for whatever is drawn, while the entry number is still the one in
    // the roster.
    EXPECT_EQ(roster.LnRstr[1], 2);
    roster.RqstdLocationShown = false;
    const QString caption = RoutesCaption(g, MapValues{}, roster, RouteDay, QString());
    // The caption counts all three jobs of the day, not just the one drawn for TS.
    EXPECT_EQ(caption, QStringLiteral("3 Jobs, Scheduled for Wednesday, 3/4/26") + QString(31, QLatin1Char(' ')) +
                           QStringLiteral("(Showing route-lines only for TS)"));
}

TEST(TechJobLists, RouteLengthsAndTheMilesBand)
{
    MapGeometry g = routeGeometry();
    DayRoster roster;
    setColumns(roster);
    // JB: one job 2000 units (2 miles) from the HQ.
    addEntry(roster, "Harper", "JB", true, 5000, 3000);
    Drawing d;
    TechListOptions options;
    // The estimate is off in default options, so the band needs either this setting or the M key,
    // tested at the end.
    options.showMileageEstimates = true;
    DrawTechJobList(d.surface, g, roster, SetRGBcolors(), options);
    // The leg sum starts again for each column, so after drawing it belongs to the last one. The
    // day's total is kept separately.
    EXPECT_EQ(roster.LegSumPxls, 0);  // the last column drawn, TS, has no jobs
    // The way between the HQ and the only job counts in the miles but is not drawn.
    EXPECT_EQ(d.lines(), 0);
    // The 2000 units are taken out and back and weighted with 0.75, which gives 3000 units to
    // convert.
    const QString miles = *CnvrtDstncToShwMiles(g, 3000);  // 0.75 x 2 x 2000
    EXPECT_EQ(d.textAt(9000 + 80, 3000 + 400)->text, QStringLiteral("EST MILES: ") + miles);
    EXPECT_EQ(d.textAt(9000 + 80, 3000 + 400)->colour, QColor(255, 255, 255));
    // With one job the average equals the total, so the same text is expected twice.
    EXPECT_EQ(d.textAt(9000 + 1520, 3000 + 400)->text, QStringLiteral("AVG/JOB: ") + miles);
    EXPECT_FLOAT_EQ(roster.TotalEstMiles, miles.toFloat());
    // Both texts stand whole on the band drawn under them ("EST MILES: 24.1" was cut at
    // its foot).
    const DrawnItem* band = nullptr;
    // The band is recognised by its left edge, 50 units right of the list, since several filled
    // boxes may be recorded. It begins at 3400, one line below the single job at 3200.
    for (const DrawnItem& item : d.items())
        if (item.kind == DrawnItem::Box && item.filled && qAbs(item.x - (9000 + 50)) < 0.5)
            band = &item;
    ASSERT_NE(band, nullptr);
    EXPECT_DOUBLE_EQ(band->y, 3000 + 400);
    EXPECT_DOUBLE_EQ(band->x2, 9000 + 2670);
    for (const double textX : {9000 + 80, 9000 + 1520}) {
        const DrawnItem* text = d.textAt(textX, 3000 + 400);
        ASSERT_NE(text, nullptr);
        const QFontMetricsF metrics(twipsFont(text->font));
        // Measured with the font the text was recorded in, so a larger face or a lower band edge
        // would be noticed.
        EXPECT_LE(text->y + metrics.height(), band->y2) << text->text.toStdString();
        EXPECT_LE(text->x + metrics.horizontalAdvance(text->text), band->x2) << text->text.toStdString();
    }
    EXPECT_EQ(RoutesCaption(g, MapValues{}, roster, RouteDay, QString()),
              QStringLiteral("1 Jobs, Scheduled for Wednesday, 3/4/26") + QString(42, QLatin1Char(' ')) +
                  QStringLiteral("(Total Est Miles=") + miles + QStringLiteral(",   Avg/Job=") + miles +
                  QLatin1Char(')'));

    // Without the setting or the M key there is no band.
    Drawing plain;
    DrawTechJobList(plain.surface, g, roster, SetRGBcolors(), {});
    EXPECT_EQ(plain.textAt(9000 + 80, 3000 + 400), nullptr);
    Drawing held;
    options = {};
    // Holding the key shows the band without the setting being on.
    options.milesKeyHeld = true;
    DrawTechJobList(held.surface, g, roster, SetRGBcolors(), options);
    EXPECT_NE(held.textAt(9000 + 80, 3000 + 400), nullptr);
}

TEST(TechJobLists, AJobWithoutPositionDrawsTheTriangleAndSkipsTheNextLeg)
{
    MapGeometry g = routeGeometry();
    DayRoster roster;
    setColumns(roster);
    addEntry(roster, "Harper", "JB", true, 4000, 3000);
    // Position 0, 0 means that the job has no place on the map. It breaks the route in the middle:
    // no leg leads to it and none leaves it.
    addEntry(roster, "Nowhere", "JB", true, 0, 0);
    addEntry(roster, "Jansen", "JB", true, 5000, 4000);
    Drawing d;
    DrawTechJobList(d.surface, g, roster, SetRGBcolors(), {});
    // The triangle's three sides at the first stop, no line to or from the third job.
    ASSERT_EQ(d.lines(), 3);
    // A route point lies inside its cell, a third of the width and a quarter of the height from
    // the corner: 300 / 3 = 100 and 240 / 4 = 60.
    const double fx = 4000 + 100;
    const double fy = 3000 + 60;
    // Collected in drawing order, because each side begins where the one before ended: from the
    // tip down to the right, across to the left, then back up to the tip.
    QList<DrawnItem> sides;
    for (const DrawnItem& item : d.items())
        if (item.kind == DrawnItem::Line)
            sides << item;
    EXPECT_DOUBLE_EQ(sides[0].x, fx);
    EXPECT_DOUBLE_EQ(sides[0].y, fy);
    EXPECT_DOUBLE_EQ(sides[0].x2, fx + 75);
    EXPECT_DOUBLE_EQ(sides[0].y2, fy + 120);
    EXPECT_DOUBLE_EQ(sides[1].x2, fx - 75);
    EXPECT_DOUBLE_EQ(sides[2].x2, fx);
    EXPECT_DOUBLE_EQ(sides[2].y2, fy);
    EXPECT_EQ(sides[0].colour, QColor(128, 0, 0));  // the column's text colour
}

TEST(TechJobLists, PastDaysGiveUnlistedTechniciansTheirOwnColumns)
{
    MapGeometry g = routeGeometry();
    // The added column needs a position ready at index 3, the first one after the existing
    // columns.
    g.TchLstX[3] = 3000;
    g.TchLstY[3] = 8000;
    DayRoster roster;
    setColumns(roster);
    // ZZ is in no column. In a past day view such initials get one of their own, and "zz" further
    // down joins it instead of opening another.
    addEntry(roster, "Harper", "ZZ", true, 4000, 3000);
    addEntry(roster, "Ives", "JB", true, 4000, 3000);
    addEntry(roster, "Jansen", "zz", true, 5000, 3000);
    Drawing d;
    TechListOptions options;
    options.pastDayView = true;
    DrawTechJobList(d.surface, g, roster, SetRGBcolors(), options);
    // The drawing changes the geometry it is given, which is why the tests pass one that is not
    // const.
    EXPECT_EQ(g.TchQty, 3);
    EXPECT_EQ(roster.TchIntls[3], QStringLiteral("ZZ"));
    EXPECT_EQ(roster.TchColor[3], 4);
    // With no full name known, the initials stand in the header.
    EXPECT_EQ(d.textAt(3000, 8000)->text, QStringLiteral("  2 Jobs for ZZ        "));
    EXPECT_EQ(roster.LnQty, 3);
    // Drawn again, the column is not added twice.
    DrawTechJobList(d.surface, g, roster, SetRGBcolors(), options);
    EXPECT_EQ(g.TchQty, 3);
}

TEST(TechJobLists, ARequestedLocationNamesItsMilesAndAmount)
{
    MapGeometry g = routeGeometry();
    DayRoster roster;
    setColumns(roster);
    roster.RqstdLocationShown = true;
    // Slot 0 holds the requested location. It lies 6000 across and 8000 down from the HQ, and the
    // root of 6000² + 8000² is 10,000.
    roster.entries[0].RstrX = 3000 + 6000;
    roster.entries[0].RstrY = 3000 + 8000;  // 10,000 units: 12.3 miles
    MapValues values;
    EXPECT_EQ(RoutesCaption(g, values, roster, RouteDay, QString()),
              QStringLiteral("0 Jobs, Scheduled for Wednesday, 3/4/26") + QString(42, QLatin1Char(' ')) +
                  QStringLiteral("(Estimated miles to this location = 12.3)"));
    // The flag alone decides whether an amount is named. With rates loaded the text changes and
    // has fewer blanks before it, 26 in place of 42.
    values.MileageRatesLoaded = true;
    values.MileageRates.MilesIncluded = 10;
    values.MileageRates.BaseAmount = Currency::fromDouble(45.0);
    values.MileageRates.PerMileAmount = Currency::fromDouble(1.5);
    // Of the 12.3 miles, 10 are included in the base amount of 45.00. The rest at 1.50 a mile
    // brings the caption to $48.00, where 45 + 2.3 x 1.5 would be 48.45, so the amount is not
    // carried to the cent.
    EXPECT_EQ(RoutesCaption(g, values, roster, RouteDay, QString()),
              QStringLiteral("0 Jobs, Scheduled for Wednesday, 3/4/26") + QString(26, QLatin1Char(' ')) +
                  QStringLiteral("(Estimated miles: 12.3,      S.Call amount: $48.00)"));
    // The past-day note's caption replaces all of it.
    EXPECT_EQ(RoutesCaption(g, values, roster, RouteDay, NotYetArchivedCaption(RouteDay)),
              QStringLiteral("03/04/26, Jobs Not Yet Moved To Archive"));
}

TEST(TechJobLists, DropPlacesOverTheLists)
{
    const MapGeometry g = routeGeometry();
    DayRoster roster;
    setColumns(roster);
    // A place ending in .5 lies between two lines: 0.5 is before the first and 1.5 after it. The
    // step comes every 200 units, beginning 100 below the header: at + 300 one step is complete,
    // (300 - 100) / 200 = 1, so 1.5; at + 2099 nine are, so 9.5. All edges are exclusive, and a
    // list is 2500 wide. The office and JB share their left edge, so only the height tells their
    // lists apart.
    const struct {
        double x, y;
        const char* tech;  // nullptr: over no list
        float place;
    } cases[] = {
        {9500, 3000 + 121, "JB", 0.5f},   // just below the header's edge
        {9500, 3000 + 299, "JB", 0.5f},   // above the first line
        {9500, 3000 + 300, "JB", 1.5f},   // after the first line
        {9500, 3000 + 2099, "JB", 9.5f},  // far down: the line under the label, not one lower
        {9500, 3000 + 120, nullptr, 0},   // on the top edge
        {9000, 3500, nullptr, 0},         // on the left edge
        {11500, 3500, nullptr, 0},        // on the right edge
        {12001, 3500, "TS", 2.5f},
        {9500, 600, nullptr, 0},          // above the office list's top edge + 120
        {9500, 700, "OF", 0.5f},
    };
    for (const auto& c : cases) {
        const std::optional<ListDropPlace> drop = MoveItmPosRltvToTchLst(g, roster, c.x, c.y);
        if (!c.tech) {
            // Rows over no list end here, before the empty optional could be dereferenced.
            EXPECT_FALSE(drop) << c.x << "," << c.y;
            continue;
        }
        ASSERT_TRUE(drop) << c.x << "," << c.y;
        EXPECT_EQ(drop->TchWhsLst, QString::fromLatin1(c.tech)) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(drop->RltvPos, c.place) << c.x << "," << c.y;
    }
}

TEST(TechJobLists, TheTimeEntryCaptionNamesTheDay)
{
    EXPECT_EQ(ScheduleSetupCaption(RouteDay, RouteDay), QStringLiteral("schedule for TODAY"));
    EXPECT_EQ(ScheduleSetupCaption(RouteDay.addDays(1), RouteDay), QStringLiteral("schedule for TOMORROW"));
    // Only today and tomorrow have words. Other days show the day of the month and the weekday:
    // the 4th plus 15 is Thursday the 19th, and yesterday is treated in the same way.
    EXPECT_EQ(ScheduleSetupCaption(RouteDay.addDays(15), RouteDay), QStringLiteral("schedule for 19 THU"));
    EXPECT_EQ(ScheduleSetupCaption(RouteDay.addDays(-1), RouteDay), QStringLiteral("schedule for 3 TUE"));
}

// The marks set on a day loaded from SchdList, on a recording surface.
class DispatchMarkTest : public ::testing::Test {
protected:
    TestStation t;
    Station& s = t.station();
    MapGeometry geometry = routeGeometry();
    DayRoster roster;
    DayRosterState state;
    Drawing d;
    test::RecordingSound sound;

    void SetUp() override
    {
        // The clock is fixed on the shown day, so the tests do not depend on when they run.
        t.clock.setFixed(QDateTime(RouteDay, QTime(9, 30)));
        s.stations.StationInitials = QStringLiteral("AB");
        s.techs.TechCount = 2;
        // Technicians are counted from 1, matching the columns, where index 0 is the office.
        s.techs.TechInitials[1] = QStringLiteral("JB");
        s.techs.TechInitials[2] = QStringLiteral("TS");
        setColumns(roster);
        state.ShownDate = RouteDay;
        QFile jobs(s.paths.WipFilePath);
        ASSERT_TRUE(jobs.open(QIODevice::WriteOnly));
        // The job invoiced 1001 becomes record 1 of the job file, the record whose history the
        // tests read.
        for (qint32 invoice = 1001; invoice <= 1003; ++invoice)
            jobs.write(st::makeJob(invoice).toRecord());
    }
    // One job of JB marked `status`, a line without job behind it.
    void writeDay(char status)
    {
        // Page 11, column B and row 3 are the places that routeGeometry defines, so the job can be
        // put on the map.
        st::Line job = st::job(1001, "3/4 WED 8-11", "JB", status);
        job.page = "11";
        job.column = "B";
        job.row = "3";
        st::Line note = st::job(0, "3/4 WED 12-1", "JB");
        note.name = "LUNCH";
        QFile out(s.paths.SchdListPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(st::recordOf(job) + st::recordOf(note));
        // Closing writes out the buffered records; the load below opens the same file by its path.
        out.close();
        LoadDayFromCurrentList(s, geometry, roster, state);
        DrawTechJobList(d.surface, geometry, roster, SetRGBcolors(), {});
    }
    QByteArray list() { return t.readFile(s.paths.SchdListPath); }
    // The mark is byte 60 of a list record. The job's record comes first in the file, so the
    // offset needs no record start added.
    char storedMark() { return list().at(60); }
    QString history()
    {
        // The job file is opened just for this one read and closed again, so that the next toggle
        // finds it closed.
        s.catalogue.OpenJobsCurrentFile(false);
        const JobRecord j = ReadJobRecord(s.catalogue, 1);
        s.catalogue.CloseJobsCurrentFile();
        return j.History;
    }
    // Runs the change with the real drawing of a line's mark as its callback, so the tests can see
    // whether and how the line was drawn again.
    MarkToggleResult toggle(MarkToggle which, int line = 1)
    {
        return ToggleMark(s, geometry, roster, state, which, line,
                          [this](int n) { DrawListLineMark(d.surface, roster, SetRGBcolors(), n); });
    }
};

TEST_F(DispatchMarkTest, TheTransitionsHoldThroughTheQuestions)
{
    // The file keeps a mark as one byte, while the screen shows another character for it: 0xD6
    // appears as a check mark, 0xDF as a double arrow and X as a plus. Toggling a mark that is
    // already set clears it to a blank, after a question. Replacing a reported mark also asks,
    // while moving between dispatched and arrived does not.
    const struct {
        MarkToggle toggle;
        char before;
        int question;  // 0: none asked
        char after;
        const char* shown;  // what the list line's mark place shows afterwards
    } cases[] = {
        {MarkToggle::Dispatched, 'X', 1, char(0xD6), "\u221A"},
        {MarkToggle::Dispatched, 'x', 1, char(0xD6), "\u221A"},
        {MarkToggle::Dispatched, char(0xD6), 2, ' ', "   "},
        {MarkToggle::Dispatched, ' ', 0, char(0xD6), "\u221A"},
        {MarkToggle::Dispatched, char(0xDF), 0, char(0xD6), "\u221A"},
        {MarkToggle::Arrived, 'X', 1, char(0xDF), "\u21D3"},
        {MarkToggle::Arrived, char(0xDF), 3, ' ', "   "},
        {MarkToggle::Arrived, char(0xD6), 0, char(0xDF), "\u21D3"},
        {MarkToggle::Reported, 'X', 5, ' ', "   "},
        {MarkToggle::Reported, ' ', 4, 'X', "+"},
        {MarkToggle::Reported, char(0xD6), 4, 'X', "+"},
        {MarkToggle::Reported, char(0xDF), 4, 'X', "+"},
        {MarkToggle::Reported, 'W', 0, 'X', "+"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.toggle) << " from " << int(uchar(c.before)));
        writeDay(c.before);
        const QByteArray before = list();
        // The answer is queued under the first 40 characters of the expected question. Where the
        // table says 0 nothing is queued, so no question is expected.
        if (c.question)
            t.dialogs.answer(Answer::Yes, MarkQuestion(c.question).left(40));
        const int beeps = sound.beeps;
        // Surface and sound are shared by all rows and keep growing, so each row compares with the
        // state just before its toggle.
        const int drawn = int(d.items().size());
        const MarkToggleResult r = toggle(c.toggle);
        // Nothing left waiting means that the expected question was really asked.
        EXPECT_EQ(t.dialogs.pending(), 0);
        if (c.question)
            EXPECT_EQ(t.dialogs.transcript().back().title, QStringLiteral("---Hey---"));
        EXPECT_TRUE(r.changed);
        EXPECT_EQ(sound.beeps, beeps + 1);
        // Only the mark byte of the job's record changed.
        QByteArray expected = before;
        expected[60] = c.after;
        EXPECT_EQ(list(), expected);
        bool markDrawn = false;
        // Looks only at items drawn by this toggle. If the place is written more than once, the
        // last text decides, since that is the one left visible.
        for (qsizetype i = drawn; i < d.items().size(); ++i) {
            const DrawnItem& item = d.items()[i];
            if (item.kind == DrawnItem::Text && item.x == 9000 - 120 && item.y == 3200) {
                markDrawn = item.text == QString::fromUtf8(c.shown);
                EXPECT_EQ(item.colour, QColor(128, 0, 0));
                // The face it is written in has the mark's glyph.
                EXPECT_TRUE(FaceHasGlyphs(item)) << item.font.name.toStdString();
            }
        }
        EXPECT_TRUE(markDrawn);
    }
}

TEST_F(DispatchMarkTest, NoAndCancelLeaveEverythingAsItWas)
{
    // Cancel must do exactly what No does: the roster, the screen, the file and the sound all stay
    // as they were.
    for (const Answer answer : {Answer::No, Answer::Cancel}) {
        writeDay('X');
        const QByteArray before = list();
        const int drawn = int(d.items().size());
        t.dialogs.answer(answer, QStringLiteral("already been reported"));
        const MarkToggleResult r = toggle(MarkToggle::Dispatched);
        EXPECT_FALSE(r.changed);
        EXPECT_EQ(roster.entries[1].RstrMark, QStringLiteral("X"));
        EXPECT_EQ(int(d.items().size()), drawn);
        EXPECT_EQ(list(), before);
        EXPECT_EQ(sound.beeps, 0);
    }
}

TEST_F(DispatchMarkTest, ADispatchWritesItsHistoryLineOnce)
{
    writeDay('X');
    t.dialogs.answer(Answer::Yes, QStringLiteral("already been reported"));
    toggle(MarkToggle::Dispatched);
    EXPECT_EQ(history().count(QStringLiteral("Dsptchd to JB")), 1);
    // Clearing it writes no line; dispatching again writes the second.
    t.dialogs.answer(Answer::Yes, QStringLiteral("non-dispatched"));
    toggle(MarkToggle::Dispatched);
    EXPECT_EQ(storedMark(), ' ');
    // Still one: taking the mark away neither adds a line nor removes the one already written.
    EXPECT_EQ(history().count(QStringLiteral("Dsptchd to")), 1);
}

TEST_F(DispatchMarkTest, AnArrivalIsToldToTheJobOnlyWithImmediateReports)
{
    // The order of the two values matters. The day's list is written anew for each, but the job
    // file is not, so its history carries over; false must come first to find no line.
    for (const bool immediate : {false, true}) {
        s.net.ImmediatePostActionReports = immediate;
        writeDay(' ');
        const MarkToggleResult r = toggle(MarkToggle::Arrived);
        // The mark itself is stored either way; the setting decides only about the history line.
        EXPECT_EQ(storedMark(), char(0xDF));
        EXPECT_EQ(r.arrivalHistory, immediate);
        EXPECT_EQ(history().count(QStringLiteral("Tech called in his arrival")), immediate ? 1 : 0);
    }
}

TEST_F(DispatchMarkTest, AnArrivalLostToAnotherStationsChangeLeavesNoHistory)
{
    s.net.ImmediatePostActionReports = true;
    writeDay(' ');
    // Another station deletes the line's record meanwhile: the reload cannot carry the mark.
    QFile out(s.paths.SchdListPath);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The list now holds a different job for another technician, so the record that the roster
    // remembers cannot be found when the mark is written back.
    out.write(st::recordOf(st::job(1002, "3/4 WED 1-3", "TS")));
    out.close();
    t.dialogs.answer(Answer::Ok, QStringLiteral("no longer on this day's list"));
    const MarkToggleResult r = toggle(MarkToggle::Arrived);
    EXPECT_TRUE(r.writeBack.reloaded);
    // The history depends on the mark having reached the file. Written earlier, the job would
    // report an arrival that the list does not show.
    EXPECT_FALSE(r.arrivalHistory);
    EXPECT_EQ(history().count(QStringLiteral("Tech called in his arrival")), 0);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(DispatchMarkTest, LinesWithoutJobAndThePastDayDoNotReact)
{
    writeDay(' ');
    const QByteArray before = list();
    ASSERT_EQ(roster.LnQty, 2);
    EXPECT_FALSE(toggle(MarkToggle::Reported, 2).changed);  // the lunch line
    EXPECT_FALSE(toggle(MarkToggle::Reported, 3).changed);  // beyond the last line
    state.PastDayView = true;
    EXPECT_FALSE(toggle(MarkToggle::Reported, 1).changed);
    EXPECT_EQ(list(), before);
}

} // namespace
