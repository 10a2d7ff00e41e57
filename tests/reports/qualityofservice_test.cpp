/*
 * Checks how archived jobs are scored for quality of service and how the result is drawn. The
 * fixture supplies a table of three clients and a builder for jobs whose history ends in a sold
 * amount. The tests write jobs to the station's archive, have them scored against the table, and
 * then read the tallies or the lines recorded by a canvas. Writing must come before scoring, and
 * each write replaces the jobs of the one before.
 */
#include "reports/qualityofservice.h"

#include "reports/archivefixture.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::ArchivedTestJob;
using test::DrawnColumnLines;

class QualityOfServiceTest : public test::ArchiveAnalysisTest {
protected:
    HvcAbbreviationTable table;

    QualityOfServiceTest()
    {
        // Short codes are padded to three characters, as in "BS ". The tests ask for "bs ", "BS"
        // and "CW" and expect the padding and the case not to matter.
        table.QuickEntryCount = 3;
        table.QuickEntryNames = {"American Hom", "Best Service", "Castle Warra"};
        table.QuickEntryCodes = {"AHW", "BS ", "CW "};
    }
    // Job k of a client (or anyone), with its description and the amount its history
    // ends with.
    static ArchivedJobRecord job(int k, const QString& customer, const QString& description, const QString& sold,
                                 const QString& day = QStringLiteral("3/20/02"))
    {
        // The amount has to close the last history line, because the scoring takes the dollar
        // amount at the end. The day of that same line is what the report's reach-back date is
        // read from.
        ArchivedJobRecord r = ArchivedTestJob(k, QStringLiteral("3/14/02 14:05: Job created by OF\r\n%1 16:00 OF: "
                                                                "Completed, sold for %2\r\n")
                                                     .arg(day, sold));
        // With an empty customer the name from ArchivedTestJob stays, which matches none of the
        // three clients. Such jobs are searched but not tallied.
        if (!customer.isEmpty())
            r.CustomerName = customer;
        r.Description = description;
        return r;
    }
};

