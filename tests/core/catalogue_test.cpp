/*
 * Exercises the catalogue of numbered data files against real files on disk: opening by group,
 * reading, writing, closing, locking between stations, and what happens when an open fails. A
 * table of groups and a table of file rows supply the numbers, paths, access kinds and record
 * lengths that the tests loop over. Waiting is counted in ticks by the test station, and its tick
 * callback lets a test change the disk in the middle of a retry. Dialog answers are queued before
 * the call that asks for them, and the transcript is checked afterwards. Tests involving a lock
 * use a second station built from the first.
 */
#include "core/catalogue.h"

#include "core/errors.h"
#include "core/filenames.h"
#include "core/station.h"
#include "support/test_station.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace wf {
namespace {

using test::TestStation;

// The create, write and read-back test walks this list, so a group left out of it gets no such
// check.
const OpenGroup everyGroup[] = {
    OpenGroup::Callsheet, OpenGroup::QuickEntries, OpenGroup::InvoiceLog, OpenGroup::CallsheetArchive,
    OpenGroup::CallsheetTemp, OpenGroup::SalesJournal, OpenGroup::ARFiles, OpenGroup::QuickEntriesTemp,
    OpenGroup::ApplicationsJournal, OpenGroup::JobsCurrent, OpenGroup::JobsCurrentAuxiliary,
    OpenGroup::PartsAuxiliary, OpenGroup::StockList, OpenGroup::StreetList, OpenGroup::ScheduleList,
    OpenGroup::ScheduleListAuxiliary, OpenGroup::FundsJournal, OpenGroup::PartsCatalog, OpenGroup::JbsCrtdQtyInput,
    OpenGroup::JbsCrtdQtyOutput, OpenGroup::CstmrDbase, OpenGroup::CstmrDbaseSorting, OpenGroup::SupplierList,
    OpenGroup::Inventory, OpenGroup::Department, OpenGroup::BlackList,
};

// Gives each file number its own starting letter, so content landing in the wrong file shows up.
// Number 10 starts at 'K' and runs on to 'Z', then wraps to 'A'. No byte is zero, which keeps a
// pattern distinct from a zero-filled gap.
QByteArray patternOf(int number, int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char('A' + (number + i) % 26);
    return bytes;
}

// The references point into the test station, so it has to be declared, and therefore built,
// before them.
struct CatalogueTest : ::testing::Test {
    TestStation one;
    Station& station = one.station();
    Catalogue& cat = station.catalogue;
};

TEST_F(CatalogueTest, EveryFileOpensCreatedEmptyIsWrittenAndReadBackAndCloses)
{
    for (const OpenGroup group : everyGroup) {
        // The rule supplies both the procedure name for the failure trace and the numbers of the
        // files the group opens.
        const OpenRule& rule = openRule(group);
        SCOPED_TRACE(rule.procedure);
        if (group == OpenGroup::JbsCrtdQtyInput)
            continue;  // a missing text file is not created; covered with the output open
        cat.openGroup(group);
        for (const int number : rule.numbers) {
            const CatalogueFile* file = catalogueFile(number);
            ASSERT_NE(file, nullptr);
            ASSERT_TRUE(cat.isOpen(number)) << number;
            // The table row holds a pointer to a member of the paths structure, so one row yields
            // the right path for whichever station it is applied to.
            const QString path = station.paths.*(file->path);
            EXPECT_EQ(cat.pathOf(number), path);
            EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
            if (file->access == Access::Records) {
                // A count of 0 straight after the open shows that the file was created empty.
                EXPECT_EQ(cat.recordCount(number), 0);
                const QByteArray record = patternOf(number, file->recordLength);
                // Writing record 2 into an empty file skips record 1 on purpose. The skipped
                // record must read back as zeros, and the count becomes 2 although only one record
                // was put.
                cat.putRecord(number, 2, record);
                EXPECT_EQ(cat.getRecord(number, 2), record);
                EXPECT_EQ(cat.getRecord(number, 1), QByteArray(file->recordLength, '\0'));
                EXPECT_EQ(cat.recordCount(number), 2);
            } else if (file->access == Access::Bytes) {
                // Byte positions count from 1: ten characters at position 5 follow four filler
                // bytes, which makes the length 14. The read asks for 100 bytes and gets just the
                // 10 that remain before the end.
                cat.putBytes(number, 5, "call sheet");
                EXPECT_EQ(cat.getBytes(number, 5, 100), QByteArray("call sheet"));
                EXPECT_EQ(cat.lengthOf(number), 14);
            } else {
                // This line is read back through file 41 after the loop, once the output group has
                // left its text on disk.
                cat.printLine(number, QStringLiteral("12,3"));
            }
        }
        // The files are closed before the raw bytes are examined, so the comparison is with what
        // really reached the disk.
        for (const int number : rule.numbers)
            cat.close(number);
        for (const int number : rule.numbers) {
            EXPECT_FALSE(cat.isOpen(number));
            const CatalogueFile* file = catalogueFile(number);
            const QByteArray stored = one.readFile(station.paths.*(file->path));
            if (file->access == Access::Records) {
                // Skipping one record length leaves record 2, which must fill the rest of the file
                // exactly, with no bytes after it.
                EXPECT_EQ(stored.mid(file->recordLength), patternOf(number, file->recordLength));
            }
        }
    }
    // The input group was skipped in the loop because its file has to exist first; the output
    // group has since written it. The comma stays within the one line that is read.
    cat.OpenJbsCrtdQtyForInput();
    EXPECT_EQ(cat.lineInput(41), QStringLiteral("12,3"));
    EXPECT_TRUE(cat.atEnd(41));
    cat.CloseJbsCrtdQtyFile();
    // No tick may pass, which means that every open above succeeded at its first attempt.
    EXPECT_EQ(one.ticks.elapsedTicks(), 0);
}

// Closing is allowed for numbers that are not open, both singly and through a group's own
// procedure. It must also leave other groups alone, which is why file 10 is opened and then a
// different group is closed.
TEST_F(CatalogueTest, ClosingAnUnopenedNumberDoesNothing)
{
    cat.close(3);
    cat.CloseStockListFiles();
    cat.CloseInventoryFiles();
    cat.CloseApplicationsJournal();
    cat.OpenSalesJournalFile();
    cat.CloseARFiles();
    EXPECT_TRUE(cat.isOpen(10));
    EXPECT_TRUE(one.dialogs.transcript().isEmpty());
}

// A data file that cannot be opened: a folder stands where the file should be.
void block(const QString& path)
{
    // A regular file already at the path would make mkpath fail, so it goes first.
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
}
// rmdir removes only an empty folder, which is all that block() makes. As in block(), a failed
// ASSERT leaves just this helper and not the test that called it, and it requires the helper to
// return void.
void unblock(const QString& path)
{
    ASSERT_TRUE(QDir().rmdir(path)) << path.toStdString();
}

// Builds the full expected message from the error's description and the part that differs by file.
// Callers append the question to the rest where one is expected.
QString failureMessage(const QString& description, const QString& rest)
{
    return QStringLiteral("Wrenfield generated a -") + description +
           QStringLiteral("- error while attempting to open your ") + rest;
}

// How a retry case makes the open fail until it is released.
enum class Blocker { OtherStationsLock, FolderInTheWay, MissingTextFile };

// One group with one of its files made unopenable. The spacing is the number of ticks between
// attempts, and the ending serves both as the tail of the expected message and as the text queued
// with the Ok answer.
struct RetryCase {
    OpenGroup group;
    int blockedNumber;
    Blocker blocker;
    int spacing;
    const char* description;
    const char* ending;
};

// The rows mix spacings of 1, 2 and 3 ticks with the three ways of blocking, and each way gives
// its own error description. A missing file can block only the input group here, because opening
// the others creates the file.
const RetryCase retryCases[] = {
    {OpenGroup::SalesJournal, 10, Blocker::FolderInTheWay, 3, "Path/File access error", "SalesJournal File."},
    {OpenGroup::ScheduleList, 32, Blocker::OtherStationsLock, 1, "Permission denied", "ScheduleList File."},
    {OpenGroup::JobsCurrent, 19, Blocker::OtherStationsLock, 2, "Permission denied", "JobsCurrent file."},
    {OpenGroup::FundsJournal, 36, Blocker::OtherStationsLock, 3, "Permission denied", "FundsJournal Files."},
    {OpenGroup::CstmrDbase, 45, Blocker::FolderInTheWay, 3, "Path/File access error", "CstmrDbase Files."},
    {OpenGroup::JbsCrtdQtyInput, 41, Blocker::MissingTextFile, 3, "File not found", "JbsCrtdQty file for input."},
    {OpenGroup::StreetList, 30, Blocker::FolderInTheWay, 3, "Path/File access error", "StreetList Files."},
};

// The second station is built from the first, and the lock cases depend on both reaching the same
// data files.
struct RetryTest : CatalogueTest {
    TestStation two{one};
    Station& other = two.station();

