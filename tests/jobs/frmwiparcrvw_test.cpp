/*
 * Drives the archived-jobs window with simulated key and mouse events on a test station and checks
 * what it shows, asks and writes. A test first writes job records to the archive, then opens the
 * window by Ctrl-F7 or by a request from another form, and queues its dialog replies before the
 * action that raises them. Results are read back from captions, labels, beep counts, printed
 * documents and the archive file itself. Record numbers start at 1 and follow the order of
 * appending, and many expected values rest on that.
 */
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "callsheets/ui/frmdialer.h"
#include "shell/ui/textbox.h"
#include "core/catalogue.h"
#include "core/station.h"
#include "files/cstmrdbs.h"
#include "customers/ui/frmblacklist.h"
#include "files/jobarchive.h"
#include "jobs/jobarchivefind.h"
#include "jobs/jobarchiverun.h"
#include "files/jobrecord.h"
#include "claims/ui/frmprintclaims.h"
#include "jobs/ui/frmwiparcrvw.h"
#include "parts/ui/frmprtsrqst.h"
#include "jobs/ui/frmwipreview.h"
#include "platform/dialogs.h"
#include "program/ui/frmmdimenu.h"
#include "shell/ui/frmsetprinter.h"
#include "startup/managerpassword.h"
#include "support/customer_dbase.h"
#include "support/recording_form_requests.h"
#include "support/recording_sound.h"
#include "support/test_station.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::RecordingSound;
using test::TestStation;

// answerPassword hands this text to the recorded dialogs as the prompt it expects, so it has to
// agree with the wording the window uses.
const QString ArchivePasswordPrompt = QStringLiteral("Enter your manager/controller password");

// Builds a complete job from little more than its invoice number, so that a test can predict what
// the window shows. Invoice 20250 gives "Customer 20250" at "250 Elm St", since 20250 % 1000 is
// 250. An empty name or address counts as not given and is replaced by the default, so this helper
// cannot make a job with a blank one. Several tests count characters of these texts, so changing a
// default here changes their expected lengths.
JobRecord arcWindowJob(qint32 invoice, const QString& name = QString(), const QString& address = QString())
{
    JobRecord job;
    job.InvoiceNumber = invoice;
    job.Status = RecordedToSalesJournal;
    // The fraction .375 of a day is 9:00, the same hour that the history line below gives for the
    // creation of the job.
    job.OriginDate = 46125.375;
    job.Desk = QStringLiteral("OF");
    job.CustomerName = name.isEmpty() ? QStringLiteral("Customer %1").arg(invoice) : name;
    job.CustomerAddress = address.isEmpty() ? QStringLiteral("%1 Elm St").arg(invoice % 1000) : address;
    job.CustomerTel1 = QStringLiteral("555-1212");
    job.Description = QStringLiteral("Dryer does not heat at all");
    job.History = QStringLiteral("4/13/26 9:00 OF: Job created");
    return job;
}

// Gives each test its own station, main window and empty archive. The members are built in the
// order of their declaration, and the destructor takes the window down by hand before the station
// it works on.
class ArchiveWindow : public ::testing::Test {
protected:
    // EXPECT is used here because the ASSERT macros return from the function they stand in, which
    // a constructor does not allow. Waiting for exposure matters because later tests depend on
    // focus and visibility, which are not reliable before the window is on screen.
    ArchiveWindow()
    {
        main = std::make_unique<frmMDIMenu>(t.env, t.installFolder());
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        InstallWipReview(*main, s);
    }
    ~ArchiveWindow() override
    {
        // The forms go first, while the station and its recorded dialogs still exist. Forms that
        // were closed with a deferred delete are only destroyed when those events are sent, so
        // they are flushed here and cannot be found by name in the next test.
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Appends the jobs between an open and a close of the auxiliary files, so the window later
    // opens them itself. In an empty archive the first job becomes record 1, the next record 2; a
    // second call continues after the records already there.
    void archive(const QList<JobRecord>& jobs)
    {
        s.catalogue.OpenJobsCurrentAuxiliaryFiles();
        for (const JobRecord& job : jobs)
            AppendToArchive(s.catalogue, job);
        s.catalogue.CloseJobsCurrentAuxiliaryFiles();
    }
    // Archives count jobs, with invoice 20000 + n on record n, so record 17 carries 20017. The
    // adjust callback gets the same n and changes the job before it is written, which lets a test
    // mark single records without losing this numbering.
    void archiveNumbered(int count, const std::function<void(int, JobRecord&)>& adjust = {})
    {
        QList<JobRecord> jobs;
        for (int n = 1; n <= count; ++n) {
            JobRecord job = arcWindowJob(20000 + n);
            if (adjust)
                adjust(n, job);
            jobs.append(job);
        }
        archive(jobs);
    }
    // Sends the key to whichever widget has the focus, as a real key press would go, and to the
    // main window when nothing has it. The window is then looked up by name, so the result is null
    // if it did not load.
    frmWipArcRvw* pressCtrlF7()
    {
        main->activateWindow();
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : main.get(), Qt::Key_F7, Qt::ControlModifier);
        return qobject_cast<frmWipArcRvw*>(Form::findLoaded(QStringLiteral("frmWipArcRvw")));
    }
    // Unlike a click on a given widget, the key goes to the focused one. A test that needs a hot
    // letter therefore has to keep the focus out of the text boxes first.
    void key(frmWipArcRvw* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : w, k, m);
    }
    // The password is saved and then loaded again, so the station holds the saved one when an edit
    // asks for it. The ASSERT leaves only this helper on failure; the calling test goes on.
    void setPassword()
    {
        ASSERT_EQ(SaveManagerPassword(s, QStringLiteral("Kettle")), PasswordSave::Saved);
        LoadManagerPassword(s);
    }
    // An empty text also makes the last field of the reply false, so answerPassword(QString())
    // stands for a prompt left without a password.
    void answerPassword(const QString& typed)
    {
        t.dialogs.expect(DialogKind::Custom, ArchivePasswordPrompt, DialogReply{0, typed, !typed.isEmpty()});
    }
    // Reads record n from the archive files and not from the window, so it shows what was really
    // saved. If the record cannot be read, an empty record comes back and the comparison in the
    // test fails instead of the program stopping.
    ArchivedJobRecord stored(qint32 n)
    {
        s.catalogue.OpenJobsCurrentAuxiliaryFiles();
        std::optional<ArchivedJobRecord> job = ReadArchivedJobRecord(s, n);
        s.catalogue.CloseJobsCurrentAuxiliaryFiles();
        return job.value_or(ArchivedJobRecord());
    }
    // Archived jobs are shown on this cyan ground. Current jobs shown in the same window are on
    // white, which the request tests check.
    static bool inArchiveColour(const QWidget* w) { return w->palette().color(QPalette::Window) == QColor(0, 255, 255); }
    static QString captionEnd(qint32 n, qint64 count)
    {
        return QStringLiteral(", Archived Item # %1 out of %2").arg(n).arg(count);
    }

    // The station must stay declared before s, because s is bound to a part of it when the fixture
    // is built.
    TestStation t;
    Station& s = t.station();
    std::unique_ptr<frmMDIMenu> main;
    RecordingSound sound;
};

