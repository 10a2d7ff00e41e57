// The dispatch map window's own behaviour: loading and activation, the layers Esc
// closes, the keys, the days, panning, location requests, the density chart and the
// mouse actions over the map.

#include "map/ui/frmmap.h"

#include "shell/ui/textbox.h"
#include "core/asking.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/station.h"
#include "core/text.h"
#include "core/ui/datepicker.h"
#include "core/ui/placement.h"
#include "customers/grid.h"
#include "map/gridplacement.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "platform/ui/keys.h"
#include "schedule/schedulerequests.h"
#include "files/timeframes.h"
#include "shell/globalkeys.h"
#include "files/stafftables.h"
#include "shell/ui/formrequests.h"
#include "shell/ui/mainwindow.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace wf {

namespace {

// Counts a map operation as open for the watch while it runs.
struct OperationOpen {
    // Refers to the map's operations_. It is a count and not a flag because operations nest: a
    // press that starts a sort holds it at 2, and only the outermost end brings it back to 0.
    int& count;
    explicit OperationOpen(int& c) : count(c) { ++count; }
    ~OperationOpen() { --count; }
    // A copy would lower the count a second time without having raised it.
    OperationOpen(const OperationOpen&) = delete;
    OperationOpen& operator=(const OperationOpen&) = delete;
};

// The box may be gone by now, since the request keeps it in a QPointer that turns null when the
// widget is destroyed; the focus is set only on a box that still exists.
void setBoxText(QWidget* box, const QString& text)
{
    WriteBoxText(box, text);
    if (box)
        box->setFocus();
}

// The values are separate bits, so mouseMoveEvent can join the held buttons: left and middle
// together give 5. A press or release passes a single value, and a button not listed gives 0.
int mouseButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// Joins the modifiers into one mask. The handlers mostly compare it for equality, so Ctrl+Shift is
// neither the Ctrl nor the Shift action.
int shiftOf(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? ShiftMask : 0) | (modifiers & Qt::ControlModifier ? CtrlMask : 0) |
           (modifiers & Qt::AltModifier ? AltMask : 0);
}

// Height of one row of lstTechs in map units. A pointer 400 units below the list's top is on row
// 2, since 400 / 195 cuts to 2.
constexpr int TechListLine = 195;

} // namespace

template <typename Operation>
void frmMap::guarded(Operation operation)
{
    // The count goes back down when this leaves scope, also when the operation throws a FileError.
    OperationOpen open(operations_);
    operation();
}

void frmMap::Form_Load()
{
    LoadMapInstrctns();
    SetRGBcolors();
    const double w = DesignWidth / 2.0;
    const double h = DesignHeight / 3.0;
    // The box takes the right half and the bottom third of the design screen. ShowDensityChart
    // draws to the box's size, so the box must be placed before the first chart.
    placeTwips(pctDensity, w, DesignHeight - h, w, h);
}

// Picks the colour from the past-day view and the solo route, the solo route winning over the day.
// It changes only the surface's setting, so callers set both states first and repaint afterwards
// with DrawRoutes.
void frmMap::setBackground()
{
    qint64 colour = PaletteColor(dayState_.PastDayView ? 11 : 15);
    if (roster_.SoloRouteTech != 0)
        colour = RGB(248, 248, 248);
    surface_->setBackColour(colour);
}

void frmMap::Form_Activate()
{
    // showOnMain compares this count to learn whether showing the window has already activated it.
    ++activations_;
    if (main_)
        main_->EnterFullFormMode();
    // Each flag serves one activation and is cleared as it is used. A reload asked for wins over a
    // kept view; with neither set, the map starts afresh on today or the zone scheduler's day, at
    // the home view.
    if (ReloadOnActivate) {
        ReloadOnActivate = false;
        reloadShownDay();
    } else if (KeepViewOnActivate) {
        KeepViewOnActivate = false;
    } else {
        dayState_.PastDayView = false;
        PastDayCaption.clear();
        lblNarrate_Change(QString());
        dayState_.ShownDate = station_.env.clock->today();
        // An open zone scheduler's day wins over today, so both windows show the same day.
        if (const QDate day = zoneSchedulerDate(); day.isValid())
            dayState_.ShownDate = day;
        ViewHrz = 0;
        ViewVrt = 0;
        SetViewOrigin();
        setBackground();
        guarded([this] { LoadDayFromCurrentList(); });
        ViewHrz = geometry_.HomeHrz;
        ViewVrt = geometry_.HomeVrt;
        if (roster_.RqstdLocationShown) {
            // A reference that yields no map position falls back to a default MapPoint instead of
            // stopping the activation.
            const MapPoint at =
                GridToMapPosition(geometry_, RqstdPage, RqstdPart2, RqstdPart3).value_or(MapPoint{});
            // Entry 0 is kept for the requested location; the day's jobs start at entry 1.
            roster_.entries[0].RstrX = at.x;
            roster_.entries[0].RstrY = at.y;
            // The view was just set to home, so this moves on from there to bring the requested
            // point in.
            BringPointIntoView(geometry_, at, ViewHrz, ViewVrt);
        } else {
            roster_.entries[0].RstrX = 0;
            roster_.entries[0].RstrY = 0;
        }
    }
    DrawRoutes();
}

// Looks at which window took over and leaves a flag for the next Form_Activate. Returning from the
// schedule list must reload, since the list may have been edited there.
void frmMap::Form_Deactivate()
{
    if (!main_)
        return;
    QMdiSubWindow* now = main_->mdiArea()->activeSubWindow();
    if (now && now->widget() && now->widget()->windowTitle().compare(QLatin1String("Schedule List"), Qt::CaseInsensitive) == 0)
        ReloadOnActivate = true;
    // The demonstration's narration bar coming up over the map: when it goes, the map
    // comes back with the day and the view it showed.
    if (now && now->widget() && now->widget()->objectName() == QLatin1String("frmNarrate") && main_->values.DemoRunning)
        KeepViewOnActivate = true;
}

