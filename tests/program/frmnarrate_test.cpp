/*
 * Checks the narration bar of the demonstration tour inside a real main window: how long a caption
 * waits, how the bar is sized and placed, what keys do during the wait, and how the activation
 * passes between the bar and the window below. Time is counted in the station's ticks, and a hook
 * called on a tick lets a test look at the window or press a key while the narrating call is still
 * waiting. The pace, the stop request and the demo flag live in the main window's values, which
 * outlast the bar. The last test types into a real call sheet.
 */
#include "shell/ui/frmnarrate.h"

#include "callsheets/callsheet_fixture.h"
#include "core/station.h"
#include "program/ui/frmmdimenu.h"
#include "shell/ui/cstmrdbswindows.h"
#include "support/caption_fit.h"
#include "support/recording_sound.h"
#include "support/test_station.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace wf {
namespace {

using test::RecordingSound;
using test::TestStation;

const QString MainCaption = QStringLiteral("Wrenfield Office");

// A caption of n characters, words of five letters.
QString captionOf(int n)
{
    QString text;
    // Each sixth character is a blank, so 8 characters give "abcde ab". This gives the label
    // places to wrap at, while the length stays exactly n.
    for (int i = 0; i < n; ++i)
        text.append(i % 6 == 5 ? QLatin1Char(' ') : QLatin1Char('a' + i % 6));
    return text;
}

// A child window with one box that counts its activations and deactivations.
class CountingForm : public Form {
public:
    CountingForm()
    {
        setObjectName(QStringLiteral("frmCounting"));
        entry = new QLineEdit(this);
        placeTwips(entry, 300, 300, 2000, 300);
    }
    QLineEdit* entry = nullptr;
    void Form_Activate() override { ++activations; }
    void Form_Deactivate() override { ++deactivations; }
    int activations = 0;
    int deactivations = 0;
};

// The real main window of a fresh station, shown, with its narration bar.
class NarrationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        main = std::make_unique<frmMDIMenu>(ts.env, ts.installFolder());
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        // A known title, so that the pause test can tell whether the original caption is put back.
        main->setWindowTitle(MainCaption);
    }
    void TearDown() override
    {
        // The hook refers to local variables of the test that has just finished, so it is taken
        // off before destroying the window can cause more work.
        ts.ticks.onTick = nullptr;
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Asks for the bar anew on each use, so a test gets a valid one again after the bar was
    // unloaded.
    frmNarrate& bar() { return NarrateWindow(*main, s); }
    QMdiSubWindow* barFrame() { return qobject_cast<QMdiSubWindow*>(bar().parentWidget()); }
    void unloadBar()
    {
        // Looks for a loaded bar instead of calling bar(), which would create one just to unload
        // it.
        if (Form* loaded = Form::findLoaded(QStringLiteral("frmNarrate")))
            loaded->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The ticks the call took.
    template <typename Call>
    qint64 ticksOf(Call call)
    {
        const qint64 start = ts.ticks.elapsedTicks();
        call();
        return ts.ticks.elapsedTicks() - start;
    }
    qint64 narrate(const QString& caption)
    {
        return ticksOf([&] { bar().lblNarrate_Change(caption); });
    }

    TestStation ts;
    // Refers into ts, which therefore has to be declared before it.
    Station& s = ts.station();
    RecordingSound sound;
    std::unique_ptr<frmMDIMenu> main;
};

// The figures fit ten ticks plus the whole part of length / (5 * pace). At pace 12, 59 characters
// stay at 10 and 60 reach 11; at pace 2, 37 characters give 10 + 3 = 13. Pace 0.4 gives 59 and not
// 60, because 0.4f is slightly above 0.4 and the quotient falls just short of 50.
TEST_F(NarrationTest, EachCaptionWaitsItsReadingTimeAtThePace)
{
    // Pace 0: no demonstration has run, and the bar's first load makes it 2.
    const struct {
        float pace;
        int length;
        qint64 ticks;
    } cases[] = {
        {0.4f, 100, 59}, {0.8f, 100, 34}, {1.1f, 55, 19}, {1.1f, 100, 28}, {2.8f, 100, 17}, {12, 59, 10},
        {12, 1, 10},     {12, 60, 11},    {1.3f, 100, 25}, {0, 0, 10},     {0, 100, 20},   {0, 37, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pace " << c.pace << ", " << c.length << " characters");
        // The default pace is set when the bar is loaded, so each case starts without one.
        unloadBar();
        main->values.DemoPaceFactor = c.pace;
        const QString caption = captionOf(c.length);
        bool upDuringWait = true;
        ts.ticks.onTick = [&](qint64) { upDuringWait = upDuringWait && bar().isVisible() && bar().narration() == caption; };
        EXPECT_EQ(narrate(caption), c.ticks);
        EXPECT_TRUE(upDuringWait);
        EXPECT_EQ(main->values.DemoPaceFactor, c.pace == 0 ? 2.0f : c.pace);
        EXPECT_TRUE(bar().isVisible());
    }
    EXPECT_EQ(NarrationTicks(100, 0.4f), 59);
    // A negative pace gives the same 20 ticks as pace 2.
    EXPECT_EQ(NarrationTicks(100, -1), 20);
}

// The frame is 200 twips larger than the label both ways, 100 on each side. It is centred in the
// design area, with 1040 twips taken off the height first. An empty caption still leaves a label
// one line high.
TEST_F(NarrationTest, TheBarFitsTheLabelWithItsMarginAndIsCentredOnTheDesignArea)
{
    main->values.DemoPaceFactor = 12;
    for (const QString& caption : {QStringLiteral("Welcome"), captionOf(150), QString()}) {
        SCOPED_TRACE(caption.toStdString());
        narrate(caption);
        const QLabel* label = bar().lblNarrate;
        const QMdiSubWindow* frame = barFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->width(), twipsToPixels(pixelsToTwips(label->width()) + 200));
        EXPECT_EQ(frame->height(), twipsToPixels(pixelsToTwips(label->height()) + 200));
        EXPECT_EQ(label->pos(), QPoint(twipsToPixels(100), twipsToPixels(100)));
        EXPECT_EQ(frame->x(), twipsToPixels((Form::DesignWidth - pixelsToTwips(frame->width())) / 2));
        EXPECT_EQ(frame->y(), twipsToPixels((Form::DesignHeight - 1040 - pixelsToTwips(frame->height())) / 2));
        EXPECT_GE(label->height(), QFontMetrics(label->font()).height());
        EXPECT_TRUE(test::CaptionMisfits(&bar(), QStringLiteral("frmNarrate")).isEmpty());
    }
}

// The label shrinks to a short caption and keeps that width as the limit for later ones, so
// "Welcome to the tour" wraps at the width of "Welcome". The width does not grow back by itself;
// setNarrationWidth has to be called to get the wide layout again.
TEST_F(NarrationTest, AShortCaptionNarrowsTheLabelAndLaterCaptionsWrapAtThatWidth)
{
    main->values.DemoPaceFactor = 12;
    frmNarrate& b = bar();
    const QLabel* label = b.lblNarrate;
    const int lineHeight = QFontMetrics(label->font()).height();
    const QString longCaption = captionOf(90);
    const auto lines = [&] { return (label->height() - 2 * label->frameWidth()) / lineHeight; };

    b.setNarrationWidth(10000);
    narrate(longCaption);
    EXPECT_EQ(label->width(), twipsToPixels(10000));
    EXPECT_GE(lines(), 2);
    const int wideLines = lines();

    narrate(QStringLiteral("Welcome"));
    const int narrow = label->width();
    EXPECT_LT(narrow, twipsToPixels(10000) / 3);
    EXPECT_EQ(lines(), 1);

    narrate(QStringLiteral("Welcome to the tour"));
    EXPECT_EQ(label->width(), narrow);
    EXPECT_GE(lines(), 2);

    narrate(longCaption);
    EXPECT_LE(label->width(), narrow);
    EXPECT_GT(lines(), wideLines);

    b.setNarrationWidth(10000);
    narrate(longCaption);
    EXPECT_EQ(label->width(), twipsToPixels(10000));
    EXPECT_EQ(lines(), wideLines);
    EXPECT_TRUE(test::CaptionMisfits(&b, QStringLiteral("frmNarrate")).isEmpty());
}

// Escape switches the stop request on and off, so a second one withdraws the first. Another key
// asks for a pause that starts once the reading time is over: space at tick 4 takes effect after
// tick 20, and Escape at tick 30 ends the pause and requests the stop. While a stop is pending,
// further keys other than Escape are ignored without a beep.
TEST_F(NarrationTest, EscapeAsksForAStopAndAnyOtherKeyPausesOrResumes)
{
    // Keys pressed on the focused window at ticks counted from the caption's start; the
    // caption waits 20 ticks at pace 2, so ticks above 20 fall in the pause.
    struct Press {
        qint64 tick;
        Qt::Key key;
    };
    const struct {
        const char* name;
        std::vector<Press> presses;
        bool stopPending;
        int beeps;
        qint64 ticks;
        const char* captionInPause;  // the main caption on tick 22, in the pause (none: no pause)
    } cases[] = {
        {"Escape twice leaves no stop", {{3, Qt::Key_Escape}, {6, Qt::Key_Escape}}, false, 2, 20, nullptr},
        {"Escape while paused ends the pause", {{4, Qt::Key_Space}, {30, Qt::Key_Escape}}, true, 2, 30,
         "Demo is paused"},
        {"the space bar after Escape is ignored", {{3, Qt::Key_Escape}, {6, Qt::Key_Space}}, true, 1, 20, nullptr},
        {"a key pauses after the wait, another resumes", {{5, Qt::Key_P}, {27, Qt::Key_Shift}}, false, 2, 27,
         "Demo is paused"},
    };
    main->values.DemoPaceFactor = 2;
    const QString caption = captionOf(100);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        main->values.DemoStopRequested = false;
        sound.beeps = 0;
        frmNarrate& b = bar();
        const qint64 start = ts.ticks.elapsedTicks();
        // Stays null when the call ends before tick 22, which matches the null caption of the
        // cases without a pause.
        QString captionOnTick22;
        bool focusOnBar = true;
        ts.ticks.onTick = [&](qint64 tick) {
            const qint64 at = tick - start;
            if (at == 22)
                captionOnTick22 = main->windowTitle();
            for (const Press& p : c.presses)
                if (p.tick == at) {
                    QWidget* target = QApplication::focusWidget();
                    focusOnBar = focusOnBar && target == &b;
                    QTest::keyClick(target ? target : &b, p.key);
                }
        };
        EXPECT_EQ(narrate(caption), c.ticks);
        ts.ticks.onTick = nullptr;
        EXPECT_TRUE(focusOnBar);
        EXPECT_EQ(main->values.DemoStopRequested, c.stopPending);
        EXPECT_FALSE(b.DemoPaused);
        EXPECT_EQ(sound.beeps, c.beeps);
        EXPECT_EQ(captionOnTick22, QString::fromLatin1(c.captionInPause));
        EXPECT_EQ(main->windowTitle(), MainCaption);
    }
}

