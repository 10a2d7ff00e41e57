#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPainter;
class QPaintDevice;

namespace wf {

// Font as the forms and printing code name it: a Windows font name and a size in points.
struct CanvasFont {
    QString name = QStringLiteral("Arial");
    double size = 10.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const CanvasFont&) const = default;
};

// Windows font names map to metric-compatible Liberation fonts through this one table.
QString mapFontFamily(const QString& windowsName);
// A QFont whose pixel size is in twips (20 a point), for drawing in twips.
QFont twipsFont(const CanvasFont& font);
// Windows colour numbers (red + 256 green + 65536 blue, or a system colour) to QColor.
QColor windowsColor(qint64 colour);

constexpr int TwipsPerInch = 1440;
constexpr int TwipsPerPixel = 15;

// One drawing interface in twips for the printer, PDF files, the persistent images
// behind picture boxes, and the recording surface of the tests. Positions are
// measured from the top left of the printable page (or the surface); a printed text
// has its top at the current Y, as on the platform the system was written for.
class Canvas {
public:
    virtual ~Canvas();

    double currentX() const { return x_; }
    double currentY() const { return y_; }
    void setCurrentX(double x) { x_ = x; }
    void setCurrentY(double y) { y_ = y; }
    void moveTo(double x, double y) { x_ = x; y_ = y; }

    // The left edge that a printed line returns to and that character columns count
    // from (0, the page's edge, unless an indented form moves it).
    double leftOrigin() const { return origin_; }
    void setLeftOrigin(double x) { origin_ = x; }
    // Moves to character column n of the current line (1 is the left edge), each column
    // as wide as a "0" of the current font: the old Tab(n) of fixed-pitch printing.
    void tab(int column);
    // Prints text starting at character column n of the current line.
    void printAtColumn(int column, const QString& text, bool newLine = false);

    const CanvasFont& font() const { return font_; }
    // Whether the device prints in the font: a printer may refuse a face or a size it
    // does not have. The surfaces of this program take every font.
    virtual bool acceptsFont(const CanvasFont&) const { return true; }
    void setFont(const CanvasFont& font) { font_ = font; }
    void setFontName(const QString& name) { font_.name = name; }
    void setFontSize(double size) { font_.size = size; }
    void setFontBold(bool on) { font_.bold = on; }
    void setFontItalic(bool on) { font_.italic = on; }
    void setFontUnderline(bool on) { font_.underline = on; }
    qint64 foreColor() const { return foreColor_; }
    void setForeColor(qint64 colour) { foreColor_ = colour; }
    int drawWidth() const { return drawWidth_; }
    void setDrawWidth(int pixels) { drawWidth_ = pixels < 1 ? 1 : pixels; }

    // Width and height of a text in the current font, in twips.
    virtual double textWidth(const QString& text) const;
    virtual double textHeight(const QString& text = QStringLiteral("X")) const;

    // Prints text at the current position. With newLine the position moves to the
    // left edge of the next line; without, it moves to the end of the text.
    void print(const QString& text, bool newLine = true);

    // Draws a line (or an empty or filled box from corner to corner) in a Windows colour.
    virtual void line(double x1, double y1, double x2, double y2, qint64 colour);
    virtual void box(double x1, double y1, double x2, double y2, qint64 colour, bool filled);
    virtual void picture(const QImage& image, double x, double y, double width, double height);
    virtual void newPage();
    // Ends the document; true when it was finished (handed to the printer or file).
    // A second call gives the first call's answer.
    virtual bool endDoc();

    virtual QString deviceName() const = 0;
    // Printable width and height in twips.
    virtual double pageWidth() const = 0;
    virtual double pageHeight() const = 0;
    int pageNumber() const { return page_; }

protected:
    virtual void drawTextAt(double x, double y, const QString& text) = 0;
    virtual void drawLine(double x1, double y1, double x2, double y2, const QColor& colour, int width) = 0;
    virtual void drawBox(double x1, double y1, double x2, double y2, const QColor& colour, bool filled,
                         int width) = 0;
    virtual void drawPicture(const QImage& image, double x, double y, double width, double height) = 0;
    virtual void startNewPage() = 0;
    // True when the document could be finished.
    virtual bool finish() = 0;

private:
    // The current font's metrics and the widths measured in it, made again only when
    // the font changes: a listing of thousands of lines measures every text it prints,
    // and a font with its metrics costs far more to make, and a text to shape, than to
    // look up.
    struct Measures;
    const Measures& measures() const;
    mutable std::shared_ptr<Measures> measures_;

    double x_ = 0;
    double y_ = 0;
    CanvasFont font_;
    qint64 foreColor_ = 0;
    int drawWidth_ = 1;
    int page_ = 1;
    double origin_ = 0;
    bool ended_ = false;
    bool finished_ = false;
};

