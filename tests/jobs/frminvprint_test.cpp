/*
 * Drives the window that turns a call sheet into a job, from the Alt-J key to the files it leaves
 * behind. The window tests write a page of call sheets, script the answers to the coming
 * questions, open the window and act on it from a timer callback while it shows. Afterwards they
 * read the invoice counter, the jobs, the schedule entries and the option of the sheet. Scripted
 * answers must be queued before the step that raises the question, and none may be left at the
 * end. Other tests call the setup, P.O. number, street and settings checks directly, without the
 * window.
 */
#include "callsheets/callsheet_fixture.h"

#include "core/catalogue.h"
#include "core/filelock.h"
#include "core/records.h"
#include "core/text.h"
#include "files/streets.h"
#include "jobs/jobcreation.h"
#include "jobs/jobcreationchecks.h"
#include "files/jobrecord.h"
#include "jobs/ui/frminvprint.h"
#include "program/ui/jobcreationlink.h"
#include "platform/dialogs.h"
#include "files/schdlist.h"
#include "jobs/jobprintdata.h"
#include "startup/managerpassword.h"
#include "startup/settings.h"
#include "support/failing_server.h"
#include "support/pictures.h"
#include "support/recording_form_requests.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>

#include <optional>

namespace wf {
namespace {

using test::CallsheetStation;
using test::TestStation;

// The content of the invoice counter file: a single int32 holding the next number to give out.
// With 42 stored, the next job takes 42 and the file then holds 43.
QByteArray invPrintCounterBytes(qint32 value)
{
    RecordWriter w;
    w.int32(value);
    return w.data();
}

// Replaces the whole file. A failed open ends this helper alone, so the calling test goes on with
// the failure recorded.
void writeInvPrintFile(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
}

// A call typed on the sample's kind of sheet: a customer whose address holds a
// direct map position, an appointment for tomorrow (the clock stands on Wednesday
// 15 April 2026) and a washer.
CallsheetRecord typedCall(const QString& name = QStringLiteral("BARLOW, MARY"))
{
    CallsheetRecord r = test::namedSheet(name);
    // The text in brackets is the map position; it turns up again in the schedule entry, split
    // into page "120", column "*" and row "45".
    r.CustomerAddress = QStringLiteral("1234 ELM ST [120*45]");
    r.CustomerCity = QStringLiteral("RIVERTON, ST 12345");
    r.CustomerTel1 = QStringLiteral("555-0142");
    // The day of the month, the weekday and the hours. With the clock on Wednesday the 15th, the
    // 16th is the Thursday named here, so the appointment passes the check.
    r.Appointment = QStringLiteral("16 THUR 2-5");
    r.ItemType = QStringLiteral("WASHER");
    return r;
}

// Station, call sheet page and file readers for the window tests. A test usually runs install,
// queues its answers, calls altJ with what to do in the window, and then compares the files.
class InvPrintWindow : public ::testing::Test {
protected:
    TestStation ts;
    // Built over `ts`, so it has to be declared after it: members are constructed in this order
    // and destroyed in the reverse one.
    CallsheetStation cs{ts};
    Station& station() { return ts.station(); }

    void SetUp() override
    {
        Station& s = station();
        // Two technicians, enough for the pick list to show. The initials are counted from 1, and
        // the entry at 0 is not used.
        s.techs.TechCount = 2;
        s.techs.TechInitials[1] = QStringLiteral("AB");
        s.techs.TechInitials[2] = QStringLiteral("CD");
        writeInvPrintFile(s.paths.InvLogPath, invPrintCounterBytes(42));
    }

    // The page of these sheets with window 1 in use and the Job/Sale option given.
    void install(const QList<CallsheetRecord>& sheets)
    {
        // The sheets go to the file first, since the page built next shows what it finds there.
        // Window 1 is then activated by hand, because the tests send their keys to it.
        test::writeCallsheetFile(ts, sheets);
        cs.install();
        InstallJobCreation(*cs.set, [] { return JobPrintSettings(); });
        cs.use(1);
        cs.w(1).Form_Activate();
        QApplication::processEvents();
    }
    // The street of the call is not listed: the user declines to add it.
    void declineStreet() { ts.dialogs.answer(Answer::No, QStringLiteral("not in your existing list")); }

    // Alt-J on the call sheet; `inWindow` runs while the creation window shows.
    void altJ(const std::function<void(frmInvPrint&)>& inWindow)
    {
        // Tells whether the callback ran. Without it, a window that never opened would skip all
        // the checks inside the callback and the test could still pass.
        bool ran = false;
        // The window's activation asks its questions before it waits for the user:
        // the test acts once the window shows with its activation done.
        QTimer poll;
        // The timer is local to this function, so the whole visit to the window has to take place
        // before it returns.
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* form = qobject_cast<frmInvPrint*>(Form::findLoaded(QStringLiteral("frmInvPrint")));
            // The date is set once the activation's checks have passed.
            if (!form || !form->isVisible() || form->InvoiceDate.isEmpty())
                return;
            // Stopped before the callback runs: the simulated keys and dialogs may process events,
            // and a timer still running would start the callback a second time inside the first.
            poll.stop();
            ran = true;
            inWindow(*form);
        });
        poll.start();
        // The key goes to the focused widget when that lies in call sheet window 1, as a real key
        // press would, and otherwise to the window itself.
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target && cs.w(1).isAncestorOf(target) ? target : &cs.w(1), Qt::Key_J, Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_TRUE(ran) << "the creation window did not stay open";
    }
    // JobsCurrent holding one job of another customer under that number.
    void writeOtherJob(qint32 invoice)
    {
        // The name differs from the caller's, so this job does not set off the similar-job
        // question; it matters by its number alone.
        JobRecord other;
        other.InvoiceNumber = invoice;
        other.CustomerName = QStringLiteral("OTHER");
        writeInvPrintFile(station().paths.WipFilePath, other.toRecord());
    }
    // The counter as it stands on disk, not as the window shows it.
    qint32 invLog() { return RecordReader(ts.readFile(station().paths.InvLogPath)).int32(); }
    QList<JobRecord> jobs()
    {
        // Cuts the file into records of fixed length, in file order. Bytes at the end that do not
        // fill a record are left out, and an empty file gives an empty list.
        QList<JobRecord> out;
        const QByteArray bytes = ts.readFile(station().paths.WipFilePath);
        for (qsizetype at = 0; at + JobRecord::Length <= bytes.size(); at += JobRecord::Length)
            out << JobRecord::fromRecord(bytes.mid(at, JobRecord::Length));
        return out;
    }
    // Reads the schedule file the same way as jobs() reads the job file: whole records in file
    // order.
    QList<SchdListEntry> schedule()
    {
        QList<SchdListEntry> out;
        const QByteArray bytes = ts.readFile(station().paths.SchdListPath);
        for (qsizetype at = 0; at + SchdListEntry::Length <= bytes.size(); at += SchdListEntry::Length)
            out << SchdListEntry::fromRecord(bytes.mid(at, SchdListEntry::Length));
        return out;
    }
};

// The plain course from start to end: the number box shows 00042, the technician is typed, Return
// creates the job. Job and schedule entry carry 42, the counter moves to 43, and the sheet is
// marked on screen and in its file.
TEST_F(InvPrintWindow, AltJMakesTheTypedCallAJobUnderTheNextNumber)
{
    install({typedCall()});
    declineStreet();
    altJ([&](frmInvPrint& f) {
        EXPECT_EQ(f.caption(), QStringLiteral("Create Job/Sale"));
        // Centred in the main window's child area, below the toolbar, whatever the call sheet's place.
        EXPECT_NEAR(f.Left(), (Form::DesignWidth - f.Width()) / 2, 15);
        EXPECT_NEAR(f.Top(), (Form::DesignHeight - 1040 - f.Height()) / 2, 15);
        EXPECT_TRUE(f.optFull->isChecked());
        EXPECT_EQ(f.txtInvNmbr->text(), QStringLiteral("00042"));
        EXPECT_EQ(f.txtInvDt->text(), QStringLiteral("04/15/26"));
        ASSERT_EQ(QApplication::focusWidget(), f.txtTech);
        // Two technicians: the pick list shows over the box; typing one hides it.
        EXPECT_TRUE(f.lstTechs->isVisible());
        // The second letter completes the initials of a listed technician: the list closes and the
        // focus moves on to the tentative option by itself, so the Return below is sent there.
        QTest::keyClicks(f.txtTech, QStringLiteral("CD"));
        EXPECT_FALSE(f.lstTechs->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), f.optTent);
        // Return sets off the creation, and with it the message about the missing print layout, so
        // the answer has to be queued before the key.
        ts.dialogs.answer(Answer::Ok, QStringLiteral("we'll still proceed"));
        QTest::keyClick(f.optTent, Qt::Key_Return);
    });
    EXPECT_EQ(invLog(), 43);
    const QList<JobRecord> made = jobs();
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0].InvoiceNumber, 42);
    EXPECT_EQ(TrimBlanks(made[0].CustomerName), QStringLiteral("BARLOW, MARY"));
    // The history line joins the appointment as typed with the technician's initials.
    EXPECT_TRUE(made[0].History.contains(QStringLiteral("Schdld for 16 THUR 2-5 CD")));
    const QList<SchdListEntry> lines = schedule();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].InvoiceNumber, 42);
    EXPECT_EQ(TrimBlanks(lines[0].Tech), QStringLiteral("CD"));
    EXPECT_EQ(lines[0].DefiniteOrTentative, QStringLiteral("T"));
    // Page, column and row are stored in separate fields filled with blanks. Trimmed and joined,
    // they must give the text that stood in the brackets of the address.
    EXPECT_EQ(TrimBlanks(lines[0].GridPage) + TrimBlanks(lines[0].GridColumn) + TrimBlanks(lines[0].GridRow),
              QStringLiteral("120*45"));
    // The mark is checked twice: on the button of the sheet and in the slot stored in the call
    // sheet file.
    EXPECT_TRUE(cs.w(1).Options[5]->isChecked());
    EXPECT_EQ(test::readSlot(station(), 1).Status, StatusCodeOfOption(5));
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

