/*
 * Covers the program's sense of time and its orderly end. The clock is either fixed or real, and
 * an offset can be laid over it; manual ticks push a fixed clock forward, so waiting can be tested
 * without waiting. The last test uses the real timer and therefore takes real time.
 */
#include "platform/clock.h"
#include "platform/ending.h"
#include "platform/ticks.h"
#include "platform/timedwait.h"

#include <gtest/gtest.h>

using namespace wf;

TEST(ProgramClock, OffsetShowsAnotherDateWithoutTouchingTheBase)
{
    ProgramClock clock;
    const QDateTime base(QDate(2026, 4, 15), QTime(9, 30));
    clock.setFixed(base);
    clock.showAs(QDateTime(QDate(2001, 3, 5), QTime(8, 0)));
    EXPECT_EQ(clock.now(), QDateTime(QDate(2001, 3, 5), QTime(8, 0)));
    // The base moves from 9:30 to 9:31 and the shown time from 8:00 to 8:01. Clearing the offset
    // then reveals the moved base.
    clock.advanceMilliseconds(60'000);
    EXPECT_EQ(clock.time(), QTime(8, 1));
    clock.clearOffset();
    EXPECT_EQ(clock.now(), base.addSecs(60));
}

TEST(ProgramClock, RealClockRuns)
{
    ProgramClock clock;
    const QDateTime before = QDateTime::currentDateTime();
    EXPECT_GE(clock.now(), before);
    clock.setOffsetSeconds(86400);
    // 86400 seconds are 24 hours, so the clock shows tomorrow's date.
    EXPECT_EQ(clock.today(), before.addDays(1).date());
}

TEST(ManualTicks, WaitLoopsAdvanceVirtualTimeOnlyWhileEnabled)
{
    ProgramClock clock;
    clock.setFixed(QDateTime(QDate(2026, 4, 15), QTime(9, 30)));
    ManualTickSource ticks(&clock);
    int seen = 0;
    QObject::connect(&ticks, &TickSource::tick, [&seen] { ++seen; });

    ticks.runPendingEvents();
    EXPECT_EQ(seen, 0) << "a disabled source gives no tick";
    ticks.setEnabled(true);
    for (int i = 0; i < 3; ++i)
        ticks.runPendingEvents();
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(ticks.elapsedTicks(), 3);
    // Each tick moves the clock by 100 ms, so three make 300 ms.
    EXPECT_EQ(clock.time(), QTime(9, 30, 0, 300));

    std::vector<qint64> observed;
    ticks.onTick = [&observed](qint64 n) { observed.push_back(n); };
    // Numbering carries on from the three ticks already given, so the hook sees 4 and 5.
    ticks.advance(2);
    EXPECT_EQ(observed, (std::vector<qint64>{4, 5}));
}

TEST(EndProgram, ClosesFilesAndIsObservableInTests)
{
    TestProgramEnd ending;
    QStringList closed;
    ending.addCloser([&closed] { closed << QStringLiteral("CllShtFl"); });
    const int handle = ending.addCloser([&closed] { closed << QStringLiteral("removed"); });
    // Stands between two working closers to show that a failure doesn't keep the remaining ones
    // from running.
    ending.addCloser([] { throw std::runtime_error("a closer that fails"); });
    ending.addCloser([&closed] { closed << QStringLiteral("SchdList"); });
    ending.removeCloser(handle);
    try {
        // In tests the end arrives as a ProgramEnded exception carrying the exit code; a plain
        // return would let the program run on, hence the FAIL.
        ending.endProgram(3);
        FAIL() << "endProgram returned";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.exitCode, 3);
    }
    EXPECT_EQ(closed, (QStringList{QStringLiteral("CllShtFl"), QStringLiteral("SchdList")}));
    EXPECT_EQ(ending.endings(), 1);
}

// The program's wait timer lets a waiting loop sleep until the next tick: a wait of
// three ticks takes a handful of passes through its loop, where a loop that keeps the
// processor busy makes hundreds of thousands.
TEST(TimerTicks, AWaitSleepsUntilTheNextTickInsteadOfSpinning)
{
    class CountingTicks : public TimerTickSource {
    public:
        int passes = 0;
        void runPendingEvents() override
        {
            // Counts the pass before handing over to the real wait, so each turn of the waiting
            // loop is seen.
            ++passes;
            TimerTickSource::runPendingEvents();
        }
    };
    CountingTicks ticks;
    TimedWait wait(&ticks);
    wait.WaitTicks(3);
    EXPECT_GE(ticks.passes, 3);
    // Leaves room for passes woken by other events, yet stays far below what a busy loop would
    // reach.
    EXPECT_LE(ticks.passes, 30);
    // The wait must switch the tick source off again when it is done.
    EXPECT_FALSE(ticks.isEnabled());
}
