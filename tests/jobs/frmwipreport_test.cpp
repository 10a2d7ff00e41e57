/*
 * Drives the work-in-progress report window the way a user does, with key presses, typed answers
 * and mouse clicks, and then reads back what it asked and what it wrote. A case first writes the
 * job and schedule files and sets the station's options, then opens the window and walks it from
 * step to step. Results are read from the prompt, from State, from the history box and from the
 * stored job, schedule, parts request and funds journal records. Dialogs are queued in t.dialogs
 * before the press that raises them, and a pending count of 0 afterwards shows that they were met.
 * The fixture WipReportForm holds the shared walks, and two parameterised suites built on it run
 * the endings and a table of roads through the steps.
 */
#include "shell/ui/textbox.h"
#include "core/catalogue.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/station.h"
#include "core/text.h"
#include "jobs/jobarchiverun.h"
#include "files/jobrecord.h"
#include "jobs/unitdb.h"
#include "files/fundsjournal.h"
#include "files/partsrequest.h"
#include "jobs/ui/frmunitinfo.h"
#include "jobs/ui/frmwipreport.h"
#include "jobs/ui/frmwipreview.h"
#include "platform/dialogs.h"
#include "platform/ui/keys.h"
#include "program/ui/frmmdimenu.h"
#include "startup/managerpassword.h"
#include "support/recording_sound.h"
#include "support/test_station.h"
#include "wipreport_support.h"
#include "wipreport_window.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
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

// The one history line that most jobs here start with. Its day and hour agree with the OriginDate
// that reportJob sets.
const QString Created = QStringLiteral("4/13/26 9:00 OF: Job created");
// A call-in line stamped 9:30 on the day of the "19 WED" appointments. Two cases rely on it: the
// visit line takes its place in the history, and immediate reports offer its 9:30 as the start
// time.
const QString CallIn = QStringLiteral("4/19/00 9:30 AB: Tech called in his arrival");
// Separates history lines in the stored record. The history box gives the same break back as a
// single '\n', so checks on the box and checks on the file are built with different separators.
const QString Crlf = QStringLiteral("\r\n");
const QString AskInvoice = QStringLiteral("Enter the Invoice Number please.");

// Builds a job in memory; nothing reaches the disk until writeJobs. The default status is that of
// a job still out with a technician, which the report takes without any caution. Other statuses
// are passed in to provoke the warnings or to let the job be archived.
JobRecord reportJob(qint32 invoice, const QString& history, qint16 status = DispatchedToTech)
{
    JobRecord job;
    job.InvoiceNumber = invoice;
    job.Status = status;
    // A serial day number with the time as its fraction: 0.375 of 24 hours is 9:00, the hour in
    // the Created line.
    job.OriginDate = 46125.375;
    job.Desk = QStringLiteral("OF");
    job.CustomerName = QStringLiteral("Harper, Ann");
    job.History = history;
    return job;
}

// Fixture of all the cases below. The constructor fills the technician list and the station's
// initials before it opens the windows; files and further options are left to each case, which has
// to set them before the step that reads them.
class WipReportForm : public test::ReportWindowTest {
protected:
    WipReportForm()
    {
        // A count of 2 goes with three entries, at indices 0 to 2. AB at index 2 is still taken as
        // a technician in the road that answers "ab", so the count works as the highest index. ZZ
        // is left out on purpose: its appointments make the report ask for the technician's code.
        s.techs.TechCount = 2;
        s.techs.TechInitials[0] = QStringLiteral("OF");
        s.techs.TechInitials[1] = QStringLiteral("JS");
        s.techs.TechInitials[2] = QStringLiteral("AB");
        // These initials end the stamp of new history lines, as in "9:30 AL:", and prefix the
        // ticket number, as in "AL#4417". An appointment listed for AL is asked about as "your
        // appointment".
        s.stations.StationInitials = QStringLiteral("AL");
        openWindows();
    }

    // Writes the records back to back, so a job's place in the list is its record number counted
    // from 1: stored(2) reads the second job given. An earlier file is replaced. The file is
    // closed when `out` goes out of scope, before the caller goes on.
    void writeJobs(const QList<JobRecord>& jobs)
    {
        QFile out(s.paths.WipFilePath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        for (const JobRecord& job : jobs)
            out.write(job.toRecord());
    }
    // The visit line the no-show walk below writes.
    QString noShowLine() const
    {
        // Takes the stamp from the station's clock, the same one the report uses, so the text
        // matches whatever time that clock is set to. "NS" is the answer "ns" given for the end
        // time, in capitals.
        return FormatNowStamp(*s.env.clock) + QStringLiteral(": JS arrvd 19 WED at 9:00, waited 15 mins against NS.");
    }
    // Job 01234 from Alt-F7 to "Is the job done?": its appointment of ZZ (no longer
    // listed) confirmed, JS named as the technician, a no-show at 9:00 after 15 minutes.
    void walkToJobDone()
    {
        // The caller must have written the job and the schedule first, usually with
        // writeDispatchedJob. An ASSERT that fails in here leaves this helper but not the test
        // that called it, so later failures in the same case may just be its consequence.
        frmWipReport* w = pressAltF7();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(prompt(), AskInvoice);
        // The leading zero is needed: the box wants five digits, and job 1234 is asked for as
        // 01234.
        answerWith(QStringLiteral("01234"));
        ASSERT_EQ(prompt(), QStringLiteral("Is this the item?"));
        press(Qt::Key_Y);
        ASSERT_EQ(prompt(), QStringLiteral("Are you reporting on the appointment scheduled for ZZ, on 19 WED?"));
        // ZZ is not in the technician list, so Yes leads to the question for the technician's
        // code. For a listed technician such as JS, a further confirmation step comes here
        // instead, as walkToStartTime shows.
        press(Qt::Key_Y);
        ASSERT_TRUE(prompt().startsWith(QStringLiteral("Enter the Tech Code")));
        // Typed in small letters and written to the history as "JS".
        answerWith(QStringLiteral("js"));
        ASSERT_TRUE(prompt().startsWith(QStringLiteral("Please enter the start time")));
        answerWith(QStringLiteral("9:00"));
        ASSERT_TRUE(prompt().startsWith(QStringLiteral("Now enter the end time")));
        // "ns" in place of an end time turns the visit into a no-show: the report asks for the
        // minutes waited and passes over the questions about the work.
        answerWith(QStringLiteral("ns"));
        ASSERT_EQ(prompt(), QStringLiteral("How many minutes did we wait?"));
        answerWith(QStringLiteral("15"));
        ASSERT_EQ(prompt(), QStringLiteral("Is the job done?"));
    }
    // Job 01234 from Alt-F7 to its start time, its appointment of JS confirmed as his.
    frmWipReport* walkToStartTime()
    {
        // Replaces the whole schedule with one appointment of a listed technician. The jobs are
        // left alone, so the caller writes them beforehand, with job 1234 among them.
        writeScheduleFile(s.paths.SchdListPath,
                          {reportScheduleLine(1234, QStringLiteral("JS"), QStringLiteral("19 WED 9-12"))});
        frmWipReport* w = pressAltF7();
        // ASSERT macros cannot be used in a function that returns a value, so a missing window is
        // handed back as null, and the callers assert on that.
        if (!w)
            return nullptr;
        answerWith(QStringLiteral("01234"));
        // The three Yes answers go to the steps CnfrmJob, CnfrmSchdEntry and CnfrmSchdClrclEntry,
        // in that order.
        press(Qt::Key_Y);
        press(Qt::Key_Y);
        press(Qt::Key_Y);
        EXPECT_TRUE(IsStep(w->State.CurrentStep, "GetStrtTm"));
        return w;
    }
    // The usual starting point: job 1234 dispatched, with an appointment for the unlisted ZZ.
    void writeDispatchedJob(const QString& history)
    {
        // Job 1200 stands first in both files so that 1234 is record 2 and schedule entry 1
        // counted from 0. A report that wrote to the first record or line it found would then be
        // noticed.
        writeJobs({reportJob(1200, Created), reportJob(1234, history)});
        writeScheduleFile(s.paths.SchdListPath,
                          {reportScheduleLine(1200, QStringLiteral("JS"), QStringLiteral("19 WED 8-9")),
                           reportScheduleLine(1234, QStringLiteral("ZZ"), QStringLiteral("19 WED 9-12"))});
    }

    // Runs `act` once the Unit Info Sheet shows; the report waits for the sheet
    // meanwhile, so this is armed before the press that opens it.
    void whenUnitSheetShows(std::function<void(frmUnitInfo&)> act)
    {
        // Drops the connection of an earlier arming. Without this, a second call in one case would
        // leave both actions attached to the same timer, and both would run.
        sheetWatch.disconnect();
        sheetWatch.setInterval(10);
        // The action is captured by value because the timer fires long after this function has
        // returned. Polling is used because the press that opens the sheet does not return until
        // the sheet is closed, so nothing placed after that press could reach it.
        QObject::connect(&sheetWatch, &QTimer::timeout, [this, act] {
            auto* sheet = qobject_cast<frmUnitInfo*>(Form::findLoaded(QStringLiteral("frmUnitInfo")));
            // The sheet can be loaded before it is shown; the watch then keeps ticking until it is
            // visible and able to take keys.
            if (!sheet || !sheet->isVisible())
                return;
            // Stopped before the action runs. The action handles events itself, and a timer still
            // running could start it a second time from within.
            sheetWatch.stop();
            act(*sheet);
        });
        sheetWatch.start();
    }
    void escapeAt(frmUnitInfo& sheet)
    {
        // The key goes to the control that has the focus, as a real key would. With no focus
        // widget, which happens when no window is active, the sheet itself receives it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &sheet, Qt::Key_Escape);
    }

    // A member rather than a local, because it has to keep ticking while the report waits inside a
    // key press.
    QTimer sheetWatch;
};

// Follows what the number box does with too few digits, a letter, an unknown number and a number
// in use, and then with No at the job that was found.
TEST_F(WipReportForm, TheInvoiceNumberNeedsAllItsDigitsAndAJobInProgress)
{
    writeDispatchedJob(Created);
    // Checked first because triggering a disabled action does nothing, and the case would then
    // fail further on with a less telling message. The menu is used here; most other cases open
    // the window with Alt-F7.
    ASSERT_TRUE(main->menuItem(QStringLiteral("mnuWipRprt"))->isEnabled());
    main->menuItem(QStringLiteral("mnuWipRprt"))->trigger();
    frmWipReport* w = report();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), QStringLiteral("Work in Progress, Post-dispatch Reporting"));
    EXPECT_EQ(prompt(), AskInvoice);
    EXPECT_TRUE(w->txtEnter->hasFocus());

    type(QStringLiteral("1234"));
    // The Enter button stays hidden while there are fewer than five digits. The Return key still
    // works and brings up the hint, and the digits are kept so that the user can complete them.
    EXPECT_FALSE(w->cmdEnter->isVisible());
    // Queued ahead of the key press because the dialog is raised and answered inside that press.
    t.dialogs.answer(Answer::Ok, QStringLiteral("You must enter a FULL invoice number, including any leading zeroes."));
    press(Qt::Key_Return);
    EXPECT_EQ(w->txtEnter->text(), QStringLiteral("1234"));
    EXPECT_EQ(t.dialogs.transcript().last().title, QStringLiteral("Hint"));
    // A number that is too short gets a message without a sound; the beep belongs to a character
    // the box does not take, as the letter below shows.
    EXPECT_EQ(sound.beeps, 0);
    type(QStringLiteral("x"));
    EXPECT_EQ(sound.beeps, 1);
    // Five presses are enough to empty the box of its four digits and of the x, should that have
    // stayed.
    press(Qt::Key_Backspace);
    press(Qt::Key_Backspace);
    press(Qt::Key_Backspace);
    press(Qt::Key_Backspace);
    press(Qt::Key_Backspace);

    // A number of no job: the message, and the last digit taken away again.
    type(QStringLiteral("09999"));
    // The fifth digit brings the Enter button out. It goes away again below, once the report has
    // taken a digit back and four are left.
    EXPECT_TRUE(w->cmdEnter->isVisible());
    t.dialogs.answer(Answer::Ok, QStringLiteral("That invoice number cannot be found."));
    press(Qt::Key_Return);
    EXPECT_EQ(w->txtEnter->text(), QStringLiteral("0999"));
    EXPECT_FALSE(w->cmdEnter->isVisible());
    EXPECT_EQ(prompt(), AskInvoice);
    // Clears the four digits "0999" that the refusal left.
    for (int k = 0; k < 4; ++k)
        press(Qt::Key_Backspace);

    answerWith(QStringLiteral("01234"));
    EXPECT_EQ(prompt(), QStringLiteral("Is this the item?"));
    ASSERT_NE(review(), nullptr);
    EXPECT_TRUE(review()->isVisible());
    // The typed 01234 is held as the plain number 1234.
    EXPECT_EQ(review()->Loaded.InvNmbr, 1234);
    EXPECT_TRUE(w->cmdYes->isVisible());
    // A Yes/No question swaps the text box for the buttons, so from here until the next typed
    // question the keys Y and N are the answer.
    EXPECT_FALSE(w->txtEnter->isVisible());
    // No at the job: back to the number, the job out of sight.
    press(Qt::Key_N);
    EXPECT_EQ(prompt(), AskInvoice);
    // The job's window is hidden rather than left showing a job that the user has just turned
    // down.
    EXPECT_FALSE(review()->isVisible());
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// How the report ends: Yes or No at "Is the job done?", started from the keys or
// from the dispatch map.
struct EndCase {
    // Becomes part of the generated test's name, so it must be unique and hold just letters,
    // digits or underscores.
    const char* name;
    // The report is started with a request for job 1234 and a callback, instead of Alt-F7 and a
    // typed number.
    bool fromMap;
    // The answer to the last question: Yes when true, No when false.
    bool done;
};

