// The time clock on a copy of the sample installation: F2 opens it for this station's
// person, focused, with the welcome of a new record, and Okay writes that person's
// first "In" line. With WF_TIMECLOCK_SHOT naming a file, the screen with the window is
// grabbed into it (run under a real display for the picture).

#include "support/sample_program.h"

#include "core/station.h"
#include "files/stafftables.h"
#include "files/timelog.h"
#include "reports/ui/frmtimeclock.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace wf {
namespace {

using test::SampleProgram;

TEST(TimeClockOnTheSample, F2OpensItForThisStationsPersonAndOkayClocksIn)
{
    QTemporaryDir temp;
    const QDate day(2026, 12, 14);
    const QString folder = temp.path() + QStringLiteral("/wf");
    ASSERT_TRUE(test::MakeSampleCopy(folder, day));
    SampleProgram program(folder, QDateTime(day, QTime(8, 30)));
    ASSERT_TRUE(program.start());
    Station& s = *program.station;
    const QString initials = s.stations.StationInitials;
    ASSERT_EQ(initials.size(), 2);
    const QString path = *TimeLogPath(s, initials);
    QFile::remove(path);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    SampleProgram::settle();
    auto* w = qobject_cast<frmTimeClock*>(SampleProgram::loaded(QStringLiteral("frmTimeClock")));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && w->isAncestorOf(focus));
    const QString first = GetStationName(s.stations, initials).section(QLatin1Char(' '), 0, 0);
    EXPECT_TRUE(w->Label1->text().startsWith(QStringLiteral("Hi ") + first + QStringLiteral(".  It's great")))
        << w->Label1->text().toStdString();

    if (const QString shot = qEnvironmentVariable("WF_TIMECLOCK_SHOT"); !shot.isEmpty()) {
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        EXPECT_TRUE(screen.save(shot));
    }

    QTest::mouseClick(w->cmdOkay, Qt::LeftButton);
    SampleProgram::settle();
    QFile log(path);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), TimeLogLine(QStringLiteral("12/14/26 08:30"), TimeLogIn));
}

} // namespace
} // namespace wf
