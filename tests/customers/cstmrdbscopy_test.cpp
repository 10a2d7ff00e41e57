/*
 * Exercises the copy of this station's CstmrDbase file set to the other stations' folders. A
 * fixture opens the set, hooks the banner and archiving callbacks so that their calls land in one
 * ordered event list, and runs the copy into three strings: successes, failures and the error log.
 * The tests then compare those strings, the files at the targets, the dialog transcript and the
 * archiving notice. Queued dialog answers have to be in place before the copy runs, because the
 * copy consumes them as it goes.
 */
#include "customers/cstmrdbscopy.h"

#include "core/catalogue.h"
#include "core/filefaults.h"
#include "core/fileset.h"
#include "files/cstmrdbs.h"
#include "startup/copyupdates_fixture.h"
#include "support/failing_server.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace wf::test {
namespace {

// This station (C:) with two other listed stations on G: and H:; the windows round
// the copy record what they were told.
class CstmrDbaseCopy : public CopyUpdatesTest {
protected:
    void SetUp() override
    {
        // The base fixture has to build the stations first, since the hooks and the catalogue call
        // below use them.
        CopyUpdatesTest::SetUp();
        windows.showBanner = [this](const QString& text) { events << "banner " + text; };
        windows.removeBanner = [this] { events << "banner removed"; };
        windows.setArchivingInProgress = [this](bool on) {
            // Whether the notice file exists is sampled at the moment of the call, so the event
            // text proves order: "archiving 0 notice 1" means the flag was dropped while the
            // notice was still posted.
            events << QStringLiteral("archiving %1 notice %2")
                          .arg(on)
                          .arg(QFile::exists(a.station().paths.ArchvngNtcPath));
        };
        // The set starts out open on this station, which gives meaning to the later checks that
        // the copy leaves it open again, after a failure too.
        a.station().catalogue.OpenCstmrDbaseFiles();
    }
    void copy(bool report)
    {
        CopyCstmrDbaseToStations(a.station(), successes, failures, errorLog, report, windows);
    }
    // Each file of the set must hold "new " plus its own name, so a file left out or copied under
    // the wrong name shows up.
    void expectNewSetAt(TestStation& station)
    {
        for (const QString& name : CstmrDbsNames)
            EXPECT_EQ(station.readFile(station.cstmrDbaseFolder() + "/" + name), "new " + name.toLatin1()) << name.toStdString();
    }

