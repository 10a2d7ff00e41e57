/*
 * Sets out a finished SalesTabulation as lines of fixed-pitch text, for the screen and for paper.
 * Both ways in end in one body function, which writes the rows and then the receivables through a
 * ColumnLines writer; a flag picks the few labels and gaps that differ. The screen way makes its
 * own writer on the canvas and puts a banner above, while the printed way continues on a writer
 * the caller already has. The row texts are taken as they stand, so FinishSalesTabulation must
 * have run before, or the rows come out blank.
 */
#include "reports/salessummary.h"

#include "core/format.h"
#include "platform/canvas.h"
#include "reports/columnlines.h"
#include "reports/salestabulation.h"

#include <initializer_list>

namespace wf {

namespace {

const QString CurrencyPicture = QStringLiteral("Currency");
constexpr int RuleWidth = 92;
// The right-hand ends of the four amount columns, by the same index as the columns array in
// drawTabulationBody. The last one equals RuleWidth, so the rules end where the last amounts end;
// change them together, and the heading lines with them.
constexpr int ColumnEnds[4] = {39, 56, 75, 92};
constexpr int ReceivablePoint = 67;
constexpr int DiscountPoint = 80;

using ColumnText = QString TabulationColumn::*;

} // namespace

double ReportAmountValue(const QString& text)
{
    QString digits = text.trimmed();
    digits.remove(QLatin1Char(','));
    return digits.toDouble();
}

namespace {

// The tabulation from its four heading lines on. The printed form (emphasis bold,
// by the writer's layout) names three rows of averages in its own words and sets
// the two closing blocks off by three empty lines rather than two.
double drawTabulationBody(ColumnLines& out, const SalesTabulation& t, bool printed)
{
    // The order here is the order on the page: it must agree with ColumnEnds and with the four
    // heading lines, which are plain text and do not follow a change made here.
    const TabulationColumn* columns[4] = {&t.CompletedInPeriod, &t.PaidInPeriod, &t.CompletedButBilled,
                                          &t.PrevDoneNowPaid};
    // Writes one row: the label, then the same text member taken from each of the four columns.
    // `emphasised` is a column index from 0 to 3; the default of -1 matches none of them.
    const auto row = [&](const QString& label, ColumnText text, int emphasised = -1) {
        out.at(1, label);
        for (int i = 0; i < 4; ++i)
            out.rightAt(ColumnEnds[i], columns[i]->*text, i == emphasised);
        out.end();
    };
    const QString hyphens(RuleWidth, QLatin1Char('-'));
    const QString equals(RuleWidth, QLatin1Char('='));
    const int blocksApart = printed ? 3 : 2;

    out.line(QStringLiteral("                              Total of         Total of           Total of           Total"));
    out.line(QStringLiteral("                           jobs completed    jobs paid for     jobs completed     prvsly done"));
    out.line(QStringLiteral("                             in period         in period         but billed       and now paid"));
    out.line(QStringLiteral("                           --------------    -------------     --------------     ------------"));
    out.end();
    row(QStringLiteral("Merchandise Sold       "), &TabulationColumn::MerchText);
    row(QStringLiteral("Parts Sold             "), &TabulationColumn::PartsText);
    out.line(hyphens);
    row(QStringLiteral("    Total of goods sold"), &TabulationColumn::GoodsText);
    out.end(2);
    row(QStringLiteral("ServiceCalls Sold      "), &TabulationColumn::SCallText);
    row(QStringLiteral("Additional Labor Sold  "), &TabulationColumn::LaborText);
    out.line(hyphens);
    row(QStringLiteral("    Total of labor sold"), &TabulationColumn::LaborTotalText);
    out.end(3);
    out.line(equals);
    // Index 0 emphasises the figure for jobs completed in the period; the gross invoice row below
    // uses 1, the jobs paid for.
    row(QStringLiteral("Total Sales            "), &TabulationColumn::NetSalesText, 0);
    out.line(equals);
    out.end(3);
    row(QStringLiteral("Tax on sales           "), &TabulationColumn::TaxText, 0);
    out.line(hyphens);
    row(QStringLiteral("Gross Invoice Totals   "), &TabulationColumn::InvoiceTotalText, 1);
    out.line(hyphens);
    out.end(3);
    row(QStringLiteral("Quantity of S. Calls:       "), &TabulationColumn::SCallCountText);
    row(QStringLiteral("Quantity of Invoices:       "), &TabulationColumn::InvoiceCountText);
    out.end();
    row(printed ? QStringLiteral("Average total per S.Call: ") : QStringLiteral("Average charges per S.Call: "),
        &TabulationColumn::AvgPerSCallText);
    row(printed ? QStringLiteral("Average total per Invoice:") : QStringLiteral("Average charges per Invoice:"),
        &TabulationColumn::AvgPerInvoiceText);
    out.end();
    row(printed ? QStringLiteral("Ratio of Labor to Sales:    ") : QStringLiteral("Ratio of total Labor to Sales:"),
        &TabulationColumn::LaborRatioText);
    out.end(3);

    // The receivables: what the sales added less what was paid, to the cent as shown.
    const double netChange = ReportAmountValue(t.CompletedInPeriod.InvoiceTotalText) -
                             ReportAmountValue(t.PaidInPeriod.InvoiceTotalText);
    // A write-off lowers what customers owe, so it is shown with its sign turned. With invoices of
    // 1,200.00 completed, 900.00 paid and 50.00 written off, the lines read 300, -50 and, overall,
    // 250.
    const double badDebt = -double(t.BadDebtTotal);
    out.at(1, QStringLiteral("Net change in Accounts Receivable via sales/payments:"));
    out.pointAt(ReceivablePoint, FormatNumber(netChange, CurrencyPicture), true);
    out.end();
    out.at(1, QStringLiteral("                        due to write-off as Bad Debt:  "));
    out.pointAt(ReceivablePoint, FormatNumber(badDebt, CurrencyPicture), t.BadDebtTotal != 0);
    out.end();
    out.line(QString(69, QLatin1Char('-')));
    out.at(1, QStringLiteral("---Overall change in Accounts Receivable this period:"));
    out.pointAt(ReceivablePoint, FormatNumber(netChange - double(t.BadDebtTotal), CurrencyPicture));
    out.end();

    // The block appears only for a total other than zero, so the height of the drawing varies and
    // callers need the returned position.
    if (t.FundsWrittenOffTotal != 0) {
        out.end(blocksApart);
        out.at(1, QStringLiteral("Funds written off as unredeemable, or missing and not recoverable: "));
        out.after(FormatNumber(t.FundsWrittenOffTotal, CurrencyPicture), true);
        out.end();
    }
    if (t.DiscountTotal != 0) {
        out.end(blocksApart);
        out.at(1, QStringLiteral("Total of Discounts Granted:"));
        out.pointAt(DiscountPoint, FormatNumber(t.DiscountTotal, CurrencyPicture), true);
        out.end();
        out.at(1, QStringLiteral("Net of Sales After Reduction by Discounts:"));
        // Net sales are those of the first column, without tax: 5,000.00 sold and 120.00 of
        // discounts give 4,880.00. Discounts enter no column total, so they are taken off only
        // here.
        out.pointAt(DiscountPoint,
                    FormatNumber(double(t.CompletedInPeriod.NetSales) - double(t.DiscountTotal), CurrencyPicture));
        out.end();
    }
    return out.y();
}

} // namespace

// The banner and its gaps take the first eight lines; the heading lines of the body follow at the
// ninth.
double DrawSalesSummary(Canvas& canvas, const SalesTabulation& t)
{
    ColumnLines out(canvas);
    out.end();
    out.line(QString(94, QLatin1Char('_')));
    out.end();
    out.line(QStringLiteral("                         T A B U L A T I O N   O F   S A L E S   T O T A L S"));
    out.line(QString(94, QLatin1Char('_')));
    out.end(3);
    return drawTabulationBody(out, t, false);
}

// No banner is written and no writer is made: the lines go on from where the caller's writer
// stands, so a title has to be on it already.
double PrintSalesTabulation(ColumnLines& out, const SalesTabulation& t)
{
    return drawTabulationBody(out, t, true);
}

} // namespace wf