// Closes one layer for each call, the first open one in this order, and then repaints. With no
// layer open it hides the map and returns without repainting. cboTimeEnter_DblClick relies on
// this: one call closes the time entry, a second one the map.
void frmMap::DoExit()
{
    if (ctrDatePicker->isVisible()) {
        ctrDatePicker->hide();
    } else if (pctDensity->isVisible()) {
        pctDensity->hide();
    } else if (roster_.SoloRouteTech != 0) {
        // Cleared before setBackground, which would otherwise keep the solo route's colour.
        roster_.SoloRouteTech = 0;
        setBackground();
    } else if (cboTimeEnter->isVisible()) {
        cboTimeEnter->hide();
        lblExplain->hide();
    } else if (lstTechs->isVisible()) {
        closeTechList();
    } else {
        // The window that was active before the map was shown stands in front again:
        // it takes the activation before the map goes, so that the focus does not
        // pass on to whichever window comes next and bring that one forward.
        QMdiSubWindow* earlier = activeBeforeShown_;
        // The pointer serves one closing only; the next showing from hidden records its own
        // window.
        activeBeforeShown_ = nullptr;
        // The window may have been closed, hidden or minimized meanwhile, or be the map's own
        // frame; then the focus is placed by hand further down.
        const bool backToEarlier =
            main_ && earlier && earlier != parentWidget() && earlier->isVisible() && !earlier->isMinimized();
        if (backToEarlier)
            main_->mdiArea()->setActiveSubWindow(earlier);
        Hide();
        // The map sits in a sub-window frame that is hidden separately; an empty frame would
        // otherwise stay in the area.
        if (QWidget* frame = parentWidget(); frame && qobject_cast<QMdiSubWindow*>(frame))
            frame->hide();
        // The request ends with the showing, so F1 and a later activation no longer treat it as
        // current.
        roster_.RqstdLocationShown = false;
        if (main_) {
            // Otherwise the keys go back to the window under the map.
            QWidget* focus = QApplication::focusWidget();
            // The focus moves only if nothing has it or it is still inside the map. A widget
            // elsewhere that already took the keys keeps them.
            if (!backToEarlier && (!focus || focus == this || isAncestorOf(focus))) {
                if (Form* sheet = main_->activeCallsheetWindow())
                    sheet->setFocus();
                else
                    main_->setFocus();
            }
            main_->LeaveFullFormMode();
            setMainCaption(main_->ZeriDudideMode() ? QStringLiteral("Wrenfield, ZeriDudide Mode")
                                                   : QStringLiteral("Wrenfield"));
        }
        return;
    }
    DrawRoutes();
}

void frmMap::SendSortCommand()
{
    if (!main_)
        return;
    guarded([this] {
        ClearMap();
        main_->formRequests().sortScheduleList(station_, [this] {
            reloadShownDay();
            // Taken after the sort and the reload, so that the sort's own rewriting of SchdList is
            // not taken for a change by someone else at the next check.
            dayState_.SchdListStamp = TakeFileStamp(station_.paths.SchdListPath);
        });
    });
}

// Direction 0 asks for the shown day itself, without stepping to a neighbour.
void frmMap::reloadShownDay()
{
    loadFromView(0);
    DrawRoutes();
}

// PastDayView alone decides the source, so callers must set it and ShownDate before calling. The
// direction matters only to the archive.
void frmMap::loadFromView(int direction)
{
    guarded([this, direction] {
        if (dayState_.PastDayView)
            loadPastDay(direction);
        else
            LoadDayFromCurrentList();
    });
}

// Ends the archive view without loading anything or changing ShownDate; the caller does both. The
// flag falls before setBackground, which reads it.
void frmMap::leavePastDay()
{
    dayState_.PastDayView = false;
    PastDayCaption.clear();
    lblNarrate_Change(QString());
    setBackground();
}

void frmMap::loadPastDay(int direction)
{
    // The time entry schedules a job on the shown day, and the archive is not edited, so it closes
    // with its explanation.
    cboTimeEnter->hide();
    lblExplain->hide();
    const PastDayLoad load = LoadDayFromArchive(direction);
    PastDayCaption = load.caption;
    lblNarrate_Change(load.narration);
}

void frmMap::PreviousDay()
{
    const QDate today = station_.env.clock->today();
    // Only the step back from today enters the archive view. With today the 10th and the 12th
    // shown, two steps lead through the 11th to the 10th from the current list, and the third
    // shows the 9th from the archive.
    if (dayState_.ShownDate == today) {
        dayState_.PastDayView = true;
        setBackground();
    }
    dayState_.ShownDate = dayState_.ShownDate.addDays(-1);
    loadFromView(-1);
    DrawRoutes();
}

void frmMap::NextDay()
{
    const QDate today = station_.env.clock->today();
    // The step from yesterday to today leaves the archive view. With today the 10th, going from
    // the 8th to the 9th still reads the archive, and the next step reads the current list.
    if (dayState_.ShownDate == today.addDays(-1)) {
        leavePastDay();
    }
    dayState_.ShownDate = dayState_.ShownDate.addDays(1);
    loadFromView(1);
    DrawRoutes();
}

void frmMap::BackToToday()
{
    leavePastDay();
    dayState_.ShownDate = station_.env.clock->today();
    // leavePastDay has just cleared the view flag, so the current list is read directly.
    guarded([this] { LoadDayFromCurrentList(); });
    DrawRoutes();
}

