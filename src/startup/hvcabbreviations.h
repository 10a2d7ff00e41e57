#pragma once

#include "core/stationvalues.h"

#include <QString>
#include <QStringList>

namespace wf {

class Station;

// Rebuilds the station's table from QCEFile (a missing file is created empty);
// the network-settings reader calls it each time it has read the network settings.
// When a listed entry's name starts with 12 blanks and the file looks as if it
// still holds the old 303-byte records (QuickEntriesLookOld), offers
// ConvertQuickEntriesFile. The table
// keeps what was read before a conversion until the next reading. Read errors are
// the caller's (FileError).
void LoadHvcAbbreviations(Station& station);

// True when the code, blanks around it removed, is one of the table's abbreviations
// (blanks around them removed too), letter case ignored. False for an empty code.
bool IsHvcAbbreviation(const HvcAbbreviationTable& table, const QString& code);

// The client's abbreviation when the first 12 characters of the name (blank-filled by
// ten) equal a table entry's name, else the first 5 characters of its surname. Texts
// compare without regard to letter case.
QString AbbreviateCustomerName(const HvcAbbreviationTable& table, const QString& name);
// The abbreviation of the name is one of the table's (a customer whose surname begins
// with an abbreviation counts too).
bool IsHighVolumeClient(const HvcAbbreviationTable& table, const QString& name);
// A short label of a job: for a client's job at a location (no "[" from the 6th
// character of the customer address on, one in the location address) the client's
// abbreviation, "/" and the first word of the location's surname; otherwise the
// customer's surname.
QString MakeShortJobName(const HvcAbbreviationTable& table, const QString& customerName,
                         const QString& customerAddress, const QString& locationName,
                         const QString& locationAddress);

} // namespace wf
