// The receivables browser through its real window: F3 and the menu item, paging with
// buttons and keys, the two searches, the corrections with their password and sales
// entries, the write-off, the purge asked and unattended, another station's purge
// under an edit, and the lookup other windows use.

#include "journals/ui/frmarread.h"

#include "core/catalogue.h"
#include "core/filefaults.h"
#include "core/filelock.h"
#include "core/station.h"
#include "journals/receivables.h"
#include "journals/receivablesbrowser.h"
#include "journals/receivables_fixture.h"
#include "journals/ui/frmfunds.h"
#include "journals/ui/journalsinstall.h"
#include "support/failing_server.h"
#include "platform/keyboardstate.h"
#include "program/ui/autoarchivelink.h"
#include "program/ui/frmmdimenu.h"
#include "program/ui/maintimers.h"
#include "startup/managerpassword.h"
#include "support/recording_form_requests.h"
#include "support/recording_sound.h"
#include "support/test_station.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace wf {
namespace {

using test::HandReceivable;
using test::JoinedRecords;
using test::HandSalesEntry;
using test::RecordingSound;
using test::TestStation;

// Fragments of the browser's questions that several tests answer. They are matched against what
// the window asks, so a reworded question has to be changed here as well.
const QString ArPasswordPrompt = QStringLiteral("Enter your manager/controller password");
const QString ArAdjusting = QStringLiteral("Do you want Wrenfield to enter an adjusting entry");
const QString ArPaidInFull = QStringLiteral("Since you now show this item as being paid-in-full");
const QString ArPurgeAsked = QStringLiteral("This procedure will remove all items from the file");


// A test writes the receivables file first, opens the browser with f3(), queues the dialog answers
// and then clicks or types. Paging, closing and the write-off run the save check, so answers have
// to be queued before the click that leads to it.
class ReceivablesBrowser : public ::testing::Test {
protected:
    ReceivablesBrowser()
    {
        // Sales entries made by the browser carry this day as "121626", whatever the date of the
        // receivable they belong to.
        t.clock.setFixed(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
        // The warning about the number of records is tested against three technicians; another
        // count here would move its limit away from 360.
        s.techs.TechCount = 3;
        // The figures of the balanced records rest on these rates: merchandise and parts are taxed
        // at 8 percent, and nothing is added to the service call and the labor. So 50 and 10 make
        // 64.80, and 50 with 20 and 26 makes 54 + 46 = 100.
        s.net.PartsTaxRate = 0.08;
        s.net.LaborTaxRate = 0;
        main = std::make_unique<frmMDIMenu>(t.env, t.installFolder());
        auto owned = std::make_unique<test::RecordingFormRequests>();
        // Kept as a bare pointer because the main window takes ownership on the next line; it may
        // be used until the fixture resets main.
        requests = owned.get();
        main->setFormRequests(std::move(owned));
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        // Connects the journals to the main window; F3 and the menu item are used by the tests
        // after this.
        InstallJournals(*main, s);
    }
    ~ReceivablesBrowser() override
    {
        // Takes the main window down first and then carries out the deletions put off, so that a
        // browser closed in this test is not still found by name in the next one.
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Looks the window up by name each time instead of keeping a pointer. A window already
    // unloaded may still exist until its deletion is carried out, so it counts as gone and null is
    // returned.
    frmAR_Read* form() const
    {
        auto* w = qobject_cast<frmAR_Read*>(Form::findLoaded(QStringLiteral("frmAR_Read")));
        return w && !w->isUnloaded() ? w : nullptr;
    }
    // The key goes to the control that has the focus, as a user's would, or to the main window if
    // none has. With the browser already open the same window comes forward again. The reference
    // is of no use once the window has been closed; ask form() then.
    frmAR_Read& f3()
    {
        main->activateWindow();
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : main.get(), Qt::Key_F3);
        QApplication::processEvents();
        EXPECT_NE(form(), nullptr);
        return *form();
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Needs an open browser. The focus is the browser's own, so a letter key reaches a button
        // or a box depending on which was used last.
        QWidget* focused = form()->focusWidget();
        QTest::keyClick(focused ? focused : form(), key, modifiers);
        QApplication::processEvents();
    }
    static void click(QPushButton* button)
    {
        // Events are processed after the click, so that queued work is finished before the caller
        // looks at the boxes.
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    static void type(QLineEdit* box, const QString& text)
    {
        // Goes through key events, which is what marks the record as edited; the program filling
        // the same boxes does not.
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    void setPassword()
    {
        // A failed ASSERT would leave this helper and not the test. Tests that leave this out run
        // without a manager password, and their scripts contain no prompt for it.
        ASSERT_EQ(SaveManagerPassword(s, QStringLiteral("Kettle Drum")), PasswordSave::Saved);
        LoadManagerPassword(s);
    }
    void givePassword(bool given = true)
    {
        // Queues one answer for one prompt. The word is in small letters although it was saved in
        // mixed case. False stands for a prompt cancelled with an empty text.
        t.dialogs.expect(DialogKind::Custom, ArPasswordPrompt,
                         given ? DialogReply{0, QStringLiteral("kettle drum"), true} : DialogReply{0, QString(), false});
    }
    QByteArray arFile() const { return t.readFile(s.paths.ARFilePath); }
    QByteArray salesJournal() const
    {
        // The journal may not exist before its first entry, so a missing file reads as empty and a
        // test can compare with an empty array to say that nothing was entered.
        return QFile::exists(s.paths.SlsJrnlPath) ? t.readFile(s.paths.SlsJrnlPath) : QByteArray();
    }

    TestStation t;
    Station& s = t.station();
    std::unique_ptr<frmMDIMenu> main;
    test::RecordingFormRequests* requests = nullptr;
};

TEST_F(ReceivablesBrowser, F3AndTheMenuItemOpenItOnTheLastRecordWithTheFocusOnBottom)
{
    // The second invoice number is 417, to show that the box fills it up to five digits: "00417".
    t.writeFile(s.paths.ARFilePath, JoinedRecords({HandReceivable("010126", 20401, 50, 0, "First, One"),
                                            HandReceivable("031526", 417, 114.8f, 40, "Levesque, Marie")}));
    // Turned off first, so that the check below proves that opening the browser turns it on.
    ProgramKeyboardState().setUpperCaseEntry(false);
    frmAR_Read& w = f3();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.caption(), QStringLiteral("Accounts Receivable"));
    EXPECT_TRUE(ProgramKeyboardState().UpperCaseEntry());
    EXPECT_EQ(w.focusWidget(), w.cmdBttm);
    EXPECT_EQ(w.txtRcrdNmbr->text(), QStringLiteral("2"));
    // The record number and the total are not for typing. The total follows from the components,
    // as the merchandise test below shows.
    EXPECT_FALSE(w.txtRcrdNmbr->isEnabled());
    EXPECT_FALSE(w.txtTtlSld->isEnabled());
    // Resume has nothing to go on before a name search has found something.
    EXPECT_TRUE(w.cmdRsmSrch->isHidden());
    // Dates are stored as six digits and shown with slashes, and amounts are shown without
    // trailing zeros. The accented salutation checks that a letter beyond plain ASCII survives
    // from the file to the box.
    const struct {
        QLineEdit* box;
        const char* shown;
    } boxes[] = {{w.txtNm, "Levesque, Marie"},  {w.txtAddrs, "1402 W Alder St"}, {w.txtCtyStt, "Pinwarren, OR 97401"},
                 {w.txtSlttn, "Mr. L\u00e9vesque"}, {w.txtAttn, "N"},            {w.txtNtcCd, "2"},
                 {w.txtTech, "JB"},               {w.txtInvNmbr, "00417"},     {w.txtInvDt, "03/15/26"},
                 {w.txtMerchSld, "12.5"},         {w.txtPtsSld, "20.25"},      {w.txtSCllSld, "45"},
                 {w.txtLbrSld, "30"},             {w.txtTtlSld, "114.8"},      {w.txtPdToDt, "40"}};
    for (const auto& b : boxes)
        EXPECT_EQ(b.box->text(), QString::fromUtf8(b.shown)) << b.box->objectName().toStdString();
    // Filling the boxes must not count as an edit, or merely looking at a record would start the
    // save check.
    EXPECT_FALSE(w.EditsPending);

    // Escape is Exit; the menu item opens it again.
    press(Qt::Key_Escape);
    // From here the earlier reference w is dead, so the rest of the test goes through form().
    EXPECT_EQ(form(), nullptr);
    QAction* item = main->menuItem(QStringLiteral("mnuRdAcntsRcvbl"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    QApplication::processEvents();
    ASSERT_NE(form(), nullptr);
    EXPECT_TRUE(form()->isVisible());
    EXPECT_EQ(form()->txtRcrdNmbr->text(), QStringLiteral("2"));
}

// Three records are paged through buttons and keys in turn, with one count of beeps running
// through the whole test. A beep is due just where a step cannot be taken.
TEST_F(ReceivablesBrowser, PagingBeepsAtRecordOneAndPastTheBlankRecordAfterTheLast)
{
    t.writeFile(s.paths.ARFilePath, JoinedRecords({HandReceivable("010126", 20401, 50, 0, "One"),
                                            HandReceivable("010226", 20402, 50, 0, "Two"),
                                            HandReceivable("010326", 20403, 50, 0, "Three")}));
    RecordingSound sound;
    frmAR_Read& w = f3();
    const auto shown = [&w] { return w.txtRcrdNmbr->text().toInt(); };
    click(w.cmdTop);
    EXPECT_EQ(shown(), 1);
    // Already on record 1: the number stays and the first beep is counted.
    click(w.cmdUp);
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(sound.beeps, 1);
    press(Qt::Key_PageDown);
    EXPECT_EQ(shown(), 2);
    // With Ctrl the key goes to the last record. From record 2 of three this looks the same as a
    // single step; the matching Ctrl-PageUp further down goes from 4 to 1.
    press(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(shown(), 3);
    // One step past the last record is allowed and shows a blank one, number 4, where a new
    // receivable can be typed. Its texts are empty and its amounts 0, and there is no beep.
    click(w.cmdDn);
    EXPECT_EQ(shown(), 4);
    EXPECT_EQ(w.txtNm->text(), QString());
    EXPECT_EQ(w.txtInvNmbr->text(), QString());
    EXPECT_EQ(w.txtMerchSld->text(), QStringLiteral("0"));
    EXPECT_EQ(sound.beeps, 1);
    // There is nothing beyond the blank record, so the number stays at 4 and the second beep
    // comes.
    click(w.cmdDn);
    EXPECT_EQ(shown(), 4);
    EXPECT_EQ(sound.beeps, 2);
    press(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(shown(), 1);
    press(Qt::Key_PageUp);
    EXPECT_EQ(sound.beeps, 3);
    // Bottom goes to the last stored record, 3, and not to the blank one behind it.
    click(w.cmdBttm);
    EXPECT_EQ(shown(), 3);
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
}

TEST_F(ReceivablesBrowser, WithThreeTechnicians361RecordsWarnAtEveryDisplayAnd360DoNot)
{
    // The two counts lie on either side of the limit, so an off-by-one in the comparison shows in
    // one of them.
    for (const int count : {360, 361}) {
        SCOPED_TRACE(count);
        QList<QByteArray> records;
        for (int n = 1; n <= count; ++n)
            records << HandReceivable("010126", 20000 + n, 50, 0, "Owing");
        t.writeFile(s.paths.ARFilePath, JoinedRecords(records));
        t.dialogs.clear();
        // Two answers are queued because the warning comes with each display: once as the browser
        // opens on the last record and once more for Top.
        if (count == 361) {
            t.dialogs.answer(Answer::Ok, QStringLiteral("Wow, you have 361 items in your A/R file.  Evidently, you "
                                                        "haven't run its 'Purge Chaff' routine"));
            t.dialogs.answer(Answer::Ok, QStringLiteral("Wow, you have 361 items"));
        }
        frmAR_Read& w = f3();
        click(w.cmdTop);
        EXPECT_EQ(t.dialogs.pending(), 0);
        // At 360 the transcript must be empty; at 361 it holds the two warnings and nothing else.
        EXPECT_EQ(t.dialogs.transcript().size(), count == 361 ? 2 : 0);
        // The browser is closed so that the next count is read by a window opened afresh.
        click(w.cmdEsc);
    }
}

// The four records serve both searches: "smi" occurs in records 1 and 3 in different case, and
// invoice 20417 stands in records 2 and 4.
TEST_F(ReceivablesBrowser, TheSearchesFindByNameSegmentAndResumeAndByInvoiceTheNewest)
{
    t.writeFile(s.paths.ARFilePath, JoinedRecords({HandReceivable("010126", 20401, 50, 0, "SMITH, JOHN"),
                                            HandReceivable("010226", 20417, 50, 0, "Jones Plumbing"),
                                            HandReceivable("010326", 20403, 50, 0, "Smithfield Hardware"),
                                            HandReceivable("010426", 20417, 80, 0, "Jones Plumbing again")}));
    frmAR_Read& w = f3();
    // The segment is typed in small letters and must find "SMITH, JOHN", so case is disregarded.
    // The name search begins at the first record although the browser opened on the last.
    t.dialogs.answerText(QStringLiteral("smi"), QStringLiteral("Enter the Name Segment you are looking for."));
    click(w.cmdNmSrch);
    EXPECT_EQ(w.txtRcrdNmbr->text(), QStringLiteral("1"));
    EXPECT_FALSE(w.cmdRsmSrch->isHidden());
    EXPECT_EQ(w.focusWidget(), w.cmdRsmSrch);
    // The focus has moved to the resume button, so its letter works as a shortcut. The search goes
    // on behind record 1 and finds "Smithfield Hardware" in record 3.
    press(Qt::Key_R);
    EXPECT_EQ(w.txtRcrdNmbr->text(), QStringLiteral("3"));
    t.dialogs.answer(Answer::Ok, QStringLiteral(" Additional occurences of the 'smi' name segment cannot be found."));
    click(w.cmdRsmSrch);
    EXPECT_EQ(t.dialogs.transcript().last().title, QStringLiteral("------SORRY------"));
    // After a search that came to its end there is nothing to resume, so the button is hidden
    // again.
    EXPECT_TRUE(w.cmdRsmSrch->isHidden());
    t.dialogs.answerText(QStringLiteral("zed"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("The 'zed' name segment cannot be found."));
    press(Qt::Key_N);

    // The invoice billed twice is found at its later record; a bad answer is refused and
    // an invoice not in the file leaves the one shown before in the box.
    t.dialogs.answerText(QStringLiteral("20417"), QStringLiteral("Enter the Invoice Number you are looking for."));
    // Record 2 would be the first match from the top; the newest billing, record 4, is the one
    // wanted.
    click(w.cmdInvSrch);
    EXPECT_EQ(w.txtRcrdNmbr->text(), QStringLiteral("4"));
    t.dialogs.answerText(QStringLiteral("417"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, '417' is not a valid Invoice Number."));
    click(w.cmdInvSrch);
    t.dialogs.answerText(QStringLiteral("20999"));
    t.dialogs.answer(Answer::Ok,
                     QStringLiteral("Sorry, that invoice number cannot be found within the Accounts Receivable file."));
    press(Qt::Key_I);
    EXPECT_EQ(w.txtInvNmbr->text(), QStringLiteral("20417"));
    // The searches change the invoice box themselves, and that must not be taken for an edit.
    EXPECT_FALSE(w.EditsPending);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// Follows one correction from the typed figure to both files. The stored record balances
// beforehand, (50 + 10) * 1.08 = 64.80, so the password and the offer are due to this edit alone.
TEST_F(ReceivablesBrowser, TenMoreOfMerchandiseAtEightPercentAddsTenEightyAndOffersOneAdjustingEntry)
{
    setPassword();
    const QByteArray stored = HandReceivable("031526", 20417, 64.8f, 0, "Levesque, Marie", "JB", 50, 10, 0, 0);
    t.writeFile(s.paths.ARFilePath, stored);
    frmAR_Read& w = f3();
    type(w.txtMerchSld, QStringLiteral("60"));
    EXPECT_TRUE(w.EditsPending);
    // The total is worked out again while the box is being typed in, before anything is saved: (60
    // + 10) * 1.08 = 75.60.
    EXPECT_EQ(w.txtTtlSld->text(), QStringLiteral("75.6"));
    t.dialogs.clear();
    // The changed total needs the password first; the question about the adjusting entry follows.
    givePassword();
    t.dialogs.answer(Answer::Yes, ArAdjusting);
    click(w.cmdBttm);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_FALSE(w.EditsPending);
    EXPECT_EQ(arFile(), HandReceivable("031526", 20417, 75.6f, 0, "Levesque, Marie", "JB", 60, 10, 0, 0));
    // The entry holds the difference and not the new figures: 10 of merchandise and 10.80 with the
    // tax. It bears the fixed day of the clock and the name up to its comma.
    EXPECT_EQ(salesJournal(), HandSalesEntry("121626", "JB", "Levesque", 20417, 10, 0, 0, 0, 10.8f, 2));
}

// Each row edits one record, scripts the answers its check should ask for, and leaves by Top. Both
// the file and the edit flag are then compared, since a save given up and a save put off leave the
// same file behind.
TEST_F(ReceivablesBrowser, TheSaveCheckAsksAsTheEditsStand)
{
    setPassword();
    // The components come to 64.80, so this record passes the comparison of total and components,
    // and its two rows ask because of the date and the paid box.
    const QByteArray balanced = HandReceivable("031526", 20417, 64.8f, 0, "Levesque, Marie", "JB", 50, 10, 0, 0);
    // 0.04 and 0.06 away from the computed total.
    const QByteArray near = HandReceivable("031526", 20418, 64.84f, 0, "Near, Ned", "JB", 50, 10, 0, 0);
    const QByteArray far = HandReceivable("031526", 20419, 64.86f, 0, "Far, Fay", "JB", 50, 10, 0, 0);
    // Ok means that no question comes. AskFirst, Abandon and PasswordRefusedThenAbort end with the
    // edit given up, Stay goes back to the edits, and PasswordGiven forces the save.
    enum Step { Ok, AskFirst, Stay, Abandon, PasswordGiven, PasswordRefusedThenAbort };
    const struct Case {
        const char* name;
        QByteArray record;
        std::function<void(frmAR_Read&)> edit;
        Step step;
        bool written;
    } cases[] = {
        {"a name change 0.04 away saves", near, [](frmAR_Read& w) { type(w.txtNm, QStringLiteral("NEAR, NED J")); },
         Ok, true},
        {"0.06 away asks, change", far, [](frmAR_Read& w) { type(w.txtNm, QStringLiteral("FAR, FAY")); }, Stay, false},
        {"0.06 away asks, abort", far, [](frmAR_Read& w) { type(w.txtNm, QStringLiteral("FAR, FAY")); }, Abandon,
         false},
        {"0.06 away forced", far, [](frmAR_Read& w) { type(w.txtNm, QStringLiteral("FAR, FAY")); }, PasswordGiven,
         true},
        {"a bad date asks", balanced, [](frmAR_Read& w) { type(w.txtInvDt, QStringLiteral("13/45/26")); }, AskFirst,
         false},
        {"the paid box refused then abort", balanced,
         [](frmAR_Read& w) { type(w.txtPdToDt, QStringLiteral("20")); }, PasswordRefusedThenAbort, false},
    };
    // The file is written anew for each row, and the browser is opened after that, so no row sees
    // what the one before it saved.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.writeFile(s.paths.ARFilePath, c.record);
        t.dialogs.clear();
        frmAR_Read& w = f3();
        c.edit(w);
        // The option numbers are those of the question: 1 goes back to the edits, 2 gives them up
        // and 3 forces the change with a password.
        switch (c.step) {
        case Ok: break;
        case Stay: t.dialogs.answerOption(1, QStringLiteral("your component charges don't equal")); break;
        case Abandon: t.dialogs.answerOption(2, QStringLiteral("your component charges don't equal")); break;
        case PasswordGiven:
            // The option is chosen first and the prompt comes afterwards, so the two answers are
            // queued in that order.
            t.dialogs.answerOption(3, QStringLiteral("&Force the change by use of a password?"));
            givePassword();
            break;
        case AskFirst: t.dialogs.answerOption(2, QStringLiteral("You've entered an invalid date.  Do you wish to:")); break;
        case PasswordRefusedThenAbort:
            // The other way round here: the prompt comes first, and refusing it leads to the
            // question.
            givePassword(false);
            t.dialogs.answerOption(2, QStringLiteral("You can't change the 'Total' or 'PaidToDate' fields without a "
                                                     "password. Do you wish to:|&Change your edits"));
            break;
        }
        click(w.cmdTop);
        EXPECT_EQ(t.dialogs.pending(), 0);
        EXPECT_EQ(arFile() != c.record, c.written);
        // Only "change your edits" keeps the user on them; the others went on to record 1.
        EXPECT_EQ(w.EditsPending, c.step == Stay);
        // The row that stayed on its edits would be asked again on leaving, and no answer is
        // queued for that.
        w.EditsPending = false;
        click(w.cmdEsc);
        // No row should make a sales entry: the two saves that go through change a name and leave
        // the amounts as they were.
        EXPECT_EQ(salesJournal(), QByteArray());
    }
}

// The write-off takes four steps: the password, the raised paid amount, the entry in the journal
// and the offer to add the customer to the advisory. The record balances, so the question about
// the components does not come between them.
TEST_F(ReceivablesBrowser, WritingOffAHundredWithFortyPaidRecordsItsBadDebtAndOffersTheAdvisory)
{
    setPassword();
    t.writeFile(s.paths.ARFilePath, HandReceivable("031526", 20417, 100, 40, "Levesque, Marie", "JB", 50, 0, 20, 26));
    frmAR_Read& w = f3();
    // The prompt appears because writing off raises the paid amount.
    givePassword();
    t.dialogs.answer(Answer::Yes, QStringLiteral("Unable to find this name in the Problem-Customer Advisory.  Would "
                                                 "you like to add it?"));
    click(w.cmdBdDt);
    EXPECT_EQ(t.dialogs.pending(), 0);
    // The paid amount goes up to the total, 100, and the total and the components stay as they
    // were.
    EXPECT_EQ(arFile(), HandReceivable("031526", 20417, 100, 100, "Levesque, Marie", "JB", 50, 0, 20, 26));
    // The entry repeats the components and the full total of 100, not the 60 still owed; pay code
    // 4 at its end sets it apart from the adjusting and paid-in-full entries.
    EXPECT_EQ(salesJournal(), HandSalesEntry("121626", "JB", "Levesque", 20417, 50, 0, 20, 26, 100, 4));
    ASSERT_FALSE(requests->requests.isEmpty());
    // The advisory is told what was really lost: 100 less the 40 paid is 60.00.
    EXPECT_TRUE(requests->requests.last().endsWith(QStringLiteral(" / Wrote-off $60.00 as a bad debt")))
        << requests->requests.last().toStdString();

    // Nothing is left to write off now.
    RecordingSound sound;
    // Paid and total are now equal, so the button refuses with a beep and a message, without
    // asking for the password again.
    t.dialogs.answer(Answer::Ok, QStringLiteral("You can't do this.  There's nothing left to write-off"));
    click(w.cmdBdDt);
    EXPECT_EQ(sound.beeps, 1);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// Hands every dialog to the scripted host and, once the `nth` dialog whose text holds
// `when` has been answered, runs `then` (another station letting go of a file while a
// question waits).
class DialogsThen : public DialogHost {
public:
    // The host is held by reference and has to outlive this object. The count says at which
    // matching dialog the action runs.
    DialogsThen(test::ScriptedDialogHost& host, QString when, int nth, std::function<void()> then)
        : host_(host), when_(std::move(when)), left_(nth), then_(std::move(then))
    {
    }
    DialogReply ask(const DialogRequest& request) override
    {
        // The answer is taken first, so the action happens after the user has replied and before
        // the program can act on the reply.
        const DialogReply reply = host_.ask(request);
        // Dialogs with other texts do not reduce the count. Once it has reached 0 the first test
        // fails, so the action runs a single time.
        if (left_ > 0 && request.text.contains(when_) && --left_ == 0)
            then_();
        return reply;
    }

private:
    test::ScriptedDialogHost& host_;
    QString when_;
    int left_;
    std::function<void()> then_;
};

// The receivable and its journal entry go into two files, and here only the journal is locked. The
// receivable is therefore saved in both rounds, and the question is what becomes of the entry.
TEST_F(ReceivablesBrowser, ABadDebtEntryTheJournalRefusesIsNamedAndOfferedAgainUntilWrittenOrShownForEntryByHand)
{
    setPassword();
    const QByteArray owing = HandReceivable("031526", 20417, 100, 40, "Levesque, Marie", "JB", 50, 0, 20, 26);
    const QByteArray writtenOff = HandReceivable("031526", 20417, 100, 100, "Levesque, Marie", "JB", 50, 0, 20, 26);
    const QString refused = QStringLiteral("Unable to write '") + s.paths.SlsJrnlPath;
    // The message names the entry by pay code, invoice and total, so that the user can tell what
    // is missing from the journal.
    const QString named = QStringLiteral("The receivable of invoice # 20417 has been saved, but not all of its "
                                         "entries are in the Sales Journal.  Not written: pay code 4, invoice # "
                                         "20417, total $100.00.");
    const QString advisory = QStringLiteral("Unable to find this name in the Problem-Customer Advisory.");
    for (const bool retried : {true, false}) {
        SCOPED_TRACE(retried ? "retried until written" : "declined");
        // Both rounds start from the same state: 60 still owed and no journal at all.
        t.writeFile(s.paths.ARFilePath, owing);
        QFile::remove(s.paths.SlsJrnlPath);
        t.dialogs.clear();
        // A second station on the same folders, so that its lock meets the browser's write as
        // another computer's would.
        TestStation other(t);
        // An optional lets the lock be given up early, from inside the dialog. In the declined
        // round nobody resets it, and it holds until the round ends.
        std::optional<ExclusiveWriteSection> held;
        held.emplace(other.station(), other.station().paths.SlsJrnlPath);
        // The other station lets go while the question is asked the second time.
        DialogsThen watch(t.dialogs, named, 2, [&held] { held.reset(); });
        t.env.dialogs = &watch;
        // A guard for leaving the round: a shared pointer runs its deleter even when it holds
        // null. It is declared after the watching host and so is destroyed before it, which puts
        // the usual host back before the other one disappears.
        const std::shared_ptr<void> restore(nullptr, [this](void*) { t.env.dialogs = &t.dialogs; });
        frmAR_Read& w = f3();
        givePassword();
        t.dialogs.answer(Answer::Ok, refused);
        // The first Retry meets the lock again, so the refusal and the question both come a second
        // time. The lock is let go as the second question is answered, and the write after that
        // succeeds.
        if (retried) {
            t.dialogs.answer(Answer::Retry, named);
            t.dialogs.answer(Answer::Ok, refused);
            t.dialogs.answer(Answer::Retry, named);
        } else {
            // Cancel leads to one last message with the fields of the entry in a row, from the
            // technician to the pay code, for typing in by hand.
            t.dialogs.answer(Answer::Cancel, named);
            t.dialogs.answer(Answer::Ok, QStringLiteral("Please enter by hand in the sales entry window what was not "
                                                        "written into the Sales Journal:  "
                                                        "JB,Levesque,20417,50,0,20,26,100,4"));
        }
        t.dialogs.answer(Answer::No, advisory);
        click(w.cmdBdDt);
        EXPECT_EQ(t.dialogs.pending(), 0);
        ASSERT_GE(t.dialogs.transcript().size(), 3);
        // The first two dialogs are the password prompt and the refused write, so the third, at
        // index 2, is the question that offers the retry.
        EXPECT_EQ(t.dialogs.transcript()[2].buttons, Buttons::RetryCancel);
        EXPECT_EQ(arFile(), writtenOff);
        // Retried, the journal holds exactly one entry in spite of the failed attempts. Declined,
        // it is still empty.
        EXPECT_EQ(salesJournal(),
                  retried ? HandSalesEntry("121626", "JB", "Levesque", 20417, 50, 0, 20, 26, 100, 4) : QByteArray());
        EXPECT_FALSE(w.EditsPending);
        click(w.cmdEsc);
    }
}

TEST_F(ReceivablesBrowser, AWriteOffWhosePasswordIsRefusedAndAbortedWritesNothing)
{
    setPassword();
    const QByteArray stored = HandReceivable("031526", 20417, 100, 40, "Levesque, Marie", "JB", 50, 0, 20, 26);
    t.writeFile(s.paths.ARFilePath, stored);
    frmAR_Read& w = f3();
    // The prompt is cancelled and the question after it answered with its second option, which
    // gives up the edit. The raised paid amount must then reach neither file.
    givePassword(false);
    t.dialogs.answerOption(2, QStringLiteral("You can't change the 'Total' or 'PaidToDate' fields"));
    click(w.cmdBdDt);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(arFile(), stored);
    EXPECT_EQ(salesJournal(), QByteArray());
    // Without a write-off there is no bad debt to report, so the advisory is not offered.
    EXPECT_TRUE(requests->requests.isEmpty());
}

TEST_F(ReceivablesBrowser, AWriteOffAbortedAtTheTaxQuestionKeepsTheWindowAndEscapeAsksOnceMore)
{
    // Untaxed components under an 8 % goods tax: the write-off's save asks the tax question.
    const QByteArray stored = HandReceivable("031526", 20417, 96, 40, "Marsh, Ada", "JB", 50, 0, 20, 26);
    // The total is the bare sum 50 + 20 + 26 = 96, while 8 percent on the 50 would make it 100.
    // The difference of 4 is what brings up the question.
    t.writeFile(s.paths.ARFilePath, stored);
    const QString taxQuestion = QStringLiteral("your component charges don't equal the indicated balance");
    frmAR_Read& w = f3();
    // No manager password is set in this test, so the question about the components is the only
    // dialog to answer.
    t.dialogs.answerOption(2, taxQuestion);
    click(w.cmdBdDt);
    EXPECT_EQ(t.dialogs.pending(), 0);
    // Giving up the save must not close the window, and the focus stays on the button that was
    // pressed.
    ASSERT_NE(form(), nullptr);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.focusWidget(), w.cmdBdDt);

    // Leaving asks the save check once, and nothing after the window has gone.
    t.dialogs.answerOption(2, taxQuestion);
    press(Qt::Key_Escape);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(form(), nullptr);
    // Gives work still queued a chance to run. If a second save check were waiting behind the
    // closed window, it would ask now and lengthen the transcript.
    QApplication::processEvents();
    // One question for the write-off and one for Escape.
    EXPECT_EQ(t.dialogs.transcript().size(), 2);
    EXPECT_EQ(arFile(), stored);
    EXPECT_EQ(salesJournal(), QByteArray());
}

// The offer depends on the record changing from owed to settled, not merely on the paid amount
// being raised. The second half raises it again on a settled record.
TEST_F(ReceivablesBrowser, RaisingThePaidBoxToTheTotalOffersThePaidInFullEntryOnce)
{
    setPassword();
    t.writeFile(s.paths.ARFilePath, HandReceivable("031526", 20417, 64.8f, 0, "Levesque, Marie", "JB", 50, 10, 0, 0));
    frmAR_Read& w = f3();
    // The total is 64.80, so this settles the record exactly.
    type(w.txtPdToDt, QStringLiteral("64.8"));
    givePassword();
    t.dialogs.answer(Answer::Yes, ArPaidInFull);
    click(w.cmdTop);
    EXPECT_EQ(t.dialogs.pending(), 0);
    // The entry holds the full components and the total of 64.80, with pay code 3 at its end.
    EXPECT_EQ(salesJournal(), HandSalesEntry("121626", "JB", "Levesque", 20417, 50, 10, 0, 0, 64.8f, 3));
    // Settled before: a further raise is not offered the entry again.
    type(w.txtPdToDt, QStringLiteral("70"));
    // The password is still needed for the paid amount; the offer alone is left out.
    givePassword();
    click(w.cmdTop);
    EXPECT_EQ(t.dialogs.pending(), 0);
    // The length of the one entry compared above, so nothing has been added to it.
    EXPECT_EQ(salesJournal().size(), 44);
}

// The two requirements are met one after the other. A refused save leaves the window on the blank
// record with what was typed, so each step adds just the missing box.
TEST_F(ReceivablesBrowser, ANewReceivableOnTheBlankRecordNeedsAnInvoiceAndADate)
{
    const QByteArray first = HandReceivable("010126", 20401, 50, 0, "One");
    t.writeFile(s.paths.ARFilePath, first);
    frmAR_Read& w = f3();
    // The browser opens on the last record, 1, and one step further is the blank record 2.
    click(w.cmdDn);
    ASSERT_EQ(w.txtRcrdNmbr->text(), QStringLiteral("2"));
    // A name alone is refused for its invoice number first, and the file is not touched.
    type(w.txtNm, QStringLiteral("NEW, NORA"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, '' is not a valid Invoice Number."));
    click(w.cmdTop);
    type(w.txtInvNmbr, QStringLiteral("20500"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("You've entered an invalid date.  A new receivable needs"));
    click(w.cmdTop);
    EXPECT_EQ(arFile(), first);
    type(w.txtInvDt, QStringLiteral("12/01/26"));
    // Another station's receivable appended meanwhile: the new one goes after it.
    TestStation other(t);
    // The other station adds a copy of record 1, which takes place 2, the very number the window
    // shows for its new receivable. Writing to the number shown would overwrite that record.
    AppendReceivable(other.station(), ReadReceivable(s, 1));
    click(w.cmdTop);
    EXPECT_EQ(t.dialogs.pending(), 0);
    ASSERT_EQ(ReceivableCount(s), 3);
    // Place 2 still holds the other station's record, and the new one stands at 3.
    EXPECT_EQ(ReadReceivable(s, 2).InvNmbr, 20401);
    const AccountsReceivableRecord added = ReadReceivable(s, 3);
    EXPECT_EQ(added.InvNmbr, 20500);
    EXPECT_EQ(added.InvDate, QStringLiteral("120126"));
    EXPECT_EQ(added.Name.trimmed(), QStringLiteral("NEW, NORA"));
    // With the save done, the Top that started it is carried out.
    EXPECT_EQ(w.txtRcrdNmbr->text(), QStringLiteral("1"));
}

TEST_F(ReceivablesBrowser, TheCloseBoxSavesFirstAltF11OffersTheAdvisoryAndEditsOutliveAnotherWindow)
{
    const QByteArray stored = HandReceivable("031526", 20417, 64.8f, 0, "Levesque, Marie", "JB", 50, 10, 0, 0);
    t.writeFile(s.paths.ARFilePath, stored);
    frmAR_Read& w = f3();

    // Alt-F11: a new advisory from the boxes in capitals, nothing else.
    w.txtNm->setFocus();
    // The request takes its text from the boxes and puts it in capitals; the last two parts are
    // blank as there is no remark to add. The record is not changed by it.
    press(Qt::Key_F11, Qt::AltModifier);
    ASSERT_EQ(requests->requests.size(), 1);
    EXPECT_EQ(requests->requests.first(),
              QStringLiteral("new problem customer LEVESQUE, MARIE / 1402 W ALDER ST / PINWARREN, OR 97401 /  / "));
    EXPECT_FALSE(w.EditsPending);

    // An edit is kept while another window is active, and when this one is again.
    type(w.txtAddrs, QStringLiteral("99 ELM ST"));
    // Another window becomes active here, and F3 then returns to the browser. Reading the record
    // again on either change would lose the typed address.
    main->menuItem(QStringLiteral("mnuMakeMail"))->trigger();
    QApplication::processEvents();
    f3();
    EXPECT_TRUE(w.EditsPending);
    EXPECT_EQ(w.txtAddrs->text(), QStringLiteral("99 ELM ST"));

    // The close box runs Exit's save check: the edit is written, the window goes.
    w.parentWidget()->close();
    QApplication::processEvents();
    EXPECT_EQ(form(), nullptr);
    // No question was needed: the components balance and an address needs no password.
    EXPECT_EQ(ReadReceivable(s, 1).Address.trimmed(), QStringLiteral("99 ELM ST"));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(ReceivablesBrowser, ASaveRefusedByAnotherStationsLockIsToldAndTheEditKept)
{
    const QByteArray stored = HandReceivable("031526", 20417, 64.8f, 0, "Levesque, Marie", "JB", 50, 10, 0, 0);
    t.writeFile(s.paths.ARFilePath, stored);
    frmAR_Read& w = f3();
    type(w.txtAddrs, QStringLiteral("99 ELM ST"));
    TestStation other(t);
    {
        // The lock lasts as long as these braces, so the first Top meets it and the one after the
        // braces does not.
        ExclusiveWriteSection held(other.station(), other.station().paths.ARFilePath);
        t.dialogs.answer(Answer::Ok, QStringLiteral("Unable to write '") + s.paths.ARFilePath);
        click(w.cmdTop);
    }
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(arFile(), stored);
    // Dropping the edit here would lose the user's typing because of a lock that may be gone in a
    // moment.
    EXPECT_TRUE(w.EditsPending);
    EXPECT_EQ(w.txtAddrs->text(), QStringLiteral("99 ELM ST"));
    // Once the lock is let go the same save goes through.
    click(w.cmdTop);
    EXPECT_EQ(ReadReceivable(s, 1).Address.trimmed(), QStringLiteral("99 ELM ST"));
}

// Five receivables with two of them settled. They lie between the ones still owed, so a purge has
// to close gaps and not merely shorten the file.
class ReceivablesBrowserPurge : public ReceivablesBrowser {
protected:
    // Record 2 is paid exactly, 100 of 100, and record 4 is overpaid, 60 of 50; both count as
    // settled. Records 1, 3 and 5 still owe 100, 80 and 100.
    const QList<QByteArray> records = {
        HandReceivable("010126", 20401, 100, 0, "One"), HandReceivable("010226", 20402, 100, 100, "Two"),
        HandReceivable("010326", 20403, 100, 20, "Three"), HandReceivable("010426", 20404, 50, 60, "Four"),
        HandReceivable("010526", 20405, 100, 0, "Five")};
    // Runs after the fixture's constructor has set up the station and before the test body, so the
    // file is there when the browser opens.
    void SetUp() override { t.writeFile(s.paths.ARFilePath, JoinedRecords(records)); }
};

// Covers the three files a purge touches, and the window, which has to follow the new count.
TEST_F(ReceivablesBrowserPurge, YesLeavesTheOtherThreeAsRecordsOneToThreeAndShowsTheLast)
{
    frmAR_Read& w = f3();
    t.dialogs.answer(Answer::Yes, ArPurgeAsked);
    click(w.cmdPurge);
    EXPECT_EQ(t.dialogs.pending(), 0);
    const QByteArray kept = records[0] + records[2] + records[4];
    EXPECT_EQ(arFile(), kept);
    // The backup holds the file as it was with its five records, and the temporary file the three
    // that were kept.
    EXPECT_EQ(t.readFile(s.paths.ArBakPath), JoinedRecords(records));
    EXPECT_EQ(t.readFile(s.paths.ArTmpPath), kept);
    EXPECT_EQ(w.ArRecordCount, 3);
    // What was record 5 is now record 3, and the window shows it as the last.
    EXPECT_EQ(w.txtRcrdNmbr->text(), QStringLiteral("3"));
    EXPECT_EQ(w.txtInvNmbr->text(), QStringLiteral("20405"));
}

TEST_F(ReceivablesBrowserPurge, NoLeavesAllThreeFilesUntouched)
{
    // Both files are given contents beforehand, so that one written too early, before the question
    // is answered, would be noticed.
    t.writeFile(s.paths.ArBakPath, QByteArray("older backup"));
    t.writeFile(s.paths.ArTmpPath, records[1]);
    frmAR_Read& w = f3();
    // The focus is put on a button so that P acts as the shortcut for the purge; in a text box it
    // might be typed.
    w.cmdDn->setFocus();
    t.dialogs.answer(Answer::No, ArPurgeAsked);
    press(Qt::Key_P);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(arFile(), JoinedRecords(records));
    EXPECT_EQ(t.readFile(s.paths.ArBakPath), QByteArray("older backup"));
    EXPECT_EQ(t.readFile(s.paths.ArTmpPath), records[1]);
}

// ARFile out of reach as the button looks for it: taken for missing, the button did
// nothing, without a word. Back a moment later, the purge is asked and made; away for
// good, the user is asked once about the file and No leaves it as it was.
TEST_F(ReceivablesBrowserPurge, AFileOutOfReachAtTheButtonsLookIsWaitedForOrAskedAbout)
{
    frmAR_Read& w = f3();
    s.catalogue.setMainWindowUp();
    test::FailingServer server(t.netDataFolder());
    // Just the receivables file is affected, and the flag is read at each call, so switching it
    // takes effect in the middle of an operation.
    server.downFor = [&](FileCall, const QString& path) { return server.down && path == s.paths.ARFilePath; };
    server.down = true;
    // The first tick brings the file back. The button's wait lets ticks pass, so the file returns
    // during the wait and not before it.
    t.ticks.onTick = [&](qint64) { server.down = false; };
    // Answering No is enough: the purge question coming up at all shows that the file was found
    // again.
    t.dialogs.answer(Answer::No, ArPurgeAsked);
    click(w.cmdPurge);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_FALSE(server.down);
    t.ticks.onTick = nullptr;

    // The same outage, but with no hook to end it, so the wait runs out and the user is asked
    // about the file.
    server.down = true;
    t.dialogs.clear();
    t.dialogs.answer(Answer::No, QStringLiteral("open your ARFiles.  Do you wish to try again?"));
    click(w.cmdPurge);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.dialogs.transcript().size(), 1);
    // The file has to be in reach again before the test can compare its contents.
    server.down = false;
    EXPECT_EQ(arFile(), JoinedRecords(records));
    // Declining to try again gives up the purge, not the program.
    EXPECT_EQ(t.ending.endings(), 0);
}

// The nightly run's step purges without the browser, closes one left open and leaves
// one with edits open, its purge noted as left for the next run.
TEST_F(ReceivablesBrowserPurge, TheNightlyStepClosesAnOpenBrowserAndLeavesAnEditedOneAndTheFile)
{
    // The timers hold the note that the nightly run keeps of what it could not do; it is read
    // further down.
    MainTimers& timers = InstallMainTimers(*main, s, TimerDrive::Ticks);
    // The same step is called three times: with no browser, with one open, and with one that has
    // edits pending.
    const AutoArchiveEntries nightly = AutoArchiveEntriesOf(*main, s);
    nightly.purgeReceivables();
    EXPECT_TRUE(t.dialogs.transcript().isEmpty()) << t.dialogs.lastText().toStdString();
    EXPECT_EQ(arFile(), records[0] + records[2] + records[4]);
    EXPECT_EQ(form(), nullptr) << "no browser is made for the purge";

    t.writeFile(s.paths.ARFilePath, JoinedRecords(records));
    // Opened and left unedited, so the step may close it and purge.
    f3();
    nightly.purgeReceivables();
    EXPECT_EQ(arFile(), records[0] + records[2] + records[4]);
    EXPECT_EQ(form(), nullptr);
    // A purge that was carried out leaves no remark in the note.
    EXPECT_TRUE(timers.ScheduleArchiveNote.isEmpty()) << timers.ScheduleArchiveNote.toStdString();

    // A browser left open with edits: nothing is asked, the purge waits, the run notes it.
    t.writeFile(s.paths.ARFilePath, JoinedRecords(records));
    frmAR_Read& w = f3();
    // Unsaved typing is the one difference from the round before, and it is enough to hold back
    // the purge.
    type(w.txtNm, QStringLiteral("EDITED"));
    nightly.purgeReceivables();
    EXPECT_TRUE(t.dialogs.transcript().isEmpty()) << t.dialogs.lastText().toStdString();
    EXPECT_EQ(arFile(), JoinedRecords(records));
    EXPECT_EQ(timers.ScheduleArchiveNote,
              QStringLiteral("Within frmAR_Read.cmdPurge:  the A/R File was not purged, as edits were pending in its "
                             "window.\r\n"));
    // The very same window is still there, not one opened again in its place.
    EXPECT_EQ(form(), &w);
    EXPECT_TRUE(w.EditsPending);
    // Cleared before the fixture takes the window down, as the edit is not meant to be saved.
    w.EditsPending = false;
}

// A click on Purge Chaff is the clerk's even while a run elsewhere has the archiving
// flag set: the question comes first and No purges nothing.
TEST_F(ReceivablesBrowserPurge, PurgeChaffAsksEvenWhileTheArchivingFlagIsSet)
{
    // Set directly, without starting a run, so the flag is all that could mislead the button.
    InstallMainTimers(*main, s, TimerDrive::Ticks).ArchivingInProgress = true;
    frmAR_Read& w = f3();
    t.dialogs.answer(Answer::No, ArPurgeAsked);
    click(w.cmdPurge);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(arFile(), JoinedRecords(records));
}

TEST_F(ReceivablesBrowserPurge, APurgeByAnotherStationBetweenShowingAndSavingWritesNothing)
{
    // The fixture's parts do not add up to its totals.
    s.net.AllowDivergentSalesTax = true;
    // Opened under the setting above, which keeps the question about components and total out of
    // the way, so that the message about the other station is the one dialog.
    frmAR_Read& w = f3();
    // Down from record 1 twice leads to record 3; the invoice number is checked so that the edit
    // is certain to fall on the right receivable.
    click(w.cmdTop);
    click(w.cmdDn);
    click(w.cmdDn);
    ASSERT_EQ(w.txtInvNmbr->text(), QStringLiteral("20403"));
    type(w.txtNm, QStringLiteral("THREE EDITED"));
    TestStation other(t);
    // Takes out records 2 and 4 while the window still shows the old third one. Place 3 now holds
    // invoice 20405, and a save by number would put the edited name and invoice over it.
    PurgeSettledReceivables(other.station());
    // Taken after the purge, so the comparison below shows that the refused save changed no byte.
    const QByteArray purged = arFile();
    t.dialogs.answer(Answer::Ok, QStringLiteral("Another station has changed this receivable"));
    click(w.cmdTop);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(arFile(), purged);
    // Unlike a save stopped by a lock, this edit is dropped, because the record it was made on is
    // no longer at that place.
    EXPECT_FALSE(w.EditsPending);
    // Shown again as the file stands: record 3 is now invoice 20405.
    EXPECT_EQ(w.txtRcrdNmbr->text(), QStringLiteral("3"));
    EXPECT_EQ(w.txtInvNmbr->text(), QStringLiteral("20405"));
}

TEST_F(ReceivablesBrowser, TheLookupShowsTheNewestMatchOrEmptiesTheBoxAndSaysSo)
{
    t.writeFile(s.paths.ARFilePath, JoinedRecords({HandReceivable("010126", 20417, 50, 10, "First billing"),
                                            HandReceivable("010226", 20402, 60, 0, "Other"),
                                            HandReceivable("010326", 20417, 70, 20, "Billed again")}));
    // Gets the browser without showing it, as another window would that needs a receivable. The
    // lookup works on this hidden form.
    frmAR_Read& w = ReceivablesBrowserOf(*main, s);
    // Invoice 20417 stands in records 1 and 3, and the later one is taken, as in the invoice
    // search.
    EXPECT_TRUE(w.LookUpInvoice(20417));
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.parentWidget()->isVisible());
    EXPECT_EQ(w.txtRcrdNmbr->text(), QStringLiteral("3"));
    EXPECT_EQ(w.txtNm->text(), QStringLiteral("Billed again"));
    // The caller can read the amounts from the current record as well as from the boxes; both must
    // belong to the match.
    EXPECT_EQ(w.CurrentArRecord.TtlSld, 70.0f);
    EXPECT_EQ(w.CurrentArRecord.PdToDt, 20.0f);

    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, that invoice number cannot be found"));
    EXPECT_FALSE(w.LookUpInvoice(20999));
    // No invoice search has been made yet, so there is nothing to put back, and the box is left
    // empty.
    EXPECT_EQ(w.txtInvNmbr->text(), QString());
    EXPECT_EQ(t.dialogs.pending(), 0);

    // After an invoice search the invoice shown before comes back into the box when the
    // lookup finds nothing: still a failure.
    w.Show();
    // Two searches are needed: the second makes 20402 the invoice shown before, and that is the
    // number put back later.
    for (const char* invoice : {"20402", "20417"}) {
        t.dialogs.answerText(QString::fromLatin1(invoice));
        w.cmdInvSrch_Click();
    }
    ASSERT_EQ(w.PreviousInvoice, 20402);
    w.Hide();
    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, that invoice number cannot be found"));
    // The result must be read from the return value. The box holds 20402 afterwards, which looks
    // like a find but is the earlier invoice.
    EXPECT_FALSE(w.LookUpInvoice(20997));
    EXPECT_EQ(w.txtInvNmbr->text(), QStringLiteral("20402"));
    EXPECT_EQ(t.dialogs.pending(), 0);

    // With the funds journal showing and this window not, nothing is said.
    ShowFunds(*main, s);
    t.dialogs.clear();
    // It still fails, but without a message, since the user is working in the funds window and not
    // in this one.
    EXPECT_FALSE(w.LookUpInvoice(20998));
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
    // The browser is one shared window: asking for it again gives the same object and not a second
    // one.
    EXPECT_EQ(&ReceivablesBrowserOf(*main, s), &w);
}

} // namespace
} // namespace wf
