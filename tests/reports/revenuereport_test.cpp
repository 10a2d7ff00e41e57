#include "reports/revenuereport.h"

#include "core/station.h"
#include "reports/salesjournalbytes.h"
#include "support/recording_canvas.h"
#include "support/test_station.h"

#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

#include <cmath>

namespace wf {
namespace {

using test::sale;

// The technicians' revenue over a small journal of March 2026, drawn on a recording
// surface and read back row by row.
class Revenue : public ::testing::Test {
protected:
    test::TestStation ts;
    Station& s = ts.station();
    qint64 count = 0;
    int rules = 0;  // of the last drawing: rules over the picture's width

    Revenue() { ts.clock.setFixed(QDateTime(QDate(2026, 4, 8), QTime(9, 0))); }
    void journal(const QList<QByteArray>& records)
    {
        QFile out(s.paths.SlsJrnlPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(records.join());
        count = records.size();
    }
    // The report drawn, each row its texts in order; an amount or label that ends at
    // one of the block's stops is marked with it ("$150.00@2500").
    QStringList drawn(const QDate& start, const QDate& end, const QStringList& techs, int* blocks = nullptr)
    {
        const RevenueReportData data = GatherRevenue(s, start, end, count, techs);
        test::RecordingCanvas canvas;
        canvas.setFontName(QStringLiteral("Courier New"));
        canvas.setFontSize(7.5);
        int before = 0;
        DrawRevenueReport(canvas, data, 8910, [&]() -> Canvas& {
            ++before;
            return canvas;
        });
        if (blocks)
            *blocks = before;
        rules = 0;
        for (const DrawnItem& item : canvas.document().items)
            rules += item.kind == DrawnItem::Line && item.x == 0 && item.x2 == 8910;
        QMap<qint64, QString> rows;
        for (const DrawnItem& item : canvas.document().texts()) {
            QString text = item.text;
            const double right = item.x + canvas.textWidth(item.text);
            for (int stop : {2500, 3750, 5000, 7000})
                if (std::abs(right - stop) < 1)
                    text += QStringLiteral("@%1").arg(stop);
            rows[qint64(std::lround(item.y))] += text;
        }
        return rows.values();
    }
};

// RM's, JS's and TB's sales of March 2026 around the pay codes that never count.
QList<QByteArray> marchJournal()
{
    return {
        sale("022826", 1, 100, 0, 50, 0, 150, 1, "RM"),      // before the period
        sale("030126", 2, 100, 20, 50, 30, 214, 1, "RM"),
        sale("030526", 3, 0, 40, 60, 90, 203, 2, "rm"),      // billed; initials in small letters
        sale("031026", 4, 200, 0, 0, 0, 214, 3, "RM"),       // a final payment
        sale("031226", 5, 10, 0, 0, 0, 10, 4, "RM"),         // a bad debt
        sale("031526", 6, 0, 0, 75, 25, 100, 1, "JS"),
        sale("031526", 7, 0, 0, 0, 5, 5, 5, "RM"),           // a discount
        sale("032026", 8, 300, 100, 0, 50, 470, 1, "TB"),    // no service call
        sale("032526", 9, 0, 10, 49.5f, 0, 62, 6, "RM"),     // funds written off
        sale("033126", 10, 50, 0, 40, 20, 117, 2, "RM"),     // on the end date
        sale("040126", 11, 999, 0, 0, 0, 999, 1, "RM"),      // after it
        sale("040226", 12, 5, 0, 0, 0, 5, 2, "JS"),
    };
}

TEST_F(Revenue, EachBlockSumsTheCompletedWorkOfThePeriodWorkedByHand)
{
    journal(marchJournal());
    int blocks = 0;
    const QStringList rows = drawn(QDate(2026, 3, 1), QDate(2026, 3, 31), {"RM", "JS", "TB", "XX"}, &blocks);
    EXPECT_EQ(blocks, 5);
    const QStringList expected = {
        "                  Report of Revenues Generated, 31 days, 03/01/26 to 03/31/26",
        // All: 5 tickets, $450 + $160 goods, $225 + $215 labour, $1,050 in all.
        "For:  ALL$450.00@2500 Merchandise$225.00@5000 S.Calls$122.00@7000 Avg Mrch & Prts",
        "5 Tickets$160.00@2500 Parts$215.00@5000 Addtnl Labor$88.00@7000 Avg Scll & Labor",
        "41.9% lbr/sls$610.00@2500 Mrch & Prts$440.00@5000 Total Labor$210.00@7000 Avg total/ticket",
        "95.6% lbr/scll\\  $1,050.00@3750 Total Sales  /$33.87@7000 Avg total/day",
        // RM: invoices 2, 3 and 10.
        "For:  RM$150.00@2500 Merchandise$150.00@5000 S.Calls$70.00@7000 Avg Mrch & Prts",
        "3 Tickets$60.00@2500 Parts$140.00@5000 Addtnl Labor$96.67@7000 Avg Scll & Labor",
        "58.0% lbr/sls$210.00@2500 Mrch & Prts$290.00@5000 Total Labor$166.67@7000 Avg total/ticket",
        "93.3% lbr/scll\\  $500.00@3750 Total Sales  /$16.13@7000 Avg total/day",
        "For:  JS$0.00@2500 Merchandise$75.00@5000 S.Calls$0.00@7000 Avg Mrch & Prts",
        "1 Tickets$0.00@2500 Parts$25.00@5000 Addtnl Labor$100.00@7000 Avg Scll & Labor",
        "100.0% lbr/sls$0.00@2500 Mrch & Prts$100.00@5000 Total Labor$100.00@7000 Avg total/ticket",
        "33.3% lbr/scll\\  $100.00@3750 Total Sales  /$3.23@7000 Avg total/day",
        // TB had no service call: no "% lbr/scll".
        "For:  TB$300.00@2500 Merchandise$0.00@5000 S.Calls$400.00@7000 Avg Mrch & Prts",
        "1 Tickets$100.00@2500 Parts$50.00@5000 Addtnl Labor$50.00@7000 Avg Scll & Labor",
        "11.1% lbr/sls$400.00@2500 Mrch & Prts$50.00@5000 Total Labor$450.00@7000 Avg total/ticket",
        "\\  $450.00@3750 Total Sales  /$14.52@7000 Avg total/day",
        "For:  XX",
        "0 Tickets",
    };
    EXPECT_EQ(rows, expected);
    // A rule under the title and one under each block.
    EXPECT_EQ(rules, 1 + blocks);
}

TEST_F(Revenue, PeriodsAtTheEdges)
{
    struct Case {
        const char* name;
        QDate start, end;
        QStringList rows;
    };
    const Case cases[] = {
        // Final payments, write-offs and discounts only: nothing completed.
        {"no completed work",
         QDate(2026, 3, 10),
         QDate(2026, 3, 12),
         {"                  Report of Revenues Generated, 3 days, 03/10/26 to 03/12/26", "For:  ALL", "0 Tickets",
          "For:  RM", "0 Tickets"}},
        // One day counts as one: its average per day is its total.
        {"the end date alone",
         QDate(2026, 3, 31),
         QDate(2026, 3, 31),
         {"                  Report of Revenues Generated, 1 days, 03/31/26 to 03/31/26",
          "For:  ALL$50.00@2500 Merchandise$40.00@5000 S.Calls$50.00@7000 Avg Mrch & Prts",
          "1 Tickets$0.00@2500 Parts$20.00@5000 Addtnl Labor$60.00@7000 Avg Scll & Labor",
          "54.5% lbr/sls$50.00@2500 Mrch & Prts$60.00@5000 Total Labor$110.00@7000 Avg total/ticket",
          "50.0% lbr/scll\\  $110.00@3750 Total Sales  /$110.00@7000 Avg total/day",
          "For:  RM$50.00@2500 Merchandise$40.00@5000 S.Calls$50.00@7000 Avg Mrch & Prts",
          "1 Tickets$0.00@2500 Parts$20.00@5000 Addtnl Labor$60.00@7000 Avg Scll & Labor",
          "54.5% lbr/sls$50.00@2500 Mrch & Prts$60.00@5000 Total Labor$110.00@7000 Avg total/ticket",
          "50.0% lbr/scll\\  $110.00@3750 Total Sales  /$110.00@7000 Avg total/day"}},
    };
    journal(marchJournal());
    for (const Case& c : cases) {
        EXPECT_EQ(drawn(c.start, c.end, {"RM"}), c.rows) << c.name;
    }
}

TEST_F(Revenue, AJournalOutOfOrderIsReadWholeAndARecordWithoutADateIsToldNotCounted)
{
    QList<QByteArray> records = marchJournal();
    records.insert(3, sale("03xx26", 20, 500, 0, 0, 0, 500, 1, "RM"));
    records.append(sale("031526", 21, 0, 0, 0, 10, 10, 1, "RM"));  // entered late
    journal(records);
    const RevenueReportData data = GatherRevenue(s, QDate(2026, 3, 1), QDate(2026, 3, 31), count, {"RM"});
    EXPECT_TRUE(data.findings.outOfOrder);
    EXPECT_EQ(data.findings.skipped, 1);
    ASSERT_EQ(data.blocks.size(), 2u);
    EXPECT_EQ(data.blocks[1].tickets, 4);
    EXPECT_DOUBLE_EQ(data.blocks[1].totalSales(), 510);
    EXPECT_EQ(data.blocks[0].tickets, 6);
}

} // namespace
} // namespace wf
