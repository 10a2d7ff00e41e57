/*
 * Lets the user pick a business report, asks for what that report needs and then draws or prints
 * it. Choosing a report shows the destinations, then the dates and, for commissions and wages, the
 * initials; cmdExecute appears once the entries are valid and cmdExecute_Click starts the report.
 * Receivables and the archive analyses skip these steps and run as soon as they are chosen. Sales
 * and receivables draw on surface_, the archive analyses on picture_, which lies over it and grows
 * as needed. Which controls are hidden serves as the state of the dialogue, so the order of
 * showing and hiding matters.
 */
#include "reports/ui/frmreports.h"

#include "core/asking.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/station.h"
#include "core/text.h"
#include "core/ui/placement.h"
#include "files/departments.h"
#include "files/stafftables.h"
#include "journals/journalfiles.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/environment.h"
#include "platform/sound.h"
#include "platform/ui/keys.h"
#include "reports/completion.h"
#include "reports/receivableaging.h"
#include "reports/salesreportprint.h"
#include "reports/salessummary.h"
#include "reports/timeonjob.h"
#include "reports/ui/imagesurface.h"
#include "shell/globalkeys.h"
#include "shell/ui/frmsetprinter.h"
#include "shell/ui/mainwindow.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>
#include <functional>
#include <utility>

namespace wf {

namespace {

const QString ReportsWindowFont = QStringLiteral("Terminal");
constexpr double ReportsWindowFontSize = 9;
constexpr double ReportFontSize = 7.5;
// The scroll bar's step until ExtendReportPicture sets one from its own margin.
constexpr int ScrollChange = 675;
// The room kept free below the drawing position by the completion and time-on-job reports.
constexpr int ArchiveAnalysisMargin = 675;
// Stands as row 0 of the department list, which lstDept_Choose turns into an empty department
// name.
const QString AllDepartments = QStringLiteral("All departments");

void setReportsWindowFont(Canvas& canvas)
{
    canvas.setFontName(ReportsWindowFont);
    canvas.setFontSize(ReportsWindowFontSize);
    canvas.setFontBold(false);
}

// An auto-exclusive group does not let its checked button be unchecked, so the exclusivity is
// lifted for the moment and then restored.
void clearOption(QRadioButton* option)
{
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
}

// Asks whether the control itself was hidden, not whether it can be seen: isVisible would also be
// false while the window around it is not showing, and the steps of the dialogue would be misread.
bool shown(const QWidget* widget)
{
    return !widget->isHidden();
}

// Calls back whenever the watched control is shown or hidden.
class VisibilityWatch : public QObject {
public:
    VisibilityWatch(QObject* parent, std::function<void()> changed)
        : QObject(parent)
        , changed_(std::move(changed))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // These two events follow the control's own hidden state, the same state that shown()
        // reads, even while its parent is not visible.
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            changed_();
        // The event is only watched; false lets the control handle it as usual.
        return false;
    }

private:
    std::function<void()> changed_;
};

// Day 0 of a stored date is 30 December 1899 and the fraction is the time of day, which floor
// drops. A stored 2.75 becomes day 2, 1 January 1900.
QDate dayOfStoredDate(double stored)
{
    return QDate(1899, 12, 30).addDays(qint64(std::floor(stored)));
}

} // namespace

