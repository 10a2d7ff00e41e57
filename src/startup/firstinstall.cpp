/*
 * Decides at start-up whether the install folder holds a copy that has been set up, and takes a
 * new one through its first setup. CheckIfNewInstallation judges by the marker file and the
 * local-data folder; for a new copy it makes the folder tree, waits while the user saves the local
 * and then the network settings, and writes the marker last. The steps share the Station: its wait
 * object together with EssentialPathsFound, NetValuesLoaded and CreatingNetSettings shows how far
 * the settings form has come.
 */
#include "startup/firstinstall.h"

#include "core/dates.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/records.h"
#include "core/station.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/ending.h"
#include "platform/ticks.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <cerrno>
#include <exception>
#include <functional>

namespace wf {

namespace {

// Adds the slash only when the folder lacks one, so "/srv/wf" and "/srv/wf/" both give
// "/srv/wf/backups" for the name "backups".
QString inFolder(const QString& folder, const QString& name)
{
    QString base = withForwardSlashes(folder);
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + name;
}

// Lets events run until the settings form says the section was saved (or has gone).
// Every tick wait of the form also leaves WaitDone on, a save that failed half way
// among them: only a section that stands saved ends the wait.
void waitForSettingsSave(Station& station, FirstInstallationGuide& guide, const std::function<bool()>& saved)
{
    // Starts from off, so that a value left on by an earlier wait is not taken for this section's
    // save.
    station.wait.WaitDone = false;
    TickSource* ticks = station.wait.ticks();
    // Closing the form ends the loop with nothing saved as well, so returning from here is no
    // proof of a save.
    while (!(station.wait.WaitDone && saved()) && guide.settingsFormShowing()) {
        if (ticks)
            ticks->runPendingEvents();
    }
}

// The local values saved and read again with every essential folder found.
bool localSectionSaved(const Station& station)
{
    // GetLocalValues clears this flag at its start and sets it after its last check, so it stands
    // for a complete reading of the local values and not for a partial one.
    return station.EssentialPathsFound;
}

// The network settings written to the server and read back.
bool netSectionSaved(const Station& station)
{
    return station.net.NetValuesLoaded && fileExists(station.paths.NetSttngPath);
}

// Any answer but Ok ends the program, a closed box as well as Cancel, so the caller's next step
// runs only after Ok.
void okOrEnd(Station& station, const QString& text, const QString& title)
{
    if (station.env.dialogs->message(text, Buttons::OkCancel, Icon::None, title) != Answer::Ok)
        station.env.ending->endProgram();
}

void tellCheckFailure(Station& station, int number)
{
    station.env.dialogs->tell(QStringLiteral("Encountered error # %1 while running the 'CheckIfNewInstallation' "
                                             "procedure.  Please inform Harnwick.")
                                  .arg(number));
}

// The greeting and the folder tree: a missing path here means the installation
// root is not there.
void greetAndCreateFolders(Station& station, const QString& installFolder)
{
    okOrEnd(station,
            QStringLiteral("Since this is a new installation, Wrenfield will take a moment to install its "
                           "sub-directories"),
            QStringLiteral("Greetings, and Welcome!"));
    try {
        CreateInstallationFolders(installFolder);
    } catch (const FileError& error) {
        if (error.number() != err::PathNotFound)
            return;
        station.env.dialogs->tell(
            QStringLiteral("Failed to locate the necessary '\\wf' root directory.  Evidently, you must have "
                           "specified a directory other than this default when installing Wrenfield.  Please re-run "
                           "the installation program, and accept the directory spec offerred."),
            Icon::None, QString::fromLatin1(ImproperInstallationTitle));
        station.env.ending->endProgram();
    }
}

// The local section comes first because it names the server drive. CreatingNetSettings, switched
// on by the caller, is looked at only after that save, since a server that already has network
// settings makes the second section needless.
void leadThroughSettings(Station& station, FirstInstallationGuide& guide)
{
    guide.showSettingsForm();
    station.wait.WaitTicks(5);
    okOrEnd(station,
            QStringLiteral("Now it's time for you to provide some beginning infomation that Wrenfield needs in order "
                           "to run properly.  First, please enter settings into the Green section of this form, then "
                           "Save."),
            QStringLiteral("Greetings and Welcome!"));
    station.wait.WaitTicks(5);
    guide.focusStationName();
    waitForSettingsSave(station, guide, [&station] { return localSectionSaved(station); });
    station.ManagerPassword = ManagerPasswordVerifier::unset();
    if (station.CreatingNetSettings) {
        okOrEnd(station, QStringLiteral("Now, you need to enter settings into the PURPLE section, then Save."),
                QStringLiteral("Thank you"));
        waitForSettingsSave(station, guide, [&station] { return netSectionSaved(station); });
    }
}

} // namespace

// mkdir makes one level at a time. Were "backups/hourly" listed before "backups", it would fail
// with ENOENT, which CreateInstallationFolders takes for a missing install folder.
const QStringList& InstallationFolderTree()
{
    static const QStringList tree = {
        QStringLiteral("netdata"),        QStringLiteral("lcldata"),         QStringLiteral("cstmrdbs"),
        QStringLiteral("backups"),        QStringLiteral("backups/hourly"),  QStringLiteral("backups/daily"),
        QStringLiteral("backups/weekly"), QStringLiteral("backups/monthly"), QStringLiteral("backups/yearly"),
        QStringLiteral("email"),          QStringLiteral("oldmail"),         QStringLiteral("InvcClms"),
    };
    return tree;
}

// The marker is tested first and decides alone when it is there. The tree creates "lcldata" while
// the second test asks for "Lcldata", so that lookup has to ignore letter case; otherwise a folder
// already set up would pass for new on a case-sensitive file system.
InstallationState InstallationStateOf(const QString& installFolder)
{
    if (fileExists(inFolder(installFolder, QLatin1String(InstallationMarkerName))))
        return InstallationState::Marked;
    // A file of the local-data folder's name counts as well as the folder.
    if (QFileInfo::exists(resolveCaseInsensitive(inFolder(installFolder, QStringLiteral("Lcldata")))))
        return InstallationState::MarkerMissing;
    return InstallationState::New;
}

// The name is resolved first so that a marker present in other letter case is replaced, not joined
// by a second one.
void WriteInstallationMarker(Station& station, const QString& installFolder, const QDate& today)
{
    const QString path = resolveCaseInsensitive(inFolder(installFolder, QLatin1String(InstallationMarkerName)));
    replaceFileAtomically(station, path, FormatShortDate(toStoredDate(today)).toLatin1() + "\r\n");
}

std::optional<QDateTime> InstallationDate(const QString& installFolder)
{
    const QFileInfo info(resolveCaseInsensitive(inFolder(installFolder, QLatin1String(InstallationMarkerName))));
    if (!info.exists())
        return std::nullopt;
    return info.lastModified();
}

QStringList CreateInstallationFolders(const QString& installFolder)
{
    QStringList made;
    for (const QString& name : InstallationFolderTree()) {
        const QString path = inFolder(installFolder, name);
        if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0) {
            made.append(path);
            continue;
        }
        // errno is taken right after the failed call, before another call can change it. ENOTDIR
        // means that a part of the path is a file. Other errors, such as EEXIST, go on to the next
        // folder, so a run over a complete tree returns an empty list.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            throw FileError(err::PathNotFound, path);
    }
    return made;
}

