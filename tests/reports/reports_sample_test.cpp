// The business reports window on a copy of the sample installation: F11 opens it, and
// S, M, a start date and Enter draw the summary of the sample's sales journal without
// a message; A draws the receivable aging without a message, the high-volume client's
// receivables (HWG) counted as home warranty, both kinds with their average ages; P, R,
// two dates and Enter draw the technicians' revenue, P, Q and an answer the quality of
// service. With WF_REPORTS_SHOT, WF_AGING_SHOT, WF_REVENUE_SHOT or WF_QOS_SHOT naming a
// file, the main window is grabbed into it (run under a real display for the picture).

#include "support/sample_program.h"

#include "files/salesjournal.h"
#include "reports/archivefixture.h"
#include "reports/commissions.h"
#include "reports/qualityofservice.h"
#include "reports/receivableaging.h"
#include "reports/revenuereport.h"
#include "reports/timeonjob.h"
#include "reports/ui/frmreports.h"
#include "reports/reportswindowopen.h"
#include "support/recording_canvas.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace wf {
namespace {

using test::SampleProgram;

// The program started on a copy of the sample installation dated 12/14/26 (8:30 am),
// and the reports window opened on it by F11.
class SampleReportsWindow : public ::testing::Test {
protected:
    frmReports* openWithF11()
    {
        const QString folder = temp.path() + QStringLiteral("/wf");
        if (!test::MakeSampleCopy(folder, day))
            return nullptr;
        program = std::make_unique<SampleProgram>(folder, QDateTime(day, QTime(8, 30)));
        if (!program->start())
            return nullptr;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
        SampleProgram::settle();
        return qobject_cast<frmReports*>(SampleProgram::loaded(QStringLiteral("frmReports")));
    }
    QTemporaryDir temp;
    const QDate day{2026, 12, 14};
    std::unique_ptr<SampleProgram> program;
};

class ReportsOnTheSample : public SampleReportsWindow {
protected:
    static void press(frmReports* w, Qt::Key k)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && w->isAncestorOf(focus) ? focus : w, k);
        SampleProgram::settle();
    }
};
class AgingOnTheSample : public SampleReportsWindow {};

TEST_F(ReportsOnTheSample, SMAStartDateAndEnterDrawTheSampleJournalsSummary)
{
    frmReports* w = openWithF11();
    ASSERT_NE(w, nullptr);
    SampleProgram& p = *program;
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

TEST_F(ReportsOnTheSample, PRTwoDatesAndEnterDrawTheTechniciansRevenue)
{
    frmReports* w = openWithF11();
    ASSERT_NE(w, nullptr);
    SampleProgram& p = *program;
    w->Form_Activate();
    press(w, Qt::Key_P);
    press(w, Qt::Key_R);
    ASSERT_TRUE(w->WaitingForProduce);
    ASSERT_TRUE(w->txtStrtDt->isVisible());
    QTest::keyClicks(w->txtStrtDt, QStringLiteral("11/1/26"));
    w->txtEndDt->setText(QStringLiteral("12/14/26"));
    QTest::keyClick(w->txtEndDt, Qt::Key_Return);
    SampleProgram::settle();
    EXPECT_FALSE(w->WaitingForProduce);
    EXPECT_TRUE(test::ReportPictureDrawn(w));
    EXPECT_TRUE(p.dialogs.transcript().isEmpty()) << p.dialogs.lastText().toStdString();

    // The sample's technicians sold in the period, and each ticket is one of theirs.
    QStringList techs;
    for (int t = 1; t <= p.station->techs.TechCount; ++t)
        techs << p.station->techs.TechInitials[size_t(t)];
    const RevenueReportData data =
        GatherRevenue(*p.station, QDate(2026, 11, 1), QDate(2026, 12, 14), w->SalesJournalCount, techs);
    ASSERT_GT(data.blocks[0].tickets, 0);
    qint32 theirs = 0;
    for (size_t b = 1; b < data.blocks.size(); ++b)
        theirs += data.blocks[b].tickets;
    EXPECT_GT(theirs, 0);
    EXPECT_LE(theirs, data.blocks[0].tickets);

    if (const QString shot = qEnvironmentVariable("WF_REVENUE_SHOT"); !shot.isEmpty())
        EXPECT_TRUE(p.window->grab().save(shot));
}

TEST_F(ReportsOnTheSample, PQAndAnAnswerDrawTheQualityOfService)
{
    frmReports* w = openWithF11();
    ASSERT_NE(w, nullptr);
    SampleProgram& p = *program;
    ASSERT_GT(p.station->HvcAbbreviations.QuickEntryCount, 0);
    press(w, Qt::Key_P);
    p.dialogs.answerText(QStringLiteral("500"), QStringLiteral("(items are scored as 'Recalls'"));
    press(w, Qt::Key_Q);
    EXPECT_EQ(p.dialogs.pending(), 0);
    EXPECT_TRUE(w->pctReport->isVisible());
    EXPECT_TRUE(test::ReportPictureDrawn(w));
    const HvcAbbreviationTable& table = p.station->HvcAbbreviations;
    const QualityOfService scored = ScoreQualityOfService(*p.station, table, 500);
    EXPECT_GT(scored.pass.searched, 0);
    EXPECT_FALSE(scored.pass.reachBack.isEmpty());

    // The archive holds the high-volume client's jobs from before the journals, two
    // of them recalls (one written RE-CALL), three still owed in the receivables: the
    // client's block shows them with what they brought in.
    const ServiceTally hwg = scored.tallyFor(QStringLiteral("HWG"));
    EXPECT_EQ(hwg.completed, 8);
    EXPECT_EQ(hwg.recalls, 2);
    EXPECT_NEAR(hwg.sold, 837.10, 0.005);
    test::RecordingCanvas drawn;
    drawn.setFontName(QStringLiteral("Courier New"));
    const BeforeBlock same = [&]() -> Canvas& { return drawn; };
    DrawQualityOfServiceReport(drawn, scored, table.QuickEntryCodes.mid(0, table.QuickEntryCount), 8910, same);
    const QStringList lines = test::DrawnColumnLines(drawn);
    EXPECT_TRUE(lines.contains(QStringLiteral("For:  HWG                   8 Total Completions  (6 original, 2 recalls)")))
        << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("                         25.0 Percent Recalls")));
    EXPECT_TRUE(lines.contains(QStringLiteral("                        104.6 Average/Ticket     ($837.10 total sold)")));

    if (const QString shot = qEnvironmentVariable("WF_QOS_SHOT"); !shot.isEmpty())
        EXPECT_TRUE(p.window->grab().save(shot));
}

