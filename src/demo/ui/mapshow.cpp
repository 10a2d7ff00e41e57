/*
 * Plays the map show: a narrated tour of the station's own map, then a panning run through the
 * example maps in the install folder, over and over until a stop is asked for or there is nothing
 * to show. RunMapShow sets the shared demo values, alternates ownMap and exampleRun while both
 * return true, and finishes in endSteps. The map and logo windows are reached through hooks, some
 * of them required and some optional. During the example run the station's map path and technician
 * list hold the show's values, and restoreOwnMap puts the station's own back. A stop is polled
 * between stretches, not acted on at once.
 */
#include "demo/ui/mapshow.h"

#include "core/errors.h"
#include "core/filenames.h"
#include "core/station.h"
#include "platform/dialogs.h"
#include "platform/ending.h"
#include "platform/ui/form.h"
#include "shell/ui/frmnarrate.h"
#include "shell/ui/maintimercontrol.h"
#include "shell/ui/mainwindow.h"
#include "startup/settings.h"

#include <QDir>

#include <algorithm>

namespace wf {

namespace {

// The show's paces: the own map's narration, and the example maps' from there on.
constexpr float OwnMapPace = 1.3f;
constexpr float ExamplesPace = 2.5f;
// The technicians the example maps are shown with.
constexpr int ExampleTechCount = 20;
// What a step raises when the window it names is not loaded.
constexpr int MapNotLoadedError = 91;

const QString NoMapsFolderMessage = QStringLiteral("Sorry, this system is not set up with a list of other maps to demo");
const QString NoExampleMapsMessage = QStringLiteral("Sorry, there's no other maps loaded for this demo to display.");

// The main window's one-second and one-minute timers, off for the show.
void enableMainTimers(MainWindow& main, bool on)
{
    if (MainTimerControl* timers = main.timers()) {
        timers->setEnabled(MainTimerControl::Timer1, on);
        timers->setEnabled(MainTimerControl::Timer2, on);
    }
}

} // namespace

// An absent folder and an empty one are told apart by folderFound, since exampleRun has a
// different message for each.
ExampleMaps ListExampleMaps(const QString& installFolder)
{
    ExampleMaps found;
    const QString folder = findInFolder(withTrailingSlash(installFolder), QStringLiteral("maps"));
    if (!folderExists(folder))
        return found;
    found.folderFound = true;
    // Plain files only: no subfolders, no hidden files, nothing that is no regular file.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    // By name, letter case ignored first, so the order does not depend on the file system.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        // Names equal but for case are then ordered by plain comparison, so "A.map" comes before
        // "a.map". Without this second key their order would be left to the unsorted listing.
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    for (const QString& name : names)
        found.paths.append(withTrailingSlash(folder) + name);
    return found;
}

// Within the initialisers logo and map mean the parameters, which are moved from; the same goes
// for the constructor's body, should it ever get code.
MapShowDemo::MapShowDemo(MainWindow& main, Station& station, DemoStage logo, MapShowStage map)
    : logo(std::move(logo)), map(std::move(map)), main_(main), station_(station)
{
}

// For hooks the show cannot do without: an empty one becomes a TourStepFailure, which RunMapShow
// tells the user before it ends the show. Optional hooks are tested where they are called instead.
void MapShowDemo::need(const std::function<void()>& hook, const char* what)
{
    if (!hook)
        throw TourStepFailure(MapNotLoadedError, QLatin1String(what) + QStringLiteral(" is not loaded"));
    hook();
}

bool MapShowDemo::stopRequested() const
{
    return main_.values.DemoStopRequested;
}

void MapShowDemo::waitTicks(int ticks)
{
    station_.wait.WaitTicks(ticks);
}

void MapShowDemo::narrate(const QString& caption)
{
    NarrateWindow(main_, station_).lblNarrate_Change(caption);
}

void MapShowDemo::narrate(const QStringList& captions)
{
    for (const QString& caption : captions)
        narrate(caption);
}

// Blocks until the show is over. The survey switch is saved before it is forced on, because
// endSteps sets it back from that saved text.
void MapShowDemo::RunMapShow()
{
    MainWindowValues& v = main_.values;
    v.DemoPaceFactor = OwnMapPace;
    v.DemoRunning = true;
    v.DemoStopRequested = false;
    enableMainTimers(main_, false);
    savedSourceSurveyOn_ = station_.net.SourceSurveyOn ? QStringLiteral("True") : QStringLiteral("False");
    station_.net.SourceSurveyOn = true;
    NarrateWindow(main_, station_);
    DoEvents();
    cycle_ = 0;
    try {
        // The work is done in the condition: exampleRun is reached only if ownMap returned true,
        // and a false from either ends the show.
        while (ownMap() && exampleRun()) {
        }
    } catch (const ProgramEnded&) {
        // The program's ending is passed on untouched, so no message is shown and the end steps
        // are skipped.
        throw;
    } catch (const FileError& error) {
        // Told, and the end steps still run, so a failure never leaves the timers off and the show running.
        station_.env.dialogs->tell(
            procedureErrorText(QStringLiteral("RunMapShow"), point_, error.number(), error.description()));
    } catch (const TourStepFailure& failure) {
        station_.env.dialogs->tell(
            procedureErrorText(QStringLiteral("RunMapShow"), point_, failure.number(), QString::fromUtf8(failure.what())));
    }
    endSteps();
}

// One pass over the station's own map; false when a stop was found at one of its polls. The down
// and up keys sent along the way balance, four of each.
bool MapShowDemo::ownMap()
{
    ++cycle_;
    // Tells the error text how far the show had come: 1 for the own map, 2 for the examples.
    point_ = 1;
    const auto keys = [this](const QString& notation) {
        SendTourKeys(notation, true);
        waitTicks(5);
    };
    if (logo.ShowLogo)
        logo.ShowLogo(true);
    waitTicks(15);
    if (logo.SetLogoPicture)
        logo.SetLogoPicture(false);

    narrate({QStringLiteral("Welcome to a showing of some of the DispatchMaps we've custom-made for our clients."),
             QStringLiteral("Each one is drawn for a single service territory, with its towns, roads and boundaries."),
             QStringLiteral("As you watch, try to picture one made for your own territory."),
             QStringLiteral("This is the first DispatchMap we ever created . . . ")});
    need(map.ShowMap, "frmMap");
    waitTicks(10);
    if (stopRequested())
        return false;

    narrate({QStringLiteral("It was made for a service company in Brambleden, the county seat of Alder County."),
             QStringLiteral("Its territory takes in Brambleden, four neighbouring towns and the countryside to the "
                            "east."),
             QStringLiteral("The lake shore, with its marina, runs along the south-western border.")});
    need(map.ShowMap, "frmMap");
    waitTicks(5);
    SendTourKeys(QStringLiteral("{down}"), true);
    waitTicks(10);
    if (stopRequested())
        return false;

    narrate({QStringLiteral("County lines form the southern and eastern boundaries."),
             QStringLiteral("To the north, the limit of the area served is drawn in.")});
    need(map.ShowMap, "frmMap");
    waitTicks(5);
    SendTourKeys(QStringLiteral("{up}"), true);
    waitTicks(10);

    narrate({QStringLiteral("Mountain areas are sketched in where they shape the routes."),
             QStringLiteral("The red lines are the freeways."),
             QStringLiteral("This symbol marks the headquarters, where the technicians' day begins.")});
    need(map.ShowMap, "frmMap");
    waitTicks(10);
    if (stopRequested())
        return false;

    narrate({QStringLiteral("Range lines are drawn every five miles out from the office."),
             QStringLiteral("Each appointment of the day shows at its place on the map."),
             QStringLiteral("Beside the map, each technician's jobs are listed under his name."),
             QStringLiteral("The title bar gives the estimated miles for each technician, and for the whole fleet."),
             QStringLiteral("Panning shows the whole map, a screen at a time.")});
    need(map.ShowMap, "frmMap");
    waitTicks(5);
    SendTourKeys(QStringLiteral("{down}"), true);
    waitTicks(5);
    if (stopRequested())
        return false;
    // No stop is looked for between these five keys, so one asked for here waits through all of
    // them, 5 ticks after each, and on to the next poll.
    for (const char* key : {"{up}", "{up}", "{down}", "{down}", "{up}"})
        keys(QLatin1String(key));

    narrate({QStringLiteral("The optional yellow inset in the top-left corner shows which part of the map is in "
                            "view."),
             QStringLiteral("A single key press shows the whole map, reduced to one screen.")});
    NarrateWindow(main_, station_).Hide();
    waitTicks(5);
    need(map.PaintOverview, "frmMap");
    waitTicks(40);

    narrate({QStringLiteral("This map was shown with the jobs of a given day."),
             QStringLiteral("Other maps follow, made for other clients of ours."),
             QStringLiteral("They show no jobs, since those clients' schedules are not at hand."),
             QStringLiteral("Each shows the territory it was drawn for.")});
    if (stopRequested())
        return false;

    narrate({QStringLiteral("The show now runs through a number of these maps."),
             QStringLiteral("Each one is loaded in turn . . . "),
             QStringLiteral(". . . and panned from side to side, band by band.")});
    // The map is hidden before the last poll, so it is out of the way whether the examples follow
    // or the show ends.
    need(map.HideMap, "frmMap");
    return !stopRequested();
}

// One run through the example maps. True sends RunMapShow into another cycle; false ends the show,
// after a message when there are no maps to display.
bool MapShowDemo::exampleRun()
{
    point_ = 2;
    // Nothing sets the slower start value again, so from the second cycle on the own map is
    // narrated at this pace too.
    main_.values.DemoPaceFactor = ExamplesPace;
    // The folder is listed anew in each cycle, so files added or removed during the show count
    // from the next one.
    const ExampleMaps examples = ListExampleMaps(station_.folders.InstallFolder);
    if (!examples.folderFound || examples.paths.isEmpty()) {
        station_.env.dialogs->tell(examples.folderFound ? NoExampleMapsMessage : NoMapsFolderMessage);
        return false;
    }
    TechList& techs = station_.techs;
    // The whole list is copied, not just the names in use, because restoreOwnMap needs the places
    // past the station's own count.
    savedTechNames_ = techs.TechNames;
    techs.TechCount = ExampleTechCount;
    for (int i = 1; i <= ExampleTechCount; ++i)
        techs.TechNames[size_t(i)] = QStringLiteral("John Doe # ") + QString::number(i);
    const QString savedMapFilePath = station_.paths.MapFilePath;
    bool goOn = false;
    // The own map, its file and the network technician list come back on every way
    // out: the end of the run, a stop, or a failure inside a map's load or pan.
    try {
        // Called only after the show's names and count are in place, so that the map window takes
        // up those and not the station's.
        need(map.LoadTechValues, "frmMap");
        goOn = showExamples(examples.paths);
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
        // Restored first, then passed on: RunMapShow reports the failure with the own map already
        // back.
        restoreOwnMap(savedMapFilePath);
        throw;
    }
    // After a stop the closing caption is left out. Each way out of the run restores once, so a
    // new return added below the name change must do the same.
    if (!goOn) {
        restoreOwnMap(savedMapFilePath);
        return false;
    }
    narrate(QStringLiteral("That was a sampling of the kinds of DispatchMaps we've custom-created for some of our "
                           "clients.  Won't you please let us create such a map for you and your service territory?"));
    NarrateWindow(main_, station_).Hide();
    restoreOwnMap(savedMapFilePath);
    waitTicks(10);
    return !stopRequested();
}

bool MapShowDemo::showExamples(const QStringList& paths)
{
    // The own map counts as the first. With 4 example files the total is 5, and the captions run
    // from "Map 2 of 5" at k = 0 to "Map 5 of 5" at k = 3.
    const qsizetype total = 1 + paths.size();
    for (qsizetype k = 0; k < paths.size(); ++k) {
        // Must be set before the load hook runs, as that hook is given no path of its own.
        station_.paths.MapFilePath = paths.at(k);
        NarrateWindow(main_, station_).setNarrationWidth(10000);
        narrate(QStringLiteral("Now loading example Map %1 of %2").arg(k + 2).arg(total));
        // Tested here rather than through need, which drops a hook's result; this one's answer
        // decides whether the map is shown.
        if (!map.LoadMapInstrctns)
            throw TourStepFailure(MapNotLoadedError, QStringLiteral("frmMap is not loaded"));
        // A file the reader refused has been reported; the show goes on with the next.
        if (map.LoadMapInstrctns()) {
            // The client's name is read only after a successful load, when it belongs to the map
            // just read.
            narrate(QStringLiteral("This map was created for a client ") + station_.map.MapClientName);
            need(map.ShowMap, "frmMap");
            need(map.PanningTour, "frmMap");
            need(map.HideMap, "frmMap");
        }
        // Polled once per file, also after a refused one, and by then a map that was shown has
        // been hidden again.
        if (stopRequested())
            return false;
    }
    return true;
}

// Undoes what exampleRun changed, and relies on the names it saved. The order matters: path and
// settings first, then the names, and only then the two hooks that load from them. The hooks are
// optional here, so a missing one raises no second failure while the first is on its way out.
void MapShowDemo::restoreOwnMap(const QString& savedMapFilePath)
{
    station_.paths.MapFilePath = savedMapFilePath;
    GetNetValues(station_);
    // The reading took the survey switch from the file too; the show keeps it on to its end.
    station_.net.SourceSurveyOn = true;
    // The network settings give the names up to their count; the places past it get
    // back what they held before the show's names went in.
    TechList& techs = station_.techs;
    // With a count of 6 the places from 7 up are refilled; a count of 0 or less refills from 1.
    for (int i = std::max<int>(techs.TechCount, 0) + 1; i <= TechList::MaxTechs; ++i)
        techs.TechNames[size_t(i)] = savedTechNames_[size_t(i)];
    if (map.LoadTechValues)
        map.LoadTechValues();
    if (map.LoadMapInstrctns)
        map.LoadMapInstrctns();
}

// Runs after a normal end as well as after a failure that was told, so it assumes nothing about
// which windows are still there.
void MapShowDemo::endSteps()
{
    MainWindowValues& v = main_.values;
    // Looked up among the loaded forms, so that a narration bar already gone is not made again
    // just to be unloaded.
    if (Form* bar = Form::findLoaded(QStringLiteral("frmNarrate")))
        bar->Unload();
    if (logo.UnloadLogo)
        logo.UnloadLogo();
    main_.LeaveFullFormMode();
    // After full-form mode is left, whose change of mode writes a caption of its own.
    if (logo.SetMainCaption)
        logo.SetMainCaption(QStringLiteral("MapShow has terminated"));
    else
        main_.setWindowTitle(QStringLiteral("MapShow has terminated"));
    // Has to come after the example run's restoring, which leaves the switch on whatever the
    // settings say.
    station_.net.SourceSurveyOn = savedSourceSurveyOn_ == QLatin1String("True");
    v.DemoRunning = false;
    enableMainTimers(main_, true);
}

} // namespace wf
