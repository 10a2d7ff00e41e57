#include "platform/timedwait.h"

#include "platform/ticks.h"

namespace wf {

TimedWait::TimedWait(TickSource* ticks, QObject* parent)
    : QObject(parent)
    , ticks_(ticks)
{
    if (ticks_)
        connect(ticks_, &TickSource::tick, this, &TimedWait::Timer3_Timer);
}

void TimedWait::Timer3_Timer()
{
    ++WaitTickCount;
    if (WaitTickCount >= WaitTicksWanted)
        WaitDone = true;
}

void TimedWait::StartTickCountdown(int n)
{
    WaitDone = false;
    WaitTickCount = 0;
    WaitTicksWanted = n;
    if (ticks_)
        ticks_->setEnabled(true);
}

void TimedWait::StopTimer()
{
    if (ticks_)
        ticks_->setEnabled(false);
}

void TimedWait::WaitTicks(int n)
{
    StartTickCountdown(n);
    if (!ticks_) {
        WaitDone = true;
        return;
    }
    while (!WaitDone) {
        // An inner wait run from an event leaves the timer off; the count it took
        // over has then already set WaitDone, so this loop ends with it.
        if (!ticks_->isEnabled())
            ticks_->setEnabled(true);
        ticks_->runPendingEvents();
    }
    ticks_->setEnabled(false);
}

} // namespace wf
