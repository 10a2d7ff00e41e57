/*
 * Opens print documents on a system printer or in a PDF file and measures their pages in twips.
 * startDocument settles the target, then builds a PrinterCanvas, whose constructor sets up the
 * QPrinter and begins painting at once; the caller gets the canvas only if that worked. When
 * painting has ended whole, finish runs the notice, which passes the path of a PDF named here to
 * the callback given to setPdfOutput.
 */
#include "platform/ui/printing.h"

#include "platform/clock.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace wf {

// The order matters: target, then page, then measurements, then painting, since a QPrinter's page
// size and output cannot be changed freely once a painter is active on it.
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
        // A PDF opened without a printer name still reports one through deviceName().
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
    // The page size offered to callers is the area inside the margins. At 1200 dots an inch, 9600
    // pixels are 9600 * 1440 / 1200 = 11520 twips, or 8 inches.
    const int resolution = printer_->resolution();
    const QRect paint = printer_->pageLayout().paintRectPixels(resolution);
    pageWidth_ = paint.width() * double(TwipsPerInch) / resolution;
    pageHeight_ = paint.height() * double(TwipsPerInch) / resolution;
    // The scale is device pixels per twip, 1200 / 1440 = 0.83 in the same example.
    beginPainting(printer_.get(), double(resolution) / TwipsPerInch);
    open_ = painter() && painter()->isActive();
}

PrinterCanvas::~PrinterCanvas()
{
    // The document has to end here: in the base destructor, printer_ would be gone and virtual
    // calls would no longer reach this class's finish.
    endDoc();
}

void PrinterCanvas::startNewPage()
{
    if (open_)
        printer_->newPage();
}

bool PrinterCanvas::finish()
{
    // endPainting stands first so that it runs even when the canvas never opened. The notice comes
    // after it, when the output has been closed.
    const bool finished = endPainting() && open_;
    if (finished && finished_)
        finished_();
    return finished;
}

QStringList QtPrintService::printerNames() const
{
    // The PDF printer is added last, so the list is not empty even with no printer installed.
    return QPrinterInfo::availablePrinterNames() << PdfPrinterName;
}

QString QtPrintService::defaultPrinterName() const
{
    // The system's default wins, then the first installed printer, and the PDF printer only when
    // there is none.
    const QString system = QPrinterInfo::defaultPrinterName();
    if (!system.isEmpty())
        return system;
    const QStringList installed = QPrinterInfo::availablePrinterNames();
    return installed.isEmpty() ? PdfPrinterName : installed.constFirst();
}

void QtPrintService::setPdfOutput(std::function<QString()> localDataFolder, const ProgramClock* clock,
                                  std::function<void(const QString&)> written)
{
    pdfFolder_ = std::move(localDataFolder);
    // The clock is not owned and must outlive its use in pdfPathFor.
    clock_ = clock;
    written_ = std::move(written);
}

QString QtPrintService::pdfPathFor(const QString& documentName) const
{
    // The document's name as a plain file name: letters, digits, blanks, '-' and '_'.
    QString name;
    // Slashes, dots and other signs become blanks, so the name cannot add a folder or an
    // extension. "Invoice 12/A" ends as "Invoice-12-A", as runs of blanks are joined before they
    // turn into hyphens.
    for (const QChar c : documentName.trimmed())
        name += c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') ? c : QLatin1Char(' ');
    name = name.simplified().replace(QLatin1Char(' '), QLatin1Char('-'));
    if (name.isEmpty())
        name = QStringLiteral("Document");
    const QDateTime now = clock_ ? clock_->now() : QDateTime::currentDateTime();
    // The folder is asked for anew for each document, so a changed data folder takes effect at
    // once.
    const QString local = pdfFolder_ ? pdfFolder_() : QString();
    const QDir folder(QDir(local.isEmpty() ? QDir::currentPath() : local).filePath(QStringLiteral("Printed")));
    const QString stem = name + QLatin1Char('-') + now.toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString path = folder.filePath(stem + QStringLiteral(".pdf"));
    // Documents of the same name within one second get "-2", "-3" and so on. Nothing is created
    // here, only looked up.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder.filePath(stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".pdf"));
    return path;
}

std::unique_ptr<Canvas> QtPrintService::startDocument(const QString& deviceName, const QString& documentName,
                                                      const QString& pdfPath, const PageSetup& page)
{
    // The current copies and font apply only to the current printer; another printer or a path
    // given by the caller gets one copy.
    const bool onCurrent = pdfPath.isEmpty() && deviceName == currentPrinterName();
    QString path = pdfPath;
    if (path.isEmpty() && deviceName == PdfPrinterName) {
        path = pdfPathFor(documentName);
        // The folder must exist before the canvas opens the file in it; mkpath also succeeds when
        // it is already there.
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return nullptr;
    }
    auto canvas = std::make_unique<PrinterCanvas>(deviceName, documentName, path, onCurrent ? currentCopies() : 1,
                                                  page);
    if (!canvas->isOpen())
        return nullptr;
    // The path differs from pdfPath only when it was named here, so a caller's own file is not
    // announced. The notice holds copies and does not depend on this service still existing.
    if (path != pdfPath && written_)
        canvas->setFinishedNotice([written = written_, path] { written(path); });
    if (onCurrent)
        canvas->setFont(currentFont());
    return canvas;
}

bool QtPrintService::showPrinterProperties(const QString& deviceName)
{
    // The PDF printer is not among the system's printers, so it gets false and no dialog.
    if (deviceName.isEmpty() || !QPrinterInfo::availablePrinterNames().contains(deviceName))
        return false;
    QPrinter printer(QPrinterInfo::printerInfo(deviceName), QPrinter::HighResolution);
    if (!printer.isValid())
        return false;
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(deviceName);
    dialog.exec();
    // True means that the dialog was shown, whether it was accepted or cancelled.
    return true;
}

} // namespace wf
