#pragma once

#include "core/stationvalues.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace wf {

class Station;

// ---- Reading -----------------------------------------------------------------------

// Reads the ini and the local settings, splits the desk number off the station
// name, checks the server drive and then resolves every folder and path. True when
// every essential path was found; false when the user was handed to the settings
// form. Ends the program itself where continuing makes no sense.
bool GetLocalValues(Station& station);

// Once at start, after the ini has been read: an ini whose first line is blank
// names no business, and every window and printout would then show none. Tells it
// and returns true; returns false when the business is named.
bool TellWhenNoBusinessNamed(Station& station);

// Reads the network settings into the station's tables and values and finds this
// station in the station list; asks for the settings form when it is not there.
void GetNetValues(Station& station);

// Whether the server drive can be used now: its letter is mounted and the folder
// it stands for can be listed.
bool IsServerDriveReady(const Station& station, const QString& drive);

// ---- Writing (what the settings form saves) --------------------------------------

// A number as the settings files hold it: a blank (or "-"), the digits without a
// leading zero before the point (".08"), a blank. singlePrecision rounds to the
// seven digits of a 4-byte float.
QString PrintedNumber(double value, bool singlePrecision = false);
QString PrintedCheck(bool on);

// The 18 lines of the local settings. `driveAsShown` is the drive as the drive
// list shows it ("f: [SERVER]"); `stationName` the name as typed, with an optional
// desk number; the options come from `values`.
QByteArray LocalSettingsText(const QString& driveAsShown, const QString& stationName, const LocalSettings& values);
// Writes them to the station's LclSttngPath as one whole-file replacement. Throws
// FileError (with the file's name) when it cannot be written; the old file stays.
void WriteLocalSettings(Station& station, const QString& driveAsShown, const QString& stationName,
                        const LocalSettings& values);

// The lists of the network settings as the settings form holds them.
struct NetSettingsEntries {
    QStringList stationNames;
    QStringList techEntries;        // "Bob Smith 2 Pager7"
    QStringList non1AreaCodes;      // as they stand
    std::optional<int> learningStep;  // the chosen step's index; none chosen: an empty line
};
QByteArray NetSettingsText(const NetSettingsEntries& entries, const NetSettings& values);
// Writes the 19 lines to the station's NetSttngPath as one whole-file replacement
// under the file's exclusive lock and sets NetSttngStamp. Throws FileError.
void WriteNetSettings(Station& station, const NetSettingsEntries& entries, const NetSettings& values);

// The bank account as a window shows it before the manager password is given:
// every character but the last four as "*".
QString MaskedBankAccount(const QString& account);

} // namespace wf
