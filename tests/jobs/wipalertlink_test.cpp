/*
 * Double-clicks the name box of three WipAlert callsheets and checks what each address line leads
 * to: the job shown in the review form, or a message saying why not. The jobs file and the
 * callsheet file are written before the windows are installed, and sheet n in the file is then
 * reached as window n.
 */
#include "callsheets/callsheet_fixture.h"

#include "core/station.h"
#include "jobs/jobrecord.h"
#include "jobs/ui/frmwipreview.h"
#include "platform/dialogs.h"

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
        // The inner block ends the QFile's life here, so its buffered bytes are on disk before any
        // window looks for a job.
        QFile jobs(ts.station().paths.WipFilePath);
        ASSERT_TRUE(jobs.open(QIODevice::WriteOnly));
        jobs.write(alertedJob(10001).toRecord() + alertedJob(10002).toRecord());
    }
    // One address for each outcome: 10002 is in the jobs file, 10009 is not, and 1O002 has a
    // letter O where a digit belongs.
    test::writeCallsheetFile(ts, {alertSheet(QStringLiteral("Inv # 10002, pending since 4/1/26")),
                                  alertSheet(QStringLiteral("Inv # 10009, pending since 4/1/26")),
                                  alertSheet(QStringLiteral("Inv # 1O002, pending since 4/1/26"))});
    CallsheetStation cs(ts);
    InstallWipReview(*cs.main, ts.station());
    cs.install();

    cs.w(1).txtBox_DblClick(0);
    auto* review = qobject_cast<frmWipReview*>(Form::findLoaded(QStringLiteral("frmWipReview")));
    ASSERT_NE(review, nullptr);
    EXPECT_TRUE(review->isVisible());
    EXPECT_EQ(review->Loaded.InvNmbr, 10002);
    EXPECT_EQ(ts.dialogs.transcript().size(), 0);

    // The reply is queued before the click that raises the message; pending() at 0 afterwards
    // shows that it was used up.
    ts.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, that invoice number cannot here be found\r\n"
                                                 "           (may now be in the JobsArchived file)."));
    cs.w(2).txtBox_DblClick(0);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(ts.dialogs.transcript().last().title, QStringLiteral("10009"));
    // A failed lookup leaves the review on the job it already held.
    EXPECT_EQ(review->Loaded.InvNmbr, 10002);

    ts.dialogs.answer(Answer::Ok, QStringLiteral("Not picking up a valid Inv #."));
    cs.w(3).txtBox_DblClick(0);
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

} // namespace
} // namespace wf