TEST_F(ArchiveWindow, CtrlF7OpensOnTheNewestRecordAndThePageKeysStepOrBeep)
{
    // 250 records make the first, middle and last pages different: 1, 125 and 250.
    archiveNumbered(250);
    frmWipArcRvw* w = pressCtrlF7();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->RcrdDspld, 250);
    EXPECT_TRUE(w->caption().startsWith(QStringLiteral("Job/Invoice # 20250")));
    EXPECT_TRUE(w->caption().endsWith(captionEnd(250, 250)));
    EXPECT_EQ(w->lblCstmrNm->text(), QStringLiteral("Customer 20250"));
    EXPECT_TRUE(inArchiveColour(w));
    // The Page Down button is hidden on the last record, yet the key still works there and answers
    // with a beep.
    EXPECT_FALSE(w->cmdPgDn->isVisible());

    key(w, Qt::Key_PageDown);
    EXPECT_EQ(sound.beeps, 1);
    EXPECT_EQ(w->RcrdDspld, 250);
    key(w, Qt::Key_PageUp);
    EXPECT_EQ(w->RcrdDspld, 249);
    EXPECT_TRUE(w->caption().endsWith(captionEnd(249, 250)));
    EXPECT_TRUE(w->cmdPgDn->isVisible());

    // Ctrl+PageUp is the first page, the hot letters L and D the last and middle ones.
    key(w, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(w->RcrdDspld, 1);
    EXPECT_FALSE(w->cmdPgUp->isVisible());
    key(w, Qt::Key_D);
    EXPECT_EQ(w->RcrdDspld, 125);
    key(w, Qt::Key_L);
    EXPECT_EQ(w->RcrdDspld, 250);
    // An empty transcript means that paging raised no message box at any step.
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
}

TEST_F(ArchiveWindow, AnEmptyArchiveSaysSoAndOneRecordIsItsOwnMiddlePage)
{
    // The reply is queued before the key press, because the box is asked for during that press.
    // pending() falling to 0 afterwards proves that the message really came.
    t.dialogs.answer(Answer::Ok, QStringLiteral("There are no items in the JobsArchived file yet"));
    frmWipArcRvw* w = pressCtrlF7();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(t.dialogs.pending(), 0);
    // Zero stands for no record shown, as the records themselves start at 1.
    EXPECT_EQ(w->RcrdDspld, 0);
    EXPECT_FALSE(w->Frame2->isEnabled());
    // N normally opens the name search. With Frame2 disabled it must not bring up the entry box.
    key(w, Qt::Key_N);
    EXPECT_FALSE(w->txtEnter->isVisible());
    key(w, Qt::Key_Escape);
    // Escape leaves the form waiting for its deferred delete, so the events are sent before
    // looking for it by name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Form::findLoaded(QStringLiteral("frmWipArcRvw")), nullptr);

    archiveNumbered(1);
    w = pressCtrlF7();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->RcrdDspld, 1);
    // The message about the empty archive is still in the transcript and would spoil the check
    // below.
    t.dialogs.clear();
    // Halving a count of 1 in whole numbers gives 0, which is no record, so the middle page has to
    // come out as 1.
    key(w, Qt::Key_D);
    EXPECT_EQ(w->RcrdDspld, 1);
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
}

TEST_F(ArchiveWindow, RequestsShowAnArchivedRecordOrACurrentSlotAndRefuseHistoryEdits)
{
    archiveNumbered(5);
    // The file of current jobs is written as plain records one after another, so the slot number
    // of a job is its place in the file: 30002 is slot 2.
    QFile out(s.paths.WipFilePath);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(arcWindowJob(30001, QStringLiteral("Current One")).toRecord());
    out.write(arcWindowJob(30002, QStringLiteral("Current Two")).toRecord());
    out.close();
    // Gets the window without Ctrl-F7, so it starts with a request and not with its own browsing
    // of the archive.
    frmWipArcRvw& w = WipArcReviewFormOf(*main, s);

    // The file letter is given in small here and as a capital C further down, so both cases of
    // letter are accepted.
    w.ShowRequestedItem(nullptr, QStringLiteral("a"), 3, true);
    EXPECT_TRUE(w.ShowingRequest);
    EXPECT_FALSE(w.inCurrentMode());
    EXPECT_EQ(w.lblCstmrNm->text(), QStringLiteral("Customer 20003"));
    EXPECT_TRUE(w.caption().endsWith(captionEnd(3, 5)));

    // Typing into the history of a requested job is refused and the text put back.
    t.dialogs.answer(Answer::Ok, QStringLiteral("You cannot edit Archived WIP information from this context."));
    // Kept before the key press, to show that the refused character is taken out again and the
    // text is exactly as it was.
    const QString history = w.txtHistory->text();
    w.txtHistory->setFocus();
    QTest::keyClick(w.txtHistory, Qt::Key_X);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(w.txtHistory->text(), history);
    EXPECT_FALSE(w.EditsMade);
    // Nor do the field editors open.
    QTest::mouseClick(w.lblCstmrNm, Qt::LeftButton);
    EXPECT_FALSE(w.txtEdit->isVisible());

    w.ShowRequestedItem(nullptr, QStringLiteral("C"), 2, true);
    EXPECT_TRUE(w.inCurrentMode());
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(255, 255, 255));
    EXPECT_EQ(w.lblCstmrNm->text(), QStringLiteral("Current Two"));
    EXPECT_EQ(w.caption(), QStringLiteral("Job/Invoice # 30002, from the JobsCurrent file"));
    // A requested current job stands alone: there is no neighbour to page to, so both buttons are
    // hidden and the page key only beeps.
    EXPECT_FALSE(w.cmdPgUp->isVisible());
    EXPECT_FALSE(w.cmdPgDn->isVisible());
    // The history box had the focus, and the key helper sends to the focused widget, so the focus
    // is moved to a button before the page key.
    w.cmdExit->setFocus();
    const int before = sound.beeps;
    key(&w, Qt::Key_PageUp);
    EXPECT_EQ(sound.beeps, before + 1);
    EXPECT_EQ(w.RcrdDspld, 2);

    // Ctrl-F7 leaves request mode and keeps what is shown until activation shows the
    // archive again.
    pressCtrlF7();
    EXPECT_FALSE(w.ShowingRequest);
    EXPECT_FALSE(w.inCurrentMode());
    // The 2 of the requested slot is not carried over as an archive record number; the display
    // returns to the newest archived job, 5.
    EXPECT_EQ(w.RcrdDspld, 5);
}

