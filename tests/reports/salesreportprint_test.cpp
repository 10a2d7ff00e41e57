// The printed sales report over a hand-written sales journal, printed to the recording
// print service through the reports window: one document for a summary only, two for
// a complete printout, each listing piece at its column, the emphasised texts bold, a
// printer refusing the font told once, and Escape or a cancelled printer printing and
// reading nothing. The title block's department line and the listing line's columns
// are checked on a recording page of their own.

#include "reports/salesreportprint.h"

#include "core/printerror.h"
#include "core/station.h"
#include "platform/ui/printing.h"
#include "reports/reportprinting.h"
#include "reports/reportswindowopen.h"
#include "reports/salesjournalbytes.h"
#include "reports/salessummary.h"
#include "shell/printer_answers.h"
#include "support/recording_canvas.h"
#include "support/test_station.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace wf {
namespace {

using test::DrawnItem;
using test::PrinterAnswers;
using test::RecordedDocument;
using test::RecordingCanvas;
using test::TestStation;

// The column a printed text starts in: column 1 stands two columns of 120 twips in.
int columnOf(const DrawnItem& item)
{
    // Rounding to the nearest column takes up small floating-point differences in x. At 120 twips
    // a column, x = 240 gives 2 - 1 = column 1, and x = 600 gives column 4.
    return int(std::lround(item.x / ReportColumnTwips)) - 1;
}
int lineOf(const DrawnItem& item)
{
    return int(std::lround(item.y / ReportLineTwips)) + 1;
}
// The texts of one printed line, in order.
QList<DrawnItem> textsOnLine(const RecordedDocument& doc, int line)
{
    // Keeps the order in which the document gives its texts, which the tests rely on when they
    // index label, figures and pay code. An empty line gives an empty list, so callers use
    // value(0) or check the size before indexing.
    QList<DrawnItem> found;
    for (const DrawnItem& item : doc.texts())
        if (lineOf(item) == line)
            found.append(item);
    return found;
}
// The pointer is null when the text was not printed. Tests use that both ways: to require a text
// and to prove one absent.
const DrawnItem* find(const RecordedDocument& doc, const QString& text)
{
    return doc.findText(text);
}

// The constructor writes the journal, a test queues its dialog answers, and produce() then drives
// the window up to the finished printout. Member order matters: s refers into ts, so ts comes
// first, and opened is destroyed before ts, closing the window while its station still exists.
class SalesReportPrint : public ::testing::Test {
protected:
    TestStation ts;
    Station& s = ts.station();
    test::ReportsWindowOpen opened;

    // These three texts tell the parts of a printout apart: the title for the title block, the
    // headings for the tabulation, the banner for the separate tabulation of a complete printout.
    // They are compared whole, leading blanks included.
    const QString title = QStringLiteral("                                        Sales Report");
    const QString headings = QStringLiteral("                              Total of         Total of           Total of           Total");
    const QString banner = QStringLiteral("                            T A B U L A T I O N   O F   T O T A L S");

