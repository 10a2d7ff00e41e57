/*
 * Covers the more-info text of a call sheet: its split into a bracketed part for the invoice and
 * free notes, the share of the invoice box the printed part uses, and the form that edits both.
 * The fixture writes sheet 1 to the file, loads it into window 1 and opens the form with Alt-M.
 * Leaving the form joins the two parts again in the window's strMoreInfo, and saveEdits then
 * carries that text into the sheet's slot. Job windows use the same form through LoadWithRequest,
 * so the last test also checks that one caller's look does not stay for the next.
 */
#include "callsheet_fixture.h"

#include "callsheets/callsheetsave.h"
#include "callsheets/moreinfo.h"
#include "callsheets/ui/callsheetsaving.h"
#include "callsheets/ui/frmmoreinfo.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cmath>
#include <cstring>

namespace wf {
namespace {

using test::CallsheetStation;
using test::TestStation;

// The stamp the notes get at 9:30 on 15 April 2026 at desk "AL".
const QString Stamp = QStringLiteral("4/15/26 9:30 AL: ");

TEST(MoreInfoText, SplitsThePrintedPartOnlyFromTheVeryStart)
{
    // available says whether the invoice has a notes box; without one, brackets are plain text. An
    // empty pair, a bracket further in and one without its partner all stay in the notes. The
    // first "]" ends the printed part, so "[a]b]c" gives "a" and "b]c".
    const struct {
        const char* text;
        bool available;
        const char* toPrint;
        const char* notes;
    } cases[] = {
        {"[Gate code needed]Customer prefers mornings", true, "Gate code needed", "Customer prefers mornings"},
        {"[Gate code needed]Customer prefers mornings", false, "", "[Gate code needed]Customer prefers mornings"},
        {"Call first [gate] code", true, "", "Call first [gate] code"},
        {"[]notes only", true, "", "[]notes only"},
        {"[no closing bracket", true, "", "[no closing bracket"},
        {"[a]b]c", true, "a", "b]c"},
        {"", true, "", ""},
    };
    for (const auto& c : cases) {
        const MoreInfoParts parts = SplitMoreInfo(QString::fromLatin1(c.text), c.available);
        EXPECT_EQ(parts.toPrint, QString::fromLatin1(c.toPrint)) << c.text;
        EXPECT_EQ(parts.notes, QString::fromLatin1(c.notes)) << c.text;
    }
}

TEST(MoreInfoText, LinesCapacityAndPercentFollowTheInvoiceBox)
{
    // 95 % of 1000 twips holds nine lines of 100; two lines of 600 already do not fit.
    EXPECT_EQ(InvoiceNotesLinesThatFit(100, 1000), 9);
    // 950 / 600 is 1.58, cut to one line.
    EXPECT_EQ(InvoiceNotesLinesThatFit(600, 1000), 1);
    // 95000 / 10 would be 9500 lines; the result stops at 50.
    EXPECT_EQ(InvoiceNotesLinesThatFit(10, 100000), 50);
    // A box without height still counts as one line, so the result does not drop to 0.
    EXPECT_EQ(InvoiceNotesLinesThatFit(200, 0), 1);
    // Four fifths of the width times the lines: 0.8 * 5000 * 9 = 36000.
    EXPECT_EQ(InvoiceNotesPrintCapacity(5000, 9), 36000);
    EXPECT_EQ(InvoiceNotesPrintCapacity(0, 1), 0);
    // 9999 of 36000 is 27.8 %, and the fraction is cut, not rounded.
    EXPECT_EQ(PercentUsedCaption(9999, 36000),
              QStringLiteral("You've used 27 % of the space allocated for printing this item to your invoice"));
    // Without a capacity the number is passed over.
    EXPECT_EQ(PercentUsedCaption(500, 0),
              QStringLiteral("You've used  % of the space allocated for printing this item to your invoice"));
}

TEST(MoreInfoText, ASingleBlankOfNotesMakesAWindowNotBlank)
{
    CallsheetWindowContent content;
    EXPECT_TRUE(IsCallsheetContentBlank(content));
    // The text is not trimmed before the check. Treating such a window as blank would lose what
    // was typed into it.
    content.moreInfo = QStringLiteral(" ");
    EXPECT_FALSE(IsCallsheetContentBlank(content));
}

class MoreInfoTest : public ::testing::Test {
protected:
    TestStation ts;
    CallsheetStation cs{ts};

