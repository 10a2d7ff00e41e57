#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace wf {

class ProgramClock;

// The 100 ms tick that timed waits count while window events keep running.
// The main window's wait timer is one of these; tests use ManualTickSource, whose
// ticks are virtual so that a wait of n ticks takes no real time.
class TickSource : public QObject {
    Q_OBJECT
public:
    static constexpr int IntervalMs = 100;

    using QObject::QObject;
    ~TickSource() override = default;

    virtual void setEnabled(bool on) = 0;
    virtual bool isEnabled() const = 0;
    // Lets pending events run once; a waiting loop calls this until its count is
    // reached. The real source blocks until the next event arrives (a tick at most
    // 100 ms later); the manual source delivers one virtual tick when enabled.
    virtual void runPendingEvents() = 0;

signals:
    void tick();
};

class TimerTickSource : public TickSource {
    Q_OBJECT
public:
    explicit TimerTickSource(QObject* parent = nullptr);
    void setEnabled(bool on) override;
    bool isEnabled() const override;
    void runPendingEvents() override;

private:
    QTimer timer_;
};

// Virtual ticks: each runPendingEvents() processes what is queued and then, when
// enabled, fires one tick and moves the program clock on by 100 ms (when given one).
class ManualTickSource : public TickSource {
    Q_OBJECT
public:
    explicit ManualTickSource(ProgramClock* clock = nullptr, QObject* parent = nullptr);
    void setEnabled(bool on) override { enabled_ = on; }
    bool isEnabled() const override { return enabled_; }
    void runPendingEvents() override;

    // Fires n ticks now (whether or not enabled), as if n x 100 ms had passed.
    void advance(int n);
    // Every tick delivered so far: tests read waits and retry spacing from it.
    qint64 elapsedTicks() const { return elapsed_; }
    // Called once per virtual tick before it is delivered (tests release a lock mid-wait).
    std::function<void(qint64 tickNumber)> onTick;

private:
    void fireOne();
    ProgramClock* clock_;
    bool enabled_ = false;
    qint64 elapsed_ = 0;
};

} // namespace wf
