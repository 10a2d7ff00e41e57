#pragma once

#include "files/streets.h"

#include <QString>

#include <optional>

namespace wf {

class ProgressGauge;
class Station;

// The hand maintenance of the street files: streets added to AddStrts, cities added
// to the city list, and the city initials of every street of one zip changed in this
// station's street list. Every write throws FileError naming the file.

// The records AddStrts holds now (its length divided by 48); 0 when it is missing.
qint64 PendingStreetAdditions(const Station& station);
// The records this station's street list holds now; 0 when it is missing.
qint64 StreetListRecordCount(const Station& station);

// A street as an addition stores it: the name as typed cut to 28 characters, the zip
// left-justified, the initials and the three grid parts right-justified.
StreetRecord MakeStreetAddition(const QString& name, const QString& zip, const QString& initials,
                                const QString& gridPage, const QString& gridColumn, const QString& gridRow);
// Appends the street after the last whole record AddStrts holds at this moment (other
// stations append too), under the file's exclusive write section; AddStrts is made
// when missing. A write that fails is taken back, so no torn record stays behind.
void AppendStreetAddition(Station& station, const StreetRecord& street);

// Five characters, each a digit: the only zips the lookups can ever match.
bool IsFiveDigitZip(const QString& zip);
// The first city of the city list whose trimmed initials equal the trimmed given ones
// (ignoring case); nothing when none does or there is no city list.
std::optional<CityRecord> FindCityByInitials(Station& station, const QString& initials);
// A city name as the city list holds it: a comma, looked for from the third character
// on, followed by exactly three characters (", ST").
bool IsCityNameWithState(const QString& name);
// Appends a city to the city list: the initials and the name left-justified (the name
// cut to 26), the spacer and tail of the list's last record, or a blank and a line
// end when the list is empty. The list is replaced whole under its lock.
void AppendCityRecord(Station& station, const QString& initials, const QString& cityName);

struct CityChangeCounts {
    qint64 matching = 0;  // records of the zip
    qint64 changed = 0;   // of those, the ones whose initials differed
};
// Gives every street of the zip (all five characters, ignoring case) these initials,
// right-justified, in one pass over this station's street list, which is then
// replaced whole under its lock; no other record changes. The caller closes the
// street list in the catalogue first. The gauge (may be nullptr) gets the percent of
// records passed whenever its whole part changes.
CityChangeCounts ChangeCityOfZip(Station& station, const QString& zip, const QString& initials,
                                 ProgressGauge* gauge);

} // namespace wf
