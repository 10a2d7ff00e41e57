// The receivable aging on a copy of the sample installation: F11 and A draw it
// without a message, the high-volume client's receivables (HWG) counted as home
// warranty, both kinds with their average ages. With WF_AGING_SHOT naming a file, the
// main window is grabbed into it (run under a real display for the picture).

#include "support/sample_program.h"

#include "reports/receivableaging.h"
#include "reports/ui/frmreports.h"
#include "support/recording_canvas.h"

#include <QApplication>
#include <QPixmap>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::SampleProgram;

TEST(AgingOnTheSample, F11AndADrawTheSampleReceivablesAging)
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
