// Printing the finished form: the Print command's run, each box printed at its own
// place and font, and the sales-journal recording offered before the printer.

#include "claims/ui/frmprintclaims.h"

#include "claims/formprint.h"
#include "claims/formsalesentry.h"
#include "core/printerror.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/canvas.h"
#include "shell/ui/formrequests.h"
#include "shell/ui/frmsetprinter.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/textbox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>

namespace wf {

namespace {

// Prints the finished form from what its elements hold at that moment. The Print command saves
// pending edits, offers the sale to the sales journal, has a printer chosen, and only then
// collects the shown elements into a page that is drawn and ended. Places are in twips:
// setPrintPlace keeps the exact ones as properties on the widgets, and twipsOf reads them back
// when the page is built.
const char* const PrintTypeNames[] = {"Generic", "Custom", "Narda"};

// The kept value is preferred because pixels are whole numbers. At 15 twips a pixel, a place of
// 1450 would be shown at pixel 97 and come back as 1455.
double twipsOf(const QWidget* element, const char* name, int pixels)
{
    const QVariant kept = element->property(name);
    return kept.isValid() ? kept.toDouble() : double(pixels) * TwipsPerPixel;
}

} // namespace

// The property names must match those given to twipsOf; a name that differs makes it fall back to
// the pixel geometry without any error.
void frmPrintClaims::setPrintPlace(QWidget* element, double left, double top, double width, double height)
{
    element->setProperty("PrintLeft", left);
    element->setProperty("PrintTop", top);
    element->setProperty("PrintWidth", width);
    element->setProperty("PrintHeight", height);
}

// A widget that is neither a TextBox nor a QLineEdit gives a print box with its place and font but
// no text assigned.
FormPrintBox frmPrintClaims::printBoxOf(const QWidget* box) const
{
    FormPrintBox printed;
    if (const auto* multi = qobject_cast<const TextBox*>(box)) {
        printed.Text = multi->text().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        printed.MultiLine = true;
    } else if (const auto* line = qobject_cast<const QLineEdit*>(box)) {
        printed.Text = line->text();
    }
    const QRect g = box->geometry();
    printed.Left = twipsOf(box, "PrintLeft", g.x());
    printed.Top = twipsOf(box, "PrintTop", g.y());
    printed.Width = twipsOf(box, "PrintWidth", g.width());
    printed.Height = twipsOf(box, "PrintHeight", g.height());
    // The FontName property goes before the widget's own family, which serves only when the
    // property is unset or empty.
    const QString name = box->property("FontName").toString();
    printed.FontName = name.isEmpty() ? box->font().family() : name;
    // A box whose definition gave no usable size shows the default font; it prints so.
    const double points = box->font().pointSizeF();
    // Qt reports a point size of -1 for a font that was sized in pixels, so that case takes the
    // default too.
    printed.FontSize = points > 0 ? points : 8.25;
    printed.FontBold = box->font().bold();
    printed.Alignment = box->property("Alignment").toInt();
    return printed;
}

void frmPrintClaims::PrintSameAsTextBox(Canvas& printer, const QWidget* box) const
{
    if (box)
        PrintFormBox(printer, printBoxOf(box));
}

// isHidden is true only for an element hidden itself, unlike isVisible, which also depends on its
// parents. The page therefore does not change with the state of the window around it.
FormPrintPage frmPrintClaims::printPage() const
{
    FormPrintPage page;
    // What the form shows: the element 0 a definition leaves empty stays hidden.
    const auto shown = [](const QWidget* element) { return element && !element->isHidden(); };
    for (const QGroupBox* frame : frmLabel) {
        if (!shown(frame))
            continue;
        const QRect g = frame->geometry();
        page.Frames.push_back({frame->title(), twipsOf(frame, "PrintLeft", g.x()), twipsOf(frame, "PrintTop", g.y()),
                               twipsOf(frame, "PrintWidth", g.width()), twipsOf(frame, "PrintHeight", g.height())});
    }
    for (const QLineEdit* box : txtBox)
        if (shown(box))
            page.Boxes.push_back(printBoxOf(box));
    for (const TextBox* box : txtMulti)
        if (shown(box))
            page.Boxes.push_back(printBoxOf(box));
    for (const QLineEdit* box : txtParts)
        if (shown(box))
            page.Boxes.push_back(printBoxOf(box));
    // Ticked and greyed alike.
    for (const QCheckBox* check : chkType)
        if (shown(check) && check->checkState() != Qt::Unchecked)
            page.Marks.emplace_back(twipsOf(check, "PrintLeft", check->x()), twipsOf(check, "PrintTop", check->y()));
    // A logo without a picture leaves the page's logo fields as they were constructed.
    if (shown(pctLogo) && !pctLogo->pixmap().isNull()) {
        const QRect g = pctLogo->geometry();
        page.Logo = pctLogo->pixmap().toImage();
        page.LogoLeft = twipsOf(pctLogo, "PrintLeft", g.x());
        page.LogoTop = twipsOf(pctLogo, "PrintTop", g.y());
        page.LogoWidth = twipsOf(pctLogo, "PrintWidth", g.width());
        page.LogoHeight = twipsOf(pctLogo, "PrintHeight", g.height());
    }
    return page;
}

void frmPrintClaims::cmdPrint_Click()
{
    // A layout that could not be saved was told and stays changed; the form on the
    // screen still prints.
    if (LayoutChanged)
        saveLayout();
    // This comes before the printer is chosen, so a sale recorded here stays recorded when the
    // user then aborts the printing.
    RecordToSalesJournalIfApplicable();
    // The form may have been unloaded during the steps above, and its elements must not be used
    // after that.
    if (isUnloaded())
        return;

    QString typeName = FormTypeName;
    // The option buttons are in the same order as PrintTypeNames. With none checked, the name of
    // the loaded form stands.
    for (int i = 0; i < 3; ++i)
        if (optSelectForm[i]->isChecked())
            typeName = QString::fromLatin1(PrintTypeNames[i]);
    if (EqualsNoCase(GetPrinter(station_, FinishedFormPrintContext(typeName), FinishedFormPrintTitle(typeName), false,
                                false),
                     QStringLiteral("Abort")))
        return;
    std::unique_ptr<Canvas> printer =
        StartChosenPrinterDocument(station_, QStringLiteral("Finished form (%1)").arg(typeName));
    if (!printer)
        return;
    // The page is built only after the dialogs are done, so it shows the boxes as they are when
    // drawing starts.
    DrawFinishedForm(*printer, printPage());
    EndPrintDocument(*printer, *station_.env.dialogs);
}

// The amounts are read from the boxes rather than from the gathered Sale members, so the user's
// edits are included; a box the form lacks gives 0. Whether anything is recorded is left to
// RecordFormSale, which is called on each print and receives the flag for a sale already in the
// journal.
void frmPrintClaims::RecordToSalesJournalIfApplicable()
{
    const TaggedBoxIndexes& t = TaggedBoxIndex;
    FormSale sale;
    sale.JobSource = JobSource;
    sale.InvoiceNumber = LoadedInvoiceNumber;
    sale.AlreadyRecordedToJournal = AlreadyRecordedToJournal;
    sale.Merchandise = amountOf(t.MerchSold, "MerchSold");
    sale.Parts = amountOf(t.PartsSold, "PartsSold");
    sale.ServiceCall = amountOf(t.SCallSold, "SCallSold");
    sale.Labor = amountOf(t.LaborSold, "LaborSold");
    sale.Total = amountOf(t.TotalSale, "TotalSale");
    RecordFormSale(station_, sale, main_.formRequests().jobHistoryAdder(station_));
}

} // namespace wf
