/*
 * Runs the mail pages of the technician report window through real key and mouse events at two
 * office desks, and checks both the widgets and the files left on disk. Each desk pairs a test
 * station with its own main window, and the second station is built from the first, so a message
 * one desk sends lands in a folder the other reads. A test usually seeds the mail folder, opens
 * the window with Ctrl+F12, acts through whatever widget has the focus, and compares file names,
 * contents and modes. The last tests watch the send and discard animations with timers that fire
 * while the operation is still running.
 */
#include "shell/ui/textbox.h"
#include "core/station.h"
#include "jobs/techmail.h"
#include "jobs/ui/frmtechreport.h"
#include "platform/dialogs.h"
#include "platform/ui/keys.h"
#include "program/ui/frmmdimenu.h"
#include "shell/ui/frmsetprinter.h"
#include "support/test_station.h"
#include "techmail_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::FillMailStaff;
using test::TestStation;

// Must agree with the clock the desks are fixed at, 12/16/2026 at 9:05. The page labels, the
// stored copies and the printout are all compared with this text.
const QString DateLine = QStringLiteral("Date: Wednesday, 12/16/2026, 9:05 am");

// One office station with its main window and technician window.
struct Desk {
    // The station is only referenced, so it must outlive the desk. The clock is fixed before any
    // window exists, so the window never sees another date.
    Desk(TestStation& test, int desk)
        : t(test)
        , s(test.station())
    {
        FillMailStaff(s, desk);
        t.clock.setFixed(QDateTime(QDate(2026, 12, 16), QTime(9, 5)));
        main = std::make_unique<frmMDIMenu>(t.env, t.installFolder());
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        InstallTechReport(*main, s);
    }
    ~Desk()
    {
        // The window goes first, then the deletions Qt has put off are carried out at once. No
        // event loop is running here to do that, so objects released with deleteLater would
        // otherwise linger into the next test.
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    frmTechReport* window() const
    {
        // The list of loaded forms covers the whole process, including the other desk's. Comparing
        // the top-level window picks out this desk's form, and a form already unloaded but not yet
        // destroyed is passed over.
        for (Form* form : Form::loadedForms())
            if (auto* tech = qobject_cast<frmTechReport*>(form); tech && !tech->isUnloaded() && tech->window() == main.get())
                return tech;
        return nullptr;
    }
    QWidget* focused() const
    {
        // Focus belongs to the application, not to a desk. When it is in the other desk's window
        // or nowhere, the keys go to this desk's main window instead of leaking across.
        QWidget* w = QApplication::focusWidget();
        return w && w->window() == main.get() ? w : main.get();
    }
    // Ctrl+F12: the window opened on the desk's mail.
    frmTechReport* openForMail()
    {
        // The other desk's window keeps the application's focus offscreen: let it go.
        if (QWidget* elsewhere = QApplication::focusWidget(); elsewhere && elsewhere->window() != main.get())
            elsewhere->clearFocus();
        main->activateWindow();
        // The result is null if the key opened no technician window, so callers check it before
        // use.
        QTest::keyClick(focused(), Qt::Key_F12, Qt::ControlModifier);
        QApplication::processEvents();
        return window();
    }
    void alt(Qt::Key key) { QTest::keyClick(focused(), key, Qt::AltModifier); }
    void type(const QString& text) { QTest::keyClicks(focused(), text); }
    void press(Qt::Key key) { QTest::keyClick(focused(), key); }

    TestStation& t;
    Station& s;
    std::unique_ptr<frmMDIMenu> main;
};

// Member order matters: the desks are declared after the stations they refer to, so they are
// destroyed before them. The second station takes the first as its argument, and files written
// through the first one's mail folder show up as mail at the ann desk.
class TechMailPage : public ::testing::Test {
protected:
    TestStation first;
    TestStation second{first};
    Desk gail{first, 1};
    Desk ann{second, 2};

