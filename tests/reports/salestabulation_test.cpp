/*
 * Writes small sales journals and department assignments to a test station's files, then checks
 * how a date period is searched for, walked and summed up. A test calls journal() before find(),
 * walked() or tabulate(), because it sets the record count those three pass on. find() tries the
 * search alone, walked() lists the invoices a walk hands over, and tabulate() fills the fixture's
 * t, whose groups, columns and last entry the tests read. The sale() helper takes a month-day-year
 * date, an invoice number, four amounts, a total and a pay code.
 */
#include "reports/salestabulation.h"

#include "core/station.h"
#include "reports/salesjournalbytes.h"
#include "support/test_station.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace wf {
namespace {

using test::TestStation;

using test::sale;
using test::call;
using test::assignment;

// GoogleTest builds a new fixture for each test, so t and count start afresh there, while repeated
// tabulate() calls within one test reuse the same t. ts must stay declared before s, which refers
// into it.
class SalesJournalWalk : public ::testing::Test {
protected:
    TestStation ts;
    Station& s = ts.station();
    SalesTabulation t;

    // Replaces the whole journal, so a test can call it once per case. The records are joined
    // without separators, and the local QFile closes on return, which flushes the bytes before the
    // code under test reads them. A failed ASSERT leaves only this helper, with count still at its
    // earlier value.
    void journal(const QList<QByteArray>& records)
    {
        QFile out(s.paths.SlsJrnlPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(records.join());
        count = records.size();
    }
    // Leaves count alone, as that is the number of journal records, not of assignments.
    void departments(const QList<QByteArray>& records)
    {
        QFile out(s.paths.DeptAsndPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(records.join());
    }
    // The search is given a journal that is already open, so the file is opened and closed around
    // it; the walk and the tabulation are called without this step. The result is a record number
    // counted from 1.
    qint64 find(const QDate& start)
    {
        s.catalogue.OpenSalesJournalFile();
        SalesWalkFindings findings;
        const qint64 found = FindFirstSaleFromDate(s, start, count, findings);
        s.catalogue.CloseSalesJournalFile();
        return found;
    }
    SalesWalkFindings tabulate(const QDate& start, const QDate& end, const QString& department = QString())
    {
        return TabulateSalesPeriod(s, SalesPeriod{start, end, department, count}, t);
    }
    // The invoices a period walk takes, in order.
    QList<qint32> walked(const QDate& start, const QDate& end, const QString& department = QString())
    {
        QList<qint32> invoices;
        // The second callback empties the list, so invoices taken before it is called drop out of
        // the result instead of appearing twice.
        WalkSalesPeriod(
            s, SalesPeriod{start, end, department, count},
            [&](const SalesJournalEntry& e) { invoices.append(e.InvoiceNumber); }, [&] { invoices.clear(); });
        return invoices;
    }
    qint64 count = 0;
};

TEST_F(SalesJournalWalk, SearchFindsTheFirstRecordOnOrAfterTheStart)
{
    // Records 2 to 4 share 3 March, so a search that settled for the first match it hit could
    // return 3 or 4; the expected answer is 2.
    const QList<QByteArray> dated = {call("030126"), call("030326"), call("030326"), call("030326"),
                                     call("030526"), call("031026")};
    struct Case {
        QList<QByteArray> records;
        QDate start;
        qint64 expected;
    } cases[] = {
        {{}, QDate(2026, 3, 1), 1},                    // an empty journal
        {dated, QDate(2026, 2, 1), 1},                 // before the first record
        {dated, QDate(2026, 3, 1), 1},                 // on the first record
        {dated, QDate(2026, 3, 2), 2},                 // between: the next one
        {dated, QDate(2026, 3, 3), 2},                 // several on the start date: the first of them
        {dated, QDate(2026, 3, 10), 6},                // the last record
        {dated, QDate(2026, 3, 11), 7},                // after the last: count + 1
        {{call("010130"), call("060130")}, QDate(2030, 2, 1), 2},  // 2030, not 1930
    };
    for (const Case& c : cases) {
        journal(c.records);
        EXPECT_EQ(find(c.start), c.expected) << c.start.toString().toStdString();
    }
}

TEST_F(SalesJournalWalk, PeriodTakesItsRecordsAndStopsAfterTheEnd)
{
    journal({call("022826", 1), call("030126", 2), call("030126", 3), call("031526", 4), call("033126", 5),
             call("040126", 6), call("040226", 7)});
    // Both ends of a period belong to it: 1 to 31 March takes invoice 2 on its first day and
    // invoice 5 on its last, but not invoice 6 of 1 April.
    struct Case {
        QDate start, end;
        QList<qint32> invoices;
    } cases[] = {
        {QDate(2026, 3, 1), QDate(2026, 3, 31), {2, 3, 4, 5}},
        {QDate(2026, 1, 1), QDate(2026, 2, 28), {1}},
        {QDate(2026, 4, 2), QDate(2026, 4, 30), {7}},
        {QDate(2026, 5, 1), QDate(2026, 5, 31), {}},       // after the last record
        {QDate(2026, 3, 20), QDate(2026, 3, 10), {}},      // the start after the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(walked(c.start, c.end), c.invoices) << c.start.toString().toStdString();
}

TEST_F(SalesJournalWalk, ABilledSaleAddsItsImpliedTaxToTwoColumns)
{
    // The tax is not passed in but follows from the total: 100 + 20 goods and 40 + 60 labour make
    // 220.00 net, and 237.60 - 220.00 leaves 17.60. The labour ratio is 100 / 220, or 45.5 after
    // rounding.
    journal({sale("041026", 500, 100, 20, 40, 60, 237.60f, SalesJournalEntry::BilledAtCompletion)});
    const SalesWalkFindings f = tabulate(QDate(2026, 4, 1), QDate(2026, 4, 30));
    EXPECT_EQ(f.skipped, 0);
    // The total is given in single precision, so the difference is compared with a tolerance; the
    // texts below are rounded to cents and can be compared exactly.
    EXPECT_NEAR(t.BilledAtCompletion.Tax, 17.60, 0.001);
    EXPECT_EQ(t.BilledAtCompletion.Entries, 1);
    EXPECT_EQ(t.BilledAtCompletion.SCallEntries, 1);
    EXPECT_EQ(t.saleTaxText(), QStringLiteral("17.60"));
    for (const TabulationColumn* c : {&t.CompletedInPeriod, &t.CompletedButBilled}) {
        EXPECT_EQ(c->TaxText, QStringLiteral("17.60"));
        EXPECT_EQ(c->InvoiceTotalText, QStringLiteral("237.60"));
        EXPECT_EQ(c->NetSalesText, QStringLiteral("220.00"));
        EXPECT_EQ(c->GoodsText, QStringLiteral("120.00"));
        EXPECT_EQ(c->LaborTotalText, QStringLiteral("100.00"));
        EXPECT_EQ(c->InvoiceCountText, QStringLiteral("1"));
        EXPECT_EQ(c->AvgPerInvoiceText, QStringLiteral("220.00"));
        EXPECT_EQ(c->LaborRatioText, QStringLiteral("45.5"));
    }
    // A billed sale brings in no payment, so both paid columns stay at zero, and averages and
    // ratios that would divide by zero read N/A.
    for (const TabulationColumn* c : {&t.PaidInPeriod, &t.PrevDoneNowPaid}) {
        EXPECT_EQ(c->TaxText, QStringLiteral("0.00"));
        EXPECT_EQ(c->InvoiceCountText, QStringLiteral("0"));
        EXPECT_EQ(c->AvgPerSCallText, QStringLiteral("N/A"));
        EXPECT_EQ(c->AvgPerInvoiceText, QStringLiteral("N/A"));
        EXPECT_EQ(c->LaborRatioText, QStringLiteral("N/A"));
    }
}

TEST_F(SalesJournalWalk, PayCodesFillTheirGroupsAndTheRatiosTheirPictures)
{
    // The third amount is the service call and counts as labour with the fourth. Codes 1 and 3
    // feed groups of entries, while 4, 5 and 6 each add the sale's total to one plain sum: 50, 20
    // and 12.5.
    journal({
        sale("041026", 1, 1000, 0, 1.20f, 3.40f, 1004.60f, 1),  // labour 4.60 of 1004.60: .5 %
        sale("041026", 2, 0, 0, -15, 0, -15, 3),                // a negative call counts
        sale("041026", 3, 0, 0, 0, 80, 80, 3),                  // a zero call does not
        sale("041026", 4, 0, 0, 0, 0, 50, 4),
        sale("041026", 5, 0, 0, 0, 0, 20, 5),
        sale("041026", 6, 0, 0, 0, 0, 12.5f, 6),
        sale("041026", 7, 9, 9, 9, 9, 99, 0),
        sale("041026", 8, 9, 9, 9, 9, 99, 7, "ZZ", "LASTONE"),
    });
    tabulate(QDate(2026, 4, 10), QDate(2026, 4, 10));
    EXPECT_EQ(t.PaidAtCompletion.Entries, 1);
    EXPECT_EQ(t.FinalPayments.Entries, 2);
    EXPECT_EQ(t.FinalPayments.SCallEntries, 1);
    EXPECT_FLOAT_EQ(t.BadDebtTotal, 50);
    EXPECT_FLOAT_EQ(t.DiscountTotal, 20);
    EXPECT_DOUBLE_EQ(t.FundsWrittenOffTotal, 12.5);
    // A ratio below one is shown without a leading zero: 4.60 / 1004.60 is about 0.46 %, which
    // rounds to ".5".
    EXPECT_EQ(t.CompletedInPeriod.LaborRatioText, QStringLiteral(".5"));
    EXPECT_EQ(t.PrevDoneNowPaid.LaborRatioText, QStringLiteral("100.0"));
    EXPECT_EQ(t.PrevDoneNowPaid.SCallCountText, QStringLiteral("1"));
    // The two final payments come to -15 + 80 = 65, divided by the one entry with a service call,
    // not by the two invoices.
    EXPECT_EQ(t.PrevDoneNowPaid.AvgPerSCallText, QStringLiteral("65.00"));
    // Completed and final payments together: 1004.60 - 15 + 80 = 1069.60. The sums of codes 4 to 6
    // stay out of it.
    EXPECT_EQ(t.PaidInPeriod.InvoiceTotalText, QStringLiteral("1,069.60"));
    // Pay codes 0 and 7 change only the entry taken last.
    EXPECT_EQ(t.SaleTech, QStringLiteral("ZZ"));
    // The customer keeps its padding, here three blanks after seven letters, so a comparison must
    // include them.
    EXPECT_EQ(t.SaleCustomer, QStringLiteral("LASTONE   "));
    EXPECT_EQ(t.SalePayCode, 7);
    EXPECT_EQ(t.CompletedInPeriod.InvoiceCountText, QStringLiteral("1"));
}

TEST_F(SalesJournalWalk, ADepartmentLeavesOutOtherAndUnassignedInvoices)
{
    journal({call("041026", 100), call("041026", 101), call("041126", 102), call("041226", 103),
             call("041226", 104)});
    // Invoice 101 has no assignment, and 104 has a code one letter longer than the one asked for,
    // which guards against matching by prefix.
    departments({assignment(100, "APPLNCS"), assignment(102, "appLncs"), assignment(103, "HVAC"),
                 assignment(104, "APPLNCSX")});
    // The department is passed as a code followed by its description; just the code decides,
    // whatever its case, so "Applncs" matches both "APPLNCS" and "appLncs".
    EXPECT_EQ(walked(QDate(2026, 4, 1), QDate(2026, 4, 30), QStringLiteral("Applncs  Appliances      ")),
              (QList<qint32>{100, 102}));
    EXPECT_EQ(walked(QDate(2026, 4, 1), QDate(2026, 4, 30), QStringLiteral("HVAC    Heating")),
              (QList<qint32>{103}));
    // Without a department the assignments play no part, and the unassigned invoice 101 is taken
    // too.
    EXPECT_EQ(walked(QDate(2026, 4, 1), QDate(2026, 4, 30)), (QList<qint32>{100, 101, 102, 103, 104}));
}

TEST_F(SalesJournalWalk, BadRecordsAreSkippedAndCounted)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    journal({call("040126", 1), call("04X126", 2), call("043126", 3), call("0402  ", 4), call("040326", 5),
             sale("040326", 6, nan, 0, 0, 0, 10, 1), sale("040426", 7, 0, 0, 0, 0, inf, 1), call("040526", 8),
             call("050126", 9)});
    const SalesWalkFindings f = tabulate(QDate(2026, 4, 2), QDate(2026, 4, 30));
    // The three dates that are none (04X126, 31 April, "0402  ") between the last
    // record before the period and its first, and the two amounts that are no number.
    EXPECT_EQ(f.skipped, 5);
    EXPECT_FALSE(f.outOfOrder);
    // Invoices 5 and 8 remain. Invoices 6 and 7 have good dates inside the period, but a single
    // amount that is no finite number leaves out the whole record, in the plain walk below as
    // well.
    EXPECT_EQ(t.PaidAtCompletion.Entries, 2);
    EXPECT_EQ(walked(QDate(2026, 4, 2), QDate(2026, 4, 30)), (QList<qint32>{5, 8}));
    EXPECT_NE(SalesWalkNotice(f).indexOf(QStringLiteral("5 records")), -1);
}

TEST_F(SalesJournalWalk, ACorrectedDateStillCounts)
{
    // Record 3 was dated back into November after December's entries were made.
    journal({call("120126", 1), call("120226", 2), call("110526", 3), call("120326", 4), call("120426", 5)});
    // A walk cannot simply stop at the first date past the end: for November, record 1 is already
    // too late, yet record 3 belongs to the period. For December the stray record must be passed
    // over without ending the walk.
    struct Case {
        QDate start, end;
        QList<qint32> invoices;
    } cases[] = {
        {QDate(2026, 11, 1), QDate(2026, 11, 30), {3}},
        {QDate(2026, 12, 1), QDate(2026, 12, 31), {1, 2, 4, 5}},
        {QDate(2026, 12, 2), QDate(2026, 12, 3), {2, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(walked(c.start, c.end), c.invoices) << c.start.toString().toStdString();
    const SalesWalkFindings f = tabulate(QDate(2026, 12, 2), QDate(2026, 12, 3));
    EXPECT_TRUE(f.outOfOrder);
    EXPECT_EQ(t.PaidAtCompletion.Entries, 2);
    EXPECT_NE(SalesWalkNotice(f).indexOf(QStringLiteral("not in date order")), -1);
}

TEST_F(SalesJournalWalk, TabulatingFromTheStoredBytesEqualsTakingEachDecodedEntry)
{
    // The period tabulation reads amounts in place; taking each entry the walk decodes
    // must give the same sums, counts, texts and entry taken last.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The amounts include fractions that single precision cannot hold exactly, so a different
    // rounding or order of adding could show up in the comparisons below.
    journal({sale("041026", 100, 12.25f, 3.5f, 59, 45, 128.13f, 1, "AB", "FIRST"),
             sale("041026", 101, 0, 80, -15, 22.5f, 93.1f, 2, "CD", "SECOND"),
             sale("041126", 102, 1, 2, 3, 4, 10.7f, 3), sale("041126", 103, 0, 0, 0, 0, 40, 4),
             sale("041226", 104, nan, 0, 0, 0, 5, 1), sale("041226", 105, 0, 0, 0, 0, 7.5f, 5),
             sale("041326", 106, 5, 5, 5, 5, 21.4f, 6), sale("041326", 107, 9, 9, 9, 9, 99, 7, "EF", "LAST")});
    departments({assignment(100, "HVAC"), assignment(102, "HVAC"), assignment(104, "HVAC"), assignment(106, "HVAC")});
    for (const QString& department : {QString(), QStringLiteral("HVAC    Heating")}) {
        // A new tabulation for each department, cleared before the walk and again whenever the
        // walk calls its second callback, so no entry is added twice.
        SalesTabulation byEntry;
        ClearSalesTabulation(byEntry);
        WalkSalesPeriod(
            s, SalesPeriod{QDate(2026, 4, 1), QDate(2026, 4, 30), department, count},
            [&](const SalesJournalEntry& e) { TabulateSale(byEntry, e); }, [&] { ClearSalesTabulation(byEntry); });
        FinishSalesTabulation(byEntry);
        const SalesWalkFindings f = tabulate(QDate(2026, 4, 1), QDate(2026, 4, 30), department);
        // Invoice 104 holds the NaN and belongs to HVAC, so one record is skipped with and without
        // the department.
        EXPECT_EQ(f.skipped, 1);
        EXPECT_EQ(t.SaleTech, byEntry.SaleTech);
        EXPECT_EQ(t.SaleCustomer, byEntry.SaleCustomer);
        EXPECT_EQ(t.SalePayCode, byEntry.SalePayCode);
        EXPECT_EQ(t.saleTotalText(), byEntry.saleTotalText());
        for (const auto& [group, other] : {std::pair{&t.PaidAtCompletion, &byEntry.PaidAtCompletion},
                                           std::pair{&t.BilledAtCompletion, &byEntry.BilledAtCompletion},
                                           std::pair{&t.FinalPayments, &byEntry.FinalPayments}}) {
            EXPECT_EQ(group->Entries, other->Entries);
            EXPECT_EQ(group->SCallEntries, other->SCallEntries);
            // Compared without tolerance: both ways must arrive at the very same double.
            EXPECT_EQ(group->Total, other->Total);
            EXPECT_EQ(group->Tax, other->Tax);
        }
        EXPECT_EQ(t.BadDebtTotal, byEntry.BadDebtTotal);
        EXPECT_EQ(t.DiscountTotal, byEntry.DiscountTotal);
        EXPECT_EQ(t.FundsWrittenOffTotal, byEntry.FundsWrittenOffTotal);
        EXPECT_EQ(t.CompletedInPeriod.NetSalesText, byEntry.CompletedInPeriod.NetSalesText);
        EXPECT_EQ(t.PaidInPeriod.LaborRatioText, byEntry.PaidInPeriod.LaborRatioText);
    }
    // These last checks see the HVAC pass, which used the same t as the pass before. Invoice 100
    // is in both, so a t that was not cleared in between would show 2 paid entries instead of 1.
    EXPECT_EQ(t.SaleTech, QStringLiteral("RM"));  // the department's last entry, 106
    EXPECT_EQ(t.FundsWrittenOffTotal, double(21.4f));
    EXPECT_EQ(t.PaidAtCompletion.Entries, 1);
}

TEST_F(SalesJournalWalk, AnEmptyPeriodGivesZerosAndNotAvailable)
{
    // The only record lies before the period, so nothing is taken, but nothing is wrong either and
    // the notice stays empty.
    journal({call("010126", 1)});
    const SalesWalkFindings f = tabulate(QDate(2026, 4, 1), QDate(2026, 4, 30));
    EXPECT_TRUE(SalesWalkNotice(f).isEmpty());
    for (const TabulationColumn* c : {&t.CompletedInPeriod, &t.PaidInPeriod, &t.CompletedButBilled, &t.PrevDoneNowPaid}) {
        EXPECT_EQ(c->NetSalesText, QStringLiteral("0.00"));
        EXPECT_EQ(c->SCallCountText, QStringLiteral("0"));
        EXPECT_EQ(c->AvgPerSCallText, QStringLiteral("N/A"));
        EXPECT_EQ(c->LaborRatioText, QStringLiteral("N/A"));
    }
}

} // namespace
} // namespace wf
