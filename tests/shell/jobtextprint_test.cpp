/*
 * Exercises the plain text printout of a job from the inside out: the lines built from a
 * JobPrintData, the helpers that wrap and right-align text, and whole pages drawn on a recording
 * canvas. PrintedPage turns what was drawn back into "column|text" strings, so a layout can be
 * compared as a list. The dialogs are scripted too, because long texts may stop to ask a question.
 * The last test starts from a stored job record instead of a hand-filled one.
 */
#include "jobs/jobtextprint.h"

#include "shell/invoice_fixture.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::DrawnItem;
using test::RecordedDocument;
using test::RecordingCanvas;
using test::ScriptedDialogHost;

// The fields left unset matter as much as the filled ones: with no location, model, department or
// P.O. number the optional parts stay off the page, and each test fills in just the part it is
// about.
JobPrintData fixtureJob()
{
    JobPrintData d;
    d.InvoiceNumber = QStringLiteral("31007");
    d.InvoiceDate = QStringLiteral("11/20/25");
    d.CustomerName = QStringLiteral("Mary Holt");
    d.CustomerAddress = QStringLiteral("12 Elm St");
    d.CustomerCity = QStringLiteral("Springfield");
    d.CustomerTel1 = QStringLiteral("555-1234");
    d.CustomerTel2 = QStringLiteral("555-9876");
    d.ItemType = QStringLiteral("Washer");
    d.ItemMake = QStringLiteral("Kenmore");
    // The two blanks at the end are deliberate. A rescheduled job must lose them before "
    // (originally)" is added, and any other job must keep them.
    d.Appointment = QStringLiteral("Thu 11/27 AM  ");
    d.Description = QStringLiteral("Leaks at the door");
    d.History = QStringLiteral("11/20/25 8:00 AL: Job created");
    return d;
}

// The fifth text is the fax number, which the page test finds in the foot as "555-0101 Fax". The
// last value leaves the department heading off.
JobTextBusiness business()
{
    return {QStringLiteral("Tinker Repair"), QStringLiteral("1 Main St"), QStringLiteral("Springfield, IL"),
            QStringLiteral("555-0100"), QStringLiteral("555-0101"), false};
}

// The lines of the page: each text with the character column it starts at (1 is the
// origin), one string a drawn text.
struct PrintedPage {
    RecordingCanvas canvas;
    ScriptedDialogHost dialogs;
    QStringList lines;

    // Nothing here empties the canvas between calls, and collect() reads the whole document, so
    // use a new PrintedPage for each printout that is to be looked at alone.
    void print(const JobPrintData& data, const QString& title = QStringLiteral("RECORD FROM CURRENT-JOBS FILE"),
               const JobTextBusiness& b = business())
    {
        PrintJobText(canvas, dialogs, data, title, b);
        collect();
    }
    // Converts positions in twips back to character columns. The origin is moved by 500, so x =
    // 500 gives column 1, and an item three character widths further right gives column 4.
    void collect()
    {
        lines.clear();
        CanvasFont courier{QStringLiteral("Courier New"), 12};
        // Measuring on a second canvas leaves the font and position of the printed one as they
        // were. Courier New has one width for all characters, so a single "0" gives the column
        // width.
        RecordingCanvas measure;
        measure.setFont(courier);
        const double column = measure.textWidth(QStringLiteral("0"));
        for (const DrawnItem& item : canvas.document().texts()) {
            // Only the body is set in 12 points. This drops the 18-point title, the 8-point foot
            // and anything in the printer's own size, which is why those are checked through
            // findText instead.
            if (item.font.size != 12)
                continue;
            // Rounding absorbs the small fractions that remain when a twip position is divided by
            // the character width.
            lines << QStringLiteral("%1|%2").arg(qRound((item.x - 500) / column) + 1).arg(item.text);
        }
    }
};

