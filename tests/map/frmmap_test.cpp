/*
 * Tests the map window: its drawing against a stored picture, its technician list, its schedule
 * entry, and how changed settings reach a map that is already loaded. The drawing tests first put
 * the sample map file and the technicians in place, since positions come from the map's geometry
 * and colours from the technician table. The settings tests write a station's local and network
 * settings files, change them through the settings form or as another station would, and then
 * check the technicians on the loaded map. Map coordinates run 15 to a pixel.
 */
#include "map/ui/frmmap.h"

#include "core/station.h"
#include "map/gridplacement.h"
#include "platform/canvas.h"
#include "platform/ui/printing.h"
#include "program/ui/frmmdimenu.h"
#include "program/ui/maintimers.h"
#include "startup/settings.h"
#include "files/stafftables.h"
#include "startup/ui/frmsettings.h"
#include "support/pictures.h"
#include "support/test_station.h"

#include <QComboBox>
#include <QLabel>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::TestStation;

QByteArray sampleBytes(const char* relative)
{
    // An unreadable sample gives empty bytes, so the failure shows up later, where the test
    // asserts that the map has loaded.
    QFile file(QStringLiteral(WF_SAMPLE_DIR "/") + QLatin1String(relative));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QString casePath(const char* name)
{
    return QStringLiteral(WF_SAMPLE_DIR "/../tests/map/cases/") + QLatin1String(name);
}

// Pixels of two images of one size that differ by more than a small amount in a channel.
int differingPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    // Both are brought to one format, so a stored picture and a fresh one compare by colour. The
    // loops run over the first image's size alone; the caller must have checked that the second is
    // as large.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            if (qAbs(qRed(p) - qRed(q)) > 48 || qAbs(qGreen(p) - qGreen(q)) > 48 || qAbs(qBlue(p) - qBlue(q)) > 48)
                ++count;
        }
    return count;
}

struct MapWindowTest : ::testing::Test {
    TestStation t;
    Station& s = t.station();

