#pragma once

#include "map/dayroster.h"
#include "map/dayrosterload.h"
#include "map/mapdrawing.h"
#include "map/dispatchmarks.h"
#include "map/mapinstructions.h"
#include "map/maproutes.h"
#include "map/mapwindow.h"
#include "platform/ui/form.h"

#include <QPointer>

#include <functional>
#include <memory>

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QListWidget;
class QMdiSubWindow;
class QTimer;

namespace wf {

class ImageCanvas;
class Station;
class MainWindow;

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
    void setMainWindow(MainWindow* main) { main_ = main; }
    MainWindow* mainWindow() const { return main_; }
    const QString& mainCaption() const { return mainCaption_; }
    void setMainCaption(const QString& caption);

    // While set, the caption of a past day not yet archived replaces the day's caption.
    QString PastDayCaption;
    bool MilesKeyHeld = false;
    bool KeepViewOnActivate = false;
    bool ReloadOnActivate = false;
    bool OverviewHeld = false;
    qint16 SavedHrz = 0;
    qint16 SavedVrt = 0;

    // ---- The window ----
    // Reads the map instruction file and the colours and places the density box.
    void Form_Load();
    void Form_Activate() override;
    void Form_Deactivate() override;
    // Esc: closes the top layer (calendar, density box, solo route, time entry,
    // technician list), or hides the map when none is open.
    void DoExit();
    // Sorts SchdList through the schedule list's Sort button and shows the day again.
    void SendSortCommand();
    void Form_KeyDown(int& KeyCode, int Shift);
    void Form_KeyUp(int& KeyCode, int Shift);
    // The days: PgUp, PgDn, the back-to-today keys and a calendar choice.
    void PreviousDay();
    void NextDay();
    void BackToToday();
    void ctrDatePicker_DateClick(const QDate& day);
    // The demonstration's narration over the map (hidden when empty).
    void lblNarrate_Change(const QString& caption);

    // ---- Panning ----
    void PanReaction(const QString& Vector);
    void Cycle(const QString& Vector, int Speed);
    void PanningTour();

    // ---- Requests and the density chart ----
    void ShowRequest(QWidget* CallingForm, const QString& NmInfo, const QString& AddrsInfo, QWidget* CllngCtyBx,
                     QWidget* CllngAppmntBx);
    void ShowWithReloadedData();
    void ShowDensityChart();
    const std::array<double, 24>& densityRows() const { return density_; }

    // ---- The mouse (positions in map units) ----
    MapHit ItemAtPoint(double x, double y) const { return wf::ItemAtPoint(geometry_, roster_, x, y); }
    void Form_MouseDown(int Button, int Shift, double X, double Y);
    void Form_MouseMove(int Button, int Shift, double X, double Y);
    void Form_MouseUp(int Button, int Shift, double X, double Y);
    void lstTechs_MouseMove(double y);
    void lstTechs_MouseUp();
    void cboTimeEnter_Click(const QString& item);
    void cboTimeEnter_DblClick();
    // Setting the time entry's list index from code, as the demonstration does: the
    // entry selected, its text in the box, then the selection's Click.
    void cboTimeEnter_SetListIndex(int index);
    // Up (-1) or Down (1) in the time entry's box: the list's next item above or below
    // is highlighted and its text put in the box, the entry not yet taken.
    void cboTimeEnter_MoveInList(int step);
    // The map point under a window position in pixels.
    QPointF mapPoint(const QPoint& pixel) const;
    QPoint pixelOf(double x, double y) const;

    MapHit HitCode;
    QString GridPosText;
    bool PressEnded = true;
    bool RedrawPending = false;
    int DragLine = 0;
    qint32 DragOffX = 0;
    qint32 DragOffY = 0;

    // What the last location request named.
    QPointer<QWidget> RqstFrm;
    QPointer<QWidget> RqstCtyBx;
    QPointer<QWidget> RqstAppmntBx;
    QString RqstdPage;
    QString RqstdPart2;
    QString RqstdPart3;