    frmCallSheet& w(int k) { return cs.w(k); }
    frmMoreInfo& notes() { return MoreInfoFormOf(*cs.set); }

    // Sheet 1 with the given more-info text in window 1, the invoice layout as asked.
    void install(const QString& moreInfo, bool layoutFile = true, bool noNotesBox = false)
    {
        // The layout has to be on disk before cs.install(). With noNotesBox it describes an
        // invoice without a notes box, which switches the printed part off.
        if (layoutFile) {
            QFile layout(ts.station().paths.InvoiceLayoutPath);
            ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
            layout.write(test::invoiceLayout(noNotesBox));
        }
        CallsheetRecord sheet = test::namedSheet(QStringLiteral("SHEET 1"));
        sheet.MoreInfo = moreInfo;
        test::writeCallsheetFile(ts, {sheet});
        cs.install();
        // The page is loaded starting at sheet 1, which puts that sheet into window 1.
        cs.set->page.PageFirstSheet = 1;
        cs.set->LoadCallsheetPage(false);
        cs.use(1);
    }
    // Alt-M typed in the name box of window 1.
    void altM()
    {
        // The shortcut opens the notes of the window it is typed in, so the keyboard is put into
        // window 1 first.
        w(1).txtBox[0]->setFocus();
        QTest::keyClick(w(1).txtBox[0], Qt::Key_M, Qt::AltModifier);
        QApplication::processEvents();
    }
    void typeInto(QPlainTextEdit* box, const QString& text)
    {
        // The text goes in at the cursor. In the notes that is the end of the stamp, where the
        // form leaves the cursor on opening.
        box->setFocus();
        QTest::keyClicks(box, text);
    }
    void escape()
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
    }
    // Reads the slot back from the callsheet file, unlike strMoreInfo, which already changes when
    // the form is left and before anything is saved.
    QString storedMoreInfo() { return test::readSlot(ts.station(), 1).MoreInfo; }
};

TEST_F(MoreInfoTest, AltMOpensTheSheetsNotesSplitAndStamped)
{
    install(QStringLiteral("[Gate code needed]Customer prefers mornings"));
    altM();
    frmMoreInfo& f = notes();
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.caption(), QStringLiteral("Additional Notes on Callsheet # 1"));
    EXPECT_EQ(f.txtToPrint->toPlainText(), QStringLiteral("Gate code needed"));
    // The stamp goes on a line of its own after the existing notes; the printed part gets none.
    EXPECT_EQ(f.notesText(), QStringLiteral("Customer prefers mornings\r\n") + Stamp);
    EXPECT_EQ(QApplication::focusWidget(), f.txtNotes);
    EXPECT_EQ(f.txtNotes->textCursor().position(), f.txtNotes->toPlainText().size());
    // Plain "Exit" and a disabled Undo show that the stamp added on opening does not count as a
    // change.
    EXPECT_EQ(f.cmdOkay->text(), QStringLiteral("E&xit"));
    EXPECT_FALSE(f.cmdUndo->isEnabled());
    EXPECT_TRUE(f.cmdDelete->isEnabled());
    EXPECT_TRUE(f.lblRoom->text().startsWith(QStringLiteral("Room left on this callsheet: ")));
}

