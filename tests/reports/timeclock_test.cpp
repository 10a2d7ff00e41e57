// The time clock through its openings, buttons and keys on a fixed program clock: the
// greetings by the log's last line, the bytes Okay and the other-way button append, the
// demonstration's greeting, the person's name, the log found in either spelling, a log
// changed at another station meanwhile, an unreadable line and a write that fails.

#include "reports/ui/frmtimeclock.h"

#include "core/station.h"
#include "files/timelog.h"
#include "program/ui/frmmdimenu.h"
#include "support/test_station.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace wf {
namespace {

using test::TestStation;

const QString SomethingWrong = QStringLiteral("Something is wrong with the TimeLog file.");

class TimeClock : public ::testing::Test {
protected:
    TestStation ts;
    Station& s = ts.station();
    std::unique_ptr<frmMDIMenu> main;

    TimeClock()
    {
        // Bob Ray is a station's person and a technician (Robert Ray there).
        s.stations.StationCount = 2;
        s.stations.StationNames[1] = "Ann Lee";
        s.stations.StationInitialsList[1] = "AL";
        s.stations.StationNames[2] = "Bob Ray";
        s.stations.StationInitialsList[2] = "BR";
        s.stations.StationInitials = "AL";
        s.techs.TechCount = 2;
        s.techs.TechNames[1] = "Jim Stone";
        s.techs.TechInitials[1] = "JS";
        s.techs.TechNames[2] = "Robert Ray";
        s.techs.TechInitials[2] = "BR";
        ts.clock.setFixed(QDateTime(QDate(2026, 12, 16), QTime(12, 30, 20)));
        main = std::make_unique<frmMDIMenu>(ts.env, ts.installFolder());
        InstallTimeClock(*main, s);
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    }
    ~TimeClock() override
    {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString logPath(const QString& name) const { return s.folders.NetDataFolder + name; }
    void writeLog(const QString& name, const QByteArray& bytes) const
    {
        QFile file(logPath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray readLog(const QString& name) const
    {
        QFile file(logPath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static frmTimeClock* window()
    {
        auto* w = qobject_cast<frmTimeClock*>(Form::findLoaded(QStringLiteral("frmTimeClock")));
        return w && !w->isUnloaded() ? w : nullptr;
    }
    frmTimeClock* pressF2()
    {
        QTest::keyClick(main.get(), Qt::Key_F2);
        QApplication::processEvents();
        return window();
    }
    static void click(QPushButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
};

TEST_F(TimeClock, GreetsByTheLastLineOfTheLog)
{
    struct Case {
        const char* what;
        QByteArray log;  // empty: no file
        const char* caption;
        const char* greeting;
        const char* help;
        bool wrongBox;
    };
    const Case cases[] = {
        {"no file", {}, "TimeClock",
         "Hi Ann.  It's great to have you on board.  You're starting a new TimeClock record, on 12/16/26, at 12:30 "
         "pm.  Please have a nice day.",
         "Help", false},
        {"in at eight", "\"12/16/26 08:00\",\"In\"\r\n", "Clocking Out",
         "So long Ann.  It's sad to see you go.  You're leaving at 12:30 pm, having been here for 4 hours, and 30 "
         "minutes.",
         "Clock-In instead", false},
        {"out the evening before", "\"12/15/26 08:00\",\"In\"\r\n\"12/15/26 17:45\",\"Out\"\r\n", "Clocking In",
         "Hi Ann.  Glad to have you back.  You've returned on 12/16/26, at 12:30 pm, having been gone for 18 hours, "
         "and 45 minutes.",
         "Clock-Out instead", false},
        {"another word", "\"12/16/26 08:00\",\"Lunch\"\r\n", "TimeClock", "", "Help", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(logPath("TimeLog.AL"));
        if (!c.log.isEmpty())
            writeLog("TimeLog.AL", c.log);
        if (c.wrongBox)
            ts.dialogs.answer(Answer::Ok, SomethingWrong);
        frmTimeClock* w = pressF2();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(w->Label1->text(), QString::fromUtf8(c.greeting));
        EXPECT_EQ(w->cmdHelp->text(), QString::fromUtf8(c.help));
        EXPECT_EQ(ts.dialogs.pending(), 0);
        // The window has the focus, and Escape is Cancel.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus && w->isAncestorOf(focus));
        QTest::keyClick(focus, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(window(), nullptr);
        EXPECT_EQ(readLog("TimeLog.AL"), c.log) << "Cancel writes nothing";
    }
}

TEST_F(TimeClock, OkayAppendsTheOtherWordOfTheLastLine)
{
    frmTimeClock* w = pressF2();
    ASSERT_NE(w, nullptr);
    click(w->cmdOkay);
    EXPECT_EQ(window(), nullptr);
    const QByteArray in = "\"12/16/26 12:30\",\"In\"\r\n";
    EXPECT_EQ(readLog("TimeLog.AL"), in);

    ts.clock.advanceMilliseconds(qint64(4) * 3600 * 1000);
    w = pressF2();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), QStringLiteral("Clocking Out"));
    click(w->cmdOkay);
    EXPECT_EQ(readLog("TimeLog.AL"), in + "\"12/16/26 16:30\",\"Out\"\r\n");

    // A word the clock does not know is followed by an "In".
    writeLog("TimeLog.AL", "\"12/16/26 08:00\",\"Lunch\"\r\n");
    ts.dialogs.answer(Answer::Cancel, SomethingWrong);
    w = pressF2();
    ASSERT_NE(w, nullptr);
    click(w->cmdOkay);
    EXPECT_EQ(readLog("TimeLog.AL"), QByteArray("\"12/16/26 08:00\",\"Lunch\"\r\n\"12/16/26 16:30\",\"In\"\r\n"));
}

TEST_F(TimeClock, TheOtherWayButtonRecordsTheForgottenClocking)
{
    struct Case {
        const char* what;
        QByteArray log;
        const char* boxNames;  // what the box says of the last clocking
        Answer answer;
        QByteArray appended;
    };
    const Case cases[] = {
        {"new file", {}, "clocked-in since having last clocked-out, on 12/30/99, at 12:00 am.", Answer::Ok,
         "\"Unknown\",\"In\"\r\n\"12/16/26 12:30\",\"Out\"\r\n"},
        {"after an in", "\"12/15/26 07:05\",\"In\"\r\n",
         "clocked-out since having last clocked-in, on 12/15/26, at 7:05 am.", Answer::Ok,
         "\"Unknown\",\"Out\"\r\n\"12/16/26 12:30\",\"In\"\r\n"},
        {"cancelled", "\"12/15/26 07:05\",\"In\"\r\n", "at 7:05 am.", Answer::Cancel, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(logPath("TimeLog.AL"));
        if (!c.log.isEmpty())
            writeLog("TimeLog.AL", c.log);
        frmTimeClock* w = pressF2();
        ASSERT_NE(w, nullptr);
        ts.dialogs.answer(c.answer, QString::fromUtf8(c.boxNames));
        click(w->cmdHelp);
        EXPECT_EQ(ts.dialogs.pending(), 0);
        EXPECT_EQ(ts.dialogs.transcript().last().title, QStringLiteral("-----Oh oh-----"));
        EXPECT_EQ(window(), nullptr) << "OK or Cancel, the window closes";
        EXPECT_EQ(readLog("TimeLog.AL"), c.log + c.appended);
    }
}

TEST_F(TimeClock, TheDemonstrationShowsThePersonAwayFifteenHoursAndTwelveMinutes)
{
    writeLog("TimeLog.AL", "\"12/16/26 08:00\",\"In\"\r\n");
    main->values.DemoRunning = true;
    frmTimeClock* w = pressF2();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), QStringLiteral("Clocking In"));
    EXPECT_TRUE(w->Label1->text().endsWith(QStringLiteral("having been gone for 15 hours, and 12 minutes.")))
        << w->Label1->text().toStdString();
    click(w->cmdOkay);
    EXPECT_EQ(readLog("TimeLog.AL"), QByteArray("\"12/16/26 08:00\",\"In\"\r\n\"12/16/26 12:30\",\"In\"\r\n"));
}

TEST_F(TimeClock, OpensForThePersonAskedInEitherSpellingOfTheLog)
{
    // The menu item opens for this station's person; a request for another person
    // while it is open reads that person's log instead.
    main->menuItem(QStringLiteral("mnuClckIn"))->trigger();
    QApplication::processEvents();
    frmTimeClock* w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Label1->text().startsWith(QStringLiteral("Hi Ann.")));

    // A station's person who is also a technician goes by the station's name; the log
    // spelled "Timelog." in lower case is the person's one file.
    writeLog("timelog.br", "\"12/16/26 08:00\",\"In\"\r\n");
    ShowTimeClock(*main, s, QStringLiteral("br"));
    EXPECT_EQ(window(), w);
    EXPECT_TRUE(w->Label1->text().startsWith(QStringLiteral("So long Bob.")));
    click(w->cmdOkay);
    EXPECT_EQ(readLog("timelog.br"), QByteArray("\"12/16/26 08:00\",\"In\"\r\n\"12/16/26 12:30\",\"Out\"\r\n"));
    EXPECT_FALSE(QFile::exists(logPath("TimeLog.BR")));

    // The toolbar's button, plain or with Alt, opens it as F2 does.
    for (const int shift : {0, 4}) {
        main->globalKeys().runToolbarClick(2, shift);
        QApplication::processEvents();
        ASSERT_NE(window(), nullptr);
        EXPECT_TRUE(window()->Label1->text().startsWith(QStringLiteral("Hi Ann.")));
        click(window()->cmdCancel);
    }

    // Initials that are not two letters never become a file name.
    ts.dialogs.answer(Answer::Ok, QStringLiteral("are not two letters"));
    ShowTimeClock(*main, s, QStringLiteral("../"));
    EXPECT_EQ(window(), nullptr);
}

TEST_F(TimeClock, ALogChangedAtAnotherStationIsReadAgainBeforeAnythingIsWritten)
{
    writeLog("TimeLog.AL", "\"12/16/26 08:00\",\"In\"\r\n");
    frmTimeClock* w = pressF2();
    ASSERT_NE(w, nullptr);
    // Another station clocks Ann out meanwhile.
    const QByteArray changed = "\"12/16/26 08:00\",\"In\"\r\n\"12/16/26 12:29\",\"Out\"\r\n";
    writeLog("TimeLog.AL", changed);
    ts.dialogs.answer(Answer::Ok, QStringLiteral("has been changed at another station"));
    click(w->cmdOkay);
    EXPECT_EQ(readLog("TimeLog.AL"), changed);
    ASSERT_EQ(window(), w);
    EXPECT_EQ(w->caption(), QStringLiteral("Clocking In"));
    click(w->cmdOkay);
    EXPECT_EQ(readLog("TimeLog.AL"), changed + "\"12/16/26 12:30\",\"In\"\r\n");
}

TEST_F(TimeClock, AnUnreadableLineIsNamedAndAFailedWriteKeepsTheWindow)
{
    // A hand edit lost the quotes of line 2; the last line still counts.
    writeLog("TimeLog.AL", "\"12/15/26 08:00\",\"In\"\r\n12/15/26 17:00,Out\r\n\"12/16/26 08:00\",\"In\"\r\n");
    ts.dialogs.answer(Answer::Ok, QStringLiteral("TimeLog.AL, line 2:"));
    frmTimeClock* w = pressF2();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), QStringLiteral("Clocking Out"));
    EXPECT_EQ(ts.dialogs.pending(), 0);
    click(w->cmdCancel);

    // A log that cannot be written: told with its name, the window stays for another try.
    QFile::remove(logPath("TimeLog.AL"));
    ASSERT_TRUE(QDir().mkpath(logPath("TimeLog.AL")));
    ts.dialogs.setFallback([](const DialogRequest&) { return DialogReply{int(Answer::Ok), {}, true}; });
    w = pressF2();
    ASSERT_NE(w, nullptr);
    ts.dialogs.setFallback({});
    ts.dialogs.answer(Answer::Ok, QStringLiteral("TimeLog.AL"));
    click(w->cmdOkay);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(window(), w);
}

} // namespace
} // namespace wf
