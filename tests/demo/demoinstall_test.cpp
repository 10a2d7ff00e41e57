// The demonstration installation sample/WfDemo, as WF_DEMO=1 make run starts it: in a
// folder WfDemo at the root of a mounted drive, start-up moves the program clock to
// the demonstration's day and asks the pace at once; Escape there ends the program
// with the clock back.

#include "support/sample_program.h"

#include "core/station.h"
#include "demo/ui/slideshow.h"
#include "platform/ending.h"
#include "program/ui/demolink.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "shell/ui/frmnarrate.h"
#include "shell/ui/textbox.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::SampleProgram;

bool copyDemo(const QString& to)
{
    const QString from = QStringLiteral(WF_SAMPLE_DIR "/WfDemo");
    QDir().mkpath(to);
    bool any = false;
    for (const QFileInfo& file : QDir(from).entryInfoList(QDir::Files)) {
        if (!QFile::copy(file.absoluteFilePath(), to + u'/' + file.fileName()))
            return false;
        any = true;
    }
    return any;
}

// The program on a fresh copy of the demonstration folder, WfDemo at the root of the
// temporary folder mounted as drive D: (with another business name when one is given).
std::unique_ptr<SampleProgram> demoProgram(const QTemporaryDir& temp, const QDate& today,
                                           const QString& businessName = QString())
{
    const QString install = temp.path() + QStringLiteral("/WfDemo");
    if (!copyDemo(install)) {
        ADD_FAILURE() << "no copy of the demonstration installation";
        return nullptr;
    }
    if (!businessName.isEmpty()) {
        QFile ini(install + QStringLiteral("/wrenfeld.ini"));
        if (!ini.open(QIODevice::WriteOnly) || ini.write(businessName.toLatin1() + "\r\nSAMPLE\r\n") < 0)
            ADD_FAILURE() << "the business name was not written";
    }
    auto p = std::make_unique<SampleProgram>(install, QDateTime(today, QTime(8, 30)));
    p->station->config.driveMounts.insert(QStringLiteral("D:"), temp.path());
    return p;
}

// The sample's start-up window on its screen, for a test that expects the program to
// end during it (SampleProgram::start fails the test then).
frmStartUp* startUp(SampleProgram& p)
{
    StartupScreen screen;
    screen.screen = QSize(1024, 768);
    screen.workArea = [] { return QSize(1024, 768); };
    screen.realNow = [&p] { return p.clock.now(); };
    screen.programFolderChanged = p.clock.now().addDays(-30);
    screen.startUpdater = [](const QString&, const QString&) { return false; };
    return new frmStartUp(*p.station, *p.window, p.startup, std::move(screen));
}

// The shipped business name moves the clock; one where "Demo" only begins a word
// keeps the real date, in the same demonstration folder.
TEST(DemonstrationInstallation, StartsWithThePaceQuestionAndEscapeEndsTheProgramWithTheClockBack)
{
    const QDate today(2026, 12, 14);
    for (const auto& [businessName, dayShown] :
         {std::pair{QString(), QDate(2000, 4, 19)}, std::pair{QStringLiteral("Demolition Repair"), today}}) {
        SCOPED_TRACE(businessName.toStdString());
        QTemporaryDir temp;
        auto program = demoProgram(temp, today, businessName);
        ASSERT_TRUE(program);
        SampleProgram& p = *program;
        QDate dayAtTheQuestion;
        p.dialogs.setFallback([&](const DialogRequest& r) {
            if (r.text.startsWith(QStringLiteral("How fast do you want it?"))) {
                dayAtTheQuestion = p.clock.today();
                return DialogReply{0, QString(), true};
            }
            ADD_FAILURE() << "unexpected dialog: " << r.text.toStdString();
            return DialogReply{int(Answer::Ok), QString(), true};
        });
        frmStartUp* form = startUp(p);
        EXPECT_THROW(form->Form_Load(), ProgramEnded);
        SampleProgram::settle();
        EXPECT_TRUE(p.window->values.DemoMode);
        EXPECT_EQ(dayAtTheQuestion, dayShown);
        EXPECT_EQ(p.ending.endings(), 1);
        EXPECT_EQ(p.clock.today(), today) << "the program clock is set back on exit";
    }
}

// The exploration: Yes leaves the program running as an ordinary installation with the
// date still moved and no tour; No ends the program.
TEST(DemonstrationInstallation, TheExplorationAnsweredYesLeavesDemoModeAndNoEndsTheProgram)
{
    const QDate today(2026, 12, 14);
    for (Answer go : {Answer::Yes, Answer::No}) {
        SCOPED_TRACE(int(go));
        QTemporaryDir temp;
        auto program = demoProgram(temp, today);
        ASSERT_TRUE(program);
        SampleProgram& p = *program;
        p.dialogs.answerOption(1000, QStringLiteral("How fast do you want it?"));
        p.dialogs.answer(go, QStringLiteral("Do you wish to go ahead, understanding these limitations?"));
        if (go == Answer::Yes)
            p.dialogs.answer(Answer::Ok, QStringLiteral("Okay, you're on your own."));
        frmStartUp* form = startUp(p);
        if (go == Answer::Yes) {
            EXPECT_NO_THROW(form->Form_Load());
            EXPECT_FALSE(p.window->values.DemoMode);
            EXPECT_FALSE(p.window->values.DemoRunning);
            EXPECT_EQ(p.clock.today(), QDate(2000, 4, 19));
        } else {
            EXPECT_THROW(form->Form_Load(), ProgramEnded);
            EXPECT_EQ(p.clock.today(), today);
        }
        SampleProgram::settle();
        EXPECT_EQ(p.dialogs.pending(), 0);
    }
}

