/*
 * Works out where one station's files are and checks that the essential ones exist. The results
 * are kept in the station's folders and paths, and the steps build on one another:
 * FindLocalDataFolder settles the local root, SetDataFolders derives the customer-database and
 * server folders from it and from the server drive, BuildDataFilePaths turns folders into file
 * paths, and AreEssentialPathsThere tests them. A change of server drive, map-set code or view
 * mode therefore takes effect once the later steps have run again in that order.
 */
#include "core/folders.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filenames.h"
#include "core/station.h"
#include "platform/dialogs.h"
#include "platform/ending.h"

#include <QDir>

namespace wf {

// With "F:" mounted at "/mnt/f/", the stored path "f:\Wf" is turned to "f:/Wf", split into the
// drive "F:" and the rest "/Wf", and comes back as "/mnt/f/Wf". The folder is not looked for on
// disk here, so a result that is not empty may still name nothing.
QString mountedPath(const Station& station, const QString& storedPath)
{
    // A path read from a damaged file may hold a NUL character, which names no file:
    // it stands for no folder rather than for the part before it.
    if (storedPath.contains(QChar(0)))
        return QString();
    const QString path = withForwardSlashes(storedPath.trimmed());
    // Tested after the slashes are turned, so a stored path that began with a backslash also
    // counts as absolute and skips the drive table.
    if (path.startsWith(QLatin1Char('/')))
        return path;
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter()) {
        const QString drive = path.left(2).toUpper();
        // Both sides are upper-cased, so the case of a configured drive does not matter. The key
        // must be just the letter and the colon: a key of "F:\" would not match.
        for (auto it = station.config.driveMounts.cbegin(); it != station.config.driveMounts.cend(); ++it) {
            if (it.key().toUpper() == drive) {
                const QString rest = path.mid(2);
                QString mount = withForwardSlashes(it.value());
                // The mount loses its trailing slashes so that the join below has a single one.
                // The size test keeps a mount of "/" from becoming empty, which callers would read
                // as an unconfigured drive.
                while (mount.size() > 1 && mount.endsWith(QLatin1Char('/')))
                    mount.chop(1);
                // A rest without a leading slash gets one, so "F:Wf" and "F:\Wf" give the same
                // folder, and "F:" alone gives the bare mount.
                return rest.isEmpty() ? mount : mount + (rest.startsWith(QLatin1Char('/')) ? rest : QLatin1Char('/') + rest);
            }
        }
    }
    return QString();
}

// The configured root is tried first, then an LclData folder beside the program. When neither is
// there, or a lookup throws, the user is told and the program ends, because the later steps need a
// local root.
void FindLocalDataFolder(Station& station)
{
    DataFolders& f = station.folders;
    try {
        // In demo mode one folder serves for everything, so no LclData folder is looked for and
        // LclSttng is expected beside the program.
        if (station.DemoMode) {
            f.LocalRootFolder = f.InstallFolder;
            f.LocalDataFolder = f.InstallFolder;
            station.paths.LclSttngPath = findInFolder(f.InstallFolder, QStringLiteral("LclSttng"));
            return;
        }
        const QString fixed = station.config.fixedLocalRoot;
        // A configured root that does not exist is no error by itself; the search goes on to the
        // install folder.
        if (!fixed.isEmpty() && folderExists(fixed)) {
            f.LocalRootFolder = resolveCaseInsensitive(withForwardSlashes(fixed));
            while (f.LocalRootFolder.size() > 1 && f.LocalRootFolder.endsWith(QLatin1Char('/')))
                f.LocalRootFolder.chop(1);
        } else if (folderExists(f.InstallFolder + QStringLiteral("LclData"))) {
            f.LocalRootFolder = f.InstallFolder;
            // Drops the slash the install folder ends with, so the root has the same form as in
            // the branch above: "/opt/wf/" becomes "/opt/wf".
            f.LocalRootFolder.chop(1);
        } else {
            station.env.dialogs->tell(
                QStringLiteral("Unable to deduce a sensible location for local data.  In this effort, Wrenfield first "
                               "looks for a 'c:\\wf' path.  If it finds this path, it assumes local data should be "
                               "kept at 'c:\\wf\\lcldata'.  Otherwise, it looks at the path where it's being run from "
                               "(in this case '") +
                f.InstallFolder +
                QStringLiteral("'), and looks for an appropriate folder structure there (in this case it would need to "
                               "be '") +
                f.InstallFolder + QStringLiteral("LclData") +
                QStringLiteral("').  Please take steps to make at least one of these two paths available."));
            station.env.ending->endProgram();
        }
        f.LocalDataFolder = findInFolder(f.LocalRootFolder, QStringLiteral("LclData")) + QLatin1Char('/');
        // Set here so that the local settings can be found before the map-set code is known;
        // BuildDataFilePaths sets it again from the same folder.
        station.paths.LclSttngPath = findInFolder(f.LocalDataFolder, QStringLiteral("LclSttng"));
    } catch (const FileError& e) {
        station.env.dialogs->tell(QStringLiteral("Encountered Error # %1 while attempting to deduce the needed local "
                                                 "file structure.  Please consult Harnwick.")
                                      .arg(e.number()));
        station.env.ending->endProgram();
    }
}