// Pages that run over: before each line the flow checks that it fits above the bottom
// limit; when it does not, a new page is started and the caller's header routine prints
// the page's heading again. The header is printed on the first page by start().
class PageFlow {
public:
    using Header = std::function<void(Canvas&, int page)>;
    PageFlow(Canvas& canvas, double bottomLimit, Header header);

    void start();
    // Starts a new page (with its header) unless `height` twips fit below the current Y.
    void ensureRoom(double height);
    // One line of text at the left origin, or at character columns (column, text) pairs.
    void printLine(const QString& text);
    void printColumns(const QList<std::pair<int, QString>>& columns);
    Canvas& canvas() { return canvas_; }

private:
    Canvas& canvas_;
    double bottom_;
    Header header_;
};

// Draws with a QPainter on any paint device: the base of the printer canvas and of
// the image surfaces behind on-screen picture boxes.
class PainterCanvas : public Canvas {
public:
    ~PainterCanvas() override;
    double textWidth(const QString& text) const override;
    double textHeight(const QString& text) const override;

protected:
    // Starts painting on device; pixelsPerTwip converts twips to the device's units.
    void beginPainting(QPaintDevice* device, double pixelsPerTwip);
    // False when the painter could not end its work (a printer that failed).
    bool endPainting();
    QPainter* painter() const { return painter_.get(); }
    void drawTextAt(double x, double y, const QString& text) override;
    void drawLine(double x1, double y1, double x2, double y2, const QColor& colour, int width) override;
    void drawBox(double x1, double y1, double x2, double y2, const QColor& colour, bool filled, int width) override;
    void drawPicture(const QImage& image, double x, double y, double width, double height) override;

private:
    std::unique_ptr<QPainter> painter_;
    double pixelsPerTwip_ = 1.0 / TwipsPerPixel;
};

// A persistent image in screen pixels (15 twips a pixel) that a form or picture box
// repaints itself from; drawing on it in twips works as on a page.
class ImageCanvas : public PainterCanvas {
public:
    ImageCanvas(int widthTwips, int heightTwips, qint64 backColour = 0xFFFFFF);
    ~ImageCanvas() override;
    const QImage& image() const { return image_; }
    void clear(qint64 backColour);
    QString deviceName() const override { return QStringLiteral("Image"); }
    double pageWidth() const override { return image_.width() * double(TwipsPerPixel); }
    double pageHeight() const override { return image_.height() * double(TwipsPerPixel); }

protected:
    void startNewPage() override;
    bool finish() override { return true; }

private:
    QImage image_;
};

// The page a print document is laid out on: the paper's own size upright (the
// default), the paper turned sideways, or a page of a custom size in twips (label
// stock, where every label is one page: exactly that wide and high, whatever
// `landscape` says). Width and height 0 mean the paper's size.
struct PageSetup {
    bool landscape = false;
    double widthTwips = 0;
    double heightTwips = 0;
    bool customSize() const { return widthTwips > 0 && heightTwips > 0; }
    bool operator==(const PageSetup&) const = default;
};

// The printers this station can print on, and the start of a print document.
class PrintService {
public:
    virtual ~PrintService() = default;
    virtual QStringList printerNames() const = 0;
    virtual QString defaultPrinterName() const = 0;
    // Starts a document on the named printer, or into a PDF file when pdfPath is set,
    // on the page that `page` sets up. Returns nothing when the printer cannot be opened.
    virtual std::unique_ptr<Canvas> startDocument(const QString& deviceName, const QString& documentName,
                                                  const QString& pdfPath = QString(),
                                                  const PageSetup& page = PageSetup()) = 0;

    // The program-wide current printer that printing draws on: the system's default
    // printer until a printing context makes another one current. Making a printer
    // current starts it from its own settings (one copy, the canvas's default font);
    // a document started on it (not into a file) takes its copies and font.
    QString currentPrinterName() const { return current_.isEmpty() ? defaultPrinterName() : current_; }
    void setCurrentPrinter(const QString& deviceName)
    {
        current_ = deviceName;
        copies_ = 1;
        font_ = CanvasFont();
    }
    int currentCopies() const { return copies_; }
    void setCurrentCopies(int copies) { copies_ = copies < 1 ? 1 : copies; }
    const CanvasFont& currentFont() const { return font_; }
    void setCurrentFont(const CanvasFont& font) { font_ = font; }

    // Opens the printer's own properties dialog and returns when it is closed; false
    // when the printer cannot be opened (a service without such a dialog opens none).
    virtual bool showPrinterProperties(const QString& deviceName)
    {
        Q_UNUSED(deviceName);
        return false;
    }

private:
    QString current_;
    int copies_ = 1;
    CanvasFont font_;
};

} // namespace wf
