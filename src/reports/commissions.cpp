/*
 * Works out a technician's commissions for a period and sets them out as a screen summary or a
 * printed report. The person's rates are looked up first as CommissionTerms; each sale is then put
 * into a SalesTabulation, and ComputeCommissions reads the current sale from it and adds the
 * result to the total of its pay code group. The summary prints ready-made texts from that same
 * tabulation, so it must be finished before it is drawn. Screen and paper share the row writers
 * and differ in headings and column positions.
 */
#include "reports/commissions.h"

#include "core/format.h"
#include "core/numbers.h"
#include "core/printerror.h"
#include "core/station.h"
#include "core/text.h"
#include "files/earningsrates.h"
#include "files/stafftables.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/environment.h"
#include "reports/columnlines.h"
#include "reports/reportprinting.h"

#include <QList>

#include <cmath>

namespace wf {

namespace {

const QString CommissionRatePicture = QStringLiteral(".000");
// This picture also sets the precision of the totals, because ComputeCommissions reads the
// formatted text back as the amount it counts.
const QString CommissionAmountPicture = QStringLiteral("##0.00");
constexpr double HighVolumeClientExtra = 0.05;

// The job line's amounts end in these columns; the commission columns' rate starts at
// position 70 of the printer's scale (column 71), the base ends at 86, the commission at 93.
constexpr int JobAmountEnds[5] = {33, 41, 49, 57, 65};
constexpr int RateColumn = 71;
constexpr int BaseEnd = 86;
constexpr int CommissionEnd = 93;

// The four labels are padded to one width and stand in the order in which summaryRows lists its
// texts; the two are paired by index.
const QString SummaryLabels[4] = {QStringLiteral("Merchandise Sold     "), QStringLiteral("Parts Sold           "),
                                  QStringLiteral("Service Calls Sold   "), QStringLiteral("Additional Labor Sold")};
const QString TotalSalesLabel = QStringLiteral("Total Sales          ");
const QString TotalCommissionsLabel = QStringLiteral("Total Commissions:   ");
// The printed summary's lines: two headings, a blank, the four sales rows, the dashes and
// the total, a blank, the earnings heading, a blank and the commission totals.
constexpr int SummaryLineCount = 13;

// Ordered by pay code: section n of the report takes heading n - 1 and prints the entries whose
// PayCode is n.
const QString SectionHeadings[3] = {
    QStringLiteral("Jobs Completed during the period and simultaneously paid for:            Commissions Applied:"),
    QStringLiteral("Jobs Completed during the period but billed for later payment:           Commissions Applied:"),
    QStringLiteral("Jobs Completed and billed in prior periods, but paid in this:            Commissions Applied:"),
};

// Blanks around the initials and their case do not matter, so "JD " and "jd" are the same person.
bool sameTech(const SalesJournalEntry& entry, const QString& initials)
{
    return TrimBlanks(entry.Technician).compare(TrimBlanks(initials), Qt::CaseInsensitive) == 0;
}

// Points into the tabulation itself, so the caller can add to the group directly. Null for a pay
// code outside the three groups.
PayCodeTotals* groupOf(SalesTabulation& t, qint16 payCode)
{
    switch (payCode) {
    case SalesJournalEntry::PaidAtCompletion: return &t.PaidAtCompletion;
    case SalesJournalEntry::BilledAtCompletion: return &t.BilledAtCompletion;
    case SalesJournalEntry::FinalPayment: return &t.FinalPayments;
    default: return nullptr;
    }
}

// The four sales rows and the total of the two columns, then the commission totals,
// the amounts ending in `first` and `second`; the headings come from the caller.
void summaryRows(ColumnLines& out, const SalesTabulation& t, int first, int second)
{
    const TabulationColumn& done = t.CompletedInPeriod;
    const TabulationColumn& paid = t.PaidInPeriod;
    // The order must match SummaryLabels, or amounts would stand beside the wrong names.
    const QString doneTexts[4] = {done.MerchText, done.PartsText, done.SCallText, done.LaborText};
    const QString paidTexts[4] = {paid.MerchText, paid.PartsText, paid.SCallText, paid.LaborText};
    for (int i = 0; i < 4; ++i) {
        out.at(1, SummaryLabels[i]);
        out.rightAt(first, doneTexts[i]);
        out.rightAt(second, paidTexts[i]);
        out.end();
    }
    out.line(QString(72, QLatin1Char('-')));
    out.at(1, TotalSalesLabel);
    out.rightAt(first, done.NetSalesText);
    out.rightAt(second, paid.NetSalesText);
    out.end();
}

// Kept apart from summaryRows because both callers print an earnings heading between the two.
void commissionTotals(ColumnLines& out, const SalesTabulation& t, int first, int second)
{
    out.at(1, TotalCommissionsLabel);
    out.rightAt(first, t.CompletedInPeriod.CommissionText);
    out.rightAt(second, t.PaidInPeriod.CommissionText);
    out.end();
}

} // namespace

QString NoCommissionBasisMessage()
{
    return QStringLiteral("We cannot find where you've specified a basis for paying commissions to this person.  "
                          "Please check the settings in your Rate Of Earnings form.");
}

// Without a commission basis the user is told so here and nothing is returned, so the caller needs
// no message of its own.
std::optional<CommissionTerms> LookUpCommissionTerms(Station& station, const QString& initials)
{
    EarningsRates rates;
    GetEarningsRates(station, initials, rates, EarningsPerson::Technician);
    if (!HasCommissionBasis(rates)) {
        station.env.dialogs->tell(NoCommissionBasisMessage(), Icon::None,
                                  QStringLiteral("- ") + rates.PersonName + QStringLiteral(" -"));
        return std::nullopt;
    }
    // The name is sought among the technicians, then among the stations, and last taken from the
    // earnings rates.
    QString name = TrimBlanks(GetTechName(station.techs, initials));
    if (name.isEmpty())
        name = TrimBlanks(GetStationName(station.stations, initials));
    if (name.isEmpty())
        name = rates.PersonName;
    // Filled by position: four ratios stand side by side, and swapping two of them would still
    // compile.
    return CommissionTerms{name,
                           rates.MerchandiseCommissionRatio,
                           rates.PartsCommissionRatio,
                           rates.ServiceCallCommissionRatio,
                           rates.LaborCommissionRatio,
                           rates.HomeWarrantyPlus};
}

// Looks for the first dash after the first character and accepts it only behind a prefix of two or
// three characters. "AB-Smith" (index 2) and "ABC-Smith" (index 3) qualify; "A-Smith" (index 1),
// "ABCD-Smith" (index 4) and a name without a dash (-1) do not.
bool IsHighVolumeClientJob(const QString& customer)
{
    const qsizetype dash = customer.indexOf(QLatin1Char('-'), 1);
    return dash == 2 || dash == 3;
}

QString CommissionRateText(double rate)
{
    return FormatNumber(rate, CommissionRatePicture);
}

QString CommissionAmountText(double amount)
{
    return FormatNumber(amount, CommissionAmountPicture);
}

// Works on the sale currently held in the tabulation's Sale fields, so that sale must have been
// put there first. Each call adds to the group's commission; a second call for the same sale would
// count it twice.
SaleCommissions ComputeCommissions(SalesTabulation& t, const CommissionTerms& terms)
{
    SaleCommissions c;
    // Both are needed: a customer name of the high-volume form and a "Y", in either case, in the
    // person's terms.
    const bool extra = IsHighVolumeClientJob(t.SaleCustomer) &&
                       terms.HomeWarrantyPlus.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
    c.merchRate = terms.MerchandiseCommissionRatio;
    c.partsRate = terms.PartsCommissionRatio;
    // The extra raises service calls and labor only, for instance from .10 to .15. Merchandise and
    // parts keep their plain rates.
    c.sCallRate = terms.ServiceCallCommissionRatio + (extra ? HighVolumeClientExtra : 0);
    c.laborRate = terms.LaborCommissionRatio + (extra ? HighVolumeClientExtra : 0);
    c.merch = double(t.SaleMerch) * c.merchRate;
    c.parts = double(t.SaleParts) * c.partsRate;
    // At equal rates service calls and labor are merged into one commission: 60.00 and 40.00 at
    // .10 give a base of 100.00 and a commission of 10.00, with labor left at 0 so that it gets no
    // line. The exact comparison holds for equal ratios because both had the same extra added.
    if (c.laborRate == c.sCallRate) {
        c.sCallBase = double(t.SaleSCall) + double(t.SaleLabor);
        c.sCall = c.sCallBase * c.sCallRate;
        c.labor = 0;
    } else {
        c.sCallBase = t.SaleSCall;
        c.sCall = c.sCallBase * c.sCallRate;
        c.labor = double(t.SaleLabor) * c.laborRate;
    }
    // A pay slip's lines and its total agree: each commission counts at the cents its
    // line shows, so the total is the sum of the printed lines.
    const auto printed = [](double commission) {
        // For example, 1.234 and 2.344 count as 1.23 and 2.34, together 3.57, where the unrounded
        // sum 3.578 would show as 3.58. A text that cannot be read back counts as 0.
        return ConvertToNumber(CommissionAmountText(commission)).value_or(0);
    };
    // A sale with another pay code adds to no group, yet its commissions are still returned.
    if (PayCodeTotals* group = groupOf(t, t.SalePayCode))
        group->Commission += printed(c.merch) + printed(c.parts) + printed(c.sCall) + printed(c.labor);
    return c;
}

// Leaves the choice of sales to TabulateTechnicianPeriod and adds only the commission step. The
// callback drops the returned amounts, since what counts here is the addition to the tabulation.
SalesWalkFindings TabulateCommissions(Station& station, const CommissionsRun& run, const CommissionTerms& terms,
                                      SalesTabulation& t)
{
    return TabulateTechnicianPeriod(station, SalesPeriod{run.start, run.end, QString(), run.count}, run.initials, t,
                                    [&terms](SalesTabulation& taken) { ComputeCommissions(taken, terms); });
}

// Starts at the canvas's top left and returns the height reached after the last line, which tells
// the caller how much of the picture is filled.
double DrawCommissionsSummary(Canvas& canvas, const CommissionTerms& terms, const QString& today,
                              const SalesTabulation& t)
{
    ColumnLines out(canvas);
    out.end();
    out.line(QString(19, QLatin1Char(' ')) + QStringLiteral("Commissions Report for ") + terms.ReportPersonName);
    out.line(QString(33, QLatin1Char(' ')) + today);
    out.end(2);
    out.line(QStringLiteral("                               Totals                Totals"));
    out.line(QStringLiteral("                         (in work completed)    (in work paid for)"));
    out.end();
    // On the screen the two columns of amounts end at 39 and 61; the printed report uses 42 and
    // 69. The commission totals must be given the same pair to stand beneath them.
    summaryRows(out, t, 39, 61);
    out.end();
    out.line(QStringLiteral("                           Actual Earnings       Current Payables"));
    out.end();
    commissionTotals(out, t, 39, 61);
    return out.y();
}

// Writes one job with its amounts, then one calculation (rate X base = commission) for each
// commission that is not zero. Expects the entry, the tabulation's Sale fields and the commissions
// to belong to the same sale.
void PrintCommissionsJobLine(ColumnLines& out, const SalesJournalEntry& entry, const SalesTabulation& t,
                             const SaleCommissions& c)
{
    // Each field is padded and also cut to its width, so a long customer name cannot push the
    // amounts out of their columns. The invoice number is filled with zeros to five digits: 42
    // prints as 00042.
    out.at(1, entry.DateRecorded.leftJustified(SalesJournalEntry::DateWidth, QLatin1Char(' '), true) +
                  QLatin1Char(' ') +
                  t.SaleTech.leftJustified(SalesJournalEntry::TechnicianWidth, QLatin1Char(' '), true) +
                  QLatin1Char(' ') +
                  t.SaleCustomer.leftJustified(SalesJournalEntry::CustomerNameWidth, QLatin1Char(' '), true) +
                  QLatin1Char(' ') + QStringLiteral("%1").arg(entry.InvoiceNumber, 5, 10, QLatin1Char('0')));
    const QString amounts[5] = {t.saleMerchText(), t.salePartsText(), t.saleSCallText(), t.saleLaborText(),
                                t.saleTotalText()};
    // The column given is where the text ends: "125.00" ending at 33 starts at 33 + 1 - 6 = 28.
    for (int i = 0; i < 5; ++i)
        out.rightAt(JobAmountEnds[i], amounts[i]);
    struct Applied {
        double commission;
        double rate;
        QString base;
    };
    // The service call base comes from the commissions and not from the sale, because it may
    // include the labor.
    const Applied applied[4] = {{c.merch, c.merchRate, t.saleMerchText()},
                                {c.parts, c.partsRate, t.salePartsText()},
                                {c.sCall, c.sCallRate, CommissionAmountText(c.sCallBase)},
                                {c.labor, c.laborRate, t.saleLaborText()}};
    bool any = false;
    for (const Applied& a : applied) {
        if (a.commission == 0)
            continue;
        any = true;
        // The amounts end at column 65, so the first calculation still fits on the job's own line.
        // Later ones follow on lines of their own in the same columns.
        out.at(RateColumn, TrimBlanks(CommissionRateText(a.rate) + QStringLiteral(" X")));
        // The sign is part of the aligned text: "=" stands in column 86 and the figure itself ends
        // at 84.
        out.rightAt(BaseEnd, TrimBlanks(a.base + QStringLiteral(" =")));
        out.rightAt(CommissionEnd, TrimBlanks(CommissionAmountText(a.commission)));
        out.end();
    }
    // A job without commissions ends with its amounts.
    if (!any)
        out.end();
}

// Gathers the person's entries first and prints them afterwards, in three sections by pay code.
// The findings of the walk are returned whether or not anything was printed.
SalesWalkFindings PrintCommissionsReport(Station& station, const CommissionsRun& run, const CommissionTerms& terms,
                                         SalesTabulation& t,
                                         const std::function<std::unique_ptr<Canvas>()>& startDocument)
{
    DialogHost& dialogs = *station.env.dialogs;
    QList<SalesJournalEntry> person;
    // The walk is over before a document is started, and the sections can then go through the same
    // list three times. When the walk calls the last function, the entries gathered so far are
    // dropped, so they cannot appear twice.
    const SalesWalkFindings findings = WalkSalesPeriod(
        station, SalesPeriod{run.start, run.end, QString(), run.count},
        [&](const SalesJournalEntry& entry) {
            if (sameTech(entry, run.initials))
                person.append(entry);
        },
        [&person] { person.clear(); });

    // Cleared before the document is asked for, so a print that does not start leaves an empty
    // tabulation and no earlier figures.
    ClearSalesTabulation(t);
    std::unique_ptr<Canvas> printer = startDocument();
    if (!printer)
        return findings;
    SetUpReportPrinter(*printer, &dialogs);
    {
        // The page lives only in this inner block, so it is gone before EndPrintDocument closes
        // the document it writes to.
        ReportPage page(*printer);
        ColumnLines& out = page.lines();
        const QString picture = QStringLiteral("mm/dd/yy");
        out.end();
        out.line(QString(27, QLatin1Char(' ')) + QStringLiteral("Commissions Report for ") + terms.ReportPersonName);
        out.line(QString(34, QLatin1Char(' ')) + FormatDate(run.start, picture) + QStringLiteral(" to ") +
                 FormatDate(run.end, picture));
        for (qint16 section = 1; section <= 3; ++section) {
            out.end();
            out.line(SectionHeadings[section - 1]);
            out.line(QString(93, QLatin1Char('-')));
            for (const SalesJournalEntry& entry : person) {
                // Entries outside the three pay codes match no section and are neither printed nor
                // tabulated.
                if (entry.PayCode != section)
                    continue;
                // Must come first: the commissions and the job line both read the Sale fields of
                // the entry just tabulated.
                TabulateSale(t, entry);
                PrintCommissionsJobLine(out, entry, t, ComputeCommissions(t, terms));
            }
        }
        // Belongs after the last sale and before the summary, which prints the tabulation's texts
        // and does no adding up itself.
        FinishSalesTabulation(t);
        out.end(2);
        // The summary, from its headings to the commission totals, stands on one page.
        out.keepTogether(SummaryLineCount);
        out.line(QStringLiteral("                                   Totals                    Totals"));
        out.line(QStringLiteral("                             (in work completed)        (in work paid for)"));
        out.end();
        summaryRows(out, t, 42, 69);
        out.end();
        out.line(QStringLiteral("                               Actual Earnings           Current Payables"));
        out.end();
        commissionTotals(out, t, 42, 69);
        out.end(3);
    }
    EndPrintDocument(*printer, dialogs);
    return findings;
}

} // namespace wf
