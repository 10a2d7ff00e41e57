#pragma once

#include "platform/canvas.h"

#include <functional>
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
    // Called once the document has been finished whole.
    void setFinishedNotice(std::function<void()> notice) { finished_ = std::move(notice); }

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
    std::function<void()> finished_;
};

class ProgramClock;

// The PDF printer that stands beside the system's printers in every printing context
// and is the default where no printer is installed: each document printed on it is a
// PDF file of its own in the "Printed" folder of the local data folder, named from
// the document and the moment it was started.
inline const QString PdfPrinterName = QStringLiteral("PDF file (Printed folder)");

class QtPrintService : public PrintService {
public:
    QStringList printerNames() const override;
    QString defaultPrinterName() const override;
    std::unique_ptr<Canvas> startDocument(const QString& deviceName, const QString& documentName,
                                          const QString& pdfPath = QString(),
                                          const PageSetup& page = PageSetup()) override;
    // The system's print dialog for that printer, over the active window.
    bool showPrinterProperties(const QString& deviceName) override;

    // Where the PDF printer puts its files (the local data folder; "Printed" is made
    // inside it), the clock that names them, and who is told each file's path once it
    // is written. Until set, the PDF printer writes into the working folder's "Printed".
    void setPdfOutput(std::function<QString()> localDataFolder, const ProgramClock* clock,
                      std::function<void(const QString& path)> written);
    // The file the PDF printer would write the document into now.
    QString pdfPathFor(const QString& documentName) const;

private:
    std::function<QString()> pdfFolder_;
    const ProgramClock* clock_ = nullptr;
    std::function<void(const QString&)> written_;
};

} // namespace wf
