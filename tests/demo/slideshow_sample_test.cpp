// The slide-show demonstration on a copy of the sample installation, with virtual
// ticks: Ctrl+S in a call sheet window asks the pace, the opening scenes run on the
// real windows, and a viewer pressing Escape on the bar at a given caption ends it
// with everything put back.

#include "support/sample_program.h"
#include "narration_watch.h"

#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "core/station.h"
#include "demo/ui/slideshow.h"
#include "program/ui/demolink.h"
#include "program/ui/maintimers.h"
#include "shell/ui/frmnarrate.h"
#include "shell/ui/textbox.h"

#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::SampleProgram;

const QString Greeting = QStringLiteral("Hi, and welcome to this demonstration of Wrenfield.");
const QString CaptionBar = QStringLiteral("The bar at the top displays your company's name, with the date and time.");
const QString PressEnter = QStringLiteral("Simply press enter to clock-in.");
const QString ClickTimeClock = QStringLiteral("Click on the 'TimeClock' button of the menu.");
const QString TimeClockAppears = QStringLiteral("The time-clock form will now appear.");
// The last caption of the cycle: the end of the closing scene.
const QString LastOfTheCycle = QStringLiteral("Your satisfaction is guaranteed, or your money back.");

class SlideShowOnTheSample : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = temp.path() + QStringLiteral("/wf");
        ASSERT_TRUE(test::MakeSampleCopy(folder, day));
        p = std::make_unique<SampleProgram>(folder, QDateTime(day, QTime(8, 30)));
        ASSERT_TRUE(p->start());
        SampleProgram::settle();
        Station& s = *p->station;
        s.net.SourceSurveyOn = false;
        s.local.FullAddressInsertions = false;
        businessName = p->window->values.BusinessName;
        // Something typed on the active sheet before the show: the show's end empties it unsaved.
        frmCallSheet* active = p->callsheets().activeWindow();
        ASSERT_NE(active, nullptr);
    }

    // The viewer: at the `times`-th showing of `caption` presses Escape on the bar;
    // meanwhile notes what the tour showed.
    void stopAt(const QString& caption, int times = 1)
    {
        narration.stopAt(caption, times);
        p->ticks.onTick = [this](qint64) {
            if (Form::findLoaded(QStringLiteral("frmTimeClock")))
                timeClockShown = true;
            if (p->window->windowTitle().isEmpty())
                captionBlinked = true;
            narration.look();
        };
    }

    void pressCtrlS()
    {
        frmCallSheet* active = p->callsheets().activeWindow();
        ASSERT_NE(active, nullptr);
        active->txtBox[0]->setFocus();
        QTest::keyClick(active->txtBox[0], Qt::Key_S, Qt::ControlModifier);
        p->ticks.onTick = nullptr;
        SampleProgram::settle();
    }

    // The steps the tour passed over in a cycle.
    std::vector<PassedStep> passedOver(int cycle) const
    {
        SlideShowDemo* show = SlideShowOf(*p->window);
        EXPECT_NE(show, nullptr);
        EXPECT_NE(show ? show->lastTour() : nullptr, nullptr);
        return show && show->lastTour() ? show->lastTour()->passedOverIn(cycle) : std::vector<PassedStep>{};
    }

    void expectPutBack()
    {
        Station& s = *p->station;
        MainWindowValues& v = p->window->values;
        EXPECT_FALSE(v.DemoRunning);
        EXPECT_EQ(v.BusinessName, businessName);
        EXPECT_FALSE(s.net.SourceSurveyOn);
        EXPECT_FALSE(s.local.FullAddressInsertions);
        EXPECT_TRUE(p->timers->isEnabled(MainTimers::Timer1));
        EXPECT_TRUE(p->timers->isEnabled(MainTimers::Timer2));
        EXPECT_EQ(p->window->windowTitle(), QStringLiteral("Demo has terminated"));
        frmCallSheet* active = p->callsheets().activeWindow();
        ASSERT_NE(active, nullptr);
        for (int i = 0; i < active->txtBox.count(); ++i)
            EXPECT_TRUE(active->txtBox[i]->text().isEmpty()) << i;
        EXPECT_EQ(active->caption(), QStringLiteral("Call Sheet # (unassigned)"));
        EXPECT_TRUE(active->Labels[6]->text().isEmpty());
        EXPECT_TRUE(active->Labels[7]->text().isEmpty());
        EXPECT_TRUE(active->Options[2]->isChecked());
        EXPECT_FALSE(p->callsheets().hasUnsavedEdits());
        EXPECT_FALSE(p->callsheets().page.CallsheetsLoading);
        auto* logo = SampleProgram::loaded(QStringLiteral("frmMDILogo"));
        EXPECT_TRUE(!logo || !logo->isVisible());
        EXPECT_TRUE(p->window->Picture1->isVisible()) << "full-form mode left";
        EXPECT_FALSE(p->window->ZeriDudideMode());
    }

    QTemporaryDir temp;
    QString folder;
    const QDate day{2026, 12, 14};
    std::unique_ptr<SampleProgram> p;
    QString businessName;
    test::NarrationWatch narration;
    bool timeClockShown = false;
    bool captionBlinked = false;
};

