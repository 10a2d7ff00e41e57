/*
 * Works the parts ordering window through real key presses and clicks, and checks the stored
 * records, dialogs, captions and printed sheets that follow. The first fixture opens the window by
 * F8 and turns page lines and twips into mouse positions; the second builds on it to designate
 * lines for a fax sheet. Tests file their requests before listing them and queue the answer to
 * each dialog before the key or click that raises it, since the dialog is met inside that call.
 * Many checks rest on record numbers following the order of filing.
 */
#include "parts/partsordering_fixture.h"
#include "parts/partsprinting.h"
#include "parts/ui/frmprtsrqst.h"

#include "core/format.h"
#include "platform/dialogs.h"
#include "platform/keyboardstate.h"
#include "core/text.h"
#include "shell/printer_answers.h"
#include "support/pictures.h"
#include "support/tab_walk.h"

#include <QDir>
#include <functional>
#include <QMenu>
#include <QPushButton>

namespace wf {
namespace {

using test::boxOf;
using test::DrawnItem;
using test::PrinterAnswers;
using test::requestOf;

// The ordering window worked from the keys and the mouse, opened by F8 as the parts
// installer registers it.
class PartsOrderingKeys : public PartsOrderingForm {
protected:
    PartsOrderingKeys() { InstallPartsRequests(*main, s); }

    // Looks the form up by name at each call and gives null when it is not loaded, so a test can
    // tell a closed window from an open one without keeping a pointer to it.
    frmPrtsPrcs* window() const
    {
        return qobject_cast<frmPrtsPrcs*>(Form::findLoaded(QStringLiteral("frmPrtsPrcs")));
    }
    // A key where the focus is in the ordering window (the window itself when its boxes
    // have none), else where the focus is in the main window.
    void press(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // A simulated key goes to the widget it is handed, whatever has the focus, so the target
        // is worked out here. A focused box outside the ordering window is passed over while that
        // window shows; otherwise the key would miss the form under test.
        QWidget* focused = QApplication::focusWidget();
        frmPrtsPrcs* w = window();
        QWidget* target = w && w->isVisible() ? (focused && w->isAncestorOf(focused) ? focused : w)
                                              : (focused ? focused : static_cast<QWidget*>(main.get()));
        QTest::keyClick(target, k, modifiers);
        QApplication::processEvents();
    }
    // The main window is activated first because F8 is handled from there. The reference returned
    // is good until the form is closed, after which window() has to be asked again.
    frmPrtsPrcs& f8()
    {
        main->activateWindow();
        press(Qt::Key_F8);
        EXPECT_NE(window(), nullptr);
        return *window();
    }
    // F8 and a view chosen by its digit.
    frmPrtsPrcs& listed(Qt::Key view = Qt::Key_1)
    {
        frmPrtsPrcs& w = f8();
        press(view);
        return w;
    }
    // A click on page line n at x (twips).
    void click(frmPrtsPrcs& w, int pageLine, double x, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        clickAt(w, x, frmPrtsPrcs::ListTop + 585.0 * pageLine + 100, button, modifiers);
    }
    void clickAt(frmPrtsPrcs& w, double x, double y, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Twips become whole pixels here, so a position between two pixels cannot be hit exactly;
        // tests near a border choose multiples of 15.
        QTest::mouseClick(&w, button, modifiers, QPoint(twipsToPixels(x), twipsToPixels(y)));
        QApplication::processEvents();
    }
    // True when every top menu and Picture1 are visible; one hidden menu is enough for false. The
    // window hides them while it is open and must give them back when it leaves.
    bool menusShown() const
    {
        for (int i = 0; i < frmMDIMenu::TopMenuCount; ++i)
            if (!main->topMenu(i)->menuAction()->isVisible())
                return false;
        return main->Picture1->isVisible();
    }
    // Requests of one invoice, numbered 1 to n, each with one box asked of ACME, the
    // boxes' notes "box n" unless `notes` gives others.
    void boxedRequests(qint32 invoice, int count, const std::function<QString(int n)>& notes = {})
    {
        // The job is filed once, then request n with its single box. In an empty station request n
        // and box n therefore both get record number n, and page line p shows record p + 1; the
        // tests below read records back by that rule.
        job(invoice);
        for (int n = 1; n <= count; ++n) {
            PartsProcessRecord box = boxOf(invoice, "P&A Only");
            box.Notes = notes ? notes(n) : QStringLiteral("box %1").arg(n);
            file(requestOf(invoice, n, count, "belt"), {box});
        }
    }
};

TEST_F(PartsOrderingKeys, F8ListsAClickOpensALineAndEscThreeTimesRecordsReturnsAndLeaves)
{
    boxedRequests(34953, 2);
    frmPrtsPrcs& w = f8();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.OptionsShown);
    EXPECT_EQ(main->windowTitle(),
              QStringLiteral("P A R T S   O R D E R I N G   A N D   I N Q U I R Y   (CURRENT FILE)"));
    EXPECT_FALSE(menusShown());
    EXPECT_FALSE(ProgramKeyboardState().UpperCaseEntry());

