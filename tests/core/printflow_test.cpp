/*
 * Checks page breaking and column printing through PageFlow, and how the end of a print job is
 * reported to the user. The canvas records what is drawn instead of printing it, so a test prints
 * first and then reads page numbers and positions back from the recorded document. Failure to
 * finish is switched on in the canvas, and the resulting message is caught by a scripted dialog
 * host.
 */
#include "core/printerror.h"
#include "platform/canvas.h"
#include "support/qt_printers.h"
#include "support/recording_canvas.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

using namespace wf;
using namespace wf::test;

TEST(PageFlow, ThreePagesWithTheirHeadersAndTextAtCharacterColumns)
{
    RecordingCanvas canvas(std::make_shared<RecordedDocument>(), 11520, 14400);
    canvas.setFont(CanvasFont{QStringLiteral("Terminal"), 10});
    canvas.setLeftOrigin(500);
    // Counts the header callbacks; the flow must make one call per page, the first page included.
    int headers = 0;
    PageFlow flow(canvas, 2000, [&](Canvas& page, int number) {
        ++headers;
        page.printAtColumn(1, QStringLiteral("PARTS ON ORDER"));
        page.printAtColumn(30, QStringLiteral("Page %1").arg(number), true);
    });
    flow.start();
    for (int i = 1; i <= 20; ++i)
        flow.printColumns({{1, QStringLiteral("Part %1").arg(i)}, {20, QStringLiteral("%1").arg(i * 10)}});
    EXPECT_TRUE(canvas.endDoc());

    const RecordedDocument& doc = canvas.document();
    const double lineHeight = canvas.textHeight();
    const double column = canvas.textWidth(QStringLiteral("0"));
    // A line fits while its bottom stays above 2000 twips: one header line and then as many
    // part lines as the rest of the page holds.
    const int perPage = int(2000 / lineHeight) - 1;
    // Rounds up: with 8 part lines per page, (20 + 7) / 8 gives 3. Any perPage from 7 to 9 yields
    // three pages, so a font change that leaves this range stops the test here.
    const int pages = (20 + perPage - 1) / perPage;
    ASSERT_EQ(pages, 3) << "the test's limit is chosen for three pages";
    EXPECT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(headers, 3);
    for (int page = 1; page <= 3; ++page) {
        const DrawnItem* heading = doc.findText(QStringLiteral("Page %1").arg(page));
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->page, page);
        EXPECT_DOUBLE_EQ(heading->y, 0) << "the header heads every page";
        // Columns count from 1, so column 30 starts 29 character widths right of the moved origin.
        EXPECT_DOUBLE_EQ(heading->x, 500 + 29 * column);
    }
    for (const DrawnItem& item : doc.texts()) {
        EXPECT_LE(item.y2, 2000) << item.text.toStdString() << " runs past the bottom limit";
        EXPECT_GE(item.x, 500) << "nothing is printed left of the moved origin";
    }
    const DrawnItem* first = doc.findText(QStringLiteral("Part 1"));
    const DrawnItem* amount = doc.findText(QStringLiteral("10"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(amount, nullptr);
    EXPECT_DOUBLE_EQ(first->x, 500);
    EXPECT_DOUBLE_EQ(amount->x, 500 + 19 * column) << "column 20 is 19 characters in";
    EXPECT_DOUBLE_EQ(amount->y, first->y);
    // Part perPage + 1 is the first that no longer fits on page 1.
    const DrawnItem* overflow = doc.findText(QStringLiteral("Part %1").arg(perPage + 1));
    ASSERT_NE(overflow, nullptr);
    EXPECT_EQ(overflow->page, 2);
    EXPECT_DOUBLE_EQ(overflow->y, lineHeight) << "the first line of a new page follows its header";
    EXPECT_EQ(doc.findText(QStringLiteral("Part 20"))->page, 3);
}

TEST(PageFlow, TerminalIsFixedPitch)
{
    EXPECT_EQ(mapFontFamily(QStringLiteral("Terminal")), QStringLiteral("Liberation Mono"));
    RecordingCanvas canvas;
    canvas.setFont(CanvasFont{QStringLiteral("Terminal"), 9});
    // Narrow and wide letters must measure alike, because the column positions are multiples of
    // one character width.
    EXPECT_DOUBLE_EQ(canvas.textWidth(QStringLiteral("iiii")), canvas.textWidth(QStringLiteral("WWWW")));
}

TEST(EndingPrintDocuments, AFailedPrinterIsReportedNeverAsSuccess)
{
    ScriptedDialogHost dialogs;
    RecordingCanvas good;
    good.print(QStringLiteral("fine"));
    EXPECT_TRUE(EndPrintDocument(good, dialogs));
    EXPECT_TRUE(dialogs.texts().isEmpty());

    RecordingCanvas failing;
    failing.failToFinish = true;
    failing.print(QStringLiteral("lost"));
    // The answer is queued before the call because the message appears during it; pending() at 0
    // afterwards shows that it was used.
    dialogs.answer(Answer::Ok, QStringLiteral("graphic print instructions"));
    EXPECT_FALSE(EndPrintDocument(failing, dialogs));
    EXPECT_EQ(dialogs.lastText(), GraphicPrintErrorText());
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_FALSE(failing.endDoc()) << "asking again gives the same answer";
    EXPECT_FALSE(failing.document().ended);
}