TEST_F(QualityOfServiceTest, TheAmountSoldIsTheDollarAmountThatEndsTheHistory)
{
    // Without a dollar sign, or without digits after it, the amount is 0. A thousands comma and a
    // trailing line break are accepted, and 12.345678 comes back rounded to four decimals.
    const struct {
        const char* text;
        double amount;
    } cases[] = {
        {"Completed, sold for $125.50", 125.5},
        {"sold for $1,250.00\r\n", 1250},
        {"sold for 125.50", 0},
        {"$12.345678", 12.3457},
        {"sold for $", 0},
        {"sold for $abc", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(FndAmntSld(QString::fromLatin1(c.text)), c.amount) << c.text;
}

TEST_F(QualityOfServiceTest, ARecallIsEitherWordAnywhereInAnyCase)
{
    for (const char* recall : {"recall", "Re-Call on the dryer", "RECALLED", "second RECALL"})
        EXPECT_TRUE(IsRecallDescription(QString::fromLatin1(recall))) << recall;
    for (const char* other : {"Dryer does not heat", "call back", "RE CALL", "Re-Cal"})
        EXPECT_FALSE(IsRecallDescription(QString::fromLatin1(other))) << other;
}

TEST_F(QualityOfServiceTest, TheNewestJobsOfTheClientsAreScoredAndTheHeadingNamesTheLastOneRead)
{
    QList<ArchivedJobRecord> jobs;
    for (int k = 1; k <= 1000; ++k)
        jobs.append(job(k, QString(), QStringLiteral("Washer leaks"), QStringLiteral("$10.00")));
    // Job k sits at index k - 1. Scoring 100 of 1000 jobs reaches jobs 1000 down to 901, so job
    // 901 is the last one read and gives the date 05/06/02.
    jobs[1000 - 1] = job(1000, "AHW", "Recall: still leaks", "$100.00");
    jobs[950 - 1] = job(950, "American Home Shield", "Washer leaks", "$50.00");
    jobs[920 - 1] = job(920, "SMITH", "RECALL", "$70.00");  // not a client
    jobs[901 - 1] = job(901, "bs", "re-call", "$30.00", "5/6/02");
    jobs[900 - 1] = job(900, "AHW", "RECALL", "$999.00");  // beyond the reach
    test::WriteArchivedJobs(s, jobs);

    const QualityOfService scored = ScoreQualityOfService(s, table, 100);
    EXPECT_EQ(scored.pass.searched, 100);
    EXPECT_EQ(scored.pass.reachBack, "05/06/02");
    // Job 950 matches by the client's name and job 1000 by its code: 50 + 100 = 150. A recall
    // counts as a completion too.
    const ServiceTally ahw = scored.tallyFor("AHW");
    EXPECT_EQ(ahw.completed, 2);
    EXPECT_EQ(ahw.recalls, 1);
    EXPECT_DOUBLE_EQ(ahw.sold, 150);
    const ServiceTally bs = scored.tallyFor("bs ");
    EXPECT_EQ(bs.completed, 1);
    EXPECT_EQ(bs.recalls, 1);
    EXPECT_EQ(scored.tallyFor("CW").completed, 0);

    // Fewer jobs than asked: all of them; none asked: none, and no date.
    test::WriteArchivedJobs(s, jobs.mid(900, 50));
    // The slice holds jobs 901 to 950, so one job remains for each of BS and AHW.
    const QualityOfService all = ScoreQualityOfService(s, table, 100);
    EXPECT_EQ(all.pass.searched, 50);
    EXPECT_EQ(all.tallyFor("AHW").completed, 1);
    EXPECT_EQ(all.tallyFor("BS").completed, 1);
    const QualityOfService none = ScoreQualityOfService(s, table, 0);
    EXPECT_EQ(none.pass.searched, 0);
    EXPECT_TRUE(none.pass.reachBack.isEmpty());
    EXPECT_TRUE(none.jobs.empty());
}

TEST_F(QualityOfServiceTest, FiguresOfATally)
{
    // The tallies list completed, recalls and sold. 1 recall in 20 is 5 percent, padded to "05.0";
    // 246.9 / 2 = 123.45 shows as "123.5". Nothing completed gives "n/a" instead of a division by
    // zero.
    const struct {
        ServiceTally tally;
        const char* percent;
        const char* average;
    } cases[] = {
        {{12, 3, 1506}, "25.0", "125.5"},
        {{20, 1, 100}, "05.0", "05.0"},
        {{1, 0, 0.04}, "00.0", "00.0"},
        {{2, 0, 246.9}, "00.0", "123.5"},
        {{0, 0, 0}, "n/a", "n/a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecallPercent(c.tally), QString::fromLatin1(c.percent));
        EXPECT_EQ(AveragePerTicket(c.tally), QString::fromLatin1(c.average));
    }
}

TEST_F(QualityOfServiceTest, OneBlockPerClientInTableOrderEvenWithoutJobs)
{
    test::WriteArchivedJobs(s, {job(1, "CW", "Recall", "$40.00"), job(2, "CW", "Noisy", "$80.50"),
                                job(3, "AHW", "Noisy", "$12.00")});
    const QualityOfService scored = ScoreQualityOfService(s, table, 3);
    int blocks = 0;
    // Called before each client's block to supply the canvas to draw on. Returning the same one
    // keeps the whole report on a single surface.
    const BeforeBlock same = [&]() -> Canvas& {
        ++blocks;
        return canvas;
    };
    // The codes run opposite to the fixture's table, so the blocks must follow this list. For CW,
    // 120.50 / 2 is exactly 60.25 and must round up to 60.3.
    DrawQualityOfServiceReport(canvas, scored, {"CW ", "BS ", "AHW"}, 8910, same);
    EXPECT_EQ(blocks, 3);
    const QStringList expected = {
        "Reaching back to 03/20/02 (via 3 records searched), we've found the following:",
        "For:  CW                    2 Total Completions  (1 original, 1 recalls)",
        "                         50.0 Percent Recalls",
        "                         60.3 Average/Ticket     ($120.50 total sold)",
        "For:  BS                    0 Total Completions  (0 original, 0 recalls)",
        "                          n/a Percent Recalls",
        "                          n/a Average/Ticket     ($0.00 total sold)",
        "For:  AHW                   1 Total Completions  (1 original, 0 recalls)",
        "                         00.0 Percent Recalls",
        "                         12.0 Average/Ticket     ($12.00 total sold)",
    };
    EXPECT_EQ(DrawnColumnLines(canvas), expected);
    // One rule belongs to the heading and one to each of the three blocks.
    EXPECT_EQ(test::CountRules(canvas, 8910), 4);

    // No clients: the heading alone.
    test::RecordingCanvas alone;
    alone.setFontName(QStringLiteral("Courier New"));
    DrawQualityOfServiceReport(alone, scored, {}, 8910, same);
    EXPECT_EQ(DrawnColumnLines(alone).size(), 1);
    EXPECT_EQ(test::CountRules(alone, 8910), 1);
}

} // namespace
} // namespace wf
