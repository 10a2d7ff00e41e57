#pragma once

#include "platform/canvas.h"
#include "reports/columnlines.h"

#include <QString>

namespace wf {

class DialogHost;

// The page of the printed reports (sales, commissions, wages): "Courier New" 10,
// columns of 120 twips (one character of that font), column 1 two columns in from
// the printable edge, lines of 240 twips (1/6 inch), a new page when a line would
// pass the foot. There are no page headings.
constexpr double ReportColumnTwips = 120;
constexpr double ReportLineTwips = 240;
constexpr int ReportLeftColumns = 2;
inline const QString ReportPrinterFont = QStringLiteral("Courier New");
constexpr double ReportPrinterFontSize = 10;

// Sets a report's printer up in order: the font, its size, the character scale and the
// left edge. A setting the device refuses is told with ReportGraphicPrintError (when
// `dialogs` is given; a second document of the same report sets up silently) and the
// next one is tried; printing goes on with what was taken. Returns how many were
// refused.
int SetUpReportPrinter(Canvas& printer, DialogHost* dialogs);

// The lines of a printed report on its set-up printer: fixed columns and lines, the
// emphasised texts bold, pages flowing at the foot.
class ReportPage {
public:
    explicit ReportPage(Canvas& printer);
    ColumnLines& lines() { return lines_; }

private:
    PageFlow flow_;
    ColumnLines lines_;
};

} // namespace wf
