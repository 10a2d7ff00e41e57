/*
 * Two stations on one server load, edit, save and watch jobs in the same WipFile, and the tests
 * check that neither loses the other's work. A LoadedJob holds the edits in Job; RecordChanges
 * saves, merges or refuses them depending on what the slot holds by then, and Timer1 looks for
 * changes made elsewhere and reloads the job. The fixture writes the file and loads slot 1 on both
 * sides, so a save by one station leaves the other with an outdated copy. Dialog answers are
 * queued before the call that raises the message, and pending() shows whether they were used up.
 */
#include "core/catalogue.h"
#include "core/filelock.h"
#include "core/station.h"
#include "files/jobrecord.h"
#include "jobs/jobhistory.h"
#include "jobs/loadedjob.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace wf;
using wf::test::TestStation;

namespace {

// The history both stations start from. A merge joins what the two sides added after it, so a slot
// whose history no longer begins with this text cannot be merged.
const QString Created = QStringLiteral("1/2/25 9:05 OF: Created");

// Two calls with the same number give identical bytes, which lets the tests compare a whole slot
// or file with toRecord() instead of going field by field.
JobRecord makeJob(qint32 invoice)
{
    JobRecord job;
    job.InvoiceNumber = invoice;
    job.Status = CurrentlyScheduled;
    job.OriginDate = 45658.375;
    job.Desk = QStringLiteral("OF");
    job.CustomerName = QStringLiteral("Harper, Ann");
    job.Make = QStringLiteral("MAYTAG");
    job.Description = QStringLiteral("Leaks at the door");
    job.History = Created;
    return job;
}

// Two stations sharing one server, whose WipFile holds jobs 1000 and 1001.
class LoadedJobs : public ::testing::Test {
protected:
    TestStation first;
    // Built from first, so it has to be declared after it: members are initialised in order of
    // declaration, and the references and loaded jobs below need both stations to exist.
    TestStation second{first};
    Station& here = first.station();
    Station& there = second.station();
    LoadedJob mine{here};
    LoadedJob theirs{there};