    SalesReportPrint()
    {
        // The file is local so that its destructor flushes and closes it before any test reads the
        // journal.
        QFile out(s.paths.SlsJrnlPath);
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function with a
        // void value, which a constructor does not allow.
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The first and last records fall just outside 04/01/26 to 04/15/26, so the period's
        // entries are records 2 to 5. Their pay codes differ on purpose: 2 and 1 count as
        // completed invoices, 5 is a discount and 4 a bad debt.
        out.write(QList<QByteArray>{test::call("033126", 1),
                                    test::sale("041026", 500, 100, 20, 40, 60, 237.60f, 2),
                                    test::sale("041026", 501, 1234.5f, 0, 0, 0, 1234.5f, 1, "JB", "BROWNSTONE-X"),
                                    test::sale("041126", 503, 0, 0, 0, 0, 20, 5),
                                    test::sale("041226", 504, 0, 0, 0, 0, 12.5f, 4),
                                    test::call("041626", 2)}
                      .join());
    }
    // F11, S, P, the period typed and Enter: the report's question comes next.
    frmReports* produce()
    {
        // Answers must be queued before this is called, since the question, the printer dialog and
        // the printing all run before it returns. Null means that no reports window opened, so
        // each test checks the result first.
        frmReports* w = opened.pressF11(ts);
        if (!w)
            return nullptr;
        // Called directly, so that the window's activation code runs whether or not the platform
        // delivers an activation event.
        w->Form_Activate();
        QTest::keyClick(w, Qt::Key_S);
        QTest::keyClick(w, Qt::Key_P);
        EXPECT_TRUE(w->optPrinter->isChecked());
        // Only the start date is typed. The end of the period, 04/15/26 in the printed title, is
        // left as the window has it.
        QTest::keyClicks(w->txtStrtDt, QStringLiteral("4/1/26"));
        QApplication::processEvents();
        QTest::keyClick(w->txtStrtDt, Qt::Key_Return);
        QApplication::processEvents();
        return w;
    }
    // In printing order: a complete printout has the listing at index 0 and the tabulation at
    // index 1, a summary has the tabulation alone at index 0.
    const QList<std::shared_ptr<RecordedDocument>>& documents() const { return ts.printing.documents(); }
};

TEST_F(SalesReportPrint, ASummaryOnlyIsOneDocumentOfTitleBlockAndTabulation)
{
    // The option number picks the path through the report: 1 is the complete printout, 2 the
    // summary only, 0 stands for Escape.
    ts.dialogs.answerOption(2, QStringLiteral("Which type of report ?"));
    PrinterAnswers printer({PrinterAnswers::Okay});
    ASSERT_NE(produce(), nullptr);
    // Nothing left pending proves that both the question and the printer dialog really came up; an
    // unused answer would otherwise go unnoticed.
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(printer.pending(), 0);
    ASSERT_EQ(documents().size(), 1);
    const RecordedDocument& doc = *documents()[0];
    EXPECT_TRUE(doc.ended);
    // value(0) on an empty line yields a default item, so a missing title fails the comparison
    // instead of reading past the list.
    EXPECT_EQ(textsOnLine(doc, 2).value(0).text, title);
    EXPECT_EQ(textsOnLine(doc, 3).value(0).text,
              QStringLiteral("                          For the period from 04/01/26 to 04/15/26"));
    // Lines 4 to 7 empty (the block's own and three more), then the headings.
    for (int line : {1, 4, 5, 6, 7})
        EXPECT_TRUE(textsOnLine(doc, line).isEmpty()) << line;
    // Fatal, because the next check dereferences the same result.
    ASSERT_NE(find(doc, headings), nullptr);
    EXPECT_EQ(lineOf(*find(doc, headings)), 8);
    EXPECT_EQ(find(doc, banner), nullptr);
    for (const DrawnItem& item : doc.texts()) {
        EXPECT_EQ(item.font.name, QStringLiteral("Courier New"));
        EXPECT_EQ(item.font.size, 10);
        EXPECT_FALSE(item.font.underline) << item.text.toStdString();
    }
    // The printed labels, and bold on the screen's underlined texts: the first text of
    // Total Sales and of Tax, the second of the invoice totals; the bad debt written off
    // (12.50) bold as it is not zero, the discount (20.00) bold.
    EXPECT_NE(find(doc, QStringLiteral("Average total per S.Call: ")), nullptr);
    EXPECT_NE(find(doc, QStringLiteral("Average total per Invoice:")), nullptr);
    EXPECT_NE(find(doc, QStringLiteral("Ratio of Labor to Sales:    ")), nullptr);
    struct Emphasis {
        const char* label;
        int bold;  // the one bold text after the label
    };
    // A row has five texts, the label and four figures. Figure n is row[n + 1], hence i - 1 below:
    // for the invoice totals, bold 1 means row[2] is bold and the other three are not.
    for (const Emphasis& e : {Emphasis{"Total Sales            ", 0}, Emphasis{"Tax on sales           ", 0},
                              Emphasis{"Gross Invoice Totals   ", 1}}) {
        SCOPED_TRACE(e.label);
        const DrawnItem* label = find(doc, QString::fromLatin1(e.label));
        ASSERT_NE(label, nullptr);
        const QList<DrawnItem> row = textsOnLine(doc, lineOf(*label));
        ASSERT_EQ(row.size(), 5);
        for (int i = 1; i < 5; ++i)
            EXPECT_EQ(row[i].font.bold, i - 1 == e.bold) << i;
    }
    // Record 5, 12.50 under pay code 4, is what makes this amount other than zero.
    const DrawnItem* badDebt = find(doc, QStringLiteral("                        due to write-off as Bad Debt:  "));
    ASSERT_NE(badDebt, nullptr);
    const QList<DrawnItem> badDebtRow = textsOnLine(doc, lineOf(*badDebt));
    ASSERT_EQ(badDebtRow.size(), 2);
    EXPECT_TRUE(badDebtRow[1].font.bold);
    const DrawnItem* discount = find(doc, QStringLiteral("Total of Discounts Granted:"));
    ASSERT_NE(discount, nullptr);
    // Three empty lines set the discount block off.
    for (int above = 1; above <= 3; ++above)
        EXPECT_TRUE(textsOnLine(doc, lineOf(*discount) - above).isEmpty()) << above;
    // The amount comes from record 4, whose total of 20 stands under pay code 5.
    const QList<DrawnItem> discountRow = textsOnLine(doc, lineOf(*discount));
    ASSERT_EQ(discountRow.size(), 2);
    EXPECT_EQ(discountRow[1].text, QStringLiteral("$20.00"));
    EXPECT_TRUE(discountRow[1].font.bold);
}

TEST_F(SalesReportPrint, ACompletePrintoutListsEachEntryInItsColumnsThenPrintsTheBanner)
{
    // Option 1 asks for the listing as well, which goes into a document of its own ahead of the
    // tabulation.
    ts.dialogs.answerOption(1, QStringLiteral("Which type of report ?"));
    PrinterAnswers printer({PrinterAnswers::Okay});
    frmReports* w = produce();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(documents().size(), 2);
    const RecordedDocument& first = *documents()[0];
    const RecordedDocument& second = *documents()[1];
    EXPECT_TRUE(first.ended);
    EXPECT_TRUE(second.ended);
    EXPECT_EQ(lineOf(*find(first, title)), 2);
    // The headings belong to the tabulation, so their absence here shows that the listing document
    // ends before it.
    EXPECT_EQ(find(first, headings), nullptr);

    // The four entries of the period, one line each after the title block.
    struct Listed {
        int line;
        QStringList pieces;  // record number, date, technician, customer, invoice
        QStringList amounts;
        QString payCode;
    };
    // The fifth amount is the total less the four before it: 237.60 - (100 + 20 + 40 + 60) =
    // 17.60. For the discount entry the whole 20.00 lands there. BROWNSTONE-X has lost its end
    // already in the record, whose customer field holds ten characters. The fourth entry is
    // checked after the loop by its number alone.
    const Listed listed[] = {
        {5, {" 2 ", "041026", " RM", " SMITH     ", " 00500"},
         {"100.00", "20.00", "40.00", "60.00", "17.60", "237.60"}, "  2 "},
        {6, {" 3 ", "041026", " JB", " BROWNSTONE", " 00501"}, {"1,234.50", "0.00", "0.00", "0.00", "0.00", "1,234.50"},
         "  1 "},
        {7, {" 4 ", "041126", " RM", " SMITH     ", " 00503"}, {"0.00", "0.00", "0.00", "0.00", "20.00", "20.00"}, "  5 "},
    };
    // The column of each amount's last character. Amounts are right-aligned: 100.00 starts in
    // column 36 and 1,234.50 in column 34, and both end in 41.
    const int amountEnds[6] = {41, 50, 59, 68, 76, 85};
    for (const Listed& l : listed) {
        SCOPED_TRACE(l.line);
        const QList<DrawnItem> line = textsOnLine(first, l.line);
        // Five leading pieces, six amounts and the pay code. Fatal, as the loops below index up to
        // 11.
        ASSERT_EQ(line.size(), 12);
        // The leading pieces follow one another without gaps, so each starts where the widths
        // before it end: the record number takes columns 1 to 3, the date starts in 4, the
        // technician in 10, the customer in 13 and the invoice in 24.
        int column = 1;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(line[i].text, l.pieces[i]);
            EXPECT_EQ(columnOf(line[i]), column);
            column += int(l.pieces[i].size());
        }
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(line[5 + i].text, l.amounts[i]);
            EXPECT_EQ(columnOf(line[5 + i]) + int(l.amounts[i].size()) - 1, amountEnds[i]);
        }
        EXPECT_EQ(line[11].text, l.payCode);
        // The digit is the third character of the four printed, so the piece starts in column 86,
        // directly after the last amount's end in 85.
        EXPECT_EQ(columnOf(line[11]) + 2, 88) << "the pay code's digit";
        for (const DrawnItem& item : line)
            EXPECT_FALSE(item.font.bold);
    }
    // The bad debt is listed like any other entry. Nothing follows it, as record 6 lies after the
    // period.
    EXPECT_EQ(textsOnLine(first, 8).value(0).text, QStringLiteral(" 5 "));
    EXPECT_TRUE(textsOnLine(first, 9).isEmpty());

    // The second document: two empty lines, the banner, two empty lines, one more and
    // the headings.
    ASSERT_NE(find(second, banner), nullptr);
    EXPECT_EQ(lineOf(*find(second, banner)), 5);
    EXPECT_EQ(textsOnLine(second, 3).value(0).text, QString(94, QLatin1Char('_')));
    EXPECT_EQ(lineOf(*find(second, headings)), 10);
    EXPECT_EQ(find(second, title), nullptr);
    // The discount entry counts only in the discount total below the tabulation.
    EXPECT_EQ(w->tabulation.DiscountTotal, 20);
    // Invoices 500 and 501. The discount and the bad debt are listed but are not completed
    // invoices.
    EXPECT_EQ(w->tabulation.CompletedInPeriod.InvoiceCount, 2);
}

