/*
 * Checks how visits are read out of job histories, measured against their appointments and
 * reported. The first test passes history texts straight to CollectTimedVisits and compares the
 * visits it appends. The second writes one such history to the job archive, lets MeasureTimeOnJob
 * read it there and compares the lines DrawTimeOnJobReport puts on the canvas.
 */
#include "reports/timeonjob.h"

#include "reports/archivefixture.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::DrawnColumnLines;
using test::HistoryWriter;

class TimeOnJob : public test::ArchiveAnalysisTest {
protected:
    // Starts a history with its creation line; the tests chain further lines onto the returned
    // writer and take its history text.
    HistoryWriter job()
    {
        HistoryWriter w(ts);
        w.created("3/14/02 14:05");
        return w;
    }
    // A visit line carries no line break of its own, so callers put "\r\n" before it. Its stamp,
    // 14:40, is when it was entered; the visit itself ran from 10.5 to 11 in decimal hours.
    static QString visitLine() { return QStringLiteral("3/19/02 14:40: JS there Tue 3/19, 10:30 to 11:00"); }
};

TEST_F(TimeOnJob, EachVisitIsMeasuredAgainstTheAppointmentCurrentAtItsLine)
{
    struct Case {
        const char* name;
        QStringList histories;
        std::vector<TimedVisit> visits;
    };
    const QString scheduled = job().scheduled("3/15/02 9:05", "Tue 3/19 10-12").history;
    // Expected visits list window start, window end, arrival and departure as hours of a 24-hour
    // day, so an appointment for 1-5 becomes 13 to 17. Typed times are not simply moved into the
    // window's half of the day: 10:30 in a line stamped 14:40 stays 10.5, while 8:30 in a line
    // stamped 21:40 becomes 20.5.
    const Case cases[] = {
        {"the first edge case", {scheduled + "\r\n" + visitLine()}, {{10, 12, 10.5, 11, "JS"}}},
        {"a later change of appointment",
         {HistoryWriter(ts).created("3/14/02 14:05").scheduled("3/15/02 9:05", "Tue 3/19 10-12").changed(
              "3/18/02 16:00", "Tue 3/19 1-5").history +
          "\r\n" + visitLine()},
         {{13, 17, 10.5, 11, "JS"}}},
        {"a Wednesday visit against a Tuesday appointment",
         {scheduled + "\r\n3/20/02 14:40: JS there Wed 3/20, 10:30 to 11:00"},
         {}},
        {"a visit before its job's appointment line, after another job's",
         {scheduled, job().history + "\r\n" + visitLine() + "\r\n3/19/02 15:00 OF: schdld for Tue 3/19 10-12"},
         {}},
        {"a window of the afternoon against times typed on the other half of the clock",
         {job().scheduled("3/15/02 9:05", "Tue 3/19 1-5").history + "\r\n3/19/02 21:40: JS there Tue 3/19, 8:30 to 9:00"},
         {{13, 17, 20.5, 21, "JS"}}},
        {"a visit without times",
         {HistoryWriter(ts).created("3/14/02 14:05").scheduled("3/15/02 9:05", "3/19 Tue 10-12").visit(
              "3/19/02 16:05", "JS", "3/19 Tue").history},
         {}},
        {"several visits, each against the appointment of its point of the history",
         {HistoryWriter(ts)
              .created("3/14/02 14:05", "3/19 TUE 10-12", "JS")
              .visit("3/19/02 16:05", "JS", "3/19 Tue", "10:15", "11:00")
              .changed("3/19/02 16:30", "3/20 WED 8-10")
              .visit("3/20/02 11:05", "TR", "3/20 Wed", "9:00", "10:30")
              .visit("3/20/02 11:35", "TR", "3/20 Wed", "10:30", "11:00")
              .history},
         {{10, 12, 10.25, 11, "JS"}, {8, 10, 9, 10.5, "TR"}, {8, 10, 10.5, 11, "TR"}}},
    };
    for (const Case& c : cases) {
        // One vector collects from all histories of a case, as CollectTimedVisits appends to it.
        // An appointment must not carry over from one history to the next, which the case with
        // another job's history checks.
        std::vector<TimedVisit> visits;
        for (const QString& history : c.histories)
            CollectTimedVisits(history, ts.clock, visits);
        // The sizes must agree before the loop, which indexes both vectors.
        ASSERT_EQ(visits.size(), c.visits.size()) << c.name << ": " << c.histories.join(" || ").toStdString();
        for (size_t i = 0; i < visits.size(); ++i) {
            EXPECT_DOUBLE_EQ(visits[i].windowStart, c.visits[i].windowStart) << c.name;
            EXPECT_DOUBLE_EQ(visits[i].windowEnd, c.visits[i].windowEnd) << c.name;
            EXPECT_DOUBLE_EQ(visits[i].arrival, c.visits[i].arrival) << c.name;
            EXPECT_DOUBLE_EQ(visits[i].departure, c.visits[i].departure) << c.name;
            EXPECT_EQ(visits[i].tech, c.visits[i].tech) << c.name;
        }
    }
}

TEST_F(TimeOnJob, TheBlocksForAllVisitsAndEachTechnician)
{
    test::WriteJobArchive(s, {job().scheduled("3/15/02 9:05", "Tue 3/19 10-12").history + "\r\n" + visitLine()});
    const TimeOnJobAnalysis analysis = MeasureTimeOnJob(s, 10);
    int extended = 0;
    // The callback supplies the canvas to go on drawing on. Returning the same one keeps all lines
    // together for the comparison, and the counter shows it was asked three times, as many as
    // there are blocks: ALL, JS and BB.
    DrawTimeOnJobReport(canvas, analysis, {"JS", "BB"}, 8910, [&]() -> Canvas& {
        ++extended;
        return canvas;
    });
    EXPECT_EQ(extended, 3);
    // Averages ending before column 52, the texts at 76, 74, 66, 70 and 71; a block
    // without visits says so at 52.
    const QStringList expected = {
        "Reaching back to 03/19/02 (via 1 records searched), we've compiled the following:",
        "Avg time from appntmnt start to arrval:  0.50 hours                        Stats for : ALL",
        "               arrival to appntmnt end:  1.50 hours                      Total Visits: 1",
        "                mid appntmnt to arrval: -0.50 hours              Total time on visits: 0.5",
        "             mid appntmnt to mid visit: -0.25 hours                  Avg time / visit: 0.50",
        "             departure to appnmtnt end:  1.00 hours                   Avg Window Size: 2.0",
        "Avg time from appntmnt start to arrval:  0.50 hours                        Stats for : JS",
        "               arrival to appntmnt end:  1.50 hours                      Total Visits: 1",
        "                mid appntmnt to arrval: -0.50 hours              Total time on visits: 0.5",
        "             mid appntmnt to mid visit: -0.25 hours                  Avg time / visit: 0.50",
        "             departure to appnmtnt end:  1.00 hours                   Avg Window Size: 2.0",
        "                                                   No relevant appointments found for: BB",
    };
    EXPECT_EQ(DrawnColumnLines(canvas), expected);
    EXPECT_EQ(test::CountRules(canvas, 8910), 4);
}

} // namespace
} // namespace wf
