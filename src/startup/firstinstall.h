#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace wf {

class Station;

// The installation marker in the install folder: one line with the date it was
// written. Only whether it exists and when it was changed are ever used.
constexpr const char* InstallationMarkerName = "InstllDt";

// The folders a new installation creates in its install folder, parents first.
const QStringList& InstallationFolderTree();

enum class InstallationState {
    Marked,         // the marker is there
    MarkerMissing,  // the local-data folder is there but the marker is not
    New,            // neither: this copy has never been set up
};
InstallationState InstallationStateOf(const QString& installFolder);

// Writes the marker with today's date in short form. Throws FileError.
void WriteInstallationMarker(Station& station, const QString& installFolder, const QDate& today);
// The marker's modification time; nothing when it is missing.
std::optional<QDateTime> InstallationDate(const QString& installFolder);

// Creates the folder tree in the install folder. A folder that cannot be made for
// another reason than a missing path (one that exists already, for instance) is
// passed over; a missing path (the install folder itself is not there) throws
// FileError 76. Returns the folders it made, in the order made.
QStringList CreateInstallationFolders(const QString& installFolder);

// What the guided settings need of the settings form.
class FirstInstallationGuide {
public:
    virtual ~FirstInstallationGuide() = default;
    // Centres the settings form over the start-up window and shows it without waiting.
    virtual void showSettingsForm() = 0;
    // Puts the focus in the form's station-name box.
    virtual void focusStationName() = 0;
    // Whether the settings form is still open (a wait for its save ends when it is not).
    virtual bool settingsFormShowing() = 0;
};

constexpr const char* CongratulationsTitle = "Congratulations!";
constexpr const char* ImproperInstallationTitle = "IMPROPER INSTALLATION!";

// Decides from the markers whether this copy is new; writes a missing marker
// silently; for a new installation creates the folder tree and leads the user
// through the local and then (unless the chosen server has them) the network
// settings, each step once the form has that section saved. Cancel at any of its
// questions ends the program; the folders made stay, so that the next start marks
// the installation without leading through the settings again. Returns the
// installation date, or nothing when a failure was told and the check gave up.
std::optional<QDateTime> CheckIfNewInstallation(Station& station, const QString& installFolder,
                                                FirstInstallationGuide& guide);

} // namespace wf
