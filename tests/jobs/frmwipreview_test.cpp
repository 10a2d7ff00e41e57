#include "callsheets/ui/textbox.h"
#include "core/catalogue.h"
#include "core/station.h"
#include "core/text.h"
#include "customers/cstmrdbs.h"
#include "jobs/jobrecord.h"
#include "jobs/ui/frmwipreview.h"
#include "jobs/unitdb.h"
#include "platform/dialogs.h"
#include "shell/ui/frmmdimenu.h"
#include "startup/managerpassword.h"
#include "support/customer_dbase.h"
#include "support/recording_sound.h"
#include "support/test_station.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::RecordingSound;
using test::TestStation;

const QString PasswordPrompt = QStringLiteral("Enter your manager/controller password");

JobRecord reviewJob(qint32 invoice, const QString& customer, const QString& location = QString())
{
    JobRecord job;
    job.InvoiceNumber = invoice;
    job.Status = WorkingToSchedule;
    job.OriginDate = 46125.375;
    job.Desk = QStringLiteral("OF");
    job.CustomerName = customer;
    job.LocationName = location;
    job.CustomerTel1 = QStringLiteral("555-1212|12");
    job.History = QStringLiteral("4/13/26 9:00 OF: Job created");
    return job;
}

class WipReviewForm : public ::testing::Test {
protected:
    WipReviewForm()
    {
        s.techs.TechCount = 1;
        main = std::make_unique<frmMDIMenu>(t.env, t.installFolder());
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        InstallWipReview(*main, s);
    }
    ~WipReviewForm() override
    {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void writeJobs(const QList<JobRecord>& jobs)
    {
        QFile out(s.paths.WipFilePath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        for (const JobRecord& job : jobs)
            out.write(job.toRecord());
    }
    // The sample office's three jobs: the newest a location BAYVIEW APTS, an older one
    // the customer Bayside Cafe, and Seabay Hall between them.
    void writeBayJobs()
    {
        writeJobs({reviewJob(10001, QStringLiteral("Bayside Cafe")), reviewJob(10002, QStringLiteral("Seabay Hall")),
                   reviewJob(10003, QStringLiteral("Harbor Mgmt"), QStringLiteral("BAYVIEW APTS"))});
    }
    JobRecord stored(qint64 slot)
    {
        s.catalogue.OpenJobsCurrentFile(false);
        const JobRecord job = ReadJobRecord(s.catalogue, slot);
        s.catalogue.CloseJobsCurrentFile();
        return job;
    }
    // F7 where the user is: in the focused box of a form, else on the main window.
    frmWipReview* pressF7()
    {
        main->activateWindow();
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : main.get(), Qt::Key_F7);
        return qobject_cast<frmWipReview*>(Form::findLoaded(QStringLiteral("frmWipReview")));
    }
    void press(QWidget* target, Qt::Key key) { QTest::keyClick(target, key); }
    void setPassword()
    {
        ASSERT_EQ(SaveManagerPassword(s, QStringLiteral("Kettle")), PasswordSave::Saved);
        LoadManagerPassword(s);
    }
    void moveFileTime()
    {
        QFile file(s.paths.WipFilePath);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(TestStation::startMoment().addSecs(++writes), QFileDevice::FileModificationTime));
    }

    TestStation t;
    Station& s = t.station();
    std::unique_ptr<frmMDIMenu> main;
    RecordingSound sound;
    int writes = 0;
};

TEST_F(WipReviewForm, F7AndTheMenuItemShowTheNewestJobAndTheBoxesHoldItsFields)
{
    writeBayJobs();
    ASSERT_TRUE(main->menuItem(QStringLiteral("mnuWIPRvw"))->isEnabled());
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->caption(), QStringLiteral("Job/Invoice # 10003, Record Number 3"));
    EXPECT_EQ(w->txtLctnNm->text(), QStringLiteral("BAYVIEW APTS"));
    EXPECT_EQ(w->txtCstmrTel1->text(), QStringLiteral("555-1212"));
    EXPECT_EQ(w->txtTelSffx[3]->text(), QStringLiteral("12"));
    EXPECT_TRUE(w->chkSchdl->isChecked());
    EXPECT_EQ(w->cmdMoreInfo->text(), QStringLiteral("Empty"));
    EXPECT_TRUE(w->pctControls->isEnabled());
    EXPECT_TRUE(w->Timer1->isActive());

    // Stepping: PageUp goes to older jobs, PageDown on the newest only beeps.
    press(w->pctControls, Qt::Key_PageUp);
    EXPECT_EQ(w->Loaded.RcrdNmbr, 2);
    press(w->pctControls, Qt::Key_PageDown);
    press(w->pctControls, Qt::Key_PageDown);
    EXPECT_EQ(w->Loaded.RcrdNmbr, 3);
    EXPECT_EQ(sound.beeps, 1);

    // The menu item brings the same window back, the shown job kept.
    press(w->pctControls, Qt::Key_PageUp);
    main->menuItem(QStringLiteral("mnuWIPRvw"))->trigger();
    EXPECT_EQ(w->Loaded.RcrdNmbr, 2);
    EXPECT_EQ(qobject_cast<frmWipReview*>(Form::findLoaded(QStringLiteral("frmWipReview"))), w);
}

