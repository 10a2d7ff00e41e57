#include "program/ui/demolink.h"

#include "callsheets/ui/callsheetkeys.h"
#include "callsheets/ui/callsheetwindows.h"
#include "core/station.h"
#include "demo/ui/slideshow.h"
#include "platform/ui/form.h"
#include "program/ui/frmmdilogo.h"
#include "program/ui/frmmdimenu.h"
#include "program/ui/maintimers.h"
#include "program/ui/mapshowlink.h"
#include "reports/ui/frmtimeclock.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace wf {

namespace {

// The longest the menu walk may take (eight half seconds, with room to spare).
constexpr int MenuWalkTicksAtMost = 200;

// Owns the demonstration for the main window's lifetime.
class SlideShowHolder : public QObject {
public:
    SlideShowHolder(frmMDIMenu& main, Station& station, DemoStage stage)
        : QObject(&main), demo(main, station, std::move(stage))
    {
        setObjectName(QStringLiteral("SlideShowDemo"));
    }
    SlideShowDemo demo;
    QPointer<frmMDILogo> logo;
};

} // namespace

SlideShowDemo& InstallSlideShow(frmMDIMenu& main, Station& station, CallsheetWindowSet& windows)
{
    auto* holder = new SlideShowHolder(main, station, DemoStage{});
    DemoStage& stage = holder->demo.stage;
    stage.ExitProgram = [&main] { main.ExitProgram(); };
    stage.ShowLogo = [&main, holder](bool picture) {
        if (!holder->logo)
            holder->logo = new frmMDILogo(main);
        holder->logo->Image1->setVisible(picture);
        main.EnterFullFormMode();
        holder->logo->Show();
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
    auto* holder = static_cast<SlideShowHolder*>(
        main.findChild<QObject*>(QStringLiteral("SlideShowDemo"), Qt::FindDirectChildrenOnly));
    return holder ? &holder->demo : nullptr;
}

} // namespace wf
