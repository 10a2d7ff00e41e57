#pragma once

#include <QString>

namespace wf {

class Canvas;
struct SalesTabulation;

// The tabulation of sales totals as the reports window shows it: 53 lines from the
// canvas's top left in its current fixed-pitch font, the four columns of each row
// ending in columns 39, 56, 75 and 92, the changes in receivables with their points in
// column 67, then the funds written off and the discounts when there are any. A text
// that would start at or left of what its line already holds goes to its column on
// the next line. Returns the position below the last line.
double DrawSalesSummary(Canvas& canvas, const SalesTabulation& tabulation);

// The text of an amount in a report read back as a number ("1,234.50" is 1234.5).
double ReportAmountValue(const QString& text);

} // namespace wf