// Each action at the learning steps that change it, the counter at 42.
TEST_F(InvPrintWindow, EachActionAndLearningStepFromTheCounterAt42)
{
    struct Case {
        int step;
        // The object name of the radio button, by which the loop finds it in the window.
        const char* option;
        const char* shown;    // the number box after activation and the choice
        qint32 jobNumber;     // the job written, 0 for none
        int status;           // the sheet's option afterwards
        qint32 counterAfter;
        const char* printMessage;  // the missing-layout message expected, or null
    };
    // At step 0 the two job-making actions spend number 42. "optPrintOnly" and "optChngStts" leave
    // the box empty and the counter at 42, and of these two the latter marks the sheet. At steps 1
    // and 2 "optPrintOnly" does spend the number, though no job record is written.
    const Case cases[] = {
        {0, "optFull", "00042", 42, 5, 43, "we'll still proceed"},
        {0, "optNoPrint", "00042", 42, 5, 43, nullptr},
        {0, "optPrintOnly", "", 0, 2, 42, "Unable to find a"},
        {0, "optChngStts", "", 0, 5, 42, nullptr},
        // Print only at the first two learning steps: the number in plain digits.
        {1, "optPrintOnly", "42", 0, 5, 43, "Unable to find a"},
        {2, "optPrintOnly", "42", 0, 5, 43, "Unable to find a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " at step " + std::to_string(c.step));
        TearDown();
        // Back to the starting state: no jobs, no schedule and the counter at 42, so that no case
        // depends on the one before it.
        QFile::remove(station().paths.WipFilePath);
        QFile::remove(station().paths.SchdListPath);
        writeInvPrintFile(station().paths.InvLogPath, invPrintCounterBytes(42));
        station().net.LearningStepLevel = qint16(c.step);
        // The page is installed once. Later cases put a fresh sheet into the file and load the
        // page again, which takes back the mark the previous case left on it.
        if (!cs.set)
            install({typedCall()});
        else {
            test::writeCallsheetFile(ts, {typedCall()});
            cs.set->LoadCallsheetPage(false);
            cs.use(1);
            cs.w(1).Form_Activate();
        }
        // At learning step 1 the street question is not asked. An answer queued for it would stay
        // behind and fail the check at the end of the case.
        if (c.step != 1)
            declineStreet();
        altJ([&](frmInvPrint& f) {
            auto* option = f.findChild<QRadioButton*>(QString::fromLatin1(c.option));
            ASSERT_TRUE(option->isEnabled());
            QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, option->rect().center());
            EXPECT_EQ(f.txtInvNmbr->text(), QString::fromLatin1(c.shown));
            // Queued for the rows that name a message; in the others a message nobody expects has
            // no answer waiting for it.
            if (c.printMessage)
                ts.dialogs.answer(Answer::Ok, QString::fromLatin1(c.printMessage));
            QTest::mouseClick(f.cmdPrint, Qt::LeftButton);
        });
        const QList<JobRecord> made = jobs();
        EXPECT_EQ(made.size(), c.jobNumber ? 1 : 0);
        if (c.jobNumber && !made.isEmpty())
            EXPECT_EQ(made[0].InvoiceNumber, c.jobNumber);
        EXPECT_TRUE(cs.w(1).Options[c.status]->isChecked());
        EXPECT_EQ(invLog(), c.counterAfter);
        EXPECT_EQ(ts.dialogs.pending(), 0);
        // Print only at step 2 makes the schedule entry, without a technician.
        if (c.step == 2) {
            ASSERT_EQ(schedule().size(), 1);
            EXPECT_EQ(schedule()[0].InvoiceNumber, 42);
        }
    }
}

// The number in the box is a forecast: the real one is pulled when the user presses OK. If another
// station took 42 in the meantime, the job gets 43, the box is brought up to date and the user is
// told.
TEST_F(InvPrintWindow, AnotherStationPullingTheNumberMeanwhileGivesTheNextAndSaysSo)
{
    install({typedCall()});
    declineStreet();
    // The number box, as the clerk sees it behind the notice: the number the job took,
    // in five digits as every invoice number is shown.
    QString boxBehindNotice;
    altJ([&](frmInvPrint& f) {
        EXPECT_EQ(f.txtInvNmbr->text(), QStringLiteral("00042"));
        // A second station over the same data folder. Its pull takes 42 and moves the counter to
        // 43 while this window still shows 00042.
        TestStation other(ts);
        EXPECT_EQ(PullInvoiceNumber(other.station()), 42);
        QTest::mouseClick(f.optNoPrint, Qt::LeftButton, Qt::NoModifier, f.optNoPrint->rect().center());
        // A handler instead of a scripted answer, because the box has to be read at the moment the
        // notice is up, before the notice is answered.
        ts.dialogs.setFallback([&](const DialogRequest& request) {
            EXPECT_TRUE(request.text.startsWith(QStringLiteral("Another operator used the Invoice Number")));
            boxBehindNotice = f.txtInvNmbr->text();
            DialogReply reply;
            reply.button = int(Answer::Ok);
            reply.accepted = true;
            return reply;
        });
        QTest::mouseClick(f.cmdPrint, Qt::LeftButton);
        // The handler refers to the window `f`, so it is taken out before the window goes away.
        ts.dialogs.setFallback({});
    });
    EXPECT_EQ(boxBehindNotice, QStringLiteral("00043"));
    ASSERT_EQ(jobs().size(), 1);
    EXPECT_EQ(jobs()[0].InvoiceNumber, 43);
    EXPECT_EQ(schedule()[0].InvoiceNumber, 43);
    // Two numbers were spent from 42: one by the other station and one by this job.
    EXPECT_EQ(invLog(), 44);
    EXPECT_EQ(ts.dialogs.transcript().last().title, QStringLiteral("Just so you know"));
}

// The first press fails before the job record (another station holds JobsCurrent while
// the unit link's message is up): the schedule entry of 42 is taken out again, and the
// second press makes the job under 43 without a word of another operator.
TEST_F(InvPrintWindow, ASecondTryAfterThisStationsOwnFailedTryBlamesNoOtherOperator)
{
    CallsheetRecord call = typedCall();
    // A bracket that is opened and not closed makes the unit link report a format problem during
    // the creation. That message is the moment at which the test can step in between the number
    // pull and the writing of the job.
    call.Make = QStringLiteral("[UIS 12");
    install({call});
    declineStreet();
    TestStation other(ts);
    // Optional, so that the lock on the job file can be taken in one dialog and given back in
    // another.
    std::optional<ExclusiveWriteSection> busy;
    bool heldOnce = false;
    ts.dialogs.setFallback([&](const DialogRequest& request) {
        // The second press raises the same format message again. `heldOnce` keeps the lock from
        // being taken a second time, which would make that press fail too.
        if (request.text.contains(QLatin1String("there was a problem in format")) && !heldOnce) {
            busy.emplace(other.station(), other.station().paths.WipFilePath);
            heldOnce = true;
        } else if (request.text.contains(QLatin1String("The new job was not completely recorded"))) {
            // The failure has been reported, so the lock can go and the second press finds the job
            // file free.
            busy.reset();
        }
        return DialogReply{int(Answer::Ok), QString(), true};
    });
    altJ([&](frmInvPrint& f) {
        QTest::mouseClick(f.optNoPrint, Qt::LeftButton, Qt::NoModifier, f.optNoPrint->rect().center());
        QTest::mouseClick(f.cmdPrint, Qt::LeftButton);
        // After the failed press the window is still usable and neither file holds a trace of
        // number 42: the schedule entry, written before the job, has been taken out again.
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.cmdPrint->isEnabled());
        EXPECT_TRUE(jobs().isEmpty());
        EXPECT_TRUE(schedule().isEmpty());
        QTest::mouseClick(f.cmdPrint, Qt::LeftButton);
    });
    ts.dialogs.setFallback({});
    ASSERT_EQ(jobs().size(), 1);
    EXPECT_EQ(jobs()[0].InvoiceNumber, 43);
    ASSERT_EQ(schedule().size(), 1);
    EXPECT_EQ(schedule()[0].InvoiceNumber, 43);
    // 42 was spent by the failed press and 43 by the successful one, so the counter stands at 44.
    // A number once pulled is not given back.
    EXPECT_EQ(invLog(), 44);
    // The number differs from the one first shown, as it would after a pull by another station,
    // yet the cause was this station's own failure, so that notice must not appear.
    for (const QString& told : ts.dialogs.texts())
        EXPECT_FALSE(told.contains(QLatin1String("Another operator"))) << told.toStdString();
    EXPECT_EQ(ts.dialogs.texts().filter(QStringLiteral("not completely recorded")).size(), 1);
    EXPECT_TRUE(cs.w(1).Options[5]->isChecked());
}

// A number typed by hand goes through its own questions. With No at the question about a new job
// record, the sheet is marked as done but no job or schedule entry is written, and the counter
// stays at 42.
TEST_F(InvPrintWindow, ATypedNumberAnsweredNoAtTheCautionMarksTheSheetWithoutRecords)
{
    install({typedCall()});
    declineStreet();
    altJ([&](frmInvPrint& f) {
        QTest::mouseClick(f.optNoPrint, Qt::LeftButton, Qt::NoModifier, f.optNoPrint->rect().center());
        f.txtInvNmbr->selectAll();
        // A letter in the number is refused with a message. The window stays open with OK enabled,
        // so another number can be typed.
        QTest::keyClicks(f.txtInvNmbr, QStringLiteral("12A"));
        ts.dialogs.answer(Answer::Ok, QStringLiteral("non-numeric"));
        QTest::keyClick(f.txtInvNmbr, Qt::Key_Return);
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.cmdPrint->isEnabled());
        f.txtInvNmbr->selectAll();
        QTest::keyClicks(f.txtInvNmbr, QStringLiteral("37"));
        // The answers stand in the order of the questions: Yes accepts the irregular number 37,
        // then No declines the new job record.
        ts.dialogs.answer(Answer::Yes, QStringLiteral("highly irregular"));
        ts.dialogs.answer(Answer::No, QStringLiteral("Do you want to create a new JobRecord"));
        QTest::keyClick(f.txtInvNmbr, Qt::Key_Return);
    });
    EXPECT_TRUE(jobs().isEmpty());
    EXPECT_TRUE(schedule().isEmpty());
    EXPECT_EQ(invLog(), 42);
    EXPECT_TRUE(cs.w(1).Options[5]->isChecked());
}