std::optional<QDateTime> CheckIfNewInstallation(Station& station, const QString& installFolder,
                                                FirstInstallationGuide& guide)
{
    try {
        const InstallationState state = InstallationStateOf(installFolder);
        if (state == InstallationState::MarkerMissing)
            WriteInstallationMarker(station, installFolder, station.env.clock->today());
        if (state == InstallationState::New) {
            station.wait.WaitTicks(5);
            // Must be on before the form is led through, because leadThroughSettings reads it to
            // decide about the network section.
            station.CreatingNetSettings = true;
            greetAndCreateFolders(station, installFolder);
            // From here on the local-data folder exists: an installation interrupted
            // now is marked silently at the next start, with what it saved kept.
            leadThroughSettings(station, guide);
            station.wait.WaitTicks(5);
            station.env.dialogs->tell(
                QStringLiteral("You've successfully established both local and net-wide settings, and Wrenfield is "
                               "ready to run (bear in mind, you can return to the SettingsForm at any time to change "
                               "what you've just entered)."),
                Icon::None, QString::fromLatin1(CongratulationsTitle));
            WriteInstallationMarker(station, installFolder, station.env.clock->today());
            station.CreatingNetSettings = false;
        }
        // All three states end here. After a marker was just written the result is the time of
        // this start; for an installation already marked it is the older time of its file.
        return InstallationDate(installFolder);
    } catch (const ProgramEnded&) {
        // Ending the program travels as an exception. It is passed on ahead of the handlers below,
        // which could otherwise turn the user's Cancel into an error message and let the start go
        // on.
        throw;
    } catch (const FileError& error) {
        tellCheckFailure(station, error.number());
    } catch (const std::exception&) {
        tellCheckFailure(station, err::InvalidCall);
    }
    return std::nullopt;
}

} // namespace wf
