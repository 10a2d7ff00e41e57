// The JobsCurrent window's "o&Rder parts" (and R) through the program's requests: the
// parts request window in job mode, prefilled from the job and its unit, writing its
// line into the job's history and closing.

#include "core/numbers.h"
#include "core/station.h"
#include "core/text.h"
#include "files/jobrecord.h"
#include "files/partsrequest.h"
#include "jobs/ui/frmwipreview.h"
#include "jobs/unitdb.h"
#include "parts/ui/frmprtsrqst.h"
#include "platform/dialogs.h"
#include "program/ui/frmmdimenu.h"
#include "shell/ui/textbox.h"
#include "support/recording_sound.h"
#include "support/test_station.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::TestStation;

// Builds a job with the boxes the request window can borrow from. The origin date 46125.375 is a
// day number with its time as a fraction: 0.375 of 24 hours is 9:00, in step with the one history
// line.
JobRecord partsJob(qint32 invoice, const QString& customer, const QString& itemType, const QString& make)
{
    JobRecord job;
    job.InvoiceNumber = invoice;
    job.Status = WorkingToSchedule;
    job.OriginDate = 46125.375;
    job.Desk = QStringLiteral("OF");
    job.CustomerName = customer;
    job.CustomerAddress = QStringLiteral("12 Dock Rd");
    job.ItemType = itemType;
    job.Make = make;
    job.History = QStringLiteral("4/13/26 9:00 OF: Job created");
    return job;
}

class WipReviewPartsOrder : public ::testing::Test {
protected:
    // The main window is on screen before the jobs window is installed in it, since the tests send
    // real keys and read the focus. The check is an EXPECT because a googletest ASSERT returns
    // from its function, which a constructor does not allow.
    WipReviewPartsOrder()
    {
        main = std::make_unique<frmMDIMenu>(t.env, t.installFolder());
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        InstallWipReview(*main, s);
    }
    // Destroying the main window here, rather than leaving it to the member order, lets the
    // deferred deletes be flushed while the station is still alive.
    ~WipReviewPartsOrder() override
    {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Opening for writing truncates, so the list becomes the whole file, and a job's place in the
    // list, counted from 1, is its record number.
    void writeJobs(const QList<JobRecord>& jobs)
    {
        QFile out(s.paths.WipFilePath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        for (const JobRecord& job : jobs)
            out.write(job.toRecord());
    }
    // Reads the file instead of the window, so a check made with it proves that a save happened.
    JobRecord stored(qint64 slot)
    {
        s.catalogue.OpenJobsCurrentFile(false);
        const JobRecord job = ReadJobRecord(s.catalogue, slot);
        s.catalogue.CloseJobsCurrentFile();
        return job;
    }
    // F7 goes to the focused box if there is one, as a user's key would. The cast gives null when
    // the form is not loaded.
    frmWipReview* jobsWindow()
    {
        main->activateWindow();
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : main.get(), Qt::Key_F7);
        return qobject_cast<frmWipReview*>(Form::findLoaded(QStringLiteral("frmWipReview")));
    }
    // Looked up afresh at each call, so a null result after a save or cancel shows that the window
    // closed.
    frmPrtsRqst* partsWindow() const
    {
        return qobject_cast<frmPrtsRqst*>(Form::findLoaded(QStringLiteral("frmPrtsRqst")));
    }
    // Something must hold the focus, since the key goes to that widget. The events are run so that
    // work the key queued is done on return.
    void key(Qt::Key k)
    {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    }
    // Takes the time from the station's own clock, so the expected line can match the program's
    // text exactly. There is no blank after the colon; callers add it.
    QString lineStart() const
    {
        return FormatNowStamp(*s.env.clock) + QLatin1Char(' ') + s.stations.StationInitials + QLatin1Char(':');
    }

    TestStation t;
    Station& s = t.station();
    std::unique_ptr<frmMDIMenu> main;
    test::RecordingSound sound;
};

// The job's own boxes say Washer and Kelvane while its unit says Dryer and Ostrum, so the checks
// show that the unit wins.
TEST_F(WipReviewPartsOrder, TheOptionPrefillsFromTheJobsUnitAndADefiniteRequestWritesAnOrderLine)
{
    writeJobs({partsJob(10001, QStringLiteral("Harper, Ann"), QString(), QString()),
               partsJob(10002, QStringLiteral("Lamb, Ed"), QStringLiteral("Washer"), QStringLiteral("Kelvane"))});
    {
        UnitInfoDatabase units(s);
        ASSERT_TRUE(units.OpenUnitInfoDatabase());
        ASSERT_NE(units.AddUnitInfoEntry(10002, QStringLiteral("Dryer"), QStringLiteral("Ostrum"),
                                         QStringLiteral("OD-5"), QStringLiteral("SN123"), QString(), QString(),
                                         QString())
                      .unitID,
                  0);
        units.CloseUnitInfoDatabase();
    }
    // A request of the other job takes record 1. The new one must therefore land in record 2, yet
    // still count as "1 of 1" for its own job.
    AppendPartsRequest(s, [] {
        PartsRequestRecord other;
        other.InvNmbr = 10001;
        other.RqstNmbr = other.RqstQty = 1;
        return other;
    }());
    frmWipReview* w = jobsWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Loaded.Job.InvoiceNumber, 10002);
    ASSERT_NE(w->Loaded.UisNmbr, 0);
    ASSERT_TRUE(w->optPartOrder->isEnabled());
    QTest::mouseClick(w->optPartOrder, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(w->optPartOrder->isChecked());

    frmPrtsRqst* p = partsWindow();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->CalledByWip);
    EXPECT_TRUE(p->isNewEntry());
    EXPECT_EQ(p->txtInv->text(), QStringLiteral("10002"));
    EXPECT_EQ(p->txtItm->text(), QStringLiteral("1 of 1"));
    EXPECT_EQ(p->txtCstmr->text(), QStringLiteral("Lamb"));
    EXPECT_EQ(p->txtAppl->text(), QStringLiteral("Dryer"));
    EXPECT_EQ(p->txtMake->text(), QStringLiteral("Ostrum"));
    EXPECT_EQ(p->txtMod->text(), QStringLiteral("OD-5"));
    EXPECT_EQ(p->txtSer->text(), QStringLiteral("SN123"));
    EXPECT_EQ(QApplication::focusWidget(), p->txtDesc);

