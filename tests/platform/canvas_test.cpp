/*
 * Exercises the drawing surfaces and the print services behind them. A recording canvas keeps each
 * drawn item with its position, font and page, so layout can be checked by number, while the real
 * service writes PDF files whose bytes are searched. Positions and sizes are in twips, 1440 to the
 * inch and 20 to the point. A PDF is opened for reading only after endDoc has been called and its
 * canvas has gone out of scope.
 */
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/ui/printing.h"
#include "support/recording_canvas.h"

#include <QFile>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wf;
using namespace wf::test;

TEST(RecordingSurface, KeepsTextAtItsTwipsPositionWithItsFont)
{
    RecordingCanvas canvas;
    canvas.setFont(CanvasFont{QStringLiteral("Times New Roman"), 12, true, false});
    // One inch from the left edge and two inches down.
    canvas.moveTo(1440, 2880);
    canvas.print(QStringLiteral("INVOICE"));
    canvas.setFontSize(8);
    // Passing false keeps the position at the end of the text, so the next print continues on the
    // same line.
    canvas.print(QStringLiteral("next line"), false);
    canvas.print(QStringLiteral(" and on"));
    canvas.line(0, 100, 5000, 100, 0x0000FF);
    canvas.newPage();
    canvas.print(QStringLiteral("page two"));
    canvas.endDoc();

    const RecordedDocument& doc = canvas.document();
    const DrawnItem* title = doc.findText(QStringLiteral("INVOICE"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->x, 1440);
    EXPECT_EQ(title->y, 2880);
    EXPECT_EQ(title->font.name, QStringLiteral("Times New Roman"));
    EXPECT_TRUE(title->font.bold);

    const DrawnItem* second = doc.findText(QStringLiteral("next line"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->x, 0) << "a printed line returns to the left edge";
    // The move down belongs to the 12 point font in force when the title was printed, not to the 8
    // points set afterwards. 12 points are 240 twips and 8 points are 160, so a limit of 200 tells
    // them apart.
    EXPECT_GT(second->y, 2880 + 200) << "and moves down by the line height of 12 points";
    const DrawnItem* third = doc.findText(QStringLiteral(" and on"));
    ASSERT_NE(third, nullptr);
    EXPECT_DOUBLE_EQ(third->x, second->x2) << "without a new line the text continues";
    EXPECT_EQ(third->y, second->y);

    EXPECT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.findText(QStringLiteral("page two"))->page, 2);
    // A new page starts at the top again, wherever the last one ended.
    EXPECT_EQ(doc.findText(QStringLiteral("page two"))->y, 0);
    EXPECT_TRUE(doc.ended);
    bool redLine = false;
    // Looks through all items, so the check doesn't depend on where the line stands among the
    // recorded texts.
    for (const DrawnItem& item : doc.items)
        redLine = redLine || (item.kind == DrawnItem::Line && item.colour == QColor(255, 0, 0));
    EXPECT_TRUE(redLine) << "colour 255 is red";
}

TEST(RecordingSurface, TextWidthFollowsFontAndSize)
{
    RecordingCanvas canvas;
    canvas.setFont(CanvasFont{QStringLiteral("Arial"), 10});
    const double ten = canvas.textWidth(QStringLiteral("WWWW"));
    canvas.setFontSize(20);
    // Twice the size should give twice the width. The tolerance, a tenth of the 10 point width,
    // allows for glyph widths that don't scale exactly.
    EXPECT_NEAR(canvas.textWidth(QStringLiteral("WWWW")), 2 * ten, ten * 0.1);
    // A quarter inch is 360 twips; the limits of 400 and 900 are wide enough to allow for
    // different fonts standing in for Arial.
    EXPECT_GT(ten, 400) << "four W at 10 points are well over a quarter inch";
    EXPECT_LT(ten, 900);
    // Measured again in each font it is set to, not in the one measured before.
    canvas.setFontSize(10);
    EXPECT_EQ(canvas.textWidth(QStringLiteral("WWWW")), ten);
    canvas.setFontName(QStringLiteral("Courier New"));
    EXPECT_NE(canvas.textWidth(QStringLiteral("WWWW")), ten);
    canvas.setFontName(QStringLiteral("Arial"));
    const double plain = canvas.textWidth(QStringLiteral("iiii"));
    canvas.setFontBold(true);
    EXPECT_GT(canvas.textWidth(QStringLiteral("iiii")), plain);
}

TEST(WindowsColours, ConvertRedGreenBlueAndSystemColours)
{
    // Red is in the lowest byte and blue in the third, the reverse of the usual RRGGBB order. So
    // 0x00C0FFFF below is red 255, green 255 and blue 192, a light yellow.
    EXPECT_EQ(windowsColor(0x000000FF), QColor(255, 0, 0));
    EXPECT_EQ(windowsColor(0x0000FF00), QColor(0, 255, 0));
    EXPECT_EQ(windowsColor(0x00FF0000), QColor(0, 0, 255));
    EXPECT_EQ(windowsColor(0x00C0FFFF), QColor(255, 255, 192));
    // With the high bit set, the low byte is the index of a Windows system colour: 5 is the window
    // background and 8 the window text.
    EXPECT_EQ(windowsColor(0x80000005), QColor(Qt::white));
    EXPECT_EQ(windowsColor(0x80000008), QColor(Qt::black));
}

TEST(WindowsFonts, MapToMetricCompatibleFamilies)
{
    EXPECT_EQ(mapFontFamily(QStringLiteral("MS Sans Serif")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(mapFontFamily(QStringLiteral("Courier New")), QStringLiteral("Liberation Mono"));
    // The lower-case spelling must find its family too.
    EXPECT_EQ(mapFontFamily(QStringLiteral("times new roman")), QStringLiteral("Liberation Serif"));
}

TEST(PdfPrinting, SameCallsProduceAPdfFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("invoice.pdf"));
    {
        QtPrintService service;
        // With no printer named, the path sends the document to a file, and the canvas then
        // reports "PrintToFile" as its device.
        std::unique_ptr<Canvas> canvas = service.startDocument(QString(), QStringLiteral("Invoice"), path);
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->deviceName(), QStringLiteral("PrintToFile"));
        // Upright paper is 612 points or 12240 twips wide, so more than 10000 must remain inside
        // the margins.
        EXPECT_GT(canvas->pageWidth(), 10000);
        canvas->moveTo(1440, 1440);
        canvas->print(QStringLiteral("INVOICE"));
        canvas->box(1000, 1000, 4000, 2000, 0, false);
        canvas->newPage();
        canvas->print(QStringLiteral("second page"));
        canvas->endDoc();
    }
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The character after "Page" is part of the search because the page tree's own "/Type /Pages"
    // would otherwise be counted as well.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 2) << "two pages";
}

TEST(ImageSurface, DrawsInTwipsOnScreenPixels)
{
    // A screen pixel is 15 twips, so 1500 by 750 twips make an image of 100 by 50 pixels.
    ImageCanvas canvas(1500, 750, 0xFFFFFF);
    EXPECT_EQ(canvas.image().size(), QSize(100, 50));
    // The filled box covers pixels 10 to 30 both ways: (20, 20) lies inside it and (50, 40)
    // outside.
    canvas.box(150, 150, 450, 450, 0x0000FF, true);
    EXPECT_EQ(QColor(canvas.image().pixel(20, 20)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(canvas.image().pixel(50, 40)), QColor(Qt::white));
}

// The page a document starts on: the paper upright, the paper sideways, or a custom
// page of its own size, on the recording surface and in a PDF (whose media box is in
// points, 20 twips each).
TEST(PageSetups, TurnThePaperOrGiveEveryPageItsOwnSize)
{
    const struct {
        const char* name;
        PageSetup page;
        // In twips. Paper is recorded as 8 by 10 inches (11520 by 14400), smaller than the 8.5 by
        // 11 inch sheet in the media box, while a custom page is recorded at its full size.
        double recordedWidth, recordedHeight;
        // The exact text looked for in the PDF. A label of 6000 by 1600 twips gives 300 by 80
        // points, and asking for landscape must not swap the two.
        const char* mediaBox;
    } cases[] = {
        {"upright paper", PageSetup(), 11520, 14400, "/MediaBox [0 0 612.000000 792.000000]"},
        {"sideways paper", PageSetup{true, 0, 0}, 14400, 11520, "/MediaBox [0 0 792.000000 612.000000]"},
        {"label page", PageSetup{false, 6000, 1600}, 6000, 1600, "/MediaBox [0 0 300.000000 80.000000]"},
        {"label page, landscape ignored", PageSetup{true, 6000, 1600}, 6000, 1600, "/MediaBox [0 0 300.000000 80.000000]"},
        {"tall custom page", PageSetup{false, 2880, 4320}, 2880, 4320, "/MediaBox [0 0 144.000000 216.000000]"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPrintService recording;
        std::unique_ptr<Canvas> recorded = recording.startDocument(QStringLiteral("Office Laser"), QStringLiteral("Page"),
                                                                   QString(), c.page);
        ASSERT_NE(recorded, nullptr);
        EXPECT_EQ(recording.last()->page, c.page);
        EXPECT_EQ(recorded->pageWidth(), c.recordedWidth);
        EXPECT_EQ(recorded->pageHeight(), c.recordedHeight);

        // The case name becomes the file name, so it must be unique and usable as one.
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        {
            QtPrintService service;
            std::unique_ptr<Canvas> canvas = service.startDocument(QString(), QStringLiteral("Page"), path, c.page);
            ASSERT_NE(canvas, nullptr);
            // Only the orientation is compared with the recorded page, since the real printable
            // size depends on the margins.
            EXPECT_EQ(canvas->pageWidth() > canvas->pageHeight(), c.recordedWidth > c.recordedHeight);
            if (c.page.customSize()) {
                // A custom page has no margins: all of it is printable.
                EXPECT_NEAR(canvas->pageWidth(), c.page.widthTwips, 2);
                EXPECT_NEAR(canvas->pageHeight(), c.page.heightTwips, 2);
            }
            canvas->print(QStringLiteral("page one"));
            canvas->newPage();
            canvas->print(QStringLiteral("page two"));
            EXPECT_TRUE(canvas->endDoc());
        }
        QFile pdf(path);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        // One media box for each page: the setup must also hold for the page begun by newPage.
        EXPECT_EQ(bytes.count(c.mediaBox), 2);
    }
}

TEST(PdfPrinter, StandsBesideThePrintersAndWritesEachDocumentIntoThePrintedFolder)
{
    QTemporaryDir dir;
    ProgramClock clock;
    // The fixed time supplies the "2026-03-04-090507" in the file names expected below.
    clock.setFixed(QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7)));
    QStringList told;
    QtPrintService service;
    // The service gets the folder, the clock and a function to call with each finished file. All
    // three refer to locals declared before the service, so they outlive it.
    service.setPdfOutput([&dir] { return dir.path(); }, &clock, [&told](const QString& path) { told << path; });

    const QStringList printers = service.printerNames();
    ASSERT_FALSE(printers.isEmpty());
    // The PDF printer is listed after any installed printers.
    EXPECT_EQ(printers.constLast(), PdfPrinterName);
    // With no printer installed (as on the test machine) it is the default.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        EXPECT_EQ(service.defaultPrinterName(), PdfPrinterName);

    for (int round = 0; round < 2; ++round) {
        // The title goes into the file name with " #" turned into a single dash, giving
        // "Invoice-12345".
        std::unique_ptr<Canvas> canvas = service.startDocument(PdfPrinterName, QStringLiteral("Invoice #12345"));
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->deviceName(), PdfPrinterName);
        canvas->print(QStringLiteral("INVOICE"));
        // In round 0 nothing has been told yet, and in round 1 only the first file: the path is
        // passed on by endDoc, not when the document starts.
        EXPECT_EQ(told.size(), round) << "told before the document was finished";
        EXPECT_TRUE(canvas->endDoc());
    }
    // The same moment twice: the second file does not overwrite the first.
    EXPECT_EQ(told, (QStringList{dir.filePath(QStringLiteral("Printed/Invoice-12345-2026-03-04-090507.pdf")),
                                 dir.filePath(QStringLiteral("Printed/Invoice-12345-2026-03-04-090507-2.pdf"))}));
    for (const QString& path : told) {
        QFile pdf(path);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_TRUE(pdf.read(5).startsWith("%PDF-"));
    }
}