    void writeTo(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
};

// Five jobs of the three sample technicians on the sample map, one of them arrived,
// one dispatched and one reported.
void AddSampleJobs(frmMap& map, const Station& s)
{
    // The map file must be loaded before this, for the geometry, and the technicians filled in,
    // for the colours. As a failed assertion leaves just this function, the callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    DayRoster& roster = map.roster();
    struct Job {
        const char* name;
        const char* tech;
        const char* grid[3];
        const char* definite;
        QChar mark;
    };
    const Job jobs[] = {
        {"Anders", "RM", {"101", "B", "3"}, "D", QChar(' ')},
        {"Baker/Quint", "RM", {"102", "D", "5"}, "T", QChar(ArrivedMark)},
        {"Cortez", "LO", {"105", "C", "2"}, "D", QChar('X')},
        {"Dunmore", "SW", {"103", "A", "6"}, "D", QChar(DispatchedMark)},
        {"Ellery", "SW", {"103", "A", "6"}, "D", QChar(' ')},
    };
    // Dunmore and Ellery share the square 103 A 6. Passing on the points taken so far lets the
    // placement move Ellery's marker clear of Dunmore's.
    std::vector<MapPoint> placed;
    for (const Job& j : jobs) {
        const auto point = GridToMapPosition(map.geometry(), QString::fromLatin1(j.grid[0]),
                                             QString::fromLatin1(j.grid[1]), QString::fromLatin1(j.grid[2]), placed);
        ASSERT_TRUE(point);
        placed.push_back(*point);
        // The count is raised before it is used, so on an empty roster the jobs fill entries 1 to
        // 5 and get invoices 1001 to 1005; slot 0 is kept for the location asked for.
        RosterEntry& e = roster.entries[size_t(++roster.RstrQty)];
        e.RstrInv = 1000 + roster.RstrQty;
        e.RstrIsJob = true;
        e.RstrNm = QString::fromLatin1(j.name);
        e.RstrTech = QString::fromLatin1(j.tech);
        e.RstrAppmnt = QStringLiteral("TUE 4/18 8-12");
        e.RstrDefOrTnt = QString::fromLatin1(j.definite);
        e.RstrMark = QString(j.mark);
        e.RstrX = point->x;
        e.RstrY = point->y;
        e.RstrColor = GetTechColor(s.techs, e.RstrTech);
    }
}

TEST_F(MapWindowTest, TheSampleAreaRendersItsStreetsRingsAndMarkers)
{
    writeTo(s.paths.MapFilePath, sampleBytes("SAMPLE.map"));
    ASSERT_TRUE(FillTechList(s.techs, QStringLiteral("Rick Moreno, Lena Ortiz, Sam Webb 1 Pager3")));
    s.local.ShowRangeLines = true;
    s.local.ShowMiniMap = true;
    frmMap map(s);
    map.SetRGBcolors();
    ASSERT_TRUE(map.LoadMapInstrctns());
    EXPECT_EQ(map.lstTechs->count(), 4);

    ASSERT_NO_FATAL_FAILURE(AddSampleJobs(map, s));
    // With the view at 0, 0 a map coordinate divided by 15 is the pixel itself, which the samples
    // further down rely on.
    map.ViewHrz = 0;
    map.ViewVrt = 0;
    map.SetViewOrigin();
    map.ClearMap();
    // The order is that of the layers: a later step paints over an earlier one, so the markers
    // cover the streets, and the mini map covers both where they meet.
    map.DrawMapInstructions();
    map.DrawJobMarkers();
    map.DrawMiniMap();
    const QImage shown = map.mapImage().image();
    ASSERT_EQ(shown.size(), QSize(1024, 768));

    const QString golden = casePath("sample_map.png");
    // With the variable set the fresh picture replaces the stored one and is read back below, so
    // such a run renews the expectation and compares nothing with the old one.
    if (qEnvironmentVariableIsSet("WF_WRITE_GOLDEN"))
        shown.save(golden);
    const QImage expected(golden);
    ASSERT_FALSE(expected.isNull()) << golden.toStdString();
    // Equal sizes are a condition of differingPixels. At 1024 by 768 the limit below is 786432 /
    // 200 = 3932 pixels, half a percent.
    ASSERT_EQ(expected.size(), shown.size());
    // Text may be rasterised a little differently by another font library.
    EXPECT_LT(differingPixels(shown, expected), shown.width() * shown.height() / 200);

    // Streets, rings and markers are where the map file and the roster put them.
    const auto at = [&](double x, double y) { return QColor(shown.pixel(qRound(x / 15), qRound(y / 15))); };
    // Lines are drawn smoothed, so their pixels come near their colour.
    const auto near = [](const QColor& a, const QColor& b) {
        return qAbs(a.red() - b.red()) <= 12 && qAbs(a.green() - b.green()) <= 12 && qAbs(a.blue() - b.blue()) <= 12;
    };
    const MapGeometry& g = map.geometry();
    const DayRoster& roster = map.roster();
    const double ring = 3 * g.CellW;
    EXPECT_TRUE(near(at(g.HQX + 2 * ring, g.HQY), QColor(224, 240, 224)));  // the second range ring
    EXPECT_TRUE(near(at(g.HQX, g.HQY - 60), QColor(128, 0, 0)));           // the red circle of the shop
    // The point lies 28 pixels to the right of the marker's position and about 13 down, on its
    // ground. Entry 3 is Cortez, reported and therefore grey; entry 1 is Anders, unmarked and
    // white.
    EXPECT_EQ(at(roster.entries[3].RstrX + 420, roster.entries[3].RstrY + 200), QColor(192, 192, 192));
    EXPECT_EQ(at(roster.entries[1].RstrX + 420, roster.entries[1].RstrY + 200), QColor(255, 255, 255));
    EXPECT_EQ(at(700, 600), QColor(255, 255, 210));  // the mini map's ground

    // The overview keeps the view origin.
    map.PaintOverview();
    EXPECT_DOUBLE_EQ(map.surface().originX(), 0);
    EXPECT_NE(map.mapImage().image(), shown);
}

TEST_F(MapWindowTest, TheSameDrawingGoesToAPrinterPage)
{
    writeTo(s.paths.MapFilePath, sampleBytes("SAMPLE.map"));
    s.local.ShowRangeLines = true;
    frmMap map(s);
    ASSERT_TRUE(map.LoadMapInstrctns());
    const QString pdf = t.root() + QStringLiteral("/map.pdf");
    PrinterCanvas printer(QStringLiteral("PDF"), QStringLiteral("Dispatch map"), pdf);
    ASSERT_TRUE(printer.isOpen());
    MapSurface page(printer);
    MapLayerCache layer;
    layer.draw(page, map.geometry(), true);
    DrawJobMarkers(page, map.roster(), SetRGBcolors());
    EXPECT_FALSE(layer.valid());  // a printer is drawn on directly
    ASSERT_TRUE(printer.endDoc());
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

TEST_F(MapWindowTest, EightTechniciansMakeTheListTallEnoughForNine)
{
    ASSERT_TRUE(FillTechList(s.techs, QStringLiteral("Al Ames, Bo Burr, Cy Coe, Di Dunn, Ed Eck, Flo Fay, Gus Gill, Hal Hu")));
    frmMap map(s);
    map.LoadTechValues();
    EXPECT_EQ(map.geometry().TchQty, 8);
    EXPECT_EQ(map.lstTechs->count(), 9);
    EXPECT_EQ(map.lstTechs->item(0)->text(), QStringLiteral("Unassigned"));
    // Nine rows, eight names and Unassigned, need 1850 units, and 1850 / 15 rounds to 123 pixels.
    EXPECT_EQ(map.lstTechs->height(), qRound(1850 / 15.0));
}

// The number after the name is the station's desk: 2 here, and the settings test later types John
// Smith 3 to move it.
const QByteArray DeskTwoLocalFile = "f: [server]\r\nc:\r\nJohn Smith 2\r\n 1 \r\n 0 \r\n 1 \r\n 1 \r\n 0 \r\nGraphic\r\n 1 \r\n"
                             "2\r\n 0 \r\n 1 \r\n 1 \r\nGraphic\r\n 0 \r\n 1 \r\n 0 \r\n";
// Here the number after a technician's name is the desk he belongs to. A test edits a copy by
// replacing exact pieces of this text; a piece that no longer occurs is left unreplaced without an
// error, so change both together.
const QByteArray DeskTechsNetFile = "John Smith, Ann Lee\r\nBob Baker 2, Tom Reed 3\r\n12 Main St\r\nMapleton, ST 12345\r\n"
                           "555-123-4567\r\n555-123-9999\r\n0012345678\r\n .08 \r\n .0775 \r\n 1 \r\n555\r\n 0 \r\n"
                           " 1 \r\n 0 \r\n 3 \r\n 1 \r\n 0 \r\nTrue\r\n 2 \r\n";

// The station at desk 2 with the two technicians of DeskTechsNetFile.
void LoadDeskTwoStation(TestStation& t)
{
    Station& s = t.station();
    for (const char* name : {"install/TEST.map", "install/TEST.str", "install/TEST.cty"})
        t.writeFile(QString::fromLatin1(name), "x");
    t.writeFile(QStringLiteral("local/LclData/LclSttng"), DeskTwoLocalFile);
    t.writeFile(QStringLiteral("server/Wf/Netdata/NetSttng"), DeskTechsNetFile);
    ASSERT_TRUE(GetLocalValues(s));
    GetNetValues(s);
    ASSERT_EQ(s.local.StationDeskNumber, 2);
}

TEST_F(MapWindowTest, SavingTheSettingsReloadsTheTechnicianColours)
{
    ASSERT_NO_FATAL_FAILURE(LoadDeskTwoStation(t));
    installSettingsForm(s);
    // As the program wires it: the settings form's saves reach the loaded map.
    ReloadMapTechValuesOnSettingsSave(s);

    // The map is loaded before the form opens and the test does not load it again, so what changes
    // on it came through the saves.
    auto* map = new frmMap(s);
    map->LoadTechValues();
    ASSERT_EQ(map->geometry().TchQty, 2);
    // The station is at desk 2, so Bob Baker has a colour of his own, 1, while Tom Reed gets 7,
    // the grey for other desks.
    EXPECT_EQ(map->roster().TchColor[1], 1);
    EXPECT_EQ(map->roster().TchColor[2], 7);  // Tom Reed sits at desk 3

    QPointer<frmSettings> form = ShowSettingsForm(s, SettingsFormWait::NoWait);
    ASSERT_TRUE(form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.data()));
    QLineEdit* edit = form->cboTechNms->edit;
    edit->setFocus();
    // The name typed in small letters comes out as Carl Dunn with the initials CD, and the 2 puts
    // him at this station's desk, so he gets a colour of his own.
    QTest::keyClicks(edit, QStringLiteral("carl dunn 2"));
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_TRUE(form->cmdSaveNetValues->isEnabled());
    QTest::mouseClick(form->cmdSaveNetValues, Qt::LeftButton, {}, QPoint(8, form->cmdSaveNetValues->height() / 2));

    EXPECT_EQ(s.techs.TechCount, 3);
    EXPECT_EQ(map->geometry().TchQty, 3);
    EXPECT_EQ(map->roster().TchIntls[3], QStringLiteral("CD"));
    EXPECT_EQ(map->roster().TchColor[3], 2);
    EXPECT_EQ(map->lstTechs->count(), 4);
    EXPECT_EQ(map->lstTechs->item(3)->text(), QStringLiteral("Carl Dunn"));
    EXPECT_EQ(t.dialogs.pending(), 0);
    delete form.data();

    // This station moves to desk 3: Tom Reed takes his colour, Bob Baker and Carl Dunn grey.
    form = ShowSettingsForm(s, SettingsFormWait::NoWait);
    ASSERT_TRUE(form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.data()));
    QLineEdit* name = form->cboStationNm->lineEdit();
    name->selectAll();
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("John Smith 3"));
    ASSERT_TRUE(form->cmdSaveLclValues->isEnabled());
    QTest::mouseClick(form->cmdSaveLclValues, Qt::LeftButton, {}, QPoint(8, form->cmdSaveLclValues->height() / 2));
    EXPECT_EQ(s.local.StationDeskNumber, 3);
    // Colours follow the station's desk, so a local save must reach the map too: slot 0 turns 4,
    // Tom Reed goes from 7 to 5, and the two of desk 2 fall to 7.
    EXPECT_EQ(map->roster().TchColor[0], 4);
    EXPECT_EQ(map->roster().TchColor[1], 7);
    EXPECT_EQ(map->roster().TchColor[2], 5);
    EXPECT_EQ(map->roster().TchColor[3], 7);
    EXPECT_EQ(t.dialogs.pending(), 0);
    delete form.data();
    delete map;
}

