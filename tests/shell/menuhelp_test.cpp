#include "shell/ui/menuhelp.h"

#include "core/station.h"
#include "shell/ui/frmabout.h"
#include "shell/ui/frmmdimenu.h"
#include "startup/startupsequence.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QAction>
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

QString resourceText(int number)
{
    QFile file(QStringLiteral(":/menuhelp/H%1").arg(number));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << number;
    return QString::fromLatin1(file.readAll());
}

struct ShellHelpTest : ::testing::Test {
    TestStation t;
    Station& s = t.station();
    std::unique_ptr<frmMDIMenu> window;

    void SetUp() override
    {
        window = std::make_unique<frmMDIMenu>(t.env, t.installFolder());
        registerShellHelp(*window, s);
    }
    void TearDown() override
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QAction* item(const char* name) const { return window->menuItem(QString::fromLatin1(name)); }

    // Opens the About box from its menu item and runs `steps` on it while it shows;
    // the steps must close it.
    void withAboutBox(const std::function<void(frmAbout&)>& steps)
    {
        QTimer::singleShot(0, [steps] {
            auto* box = qobject_cast<frmAbout*>(Form::findLoaded(QStringLiteral("frmAbout")));
            if (!box || !box->isVisible()) {
                ADD_FAILURE() << "the About box is not showing";
                return;
            }
            steps(*box);
            if (box->isVisible()) {
                ADD_FAILURE() << "the About box was left open";
                box->Hide();
            }
        });
        item("mnuAbout")->trigger();
        EXPECT_EQ(Form::findLoaded(QStringLiteral("frmAbout")), nullptr);
    }
};

TEST_F(ShellHelpTest, EveryHelpOnlyItemShowsItsBoxWithTheExactTitleAndText)
{
    const struct {
        const char* item;
        int box;
        const char* title;
    } items[] = {
        {"mnuRtrnWoUnload", 6, "Wrenfield"},
        {"mnuCtrlLft", 7, "Alarm Silencer, for CallSheet that is past due for attention (Ctrl-LeftCursor)"},
        {"mnuRtClck", 8, "AutoDial (Rt-MouseButton)"},
        {"mnuEdtRcrd", 9, "Wrenfield"},
        {"mnuStatus", 10, "CONTROLLING CALLSHEET STATUS"},
        {"mnuMoving", 11, "MOVING AROUND WITHIN AND AMONG CALLSHEETS"},
        {"mnuEditing", 12, "EDITING A CALLSHEET'S CONTENTS"},
        {"mnuSwtchDsk", 13, "SwitchDesk (Alt-S)"},
        {"mnuMkCrrnt", 14, "Make Current (Alt-C)"},
        {"mnuHbrnt", 15, "Hibernate (Alt-H)"},
        {"mnuDelete", 16, "Callsheet deLete (Alt-L)"},
        {"mnuPrnt", 17, "Job/Sale (Alt-J)"},
        {"mnuDone", 18, "Otherwise Done (Alt-D)"},
        {"mnuMrInfo", 19, "MoreInfo (Alt-M)"},
        {"mnuFlpFlp", 20, "FlipFlop (Alt-F)"},
        {"mnuTelFlpFlp", 21, "Telephone FlipFlop (Alt-T)"},
        {"mnuUndo", 22, "Undo Edits (Alt-U)"},
        {"mnuErase", 23, "Erase CallSheet (Alt-E)"},
        {"mnuOrgnt", 24, "Reset Origin Info (Alt-O)"},
        {"mnuOthrFnctns", 25, "OTHER CALLSHEET FUNCTIONS"},
        {"mnuQuckFrms", 28, "QuickEntries (Alt-Q)"},
        {"mnuMpLct", 29, "Locate prospective item on Map (Right-Click on address line)"},
        {"mnuCllshtAutoDial", 30, "Auto-dialing from a Callsheet"},
        {"mnuEsc", 31, "Invoke immediate Callsheet save (Esc)"},
        {"mnuGnrl", 32, "Wrenfield"},
    };
    for (const auto& entry : items) {
        SCOPED_TRACE(entry.item);
        ASSERT_TRUE(item(entry.item)->isEnabled());
        t.dialogs.answer(Answer::Ok);
        item(entry.item)->trigger();
        ASSERT_EQ(t.dialogs.pending(), 0);
        const DialogRequest& shown = t.dialogs.transcript().last();
        EXPECT_EQ(shown.title, QString::fromLatin1(entry.title));
        EXPECT_EQ(shown.buttons, Buttons::Ok);
        const int textOf = entry.box == 11 || entry.box == 12 ? 10 : entry.box;
        EXPECT_EQ(shown.text.toLatin1(), resourceText(textOf).toLatin1());
        EXPECT_FALSE(shown.text.isEmpty());
    }
    // H10 to H12: one text under three titles.
    const QList<DialogRequest>& all = t.dialogs.transcript();
    EXPECT_EQ(all[5].text, all[6].text);
    EXPECT_EQ(all[5].text, all[4].text);
}