// The exploration's answer outside a demonstration installation counts as Escape.
TEST_F(SlideShowOnTheSample, EscapeOrTheExplorationAtTheSpeedQuestionChangesNothing)
{
    for (int answer : {0, 1000}) {
        SCOPED_TRACE(answer);
        p->dialogs.answerOption(answer, QStringLiteral("How fast do you want it?"));
        pressCtrlS();
        EXPECT_FALSE(p->window->values.DemoRunning);
    }
    EXPECT_EQ(p->dialogs.pending(), 0);
    EXPECT_FALSE(p->window->values.DemoRunning);
    EXPECT_TRUE(p->timers->isEnabled(MainTimers::Timer1));
    EXPECT_TRUE(p->timers->isEnabled(MainTimers::Timer2));
    EXPECT_EQ(p->window->values.BusinessName, businessName);
    EXPECT_EQ(SampleProgram::loaded(QStringLiteral("frmNarrate")), nullptr);
}

TEST_F(SlideShowOnTheSample, TheOpeningScenesRunWithoutPassingOverAStepAndTheEndPutsEverythingBack)
{
    frmCallSheet* active = p->callsheets().activeWindow();
    active->txtBox[0]->setText(QStringLiteral("TYPED BEFORE"));
    p->dialogs.answerOption(3, QStringLiteral("How fast do you want it?"));
    p->dialogs.answer(Answer::Ok, QStringLiteral("this demo will auto-cycle until terminated"));
    // The whole first cycle, stopped at the second cycle's greeting.
    stopAt(Greeting, 2);
    pressCtrlS();
    EXPECT_EQ(p->dialogs.pending(), 0);
    EXPECT_FLOAT_EQ(p->window->values.DemoPaceFactor, 1.1f);
    EXPECT_EQ(narration.captions.first(), Greeting);
    EXPECT_EQ(narration.captions.last(), Greeting);
    EXPECT_EQ(narration.captions.at(narration.captions.size() - 2), LastOfTheCycle);
    EXPECT_TRUE(narration.captions.contains(PressEnter));
    EXPECT_TRUE(narration.captions.contains(QStringLiteral("To start, suppose you're an hourly employee named ")
                                  + p->station->local.StationName.section(u' ', 0, 0) + QStringLiteral(" . . .")));
    EXPECT_TRUE(timeClockShown);
    EXPECT_TRUE(captionBlinked);
    EXPECT_EQ(SampleProgram::loaded(QStringLiteral("frmTimeClock")), nullptr) << "unloaded at the end of its scene";
    for (const PassedStep& step : passedOver(1))
        ADD_FAILURE() << "passed over: " << step.step.toStdString() << ": " << step.error.toStdString();
    expectPutBack();
}

TEST_F(SlideShowOnTheSample, EscapeOnTheBarEndsTheTourAtTheNextCheckpoint)
{
    struct Case {
        QString withdrawAt; // Escape twice at this caption first
        QString stopAt;
        QString lastCaption;
        bool captionBlinks;
        bool timeClockShown;
    };
    // The first case leaves the logo window up in full-form mode for the end to put away;
    // the last stops while the time-clock button blinks under its caption, which has no
    // checkpoint until the next caption.
    for (const Case& c : {Case{{}, Greeting, Greeting, false, false}, Case{{}, CaptionBar, CaptionBar, false, false},
                          Case{Greeting, CaptionBar, CaptionBar, false, false},
                          Case{{}, ClickTimeClock, TimeClockAppears, true, false}}) {
        SCOPED_TRACE((c.withdrawAt + u'/' + c.stopAt).toStdString());
        narration.clear();
        narration.withdrawAt = c.withdrawAt;
        timeClockShown = captionBlinked = false;
        p->dialogs.answerOption(5, QStringLiteral("How fast do you want it?"));
        p->dialogs.answer(Answer::Ok, QStringLiteral("auto-cycle"));
        stopAt(c.stopAt);
        pressCtrlS();
        EXPECT_EQ(p->dialogs.pending(), 0);
        EXPECT_FLOAT_EQ(p->window->values.DemoPaceFactor, 12.0f);
        ASSERT_FALSE(narration.captions.isEmpty());
        EXPECT_EQ(narration.captions.last(), c.lastCaption);
        EXPECT_EQ(captionBlinked, c.captionBlinks);
        EXPECT_EQ(timeClockShown, c.timeClockShown);
        expectPutBack();
    }
}

TEST_F(SlideShowOnTheSample, TheSecondCycleRunsTheSameScenesAsTheFirst)
{
    p->dialogs.answerOption(5, QStringLiteral("How fast do you want it?"));
    p->dialogs.answer(Answer::Ok, QStringLiteral("auto-cycle"));
    // Two whole cycles, stopped at the third greeting.
    stopAt(Greeting, 3);
    pressCtrlS();
    ASSERT_FALSE(narration.captions.isEmpty());
    narration.captions.removeLast();
    const qsizetype half = narration.captions.size() / 2;
    ASSERT_EQ(narration.captions.size(), 2 * half);
    EXPECT_EQ(narration.captions.mid(0, half), narration.captions.mid(half));
    EXPECT_EQ(SlideShowOf(*p->window)->lastTour()->cycle(), 3);
    EXPECT_EQ(passedOver(1), passedOver(2));
    expectPutBack();
}

} // namespace
} // namespace wf
