/*
 * Turns a job's data into an invoice page whose boxes are placed by a layout file. The caller gets
 * the layout from ReadInvoicePrintLayout and the box texts from ListInvoiceBoxValues, and hands
 * both to PrintGraphicInvoice. That has PrepareGraphicInvoice check fonts, places and logo before
 * a document is started, then DrawGraphicInvoice draws the page on the canvas. Preparing steps
 * return their failure as a finished message, which PrintGraphicInvoice tells the user. Boxes are
 * numbered from 1 while their values are indexed from 0, so box k prints values[k - 1].
 */
#include "jobs/invoiceprint.h"

#include "core/errors.h"
#include "core/filenames.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"

#include <QFontDatabase>
#include <QStringList>

#include <cmath>

namespace wf {

namespace {

constexpr int DescriptionLineWidth = 50;
constexpr double BoxMargin = 200;
constexpr double LogoAndNotesMargin = 700;
constexpr int BarCodeBox = 18;
const QString LineBreak = QStringLiteral("\r\n");
const QString InvalidPropertyValue = QStringLiteral("Invalid property value");
const QString InvalidPicture = QStringLiteral("Invalid picture");

// The lines of a text as the printer counts them: each CR LF (or lone CR or LF)
// starts another.
QStringList printedLines(const QString& text)
{
    // CR LF has to be replaced before the lone CR, or each pair would count as two breaks. An
    // empty text still gives one empty line.
    QString unified = text;
    unified.replace(LineBreak, QStringLiteral("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return unified.split(QLatin1Char('\n'));
}

// Width and height of a text of several lines: its widest line, and a line's height
// for each line.
double widthOfLines(const Canvas& canvas, const QString& text)
{
    double widest = 0;
    for (const QString& line : printedLines(text))
        widest = qMax(widest, canvas.textWidth(line));
    return widest;
}

double heightOfLines(const Canvas& canvas, const QString& text)
{
    return printedLines(text).size() * canvas.textHeight();
}

double marginOfBox(int box)
{
    return box == InvoiceNotesBox ? LogoAndNotesMargin : BoxMargin;
}

// Asked by both PrepareGraphicInvoice and DrawGraphicInvoice, so the boxes checked are the boxes
// drawn; a box too near the right limit is left out without stopping the invoice over its font.
bool boxPrints(const InvoiceLayout& layout, int box)
{
    return layout.boxLeftOfLimit(box, marginOfBox(box));
}

// The logo's left must lie more than 700 below the right limit: with a limit of 11000, a logo at
// 10299 prints and one at 10300 does not.
bool logoPrints(const InvoiceLayout& layout)
{
    return layout.hasHeader && layout.LogoLeft < layout.RightLimit - LogoAndNotesMargin;
}

// What the printer would refuse as an invalid property value: a place that is no
// number, or a font size beyond the largest a printer font takes.
constexpr double LargestFontSize = 2048;
// The size needs the finite test besides the upper bound, since minus infinity would pass the
// bound. A size of exactly 2048 is accepted.
bool printableBox(const InvoiceLayoutBox& box)
{
    return std::isfinite(box.Left) && std::isfinite(box.Top) && std::isfinite(box.FontSize) && box.FontSize <= LargestFontSize &&
           FontIsAvailable(box.FontName);
}

} // namespace

// optPrintOnly counts only when the call comes from the job creation window; from anywhere else
// the print is a copy.
QString InvoicePrintContext(const InvoiceCaller& caller)
{
    if (!caller.jobCreationWindow)
        return QStringLiteral("PrintCopyOfInvoicePostJobCreation");
    return caller.optPrintOnly ? QStringLiteral("PrintInvoiceDoNotCreateJob")
                               : QStringLiteral("PrintInvoiceWhileCreatingJob");
}

// Splits at the first line break if it falls within the first 50 characters, otherwise at a blank,
// otherwise by a hard cut. The text itself is changed when a late break is turned into a blank, so
// callers pass a copy if they need the original. The second line takes all that is left, whatever
// its length.
void SplitDescriptionLines(QString& text, QString& line1, QString& line2)
{
    // The break is CR LF, or a CR alone; a lone CR is one character, so the character
    // after it is kept.
    qsizetype at = text.indexOf(LineBreak);
    qsizetype breakLength = 2;
    if (at < 0) {
        at = text.indexOf(QLatin1Char('\r'));
        breakLength = 1;
    }
    // A break this far along is too late to end the first line, so it becomes a blank and the text
    // is split by length. With 50 characters, CR LF and then Call first, the blank lands at index
    // 50; the search below finds it at once, and line2 is Call first.
    if (at >= DescriptionLineWidth) {
        text.replace(at, breakLength, QStringLiteral(" "));
        at = -1;
    }
    if (at >= 0) {
        line1 = text.left(at);
        line2 = text.mid(at + breakLength);
        return;
    }
    if (text.size() > DescriptionLineWidth) {
        // i counts characters, so the search starts with the 51st, which exists because the text
        // is longer than 50. A blank there still leaves 50 characters of words before it. The
        // blank stays at the end of line1, so no character is lost between the two lines.
        for (qsizetype i = DescriptionLineWidth + 1; i >= 1; --i) {
            if (text[i - 1] == QLatin1Char(' ')) {
                line1 = text.left(i);
                line2 = text.mid(i);
                return;
            }
        }
        // No blank among the first 51 characters: the word is cut after the 50th.
        line1 = text.left(DescriptionLineWidth);
        line2 = text.mid(DescriptionLineWidth);
        return;
    }
    line1 = text;
    line2.clear();
}

// Fills lines word by word while they stay narrower than the box, and keeps the lines that fit its
// height. Measuring uses the canvas, so the box's font has to be set on it first. A word wider
// than the box is not broken but gets a line to itself. Line breaks already in the text stay
// inside their words, which is why widths and heights are taken over several lines.
QString WrapTextToBox(const Canvas& canvas, const QString& text, double width, double height)
{
    if (TrimBlanks(text).isEmpty())
        return QString();

    // Words run up to and including the next blank.
    QStringList words;
    // The added blank ends the last word too, so indexOf finds a blank on every pass and start
    // moves on to the end. Two blanks in a row give a word that is a single blank.
    const QString padded = text + QLatin1Char(' ');
    qsizetype start = 0;
    while (start < padded.size()) {
        const qsizetype blank = padded.indexOf(QLatin1Char(' '), start);
        words.append(padded.mid(start, blank - start + 1));
        start = blank + 1;
    }

    QString result;
    // A line is taken while the result, a line break and the line (two lines at the
    // least) stay below the height.
    const auto addLine = [&](const QString& line) {
        // The first line is tested with a break in front, as two lines. At a line height of 200, a
        // box 700 high keeps three lines (600) and drops the fourth (800), while a box 400 high
        // keeps none, because 400 is not below 400.
        const QString test = result.isEmpty() ? LineBreak + line : result + LineBreak + line;
        if (heightOfLines(canvas, test) >= height)
            return;
        result = result.isEmpty() ? line : result + LineBreak + line;
    };
    QString line;
    for (const QString& word : words) {
        if (line.isEmpty()) {
            line = word;
            continue;
        }
        if (widthOfLines(canvas, line + word) < width) {
            line += word;
            continue;
        }
        // The word does not fit behind the line, so the line is finished and the word begins the
        // next one.
        addLine(line);
        line = word;
    }
    // The last line is still pending when the words run out.
    if (!line.isEmpty())
        addLine(line);
    return result;
}

// The search starts at the fifth character, so a bracket among the first four does not count: 12
// Elm [A4] puts the location first, [A4] Elm does not. The option has to be on as well.
bool InvoiceLocationFirst(bool locationFirstOption, const QString& blankedLocationAddress)
{
    return locationFirstOption && blankedLocationAddress.indexOf(QLatin1Char('['), 4) >= 0;
}

// Fills the values in box order, the index being the box number less one. The two address blocks,
// boxes 3 to 7 and 8 to 12, trade places when the location goes first.
InvoiceBoxValues ListInvoiceBoxValues(const JobPrintData& data, bool locationFirstOption)
{
    const QString customerAddress = BlankOutStarredBracket(data.CustomerAddress);
    const QString locationAddress = BlankOutStarredBracket(data.LocationAddress);
    // A copy, because SplitDescriptionLines may change the text it is given.
    QString description = data.Description;
    QString line1, line2;
    SplitDescriptionLines(description, line1, line2);

    const std::array<QString, 5> customer = {data.CustomerName, customerAddress, data.CustomerCity,
                                             data.CustomerTel1, data.CustomerTel2};
    const std::array<QString, 5> location = {data.LocationName, locationAddress, data.LocationCity,
                                             data.LocationTel1, data.LocationTel2};
    // Decided on the address after blanking, so a bracket that BlankOutStarredBracket removed no
    // longer counts.
    const bool locationFirst = InvoiceLocationFirst(locationFirstOption, locationAddress);
    const std::array<QString, 5>& first = locationFirst ? location : customer;
    const std::array<QString, 5>& second = locationFirst ? customer : location;

    InvoiceBoxValues v;
    v[0] = data.InvoiceDate;
    v[1] = data.InvoiceNumber;
    for (int i = 0; i < 5; ++i) {
        v[2 + i] = first[i];
        v[7 + i] = second[i];
    }
    v[12] = data.ItemType;
    v[13] = data.ItemMake;
    v[14] = data.Appointment;
    v[15] = line1;
    v[16] = line2;
    // The bar code box gets the invoice number between asterisks: 10234 becomes *10234*.
    v[BarCodeBox - 1] = QLatin1Char('*') + data.InvoiceNumber + QLatin1Char('*');
    v[18] = data.Department;
    v[19] = data.TechName;
    v[20] = data.UnitModel;
    v[21] = data.UnitSerial;
    v[22] = data.UnitOtherNumber;
    v[23] = data.UnitPurchaseDate;
    v[24] = data.UnitDealer;
    v[25] = data.ServicerID;
    v[26] = data.StateID;
    v[27] = data.MoreInfoNote;
    v[28] = data.PoNumber;
    v[29] = data.ContractNumber;
    v[30] = QString();  // box 31: the reserved value, never set
    v[31] = data.CustomerTel1Ext;
    v[32] = data.CustomerTel2Ext;
    v[33] = data.LocationTel1Ext;
    v[34] = data.LocationTel2Ext;
    v[35] = data.ServiceCallRate;
    return v;
}

// A file that cannot be read and a file that parses with problems both end with the message in
// failure and result.layout left as constructed, so failure has to be looked at before the layout
// is used.
InvoicePrintLayout ReadInvoicePrintLayout(const QString& invoiceLayoutPath, const InvoiceCaller& caller)
{
    InvoicePrintLayout result;
    InvoiceLayout layout;
    try {
        layout = ParseInvoiceLayout(readWholeFile(invoiceLayoutPath), invoiceLayoutPath);
    } catch (const FileError& error) {
        result.failure = InvoicePrinterErrorText(error.description(), false, caller);
        return result;
    }
    if (!layout.problems.isEmpty()) {
        // All the problems go into one message, parted by semicolons, so the user can see them
        // together.
        result.failure = InvoiceLayoutInstructionsErrorText(layout.problems.join(QStringLiteral("; ")),
                                                            invoiceLayoutPath);
        return result;
    }
    result.layout = std::move(layout);
    return result;
}

// The layout holds a Windows font name; mapFontFamily turns it into the family looked for among
// those installed, letter case ignored. Qt's font database needs the GUI application object to
// exist.
bool FontIsAvailable(const QString& windowsName)
{
    return QFontDatabase::families().contains(mapFontFamily(windowsName), Qt::CaseInsensitive);
}

// Does all the checking that can refuse the page, so that a bad layout or logo is found before a
// print job exists. On failure it returns nothing and sets the message; the first fault found ends
// the check. The page holds its own copy of the layout.
std::optional<GraphicInvoicePage> PrepareGraphicInvoice(const InvoiceLayout& layout, const QString& invcLogoPath,
                                                        const InvoiceCaller& caller, QString& failure)
{
    GraphicInvoicePage page;
    page.layout = layout;
    for (int box = 1; box <= InvoiceLayoutBoxCount; ++box) {
        if (boxPrints(layout, box) && !printableBox(layout.box(box))) {
            failure = InvoicePrinterErrorText(InvalidPropertyValue, true, caller);
            return std::nullopt;
        }
    }
    // A logo file that is not there is no failure: the invoice prints without one. Once the file
    // exists, it has to be placeable and readable.
    if (logoPrints(layout) && !invcLogoPath.isEmpty() && fileExists(invcLogoPath)) {
        QImage logo(resolveCaseInsensitive(invcLogoPath));
        const bool placeable = std::isfinite(layout.LogoLeft) && std::isfinite(layout.LogoTop) &&
                               std::isfinite(layout.LogoWidth) && std::isfinite(layout.LogoHeight);
        if (!placeable) {
            failure = InvoicePrinterErrorText(InvalidPropertyValue, true, caller);
            return std::nullopt;
        }
        // QImage reports a file it cannot decode by being null, not by throwing.
        if (logo.isNull()) {
            failure = InvoiceLogoErrorText(InvalidPicture, invcLogoPath);
            return std::nullopt;
        }
        page.logo = std::move(logo);
    }
    return page;
}

// Draws without any way to report failure, so the page should come from PrepareGraphicInvoice. The
// logo goes first, and the box texts are printed over it where they overlap.
void DrawGraphicInvoice(Canvas& canvas, const GraphicInvoicePage& page, const InvoiceBoxValues& values)
{
    const InvoiceLayout& layout = page.layout;
    canvas.setLeftOrigin(0);
    canvas.setForeColor(layout.TextColor);
    if (page.logo)
        canvas.picture(*page.logo, layout.LogoLeft, layout.LogoTop, layout.LogoWidth, layout.LogoHeight);

    // Bounded by the boxes the layout really holds as well as by the fixed count, so a shorter
    // layout is not read past its end.
    for (int k = 1; k <= InvoiceLayoutBoxCount && k <= layout.boxes.size(); ++k) {
        if (!boxPrints(layout, k))
            continue;
        const InvoiceLayoutBox box = layout.box(k);
        CanvasFont font;
        font.name = box.FontName;
        font.size = box.FontSize;
        font.bold = box.Bold;
        font.italic = box.Italic;
        // Set before the notes are wrapped, since WrapTextToBox measures its words with this
        // canvas.
        canvas.setFont(font);
        canvas.moveTo(box.Left, box.Top);
        const QString& value = values[k - 1];
        if (k != InvoiceNotesBox) {
            canvas.print(value);
            continue;
        }
        // Every line of the notes starts at the box's left.
        canvas.setLeftOrigin(box.Left);
        // Blank notes wrap to an empty text, which still comes back as one empty line to print.
        for (const QString& line : printedLines(WrapTextToBox(canvas, value, box.Width, box.Height)))
            canvas.print(line);
        // Back to the origin set at the start, so the indent of the notes does not carry over to
        // later boxes.
        canvas.setLeftOrigin(0);
    }
}

// Returns true only after endDoc has succeeded. Each failure is told here before false is
// returned, so the caller need not tell it again.
bool PrintGraphicInvoice(Station& station, const InvoiceBoxValues& values, const InvoiceLayout& layout,
                         const InvoiceCaller& caller, const QString& pdfPath)
{
    DialogHost& dialogs = *station.env.dialogs;
    QString failure;
    const std::optional<GraphicInvoicePage> page =
        PrepareGraphicInvoice(layout, station.paths.InvcLogoPath, caller, failure);
    if (!page) {
        dialogs.tell(failure);
        return false;
    }
    PrintService& printing = *station.env.printing;
    std::unique_ptr<Canvas> canvas =
        printing.startDocument(printing.currentPrinterName(), QStringLiteral("Invoice"), pdfPath);
    // No canvas means the document could not be started, so nothing has been drawn.
    if (!canvas) {
        dialogs.tell(PrinterConnectionErrorText());
        return false;
    }
    DrawGraphicInvoice(*canvas, *page, values);
    if (!canvas->endDoc()) {
        dialogs.tell(PrinterConnectionErrorText());
        return false;
    }
    return true;
}

// The second paragraph is added only while a job is being created, because there the job goes on
// without its paper invoice and the user needs to know how to print it later.
QString MissingInvoiceLayoutText(const QString& invoiceLayoutPath, bool whileCreatingJob)
{
    QString text = QStringLiteral("Unable to find a ") + QStringLiteral(" Printer/Invoice/Graphic file (i.e., yours would be at ") +
                   invoiceLayoutPath +
                   QStringLiteral("), as as is nessary for printing an invoice under the graphic ") +
                   QStringLiteral("printing method, which you presently have designated in your Settings form.  If you "
                                  "want to use this method, you must create such a file using WF-Tools.  ");
    if (whileCreatingJob)
        text += QStringLiteral(
            "\r\n\r\nIn spite of not presently printing, however, we'll still proceed with the other part of this "
            "process -- which is to create the JobRecord, enter any appointment into the schedule, etc., while "
            "retiring the initiating callsheet (i.e., you'll only be lacking the paper invoice).  You can easily "
            "complete the actual printing, later, after having corrected the present deficiency (see above).  To so "
            "so, simply bring up the item's JobRecord (i.e., the one we're presently creating) from the JobsCurrent "
            "form (press F7), and from there select PrintCopy.");
    return text;
}

// An invalid property returns early with advice about fonts and printer, whoever the caller is.
// Other errors end with where to print again: the JobRecord, or the Callsheet when only printing
// from the job creation window.
QString InvoicePrinterErrorText(const QString& description, bool invalidProperty, const InvoiceCaller& caller)
{
    QString text = QStringLiteral("Windows has returned a -") + description +
                   QStringLiteral("- message in response to Wrenfield's sending of print information for transmission "
                                  "to your printer.  ");
    if (invalidProperty)
        return text + QStringLiteral(
                          "This is probably for one of two reasons:  Either (1) your system does not possess one or "
                          "more fonts designated in your Printer/Invoice/Graphic file; or (2) your system's "
                          "default-designated printer (see the Windows Control Panel) is not capable of handling "
                          "graphic-type output.  Make sure those file-designated fonts are available on your system, "
                          "and that you've selected a graphics-capable printer in the Windows Control Panel (i.e., "
                          "must not be 'Generic/Text Only').  If you're missing the needed fonts on this system, you "
                          "can (in the alternative to adding such fonts) generate a new Printer/Invoice/Graphic (using "
                          "WF-Tools) that employs only fonts already resident.");
    text += QStringLiteral("This may mean you're printing to a network printer that is for some reason off-line, or "
                           "one that's unavailable (or an imperfect match) for some other reason.  ");
    if (caller.jobCreationWindow && !caller.optPrintOnly)
        return text + QStringLiteral(
                          "Regardless, Wrenfield has already checked-off the Callsheet as having been through a "
                          "'Job/Sale' process, and presumably has created a JobRecord in such connection.  When "
                          "wanting to again attempt to print the invoice, be sure to do it from that JobRecord.");
    // Reached only with optPrintOnly set, as the test above has taken the case where a job is
    // created; swapping the two would send those users to the Callsheet.
    if (caller.jobCreationWindow)
        return text + QStringLiteral("When wanting to again attempt to print the invoice, simply print it again from "
                                     "the Callsheet.");
    return text + QStringLiteral("When wanting to again attempt to print the invoice, simply print it again from the "
                                 "same JobRecord.");
}

// Takes the joined problems of the parsed layout as its description and names the file, so the
// user knows which one to correct.
QString InvoiceLayoutInstructionsErrorText(const QString& description, const QString& invoiceLayoutPath)
{
    return QStringLiteral("Wrenfield has generated a -") + description +
           QStringLiteral("- error while attempting to read instructions from your '") + invoiceLayoutPath +
           QStringLiteral("' file.  Evidently, there is some problem with that file.  Will not be able to print an "
                          "invoice until this problem is corrected.");
}

// Offers removing the file as a way out, which works because PrepareGraphicInvoice goes on without
// a logo when the file is gone.
QString InvoiceLogoErrorText(const QString& description, const QString& invcLogoPath)
{
    return QStringLiteral("Wrenfield has generated a -") + description +
           QStringLiteral("- error while attempting to use your '") + invcLogoPath +
           QStringLiteral("' file.  Evidently, there is some problem with that file.  Will not be able to print an "
                          "invoice until either the file is removed, or this problem is corrected.");
}

// Serves both a document that would not start and one that would not finish.
QString PrinterConnectionErrorText()
{
    return QStringLiteral("Unable to connect to printer.  Please check your connections and settings.");
}

} // namespace wf
