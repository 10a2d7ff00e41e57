/*
 * Shows how full each zone is on a chosen day, lets the clerk take that day for an appointment,
 * and offers a planner for editing the zones' capacities. ShowActualAsPerDaySelected does the main
 * work: it loads capacity_, makes and places the zone columns in layout_, counts the jobs into
 * loads_ and redraws, each step needing the results of the one before. Bars and lines are painted
 * from a canvas, with the figures as labels above it. The planner's boxes are filled from the zone
 * load files and saved behind the manager's password, after which the day is shown afresh.
 */
#include "schedule/ui/frmzonescheduler.h"

#include "core/aligned.h"
#include "core/errors.h"
#include "core/filenames.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/passwordgate.h"
#include "core/sorting.h"
#include "core/station.h"
#include "core/ui/datepicker.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "schedule/ui/frmschdlist.h"
#include "shell/globalkeys.h"
#include "shell/ui/formrequests.h"
#include "shell/ui/mainwindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>

namespace wf {

namespace {

const QString InsertCaption = QStringLiteral("Insert appointment for Day Shown");
const QString InsertHeldCaption = QStringLiteral("for greater ease, you may just hit 'Enter' instead");
const QString SaveQuestion = QStringLiteral("Do you wish to save your changes?");
// These colours are written blue, green, red from the high byte down: 0xC00000 is a blue of 192
// and 0x000080 a red of 128.
constexpr qint64 QuantitiesBlue = 0xC00000;
constexpr qint64 FormBackground = 0xFFFFFF;
constexpr qint64 OverrideRed = 0x000080;  // RGB(128, 0, 0)
// The templates of the per-zone elements (left, top, width, height).
constexpr int MaxLabelTop = 2610, FullLabelTop = 3240, TitleTop = 4410, CountTop = 5265;
constexpr int BarTemplateTop = 6660, BarTemplateHeight = 60;
// The planner's templates.
constexpr int PlannerDfltLeft = 1260, PlannerPlnndLeft = 6120, PlannerBoxTop = 855, PlannerBoxWidth = 555, PlannerBoxHeight = 285;
constexpr int PlannerDayNamesTop = 630;

QLabel* zoneLabel(QWidget* parent, const QString& name, const QString& text, int left, int top, int width, int height,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(align);
    placeTwips(label, left, top, width, height);
    return label;
}

void setPointSize(QWidget* widget, double points, bool bold = false)
{
    // Bold is set on every call, so leaving the argument out turns it off.
    QFont font = widget->font();
    font.setPointSizeF(points);
    font.setBold(bold);
    widget->setFont(font);
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    // Labels draw with WindowText and edit boxes with Text; setting both makes this work for
    // either.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

// Whether the calling form is the one named (its object name begins with the name).
bool callerIs(const QWidget* form, const QString& name)
{
    // No form gives false. As only the beginning is compared, a name with a suffix matches as
    // well.
    return form && form->objectName().startsWith(name, Qt::CaseInsensitive);
}

qint16 boxNumber(const QLineEdit* box)
{
    // The number is rounded half to even and kept within 16 bits: 2.5 gives 2, and 40000 gives
    // 32767.
    return qint16(std::clamp(RoundHalfEven(LeadingNumberValue(box ? box->text() : QString())), -32768, 32767));
}

} // namespace

frmZoneScheduler::frmZoneScheduler(Station& station, MainWindow* main, QWidget* parent)
    : Form(parent)
    , station_(station)
    , main_(main)
{
    setObjectName(QStringLiteral("frmZoneScheduler"));
    setCaption(QStringLiteral("Zone Scheduler"));
    // Enter, Escape and the page keys are meant for the whole window, whichever of its controls
    // has the focus.
    setKeyPreview(true);
    setBackColor(windowsColor(FormBackground));
    // The window's texts in the design's font, MS Sans Serif's metric twin.
    setFont(QFont(mapFontFamily(QStringLiteral("MS Sans Serif")), 8));
    // The first canvas has the window's full size and is painted by paintEvent; the second has the
    // size of pctShowQtys, which shows it as a pixmap.
    graphCanvas_ = std::make_unique<ImageCanvas>(DesignWidth, FormHeight, FormBackground);
    qtysCanvas_ = std::make_unique<ImageCanvas>(3300, 1230, FormBackground);

    MonthView1 = new QCalendarWidget(this);
    MonthView1->setObjectName(QStringLiteral("MonthView1"));
    MonthView1->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    MonthView1->setFirstDayOfWeek(Qt::Sunday);
    MonthView1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    MonthView1->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    placeTwips(MonthView1, 0, 0, 2700, 2370);
    // This signal comes from clicks only. Code that sets the selected date itself has to call the
    // handler or ShowActualAsPerDaySelected afterwards.
    connect(MonthView1, &QCalendarWidget::clicked, this, &frmZoneScheduler::MonthView1_DateClick);
    // Key releases and double clicks are caught on the calendar's inner grid; mouse events arrive
    // at the grid's viewport.
    if (auto* grid = MonthView1->findChild<QAbstractItemView*>()) {
        on(grid).keyUp = [this](int& KeyCode, int Shift) { MonthView1_KeyUp(KeyCode, Shift); };
        on(grid->viewport()).dblClick = [this] { insertForDay(shownDay()); };
    }

    // All six places exist from the start; 0 and 1 are filled further down with the planner's
    // headings.
    for (int i = 0; i <= 5; ++i)
        lblMiscelaneous.set(i, nullptr);
    lblMiscelaneous.set(2, zoneLabel(this, QStringLiteral("lblMiscelaneous_2"), QString(), 4635, 90, 6945, 555,
                                     Qt::AlignCenter));
    setPointSize(lblMiscelaneous[2], 22.5);
    pctShowQtys = zoneLabel(this, QStringLiteral("pctShowQtys"), QString(), 4050, 675, 3300, 1230);
    lblMiscelaneous.set(3, zoneLabel(this, QStringLiteral("lblMiscelaneous_3"), QString(), 8235, 1305, 4155, 375));
    setPointSize(lblMiscelaneous[3], 13.5);
    setTextColour(lblMiscelaneous[3], windowsColor(QuantitiesBlue));
    lblMiscelaneous.set(4, zoneLabel(this, QStringLiteral("lblMiscelaneous_4"), QString(), 3915, 1980, 5280, 285));
    setTextColour(lblMiscelaneous[4], windowsColor(0x000080));
    lblMiscelaneous[4]->hide();
    lblMiscelaneous.set(5, zoneLabel(this, QStringLiteral("lblMiscelaneous_5"), QString(), 4305, 3780, 9000, 375));
    setPointSize(lblMiscelaneous[5], 13.5);
    setTextColour(lblMiscelaneous[5], windowsColor(QuantitiesBlue));
    lblMiscelaneous[5]->hide();

    cmdShowPlanner = new QPushButton(QStringLiteral("Show Planner"), this);
    cmdShowPlanner->setObjectName(QStringLiteral("cmdShowPlanner"));
    placeTwips(cmdShowPlanner, 13905, 0, 1275, 330);
    connect(cmdShowPlanner, &QPushButton::clicked, this, &frmZoneScheduler::cmdShowPlanner_Click);
    cmdInsert = new QPushButton(this);
    cmdInsert->setObjectName(QStringLiteral("cmdInsert"));
    placeTwips(cmdInsert, 13905, 330, 1275, 1005);
    // The caption wraps over the tall button, as the design has it.
    lblInsertCaption_ = new QLabel(InsertCaption, cmdInsert);
    lblInsertCaption_->setObjectName(QStringLiteral("cmdInsert_caption"));
    lblInsertCaption_->setWordWrap(true);
    lblInsertCaption_->setAlignment(Qt::AlignCenter);
    // The caption lies over the button, so it must let the mouse through for the button to be
    // pressed.
    lblInsertCaption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblInsertCaption_->setGeometry(cmdInsert->rect().adjusted(3, 3, -3, -3));
    connect(cmdInsert, &QPushButton::clicked, this, &frmZoneScheduler::cmdInsert_Click);
    // The hint about Enter shows only while the button is held down. The release, the loss of
    // focus and the click itself each bring the usual caption back.
    on(cmdInsert).mouseDown = [this](int, int, double, double) { lblInsertCaption_->setText(InsertHeldCaption); };
    on(cmdInsert).mouseUp = [this](int, int, double, double) { lblInsertCaption_->setText(InsertCaption); };
    on(cmdInsert).lostFocus = [this] { lblInsertCaption_->setText(InsertCaption); };

    lblLoadLevels.set(1, zoneLabel(this, QStringLiteral("lblLoadLevels_1"), QStringLiteral("Maximum Load"), 0, 2655,
                                   1155, 195, Qt::AlignRight | Qt::AlignVCenter));
    lblLoadLevels.set(0, zoneLabel(this, QStringLiteral("lblLoadLevels_0"), QStringLiteral("Full Load"), 90, 3195,
                                   1005, 195, Qt::AlignRight | Qt::AlignVCenter));

    // The templates of the zone elements, invisible.
    lblMaxLoads.set(0, zoneLabel(this, QStringLiteral("lblMaxLoads_0"), QString(), 0, MaxLabelTop, 600, 195,
                                 Qt::AlignCenter));
    lblFullLoads.set(0, zoneLabel(this, QStringLiteral("lblFullLoads_0"), QString(), 0, FullLabelTop, 600, 195,
                                  Qt::AlignCenter));
    lblZoneTitles.set(0, zoneLabel(this, QStringLiteral("lblZoneTitles_0"), QString(), 0, TitleTop, 510, 555,
                                   Qt::AlignCenter));
    setPointSize(lblZoneTitles[0], 24, true);
    lblQtyOfItems.set(0, zoneLabel(this, QStringLiteral("lblQtyOfItems_0"), QString(), 0, CountTop, 600, 600,
                                   Qt::AlignCenter));
    lblQtyOfItems[0]->setWordWrap(true);
    // Index 0 in these arrays is the hidden pattern that makeGraphLabel copies; real zones start
    // at 1.
    for (QLabel* t : {lblMaxLoads[0], lblFullLoads[0], lblZoneTitles[0], lblQtyOfItems[0]})
        t->hide();

    // The planner, over the graph.
    pctPlanner = new QFrame(this);
    pctPlanner->setObjectName(QStringLiteral("pctPlanner"));
    pctPlanner->setFrameShape(QFrame::Box);
    pctPlanner->setAutoFillBackground(true);
    placeTwips(pctPlanner, 45, 2475, 15135, 4335);
    pctPlanner->hide();
    UpDown1 = new QSpinBox(pctPlanner);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    // The spin box sets the number of planner rows, so its range also limits the zones that can be
    // planned.
    UpDown1->setRange(0, MaxZoneLoadsZones);
    placeTwips(UpDown1, 0, 0, 240, 555);
    connect(UpDown1, &QSpinBox::valueChanged, this, [this] { UpDown1_Change(); });
    lblZoneQty = zoneLabel(pctPlanner, QStringLiteral("lblZoneQty"), QString(), 225, 0, 510, 555, Qt::AlignCenter);
    lblZoneQty->setFrameShape(QFrame::Box);
    lblZoneQty->setAutoFillBackground(true);
    QPalette white = lblZoneQty->palette();
    white.setColor(QPalette::Window, Qt::white);
    lblZoneQty->setPalette(white);
    setPointSize(lblZoneQty, 24);
    auto* normal = zoneLabel(pctPlanner, QStringLiteral("lblMiscelaneous_0"), QStringLiteral("Max Volumes, Normal"),
                             1260, 180, 4200, 405);
    setPointSize(normal, 15);
    lblMiscelaneous.set(0, normal);
    auto* planned = zoneLabel(pctPlanner, QStringLiteral("lblMiscelaneous_1"),
                              QStringLiteral("As Particularly Planned"), 6120, 180, 5000, 405);
    setPointSize(planned, 15);
    lblMiscelaneous.set(1, planned);
    cmdOkay = new QPushButton(QStringLiteral("Okay"), pctPlanner);
    cmdOkay->setObjectName(QStringLiteral("cmdOkay"));
    placeTwips(cmdOkay, 14220, 3600, 780, 285);
    connect(cmdOkay, &QPushButton::clicked, this, &frmZoneScheduler::cmdOkay_Click);
    cmdCancelPlanner = new QPushButton(QStringLiteral("Cancel"), pctPlanner);
    cmdCancelPlanner->setObjectName(QStringLiteral("cmdCancelPlanner"));
    placeTwips(cmdCancelPlanner, 14220, 3915, 780, 285);
    connect(cmdCancelPlanner, &QPushButton::clicked, this, &frmZoneScheduler::cmdCancelPlanner_Click);

    // Timer1 blinks the requested zone's bar. It is not started here: LoadQtysFrmSchdList sets its
    // real interval and starts or stops it for each count.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &frmZoneScheduler::Timer1_Timer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(5000);
    connect(Timer2, &QTimer::timeout, this, &frmZoneScheduler::Timer2_Timer);
    // Timer2 runs from the beginning and checks for itself whether the window is visible.
    Timer2->start();

    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    // Enter and Escape were acted on at their key-down: their characters go nowhere.
    formEvents().keyPress = [](int& KeyAscii) {
        if (KeyAscii == vk::Return || KeyAscii == vk::Escape)
            KeyAscii = 0;
    };
    // With no capacities loaded yet this draws just the empty frame.
    drawGraph();
}

frmZoneScheduler::~frmZoneScheduler() = default;

QDate frmZoneScheduler::shownDay() const
{
    return MonthView1->selectedDate();
}

// ---- The request -------------------------------------------------------------------

void frmZoneScheduler::ShowForRequest(QWidget* CllngFrm, QWidget* CllngBx, QWidget* TrgtBx, bool NotForInsertion,
                                      const QDate& DateRequested)
{
    try {
        // The caller's widgets are kept until insertForDay writes the chosen day back to them.
        CllngFrm_ = CllngFrm;
        CllngBx_ = CllngBx;
        TrgtBx_ = TrgtBx;
        RequestedZone = RequestedZoneOf(BoxText(CllngBx));
        // Without a valid date asked for, today is shown.
        const QDate day = DateRequested.isValid() ? DateRequested : station_.env.clock->today();
        MonthView1->setSelectedDate(day);
        MonthView1->setCurrentPage(day.year(), day.month());
        // Capacities and labels are made ready before the window appears. A file error up to this
        // point skips Show; one from the counting below leaves the window open behind the message.
        LoadQtysAsSetForDay();
        LoadGraphs();
        Show();
        ShowActualAsPerDaySelected();
        // insertForDay tests the same button, so disabling it also stops Enter and a double click
        // on a day.
        cmdInsert->setEnabled(!NotForInsertion);
        MonthView1->setFocus(Qt::OtherFocusReason);
    } catch (const FileError& error) {
        station_.env.dialogs->message(
            QStringLiteral("Encountered error # ") + QString::number(error.number()) + QStringLiteral(" (") +
                error.description() +
                (error.fileName().isEmpty() ? QString() : QStringLiteral(" '") + error.fileName() + QLatin1Char('\'')) +
                QStringLiteral(") while loading your ZoneLoad request"),
            Buttons::Ok);
    }
}

void frmZoneScheduler::tellError(const FileError& error)
{
    station_.env.dialogs->tell(QStringLiteral("Encountered error # ") + QString::number(error.number()) +
                               QStringLiteral(" (") + error.description() +
                               (error.fileName().isEmpty() ? QString()
                                                           : QStringLiteral(" '") + error.fileName() +
                                                                 QLatin1Char('\'')) +
                               QStringLiteral(") while showing the zone loads"));
}

void frmZoneScheduler::tellProblems()
{
    // The same problems are told once, not again at each day or timer refresh. When they are gone
    // the remembered list becomes empty, so a return of them is told anew.
    if (capacity_.problems == toldProblems_)
        return;
    toldProblems_ = capacity_.problems;
    if (!toldProblems_.isEmpty())
        station_.env.dialogs->tell(toldProblems_.join(QStringLiteral("\r\n")), Icon::Exclamation);
}

// ---- Capacities, graph elements and layout -------------------------------------------

void frmZoneScheduler::LoadQtysAsSetForDay()
{
    // The qualified name reaches the free function; without it this method would be meant.
    capacity_ = wf::LoadQtysAsSetForDay(station_, shownDay());
    tellProblems();
}

QLabel* frmZoneScheduler::makeGraphLabel(const QLabel* tmpl, int index)
{
    auto* label = new QLabel(this);
    // The pattern's closing 0 is replaced by the zone: "lblMaxLoads_0" becomes "lblMaxLoads_12".
    label->setObjectName(tmpl->objectName().chopped(1) + QString::number(index));
    label->setFont(tmpl->font());
    label->setAlignment(tmpl->alignment());
    label->setWordWrap(tmpl->wordWrap());
    label->setGeometry(tmpl->geometry());
    label->show();
    return label;
}

void frmZoneScheduler::LoadGraphs()
{
    // Elements made by an earlier request are reused; only missing ones are made.
    const int N = capacity_.ZoneLoadsZoneCount;
    for (int z = graphZones_ + 1; z <= N; ++z) {
        lblMaxLoads.set(z, makeGraphLabel(lblMaxLoads[0], z));
        lblFullLoads.set(z, makeGraphLabel(lblFullLoads[0], z));
        lblZoneTitles.set(z, makeGraphLabel(lblZoneTitles[0], z));
        lblQtyOfItems.set(z, makeGraphLabel(lblQtyOfItems[0], z));
        // Left and width are set by ResizeGraphs, and height, top and colour by
        // LoadQtysFrmSchdList; these are only starting values.
        bxShowLoad[size_t(z)] = Bar{1350, BarTemplateTop, 4965, BarTemplateHeight, BarGreen, true};
    }
    // This count only grows. Going from 8 zones to 5 hides the labels of zones 6 to 8, and they
    // are shown again when needed.
    graphZones_ = std::max(graphZones_, N);
    for (int z = 1; z <= graphZones_; ++z) {
        for (QLabel* label : {lblMaxLoads[z], lblFullLoads[z], lblZoneTitles[z], lblQtyOfItems[z]})
            label->setVisible(z <= N);
        bxShowLoad[size_t(z)].shown = z <= N;
        if (z <= N) {
            lblMaxLoads[z]->raise();
            lblFullLoads[z]->raise();
        }
    }
    // Labels made after the planner would lie above it, and two kinds were just raised, so the
    // planner is put back on top.
    pctPlanner->raise();
}

void frmZoneScheduler::ResizeGraphs()
{
    // This relies on LoadGraphs having made the labels for the current zone count; the second
    // limit in the loop keeps it within those that exist.
    const int N = capacity_.ZoneLoadsZoneCount;
    layout_ = LayOutZoneGraph(capacity_.MaxLoads, N, FrameLeft, FrameWidth, RequestedZone);
    for (int z = 1; z <= N && z <= graphZones_; ++z) {
        // The columns are counted from 0 and the zones from 1, so zone 1 uses column 0.
        const ZoneColumn& column = layout_.columns[z - 1];
        lblMaxLoads[z]->setText(QString::number(capacity_.MaxLoads[size_t(z)]));
        lblFullLoads[z]->setText(QString::number(column.fullLoad));
        lblZoneTitles[z]->setText(QString::number(z));
        for (QLabel* label : {lblMaxLoads[z], lblFullLoads[z], lblZoneTitles[z], lblQtyOfItems[z]}) {
            const double width = pixelsToTwips(label->width());
            // Each label is centred in its column and keeps its height on the form: a column at
            // 1000, 900 wide, puts a label 600 wide at 1150.
            label->move(twipsToPixels(column.separatorLeft + (column.width - width) / 2), label->y());
        }
        Bar& b = bxShowLoad[size_t(z)];
        b.left = column.barLeft;
        b.width = column.barWidth;
    }
    drawGraph();
}

// ---- Counting and drawing ----------------------------------------------------------------

void frmZoneScheduler::LoadQtysFrmSchdList()
{
    // Besides the counts, loads_ keeps the time of the schedule list that was counted, which
    // Timer2_Timer compares with the file.
    loads_ = CountZoneLoads(station_, shownDay(), capacity_, demonstrationRandom);
    const int N = capacity_.ZoneLoadsZoneCount;
    for (int z = 1; z <= N && z <= graphZones_; ++z) {
        const int max = capacity_.MaxLoads[size_t(z)];
        if (max <= 0)
            continue;
        const int actual = loads_.ActualLoads[size_t(z)];
        lblQtyOfItems[z]->setText(QStringLiteral("JobCnt value is ") + QString::number(actual));
        Bar& b = bxShowLoad[size_t(z)];
        b.height = BarHeight(actual, max, FrameHeight);
        // Bars stand on the bottom of the frame, so a higher bar starts further up. One higher
        // than the frame gets a top above it, which drawGraph cuts off.
        b.top = FrameTop + FrameHeight - b.height;
        b.colour = BarColour(actual, layout_.columns[z - 1].fullLoad, max);
    }
    if (loads_.UnassignedJobs >= 1) {
        lblMiscelaneous[5]->setText(QStringLiteral("you have ") + QString::number(loads_.UnassignedJobs) +
                                    QLatin1Char(' ') + MakePlural(QStringLiteral("job"), loads_.UnassignedJobs) +
                                    QStringLiteral(" not presently assigned to a valid zone"));
        lblMiscelaneous[5]->show();
        lblMiscelaneous[5]->raise();
    } else {
        lblMiscelaneous[5]->hide();
    }
    // Blinking starts over from the full colour. BlinkColour may be read only after the loop above
    // has given the bar its new colour, or it could pick up the dimmed one.
    BlinkDimmed = false;
    if (RequestedZone >= 1 && RequestedZone <= N && RequestedZone <= graphZones_) {
        BlinkColour = bxShowLoad[size_t(RequestedZone)].colour;
        const int interval = BlinkInterval(BlinkColour);
        // The interval depends on the bar's colour; 0 or less means that this colour does not
        // blink.
        if (interval > 0) {
            Timer1->setInterval(interval);
            Timer1->start();
        } else {
            Timer1->stop();
        }
    } else {
        // No zone was asked for, or it is not among the zones shown, so nothing blinks.
        Timer1->stop();
    }
    drawGraph();
}

void frmZoneScheduler::Timer1_Timer()
{
    if (RequestedZone < 1 || RequestedZone > graphZones_)
        return;
    BlinkDimmed = !BlinkDimmed;
    // BlinkColour keeps the real colour while the bar is dimmed, so each second tick can put it
    // back.
    bxShowLoad[size_t(RequestedZone)].colour = BlinkDimmed ? BarDimmed : BlinkColour;
    drawGraph();
}

void frmZoneScheduler::ShowOrHideVisuals(bool ShowOrHide)
{
    // The bars, the two pointing lines and the percentage go on and off together.
    // ShowActualAsPerDaySelected turns them off while it is counting.
    visualsShown_ = ShowOrHide;
    lblMiscelaneous[3]->setVisible(ShowOrHide);
    drawGraph();
}

void frmZoneScheduler::drawGraph()
{
    ImageCanvas& c = *graphCanvas_;
    // The order decides what lies on top: first the band behind the requested zone, then the bars,
    // and last the frame and the separators.
    c.clear(FormBackground);
    if (layout_.highlight)
        c.box(layout_.highlightLeft, FrameTop + 15, layout_.highlightLeft + layout_.highlightWidth,
              FrameTop + 15 + 4005, BarDimmed, true);
    if (visualsShown_) {
        c.setDrawWidth(3);
        // The two lines start at the right edge of the quantities and run together just before the
        // percentage label, pointing from one to the other.
        c.line(7380, 1170, 8145, 1485, QuantitiesBlue);
        c.line(7380, 1800, 8145, 1500, QuantitiesBlue);
        c.setDrawWidth(1);
        for (int z = 1; z <= capacity_.ZoneLoadsZoneCount && z <= graphZones_; ++z) {
            const Bar& b = bxShowLoad[size_t(z)];
            // A bar of an over-booked zone stops at the top of the frame.
            if (b.shown && b.width > 0 && b.height > 0)
                c.box(b.left, std::max(b.top, FrameTop), b.left + b.width, b.top + b.height, b.colour, true);
        }
    }
    c.box(FrameLeft, FrameTop, FrameLeft + FrameWidth, FrameTop + FrameHeight, 0, false);
    c.line(FrameLeft, 3330, 15165, 3330, 0);
    for (const ZoneColumn& column : layout_.columns)
        c.line(column.separatorLeft, FrameTop, column.separatorLeft, 6705, 0);
    // Each column draws only its left separator, so the right edge of the last one is drawn here.
    if (!layout_.columns.isEmpty())
        c.line(layout_.lastSeparator, FrameTop, layout_.lastSeparator, 6705, 0);
    // This only asks for a repaint; paintEvent then copies the finished canvas to the window.
    update();
}

void frmZoneScheduler::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    // No drawing is worked out here, so the window can be repainted at any time without a new
    // count.
    painter.drawImage(QPoint(0, 0), graphCanvas_->image());
}

void frmZoneScheduler::drawQuantities()
{
    ImageCanvas& c = *qtysCanvas_;
    c.clear(FormBackground);
    c.setForeColor(QuantitiesBlue);
    c.setFont(CanvasFont{QStringLiteral("MS Sans Serif"), 15, false, false, true});
    c.moveTo(0, 0);
    PrintAligned(c, QStringLiteral("Quantities:"), 3150, QStringLiteral("r"), true);
    c.setFont(CanvasFont{QStringLiteral("MS Sans Serif"), 12, false, false, false});
    // The asterisk marks a day whose capacity differs from the normal one; lblMiscelaneous[4],
    // which begins with the same sign, gives the normal figure.
    const QString prefix = capacity_.DayCapacity == capacity_.NormalCapacity ? QString() : QStringLiteral("*");
    const std::pair<QString, int> rows[] = {{prefix + QStringLiteral("Today's system capacity:"), capacity_.DayCapacity},
                                            {QStringLiteral("Actual jobs:"), loads_.ActualJobs},
                                            {QStringLiteral("JobCount value:"), loads_.JobCountTotal}};
    for (const auto& [label, value] : rows) {
        // Text and figure belong on one line, so the height is put back before the figure is
        // printed. Their right edges are at 2700 and 3150 twips.
        const double y = c.currentY();
        PrintAligned(c, label, 2700, QStringLiteral("r"), false);
        c.setCurrentY(y);
        PrintAligned(c, QString::number(value), 3150, QStringLiteral("r"), true);
    }
    pctShowQtys->setPixmap(QPixmap::fromImage(c.image()));
}

void frmZoneScheduler::ShowActualAsPerDaySelected()
{
    // The bars go first, so that those of the old day are not seen on the new day's columns. If a
    // file error ends the work on the way, bars and percentage stay hidden.
    ShowOrHideVisuals(false);
    // The order matters: LoadGraphs needs the zone count, ResizeGraphs the labels, and the count
    // further down the full loads that ResizeGraphs puts into layout_.
    LoadQtysAsSetForDay();
    LoadGraphs();
    ResizeGraphs();
    qtysCanvas_->clear(FormBackground);
    if (capacity_.DayCapacity == capacity_.NormalCapacity) {
        lblMiscelaneous[4]->hide();
    } else {
        lblMiscelaneous[4]->setText(QStringLiteral("*(today's normal system capacity would be ") +
                                    QString::number(capacity_.NormalCapacity) + QStringLiteral(" jobs)"));
        lblMiscelaneous[4]->show();
    }
    lblMiscelaneous[2]->setText(QStringLiteral("showing for ") + FormatDate(shownDay(), QStringLiteral("dddd, m/d/yy")));
    // The cleared graph and the new heading can be painted before the count begins. User input is
    // held back, so no key or click can change the day halfway.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    LoadQtysFrmSchdList();
    drawQuantities();
    // The tiny addition avoids a division by zero when the day has no capacity and does not show
    // otherwise: 30 jobs of 40 still give 75.
    lblMiscelaneous[3]->setText(QStringLiteral("Percent of system loaded: ") +
                                FormatNumber(loads_.ActualJobs * 100.0 / (capacity_.DayCapacity + 0.000001),
                                             QStringLiteral("##0")) +
                                QStringLiteral(" %"));
    ShowOrHideVisuals(true);
}

// ---- Choosing the day ------------------------------------------------------------------

void frmZoneScheduler::MonthView1_DateClick(const QDate& DateClicked)
{
    const QDate today = station_.env.clock->today();
    // Past days cannot be chosen: after a beep today is selected and shown instead. Setting the
    // date does not send the clicked signal, so this handler is not entered again.
    if (DateClicked < today) {
        Sound::Beep();
        MonthView1->setSelectedDate(today);
    }
    try {
        ShowActualAsPerDaySelected();
    } catch (const FileError& error) {
        tellError(error);
    }
}

void frmZoneScheduler::moveDay(int days)
{
    // The move goes through the click handler so that the rule about past days holds: one day back
    // from today beeps and stays on today.
    const QDate day = shownDay().addDays(days);
    MonthView1->setSelectedDate(day);
    MonthView1_DateClick(day);
}

void frmZoneScheduler::MonthView1_KeyUp(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    // The four arrow keys have neighbouring codes, from Left to Down. The calendar has already
    // moved its selection when the key went down, so the new day can be shown at the release.
    if (KeyCode >= vk::Left && KeyCode <= vk::Down)
        MonthView1_DateClick(shownDay());
}

void frmZoneScheduler::Timer2_Timer()
{
    // ShowActualAsPerDaySelected lets events run, so another tick can arrive while one is at work;
    // timerBusy_ turns it away.
    if (timerBusy_ || !isVisible() || station_.wait.FileWaitRunning())
        return;
    // Comparing the file time comes first, so an unchanged list is neither opened nor counted.
    if (!IsFileChangedSince(station_.paths.SchdListPath, loads_.CountedSchdListTime))
        return;
    // A list that another station holds locked is looked at again at the next tick.
    if (station_.catalogue.tryOpenGroup(OpenGroup::ScheduleList) != 0)
        return;
    // The opening was only a test of whether the list can be reached, so it is closed again before
    // the count.
    station_.catalogue.CloseScheduleListFile();
    timerBusy_ = true;
    try {
        ShowActualAsPerDaySelected();
    } catch (const FileError& error) {
        tellError(error);
    }
    // This is reached after an error as well; otherwise no later tick would refresh the window.
    timerBusy_ = false;
}

// ---- Keys ----------------------------------------------------------------------------------

void frmZoneScheduler::Form_KeyDown(int& KeyCode, int Shift)
{
    switch (KeyCode) {
    case vk::Return:
        cmdInsert_Click();
        break;
    case vk::Escape:
        // The first Escape closes only the planner, and the next one the window.
        if (plannerShown())
            cmdCancelPlanner_Click();
        else
            Unload();
        break;
    case vk::Prior:
    case vk::Next: {
        // The direction is read before KeyCode is cleared. Clearing it keeps the calendar from
        // also turning its page by a month.
        const int days = KeyCode == vk::Prior ? -1 : 1;
        KeyCode = 0;
        moveDay(days);
        return;
    }
    default: break;
    }
    HandleGlobalKeys(this, KeyCode, Shift);
}

// ---- Insertion -------------------------------------------------------------------------------

void frmZoneScheduler::cmdInsert_Click()
{
    lblInsertCaption_->setText(InsertCaption);
    insertForDay(shownDay());
}

bool frmZoneScheduler::passOverBookingWarnings()
{
    // True means that the booking may go ahead.
    DialogHost& dialogs = *station_.env.dialogs;
    const int z = RequestedZone;
    // A zone that is not among those loaded counts as 0 jobs of 0 and so gets the warnings too.
    const bool known = z >= 1 && z <= capacity_.ZoneLoadsZoneCount;
    const int actual = known ? loads_.ActualLoads[size_t(z)] : 0;
    const int max = known ? capacity_.MaxLoads[size_t(z)] : 0;
    // A zone exactly at its limit is already full: 7 of 8 passes without a question, 8 of 8 does
    // not.
    if (actual < max)
        return true;
    // The answers that go on differ: No here, Yes at the second question and Okay at the last.
    // Every other answer ends the attempt, so pressing the same button throughout does not get
    // past.
    if (dialogs.message(QStringLiteral("This zone already has ") + QString::number(actual) +
                            QStringLiteral(" jobs scheduled, compared to a capacity of just ") + QString::number(max) +
                            QStringLiteral(".  Please go back and select a different date for this customer.\r\n\r\n"
                                           "(say 'no' only if you are determined to proceed with creation of this "
                                           "overbooked appointment.)"),
                        Buttons::YesNo, Icon::None, QStringLiteral("WARNING: OVER-BOOKING DETECTED")) != Answer::No)
        return false;
    if (dialogs.message(QStringLiteral("If you proceed, you may make certain people (overworked technicians, bosses, "
                                       "etc.) angry.  Are you still determined?"),
                        Buttons::YesNoCancel, Icon::None, QStringLiteral("SECOND WARNING!")) != Answer::Yes)
        return false;
    return dialogs.message(QStringLiteral("Okay, but don't say you weren't warned."), Buttons::OkCancel, Icon::None,
                           QStringLiteral("LAST CHANCE TO BACK OUT . . .")) == Answer::Ok;
}

void frmZoneScheduler::insertForDay(const QDate& day)
{
    // Enter, the button and a double click all come through here, so this one test covers them.
    if (!cmdInsert->isEnabled())
        return;
    // With no zone asked for there is nothing to compare, and the questions are left out. If the
    // clerk backs out, the window stays open for another day.
    if (RequestedZone > 0 && !passOverBookingWarnings()) {
        MonthView1->setFocus(Qt::OtherFocusReason);
        return;
    }
    MonthView1->setSelectedDate(day);
    // The "!" after the date stands for any time, the same mark the schedule list writes for its
    // any-time entry.
    const QString text =
        PickedDateText(day, station_.local.FullMonthInAppointments, *station_.env.clock) + QStringLiteral(" !");
    // A call sheet or the map gets the text in the box it named. For any other caller a new
    // schedule line is added for its job.
    if (callerIs(CllngFrm_, QStringLiteral("frmCallsheet")) || callerIs(CllngFrm_, QStringLiteral("frmMap"))) {
        // The box may no longer be there; then nothing is written and the window still closes.
        if (TrgtBx_)
            WriteBoxText(TrgtBx_, text);
    } else if (auto* list = main_ ? qobject_cast<frmSchdList*>(main_->formRequests().addScheduleLineForShownJob(
                                        station_, CllngFrm_.data(), CllngFrm_.data(), QString(), {}))
                                  : nullptr) {
        // The jobs-current window's job, on the day picked.
        if (QLineEdit* dtTm = list->boxes[frmSchdList::DtTm]) {
            dtTm->setText(text);
            dtTm->setCursorPosition(int(text.size()));
        }
        // The day and time are settled, so the clerk goes on with the technician.
        if (QLineEdit* tech = list->boxes[frmSchdList::Tech])
            tech->setFocus(Qt::OtherFocusReason);
    }
    Unload();
}

// ---- The planner -----------------------------------------------------------------------------

QString frmZoneScheduler::insertCaption() const
{
    return lblInsertCaption_->text();
}

bool frmZoneScheduler::plannerShown() const
{
    return pctPlanner->isVisible();
}

void frmZoneScheduler::cmdShowPlanner_Click()
{
    pctPlanner->show();
    pctPlanner->raise();
    {
        // Without the blocker a changed value would run UpDown1_Change, which would build the
        // grids once more than the explicit call below.
        const QSignalBlocker quiet(UpDown1);
        UpDown1->setValue(std::min(capacity_.ZoneLoadsZoneCount, MaxZoneLoadsZones));
    }
    // A planner whose files could not be read is not shown: its blanks saved would
    // write over every zone's loads.
    if (!loadPlannerRows(UpDown1->value())) {
        hidePlanner();
        return;
    }
    // This has to follow the loading, because filling in the stored exceptions runs the change
    // handler, which sets the flag.
    PlannerChanged = false;
    MonthView1->setFocus(Qt::OtherFocusReason);
}

void frmZoneScheduler::clearPlannerGrids()
{
    // Each array is walked from 1 to its first empty place, so the indexes must run without gaps,
    // as rebuildPlannerGrids numbers them. Emptying each place leaves no pointer to a deleted box.
    for (ControlArray<QLineEdit>* boxes : {&txtDfltQty, &txtPlnndQty})
        for (int i = 1; (*boxes)[i]; ++i) {
            delete (*boxes)[i];
            boxes->set(i, nullptr);
        }
    for (ControlArray<QLabel>* labels : {&lblZones, &lblZonesP})
        for (int i = 1; (*labels)[i]; ++i) {
            delete (*labels)[i];
            labels->set(i, nullptr);
        }
}

void frmZoneScheduler::rebuildPlannerGrids(int rows)
{
    // Both files are read before the grids are cleared: one out of reach fails the
    // change and leaves the grids, and what is typed in them, as they are.
    QByteArray zoneLoads;
    QByteArray exceptions;
    if (rows >= 1) {
        const QString& path = station_.paths.ZoneLoadsPath;
        if (capacity_.zonesInFile <= MaxZoneLoadsZones)
            zoneLoads = station_.catalogue.readWholeFileIfThere(path);
        exceptions = station_.catalogue.readWholeFileIfThere(ZoneLoadsExceptionsPath(path));
    }
    // From here on the old boxes and whatever was typed in them are gone.
    clearPlannerGrids();
    const QDate today = station_.env.clock->today();
    const auto makeBox = [this](const QString& name, int left, int top, const QColor& back, bool bold) {
        auto* box = new QLineEdit(pctPlanner);
        box->setObjectName(name);
        box->setAlignment(Qt::AlignRight);
        placeTwips(box, left, top, PlannerBoxWidth, PlannerBoxHeight);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, back);
        palette.setColor(QPalette::Text, Qt::black);
        box->setPalette(palette);
        setPointSize(box, box->font().pointSizeF(), bold);
        box->show();
        return box;
    };
    for (int r = 1; r <= rows; ++r) {
        const int top = PlannerBoxTop + r * PlannerBoxHeight;
        for (int d = 1; d <= 7; ++d) {
            // Boxes are numbered row by row with seven to a row, Sunday first: Wednesday of zone 3
            // is 7 * 3 + 4 - 7 = 18.
            const int index = 7 * r + d - 7;
            QLineEdit* box = makeBox(QStringLiteral("txtDfltQty_%1").arg(index), PlannerDfltLeft + d * PlannerBoxWidth, top,
                                     ColorForDayOfWeek(d), false);
            txtDfltQty.set(index, box);
            // The index is captured by value, since the loop variables are gone when the signal
            // arrives.
            connect(box, &QLineEdit::textChanged, this, [this, index] { txtDfltQty_Change(index); });
            // After the click that gave the focus has placed the caret.
            on(box).gotFocus = [box] { QTimer::singleShot(0, box, [box] { box->selectAll(); }); };
        }
        for (int m = 1; m <= 14; ++m) {
            // Here a row has fourteen boxes, beginning with today: the fifth day of zone 2 is 14 *
            // 2 + 5 - 14 = 19.
            const int index = 14 * r + m - 14;
            // The column's colour follows the weekday of its date, so it matches that weekday's
            // column among the defaults.
            QLineEdit* box = makeBox(QStringLiteral("txtPlnndQty_%1").arg(index), PlannerPlnndLeft + m * PlannerBoxWidth, top,
                                     ColorForDayOfWeek(WeekdayNumber(today.addDays(m - 1))), true);
            txtPlnndQty.set(index, box);
            connect(box, &QLineEdit::textChanged, this, [this, index] { txtPlnndQty_Change(index); });
        }
        QLabel* z = zoneLabel(pctPlanner, QStringLiteral("lblZones_%1").arg(r), QStringLiteral("Z%1").arg(r), 810,
                              top + 45, 400, 240);
        z->show();
        lblZones.set(r, z);
        // Right-aligned up to the first 14-day column, clear of the default grid's last one.
        QLabel* zp = zoneLabel(pctPlanner, QStringLiteral("lblZonesP_%1").arg(r), QStringLiteral("Z%1").arg(r), 5625,
                               top + 45, 1000, 240, Qt::AlignRight | Qt::AlignVCenter);
        // The label starts at 5625 while the last default box reaches to 5700; letting the mouse
        // through keeps that box clickable to its edge.
        zp->setAttribute(Qt::WA_TransparentForMouseEvents);
        zp->show();
        lblZonesP.set(r, zp);
    }
    if (rows >= 1) {
        // The headings do not depend on the number of rows, so they are made once and kept when
        // the grids are rebuilt.
        if (!columnLabelsMade_) {
            const QStringList names = {QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"),
                                       QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"),
                                       QStringLiteral("Sat")};
            for (int d = 1; d <= 7; ++d) {
                QLabel* label = zoneLabel(pctPlanner, QStringLiteral("lblDaysDefault_%1").arg(d), names[d - 1],
                                          PlannerDfltLeft + d * PlannerBoxWidth, PlannerDayNamesTop, PlannerBoxWidth, 225, Qt::AlignCenter);
                label->show();
                lblDaysDefault.set(d, label);
            }
            for (int m = 1; m <= 14; ++m) {
                QLabel* label = zoneLabel(pctPlanner, QStringLiteral("lblDaysPlnnd_%1").arg(m), QString(),
                                          PlannerPlnndLeft + 90 + m * PlannerBoxWidth, PlannerDayNamesTop, PlannerBoxWidth, 225, Qt::AlignCenter);
                label->show();
                lblDaysPlnnd.set(m, label);
            }
            columnLabelsMade_ = true;
        }
        // The dates are written anew each time, as today may have moved on. savePlanner reads them
        // back from these labels, so the text must stay a date that MakeDtFull understands.
        for (int m = 1; m <= 14; ++m)
            lblDaysPlnnd[m]->setText(FormatDate(today.addDays(m - 1), QStringLiteral("m/d ")));
        // The stored values go in last, when all boxes of the new rows exist.
        LoadValsToText(zoneLoads, exceptions);
    }
}

