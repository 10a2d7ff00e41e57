#pragma once

#include "map/dayroster.h"
#include "map/dayrosterload.h"
#include "map/mapdrawing.h"
#include "map/dispatchmarks.h"
#include "map/mapinstructions.h"
#include "map/maproutes.h"
#include "platform/ui/form.h"

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;

namespace wf {

class ImageCanvas;
class Station;
class frmMDIMenu;

// cboTimeEnter: the time entry at a requested location, a text box over its always-open
// list of time frames.
class TimeEntryBox : public QWidget {
    Q_OBJECT
public:
    explicit TimeEntryBox(QWidget* parent = nullptr);
    QString text() const;
    void setText(const QString& text);
    QLineEdit* edit = nullptr;
    QListWidget* list = nullptr;
};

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

    // The shown day's roster. The loaders take ShownDate and PastDayView of dayState().
    static QString ExtrctDt(const QString& Strng) { return wf::ExtrctDt(Strng); }
    void LoadDayFromCurrentList();
    // Returns the narration note and caption for the caller to show.
    PastDayLoad LoadDayFromArchive(int direction);
    // Reloads and repaints when SchdList changed (or when forced); true when it did.
    bool ReloadIfChanged(bool force);
    WriteBack WriteListBackToFile();
    // Moves the dragged line (roster entry DragEntry) to its new place and technician.
    Resequence RewriteWithNewSeqence(const QString& TchWhsLst, float RltvPos);
    // The ten-second watch of SchdList: one attempt at the file, a busy file or a
    // tick arriving while the previous one is still running skipping the tick.
    void tmrReload_Timer();
    // Repaints the shown day: map, technicians' lists and routes, markers, mini map,
    // and the main window's caption.
    void RepaintDay() { DrawRoutes(); }
    void DrawRoutes();
    // Prints the technicians' lists and routes again over the drawing.
    void DrawTechJobList();
    // The technician and place under the dragged label lblMoveItem's centre; nothing
    // when the label is hidden or over no list.
    std::optional<ListDropPlace> MoveItmPosRltvToTchLst() const;
    // Shows the time entry at the requested location for the shown day.
    void DisplayScheduleSetup();

    // The dispatcher's marks on list line `line` (1..LnQty).
    MarkToggleResult ToggleDispatched(int line) { return toggle(MarkToggle::Dispatched, line); }
    MarkToggleResult ToggleArrived(int line) { return toggle(MarkToggle::Arrived, line); }
    MarkToggleResult ToggleReported(int line) { return toggle(MarkToggle::Reported, line); }
    // Shows the job of that number in the JobsCurrent window, or says it is not found.
    void OpenJobForInvoice(const QString& invoice);

    // The main window whose caption the map writes and whose windows it opens; the
    // caption is only kept while there is none.
    void setMainWindow(frmMDIMenu* main) { main_ = main; }
    frmMDIMenu* mainWindow() const { return main_; }
    const QString& mainCaption() const { return mainCaption_; }
    void setMainCaption(const QString& caption);

    // While set, the caption of a past day not yet archived replaces the day's caption.
    QString PastDayCaption;
    bool MilesKeyHeld = false;
    bool KeepViewOnActivate = false;

    MapGeometry& geometry() { return geometry_; }
    DayRoster& roster() { return roster_; }
    DayRosterState& dayState() { return dayState_; }
    const RouteRGB& routeColours() const { return routeRGB_; }
    MapSurface& surface() { return *surface_; }
    const ImageCanvas& mapImage() const { return *canvas_; }

    qint16 ViewHrz = 0;
    qint16 ViewVrt = 0;
    bool GridShown = false;

    // The roster entry of the list line being dragged (0: none).
    qint16 DragEntry = 0;

    QListWidget* lstTechs = nullptr;
    QTimer* tmrReload = nullptr;
    TimeEntryBox* cboTimeEnter = nullptr;
    QLabel* lblExplain = nullptr;
    QLabel* lblMoveItem = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    MarkToggleResult toggle(MarkToggle which, int line);
    // Places a child widget at a map point of the current view.
    void placeAtMapPoint(QWidget* widget, double x, double y, double width, double height);

    Station& station_;
    frmMDIMenu* main_ = nullptr;
    QString mainCaption_;
    std::unique_ptr<ImageCanvas> canvas_;
    std::unique_ptr<MapSurface> surface_;
    MapGeometry geometry_;
    DayRoster roster_;
    DayRosterState dayState_;
    bool reloadBusy_ = false;
    RouteRGB routeRGB_{};
    MapLayerCache layer_;
};

// After the settings form saved the local or network values: the loaded map window
// takes the technicians and their colours again.
void ReloadMapTechValues();

} // namespace wf