TEST_F(SalesReportPrint, APrinterRefusingTheFontIsToldOnceAndThePrintoutGoesOn)
{
    ts.printing.refusedFonts = {QStringLiteral("Courier New")};
    ts.dialogs.answerOption(1, QStringLiteral("Which type of report ?"));
    // One answer is queued although two documents are printed, since the refusal is to be told for
    // the first only.
    ts.dialogs.answer(Answer::Ok, GraphicPrintErrorText());
    PrinterAnswers printer({PrinterAnswers::Okay});
    ASSERT_NE(produce(), nullptr);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(ts.dialogs.texts().count(GraphicPrintErrorText()), 1);
    ASSERT_EQ(documents().size(), 2);
    for (const auto& doc : documents()) {
        EXPECT_TRUE(doc->ended);
        // The listing carries the title and the tabulation the headings, so either text shows that
        // the document was printed in spite of the refusal.
        EXPECT_NE(doc->findText(headings) ? doc->findText(headings) : doc->findText(title), nullptr);
        EXPECT_NE(doc->texts().first().font.name, QStringLiteral("Courier New"));
        EXPECT_EQ(doc->texts().first().font.size, 10) << "the size is still set";
    }
    // The columns stay the page's own.
    EXPECT_EQ(columnOf(textsOnLine(*documents()[0], 5).value(1)), 4);
}