// Joins the fixture with the parameter, so that the same checks run for each way of ending.
class WipReportEnd : public WipReportForm, public ::testing::WithParamInterface<EndCase> {};

// Walks a no-show visit to its last question, answers it, and checks the three things the ending
// writes: the job record, the schedule list and the schedule archive.
TEST_P(WipReportEnd, TheVisitLineStatusAndCheckOffAreWritten)
{
    const EndCase c = GetParam();
    writeDispatchedJob(Created + Crlf + CallIn);
    // Three archived lines that show how a match is made. The first waits with status W and is
    // checked off; the second has the same job but another technician and day and stays as it is;
    // the third matches in small letters and is checked off too. Job, technician and date all
    // count, and case does not.
    writeScheduleFile(s.paths.SchdListArcPath,
                      {reportScheduleLine(1234, QStringLiteral("ZZ"), QStringLiteral("19 WED 9-12"), QStringLiteral("W")),
                       reportScheduleLine(1234, QStringLiteral("JS"), QStringLiteral("18 TUE 9-12")),
                       reportScheduleLine(1234, QStringLiteral("zz"), QStringLiteral("19 wed 9-12"))});
    int mapShown = 0;
    if (c.fromMap) {
        // The request supplies the number, so the first question is already the one about the job.
        // The callback counts how often the report hands control back.
        WipReportFormOf(*main, s).LoadWithRequest(1234, [&mapShown] { ++mapShown; });
        ASSERT_EQ(prompt(), QStringLiteral("Is this the item?"));
        ASSERT_NE(review(), nullptr);
        EXPECT_EQ(review()->Loaded.InvNmbr, 1234);
        // The same answers as in walkToJobDone from the job question on: the job, the appointment,
        // the technician, the start, the no-show and the minutes.
        press(Qt::Key_Y);
        press(Qt::Key_Y);
        answerWith(QStringLiteral("js"));
        answerWith(QStringLiteral("9:00"));
        answerWith(QStringLiteral("ns"));
        answerWith(QStringLiteral("15"));
        ASSERT_EQ(prompt(), QStringLiteral("Is the job done?"));
    } else {
        walkToJobDone();
    }
    // The dispatcher's call-in line has given way to the visit line.
    EXPECT_EQ(review()->txtHistory->toPlainText(), Created + QLatin1Char('\n') + noShowLine());
    // A guarded pointer, because a report started from the map closes at the end and its window
    // may be deleted during the press. A plain pointer could not be tested afterwards.
    QPointer<frmWipReport> w = report();
    press(c.done ? Qt::Key_Y : Qt::Key_N);

    const JobRecord job = stored(2);
    // The call-in line is gone from the stored record as well, not just from the box. The ending
    // adds its text to the visit line itself, so the history gains no further line.
    EXPECT_EQ(job.History, Created + Crlf + noShowLine() + (c.done ? QStringLiteral(", Job Cmpltd.") : QString()));
    // No is also a result: the status moves on to TechReportedNotDone instead of staying at
    // dispatched.
    EXPECT_EQ(job.Status, c.done ? Completed : TechReportedNotDone);
    const QList<SchdListEntry> list = readScheduleFile(s.paths.SchdListPath);
    ASSERT_EQ(list.size(), 2);
    // The line of job 1200 has the same day but belongs to another job, and must come through
    // untouched.
    EXPECT_EQ(list[0].Status, QStringLiteral(" "));
    EXPECT_EQ(list[1].Status, QStringLiteral("X"));
    const QList<SchdListEntry> archive = readScheduleFile(s.paths.SchdListArcPath);
    ASSERT_EQ(archive.size(), 3);
    EXPECT_EQ(archive[0].Status, QStringLiteral("X"));
    EXPECT_EQ(archive[1].Status, QStringLiteral(" "));
    EXPECT_EQ(archive[2].Status, QStringLiteral("X"));
    if (c.fromMap) {
        // Exactly one call: the map is given back once, and by then the report's window is gone or
        // at least unloaded, since its deletion may come later.
        EXPECT_EQ(mapShown, 1);
        EXPECT_TRUE(!w || w->isUnloaded());
    } else {
        ASSERT_FALSE(w.isNull());
        EXPECT_EQ(prompt(), AskInvoice);
        // Started from the keys, the window stays open for the next number. Technician and date
        // have to be emptied, or the next job would begin with those of this one.
        EXPECT_TRUE(w->State.ActualTech.isEmpty());
        EXPECT_TRUE(w->State.ActualDate.isEmpty());
        EXPECT_FALSE(review()->isVisible());
    }
    EXPECT_EQ(t.dialogs.pending(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ends, WipReportEnd,
                         ::testing::Values(EndCase{"DoneFromTheKeys", false, true},
                                           EndCase{"NotDoneFromTheKeys", false, false},
                                           EndCase{"DoneFromTheMap", true, true}),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

// Two things are followed: coming back to the window must not move the report on, and No at an
// appointment must offer the one after it until none is left.
TEST_F(WipReportForm, ActivationKeepsTheQuestionAndNoOffersTheNextAppointment)
{
    writeJobs({reportJob(1234, Created)});
    // The second line is for AL, the station's own initials, which is why its question below says
    // "your appointment" and names no technician.
    writeScheduleFile(s.paths.SchdListPath,
                      {reportScheduleLine(1234, QStringLiteral("ZZ"), QStringLiteral("19 WED 9-12")),
                       reportScheduleLine(1234, QStringLiteral("AL"), QStringLiteral("20 THU 8-10"))});
    frmWipReport* w = pressAltF7();
    ASSERT_NE(w, nullptr);
    answerWith(QStringLiteral("01234"));
    press(Qt::Key_Y);
    const QString first = QStringLiteral("Are you reporting on the appointment scheduled for ZZ, on 19 WED?");
    ASSERT_EQ(prompt(), first);

    // A click into the JobsCurrent window and back: the same question.
    QTest::mouseClick(review()->txtHistory->viewport(), Qt::LeftButton);
    // Shows that the click really moved the activation to the other window. Otherwise the return
    // below would be no activation at all, and the check would prove nothing.
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), review()->parentWidget());
    QTest::mouseClick(w->lblQuery, Qt::LeftButton);
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), w->parentWidget());
    EXPECT_EQ(prompt(), first);
    // SchdPos is the place of the offered appointment in the list, counted from 1. Were the step
    // run afresh on activation, the search would go on from here and offer the line for AL.
    EXPECT_EQ(w->State.SchdPos, 1);
    EXPECT_TRUE(w->cmdYes->isVisible());

    press(Qt::Key_N);
    EXPECT_EQ(prompt(), QStringLiteral("Are you reporting on your appointment scheduled for 20 THU?"));
    press(Qt::Key_N);
    // Both appointments have been declined, so the report offers to go on without checking one
    // off. The text is compared exactly, including its two spaces before "un-checked".
    EXPECT_EQ(prompt(), QStringLiteral("There are no other  un-checked entries in the SchduleList regarding this job.  "
                                       "Do you wish to make a report that is not so connected (i.e., no item will be "
                                       "checked-off from the SchduleList)?"));
    ASSERT_TRUE(w->cmdBack->isVisible());
    // Backup from this question starts again at the invoice number, not at the appointment last
    // declined.
    QTest::mouseClick(w->cmdBack, Qt::LeftButton);
    EXPECT_EQ(prompt(), AskInvoice);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// Escape means different things at the number and at a question. The cases run in one sequence on
