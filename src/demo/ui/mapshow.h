#pragma once

#include "core/stationvalues.h"
#include "demo/ui/slideshow.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace wf {

class MainWindow;
class Station;

// What the map showcase needs of the dispatch map window, a form of a lower
// subsystem that the demonstration cannot include: the program fills it with the
// main window's frmMap (made and loaded on first use). A step whose hook is empty
// fails as one whose window is not loaded.
struct MapShowStage {
    // Show activates the map (the day's jobs, or none on a client's map); Hide puts
    // it away without closing anything else.
    std::function<void()> ShowMap;
    std::function<void()> HideMap;
    // Reads MapFilePath; false when the reader refused the file (it has said why).
    std::function<bool()> LoadMapInstrctns;
    // The map's technician columns taken again from the station's technician list.
    std::function<void()> LoadTechValues;
    std::function<void()> PanningTour;
    std::function<void()> PaintOverview;
};

// The example maps of an install folder: the files (no folders, no hidden files) of
// its "maps" subfolder, found without regard to letter case, in name order so that
// every run shows them alike. `folderFound` is false when there is no such folder.
struct ExampleMaps {
    bool folderFound = false;
    QStringList paths;
};
ExampleMaps ListExampleMaps(const QString& installFolder);

// The narrated showcase of dispatch maps: the installation's own map with the day's
// jobs, panned and shown whole, then every example map of the install folder, then
// the own map again and round, until the viewer's Escape on the narration bar is
// found at one of the show's stop tests.
class MapShowDemo {
public:
    MapShowDemo(MainWindow& main, Station& station, DemoStage logo, MapShowStage map);

    // Returns when the show has ended, with everything it changed put back.
    void RunMapShow();

    // The cycles begun by the last show (1 while the first runs).
    int cycle() const { return cycle_; }

    DemoStage logo;
    MapShowStage map;

private:
    // Each answers false when the show is to end (a stop, or no example to show).
    bool ownMap();
    bool exampleRun();
    bool showExamples(const QStringList& paths);
    void restoreOwnMap(const QString& savedMapFilePath);
    void endSteps();
    void narrate(const QStringList& captions);
    void narrate(const QString& caption);
    void waitTicks(int ticks);
    bool stopRequested() const;
    static void need(const std::function<void()>& hook, const char* what);

    MainWindow& main_;
    Station& station_;
    QString savedSourceSurveyOn_;
    std::array<QString, TechList::MaxTechs + 1> savedTechNames_;
    int cycle_ = 0;
    // Where a failure was met: 1 on the own map, 2 in the example run.
    int point_ = 0;
};

} // namespace wf
