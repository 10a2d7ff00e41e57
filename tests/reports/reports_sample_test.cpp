// The business reports window on a copy of the sample installation: F11 opens it, and
// S, M, a start date and Enter draw the summary of the sample's sales journal without
// a message. With WF_REPORTS_SHOT naming a file, the main window is grabbed into it
// (run under a real display for the picture).

#include "support/sample_program.h"

#include "files/salesjournal.h"
#include "reports/ui/frmreports.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::SampleProgram;

TEST(ReportsOnTheSample, SMAStartDateAndEnterDrawTheSampleJournalsSummary)
{
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/wf");
    const QDate day(2026, 12, 14);
    ASSERT_TRUE(test::MakeSampleCopy(folder, day));
    SampleProgram p(folder, QDateTime(day, QTime(8, 30)));
    ASSERT_TRUE(p.start());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    SampleProgram::settle();
    auto* w = qobject_cast<frmReports*>(SampleProgram::loaded(QStringLiteral("frmReports")));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    w->Form_Activate();
    for (Qt::Key k : {Qt::Key_S, Qt::Key_M}) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, k);
        SampleProgram::settle();
    }
    ASSERT_TRUE(w->txtStrtDt->isVisible());
    QTest::keyClicks(w->txtStrtDt, QStringLiteral("11/1/26"));
    EXPECT_EQ(w->txtEndDt->text(), QStringLiteral("12/14/26"));
    QTest::keyClick(w->txtStrtDt, Qt::Key_Return);
    SampleProgram::settle();
    EXPECT_TRUE(p.dialogs.transcript().isEmpty()) << p.dialogs.lastText().toStdString();

    // Every paid or billed sale of the sample's five weeks is in the period.
    QFile journal(p.station->paths.SlsJrnlPath);
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QByteArray bytes = journal.readAll();
    qint32 completed = 0;
    float completedTotal = 0;
    for (qsizetype at = 0; at + SalesJournalEntry::Length <= bytes.size(); at += SalesJournalEntry::Length) {
        const SalesJournalEntry e = SalesJournalEntry::fromRecord(bytes.mid(at, SalesJournalEntry::Length));
        if (e.PayCode == SalesJournalEntry::PaidAtCompletion || e.PayCode == SalesJournalEntry::BilledAtCompletion) {
            ++completed;
            completedTotal += e.TotalSale;
        }
    }
    ASSERT_GT(completed, 0);
    EXPECT_EQ(w->tabulation.CompletedInPeriod.InvoiceCount, completed);
    EXPECT_NEAR(w->tabulation.CompletedInPeriod.InvoiceTotal, completedTotal, 0.01);
    EXPECT_NE(w->tabulation.DiscountTotal, 0);
    EXPECT_NE(w->tabulation.BadDebtTotal, 0);

    if (const QString shot = qEnvironmentVariable("WF_REPORTS_SHOT"); !shot.isEmpty())
        EXPECT_TRUE(p.window->grab().save(shot));
}

} // namespace
} // namespace wf