// Positions count from 1. Nineteen digits put the colon at character 20, the first place where a
// match counts; one digit fewer puts it at 19 and the appointment stays as it was. The capitals in
// the fifth row show that case is ignored.
TEST(JobText, TheAppointmentIsMarkedOriginallyOnlyForARescheduleFromTheTwentiethCharacter)
{
    const struct {
        const char* history;
        bool originally;
    } cases[] = {
        {"0123456789012345: schdld for Fri", false},  // starts at character 17
        {"01234567890123456: schdld for Fri", false},  // the colon at 18, the search from 20 misses it
        {"012345678901234567: schdld for Fri", false}, // at 19
        {"0123456789012345678: schdld for Fri", true}, // at 20
        {"0123456789012345678xx CHNGD APPMNT", true},
        {"chngd appmnt at the start", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.history);
        JobPrintData d = fixtureJob();
        d.History = QString::fromLatin1(c.history);
        // In the unmarked cases the result must equal the field exactly, with its trailing blanks.
        EXPECT_EQ(BuildJobTextLines(d, false).Appointment,
                  c.originally ? QStringLiteral("Thu 11/27 AM (originally)") : d.Appointment);
    }
}

// An entry that opens with a date such as "11/20/25 " uses nine characters, so "Job Cmpltd" can
// begin at the tenth. Nine filler digits reach that place and eight do not. Case is ignored here
// as well, and an empty history counts as a job still open.
TEST(JobText, TheHistoryHeadingTellsACompletedJobFromTheTenthCharacter)
{
    const struct {
        const char* history;
        const char* heading;
    } cases[] = {
        {"012345678Job Cmpltd", "History:"},
        {"01234567Job Cmpltd", "History to date:"},
        {"Job Cmpltd", "History to date:"},
        {"11/20/25 job cmpltd by BT", "History:"},
        {"", "History to date:"},
    };
    for (const auto& c : cases) {
        JobPrintData d = fixtureJob();
        d.History = QString::fromLatin1(c.history);
        EXPECT_EQ(BuildJobTextLines(d, false).HistoryHeading, QString::fromLatin1(c.heading)) << c.history;
    }
}

// Each optional value brings its own label and separator, and an empty one leaves neither behind.
// The second argument switches the Department label: when on, the label appears even with no
// department; when off, the line holds just the ID with its leading comma.
TEST(JobText, TheSuffixAndDepartmentLinesFollowTheFilledFields)
{
    JobPrintData d = fixtureJob();
    d.UnitModel = QStringLiteral("M1");
    d.UnitOtherNumber = QStringLiteral("O3");
    d.UnitDealer = QStringLiteral("Sears");
    d.ServicerID = QStringLiteral("SV-9");
    d.ContractNumber = QStringLiteral("C-5");
    JobTextLines lines = BuildJobTextLines(d, false);
    EXPECT_EQ(lines.ItemTypeLine, QStringLiteral("Item(s) Type: Washer, Mod M1, Othr O3"));
    EXPECT_EQ(lines.ItemMakeLine, QStringLiteral("Item(s) Make: Kenmore from Sears"));
    EXPECT_EQ(lines.DepartmentLine, QStringLiteral(", ServiceID: SV-9"));
    EXPECT_EQ(lines.PurchaseOrderLine, QStringLiteral(", Contract # C-5"));

    // Starting again from the fixture clears the model, dealer and contract values, which would
    // otherwise show up in the lines checked below.
    d = fixtureJob();
    lines = BuildJobTextLines(d, true);
    EXPECT_EQ(lines.DepartmentLine, QStringLiteral("Department: "));
    EXPECT_TRUE(lines.PurchaseOrderLine.isEmpty());
    d.Department = QStringLiteral("APPLIANC");
    d.StateID = QStringLiteral("ST-1");
    d.PoNumber = QStringLiteral("77");
    d.UnitSerial = QStringLiteral("S2");
    d.UnitPurchaseDate = QStringLiteral("1/2/20");
    lines = BuildJobTextLines(d, true);
    EXPECT_EQ(lines.DepartmentLine, QStringLiteral("Department: APPLIANC, StateID: ST-1"));
    // The P.O. number is set off by five blanks, whereas the contract number above follows a
    // comma.
    EXPECT_EQ(lines.PurchaseOrderLine, QStringLiteral("     P.O. # 77"));
    EXPECT_EQ(lines.ItemTypeLine, QStringLiteral("Item(s) Type: Washer, Ser S2"));
    EXPECT_EQ(lines.ItemMakeLine, QStringLiteral("Item(s) Make: Kenmore, Prchsd 1/2/20"));
}

