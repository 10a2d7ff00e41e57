#pragma once

#include "map/dayroster.h"
#include "map/mapdrawing.h"
#include "map/mapinstructions.h"
#include "platform/ui/form.h"

#include <memory>

class QListWidget;

namespace wf {

class ImageCanvas;
class Station;

// The dispatch map window's drawing surface: the area map, the job markers, the mini
// map, the overview and the cell grid are drawn in map units on a persistent image of
// the design screen, which the window repaints itself from.
class frmMap : public Form {
    Q_OBJECT
public:
    explicit frmMap(Station& station, QWidget* parent = nullptr);
    ~frmMap() override;

    void SetRGBcolors();
    // Refills the technician columns and lstTechs from the technician list.
    void LoadTechValues();
    // Reads the map instruction file; a good reading reloads the technician list.
    bool LoadMapInstrctns();

    // Sets the drawing origin to the view at (ViewHrz, ViewVrt).
    void SetViewOrigin();
    void ClearMap();
    void DrawMapInstructions();
    void DrawJobMarkers();
    void DrawMiniMap();
    void PaintOverview();
    void DrawGridLines();

    static QString MpDsplyNm(const QString& Strng) { return wf::MpDsplyNm(Strng); }
    static QString MpDsplyTm(const QString& Strng) { return wf::MpDsplyTm(Strng); }

    MapGeometry& geometry() { return geometry_; }
    DayRoster& roster() { return roster_; }
    const RouteRGB& routeColours() const { return routeRGB_; }
    MapSurface& surface() { return *surface_; }
    const ImageCanvas& mapImage() const { return *canvas_; }

    qint16 ViewHrz = 0;
    qint16 ViewVrt = 0;
    bool GridShown = false;

    QListWidget* lstTechs = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Station& station_;
    std::unique_ptr<ImageCanvas> canvas_;
    std::unique_ptr<MapSurface> surface_;
    MapGeometry geometry_;
    DayRoster roster_;
    RouteRGB routeRGB_{};
    MapLayerCache layer_;
};

// After the settings form saved the local or network values: the loaded map window
// takes the technicians and their colours again.
void ReloadMapTechValues();

} // namespace wf
