/*
 * Registers the callback that opens a job creation form for a given call sheet window and hands
 * the form back, or null when none is showing.
 */
#include "program/ui/jobcreationlink.h"

#include "callsheets/ui/callsheetjobcreation.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "callsheets/ui/statusoptions.h"
#include "jobs/ui/frminvprint.h"
#include "shell/jobprintsettings.h"

#include <memory>

namespace wf {

void InstallJobCreation(CallsheetWindowSet& windows, std::function<JobPrintSettings()> printSettings)
{
    // The set is captured by reference, so it must outlive the callback; printSettings is copied.
    SetJobCreationWindow(windows, [&windows, printSettings](frmCallSheet& window) -> QWidget* {
        frmInvPrint* form = ShowInvPrint(windows.main(), windows.station(),
                                         std::make_unique<CallsheetForJobCreation>(windows, window), window,
                                         printSettings);
        // ShowInvPrint can return a form already unloaded or hidden.
        if (form->isUnloaded() || !form->isVisible())
            return nullptr;
        return form;
    });
}

} // namespace wf