    press(Qt::Key_1);
    ASSERT_EQ(w.LineCount(), 2);
    EXPECT_FALSE(w.OptionsShown);
    EXPECT_TRUE(main->windowTitle().startsWith(QStringLiteral("A L L    I T E M S")));
    // F8 while the window shows does nothing.
    press(Qt::Key_F8);
    // The same address shows that no second form was made, and the hidden options that the list
    // was not reset to the menu.
    EXPECT_EQ(window(), &w);
    EXPECT_FALSE(w.OptionsShown);

    click(w, 1, 2000);
    ASSERT_TRUE(w.editRowShowing());
    EXPECT_EQ(w.txtRef->text(), QStringLiteral("34953-2-1"));
    type(w.txtNts, QStringLiteral("called back"));
    // The first Esc records the changed row and closes it, the second brings the options back, and
    // the third closes the form. Each step checks that the next one has not happened yet.
    press(Qt::Key_Escape);
    EXPECT_FALSE(w.editRowShowing());
    EXPECT_EQ(TrimBlanks(ReadPartsProcess(s, 2).Notes), QStringLiteral("called back"));
    EXPECT_FALSE(w.OptionsShown);
    press(Qt::Key_Escape);
    EXPECT_TRUE(w.OptionsShown);
    EXPECT_TRUE(main->windowTitle().endsWith(QStringLiteral("(CURRENT FILE)")));
    press(Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(window(), nullptr);
    EXPECT_TRUE(menusShown());

    // Ctrl-F8 and the menu item open the archive's menu.
    main->activateWindow();
    press(Qt::Key_F8, Qt::ControlModifier);
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->FileMode, QStringLiteral("Archive"));
    EXPECT_TRUE(main->windowTitle().endsWith(QStringLiteral("(ARCHIVED FILE)")));
    EXPECT_TRUE(window()->OptionLineTop[3] > 0);
    // A top of 0 stands for an option line the menu does not have: the archive's menu ends with
    // its third line here.
    EXPECT_EQ(window()->OptionLineTop[4], 0);
}

// Tab goes through the edit row's boxes left to right, the upper row then the lower.
TEST_F(PartsOrderingKeys, TabFollowsTheEditRowsBoxes)
{
    boxedRequests(34953, 1);
    frmPrtsPrcs& w = listed();
    click(w, 0, 2000);
    ASSERT_TRUE(w.editRowShowing());
    // The walk reports the boxes reached after the starting one, so txtRef is checked here and is
    // missing from the list below.
    ASSERT_EQ(QApplication::focusWidget(), w.txtRef);
    EXPECT_EQ(test::TabWalk(&w, 30),
              QStringList({"txtAppl", "txtMk", "txtMdl", "txtSrl", "txtRqst", "txtVndr", "txtWhm", "txtMthd",
                           "txtInqDt", "txtCnfrmd", "txtExpctd", "txtRcvd", "txtCst", "txtSld", "txtCstmr", "txtDesc",
                           "txtInst", "txtPrtNmbr", "txtAvlblty", "txtWhlsl", "txtRtl", "txtNts"}));
    // Passing through unchanged boxes must raise no question or message.
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
}

TEST_F(PartsOrderingKeys, TheOptionLinesAreClickAreasBetweenSixAndElevenThousand)
{
    boxedRequests(34953, 3);
    frmPrtsPrcs& w = f8();
    const double second = w.OptionLineTop[2];
    ASSERT_GT(second, w.OptionLineTop[1]);
    // Clicks land on whole pixels of 15 twips.
    clickAt(w, 11055, second + 100);
    clickAt(w, 5955, second + 100);
    EXPECT_TRUE(w.OptionsShown);
    // The view asks no target: the click chose view 2 as its key would.
    clickAt(w, 10950, second + 100);
    EXPECT_FALSE(w.OptionsShown);
    EXPECT_EQ(w.ViewMode, partsview::NeedingInquiry);
    EXPECT_TRUE(main->windowTitle().startsWith(ViewCaption(partsview::NeedingInquiry)));
}

// One row of the click table: where the click lands, with which button and keys held, and the
// question it raises. The text in what names the row when a check fails.
struct ClickCase {
    const char* what;
    int pageLine;
    double x;
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    const char* question;  // answered OK; none for no question
};

TEST_F(PartsOrderingKeys, TheShiftStateAndButtonTableActsOnTheClickedLine)
{
    boxedRequests(34953, 6);
    frmPrtsPrcs& w = listed();
    ASSERT_EQ(w.LineCount(), 6);
    // From the bottom up, so that a line added or removed moves none still to come.
    const ClickCase cases[] = {
        {"shift left archives", 5, 2000, Qt::LeftButton, Qt::ShiftModifier,
         "Do you wish to archive overall Request that pertains here?"},
        {"shift right deletes", 4, 2000, Qt::RightButton, Qt::ShiftModifier, "Do you wish to delete this item?"},
        {"right at 5800 or more adds a box", 3, 5805, Qt::RightButton, Qt::NoModifier,
         "Do you wish to create a new Inquiry/Order for this item?"},
        {"ctrl designates for fax", 2, 9000, Qt::LeftButton, Qt::ControlModifier, nullptr},
        {"alt designates for labels", 1, 9000, Qt::RightButton, Qt::AltModifier, nullptr},
        {"right below 5800 shows the request", 0, 5790, Qt::RightButton, Qt::NoModifier, nullptr},
    };
    for (const ClickCase& c : cases) {
        // An answer is queued just for the rows that ask something. A null question has nothing
        // queued, and pending() at 0 after each click shows that the expected question was really
        // put.
        if (c.question)
            t.dialogs.answer(Answer::Ok, QString::fromLatin1(c.question));
        click(w, c.pageLine, c.x, c.button, c.modifiers);
        EXPECT_EQ(t.dialogs.pending(), 0) << c.what;
    }
    EXPECT_EQ(ReadPartsRequest(s, 6).Mark, 1);
    EXPECT_EQ(ReadPartsRequest(s, 5).LineLinks[0], 0);
    EXPECT_EQ(ReadPartsProcess(s, 5).Mark, -1);
    EXPECT_GT(ReadPartsRequest(s, 4).LineLinks[1], 0);
    // The lines above the ones acted on kept their places.
    EXPECT_EQ(w.FaxCount, 1);
    EXPECT_EQ(w.FaxVendor, QStringLiteral("ACME"));
    EXPECT_TRUE(w.FaxMarks[2]);
    EXPECT_EQ(w.LabelCount, 1);
    EXPECT_TRUE(w.LabelMarks[1]);
    // 5790 and 5805 are neighbouring pixels on either side of the 5800 border: the lower one
    // opened this request window, the higher one asked about a new box.
    auto* request = qobject_cast<frmPrtsRqst*>(Form::findLoaded(QStringLiteral("frmPrtsRqst")));
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(request->isVisible());
    EXPECT_EQ(request->txtItm->text(), QStringLiteral("1 of 6"));

    // Ctrl on the designated line takes its designation back: the ordinary state again.
    w.setFocus();
    // The same click works as a switch: with the last designation gone, the caption returns to
    // that of the view.
    click(w, 2, 9000, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(w.FaxCount, 0);
    EXPECT_FALSE(w.FaxMarks[2]);
    EXPECT_TRUE(main->windowTitle().startsWith(QStringLiteral("A L L ")));
}

TEST_F(PartsOrderingKeys, UpAndDownOpenTheRowAndRefuseWhileChangedEditsWaitOnAnotherPage)
{
    for (int n = 1; n <= 20; ++n)
        file(requestOf(30000 + n, 1, 1, "belt"), {boxOf(30000 + n, "P&A Only")});
    frmPrtsPrcs& w = listed();
    press(Qt::Key_Down);
    ASSERT_TRUE(w.editRowShowing());
    // A page takes 18 of the 20 lines, and Down with no row open starts at the bottom of the page
    // shown, so it opens 30018.
    EXPECT_EQ(w.txtRef->text(), QStringLiteral("30018-1-1"));
    type(w.txtNts, QStringLiteral("waiting"));
    press(Qt::Key_PageDown);
    EXPECT_FALSE(w.editRowShowing());
    // The row is hidden but its change is not yet stored. EditRowPage remembers the page it
    // belongs to, which is what makes the window refuse another row until the change is dealt
    // with.
    EXPECT_EQ(w.EditRowPage, 1);

    t.dialogs.answer(Answer::Ok, QStringLiteral("left the Edit Box open, with changes, on page 1"));
    press(Qt::Key_Up);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_FALSE(w.editRowShowing());
    t.dialogs.answer(Answer::Ok, QStringLiteral("left the Edit Box open, with changes, on page 1"));
    click(w, 0, 2000);
    EXPECT_FALSE(w.editRowShowing());

    // A view key records the waiting row first; its boxes never come back over another line.
    press(Qt::Key_1);
    EXPECT_EQ(TrimBlanks(ReadPartsProcess(s, 18).Notes), QStringLiteral("waiting"));
    // 0 means that no row is waiting. Were the 1 left here, paging through the new list could
    // bring the old boxes back over a different line.
    EXPECT_EQ(w.EditRowPage, 0);
    press(Qt::Key_PageDown);
    EXPECT_FALSE(w.editRowShowing());
    press(Qt::Key_Down);
    EXPECT_EQ(w.txtRef->text(), QStringLiteral("30020-1-1"));  // the list's last line
}

TEST_F(PartsOrderingKeys, WithAnEmptyListClicksAndArrowsBeep)
{
    frmPrtsPrcs& w = listed(Qt::Key_2);
    ASSERT_EQ(w.LineCount(), 0);
    // The count is taken after the list has opened, so beeps from before do not matter; one click
    // and two arrow keys must add exactly three.
    const int before = sound.beeps;
    click(w, 0, 2000);
    press(Qt::Key_Up);
    press(Qt::Key_Down);
    EXPECT_EQ(sound.beeps, before + 3);
    EXPECT_FALSE(w.editRowShowing());
}

// Eight lines of one invoice designated with Ctrl and a click.
class PartsFaxSheet : public PartsOrderingKeys {
protected:
    // The business data are set before the form opens, and the third note alone carries brackets,
    // which the sheet prints in a way of its own. All boxes are asked of ACME, so a single sheet
    // can hold them. At the end each line must have been counted as designated.
    frmPrtsPrcs& designated(int count)
    {
        s.ini.BusinessName = QStringLiteral("Kelvane Repair");
        s.net.BusinessTelephone = QStringLiteral("555-0100");
        s.net.BusinessTelephone2 = QStringLiteral("555-0199");
        boxedRequests(34953, count, [](int n) {
            return n == 3 ? QStringLiteral("call first [the blue one] thanks") : QStringLiteral("box %1").arg(n);
        });
        frmPrtsPrcs& w = listed();
        for (int line = 0; line < count; ++line)
            click(w, line, 9000, Qt::LeftButton, Qt::ControlModifier);
        EXPECT_EQ(w.FaxCount, count);
        return w;
    }
    const test::RecordedDocument* printed(int before) const
    {
        return t.printing.documents().size() == before + 1 ? t.printing.last() : nullptr;
    }
};

TEST_F(PartsFaxSheet, EightLinesPrintSevenEntriesThenOneAndYesRecordsEachTransmission)
{
    frmPrtsPrcs& w = designated(8);
    EXPECT_TRUE(main->windowTitle().startsWith(QStringLiteral("8 item(s) designated for fax transmission to ACME")));
    // Both dialogs are queued in the order they appear: the name is asked before printing, the
    // question about recording comes after it.
    t.dialogs.answerText(QStringLiteral("Jo"), QStringLiteral("person to whom this request should be addressed"));
    t.dialogs.answer(Answer::No, QStringLiteral("Record transmission of request?"));
    {
        // The printer's answers live in a block of their own, so they stop acting before the next
        // printing sets up another set. Nothing may be left pending when the block ends.
        PrinterAnswers answers({PrinterAnswers::Okay});
        press(Qt::Key_Return);
        EXPECT_EQ(answers.pending(), 0);
    }
    ASSERT_EQ(t.printing.documents().size(), 1);
    const test::RecordedDocument& doc = *t.printing.last();
    EXPECT_TRUE(doc.ended);
    struct Heading {
        const char* text;
        double size;
    };
    const Heading headings[] = {{"12/16/26 2:07 pm", 12},
                                {"PARTS INQUIRY/REQUEST (ACME)", 24},
                                {"Attn: Jo", 24},
                                {"from Kelvane Repair", 18},
                                {"Please reply by facsimile, AND AS SOON AS POSSIBLE, at 555-0199", 12},
                                {"If any questions need resolved by voice communication, call 555-0100", 12}};
    // Starts above the page so that the first heading passes. Each heading must then lie lower
    // than the one before, which checks their order without fixing every height.
    double above = -1;
    for (const Heading& h : headings) {
        const DrawnItem* item = doc.findText(QString::fromLatin1(h.text));
        ASSERT_NE(item, nullptr) << h.text;
        EXPECT_EQ(item->x, 200) << h.text;
        EXPECT_EQ(item->font.size, h.size) << h.text;
        EXPECT_EQ(item->font.name, QStringLiteral("MS Sans Serif"));
        EXPECT_GT(item->y, above) << h.text;
        above = item->y;
    }
    // The entries, by their "Part Number" captions: 7 on page 1, then 1 on page 2 at 680.
    QList<const DrawnItem*> entries;
    // Every entry prints this caption once, so counting it counts the entries, and its position
    // serves as the entry's top.
    for (const DrawnItem& item : doc.items)
        if (item.kind == DrawnItem::Text && item.text == QLatin1String("Part Number"))
            entries.append(&item);
    ASSERT_EQ(entries.size(), 8);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(entries[i]->page, 1) << i;
    EXPECT_EQ(entries[7]->page, 2);
    EXPECT_EQ(entries[7]->y, 680);
    // The first entry begins at least 680 below the top of the last heading; the - 1 lets a
    // distance of exactly 680 pass the strict comparison.
    EXPECT_GT(entries[0]->y, above + 680 - 1);
    EXPECT_EQ(entries[0]->font.size, 6);
    EXPECT_FALSE(entries[0]->font.bold);

    // The first entry's frame, captions and values at their offsets from its top.
    const double y0 = entries[0]->y;
    QList<std::array<double, 4>> lines;
    const DrawnItem* frame = nullptr;
    for (const DrawnItem& item : doc.items) {
        // Keeps what starts within the first entry: its frame begins 10 above the caption and its
        // lower cells at 500. Anything farther down belongs to the entries after it.
        if (item.page != 1 || item.y < y0 - 10 || item.y > y0 + 500)
            continue;
        if (item.kind == DrawnItem::Line)
            lines.append({item.x, item.y - y0, item.x2, item.y2 - y0});
        if (item.kind == DrawnItem::Box && !frame)
            frame = &item;
    }
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ((std::array<double, 4>{frame->x, frame->y - y0, frame->x2, frame->y2 - y0}),
              (std::array<double, 4>{4350, -10, 11500, 1010}));
    // The rule at 500 cuts the frame in two. The upper half is split at 7925, the middle of 4350
    // and 11500; the lower one at 6350 and 8350, giving three cells. The list is compared in
    // drawing order.
    EXPECT_EQ(lines, (QList<std::array<double, 4>>{
                         {4350, 500, 11500, 500}, {7925, -10, 7925, 500}, {6350, 500, 6350, 1010},
                         {8350, 500, 8350, 1010}}));
    struct Piece {
        const char* text;
        double x, dy, size;
        bool bold;
    };
    // Captions stand 20 right of their cell's left line, as 7945 does from 7925, in size 6 and
    // plain; the values are size 8.25 and bold. An x of -1 leaves the position unchecked, for the
    // reference number that follows its caption on the same row.
    const Piece pieces[] = {
        {"Availability", 7945, 0, 6, false},
        {"Price to Us", 4370, 510, 6, false},
        {"Suggested Retail", 6370, 510, 6, false},
        {"Confirm, if applicable, whether shipped or BO'd", 8370, 520, 6, false},
        {"Our reference # this item is: ", 200, 0, 8.25, false},
        {"34953-1-1", -1, 0, 8.25, true},
        {"WP-22", 4650, 180, 8.25, true},
    };
    for (const Piece& p : pieces) {
        const DrawnItem* item = doc.findText(QString::fromLatin1(p.text));
        ASSERT_NE(item, nullptr) << p.text;
        if (p.x >= 0)
            EXPECT_EQ(item->x, p.x) << p.text;
        EXPECT_EQ(item->y - y0, p.dy) << p.text;
        EXPECT_EQ(item->font.size, p.size) << p.text;
        EXPECT_EQ(item->font.bold, p.bold) << p.text;
    }
    // Of the third box's note, the part between the brackets is printed as a text of its own,
    // without the brackets.
    const DrawnItem* note = doc.findText(QStringLiteral("the blue one"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->font.bold);
    EXPECT_EQ(note->x, 200);

    // No kept the designations and wrote nothing; printed again (Jo is kept), Yes records.
    EXPECT_EQ(w.FaxCount, 8);
    EXPECT_EQ(TrimBlanks(ReadPartsProcess(s, 1).Vendor), QStringLiteral("ACME"));
    EXPECT_EQ(ReadPartsProcess(s, 1).InqDate, 0);
    t.dialogs.answer(Answer::Yes, QStringLiteral("Record transmission of request?"));
    {
        PrinterAnswers answers({PrinterAnswers::Okay});
        // P prints as Enter does. No name is queued this time because the window still holds Jo; a
        // question for it would find no answer waiting.
        press(Qt::Key_P);
    }
    EXPECT_EQ(t.printing.documents().size(), 2);
    EXPECT_EQ(t.dialogs.pending(), 0);
    // The expected value is read from the same minute the sheet's heading shows, so it carries no
    // seconds and can be compared exactly with the stored dates.
    const double inquired = *ReadDateText(QStringLiteral("12/16/26 2:07 pm"), t.clock);
    for (qint64 record = 1; record <= 8; ++record) {
        const PartsProcessRecord box = ReadPartsProcess(s, record);
        EXPECT_EQ(TrimBlanks(box.Vendor), QStringLiteral("ACME")) << record;
        EXPECT_EQ(TrimBlanks(box.Whom), QStringLiteral("Jo")) << record;
        EXPECT_EQ(box.Method, QStringLiteral("F")) << record;
        EXPECT_EQ(box.InqDate, inquired) << record;
    }
    // Once the transmission is recorded, both the designations and the name are dropped, so the
    // next sheet starts by asking again.
    EXPECT_EQ(w.FaxCount, 0);
    EXPECT_TRUE(w.FaxWhom.isEmpty());
    const QString history = TrimBlanks(storedJob(1).History);
    // Each line adds its own entry to the job's history, joined by semicolons behind a single set
    // of initials.
    EXPECT_TRUE(history.contains(QStringLiteral("AB: snt inqry re belt; snt inqry re belt"))) << qPrintable(history);
    EXPECT_EQ(storedJob(1).Status, 5);
}

TEST_F(PartsFaxSheet, NoneGivesNoAttnLineAndIsAskedAgainAtTheNextPrinting)
{
    frmPrtsPrcs& w = designated(1);
    // The word none is an answer that still prints, but without an Attn line. It is not kept as a
    // name, and so the next printing asks again.
    t.dialogs.answerText(QStringLiteral("none"), QStringLiteral("person to whom this request should be addressed"));
    t.dialogs.answer(Answer::Cancel, QStringLiteral("Record transmission of request?"));
    {
        PrinterAnswers answers({PrinterAnswers::Okay});
        press(Qt::Key_Return);
    }
    ASSERT_EQ(t.printing.documents().size(), 1);
    for (const DrawnItem& item : t.printing.last()->texts())
        EXPECT_FALSE(item.text.startsWith(QStringLiteral("Attn"))) << qPrintable(item.text);
    EXPECT_TRUE(w.FaxWhom.isEmpty());
    // Asked again; an empty answer prints nothing.
    t.dialogs.answerText(QString(), QStringLiteral("person to whom this request should be addressed"));
    {
        // An empty list of printer answers: the empty name must end the printing before a printer
        // is chosen.
        PrinterAnswers none(std::deque<PrinterAnswers::Choice>{});
        press(Qt::Key_Return);
    }
    EXPECT_EQ(t.printing.documents().size(), 1);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(w.FaxCount, 1);
    // Esc with the row closed offers to take the designations back.
    t.dialogs.answer(Answer::Yes, QStringLiteral("Do you wish to un-designate items marked for faxing?"));
    press(Qt::Key_Escape);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(w.FaxCount, 0);
    EXPECT_FALSE(w.FaxMarks.contains(true));
    EXPECT_TRUE(window() == &w && w.isVisible());
}

TEST_F(PartsFaxSheet, APrinterThatCannotBeOpenedIsToldAndChosenAgain)
{
    frmPrtsPrcs& w = designated(1);
    // With a name already present the window does not ask for one, so the printer is the first
    // thing to be chosen.
    w.FaxWhom = QStringLiteral("Jo");
    t.printing.failToOpen = true;
    t.dialogs.answer(Answer::Ok, QStringLiteral("could not be opened"));
    {
        // Okay leads to the printer that fails to open; after the message the choice is offered
        // again and Cancel ends it. The designation stays and no date is written, because nothing
        // was sent.
        PrinterAnswers answers({PrinterAnswers::Okay, PrinterAnswers::Cancel});
        press(Qt::Key_Return);
        EXPECT_EQ(answers.pending(), 0);
    }
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(w.FaxCount, 1);
    EXPECT_EQ(ReadPartsProcess(s, 1).InqDate, 0);
}

TEST_F(PartsFaxSheet, PTypedInTheNotesBoxPrintsTheSheetAndEntersTheBox)
{
    frmPrtsPrcs& w = designated(1);
    click(w, 0, 2000);
    ASSERT_TRUE(w.editRowShowing());
    type(w.txtNts, QStringLiteral("ring"));
    t.dialogs.cancelText(QStringLiteral("person to whom this request should be addressed"));
    // The key goes straight to the notes box, where it does two things: it starts the sheet and is
    // also typed. Cancelling the name keeps the sheet from printing.
    QTest::keyClick(w.txtNts, Qt::Key_P);
    QApplication::processEvents();
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(w.txtNts->text(), QStringLiteral("ringp"));
    // The changed row was recorded before the sheet's lines went through the boxes.
    EXPECT_EQ(TrimBlanks(ReadPartsProcess(s, 1).Notes), QStringLiteral("ring"));
}

TEST(PartsFaxBracketNote, TheTextBetweenTheFirstOpeningAndTheFirstClosingBracket)
{
    // The result is empty unless an opening bracket is followed by the first closing one. In the
    // second case that closing bracket comes too early, so the later pair does not count either;
    // with two pairs the first one wins.
    const std::pair<const char*, const char*> cases[] = {
        {"call [the blue one] first", "the blue one"},
        {"a ] then [b]", ""},
        {"[unclosed", ""},
        {"no brackets", ""},
        {"[] empty", ""},
        {"[one] and [two]", "one"},
    };
    for (const auto& [notes, note] : cases)
        EXPECT_EQ(FaxBracketNote(QString::fromLatin1(notes)), QString::fromLatin1(note)) << notes;
}

TEST_F(PartsOrderingKeys, LabelsOfThreeLinesOneOnAnotherPageComeInListOrderAndClearTheDesignations)
{
    for (int n = 1; n <= 20; ++n) {
        job(30000 + n);
        PartsProcessRecord box = boxOf(30000 + n, "P&A Only");
        box.Received = toStoredDate(QDate(2026, 12, 15));
        box.Sold = 20.5f;
        // Two boxes get different amounts, to show where a label's cost comes from: the third
        // request from Wholesale, the nineteenth from Cost.
        if (n == 3) {
            box.Wholesale = 153.35f;
        } else if (n == 19) {
            box.Cost = 12.5f;
        }
        // The first request has no box, which tests a label made from the job and the request
        // alone. It also shifts the numbering: from here on the box of request n is box record n -
        // 1.
        file(requestOf(30000 + n, 1, 1, n == 19 ? "pump" : "belt"), n == 1 ? std::vector<PartsProcessRecord>{}
                                                                           : std::vector<PartsProcessRecord>{box});
    }
    frmPrtsPrcs& w = listed();
    click(w, 2, 9000, Qt::LeftButton, Qt::AltModifier);
    click(w, 0, 9000, Qt::LeftButton, Qt::AltModifier);
    press(Qt::Key_PageDown);
    click(w, 0, 9000, Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(w.LabelCount, 3);
    // An open, changed row is recorded first and loaded again afterwards.
    click(w, 1, 2000);
    EXPECT_EQ(w.LabelCount, 3);
    type(w.txtNts, QStringLiteral("kept"));
    press(Qt::Key_Return);

    ASSERT_EQ(recorder->requests.last(), QStringLiteral("part labels 3"));
    const PartLabelArrays& labels = recorder->printedLabels;
    EXPECT_EQ(labels.JsNmbr, (QStringList{QStringLiteral("30001"), QStringLiteral("30003"), QStringLiteral("30019")}));
    EXPECT_EQ(labels.IndNmbr, QStringList(3, QStringLiteral("S/O, Job #")));
    // The empty first entries belong to the request without a box. All the arrays run in parallel,
    // so a missing value has to stay as a blank in its place or the later labels would take the
    // wrong data.
    EXPECT_EQ(labels.Supplier, (QStringList{QString(), QStringLiteral("ACME"), QStringLiteral("ACME")}));
    EXPECT_EQ(labels.OemNmbr, (QStringList{QString(), QStringLiteral("WP-22"), QStringLiteral("WP-22")}));
    EXPECT_EQ(labels.PurchaseDate, (QStringList{QString(), QStringLiteral("12/15/26"), QStringLiteral("12/15/26")}));
    EXPECT_EQ(labels.PriceNormal, (QStringList{QString(), QStringLiteral("20.50"), QStringLiteral("20.50")}));
    EXPECT_EQ(labels.ItemDescription, (QStringList{QStringLiteral("belt"), QStringLiteral("belt"), QStringLiteral("pump")}));
    EXPECT_EQ(labels.ApplctnMake, QStringList(3, QStringLiteral("Kelvane")));
    EXPECT_EQ(labels.ApplctnType, QStringList(3, QStringLiteral("Washer")));
    EXPECT_EQ(labels.QtyPerStndrdTruck, QStringList(3, QStringLiteral("0")));
    EXPECT_EQ(labels.QtyStoreRoom, QStringList(3, QStringLiteral("0")));
    EXPECT_EQ(labels.PriceDiscount, QStringList(3, QString()));
    ASSERT_EQ(labels.NominalCost.size(), 3);
    EXPECT_EQ(labels.NominalCost[0], 0);
    EXPECT_EQ(labels.TotalCost[0], 0);
    // The amount is stored as a float, which cannot hold 153.35 exactly, hence the wider margin.
    // 12.5 has an exact form and passes at 1e-9.
    EXPECT_NEAR(labels.NominalCost[1], 153.35, 1e-4);
    EXPECT_NEAR(labels.TotalCost[1], 153.35, 1e-4);
    EXPECT_NEAR(labels.NominalCost[2], 12.5, 1e-9);
    EXPECT_NEAR(labels.TotalCost[2], 12.5, 1e-9);

    EXPECT_EQ(w.LabelCount, 0);
    EXPECT_FALSE(w.LabelMarks.contains(true));
    // The open row was 30020, and its box is record 19 because request 1 has none.
    EXPECT_EQ(TrimBlanks(ReadPartsProcess(s, 19).Notes), QStringLiteral("kept"));
    // Printing closed and recorded the row on its way, so the boxes must come back filled for the
    // same line, with the note just stored.
    EXPECT_TRUE(w.editRowShowing());
    EXPECT_EQ(w.txtRef->text(), QStringLiteral("30020-1-1"));
    EXPECT_EQ(w.txtNts->text(), QStringLiteral("kept"));
}

TEST_F(PartsOrderingKeys, AltEnterDesignatesTheOpenLineAndEnterPrintsItsLabel)
{
    boxedRequests(34953, 2);
    frmPrtsPrcs& w = listed();
    click(w, 1, 2000);
    // With Alt, Enter designates the line whose row is open and prints nothing yet; the plain
    // Enter that follows prints the label and clears the count.
    press(Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(w.LabelCount, 1);
    EXPECT_TRUE(w.LabelMarks[1]);
    press(Qt::Key_Return);
    EXPECT_EQ(recorder->requests.last(), QStringLiteral("part labels 1"));
    EXPECT_EQ(recorder->printedLabels.JsNmbr, QStringList{QStringLiteral("34953")});
    EXPECT_EQ(w.LabelCount, 0);

    // Ctrl+Enter designates the open line for the fax sheet, records it and closes the row.
    click(w, 0, 2000);
    type(w.txtAvlblty, QStringLiteral("i/s"));
    press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(w.FaxCount, 1);
    EXPECT_TRUE(w.FaxMarks[0]);
    EXPECT_FALSE(w.editRowShowing());
    EXPECT_EQ(TrimBlanks(ReadPartsProcess(s, 1).Availability), QStringLiteral("i/s"));
}

TEST_F(PartsOrderingKeys, ShowActionsListsTheShownRequestsBoxesInTheOrderingWindow)
{
    // The boxes lie in slots 1 and 3 with slot 2 empty, and the second request has no boxes, so
    // both kinds of gap are covered.
    file(requestOf(34953, 1, 2, "motor"), {boxOf(34953, "P&A Only"), boxOf(34953, "Will Call")}, {1, 3});
    file(requestOf(34953, 2, 2, "belt"), {});
    main->activateWindow();
    press(Qt::Key_F8, Qt::AltModifier);
    auto* request = qobject_cast<frmPrtsRqst*>(Form::findLoaded(QStringLiteral("frmPrtsRqst")));
    ASSERT_NE(request, nullptr);
    ASSERT_TRUE(request->cmdShwActns->isEnabled());
    QTest::mouseClick(request->cmdShwActns, Qt::LeftButton);
    QApplication::processEvents();
    frmPrtsPrcs* w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->OptionsShown);
    EXPECT_EQ(w->ViewMode, partsview::FindInvoice);
    ASSERT_EQ(w->LineCount(), 2);
    // LineBox is the slot and LineBoxRecord the record number: the second box filed has record 2
    // but sits in slot 3. The empty slot between them neither ends the list nor takes a line.
    EXPECT_EQ(w->Lines[0].LineBox, 1);
    EXPECT_EQ(w->Lines[1].LineBox, 3);
    EXPECT_EQ(w->Lines[1].LineBoxRecord, 2);

    // A request without a first box shows one box-less line.
    w->RequestDisplay(2);
    ASSERT_EQ(w->LineCount(), 1);
    EXPECT_EQ(w->Lines[0].LineBoxRecord, 0);
    EXPECT_EQ(w->Lines[0].LineRequest, 2);
}

// The options menu F8 shows.
WF_PICTURE(PartsOrderingKeys, Options)
{
    f8();
    // Gives the window time to paint before its picture is taken.
    QTest::qWait(200);
    test::savePicture(*main, QStringLiteral("frmprtsprcs-options.png"));
}

} // namespace
} // namespace wf