TEST_F(ShellHelpTest, TheTextsKeepTheirBlanksAndOnlyTheTwoFiguresAreCorrected)
{
    EXPECT_TRUE(resourceText(1).endsWith(QStringLiteral("as described on the following page . . . ")));
    EXPECT_TRUE(resourceText(1).contains(QStringLiteral("within the respective form.   If, on the other hand")));
    EXPECT_TRUE(resourceText(18).contains(QStringLiteral("has performed its task.   Thus, the CallSheet")));
    EXPECT_TRUE(resourceText(4).contains(QStringLiteral("if any  of your primary files")));
    EXPECT_EQ(MenuHelp(4).title, QStringLiteral("Use 'Alt-F1' to access the function  w/o seeing this message"));
    EXPECT_TRUE(resourceText(21).contains(QStringLiteral("my home number is . . .'   You have to scramble")));
    EXPECT_TRUE(resourceText(7).contains(QStringLiteral("the user acquires two minutes of respite (thus,")));
    EXPECT_FALSE(resourceText(7).contains(QStringLiteral("one minute")));
    EXPECT_TRUE(resourceText(19).contains(QStringLiteral("can hold a maximum of 1,704 characters (or less")));
    // Spelling stays as it always was.
    EXPECT_TRUE(resourceText(1).startsWith(QStringLiteral("There are a several different ways of seaching")));
    EXPECT_TRUE(resourceText(13).endsWith(QStringLiteral("their associated QuickKeys")));
    for (int number = 1; number <= 32; ++number)
        EXPECT_FALSE(MenuHelp(number).text.isEmpty()) << number;
}

TEST_F(ShellHelpTest, TheCustomerDatabaseItemAndThePlainF1ClickShowH1ToH3InTurn)
{
    const auto expectThree = [this](const std::function<void()>& click) {
        t.dialogs.clear();
        t.dialogs.answer(Answer::Ok, QStringLiteral("several different ways"))
            .answer(Answer::Ok, QStringLiteral("auto-CstmrDbase search feature"))
            .answer(Answer::Ok, QStringLiteral("The index that is used"));
        click();
        EXPECT_EQ(t.dialogs.pending(), 0);
        ASSERT_EQ(t.dialogs.transcript().size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(t.dialogs.transcript()[i].text, resourceText(i + 1));
            EXPECT_EQ(t.dialogs.transcript()[i].title, QStringLiteral("Wrenfield"));
        }
    };
    expectThree([this] { item("mnuCstmrDbs")->trigger(); });
    expectThree([this] { QTest::mouseClick(window->cmdF[1], Qt::LeftButton); });
}

TEST_F(ShellHelpTest, TheAutoArchiveQuestionAsksYesNoCancelAndGivesTheAnswerBack)
{
    for (Answer answer : {Answer::No, Answer::Cancel, Answer::Yes}) {
        t.dialogs.answer(answer);
        EXPECT_EQ(ShowMenuHelp(t.dialogs, 5), answer);
        const DialogRequest& asked = t.dialogs.transcript().last();
        EXPECT_EQ(asked.buttons, Buttons::YesNoCancel);
        EXPECT_EQ(asked.title, QStringLiteral("Invoke Auto-Archive?"));
        EXPECT_EQ(asked.text, resourceText(5) + QStringLiteral("\r\n\r\nDo you wish to proceed with the process?"));
    }
    // Items whose box leads on to another form's command wait for that form.
    for (const char* name : {"mnuViewBackups", "mnuAutoArchive", "mnuAnsSrvc", "mnuARcCllshts"})
        EXPECT_FALSE(item(name)->isEnabled()) << name;
}

TEST_F(ShellHelpTest, TheAboutBoxShowsTitleRevisionAndClientAndEscapeClosesIt)
{
    s.ini.BusinessName = QStringLiteral("Harbor Appliance Repair");
    s.net.BusinessAddress = QStringLiteral("12 Wharf St");
    s.net.BusinessCityState = QStringLiteral("Port Ellis, OR 97000");
    s.net.BusinessTelephone = QStringLiteral("503-555-0140");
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
        QTest::keyClick(box.cmdSysInfo, Qt::Key_Escape);
    });
    // OK closes it too.
    withAboutBox([](frmAbout& box) { QTest::mouseClick(box.cmdOK, Qt::LeftButton); });
}

TEST_F(ShellHelpTest, SetPasswordReachesTheOfferAndClosesTheBoxOnlyWhenTheFormWasShown)
{
    withAboutBox([this](frmAbout& box) {
        t.dialogs.answer(Answer::No, QStringLiteral("Are you the owner/manager"));
        QTest::mouseClick(box.cmdSetPassword, Qt::LeftButton);
        EXPECT_TRUE(box.isVisible());
        t.dialogs.answer(Answer::Yes, QStringLiteral("Are you the owner/manager"));
        QTimer::singleShot(0, [] {
            Form* form = Form::findLoaded(QStringLiteral("frmSetPassword"));
            ASSERT_TRUE(form && form->isVisible());
            QTest::keyClick(form->focusWidget() ? form->focusWidget() : form, Qt::Key_Escape, Qt::ShiftModifier);
        });
        QTest::mouseClick(box.cmdSetPassword, Qt::LeftButton);
    });
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(ShellHelpTest, SystemInfoStartsTheFirstToolOnThePathWithNoArgumentsOrSaysItIsUnavailable)
{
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
        script.write("#!/bin/sh\necho \"$#\" > '" + marker.toLocal8Bit() + "'\n");
    }
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    withAboutBox([](frmAbout& box) {
        QTest::mouseClick(box.cmdSysInfo, Qt::LeftButton);
        QTest::mouseClick(box.cmdOK, Qt::LeftButton);
    });
    qputenv("PATH", savedPath);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker) && QFile(marker).size() > 0; }, 5000));
    EXPECT_EQ(t.readFile(marker), QByteArray("0\n"));
    EXPECT_EQ(t.dialogs.transcript().size(), 1);
}

TEST(ProgramFileStamp, IsMonthDayTwoDigitYearAndTwelveHourTime)
{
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