// Outside demo mode LocalRootFolder must be set already. The file paths are not touched, so they
// still point to the old folders until BuildDataFilePaths has run.
void SetDataFolders(Station& station)
{
    DataFolders& f = station.folders;
    if (station.DemoMode) {
        f.NetDataFolder = f.EmailFolder = f.OldMailFolder = f.InvcClmsFolder = f.CstmrDbaseFolder =
            f.LocalDataFolder = f.InstallFolder;
    } else {
        f.CstmrDbaseFolder = findInFolder(f.LocalRootFolder, QStringLiteral("CstmrDbs")) + QLatin1Char('/');
        const QString root = mountedPath(station, station.ServerDrive);
        // Decided once for the four shared folders. With the drive mounted at "/mnt/f", Netdata
        // becomes "/mnt/f/Wf/Netdata/" if "/mnt/f/Wf" exists, else "/mnt/f/Netdata/".
        const bool underWf = !root.isEmpty() && folderExists(root + QStringLiteral("/Wf"));
        const auto shared = [&](const char* name) {
            const QString sub = underWf ? QStringLiteral("Wf/") + QLatin1String(name) : QLatin1String(name);
            // A drive with no mount still gives a readable path such as "F:/Netdata/" instead of
            // an empty one, so the later check fails on a folder it can name to the user.
            if (root.isEmpty())
                return withForwardSlashes(station.ServerDrive) + QLatin1Char('/') + sub + QLatin1Char('/');
            return withTrailingSlash(resolveCaseInsensitive(root + QLatin1Char('/') + sub));
        };
        f.NetDataFolder = shared("Netdata");
        f.EmailFolder = shared("Email");
        f.OldMailFolder = shared("OldMail");
        f.InvcClmsFolder = shared("InvcClms");
    }
    // Comes after both branches because it overrides what they set. Only the net-data folder moves
    // to the backup; the mail, claims, local and customer folders stay where they were.
    if (station.BackupViewMode) {
        const QString backup = mountedPath(station, station.BackupViewFolder);
        f.NetDataFolder = withTrailingSlash(backup.isEmpty() ? station.BackupViewFolder : backup);
    }
}

