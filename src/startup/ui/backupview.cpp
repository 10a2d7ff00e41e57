#include "startup/ui/backupview.h"

#include "core/folders.h"
#include "core/station.h"
#include "platform/dialogs.h"
#include "platform/ui/keys.h"
#include "shell/ui/frmmdimenu.h"
#include "shell/ui/maintimers.h"
#include "shell/ui/menuhelp.h"
#include "startup/copyupdates.h"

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
    SetBackupView(station, true, folder);
    if (host.setBackColor)
        host.setBackColor(BackupBackColor);
    call(host.showLastCallsheetPage);
    if (host.setCaptionTimer)
        host.setCaptionTimer(true);
}

void ToggleBackupView(Station& station, const BackupViewHost& host)
{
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

// The folder chooser of backup view: the folder last chosen is offered, and a
// folder that holds no backup is refused with its reason and asked for again.
void chooseBackupFolder(Station& station, const BackupViewHost& host)
{
    DialogHost& dialogs = *station.env.dialogs;
    QString folder = ReadBackupLocation(station);
    for (;;) {
        const auto chosen = dialogs.inputBox(
            QStringLiteral("Select the drive and folder from which you want Wrenfield to temporarily read its data "
                           "(these should be the backup files, in other words, of the same data that would normally "
                           "be found at '") +
                station.folders.NetDataFolder + QStringLiteral("'"),
            QStringLiteral("Select a backup drive and directory for viewing"), folder);
        if (!chosen || chosen->trimmed().isEmpty())
            return;
        folder = chosen->trimmed();
        const QString path = mountedPath(station, folder).isEmpty() ? folder : mountedPath(station, folder);
        WriteBackupLocation(station, folder);
        const QString problem = BackupFolderProblem(path);
        if (problem.isEmpty()) {
            EnterBackupView(station, host, path);
            return;
        }
        dialogs.tell(problem);
    }
}

} // namespace

void registerBackupView(frmMDIMenu& window, Station& station, std::function<void()> showLastCallsheetPage)
{
    auto host = std::make_shared<BackupViewHost>();
    host->setBackColor = [&window](const QColor& c) { window.mdiArea()->setBackground(QBrush(c)); };
    host->setCaptionTimer = [&window](bool on) {
        if (window.timers())
            window.timers()->setEnabled(MainTimers::Timer4, on);
        if (!on)
            window.setWindowTitle(QString());
    };
    host->showLastCallsheetPage = std::move(showLastCallsheetPage);
    host->chooseBackupFolder = [&station, host = std::weak_ptr<BackupViewHost>(host)] {
        if (auto h = host.lock())
            chooseBackupFolder(station, *h);
    };
    const auto toggle = [&station, host] { ToggleBackupView(station, *host); };
    window.timerJobs.ToggleBackupView = toggle;
    window.globalKeys().registerFunctionKey(vk::F1, AltMask, toggle);
    window.setMenuAction(QStringLiteral("mnuViewBackups"), [&window, toggle] {
        ShowMenuHelp(*window.env().dialogs, 4);
        toggle();
    });
}

} // namespace wf
