/*
 * Checks how many trips jobs take to complete, from the text of a single history up to the drawn
 * report. Histories are composed as text, written to the test station's archive, read back newest
 * first and scored, and the outcome is compared as numbers, drawn lines or dialogs. Archived jobs
 * carry invoice numbers from 1001 upwards in the order written, so the numbers read back show the
 * order of the pass. A dialog that a scan will open needs its answer queued beforehand.
 */
#include "reports/completion.h"

#include "reports/archivefixture.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::DrawnColumnLines;
using test::HistoryWriter;

class Completion : public test::ArchiveAnalysisTest {
protected:
    HistoryWriter writer() { return HistoryWriter(ts); }
    // A history created with an appointment, then a visit by each of `techs`.
    QString visitedBy(const QStringList& techs)
    {
        // The creation line comes first because a visit on a history's first line is not counted.
        // The days run on from 3/19 for each technician, while the weekday stays "Tue" as mere
        // text.
        HistoryWriter w = writer();
        w.created(QStringLiteral("3/14/02 14:05"), QStringLiteral("Tue 3/19 10-12"));
        int day = 19;
        for (const QString& tech : techs) {
            w.visit(QStringLiteral("3/%1/02 16:05").arg(day), tech, QStringLiteral("3/%1 Tue").arg(day),
                    QStringLiteral("10:30"), QStringLiteral("11:15"));
            ++day;
        }
        return w.history;
    }
    QStringList archiveOf(int count)
    {
        // Each job is alike, with one visit by JS, so only the invoice numbers tell them apart.
        QStringList histories;
        for (int k = 1; k <= count; ++k)
            histories << visitedBy({QStringLiteral("JS")});
        return histories;
    }
};

TEST_F(Completion, HowManyVisitsCountsTheVisitLinesAfterTheFirstAndKeepsTheFirstVisitsTechnician)
{
    struct Case {
        const char* name;
        QString history;
        qint16 visits;
        QString tech;
    };
    // In a visit line the colon follows the time, then come the technician and "there". Other
    // entries carry the colon after the initials, as in "9:00 OF:", and that difference is what
    // several cases below turn on.
    const QString visitLine = QStringLiteral("3/19/02 14:40: JS there Tue 3/19, 10:30 to 11:15");
    // The cases fix three rules: the first line is passed over even when it reads like a visit,
    // each line is read by itself, and the technician is the one of the first counted visit. With
    // JS, TR and JS the count is 3 and the name stays JS.
    const Case cases[] = {
        {"JS, TR and JS", visitedBy({"JS", "TR", "JS"}), 3, "JS"},
        {"a visit only on the first line", visitLine + "\r\n3/20/02 9:00 OF: called customer", 0, ""},
        {"the schedule's line is no visit", writer().created("3/14/02 14:05").scheduled("3/15/02 9:05", "Tue 3/19 10-12").history,
         0, ""},
        {"a visit line after the creation line", "3/14/02 14:05: Job created by OF\r\n" + visitLine, 1, "JS"},
        {"a visit with the day only", writer().created("3/14/02 14:05").visit("3/19/02 16:05", "TR", "3/19 Tue").history, 1,
         "TR"},
        {"a line of one word before a visit is not read into it", "created\r\nok\r\n" + visitLine, 1, "JS"},
        {"an entry's stamp ends its third word", "created\r\n3/19/02 14:40 JS: there Tue 3/19", 0, ""},
        {"no line break at all", visitLine, 0, ""},
        {"a visit line that ends at its \"there\" is read alone, not into the next line",
         "created\r\n3/19/02 14:40: JS there\r\n3/20/02 9:00 OF: called customer", 1, "JS"},
    };
    for (const Case& c : cases) {
        qint16 howMany = 0;
        QString tech;
        HowManyVisits(c.history, howMany, tech);
        EXPECT_EQ(howMany, c.visits) << c.name << ": " << c.history.toStdString();
        EXPECT_EQ(tech, c.tech) << c.name;
    }
}

