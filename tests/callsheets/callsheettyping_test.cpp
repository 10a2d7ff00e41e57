/*
 * Sends key presses to the boxes of one call sheet window and checks where the focus goes, what
 * text remains, which searches start and whether the sheet counts as edited. The fixture installs
 * a page, replaces the two search actions with recorders and puts window 1 in use, so a test must
 * call install() before it touches a box. Boxes are known by index, and the description, box 13,
 * has line rules of its own. Overtype and upper-case entry are read from the program's shared
 * keyboard state, not from the box.
 */
#include "callsheet_fixture.h"

#include "callsheets/callsheetfields.h"
#include "callsheets/ui/callsheettyping.h"
#include "platform/keyboardstate.h"

#include <QLineEdit>
#include <QTextCursor>

namespace wf {
namespace {

using test::CallsheetStation;
using test::TestStation;

struct SearchCall {
    int indexFile;
    QString target;
};

// Keeps the recorded searches and streets next to the page that fills them; box numbers in the
// helpers refer to window 1.
class CallsheetTypingTest : public ::testing::Test {
protected:
    TestStation ts;
    CallsheetStation cs{ts};
    QList<SearchCall> searches;
    QStringList streets;

    Station& station() { return ts.station(); }
    frmCallSheet& w(int k) { return cs.w(k); }