TEST_F(MoreInfoTest, ReleasingTheMoreInfoButtonOpensTheNotesAndExitSetsItsCaption)
{
    install(QStringLiteral("abc"));
    QTest::mouseClick(w(1).cmdMoreInfo, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(notes().isVisible());
    EXPECT_EQ(notes().caption(), QStringLiteral("Additional Notes on Callsheet # 1"));
    escape();
    // "Yes" means the sheet has notes; the test that deletes everything ends with "Empty".
    EXPECT_EQ(w(1).cmdMoreInfo->text(), QStringLiteral("Yes"));
}

TEST_F(MoreInfoTest, WithoutAnInvoiceNotesBoxTheWholeTextIsNotes)
{
    install(QStringLiteral("[Gate code needed]Customer prefers mornings"), true, true);
    altM();
    frmMoreInfo& f = notes();
    EXPECT_FALSE(f.txtToPrint->isEnabled());
    EXPECT_TRUE(f.lblToPrint->font().strikeOut());
    EXPECT_TRUE(f.lblToPrint->toolTip().startsWith(QStringLiteral("Must setup within your invoice printing")));
    EXPECT_TRUE(f.txtToPrint->toPlainText().isEmpty());
    EXPECT_EQ(f.notesText(), QStringLiteral("[Gate code needed]Customer prefers mornings\r\n") + Stamp);
    // Called directly, because the disabled box cannot be typed into. There is no print capacity
    // here, so the caption has a gap where the number would be.
    f.ShowPercentUsed();
    EXPECT_EQ(f.caption(),
              QStringLiteral("You've used  % of the space allocated for printing this item to your invoice"));
    // The bracketed text stays the notes it was.
    typeInto(f.txtNotes, QStringLiteral("ok"));
    escape();
    EXPECT_EQ(w(1).strMoreInfo, QStringLiteral("[Gate code needed]Customer prefers mornings\r\n") + Stamp +
                                    QStringLiteral("ok"));
}

TEST_F(MoreInfoTest, LeavingWithoutTypingKeepsTheTextAndDropsTheStamp)
{
    install(QStringLiteral("abc"));
    altM();
    escape();
    EXPECT_FALSE(notes().isVisible());
    // The stamp was the only addition, so it is taken off again and the sheet is not marked as
    // edited. Otherwise each look at the notes would leave a stamp behind.
    EXPECT_EQ(w(1).strMoreInfo, QStringLiteral("abc"));
    EXPECT_FALSE(cs.set->page.CallsheetEdited);
    EXPECT_EQ(w(1).cmdMoreInfo->text(), QStringLiteral("Yes"));
    // The form's own text loses the stamp too, not just the copy in the window.
    EXPECT_EQ(notes().notesText(), QStringLiteral("abc"));
}

TEST_F(MoreInfoTest, TypingAfterTheStampStoresTextLineBreakStampAndTyping)
{
    install(QStringLiteral("abc"));
    altM();
    typeInto(notes().txtNotes, QStringLiteral("called back"));
    EXPECT_EQ(notes().cmdOkay->text(), QStringLiteral("E&xit with changes"));
    EXPECT_TRUE(notes().cmdUndo->isEnabled());
    escape();
    const QString expected = QStringLiteral("abc\r\n") + Stamp + QStringLiteral("called back");
    // The line break and the stamp are kept now that something follows them.
    EXPECT_EQ(w(1).strMoreInfo, expected);
    EXPECT_TRUE(cs.set->page.CallsheetEdited);
    // The sheet is saved with its new notes like any typed change.
    ASSERT_TRUE(cs.set->saveEdits());
    EXPECT_EQ(storedMoreInfo(), expected);
}

TEST_F(MoreInfoTest, ChangingOnlyThePrintedPartKeepsTheNotesAsBeforeTheStamp)
{
    install(QStringLiteral("[Gate code needed]Customer prefers mornings"));
    altM();
    frmMoreInfo& f = notes();
    f.txtToPrint->setFocus();
    // The addition has to come after "code", so the cursor is moved to the end first.
    f.txtToPrint->moveCursor(QTextCursor::End);
    QTest::keyClicks(f.txtToPrint, QStringLiteral(" at side"));
    // The printed part is typed in capitals and its share of the invoice box shown.
    EXPECT_EQ(f.txtToPrint->toPlainText(), QStringLiteral("Gate code needed AT SIDE"));
    EXPECT_TRUE(f.caption().startsWith(QStringLiteral("You've used ")));
    // The "with changes" caption follows the notes alone, so an edit of the printed part leaves it
    // plain.
    EXPECT_EQ(f.cmdOkay->text(), QStringLiteral("E&xit"));
    escape();
    // The printed part is new, but the notes were not touched and go back without the stamp.
    EXPECT_EQ(w(1).strMoreInfo, QStringLiteral("[Gate code needed AT SIDE]Customer prefers mornings"));
}

TEST_F(MoreInfoTest, PercentUsedIsMeasuredInTheInvoiceNotesFont)
{
    install(QString());
    altM();
    frmMoreInfo& f = notes();
    // Font, width 5000 and height 1200 must match the notes box in the layout that install writes;
    // a change there has to be repeated here.
    CanvasFont font;
    font.name = QStringLiteral("Times New Roman");
    font.size = 9;
    const QFontMetricsF metrics(twipsFont(font));
    // twipsFont gives measurements in twips, the unit of the box. With a line height of 200, for
    // example, 1140 / 200 is cut to 5 lines and the capacity becomes 0.8 * 5000 * 5 = 20000.
    const int lines = int(std::floor(0.95 * 1200 / metrics.height()));
    const double capacity = std::nearbyint(0.8 * 5000 * lines);
    EXPECT_EQ(f.PrintCapacity, qint32(capacity));
    f.txtToPrint->setFocus();
    QTest::keyClicks(f.txtToPrint, QStringLiteral("ring twice"));
    // Measured in capitals, because that is how the typed text ends up in the box. A width of 1500
    // in a capacity of 20000 would show as 7 %.
    const int percent = int(std::floor(metrics.horizontalAdvance(QStringLiteral("RING TWICE")) * 100 / capacity));
    EXPECT_EQ(f.caption(), QStringLiteral("You've used %1 % of the space allocated for printing this item to your "
                                          "invoice")
                               .arg(percent));
    // Back in the notes the caption names the item again.
    f.txtNotes->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f.caption(), QStringLiteral("Additional Notes on Callsheet # 1"));
}

