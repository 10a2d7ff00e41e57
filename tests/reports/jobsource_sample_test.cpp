// The job-source results on a copy of the sample installation: its ads, answers and
// counts hold together, so Ctrl-F11 shows page 1 without a message and the pages
// step through the sample's ads.

#include "support/sample_program.h"

#include "reports/ui/frmjobsource.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::SampleProgram;

TEST(JobSourceOnTheSample, CtrlF11ShowsPageOneSilentlyAndPageThreeListsTheSamplesAds)
{
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/wf");
    const QDate day(2026, 12, 14);
    ASSERT_TRUE(test::MakeSampleCopy(folder, day));
    SampleProgram p(folder, QDateTime(day, QTime(8, 30)));
    ASSERT_TRUE(p.start());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11, Qt::ControlModifier);
    SampleProgram::settle();
    auto* w = qobject_cast<frmJobSource*>(SampleProgram::loaded(QStringLiteral("frmJobSource")));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    EXPECT_TRUE(p.dialogs.transcript().isEmpty()) << p.dialogs.lastText().toStdString();
    EXPECT_EQ(w->CurrentPage, 1);
    EXPECT_EQ(w->tallies().SurveyDays, 13);
    EXPECT_EQ(w->tallies().FirstSurveyDate, QStringLiteral("12/01/26"));
    // Every answer of the sample is for a job the counts know of.
    EXPECT_EQ(w->tallies().count(JobsCreatedCounts::JobsCreated), w->tallies().SurveyedTotal);
    for (int page = 2; page <= 3; ++page) {
        QTest::keyClick(w, Qt::Key_PageDown);
        SampleProgram::settle();
    }
    ASSERT_EQ(w->CurrentPage, 3);
    const JobSourcePage& page = w->shownPage();
    ASSERT_EQ(page.rows.size(), w->tallies().AdListNames.size() + 2);
    // Every ad, the Unknown answer and a typed-in ad have shoppers, who are all counted.
    int shoppers = 0;
    for (int i = 0; i < page.rows.size(); ++i) {
        if (i < w->tallies().AdListNames.size())
            EXPECT_EQ(page.rows[i].caption.first(), w->tallies().AdListNames[i]);
        EXPECT_GT(page.rows[i].cells[0].toInt(), 0) << i;
        shoppers += page.rows[i].cells[0].toInt();
    }
    EXPECT_EQ(shoppers, w->tallies().HowDecideCounts[5]);
}

} // namespace
} // namespace wf
