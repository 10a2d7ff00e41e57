/*
 * Connects the slide-show demonstration to the program's windows by filling its DemoStage with
 * functions: a scene asks the stage for an action, and the main window, a call sheet, the map or a
 * menu item carries it out. InstallSlideShow makes the holder first and then fills the stage
 * inside it, with helpers for the call sheet, dispatch and office scenes. The functions look up
 * their windows when they run, not when they are installed, and many report a missing one by
 * throwing TourStepFailure. They keep references to the main window, the station and the call
 * sheet windows, which must outlive their use.
 */
#include "program/ui/demolink.h"

#include "callsheets/ui/adlist.h"
#include "callsheets/ui/callsheetkeys.h"
#include "callsheets/ui/callsheetnavigation.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "callsheets/ui/frmcmmnctns.h"
#include "callsheets/ui/frmdialer.h"
#include "callsheets/ui/frmhibernate.h"
#include "callsheets/ui/frmmoreinfo.h"
#include "core/station.h"
#include "map/ui/frmmap.h"
#include "demo/ui/slideshow.h"
#include "platform/ui/form.h"
#include "program/ui/frmmdilogo.h"
#include "program/ui/frmmdimenu.h"
#include "program/ui/maintimers.h"
#include "program/ui/mapshowlink.h"
#include "reports/ui/frmtimeclock.h"

#include <QAction>
#include <QHash>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace wf {

