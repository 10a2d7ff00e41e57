/*
 * Checks where PrintAligned puts text on a canvas, and the tab and path helpers that go with it.
 * drawStatement makes one set of calls on whatever canvas it is given: the first test hands it a
 * recording surface and reads back the position of each text, the second a Qt print document whose
 * PDF it then opens. What links the calls is the canvas's print position, since a call that
 * doesn't end the line leaves the next one on the same row. The last test needs no canvas and
 * compares the helpers with tables of expected results.
 */
#include "core/aligned.h"
#include "core/text.h"
#include "platform/ui/printing.h"
#include "support/qt_printers.h"
#include "support/recording_canvas.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace wf;
using namespace wf::test;

namespace {

// Shared by the drawing and the checks, so both mean the same right edge.
constexpr int AmountsEndAt = 9000;

struct StatementRow {
    const char* name;
    const char* amount;
};
// The blanks around 12.50 are deliberate: untrimmed, they would push the digits away from the
// right edge.
const StatementRow Rows[] = {{"Parts", "  12.50 "}, {"Labour", "1,234.00"}, {"Service call", "45.00"}};

// One page of a small statement: a centred title, then rows of a left column, a label centred
// on 6000 and an amount right-aligned at 9000, each row built by calls on one line.
void drawStatement(Canvas& page)
{
    page.setFont(CanvasFont{QStringLiteral("Arial"), 14, true});
    // With x 0 the title is centred on the page, while the label below, with x 6000, is centred on
    // that x. The final argument ends the line.
    PrintAligned(page, QStringLiteral("  STATEMENT  "), 0, QStringLiteral("c"), true);
    page.setFont(CanvasFont{QStringLiteral("Arial"), 10});
    for (const StatementRow& row : Rows) {
        // The alignment letter works in either case; the calls mix "c" with "C" and "R" with "r"
        // to hold that.
        PrintAligned(page, QString::fromLatin1(row.name), 720, QStringLiteral("l"), false);
        PrintAligned(page, QStringLiteral("each"), 6000, QStringLiteral("C"), false);
        PrintAligned(page, QString::fromLatin1(row.amount), AmountsEndAt, QStringLiteral("R"), true);
    }
}

} // namespace

TEST(AlignedPrinting, RightAlignedColumnAndCentredTitleOnTheRecordingSurface)
{
    RecordingCanvas page;
    page.setCurrentY(1440);
    drawStatement(page);
    const RecordedDocument& doc = page.document();

    const DrawnItem* title = doc.findText(QStringLiteral("STATEMENT"));
    ASSERT_NE(title, nullptr) << "the title is printed trimmed";
    const double titleWidth = title->x2 - title->x;
    EXPECT_GT(titleWidth, 1000);
    // Counting the width 1.1 times moves the title left of the true centre by 0.05 of its width. A
    // title 2000 wide starts 1100 before the middle of the page, so its own middle lies 100 to the
    // left.
    EXPECT_DOUBLE_EQ(title->x, (page.pageWidth() - 1.1 * titleWidth) / 2)
        << "centred on the page with its width counted 1.1 times";
    // The tolerance of 0.06 leaves just enough room for that shift of 0.05.
    EXPECT_NEAR((title->x + title->x2) / 2, page.pageWidth() / 2, 0.06 * titleWidth);
    EXPECT_EQ(title->y, 1440);

    const QList<DrawnItem> texts = doc.texts();
    // One title and three texts for each of three rows make 10. It has to be an ASSERT, because
    // the loop indexes the list by this layout.
    ASSERT_EQ(texts.size(), 1 + 3 * int(std::size(Rows)));
    double previousRowY = title->y;
    for (int r = 0; r < int(std::size(Rows)); ++r) {
        // Texts come in drawing order after the title, so row 1 has its name at 4, its label at 5
        // and its amount at 6.
        const DrawnItem& name = texts.at(1 + 3 * r);
        const DrawnItem& label = texts.at(2 + 3 * r);
        const DrawnItem& amount = texts.at(3 + 3 * r);
        SCOPED_TRACE(name.text.toStdString());
        EXPECT_EQ(name.x, 720);
        EXPECT_NEAR((label.x + label.x2) / 2, 6000, 0.001) << "centred on x";
        EXPECT_EQ(amount.text, TrimBlanks(QString::fromLatin1(Rows[r].amount)));
        EXPECT_NEAR(amount.x2, AmountsEndAt, 0.001) << "the amount ends at the given x";
        // Shows that the text has a real width; a zero width would satisfy the right-edge check by
        // itself.
        EXPECT_LT(amount.x, AmountsEndAt - 500);
        EXPECT_EQ(label.y, name.y) << "calls without a line end stay on the row";
        EXPECT_EQ(amount.y, name.y);
        EXPECT_GT(name.y, previousRowY) << "the line end moves the next row down";
        previousRowY = name.y;
    }
    EXPECT_EQ(page.currentX(), 0) << "the last call ended the line";
}

TEST(AlignedPrinting, TheSameCallsMakeAPdf)
{
    // Declared before the canvas, so the folder is removed only after the canvas is gone.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("statement.pdf"));
    QtPrintService printing;
    std::unique_ptr<Canvas> page = printing.startDocument(QString(), QStringLiteral("Statement"), path);
    ASSERT_NE(page, nullptr);
    page->setCurrentY(1440);
    drawStatement(*page);
    // A right-aligned text leaves the print position at its x on the printer as well.
    page->setFont(CanvasFont{QStringLiteral("Arial"), 10});
    PrintAligned(*page, QStringLiteral("Total 1,291.50"), AmountsEndAt, QStringLiteral("r"), false);
    EXPECT_NEAR(page->currentX(), AmountsEndAt, 0.001);
    EXPECT_GT(page->textWidth(QStringLiteral("Total 1,291.50")), 500);
    // The document must be finished before the file is read back.
    page->endDoc();

    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF")) << "a PDF file was written";
    EXPECT_GT(bytes.size(), 1000);
}

TEST(AlignedPrinting, DecimalTabsAndFolderParts)
{
    // The tab is 67 less the 1-based place of the decimal point in the trimmed number, so that
    // points line up. In "1234.50" the point is fifth, giving 62; "1234" counts as if a point
    // followed it and gives 62 too. An empty text gives 66, like ".5".
    const std::pair<QString, int> tabs[] = {{"1234.50", 62}, {"1234", 62}, {" 12.5 ", 64}, {"", 66}, {".5", 66}};
    for (const auto& [number, tab] : tabs)
        EXPECT_EQ(GetDecimalTab(67, number), tab) << number.toStdString();

    struct Case {
        QString path, folder, beforeLast;
    };
    // Both kinds of slash separate folders. GetFolderOfPath keeps the last separator and
    // GetFolderBeforeLastBackslash drops it. Without any separator the first returns an empty
    // text, but the second returns the literal "Strng", which callers have to expect.
    const Case cases[] = {
        {"C:\\DATA\\FILE.TXT", "C:\\DATA\\", "C:\\DATA"},
        {"FILE.TXT", "", "Strng"},
        {"", "", "Strng"},
        {"/srv/wf/Netdata/WipFile", "/srv/wf/Netdata/", "/srv/wf/Netdata"},
        {"C:\\DATA\\", "C:\\DATA\\", "C:\\DATA"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFolderOfPath(c.path), c.folder) << c.path.toStdString();
        EXPECT_EQ(GetFolderBeforeLastBackslash(c.path), c.beforeLast) << c.path.toStdString();
    }
}
