/*
 * Checks how one station copies a whole set of files onto another station's drive, and the
 * archiving notice and remembered backup place that go with it. StationDrives gives the drives,
 * CompareStamps judges a drive's set against this station's, CopyItems lists the files and CopySet
 * puts them in place. The stations are real folders in one process with their own lock tables, so
 * a test can let one hold a file while the other copies. Much of the checking is about stops and
 * refusals: the set must end up wholly old or wholly new, with no temporaries left.
 */
#include "startup/copyupdates.h"

#include "core/errors.h"
#include "core/filelock.h"
#include "core/fileset.h"
#include "core/station.h"
#include "support/test_station.h"
#include "copyupdates_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace wf::test {
namespace {

TEST_F(CopyUpdatesTest, OnlyDrivesOfListedStationsAreOffered)
{
    // The drive I: is mounted and has a readable settings file, but its station name is not among
    // the three in StationNames, so it must be left out. H: is still offered although its settings
    // say "Cy Moss 2" and the list says "Cy Moss".
    TestStation stranger{a};
    stranger.writeFile("local/LclData/LclSttng", "F:\r\nx\r\nZed Unknown\r\n 0 \r\n");
    a.station().config.driveMounts.insert("I:", stranger.localRoot());
    QStringList letters;
    for (const StationDrive& d : StationDrives(a.station()))
        letters << d.letter;
    EXPECT_EQ(letters, (QStringList{"C:", "G:", "H:"}));
}

TEST_F(CopyUpdatesTest, ComparisonOfStamps)
{
    Station& s = a.station();
    // C: is mounted at this station's root, where the fixture puts no set under wf/CstmrDbs. The
    // missing files are reported ahead of the refusal to copy to one's own drive.
    EXPECT_EQ(CompareStamps(s, CopyMode::CstmrDbase, drive("C:")).kind, StampComparison::NoFiles);

    const StampComparison older = CompareStamps(s, CopyMode::CstmrDbase, drive("G:"));
    EXPECT_EQ(older.kind, StampComparison::Older);
    EXPECT_EQ(older.text, "Drive G: shows CustomerDbase files that were last updated on 4/14/2026 9:30:00 AM, "
                          "compared to your local drive C:, which was just updated at 4/15/2026 9:30:00 AM.");

    EXPECT_EQ(CompareStamps(s, CopyMode::CstmrDbase, drive("H:")).text,
              "Sorry, drive H: does not even show that it has CstmrDbase files.  Perhaps this is not a drive from "
              "which Wrenfield operates.");

    // Restamping CstmrDbs alone is enough for Same, though the other four files of the set stay a
    // day older.
    stamp(b.cstmrDbaseFolder() + "/CstmrDbs", now);
    const StampComparison same = CompareStamps(s, CopyMode::CstmrDbase, drive("G:"));
    EXPECT_EQ(same.kind, StampComparison::Same);
    EXPECT_TRUE(same.text.contains("having the same update stamp as your own drive C:, 4/15/2026 9:30:00 AM."));

    // One minute ahead, 9:31 against 9:30, already counts as Newer.
    stamp(b.cstmrDbaseFolder() + "/CstmrDbs", now.addSecs(60));
    const StampComparison newer = CompareStamps(s, CopyMode::CstmrDbase, drive("G:"));
    EXPECT_EQ(newer.kind, StampComparison::Newer);
    EXPECT_TRUE(newer.text.endsWith("Better consult with the Sysop."));
}

TEST_F(CopyUpdatesTest, OwnDriveIsRefused)
{
    // Without these files the answer for C: would be NoFiles, as in ComparisonOfStamps, and the
    // refusal would not be reached.
    for (const QString& name : CstmrDbsNames)
        a.writeFile("wf/CstmrDbs/" + name, "x");
    EXPECT_EQ(CompareStamps(a.station(), CopyMode::CstmrDbase, drive("C:")).text, "Can't copy to your own drive.");
}

TEST_F(CopyUpdatesTest, CopyReplacesTheWholeSetKeepingTheTime)
{
    const QList<CopyItem> items = CopyItems(a.station(), CopyMode::CstmrDbase, drive("G:"));
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0].shown, "G:\\WF\\CstmrDbs\\CstmrDbs");
    CopySet(a.station(), items);
    for (const QString& name : CstmrDbsNames) {
        EXPECT_EQ(b.readFile(b.cstmrDbaseFolder() + "/" + name), "new " + name.toLatin1());
        // The copy must carry the source's modification time over. CompareStamps goes by these
        // times, so a copy stamped with the time of copying would not compare as Same below.
        EXPECT_EQ(QFileInfo(b.cstmrDbaseFolder() + "/" + name).lastModified(), now);
    }
    EXPECT_EQ(CompareStamps(a.station(), CopyMode::CstmrDbase, drive("G:")).kind, StampComparison::Same);
    EXPECT_EQ(QDir(b.cstmrDbaseFolder()).entryList(QDir::Files | QDir::Hidden).size(), 5 + 5);  // files and sidecars
}

