// The business reports' sales tabulation over 1,000,000 sales-journal entries dated in
// order over five years, with 300,000 department assignments: a plain read() of the
// journal, the whole journal tabulated (as a share of the plain read; target 25 % or
// more), one month (target under 10 ms), the whole journal for one department
// (target under 1 s) and the commissions walk of the journal's technician over the
// whole journal (as a share of the plain read; target 25 % or more), and the
// technicians' revenue of 30 technicians over the whole journal (as a share of the
// plain read; target 25 % or more).

#include "benchstation.h"
#include "journalfixtures.h"

#include "files/departments.h"
#include "reports/commissions.h"
#include "reports/revenuereport.h"
#include "reports/salestabulation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

constexpr qint64 Records = 1'000'000;
constexpr qint64 Assigned = 300'000;
// Five times 365 days, without the leap day of 2024, so the last entry falls on December 30, 2026.
constexpr int Days = 5 * 365;
const QDate FirstDay(2022, 1, 1);

// Each code is filled up with blanks to eight characters; the department asked for in main starts
// with the same eight.
const char* const Codes[] = {"APPLNCS ", "HVAC    ", "PLUMBING"};

// The figures checked at the end of main follow from this fixture: the day spread, the single
// technician and the cycle of six pay codes. Change one of them and those checks must change too.
bool writeJournal(const QString& path)
{
    return wf::bench::WriteRecordsFixture(path, Records, [](qint64 n) {
        wf::SalesJournalEntry e;
        // Multiplying before dividing spreads the entries evenly and in date order, about 548 to a
        // day: n = 1 to 548 fall on the first day and n = 549 on the second.
        e.DateRecorded = FirstDay.addDays((n - 1) * Days / Records).toString(QStringLiteral("MMddyy"));
        e.Technician = QStringLiteral("RM");
        e.CustomerName = QStringLiteral("CUST%1").arg(n % 5000);
        // Invoice numbers rise with the entries, which lets writeAssignments pick its invoices by
        // arithmetic alone.
        e.InvoiceNumber = qint32(10000 + n);
        e.MerchandiseSold = float(n % 90);
        e.PartsSold = float(n % 200);
        e.SCallSold = n % 4 == 0 ? 0 : 59;
        e.LaborSold = 45;
        e.TotalSale = (e.MerchandiseSold + e.PartsSold + e.SCallSold + e.LaborSold) * 1.07f;
        // The codes go 2, 3, 4, 5, 6, 1 and round again, so each is on about a sixth of the
        // entries.
        e.PayCode = qint16(n % 6 + 1);
        return e.toRecord();
    });
}