    // Makes the open of the case's file fail until release() undoes it. The two switches must stay
    // matched, since a blocker left in place would spoil later cases that use the same file.
    void hold(const RetryCase& c)
    {
        const QString path = station.paths.*(catalogueFile(c.blockedNumber)->path);
        switch (c.blocker) {
        // The second argument asks for a locked open, which shuts the first station out.
        case Blocker::OtherStationsLock: other.catalogue.openGroup(c.group, true); break;
        case Blocker::FolderInTheWay: block(path); break;
        case Blocker::MissingTextFile: QFile::remove(path); break;
        }
    }
    void release(const RetryCase& c)
    {
        const QString path = station.paths.*(catalogueFile(c.blockedNumber)->path);
        switch (c.blocker) {
        case Blocker::OtherStationsLock: other.catalogue.close(c.blockedNumber); break;
        case Blocker::FolderInTheWay: unblock(path); break;
        // Any readable text will do to end the File not found error, as the input open needs only
        // that the file exists.
        case Blocker::MissingTextFile: one.writeFile(path, "1\r\n"); break;
        }
    }
};

// Eleven attempts have ten waits between them, so a spacing of 3 costs 30 ticks and a spacing of 1
// costs 10. With the main window not yet up, a spent series shows one message with an Ok button
// and ends the program.
TEST_F(RetryTest, ElevenAttemptsAtTheProceduresSpacingThenTheMessageAndTheEnd)
{
    for (const RetryCase& c : retryCases) {
        SCOPED_TRACE(openRule(c.group).procedure);
        hold(c);
        // The tick count runs on from case to case, so each case measures from its own start.
        const qint64 start = one.ticks.elapsedTicks();
        one.dialogs.answer(Answer::Ok, QString::fromLatin1(c.ending));
        EXPECT_THROW(cat.openGroup(c.group), ProgramEnded);
        EXPECT_EQ(one.ticks.elapsedTicks() - start, 10 * c.spacing);
        ASSERT_FALSE(one.dialogs.transcript().isEmpty());
        const DialogRequest& shown = one.dialogs.transcript().last();
        EXPECT_EQ(shown.text, failureMessage(QString::fromLatin1(c.description), QString::fromLatin1(c.ending)));
        EXPECT_EQ(shown.buttons, Buttons::Ok);
        EXPECT_EQ(shown.title, defaultDialogTitle());
        EXPECT_FALSE(cat.isOpen(c.blockedNumber));
        release(c);
        // The next case then starts with no file open, whatever this one left behind.
        cat.closeAll();
    }
}

TEST_F(RetryTest, ReleasedBeforeTheLastAttemptTheOpenSucceedsAtTheNextAttempt)
{
    for (const RetryCase& c : retryCases) {
        // Released during the first wait, and just before the eleventh attempt.
        for (const int releaseAfter : {1, 10 * c.spacing}) {
            SCOPED_TRACE(std::string(openRule(c.group).procedure) + " released at tick " +
                         std::to_string(releaseAfter));
            hold(c);
            const qint64 start = one.ticks.elapsedTicks();
            // The callback runs during the waits inside openGroup, which is the only moment a test
            // can free the file while the open is still retrying.
            one.ticks.onTick = [&](qint64 tick) {
                if (tick - start == releaseAfter)
                    release(c);
            };
            cat.openGroup(c.group);
            // The callback holds references to this pass's variables, so it is cleared before they
            // go out of scope.
            one.ticks.onTick = nullptr;
            const qint64 waited = one.ticks.elapsedTicks() - start;
            // Rounds the release up to the next attempt. With a spacing of 3, a release at tick 1
            // gives (1 + 2) / 3 * 3 = 3, and a release at tick 30 gives 32 / 3 * 3 = 30, so the
            // attempt at that very tick already succeeds.
            EXPECT_EQ(waited, (releaseAfter + c.spacing - 1) / c.spacing * c.spacing);
            EXPECT_TRUE(cat.isOpen(c.blockedNumber));
            cat.closeAll();
        }
    }
    EXPECT_TRUE(one.dialogs.transcript().isEmpty());
}

TEST_F(RetryTest, AGroupWhoseSecondFileFailsKeepsTheFirstOpenWhileItRetries)
{
    // Only the group's second file, number 14, is blocked; number 12 can open at once.
    block(station.paths.ArTmpPath);
    bool firstOpenDuringWait = false;
    // The first tick samples the state during the wait, with 12 open and 14 still shut. The folder
    // goes at tick 4, between two attempts, so the open completes at the next one, on tick 6.
    one.ticks.onTick = [&](qint64 tick) {
        if (tick == 1)
            firstOpenDuringWait = cat.isOpen(12) && !cat.isOpen(14);
        if (tick == 4)
            unblock(station.paths.ArTmpPath);
    };
    cat.OpenARFiles();
    EXPECT_TRUE(firstOpenDuringWait);
    EXPECT_TRUE(cat.isOpen(12));
    EXPECT_TRUE(cat.isOpen(14));
    EXPECT_EQ(one.ticks.elapsedTicks(), 6);
}

// This file has a longer series of its own: 102 attempts, one tick apart, make 101 ticks of
// waiting. When the cause is a lock, the message explains the likely reason and offers only an
// ending, not another try.
TEST_F(RetryTest, TheCallsheetFileTriesOneHundredAndTwoTimesThenExplainsALock)
{
    other.catalogue.OpenCallsheetFile(true);
    one.dialogs.answer(Answer::Ok, QStringLiteral("stalled"));
    EXPECT_THROW(cat.OpenCallsheetFile(false), ProgramEnded);
    EXPECT_EQ(one.ticks.elapsedTicks(), 101);
    EXPECT_EQ(one.dialogs.lastText(),
              failureMessage(QStringLiteral("Permission denied"),
                             QStringLiteral(
                                 "Callsheet File.  This means another computer in the system must have stalled with "
                                 "that file open (thus preventing you from having access).  To resolve, terminate "
                                 "Wrenfield at any other computer that may be responsible.  If problem persists, try "
                                 "re-booting the server.  If the problem persists still, try re-booting your own "
                                 "machine.")));
    EXPECT_EQ(one.ending.endings(), 1);
}

// For errors other than a lock, the same file asks a question even before the main window is up.
// Yes runs the whole series again, and No or Cancel ends the program.
TEST_F(RetryTest, TheCallsheetFileAsksAndStartsAFreshSeriesOnYes)
{
    const QString question = failureMessage(
        QStringLiteral("Path/File access error"),
        QStringLiteral("Callsheet File.  Do you wish to try again?"));
    block(station.paths.CllShtFlPath);
    one.dialogs.answer(Answer::Yes, QStringLiteral("try again")).answer(Answer::No, QStringLiteral("try again"));
    EXPECT_THROW(cat.OpenCallsheetFile(false), ProgramEnded);
    // Two full series of 101 ticks each, with no extra tick between the answer and the new series.
    EXPECT_EQ(one.ticks.elapsedTicks(), 202);
    ASSERT_EQ(one.dialogs.transcript().size(), 2);
    EXPECT_EQ(one.dialogs.transcript().at(0).text, question);
    EXPECT_EQ(one.dialogs.transcript().at(0).buttons, Buttons::YesNoCancel);

    // Yes, and the file comes free during the second series.
    one.dialogs.clear();
    // Tick 150 lies beyond the first series, which ends at 101, and inside the second, which ends
    // at 202. One Yes is therefore enough, and the open succeeds on the tick that frees the file.
    const qint64 start = one.ticks.elapsedTicks();
    one.ticks.onTick = [&](qint64 tick) {
        if (tick - start == 150)
            unblock(station.paths.CllShtFlPath);
    };
    one.dialogs.answer(Answer::Yes, QStringLiteral("try again"));
    cat.OpenCallsheetFile(false);
    EXPECT_TRUE(cat.isOpen(1));
    EXPECT_EQ(one.ticks.elapsedTicks() - start, 150);

    // Cancel ends like No.
    cat.CloseCallsheetFile();
    one.ticks.onTick = nullptr;
    // The previous step left a real file here, so block() has to replace it with a folder again.
    block(station.paths.CllShtFlPath);
    one.dialogs.answer(Answer::Cancel, QStringLiteral("try again"));
    EXPECT_THROW(cat.OpenCallsheetFile(true), ProgramEnded);
}

// With the main window up, a spent series no longer ends the program. The user is asked, and No
// turns into an OpenFailure carrying the description, the path and the message without the
// question.
TEST_F(RetryTest, OnceTheMainWindowIsUpASpentOpenAsksToTryAgainAndNoFailsOnlyThatOpen)
{
    cat.setMainWindowUp();
    for (const RetryCase& c : retryCases) {
        SCOPED_TRACE(openRule(c.group).procedure);
        const QString path = station.paths.*(catalogueFile(c.blockedNumber)->path);
        hold(c);
        // Emptying the transcript for each case lets the count of one dialog below refer to this
        // open alone.
        one.dialogs.clear();
        one.dialogs.answer(Answer::No, QStringLiteral("try again"));
        try {
            cat.openGroup(c.group);
            ADD_FAILURE() << "the open returned with its file unopened";
        } catch (const OpenFailure& failure) {
            EXPECT_EQ(failure.description(), QString::fromLatin1(c.description));
            EXPECT_EQ(failure.fileName(), path);
            EXPECT_EQ(failure.detail(),
                      failureMessage(QString::fromLatin1(c.description), QString::fromLatin1(c.ending)));
        }
        EXPECT_EQ(one.ending.endings(), 0);
        ASSERT_EQ(one.dialogs.transcript().size(), 1);
        EXPECT_EQ(one.dialogs.transcript().at(0).text,
                  failureMessage(QString::fromLatin1(c.description),
                                 QString::fromLatin1(c.ending) + QStringLiteral("  Do you wish to try again?")));
        EXPECT_EQ(one.dialogs.transcript().at(0).buttons, Buttons::YesNoCancel);
        // A failed open closes the whole group, including files that had opened before the blocked
        // one. During the retries those files stay open; only giving up closes them.
        for (const int number : openRule(c.group).numbers)
            EXPECT_FALSE(cat.isOpen(number)) << "file " << number << " of the failed open stayed open";

        // Yes starts a fresh series, and the file comes free during it.
        one.dialogs.answer(Answer::Yes, QStringLiteral("try again"));
        const qint64 start = one.ticks.elapsedTicks();
        one.ticks.onTick = [&](qint64 tick) {
            // The first series lasts 10 spacings and the second runs from 10 to 20, so 15 falls in
            // the middle of the second. The queued Yes must be used up before the file can open.
            if (tick - start == 15 * c.spacing)
                release(c);
        };
        cat.openGroup(c.group);
        one.ticks.onTick = nullptr;
        EXPECT_TRUE(cat.isOpen(c.blockedNumber));
        EXPECT_EQ(one.dialogs.pending(), 0);
        cat.closeAll();
    }
}

// Once the main window is up, a lock is handled like other errors: the explanation is still shown,
// but now it ends with the question. No and Cancel both fail the open and leave the program
// running.
TEST_F(RetryTest, TheCallsheetFileOnceTheMainWindowIsUpFailsItsOpenOnNoOrCancelEvenForALock)
{
    cat.setMainWindowUp();
    const QString netData = one.netDataFolder();
    // Renaming the folder takes the path away without losing its contents, and the same name
    // brings it back after the case.
    const QString away = netData + QStringLiteral(".away");
    struct Case {
        const char* name;
        int error;
        Answer answer;
        const char* asked;
    };
    // The last column is a piece of the message expected in that case. For the lock it comes from
    // the explanation, which shows that the question was added to that text and did not replace
    // it.
    const Case cases[] = {
        {"the server folder away, No", err::PathNotFound, Answer::No, "Callsheet File.  Do you wish to try again?"},
        {"the server folder away, Cancel", err::PathNotFound, Answer::Cancel,
         "Callsheet File.  Do you wish to try again?"},
        {"another station's lock", err::PermissionDenied, Answer::No, "stalled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.error == err::PathNotFound)
            ASSERT_TRUE(QDir().rename(netData, away));
        else
            other.catalogue.OpenCallsheetFile(true);
        one.dialogs.clear();
        one.dialogs.answer(c.answer, QString::fromLatin1(c.asked));
        const qint64 start = one.ticks.elapsedTicks();
        try {
            cat.OpenCallsheetFile(true);
            ADD_FAILURE() << "the open returned with its file unopened";
        } catch (const OpenFailure& failure) {
            EXPECT_EQ(failure.number(), c.error);
            EXPECT_EQ(failure.fileName(), station.paths.CllShtFlPath);
        }
        EXPECT_EQ(one.ticks.elapsedTicks() - start, 101);
        EXPECT_EQ(one.ending.endings(), 0);
        EXPECT_EQ(one.dialogs.pending(), 0);
        ASSERT_EQ(one.dialogs.transcript().size(), 1);
        EXPECT_EQ(one.dialogs.transcript().at(0).buttons, Buttons::YesNoCancel);
        EXPECT_TRUE(one.dialogs.transcript().at(0).text.endsWith(QStringLiteral("Do you wish to try again?")));
        EXPECT_FALSE(cat.isOpen(1));
        // Undoes this case's blocker, after which a plain open must work at once. That shows the
        // failed open left nothing behind that would stop a later one.
        if (c.error == err::PathNotFound)
            ASSERT_TRUE(QDir().rename(away, netData));
        else
            other.catalogue.CloseCallsheetFile();
        cat.OpenCallsheetFile(true);
        EXPECT_TRUE(cat.isLocked(1));
        cat.CloseCallsheetFile();
    }
}

// The unattended guard works only while its object lives, hence the inner blocks. It drops the
// question after a spent series but keeps the retries, and it does not change the ending that
// applies before the main window is up.
TEST_F(RetryTest, UnattendedOpensAskNothingAndFailAfterTheirRetriesButEndTheProgramBeforeTheMainWindow)
{
    block(station.paths.SchdListPath);
    one.dialogs.answer(Answer::Ok, QStringLiteral("ScheduleList File."));
    {
        const UnattendedOpens unattended(cat);
        EXPECT_THROW(cat.OpenScheduleListFile(false), ProgramEnded) << "start-up still ends";
    }
    // Removes the start-up message from the transcript, so the emptiness checked below speaks for
    // the second open only.
    one.dialogs.clear();
    cat.setMainWindowUp();
    const qint64 start = one.ticks.elapsedTicks();
    {
        const UnattendedOpens unattended(cat);
        EXPECT_THROW(cat.OpenScheduleListFile(false), OpenFailure);
    }
    // Ten waits at this group's spacing of one tick.
    EXPECT_EQ(one.ticks.elapsedTicks() - start, 10) << "the retries are kept, their question is not";
    EXPECT_TRUE(one.dialogs.transcript().isEmpty());
    // The single ending is the one from start-up; the unattended failure must add none.
    EXPECT_EQ(one.ending.endings(), 1);
    unblock(station.paths.SchdListPath);
}

// Opening an open file again switches its mode and does not keep the old one. The other station
// probes the result with tryOpenGroup, which returns 0 or an error number, and the tick count at
// the end shows that nothing here waited.
TEST_F(RetryTest, OpeningTheCallsheetFileAgainReopensItInTheModeNowAskedFor)
{
    cat.OpenCallsheetFile(false);
    EXPECT_FALSE(cat.isLocked(1));
    EXPECT_EQ(other.catalogue.tryOpenGroup(OpenGroup::Callsheet), 0);
    // The other station has to let go first, because even its ordinary open would refuse the
    // locked one that follows.
    other.catalogue.CloseCallsheetFile();
    cat.OpenCallsheetFile(true);
    EXPECT_TRUE(cat.isLocked(1));
    EXPECT_EQ(other.catalogue.tryOpenGroup(OpenGroup::Callsheet), err::PermissionDenied);
    cat.OpenCallsheetFile(false);
    EXPECT_EQ(other.catalogue.tryOpenGroup(OpenGroup::Callsheet), 0);
    EXPECT_EQ(one.ticks.elapsedTicks(), 0);
}

// Locking works in both directions: a locked open is refused while another station has the file
// open at all, whereas two ordinary opens can share it. The refusal ends when the other station
// closes.
TEST_F(RetryTest, AnOrdinaryOpenByAnotherStationRefusesTheLockedOpen)
{
    other.catalogue.OpenScheduleListFile(false);
    EXPECT_EQ(cat.tryOpenGroup(OpenGroup::ScheduleList, true), err::PermissionDenied);
    EXPECT_EQ(cat.tryOpenGroup(OpenGroup::ScheduleList, false), 0);
    cat.CloseScheduleListFile();
    other.catalogue.CloseScheduleListFile();
    EXPECT_EQ(cat.tryOpenGroup(OpenGroup::ScheduleList, true), 0);
    EXPECT_TRUE(cat.isLocked(32));
}

// What an already-open file means: the invoice log and the jobs-created counts
// close and open again, every other file stays as it was.
TEST_F(CatalogueTest, AlreadyOpenLeavesTheFileAloneExceptForTheInvoiceLogAndTheCounts)
{
    const struct {
        OpenGroup group;
        int number;
        bool reopens;
    } cases[] = {
        {OpenGroup::InvoiceLog, 4, true},
        {OpenGroup::QuickEntries, 3, false},
        {OpenGroup::JobsCurrent, 19, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(openRule(c.group).procedure);
        const CatalogueFile* file = catalogueFile(c.number);
        const QString path = station.paths.*(file->path);
        // One full record of 'o' is what a file that stays open must go on showing, even after its
        // path has been given new content.
        writeFileAtomically(path, QByteArray(file->recordLength, 'o'));
        cat.openGroup(c.group);
        // The file is replaced under the open one: only a fresh open sees the new bytes.
        writeFileAtomically(path, QByteArray(file->recordLength, 'n'));
        cat.openGroup(c.group);
        EXPECT_EQ(cat.getRecord(c.number, 1), QByteArray(file->recordLength, c.reopens ? 'n' : 'o'));
        cat.close(c.number);
    }

    // Reading "first" twice shows that opening for input again goes back to the start of the file.
    one.writeFile(station.paths.JbsCrtdQPath, "first\r\nsecond\r\n");
    cat.OpenJbsCrtdQtyForInput();
    EXPECT_EQ(cat.lineInput(41), QStringLiteral("first"));
    cat.OpenJbsCrtdQtyForInput();
    EXPECT_EQ(cat.lineInput(41), QStringLiteral("first"));
    EXPECT_EQ(cat.lineInput(41), QStringLiteral("second"));
    // Number 41 is still open for input here, and the output open takes it over. The old lines are
    // gone afterwards, and the printed line ends in a carriage return and line feed.
    cat.OpenJbsCrtdQtyForOutput();
    cat.printLine(41, QStringLiteral("3"));
    cat.CloseJbsCrtdQtyFile();
    EXPECT_EQ(one.readFile(station.paths.JbsCrtdQPath), QByteArray("3\r\n"));
    EXPECT_EQ(one.ticks.elapsedTicks(), 0);
    EXPECT_TRUE(one.dialogs.transcript().isEmpty());
}

// One file of the group is already open and holds data before the group is opened. The others must
// still open, and the record in file 20 must survive.
TEST_F(CatalogueTest, AFileOfTheGroupAlreadyOpenDoesNotStopTheRestFromOpening)
{
    cat.openInPlace(20, station.paths.WipFileTmpPath, Access::Records, 4096);
    cat.putRecord(20, 1, "kept");
    cat.OpenJobsCurrentAuxiliaryFiles();
    EXPECT_TRUE(cat.isOpen(21));
    EXPECT_TRUE(cat.isOpen(22));
    EXPECT_EQ(cat.getRecord(20, 1).left(4), QByteArray("kept"));
    // Unlike a group open, openInPlace refuses a number that is already in use.
    EXPECT_THROW(cat.openInPlace(21, station.paths.WipFileTmpPath, Access::Records, 4096), FileError);
    // Only 20, 21 and 22 are in use, so 1 is free to be handed out.
    EXPECT_EQ(cat.FreeFile(), 1);
}

TEST_F(CatalogueTest, EndingTheProgramClosesEveryOpenFile)
{
    TestStation two(one);
    cat.OpenScheduleListFile(true);
    cat.OpenCstmrDbaseFiles();
    // Confirms that the lock is really in force, so that the same station's success after the
    // ending means something.
    EXPECT_NE(two.station().catalogue.tryOpenGroup(OpenGroup::ScheduleList), 0);
    EXPECT_THROW(one.env.ending->endProgram(), ProgramEnded);
    for (const CatalogueFile& file : catalogueFiles())
        EXPECT_FALSE(cat.isOpen(file.number)) << file.number;
    // A locked open succeeds only if no other station holds the file, so this checks the release
    // from outside the ended station.
    EXPECT_EQ(two.station().catalogue.tryOpenGroup(OpenGroup::ScheduleList, true), 0);
}

TEST_F(CatalogueTest, ReadsAndWritesRefuseWhatTheFileCannotHold)
{
    cat.OpenSalesJournalFile();
    cat.OpenCallsheetFile(false);
    // File 10 holds records of 44 bytes, file 1 is open for bytes, and 11 is not open. Each call
    // is wrapped in a function so that it runs inside the try block below and not while the table
    // is built.
    const struct {
        const char* what;
        std::function<void()> call;
        int error;
    } cases[] = {
        {"record longer than 44", [&] { cat.putRecord(10, 1, QByteArray(45, 'x')); }, err::BadRecordLength},
        {"record number 0", [&] { cat.getRecord(10, 0); }, err::BadRecordNumber},
        {"free number", [&] { cat.getRecord(11, 1); }, err::BadFileNameOrNumber},
        {"records of a byte file", [&] { cat.getRecord(1, 1); }, err::BadFileMode},
        {"bytes of a record file", [&] { cat.putBytes(10, 1, "x"); }, err::BadFileMode},
        {"position 0", [&] { cat.getBytes(1, 0, 4); }, err::BadRecordNumber},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_EQ(e.number(), c.error);
        }
    }
    // A short record is padded with zeros to its full length: 5 characters and 39 zeros make 44.
    // As record 3, it brings the file to 132 bytes.
    cat.putRecord(10, 3, "short");
    EXPECT_EQ(cat.getRecord(10, 3), QByteArray("short") + QByteArray(39, '\0'));
    EXPECT_EQ(cat.lengthOf(10), 3 * 44);
    cat.putBytes(1, 3, "ab");
    // The length is given explicitly because the leading zero bytes would otherwise end the
    // literal at once. Two filler bytes and "ab" are all there is, although 10 bytes were asked
    // for.
    EXPECT_EQ(cat.getBytes(1, 1, 10), QByteArray("\0\0ab", 4));
}

// On a file system that tells letter cases apart, opening by the usual spelling would create a
// second, empty file beside the real one. The path reported must be the spelling found on disk.
TEST_F(CatalogueTest, ADataFileSpelledInAnotherLetterCaseIsTheOneOpened)
{
    const QString spelled = one.netDataFolder() + QStringLiteral("/SLSJRNL");
    one.writeFile(spelled, QByteArray(44, 's'));
    cat.OpenSalesJournalFile();
    EXPECT_EQ(cat.pathOf(10), spelled);
    EXPECT_EQ(cat.recordCount(10), 1);
    EXPECT_EQ(cat.getRecord(10, 1), QByteArray(44, 's'));
    // QDir name filters ignore letter case by default, so this listing would show a second file
    // under any spelling.
    const QStringList entries = QDir(one.netDataFolder()).entryList({QStringLiteral("slsjrnl")}, QDir::Files);
    EXPECT_EQ(entries, QStringList{QStringLiteral("SLSJRNL")});
}

// What stands in a file's place that is no regular file is refused at once, with the
// file's name, by every way the system opens files: never waited on (a FIFO opened
// blocking would hold the station until another process opened its other end).
// A sparse file gigabytes long is refused before anything of its size is allocated.
TEST_F(CatalogueTest, WhatIsNoRegularFileOrTooLargeToReadWholeIsRefusedWithItsName)
{
    const QString path = one.netDataFolder() + QStringLiteral("/Placed");
    // Each entry puts a different thing at the same path and reports whether that worked. The link
    // points at a name that does not exist.
    const std::function<bool()> placements[] = {
        [&] { return QDir().mkpath(path); },
        [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0; },
        [&] { return QFile::link(path + QStringLiteral(".gone"), path); },
    };
    for (const auto& place : placements) {
        // The first call clears a folder and the second a FIFO or a link, so whichever kind the
        // previous pass left is gone.
        QDir(path).removeRecursively();
        QFile::remove(path);
        ASSERT_TRUE(place());
        SCOPED_TRACE(QFileInfo(path).isDir() ? "directory" : QFileInfo(path).isSymLink() ? "dangling link" : "FIFO");
        try {
            readWholeFile(path);
            ADD_FAILURE() << "read whole";
        } catch (const FileError& e) {
            EXPECT_EQ(e.fileName(), path);
        }
        for (const Access access : {Access::TextRead, Access::Bytes}) {
            try {
                cat.openInPlace(30, path, access);
                ADD_FAILURE() << "opened";
                // Reached only if the open wrongly succeeds; closing keeps number 30 free for the
                // next access kind.
                cat.close(30);
            } catch (const FileError& e) {
                EXPECT_EQ(e.fileName(), path);
            }
        }
    }
    QDir(path).removeRecursively();
    QFile::remove(path);

    QFile sparse(path);
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
    // Resizing sets the length without writing data, so on a file system with sparse files it
    // takes almost no disk space. The shift is done in 64 bits because 3 << 30, or 3221225472,
    // does not fit in a 32-bit int.
    ASSERT_TRUE(sparse.resize(qint64(3) << 30));
    sparse.close();
    try {
        readWholeFile(path);
        ADD_FAILURE() << "a sparse file of 3 GiB was read whole";
    } catch (const FileError& e) {
        EXPECT_EQ(e.number(), err::OutOfMemory);
        EXPECT_EQ(e.fileName(), path);
        // The message has to state the size in bytes, so the user can see why the file was
        // refused.
        EXPECT_TRUE(e.detail().contains(QStringLiteral("3221225472"))) << e.detail().toStdString();
    }
    EXPECT_THROW(cat.openInPlace(30, path, Access::TextRead), FileError);
    QFile::remove(path);
}

} // namespace
} // namespace wf
