/*
 * Drives the dialer window against a scripted modem and checks the exact commands sent, the
 * messages shown and the release of the port. A test prepares station and modem, then calls
 * dial(), which comes back only after the window is gone. Whatever user and modem do meanwhile
 * must therefore be set up beforehand, in the tick callback or in a timer. Time is counted in
 * ticks of a manual source, so waits can be checked by number.
 */
#include "callsheet_fixture.h"
#include "callsheets/ui/frmdialer.h"
#include "platform/serialservice.h"
#include "support/scripted_modem.h"
#include "support/test_station.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::ScriptedModem;
using test::TestStation;

class DialerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test dials without a
        // working modem.
        ASSERT_TRUE(modem.isReady());
        service.setDevice(2, modem.devicePath());
        ts.env.serial = &service;
        Station& s = ts.station();
        // The port is kept as text and must match the 2 given to setDevice(). With these area
        // codes 303 is dropped, 720 is dialled without "1-", and 212 gets "1-".
        s.local.ModemComPort = QStringLiteral("2");
        s.net.OwnAreaCode = QStringLiteral("303");
        s.net.Non1AreaCodes = {QStringLiteral("720")};
        // Runs while dial() is still blocked. The modem is pumped first, so that it has read and
        // answered what was sent before the window's state is looked at.
        ticks.onTick = [this](qint64) {
            modem.pump();
            if (frmDialer* d = dialer(); d && d->cmdDialHang->text() == QStringLiteral("Any key to hangup")) {
                captionsSeen.append(d->cmdDialHang->text());
                // Each entry is used for one key press. Once the list is empty, later ticks still
                // record the caption but press nothing.
                if (!hangUpKey.isEmpty())
                    QTest::keyClick(d->txtTelNmbr, Qt::Key(hangUpKey.takeFirst()));
            }
        };
    }

    static frmDialer* dialer() { return qobject_cast<frmDialer*>(Form::findLoaded(QStringLiteral("frmDialer"))); }

    // Opens the dialer on a number and returns once it has closed itself.
    void dial(const QString& number)
    {
        ShowDialer(ts.station(), nullptr, number);
        // Carries out pending deleteLater() calls at once, so that dialer() afterwards reports
        // whether the window has really gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QList<QByteArray> sent() const { return modem.commands(); }

    TestStation ts;
    ScriptedModem modem;
    ManualTickSource ticks;
    // Keeps a pointer to ticks, which must therefore be declared before it and so outlives it.
    SerialService service{&ticks};
    QList<int> hangUpKey{Qt::Key_Escape};
    QStringList captionsSeen;
};

