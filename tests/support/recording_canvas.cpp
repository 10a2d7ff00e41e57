/*
 * Stands in for a printer: each drawing call becomes an item appended, in call order, to a
 * RecordedDocument that tests examine afterwards. The print service shares each document between
 * its own list and the canvas it returns, so the record outlives the canvas. Page breaks and the
 * end of the document are items in the same list.
 */
#include "support/recording_canvas.h"

namespace wf::test {

QList<DrawnItem> RecordedDocument::texts() const
{
    QList<DrawnItem> out;
    for (const DrawnItem& item : items)
        if (item.kind == DrawnItem::Text)
            out.append(item);
    return out;
}

// The pointer leads into items, so drawing more on the document can leave it dangling.
const DrawnItem* RecordedDocument::findText(const QString& text) const
{
    for (const DrawnItem& item : items)
        if (item.kind == DrawnItem::Text && item.text == text)
            return &item;
    return nullptr;
}

// The first page has no NewPage item, so counting starts at 1: two breaks give 3 pages.
int RecordedDocument::pageCount() const
{
    int pages = 1;
    for (const DrawnItem& item : items)
        if (item.kind == DrawnItem::NewPage)
            ++pages;
    return pages;
}

RecordingCanvas::RecordingCanvas(std::shared_ptr<RecordedDocument> document, double pageWidth, double pageHeight)
    : doc_(std::move(document))
    , width_(pageWidth)
    , height_(pageHeight)
{
    if (doc_->deviceName.isEmpty())
        doc_->deviceName = QStringLiteral("Recording");
}

RecordingCanvas::~RecordingCanvas() = default;

// Takes font, colour and page as they stand at the call; lines and boxes then replace the colour
// with their own.
DrawnItem RecordingCanvas::item(DrawnItem::Kind kind) const
{
    DrawnItem out;
    out.kind = kind;
    out.font = font();
    out.colour = windowsColor(foreColor());
    out.page = pageNumber();
    return out;
}

// The far corner comes from measuring: text at x 100 that is 400 wide gets x2 500.
void RecordingCanvas::drawTextAt(double x, double y, const QString& text)
{
    DrawnItem out = item(DrawnItem::Text);
    out.x = x;
    out.y = y;
    out.x2 = x + textWidth(text);
    out.y2 = y + textHeight(text);
    out.text = text;
    doc_->items.append(out);
}

void RecordingCanvas::drawLine(double x1, double y1, double x2, double y2, const QColor& colour, int)
{
    DrawnItem out = item(DrawnItem::Line);
    out.x = x1;
    out.y = y1;
    out.x2 = x2;
    out.y2 = y2;
    out.colour = colour;
    doc_->items.append(out);
}

void RecordingCanvas::drawBox(double x1, double y1, double x2, double y2, const QColor& colour, bool filled, int)
{
    DrawnItem out = item(DrawnItem::Box);
    out.x = x1;
    out.y = y1;
    out.x2 = x2;
    out.y2 = y2;
    out.colour = colour;
    out.filled = filled;
    doc_->items.append(out);
}

// The text holds the image's own size, such as 200x100, while the corners hold the size it is
// drawn at.
void RecordingCanvas::drawPicture(const QImage& image, double x, double y, double width, double height)
{
    DrawnItem out = item(DrawnItem::Picture);
    out.x = x;
    out.y = y;
    out.x2 = x + width;
    out.y2 = y + height;
    out.text = QStringLiteral("%1x%2").arg(image.width()).arg(image.height());
    out.image = image;
    doc_->items.append(out);
}

void RecordingCanvas::startNewPage()
{
    doc_->items.append(item(DrawnItem::NewPage));
}

// A failed finish leaves no EndDoc item and ended unset.
bool RecordingCanvas::finish()
{
    if (failToFinish)
        return false;
    doc_->items.append(item(DrawnItem::EndDoc));
    doc_->ended = true;
    return true;
}

std::unique_ptr<Canvas> RecordingPrintService::startDocument(const QString& deviceName, const QString& documentName,
                                                             const QString& pdfPath, const PageSetup& page)
{
    if (failToOpen)
        return nullptr;
    auto doc = std::make_shared<RecordedDocument>();
    doc->deviceName = deviceName;
    doc->documentName = documentName;
    doc->pdfPath = pdfPath;
    // The current printer's copies and font apply only to a document printed on it; one with a PDF
    // path gets 1 copy.
    const bool onCurrent = pdfPath.isEmpty() && deviceName == currentPrinterName();
    doc->copies = onCurrent ? currentCopies() : 1;
    doc->page = page;
    documents_.append(doc);
    double width = 11520;
    double height = 14400;
    // A custom size is used as given, even with landscape set; otherwise landscape turns 11520 x
    // 14400 into 14400 x 11520.
    if (page.customSize()) {
        width = page.widthTwips;
        height = page.heightTwips;
    } else if (page.landscape) {
        std::swap(width, height);
    }
    auto canvas = std::make_unique<RecordingCanvas>(doc, width, height);
    canvas->refusedFonts = refusedFonts;
    if (onCurrent)
        canvas->setFont(currentFont());
    return canvas;
}

bool RecordingPrintService::showPrinterProperties(const QString& deviceName)
{
    if (failToOpen || !printers.contains(deviceName))
        return false;
    propertiesShown.append(deviceName);
    return true;
}

} // namespace wf::test
