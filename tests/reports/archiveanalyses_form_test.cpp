/*
 * Opens the reports window from a main window with F11, picks analyses by letter and checks which
 * controls show, which options stay checked and whether a picture is drawn. The fixture fills one
 * station with technicians and a small job archive, and window and tests share that station.
 * Questions are answered from a queue on it, so an answer is queued before the letter that raises
 * its question. The revenue tests also fix the clock and write a sales journal before they open
 * the window.
 */
#include "reports/ui/frmreports.h"
#include "reports/reportswindowopen.h"

#include "program/ui/frmmdimenu.h"
#include "reports/archivefixture.h"
#include "reports/salesjournalbytes.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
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
    // Refers into ts, so it has to be declared after it.
    Station& s = ts.station();
    std::unique_ptr<frmMDIMenu> main;

    ArchiveAnalysesWindow()
    {
        s.stations.StationInitials = QStringLiteral("OF");
        s.techs.TechCount = 12;
        // The letters start at B: technician 1 is "TB" and technician 12 is "TM". The visit
        // written below is therefore technician 1's.
        for (int t = 1; t <= 12; ++t)
            s.techs.TechInitials[size_t(t)] = QStringLiteral("T%1").arg(QChar('A' + t));
        test::HistoryWriter w(ts);
        // Each writer call also sets the station's clock, which is left standing at 3/19/02 16:05.
        // A test that needs another day sets the clock again.
        w.created("3/14/02 14:05", "Tue 3/19 10-12").visit("3/19/02 16:05", "TB", "Tue 3/19", "10:30", "11:00");
        test::WriteJobArchive(s, {w.history, w.history, w.history});
        main = std::make_unique<frmMDIMenu>(ts.env, ts.installFolder());
        main->show();
        // An ASSERT macro returns from its function and does not compile in a constructor, hence
        // EXPECT here.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        InstallReports(*main, s);
    }
    ~ArchiveAnalysesWindow() override
    {
        // The main window goes first, and the deletions it leaves posted are delivered while the
        // station is still alive, since no event loop runs afterwards to do it.
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Null when F11 left no reports window or only an unloaded one, so callers assert on the
    // result before using it.
    frmReports* open()
    {
        QTest::keyClick(main.get(), Qt::Key_F11);
        QApplication::processEvents();
        auto* w = qobject_cast<frmReports*>(Form::findLoaded(QStringLiteral("frmReports")));
        return w && !w->isUnloaded() ? w : nullptr;
    }
    // Sends the key to the window itself, wherever the focus is; press() goes through the focused
    // box instead.
    void letter(frmReports* w, Qt::Key k)
    {
        QTest::keyClick(w, k);
        QApplication::processEvents();
    }
    // Reads the widget's own hidden flag, so a control not hidden itself counts as shown even
    // while a parent is hidden.
    static bool shown(const QWidget* w) { return !w->isHidden(); }
    // A key pressed where the user's focus is in the window (a date box once shown).
    void press(frmReports* w, Qt::Key k)
    {
        // Focus outside the reports window, or none at all, falls back to the window.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && w->isAncestorOf(focus) ? focus : w, k);
        QApplication::processEvents();
    }
    // A sale of March 2026 by each of the first `techs` technicians.
    void journalOf(int techs)
    {
        QFile out(s.paths.SlsJrnlPath);
        // A failure here returns from this helper only; the calling test runs on.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (int t = 1; t <= techs; ++t)
            out.write(test::sale("031026", t, 10, 20, 30, 40, 100, 1, qPrintable(s.techs.TechInitials[size_t(t)])));
    }
};

