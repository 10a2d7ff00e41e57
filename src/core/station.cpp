#include "core/station.h"

#include "core/filenames.h"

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

void Station::resolveFoldersAndPaths()
{
    FindLocalDataFolder(*this);
    SetDataFolders(*this);
    BuildDataFilePaths(*this);
}

} // namespace wf
