/*
 * Drives the Problem-Customer Advisory window through real key presses and mouse clicks, over a
 * BlackList file that each test writes itself. The main window is shown, the window's key is
 * installed, and the tests open the form by Alt-F11, by toolbar or by a direct call. Dialog
 * answers are queued before the action that raises them; a pending count of zero afterwards shows
 * that they were used. Results are read both from the form and from the raw bytes of the file,
 * where a record takes 1024 bytes, so an action that must write nothing is proved by unchanged
 * bytes.
 */
#include "files/blacklist_fixture.h"

#include "callsheets/callsheet_fixture.h"
#include "shell/ui/textbox.h"
#include "core/filelock.h"
#include "core/text.h"
#include "core/passwordverifier.h"
#include "customers/ui/frmblacklist.h"
#include "platform/dialogs.h"
#include "program/ui/frmmdimenu.h"

#include <QApplication>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace wf {
namespace {

using test::advisoryBytes;
using test::advisoryNamed;
using test::TestStation;

const QString PasswordPrompt = QStringLiteral("Enter your manager/controller password");
// The date a new item shows in its Created box, which is txtBox[6]. The test station's date has to
// agree with it.
const QString Today = QStringLiteral("04/15/26");
// The same date as a day count from 30 December 1899: 1 January 2026 is 46023, and 15 April is 104
// days later, giving 46127.
constexpr double TodayStored = 46127;

// The number in the name is the record's original position, so after a deletion the name still
// tells which record is being looked at. For count 2 the names are CUSTOMER 1 and CUSTOMER 2.
QList<QByteArray> numberedAdvisories(int count)
{
    QList<QByteArray> records;
    for (int i = 1; i <= count; ++i)
        records.append(advisoryNamed(QByteArray("CUSTOMER ") + QByteArray::number(i)));
    return records;
}

// The main window with the advisory window's key installed, over a BlackList the test writes.
class BlackListFormTest : public ::testing::Test {
protected:
    BlackListFormTest()
    {
        main = std::make_unique<frmMDIMenu>(ts.env, ts.installFolder());
        main->show();
        // Key presses are sent to the focus widget, so the window has to be on screen before a
        // test starts typing.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        InstallBlackList(*main, ts.station());
    }
    ~BlackListFormTest() override
    {
        // The window goes first, then the deletions it left queued are carried out by hand,
        // because no event loop runs between tests. Otherwise a form could linger in the loaded
        // list and be found by the next test.
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Looks the form up anew at each call, since closing and reopening replaces it. Gives null
    // when none is loaded, which the tests use as the sign that the window has closed.
    frmBlackList* form() const
    {
        for (Form* f : Form::loadedForms())
            if (auto* advisory = qobject_cast<frmBlackList*>(f))
                return advisory;
        return nullptr;
    }
    // Needs an open form: with none loaded this dereferences null, so tests that may have closed
    // the window ask form() first.
    frmBlackList& f() const { return *form(); }

    void setPassword() { ts.station().ManagerPassword = MakeManagerPasswordVerifier(QStringLiteral("Secret"), 1000); }
    // The last value tells how the prompt was left: true for accepted with the typed text, false
    // for Escape, as the deletion test uses it.
    void expectPassword(const QString& typed) { ts.dialogs.expect(DialogKind::Custom, PasswordPrompt, {0, typed, true}); }

    void keyTo(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(target, key, modifiers);
        // Lets the work posted by the key, such as opening or closing a window, finish before the
        // test looks at the result.
        QApplication::processEvents();
    }
    // A key where the focus is (the main window when no form has it).
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        keyTo(target ? target : main.get(), k, modifiers);
    }
    void altF11() { key(Qt::Key_F11, Qt::AltModifier); }
    // Adds to what the box already holds instead of replacing it: X typed into CUSTOMER 2 gives
    // CUSTOMER 2X. Tests that want a fresh value select the old text first.
    void type(int box, const QString& text)
    {
        f().txtBox[box]->setFocus();
        QTest::keyClicks(f().txtBox[box], text);
    }
    void click(QAbstractButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    void clickStatus(int n) { click(f().optStatus[n]); }
    void save() { click(f().cmdAction[0]); }
    void remove() { click(f().cmdAction[1]); }
    bool saveEnabled() const { return f().cmdAction[0]->isEnabled(); }
    // Empty when no option button is checked, which is how a stored status outside the four
    // options appears.
    std::optional<int> chosen() const { return f().WhchBoxIsChckd(); }

    // Declared before main so that it is destroyed after it; the window is built on this station's
    // environment.
    TestStation ts;
    std::unique_ptr<frmMDIMenu> main;
};

TEST_F(BlackListFormTest, EmptyFileOpensANewItemOnAltF11AndPageUpDoesNothing)
{
    altF11();
    ASSERT_NE(form(), nullptr);
    EXPECT_TRUE(f().isVisible());
    EXPECT_TRUE(f().isNewItem());
    EXPECT_EQ(f().caption(), QStringLiteral("Problem-Customer Advisory -- New Item"));
    EXPECT_EQ(f().txtBox[6]->text(), Today);
    EXPECT_FALSE(saveEnabled());
    EXPECT_FALSE(f().cmdAction[1]->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), f().txtBox[0]);
    EXPECT_EQ(f().txtBox[0]->backColor(), QColor(255, 255, 255));
    // Every control fits inside the window.
    for (QWidget* control : {static_cast<QWidget*>(f().txtBox[0]), static_cast<QWidget*>(f().optStatus[3]),
                             static_cast<QWidget*>(f().cmdAction[2]), static_cast<QWidget*>(f().Frame1)})
        EXPECT_TRUE(f().rect().contains(control->geometry())) << control->objectName().toStdString();