// Fills one field from each optional block so that their order shows. Only the second location
// telephone is given: the four lines before it still print empty, and the number keeps column 21
// instead of moving to the left.
TEST(JobText, ThePagePrintsTheBlocksInOrderAtTheirColumns)
{
    JobPrintData d = fixtureJob();
    d.LocationTel2 = QStringLiteral("555-4444");
    d.MoreInfoNote = QStringLiteral("Dog in yard");
    d.History = QStringLiteral("11/20/25 AL: Job created\r\n11/21/25 BT: Job Cmpltd");
    JobTextBusiness b = business();
    b.Departmentalize = true;
    d.Department = QStringLiteral("WARRANTY");
    PrintedPage page;
    // The line break inside the title is part of the test, since each half must become a drawn
    // text of its own.
    page.print(d, QStringLiteral("RECORD FROM\r\nARCHIVED-JOBS FILE"), b);
    const QString rule(65, QLatin1Char('_'));
    const QStringList expected = {
        // The three opening blank lines stand in the printer's own size, not 12 points.
        "1|", "1|" + rule, "1|",
        "1|Invoice #     31007", "1|Date Written: 11/20/25", "1|Customer Info:",
        "4|Mary Holt", "4|12 Elm St", "4|Springfield", "4|555-1234", "21|555-9876",
        "1|Service Location:", "4|", "4|", "4|", "4|", "21|555-4444",
        "1|Item(s) Type: Washer", "1|Item(s) Make: Kenmore", "1|Appointment:  Thu 11/27 AM  ",
        "1|Complaint/Request:", "4|Leaks at the door",
        "1|Extra Notes:", "4|Dog in yard",
        "1|Department: WARRANTY",
        "1|" + rule, "1|", "1|History:",
        "4|11/20/25 AL: Job created", "4|11/21/25 BT: Job Cmpltd",
    };
    // Comparing the full list also catches a line too many, such as an empty one where a purchase
    // order would stand.
    EXPECT_EQ(page.lines, expected);

    // The title in two 18-point bold lines, the foot right-aligned 1800 twips short of
    // the page width (counted from the moved origin), 2400 above the bottom.
    const RecordedDocument& doc = page.canvas.document();
    const DrawnItem* title2 = doc.findText(QStringLiteral("ARCHIVED-JOBS FILE"));
    ASSERT_TRUE(title2);
    EXPECT_EQ(title2->font.size, 18);
    EXPECT_TRUE(title2->font.bold);
    EXPECT_EQ(title2->font.name, QStringLiteral("Courier New"));
    const DrawnItem* name = doc.findText(QStringLiteral("Tinker Repair"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->font.size, 8);
    EXPECT_EQ(name->y, page.canvas.pageHeight() - 2400);
    RecordingCanvas measure;
    measure.setFont(name->font);
    // The foot is set in 8 points, so its width has to be measured in the item's own font before
    // the right edge can be worked out.
    EXPECT_NEAR(name->x + measure.textWidth(name->text), 500 + page.canvas.pageWidth() - 1800, 0.5);
    EXPECT_TRUE(doc.findText(QStringLiteral("555-0101 Fax")));
    EXPECT_EQ(doc.pageCount(), 1);
}

// The first number starts in column 4. With 16 characters it ends in column 19 and leaves room for
// the second; with 18 it ends in column 21, where the second should begin, so the second moves
// down a line.
TEST(JobText, ATelephoneReachingColumn21PutsTheSecondOnTheNextLine)
{
    const struct {
        const char* tel1;
        bool nextLine;
    } cases[] = {
        {"555-1234", false},
        {"805-555-1234 x12", false},   // ends in column 19
        {"805-555-1234 x1234", true},  // ends in column 21
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tel1);
        JobPrintData d = fixtureJob();
        d.CustomerTel1 = QString::fromLatin1(c.tel1);
        PrintedPage page;
        page.print(d);
        const RecordedDocument& doc = page.canvas.document();
        const DrawnItem* first = doc.findText(d.CustomerTel1);
        const DrawnItem* second = doc.findText(QStringLiteral("555-9876"));
        ASSERT_TRUE(first && second);
        EXPECT_EQ(second->y > first->y, c.nextLine);
        // The column is the same in both cases; only the height on the page changes.
        EXPECT_TRUE(page.lines.contains(QStringLiteral("21|555-9876")));
        // The item block must follow directly, whether or not the second number took a line of its
        // own. No service location comes between them because the fixture has none.
        EXPECT_EQ(page.lines.at(page.lines.indexOf(QStringLiteral("21|555-9876")) + 1),
                  QStringLiteral("1|Item(s) Type: Washer"));
    }
}

