#pragma once

#include "core/catalogue.h"
#include "core/filelock.h"
#include "core/folders.h"
#include "core/passwordgate.h"
#include "core/passwordverifier.h"
#include "core/stationvalues.h"
#include "platform/environment.h"
#include "platform/timedwait.h"

#include <QMap>
#include <QString>

#include <functional>

namespace wf {

class FileError;

// Where this machine keeps what the stations of the office call by drive letters:
// the program's folder, the folder that stands for the fixed local root "c:\wf"
// (empty when the station has none), and the folder each server drive letter is
// mounted at ("F:" -> "/mnt/server").
struct StationConfig {
    QString installFolder;
    QString fixedLocalRoot;
    QMap<QString, QString> driveMounts;
};

// One station of the office: its environment, its folders and data-file paths, the
// catalogue of its open data files, its locks and its timed wait. Nothing of a
// station is global: two Station objects are two stations, and they see each
// other's locks as two machines would.
class Station {
public:
    Station(Environment& environment, StationConfig configuration);
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;
    ~Station();

    Environment& env;
    StationConfig config;

    // Values the folder rules read; the settings readers set them.
    QString ServerDrive;          // line 1 of the local settings, "F:"; "NOT VALID" when unusable
    QString MapSetCode;           // line 2 of the installation ini
    bool DemoMode = false;
    bool BackupViewMode = false;
    QString BackupViewFolder;
    bool CreatingNetSettings = false;
    bool EssentialPathsFound = false;

    DataFolders folders;
    DataFilePaths paths;

    // This station's copy of the manager password (LoadManagerPassword) and what the
    // password gate remembers between its calls.
    ManagerPasswordVerifier ManagerPassword;
    PasswordGateState passwordGate;
    // The technicians' log-in gate: wrong codes in a row and the lock they set. Kept
    // with the station so it ends with it; checking a code counts even on a station
    // otherwise only read.
    mutable PasswordGateState techLoginGate;

    // The settings files as GetLocalValues and GetNetValues last read them.
    InstallationIni ini;
    LocalSettings local;
    NetSettings net;
    StationList stations;
    TechList techs;
    // The high-volume clients of the quick entries, rebuilt by LoadHvcAbbreviations
    // at every reading of the network settings.
    HvcAbbreviationTable HvcAbbreviations;
    // The time frame the date picker appends to a picked date: the one entry of a
    // one-line TimeFrms.Lst, set whenever the time-frame list is loaded from the file.
    QString DefaultTimeFrame;
    // The values the last good reading of the map instruction file set
    // (LoadMapInstrctns, map/mapinstructions.h).
    MapValues map;
    // The grace periods of the job statuses, as start-up read them (LoadGracePeriods,
    // jobs/graceperiods.h); the standard periods until then.
    GracePeriodsList GracePeriods;

    // The settings form, as the settings readers hand the user to it; the settings
    // form's own code sets these. showSettingsForm shows a fresh form and returns
    // once it has closed; showSettingsFormNoWait shows it (or brings the open one
    // forward) and returns at once.
    std::function<bool()> isSettingsFormShowing;
    std::function<void()> showSettingsForm;
    std::function<void()> showSettingsFormNoWait;
    // What the settings form calls after it saved the local or network values, and the
    // re-read of another station's network values when its technicians changed, so that
    // the windows showing the technicians take them again; the program sets it to the
    // dispatch map's (ReloadMapTechValuesOnSettingsSave, map/ui/frmmap.h).
    std::function<void()> technicianValuesSaved;

    TimedWait wait;
    LockTable locks;
    Catalogue catalogue;

    // Resolves the folders and builds the paths as start-up does before reading
    // anything: FindLocalDataFolder, SetDataFolders, BuildDataFilePaths.
    void resolveFoldersAndPaths();
};

// The message that refuses a save while backup view is on.
QString BackupViewSaveRefusal();
// Whether a save must be refused because the station shows a backup, whose files
// would be changed and whose work would be lost on return: tells the user
// BackupViewSaveRefusal and gives true; gives false and tells nothing otherwise.
bool SaveRefusedInBackupView(Station& station);

// The text that tells a file could not be written, naming it (the error's own file when
// it names one, else path).
QString RecordWriteFailureText(const QString& path, const FileError& error);
// Tells the user that a file could not be written, naming it.
void TellRecordWriteFailure(Station& station, const QString& path, const FileError& error);
// "Unable to read '<file>': error # n (description)." and its telling.
QString RecordReadFailureText(const QString& path, const FileError& error);
void TellRecordReadFailure(Station& station, const QString& path, const FileError& error);

} // namespace wf