namespace {

// The longest the menu walk may take (eight half seconds, with room to spare).
constexpr int MenuWalkTicksAtMost = 200;
// The map's open elements Escape closes one by one before the map itself.
constexpr int MapLayersAtMost = 8;

// Owns the demonstration for the main window's lifetime.
class SlideShowHolder : public QObject {
public:
    // The main window becomes the Qt parent and deletes the holder with itself, so nothing here
    // deletes it.
    SlideShowHolder(frmMDIMenu& main, Station& station, DemoStage stage)
        : QObject(&main), demo(main, station, std::move(stage))
    {
        // SlideShowOf finds the holder by this name, so the two strings must stay the same.
        setObjectName(QStringLiteral("SlideShowDemo"));
    }
    SlideShowDemo demo;
    // Becomes null by itself when the logo window is destroyed; ShowLogo then makes a new one
    // instead of using a dangling pointer.
    QPointer<frmMDILogo> logo;
};

// The call sheet window in use, for the operations that act on it.
frmCallSheet& windowInUse(CallsheetWindowSet& windows)
{
    // Asked anew at each call, because paging between two steps may change which window is active.
    // Callers get a reference and need no null test of their own.
    frmCallSheet* w = windows.activeWindow();
    if (!w)
        throw TourStepFailure(91, QStringLiteral("CallsheetWindows(ActiveCallsheet) is not loaded"));
    return *w;
}

// The windows and operations of the call sheet scenes, and their dialogs put away
// after a stop: a stop neither writes the tour's notes into a sheet nor puts one to sleep.
void InstallCallsheetScenes(DemoStage& stage, Station& station, CallsheetWindowSet& windows)
{
    // Knows two names; for another one it returns nullptr, and the caller has to deal with that.
    stage.LoadForm = [&station, &windows](const QString& name) -> Form* {
        if (name == QLatin1String("frmCmmnctns"))
            return &LoadAnsweringService(windows);
        if (name == QLatin1String("frmDialer"))
            return &LoadDialer(station, &windows);
        return nullptr;
    };
    // Looks the windows up without windowInUse, so a dialog that is not loaded is passed over and
    // the clean-up goes on. installDispatchScenes later wraps this function in its own.
    stage.PutAwayTourDialogs = [&windows] {
        PutAwayNotesEditor(windows);
        PutAwayHibernateDialog();
        for (const char* name : {"frmCmmnctns", "frmDialer"})
            if (Form* form = Form::findLoaded(QString::fromLatin1(name)))
                form->Unload();
    };
    QHash<QString, std::function<void()>>& calls = stage.Calls;
    // windowInUse is evaluated inside the function, so the window coloured is the one active when
    // the scene runs, not the one active at installation.
    calls.insert(QStringLiteral("ColorCallsheetWindow"),
                 [&windows] { windows.ColorCallsheetWindow(windowInUse(windows).number()); });
    calls.insert(QStringLiteral("DemoMoreInfoShown"), [&windows] { MoreInfoFormOf(windows).DemoMoreInfoShown = true; });
    calls.insert(QStringLiteral("frmMoreInfo.LoadWithRequest"),
                 [&windows] { RequestCallsheetNotes(windowInUse(windows)); });
    calls.insert(QStringLiteral("frmHibernate.LoadWithRequest"),
                 [&windows] { ShowHibernateDialog(windows, windowInUse(windows)); });
    calls.insert(QStringLiteral("FlipFlopTelephoneNumbers"), [&windows] { FlipFlopTelephoneNumbers(windows); });
    // The table holds plain function pointers of one signature; the lambdas capture nothing and so
    // convert to it.
    const std::pair<const char*, void (*)(CallsheetWindowSet&)> paging[] = {
        {"ShowNextCallsheetPage", [](CallsheetWindowSet& w) { ShowNextCallsheetPage(w); }},
        {"ShowPreviousCallsheetPage", [](CallsheetWindowSet& w) { ShowPreviousCallsheetPage(w); }},
        {"ShowFirstCallsheetPage", ShowFirstCallsheetPage},
        {"ShowLastCallsheetPage", ShowLastCallsheetPage},
        {"GoToNextCallsheet", [](CallsheetWindowSet& w) { GoToNextCallsheet(w); }},
        {"GoToPreviousCallsheet", [](CallsheetWindowSet& w) { GoToPreviousCallsheet(w); }},
        {"GoToNextEditableCallsheet", GoToNextEditableCallsheet},
        {"GoToPreviousEditableCallsheet", GoToPreviousEditableCallsheet},
    };
    // The pointer is captured by value because the table is gone once this function returns, while
    // the stored functions are called much later.
    for (const auto& [name, op] : paging)
        calls.insert(QString::fromLatin1(name), [&windows, op] { op(windows); });
}

// A map that is loaded but hidden counts as missing too, so a scene does not work on a map the
// audience cannot see.
frmMap& demoMapShowing()
{
    auto* map = qobject_cast<frmMap*>(Form::findLoaded(QStringLiteral("frmMap")));
    if (!map || !map->isVisible())
        throw TourStepFailure(91, QStringLiteral("frmMap is not shown"));
    return *map;
}

// The dispatch scenes' windows: the call sheet's job-source list, the map's time
// entry and the job creation window.
void installDispatchScenes(DemoStage& stage, CallsheetWindowSet& windows)
{
    stage.LoadAdList = [&windows](const QString& relayInfo) { LoadAdList(windowInUse(windows), relayInfo); };
    stage.MapScheduleSetup = [] { demoMapShowing().DisplayScheduleSetup(); };
    stage.SetMapTimeIndex = [](int index) { demoMapShowing().cboTimeEnter_SetListIndex(index); };
    // The action is tested when the scene runs, so it may be set after this installation. Without
    // it the step fails with the tour's own error rather than with that of an empty std::function.
    stage.ShowJobCreation = [&windows] {
        if (!windows.actions.ShowJobCreation)
            throw TourStepFailure(91, QStringLiteral("frmInvPrint is not loaded"));
        windows.actions.ShowJobCreation(windowInUse(windows));
    };
    // A stop in these scenes leaves nothing open that could still act on the sheet
    // the end clears: the job creation window unconfirmed, the questions unanswered,
    // the map closed.
    stage.PutAwayTourDialogs = [&windows, previous = stage.PutAwayTourDialogs] {
        // The call sheet scenes' clean-up, copied into this lambda before the assignment replaces
        // it. InstallCallsheetScenes must therefore run before installDispatchScenes; in the other
        // order its plain assignment would drop the dispatch clean-up.
        if (previous)
            previous();
        if (Form* creation = Form::findLoaded(QStringLiteral("frmInvPrint")))
            creation->Unload();
        // Uses activeWindow directly, since windowInUse would throw without a window and cut the
        // clean-up short before the map is closed.
        if (frmCallSheet* window = windows.activeWindow(); window && window->cboAdList->isVisible()) {
            window->cboAdList->clearAll();
            window->cboAdList->hide();
        }
        auto* map = qobject_cast<frmMap*>(Form::findLoaded(QStringLiteral("frmMap")));
        // With two elements open on the map, the first two passes close them, the third closes the
        // map, and the visibility test ends the loop. The limit keeps a map that refuses to close
        // from holding the stop here.
        for (int layer = 0; map && map->isVisible() && layer < MapLayersAtMost; ++layer)
            map->DoExit();
    };
}

// The office scenes' forms, shown as their menu items show them, and the closing's
// blanking of the call sheet window in use.
void installOfficeScenes(DemoStage& stage, frmMDIMenu& main, CallsheetWindowSet& windows)
{
    // Goes through the menu item, so the form opens by the same route as for a clerk. A form added
    // to the tour needs a line in this table; a missing or disabled item fails the step.
    stage.ShowOfficeForm = [&main](const QString& formName) {
        static const QHash<QString, QString> menuItems{
            {QStringLiteral("frmWipReport"), QStringLiteral("mnuWipRprt")},
            {QStringLiteral("frmWipReview"), QStringLiteral("mnuWIPRvw")},
            {QStringLiteral("frmPrtsRqst"), QStringLiteral("mnuPrtsRqsts")},
            {QStringLiteral("frmPrtsPrcs"), QStringLiteral("mnuPrtsOrdr")},
            {QStringLiteral("frmStockList"), QStringLiteral("mnuPrtsRvw")},
            {QStringLiteral("frmInvntry"), QStringLiteral("mnuInvntry")},
            {QStringLiteral("frmFunds"), QStringLiteral("mnuFnds")},
            {QStringLiteral("frmSlsEnter"), QStringLiteral("mnuSlsEntr")},
            {QStringLiteral("frmSlsRead"), QStringLiteral("mnuRdSls")},
            {QStringLiteral("frmAR_Read"), QStringLiteral("mnuRdAcntsRcvbl")},
            {QStringLiteral("frmARDnng"), QStringLiteral("mnuMakeDnng")},
            {QStringLiteral("frmReports"), QStringLiteral("mnuRprtSls")},
            {QStringLiteral("frmJobSource"), QStringLiteral("mnuCtrlF11")},
        };
        QAction* item = main.menuItem(menuItems.value(formName));
        if (!item || !item->isEnabled())
            throw TourStepFailure(91, formName + QStringLiteral(" is not loaded"));
        // The lookup below expects the form to be loaded when trigger returns; if it is not, the
        // placing is skipped without an error.
        item->trigger();
        // The parts requests sit near the top left corner, clear of the bar.
        if (Form* shown = Form::findLoaded(formName); shown && formName == QLatin1String("frmPrtsRqst")) {
            shown->setLeft(400);
            shown->setTop(400);
        }
    };
    stage.EraseActiveCallsheet = [&windows] {
        // Called for its check alone: without an active window the step fails here, before
        // anything is erased.
        windowInUse(windows);
        EraseCallsheet(windows);
    };
    stage.EmptyOriginLabels = [&windows] {
        frmCallSheet& window = windowInUse(windows);
        for (int i : {6, 7})
            if (QLabel* origin = window.Labels[i])
                origin->clear();
    };
    // Drops just the flag; the boxes keep their text and nothing is saved.
    stage.ClearCallsheetEdited = [&windows] { windows.page.CallsheetEdited = false; };
}

} // namespace

