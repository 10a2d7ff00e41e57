/*
 * Drives the answering service window from end to end against a scripted modem behind a serial
 * port, and reads the results from the call sheet file, the sheet windows, the status field and
 * the dialogs. Time passes in ticks that the tests advance themselves, and the modem is pumped
 * from the tick hook, so waits and countdowns run without real delays. A test opens the window,
 * plays bytes as the modem would send them, and then checks which sheets were filled. Expected
 * dialogs have to be queued before the action that shows them.
 */
#include "callsheet_fixture.h"
#include "callsheets/answeringservice.h"
#include "callsheets/ui/answeringserviceparser.h"
#include "callsheets/ui/frmcmmnctns.h"
#include "platform/serialservice.h"
#include "shell/ui/frmsetprinter.h"
#include "support/recording_canvas.h"
#include "support/scripted_modem.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace wf {
namespace {

using test::CallsheetStation;
using test::ScriptedModem;
using test::TestStation;
namespace st = servicestatus;

class AnsweringServiceWindowTest : public ::testing::Test {
protected:
    // COM port 2 is tied to the scripted modem's device and entered in the settings as the modem
    // port. Both must be in place before the window is opened, as it takes its port from there.
    void SetUp() override
    {
        ASSERT_TRUE(modem.isReady());
        service.setDevice(2, modem.devicePath());
        ts.env.serial = &service;
        Station& s = ts.station();
        s.local.ModemComPort = QStringLiteral("2");
        s.net.OwnAreaCode = QStringLiteral("303");
        // Pumps the modem on every tick, so that it can take commands and answer them while the
        // window is still waiting for an OK.
        ts.ticks.onTick = [this](qint64) { modem.pump(1); };
    }

    // Looked up anew on each call, so a null result tells a test that the window is gone.
    static frmCmmnctns* window() { return qobject_cast<frmCmmnctns*>(Form::findLoaded(QStringLiteral("frmCmmnctns"))); }

    // Installs the call sheets over `sheets` sheets and opens the window with Alt-R
    // from the call sheet in use, as the user does; returns once the port is open.
    frmCmmnctns& open(int sheets)
    {
        test::writeCallsheetFile(ts, test::namedSheets(sheets));
        cs.install();
        cs.press(Qt::Key_R, Qt::AltModifier);
        frmCmmnctns* w = window();
        EXPECT_NE(w, nullptr);
        // Records changes from this point on. The status already shown at this moment is not in
        // the list, which is why the lists below do not begin with the opening of the port.
        QObject::connect(w->txtStatus, &QLineEdit::textChanged, w, [this](const QString& text) { statuses.append(text); });
        // Two waits, each ending after 100 rounds at the latest. This one serves the plain case,
        // without a queued dialog answer; the next serves tests that expect a dialog while opening
        // and ends once that answer has been used.
        for (int i = 0; i < 100 && w->status().isEmpty() && ts.dialogs.pending() == 0; ++i)
            QApplication::processEvents();
        for (int i = 0; i < 100 && window() && window()->status().isEmpty() && ts.dialogs.pending() > 0; ++i)
            QApplication::processEvents();
        return *w;
    }