TEST_F(MoreInfoTest, DeleteAllEmptiesOnePartPerPressThenDisablesItself)
{
    install(QStringLiteral("[Gate code needed]Customer prefers mornings"));
    altM();
    frmMoreInfo& f = notes();
    // The first press takes the notes together with their stamp and spares the printed part. The
    // second takes the printed part, and with nothing left the button goes off.
    QTest::mouseClick(f.cmdDelete, Qt::LeftButton);
    EXPECT_TRUE(f.txtNotes->toPlainText().isEmpty());
    EXPECT_EQ(f.txtToPrint->toPlainText(), QStringLiteral("Gate code needed"));
    EXPECT_TRUE(f.cmdDelete->isEnabled());
    EXPECT_TRUE(f.cmdUndo->isEnabled());
    QTest::mouseClick(f.cmdDelete, Qt::LeftButton);
    EXPECT_TRUE(f.txtToPrint->toPlainText().isEmpty());
    EXPECT_FALSE(f.cmdDelete->isEnabled());
    // The edited mark is already set here, before the form is left.
    EXPECT_TRUE(cs.set->page.CallsheetEdited);
    QTest::mouseClick(f.cmdOkay, Qt::LeftButton);
    QApplication::processEvents();
    // With both parts empty no "[]" is left in the text, which would later be read as notes.
    EXPECT_TRUE(w(1).strMoreInfo.isEmpty());
    EXPECT_EQ(w(1).cmdMoreInfo->text(), QStringLiteral("Empty"));
}

TEST_F(MoreInfoTest, UndoReturnsToTheStampedNotesAndWritesNothing)
{
    install(QStringLiteral("[Gate code needed]Customer prefers mornings"));
    altM();
    frmMoreInfo& f = notes();
    typeInto(f.txtNotes, QStringLiteral("xyz"));
    QTest::mouseClick(f.cmdUndo, Qt::LeftButton);
    // Undo goes back to the text as it stood on opening, stamp included, and not to the stored
    // text.
    EXPECT_EQ(f.notesText(), QStringLiteral("Customer prefers mornings\r\n") + Stamp);
    EXPECT_FALSE(f.cmdUndo->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), f.txtNotes);
    escape();
    // After Undo the notes count as unchanged, so leaving drops the stamp and the stored text is
    // back as it was.
    EXPECT_EQ(w(1).strMoreInfo, QStringLiteral("[Gate code needed]Customer prefers mornings"));
}

