/*
 * Draws text, lines, boxes and pictures in twips at a running print position, and breaks rows of
 * text over pages. Canvas keeps the position, the page number and the cached text measures, and
 * hands the drawing to hooks such as drawTextAt. PainterCanvas fills those hooks with a QPainter
 * scaled from twips to device pixels, which draws nothing before beginPainting or after
 * endPainting. ImageCanvas points that painter at an image in memory. PageFlow sits on top of a
 * Canvas and starts a new page, header included, when the next row would pass its bottom limit.
 */
#include "platform/canvas.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

namespace wf {

// The lookup ignores case and outer blanks; a name not in the table comes back trimmed but
// otherwise unchanged, and an empty one gives Liberation Sans.
QString mapFontFamily(const QString& windowsName)
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("ms sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("microsoft sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("tahoma"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("verdana"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("arial narrow"), QStringLiteral("Liberation Sans Narrow")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("ms serif"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("times"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("courier"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("fixedsys"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("lucida console"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("terminal"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("small fonts"), QStringLiteral("Liberation Sans")},
    };
    const QString key = windowsName.trimmed().toLower();
    return table.value(key, key.isEmpty() ? QStringLiteral("Liberation Sans") : windowsName.trimmed());
}

QFont twipsFont(const CanvasFont& font)
{
    QFont result(mapFontFamily(font.name));
    // A point is 20 twips and the painter's unit is one twip, so a 12 point font gets a pixel size
    // of 240. The floor of 1 is there because Qt refuses a pixel size of zero or less.
    result.setPixelSize(qMax(1, qRound(font.size * 20.0)));
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    // Without kerning and hinting, text widths keep in proportion when the painter scales them to
    // the device.
    result.setKerning(false);
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

QColor windowsColor(qint64 colour)
{
    // System colours: the high bit set and the index in the low byte.
    if (colour < 0 || (colour & 0x80000000LL)) {
        // The value may arrive negative or as an unsigned 32-bit number: -2147483633 and
        // 0x8000000F both have the low byte 15 and give the button face.
        switch (colour & 0xFF) {
        case 5: return QColor(Qt::white);                  // window background
        case 8: return QColor(Qt::black);                  // window text
        case 15: return QColor(0xC0, 0xC0, 0xC0);          // button face
        case 18: return QColor(Qt::black);                 // button text
        case 13: return QColor(0x00, 0x00, 0x80);          // highlight
        case 14: return QColor(Qt::white);                 // highlight text
        case 16: return QColor(0x80, 0x80, 0x80);          // button shadow
        case 12: return QColor(0x80, 0x80, 0x80);          // application workspace
        default: return QColor(0xC0, 0xC0, 0xC0);
        }
    }
    // Red is in the lowest byte, the reverse of the usual RRGGBB order: 0x0000FF is red and
    // 0xFF0000 is blue.
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

// Metrics and measured widths for one font; the font is kept beside them to tell when they are out
// of date.
struct Canvas::Measures {
    CanvasFont font;
    QFontMetricsF metrics;
    QHash<QString, double> widths;
};

Canvas::~Canvas() = default;

const Canvas::Measures& Canvas::measures() const
{
    // A changed font replaces the whole object, so widths measured in the old font go with it.
    if (!measures_ || !(measures_->font == font_))
        measures_ = std::make_shared<Measures>(Measures{font_, QFontMetricsF(twipsFont(font_)), {}});
    return *measures_;
}

double Canvas::textWidth(const QString& text) const
{
    // The widths kept stay few: a page's texts repeat, a damaged file's need not.
    constexpr qsizetype MostWidthsKept = 4096;
    const Measures& m = measures();
    if (const auto found = m.widths.constFind(text); found != m.widths.cend())
        return *found;
    const double width = m.metrics.horizontalAdvance(text);
    // Reached through measures_ because m is const; measures() above has made sure that it is set.
    QHash<QString, double>& widths = measures_->widths;
    if (widths.size() >= MostWidthsKept)
        widths.clear();
    widths.insert(text, width);
    return width;
}

double Canvas::textHeight(const QString&) const
{
    // The height of one line in the current font, whatever the text.
    return measures().metrics.height();
}

// The current position is the top left corner of the text. A new line returns to the left origin
// and goes down one line height; otherwise the position stops at the end of the text, ready for
// the next piece.
void Canvas::print(const QString& text, bool newLine)
{
    drawTextAt(x_, y_, text);
    if (newLine) {
        x_ = origin_;
        y_ += textHeight(text);
    } else {
        x_ += textWidth(text);
    }
}

void Canvas::tab(int column)
{
    // Columns count from 1 in widths of "0": column 5 lies four digits right of the origin, and
    // column 1 or less on it. The position may move left as well as right.
    x_ = origin_ + qMax(0, column - 1) * textWidth(QStringLiteral("0"));
}

void Canvas::printAtColumn(int column, const QString& text, bool newLine)
{
    tab(column);
    print(text, newLine);
}

void Canvas::line(double x1, double y1, double x2, double y2, qint64 colour)
{
    drawLine(x1, y1, x2, y2, windowsColor(colour), drawWidth_);
    // The end point becomes the current position, so a following print starts there.
    moveTo(x2, y2);
}

void Canvas::box(double x1, double y1, double x2, double y2, qint64 colour, bool filled)
{
    drawBox(x1, y1, x2, y2, windowsColor(colour), filled, drawWidth_);
    moveTo(x2, y2);
}

void Canvas::picture(const QImage& image, double x, double y, double width, double height)
{
    drawPicture(image, x, y, width, height);
}

void Canvas::newPage()
{
    // The hook runs before the count goes up, so it still sees the number of the page being left.
    startNewPage();
    ++page_;
    moveTo(origin_, 0);
}

bool Canvas::endDoc()
{
    // Finishing happens once; later calls repeat the first result.
    if (ended_)
        return finished_;
    ended_ = true;
    finished_ = finish();
    return finished_;
}

PageFlow::PageFlow(Canvas& canvas, double bottomLimit, Header header)
    : canvas_(canvas)
    , bottom_(bottomLimit)
    , header_(std::move(header))
{
}

// The caller runs this for the first page; ensureRoom runs it for the pages after.
void PageFlow::start()
{
    if (header_)
        header_(canvas_, canvas_.pageNumber());
}

void PageFlow::ensureRoom(double height)
{
    // A row ending exactly on the limit still fits.
    if (canvas_.currentY() + height <= bottom_)
        return;
    canvas_.newPage();
    start();
}

void PageFlow::printLine(const QString& text)
{
    // Room comes first, since a page break and its header move the current position.
    ensureRoom(canvas_.textHeight(text));
    canvas_.setCurrentX(canvas_.leftOrigin());
    canvas_.print(text);
}

void PageFlow::printColumns(const QList<std::pair<int, QString>>& columns)
{
    ensureRoom(canvas_.textHeight());
    for (const auto& [column, text] : columns)
        canvas_.printAtColumn(column, text);
    canvas_.print(QString());
}

PainterCanvas::~PainterCanvas()
{
    endPainting();
}

void PainterCanvas::beginPainting(QPaintDevice* device, double pixelsPerTwip)
{
    pixelsPerTwip_ = pixelsPerTwip;
    painter_ = std::make_unique<QPainter>(device);
    painter_->setRenderHint(QPainter::Antialiasing, true);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
    painter_->scale(pixelsPerTwip, pixelsPerTwip);
}

bool PainterCanvas::endPainting()
{
    // With no active painter there is nothing to end, and that counts as success.
    bool ended = true;
    if (painter_ && painter_->isActive())
        ended = painter_->end();
    painter_.reset();
    return ended;
}

double PainterCanvas::textWidth(const QString& text) const
{
    return Canvas::textWidth(text);
}

double PainterCanvas::textHeight(const QString& text) const
{
    return Canvas::textHeight(text);
}

void PainterCanvas::drawTextAt(double x, double y, const QString& text)
{
    if (!painter_)
        return;
    const QFont f = twipsFont(font());
    painter_->setFont(f);
    painter_->setPen(windowsColor(foreColor()));
    // Qt places text by its baseline, while y is the top of the line, hence the added ascent.
    painter_->drawText(QPointF(x, y + QFontMetricsF(f).ascent()), text);
}

void PainterCanvas::drawLine(double x1, double y1, double x2, double y2, const QColor& colour, int width)
{
    if (!painter_)
        return;
    QPen pen(colour);
    // Widths are given in pixels, but the scaled painter measures its pen in twips.
    pen.setWidthF(width * double(TwipsPerPixel));
    painter_->setPen(pen);
    painter_->drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void PainterCanvas::drawBox(double x1, double y1, double x2, double y2, const QColor& colour, bool filled, int width)
{
    if (!painter_)
        return;
    // The corners may come in any order. A filled box has no outline, so the width has no effect
    // on it.
    const QRectF rect = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    if (filled) {
        painter_->fillRect(rect, colour);
        return;
    }
    QPen pen(colour);
    pen.setWidthF(width * double(TwipsPerPixel));
    painter_->setPen(pen);
    painter_->setBrush(Qt::NoBrush);
    painter_->drawRect(rect);
}

void PainterCanvas::drawPicture(const QImage& image, double x, double y, double width, double height)
{
    if (!painter_)
        return;
    painter_->drawImage(QRectF(x, y, width, height), image);
}

// Twips are divided down to whole pixels, with at least one each way so that the image is never
// empty.
ImageCanvas::ImageCanvas(int widthTwips, int heightTwips, qint64 backColour)
    : image_(qMax(1, widthTwips / TwipsPerPixel), qMax(1, heightTwips / TwipsPerPixel), QImage::Format_RGB32)
{
    image_.fill(windowsColor(backColour));
    beginPainting(&image_, 1.0 / TwipsPerPixel);
}

ImageCanvas::~ImageCanvas()
{
    // The painter has to end here: image_ is destroyed before the base class destructor runs, and
    // would otherwise go while still being painted on.
    endPainting();
}

void ImageCanvas::clear(qint64 backColour)
{
    // The painter is ended before the image is refilled and then begun anew with the same scale;
    // the current position is left alone.
    endPainting();
    image_.fill(windowsColor(backColour));
    beginPainting(&image_, 1.0 / TwipsPerPixel);
}

void ImageCanvas::startNewPage()
{
    // A new page wipes the one before it and is white, whatever background the canvas was made
    // with.
    clear(0xFFFFFF);
}

} // namespace wf