frmReports::frmReports(Station& station, QWidget* parent)
    : Form(parent)
    , station_(station)
    , surface_(std::make_unique<ImageCanvas>(SurfaceWidth, FormHeight))
    , picture_(std::make_unique<ImageCanvas>(8880, PictureHeight))
{
    setObjectName(QStringLiteral("frmReports"));
    setCaption(QStringLiteral("Business Reports"));
    setKeyPreview(true);
    setFocusPolicy(Qt::StrongFocus);
    setReportsWindowFont(*surface_);
    setReportsWindowFont(*picture_);

    // The window surface: the output area left of the panel, scrolled when a drawing
    // runs past its foot.
    surfaceArea = new QScrollArea(this);
    surfaceArea->setObjectName(QStringLiteral("Surface"));
    surfaceArea->setFrameShape(QFrame::NoFrame);
    surfaceArea->setFocusPolicy(Qt::NoFocus);
    surfaceArea->setBackgroundRole(QPalette::Base);
    surfaceArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    placeTwips(surfaceArea, 0, 0, PanelLeft, FormHeight);
    // The image is looked up through surface_ on each call, as clearSurface and drawSurface may
    // put a new canvas in its place.
    surfaceView_ = new ImageSurface([this]() -> const QImage& { return surface_->image(); }, surfaceArea);
    surfaceView_->setFixedSize(surface_->image().size());
    surfaceArea->setWidget(surfaceView_);

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setAutoFillBackground(true);
    Shape1->setStyleSheet(QStringLiteral("background-color: #c0c0c0;"));
    placeTwips(Shape1, PanelLeft, 0, WideWidth - PanelLeft, FormHeight);

    // The report picture of the performance analyses, with its scroll bar.
    pctReport = new QWidget(this);
    pctReport->setObjectName(QStringLiteral("pctReport"));
    placeTwips(pctReport, 0, 0, 8880, PictureHeight);
    pictureView_ = new ImageSurface([this]() -> const QImage& { return picture_->image(); }, pctReport);
    pictureView_->setFixedSize(picture_->image().size());
    pctReport->hide();
    scrReport = new QScrollBar(Qt::Vertical, this);
    scrReport->setObjectName(QStringLiteral("scrReport"));
    // The bar covers the rightmost 240 twips of the picture, from 8640 to its edge at 8880, and so
    // has to be raised above it when shown.
    placeTwips(scrReport, 8640, 0, 240, PictureHeight);
    scrReport->setSingleStep(ScrollChange);
    scrReport->setPageStep(ScrollChange);
    scrReport->setRange(0, 0);
    scrReport->hide();
    // The bar counts in twips from the picture's top; the view moves up by the same distance in
    // pixels. At 15 twips to the pixel, a value of 675 moves it up by 45.
    connect(scrReport, &QScrollBar::valueChanged, this, [this](int value) { pictureView_->move(0, -twipsToPixels(value)); });

    // The panel stacks its frames, prompts and buttons one under another: the
    // performance analyses may show beside the destinations, and the dates' and the
    // initials' prompts together, so none of them shares a place with another.
    const auto option = [this](QWidget* frame, const char* name, const QString& caption, double top) {
        auto* button = new QRadioButton(caption, frame);
        button->setObjectName(QLatin1String(name));
        placeTwips(button, 60, top, 2310, 255);
        return button;
    };
    // Radio buttons exclude each other within their own frame. A report type, an analysis and a
    // destination can therefore be checked at the same time, and the handlers test them in
    // combination.
    frameType = new QGroupBox(QStringLiteral("Type of Report"), this);
    frameType->setObjectName(QStringLiteral("frameType"));
    placeTwips(frameType, 8940, 120, 2400, 1680);
    optSlsSmmry = option(frameType, "optSlsSmmry", QStringLiteral("&Sales Summary"), 240);
    optCmmsns = option(frameType, "optCmmsns", QStringLiteral("&Commissions Earned"), 510);
    optWages = option(frameType, "optWages", QStringLiteral("Employee &Wages"), 780);
    optAR = option(frameType, "optAR", QStringLiteral("&Accounts Receivable"), 1050);
    optPerformance = option(frameType, "optPerformance", QStringLiteral("&Performance Analysis"), 1320);

    frmOther = new QGroupBox(QStringLiteral("Performance Analysis"), this);
    frmOther->setObjectName(QStringLiteral("frmOther"));
    placeTwips(frmOther, 8940, 1860, 2400, 1380);
    optQOS = option(frmOther, "optQOS", QStringLiteral("&Quality of Service"), 240);
    optCompletionAnalysis = option(frmOther, "optCompletionAnalysis", QStringLiteral("Percent of Co&mpletion"), 510);
    optTime = option(frmOther, "optTime", QStringLiteral("Techs &TimeOnJob"), 780);
    optRevenue = option(frmOther, "optRevenue", QStringLiteral("Techs &Revenue"), 1050);
    frmOther->hide();

    frameDsply = new QGroupBox(QStringLiteral("To be printed on"), this);
    frameDsply->setObjectName(QStringLiteral("frameDsply"));
    placeTwips(frameDsply, 8940, 3300, 2400, 780);
    optScreen = option(frameDsply, "optScreen", QStringLiteral("&Monitor"), 240);
    optPrinter = option(frameDsply, "optPrinter", QStringLiteral("&Printer"), 510);
    frameDsply->hide();
    // While the destinations show, Alt+P and Alt+M are the printer's and the monitor's,
    // as the window's letters P and M are then: the report types underlining the same
    // letters give up their access keys meanwhile.
    frameDsply->installEventFilter(new VisibilityWatch(frameDsply, [this] {
        // An empty sequence removes the access key; mnemonic() takes it back from the ampersand in
        // the caption, so "&Performance Analysis" gets Alt+P again.
        for (QRadioButton* o : {optPerformance, optCompletionAnalysis})
            o->setShortcut(shown(frameDsply) ? QKeySequence() : QKeySequence::mnemonic(o->text()));
    }));

    const auto label = [this](const char* name, const QString& caption, double top, double height) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(QLatin1String(name));
        l->setWordWrap(true);
        placeTwips(l, 9000, top, 2340, height);
        l->hide();
        return l;
    };
    const auto box = [this](const char* name, double left, double top, double width) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QLatin1String(name));
        QFont f = b->font();
        f.setPointSizeF(12);
        f.setBold(true);
        b->setFont(f);
        placeTwips(b, left, top, width, 360);
        b->hide();
        return b;
    };
    lblStrtDt = label("lblStrtDt", QStringLiteral("Please enter the earliest date you wish to include in this report."),
                      4140, 660);
    txtStrtDt = box("txtStrtDt", 9000, 4860, 1100);
    lblEndDt = label("lblEndDt", QStringLiteral("to"), 4920, 255);
    // Moves the label from its own row into the gap between the date boxes: the first ends at 9000
    // + 1100 = 10100, the label runs from 10180 to 10420 and the second box starts at 10440.
    placeTwips(lblEndDt, 10180, 4920, 240, 255);
    txtEndDt = box("txtEndDt", 10440, 4860, 1100);
    lblCmTch = label("lblCmTch", QStringLiteral("Enter initials for the person on whom you wish to report "), 5280,
                     660);
    txtCmTch = box("txtCmTch", 9000, 6000, 600);
    cmdExecute = new QPushButton(QStringLiteral("Produce Report"), this);
    cmdExecute->setObjectName(QStringLiteral("cmdExecute"));
    placeTwips(cmdExecute, 9000, 6420, 2340, 420);
    cmdExecute->hide();
    cmdExit = new QPushButton(QStringLiteral("Exit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    placeTwips(cmdExit, 9000, 6960, 2340, 420);

    lblDept = new QLabel(QStringLiteral("Specify a particular department if wanting to so limit your report"), this);
    lblDept->setObjectName(QStringLiteral("lblDept"));
    lblDept->setWordWrap(true);
    placeTwips(lblDept, 11580, 120, 2520, 660);
    lblDept->hide();
    lstDept = new QListWidget(this);
    lstDept->setObjectName(QStringLiteral("lstDept"));
    placeTwips(lstDept, 11580, 840, 2520, 6540);
    lstDept->hide();
    // The department list stands in the keyboard order after the boxes typed for the
    // report and before the buttons that produce it or leave.
    setTabOrder(txtCmTch, lstDept);
    setTabOrder(lstDept, cmdExecute);
    setTabOrder(cmdExecute, cmdExit);

    // Options whose reports are not built yet stay disabled (their letters with them).
    for (QRadioButton* later : {optPerformance, optQOS, optCompletionAnalysis, optTime,
                                optRevenue})
        later->setEnabled(false);
    // Has to follow the loop above, because it enables again the options whose analyses it
    // connects.
    connectArchiveAnalyses();
    connectRevenueAndService();

    on(optSlsSmmry).click = [this] { optSlsSmmry_Click(); };
    on(optCmmsns).click = [this] { optCmmsns_Click(); };
    on(optWages).click = [this] { optWages_Click(); };
    on(optAR).click = [this] { optAR_Click(); };
    on(optScreen).click = [this] { optScreen_Click(); };
    // Both destinations lead to the same next prompt; which of them is checked matters only when
    // the report is produced.
    on(optPrinter).click = [this] { optScreen_Click(); };
    on(cmdExecute).click = [this] { cmdExecute_Click(); };
    on(cmdExit).click = [this] { cmdExit_Click(); };
    ControlEvents& start = on(txtStrtDt);
    start.change = [this] { txtStrtDt_Change(); };
    start.keyPress = [this](int& KeyAscii) { dateBox_KeyPress(KeyAscii); };
    start.keyDown = [this](int& KeyCode, int Shift) { txtStrtDt_KeyDown(KeyCode, Shift); };
    ControlEvents& end = on(txtEndDt);
    end.change = [this] { txtEndDt_Change(); };
    end.keyPress = [this](int& KeyAscii) { dateBox_KeyPress(KeyAscii); };
    end.keyDown = [this](int& KeyCode, int Shift) { txtEndDt_KeyDown(KeyCode, Shift); };
    ControlEvents& initials = on(txtCmTch);
    initials.change = [this] { txtCmTch_Change(); };
    initials.keyDown = [this](int& KeyCode, int Shift) { txtCmTch_KeyDown(KeyCode, Shift); };
    on(lstDept).keyDown = [this](int& KeyCode, int Shift) { lstDept_KeyDown(KeyCode, Shift); };
    connect(lstDept, &QListWidget::itemClicked, this, [this] { lstDept_Choose(); });
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };

    setHeightTwips(FormHeight);
    // Comes last, since it fills the department list built above and sets the window's width.
    Form_Load();
}

