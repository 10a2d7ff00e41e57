/*
 * Finds the sales journal's records for a period, adds their amounts up by pay code and derives
 * the report's four columns from the sums. One template, walkPeriod, does the reading for each
 * public walk: a binary search finds the first record, a scan goes on from there, and a date that
 * runs backwards makes it start over on the whole journal. Because of that second pass, whatever a
 * caller has gathered must be dropped when `restart` is called. The tabulation is filled in a
 * fixed order: cleared, given the entries one at a time, then finished, and the column texts exist
 * only after the last step.
 */
#include "reports/salestabulation.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/dates.h"
#include "core/format.h"
#include "core/openforscope.h"
#include "core/station.h"
#include "core/text.h"
#include "files/departments.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/environment.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace wf {

namespace {

const QString AmountPicture = QStringLiteral("##,##0.00");
// Used for a single entry's merchandise only; the merchandise row of the columns is made with
// AmountPicture like the other rows.
const QString MerchPicture = QStringLiteral("##,###0.00");
const QString AveragePicture = QStringLiteral("##0.00");
const QString RatioPicture = QStringLiteral("##.0");
const QString NotAvailable = QStringLiteral("N/A");

QString amountText(double value)
{
    return FormatNumber(value, AmountPicture);
}

// Adds the sale held in the tabulation's Sale fields to one group, so those fields, the tax
// included, must be set before the call. An entry with a service-call amount of zero counts as an
// invoice but not as a service call.
void addSale(PayCodeTotals& group, const SalesTabulation& t)
{
    if (t.SaleSCall != 0)
        ++group.SCallEntries;
    ++group.Entries;
    group.Merch += t.SaleMerch;
    group.Parts += t.SaleParts;
    group.SCall += t.SaleSCall;
    group.Labor += t.SaleLabor;
    group.Tax += t.SaleTax;
    group.Total += t.SaleTotal;
}

// Starts from an empty column, so finishing a tabulation twice does not double its figures.
// Without `commission` the column's commission stays 0.
void sumGroups(TabulationColumn& column, std::initializer_list<const PayCodeTotals*> groups, bool commission)
{
    column = TabulationColumn();
    for (const PayCodeTotals* g : groups) {
        column.Merch += g->Merch;
        column.Parts += g->Parts;
        column.SCall += g->SCall;
        column.Labor += g->Labor;
        column.Tax += g->Tax;
        column.InvoiceTotal += g->Total;
        if (commission)
            column.Commission += g->Commission;
        column.SCallCount += g->SCallEntries;
        column.InvoiceCount += g->Entries;
    }
}

void finishColumn(TabulationColumn& c, bool commission)
{
    // The derived rows come first because the averages and the ratio divide by or into them. For
    // an invoice total of 1,060 with 60 tax, net sales are 1,000; with 400 of labor in all the
    // ratio is 40.0.
    c.Goods = c.Merch + c.Parts;
    c.LaborTotal = c.SCall + c.Labor;
    c.NetSales = c.InvoiceTotal - c.Tax;
    c.SCallCountText = QString::number(c.SCallCount);
    c.InvoiceCountText = QString::number(c.InvoiceCount);
    // The whole of net sales is divided, goods included, not just the service-call amounts: 1,000
    // of net sales over 4 service calls gives 250.00.
    c.AvgPerSCallText = c.SCallCount != 0 ? FormatNumber(double(c.NetSales) / c.SCallCount, AveragePicture)
                                          : NotAvailable;
    c.AvgPerInvoiceText = c.InvoiceCount != 0 ? FormatNumber(double(c.NetSales) / c.InvoiceCount, AveragePicture)
                                              : NotAvailable;
    c.LaborRatioText = c.NetSales != 0 ? FormatNumber(100.0 * c.LaborTotal / c.NetSales, RatioPicture) : NotAvailable;
    c.MerchText = amountText(c.Merch);
    c.PartsText = amountText(c.Parts);
    c.SCallText = amountText(c.SCall);
    c.LaborText = amountText(c.Labor);
    c.TaxText = amountText(c.Tax);
    c.InvoiceTotalText = amountText(c.InvoiceTotal);
    c.GoodsText = amountText(c.Goods);
    c.LaborTotalText = amountText(c.LaborTotal);
    c.NetSalesText = amountText(c.NetSales);
    c.CommissionText = commission ? amountText(c.Commission) : QString();
}

} // namespace

