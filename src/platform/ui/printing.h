#pragma once

#include "platform/canvas.h"

#include <memory>

class QPrinter;

namespace wf {

// A print document on a real printer through the system's print service, or in a
// PDF file.
class PrinterCanvas : public PainterCanvas {
public:
    // Opens the named printer, or a PDF file when pdfPath is set, for that many copies
    // on the page `page` sets up. isOpen() tells whether painting could start.
    PrinterCanvas(const QString& deviceName, const QString& documentName, const QString& pdfPath,
                  int copies = 1, const PageSetup& page = PageSetup());
    ~PrinterCanvas() override;
    bool isOpen() const { return open_; }

    QString deviceName() const override { return deviceName_; }
    double pageWidth() const override { return pageWidth_; }
    double pageHeight() const override { return pageHeight_; }

protected:
    void startNewPage() override;
    bool finish() override;

private:
    std::unique_ptr<QPrinter> printer_;
    QString deviceName_;
    double pageWidth_ = 0;
    double pageHeight_ = 0;
    bool open_ = false;
};

class QtPrintService : public PrintService {
public:
    QStringList printerNames() const override;
    QString defaultPrinterName() const override;
    std::unique_ptr<Canvas> startDocument(const QString& deviceName, const QString& documentName,
                                          const QString& pdfPath = QString(),
                                          const PageSetup& page = PageSetup()) override;
    // The system's print dialog for that printer, over the active window.
    bool showPrinterProperties(const QString& deviceName) override;
};

} // namespace wf
