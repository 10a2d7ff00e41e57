/*
 * These tests take the password form through its whole course: the offer, the start chord, the
 * existing password, the new one typed twice, and the way out. The form is opened by a call that
 * returns only after it has been left, so each test hands its steps to a helper that runs them
 * from a timer inside that call. What the steps achieved is then checked against the stored
 * password and its history, not just against the texts on the form.
 */
#include "startup/ui/frmsetpassword.h"

#include "core/station.h"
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

// Shift+K starts the sequence, or starts it again. It goes to the control with the focus, or to
// the form while none has it, as before the box is shown.
void chord(frmSetPassword& form)
{
    QTest::keyClick(form.focusWidget() ? form.focusWidget() : &form, Qt::Key_K, Qt::ShiftModifier);
}

void enter(frmSetPassword& form, const QString& text)
{
    QTest::keyClicks(form.txtEnter, text);
    QTest::keyClick(form.txtEnter, Qt::Key_Return);
}

// Shift+Escape is the way out; Escape without Shift leaves the form open.
void leave(frmSetPassword& form)
{
    QTest::keyClick(form.focusWidget() ? form.focusWidget() : &form, Qt::Key_Escape, Qt::ShiftModifier);
}

// Opens the form through the About box's way in, answering Yes, and runs `steps`
// once it shows; the form must have been left by then.
void throughTheWayIn(TestStation& t, const std::function<void(frmSetPassword&)>& steps)
{
    // The reply and the timer both have to be in place before OfferSetPassword, which asks at once
    // and then waits for the form to be left.
    t.dialogs.answer(Answer::Yes, QStringLiteral("Are you the owner/manager"));
    QTimer::singleShot(0, [steps] {
        auto* form = qobject_cast<frmSetPassword*>(Form::findLoaded(QStringLiteral("frmSetPassword")));
        if (!form) {
            ADD_FAILURE() << "frmSetPassword is not showing";
            return;
        }
        steps(*form);
        // A form that is still showing would keep OfferSetPassword waiting for ever, so it is
        // reported and hidden here, and the test fails instead of hanging.
        if (form->isVisible()) {
            ADD_FAILURE() << "frmSetPassword was not left";
            form->Hide();
        }
    });
    EXPECT_TRUE(OfferSetPassword(t.station()));
    EXPECT_EQ(t.dialogs.transcript().last().title, QStringLiteral("-----WARNING-----"));
}

TEST(SetPasswordForm, NoAnswerButYesLeavesTheFormUnshown)
{
    TestStation t;
    // Each refusal must return false and leave no form loaded, not even a hidden one.
    for (Answer answer : {Answer::No, Answer::Cancel}) {
        t.dialogs.answer(answer);
        EXPECT_FALSE(OfferSetPassword(t.station()));
        EXPECT_EQ(Form::findLoaded(QStringLiteral("frmSetPassword")), nullptr);
    }
}

TEST(SetPasswordForm, TheFirstPasswordIsSetThenChangedWithTheHistoryShown)
{
    TestStation t;
    Station& s = t.station();
    // No password has been saved at this station yet, so the chord leads directly to the new
    // password.
    LoadManagerPassword(s);
    throughTheWayIn(t, [](frmSetPassword& form) {
        EXPECT_TRUE(form.Timer1.isActive());
        EXPECT_FALSE(form.txtEnter->isVisible());
        // Escape alone and other keys do nothing before the chord.
        QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_TRUE(form.isVisible());
        chord(form);
        EXPECT_EQ(form.SetPasswordStep, QStringLiteral("GetNewPassword"));
        EXPECT_TRUE(form.lblWarning->text().startsWith(QStringLiteral("There is no pre-existing password")));
        EXPECT_EQ(form.txtEnter->echoMode(), QLineEdit::Password);
        // Blanks alone are no password and the step does not move on.
        enter(form, QStringLiteral("   "));
        EXPECT_EQ(form.SetPasswordStep, QStringLiteral("GetNewPassword"));
        // Accepted as the first entry, but "blue herring" does not match it, and the form goes
        // back to the first entry instead of asking for the confirmation again.
        enter(form, QStringLiteral("  Blue Heron "));
        EXPECT_EQ(form.SetPasswordStep, QStringLiteral("ConfirmNewPassword"));
        enter(form, QStringLiteral("blue herring"));
        EXPECT_EQ(form.SetPasswordStep, QStringLiteral("GetNewPassword"));
        EXPECT_TRUE(form.lblWarning->text().startsWith(QStringLiteral("Sorry, that's not a match.")));
        enter(form, QStringLiteral("Blue Heron"));
        // Upper and lower case count as the same, so this confirms "Blue Heron".
        enter(form, QStringLiteral("BLUE HERON"));
        EXPECT_TRUE(form.lblWarning->text().startsWith(QStringLiteral("Your new password has been saved.")));
        leave(form);
    });
    EXPECT_TRUE(QFile::exists(t.netDataFolder() + QStringLiteral("/DateLog")));
    EXPECT_TRUE(MatchesManagerPassword(s, QStringLiteral("blue heron")));

    // The clock moves on before the second change. The history must show the time of the first
    // one, 04/15/26 09:30, and not the present time.
    t.clock.setFixed(QDateTime(QDate(2026, 5, 1), QTime(16, 45)));
    throughTheWayIn(t, [](frmSetPassword& form) {
        chord(form);
        EXPECT_EQ(form.SetPasswordStep, QStringLiteral("GetExistingPassword"));
        enter(form, QStringLiteral(" Blue heron "));
        EXPECT_EQ(form.SetPasswordStep, QStringLiteral("GetNewPassword"));
        // One change is on record while the second is being made; after it the history read from
        // disk counts 2.
        EXPECT_EQ(form.PasswordChangeCount, 1);
        EXPECT_TRUE(form.lblWarning->text().startsWith(QStringLiteral("Your password has been changed -1- times")));
        EXPECT_EQ(form.lblHistory->text(), QStringLiteral("04/15/26 09:30"));
        enter(form, QStringLiteral("Gull"));
        enter(form, QStringLiteral("gull"));
        leave(form);
    });
    EXPECT_TRUE(MatchesManagerPassword(s, QStringLiteral("GULL")));
    EXPECT_FALSE(MatchesManagerPassword(s, QStringLiteral("blue heron")));
    EXPECT_EQ(ReadPasswordHistory(s).PasswordChangeCount, 2);
}