    // There is no earlier record to go to, so the key must leave the new item in place without a
    // dialog and without touching the file.
    key(Qt::Key_PageUp);
    EXPECT_TRUE(f().isNewItem());
    EXPECT_EQ(ts.dialogs.transcript().size(), 0);
    EXPECT_EQ(test::blackListBytes(ts).size(), 0);
}

TEST_F(BlackListFormTest, ANewAdvisoryIsAppendedWithItsLayoutAndShownByNumber)
{
    test::writeBlackList(ts, numberedAdvisories(2));
    // With records present the window opens on the last one, here 2 of 2, and Page Down from there
    // leads to a new item.
    altF11();
    EXPECT_EQ(f().caption(), QStringLiteral("Problem-Customer Advisory  (Item 2 of 2)"));
    EXPECT_EQ(f().txtBox[0]->text(), QStringLiteral("CUSTOMER 2"));
    EXPECT_EQ(f().txtBox[5]->text(), QStringLiteral("Refused to pay.\nDog bites."));
    EXPECT_EQ(f().txtBox[6]->text(), QStringLiteral("03/09/24"));
    EXPECT_EQ(f().txtBox[0]->backColor(), QColor(0xC0, 0xC0, 0xC0));

    key(Qt::Key_PageDown);
    ASSERT_TRUE(f().isNewItem());
    type(0, QStringLiteral("Harper Quinn"));
    type(1, QStringLiteral("77 Ocean Ave"));
    type(3, QStringLiteral("805-555-0142"));
    type(5, QStringLiteral("Threatened tech"));
    // Return inside the notes is a line break, not a command. It is shown as a bare line feed but
    // stored as carriage return plus line feed, as the expected record below has it.
    key(Qt::Key_Return);
    QTest::keyClicks(f().txtBox[5], QStringLiteral("Call manager"));
    EXPECT_FALSE(saveEnabled()) << "a new item needs its status first";
    clickStatus(1);
    EXPECT_TRUE(saveEnabled());
    save();

    const QByteArray expected = advisoryBytes("Harper Quinn", "77 Ocean Ave", "", "805-555-0142", "", 1, TodayStored,
                                              "Threatened tech\r\nCall manager");
    // Two records were there and the new one is appended: 3 times 1024 bytes.
    EXPECT_EQ(test::blackListBytes(ts).size(), 3 * 1024);
    EXPECT_EQ(test::storedAdvisory(ts, 3), expected);
    EXPECT_EQ(f().caption(), QStringLiteral("Problem-Customer Advisory  (Item 3 of 3)"));
    EXPECT_FALSE(saveEnabled());
    EXPECT_TRUE(f().cmdAction[1]->isEnabled());
    EXPECT_EQ(ts.dialogs.transcript().size(), 0);

    // Paging back reaches record 2 and stops at record 1.
    key(Qt::Key_PageUp);
    key(Qt::Key_PageUp);
    key(Qt::Key_PageUp);
    EXPECT_EQ(f().currentItem(), 1);
}

TEST_F(BlackListFormTest, ADuplicateNameAnsweredNoShowsTheExistingAdvisoryAndWritesNothing)
{
    test::writeBlackList(ts, {advisoryNamed("JONES"), advisoryNamed("SMITH")});
    const QByteArray before = test::blackListBytes(ts);
    // Opens a new item with the name and notes filled in by the caller. The status is left open,
    // so one is clicked before each save.
    BlackListFormOf(*main, ts.station()).ShowForNew(nullptr, QStringLiteral("JONES"), QString(), QString(),
                                                    QString(), QString(), QStringLiteral("Bounced check"));
    clickStatus(0);
    ts.dialogs.answer(Answer::No, QStringLiteral("There's already an entry under this name."));
    save();
    EXPECT_EQ(test::blackListBytes(ts), before);
    // Answering No drops the new entry and moves to the existing one, record 1, whose own notes
    // replace the "Bounced check" text.
    EXPECT_EQ(f().currentItem(), 1);
    EXPECT_EQ(f().txtBox[5]->text(), QStringLiteral("Refused to pay.\nDog bites."));

    // Letter case counts for the question, not for the lookup of other windows.
    f().ShowForNew(nullptr, QStringLiteral("Jones"), QString(), QString(), QString(), QString(), QString());
    // No answer is queued for this save: "Jones" differs from "JONES" in case, so the question
    // must not come up and the record is appended as the third.
    clickStatus(3);
    save();
    EXPECT_EQ(test::blackListBytes(ts).size(), 3 * 1024);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_TRUE(IsNameOnBlackList(ts.station(), QStringLiteral("jones")));

    // Answered Yes, a second advisory of the same name is written.
    f().ShowForNew(nullptr, QStringLiteral("SMITH"), QString(), QString(), QString(), QString(), QString());
    clickStatus(2);
    ts.dialogs.answer(Answer::Yes, QStringLiteral("There's already an entry under this name."));
    save();
    EXPECT_EQ(test::blackListBytes(ts).size(), 4 * 1024);
    EXPECT_EQ(f().caption(), QStringLiteral("Problem-Customer Advisory  (Item 4 of 4)"));
}

TEST_F(BlackListFormTest, DeletingRecordTwoOfFiveWithThePasswordShowsTheNewLast)
{
    setPassword();
    const QList<QByteArray> five = numberedAdvisories(5);
    test::writeBlackList(ts, five);
    BlackListFormOf(*main, ts.station()).ShowRequestedItem(2);
    EXPECT_EQ(f().caption(), QStringLiteral("Problem-Customer Advisory  (Item 2 of 5)"));

    // A wrong password and an Escape change nothing.
    expectPassword(QStringLiteral("guess"));
    ts.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, that's incorrect"));
    remove();
    // An accepted flag of false with empty text stands for Escape. No "incorrect" message is
    // queued here, as giving up is not treated as a wrong password.
    ts.dialogs.expect(DialogKind::Custom, PasswordPrompt, {0, QString(), false});
    remove();
    EXPECT_EQ(test::blackListBytes(ts), five.join());
    EXPECT_EQ(f().currentItem(), 2);

    // Typed in lower case although the password was set with a capital, so this also shows that
    // letter case does not count.
    expectPassword(QStringLiteral("secret"));
    remove();
    EXPECT_EQ(test::blackListBytes(ts), five[0] + five[2] + five[3] + five[4]);
    // The window does not stay at position 2 but goes to the new last record. That is the former
    // fifth, now item 4 of 4.
    EXPECT_EQ(f().caption(), QStringLiteral("Problem-Customer Advisory  (Item 4 of 4)"));
    EXPECT_EQ(f().txtBox[0]->text(), QStringLiteral("CUSTOMER 5"));
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

TEST_F(BlackListFormTest, DeletingTheOnlyRecordLeavesAnEmptyFileAndANewItem)
{
    setPassword();
    test::writeBlackList(ts, numberedAdvisories(1));
    altF11();
    expectPassword(QStringLiteral("Secret"));
    remove();
    // The file must remain, with length zero, after its last record is removed; the window then
    // behaves as it does over an empty list.
    EXPECT_TRUE(QFileInfo::exists(test::blackListPath(ts)));
    EXPECT_EQ(test::blackListBytes(ts).size(), 0);
    EXPECT_TRUE(f().isNewItem());
    EXPECT_EQ(f().txtBox[0]->text(), QString());
}

TEST_F(BlackListFormTest, WithoutAPasswordSetNothingIsDeleted)
{
    test::writeBlackList(ts, numberedAdvisories(2));
    altF11();
    // The refusal is the one dialog queued: without a password on the station the prompt is not
    // reached at all, and the deletion stops there.
    ts.dialogs.answer(Answer::Ok, QStringLiteral("no password has yet been set"));
    remove();
    EXPECT_EQ(test::blackListBytes(ts), numberedAdvisories(2).join());
}

TEST_F(BlackListFormTest, AStatusChangeAsksThePasswordWhileNotesDoNot)
{
    setPassword();
    test::writeBlackList(ts, numberedAdvisories(3));
    altF11();
    // Typing in the notes of a stored advisory enables Save whatever its status.
    EXPECT_EQ(chosen(), 0);
    type(5, QStringLiteral(" Paid later."));
    EXPECT_TRUE(saveEnabled());
    // No dialog is queued for this save, so asking for a password over a mere change of notes
    // would show up here.
    save();
    EXPECT_EQ(BlackListRecord::fromRecord(test::storedAdvisory(ts, 3)).Notes.trimmed(),
              QStringLiteral("Refused to pay.\r\nDog bites. Paid later."));

    // Taken after the notes were saved, so that the comparison isolates the refused status change.
    const QByteArray before = test::blackListBytes(ts);
    clickStatus(3);
    expectPassword(QStringLiteral("wrong"));
    ts.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, that's incorrect"));
    save();
    EXPECT_EQ(test::blackListBytes(ts), before);
    EXPECT_TRUE(saveEnabled()) << "the change stays on screen";

    expectPassword(QStringLiteral("Secret"));
    save();
    EXPECT_EQ(BlackListRecord::fromRecord(test::storedAdvisory(ts, 3)).Status, 3);
    // The save must rewrite record 3 in place; the first 1024 bytes stand for its neighbours being
    // left alone.
    EXPECT_EQ(test::storedAdvisory(ts, 1), before.left(1024));
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

TEST_F(BlackListFormTest, AnotherStationsDeletionMakesThisSaveRefuseAndReload)
{
    setPassword();
    const QList<QByteArray> four = numberedAdvisories(4);
    test::writeBlackList(ts, four);
    BlackListFormOf(*main, ts.station()).ShowRequestedItem(3);
    type(1, QStringLiteral(" APT 2"));

    // A second station over the same file, used to change the list behind the open window's back.
    TestStation other(ts);
    // The call is given the record number and the bytes expected there, and returns how many
    // records are left: 4 minus 1 is 3.
    ASSERT_EQ(DeleteBlackListRecord(other.station(), 1, four[0]), 3);
    ts.dialogs.answer(Answer::Ok, QStringLiteral("Another station has changed the Problem-Customer Advisory list"));
    save();
    // The address edit on CUSTOMER 3 must not reach the file. Saved by position 3, it would now
    // have overwritten CUSTOMER 4.
    EXPECT_EQ(test::blackListBytes(ts), four[1] + four[2] + four[3]);
    // The advisory shown is found where it now stands.
    EXPECT_EQ(f().currentItem(), 2);
    EXPECT_EQ(f().txtBox[0]->text(), QStringLiteral("CUSTOMER 3"));
    EXPECT_EQ(f().caption(), QStringLiteral("Problem-Customer Advisory  (Item 2 of 3)"));

    // The deletion is checked the same way, before the password is asked.
    ASSERT_EQ(DeleteBlackListRecord(other.station(), 1, four[1]), 2);
    ts.dialogs.answer(Answer::Ok, QStringLiteral("Another station has changed the Problem-Customer Advisory list"));
    remove();
    EXPECT_EQ(test::blackListBytes(ts), four[2] + four[3]);
    EXPECT_EQ(f().currentItem(), 1);
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

TEST_F(BlackListFormTest, ExitAndEscapeAskOnlyWhatWouldBeLost)
{
    altF11();
    // A new item with an empty name and Save disabled leaves at once.
    click(f().cmdAction[2]);
    QApplication::processEvents();
    EXPECT_EQ(form(), nullptr);
    EXPECT_EQ(ts.dialogs.transcript().size(), 0);

    altF11();
    clickStatus(2);
    // A status is chosen but the name is still blank, so the question is about edits; once a name
    // is typed it becomes the one about a new entry. Cancel and No both keep the window open.
    ts.dialogs.answer(Answer::Cancel, QStringLiteral("Do you wish to save your edits?"));
    key(Qt::Key_Escape);
    ASSERT_NE(form(), nullptr);
    type(0, QStringLiteral("NEW NAME"));
    ts.dialogs.answer(Answer::No, QStringLiteral("Do you wish to leave without saving this new entry?"));
    key(Qt::Key_Escape);
    ASSERT_NE(form(), nullptr);
    // Page Down asks before it drops the new entry.
    ts.dialogs.answer(Answer::Cancel, QStringLiteral("Do you wish to proceed without saving this new entry?"));
    key(Qt::Key_PageDown);
    EXPECT_EQ(f().txtBox[0]->text(), QStringLiteral("NEW NAME"));
    ts.dialogs.answer(Answer::Yes, QStringLiteral("Do you wish to leave without saving this new entry?"));
    click(f().cmdAction[2]);
    EXPECT_EQ(form(), nullptr);
    EXPECT_EQ(test::blackListBytes(ts).size(), 0);
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

TEST_F(BlackListFormTest, AStatusOutsideTheOptionsShowsNoneAndIsWrittenBack)
{
    // Status 7 has no option button, while 0 is a real choice. The two records together show that
    // an unknown status is not mistaken for 0.
    test::writeBlackList(ts, {advisoryNamed("ODD STATUS", 7), advisoryNamed("ZERO", 0)});
    BlackListFormOf(*main, ts.station()).ShowRequestedItem(1);
    EXPECT_EQ(chosen(), std::nullopt);
    type(2, QStringLiteral("X"));
    EXPECT_TRUE(saveEnabled());
    // Saving the address edit with no option checked must carry the stored 7 through unchanged,
    // and must not count as a status change.
    save();
    EXPECT_EQ(BlackListRecord::fromRecord(test::storedAdvisory(ts, 1)).Status, 7);

    key(Qt::Key_PageDown);
    EXPECT_EQ(chosen(), 0);
    EXPECT_TRUE(f().optStatus[0]->isChecked());
    EXPECT_EQ(f().optStatus[0]->text(), QStringLiteral("Do not service again"));
}

TEST_F(BlackListFormTest, BadRequestsAndBadDatesAreRefusedWithAMessage)
{
    test::writeBlackList(ts, numberedAdvisories(2));
    // The list has two records, so 9 is out of range. The message appears and no form stays loaded
    // behind it.
    ts.dialogs.answer(Answer::Ok, QStringLiteral("There is no advisory number 9"));
    BlackListFormOf(*main, ts.station()).ShowRequestedItem(9);
    EXPECT_EQ(form(), nullptr) << "nothing is left showing";

    BlackListFormOf(*main, ts.station()).ShowRequestedItem(2);
    f().txtBox[6]->setFocus();
    f().txtBox[6]->selectAll();
    QTest::keyClicks(f().txtBox[6], QStringLiteral("soon"));
    // Save is enabled by the edit itself; the date is checked when saving, and a bad one leaves
    // the file as it was.
    EXPECT_TRUE(saveEnabled());
    const QByteArray before = test::blackListBytes(ts);
    ts.dialogs.answer(Answer::Ok, QStringLiteral("The Created box does not hold a date."));
    save();
    EXPECT_EQ(test::blackListBytes(ts), before);

    // Notes that would overrun their 864 bytes once their line ends are stored.
    f().txtBox[6]->selectAll();
    // A valid date goes back in first, so that the length of the notes is the one fault left to
    // report.
    QTest::keyClicks(f().txtBox[6], QStringLiteral("4/1/26"));
    // Each line feed takes two bytes once stored, so 500 of them need 1000, which is 136 more than
    // the 864 available.
    f().txtBox[5]->setPlainText(QString(500, QLatin1Char('\n')));
    ts.dialogs.answer(Answer::Ok, QStringLiteral("The notes are 136 characters too long"));
    save();
    EXPECT_EQ(test::blackListBytes(ts), before);
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

TEST_F(BlackListFormTest, TheToolbarsAltButtonOpensTheReview)
{
    test::writeBlackList(ts, numberedAdvisories(2));
    main->globalKeys().runToolbarClick(11, AltMask);
    ASSERT_NE(form(), nullptr);
    EXPECT_TRUE(f().isVisible());
    EXPECT_EQ(f().currentItem(), 2);
}

TEST_F(BlackListFormTest, ASaveRefusedByAnotherStationsLockIsToldAndKept)
{
    test::writeBlackList(ts, numberedAdvisories(2));
    altF11();
    type(0, QStringLiteral("X"));
    TestStation other(ts);
    {
        // The lock lasts until the closing brace. The first save runs inside it and is refused;
        // the one after the block finds the file free and succeeds with the same edit.
        ExclusiveWriteSection held(other.station(), test::blackListPath(ts));
        ts.dialogs.answer(Answer::Ok, QStringLiteral("could not be saved to the file"));
        save();
    }
    EXPECT_TRUE(ts.dialogs.lastText().contains(test::blackListPath(ts)));
    EXPECT_EQ(test::blackListBytes(ts), numberedAdvisories(2).join());
    EXPECT_TRUE(saveEnabled());
    EXPECT_EQ(f().txtBox[0]->text(), QStringLiteral("CUSTOMER 2X"));
    save();
    EXPECT_EQ(TrimBlanks(BlackListRecord::fromRecord(test::storedAdvisory(ts, 2)).Nm), QStringLiteral("CUSTOMER 2X"));
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

TEST_F(BlackListFormTest, AltF11FromACallsheetWithANameOpensItPrefilled)
{
    // Brings its own main window over the same station files, so the advisory key is installed
    // there as well. form() searches the loaded forms regardless of which main window they belong
    // to.
    test::CallsheetStation cs(ts);
    test::writeCallsheetFile(ts, {test::namedSheet(QStringLiteral("BAXTER, LOU"))});
    cs.install();
    InstallBlackList(*cs.main, ts.station());
    cs.set->page.PageFirstSheet = 1;
    cs.set->LoadCallsheetPage(false);
    cs.use(1);
    // Typed just before the key and not saved by the test, so the advisory has to take the address
    // from the sheet on screen.
    cs.type(1, 1, QStringLiteral("9 PINE RD"));
    cs.press(Qt::Key_F11, Qt::AltModifier);
    frmBlackList* advisory = form();
    ASSERT_NE(advisory, nullptr);
    EXPECT_TRUE(advisory->isNewItem());
    EXPECT_TRUE(advisory->RequestedFlag);
    EXPECT_EQ(advisory->txtBox[0]->text(), QStringLiteral("BAXTER, LOU"));
    EXPECT_EQ(advisory->txtBox[1]->text(), QStringLiteral("9 PINE RD"));
    // Name and address are already filled in, so the focus goes straight to the notes.
    EXPECT_EQ(QApplication::focusWidget(), advisory->txtBox[5]);
    // Top plus height is the window's bottom edge, which may reach at most two callsheet window
    // heights plus 45.
    EXPECT_LE(advisory->Top() + advisory->Height(), 2.0 * CallsheetWindowSet::WindowHeight + 45);
}

} // namespace
} // namespace wf