frmReports::~frmReports() = default;

void frmReports::Form_Load()
{
    if (station_.net.Departmentalize) {
        setWidthTwips(WideWidth);
        lstDept->addItem(AllDepartments);
        try {
            // The file is read before anything is added, so a failed read leaves the list with its
            // "All departments" row alone and the window stays usable.
            lstDept->addItems(ReadDepartmentList(station_));
        } catch (const FileError& error) {
            TellJournalReadFailure(station_, station_.paths.DeptListPath, error);
        }
        lstDept->setFocusPolicy(Qt::StrongFocus);
    } else {
        setWidthTwips(NarrowWidth);
        // Without departments the list stays empty and out of the keyboard order. Its current row
        // is then -1, which lstDept_Choose also takes as all departments.
        lstDept->setFocusPolicy(Qt::NoFocus);
    }
}

void frmReports::Form_Activate()
{
    try {
        // The count is taken again on each activation and handed to the sales reports as part of
        // their period; if the read fails, the earlier count stays. The wf:: is needed because the
        // member of the same name hides the function.
        SalesJournalCount = wf::SalesJournalCount(station_);
    } catch (const FileError& error) {
        TellJournalReadFailure(station_, station_.paths.SlsJrnlPath, error);
    }
}

QImage frmReports::persistentImage() const
{
    return surface_->image();
}

// The reference holds only until clearSurface or drawSurface replaces the canvas, so callers must
// not keep it across those calls.
Canvas& frmReports::surfaceCanvas()
{
    return *surface_;
}

// The reference ends when StartReportPicture or setPictureHeight puts a new canvas in place.
Canvas& frmReports::pictureCanvas()
{
    return *picture_;
}

