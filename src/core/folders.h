#pragma once

#include <QString>

namespace wf {

class Station;

// The folders of one station. Every folder but LocalRootFolder ends with "/".
struct DataFolders {
    QString InstallFolder;
    QString LocalRootFolder;
    QString LocalDataFolder;
    QString CstmrDbaseFolder;
    QString NetDataFolder;
    QString EmailFolder;
    QString OldMailFolder;
    QString InvcClmsFolder;
};

// The full path of every data file, built from the folders and the map-set code.
// Code that opens a file reads its path at that moment, so rebuilding the paths
// moves the whole station at once (backup view, a new server drive).
struct DataFilePaths {
    // Install folder.
    QString StreetFilePath, BlockFilePath, CityFilePath, ModelsPath, PartsPath;
    // Install folder when the file is there, else net data.
    QString MapFilePath, InvoiceLayoutPath, InvcLogoPath;
    // Net data.
    QString NetSttngPath, ArchvngNtcPath, InvLogPath, CllShtFlPath, CllShtFlArcPath, CllshtLgArcPath,
        UnitInfoDbPath, QCEFilePath, SlsJrnlPath, DeptAsndPath, DeptListPath, ARFilePath, SchdListPath,
        SchdListArcPath, SchdArcdLogPath, WipFilePath, WipFileArcPath, WipFileLogPath, FndsJrnlPath, FndsLogPath,
        AppsJrnlPath, PrtsRqstPath, PrtsPrcsPath, PrtsRqstArcPath, PrtsPrcsArcPath, PrtsRqstLogPath,
        PrtsPrcsLogPath, StckListPath, StckAuxPath, TrucksPath, StckIndxPath, IListPath, IJrnlPath, SpplrLstPath,
        OrdrLstPath, AdListPath, JobSourcPath, JbsCrtdQPath, AddStrtsPath, POListPath, DateLogPath, ErngsRtPath,
        TimeFrmsLstPath, GenericFrmPath, CustomFrmPath, NardaFrmPath, GracePeriodsPath, MileageRatesPath,
        BlackListPath, ZoneListTxtPath, ZoneLoadsPath, LastAppUsedPath;
    // Local data.
    QString LclSttngPath, TimelogPath, CllShtFlTmpPath, CllShtFlBakPath, ArTmpPath, ArBakPath, SchdListTmpPath,
        SchdListBakPath, QceTmpPath, WipFileTmpPath, WipFileBakPath, PrtsRqstTmpPath, PrtsPrcsTmpPath,
        PrtsRqstBakPath, PrtsPrcsBakPath, StckListTmpPath, StckAuxTmpPath, CmbNmNdxTmpPath, CmbAdNdxTmpPath,
        CmbTlNdxTmpPath, InvNdxTmpPath, WpAlrtLgPath, HideListPath, HideCostPath, ReportsToWebPath,
        NewJobPndPath;
    // Customer database.
    QString CmbNmNdxPath, CmbAdNdxPath, CmbTlNdxPath, CstmrDbsPath, InvNdxPath;
};

// The folder that stands for a stored drive path ("F:", "F:\Wf"), through the
// station's configured mounts; an absolute path stands for itself. Empty when the
// drive is not configured, and for a path holding a NUL character.
QString mountedPath(const Station& station, const QString& storedPath);

// Sets LocalRootFolder, LocalDataFolder and LclSttngPath, or ends the program.
void FindLocalDataFolder(Station& station);
// Sets the customer-database, net-data, Email, OldMail and InvcClms folders (and,
// in demo mode, the local data folder) from the server drive and the modes.
void SetDataFolders(Station& station);
// Sets every path variable from the folders and the map-set code. Throws FileError
// 64 (bad file name) when the map-set code is not a plain short code.
void BuildDataFilePaths(Station& station);
// Checks that the essential folders and files are there. False when the user was
// handed to the settings form; in the other failures the program ends during start-up
// and, once the main window is up, OpenFailure is thrown (that operation fails).
bool AreEssentialPathsThere(Station& station);

} // namespace wf