bool frmZoneScheduler::loadPlannerRows(int rows)
{
    try {
        rebuildPlannerGrids(rows);
    } catch (const FileError& error) {
        // The grids were left as they were: so is the count of their rows.
        const QSignalBlocker quiet(UpDown1);
        // The spin box goes back to the number of rows that are really there; with its signals
        // blocked this does not start another rebuild.
        UpDown1->setValue(plannerRows_);
        tellError(error);
        return false;
    }
    // The count is taken over only after a successful rebuild, so it always tells how many rows
    // the grids have.
    plannerRows_ = rows;
    lblZoneQty->setText(QString::number(rows));
    return true;
}

void frmZoneScheduler::UpDown1_Change()
{
    // The rebuild fills the boxes from the files again, so unsaved entries do not outlast a change
    // in the number of rows.
    if (loadPlannerRows(UpDown1->value()))
        PlannerChanged = true;
}

void frmZoneScheduler::GetMatchingPositions(int DfltPos, int& MtchdPos1, int& MtchdPos2) const
{
    // The fourteen days hold each weekday twice, so one default box has two planned boxes; today's
    // weekday decides which they are.
    wf::GetMatchingPositions(DfltPos, WeekdayNumber(station_.env.clock->today()), MtchdPos1, MtchdPos2);
}

