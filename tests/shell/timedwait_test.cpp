/*
 * Checks the station's timed wait on a tick source and clock that belong to the test station.
 * WaitTicks returns only after its ticks and lets events run meanwhile, so waits can nest, while
 * StartTickCountdown returns at once and is polled through WaitDone until StopTimer is called.
 */
#include "shell/timedwait.h"

#include "support/test_station.h"

#include <QTimer>

#include <algorithm>

#include <gtest/gtest.h>

namespace wf {
namespace {

struct TimedWaitTest : ::testing::Test {
    test::TestStation station;
    // Bound to the station above, which must therefore be declared first.
    TimedWait& wait = station.station().wait;
};

TEST_F(TimedWaitTest, WaitsTheTicksAskedForAndLeavesTheTimerOff)
{
    // A length of zero or less still takes one tick: -2 waits as long as 1.
    const struct {
        int ticks;
        qint64 elapsed;
    } cases[] = {{0, 1}, {-2, 1}, {1, 1}, {3, 3}, {10, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticks);
        const qint64 before = station.ticks.elapsedTicks();
        wait.WaitTicks(c.ticks);
        EXPECT_EQ(station.ticks.elapsedTicks() - before, c.elapsed);
        EXPECT_TRUE(wait.WaitDone);
        EXPECT_FALSE(station.ticks.isEnabled());
    }
}

TEST_F(TimedWaitTest, EventsAndOtherTickHandlersRunDuringTheWait)
{
    int otherTicks = 0;
    bool eventRan = false;
    QObject::connect(&station.ticks, &TickSource::tick, [&] { ++otherTicks; });
    QTimer::singleShot(0, [&] { eventRan = true; });
    wait.WaitTicks(3);
    EXPECT_TRUE(eventRan);
    EXPECT_EQ(otherTicks, 3);
    // Three ticks move the clock by 300 ms, 100 ms for each.
    EXPECT_EQ(station.clock.now(), test::TestStation::startMoment().addMSecs(300));
}

TEST_F(TimedWaitTest, AnInnerWaitLeavesTheOuterWaitsLengthUnchanged)
{
    const struct {
        int outer;
        int inner;
    } cases[] = {{10, 2}, {3, 7}, {4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outer * 100 + c.inner);
        const qint64 start = station.ticks.elapsedTicks();
        qint64 innerReturnedAt = -1;
        // Runs only when the outer wait lets events through, so the inner wait starts nested
        // inside it, before the first tick has passed.
        QTimer::singleShot(0, [&] {
            wait.WaitTicks(c.inner);
            innerReturnedAt = station.ticks.elapsedTicks() - start;
        });
        wait.WaitTicks(c.outer);
        EXPECT_EQ(innerReturnedAt, c.inner);
        // The outer wait ends after its own ticks, or, when the inner one outlasts
        // it, as soon as control comes back to it.
        EXPECT_EQ(station.ticks.elapsedTicks() - start, std::max(c.outer, c.inner));
        EXPECT_FALSE(station.ticks.isEnabled());
    }
}

TEST_F(TimedWaitTest, AWaitLeavesAPolledCountdownRunning)
{
    wait.StartTickCountdown(5);
    wait.WaitTicks(2);
    EXPECT_FALSE(wait.WaitDone);
    EXPECT_EQ(wait.WaitTickCount, 2);
    // The wait's two ticks counted towards the five, so three more finish the countdown. The
    // source is switched on here whatever state the wait left it in.
    station.ticks.setEnabled(true);
    station.ticks.advance(3);
    EXPECT_TRUE(wait.WaitDone);
    wait.StopTimer();
}

TEST_F(TimedWaitTest, CountdownReturnsAtOnceAndIsDoneAfterItsTicks)
{
    wait.StartTickCountdown(4);
    EXPECT_FALSE(wait.WaitDone);
    EXPECT_TRUE(station.ticks.isEnabled());
    EXPECT_EQ(wait.WaitTicksWanted, 4);
    station.ticks.advance(3);
    EXPECT_FALSE(wait.WaitDone);
    EXPECT_EQ(wait.WaitTickCount, 3);
    station.ticks.advance(1);
    EXPECT_TRUE(wait.WaitDone);
    // Reaching the end does not switch the ticks off; the caller has to stop the timer.
    EXPECT_TRUE(station.ticks.isEnabled());
    wait.StopTimer();
    EXPECT_FALSE(station.ticks.isEnabled());
}

} // namespace
} // namespace wf
