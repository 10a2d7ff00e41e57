#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>

class QMdiSubWindow;
class QWidget;

namespace wf {

class MainWindow;
class ProgramClock;

// The moment, on the program clock, the clerk last pressed a key anywhere in the
// program, and last pressed a mouse button: one watch on the whole application, made
// by the main window. Keys and clicks the program sends itself (the demonstration's
// menu tour) are not the clerk's.
class KeyPressWatch : public QObject {
    Q_OBJECT
public:
    KeyPressWatch(const ProgramClock& clock, QObject* parent);
    // Invalid before the first key.
    QDateTime lastKeyPress() const { return last_; }
    // Invalid before the first click.
    QDateTime lastClick() const { return lastClick_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const ProgramClock& clock_;
    QDateTime last_;
    QDateTime lastClick_;
};

// The later of the clerk's last key and last click on this main window's watch;
// invalid when there has been neither.
QDateTime LastClerkActivity(const MainWindow& main);

// How long after the clerk's last key a timed run that changes the page of call
// sheets, the sheet in use or the focus still waits.
inline constexpr int ClerkPauseSeconds = 30;

// The clerk is at work: a call sheet holds edits not yet saved, or a key was
// pressed less than 30 seconds ago. A timed run that shows pages or moves the focus
// waits while this holds; its timer tries again at a later tick.
bool ClerkAtWork(const MainWindow& main);

// Remembers the window, the child window and the box the keys go to, and when it
// ends gives the focus back to those still shown. The box gets it only when its
// child window is again the active one (a call sheet window that, activated, hands
// the focus on to the sheet in use keeps its choice).
class FocusReturn {
public:
    explicit FocusReturn(MainWindow& main);
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    MainWindow& main_;
    QPointer<QWidget> window_;
    QPointer<QMdiSubWindow> child_;
    QPointer<QWidget> box_;
};

} // namespace wf