void frmZoneScheduler::LoadValsToText(const QByteArray& zoneLoads, const QByteArray& exceptionsContent)
{
    const QString& path = station_.paths.ZoneLoadsPath;
    const QList<WeekCapacities> zones = ParseZoneLoads(zoneLoads);
    const int rows = UpDown1->value();
    // While this is on, the change handlers return at once, so filling the defaults neither marks
    // a change nor colours a box.
    PlannerLoading = true;
    // Zones in the file beyond the rows shown are left out, and rows beyond the file's zones stay
    // empty.
    for (int r = 1; r <= std::min(int(zones.size()), rows); ++r)
        for (int d = 1; d <= 7; ++d) {
            const QString text = QString::number(zones[r - 1][size_t(d - 1)]);
            const int index = 7 * r + d - 7;
            txtDfltQty[index]->setText(text);
            int p1 = 0, p2 = 0;
            GetMatchingPositions(index, p1, p2);
            txtPlnndQty[p1]->setText(text);
            txtPlnndQty[p2]->setText(text);
        }
    // The flag is turned off before the exceptions on purpose: their change handler must run to
    // compare each with its default and colour it red. The defaults therefore have to be in place
    // first.
    PlannerLoading = false;

    const QString exceptions = ZoneLoadsExceptionsPath(path);
    const QDate today = station_.env.clock->today();
    for (const ZoneLoadOverride& o : ParseZoneLoadsExceptions(exceptionsContent, exceptions).overrides) {
        // Today is column 1 and the thirteenth day after it column 14; exceptions for other dates
        // or for zones not shown are passed over.
        const qint64 column = today.daysTo(o.date) + 1;
        if (column < 1 || column > 14 || o.zone < 1 || o.zone > rows)
            continue;
        // An exception for zone 2 tomorrow is column 2 and goes to box 14 * 2 + 2 - 14 = 16.
        txtPlnndQty[int(14 * o.zone + column - 14)]->setText(QString::number(int(o.quantity)));
    }
}