    CstmrDbaseCopyWindows windows;
    QStringList events;
    QString successes;
    QString failures;
    QString errorLog;
};

TEST_F(CstmrDbaseCopy, ReachesBothStationsAndReportsThem)
{
    a.dialogs.answer(Answer::Ok, "Completed work on this station");
    copy(true);
    expectNewSetAt(b);
    expectNewSetAt(c);
    EXPECT_EQ(successes, "     G:\r\n     H:\r\n");
    EXPECT_EQ(failures, "");
    const DialogRequest& box = a.dialogs.transcript().last();
    EXPECT_EQ(box.title, "Update Report:");
    EXPECT_EQ(box.text, CopyUpdateReportText(successes, failures));
    EXPECT_TRUE(box.text.startsWith("Completed work on this station, and brought its CstmrDbase indexes up-to-date."
                                    "\r\n\r\nAlso, successfully transmitted copies of the now current CstmrDbase "
                                    "indexes to:\r\n\r\n     G:\r\n     H:\r\n\r\nPlease note"));
    EXPECT_EQ(events, (QStringList{"banner Copying Updated CstmrDbase Indexes to other stations",
                                   "archiving 1 notice 1", "archiving 0 notice 1", "banner removed"}));
    EXPECT_FALSE(QFile::exists(a.station().paths.ArchvngNtcPath));
    EXPECT_TRUE(a.station().catalogue.isOpen(cstmrdbs::CstmrDbs));
}

// Another station's copy into this station's folder stopped after two of its
// renames: the set goes out as that copy leaves it once finished, never the new
// entries with the old indexes.
TEST_F(CstmrDbaseCopy, ASetACopyLeftBetweenItsRenamesGoesOutWhole)
{
    const QList<QByteArray> newer = setContents("newer");
    // The final 2 is the number of renames done before the stop. The copy must finish the rest
    // from the journal, so this station's own folder ends up with the newer contents too, and the
    // journal is gone afterwards.
    leaveCopyStoppedBetweenRenames(a.cstmrDbaseFolder(), CstmrDbsNames, newer, 2);
    copy(false);
    EXPECT_EQ(errorLog, "");
    for (TestStation* station : {&a, &b, &c})
        for (int i = 0; i < CstmrDbsNames.size(); ++i)
            EXPECT_EQ(station->readFile(station->cstmrDbaseFolder() + "/" + CstmrDbsNames[i]), newer[i])
                << station->root().toStdString() << " " << CstmrDbsNames[i].toStdString();
    EXPECT_FALSE(QFile::exists(FileSetJournalPath(a.cstmrDbaseFolder())));
}

TEST_F(CstmrDbaseCopy, UnreachableTargetsAreListedAsFailures)
{
    // Two ways to be unreachable: H: has its mount but lost the folder, giving "path not found",
    // while J: is mounted on a folder that does not exist, giving "drive not ready". Neither stops
    // G: from being served.
    QDir(c.cstmrDbaseFolder()).removeRecursively();
    a.station().config.driveMounts.insert("J:", a.root() + "/nowhere");
    copy(false);
    expectNewSetAt(b);
    EXPECT_EQ(successes, "     G:\r\n");
    EXPECT_EQ(failures, "     H: (path not found)\r\n     J: (drive not ready)\r\n");
    EXPECT_TRUE(a.dialogs.transcript().isEmpty());
    // The closing paragraph is cut out of a report made with both lists empty, so its wording is
    // not repeated here; the check covers the failure section and its joins.
    EXPECT_EQ(CopyUpdateReportText("", failures),
              "Completed work on this station, and brought its CstmrDbase indexes up-to-date.\r\n\r\nBut failed to "
              "transmit copies to:\r\n\r\n" + failures + "\r\n" +
                  CopyUpdateReportText("", "").mid(CopyUpdateReportText("", "").indexOf("Please note")));
}

TEST_F(CstmrDbaseCopy, ATargetHeldOpenKeepsItsOldSet)
{
    // One file held with a shared lock is enough to refuse the whole target: CstmrDbs, which
    // nobody holds, must also keep its old contents. H: comes after G: and is still updated.
    const QString held = b.cstmrDbaseFolder() + "/CmbTlNdx";
    ASSERT_EQ(b.station().locks.acquire(held, LockMode::Shared), 0);
    copy(false);
    b.station().locks.release(held, LockMode::Shared);
    EXPECT_EQ(b.readFile(b.cstmrDbaseFolder() + "/CstmrDbs"), "old CstmrDbs");
    EXPECT_EQ(failures, "     G: (" + errorDescription(err::PermissionDenied) + ")\r\n");
    EXPECT_EQ(successes, "     H:\r\n");
}

TEST_F(CstmrDbaseCopy, ANoticeAlreadyPostedIsKeptUntilTheEndAndOnlyOursIsWithdrawn)
{
    Station& s = a.station();
    PostArchivingNotice(s);
    const QByteArray ours = a.readFile(s.paths.ArchvngNtcPath);
    // The bytes are compared at both the on and the off call, so a rewrite of the notice during
    // the copy would be caught, not just its removal.
    windows.setArchivingInProgress = [&](bool on) {
        events << QStringLiteral("archiving %1").arg(on);
        EXPECT_EQ(a.readFile(s.paths.ArchvngNtcPath), ours);
    };
    copy(false);
    EXPECT_FALSE(QFile::exists(s.paths.ArchvngNtcPath));
    EXPECT_EQ(events.last(), "banner removed");
    EXPECT_TRUE(events.contains("archiving 0"));

    // The hook compares against this station's bytes and would fail once another station's notice
    // lies at the same path, so the second run goes without it.
    windows.setArchivingInProgress = {};
    b.station().local.StationName = "Bob Jones";
    PostArchivingNotice(b.station());
    copy(false);
    EXPECT_TRUE(QFile::exists(s.paths.ArchvngNtcPath));
}

// Another station's notice out of reach at the look and back by the post: taken for
// none, this station's notice was written over it (and withdrawn at the end) while the
// other station was at work. The copy fails instead, logged, and the notice stays.
TEST_F(CstmrDbaseCopy, ANoticeOutOfReachAtTheLookIsNeverPostedOver)
{
    b.station().local.StationName = "Bob Jones";
    PostArchivingNotice(b.station());
    const QByteArray theirs = a.readFile(a.station().paths.ArchvngNtcPath);
    FailingServer server(a.netDataFolder());
    bool looked = false;
    server.downFor = [&](FileCall call, const QString& path) {
        if (call != FileCall::Look || !path.endsWith(QLatin1String("/Archvng.Ntc"), Qt::CaseInsensitive) || looked)
            return false;
        // The assignment yields true, so the first look at the notice fails and, with looked now
        // set, later calls go through. The outage is therefore over by the time a post could be
        // made.
        return looked = true;
    };
    copy(false);
    EXPECT_TRUE(looked);
    EXPECT_EQ(a.readFile(a.station().paths.ArchvngNtcPath), theirs);
    EXPECT_EQ(errorLog, "UpdatingOthers-InSub:::  Error # 57 (Device I/O error)\r\n");
    EXPECT_TRUE(successes.isEmpty());
    EXPECT_TRUE(a.station().catalogue.isOpen(cstmrdbs::CstmrDbs));
}

TEST_F(CstmrDbaseCopy, AFailureOutsideTheTargetsGoesToTheLogOrItsBox)
{
    // With the shared data folder gone the copy fails before any target is listed. Report false
    // sends the error to the log, report true to a dialog with the log left empty.
    QDir(a.netDataFolder()).removeRecursively();
    copy(false);
    EXPECT_TRUE(errorLog.startsWith("UpdatingOthers-InSub:::  Error # ")) << errorLog.toStdString();
    EXPECT_TRUE(errorLog.endsWith(")\r\n"));
    EXPECT_TRUE(successes.isEmpty());
    EXPECT_TRUE(a.station().catalogue.isOpen(cstmrdbs::CstmrDbs));

    // Cleared because the second run is judged by the log staying empty.
    errorLog.clear();
    a.dialogs.answer(Answer::Ok, "while attempting to update other stations");
    copy(true);
    EXPECT_EQ(a.dialogs.transcript().last().title, "Update to others failed");
    EXPECT_TRUE(errorLog.isEmpty());
    EXPECT_EQ(events.last(), "banner removed");
}

} // namespace
} // namespace wf::test
