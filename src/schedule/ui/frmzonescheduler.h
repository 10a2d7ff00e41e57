#pragma once

#include "platform/ui/form.h"
#include "schedule/zoneloads.h"

#include <QDate>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QCalendarWidget;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;

namespace wf {

class CallsheetWindowSet;
class ImageCanvas;
class Station;
class MainWindow;

// The zone scheduler: for one day, a column per service zone as wide as its share of
// the capacity, with its capacity, its full-load mark and a bar of the jobs booked;
// the day's totals and the percentage of the system loaded; the insertion of an
// appointment for the chosen day into the window that asked; and the planner of the
// capacities per weekday and of the overrides of the next 14 days.
class frmZoneScheduler : public Form {
    Q_OBJECT
public:
    static constexpr int FormHeight = 6900;
    // The graph frame bxContainer.
    static constexpr int FrameLeft = 1170, FrameTop = 2700, FrameWidth = 14010, FrameHeight = 4020;

    frmZoneScheduler(Station& station, MainWindow* main, QWidget* parent = nullptr);
    ~frmZoneScheduler() override;

    // Shows the loads of the zone named in brackets in CllngBx for DateRequested (an
    // invalid date: today), and inserts the chosen day into TrgtBx (or through the
    // schedule list, for the jobs-current window) unless NotForInsertion.
    void ShowForRequest(QWidget* CllngFrm, QWidget* CllngBx, QWidget* TrgtBx, bool NotForInsertion,
                        const QDate& DateRequested);

    void LoadQtysAsSetForDay();
    void LoadGraphs();
    void ResizeGraphs();
    void LoadQtysFrmSchdList();
    void ShowActualAsPerDaySelected();
    void ShowOrHideVisuals(bool ShowOrHide);
    // Fills the planner's grids from the two files' contents, as read.
    void LoadValsToText(const QByteArray& zoneLoads, const QByteArray& exceptionsContent);
    void GetMatchingPositions(int DfltPos, int& MtchdPos1, int& MtchdPos2) const;

    // Handlers.
    void MonthView1_DateClick(const QDate& DateClicked);
    void cmdInsert_Click();
    void cmdShowPlanner_Click();
    void UpDown1_Change();
    void txtDfltQty_Change(int Index);
    void txtPlnndQty_Change(int Index);
    void cmdOkay_Click();
    void cmdCancelPlanner_Click();
    void Timer1_Timer();
    void Timer2_Timer();

    // The day shown and the values of the last redraw.
    QDate shownDay() const;
    int zoneCount() const { return capacity_.ZoneLoadsZoneCount; }
    const ZoneDayCapacity& capacity() const { return capacity_; }
    const ZoneActualLoads& loads() const { return loads_; }
    const ZoneGraphLayout& layout() const { return layout_; }
    // The bar of zone z (1-based) as drawn: its rectangle in twips and its fill.
    struct Bar {
        int left = 0, top = 0, width = 0, height = 0;
        qint64 colour = BarGreen;
        bool shown = false;
    };
    const Bar& bar(int zone) const { return bxShowLoad[size_t(zone)]; }
    // The quantities block as drawn, and the whole window's drawing surface.
    const ImageCanvas& quantitiesImage() const { return *qtysCanvas_; }
    const ImageCanvas& graphImage() const { return *graphCanvas_; }
    bool isOverride(int plannedIndex) const;
    bool plannerShown() const;
    // The insert button's caption as shown.
    QString insertCaption() const;

    int RequestedZone = 0;
    bool PlannerChanged = false;
    bool PlannerLoading = false;
    qint64 BlinkColour = BarGreen;
    bool BlinkDimmed = false;
    // Answers the demonstration loads' random numbers in tests; none: the generator.
    std::function<double()> demonstrationRandom;

    QCalendarWidget* MonthView1 = nullptr;
    ControlArray<QLabel> lblMiscelaneous;  // 0 .. 5
    QLabel* pctShowQtys = nullptr;
    QPushButton* cmdShowPlanner = nullptr;
    QPushButton* cmdInsert = nullptr;
    ControlArray<QLabel> lblLoadLevels;  // 0, 1
    ControlArray<QLabel> lblMaxLoads, lblFullLoads, lblZoneTitles, lblQtyOfItems;
    QFrame* pctPlanner = nullptr;
    QSpinBox* UpDown1 = nullptr;
    QLabel* lblZoneQty = nullptr;
    ControlArray<QLineEdit> txtDfltQty;   // 7r + d - 7
    ControlArray<QLineEdit> txtPlnndQty;  // 14r + m - 14
    ControlArray<QLabel> lblZones, lblZonesP, lblDaysDefault, lblDaysPlnnd;
    QPushButton* cmdOkay = nullptr;
    QPushButton* cmdCancelPlanner = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void Form_KeyDown(int& KeyCode, int Shift);
    void MonthView1_KeyUp(int& KeyCode, int Shift);
    void moveDay(int days);
    void insertForDay(const QDate& day);
    bool passOverBookingWarnings();
    void drawGraph();
    void drawQuantities();
    void rebuildPlannerGrids(int rows);
    // The grids rebuilt for this many zones from the files; false (told) when a file
    // could not be read, the grids and their count then left as they were.
    bool loadPlannerRows(int rows);
    void clearPlannerGrids();
    void hidePlanner();
    bool savePlanner();
    void tellProblems();
    void tellError(const class FileError& error);
    QLabel* makeGraphLabel(const QLabel* tmpl, int index);

    Station& station_;
    MainWindow* main_ = nullptr;
    QPointer<QWidget> CllngFrm_, CllngBx_, TrgtBx_;
    ZoneDayCapacity capacity_;
    int plannerRows_ = 0;  // the zone rows the planner's grids hold
    ZoneActualLoads loads_;
    ZoneGraphLayout layout_;
    std::vector<Bar> bxShowLoad = std::vector<Bar>(13);
    int graphZones_ = 0;  // graph elements made so far (zones 1 to this)
    bool visualsShown_ = true;
    QString percentText_;
    QStringList toldProblems_;
    std::unique_ptr<ImageCanvas> graphCanvas_;
    std::unique_ptr<ImageCanvas> qtysCanvas_;
    QLabel* lblInsertCaption_ = nullptr;
    bool timerBusy_ = false;
    bool columnLabelsMade_ = false;
};

// The zone scheduler of the main window, made on first use.
frmZoneScheduler& ZoneSchedulerFormOf(MainWindow& main, Station& station);
// The opener other windows call (the dispatch map's Z key among them).
void ShowZoneSchedulerForRequest(MainWindow& main, Station& station, QWidget* CllngFrm, QWidget* CllngBx,
                                 QWidget* TrgtBx, bool NotForInsertion, const QDate& DateRequested = QDate());
// Shift-F5 and the toolbar's "ZoneSchdlr" button: the loads for the active call sheet
// window, nothing inserted.
void InstallZoneScheduler(MainWindow& main, Station& station);
} // namespace wf
