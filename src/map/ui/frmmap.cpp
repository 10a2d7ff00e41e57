/*
 * Shows the day's jobs on a map and connects the keys, lists, calendar and reload timer that work
 * on it. Drawing goes through surface_ onto the image in canvas_, and update() then has paintEvent
 * copy that image to the window. Many methods pass the form's shared state (station_, geometry_,
 * roster_ and dayState_) to a free function of the same name in wf and then refresh the picture.
 * When a list operation reports a reload, the day is drawn again, because the old picture no
 * longer matches the roster. The timer runs only while the form is shown and skips its tick while
 * a map operation is open.
 */
#include "map/ui/frmmap.h"

#include "core/errors.h"
#include "core/station.h"
#include "core/numbers.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "files/timeframes.h"
#include "shell/ui/formrequests.h"
#include "shell/ui/mainwindow.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace wf {

namespace {

QFont mapControlFont(double size)
{
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(size);
    return font;
}

} // namespace

TimeEntryBox::TimeEntryBox(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cboTimeEnter"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("cboTimeEnter_edit"));
    list = new QListWidget(this);
    list->setObjectName(QStringLiteral("cboTimeEnter_list"));
    layout->addWidget(edit);
    layout->addWidget(list);
    // Set on the container, the font passes down to the edit line and the list, as Qt children
    // inherit their parent's font.
    setFont(mapControlFont(8.25));
}

QString TimeEntryBox::text() const
{
    return edit->text();
}

void TimeEntryBox::setText(const QString& text)
{
    edit->setText(text);
}

// surface_ draws on *canvas_, so canvas_ has to be declared before it in the class: members are
// initialised in the order of their declaration, not of this list.
frmMap::frmMap(Station& station, QWidget* parent)
    : Form(parent)
    , station_(station)
    , canvas_(std::make_unique<ImageCanvas>(DesignWidth, DesignHeight, PaletteColor(15)))
    , surface_(std::make_unique<MapSurface>(*canvas_, PaletteColor(15)))
{
    setObjectName(QStringLiteral("frmMap"));
    setTwipsGeometry(0, 0, DesignWidth, DesignHeight);
    canvas_->setFont(CanvasFont{QStringLiteral("MS Sans Serif"), 9.75});
    // paintEvent covers the whole widget with the image, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    lstTechs = new QListWidget(this);
    lstTechs->setObjectName(QStringLiteral("lstTechs"));
    QFont listFont(mapFontFamily(QStringLiteral("MS Sans Serif")));
    listFont.setPointSizeF(8.25);
    lstTechs->setFont(listFont);
    placeTwips(lstTechs, 0, 450, 1410, 255);
    lstTechs->hide();

    cboTimeEnter = new TimeEntryBox(this);
    placeTwips(cboTimeEnter, 45, 1170, 1140, 570);
    cboTimeEnter->hide();

    lblExplain = new QLabel(QStringLiteral("schedule for TODAY"), this);
    lblExplain->setObjectName(QStringLiteral("lblExplain"));
    lblExplain->setFont(mapControlFont(8.25));
    lblExplain->setAlignment(Qt::AlignCenter);
    lblExplain->setWordWrap(true);
    placeTwips(lblExplain, 45, 765, 1140, 420);
    lblExplain->hide();

    lblMoveItem = new QLabel(this);
    lblMoveItem->setObjectName(QStringLiteral("lblMoveItem"));
    lblMoveItem->setFont(mapControlFont(8.25));
    lblMoveItem->setAutoFillBackground(true);
    lblMoveItem->setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid black; }"));
    placeTwips(lblMoveItem, 3465, 540, 2940, 210);
    lblMoveItem->hide();

    ctrDatePicker = new QCalendarWidget(this);
    ctrDatePicker->setObjectName(QStringLiteral("ctrDatePicker"));
    // The month calendar as the date picker shows it: US day names from Sunday, no week
    // numbers, so that the columns have room for "Wed".
    ctrDatePicker->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    ctrDatePicker->setFirstDayOfWeek(Qt::Sunday);
    ctrDatePicker->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    ctrDatePicker->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    placeTwips(ctrDatePicker, 720, 4230, 3330, 2820);
    ctrDatePicker->hide();
    connect(ctrDatePicker, &QCalendarWidget::clicked, this, &frmMap::ctrDatePicker_DateClick);

    pctDensity = new QLabel(this);
    pctDensity->setObjectName(QStringLiteral("pctDensity"));
    pctDensity->setFrameShape(QFrame::Box);
    pctDensity->hide();

    lblNarrate = new QLabel(this);
    lblNarrate->setObjectName(QStringLiteral("lblNarrate"));
    lblNarrate->setFont(mapControlFont(19.5));
    lblNarrate->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    lblNarrate->setAlignment(Qt::AlignCenter);
    lblNarrate->setWordWrap(true);
    placeTwips(lblNarrate, -2430, 1485, 8655, 540);
    lblNarrate->hide();

    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    formEvents().keyUp = [this](int& KeyCode, int Shift) { Form_KeyUp(KeyCode, Shift); };
    // A key the map acted on and consumed types nothing and travels no further.
    formEvents().keyPress = [this](int& KeyAscii) {
        if (keyConsumed_)
            KeyAscii = 0;
        // The flag holds for one key press. Left set, it would swallow the next key too.
        keyConsumed_ = false;
    };
    // Return accepts the time like a double click, and Up and Down move through the list while the
    // focus stays in the edit line. KeyCode is passed by reference, and 0 reports the key as used.
    on(cboTimeEnter->edit).keyDown = [this](int& KeyCode, int) {
        timeBoxKeyDown_ = true;
        if (KeyCode == vk::Return) {
            KeyCode = 0;
            cboTimeEnter_DblClick();
        } else if (KeyCode == vk::Up || KeyCode == vk::Down) {
            cboTimeEnter_MoveInList(KeyCode == vk::Up ? -1 : 1);
            // Cleared only after the move, because the direction is read from KeyCode.
            KeyCode = 0;
        }
    };
    on(cboTimeEnter->edit).keyUp = [this](int&, int) { timeBoxKeyDown_ = false; };
    connect(cboTimeEnter->list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { cboTimeEnter_Click(item->text()); });
    connect(lstTechs, &QListWidget::itemClicked, this, [this] { lstTechs_MouseUp(); });
    // Mouse moves arrive even when no button is pressed.
    setMouseTracking(true);

    tmrReload = new QTimer(this);
    tmrReload->setObjectName(QStringLiteral("tmrReload"));
    // Every 10 seconds. The timer is not started here but in showEvent.
    tmrReload->setInterval(10000);
    connect(tmrReload, &QTimer::timeout, this, &frmMap::tmrReload_Timer);
}