// Notes of a job shown on request are only shown: a change is refused with the "Sorry"
// that sends the user to the form where the job can be edited.
TEST_F(ArchiveWindow, TheNotesOfARequestedJobRefuseChangesWithTheSorryForItsFile)
{
    archiveNumbered(2);
    QFile out(s.paths.WipFilePath);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(arcWindowJob(30001).toRecord());
    out.close();
    // The main window takes ownership of the recorder, so a plain reference is kept to read what
    // it recorded. The reference holds as long as the main window keeps that object.
    auto owned = std::make_unique<test::RecordingFormRequests>();
    test::RecordingFormRequests& requests = *owned;
    main->setFormRequests(std::move(owned));
    frmWipArcRvw& w = WipArcReviewFormOf(*main, s);
    // Both full texts are compared because they send the user to different forms: Ctrl-F7 for an
    // archived job, F7 for a current one.
    const struct {
        const char* file;
        const char* sorry;
    } cases[] = {{"A", "You cannot edit Archived WIP information from this context.  Instead, you must go directly to "
                       "the JobsArchived form (hit Ctrl-F7).  But beware that even there editing opportunities are "
                       "limited, since you cannot INCREASE the overall size of an existing archived record."},
                 {"C", "You cannot edit Current WIP information from this context.  Instead, you must go to directly "
                       "to the JobsCurrent form (hit F7)."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        w.ShowRequestedItem(nullptr, QString::fromLatin1(c.file), 1, true);
        // Emptied before each click, so that the ASSERT below proves this click passed a callback
        // and not the one from the case before.
        requests.moreInfoAccept = nullptr;
        w.cmdMoreInfo->click();
        ASSERT_TRUE(requests.moreInfoAccept);
        EXPECT_FALSE(requests.moreInfoReturn);
        t.dialogs.answer(Answer::Ok, QString::fromLatin1(c.sorry));
        // The callback is what the notes form would call when its text is accepted. False tells it
        // that the change was not taken.
        EXPECT_FALSE(requests.moreInfoAccept(QStringLiteral("typed")));
        ASSERT_EQ(t.dialogs.pending(), 0);
        EXPECT_EQ(t.dialogs.transcript().last().title, QStringLiteral("Sorry"));
        EXPECT_FALSE(w.EditsMade);
    }
}

// The jobs window reaches the archive window only through its showArchivedJob hook. The form given
// as first argument is the one that asks, and it decides where the job is placed.
TEST_F(ArchiveWindow, TheJobsCurrentWindowShowsArchivedJobsThroughTheWindow)
{
    archiveNumbered(3);
    frmWipReview& review = WipReviewFormOf(*main, s);
    ASSERT_TRUE(review.showArchivedJob);
    review.showArchivedJob(review, 2, true);
    auto* w = qobject_cast<frmWipArcRvw*>(Form::findLoaded(QStringLiteral("frmWipArcRvw")));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->ShowingRequest);
    EXPECT_EQ(w->RcrdDspld, 2);
    // Positions are in twips, and placing a window rounds them to pixels. At 96 dots per inch a
    // pixel is 15 twips, so the tolerance is one pixel.
    EXPECT_NEAR(w->Top(), -100, 15);

    // Asked for by the parts request window, the job is centred, not put over the
    // jobs window.
    frmPrtsRqst& parts = PartsRequestFormOf(*main, s);
    // The hook belongs to the jobs window but the parts window is named as the asking form, so the
    // same archive window moves to the centre.
    review.showArchivedJob(parts, 3, true);
    EXPECT_EQ(w->RcrdDspld, 3);
    EXPECT_NEAR(w->Left(), (Form::DesignWidth - w->Width()) / 2, 30);
    EXPECT_GT(w->Top(), 0);
}

TEST_F(ArchiveWindow, ACallSheetPreviewShowsTheJobBelowTheSheetWithoutTakingTheFocus)
{
    archiveNumbered(4);
    {
        QFile out(s.paths.WipFilePath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(arcWindowJob(30001, QStringLiteral("Current One")).toRecord());
    }
    CallsheetWindowSet& windows = InstallCallsheetWindows(*main, s);
    QApplication::processEvents();
    frmCallSheet& sheet = *windows.window(1);
    // Sheet 1 is made the active one and its first box gets the focus, which is the state in which
    // a preview is asked for while a line is being filled in.
    windows.page.ActiveCallsheet = 1;
    sheet.txtBox[0]->setFocus();
    ASSERT_TRUE(windows.actions.ShowJobPreview);

    windows.actions.ShowJobPreview(sheet, 'a', 2);
    auto* w = qobject_cast<frmWipArcRvw*>(Form::findLoaded(QStringLiteral("frmWipArcRvw")));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->ShowingRequest);
    EXPECT_EQ(w->lblCstmrNm->text(), QStringLiteral("Customer 20002"));
    EXPECT_FALSE(w->inCurrentMode());
    EXPECT_NEAR(w->Top(), sheet.Top() + sheet.Height(), 15);
    // The user goes on typing in the sheet while the preview is up, so showing it may not move the
    // focus away.
    EXPECT_EQ(QApplication::focusWidget(), sheet.txtBox[0]);

    // The second preview reuses the window already open: w is not looked up again, and it changes
    // from archived to current mode.
    windows.actions.ShowJobPreview(sheet, 'C', 1);
    EXPECT_TRUE(w->inCurrentMode());
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(255, 255, 255));
    EXPECT_EQ(w->lblCstmrNm->text(), QStringLiteral("Current One"));
    EXPECT_FALSE(w->cmdPgUp->isVisible());
    EXPECT_FALSE(w->cmdPgDn->isVisible());

    // The end of the insertion takes the preview away.
    windows.actions.UnloadJobPreview();
    // Once these events are sent w no longer points to a living form, so the last check goes by
    // name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Form::findLoaded(QStringLiteral("frmWipArcRvw")), nullptr);
}

TEST_F(ArchiveWindow, TheJobTextPrintsUnderItsArchiveHeadingAndAbortPrintsNothing)
{
    archiveNumbered(2);
    frmWipArcRvw* w = pressCtrlF7();
    ASSERT_NE(w, nullptr);
    // Runs one printing from question to printer dialog. The timer is started before the key press
    // because the printer dialog has to be answered from events that run while that press is still
    // being handled. Option 2 of the question is the job text.
    const auto printJobText = [&](bool okay) {
        t.dialogs.answerOption(2, QStringLiteral("In what manner do you wish to print this item?"));
        // The printer dialog is answered once it shows.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&poll, okay] {
            auto* dialog = qobject_cast<frmSetPrinter*>(Form::findLoaded(QStringLiteral("frmSetPrinter")));
            // The form can be loaded before it is shown, so the timer keeps trying every 10 ms
            // until there is something to click.
            if (!dialog || !dialog->isVisible())
                return;
            poll.stop();
            QTest::mouseClick(okay ? dialog->cmdOK : dialog->cmdCancel, Qt::LeftButton);
        });
        poll.start();
        // P is a hot letter only outside the text boxes, so the focus is put on a button first.
        w->cmdExit->setFocus();
        QTest::keyClick(w->cmdExit, Qt::Key_P);
        QApplication::processEvents();
        EXPECT_EQ(t.dialogs.pending(), 0);
    };
    // The abort runs first, while no document exists, so an empty list proves that nothing was
    // printed.
    printJobText(false);
    EXPECT_TRUE(t.printing.documents().isEmpty());
    printJobText(true);
    ASSERT_EQ(t.printing.documents().size(), 1);
    // The document is a list of separate text items. Joining them with line ends lets one search
    // cover them without running two items together.
    QString printed;
    for (const auto& item : t.printing.last()->texts())
        printed += item.text + QLatin1Char('\n');
    EXPECT_TRUE(printed.contains(QStringLiteral("RECORD FROM ARCHIVED-JOBS FILE")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Customer 20002")));
    EXPECT_TRUE(t.printing.last()->ended);

    // Escape at the question prints nothing.
    t.dialogs.answerOption(0, QStringLiteral("In what manner"));
    QTest::keyClick(w->cmdExit, Qt::Key_P);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.printing.documents().size(), 1);
}

