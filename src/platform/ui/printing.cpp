#include "platform/ui/printing.h"

#include <QApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace wf {

PrinterCanvas::PrinterCanvas(const QString& deviceName, const QString& documentName, const QString& pdfPath,
                             int copies, const PageSetup& page)
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
    , deviceName_(deviceName)
{
    printer_->setDocName(documentName);
    printer_->setCopyCount(copies < 1 ? 1 : copies);
    if (!pdfPath.isEmpty()) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(pdfPath);
        if (deviceName_.isEmpty())
            deviceName_ = QStringLiteral("PrintToFile");
    } else {
        printer_->setPrinterName(deviceName);
    }
    // The page is set after the printer is chosen, which would otherwise put its own
    // default paper back.
    if (page.customSize()) {
        // A custom page (label stock) is the printable area itself, as wide and high
        // as given, unturned. A printer that refuses a page without margins keeps its
        // own least ones.
        const QPageSize size(QSizeF(page.widthTwips / TwipsPerInch, page.heightTwips / TwipsPerInch), QPageSize::Inch,
                             QString(), QPageSize::ExactMatch);
        if (!printer_->setPageLayout(
                QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Inch))) {
            printer_->setPageSize(size);
            printer_->setPageOrientation(QPageLayout::Portrait);
        }
    } else {
        printer_->setPageSize(QPageSize(QPageSize::Letter));
        printer_->setPageOrientation(page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    const int resolution = printer_->resolution();
    const QRect paint = printer_->pageLayout().paintRectPixels(resolution);
    pageWidth_ = paint.width() * double(TwipsPerInch) / resolution;
    pageHeight_ = paint.height() * double(TwipsPerInch) / resolution;
    beginPainting(printer_.get(), double(resolution) / TwipsPerInch);
    open_ = painter() && painter()->isActive();
}

PrinterCanvas::~PrinterCanvas()
{
    endDoc();
}

void PrinterCanvas::startNewPage()
{
    if (open_)
        printer_->newPage();
}

bool PrinterCanvas::finish()
{
    return endPainting() && open_;
}

QStringList QtPrintService::printerNames() const
{
    return QPrinterInfo::availablePrinterNames();
}

QString QtPrintService::defaultPrinterName() const
{
    return QPrinterInfo::defaultPrinterName();
}

std::unique_ptr<Canvas> QtPrintService::startDocument(const QString& deviceName, const QString& documentName,
                                                      const QString& pdfPath, const PageSetup& page)
{
    const bool onCurrent = pdfPath.isEmpty() && deviceName == currentPrinterName();
    auto canvas = std::make_unique<PrinterCanvas>(deviceName, documentName, pdfPath, onCurrent ? currentCopies() : 1,
                                                  page);
    if (!canvas->isOpen())
        return nullptr;
    if (onCurrent)
        canvas->setFont(currentFont());
    return canvas;
}

bool QtPrintService::showPrinterProperties(const QString& deviceName)
{
    if (deviceName.isEmpty() || !QPrinterInfo::availablePrinterNames().contains(deviceName))
        return false;
    QPrinter printer(QPrinterInfo::printerInfo(deviceName), QPrinter::HighResolution);
    if (!printer.isValid())
        return false;
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(deviceName);
    dialog.exec();
    return true;
}

} // namespace wf