TEST_F(ArchiveAnalysesWindow, AnAnswerDrawsThePictureAndExitStepsBackToThePerformanceChoiceThenTheChoice)
{
    frmReports* w = open();
    ASSERT_NE(w, nullptr);
    // The second round starts from the state the first one's two Escapes left, so it also proves
    // that the choice can be made again.
    for (Qt::Key analysis : {Qt::Key_M, Qt::Key_T}) {
        letter(w, Qt::Key_P);
        ASSERT_TRUE(shown(w->frmOther));
        // Anything but a whole number of 0 or more asks again.
        ts.dialogs.answerText("ten", "How many records back").answerText("-3", "How many records back")
            .answerText("2", "How many records back");
        letter(w, analysis);
        // Zero means the question came three times: "ten" and "-3" were refused and "2" was taken.
        EXPECT_EQ(ts.dialogs.pending(), 0);
        EXPECT_TRUE(shown(w->pctReport));
        // Twelve technicians' blocks run past the window: the picture grows and scrolls.
        EXPECT_TRUE(shown(w->scrReport));
        EXPECT_GT(w->scrReport->maximum(), 0);
        // The widget's height is in pixels and PictureHeight in twips, at 15 twips to the pixel.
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
    // An empty text is an answer given, unlike the cancel further down; both must leave the option
    // unchecked.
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

TEST_F(ArchiveAnalysesWindow, TechsRevenueWaitsForItsDatesUntilProduceReportAndExitEndsTheWait)
{
    // This day is what the end date box is expected to show below, as 04/08/26.
    ts.clock.setFixed(QDateTime(QDate(2026, 4, 8), QTime(9, 0)));
    journalOf(12);
    frmReports* w = open();
    ASSERT_NE(w, nullptr);
    letter(w, Qt::Key_P);
    // From here the focus moves into the start date box, so later keys go through press() to show
    // that the box lets R and Escape through to the window.
    press(w, Qt::Key_R);
    EXPECT_TRUE(w->WaitingForProduce);
    EXPECT_EQ(QApplication::focusWidget(), w->txtStrtDt);
    EXPECT_TRUE(shown(w->pctReport));
    EXPECT_TRUE(shown(w->txtStrtDt));
    EXPECT_FALSE(shown(w->cmdExecute));
    EXPECT_FALSE(test::ReportPictureDrawn(w));

    // A date box without a valid date when the option is chosen again: still waiting.
    QTest::keyClicks(w->txtStrtDt, "13/45/26");
    press(w, Qt::Key_R);
    EXPECT_TRUE(w->WaitingForProduce);
    EXPECT_FALSE(shown(w->cmdExecute));
    EXPECT_FALSE(test::ReportPictureDrawn(w));

    // Typing adds to what the box holds, so the invalid date has to go first.
    w->txtStrtDt->clear();
    QTest::keyClicks(w->txtStrtDt, "3/1/26");
    EXPECT_EQ(w->txtEndDt->text(), "04/08/26");
    ASSERT_TRUE(shown(w->cmdExecute));
    QTest::keyClick(w->txtStrtDt, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(w->WaitingForProduce);
    EXPECT_TRUE(test::ReportPictureDrawn(w));
    // Thirteen blocks of 930 twips' margin run past the picture: it grows and scrolls.
    EXPECT_TRUE(shown(w->scrReport));
    EXPECT_EQ(w->scrReport->singleStep(), 930);
    // The tolerance of 15 twips is one pixel, the most that rounding the height to whole pixels
    // can cost.
    EXPECT_NEAR(w->scrReport->maximum(), w->pctReport->height() * 15 - frmReports::PictureHeight, 15);

    press(w, Qt::Key_Escape);
    EXPECT_FALSE(shown(w->pctReport));
    EXPECT_FALSE(w->optRevenue->isChecked());
    EXPECT_FALSE(shown(w->txtStrtDt));
    EXPECT_TRUE(shown(w->frmOther));

    // Waiting again; Exit ends the wait, and so does closing the window.
    press(w, Qt::Key_R);
    ASSERT_TRUE(w->WaitingForProduce);
    press(w, Qt::Key_Escape);
    EXPECT_FALSE(w->WaitingForProduce);
    press(w, Qt::Key_R);
    ASSERT_TRUE(w->WaitingForProduce);
    // Becomes null if the window is deleted, so the check below can accept either a deleted or an
    // unloaded window without touching freed memory.
    QPointer<frmReports> closing(w);
    w->Unload();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull() || closing->isUnloaded());
    frmReports* again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->WaitingForProduce);
    EXPECT_FALSE(shown(again->frmOther));
}

TEST_F(ArchiveAnalysesWindow, TechsRevenueOfAFewTechniciansKeepsThePictureItsHeight)
{
    ts.clock.setFixed(QDateTime(QDate(2026, 4, 8), QTime(9, 0)));
    // Overrides the fixture's twelve, leaving a picture short enough to need no scroll bar.
    s.techs.TechCount = 1;
    journalOf(1);
    frmReports* w = open();
    ASSERT_NE(w, nullptr);
    letter(w, Qt::Key_P);
    letter(w, Qt::Key_R);
    QTest::keyClicks(w->txtStrtDt, "3/1/26");
    QTest::keyClick(w->txtStrtDt, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(test::ReportPictureDrawn(w));
    EXPECT_FALSE(shown(w->scrReport));
    EXPECT_EQ(w->pctReport->height() * 15, frmReports::PictureHeight);
}

TEST_F(ArchiveAnalysesWindow, QualityOfServiceAsksItsOwnQuestionAndDrawsTheClients)
{
    s.HvcAbbreviations.QuickEntryCount = 2;
    s.HvcAbbreviations.QuickEntryNames = {"American Hom", "Best Service"};
    s.HvcAbbreviations.QuickEntryCodes = {"AHW", "BS "};
    frmReports* w = open();
    ASSERT_NE(w, nullptr);
    letter(w, Qt::Key_P);
    const char* question = "(items are scored as 'Recalls' if, and only if, the word 'RECALL' is found";
    // "2.5" is refused as not a whole number and the question comes again, which uses up the
    // second answer.
    ts.dialogs.answerText("2.5", question).answerText("2", question);
    letter(w, Qt::Key_Q);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_TRUE(shown(w->pctReport));
    EXPECT_TRUE(test::ReportPictureDrawn(w));
    QTest::keyClick(w, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(shown(w->pctReport));
    EXPECT_FALSE(w->optQOS->isChecked());

    ts.dialogs.cancelText(question);
    letter(w, Qt::Key_Q);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_FALSE(shown(w->pctReport));
    EXPECT_FALSE(w->optQOS->isChecked());
    EXPECT_TRUE(shown(w->frmOther));
}

} // namespace
} // namespace wf
