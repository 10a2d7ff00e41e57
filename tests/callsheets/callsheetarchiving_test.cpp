/*
 * Runs the archiving of call sheets from the keyboard, the menu and the nightly step, and checks
 * the outcome on disk and on screen. The fixture writes a file of eight slots, opens the station's
 * windows over it and starts the timers. A test then queues answers for the boxes it expects,
 * starts a run and compares the file, the page and the timers with what should be left. Answers
 * have to be queued before the key or call that raises the box, and a pending() of zero shows that
 * they were used up.
 */
#include "callsheet_fixture.h"

#include "callsheets/callsheetarchiverun.h"
#include "callsheets/ui/callsheetarchiving.h"
#include "callsheets/ui/callsheetrefresh.h"
#include "core/filelock.h"
#include "program/ui/autoarchivelink.h"
#include "program/ui/maintimers.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

namespace wf {
namespace {

using test::CallsheetStation;
using test::TestStation;

// Builds a sheet that differs from a plain named one just in its origin time, converted to the
// stored form, so a test can choose how old a WipAlert is.
CallsheetRecord notice(const QString& name, const QDateTime& origin)
{
    CallsheetRecord r = test::namedSheet(name);
    r.OriginTime = toStoredDate(origin);
    return r;
}

// This station (desk 1) with its windows and timers over a file of eight sheets: two
// finished, two WipAlerts of yesterday, four Current.
class ArchiveFromTheWindowsTest : public ::testing::Test {
protected:
    // The file is on disk before the windows are installed over it, and the timers go in after
    // install() because they are handed *here.main.
    void SetUp() override
    {
        const QDateTime yesterday = TestStation::startMoment().addDays(-1);
        test::writeCallsheetFile(ts, {test::namedSheet(QStringLiteral("ONE")),
                                      test::namedSheet(QStringLiteral("DONE A"), 1, QStringLiteral("5")),
                                      notice(QStringLiteral("WipAlert: 1001"), yesterday),
                                      test::namedSheet(QStringLiteral("TWO")),
                                      notice(QStringLiteral("WipAlert: 1002"), yesterday),
                                      test::namedSheet(QStringLiteral("DONE B"), 1, QStringLiteral("4")),
                                      test::namedSheet(QStringLiteral("THREE")),
                                      test::namedSheet(QStringLiteral("FOUR"))});
        here.install();
        timers = &InstallMainTimers(*here.main, ts.station(), TimerDrive::Ticks);
        // The timers' clock is pinned to the moment that yesterday was reckoned from, so timers
        // and notices agree on the date whatever day the test is run.
        timers->realNow = [] { return TestStation::startMoment(); };
        timers->EnableMainTimers(true);
    }
    const DataFilePaths& paths() { return ts.station().paths; }
    // Reads the customer names from disk, not from the windows. The file size gives the number of
    // slots, counted from 1, so a file that was not shortened shows up as extra entries.
    QStringList names()
    {
        QStringList found;
        const int count = CountCallsheetSlots(QFileInfo(paths().CllShtFlPath).size());
        for (int n = 1; n <= count; ++n)
            found.append(test::readSlot(ts.station(), n).CustomerName);
        return found;
    }
    // The state after a full run over the file from SetUp: the two finished sheets and the two old
    // notices are gone, and the other four have moved up in their old order. Both timers must be
    // running again.
    void expectArchived()
    {
        EXPECT_EQ(names(), (QStringList{"ONE", "TWO", "THREE", "FOUR"}));
        EXPECT_EQ(QFileInfo(paths().CllshtLgArcPath).size(), 8);
        // Four sheets fill slots 1 to 4, so the page shown begins at 5, the first slot past the
        // last sheet.
        EXPECT_EQ(here.set->page.PageFirstSheet, 5);
        EXPECT_EQ(here.set->page.CallsheetCount, 4);
        EXPECT_TRUE(timers->isEnabled(MainTimers::Timer1));
        EXPECT_TRUE(timers->isEnabled(MainTimers::Timer2));
        EXPECT_EQ(ts.dialogs.pending(), 0);
    }

