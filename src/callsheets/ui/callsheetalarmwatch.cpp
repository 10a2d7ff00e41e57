#include "callsheets/ui/callsheetalarmwatch.h"

#include "callsheets/callsheetalarms.h"
#include "callsheets/callsheetstatus.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "callsheets/ui/frmhibernate.h"
#include "callsheets/ui/statusoptions.h"
#include "core/catalogue.h"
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
    // which checks again. Every woken sheet shows what the file holds before the
    // first is saved, so that the save's look at the file finds the page as shown.
    std::vector<std::pair<int, int>> shown;
    for (const WokenCallsheet& sheet : woken)
        if (const int k = ShowWokenCallsheet(windows, sheet.slot, sheet.wakeUpDate))
            shown.emplace_back(k, sheet.slot);
    for (const auto& [k, slot] : shown)
        MakeWokenCallsheetCurrent(windows, k, slot);
}

int ShowWokenCallsheet(CallsheetWindowSet& windows, int n, double wakeUpDate)
{
    CallsheetPageState& page = windows.page;
    if (n < page.PageFirstSheet || n > page.PageFirstSheet + CallsheetPageState::WindowCount - 1)
        return 0;
    const int k = n - page.PageFirstSheet + 1;
    if (!windows.window(k))
        windows.PlaceCallsheetWindows();
    frmCallSheet* w = windows.window(k);
    if (!w)
        return 0;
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
    return k;
}

void MakeWokenCallsheetCurrent(CallsheetWindowSet& windows, int k, int n)
{
    frmCallSheet* w = windows.window(k);
    if (!w || windows.GetCallsheetNumberOfWindow(k) != n)
        return;
    // From a timer: a call sheet file busy elsewhere skips the save, and the sheet
    // keeps what the wake-up wrote.
    Catalogue& files = windows.station().catalogue;
    if (files.tryOpenGroup(OpenGroup::Callsheet, true) != 0)
        return;
    files.CloseCallsheetFile();
    // The Current status taken as the user takes it, on this window: the save writes
    // the sheet in use, and the clerk's window is the one in use again afterwards.
    CallsheetPageState& page = windows.page;
    const qint16 inUse = page.ActiveCallsheet;
    page.ActiveCallsheet = qint16(k);
    w->SelectOptionByKey(FirstStatusOption);
    page.ActiveCallsheet = inUse;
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
