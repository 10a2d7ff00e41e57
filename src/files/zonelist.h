#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace wf {

class DialogHost;
class Station;

// The zip-to-zone list of a business that plans its appointments by zones: each line of
// ZoneList.Txt (in the net-data folder) holds a zip code, a TAB, the zone and, after a
// further TAB, a third field that is read and not used. Beside it the zone scheduler's
// ZoneLoads holds the planned loads, 28 bytes a zone.
struct ZoneTable {
    // One entry a line, an empty line included, in file order; duplicates are kept.
    QStringList ZoneList;   // field 1: the zip code
    QStringList ZoneNames;  // field 2: the zone
    int ZoneCount = 0;      // entries; 0 without a zone list or when it was faulty
    // The zones ZoneLoads holds: its length / 28, a half rounded to the even count.
    int ZoneLoadsZoneCount = 0;

    // The zone of the first entry whose zip code matches (ignoring case); empty for none.
    QString zoneForZip(const QString& zip) const;
};

// A line of the zone list that does not read as zip code, TAB, zone: it is still loaded as
// its entry (so entries keep their line numbers) and is reported here for the user to mend.
struct ZoneListProblem {
    int lineNumber = 0;
    QString text;  // "<file>, line <n>: <what is wrong>"
};

struct ZoneListLoad {
    ZoneTable table;
    QList<ZoneListProblem> problems;
};

// The most entries the list may have (the count is a 16-bit number).
constexpr int MaxZoneListEntries = 32767;

// Reads the zone list at `zoneListTxtPath` and counts the zones of `zoneLoadsPath`, which
// is created empty when missing. Without a zone list nothing is read or created and the
// table stays empty. A file that cannot be read (cannot be opened, more than 32767 lines,
// ZoneLoads cannot be opened) is told to the user as "Faulty ZoneList file" and leaves the
// table empty; lines that are malformed are returned as problems, each with the file's
// name and the line's number, for the caller to tell (TellZoneListProblems).
ZoneListLoad LoadZoneList(const QString& zoneListTxtPath, const QString& zoneLoadsPath, DialogHost& dialogs);

// The same for a station: its ZoneListTxtPath and ZoneLoadsPath, its dialogs. The zone
// list is looked for as an open procedure looks (Catalogue::lookForFile): a list out of
// reach is never taken for an office without zones.
ZoneListLoad LoadZoneList(Station& station);

// The zones planned for a check of an appointment's zone: none (nullopt) when the office
// keeps no zone list, else the zones ZoneLoads holds (0 when it is missing). Both files are
// looked for as an open procedure looks; a file out of reach throws FileError (OpenFailure
// when the user chose not to try again, after being asked), so the check is never skipped.
std::optional<int> PlannedZoneCount(Station& station);

// Tells the malformed lines of a load in one message, each with the file's name and
// its line number; nothing when every line read well.
void TellZoneListProblems(const QList<ZoneListProblem>& problems, DialogHost& dialogs);

// The zones a ZoneLoads file of this many bytes holds.
int ZoneLoadsZoneCountForSize(qint64 bytes);

} // namespace wf
