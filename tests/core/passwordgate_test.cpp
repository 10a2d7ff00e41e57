/*
 * Exercises the manager password check from the stored password to the keys pressed in the prompt.
 * Most tests queue replies in a scripted dialog host, call AskManagerPassword and then confirm
 * that the queue was used up and the right dialogs were recorded. The count of wrong answers lives
 * in the station between calls, and the refusal period is measured on a clock the tests move by
 * hand. The last tests open the real form, where the keys have to be scheduled before the call
 * because it does not return until the prompt ends.
 */
#include "core/passwordgate.h"

#include "core/records.h"
#include "core/station.h"
#include "core/ui/frmpassword.h"
#include "platform/ui/qtdialogs.h"
#include "startup/managerpassword.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace wf {
namespace {

using test::TestStation;

// Used on both sides: the scripted host expects this text from the gate, and the real form's label
// must equal it.
const QString Prompt = QStringLiteral("Enter your manager/controller password");
const QString Wrong = QStringLiteral("Sorry, that's incorrect");
const QString NoneSet = QStringLiteral("You need a password to use this feature, and no password has yet been set.");
const QString Refusing = QStringLiteral("entered incorrectly too many times");

// A confirmed entry. The flag, not the text, marks it as confirmed, so an empty entry is still an
// answer and differs from escaped().
DialogReply typed(const QString& text)
{
    return DialogReply{0, text, true};
}

DialogReply escaped()
{
    return DialogReply{0, QString(), false};
}

// The test framework builds a new fixture for each test, so neither the password nor the count of
// wrong answers carries over from one test to the next.
struct PasswordGateTest : ::testing::Test {
    TestStation t;
    // Refers into `t`, so it has to be declared after it: members are initialised in the order
    // they are declared.
    Station& station = t.station();

    void setPassword(const QString& password)
    {
        // A failed save leaves just this helper; the calling test carries on.
        ASSERT_EQ(SaveManagerPassword(station, password), PasswordSave::Saved);
        LoadManagerPassword(station);
    }
    // One call of the gate whose prompt is answered with `reply`, followed by the
    // wrong-answer message when `toldWrong`.
    bool ask(const DialogReply& reply, bool toldWrong = false)
    {
        // Replies are queued before the call, in the order the gate will need them: the prompt
        // first, then the message.
        t.dialogs.expect(DialogKind::Custom, Prompt, reply);
        if (toldWrong)
            t.dialogs.answer(Answer::Ok, Wrong);
        const bool passed = AskManagerPassword(station, false);
        // A reply left in the queue means that an expected dialog never came up.
        EXPECT_EQ(t.dialogs.pending(), 0);
        return passed;
    }
    void wrongAnswer() { EXPECT_FALSE(ask(typed(QStringLiteral("guess")), true)); }
};

TEST_F(PasswordGateTest, WithNoPasswordSetTheCallerDecides)
{
    LoadManagerPassword(station);
    // The second argument says what a missing password means: true lets the operation go ahead
    // silently, false shows a message and refuses.
    EXPECT_TRUE(AskManagerPassword(station, true));
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());

