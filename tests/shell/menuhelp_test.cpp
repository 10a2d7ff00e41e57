/*
 * Checks the help boxes reached from the main window's menu and its F1 button. A click or a direct
 * call opens a box on the scripted dialog host, and the recorded request is compared with the text
 * held in the program's resources. Answers have to be queued before the click, and an empty queue
 * afterwards shows that the expected number of boxes came up.
 */
#include "shell/ui/menuhelp.h"

#include "core/station.h"
#include "program/ui/frmmdimenu.h"
#include "support/qt_printers.h"
#include "support/main_window_fixture.h"
#include "support/test_station.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace wf {
namespace {

using test::TestStation;

// Reads the text straight from the resource, apart from the code under test. Latin-1 turns each
// byte into one character, so blanks and line ends stay as they are. A resource that fails to open
// is reported and gives an empty text.
QString resourceText(int number)
{
    QFile file(QStringLiteral(":/menuhelp/H%1").arg(number));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << number;
    return QString::fromLatin1(file.readAll());
}

struct ShellHelpTest : test::MainWindowItemsTest {
    // Only the help handlers are connected here, so menu items that depend on other handlers stay
    // disabled, as the last test expects.
    void install(frmMDIMenu& main, Station& station) override { registerShellHelp(main, station); }
};

// Each row ties a menu item to its box number and title, and all of these boxes have a single Ok
// button.
TEST_F(ShellHelpTest, EveryHelpOnlyItemShowsItsBoxWithTheExactTitleAndText)
{
    const struct {
        const char* item;
        int box;
        const char* title;
    } items[] = {
        {"mnuRtrnWoUnload", 6, "Wrenfield"},
        {"mnuCtrlLft", 7, "Alarm Silencer, for CallSheet that is past due for attention (Ctrl-LeftCursor)"},
        {"mnuRtClck", 8, "AutoDial (Rt-MouseButton)"},
        {"mnuEdtRcrd", 9, "Wrenfield"},
        {"mnuStatus", 10, "CONTROLLING CALLSHEET STATUS"},
        {"mnuMoving", 11, "MOVING AROUND WITHIN AND AMONG CALLSHEETS"},
        {"mnuEditing", 12, "EDITING A CALLSHEET'S CONTENTS"},
        {"mnuSwtchDsk", 13, "SwitchDesk (Alt-S)"},
        {"mnuMkCrrnt", 14, "Make Current (Alt-C)"},
        {"mnuHbrnt", 15, "Hibernate (Alt-H)"},
        {"mnuDelete", 16, "Callsheet deLete (Alt-L)"},
        {"mnuPrnt", 17, "Job/Sale (Alt-J)"},
        {"mnuDone", 18, "Otherwise Done (Alt-D)"},
        {"mnuMrInfo", 19, "MoreInfo (Alt-M)"},
        {"mnuFlpFlp", 20, "FlipFlop (Alt-F)"},
        {"mnuTelFlpFlp", 21, "Telephone FlipFlop (Alt-T)"},
        {"mnuUndo", 22, "Undo Edits (Alt-U)"},
        {"mnuErase", 23, "Erase CallSheet (Alt-E)"},
        {"mnuOrgnt", 24, "Reset Origin Info (Alt-O)"},
        {"mnuOthrFnctns", 25, "OTHER CALLSHEET FUNCTIONS"},
        {"mnuQuckFrms", 28, "QuickEntries (Alt-Q)"},
        {"mnuMpLct", 29, "Locate prospective item on Map (Right-Click on address line)"},
        {"mnuCllshtAutoDial", 30, "Auto-dialing from a Callsheet"},
        {"mnuEsc", 31, "Invoke immediate Callsheet save (Esc)"},
        {"mnuGnrl", 32, "Wrenfield"},
    };
    for (const auto& entry : items) {
        SCOPED_TRACE(entry.item);
        ASSERT_TRUE(item(entry.item)->isEnabled());
        t.dialogs.answer(Answer::Ok);
        item(entry.item)->trigger();
        ASSERT_EQ(t.dialogs.pending(), 0);
        const DialogRequest& shown = t.dialogs.transcript().last();
        EXPECT_EQ(shown.title, QString::fromLatin1(entry.title));
        EXPECT_EQ(shown.buttons, Buttons::Ok);
        // Boxes 11 and 12 have titles of their own but show the text of H10.
        const int textOf = entry.box == 11 || entry.box == 12 ? 10 : entry.box;
        EXPECT_EQ(shown.text.toLatin1(), resourceText(textOf).toLatin1());
        // Without this, two empty texts would pass as equal.
        EXPECT_FALSE(shown.text.isEmpty());
    }
    // H10 to H12: one text under three titles.
    const QList<DialogRequest>& all = t.dialogs.transcript();
    // The indexes follow the table: its fifth, sixth and seventh rows are boxes 10, 11 and 12. A
    // row added or moved above them shifts these numbers.
    EXPECT_EQ(all[5].text, all[6].text);
    EXPECT_EQ(all[5].text, all[4].text);
}

// Compares fragments with double blanks and odd spellings letter for letter, so that tidying up
// the texts fails here. The two figures are the two minutes in H7 and the 1,704 characters in H19.
TEST_F(ShellHelpTest, TheTextsKeepTheirBlanksAndOnlyTheTwoFiguresAreCorrected)
{
    EXPECT_TRUE(resourceText(1).endsWith(QStringLiteral("as described on the following page . . . ")));
    EXPECT_TRUE(resourceText(1).contains(QStringLiteral("within the respective form.   If, on the other hand")));
    EXPECT_TRUE(resourceText(18).contains(QStringLiteral("has performed its task.   Thus, the CallSheet")));
    EXPECT_TRUE(resourceText(4).contains(QStringLiteral("if any  of your primary files")));
    EXPECT_EQ(MenuHelp(4).title, QStringLiteral("Use 'Alt-F1' to access the function  w/o seeing this message"));
    EXPECT_TRUE(resourceText(21).contains(QStringLiteral("my home number is . . .'   You have to scramble")));
    EXPECT_TRUE(resourceText(7).contains(QStringLiteral("the user acquires two minutes of respite (thus,")));
    EXPECT_FALSE(resourceText(7).contains(QStringLiteral("one minute")));
    EXPECT_TRUE(resourceText(19).contains(QStringLiteral("can hold a maximum of 1,704 characters (or less")));
    // Spelling stays as it always was.
    EXPECT_TRUE(resourceText(1).startsWith(QStringLiteral("There are a several different ways of seaching")));
    EXPECT_TRUE(resourceText(13).endsWith(QStringLiteral("their associated QuickKeys")));
    // The range takes in 26 and 27 as well, which no other test here opens.
    for (int number = 1; number <= 32; ++number)
        EXPECT_FALSE(MenuHelp(number).text.isEmpty()) << number;
}

// Both ways in must show the same three boxes in the same order. Each queued answer carries a
// phrase from its own text, which ties it to that box.
TEST_F(ShellHelpTest, TheCustomerDatabaseItemAndThePlainF1ClickShowH1ToH3InTurn)
{
    const auto expectThree = [this](const std::function<void()>& click) {
        // The checks below count from the start of the transcript, so the boxes of the first run
        // have to be cleared before the second.
        t.dialogs.clear();
        t.dialogs.answer(Answer::Ok, QStringLiteral("several different ways"))
            .answer(Answer::Ok, QStringLiteral("auto-CstmrDbase search feature"))
            .answer(Answer::Ok, QStringLiteral("The index that is used"));
        click();
        EXPECT_EQ(t.dialogs.pending(), 0);
        ASSERT_EQ(t.dialogs.transcript().size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(t.dialogs.transcript()[i].text, resourceText(i + 1));
            EXPECT_EQ(t.dialogs.transcript()[i].title, QStringLiteral("Wrenfield"));
        }
    };
    expectThree([this] { item("mnuCstmrDbs")->trigger(); });
    // Clicked without a modifier key, since this is the plain F1 case.
    expectThree([this] { QTest::mouseClick(window->cmdF[1], Qt::LeftButton); });
}

// This box asks something, so the caller needs the answer. It is called directly, once for each
// button.
TEST_F(ShellHelpTest, TheAutoArchiveQuestionAsksYesNoCancelAndGivesTheAnswerBack)
{
    for (Answer answer : {Answer::No, Answer::Cancel, Answer::Yes}) {
        t.dialogs.answer(answer);
        EXPECT_EQ(ShowMenuHelp(t.dialogs, 5), answer);
        const DialogRequest& asked = t.dialogs.transcript().last();
        EXPECT_EQ(asked.buttons, Buttons::YesNoCancel);
        EXPECT_EQ(asked.title, QStringLiteral("Invoke Auto-Archive?"));
        // The closing question is not part of the resource; it is added after an empty line when
        // the box is shown.
        EXPECT_EQ(asked.text, resourceText(5) + QStringLiteral("\r\n\r\nDo you wish to proceed with the process?"));
    }
    // Items whose box leads on to another form's command wait for that form.
    for (const char* name : {"mnuViewBackups", "mnuAnsSrvc", "mnuARcCllshts"})
        EXPECT_FALSE(item(name)->isEnabled()) << name;
}

} // namespace
} // namespace wf
