#pragma once

#include "reports/salestabulation.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

namespace wf {

class Canvas;
class ColumnLines;
class Station;

// The printed sales report: a title block with the period (and the department), in a
// complete printout a listing line for every entry of the period, and the tabulation
// of sales totals in its printed form.

// The question asked first, and its answers.
inline const QString SalesReportQuestion =
    QStringLiteral("Which type of report ?|&Complete printout (i.e., includes listing of each job); or|&Summary only");
enum SalesReportChoice { CompletePrintout = 1, SummaryOnly = 2 };
inline const QString SalesReportPrintingContext = QStringLiteral("PrintSalesReport");

// The blanks before the department's name in the title block: 46 less half the
// length of the name without its surrounding blanks, a half to the even neighbour.
int DepartmentIndent(const QString& department);

// The title block: an empty line, the title, the period and (when one is chosen) the
// department centred, an empty line.
void PrintSalesTitleBlock(ColumnLines& out, const QDate& start, const QDate& end, const QString& department);

// The listing line of the entry just taken into the tabulation (TabulateSale): its
// record number, date, technician, customer and invoice one after another, the six
// amounts ending in columns 41, 50, 59, 68, 76 and 85, the pay code's digit in column
// 88; a piece that would overlap the one before goes to its column on the next line.
void PrintSalesListingLine(ColumnLines& out, qint64 recordNumber, const SalesJournalEntry& entry,
                           const SalesTabulation& tabulation);

// Reads the period and prints the report, each document on a printer `startDocument`
// gives (a null one ends the report: the printer could not be opened, and the user
// has been told). A summary only is one document: the title block, three empty lines
// and the tabulation. A complete printout is two: the title block with the listing,
// then the banner and the tabulation. The journal is read whole before anything is
// printed, so a read failure (FileError, thrown) prints nothing. The tabulation is
// left in `tabulation`; what the walk found is returned.
struct SalesReportRun {
    SalesPeriod period;
    bool complete = false;
};
SalesWalkFindings PrintSalesReport(Station& station, const SalesReportRun& run, SalesTabulation& tabulation,
                                   const std::function<std::unique_ptr<Canvas>()>& startDocument);

} // namespace wf