TEST_F(SalesReportPrint, EscapeAndACancelledPrinterReadAndPrintNothing)
{
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape);
        ts.dialogs.answerOption(escape ? 0 : 2, QStringLiteral("Which type of report ?"));
        // After Escape the printer dialog must not appear at all, so no answer is queued for it;
        // with a cancelled printer it appears exactly once.
        PrinterAnswers printer(escape ? std::deque<PrinterAnswers::Choice>{}
                                      : std::deque<PrinterAnswers::Choice>{PrinterAnswers::Cancel});
        frmReports* w = produce();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(ts.dialogs.pending(), 0);
        EXPECT_EQ(printer.pending(), 0);
        EXPECT_EQ(printer.captions.size(), escape ? 0 : 1);
        EXPECT_TRUE(documents().isEmpty());
        // The journal holds two completed invoices in the period, so a count of zero means that
        // the tabulation never ran.
        EXPECT_EQ(w->tabulation.CompletedInPeriod.InvoiceCount, 0) << "the journal was read";
        EXPECT_TRUE(w->persistentImage().allGray());
        // Destroys the window and leaves w dangling; the next round gets a new one with a
        // tabulation of its own.
        opened.close();
    }
}

TEST_F(SalesReportPrint, TheSameCallsPrintIntoPdfFiles)
{
    // Each document of a complete printout into a PDF file of its own; with
    // WF_SALES_REPORT_SHOT naming a file, the summary only is also drawn on an image
    // of the page, to be looked at.
    SalesTabulation t;
    const SalesPeriod period{QDate(2026, 4, 1), QDate(2026, 4, 15), QString(), 6};
    QStringList files;
    // Called once for each document. The size is taken before the append, which gives sales1.pdf
    // and then sales2.pdf, and the canvas passes into the report's ownership.
    const SalesWalkFindings findings = PrintSalesReport(s, SalesReportRun{period, true}, t, [&]() -> std::unique_ptr<Canvas> {
        files.append(ts.root() + QStringLiteral("/sales%1.pdf").arg(files.size() + 1));
        auto pdf = std::make_unique<PrinterCanvas>(QString(), QStringLiteral("Sales Report"), files.last());
        EXPECT_TRUE(pdf->isOpen());
        return pdf;
    });
    EXPECT_EQ(findings.skipped, 0);
    ASSERT_EQ(files.size(), 2);
    for (const QString& file : files) {
        const QByteArray bytes = ts.readFile(file);
        EXPECT_TRUE(bytes.startsWith("%PDF")) << file.toStdString();
        EXPECT_GT(bytes.size(), 1000);
        // The value is put straight before the file name, so a folder needs its closing separator.
        // QFile::copy does not overwrite, so a file kept from an earlier run stays as it was.
        if (const QString keep = qEnvironmentVariable("WF_KEEP_PDF"); !keep.isEmpty())
            QFile::copy(file, keep + QFileInfo(file).fileName());
    }
    EXPECT_EQ(ts.dialogs.transcript().size(), 0);

    if (const QString shot = qEnvironmentVariable("WF_SALES_REPORT_SHOT"); !shot.isEmpty()) {
        // A page image that saves itself when its document ends.
        struct SavedPage : ImageCanvas {
            // The page is cleared to white before anything is drawn. It keeps the path itself
            // because the report owns it from then on, and saving has to happen in finish().
            explicit SavedPage(const QString& to) : ImageCanvas(11520, 14400), path(to) { clear(0xFFFFFF); }
            bool finish() override { return image().save(path); }
            QString path;
        };
        // A summary asks for a single canvas, so the one fixed path is written once.
        PrintSalesReport(s, SalesReportRun{period, false}, t,
                         [&shot]() -> std::unique_ptr<Canvas> { return std::make_unique<SavedPage>(shot); });
        EXPECT_TRUE(QFileInfo::exists(shot));
    }
}