// Takes a position in map units and subtracts the view's origin to place the calendar in the
// window. A caller that wants a fixed place on the screen must add the origin first, as the C key
// does.
void frmMap::openCalendar(double left, double top, bool besideLocation)
{
    calendarBesideLocation_ = besideLocation;
    placeTwips(ctrDatePicker, left - surface_->originX(), top - surface_->originY(), 3330, 2820);
    ctrDatePicker->show();
    ctrDatePicker->raise();
}

void frmMap::ctrDatePicker_DateClick(const QDate& day)
{
    ctrDatePicker->hide();
    if (dayState_.ShownDate == station_.env.clock->today().addDays(-1)) {
        leavePastDay();
    }
    dayState_.ShownDate = day;
    loadFromView(1);
    DrawRoutes();
    // A calendar opened from the requested location goes on to the time entry for the chosen day;
    // one opened with the C key ends here.
    if (calendarBesideLocation_)
        DisplayScheduleSetup();
}

void frmMap::lblNarrate_Change(const QString& caption)
{
    lblNarrate->setText(caption);
    lblNarrate->setVisible(!caption.isEmpty());
    // Placed after the text is set, because the position depends on the size the text needs.
    if (!caption.isEmpty())
        placeNarration();
}

// With the density chart open the label gets a smaller font and sits at a quarter of the free
// height instead of half. With 8000 units free its top is at 2000 instead of 4000, farther from
// the chart at the bottom.
void frmMap::placeNarration()
{
    const bool withChart = pctDensity->isVisible();
    QFont font = lblNarrate->font();
    font.setPointSizeF(withChart ? 15 : 23);
    lblNarrate->setFont(font);
    const int divisor = withChart ? 4 : 2;
    // The width is fixed before adjustSize, so that the height read below belongs to the final
    // width and font.
    lblNarrate->setFixedWidth(width() * 3 / 4);
    lblNarrate->adjustSize();
    const double h = lblNarrate->height() * double(TwipsPerPixel);
    const double w = lblNarrate->width() * double(TwipsPerPixel);
    lblNarrate->move(twipsToPixels((DesignWidth - w) / 2), twipsToPixels((DesignHeight - h) / divisor));
    lblNarrate->raise();
}

// Setting KeyCode to 0 tells the caller and the program-wide keys below that the key is used up.
// Keys handled without `consume`, such as M or D, are passed on with their code.
void frmMap::Form_KeyDown(int& KeyCode, int Shift)
{
    keyConsumed_ = false;
    // While Space holds the overview, every key is ignored, including the repeats of Space itself,
    // until Form_KeyUp ends it.
    if (OverviewHeld || KeyCode == 0)
        return;
    const bool none = Shift == 0;
    const bool ctrl = Shift == CtrlMask;
    const bool alt = Shift == AltMask;
    const auto consume = [this, &KeyCode] {
        KeyCode = 0;
        keyConsumed_ = true;
    };
    if (none) {
        switch (KeyCode) {
        case vk::Escape:
            DoExit();
            consume();
            break;
        case vk::Space:
            OverviewHeld = true;
            PaintOverview();
            break;
        case vk::F1:
            if (!cboTimeEnter->isVisible() && roster_.RqstdLocationShown)
                DisplayScheduleSetup();
            consume();
            break;
        case 'M':
            // A held key repeats; only the first KeyDown draws, and Form_KeyUp restores the usual
            // drawing.
            if (!MilesKeyHeld) {
                MilesKeyHeld = true;
                DrawTechJobList();
            }
            break;
        case 'D':
            if (pctDensity->isVisible()) {
                pctDensity->hide();
                DrawRoutes();
            } else {
                ShowDensityChart();
            }
            break;
        case 'Z':
            openZoneSchedulerForShownDay();
            break;
        case 'C':
            if (ctrDatePicker->isVisible()) {
                ctrDatePicker->hide();
                DrawRoutes();
            } else {
                ctrDatePicker->setSelectedDate(dayState_.ShownDate);
                // The origin is added because openCalendar subtracts it again, which leaves the
                // calendar centred in the window wherever the map is panned.
                openCalendar((DesignWidth - 3330) / 2.0 + surface_->originX(),
                             (DesignHeight - 2820) / 2.0 + surface_->originY(), false);
            }
            break;
        case 'P':
            Sound::Beep();
            ShowWithReloadedData();
            break;
        case 'T':
            PanningTour();
            consume();
            break;
        case vk::Prior:
            PreviousDay();
            consume();
            break;
        case vk::Next:
            NextDay();
            consume();
            break;
        case vk::Home: PanReaction(QStringLiteral("Hm")); break;
        case vk::End: PanReaction(QStringLiteral("End")); break;
        case vk::Left:
            PanReaction(QStringLiteral("Lt"));
            consume();
            break;
        case vk::Right:
            PanReaction(QStringLiteral("Rt"));
            consume();
            break;
        case vk::Up:
        case vk::Down:
            // With the time entry open, Up and Down are left unconsumed, as they belong to its
            // list.
            if (!cboTimeEnter->isVisible()) {
                PanReaction(KeyCode == vk::Up ? QStringLiteral("Up") : QStringLiteral("Dn"));
                consume();
            }
            break;
        default: break;
        }
    } else if (ctrl && KeyCode == vk::Prior && !dayState_.PastDayView) {
        BackToToday();
        consume();
    } else if (ctrl && KeyCode == vk::Next && dayState_.PastDayView) {
        BackToToday();
        consume();
    } else if (alt && KeyCode == 'P') {
        PrintJobList();
        consume();
    } else if (alt && KeyCode == 'S') {
        SendSortCommand();
        consume();
    }
    if (main_ && !main_->ZeriDudideMode())
        HandleGlobalKeys(this, KeyCode, Shift);
}

// The modifiers are ignored, so releasing Space or M ends the held state even if Shift or Ctrl
// went down meanwhile; otherwise the overview would go on blocking the keys.
void frmMap::Form_KeyUp(int& KeyCode, int)
{
    if (KeyCode == vk::Space && OverviewHeld) {
        OverviewHeld = false;
        DrawRoutes();
    } else if (KeyCode == 'M' && MilesKeyHeld) {
        MilesKeyHeld = false;
        DrawRoutes();
    }
}

