// The showcase of dispatch maps on a copy of the sample installation, with virtual
// ticks: Ctrl+M in a call sheet window shows the own map, then the install folder's
// example maps by name, and round again; a viewer pressing Escape on the bar ends it
// at the next stop test with the own map, its file and the technician list back.

#include "support/pictures.h"
#include "support/sample_program.h"
#include "narration_watch.h"

#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "core/errors.h"
#include "core/station.h"
#include "demo/ui/mapshow.h"
#include "map/ui/frmmap.h"
#include "program/ui/maintimers.h"
#include "program/ui/mapshowlink.h"
#include "shell/ui/frmnarrate.h"
#include "shell/ui/textbox.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::SampleProgram;

// Opens each cycle of the show, so the tests use it as the cycle marker: cycleCaptions cuts the
// captions at it, and counting it tells how often the show went round.
const QString Welcome =
    QStringLiteral("Welcome to a showing of some of the DispatchMaps we've custom-made for our clients.");
const QString FirstMap = QStringLiteral("This is the first DispatchMap we ever created . . . ");
const QString FollowWithoutJobs = QStringLiteral("Each shows the territory it was drawn for.");
// The last caption before the example maps are looked for; what follows it in a cycle belongs to
// the example run alone.
const QString LoadedInTurn = QStringLiteral(". . . and panned from side to side, band by band.");
const QString Closing = QStringLiteral(
    "That was a sampling of the kinds of DispatchMaps we've custom-created for some of our clients.  Won't you "
    "please let us create such a map for you and your service territory?");
const QString CreatedFor = QStringLiteral("This map was created for a client ");
const QString NoFolder = QStringLiteral("Sorry, this system is not set up with a list of other maps to demo");
const QString NoFiles = QStringLiteral("Sorry, there's no other maps loaded for this demo to display.");

QString loading(int k, int n)
{
    // The own map counts as number 1, so the examples start at k = 2 and n is the number of
    // example files plus one: the sample's two files give "Map 2 of 3" and "Map 3 of 3".
    return QStringLiteral("Now loading example Map %1 of %2").arg(k).arg(n);
}

// A small client map: `positions` job-list places, its MappedArea line after them,
// so the positions are counted against the technicians loaded before the reading.
QByteArray clientMap(const QString& client, int positions)
{
    QByteArray text = "GridSize 400 320\r\nWndwCtrl 18 1 0 0 0 0 0 0\r\nTechsPos ";
    // Each position gets its own column, two apart in row 30: T0(1,30), T1(3,30), and with 21
    // positions the last is T20(41,30).
    for (int k = 0; k < positions; ++k)
        text += QStringLiteral("T%1(%2,30) ").arg(k).arg(1 + 2 * k).toLatin1();
    text += "\r\nMappedArea 20 " + client.toLatin1() + "\r\nColor 12 0 0\r\nBox 2 2 20 20\r\nHQ 10 9 3 4 2\r\n";
    return text;
}

