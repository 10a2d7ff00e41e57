/*
 * Builds callbacks that drive the narration bar and the timers' archiving flag, each finding its
 * target only when called.
 */
#include "shell/ui/cstmrdbswindows.h"

#include "shell/ui/frmnarrate.h"
#include "shell/ui/maintimercontrol.h"

namespace wf {

CstmrDbaseCopyWindows MainWindowCopyLinks(MainWindow& main, Station& station)
{
    CstmrDbaseCopyWindows links;
    // Main and station are captured by reference, so both must outlive the links.
    links.showBanner = [&main, &station](const QString& text) { NarrateWindow(main, station).lblNarrate_Change(text); };
    links.removeBanner = [] {
        if (Form* notice = Form::findLoaded(QStringLiteral("frmNarrate")))
            notice->Unload();
    };
    links.setArchivingInProgress = [&station](bool running) {
        if (MainTimerControl* timers = MainTimersOf(station))
            timers->ArchivingInProgress = running;
    };
    return links;
}

} // namespace wf
