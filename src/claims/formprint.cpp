/*
 * Draws a finished form onto a canvas at the positions its elements have on the form.
 * DrawFinishedForm goes through the page in a fixed order: frames, boxes, check marks, logo. Each
 * box goes through PrintFormBox, which sets the font before FormBoxPrintedText measures the text
 * and shortens or wraps it. The canvas carries font, position and left origin from one step to the
 * next, so the order of calls affects the result.
 */
#include "claims/formprint.h"

#include "core/aligned.h"
#include "jobs/invoiceprint.h"
#include "platform/canvas.h"

#include <algorithm>

namespace wf {

namespace {

const QString PrintedLineEnd = QStringLiteral("\r\n");
constexpr double CaptionRise = 15;
constexpr double OutlineShortfall = 90;
constexpr qint64 Black = 0;

QStringList linesOf(const QString& text)
{
    QString unified = text;
    // CR LF must be replaced before the lone CR, or each pair would turn into two line breaks.
    unified.replace(PrintedLineEnd, QStringLiteral("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return unified.split(QLatin1Char('\n'));
}

double widestLine(const Canvas& printer, const QString& text)
{
    double widest = 0;
    for (const QString& line : linesOf(text))
        widest = std::max(widest, printer.textWidth(line));
    return widest;
}

} // namespace

QString FormBoxPrintedText(const Canvas& printer, const FormPrintBox& box)
{
    const QString& text = box.Text;
    // A prefix is never wider than the text it begins, so a text that fits as a whole
    // has no prefix wider than the box.
    if (widestLine(printer, text) <= box.Width)
        return text;
    if (box.MultiLine)
        return WrapTextToBox(printer, text, box.Width, box.Height);
    // Returns the longest beginning that fits, found one character at a time; if even the first
    // character is too wide, the result is empty.
    for (qsizetype n = 1; n <= text.size(); ++n)
        if (printer.textWidth(text.left(n)) > box.Width)
            return text.left(n - 1);
    return text;
}

void PrintFormBox(Canvas& printer, const FormPrintBox& box)
{
    // Starts from the canvas's current font, so attributes not set here carry over. The font must
    // be set before the text is fitted, since the widths are measured in it.
    CanvasFont font = printer.font();
    font.name = box.FontName;
    font.size = box.FontSize;
    font.bold = box.FontBold;
    font.italic = false;
    printer.setFont(font);
    printer.setCurrentY(box.Top);
    const QString text = FormBoxPrintedText(printer, box);
    // Every line of a multi-line box, also after a line break, starts at its left edge.
    if (box.MultiLine)
        printer.setLeftOrigin(box.Left);
    const QStringList lines = box.MultiLine ? linesOf(text) : QStringList{text};
    for (const QString& line : lines) {
        printer.setCurrentX(box.Left);
        if (box.Alignment == 1)
            PrintAligned(printer, line, int(box.Left + box.Width), QStringLiteral("r"), true);
        else
            printer.print(line, true);
    }
    // Put back so that the next box or mark does not start from this box's edge.
    printer.setLeftOrigin(0);
}

void DrawFinishedForm(Canvas& printer, const FormPrintPage& page)
{
    printer.setLeftOrigin(0);
    for (const FormPrintFrame& frame : page.Frames) {
        CanvasFont caption;
        caption.name = QStringLiteral("MS Sans Serif");
        caption.size = 8;
        printer.setFont(caption);
        printer.moveTo(frame.Left, frame.Top - CaptionRise);
        printer.print(frame.Caption, true);
        // The outline starts 15 twips left of and above the frame's place. A frame at 300, 600
        // sized 3000 by 1500 is drawn from 285, 585 to 3285, 1995, with its caption at 300, 585.
        const double x = frame.Left - CaptionRise;
        const double y = frame.Top - CaptionRise;
        printer.box(x, y, x + frame.Width, y + frame.Height - OutlineShortfall, Black, false);
    }
    for (const FormPrintBox& box : page.Boxes)
        PrintFormBox(printer, box);
    // The marks take whatever font the printer holds by now.
    for (const auto& [left, top] : page.Marks) {
        printer.moveTo(left, top);
        printer.print(QStringLiteral("X"), true);
    }
    if (!page.Logo.isNull())
        printer.picture(page.Logo, page.LogoLeft, page.LogoTop, page.LogoWidth, page.LogoHeight);
}

QString FinishedFormPrintContext(const QString& typeName)
{
    return QStringLiteral("PrintClaimForm") + typeName;
}

QString FinishedFormPrintTitle(const QString& typeName)
{
    return QStringLiteral("Print a finished document -- ") + typeName;
}

} // namespace wf