    t.dialogs.answer(Answer::Ok, NoneSet);
    EXPECT_FALSE(AskManagerPassword(station, false));
    // Must hold before first() is called on the list below.
    ASSERT_EQ(t.dialogs.transcript().size(), 1);
    EXPECT_EQ(t.dialogs.transcript().first().kind, DialogKind::Message);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(PasswordGateTest, EntriesAreComparedAsTypedIgnoringLetterCase)
{
    setPassword(QStringLiteral("Kettle Drum"));
    const struct {
        const char* name;
        DialogReply reply;
        bool passes;
        // Cancelling fails the check but is no wrong answer, so the Escape row expects no message.
        bool toldWrong;
    } cases[] = {
        {"as set", typed(QStringLiteral("Kettle Drum")), true, false},
        {"other letter case", typed(QStringLiteral("kETTLE dRUM")), true, false},
        {"blank before", typed(QStringLiteral(" Kettle Drum")), false, true},
        {"blank after", typed(QStringLiteral("Kettle Drum ")), false, true},
        {"part of it", typed(QStringLiteral("Kettle")), false, true},
        {"Escape", escaped(), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.dialogs.clear();
        EXPECT_EQ(ask(c.reply, c.toldWrong), c.passes);
        // The transcript was cleared above, so this counts one row's dialogs: the prompt, plus the
        // message after a wrong answer.
        EXPECT_EQ(t.dialogs.transcript().size(), c.toldWrong ? 2 : 1);
        // Three rows in a row give a wrong answer. Without this reset the gate would start
        // refusing after the third, and the Escape row would meet the refusal message instead of a
        // prompt.
        station.passwordGate = {};
    }
}

TEST_F(PasswordGateTest, EveryProtectedOperationAsksAgain)
{
    setPassword(QStringLiteral("Kettle"));
    EXPECT_TRUE(ask(typed(QStringLiteral("kettle"))));
    EXPECT_TRUE(ask(typed(QStringLiteral("KETTLE"))));
    const DialogRequest& prompt = t.dialogs.transcript().last();
    EXPECT_EQ(prompt.name, QStringLiteral("frmPassword"));
    EXPECT_EQ(prompt.title, QStringLiteral("Security Protection"));
    // Even an operation that may go ahead without a password asks once one is set.
    t.dialogs.expect(DialogKind::Custom, Prompt, escaped());
    EXPECT_FALSE(AskManagerPassword(station, true));
    // Three calls, three prompts: having passed once is not remembered.
    EXPECT_EQ(t.dialogs.transcript().size(), 3);
}

TEST_F(PasswordGateTest, AnEmptyStoredPasswordIsMatchedByAnEmptyEntry)
{
    // An old DateLog whose password part is empty: one date and the separator.
    RecordWriter old;
    old.real(40000.5).real(0);
    // Writes the file directly, not through SaveManagerPassword, and has to come before the load
    // that reads it.
    t.writeFile(QStringLiteral("server/Wf/Netdata/DateLog"), old.data());
    LoadManagerPassword(station);
    // An empty password still counts as set: the gate prompts instead of reporting that there is
    // none. The next line shows that a single blank does not match it.
    EXPECT_TRUE(ask(typed(QString())));
    EXPECT_FALSE(ask(typed(QStringLiteral(" ")), true));
}

TEST_F(PasswordGateTest, ThreeWrongAnswersRefuseEveryAttemptForAMinute)
{
    setPassword(QStringLiteral("Kettle"));
    // A right answer starts the count again.
    wrongAnswer();
    wrongAnswer();
    // If the two wrong answers before this still counted, the first of the next three would
    // already be the third, and the prompts expected for the other two would not appear.
    EXPECT_TRUE(ask(typed(QStringLiteral("Kettle"))));
    wrongAnswer();
    wrongAnswer();
    wrongAnswer();

    // Refused without a prompt, even with the right password, until the minute is up.
    for (int seconds : {0, 30, 59}) {
        SCOPED_TRACE(seconds);
        // Moves the clock to 0, 30 and 59 seconds after the start moment. The attempts refused
        // along the way do not prolong the wait, since the prompt is back at 60.
        t.clock.setFixed(TestStation::startMoment().addSecs(seconds));
        // No prompt reply is queued, just the answer to the message, so a prompt here would not
        // find what it needs.
        t.dialogs.answer(Answer::Ok, Refusing);
        EXPECT_FALSE(AskManagerPassword(station, false));
        EXPECT_EQ(t.dialogs.transcript().last().kind, DialogKind::Message);
        EXPECT_EQ(t.dialogs.pending(), 0);
    }
    t.clock.setFixed(TestStation::startMoment().addSecs(60));
    EXPECT_TRUE(ask(typed(QStringLiteral("kettle"))));
    // After the refusal the count starts from nothing.
    wrongAnswer();
    wrongAnswer();
    EXPECT_TRUE(ask(typed(QStringLiteral("kettle"))));
}

// The prompt itself, with real keys. `keys` runs once the prompt is showing.
DialogReply promptWith(const std::function<void(frmPassword&)>& keys)
{
    // A zero timer fires once events are processed, which happens inside AskPasswordForm below
    // while the prompt waits. Calling `keys` directly would find no form yet.
    QTimer::singleShot(0, [keys] {
        auto* form = qobject_cast<frmPassword*>(Form::findLoaded(QStringLiteral("frmPassword")));
        if (!form || !form->isVisible()) {
            ADD_FAILURE() << "frmPassword is not showing";
            return;
        }
        keys(*form);
    });
    // Keeps a prompt that ignores its keys from hanging the test run: after ten seconds it records
    // a failure and hides the form, which lets the call return. With no visible form it does
    // nothing.
    QTimer::singleShot(10000, [] {
        if (Form* form = Form::findLoaded(QStringLiteral("frmPassword")); form && form->isVisible()) {
            ADD_FAILURE() << "frmPassword was still waiting";
            form->Hide();
        }
    });
    return AskPasswordForm(DialogRequest{});
}

TEST(PasswordPrompt, EnterGivesTheEntryAsTypedAndEscapeCancels)
{
    const DialogReply entered = promptWith([](frmPassword& form) {
        EXPECT_EQ(form.caption(), QStringLiteral("Security Protection"));
        EXPECT_EQ(form.Label1->text(), Prompt);
        EXPECT_EQ(form.txtEnter->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(form.txtEnter->text().isEmpty());
        QTest::keyClicks(form.txtEnter, QStringLiteral(" Top Secret "));
        // Neither the close box nor other keys end it.
        form.close();
        // Sent after the close request, so the visibility check that follows covers both.
        QTest::keyClick(form.txtEnter, Qt::Key_Tab);
        EXPECT_TRUE(form.isVisible());
        QTest::keyClick(form.txtEnter, Qt::Key_Return);
    });
    EXPECT_TRUE(entered.accepted);
    // The outer blanks survive, which the gate relies on to tell " Kettle Drum" from "Kettle
    // Drum".
    EXPECT_EQ(entered.text, QStringLiteral(" Top Secret "));

    const DialogReply cancelled = promptWith([](frmPassword& form) {
        // Each prompt starts empty.
        EXPECT_TRUE(form.txtEnter->text().isEmpty());
        QTest::keyClicks(form.txtEnter, QStringLiteral("abc"));
        QTest::keyClick(form.txtEnter, Qt::Key_Escape);
    });
    EXPECT_FALSE(cancelled.accepted);
    // The "abc" typed before Escape is discarded and does not reach the caller.
    EXPECT_TRUE(cancelled.text.isEmpty());
    EXPECT_EQ(Form::findLoaded(QStringLiteral("frmPassword")), nullptr);
}

TEST(PasswordPrompt, TheProgramsDialogHostShowsItForTheGate)
{
    TestStation t;
    QtDialogHost host;
    registerPasswordForm(host);
    // Replaces the scripted host with the real one, so the gate's request opens the form
    // registered above.
    t.env.dialogs = &host;
    ASSERT_EQ(SaveManagerPassword(t.station(), QStringLiteral("Kettle")), PasswordSave::Saved);

    // Has to be scheduled before the gate is called, as that call blocks until the form is
    // answered.
    QTimer::singleShot(0, [] {
        if (auto* form = qobject_cast<frmPassword*>(Form::findLoaded(QStringLiteral("frmPassword")))) {
            QTest::keyClicks(form->txtEnter, QStringLiteral("KETTLE"));
            QTest::keyClick(form->txtEnter, Qt::Key_Return);
        }
    });
    EXPECT_TRUE(AskManagerPassword(t.station(), false));

    QTimer::singleShot(0, [] {
        // Escape goes to the form itself here, not to the entry box as in the earlier test.
        if (Form* form = Form::findLoaded(QStringLiteral("frmPassword")))
            QTest::keyClick(form, Qt::Key_Escape);
    });
    EXPECT_FALSE(AskManagerPassword(t.station(), false));
    // `host` is declared after `t` and so is destroyed first; putting the pointer back keeps the
    // station from holding a dangling one while it is torn down.
    t.env.dialogs = &t.dialogs;
}

} // namespace
} // namespace wf
