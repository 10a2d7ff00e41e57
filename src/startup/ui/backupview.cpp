#include "startup/ui/backupview.h"

#include "core/station.h"
#include "startup/copyupdates.h"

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

} // namespace wf