bool frmZoneScheduler::isOverride(int plannedIndex) const
{
    // The text colour is the only record that a planned value departs from its default, and
    // savePlanner relies on it. Changing the colour of these boxes elsewhere would change what is
    // saved.
    const QLineEdit* box = txtPlnndQty[plannedIndex];
    return box && box->palette().color(QPalette::Text) == windowsColor(OverrideRed);
}

void frmZoneScheduler::txtDfltQty_Change(int Index)
{
    if (PlannerLoading)
        return;
    PlannerChanged = true;
    int p1 = 0, p2 = 0;
    GetMatchingPositions(Index, p1, p2);
    // The copies below are not the clerk's own entries, so their change handler is kept quiet.
    PlannerLoading = true;
    // A changed default carries over to both planned days of that weekday, except where the clerk
    // has planned a value of its own.
    for (int p : {p1, p2})
        if (!isOverride(p))
            txtPlnndQty[p]->setText(txtDfltQty[Index]->text());
    PlannerLoading = false;
}

void frmZoneScheduler::txtPlnndQty_Change(int Index)
{
    if (PlannerLoading)
        return;
    PlannerChanged = true;
    // This undoes the numbering of the planned boxes: box 19 gives row 18 / 14 + 1 = 2 and day 19
    // - 14 = 5.
    const int row = (Index - 1) / 14 + 1;
    int m = Index - 14 * (row - 1);
    // The second week has the same weekdays as the first.
    if (m > 7)
        m -= 7;
    // Day 1 is today's weekday. If today is Wednesday (4), day 5 gives 5 - 3 - 1 = 1, Sunday, and
    // day 1 gives -3, which the correction below turns into 4.
    int weekday = m - (7 - WeekdayNumber(station_.env.clock->today())) - 1;
    if (weekday < 1)
        weekday += 7;
    const QLineEdit* dflt = txtDfltQty[7 * row + weekday - 7];
    QLineEdit* box = txtPlnndQty[Index];
    // The texts are compared, not their numbers. Typing the default again turns the box black, and
    // it follows the default once more.
    const bool differs = !dflt || box->text().compare(dflt->text(), Qt::CaseInsensitive) != 0;
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, differs ? windowsColor(OverrideRed) : QColor(Qt::black));
    box->setPalette(palette);
}

