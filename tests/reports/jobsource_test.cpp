/*
 * Covers the job-source survey from its files to its printed pages. The first tests write the ads,
 * the answers and the counts line, run the count and check the tallies and the messages on the
 * way. The page tests start from tallies made by hand; the kept values are passed from page to
 * page, because later pages use what earlier ones inferred. The last tests open the window from
 * the main window, step through its seven pages and print them.
 */
#include "reports/jobsourcecount.h"
#include "reports/jobsourcepages.h"
#include "reports/ui/frmjobsource.h"

#include "core/catalogue.h"
#include "core/filefaults.h"
#include "core/station.h"
#include "program/ui/frmmdimenu.h"
#include "shell/ui/frmsetprinter.h"
#include "support/failing_server.h"
#include "support/recording_canvas.h"
#include "support/recording_sound.h"
#include "support/test_station.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace wf {
namespace {

using test::RecordedDocument;
using test::RecordingCanvas;
using test::RecordingSound;
using test::TestStation;

// An answer with this text counts in the slot right after the last named ad, not among the
// typed-in texts.
const QString Unknown = QStringLiteral("Unknown (YP elswhr, cnt rmmbr whch ad used)");
// This and the next are fragments of messages, used to match the dialog that a test expects.
const char* const Corruption = "There's a corruption in the files Survey Files.";
const char* const NoPeriod = "You need to have surveyed items spanning";

// AdList as the outside list writes it: 43 characters of name and CR LF a record.
QByteArray adList(const QStringList& names)
{
    // Each record comes to 45 bytes. leftJustified() only pads, so a longer name would push every
    // record after it out of place.
    QByteArray bytes;
    for (const QString& name : names)
        bytes += name.toLatin1().leftJustified(43, ' ') + "\r\n";
    return bytes;
}

// One JobSourc record laid out by hand: desk 2, date 6, the three answers, ad 45.
QByteArray answer(const char* date, const char* answers, const QString& ad = QString())
{
    // A record is 2 + 6 + 3 + 45 = 56 bytes. The date and the answers are not padded, so they must
    // be given as exactly six and three characters.
    return QByteArray("AB") + date + answers + ad.toLatin1().leftJustified(45, ' ');
}

// Gives the count a station and a set of tallies. The tallies stay in the fixture, so a test that
// counts twice also sees whether the second run starts afresh.
class JobSourceCount : public ::testing::Test {
protected:
    TestStation ts;
    Station& s = ts.station();
    JobSourceTallies t;