    // Lets the modem's bytes arrive and the receive loop poll them.
    void play(const QByteArray& bytes, int ticks = 3)
    {
        // The bytes are sent first, then time moves one tick at a time with event handling in
        // between, so that the window can react to one part before the next tick.
        modem.send(bytes);
        for (int i = 0; i < ticks; ++i) {
            ts.ticks.advance(1);
            QApplication::processEvents();
        }
    }
    void click(QPushButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Opening the window already sends this command once, so a test has to count from there: one
    // hang-up of its own makes two.
    QList<QByteArray> hangUps() const
    {
        QList<QByteArray> found;
        for (const QByteArray& c : modem.commands())
            if (c == "AT H0 S0=0")
                found.append(c);
        return found;
    }
    CallsheetRecord slot(int n) { return test::readSlot(ts.station(), n); }
    // Worked out from the size of the file, so a sheet counts once it has been written and not
    // while it merely stands in a window.
    int slotCount() { return CountCallsheetSlots(QFileInfo(ts.station().paths.CllShtFlPath).size()); }

    TestStation ts;
    ScriptedModem modem;
    // Keeps a pointer to the ticks of `ts`, which must therefore be declared before it.
    SerialService service{&ts.ticks};
    // Made after the port's service, and so gone before it with the window it holds.
    CallsheetStation cs{ts};
    QStringList statuses;
};

TEST_F(AnsweringServiceWindowTest, ARecordedTransmissionBecomesCallSheetsWithTheServiceAsOrigin)
{
    frmCmmnctns& w = open(1);
    ASSERT_EQ(w.status(), st::PortOpen);
    EXPECT_EQ(modem.commands(), QList<QByteArray>{"AT H0 S0=0"});
    // Sheet 1 takes window 1, so the first message goes to window 2.
    EXPECT_EQ(w.parser()->targetWindow(), 2);
    click(w.cmdAutoOn);
    EXPECT_EQ(w.status(), st::AutoAnswer);

    play("RING\r\n");
    // The modem picks up by itself in auto-answer, so a ring must not start the countdown.
    EXPECT_FALSE(w.RingCountdownActive);
    play("\r\nCONNECT 1200\r\n");
    // This message ends its lines with CR LF and closes with a separator. The second "Prblm/Rqst"
    // replaces the first in the same box, so FIRST WORDS is lost, while the unknown label and the
    // plain line are appended to the description.
    const QByteArray first = "In: 9:05a Mon 2/15/94\r\n"
                             "Nm: JOHN SMITH\r\n"
                             "Telephone Number........: 303 555-1234\r\n"
                             "Adr: 123 ELM ST\r\n"
                             "Prblm/Rqst: FIRST WORDS\r\n"
                             "Prblm/Rqst: WASHER LEAKS\r\n"
                             "Callback: AFTER 5\r\n"
                             "NOTE + ^ % ~ ( ) [ ] { }\r\n"
                             "------------------------\r\n";
    // This one ends its lines with two carriage returns and has no separator; the loss of the
    // carrier has to save it.
    const QByteArray second = "In: 12:40p tue 2/16/94\r\r"
                              "Nm: MARY ANN JONES\r\r"
                              "Telephone Number........: 555-9876\r\r"
                              "Adr: 9 OAK AVE\r\r"
                              "Prblm/Rqst: DRYER\r\r"
                              "NO HEAT\r\r";
    // The cut after 40 characters falls inside the name: 24 for the first line with its end, then
    // "Nm: MARY ANN JON". The rest, "ES", comes in the next read and must join the same line.
    play(first + second.left(40));
    play(second.mid(40));
    EXPECT_EQ(w.status(), st::Receiving);
    // Sheet 1 and the first message, which its separator saved. The second is still open and not
    // yet in the file.
    EXPECT_EQ(slotCount(), 2);
    play("NO CARRIER\r\n");

    EXPECT_EQ(statuses, (QStringList{st::AutoAnswer, st::Ringing, st::Receiving, st::LostCarrier}));
    const CallsheetRecord a = slot(2);
    EXPECT_EQ(a.CustomerName, QStringLiteral("SMITH, JOHN"));
    EXPECT_EQ(a.CustomerTel1, QStringLiteral(" 555-1234"));
    EXPECT_EQ(a.CustomerAddress, QStringLiteral("123 ELM ST"));
    EXPECT_EQ(a.Description, QStringLiteral("WASHER LEAKS AFTER 5 NOTE + ^ % ~ ( ) [ ] { }"));
    EXPECT_EQ(a.OriginDesk, QStringLiteral("AS"));
    EXPECT_DOUBLE_EQ(a.OriginTime, toStoredDate(QDateTime(QDate(1994, 2, 15), QTime(9, 5))));
    const CallsheetRecord b = slot(3);
    EXPECT_EQ(b.CustomerName, QStringLiteral("MARY ANN JONES"));
    EXPECT_EQ(b.CustomerTel1, QStringLiteral(" 555-9876"));
    EXPECT_EQ(b.CustomerAddress, QStringLiteral("9 OAK AVE"));
    EXPECT_EQ(b.Description, QStringLiteral("DRYER NO HEAT"));
    EXPECT_EQ(b.OriginDesk, QStringLiteral("AS"));
    EXPECT_DOUBLE_EQ(b.OriginTime, toStoredDate(QDateTime(QDate(1994, 2, 16), QTime(12, 40))));
    // The sheet before is untouched; nothing else was added.
    EXPECT_EQ(slot(1).CustomerName, QStringLiteral("SHEET 1"));
    EXPECT_EQ(slotCount(), 3);

    EXPECT_EQ(cs.w(2).Labels[6]->text(), QStringLiteral("AS 9:05 am"));
    EXPECT_EQ(cs.w(2).Labels[7]->text(), QStringLiteral("Mon 2/15/94"));
    EXPECT_EQ(cs.w(3).Labels[6]->text(), QStringLiteral("AS 12:40 pm"));
    EXPECT_EQ(cs.w(3).Labels[7]->text(), QStringLiteral("Tue 2/16/94"));
    // Both messages have been saved, so no unsaved change is left behind in the sheet in use.
    EXPECT_FALSE(cs.set->page.CallsheetEdited);
    EXPECT_EQ(w.parser()->targetWindow(), 4);

    // The box shows the message lines, one a line, exactly as received.
    const QStringList shown = w.txtDsplyMssgs->toPlainText().split(QLatin1Char('\n'));
    // Nine lines of the first message with its separator, six of the second, and one empty string
    // that the split yields after the last line break. RING, CONNECT and NO CARRIER are not shown.
    EXPECT_EQ(shown.size(), 9 + 6 + 1);
    EXPECT_EQ(shown[0], QStringLiteral("In: 9:05a Mon 2/15/94"));
    EXPECT_EQ(shown[7], QStringLiteral("NOTE + ^ % ~ ( ) [ ] { }"));
    EXPECT_EQ(shown[14], QStringLiteral("NO HEAT"));
    EXPECT_TRUE(ts.dialogs.transcript().isEmpty());
}

TEST_F(AnsweringServiceWindowTest, TheEndPatternSavesTheOpenMessageAndHangsUp)
{
    const char* ends[] = {"+++", "+++X", "UUUUUUUUUU"};
    frmCmmnctns& w = open(0);
    for (const char* end : ends) {
        SCOPED_TRACE(end);
        const int before = int(hangUps().size());
        click(w.cmdAnswer);
        EXPECT_EQ(w.status(), st::GoingOffHook);
        // Drops the changes made by answering, so that the list below holds those of the
        // transmission alone.
        statuses.clear();
        // The message has no separator, so the end pattern is what saves it. Six ticks instead of
        // three also cover the hang-up that follows.
        play(QByteArray("CONNECT 1200\r\nNm: ANN LEE\r\n") + end + "\r\n", 6);
        EXPECT_EQ(statuses, (QStringList{st::Receiving, st::Complete, st::PortOpen}));
        EXPECT_EQ(hangUps().size(), before + 1);
        EXPECT_EQ(QApplication::focusWidget(), w.cmdPrint);
    }
    // One sheet for each of the three end patterns, all with the same name.
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(slot(n).CustomerName, QStringLiteral("LEE, ANN"));
    EXPECT_EQ(slotCount(), 3);
    // Lines after the end are no messages.
    play("Nm: LATE COMER\r\n");
    EXPECT_FALSE(w.txtDsplyMssgs->toPlainText().contains(QStringLiteral("LATE")));
}

TEST_F(AnsweringServiceWindowTest, ARingCountsDownOnlyWhileTheModemDoesNotAnswerByItself)
{
    frmCmmnctns& w = open(0);
    play("RING\r\n", 1);
    EXPECT_EQ(w.status(), st::Ringing);
    EXPECT_TRUE(w.RingCountdownActive);
    // A later ring does not start it again.
    ts.ticks.advance(30);
    play("RING\r\n", 1);
    // The ticks since the first ring add up to 1 + 30 + 1 + (RingCountdownTicks - 33), one short
    // of the countdown. Two more take it past the end. Had the second ring started it again, the
    // status would still be Ringing then.
    ts.ticks.advance(frmCmmnctns::RingCountdownTicks - 33);
    EXPECT_EQ(w.status(), st::Ringing);
    ts.ticks.advance(2);
    EXPECT_EQ(w.status(), st::PortOpen);
    EXPECT_FALSE(w.RingCountdownActive);

    // Answered within the countdown: the call is picked up and nothing times out.
    play("RING\r\n", 1);
    click(w.cmdAnswer);
    // Lets the modem read the command that the click has just sent, before its list is checked.
    modem.pump(1);
    EXPECT_EQ(modem.commands().last(), QByteArray("AT A"));
    ts.ticks.advance(60);
    EXPECT_EQ(w.status(), st::GoingOffHook);

    click(w.cmdAutoOn);
    play("RING\r\n", 1);
    EXPECT_FALSE(w.RingCountdownActive);
    ts.ticks.advance(60);
    EXPECT_EQ(w.status(), st::Ringing);
}

TEST_F(AnsweringServiceWindowTest, ExitHangsUpFirstWhileReceivingAndClosesOnTheSecondPress)
{
    frmCmmnctns& w = open(0);
    play("CONNECT 1200\r\nNm: JOHN SMITH\r\n");
    ASSERT_EQ(w.status(), st::Receiving);
    click(w.cmdExit);
    ASSERT_EQ(window(), &w);
    EXPECT_EQ(w.status(), st::PortOpen);
    // One hang-up from opening the window and one from this first press.
    EXPECT_EQ(hangUps().size(), 2);
    // The message without its separator was kept.
    EXPECT_EQ(slot(1).CustomerName, QStringLiteral("SMITH, JOHN"));
    EXPECT_TRUE(service.isHeld(2));
    // Escape in the message box stands for the second press of Exit; this time the window closes
    // and gives the port back.
    QTest::keyClick(w.txtDsplyMssgs, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(window(), nullptr);
    EXPECT_FALSE(service.isHeld(2));
}

TEST_F(AnsweringServiceWindowTest, AMessageStartingInWindowFourSendsTheNextToWindowOneOfTheNextPage)
{
    frmCmmnctns& w = open(3);
    ASSERT_EQ(w.parser()->targetWindow(), 4);
    // The first message fills window 4 as sheet 4. The second starts on the next page, in window 1
    // as sheet 5. The third has no separator and is still open at the end, so it is looked for in
    // window 2 and not in the file.
    play("CONNECT\r\nNm: ONE FOUR\r\n-----\r\nNm: TWO FIVE\r\n-----\r\nNm: THREE SIX\r\n");
    EXPECT_EQ(slot(4).CustomerName, QStringLiteral("FOUR, ONE"));
    EXPECT_EQ(slot(5).CustomerName, QStringLiteral("FIVE, TWO"));
    EXPECT_EQ(cs.set->page.PageFirstSheet, 5);
    EXPECT_EQ(cs.w(1).caption(), CallsheetCaption(5));
    EXPECT_EQ(cs.w(1).txtBox[0]->text(), QStringLiteral("FIVE, TWO"));
    EXPECT_EQ(cs.w(2).txtBox[0]->text(), QStringLiteral("SIX, THREE"));
    EXPECT_EQ(w.parser()->targetWindow(), 2);
}

TEST_F(AnsweringServiceWindowTest, TheUsersOwnSheetIsNeverWrittenOver)
{
    frmCmmnctns& w = open(6);
    // A page holds four sheets, so the second begins with sheet 5. Sheets 5 and 6 take windows 1
    // and 2, which leaves window 3, sheet 7, for the message.
    ASSERT_EQ(w.parser()->targetPageFirstSheet(), 5);
    ASSERT_EQ(w.parser()->targetWindow(), 3);
    play("CONNECT\r\nNm: JOHN SMITH\r\n");
    // The user goes back to the first page and edits sheet 1 meanwhile.
    cs.set->showFirstCallsheetPage();
    cs.use(1);
    cs.w(1).txtBox[0]->setText(QStringLiteral("EDITED BY HAND"));
    cs.set->page.CallsheetEdited = true;
    // The address has to find its way back to the service's page, and the "Out:" line must change
    // nothing.
    play("Adr: 1 ELM\r\nOut: 9:30a\r\n-----\r\n");
    // Read from the file: the hand-made edit was saved when the rest of the message took over, and
    // the address did not land in that sheet.
    EXPECT_EQ(slot(1).CustomerName, QStringLiteral("EDITED BY HAND"));
    EXPECT_EQ(slot(1).CustomerAddress, QString());
    // The page move saved the first half of the message; its rest went on in the next free window.
    EXPECT_EQ(slot(7).CustomerName, QStringLiteral("SMITH, JOHN"));
    EXPECT_EQ(slot(8).CustomerAddress, QStringLiteral("1 ELM"));
    for (int n = 2; n <= 6; ++n)
        EXPECT_EQ(slot(n).CustomerName, QStringLiteral("SHEET %1").arg(n));
}

TEST_F(AnsweringServiceWindowTest, AModemThatNeverAnswersLetsTheWindowClose)
{
    // Opening: the hang-up's wait ends after three seconds with a message.
    modem.answersLeft = 0;
    // Queued before the window is opened, because the wait and its message happen during opening.
    ts.dialogs.answer(Answer::Ok, QStringLiteral("The modem did not answer \"AT H0 S0=0\" within 3 seconds."));
    const qint64 start = ts.ticks.elapsedTicks();
    frmCmmnctns& w = open(0);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    // The wait must last its full time but end soon after; the margin of five ticks allows for
    // those spent around it.
    EXPECT_GE(ts.ticks.elapsedTicks() - start, frmCmmnctns::OkWaitTicks);
    EXPECT_LT(ts.ticks.elapsedTicks() - start, frmCmmnctns::OkWaitTicks + 5);
    // The status stays empty, because without an OK to the hang-up the port does not count as open
    // for use.
    EXPECT_EQ(w.status(), QString());

    // Auto-answer's wait ends the same way and the status stays.
    ts.dialogs.answer(Answer::Ok, QStringLiteral("The modem did not answer \"AT S0=1\""));
    click(w.cmdAutoOn);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(w.status(), QString());
    // One press is enough here, as no call is being received, and the port is released although
    // the modem has said nothing.
    click(w.cmdExit);
    EXPECT_EQ(window(), nullptr);
    EXPECT_FALSE(service.isHeld(2));
}

TEST_F(AnsweringServiceWindowTest, ExitDuringAWaitForTheModemClosesTheWindow)
{
    modem.answersLeft = 0;
    frmCmmnctns* w = nullptr;
    // Replaces the fixture's hook, so it has to pump the modem itself. It clicks Exit from inside
    // the window's own wait.
    ts.ticks.onTick = [&](qint64) {
        modem.pump(1);
        if (!w)
            w = window();
        // The second look-up makes sure that the window is still loaded before the kept pointer is
        // used, since an earlier click may have closed it.
        if (w && window() && w->cmdExit->isVisible())
            QTest::mouseClick(w->cmdExit, Qt::LeftButton);
    };
    cs.install();
    const qint64 start = ts.ticks.elapsedTicks();
    cs.press(Qt::Key_R, Qt::AltModifier);
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(window(), nullptr);
    // Closing ended the wait early: its full time did not pass, no second command was sent and no
    // message about a silent modem appeared.
    EXPECT_LT(ts.ticks.elapsedTicks() - start, frmCmmnctns::OkWaitTicks);
    EXPECT_EQ(modem.commands(), QList<QByteArray>{"AT H0 S0=0"});
    EXPECT_FALSE(service.isHeld(2));
    EXPECT_TRUE(ts.dialogs.transcript().isEmpty());
}

TEST_F(AnsweringServiceWindowTest, ASenderStillTransmittingIsDroppedAtMostThreeTimes)
{
    // The modem replies to commands with the sender's pattern instead of OK, as if the line had
    // not been dropped.
    modem.answer = "UUUUUUUU";
    ts.dialogs.answer(Answer::Ok, QStringLiteral("did not answer \"AT H0 S0=0\""));
    frmCmmnctns& w = open(0);
    modem.pump(1);
    // The hang-up sent on opening plus its repeats. After the last of these the message is shown
    // and the window stays open, still holding the port.
    EXPECT_EQ(hangUps().size(), 1 + frmCmmnctns::MaxHangUpRetries);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_TRUE(service.isHeld(2));
    // With a normal reply again, the next hang-up succeeds and the window becomes usable without
    // being opened anew.
    modem.answer = "\r\nOK\r\n";
    click(w.cmdAutoOff);
    EXPECT_EQ(w.status(), st::PortOpen);
}

TEST_F(AnsweringServiceWindowTest, APortThatCannotBeUsedIsReported)
{
    // Port 0 means that none is set, and the window closes after the message. Port 3 has no device
    // in this fixture, so opening it fails, but the window stays with its modem, clear and print
    // buttons disabled and Exit working.
    const struct {
        const char* port;
        const char* message;
        bool closes;
    } cases[] = {
        {"0", "Sorry, you must specify a CommPort value from the SettingsForm before you can use the Communications "
              "Form.",
         true},
        {"3", "Sorry, encountered error # 68 (Device unavailable) while attempting to open CommPort 3.  Please check "
              "your settings and make sure this is a useable port.",
         false},
    };
    cs.install();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        ts.station().local.ModemComPort = QString::fromLatin1(c.port);
        ts.dialogs.answer(Answer::Ok, QString::fromLatin1(c.message));
        ShowAnsweringService(*cs.set);
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        EXPECT_EQ(ts.dialogs.pending(), 0);
        // Carries out pending deleteLater calls now; processEvents may leave them waiting, and a
        // closed window would then still be found.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frmCmmnctns* w = window();
        EXPECT_EQ(w == nullptr, c.closes);
        if (!w)
            continue;
        for (QPushButton* b : {w->cmdAnswer, w->cmdAutoOn, w->cmdAutoOff, w->cmdClear, w->cmdPrint})
            EXPECT_FALSE(b->isEnabled());
        click(w->cmdExit);
        EXPECT_EQ(window(), nullptr);
    }
    EXPECT_TRUE(modem.commands().isEmpty());
}

TEST_F(AnsweringServiceWindowTest, TheCommandKeysActFromTheMessageBox)
{
    frmCmmnctns& w = open(0);
    play("CONNECT\r\nA LINE\r\n");
    const QString shown = w.txtDsplyMssgs->toPlainText();
    w.txtDsplyMssgs->setFocus();
    const struct {
        Qt::Key key;
        const char* command;  // the last command sent
        QString status;
    } cases[] = {
        {Qt::Key_A, "AT S0=1", st::AutoAnswer},
        {Qt::Key_H, "AT H0 S0=0", st::PortOpen},
        {Qt::Key_N, "AT A", st::GoingOffHook},
    };
    for (const auto& c : cases) {
        QTest::keyClick(w.txtDsplyMssgs, c.key);
        QApplication::processEvents();
        modem.pump(1);
        EXPECT_EQ(modem.commands().last(), QByteArray(c.command));
        EXPECT_EQ(w.status(), c.status);
    }
    // The keys worked as commands and did not enter their letters into the box.
    EXPECT_EQ(w.txtDsplyMssgs->toPlainText(), shown);

    // Clear asks first; Cancel keeps the box.
    ts.dialogs.answer(Answer::Cancel, QStringLiteral("This will purge all info from the MessageBox."));
    // With Shift the key does the same as without it, as the later press of plain C shows.
    QTest::keyClick(w.txtDsplyMssgs, Qt::Key_C, Qt::ShiftModifier);
    EXPECT_EQ(w.txtDsplyMssgs->toPlainText(), shown);
    ts.dialogs.answer(Answer::Ok, QStringLiteral("This will purge all info from the MessageBox."));
    QTest::keyClick(w.txtDsplyMssgs, Qt::Key_C);
    EXPECT_EQ(w.txtDsplyMssgs->toPlainText(), QString());
    EXPECT_EQ(ts.dialogs.transcript().last().title, QStringLiteral("-----ARE YOU SURE-----"));
}

TEST_F(AnsweringServiceWindowTest, TheMenuShowsItsHelpBoxBeforeTheWindow)
{
    cs.install();
    ts.dialogs.answer(Answer::Ok, QStringLiteral("It's easy with Wrenfield to directly receive messages"));
    ASSERT_NE(cs.main->menuItem(QStringLiteral("mnuAnsSrvc")), nullptr);
    ASSERT_TRUE(cs.main->menuItem(QStringLiteral("mnuAnsSrvc"))->isEnabled());
    cs.main->menuItem(QStringLiteral("mnuAnsSrvc"))->trigger();
    // Waits until the window is there and has a status, for at most 20 rounds.
    for (int i = 0; i < 20 && (!window() || window()->status().isEmpty()); ++i)
        QApplication::processEvents();
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(ts.dialogs.transcript().first().title, QStringLiteral("Receive Messages From Answering Service (Alt-R)"));
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->status(), st::PortOpen);

