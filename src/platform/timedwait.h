#pragma once

#include <QObject>

namespace wf {

class TickSource;

// The timed wait of the main window: counts the 100 ms ticks of its wait timer
// while every other event goes on running. One per program (the station owns it);
// every user shares the one counter and done flag, so a wait started inside
// another wait takes the count over and both end when the inner one's count is
// reached.
class TimedWait : public QObject {
    Q_OBJECT
public:
    explicit TimedWait(TickSource* ticks, QObject* parent = nullptr);

    // Waits n ticks (about n x 100 ms) while events run; n of 0 or less waits for
    // the first tick. Each wait counts its own ticks: one started inside another
    // leaves the other's length as it was. Leaves the wait timer off.
    void WaitTicks(int n);
    // WaitTicks for a file that another station holds (a write section or an open
    // retried). While such a wait runs FileWaitRunning() is true: a timer tick that
    // arrives meanwhile starts no write of its own, since the code waiting is in the
    // middle of one.
    void WaitTicksForFile(int n);
    bool FileWaitRunning() const { return fileWaits_ > 0; }
    // Starts the same count and returns at once: the caller polls WaitDone and
    // switches the wait timer off itself.
    void StartTickCountdown(int n);
    // Switches the wait timer off (what a countdown's caller does when done).
    void StopTimer();

    // The wait timer's tick: counts and sets WaitDone when the count is reached.
    void Timer3_Timer();

    TickSource* ticks() const { return ticks_; }

    int WaitTicksWanted = 0;
    qint32 WaitTickCount = 0;
    bool WaitDone = true;

private:
    TickSource* ticks_;
    int fileWaits_ = 0;
};

} // namespace wf
