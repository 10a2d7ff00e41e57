#include "reports/reportprinting.h"

#include "core/printerror.h"

namespace wf {

int SetUpReportPrinter(Canvas& printer, DialogHost* dialogs)
{
    int refused = 0;
    const auto refuse = [&] {
        ++refused;
        if (dialogs)
            ReportGraphicPrintError(*dialogs);
    };
    CanvasFont font = printer.font();
    font.name = ReportPrinterFont;
    if (printer.acceptsFont(font))
        printer.setFontName(ReportPrinterFont);
    else
        refuse();
    font = printer.font();
    font.size = ReportPrinterFontSize;
    if (printer.acceptsFont(font))
        printer.setFontSize(ReportPrinterFontSize);
    else
        refuse();
    printer.setFontBold(false);
    // The character scale is the page's own arithmetic (ReportColumnTwips and
    // ReportLineTwips), which every device takes; so is the left edge.
    printer.setLeftOrigin(ReportLeftColumns * ReportColumnTwips);
    printer.moveTo(printer.leftOrigin(), 0);
    return refused;
}

ReportPage::ReportPage(Canvas& printer)
    : flow_(printer, printer.pageHeight(), nullptr)
    , lines_(printer, ColumnLayout{ReportColumnTwips, ReportLineTwips, true, &flow_})
{
}

} // namespace wf