TEST_F(MoreInfoTest, LeavingTheWindowWritesTheNotesBack)
{
    install(QStringLiteral("abc"));
    altM();
    typeInto(notes().txtNotes, QStringLiteral("left"));
    // Giving another call sheet window the keyboard closes the form and keeps the typing, just as
    // Escape does.
    cs.set->giveFocus(2);
    QApplication::processEvents();
    EXPECT_FALSE(notes().isVisible());
    EXPECT_EQ(w(1).strMoreInfo, QStringLiteral("abc\r\n") + Stamp + QStringLiteral("left"));
}

TEST_F(MoreInfoTest, ANoteThatWouldOverflowTheSlotIsRefusedAtTheExactCharacter)
{
    const QString printed(800, QLatin1Char('P'));
    const QString before(1200, QLatin1Char('N'));
    install(QLatin1Char('[') + printed + QLatin1Char(']') + before);
    // The slot: 23 fixed bytes, 15 length prefixes, the name "SHEET 1", then the
    // notes: "[", 800, "]", 1200, a line break and the 17-character stamp.
    const int fits = callsheetfile::SlotLength - 23 - 2 * 15 - 7 - (1 + 800 + 1 + 1200 + 2 + Stamp.size());
    // A negative count could not build the filler text below, so the test stops here if the slot
    // is too small.
    ASSERT_GT(fits, 0);
    altM();
    frmMoreInfo& f = notes();
    typeInto(f.txtNotes, QString(fits, QLatin1Char('a')));
    // The filler ends exactly at the limit: 0 characters left and no message so far.
    EXPECT_EQ(f.lblRoom->text(), QStringLiteral("Room left on this callsheet: 0 characters.  A job made from it keeps "
                                                "only the first 558 characters of these notes."));
    ts.dialogs.answer(Answer::Ok, QStringLiteral("no more room for notes on this callsheet"));
    // One character too many brings the message. The text returns to what it was and the cursor to
    // its end, so typing can go on.
    QTest::keyClick(f.txtNotes, Qt::Key_B);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    const QString expectedNotes = before + QStringLiteral("\r\n") + Stamp + QString(fits, QLatin1Char('a'));
    EXPECT_EQ(f.notesText(), expectedNotes);
    EXPECT_EQ(f.txtNotes->textCursor().position(), f.txtNotes->toPlainText().size());
    // Deleting is always let stand.
    QTest::keyClick(f.txtNotes, Qt::Key_Backspace);
    EXPECT_EQ(f.notesText(), expectedNotes.chopped(1));
    // The Backspace freed one character and this one takes it, so the slot is exactly full again
    // when it is saved.
    QTest::keyClick(f.txtNotes, Qt::Key_C);
    escape();
    ASSERT_TRUE(cs.set->saveEdits());
    // Reading the full slot back shows that its last character survives the save.
    EXPECT_EQ(storedMoreInfo(), QLatin1Char('[') + printed + QLatin1Char(']') + expectedNotes.chopped(1) +
                                    QStringLiteral("c"));
}