TEST_F(ArchiveWindow, ARightPressInTheStripBelowATelephoneRowDialsThatTelephone)
{
    // One telephone is added at the location, and the customer's second one is left empty, so the
    // cases below include a row with nothing to dial.
    archiveNumbered(1, [](int, JobRecord& job) {
        job.LocationTel1 = QStringLiteral("555-9876");
        job.CustomerTel2 = QString();
    });
    frmWipArcRvw* w = pressCtrlF7();
    ASSERT_NE(w, nullptr);
    // Each right press: the number the dialer was shown with, or empty when none
    // showed. With no modem port set the dialer refuses at once, holding the number.
    s.local.ModemComPort = QStringLiteral("0");
    QString dialled;
    // The refusal is asked while the dialer is still loaded, which is the moment to read the
    // number it holds. Other boxes get the same default reply but leave dialled unchanged.
    t.dialogs.setFallback([&dialled](const DialogRequest& request) {
        auto* d = qobject_cast<frmDialer*>(Form::findLoaded(QStringLiteral("frmDialer")));
        if (d && request.text.contains(QStringLiteral("you must specify a ComPort")))
            dialled = d->txtTelNmbr->text();
        return DialogReply{};
    });
    const auto rightPressAt = [&](double xTwips, double yTwips) {
        // Cleared for each press, so a number from the case before cannot pass for the result of
        // this one.
        dialled.clear();
        const QPoint at(twipsToPixels(xTwips), twipsToPixels(yTwips));
        QTest::mousePress(w, Qt::RightButton, Qt::NoModifier, at);
        QTest::mouseRelease(w, Qt::RightButton, Qt::NoModifier, at);
        // A few rounds of events let work posted by the press and the release finish before the
        // result is read.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        // A dialer left on screen would stand in the way of the next press, so it is closed with
        // Escape.
        if (auto* d = qobject_cast<frmDialer*>(Form::findLoaded(QStringLiteral("frmDialer"))); d && d->isVisible())
            QTest::keyClick(d->txtTelNmbr, Qt::Key_Escape);
        return dialled;
    };
    // The points are in twips from the window's corner and become pixels in rightPressAt. The
    // first y is 2510 + 345 + 60 = 2915, the second 1040 + 345 + 45 = 1430. An empty string means
    // that no dialer may take a number there.
    struct Case {
        double x, y;
        const char* dialled;
    } cases[] = {
        {300, 2510 + 345 + 60, "555-9876"},  // below the location's telephone 1
        {300, 1040 + 345 + 45, "555-1212"},  // below the customer's telephone 1
        {3500, 1040 + 345 + 45, ""},         // the customer's telephone 2 is empty
        {2000, 2510 + 345 + 60, ""},         // between the two columns
    };
    for (const Case& c : cases)
        EXPECT_EQ(rightPressAt(c.x, c.y), QString::fromLatin1(c.dialled)) << c.x << ", " << c.y;
}

TEST_F(ArchiveWindow, AltF11PrefillsANewProblemCustomerFromTheLocationOfAHighVolumeClient)
{
    // The lambdas are called on the spot, so each yields a finished job. The first becomes record
    // 1, an ordinary customer, and the second record 2, whose customer name begins with the client
    // name set up below.
    archive({[] {
                 JobRecord job = arcWindowJob(20001, QStringLiteral("Bayside Cafe"), QStringLiteral("9 Pier Rd"));
                 return job;
             }(),
             [] {
                 JobRecord job = arcWindowJob(20002, QStringLiteral("HOMEWARRANTY CO"), QStringLiteral("1 Main St"));
                 job.LocationName = QStringLiteral("Jane Tenant");
                 job.LocationAddress = QStringLiteral("44 Oak Ave");
                 job.LocationCity = QStringLiteral("Harbor");
                 job.LocationTel1 = QStringLiteral("555-4444");
                 return job;
             }()});
    // The count and the two lists belong together: entry 0 of the names goes with entry 0 of the
    // codes, so all three are set to one entry.
    s.HvcAbbreviations.QuickEntryCount = 1;
    s.HvcAbbreviations.QuickEntryNames = {QStringLiteral("HOMEWARRANTY")};
    s.HvcAbbreviations.QuickEntryCodes = {QStringLiteral("HWC")};
    t.dialogs.setFallback([](const DialogRequest&) { return DialogReply{}; });
    frmWipArcRvw* w = pressCtrlF7();
    ASSERT_NE(w, nullptr);
    // For record 2 the customer is the client company, so the person at the location is the one to
    // enter. Record 1 matches no client name and its own customer is used. Running 2 first also
    // shows that the second call replaces the filled-in texts.
    struct Case {
        qint32 record;
        const char* name;
        const char* address;
    } cases[] = {{2, "Jane Tenant", "44 Oak Ave"}, {1, "Bayside Cafe", "9 Pier Rd"}};
    for (const Case& c : cases) {
        // Shows the record directly, so the test does not depend on paging to reach it.
        w->ShowArchivedItem(c.record);
        w->activateWindow();
        w->cmdExit->setFocus();
        QTest::keyClick(w->cmdExit, Qt::Key_F11, Qt::AltModifier);
        auto* advisory = qobject_cast<frmBlackList*>(Form::findLoaded(QStringLiteral("frmBlackList")));
        ASSERT_NE(advisory, nullptr);
        EXPECT_EQ(advisory->txtBox[0]->text(), QString::fromLatin1(c.name));
        EXPECT_EQ(advisory->txtBox[1]->text(), QString::fromLatin1(c.address));
        advisory->Hide();
    }
}

// ---- Finding -----------------------------------------------------------------------