void frmReports::clearSurface()
{
    // A long drawing leaves a tall canvas behind. It is replaced by one of the normal height, so
    // that the empty surface does not scroll, and the font is carried over.
    if (surface_->image().height() != twipsToPixels(FormHeight)) {
        const CanvasFont font = surface_->font();
        surface_ = std::make_unique<ImageCanvas>(SurfaceWidth, FormHeight);
        surface_->setFont(font);
    }
    surface_->clear(0xFFFFFF);
    surface_->moveTo(0, 0);
    // The echo canvas, when set, gets the same drawings as the surface; here its position goes
    // back to the top and what is on it is left alone.
    if (surfaceEcho)
        surfaceEcho->moveTo(0, 0);
    surfaceView_->setFixedSize(surface_->image().size());
    surfaceView_->update();
}

// Calls draw once or twice for the surface and once more for the echo canvas, so draw must give
// the same result each time and change nothing outside the canvas it is given.
void frmReports::drawSurface(const std::function<double(Canvas&)>& draw)
{
    // A drawing that runs past the surface's foot makes the surface taller (the
    // window then scrolls), so no line is lost.
    int tallest = FormHeight;
    // Saved before the first pass because draw may change the font. Each pass starts from this
    // one, so callers choose the font on surface_ before calling.
    const CanvasFont font = surface_->font();
    for (int pass = 0; pass < 2; ++pass) {
        if (surface_->image().height() * TwipsPerPixel != tallest) {
            surface_ = std::make_unique<ImageCanvas>(SurfaceWidth, tallest);
        }
        surface_->clear(0xFFFFFF);
        surface_->setFont(font);
        surface_->moveTo(0, 0);
        const double bottom = draw(*surface_);
        if (bottom <= tallest)
            break;
        // Rounds up to whole pixels and leaves 8 more below. At 15 twips to the pixel, a bottom of
        // 12001 becomes 801 pixels, and (801 + 8) * 15 = 12135.
        tallest = (int(std::ceil(bottom / TwipsPerPixel)) + 8) * TwipsPerPixel;
    }
    if (surfaceEcho) {
        surfaceEcho->setFont(font);
        surfaceEcho->moveTo(0, 0);
        draw(*surfaceEcho);
    }
    surfaceView_->setFixedSize(surface_->image().size());
    surfaceView_->update();
}

bool frmReports::dateValid(const QLineEdit* box) const
{
    const QString text = TrimBlanks(box->text());
    // A blank box is invalid by itself and is not passed to ReadDateText.
    return !text.isEmpty() && ReadDateText(text, *station_.env.clock).has_value();
}

bool frmReports::bothDatesValid() const
{
    return dateValid(txtStrtDt) && dateValid(txtEndDt);
}

bool frmReports::initialsKnown() const
{
    const QString text = txtCmTch->text();
    // AL is accepted in upper or lower case before any table is looked up; it is compared
    // untrimmed, unlike the initials below.
    if (text.compare(QLatin1String("AL"), Qt::CaseInsensitive) == 0)
        return true;
    const QString initials = TrimBlanks(text).toUpper();
    return IsStationInitials(station_.stations, initials) || IsTechInitials(station_.techs, initials);
}

// Takes the dialogue back to the point before a report is chosen. The completion and time-on-job
// options are left checked on purpose: startArchiveAnalysis calls this while one of them is
// running, and cmdExit_Click reads them later to find its way back. The end date also keeps its
// text, so a valid one is offered again with the next start date.
void frmReports::HideExtras()
{
    for (QWidget* w : std::initializer_list<QWidget*>{cmdExecute, txtStrtDt, txtEndDt, txtCmTch, lblStrtDt, lblEndDt,
                                                     lblCmTch, frameDsply, lblDept, lstDept})
        w->hide();
    for (QRadioButton* o : {optSlsSmmry, optAR, optCmmsns, optWages, optScreen, optPrinter, optRevenue})
        clearOption(o);
    WaitingForProduce = false;
    // The box is emptied with its signals off, so that clearing it does not run the date step.
    txtStrtDt->blockSignals(true);
    txtStrtDt->clear();
    txtStrtDt->blockSignals(false);
}

void frmReports::optSlsSmmry_Click()
{
    frmOther->hide();
    pctReport->hide();
    scrReport->hide();
    clearSurface();
    txtCmTch->hide();
    frameDsply->show();
    // With a date already entered for another report, the date step runs again, because what comes
    // next depends on the report now checked.
    if (shown(txtStrtDt))
        txtStrtDt_Change();
    lblDept->show();
    lstDept->show();
}

void frmReports::optCmmsns_Click()
{
    frmOther->hide();
    pctReport->hide();
    scrReport->hide();
    clearSurface();
    frameDsply->show();
    if (shown(txtStrtDt))
        txtStrtDt_Change();
}

void frmReports::optWages_Click()
{
    // Wages ask for the same things as commissions; the two part ways in cmdExecute_Click, which
    // looks at the checked option.
    optCmmsns_Click();
}

// Needs no destination, dates or button: the aging is read and drawn as soon as the option is
// chosen. The destinations are hidden, which also makes cmdExit_Click take its branch for
// receivables.
void frmReports::optAR_Click()
{
    frmOther->hide();
    pctReport->hide();
    scrReport->hide();
    frameDsply->hide();
    clearSurface();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the emptied surface and the wait pointer appear before the read holds up the window.
    QApplication::processEvents();
    surface_->setFontSize(ReportFontSize);
    surface_->setFontBold(false);
    ReceivableAging aging;
    try {
        aging = AgeReceivables(station_);
    } catch (const FileError& error) {
        // The pointer is put back before the message, since the user has to answer it.
        QApplication::restoreOverrideCursor();
        TellJournalReadFailure(station_, station_.paths.ARFilePath, error);
        return;
    }
    QApplication::restoreOverrideCursor();
    QApplication::processEvents();
    if (aging.count < 1) {
        // With nothing to age, the heading is still drawn, so the surface shows which report was
        // run.
        drawSurface([](Canvas& canvas) { return DrawReceivableAgingHeading(canvas); });
        station_.env.dialogs->tell(NoReceivablesMessage);
        return;
    }
    drawSurface([&aging](Canvas& canvas) { return DrawReceivableAging(canvas, aging); });
    const QString notice = ReceivableAgingNotice(aging);
    if (!notice.isEmpty())
        station_.env.dialogs->tell(notice, Icon::Information);
}

