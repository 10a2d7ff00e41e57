/*
 * Runs the About box through its own menu item and checks its texts, its buttons and what closes
 * it, then the date format of the program file stamp. The box holds up the code that opens it, so
 * each test passes its steps to a helper that queues them to run while the box shows. Questions
 * the box asks get their replies from answers queued beforehand on the station's dialogs, so an
 * answer must be queued before the click that needs it.
 */
#include "program/ui/frmabout.h"

#include "core/station.h"
#include "program/startupsequence.h"
#include "program/ui/frmmdimenu.h"
#include "support/qt_printers.h"
#include "support/main_window_fixture.h"
#include "support/test_station.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace wf {
namespace {

using test::TestStation;

struct ShellHelpTest : test::MainWindowItemsTest {
    void install(frmMDIMenu& main, Station& station) override { registerAboutBox(main, station); }

    // Opens the About box from its menu item and runs `steps` on it while it shows;
    // the steps must close it.
    void withAboutBox(const std::function<void(frmAbout&)>& steps)
    {
        // Queued before the trigger below, because that call returns only once the box has closed;
        // the timer fires inside the box's own event loop.
        QTimer::singleShot(0, [steps] {
            auto* box = qobject_cast<frmAbout*>(Form::findLoaded(QStringLiteral("frmAbout")));
            if (!box || !box->isVisible()) {
                ADD_FAILURE() << "the About box is not showing";
                return;
            }
            steps(*box);
            if (box->isVisible()) {
                ADD_FAILURE() << "the About box was left open";
                // Reports the failure and still closes the box, so that the trigger can return and
                // the test can go on.
                box->Hide();
            }
        });
        item("mnuAbout")->trigger();
        // Closing must unload the form, not merely hide it.
        EXPECT_EQ(Form::findLoaded(QStringLiteral("frmAbout")), nullptr);
    }
};

TEST_F(ShellHelpTest, TheAboutBoxShowsTitleRevisionAndClientAndEscapeClosesIt)
{
    s.ini.BusinessName = QStringLiteral("Harbor Appliance Repair");
    s.net.BusinessAddress = QStringLiteral("12 Wharf St");
    s.net.BusinessCityState = QStringLiteral("Port Ellis, OR 97000");
    s.net.BusinessTelephone = QStringLiteral("503-555-0140");
    // With no second number, the expected client text keeps the gap: "voice," is followed by two
    // spaces and "fax".
    s.net.BusinessTelephone2.clear();
    ASSERT_TRUE(item("mnuAbout")->isEnabled());
    withAboutBox([](frmAbout& box) {
        EXPECT_EQ(box.caption(), QStringLiteral("About Wrenfield"));
        EXPECT_EQ(box.Width(), 6345);
        EXPECT_EQ(box.Height(), 4185);
        const ProgramVersion version = RunningProgramVersion();
        EXPECT_EQ(box.lblTitle->text(), QStringLiteral("Wrenfield for Windows, Version  ") +
                                            ProgramVersionText(version) +
                                            QStringLiteral(" (%1)").arg(version.revision));
        // The size is asserted first because both entries are indexed below. The stamp varies with
        // the program file, so only its shape is matched; the text "unknown" would fail.
        const QStringList revision = box.lblRevDt->text().split(QStringLiteral("\r\n"));
        ASSERT_EQ(revision.size(), 2);
        EXPECT_EQ(revision[0], QStringLiteral("this revision created "));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d\\d \\d{1,2}:\\d\\d [ap]m$"))
                        .match(revision[1])
                        .hasMatch())
            << revision[1].toStdString();
        EXPECT_EQ(box.lblClientID->text(), QStringLiteral("Harbor Appliance Repair\r\n12 Wharf St\r\nPort Ellis, OR "
                                                          "97000\r\n503-555-0140 voice,  fax"));
        EXPECT_EQ(box.Label1->text(), QStringLiteral("This product custom-created for:"));
        // Escape goes to a button other than OK, so closing does not depend on OK having the
        // focus.
        QTest::keyClick(box.cmdSysInfo, Qt::Key_Escape);
    });
    // OK closes it too.
    withAboutBox([](frmAbout& box) { QTest::mouseClick(box.cmdOK, Qt::LeftButton); });
}

