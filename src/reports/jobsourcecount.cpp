/*
 * Counts the answers of the job-source surveys by kind of job, by reason and by advertisement, and
 * works out the span of days they cover. RunJobSourceCount reads three files in a fixed order: the
 * ad list, which sizes the tallies, then the survey answers, which TallyAnswr sorts into them,
 * then the line of job counts. It ends with the totals and the monthly factor that rest on all
 * three. An empty ad list, no answers, a missing counts file, a read failure or a span of zero
 * days ends the run with Unload.
 */
#include "reports/jobsourcecount.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/filenames.h"
#include "core/format.h"
#include "core/openforscope.h"
#include "core/station.h"
#include "platform/dialogs.h"

#include <functional>

namespace wf {

namespace {

const QString NoAdsMessage = QStringLiteral(
    "You need to setup your ListOfAds and begin conducting surveys before you can run this report.");
const QString NoAnswersMessage =
    QStringLiteral("You need to fully survey on a few jobs before you can run this report.");
const QString CorruptionMessage = QStringLiteral(
    "There's a corruption in the files Survey Files.  This may produce erroneous results, or possibly an error that "
    "terminate program execution.");
const QString NoCountsMessage = QStringLiteral(
    "There is no file showing the number of jobs created, and results of the mini-survey.  It is impossible to "
    "proceed without such a file.");
const QString NoPeriodMessage = QStringLiteral(
    "You need to have surveyed items spanning (in terms of when done) across at least two successive days in order "
    "for this report to run properly.");

// A one-character answer's number: its digit, 0 for anything else.
int answerNumber(const QString& answer)
{
    if (answer.size() == 1 && answer[0] >= QLatin1Char('0') && answer[0] <= QLatin1Char('9'))
        return answer[0].unicode() - '0';
    return 0;
}

// The slot of a digit 1 to 9, 0 for any other character.
int digitSlot(const QString& answer)
{
    return answer.size() == 1 && answer[0] >= QLatin1Char('1') && answer[0] <= QLatin1Char('9')
               ? answer[0].unicode() - '0'
               : 0;
}

// "mmddyy" as a day; an invalid day when the text is no such date.
QDate answerDay(const QString& text, const ProgramClock& clock)
{
    // Six digits are read as month, day and year: "031599" is month 03, day 15 and year text "99".
    // Digits that form no real date, such as "023099", pass the checks but give an invalid QDate.
    if (text.size() != 6)
        return {};
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
    return QDate(ResolveTwoDigitYear(text.mid(4, 2).toInt(), clock), text.left(2).toInt(), text.mid(2, 2).toInt());
}

// Walks the whole records of a record file of the catalogue, opened read-only in
// place for the walk and closed after it. A last record cut short is left out and
// `cutShort` set. A missing file has no records; one out of reach is looked for as an
// open procedure looks (a report of zeros is never made from a file not reached).
void scanRecords(Station& station, int number, const QString& path, const QString& what, bool& cutShort,
                 const std::function<void(const QByteArray&)>& use)
{
    // Callers use one flag for several files, so it is reset before the early return for a file
    // that is not there.
    cutShort = false;
    if (!station.catalogue.lookForFile(path, what))
        return;
    const CatalogueFile* entry = catalogueFile(number);
    Catalogue& files = station.catalogue;
    files.close(number);
    // The scope ties closing the file to leaving the function, which also covers an exception
    // thrown by the scan or by the callback.
    OpenForScope open(files, number, [&] { files.openInPlace(number, path, entry->access, entry->recordLength); },
                      [&] { files.close(number); });
    // With records of 100 bytes, a file of 250 bytes leaves a remainder of 50 and sets the flag.
    cutShort = files.lengthOf(number) % entry->recordLength != 0;
    // Each record is handed over in the scan's buffer, without a copy of its own.
    for (BlockScan scan(files, number); scan.next();)
        use(QByteArray::fromRawData(scan.record().data(), scan.record().size()));
}

void tellCutShort(Station& station, const QString& path)
{
    station.env.dialogs->tell(
        QStringLiteral("The last record of '%1' is cut short; it has been left out of the survey results.").arg(path));
}

} // namespace

void JobSourceTallies::clear()
{
    *this = JobSourceTallies();
}

// Must run before any answer is tallied, since it sizes both ad tallies and fills the name lookup.
// Slot 0 is a placeholder, the ads take slots 1 to n, and the unknown-ad name takes n + 1, which
// is AdSlotCount.
void JobSourceTallies::setAds(const QStringList& names)
{
    AdListNames = names;
    AdNames = {QString()};
    for (const QString& name : names)
        AdNames.append(name.left(AdSearchLength));
    AdNames.append(UnknownAdSlotName);
    AdSlotCount = int(names.size()) + 1;
    slotOfName_.clear();
    // Filling from the last slot down lets a lower slot overwrite a higher one with the same
    // shortened name. If slots 2 and 5 share a name, the lookup gives 2.
    for (int slot = AdSlotCount; slot >= 1; --slot)
        slotOfName_.insert(AdNames.at(slot), slot);
    // The two extra places are index 0 and the index after the last slot, where unmatched ad texts
    // are counted. Three ads give AdSlotCount 4 and tallies of 6 places, indexes 0 to 5.
    ShopperAdCounts.assign(size_t(AdSlotCount) + 2, 0);
    SeekerAdCounts.assign(size_t(AdSlotCount) + 2, 0);
}

void JobSourceTallies::searchAd(const QString& adText, std::vector<qint64>& tally)
{
    // The first slot whose name equals the text's first 20 characters exactly.
    if (const auto found = slotOfName_.constFind(adText.left(AdSearchLength)); found != slotOfName_.constEnd()) {
        ++tally[size_t(*found)];
        return;
    }
    // A text matching no slot is counted past the last one and kept for listing. Both tallies
    // share this one list of texts.
    ++tally[size_t(AdSlotCount) + 1];
    OtherAdTexts.append(adText.left(OtherAdTextLength));
}

// Sorts one answer by its first question; only "N" goes on to the reason and place questions. For
// example, "N", "1", "8" raises NewCount, HowDecideCounts[1] and WhereNmbrCounts[8], then looks up
// the ad for SeekerAdCounts.
void JobSourceTallies::TallyAnswr(const JobSourceAnswer& a)
{
    if (a.Answer1 == QLatin1String("C")) {
        ++ContinuationCount;
        return;
    }
    if (a.Answer1 == QLatin1String("R")) {
        ++RecallCount;
        return;
    }
    if (a.Answer1 != QLatin1String("N"))
        return;
    ++NewCount;
    // Slot 0 means the answer is not a digit from 1 to 9, and such an answer is left out of the
    // reason counts.
    if (const int reason = digitSlot(a.Answer2))
        ++HowDecideCounts[size_t(reason)];
    // Reason 5 leads straight to the ad, so the third answer is not looked at for it.
    if (a.Answer2 == QLatin1String("5")) {
        searchAd(a.AdName, ShopperAdCounts);
        return;
    }
    if (const int place = digitSlot(a.Answer3))
        ++WhereNmbrCounts[size_t(place)];
    if (a.Answer3 == QLatin1String("8"))
        searchAd(a.AdName, SeekerAdCounts);
}

// Fills the tallies from the three files and tells the user why when no report can be made.
// Counted is returned only after every step has succeeded; after Unload the tallies may be partly
// filled.
JobSourceCountEnd RunJobSourceCount(Station& station, bool demoRunning, JobSourceTallies& t)
{
    DialogHost& dialogs = *station.env.dialogs;
    const DataFilePaths& paths = station.paths;
    // Returns before the tallies are cleared, so the caller's object keeps what it held.
    if (demoRunning && lookAtFile(paths.JbsCrtdQPath).presence == Presence::NotThere)
        return JobSourceCountEnd::LeftEmpty;
    // The tallies are added to record by record, so a second run on the same object would
    // otherwise count on top of the first.
    t.clear();
    try {
        QStringList ads;
        bool cutShort = false;
        scanRecords(station, AdListFileNumber, paths.AdListPath, QStringLiteral("AdList file."), cutShort, [&](const QByteArray& record) {
            RecordReader r(record, paths.AdListPath);
            ads.append(r.fixedText(AdNameLength));
        });
        if (cutShort)
            tellCutShort(station, paths.AdListPath);
        if (ads.isEmpty()) {
            dialogs.tell(NoAdsMessage);
            return JobSourceCountEnd::Unload;
        }
        t.setAds(ads);

        bool corrupt = false;
        QString firstDate;
        QString lastDate;
        scanRecords(station, JobSourcFileNumber, paths.JobSourcPath, QStringLiteral("JobSourc file."), cutShort, [&](const QByteArray& record) {
            // The record is only a view of the scan's buffer, so whatever is kept has to be
            // decoded within this callback.
            const JobSourceAnswer answer = DecodeJobSourceAnswer(record);
            // The test must come before the count is raised. The two dates are those of the first
            // and last records in file order, not the earliest and latest found.
            if (t.FullSurveyCount == 0)
                firstDate = answer.Date;
            lastDate = answer.Date;
            ++t.FullSurveyCount;
            t.TallyAnswr(answer);
            // Reasons 1, 2 and 4 are always followed by the question where the number was found.
            const int reason = answerNumber(answer.Answer2);
            // A reason of "2" with a blank third answer sets the flag. The record has been tallied
            // all the same, and the run goes on after the warning.
            if ((reason == 1 || reason == 2 || reason == 4) && answerNumber(answer.Answer3) <= 0)
                corrupt = true;
        });
        if (cutShort)
            tellCutShort(station, paths.JobSourcPath);
        if (t.FullSurveyCount == 0) {
            dialogs.tell(NoAnswersMessage);
            return JobSourceCountEnd::Unload;
        }
        // Told once for the count: one box per damaged record would hold the station.
        if (corrupt)
            dialogs.tell(CorruptionMessage);
        t.FirstSurveyDate = FormatMask(firstDate, QStringLiteral("00/00/00"));
        t.LastSurveyDate = FormatMask(lastDate, QStringLiteral("00/00/00"));
        t.FirstSurveyDay = answerDay(firstDate, *station.env.clock);
        t.LastSurveyDay = answerDay(lastDate, *station.env.clock);

        if (!station.catalogue.lookForFile(paths.JbsCrtdQPath, QStringLiteral("JbsCrtdQty file for input."))) {
            dialogs.tell(NoCountsMessage);
            return JobSourceCountEnd::Unload;
        }
        Catalogue& files = station.catalogue;
        QString line;
        {
            // The inner block closes the file before its line is parsed.
            OpenForScope open(files, jbscrtdq::JbsCrtdQ, [&files] { files.OpenJbsCrtdQtyForInput(); },
                              [&files] { files.CloseJbsCrtdQtyFile(); });
            // An empty file gives an empty line to the parser instead of a read past the end.
            line = files.atEnd(jbscrtdq::JbsCrtdQ) ? QString() : files.lineInput(jbscrtdq::JbsCrtdQ);
        }
        t.Counts = ReadJobsCreatedCountsLine(line).counts;
    } catch (const OpenFailure&) {
        // The user was asked about the file and chose not to try again.
        return JobSourceCountEnd::Unload;
    } catch (const FileError& error) {
        // A failure in any of the three files arrives here, and the message names the file
        // concerned.
        dialogs.tell(QStringLiteral("Encountered error # %1 (%2) while reading '%3'.")
                         .arg(error.number())
                         .arg(error.description(), error.fileName()));
        return JobSourceCountEnd::Unload;
    }

    using F = JobsCreatedCounts;
    // Full surveys and the three mini-survey counts together: 40 full with 25, 10 and 5 mini makes
    // 80. With 90 jobs created the user is warned about 90 against 80, but the report is still
    // made.
    t.SurveyedTotal = t.FullSurveyCount + t.count(F::MiniNew) + t.count(F::MiniContinuation) + t.count(F::MiniRecall);
    if (t.count(F::JobsCreated) > t.SurveyedTotal)
        dialogs.tell(QStringLiteral("There is a discrepancy in your survey information: specifically, records show "
                                    "you've created %1 jobs during the survey period, yet between the mini-surveys "
                                    "and full surveys, we have data on only %2 of them.  For this reason, your "
                                    "results may not be accurate.  You may want to consult the sysop.")
                         .arg(t.count(F::JobsCreated))
                         .arg(t.SurveyedTotal));

    // A date that is no date spans no period.
    t.SurveyDays = t.FirstSurveyDay.isValid() && t.LastSurveyDay.isValid()
                       ? t.FirstSurveyDay.daysTo(t.LastSurveyDay)
                       : 0;
    // Zero covers both an invalid date and surveys that all fall on one day; neither gives a
    // period to divide by.
    if (t.SurveyDays == 0) {
        dialogs.tell(NoPeriodMessage);
        return JobSourceCountEnd::Unload;
    }
    // A span of 61 days gives about 0.499. When the last record's date lies before the first one's
    // the span is negative; it passes the zero test above and gets a factor of 0.
    t.MonthlyFactor = t.SurveyDays > 0 ? 30.42 / double(t.SurveyDays) : 0.0;
    return JobSourceCountEnd::Counted;
}

} // namespace wf
