/*
 * Builds a station around an environment it holds by reference, and gives the wording for failed
 * reads, failed writes and saves refused in backup view. The constructor sets only the install
 * folder; resolveFoldersAndPaths fills in the rest and has to run before the data files are read.
 * The Tell functions show their texts through the environment's dialogs, so the environment must
 * outlive the station.
 */
#include "core/station.h"

#include "core/errors.h"
#include "core/filenames.h"
#include "platform/dialogs.h"
#include "platform/environment.h"

#include <utility>

namespace wf {

// Members are built in the order the class declares them, catalogue last, so it receives a station
// whose other members already exist.
Station::Station(Environment& environment, StationConfig configuration)
    : env(environment)
    , config(std::move(configuration))
    , wait(environment.ticks)
    , catalogue(*this)
{
    // Read from config because configuration has been moved from by now; an unset folder stays
    // empty and gets no slash.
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

QString RecordWriteFailureText(const QString& path, const FileError& error)
{
    return QStringLiteral("Unable to write '%1': error # %2 (%3).")
        .arg(error.fileName().isEmpty() ? path : error.fileName())
        .arg(error.number())
        .arg(error.description());
}

void TellRecordWriteFailure(Station& station, const QString& path, const FileError& error)
{
    station.env.dialogs->tell(RecordWriteFailureText(path, error), Icon::Exclamation);
}

QString RecordReadFailureText(const QString& path, const FileError& error)
{
    return QStringLiteral("Unable to read '%1': error # %2 (%3).")
        .arg(error.fileName().isEmpty() ? path : error.fileName())
        .arg(error.number())
        .arg(error.description());
}

void TellRecordReadFailure(Station& station, const QString& path, const FileError& error)
{
    station.env.dialogs->tell(RecordReadFailureText(path, error), Icon::Exclamation);
}

} // namespace wf
