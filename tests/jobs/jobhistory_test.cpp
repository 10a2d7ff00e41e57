/*
 * Checks how a history entry is added to a stored job, and two smaller helpers: the date of the
 * last history line and the double question before work on a recorded job. The fixture sets up two
 * stations that share one job file, with fixed clocks and different initials, so that a written
 * line shows who wrote it and when. A test adds an entry through AddJobHistoryEntry, then reads
 * the job back by its slot or compares the bytes of the whole file. Clashes between the stations
 * are played out in one thread, by letting the second act inside a callback of the first.
 */
#include "core/catalogue.h"
#include "core/filelock.h"
#include "core/station.h"
#include "core/text.h"
#include "jobs/jobhistory.h"
#include "files/jobrecord.h"
#include "jobs/loadedjob.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace wf;
using wf::test::TestStation;

namespace {

const QString Created = QStringLiteral("1/2/25 9:05: Job created by OF");
// Part of the question's text; the scripted answers are matched by it.
const QString MoveOutQuestion = QStringLiteral("Do you want to move it back out?");

// Makes a job with a history of one line and an appointment, so a test can see whether either was
// kept, replaced or added to.
JobRecord makeJob(qint32 invoice, qint16 status = CurrentlyScheduled)
{
    JobRecord job;
    job.InvoiceNumber = invoice;
    job.Status = status;
    job.OriginDate = 45659.375;  // 1/2/25 9:00
    job.Desk = QStringLiteral("OF");
    job.CustomerName = QStringLiteral("Harper, Ann");
    job.Appointment = QStringLiteral("1/3 FRI 9-12");
    job.History = Created;
    return job;
}

// Two stations on one server, whose WipFile holds jobs 1000, 1001 (recorded to the
// sales journal) and 1002.
class JobHistory : public ::testing::Test {
protected:
    // The order of these four matters: second is built from first, and the two references need
    // both stations.
    TestStation first;
    TestStation second{first};
    Station& here = first.station();
    Station& there = second.station();

    void SetUp() override
    {
        // The seconds do not show in a stamp, so 14:07:40 is written as 14:07. The other station
        // is set to 14:09 to tell the lines apart.
        first.clock.setFixed(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 40)));
        second.clock.setFixed(QDateTime(QDate(2026, 3, 5), QTime(14, 9, 0)));
        here.stations.StationInitials = QStringLiteral("AB");
        there.stations.StationInitials = QStringLiteral("CD");
        // Opening for writing empties the file first, so calling SetUp again inside a test puts
        // the three jobs back as they were.
        QFile out(here.paths.WipFilePath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(makeJob(1000).toRecord() + makeJob(1001, RecordedToSalesJournal).toRecord() +
                  makeJob(1002).toRecord());
    }
    JobRecord stored(qint64 slot)
    {
        // Slots count from 1, so job 1000 is in slot 1. The file is closed again at once so that
        // the check leaves nothing open for the next entry.
        here.catalogue.OpenJobsCurrentFile(false);
        const JobRecord job = ReadJobRecord(here.catalogue, slot);
        here.catalogue.CloseJobsCurrentFile();
        return job;
    }
    QByteArray fileBytes() { return first.readFile(here.paths.WipFilePath); }
};

TEST_F(JobHistory, NewAndSameLineEntriesCarryTheProgramClocksStampAndTheDesk)
{
    // The arguments after the text are the new status, with -1 to keep it, whether to go on in the
    // last line, and the appointment text, where an empty one keeps what is stored.
    EXPECT_EQ(AddJobHistoryEntry(here, 1000, QStringLiteral("schdld for 3/6 FRI 9-12"), -1, false, QString()),
              HistoryEntryResult::Written);
    EXPECT_EQ(AddJobHistoryEntry(here, 1000, QStringLiteral("tech TS"), -1, true, QString()),
              HistoryEntryResult::Written);
    // A later clock shows that the stamp is taken at the time of the entry. Months, days and hours
    // are written without a leading zero, as in 11/12/26 9:03.
    first.clock.setFixed(QDateTime(QDate(2026, 11, 12), QTime(9, 3)));
    AddJobHistoryEntry(here, 1000, QStringLiteral("Rcv'd part"), -1, false, QString());

    const JobRecord job = stored(1);
    // The entry for the same line is joined with "; " and gets no stamp or initials of its own.
    EXPECT_EQ(TrimBlanks(job.History), Created + "\r\n3/5/26 14:07 AB: schdld for 3/6 FRI 9-12; tech TS"
                                                  "\r\n11/12/26 9:03 AB: Rcv'd part");
    EXPECT_EQ(job.Status, CurrentlyScheduled);
    // The neighbours are read too, since a record written to the wrong slot would damage one of
    // them.
    EXPECT_EQ(TrimBlanks(stored(2).History), Created);
    EXPECT_EQ(TrimBlanks(stored(3).History), Created);
}