    // Every use of the menu item shows the help box, also with the window loaded.
    frmCmmnctns* loaded = window();
    ts.dialogs.answer(Answer::Ok, QStringLiteral("It's easy with Wrenfield to directly receive messages"));
    cs.main->menuItem(QStringLiteral("mnuAnsSrvc"))->trigger();
    QApplication::processEvents();
    EXPECT_EQ(ts.dialogs.pending(), 0);
    // One help box for each use of the menu item and no other dialog; the second use keeps the
    // window that was already loaded.
    EXPECT_EQ(ts.dialogs.transcript().size(), 2);
    EXPECT_EQ(ts.dialogs.transcript().last().title, QStringLiteral("Receive Messages From Answering Service (Alt-R)"));
    EXPECT_EQ(window(), loaded);
}

TEST_F(AnsweringServiceWindowTest, PrintPrintsTheWholeBoxOnThePrinterOfItsContext)
{
    frmCmmnctns& w = open(0);
    QString text;
    // More than seven print pieces of 2280 characters (15960), so text beyond the seventh must be
    // printed too.
    for (int i = 0; text.size() < 16500; ++i)
        text += QStringLiteral("Message line %1 of the night's calls\n").arg(i);
    text.chop(1);
    w.txtDsplyMssgs->setPlainText(text);
    const auto print = [&](bool okay) {
        // Set before the key is pressed, because the printer dialog is expected to open while the
        // key is handled. The timer fires once events run and presses the dialog's button from
        // there.
        QTimer::singleShot(0, [okay] {
            auto* dialog = qobject_cast<frmSetPrinter*>(Form::findLoaded(QStringLiteral("frmSetPrinter")));
            ASSERT_NE(dialog, nullptr);
            QTest::mouseClick(okay ? dialog->cmdOK : dialog->cmdCancel, Qt::LeftButton);
        });
        QTest::keyClick(w.txtDsplyMssgs, Qt::Key_P);
        QApplication::processEvents();
    };
    // Cancelling the printer dialog must not start a document.
    print(false);
    EXPECT_TRUE(ts.printing.documents().isEmpty());
    print(true);
    ASSERT_EQ(ts.printing.documents().size(), 1);
    const test::RecordedDocument& doc = *ts.printing.last();
    EXPECT_TRUE(doc.ended);
    QString printed;
    for (const auto& item : doc.texts())
        printed += item.text;
    EXPECT_EQ(printed, QString(text).remove(QLatin1Char('\n')));
    EXPECT_GT(doc.pageCount(), 1);
    // The printer chosen in the dialog is kept under the name of this print context.
    EXPECT_TRUE(ts.readFile(ts.localDataFolder() + QStringLiteral("/printers")).contains("PrintMessagesFromService"));
}

} // namespace
} // namespace wf
