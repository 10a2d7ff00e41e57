#pragma once

#include "stations/verifier.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace wf {
class Station;
}

namespace wf::stations {

// What the verifier checks of the writers of settings, notices, logs, conversions and
// the small shared files (stationwriters.h): their log lines, then each file.
class WriterChecks {
public:
    // Takes one log line of station `station`; false when it is none of these writers'.
    bool take(int station, const QStringList& line);
    void check(const WorkFolder& work, int stationCount, Station& reader, VerifyReport& report) const;

private:
    using Order = std::pair<int, int>;  // a tag's round and sequence
    struct Last {
        QString op;
        QString tag;
    };
    std::map<int, Last> lastNotice_;          // station -> its last notice post or withdrawal
    std::map<QDate, int> nightClaims_;        // night -> times claimed
    int scheduleArchiveDates_ = 0;
    int quickEntryConversions_ = 0;
    int scheduleConversions_ = 0;
    std::vector<QString> departmentSaves_;
    bool shipped_ = false;
    int passwordSaves_ = 0;
    std::map<int, Last> lastPassword_;        // station -> its last save or migration
    int highestGuard_ = -1;                   // the highest minor version a guard let run
    std::vector<QString> repairedUnits_;      // units a repaired database held
    int formLayoutSaves_ = 0;                 // saves of the one finished-form layout
    int truckListSaves_ = 0;                  // replacements of the truck list
    std::map<qint32, QString> payments_;      // serial -> tag of each recorded payment

    void checkNotice(const WorkFolder& work, int stationCount, Station& reader, VerifyReport& report) const;
    void checkPassword(const WorkFolder& work, int stationCount, Station& reader, VerifyReport& report) const;
    void checkPayments(Station& reader, VerifyReport& report) const;
};

} // namespace wf::stations
