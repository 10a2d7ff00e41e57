/*
 * Drives the quick entry template list, its editor and the Alt+digit insertion with simulated keys
 * and clicks, then checks the bytes of the template file, the boxes of the sheets and the state of
 * the windows. A base fixture puts a page of at least four sheets on a test desk; a derived one
 * also writes ten templates before each test. Tests call install() before they send keys to a
 * sheet, and queue the answer to a dialog before the action that raises it. Templates have no
 * stored number here: their position in the file decides which digit reaches them.
 */
#include "callsheet_fixture.h"
#include "quickentry_fixture.h"

#include "callsheets/ui/frmqceedit.h"
#include "callsheets/ui/frmqcelist.h"
#include "platform/dialogs.h"
#include "support/recording_sound.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace wf {
namespace {

using test::CallsheetStation;
using test::namedTemplate;
using test::templateBytes;
using test::TestStation;

// Gives null both when no form is found under this name and when the form found is of another
// type, so the tests read null as "the list is closed".
frmQCEList* loadedList()
{
    return qobject_cast<frmQCEList*>(Form::findLoaded(QStringLiteral("frmQCEList")));
}

class QuickEntryFormsTest : public ::testing::Test {
protected:
    TestStation ts;
    // Built on ts, so it must stay declared after it: members are constructed in this order and
    // destroyed in reverse.
    CallsheetStation cs{ts};
    test::RecordingSound sound;

    frmCallSheet& w(int k) { return cs.w(k); }
    // Four empty sheets of this desk, window `window` in use.
    void install(int window = 1, const QList<CallsheetRecord>& sheets = {})
    {
        QList<CallsheetRecord> page = sheets;
        // Sheets passed in fill the first windows and unnamed ones follow: two given sheets get
        // two more, while a list of four or more stays as it is.
        while (page.size() < 4)
            page.append(test::namedSheet(QString()));
        test::writeCallsheetFile(ts, page);
        cs.install();
        // Set before the load, so that the page read into the windows begins with sheet 1.
        cs.set->page.PageFirstSheet = 1;
        cs.set->LoadCallsheetPage(false);
        cs.use(window);
    }
    void key(QWidget* target, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(target, k, modifiers);
        QApplication::processEvents();
    }
    // Sends the key to whatever holds the focus at that moment, so a chain of these calls also
    // follows the focus moves made by the forms. Some widget must have the focus, since
    // focusWidget() is null otherwise.
    void keyInFocus(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        key(QApplication::focusWidget(), k, modifiers);
    }
    // Clicks 8 pixels from the left edge at half height. A check box reacts only on its indicator
    // and text, so the centre of a wide one, where QTest clicks by default, could miss both.
    void click(QWidget* widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
        QApplication::processEvents();
    }
    // The row must exist. Item views take mouse events on their viewport, and visualItemRect()
    // gives viewport coordinates, so the click goes there and not to the list itself.
    void clickRow(frmQCEList& list, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint at = list.List1->visualItemRect(list.List1->item(row)).center();
        QTest::mouseClick(list.List1->viewport(), button, {}, at);
        QApplication::processEvents();
    }
    // The window number only picks the box that receives the key; it does not change the sheet in
    // use, which may be another one. The reference is good only until the list closes.
    frmQCEList& altQ(int window = 1)
    {
        key(w(window).txtBox[0], Qt::Key_Q, Qt::AltModifier);
        frmQCEList* list = loadedList();
        EXPECT_NE(list, nullptr);
        return *list;
    }
    QStringList rows(const frmQCEList& list)
    {
        QStringList texts;
        for (int i = 0; i < list.List1->count(); ++i)
            texts << list.List1->item(i)->text();
        return texts;
    }
    // Does not clear the box first: the text goes in at the caret or over a selection. Events
    // still queued afterwards wait for the next key() or click().
    void typeIn(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        QTest::keyClicks(box, text);
    }
};

TEST_F(QuickEntryFormsTest, AltQAndTheMenuShowTheTemplatesWithTheirNumbers)
{
    install();
    frmQCEList& empty = altQ();
    EXPECT_EQ(empty.caption(), QStringLiteral("Quick Entry Templates (0 items in file)"));
    EXPECT_EQ(empty.List1->count(), 0);
    key(empty.List1, Qt::Key_Escape);
    // processEvents() does not deliver deferred deletions, so they are sent by hand to have closed
    // windows really gone before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(loadedList(), nullptr);

    // Written only after the empty list has closed, so the second opening has to read the file
    // again to show three items.
    test::writeQceFile(ts, namedTemplate("ACME HOME WARRANTY COMPANY") + namedTemplate("SUNNY PROPERTIES") +
                               namedTemplate("BIG LANDLORD"));
    QAction* item = cs.main->menuItem(QStringLiteral("mnuQfrms"));
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    QApplication::processEvents();
    frmQCEList* list = loadedList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->caption(), QStringLiteral("Quick Entry Templates (3 items in file)"));
    // Each row is exactly 20 characters: the 26 of the first name are cut after the C of COMPANY,
    // and BIG LANDLORD gets 8 blanks behind its 12.
    EXPECT_EQ(rows(*list), (QStringList{"ACME HOME WARRANTY C", "SUNNY PROPERTIES    ", "BIG LANDLORD        "}));
    // The tenth row is labelled 0, matching Alt+0, which takes the tenth template.
    EXPECT_EQ(list->Label1->text().split(QLatin1Char('\n')).join(QLatin1Char(' ')),
              QStringLiteral("1- 2- 3- 4- 5- 6- 7- 8- 9- 0-"));
    EXPECT_TRUE(list->Label1->isVisible());
    EXPECT_FALSE(list->cmdEdit->isEnabled());
    EXPECT_FALSE(list->cmdInsert->isEnabled());
    clickRow(*list, 1);
    EXPECT_TRUE(list->cmdEdit->isEnabled());
    EXPECT_TRUE(list->cmdDelete->isEnabled());
    EXPECT_TRUE(list->cmdInsert->isEnabled());

