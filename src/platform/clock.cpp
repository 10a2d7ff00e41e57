/*
 * Reads time as a base, the system's or a stored fixed one, plus an offset in seconds.
 */
#include "platform/clock.h"

namespace wf {

ProgramClock::ProgramClock() = default;

QDateTime ProgramClock::base() const
{
    return fixed_ ? fixedBase_ : QDateTime::currentDateTime();
}

QDateTime ProgramClock::now() const
{
    return base().addSecs(offset_);
}

void ProgramClock::showAs(const QDateTime& moment)
{
    // Measured from base(), not now(), so an earlier offset is not counted twice.
    offset_ = base().secsTo(moment);
}

void ProgramClock::setFixed(const QDateTime& fixedBase)
{
    fixed_ = true;
    fixedBase_ = fixedBase;
}

void ProgramClock::advanceMilliseconds(qint64 ms)
{
    if (fixed_)
        fixedBase_ = fixedBase_.addMSecs(ms);
}

} // namespace wf
