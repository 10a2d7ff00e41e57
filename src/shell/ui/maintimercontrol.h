#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace wf {

class Station;

// What the forms use of the main window's timers: switching a timer, the
// archiving flag and note of the nightly run, and the street-insertion notice.
// The program's MainTimerControl is the one implementation.
class MainTimerControl : public QObject {
    Q_OBJECT
public:
    enum Id { Timer1 = 0, Timer2, Timer4, Timer5, Timer6, TimerCount };

    using QObject::QObject;

    virtual void setEnabled(Id timer, bool on) = 0;
    virtual bool isEnabled(Id timer) const = 0;
    // Timer1 to Timer4 together.
    virtual void EnableMainTimers(bool on) = 0;
    // The street insertion's request ("Label1 Mssg1" ...), then Timer5 enabled.
    virtual void ShowStreetInsertionNotice(const QString& request) = 0;
    // Ends the program once the main window is up, as the Network Advisory's No does:
    // `opening` is told first with what is kept (the call sheet being edited, in the
    // station's local data folder) and what is lost.
    virtual void EndKeepingEdits(const QString& opening, const QString& title) = 0;

    // This station is the one archiving: its own notice does not suspend it.
    bool ArchivingInProgress = false;
    // The error notes of the nightly auto-archive's steps, shown in its final report.
    QString ScheduleArchiveNote;
};

// The timers watching this station, or nullptr before they are installed.
MainTimerControl* MainTimersOf(const Station& station);
// Makes `timers` the station's; nullptr takes them away.
void SetMainTimersOf(const Station& station, MainTimerControl* timers);

// Holds Timer1 off for as long as it lives (a save of the files its ticks read)
// and then gives it back the state it had.
class Timer1Pause {
public:
    explicit Timer1Pause(const Station& station);
    ~Timer1Pause();
    Timer1Pause(const Timer1Pause&) = delete;
    Timer1Pause& operator=(const Timer1Pause&) = delete;

private:
    QPointer<MainTimerControl> timers_;
    bool wasOn_ = false;
};

} // namespace wf