    void SetUp() override
    {
        QFile out(here.paths.WipFilePath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The records lie back to back with nothing before them, so job 1000 is slot 1 and job
        // 1001 is slot 2.
        out.write(makeJob(1000).toRecord() + makeJob(1001).toRecord());
        // Closing flushes the buffered bytes; a load before this could find the file still short.
        out.close();
        for (LoadedJob* job : {&mine, &theirs}) {
            job->RcrdCount = 2;
            // LoadRecord takes its slot from RcrdNmbr, so the number is set before the call. Both
            // stations end up with their own copy of job 1000.
            job->RcrdNmbr = 1;
            ASSERT_TRUE(job->LoadRecord());
        }
    }
    // Reads the slot back from the file, so a test sees what was really saved and not what a
    // LoadedJob has in memory. Texts come back padded to their stored width, hence the trimmed()
    // in the callers.
    JobRecord stored(qint64 slot = 1)
    {
        here.catalogue.OpenJobsCurrentFile(false);
        const JobRecord job = ReadJobRecord(here.catalogue, slot);
        here.catalogue.CloseJobsCurrentFile();
        return job;
    }
    // Another station's write of the slot, straight to the file.
    void writeSlot(const JobRecord& job, qint64 slot = 1)
    {
        // The write goes past theirs, which keeps the job as it loaded it. The file time is moved
        // only after the close, so that the write itself cannot set it back to the present.
        there.catalogue.OpenJobsCurrentFile(false);
        WriteJobRecord(there.catalogue, slot, job);
        there.catalogue.CloseJobsCurrentFile();
        moveFileTime();
    }
    // File times are coarser than the writes of a test: each write that the watch is
    // to see moves WipFile's time on by a second of its own.
    void moveFileTime()
    {
        // setFileTime needs an open file, and ReadWrite opens it without emptying it.
        QFile file(here.paths.WipFilePath);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The count goes up before it is used: the first call sets the start moment plus 1 second,
        // the second plus 2, so no two calls of a test give the same time.
        ASSERT_TRUE(file.setFileTime(TestStation::startMoment().addSecs(++writes), QFileDevice::FileModificationTime));
    }
    int writes = 0;
    // Puts the line break in front of the new line, so the history does not end in one. Changing
    // Job does not mark it as edited, so the flag is set here by hand.
    static void addLine(LoadedJob& job, const QString& line)
    {
        job.Job.History += QStringLiteral("\r\n") + line;
        job.RcrdChngd = true;
    }
};

TEST_F(LoadedJobs, LoadingTakesTheTrimmedFieldsTheSnapshotAndTheCaption)
{
    EXPECT_EQ(mine.InvNmbr, 1000);
    EXPECT_EQ(mine.Job.CustomerName, QStringLiteral("Harper, Ann"));
    EXPECT_EQ(mine.Job.History, Created);
    // The snapshot is the record exactly as stored, padding included, while the fields of Job are
    // trimmed.
    EXPECT_EQ(mine.Snapshot, makeJob(1000).toRecord());
    EXPECT_EQ(mine.Caption(), QStringLiteral("Job/Invoice # 01000, Record Number 1"));
    EXPECT_FALSE(mine.RcrdChngd);
    EXPECT_FALSE(here.catalogue.isOpen(wipfile::WipFile));

    // Slots 0 and 3 lie just outside the range 1 to 2. A load that fails leaves the job loaded
    // before it in place.
    for (const qint32 slot : {0, 3}) {
        SCOPED_TRACE(slot);
        mine.RcrdNmbr = slot;
        EXPECT_FALSE(mine.LoadRecord());
        EXPECT_EQ(mine.InvNmbr, 1000);
    }
}

TEST_F(LoadedJobs, TwoStationsSavingTheSameJobKeepBothHistoryLinesAndBothFieldEdits)
{
    addLine(mine, QStringLiteral("1/3/25 10:00 AB: Called customer"));
    mine.Job.Description = QStringLiteral("Leaks at the door, also noisy");
    // Nobody has written the slot since the load, so this is a plain save and not a merge.
    EXPECT_EQ(mine.RecordChanges(), LoadedJob::SaveResult::Saved);
    EXPECT_FALSE(mine.RcrdChngd);

    addLine(theirs, QStringLiteral("1/3/25 10:01 CD: Parts ordered"));
    theirs.Job.Make = QStringLiteral("WHIRLPOOL");
    // theirs still works from the record loaded in SetUp, so its save meets the first station's
    // changes in the slot. The two stations edited different fields, and both edits survive.
    EXPECT_EQ(theirs.RecordChanges(), LoadedJob::SaveResult::Merged);
    // Both writes came from RecordChanges and not from writeSlot, so the file time has to be moved
    // here for the watch to notice them.
    moveFileTime();

    const JobRecord saved = stored();
    // The line already in the slot comes first and the line of the station saving last follows it.
    EXPECT_EQ(saved.History.trimmed(), Created + QStringLiteral("\r\n1/3/25 10:00 AB: Called customer"
                                                                "\r\n1/3/25 10:01 CD: Parts ordered"));
    EXPECT_EQ(saved.Description.trimmed(), QStringLiteral("Leaks at the door, also noisy"));
    EXPECT_EQ(saved.Make.trimmed(), QStringLiteral("WHIRLPOOL"));
    // A merge also brings the saving station's own copy up to date, so its next save starts from
    // the joined history.
    EXPECT_EQ(theirs.Job.History, saved.History.trimmed());
    EXPECT_EQ(stored(2).toRecord(), makeJob(1001).toRecord());

    // The first station's watch sees the save and loads it without a word: it had no edits.
    EXPECT_EQ(mine.Timer1(), LoadedJob::WatchResult::Reloaded);
    EXPECT_EQ(mine.Job.History, saved.History.trimmed());
    // The reload has taken note of the file's new state, so a second tick without a write finds
    // nothing.
    EXPECT_EQ(mine.Timer1(), LoadedJob::WatchResult::Unchanged);
    EXPECT_EQ(first.dialogs.transcript().size() + second.dialogs.transcript().size(), 0);
}

TEST_F(LoadedJobs, AnAdditionToTheLastLineStaysOnItAheadOfTheOtherStationsNewLine)
{
    addLine(theirs, QStringLiteral("1/3/25 10:01 CD: Parts ordered"));
    EXPECT_EQ(theirs.RecordChanges(), LoadedJob::SaveResult::Saved);
    // No line break here: the text extends the last line that both stations loaded. The merge
    // therefore puts it at the end of that line, before the line the other station added below.
    mine.Job.History += QStringLiteral("; customer called back");
    mine.RcrdChngd = true;
    EXPECT_EQ(mine.RecordChanges(), LoadedJob::SaveResult::Merged);
    EXPECT_EQ(stored().History.trimmed(),
              Created + QStringLiteral("; customer called back\r\n1/3/25 10:01 CD: Parts ordered"));
}

TEST_F(LoadedJobs, AHistoryRewrittenElsewhereIsNotOverwrittenAndTheEditsStayPending)
{
    JobRecord rewritten = makeJob(1000);
    // 9:05 becomes 9:06, a change inside the text both stations loaded and not an addition after
    // it, so there is nothing a merge could build on.
    rewritten.History = QStringLiteral("1/2/25 9:06 OF: Created");
    writeSlot(rewritten);
    addLine(mine, QStringLiteral("1/3/25 10:00 AB: Called customer"));
    first.dialogs.answer(Answer::Ok, QStringLiteral("Another station has changed the History Section"));
    EXPECT_EQ(mine.RecordChanges(), LoadedJob::SaveResult::Refused);
    EXPECT_TRUE(mine.RcrdChngd);
    // A refusal leaves the slot as the other station wrote it, byte for byte.
    EXPECT_EQ(stored().toRecord(), rewritten.toRecord());

    // The watch then replaces the edits with the other station's version, after saying so.
    first.dialogs.answer(Answer::Ok, QStringLiteral("Someone else has modified the same JobRecord"));
    EXPECT_EQ(mine.Timer1(), LoadedJob::WatchResult::Reloaded);
    EXPECT_EQ(mine.Job.History, rewritten.History);
    EXPECT_FALSE(mine.RcrdChngd);
    EXPECT_EQ(first.dialogs.pending(), 0);
}

// A history line this station adds to the loaded job while its edits cannot be saved:
// the edits stay, and the watch takes the line as this station's own, at a later save of
// another job on the other station as much as at the next tick. The other station's
// change of this job is still told and loaded.
TEST_F(LoadedJobs, RefusedEditsOutlastAHistoryLineOfThisStationAndOtherJobsSaves)
{
    mine.Job.Description = QStringLiteral("Noisy pump");
    // The 23 characters of Created, 2 for the line break and HistoryWidth more cannot fit, so a
    // save of these edits is refused for as long as the line stays.
    addLine(mine, QString(JobRecord::HistoryWidth, QLatin1Char('h')));
    first.dialogs.answer(Answer::Ok, QStringLiteral("more than the 3072 it has room for"));
    // The call runs into the refusal message for the pending edits and still writes its own line
    // to the slot. Job and its flag keep the unsaved edits.
    EXPECT_EQ(AddJobHistoryEntry(here, 1000, QStringLiteral("Called"), -1, false, QString(), &mine),
              HistoryEntryResult::Written);
    EXPECT_EQ(first.dialogs.pending(), 0);
    EXPECT_TRUE(stored().History.trimmed().endsWith(QStringLiteral(": Called")));
    EXPECT_TRUE(mine.RcrdChngd);
    EXPECT_EQ(mine.Job.Description, QStringLiteral("Noisy pump"));
    EXPECT_EQ(mine.Timer1(), LoadedJob::WatchResult::Unchanged);

    JobRecord other = stored(2);
    other.Make = QStringLiteral("AMANA");
    // This moves the time of the whole file, so the watch has to look at slot 1 itself to find
    // that its job is unchanged.
    writeSlot(other, 2);
    EXPECT_EQ(mine.Timer1(), LoadedJob::WatchResult::Unchanged);
    EXPECT_FALSE(mine.IsMyRecordChanged());
    EXPECT_TRUE(mine.RcrdChngd);
    EXPECT_EQ(mine.Job.Description, QStringLiteral("Noisy pump"));

    // Read from the file, so it already carries the line written above; Make is the only
    // difference the watch can find.
    JobRecord changed = stored(1);
    changed.Make = QStringLiteral("AMANA");
    writeSlot(changed, 1);
    // Asking reports the change without loading it. The tick below is what tells the user and
    // replaces the edits.
    EXPECT_TRUE(mine.IsMyRecordChanged());
    first.dialogs.answer(Answer::Ok, QStringLiteral("Someone else has modified the same JobRecord"));
    EXPECT_EQ(mine.Timer1(), LoadedJob::WatchResult::Reloaded);
    EXPECT_EQ(first.dialogs.pending(), 0);
    EXPECT_FALSE(mine.RcrdChngd);
    EXPECT_EQ(mine.Job.Make, QStringLiteral("AMANA"));
    EXPECT_TRUE(mine.Job.History.endsWith(QStringLiteral(": Called")));
}

// The other station changed the job just before this station's line: the line is not
// taken to have made that change too, and the watch tells it.
TEST_F(LoadedJobs, AnotherStationsChangeBeforeThisStationsLineIsStillTold)
{
    mine.Job.Description = QStringLiteral("Noisy pump");
    addLine(mine, QString(JobRecord::HistoryWidth, QLatin1Char('h')));
    JobRecord changed = stored(1);
    changed.Make = QStringLiteral("AMANA");
    writeSlot(changed, 1);
    first.dialogs.answer(Answer::Ok, QStringLiteral("more than the 3072 it has room for"));
    // The line is added to the slot as the other station left it, so afterwards the slot holds
    // both the new Make and the line. The watch must still report the first of these.
    EXPECT_EQ(AddJobHistoryEntry(here, 1000, QStringLiteral("Called"), -1, false, QString(), &mine),
              HistoryEntryResult::Written);
    EXPECT_TRUE(mine.RcrdChngd);
    first.dialogs.answer(Answer::Ok, QStringLiteral("Someone else has modified the same JobRecord"));
    EXPECT_EQ(mine.Timer1(), LoadedJob::WatchResult::Reloaded);
    EXPECT_EQ(first.dialogs.pending(), 0);
    EXPECT_EQ(mine.Job.Make, QStringLiteral("AMANA"));
    EXPECT_TRUE(mine.Job.History.endsWith(QStringLiteral(": Called")));
}

TEST_F(LoadedJobs, AHistoryOverItsRoomIsRefusedNeverCut)
{
    const QByteArray before = first.readFile(here.paths.WipFilePath);
    mine.Job.History = QString(3000, QLatin1Char('h'));
    // 3000 characters, 2 for the line break and 80 more make the 3082 named in the message, 10
    // over the room of 3072.
    addLine(mine, QString(80, QLatin1Char('x')));
    first.dialogs.answer(Answer::Ok, QStringLiteral("would hold 3082 characters, more than the 3072"));
    EXPECT_EQ(mine.RecordChanges(), LoadedJob::SaveResult::Refused);
    EXPECT_TRUE(mine.RcrdChngd);
    EXPECT_EQ(first.readFile(here.paths.WipFilePath), before);

    // Two additions that each fit but together do not are refused too.
    mine.Job.History = Created + QStringLiteral("\r\n") + QString(1500, QLatin1Char('m'));
    // Alone, the histories are 23 + 2 + 1500 = 1525 and 23 + 2 + 1600 = 1625 characters long.
    // Joined they would need 23 + 2 + 1600 + 2 + 1500 = 3127, over 3072.
    addLine(theirs, QString(1600, QLatin1Char('t')));
    EXPECT_EQ(theirs.RecordChanges(), LoadedJob::SaveResult::Saved);
    first.dialogs.answer(Answer::Ok, QStringLiteral("more than the 3072"));
    EXPECT_EQ(mine.RecordChanges(), LoadedJob::SaveResult::Refused);
    EXPECT_EQ(stored().History.trimmed(), theirs.Job.History);
    EXPECT_EQ(first.dialogs.pending(), 0);
}

TEST_F(LoadedJobs, ASlotNowHoldingAnotherJobIsNotWrittenAndEveryAutosaveSaysSo)
{
    // Slot 1 now holds number 1001 while mine still has 1000 loaded; saving would replace a
    // different job.
    writeSlot(makeJob(1001));
    mine.Job.Description = QStringLiteral("edited");
    mine.RcrdChngd = true;
    const QByteArray before = first.readFile(here.paths.WipFilePath);
    // The refusal keeps the edits pending, so the second tick tries again and gives the same
    // message.
    for (int tick = 0; tick < 2; ++tick) {
        SCOPED_TRACE(tick);
        first.dialogs.expect(DialogKind::Message, QStringLiteral("data from Invoice # 1001 with the data you"),
                             {int(Answer::Ok), {}, true});
        EXPECT_EQ(mine.Timer2(), LoadedJob::SaveResult::Refused);
        EXPECT_TRUE(mine.RcrdChngd);
        EXPECT_EQ(first.dialogs.transcript().last().title, QStringLiteral("Oops, Problem Caught, Please Inform Harnwick"));
    }
    EXPECT_EQ(first.readFile(here.paths.WipFilePath), before);
}

TEST_F(LoadedJobs, TheWatchIgnoresLetterCaseAndOtherJobsAndSkipsABusyFile)
{
    JobRecord other = makeJob(1001);
    other.Description = QStringLiteral("changed");
    writeSlot(other, 2);
    EXPECT_EQ(mine.Timer1(), LoadedJob::WatchResult::Unchanged);

    JobRecord lowered = makeJob(1000);
    // Only the capital L at the start changes, which the watch does not count as a change of the
    // job.
    lowered.Description = lowered.Description.toLower();
    writeSlot(lowered);
    EXPECT_EQ(mine.Timer1(), LoadedJob::WatchResult::Unchanged);
    EXPECT_FALSE(mine.IsMyRecordChanged());

    JobRecord changed = makeJob(1000);
    changed.Status = Completed;
    writeSlot(changed);
    {
        // Holds the file for the length of the block. It is released at the closing brace, before
        // the next tick.
        ExclusiveWriteSection busy(there, there.paths.WipFilePath);
        EXPECT_EQ(mine.Timer1(), LoadedJob::WatchResult::Skipped);
    }
    // The skipped tick must not have marked the change as seen, or this one would return
    // Unchanged. With no edits to lose, the reload is silent.
    EXPECT_EQ(mine.Timer1(), LoadedJob::WatchResult::Reloaded);
    EXPECT_EQ(mine.Job.Status, Completed);
    EXPECT_EQ(first.dialogs.transcript().size(), 0);
}

// Another station's archive run shortens WipFile past the loaded slot: a save is refused
// with its edits kept and nothing written out there, the watch says so and loads the
// last slot, a load of the old last slot takes the new one, and with no job left the
// watch loads none. A slot holding no job number is never written either.
TEST_F(LoadedJobs, ASlotCutOffByAnotherStationIsNeitherTakenNorWritten)
{
    mine.RcrdNmbr = 2;
    ASSERT_TRUE(mine.LoadRecord());
    ASSERT_EQ(mine.InvNmbr, 1001);
    // The file is now one record long: job 1001 has moved from slot 2 to slot 1, and slot 2 lies
    // past the end.
    replaceFileAtomically(there, there.paths.WipFilePath, makeJob(1001).toRecord());
    moveFileTime();

    mine.Job.Description = QStringLiteral("edited");
    mine.RcrdChngd = true;
    first.dialogs.answer(Answer::Ok, QStringLiteral("Record Number 2 of the JobsCurrent file no longer holds this job"));
    EXPECT_EQ(mine.RecordChanges(), LoadedJob::SaveResult::Refused);
    EXPECT_TRUE(mine.RcrdChngd);
    EXPECT_EQ(mine.Job.Description, QStringLiteral("edited"));
    // Writing to slot 2 would have made the file longer again, which this comparison would show.
    EXPECT_EQ(first.readFile(here.paths.WipFilePath), makeJob(1001).toRecord());

    first.dialogs.answer(Answer::Ok, QStringLiteral("(Invoice # 01001) is no longer at Record Number 2"));
    EXPECT_EQ(mine.Timer1(), LoadedJob::WatchResult::Reloaded);
    EXPECT_EQ(first.dialogs.pending(), 0);
    EXPECT_TRUE(first.dialogs.lastText().contains(QStringLiteral("they'll be gone after you exit this message")));
    // The watch falls back to the last slot, 1. That slot happens to hold the same job, but with
    // the stored description and not the edited one.
    EXPECT_EQ(mine.RcrdNmbr, 1);
    EXPECT_EQ(mine.InvNmbr, 1001);
    EXPECT_FALSE(mine.RcrdChngd);

    // Puts back the outdated count and slot. The load goes by the file's real length, so slot 2 of
    // 2 becomes slot 1 of 1 and the count is corrected too.
    mine.RcrdCount = 2;
    mine.RcrdNmbr = 2;
    EXPECT_TRUE(mine.LoadRecord());
    EXPECT_EQ(mine.RcrdNmbr, 1);
    EXPECT_EQ(mine.RcrdCount, 1);
    EXPECT_EQ(mine.InvNmbr, 1001);

    replaceFileAtomically(there, there.paths.WipFilePath, QByteArray());
    moveFileTime();
    first.dialogs.answer(Answer::Ok, QStringLiteral("The file holds no jobs now."));
    EXPECT_EQ(mine.Timer1(), LoadedJob::WatchResult::Emptied);
    // Slot 0 and number 0 together mean that no job is loaded.
    EXPECT_EQ(mine.RcrdNmbr, 0);
    EXPECT_EQ(mine.InvNmbr, 0);
    EXPECT_TRUE(first.readFile(here.paths.WipFilePath).isEmpty());

    // A record with number 0 can be loaded but not saved: matching the number loaded is not enough
    // when that number is 0. No watch tick follows, so the file time is left alone.
    replaceFileAtomically(there, there.paths.WipFilePath, makeJob(0).toRecord());
    mine.RcrdCount = 1;
    mine.RcrdNmbr = 1;
    ASSERT_TRUE(mine.LoadRecord());
    mine.Job.Description = QStringLiteral("edited");
    mine.RcrdChngd = true;
    first.dialogs.answer(Answer::Ok, QStringLiteral("Record Number 1 of the JobsCurrent file no longer holds this job"));
    EXPECT_EQ(mine.RecordChanges(), LoadedJob::SaveResult::Refused);
    EXPECT_EQ(first.readFile(here.paths.WipFilePath), makeJob(0).toRecord());
}

TEST_F(LoadedJobs, SavingDropsOneTrailingLineEndAndTheWarningStartsAbove75Percent)
{
    // The line brings two line ends after "next". The save removes one, and the other stays in
    // both the saved and the loaded text.
    addLine(mine, QStringLiteral("next\r\n\r\n"));
    EXPECT_EQ(mine.RecordChanges(), LoadedJob::SaveResult::Saved);
    EXPECT_EQ(mine.Job.History, Created + QStringLiteral("\r\nnext\r\n"));

    struct Case {
        int length;
        const char* warning;
    };
    // 75 percent of 3072 is 2304. Exactly that many characters give no warning; 2305 is the first
    // length that does.
    for (const Case c : {Case{2304, ""}, Case{2305, "You've used 75 % of available space in the History Section of "
                                                    "this document."}}) {
        SCOPED_TRACE(c.length);
        mine.Job.History = QString(c.length, QLatin1Char('h'));
        EXPECT_EQ(mine.RecordChanges(), LoadedJob::SaveResult::Saved);
        EXPECT_EQ(mine.HistorySpaceWarning(), QString::fromLatin1(c.warning));
    }
}

TEST(MergeJobHistories, KeepsWhatEitherSideAddedAndRefusesOtherChanges)
{
    struct Case {
        const char* loaded;
        const char* theirs;
        const char* mine;
        const char* merged;  // nullptr: cannot be joined
    };
    // loaded is the text both sides started from. Lines added by both are kept, theirs before
    // mine, and text added to its last line stays on that line whichever side wrote it. The last
    // two cases fail because one side no longer begins with loaded: theirs turned "a" into "b", or
    // mine deleted it.
    for (const Case c : {
             Case{"a", "a", "a\r\nm", "a\r\nm"},
             Case{"a", "a\r\nt", "a", "a\r\nt"},
             Case{"a", "a\r\nt", "a\r\nm", "a\r\nt\r\nm"},
             Case{"a", "a; t", "a\r\nm", "a; t\r\nm"},
             Case{"a", "a\r\nt", "a; m", "a; m\r\nt"},
             Case{"", "t", "m", "t\r\nm"},
             Case{"a", "b", "a\r\nm", nullptr},
             Case{"a", "a\r\nt", "", nullptr},
         }) {
        SCOPED_TRACE(std::string(c.theirs) + " / " + c.mine);
        const std::optional<QString> merged = MergeJobHistories(QString::fromLatin1(c.loaded),
                                                                QString::fromLatin1(c.theirs), QString::fromLatin1(c.mine));
        if (c.merged)
            EXPECT_EQ(merged, std::optional<QString>(QString::fromLatin1(c.merged)));
        else
            EXPECT_FALSE(merged.has_value());
    }
}

} // namespace