    // Sends a technician his list (TchNmbr a column, SelectOneItem 0) or one line
    // (TchNmbr 0, SelectOneItem its roster entry): printed job sheets, the paging file
    // or, for one line, the clipboard; then offers to check the sent lines off.
    void SendTechHisList(int TchNmbr, int SelectOneItem);
    // Prints the shown day's job list, or writes it to file when asked.
    void PrintJobList();
    // Writes the day's jobs (TechRqstd 0) or one technician column's to a chosen file.
    void PrintSchdToFile(int TechRqstd);

    // The dialer for a list line's telephone, and the day of the zone scheduler's
    // calendar while that window shows (invalid otherwise).
    std::function<void(const QString& number)> showDialer;
    QDate zoneSchedulerDate() const;

    // Shows the map in the main window and activates it.
    void showOnMain();
    // The Z key: the zone scheduler for the shown day.
    void openZoneSchedulerForShownDay();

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
    QCalendarWidget* ctrDatePicker = nullptr;
    QLabel* pctDensity = nullptr;
    QLabel* lblNarrate = nullptr;
    QLabel* lblExplain = nullptr;
    QLabel* lblMoveItem = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    MarkToggleResult toggle(MarkToggle which, int line);
    // The day shown anew from the view's source.
    void reloadShownDay();
    void loadPastDay(int direction);
    // Loads the shown day from SchdList, or from the archive in the past-day view.
    void loadFromView(int direction);
    void leavePastDay();
    void setBackground();
    // Opens the technician list at the marker of the entry; `point` follows the press's
    // progress points through the opening.
    void openTechListAt(int entry, double pressY, QString& point);
    // The main window's way of adding history lines, which keeps the jobs window's edits.
    JobHistoryAdder historyAdder() const;
    // Hides lstTechs; a re-assignment left without a technician keeps its old marks.
    void closeTechList();
    std::function<void()> reloadWhenClosed();
    void openListLineRight(int Shift, int entry);
    void openCalendar(double left, double top, bool besideLocation);
    void showDensityBox();
    void placeNarration();
    // Runs a map operation with the watch held off, so no reload lands under it.
    template <typename Operation>
    void guarded(Operation operation);
    // Places a child widget at a map point of the current view.
    void placeAtMapPoint(QWidget* widget, double x, double y, double width, double height);

    Station& station_;
    MainWindow* main_ = nullptr;
    QString mainCaption_;
    std::unique_ptr<ImageCanvas> canvas_;
    std::unique_ptr<MapSurface> surface_;
    MapGeometry geometry_;
    DayRoster roster_;
    DayRosterState dayState_;
    bool reloadBusy_ = false;
    int operations_ = 0;
    bool pressBusy_ = false;
    bool listMovedOver_ = false;
    bool preselectPending_ = false;
    bool calendarBesideLocation_ = false;
    bool timeBoxKeyDown_ = false;
    std::array<double, 24> density_{};
    int activations_ = 0;
    // The child window that was active when the map was shown: it is active again
    // when the map closes, so the windows stand as they stood before.
    QPointer<QMdiSubWindow> activeBeforeShown_;
    // What a re-assignment question changed on a marker's entry, given back when the
    // technician list closes without a choice.
    struct PendingReassignment {
        int entry = 0;
        QString defOrTnt;
        QString mark;
    } reassignment_;
    bool keyConsumed_ = false;
    RouteRGB routeRGB_{};
    MapLayerCache layer_;
};

// The map window of the main window, made and loaded on first use.
frmMap& MapFormOf(MainWindow& main, Station& station);
// F5, the toolbar's F5 and the menu item mnuMp show the map.
void InstallDispatchMap(MainWindow& main, Station& station);
// Start-up's loading of the map window; a failure is told with the density chart's
// messages and start-up goes on.
// Returns the map window, nullptr when it could not be loaded.
frmMap* LoadDispatchMapAtStartup(MainWindow& main, Station& station);

class CallsheetWindowSet;
// After the settings form saved the local or network values: the loaded map window
// takes the technicians and their colours again.
void ReloadMapTechValues();
// Makes the settings form's saves reload them (Station::technicianValuesSaved).
void ReloadMapTechValuesOnSettingsSave(Station& station);

} // namespace wf
