#include "core/station.h"

#include "core/filenames.h"
#include "platform/dialogs.h"
#include "platform/environment.h"

#include <utility>

namespace wf {

Station::Station(Environment& environment, StationConfig configuration)
    : env(environment)
    , config(std::move(configuration))
    , wait(environment.ticks)
    , catalogue(*this)
{
    folders.InstallFolder = config.installFolder.isEmpty() ? QString() : withTrailingSlash(config.installFolder);
}

Station::~Station() = default;

QString BackupViewSaveRefusal()
{
    return QStringLiteral("Backup view is on: these are backup files, shown for reading only, and nothing can be "
                          "saved into them.  Return to your regular files (Alt-F1) to save.");
}

bool SaveRefusedInBackupView(Station& station)
{
    if (!station.BackupViewMode)
        return false;
    station.env.dialogs->tell(BackupViewSaveRefusal(), Icon::Exclamation);
    return true;
}

void Station::resolveFoldersAndPaths()
{
    FindLocalDataFolder(*this);
    SetDataFolders(*this);
    BuildDataFilePaths(*this);
}

} // namespace wf
