/*
 * Drives the main window with real key and mouse events to check that the jobs on disk reach two
 * outputs: the web report and a mail item. The fixture writes a two-job file and empty schedule
 * and call sheet files, builds the window and installs the review form on it. A test then opens
 * the form with F7, acts on it and reads the output file back. File boxes are answered by script,
 * so an answer has to be queued before the call that asks.
 */
#include "shell/ui/textbox.h"
#include "core/catalogue.h"
#include "core/station.h"
#include "files/jobrecord.h"
#include "jobs/ui/frmwipreview.h"
#include "jobs/ui/jobexportactions.h"
#include "program/ui/frmmdimenu.h"
#include "support/test_station.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::TestStation;

JobRecord exportMappedJob(qint32 invoice, const QString& customer)
{
    JobRecord job;
    job.InvoiceNumber = invoice;
    job.Status = WorkingToSchedule;
    // Whole days with the time as a fraction: 46125 is 4/13/26 and .375 of a day is 9:00, the
    // stamp that the history line starts with.
    job.OriginDate = 46125.375;
    job.Desk = QStringLiteral("OF");
    job.CustomerName = customer;
    job.CustomerAddress = QStringLiteral("12 ELM ST  [103 D5]");
    job.History = QStringLiteral("4/13/26 9:00 OF: Job created");
    return job;
}

class JobExportActions : public ::testing::Test {
protected:
    JobExportActions()
    {
        s.techs.TechCount = 1;
        QByteArray jobs = exportMappedJob(10001, QStringLiteral("BAYSIDE CAFE")).toRecord() +
                          exportMappedJob(10002, QStringLiteral("SEABAY HALL")).toRecord();
        write(s.paths.WipFilePath, jobs);
        write(s.paths.SchdListPath, {});
        write(s.paths.CllShtFlPath, {});
        main = std::make_unique<frmMDIMenu>(t.env, t.installFolder());
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        InstallWipReview(*main, s);
    }
    ~JobExportActions() override
    {
        // Both steps run while t still exists, since members outlive the destructor's body. The
        // deferred deletes have to run here, or a form still queued for deletion could be found by
        // name in the next test.
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    frmWipReview* pressF7()
    {
        main->activateWindow();
        QTest::keyClick(main.get(), Qt::Key_F7);
        return qobject_cast<frmWipReview*>(Form::findLoaded(QStringLiteral("frmWipReview")));
    }
    QString report() const { return QString::fromLatin1(t.readFile(s.paths.ReportsToWebPath)); }

    TestStation t;
    Station& s = t.station();
    std::unique_ptr<frmMDIMenu> main;
};

TEST_F(JobExportActions, TheFindByFrameAndTheMinuteTimerWriteTheWebReport)
{
    write(t.localDataFolder() + QStringLiteral("/DoWebReports"), {});
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(QFileInfo::exists(s.paths.ReportsToWebPath));
    // A click on the frame itself, above its options.
    QTest::mouseClick(w->Frame2, Qt::LeftButton, Qt::NoModifier, QPoint(w->Frame2->width() - 3, 3));
    QApplication::processEvents();
    EXPECT_TRUE(report().contains(QStringLiteral("\"10001\",\"\",\"BAYSIDE CAFE\"")));
    EXPECT_TRUE(report().contains(QStringLiteral("\"10002\",\"\",\"SEABAY HALL\"")));

    // The minute timer's job writes the jobs as they stand now.
    write(s.paths.WipFilePath, exportMappedJob(10003, QStringLiteral("HARBOR MGMT")).toRecord());
    ASSERT_TRUE(bool(main->timerJobs.WriteWebReports));
    main->timerJobs.WriteWebReports();
    EXPECT_TRUE(report().contains(QStringLiteral("HARBOR MGMT")));
    EXPECT_FALSE(report().contains(QStringLiteral("BAYSIDE CAFE")));
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
}

TEST_F(JobExportActions, TheShownJobIsSavedBeforeItsMailItemIsWritten)
{
    frmWipReview* w = pressF7();
    ASSERT_NE(w, nullptr);
    // The form opens on the second of the two jobs, so the typing below changes 10002.
    ASSERT_EQ(w->Loaded.InvNmbr, 10002);
    w->txtCstmrNm->setFocus();
    w->txtCstmrNm->selectAll();
    // With the old name selected the typed text replaces it instead of being added to it.
    QTest::keyClicks(w->txtCstmrNm, QStringLiteral("HALL, SEA"));
    ASSERT_TRUE(w->Loaded.RcrdChngd);

    const QString target = t.localDataFolder() + QStringLiteral("/Mail.Txt");
    t.dialogs.answerFile(DialogKind::SaveFile, target);
    ASSERT_TRUE(WriteShownMailItem(*w, s));
    EXPECT_FALSE(w->Loaded.RcrdChngd);
    const QString written = QString::fromLatin1(t.readFile(target));
    // The typed "HALL, SEA" is turned round at its comma, and the address loses its bracketed end.
    EXPECT_TRUE(written.contains(QStringLiteral("\"Sea Hall\",\"12 Elm St\""))) << qPrintable(written);
}

} // namespace
} // namespace wf
