// The commissions report over a hand-written sales journal: the arithmetic of each
// sale, the person's terms from the rates of earnings, the monitor's summary and the
// printout at their columns on the recording canvas.

#include "reports/commissions.h"

#include "core/station.h"
#include "reports/reportprinting.h"
#include "reports/salesjournalbytes.h"
#include "support/recording_canvas.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace wf {
namespace {

using test::DrawnItem;
using test::RecordedDocument;
using test::RecordingCanvas;
using test::TestStation;

// The lines of a recorded document as text, each piece laid in at its column
// (`column` and `line` give them from an item's position).
std::map<int, QString> linesOf(const RecordedDocument& doc, const std::function<int(const DrawnItem&)>& column,
                               const std::function<int(const DrawnItem&)>& line)
{
    // The map is keyed by line number from 1 and leaves out lines with no text, so a blank line
    // shows up in a comparison only as a missing key. An item's page plays no part: pieces at the
    // same line of two pages would land in one string.
    std::map<int, QString> lines;
    for (const DrawnItem& item : doc.texts()) {
        QString& text = lines[line(item)];
        // Columns count from 1 and string positions from 0. "20.00" at column 35 goes to position
        // 34, so the text is first padded to 39 characters; replace then overwrites those blanks,
        // which lets pieces arrive in any order.
        const int at = column(item) - 1;
        if (text.size() < at + item.text.size())
            text = text.leftJustified(at + item.text.size(), QLatin1Char(' '));
        text.replace(at, item.text.size(), item.text);
    }
    return lines;
}

// A line built piece by piece: a text starting at a column, or ending in one.
struct Row {
    QString text;
    Row& at(int column, const QString& piece)
    {
        // leftJustified pads but does not cut. A piece whose column is already taken is appended
        // after the text instead of laid over it, so pieces must be given from left to right
        // without overlap.
        text = text.leftJustified(column - 1, QLatin1Char(' ')) + piece;
        return *this;
    }
    // The start is counted back from the last column: "100.00" ending at 39 starts at 39 + 1 - 6 =
    // 34. This keeps amounts of different lengths aligned on the right.
    Row& endingAt(int column, const QString& piece) { return at(column + 1 - int(piece.size()), piece); }
};

// The values fill CommissionTerms in the order of its fields, starting with the name. The four
// ratios share one type, so a swapped pair would compile and only show in the amounts.
CommissionTerms terms(double merch, double parts, double scall, double labor, const char* extra)
{
    return CommissionTerms{QStringLiteral("Rex Moon"), merch, parts, scall, labor, QString::fromLatin1(extra)};
}

TEST(Commissions, HighVolumeClientJobsByWhereTheFirstDashStands)
{
    // The dash counts when it stands third or fourth: "AH-" and "AHS-" pass, while "A-" has it
    // second, "AHSX-" fifth and "SMITH-" sixth. In "-AH-JONES" the search starts after the first
    // character and finds the dash in fourth place.
    const std::pair<const char*, bool> cases[] = {
        {"AH-JONES", true}, {"AHS-JONES", true}, {"A-JONES", false}, {"AHSX-JONES", false},
        {"-AH-JONES", true},  // the dash in first place is passed over
        {"JONES", false},   {"SMITH-JONE", false},
    };
    for (const auto& [customer, hvc] : cases)
        EXPECT_EQ(IsHighVolumeClientJob(QString::fromLatin1(customer)), hvc) << customer;
}

TEST(Commissions, ComputedForEachSaleAndAddedToItsPayCodeGroup)
{
    struct Case {
        const char* what;
        CommissionTerms terms;
        const char* customer;
        qint16 payCode;
        QString rates[4];
        double commissions[4];
        QString sCallBase;
    };
    // Each case sells 100 of merchandise, 20 of parts, 40 of service call and 60 of labour. Plain
    // rates give 10 + 4 + 12 + 24 = 50. The extra adds .05 to the service call and labour rates
    // only, so a client's job earns .35 * 40 = 14 and .45 * 60 = 27. It takes both the customer's
    // prefix and a Y of either case: SMITH with "Y" and AHS-JONES with "N" stay at the plain
    // rates.
    const Case cases[] = {
        {"plain rates", terms(.1, .2, .3, .4, "Y"), "SMITH", 1, {".100", ".200", ".300", ".400"}, {10, 4, 12, 24},
         "40.00"},
        {"a client's job with the extra", terms(.1, .2, .3, .4, "y"), "AHS-JONES", 2,
         {".100", ".200", ".350", ".450"}, {10, 4, 14, 27}, "40.00"},
        {"a client's job without it", terms(.1, .2, .3, .4, "N"), "AHS-JONES", 3, {".100", ".200", ".300", ".400"},
         {10, 4, 12, 24}, "40.00"},
        // Equal rates: one base of service call and labour, no labour commission.
        {"equal rates on a client's job", terms(0, 0, .1, .1, "Y"), "AH-JONES", 1, {".000", ".000", ".150", ".150"},
         {0, 0, 15, 0}, "100.00"},
        {"pay code 4 earns nothing", terms(.1, .2, .3, .4, "N"), "SMITH", 4, {".100", ".200", ".300", ".400"},
         {10, 4, 12, 24}, "40.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SalesTabulation t;
        // The group sums build up from sale to sale, so each case starts from a cleared
        // tabulation; otherwise the sums checked below would hold the commissions of earlier
        // cases.
        ClearSalesTabulation(t);
        SalesJournalEntry e;
        e.DateRecorded = "040226";
        e.Technician = "RM";
        e.CustomerName = QString::fromLatin1(c.customer);
        e.MerchandiseSold = 100;
        e.PartsSold = 20;
        e.SCallSold = 40;
        e.LaborSold = 60;
        e.TotalSale = 220;
        e.PayCode = c.payCode;
        // This has to come before ComputeCommissions, which is given no entry and takes the sale's
        // amounts, customer and pay code from the tabulation.
        TabulateSale(t, e);
        // The call does two things: it returns the rates and commissions of this one sale, and it
        // adds the commissions to the group of the sale's pay code in t. Calling it twice for one
        // sale would count the sale twice.
        const SaleCommissions s = ComputeCommissions(t, c.terms);
        EXPECT_EQ(CommissionRateText(s.merchRate), c.rates[0]);
        EXPECT_EQ(CommissionRateText(s.partsRate), c.rates[1]);
        EXPECT_EQ(CommissionRateText(s.sCallRate), c.rates[2]);
        EXPECT_EQ(CommissionRateText(s.laborRate), c.rates[3]);
        EXPECT_NEAR(s.merch, c.commissions[0], 1e-4);
        EXPECT_NEAR(s.parts, c.commissions[1], 1e-4);
        EXPECT_NEAR(s.sCall, c.commissions[2], 1e-4);
        EXPECT_NEAR(s.labor, c.commissions[3], 1e-4);
        // The base is normally the service call alone, 40.00. When the service call and labour
        // rates are equal it is 40 + 60 = 100.00, and the labour commission is zero so that the
        // labour is not paid twice.
        EXPECT_EQ(CommissionAmountText(s.sCallBase), c.sCallBase);
        const double sum = c.commissions[0] + c.commissions[1] + c.commissions[2] + c.commissions[3];
        // Just one group may receive the sum, and pay code 4 reaches none of the three, although
        // its commissions are still worked out and returned.
        EXPECT_NEAR(t.PaidAtCompletion.Commission, c.payCode == 1 ? sum : 0, 1e-4);
        EXPECT_NEAR(t.BilledAtCompletion.Commission, c.payCode == 2 ? sum : 0, 1e-4);
        EXPECT_NEAR(t.FinalPayments.Commission, c.payCode == 3 ? sum : 0, 1e-4);
    }
}

// A pay slip's lines and its total agree: each commission counts at the cents its line
// shows, so sales whose unrounded commissions add up to other cents than their lines
// still total the lines.
TEST(Commissions, EachCommissionCountsAtItsPrintedCents)
{
    struct Case {
        const char* what;
        std::vector<float> parts;  // one sale each, parts commission at the rate below
        double rate;
        const char* lines;  // the lines' own sum
        const char* unrounded;  // what the unrounded values would have totalled
    };
    // Two parts sales of 0.25 at one half earn 0.125 each, shown as 0.13, so the lines add up to
    // 0.26 against 0.25 unrounded. Three of 3.34 at a tenth earn 0.334, shown as 0.33: 0.99
    // against 1.00. Halves round away from zero, so the refund mirrors the first case. The
    // quarters and the half are exact in binary, which makes these true halves.
    const Case cases[] = {
        {"halves of a cent rounding up", {0.25f, 0.25f}, 0.5, "0.26", "0.25"},
        {"thirds of a cent rounding down", {3.34f, 3.34f, 3.34f}, 0.1, "0.99", "1.00"},
        {"a refund line", {-0.25f, -0.25f}, 0.5, "-0.26", "-0.25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SalesTabulation t;
        ClearSalesTabulation(t);
        double unrounded = 0;
        for (const float parts : c.parts) {
            SalesJournalEntry e;
            e.DateRecorded = "040226";
            e.Technician = "RM";
            e.CustomerName = "SMITH";
            e.PartsSold = parts;
            e.TotalSale = parts;
            e.PayCode = 1;
            TabulateSale(t, e);
            // The returned value keeps its fractions of a cent, while the amount added to the
            // group inside the call is rounded first. The other three rates are zero, so the group
            // holds parts commissions alone.
            unrounded += ComputeCommissions(t, terms(0, c.rate, 0, 0, "N")).parts;
        }
        // This confirms that the case tells the two ways of adding apart; with equal totals the
        // check on the group would prove nothing.
        EXPECT_EQ(CommissionAmountText(unrounded), QString::fromLatin1(c.unrounded));
        EXPECT_EQ(CommissionAmountText(t.PaidAtCompletion.Commission), QString::fromLatin1(c.lines));
    }
}

class CommissionsReport : public ::testing::Test {
protected:
    TestStation ts;
    // A reference into ts, so ts has to be declared above it: members are built in the order they
    // are declared.
    Station& s = ts.station();
    // The initials are in lower case while the journal holds "RM", so the runs below also need a
    // match that ignores case. The last value is the number of journal records and has to agree
    // with the seven written by the constructor.
    const CommissionsRun run{QDate(2026, 4, 1), QDate(2026, 4, 7), QStringLiteral("rm"), 7};

    CommissionsReport()
    {
        // The name lists are filled from index 1, with the count giving the last index in use.
        s.techs.TechCount = 1;
        s.techs.TechNames[1] = "Rex Moon";
        s.techs.TechInitials[1] = "RM";
        s.stations.StationCount = 1;
        s.stations.StationNames[1] = "Dora Desk";
        s.stations.StationInitialsList[1] = "DD";
        QFile out(s.paths.SlsJrnlPath);
        // An EXPECT, because GoogleTest's ASSERT macros return from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Invoices 100 to 102 are the ones that should be reported: paid at once, billed on a
        // client's job, and all zero. The others must stay out: 103 and 106 by pay codes 4 and 6,
        // 104 as another technician's sale, and 105 because 4/8 is a day after the period. The
        // file closes when the constructor ends, before a test reads it.
        out.write(QList<QByteArray>{
            test::sale("040226", 100, 100, 20, 40, 60, 220, 1),
            test::sale("040326", 101, 0, 0, 50, 30, 80, 2, "RM", "AHS-JONES"),
            test::sale("040426", 102, 0, 0, 0, 0, 0, 1, "RM", "ZERO"),
            test::sale("040526", 103, 0, 0, 0, 0, 40, 4),
            test::sale("040526", 104, 500, 0, 0, 0, 500, 1, "JB"),
            test::sale("040726", 106, 0, 0, 0, 0, 0, 6),
            test::sale("040826", 105, 0, 0, 10, 0, 10, 3),
        }
                      .join());
    }
    // Only a test that looks the terms up needs this; the others pass their terms in directly.
    // WriteOnly replaces earlier contents. A failed ASSERT leaves just this helper, and the test
    // goes on.
    void rates(const QByteArray& bytes)
    {
        QFile f(s.paths.ErngsRtPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(CommissionsReport, TermsNeedACommissionBasisOfAnyCase)
{
    // The fourth field is the basis, followed by the ratios for merchandise, parts, service calls
    // and labour, and then the client extra. Dora's basis is empty, so she has no terms although
    // she has a line of her own.
    rates("Rex Moon, , , cmmonly, .1, .2, .3, .4, Y\r\nDora Desk, Hourly, 9, , , , , , \r\n");
    const std::optional<CommissionTerms> rex = LookUpCommissionTerms(s, "RM");
    ASSERT_TRUE(rex.has_value());
    EXPECT_EQ(rex->ReportPersonName, "Rex Moon");
    EXPECT_DOUBLE_EQ(rex->LaborCommissionRatio, 0.4);
    EXPECT_EQ(rex->HomeWarrantyPlus, "Y");
    // No basis: the message on every press, titled by the name.
    for (int press = 0; press < 2; ++press) {
        // Answers are queued before the call that opens the box, since the dialog is answered
        // while that call is still running.
        ts.dialogs.answer(Answer::Ok, NoCommissionBasisMessage());
        EXPECT_FALSE(LookUpCommissionTerms(s, "DD").has_value());
        EXPECT_EQ(ts.dialogs.transcript().last().title, "- Dora Desk -");
    }
    // QQ belongs to nobody in the lists, so there is no name to show and the title falls back on
    // the initials themselves.
    ts.dialogs.answer(Answer::Ok, NoCommissionBasisMessage());
    EXPECT_FALSE(LookUpCommissionTerms(s, "QQ").has_value());
    EXPECT_EQ(ts.dialogs.transcript().last().title, "- QQ -");
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

TEST_F(CommissionsReport, TheMonitorSummaryAtItsColumns)
{
    SalesTabulation t;
    const CommissionTerms rex = terms(.1, .2, .3, .4, "Y");
    // Reads the journal and fills t without drawing; DrawCommissionsSummary then works from t
    // alone, so this order is required.
    TabulateCommissions(s, run, rex, t);
    RecordingCanvas canvas;
    // The font is set before the two measurements, because the column width and line height used
    // to turn positions back into columns and lines come from it.
    canvas.setFont(CanvasFont{QStringLiteral("Courier New"), 10});
    const double column = canvas.textWidth(QStringLiteral("0"));
    const double line = canvas.textHeight();
    DrawCommissionsSummary(canvas, rex, QStringLiteral("4/15/26"), t);
    const std::map<int, QString> lines = linesOf(
        canvas.document(), [column](const DrawnItem& i) { return int(std::lround(i.x / column)) + 1; },
        [line](const DrawnItem& i) { return int(std::lround(i.y / line)) + 1; });
    // The left column takes both reported sales, the right one only the sale paid at once: service
    // calls are 40 + 50 = 90 against 40, and total sales 220 + 80 = 300 against 220. The 40 of pay
    // code 4 is in neither.
    const std::map<int, QString> expected = {
        {2, "                   Commissions Report for Rex Moon"},
        {3, QString(33, ' ') + "4/15/26"},
        {6, "                               Totals                Totals"},
        {7, "                         (in work completed)    (in work paid for)"},
        {9, Row().at(1, "Merchandise Sold     ").endingAt(39, "100.00").endingAt(61, "100.00").text},
        {10, Row().at(1, "Parts Sold           ").endingAt(39, "20.00").endingAt(61, "20.00").text},
        {11, Row().at(1, "Service Calls Sold   ").endingAt(39, "90.00").endingAt(61, "40.00").text},
        {12, Row().at(1, "Additional Labor Sold").endingAt(39, "90.00").endingAt(61, "60.00").text},
        {13, QString(72, '-')},
        {14, Row().at(1, "Total Sales          ").endingAt(39, "300.00").endingAt(61, "220.00").text},
        {16, "                           Actual Earnings       Current Payables"},
        // 10 + 4 + 12 + 24 paid at once, 17.50 + 13.50 billed (the client's extra).
        {18, Row().at(1, "Total Commissions:   ").endingAt(39, "81.00").endingAt(61, "50.00").text},
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(CommissionsReport, ThePrintoutListsTheSectionsThenTheSummary)
{
    SalesTabulation t;
    const CommissionTerms rex = terms(.1, .2, .3, .4, "Y");
    std::shared_ptr<RecordedDocument> doc;
    // The printing asks for its canvas through this callback and then owns it. The recorded
    // document is shared out before the canvas is moved away, so it can still be read after the
    // canvas is gone.
    PrintCommissionsReport(s, run, rex, t, [&doc] {
        auto canvas = std::make_unique<RecordingCanvas>();
        doc = canvas->shared();
        return std::unique_ptr<Canvas>(std::move(canvas));
    });
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->ended);
    // The printout has a left margin of two columns, so a piece at twice the column width is
    // column 1; hence the - 1 here where the monitor's summary has + 1.
    const std::map<int, QString> lines = linesOf(
        *doc, [](const DrawnItem& i) { return int(std::lround(i.x / ReportColumnTwips)) - 1; },
        [](const DrawnItem& i) { return int(std::lround(i.y / ReportLineTwips)) + 1; });
    const QString dashes(93, '-');
    // The row is taken by value, so a job's line or an empty Row can be passed and extended. The
    // pieces start at column 71, past the job's last amount at 65, and the commission ends at 93,
    // the width of the dashes.
    const auto commission = [](Row row, const char* rate, const char* base, const char* amount) {
        return row.at(71, rate).endingAt(86, base).endingAt(93, amount).text;
    };
    // The return type is deduced as a plain Row, so the caller gets a copy and not a reference to
    // the temporary that the chain works on.
    const auto job = [](const char* start, const char* merch, const char* parts, const char* scall,
                        const char* labor, const char* total) {
        return Row()
            .at(1, start)
            .endingAt(33, merch)
            .endingAt(41, parts)
            .endingAt(49, scall)
            .endingAt(57, labor)
            .endingAt(65, total);
    };
    // A commission gets a line only when it is not zero, and the first one shares the job's own
    // line. Invoice 101 sold no merchandise or parts, so its line starts directly with the service
    // call at .350.
    const std::map<int, QString> expected = {
        {2, "                           Commissions Report for Rex Moon"},
        {3, QString(34, ' ') + "04/01/26 to 04/07/26"},
        {5, "Jobs Completed during the period and simultaneously paid for:            Commissions Applied:"},
        {6, dashes},
        {7, commission(job("040226 RM SMITH      00100", "100.00", "20.00", "40.00", "60.00", "220.00"), ".100 X",
                       "100.00 =", "10.00")},
        {8, commission(Row(), ".200 X", "20.00 =", "4.00")},
        {9, commission(Row(), ".300 X", "40.00 =", "12.00")},
        {10, commission(Row(), ".400 X", "60.00 =", "24.00")},
        // A job of four zero commissions: its line alone.
        {11, job("040426 RM ZERO       00102", "0.00", "0.00", "0.00", "0.00", "0.00").text},
        {13, "Jobs Completed during the period but billed for later payment:           Commissions Applied:"},
        {14, dashes},
        {15, commission(job("040326 RM AHS-JONES  00101", "0.00", "0.00", "50.00", "30.00", "80.00"), ".350 X",
                        "50.00 =", "17.50")},
        {16, commission(Row(), ".450 X", "30.00 =", "13.50")},
        // No final payments in the period: the heading and dashes stay.
        {18, "Jobs Completed and billed in prior periods, but paid in this:            Commissions Applied:"},
        {19, dashes},
        {22, "                                   Totals                    Totals"},
        {23, "                             (in work completed)        (in work paid for)"},
        {25, Row().at(1, "Merchandise Sold     ").endingAt(42, "100.00").endingAt(69, "100.00").text},
        {26, Row().at(1, "Parts Sold           ").endingAt(42, "20.00").endingAt(69, "20.00").text},
        {27, Row().at(1, "Service Calls Sold   ").endingAt(42, "90.00").endingAt(69, "40.00").text},
        {28, Row().at(1, "Additional Labor Sold").endingAt(42, "90.00").endingAt(69, "60.00").text},
        {29, QString(72, '-')},
        {30, Row().at(1, "Total Sales          ").endingAt(42, "300.00").endingAt(69, "220.00").text},
        {32, "                               Actual Earnings           Current Payables"},
        {34, Row().at(1, "Total Commissions:   ").endingAt(42, "81.00").endingAt(69, "50.00").text},
    };
    EXPECT_EQ(lines, expected);
    // Positions alone would not reveal a piece drawn in another font, so the name is checked on
    // each one.
    for (const DrawnItem& item : doc->texts())
        EXPECT_EQ(item.font.name, ReportPrinterFont);
}

// A listing long enough to fill the page puts the whole summary, headings to commission
// totals, on the next page: never "Total Commissions" alone at a page's top.
TEST_F(CommissionsReport, TheSummaryIsNeverSplitAcrossPages)
{
    const CommissionTerms rex = terms(.1, .2, .3, .4, "Y");
    // Each extra job sells merchandise only: one line of the listing, on pages of 60
    // lines. With none the report fits on a page; 30 bring the commission totals alone
    // onto a second page; 36 split the sales rows from the summary's headings.
    for (const int extra : {0, 30, 36}) {
        SCOPED_TRACE(extra);
        QList<QByteArray> sales{test::sale("040226", 100, 100, 20, 40, 60, 220, 1)};
        for (int i = 0; i < extra; ++i)
            sales.append(test::sale("040326", 200 + i, 10, 0, 0, 0, 10, 1));
        QFile out(s.paths.SlsJrnlPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(sales.join());
        // Closed by hand, because the report reads the journal while out is still in scope and
        // buffered records might not have reached the file.
        out.close();
        SalesTabulation t;
        std::shared_ptr<RecordedDocument> doc;
        // The run is built anew, since the fixture's record count of 7 does not fit this journal.
        PrintCommissionsReport(s, CommissionsRun{run.start, run.end, run.initials, int(sales.size())}, rex, t, [&doc] {
            auto canvas = std::make_unique<RecordingCanvas>();
            doc = canvas->shared();
            return std::unique_ptr<Canvas>(std::move(canvas));
        });
        ASSERT_TRUE(doc);
        const DrawnItem* heading = doc->findText(QStringLiteral("                                   Totals                    Totals"));
        const DrawnItem* totals = doc->findText(QStringLiteral("Total Commissions:   "));
        // Both pointers are checked before their pages are read, as a text that was not found
        // gives none.
        ASSERT_TRUE(heading && totals);
        EXPECT_EQ(heading->page, totals->page);
        // The last job line stays on the page before, or with the summary when all fit.
        const DrawnItem* lastJob = doc->findText(extra ? QStringLiteral("040326 RM SMITH      %1").arg(200 + extra - 1, 5, 10, QLatin1Char('0'))
                                                       : QStringLiteral("040226 RM SMITH      00100"));
        ASSERT_TRUE(lastJob);
        EXPECT_EQ(totals->page, extra ? 2 : 1);
        EXPECT_EQ(lastJob->page, 1);
    }
}

TEST_F(CommissionsReport, NoPrinterPrintsNothing)
{
    SalesTabulation t;
    // An empty pointer stands for having no printer. The report has to stop there, without drawing
    // through it and without turning to the station's own printing, which is what the empty list
    // shows.
    PrintCommissionsReport(s, run, terms(.1, .1, .1, .1, "N"), t, [] { return std::unique_ptr<Canvas>(); });
    EXPECT_TRUE(ts.printing.documents().isEmpty());
}

} // namespace
} // namespace wf