// Giving up the appointment empties its box on the call sheet at once, while the window is still
// open. Leaving the window without a job therefore has to restore the text, or the sheet would
// lose what the caller was promised.
TEST_F(InvPrintWindow, CancelPutsTheForfeitedAppointmentBackAndTheSheetStaysCurrent)
{
    CallsheetRecord call = typedCall();
    // 25 April 2026 is a Saturday, not a Thursday, and this text draws the question about the
    // format.
    call.Appointment = QStringLiteral("25 THUR 3");
    install({call});
    declineStreet();
    // The second option goes on without the appointment, so no schedule entry is wanted and the
    // technician box is disabled.
    ts.dialogs.answerOption(2, QStringLiteral("not in a valid format"));
    altJ([&](frmInvPrint& f) {
        EXPECT_FALSE(f.ScheduleWanted);
        EXPECT_TRUE(cs.w(1).txtBox[12]->text().isEmpty());
        EXPECT_FALSE(f.txtTech->isEnabled());
        QTest::keyClick(f.cmdPrint, Qt::Key_Escape);
    });
    EXPECT_EQ(cs.w(1).txtBox[12]->text(), QStringLiteral("25 THUR 3"));
    EXPECT_TRUE(cs.w(1).Options[2]->isChecked());
    // The page must not take the invoice window for finished, since it was left without creating
    // anything.
    EXPECT_FALSE(cs.set->InvoiceWindowDone);
    EXPECT_TRUE(jobs().isEmpty());
    EXPECT_EQ(invLog(), 42);
}

TEST_F(InvPrintWindow, TheTechnicianListHasTwoColumnsAboveSevenAndEscOnlyClosesIt)
{
    // Sizes in twips: eight names need two columns of 510 each, so 1020 wide, while seven still
    // fit one column of 510. The list grows wider instead of taller from the eighth name on.
    EXPECT_EQ(frmInvPrint::TechListSize(8), QSizeF(1020, 997.5));
    EXPECT_EQ(frmInvPrint::TechListSize(7), QSizeF(510, 1575));
    station().techs.TechCount = 8;
    for (int i = 1; i <= 8; ++i)
        station().techs.TechInitials[size_t(i)] = QStringLiteral("T%1").arg(i);
    install({typedCall()});
    declineStreet();
    altJ([&](frmInvPrint& f) {
        ASSERT_TRUE(f.lstTechs->isVisible());
        EXPECT_EQ(f.lstTechs->count(), 8);
        EXPECT_TRUE(f.lstTechs->isWrapping());
        EXPECT_EQ(f.lstTechs->width(), twipsToPixels(1020));
        // With the list open, Escape is spent on closing it and the window stays.
        QTest::keyClick(f.txtTech, Qt::Key_Escape);
        EXPECT_FALSE(f.lstTechs->isVisible());
        EXPECT_TRUE(f.isVisible());
        // Pressing Up in the box does not keep the next Escape from leaving the window, and the
        // sheet then still stands at option 2.
        QTest::keyClick(f.txtTech, Qt::Key_Up);
        QTest::keyClick(f.txtTech, Qt::Key_Escape);
    });
    EXPECT_TRUE(cs.w(1).Options[2]->isChecked());
}

// The technician list, open above its box, covers no caption, option or box: the
// actions and their frame, the "Invoice #" and "Date" captions and boxes and the
// "Assigned Tech" caption stay in sight, in one column and in two, up to the 30
// technicians the settings hold, and the list stands whole inside the window.
TEST_F(InvPrintWindow, TheOpenTechnicianListCoversNoCaptionOptionOrBox)
{
    // All initials are filled in at the start, T01 and so on, so that the loop below can change
    // the length of the list through TechCount alone.
    station().techs.TechCount = 3;
    for (int i = 1; i <= TechList::MaxTechs; ++i)
        station().techs.TechInitials[size_t(i)] = QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0'));
    install({typedCall()});
    declineStreet();
    altJ([&](frmInvPrint& f) {
        // The rectangle of the text as drawn, not of the whole label, moved into the window's
        // coordinates. The list may lie over the empty part of a label but not over its words.
        const auto textOf = [](QLabel* caption) {
            return QApplication::style()
                ->itemTextRect(caption->fontMetrics(), caption->contentsRect(), int(caption->alignment()), true,
                               caption->text())
                .translated(caption->pos());
        };
        // The frame's caption as the style draws it, in the window's coordinates.
        QStyleOptionGroupBox frame;
        frame.initFrom(f.Frame1);
        frame.text = f.Frame1->title();
        frame.textAlignment = f.Frame1->alignment();
        frame.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect techCaption =
            f.Frame1->style()
                ->subControlRect(QStyle::CC_GroupBox, &frame, QStyle::SC_GroupBoxLabel, f.Frame1)
                .translated(f.Frame1->pos());
        // An empty rectangle would overlap nothing, and the check of this caption would pass
        // without having tested anything.
        ASSERT_FALSE(techCaption.isEmpty());
        // 3 and 7 fill one column, up to its limit; 8 is the first count with two; 16 and the
        // maximum make the list grow further.
        for (const int count : {3, 7, 8, 16, int(TechList::MaxTechs)}) {
            SCOPED_TRACE(count);
            station().techs.TechCount = count;
            // The list is filled and placed when the technician box receives the focus. Moving the
            // focus away and back makes it take the new count, which the assertion on the number
            // of rows confirms.
            f.txtInvDt->setFocus();
            f.txtTech->setFocus();
            QApplication::processEvents();
            ASSERT_TRUE(f.lstTechs->isVisible());
            ASSERT_EQ(f.lstTechs->count(), count);
            const QRect list = f.lstTechs->geometry();
            // Adds the place and size of the list to a failure, since the count alone does not
            // tell which edge ran over.
            const auto where = [&list] {
                return QStringLiteral(", the list at %1,%2 %3x%4")
                    .arg(list.x())
                    .arg(list.y())
                    .arg(list.width())
                    .arg(list.height())
                    .toStdString();
            };
            // Everything that has to stay in sight, in the coordinates of the window like the list
            // itself: whole rectangles for boxes and the action frame, text rectangles for
            // captions.
            const std::pair<const char*, QRect> covered[] = {
                {"the actions", f.Frame2->geometry()},     {"Invoice #", textOf(f.Label2)},
                {"Date", textOf(f.Label3)},               {"the number", f.txtInvNmbr->geometry()},
                {"the date", f.txtInvDt->geometry()},     {"Assigned Tech", techCaption},
            };
            for (const auto& [name, rect] : covered)
                EXPECT_FALSE(list.intersects(rect)) << name << where();
            // Moving the list clear of the captions must not push it over the edge of the window,
            // where part of it would be cut off.
            EXPECT_TRUE(f.rect().contains(list)) << "cut by the window" << where();
            // Every technician shows, none behind a scroll bar.
            for (int row = 0; row < count; ++row)
                EXPECT_TRUE(f.lstTechs->viewport()->rect().contains(f.lstTechs->visualItemRect(f.lstTechs->item(row))))
                    << f.lstTechs->item(row)->text().toStdString() << where();
            EXPECT_FALSE(f.lstTechs->horizontalScrollBar()->isVisible()) << where();
            EXPECT_FALSE(f.lstTechs->verticalScrollBar()->isVisible()) << where();
            // Still just above the technician box, centred on it.
            const QRect tech(f.txtTech->mapTo(&f, QPoint(0, 0)), f.txtTech->size());
            // QRect::bottom() is the last row inside the rectangle, so one is added to get the
            // edge that should meet the top of the box. One pixel of difference is allowed for
            // rounding.
            EXPECT_NEAR(list.bottom() + 1, tech.top(), 1);
            EXPECT_NEAR(list.center().x(), tech.center().x(), 1);
        }
        // The boxes, placed for that, still show the longest number and date whole.
        const int margins = 2 * (f.txtInvNmbr->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2);
        for (const auto& [box, text] : {std::pair{f.txtInvNmbr, QStringLiteral("888888")},
                                        std::pair{f.txtInvDt, QStringLiteral("12/28/26")}})
            EXPECT_LE(box->fontMetrics().horizontalAdvance(text) + margins, box->width())
                << box->objectName().toStdString();
        // The first Escape closes the list and the second leaves the window.
        QTest::keyClick(f.txtTech, Qt::Key_Escape);
        QTest::keyClick(f.txtTech, Qt::Key_Escape);
    });
}