TEST_F(WipReviewForm, AnEmptyFileDisablesTheControlsAreaAndShowsNoJob)
{
    writeJobs({});
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->pctControls->isEnabled());
    EXPECT_EQ(w->Loaded.RcrdNmbr, 0);
    EXPECT_EQ(w->caption(), QStringLiteral("Work in Progress"));
    press(w, Qt::Key_PageUp);
    EXPECT_EQ(w->Loaded.RcrdNmbr, 0);
    // A job created meanwhile does not enable it again.
    writeBayJobs();
    main->menuItem(QStringLiteral("mnuWIPRvw"))->trigger();
    EXPECT_FALSE(w->pctControls->isEnabled());
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
}

TEST_F(WipReviewForm, LeavingRecordedToSalesAsksThePasswordAndLeavingDeletionDoesNot)
{
    JobRecord recorded = reviewJob(10001, QStringLiteral("Harper, Ann"));
    recorded.Status = RecordedToSalesJournal;
    JobRecord deleted = reviewJob(10002, QStringLiteral("Lamb, Ed"));
    deleted.Status = MarkedForDeletion;
    writeJobs({recorded, deleted});
    s.GracePeriods.days[0] = 4;
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->chkDelete->isChecked());

    // 9 to 1: no question; the grace period shows while the button is held.
    QTest::mousePress(w->chkSchdl, Qt::LeftButton);
    EXPECT_EQ(w->chkSchdl->text(), QStringLiteral("4 day(s) grace"));
    EXPECT_FALSE(w->chkDelete->isChecked());
    QTest::mouseRelease(w->chkSchdl, Qt::LeftButton);
    EXPECT_EQ(w->chkSchdl->text(), QStringLiteral("Working to Schedule"));
    EXPECT_TRUE(w->chkSchdl->isChecked());
    EXPECT_FALSE(w->chkDelete->isChecked());
    EXPECT_TRUE(w->Loaded.RcrdChngd);
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
    ASSERT_EQ(w->RecordChanges(), LoadedJob::SaveResult::Saved);
    EXPECT_EQ(stored(2).Status, WorkingToSchedule);

    // 8 to 1 with no password set: warning, refusal, Recorded ticked again.
    press(w->pctControls, Qt::Key_PageUp);
    ASSERT_TRUE(w->chkRcrdd->isChecked());
    // Pressing the stored 8 again asks nothing and marks nothing.
    QTest::mouseClick(w->chkRcrdd, Qt::LeftButton);
    EXPECT_TRUE(w->chkRcrdd->isChecked());
    EXPECT_FALSE(w->Loaded.RcrdChngd);
    t.dialogs.answer(Answer::Ok, QStringLiteral("recorded to the SalesJournal"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("no password has yet been set"));
    QTest::mouseClick(w->chkSchdl, Qt::LeftButton);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_TRUE(w->chkRcrdd->isChecked());
    EXPECT_FALSE(w->chkSchdl->isChecked());
    EXPECT_FALSE(w->Loaded.RcrdChngd);

    // With a password: a wrong one refuses, the right one lets the change stand.
    setPassword();
    t.dialogs.answer(Answer::Ok, QStringLiteral("recorded to the SalesJournal"));
    t.dialogs.expect(DialogKind::Custom, PasswordPrompt, DialogReply{0, QStringLiteral("guess"), true});
    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, that's incorrect"));
    QTest::mouseClick(w->chkSchdl, Qt::LeftButton);
    EXPECT_TRUE(w->chkRcrdd->isChecked());
    t.dialogs.answer(Answer::Ok, QStringLiteral("recorded to the SalesJournal"));
    t.dialogs.expect(DialogKind::Custom, PasswordPrompt, DialogReply{0, QStringLiteral("Kettle"), true});
    QTest::mouseClick(w->chkSchdl, Qt::LeftButton);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_TRUE(w->chkSchdl->isChecked());
    EXPECT_TRUE(w->Loaded.RcrdChngd);

    // Stepping on saves the allowed change.
    press(w->pctControls, Qt::Key_PageDown);
    EXPECT_EQ(stored(1).Status, WorkingToSchedule);
}

