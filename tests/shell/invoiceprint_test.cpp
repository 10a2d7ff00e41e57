/*
 * Tests the printing of a job's invoice, from its pieces up to the whole print. Small layouts
 * built in memory go through ParseInvoiceLayout, PrepareGraphicInvoice and DrawGraphicInvoice onto
 * a canvas that records what is drawn, so places and fonts can be checked without a printer. The
 * fixture tests then run PrintInvoice itself, with a timer answering the printer dialog and preset
 * answers for the messages, and compare pages with recordings kept on disk. Boxes count from 1 and
 * the value list from 0, so box n is at index n - 1.
 */
#include "jobs/invoiceprint.h"

#include "platform/ui/form.h"
#include "platform/ui/printing.h"
#include "shell/invoice_fixture.h"
#include "shell/ui/frmsetprinter.h"
#include "files/invoicelayout.h"
#include "jobs/ui/invoiceprinting.h"
#include "program/ui/frmstartup.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

namespace wf {
namespace {

using test::DrawnItem;
using test::JobPrintFixture;
using test::RecordedDocument;
using test::RecordingCanvas;

// The right-hand limit given in the page record. The tests place boxes around it: a left of Limit
// - 200 (11400) is already too far right for an ordinary box, and Limit - 700 (10900) for box 28
// and the logo.
constexpr double Limit = 11600;

// WF_SAMPLE_DIR must be a string literal, as it is joined to the slash at compile time.
QString sampleFile(const char* name)
{
    return QStringLiteral(WF_SAMPLE_DIR "/") + QLatin1String(name);
}

// The recordings are reached from the sample folder, so the two folders must keep their places
// relative to each other.
QString caseFolder(const QString& name)
{
    return QStringLiteral(WF_SAMPLE_DIR "/../tests/shell/cases/") + name;
}

// A layout of the page record and boxes 1 to `boxCount` (each at left 1000, one
// line of 200 twips a box, Arial 10), with the header unless told; `boxes` replaces
// a box's line.
QByteArray layoutBytes(int boxCount, const std::map<int, QString>& boxes = {}, bool header = true,
                       int option = 0)
{
    // The header is four lines. The second places the logo, with left 600 and width 4500, which
    // the drawing test reads back as 600 to 5100. Without the header the file starts at the page
    // record, as an older layout does.
    QStringList lines;
    if (header)
        lines << QStringLiteral("\"GRAPHIC VER 2\",%1,0").arg(option) << QStringLiteral("600,400,4500,1800")
              << QStringLiteral("0,0,0,0,0") << QStringLiteral("0,0,0,0,0");
    // The page record starts with the colour: 255 has only its low byte set, which is red, and is
    // read back as QColor(255, 0, 0). The page limit follows.
    lines << QStringLiteral("255,%1,0").arg(Limit);
    for (int n = 1; n <= boxCount; ++n) {
        // A given line is taken whole, so one for the notes box must bring its own width and
        // height, the two extra fields at the end. An entry above boxCount is never looked up.
        const auto given = boxes.find(n);
        if (given != boxes.end())
            lines << given->second;
        else if (n == InvoiceNotesBox)
            lines << QStringLiteral("1000,9000,\"Arial\",9,#FALSE#,#FALSE#,4000,1000");
        else
            lines << QStringLiteral("1000,%1,\"Arial\",10,#FALSE#,#TRUE#").arg(200 * n);
    }
    // Lines end in CR LF, the last one too. A replacement line must stay within Latin-1, since
    // toLatin1 loses other characters.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. The layout comes
// back even when problems were reported, and the test goes on with it.
InvoiceLayout parse(const QByteArray& bytes)
{
    InvoiceLayout layout = ParseInvoiceLayout(bytes, QStringLiteral("TEST.prg"));
    EXPECT_TRUE(layout.problems.isEmpty()) << layout.problems.join(QLatin1Char('\n')).toStdString();
    return layout;
}

// Each value names its own box, so a text found on the page tells which box printed it: index 2
// holds "value 3".
InvoiceBoxValues numberedValues()
{
    InvoiceBoxValues v;
    for (int k = 1; k <= InvoiceLayoutBoxCount; ++k)
        v[k - 1] = QStringLiteral("value %1").arg(k);
    return v;
}

// One line a drawn item, as the golden recordings keep them.
QString describe(const RecordedDocument& doc)
{
    QStringList lines;
    for (const DrawnItem& item : doc.items) {
        // Coordinates are rounded to whole units, so small fractions from measuring do not show in
        // the recordings.
        const QString place = QStringLiteral("%1,%2").arg(item.x, 0, 'f', 0).arg(item.y, 0, 'f', 0);
        switch (item.kind) {
        case DrawnItem::Text:
            // The item's text goes in with the last arg call, so a percent sign and digit inside
            // it cannot be taken for a marker by a later one.
            lines << QStringLiteral("text %1 %2 %3%4%5 %6 \"%7\"")
                         .arg(place, item.font.name)
                         .arg(item.font.size)
                         .arg(item.font.bold ? QStringLiteral(" bold") : QString(),
                              item.font.italic ? QStringLiteral(" italic") : QString(), item.colour.name(), item.text);
            break;
        case DrawnItem::Picture:
            lines << QStringLiteral("picture %1 to %2,%3 %4")
                         .arg(place)
                         .arg(item.x2, 0, 'f', 0)
                         .arg(item.y2, 0, 'f', 0)
                         .arg(item.text);
            break;
        case DrawnItem::EndDoc: lines << QStringLiteral("end"); break;
        // Other kinds are written by number, so an unexpected item still changes the recording and
        // fails the comparison.
        default: lines << QStringLiteral("item %1 %2").arg(int(item.kind)).arg(place);
        }
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Compares the recording with the case folder's; WF_WRITE_CASES=1 writes it anew.
void expectGolden(const QString& caseName, const RecordedDocument& doc)
{
    const QString path = caseFolder(caseName) + QStringLiteral("/recording.txt");
    const QString actual = describe(doc);
    // Being set is enough, whatever the value, so WF_WRITE_CASES=0 writes as well. Nothing is
    // compared in this mode: a wrong page is recorded as readily as a right one.
    if (qEnvironmentVariableIsSet("WF_WRITE_CASES")) {
        QDir().mkpath(caseFolder(caseName));
        QFile out(path);
        // A failed ASSERT leaves only this helper, not the test that called it. Truncate keeps the
        // tail of a longer old recording from staying behind the new one.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(actual.toUtf8());
        return;
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly))
        << path.toStdString() << " is missing; write it with: WF_WRITE_CASES=1 build/tests/test_shell "
        << "--gtest_filter='InvoicePrinting.*'";
    EXPECT_EQ(actual, QString::fromUtf8(in.readAll())) << "recording of " << caseName.toStdString();
}

// The first line ends at a line break within the first 50 characters, or else at the last blank
// among the first 51, which stays on the line, or else after 50 characters. A text of up to 50
// characters without a break goes whole into the first line and leaves the second empty. The text
// itself can change too, so it is checked after the call.
TEST(InvoiceText, SplitDescriptionLinesKeepsTheFirstLineWithinFiftyCharacters)
{
    // The blanks are characters 46 and 52. The one at 52 is too late, so the first line is 45
    // letters and a blank, and the other 14 characters go to the second.
    const QString blankAt46 = QString(45, QLatin1Char('a')) + QStringLiteral(" bbbbb cccccccc");
    // The only blank is character 51, so the first line is 51 long with that blank and 50 without
    // it.
    const QString blankAt51 = QString(50, QLatin1Char('a')) + QStringLiteral(" ccccccccc");
    ASSERT_EQ(blankAt46.size(), 60);
    ASSERT_EQ(blankAt51.size(), 60);
    const QString noBlanks = QString(60, QLatin1Char('x'));
    // The break starts at character 53 and is replaced in the text by one blank, so 64 characters
    // become 63. No blank lies among the first 51, so the cut falls after 50 and the last two
    // letters open the second line.
    const QString farBreak = QString(52, QLatin1Char('a')) + QStringLiteral("\r\nrest of it");
    const struct {
        const char* what;
        QString text;
        QString line1, line2, textAfter;
    } cases[] = {
        {"a break within 50", QStringLiteral("No heat\r\nsince Monday\r\nagain"), QStringLiteral("No heat"),
         QStringLiteral("since Monday\r\nagain"), QStringLiteral("No heat\r\nsince Monday\r\nagain")},
        {"a lone CR keeps the next character", QStringLiteral("No heat\rsince"), QStringLiteral("No heat"),
         QStringLiteral("since"), QStringLiteral("No heat\rsince")},
        {"a 60-character text is cut after its last blank within 51", blankAt46,
         QString(45, QLatin1Char('a')) + QLatin1Char(' '), QStringLiteral("bbbbb cccccccc"), blankAt46},
        {"a blank at 51 ends the first line", blankAt51, QString(50, QLatin1Char('a')) + QLatin1Char(' '),
         QStringLiteral("ccccccccc"), blankAt51},
        {"no blank among the first 51", noBlanks, QString(50, QLatin1Char('x')), QString(10, QLatin1Char('x')),
         noBlanks},
        {"a break after 50 becomes a blank", farBreak, QString(52, QLatin1Char('a')).left(50),
         QStringLiteral("aa rest of it"), QString(52, QLatin1Char('a')) + QStringLiteral(" rest of it")},
        {"a short text", QStringLiteral("Oven won't light"), QStringLiteral("Oven won't light"), QString(),
         QStringLiteral("Oven won't light")},
        {"exactly 50", QString(50, QLatin1Char('y')), QString(50, QLatin1Char('y')), QString(),
         QString(50, QLatin1Char('y'))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString text = c.text;
        // Both lines start with old contents, so a call that left the second line untouched for a
        // short text would show.
        QString line1 = QStringLiteral("old"), line2 = QStringLiteral("old");
        SplitDescriptionLines(text, line1, line2);
        EXPECT_EQ(line1, c.line1);
        EXPECT_EQ(line2, c.line2);
        EXPECT_EQ(text, c.textAfter);
    }
}

TEST(InvoiceText, WrapTextToBoxKeepsOnlyTheLinesThatFitAndNeverSplitsAWord)
{
    RecordingCanvas canvas;
    canvas.setFont({QStringLiteral("Arial"), 9});
    // The boxes below are multiples of the height and width measured here, in the font just set,
    // so the test rests on no fixed font figures. The font must be set before measuring.
    const double lineHeight = canvas.textHeight();
    const double wordWidth = canvas.textWidth(QStringLiteral("alpha "));

    EXPECT_EQ(WrapTextToBox(canvas, QStringLiteral("   "), 5000, 5000), QString());

    // Three words a line. Each line is tested as the lines so far and itself, but at
    // least two lines, so a box under two lines' height holds nothing at all.
    const QString words = QStringLiteral("alpha alpha alpha alpha alpha alpha alpha alpha alpha alpha");
    // Each word comes back with a blank after it, at the end of a line too, and line breaks stand
    // only between lines.
    const QString line = QStringLiteral("alpha alpha alpha ");
    // Three words take 3 widths and a fourth would need 4, so 3.5 gives three words a line with
    // room for rounding on both sides.
    const double width = wordWidth * 3.5;
    // A box one unit short of three lines holds two; the next check, one unit over, gets the
    // third.
    const QString wrapped = WrapTextToBox(canvas, words, width, lineHeight * 3 - 1);
    EXPECT_EQ(wrapped, line + QStringLiteral("\r\n") + line);
    EXPECT_EQ(WrapTextToBox(canvas, words, width, lineHeight * 3 + 1),
              line + QStringLiteral("\r\n") + line + QStringLiteral("\r\n") + line);
    EXPECT_EQ(WrapTextToBox(canvas, words, width, lineHeight * 2 + 1), line + QStringLiteral("\r\n") + line);
    // Exactly two line heights hold nothing, because the tested height must be less than the box's
    // and not equal to it. One unit more, as in the check before, lets both lines in.
    EXPECT_EQ(WrapTextToBox(canvas, words, width, lineHeight * 2), QString());
    EXPECT_EQ(WrapTextToBox(canvas, words, width, lineHeight * 100).count(QStringLiteral("\r\n")), 3)
        << "the ten words in four lines, the last holding one";

    // A word wider than the box stands alone on its line.
    EXPECT_EQ(WrapTextToBox(canvas, QStringLiteral("a Supercalifragilistic b"), wordWidth, 10 * lineHeight),
              QStringLiteral("a \r\nSupercalifragilistic \r\nb "));
}

// The bracket counts from the fifth character: in "88 O[1]" it is the fifth, in "88 [1]" only the
// fourth. The second half checks the effect on the boxes, where the party that comes first fills
// box 3 and the other one boxes 8 and 9.
TEST(InvoiceText, TheLocationComesFirstOnlyWithTheOptionAndABracketFromTheFifthCharacter)
{
    const struct {
        bool option;
        const char* address;
        bool first;
    } cases[] = {
        {true, "88 Oak Ave [829J7]", true}, {false, "88 Oak Ave [829J7]", false}, {true, "88 O[1]", true},
        {true, "88 [1]", false},            {true, "88 Oak Ave", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(InvoiceLocationFirst(c.option, QString::fromLatin1(c.address)), c.first);
    }

    JobPrintData d;
    d.CustomerName = QStringLiteral("Customer");
    d.CustomerAddress = QStringLiteral("1 Elm St [40*0]");
    d.LocationName = QStringLiteral("Location");
    d.InvoiceNumber = QStringLiteral("31007");
    d.LocationAddress = QStringLiteral("88 Oak Ave [829J7]");
    // The location comes first here, so box 9 takes the customer's address. Its group [40*0] gives
    // way to six blanks and the text keeps its 15 characters.
    InvoiceBoxValues v = ListInvoiceBoxValues(d, true);
    EXPECT_EQ(v[2], QStringLiteral("Location"));
    EXPECT_EQ(v[7], QStringLiteral("Customer"));
    EXPECT_EQ(v[8], QStringLiteral("1 Elm St       ")) << "the starred group is blanked to its length";
    EXPECT_EQ(v[17], QStringLiteral("*31007*"));
    EXPECT_EQ(v[30], QString()) << "box 31 is always empty";

    // A starred group is blanked before the test, so it does not put the location first.
    d.LocationAddress = QStringLiteral("88 Oak Ave [12*40]");
    // With [12*40] blanked no bracket is left to find, so the customer is first again and box 9
    // holds the location's address, still 18 characters long.
    v = ListInvoiceBoxValues(d, true);
    EXPECT_EQ(v[2], QStringLiteral("Customer"));
    EXPECT_EQ(v[8], QStringLiteral("88 Oak Ave        "));
}

// Boxes 3 and 4 lie one unit apart at the edge: 11400 is dropped and 11399 prints. Box 29 at 10900
// still prints, though box 28 is dropped there. The first page is put together by hand with an
// image in memory, so it needs no logo file; the second goes through PrepareGraphicInvoice.
TEST(InvoiceDrawing, BoxesPrintAtTheirPlaceAndFontOnlyLeftOfThePageLimit)
{
    const QString notes = QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu ").repeated(4);
    InvoiceBoxValues values = numberedValues();
    values[InvoiceNotesBox - 1] = notes;
    const InvoiceLayout layout = parse(layoutBytes(30, {{3, QStringLiteral("%1,300,\"Arial\",8,#TRUE#,#FALSE#").arg(Limit - 200)},
                                                        {4, QStringLiteral("%1,400,\"Arial\",8,#TRUE#,#FALSE#").arg(Limit - 201)},
                                                        {29, QStringLiteral("%1,400,\"Arial\",8,#FALSE#,#FALSE#").arg(Limit - 700)}}));
    GraphicInvoicePage page;
    page.layout = layout;
    page.logo = QImage(10, 4, QImage::Format_RGB32);
    RecordingCanvas canvas;
    DrawGraphicInvoice(canvas, page, values);
    const RecordedDocument& doc = canvas.document();

    const DrawnItem* box1 = doc.findText(QStringLiteral("value 1"));
    ASSERT_TRUE(box1);
    EXPECT_EQ(box1->x, 1000);
    EXPECT_EQ(box1->y, 200);
    EXPECT_EQ(box1->font, (CanvasFont{QStringLiteral("Arial"), 10, false, true}));
    EXPECT_EQ(box1->colour, QColor(255, 0, 0)) << "the page record's colour";
    EXPECT_FALSE(doc.findText(QStringLiteral("value 3"))) << "at the limit minus 200";
    const DrawnItem* box4 = doc.findText(QStringLiteral("value 4"));
    ASSERT_TRUE(box4);
    EXPECT_TRUE(box4->font.bold);
    EXPECT_TRUE(doc.findText(QStringLiteral("value 29"))) << "the wider margin is for box 28 and the logo only";
    EXPECT_TRUE(doc.findText(QStringLiteral("value 30")));
    EXPECT_FALSE(doc.findText(QStringLiteral("value 31"))) << "the file ends after box 30";

    // The notes: each line at the box's left, inside its width and height; the rest of
    // a note taller than its box is left out.
    QString printed;
    int noteLines = 0;
    for (const DrawnItem& item : doc.texts()) {
        // Size 9 singles out the notes, as the default boxes use 10 and the replaced ones 8.
        // Another box set in size 9 would be counted as a note line.
        if (item.font.size != 9)
            continue;
        ++noteLines;
        printed += item.text;
        EXPECT_EQ(item.x, 1000);
        EXPECT_LT(item.x2 - item.x, 4000);
        EXPECT_LE(item.y2, 9000 + 1000);
    }
    EXPECT_GE(noteLines, 2);
    // The lines joined together must give the start of the notes, which holds only while each line
    // keeps its trailing blank and no word is lost at a break.
    EXPECT_TRUE(notes.startsWith(printed)) << printed.toStdString();
    EXPECT_LT(printed.size(), notes.size());

    ASSERT_FALSE(doc.items.isEmpty());
    // The logo is the first item, so the texts are drawn over it. Its right edge comes from the
    // header's left and width, 600 + 4500 = 5100, and not from the 10 by 4 image.
    EXPECT_EQ(doc.items.first().kind, DrawnItem::Picture);
    EXPECT_EQ(doc.items.first().x, 600);
    EXPECT_EQ(doc.items.first().x2, 600 + 4500);

    // Box 28 and the logo at the limit minus 700 are not printed.
    page.layout = parse(layoutBytes(28, {{28, QStringLiteral("%1,9000,\"Arial\",9,#FALSE#,#FALSE#,4000,1000").arg(Limit - 700)}}));
    // 11600 - 700 = 10900 lies on the edge and counts as outside. The same file does load in the
    // next test, so the missing logo comes from its place alone.
    page.layout.LogoLeft = Limit - 700;
    page.logo.reset();
    QString failure;
    std::optional<GraphicInvoicePage> prepared =
        PrepareGraphicInvoice(page.layout, sampleFile("InvcLogo.bmp"), InvoiceCaller(), failure);
    ASSERT_TRUE(prepared);
    EXPECT_FALSE(prepared->logo) << "the logo at the limit minus 700 is not loaded";
    RecordingCanvas second;
    DrawGraphicInvoice(second, *prepared, values);
    EXPECT_FALSE(second.document().findText(QStringLiteral("alpha ")));
    for (const DrawnItem& item : second.document().items)
        EXPECT_NE(item.kind, DrawnItem::Picture);
}

// A page is prepared in all three cases: without a place or without a file the logo is left out,
// and the print can go on. A file that is there but holds no picture is a failure instead, as
// FailuresPrintNothing checks.
TEST(InvoiceDrawing, TheLogoIsDrawnOnlyWhereTheHeaderPlacesIt)
{
    QString failure;
    const std::optional<GraphicInvoicePage> withHeader =
        PrepareGraphicInvoice(parse(layoutBytes(2)), sampleFile("InvcLogo.bmp"), InvoiceCaller(), failure);
    ASSERT_TRUE(withHeader);
    EXPECT_TRUE(withHeader->logo);
    const std::optional<GraphicInvoicePage> without =
        PrepareGraphicInvoice(parse(layoutBytes(2, {}, false)), sampleFile("InvcLogo.bmp"), InvoiceCaller(), failure);
    ASSERT_TRUE(without);
    EXPECT_FALSE(without->logo) << "an older layout has no place for the logo";
    const std::optional<GraphicInvoicePage> noFile =
        PrepareGraphicInvoice(parse(layoutBytes(2)), sampleFile("NoSuchLogo.bmp"), InvoiceCaller(), failure);
    ASSERT_TRUE(noFile);
    EXPECT_FALSE(noFile->logo);
}

// Fonts are checked while the page is prepared, before anything is drawn, so a missing one leaves
// no half-printed page. The outcome depends on the machine: Arial and Courier New must be
// available to it, and 3 of 9 Barcode must not.
TEST(InvoiceDrawing, AFontTheSystemDoesNotHaveStopsThePrintWithTheFontMessage)
{
    EXPECT_TRUE(FontIsAvailable(QStringLiteral("Arial")));
    EXPECT_TRUE(FontIsAvailable(QStringLiteral("Courier New")));
    EXPECT_FALSE(FontIsAvailable(QStringLiteral("3 of 9 Barcode")));

    const InvoiceLayout layout = parse(layoutBytes(18, {{18, QStringLiteral("9000,1300,\"3 of 9 Barcode\",14,#TRUE#,#FALSE#")}}));
    QString failure;
    EXPECT_FALSE(PrepareGraphicInvoice(layout, QString(), InvoiceCaller(), failure));
    EXPECT_TRUE(failure.startsWith(QStringLiteral("Windows has returned a -Invalid property value- message")));
    EXPECT_TRUE(failure.contains(QStringLiteral("your system does not possess one or more fonts")));

    // A size no printer font takes is refused the same way.
    const InvoiceLayout huge = parse(layoutBytes(2, {{2, QStringLiteral("9000,900,\"Arial\",1e30,#TRUE#,#FALSE#")}}));
    // Cleared so that the text checked below can only come from this call.
    failure.clear();
    EXPECT_FALSE(PrepareGraphicInvoice(huge, QString(), InvoiceCaller(), failure));
    EXPECT_TRUE(failure.contains(QStringLiteral("-Invalid property value-")));

    // The same font on a box beyond the page limit is never asked for.
    const InvoiceLayout offPage = parse(layoutBytes(18, {{18, QStringLiteral("20000,1300,\"3 of 9 Barcode\",14,#TRUE#,#FALSE#")}}));
    EXPECT_TRUE(PrepareGraphicInvoice(offPage, QString(), InvoiceCaller(), failure));
}

// The texts share their opening and the passage on network printers. Only {true, false} mentions
// the Callsheet; {true, true} and the default caller do not, and the default one speaks of the
// same JobRecord.
TEST(InvoiceDrawing, ThePrinterErrorIsWordedForTheCaller)
{
    const QString creating = InvoicePrinterErrorText(QStringLiteral("Device unavailable"), false, {true, false});
    const QString printOnly = InvoicePrinterErrorText(QStringLiteral("Device unavailable"), false, {true, true});
    const QString copy = InvoicePrinterErrorText(QStringLiteral("Device unavailable"), false, {});
    for (const QString& text : {creating, printOnly, copy}) {
        EXPECT_TRUE(text.startsWith(QStringLiteral("Windows has returned a -Device unavailable- message")));
        EXPECT_TRUE(text.contains(QStringLiteral("printing to a network printer that is for some reason off-line")));
    }
    EXPECT_TRUE(creating.contains(QStringLiteral("already checked-off the Callsheet")));
    EXPECT_FALSE(printOnly.contains(QStringLiteral("checked-off")));
    EXPECT_FALSE(copy.contains(QStringLiteral("checked-off")));
    EXPECT_TRUE(copy.contains(QStringLiteral("same JobRecord")));
}

// The printing from a station with the sample layout and logo in its install folder.
struct InvoicePrinting : ::testing::Test, JobPrintFixture {
    QString layoutPath() const { return t.installFolder() + QStringLiteral("/TEST.prg"); }

    // Both files are written before the paths are resolved, so the paths are worked out with the
    // files in place.
    void useSampleLayout()
    {
        write(layoutPath(), readSample("SAMPLE.prg"));
        write(t.installFolder() + QStringLiteral("/InvcLogo.bmp"), readSample("InvcLogo.bmp"));
        s.resolveFoldersAndPaths();
    }
    // A file that cannot be opened fails the test through EXPECT and gives empty bytes, as the
    // function must still return a value.
    static QByteArray readSample(const char* name)
    {
        QFile in(sampleFile(name));
        EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << name;
        return in.readAll();
    }

    // Prints, answering the printer dialog with Okay, or with Cancel; fails when the
    // dialog shows and `dialogExpected` is false.
    bool print(const InvoiceCaller& caller, const JobPrintSource& source, bool okay = true,
               bool dialogExpected = true)
    {
        // The dialog is looked for until it shows: the gathering before it may let
        // events run.
        bool shown = false;
        // PrintInvoice returns only once the dialog has been answered, so the click has to come
        // from a timer that fires while the dialog runs its events. The timer is local and
        // declared after shown, so it is gone before the variables its handler refers to.
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* form = qobject_cast<frmSetPrinter*>(Form::findLoaded(QStringLiteral("frmSetPrinter")));
            // The form can be loaded before it is visible, and it can stay visible for a few ticks
            // after the click. The handler waits out the first and does nothing in the second.
            if (shown || !form || !form->isVisible())
                return;
            // Set before the click, so that a tick arriving while the click is handled does not
            // press the button again.
            shown = true;
            EXPECT_EQ(form->caption(), InvoicePrintContext(caller));
            QTest::mouseClick(okay ? form->cmdOK : form->cmdCancel, Qt::LeftButton);
        });
        watch.start();
        const bool printed = PrintInvoice(s, caller, source, settings);
        // Checked both ways: a dialog that never came fails the test, and so does one that came
        // when none was expected.
        EXPECT_EQ(shown, dialogExpected);
        return printed;
    }
};

// One unit serves two cases: the current job finds it by its invoice number and the new job by the
// link put in its make box. A recording that differs ends only expectGolden, so the other cases
// still print and are compared.
TEST_F(InvoicePrinting, TheThreeFixtureJobsPrintFromTheSampleLayoutAsRecorded)
{
    useSampleLayout();
    s.net.Departmentalize = true;
    const qint32 unit = addUnit(CurrentInvoice, QStringLiteral("Washer"), QStringLiteral("Kenmore"),
                                QStringLiteral("SN-88"));
    const struct {
        const char* name;
        InvoiceCaller caller;
        JobPrintSource source;
    } cases[] = {
        {"invoice_new_job", {true, false}, newJob(MakeUisLink(unit))},
        {"invoice_current_job", {}, currentJob()},
        {"invoice_archived_job", {}, archivedJob()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(print(c.caller, c.source));
        const RecordedDocument* doc = t.printing.last();
        ASSERT_TRUE(doc);
        EXPECT_TRUE(doc->ended);
        EXPECT_EQ(doc->deviceName, QStringLiteral("Office Laser"));
        expectGolden(QString::fromLatin1(c.name), *doc);
    }
    EXPECT_EQ(t.printing.documents().size(), 3);
    // The bar code carries the invoice number in its start and stop characters.
    const DrawnItem* barCode = t.printing.last()->findText(QStringLiteral("*30950*"));
    // last() is the archived job's page because its case stands last in the table. With another
    // order, invoice 30950 would not be found here.
    ASSERT_TRUE(barCode);
    EXPECT_EQ(barCode->font.name, QStringLiteral("Courier New"));
    EXPECT_EQ(barCode->x, 9000);
}

// Takes the steps of a print one by one, without the printer dialog: read the layout, prepare the
// page, gather the values, draw. DrawGraphicInvoice is the function the recording canvas is tested
// with, here given a canvas that writes a file.
TEST_F(InvoicePrinting, TheSamePageGoesIntoAPdf)
{
    useSampleLayout();
    const InvoicePrintLayout reading = ReadInvoicePrintLayout(s.paths.InvoiceLayoutPath, {});
    ASSERT_TRUE(reading.layout) << reading.failure.toStdString();
    QString failure;
    const std::optional<GraphicInvoicePage> page =
        PrepareGraphicInvoice(*reading.layout, s.paths.InvcLogoPath, {}, failure);
    ASSERT_TRUE(page) << failure.toStdString();
    ASSERT_TRUE(page->logo);
    const InvoiceBoxValues values = ListInvoiceBoxValues(GatherJobPrintData(s, currentJob(), settings), false);

    const QString pdfPath = t.root() + QStringLiteral("/invoice.pdf");
    {
        // The canvas lives only in this block, so it is closed and gone before the file is read
        // back.
        PrinterCanvas pdf(QString(), QStringLiteral("Invoice"), pdfPath);
        ASSERT_TRUE(pdf.isOpen());
        DrawGraphicInvoice(pdf, *page, values);
        EXPECT_TRUE(pdf.endDoc());
    }
    const QByteArray bytes = t.readFile(pdfPath);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The character after Page is part of the search, so the page tree's "/Type /Pages" is not
    // counted as a page.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
    // QFile::copy does not overwrite: a file already at that path stays as it is.
    if (qEnvironmentVariableIsSet("WF_KEEP_PDF"))
        QFile::copy(pdfPath, qEnvironmentVariable("WF_KEEP_PDF"));
}

// The option is the 1 in the header line. The settings come from the start-up values alone, with
// no earlier print that could have filled them in.
TEST_F(InvoicePrinting, TheFirstPrintAfterStartUpHonoursTheLocationFirstOption)
{
    write(layoutPath(), layoutBytes(36, {}, true, 1));
    s.resolveFoldersAndPaths();
    // Start-up reads the layout for its own facts only; the gathering takes boxes 29
    // and 30 from them.
    StartupValues startup;
    ReadInvoiceLayout(s, startup.invoiceLayout);
    ASSERT_TRUE(startup.invoiceLayout.InvoiceLayoutGraphic);
    // The map must be in the start-up values before the settings are made from them on the next
    // line.
    startup.mapGeometry = map;
    settings = JobPrintSettingsOf(startup);

    ASSERT_TRUE(print({}, currentJob()));
    const RecordedDocument* doc = t.printing.last();
    ASSERT_TRUE(doc);
    // A box's top is 200 times its number, so 600, 1600 and 5800 stand for boxes 3, 8 and 29.
    const DrawnItem* box3 = doc->findText(QStringLiteral("Mae Holt"));
    ASSERT_TRUE(box3) << describe(*doc).toStdString();
    EXPECT_EQ(box3->y, 600) << "box 3 shows the location, its name cut before the contract number";
    const DrawnItem* box8 = doc->findText(Client);
    ASSERT_TRUE(box8);
    EXPECT_EQ(box8->y, 1600) << "box 8 shows the customer, cut before the P.O. number";
    const DrawnItem* box29 = doc->findText(QStringLiteral("PO-5521"));
    ASSERT_TRUE(box29);
    EXPECT_EQ(box29->y, 29 * 200);
}

// A missing layout is told without the printer dialog, hence dialogExpected is false. A layout
// that is there but cannot be read is found only after Okay, as the next test shows.
TEST_F(InvoicePrinting, WithoutALayoutFileOnlyTheMessageShows)
{
    t.dialogs.answer(Answer::Ok, QStringLiteral("Unable to find a  Printer/Invoice/Graphic file"));
    EXPECT_FALSE(print({true, false}, newJob(QString()), true, false));
    EXPECT_TRUE(t.dialogs.lastText().contains(QStringLiteral("we'll still proceed with the other part")));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Unable to find a  Printer/Invoice/Graphic file"));
    EXPECT_FALSE(print({}, currentJob(), true, false));
    EXPECT_FALSE(t.dialogs.lastText().contains(QStringLiteral("we'll still proceed")));
    EXPECT_TRUE(t.printing.documents().isEmpty());
}

TEST_F(InvoicePrinting, CancelInThePrinterDialogPrintsNothingAndLeavesTheLayoutUnread)
{
    // A layout that cannot be read would be told the moment it was opened.
    write(layoutPath(), "\"GRAPHIC VER 2\",1,0\r\n\"unclosed\r\n");
    s.resolveFoldersAndPaths();
    EXPECT_FALSE(print({}, currentJob(), false));
    EXPECT_TRUE(t.printing.documents().isEmpty());
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());

    // With Okay the same file does bring up the message, so the silence above comes from Cancel
    // and not from a layout that happened to be readable.
    t.dialogs.answer(Answer::Ok, QStringLiteral("error while attempting to read instructions from your '"));
    EXPECT_FALSE(print({}, currentJob()));
    EXPECT_TRUE(t.printing.documents().isEmpty());
}

// Each part removes the cause of the failure before it, so that the print gets as far as the next
// one. The printer dialog is expected every time, as all three failures come after it.
TEST_F(InvoicePrinting, FailuresPrintNothing)
{
    useSampleLayout();
    // A logo that is no picture.
    write(s.paths.InvcLogoPath, "not a bitmap");
    t.dialogs.answer(Answer::Ok, QStringLiteral("error while attempting to use your '"));
    EXPECT_FALSE(print({}, currentJob()));
    EXPECT_TRUE(t.printing.documents().isEmpty());

    // A printer that cannot be opened.
    QFile::remove(s.paths.InvcLogoPath);
    // The logo file was removed first: a missing logo is no failure, so the print reaches the
    // opening of the printer.
    t.printing.failToOpen = true;
    t.dialogs.answer(Answer::Ok, QStringLiteral("Unable to connect to printer.  Please check your connections"));
    EXPECT_FALSE(print({}, currentJob()));

    // A bar-code font the system lacks: told, and no "*31007*" in plain letters.
    t.printing.failToOpen = false;
    QByteArray layout = readSample("SAMPLE.prg");
    // The bytes must match the sample layout exactly. If they did not, replace would change
    // nothing and the print would succeed, failing the check below.
    layout.replace("9000,1300,\"Courier New\"", "9000,1300,\"3 of 9 Barcode\"");
    write(layoutPath(), layout);
    t.dialogs.answer(Answer::Ok, QStringLiteral("-Invalid property value- message"));
    EXPECT_FALSE(print({}, currentJob()));
    // The documents add up over the test, so this covers the printer that failed to open as well.
    EXPECT_TRUE(t.printing.documents().isEmpty());
}

} // namespace
} // namespace wf