TEST_F(MapWindowTest, ATechnicianAddedAtAnotherStationIsOnTheLoadedMapAfterTheNextTick)
{
    ASSERT_NO_FATAL_FAILURE(LoadDeskTwoStation(t));
    // As the program wires it.
    ReloadMapTechValuesOnSettingsSave(s);
    frmMDIMenu main(t.env, t.installFolder());
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    MainTimers& timers = InstallMainTimers(main, s, TimerDrive::Ticks);
    timers.setEnabled(MainTimers::Timer1, true);
    frmMap map(s);
    map.setMainWindow(&main);
    map.LoadTechValues();
    ASSERT_EQ(map.geometry().TchQty, 2);
    // This tick still sees the file as it was loaded; the other station's change falls between it
    // and the next one.
    t.ticks.advance(10);

    // Another station's settings form saves the list with a third technician; nothing
    // else of the file changes.
    QByteArray saved = DeskTechsNetFile;
    saved.replace("Bob Baker 2, Tom Reed 3", "Bob Baker 2, Tom Reed 3, Tom Hale 2");
    t.writeFile(QStringLiteral("server/Wf/Netdata/NetSttng"), saved);
    t.ticks.advance(10);
    ASSERT_EQ(s.techs.TechCount, 3);
    EXPECT_EQ(map.geometry().TchQty, 3);
    EXPECT_EQ(map.roster().TchNm[3], QStringLiteral("Tom Hale"));
    EXPECT_EQ(map.roster().TchIntls[3], QStringLiteral("TH"));
    EXPECT_EQ(map.roster().TchColor[3], GetTechColor(s.techs, QStringLiteral("TH")));
    ASSERT_EQ(map.lstTechs->count(), 4);
    EXPECT_EQ(map.lstTechs->item(3)->text(), QStringLiteral("Tom Hale"));

    // A re-read that leaves the technicians as they were keeps the map's columns,
    // the columns of technicians the day named beyond the list among them.
    map.geometry().TchQty = 4;
    // The address is no technician's, but it makes the file one byte longer. The size check shows
    // that the new text was read; had the map rebuilt its columns, TchQty would be back at 3.
    saved.replace("12 Main St", "112 Main St");
    t.writeFile(QStringLiteral("server/Wf/Netdata/NetSttng"), saved);
    t.ticks.advance(10);
    EXPECT_EQ(s.net.NetSttngSize, saved.size());
    EXPECT_EQ(map.geometry().TchQty, 4);
    EXPECT_EQ(t.dialogs.pending(), 0);
    // The timers are stopped while the map and the main window still exist; both go at the end of
    // the test.
    timers.EnableMainTimers(false);
}