QString SalesTabulation::saleMerchText() const { return FormatNumber(SaleMerch, MerchPicture); }
QString SalesTabulation::salePartsText() const { return amountText(SaleParts); }
QString SalesTabulation::saleSCallText() const { return amountText(SaleSCall); }
QString SalesTabulation::saleLaborText() const { return amountText(SaleLabor); }
QString SalesTabulation::saleTaxText() const { return amountText(SaleTax); }
QString SalesTabulation::saleTotalText() const { return amountText(SaleTotal); }

// A fresh object replaces everything at once: the last sale, the groups, the write-offs, the
// columns and their texts.
void ClearSalesTabulation(SalesTabulation& tabulation)
{
    tabulation = SalesTabulation();
}

namespace {

// TabulateSale without the entry's texts, which only the entry taken last keeps.
void tabulateAmounts(SalesTabulation& t, const SalesJournalEntry::Amounts& entry)
{
    // The entry is copied into the Sale fields first, since addSale reads it from there and not
    // from its arguments.
    t.SaleMerch = entry.MerchandiseSold;
    t.SaleParts = entry.PartsSold;
    t.SaleSCall = entry.SCallSold;
    t.SaleLabor = entry.LaborSold;
    t.SaleTotal = entry.TotalSale;
    t.SalePayCode = entry.PayCode;
    // Tax is no amount of its own in the entry; it is what the total holds beyond the four parts.
    // A total of 106 with 60 merchandise, 20 parts and 20 labor leaves 6. The sum is done in
    // floats, so a tiny remainder can stay where no tax was charged.
    t.SaleTax = t.SaleTotal - (((t.SaleMerch + t.SaleParts) + t.SaleSCall) + t.SaleLabor);
    switch (t.SalePayCode) {
    case SalesJournalEntry::PaidAtCompletion:
        addSale(t.PaidAtCompletion, t);
        break;
    case SalesJournalEntry::BilledAtCompletion:
        addSale(t.BilledAtCompletion, t);
        break;
    case SalesJournalEntry::FinalPayment:
        addSale(t.FinalPayments, t);
        break;
    // Write-offs and discounts add to a single total each. They join no group, so they change
    // neither the columns nor the invoice counts.
    case SalesJournalEntry::BadDebtWriteOff:
        t.BadDebtTotal += t.SaleTotal;
        break;
    case SalesJournalEntry::Discount:
        t.DiscountTotal += t.SaleTotal;
        break;
    case SalesJournalEntry::FundsWriteOff:
        t.FundsWrittenOffTotal += double(t.SaleTotal);
        break;
    // An entry with another pay code still becomes the sale taken last, but adds to no sum.
    default:
        break;
    }
}

} // namespace

void TabulateSale(SalesTabulation& t, const SalesJournalEntry& entry)
{
    t.SaleTech = entry.Technician;
    t.SaleCustomer = entry.CustomerName;
    // The braces fill Amounts by position, so their order has to follow the order of its members.
    tabulateAmounts(t, {entry.MerchandiseSold, entry.PartsSold, entry.SCallSold, entry.LaborSold, entry.TotalSale,
                        entry.PayCode});
}

// The groups are shared out so that columns overlap on purpose. With 100 paid at completion, 50
// billed and 30 in final payments, the columns are 150, 130, 50 and 30; the first less the second,
// 20, is the change in receivables the summary shows. Commissions must be in the groups before
// this call to reach the first two columns.
void FinishSalesTabulation(SalesTabulation& t)
{
    sumGroups(t.CompletedInPeriod, {&t.PaidAtCompletion, &t.BilledAtCompletion}, true);
    sumGroups(t.PaidInPeriod, {&t.PaidAtCompletion, &t.FinalPayments}, true);
    sumGroups(t.CompletedButBilled, {&t.BilledAtCompletion}, false);
    sumGroups(t.PrevDoneNowPaid, {&t.FinalPayments}, false);
    finishColumn(t.CompletedInPeriod, true);
    finishColumn(t.PaidInPeriod, true);
    finishColumn(t.CompletedButBilled, false);
    finishColumn(t.PrevDoneNowPaid, false);
}