// Leads to whichever prompt is due. The first choice of a destination opens the date prompt;
// changing it later checks the entries already made again, starting from the initials if they are
// showing and otherwise from the start date.
void frmReports::optScreen_Click()
{
    if (!shown(txtStrtDt))
        ShowDatePrompt();
    else if (shown(txtCmTch))
        txtCmTch_Change();
    else
        txtStrtDt_Change();
}

void frmReports::ShowDatePrompt()
{
    txtStrtDt->hide();
    txtEndDt->hide();
    lblEndDt->hide();
    txtCmTch->hide();
    if (optCmmsns->isChecked())
        ReportPersonName.clear();
    // Only the start date appears at first; txtStrtDt_Change brings up the end date once the start
    // date is valid.
    if (optSlsSmmry->isChecked() || optCmmsns->isChecked() || optWages->isChecked() || optRevenue->isChecked()) {
        txtStrtDt->show();
        lblStrtDt->show();
        txtStrtDt->setFocus(Qt::OtherFocusReason);
    }
}

// The step a valid date leads to, by the report chosen.
void frmReports::dateStep()
{
    // These reports need a person as well, so each edit that leaves a valid date empties the
    // initials and asks for them again. The explicit txtCmTch_Change covers a box that was already
    // empty, where clear() signals no change.
    if (optCmmsns->isChecked() || optWages->isChecked()) {
        lblCmTch->show();
        txtCmTch->clear();
        txtCmTch->show();
        txtCmTch_Change();
    } else if (optSlsSmmry->isChecked() || optRevenue->isChecked()) {
        // Sales and revenue need no more than the two dates, so the button depends on them alone.
        cmdExecute->setVisible(bothDatesValid());
    }
}

void frmReports::txtStrtDt_Change()
{
    // Ignores changes made while the prompt is hidden, so they cannot bring up later steps.
    if (!shown(txtStrtDt))
        return;
    if (dateValid(txtStrtDt)) {
        lblStrtDt->hide();
        lblEndDt->show();
        txtEndDt->show();
        // An end date that is still valid is kept, otherwise today is filled in. The signals are
        // blocked so that txtEndDt_Change does not run dateStep as well as the call below.
        if (!dateValid(txtEndDt)) {
            txtEndDt->blockSignals(true);
            txtEndDt->setText(FormatDate(station_.env.clock->today(), QStringLiteral("mm/dd/yy")));
            txtEndDt->blockSignals(false);
        }
        dateStep();
    } else {
        lblStrtDt->show();
        cmdExecute->hide();
        if (optCmmsns->isChecked()) {
            lblCmTch->hide();
            txtCmTch->hide();
        }
    }
}

void frmReports::txtEndDt_Change()
{
    if (!shown(txtEndDt))
        return;
    if (dateValid(txtEndDt)) {
        dateStep();
    } else {
        // The button must not stay up with an invalid date, since Enter in the boxes runs the
        // report whenever it is showing.
        cmdExecute->hide();
        if (optCmmsns->isChecked()) {
            lblCmTch->hide();
            txtCmTch->hide();
        }
    }
}

// Setting KeyAscii to 0 drops the character. Backspace, digits, dash and slash pass; Return is
// dropped without a beep, because the keyDown handlers of the boxes act on it.
void frmReports::dateBox_KeyPress(int& KeyAscii)
{
    if (KeyAscii == 8 || KeyAscii == '-' || KeyAscii == '/' || (KeyAscii >= '0' && KeyAscii <= '9'))
        return;
    if (KeyAscii != 13)
        Sound::Beep();
    KeyAscii = 0;
}

void frmReports::txtStrtDt_KeyDown(int& KeyCode, int)
{
    if (KeyCode == vk::Down && shown(txtEndDt)) {
        txtEndDt->setFocus(Qt::OtherFocusReason);
    } else if (KeyCode == vk::Return) {
        // Enter produces the report once all entries are valid; until then it moves on to the
        // initials if the report asks for them.
        if (shown(cmdExecute))
            cmdExecute_Click();
        else if (shown(txtCmTch))
            txtCmTch->setFocus(Qt::OtherFocusReason);
    }
}

void frmReports::txtEndDt_KeyDown(int& KeyCode, int)
{
    if (KeyCode == vk::Up) {
        txtStrtDt->setFocus(Qt::OtherFocusReason);
    } else if (KeyCode == vk::Down && shown(txtCmTch)) {
        txtCmTch->setFocus(Qt::OtherFocusReason);
    } else if (KeyCode == vk::Return) {
        if (shown(cmdExecute))
            cmdExecute_Click();
        else if (shown(txtCmTch))
            txtCmTch->setFocus(Qt::OtherFocusReason);
    }
}