frmMap::~frmMap() = default;

void frmMap::SetRGBcolors()
{
    // The wf:: is needed: inside the class the plain name means this method, which would call
    // itself without end. The same holds for the other methods named like the free function they
    // call.
    routeRGB_ = wf::SetRGBcolors();
}

void frmMap::LoadTechValues()
{
    const QStringList names = wf::LoadTechValues(roster_, geometry_, station_.techs, station_.local.StationDeskNumber);
    lstTechs->clear();
    lstTechs->addItems(names);
    // The list is placed again after each load, since its height depends on the number of
    // technicians.
    placeTwips(lstTechs, 0, 450, 1410, TechListHeight(geometry_.TchQty));
}

bool frmMap::LoadMapInstrctns()
{
    // A map that fails to load leaves the kept view, the drawn layer and the technician list as
    // they were.
    if (!wf::LoadMapInstrctns(station_, geometry_))
        return false;
    // A view kept for the next activation belongs to the map it was kept on: another
    // map loads its own day (none on a client's map) when it is shown.
    KeepViewOnActivate = false;
    // The layer was drawn from the former geometry and must be built anew. The technicians follow
    // last, because loading them uses the geometry just read.
    layer_.invalidate();
    LoadTechValues();
    return true;
}

void frmMap::SetViewOrigin()
{
    // The origin links map and window coordinates: placeAtMapPoint subtracts it and
    // MoveItmPosRltvToTchLst adds it. Controls already placed do not move with it and have to be
    // placed again.
    surface_->setOrigin(ViewOriginX(geometry_, ViewHrz), ViewOriginY(geometry_, ViewVrt));
}

void frmMap::ClearMap()
{
    surface_->clear();
    update();
}

void frmMap::DrawMapInstructions()
{
    layer_.draw(*surface_, geometry_, station_.local.ShowRangeLines);
    update();
}

void frmMap::DrawJobMarkers()
{
    wf::DrawJobMarkers(*surface_, roster_, routeRGB_);
    update();
}

void frmMap::DrawMiniMap()
{
    wf::DrawMiniMap(*surface_, geometry_, roster_, station_.local.ShowMiniMap);
    update();
}

void frmMap::PaintOverview()
{
    wf::PaintOverview(*surface_, geometry_, roster_, routeRGB_, station_.local.ShowRangeLines);
    update();
}

void frmMap::DrawGridLines()
{
    wf::DrawGridLines(*surface_, geometry_);
    GridShown = true;
    update();
}

void frmMap::LoadDayFromCurrentList()
{
    wf::LoadDayFromCurrentList(station_, geometry_, roster_, dayState_);
}

