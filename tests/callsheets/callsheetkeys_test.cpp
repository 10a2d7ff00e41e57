/*
 * Sends keystrokes to the call sheet windows and checks what the shortcuts do to the text, the
 * focus, the active window and the edit flag. A test writes its sheets and picks a page and window
 * through install(), queues answers for the boxes it expects, then presses keys with keyIn().
 * Searches and quick entries are replaced by recorders, so the tests see what was asked for, not a
 * result. The desk tests at the end send no key event and call the key handler directly.
 */
#include "callsheet_fixture.h"

#include "callsheets/callsheetfields.h"
#include "callsheets/ui/callsheetkeys.h"
#include "platform/dialogs.h"
#include "program/ui/frmmdilogo.h"
#include "program/ui/frmmdimenu.h"
#include "startup/settings.h"

#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace wf {
namespace {

using test::CallsheetStation;
using test::TestStation;

// There is no SetUp here, so a test has to call install() itself before it touches a window.
class CallsheetKeysTest : public ::testing::Test {
protected:
    TestStation ts;
    CallsheetStation cs{ts};
    // Index files asked for, in order. The number is negated when reportNone was set, so one list
    // records both arguments.
    QList<int> searches;
    QList<int> quickEntries;

    frmCallSheet& w(int k) { return cs.w(k); }
    // The file and the automatic search setting are in place before the windows are installed. The
    // recorders go in before the page is loaded, so a search set off by the load or by a change of
    // focus is recorded too.
    void install(const QList<CallsheetRecord>& sheets, int firstSheet, int window)
    {
        test::writeCallsheetFile(ts, sheets);
        ts.station().local.AutoCstmrDbaseSearch = true;
        cs.install();
        cs.set->actions.DbaseCheck = [this](frmCallSheet&, int indexFile, const QString&, bool reportNone) {
            searches.append(reportNone ? -indexFile : indexFile);
        };
        cs.set->actions.InsertQuickEntry = [this](frmCallSheet&, int n) { quickEntries.append(n); };
        cs.set->page.PageFirstSheet = firstSheet;
        cs.set->LoadCallsheetPage(false);
        cs.use(window);
    }
    // Focus comes first because several shortcuts act on the box that has it. Events are processed
    // afterwards, so work the key has posted is done before the checks.
    void keyIn(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        target->setFocus();
        QTest::keyClick(target, key, modifiers);
        QApplication::processEvents();
    }
    // A telephone may carry a suffix after a bar: 555-0101|12 shows as 555-0101 in the telephone
    // box and 12 in its suffix box. The location block is the same in each sheet built here, which
    // gives searches something to find in a second sheet.
    CallsheetRecord sheet(const QString& name, const QString& tel1 = QString(), const QString& tel2 = QString())
    {
        CallsheetRecord r = test::namedSheet(name);
        r.CustomerTel1 = tel1;
        r.CustomerTel2 = tel2;
        r.LocationName = QStringLiteral("LAKE HOUSE");
        r.LocationAddress = QStringLiteral("4 SHORE RD");
        return r;
    }
};

// The match is the sixth sheet, so the page turns to 5 and window 2 becomes active (5 + 2 - 1 =
// 6). The target typed in small letters finds the name in capitals.
TEST_F(CallsheetKeysTest, ShiftF1AsksForATargetAndWrapsRoundToTheLastSheets)
{
    QList<CallsheetRecord> sheets = test::namedSheets(5);
    sheets.append(sheet(QStringLiteral("ZELLER, MAX")));
    // This status is what makes the sheet a sleeping one, which decides where the focus ends up.
    sheets.last().Status = QStringLiteral("2");
    install(sheets, 1, 2);
    ts.dialogs.answerText(QStringLiteral("zel"), QStringLiteral("Enter your Callsheet Search target"));
    // An empty box: the target is asked for.
    keyIn(w(2).txtBox[2], Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(cs.set->page.PageFirstSheet, 5);
    EXPECT_EQ(cs.set->page.ActiveCallsheet, 2);
    EXPECT_EQ(w(2).txtBox[0]->text(), QStringLiteral("ZELLER, MAX"));
    EXPECT_EQ(w(2).CallsheetSearchTarget, QStringLiteral("zel"));
    EXPECT_EQ(ts.dialogs.pending(), 0);
    // The sheet found sleeps: the caret does not stay in the box searched from.
    EXPECT_EQ(QApplication::focusWidget(), w(2).cmdMoreInfo);
}

// The target runs up to the first space, so the comma stays in it, as the message shows. The
// second sheet has another name, and answering No leaves the first window active.
TEST_F(CallsheetKeysTest, ShiftF1SearchesTheFocusedTextsFirstWordAndSaysWhenNoOtherSheetHasIt)
{
    install({sheet(QStringLiteral("HARPER, JOAN")), sheet(QStringLiteral("SMITH, ANN"))}, 1, 1);
    ts.dialogs.answer(Answer::No, QStringLiteral("No other instance of HARPER, found in your current Callsheet "
                                                 "file.  Do you wish to enter a different search target?"));
    keyIn(w(1).txtBox[0], Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(ts.dialogs.transcript().last().title, QStringLiteral("-----S O R R Y-----"));
    EXPECT_EQ(cs.set->page.ActiveCallsheet, 1);

    // The location block of the second sheet begins with what the first one's has.
    keyIn(w(1).txtBox[6], Qt::Key_F1, Qt::ShiftModifier);
    // Box 6 holds the location address, so the target is its first word, 4, which the second sheet
    // has too.
    EXPECT_EQ(cs.set->page.ActiveCallsheet, 2);
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

// Alt-W hands the station to the technicians: the logo comes up and the call sheets
// give way to it.
TEST_F(CallsheetKeysTest, AltWEntersTechnicianMode)
{
    install({sheet(QStringLiteral("HARPER, JOAN"))}, 1, 1);
    // Without this the check after the key would not show that Alt-W brought the logo up.
    ASSERT_EQ(cs.main->logoWindow(), nullptr);
    ts.dialogs.answer(Answer::Ok, QStringLiteral("Without this file, you'll have no"));
    keyIn(w(1).txtBox[0], Qt::Key_W, Qt::AltModifier);
    ASSERT_NE(cs.main->logoWindow(), nullptr);
    EXPECT_TRUE(cs.main->logoWindow()->isVisible());
    // The change of mode leaves the sheet's text in its window.
    EXPECT_EQ(w(1).txtBox[0]->text(), QStringLiteral("HARPER, JOAN"));
}

// Customer boxes trade places with the location boxes five places further on, and the suffixes
// move alike: 12 goes from 3 to 8 and back. The focus is in box 10, so the swap also works from
// outside the two blocks.
TEST_F(CallsheetKeysTest, AltFSwapsTheBlocksWithoutSearchingAndTwiceRestoresTheSheet)
{
    install({sheet(QStringLiteral("HARPER, JOAN"), QStringLiteral("555-0101|12"))}, 1, 1);
    QStringList before;
    for (TextBox* b : w(1).txtBox)
        before.append(b->text());
    keyIn(w(1).txtBox[10], Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(w(1).txtBox[5]->text(), QStringLiteral("HARPER, JOAN"));
    EXPECT_EQ(w(1).txtBox[0]->text(), QStringLiteral("LAKE HOUSE"));
    EXPECT_EQ(w(1).txtTelSffx[8]->text(), QStringLiteral("12"));
    EXPECT_TRUE(cs.set->page.CallsheetEdited);
    // install() switches the automatic search on, so an empty list shows that filling the boxes by
    // a swap does not count as typing a name or number.
    EXPECT_TRUE(searches.isEmpty());
    keyIn(w(1).txtBox[10], Qt::Key_F, Qt::AltModifier);
    QStringList after;
    for (TextBox* b : w(1).txtBox)
        after.append(b->text());
    EXPECT_EQ(after, before);
    EXPECT_EQ(w(1).txtTelSffx[3]->text(), QStringLiteral("12"));
    EXPECT_TRUE(w(1).txtTelSffx[8]->text().isEmpty());
}

// A suffix belongs to its number, so 12 moves from 3 to 4 along with 555-0101.
TEST_F(CallsheetKeysTest, AltTSwapsTheTelephonesOfTheFocusedBlockOrRefuses)
{
    install({sheet(QStringLiteral("HARPER, JOAN"), QStringLiteral("555-0101|12"), QStringLiteral("555-0202"))}, 1, 1);
    keyIn(w(1).txtBox[3], Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(w(1).txtBox[3]->text(), QStringLiteral("555-0202"));
    EXPECT_EQ(w(1).txtBox[4]->text(), QStringLiteral("555-0101"));
    EXPECT_EQ(w(1).txtTelSffx[4]->text(), QStringLiteral("12"));
    EXPECT_TRUE(cs.set->page.CallsheetEdited);

    ts.dialogs.answer(Answer::Ok, QStringLiteral("Unable to Flipflop telephone numbers"));
    // A suffix box is not accepted as a place to swap from, even beside a telephone of the same
    // block. The refused press leaves the earlier swap standing.
    keyIn(w(1).txtTelSffx[4], Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(ts.dialogs.transcript().last().title, QStringLiteral("--------Sorry--------"));
    EXPECT_EQ(w(1).txtBox[3]->text(), QStringLiteral("555-0202"));
}

TEST_F(CallsheetKeysTest, AltEErasesAfterTheQuestionAndAltUBringsTheTextBack)
{
    install({sheet(QStringLiteral("HARPER, JOAN"))}, 1, 1);
    // Cancel has to leave the edit flag alone as well as the text, or an untouched sheet would
    // count as changed.
    ts.dialogs.answer(Answer::Cancel, QStringLiteral("completely clear the CallSheet"));
    keyIn(w(1).txtBox[2], Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(w(1).txtBox[0]->text(), QStringLiteral("HARPER, JOAN"));
    EXPECT_FALSE(cs.set->page.CallsheetEdited);

    ts.dialogs.answer(Answer::Ok, QStringLiteral("completely clear the CallSheet"));
    keyIn(w(1).txtBox[2], Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(ts.dialogs.transcript().last().title, QStringLiteral("-----ARE YOU SURE?-----"));
    EXPECT_TRUE(w(1).txtBox[0]->text().isEmpty());
    EXPECT_TRUE(w(1).txtBox[5]->text().isEmpty());
    // The erasure is itself an unsaved edit, and it clears the location block along with the
    // customer's.
    EXPECT_TRUE(cs.set->page.CallsheetEdited);
    EXPECT_EQ(QApplication::focusWidget(), w(1).txtBox[0]);

    // Alt-U goes back to the text from before the edit, so nothing is left to save and the flag is
    // off again.
    keyIn(w(1).txtBox[0], Qt::Key_U, Qt::AltModifier);
    EXPECT_EQ(w(1).txtBox[0]->text(), QStringLiteral("HARPER, JOAN"));
    EXPECT_FALSE(cs.set->page.CallsheetEdited);
}

TEST_F(CallsheetKeysTest, AltSSwitchesBetweenTheDeskOptions)
{
    install({sheet(QStringLiteral("HARPER, JOAN"))}, 1, 1);
    ASSERT_TRUE(w(1).Options[0]->isChecked());
    keyIn(w(1).txtBox[0], Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(w(1).Options[1]->isChecked());
    // The second press has to return to the first option, which shows that the key toggles and
    // does not just select the second.
    keyIn(w(1).txtBox[0], Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(w(1).Options[0]->isChecked());
}

// The third press sends 7 from the keypad and must add nothing, so the list holds two entries. The
// digit 0 is passed on as 0, not as 10.
TEST_F(CallsheetKeysTest, AltWithAMainKeyboardDigitInsertsThatQuickEntry)
{
    install({}, 1, 1);
    keyIn(w(1).txtBox[0], Qt::Key_7, Qt::AltModifier);
    keyIn(w(1).txtBox[0], Qt::Key_0, Qt::AltModifier);
    keyIn(w(1).txtBox[0], Qt::Key_7, Qt::AltModifier | Qt::KeypadModifier);
    EXPECT_EQ(quickEntries, (QList<int>{7, 0}));
}

TEST_F(CallsheetKeysTest, F1SearchesFromTheFocusedBoxOrSaysWhyNot)
{
    install({sheet(QStringLiteral("HARPER, JOAN"), QStringLiteral("555-0101"))}, 1, 2);
    cs.use(1);
    // Each row gives the box to press F1 in, the message expected if there is one, and the search
    // recorded. A search of 0 stands for none, and the minus sign means that reportNone was set.
    const struct {
        int box;
        const char* message;
        int search;
    } cases[] = {
        {0, nullptr, -NameIndexFile},
        {3, nullptr, -TelephoneIndexFile},
        {6, nullptr, -AddressIndexFile},
        {2, "Sorry, no searches available from this text box", 0},
        {1, "Hey, there's no text to match with any search", 0},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so a search recorded for the row before cannot satisfy this one.
        searches.clear();
        if (c.message)
            ts.dialogs.answer(Answer::Ok, QString::fromLatin1(c.message));
        keyIn(w(1).txtBox[c.box], Qt::Key_F1);
        EXPECT_EQ(searches, c.search ? QList<int>{c.search} : QList<int>{}) << "box " << c.box;
        EXPECT_EQ(ts.dialogs.pending(), 0) << "box " << c.box;
    }
}

// Text typed in the description turns to capitals, and No keeps it. Yes replaces all of it and
// puts the caret behind the last letter: PURCHASE ITEM has 13 characters, hence position 13.
TEST_F(CallsheetKeysTest, F1InTheDescriptionPutsPurchaseItemAfterTheQuestion)
{
    install({}, 1, 1);
    w(1).txtBox[13]->setFocus();
    QTest::keyClicks(w(1).txtBox[13], QStringLiteral("old text"));
    ts.dialogs.answer(Answer::No, QStringLiteral("PURCHASE ITEM"));
    keyIn(w(1).txtBox[13], Qt::Key_F1);
    EXPECT_EQ(w(1).txtBox[13]->text(), QStringLiteral("OLD TEXT"));
    ts.dialogs.answer(Answer::Yes, QStringLiteral("PURCHASE ITEM"));
    keyIn(w(1).txtBox[13], Qt::Key_F1);
    EXPECT_EQ(w(1).txtBox[13]->text(), QStringLiteral("PURCHASE ITEM"));
    EXPECT_EQ(w(1).txtBox[13]->textCursor().position(), 13);
}

TEST_F(CallsheetKeysTest, EscapeClosesAnOpenTimeListOnlyAndASecondEscapeSaves)
{
    install({sheet(QStringLiteral("HARPER, JOAN"))}, 1, 1);
    w(1).txtBox[12]->setFocus();
    // An unfinished date hides the time list; it is shown again as a date shows it.
    QTest::keyClicks(w(1).txtBox[12], QStringLiteral("4/20"));
    w(1).lstTimes->addItem(QStringLiteral("7-10"));
    w(1).lstTimes->show();
    keyIn(w(1).txtBox[12], Qt::Key_Escape);
    EXPECT_FALSE(w(1).lstTimes->isVisible());
    // Closing the list uses up the first Escape, so the edit is still pending until the second
    // one.
    EXPECT_TRUE(cs.set->page.CallsheetEdited);
    keyIn(w(1).txtBox[12], Qt::Key_Escape);
    EXPECT_FALSE(cs.set->page.CallsheetEdited);
    // A second station over the same files reads the slot anew, so the check does not rest on what
    // the first one's windows hold.
    TestStation other(ts);
    EXPECT_EQ(test::readSlot(other.station(), 1).Appointment, QStringLiteral("4/20"));
}

} // namespace
} // namespace wf

namespace wf {
namespace {

class TemporaryDeskTest : public CallsheetKeysTest {
protected:
    void SetUp() override
    {
        // The desks are read in before install(), so the windows open on a station that already
        // knows them.
        test::readThreeDesksNetSettings(ts);
        install(test::namedSheets(2), 1, 1);
    }
    void altK()
    {
        // The handler takes the key by reference and sets it to 0 once it has dealt with it. The
        // check holds for a refused or empty answer too, as Alt-K is used up in either case.
        int key = 'K';
        HandleCallsheetKeys(w(1), key, AltMask);
        EXPECT_EQ(key, 0);
    }
};

// Initials are matched without regard to case: bo finds desk 2, BO. The station takes over that
// desk's name, number and initials together, and the minutes stand at 1, where they stay at 0 if
// no desk was taken.
TEST_F(TemporaryDeskTest, AltKTakesTheDeskOfTheInitialsGiven)
{
    ts.dialogs.answerText(QStringLiteral("bo"), QStringLiteral("temporarily, to assign this station to."));
    altK();
    EXPECT_EQ(ts.dialogs.transcript().last().title, QStringLiteral("Temporary Desk Reassignment"));
    EXPECT_EQ(cs.main->values.TemporaryDeskMinutes, 1);
    EXPECT_EQ(ts.station().local.StationName, QStringLiteral("Bob Orr"));
    EXPECT_EQ(ts.station().stations.StationNumber, 2);
    EXPECT_EQ(ts.station().stations.StationInitials, QStringLiteral("BO"));
}

// Unknown initials bring a second box, while an empty answer ends the matter silently, so nothing
// more is queued for it. Both leave the station its own name.
TEST_F(TemporaryDeskTest, AltKRefusesInitialsOfNoDeskAndIgnoresAnEmptyAnswer)
{
    ts.dialogs.answerText(QStringLiteral("ZZ"));
    ts.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, that is not a valid DeskName initial"));
    altK();
    ts.dialogs.answerText(QString());
    altK();
    EXPECT_EQ(cs.main->values.TemporaryDeskMinutes, 0);
    EXPECT_EQ(ts.station().local.StationName, QStringLiteral("Ann Lee"));
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

} // namespace
} // namespace wf