void frmMap::PanReaction(const QString& Vector)
{
    MapView view{ViewHrz, ViewVrt, SavedHrz, SavedVrt};
    // The prefix is needed because this method hides the namespace's function of the same name.
    const bool repaint = wf::PanReaction(geometry_, view, Vector);
    // All four values go back before the repaint is decided, so a changed saved view is kept even
    // when nothing needs drawing.
    ViewHrz = view.ViewHrz;
    ViewVrt = view.ViewVrt;
    SavedHrz = view.SavedHrz;
    SavedVrt = view.SavedVrt;
    if (repaint)
        DrawRoutes();
}

// Steps the view in one direction and repaints each step until CycleStep reports that no further
// step is left. A Speed of 0 means a pause of 10 ticks, not none.
void frmMap::Cycle(const QString& Vector, int Speed)
{
    const int pause = Speed == 0 ? 10 : Speed;
    MapView view{ViewHrz, ViewVrt, SavedHrz, SavedVrt};
    while (CycleStep(geometry_, view, Vector)) {
        ViewHrz = view.ViewHrz;
        ViewVrt = view.ViewVrt;
        DrawRoutes();
        station_.wait.WaitTicks(pause);
    }
}

// Pans to the upper left, then sweeps each row right and back and moves down one. The loop stops
// on reaching VrtLast, so the last row is swept after it: from row 0 with VrtLast 2 the loop takes
// rows 0 and 1, and the code below takes row 2.
void frmMap::PanningTour()
{
    station_.wait.WaitTicks(10);
    Cycle(QStringLiteral("Up"), 1);
    Cycle(QStringLiteral("Left"), 1);
    while (ViewVrt < geometry_.VrtLast) {
        station_.wait.WaitTicks(5);
        Cycle(QStringLiteral("Right"), 5);
        Cycle(QStringLiteral("Left"), 5);
        station_.wait.WaitTicks(5);
        ++ViewVrt;
        DrawRoutes();
    }
    station_.wait.WaitTicks(5);
    Cycle(QStringLiteral("Right"), 5);
    Cycle(QStringLiteral("Left"), 5);
    station_.wait.WaitTicks(5);
    PaintOverview();
    station_.wait.WaitTicks(40);
}

void frmMap::ShowRequest(QWidget* CallingForm, const QString& NmInfo, const QString& AddrsInfo, QWidget* CllngCtyBx,
                         QWidget* CllngAppmntBx)
{
    // Both flags are dropped so that the coming activation takes its full path, which is the one
    // that places the requested location.
    KeepViewOnActivate = false;
    ReloadOnActivate = false;
    RqstCtyBx = CllngCtyBx;
    RqstAppmntBx = CllngAppmntBx;
    RqstFrm = CallingForm;
    DialogHost& dialogs = *station_.env.dialogs;
    // The grid reference is marked by a bracket in the address text; without one there is nothing
    // to look up and the map is not shown.
    if (!AddrsInfo.contains(QLatin1Char('['))) {
        dialogs.tell(NoGridReferenceMessage());
        return;
    }
    GridReport report(dialogs);
    const QString grid = ExtractGridReference(AddrsInfo, report);
    QString page;
    QString middle;
    QString last;
    SplitGridReference(grid, station_.map.GridFormat, page, middle, last, report);
    if (page.isEmpty()) {
        dialogs.tell(UnusableGridMessage());
        return;
    }
    // A lone dash as the middle part gives way to the last part: "-" and "B4" become "B4" and
    // "B4".
    if (middle == QLatin1String("-"))
        middle = last;
    // Named only once taken: a refused request leaves the location still shown with its own name.
    roster_.LocationLabel = ProperCase(GetTextBeforeComma(MpDsplyNm(NmInfo)));
    RqstdPage = page;
    RqstdPart2 = middle;
    RqstdPart3 = last;
    // Set before the map is shown, since Form_Activate reads it to place the marker and choose the
    // view.
    roster_.RqstdLocationShown = true;
    showOnMain();
}

void frmMap::showOnMain()
{
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    const int before = activations_;
    if (frame && main_) {
        // Recorded before the frame is shown, and only from hidden. If the map is already up, the
        // active window may be the map itself, and the window noted earlier must be kept.
        if (!isVisible())
            activeBeforeShown_ = main_->mdiArea()->activeSubWindow();
        frame->show();
        Show();
        frame->raise();
        main_->mdiArea()->setActiveSubWindow(frame);
    } else {
        Show();
    }
    // Shown again while it was still the active child, the map activates itself.
    if (activations_ == before)
        Form_Activate();
    // Each showing takes the keys, also when the window area kept the focus elsewhere.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || (focus != this && !isAncestorOf(focus)))
        setFocus();
}

void frmMap::ShowWithReloadedData()
{
    reloadShownDay();
}

void frmMap::ShowDensityChart()
{
    density_ = DensityRows(roster_);
    // The chart canvas is measured in map units, so the label's pixel size is scaled up by
    // TwipsPerPixel.
    ImageCanvas chart(int(pctDensity->width() * TwipsPerPixel), int(pctDensity->height() * TwipsPerPixel),
                      PaletteColor(15));
    DrawDensityChart(chart, density_);
    pctDensity->setPixmap(QPixmap::fromImage(chart.image()));
    pctDensity->show();
    pctDensity->raise();
}

// Scales a window pixel to map units and adds the view's origin; pixelOf goes the other way,
// rounded to whole pixels. Both depend on the current origin, so a pixel position kept over a pan
// means another map point.
QPointF frmMap::mapPoint(const QPoint& pixel) const
{
    return QPointF(pixel.x() * double(TwipsPerPixel) + surface_->originX(),
                   pixel.y() * double(TwipsPerPixel) + surface_->originY());
}