    // Plants a message without going through the compose page. Only the date and the text go into
    // the content; sender and recipient are carried by the file name, as in GRtoAL.001. The
    // assertion ends this helper alone on failure, not the test that called it.
    void put(const QString& name, const QString& text)
    {
        QFile out(first.emailFolder() + QLatin1Char('/') + name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(MailFileContent(DateLine, text));
    }
    // Sorted by name, so the lists the tests expect must be written in name order, whatever order
    // the files were created in.
    QStringList emailNames() const { return QDir(first.emailFolder()).entryList(QDir::Files, QDir::Name); }
    // Gail's compose page, opened on an empty mailbox, with the To box typed.
    frmTechReport* composeAt(Desk& desk, const QString& to)
    {
        // The desk's own mailbox must be empty, because waiting mail would open the window in a
        // reading mode instead. Mail addressed to others does not matter.
        frmTechReport* w = desk.openForMail();
        EXPECT_NE(w, nullptr);
        // Google Test's fatal assertions need a function returning void, so a missing window is
        // reported with EXPECT and handed back as null for the caller to assert on.
        if (!w)
            return nullptr;
        EXPECT_TRUE(w->InMode(techmode::MakeMail)) << qPrintable(w->CurrentMode);
        EXPECT_EQ(w->focusWidget(), w->txtTo);
        desk.type(to);
        return w;
    }
};

// Follows one message from typing to reading. The text deliberately holds quotes, commas and a
// quote-comma-quote run, which must come back exactly as typed. Initials typed in lower case are
// accepted and appear as AL in the file name.
TEST_F(TechMailPage, MailSentAtOneDeskIsReadAtAnotherUnchanged)
{
    frmTechReport* w = composeAt(gail, QStringLiteral("al"));
    ASSERT_NE(w, nullptr);
    // Complete initials open the page: the To box locked, the text taking the typing.
    EXPECT_TRUE(w->txtTo->isReadOnly());
    EXPECT_EQ(w->focusWidget(), w->txtMail);
    EXPECT_FALSE(w->lblInstrct->isVisible());
    EXPECT_EQ(w->lblFrom->text(), QStringLiteral("From: GR"));
    EXPECT_EQ(w->lblDate->text(), DateLine);
    // Send stays hidden while the text is empty and appears once something has been typed.
    EXPECT_FALSE(w->cmdSend->isVisible());
    gail.type(QStringLiteral("He said \"the part, \",\" the one\","));
    gail.press(Qt::Key_Return);
    gail.type(QStringLiteral("then \"left\""));
    EXPECT_TRUE(w->cmdSend->isVisible());
    EXPECT_TRUE(w->cmdPrint->isVisible());
    gail.alt(Qt::Key_S);
    EXPECT_FALSE(w->MailPageShowing());
    EXPECT_EQ(emailNames(), QStringList{QStringLiteral("GRtoAL.001")});
    // The sender's copy is named from the date plus a running number, 12/16/26 giving 121626.001.
    // It holds the header lines as plain text and ends with a line break that the message itself
    // does not have.
    EXPECT_EQ(first.readFile(first.oldMailFolder() + QStringLiteral("/121626.001")),
              QByteArray("From: GR\r\nTo: AL\r\nDate: Wednesday, 12/16/2026, 9:05 am\r\n"
                         "He said \"the part, \",\" the one\",\r\nthen \"left\"\r\n"));

    frmTechReport* r = ann.openForMail();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->InMode(techmode::ReadOfficeMail)) << qPrintable(r->CurrentMode);
    EXPECT_EQ(r->MailText(), QStringLiteral("He said \"the part, \",\" the one\",\r\nthen \"left\""));
    EXPECT_EQ(r->lblFrom->text(), QStringLiteral("From: GR"));
    EXPECT_EQ(r->txtTo->text(), QStringLiteral("AL"));
    EXPECT_EQ(r->lblDate->text(), DateLine);
    EXPECT_EQ(r->caption(), QStringLiteral("E-Mail to Ann, 1 of 1"));
    EXPECT_FALSE(r->cmdNext->isVisible());
}

// With 001 and 003 taken, the new message gets 002: the lowest free number is used, not one past
// the highest.
TEST_F(TechMailPage, TheNextNumberFillsTheGap)
{
    put(QStringLiteral("GRtoRW.001"), QStringLiteral("one"));
    put(QStringLiteral("GRtoRW.003"), QStringLiteral("three"));
    frmTechReport* w = composeAt(gail, QStringLiteral("RW"));
    ASSERT_NE(w, nullptr);
    gail.type(QStringLiteral("two"));
    QTest::mouseClick(w->cmdSend, Qt::LeftButton);
    // The extra parentheses keep the preprocessor from splitting the braced list into several
    // macro arguments at its commas.
    EXPECT_EQ(emailNames(), (QStringList{"GRtoRW.001", "GRtoRW.002", "GRtoRW.003"}));
    EXPECT_EQ(ReadMailFile(first.emailFolder() + QStringLiteral("/GRtoRW.002")).text, QStringLiteral("two"));
}

TEST_F(TechMailPage, TheNextItemWalksToTheEndAndBack)
{
    put(QStringLiteral("GRtoAL.001"), QStringLiteral("first"));
    put(QStringLiteral("GRtoAL.002"), QStringLiteral("second"));
    put(QStringLiteral("RWtoALAT.001"), QStringLiteral("third"));
    frmTechReport* r = ann.openForMail();
    ASSERT_NE(r, nullptr);
    // Starts with the item shown on opening, so five key presses give six entries. The direction
    // turns at the last item and again at the first: 1, 2, 3, 2, 1, 2.
    QList<int> walked = {r->MailIndex};
    EXPECT_EQ(r->focusWidget(), r->cmdNext);
    EXPECT_EQ(r->cmdNext->text(), QStringLiteral("Read &Next following item"));
    for (int i = 0; i < 5; ++i) {
        ann.alt(Qt::Key_N);
        walked.append(r->MailIndex);
        // Reached once, on the second press. At the end of the list the button's wording changes
        // to the preceding item, and the AT after the recipient's initials in the file name is
        // shown as the whole group.
        if (r->MailIndex == 3) {
            EXPECT_EQ(r->MailText(), QStringLiteral("third"));
            EXPECT_EQ(r->txtTo->text(), QStringLiteral("All technicians"));
            EXPECT_EQ(r->lblFrom->text(), QStringLiteral("From: RW"));
            EXPECT_EQ(r->cmdNext->text(), QStringLiteral("Read &Next preceding item"));
            EXPECT_EQ(r->caption(), QStringLiteral("E-Mail to Ann, 3 of 3"));
        }
    }
    EXPECT_EQ(walked, (QList<int>{1, 2, 3, 2, 1, 2}));
}

TEST_F(TechMailPage, AReplyQuotesTheMessageAndGoesToItsSender)
{
    // 201 characters, with the letter changing at 150 so that a cut in the wrong place shows up.
    // The quote keeps the first 184, that is 150 a's and 34 b's, and the added dots bring it to
    // 190.
    const QString text = QString(150, QLatin1Char('a')) + QString(51, QLatin1Char('b'));
    put(QStringLiteral("GRtoAL.001"), text);
    frmTechReport* r = ann.openForMail();
    ASSERT_NE(r, nullptr);
    ann.alt(Qt::Key_R);
    ASSERT_TRUE(r->InMode(techmode::EmailReply)) << qPrintable(r->CurrentMode);
    EXPECT_EQ(r->caption(), QStringLiteral("Composing E-mail reply"));
    EXPECT_EQ(r->txtTo->text(), QStringLiteral("GR"));
    EXPECT_TRUE(r->txtTo->isReadOnly());
    EXPECT_EQ(r->lblFrom->text(), QStringLiteral("From: AL"));
    const QString quote = text.left(184) + QStringLiteral(" . . .");
    EXPECT_EQ(r->MailText(), MailReplyOpening(quote));
    EXPECT_TRUE(r->cmdSend->isVisible());
    ann.type(QStringLiteral("Done."));
    ann.alt(Qt::Key_S);
    // Back on the item read, from the unchanged list.
    EXPECT_TRUE(r->InMode(techmode::ReadOfficeMail)) << qPrintable(r->CurrentMode);
    EXPECT_EQ(r->MailText(), text);
    // The file holds the quoted opening followed by what was typed, which shows that typing starts
    // after the quote and not in front of it.
    EXPECT_EQ(ReadMailFile(first.emailFolder() + QStringLiteral("/ALtoGR.001")).text,
              MailReplyOpening(quote) + QStringLiteral("Done."));

    // Esc while replying goes back to reading without a question.
    ann.alt(Qt::Key_R);
    ann.type(QStringLiteral("A reply long enough to be asked about."));
    ann.press(Qt::Key_Escape);
    EXPECT_TRUE(r->InMode(techmode::ReadOfficeMail));
    EXPECT_EQ(first.dialogs.pending(), 0);
}

// Discarding the second of two items falls back to the first, and with one item left there is
// nowhere to go, so Next is hidden. Discarding that one too ends reading and leaves the closing
// message.
TEST_F(TechMailPage, DiscardingTheLastItemLeavesTheMailPage)
{
    put(QStringLiteral("GRtoAL.001"), QStringLiteral("first"));
    put(QStringLiteral("RWtoAL.001"), QStringLiteral("second"));
    frmTechReport* r = ann.openForMail();
    ASSERT_NE(r, nullptr);
    ann.alt(Qt::Key_N);
    ASSERT_EQ(r->MailIndex, 2);
    ann.alt(Qt::Key_D);
    EXPECT_EQ(emailNames(), QStringList{QStringLiteral("GRtoAL.001")});
    EXPECT_EQ(r->MailIndex, 1);
    EXPECT_EQ(r->MailCount, 1);
    EXPECT_FALSE(r->cmdNext->isVisible());
    QTest::mouseClick(r->cmdToss, Qt::LeftButton);
    EXPECT_TRUE(emailNames().isEmpty());
    EXPECT_FALSE(r->MailPageShowing());
    EXPECT_FALSE(r->txtMail->isVisible());
    EXPECT_TRUE(r->InMode(techmode::AfterOfficeMail)) << qPrintable(r->CurrentMode);
    EXPECT_EQ(r->lblMsg->text(), QStringLiteral("Your mail is all disposed of, Ann.  Press any key to exit."));
}

TEST_F(TechMailPage, ADamagedFileIsShownAsSuchAndCanBeDiscarded)
{
    QFile out(first.emailFolder() + QStringLiteral("/GRtoAL.001"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // An opening quote that is never closed, so the content cannot be read as a message. Reply and
    // Print are withheld, which leaves Discard to take the focus.
    out.write("\"ab");
    out.close();
    frmTechReport* r = ann.openForMail();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->MailText(),
              QStringLiteral("This e-mail is damaged and cannot be shown.  Discard it to remove it from your mail."));
    EXPECT_FALSE(r->cmdReply->isVisible());
    EXPECT_FALSE(r->cmdPrint->isVisible());
    EXPECT_EQ(r->focusWidget(), r->cmdToss);
    // The mouse held on the button shows its key; letting go discards.
    QTest::mousePress(r->cmdToss, Qt::LeftButton);
    EXPECT_EQ(r->cmdToss->text(), QStringLiteral("Alt-D"));
    QTest::mouseRelease(r->cmdToss, Qt::LeftButton);
    EXPECT_EQ(r->cmdToss->text(), QStringLiteral("&Discard this e-mail"));
    EXPECT_TRUE(emailNames().isEmpty());
    EXPECT_TRUE(r->InMode(techmode::AfterOfficeMail));
}

// Covers the ways of addressing several people from the To box. One send writes a separate file
// for each recipient. None of the three sends is addressed to GR, so the mailbox at this desk
// stays empty and the compose page can be opened again each time.
TEST_F(TechMailPage, CtrlBuildsAListAndAltNamesAGroup)
{
    frmTechReport* w = composeAt(gail, QString());
    ASSERT_NE(w, nullptr);
    const QStringList help = w->lblInstrct->text().split(QStringLiteral("\r\n"));
    EXPECT_TRUE(w->lblInstrct->isVisible());
    // The sample recipient in the instructions is the fourth line. value() yields an empty string
    // if there are fewer lines, so the check fails instead of crashing.
    EXPECT_EQ(help.value(3), QStringLiteral("        'RW' . . . (Rob White)"));
    EXPECT_EQ(help.last(), QStringLiteral("including multiple specific recipients"));

    QWidget* to = w->txtTo;
    QTest::keyPress(to, Qt::Key_Control, Qt::ControlModifier);
    // Ctrl held down through the four letters: each pressed and let go with it.
    for (Qt::Key key : {Qt::Key_R, Qt::Key_W, Qt::Key_G, Qt::Key_S}) {
        // The events are built by hand because QTest::keyClick with a Ctrl modifier also releases
        // Ctrl after each letter, and letting go of Ctrl is what closes the list. The event text
        // is the control character a keyboard would send: R is the 18th letter, so code 18.
        QKeyEvent down(QEvent::KeyPress, key, Qt::ControlModifier, QString(QChar(key - Qt::Key_A + 1)));
        QApplication::sendEvent(to, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::ControlModifier, QString(QChar(key - Qt::Key_A + 1)));
        QApplication::sendEvent(to, &up);
    }
    // Letters are taken in pairs, so R, W, G, S becomes two sets of initials with a separator put
    // in between.
    EXPECT_EQ(w->txtTo->text(), QStringLiteral("RW, GS"));
    EXPECT_FALSE(w->txtTo->isReadOnly()) << "the page opens once Ctrl is let go";
    QTest::keyRelease(to, Qt::Key_Control);
    EXPECT_TRUE(w->txtTo->isReadOnly());
    gail.type(QStringLiteral("For both."));
    gail.alt(Qt::Key_S);
    EXPECT_EQ(emailNames(), (QStringList{"GRtoGS.001", "GRtoRW.001"}));

    w = composeAt(gail, QString());
    ASSERT_NE(w, nullptr);
    gail.alt(Qt::Key_A);
    EXPECT_EQ(w->txtTo->text(), QStringLiteral("A"));
    gail.alt(Qt::Key_T);
    EXPECT_EQ(w->txtTo->text(), QStringLiteral("All technicians"));
    EXPECT_TRUE(w->txtTo->isReadOnly());
    gail.type(QStringLiteral("All of you."));
    gail.alt(Qt::Key_S);
    // Group mail carries AT after the recipient's initials, so it is numbered apart from personal
    // mail: GRtoGSAT.001 sits beside GRtoGS.001 although both go to the same person.
    EXPECT_EQ(emailNames(), (QStringList{"GRtoGS.001", "GRtoGSAT.001", "GRtoRW.001", "GRtoRWAT.001"}));

    // The office's group reaches every desk but the sender's own.
    w = composeAt(gail, QString());
    ASSERT_NE(w, nullptr);
    gail.alt(Qt::Key_A);
    gail.alt(Qt::Key_O);
    EXPECT_EQ(w->txtTo->text(), QStringLiteral("All office personnel"));
    gail.type(QStringLiteral("Desks only."));
    gail.alt(Qt::Key_S);
    EXPECT_EQ(emailNames(), (QStringList{"GRtoALAO.001", "GRtoGS.001", "GRtoGSAT.001", "GRtoRW.001", "GRtoRWAT.001"}));
    // Number 003 for the third send of the day, although more files than that were delivered: one
    // copy is kept per send, not per recipient, and it names the group in its To line.
    EXPECT_EQ(first.readFile(first.oldMailFolder() + QStringLiteral("/121626.003")),
              QByteArray("From: GR\r\nTo: All office personnel\r\nDate: Wednesday, 12/16/2026, 9:05 am\r\nDesks only.\r\n"));
}

TEST_F(TechMailPage, AFullMailboxRefusesTheSendAndKeepsThePage)
{
    // Fills every number from 001 up to the limit. The files are empty, since it is their names
    // that occupy the numbers.
    for (int n = 1; n <= MaxMailNumber; ++n) {
        QFile out(first.emailFolder() + QStringLiteral("/GRtoAL.%1").arg(n, 3, 10, QLatin1Char('0')));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    }
    frmTechReport* w = composeAt(gail, QStringLiteral("AL"));
    ASSERT_NE(w, nullptr);
    gail.type(QStringLiteral("This text is longer than twenty-five characters."));
    first.dialogs.answer(Answer::Ok, QStringLiteral("AL already has 999 e-mails from GR waiting"));
    gail.alt(Qt::Key_S);
    // Nothing left pending means the prepared answer was used, so the refusal really was shown.
    // The refused send must also leave no copy in the old mail folder.
    EXPECT_EQ(first.dialogs.pending(), 0);
    EXPECT_TRUE(w->MailPageShowing());
    EXPECT_EQ(w->MailText(), QStringLiteral("This text is longer than twenty-five characters."));
    EXPECT_TRUE(QDir(first.oldMailFolder()).isEmpty());

    // Esc asks before the typed text is given up; No keeps it.
    first.dialogs.answer(Answer::No, QStringLiteral("Do you want to abandon your mail without sending it?"));
    gail.press(Qt::Key_Escape);
    EXPECT_TRUE(w->InMode(techmode::MakeMail));
    EXPECT_TRUE(w->txtMail->isVisible());
    first.dialogs.answer(Answer::Yes, QStringLiteral("Do you want to abandon your mail without sending it?"));
    gail.press(Qt::Key_Escape);
    EXPECT_EQ(first.dialogs.pending(), 0);
    EXPECT_FALSE(w->MailPageShowing());
    EXPECT_TRUE(w->InMode(techmode::NoMailOfficeGreeting)) << qPrintable(w->CurrentMode);
}

// The first line breaks after 55 characters, because the next word with its space would make 67,
// over the limit of 65. The remainder fits in 52, and the line break in the message still starts a
// line of its own.
TEST_F(TechMailPage, PrintingWrapsTheTextAtSixtyFiveCharacters)
{
    const QString text = QStringLiteral("Please bring the ") + QString(20, QLatin1Char('x')) +
                         QStringLiteral(" hose and the long replacement belts for the dryer at the Harper house.\r\nThanks");
    put(QStringLiteral("GRtoAL.001"), text);
    frmTechReport* r = ann.openForMail();
    ASSERT_NE(r, nullptr);
    // The print key does not return until the printer dialog is closed, so the timer that will
    // press OK must be running beforehand. It polls until the dialog is visible and then stops
    // itself, so OK is clicked once.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&poll] {
        auto* dialog = qobject_cast<frmSetPrinter*>(Form::findLoaded(QStringLiteral("frmSetPrinter")));
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    });
    poll.start();
    ann.alt(Qt::Key_P);
    ASSERT_EQ(second.printing.documents().size(), 1);
    QStringList lines;
    // Empty items are dropped and the rest trimmed, so the check covers the wording and the line
    // breaks but not the indentation.
    for (const auto& item : second.printing.last()->texts())
        if (!item.text.isEmpty())
            lines.append(item.text.trimmed());
    EXPECT_EQ(lines.mid(0, 3), (QStringList{"From: GR", "To: AL", DateLine}));
    EXPECT_EQ(lines.mid(3), (QStringList{"Please bring the xxxxxxxxxxxxxxxxxxxx hose and the long",
                                         "replacement belts for the dryer at the Harper house.", "Thanks"}));
    EXPECT_TRUE(second.printing.last()->ended);
}