namespace {

using namespace salesjournal;

// The day numbers of stored dates, with the last text read kept: a journal's
// neighbouring entries mostly share their day.
class RecordDays {
public:
    // Lies below the day number of every date, so it also serves as the starting value for
    // "previous day": the first dated record can never seem to go backwards.
    static constexpr qint64 NoDay = std::numeric_limits<qint64>::min();

    explicit RecordDays(int currentYear) : year_(currentYear) {}
    // A record begins with its date, and only those bytes are compared. The text is parsed again
    // just when it differs from the last one; an unreadable date is remembered as NoDay in the
    // same way. The bytes are copied, so the record need not outlive the call.
    qint64 dayOf(QByteArrayView record)
    {
        if (std::memcmp(record.data(), last_, SalesJournalEntry::DateWidth) != 0) {
            std::memcpy(last_, record.data(), SalesJournalEntry::DateWidth);
            const QDate day = StoredMmddyyDate(record.first(SalesJournalEntry::DateWidth), year_);
            lastDay_ = day.isValid() ? day.toJulianDay() : NoDay;
        }
        return lastDay_;
    }

private:
    int year_;
    char last_[SalesJournalEntry::DateWidth] = {};
    qint64 lastDay_ = NoDay;
};

// One NaN or infinity added to a sum would spoil it for the rest of the report, so a record with
// such an amount is kept out whole.
bool amountsAreNumbers(const SalesJournalEntry::Amounts& e)
{
    return std::isfinite(e.MerchandiseSold) && std::isfinite(e.PartsSold) && std::isfinite(e.SCallSold) &&
           std::isfinite(e.LaborSold) && std::isfinite(e.TotalSale);
}

int currentYearOf(const Station& station)
{
    return station.env.clock->today().year();
}

// DeptAsnd held for one walk: the invoice numbers in file order and whether each
// record names the department asked for. The look-up is GetDepartmentForInvoice's
// (the first record not below the invoice, which must then be the invoice's) over the
// records read once, so the walk asks the system nothing per entry.
class DepartmentFilter {
public:
    DepartmentFilter(Station& station, const QString& department)
    {
        // The name is cut to the width of a stored code, or a longer one could never equal it.
        const QString wanted = department.left(departments::CodeWidth);
        Catalogue& files = station.catalogue;
        OpenForScope open(files, departments::DeptAsnd, [&files] { files.OpenDepartmentFiles(); },
                          [&files] { files.CloseDepartmentFiles(); });
        for (BlockScan scan(files, departments::DeptAsnd); scan.next();) {
            const DepartmentAssignment a = DepartmentAssignment::fromRecord(scan.recordBytes());
            // The two lists grow together and share their index; passes() relies on that.
            invoices_.push_back(a.InvoiceNumber);
            matches_.push_back(EqualsNoCase(a.Code, wanted) ? 1 : 0);
        }
    }

    // Finds the first position whose invoice number is not below the one asked for, which needs
    // the file to be in ascending order. For 105 among 100, 105, 105, 110 it ends at index 1, so
    // of duplicates the first decides. An invoice that is not there fails the test.
    bool passes(qint32 invoice) const
    {
        size_t lo = 0;
        size_t hi = invoices_.size();
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            if (invoices_[mid] < invoice)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo < invoices_.size() && invoices_[lo] == invoice && matches_[lo];
    }

private:
    std::vector<qint32> invoices_;
    std::vector<char> matches_;
};

// A department of blanks only means no filter, not a department with a blank name.
bool noDepartment(const QString& department)
{
    return TrimBlanks(department).isEmpty();
}

} // namespace