// Three invoices of every ten, in ascending order, each in one of three departments.
bool writeAssignments(const QString& path)
{
    return wf::bench::WriteRecordsFixture(path, Assigned, [](qint64 n) {
        // n = 1, 2, 3 give invoices 10001, 10002, 10003 and n = 4 goes on at 10011. The last, n =
        // 300,000, gives 1009993, still within the journal's invoices, which end at 1010000.
        const qint64 invoice = 10000 + (n - 1) / 3 * 10 + (n - 1) % 3 + 1;
        wf::DepartmentAssignment a;
        a.InvoiceNumber = qint32(invoice);
        // Three neighbouring invoices leave three different remainders, so each group puts one
        // invoice in each department: 10001 in PLUMBING, 10002 in APPLNCS, 10003 in HVAC. That
        // makes 100,000 for each.
        a.Code = QString::fromLatin1(Codes[invoice % 3]);
        return a.toRecord();
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    wf::bench::BenchStation bench;
    wf::Station& station = bench.station;
    QDir folder(bench.folder.path());
    station.paths.SlsJrnlPath = folder.filePath(QStringLiteral("SlsJrnl"));
    station.paths.DeptAsndPath = folder.filePath(QStringLiteral("DeptAsnd"));
    station.paths.DeptListPath = folder.filePath(QStringLiteral("DeptList"));
    if (!writeJournal(station.paths.SlsJrnlPath) || !writeAssignments(station.paths.DeptAsndPath))
        return 1;
    const qint64 bytes = Records * wf::SalesJournalEntry::Length;

    // The buffer is allocated before the timing, so the plain read is not charged for it.
    std::vector<char> buffer(size_t(QFileInfo(station.paths.SlsJrnlPath).size()));
    const double plain = wf::bench::BestOf(5, [&] { wf::bench::ReadWhole(station.paths.SlsJrnlPath, buffer); });
    std::printf("plain read() of SlsJrnl, %lld entries: %.1f ms (%.0f MB/s)\n", static_cast<long long>(Records),
                plain / 1e3, bytes / plain);

    // One tabulation is filled by every walk below, so each count has to be copied out before the
    // next walk replaces it.
    wf::SalesTabulation t;
    wf::SalesWalkFindings whole;
    // The end lies ten days beyond the five years, so no entry falls outside the period.
    const wf::SalesPeriod all{FirstDay, FirstDay.addDays(Days + 10), QString(), Records};
    const double wholeTime = wf::bench::BestOf(5, [&] { whole = wf::TabulateSalesPeriod(station, all, t); });
    const qint32 wholeEntries = t.CompletedInPeriod.InvoiceCount;
    std::printf("whole journal tabulated: %.1f ms, %.1f %% of the plain read (target 25 %% or more)\n",
                wholeTime / 1e3, 100 * plain / wholeTime);

    wf::SalesWalkFindings month;
    // March 2024 begins near entry 432,900, and its 31 days hold about 17,000 entries. Hundreds of
    // thousands of entries lie on either side, so reading through from one end would show in the
    // time.
    const wf::SalesPeriod march{QDate(2024, 3, 1), QDate(2024, 3, 31), QString(), Records};
    const double monthTime = wf::bench::BestOf(5, [&] { month = wf::TabulateSalesPeriod(station, march, t); });
    const qint32 monthEntries = t.CompletedInPeriod.InvoiceCount;
    std::printf("one month (March 2024, %d completed sales): %.2f ms (target under 10 ms)\n", monthEntries,
                monthTime / 1e3);

    wf::SalesWalkFindings department;
    const wf::SalesPeriod hvac{all.start, all.end, QStringLiteral("HVAC    Heating and cooling"), Records};
    const double departmentTime =
        wf::bench::BestOf(3, [&] { department = wf::TabulateSalesPeriod(station, hvac, t); });
    const qint32 departmentEntries = t.CompletedInPeriod.InvoiceCount;
    std::printf("whole journal for one department (%d completed sales): %.1f ms (target under 1 s)\n",
                departmentEntries, departmentTime / 1e3);

    wf::SalesWalkFindings commissions;
    const wf::CommissionTerms terms{QStringLiteral("Rex Moon"), 0.1, 0.15, 0.3, 0.4, QStringLiteral("Y")};
    // RM is the technician on every entry, so this walk must count as many completed sales as the
    // whole journal's did.
    const wf::CommissionsRun run{all.start, all.end, QStringLiteral("RM"), Records};
    const double commissionsTime =
        wf::bench::BestOf(5, [&] { commissions = wf::TabulateCommissions(station, run, terms, t); });
    const qint32 commissionEntries = t.CompletedInPeriod.InvoiceCount;
    std::printf("commissions of one technician over the whole journal: %.1f ms, %.1f %% of the plain read (target "
                "25 %% or more)\n",
                commissionsTime / 1e3, 100 * plain / commissionsTime);

    // Thirty technicians, the journal's own among them.
    QStringList techs;
    // RM takes place 17 in the list; the others get made-up pairs from AA to DB that are not in
    // the journal. The loop's t hides the tabulation only inside the loop.
    for (int t = 0; t < 30; ++t)
        techs << (t == 17 ? QStringLiteral("RM") : QStringLiteral("%1%2").arg(QChar('A' + t % 26)).arg(QChar('A' + t / 26)));
    wf::RevenueReportData revenue;
    const double revenueTime =
        wf::bench::BestOf(5, [&] { revenue = wf::GatherRevenue(station, all.start, all.end, Records, techs); });
    std::printf("revenue of 30 technicians over the whole journal: %.1f ms, %.1f %% of the plain read (target 25 %% "
                "or more)\n",
                revenueTime / 1e3, 100 * plain / revenueTime);

    // Block 0 covers all the sales and the technicians follow in list order, so RM, at place 17,
    // is block 18; both must hold 333,333 tickets. Of HVAC's 100,000 invoices 33,333 have pay code
    // 1 and the rest code 4, so the department's figure also tests which codes count as completed.
    // The commission is read from t itself, which is right only while TabulateCommissions is the
    // last to fill it.
    const bool sound = revenue.blocks.size() == 31 && revenue.blocks[0].tickets == Records / 3 &&
                       revenue.blocks[18].tickets == Records / 3 && !revenue.findings.outOfOrder &&
                       commissionEntries == Records / 3 && t.CompletedInPeriod.Commission > 0 &&
                       !commissions.outOfOrder && !whole.outOfOrder && !month.outOfOrder && !department.outOfOrder && whole.skipped == 0 &&
                       wholeEntries == Records / 3 && monthEntries > 0 && departmentEntries == Assigned / 3 / 3;
    if (!sound) {
        std::fprintf(stderr, "the tabulation did not give what the journal holds\n");
        return 1;
    }
    return bench.dialogs.shown == 0 ? 0 : 1;
}
