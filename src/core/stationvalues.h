#pragma once

#include "core/records.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>

namespace wf {

// The values a station holds from its settings files and tables; the readers and
// writers of those files live with the start-up.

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

// The desks of the office, from line 1 of the network settings. A desk number is a
// position in this list, counted from 1; position 0 is never filled.
struct StationList {
    static constexpr int MaxStations = 15;

    qint16 StationCount = 0;
    std::array<QString, MaxStations + 1> StationNames;         // first and last name
    std::array<QString, MaxStations + 1> StationDeskCaptions;  // "Ann's"
    std::array<QString, MaxStations + 1> StationInitialsList;  // "AL"

    // This station's place in the list, found by its name.
    qint16 StationNumber = 0;
    QString OwnDeskCaption;
    QString StationInitials;
};

// The technicians, from line 2 of the network settings. Position 0 is the office:
// "Unassigned" with the initials "OF".
struct TechList {
    static constexpr int MaxTechs = 30;

    qint16 TechCount = 0;
    std::array<QString, MaxTechs + 1> TechNames;
    std::array<QString, MaxTechs + 1> TechInitials;
    std::array<qint16, MaxTechs + 1> TechDeskNumbers{};
    std::array<QString, MaxTechs + 1> TechPagerIds;
};

// The high-volume clients of the quick entries: for every quick entry whose HVC
// abbreviation is not blank, in the file's order, the first 12 characters of its
// customer name and its 3-character abbreviation, both as stored (blank padded).
// Entry k of QuickEntryCount is at index k - 1 of both lists.
struct HvcAbbreviationTable {
    int QuickEntryCount = 0;
    QStringList QuickEntryNames;
    QStringList QuickEntryCodes;

    bool operator==(const HvcAbbreviationTable&) const = default;
};

// The service-call rates by mileage, from "MileageRates" in the net-data folder: the
// miles the base amount covers, the base amount and the amount for each further mile.
struct MileageRateSet {
    qint16 MilesIncluded = 0;
    Currency BaseAmount;
    Currency PerMileAmount;

    bool operator==(const MileageRateSet&) const = default;
};

// What the reading of the area's map instruction file (and of MileageRates beside it)
// gives the rest of the system: the map-book format typed grid references split by,
// the street insertion's mode, whether letters count rows, the client an example map
// was made for (empty for the installation's own map), and the mileage rates.
// GridFormat is empty until a map file named one.
struct MapValues {
    QString GridFormat;
    qint16 StreetInsertionMode = 0;
    bool LettersDown = false;
    QString MapClientName;
    bool MileageRatesLoaded = false;
    MileageRateSet MileageRates;
};

// The working days a job may stay in its status without a new history line: entries
// 1 to 9 for the statuses 1 to 9, entry 10 for every other status value (Other).
struct GracePeriodsList {
    static constexpr int Count = 10;
    static constexpr int OtherEntry = 10;

    std::array<qint16, Count> days{1, 10, 2, 1, 3, 5, 30, 30, 7, 4};

    // The office's standard periods (a list's own defaults), used when no
    // GracePeriods file exists.
    static GracePeriodsList defaults();
    // The entry (1 to 10) that holds a status's period: its own for 1 to 9, else Other.
    static int entryOf(int status);
    // The period of a status.
    qint16 forStatus(int status) const { return days[entryOf(status) - 1]; }

    bool operator==(const GracePeriodsList&) const = default;
};

} // namespace wf
