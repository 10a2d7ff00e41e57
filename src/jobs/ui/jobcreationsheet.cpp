/*
 * Carries data between the active call sheet window and job creation: one function copies the
 * sheet into a NewJob, the other sets a status option on the sheet and saves it. Both work on the
 * sheet at page.ActiveCallsheet and change nothing when no window is active.
 */
#include "jobs/ui/jobcreationsheet.h"

#include "callsheets/ui/callsheetsaving.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "core/records.h"
#include "core/station.h"
#include "jobs/jobcreation.h"
#include "platform/clock.h"

#include <QRadioButton>

namespace wf {

void TakeCallsheetIntoNewJob(const CallsheetWindowSet& windows, NewJob& job)
{
    if (!windows.activeWindow())
        return;
    const CallsheetWindowContent content = ContentOfCallsheetWindow(windows, windows.page.ActiveCallsheet);
    job.Boxes = content.boxes;
    job.MoreInfo = content.moreInfo;
    // A sheet not yet stamped with its origin started today.
    job.OriginTime = content.originTime != 0 ? content.originTime
                                             : toStoredDate(windows.station().env.clock->now().date());
    job.Desk = GetCallsheetDesk(windows, windows.page.ActiveCallsheet);
}

bool SetCallsheetStatus(CallsheetWindowSet& windows, int n)
{
    frmCallSheet* sheet = windows.activeWindow();
    if (!sheet)
        return false;
    // The loading flag covers just the programmatic click, so CallsheetEdited has to be raised by
    // hand afterwards, before the write.
    windows.page.CallsheetsLoading = true;
    sheet->Options[n]->setChecked(true);
    windows.page.CallsheetsLoading = false;
    windows.page.CallsheetEdited = true;
    const bool written = WriteFormToFile(windows);
    // Redrawn even after a failed write, because the option shown has changed either way.
    windows.ColorCallsheetWindow(windows.page.ActiveCallsheet);
    return written;
}

} // namespace wf
