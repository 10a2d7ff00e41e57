#include "platform/ticks.h"

#include "platform/clock.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace wf {

TimerTickSource::TimerTickSource(QObject* parent)
    : TickSource(parent)
{
    timer_.setInterval(IntervalMs);
    connect(&timer_, &QTimer::timeout, this, &TickSource::tick);
}

void TimerTickSource::setEnabled(bool on)
{
    if (on && !timer_.isActive())
        timer_.start();
    else if (!on)
        timer_.stop();
}

bool TimerTickSource::isEnabled() const
{
    return timer_.isActive();
}

void TimerTickSource::runPendingEvents()
{
    // Sleeps until the next event comes (the tick, while the timer runs): the form of
    // processEvents that takes a time limit never waits for one, and a waiting loop
    // would keep the processor busy for as long as it waits.
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

ManualTickSource::ManualTickSource(ProgramClock* clock, QObject* parent)
    : TickSource(parent)
    , clock_(clock)
{
}

void ManualTickSource::fireOne()
{
    ++elapsed_;
    if (clock_)
        clock_->advanceMilliseconds(IntervalMs);
    if (onTick)
        onTick(elapsed_);
    emit tick();
}

void ManualTickSource::runPendingEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (enabled_)
        fireOne();
}

void ManualTickSource::advance(int n)
{
    for (int i = 0; i < n; ++i) {
        fireOne();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

} // namespace wf