TEST_F(Completion, PercentagesAndAveragesOfABlock)
{
    // Percentages keep one decimal: 2 of 3 is 66.67, shown as 66.7. Averages have up to two
    // decimals and drop a last zero but not the first decimal, so 3 / 2 gives 1.5 and 6 / 3 gives
    // 2.0. A total of zero gives N/A instead of a division.
    EXPECT_EQ(CompletionPercent(2, 3), "66.7");
    EXPECT_EQ(CompletionPercent(0, 3), "0.0");
    EXPECT_EQ(CompletionPercent(3, 3), "100.0");
    EXPECT_EQ(CompletionAverage(4, 3), "1.33");
    EXPECT_EQ(CompletionAverage(3, 2), "1.5");
    EXPECT_EQ(CompletionAverage(6, 3), "2.0");
    EXPECT_EQ(CompletionPercent(0, 0), "N/A");
    EXPECT_EQ(CompletionAverage(0, 0), "N/A");
}

TEST_F(Completion, TheNewestJobsAreScoredNewestFirst)
{
    struct Case {
        int archived;
        qint64 asked;
        qint64 searched;
    };
    // The pass reads the smaller of the jobs asked for and the jobs archived: 100 of 500, but 40
    // when 100 are asked of 40. Asking for none and having none both end quietly, without a
    // dialog.
    for (const Case c : {Case{500, 100, 100}, Case{40, 100, 40}, Case{40, 0, 0}, Case{0, 5, 0}}) {
        test::WriteJobArchive(s, archiveOf(c.archived));
        std::vector<qint32> read;
        const ArchivePassResult pass =
            ScanNewestArchivedJobs(s, c.asked, [&](const ArchivedJobRecord& job) { read.push_back(job.InvoiceNumber); });
        EXPECT_EQ(pass.searched, c.searched) << c.archived << " " << c.asked;
        ASSERT_EQ(qint64(read.size()), c.searched);
        // With 500 archived the newest is invoice 1500, so the hundred read run from 1500 down to
        // 1401.
        for (size_t i = 0; i < read.size(); ++i)
            EXPECT_EQ(read[i], 1000 + c.archived - qint32(i));
        // The last job read (the oldest) gives the date reached back to; none without a job.
        EXPECT_EQ(pass.reachBack, c.searched > 0 ? QStringLiteral("03/19/02") : QString());
    }
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

TEST_F(Completion, TheNewestFirstPassReadsEveryJobWholeAcrossItsSpans)
{
    // Jobs of many lengths, some longer than the spans the pass reads back in and one
    // longer than a whole span, so that records straddle the spans' ends.
    QStringList histories;
    // The lengths jump about between neighbours, 7919 then 15838, and job 6 wraps round to 7514.
    // The letter changes from job to job, so text taken from a neighbouring record would not
    // compare equal.
    for (int k = 1; k <= 120; ++k)
        histories << QString((k * 7919) % 40000, QChar('a' + k % 26));
    // Index 60 is job 61, so the long record lies in the middle, with jobs to be read on both
    // sides of it.
    histories[60] = QString(1'500'000, QLatin1Char('x'));
    test::WriteJobArchive(s, histories);
    // Counts down as the jobs arrive: job 120 comes first and is histories[119]. It reaches 0 only
    // if no job was skipped.
    qint64 expected = histories.size();
    const ArchivePassResult pass = ScanNewestArchivedJobs(s, 1000, [&](const ArchivedJobRecord& job) {
        // A failure here leaves only the callback, without counting down, so the later jobs fail
        // too and the final check on expected does as well.
        ASSERT_EQ(job.InvoiceNumber, 1000 + expected);
        // Compared inside EXPECT_TRUE, so a mismatch prints the job's number and not one and a
        // half million characters.
        EXPECT_TRUE(job.History == histories[expected - 1]) << "job " << expected;
        --expected;
    });
    EXPECT_EQ(pass.searched, 120);
    EXPECT_EQ(expected, 0);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_TRUE(ts.dialogs.transcript().isEmpty());
}

TEST_F(Completion, ADamagedJobEndsTheScanAfterItsMessageAndTheJobsBeforeItAreReported)
{
    test::WriteJobArchive(s, archiveOf(10));
    // Job 7's position lies past the archive's end.
    QFile log(s.paths.WipFileLogPath);
    ASSERT_TRUE(log.open(QIODevice::ReadWrite));
    // The log holds one position of four bytes for each job, so job 7's starts at byte 6 * 4 = 24.
    // ReadWrite leaves the other positions as they were.
    log.seek(6 * 4);
    char far[4];
    // Written in little-endian order whatever the machine. The value is far beyond an archive of
    // ten short histories.
    qToLittleEndian<qint32>(10'000'000, far);
    log.write(far, 4);
    log.close();
    ts.dialogs.answer(Answer::Ok, QStringLiteral("archived JobRecord # 7"));
    std::vector<qint32> read;
    const ArchivePassResult pass =
        ScanNewestArchivedJobs(s, 10, [&](const ArchivedJobRecord& job) { read.push_back(job.InvoiceNumber); });
    // The pass goes 10, 9, 8 and stops at 7. Jobs 6 to 1 are not read although their positions are
    // intact, and the three already delivered still count.
    EXPECT_EQ(pass.searched, 3);
    EXPECT_EQ(read, (std::vector<qint32>{1010, 1009, 1008}));
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

TEST_F(Completion, TheReportsBlocksForAllJobsAndEachTechnician)
{
    // The visits are 1, 3, 2, 0, 0 and 1. The fourth job has only a call, and the fifth has its
    // visit on the first line, so these two are set aside and 4 jobs with 7 trips remain, an
    // average of 1.75.
    const QStringList histories = {
        visitedBy({"JS"}),
        visitedBy({"JS", "TR", "JS"}),
        visitedBy({"TR", "JS"}),
        writer().created("3/14/02 14:05").entry("3/15/02 9:00", "called customer").history,
        "3/19/02 14:40: JS there Tue 3/19, 10:30 to 11:15\r\n3/20/02 9:00 OF: parts in",
        visitedBy({"js"}),
    };
    test::WriteJobArchive(s, histories);
    const CompletionAnalysis analysis = ScoreCompletion(s, 100);
    int extended = 0;
    // The callback is asked for room once before each technician's block, three times here; the
    // block for all jobs is drawn without it.
    DrawCompletionReport(canvas, analysis, {"JS", "TR", "BB"}, 8910, [&]() -> Canvas& {
        ++extended;
        return canvas;
    });
    EXPECT_EQ(extended, 3);

    const QStringList lines = DrawnColumnLines(canvas);
    // Counts end before column 38, percentages before 52; the texts at 76, 65 and 64.
    const QStringList expected = {
        "Reaching back to 03/19/02 (via 6 records searched), 2 items were for non-visit completions.",
        "This leaves 4 actual jobs for this report.",
        "Completed on first trip:       2 jobs  50.0 percent                        Stats for:  ALL",
        "            second trip:       1 jobs  25.0 percent             Total Number of Jobs:  4",
        "             third trip:       1 jobs  25.0 percent            Total Number of Trips:  7",
        "     four or more trips:       0 jobs   0.0 percent            Average Trips per Job:  1.75",
        "Completed on first trip:       2 jobs  66.7 percent                        Stats for:  JS",
        "            second trip:       0 jobs   0.0 percent             Total Number of Jobs:  3",
        "             third trip:       1 jobs  33.3 percent            Total Number of Trips:  5",
        "     four or more trips:       0 jobs   0.0 percent            Average Trips per Job:  1.67",
        "Completed on first trip:       0 jobs   0.0 percent                        Stats for:  TR",
        "            second trip:       1 jobs 100.0 percent             Total Number of Jobs:  1",
        "             third trip:       0 jobs   0.0 percent            Total Number of Trips:  2",
        "     four or more trips:       0 jobs   0.0 percent            Average Trips per Job:  2.0",
        "Completed on first trip:       0 jobs   N/A percent                        Stats for:  BB",
        "            second trip:       0 jobs   N/A percent             Total Number of Jobs:  0",
        "             third trip:       0 jobs   N/A percent            Total Number of Trips:  0",
        "     four or more trips:       0 jobs   N/A percent            Average Trips per Job:  N/A",
    };
    EXPECT_EQ(lines, expected);
    // A rule under the heading and under each block, to the panel's edge.
    EXPECT_EQ(test::CountRules(canvas, 8910), 5);
}

} // namespace
} // namespace wf