bool frmZoneScheduler::savePlanner()
{
    // The password comes before anything is gathered; without it nothing is written and the
    // planner stays as it is.
    if (!AskManagerPassword(station_, true))
        return false;
    const int rows = UpDown1->value();
    const QDate today = station_.env.clock->today();
    QList<WeekCapacities> zones;
    QList<ZoneLoadOverride> overrides;
    for (int z = 1; z <= rows; ++z) {
        WeekCapacities week{};
        // A week is stored Sunday first, with the days counted from 0.
        for (int d = 1; d <= 7; ++d)
            week[size_t(d - 1)] = boxNumber(txtDfltQty[7 * z + d - 7]);
        zones.append(week);
    }
    for (int z = 1; z <= rows; ++z)
        for (int k = 1; k <= 14; ++k) {
            const int index = 14 * z + k - 14;
            // Only days that depart from their default are saved as exceptions; the others follow
            // from the weekly values.
            if (!isOverride(index))
                continue;
            // The heading carries only month and day, so today is passed along for completing the
            // date.
            overrides.append({MakeDtFull(lblDaysPlnnd[k]->text(), today), z,
                              LeadingNumberValue(txtPlnndQty[index]->text())});
        }
    try {
        SaveZoneLoads(station_, zones, overrides);
    } catch (const FileError& error) {
        station_.env.dialogs->tell(QStringLiteral("Your planner entries could not be saved: ") + error.description() +
                                       QStringLiteral(" (") + error.fileName() +
                                       QStringLiteral(").  They are kept on screen; please try again."),
                                   Icon::Exclamation);
        // The caller keeps the planner open on false, so the entries can be saved again.
        return false;
    }
    return true;
}

