/*
 * Supplies callbacks that hold the main window and the station by reference, so both must outlive
 * the returned links.
 */
#include "customers/ui/cstmrdbswindows.h"

#include "shell/ui/frmnarrate.h"
#include "program/ui/maintimers.h"

namespace wf {

CstmrDbaseCopyWindows MainWindowCopyLinks(frmMDIMenu& main, Station& station)
{
    CstmrDbaseCopyWindows links;
    links.showBanner = [&main](const QString& text) { NarrateWindow(main).setNarration(text); };
    // The notice is looked up and not created, so removing a banner that is absent does nothing.
    links.removeBanner = [] {
        if (Form* notice = Form::findLoaded(QStringLiteral("frmNarrate")))
            notice->Unload();
    };
    links.setArchivingInProgress = [&station](bool running) {
        if (MainTimers* timers = MainTimersOf(station))
            timers->ArchivingInProgress = running;
    };
    return links;
}

} // namespace wf