// Two checks stand before the window: another call sheet of the same customer, and a job already
// made for the same customer and machine. In both cases the user stops, so the window does not
// open and the sheet keeps option 2.
TEST_F(InvPrintWindow, ADuplicateCallsheetOrJobIsCaught)
{
    CallsheetRecord older = typedCall();
    // Another machine than on sheet 1: the question about call sheets comes up all the same, so
    // there the name is enough without the item type.
    older.ItemType = QStringLiteral("DRYER");
    install({typedCall(), older});
    ts.dialogs.answer(Answer::No, QStringLiteral("Existing Callsheet # 2 has substantially the same NAME"));
    // The key is sent directly and not through altJ, which would report a failure because the
    // window does not open.
    QTest::keyClick(&cs.w(1), Qt::Key_J, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_TRUE(cs.w(1).Options[2]->isChecked());
    EXPECT_EQ(Form::findLoaded(QStringLiteral("frmInvPrint")), nullptr);

    // A job of JobsCurrent with the same name, address and type: Abort.
    test::writeCallsheetFile(ts, {typedCall()});
    // The page is loaded again with one sheet. With the second still there, the call sheet
    // question would come up once more before the job check.
    cs.set->LoadCallsheetPage(false);
    cs.use(1);
    JobRecord job;
    job.InvoiceNumber = 17;
    job.CustomerName = QStringLiteral("BARLOW, MARY");
    job.CustomerAddress = QStringLiteral("1234 ELM ST [120*45]");
    job.ItemType = QStringLiteral("WASHER");
    writeInvPrintFile(station().paths.WipFilePath, job.toRecord());
    // The third option is Abort. The job file must still hold its one job afterwards.
    ts.dialogs.answerOption(3, QStringLiteral("sufficiently similar"));
    QTest::keyClick(&cs.w(1), Qt::Key_J, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(ts.dialogs.transcript().last().title, QStringLiteral("Duplicate Job Warning"));
    EXPECT_TRUE(cs.w(1).Options[2]->isChecked());
    EXPECT_EQ(jobs().size(), 1);
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

// The setup check on its own, over call sheets that differ in one point.
TEST(InvPrintSetup, TheCallsheetSetupCases)
{
    // One row holds the sheet's three texts, the state of the zone files, the question expected
    // and its answer, and the outcome. `answer` is an option number for the address and format
    // questions; for the others 6 stands for Yes and everything else for OK.
    struct Case {
        const char* address;
        const char* city;
        const char* appointment;
        int zones;              // ZoneLoads zones, -1: no zone list
        const char* asked;      // part of the one question or message, null for none
        int answer;             // the answer to it
        bool okay;
        bool scheduleWanted;
        int zone;
    };
    // The rows start from a sheet that passes and change one point at a time. The address "ELM
    // [120*45]" without a house number stops the creation with option 1 and goes on without a
    // schedule with option 2. With six zones [Z7] is refused, [Z3] gives zone 3, and a city line
    // without a zone is refused too.
    const Case cases[] = {
        {"1234 ELM ST [120*45]", "RIVERTON, ST 12345", "16 THUR 2-5", -1, nullptr, 0, true, true, 0},
        {"ELM [120*45]", "RIVERTON, ST 12345", "16 THUR 2-5", -1, "does not appear to be correct", 1, false, true, 0},
        {"ELM [120*45]", "RIVERTON, ST 12345", "16 THUR 2-5", -1, "does not appear to be correct", 2, true, false, 0},
        {"1234 ELM ST [120*45]", "RIVERTON, ST 12345", "25 THUR 3", -1, "not in a valid format", 0, false, true, 0},
        {"1234 ELM ST [120*45]", "RIVERTON, ST 12345", "THUR 25 2-5", -1, "not in a valid format", 1, false, true, 0},
        {"1234 ELM ST [120*45]", "RIVERTON, ST 12345", "16 THUR !", -1, nullptr, 0, true, true, 0},
        {"1234 ELM ST [120*45]", "RIVERTON, ST 12345 [Z7]", "16 THUR 2-5", 6, "Any number between 1 and 6", 0, false,
         true, 0},
        {"1234 ELM ST [120*45]", "RIVERTON, ST 12345 [Z3]", "16 THUR 2-5", 6, nullptr, 0, true, true, 3},
        {"1234 ELM ST [120*45]", "RIVERTON, ST 12345", "16 THUR 2-5", 6, "Any number between 1 and 6", 0, false, true, 0},
        {"1234 ELM ST [120*45]", "RIVERTON, ST 12345 [Z3]", "16 THUR 2-5", 0, "holds no zones", 0, true, true, 3},
        {"1234 ELM ST", "RIVERTON, ST 12345", "16 THUR 2-5", -1, "no grid coordinates", 0, false, true, 0},
        {"1234 ELM ST [120*45]", "RIVERTON, ST 12345", "", -1, "Are you certain no appointment", 6, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " / " + c.city + " / " + c.appointment);
        // A new station for each row, so that no files, dialogs or street entries of an earlier
        // row remain.
        TestStation ts;
        Station& s = ts.station();
        // ZoneLoads takes 28 bytes a zone, so six zones make 168 bytes. With 0 the file exists but
        // is empty, which is told to the user and does not stop the creation; with -1 neither file
        // is there and zones play no part.
        if (c.zones >= 0) {
            writeInvPrintFile(s.paths.ZoneListTxtPath, "12345\t3\t\r\n");
            writeInvPrintFile(s.paths.ZoneLoadsPath, QByteArray(28 * c.zones, '\0'));
        }
        CreationSheet sheet;
        sheet.Boxes[0] = QStringLiteral("BARLOW, MARY");
        sheet.Boxes[1] = QString::fromLatin1(c.address);
        sheet.Boxes[2] = QString::fromLatin1(c.city);
        sheet.Boxes[3] = QStringLiteral("555-0142");
        sheet.Boxes[12] = QString::fromLatin1(c.appointment);
        // Tells whether the row gets as far as the street question. A missing house number, a
        // missing grid position or an empty appointment ends or turns the check before it, and an
        // answer queued there would be left over.
        const bool reachesStreet = QString::fromLatin1(c.address).startsWith(QLatin1String("1234"))
                                   && QString::fromLatin1(c.address).contains(QLatin1Char('['))
                                   && *c.appointment;
        // Queued ahead of the row's own answer, because the street is asked about before the
        // appointment format and the zone.
        if (reachesStreet)
            ts.dialogs.answer(Answer::No, QStringLiteral("not in your existing list"));
        if (c.asked) {
            const QString part = QString::fromLatin1(c.asked);
            // These two questions offer numbered options, while the others are plain messages or
            // Yes/No questions, so the answer has to be scripted in another way.
            if (part.contains(QLatin1String("format")) || part.contains(QLatin1String("appear to be")))
                ts.dialogs.answerOption(c.answer, part);
            else
                ts.dialogs.answer(c.answer == 6 ? Answer::Yes : Answer::Ok, part);
        }
        StationStreetFiles streets(s);
        SetupOutcome outcome;
        EXPECT_EQ(OkayToPrintAsSetup(s, streets, sheet, 42, nullptr, false, outcome), c.okay);
        EXPECT_EQ(outcome.ScheduleWanted, c.scheduleWanted);
        // The schedule entry is filled in when the check passes with a schedule wanted. Its name
        // is the part before the comma: "BARLOW, MARY" gives "BARLOW".
        if (c.okay && c.scheduleWanted) {
            EXPECT_EQ(outcome.Schedule.Zone, c.zone);
            EXPECT_EQ(outcome.Schedule.InvoiceNumber, 42);
            EXPECT_EQ(TrimBlanks(outcome.Schedule.Name), QStringLiteral("BARLOW"));
        }
        // Option 2 gives up the appointment, and the outcome keeps the text so that the caller can
        // put it back if the creation is cancelled.
        if (!c.scheduleWanted && c.answer == 2)
            EXPECT_EQ(outcome.ForfeitedAppointment, QString::fromLatin1(c.appointment));
        EXPECT_EQ(ts.dialogs.pending(), 0);
    }
}

// Of 500 numbers the newest 301 are PO200 to PO500. PO150 lies before them and passes without a
// question although it is in the file; PO200 is the oldest still found.
TEST(InvPrintChecks, OnlyTheNewest301PoNumbersAreSearched)
{
    TestStation ts;
    Station& s = ts.station();
    QByteArray list;
    // Records of 12 characters filled with blanks, oldest first, so that the end of the file holds
    // the newest.
    for (int i = 1; i <= 500; ++i)
        list += QStringLiteral("PO%1").arg(i).leftJustified(12, QLatin1Char(' ')).toLatin1();
    writeInvPrintFile(s.paths.POListPath, list);
    CreationSheet sheet;
    sheet.Boxes[0] = QStringLiteral("BARLOW, MARY     PO# po150");
    EXPECT_TRUE(OkayToPrintWithPO(s, sheet));
    // Typed in small letters and still matched with "PO200". No stops the creation, while Yes lets
    // the same number be used again.
    sheet.Boxes[0] = QStringLiteral("BARLOW, MARY     PO# po200");
    ts.dialogs.answer(Answer::No, QStringLiteral("already used this P.O."));
    EXPECT_FALSE(OkayToPrintWithPO(s, sheet));
    ts.dialogs.answer(Answer::Yes, QStringLiteral("already used this P.O."));
    EXPECT_TRUE(OkayToPrintWithPO(s, sheet));
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

TEST(InvPrintChecks, TheDefaultActionReplacesOnlyItsLineOfTheNetworkSettings)
{
    TestStation ts;
    Station& s = ts.station();
    QByteArray lines;
    for (int i = 1; i <= 19; ++i)
        lines += (i == 19 ? QByteArray("0") : QByteArray("line ") + QByteArray::number(i)) + "\r\n";
    writeInvPrintFile(s.paths.NetSttngPath, lines);
    // Answers OK to whatever the save may ask or tell; the wording is not the point here.
    ts.dialogs.setFallback([](const DialogRequest&) { return DialogReply{int(Answer::Ok), QString(), true}; });
    ASSERT_TRUE(SaveDefaultInvoiceAction(s, 1));
    const QList<QByteArray> after = ts.readFile(s.paths.NetSttngPath).split('\n');
    EXPECT_EQ(after[0], QByteArray("line 1\r"));
    EXPECT_EQ(after[17], QByteArray("line 18\r"));
    // Written as the settings form writes its numbers.
    EXPECT_EQ(after[18], PrintedNumber(1).toLatin1() + "\r");
}

} // namespace
} // namespace wf

namespace wf {
namespace {

// The invoice counter is looked at before the other questions: no street answer is queued, and
// none is missed. At step 0 a missing counter or one of 1000000 stops with a message; at step 1
// the window opens without a counter file.
TEST_F(InvPrintWindow, TheCounterIsCheckedBeforeAnythingElse)
{
    struct Case {
        qint32 counter;  // 0: no InvLog
        int step;
        const char* message;  // null: the window opens
    };
    const Case cases[] = {
        {0, 0, "There is no file"},
        {1000000, 0, "uses a new format"},
        {0, 1, nullptr},
    };
    install({typedCall()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        // Removed for each case and written again when the case has a counter, so that 0 really
        // means no file.
        QFile::remove(station().paths.InvLogPath);
        if (c.counter)
            writeInvPrintFile(station().paths.InvLogPath, invPrintCounterBytes(c.counter));
        station().net.LearningStepLevel = qint16(c.step);
        // Activates the sheet again, which makes window 1 the one the next Alt-J works on after
        // the previous case.
        cs.w(1).Form_Activate();
        // Here the window must not appear, so the key is sent directly; altJ would count the
        // closed window as a failure.
        if (c.message) {
            ts.dialogs.answer(Answer::Ok, QString::fromLatin1(c.message));
            QTest::keyClick(&cs.w(1), Qt::Key_J, Qt::AltModifier);
            QApplication::processEvents();
            EXPECT_EQ(Form::findLoaded(QStringLiteral("frmInvPrint")), nullptr);
        } else {
            altJ([&](frmInvPrint& f) {
                // At learning step 1 only printing is offered, with an empty number.
                EXPECT_FALSE(f.optFull->isEnabled());
                EXPECT_TRUE(f.optPrintOnly->isChecked());
                EXPECT_TRUE(f.txtInvNmbr->text().isEmpty());
                QTest::keyClick(f.cmdPrint, Qt::Key_Escape);
            });
        }
        EXPECT_TRUE(cs.w(1).Options[2]->isChecked());
        EXPECT_EQ(ts.dialogs.pending(), 0);
    }
}

// The second option of the similar-job question shows that job in its own window. The creation
// pauses until that window is closed and then goes on with its remaining questions, remembering
// that a duplicate was viewed.
TEST_F(InvPrintWindow, ViewingTheSimilarJobWaitsForTheJobsCurrentWindowAndGoesOn)
{
    JobRecord job;
    job.InvoiceNumber = 17;
    job.CustomerName = QStringLiteral("BARLOW, MARY");
    job.CustomerAddress = QStringLiteral("1234 ELM ST [120*45]");
    job.ItemType = QStringLiteral("WASHER");
    writeInvPrintFile(station().paths.WipFilePath, job.toRecord());
    install({typedCall()});
    bool reviewShown = false;
    // A timer of its own plays the user who closes the job window. The one in altJ waits for the
    // creation window, which comes later.
    QTimer closeReview;
    closeReview.setInterval(5);
    QObject::connect(&closeReview, &QTimer::timeout, [&] {
        Form* review = Form::findLoaded(QStringLiteral("frmWipReview"));
        if (!review || !review->isVisible())
            return;
        reviewShown = true;
        closeReview.stop();
        // The creation waits while the job shows: the street is not asked yet.
        EXPECT_EQ(ts.dialogs.pending(), 1);
        // Hiding the window is what lets the waiting creation go on.
        review->Hide();
    });
    // Started before Alt-J, because the job window is up while that key press is still being
    // worked on.
    closeReview.start();
    ts.dialogs.answerOption(2, QStringLiteral("sufficiently similar"));
    declineStreet();
    altJ([&](frmInvPrint& f) {
        EXPECT_TRUE(f.ReviewingDuplicate);
        EXPECT_TRUE(reviewShown);
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    });
    EXPECT_TRUE(cs.w(1).Options[2]->isChecked());
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

// The red marker beside an action shows the default. Clicking another marker moves it, and the
// change is saved when the window is left, also when that happens by another window becoming
// active.
TEST_F(InvPrintWindow, TheDefaultActionIsShownAndTheChangedMarkerSaved)
{
    NetSettingsEntries entries;
    entries.stationNames = {QStringLiteral("Front Desk")};
    entries.techEntries = {QStringLiteral("Al Baker 1"), QStringLiteral("Cy Dunn 2")};
    station().local.StationName = QStringLiteral("Front Desk");
    NetSettings values;
    values.DefaultInvoiceAction = 1;
    // The settings text is built by the program's own writer. The same entries with one value
    // changed then give the expected file, so a change to any other line would show as well.
    const QByteArray before = NetSettingsText(entries, values);
    writeInvPrintFile(station().paths.NetSttngPath, before);
    // Set to the same value as in the file, so that the station in memory and the shared settings
    // agree when the window opens.
    station().net.DefaultInvoiceAction = 1;
    install({typedCall()});
    declineStreet();
    altJ([&](frmInvPrint& f) {
        EXPECT_TRUE(f.optNoPrint->isChecked());
        EXPECT_EQ(f.lblDefault[1]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        EXPECT_NE(f.lblDefault[0]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        // Action 0 becomes the default through its marker, not through its option button: choosing
        // an action for one job and changing the default are separate things.
        QTest::mouseClick(f.lblDefault[0], Qt::LeftButton);
        EXPECT_EQ(f.lblDefault[0]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        // Another window of the program becomes the active one: the choice is saved
        // and the window left.
        f.Form_Deactivate();
    });
    values.DefaultInvoiceAction = 0;
    EXPECT_EQ(ts.readFile(station().paths.NetSttngPath), NetSettingsText(entries, values));
    // The station's own copy follows the file, so the next window opens with the new default
    // without the settings being read again.
    EXPECT_EQ(station().net.DefaultInvoiceAction, 0);
    EXPECT_TRUE(cs.w(1).Options[2]->isChecked());
}

} // namespace
} // namespace wf

namespace wf {
namespace {

// A street record at a fixed grid position of 120*45. The tests vary the name, the zip and the
// city initials, by which a street is looked up.
QByteArray invPrintStreet(const char* name, const char* zip, const char* city)
{
    return StreetRecord{QString::fromLatin1(name), QString::fromLatin1(zip), QString::fromLatin1(city),
                        QStringLiteral("120"), QStringLiteral("*"), QStringLiteral("45")}
        .toBytes();
}

// The street check over a street list of four streets (in order) and a city list of
// two cities.
class InvPrintStreets : public ::testing::Test {
protected:
    TestStation ts;
    Station& s = ts.station();
    void SetUp() override
    {
        // Written in order of name. "ELM ST" and "ELMWOOD" stand next to each other so that a name
        // that is only the beginning of another can be tried, and "OAK AVE" is listed without a
        // particular city.
        writeInvPrintFile(s.paths.StreetFilePath, invPrintStreet("BAY RD", "12345", "RIV")
                                                      + invPrintStreet("ELM ST", "12999", "RIV")
                                                      + invPrintStreet("ELMWOOD", "12345", "RIV")
                                                      + invPrintStreet("OAK AVE", "00000", "---"));
        writeInvPrintFile(s.paths.CityFilePath,
                          CityRecord{QStringLiteral("RIV"), QStringLiteral(" "), QStringLiteral("RIVERTON, ST"),
                                     QStringLiteral("\r\n")}
                                  .toBytes()
                              + CityRecord{QStringLiteral("LK"), QStringLiteral(" "), QStringLiteral("LAKESIDE, ST"),
                                           QStringLiteral("\r\n")}
                                    .toBytes());
        // Opened after both files are written, since the street check reads them through the
        // station's open files.
        s.catalogue.OpenStreetListFiles();
    }
    void TearDown() override { s.catalogue.closeAll(); }
};

// A street counts as found when its name is listed and either the city initials or the zip agree,
// or when it is listed for every city. No dialog comes up then, and the initials passed in stay as
// they were.
TEST_F(InvPrintStreets, FoundStreetsAskNothing)
{
    struct Case {
        const char* street;
        const char* zip;
        const char* initials;
    };
    const Case found[] = {
        {"ELM ST", "12345", "RIV"},   // another zip, the same city
        {"OAK AVE", "55555", "LK"},   // listed for every city
        {"bay rd", "12345", ""},      // the zip, letter case aside
        {"BAY RD", "99999", "RIV"},   // the first record of the list
    };
    StationStreetFiles streets(s);
    for (const Case& c : found) {
        SCOPED_TRACE(c.street);
        QString initials = QString::fromLatin1(c.initials);
        QString zip = QString::fromLatin1(c.zip);
        bool declined = false;
        CheckStreetInList(s, streets, QString::fromLatin1(c.street), initials, zip, QStringLiteral("RIVERTON, ST"),
                          QStringLiteral("120*45"), declined, nullptr);
        EXPECT_EQ(initials, QString::fromLatin1(c.initials));
        EXPECT_FALSE(declined);
    }
    EXPECT_TRUE(ts.dialogs.transcript().isEmpty());
}

// Follows a street that is not listed through the answers the user can give: added, found again as
// a pending addition, declined, cancelled, and refused for its grid text. The one record added at
// the start must be the only one at the end.
TEST_F(InvPrintStreets, AMissingStreetIsAddedDeclinedOrCancelled)
{
    StationStreetFiles streets(s);
    // ELM (ELMWOOD only begins with it) in Lakeside: added after the city and zip are
    // asked for; the initials go in right-aligned and a zip of none as blanks.
    QString initials = QStringLiteral("XX");
    QString zip;
    bool declined = false;
    // Initials the city list lacks are asked about over the window that checks the sheet.
    QObject window;
    // Queued in the order of the questions. "QQ" is not in the city list, so after that notice the
    // initials are asked for again; the zip "1234" is too short and is asked for again too, and
    // "none" is accepted as no zip.
    ts.dialogs.answer(Answer::Yes, QStringLiteral("Do you wish to add it?"));
    ts.dialogs.answerText(QStringLiteral("QQ"), QStringLiteral("city initials"));
    ts.dialogs.answerOption(1, QStringLiteral("This is no listing in your CityList"));
    ts.dialogs.answerText(QStringLiteral("LK"), QStringLiteral("city initials"));
    ts.dialogs.answerText(QStringLiteral("1234"), QStringLiteral("zip code"));
    ts.dialogs.answerText(QStringLiteral("none"), QStringLiteral("zip code"));
    ts.dialogs.answer(Answer::Ok, QStringLiteral("There are now 1 street names"));
    CheckStreetInList(s, streets, QStringLiteral("ELM"), initials, zip, QStringLiteral("LAKESIDE, ST"),
                      QStringLiteral("120*45"), declined, &window);
    // The third dialog: the question whether to add the street and the one for the initials came
    // before it. It belongs to the window passed in, has its first button as default and cannot be
    // left with Escape.
    const DialogRequest& unrecognized = ts.dialogs.transcript()[2];
    EXPECT_EQ(unrecognized.title, QStringLiteral("QQ: unrecognized City data"));
    EXPECT_EQ(unrecognized.owner, &window);
    EXPECT_EQ(unrecognized.defaultButton, 0);
    EXPECT_TRUE(unrecognized.disableEscape);
    EXPECT_EQ(initials, QStringLiteral("LK"));
    EXPECT_TRUE(zip.isEmpty());
    const QByteArray added = ts.readFile(s.paths.AddStrtsPath);
    ASSERT_EQ(added.size(), StreetRecord::Length);
    // The initials take eight characters from offset 28, with the blanks in front.
    EXPECT_EQ(added.mid(28, 8), QByteArray("      LK"));
    // The title shows the initials as they were on entry, "XX", before the user replaced them.
    EXPECT_EQ(ts.dialogs.transcript().first().title, QStringLiteral("''ELM, XX ''"));

    // Now pending with no zip: found by its initials without a question.
    ts.dialogs.clear();
    // The transcript was emptied, so any dialog now would come from this call. The street is found
    // among the additions although it is not in the main list yet.
    CheckStreetInList(s, streets, QStringLiteral("ELM"), initials, zip, QStringLiteral("LAKESIDE, ST"),
                      QStringLiteral("120*45"), declined, nullptr);
    EXPECT_TRUE(ts.dialogs.transcript().isEmpty());

    // Declined: the city line's first three characters and "None" stand in.
    QString none;
    QString noZip;
    ts.dialogs.answer(Answer::No, QStringLiteral("Do you wish to add it?"));
    CheckStreetInList(s, streets, QStringLiteral("PINE ST"), none, noZip, QStringLiteral("LAKESIDE, ST"),
                      QStringLiteral("120*45"), declined, nullptr);
    EXPECT_TRUE(declined);
    EXPECT_EQ(none, QStringLiteral("LAK"));
    EXPECT_EQ(noZip, QStringLiteral("None"));

    // Cancel, or a second bracket in the grid text: Abort, nothing added.
    for (const auto& [answer, grid] : {std::pair{Answer::Cancel, "120*45"}, std::pair{Answer::Yes, "1[20*45"}}) {
        QString city = QStringLiteral("RIV");
        QString z = QStringLiteral("12345");
        bool d = false;
        ts.dialogs.answer(answer, QStringLiteral("Do you wish to add it?"));
        if (answer == Answer::Yes)
            ts.dialogs.answer(Answer::Ok, QStringLiteral("extra brackets"));
        CheckStreetInList(s, streets, QStringLiteral("PINE ST"), city, z, QStringLiteral("RIVERTON, ST"),
                          QString::fromLatin1(grid), d, nullptr);
        EXPECT_EQ(city, QStringLiteral("Abort"));
    }
    // Still one record: neither the declined street nor the two aborted ones were written.
    EXPECT_EQ(ts.readFile(s.paths.AddStrtsPath).size(), StreetRecord::Length);
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

} // namespace
} // namespace wf

namespace wf {
namespace {

// OK is held back until the department is one from the list, first with the box empty and then
// with a name that is typed but not listed. An unknown technician does not hold it back: the job
// is made, but without a schedule entry.
TEST_F(InvPrintWindow, OkRefusesAMissingDepartmentAndAnUnlistedTechnicianSchedulesNothing)
{
    // Set before the page and the window are made, since it decides whether the window shows the
    // department box.
    station().net.Departmentalize = true;
    install({typedCall()});
    declineStreet();
    altJ([&](frmInvPrint& f) {
        ASSERT_TRUE(f.cboDept->isVisible());
        QTest::mouseClick(f.optNoPrint, Qt::LeftButton, Qt::NoModifier, f.optNoPrint->rect().center());
        ts.dialogs.answer(Answer::Ok, QStringLiteral("You must specify a department first"));
        QTest::mouseClick(f.cmdPrint, Qt::LeftButton);
        EXPECT_TRUE(f.cboDept->hasFocus());
        // Typed but not in the list: the message sends the user to Enter, which is the way to add
        // a name. The window stays open and no job is written.
        QTest::keyClicks(f.cboDept, QStringLiteral("SERV"));
        ts.dialogs.answer(Answer::Ok, QStringLiteral("then press Enter from within that box."));
        QTest::mouseClick(f.cmdPrint, Qt::LeftButton);
        EXPECT_FALSE(ts.dialogs.transcript().last().text.contains(QLatin1String("Alternatively")));
        EXPECT_TRUE(f.cmdPrint->isEnabled());
        EXPECT_TRUE(jobs().isEmpty());

        // Puts the name into the list of the box directly, which passes over the Enter key and its
        // password; both are tested with the department box itself.
        f.cboDept->addItem(QStringLiteral("SERV"));
        f.txtTech->setFocus();
        // No technician has the initials "ZZ". After the message the creation goes on, so the
        // history has no scheduling line and the schedule stays empty.
        QTest::keyClicks(f.txtTech, QStringLiteral("ZZ"));
        ts.dialogs.answer(Answer::Ok, QStringLiteral("do not correspond with a listed technician"));
        QTest::keyClick(f.txtTech, Qt::Key_Return);
    });
    ASSERT_EQ(jobs().size(), 1);
    EXPECT_FALSE(jobs()[0].History.contains(QLatin1String("Schdld for")));
    EXPECT_TRUE(schedule().isEmpty());
    // The assignment record starts with the 4-byte invoice number, so the code is the eight
    // characters after it.
    EXPECT_EQ(TrimBlanks(QString::fromLatin1(ts.readFile(station().paths.DeptAsndPath).mid(4, 8))),
              QStringLiteral("SERV"));
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

} // namespace
} // namespace wf

namespace wf {
namespace {

// The last job holds 50 while the counter gives 42, so the new number would fall below an existing
// one. The first option stops the creation, and no job or schedule entry is written.
TEST_F(InvPrintWindow, APulledNumberBelowTheLastJobIsStoppedAtTheSequenceWarning)
{
    writeOtherJob(50);
    install({typedCall()});
    declineStreet();
    altJ([&](frmInvPrint& f) {
        QTest::mouseClick(f.optNoPrint, Qt::LeftButton, Qt::NoModifier, f.optNoPrint->rect().center());
        ts.dialogs.answerOption(1, QStringLiteral("does not sequentially follow"));
        QTest::mouseClick(f.cmdPrint, Qt::LeftButton);
        EXPECT_EQ(ts.dialogs.transcript().last().title, QStringLiteral("WARNING!"));
        // The number is spent; only Cancel is left.
        EXPECT_FALSE(f.cmdPrint->isEnabled());
        EXPECT_EQ(f.txtInvNmbr->text(), QStringLiteral("00042"));
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    });
    // The warning comes after the pull, so the counter has moved to 43 although no job took 42.
    EXPECT_EQ(invLog(), 43);
    EXPECT_EQ(jobs().size(), 1);
    EXPECT_TRUE(schedule().isEmpty());
    EXPECT_TRUE(cs.w(1).Options[2]->isChecked());
}

// The counter and the sequence check read files of the server: a file out of reach at
// the look and back a moment later is waited for, never taken for a missing one. The
// counter looked absent gave "There is no file to indicate ..." (whose advice, type a
// next number, invites a wrong InvLog); JobsCurrent looked absent skipped the sequence
// warning and made a job under a number below the last one.
TEST_F(InvPrintWindow, TheCounterAndTheSequenceCheckWaitForAFileAMomentOutOfReach)
{
    // The same course twice, with a different file failing: the counter while the window opens,
    // then the job file while OK looks at the last job. Job 50 makes the sequence warning appear
    // in both runs, so a job file taken for missing would show by the warning not coming.
    for (const bool counter : {true, false}) {
        SCOPED_TRACE(counter ? "InvLog as the window opens" : "JobsCurrent as OK looks at its last job");
        QFile::remove(station().paths.WipFilePath);
        QFile::remove(station().paths.SchdListPath);
        writeInvPrintFile(station().paths.InvLogPath, invPrintCounterBytes(42));
        writeOtherJob(50);
        // With the main window up, a file that fails is a matter for waiting and asking, which is
        // the behaviour under test.
        station().catalogue.setMainWindowUp();
        install({typedCall()});
        bool down = false;
        const QString downName = counter ? QStringLiteral("/InvLog") : QStringLiteral("/WipFile");
        test::FailingServer server(ts.netDataFolder());
        // Calls on the one named file fail while `down` is set; the others in the folder go
        // through as usual.
        server.downFor = [&](FileCall, const QString& path) {
            return down && path.endsWith(downName, Qt::CaseInsensitive);
        };
        // A tick comes when the program waits. It brings the file back, so `down` being cleared
        // later is the proof that something did wait.
        ts.ticks.onTick = [&](qint64) { down = false; };
        // The counter has to fail from the moment Alt-J is pressed. The job file is taken away
        // later, inside the window, just before OK.
        down = counter;
        declineStreet();
        altJ([&](frmInvPrint& f) {
            EXPECT_EQ(f.txtInvNmbr->text(), QStringLiteral("00042"));
            EXPECT_FALSE(down);
            down = !counter;
            QTest::mouseClick(f.optNoPrint, Qt::LeftButton, Qt::NoModifier, f.optNoPrint->rect().center());
            ts.dialogs.answerOption(1, QStringLiteral("does not sequentially follow"));
            QTest::mouseClick(f.cmdPrint, Qt::LeftButton);
            EXPECT_FALSE(down);
            EXPECT_FALSE(f.cmdPrint->isEnabled());
            QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
        });
        // The handler refers to `down`, which ends with this pass of the loop, so it is removed
        // here.
        ts.ticks.onTick = nullptr;
        for (const DialogRequest& d : ts.dialogs.transcript())
            EXPECT_FALSE(d.text.contains(QLatin1String("There is no file"))) << d.text.toStdString();
        EXPECT_EQ(jobs().size(), 1) << "a job was made under a number below the last";
        EXPECT_TRUE(schedule().isEmpty());
        EXPECT_EQ(ts.dialogs.pending(), 0);
        EXPECT_EQ(ts.ending.endings(), 0);
        // Empties the transcript, so that the next pass searches its own dialogs and not those of
        // this one.
        ts.dialogs.clear();
    }
}

// Away for good: the user is asked once about the file, No closes the window without
// the false "There is no file ..." and with the call sheet as it was; back again, the
// same Alt-J makes the job.
TEST_F(InvPrintWindow, ACounterAwayForGoodStopsTheCreationAndTheNextTryMakesTheJob)
{
    // Needed for the failure to be put to the user as a question.
    station().catalogue.setMainWindowUp();
    install({typedCall()});
    test::FailingServer server(ts.netDataFolder());
    // No tick handler brings the file back here: every call on the counter fails until the test
    // lifts it, so waiting alone cannot help.
    server.downFor = [](FileCall, const QString& path) { return path.endsWith(QLatin1String("/InvLog")); };
    ts.dialogs.answer(Answer::No, QStringLiteral("open your InvoiceLog file for input.  Do you wish to try again?"));
    QTest::keyClick(&cs.w(1), Qt::Key_J, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(Form::findLoaded(QStringLiteral("frmInvPrint")), nullptr);
    // Exactly one dialog: the question about the file. Neither the missing-counter message nor the
    // street question followed it.
    ASSERT_EQ(ts.dialogs.transcript().size(), 1);
    EXPECT_TRUE(cs.w(1).Options[2]->isChecked());
    EXPECT_EQ(TrimBlanks(cs.w(1).txtBox[0]->text()), QStringLiteral("BARLOW, MARY"));

    // The file answers again. The counter was not touched by the failed try, so the next one still
    // gets 42.
    server.downFor = nullptr;
    declineStreet();
    altJ([&](frmInvPrint& f) {
        EXPECT_EQ(f.txtInvNmbr->text(), QStringLiteral("00042"));
        ts.dialogs.answer(Answer::Ok, QStringLiteral("we'll still proceed"));
        QTest::keyClicks(f.txtTech, QStringLiteral("CD"));
        QTest::keyClick(f.optTent, Qt::Key_Return);
    });
    ASSERT_EQ(jobs().size(), 1);
    EXPECT_EQ(jobs()[0].InvoiceNumber, 42);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(ts.ending.endings(), 0);
}

// With the job-source survey on, OK counts the job of a surveyed sheet itself and asks
// the mini survey for any other sheet (the recorder answers as the survey would): the
// job is made only once the survey has marked the sheet, and the survey has counted it
// then, so nothing is counted twice. A sheet without an appointment asks first whether
// this is a job at all.
TEST_F(InvPrintWindow, WithTheSurveyOnOkCountsASurveyedSheetAndAsksTheMiniSurveyForAnyOther)
{
    struct Case {
        const char* name;
        bool appointment;  // the sheet has one (else the creator answers `isJob`)
        Answer isJob;
        bool surveyed;     // the sheet's mark before OK
        bool recorded;     // the mini survey records (else it is left with Escape)
        bool asked;        // the mini survey was asked for
        bool created;
        QByteArray counts;  // JbsCrtdQ afterwards; empty: no file
    };
    // A surveyed sheet is counted by OK itself, which gives 1 in the first field. Where the mini
    // survey records, it does the counting, so here no count file appears. A sale over the counter
    // is neither surveyed nor counted but still gets its record.
    const Case cases[] = {
        {"a surveyed sheet", true, Answer::Yes, true, false, false, true, "1,,,,,,\r\n"},
        {"the survey recorded", true, Answer::Yes, false, true, true, true, ""},
        {"the survey left", true, Answer::Yes, false, false, true, false, ""},
        {"a sale over the counter", false, Answer::No, false, false, false, true, ""},
        {"no appointment, but a job", false, Answer::Yes, true, false, false, true, "1,,,,,,\r\n"},
    };
    station().net.SourceSurveyOn = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The page takes ownership of the recorder further down. The reference kept here stays
        // usable until the next case puts another recorder in its place.
        auto recorder = std::make_unique<test::RecordingFormRequests>();
        test::RecordingFormRequests& requests = *recorder;
        recorder->miniSurveyRecorded = c.recorded;
        QFile::remove(station().paths.WipFilePath);
        QFile::remove(station().paths.JbsCrtdQPath);
        CallsheetRecord call = typedCall();
        if (!c.appointment)
            call.Appointment.clear();
        call.Surveyed = c.surveyed ? QStringLiteral("1") : QStringLiteral("0");
        // As in the other loops, the page is installed once; later cases write a fresh sheet and
        // load it, so that the survey mark starts from the value of the case.
        if (!cs.set) {
            install({call});
        } else {
            test::writeCallsheetFile(ts, {call});
            cs.set->LoadCallsheetPage(false);
            cs.use(1);
            cs.w(1).Form_Activate();
        }
        // Set when the page exists and before Alt-J, because OK sends its request for the survey
        // through it.
        cs.main->setFormRequests(std::move(recorder));
        if (c.appointment)
            declineStreet();
        else
            ts.dialogs.answer(Answer::Yes, QStringLiteral("no appointment is wanted"));
        altJ([&](frmInvPrint& f) {
            QTest::mouseClick(f.optNoPrint, Qt::LeftButton, Qt::NoModifier, f.optNoPrint->rect().center());
            // Asked when OK is pressed, not when the window opens, so the answer is queued here.
            if (!c.appointment)
                ts.dialogs.answer(c.isJob, QStringLiteral("should this be treated as a job creation?"));
            QTest::mouseClick(f.cmdPrint, Qt::LeftButton);
            // The survey was left, so no job was made and the window is still open with OK
            // enabled. It has to be cancelled here for altJ to come to its end.
            if (!c.created) {
                EXPECT_TRUE(f.isVisible());
                EXPECT_TRUE(f.cmdPrint->isEnabled());
                QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
            }
        });
        EXPECT_EQ(requests.requests.contains(QStringLiteral("mini survey")), c.asked);
        EXPECT_EQ(jobs().size(), c.created ? 1 : 0);
        EXPECT_EQ(QFileInfo::exists(station().paths.JbsCrtdQPath), !c.counts.isEmpty());
        if (!c.counts.isEmpty())
            EXPECT_EQ(ts.readFile(station().paths.JbsCrtdQPath), c.counts);
        // The sheet is marked when it was surveyed before or has been by now. The mark must agree
        // on screen and in the stored sheet, since later work reads the latter.
        EXPECT_EQ(cs.w(1).chkSrvd->isChecked(), c.surveyed || c.recorded);
        EXPECT_EQ(test::readSlot(station(), 1).Surveyed, c.surveyed || c.recorded ? QStringLiteral("1")
                                                                                  : QStringLiteral("0"));
        EXPECT_EQ(ts.dialogs.pending(), 0);
    }
}

// A purchase item's full invoice is its finished form: the job made is handed to
// the finished-forms window as written to JobsCurrent; printing only hands its
// number over, with no record.
TEST_F(InvPrintWindow, APurchaseItemHandsTheJobMadeToTheFinishedForms)
{
    CallsheetRecord call = typedCall();
    // The words at the start of the description make this a purchase item; the rest is the item
    // itself.
    call.Description = QStringLiteral("PURCHASE ITEM range hood");
    install({call});
    // The recorder stands in for the finished-forms window and keeps what was handed to it, so the
    // test can compare the record afterwards.
    auto recorder = std::make_unique<test::RecordingFormRequests>();
    test::RecordingFormRequests& requests = *recorder;
    cs.main->setFormRequests(std::move(recorder));
    declineStreet();
    altJ([&](frmInvPrint& f) {
        QTest::keyClicks(f.txtTech, QStringLiteral("CD"));
        QTest::keyClick(f.optTent, Qt::Key_Return);
    });
    EXPECT_EQ(ts.dialogs.pending(), 0);
    ASSERT_EQ(jobs().size(), 1);
    // Exactly one request, naming the job by its file, its place there (1) and its invoice number.
    // No missing-layout message is scripted, since the finished form takes the place of the
    // printed invoice.
    EXPECT_EQ(requests.requests, QStringList{QStringLiteral("finished form CurrentWip 1 invoice 42")});
    // What is handed over can be a whole job or something else. get_if gives null when it is not a
    // job record, and the assertion then stops the test before the pointer is used.
    const auto* handed = std::get_if<JobRecord>(&requests.finishedFormJob);
    ASSERT_NE(handed, nullptr);
    EXPECT_EQ(*handed, jobs()[0]);
}

} // namespace
} // namespace wf

namespace wf {
namespace {

// Print only takes the technician options out of use and empties them; choosing the
// full action again brings them back with the appointment tentative, as the
// window opened: the schedule entry says "T" unless Definite is chosen.
TEST_F(InvPrintWindow, PrintOnlyThenFullLeavesTheAppointmentTentative)
{
    install({typedCall()});
    declineStreet();
    altJ([&](frmInvPrint& f) {
        // A job that is only printed gets no technician, so the frame is disabled, the choice and
        // the initials are cleared and the pick list is closed.
        QTest::mouseClick(f.optPrintOnly, Qt::LeftButton, Qt::NoModifier, f.optPrintOnly->rect().center());
        EXPECT_FALSE(f.Frame1->isEnabled());
        EXPECT_FALSE(f.optTent->isEnabled());
        EXPECT_FALSE(f.optTent->isChecked());
        EXPECT_FALSE(f.lstTechs->isVisible());
        EXPECT_TRUE(f.txtTech->text().isEmpty());
        // Coming back must set the tentative option again. With neither option chosen, the
        // schedule entry would have no valid state to store.
        QTest::mouseClick(f.optFull, Qt::LeftButton, Qt::NoModifier, f.optFull->rect().center());
        EXPECT_TRUE(f.Frame1->isEnabled());
        EXPECT_TRUE(f.optTent->isEnabled());
        EXPECT_TRUE(f.optTent->isChecked());
        EXPECT_FALSE(f.optDef->isChecked());
        EXPECT_EQ(QApplication::focusWidget(), f.txtTech);
        QTest::keyClicks(f.txtTech, QStringLiteral("CD"));
        ts.dialogs.answer(Answer::Ok, QStringLiteral("we'll still proceed"));
        QTest::mouseClick(f.cmdPrint, Qt::LeftButton);
    });
    const QList<SchdListEntry> lines = schedule();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(TrimBlanks(lines[0].Tech), QStringLiteral("CD"));
    EXPECT_EQ(lines[0].DefiniteOrTentative, QStringLiteral("T"));
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

// The boxes in use are bright white under black labels; those out of use light grey
// under light grey labels.
TEST_F(InvPrintWindow, TheBoxesOutOfUseAreLightGrey)
{
    const QColor white(255, 255, 255);
    const QColor grey(192, 192, 192);
    const QColor black(0, 0, 0);
    install({typedCall()});
    declineStreet();
    altJ([&](frmInvPrint& f) {
        // `numbers` stands for the invoice number and date with their captions, `tech` for the
        // technician box. They change separately, since printing needs a number but no technician.
        const auto expectShown = [&](bool numbers, bool tech) {
            for (QLabel* label : {f.Label2, f.Label3})
                EXPECT_EQ(label->palette().color(QPalette::WindowText), numbers ? black : grey);
            for (QLineEdit* box : {f.txtInvNmbr, f.txtInvDt})
                EXPECT_EQ(box->palette().color(QPalette::Base), numbers ? white : grey);
            EXPECT_EQ(f.txtTech->palette().color(QPalette::Base), tech ? white : grey);
        };
        expectShown(true, true);
        // Printing alone greys the technician box, changing the status alone greys all three, and
        // going back to making a job brings them all back, so no grey is left over from the choice
        // before.
        QTest::mouseClick(f.optPrintOnly, Qt::LeftButton, Qt::NoModifier, f.optPrintOnly->rect().center());
        expectShown(true, false);
        QTest::mouseClick(f.optChngStts, Qt::LeftButton, Qt::NoModifier, f.optChngStts->rect().center());
        expectShown(false, false);
        QTest::mouseClick(f.optNoPrint, Qt::LeftButton, Qt::NoModifier, f.optNoPrint->rect().center());
        expectShown(true, true);
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    });
}

// Typing in the department box stops at 24 characters; Delete there takes the
// selected name out of the list and DeptList once the manager password is given.
TEST_F(InvPrintWindow, TheDepartmentBoxCutsLongNamesAndDeletesTheSelectedOne)
{
    // A 24-byte list record; the names used here are shorter than that.
    auto listRecord = [](const char* name) { return QByteArray(name) + QByteArray(24 - int(qstrlen(name)), ' '); };
    station().net.Departmentalize = true;
    writeInvPrintFile(station().paths.DeptListPath, listRecord("ONE") + listRecord("TWO") + listRecord("THREE"));
    // Saved and then loaded into the station, because Delete in the department box compares the
    // typed password with the loaded one.
    ASSERT_EQ(SaveManagerPassword(station(), QStringLiteral("Kettle")), PasswordSave::Saved);
    LoadManagerPassword(station());
    install({typedCall()});
    declineStreet();
    altJ([&](frmInvPrint& f) {
        EXPECT_EQ(f.cboDept->count(), 3);
        f.cboDept->setFocus();
        QTest::keyClicks(f.cboDept, QString(30, QLatin1Char('W')));
        EXPECT_EQ(f.cboDept->currentText(), QString(24, QLatin1Char('W')));

        // Index 1 is "TWO". After the deletion "THREE" moves up to that index, in the box as in
        // the file.
        f.cboDept->setCurrentIndex(1);
        // The prompt comes as soon as Delete is pressed, so the reply has to be waiting.
        ts.dialogs.expect(DialogKind::Custom, QStringLiteral("Enter your manager/controller password"),
                          DialogReply{0, QStringLiteral("Kettle"), true});
        QTest::keyClick(f.cboDept, Qt::Key_Delete);
        EXPECT_EQ(f.cboDept->count(), 2);
        EXPECT_EQ(f.cboDept->itemText(1), QString::fromLatin1(listRecord("THREE")));
        EXPECT_EQ(ts.readFile(station().paths.DeptListPath), listRecord("ONE") + listRecord("THREE"));
        // Delete and its prompt belong to the box; the creation window stays open behind them.
        EXPECT_TRUE(f.isVisible());
        QTest::keyClick(f.cmdPrint, Qt::Key_Escape);
    });
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

// The department list stands open under its box while the user types, and a click on a
// name puts it into the box.
TEST_F(InvPrintWindow, TheDepartmentListStaysOpenUnderItsBox)
{
    auto listRecord = [](const char* name) { return QByteArray(name) + QByteArray(24 - int(qstrlen(name)), ' '); };
    station().net.Departmentalize = true;
    writeInvPrintFile(station().paths.DeptListPath, listRecord("ONE") + listRecord("TWO") + listRecord("THREE"));
    install({typedCall()});
    declineStreet();
    altJ([&](frmInvPrint& f) {
        ASSERT_NE(f.cboDeptList, nullptr);
        EXPECT_TRUE(f.cboDeptList->isVisible());
        // The list begins below the lower edge of the box, so it does not hide what is being
        // typed.
        EXPECT_GE(f.cboDeptList->y(), f.cboDept->y() + f.cboDept->height());
        EXPECT_GE(f.cboDeptList->height(), 3 * f.cboDeptList->sizeHintForRow(0)) << "the names do not all show";
        ASSERT_EQ(f.cboDeptList->model()->rowCount(), 3);
        f.cboDept->setFocus();
        // A typed letter keeps both the list open and the focus in the box, so typing can go on
        // while the names are in sight.
        QTest::keyClicks(f.cboDept, QStringLiteral("T"));
        EXPECT_TRUE(f.cboDeptList->isVisible()) << "typing closes the list";
        EXPECT_TRUE(f.cboDept->hasFocus());
        const QRect second = f.cboDeptList->visualRect(f.cboDeptList->model()->index(1, 0));
        // An item view receives its mouse events on its viewport, and the row's rectangle is given
        // in the viewport's coordinates.
        QTest::mouseClick(f.cboDeptList->viewport(), Qt::LeftButton, {}, second.center());
        // The name is taken over as stored, with the blanks that fill it to 24 characters.
        EXPECT_EQ(f.cboDept->currentText(), QString::fromLatin1(listRecord("TWO")));
        EXPECT_TRUE(f.cboDeptList->isVisible());
        QTest::keyClick(f.cmdPrint, Qt::Key_Escape);
    });
}

// A typed number another job holds is refused before the three warnings, named in its
// five digits, with nothing written, so the next number typed gets the only schedule
// entry.
TEST_F(InvPrintWindow, ATypedNumberOfAnExistingJobIsRefusedBeforeTheWarningsWithNothingWritten)
{
    writeOtherJob(41);
    install({typedCall()});
    declineStreet();
    // Selects what stands in the box first, so that the typed digits replace the number and are
    // not added to it.
    const auto typeNumber = [&](frmInvPrint& f, const QString& number) {
        f.txtInvNmbr->setFocus();
        f.txtInvNmbr->selectAll();
        QTest::keyClicks(f.txtInvNmbr, number);
    };
    altJ([&](frmInvPrint& f) {
        QTest::mouseClick(f.optNoPrint, Qt::LeftButton, Qt::NoModifier, f.optNoPrint->rect().center());
        f.txtTech->setFocus();
        QTest::keyClicks(f.txtTech, QStringLiteral("CD"));
        // Both spellings are the same number, so the comparison goes by value and not by text. The
        // message names it as 00041 either way.
        for (const char* inUse : {"41", "00041"}) {
            SCOPED_TRACE(inUse);
            typeNumber(f, QString::fromLatin1(inUse));
            // The transcript keeps all the dialogs so far, so the count before the key shows that
            // this press added exactly one.
            const qsizetype shownBefore = ts.dialogs.transcript().size();
            ts.dialogs.answer(Answer::Ok, QStringLiteral("Invoice # 00041 already belongs to another job"));
            QTest::keyClick(f.txtInvNmbr, Qt::Key_Return);
            EXPECT_EQ(ts.dialogs.pending(), 0);
            // The refusal alone: no warning came before it.
            EXPECT_EQ(ts.dialogs.transcript().size(), shownBefore + 1)
                << ts.dialogs.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(f.isVisible());
            EXPECT_TRUE(f.cmdPrint->isEnabled());
            // The schedule entry is written before the job. If the refusal came later, an entry
            // for 41 would be left behind here.
            EXPECT_FALSE(QFileInfo::exists(station().paths.SchdListPath));
        }
        typeNumber(f, QStringLiteral("37"));
        // A free number gets the three questions in this order. Yes to all of them creates the job
        // and its schedule entry.
        ts.dialogs.answer(Answer::Yes, QStringLiteral("highly irregular"));
        ts.dialogs.answer(Answer::Yes, QStringLiteral("Do you want to create a new JobRecord"));
        ts.dialogs.answer(Answer::Yes, QStringLiteral("NEW JOBRECORD CREATED"));
        QTest::keyClick(f.txtInvNmbr, Qt::Key_Return);
    });
    const QList<SchdListEntry> lines = schedule();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].InvoiceNumber, 37);
    ASSERT_EQ(jobs().size(), 2);
    // Job 37 stands before 41 although it was written later, because the job file is kept in order
    // of number.
    EXPECT_EQ(jobs()[0].InvoiceNumber, 37);
    EXPECT_EQ(jobs()[1].InvoiceNumber, 41);
    // A number typed by hand is not pulled, so the counter does not move.
    EXPECT_EQ(invLog(), 42);
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

// The creation window with the technician list open over its own column: for a few
// technicians and for all 30.
WF_PICTURE(InvPrintWindow, TechnicianList)
{
    // Fills in all the initials at the start; the loop then sets how many of them are shown.
    for (int i = 1; i <= TechList::MaxTechs; ++i)
        station().techs.TechInitials[size_t(i)] = QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0'));
    station().techs.TechCount = 3;
    install({typedCall()});
    declineStreet();
    altJ([&](frmInvPrint& f) {
        for (const int count : {5, int(TechList::MaxTechs)}) {
            station().techs.TechCount = count;
            // Leaving the technician box and coming back makes the list open again with the new
            // count before the picture is taken.
            f.txtInvDt->setFocus();
            f.txtTech->setFocus();
            QApplication::processEvents();
            // The count goes into the file name, so the two pictures do not overwrite each other.
            test::savePicture(f, QStringLiteral("frminvprint-techs-%1.png").arg(count));
        }
        // One Escape for the open list and one for the window, which has to close for the test to
        // end.
        QTest::keyClick(f.txtTech, Qt::Key_Escape);
        QTest::keyClick(f.txtTech, Qt::Key_Escape);
    });
}

} // namespace
} // namespace wf