TEST(PrintedTabulation, TheBadDebtIsBoldOnlyWhenNotZero)
{
    for (const bool badDebt : {false, true}) {
        SCOPED_TRACE(badDebt);
        // Worked without window or journal, in the order the tabulation needs: clear, add the
        // sales, finish, then print.
        SalesTabulation t;
        ClearSalesTabulation(t);
        TabulateSale(t, SalesJournalEntry::fromRecord(test::sale("041026", 1, 0, 0, 50, 0, 50, 2)));
        if (badDebt)
            TabulateSale(t, SalesJournalEntry::fromRecord(test::sale("041026", 1, 0, 0, 0, 0, 50, 4)));
        FinishSalesTabulation(t);
        RecordingCanvas page;
        SetUpReportPrinter(page, nullptr);
        ReportPage report(page);
        PrintSalesTabulation(report.lines(), t);
        const DrawnItem* label = page.document().findText(QStringLiteral("                        due to write-off as Bad Debt:  "));
        ASSERT_NE(label, nullptr);
        const QList<DrawnItem> row = textsOnLine(page.document(), lineOf(*label));
        ASSERT_EQ(row.size(), 2);
        // A write-off is printed in brackets, as an amount taken off; without one the line still
        // appears, with a plain zero.
        EXPECT_EQ(row[1].text, badDebt ? QStringLiteral("($50.00)") : QStringLiteral("$0.00"));
        EXPECT_EQ(row[1].font.bold, badDebt);
        // Unlike the bad debt line, the discount block is left out altogether when there is no
        // discount.
        EXPECT_EQ(page.document().findText(QStringLiteral("Total of Discounts Granted:")), nullptr);
    }
}

