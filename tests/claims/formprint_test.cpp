// Printing a finished form through the real window: the frames, boxes, check marks
// and logo on the recording printer at the places of the form, what is never printed,
// and the printer dialog declined or a printer that cannot be opened.

#include "printclaims_fixture.h"

#include "claims/formprint.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "shell/printer_answers.h"
#include "shell/printercontext.h"
#include "shell/ui/textbox.h"

#include <QCheckBox>
#include <QLineEdit>

namespace wf {
namespace {

using test::Definition;
using test::DrawnItem;
using test::PrinterAnswers;
using test::PrintClaimsWindow;
using test::RecordedDocument;
using test::RecordingCanvas;

// A box record with every value of its own: tag, place, alignment, italics and text.
QString boxRecord(const QString& tag, int left, int top, int width, int height, const QString& text, int alignment,
                  int tab, bool italic = false, bool bold = false)
{
    return QStringLiteral("\"%1\",%2,%3,%4,%5,16777215,\"Arial\",9,%6,%7,\"%8\",%9,%10")
        .arg(tag)
        .arg(left)
        .arg(top)
        .arg(width)
        .arg(height)
        .arg(bold ? "True" : "False")
        .arg(italic ? "True" : "False")
        .arg(text)
        .arg(alignment)
        .arg(tab);
}

QString checkRecord(int left, int top, int tab)
{
    return QStringLiteral("\"Chk\",%1,%2,1200,285,14737632,\"Arial\",8,False,False,\"Check\",%3").arg(left).arg(top).arg(tab);
}

const QString LongLine = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEFGHIJKLMNOPQRSTUVWXYZ");
const QString ManyWords = QStringLiteral(
    "one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen sixteen seventeen "
    "eighteen nineteen twenty");

// The form of these tests: a frame, four plain boxes (cut, centred, italic, right
// aligned), a wrapped multi-line box and a right-aligned one, three check boxes, a
// label and, when asked, the logo.
Definition printedForm(bool logo)
{
    Definition d;
    d.frames = 1;
    d.plain = 4;
    d.multi = 2;
    d.checks = 3;
    d.logo = logo ? 1 : 0;
    d.labels = 1;
    d.records << QStringLiteral("600,900,3000,1500,16777215,\"Arial\",8,False,False,\"Customer\"");
    d.records << boxRecord(QStringLiteral("CstmrNm"), 120, 300, 1200, 285, LongLine, 0, 0)
              << boxRecord(QStringLiteral("Mid"), 1500, 300, 1800, 285, QStringLiteral("MID"), 2, 1)
              << boxRecord(QStringLiteral("Slant"), 3500, 300, 1800, 285, QStringLiteral("SLANT"), 0, 2, true, true)
              << boxRecord(QStringLiteral("Amount"), 5500, 300, 1500, 285, QStringLiteral("12.50"), 1, 3)
              << boxRecord(QStringLiteral("Dscrptn"), 700, 1000, 1500, 700, ManyWords, 0, 4)
              << boxRecord(QStringLiteral("Notes"), 4000, 1000, 1500, 700, QString(), 1, 5);
    d.records << checkRecord(2000, 3000, 6) << checkRecord(2000, 3400, 7) << checkRecord(2000, 3800, 8);
    if (logo)
        d.records << QStringLiteral("6000,5000,2000,1000");
    d.records << QStringLiteral("300,4400,1000,200,16777215,\"Arial\",8,False,False,\"LABELTEXT\"");
    return d;
}

class FormPrint : public PrintClaimsWindow {
protected:
    // Presses Print and answers the printer dialog; the document printed, or null.
    const RecordedDocument* print(frmPrintClaims& w, PrinterAnswers::Choice choice = PrinterAnswers::Okay)
    {
        const int before = int(t.printing.documents().size());
        PrinterAnswers answers({choice});
        w.cmdPrint_Click();
        EXPECT_EQ(answers.pending(), 0);
        if (!answers.captions.isEmpty()) {
            caption = answers.captions.first();
            copiesLocked = answers.copiesLocked.first();
        }
        return t.printing.documents().size() > before ? t.printing.last() : nullptr;
    }
    static QList<DrawnItem> textsAt(const RecordedDocument& doc, double top, double bottom)
    {
        QList<DrawnItem> found;
        for (const DrawnItem& item : doc.texts())
            if (item.y >= top && item.y < bottom)
                found << item;
        return found;
    }
    // A text's width and a line's height in the font a box was printed in.
    static double widthIn(const CanvasFont& font, const QString& text)
    {
        RecordingCanvas canvas;
        canvas.setFont(font);
        return canvas.textWidth(text);
    }
    static double lineHeightIn(const CanvasFont& font)
    {
        RecordingCanvas canvas;
        canvas.setFont(font);
        return canvas.textHeight();
    }
    QString caption;
    bool copiesLocked = true;
};

TEST_F(FormPrint, PutsEveryElementAtItsPlaceOnThePage)
{
    frmPrintClaims& w = built(printedForm(false));
    w.txtMulti[1]->setText(QStringLiteral("ab\ncdefgh"));
    w.chkType[0]->setCheckState(Qt::Checked);
    w.chkType[1]->setCheckState(Qt::PartiallyChecked);
    // The edit asks for an invoice number to save it under; declined, the form still prints.
    t.dialogs.cancelText(QStringLiteral("There's no invoice number loaded"));
    const RecordedDocument* doc = print(w);
    EXPECT_EQ(t.dialogs.pending(), 0);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(caption, QStringLiteral("Print a finished document -- Generic"));
    EXPECT_FALSE(copiesLocked);
    EXPECT_EQ(doc->deviceName, t.printing.defaultPrinter);
    // The choice is remembered for the form type's own context.
    QList<PrinterContextRecord> contexts;
    ASSERT_TRUE(ReadPrinterContexts(PrinterContextFilePath(s), contexts));
    ASSERT_EQ(contexts.size(), 1);
    EXPECT_EQ(contexts[0].context, QStringLiteral("PrintClaimFormGeneric"));
    EXPECT_TRUE(doc->ended);

    // The frame's caption 15 twips above it in the small font, its outline 90 twips short.
    const DrawnItem* frameCaption = doc->findText(QStringLiteral("Customer"));
    ASSERT_NE(frameCaption, nullptr);
    EXPECT_DOUBLE_EQ(frameCaption->x, 600);
    EXPECT_DOUBLE_EQ(frameCaption->y, 885);
    EXPECT_EQ(frameCaption->font.name, QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(frameCaption->font.size, 8);
    EXPECT_FALSE(frameCaption->font.bold);
    QList<DrawnItem> outlines;
    for (const DrawnItem& item : doc->items)
        if (item.kind == DrawnItem::Box)
            outlines << item;
    ASSERT_EQ(outlines.size(), 1);
    EXPECT_FALSE(outlines[0].filled);
    EXPECT_EQ(std::tuple(outlines[0].x, outlines[0].y, outlines[0].x2, outlines[0].y2),
              std::tuple(585.0, 885.0, 3585.0, 2295.0));

    // A single-line text is cut to the characters that fit the box.
    const QList<DrawnItem> row = textsAt(*doc, 300, 301);
    ASSERT_EQ(row.size(), 4);
    const DrawnItem& cut = row[0];
    EXPECT_DOUBLE_EQ(cut.x, 120);
    ASSERT_FALSE(cut.text.isEmpty());
    ASSERT_LT(cut.text.size(), LongLine.size());
    EXPECT_TRUE(LongLine.startsWith(cut.text));
    EXPECT_LE(widthIn(cut.font, cut.text), 1200);
    EXPECT_GT(widthIn(cut.font, LongLine.left(cut.text.size() + 1)), 1200);
    // A centred box prints from its left edge, an italic box upright (its bold kept),
    // a right-aligned one ends at its right edge.
    EXPECT_EQ(std::pair(row[1].text, row[1].x), std::pair(QStringLiteral("MID"), 1500.0));
    EXPECT_EQ(row[2].text, QStringLiteral("SLANT"));
    EXPECT_FALSE(row[2].font.italic);
    EXPECT_TRUE(row[2].font.bold);
    EXPECT_EQ(row[3].text, QStringLiteral("12.50"));
    EXPECT_NEAR(row[3].x + widthIn(row[3].font, row[3].text), 7000, 0.5);

    // The multi-line box is wrapped to its width, every line from its left edge, and
    // loses the words past its height.
    QStringList wrapped;
    double lastY = 0;
    for (const DrawnItem& line : textsAt(*doc, 1000, 1700)) {
        if (line.x >= 4000)
            continue;
        EXPECT_DOUBLE_EQ(line.x, 700);
        EXPECT_GT(line.y, lastY);
        lastY = line.y;
        EXPECT_LT(widthIn(line.font, line.text), 1500);
        wrapped << line.text.trimmed();
    }
    ASSERT_GE(wrapped.size(), 2);
    EXPECT_LT(lastY + lineHeightIn(cut.font), 1700);
    const QString printedWords = wrapped.join(QLatin1Char(' '));
    EXPECT_TRUE(ManyWords.startsWith(printedWords)) << printedWords.toStdString();
    EXPECT_LT(printedWords.size(), ManyWords.size());
    // The right-aligned multi-line box ends each of its lines at its right edge.
    QStringList rightLines;
    for (const DrawnItem& line : textsAt(*doc, 1000, 1700))
        if (line.x >= 4000) {
            EXPECT_NEAR(line.x + widthIn(line.font, line.text), 5500, 0.5) << line.text.toStdString();
            rightLines << line.text;
        }
    EXPECT_EQ(rightLines, QStringList({QStringLiteral("ab"), QStringLiteral("cdefgh")}));

    // The ticked and the greyed check box get an "X" in the font the last box left;
    // the clear one none.
    QList<DrawnItem> marks;
    CanvasFont beforeMarks;
    for (const DrawnItem& item : doc->texts()) {
        if (item.text == QLatin1String("X"))
            marks << item;
        else if (marks.isEmpty())
            beforeMarks = item.font;
    }
    ASSERT_EQ(marks.size(), 2);
    EXPECT_EQ(std::pair(marks[0].x, marks[0].y), std::pair(2000.0, 3000.0));
    EXPECT_EQ(std::pair(marks[1].x, marks[1].y), std::pair(2000.0, 3400.0));
    EXPECT_EQ(marks[0].font, beforeMarks);

    // No label, no logo without its picture box, and the page still ended.
    EXPECT_EQ(doc->findText(QStringLiteral("LABELTEXT")), nullptr);
    for (const DrawnItem& item : doc->items)
        EXPECT_NE(item.kind, DrawnItem::Picture);
}

TEST_F(FormPrint, StretchesTheLogoIntoItsBox)
{
    writeSample(QStringLiteral("MyLogo.Bmp"), t.installFolder() + QStringLiteral("/MyLogo.Bmp"));
    frmPrintClaims& w = built(printedForm(true));
    const RecordedDocument* doc = print(w);
    ASSERT_NE(doc, nullptr);
    QList<DrawnItem> pictures;
    for (const DrawnItem& item : doc->items)
        if (item.kind == DrawnItem::Picture)
            pictures << item;
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(std::tuple(pictures[0].x, pictures[0].y, pictures[0].x2, pictures[0].y2),
              std::tuple(6000.0, 5000.0, 8000.0, 6000.0));
    EXPECT_FALSE(pictures[0].image.isNull());
    EXPECT_TRUE(doc->ended);
}

TEST_F(FormPrint, LeavesOutTheHiddenFirstElementOfAnEmptyArray)
{
    Definition d;
    d.plain = 1;
    d.records << boxRecord(QStringLiteral("CstmrNm"), 120, 300, 1200, 285, QStringLiteral("SHOWN"), 0, 0);
    frmPrintClaims& w = built(d);
    w.txtMulti[0]->setText(QStringLiteral("HIDDEN MULTI"));
    w.txtParts[0]->setText(QStringLiteral("HIDDEN PART"));
    t.dialogs.cancelText(QStringLiteral("There's no invoice number loaded"));
    const RecordedDocument* doc = print(w);
    ASSERT_NE(doc, nullptr);
    QStringList texts;
    for (const DrawnItem& item : doc->texts())
        texts << item.text;
    EXPECT_EQ(texts, QStringList{QStringLiteral("SHOWN")});
}

TEST_F(FormPrint, PrintsNothingWhenDeclinedOrThePrinterCannotBeOpened)
{
    frmPrintClaims& w = built(printedForm(false));
    EXPECT_EQ(print(w, PrinterAnswers::Cancel), nullptr);
    EXPECT_TRUE(t.printing.documents().isEmpty());

    t.printing.failToOpen = true;
    t.dialogs.answer(Answer::Ok, QStringLiteral("could not be opened"));
    EXPECT_EQ(print(w), nullptr);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// The box printing on its own: the alignment and the kind of box decide where each line
// starts or ends, and the left origin is back at 0 afterwards.
TEST(FormBoxPrinting, PlacesEachLineByAlignment)
{
    struct Case {
        int alignment;
        bool multiLine;
        QString text;
        QStringList lines;
    } cases[] = {
        {0, false, QStringLiteral("  left  "), {QStringLiteral("  left  ")}},
        {2, false, QStringLiteral("centred"), {QStringLiteral("centred")}},
        {1, false, QStringLiteral(" 7.25 "), {QStringLiteral("7.25")}},
        {0, true, QStringLiteral("one\r\ntwo"), {QStringLiteral("one"), QStringLiteral("two")}},
        {1, true, QStringLiteral("one\r\nthree"), {QStringLiteral("one"), QStringLiteral("three")}},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        FormPrintBox box;
        box.Text = c.text;
        box.Left = 1000;
        box.Top = 2000;
        box.Width = 3000;
        box.Height = 1000;
        box.FontName = QStringLiteral("Arial");
        box.FontSize = 10;
        box.Alignment = c.alignment;
        box.MultiLine = c.multiLine;
        PrintFormBox(canvas, box);
        const QList<DrawnItem> texts = canvas.document().texts();
        ASSERT_EQ(texts.size(), c.lines.size()) << c.text.toStdString();
        for (int i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].text, c.lines[i]);
            const double at = c.alignment == 1 ? 4000 - canvas.textWidth(texts[i].text) : 1000;
            EXPECT_NEAR(texts[i].x, at, 0.5) << c.text.toStdString();
        }
        EXPECT_DOUBLE_EQ(texts.first().y, 2000);
        EXPECT_EQ(canvas.leftOrigin(), 0);
    }
}

} // namespace
} // namespace wf
