#pragma once

#include "files/jobscreatedcounts.h"
#include "files/jobsource.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace wf {

class Station;

// The job-source survey results: the full-survey answers of JobSourc tallied against
// the ads of AdList, beside the mini-survey counts of JbsCrtdQ, and the survey period
// that turns period counts into monthly rates.

// The Unknown slot's name: the first 20 characters of the call sheet's answer
// "Unknown (YP elswhr, cnt rmmbr whch ad used)".
inline constexpr int AdSearchLength = 20;
inline constexpr int OtherAdTextLength = 42;
inline const QString UnknownAdSlotName = QStringLiteral("Unknown (YP elswhr, ");

struct JobSourceTallies {
    qint64 NewCount = 0;
    qint64 ContinuationCount = 0;
    qint64 RecallCount = 0;
    // Slots 1 to 9 (slot 0 unused).
    std::array<qint64, 10> HowDecideCounts{};
    std::array<qint64, 10> WhereNmbrCounts{};
    // The ads' full names as AdList holds them, in record order.
    QStringList AdListNames;
    // Slots 1 to AdSlotCount: the first 20 characters of each ad, then the Unknown
    // slot; AdSlotCount + 1 is the Other slot. The tables are as long as the list
    // needs (index 0 unused).
    QStringList AdNames;
    int AdSlotCount = 0;
    std::vector<qint64> ShopperAdCounts;
    std::vector<qint64> SeekerAdCounts;
    // The first 42 characters of every ad text counted as Other, in file order.
    QStringList OtherAdTexts;

    qint64 FullSurveyCount = 0;
    JobsCreatedCounts Counts;
    qint64 SurveyedTotal = 0;
    QString FirstSurveyDate;  // "mm/dd/yy"
    QString LastSurveyDate;
    QDate FirstSurveyDay;
    QDate LastSurveyDay;
    qint64 SurveyDays = 0;
    double MonthlyFactor = 0;

    // A count of JbsCrtdQ as a number in sums (an empty one is 0).
    qint64 count(JobsCreatedCounts::Field field) const { return Counts.values[size_t(field)].value_or(0); }
    // Zeroes every tally and empties the ad tables and OtherAdTexts.
    void clear();
    // Sets the ad slots for these AdList names (and the Unknown slot after them).
    void setAds(const QStringList& names);
    // Adds one answer record to the tallies (TallyAnswr).
    void TallyAnswr(const JobSourceAnswer& answer);

private:
    void searchAd(const QString& adText, std::vector<qint64>& tally);
    // The first slot of each 20-character name, for the ad search.
    QHash<QString, int> slotOfName_;
};

// How a count ended.
enum class JobSourceCountEnd {
    Counted,    // every tally and survey figure set: page 1 follows
    LeftEmpty,  // the demonstration without JbsCrtdQ: nothing counted, nothing told
    Unload,     // the user was told why and the window goes
};

// The count every activation of the results window runs: reads AdList and JobSourc
// (through the block scan) and JbsCrtdQ, tallies and checks them, telling the user
// through the station's dialogs. The corruption message (once a count), the
// discrepancy message and a cut-short last record (left out, told once a file) let
// the count go on; an empty ad list or answer file, a missing JbsCrtdQ, a period of
// no day or a file that cannot be read end it with Unload.
JobSourceCountEnd RunJobSourceCount(Station& station, bool demoRunning, JobSourceTallies& tallies);

} // namespace wf