TEST(SalesTitleBlock, TheDepartmentIsCentredAHalfGoingToTheEvenNeighbour)
{
    struct Case {
        const char* department;
        int blanks;
    };
    // 46 less half the trimmed length: 3.5 and 4.5 both round to 4, 5.5 to 6.
    for (const Case& c : {Case{"APPLNCS", 42}, Case{"HVAC and AC", 40}, Case{"PLUMBING 1", 41},
                          Case{"  APPLNCS Appliances    ", 46 - 9}, Case{"A", 46}, Case{"HVACHVAC9", 42}}) {
        SCOPED_TRACE(c.department);
        // Lengths 9 and 1 tell this rounding from the usual one: 4.5 goes to 4 and 0.5 to 0,
        // giving 42 and 46 blanks, where rounding halves up would give 41 and 45.
        EXPECT_EQ(DepartmentIndent(QString::fromLatin1(c.department)), c.blanks);
        RecordingCanvas page;
        SetUpReportPrinter(page, nullptr);
        ReportPage report(page);
        PrintSalesTitleBlock(report.lines(), QDate(2026, 4, 1), QDate(2026, 4, 15), QString::fromLatin1(c.department));
        const QList<DrawnItem> line = textsOnLine(page.document(), 4);
        ASSERT_EQ(line.size(), 1);
        // Only the length is taken from the trimmed name. The name is printed with its own blanks,
        // so the padded one stands two columns further right than its 37 blanks alone would put
        // it.
        EXPECT_EQ(line[0].text, QString(c.blanks, QLatin1Char(' ')) + QString::fromLatin1(c.department));
    }
    RecordingCanvas none;
    SetUpReportPrinter(none, nullptr);
    ReportPage report(none);
    PrintSalesTitleBlock(report.lines(), QDate(2026, 4, 1), QDate(2026, 4, 15), QStringLiteral("   "));
    EXPECT_EQ(none.document().texts().size(), 2) << "no department line for none chosen";
}