    // An empty file, window 1 in use, searches recorded.
    void install(const QList<CallsheetRecord>& sheets = {})
    {
        test::writeCallsheetFile(ts, sheets);
        station().local.AutoCstmrDbaseSearch = true;
        cs.install();
        // The actions can be replaced only after cs.install(). The recorders just note the
        // request, so no search result ever changes the window during a test.
        cs.set->actions.DbaseCheck = [this](frmCallSheet&, int indexFile, const QString& target, bool) {
            searches.append({indexFile, target});
        };
        cs.set->actions.FillStreetMatchList = [this](frmCallSheet&, const QString& street) { streets.append(street); };
        cs.use(1);
    }
    TextBox* box(int i) { return w(1).txtBox[i]; }
    void typeKeys(int i, const QString& text)
    {
        // The focus is set first because entering a box has effects of its own, such as switching
        // upper-case entry back on.
        box(i)->setFocus();
        QTest::keyClicks(box(i), text);
    }
    void keyIn(QWidget* target, Qt::Key key)
    {
        QTest::keyClick(target, key);
        // Lets queued events run, so that a focus change they bring about is finished before the
        // test looks at it.
        QApplication::processEvents();
    }
    // Gives -1 when the focus is on something other than these boxes, for example an extension.
    int focusedBox() { return w(1).txtBox.indexOf(QApplication::focusWidget()); }
    void caretTo(int i, int position)
    {
        // textCursor() returns a copy; moving it has no effect on the box until it is set again.
        QTextCursor c = box(i)->textCursor();
        c.setPosition(position);
        box(i)->setTextCursor(c);
    }
};

TEST_F(CallsheetTypingTest, AWholeCallTypedWithEnterFollowsTheMovesAndEscapeSavesIt)
{
    install();
    // What is typed into each box, in the order Enter leads through them.
    const struct {
        int box;
        const char* text;
        // Enter passes over some boxes: 3 leads to 5, 8 to 10 and 11 to 13, so the second
        // telephones and the appointment are reached by other keys.
        int next;
    } steps[] = {
        {0, "harper, joan", 1}, {1, "12 oak st", 2},   {2, "elmton", 3},    {3, "555-0101", 5},
        {5, "lake house", 6},   {6, "4 shore rd", 7},  {7, "bayside", 8},   {8, "555-0202", 10},
        {10, "washer", 11},     {11, "mayfield", 13},
    };
    box(0)->setFocus();
    for (const auto& s : steps) {
        // Stops the test at the first wrong move, because the following keys go to whatever has
        // the focus and would fill the wrong boxes.
        ASSERT_EQ(focusedBox(), s.box) << s.text;
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(s.text));
        keyIn(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(focusedBox(), s.next) << "Enter in box " << s.box;
    }
    QTest::keyClicks(box(13), QStringLiteral("drum will not turn"));
    EXPECT_TRUE(cs.set->page.CallsheetEdited);
    keyIn(box(13), Qt::Key_Escape);

    EXPECT_FALSE(cs.set->page.CallsheetEdited);
    TestStation other(ts);
    const CallsheetRecord r = test::readSlot(other.station(), 1);
    EXPECT_EQ(r.CustomerName, QStringLiteral("HARPER, JOAN"));
    EXPECT_EQ(r.CustomerAddress, QStringLiteral("12 OAK ST"));
    EXPECT_EQ(r.CustomerTel1, QStringLiteral("555-0101"));
    EXPECT_EQ(r.LocationName, QStringLiteral("LAKE HOUSE"));
    EXPECT_EQ(r.LocationTel1, QStringLiteral("555-0202"));
    EXPECT_EQ(r.ItemType, QStringLiteral("WASHER"));
    EXPECT_EQ(r.Make, QStringLiteral("MAYFIELD"));
    // Enter went from box 11 straight to 13, so box 12 was never typed in.
    EXPECT_EQ(r.Appointment, QString());
    EXPECT_EQ(r.Description, QStringLiteral("DRUM WILL NOT TURN"));
}

TEST_F(CallsheetTypingTest, SearchesStartAtTheThresholdOfEachKindOfBox)
{
    install();
    // The rows build on each other and must keep their order: "SM" starts nothing, and the "I"
    // after it makes "SMI" and the first search. A telephone waits for its eighth character, an
    // address for the blank after the house number. A row without a new search repeats the
    // previous target.
    const struct {
        int box;
        const char* typed;
        int searchesAfter;
        int lastIndexFile;
        const char* lastTarget;
    } cases[] = {
        {0, "SM", 0, 0, ""},
        {0, "I", 1, NameIndexFile, "SMI"},
        {3, "555-012", 1, NameIndexFile, "SMI"},
        {3, "3", 2, TelephoneIndexFile, "555-0123"},
        {6, "12", 2, TelephoneIndexFile, "555-0123"},
        {6, " ", 3, AddressIndexFile, "12 "},
        {6, "O", 4, AddressIndexFile, "12 O"},
    };
    for (const auto& c : cases) {
        typeKeys(c.box, QString::fromLatin1(c.typed));
        // An ASSERT, so that last() is not called on an empty list when an expected search did not
        // happen.
        ASSERT_EQ(searches.size(), c.searchesAfter) << c.typed;
        if (c.searchesAfter > 0) {
            EXPECT_EQ(searches.last().indexFile, c.lastIndexFile) << c.typed;
            EXPECT_EQ(searches.last().target, QString::fromLatin1(c.lastTarget)) << c.typed;
        }
    }
    // The street list gets only the part after the house number. "12 " has no street yet and asks
    // for nothing; "12 O" asks for "O".
    EXPECT_EQ(streets, QStringList{QStringLiteral("O")});
}

TEST_F(CallsheetTypingTest, ANameBelowThreeLettersReturnsAWidenedWindowToNormal)
{
    install();
    typeKeys(0, QStringLiteral("SMI"));
    // Widened by hand, since the recorded search does not do it. Backspace then leaves "SM", below
    // the three letters a name search needs.
    w(1).FormGrow();
    ASSERT_TRUE(w(1).FormGrown);
    keyIn(box(0), Qt::Key_Backspace);
    EXPECT_FALSE(w(1).FormGrown);
    EXPECT_EQ(searches.size(), 1);
}

TEST_F(CallsheetTypingTest, APageLoadStartsNoSearchAndLeavesTheSheetUnedited)
{
    // Name, address and telephone are all long enough to start a search if they were typed, so a
    // load that was treated as typing would be noticed.
    CallsheetRecord r = test::namedSheet(QStringLiteral("SMITHSON, ANN"));
    r.CustomerAddress = QStringLiteral("12 OAK ST");
    r.CustomerTel1 = QStringLiteral("555-0123");
    install({r});
    cs.set->page.PageFirstSheet = 1;
    cs.set->LoadCallsheetPage(false);
    ASSERT_EQ(w(1).txtBox[0]->text(), QStringLiteral("SMITHSON, ANN"));
    EXPECT_TRUE(searches.isEmpty());
    EXPECT_TRUE(streets.isEmpty());
    EXPECT_FALSE(cs.set->page.CallsheetEdited);
    // A typed change afterwards is an edit.
    typeKeys(2, QStringLiteral("X"));
    EXPECT_TRUE(cs.set->page.CallsheetEdited);
}

TEST_F(CallsheetTypingTest, TheDescriptionHoldsTwoLinesOfFifty)
{
    install();
    const QString fifty(50, QLatin1Char('A'));
    typeKeys(13, fifty + QString(50, QLatin1Char('B')));
    EXPECT_EQ(box(13)->text().size(), 100);
    QTest::keyClicks(box(13), QStringLiteral("C"));
    // The 101st character is refused: two full lines of 50 need no break between them.
    EXPECT_EQ(box(13)->text(), fifty + QString(50, QLatin1Char('B')));

    // With a blank on the first line the second line starts after it, and what
    // would not fit on it is taken back.
    box(13)->clear();
    const QString first = QString(40, QLatin1Char('A')) + QLatin1Char(' ');
    typeKeys(13, first + QString(50, QLatin1Char('B')));
    // The blank belongs to the first line, so its length is 40 + 1 = 41. The box is then full at
    // 41 + 50 = 91 characters, not at 100.
    EXPECT_EQ(w(1).DescriptionLine1Length, 41);
    QTest::keyClicks(box(13), QStringLiteral("C"));
    EXPECT_EQ(box(13)->text(), first + QString(50, QLatin1Char('B')));
}

TEST_F(CallsheetTypingTest, LineBreaksOfTheDescription)
{
    install();
    // A line break after the 51st character is removed at once.
    typeKeys(13, QString(51, QLatin1Char('A')));
    // Inserted through the cursor without a key press, so the removal has to come from the
    // handling of changed text, not from the Enter key.
    box(13)->textCursor().insertText(QStringLiteral("\n"));
    EXPECT_EQ(box(13)->text(), QString(51, QLatin1Char('A')));

    // A line break on the first line; a second one is refused; Enter on the
    // second line goes to the appointment box.
    box(13)->clear();
    typeKeys(13, QStringLiteral("NO HEAT"));
    keyIn(box(13), Qt::Key_Return);
    QTest::keyClicks(box(13), QStringLiteral("CALL FIRST"));
    EXPECT_EQ(box(13)->text(), QStringLiteral("NO HEAT\nCALL FIRST"));
    EXPECT_EQ(w(1).DescriptionLine1Length, 7);
    caretTo(13, 3);
    keyIn(box(13), Qt::Key_Return);
    EXPECT_EQ(box(13)->text(), QStringLiteral("NO HEAT\nCALL FIRST"));
    EXPECT_EQ(focusedBox(), 13);
    // "NO HEAT" takes positions 0 to 6 and the break position 7, so the second line starts at 8
    // and 12 lies within it. Position 3 above was on the first line.
    caretTo(13, 12);
    keyIn(box(13), Qt::Key_Return);
    EXPECT_EQ(focusedBox(), 12);
    EXPECT_EQ(box(13)->text(), QStringLiteral("NO HEAT\nCALL FIRST"));

    // A final line break is dropped when the box is left.
    box(13)->clear();
    typeKeys(13, QStringLiteral("NO HEAT"));
    keyIn(box(13), Qt::Key_Return);
    box(0)->setFocus();
    EXPECT_EQ(box(13)->text(), QStringLiteral("NO HEAT"));
}

TEST_F(CallsheetTypingTest, UpFromTheDescriptionsFirstLineGoesToTheTypeBoxAndMovesTheCaretOnTheSecond)
{
    install();
    typeKeys(13, QStringLiteral("NO HEAT"));
    keyIn(box(13), Qt::Key_Return);
    QTest::keyClicks(box(13), QStringLiteral("CALL"));
    keyIn(box(13), Qt::Key_Up);
    EXPECT_EQ(focusedBox(), 13);
    // Positions 0 to 7 are the first line, 7 being just before the break. The exact column is left
    // open.
    EXPECT_LE(box(13)->textCursor().position(), 7);
    keyIn(box(13), Qt::Key_Up);
    EXPECT_EQ(focusedBox(), 10);
}

TEST_F(CallsheetTypingTest, ArrowKeysMoveBetweenBoxes)
{
    install();
    // The boxes are empty, so Left and Right leave them at once. Boxes 10 to 12 act as one row: Up
    // from 12 goes to 8, and Down from 11 or 12 goes to 13. Up in box 0 has nowhere to go and
    // stays.
    const struct {
        int from;
        Qt::Key key;
        int to;
    } moves[] = {
        {0, Qt::Key_Down, 1},  {1, Qt::Key_Up, 0},    {3, Qt::Key_Right, 4}, {4, Qt::Key_Left, 3},
        {8, Qt::Key_Down, 10}, {10, Qt::Key_Right, 11}, {11, Qt::Key_Right, 12}, {12, Qt::Key_Left, 11},
        {12, Qt::Key_Up, 8},   {12, Qt::Key_Down, 13}, {11, Qt::Key_Down, 13}, {0, Qt::Key_Up, 0},
    };
    for (const auto& m : moves) {
        box(m.from)->setFocus();
        keyIn(box(m.from), m.key);
        EXPECT_EQ(focusedBox(), m.to) << "from " << m.from;
    }
    // With text, Right leaves the box only from its end.
    typeKeys(3, QStringLiteral("555"));
    caretTo(3, 1);
    keyIn(box(3), Qt::Key_Right);
    EXPECT_EQ(focusedBox(), 3);
}

TEST_F(CallsheetTypingTest, ExtensionBoxesTypeNoEnterAndLeadBackToTheBoxes)
{
    install();
    // Extensions are indexed by the number of their telephone box, so Down leads to box 10 just as
    // it does from box 8.
    QLineEdit* ext = w(1).txtTelSffx[8];
    ext->setFocus();
    QTest::keyClicks(ext, QStringLiteral("12"));
    EXPECT_TRUE(cs.set->page.CallsheetEdited);
    keyIn(ext, Qt::Key_Return);
    EXPECT_EQ(ext->text(), QStringLiteral("12"));
    EXPECT_EQ(QApplication::focusWidget(), ext);
    keyIn(ext, Qt::Key_Down);
    EXPECT_EQ(focusedBox(), 10);
}

TEST_F(CallsheetTypingTest, ACharacterTypedIntoAFullBoxOvertypes)
{
    install();
    // 10 + 40 = 50 characters, exactly what the box holds.
    const QString full = QStringLiteral("ABCDEFGHIJ") + QString(40, QLatin1Char('K'));
    typeKeys(0, full);
    ASSERT_EQ(box(0)->text(), full);
    // The caret stands before the "J", which the typed "z" replaces as "Z". The length stays 50
    // and the caret moves on to 10.
    caretTo(0, 9);
    QTest::keyClicks(box(0), QStringLiteral("z"));
    EXPECT_EQ(box(0)->text(), QStringLiteral("ABCDEFGHIZ") + QString(40, QLatin1Char('K')));
    EXPECT_EQ(box(0)->textCursor().position(), 10);
    EXPECT_TRUE(ProgramKeyboardState().Overtype());
    // At the very end there is nothing to replace: the box never grows.
    caretTo(0, 50);
    QTest::keyClicks(box(0), QStringLiteral("Q"));
    EXPECT_EQ(box(0)->text(), QStringLiteral("ABCDEFGHIZ") + QString(40, QLatin1Char('K')));
    // A box with room takes the character as it is.
    typeKeys(2, QStringLiteral("x"));
    EXPECT_EQ(box(2)->text(), QStringLiteral("X"));
    // Typing into a box with room has turned overtyping off again, so it does not carry over from
    // the full box.
    EXPECT_FALSE(ProgramKeyboardState().Overtype());
}

TEST_F(CallsheetTypingTest, EnteringABoxSwitchesUpperCaseEntryBackOn)
{
    install();
    // Switched off beforehand. Entering the box must turn it on before the first key arrives, or
    // the "e" would stay small.
    cs.main->MhState1->setValue(false);
    typeKeys(2, QStringLiteral("elmton"));
    EXPECT_TRUE(ProgramKeyboardState().UpperCaseEntry());
    EXPECT_TRUE(cs.main->MhState1->Value());
    EXPECT_EQ(box(2)->text(), QStringLiteral("ELMTON"));
}

TEST_F(CallsheetTypingTest, UpperCasedEntriesAreAppendedWithASlash)
{
    install();
    // The entry is trimmed and put in upper case. The slash appears only when the box already
    // holds text, so the first entry stands without one.
    AppendUpperCaseEntry(*box(10), QStringLiteral(" washer "));
    EXPECT_EQ(box(10)->text(), QStringLiteral("WASHER"));
    AppendUpperCaseEntry(*box(10), QStringLiteral("dryer"));
    EXPECT_EQ(box(10)->text(), QStringLiteral("WASHER/DRYER"));
}

} // namespace
} // namespace wf