SlideShowDemo& InstallSlideShow(frmMDIMenu& main, Station& station, CallsheetWindowSet& windows)
{
    // Made with an empty stage because several functions below capture the holder, which must
    // exist before they do.
    auto* holder = new SlideShowHolder(main, station, DemoStage{});
    DemoStage& stage = holder->demo.stage;
    stage.ExitProgram = [&main] { main.ExitProgram(); };
    // Makes the logo window on first use and sets the picture before showing it, so it does not
    // appear in the wrong state. The other logo functions do not create the window.
    stage.ShowLogo = [&main, holder](bool picture) {
        if (!holder->logo)
            holder->logo = new frmMDILogo(main);
        holder->logo->Image1->setVisible(picture);
        main.EnterFullFormMode();
        holder->logo->Show();
        // Inside the MDI area the window's parent is its frame, and the area activates frames, not
        // their contents. The cast gives nullptr when there is no such frame.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(holder->logo->parentWidget()))
            main.mdiArea()->setActiveSubWindow(frame);
        holder->logo->setFocus();
    };
    stage.SetLogoPicture = [holder](bool picture) {
        if (!holder->logo)
            throw TourStepFailure(91, QStringLiteral("frmMDILogo is not loaded"));
        holder->logo->Image1->setVisible(picture);
    };
    stage.LogoShowing = [holder] { return holder->logo && holder->logo->isVisible(); };
    stage.HideLogo = [holder] {
        if (!holder->logo)
            throw TourStepFailure(91, QStringLiteral("frmMDILogo is not loaded"));
        holder->logo->Hide();
    };
    // Does nothing without a logo window, unlike HideLogo, which treats that as a failed step.
    stage.UnloadLogo = [holder] {
        if (holder->logo)
            holder->logo->Unload();
    };
    stage.SetMainCaption = [&main](const QString& caption) { main.setWindowTitle(caption); };
    stage.WalkMenus = [&main, &station] {
        auto* timers = qobject_cast<MainTimers*>(main.timers());
        if (!timers)
            throw TourStepFailure(91, QStringLiteral("Timer6 is not loaded"));
        timers->StartMenuTour();
        // Waits one tick at a time until the menu tour switches Timer6 off. With ten ticks to the
        // second, eight half seconds take about 40 ticks, so the limit of 200 ends the wait only
        // when the timer stays on.
        for (int n = 0; timers->isEnabled(MainTimers::Timer6) && n < MenuWalkTicksAtMost; ++n)
            station.wait.WaitTicks(1);
        station.wait.WaitDone = true;
    };
    stage.ShowTimeClock = [&main, &station] { ShowTimeClock(main, station, QString()); };
    stage.UnloadTimeClock = [] {
        Form* clock = Form::findLoaded(QStringLiteral("frmTimeClock"));
        if (!clock)
            throw TourStepFailure(91, QStringLiteral("frmTimeClock is not loaded"));
        clock->Unload();
    };
    stage.ClearActiveCallsheet = [&windows] { ClearCallsheetAfterDemo(windows); };
    InstallCallsheetScenes(stage, station, windows);
    installDispatchScenes(stage, windows);
    installOfficeScenes(stage, main, windows);
    windows.actions.StartSlideShow = [&main, holder](frmCallSheet&) {
        if (!main.values.DemoRunning)
            holder->demo.StartSlideShowDemo();
    };
    // Ctrl+M's showcase of dispatch maps, on the same logo window.
    InstallMapShow(main, station, windows, stage);
    return holder->demo;
}

SlideShowDemo* SlideShowOf(const frmMDIMenu& main)
{
    // The static_cast relies on the name alone, as the holder has no Q_OBJECT for a qobject_cast
    // to use; no other direct child of the main window may carry this name. A search that finds
    // nothing stays nullptr through the cast.
    auto* holder = static_cast<SlideShowHolder*>(
        main.findChild<QObject*>(QStringLiteral("SlideShowDemo"), Qt::FindDirectChildrenOnly));
    return holder ? &holder->demo : nullptr;
}

} // namespace wf