void BuildDataFilePaths(Station& station)
{
    const DataFolders& f = station.folders;
    DataFilePaths& p = station.paths;
    const QString code = station.MapSetCode.trimmed();
    // Checked before the first assignment, so a refused code leaves the station's present paths as
    // they were. The code becomes part of file names below, which is why it must be a plain one.
    if (!isPlainShortCode(code))
        throw FileError(err::BadFileName, code, QStringLiteral("map-set code"));

    const auto at = [](const QString& folder, const char* name) { return findInFolder(folder, QLatin1String(name)); };
    // The install folder's copy wins when it exists. Otherwise the net-data path is returned
    // whether or not a file is there, so the caller always has a path to report.
    const auto installOrNet = [&](const QString& name) {
        const QString inInstall = findInFolder(f.InstallFolder, name);
        return fileExists(inInstall) ? inInstall : findInFolder(f.NetDataFolder, name);
    };

    p.MapFilePath = installOrNet(code + QStringLiteral(".map"));
    p.StreetFilePath = findInFolder(f.InstallFolder, code + QStringLiteral(".str"));
    p.BlockFilePath = findInFolder(f.InstallFolder, code + QStringLiteral(".blk"));
    p.CityFilePath = findInFolder(f.InstallFolder, code + QStringLiteral(".cty"));
    p.InvoiceLayoutPath = installOrNet(code + QStringLiteral(".prg"));
    // The logo is taken from whichever folder supplied the invoice layout, so this line must
    // follow the layout's.
    p.InvcLogoPath = findInFolder(folderOfPath(p.InvoiceLayoutPath), QStringLiteral("InvcLogo.bmp"));
    p.ModelsPath = at(f.InstallFolder, "Models");
    p.PartsPath = at(f.InstallFolder, "Parts");

    // In the backup view this folder is the backup, so every path in this group reads from there.
    const QString& n = f.NetDataFolder;
    p.NetSttngPath = at(n, "NetSttng");
    p.ArchvngNtcPath = at(n, "Archvng.Ntc");
    p.InvLogPath = at(n, "InvLog");
    p.CllShtFlPath = at(n, "CllShtFl");
    p.CllShtFlArcPath = at(n, "CllShtFl.Arc");
    p.CllshtLgArcPath = at(n, "CllshtLg.Arc");
    p.UnitInfoDbPath = at(n, "unitinfo.db");
    p.QCEFilePath = at(n, "QCEFile");
    p.SlsJrnlPath = at(n, "SlsJrnl");
    p.DeptAsndPath = at(n, "DeptAsnd");
    p.DeptListPath = at(n, "DeptList");
    p.ARFilePath = at(n, "ARFile");
    p.SchdListPath = at(n, "SchdList");
    p.SchdListArcPath = at(n, "SchdList.Arc");
    p.SchdArcdLogPath = at(n, "SchdArcd.Log");
    p.WipFilePath = at(n, "WipFile");
    p.WipFileArcPath = at(n, "WipFile.Arc");
    p.WipFileLogPath = at(n, "WipFile.Log");
    p.FndsJrnlPath = at(n, "FndsJrnl");
    p.FndsLogPath = at(n, "FndsLog");
    p.AppsJrnlPath = at(n, "AppsJrnl");
    p.PrtsRqstPath = at(n, "PrtsRqst");
    p.PrtsPrcsPath = at(n, "PrtsPrcs");
    p.PrtsRqstArcPath = at(n, "PrtsRqst.Arc");
    p.PrtsPrcsArcPath = at(n, "PrtsPrcs.Arc");
    p.PrtsRqstLogPath = at(n, "PrtsRqst.Log");
    p.PrtsPrcsLogPath = at(n, "PrtsPrcs.Log");
    p.StckListPath = at(n, "StckList");
    p.StckAuxPath = at(n, "StckAux");
    p.TrucksPath = at(n, "Trucks");
    p.StckIndxPath = at(n, "StckIndx");
    p.IListPath = at(n, "IList");
    p.IJrnlPath = at(n, "IJrnl");
    p.SpplrLstPath = at(n, "SpplrLst");
    p.OrdrLstPath = at(n, "OrdrLst");
    p.AdListPath = at(n, "AdList");
    p.JobSourcPath = at(n, "JobSourc");
    p.JbsCrtdQPath = at(n, "JbsCrtdQ");
    p.AddStrtsPath = at(n, "AddStrts");
    p.POListPath = at(n, "POList");
    p.DateLogPath = at(n, "DateLog");
    p.ErngsRtPath = at(n, "ErngsRt");
    p.TimeFrmsLstPath = at(n, "TimeFrms.Lst");
    p.GenericFrmPath = at(n, "Generic.Frm");
    p.CustomFrmPath = at(n, "Custom.Frm");
    p.NardaFrmPath = at(n, "Narda.Frm");
    p.GracePeriodsPath = at(n, "GracePeriods");
    p.MileageRatesPath = at(n, "MileageRates");
    p.BlackListPath = at(n, "BlackList");
    p.ZoneListTxtPath = at(n, "ZoneList.Txt");
    p.ZoneLoadsPath = at(n, "ZoneLoads");
    p.LastAppUsedPath = at(n, "LastAppUsed");

    // These paths do not follow the backup view. The temporaries of the customer indexes belong to
    // this folder too, while the indexes themselves are in the customer-database folder.
    const QString& l = f.LocalDataFolder;
    p.LclSttngPath = at(l, "LclSttng");
    p.TimelogPath = at(l, "Timelog");
    p.CllShtFlTmpPath = at(l, "CllShtFl.Tmp");
    p.CllShtFlBakPath = at(l, "CllShtFl.Bak");
    p.ArTmpPath = at(l, "AR.Tmp");
    p.ArBakPath = at(l, "AR.Bak");
    p.SchdListTmpPath = at(l, "SchdList.Tmp");
    p.SchdListBakPath = at(l, "SchdList.Bak");
    p.QceTmpPath = at(l, "QCE.tmp");
    p.WipFileTmpPath = at(l, "WipFile.Tmp");
    p.WipFileBakPath = at(l, "WipFile.Bak");
    p.PrtsRqstTmpPath = at(l, "PrtsRqst.Tmp");
    p.PrtsPrcsTmpPath = at(l, "PrtsPrcs.Tmp");
    p.PrtsRqstBakPath = at(l, "PrtsRqst.Bak");
    p.PrtsPrcsBakPath = at(l, "PrtsPrcs.Bak");
    p.StckListTmpPath = at(l, "StckList.Tmp");
    p.StckAuxTmpPath = at(l, "StckAux.Tmp");
    p.CmbNmNdxTmpPath = at(l, "CmbNmNdx.Tmp");
    p.CmbAdNdxTmpPath = at(l, "CmbAdNdx.Tmp");
    p.CmbTlNdxTmpPath = at(l, "CmbTlNdx.Tmp");
    p.InvNdxTmpPath = at(l, "InvNdx.Tmp");
    p.WpAlrtLgPath = at(l, "WpAlrtLg");
    p.HideListPath = at(l, "HideList");
    p.HideCostPath = at(l, "HideCost");
    p.ReportsToWebPath = at(l, "ReportsToWeb.Txt");
    p.NewJobPndPath = at(l, "NewJob.Pnd");

    const QString& c = f.CstmrDbaseFolder;
    p.CmbNmNdxPath = at(c, "CmbNmNdx");
    p.CmbAdNdxPath = at(c, "CmbAdNdx");
    p.CmbTlNdxPath = at(c, "CmbTlNdx");
    p.CstmrDbsPath = at(c, "CstmrDbs");
    p.InvNdxPath = at(c, "InvNdx");
}

