#pragma once

#include "files/invoicelayout.h"
#include "jobs/jobprintdata.h"

#include <QImage>
#include <QString>

#include <array>
#include <optional>

namespace wf {

class Canvas;
class Station;

// The invoice, printed in the graphic layout of the station's invoice layout file:
// each of 36 values of the job at its box's place and font, the logo beside the file
// drawn where the layout puts it.

// The values of boxes 1 to 36, box k at index k - 1.
using InvoiceBoxValues = std::array<QString, InvoiceLayoutBoxCount>;

// Who asks for the invoice: the Create Job/Sale window (with its option "&Print
// invoice, do not create job") or a review window printing a copy.
struct InvoiceCaller {
    bool jobCreationWindow = false;
    bool optPrintOnly = false;
};

// The printing context of the caller: "PrintInvoiceDoNotCreateJob",
// "PrintInvoiceWhileCreatingJob" or "PrintCopyOfInvoicePostJobCreation".
QString InvoicePrintContext(const InvoiceCaller& caller);

// The invoice's two description lines, a first of at most 50 characters: the text
// before a line break within the first 50, else cut after the last blank at or
// before the 51st character, else after the 50th. A break further on becomes a
// blank in `text` first. Line 2 keeps any further breaks.
void SplitDescriptionLines(QString& text, QString& line1, QString& line2);

// The text broken into lines (CR LF between them) that fit a box of that width and
// height in the canvas's current font. A line takes words (each with its blank) while
// its width stays below `width`; a word wider than the box stands alone. A line is
// kept only while the lines so far and it (at least two lines) stay below `height`.
QString WrapTextToBox(const Canvas& canvas, const QString& text, double width, double height);

// The location goes into boxes 3 to 7 (and the customer into 8 to 12) when the
// layout's option asks for it and the blanked location address holds a "[" from its
// fifth character on.
bool InvoiceLocationFirst(bool locationFirstOption, const QString& blankedLocationAddress);

// The 36 box values of the job: the bar-code text "*n*", both addresses with their
// starred bracket groups blanked, the description in two lines, box 31 empty and,
// when InvoiceLocationFirst holds, the location before the customer.
InvoiceBoxValues ListInvoiceBoxValues(const JobPrintData& data, bool locationFirstOption);

// The layout as one print reads it: the file's values and whether its header asks for
// the location first. `failure` is the message to show when the file could not be
// used (it cannot be opened, or a line of it does not read).
struct InvoicePrintLayout {
    std::optional<InvoiceLayout> layout;
    QString failure;
    bool LocationFirstOption() const { return layout && layout->hasHeader && layout->HeaderKind == 1; }
};
InvoicePrintLayout ReadInvoicePrintLayout(const QString& invoiceLayoutPath, const InvoiceCaller& caller);

// A page ready to draw: the layout with the logo picture loaded when it is drawn.
// Made only when every box that prints has its font on this system and the logo reads,
// so a failure never leaves half a page.
struct GraphicInvoicePage {
    InvoiceLayout layout;
    std::optional<QImage> logo;
};
std::optional<GraphicInvoicePage> PrepareGraphicInvoice(const InvoiceLayout& layout, const QString& invcLogoPath,
                                                        const InvoiceCaller& caller, QString& failure);

// Draws the page: the text colour, the logo scaled into its place, each box left of
// the page limit minus 200 (minus 700 for the logo and the notes box 28) at its
// position and font, the notes wrapped into their box. Does not end the document.
void DrawGraphicInvoice(Canvas& canvas, const GraphicInvoicePage& page, const InvoiceBoxValues& values);

// Prints the values in the layout on the station's current printer (into a PDF at
// `pdfPath` when given) as one document and ends it. Every failure is told with its
// own message and prints nothing. True when the invoice went to the printer.
bool PrintGraphicInvoice(Station& station, const InvoiceBoxValues& values, const InvoiceLayout& layout,
                         const InvoiceCaller& caller, const QString& pdfPath = QString());

// The messages of the invoice printing.
QString MissingInvoiceLayoutText(const QString& invoiceLayoutPath, bool whileCreatingJob);
// A failure of the printer or of a font the layout names (error 380, "Invalid
// property value"), worded for the caller: only a print made while a job is created
// tells that the call sheet was checked off and the job recorded.
QString InvoicePrinterErrorText(const QString& description, bool invalidProperty, const InvoiceCaller& caller);
QString InvoiceLayoutInstructionsErrorText(const QString& description, const QString& invoiceLayoutPath);
QString InvoiceLogoErrorText(const QString& description, const QString& invcLogoPath);
QString PrinterConnectionErrorText();

// Whether the system has the font a Windows font name maps to.
bool FontIsAvailable(const QString& windowsName);

} // namespace wf