void frmReports::txtCmTch_Change()
{
    // The name belongs to the initials as they were before, so any edit discards it.
    ReportPersonName.clear();
    if (!shown(txtCmTch))
        return;
    const QString text = txtCmTch->text();
    // Typing C after AB gives "ABC", which becomes "C". setText runs this handler again for the
    // single letter, and that inner call makes the checks, so this one just returns.
    if (text.size() > 2) {
        // A third letter starts the initials afresh.
        txtCmTch->setText(text.right(1));
        txtCmTch->setCursorPosition(1);
        return;
    }
    if (initialsKnown()) {
        lblCmTch->hide();
        // Known initials are not enough: a date may have become invalid meanwhile, so both are
        // checked again before the button shows.
        cmdExecute->setVisible(bothDatesValid());
    } else {
        lblCmTch->show();
        cmdExecute->hide();
    }
}

void frmReports::txtCmTch_KeyDown(int& KeyCode, int)
{
    if (KeyCode == vk::Up) {
        txtEndDt->setFocus(Qt::OtherFocusReason);
    } else if (KeyCode == vk::Return) {
        KeyCode = 0;
        // Initials that are in no table keep the button hidden; for commissions, two such letters
        // lead to a question about the person instead.
        if (shown(cmdExecute))
            cmdExecute_Click();
        else if (optCmmsns->isChecked() && txtCmTch->text().size() == 2)
            AskAdHocCommissionsPerson();
    }
}

void frmReports::lstDept_KeyDown(int& KeyCode, int)
{
    // The arrows only move the highlight; Enter chooses it.
    if (KeyCode == vk::Return) {
        KeyCode = 0;
        lstDept_Choose();
    }
}

void frmReports::lstDept_Choose()
{
    const int row = lstDept->currentRow();
    // Row 0 stands for all departments and -1 for no selection; both give an empty name, which
    // sets no limit.
    SelectedDepartment = row <= 0 ? QString() : lstDept->item(row)->text();
    // Choosing a department goes back to the start date and runs its step again, so that the next
    // prompts match. Before the date prompt is up, the choice is merely remembered.
    if (shown(txtStrtDt)) {
        txtStrtDt->setFocus(Qt::OtherFocusReason);
        txtStrtDt_Change();
    }
}

// The checked options alone decide what runs. Sales has a method for each destination, commissions
// and wages use one method for both, and revenue runs only while neither destination is checked.
void frmReports::cmdExecute_Click()
{
    Shape1->update();
    if (optScreen->isChecked() && optSlsSmmry->isChecked())
        ShowSalesSummary();
    else if (optPrinter->isChecked() && optSlsSmmry->isChecked())
        PrintSalesSummary();
    else if ((optScreen->isChecked() || optPrinter->isChecked()) && optCmmsns->isChecked())
        ProduceCommissionsReport();
    else if ((optScreen->isChecked() || optPrinter->isChecked()) && optWages->isChecked())
        ProduceWageReport();
    else if (!optScreen->isChecked() && !optPrinter->isChecked() && optRevenue->isChecked()) {
        WaitingForProduce = false;
        RevenueReport();
    }
}

void frmReports::PrintSalesSummary()
{
    clearSurface();
    DialogHost& dialogs = *station_.env.dialogs;
    const qint16 choice = AskMultipleChoice(dialogs, SalesReportQuestion, nullptr, SummaryOnly);
    // Any reply other than the two printouts leaves before a printer is asked for, with the
    // surface already cleared.
    if (choice != CompletePrintout && choice != SummaryOnly)
        return;
    if (GetPrinter(station_, SalesReportPrintingContext).compare(QLatin1String("Abort"), Qt::CaseInsensitive) == 0)
        return;
    const ProgramClock& clock = *station_.env.clock;
    const std::optional<double> start = ReadDateText(TrimBlanks(txtStrtDt->text()), clock);
    const std::optional<double> end = ReadDateText(TrimBlanks(txtEndDt->text()), clock);
    // The dates are read again here because only their text is kept. Without both values the
    // method leaves before the wait pointer is set.
    if (!start || !end)
        return;
    const SalesReportRun run{
        SalesPeriod{dayOfStoredDate(*start), dayOfStoredDate(*end), SelectedDepartment, SalesJournalCount},
        choice == CompletePrintout};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool waiting = true;
    // Override pointers stack, so the one set above must be taken off exactly once. The flag
    // allows this call from the printer callback, the failure path and the normal end alike.
    const auto normalPointer = [&waiting] {
        if (waiting)
            QApplication::restoreOverrideCursor();
        waiting = false;
    };
    SalesWalkFindings findings;
    try {
        // The journal is read first; the pointer is back before the printer's messages.
        findings = PrintSalesReport(station_, run, tabulation, [this, &normalPointer] {
            normalPointer();
            return StartChosenPrinterDocument(station_, QStringLiteral("Sales Report"));
        });
    } catch (const FileError& error) {
        normalPointer();
        TellJournalReadFailure(station_, station_.paths.SlsJrnlPath, error);
        return;
    }
    normalPointer();
    // The findings of the walk are reported after printing; an empty notice means there is nothing
    // to tell.
    const QString notice = SalesWalkNotice(findings);
    if (!notice.isEmpty())
        dialogs.tell(notice, Icon::Information);
}