QPoint frmMap::pixelOf(double x, double y) const
{
    return QPoint(twipsToPixels(x - surface_->originX()), twipsToPixels(y - surface_->originY()));
}

void frmMap::keyPressEvent(QKeyEvent* event)
{
    Form::keyPressEvent(event);
    // The keys went to the program-wide handler from the map's own handling already.
    event->accept();
}

void frmMap::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = mapPoint(event->position().toPoint());
    Form_MouseDown(mouseButtonOf(event->button()), shiftOf(event->modifiers()), at.x(), at.y());
}

// During a move Qt names no single button, so the held ones are collected from buttons() into one
// mask.
void frmMap::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = mapPoint(event->position().toPoint());
    int buttons = 0;
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (event->buttons() & b)
            buttons |= mouseButtonOf(b);
    Form_MouseMove(buttons, shiftOf(event->modifiers()), at.x(), at.y());
}

void frmMap::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF at = mapPoint(event->position().toPoint());
    Form_MouseUp(mouseButtonOf(event->button()), shiftOf(event->modifiers()), at.x(), at.y());
}

void frmMap::Form_MouseDown(int Button, int Shift, double X, double Y)
{
    // Dialogs opened below keep handling events, so a second press could arrive inside the first;
    // pressBusy_ turns it away. Each early return further down has to clear the flag itself.
    if (OverviewHeld || (main_ && main_->ZeriDudideMode()) || pressBusy_)
        return;
    pressBusy_ = true;
    OperationOpen open(operations_);
    DialogHost& dialogs = *station_.env.dialogs;
    // Records how far the press has come; if a file error ends it, the message tells the user this
    // point.
    QString point = QStringLiteral("1");
    try {
        // Left presses on an archived day are refused before the hit test, so none of the
        // left-button actions below needs its own check. The right and middle buttons go on and
        // are checked where they would edit.
        if (dayState_.PastDayView && Button == 1) {
            dialogs.tell(ArchiveEditRefusal());
            pressBusy_ = false;
            return;
        }
        HitCode = ItemAtPoint(X, Y);
        PressEnded = false;
        point = QStringLiteral("2");
        if (HitCode.kind == MapHit::Nothing) {
            if (Button == 2 && !dayState_.PastDayView) {
                const int choice = AskMultipleChoice(dialogs, MapMenuText(), this);
                if (choice == 1) {
                    PrintJobList();
                } else if (choice == 2) {
                    SendSortCommand();
                } else if (choice == 3) {
                    dialogs.tell(MapMenuSummaryMessage());
                }
                ReloadIfChanged(false);
            } else {
                // The position is shown as long as the button is held: Form_MouseMove follows it
                // and the release copies it to the clipboard.
                GridPosText = GridPositionText(geometry_, X, Y, true);
                setMainCaption(QStringLiteral("Your grid position is ") + GridPosText);
                DrawGridLines();
            }
            pressBusy_ = false;
            return;
        }
        point = QStringLiteral("3");
        const bool rightOnPassive = Button == 2 && (HitCode.kind == MapHit::ListLine || HitCode.kind == MapHit::Heading ||
                                                    HitCode.kind == MapHit::RequestedLocation);
        // If the list changed on disk, the roster has been renumbered and the hit may name another
        // job, so the press is dropped and the user presses again on the new drawing.
        if (!rightOnPassive && ReloadIfChanged(false)) {
            pressBusy_ = false;
            return;
        }
        if (HitCode.kind == MapHit::RequestedLocation) {
            point = QStringLiteral("4");
            if (Button == 1) {
                DisplayScheduleSetup();
            } else {
                const RosterEntry& at = roster_.entries[0];
                // The calendar opens to the left when it would cross the right edge. With the
                // location at 10000 and the edge at 12000, 13330 is too far, so it starts at 7150
                // and ends at 10480.
                const double left = at.RstrX + 3330 <= surface_->originX() + DesignWidth ? at.RstrX
                                                                                          : at.RstrX - 3330 + 480;
                ctrDatePicker->setSelectedDate(station_.env.clock->today());
                openCalendar(left, at.RstrY, true);
            }
        } else if (HitCode.kind == MapHit::Heading) {
            point = QStringLiteral("5");
            if (Button == 1) {
                SendTechHisList(HitCode.index, 0);
            } else {
                roster_.SoloRouteTech = qint16(HitCode.index);
                setBackground();
                DrawRoutes();
            }
        } else if (HitCode.kind == MapHit::ListLine) {
            point = QStringLiteral("6");
            const int n = HitCode.index;
            // Lines are numbered as drawn in the technicians' lists; LnRstr gives the roster entry
            // behind a line. Drawing and marks use the line, the job data the entry.
            const int e = roster_.LnRstr[size_t(n)];
            const RosterEntry& entry = roster_.entries[size_t(e)];
            if (entry.RstrIsJob) {
                if (Button == 1) {
                    if (Shift == ShiftMask) {
                        ToggleDispatched(n);
                    } else if (Shift == CtrlMask) {
                        ToggleArrived(n);
                    } else if (Shift == AltMask) {
                        ToggleReported(n);
                    } else if (Shift == 0) {
                        DragLine = n;
                        DragEntry = qint16(e);
                        // Where inside the line it was grabbed, so the label doesn't jump to the
                        // pointer. Grabbed at 5120 on a line starting at 5000, the offset is 120,
                        // and a pointer at 6000 puts the label at 5880.
                        DragOffX = qint32(std::lround(X - roster_.LnX[size_t(n)]));
                        DragOffY = qint32(std::lround(Y - roster_.LnY[size_t(n)]));
                        lblMoveItem->setText(entry.RstrNm);
                        lblMoveItem->setStyleSheet(
                            QStringLiteral("QLabel { background: white; border: 1px solid black; color: black; }"));
                        lblMoveItem->move(pixelOf(roster_.LnX[size_t(n)], roster_.LnY[size_t(n)]));
                        lblMoveItem->show();
                        lblMoveItem->raise();
                    }
                } else if (Button == 2) {
                    openListLineRight(Shift, e);
                }
            }
        } else if (HitCode.kind == MapHit::Marker) {
            point = QStringLiteral("7");
            const int e = HitCode.index;
            RosterEntry& entry = roster_.entries[size_t(e)];
            if (Button == 1 || Button == 4) {
                if (Button == 4 && dayState_.PastDayView) {
                    dialogs.tell(ArchiveEditRefusal());
                } else {
                    bool go = true;
                    // Copied before any question changes the entry. The changes below are in
                    // memory only, and closeTechList gives them back if no technician is chosen.
                    const PendingReassignment before{e, entry.RstrDefOrTnt, entry.RstrMark};
                    if (EqualsNoCase(entry.RstrDefOrTnt, QStringLiteral("D"))) {
                        go = dialogs.message(DefiniteReassignQuestion(entry.RstrTech), Buttons::YesNoCancel,
                                             Icon::None, DefiniteReassignTitle()) == Answer::Yes;
                        if (go) {
                            entry.RstrDefOrTnt = QStringLiteral("T");
                            // The button was released while answering the question, so the
                            // technician list must not follow the pointer as if it were still
                            // held.
                            PressEnded = true;
                        }
                    } else if (entry.RstrMark == QString(QChar(DispatchedMark))) {
                        go = dialogs.message(DispatchedReassignQuestion(entry.RstrTech), Buttons::YesNoCancel,
                                             Icon::None, DispatchedReassignTitle()) == Answer::Yes;
                        if (go) {
                            entry.RstrMark = QStringLiteral(" ");
                            PressEnded = true;
                        }
                    }
                    if (go) {
                        point = QStringLiteral("8");
                        openTechListAt(e, Y, point);
                        reassignment_ = before;
                    }
                }
            } else if (Button == 2) {
                if (Shift == 0) {
                    if (dayState_.PastDayView) {
                        dialogs.tell(ArchiveEditRefusal());
                    } else {
                        Sound::Beep();
                        entry.RstrDefOrTnt = EqualsNoCase(entry.RstrDefOrTnt, QStringLiteral("D")) ? QStringLiteral("T")
                                                                                                  : QStringLiteral("D");
                        WriteListBackToFile();
                        // Only the markers are redrawn now. The full repaint waits until the
                        // pointer is over an empty part of the map, where Form_MouseMove does it.
                        RedrawPending = true;
                        DrawJobMarkers();
                    }
                } else {
                    openListLineRight(Shift, e);
                }
            }
        }
    } catch (const FileError& error) {
        dialogs.tell(MapPressErrorMessage(error.number(), error.description(), point));
    }
    pressBusy_ = false;
}

