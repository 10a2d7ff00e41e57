#pragma once

#include "callsheets/callsheetrecovery.h"
#include "program/maintimers.h"
#include "shell/ui/maintimercontrol.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>

class QLabel;
class QTimer;

namespace wf {

class Station;
class frmMDIMenu;


// How the timers are driven: by real timers in the program, by the station's
// tick source in tests (each 100 ms tick moves every enabled timer on by 100 ms,
// so ManualTickSource::advance(10) is one one-second tick).
enum class TimerDrive { Real, Ticks };

// The main window's timers: Timer1 (1 s, the station's watch and the caption),
// Timer2 (60 s, reminders and timed jobs), Timer4 (50 ms, the blinking caption of
// backup view), Timer5 (60 ms, the street-insertion notice) and Timer6 (500 ms,
// the demonstration's menu tour); Timer3 is the station's wait tick. Every
// handler is public so it can be run tick by tick, and skips a tick that arrives
// while its previous tick is still running (in a question, say). While a write
// waits for its file (TimedWait::FileWaitRunning) the ticks start no write: Timer2
// skips the minute, Timer1 its timed save and the archiving notice.
class MainTimers : public MainTimerControl {
    Q_OBJECT
public:
    MainTimers(frmMDIMenu& main, Station& station, TimerDrive drive);
    ~MainTimers() override;

    void setEnabled(Id timer, bool on) override;
    bool isEnabled(Id timer) const override;
    // Timer1 to Timer4 together.
    void EnableMainTimers(bool on) override;

    void Timer1_Timer();
    void Timer2_Timer();
    void Timer4_Timer();
    void Timer5_Timer();
    void Timer6_Timer();

    // The street insertion's request ("Label1 Mssg1" ...), then Timer5 enabled.
    void ShowStreetInsertionNotice(const QString& request) override;
    // The demonstration's tour of the menu bar: drops down the first menu, clears
    // WaitDone, counts from 0 and starts Timer6, which moves one menu along the bar
    // on each of its first seven ticks and on the eighth closes the menus, sets
    // WaitDone and switches itself off.
    void StartMenuTour();

    // Values the ticks keep.
    qint16 EditSaveTicks = 0;
    bool SuspendedForArchiving = false;
    CaptionSteps caption;
    qint16 WebReportMinutes = 0;
    QString StreetInsertionState;
    struct {
        qint16 ticks = 0;
        int label = -1;
        QString word;
        QString savedCaption;
    } StreetInsertionAnimation;
    qint16 MenuTourTicks = 0;

    // The real time that file times are compared with; tests fix it.
    std::function<QDateTime()> realNow;
    // The probe of the server drive.
    ServerProbe probe;
    // When the file server stopped answering (invalid while it answers), and whether the
    // clerk answered the Network Advisory of this outage with Yes or Cancel: from then on
    // the ticks go on trying without asking again until the server answers.
    QDateTime ServerAwaySince;
    bool ServerAwayAcknowledged = false;

signals:
    // A tick found the server answering again while the Network Advisory stood.
    void serverAnswered();

private:
    struct Timer {
        int intervalMs = 0;
        bool enabled = false;
        int elapsedMs = 0;
        QTimer* real = nullptr;
        bool busy = false;
    };
    void fire(Id timer);
    void advance100ms();
    bool Timer1PartA();
    void ArchivingNotice();
    void NetworkAdvisory(const QString& drive);
    void EndKeepingEdits(const QString& opening, const QString& title) override;
    void ServerAnswering();
    void Timer1PartB();
    bool TimedSave();
    void ScheduleArchivingReminder();
    void TemporaryDeskCheck();
    void EndTemporaryDesk();
    QLabel* streetNoticeLabel(int index) const;
    void tellTickError(const QString& number, const QString& description, const QString& point,
                       const char* procedure);

    frmMDIMenu& main_;
    Station& station_;
    TimerDrive drive_;
    bool advisoryShowing_ = false;
    std::array<Timer, TimerCount> timers_{};
};

// Makes the main window's timers (all off) and hands them to it.
MainTimers& InstallMainTimers(frmMDIMenu& main, Station& station, TimerDrive drive = TimerDrive::Real);

} // namespace wf
