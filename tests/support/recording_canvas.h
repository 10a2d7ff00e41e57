#pragma once

#include "platform/canvas.h"

#include <QList>

#include <memory>

namespace wf::test {

// One item drawn on a recording surface, with the position and font it was drawn at.
struct DrawnItem {
    enum Kind { Text, Line, Box, Picture, NewPage, EndDoc };
    Kind kind = Text;
    double x = 0, y = 0, x2 = 0, y2 = 0;
    QString text;
    CanvasFont font;
    QColor colour;
    bool filled = false;
    int page = 1;
    QImage image;  // the picture drawn (Picture items)
};

struct RecordedDocument {
    QString deviceName;
    QString documentName;
    QString pdfPath;
    // The copies asked of the printer (the current printer's for a document on it).
    int copies = 1;
    // The page the document was started on.
    PageSetup page;
    QList<DrawnItem> items;
    bool ended = false;

    QList<DrawnItem> texts() const;
    // The first text item equal to `text`, or nullptr.
    const DrawnItem* findText(const QString& text) const;
    int pageCount() const;
};

// A page that keeps everything drawn on it. Text is measured with the real
// (Liberation) fonts, so alignment computed from textWidth can be checked.
class RecordingCanvas : public Canvas {
public:
    explicit RecordingCanvas(std::shared_ptr<RecordedDocument> document = std::make_shared<RecordedDocument>(),
                             double pageWidth = 11520, double pageHeight = 14400);
    ~RecordingCanvas() override;
    const RecordedDocument& document() const { return *doc_; }
    std::shared_ptr<RecordedDocument> shared() const { return doc_; }

    QString deviceName() const override { return doc_->deviceName; }
    double pageWidth() const override { return width_; }
    double pageHeight() const override { return height_; }
    // When set, ending the document fails as a printer that went wrong does.
    bool failToFinish = false;
    // Font faces the device refuses, as a printer without them does.
    QStringList refusedFonts;
    bool acceptsFont(const CanvasFont& font) const override { return !refusedFonts.contains(font.name); }

protected:
    void drawTextAt(double x, double y, const QString& text) override;
    void drawLine(double x1, double y1, double x2, double y2, const QColor& colour, int width) override;
    void drawBox(double x1, double y1, double x2, double y2, const QColor& colour, bool filled, int width) override;
    void drawPicture(const QImage& image, double x, double y, double width, double height) override;
    void startNewPage() override;
    bool finish() override;

private:
    DrawnItem item(DrawnItem::Kind kind) const;
    std::shared_ptr<RecordedDocument> doc_;
    double width_;
    double height_;
};

// Printers for tests: every document started is recorded and kept.
class RecordingPrintService : public PrintService {
public:
    QStringList printers = {QStringLiteral("Office Laser"), QStringLiteral("Label Printer")};
    QString defaultPrinter = QStringLiteral("Office Laser");
    // When set, startDocument fails as if the printer could not be opened.
    bool failToOpen = false;
    // Font faces the documents' pages refuse.
    QStringList refusedFonts;

    QStringList printerNames() const override { return printers; }
    QString defaultPrinterName() const override { return defaultPrinter; }
    // The recorded page is the paper (8 x 10 inches printable) upright or sideways,
    // or the custom size itself.
    std::unique_ptr<Canvas> startDocument(const QString& deviceName, const QString& documentName,
                                          const QString& pdfPath = QString(),
                                          const PageSetup& page = PageSetup()) override;
    // The properties dialog opens for a printer of the list (unless failToOpen) and is
    // noted in propertiesShown.
    bool showPrinterProperties(const QString& deviceName) override;
    QStringList propertiesShown;

    const QList<std::shared_ptr<RecordedDocument>>& documents() const { return documents_; }
    const RecordedDocument* last() const { return documents_.isEmpty() ? nullptr : documents_.last().get(); }

private:
    QList<std::shared_ptr<RecordedDocument>> documents_;
};

} // namespace wf::test