TEST_F(WipReviewForm, AStatusTheBoxesCannotShowIsWrittenBackUnlessABoxIsPressed)
{
    JobRecord odd = reviewJob(10001, QStringLiteral("Harper, Ann"));
    odd.Status = 12;
    writeJobs({odd});
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->chkOthr->isChecked());
    w->txtDscrptn->setText(QStringLiteral("Hums"));
    ASSERT_EQ(w->RecordChanges(), LoadedJob::SaveResult::Saved);
    EXPECT_EQ(stored(1).Status, 12);
    QTest::mouseClick(w->chkOthr, Qt::LeftButton);
    EXPECT_TRUE(w->Loaded.RcrdChngd);
    ASSERT_EQ(w->RecordChanges(), LoadedJob::SaveResult::Saved);
    EXPECT_EQ(stored(1).Status, 0);
}

TEST_F(WipReviewForm, AnotherStationsSaveReloadsAtTheNextTickWithTheMessageOnlyOverLocalEdits)
{
    writeBayJobs();
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    TestStation second(t);
    const auto saveThere = [&](const QString& description) {
        Catalogue& files = second.station().catalogue;
        files.OpenJobsCurrentFile(false);
        JobRecord job = ReadJobRecord(files, 3);
        job.Description = description;
        WriteJobRecord(files, 3, job);
        files.CloseJobsCurrentFile();
        moveFileTime();
    };

    saveThere(QStringLiteral("Door seal"));
    w->Timer1_Timer();
    EXPECT_EQ(w->txtDscrptn->text(), QStringLiteral("Door seal"));
    EXPECT_EQ(t.dialogs.transcript().size(), 0);

    QTest::keyClicks(w->txtApplMk, QStringLiteral("GE"));
    EXPECT_TRUE(w->Loaded.RcrdChngd);
    saveThere(QStringLiteral("Door seal and hinge"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Someone else has modified the same JobRecord"));
    w->Timer1_Timer();
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.dialogs.transcript().last().title, QStringLiteral("Sorry: must update to changes made by another"));
    EXPECT_EQ(w->txtDscrptn->text(), QStringLiteral("Door seal and hinge"));
    EXPECT_EQ(w->txtApplMk->text(), QString());
    EXPECT_FALSE(w->Loaded.RcrdChngd);
}

TEST_F(WipReviewForm, ANameSearchShowsTheNewestMatchThenTheOlderOneThenNoMore)
{
    writeBayJobs();
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    press(w->pctControls, Qt::Key_PageUp);
    QTest::mouseClick(w->optFndNm, Qt::LeftButton);
    EXPECT_TRUE(w->txtEnter->isVisible());
    EXPECT_EQ(w->lblInstrct->text(), QStringLiteral("Enter as much of the name as desired (asterisks are universals)."));
    QTest::keyClicks(w->txtEnter, QStringLiteral("ba"));
    EXPECT_FALSE(w->cmdSrch->isVisible());
    QTest::keyClicks(w->txtEnter, QStringLiteral("y"));
    ASSERT_TRUE(w->cmdSrch->isVisible());
    EXPECT_EQ(w->cmdSrch->text(), QStringLiteral("Begin Search"));

    press(w->txtEnter, Qt::Key_Return);
    EXPECT_EQ(w->Loaded.InvNmbr, 10003);
    EXPECT_EQ(w->cmdSrch->text(), QStringLiteral("Find next item . . ."));
    EXPECT_TRUE(w->cmdSrch->isVisible());
    EXPECT_FALSE(w->optFndNm->isChecked());

    const qint64 ticksBefore = t.ticks.elapsedTicks();
    QTest::mouseClick(w->cmdSrch, Qt::LeftButton);
    EXPECT_EQ(w->Loaded.InvNmbr, 10001);
    EXPECT_EQ(w->lblInstrct->text(), QStringLiteral("There are no more items matching this request"));
    EXPECT_GE(t.ticks.elapsedTicks() - ticksBefore, 8);
    EXPECT_FALSE(w->cmdSrch->isVisible());
    EXPECT_FALSE(w->txtEnter->isVisible());
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
}

TEST_F(WipReviewForm, ASearchWithNoMatchNamesItsKindAndPointsToTheArchive)
{
    writeBayJobs();
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->optFndAddrs, Qt::LeftButton);
    QTest::keyClicks(w->txtEnter, QStringLiteral("999"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, that address segment cannot here be found\r\n"
                                                "            (may now be in the JobsArchived file)"));
    press(w->txtEnter, Qt::Key_Return);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_FALSE(w->txtEnter->isVisible());
    EXPECT_FALSE(w->optFndAddrs->isChecked());
    EXPECT_EQ(w->Loaded.InvNmbr, 10003);
}