// A stop in a demonstration installation shows the closing notice and ends the program,
// with the clock back.
TEST(DemonstrationInstallation, AStopShowsTheClosingNoticeAndEndsTheProgram)
{
    const QDate today(2026, 12, 14);
    QTemporaryDir temp;
    auto program = demoProgram(temp, today);
    ASSERT_TRUE(program);
    SampleProgram& p = *program;
    p.dialogs.answerOption(5, QStringLiteral("How fast do you want it?"));
    p.dialogs.answer(Answer::Ok, QStringLiteral("auto-cycle"));
    p.dialogs.answer(Answer::Ok, QStringLiteral("Thanks for looking us over."));
    bool pressed = false;
    p.ticks.onTick = [&](qint64) {
        auto* bar = qobject_cast<frmNarrate*>(Form::findLoaded(QStringLiteral("frmNarrate")));
        if (!pressed && bar && bar->isVisible() && bar->narration().startsWith(QStringLiteral("Hi, and welcome"))) {
            pressed = true;
            QTest::keyClick(bar, Qt::Key_Escape);
        }
    };
    EXPECT_THROW(startUp(p)->Form_Load(), ProgramEnded);
    p.ticks.onTick = nullptr;
    SampleProgram::settle();
    EXPECT_TRUE(pressed);
    EXPECT_EQ(p.dialogs.pending(), 0);
    EXPECT_EQ(p.ending.endings(), 1);
    EXPECT_EQ(p.clock.today(), today);
}

// Two whole cycles of the tour on the demonstration's own data: the scenes pass
// over no step and give no message, the second cycle shows what the first did and
// begins blank, and the files the tour shows stay as they were.
TEST(DemonstrationInstallation, TwoWholeCyclesShowTheSameScenesPassOverNoStepAndLeaveTheFilesAsTheyWere)
{
    const QDate today(2026, 12, 14);
    QTemporaryDir temp;
    auto program = demoProgram(temp, today);
    ASSERT_TRUE(program);
    SampleProgram& p = *program;
    const QString install = temp.path() + QStringLiteral("/WfDemo");
    const QStringList kept{QStringLiteral("CllShtFl"), QStringLiteral("WipFile"), QStringLiteral("SchdList"),
                           QStringLiteral("PrtsRqst"), QStringLiteral("PrtsPrcs"), QStringLiteral("StckList"),
                           QStringLiteral("IList"),    QStringLiteral("SlsJrnl"),  QStringLiteral("FndsJrnl"),
                           QStringLiteral("ARFile"),   QStringLiteral("JobSourc"), QStringLiteral("JbsCrtdQ")};
    QMap<QString, QByteArray> before;
    for (const QString& name : kept) {
        QFile f(install + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        before[name] = f.readAll();
    }
    const QString last = QStringLiteral("Your satisfaction is guaranteed, or your money back.");
    p.dialogs.answerOption(5, QStringLiteral("How fast do you want it?"));
    p.dialogs.answer(Answer::Ok, QStringLiteral("auto-cycle"));
    QStringList captions;
    // Every other message: the tour is to give none.
    QStringList messages;
    p.dialogs.setFallback([&](const DialogRequest& r) {
        if (!r.text.startsWith(QStringLiteral("Thanks for looking us over.")))
            messages << r.text;
        return DialogReply{int(Answer::Ok), QString(), true};
    });
    int lastSeen = 0;
    bool blankAtSecondStart = false;
    p.ticks.onTick = [&](qint64) {
        auto* bar = qobject_cast<frmNarrate*>(Form::findLoaded(QStringLiteral("frmNarrate")));
        if (!bar || !bar->isVisible() || (!captions.isEmpty() && captions.last() == bar->narration()))
            return;
        captions << bar->narration();
        if (lastSeen == 1 && captions.last().startsWith(QStringLiteral("Hi, and welcome"))) {
            frmCallSheet* active = p.callsheets().activeWindow();
            blankAtSecondStart = active && active->txtBox[0]->text().isEmpty() && active->txtBox[1]->text().isEmpty()
                                 && !p.callsheets().page.CallsheetEdited;
        }
        if (captions.last() == last && ++lastSeen == 2)
            QTest::keyClick(bar, Qt::Key_Escape);
    };
    EXPECT_THROW(startUp(p)->Form_Load(), ProgramEnded);
    p.ticks.onTick = nullptr;
    SampleProgram::settle();
    EXPECT_EQ(lastSeen, 2);
    EXPECT_EQ(p.dialogs.pending(), 0);
    EXPECT_TRUE(blankAtSecondStart);
    const qsizetype half = captions.size() / 2;
    ASSERT_EQ(captions.size(), 2 * half);
    EXPECT_EQ(captions.mid(0, half), captions.mid(half));
    SlideShowDemo* show = SlideShowOf(*p.window);
    ASSERT_TRUE(show && show->lastTour());
    EXPECT_EQ(messages, QStringList());
    for (const PassedStep& step : show->lastTour()->passedOverIn(1))
        ADD_FAILURE() << "passed over: " << step.step.toStdString() << ": " << step.error.toStdString();
    EXPECT_EQ(show->lastTour()->passedOverIn(1), show->lastTour()->passedOverIn(2));
    for (const QString& name : kept) {
        QFile f(install + u'/' + name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly) && f.readAll() == before[name]) << name.toStdString();
    }
}

} // namespace
} // namespace wf