TEST_F(MapWindowTest, RoutesWriteTheMainCaptionAndTheTimeEntryOpensAtTheLocation)
{
    writeTo(s.paths.MapFilePath, sampleBytes("SAMPLE.map"));
    ASSERT_TRUE(FillTechList(s.techs, QStringLiteral("Rick Moreno, Lena Ortiz")));
    t.clock.setFixed(QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
    frmMDIMenu main(t.env, t.installFolder());
    frmMap map(s);
    map.setMainWindow(&main);
    map.SetRGBcolors();
    ASSERT_TRUE(map.LoadMapInstrctns());
    map.dayState().ShownDate = QDate(2026, 3, 5);
    DayRoster& roster = map.roster();
    // Entry 0 is the location asked for, not a job. Placed on the shop itself it gives 0.0 miles,
    // and the caption still counts 0 jobs.
    roster.RqstdLocationShown = true;
    roster.entries[0].RstrX = map.geometry().HQX;
    roster.entries[0].RstrY = map.geometry().HQY;
    // Qt calls a child visible only while its window is shown, so the check of the time entry
    // below needs this.
    map.show();
    map.DrawRoutes();
    EXPECT_EQ(main.windowTitle(), QStringLiteral("0 Jobs, Scheduled for Thursday, 3/5/26") + QString(42, QLatin1Char(' ')) +
                                      QStringLiteral("(Estimated miles to this location = 0.0)"));
    EXPECT_EQ(map.mainCaption(), main.windowTitle());

    s.DefaultTimeFrame = QStringLiteral("8-12");
    map.DisplayScheduleSetup();
    ASSERT_TRUE(map.cboTimeEnter->isVisible());
    EXPECT_EQ(map.lblExplain->text(), QStringLiteral("schedule for TOMORROW"));
    EXPECT_EQ(map.cboTimeEnter->text(), QStringLiteral("8-12"));
    EXPECT_EQ(map.cboTimeEnter->edit->selectedText(), QStringLiteral("8-12"));
    EXPECT_GT(map.cboTimeEnter->list->count(), 3);
    EXPECT_EQ(map.cboTimeEnter->x(), qRound((map.geometry().HQX - map.surface().originX()) / 15.0));
    EXPECT_LT(map.lblExplain->y(), map.cboTimeEnter->y());
}

TEST_F(MapWindowTest, AJobThatIsNotFoundIsSaid)
{
    frmMDIMenu main(t.env, t.installFolder());
    frmMap map(s);
    map.setMainWindow(&main);
    // The two failures differ: 10009 is a number without a job record, abc is no number at all.
    // Neither opens a job, so KeepViewOnActivate has to be unset afterwards.
    t.dialogs.answer(Answer::Ok, QStringLiteral("Unable to locate a JobRecord under that Invoice Number."));
    map.OpenJobForInvoice(QStringLiteral("10009"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Not picking up a valid Inv #."));
    map.OpenJobForInvoice(QStringLiteral("abc"));
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_FALSE(map.KeepViewOnActivate);
}

// The sample area at its home view with the technicians' lists, their dispatched
// and arrived marks among them.
WF_PICTURE(MapWindowTest, TechnicianListsWithMarks)
{
    writeTo(s.paths.MapFilePath, sampleBytes("SAMPLE.map"));
    ASSERT_TRUE(FillTechList(s.techs, QStringLiteral("Rick Moreno, Lena Ortiz, Sam Webb 1 Pager3")));
    frmMap map(s);
    map.SetRGBcolors();
    ASSERT_TRUE(map.LoadMapInstrctns());
    ASSERT_NO_FATAL_FAILURE(AddSampleJobs(map, s));
    // The home position is taken from the geometry, so this has to follow the loading of the map
    // file.
    map.ViewHrz = map.geometry().HomeHrz;
    map.ViewVrt = map.geometry().HomeVrt;
    map.SetViewOrigin();
    map.show();
    map.DrawRoutes();
    test::savePicture(map, QStringLiteral("frmmap-marks.png"));
}

} // namespace
} // namespace wf