TEST_F(WipReviewForm, AnInvoiceNeedsAllItsDigitsAndAFourDigitEntryGivesTheHint)
{
    writeBayJobs();
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->optFndInv, Qt::LeftButton);
    QTest::keyClicks(w->txtEnter, QStringLiteral("1000"));
    EXPECT_FALSE(w->cmdSrch->isVisible());
    t.dialogs.answer(Answer::Ok, QStringLiteral("Must enter a FULL invoice number, including any leading zeroes."));
    press(w->txtEnter, Qt::Key_Return);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.dialogs.transcript().last().title, QStringLiteral("Hint"));

    QTest::keyClicks(w->txtEnter, QStringLiteral("2"));
    ASSERT_TRUE(w->cmdSrch->isVisible());
    press(w->txtEnter, Qt::Key_Return);
    EXPECT_EQ(w->Loaded.RcrdNmbr, 2);
    EXPECT_FALSE(w->txtEnter->isVisible());

    QTest::mouseClick(w->optFndInv, Qt::LeftButton);
    QTest::keyClicks(w->txtEnter, QStringLiteral("10009"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, that invoice number cannot be found"));
    press(w->txtEnter, Qt::Key_Return);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(WipReviewForm, TheNameOptionAdvisesAnArchiveRunAboveTwoHundredJobsATechnician)
{
    for (const int jobs : {200, 201}) {
        SCOPED_TRACE(jobs);
        QList<JobRecord> list;
        for (int i = 1; i <= jobs; ++i)
            list << reviewJob(10000 + i, QStringLiteral("Customer %1").arg(i));
        writeJobs(list);
        frmWipReview* w = pressF7();
        ASSERT_NE(w, nullptr);
        if (jobs == 201)
            t.dialogs.answer(Answer::Ok, QStringLiteral("You now have 201 records in your JobsCurrent file."));
        QTest::mouseClick(w->optFndNm, Qt::LeftButton);
        EXPECT_EQ(t.dialogs.pending(), 0);
        EXPECT_EQ(t.dialogs.transcript().size(), jobs == 201 ? 1 : 0);
        w->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(WipReviewForm, EscapeClosesTheLayersOnePerPressThenSavesAndUnloads)
{
    writeBayJobs();
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    QPointer<frmWipReview> guard(w);
    QTest::mouseClick(w->optFindTel, Qt::LeftButton);
    QTest::keyClicks(w->txtEnter, QStringLiteral("55"));
    w->lstDbase->addItem(QStringLiteral("HARPER, ANN"));
    w->lstDbase->show();
    w->lstSlctUIS->show();

    press(w->txtEnter, Qt::Key_Escape);
    EXPECT_FALSE(w->lstSlctUIS->isVisible());
    EXPECT_TRUE(w->lstDbase->isVisible());
    press(w->txtEnter, Qt::Key_Escape);
    EXPECT_FALSE(w->lstDbase->isVisible());
    EXPECT_TRUE(w->txtEnter->isVisible());
    press(w->txtEnter, Qt::Key_Escape);
    EXPECT_FALSE(w->txtEnter->isVisible());
    EXPECT_FALSE(w->optFindTel->isChecked());

    w->txtHistory->setFocus();
    QTest::keyClicks(w->txtHistory, QStringLiteral("x"));
    press(w->txtHistory, Qt::Key_Escape);
    EXPECT_TRUE(guard);
    EXPECT_FALSE(w->txtHistory->hasFocus());
    press(w->pctControls, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
    EXPECT_TRUE(RTrimBlanks(stored(3).History).endsWith(QLatin1Char('x')));
}

TEST_F(WipReviewForm, AfterF7ASaveIsNeverRefusedAndTheOriginAndNotesShow)
{
    JobRecord noted = reviewJob(10001, QStringLiteral("Harper, Ann"));
    noted.MoreInfo = QStringLiteral("Gate code 4411");
    writeJobs({noted});
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cmdMoreInfo->text(), QStringLiteral("Yes"));
    EXPECT_EQ(w->lblOrgnDsk->text(), QStringLiteral("OF 9:00 am"));
    EXPECT_EQ(w->lblOrgnDt->text(), QStringLiteral("Mon 4/13/26"));
    QTest::keyClicks(w->txtApplTp, QStringLiteral("DRYER"));
    pressF7();
    EXPECT_EQ(w->Loaded.InvNmbr, 10001);
    EXPECT_EQ(stored(1).ItemType.trimmed(), QStringLiteral("DRYER"));
    QTest::keyClicks(w->txtApplMk, QStringLiteral("GE"));
    EXPECT_EQ(w->RecordChanges(), LoadedJob::SaveResult::Saved);
    EXPECT_EQ(stored(1).Make.trimmed(), QStringLiteral("GE"));
    EXPECT_EQ(stored(1).MoreInfo.trimmed(), QStringLiteral("Gate code 4411"));
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
}

TEST_F(WipReviewForm, DoFlipFlopExchangesTheBlocksButNotTheExtensions)
{
    JobRecord job = reviewJob(10001, QStringLiteral("Harper, Ann"), QStringLiteral("Lamb, Ed"));
    job.LocationTel1 = QStringLiteral("555-9999");
    writeJobs({job});
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w->pctControls, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(w->txtCstmrNm->text(), QStringLiteral("Lamb, Ed"));
    EXPECT_EQ(w->txtLctnNm->text(), QStringLiteral("Harper, Ann"));
    EXPECT_EQ(w->txtCstmrTel1->text(), QStringLiteral("555-9999"));
    EXPECT_EQ(w->txtLctnTel1->text(), QStringLiteral("555-1212"));
    EXPECT_EQ(w->txtTelSffx[3]->text(), QStringLiteral("12"));
    EXPECT_TRUE(w->Loaded.RcrdChngd);
    ASSERT_EQ(w->RecordChanges(), LoadedJob::SaveResult::Saved);
    EXPECT_EQ(stored(1).CustomerTel1.trimmed(), QStringLiteral("555-9999|12"));
}

TEST_F(WipReviewForm, SixUnitLinksShowAsFiveAndOneLinkByItsNumber)
{
    writeJobs({reviewJob(10001, QStringLiteral("Harper, Ann")), reviewJob(10002, QStringLiteral("Lamb, Ed"))});
    {
        UnitInfoDatabase units(s);
        ASSERT_TRUE(units.OpenUnitInfoDatabase());
        for (qint32 unit = 71; unit <= 76; ++unit)
            units.addLink(unit, 10002);
        units.addLink(80, 10001);
        units.CloseUnitInfoDatabase();
    }
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->UisCount, 5);
    EXPECT_EQ(w->Loaded.UisNmbr, 71);
    EXPECT_EQ(w->optUisConnection->text(), QStringLiteral("*UIS - 5 items*"));
    EXPECT_TRUE(w->LnUIS->isVisible());
    press(w->pctControls, Qt::Key_PageUp);
    EXPECT_EQ(w->optUisConnection->text(), QStringLiteral("*UIS # 80*"));
    EXPECT_EQ(w->Loaded.UisNmbr, 80);
}

TEST_F(WipReviewForm, OtherFormsAskForAJobByNumberAndAnUnknownOneIsPassedOverSilently)
{
    writeBayJobs();
    EXPECT_TRUE(ShowJobByInvoice(*main, s, 10002, nullptr));
    auto* w = qobject_cast<frmWipReview*>(Form::findLoaded(QStringLiteral("frmWipReview")));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Loaded.RcrdNmbr, 2);
    EXPECT_TRUE(w->OpenedFromOther);
    EXPECT_FALSE(ShowJobByInvoice(*main, s, 10009, nullptr));
    w->RequestJob(10009);
    EXPECT_EQ(w->requestedJob(), 0);
    EXPECT_EQ(w->Loaded.RcrdNmbr, 2);
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
}


CustomerDbaseEntry dbaseEntry(const QString& name, const QString& telephone, qint32 number, char source)
{
    CustomerDbaseEntry entry;
    entry.Name = name;
    entry.Address = QStringLiteral("1 Dock Rd");
    entry.Telephone = telephone;
    entry.RecordNumber = number;
    entry.Role = 'C';
    entry.Source = source;
    return entry;
}

TEST_F(WipReviewForm, F1ListsTheFirstBoxWithMatchesAndWarnsWhenTheBoxesDisagree)
{
    writeBayJobs();
    std::vector<CustomerDbaseEntry> entries;
    for (int i = 0; i < 3; ++i)
        entries.push_back(dbaseEntry(QStringLiteral("HARBOR MGMT"), QStringLiteral("555-1212"), 1 + i, 'C'));
    for (int i = 0; i < 4; ++i)
        entries.push_back(dbaseEntry(QStringLiteral("OTHER %1").arg(i), QStringLiteral("555-1212"), 40 + i, 'A'));
    test::writeCustomerDatabase(s, entries);
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->txtCstmrNm->text(), QStringLiteral("Harbor Mgmt"));
    w->pctControls->setFocus();

    t.dialogs.expect(DialogKind::Message, QStringLiteral("Some search fields have generated different response lists"),
                     DialogReply{int(Answer::Ok), QString(), true});
    press(w->pctControls, Qt::Key_F1);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.dialogs.transcript().last().title, QStringLiteral("Warning"));
    ASSERT_TRUE(w->lstDbase->isVisible());
    EXPECT_EQ(w->lstDbase->count(), 3);

    // A click on the telephone box refills the list for that box alone.
    QTest::mouseClick(w->txtCstmrTel1->viewport(), Qt::LeftButton);
    EXPECT_EQ(w->lstDbase->count(), 7);

    // A current job's line shows that job here.
    w->DbaseCheck(42, QStringLiteral("HARBOR"), true);
    QListWidgetItem* second = w->lstDbase->item(1);
    ASSERT_NE(second, nullptr);
    const QRect place = w->lstDbase->visualItemRect(second);
    QTest::mouseClick(w->lstDbase->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
    EXPECT_EQ(w->Loaded.RcrdNmbr, 2);

    // F1 in an empty box says there is nothing to look for.
    w->lstDbase->hide();
    w->txtCstmrAddrs->setFocus();
    w->txtCstmrAddrs->clear();
    t.dialogs.answer(Answer::Ok, QStringLiteral("Hey, there's no text to match with any search"));
    press(w->txtCstmrAddrs, Qt::Key_F1);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(WipReviewForm, AHistoryOfSeveralLinesKeepsItsLineEndsAndWarnsAboveThreeQuarters)
{
    JobRecord job = reviewJob(10001, QStringLiteral("Harper, Ann"));
    job.History = QStringLiteral("4/13/26 9:00 OF: Job created\r\n4/14/26 10:00 OF: Called");
    JobRecord full = reviewJob(10002, QStringLiteral("Lamb, Ed"));
    full.History = QString(2305, QLatin1Char('h'));
    writeJobs({job, full});
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->lblInform->text(),
              QStringLiteral("You've used 75 % of available space in the History Section of this document."));
    press(w->pctControls, Qt::Key_PageUp);
    EXPECT_TRUE(w->lblInform->text().isEmpty());
    w->txtHistory->setFocus();
    QTest::keyClick(w->txtHistory, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(w->txtHistory, Qt::Key_Return);
    QTest::keyClicks(w->txtHistory, QStringLiteral("4/15/26 8:00 OF: Parts in"));
    ASSERT_EQ(w->RecordChanges(), LoadedJob::SaveResult::Saved);
    EXPECT_EQ(RTrimBlanks(stored(1).History),
              QStringLiteral("4/13/26 9:00 OF: Job created\r\n4/14/26 10:00 OF: Called\r\n4/15/26 8:00 OF: Parts in"));

    // The appointment box tells what it is for at the first typed change only.
    t.dialogs.answer(Answer::Ok, QStringLiteral("this box reflects nothing but the historical fact"));
    QTest::keyClicks(w->txtAppmnt, QStringLiteral("25"));
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.dialogs.transcript().size(), 1);
}

} // namespace
} // namespace wf