// Halves the range between `low`, which is 0 or a record dated before the start, and `high`, which
// is count + 1 or a place from which the next dated record is not before the start. With five
// records dated the 1st, 2nd, 3rd, 3rd and 5th and a start on the 3rd, it tries 3, 1 and 2 and
// returns 3. An empty journal gives 1 without a probe.
qint64 FindFirstSaleFromDate(Station& station, const QDate& start, qint64 count, SalesWalkFindings& findings)
{
    const Catalogue& files = station.catalogue;
    RecordDays days(currentYearOf(station));
    const qint64 wanted = start.toJulianDay();
    // The probes' days by record number: a search over a journal in date order sees
    // them rise with the record number.
    std::vector<std::pair<qint64, qint64>> probes;
    const auto dayAt = [&](qint64 record) { return days.dayOf(QByteArrayView(files.getRecord(SlsJrnl, record))); };
    qint64 low = 0;
    qint64 high = count + 1;
    while (high - low >= 2) {
        const qint64 mid = low + (high - low) / 2;
        // A record without a readable date stands for the next one that has one.
        qint64 probe = mid;
        // The look ahead stops short of `high`, as what lies from there on is already decided.
        qint64 day = dayAt(probe);
        while (day == RecordDays::NoDay && probe + 1 < high)
            day = dayAt(++probe);
        if (day != RecordDays::NoDay)
            probes.emplace_back(probe, day);
        // `high` goes back to `mid` and not to `probe`, since the records between them have no
        // date to tell them apart. On the other side `low` can move right up to `probe`. Either
        // way the range shrinks, so the loop ends.
        if (day == RecordDays::NoDay || day >= wanted)
            high = mid;
        else
            low = probe;
    }
    // Probes are made in jumping order, so they are sorted by record number before neighbours are
    // compared. Record 8 on 5 March and record 12 on 2 March would set the flag. Only probed
    // records are seen here; the walk checks the stretch it reads itself.
    std::sort(probes.begin(), probes.end());
    for (size_t i = 1; i < probes.size(); ++i)
        if (probes[i].second < probes[i - 1].second)
            findings.outOfOrder = true;
    return high;
}

