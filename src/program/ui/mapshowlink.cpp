/*
 * Connects the call sheets' map show action to a showcase kept as a child of the main window. The
 * showcase drives the map through callbacks, and can be found again later from the main window
 * alone.
 */
#include "program/ui/mapshowlink.h"

#include "callsheets/ui/callsheetwindows.h"
#include "demo/ui/mapshow.h"
#include "map/ui/frmmap.h"
#include "program/ui/frmmdimenu.h"

namespace wf {

namespace {

// Owns the showcase for the main window's lifetime.
class MapShowHolder : public QObject {
public:
    MapShowHolder(frmMDIMenu& main, Station& station, DemoStage logo, MapShowStage map)
        : QObject(&main), show(main, station, std::move(logo), std::move(map))
    {
        // MapShowOf finds the holder by this name, so the two strings must match.
        setObjectName(QStringLiteral("MapShowDemo"));
    }
    MapShowDemo show;
};

} // namespace

MapShowDemo& InstallMapShow(frmMDIMenu& main, Station& station, CallsheetWindowSet& windows, const DemoStage& logo)
{
    // The map form is looked up at every call, so no callback keeps a pointer to it.
    const auto mapOf = [&main, &station]() -> frmMap& { return MapFormOf(main, station); };
    MapShowStage map;
    map.ShowMap = [mapOf] {
        frmMap& m = mapOf();
        m.RqstFrm = nullptr;
        m.roster().RqstdLocationShown = false;
        m.showOnMain();
    };
    map.HideMap = [mapOf] { mapOf().Hide(); };
    map.LoadMapInstrctns = [mapOf] { return mapOf().LoadMapInstrctns(); };
    map.LoadTechValues = [mapOf] { mapOf().LoadTechValues(); };
    map.PanningTour = [mapOf] { mapOf().PanningTour(); };
    map.PaintOverview = [mapOf] { mapOf().PaintOverview(); };
    // The main window owns the holder as its QObject parent, which keeps the raw pointer captured
    // below valid until that window's children are deleted.
    auto* holder = new MapShowHolder(main, station, logo, std::move(map));
    windows.actions.StartMapShow = [&main, holder](frmCallSheet&) {
        if (!main.values.DemoRunning)
            holder->show.RunMapShow();
    };
    return holder->show;
}

MapShowDemo* MapShowOf(const frmMDIMenu& main)
{
    // The cast rests on the object name alone, so no other direct child may use it.
    auto* holder = static_cast<MapShowHolder*>(
        main.findChild<QObject*>(QStringLiteral("MapShowDemo"), Qt::FindDirectChildrenOnly));
    return holder ? &holder->show : nullptr;
}

} // namespace wf
