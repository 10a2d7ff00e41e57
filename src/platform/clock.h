#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <functional>

namespace wf {

// The program clock: the one source of "now" and "today" for all business logic.
// It reads a base time (the system's, or a fixed time in tests) and adds an offset,
// which is how the demonstration shows its sample date without touching the
// system clock. File modification times are compared with real time, not this.
class ProgramClock {
public:
    ProgramClock();

    QDateTime now() const;
    QDate today() const { return now().date(); }
    QTime time() const { return now().time(); }

    // Seconds added to the base time (the demonstration date).
    void setOffsetSeconds(qint64 seconds) { offset_ = seconds; }
    qint64 offsetSeconds() const { return offset_; }
    // Sets the offset so that now() shows the given moment.
    void showAs(const QDateTime& moment);
    void clearOffset() { offset_ = 0; }

    // Tests: a fixed base time that moves only when told to.
    void setFixed(const QDateTime& base);
    void advanceMilliseconds(qint64 ms);
    bool isFixed() const { return fixed_; }

private:
    QDateTime base() const;
    bool fixed_ = false;
    QDateTime fixedBase_;
    qint64 offset_ = 0;
};

} // namespace wf
