/*
 * Drives the technician window frmTechReport with key events on a test station and checks what it
 * shows and what it leaves on disk. The TechWindow fixture fills the station's tables, opens the
 * main window and installs the job windows on it; a test then enters technician mode, wakes the
 * window with a key at the logo, logs in and follows the session by mode and message text.
 * StationInitials is shared state: a log-in replaces it and leaving puts back what stood there.
 * Answers to message boxes are queued in t.dialogs before the step that raises the box, so the
 * order of those lines matters.
 */
#include "shell/ui/textbox.h"
#include "core/station.h"
#include "core/text.h"
#include "files/jobrecord.h"
#include "startup/techlogin.h"
#include "jobs/techsession.h"
#include "jobs/ui/frmtechreport.h"
#include "reports/ui/frmtimeclock.h"
#include "jobs/ui/frmwiparcrvw.h"
#include "jobs/ui/frmwipreport.h"
#include "jobs/ui/frmwipreview.h"
#include "platform/dialogs.h"
#include "platform/ui/keys.h"
#include "program/ui/frmmdilogo.h"
#include "program/ui/frmmdimenu.h"
#include "files/stockfiles.h"
#include "inventory/ui/frminvntry.h"
#include "shell/printer_answers.h"
#include "support/customer_dbase.h"
#include "support/recording_sound.h"
#include "support/test_station.h"
#include "wipreport_support.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::readScheduleFile;
using test::RecordingSound;
using test::reportScheduleLine;
using test::TestStation;
using test::writeScheduleFile;

const QString TechCreated = QStringLiteral("4/13/26 9:00 OF: Job created");
const QString TechAskInvoice = QStringLiteral("Enter the Invoice Number please.");
const QString TechJimsCode = QStringLiteral("4821");
const QString TechMissingLogo = QStringLiteral("Without this file, you'll have no Wrenfield logo.");

// Builds a job already dispatched, so that a technician can report on it. Only the invoice number
// and customer name differ from job to job.
JobRecord techJob(qint32 invoice, const QString& name)
{
    JobRecord job;
    job.InvoiceNumber = invoice;
    job.Status = DispatchedToTech;
    // Whole days count from 12/30/1899 and the fraction is the time of day: 46125 is 4/13/26 and
    // .375 of 24 hours is 9:00, the same moment TechCreated gives in the history.
    job.OriginDate = 46125.375;
    job.Desk = QStringLiteral("OF");
    job.CustomerName = name;
    job.History = TechCreated;
    return job;
}

// The source letter also settles the role: 'B' gives 'X', while 'A' and 'C' both give 'C'. The
// tests use 'C' entries to reach a job and a 'B' entry to reach an advisory.
CustomerDbaseEntry customer(const char* name, const char* address, const char* telephone, qint32 record,
                            char source = 'C')
{
    CustomerDbaseEntry entry;
    entry.Name = QString::fromLatin1(name);
    entry.Address = QString::fromLatin1(address);
    entry.Telephone = QString::fromLatin1(telephone);
    entry.RecordNumber = record;
    entry.Role = source == 'B' ? 'X' : 'C';
    entry.Source = source;
    return entry;
}