// While it waits, the bar is the active child and has the focus. Hiding and unloading must both
// give activation and focus back, so that the window below runs its activation once for each of
// them.
TEST_F(NarrationTest, TheBarTakesTheActivationAndGivesItBackToTheWindowBelow)
{
    auto* below = new CountingForm;
    QMdiSubWindow* belowFrame = main->addFixedChild(below, 3000, 2000);
    below->Show();
    main->mdiArea()->setActiveSubWindow(belowFrame);
    below->entry->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(main->mdiArea()->activeSubWindow(), belowFrame);
    ASSERT_EQ(QApplication::focusWidget(), below->entry);
    const int activated = below->activations;

    main->values.DemoPaceFactor = 12;
    bool barActiveDuringWait = true;
    ts.ticks.onTick = [&](qint64) {
        barActiveDuringWait = barActiveDuringWait && main->mdiArea()->activeSubWindow() == barFrame() &&
                              QApplication::focusWidget() == &bar();
    };
    narrate(QStringLiteral("The call sheet below"));
    ts.ticks.onTick = nullptr;
    EXPECT_TRUE(barActiveDuringWait);
    EXPECT_EQ(below->deactivations, 1);

    // Hidden between scenes, then unloaded as a notice user does: each time the window
    // below is the active one again and runs its activation.
    bar().Hide();
    QApplication::processEvents();
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), belowFrame);
    EXPECT_EQ(QApplication::focusWidget(), below->entry);
    EXPECT_EQ(below->activations, activated + 1);

    narrate(QStringLiteral("Once more"));
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), barFrame());
    unloadBar();
    QApplication::processEvents();
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), belowFrame);
    EXPECT_EQ(below->activations, activated + 2);
}

