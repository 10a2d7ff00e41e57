/*
 * Switches the station between its live data and a backup folder, and makes the main window show
 * which one is being read. EnterBackupView and ToggleBackupView reach the window through the
 * callbacks in BackupViewHost, which registerBackupView fills and ties to a timer job, a key and a
 * menu item. Entering takes two stages: the toggle opens the chooser and returns, and the folder
 * accepted there later comes back to EnterBackupView.
 */
#include "startup/ui/backupview.h"

#include "core/station.h"
#include "core/ui/placement.h"
#include "platform/ui/keys.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/maintimercontrol.h"
#include "shell/ui/menuhelp.h"
#include "startup/copyupdates.h"
#include "startup/ui/frmcopyupdates.h"

#include <memory>

#include <QBrush>
#include <QMdiArea>

namespace wf {

namespace {
void call(const std::function<void()>& f)
{
    if (f)
        f();
}
} // namespace

void EnterBackupView(Station& station, const BackupViewHost& host, const QString& folder)
{
    // The folders must move before the page reloads, or it would be read from the old ones.
    SetBackupView(station, true, folder);
    if (host.setBackColor)
        host.setBackColor(BackupBackColor);
    call(host.showLastCallsheetPage);
    if (host.setCaptionTimer)
        host.setCaptionTimer(true);
}

void ToggleBackupView(Station& station, const BackupViewHost& host)
{
    // The mode is still unchanged on this return; cancelling the chooser therefore leaves nothing
    // to undo.
    if (!station.BackupViewMode) {
        call(host.chooseBackupFolder);
        return;
    }
    SetBackupView(station, false);
    if (host.setBackColor)
        host.setBackColor(LiveBackColor);
    call(host.showLastCallsheetPage);
    if (host.setCaptionTimer)
        host.setCaptionTimer(false);
}

namespace {

// The folder chooser of backup view: the copy window in its "View Backups" mode,
// shown without waiting; a folder it accepts enters backup view.
void chooseBackupFolder(MainWindow& window, Station& station, const std::shared_ptr<BackupViewHost>& host)
{
    auto* form = new frmCopyUpdates(station, window.timers(), &window);
    // The form takes its mode from this caption when first shown, so it must be set before Show.
    form->setCaption(QStringLiteral("View Backups"));
    form->enterBackupView = [&station, host](const QString& folder) { EnterBackupView(station, *host, folder); };
    // Centred where the clerk is looking, not at the screen's corner.
    CenterForm(*form, window, 0);
    form->Show();
}

} // namespace

void registerBackupView(MainWindow& window, Station& station, std::function<void()> showLastCallsheetPage)
{
    auto host = std::make_shared<BackupViewHost>();
    host->setBackColor = [&window](const QColor& c) { window.mdiArea()->setBackground(QBrush(c)); };
    host->setCaptionTimer = [&window](bool on) {
        if (window.timers())
            window.timers()->setEnabled(MainTimerControl::Timer4, on);
        if (!on)
            window.setWindowTitle(QString());
    };
    host->showLastCallsheetPage = std::move(showLastCallsheetPage);
    // The callback lives inside the host, so a shared pointer here would keep the host alive for
    // good.
    host->chooseBackupFolder = [&window, &station, host = std::weak_ptr<BackupViewHost>(host)] {
        if (auto h = host.lock())
            chooseBackupFolder(window, station, h);
    };
    // The copies of this lambda are what own the host once this function returns.
    const auto toggle = [&station, host] { ToggleBackupView(station, *host); };
    window.timerJobs.ToggleBackupView = toggle;
    window.globalKeys().registerFunctionKey(vk::F1, AltMask, toggle);
    window.setMenuAction(QStringLiteral("mnuViewBackups"), [&window, toggle] {
        ShowMenuHelp(*window.env().dialogs, 4);
        toggle();
    });
}

} // namespace wf
