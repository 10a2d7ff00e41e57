/*
 * Prints the sales report of a period, either as totals alone or as a listing of the sales
 * followed by a second document with the totals. PrintSalesReport first reads the journal, then
 * starts a printer document and writes to it through a ReportPage. For a listing, the sales are
 * held in memory and tabulated one at a time while their lines are printed, so the totals are
 * ready when the second document begins. The other functions lay out single parts of the page.
 */
#include "reports/salesreportprint.h"

#include "core/format.h"
#include "core/printerror.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/canvas.h"
#include "platform/environment.h"
#include "reports/columnlines.h"
#include "reports/reportprinting.h"
#include "reports/salessummary.h"

#include <QList>

#include <cmath>

namespace wf {

namespace {

// The columns in which the six amounts of a listing line end, in the order of the amounts array in
// PrintSalesListingLine.
constexpr int ListingAmountEnds[6] = {41, 50, 59, 68, 76, 85};
constexpr int ListingPayCodeColumn = 86;  // its blank: the digit stands in column 88
constexpr int DepartmentCentre = 46;

// A number as the old Print statement wrote it: a blank in place of a plus sign, the
// digits, a blank after.
QString printedNumber(qint64 n)
{
    return (n >= 0 ? QStringLiteral(" ") : QString()) + QString::number(n) + QLatin1Char(' ');
}

// Widened before taking the absolute value, because the lowest qint32 has no positive counterpart
// in 32 bits. 42 gives "00042" and -42 gives "-00042"; a number of more than five digits is not
// cut.
QString fiveDigits(qint32 n)
{
    const QString digits = QStringLiteral("%1").arg(std::abs(qint64(n)), 5, 10, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

void printBanner(ColumnLines& out)
{
    const QString underscores(94, QLatin1Char('_'));
    out.line(underscores);
    out.end();
    out.line(QStringLiteral("                            T A B U L A T I O N   O F   T O T A L S"));
    out.line(underscores);
    out.end(2);
}

// Holds a sale with its record number between the walk and the printing.
struct NumberedSale {
    qint64 recordNumber;
    SalesJournalEntry entry;
};

} // namespace

// Half the name's length is taken back from the centre column. Under the default rounding mode
// halves go to the even number: 9 characters give 4.5, rounded to 4, and an indent of 42; 11 give
// 5.5, rounded to 6, and an indent of 40.
int DepartmentIndent(const QString& department)
{
    return DepartmentCentre - int(std::nearbyint(TrimBlanks(department).size() / 2.0));
}

void PrintSalesTitleBlock(ColumnLines& out, const QDate& start, const QDate& end, const QString& department)
{
    const QString picture = QStringLiteral("mm/dd/yy");
    out.end();
    out.line(QStringLiteral("                                        Sales Report"));
    out.line(QStringLiteral("                          For the period from ") + FormatDate(start, picture) +
             QStringLiteral(" to ") + FormatDate(end, picture));
    // A department that is empty or all blanks gets no line at all.
    if (!TrimBlanks(department).isEmpty())
        out.line(QString(DepartmentIndent(department), QLatin1Char(' ')) + department);
    out.end();
}

// Date and invoice number come from the entry, the rest from the tabulation, so t must have just
// taken this same entry through TabulateSale.
void PrintSalesListingLine(ColumnLines& out, qint64 recordNumber, const SalesJournalEntry& entry,
                           const SalesTabulation& t)
{
    out.at(1, printedNumber(recordNumber));
    // This field and the two after it are both filled and cut to their width, so a long value
    // cannot push the later columns to the right.
    out.after(entry.DateRecorded.leftJustified(SalesJournalEntry::DateWidth, QLatin1Char(' '), true));
    out.after(QLatin1Char(' ') + t.SaleTech.leftJustified(SalesJournalEntry::TechnicianWidth, QLatin1Char(' '), true));
    out.after(QLatin1Char(' ') +
              t.SaleCustomer.leftJustified(SalesJournalEntry::CustomerNameWidth, QLatin1Char(' '), true));
    out.after(QLatin1Char(' ') + fiveDigits(entry.InvoiceNumber));
    const QString amounts[6] = {t.saleMerchText(), t.salePartsText(), t.saleSCallText(),
                                t.saleLaborText(), t.saleTaxText(),   t.saleTotalText()};
    for (int i = 0; i < 6; ++i)
        out.rightAt(ListingAmountEnds[i], amounts[i]);
    out.at(ListingPayCodeColumn, QLatin1Char(' ') + printedNumber(t.SalePayCode));
    out.end();
}

SalesWalkFindings PrintSalesReport(Station& station, const SalesReportRun& run, SalesTabulation& t,
                                   const std::function<std::unique_ptr<Canvas>()>& startDocument)
{
    DialogHost& dialogs = *station.env.dialogs;
    SalesWalkFindings findings;
    QList<NumberedSale> listed;
    // A listing only collects the sales here and leaves t alone until printing; without one, a
    // single walk tabulates straight into t.
    if (run.complete)
        findings = WalkSalesPeriodNumbered(
            station, run.period,
            [&listed](qint64 n, const SalesJournalEntry& entry) { listed.append({n, entry}); },
            [&listed] { listed.clear(); });
    else
        findings = TabulateSalesPeriod(station, run.period, t);

    // Asked for only after the walk, so an error thrown while reading leaves no document begun. A
    // null printer ends the report, and the findings are still returned.
    std::unique_ptr<Canvas> printer = startDocument();
    if (!printer)
        return findings;
    SetUpReportPrinter(*printer, &dialogs);
    auto page = std::make_unique<ReportPage>(*printer);
    PrintSalesTitleBlock(page->lines(), run.period.start, run.period.end, run.period.department);
    if (run.complete) {
        // Clearing comes first, then a sale is tabulated before its line is printed, and finishing
        // waits until the last sale is in; the totals document prints t as this leaves it.
        ClearSalesTabulation(t);
        for (const NumberedSale& sale : listed) {
            TabulateSale(t, sale.entry);
            PrintSalesListingLine(page->lines(), sale.recordNumber, sale.entry, t);
        }
        FinishSalesTabulation(t);
        // The page draws on the printer it was built with, so it is let go before the document is
        // ended and the printer replaced.
        page.reset();
        // When the listing could not be ended properly, the totals document is not started.
        if (!EndPrintDocument(*printer, dialogs))
            return findings;
        printer = startDocument();
        if (!printer)
            return findings;
        // The new document has its own canvas, so font and left edge must be set again before a
        // page is built on it.
        SetUpReportPrinter(*printer, nullptr);
        page = std::make_unique<ReportPage>(*printer);
    }
    ColumnLines& out = page->lines();
    out.end(2);
    if (run.complete)
        printBanner(out);
    out.end();
    PrintSalesTabulation(out, t);
    page.reset();
    EndPrintDocument(*printer, dialogs);
    return findings;
}

} // namespace wf
