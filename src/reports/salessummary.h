#pragma once

#include <QString>

namespace wf {

class Canvas;
class ColumnLines;
struct SalesTabulation;

// The tabulation of sales totals as the reports window shows it: 53 lines from the
// canvas's top left in its current fixed-pitch font, the four columns of each row
// ending in columns 39, 56, 75 and 92, the changes in receivables with their points in
// column 67, then the funds written off and the discounts when there are any. A text
// that would start at or left of what its line already holds goes to its column on
// the next line. Returns the position below the last line.
double DrawSalesSummary(Canvas& canvas, const SalesTabulation& tabulation);

// The printed form of the tabulation, from its four heading lines on, at the writer's
// current line: the emphasised texts as its layout emphasises them (bold on paper),
// "Average total per S.Call: ", "Average total per Invoice:" and "Ratio of Labor to
// Sales:    " for the screen's labels, three empty lines before each closing block.
double PrintSalesTabulation(ColumnLines& out, const SalesTabulation& tabulation);

// The text of an amount in a report read back as a number ("1,234.50" is 1234.5).
double ReportAmountValue(const QString& text);

} // namespace wf
