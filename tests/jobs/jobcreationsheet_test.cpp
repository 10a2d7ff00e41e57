/*
 * Exercises turning the callsheet in use into a new job, against a station with two stored sheets.
 * The sheet's boxes are first copied into a NewJob, then CreateNewJobRecords writes the job and is
 * handed a callback that sets the sheet's status. One test follows that path to the stored
 * records; the other blocks the job write and expects the sheet to stay as it was.
 */
#include "callsheets/callsheet_fixture.h"

#include "core/filelock.h"
#include "core/text.h"
#include "jobs/jobcreation.h"
#include "files/jobrecord.h"
#include "callsheets/ui/callsheetjobcreation.h"

#include <QRadioButton>

namespace wf {
namespace {

using test::CallsheetStation;
using test::TestStation;

class JobCreationSheet : public ::testing::Test {
protected:
    TestStation ts;
    CallsheetStation cs{ts};
    Station& station() { return ts.station(); }

    void SetUp() override
    {
        test::writeCallsheetFile(ts, test::namedSheets(2));
        cs.install();
        cs.use(2);
        // Typed into the page after the sheets were written to file, so these values reach the job
        // from the live boxes.
        cs.type(2, 11, QStringLiteral("GE"));
        cs.type(2, 13, QStringLiteral("NO HEAT"));
    }
};

TEST_F(JobCreationSheet, TheSheetInUseBecomesTheJobAndIsMarkedJobSaleOnceTheJobExists)
{
    NewJob job;
    TakeCallsheetIntoNewJob(*cs.set, job);
    EXPECT_EQ(job.Boxes[0], QStringLiteral("SHEET 2"));
    EXPECT_EQ(job.Boxes[11], QStringLiteral("GE"));
    EXPECT_EQ(job.Desk, QStringLiteral("BO"));
    EXPECT_DOUBLE_EQ(job.OriginTime, test::namedSheet(QString()).OriginTime);

    const JobCreationOutcome outcome =
        CreateNewJobRecords(station(), job, true, false, [this] { return SetCallsheetStatus(*cs.set, 5); });
    EXPECT_TRUE(outcome.complete);
    EXPECT_TRUE(cs.w(2).Options[5]->isChecked());
    EXPECT_FALSE(cs.set->page.CallsheetEdited);
    EXPECT_FALSE(cs.set->page.CallsheetsLoading);
    const CallsheetRecord stored = test::readSlot(station(), 2);
    EXPECT_EQ(stored.Status, StatusCodeOfOption(5));
    // The typed text is expected in the stored slot too, so marking the status must also save
    // pending edits.
    EXPECT_EQ(stored.Description, QStringLiteral("NO HEAT"));
    EXPECT_EQ(test::readSlot(station(), 1).Status, QStringLiteral("1"));

    station().catalogue.OpenJobsCurrentFile(false);
    const JobRecord created = ReadJobRecord(station().catalogue, 1);
    station().catalogue.CloseJobsCurrentFile();
    EXPECT_EQ(TrimBlanks(created.CustomerName), QStringLiteral("SHEET 2"));
    EXPECT_EQ(TrimBlanks(created.Make), QStringLiteral("GE"));
    EXPECT_DOUBLE_EQ(created.OriginDate, test::namedSheet(QString()).OriginTime);
    EXPECT_EQ(created.Desk, QStringLiteral("BO"));
}

TEST_F(JobCreationSheet, ASheetWhoseJobCouldNotBeWrittenKeepsItsStatus)
{
    NewJob job;
    TakeCallsheetIntoNewJob(*cs.set, job);
    TestStation other(ts);
    // Held by a second station until the test ends, so the lock still stands while the job is
    // being written.
    ExclusiveWriteSection busy(other.station(), other.station().paths.WipFilePath);
    job.InvNmbr = QStringLiteral("1500");
    ts.dialogs.answer(Answer::Ok, QStringLiteral("the job record could not be written"));
    const JobCreationOutcome outcome =
        CreateNewJobRecords(station(), job, false, false, [this] { return SetCallsheetStatus(*cs.set, 5); });
    EXPECT_FALSE(outcome.jobRecord);
    EXPECT_FALSE(outcome.callsheetMarked);
    // Option index and stored code differ: option 2 on screen goes with status "1" in the slot.
    EXPECT_TRUE(cs.w(2).Options[2]->isChecked());
    EXPECT_EQ(test::readSlot(station(), 2).Status, QStringLiteral("1"));
    // Zero pending means the queued error dialog was really shown.
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

} // namespace
} // namespace wf
