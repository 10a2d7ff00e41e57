#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace wf {

class Station;

// What the copy window copies: the customer database with its four indexes, the
// street list, or the street list and the city list.
enum class CopyMode { CstmrDbase, StreetList, StreetListPlus };
// The mode an opener names ("CstmrDbase", "StreetList", "StreetList+"); none for
// any other text (backup view is not a copy mode).
std::optional<CopyMode> CopyModeNamed(const QString& name);
// How the texts name the files: "CstmrDbase" or "StreetList".
QString CopyModeWord(CopyMode mode);

// A drive of another station: its letter ("G:") and the folder of its program
// tree (the mount's "wf" folder, or the mount itself when it has none).
struct StationDrive {
    QString letter;
    QString treeFolder;
};
// The configured drives that hold the tree of a station named in the network
// settings (its LclData/LclSttng names that station), in drive-letter order. The
// station's own program drive is kept, so that choosing it can be refused.
QList<StationDrive> StationDrives(const Station& station);

// One file to copy: from this station's path to the target path.
struct CopyItem {
    QString source;
    QString shown;   // the destination as the status line shows it
    QString target;
};
// The files a mode copies to a station's tree, with the names as this station
// spells them; the city list goes under the street list's base name with "cty".
QList<CopyItem> CopyItems(const Station& station, CopyMode mode, const StationDrive& drive);

// The configured drive letter ("C:") that holds this station's install folder.
QString ProgramDrive(const Station& station);
// A file's stamp as the copy window shows it (the general date-and-time form).
QString StampText(const QDateTime& moment);

// The comparison of this station's stamp with the drive's.
struct StampComparison {
    enum Kind { OwnDrive, NoFiles, NoLocalFile, Older, Same, Newer };
    Kind kind = NoFiles;
    QString text;        // for the status line, or the "VERY STRANGE" box
};
StampComparison CompareStamps(const Station& station, CopyMode mode, const StationDrive& drive);

// Copies the items as one set: every target's write section is taken and a copy of
// the set that stopped between its renames finished; then each item is written as a
// temporary file in its target folder, flushed and given its source's modification
// time; only when every one arrived are they renamed over the old files. A failure
// removes the temporaries and leaves the old set whole; it throws FileError (70 when
// a target is held open by its station or cannot be written). `beforeEach` (tests)
// runs before each item is written, with the item's place in the list.
void CopySet(Station& station, const QList<CopyItem>& items,
             const std::function<void(int)>& beforeEach = {});

// The archiving notice of the copy window: posted with this station's name,
// withdrawn only when this station posted it.
void PostArchivingNotice(Station& station);
// True when the notice was this station's and is gone; another station's stays.
bool WithdrawOwnArchivingNotice(Station& station);

// ---- Backup view ---------------------------------------------------------------

// The last folder chosen for viewing, from bckuploc in the local data folder (one
// quoted line); empty when it cannot be read.
QString ReadBackupLocation(const Station& station);
// Writes the folder (without a trailing separator) quoted as the one line; a
// failure is ignored, it only costs the next start's convenience.
void WriteBackupLocation(const Station& station, const QString& folder);
// The message that refuses a folder for viewing, empty when it holds a backup: the
// Backups root itself, or a folder with no NetSttng directly inside.
QString BackupFolderProblem(const QString& folder);
// The caption while a backup is shown.
QString BackupViewCaption(const QString& folder);
// Switches the station's net-data folder to the backup folder (on) or back to the
// live one, rebuilding the folders and paths from the local settings.
void SetBackupView(Station& station, bool on, const QString& folder = {});

} // namespace wf