// Only mail for the logged-in initials is counted: of the two files present one is his, and the
// other must survive his discard. The initials are set directly in place of a log-in, and the mail
// is counted before the reading mode is entered.
TEST_F(TechMailPage, ATechniciansMailboxIsHisOwnForTheSession)
{
    put(QStringLiteral("GRtoRW.001"), QStringLiteral("Call the office."));
    put(QStringLiteral("GRtoAL.001"), QStringLiteral("Not his."));
    gail.main->setZeriDudideMode(true);
    frmTechReport& w = TechReportFormOf(*gail.main, gail.s);
    w.Show();
    // The session's initials, as his log-in leaves them.
    w.LoggedTech = QStringLiteral("RW");
    gail.s.stations.StationInitials = QStringLiteral("RW");
    w.CountMail(gail.s.stations.StationInitials);
    ASSERT_EQ(w.MailCount, 1);
    w.EnterMode(QString::fromLatin1(techmode::ReadMail));
    EXPECT_EQ(w.caption(), QStringLiteral("E-Mail to Rob White, 1 of 1"));
    EXPECT_EQ(w.MailText(), QStringLiteral("Call the office."));
    EXPECT_EQ(w.txtTo->text(), QStringLiteral("RW"));
    QTest::keyClick(w.cmdReply, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(emailNames(), QStringList{QStringLiteral("GRtoAL.001")});
    // His emptied mailbox before any report leads on to the reports.
    EXPECT_TRUE(w.InMode(techmode::AnyKeyForReports)) << qPrintable(w.CurrentMode);
    EXPECT_FALSE(w.MailPageShowing());
}

// The animations' pace is measured once, a second after the window loads: the passes
// of the event loop during 5 ticks (here one a tick, the ticks being virtual).
TEST_F(TechMailPage, TheAnimationsArePacedByOneMeasurementASecondAfterLoading)
{
    frmTechReport* w = gail.openForMail();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->Timer1, nullptr);
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_EQ(w->Timer1->interval(), 1000);
    const qint64 before = first.ticks.elapsedTicks();
    // Called directly instead of waiting out the second. The timer is then inactive, so the
    // measurement is not repeated.
    w->Timer1_Timer();
    EXPECT_EQ(first.ticks.elapsedTicks() - before, 5);
    EXPECT_EQ(w->LoopsPerHalfSecond, 5);
    EXPECT_FALSE(w->Timer1->isActive());
}