TEST(ArchiveFinding, TargetsBeginTheTextAndAnAsteriskStandsForOneCharacter)
{
    // Case is ignored, and the text may go on after the target. "MA*N" fits "MAIN", where the
    // asterisk takes the I, but not "MAN": there it takes the N and nothing is left for the last
    // letter. An empty target matches any text.
    struct Case {
        const char* text;
        const char* target;
        bool matches;
    } cases[] = {
        {"MAIN ST", "main", true}, {"MAIN", "main", true},   {"MAIN ST", "MA*N", true},
        {"MAN", "MA*N", false},    {"MAI", "main", false},   {"ELM ST", "main", false},
        {"MOON", "M**N", true},    {"anything", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BeginsWithPattern(QString::fromLatin1(c.text), QString::fromLatin1(c.target)), c.matches)
            << c.text << " / " << c.target;

    // The two addresses of a job both count for a street search, and a street without a house
    // number is matched from its first letter. When both are "12 ELM ST", "main" finds nothing.
    ArchivedJobRecord job;
    job.CustomerAddress = QStringLiteral("123 MAIN ST");
    job.LocationAddress = QStringLiteral("MAIN");
    EXPECT_TRUE(ArchivedJobMatches(ArchiveScanKind::Street, job, QStringLiteral("MA*N")));
    job.CustomerAddress = QStringLiteral("MAIN");
    EXPECT_TRUE(ArchivedJobMatches(ArchiveScanKind::Street, job, QStringLiteral("main")));
    job.CustomerAddress = job.LocationAddress = QStringLiteral("12 ELM ST");
    EXPECT_FALSE(ArchivedJobMatches(ArchiveScanKind::Street, job, QStringLiteral("main")));
    // A purchase order number is looked for after the # in the customer name: "778" begins
    // "77812", "779" does not.
    job.CustomerName = QStringLiteral("Acme Property #77812");
    EXPECT_TRUE(ArchivedJobMatches(ArchiveScanKind::PoNumber, job, QStringLiteral("778")));
    EXPECT_FALSE(ArchivedJobMatches(ArchiveScanKind::PoNumber, job, QStringLiteral("779")));
}

TEST_F(ArchiveWindow, ANameSearchKeepsTheFirst500ArchivedMatchesAndShowsTheHighestKey)
{
    // 620 is more than the 500 matches the list holds, so the limit is really reached.
    archiveNumbered(620);
    std::vector<CustomerDbaseEntry> entries;
    for (int i = 1; i <= 620; ++i) {
        CustomerDbaseEntry entry;
        // Four digits with leading zeros keep the names in the same order as the record numbers:
        // SMITH 0001 is record 1 and SMITH 0500 is record 500.
        entry.Name = QStringLiteral("SMITH %1").arg(i, 4, 10, QLatin1Char('0'));
        entry.Address = QStringLiteral("1 Dock Rd");
        entry.Telephone = QStringLiteral("555-1212");
        entry.RecordNumber = i;
        entry.Role = 'C';
        entry.Source = 'A';
        entries.push_back(entry);
    }
    // These names begin with SMI too and copy record number 1 from the first entry. Only their
    // Source tells that they belong to the current file, so the search has to leave them out by
    // that letter.
    for (int i = 1; i <= 5; ++i) {
        CustomerDbaseEntry current = entries.front();
        current.Name = QStringLiteral("SMIRK %1").arg(i);
        current.Source = 'C';
        entries.push_back(current);
    }
    test::writeCustomerDatabase(s, entries);
    frmWipArcRvw* w = pressCtrlF7();
    ASSERT_NE(w, nullptr);
    key(w, Qt::Key_N);
    ASSERT_TRUE(w->optFndNm->isChecked());
    ASSERT_TRUE(w->txtEnter->hasFocus());
    // Two letters are too few for a name search; the button appears with the third.
    QTest::keyClicks(w->txtEnter, QStringLiteral("SM"));
    EXPECT_FALSE(w->cmdSrch->isVisible());
    QTest::keyClicks(w->txtEnter, QStringLiteral("I"));
    EXPECT_TRUE(w->cmdSrch->isVisible());
    EXPECT_EQ(w->cmdSrch->text(), QStringLiteral("Begin Search"));
    QTest::keyClick(w->txtEnter, Qt::Key_Return);
    EXPECT_EQ(w->MatchList.size(), 500);
    EXPECT_EQ(w->lblInstrct->text(), QStringLiteral("There are 500 items matching your search target."));
    // The first 500 matches are records 1 to 500, and the display goes to the last of them, not to
    // the newest record, 620.
    EXPECT_EQ(w->RcrdDspld, 500);
    EXPECT_EQ(w->txtEnter->text(), QStringLiteral("SMI"));

    // The Page buttons step the matches.
    QTest::mouseClick(w->cmdPgUp, Qt::LeftButton);
    // Match and record number agree here only because match i is record i in this data. The
    // buttons move along the match list and not through the archive.
    EXPECT_EQ(w->MatchPos, 499);
    EXPECT_EQ(w->RcrdDspld, 499);
    QTest::mouseClick(w->cmdPgDn, Qt::LeftButton);
    const int before = sound.beeps;
    // The display is already on the last match again, so this click only beeps.
    QTest::mouseClick(w->cmdPgDn, Qt::LeftButton);
    EXPECT_EQ(sound.beeps, before + 1);
    EXPECT_EQ(w->RcrdDspld, 500);

    // Only current jobs: none, and the display stays.
    w->txtEnter->setText(QStringLiteral("SMIRK"));
    QTest::keyClick(w->txtEnter, Qt::Key_Return);
    EXPECT_EQ(w->lblInstrct->text(), QStringLiteral("There are 0 items matching your search target."));
    EXPECT_EQ(w->RcrdDspld, 500);
}

TEST_F(ArchiveWindow, TheInvoiceScanFindsItsRecordOrSaysItCannotBeFound)
{
    // Record 40 gets a number that does not follow from its place, so only a look at the records
    // themselves can find it.
    archiveNumbered(100, [](int n, JobRecord& job) {
        if (n == 40)
            job.InvoiceNumber = 12345;
    });
    frmWipArcRvw* w = pressCtrlF7();
    ASSERT_NE(w, nullptr);
    key(w, Qt::Key_I);
    ASSERT_TRUE(w->optFindInvcNmbr->isChecked());
    // Five digits bring up the search button; four and seven do not. The good number comes last
    // because the box must still hold it when Return is pressed after the loop.
    struct Typed {
        const char* text;
        bool button;
    } entries[] = {{"1234", false}, {"1234567", false}, {"12345", true}};
    for (const Typed& e : entries) {
        w->txtEnter->clear();
        QTest::keyClicks(w->txtEnter, QString::fromLatin1(e.text));
        EXPECT_EQ(w->cmdSrch->isVisible(), e.button) << e.text;
    }
    QTest::keyClick(w->txtEnter, Qt::Key_Return);
    EXPECT_EQ(w->RcrdDspld, 40);
    EXPECT_TRUE(w->caption().startsWith(QStringLiteral("Job/Invoice # 12345")));
    // Unlike a purchase order scan, a found invoice leaves nothing to resume, so the button goes
    // away.
    EXPECT_FALSE(w->cmdSrch->isVisible());
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());

    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, that item cannot be found"));
    w->txtEnter->setText(QStringLiteral("54321"));
    QTest::keyClick(w->txtEnter, Qt::Key_Return);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_FALSE(w->cmdSrch->isVisible());
    // A failed scan leaves the record found before on display.
    EXPECT_EQ(w->RcrdDspld, 40);
}

TEST_F(ArchiveWindow, APoScanResumesBelowEachMatchUntilNoMoreAreFound)
{
    // The scan goes from the newest record downward, so 90 is met before 30. The hyphen and number
    // after 778 show that the beginning of the order number is enough.
    archiveNumbered(100, [](int n, JobRecord& job) {
        if (n == 90 || n == 30)
            job.CustomerName = QStringLiteral("Acme Property Group #778-%1").arg(n);
    });
    frmWipArcRvw* w = pressCtrlF7();
    ASSERT_NE(w, nullptr);
    key(w, Qt::Key_O);
    QTest::keyClicks(w->txtEnter, QStringLiteral("778"));
    QTest::keyClick(w->txtEnter, Qt::Key_Return);
    EXPECT_EQ(w->RcrdDspld, 90);
    EXPECT_EQ(w->cmdSrch->text(), QStringLiteral("Resume Search"));
    // Resuming starts below record 90. If it began at 90 again, the same job would be found for
    // ever.
    QTest::mouseClick(w->cmdSrch, Qt::LeftButton);
    EXPECT_EQ(w->RcrdDspld, 30);
    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, no more items found"));
    QTest::mouseClick(w->cmdSrch, Qt::LeftButton);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_FALSE(w->cmdSrch->isVisible());
    EXPECT_EQ(w->RcrdDspld, 30);
}

