/*
 * Keeps one process-wide table from a station's address to its timers, without owning either.
 * SetMainTimersOf fills or clears an entry, and Timer1Pause looks it up once, when it is
 * constructed.
 */
#include "shell/ui/maintimercontrol.h"

#include <QHash>

namespace wf {

namespace {

QHash<const Station*, MainTimerControl*>& timersByStation()
{
    static QHash<const Station*, MainTimerControl*> table;
    return table;
}

} // namespace

MainTimerControl* MainTimersOf(const Station& station)
{
    return timersByStation().value(&station, nullptr);
}

void SetMainTimersOf(const Station& station, MainTimerControl* timers)
{
    if (timers)
        timersByStation().insert(&station, timers);
    else
        timersByStation().remove(&station);
}

Timer1Pause::Timer1Pause(const Station& station)
    : timers_(MainTimersOf(station))
{
    if (!timers_)
        return;
    // Read before the switch-off: a pause nested inside another finds Timer1 off and leaves it
    // off.
    wasOn_ = timers_->isEnabled(MainTimerControl::Timer1);
    timers_->setEnabled(MainTimerControl::Timer1, false);
}

Timer1Pause::~Timer1Pause()
{
    if (timers_)
        timers_->setEnabled(MainTimerControl::Timer1, wasOn_);
}

} // namespace wf