// Sending draws the page's outline, folds its lower third up in 40-twip bands and its
// upper third down in 20-twip bands, and carries the folded letter past the shadow's
// right edge in 80-twip steps; then the page, its shadow, Send and Print are gone. A
// second send while the first one runs is ignored.
TEST_F(TechMailPage, SendingFoldsTheLetterAndCarriesItOff)
{
    frmTechReport* w = composeAt(gail, QStringLiteral("RW"));
    ASSERT_NE(w, nullptr);
    gail.type(QStringLiteral("On its way."));
    w->LoopsPerHalfSecond = 5;  // one pass of the event loop after each step of the send
    QList<QRect> seen;  // the folded letter's place at each pass, in pixels of 15 twips
    QTimer sampler;
    sampler.setInterval(0);
    // A zero-interval timer fires on each pass of the event loop, which the send keeps turning
    // while it animates. Only changed positions are recorded, and the smallest step, 20 twips or
    // 1.33 pixels, always moves at least one pixel, so no step is lost.
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (!w->shpFold->isVisible() || (!seen.isEmpty() && seen.last() == w->shpFold->geometry()))
            return;
        seen.append(w->shpFold->geometry());
        // Asks for a second send while the first is under way. If it were honoured, a second
        // message file would appear and the moves would come out of order.
        if (seen.size() == 2)
            w->cmdSend_Click();
    });
    sampler.start();
    gail.alt(Qt::Key_S);
    sampler.stop();

    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.first(), QRect(56, 12, 500, 432));
    int folded = 0;
    int turned = 0;
    int carried = 0;
    for (qsizetype i = 1; i < seen.size(); ++i) {
        const QRect& a = seen[i - 1];
        const QRect& b = seen[i];
        // Sorts each change into one of three moves and insists on their order: no turning or
        // carrying before the folding ends, and no carrying before the turning ends. The pixel
        // limits are the twip steps divided by 15 and rounded up: 40 gives 3, 20 gives 2, 80 gives
        // 6.
        if (b.left() == a.left() && b.top() == a.top() && b.height() < a.height()) {
            EXPECT_EQ(turned + carried, 0) << i;
            EXPECT_LE(a.height() - b.height(), 3) << i;
            ++folded;
        } else if (b.left() == a.left() && b.top() > a.top()) {
            EXPECT_EQ(carried, 0) << i;
            EXPECT_LE(b.top() - a.top(), 2) << i;
            ++turned;
        } else if (b.left() > a.left() && b.top() == a.top() && b.size() == a.size()) {
            EXPECT_LE(b.left() - a.left(), 6) << i;
            ++carried;
        } else {
            ADD_FAILURE() << "step " << i << " is none of the letter's moves";
        }
    }
    // The page is 432 pixels or 6480 twips high, so a third is 2160: 54 bands of 40, then 108
    // bands of 20, leaving 144 pixels. The 96 steps of 80 twips carry it 512 pixels, from 56 to
    // 568, past the edge at 564.
    EXPECT_EQ(folded, 54);
    EXPECT_EQ(turned, 108);
    EXPECT_EQ(carried, 96);
    EXPECT_EQ(seen.last().height(), 144);
    EXPECT_GE(seen.last().left(), 564);

    // The element type is spelled out so that pointers to different widget classes can share one
    // list.
    for (QWidget* gone : std::initializer_list<QWidget*>{w->shpFold, w->shpPage, w->shpShdw, w->cmdSend, w->cmdPrint})
        EXPECT_FALSE(gone->isVisible()) << gone->objectName().toStdString();
    EXPECT_EQ(emailNames(), QStringList{QStringLiteral("GRtoRW.001")});
    EXPECT_FALSE(w->SendOrDiscardBusy);
}

