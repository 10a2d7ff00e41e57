#pragma once

#include <QString>
#include <QStringList>

namespace wf {

class Station;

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

} // namespace wf