TEST(SalesListingLine, AFiveDigitRecordNumberShiftsTheFirstPiecesOnlyAndAnOverlapMovesToTheNextLine)
{
    RecordingCanvas page;
    SetUpReportPrinter(page, nullptr);
    ReportPage report(page);
    SalesTabulation t;
    ClearSalesTabulation(t);
    // The entry is tabulated before its line is printed, because the listing line is also given
    // the tabulation.
    const auto list = [&](qint64 number, const QByteArray& bytes) {
        const SalesJournalEntry entry = SalesJournalEntry::fromRecord(bytes);
        TabulateSale(t, entry);
        PrintSalesListingLine(report.lines(), number, entry, t);
    };
    list(1234, test::sale("041026", 77, 1, 2, 3, 4, 10.7f, 1));
    list(12345, test::sale("041026", 77, 1, 2, 3, 4, 10.7f, 1));
    // Merchandise too wide for its place before column 41: it moves to the next line.
    list(7, test::sale("041026", 123456, 99999999, 0, 0, 0, 99999999, 1));
    const QList<DrawnItem> four = textsOnLine(page.document(), 1);
    const QList<DrawnItem> five = textsOnLine(page.document(), 2);
    ASSERT_EQ(four.size(), 12);
    ASSERT_EQ(five.size(), 12);
    // Starts at 1 because the record number itself begins in column 1 on both lines. With its
    // blanks it takes six columns for 1234 and seven for 12345, which pushes the next four pieces
    // one column right.
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(columnOf(five[i]), columnOf(four[i]) + 1) << i;
    for (int i = 5; i < 12; ++i)
        EXPECT_EQ(columnOf(five[i]), columnOf(four[i])) << i;
    // Invoice numbers are filled with zeros to five digits; a longer one, such as 123456 below, is
    // printed whole.
    EXPECT_EQ(four[4].text, QStringLiteral(" 00077"));
    // The leading pieces here fill columns 1 to 30. As a float the amount is 100000000, printed
    // with separators and cents in 14 characters, so ending in column 41 it would have to start in
    // 28, over the invoice number.
    const QList<DrawnItem> wide = textsOnLine(page.document(), 3);
    ASSERT_EQ(wide.size(), 5);
    EXPECT_EQ(wide[4].text, QStringLiteral(" 123456"));
    const QList<DrawnItem> moved = textsOnLine(page.document(), 4);
    ASSERT_FALSE(moved.isEmpty());
    // The amount moves down, not sideways: it still ends in its own column.
    EXPECT_EQ(columnOf(moved[0]) + int(moved[0].text.size()) - 1, 41);
}

TEST(SalesListingLine, ALineThatWouldPassTheFootStartsANewPage)
{
    RecordingCanvas page;
    SetUpReportPrinter(page, nullptr);
    ReportPage report(page);
    SalesTabulation t;
    ClearSalesTabulation(t);
    // Truncated on purpose: a part of a line left at the foot holds no text. Five entries more
    // than fit must then spill onto exactly one further page.
    const int perPage = int(page.pageHeight() / ReportLineTwips);
    for (int n = 1; n <= perPage + 5; ++n) {
        const SalesJournalEntry entry = SalesJournalEntry::fromRecord(test::call("041026", n));
        TabulateSale(t, entry);
        PrintSalesListingLine(report.lines(), n, entry, t);
    }
    EXPECT_EQ(page.document().pageCount(), 2);
    for (const DrawnItem& item : page.document().texts())
        EXPECT_LE(item.y + ReportLineTwips, page.pageHeight()) << item.text.toStdString();
    // Record numbers are printed with a blank on each side. The first one past a full page must
    // head page 2, with y starting again from 0, while the one before it stays on page 1.
    const DrawnItem* next = page.document().findText(QStringLiteral(" %1 ").arg(perPage + 1));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->page, 2);
    EXPECT_EQ(next->y, 0);
    EXPECT_EQ(page.document().findText(QStringLiteral(" %1 ").arg(perPage))->page, 1);
}

} // namespace
} // namespace wf