// Each test gets its own copy of the sample and a started program. SetUp notes the own map file
// and technicians, stopAt installs the viewer, pressCtrlM runs the show to its end, and
// expectPutBack compares the result with what SetUp noted.
class MapShowOnTheSample : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = temp.path() + QStringLiteral("/wf");
        ASSERT_TRUE(test::MakeSampleCopy(folder, day));
        p = std::make_unique<SampleProgram>(folder, QDateTime(day, QTime(8, 30)));
        ASSERT_TRUE(p->start());
        SampleProgram::settle();
        Station& s = *p->station;
        // Off before the show, so that expectPutBack can tell a survey setting put back from one
        // the show left on.
        s.net.SourceSurveyOn = false;
        // The map path and the technician list are noted before any show runs, because the show
        // changes both while it displays the example maps.
        ownMapFile = s.paths.MapFilePath;
        techCount = s.techs.TechCount;
        techNames = s.techs.TechNames;
        // expectPutBack reads technician 1 by index, which needs at least one technician in the
        // sample.
        ASSERT_GT(techCount, 0);
        ASSERT_TRUE(QFileInfo::exists(mapsFolder() + QStringLiteral("/HARROWGT.map")));
    }

    QString mapsFolder() const { return p->installFolder + QStringLiteral("/maps"); }

    // Replaces the sample's example maps by these files, in the order given.
    void examples(const std::vector<std::pair<QString, QByteArray>>& files)
    {
        // The whole folder goes first, so that the sample's own examples are not counted in the
        // "of n" captions.
        QDir(mapsFolder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(mapsFolder()));
        for (const auto& [name, content] : files) {
            QFile f(mapsFolder() + u'/' + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
    }

    // Null while no map window is loaded. A loaded window may still be hidden, so callers test
    // isVisible() separately.
    frmMap* map() const { return qobject_cast<frmMap*>(SampleProgram::loaded(QStringLiteral("frmMap"))); }

    // The viewer: at the `times`-th showing of `caption` presses Escape on the bar (and
    // Escape twice at the watch's `withdrawAt`); meanwhile notes what the show did.
    void stopAt(const QString& caption, int times = 1)
    {
        narration.stopAt(caption, times);
        // The handler must be in place before Ctrl+M: the key press returns only when the show is
        // over, so everything seen or pressed during the show happens in here.
        p->ticks.onTick = [this](qint64) {
            ++ticks;
            if (onEachTick)
                onEachTick();
            MainWindowValues& v = p->window->values;
            // Tested at every tick and never reset, so a single tick with the survey off or a main
            // timer running fails the test, including later cases of the same test.
            if (!v.DemoRunning || !p->station->net.SourceSurveyOn || p->timers->isEnabled(MainTimers::Timer1)
                || p->timers->isEnabled(MainTimers::Timer2))
                setUpBroken = true;
            if (frmMap* m = map(); m && m->isVisible()) {
                const QString client = p->station->map.MapClientName;
                // Noted only when it changes, so a map that stays up for many ticks gives one
                // entry. The own map has an empty client name and appears as an empty string.
                if (clientsShown.isEmpty() || clientsShown.last() != client)
                    clientsShown << client;
                // The roster's jobs belong to the own map's territory; none may be listed while a
                // client's map is showing.
                if (!client.isEmpty() && m->roster().RstrQty > 0)
                    jobsOnAClientMap = true;
                // Collects the distinct scroll positions of the own map; two or more prove that
                // the view moved.
                if (client.isEmpty())
                    ownMapViews.insert({m->ViewHrz, m->ViewVrt});
            }
            if (auto* logo = SampleProgram::loaded(QStringLiteral("frmMDILogo")); logo && logo->isVisible())
                logoShown = true;
            // look() returns the bar only for a new caption, so one pace is added per caption and
            // paces.at(i) belongs to narration.captions.at(i), as long as the narration is not
            // cleared in between.
            if (narration.look())
                paces << v.DemoPaceFactor;
        };
    }

    void pressCtrlM()
    {
        frmCallSheet* active = p->callsheets().activeWindow();
        ASSERT_NE(active, nullptr);
        // The shortcut is tried from where a user would type, the first text box of the active
        // call sheet.
        active->txtBox[0]->setFocus();
        QTest::keyClick(active->txtBox[0], Qt::Key_M, Qt::ControlModifier);
        // After the show DemoRunning is false, which the handler would record as setUpBroken, so
        // it is taken off before the remaining events are settled.
        p->ticks.onTick = nullptr;
        SampleProgram::settle();
    }

    void expectPutBack()
    {
        // Holds after every way the show can end: Escape, a missing or empty maps folder, or a
        // failure. The map window must still be loaded, but whether it is visible differs by case
        // and is left to the callers.
        Station& s = *p->station;
        MainWindowValues& v = p->window->values;
        EXPECT_FALSE(setUpBroken) << "DemoRunning and the survey set, both timers off while the show ran";
        EXPECT_FALSE(v.DemoRunning);
        EXPECT_FALSE(s.net.SourceSurveyOn);
        EXPECT_TRUE(p->timers->isEnabled(MainTimers::Timer1));
        EXPECT_TRUE(p->timers->isEnabled(MainTimers::Timer2));
        EXPECT_EQ(p->window->windowTitle(), QStringLiteral("MapShow has terminated"));
        EXPECT_EQ(s.paths.MapFilePath, ownMapFile);
        EXPECT_EQ(s.techs.TechCount, techCount);
        EXPECT_EQ(names(s.techs.TechNames), names(techNames));
        EXPECT_TRUE(s.map.MapClientName.isEmpty()) << s.map.MapClientName.toStdString();
        ASSERT_NE(map(), nullptr);
        EXPECT_EQ(map()->geometry().TchQty, techCount);
        // The list has one row more than there are technicians, with technician 1 in row 1, so row
        // and technician numbers agree.
        EXPECT_EQ(map()->lstTechs->count(), techCount + 1);
        EXPECT_EQ(map()->lstTechs->item(1)->text(), techNames[1]);
        EXPECT_EQ(SampleProgram::loaded(QStringLiteral("frmNarrate")), nullptr);
        EXPECT_EQ(SampleProgram::loaded(QStringLiteral("frmMDILogo")), nullptr);
        EXPECT_TRUE(p->window->Picture1->isVisible()) << "full-form mode left";
        EXPECT_EQ(p->dialogs.pending(), 0);
    }

    static QStringList names(const std::array<QString, TechList::MaxTechs + 1>& list)
    {
        // Takes the whole array, unused places included, so a name left behind beyond TechCount
        // also shows up as a difference.
        return QStringList(list.begin(), list.end());
    }

    // The narration.captions from the n-th welcome (1 the first) up to the next.
    QStringList cycleCaptions(int n) const
    {
        // With captions W, a, b, W, c, where W is the welcome, n = 1 gives W, a, b and n = 2 gives
        // W, c. A cycle that never began gives an empty list.
        int found = 0;
        qsizetype from = -1;
        for (qsizetype i = 0; i < narration.captions.size(); ++i)
            if (narration.captions.at(i) == Welcome && ++found == n)
                from = i;
        if (from < 0)
            return {};
        const qsizetype next = narration.captions.indexOf(Welcome, from + 1);
        // A length of -1 takes everything to the end, for the last cycle, which has no welcome
        // after it.
        return narration.captions.mid(from, next < 0 ? -1 : next - from);
    }

    // Declared before the program, so it is destroyed after it and the folder outlives the program
    // working in it.
    QTemporaryDir temp;
    QString folder;
    const QDate day{2026, 12, 14};
    std::unique_ptr<SampleProgram> p;
    QString ownMapFile;
    int techCount = 0;
    std::array<QString, TechList::MaxTechs + 1> techNames;
    test::NarrationWatch narration;
    QList<float> paces;
    qint64 ticks = 0;
    bool setUpBroken = false;
    bool logoShown = false;
    bool jobsOnAClientMap = false;
    QSet<QPair<int, int>> ownMapViews;
    // Optional extra work for a test, run before the handler's own checks at each tick.
    std::function<void()> onEachTick;
    QStringList clientsShown;
};

TEST_F(MapShowOnTheSample, TheOwnMapThenTheSampleExamplesByNameAndRoundAgainUntilEscape)
{
    // Two whole cycles, stopped at the third welcome.
    stopAt(Welcome, 3);
    pressCtrlM();
    EXPECT_EQ(p->dialogs.pending(), 0);
    const QStringList first = cycleCaptions(1);
    ASSERT_FALSE(first.isEmpty());
    // 26 captions up to the examples, two for each of the two example maps, and the closing one:
    // 31 in all, with "Map 2 of 3" at index 26.
    EXPECT_EQ(first.count(), 26 + 2 * 2 + 1) << first.join(u'\n').toStdString();
    EXPECT_EQ(first.indexOf(FirstMap), 3);
    const qsizetype at = first.indexOf(loading(2, 3));
    ASSERT_GE(at, 0);
    EXPECT_EQ(first.mid(at), (QStringList{loading(2, 3), CreatedFor + QStringLiteral("Harrowgate Appliance Repair"),
                                          loading(3, 3), CreatedFor + QStringLiteral("Pellmoor Home Service Company"),
                                          Closing}));
    EXPECT_EQ(cycleCaptions(2), first);
    EXPECT_EQ(narration.captions.count(Welcome), 3);
    // The third cycle has begun by its welcome, so it counts although it was stopped there.
    EXPECT_EQ(MapShowOf(*p->window)->cycle(), 3);
    // The own map at 1.3, the examples at 2.5, and 1.3 again only from the next show on.
    EXPECT_FLOAT_EQ(paces.first(), 1.3f);
    EXPECT_FLOAT_EQ(paces.at(narration.captions.indexOf(loading(2, 3))), 2.5f);
    EXPECT_FLOAT_EQ(paces.last(), 2.5f);
    EXPECT_FLOAT_EQ(p->window->values.DemoPaceFactor, 2.5f);
    EXPECT_TRUE(logoShown);
    EXPECT_EQ(clientsShown.mid(0, 3), (QStringList{QString(), QStringLiteral("Harrowgate Appliance Repair"),
                                                   QStringLiteral("Pellmoor Home Service Company")}));
    EXPECT_FALSE(jobsOnAClientMap);
    EXPECT_GE(ownMapViews.size(), 2) << "the keys and the overview moved over the own map";
    // The stop came at the third cycle's first stop test, with the map showing: it stays open.
    ASSERT_NE(map(), nullptr);
    EXPECT_TRUE(map()->isVisible());
    expectPutBack();
}

TEST_F(MapShowOnTheSample, EscapeEndsTheShowAtTheNextStopTest)
{
    // One stop of the show: where Escape is pressed, the last caption the viewer then sees, and
    // whether the map window is left open.
    struct Case {
        QString withdrawAt; // Escape twice at this caption first
        QString stopAt;
        QString lastCaption;
        bool mapOpen;
    };
    const QString map2 = loading(2, 3);
    // All cases run on the same program, so each also proves that the show can start again after
    // the stop before it. In the fourth, the two presses at FirstMap cancel each other and the
    // show goes on to the later caption.
    for (const Case& c : {Case{{}, FirstMap, FirstMap, true}, Case{{}, FollowWithoutJobs, FollowWithoutJobs, true},
                          Case{{}, LoadedInTurn, LoadedInTurn, false},
                          Case{FirstMap, FollowWithoutJobs, FollowWithoutJobs, true},
                          // In the example run the current map is still panned, then the show ends.
                          Case{{}, map2, CreatedFor + QStringLiteral("Harrowgate Appliance Repair"), false}}) {
        SCOPED_TRACE((c.withdrawAt + u'/' + c.stopAt).toStdString());
        narration.clear();
        clientsShown.clear();
        // Set for every case, empty or not, because clear() leaves withdrawAt as it was and the
        // withdrawn stop would carry over.
        narration.withdrawAt = c.withdrawAt;
        stopAt(c.stopAt);
        pressCtrlM();
        ASSERT_FALSE(narration.captions.isEmpty());
        EXPECT_EQ(narration.captions.last(), c.lastCaption);
        // A second welcome would mean that the show had gone round again instead of ending.
        EXPECT_EQ(narration.captions.count(Welcome), 1);
        ASSERT_NE(map(), nullptr);
        EXPECT_EQ(map()->isVisible(), c.mapOpen);
        if (c.stopAt == map2) {
            EXPECT_EQ(clientsShown.last(), QStringLiteral("Harrowgate Appliance Repair"));
        }
        expectPutBack();
        // A map left open is closed, so that the next case does not start with it on the screen.
        if (map()->isVisible())
            map()->DoExit();
    }
}

TEST_F(MapShowOnTheSample, ExampleFoldersOfEveryKind)
{
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QByteArray>> files; // nothing at all: no folder
        bool folder;
        QString message;
        QStringList shown; // the example run's narration.captions up to the closing one
    };
    // A non-empty message means that the show ends by itself after that dialog; otherwise it goes
    // round to a second welcome.
    const Case cases[] = {
        {"no maps folder", {}, false, NoFolder, {}},
        // A subfolder and a hidden file are no example maps.
        {"no file in it", {{QStringLiteral(".hidden"), clientMap(QStringLiteral("Hidden"), 21)}}, true, NoFiles, {}},
        {"one file", {{QStringLiteral("only.map"), clientMap(QStringLiteral("Only Client"), 21)}}, true, {},
         {loading(2, 2), CreatedFor + QStringLiteral("Only Client")}},
        // Short names like any other, in name order whatever order they were made in.
        {"short names",
         {{QStringLiteral("xyz"), clientMap(QStringLiteral("Third"), 21)},
          {QStringLiteral("B"), clientMap(QStringLiteral("Second"), 21)},
          {QStringLiteral("a1"), clientMap(QStringLiteral("First"), 21)}},
         true,
         {},
         {loading(2, 4), CreatedFor + QStringLiteral("First"), loading(3, 4), CreatedFor + QStringLiteral("Second"),
          loading(4, 4), CreatedFor + QStringLiteral("Third")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.folder) {
            examples(c.files);
            // The subfolder is added in every case that has a folder, so it must not raise the
            // count: one file still gives "Map 2 of 2".
            ASSERT_TRUE(QDir().mkpath(mapsFolder() + QStringLiteral("/sub")));
        } else {
            ASSERT_TRUE(QDir(mapsFolder()).removeRecursively());
        }
        narration.clear();
        // The answer is queued beforehand, since the dialog comes up while the key press is still
        // running the show.
        if (!c.message.isEmpty())
            p->dialogs.answer(Answer::Ok, c.message);
        // In the cases with a message the second welcome never comes, so Escape is not pressed and
        // the show's own ending is what is tested.
        stopAt(Welcome, 2);
        pressCtrlM();
        const QStringList first = cycleCaptions(1);
        ASSERT_FALSE(first.isEmpty());
        const qsizetype at = first.indexOf(LoadedInTurn);
        ASSERT_GE(at, 0);
        if (c.message.isEmpty()) {
            EXPECT_EQ(first.mid(at + 1), c.shown + QStringList{Closing});
            EXPECT_EQ(narration.captions.count(Welcome), 2) << "the own map came back and the show went round";
        } else {
            EXPECT_EQ(first.mid(at + 1), QStringList{});
            EXPECT_EQ(narration.captions.count(Welcome), 1);
            EXPECT_EQ(p->dialogs.lastText(), c.message);
        }
        expectPutBack();
        if (map()->isVisible())
            map()->DoExit();
    }
}

TEST_F(MapShowOnTheSample, AFileThatIsNoMapIsReportedAndTooFewPositionsAreWarnedOfWhileTheShowGoesOn)
{
    // The leading digits fix the name order: first the unreadable file, then a map with 5
    // positions for a larger roster, then one with enough.
    examples({{QStringLiteral("1-notes.txt"), QByteArray("MappedArea many of our clients\r\n")},
              {QStringLiteral("2-few.map"), clientMap(QStringLiteral("Few Places"), 5)},
              {QStringLiteral("3-good.map"), clientMap(QStringLiteral("Good Client"), 21)}});
    p->dialogs.answer(Answer::Ok, QStringLiteral("Encountered an error while trying to read your '")
                                      + mapsFolder() + QStringLiteral("/1-notes.txt' map file."));
    p->dialogs.answer(Answer::Ok, QStringLiteral("You have more techs in your roster than there are positions"));
    stopAt(Welcome, 2);
    pressCtrlM();
    const QStringList first = cycleCaptions(1);
    const qsizetype at = first.indexOf(loading(2, 4));
    ASSERT_GE(at, 0);
    // The unreadable file keeps its number and its loading caption but gets no "created for"
    // caption; the show passes on to the next file.
    EXPECT_EQ(first.mid(at), (QStringList{loading(2, 4), loading(3, 4), CreatedFor + QStringLiteral("Few Places"),
                                          loading(4, 4), CreatedFor + QStringLiteral("Good Client"), Closing}));
    EXPECT_EQ(clientsShown.mid(0, 3),
              (QStringList{QString(), QStringLiteral("Few Places"), QStringLiteral("Good Client")}));
    expectPutBack();
}

// A failure inside a map's pan ends the show with the procedure's report, the own map
// and the technician list back as after a stop.
TEST_F(MapShowOnTheSample, AFailureInsideTheExampleRunPutsTheOwnMapBack)
{
    MapShowDemo* show = MapShowOf(*p->window);
    ASSERT_NE(show, nullptr);
    // Replaces the pan with one that throws, so the failure comes after the first example map has
    // been loaded and named.
    show->map.PanningTour = [] { throw FileError(57, QStringLiteral("HARROWGT.map")); };
    p->dialogs.answer(Answer::Ok, QStringLiteral("Encountered error # 57"));
    // An empty caption makes the watch press nothing, so only the failure can end this show; the
    // tick checks still run.
    stopAt(QString());
    pressCtrlM();
    EXPECT_EQ(narration.captions.last(), CreatedFor + QStringLiteral("Harrowgate Appliance Repair"));
    EXPECT_EQ(p->dialogs.lastText().contains(QStringLiteral("RunMapShow")), true);
    expectPutBack();
}

// The own map under the narration bar, and the first example map while it is panned.
WF_PICTURE(MapShowOnTheSample, Maps)
{
    const QString underBar =
        QStringLiteral("It was made for a service company in Brambleden, the county seat of Alder County.");
    // Counts ticks with a client's map visible; the picture is taken at the 30th, when the pan is
    // under way, and only then, since the count passes 30 once.
    int exampleTicks = 0;
    QStringList saved;
    onEachTick = [&] {
        const auto save = [&](const char* name) {
            // Gives the event loop time to paint the window before it is captured.
            QTest::qWait(300);
            test::savePicture(*p->window, QLatin1String(name));
            saved << QLatin1String(name);
        };
        auto* bar = qobject_cast<frmNarrate*>(Form::findLoaded(QStringLiteral("frmNarrate")));
        // The caption stays up for many ticks, so the list of saved names keeps the picture from
        // being taken again.
        if (bar && bar->isVisible() && bar->narration() == underBar
            && !saved.contains(QStringLiteral("mapshow-own.png")))
            save("mapshow-own.png");
        if (frmMap* m = map(); m && m->isVisible() && !p->station->map.MapClientName.isEmpty()
                               && ++exampleTicks == 30)
            save("mapshow-example.png");
    };
    // The closing caption follows the example maps, so both moments have passed by the time Escape
    // is pressed.
    stopAt(Closing);
    pressCtrlM();
    EXPECT_EQ(saved.size(), 2) << saved.join(u' ').toStdString();
    expectPutBack();
}

TEST(MapShowFolder, ExampleMapsAreThePlainFilesOfTheMapsFolderInNameOrder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_FALSE(ListExampleMaps(dir.path()).folderFound);
    // Found whatever the letter case of the folder's name.
    const QString maps = dir.path() + QStringLiteral("/Maps");
    ASSERT_TRUE(QDir().mkpath(maps + QStringLiteral("/inner")));
    // Made out of order and left empty: the listing goes by name and does not depend on what the
    // files hold.
    for (const char* name : {"b.map", "A", ".hidden", "a.map", "C.MAP"}) {
        QFile f(maps + u'/' + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The trailing slash checks that the install folder may be given with or without one.
    const ExampleMaps found = ListExampleMaps(dir.path() + u'/');
    EXPECT_TRUE(found.folderFound);
    QStringList names;
    for (const QString& path : found.paths)
        names << QFileInfo(path).fileName();
    // Letter case is ignored in the order: by character codes C.MAP would come before a.map. The
    // hidden file and the inner folder are left out.
    EXPECT_EQ(names, (QStringList{QStringLiteral("A"), QStringLiteral("a.map"), QStringLiteral("b.map"),
                                  QStringLiteral("C.MAP")}));
    // The paths carry the folder's name as it is on the disk, "Maps", not the spelling it was
    // looked up by.
    EXPECT_EQ(QFileInfo(found.paths.first()).absolutePath(), maps);
}

} // namespace
} // namespace wf