// The start chord's letter never reaches the box: given first, and given again while
// the box holds the focus and some typing, it leaves the box empty, so the password
// then typed twice is the one saved.
TEST(SetPasswordForm, TheStartChordLeavesNoLetterInTheBox)
{
    TestStation t;
    Station& s = t.station();
    LoadManagerPassword(s);
    throughTheWayIn(t, [](frmSetPassword& form) {
        chord(form);
        EXPECT_EQ(form.txtEnter->text(), QString());
        // Leftover letters would make the first entry "WrWren" and the second "Wren", so the two
        // would not match and nothing would be saved.
        QTest::keyClicks(form.txtEnter, QStringLiteral("Wr"));
        // The chord typed in the box, where the password is being typed.
        QTest::keyClick(form.txtEnter, Qt::Key_K, Qt::ShiftModifier);
        EXPECT_EQ(form.SetPasswordStep, QStringLiteral("GetNewPassword"));
        EXPECT_EQ(form.txtEnter->text(), QString()) << "begun again, the box is empty";
        enter(form, QStringLiteral("Wren"));
        enter(form, QStringLiteral("Wren"));
        EXPECT_TRUE(form.lblWarning->text().startsWith(QStringLiteral("Your new password has been saved.")))
            << form.lblWarning->text().toStdString();
        leave(form);
    });
    EXPECT_TRUE(MatchesManagerPassword(s, QStringLiteral("wren")));
}

TEST(SetPasswordForm, ASecondWrongExistingPasswordLocksTheKeysForAMinute)
{
    TestStation t;
    Station& s = t.station();
    // Saved directly, without the form, so that the chord asks for the existing password.
    ASSERT_EQ(SaveManagerPassword(s, QStringLiteral("Gull")), PasswordSave::Saved);
    bool triedToLeave = false;
    // Runs while the form is waiting out the lock. Tick 300 is halfway through the 600 that the
    // lock lasts at least, so the keys tried here meet a form that is still locked.
    t.ticks.onTick = [&](qint64 tick) {
        if (tick != 300)
            return;
        auto* form = qobject_cast<frmSetPassword*>(Form::findLoaded(QStringLiteral("frmSetPassword")));
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->KeysLocked);
        leave(*form);
        chord(*form);
        EXPECT_TRUE(form->isVisible());
        triedToLeave = true;
    };
    throughTheWayIn(t, [&](frmSetPassword& form) {
        chord(form);
        enter(form, QStringLiteral("Tern"));
        EXPECT_TRUE(form.lblWarning->text().startsWith(QStringLiteral("You're wrong.  Do not")));
        EXPECT_TRUE(form.txtEnter->isVisible());
        // Measured around the second wrong entry alone; the first one just gives a warning and
        // leaves the box in place.
        const qint64 before = t.ticks.elapsedTicks();
        enter(form, QStringLiteral("Tern"));
        EXPECT_GE(t.ticks.elapsedTicks() - before, 600);
        EXPECT_FALSE(form.KeysLocked);
        EXPECT_FALSE(form.txtEnter->isVisible());
        EXPECT_TRUE(form.lblWarning->text().startsWith(QStringLiteral("You're wrong again.")));
        leave(form);
    });
    // Without this a lock that never reached tick 300 would pass, since the checks in the callback
    // would not have run.
    EXPECT_TRUE(triedToLeave);
    EXPECT_TRUE(MatchesManagerPassword(s, QStringLiteral("gull")));
}

} // namespace
} // namespace wf