TEST_F(ArchiveWindow, StopDuringAScanEndsItQuietlyAndUnselectsTheOption)
{
    archiveNumbered(300);
    frmWipArcRvw* w = pressCtrlF7();
    ASSERT_NE(w, nullptr);
    key(w, Qt::Key_S);
    // No address holds this target, so the scan can only end by the Stop press or by reaching
    // record 1 with a message.
    QTest::keyClicks(w->txtEnter, QStringLiteral("NOWHERE"));
    // The Stop press arrives while the scan lets events run.
    QTimer::singleShot(0, w, [w] {
        ASSERT_EQ(w->cmdSrch->text(), QStringLiteral("Stop Search"));
        QTest::mouseClick(w->cmdSrch, Qt::LeftButton);
    });
    QTest::keyClick(w->txtEnter, Qt::Key_Return);
    EXPECT_FALSE(w->cmdSrch->isVisible());
    EXPECT_FALSE(w->txtEnter->isVisible());
    EXPECT_FALSE(w->optFindStreet->isChecked());
    EXPECT_EQ(w->RcrdDspld, 300);
    // The message that nothing was found is for a scan that ran to its end; a stopped one shows
    // none.
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
}

TEST_F(ArchiveWindow, AStreetScanMatchesTheAddressAfterItsHouseNumber)
{
    // Record 7 alone has this street; the others are "1 Elm St", "2 Elm St" and so on. The match
    // is on "MAIN ST", after the 123.
    archiveNumbered(20, [](int n, JobRecord& job) {
        if (n == 7)
            job.CustomerAddress = QStringLiteral("123 MAIN ST");
    });
    frmWipArcRvw* w = pressCtrlF7();
    ASSERT_NE(w, nullptr);
    key(w, Qt::Key_S);
    QTest::keyClicks(w->txtEnter, QStringLiteral("MA*N"));
    QTest::keyClick(w->txtEnter, Qt::Key_Return);
    EXPECT_EQ(w->RcrdDspld, 7);
    EXPECT_EQ(w->lblCstmrAddrs->text(), QStringLiteral("123 MAIN ST"));
}

TEST_F(ArchiveWindow, ADamagedRecordIsReportedAndTheDisplayStays)
{
    archiveNumbered(3);
    // Record 2's position points past the end of WipFile.Arc.
    QFile log(s.paths.WipFileLogPath);
    // ReadWrite keeps the other positions in the file. Each takes 4 bytes, so that of record 2
    // starts at (2 - 1) * 4 = 4.
    ASSERT_TRUE(log.open(QIODevice::ReadWrite));
    log.seek(4);
    // 1 << 24 is 16,777,216, far beyond the end of an archive with three records.
    const qint32 beyond = 1 << 24;
    log.write(reinterpret_cast<const char*>(&beyond), 4);
    log.close();
    frmWipArcRvw* w = pressCtrlF7();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->RcrdDspld, 3);
    t.dialogs.answer(Answer::Ok, QStringLiteral("while attempting to load archived JobRecord # 2"));
    key(w, Qt::Key_PageUp);
    EXPECT_EQ(t.dialogs.pending(), 0);
    // The failed record must not become the displayed one, or the record number and the job on the
    // screen would disagree.
    EXPECT_EQ(w->RcrdDspld, 3);
    EXPECT_EQ(w->lblCstmrNm->text(), QStringLiteral("Customer 20003"));
}

// ---- Editing in place -----------------------------------------------------------------

TEST_F(ArchiveWindow, TheFieldEditorsOpenWithTheRoomTheRecordLeaves)
{
    // A name of 30 characters makes the later sums easy to follow, and the ASSERT guards the
    // figure that they rest on.
    const QString thirty = QStringLiteral("ABCDEFGHIJ KLMNOPQRS TUVWXYZ12");
    ASSERT_EQ(thirty.size(), 30);
    archive({arcWindowJob(20001, thirty), arcWindowJob(20002), arcWindowJob(20003)});
    frmWipArcRvw* w = pressCtrlF7();
    ASSERT_NE(w, nullptr);

    // The last record may grow to 4096 bytes: each field by its own limit.
    QTest::mouseClick(w->lblCstmrTel2, Qt::LeftButton);
    EXPECT_TRUE(w->txtEdit->isVisible());
    // An editor's length is the smaller of the field's own limit and the room left in the record.
    // The last record has plenty of room, so these two telephone fields show their own limits, 15
    // and 12.
    EXPECT_EQ(w->txtEdit->maxLength(), 15);
    QTest::mousePress(w->lblCstmrTel1, Qt::LeftButton);
    QTest::mouseRelease(w->lblCstmrTel1, Qt::LeftButton);
    EXPECT_EQ(w->txtEdit->maxLength(), 12);
    // Nothing was typed, so Escape closes the editor without asking for a password.
    key(w, Qt::Key_Escape);
    EXPECT_FALSE(w->txtEdit->isVisible());
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());

    // Record 1 fills its room exactly: the name may be retyped, not lengthened, until
    // the description is shortened by 10 characters.
    key(w, Qt::Key_F);
    ASSERT_EQ(w->RcrdDspld, 1);
    // A record with another one behind it can use no more bytes than it was stored with, since
    // growing would run into the next record.
    EXPECT_EQ(w->RcrdRoom, stored(1).storedLength());
    // The argument is the length the field has now, and the result adds the free characters to it:
    // 30 + 0 = 30 here.
    EXPECT_EQ(w->LngthAvlbl(30), 30);
    QTest::mouseClick(w->lblCstmrNm, Qt::LeftButton);
    EXPECT_EQ(w->txtEdit->maxLength(), 30);
    // An empty field with nothing free: the compacted-file message, and no editor.
    t.dialogs.answer(Answer::Ok, QStringLiteral("already compacted/archived file"));
    QTest::mouseClick(w->lblLctnNm, Qt::LeftButton);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_FALSE(w->txtEdit->isVisible());
    QTest::mouseClick(w->lblDscrptn, Qt::LeftButton);
    // The description has 26 characters; taking away 10 leaves the 16 of "Dryer does not h" and
    // frees 10 for any field.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(w->txtEdit, Qt::Key_Backspace);
    EXPECT_TRUE(w->EditsMade);
    EXPECT_EQ(w->lblDscrptn->text(), QStringLiteral("Dryer does not h"));
    // 30 characters in the name plus the 10 just freed. The room is shared by the whole record, so
    // the name gains what the description gave up.
    EXPECT_EQ(w->LngthAvlbl(30), 40);
    QTest::mouseClick(w->lblCstmrNm, Qt::LeftButton);
    EXPECT_EQ(w->txtEdit->maxLength(), 40);

}

