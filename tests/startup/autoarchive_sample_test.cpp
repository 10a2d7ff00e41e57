// The auto-archive on a copy of the sample installation, through the program's own
// menu item and the real unattended steps of every subsystem.

#include "core/filelock.h"
#include "core/station.h"
#include "platform/ui/form.h"
#include "program/ui/maintimers.h"
#include "startup/autoarchive.h"
#include "startup/copyupdates_fixture.h"
#include "support/sample_program.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::SampleProgram;

const QDate Monday(2026, 12, 14);

TEST(AutoArchiveOnTheSample, TheMenuRunArchivesEveryFileUnattendedAndReports)
{
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/sample");
    ASSERT_TRUE(test::MakeSampleCopy(folder, Monday));
    const QDateTime night(Monday, QTime(0, 30));
    SampleProgram p(folder, night);
    ASSERT_TRUE(p.start());
    p.timers->realNow = [night] { return night; };
    const QString netData = p.station->folders.NetDataFolder;
    // The backup job's stamp (made here), two hours old.
    test::stamp(netData + QStringLiteral("BckupNtc"), night.addSecs(-2 * 3600));
    const auto size = [&](const char* name) { return QFileInfo(netData + QLatin1String(name)).size(); };
    const char* purged[] = {"CllShtFl", "SchdList", "ARFile", "PrtsRqst", "PrtsPrcs"};
    const char* archives[] = {"SchdList.Arc", "PrtsRqst.Arc", "PrtsPrcs.Arc"};
    QList<qint64> before;
    for (const char* name : purged)
        before << size(name);
    for (const char* name : archives)
        before << size(name);

    p.dialogs.clear();
    p.dialogs.answer(Answer::Yes, QStringLiteral("Do you wish to proceed with the process?"));
    p.dialogs.answer(Answer::Ok, QStringLiteral("Successfully completed the nightly routine"));
    p.dialogs.answer(Answer::Ok, QStringLiteral("DiVezara last did its job just 2.0 hours ago"));
    p.window->menuItem(QStringLiteral("mnuAutoArchive"))->trigger();
    SampleProgram::settle();

    EXPECT_EQ(p.dialogs.pending(), 0);
    ASSERT_EQ(p.dialogs.transcript().size(), 3) << p.dialogs.texts().join("\n").toStdString();
    const DialogRequest& report = p.dialogs.transcript()[1];
    EXPECT_EQ(report.title, AutoArchiveReportTitle);
    EXPECT_EQ(report.icon, Icon::Information);
    EXPECT_EQ(report.text, AutoArchiveReportOf(QString(), QString(), QString()).text);
    // Every file the run purges lost its finished records; the archives took theirs.
    for (int k = 0; k < 5; ++k)
        EXPECT_LT(size(purged[k]), before[k]) << purged[k];
    for (int k = 0; k < 3; ++k)
        EXPECT_GT(size(archives[k]), before[5 + k]) << archives[k];
    EXPECT_FALSE(QFile::exists(p.station->paths.ArchvngNtcPath));
    EXPECT_FALSE(p.timers->ArchivingInProgress);
    EXPECT_TRUE(p.timers->ScheduleArchiveNote.isEmpty());
    for (const char* name : {"frmSchdList", "frmAR_Read", "frmPrtsRqst", "frmWipReview", "frmNarrate"})
        EXPECT_EQ(SampleProgram::loaded(QLatin1String(name)), nullptr) << name;
}

// The nightly run starts while the clerk works in a window of its own (the settings
// form); the run's windows and its report stand over the main window, which takes the
// activation as each box closes. Once the run is over the clerk's window is in front
// and active again.
TEST(AutoArchiveOnTheSample, TheClerksWindowComesBackInFrontAfterTheRun)
{
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/sample");
    ASSERT_TRUE(test::MakeSampleCopy(folder, Monday));
    SampleProgram p(folder, QDateTime(Monday, QTime(0, 30)));
    ASSERT_TRUE(p.start());
    p.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.window.get()));
    p.station->showSettingsFormNoWait();
    Form* clerks = SampleProgram::loaded(QStringLiteral("frmSettings"));
    ASSERT_NE(clerks, nullptr);
    clerks->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(clerks));

    p.dialogs.clear();
    QStringList told;
    p.dialogs.setFallback([&](const DialogRequest& request) {
        told << request.title;
        p.window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(p.window.get()));
        return DialogReply{int(Answer::Ok), QString(), true};
    });
    p.window->timerJobs.RunAutoArchive();
    SampleProgram::settle();

    EXPECT_TRUE(told.contains(AutoArchiveReportTitle)) << told.join(QStringLiteral(", ")).toStdString();
    EXPECT_FALSE(QFile::exists(p.station->paths.ArchvngNtcPath)) << "the run is over";
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == clerks; }, 1000))
        << "the clerk's window is behind the main window";
    clerks->Unload();
    SampleProgram::settle();
}

// Another station holds the schedule list throughout: the schedule step notes its
// fault, the later steps still run and the report says so.
TEST(AutoArchiveOnTheSample, ABusyScheduleListIsReportedAndTheLaterStepsStillRun)
{
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/sample");
    ASSERT_TRUE(test::MakeSampleCopy(folder, Monday));
    SampleProgram p(folder, QDateTime(Monday, QTime(0, 30)));
    ASSERT_TRUE(p.start());
    const QString netData = p.station->folders.NetDataFolder;
    const qint64 requests = QFileInfo(netData + QStringLiteral("PrtsRqst")).size();
    LockTable otherStation;
    ASSERT_EQ(otherStation.acquire(p.station->paths.SchdListPath, LockMode::Exclusive), 0);

    p.dialogs.clear();
    p.dialogs.answer(Answer::Yes, QStringLiteral("Do you wish to proceed with the process?"));
    p.dialogs.answer(Answer::Ok, QStringLiteral("Encountered the following fault(s) while running AutoArchive:"));
    p.dialogs.answer(Answer::Ok, QStringLiteral("It appears you've not setup 'DaDevizez'"));
    p.window->menuItem(QStringLiteral("mnuAutoArchive"))->trigger();
    SampleProgram::settle();
    otherStation.release(p.station->paths.SchdListPath, LockMode::Exclusive);

    ASSERT_EQ(p.dialogs.transcript().size(), 3) << p.dialogs.texts().join("\n").toStdString();
    const DialogRequest& report = p.dialogs.transcript()[1];
    EXPECT_EQ(report.icon, Icon::Exclamation);
    EXPECT_TRUE(report.text.contains(QStringLiteral("\r\n\r\nWithin frmSchdList.cmdPurge:  70   ")))
        << report.text.toStdString();
    EXPECT_LT(QFileInfo(netData + QStringLiteral("PrtsRqst")).size(), requests) << "the parts step ran";
    EXPECT_FALSE(QFile::exists(p.station->paths.ArchvngNtcPath));
}

} // namespace
} // namespace wf