namespace {

// WalkSalesPeriod over the stored records: `take` gets each record that counts with its
// record number and its amounts, read in place; nothing else of the record is decoded
// unless `take` asks.
template <typename Take>
SalesWalkFindings walkPeriod(Station& station, const SalesPeriod& period, const Take& take,
                             const std::function<void()>& restart)
{
    Catalogue& files = station.catalogue;
    OpenForScope open(files, SlsJrnl, [&files] { files.OpenSalesJournalFile(); },
                      [&files] { files.CloseSalesJournalFile(); });
    // Built once before the scan and used for both passes; without a department it stays empty and
    // lets every invoice through.
    std::optional<DepartmentFilter> filter;
    if (!noDepartment(period.department))
        filter.emplace(station, period.department);
    const qint64 start = period.start.toJulianDay();
    const qint64 end = period.end.toJulianDay();
    const int year = currentYearOf(station);

    SalesWalkFindings findings;
    findings.firstRecord = FindFirstSaleFromDate(station, period.start, period.count, findings);
    // The department is tested before the amounts, so a record of another department with unusable
    // amounts is not reported as skipped. Records without a readable date are counted before this
    // point, whatever their department.
    const auto takeRecord = [&](qint64 recordNumber, QByteArrayView record) {
        if (filter && !filter->passes(SalesJournalEntry::invoiceOf(record)))
            return;
        const SalesJournalEntry::Amounts amounts = SalesJournalEntry::amountsOf(record);
        if (!amountsAreNumbers(amounts)) {
            ++findings.skipped;
            return;
        }
        take(recordNumber, record, amounts);
    };
    if (!findings.outOfOrder) {
        // The period's records, with a block of the journal either side of them: a date
        // that goes back anywhere in that stretch (a corrected date) shows the journal
        // out of order, and the search's answer cannot be trusted.
        const qint64 around = BlockScan::BlockBytes / SalesJournalEntry::Length;
        const qint64 first = findings.firstRecord;
        // Records are numbered from 1, so the margin is cut off at the front of the journal. With
        // `first` at 500 and a margin of 100, reading starts at 400.
        const qint64 from = std::max<qint64>(1, first - around);
        qint64 stoppedAt = 0;  // the first record after the end date
        RecordDays days(year);
        qint64 previous = RecordDays::NoDay;
        // False for an empty journal. When the search found nothing and gave count + 1, the
        // records at the end are still read, to check their order.
        if (from <= period.count) {
            for (BlockScan scan(files, SlsJrnl, from, period.count); scan.next();) {
                const qint64 n = scan.recordNumber();
                // Past the end date the scan goes on for one more margin, only to look for dates
                // that go back.
                if (stoppedAt != 0 && n > stoppedAt + around)
                    break;
                const qint64 day = days.dayOf(scan.record());
                if (day == RecordDays::NoDay) {
                    // An unreadable date counts as skipped only between the first record and the
                    // end of the period, not in the margins. It leaves `previous` alone, so order
                    // is judged between dated records.
                    if (n >= first && stoppedAt == 0)
                        ++findings.skipped;
                    continue;
                }
                // Equal days are in order; only a step back counts. By then `take` may have had
                // some records, which is why the second pass begins with `restart`.
                if (day < previous) {
                    findings.outOfOrder = true;
                    break;
                }
                previous = day;
                // Records of the two margins have served their purpose once their order is
                // checked, and are not taken.
                if (n < first || stoppedAt != 0)
                    continue;
                if (day > end)
                    stoppedAt = n;
                else
                    takeRecord(scan.recordNumber(), scan.record());
            }
        }
    }
    if (!findings.outOfOrder)
        return findings;

    // Out of order: the whole journal, each record by its own date.
    if (restart)
        restart();
    // The first pass may have counted some of the same records, so the count begins again. From
    // here on, undated records anywhere in the journal are counted, as nothing tells whether they
    // belong to the period.
    findings.skipped = 0;
    findings.firstRecord = 1;
    RecordDays days(year);
    for (BlockScan scan(files, SlsJrnl, 1, period.count); scan.next();) {
        const qint64 day = days.dayOf(scan.record());
        if (day == RecordDays::NoDay) {
            ++findings.skipped;
            continue;
        }
        // Both the start and the end date belong to the period.
        if (day >= start && day <= end)
            takeRecord(scan.recordNumber(), scan.record());
    }
    return findings;
}

} // namespace

// The numbered walk with the record number dropped, so the two cannot differ in which entries they
// take.
SalesWalkFindings WalkSalesPeriod(Station& station, const SalesPeriod& period,
                                  const std::function<void(const SalesJournalEntry&)>& take,
                                  const std::function<void()>& restart)
{
    return WalkSalesPeriodNumbered(
        station, period, [&take](qint64, const SalesJournalEntry& entry) { take(entry); }, restart);
}

SalesWalkFindings WalkSalesPeriodNumbered(Station& station, const SalesPeriod& period,
                                          const std::function<void(qint64, const SalesJournalEntry&)>& take,
                                          const std::function<void()>& restart)
{
    return walkPeriod(
        station, period,
        [&take](qint64 recordNumber, QByteArrayView record, const SalesJournalEntry::Amounts&) {
            // The record decoded where the scan holds it, without a copy of its bytes.
            take(recordNumber, SalesJournalEntry::fromRecord(QByteArray::fromRawData(record.data(), record.size())));
        },
        restart);
}

SalesWalkFindings WalkSalesPeriodInPlace(
    Station& station, const SalesPeriod& period,
    const std::function<void(QByteArrayView, const SalesJournalEntry::Amounts&)>& take,
    const std::function<void()>& restart)
{
    // Leaves the record's texts undecoded, which spares the work for callers that need only the
    // amounts.
    return walkPeriod(
        station, period,
        [&take](qint64, QByteArrayView record, const SalesJournalEntry::Amounts& amounts) { take(record, amounts); },
        restart);
}