void frmReports::ShowSalesSummary()
{
    clearSurface();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
    // Set on surface_ beforehand because drawSurface takes its starting font from there.
    surface_->setFontSize(ReportFontSize);
    const ProgramClock& clock = *station_.env.clock;
    const std::optional<double> start = ReadDateText(TrimBlanks(txtStrtDt->text()), clock);
    const std::optional<double> end = ReadDateText(TrimBlanks(txtEndDt->text()), clock);
    SalesWalkFindings findings;
    // Becomes true only after a complete read, so an unreadable date leaves the surface empty
    // instead of drawing an earlier tabulation.
    bool read = false;
    if (start && end) {
        try {
            findings = TabulateSalesPeriod(
                station_, SalesPeriod{dayOfStoredDate(*start), dayOfStoredDate(*end), SelectedDepartment, SalesJournalCount},
                tabulation);
            read = true;
        } catch (const FileError& error) {
            QApplication::restoreOverrideCursor();
            TellJournalReadFailure(station_, station_.paths.SlsJrnlPath, error);
            return;
        }
    }
    QApplication::restoreOverrideCursor();
    if (!read)
        return;
    // The tabulation is finished before drawing starts, so drawing it a second time on a taller
    // surface gives the same lines.
    drawSurface([this](Canvas& canvas) { return DrawSalesSummary(canvas, tabulation); });
    const QString notice = SalesWalkNotice(findings);
    if (!notice.isEmpty())
        station_.env.dialogs->tell(notice, Icon::Information);
}

void frmReports::setPictureHeight(int twips)
{
    // Records the height in use, which ExtendReportPicture measures against; the canvas itself is
    // replaced only when it is too short and is never made smaller here.
    pictureHeight_ = twips;
    if (picture_->image().height() * TwipsPerPixel < twips) {
        // The picture keeps what is drawn on it: the taller image starts as a copy.
        auto taller = std::make_unique<ImageCanvas>(8880, twips);
        // Font and position are copied along with the image, so that a report in the middle of
        // drawing goes on where it stopped.
        taller->setFont(picture_->font());
        taller->moveTo(picture_->currentX(), picture_->currentY());
        taller->picture(picture_->image(), 0, 0, picture_->pageWidth(), picture_->pageHeight());
        picture_ = std::move(taller);
    }
    placeTwips(pctReport, 0, 0, 8880, twips);
    pictureView_->setFixedSize(picture_->image().size());
    pictureView_->update();
}

// Starts each analysis on a new canvas, which discards the previous report together with any
// height it had grown to. The range goes back to 0, so the view stands at the top again. The
// picture is raised because it lies over the output surface.
void frmReports::StartReportPicture()
{
    picture_ = std::make_unique<ImageCanvas>(8880, PictureHeight);
    setReportsWindowFont(*picture_);
    picture_->setFontSize(ReportFontSize);
    scrReport->setRange(0, 0);
    scrReport->setValue(0);
    setPictureHeight(PictureHeight);
    pctReport->show();
    pctReport->raise();
}

// Called between blocks of a report to keep at least margin twips free below the drawing position;
// while that much is left, nothing changes.
void frmReports::ExtendReportPicture(int margin)
{
    const double position = picture_->currentY();
    if (position <= pictureHeight_ - margin)
        return;
    scrReport->show();
    scrReport->raise();
    // A position of 8000.2 with a margin of 675 gives 8001 + 675 = 8676.
    const int height = int(std::ceil(position)) + margin;
    setPictureHeight(height);
    // The bar covers just the part that runs past the normal height, so its end brings the foot of
    // the picture into view.
    scrReport->setMaximum(height - PictureHeight);
    scrReport->setSingleStep(margin);
    // One page step spans the whole range, from the top straight to the foot.
    scrReport->setPageStep(height - PictureHeight);
}

void frmReports::connectArchiveAnalyses()
{
    for (QRadioButton* o : {optPerformance, optCompletionAnalysis, optTime})
        o->setEnabled(true);
    on(optPerformance).click = [this] { optPerformance_Click(); };
    on(optCompletionAnalysis).click = [this] { optCompletionAnalysis_Click(); };
    on(optTime).click = [this] { optTime_Click(); };
}

// Runs no report itself; it opens the second frame, where the analysis is chosen.
void frmReports::optPerformance_Click()
{
    frmOther->show();
}

std::optional<qint64> frmReports::startArchiveAnalysis(const QString& question)
{
    StartReportPicture();
    // Hiding the destinations matters for the way back: cmdExit_Click tests them first and would
    // otherwise not reach its branch for the analyses.
    HideExtras();
    picture_->setFontSize(ReportFontSize);
    picture_->setFontBold(false);
    const std::optional<qint64> count = AskScoreCount(*station_.env.dialogs, question);
    if (!count)
        cmdExit_Click();
    return count;
}

BeforeBlock frmReports::extendingPicture(int margin)
{
    // The report must draw each block on the canvas returned here and not on one it held before,
    // because extending may have replaced it with a taller one.
    return [this, margin]() -> Canvas& {
        ExtendReportPicture(margin);
        return *picture_;
    };
}

QStringList frmReports::techInitials() const
{
    QStringList initials;
    // Technicians are numbered from 1. The second bound keeps the index inside the table even if
    // the count is larger.
    for (int t = 1; t <= station_.techs.TechCount && t <= TechList::MaxTechs; ++t)
        initials << station_.techs.TechInitials[size_t(t)];
    return initials;
}