TEST_F(JobHistory, AnEmptyHistoryStartsWithALineEnd)
{
    JobRecord job = makeJob(1002);
    job.History.clear();
    here.catalogue.OpenJobsCurrentFile(false);
    WriteJobRecord(here.catalogue, 3, job);
    here.catalogue.CloseJobsCurrentFile();

    AddJobHistoryEntry(here, 1002, QStringLiteral("Called"), -1, false, QString());
    EXPECT_EQ(TrimBlanks(stored(3).History), QStringLiteral("\r\n3/5/26 14:07 AB: Called"));
}

TEST_F(JobHistory, AppointmentTextKeepsBlanksOrReplaces)
{
    // An empty text keeps the appointment, "none" in small or capital letters clears it, and other
    // text replaces it. Longer text is cut to 16 characters: "12/24 WED 10-12 PM and more" ends
    // after the blank that follows 10-12.
    struct Case {
        QString given;
        QString expected;
    } cases[] = {
        {QString(), QStringLiteral("1/3 FRI 9-12")},
        {QStringLiteral("none"), QString()},
        {QStringLiteral("NONE"), QString()},
        {QStringLiteral("3/5 Mon 8-11"), QStringLiteral("3/5 Mon 8-11")},
        {QStringLiteral("12/24 WED 10-12 PM and more"), QStringLiteral("12/24 WED 10-12 ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        // Puts the first appointment back, or a case would start from what the one before it left.
        SetUp();
        AddJobHistoryEntry(here, 1000, QStringLiteral("x"), -1, false, c.given);
        EXPECT_EQ(TrimBlanks(stored(1).Appointment), TrimBlanks(c.expected));
    }
}

TEST_F(JobHistory, JobsNotCurrentAreLeftAloneSilently)
{
    const QByteArray before = fileBytes();
    // These are zero, a number below the jobs, one above them and the negative of a job that does
    // exist. The status and "NONE" passed along would change the bytes of the file if a record
    // were written by mistake.
    for (qint32 number : {0, 999, 1003, -1000}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(AddJobHistoryEntry(here, number, QStringLiteral("x"), 3, false, QStringLiteral("NONE")),
                  HistoryEntryResult::NotCurrent);
    }
    EXPECT_EQ(fileBytes(), before);
    EXPECT_TRUE(first.dialogs.transcript().isEmpty());
}

TEST_F(JobHistory, StatusChangesAndTheQuestionWhenLeavingStatusEight)
{
    // Setting a status other than from 8 asks nothing.
    AddJobHistoryEntry(here, 1000, QStringLiteral("Dsptchd to TS"), DispatchedToTech, false, QString());
    EXPECT_EQ(stored(1).Status, DispatchedToTech);
    // 8 to 8 asks nothing either.
    AddJobHistoryEntry(here, 1001, QStringLiteral("again"), RecordedToSalesJournal, false, QString());
    EXPECT_EQ(stored(2).Status, RecordedToSalesJournal);
    // -1 keeps 8 without a question.
    AddJobHistoryEntry(here, 1001, QStringLiteral("note"), -1, false, QString());
    EXPECT_EQ(stored(2).Status, RecordedToSalesJournal);
    EXPECT_TRUE(first.dialogs.transcript().isEmpty());

    // No: the line and the appointment are written, the status stays 8.
    first.dialogs.answer(Answer::No, MoveOutQuestion);
    // The result is still Written after a No, because the answer decides about the status alone;
    // the caller has to read the job back to learn whether the status changed.
    EXPECT_EQ(AddJobHistoryEntry(here, 1001, QStringLiteral("reopened"), DispatchedToTech, false,
                                 QStringLiteral("NONE")),
              HistoryEntryResult::Written);
    JobRecord job = stored(2);
    EXPECT_EQ(job.Status, RecordedToSalesJournal);
    EXPECT_TRUE(TrimBlanks(job.History).endsWith(QStringLiteral("AB: reopened")));
    EXPECT_TRUE(TrimBlanks(job.Appointment).isEmpty());
    const DialogRequest& asked = first.dialogs.transcript().last();
    EXPECT_EQ(asked.title, QStringLiteral("WARNING !!!"));
    EXPECT_EQ(asked.buttons, Buttons::YesNo);
    EXPECT_EQ(asked.icon, Icon::Question);

    // Yes moves it out.
    first.dialogs.answer(Answer::Yes, MoveOutQuestion);
    AddJobHistoryEntry(here, 1001, QStringLiteral("back to tech"), DispatchedToTech, false, QString());
    EXPECT_EQ(stored(2).Status, DispatchedToTech);
    // Both queued answers were used, so the question was asked each time.
    EXPECT_EQ(first.dialogs.pending(), 0);
}

TEST_F(JobHistory, AHistoryThatWouldOverflowIsRefusedWhole)
{
    JobRecord job = makeJob(1000);
    // The numbers: 30 + 2 + 3000 = 3032 characters are stored. The entry adds a line end, a stamp
    // with initials of 17 and a text of 41, which makes 3092 and passes the limit of 3072.
    job.History = Created + QStringLiteral("\r\n") + QString(3000, QLatin1Char('x'));
    here.catalogue.OpenJobsCurrentFile(false);
    WriteJobRecord(here.catalogue, 1, job);
    here.catalogue.CloseJobsCurrentFile();
    const QByteArray before = fileBytes();

    first.dialogs.answer(Answer::Ok, QStringLiteral("more than the 3072"));
    first.dialogs.answer(Answer::Ok, QStringLiteral("Hey, it happened."));
    // The status and the cleared appointment would fit on their own, but they must not be saved
    // without the line that explains them. The byte comparison below covers all three.
    EXPECT_EQ(AddJobHistoryEntry(here, 1000, QStringLiteral("auto-rcrdd cmpltn in SlsJrnl, ttl $125.00"),
                                 RecordedToSalesJournal, false, QStringLiteral("NONE")),
              HistoryEntryResult::Refused);
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(first.dialogs.pending(), 0);
}

// Station one is asking whether to move the job out of status 8 when station two adds
// its own line to the same job; station one's line must join it, not overwrite it.
TEST_F(JobHistory, AnotherStationsLineAddedMeanwhileIsKept)
{
    bool asked = false;
    // Runs inside station one's question, so the inner entry is made while the outer one is half
    // done. That it is Written shows that station one does not keep others from writing while it
    // waits for an answer.
    first.dialogs.setFallback([&](const DialogRequest& request) {
        EXPECT_TRUE(request.text.contains(MoveOutQuestion)) << request.text.toStdString();
        asked = true;
        // Passing -1 matters here: it keeps status 8, so station two has no question to ask.
        EXPECT_EQ(AddJobHistoryEntry(there, 1001, QStringLiteral("Pd $40"), -1, false, QString()),
                  HistoryEntryResult::Written);
        DialogReply reply;
        reply.button = int(Answer::Yes);
        return reply;
    });
    AddJobHistoryEntry(here, 1001, QStringLiteral("Dsptchd to TS"), DispatchedToTech, false, QString());
    ASSERT_TRUE(asked);

    const JobRecord job = stored(2);
    // The lines stand in the order they were written, not in the order of their stamps: 14:09
    // comes before 14:07. Had station one written back the job as it read it before asking, the CD
    // line would be lost.
    EXPECT_EQ(TrimBlanks(job.History),
              Created + "\r\n3/5/26 14:09 CD: Pd $40\r\n3/5/26 14:07 AB: Dsptchd to TS");
    EXPECT_EQ(job.Status, DispatchedToTech);
}

// Station two holds WipFile's write section and adds its line while station one waits
// for it; station one's entry lands on top of station two's.
TEST_F(JobHistory, AnEntryWaitsForAnotherStationsWriteSection)
{
    // Held in an optional so that the callback below can let it go in the middle of the test.
    std::optional<ExclusiveWriteSection> held;
    held.emplace(there, there.paths.WipFilePath);
    // Called as station one's ticks go by while it waits. This is where station two gets its turn,
    // as there is no second thread.
    first.ticks.onTick = [&](qint64) {
        // Further ticks may come after the section is let go; without this check the line would be
        // added again.
        if (!held)
            return;
        there.catalogue.OpenJobsCurrentFile(false);
        JobRecord job = ReadJobRecord(there.catalogue, 1);
        job.History = TrimBlanks(job.History) + QStringLiteral("\r\n3/5/26 14:08 CD: Called customer");
        WriteJobRecord(there.catalogue, 1, job);
        there.catalogue.CloseJobsCurrentFile();
        // Let go last, after the line is written and the file closed, so station one cannot get in
        // before the record is complete.
        held.reset();
    };
    EXPECT_EQ(AddJobHistoryEntry(here, 1000, QStringLiteral("Parts ordered"), WaitingForParts, false, QString()),
              HistoryEntryResult::Written);
    // Shows that the callback ran, and so that the entry did have to wait.
    EXPECT_FALSE(held.has_value());
    const JobRecord job = stored(1);
    EXPECT_EQ(TrimBlanks(job.History),
              Created + "\r\n3/5/26 14:08 CD: Called customer\r\n3/5/26 14:07 AB: Parts ordered");
    EXPECT_EQ(job.Status, WaitingForParts);
}

TEST_F(JobHistory, TheJobsCurrentWindowIsSavedFirstAndReloadedAfter)
{
    LoadedJob window(here);
    // Set by hand, as no form is open here: three records in the file, with the window standing on
    // the first.
    window.RcrdCount = 3;
    window.RcrdNmbr = 1;
    ASSERT_TRUE(window.LoadRecord());
    window.Job.Description = QStringLiteral("Door seal torn");
    // The flag marks the edit above as not yet saved. An entry that wrote to the file without
    // saving the window first would lose the edit at the reload.
    window.RcrdChngd = true;

    AddJobHistoryEntry(here, 1000, QStringLiteral("Rcv'd seal"), WaitingForParts, false, QString(), &window);

    const JobRecord job = stored(1);
    EXPECT_EQ(TrimBlanks(job.Description), QStringLiteral("Door seal torn"));
    EXPECT_TRUE(TrimBlanks(job.History).endsWith(QStringLiteral("AB: Rcv'd seal")));
    // After the entry the window has to agree with the file: nothing left to save, the new status,
    // and the history with the new line. Otherwise its next save would put the old history back.
    EXPECT_FALSE(window.RcrdChngd);
    EXPECT_EQ(window.Job.Status, WaitingForParts);
    EXPECT_EQ(window.Job.History, TrimBlanks(job.History));
}

// A job whose number was changed in place stands out of order: the entry still reaches
// it, and the order fault is told once for this version of the file.
TEST_F(JobHistory, AJobOutOfOrderGetsItsEntryAndTheOrderFaultIsToldOnce)
{
    here.catalogue.readViews().setSettleMilliseconds(0);
    QFile out(here.paths.WipFilePath);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Job 900 stands in slot 3 between 1001 and 1003. Halving relies on rising numbers and so
    // misses it there.
    out.write(makeJob(1000).toRecord() + makeJob(1001).toRecord() + makeJob(900).toRecord() +
              makeJob(1003).toRecord());
    // Closed by hand because the entry below reads the file while out is still in scope; until
    // then the bytes might not be written out.
    out.close();

    // The 3 is the slot where the order breaks, since 900 is less than the 1001 before it.
    first.dialogs.answer(Answer::Ok, JobOrderFaultText(3));
    EXPECT_EQ(AddJobHistoryEntry(here, 900, QStringLiteral("Called"), -1, false, QString()),
              HistoryEntryResult::Written);
    EXPECT_TRUE(TrimBlanks(stored(3).History).endsWith(QStringLiteral("AB: Called")));
    ASSERT_EQ(first.dialogs.transcript().size(), 1);
    EXPECT_EQ(first.dialogs.transcript().first().icon, Icon::Exclamation);

    // A job that halving finds needs no look at the order: nothing more is told.
    EXPECT_EQ(AddJobHistoryEntry(here, 1003, QStringLiteral("Parts in"), -1, false, QString()),
              HistoryEntryResult::Written);
    EXPECT_EQ(first.dialogs.transcript().size(), 1);
}

TEST(LastHistoryDate, DateOfTheLastLinesFirstEntry)
{
    ProgramClock clock;
    clock.setFixed(QDateTime(QDate(2026, 4, 15), QTime(9, 30)));
    const double origin = 45659.375;  // 1/2/25
    // The stamp is copied from the last line that is not blank. A time in hour 0 is dropped,
    // leaving the date. If that line has no date, an earlier dated line is not used; the origin
    // date is, written with leading zeros as 01/02/25.
    struct Case {
        QString history;
        QString expected;
    } cases[] = {
        {QStringLiteral("1/2/25 9:05: Job created by OF"), QStringLiteral("1/2/25 9:05")},
        {QStringLiteral("1/2/25 9:05: Job created\r\n3/5/01 14:07 AB: schdld; tech TS"), QStringLiteral("3/5/01 14:07")},
        {QStringLiteral("1/2/25 9:05: Job created\r\n3/5/01 14:07 AB: x\r\n"), QStringLiteral("3/5/01 14:07")},
        {QStringLiteral("1/2/25 9:05: Job created\r\n3/5/01 14:07 AB: x\r\n   "), QStringLiteral("3/5/01 14:07")},
        {QStringLiteral("1/2/25 9:05: Job created\r\n3/5/01 0:45 AB: late"), QStringLiteral("3/5/01")},
        {QStringLiteral("1/2/25 9:05: Job created\r\n3/5/01 AB: no time"), QStringLiteral("3/5/01")},
        {QStringLiteral("\r\n3/5/01 14:07 AB: first"), QStringLiteral("3/5/01 14:07")},
        {QStringLiteral("1/2/25 9:05: Job created\r\nCalled back later"), QStringLiteral("01/02/25")},
        {QString(), QStringLiteral("01/02/25")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.history.toStdString());
        EXPECT_EQ(GetLastHistoryDate(c.history, origin, clock), c.expected);
    }
}

TEST(ConfirmWorkOnRecordedJob, TrueOnlyForTwoYeses)
{
    // The answers in the order they are given. The second question follows a Yes alone, so the
    // cases that begin with No or Cancel hold one answer.
    struct Case {
        std::vector<Answer> answers;
        bool expected;
    } cases[] = {
        {{Answer::Yes, Answer::Yes}, true},
        {{Answer::Yes, Answer::No}, false},
        {{Answer::Yes, Answer::Cancel}, false},
        {{Answer::No}, false},
        {{Answer::Cancel}, false},
    };
    for (const Case& c : cases) {
        wf::test::ScriptedDialogHost dialogs;
        dialogs.answer(c.answers[0], QStringLiteral("already been recorded to the SalesJournal"));
        if (c.answers.size() > 1)
            dialogs.answer(c.answers[1], QStringLiteral("be very, very certain"));
        EXPECT_EQ(ConfirmWorkOnRecordedJob(dialogs), c.expected);
        // No answer is left over, so a case with two answers did ask both questions.
        EXPECT_EQ(dialogs.pending(), 0);
        for (const DialogRequest& asked : dialogs.transcript())
            EXPECT_EQ(asked.buttons, Buttons::YesNoCancel);
    }
}

} // namespace