    void write(const QString& path, const QByteArray& bytes)
    {
        // In Qt, WriteOnly alone empties an existing file, so a test may write the same file again
        // with shorter contents.
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // The three files: the ads, the answers and the counts line (none when null).
    void files(const QStringList& ads, const QList<QByteArray>& answers, const char* counts = "0,0,0,0,0,0,0")
    {
        // Null for the counts does not delete a counts file written earlier; a test that needs it
        // absent has to remove it first.
        write(s.paths.AdListPath, adList(ads));
        write(s.paths.JobSourcPath, answers.join());
        if (counts)
            write(s.paths.JbsCrtdQPath, QByteArray(counts) + "\r\n");
    }
    JobSourceCountEnd count(bool demo = false) { return RunJobSourceCount(s, demo, t); }
};

// With three ads, slots 1 to 3 are the ads, 4 is Unknown and 5 takes the typed-in texts; index 0
// stays unused. Ads 1 and 3 share their first 20 characters, "Bright Star Display ", so an answer
// naming ad 3 is counted in slot 1.
TEST_F(JobSourceCount, AdTextsLandInTheirSlotsByTheirFirstTwentyCharactersExactly)
{
    files({"Bright Star Display Ad Page 12", "Half Page Trade Listing", "Bright Star Display Ad Page 40"},
          {answer("120126", "N50", "Half Page Trade Listing"), answer("120126", "N50", Unknown),
           answer("120226", "N50", "Flyer at the laundromat"), answer("120226", "N88", "Bright Star Display Ad Page 40"),
           answer("120326", "N88", "half page trade listing")});
    ASSERT_EQ(count(), JobSourceCountEnd::Counted);
    ASSERT_EQ(t.AdSlotCount, 4);
    EXPECT_EQ(t.ShopperAdCounts, (std::vector<qint64>{0, 0, 1, 0, 1, 1}));
    // Equal in 20 characters to ad 1, so counted there; another letter case is Other.
    EXPECT_EQ(t.SeekerAdCounts, (std::vector<qint64>{0, 1, 0, 0, 0, 1}));
    // The texts are kept in the order they were met, cut or padded to 42 characters although the
    // field has 45.
    EXPECT_EQ(t.OtherAdTexts, (QStringList{QStringLiteral("Flyer at the laundromat").leftJustified(42, ' '),
                                           QStringLiteral("half page trade listing").leftJustified(42, ' ')}));
    EXPECT_EQ(t.FullSurveyCount, 5);
    EXPECT_EQ(t.FirstSurveyDate, QStringLiteral("12/01/26"));
    // The days are the distance between the first and last dates: 12/01 to 12/03 is 2, not 3. The
    // monthly factor divides 30.42 by that.
    EXPECT_EQ(t.SurveyDays, 2);
    EXPECT_DOUBLE_EQ(t.MonthlyFactor, 30.42 / 2);
}

TEST_F(JobSourceCount, EachAnswerMovesOnlyItsTallies)
{
    // The three characters are the kind of job, the reason and the place. A 0 under howDecide or
    // whereNumber means that none of the slots 1 to 9 may move.
    struct Case {
        const char* answers;
        int newCount, continuation, recall, howDecide, whereNumber, shopper, seeker;
    };
    const Case cases[] = {
        {"N50", 1, 0, 0, 5, 0, 1, 0},  // a shopper: the third answer is not looked at
        {"N88", 1, 0, 0, 8, 8, 0, 1},  // found in the Yellow Pages: a seeker
        {"N03", 1, 0, 0, 0, 3, 0, 0},  // "0" counts in no reason slot
        {"C00", 0, 1, 0, 0, 0, 0, 0},
        {"R00", 0, 0, 1, 0, 0, 0, 0},
        {"X55", 0, 0, 0, 0, 0, 0, 0},  // neither new nor continuation nor recall
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        // The fixed first answer, four days earlier, gives the survey a period; without it the
        // count would end with a message. It adds one continuation and one survey, which the
        // checks below allow for.
        files({"Half Page Trade Listing"},
              {answer("120126", "C00"), answer("120526", c.answers, "Half Page Trade Listing")});
        ASSERT_EQ(count(), JobSourceCountEnd::Counted);
        EXPECT_EQ(t.NewCount, c.newCount);
        EXPECT_EQ(t.ContinuationCount, c.continuation + 1);
        EXPECT_EQ(t.RecallCount, c.recall);
        for (int k = 1; k <= 9; ++k) {
            EXPECT_EQ(t.HowDecideCounts[k], k == c.howDecide ? 1 : 0) << k;
            EXPECT_EQ(t.WhereNmbrCounts[k], k == c.whereNumber ? 1 : 0) << k;
        }
        EXPECT_EQ(t.ShopperAdCounts[1], c.shopper);
        EXPECT_EQ(t.SeekerAdCounts[1], c.seeker);
        // An answer of an unknown kind is in this number too, even though it moves none of the
        // other tallies.
        EXPECT_EQ(t.FullSurveyCount, 2);
    }
}

TEST_F(JobSourceCount, AReasonWithoutItsPlaceIsToldOnceAndCountingGoesOn)
{
    // Reasons 1 and 4 both come without a place here, yet only one message is expected, and all
    // three answers still count under their reasons.
    files({"Ad"}, {answer("120126", "N10"), answer("120226", "N40"), answer("120326", "N90")});
    ts.dialogs.answer(Answer::Ok, QString::fromLatin1(Corruption));
    ASSERT_EQ(count(), JobSourceCountEnd::Counted);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(t.HowDecideCounts[1] + t.HowDecideCounts[4] + t.HowDecideCounts[9], 3);

    // Reason 9 needs no place: no message.
    files({"Ad"}, {answer("120126", "N90"), answer("120326", "N90")});
    ts.dialogs.clear();
    ASSERT_EQ(count(), JobSourceCountEnd::Counted);
    EXPECT_TRUE(ts.dialogs.transcript().isEmpty());
}

// Each case leaves out one thing the count needs and expects one message and an end that unloads
// the window. In the last case nothing is missing, but both answers have the same date, so the
// period is 0 days.
TEST_F(JobSourceCount, MissingFilesAndAPeriodOfNoDayEndTheCountWithTheirMessage)
{
    struct Case {
        const char* what;
        QStringList ads;
        QList<QByteArray> answers;
        const char* counts;
        const char* message;
    };
    const Case cases[] = {
        {"no ads", {}, {answer("120126", "C00")}, "0,0,0,0,0,0,0", "You need to setup your ListOfAds"},
        {"no answers", {"Ad"}, {}, "0,0,0,0,0,0,0", "You need to fully survey on a few jobs"},
        {"no counts", {"Ad"}, {answer("120126", "C00"), answer("120226", "C00")}, nullptr,
         "There is no file showing the number of jobs created"},
        {"one day", {"Ad"}, {answer("120126", "C00"), answer("120126", "R00")}, "0,0,0,0,0,0,0", NoPeriod},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Needed because files() leaves an old counts file alone when it is given none, and the
        // previous case wrote one.
        QFile::remove(s.paths.JbsCrtdQPath);
        files(c.ads, c.answers, c.counts);
        ts.dialogs.clear();
        ts.dialogs.answer(Answer::Ok, QString::fromLatin1(c.message));
        EXPECT_EQ(count(), JobSourceCountEnd::Unload);
        EXPECT_EQ(ts.dialogs.pending(), 0);
        EXPECT_EQ(ts.dialogs.transcript().size(), 1);
    }
    // The demonstration without the counts file leaves the window empty, silently.
    ts.dialogs.clear();
    QFile::remove(s.paths.JbsCrtdQPath);
    // The ads and the one-day answers of the last case are still on disk, and even so no message
    // comes up.
    EXPECT_EQ(count(true), JobSourceCountEnd::LeftEmpty);
    EXPECT_TRUE(ts.dialogs.transcript().isEmpty());
}

// Each of the count's files out of reach at its look and back a moment later: waited
// for and counted. Taken for missing, the count ended with "You need to setup your
// ListOfAds", "... fully survey ..." or "There is no file showing the number of jobs
// created", none of them true.
TEST_F(JobSourceCount, AFileOutOfReachAtTheLookIsWaitedForAndCounted)
{
    s.catalogue.setMainWindowUp();
    // Forty answers over ten days match the 40 jobs in the counts line, so there is no discrepancy
    // to report and any message must come from the file being out of reach.
    QList<QByteArray> answers;
    for (int i = 0; i < 40; ++i)
        answers << answer(i < 20 ? "120126" : "121126", "C00");
    files({"Ad"}, answers, "40,0,0,0,0,0,0");
    for (const char* file : {"/AdList", "/JobSourc", "/JbsCrtdQ"}) {
        SCOPED_TRACE(file);
        bool down = true;
        test::FailingServer server(ts.netDataFolder());
        // Only the file of this round is out of reach, and only until the flag falls.
        server.downFor = [&down, name = QLatin1String(file)](FileCall, const QString& path) {
            return down && path.endsWith(name, Qt::CaseInsensitive);
        };
        // The first tick brings the file back. If the count never waited, no tick would come and
        // the flag would still be up, which the check after the count would show.
        ts.ticks.onTick = [&](qint64) { down = false; };
        ts.dialogs.clear();
        EXPECT_EQ(count(), JobSourceCountEnd::Counted);
        EXPECT_FALSE(down);
        EXPECT_TRUE(ts.dialogs.transcript().isEmpty()) << ts.dialogs.lastText().toStdString();
        EXPECT_EQ(t.FullSurveyCount, 40);
        // The handler refers to this round's local flag, so it is taken off before that flag goes
        // out of scope.
        ts.ticks.onTick = nullptr;
    }
}

TEST_F(JobSourceCount, MoreJobsCreatedThanSurveyedIsADiscrepancyAndTheCountGoesOn)
{
    QList<QByteArray> answers;
    for (int i = 0; i < 40; ++i)
        answers << answer(i < 20 ? "120126" : "121126", "C00");
    // 250 jobs were created, while the mini-surveys give 150 + 30 + 20 = 200 and the full surveys
    // 40, together 240. The ten jobs without data bring up the message, but the count still ends
    // as Counted.
    files({"Ad"}, answers, "250,150,30,20,0,0,0");
    ts.dialogs.answer(Answer::Ok, QStringLiteral("records show you've created 250 jobs during the survey period, "
                                                 "yet between the mini-surveys and full surveys, we have data on "
                                                 "only 240 of them."));
    ASSERT_EQ(count(), JobSourceCountEnd::Counted);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(t.SurveyedTotal, 240);
    // A second count starts from zero and gives the same.
    const JobSourceTallies first = t;
    // The files are unchanged, so the second run meets the same discrepancy and needs an answer of
    // its own.
    ts.dialogs.answer(Answer::Ok, QStringLiteral("There is a discrepancy"));
    ASSERT_EQ(count(), JobSourceCountEnd::Counted);
    EXPECT_EQ(t.ContinuationCount, first.ContinuationCount);
    EXPECT_EQ(t.FullSurveyCount, 40);
    EXPECT_EQ(t.OtherAdTexts, first.OtherAdTexts);
}

// The ad list keeps one whole record of 45 bytes and 20 bytes of the next; the last answer keeps
// 30 of its 56. Both remnants are dropped, with one message for each file in the order they are
// read, and the two whole answers still span a period of four days.
TEST_F(JobSourceCount, ALastRecordCutShortIsLeftOutAndToldOnceAFile)
{
    files({"Ad"}, {answer("120126", "C00"), answer("120526", "R00"), answer("120926", "N50", "Ad").left(30)});
    write(s.paths.AdListPath, adList({"Ad", "Second"}).left(45 + 20));
    ts.dialogs.answer(Answer::Ok, s.paths.AdListPath).answer(Answer::Ok, s.paths.JobSourcPath);
    ASSERT_EQ(count(), JobSourceCountEnd::Counted);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    // One ad and the Unknown slot; the ad cut short gets none.
    EXPECT_EQ(t.AdSlotCount, 2);
    EXPECT_EQ(t.FullSurveyCount, 2);
    // The answer cut short was the only new job and the latest date, so neither may show in the
    // tallies.
    EXPECT_EQ(t.NewCount, 0);
    EXPECT_EQ(t.LastSurveyDate, QStringLiteral("12/05/26"));
}

TEST_F(JobSourceCount, MoreThanThirtyEightAdsAndAHundredTypedTextsAreAllKept)
{
    QStringList ads;
    // The names differ within their first 20 characters, so each ad keeps a slot of its own.
    for (int i = 1; i <= 45; ++i)
        ads << QStringLiteral("Listing number %1").arg(i);
    QList<QByteArray> answers = {answer("120126", "N50", ads.last())};
    for (int i = 0; i < 120; ++i)
        answers << answer("120326", "N88", QStringLiteral("typed %1").arg(i));
    files(ads, answers);
    ASSERT_EQ(count(), JobSourceCountEnd::Counted);
    EXPECT_EQ(t.ShopperAdCounts[45], 1);
    // Slot 46 is Unknown, so the typed-in texts fall in slot 45 + 2 = 47.
    EXPECT_EQ(t.SeekerAdCounts[47], 120);
    EXPECT_EQ(t.OtherAdTexts.size(), 120);
}

// ---- pages ------------------------------------------------------------------------

// Tallies of a counted survey with `ads` named ads and the monthly factor 1.
JobSourceTallies tallies(int ads = 2)
{
    JobSourceTallies t;
    QStringList names;
    for (int i = 1; i <= ads; ++i)
        names << QStringLiteral("Ad number %1").arg(i);
    t.setAds(names);
    // With a factor of 1 the monthly column equals the plain sum of the counts, which keeps the
    // expected figures easy to work out.
    t.MonthlyFactor = 1;
    t.SurveyDays = 30;
    t.FirstSurveyDay = QDate(2026, 11, 1);
    t.LastSurveyDay = QDate(2026, 12, 1);
    // Set to zero on purpose: a count that is empty shows as an empty cell and not as 0.
    for (auto& value : t.Counts.values)
        value = 0;
    return t;
}

using Cells = std::array<QString, 4>;

TEST(JobSourcePages, PageOneAddsTheShownRatesAndLeavesEmptyMiniCellsEmpty)
{
    JobSourceTallies t = tallies();
    t.NewCount = 1250;
    t.ContinuationCount = 80;
    t.RecallCount = 5;
    t.FullSurveyCount = 1335;
    JobSourceKeptValues kept;
    JobSourcePage page = ComputeJobSourcePage(1, t, kept);
    // The cells are the full surveys, the mini-surveys, the percentage and the monthly rate. 1250
    // of 1335 is 93.6 percent.
    EXPECT_EQ(page.rows[0].cells, (Cells{"1250", "0", "93.6", "1,250"}));
    EXPECT_EQ(page.totals->cells, (Cells{"1335", "0", "100.0", "1,335"}));
    // The page leaves its total of new jobs in the kept values.
    EXPECT_EQ(kept.NewTotal, 1250);

    // "1,,,,,,": one job created and the mini-survey's counts empty.
    t.Counts = ReadJobsCreatedCountsLine(QStringLiteral("1,,,,,,")).counts;
    page = ComputeJobSourcePage(1, t, kept);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(page.rows[r].cells[1], QString()) << r;
    // The total adds empty counts as nothing and still shows a figure, unlike the cells above it.
    EXPECT_EQ(page.totals->cells[1], QStringLiteral("0"));

    // The last answer dated before the first: every rate 0.
    t.MonthlyFactor = 0;
    page = ComputeJobSourcePage(1, t, kept);
    for (const JobSourceRow& r : page.rows)
        EXPECT_EQ(r.cells[3], QStringLiteral("0"));

    // No answer at all in the three rows: no percentages.
    t.NewCount = t.ContinuationCount = t.RecallCount = 0;
    // With all three counts at zero and the mini-survey's counts still empty, there is nothing to
    // divide by.
    page = ComputeJobSourcePage(1, t, kept);
    EXPECT_EQ(page.rows[0].cells[2], NotAvailable);
}

// The mini-survey's 10 "other" answers are shared out in proportion to the full survey's 3, 2 and
// 5, so reason 1 gets 10 * 3 / 10 = 3, marked with a star. Rows 3 and 6 are not among those
// checked for a share.
TEST(JobSourcePages, PageTwoSpreadsTheMiniSurveysOtherOverTheOtherReasons)
{
    JobSourceTallies t = tallies();
    t.Counts.values[JobsCreatedCounts::MiniOther] = 10;
    t.HowDecideCounts = {0, 3, 0, 0, 2, 5, 0, 0, 0, 0};
    t.NewCount = 10;
    JobSourceKeptValues kept;
    // Page 1 fills the kept total of new jobs, and the same kept values go on to pages 2 and 4, so
    // the pages are computed in rising order.
    ComputeJobSourcePage(1, t, kept);
    const JobSourcePage page = ComputeJobSourcePage(2, t, kept);
    const int rows[] = {1, 2, 4, 5, 7, 8, 9};
    const char* inferred[] = {"*3", "*0", "*2", "*5", "*0", "*0", "*0"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(page.rows[rows[i] - 1].cells[1], QString::fromLatin1(inferred[i])) << rows[i];
    // 3 counted and 3 inferred make 6; against 10 that is 60.0 percent, and at a factor of 1 the
    // rate is 6.
    EXPECT_EQ(page.rows[0].cells, (Cells{"3", "*3", "60.0", "6"}));
    EXPECT_EQ(page.rows[6].caption.size(), 2);
    EXPECT_DOUBLE_EQ(kept.InferredYPShoppers, 5);
    EXPECT_EQ(page.totals->cells, (Cells{"10", "10", "100.0", "20"}));
    EXPECT_EQ(page.footnotes.last(), QStringLiteral("   total the 10 items items there found."));

    // Page 4 spreads what page 2 inferred for reasons 1, 2 and 4 over the places.
    t.WhereNmbrCounts = {0, 4, 0, 0, 0, 0, 0, 0, 1, 0};
    const JobSourcePage four = ComputeJobSourcePage(4, t, kept);
    // The pool is 3 + 0 + 2 = 5. Place 1 has 4 of the 5 counted answers and gets 4 of the pool,
    // which makes 8 out of 10; place 8 gets the remaining 1, and that is kept as the inferred
    // seekers.
    EXPECT_EQ(four.rows[0].cells, (Cells{"4", "4", "80.0", "8"}));
    EXPECT_EQ(four.rows[7].cells, (Cells{"1", "1", "20.0", "2"}));
    EXPECT_DOUBLE_EQ(kept.InferredYPSeekers, 1);
    EXPECT_EQ(four.totals->cells, (Cells{"5", "5", "100.0", "10"}));
}

TEST(JobSourcePages, TheAdPagesSpreadTheUnknownsWithThePoolOverTheAds)
{
    JobSourceTallies t = tallies(2);
    // Slots 1 and 2 are the ads, 3 is Unknown and 4 the typed-in texts. They add up to the 10
    // shoppers under reason 5.
    t.ShopperAdCounts = {0, 6, 2, 2, 0};
    t.HowDecideCounts[5] = 10;
    JobSourceKeptValues kept;
    kept.InferredYPShoppers = 6;
    const JobSourcePage page = ComputeJobSourcePage(3, t, kept);
    ASSERT_EQ(page.rows.size(), 4);
    // The 6 inferred shoppers and the 2 Unknowns make a pool of 8, shared in the ratio of the
    // known ads, 6 to 2. Ad 1 gets 6 and comes to 12, ad 2 gets 2 and comes to 4, and the Unknown
    // row shows dashes because its answers went to the others.
    EXPECT_EQ(page.rows[0].cells, (Cells{"6", "6", "75.0", "12"}));
    EXPECT_EQ(page.rows[1].cells, (Cells{"2", "2", "25.0", "4"}));
    EXPECT_EQ(page.rows[2].cells, (Cells{"2", "-", " -", " -"}));
    EXPECT_EQ(page.rows[3].cells, (Cells{"0", "0", "0.0", "0"}));
    // The second figure is the inferred shoppers alone, so 10 + 6 = 16 counts the Unknowns once.
    EXPECT_EQ(page.totals->cells, (Cells{"10", "6", "100.0", "16"}));

    // Page 5 has no seekers at all: what cannot be worked out shows as such.
    const JobSourcePage five = ComputeJobSourcePage(5, t, kept);
    EXPECT_EQ(five.rows[0].cells, (Cells{"0", NotAvailable, NotAvailable, NotAvailable}));
    // Page 6 joins both; its TOTALS column 3 adds the Unknowns.
    const JobSourcePage six = ComputeJobSourcePage(6, t, kept);
    // There are no seekers, so the joined row equals page 3's. The total beneath it is 6 + 2 = 8,
    // where page 3 shows 6.
    EXPECT_EQ(six.rows[0].cells, (Cells{"6", "6", "75.0", "12"}));
    EXPECT_EQ(six.totals->cells[1], QStringLiteral("8"));
}

// The texts drawn on a page of a recorded document.
QStringList textsOn(const RecordedDocument& doc, int page = 1)
{
    // Texts come in the order they were drawn, and pages count from 1.
    QStringList texts;
    for (const test::DrawnItem& item : doc.items)
        if (item.kind == test::DrawnItem::Text && item.page == page)
            texts << item.text;
    return texts;
}

TEST(JobSourcePages, ALongTitleSplitsAtABlankAndALongListGoesOnOnANextPage)
{
    JobSourceTallies t = tallies();
    JobSourceKeptValues kept;
    JobSourcePage page = ComputeJobSourcePage(4, t, kept);
    RecordingCanvas printer;
    DrawJobSourcePage(printer, page, true);
    const QStringList texts = textsOn(printer.document());
    ASSERT_GE(texts.size(), 10);
    const QString first = texts.at(0);
    // The second half of the title is the sixth text drawn, after four others that follow the
    // first half.
    const QString second = texts.at(5);
    // The blank at the split is drawn on neither line, so putting one back gives the whole title.
    EXPECT_EQ(first + QLatin1Char(' ') + second, page.title);
    EXPECT_FALSE(first.endsWith(QLatin1Char(' ')));
    EXPECT_FALSE(second.startsWith(QLatin1Char(' ')));
    // The body is ten twelfths of the paper wide, and the first half of the title may take at most
    // half of that.
    EXPECT_LE(printer.textWidth(first), 0.5 * printer.pageWidth() * 10 / 12);
    // Margins of a twelfth of the paper's width: the body starts there.
    const test::DrawnItem* row = printer.document().findText(QStringLiteral("1. From a sticker (there from prior experience)"));
    ASSERT_NE(row, nullptr);
    EXPECT_DOUBLE_EQ(row->x, printer.pageWidth() / 12);

    // Page 7 with no typed ads: its title only; with many, the rest on a next page
    // under the title again.
    page = ComputeJobSourcePage(7, t, kept);
    RecordingCanvas empty;
    DrawJobSourcePage(empty, page, true);
    // The title may be drawn in two parts, so the texts are joined before they are compared.
    EXPECT_EQ(textsOn(empty.document()).join(QLatin1Char(' ')), page.title);
    for (int i = 0; i < 150; ++i)
        t.OtherAdTexts << QStringLiteral("typed-in ad %1").arg(i);
    page = ComputeJobSourcePage(7, t, kept);
    RecordingCanvas many;
    DrawJobSourcePage(many, page, true);
    ASSERT_GE(many.document().pageCount(), 2);
    const QStringList onSecond = textsOn(many.document(), 2);
    ASSERT_FALSE(onSecond.isEmpty());
    // Here too the title may be split, so the first text on the page need only be its beginning.
    EXPECT_TRUE(page.title.startsWith(onSecond.first()));
    // The last entry has to be on the last page, so the list is not cut off at a page break.
    EXPECT_TRUE(textsOn(many.document(), many.document().pageCount()).contains(QStringLiteral("typed-in ad 149")));
}

// ---- the window -------------------------------------------------------------------

class JobSourceWindow : public JobSourceCount {
protected:
    std::unique_ptr<frmMDIMenu> main;
    RecordingSound sound;

    JobSourceWindow()
    {
        // The station comes from the base fixture and is already there when this body runs. The
        // form is installed on a main window that is already shown.
        main = std::make_unique<frmMDIMenu>(ts.env, ts.installFolder());
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        InstallJobSource(*main, s);
    }
    ~JobSourceWindow() override
    {
        // The window and its posted deletions go before the base fixture's station, which the
        // forms use.
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static frmJobSource* window()
    {
        auto* w = qobject_cast<frmJobSource*>(Form::findLoaded(QStringLiteral("frmJobSource")));
        return w && !w->isUnloaded() ? w : nullptr;
    }
    // Null when the window did not open, and also when its count ended it during the activation.
    frmJobSource* pressCtrlF11()
    {
        QTest::keyClick(main.get(), Qt::Key_F11, Qt::ControlModifier);
        QApplication::processEvents();
        return window();
    }
    void key(frmJobSource* w, Qt::Key k)
    {
        // The key goes to the form itself, whatever has the focus.
        QTest::keyClick(w, k);
        QApplication::processEvents();
    }
    void sampleFiles()
    {
        // Four answers from 12/01 to 12/14 and one mini-survey make up the 5 jobs created, so the
        // count runs without a message. One text is not on the list, which gives page 7 something
        // to show.
        files({"Half Page Trade Listing", "Bright Star Display"},
              {answer("120126", "N50", "Half Page Trade Listing"), answer("120826", "N88", "Bright Star Display"),
               answer("121226", "N50", "A typed-in flyer"), answer("121426", "C00")},
              "5,1,0,0,1,0,1");
    }
};

TEST_F(JobSourceWindow, CtrlF11ShowsPageOneAndThePagesStepWithABeepAtTheEnds)
{
    sampleFiles();
    frmJobSource* w = pressCtrlF11();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->caption(), QStringLiteral("Source of Business Info (Use PgUp and PgDn keys to view each page, "
                                           "Alt-P to print results)"));
    EXPECT_EQ(w->CurrentPage, 1);
    EXPECT_EQ(w->shownPage().title, QStringLiteral("Type of Job"));
    // At either end the key only beeps and the page stays where it is.
    key(w, Qt::Key_PageUp);
    EXPECT_EQ(sound.beeps, 1);
    EXPECT_EQ(w->CurrentPage, 1);
    for (int page = 2; page <= 7; ++page) {
        key(w, Qt::Key_PageDown);
        EXPECT_EQ(w->CurrentPage, page);
    }
    // Only the beginning is compared, because the text is kept padded with blanks.
    EXPECT_TRUE(w->shownPage().listing.first().startsWith(QStringLiteral("A typed-in flyer")));
    key(w, Qt::Key_PageDown);
    EXPECT_EQ(sound.beeps, 2);
    EXPECT_EQ(w->CurrentPage, 7);
    key(w, Qt::Key_PageUp);
    EXPECT_EQ(w->CurrentPage, 6);
    key(w, Qt::Key_Escape);
    EXPECT_EQ(window(), nullptr);
}

TEST_F(JobSourceWindow, PPrintsSevenDocumentsInPageOrder)
{
    sampleFiles();
    frmJobSource* w = pressCtrlF11();
    ASSERT_NE(w, nullptr);
    key(w, Qt::Key_PageDown);
    QTimer poll;
    poll.setInterval(10);
    // The printer dialog comes up while the key press is still being handled, so nothing after
    // that press could answer it. The timer runs inside the dialog's wait, stops itself as soon as
    // the dialog is visible and clicks OK once.
    QObject::connect(&poll, &QTimer::timeout, [&poll] {
        auto* dialog = qobject_cast<frmSetPrinter*>(Form::findLoaded(QStringLiteral("frmSetPrinter")));
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    });
    poll.start();
    key(w, Qt::Key_P);
    const auto& docs = ts.printing.documents();
    ASSERT_EQ(docs.size(), JobSourcePageCount);
    // Starts empty and goes through the pages in rising order, because later pages read what
    // earlier ones put there.
    JobSourceKeptValues kept;
    for (int page = 1; page <= JobSourcePageCount; ++page) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(docs[page - 1]->ended);
        // Named after the report and its page, not the window's instructions.
        EXPECT_EQ(docs[page - 1]->documentName, QStringLiteral("Job Source Survey Results, Page %1").arg(page));
        const QString title = ComputeJobSourcePage(page, w->tallies(), kept).title;
        EXPECT_TRUE(title.startsWith(textsOn(*docs[page - 1]).first()));
    }
    // Printing computes all seven pages but leaves the window on the one that was being viewed.
    EXPECT_EQ(w->CurrentPage, 2);
}

TEST_F(JobSourceWindow, AnActivationTheCountEndsUnloadsAndTheDemonstrationsIsEmpty)
{
    // Both answers have the same date, so the count ends with the period message and the window is
    // unloaded before the key press returns.
    files({"Ad"}, {answer("120126", "C00"), answer("120126", "R00")});
    ts.dialogs.answer(Answer::Ok, QString::fromLatin1(NoPeriod));
    EXPECT_EQ(pressCtrlF11(), nullptr);
    EXPECT_EQ(ts.dialogs.pending(), 0);

    QFile::remove(s.paths.JbsCrtdQPath);
    main->values.DemoRunning = true;
    ts.dialogs.clear();
    frmJobSource* w = pressCtrlF11();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(ts.dialogs.transcript().isEmpty());
    key(w, Qt::Key_PageDown);
    key(w, Qt::Key_PageUp);
    // No page was ever shown, so the page keys neither move nor beep.
    EXPECT_EQ(w->CurrentPage, 0);
    EXPECT_EQ(sound.beeps, 0);
}

} // namespace
} // namespace wf