    // 18 characters and 60 x's make 78, more than the 64 the request record keeps. The history
    // line is expected to carry the whole text.
    const QString description = QStringLiteral("drum bearing kit, ") + QString(60, QLatin1Char('x'));
    QTest::keyClicks(p->txtDesc, description);
    // In job mode the space bar alternates between the two statuses a job asks for.
    p->txtDTA->setFocus();
    for (const char* status : {"Tentative", "Definite", "Tentative", "Definite"}) {
        key(Qt::Key_Space);
        EXPECT_EQ(p->txtDTA->text(), QString::fromLatin1(status));
    }
    QTest::mouseClick(p->cmdExit, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(partsWindow(), nullptr);

    const PartsRequestRecord saved = ReadPartsRequest(s, 2);
    EXPECT_EQ(saved.InvNmbr, 10002);
    EXPECT_EQ(saved.Description, description.left(64));
    EXPECT_EQ(saved.Model.trimmed(), QStringLiteral("OD-5"));
    const QString line = lineStart() + QStringLiteral(" ordrng ") + description;
    EXPECT_TRUE(w->txtHistory->text().endsWith(QLatin1Char('\n') + line)) << qPrintable(w->txtHistory->text());
    EXPECT_TRUE(stored(2).History.contains(line)) << qPrintable(stored(2).History);
    // The history line is already in the file, so the window must not hold it as a pending edit.
    EXPECT_FALSE(w->Loaded.RcrdChngd);
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
}

// No unit is linked here, so type and make come from the job. The make is left empty to show where
// the focus lands.
TEST_F(WipReviewPartsOrder, TheLetterROpensTheRequestFromTheJobsOwnBoxesAndCancelWritesNothing)
{
    writeJobs({partsJob(10001, QStringLiteral("Harper, Ann"), QStringLiteral("Range"), QString())});
    frmWipReview* w = jobsWindow();
    ASSERT_NE(w, nullptr);
    const QString history = w->txtHistory->text();

    w->cmdExit->setFocus();
    QTest::keyClick(w->cmdExit, Qt::Key_R);
    QApplication::processEvents();
    frmPrtsRqst* p = partsWindow();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->txtAppl->text(), QStringLiteral("Range"));
    EXPECT_TRUE(p->txtMake->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), p->txtMake);  // the first empty of type and make
    QTest::keyClicks(p->txtMake, QStringLiteral("Brightline"));
    QTest::mouseClick(p->cmdCancel, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(partsWindow(), nullptr);
    EXPECT_TRUE(t.readFile(s.paths.PrtsRqstPath).isEmpty());
    EXPECT_EQ(w->txtHistory->text(), history);

    // A tentative request asks price and availability.
    w->cmdExit->setFocus();
    QTest::keyClick(w->cmdExit, Qt::Key_R);
    QApplication::processEvents();
    p = partsWindow();
    ASSERT_NE(p, nullptr);
    QTest::keyClicks(p->txtMake, QStringLiteral("Brightline"));
    p->txtMod->setFocus();
    QTest::keyClicks(p->txtMod, QStringLiteral("BR-30"));
    p->txtDesc->setFocus();
    // The blanks around the description must be gone from the history line.
    QTest::keyClicks(p->txtDesc, QStringLiteral("  oven igniter  "));
    p->txtDTA->setFocus();
    key(Qt::Key_T);
    key(Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(partsWindow(), nullptr);
    // Record 1 also shows that the cancelled request used up no record.
    EXPECT_EQ(ReadPartsRequest(s, 1).RqstStatus.trimmed(), QStringLiteral("Tentative"));
    const QString line = lineStart() + QStringLiteral(" rqstng P&A on oven igniter");
    EXPECT_EQ(w->txtHistory->text(), history + QLatin1Char('\n') + line);
    EXPECT_TRUE(TrimBlanks(stored(1).History).endsWith(line)) << qPrintable(stored(1).History);
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
}

} // namespace
} // namespace wf