TEST_F(DialerTest, DialsThePreparedNumberAndHangsUpOnAKey)
{
    const struct {
        const char* shown;
        bool tenDigit;
        int key;
        const char* command;
    } cases[] = {
        {"303-555-1234", false, Qt::Key_Escape, "ATDT555-1234;"},
        {"720-555-1234", false, Qt::Key_Return, "ATDT720-555-1234;"},
        {"212-555-1234", false, Qt::Key_Escape, "ATDT1-212-555-1234;"},
        {"555-1234", true, Qt::Key_Return, "ATDT1-303-555-1234;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        ScriptedModem line;
        service.setDevice(2, line.devicePath());
        // Replaces the fixture's callback, which pumps the fixture's own modem. A new modem for
        // each row keeps its command list free of the rows before it.
        ticks.onTick = [&](qint64) {
            line.pump();
            if (frmDialer* d = dialer(); d && d->cmdDialHang->text() == QStringLiteral("Any key to hangup"))
                QTest::keyClick(d->txtTelNmbr, Qt::Key(c.key));
        };
        ts.station().net.TenDigitDialing = c.tenDigit ? 1 : 0;
        dial(QString::fromLatin1(c.shown));
        // The full list is compared: one dial command, then the two hang-up commands in this
        // order, whichever key ended the call.
        EXPECT_EQ(line.commands(), (QList<QByteArray>{c.command, "ATH", "AT H0 S0=0 Z"}));
        EXPECT_EQ(dialer(), nullptr);
        EXPECT_FALSE(service.isHeld(2));
    }
    EXPECT_TRUE(ts.dialogs.transcript().isEmpty());
}

TEST_F(DialerTest, ASilentModemIsGivenUpAfterAboutOneSecond)
{
    // No command gets an answer, so the wait for the dial command's reply runs to its limit. The
    // 11 ticks are exact, and no hang-up commands follow.
    modem.answersLeft = 0;
    ts.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, the modem is not responding properly"));
    dial(QStringLiteral("555-1234"));
    EXPECT_EQ(sent(), QList<QByteArray>{"ATDT555-1234;"});
    EXPECT_EQ(ticks.elapsedTicks(), 11);
    EXPECT_FALSE(service.isHeld(2));
    EXPECT_EQ(dialer(), nullptr);
}

TEST_F(DialerTest, TheHangUpWaitsForEachOkWithinItsLimit)
{
    // Both answered: the second command follows only the first one's "OK".
    modem.answersLeft = 3;
    // Three answers cover the dial command and the two hang-up commands. None is left over, and
    // the whole call stays under 15 ticks.
    dial(QStringLiteral("555-1234"));
    EXPECT_EQ(sent(), (QList<QByteArray>{"ATDT555-1234;", "ATH", "AT H0 S0=0 Z"}));
    EXPECT_EQ(modem.answersLeft, 0);
    const qint64 answered = ticks.elapsedTicks();
    EXPECT_LT(answered, 15);

    // The modem falls silent after the dial: each wait ends at its limit, the port is closed.
    for (int answers : {1, 2}) {
        SCOPED_TRACE(answers);
        ScriptedModem line;
        // With 1, only the dial command is answered; with 2, "ATH" is answered as well. Either way
        // the last command is still sent and one message is shown.
        line.answersLeft = answers;
        service.setDevice(2, line.devicePath());
        ticks.onTick = [&](qint64) {
            line.pump();
            if (frmDialer* d = dialer(); d && d->cmdDialHang->text() == QStringLiteral("Any key to hangup"))
                QTest::keyClick(d->txtTelNmbr, Qt::Key_Escape);
        };
        // The tick count runs on across calls, so each call is measured from its own start.
        const qint64 before = ticks.elapsedTicks();
        ts.dialogs.answer(Answer::Ok, QStringLiteral("did not answer the hang-up"));
        dial(QStringLiteral("555-1234"));
        // Reads what was written after the last tick, so that the comparison sees the last command
        // too.
        line.pump();
        EXPECT_EQ(line.commands(), (QList<QByteArray>{"ATDT555-1234;", "ATH", "AT H0 S0=0 Z"}));
        EXPECT_GE(ticks.elapsedTicks() - before, 30);
        EXPECT_FALSE(service.isHeld(2));
        EXPECT_EQ(dialer(), nullptr);
        EXPECT_EQ(ts.dialogs.pending(), 0);
    }
}

TEST_F(DialerTest, RefusesWithoutSendingAnything)
{
    // The port is checked before the number: port 0 with an empty number gives the port message. A
    // semicolon is refused even at the end, since the dial command adds its own.
    const struct {
        const char* port;
        bool held;
        const char* number;
        const char* message;
    } cases[] = {
        {"0", false, "555-1234", "Sorry, you must specify a ComPort from the SettingsForm before you can use the AutoDialer."},
        {"0", false, "", "Sorry, you must specify a ComPort"},
        {"3", false, "555-1234", "COM3: is not available.  Use your SettingsForm to select a different port."},
        // Only 0 says no port is set: any other number is tried, and the open tells.
        {"5", false, "555-1234", "COM5: is not available.  Use your SettingsForm to select a different port."},
        {"12", false, "555-1234", "COM12: is not available."},
        {"2", true, "555-1234", "COM2: is not available."},
        {"2", false, "555-1234;ATH", "cannot be dialled"},
        {"2", false, "555-1234;", "cannot be dialled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ts.station().local.ModemComPort = QString::fromLatin1(c.port);
        int error = 0;
        std::unique_ptr<SerialConnection> other;
        // Holds the port until the end of this pass, so the next row finds it free again.
        if (c.held)
            other = service.open(2, QStringLiteral("1200,E,7,2"), error);
        ts.dialogs.answer(Answer::Ok, QString::fromLatin1(c.message));
        dial(QString::fromLatin1(c.number));
        EXPECT_EQ(ts.dialogs.pending(), 0);
        EXPECT_EQ(dialer(), nullptr);
    }
    modem.pump();
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(DialerTest, AnEmptyNumberWaitsForTyping)
{
    // Typed letters become keypad digits; Enter dials the number as typed.
    // Typed once the window has come up and found no number.
    QTimer::singleShot(0, [this] {
        // Lets the window's own start-up events finish before focus and caption are checked.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        frmDialer* d = dialer();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->focusWidget(), d->txtTelNmbr);
        EXPECT_EQ(d->cmdDialHang->text(), QStringLiteral("Dial"));
        QTest::keyClicks(d->txtTelNmbr, QStringLiteral("555-HELP"));
        EXPECT_EQ(d->txtTelNmbr->text(), QStringLiteral("555-4357"));
        QTest::keyClick(d->txtTelNmbr, Qt::Key_Return);
    });
    // Ten-digit dialling would make 555-4357 into 1-303-555-4357. A typed number is sent without
    // that step.
    ts.station().net.TenDigitDialing = 1;
    dial(QString());
    EXPECT_EQ(sent(), (QList<QByteArray>{"ATDT555-4357;", "ATH", "AT H0 S0=0 Z"}));
    EXPECT_EQ(captionsSeen.value(0), QStringLiteral("Any key to hangup"));

    // Escape on "Dial" closes the window without a call.
    QTimer::singleShot(0, [] { QTest::keyClick(dialer()->txtTelNmbr, Qt::Key_Escape); });
    dial(QString());
    EXPECT_EQ(dialer(), nullptr);
    // Still the three commands of the first call.
    EXPECT_EQ(sent().size(), 3);
    EXPECT_TRUE(ts.dialogs.transcript().isEmpty());
}

TEST_F(DialerTest, ARightClickOnACallSheetTelephoneDialsIt)
{
    test::CallsheetStation desk(ts);
    test::writeCallsheetFile(ts, test::namedSheets(1));
    desk.install();
    frmCallSheet& sheet = desk.w(1);
    sheet.txtBox[8]->setText(QStringLiteral("212-555-1234"));
    // Mouse events of a scrolling text box arrive at its viewport, so the click goes there.
    QTest::mouseClick(sheet.txtBox[8]->viewport(), Qt::RightButton);
    EXPECT_EQ(sent(), (QList<QByteArray>{"ATDT1-212-555-1234;", "ATH", "AT H0 S0=0 Z"}));
    EXPECT_EQ(dialer(), nullptr);

    // An empty telephone box opens nothing.
    sheet.txtBox[3]->setText(QString());
    QTest::mouseClick(sheet.txtBox[3]->viewport(), Qt::RightButton);
    EXPECT_EQ(sent().size(), 3);
    EXPECT_TRUE(ts.dialogs.transcript().isEmpty());
}

} // namespace
} // namespace wf