TEST_F(CopyUpdatesTest, AFailureAfterTwoFilesLeavesTheOldSet)
{
    const QList<CopyItem> items = CopyItems(a.station(), CopyMode::CstmrDbase, drive("G:"));
    // The callback gets the zero-based index of an item, so i == 2 fails at the third file,
    // CmbAdNdx, with CstmrDbs and CmbNmNdx already behind it. Those two must still read as old
    // afterwards.
    EXPECT_THROW(CopySet(a.station(), items,
                         [](int i) {
                             if (i == 2)
                                 throw FileError(err::DeviceIoError, "CmbAdNdx");
                         }),
                 FileError);
    for (const QString& name : CstmrDbsNames)
        EXPECT_EQ(b.readFile(b.cstmrDbaseFolder() + "/" + name), "old " + name.toLatin1());
    // The temporaries have names such as .CstmrDbs.copy; the leading dot makes them hidden files,
    // which entryList leaves out unless QDir::Hidden is given.
    for (const QString& entry : QDir(b.cstmrDbaseFolder()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(entry.endsWith(".copy")) << entry.toStdString();
}

// A copying station stopped after two of its five renames: the list of renames it left
// lets the next open of the set finish them, unless a copy still holds the files.
TEST_F(CopyUpdatesTest, AStopBetweenTheRenamesIsFinishedByTheNextOpenOfTheSet)
{
    const QString folder = b.cstmrDbaseFolder();
    // Now CstmrDbs and CmbNmNdx are new, while CmbAdNdx, CmbTlNdx and InvNdx are old with their
    // temporaries beside them.
    leaveCopyStoppedBetweenRenames(folder, CstmrDbsNames, setContents("new"), 2);

    const QString held = folder + "/CmbTlNdx";
    {
        ExclusiveWriteSection copying(a.station(), held);
        // With a file of the set held elsewhere this must return without throwing and keep the
        // list of renames, so that a later open can still finish the work.
        FinishInterruptedFileSet(b.station(), folder);
        EXPECT_EQ(b.readFile(held), "old CmbTlNdx");
        EXPECT_TRUE(QFile::exists(FileSetJournalPath(folder)));
    }

    b.station().catalogue.OpenCstmrDbaseFiles();
    b.station().catalogue.closeAll();
    for (const QString& name : CstmrDbsNames)
        EXPECT_EQ(b.readFile(folder + "/" + name), "new " + name.toLatin1()) << name.toStdString();
    EXPECT_FALSE(QFile::exists(FileSetJournalPath(folder)));
    for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(entry.endsWith(".copy")) << entry.toStdString();
}

// A copy into a folder where another copy stopped between its renames finishes that
// one only while it holds every file of the set: a station holding one file could
// otherwise rename over a file another station holds, or the temporary it is writing.
TEST_F(CopyUpdatesTest, AStoppedCopyIsFinishedOnlyByACopyHoldingEveryFile)
{
    const QString folder = b.cstmrDbaseFolder();
    leaveCopyStoppedBetweenRenames(folder, CstmrDbsNames, setContents("new"), 2);
    // In the order the builders put the files in place, CstmrDbs fourth.
    const QList<CopyItem> all = CopyItems(a.station(), CopyMode::CstmrDbase, drive("G:"));
    // The held CstmrDbs now comes after CmbNmNdx, CmbAdNdx and CmbTlNdx. A copy that finished the
    // stopped one as soon as it held some of the files would show here, by turning CmbAdNdx or
    // CmbTlNdx new.
    const QList<CopyItem> items = {all[1], all[2], all[3], all[0], all[4]};
    {
        ExclusiveWriteSection reading(b.station(), folder + "/CstmrDbs");
        EXPECT_THROW(CopySet(a.station(), items), FileError);
        EXPECT_EQ(b.readFile(folder + "/CmbAdNdx"), "old CmbAdNdx");
        EXPECT_EQ(b.readFile(folder + "/CmbTlNdx"), "old CmbTlNdx");
        EXPECT_TRUE(QFile::exists(FileSetJournalPath(folder)));
    }
    CopySet(a.station(), items);
    for (const QString& name : CstmrDbsNames)
        EXPECT_EQ(b.readFile(folder + "/" + name), "new " + name.toLatin1()) << name.toStdString();
    // The contents cannot tell the finished copy from the fresh one, since both write "new
    // <name>"; the missing list of renames shows that the stopped copy was settled.
    EXPECT_FALSE(QFile::exists(FileSetJournalPath(folder)));
}

TEST_F(CopyUpdatesTest, AFileTheStationHoldsOpenIsPermissionDenied)
{
    const QList<CopyItem> items = CopyItems(a.station(), CopyMode::CstmrDbase, drive("G:"));
    const QString held = b.cstmrDbaseFolder() + "/CmbTlNdx";
    // A shared lock, as a reader takes, is enough to refuse the copy. acquire gives 0 on success,
    // and the lock has to be released by hand in the same mode.
    ASSERT_EQ(b.station().locks.acquire(held, LockMode::Shared), 0);
    try {
        CopySet(a.station(), items);
        ADD_FAILURE() << "copied over a file its station holds open";
    } catch (const FileError& e) {
        EXPECT_EQ(e.number(), err::PermissionDenied);
    }
    b.station().locks.release(held, LockMode::Shared);
    // CstmrDbs is the first item and was free, yet it stays old: one held file keeps the whole set
    // from being replaced.
    EXPECT_EQ(b.readFile(b.cstmrDbaseFolder() + "/CstmrDbs"), "old CstmrDbs");
}

TEST_F(CopyUpdatesTest, CityListGoesUnderTheStreetListsName)
{
    a.writeFile("install/TEST.str", "streets");
    a.writeFile("install/TEST.cty", "cities");
    // The fixture resolved the paths before the two lists existed, so they are resolved again for
    // CopyItems to find them.
    a.station().resolveFoldersAndPaths();
    b.writeFile("local/TEST.str", "old streets");
    const QList<CopyItem> items = CopyItems(a.station(), CopyMode::StreetListPlus, drive("G:"));
    ASSERT_EQ(items.size(), 2);
    CopySet(a.station(), items);
    EXPECT_EQ(b.readFile(b.localRoot() + "/TEST.str"), "streets");
    // The other station had no TEST.cty before, so the copy has to create a file here as well as
    // replace one.
    EXPECT_EQ(b.readFile(b.localRoot() + "/TEST.cty"), "cities");
}

TEST_F(CopyUpdatesTest, NoticeIsWithdrawnOnlyWhenOurs)
{
    Station& s = a.station();
    PostArchivingNotice(s);
    EXPECT_TRUE(a.readFile(s.paths.ArchvngNtcPath).startsWith("Ann Lee\r\n"));
    EXPECT_TRUE(WithdrawOwnArchivingNotice(s));
    EXPECT_FALSE(QFile::exists(s.paths.ArchvngNtcPath));

    b.station().local.StationName = "Bob Jones";
    PostArchivingNotice(b.station());
    // Both stations share one notice path. The notice now begins with Bob Jones, so Ann Lee's
    // station gets false and leaves the file alone.
    EXPECT_FALSE(WithdrawOwnArchivingNotice(s));
    EXPECT_TRUE(QFile::exists(s.paths.ArchvngNtcPath));
}

// The withdrawal reads and removes under the notice's write section: while another
// station holds it (posting its own notice), nothing is removed.
TEST_F(CopyUpdatesTest, ANoticeIsNeverWithdrawnWhileAnotherStationWritesIt)
{
    Station& s = a.station();
    PostArchivingNotice(s);
    {
        ExclusiveWriteSection posting(b.station(), b.station().paths.ArchvngNtcPath);
        try {
            WithdrawOwnArchivingNotice(s);
            ADD_FAILURE() << "withdrawn through another station's write";
        } catch (const FileError& e) {
            EXPECT_EQ(e.number(), err::PermissionDenied);
        }
        EXPECT_TRUE(QFile::exists(s.paths.ArchvngNtcPath));
    }
    // The notice was this station's own all along; once the other station's section has ended, the
    // same call succeeds.
    EXPECT_TRUE(WithdrawOwnArchivingNotice(s));
    EXPECT_FALSE(QFile::exists(s.paths.ArchvngNtcPath));
}

TEST_F(CopyUpdatesTest, BackupFolderChecksAndLocation)
{
    const QString backups = a.serverRoot() + "/Wf/Backups";
    QDir().mkpath(backups + "/Empty");
    a.writeFile("server/Wf/Backups/Day1/NetSttng", "x\r\n");
    EXPECT_TRUE(BackupFolderProblem(backups).startsWith("You must select one of the categorizational sub-folders"));
    EXPECT_TRUE(BackupFolderProblem(backups + "/Empty").startsWith("It does not appear you've selected a folder"));
    // An empty text means the folder is acceptable. Day1 differs from Empty in holding a NetSttng
    // file.
    EXPECT_EQ(BackupFolderProblem(backups + "/Day1"), "");

    EXPECT_EQ(ReadBackupLocation(a.station()), "");
    WriteBackupLocation(a.station(), backups + "/Day1/");
    // The place is stored without its trailing slash, in quotes and ended by CRLF; reading gives
    // it back without the quotes.
    EXPECT_EQ(a.readFile(a.localDataFolder() + "/bckuploc"), "\"" + (backups + "/Day1").toLatin1() + "\"\r\n");
    EXPECT_EQ(ReadBackupLocation(a.station()), backups + "/Day1");

    // A damaged line is no remembered place rather than a broken path.
    a.writeFile(a.localDataFolder() + "/bckuploc", QByteArray("\"F:\\Wf\\Bac\0kups\"\r\n", 18));
    // The explicit length of 18 keeps the NUL and what follows it in the array; taken as a plain C
    // string the line would end after its first 10 characters, at "Bac".
    EXPECT_EQ(ReadBackupLocation(a.station()), "");
}

} // namespace
} // namespace wf::test