void frmReports::HowManyVisits(const QString& history, qint16& HowMany, QString& WhchTech) const
{
    // The wf:: picks the free function; without it the member would call itself without end.
    wf::HowManyVisits(history, HowMany, WhchTech);
}

void frmReports::optCompletionAnalysis_Click()
{
    const std::optional<qint64> count = startArchiveAnalysis();
    if (!count)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const CompletionAnalysis analysis = ScoreCompletion(station_, *count);
    QApplication::restoreOverrideCursor();
    DrawCompletionReport(*picture_, analysis, techInitials(), PanelLeft, extendingPicture(ArchiveAnalysisMargin));
    // The last lines are drawn after the last extension, so the view needs a repaint of its own to
    // show them.
    pictureView_->update();
}

void frmReports::optTime_Click()
{
    const std::optional<qint64> count = startArchiveAnalysis();
    if (!count)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TimeOnJobAnalysis analysis = MeasureTimeOnJob(station_, *count);
    QApplication::restoreOverrideCursor();
    DrawTimeOnJobReport(*picture_, analysis, techInitials(), PanelLeft, extendingPicture(ArchiveAnalysisMargin));
    pictureView_->update();
}

// Goes back one level at a time, and Escape does the same. The order of the tests matters:
// destinations first, then a finished report, then the analysis frame, and the window closes only
// when none of these is left.
void frmReports::cmdExit_Click()
{
    if (shown(frameDsply)) {
        clearSurface();
        HideExtras();
        // The control that had the focus may just have been hidden, so the focus goes to a button
        // that stays.
        cmdExit->setFocus(Qt::OtherFocusReason);
    } else if (optAR->isChecked() || optCompletionAnalysis->isChecked() || optQOS->isChecked() ||
               optTime->isChecked()) {
        clearSurface();
        pctReport->hide();
        scrReport->hide();
        for (QRadioButton* o : {optAR, optCompletionAnalysis, optQOS, optTime})
            clearOption(o);
    } else if (optRevenue->isChecked()) {
        clearSurface();
        pctReport->hide();
        scrReport->hide();
        clearOption(optRevenue);
        HideExtras();
    } else if (shown(frmOther)) {
        clearSurface();
        HideExtras();
        frmOther->hide();
        clearOption(optPerformance);
    } else {
        Unload();
    }
}

// The same letter can mean different things, so the table follows the frames on view: P is the
// printer while the destinations show and the performance analyses at the start, and M is the
// monitor or the percent of completion.
void frmReports::chooseByLetter(int letter)
{
    struct Choice {
        int letter;
        QRadioButton* option;
    };
    std::vector<Choice> table;
    if (shown(frameDsply))
        table = {{'M', optScreen}, {'P', optPrinter}};
    else if (shown(frmOther))
        table = {{'M', optCompletionAnalysis}, {'A', optAR}, {'C', optCmmsns}, {'Q', optQOS},
                 {'R', optRevenue}, {'S', optSlsSmmry}, {'T', optTime}, {'W', optWages}};
    else
        table = {{'P', optPerformance}, {'A', optAR}, {'C', optCmmsns}, {'S', optSlsSmmry}, {'W', optWages}};
    for (const Choice& c : table) {
        // A letter whose option is disabled does nothing.
        if (c.letter != letter || !c.option->isEnabled())
            continue;
        c.option->setChecked(true);
        // Runs the option's click handler, as a mouse click would; checking it alone does not.
        c.option->click();
        return;
    }
}

void frmReports::Form_KeyDown(int& KeyCode, int Shift)
{
    if (HandleGlobalKeys(this, KeyCode, Shift) || KeyCode == 0)
        return;
    if (KeyCode == vk::Escape) {
        KeyCode = 0;
        cmdExit_Click();
        return;
    }
    // Letters typed here are initials and must not choose a report. In the date boxes letters
    // still choose, since none can be part of a date there.
    if (txtCmTch->hasFocus())
        return;
    if (KeyCode >= 'A' && KeyCode <= 'Z')
        chooseByLetter(KeyCode);
}

void InstallReports(MainWindow& main, Station& station)
{
    const auto show = [&main, &station](bool giveFocus) {
        frmReports* window = nullptr;
        for (Form* form : Form::loadedForms())
            if (auto* open = qobject_cast<frmReports*>(form); open && !open->isUnloaded() && open->window() == &main)
                window = open;
        if (!window) {
            window = new frmReports(station);
            // The width comes from the form because Form_Load has already set it, wide or narrow,
            // according to the use of departments.
            QMdiSubWindow* sub = main.addFixedChild(window, window->Width(), frmReports::FormHeight);
            Q_UNUSED(sub);
            CenterForm(*window, nullptr, 0);
        }
        window->Show();
        // Showing may activate the form and run its handlers, so it is checked again before it
        // takes the focus.
        if (giveFocus && !window->isUnloaded())
            window->setFocus(Qt::OtherFocusReason);
    };
    main.globalKeys().registerFunctionKey(vk::F11, 0, [show] { show(true); });
    // All four menu items open the same window without choosing a report in it, and unlike F11
    // they do not move the focus to it.
    for (const char* item : {"mnuRprtSls", "mnuCmmsns", "mnuWages", "mnuARAging"})
        main.setMenuAction(QLatin1String(item), [show] { show(false); });
}

} // namespace wf