TEST_F(ArchiveWindow, EscapeAfterTypingAsksThePasswordAndAbortKeepsTheFile)
{
    setPassword();
    archiveNumbered(3);
    // The whole file is kept, so the later comparison would show a change in any record, not only
    // in the one edited.
    const QByteArray before = t.readFile(s.paths.WipFileArcPath);
    frmWipArcRvw* w = pressCtrlF7();
    ASSERT_NE(w, nullptr);
    key(w, Qt::Key_F);
    QTest::mouseClick(w->lblCstmrNm, Qt::LeftButton);
    ASSERT_TRUE(w->txtEdit->hasFocus());
    QTest::keyClick(w->txtEdit, Qt::Key_Backspace);
    QTest::keyClick(w->txtEdit, Qt::Key_Backspace);
    // Two boxes follow one another: the password prompt left empty, then the refusal, where option
    // 2 gives the edit up.
    answerPassword(QString());
    t.dialogs.answerOption(2, QStringLiteral("That was not a valid password."));
    key(w, Qt::Key_Escape);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_FALSE(w->txtEdit->isVisible());
    EXPECT_FALSE(w->EditsMade);
    // Giving up puts the stored text back in the label, which had followed the typing.
    EXPECT_EQ(w->lblCstmrNm->text(), QStringLiteral("Customer 20001"));
    EXPECT_EQ(t.readFile(s.paths.WipFileArcPath), before);

    // The next edit asks again.
    QTest::mouseClick(w->lblCstmrNm, Qt::LeftButton);
    QTest::keyClick(w->txtEdit, Qt::Key_Backspace);
    answerPassword(QString());
    t.dialogs.answerOption(2, QStringLiteral("That was not a valid password."));
    key(w, Qt::Key_Escape);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(ArchiveWindow, AnEditThatFitsIsWrittenInPlaceAndTheNextRecordIsUntouched)
{
    setPassword();
    archiveNumbered(3);
    // Read before the edit, because a write that ran past record 1 would show up in record 2.
    const ArchivedJobRecord second = stored(2);
    frmWipArcRvw* w = pressCtrlF7();
    ASSERT_NE(w, nullptr);
    key(w, Qt::Key_F);
    QTest::mouseClick(w->lblCstmrNm, Qt::LeftButton);
    // "Customer 20001" loses 5 characters and gains 3, so the new name is 2 shorter than the old
    // one and fits.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(w->txtEdit, Qt::Key_Backspace);
    QTest::keyClicks(w->txtEdit, QStringLiteral("Oak"));
    EXPECT_EQ(w->lblCstmrNm->text(), QStringLiteral("Customer Oak"));
    answerPassword(QStringLiteral("Kettle"));
    key(w, Qt::Key_Escape);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_FALSE(w->EditsMade);
    // Read from the file again, since the label already showed the new name before anything was
    // saved.
    EXPECT_EQ(stored(1).CustomerName, QStringLiteral("Customer Oak"));
    EXPECT_EQ(stored(1).InvoiceNumber, 20001);
    EXPECT_EQ(stored(2), second);
}

TEST_F(ArchiveWindow, TheHistoryBoxTakesBackEveryCharacterBeyondTheRoom)
{
    archiveNumbered(3);
    frmWipArcRvw* w = pressCtrlF7();
    ASSERT_NE(w, nullptr);
    key(w, Qt::Key_F);
    // Three characters free in record 1.
    QTest::mouseClick(w->lblCstmrNm, Qt::LeftButton);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(w->txtEdit, Qt::Key_Backspace);
    w->txtHistory->setFocus();
    const QString kept = w->txtHistory->text();
    // Five letters are typed and three fit, so d and e are refused with one message each. That is
    // why two replies are queued.
    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, there is no space to add data"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, there is no space to add data"));
    QTest::keyClicks(w->txtHistory, QStringLiteral("abcde"));
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(w->txtHistory->text().size(), kept.size() + 3);
    EXPECT_EQ(w->LngthAvlbl(0), 0);
}

TEST_F(ArchiveWindow, CharactersAddedElsewhereWhileAnEditorIsOpenCountAgainstIt)
{
    archiveNumbered(3);
    frmWipArcRvw* w = pressCtrlF7();
    ASSERT_NE(w, nullptr);
    key(w, Qt::Key_F);
    // Two characters freed in the description, then the name opened with room for them.
    QTest::mouseClick(w->lblDscrptn, Qt::LeftButton);
    QTest::keyClick(w->txtEdit, Qt::Key_Backspace);
    QTest::keyClick(w->txtEdit, Qt::Key_Backspace);
    QTest::mouseClick(w->lblCstmrNm, Qt::LeftButton);
    // The default name has 14 characters, so the editor opens with a limit of 14 + 2 = 16.
    const int nameLength = int(w->lblCstmrNm->text().size());
    EXPECT_EQ(w->txtEdit->maxLength(), nameLength + 2);
    // The history takes both while the name's editor stays open.
    w->txtHistory->setFocus();
    w->txtHistory->moveCursor(QTextCursor::End);
    QTest::keyClicks(w->txtHistory, QStringLiteral("ok"));
    EXPECT_EQ(w->LngthAvlbl(0), 0);
    ASSERT_TRUE(w->txtEdit->isVisible());
    w->txtEdit->setFocus();
    w->txtEdit->moveCursor(QTextCursor::End);
    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, there is no space to add data"));
    QTest::keyClick(w->txtEdit, Qt::Key_Z);
    EXPECT_EQ(t.dialogs.pending(), 0);
    // The letter is taken back, so the name keeps its length and the room stays at exactly 0.
    EXPECT_EQ(w->lblCstmrNm->text().size(), nameLength);
    EXPECT_EQ(w->LngthAvlbl(0), 0);
}

TEST_F(ArchiveWindow, ASaveThatNoLongerFitsIsRefusedAndNothingIsWritten)
{
    archiveNumbered(3);
    const QByteArray before = t.readFile(s.paths.WipFileArcPath);
    // The save takes all 16 texts of a job at once, by their index in text(i), so the unchanged
    // ones have to be filled in from the stored record too.
    std::array<QString, 16> texts;
    const ArchivedJobRecord first = stored(1);
    for (int i = 0; i < 16; ++i)
        texts[size_t(i)] = first.text(i);
    // 12 characters more in a record with nothing free.
    texts[13] += QStringLiteral(" and rattles");
    EXPECT_EQ(SaveArchivedJobInPlace(s, 1, 20001, texts), ArchiveSaveResult::DoesNotFit);
    // The texts are still too long here, yet the answer is OtherJob: the invoice number is
    // compared before the size, so a record that is no longer the expected job is refused for that
    // reason.
    EXPECT_EQ(SaveArchivedJobInPlace(s, 1, 99999, texts), ArchiveSaveResult::OtherJob);
    // Compared here, before the successful write to record 3 further down changes the file.
    EXPECT_EQ(t.readFile(s.paths.WipFileArcPath), before);
    // The last record grows up to its 4096 bytes.
    const ArchivedJobRecord third = stored(3);
    for (int i = 0; i < 16; ++i)
        texts[size_t(i)] = third.text(i);
    // Index 15 is the history. 200 characters more still fit, because no record follows the third
    // and its limit is 4096 bytes.
    texts[15] += QString(200, QLatin1Char('x'));
    EXPECT_EQ(SaveArchivedJobInPlace(s, 3, 20003, texts), ArchiveSaveResult::Written);
    EXPECT_EQ(stored(3).History.size(), third.History.size() + 200);
    // The history alone would now be longer than the 4096 bytes that the whole record may have.
    texts[15] += QString(4096, QLatin1Char('x'));
    EXPECT_EQ(SaveArchivedJobInPlace(s, 3, 20003, texts), ArchiveSaveResult::DoesNotFit);
}