TEST_F(ShellHelpTest, SetPasswordReachesTheOfferAndClosesTheBoxOnlyWhenTheFormWasShown)
{
    withAboutBox([this](frmAbout& box) {
        // Answering No must leave the box open for the second try.
        t.dialogs.answer(Answer::No, QStringLiteral("Are you the owner/manager"));
        QTest::mouseClick(box.cmdSetPassword, Qt::LeftButton);
        EXPECT_TRUE(box.isVisible());
        t.dialogs.answer(Answer::Yes, QStringLiteral("Are you the owner/manager"));
        // Queued before the click, which does not return while the password form is up. Once that
        // form is gone the box must close by itself, or the helper reports it left open.
        QTimer::singleShot(0, [] {
            Form* form = Form::findLoaded(QStringLiteral("frmSetPassword"));
            ASSERT_TRUE(form && form->isVisible());
            QTest::keyClick(form->focusWidget() ? form->focusWidget() : form, Qt::Key_Escape, Qt::ShiftModifier);
        });
        QTest::mouseClick(box.cmdSetPassword, Qt::LeftButton);
    });
    // Nothing left over shows that the question was asked both times.
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(ShellHelpTest, SystemInfoStartsTheFirstToolOnThePathWithNoArgumentsOrSaysItIsUnavailable)
{
    // The search path belongs to the whole process, so it is saved here and put back after the
    // second box. Pointing it at one empty folder hides any real tool of the machine.
    const QByteArray savedPath = qgetenv("PATH");
    const QString tools = t.root() + QStringLiteral("/bin");
    ASSERT_TRUE(QDir().mkpath(tools));
    qputenv("PATH", tools.toLocal8Bit());
    withAboutBox([this](frmAbout& box) {
        t.dialogs.answer(Answer::Ok, QStringLiteral("System Information Is Unavailable At This Time"));
        QTest::mouseClick(box.cmdSysInfo, Qt::LeftButton);
        EXPECT_EQ(t.dialogs.pending(), 0);
        EXPECT_TRUE(box.isVisible());
        QTest::mouseClick(box.cmdOK, Qt::LeftButton);
    });

    const QString marker = t.root() + QStringLiteral("/started");
    const QString tool = tools + QStringLiteral("/hardinfo");
    {
        QFile script(tool);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script writes its argument count to the marker, so "0" there proves it was started
        // without arguments. The inner scope closes the file, which flushes it, before it is run.
        script.write("#!/bin/sh\necho \"$#\" > '" + marker.toLocal8Bit() + "'\n");
    }
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    withAboutBox([](frmAbout& box) {
        QTest::mouseClick(box.cmdSysInfo, Qt::LeftButton);
        QTest::mouseClick(box.cmdOK, Qt::LeftButton);
    });
    qputenv("PATH", savedPath);
    // The tool runs as a separate process, hence the wait. The size is checked too, because the
    // shell creates the marker before echo fills it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker) && QFile(marker).size() > 0; }, 5000));
    EXPECT_EQ(t.readFile(marker), QByteArray("0\n"));
    // The one dialog is the message from the first pass; starting the tool showed none.
    EXPECT_EQ(t.dialogs.transcript().size(), 1);
}

TEST(ProgramFileStamp, IsMonthDayTwoDigitYearAndTwelveHourTime)
{
    // The cases cover the turns of the twelve-hour clock: 21:05 gives 9:05 pm, 0:30 gives 12:30 am
    // and 12:00 stays 12:00 pm. Month and day carry no leading zero, and an invalid stamp gives
    // "unknown".
    const struct {
        QDateTime stamp;
        const char* expected;
    } cases[] = {
        {QDateTime(QDate(2026, 3, 7), QTime(21, 5)), "3/7/26 9:05 pm"},
        {QDateTime(QDate(2009, 12, 25), QTime(0, 30)), "12/25/09 12:30 am"},
        {QDateTime(QDate(2030, 1, 1), QTime(12, 0)), "1/1/30 12:00 pm"},
        {QDateTime(), "unknown"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatProgramFileStamp(c.stamp), QString::fromLatin1(c.expected));
}

} // namespace
} // namespace wf