std::function<void()> frmMap::reloadWhenClosed()
{
    // The schedule list's return from an item the map opened shows the day afresh.
    return [this] {
        // The window opened from the map may close after the map itself was hidden; then there is
        // nothing to show afresh.
        if (isVisible())
            ShowWithReloadedData();
    };
}

// The modifiers choose the action: none dials, Shift edits the schedule line, Ctrl opens the job,
// Alt shows its report, Ctrl+Alt sends this one line. Dialing and sending are left out on a
// marker.
void frmMap::openListLineRight(int Shift, int e)
{
    DialogHost& dialogs = *station_.env.dialogs;
    const RosterEntry& entry = roster_.entries[size_t(e)];
    const bool onMarker = HitCode.kind == MapHit::Marker;
    if (Shift == 0 && !onMarker) {
        const QString tel = TrimBlanks(entry.RstrTel);
        if (!tel.isEmpty()) {
            // Set before the dialer opens, so that coming back finds the same day and view instead
            // of a fresh start on today.
            KeepViewOnActivate = true;
            if (showDialer)
                showDialer(tel);
            else
                Sound::Beep();
        }
    } else if (Shift == ShiftMask) {
        if (dayState_.PastDayView) {
            dialogs.tell(ArchiveEditRefusal());
        } else if (main_) {
            ReloadOnActivate = true;
            main_->formRequests().editScheduleLine(station_, *this, entry.RstrRcrd, reloadWhenClosed());
        }
    } else if (Shift == CtrlMask) {
        OpenJobForInvoice(QString::number(entry.RstrInv));
    } else if (Shift == AltMask) {
        KeepViewOnActivate = true;
        if (main_)
            main_->formRequests().showJobReport(station_, entry.RstrInv, [this] { ShowWithReloadedData(); });
        else
            Sound::Beep();
    } else if (Shift == (CtrlMask | AltMask) && !onMarker) {
        SendTechHisList(0, e);
    }
}