PastDayLoad frmMap::LoadDayFromArchive(int direction)
{
    return wf::LoadDayFromArchive(station_, geometry_, roster_, dayState_, direction);
}

bool frmMap::ReloadIfChanged(bool force)
{
    // The result tells whether the day was reloaded. Without a reload the picture still fits the
    // roster and is left alone.
    if (!ReloadDayIfChanged(station_, geometry_, roster_, dayState_, force))
        return false;
    RepaintDay();
    return true;
}

WriteBack frmMap::WriteListBackToFile()
{
    const WriteBack result = wf::WriteListBackToFile(station_, geometry_, roster_, dayState_, historyAdder());
    if (result.reloaded)
        RepaintDay();
    return result;
}

Resequence frmMap::RewriteWithNewSeqence(const QString& TchWhsLst, float RltvPos)
{
    const Resequence result =
        wf::RewriteWithNewSeqence(station_, geometry_, roster_, dayState_, DragEntry, TchWhsLst, RltvPos);
    // Repaints whatever the outcome, unlike WriteListBackToFile, which repaints only after a
    // reload.
    RepaintDay();
    return result;
}

void frmMap::tmrReload_Timer()
{
    // Timers run inside the modal loops of questions: a tick while a map operation is
    // open waits for the next one, so the roster never changes under it.
    if (reloadBusy_ || operations_ > 0 || !dayState_.ShownDate.isValid() || !isVisible() || dayState_.PastDayView)
        return;
    // Telling an error below can run timers too, so the flag keeps a second tick from starting a
    // reload inside the first.
    reloadBusy_ = true;
    try {
        if (ReloadDayIfChanged(station_, geometry_, roster_, dayState_, false, false)) {
            Sound::Beep();
            DrawRoutes();
        }
    } catch (const FileError& error) {
        // The timer keeps running after a file error, so the next tick tries again.
        station_.env.dialogs->tell(MapWatchErrorMessage(error.number(), error.description()));
    }
    reloadBusy_ = false;
}

void frmMap::setMainCaption(const QString& caption)
{
    // The caption is remembered even when there is no main window to show it.
    mainCaption_ = caption;
    if (main_)
        main_->setWindowTitle(caption);
}

// Closes the list and puts the two saved values back into the entry being reassigned, which undoes
// a reassignment that was not carried through. DrawRoutes calls this as well, so code that wants
// to keep the changed values must clear reassignment_ before redrawing. The range check passes
// over an entry the roster does not have.
void frmMap::closeTechList()
{
    lstTechs->hide();
    const int e = reassignment_.entry;
    if (e >= 1 && e <= roster_.RstrQty) {
        roster_.entries[size_t(e)].RstrDefOrTnt = reassignment_.defOrTnt;
        roster_.entries[size_t(e)].RstrMark = reassignment_.mark;
    }
    reassignment_ = {};
}

void frmMap::DrawRoutes()
{
    // Comes first so that the drawing below shows the restored entry.
    closeTechList();
    RoutesView view;
    view.shownDate = dayState_.ShownDate;
    view.viewHrz = ViewHrz;
    view.viewVrt = ViewVrt;
    view.showRangeLines = station_.local.ShowRangeLines;
    view.showMiniMap = station_.local.ShowMiniMap;
    view.lists = TechListOptions{station_.local.ShowMileageEstimates, MilesKeyHeld, dayState_.PastDayView};
    view.pastDayCaption = PastDayCaption;
    setMainCaption(wf::DrawRoutes(*surface_, layer_, geometry_, station_.map, roster_, routeRGB_, view));
    // The open time box and chart are set up again, since the view or the day they belong to may
    // have changed.
    if (cboTimeEnter->isVisible())
        DisplayScheduleSetup();
    if (pctDensity->isVisible())
        ShowDensityChart();
    update();
}

void frmMap::DrawTechJobList()
{
    wf::DrawTechJobList(*surface_, geometry_, roster_, routeRGB_,
                        TechListOptions{station_.local.ShowMileageEstimates, MilesKeyHeld, dayState_.PastDayView});
    update();
}

std::optional<ListDropPlace> frmMap::MoveItmPosRltvToTchLst() const
{
    if (!lblMoveItem->isVisible())
        return std::nullopt;
    // Takes the centre of the dragged label from pixels to twips and adds the origin to get a map
    // position. At 15 twips a pixel, a label 196 pixels wide at x = 100 has its centre at 198, or
    // 2970 twips; with an origin of 5000 that is 7970.
    const QRect r = lblMoveItem->geometry();
    const double cx = (r.x() + r.width() / 2.0) * TwipsPerPixel + surface_->originX();
    const double cy = (r.y() + r.height() / 2.0) * TwipsPerPixel + surface_->originY();
    return wf::MoveItmPosRltvToTchLst(geometry_, roster_, cx, cy);
}

