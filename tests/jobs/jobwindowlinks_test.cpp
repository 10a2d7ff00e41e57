/*
 * Runs the links between the callsheet windows and the job review window on a test station with
 * real files. Double-clicking the name box of an alert sheet opens the job named in its address
 * line, or gives a message when that cannot be done. The second test goes the other way, from the
 * review to the notes window, and follows the typed text through the loaded job into WipFile.
 */
#include "callsheets/callsheet_fixture.h"

#include "core/station.h"
#include "files/jobrecord.h"
#include "jobs/ui/frmwipreview.h"
#include "callsheets/ui/frmmoreinfo.h"
#include "platform/dialogs.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <QFile>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::CallsheetStation;
using test::TestStation;

JobRecord alertedJob(qint32 invoice)
{
    JobRecord job;
    job.InvoiceNumber = invoice;
    job.Status = WaitingForParts;
    job.Desk = QStringLiteral("AL");
    job.CustomerName = QStringLiteral("Customer %1").arg(invoice);
    job.History = QStringLiteral("4/13/26 9:00 AL: Job created");
    return job;
}

// A WipAlert notice names its job in the address line: "Inv # " n ", pending since ...".
CallsheetRecord alertSheet(const QString& address)
{
    CallsheetRecord sheet = test::namedSheet(QStringLiteral("WipAlert: WAITING FOR PARTS"));
    sheet.CustomerAddress = address;
    return sheet;
}

TEST(WipAlertJobLink, TheNoticesNameBoxShowsItsJobOrSaysWhyNot)
{
    TestStation ts;
    {
        // The inner block closes the file, and so flushes it, before a window reads it.
        QFile jobs(ts.station().paths.WipFilePath);
        ASSERT_TRUE(jobs.open(QIODevice::WriteOnly));
        jobs.write(alertedJob(10001).toRecord() + alertedJob(10002).toRecord());
    }
    // One sheet for each outcome: a job in the file, a well-formed number that no job has, and a
    // number with the letter O in place of a zero, which cannot be read as one.
    test::writeCallsheetFile(ts, {alertSheet(QStringLiteral("Inv # 10002, pending since 4/1/26")),
                                  alertSheet(QStringLiteral("Inv # 10009, pending since 4/1/26")),
                                  alertSheet(QStringLiteral("Inv # 1O002, pending since 4/1/26"))});
    CallsheetStation cs(ts);
    InstallWipReview(*cs.main, ts.station());
    cs.install();

    cs.w(1).txtBox_DblClick(0);
    auto* review = qobject_cast<frmWipReview*>(Form::findLoaded(QStringLiteral("frmWipReview")));
    // Stops the test here if the double click opened no review, since the lines below use the
    // pointer.
    ASSERT_NE(review, nullptr);
    EXPECT_TRUE(review->isVisible());
    EXPECT_EQ(review->Loaded.InvNmbr, 10002);
    EXPECT_EQ(ts.dialogs.transcript().size(), 0);

    ts.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, that invoice number cannot here be found\r\n"
                                                 "           (may now be in the JobsArchived file)."));
    cs.w(2).txtBox_DblClick(0);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(ts.dialogs.transcript().last().title, QStringLiteral("10009"));
    // A failed lookup leaves the job shown before it in the review.
    EXPECT_EQ(review->Loaded.InvNmbr, 10002);

    ts.dialogs.answer(Answer::Ok, QStringLiteral("Not picking up a valid Inv #."));
    cs.w(3).txtBox_DblClick(0);
    EXPECT_EQ(ts.dialogs.pending(), 0);
}


TEST(JobNotes, TheMoreInfoButtonEditsTheJobsNotesThroughTheNotesWindow)
{
    TestStation ts;
    {
        QFile jobs(ts.station().paths.WipFilePath);
        ASSERT_TRUE(jobs.open(QIODevice::WriteOnly));
        JobRecord job = alertedJob(10001);
        job.MoreInfo = QStringLiteral("Gate 4411");
        jobs.write(job.toRecord());
    }
    test::writeCallsheetFile(ts, {test::namedSheet(QStringLiteral("SHEET 1"))});
    CallsheetStation cs(ts);
    InstallWipReview(*cs.main, ts.station());
    cs.install();
    frmWipReview& review = WipReviewFormOf(*cs.main, ts.station());
    review.ShowForKey();
    ASSERT_EQ(review.cmdMoreInfo->text(), QStringLiteral("Yes"));

    review.cmdMoreInfo->click();
    auto* notes = qobject_cast<frmMoreInfo*>(Form::findLoaded(QStringLiteral("frmMoreInfo")));
    ASSERT_NE(notes, nullptr);
    ASSERT_TRUE(notes->isVisible());
    EXPECT_TRUE(notes->BaseCaption.endsWith(QStringLiteral("Job # 10001"))) << qPrintable(notes->BaseCaption);
    // Without an invoice notes box the whole text is notes.
    EXPECT_EQ(notes->txtNotes->toPlainText(), QStringLiteral("Gate 4411"));
    notes->txtNotes->setFocus();
    // Moves to the end so that the keys typed next are added after the existing text.
    notes->txtNotes->moveCursor(QTextCursor::End);
    QTest::keyClicks(notes->txtNotes, QStringLiteral(", dog"));
    // Typing alone already marks the job as changed, while the notes window is still open.
    EXPECT_TRUE(review.Loaded.RcrdChngd);
    QTest::keyClick(notes->txtNotes, Qt::Key_Escape);
    EXPECT_FALSE(notes->isVisible());
    // Escape closes the window but keeps the text, which is now in the loaded job; it reaches the
    // file with the save that follows.
    EXPECT_EQ(review.Loaded.strMoreInfo, QStringLiteral("Gate 4411, dog"));
    ASSERT_EQ(review.RecordChanges(), LoadedJob::SaveResult::Saved);
    Catalogue& files = ts.station().catalogue;
    files.OpenJobsCurrentFile(false);
    // Read back from slot 1 of the file, so this checks the save itself and not the copy in
    // memory.
    EXPECT_EQ(ReadJobRecord(files, 1).MoreInfo.trimmed(), QStringLiteral("Gate 4411, dog"));
    files.CloseJobsCurrentFile();
    EXPECT_EQ(ts.dialogs.transcript().size(), 0);
}

} // namespace
} // namespace wf