SalesWalkFindings TabulateSalesPeriod(Station& station, const SalesPeriod& period, SalesTabulation& tabulation)
{
    ClearSalesTabulation(tabulation);
    // Each entry's amounts go into the sums as the walk reads them; the texts of the
    // entry taken last are decoded once, after the walk, from its bytes kept here.
    char last[SalesJournalEntry::Length];
    bool taken = false;
    const SalesWalkFindings findings = walkPeriod(
        station, period,
        [&](qint64, QByteArrayView record, const SalesJournalEntry::Amounts& amounts) {
            tabulateAmounts(tabulation, amounts);
            // The scan's bytes hold for this call only, so the record is copied each time; the
            // copy left after the walk is the last one taken.
            std::memcpy(last, record.data(), SalesJournalEntry::Length);
            taken = true;
        },
        [&] {
            // Sums from the first pass must go, or their entries would be counted twice. `taken`
            // is reset too, so that a record dropped here does not lend its texts to the result.
            ClearSalesTabulation(tabulation);
            taken = false;
        });
    // With nothing taken, `last` was never filled or no longer counts, and both texts stay empty.
    if (taken) {
        const SalesJournalEntry entry = SalesJournalEntry::fromRecord(QByteArray(last, SalesJournalEntry::Length));
        tabulation.SaleTech = entry.Technician;
        tabulation.SaleCustomer = entry.CustomerName;
    }
    // Runs for an empty period as well, which gives columns of zeros with "N/A" for the averages
    // and the ratio.
    FinishSalesTabulation(tabulation);
    return findings;
}

SalesWalkFindings TabulateTechnicianPeriod(Station& station, const SalesPeriod& period, const QString& technician,
                                           SalesTabulation& tabulation,
                                           const std::function<void(SalesTabulation&)>& after)
{
    ClearSalesTabulation(tabulation);
    tabulation.SaleTech = TrimBlanks(technician).toUpper();
    // Padding with blanks and cutting to width make sure there are two characters to compare: "j"
    // becomes J and a blank, and "jbs" is compared as JB. A blank technician matches the records
    // whose initials are blank.
    const QByteArray initials = TrimBlanks(technician).toLatin1().toUpper().leftJustified(
        SalesJournalEntry::TechnicianWidth, ' ', true);
    // Changes the letters a to z only, byte by byte, with no regard to locale.
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    const SalesWalkFindings findings = walkPeriod(
        station, period,
        [&](qint64, QByteArrayView record, const SalesJournalEntry::Amounts& amounts) {
            const char* tech = record.data() + SalesJournalEntry::DateWidth;
            // walkPeriod has already tested the amounts by now, so its count of skipped records
            // covers all technicians, not just this one.
            if (upper(tech[0]) != initials[0] || upper(tech[1]) != initials[1])
                return;
            // The customer as stored, all the commissions need of the record's texts.
            tabulation.SaleCustomer = fromCp1252(tech + SalesJournalEntry::TechnicianWidth,
                                                 SalesJournalEntry::CustomerNameWidth);
            tabulateAmounts(tabulation, amounts);
            // Called while the sale's fields and sums are up to date and before the columns are
            // derived, so a commission it adds to a group reaches them. It is called without a
            // test and must not be empty.
            after(tabulation);
        },
        [&] {
            ClearSalesTabulation(tabulation);
            // Clearing has wiped the technician as well, and the records taken afterwards do not
            // set it.
            tabulation.SaleTech = TrimBlanks(technician).toUpper();
        });
    FinishSalesTabulation(tabulation);
    return findings;
}

// The two notices are independent and may both appear, with an empty line between them; with
// neither, joining the empty list gives an empty text.
QString SalesWalkNotice(const SalesWalkFindings& findings)
{
    QStringList lines;
    if (findings.outOfOrder)
        lines.append(QStringLiteral("The sales journal is not in date order (a date was corrected or entered "
                                    "late), so the whole journal was read for this report."));
    if (findings.skipped == 1)
        lines.append(QStringLiteral("1 record of the sales journal could not be read (a date or amount that is "
                                    "no date or number) and was left out of this report."));
    else if (findings.skipped > 1)
        lines.append(QStringLiteral("%1 records of the sales journal could not be read (a date or amount that "
                                    "is no date or number) and were left out of this report.")
                         .arg(findings.skipped));
    return lines.join(QStringLiteral("\n\n"));
}

} // namespace wf