void frmZoneScheduler::cmdOkay_Click()
{
    // A refused password or a failed save leaves the planner open with its entries.
    if (!savePlanner())
        return;
    hidePlanner();
    PlannerChanged = false;
    try {
        // The saved capacities can change the columns, the bars and the percentage, so the whole
        // day is worked out again.
        ShowActualAsPerDaySelected();
    } catch (const FileError& error) {
        tellError(error);
    }
}

void frmZoneScheduler::hidePlanner()
{
    pctPlanner->hide();
}

void frmZoneScheduler::cmdCancelPlanner_Click()
{
    // Yes saves through cmdOkay_Click, which may leave the planner open if the save does not
    // succeed. Any other answer hides it without saving.
    if (PlannerChanged &&
        station_.env.dialogs->message(SaveQuestion, Buttons::YesNoCancel, Icon::None,
                                      QStringLiteral("Save Changes?")) == Answer::Yes) {
        cmdOkay_Click();
        return;
    }
    hidePlanner();
}

void frmZoneScheduler::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    Q_UNUSED(Cancel);
    Q_UNUSED(UnloadMode);
    // Changes in an open planner are asked about before the window goes. Cancel is not touched, so
    // the answer does not hold up the closing.
    if (plannerShown())
        cmdCancelPlanner_Click();
    // Both timers stop here so that no further tick works on a window that is closing.
    Timer1->stop();
    Timer2->stop();
}

