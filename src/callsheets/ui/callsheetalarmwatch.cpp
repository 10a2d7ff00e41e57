#include "callsheets/ui/callsheetalarmwatch.h"

#include "callsheets/callsheetalarms.h"
#include "callsheets/callsheetstatus.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "callsheets/ui/frmhibernate.h"
#include "callsheets/ui/statusoptions.h"
#include "core/station.h"
#include "shell/ui/clerkactivity.h"
#include "shell/ui/mainwindow.h"

#include <QRadioButton>

namespace wf {

void CheckCallsheetAlarms(CallsheetWindowSet& windows)
{
    if (windows.property("alarmCheck").toBool())
        return;
    std::vector<WokenCallsheet> woken;
    // Waking a sheet changes its window under the clerk: while the clerk is at work
    // the check only counts, and a later check wakes the sheets.
    const bool wake = !ClerkAtWork(windows.main());
    {
        windows.setProperty("alarmCheck", true);
        struct Done {
            CallsheetWindowSet& windows;
            ~Done() { windows.setProperty("alarmCheck", false); }
        } done{windows};
        CheckCallsheetAlarms(windows.station(), windows.StationNumber(), windows.main().values.alarmCounts, woken,
                             wake);
    }
    if (woken.empty())
        return;
    FocusReturn back(windows.main());
    // After the check has closed the file: bringing a sheet up may lead to a save,
    // which checks again.
    for (const WokenCallsheet& sheet : woken)
        ShowWokenCallsheet(windows, sheet.slot, sheet.wakeUpDate);
}

void ShowWokenCallsheet(CallsheetWindowSet& windows, int n, double wakeUpDate)
{
    CallsheetPageState& page = windows.page;
    if (n < page.PageFirstSheet || n > page.PageFirstSheet + CallsheetPageState::WindowCount - 1)
        return;
    const int k = n - page.PageFirstSheet + 1;
    if (!windows.window(k))
        windows.PlaceCallsheetWindows();
    frmCallSheet* w = windows.window(k);
    if (!w)
        return;
    bool& loading = page.CallsheetsLoading;
    const bool was = loading;
    loading = true;
    w->Options[FirstStatusOption]->setChecked(true);
    loading = was;
    w->HibOpt = QStringLiteral("0");
    w->HibTime = wakeUpDate;
    // What this station last saw of the sheet is what it now wrote.
    page.CallsheetStatusCache[k] = StatusCodeOfOption(FirstStatusOption);
    windows.ColorCallsheetWindow(k);
}

void InstallCallsheetAlarms(CallsheetWindowSet& windows)
{
    windows.actions.CheckCallsheetAlarms = [&windows] { CheckCallsheetAlarms(windows); };
    SetHibernateDialog(windows, [&windows](frmCallSheet& window) -> QWidget* {
        return ShowHibernateDialog(windows, window);
    });
}

} // namespace wf
