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
    if (!ticks_)
        return;
    // This wait counts its own ticks, so a wait started inside it (from an event or
    // a tick handler) neither ends nor stretches it; the shared countdown of
    // StartTickCountdown is left as its poller set it.
    int counted = 0;
    bool done = false;
    const QMetaObject::Connection counting = connect(ticks_, &TickSource::tick, this, [&counted, &done, n] {
        if (++counted >= n)
            done = true;
    });
    ticks_->setEnabled(true);
    while (!done) {
        // An inner wait leaves the timer off when it ends; this one still counts.
        if (!ticks_->isEnabled())
            ticks_->setEnabled(true);
        ticks_->runPendingEvents();
    }
    disconnect(counting);
    ticks_->setEnabled(false);
}

void TimedWait::WaitTicksForFile(int n)
{
    struct Mark {
        int& count;
        explicit Mark(int& c) : count(c) { ++count; }
        ~Mark() { --count; }
    } mark(fileWaits_);
    WaitTicks(n);
}

} // namespace wf
