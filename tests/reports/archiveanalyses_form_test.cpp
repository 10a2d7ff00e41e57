#include "reports/ui/frmreports.h"

#include "program/ui/frmmdimenu.h"
#include "reports/archivefixture.h"

#include <QApplication>
#include <QGroupBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace wf {
namespace {

using test::TestStation;

// The performance choice of the business reports window and its archive analyses,
// driven by their letters.
class ArchiveAnalysesWindow : public ::testing::Test {
protected:
    TestStation ts;
    Station& s = ts.station();
    std::unique_ptr<frmMDIMenu> main;

    ArchiveAnalysesWindow()
    {
        s.stations.StationInitials = QStringLiteral("OF");
        s.techs.TechCount = 12;
        for (int t = 1; t <= 12; ++t)
            s.techs.TechInitials[size_t(t)] = QStringLiteral("T%1").arg(QChar('A' + t));
        test::HistoryWriter w(ts);
        w.created("3/14/02 14:05", "Tue 3/19 10-12").visit("3/19/02 16:05", "TB", "Tue 3/19", "10:30", "11:00");
        test::WriteJobArchive(s, {w.history, w.history, w.history});
        main = std::make_unique<frmMDIMenu>(ts.env, ts.installFolder());
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        InstallReports(*main, s);
    }
    ~ArchiveAnalysesWindow() override
    {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    frmReports* open()
    {
        QTest::keyClick(main.get(), Qt::Key_F11);
        QApplication::processEvents();
        auto* w = qobject_cast<frmReports*>(Form::findLoaded(QStringLiteral("frmReports")));
        return w && !w->isUnloaded() ? w : nullptr;
    }
    void letter(frmReports* w, Qt::Key k)
    {
        QTest::keyClick(w, k);
        QApplication::processEvents();
    }
    static bool shown(const QWidget* w) { return !w->isHidden(); }
};

TEST_F(ArchiveAnalysesWindow, AnAnswerDrawsThePictureAndExitStepsBackToThePerformanceChoiceThenTheChoice)
{
    frmReports* w = open();
    ASSERT_NE(w, nullptr);
    for (Qt::Key analysis : {Qt::Key_M, Qt::Key_T}) {
        letter(w, Qt::Key_P);
        ASSERT_TRUE(shown(w->frmOther));
        // Anything but a whole number of 0 or more asks again.
        ts.dialogs.answerText("ten", "How many records back").answerText("-3", "How many records back")
            .answerText("2", "How many records back");
        letter(w, analysis);
        EXPECT_EQ(ts.dialogs.pending(), 0);
        EXPECT_TRUE(shown(w->pctReport));
        // Twelve technicians' blocks run past the window: the picture grows and scrolls.
        EXPECT_TRUE(shown(w->scrReport));
        EXPECT_GT(w->scrReport->maximum(), 0);
        EXPECT_GT(w->pctReport->height() * 15, frmReports::PictureHeight);

        QTest::keyClick(w, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(shown(w->pctReport));
        EXPECT_FALSE(shown(w->scrReport));
        EXPECT_TRUE(shown(w->frmOther));
        EXPECT_FALSE(w->optCompletionAnalysis->isChecked());
        EXPECT_FALSE(w->optTime->isChecked());
        QTest::keyClick(w, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(shown(w->frmOther));
        EXPECT_FALSE(w->optPerformance->isChecked());
    }
}

TEST_F(ArchiveAnalysesWindow, AnEmptyAnswerOrCancelActsAsExit)
{
    frmReports* w = open();
    ASSERT_NE(w, nullptr);
    letter(w, Qt::Key_P);
    ts.dialogs.answerText("", "How many records back");
    letter(w, Qt::Key_M);
    EXPECT_FALSE(shown(w->pctReport));
    EXPECT_TRUE(shown(w->frmOther));
    EXPECT_FALSE(w->optCompletionAnalysis->isChecked());
    ts.dialogs.cancelText("How many records back");
    letter(w, Qt::Key_M);
    EXPECT_FALSE(shown(w->pctReport));
    EXPECT_FALSE(w->optCompletionAnalysis->isChecked());
    EXPECT_EQ(ts.dialogs.pending(), 0);
}

} // namespace
} // namespace wf