// purpose, since coming back after a temporary exit needs the window that was hidden before.
TEST_F(WipReportForm, EscapeClosesAtTheNumberAndElsewhereOffersTheThreeWaysOut)
{
    writeDispatchedJob(Created);
    // At the invoice number: closed at once, without a question.
    QPointer<frmWipReport> w = pressAltF7();
    ASSERT_FALSE(w.isNull());
    press(Qt::Key_Escape);
    // Either outcome counts as closed: the object may be gone already, or unloaded and waiting to
    // be deleted.
    EXPECT_TRUE(w.isNull() || w->isUnloaded());
    EXPECT_EQ(t.dialogs.transcript().size(), 0);

    // At a question: Cancel stays, Exit temporarily hides both windows and comes back
    // to the same question with its buttons, Escape on the choice aborts.
    w = pressAltF7();
    ASSERT_FALSE(w.isNull());
    answerWith(QStringLiteral("01234"));
    press(Qt::Key_Y);
    const QString question = prompt();
    // Option 3 is Cancel, option 2 the temporary exit, and 0 stands for Escape pressed on the
    // choice itself. The text given with each checks that it is this dialog that was met.
    t.dialogs.answerOption(3, QStringLiteral("Do you wish to:"));
    press(Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(prompt(), question);
    t.dialogs.answerOption(2, QStringLiteral("Exit temporarily"));
    press(Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(review()->isVisible());
    // The very same window comes back, which shows that it was hidden and not unloaded; a new one
    // would have lost its place in the questions.
    EXPECT_EQ(pressAltF7(), w.data());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(prompt(), question);
    EXPECT_TRUE(w->cmdYes->isVisible());
    EXPECT_TRUE(w->cmdNo->isVisible());
    EXPECT_TRUE(review()->isVisible());
    // Taken before the abort, because the job's window closes along with the report and could not
    // be looked up afterwards.
    QPointer<frmWipReview> jobs = review();
    t.dialogs.answerOption(0, QStringLiteral("Abort the present process"));
    press(Qt::Key_Escape);
    EXPECT_TRUE(w.isNull() || w->isUnloaded());
    EXPECT_TRUE(jobs.isNull() || jobs->isUnloaded());
    // Nothing was checked off.
    EXPECT_EQ(readScheduleFile(s.paths.SchdListPath)[1].Status, QStringLiteral(" "));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// The room of the history at the report's last append: the two messages, and a
// history too full asks to give up its oldest lines instead of being cut.
TEST_F(WipReportForm, TheLastAppendTellsTheSpaceUsedAndNeverCutsTheHistory)
{
    // What the finished history holds besides the filler: the first line, two line breaks of two
    // characters each, the visit line and the 13 characters of ", Job Cmpltd.". Subtracting this
    // from a wanted length gives the filler, so each case lands on its length to the character.
    const qsizetype fixedPart = Created.size() + 2 + 2 + noShowLine().size() + QStringLiteral(", Job Cmpltd.").size();
    const struct {
        // Length of the history after the last append, before any old line is given up.
        qsizetype finalLength;
        const char* message;  // expected after the append, or nullptr
        // Whether the report has to ask to remove the oldest lines, because the finished text
        // would not fit.
        bool trimAsked;
        // Used just where trimAsked is true; in the other cases it merely fills the field.
        Answer trimAnswer;
    } cases[] = {
        {2764, nullptr, false, Answer::Ok},
        {2765, "You've now used 90 % of available space", false, Answer::Ok},
        {3090, "You've now used 100 % of available space", true, Answer::Yes},
        {3090, nullptr, true, Answer::No},
    };
    // The lengths sit on both sides of the limits: 2764 gives no message and one character more
    // does. At 3090 the text does not fit. Giving up the first line frees 28 characters and its
    // line break, leaving 3060, which is still enough for the second message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.finalLength);
        // The length alone does not identify a case, as 3090 appears twice with different answers.
        SCOPED_TRACE(int(c.trimAnswer));
        // One long line without breaks, so that removing whole lines from the front takes the
        // Created line first and leaves this one entire.
        const QString filler = QString(c.finalLength - fixedPart, QLatin1Char('h'));
        writeDispatchedJob(Created + Crlf + filler);
        walkToJobDone();
        // The question about the oldest lines comes before the message about space, and the
        // answers are queued in that order.
        if (c.trimAsked)
            t.dialogs.answer(c.trimAnswer, QStringLiteral("Do you wish to remove its oldest lines"));
        if (c.message)
            t.dialogs.answer(Answer::Ok, QString::fromLatin1(c.message));
        press(Qt::Key_Y);
        const JobRecord job = stored(2);
        if (c.trimAsked && c.trimAnswer == Answer::No) {
            // Nothing cut, nothing completed: the report waits at its question.
            EXPECT_EQ(job.History, Created + Crlf + filler);
            // Refusing the removal stops the ending before anything is saved: neither the text nor
            // the status may change, and the user stays at the question to decide again.
            EXPECT_EQ(job.Status, DispatchedToTech);
            EXPECT_EQ(prompt(), QStringLiteral("Is the job done?"));
        } else {
            // After a removal the Created line has gone together with its line break, and the rest
            // is whole, from the first filler character to the closing text.
            const QString expected = (c.trimAsked ? QString() : Created + Crlf) + filler + Crlf + noShowLine() +
                                     QStringLiteral(", Job Cmpltd.");
            EXPECT_EQ(job.History, expected);
            EXPECT_EQ(job.Status, Completed);
            EXPECT_EQ(prompt(), AskInvoice);
        }
        EXPECT_EQ(t.dialogs.pending(), 0);
        // True after a refused removal. Leaving the report from the middle of its questions brings
        // up the ways out, so that dialog has to be answered as well.
        if (prompt() != AskInvoice) {
            t.dialogs.answerOption(1, QStringLiteral("Do you wish to:"));
            // The visit line still waits in the history box: closing the job tells
            // that it does not fit, and saves nothing.
            t.dialogs.answer(Answer::Ok, QStringLiteral("Nothing has been saved"));
        }
        // Each pass needs a freshly opened report, because walkToJobDone starts from the invoice
        // number.
        report()->cmdExit_Click();
        t.dialogs.clear();
        // Objects marked for deletion are not removed until an event loop gets to them, and none
        // runs between passes. Sending the deletions here keeps the old window from being found by
        // the next Alt-F7.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Enters the number of a job that is no longer in the current file but still has a waiting
// appointment, and then reports on another job in the same window.
TEST_F(WipReportForm, AnArchivedJobIsRefusedAndItsAppointmentMayBeCheckedOff)
{
    // The first job has the status that lets the archive run take it; the second is still
    // dispatched and stays in the current file.
    writeJobs({reportJob(1200, Created, RecordedToSalesJournal), reportJob(1234, Created)});
    bool updateFailed = false;
    ASSERT_TRUE(ArchiveJobRecords(s, updateFailed).completed);
    // The archived job's line has status W, the other a blank. Writing the list after the archive
    // run makes sure that the report meets exactly these statuses.
    writeScheduleFile(s.paths.SchdListPath,
                      {reportScheduleLine(1200, QStringLiteral("JS"), QStringLiteral("19 WED 8-9"), QStringLiteral("W")),
                       reportScheduleLine(1234, QStringLiteral("ZZ"), QStringLiteral("19 WED 9-12"))});
    frmWipReport* w = pressAltF7();
    ASSERT_NE(w, nullptr);
    // Typed without Enter, so that both dialogs can be queued before the press that raises them.
    type(QStringLiteral("01200"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("That item has already been moved into the JobsArchive."));
    t.dialogs.answer(Answer::Yes, QStringLiteral("awaiting a Post-Action report from '19 WED 8-9'"));
    press(Qt::Key_Return);
    // The order is part of the check: the refusal comes first, and then the offer to delete the
    // appointment.
    EXPECT_EQ(t.dialogs.transcript()[0].title, QStringLiteral("----SORRY----"));
    EXPECT_EQ(t.dialogs.transcript()[1].title, QStringLiteral("Delete Appointment Reference?"));
    // A waiting appointment of the current list is marked deleted.
    EXPECT_EQ(readScheduleFile(s.paths.SchdListPath)[0].Status, QStringLiteral("D"));
    // As with an unknown number, the last digit is taken away, so the refused number cannot simply
    // be entered again by another Return.
    EXPECT_EQ(w->txtEnter->text(), QStringLiteral("0120"));
    EXPECT_EQ(prompt(), AskInvoice);
    // Looking for the archived job's appointment must leave no place behind in the list. A search
    // that started from a leftover place could miss an earlier line of the next job.
    EXPECT_EQ(w->State.SchdPos, 0);

    // The next job's appointment is still found from the top of the list.
    press(Qt::Key_Backspace);
    // "0120" less one digit is "012", and "34" completes it to "01234".
    type(QStringLiteral("34"));
    press(Qt::Key_Return);
    press(Qt::Key_Y);
    EXPECT_EQ(prompt(), QStringLiteral("Are you reporting on the appointment scheduled for ZZ, on 19 WED?"));
    // Job 1234 stands on the second line of the list, counted from 1.
    EXPECT_EQ(w->State.SchdPos, 2);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// The check-off looks for the appointment again when the report ends, so a line that has vanished
// in the meantime is noticed then and told to the user.
TEST_F(WipReportForm, AnAppointmentGoneFromTheListIsToldAtTheEnd)
{
    writeDispatchedJob(Created);
    walkToJobDone();
    // Another station deletes the appointment's line while the report runs.
    writeScheduleFile(s.paths.SchdListPath,
                      {reportScheduleLine(1200, QStringLiteral("JS"), QStringLiteral("19 WED 8-9"))});
    t.dialogs.answer(Answer::Ok, QStringLiteral("has failed to check-off this appointment"));
    press(Qt::Key_Y);
    EXPECT_EQ(t.dialogs.transcript().last().title, QStringLiteral("SORRY"));
    // The missing appointment does not hold back the job: its visit line and status are saved all
    // the same.
    EXPECT_EQ(stored(2).Status, Completed);
    EXPECT_EQ(prompt(), AskInvoice);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(WipReportForm, CondensedReportsAskNeitherTheJobNorTheTimes)
{
    // Written in small letters here and in capitals in the roads below; both switch the condensed
    // form on. It is set before the window opens.
    s.MapSetCode = QStringLiteral("ostra");
    writeDispatchedJob(Created);
    frmWipReport* w = pressAltF7();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->CondensedReports);
    answerWith(QStringLiteral("01234"));
    // The question "Is this the item?" is left out, and the number leads straight to the
    // appointment.
    EXPECT_EQ(prompt(), QStringLiteral("Are you reporting on the appointment scheduled for ZZ, on 19 WED?"));
    // No request has been counted for the job that was just opened.
    EXPECT_EQ(w->State.RqstCount, 0);
    press(Qt::Key_Y);
    // ZZ is not a listed technician, so the code is asked for even in the condensed form.
    answerWith(QStringLiteral("js"));
    // The start time is passed over: the visit line is written at once.
    EXPECT_EQ(review()->txtHistory->toPlainText(),
              Created + QLatin1Char('\n') + FormatNowStamp(*s.env.clock) + QStringLiteral(": JS there 19 WED"));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// The same key is pressed before and after the mode is switched, so that the counter tells the two
// apart. The log-out timer's switching is recorded along the way.
TEST_F(WipReportForm, TechnicianModeDropsAltKeysAndSwitchesTheLogOutTimer)
{
    writeDispatchedJob(Created);
    int altF5 = 0;
    // Stands in for some other window's function key. The counter goes up if the report passes
    // Alt-F5 on to the main window.
    main->globalKeys().registerFunctionKey(vk::F5, AltMask, [&altF5] { ++altF5; });
    frmWipReport& w = WipReportFormOf(*main, s);
    QList<bool> timer;
    // Keeps each call in order, so that both the last state and the way to it can be checked.
    w.SetLogOutTimer = [&timer](bool on) { timer << on; };
    w.ShowForReports();
    QTest::keyClick(focused(), Qt::Key_F5, Qt::AltModifier);
    EXPECT_EQ(altF5, 1);
    // Outside technician mode the report leaves the log-out timer alone.
    EXPECT_TRUE(timer.isEmpty());

    main->setZeriDudideMode(true);
    // The mode was switched with the question already showing, so the step is asked again to let
    // it take effect.
    w.AskStep(QStringLiteral("GetInvNmbr"));
    // Asking a step turns the timer off, and the invoice number step then turns it on again. The
    // timer thus runs while the report waits for a job, and is off once a job is being reported
    // on.
    EXPECT_EQ(timer, (QList<bool>{false, true}));
    // The function keys are not passed on in technician mode.
    QTest::keyClick(focused(), Qt::Key_F5, Qt::AltModifier);
    EXPECT_EQ(altF5, 1);
    EXPECT_EQ(prompt(), AskInvoice);
    answerWith(QStringLiteral("01234"));
    EXPECT_EQ(prompt(), QStringLiteral("Is this the item?"));
    EXPECT_EQ(timer.last(), false);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// Calls Query directly, without a job or a walk, to see which controls a kind of question brings
// out and how the quantity behaves.
TEST_F(WipReportForm, TheQuantityBoxAndTheQuestionKinds)
{
    frmWipReport* w = pressAltF7();
    ASSERT_NE(w, nullptr);
    w->Query(QStringLiteral("Describe the part"), QStringLiteral("TextInput"), true, true);
    ASSERT_TRUE(w->txtQty->isVisible());
    EXPECT_EQ(w->txtQty->text(), QStringLiteral("1"));
    // The answer box gives up part of its width to make room for the quantity.
    EXPECT_LT(w->txtEnter->width(), w->lblQuery->width());
    // The steps run against the number: a step that adds to the scroll bar lowers the quantity. It
    // is 1 already and stays there. The three opposite steps make it 4, and one more adding step
    // brings it to 3.
    w->Spin1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(w->txtQty->text(), QStringLiteral("1"));
    for (int k = 0; k < 3; ++k)
        w->Spin1->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(w->txtQty->text(), QStringLiteral("4"));
    w->Spin1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(w->txtQty->text(), QStringLiteral("3"));

    w->Query(QStringLiteral("What form is the money in?"), QStringLiteral("MoneyOptions"), true, false);
    EXPECT_TRUE(w->opt1->isVisible());
    EXPECT_FALSE(w->txtEnter->isVisible());
    EXPECT_FALSE(w->txtQty->isVisible());
    // A kind the window does not know is reported by name in a dialog, and the question changes
    // nothing on the form.
    t.dialogs.answer(Answer::Ok, QStringLiteral("was called with an unknown 'TypeOfSetup' parameter: Other."));
    w->Query(QStringLiteral("?"), QStringLiteral("Other"), false, false);
    // The controls stay as the last question left them.
    EXPECT_TRUE(w->opt1->isVisible());
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// ---- The step table: roads through the report -------------------------------------

class ReportRoads;
// What a road does just before a press: the dialogs it will meet, a sheet to close.
using RoadScript = std::function<void(ReportRoads&)>;

// One press of a road: "Y", "N", "C", "K" (the keys), "B" (the Backup button) or a
// typed answer and Enter,
// and the step the report then asks (with words its question shows, when given).
struct RoadPress {
    // Single capitals Y, N, C, K and B have the meanings above; anything else is typed. An answer
    // that consists of just one of these letters can therefore not be typed in a road.
    const char* press;
    // The step that must be current after the press, checked by name with IsStep.
    const char* step;
    // Runs just before the press. It stands ahead of promptHas, so a road that gives words and no
    // script writes an empty {} in its place.
    RoadScript before = {};
    // A part of the question is enough, and null leaves the wording unchecked.
    const char* promptHas = nullptr;
};

struct ReportRoad {
    // Used for the test's name and for printing the road, so it has to be unique and made of
    // letters and digits.
    const char* name;
    // Changes the station before the files are written and the window is opened. It may be empty,
    // and then the station stays as the fixture made it.
    std::function<void(Station&)> setUp;
    // The whole schedule file of the road; an empty list means that no job has an appointment.
    QList<SchdListEntry> appointments;
    // Taken in order from the invoice number question, each starting where the one before it
    // ended.
    std::vector<RoadPress> presses;
    // The history the road leaves on the job, or empty for no check.
    QString historyEnds;
    // The status job 1234 has when the report opens, not the one expected at the end.
    qint16 status = DispatchedToTech;
    // Further checks once the road is walked.
    RoadScript verify = {};
};

// Found by GoogleTest through its name and signature, so that a failing road is printed by its
// name and not as raw bytes.
void PrintTo(const ReportRoad& road, std::ostream* out)
{
    *out << road.name;
}

// The scripts and checks in the table are free functions and lambdas, which cannot reach the
// fixture's protected members. This class opens up what they need: the dialogs, the window and the
// records a road has written.
class ReportRoads : public WipReportForm, public ::testing::WithParamInterface<ReportRoad> {
public:
    test::ScriptedDialogHost& dialogs() { return t.dialogs; }
    frmWipReport* window() { return report(); }
    // Once the Unit Info Sheet shows, the step the report waits at is noted and
    // Escape closes the sheet.
    void closeUnitSheetWhenShown()
    {
        // Arms the watch and returns at once. The road's next press opens the sheet, and the watch
        // closes it from inside that press.
        whenUnitSheetShows([this](frmUnitInfo& sheet) {
            // Noted before the sheet is closed, since the report moves to its next step as soon as
            // it is gone. It is kept in a member so that the road's verify can read it.
            stepWhileSheetShown = report()->State.CurrentStep;
            escapeAt(sheet);
        });
    }
    QString stepWhileSheetShown;
    // Reads the parts request file as it stands on disk, in the order the requests were added.
    QList<PartsRequestRecord> partsRequests()
    {
        const QByteArray bytes = t.readFile(s.paths.PrtsRqstPath);
        QList<PartsRequestRecord> requests;
        // Records have a fixed length and no separators. The condition asks for a whole record, so
        // a shorter rest at the end is left out instead of being read past its end.
        for (qsizetype at = 0; at + PartsRequestRecord::Length <= bytes.size(); at += PartsRequestRecord::Length)
            requests << PartsRequestRecord::fromRecord(bytes.mid(at, PartsRequestRecord::Length));
        return requests;
    }
    // Job 1234, the second of the two jobs written for a road.
    JobRecord reported() { return stored(2); }
    // The funds journal in the same way, one entry per payment, oldest first. The roads count the
    // entries to see that a payment is not written twice.
    QList<FundsJournalEntry> journal()
    {
        const QByteArray bytes = t.readFile(s.paths.FndsJrnlPath);
        QList<FundsJournalEntry> entries;
        for (qsizetype at = 0; at + FundsJournalEntry::Length <= bytes.size(); at += FundsJournalEntry::Length)
            entries << FundsJournalEntry::fromRecord(bytes.mid(at, FundsJournalEntry::Length));
        return entries;
    }
};

// Walks one road, comparing the step after each press, and then looks at what was left in the
// files.
TEST_P(ReportRoads, EachAnswerAsksTheStepOfTheTable)
{
    const ReportRoad& road = GetParam();
    // The options come first, since the window may read them as soon as it opens.
    if (road.setUp)
        road.setUp(s);
    writeJobs({reportJob(1200, Created), reportJob(1234, Created, road.status)});
    writeScheduleFile(s.paths.SchdListPath, road.appointments);
    frmWipReport* w = pressAltF7();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(IsStep(w->State.CurrentStep, "GetInvNmbr"));
    for (const RoadPress& step : road.presses) {
        SCOPED_TRACE(step.press);
        if (step.before)
            step.before(*this);
        const QString press = QString::fromLatin1(step.press);
        // The length is tested first because contains would also accept two letters that stand
        // next to each other, such as "YN".
        if (press.size() == 1 && QStringLiteral("YNCK").contains(press))
            QTest::keyClick(focused(), press.at(0).toLatin1());
        else if (press == QLatin1String("B")) {
            // Backup is offered at some questions and not at others. Asking for the button first
            // gives a clear message instead of a click that goes nowhere.
            ASSERT_TRUE(w->cmdBack->isVisible()) << "no Backup before " << step.step;
            QTest::mouseClick(w->cmdBack, Qt::LeftButton);
        } else
            answerWith(press);
        // Stops the road at the first wrong step, because the presses that follow would answer
        // questions they were not meant for.
        ASSERT_TRUE(IsStep(w->State.CurrentStep, step.step))
            << "after " << step.press << ": " << w->State.CurrentStep.toStdString() << ", not " << step.step;
        if (step.promptHas)
            EXPECT_TRUE(prompt().contains(QString::fromLatin1(step.promptHas))) << prompt().toStdString();
        // Checked after each press and not just at the end, so that a dialog that failed to appear
        // is put down to the right press.
        ASSERT_EQ(t.dialogs.pending(), 0) << "dialogs not met after " << step.press;
    }
    if (!road.historyEnds.isEmpty()) {
        // Compares the end of the history alone, so a road need not repeat the first line and the
        // stamp.
        EXPECT_TRUE(stored(2).History.endsWith(road.historyEnds)) << stored(2).History.toStdString();
    }
    if (road.verify)
        road.verify(*this);
}

// JS is a listed technician, so these roads pass through the extra confirmation and reach the
// start time without a typed code.
const QList<SchdListEntry> JsAppointment = {
    test::reportScheduleLine(1234, QStringLiteral("JS"), QStringLiteral("19 WED 9-12"))};
// Two different days and technicians, so that the wording of the question shows which line is
// being offered.
const QList<SchdListEntry> TwoAppointments = {
    test::reportScheduleLine(1234, QStringLiteral("ZZ"), QStringLiteral("19 WED 9-12")),
    test::reportScheduleLine(1234, QStringLiteral("JS"), QStringLiteral("20 THU 8-10"))};

// The first presses of most roads: the job, its appointment of JS confirmed as his.
std::vector<RoadPress> toStartTime(std::vector<RoadPress> rest)
{
    // The number and three Yes answers; the road's own presses are appended, so the first of them
    // is the answer to the start time.
    std::vector<RoadPress> presses = {
        {"01234", "CnfrmJob"}, {"Y", "CnfrmSchdEntry"}, {"Y", "CnfrmSchdClrclEntry"}, {"Y", "GetStrtTm"}};
    presses.insert(presses.end(), rest.begin(), rest.end());
    return presses;
}

std::function<void(Station&)> learningStep(int level)
{
    // The level decides which questions come between the work and the end. At 3 there are none; 4
    // asks about money; 6 about parts and money; 0 and 7 about parts, stock and money. The roads
    // below show each of these.
    return [level](Station& s) { s.net.LearningStepLevel = level; };
}

void withManagerPassword(Station& s)
{
    // Saved first and then loaded, so that the station holds the password before the report asks
    // for it.
    ASSERT_EQ(SaveManagerPassword(s, QStringLiteral("Kettle")), PasswordSave::Saved);
    LoadManagerPassword(s);
}

// Both warnings of a job recorded to the sales journal answered Yes, then a wrong
// manager password.
void refusedRecordedJob(ReportRoads& r)
{
    // The four dialogs appear in this order within a single press. The wrong entry ends in a
    // refusal, and the report goes back to the invoice number.
    r.dialogs()
        .answer(Answer::Yes, QStringLiteral("This item has already been recorded to the SalesJournal"))
        .answer(Answer::Yes, QStringLiteral("Please, be very, very certain"))
        .expect(DialogKind::Custom, QStringLiteral("Enter your manager/controller password"),
                {0, QStringLiteral("Wrong"), true})
        .answer(Answer::Ok, QStringLiteral("Sorry, that's incorrect"));
}

// From the work to the part described, a range typed by hand.
std::vector<RoadPress> aRangePart(std::vector<RoadPress> rest)
{
    // Starts at OrderParts, where Y says that a part is wanted, and declines the unit sheet so
    // that machine and part are typed by hand. It ends at DefOrMaybe: there Y gives "ordrng burner
    // for range" in the history and N gives "rqstng P&A on burner for range".
    std::vector<RoadPress> presses = {{"Y", "SecondChanceUis"}, {"N", "ApplncTp"},      {"range", "ApplncMk"},
                                      {"ge", "ApplncMod"},      {"jb645", "ApplncSer"}, {"zs1", "PartDscrptn"},
                                      {"burner", "DefOrMaybe"}};
    presses.insert(presses.end(), rest.begin(), rest.end());
    return presses;
}

// A visit without times or work, to the parts question.
std::vector<RoadPress> toTheParts()
{
    // Works at a level that asks about parts, such as 0, 6 or 7. At level 3 the second "none"
    // would lead to JobDone instead.
    return toStartTime({{"none", "GetWrkDscrptn"}, {"none", "OrderParts"}});
}

// Joins two stretches of a road. The first is taken by value and extended, so the caller's list is
// not changed. A bare list in braces cannot stand beside an operator, which is why some roads
// spell out the vector type.
std::vector<RoadPress> operator+(std::vector<RoadPress> first, const std::vector<RoadPress>& then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

void condensedAtLevel0(Station& s)
{
    // The condensed form together with the level that asks about parts, stock and money. The
    // question about another machine, MorePartsOther, appears in this form and is passed over in
    // the full one.
    s.MapSetCode = QStringLiteral("OSTRA");
    s.net.LearningStepLevel = 0;
}

// The question before an effect backed over is written again, answered.
RoadScript writeAgain(Answer answer)
{
    // The answer is captured by value, as the script runs long after this function has returned.
    // No keeps what was written the first time; Yes writes it once more, so that a fragment
    // appears twice in the history.
    return [answer](ReportRoads& r) {
        r.dialogs().answer(answer, QStringLiteral("You backed up over this step after what it records had already "
                                                  "been written"));
    };
}

// Both warnings answered Yes and the right password.
void allowedRecordedJob(ReportRoads& r)
{
    // Ends with the password that withManagerPassword saved, so no refusal follows and the report
    // goes on to the appointments.
    r.dialogs()
        .answer(Answer::Yes, QStringLiteral("This item has already been recorded to the SalesJournal"))
        .answer(Answer::Yes, QStringLiteral("Please, be very, very certain"))
        .expect(DialogKind::Custom, QStringLiteral("Enter your manager/controller password"),
                {0, QStringLiteral("Kettle"), true});
}

// Shown when at least one appointment of the job was offered and declined. Both texts carry two
// spaces before "un-checked", which the comparison needs.
const char* const OtherNone = "There are no other  un-checked entries";
// Shown when the list holds no open line for the job at all, so there is no "other" to speak of.
const char* const NeverAny = "There are no  un-checked entries";

// The table of roads. Each gives a name, station options, appointments, presses with the steps
// they lead to, the end of the history and, where needed, a starting status and further checks. An
// empty {} leaves a part out. Those with B show where Backup leads, which is not simply the
// question before: from GetWaitTm it goes to GetStrtTm, and from HowMuch after a check to
// WhtKndMoney. A road may stop halfway when its point has been made.
INSTANTIATE_TEST_SUITE_P(
    Steps, ReportRoads,
    ::testing::Values(
        ReportRoad{"VisitWithTimesAndWork",
                   learningStep(3),
                   JsAppointment,
                   toStartTime({{"9:00", "GetEndTm"},
                                {"10:15", "GetWrkDscrptn"},
                                {"cleaned the burner", "MoreWrkItms"},
                                {"Y", "GetWrkDscrptn"},
                                {"tested", "MoreWrkItms"},
                                {"N", "JobDone"},
                                {"Y", "GetInvNmbr"}}),
                   QStringLiteral("JS there 19 WED, 9:00 to 10:15, cleaned the burner, tested, Job Cmpltd.")},
        ReportRoad{"AppointmentNotHandledAsListed",
                   {},
                   JsAppointment,
                   {{"01234", "CnfrmJob"},
                    {"Y", "CnfrmSchdEntry"},
                    {"Y", "CnfrmSchdClrclEntry"},
                    {"N", "GetActualTech"},
                    {"B", "GetInvNmbr"},
                    {"01234", "CnfrmJob"},
                    {"Y", "CnfrmSchdEntry"},
                    {"B", "GetInvNmbr"},
                    {"01234", "CnfrmJob"},
                    {"Y", "CnfrmSchdEntry"},
                    {"Y", "CnfrmSchdClrclEntry"},
                    {"B", "GetInvNmbr"},
                    {"01234", "CnfrmJob"},
                    {"Y", "CnfrmSchdEntry"},
                    {"Y", "CnfrmSchdClrclEntry"},
                    {"N", "GetActualTech"},
                    {"ab", "GetStrtTm"},
                    {"B", "GetInvNmbr"}},
                   {}},
        ReportRoad{"CondensedAsksNeitherJobNorTimes",
                   [](Station& s) {
                       // In this form the number goes straight to the appointment and its Yes
                       // straight to the work. A single description then leads on to JobDone,
                       // without MoreWrkItms in between.
                       s.MapSetCode = QStringLiteral("OSTRA");
                       // Keeps parts, stock and money out, so the road shows just what the
                       // condensed form itself leaves out.
                       s.net.LearningStepLevel = 3;
                   },
                   JsAppointment,
                   {{"01234", "CnfrmSchdEntry"}, {"Y", "GetWrkDscrptn"}, {"replaced the belt", "JobDone"},
                    {"N", "GetInvNmbr"}},
                   QStringLiteral("JS there 19 WED, replaced the belt")},
        ReportRoad{"DeclinedAppointmentsThenAnOfficeReport",
                   learningStep(3),
                   TwoAppointments,
                   {{"01234", "CnfrmJob"},
                    {"Y", "CnfrmSchdEntry", {}, "scheduled for ZZ, on 19 WED?"},
                    {"N", "CnfrmSchdEntry", {}, "scheduled for JS, on 20 THU?"},
                    {"N", "NoAcceptedSchdEntries", {}, OtherNone},
                    {"Y", "GetActualTech"},
                    {"none", "GetWrkDscrptn", {}, "(enter 'none' if this item not applicable)"},
                    {"none", "JobDone"},
                    {"Y", "GetInvNmbr"}},
                   QStringLiteral("9:30 AL:, Job Cmpltd.")},
        ReportRoad{"AJobNeverScheduledSaysNoOther",
                   {},
                   {},
                   {{"01234", "CnfrmJob"},
                    {"Y", "NoAcceptedSchdEntries", {}, NeverAny},
                    {"N", "GetInvNmbr"},
                    {"01234", "CnfrmJob"},
                    {"Y", "NoAcceptedSchdEntries", {}, NeverAny},
                    {"B", "GetInvNmbr"}},
                   {}},
        ReportRoad{"NoShowWithBackupToTheStart",
                   {},
                   JsAppointment,
                   toStartTime({{"9:00", "GetEndTm"},
                                {"B", "GetStrtTm"},
                                {"9:00", "GetEndTm"},
                                {"ns", "GetWaitTm"},
                                {"B", "GetStrtTm"},
                                {"9:10", "GetEndTm"},
                                {"ns", "GetWaitTm"},
                                {"20", "JobDone"},
                                {"N", "GetInvNmbr"}}),
                   QStringLiteral("JS arrvd 19 WED at 9:10, waited 20 mins against NS.")},
        ReportRoad{"VisitWithoutTimes",
                   learningStep(3),
                   JsAppointment,
                   toStartTime({{"none", "GetWrkDscrptn", {}, "Describe an element of our work."},
                                {"called the customer", "MoreWrkItms"},
                                {"N", "JobDone"}}),
                   {}},
        ReportRoad{"TicketNumberForTheBusinessThatUsesIt",
                   [](Station& s) {
                       // For this business name one more step follows the last question. The
                       // answer 4417 is added behind the completion text as "AL#4417", with the
                       // station's initials in front.
                       s.ini.BusinessName = QStringLiteral("larkmoor heating & cooling");
                       // Again without parts, stock and money, so that TicketNumber is the sole
                       // addition to the plain ending.
                       s.net.LearningStepLevel = 3;
                   },
                   JsAppointment,
                   toStartTime({{"none", "GetWrkDscrptn"},
                                {"none", "JobDone"},
                                {"Y", "TicketNumber"},
                                {"4417", "GetInvNmbr"}}),
                   QStringLiteral(", Job Cmpltd., AL#4417")},
        ReportRoad{"LearningStepThreeGoesFromTheWorkToTheEnd",
                   learningStep(3),
                   JsAppointment,
                   toStartTime({{"none", "GetWrkDscrptn"}, {"x-rayed it", "MoreWrkItms"}, {"N", "JobDone"}}),
                   {}},
        ReportRoad{"RecordedToTheSalesJournalNeedsThePassword",
                   withManagerPassword,
                   JsAppointment,
                   {{"01234", "CnfrmJob"}, {"Y", "GetInvNmbr", refusedRecordedJob}},
                   {},
                   RecordedToSalesJournal},
        ReportRoad{"CondensedRecordedToTheSalesJournalNeedsThePassword",
                   [](Station& s) {
                       // The condensed form does not ask about the job, so the warnings come when
                       // the number is entered, not at the Yes to CnfrmJob. The road enters the
                       // same number twice: the wrong password leaves it at GetInvNmbr, and the
                       // right one lets it through.
                       s.MapSetCode = QStringLiteral("OSTRA");
                       withManagerPassword(s);
                   },
                   JsAppointment,
                   {{"01234", "GetInvNmbr", refusedRecordedJob}, {"01234", "CnfrmSchdEntry", allowedRecordedJob}},
                   {},
                   RecordedToSalesJournal},
        ReportRoad{"TheUnitInfoSheetAtTheUnitStep",
                   [](Station& s) { s.local.CallsheetDropDownLists = 1; },
                   JsAppointment,
                   toStartTime({{"none", "GetWrkDscrptn", [](ReportRoads& r) { r.closeUnitSheetWhenShown(); }}}),
                   {},
                   DispatchedToTech,
                   [](ReportRoads& r) { EXPECT_EQ(r.stepWhileSheetShown, QStringLiteral("GetUIS")); }},
        ReportRoad{"LearningStepZeroAsksPartsStockAndMoneyAndAPartEndsWithoutJobDone",
                   learningStep(0),
                   JsAppointment,
                   toStartTime({{"9:00", "GetEndTm"},
                                {"10:00", "GetWrkDscrptn"},
                                {"cleaned", "MoreWrkItms"},
                                {"N", "OrderParts"}}) +
                       aRangePart({{"N", "MoreForThisMachine"},
                                   {"N", "StockUsed"},
                                   {"N", "AnyMoney"},
                                   {"N", "GetInvNmbr"}}),
                   QStringLiteral(", cleaned, rqstng P&A on burner for range"),
                   DispatchedToTech,
                   [](ReportRoads& r) {
                       // One part was described, so one request is expected.
                       const QList<PartsRequestRecord> requests = r.partsRequests();
                       ASSERT_EQ(requests.size(), 1);
                       // The status field is filled up with blanks in the record, so it is trimmed
                       // before the comparison. "Tentative" comes from the N at DefOrMaybe.
                       EXPECT_EQ(TrimBlanks(requests[0].RqstStatus), QStringLiteral("Tentative"));
                       // With a part asked for, the report ends without the JobDone question and
                       // sets this status by itself. In the road after this one, backing up to
                       // OrderParts and answering N brings the JobDone question back, though the
                       // part stays in the history.
                       EXPECT_EQ(r.reported().Status, TechReportedNotDone);
                   }},
        ReportRoad{"ABackupToThePartsQuestionAnsweredNoAsksWhetherTheJobIsDone",
                   learningStep(0),
                   JsAppointment,
                   toTheParts() +
                       aRangePart({{"Y", "MoreForThisMachine"},
                                   {"N", "StockUsed"},
                                   {"B", "OrderParts"},
                                   {"N", "StockUsed"},
                                   {"N", "AnyMoney"},
                                   {"N", "JobDone"},
                                   {"Y", "GetInvNmbr"}}),
                   QStringLiteral(", ordrng burner for range, Job Cmpltd.")},
        ReportRoad{"DefOrMaybeBacksUpToTheOtherMachineQuestionPassedOverUnlessCondensed",
                   learningStep(0),
                   JsAppointment,
                   toTheParts() +
                       aRangePart({{"B", "StockUsed"}, {"N", "AnyMoney"}, {"N", "JobDone"}}),
                   {},
                   DispatchedToTech,
                   [](ReportRoads& r) { EXPECT_TRUE(r.partsRequests().isEmpty()); }},
        ReportRoad{"CondensedDefOrMaybeBacksUpToTheOtherMachineQuestion",
                   condensedAtLevel0,
                   JsAppointment,
                   std::vector<RoadPress>{{"01234", "CnfrmSchdEntry"}, {"Y", "GetWrkDscrptn"}, {"none", "OrderParts"}} +
                       aRangePart({{"B", "MorePartsOther"}, {"N", "StockUsed"}}),
                   {}},
        ReportRoad{"BackingUpOverAWrittenFragmentAsksBeforeWritingItAgain",
                   condensedAtLevel0,
                   JsAppointment,
                   std::vector<RoadPress>{{"01234", "CnfrmSchdEntry"}, {"Y", "GetWrkDscrptn"}, {"none", "OrderParts"}} +
                       aRangePart({{"Y", "MoreForThisMachine"},
                                   {"N", "MorePartsOther"},
                                   {"B", "MoreForThisMachine"},
                                   {"N", "MorePartsOther", writeAgain(Answer::No)},
                                   {"B", "MoreForThisMachine"},
                                   {"Y", "PartDscrptn"},
                                   {"belt", "DefOrMaybe"},
                                   {"Y", "MoreForThisMachine"},
                                   {"N", "MorePartsOther"},
                                   {"N", "StockUsed"},
                                   {"N", "AnyMoney"},
                                   {"N", "GetInvNmbr"}}),
                   QStringLiteral("JS there 19 WED, ordrng burner for range and belt for range")},
        ReportRoad{"AFragmentBackedOverIsWrittenAgainOnYes",
                   condensedAtLevel0,
                   JsAppointment,
                   std::vector<RoadPress>{{"01234", "CnfrmSchdEntry"}, {"Y", "GetWrkDscrptn"}, {"none", "OrderParts"}} +
                       aRangePart({{"Y", "MoreForThisMachine"},
                                   {"N", "MorePartsOther"},
                                   {"B", "MoreForThisMachine"},
                                   {"N", "MorePartsOther", writeAgain(Answer::Yes)}}),
                   QStringLiteral(", ordrng burner for range for range")},
        ReportRoad{"LearningStepSixAsksPartsButNoStock",
                   learningStep(6),
                   JsAppointment,
                   toStartTime({{"none", "GetWrkDscrptn"}, {"none", "OrderParts"}, {"N", "AnyMoney"}}),
                   {}},
        ReportRoad{"StockWithoutACatalogueGoesOnToTheMoney",
                   learningStep(7),
                   JsAppointment,
                   toStartTime({{"none", "GetWrkDscrptn"},
                                {"none", "OrderParts"},
                                {"N", "StockUsed"},
                                {"Y", "AnyMoney",
                                 [](ReportRoads& r) {
                                     // There is no catalogue to choose the used part from, so Yes
                                     // ends in this message and the report moves on to the money.
                                     // The two Backups that follow show that StockUsed can still
                                     // be reached from there.
                                     r.dialogs().answer(Answer::Ok, QStringLiteral("The system cannot take reports "
                                                                                   "regarding parts used from stock"));
                                 }},
                                {"B", "StockUsed"},
                                {"B", "OrderParts"}}),
                   {}},
        ReportRoad{"MoneyIsNeverJournaledTwiceByABackup",
                   learningStep(4),
                   JsAppointment,
                   toStartTime({{"none", "GetWrkDscrptn"},
                                {"none", "AnyMoney"},
                                {"Y", "WhtKndMoney"},
                                {"C", "HowMuch"},
                                {"20", "MoreMoney"},
                                {"B", "HowMuch"},
                                {"20", "MoreMoney", writeAgain(Answer::No)},
                                {"Y", "WhtKndMoney"},
                                {"C", "HowMuch"},
                                {"5", "MoreMoney"},
                                {"N", "JobDone"},
                                {"B", "MoreMoney"},
                                {"N", "JobDone"},
                                {"N", "GetInvNmbr"}}),
                   QStringLiteral(", Cllctd $20 Cash, Cllctd $5 Cash"),
                   DispatchedToTech,
                   [](ReportRoads& r) {
                       // The amount 20 is entered twice, the second time after a Backup, and No is
                       // answered to writing it again. Going back from JobDone to MoreMoney and on
                       // writes nothing either, so two entries remain.
                       const QList<FundsJournalEntry> entries = r.journal();
                       ASSERT_EQ(entries.size(), 2);
                       // In the order they were taken: first the 20, then the 5 entered as a
                       // further payment.
                       EXPECT_EQ(entries[0].Amount, Currency::fromDouble(20));
                       EXPECT_EQ(entries[1].Amount, Currency::fromDouble(5));
                   }},
        ReportRoad{"TheCheckQuestionsBackUp",
                   learningStep(4),
                   JsAppointment,
                   toStartTime({{"none", "GetWrkDscrptn"},
                                {"none", "AnyMoney"},
                                {"Y", "WhtKndMoney"},
                                {"K", "ChckNmSame"},
                                {"B", "GetChckNmbr"},
                                {"B", "WhtKndMoney"},
                                {"K", "ChckNmSame"},
                                {"N", "GetChckNm"},
                                {"B", "ChckNmSame"},
                                {"Y", "GetChckNmbr"},
                                {"1234", "HowMuch"},
                                {"B", "WhtKndMoney"},
                                {"B", "AnyMoney"},
                                {"N", "JobDone"}}),
                   {},
                   DispatchedToTech,
                   [](ReportRoads& r) { EXPECT_TRUE(r.journal().isEmpty()); }},
        ReportRoad{"APartRequestedEndsAtNoMoreMoneyWithoutJobDone",
                   learningStep(6),
                   JsAppointment,
                   toTheParts() +
                       aRangePart({{"Y", "MoreForThisMachine"},
                                   {"N", "AnyMoney"},
                                   {"Y", "WhtKndMoney"},
                                   {"C", "HowMuch"},
                                   {"20", "MoreMoney"},
                                   {"N", "GetInvNmbr"}}),
                   QStringLiteral(", ordrng burner for range, Cllctd $20 Cash"),
                   DispatchedToTech,
                   [](ReportRoads& r) {
                       // The part requested earlier still decides the ending after the money
                       // questions: No at MoreMoney goes back to the invoice number without asking
                       // JobDone.
                       EXPECT_EQ(r.reported().Status, TechReportedNotDone);
                       // The payment is journaled although the job itself is not done.
                       EXPECT_EQ(r.journal().size(), 1);
                   }}),
    [](const ::testing::TestParamInfo<ReportRoad>& info) { return std::string(info.param.name); });

// Covers the two statuses that call for a caution. A job recorded to the sales journal needs two
// warnings and a password, and a completed one needs a single Yes.
TEST_F(WipReportForm, AJobClosedAlreadyGoesOnOnlyPastItsCaution)
{
    const QString password = QStringLiteral("Enter your manager/controller password");
    const QString recorded = QStringLiteral("This item has already been recorded to the SalesJournal");
    const QString certain = QStringLiteral("Please, be very, very certain");
    // The password is in place before the window opens, so the entries below are compared with one
    // that is known.
    ASSERT_EQ(SaveManagerPassword(s, QStringLiteral("Kettle")), PasswordSave::Saved);
    LoadManagerPassword(s);
    // Here 1234 is the first record, unlike in most cases, so the last check reads stored(1).
    writeJobs({reportJob(1234, Created, RecordedToSalesJournal), reportJob(1235, Created, Completed)});
    // With no appointments at all, a job that gets past its caution lands at
    // NoAcceptedSchdEntries. That step is the sign that the report went on.
    writeScheduleFile(s.paths.SchdListPath, {});
    frmWipReport* w = pressAltF7();
    ASSERT_NE(w, nullptr);

    // Recorded to the sales journal: both warnings answered Yes are not enough.
    answerWith(QStringLiteral("01234"));
    // Queued after the number has been entered, because in the full form the warnings come with
    // Yes at the job question.
    t.dialogs.answer(Answer::Yes, recorded).answer(Answer::Yes, certain);
    t.dialogs.expect(DialogKind::Custom, password, {0, QStringLiteral("Wrong"), true});
    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, that's incorrect"));
    press(Qt::Key_Y);
    EXPECT_TRUE(IsStep(w->State.CurrentStep, "GetInvNmbr"));
    // The refused job is also taken out of sight, not just left unreported.
    EXPECT_FALSE(review()->isVisible());
    EXPECT_EQ(t.dialogs.pending(), 0);

    answerWith(QStringLiteral("01234"));
    t.dialogs.answer(Answer::Yes, recorded).answer(Answer::Yes, certain);
    t.dialogs.expect(DialogKind::Custom, password, {0, QStringLiteral("Kettle"), true});
    press(Qt::Key_Y);
    EXPECT_TRUE(IsStep(w->State.CurrentStep, "NoAcceptedSchdEntries"));
    EXPECT_EQ(t.dialogs.pending(), 0);
    // Back to the invoice number, where the loop below has to start.
    QTest::mouseClick(w->cmdBack, Qt::LeftButton);

    // Completed: only Yes to the caution goes on.
    for (const Answer answer : {Answer::Cancel, Answer::Yes}) {
        // Cancel leaves the report at the number, ready for the second pass. Yes comes last
        // because it moves on, and nothing after the loop needs the number question.
        answerWith(QStringLiteral("01235"));
        t.dialogs.answer(answer, QStringLiteral("has already been checked-off as having been completed"));
        press(Qt::Key_Y);
        EXPECT_EQ(t.dialogs.transcript().last().title, QStringLiteral("A word of caution . . . "));
        EXPECT_TRUE(IsStep(w->State.CurrentStep, answer == Answer::Yes ? "NoAcceptedSchdEntries" : "GetInvNmbr"));
    }
    // Getting past the warnings changes nothing by itself: the stored status is the same until a
    // report is finished.
    EXPECT_EQ(stored(1).Status, RecordedToSalesJournal);
}

// In technician mode the station's initials say who is reporting. When he confirms an appointment
// listed for somebody else, he is asked once more before it counts as his.
TEST_F(WipReportForm, ATechnicianConfirmingAnotherOnesAppointmentIsAskedWhetherHeDidIt)
{
    // Full names are needed because the question addresses both men by first name.
    s.techs.TechNames[1] = QStringLiteral("Jim Stone");
    s.techs.TechNames[2] = QStringLiteral("Al Lane");
    // Replaces AB, so that the station's initials AL belong to a listed technician with a name.
    s.techs.TechInitials[2] = QStringLiteral("AL");
    main->setZeriDudideMode(true);
    writeJobs({reportJob(1234, Created)});
    writeScheduleFile(s.paths.SchdListPath,
                      {reportScheduleLine(1234, QStringLiteral("JS"), QStringLiteral("19 WED 9-12")),
                       reportScheduleLine(1234, QStringLiteral("JS"), QStringLiteral("20 THU 8-10"))});
    WipReportFormOf(*main, s).ShowForReports();
    frmWipReport* w = report();
    ASSERT_NE(w, nullptr);
    answerWith(QStringLiteral("01234"));
    press(Qt::Key_Y);
    // The second Yes confirms the appointment of JS, and the question about the other technician
    // follows at once.
    press(Qt::Key_Y);
    EXPECT_EQ(prompt(), QStringLiteral("Hey Al, that appointment was for Jim.  Are you sure you're the one who did it?"));
    EXPECT_EQ(sound.beeps, 1);
    press(Qt::Key_N);
    // No passes on to the next appointment, the second line, just as declining the appointment
    // itself would.
    EXPECT_EQ(w->State.SchdPos, 2);
    EXPECT_TRUE(IsStep(w->State.CurrentStep, "CnfrmSchdEntry"));
    press(Qt::Key_Y);
    // The first of these two answers takes the appointment, the second insists that he did it.
    press(Qt::Key_Y);
    EXPECT_TRUE(IsStep(w->State.CurrentStep, "GetStrtTm"));
    // The visit is put down to the man who confirmed it, not to the JS of the list. The date comes
    // from the appointment, without its hours: "20 THU 8-10" gives "20 THU".
    EXPECT_EQ(w->State.ActualTech, QStringLiteral("AL"));
    EXPECT_EQ(w->State.ActualDate, QStringLiteral("20 THU"));
}

// With immediate reports the visit is told as it ends, so the report can suggest both times: the
// start from the arrival line in the history and the end from the clock.
TEST_F(WipReportForm, ImmediateReportsOfferTheTimesOfTheArrivalCallIn)
{
    s.net.ImmediatePostActionReports = true;
    writeJobs({reportJob(1234, Created + Crlf + CallIn)});
    frmWipReport* w = walkToStartTime();
    ASSERT_NE(w, nullptr);
    // The 9:30 of the CallIn line. Without such a line in the history there would be nothing to
    // take it from.
    EXPECT_EQ(w->answer(), QStringLiteral("9:30"));
    EXPECT_TRUE(w->cmdEnter->isVisible());
    // The offered time is taken as it stands, with nothing typed. This is why the Enter button
    // must be visible already.
    press(Qt::Key_Return);
    ASSERT_TRUE(IsStep(w->State.CurrentStep, "GetEndTm"));
    // The end offered is the present time, in the form a typed time would have.
    EXPECT_EQ(w->answer(), FormatDate(s.env.clock->now(), QStringLiteral("h:nn")));
    EXPECT_TRUE(w->cmdEnter->isVisible());

    // Without the setting the boxes start empty.
    s.net.ImmediatePostActionReports = false;
    // The setting is looked at when a question is asked, so going back to the start time is enough
    // to see the change, and the window need not be opened again.
    QTest::mouseClick(w->cmdBack, Qt::LeftButton);
    EXPECT_TRUE(IsStep(w->State.CurrentStep, "GetStrtTm"));
    EXPECT_TRUE(w->answer().isEmpty());
}

TEST_F(WipReportForm, TheUnitInfoSheetOpensForTheJobAndTheReportGoesOnWhenItCloses)
{
    // With this option the report opens the Unit Info Sheet between the times and the work. It is
    // set before the walk begins.
    s.local.CallsheetDropDownLists = 1;
    writeJobs({reportJob(1234, Created)});
    frmWipReport* w = walkToStartTime();
    ASSERT_NE(w, nullptr);
    // Filled while the sheet is open and compared after it has closed, when the window itself
    // already shows the next question.
    QString promptWhileShown, contextWhileShown;
    bool answerHidden = false;
    // Typed without Enter, as the watch has to be armed before the press that opens the sheet.
    type(QStringLiteral("none"));
    // Once the sheet shows, the report waits at its question; Escape closes the sheet.
    whenUnitSheetShows([&](frmUnitInfo& sheet) {
        // Tells the sheet which job it was opened for.
        contextWhileShown = sheet.CalledBy;
        promptWhileShown = prompt();
        answerHidden = !w->txtEnter->isVisible();
        escapeAt(sheet);
    });
    // Comes back after the sheet has been shown and closed, so the values noted above are ready to
    // be compared.
    press(Qt::Key_Return);
    EXPECT_EQ(contextWhileShown, QStringLiteral("Job 01234"));
    EXPECT_EQ(promptWhileShown, QStringLiteral("For the primary item serviced, please fill-in\n(or link to an existing) "
                                               "UnitInfoSheet.\n\n(Hit 'Esc' if not wanting to create a UIS-Link at "
                                               "this time.)"));
    // The question is answered on the sheet, so the text box is put away meanwhile and returns
    // with the question about the work.
    EXPECT_TRUE(answerHidden);
    EXPECT_TRUE(IsStep(w->State.CurrentStep, "GetWrkDscrptn"));
    EXPECT_TRUE(w->txtEnter->isVisible());
}

// Links an existing unit through the sheet's own buttons, and checks that its type, make, model
// and serial number arrive in the report.
TEST_F(WipReportForm, OkayAtTheUnitInfoSheetGivesTheReportTheMachineOfTheLinkedUnit)
{
    s.local.CallsheetDropDownLists = 1;
    writeJobs({reportJob(1234, Created)});
    qint32 unit = 0;
    {
        // Held in a block of its own, so that this database object is gone before the report
        // opens.
        UnitInfoDatabase db(s);
        ASSERT_TRUE(db.OpenUnitInfoDatabase());
        UnitRecord record;
        // A unit refers to its type and make by the numbers of their list entries, so the entries
        // have to be added before the unit is.
        record.TypeID = db.addListEntry(UnitList::Types, QStringLiteral("RANGE"));
        record.MakeID = db.addListEntry(UnitList::Makes, QStringLiteral("GE"));
        record.ModelNumber = QStringLiteral("JB645RKSS");
        record.SerialNumber = QStringLiteral("ZS123456");
        // The number is not known in advance; it is typed at the sheet's search and compared with
        // the job's link later on.
        unit = db.addUnit(record);
    }
    frmWipReport* w = walkToStartTime();
    ASSERT_NE(w, nullptr);
    QString stepWhileShown;
    whenUnitSheetShows([&](frmUnitInfo& sheet) {
        stepWhileShown = w->State.CurrentStep;
        // Finding raises two dialogs, a choice and then a box for the unit's number, so both
        // answers are queued before the click.
        t.dialogs.answerOption(2).answerText(QString::number(unit));
        sheet.cmdFind->click();
        // Queued after the search, because this question belongs to Okay. No leaves the job's own
        // type and make text alone.
        t.dialogs.answer(Answer::No, QStringLiteral("Do you wish to replace the Type and Make text"));
        QTest::keyClick(sheet.cmdOkay, Qt::Key_Return);
    });
    answerWith(QStringLiteral("none"));
    EXPECT_EQ(stepWhileShown, QStringLiteral("GetUIS"));
    EXPECT_TRUE(IsStep(w->State.CurrentStep, "GetWrkDscrptn"));
    // The job now carries the link to the unit.
    EXPECT_EQ(review()->Loaded.UisNmbr, unit);
    // Type and make come over in small letters, as they are used within sentences of the history
    // such as "burner for range". Model and serial number keep their capitals.
    EXPECT_EQ(w->ApplTp, QStringLiteral("range"));
    EXPECT_EQ(w->ApplMk, QStringLiteral("ge"));
    EXPECT_EQ(w->ApplMod, QStringLiteral("JB645RKSS"));
    EXPECT_EQ(w->ApplSer, QStringLiteral("ZS123456"));
    // Linked for the job, not for a part being asked about.
    EXPECT_FALSE(w->State.UisDataUsed);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

} // namespace
} // namespace wf
