/*
 * Counts the job-source survey when the window is activated, shows the results a page at a time
 * and prints the whole set. Form_Activate fills tallies_ and resets kept_; ShowPage and PrntAllPgs
 * then compute a page from these two and draw it with the same routine, on the window's image or
 * on a printer. CurrentPage at 0 means that no page is up, and the page and print keys then do
 * nothing. InstallJobSource ties the window to its key and menu item.
 */
#include "reports/ui/frmjobsource.h"

#include "core/printerror.h"
#include "core/station.h"
#include "core/ui/placement.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "platform/ui/keys.h"
#include "reports/ui/imagesurface.h"
#include "shell/globalkeys.h"
#include "shell/ui/frmsetprinter.h"
#include "shell/ui/mainwindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>

#include <cmath>

namespace wf {

namespace {

const QString Caption = QStringLiteral(
    "Source of Business Info (Use PgUp and PgDn keys to view each page, Alt-P to print results)");
const QString PrintingContext = QStringLiteral("PrintJobSurveyResults");
// Each page is a print document of its own, named after the report and the page (the
// window's caption is its instructions).
const QString DocumentName = QStringLiteral("Job Source Survey Results, Page %1");
const QString WindowFont = QStringLiteral("MS Sans Serif");
constexpr double WindowFontSize = 9.75;

void setWindowFont(Canvas& canvas)
{
    canvas.setFontName(WindowFont);
    canvas.setFontSize(WindowFontSize);
    canvas.setFontBold(true);
}

} // namespace

frmJobSource::frmJobSource(Station& station, std::function<bool()> demoRunning, QWidget* parent)
    : Form(parent)
    , station_(station)
    , demoRunning_(std::move(demoRunning))
    , canvas_(std::make_unique<ImageCanvas>(FormWidth, FormHeight))
{
    setObjectName(QStringLiteral("frmJobSource"));
    setCaption(Caption);
    setBackColor(Qt::white);
    setKeyPreview(true);
    setFocusPolicy(Qt::StrongFocus);
    setWindowFont(*canvas_);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("Pages"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setBackgroundRole(QPalette::Base);
    placeTwips(scroll_, 0, 0, FormWidth, FormHeight);
    // The image is fetched through canvas_ on each call, because ShowPage may replace the canvas
    // and a kept reference would then dangle.
    surface_ = new ImageSurface([this]() -> const QImage& { return canvas_->image(); }, scroll_);
    surface_->setObjectName(QStringLiteral("Surface"));
    surface_->setFocusPolicy(Qt::NoFocus);
    surface_->setFixedSize(canvas_->image().size());
    scroll_->setWidget(surface_);

    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    setWidthTwips(FormWidth);
    setHeightTwips(FormHeight);
}

frmJobSource::~frmJobSource() = default;

void frmJobSource::Form_Activate()
{
    // An empty demoRunning_ counts as no demonstration running.
    const JobSourceCountEnd end = RunJobSourceCount(station_, demoRunning_ && demoRunning_(), tallies_);
    if (end == JobSourceCountEnd::LeftEmpty)
        return;
    if (end == JobSourceCountEnd::Unload) {
        CurrentPage = 0;
        Unload();
        return;
    }
    // Values kept from the pages of an earlier count must not reach the pages of this one.
    kept_ = JobSourceKeptValues();
    ShowPage(1);
}

void frmJobSource::ShowPage(int number)
{
    CurrentPage = number;
    shown_ = ComputeJobSourcePage(number, tallies_, kept_);
    // The window's surface: rows past its foot make it taller and the window scrolls.
    int tallest = FormHeight;
    // The first pass draws at the form's height and learns where the page ends; a page that runs
    // past it is drawn again on a taller canvas. A canvas left tall by an earlier page is replaced
    // too, so a short page does not scroll.
    for (int pass = 0; pass < 2; ++pass) {
        if (canvas_->image().height() * TwipsPerPixel != tallest) {
            canvas_ = std::make_unique<ImageCanvas>(FormWidth, tallest);
            setWindowFont(*canvas_);
        }
        canvas_->clear(0xFFFFFF);
        canvas_->moveTo(0, 0);
        const double bottom = DrawJobSourcePage(*canvas_, shown_, false);
        if (bottom <= tallest)
            break;
        // Rounds up to whole pixels and adds 8 of them below. At 15 twips to the pixel, a bottom
        // of 9000 gives (600 + 8) * 15 = 9120.
        tallest = (int(std::ceil(bottom / TwipsPerPixel)) + 8) * TwipsPerPixel;
    }
    surface_->setFixedSize(canvas_->image().size());
    surface_->update();
}

void frmJobSource::Form_KeyDown(int& KeyCode, int Shift)
{
    if (HandleGlobalKeys(this, KeyCode, Shift) || KeyCode == 0)
        return;
    const int code = KeyCode;
    if (code == vk::Escape) {
        KeyCode = 0;
        Unload();
    } else if (code == vk::Prior) {
        KeyCode = 0;
        if (CurrentPage == 1)
            Sound::Beep();
        else if (CurrentPage > 1)
            ShowPage(CurrentPage - 1);
    } else if (code == vk::Next) {
        KeyCode = 0;
        if (CurrentPage == JobSourcePageCount)
            Sound::Beep();
        else if (CurrentPage >= 1)
            ShowPage(CurrentPage + 1);
    } else if (code == KeyCodeP && (Shift & CtrlMask) == 0) {
        // Any P without Ctrl prints, so plain P works as well as the Alt-P of the caption.
        KeyCode = 0;
        if (CurrentPage >= 1)
            PrntAllPgs();
    }
}

void frmJobSource::PrntAllPgs()
{
    if (GetPrinter(station_, PrintingContext) == QLatin1String("Abort"))
        return;
    // The pages go out in order, so each one's kept values are those of the page
    // before it; the window keeps showing its page.
    for (int number = 1; number <= JobSourcePageCount; ++number) {
        // A document that does not start or end properly stops the run; the pages before it have
        // already gone out as documents of their own.
        std::unique_ptr<Canvas> printer = StartChosenPrinterDocument(station_, DocumentName.arg(number));
        if (!printer)
            return;
        printer->setFontName(WindowFont);
        printer->setFontBold(true);
        DrawJobSourcePage(*printer, ComputeJobSourcePage(number, tallies_, kept_), true);
        if (!EndPrintDocument(*printer, *station_.env.dialogs))
            return;
    }
}

void InstallJobSource(MainWindow& main, Station& station)
{
    // The registered copies of this lambda hold references, so main and station must outlive the
    // key and menu registrations.
    const auto open = [&main, &station] {
        for (Form* form : Form::loadedForms())
            if (auto* window = qobject_cast<frmJobSource*>(form);
                window && !window->isUnloaded() && window->window() == &main) {
                window->Show();
                window->setFocus(Qt::OtherFocusReason);
                return;
            }
        auto* window = new frmJobSource(station, [&main] { return main.values.DemoRunning; });
        QMdiSubWindow* sub = main.mdiArea()->addSubWindow(
            window, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        sub->setObjectName(QStringLiteral("frmJobSource_frame"));
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // The frame goes when its form unloads; deleteLater lets the signal finish before the
        // frame is destroyed.
        QObject::connect(window, &Form::unloaded, sub, &QObject::deleteLater);
        window->setFixedSize(twipsToPixels(frmJobSource::FormWidth), twipsToPixels(frmJobSource::FormHeight));
        // The frame takes its size from the form's fixed size, so that has to be set first.
        sub->setFixedSize(sub->minimumSizeHint());
        CenterForm(*window, nullptr, 0);
        window->Show();
        // Showing can activate the form, and an activation may end in Unload; such a form must not
        // be given the focus.
        if (!window->isUnloaded())
            window->setFocus(Qt::OtherFocusReason);
    };
    main.globalKeys().registerFunctionKey(vk::F11, CtrlMask, open);
    main.setMenuAction(QStringLiteral("mnuCtrlF11"), open);
}

} // namespace wf
