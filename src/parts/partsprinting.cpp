/*
 * Prints parts inquiries as a framed fax sheet on a Canvas, and turns a parts line into one more
 * entry of the parallel label lists. DrawPartsFaxSheet writes the heading and hands each line to
 * drawEntry, which starts from the current print position, jumps about to fill its boxes and puts
 * the position back under its text so the following entry can start there. Font size, weight and
 * position live in the canvas and are shared by the helpers, so the order of their calls matters.
 * AppendPartsOrderLabel needs no canvas.
 */
#include "parts/partsprinting.h"

#include "core/format.h"
#include "core/sorting.h"
#include "core/text.h"
#include "platform/canvas.h"

namespace wf {

namespace {

constexpr qint64 Black = 0;
const QString SheetFont = QStringLiteral("MS Sans Serif");

void printAt(Canvas& canvas, double x, double y, const QString& text)
{
    canvas.moveTo(x, y);
    canvas.print(text, false);
}

// A heading line at x 200 in the size given.
void headingLine(Canvas& canvas, double size, const QString& text)
{
    canvas.setFontSize(size);
    canvas.setCurrentX(200);
    canvas.print(text);
}

// A caption in plain type, then its value in bold, from x on the current line.
void captioned(Canvas& canvas, double x, const QString& caption, const QString& value, bool newLine)
{
    canvas.setCurrentX(x);
    // Set anew for each caption, because the value printed before it left bold on.
    canvas.setFontBold(false);
    canvas.print(caption, false);
    canvas.setFontBold(true);
    canvas.print(value, newLine);
}

// One entry with its top at y0 (x0 the left edge); leaves the print position below the
// entry's last text line.
void drawEntry(Canvas& canvas, double x0, double y0, const PartsRowTexts& row)
{
    // The frame is 7150 wide and 1020 high. The upper row is cut at 7925, halfway between 4350 and
    // 11500, for two cells; the lower row is cut at 6350 and 8350 for three.
    canvas.box(x0 + 4350, y0 - 10, x0 + 11500, y0 + 1010, Black, false);
    canvas.line(x0 + 4350, y0 + 500, x0 + 11500, y0 + 500, Black);
    canvas.line(x0 + 7925, y0 - 10, x0 + 7925, y0 + 500, Black);
    canvas.line(x0 + 6350, y0 + 500, x0 + 6350, y0 + 1010, Black);
    canvas.line(x0 + 8350, y0 + 500, x0 + 8350, y0 + 1010, Black);

    canvas.setFontSize(6);
    canvas.setFontBold(false);
    printAt(canvas, x0 + 4370, y0, QStringLiteral("Part Number"));
    printAt(canvas, x0 + 7945, y0, QStringLiteral("Availability"));
    printAt(canvas, x0 + 4370, y0 + 510, QStringLiteral("Price to Us"));
    printAt(canvas, x0 + 6370, y0 + 510, QStringLiteral("Suggested Retail"));
    printAt(canvas, x0 + 8370, y0 + 520, QStringLiteral("Confirm, if applicable, whether shipped or BO'd"));

    canvas.setFontSize(8.25);
    canvas.moveTo(200, y0);
    captioned(canvas, 200, QStringLiteral("Our reference # this item is: "), row.txtRef, true);
    // The line stays open after this value, so the model lands beside it at x 2100; make and
    // serial pair up the same way.
    captioned(canvas, 200, QString(), row.txtAppl, false);
    captioned(canvas, 2100, QStringLiteral("Model: "), row.txtMdl, true);
    captioned(canvas, 200, QString(), row.txtMk, false);
    captioned(canvas, 2100, QStringLiteral("Serial: "), row.txtSrl, true);
    captioned(canvas, 200, QStringLiteral("We Need: "), row.txtDesc, true);
    captioned(canvas, 200, QStringLiteral("Our request status is: "), row.txtRqst, true);
    const QString note = FaxBracketNote(row.txtNts);
    if (!note.isEmpty()) {
        canvas.setFontBold(true);
        canvas.moveTo(200, canvas.currentY() + 30);
        canvas.print(note);
    }
    // Taken before the box values are printed, since those move the position back up towards y0.
    const double below = canvas.currentY();

    canvas.setFontBold(true);
    printAt(canvas, x0 + 4650, y0 + 180, row.txtPrtNmbr);
    printAt(canvas, x0 + 8225, y0 + 180, row.txtAvlblty);
    printAt(canvas, x0 + 4650, y0 + 680, row.txtWhlsl);
    printAt(canvas, x0 + 6650, y0 + 680, row.txtRtl);
    canvas.moveTo(canvas.leftOrigin(), below);
}

} // namespace

QString FaxBracketNote(const QString& notes)
{
    // Both searches start at the beginning, so "a] [b]" has its first "]" before its "[" and gives
    // nothing. In "Call [rush] now" the brackets are at 5 and 10, and the 4 characters from 6 on
    // are returned.
    const qsizetype open = notes.indexOf(QLatin1Char('['));
    const qsizetype close = notes.indexOf(QLatin1Char(']'));
    if (open < 0 || close < 0 || close < open)
        return QString();
    return notes.mid(open + 1, close - open - 1);
}

void DrawPartsFaxSheet(Canvas& canvas, const PartsFaxHeading& heading, const QList<PartsRowTexts>& entries)
{
    canvas.setFont(CanvasFont{SheetFont, 12, false, false, false});
    canvas.setForeColor(Black);
    canvas.print(QString());
    headingLine(canvas, 12, FormatDate(heading.moment, QStringLiteral("m/d/yy h:nn am/pm")));
    headingLine(canvas, 24,
                QStringLiteral("PARTS INQUIRY/REQUEST") + QStringLiteral(" (") + TrimBlanks(heading.vendor) +
                    QLatin1Char(')'));
    if (!heading.whom.isEmpty())
        headingLine(canvas, 24, QStringLiteral("Attn: ") + heading.whom);
    headingLine(canvas, 18, QStringLiteral("from ") + heading.businessName);
    canvas.setFontSize(12);
    canvas.print(QString());
    headingLine(canvas, 12,
                QStringLiteral("Please reply by facsimile, AND AS SOON AS POSSIBLE, at ") + heading.faxTelephone);
    headingLine(canvas, 12,
                QStringLiteral("If any questions need resolved by voice communication, call ") +
                    heading.voiceTelephone);

    // The page breaks go by count, not by room: 7 entries below the heading, 8 a page after.
    int onPage = 0;
    for (const PartsRowTexts& row : entries) {
        // Entry 8 breaks the page and resets the count to 0, so it is not counted itself: entries
        // 9 to 15 count 1 to 7, and entry 16 breaks again.
        if (++onPage > FaxEntriesFirstPage) {
            canvas.newPage();
            onPage = 0;
        }
        // Read after a possible page break, so the frame is placed from the position on the new
        // page.
        const double x0 = canvas.currentX();
        drawEntry(canvas, x0, canvas.currentY() + 680, row);
    }
    canvas.setFontBold(false);
    canvas.setFontSize(12);
}

QString FaxSheetPrinterText()
{
    return QStringLiteral(
        "Evidently you've selected a printer that is not capable of printing graphics.  Please try another selection");
}

void AppendPartsOrderLabel(PartLabelArrays& labels, const PartsRowTexts& row)
{
    const double wholesale = LeadingNumberValue(row.txtWhlsl);
    const double cost = LeadingNumberValue(row.txtCst);
    // Each list gets exactly one value a call, blank or "0" where there is nothing to tell, so one
    // index means the same part in all of them.
    labels.Supplier.append(row.txtVndr);
    labels.OemNmbr.append(row.txtPrtNmbr);
    labels.IndNmbr.append(QStringLiteral("S/O, Job #"));
    // The part before the first dash: "12345-2" gives "12345", and a reference without a dash is
    // taken whole.
    labels.JsNmbr.append(row.txtRef.section(QLatin1Char('-'), 0, 0));
    labels.ItemDescription.append(row.txtDesc);
    labels.ApplctnMake.append(row.txtMk);
    labels.ApplctnType.append(row.txtAppl);
    labels.PurchaseDate.append(row.txtRcvd);
    labels.QtyPerStndrdTruck.append(QStringLiteral("0"));
    labels.QtyStoreRoom.append(QStringLiteral("0"));
    // Each amount stands in for the other: wholesale 10 and cost 12.5 stay 10 and 12.5 here and
    // below, while wholesale 0 and cost 12.5 give 12.5 twice.
    labels.NominalCost.append(wholesale > 0 ? wholesale : cost);
    labels.TotalCost.append(cost > 0 ? cost : wholesale);
    labels.PriceNormal.append(row.txtSld);
    labels.PriceDiscount.append(QString());
}

} // namespace wf