// The banner of the copy is shown through the same bar and waits even when no demonstration is
// running. Its 52 characters take 10 + 5 = 15 ticks at the default pace 2. After removeBanner the
// bar no longer counts as loaded, even before its deferred deletion has run.
TEST_F(NarrationTest, TheCopysBannerWaitsAtTheLastPaceAndTheNoticeUnloadsTheBar)
{
    // Before any demonstration the pace is 2; after one it is the one last chosen.
    const QString banner = QStringLiteral("Copying Updated CstmrDbase Indexes to other stations");
    const struct {
        float paceBefore;
        qint64 ticks;
    } cases[] = {{0, 15}, {0.4f, 35}, {12, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paceBefore);
        main->values.DemoPaceFactor = c.paceBefore;
        main->values.DemoRunning = false;
        const CstmrDbaseCopyWindows links = MainWindowCopyLinks(*main, s);
        EXPECT_EQ(ticksOf([&] { links.showBanner(banner); }), c.ticks);
        auto* shown = qobject_cast<frmNarrate*>(Form::findLoaded(QStringLiteral("frmNarrate")));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->narration(), banner);
        EXPECT_EQ(main->values.DemoPaceFactor, c.paceBefore == 0 ? 2.0f : c.paceBefore);
        links.removeBanner();
        EXPECT_EQ(Form::findLoaded(QStringLiteral("frmNarrate")), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// At this slow pace the same caption would wait 59 ticks through lblNarrate_Change, so zero shows
// that setNarration shows the bar without waiting.
TEST_F(NarrationTest, SettingTheNoticeWithoutTheWaitTakesNoTick)
{
    main->values.DemoPaceFactor = 0.4f;
    EXPECT_EQ(ticksOf([&] { bar().setNarration(captionOf(100)); }), 0);
    EXPECT_TRUE(bar().isVisible());
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), barFrame());
}