void frmMap::placeAtMapPoint(QWidget* widget, double x, double y, double width, double height)
{
    placeTwips(widget, x - surface_->originX(), y - surface_->originY(), width, height);
}

void frmMap::DisplayScheduleSetup()
{
    cboTimeEnter->hide();
    lblExplain->hide();
    cboTimeEnter->setText(QString());
    QStringList frames;
    // The fallback height can use the size of frames because, since C++17, the object of a call is
    // evaluated before its arguments, so the list is filled by then.
    const int listHeight = LoadTimeFrames(frames, station_).value_or(TimeFrameListHeight(int(frames.size())));
    cboTimeEnter->list->clear();
    cboTimeEnter->list->addItems(frames);
    const double width = 1140;
    const double height = 570 + listHeight + 500;
    // Entry 0 lies outside the day's lines, which start at 1, and gives the map position for the
    // box.
    const RosterEntry& at = roster_.entries[0];
    double top = at.RstrY;
    // A box that would pass the foot of the view opens upwards instead. With RstrY 9000, a height
    // of 2070 and a view ending at 10000, the foot would be at 11070, so top becomes 9000 - 2070 +
    // 300 = 7230 and the box ends at 9300.
    if (top + height > surface_->originY() + MapGeometry::DesignHeight)
        top = at.RstrY - height + 300;
    placeAtMapPoint(cboTimeEnter, at.RstrX, top, width, height);
    lblExplain->setText(ScheduleSetupCaption(dayState_.ShownDate, station_.env.clock->today()));
    // The caption is 420 high and starts 420 above the box, so it sits directly on top of it.
    placeAtMapPoint(lblExplain, at.RstrX, top - 420, width, 420);
    cboTimeEnter->show();
    lblExplain->show();
    cboTimeEnter->raise();
    lblExplain->raise();
    if (!station_.DefaultTimeFrame.isEmpty()) {
        cboTimeEnter->setText(station_.DefaultTimeFrame);
        // Selected so that the first key typed replaces the default time.
        cboTimeEnter->edit->selectAll();
    }
    cboTimeEnter->edit->setFocus();
}

MarkToggleResult frmMap::toggle(MarkToggle which, int line)
{
    // The callback redraws just the mark of the line it is given. If writing back reloaded the
    // list, that is not enough, as the lines themselves may differ, so the routes are drawn in
    // full.
    const MarkToggleResult result = ToggleMark(
        station_, geometry_, roster_, dayState_, which, line,
        [this](int n) {
            DrawListLineMark(*surface_, roster_, routeRGB_, n);
            update();
        },
        historyAdder());
    if (result.writeBack.reloaded)
        DrawRoutes();
    update();
    return result;
}

JobHistoryAdder frmMap::historyAdder() const
{
    // Without a main window the callers get an empty adder.
    return main_ ? main_->formRequests().jobHistoryAdder(station_) : JobHistoryAdder{};
}

void frmMap::OpenJobForInvoice(const QString& invoice)
{
    const std::optional<double> number = ConvertToNumber(invoice);
    if (!number) {
        station_.env.dialogs->tell(InvalidInvoiceMessage());
        return;
    }
    // The range is tested before the rounding and the cast, so showJob is reached only with a
    // number that fits qint32; 1234.6 asks for job 1235. A missing main window, a number out of
    // range and a job that cannot be shown all end in the same message.
    if (!main_ || !(*number >= 1 && *number <= 2147483647.0) ||
        !main_->formRequests().showJob(station_, qint32(std::lround(*number)), this)) {
        station_.env.dialogs->tell(JobNotFoundMessage());
        return;
    }
    // Set only after the job was shown, so a failed attempt does not affect the next activation.
    KeepViewOnActivate = true;
}

void frmMap::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    tmrReload->start();
}

void frmMap::hideEvent(QHideEvent* event)
{
    tmrReload->stop();
    Form::hideEvent(event);
}

void frmMap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Nothing is drawn anew here; the image is scaled to the widget if their sizes differ.
    painter.drawImage(rect(), canvas_->image());
}

void ReloadMapTechValues()
{
    // Does nothing when no map form is loaded, as qobject_cast of a null pointer gives null.
    if (auto* map = qobject_cast<frmMap*>(Form::findLoaded(QStringLiteral("frmMap"))))
        map->LoadTechValues();
}

void ReloadMapTechValuesOnSettingsSave(Station& station)
{
    // The callback holds no pointer to a form but looks the map up when it runs, so it stays valid
    // after a map has been closed and another opened.
    station.technicianValuesSaved = [] { ReloadMapTechValues(); };
}

} // namespace wf