// Discarding draws a red bar along the page's right edge and, a tick later, wipes the
// page grey from the left in 250-twip steps; the page shows grey for one tick and the
// next item comes on white.
TEST_F(TechMailPage, DiscardingBarsAndWipesThePageGreyBeforeTheNextItem)
{
    put(QStringLiteral("GRtoAL.001"), QStringLiteral("first"));
    put(QStringLiteral("RWtoAL.001"), QStringLiteral("second"));
    frmTechReport* r = ann.openForMail();
    ASSERT_NE(r, nullptr);
    r->LoopsPerHalfSecond = 6;  // one pass of the event loop after each step of the discard
    // What is visible at the moment a tick passes, which separates the stages that last a tick
    // from the wipe, which runs between ticks.
    struct AtTick {
        bool bar;
        bool wiping;
        bool pageGrey;
        bool textShown;
    };
    QList<AtTick> atTicks;
    second.ticks.onTick = [&](qint64) {
        atTicks.append({r->shpBar->isVisible(), r->shpWipe->isVisible(),
                        r->shpPage->styleSheet().contains(QLatin1String("grey")), r->txtMail->isVisible()});
    };
    QList<int> wiped;  // the grey's width at each pass, in pixels
    QTimer sampler;
    sampler.setInterval(0);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (r->shpWipe->isVisible() && (wiped.isEmpty() || wiped.last() != r->shpWipe->width()))
            wiped.append(r->shpWipe->width());
    });
    sampler.start();
    ann.alt(Qt::Key_D);
    sampler.stop();
    // The station belongs to the fixture and outlives this function, while the callback refers to
    // local variables, so it must be removed before they go out of scope.
    second.ticks.onTick = {};

    // Exactly two ticks pass: one with the red bar up and the text already hidden, one with the
    // bar gone, the wipe finished and the page itself grey.
    ASSERT_EQ(atTicks.size(), 2);
    EXPECT_TRUE(atTicks[0].bar);
    EXPECT_FALSE(atTicks[0].wiping);
    EXPECT_FALSE(atTicks[0].pageGrey);
    EXPECT_FALSE(atTicks[0].textShown);
    EXPECT_FALSE(atTicks[1].bar);
    EXPECT_FALSE(atTicks[1].wiping);
    EXPECT_TRUE(atTicks[1].pageGrey);
    // The bar is 10 pixels wide and ends at 556, the page's right edge: 56 plus 500.
    EXPECT_EQ(r->shpBar->geometry(), QRect(546, 12, 10, 432));
    // Thirty steps of 250 twips make 7500, the page's full 500 pixels. One step is 16.67 pixels,
    // so neighbouring widths differ by 16 or 17, which is the range that 16.5 give or take 0.5
    // allows.
    ASSERT_EQ(wiped.size(), 30);
    for (qsizetype i = 1; i < wiped.size(); ++i)
        EXPECT_NEAR(wiped[i] - wiped[i - 1], 16.5, 0.5) << i;
    EXPECT_EQ(wiped.last(), 500);

    EXPECT_FALSE(r->shpPage->styleSheet().contains(QLatin1String("grey")));
    EXPECT_TRUE(r->shpPage->isVisible());
    EXPECT_EQ(r->MailText(), QStringLiteral("second"));
    EXPECT_EQ(emailNames(), QStringList{QStringLiteral("RWtoAL.001")});
}

} // namespace
} // namespace wf