// Places the list at the marker, but flips it where it would leave the window. With height 3000,
// marker at 7000 and lower edge at 9000, 10000 exceeds 8830, so the top goes to 4265 and the list
// ends at 7265, still over the marker.
void frmMap::openTechListAt(int e, double pressY, QString& point)
{
    listMovedOver_ = false;
    const RosterEntry& entry = roster_.entries[size_t(e)];
    const double listHeight = lstTechs->height() * double(TwipsPerPixel);
    const double listWidth = lstTechs->width() * double(TwipsPerPixel);
    double top = entry.RstrY;
    if (listHeight + entry.RstrY > surface_->originY() + DesignHeight - 170) {
        point = QStringLiteral("8.2");
        top = entry.RstrY - listHeight + 265;
        point = QStringLiteral("8.25");
    } else {
        point = QStringLiteral("8.1");
        // Opened downwards, the list lies under the pointer, so the row is taken from the press:
        // 195 units or more below the marker's top is the second row.
        lstTechs->setCurrentRow(pressY >= entry.RstrY + 195 ? 1 : 0);
    }
    double left = entry.RstrX;
    if (listWidth + entry.RstrX > surface_->originX() + DesignWidth) {
        point = QStringLiteral("8.4");
        // Flipped sideways the list still overlaps the marker by 400 units.
        left = entry.RstrX - listWidth + 400;
    } else {
        point = QStringLiteral("8.3");
    }
    point = QStringLiteral("8.5");
    lstTechs->move(pixelOf(left, top));
    lstTechs->show();
    lstTechs->raise();
    lstTechs->setFocus();
    // The first move over the list selects the job's present technician instead of the row under
    // the pointer.
    preselectPending_ = true;
}

void frmMap::lstTechs_MouseMove(double y)
{
    if (preselectPending_) {
        const int e = HitCode.kind == MapHit::Marker ? HitCode.index : 0;
        const int k = e ? GetTechIndex(station_.techs, roster_.entries[size_t(e)].RstrTech) : 0;
        // Initials that are not found can give a negative index, which becomes row 0.
        lstTechs->setCurrentRow(std::max(0, k));
        QApplication::processEvents();
        preselectPending_ = false;
        return;
    }
    const int line = std::max(0, int(y / TechListLine));
    if (line != lstTechs->currentRow() && line < lstTechs->count()) {
        // Set only when the row really changes. Form_MouseUp uses it to tell a drag to a name,
        // which chooses at release, from a plain click, which leaves the list open.
        listMovedOver_ = true;
        lstTechs->setCurrentRow(line);
    }
}

// Gives the marker's job to the selected technician. It depends on HitCode still naming the marker
// of the press; with no marker, an entry out of range or no row selected, the list closes and the
// job stays as it was.
void frmMap::lstTechs_MouseUp()
{
    const int k = lstTechs->currentRow();
    const int e = HitCode.kind == MapHit::Marker ? HitCode.index : 0;
    if (k < 0 || e < 1 || e > roster_.RstrQty) {
        closeTechList();
        return;
    }
    // A choice was made, so the old marks must no longer be given back when the list closes.
    reassignment_ = {};
    guarded([&] {
        RosterEntry& entry = roster_.entries[size_t(e)];
        // Row 0 stands for the office; the other rows match the indexes of TechInitials.
        entry.RstrTech = k == 0 ? OfficeInitials : station_.techs.TechInitials[size_t(k)];
        entry.RstrColor = GetTechColor(station_.techs, entry.RstrTech);
        // Written before the reload, which reads the same list and would otherwise bring the old
        // technician back. The reload refills the roster, so `entry` must not be used after it.
        WriteListBackToFile();
        LoadDayFromCurrentList();
    });
    DrawRoutes();
}

void frmMap::Form_MouseMove(int, int, double X, double Y)
{
    if (OverviewHeld || (main_ && main_->ZeriDudideMode()))
        return;
    if (lstTechs->isVisible() && !PressEnded) {
        // Turns the map position into a distance from the list's top, the list's place being held
        // in window pixels.
        lstTechs_MouseMove(Y - (lstTechs->y() * double(TwipsPerPixel) + surface_->originY()));
        return;
    }
    if (RedrawPending && ItemAtPoint(X, Y).kind == MapHit::Nothing) {
        RedrawPending = false;
        DrawRoutes();
    }
    if (DragLine != 0) {
        lblMoveItem->move(pixelOf(X - DragOffX, Y - DragOffY));
        // The label's text turns red while it is over no technician's list, where a release would
        // move nothing.
        const bool over = MoveItmPosRltvToTchLst().has_value();
        lblMoveItem->setStyleSheet(over ? QStringLiteral("QLabel { background: white; border: 1px solid black; color: black; }")
                                        : QStringLiteral("QLabel { background: white; border: 1px solid black; color: #ff0000; }"));
        return;
    }
    if (GridShown) {
        const QString text = GridPositionText(geometry_, X, Y, false);
        // The caption is rewritten only when the position text changes, not at every movement.
        if (text != GridPosText) {
            setMainCaption(QStringLiteral("Your grid position is ") + text);
            GridPosText = text;
        }
    }
}

void frmMap::Form_MouseUp(int, int, double X, double Y)
{
    if (OverviewHeld || (main_ && main_->ZeriDudideMode()))
        return;
    if (lstTechs->isVisible() && listMovedOver_) {
        const QPoint at = pixelOf(X, Y);
        // The list's outermost pixel on each side counts as outside; a release there or beyond
        // closes the list without a choice.
        if (lstTechs->geometry().adjusted(1, 1, -1, -1).contains(at)) {
            lstTechs_MouseUp();
        } else {
            closeTechList();
            DrawRoutes();
        }
    } else if (DragLine != 0) {
        // Asked before the label is hidden, because a hidden label has no drop place.
        const std::optional<ListDropPlace> drop = MoveItmPosRltvToTchLst();
        lblMoveItem->hide();
        if (drop && drop->RltvPos != 0)
            guarded([&] { RewriteWithNewSeqence(drop->TchWhsLst, drop->RltvPos); });
    } else if (HitCode.kind == MapHit::Nothing && !PressEnded && GridShown) {
        QGuiApplication::clipboard()->setText(GridPosText);
        DrawRoutes();
    }
    // The press is over whichever branch ran. A DragLine left set would keep the label following
    // the pointer with no button held.
    PressEnded = true;
    DragLine = 0;
    GridShown = false;
}

