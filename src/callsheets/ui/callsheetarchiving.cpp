#include "callsheets/ui/callsheetarchiving.h"

#include "callsheets/callsheetarchiverun.h"
#include "callsheets/ui/callsheetnavigation.h"
#include "callsheets/ui/callsheetwindows.h"
#include "core/station.h"
#include "platform/clock.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/maintimercontrol.h"
#include "shell/ui/menuhelp.h"

namespace wf {

namespace {

constexpr int ArchiveHelpBox = 27;

} // namespace

bool ArchiveCallsheets(CallsheetWindowSet& windows)
{
    Station& station = windows.station();
    DialogHost& dialogs = *station.env.dialogs;
    const MainTimerControl* timers = MainTimersOf(station);
    const bool unattended = timers && timers->ArchivingInProgress;
    if (!unattended
        && dialogs.message(ArchiveConfirmText, Buttons::OkCancel, Icon::None, ArchiveConfirmTitle) != Answer::Ok)
        return false;
    // The edit in use goes into its own slot before the slots are numbered anew.
    if (windows.hasUnsavedEdits() && !windows.saveEdits())
        return false;

    MainWindow& main = windows.main();
    main.EnableMainTimers(false);
    // Back on however the run ends, so that a failed run leaves no station without its timers.
    struct TimersBackOn {
        MainWindow& main;
        ~TimersBackOn() { main.EnableMainTimers(true); }
    } timersBack{main};
    const CallsheetArchiveOutcome outcome = ArchiveCallsheetFile(station, station.env.clock->today());
    if (!outcome.done)
        return false;
    ShowLastCallsheetPage(windows);
    if (outcome.oldNotices > 0 && !unattended)
        dialogs.tell(OldNoticesText(outcome.oldNotices), Icon::Information, OldNoticesTitle);
    return true;
}

void ArchiveCallsheetsAndReload(CallsheetWindowSet& windows)
{
    // Only after a run: on Cancel or a failed save the edit stays on screen.
    if (ArchiveCallsheets(windows))
        windows.LoadCallsheetPage(false);
}

void InstallCallsheetArchiving(CallsheetWindowSet& windows)
{
    windows.main().setMenuAction(QStringLiteral("mnuARcCllshts"), [&windows] {
        ShowMenuHelp(*windows.station().env.dialogs, ArchiveHelpBox);
        ArchiveCallsheetsAndReload(windows);
    });
}

} // namespace wf