// All twelve buttons are done within 28 ticks, and each is found blank on exactly one of them. The
// caption put back is the one from just before the flash, not the one of the design, which F6
// shows here with "Sched 3".
TEST_F(NarrationTest, FlashingTheToolbarBlanksEachButtonInTurnAndPutsItsCaptionBack)
{
    // A caption of the demonstration's own stays as it was.
    main->cmdF[6]->setText(QStringLiteral("Sched 3"));
    QStringList before;
    for (int n = 1; n <= 12; ++n)
        before.append(main->cmdF[n]->text());
    std::map<int, int> blankTicks;
    ts.ticks.onTick = [&](qint64) {
        for (int n = 1; n <= 12; ++n)
            if (main->cmdF[n]->text().isEmpty())
                ++blankTicks[n];
    };
    EXPECT_EQ(ticksOf([&] { bar().FlashToolbarButtons(); }), 28);
    ts.ticks.onTick = nullptr;
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(main->cmdF[n]->text(), before[n - 1]);
        EXPECT_EQ(blankTicks[n], 1);
    }
}

// The tour's typing reaches a real call sheet as the clerk's keys would.
TEST(NarrationTyping, TypedTextReachesTheFocusedCallsheetBoxAndMarksTheSheetEdited)
{
    TestStation ts;
    test::CallsheetStation cs(ts);
    test::writeCallsheetFile(ts, {});
    cs.install();
    cs.use(1);
    // As in the tour, whose call sheets leave the focus where the tour puts it.
    cs.main->values.DemoRunning = true;
    const struct {
        bool slowly;
        int box;
        const char* typed;
        const char* shown;
    } cases[] = {{true, 0, "harper, joan", "HARPER, JOAN"}, {false, 1, "12 Oak St", "12 OAK ST"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Cleared for each case, so that the mark found at the end comes from this typing and not
        // from the case before.
        cs.set->page.CallsheetEdited = false;
        cs.w(1).txtBox[c.box]->setFocus();
        QApplication::processEvents();
        frmNarrate& b = NarrateWindow(*cs.main, ts.station());
        cs.main->values.DemoPaceFactor = 12;
        b.lblNarrate_Change(QStringLiteral("Now the name and address"));
        // The keys go to the sheet once the bar is out of the way.
        b.Hide();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), cs.w(1).txtBox[c.box]);
        const QString text = QString::fromLatin1(c.typed);
        const qint64 start = ts.ticks.elapsedTicks();
        if (c.slowly)
            b.TypeKeysSlowly(text);
        else
            b.TypeKeysQuickly(text);
        // Slow typing takes three ticks a character and quick typing one: the 12 characters of the
        // name need 36 ticks, the 9 of the address 9. The boxes turn the text into capitals.
        EXPECT_EQ(ts.ticks.elapsedTicks() - start, text.size() * (c.slowly ? 3 : 1));
        QApplication::processEvents();
        EXPECT_EQ(cs.w(1).txtBox[c.box]->text(), QString::fromLatin1(c.shown));
        EXPECT_TRUE(cs.set->page.CallsheetEdited);
    }
}

} // namespace
} // namespace wf