// The jobs windows' requests: the current-job window's notes area grey and its Delete
// All, its printed part taking the keyboard and a word on the auxiliary notes at a
// press in them; the job view's own two blues; both 150 twips lower than a call
// sheet's; no caller's colours left for the next one.
TEST_F(MoreInfoTest, TheJobWindowsGetTheirColoursPlaceFocusAndDeleteButton)
{
    install(QStringLiteral("abc"));
    // One plain Form plays all the job windows in turn, since only its object name differs between
    // them. The subwindow and the MDI area take ownership, so it is not deleted here.
    auto* job = new Form;
    QMdiSubWindow* jobWindow = cs.main->mdiArea()->addSubWindow(job);
    job->setTwipsGeometry(0, 0, 12000, 9000);
    job->Show();
    frmMoreInfo& f = notes();
    // Text boxes paint their background with the Base colour, shapes and labels with Window, so
    // each kind needs its own reader.
    const auto back = [](QWidget* w) { return w->palette().color(QPalette::Base); };
    const auto frame = [](QWidget* w) { return w->palette().color(QPalette::Window); };
    const QString text = QStringLiteral("[BRING LADDER]Gate 4411");
    // notes and printed are the expected backgrounds, offset the extra distance from the top in
    // twips. frmQCEList has offset 0 and supplies the position the other two are measured against.
    const struct {
        const char* caller;
        QColor printed, notes;
        int offset;
        bool deleteAll;
        bool keyboardInPrintedPart;
    } cases[] = {
        {"frmWipReview", QColor(224, 224, 224), QColor(192, 192, 192), 150, true, true},
        {"frmWipArcRvw", QColor(160, 160, 224), QColor(128, 128, 192), 150, false, false},
        {"frmQCEList", QColor(224, 224, 224), QColor(255, 255, 255), 0, false, false},
    };
    double topWithoutOffset = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caller);
        // The request comes from the window that asks, the one in use.
        cs.main->mdiArea()->setActiveSubWindow(jobWindow);
        // The name has to be set before the request, because the form chooses colours, place and
        // focus by it.
        job->setObjectName(QString::fromLatin1(c.caller));
        f.LoadWithRequest(job, text, QStringLiteral("Job # 10001"));
        QApplication::processEvents();
        ASSERT_TRUE(f.isVisible());
        EXPECT_EQ(back(f.txtToPrint), c.printed);
        EXPECT_EQ(frame(f.Shape1), c.printed);
        EXPECT_EQ(frame(f.lblToPrint), c.printed);
        EXPECT_EQ(back(f.txtNotes), c.notes);
        EXPECT_EQ(frame(f.Shape2), c.notes);
        EXPECT_EQ(frame(f.Label2), c.notes);
        EXPECT_EQ(f.cmdDelete->isEnabled(), c.deleteAll);
        // This value is known only after the last case, so the offsets are checked in a second
        // loop.
        if (c.offset == 0)
            topWithoutOffset = f.Top();
        EXPECT_EQ(QApplication::focusWidget(), c.keyboardInPrintedPart ? static_cast<QWidget*>(f.txtToPrint) : f.cmdOkay);
        if (c.keyboardInPrintedPart)
            EXPECT_EQ(f.txtToPrint->textCursor().position(), f.txtToPrint->toPlainText().size());
        const bool advised = std::strcmp(c.caller, "frmWipReview") == 0;
        // The count before the press lets the test show that exactly one message came.
        const qsizetype told = ts.dialogs.transcript().size();
        if (advised)
            ts.dialogs.answer(Answer::Ok, QStringLiteral("The Auxillary Notes feature is generally intended as a "
                                                         "place to document elements of work that occurred BEFORE"));
        // The press goes to the viewport, the part of a text box that receives the mouse.
        QTest::mousePress(f.txtNotes->viewport(), Qt::LeftButton);
        QTest::mouseRelease(f.txtNotes->viewport(), Qt::LeftButton);
        // Nothing was queued for the other two callers, whose notes can be pressed without a
        // message.
        EXPECT_EQ(ts.dialogs.pending(), 0);
        if (advised) {
            EXPECT_EQ(ts.dialogs.transcript().size(), told + 1);
            EXPECT_EQ(ts.dialogs.transcript().last().title, QStringLiteral("Just so you know . . . "));
            EXPECT_EQ(ts.dialogs.transcript().last().icon, Icon::Information);
            EXPECT_TRUE(ts.dialogs.lastText().endsWith(
                QStringLiteral("thus leaving these notes as a record of what happened directly in connection with "
                               "the originating Callsheet only.")));
        }
        // The form is closed after each case so that the next request opens it afresh.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
        ASSERT_FALSE(f.isVisible());
    }
    for (const char* caller : {"frmWipReview", "frmWipArcRvw"}) {
        SCOPED_TRACE(caller);
        cs.main->mdiArea()->setActiveSubWindow(jobWindow);
        job->setObjectName(QString::fromLatin1(caller));
        f.LoadWithRequest(job, text, QStringLiteral("Job # 10001"));
        QApplication::processEvents();
        // Both job windows were shown earlier without this check; here they are compared with the
        // Top found for frmQCEList.
        EXPECT_DOUBLE_EQ(f.Top(), topWithoutOffset + 150);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
    }

    // A call sheet after the job view: white notes, the printed part light grey again.
    altM();
    // The last caller was the job view with its blues, so colours left over from it would show
    // here.
    EXPECT_EQ(back(f.txtNotes), QColor(255, 255, 255));
    EXPECT_EQ(back(f.txtToPrint), QColor(224, 224, 224));
}

} // namespace
} // namespace wf