// While a key is down in the box a selection only highlights, so the arrows can pass over entries
// without taking each one. The demonstration is held back in the same way. Otherwise the item is
// put in the box and taken at once.
void frmMap::cboTimeEnter_Click(const QString& item)
{
    if (timeBoxKeyDown_ || (main_ && main_->values.DemoRunning))
        return;
    cboTimeEnter->setText(item.compare(AnyTimeLabel, Qt::CaseInsensitive) == 0 ? QStringLiteral("!")
                                                                                            : item);
    cboTimeEnter_DblClick();
}

void frmMap::cboTimeEnter_SetListIndex(int index)
{
    QListWidgetItem* item = cboTimeEnter->list->item(index);
    // The list returns null for an index outside it, which is raised as an error before the box
    // changes.
    if (!item)
        throw std::out_of_range("Invalid property array index");
    cboTimeEnter->list->setCurrentItem(item);
    cboTimeEnter->setText(item->text());
    cboTimeEnter_Click(item->text());
}

void frmMap::cboTimeEnter_MoveInList(int step)
{
    QListWidget* list = cboTimeEnter->list;
    if (list->count() == 0)
        return;
    // Stops at both ends instead of wrapping. With nothing selected the row is -1, so either
    // direction lands on row 0. An empty list has returned above, as the clamp needs an upper end
    // of at least 0.
    const int row = std::clamp(list->currentRow() + step, 0, list->count() - 1);
    QListWidgetItem* item = list->item(row);
    list->setCurrentItem(item);
    cboTimeEnter->setText(item->text());
    // The list's own Click, which the key held down leaves alone.
    cboTimeEnter_Click(item->text());
}

void frmMap::cboTimeEnter_DblClick()
{
    const QString appointment = TimeEntryAppointment(dayState_.ShownDate, station_.env.clock->today(),
                                                     cboTimeEnter->text(), station_.local.FullMonthInAppointments);
    // A time that gives no valid appointment leaves the entry open with its text, so it can be
    // corrected.
    if (!IsAppointmentReference(appointment, *station_.env.clock)) {
        station_.env.dialogs->tell(TimeEntryRefusal());
        return;
    }
    DoExit();
    // A request of the jobs-current window schedules its job on the chosen day.
    if (RqstFrm && RqstFrm->inherits("wf::frmWipReview") && main_) {
        KeepViewOnActivate = true;
        main_->formRequests().addScheduleLineForShownJob(station_, this, RqstFrm.data(), appointment,
                                                         reloadWhenClosed());
    } else {
        // The map goes before the box is filled, so the focus that setBoxText gives to the box is
        // not passed on by the closing map.
        DoExit();
        setBoxText(RqstAppmntBx.data(), appointment);
    }
    QApplication::processEvents();
}

QDate frmMap::zoneSchedulerDate() const
{
    return main_ ? main_->formRequests().zoneSchedulerDay() : QDate();
}

// The zone scheduler for the shown day: for the requested location, its city box and
// appointment box with insertion; otherwise the active call sheet's name and appointment
// boxes, loads only.
void frmMap::openZoneSchedulerForShownDay()
{
    if (!main_) {
        Sound::Beep();
        return;
    }
    if (roster_.RqstdLocationShown) {
        main_->formRequests().showZoneSchedulerOnDay(station_, this, RqstCtyBx, RqstAppmntBx, false,
                                                     dayState_.ShownDate);
        return;
    }
    main_->formRequests().showZoneSchedulerForActiveCallsheet(station_, this, dayState_.ShownDate);
}

frmMap& MapFormOf(MainWindow& main, Station& station)
{
    // A loaded map is reused only if it belongs to this main window; otherwise a new one is built.
    if (auto* map = qobject_cast<frmMap*>(Form::findLoaded(QStringLiteral("frmMap"))); map && map->mainWindow() == &main)
        return *map;
    auto* map = new frmMap(station);
    map->setMainWindow(&main);
    QMdiSubWindow* sub = main.mdiArea()->addSubWindow(map, Qt::SubWindow | Qt::FramelessWindowHint);
    sub->setObjectName(QStringLiteral("frmMap_frame"));
    // The frame goes when the map unloads, so no empty sub-window stays behind.
    QObject::connect(map, &Form::unloaded, sub, &QObject::deleteLater);
    map->setFixedSize(twipsToPixels(Form::DesignWidth), twipsToPixels(Form::DesignHeight));
    sub->setFixedSize(map->size());
    sub->move(0, 0);
    // Runs once the main window is set and the size fixed. The map is then left hidden; callers
    // show it with showOnMain.
    map->Form_Load();
    map->Hide();
    sub->hide();
    main.setDispatchMapExit([map] { map->DoExit(); });
    map->showDialer = [&main, &station](const QString& number) {
        main.formRequests().showDialer(station, number);
    };
    return *map;
}

void InstallDispatchMap(MainWindow& main, Station& station)
{
    const auto open = [&main, &station] {
        frmMap& map = MapFormOf(main, station);
        // Opened by key, toolbar or menu, the map has no requester, so what an earlier request
        // left is cleared before the activation reads it.
        map.RqstFrm = nullptr;
        map.roster().RqstdLocationShown = false;
        map.showOnMain();
    };
    main.globalKeys().registerFunctionKey(vk::F5, 0, open);
    main.globalKeys().registerToolbarClick(5, 0, open);
    main.setMenuAction(QStringLiteral("mnuMp"), open);
}

frmMap* LoadDispatchMapAtStartup(MainWindow& main, Station& station)
{
    try {
        return &MapFormOf(main, station);
    } catch (const FileError& error) {
        // Two error numbers have a message of their own; the others are told with number and
        // description. Only a FileError is handled here, and the caller then gets nullptr.
        station.env.dialogs->tell(error.number() == 339 || error.number() == 713
                                      ? ChartControlMissingMessage()
                                      : DensityChartLoadMessage(error.number(), error.description()));
    }
    return nullptr;
}

} // namespace wf