    // Declared before here, which is built from it. Members are destroyed in reverse order, so the
    // station outlives its windows.
    TestStation ts;
    CallsheetStation here{ts};
    // Set in SetUp to the object that InstallMainTimers returns by reference; the fixture never
    // deletes it.
    MainTimers* timers = nullptr;
};

TEST_F(ArchiveFromTheWindowsTest, AltAAsksArchivesShowsTheLastPageAndCountsTheOldNotices)
{
    bool timersOffDuringRun = false;
    // The hook runs as the catalogue closes a file, which gives a look into the middle of the run:
    // both timers have to be off when the archive file closes. Returning 0 reports no fault.
    ts.station().catalogue.closeFault = [&](int number) {
        if (number == callsheetarchive::ArchiveFileNumber)
            timersOffDuringRun = !timers->isEnabled(MainTimers::Timer1) && !timers->isEnabled(MainTimers::Timer2);
        return 0;
    };
    // Queued in the order the boxes come up, each with a piece of the text expected: first the
    // question, then the count of old notices, which is 2 for the two of yesterday.
    ts.dialogs.answer(Answer::Ok, QStringLiteral("moves completed CallSheets into the archive"));
    ts.dialogs.answer(Answer::Ok, QStringLiteral("Found -2- OLD WipAlerts"));
    here.use(1);
    here.press(Qt::Key_A, Qt::AltModifier);
    // The hook refers to a local of this test, so it has to go before the body ends; the station
    // lives on until the fixture is torn down.
    ts.station().catalogue.closeFault = nullptr;

    expectArchived();
    EXPECT_TRUE(timersOffDuringRun);
    // value() yields a default entry if fewer boxes were shown, so a missing box fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(ts.dialogs.transcript().value(0).title, ArchiveConfirmTitle);
    EXPECT_EQ(ts.dialogs.transcript().value(1).title, OldNoticesTitle);
}

// From the menu a help box comes ahead of the question, so three answers are queued where Alt-A
// needs two.
TEST_F(ArchiveFromTheWindowsTest, TheMenuItemShowsItsHelpFirstAndTheNightlyRunAsksNothing)
{
    ts.dialogs.answer(Answer::Ok, QStringLiteral("keep one's workspace uncluttered"));
    ts.dialogs.answer(Answer::Ok, QStringLiteral("moves completed CallSheets into the archive"));
    ts.dialogs.answer(Answer::Ok, QStringLiteral("Found -2-"));
    QAction* item = here.main->menuItem(QStringLiteral("mnuARcCllshts"));
    // The test has to stop here on failure: a null item would be dereferenced below, and
    // triggering a disabled action does nothing.
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    expectArchived();

    // The nightly run's step: the same run again with nothing shown, the timers on again
    // and the page on the last sheets.
    ts.dialogs.clear();
    test::writeCallsheetFile(ts, {notice(QStringLiteral("WipAlert: 1003"), TestStation::startMoment().addDays(-2)),
                                  test::namedSheet(QStringLiteral("ONE"))});
    // The step is called directly here, not through the timers, so the flag is set by hand.
    timers->ArchivingInProgress = true;
    AutoArchiveEntriesOf(*here.main, ts.station()).archiveCallsheets();
    EXPECT_TRUE(ts.dialogs.transcript().isEmpty()) << ts.dialogs.lastText().toStdString();
    // The notice in slot 1 goes and ONE moves up from slot 2, which leaves a count of 1.
    EXPECT_EQ(names(), QStringList{"ONE"});
    EXPECT_EQ(here.set->page.CallsheetCount, 1);
    EXPECT_TRUE(timers->isEnabled(MainTimers::Timer1));
    EXPECT_TRUE(timers->ScheduleArchiveNote.isEmpty()) << timers->ScheduleArchiveNote.toStdString();
}

// The nightly step goes through no save of the clerk's: an edit still unsaved after its
// wait keeps its sheet and leaves the archiving for the next run, and what the run
// would have shown goes into the report, nothing into a box.
TEST_F(ArchiveFromTheWindowsTest, TheNightlyStepSavesNoEditAndReportsWhatItWouldHaveShown)
{
    timers->ArchivingInProgress = true;
    const AutoArchiveEntries nightly = AutoArchiveEntriesOf(*here.main, ts.station());
    // These bytes serve both halves of the test, as neither run may change the file.
    const QByteArray before = ts.readFile(paths().CllShtFlPath);
    here.use(1);
    here.type(1, 1, QStringLiteral("9 OAK"));
    ASSERT_TRUE(here.set->page.CallsheetEdited);
    // The edit's save would be refused with a box.
    ts.station().BackupViewMode = true;
    nightly.archiveCallsheets();
    ts.station().BackupViewMode = false;
    // An attempted save would have raised a box, so an empty transcript shows that none was tried.
    EXPECT_TRUE(ts.dialogs.transcript().isEmpty()) << ts.dialogs.lastText().toStdString();
    EXPECT_TRUE(ts.readFile(paths().CllShtFlPath) == before);
    EXPECT_EQ(here.w(1).txtBox[1]->text(), QStringLiteral("9 OAK"));
    EXPECT_TRUE(here.set->page.CallsheetEdited);
    EXPECT_EQ(timers->ScheduleArchiveNote, CallsheetArchiveStepWithin + QStringLiteral("the Callsheets were not "
                                                                                       "archived, as an edit was "
                                                                                       "pending in a call sheet.\r\n"));
    EXPECT_TRUE(timers->isEnabled(MainTimers::Timer1));

    // Dropping the flag and loading the page again discards the typed address, so the second run
    // is not held up by a pending edit.
    here.set->page.CallsheetEdited = false;
    here.set->LoadCallsheetPage(false);
    timers->ScheduleArchiveNote.clear();
    // mkpath creates the parents too, so the backup file's own path becomes a directory. The
    // backup cannot be written there, and the run has to give up with the call sheet file
    // unchanged.
    ASSERT_TRUE(QDir().mkpath(paths().CllShtFlBakPath + QStringLiteral("/x")));
    nightly.archiveCallsheets();
    EXPECT_TRUE(ts.dialogs.transcript().isEmpty()) << ts.dialogs.lastText().toStdString();
    EXPECT_TRUE(ts.readFile(paths().CllShtFlPath) == before);
    EXPECT_TRUE(timers->ScheduleArchiveNote.startsWith(CallsheetArchiveStepWithin))
        << timers->ScheduleArchiveNote.toStdString();
    // The report names the path with the platform's own separators, so the expected path is
    // converted the same way.
    EXPECT_TRUE(timers->ScheduleArchiveNote.contains(QDir::toNativeSeparators(paths().CllShtFlBakPath)))
        << timers->ScheduleArchiveNote.toStdString();
    EXPECT_TRUE(timers->ScheduleArchiveNote.endsWith(QStringLiteral("\r\n")));
    EXPECT_TRUE(timers->isEnabled(MainTimers::Timer1));
}

// One answer is enough, since no count of old notices follows a Cancel.
TEST_F(ArchiveFromTheWindowsTest, CancelTouchesNoFileNotEvenTheBackup)
{
    const QByteArray before = ts.readFile(paths().CllShtFlPath);
    ts.dialogs.answer(Answer::Cancel, QStringLiteral("moves completed CallSheets into the archive"));
    here.use(1);
    here.press(Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(ts.readFile(paths().CllShtFlPath) == before);
    for (const QString& path : {paths().CllShtFlBakPath, paths().CllShtFlTmpPath, paths().CllShtFlArcPath,
                                paths().CllshtLgArcPath})
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

// THREE starts in slot 7. The sheets in slots 2, 3, 5 and 6 are removed ahead of it, so it ends in
// slot 3. An edit written by its old number after the run would miss the sheet, so the address in
// slot 3 shows that the save came first.
TEST_F(ArchiveFromTheWindowsTest, AnEditInUseIsSavedIntoItsSheetBeforeTheSheetsAreRenumbered)
{
    // Window k shows sheet PageFirstSheet + k - 1, so from 5 the third window holds sheet 7.
    here.set->page.PageFirstSheet = 5;
    here.set->LoadCallsheetPage(false);
    here.use(3);  // sheet 7, THREE
    here.type(3, 1, QStringLiteral("9 OAK"));
    ts.dialogs.answer(Answer::Ok, QStringLiteral("moves completed CallSheets into the archive"));
    ts.dialogs.answer(Answer::Ok, QStringLiteral("Found -2-"));
    here.press(Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(test::readSlot(ts.station(), 3).CustomerName, QStringLiteral("THREE"));
    EXPECT_EQ(test::readSlot(ts.station(), 3).CustomerAddress, QStringLiteral("9 OAK"));
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

// The page is reloaded only after a run: Cancel at the question, from Alt-A or from
// the menu, and a save of the edit that fails leave the typed call on screen.
TEST_F(ArchiveFromTheWindowsTest, WithoutARunTheEditStaysOnScreen)
{
    const struct {
        const char* what;
        bool fromMenu;
        bool saveRefused;
    } cases[] = {
        {"Alt-A, Cancel", false, false},
        {"menu, Cancel", true, false},
        {"Alt-A, the save refused", false, true},
    };
    // Taken once for the whole table, since none of the cases may change the file.
    const QByteArray before = ts.readFile(paths().CllShtFlPath);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        here.set->page.PageFirstSheet = 1;
        here.set->LoadCallsheetPage(false);
        here.use(1);
        here.type(1, 1, QStringLiteral("9 OAK"));
        ts.station().BackupViewMode = c.saveRefused;
        if (c.fromMenu)
            ts.dialogs.answer(Answer::Ok, QStringLiteral("keep one's workspace uncluttered"));
        // The refused save is reached only past the question, so that case answers Ok and expects
        // a second box; the other two stop at Cancel.
        ts.dialogs.answer(c.saveRefused ? Answer::Ok : Answer::Cancel,
                          QStringLiteral("moves completed CallSheets into the archive"));
        if (c.saveRefused)
            ts.dialogs.answer(Answer::Ok, QStringLiteral("Backup view is on"));
        if (c.fromMenu)
            here.main->menuItem(QStringLiteral("mnuARcCllshts"))->trigger();
        else
            here.press(Qt::Key_A, Qt::AltModifier);
        // Lets queued events run first, so a page reload that was merely posted would be caught by
        // the checks below.
        QApplication::processEvents();
        ts.station().BackupViewMode = false;
        EXPECT_EQ(ts.dialogs.pending(), 0);
        EXPECT_EQ(here.w(1).txtBox[1]->text(), QStringLiteral("9 OAK"));
        EXPECT_EQ(here.w(1).txtBox[0]->text(), QStringLiteral("ONE"));
        EXPECT_TRUE(here.set->page.CallsheetEdited);
        EXPECT_TRUE(ts.readFile(paths().CllShtFlPath) == before);
        // Leaves no edit pending when the next case loads its page.
        here.set->page.CallsheetEdited = false;
    }
}

// Two stations work on the same files. The second must be kept out while the first archives, and
// afterwards must find its way in the shortened file.
TEST_F(ArchiveFromTheWindowsTest, AnotherStationIsRefusedDuringTheRunThenSavesIntoTheRenumberedFileAndReloads)
{
    TestStation otherTs(ts);
    CallsheetStation other(otherTs);
    other.install();
    other.set->page.PageFirstSheet = 5;
    other.set->LoadCallsheetPage(false);
    Station& b = otherTs.station();

    bool refused = false;
    // Tried at each close of the call sheet file until it has succeeded once: the other station
    // must fail to get the write lock and, tested only then, must fail to open the file as well.
    ts.station().catalogue.closeFault = [&](int number) {
        if (number == callsheetfile::FileNumber && !refused)
            refused = !ExclusiveWriteSection::tryTake(b, paths().CllShtFlPath).has_value()
                      && b.catalogue.tryOpenGroup(OpenGroup::Callsheet, false) != 0;
        return 0;
    };
    ts.dialogs.answer(Answer::Ok, QStringLiteral("moves completed CallSheets into the archive"));
    ts.dialogs.answer(Answer::Ok, QStringLiteral("Found -2-"));
    ArchiveCallsheets(*here.set);
    ts.station().catalogue.closeFault = nullptr;
    EXPECT_TRUE(refused);

    // The other page began at 5, where no sheet is left, so the refresh takes it back to 1.
    UpDateCllshtDsply(*other.set, false);
    EXPECT_EQ(other.set->page.PageFirstSheet, 1);
    EXPECT_EQ(other.w(1).txtBox[0]->text(), QStringLiteral("ONE"));

    b.catalogue.OpenCallsheetFile(true);
    // Goes in as 0 and comes back as the slot used: four sheets are left, so the new one lands in
    // 5.
    int n = 0;
    EXPECT_TRUE(WriteCllshtInfo(b, n, test::namedSheet(QStringLiteral("AFTER"), 2)));
    b.catalogue.CloseCallsheetFile();
    EXPECT_EQ(n, 5);
    EXPECT_EQ(names(), (QStringList{"ONE", "TWO", "THREE", "FOUR", "AFTER"}));
}

} // namespace
} // namespace wf