    // The answer is queued with a fragment of the message it belongs to. A pending count of 0
    // afterwards proves that the dialog did appear.
    ts.dialogs.answer(Answer::Ok, QStringLiteral("just RIGHT-CLICK on the item you want to move"));
    click(list->Command1);
    EXPECT_EQ(ts.dialogs.transcript().last().title, QStringLiteral("Re-Sequencing Your QuickEntries"));
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

TEST_F(QuickEntryFormsTest, AddingThroughTheEditorWritesTheRecordAsLaidOut)
{
    install();
    frmQCEList& list = altQ();
    click(list.cmdAddToList);
    frmQCEEdit* edit = list.editor();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->caption(), QStringLiteral("Quick Entries (Editing)"));
    EXPECT_TRUE(edit->AddingNew);

    // Enter and Down move down the customer block, Right and Left between telephones.
    typeIn(edit->txtCstmrNm, QStringLiteral("ACME HOME WARRANTY"));
    keyInFocus(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), edit->txtCstmrAddrs);
    EXPECT_EQ(edit->txtCstmrNm->text(), QStringLiteral("ACME HOME WARRANTY"));
    QTest::keyClicks(edit->txtCstmrAddrs, QStringLiteral("PO BOX 7"));
    keyInFocus(Qt::Key_Down);
    QTest::keyClicks(edit->txtCstmrCty, QStringLiteral("DALLAS, TX 75201"));
    keyInFocus(Qt::Key_Return);
    QTest::keyClicks(edit->txtCstmrTel1, QStringLiteral("800-555-0100"));
    keyInFocus(Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), edit->txtCstmrTel2);
    keyInFocus(Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), edit->txtCstmrTel1);
    keyInFocus(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), edit->txtLctnNm);
    keyInFocus(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), edit->txtCstmrTel1);
    typeIn(edit->txtLctnTel1, QStringLiteral("805-555-0199"));
    // There is nowhere to go down from this box: the key beeps and the focus stays. The count of 1
    // also shows that none of the moves before it beeped.
    keyInFocus(Qt::Key_Down);
    EXPECT_EQ(sound.beeps, 1);
    EXPECT_EQ(QApplication::focusWidget(), edit->txtLctnTel1);

    typeIn(edit->txtHWA, QStringLiteral("AHW"));
    // The box takes all 14 characters, but the record holds 12, so SRV-12345678 is what reaches
    // the file.
    typeIn(edit->txtServicerID, QStringLiteral("SRV-1234567890"));
    typeIn(edit->txtStateID, QStringLiteral("CA-9"));
    click(edit->chkSubstitute);
    EXPECT_TRUE(edit->chkSubstitute->isChecked());
    typeIn(edit->txtScall, QStringLiteral("600"));
    typeIn(edit->txtLabor, QStringLiteral("37.5"));

    // An amount beyond 500 is refused and nothing is written.
    ts.dialogs.answer(Answer::Ok, QStringLiteral("must be between 0 and 500"));
    click(edit->Command1);
    EXPECT_EQ(test::readQceFile(ts), QByteArray());
    EXPECT_EQ(QApplication::focusWidget(), edit->txtScall);
    // The focus is back in the refused box and typing replaces its content: the record below holds
    // 45, not 600 with $45 added to it. The dollar sign is accepted and dropped.
    QTest::keyClicks(edit->txtScall, QStringLiteral("$45"));
    click(edit->Command1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Amounts are stored times 10000: 45 becomes 450000 and 37.5 becomes 375000. The ninth text is
    // the first location telephone, and the 1 is the ticked substitute box.
    EXPECT_EQ(test::readQceFile(ts),
              templateBytes({"ACME HOME WARRANTY", "PO BOX 7", "DALLAS, TX 75201", "800-555-0100", "", "", "", "",
                             "805-555-0199"},
                            "AHW", "SRV-12345678", "CA-9", 1, 450000, 375000));
    EXPECT_EQ(list.editor(), nullptr);
    EXPECT_EQ(list.caption(), QStringLiteral("Quick Entry Templates (1 items in file)"));
    // The new abbreviation counts from the next reading of the network settings.
    EXPECT_TRUE(ts.station().HvcAbbreviations.QuickEntryCodes.isEmpty());
    test::readThreeDesksNetSettings(ts);
    EXPECT_EQ(ts.station().HvcAbbreviations.QuickEntryCodes, QStringList{QStringLiteral("AHW")});
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

TEST_F(QuickEntryFormsTest, EditingKeepsEveryStoredAmountAndOvertypesFullBoxes)
{
    // Stored amounts of 4500000 and 3000000 show as 450 and 300. A first template stands before
    // the edited one, so that saving to the wrong position would be noticed.
    test::writeQceFile(ts, namedTemplate("FIRST") +
                               templateBytes({"ACME HOME WARRANTY", "PO BOX 7"}, "AHW", "S1", "", 0, 4500000, 3000000));
    install();
    frmQCEList& list = altQ();
    clickRow(list, 1);
    click(list.cmdEdit);
    frmQCEEdit* edit = list.editor();
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->AddingNew);
    EXPECT_EQ(edit->txtCstmrNm->text(), QStringLiteral("ACME HOME WARRANTY"));
    EXPECT_EQ(edit->txtScall->text(), QStringLiteral("450"));
    EXPECT_EQ(edit->txtLabor->text(), QStringLiteral("300"));

    // In the full abbreviation box a character replaces the one right of the caret;
    // at the end of the box it is refused.
    edit->txtHWA->setFocus();
    keyInFocus(Qt::Key_Home);
    keyInFocus(Qt::Key_Right);
    // Home and Right put the caret behind the A, so X takes the place of H and the caret moves on
    // to 2.
    QTest::keyClicks(edit->txtHWA, QStringLiteral("X"));
    EXPECT_EQ(edit->txtHWA->text(), QStringLiteral("AXW"));
    EXPECT_EQ(edit->txtHWA->cursorPosition(), 2);
    keyInFocus(Qt::Key_End);
    QTest::keyClicks(edit->txtHWA, QStringLiteral("Q"));
    EXPECT_EQ(edit->txtHWA->text(), QStringLiteral("AXW"));
    // Boxes without a length type normally.
    typeIn(edit->txtStateID, QStringLiteral("REGION-NORTH-7"));
    EXPECT_EQ(edit->txtStateID->text(), QStringLiteral("REGION-NORTH-7"));

    edit->txtCstmrAddrs->setFocus();
    keyInFocus(Qt::Key_End);
    // This box still has room, so the character is added at the end and PO BOX 7 becomes PO BOX
    // 70.
    QTest::keyClicks(edit->txtCstmrAddrs, QStringLiteral("0"));
    click(edit->Command1);
    // The amounts were not touched and must come back unchanged after the trip through text.
    // REGION-NORTH-7 loses its last two characters to the 12 of the record.
    EXPECT_EQ(test::readQceFile(ts),
              namedTemplate("FIRST") + templateBytes({"ACME HOME WARRANTY", "PO BOX 70"}, "AXW", "S1",
                                                     "REGION-NORTH", 0, 4500000, 3000000));

    // Cancel (also Escape) writes nothing.
    clickRow(list, 0);
    click(list.cmdEdit);
    ASSERT_NE(list.editor(), nullptr);
    typeIn(list.editor()->txtCstmrNm, QStringLiteral("CHANGED"));
    keyInFocus(Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(list.editor(), nullptr);
    // A template takes 512 bytes, so this compares the whole first record and would show any trace
    // of CHANGED.
    EXPECT_EQ(test::readQceFile(ts).left(512), namedTemplate("FIRST"));
    // The list beneath is the active window again.
    EXPECT_EQ(cs.main->mdiArea()->activeSubWindow(), list.parentWidget());
}

TEST_F(QuickEntryFormsTest, DeletingAndMovingTemplatesRenumbersTheFile)
{
    // Every template has its own name, so the file's bytes alone tell the order after each move.
    const QByteArray t[] = {namedTemplate("ONE"), namedTemplate("TWO"), namedTemplate("THREE"),
                            namedTemplate("FOUR"), namedTemplate("FIVE")};
    test::writeQceFile(ts, t[0] + t[1] + t[2] + t[3] + t[4]);
    install();
    frmQCEList& list = altQ();

    clickRow(list, 2);
    ts.dialogs.answer(Answer::No, QStringLiteral("Are you sure you want to delete this item?"));
    click(list.cmdDelete);
    EXPECT_EQ(test::readQceFile(ts).size(), 5 * 512);
    clickRow(list, 2);
    ts.dialogs.answer(Answer::Yes, QStringLiteral("Are you sure you want to delete this item?"));
    click(list.cmdDelete);
    // The records behind the deleted one close the gap, so FOUR moves from number 4 to number 3.
    EXPECT_EQ(test::readQceFile(ts), t[0] + t[1] + t[3] + t[4]);
    EXPECT_EQ(list.caption(), QStringLiteral("Quick Entry Templates (4 items in file)"));

    // A right click bands template 2; Up exchanges it with template 1, and again does nothing.
    clickRow(list, 1, Qt::RightButton);
    EXPECT_TRUE(list.pctMove->isVisible());
    EXPECT_EQ(list.pctMove->text(), rows(list)[1]);
    // The exchange is written to the file at once, with no separate saving step, and the selection
    // and the band travel with the template.
    keyInFocus(Qt::Key_Up);
    EXPECT_EQ(test::readQceFile(ts), t[1] + t[0] + t[3] + t[4]);
    EXPECT_EQ(list.List1->currentRow(), 0);
    EXPECT_EQ(list.pctMove->text(), QStringLiteral("TWO                 "));
    // The row's position is in viewport coordinates and the band's in those of the form, so the
    // row is mapped to the form before comparing.
    EXPECT_EQ(list.pctMove->y(), list.List1->viewport()->mapTo(&list, list.List1->visualItemRect(list.List1->item(0)).topLeft()).y());
    keyInFocus(Qt::Key_Up);
    EXPECT_EQ(test::readQceFile(ts), t[1] + t[0] + t[3] + t[4]);
    // TWO goes from first to third place: past ONE with the first key, past FOUR with the second.
    keyInFocus(Qt::Key_Down);
    keyInFocus(Qt::Key_Down);
    EXPECT_EQ(test::readQceFile(ts), t[0] + t[3] + t[1] + t[4]);
    // The first key brings TWO behind FIVE to the last place; the second finds nothing below it
    // and changes nothing.
    keyInFocus(Qt::Key_Down);
    keyInFocus(Qt::Key_Down);
    EXPECT_EQ(test::readQceFile(ts), t[0] + t[3] + t[4] + t[1]);
    EXPECT_EQ(list.List1->currentRow(), 3);

    // Escape first hides the band, then closes the window.
    keyInFocus(Qt::Key_Escape);
    EXPECT_FALSE(list.pctMove->isVisible());
    EXPECT_NE(loadedList(), nullptr);
    keyInFocus(Qt::Key_Down);
    EXPECT_EQ(test::readQceFile(ts), t[0] + t[3] + t[4] + t[1]);
    keyInFocus(Qt::Key_Escape);
    EXPECT_EQ(loadedList(), nullptr);
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

class QuickEntryInsertionTest : public QuickEntryFormsTest {
protected:
    // Runs before each test body, so the file is there before install(). A test that needs other
    // templates overwrites it.
    void SetUp() override
    {
        // The eight leading blanks of the sixth text matter: they leave room for a name already
        // typed on the sheet.
        QByteArray file = templateBytes({"ACME HOME WARRANTY", "PO BOX 7", "DALLAS, TX 75201", "800-555-0100", "",
                                         "        (Tenant)"});
        file += namedTemplate("ACME");
        file += templateBytes({"", "", "", "805-555-0100"});
        // Six fillers take places 4 to 9, which makes the next template the tenth, the one for
        // Alt+0.
        for (int n = 4; n <= 9; ++n)
            file += namedTemplate("FILLER");
        file += templateBytes({"TENTH CLIENT", "10 MAIN ST"});
        test::writeQceFile(ts, file);
    }
    // Makes the window the one in use before sending the key, since the insertion goes to the
    // sheet in use.
    void altDigit(int window, Qt::Key digit)
    {
        cs.use(window);
        key(w(window).txtBox[0], digit, Qt::AltModifier);
    }
    QStringList boxes(int window)
    {
        QStringList texts;
        for (int i = 0; i < 10; ++i)
            texts << w(window).txtBox[i]->text();
        return texts;
    }
};

TEST_F(QuickEntryInsertionTest, AltWithADigitFillsTheSheetMergingAsTheUserChooses)
{
    install();
    // A typed beginning of the template's name is no conflict.
    cs.type(1, 0, QStringLiteral("acme"));
    cs.type(1, 5, QStringLiteral("SMITH"));
    // Cleared after the typing, so that the flag checked below can only come from the insertion.
    cs.set->page.CallsheetEdited = false;
    altDigit(1, Qt::Key_1);
    // The capital letters of the template replace the typed acme. In the sixth box SMITH covers
    // five of the eight blanks and (Tenant) keeps its column, so both texts survive without a
    // question.
    EXPECT_EQ(boxes(1), (QStringList{"ACME HOME WARRANTY", "PO BOX 7", "DALLAS, TX 75201", "800-555-0100", "",
                                     "SMITH   (Tenant)", "", "", "", ""}));
    EXPECT_TRUE(cs.set->page.CallsheetEdited);
    EXPECT_EQ(ts.dialogs.pending(), 0);

    // Woven and line-based merges over a different name.
    cs.type(2, 0, QStringLiteral("MR SMITH"));
    ts.dialogs.answerOption(2, QStringLiteral("There is potential conflict between this insertion"));
    altDigit(2, Qt::Key_2);
    // Option 2 merges by character: ACME and a blank cover the first five characters, "MR SM", and
    // ITH remains from the old name.
    EXPECT_EQ(w(2).txtBox[0]->text(), QStringLiteral("ACME ITH"));
    EXPECT_FALSE(w(2).GoneToListDbase);
    cs.type(3, 0, QStringLiteral("MR SMITH"));
    ts.dialogs.answerOption(1, QStringLiteral("There is potential conflict"));
    altDigit(3, Qt::Key_2);
    // Option 1 takes the box as a whole, so nothing of MR SMITH is left.
    EXPECT_EQ(w(3).txtBox[0]->text(), QStringLiteral("ACME"));

    // Only telephones in the template: whichever merge, the telephone is taken and the name kept.
    cs.type(4, 0, QStringLiteral("JONES"));
    cs.type(4, 3, QStringLiteral("805-555-0111"));
    ts.dialogs.answerOption(2, QStringLiteral("There is potential conflict"));
    altDigit(4, Qt::Key_3);
    EXPECT_EQ(w(4).txtBox[0]->text(), QStringLiteral("JONES"));
    EXPECT_EQ(w(4).txtBox[3]->text(), QStringLiteral("805-555-0100"));

    // Cancel and Escape leave the sheet as it is.
    for (int option : {3, 0}) {
        ts.dialogs.answerOption(option, QStringLiteral("There is potential conflict"));
        altDigit(4, Qt::Key_1);
        EXPECT_EQ(w(4).txtBox[0]->text(), QStringLiteral("JONES"));
        // The template has an address and this box was empty, so finding it still empty shows that
        // the insertion was not carried out in part.
        EXPECT_EQ(w(4).txtBox[1]->text(), QString());
    }
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

TEST_F(QuickEntryInsertionTest, AltZeroTakesTheTenthTemplateAndAMissingOneOnlyBeeps)
{
    install();
    altDigit(1, Qt::Key_0);
    EXPECT_EQ(w(1).txtBox[0]->text(), QStringLiteral("TENTH CLIENT"));
    EXPECT_EQ(w(1).txtBox[1]->text(), QStringLiteral("10 MAIN ST"));
    EXPECT_EQ(sound.beeps, 0);

    // The file is replaced while the sheets are open, and the next Alt+digit already goes by the
    // new content.
    test::writeQceFile(ts, namedTemplate("ONLY ONE"));
    cs.set->page.CallsheetEdited = false;
    altDigit(2, Qt::Key_0);
    altDigit(2, Qt::Key_5);
    // Places 10 and 5 are both beyond the single template: one beep each, no dialog, and neither
    // the boxes nor the edited flag change.
    EXPECT_EQ(sound.beeps, 2);
    EXPECT_EQ(boxes(2), QStringList(10, QString()));
    EXPECT_FALSE(cs.set->page.CallsheetEdited);
}

TEST_F(QuickEntryInsertionTest, TheListInsertsIntoTheSheetInUseAndRefusesAnotherDesksSheet)
{
    // The second sheet belongs to another desk and its window is the one in use; the list is then
    // opened with a key sent to window 1.
    install(2, {test::namedSheet(QString()), test::namedSheet(QStringLiteral("BOB'S CALLER"), 2)});
    frmQCEList& list = altQ(1);
    ts.dialogs.answer(Answer::Ok, QStringLiteral("Hey, what do you think you're going to insert?"));
    // No row has been chosen yet, so Return brings up the message and the list stays open.
    key(list.List1, Qt::Key_Return);
    ASSERT_EQ(loadedList(), &list);
    // Set directly while the list is open, so the insertion goes to window 1 and not to the other
    // desk's sheet.
    cs.set->page.ActiveCallsheet = 1;
    clickRow(list, 9);
    // The double click inserts the tenth template and closes the list, so the reference must not
    // be used after this.
    QTest::mouseDClick(list.List1->viewport(), Qt::LeftButton, {},
                       list.List1->visualItemRect(list.List1->item(9)).center());
    QApplication::processEvents();
    EXPECT_EQ(loadedList(), nullptr);
    EXPECT_EQ(w(1).txtBox[0]->text(), QStringLiteral("TENTH CLIENT"));

    // Window 2 shows another desk's sheet.
    cs.use(2);
    ts.dialogs.answer(Answer::Ok, QStringLiteral("can only be inserted into a Current Callsheet on your own desk"));
    // The refusal comes from the sheet's owner, not from a conflict of names: the only answer
    // queued is for that message, and the caller's name stays.
    key(w(2).txtBox[0], Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(w(2).txtBox[0]->text(), QStringLiteral("BOB'S CALLER"));
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

} // namespace
} // namespace wf