// The sample gives the commissions and time-on-job reports figures: every technician
// has a basis for commissions in the rates of earnings, and the job archive's histories
// hold appointments (some changed) with their visits; PT draws the report with them.
TEST_F(ReportsOnTheSample, TheCommissionsAndTimeOnJobReportsHaveFigures)
{
    frmReports* w = openWithF11();
    ASSERT_NE(w, nullptr);
    SampleProgram& p = *program;
    for (const char* initials : {"RM", "LO", "SW"}) {
        const std::optional<CommissionTerms> terms = LookUpCommissionTerms(*p.station, QString::fromLatin1(initials));
        ASSERT_TRUE(terms.has_value()) << initials;
        EXPECT_GT(terms->LaborCommissionRatio, 0) << initials;
    }
    const TimeOnJobAnalysis analysis = MeasureTimeOnJob(*p.station, 50);
    EXPECT_EQ(analysis.all().visits, 50);
    for (const char* initials : {"RM", "LO", "SW"})
        EXPECT_GT(analysis.forTech(QString::fromLatin1(initials)).visits, 0) << initials;
    // Booked 8-11 (some first for 1-5, then moved) and there 8:15 to 9:05.
    EXPECT_NEAR(analysis.all().startToArrival / 50, 0.25, 0.001);

    press(w, Qt::Key_P);
    p.dialogs.answerText(QStringLiteral("50"), QStringLiteral("How many records back"));
    press(w, Qt::Key_T);
    EXPECT_EQ(p.dialogs.pending(), 0);
    EXPECT_TRUE(w->pctReport->isVisible());
    EXPECT_TRUE(test::ReportPictureDrawn(w));
}

TEST_F(AgingOnTheSample, F11AndADrawTheSampleReceivablesAging)
{
    frmReports* w = openWithF11();
    ASSERT_NE(w, nullptr);
    SampleProgram& p = *program;
    test::RecordingCanvas echo(std::make_shared<test::RecordedDocument>(), frmReports::SurfaceWidth, 30000);
    w->surfaceEcho = &echo;
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_A);
    SampleProgram::settle();
    EXPECT_TRUE(w->optAR->isChecked());
    EXPECT_TRUE(p.dialogs.transcript().isEmpty()) << p.dialogs.lastText().toStdString();

    const ReceivableAging aging = AgeReceivables(*p.station);
    EXPECT_EQ(aging.homeWarranty.count, 3);
    EXPECT_GT(aging.other.count, 0);
    EXPECT_EQ(aging.undated, 0);
    EXPECT_NE(echo.document().findText(QStringLiteral("Average Age")), nullptr);
    EXPECT_NE(echo.document().findText(QStringLiteral("T O T A L S ")), nullptr);

    if (const QString shot = qEnvironmentVariable("WF_AGING_SHOT"); !shot.isEmpty())
        EXPECT_TRUE(p.window->grab().save(shot));
}

} // namespace
} // namespace wf