namespace {

// Hands the user to the settings form unless it is showing already; the check's
// caller goes on at once and waits for the form's save itself.
void offerSettingsForm(Station& station)
{
    // Both callbacks may be unset: without the first the form counts as not showing, and without
    // the second nothing is opened.
    const bool showing = station.isSettingsFormShowing && station.isSettingsFormShowing();
    if (!showing && station.showSettingsFormNoWait)
        station.showSettingsFormNoWait();
}

} // namespace

bool AreEssentialPathsThere(Station& station)
{
    const DataFolders& f = station.folders;
    const DataFilePaths& p = station.paths;
    // Once the main window is up, what cannot be found fails the one operation that
    // looked (the temporary desk's end, the desk's revert, the backup view, a save of
    // the settings form) and the clerk's work stays on screen; only during start-up
    // does the program end.
    const bool windowUp = station.catalogue.mainWindowUp();
    // Called once the user has seen a message, so the exception carries just the path and the
    // error for the operation that failed.
    const auto fail = [&station, windowUp](const QString& path) {
        if (windowUp)
            throw OpenFailure(err::PathNotFound, path);
        station.env.ending->endProgram();
    };
    try {
        // A server that does not answer is asked about as an open asks (try again, or
        // not), never taken for a server without its folders.
        if (windowUp && !station.DemoMode)
            station.catalogue.lookForFile(p.NetSttngPath, QStringLiteral("NetSettings File."));
        for (const QString* path : {&p.MapFilePath, &p.CityFilePath, &p.StreetFilePath}) {
            if (!fileExists(*path)) {
                station.env.dialogs->tell(QStringLiteral("Unable to find your '") + *path +
                                          QStringLiteral("' file.  Please take steps to correct."));
                fail(*path);
            }
        }
        // Tested in demo mode as well, where this is the install folder.
        if (!folderExists(f.CstmrDbaseFolder)) {
            station.env.dialogs->tell(QStringLiteral("Unable to find the expected '") + f.CstmrDbaseFolder +
                                      QStringLiteral("'.  This is essential to operation.  Please take steps to "
                                                     "correct."));
            fail(f.CstmrDbaseFolder);
        }
        if (!station.DemoMode) {
            // The search stops at the first folder missing, which is the one the message names.
            QString missing;
            for (const QString* folder : {&f.NetDataFolder, &f.EmailFolder, &f.OldMailFolder}) {
                if (!folderExists(*folder)) {
                    missing = *folder;
                    break;
                }
            }
            if (missing.isEmpty()) {
                // A missing InvcClms folder is created instead of reported, but only once the
                // three folders above were found, so a wrong server drive does not get folders
                // made on it.
                if (!folderExists(f.InvcClmsFolder) && !QDir().mkpath(withForwardSlashes(f.InvcClmsFolder)))
                    throw FileError(err::PathFileAccessError, f.InvcClmsFolder);
            } else {
                const QString drive = station.ServerDrive;
                // The drive is marked unusable before the question is asked and stays so if the
                // user goes to the settings form. The old value is kept for the other answer,
                // where a running station must go on with its server.
                station.ServerDrive = QStringLiteral("NOT VALID");
                DialogRequest request;
                request.kind = DialogKind::Options;
                request.title = QStringLiteral("Setup Problem");
                request.text = QStringLiteral("For the FileServer presently specified, we expect but cannot find the "
                                              "path '") +
                               missing +
                               QStringLiteral("'.  Would you like to:|&Go to the Settings form and specify a "
                                              "different server; or|&Terminate for now and deal with the problem by "
                                              "other means.");
                request.defaultButton = 0;
                request.disableEscape = false;
                const DialogReply reply = station.env.dialogs->ask(request);
                if (reply.button == 1) {
                    offerSettingsForm(station);
                    return false;
                }
                // Not ended: the server the station works on stays its server.
                if (windowUp)
                    station.ServerDrive = drive;
                fail(missing);
            }
        }
        // While the net settings are being created their file may rightly be absent, so the test
        // is skipped then.
        if (!station.CreatingNetSettings && !fileExists(p.NetSttngPath)) {
            const Answer answer = station.env.dialogs->message(
                QStringLiteral("Unable to find '") + p.NetSttngPath +
                    QStringLiteral("'.  This is a file where the system expects to find your Net-Wide settings (at "
                                   "least as presently setup).  To correct, you may either specify a different server "
                                   "(i.e., one that contains this file) or create one on this server.  To do either, "
                                   "you must use the Settings form."),
                Buttons::OkCancel);
            if (answer == Answer::Ok) {
                offerSettingsForm(station);
                return false;
            }
            fail(p.NetSttngPath);
        }
        // Reached only when each check passed or was skipped by its mode.
        return true;
    } catch (const OpenFailure&) {
        // Caught ahead of FileError so that what `fail` throws reaches the calling operation
        // instead of the handler below, which ends the program.
        throw;
    } catch (const FileError& e) {
        station.env.dialogs->tell(QStringLiteral("Encountered error # %1 ('%2') while in the 'AreEssentialPathsThere' "
                                                 "routine.  For this problem, you probably need help from the "
                                                 "designer.  Please consult Harnwick.")
                                      .arg(QString::number(e.number()), e.description()));
        station.env.ending->endProgram();
    }
}

} // namespace wf