TEST_F(ArchiveWindow, ARightReleaseOnOriginatedChangesTheInvoiceNumberOnly)
{
    setPassword();
    archiveNumbered(20);
    {
        // A current job with number 30001 is needed for the second half, where that number must be
        // found in use outside the archive.
        QFile current(s.paths.WipFilePath);
        ASSERT_TRUE(current.open(QIODevice::WriteOnly));
        current.write(arcWindowJob(30001).toRecord());
    }
    const QByteArray before = t.readFile(s.paths.WipFileArcPath);
    frmWipArcRvw* w = pressCtrlF7();
    ASSERT_NE(w, nullptr);
    w->ShowArchivedItem(17);
    // Four digits are not accepted and the question comes again, so the box is answered twice
    // before the password is asked.
    t.dialogs.answerText(QStringLiteral("5432"), QStringLiteral("WARNING: It is an extremely abnormal situation"));
    t.dialogs.answerText(QStringLiteral("54321"), QStringLiteral("WARNING: It is an extremely abnormal situation"));
    answerPassword(QStringLiteral("Kettle"));
    // Only a release is sent, with no press before it, because the window acts on the release.
    QTest::mouseRelease(w->Frame3, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_TRUE(w->caption().startsWith(QStringLiteral("Job/Invoice # 54321, Archived Item # 17 out of ")));
    const QByteArray after = t.readFile(s.paths.WipFileArcPath);
    // The invoice number keeps its size when it changes, so the file may not grow or shrink.
    ASSERT_EQ(after.size(), before.size());
    int differing = 0;
    for (qsizetype i = 0; i < after.size(); ++i)
        differing += after[i] != before[i];
    // The number takes 4 bytes, so at most 4 may differ, but fewer can. 20017 is 78 * 256 + 49 and
    // 54321 is 212 * 256 + 49, so here just one byte changes.
    EXPECT_GE(differing, 1);
    EXPECT_LE(differing, 4);
    EXPECT_EQ(stored(17).InvoiceNumber, 54321);

    // A number another job has is refused.
    t.dialogs.answerText(QStringLiteral("30001"), QStringLiteral("WARNING"));
    // Answering No gives the change up, so there is no password prompt to prepare for.
    t.dialogs.answer(Answer::No, QStringLiteral("is already known"));
    QTest::mouseRelease(w->Frame3, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(stored(17).InvoiceNumber, 54321);

    // Each box stands 5400 twips right of and 350 below the window's corner.
    const QList<DialogRequest> boxes = t.dialogs.shown(DialogKind::InputBox);
    // Two boxes from the first release, one from the second.
    EXPECT_EQ(boxes.size(), 3);
    for (const DialogRequest& asked : boxes)
        EXPECT_TRUE(asked.owner == w && asked.offsetTwips == QPoint(5400, 350)) << qPrintable(asked.text);
}

// Make New Index asks its question under the normal pointer, builds under the wait
// pointer, and has the normal pointer back and the focus in the window before the copy
// to the other stations and its report.
TEST_F(ArchiveWindow, MakeNewIndexBuildsUnderTheWaitPointerAndGivesTheFocusBackBeforeTheCopy)
{
    archiveNumbered(3);
    frmWipArcRvw* w = pressCtrlF7();
    ASSERT_NE(w, nullptr);
    // With a second station there is somewhere to copy the new index to, which brings the report
    // at the end.
    s.stations.StationCount = 2;
    // Gives the shape of the override pointer as a number, or -1 when none is set, so that the
    // normal pointer can be compared too.
    const auto pointerNow = [] {
        return QApplication::overrideCursor() ? int(QApplication::overrideCursor()->shape()) : -1;
    };
    // Notes the pointer each time the progress gauge is shown, which samples it during the
    // building itself. The base call keeps the recording of the gauge working.
    struct PointerWatch : test::RecordingProgressGauge {
        std::function<int()> pointerNow;
        QList<int> pointers;
        void show(const QString& caption) override
        {
            RecordingProgressGauge::show(caption);
            pointers << pointerNow();
        }
    } watch;
    watch.pointerNow = pointerNow;
    // Notes the pointer and whether the window has the focus at each dialog shown.
    struct DialogWatch : DialogHost {
        DialogHost* inner = nullptr;
        std::function<int()> pointerNow;
        frmWipArcRvw* window = nullptr;
        QList<int> pointers;
        QList<bool> focused;
        DialogReply ask(const DialogRequest& request) override
        {
            pointers << pointerNow();
            QWidget* focus = QApplication::focusWidget();
            focused << (focus == window || window->isAncestorOf(focus));
            return inner->ask(request);
        }
    } dialogs;
    dialogs.inner = t.env.dialogs;
    dialogs.pointerNow = pointerNow;
    dialogs.window = w;
    // The two watchers are put in only after the window is open, so its opening adds nothing to
    // their notes.
    t.env.progress = &watch;
    t.env.dialogs = &dialogs;
    t.dialogs.answer(Answer::Yes, QStringLiteral("This procedure will make a new CustomerDbase List"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Completed work on this station"));
    w->cmdMakeIndex->setFocus();
    QTest::mouseClick(w->cmdMakeIndex, Qt::LeftButton);
    // Put back before the test ends, because the watchers are local and are gone by the time the
    // fixture closes the windows.
    t.env.progress = &t.progress;
    t.env.dialogs = dialogs.inner;
    EXPECT_EQ(t.dialogs.pending(), 0) << t.dialogs.lastText().toStdString();
    // Without an entry the loop below would check nothing and still pass.
    ASSERT_FALSE(watch.pointers.isEmpty());
    for (const int pointer : watch.pointers)
        EXPECT_EQ(pointer, int(Qt::WaitCursor));
    // The question, then the copy's report.
    ASSERT_EQ(dialogs.pointers.size(), 2);
    EXPECT_EQ(dialogs.pointers, (QList<int>{-1, -1}));
    // Index 1 is the report after the copy; the window must have the focus back before that box
    // appears.
    EXPECT_TRUE(dialogs.focused[1]);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(w->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == w);
    EXPECT_TRUE(QFile::exists(s.paths.CstmrDbsPath));
}

// "A Finished-Form Document" hands the archived job shown, with its number, to the
// finished-forms window.
TEST_F(ArchiveWindow, AFinishedFormDocumentOpensTheFinishedFormsOnTheArchivedJob)
{
    archiveNumbered(2);
    frmWipArcRvw* w = pressCtrlF7();
    ASSERT_NE(w, nullptr);
    // With two records this is 2, so the finished-forms window should be given record 2 and
    // invoice 20000 + 2 = 20002.
    const qint32 shown = w->RcrdDspld;
    // Option 3 of the same question that offers the job text as option 2.
    t.dialogs.answerOption(3, QStringLiteral("In what manner do you wish to print this item?"));
    w->cmdExit->setFocus();
    QTest::keyClick(w->cmdExit, Qt::Key_P);
    QApplication::processEvents();
    EXPECT_EQ(t.dialogs.pending(), 0);
    auto* claims = qobject_cast<frmPrintClaims*>(Form::findLoaded(QStringLiteral("frmPrintClaims")));
    ASSERT_NE(claims, nullptr);
    EXPECT_TRUE(claims->isVisible());
    // The source goes along with the number, since record 2 of the archive and slot 2 of the
    // current file are different jobs.
    EXPECT_EQ(claims->JobSource, QStringLiteral("ArchivedWip"));
    EXPECT_EQ(claims->JobRecordNumber, shown);
    EXPECT_EQ(claims->txtInvTrgt->text(), QString::number(20000 + shown));
}

} // namespace
} // namespace wf