// A text of exactly the width gives one line and no empty one after it. "one two three" at width 8
// breaks after "one two ", whose trailing blank is kept as the eighth character. Blanks alone
// print as one empty line. In the last row "fghij" fills the width just before the line break, so
// the break adds an empty line of its own.
TEST(JobText, WrappedTextBreaksAtBlanksLineBreaksOrTheWidth)
{
    const struct {
        QString text;
        int width;
        QStringList lines;
    } cases[] = {
        {QString(51, QLatin1Char('x')), 51, {QString(51, QLatin1Char('x'))}},
        {QString(52, QLatin1Char('x')), 51, {QString(51, QLatin1Char('x')), QStringLiteral("x")}},
        {QStringLiteral("aa bb\r\ncc"), 51, {QStringLiteral("aa bb"), QStringLiteral("cc")}},
        {QStringLiteral("one two three"), 8, {QStringLiteral("one two "), QStringLiteral("three")}},
        {QStringLiteral("  "), 51, {QString()}},
        {QStringLiteral("abcdefghij\r\nk"), 5, {QStringLiteral("abcde"), QStringLiteral("fghij"), QString(), QStringLiteral("k")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        RecordingCanvas canvas;
        ScriptedDialogHost dialogs;
        PrintWrappedText(canvas, dialogs, c.text, c.width, 4);
        QStringList printed;
        for (const DrawnItem& item : canvas.document().texts())
            printed << item.text;
        EXPECT_EQ(printed, c.lines);
    }
}

// The count must pass 400 before anything is asked. The 405 entries leave three unprinted when the
// second question is answered with Terminate, so a total of 402 proves that printing really
// stopped there.
TEST(JobText, TheRunawayQuestionComesOnlyBeyondFourHundredLines)
{
    QStringList entries;
    for (int i = 0; i < 405; ++i)
        entries << QStringLiteral("e%1").arg(i);
    const QString text = entries.join(QStringLiteral("\r\n"));
    {
        // A full history of short entries prints without a question.
        RecordingCanvas canvas;
        ScriptedDialogHost dialogs;
        PrintWrappedText(canvas, dialogs, entries.mid(0, 300).join(QStringLiteral("\r\n")), 71, 4);
        EXPECT_EQ(canvas.document().texts().size(), 300);
        EXPECT_TRUE(dialogs.transcript().isEmpty());
    }
    RecordingCanvas canvas;
    ScriptedDialogHost dialogs;
    // The answers are used in order: option 1 continues and option 2 terminates. Only the first
    // also checks the wording of the question.
    dialogs.answerOption(1, QStringLiteral("more than 400 lines")).answerOption(2);
    PrintWrappedText(canvas, dialogs, text, 71, 4);
    // Continue after line 401 asks again after line 402, where Terminate stops.
    EXPECT_EQ(canvas.document().texts().size(), 402);
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_GT(canvas.document().pageCount(), 1);
}

// Sixty one-line entries are too many to fit above the foot on the first page. The foot must still
// stand at its fixed height, with no history line running into it or below it.
TEST(JobText, ALongHistoryGetsTheFootOnANewPage)
{
    JobPrintData d = fixtureJob();
    QStringList entries;
    for (int i = 0; i < 60; ++i)
        entries << QStringLiteral("11/20/25 AL: entry %1").arg(i);
    d.History = entries.join(QStringLiteral("\r\n"));
    PrintedPage page;
    page.print(d);
    const RecordedDocument& doc = page.canvas.document();
    const DrawnItem* name = doc.findText(QStringLiteral("Tinker Repair"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->y, page.canvas.pageHeight() - 2400);
    // Heights start again on every page, so only body lines on the foot's own page can be compared
    // with it.
    for (const DrawnItem& item : doc.texts())
        if (item.page == name->page && item.font.size == 12)
            EXPECT_LT(item.y, name->y) << item.text.toStdString();
}

// The text is trimmed first, so seven characters are left. With a width of 38 they fill columns 31
// to 37, and the position afterwards is 37 widths from the left, at the start of column 38.
TEST(JobText, RightAlignedTextEndsInTheColumnBeforeTheWidth)
{
    RecordingCanvas canvas;
    canvas.setFont({QStringLiteral("Courier New"), 10});
    const double column = canvas.textWidth(QStringLiteral("0"));
    EXPECT_TRUE(PrintRightAligned(38, QStringLiteral("  1234567 "), canvas).isEmpty());
    // Taken as a copy, so that it still describes the first text after the next one is drawn.
    const DrawnItem item = canvas.document().texts().last();
    EXPECT_EQ(item.text, QStringLiteral("1234567"));
    EXPECT_NEAR(item.x, 30 * column, 0.01);  // column 31
    EXPECT_NEAR(canvas.currentX(), 37 * column, 0.01);
    // Already past the column: the next line.
    const double y = canvas.currentY();
    // The position is already at column 38, while "ab" has to start in column 8, so it goes down a
    // line and begins 7 widths from the left.
    PrintRightAligned(10, QStringLiteral("ab"), canvas);
    EXPECT_GT(canvas.document().texts().last().y, y);
    EXPECT_NEAR(canvas.document().texts().last().x, 7 * column, 0.01);
}

// The station s, the settings and currentJob() come from the second base; the first makes the
// struct usable with TEST_F.
struct JobTextRecord : ::testing::Test, test::JobPrintFixture {};

TEST_F(JobTextRecord, ACurrentJobPrintsFromItsGatheredValues)
{
    RecordingCanvas canvas;
    // Set before printing because the business name in the foot is taken from the station's ini
    // values, with no JobTextBusiness passed in.
    s.ini.BusinessName = QStringLiteral("Tinker Repair");
    ASSERT_TRUE(PrintJobRecordText(s, canvas, currentJob(), settings, QStringLiteral("RECORD FROM CURRENT-JOBS FILE")));
    EXPECT_TRUE(canvas.document().findText(QStringLiteral("RECORD FROM CURRENT-JOBS FILE")));
    EXPECT_TRUE(canvas.document().findText(QStringLiteral("Invoice #     31007")));
    EXPECT_TRUE(canvas.document().findText(QStringLiteral("Tinker Repair")));
}

} // namespace
} // namespace wf
