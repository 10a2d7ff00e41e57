#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace wf {

class Station;

// The installation ini beside the program, "wrenfeld.ini": line 1 the business
// name, line 2 the map-set code (the station keeps it as MapSetCode).
struct InstallationIni {
    QString BusinessName;
};

// This station's own settings, from "LclSttng" in its local data folder (the
// server drive of line 1 is the station's ServerDrive).
struct LocalSettings {
    QString StationName;            // line 3 without its desk number
    qint16 StationDeskNumber = 0;   // the desk number that may end line 3
    bool AutoCstmrDbaseSearch = false;
    bool FullAddressInsertions = false;
    bool ShowMiniMap = false;
    bool ShowRangeLines = false;
    bool WipAlertsHere = false;
    bool WipAlertSupervisor = false;
    QString ModemComPort;           // "1" to "4", "0" for none; kept as text
    bool TechModeAtStartup = false;
    qint16 CallsheetDropDownLists = 0;
    bool ShowMileageEstimates = false;
    bool CallsheetChimes = false;
    bool NightlyArchive = false;
    bool FullMonthInAppointments = false;

    bool LocalValuesLoaded = false;
};

// The values every station shares, from "NetSttng" in the net-data folder (the
// station and technician tables are the station's StationList and TechList).
struct NetSettings {
    QString BusinessAddress;
    QString BusinessCityState;
    QString BusinessTelephone;
    QString OwnAreaCode;            // the first three characters of the voice telephone
    QString BusinessTelephone2;
    QString AccountNumber;          // shown only through MaskedBankAccount
    double PartsTaxRate = 0;
    float LaborTaxRate = 0;
    bool SourceSurveyOn = false;
    QStringList Non1AreaCodes;      // element i - 1 is area code i, three characters each
    bool Departmentalize = false;
    qint16 TenDigitDialing = 0;
    bool AllowDivergentSalesTax = false;
    qint16 LearningStepLevel = 0;
    bool ImmediatePostActionReports = false;
    bool NoSalesFunction = false;
    bool DisableAutoSort = false;
    qint16 DefaultInvoiceAction = 0;

    qint16 Non1AreaCodeCount() const { return qint16(Non1AreaCodes.size()); }

    bool NetValuesLoaded = false;
    // The network settings file's time when this station last wrote it.
    QDateTime NetSttngStamp;
    // Its size at that moment (-1 before it was stamped).
    qint64 NetSttngSize = -1;
};

// ---- Reading -----------------------------------------------------------------------

// Reads the ini and the local settings, splits the desk number off the station
// name, checks the server drive and then resolves every folder and path. True when
// every essential path was found; false when the user was handed to the settings
// form. Ends the program itself where continuing makes no sense.
bool GetLocalValues(Station& station);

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
