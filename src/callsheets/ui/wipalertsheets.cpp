#include "callsheets/ui/wipalertsheets.h"

#include "callsheets/ui/callsheetnavigation.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "shell/ui/textbox.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "shell/ui/mainwindow.h"

namespace wf {

namespace {

// The first free window of the last page: shown again (which saves what the windows
// hold) until its customer name is empty, at most this many times for one sheet.
constexpr int FreeWindowAttempts = 10;

frmCallSheet* freeAlertWindow(CallsheetWindowSet& windows)
{
    for (int attempt = 0; attempt < FreeWindowAttempts; ++attempt) {
        ShowLastCallsheetPage(windows);
        frmCallSheet* sheet = windows.activeWindow();
        if (sheet && !windows.page.CallsheetEdited && TrimBlanks(sheet->txtBox[0]->text()).isEmpty())
            return sheet;
    }
    return nullptr;
}

bool writeAlertSheet(CallsheetWindowSet& windows, WipAlertRun run, const WipAlertBoxes& boxes)
{
    frmCallSheet* sheet = freeAlertWindow(windows);
    if (!sheet) {
        windows.station().env.dialogs->tell(WipAlertNoWindowText(), Icon::Exclamation, WipAlertNoWindowTitle(run));
        return false;
    }
    CallsheetPageState& page = windows.page;
    page.CallsheetsLoading = true;
    for (size_t box = 0; box < boxes.size(); ++box)
        if (!boxes[box].isEmpty())
            sheet->txtBox[int(box)]->setText(boxes[box]);
    page.CallsheetsLoading = false;
    page.CallsheetEdited = true;
    windows.ColorCallsheetWindow(page.ActiveCallsheet);
    return true;
}

} // namespace

WipAlertRunOutcome MakeWipAlertRun(CallsheetWindowSet& windows, WipAlertRun run)
{
    WipAlertRunOutcome outcome;
    Station& station = windows.station();
    const QDateTime now = station.env.clock->now();
    if (!WipAlertRunAllowed(now))
        return outcome;
    const int limit = WipAlertLimit(run, station.stations.StationCount);
    // WipFile is read before the stamp, so a busy file leaves the run for the next minute.
    const std::optional<std::vector<InactiveJob>> inactive = FindInactiveJobs(station, run);
    if (!inactive)
        return outcome;
    try {
        writeFileAtomically(station.paths.WpAlrtLgPath, WipAlertStamp(now.date()));
    } catch (const FileError& e) {
        // No alerts without the stamp, which the next minute tries again: the clerk
        // hears of the failure once a day, not at every minute.
        const QDate today = now.date();
        if (windows.WipAlertStampFailureToldOn != today) {
            windows.WipAlertStampFailureToldOn = today;
            TellRecordWriteFailure(station, station.paths.WpAlrtLgPath, e);
        }
        return outcome;
    }
    outcome.ran = true;
    for (const InactiveJob& found : *inactive) {
        if (writeAlertSheet(windows, run,
                            WipAlertSheetBoxes(run, found.job, found.statusName, station.HvcAbbreviations,
                                               *station.env.clock)))
            ++outcome.alerts;
        if (outcome.alerts >= limit)
            break;
    }
    if (outcome.alerts >= limit)
        outcome.closingSheet = writeAlertSheet(windows, run, WipAlertClosingBoxes(run, limit));
    ShowLastCallsheetPage(windows);
    return outcome;
}

void InstallWipAlerts(CallsheetWindowSet& windows)
{
    MainTimerJobs& jobs = windows.main().timerJobs;
    jobs.MakeWipAlerts = [&windows] { MakeWipAlerts(windows); };
    jobs.MakeSupervisorWipAlerts = [&windows] { MakeSupervisorWipAlerts(windows); };
}

} // namespace wf