// Compares mode names without regard to case, for a stored mode such as PriorMode that InMode does
// not cover.
bool isModeName(const QString& mode, const char* name)
{
    return mode.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Gives each test a fresh station with one person at the desk (AL) and two technicians, of whom
// only JS has a code. Tests that need a code for AB must save one themselves.
class TechWindow : public ::testing::Test {
protected:
    TechWindow()
    {
        // The count leaves out entry 0, the office's OF: two technicians stand at indexes 1 and 2,
        // so three entries are filled. OF is listed but must never be taken for a technician.
        s.techs.TechCount = 2;
        s.techs.TechInitials[0] = QStringLiteral("OF");
        s.techs.TechNames[0] = QStringLiteral("Unassigned");
        s.techs.TechInitials[1] = QStringLiteral("JS");
        s.techs.TechNames[1] = QStringLiteral("Jim Stone");
        s.techs.TechInitials[2] = QStringLiteral("AB");
        s.techs.TechNames[2] = QStringLiteral("Al Bates");
        // Stations are counted from 1 as well, so the only station is entry 1 and StationNumber
        // points at it.
        s.stations.StationCount = 1;
        s.stations.StationNames[1] = QStringLiteral("Ann Lee");
        s.stations.StationInitialsList[1] = QStringLiteral("AL");
        s.stations.StationNumber = 1;
        s.stations.StationInitials = QStringLiteral("AL");
        s.local.StationName = QStringLiteral("Ann Lee");
        // A few iterations keep the tests quick; the program stores the slow hash.
        EXPECT_EQ(SaveTechCode(s, QStringLiteral("JS"), TechJimsCode, 1000), TechCodeSave::Saved);
        main = std::make_unique<frmMDIMenu>(t.env, t.installFolder());
        main->show();
        // Keys are sent to the widget with the focus, so the window has to be on the screen before
        // a test starts typing.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        InstallWipReview(*main, s);
        InstallWipReport(*main, s);
        InstallWipArcReview(*main, s);
        // The tests never build a frmTechReport themselves. They press the keys a user would press
        // and then look the window up, so these installers must run before any test body.
        InstallTechReport(*main, s);
    }
    ~TechWindow() override
    {
        // The hook can hold a lambda over a test's local variables, which are gone by now. It is
        // emptied first so that no tick during the closing of the main window can call it.
        t.ticks.onTick = {};
        main.reset();
        // Runs the deletions that closed windows left pending while the station still exists,
        // since t is destroyed only after this body. Otherwise they would run during a later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Writes the records back to back with nothing before them, so the place in the list is the
    // record number counted from 1: the first job is what ReadJobRecord(s.catalogue, 1) returns.
    // An ASSERT that fails in a helper like this ends the helper, not the calling test.
    void writeJobs(const QList<JobRecord>& jobs)
    {
        QFile out(s.paths.WipFilePath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        for (const JobRecord& job : jobs)
            out.write(job.toRecord());
    }
    // Looks the window up anew at each call, because a key may have closed or replaced it. The
    // result is null when no such form is loaded, as with report() and archive() below.
    frmTechReport* tech() { return qobject_cast<frmTechReport*>(Form::findLoaded(QStringLiteral("frmTechReport"))); }
    frmWipReport* report() { return qobject_cast<frmWipReport*>(Form::findLoaded(QStringLiteral("frmWipReport"))); }
    frmWipArcRvw* archive() { return qobject_cast<frmWipArcRvw*>(Form::findLoaded(QStringLiteral("frmWipArcRvw"))); }
    // Keys go where the focus is, as with a real keyboard, so a test also proves that the window
    // moved the focus correctly. The main window takes them when no widget has the focus.
    QWidget* focused() { return QApplication::focusWidget() ? QApplication::focusWidget() : main.get(); }
    // Handling one event may post others, such as a focus change or a window opening, so the queue
    // is run several times before a test looks at the result.
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(focused(), key, modifiers);
        settle();
    }
    void type(const QString& text)
    {
        // The target is chosen once for the whole text. If the focus moves halfway, the remaining
        // letters still go to the first box, so initials and code need separate calls.
        QTest::keyClicks(focused(), text);
        settle();
    }
    // Without a window the message is empty and inMode is false, so a missing window shows up as a
    // failed check and not as a crash.
    QString message() { return tech() ? tech()->lblMsg->text() : QString(); }
    bool inMode(const char* mode) { return tech() && tech()->InMode(mode); }

    // Technician mode entered, the logo up and its first activation done.
    void enterTechMode()
    {
        // Queued ahead because the box about the logo file comes up while the mode is being
        // entered or the logo activated. Queued later, it would find no answer.
        t.dialogs.answer(Answer::Ok, TechMissingLogo);
        main->EnterZeriDudideMode();
        ASSERT_NE(main->logoWindow(), nullptr);
        main->logoWindow()->Form_Activate();
        ASSERT_TRUE(main->ZeriDudideMode());
    }
    // A key at the logo opens the window at the log-in.
    void keyAtLogo()
    {
        // The J only wakes the window and must not land in the entry box: the initials typed next
        // would then read JJS and match nobody.
        QTest::keyClick(main->logoWindow(), Qt::Key_J);
        settle();
        ASSERT_NE(tech(), nullptr);
        ASSERT_TRUE(tech()->isVisible());
        ASSERT_TRUE(inMode(techmode::GetTechID));
        ASSERT_EQ(message(), QStringLiteral("Please enter your tech code"));
    }
    // Needs an empty entry box in the GetTechID mode. Complete initials move the focus to the code
    // box by themselves, without Enter, so the second type() lands there and Enter submits the
    // code. After a refusal it can be called again at once, but initials left standing in the box
    // must be cleared first.
    void logIn(const QString& initials, const QString& code)
    {
        type(initials);
        type(code);
        press(Qt::Key_Return);
    }

    // The order counts: s refers to the station inside t, and members are destroyed in reverse, so
    // t outlives everything declared below it.
    TestStation t;
    Station& s = t.station();
    std::unique_ptr<frmMDIMenu> main;
    RecordingSound sound;
};

TEST_F(TechWindow, ATechnicianLogsInWithHisCodeReportsOnHisJobAndLeaves)
{
    writeJobs({techJob(1234, QStringLiteral("Harper, Ann"))});
    // The schedule line starts as W, waiting. The report has to turn it into D, which is checked
    // in the file further down.
    writeScheduleFile(s.paths.SchdListPath,
                      {reportScheduleLine(1234, QStringLiteral("JS"), QStringLiteral("19 WED 9-12"),
                                          QStringLiteral("W"))});
    // A temporary desk is in force when the technician mode begins.
    s.stations.StationInitials = QStringLiteral("TD");
    enterTechMode();
    keyAtLogo();
    frmTechReport* w = tech();
    EXPECT_EQ(w->caption(), QStringLiteral("Communications with, and reports from, Technicians"));
    EXPECT_EQ(w->width(), twipsToPixels(frmTechReport::FormWidth));
    EXPECT_EQ(w->height(), twipsToPixels(frmTechReport::FormHeight));
    EXPECT_TRUE(w->txtEnter->hasFocus());

    // His initials, typed in lower case, only ask for his code.
    type(QStringLiteral("js"));
    EXPECT_TRUE(w->LoggedTech.isEmpty());
    EXPECT_TRUE(inMode(techmode::GetTechID));
    EXPECT_EQ(message(), TechCodePrompt(QStringLiteral("Jim")));
    EXPECT_TRUE(w->txtCode->hasFocus());
    EXPECT_EQ(w->txtCode->echoMode(), QLineEdit::Password);
    // Initials alone change nothing at the station. TD gives way to JS only once the code is
    // accepted.
    EXPECT_EQ(s.stations.StationInitials, QStringLiteral("TD"));

    type(TechJimsCode);
    press(Qt::Key_Return);
    EXPECT_EQ(w->LoggedTech, QStringLiteral("JS"));
    EXPECT_EQ(s.stations.StationInitials, QStringLiteral("JS"));
    EXPECT_TRUE(inMode(techmode::AnyKeyForReports));
    EXPECT_EQ(message(), techtext::AnyKeyForReports(QStringLiteral("Jim"), false));
    EXPECT_TRUE(w->tmrLogOut->isActive());
    EXPECT_TRUE(w->cmdLookUp->isVisible());
    EXPECT_TRUE(w->cmdSeeMap->isVisible());
    // The restock list is offered; the time clock waits for its window.
    EXPECT_TRUE(w->cmdRstck->isVisible());
    EXPECT_TRUE(w->cmdRstck->isEnabled());
    EXPECT_FALSE(w->cmdClockInOut->isVisible());
    EXPECT_TRUE(w->cmdAnyKey->hasFocus());

    // Any key starts the report on his jobs.
    press(Qt::Key_Space);
    EXPECT_TRUE(inMode(techmode::InReports));
    EXPECT_TRUE(w->ReportsBegun);
    // The report switches the timer on while it asks for the invoice number.
    EXPECT_TRUE(w->tmrLogOut->isActive());
    frmWipReport* r = report();
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->isVisible());
    EXPECT_EQ(r->lblQuery->text(), TechAskInvoice);
    // The leading zero is typed on purpose: 01234 must find invoice 1234.
    type(QStringLiteral("01234"));
    press(Qt::Key_Return);
    ASSERT_EQ(r->lblQuery->text(), QStringLiteral("Is this the item?"));
    // The first Y confirms the item just shown, the second answers the question that follows it.
    press(Qt::Key_Y);
    press(Qt::Key_Y);
    // Three prompts in a row, each answer ended by Enter. Reaching the question about the job
    // being done shows that all three were accepted.
    for (const char* answer : {"9:00", "ns", "15"}) {
        type(QString::fromLatin1(answer));
        press(Qt::Key_Return);
    }
    ASSERT_EQ(r->lblQuery->text(), QStringLiteral("Is the job done?"));
    press(Qt::Key_N);
    // From here the results are read back from the files and not from the window, so the test
    // proves that the report was really stored.
    const QList<SchdListEntry> list = readScheduleFile(s.paths.SchdListPath);
    ASSERT_EQ(list.size(), 1);
    // A waiting line checked off no longer waits.
    EXPECT_EQ(list[0].Status, QStringLiteral("D"));
    s.catalogue.OpenJobsCurrentFile(false);
    const JobRecord job = ReadJobRecord(s.catalogue, 1);
    s.catalogue.CloseJobsCurrentFile();
    EXPECT_TRUE(TrimBlanks(job.History).contains(QStringLiteral(": JS arrvd")));
    EXPECT_EQ(job.Status, TechReportedNotDone);

    // Leaving the report comes back to a clean slate; Esc there ends the session.
    ASSERT_EQ(r->lblQuery->text(), TechAskInvoice);
    press(Qt::Key_Escape);
    settle();
    // Called by hand so that the window takes up the return from the report. The mode is
    // ReturningClean because the only schedule line for JS is now D; with lines still at W it
    // would be ReturningDirty, as in the idle test.
    w->Form_Activate();
    EXPECT_TRUE(inMode(techmode::ReturningClean));
    EXPECT_EQ(message(), techtext::ReturningClean(QStringLiteral("Jim"), 0));
    // Esc may delete the window, so w must not be used after it. The deletion can also still be
    // pending, which is why either a null pointer or an unloaded form counts as closed.
    QPointer<frmTechReport> closing(w);
    press(Qt::Key_Escape);
    EXPECT_TRUE(closing.isNull() || closing->isUnloaded());
    // TD was in force when technician mode began, so TD comes back and not AL, the station's usual
    // initials.
    EXPECT_EQ(s.stations.StationInitials, QStringLiteral("TD"));
    EXPECT_TRUE(main->ZeriDudideMode());
    // An answer still in the queue would mean that an expected message box never came up.
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// The any-key catcher holds the focus at "press any key" prompts and takes Enter, Space
// and a click, but draws nothing: its corner of the window shows only the background,
// never a stray sliver of a button.
TEST_F(TechWindow, TheAnyKeyCatcherLeavesItsCornerBlank)
{
    enterTechMode();
    keyAtLogo();
    frmTechReport* w = tech();
    type(QStringLiteral("js"));
    type(TechJimsCode);
    press(Qt::Key_Return);
    ASSERT_TRUE(inMode(techmode::AnyKeyForReports));
    ASSERT_TRUE(w->cmdAnyKey->isVisible());
    ASSERT_TRUE(w->cmdAnyKey->hasFocus());
    const QImage picture = w->grab().toImage();
    const QColor back = w->palette().color(QPalette::Window);
    // The catcher's own area widened by two pixels on each side, so that a frame drawn just
    // outside it is caught too, then cut to the picture. A one-pixel catcher at 0,0 would give a
    // corner of 3 by 3 pixels.
    const QRect corner =
        QRect(w->cmdAnyKey->mapTo(w, QPoint(0, 0)), w->cmdAnyKey->size()).adjusted(-2, -2, 2, 2) & picture.rect();
    // With an empty corner the loops would count nothing and the check below would pass without
    // having looked at a pixel.
    ASSERT_FALSE(corner.isEmpty());
    int marked = 0;
    for (int y = corner.top(); y <= corner.bottom(); ++y)
        for (int x = corner.left(); x <= corner.right(); ++x)
            marked += picture.pixelColor(x, y) != back;
    EXPECT_EQ(marked, 0) << "of " << corner.width() * corner.height() << " pixels around the catcher";
    // It still answers a key.
    press(Qt::Key_Return);
    EXPECT_TRUE(inMode(techmode::InReports));
}

TEST_F(TechWindow, WrongCodesAreRefusedAndThreeInARowLockTheLogInForAMinute)
{
    enterTechMode();
    keyAtLogo();
    frmTechReport* w = tech();
    // Initials of nobody listed, and the office's, ask for no code.
    type(QStringLiteral("ZZ"));
    EXPECT_FALSE(w->txtCode->isVisible());
    // Initials that match nobody stay in the box, so the test clears them before the next try.
    w->txtEnter->setText(QString());
    type(QStringLiteral("OF"));
    EXPECT_FALSE(w->txtCode->isVisible());
    w->txtEnter->setText(QString());

    // A technician without a code cannot log in.
    logIn(QStringLiteral("AB"), QStringLiteral("1234"));
    EXPECT_TRUE(w->LoggedTech.isEmpty());
    EXPECT_EQ(message(), TechLoginMessage(TechLogin::NoCodeSet, QStringLiteral("AB"), 0));

    // The first two wrong codes ask again; the third says at once that the log-in is locked.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        logIn(QStringLiteral("JS"), QStringLiteral("4822"));
        EXPECT_TRUE(w->LoggedTech.isEmpty());
        EXPECT_TRUE(inMode(techmode::GetTechID));
        EXPECT_EQ(s.stations.StationInitials, QStringLiteral("AL"));
        EXPECT_EQ(message(), attempt < 3
                                 ? QStringLiteral("That code is not correct.  Please enter your tech code again")
                                 : QStringLiteral("Too many wrong codes.  The log-in is locked for 60 more seconds"));
    }
    // Four log-ins have been refused by now, the one for AB and three wrong codes for JS. ZZ and
    // OF never got as far as a code.
    EXPECT_EQ(sound.beeps, 4);
    // Locked: even the right code is refused until the minute is over.
    logIn(QStringLiteral("JS"), TechJimsCode);
    EXPECT_TRUE(w->LoggedTech.isEmpty());
    EXPECT_TRUE(message().startsWith(QStringLiteral("Too many wrong codes.")));
    // Moves the test clock, not real time, one second past the 60 the message announced.
    t.clock.advanceMilliseconds(61'000);
    logIn(QStringLiteral("JS"), TechJimsCode);
    EXPECT_EQ(w->LoggedTech, QStringLiteral("JS"));
    EXPECT_TRUE(inMode(techmode::AnyKeyForReports));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// What can never become a listed technician's initials is told at once with what the
// prompt takes (the personal code typed first, say), never repeating what was typed; the
// box keeps it and asks for no code, and the first letter of some technician's initials
// is waited on in silence.
TEST_F(TechWindow, WhatIsNotATechniciansInitialsIsToldWithWhatThePromptTakes)
{
    enterTechMode();
    keyAtLogo();
    frmTechReport* w = tech();
    // A single j or a may still become JS or AB, so nothing is said. Jim starts with the right
    // letter but can no longer become JS, and OF is in the table only as the office.
    const struct {
        const char* typed;
        bool told;
    } cases[] = {{"j", false}, {"a", false}, {"4701", true}, {"Jim", true}, {"ZZ", true}, {"OF", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        w->txtEnter->setText(QString());
        type(QString::fromLatin1(c.typed));
        EXPECT_FALSE(w->txtCode->isVisible());
        EXPECT_TRUE(w->LoggedTech.isEmpty());
        // Compared in upper case because only the letters matter here, not the case the box shows
        // them in.
        EXPECT_EQ(w->txtEnter->text().toUpper(), QString::fromLatin1(c.typed).toUpper()) << "the box keeps it";
        if (!c.told) {
            EXPECT_EQ(message(), QStringLiteral("Please enter your tech code"));
            continue;
        }
        EXPECT_TRUE(message().startsWith(QStringLiteral("What was typed is not a technician's initials")))
            << message().toStdString();
        // The search ignores case and looks inside words. For the entry OF this means the message
        // may not contain even the word "of", which matters to anyone rewording it.
        EXPECT_FALSE(message().contains(QString::fromLatin1(c.typed), Qt::CaseInsensitive)) << message().toStdString();
        // The examples in the message come from the station's technician table, in its order and
        // without the office's OF.
        EXPECT_TRUE(message().contains(QStringLiteral("your two initials (JS, AB)"))) << message().toStdString();
    }
    w->txtEnter->setText(QString());
    type(QStringLiteral("JS"));
    EXPECT_EQ(message(), TechCodePrompt(QStringLiteral("Jim")));
    EXPECT_TRUE(w->txtCode->hasFocus());
}

// F3 after a log-in: the printer asked for the technician's restock list; cancelled
// nothing prints and the timer stays off, chosen the inventory window, loaded unseen,
// prints the needs of his truck there.
TEST_F(TechWindow, F3PrintsTheLoggedInTechniciansRestockList)
{
    StockListRecord pump;
    pump.Oem = QStringLiteral("WP100");
    pump.Description = QStringLiteral("Drain pump");
    // Two pumps belong on the truck, and the single inventory unit below is located at JS. The
    // printed row must therefore say "has 1 of 2".
    pump.Trk = QStringLiteral("2");
    pump.Sto = QStringLiteral("4");
    StockListIndexRecord key;
    key.Key = QStringLiteral("WP100");
    key.Kind = QStringLiteral("Y");
    key.StockRecord = 1;
    InventoryListRecord unit;
    unit.Location = QStringLiteral("JS");
    unit.PartNumber = QStringLiteral("WP100");
    // The four stock files are written before the log-in, so they are in place when F3 loads the
    // inventory window. The journal is created empty.
    for (const auto& [path, bytes] : {std::pair{s.paths.StckListPath, pump.toRecord()},
                                      std::pair{s.paths.StckIndxPath, key.toRecord() + key.toRecord()},
                                      std::pair{s.paths.IListPath, unit.toRecord()},
                                      std::pair{s.paths.IJrnlPath, QByteArray()}}) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    enterTechMode();
    keyAtLogo();
    logIn(QStringLiteral("JS"), TechJimsCode);
    frmTechReport* w = tech();
    ASSERT_TRUE(inMode(techmode::AnyKeyForReports));
    ASSERT_TRUE(w->cmdRstck->isVisible());
    {
        // The prepared answers hold only inside this block, so the cancelled and the accepted
        // printing cannot use each other's. One caption recorded means the printer was asked for
        // once.
        test::PrinterAnswers cancel({test::PrinterAnswers::Cancel});
        press(Qt::Key_F3);
        EXPECT_EQ(cancel.pending(), 0);
        EXPECT_EQ(cancel.captions.size(), 1);
    }
    EXPECT_FALSE(w->tmrLogOut->isActive());
    EXPECT_TRUE(t.printing.documents().isEmpty());

    {
        test::PrinterAnswers okay({test::PrinterAnswers::Okay});
        // The offscreen platform hands the focus back to no window after the modal dialog.
        main->activateWindow();
        w->cmdAnyKey->setFocus();
        settle();
        press(Qt::Key_F3);
        EXPECT_EQ(okay.pending(), 0);
    }
    EXPECT_TRUE(w->tmrLogOut->isActive());
    ASSERT_EQ(t.printing.documents().size(), 1);
    const test::RecordedDocument& list = *t.printing.last();
    EXPECT_TRUE(list.ended);
    EXPECT_NE(list.findText(QStringLiteral("Items shown as needing restocked to Jim Stone as of 04/15/26")), nullptr);
    const test::DrawnItem* row = list.findText(QStringLiteral("has 1 of 2"));
    ASSERT_NE(row, nullptr);
    auto* inventory = qobject_cast<frmInvntry*>(Form::findLoaded(QStringLiteral("frmInvntry")));
    ASSERT_NE(inventory, nullptr);
    EXPECT_FALSE(inventory->isVisible());
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// What answers the blinking log-out request that four idle minutes bring up.
struct LogoutCase {
    const char* name;
    Qt::Key key;  // Qt::Key_unknown: nobody answers
    // The mode the window must be in afterwards, or the word "closed" when the session must have
    // ended at the logo.
    const char* after;
};

class TechWindowIdle : public TechWindow, public ::testing::WithParamInterface<LogoutCase> {};

TEST_P(TechWindowIdle, FourIdleMinutesInReturningDirtyBringTheBlinkingRequest)
{
    const LogoutCase c = GetParam();
    writeJobs({techJob(1234, QStringLiteral("Harper, Ann")), techJob(1240, QStringLiteral("Wells, Roy"))});
    writeScheduleFile(s.paths.SchdListPath,
                      {reportScheduleLine(1234, QStringLiteral("JS"), QStringLiteral("19 WED 9-12"), QStringLiteral("W")),
                       reportScheduleLine(1235, QStringLiteral("AB"), QStringLiteral("19 WED 9-12"), QStringLiteral("W")),
                       reportScheduleLine(1240, QStringLiteral("js"), QStringLiteral("20 THU 8-10"), QStringLiteral("w"))});
    enterTechMode();
    keyAtLogo();
    frmTechReport* w = tech();
    logIn(QStringLiteral("JS"), TechJimsCode);
    press(Qt::Key_Space);
    ASSERT_NE(report(), nullptr);
    // Leaves the report without entering anything, so both lines keep their waiting status and the
    // window comes back in ReturningDirty.
    press(Qt::Key_Escape);
    w->Form_Activate();
    ASSERT_TRUE(inMode(techmode::ReturningDirty));
    EXPECT_EQ(w->UnreportedCount, 2);
    // Both lines show the same customer name although the job record for 1240 has another, so the
    // name in this list is not taken from the job file.
    EXPECT_EQ(message(), QStringLiteral("Jim, the following items show no check-off indicating you've reported on "
                                        "them:\n\n1234 Harper, 19 WED 9-12\n1240 Harper, 20 THU 8-10\n\nPress any "
                                        "key to finish your report"));
    ASSERT_TRUE(w->tmrLogOut->isActive());

    // Each direct call of the timer's handler stands for one idle minute. Three only raise
    // IdleTicks; the fourth, further down, brings up the request.
    for (int minute = 1; minute <= 3; ++minute) {
        w->tmrLogOut_Timer();
        EXPECT_EQ(w->IdleTicks, minute);
        EXPECT_TRUE(inMode(techmode::ReturningDirty));
    }
    QList<bool> shown;
    QPointer<frmTechReport> window(w);
    // Must be in place before the fourth minute, because the blinking goes by ticks and the answer
    // is sent from inside this hook. Ticks in another mode, or after the window has gone, are
    // passed over.
    t.ticks.onTick = [&](qint64) {
        if (!window || !window->InMode(techmode::RequestLogout))
            return;
        shown << window->lblMsg->isVisible();
        // Acts at exactly the sixth tick. Later ticks make the list longer than 6, so the answer
        // is given once only.
        if (shown.size() != 6)
            return;
        if (c.key != Qt::Key_unknown) {
            QTest::keyClick(QApplication::focusWidget(), c.key);
        } else {
            // Four more minutes with nobody at the station.
            for (int minute = 0; minute < 4; ++minute)
                window->tmrLogOut_Timer();
        }
    };
    w->tmrLogOut_Timer();
    settle();
    t.ticks.onTick = {};
    ASSERT_GE(shown.size(), 6);
    // The message starts out visible and changes at each tick. Only the first six are compared, as
    // more ticks may follow before the request ends.
    EXPECT_EQ(shown.mid(0, 6), (QList<bool>{true, false, true, false, true, false}));
    // Wrapped so that the characters are compared; two plain char pointers would compare
    // addresses.
    if (QLatin1String(c.after) == QLatin1String("closed")) {
        EXPECT_TRUE(window.isNull() || window->isUnloaded());
        EXPECT_EQ(s.stations.StationInitials, QStringLiteral("AL"));
        EXPECT_TRUE(main->ZeriDudideMode());
        ASSERT_NE(main->logoWindow(), nullptr);
        EXPECT_TRUE(main->logoWindow()->isVisible());
    } else {
        ASSERT_FALSE(window.isNull());
        EXPECT_TRUE(window->InMode(c.after));
        // The sixth tick, at which the key was sent, found the message hidden, so it must have
        // been switched on again. In InReports the report window has taken over and the message
        // need not show.
        EXPECT_TRUE(window->lblMsg->isVisible() || window->InMode(techmode::InReports));
    }
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// The last argument makes each case's name part of the test name, so the names may hold only
// letters, digits and underscores, and no two may be alike.
INSTANTIATE_TEST_SUITE_P(Answers, TechWindowIdle,
                         ::testing::Values(LogoutCase{"EscReturnsToTheList", Qt::Key_Escape, techmode::ReturningDirty},
                                           LogoutCase{"AnyOtherKeyReportsAfresh", Qt::Key_K, techmode::InReports},
                                           LogoutCase{"UnansweredReturnsToTheLogo", Qt::Key_unknown, "closed"}),
                         [](const ::testing::TestParamInfo<LogoutCase>& info) { return info.param.name; });

TEST_F(TechWindow, OfficeFunctionKeysReachTheDispatcherButNotInTechnicianMode)
{
    int f6 = 0;
    // Counts how often F6 reaches the main window's key dispatcher. The count must rise once in
    // office use and then stay at 1 in technician mode.
    main->globalKeys().registerFunctionKey(vk::F6, 0, [&f6] { ++f6; });
    main->activateWindow();
    press(Qt::Key_F12, Qt::AltModifier);
    frmTechReport* w = tech();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(inMode(techmode::NoMailOfficeGreeting));
    EXPECT_EQ(message(), techtext::NoMailOfficeGreeting(QStringLiteral("Ann")));
    EXPECT_TRUE(w->cmdLookUp->isVisible());
    EXPECT_FALSE(w->cmdSeeMap->isVisible());
    // Puts the focus on the window itself, so that F6 has to pass through it to reach the
    // dispatcher.
    w->setFocus();
    press(Qt::Key_F6);
    EXPECT_EQ(f6, 1);
    QPointer<frmTechReport> closing(w);
    press(Qt::Key_Escape);
    EXPECT_TRUE(closing.isNull() || closing->isUnloaded());

    // Ctrl+F12 with no mail waiting lands on the compose page.
    main->activateWindow();
    press(Qt::Key_F12, Qt::ControlModifier);
    ASSERT_NE(tech(), nullptr);
    EXPECT_TRUE(inMode(techmode::MakeMail));
    EXPECT_TRUE(isModeName(tech()->PriorMode, techmode::NoMailOfficeGreeting));
    // Ends the office session first. keyAtLogo expects the key at the logo to open the window at
    // the log-in and not in a mail mode.
    tech()->Unload();
    settle();

    enterTechMode();
    keyAtLogo();
    logIn(QStringLiteral("JS"), TechJimsCode);
    ASSERT_TRUE(inMode(techmode::AnyKeyForReports));
    // Sent straight to the technician window, whatever has the focus, so the unchanged count shows
    // that this window keeps the key to itself.
    QTest::keyClick(tech(), Qt::Key_F6);
    settle();
    EXPECT_EQ(f6, 1);
    EXPECT_TRUE(inMode(techmode::AnyKeyForReports));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(TechWindow, TheAnimationPaceMeasurementEndsWhenTheWindowIsClosedMeanwhile)
{
    // The measurement runs the event loop for five ticks; a busy station can run the window's
    // close and deletion in those passes, and the measurement must end with the window.
    enterTechMode();
    keyAtLogo();
    QPointer<frmTechReport> w(tech());
    ASSERT_NE(w, nullptr);
    // A zero timer fires as soon as events are next processed, which happens inside the
    // measurement. The deletion is forced there and then, so the window is gone while its own
    // method is still running.
    QTimer::singleShot(0, main.get(), [w] {
        if (w)
            w->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    const qint64 before = t.ticks.elapsedTicks();
    w->Timer1_Timer();
    EXPECT_TRUE(w.isNull());
    // Fewer than five ticks shows that the measurement broke off early, and the tick source must
    // be switched off as well although the window no longer exists.
    EXPECT_LT(t.ticks.elapsedTicks() - before, 5);
    EXPECT_FALSE(t.ticks.isEnabled());
}

TEST_F(TechWindow, F12OpensTheLookupWhichListsAddressMatchesWhenNoNameMatches)
{
    writeJobs({techJob(1234, QStringLiteral("Harper, Ann")), techJob(1240, QStringLiteral("Wells, Roy"))});
    test::writeCustomerDatabase(
        s, {customer("HARPER ANN", "12 MAPLE ST", "555-0101", 1), customer("WELLS ROY", "40 MAPLE ST", "555-0177", 2),
            customer("MASON PAT", "9 ELM RD", "555-0300", 3, 'B')});
    main->activateWindow();
    press(Qt::Key_F12);
    frmTechReport* w = tech();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    EXPECT_TRUE(inMode(techmode::Lookup));
    EXPECT_EQ(message(), techtext::LookupPrompt());
    EXPECT_TRUE(w->txtEnter->hasFocus());

    // One character is too short to search on and only changes the prompt. The second makes "40",
    // with which just one address begins.
    type(QStringLiteral("4"));
    EXPECT_FALSE(w->lstDbase->isVisible());
    EXPECT_EQ(message(), techtext::LookupShortPrompt());
    type(QStringLiteral("0"));
    ASSERT_TRUE(w->lstDbase->isVisible());
    ASSERT_EQ(w->lstDbase->count(), 1);
    EXPECT_TRUE(w->lstDbase->item(0)->text().startsWith(QStringLiteral("WELLS ROY")));
    w->txtEnter->setText(QString());
    type(QStringLiteral("QQ"));
    EXPECT_FALSE(w->lstDbase->isVisible());
    EXPECT_EQ(message(), techtext::NoMatches());
    // No name begins with "12", an address does.
    w->txtEnter->setText(QString());
    type(QStringLiteral("12"));
    ASSERT_TRUE(w->lstDbase->isVisible());
    ASSERT_EQ(w->lstDbase->count(), 1);
    EXPECT_TRUE(w->lstDbase->item(0)->text().startsWith(QStringLiteral("HARPER ANN")));
    EXPECT_TRUE(message().isEmpty());
    // And the telephone index when neither a name nor an address does.
    w->txtEnter->setText(QString());
    // Only 555-0300 begins this way; the other two numbers start with 555-01.
    type(QStringLiteral("555-03"));
    ASSERT_EQ(w->lstDbase->count(), 1);
    EXPECT_TRUE(w->lstDbase->item(0)->text().startsWith(QStringLiteral("MASON PAT")));

    // F1 goes into the list on its first line: that job shows below the window.
    w->txtEnter->setText(QString());
    type(QStringLiteral("MA"));
    ASSERT_EQ(w->lstDbase->count(), 1);
    w->txtEnter->setText(QString());
    type(QStringLiteral("HA"));
    press(Qt::Key_F1);
    EXPECT_TRUE(w->lstDbase->hasFocus());
    ASSERT_NE(archive(), nullptr);
    EXPECT_TRUE(archive()->isVisible());
    EXPECT_TRUE(archive()->ShowingRequest);
    // The line chosen carries record number 1, and the first record written by writeJobs is
    // invoice 1234.
    EXPECT_EQ(archive()->DspldInvNmbr, 1234);
    // The job must stand 5140 twips below the top of this window. The tolerance of 15 is one pixel
    // at 96 dots per inch, which allows for rounding.
    EXPECT_NEAR(archive()->Top(), w->Top() + 5140, 15);
    EXPECT_TRUE(w->cmdPrintJob->isVisible());
    // P prints the job's history through the archive window, the list keeping the focus.
    t.dialogs.answerOption(0, QStringLiteral("In what manner do you wish to print this item?"));
    press(Qt::Key_P);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_TRUE(w->lstDbase->hasFocus());
    EXPECT_EQ(w->lstDbase->currentRow(), 0);
    press(Qt::Key_F1);
    EXPECT_TRUE(w->txtEnter->hasFocus());

    // Esc closes the job, then the list, then the window.
    press(Qt::Key_Escape);
    EXPECT_TRUE(archive() == nullptr || !archive()->isVisible());
    EXPECT_TRUE(w->lstDbase->isVisible());
    EXPECT_FALSE(w->cmdPrintJob->isVisible());
    EXPECT_TRUE(w->txtEnter->hasFocus());
    press(Qt::Key_Escape);
    EXPECT_FALSE(w->lstDbase->isVisible());
    // The second Esc leaves the lookup for the greeting but keeps the window open; only the third
    // closes it.
    EXPECT_TRUE(inMode(techmode::NoMailOfficeGreeting));
    QPointer<frmTechReport> closing(w);
    press(Qt::Key_Escape);
    EXPECT_TRUE(closing.isNull() || closing->isUnloaded());
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(TechWindow, ChoosingTheOverflowLineBeepsAndAnAdvisoryHidesThePrintButton)
{
    std::vector<CustomerDbaseEntry> many;
    // There must be more equal names than MaxMatchLines, or the overflow line never appears.
    // Raising that limit to 53 or beyond means adding entries here.
    for (int i = 0; i < 53; ++i)
        many.push_back(customer("SMITH", "1 OAK ST", "555-1000", i + 1, 'A'));
    many.push_back(customer("SMYTHE", "2 OAK ST", "555-2000", 4, 'B'));
    test::writeCustomerDatabase(s, many);
    main->activateWindow();
    press(Qt::Key_F12);
    frmTechReport* w = tech();
    ASSERT_NE(w, nullptr);
    type(QStringLiteral("SMITH"));
    ASSERT_EQ(w->lstDbase->count(), MaxMatchLines + 1);
    EXPECT_EQ(w->lstDbase->item(MaxMatchLines)->text(), TooManyMatchesLine());
    // The rows count from 0, so the index MaxMatchLines is the extra line behind the last real
    // match. It stands for no customer: choosing it beeps and offers nothing to print.
    w->lstDbase->setCurrentRow(MaxMatchLines);
    EXPECT_EQ(sound.beeps, 1);
    EXPECT_FALSE(w->cmdPrintJob->isVisible());

    w->txtEnter->setText(QString());
    type(QStringLiteral("SMY"));
    ASSERT_EQ(w->lstDbase->count(), 1);
    // The advisory window is asked for the line's record (the fixture has no advisories).
    t.dialogs.answer(Answer::Ok, QStringLiteral("There is no advisory number 4"));
    w->lstDbase->setCurrentRow(0);
    EXPECT_FALSE(w->cmdPrintJob->isVisible());
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// Needs no window or station, since these functions build their text from the arguments alone. The
// counts 1, 2 and 3 cover both wordings.
TEST(TechTexts, TheCountsPickTheSingularOrThePlural)
{
    EXPECT_TRUE(techtext::AnyKeyForTechMail(QStringLiteral("Jim"), 1).contains(QStringLiteral("You have 1 item of mail")));
    EXPECT_TRUE(techtext::AnyKeyForTechMail(QStringLiteral("Jim"), 3).contains(QStringLiteral("You have 3 items of mail")));
    const QList<UnreportedDispatch> one{{QStringLiteral("1234"), QStringLiteral("Harper"), QStringLiteral("19 WED 9-12")}};
    EXPECT_EQ(techtext::ReturningDirty(QStringLiteral("Jim"), one, 1),
              QStringLiteral("Jim, the following item shows no check-off indicating you've reported on it:\n\n1234 "
                             "Harper, 19 WED 9-12\n\nPress any key to finish your report"));
    // Only the first sentence changes with the count. The next begins with "It is" in both cases,
    // as it speaks of the mail and not of the items.
    EXPECT_TRUE(techtext::LeavingWithMail(QStringLiteral("Jim"), 1).startsWith(
        QStringLiteral("Jim, there is still an item of mail on your desk.  It is")));
    EXPECT_TRUE(techtext::LeavingWithMail(QStringLiteral("Jim"), 2).startsWith(
        QStringLiteral("Jim, there are still 2 items of mail on your desk.  It is")));
}


TEST_F(TechWindow, OnlyATechnicianPaidByTheHourIsOfferedTheTimeClock)
{
    // Lines are found by the technician's full name, and the second field tells who is paid by the
    // hour. The person at the desk is hourly too, so the check on IntlsOfPrsn below is what shows
    // whose clock was opened.
    QFile rates(s.paths.ErngsRtPath);
    ASSERT_TRUE(rates.open(QIODevice::WriteOnly));
    rates.write("Jim Stone, hourly, 15, , , , , , \r\nAnn Lee, Hourly, 12, , , , , , \r\n"
                "Al Bates, , , CmmOnly, .1, .1, .1, .1, N\r\n");
    // Closed now so that the whole text is on disk before a log-in reads it.
    rates.close();
    EXPECT_EQ(SaveTechCode(s, QStringLiteral("AB"), QStringLiteral("7777"), 1000), TechCodeSave::Saved);
    enterTechMode();
    struct Case {
        const char* initials;
        const char* code;
        bool hourly;
    };
    for (const Case& c : {Case{"js", "4821", true}, Case{"ab", "7777", false}}) {
        SCOPED_TRACE(c.initials);
        // The first pass finds no window and opens it from the logo. The second may find it still
        // open, and is then put back to the log-in by EnterMode below.
        if (!tech() || !tech()->isVisible())
            keyAtLogo();
        frmTechReport* w = tech();
        ASSERT_NE(w, nullptr);
        if (!w->InMode(techmode::GetTechID))
            w->EnterMode(QString::fromLatin1(techmode::GetTechID));
        logIn(QString::fromLatin1(c.initials), QString::fromLatin1(c.code));
        ASSERT_EQ(w->LoggedTech, QString::fromLatin1(c.initials).toUpper());
        EXPECT_EQ(w->PaidHourly, c.hourly);
        EXPECT_EQ(w->cmdClockInOut->isVisible(), c.hourly);
        // F5 opens the time clock for the technician logged in, not the station's person.
        press(Qt::Key_F5);
        auto* clock = qobject_cast<frmTimeClock*>(Form::findLoaded(QStringLiteral("frmTimeClock")));
        EXPECT_EQ(clock != nullptr, c.hourly);
        if (clock) {
            EXPECT_EQ(clock->IntlsOfPrsn, QStringLiteral("JS"));
            EXPECT_TRUE(clock->Label1->text().startsWith(QStringLiteral("Hi Jim.")));
            // The clock has to be closed here, or the second pass would still find it loaded and
            // take it for one opened by AB.
            QTest::mouseClick(clock->cmdCancel, Qt::LeftButton);
            settle();
        }
        // Leaves nobody logged in, so the next pass proves its own log-in.
        w->LoggedTech.clear();
    }
}

} // namespace
} // namespace wf