// ---- The window in the main window ------------------------------------------------------

frmZoneScheduler& ZoneSchedulerFormOf(MainWindow& main, Station& station)
{
    // Each main window has its own scheduler, which is found again here instead of a second one
    // being made.
    for (Form* form : Form::loadedForms())
        if (auto* zones = qobject_cast<frmZoneScheduler*>(form); zones && zones->window() == &main)
            return *zones;
    auto* zones = new frmZoneScheduler(station, &main);
    QMdiSubWindow* sub = main.mdiArea()->addSubWindow(
        zones, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    sub->setObjectName(QStringLiteral("frmZoneScheduler_frame"));
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The frame holds the form, so it is the frame that is deleted once the form has unloaded.
    QObject::connect(zones, &Form::unloaded, sub, &QObject::deleteLater);
    zones->setFixedSize(twipsToPixels(Form::DesignWidth), twipsToPixels(frmZoneScheduler::FormHeight));
    // The frame's size follows from the form's fixed size, so the form has to be sized first.
    sub->setFixedSize(sub->minimumSizeHint());
    zones->setLeft(0);
    // The window sits at the left edge, with its bottom 1080 twips above the bottom of the design
    // area.
    zones->setTop(Form::DesignHeight - zones->Height() - 1080);
    return *zones;
}

void ShowZoneSchedulerForRequest(MainWindow& main, Station& station, QWidget* CllngFrm, QWidget* CllngBx,
                                 QWidget* TrgtBx, bool NotForInsertion, const QDate& DateRequested)
{
    // The window is created here if the main window does not have one yet.
    ZoneSchedulerFormOf(main, station).ShowForRequest(CllngFrm, CllngBx, TrgtBx, NotForInsertion, DateRequested);
}

void InstallZoneScheduler(MainWindow& main, Station& station)
{
    // The function keeps references to the main window and the station, which must therefore
    // outlive the key's registration. The empty date asks for no particular day.
    const auto open = [&main, &station] {
        main.formRequests().showZoneSchedulerForActiveCallsheet(station, nullptr, QDate());
    };
    // The toolbar's "ZoneSchdlr" button runs the Shift-F5 key.
    main.globalKeys().registerFunctionKey(vk::F5, ShiftMask, open);
}

} // namespace wf
