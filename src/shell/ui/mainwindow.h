#pragma once

#include "platform/environment.h"
#include "platform/ui/form.h"
#include "shell/globalkeys.h"
#include "shell/jobprintsettings.h"
#include "shell/timerjobs.h"
#include "shell/ui/keystate.h"

#include <QDate>
#include <QMainWindow>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;

namespace wf {

class CallsheetPages;
class FormRequests;
class MainTimerControl;

// The program-wide values the main window reads: set by start-up, the settings
// and the demonstration.
struct MainWindowValues {
    QString BusinessName;
    int LearningStepLevel = 0;
    bool DemoMode = false;
    bool DemoRunning = false;
    // The narration's pace, set by the demonstration's speed question (2 from the
    // narration bar's first load when none has been set), kept after a demonstration
    // ends; and the viewer's Escape asking the running demonstration to stop.
    float DemoPaceFactor = 0;
    bool DemoStopRequested = false;
    // The demonstration has announced the hibernation dialog it is about to show.
    bool DemoHibernateShown = false;
    bool StartupFormActive = false;
    // The real date asked for when the demonstration began; invalid when not known.
    QDate DateToRestoreOnExit;
    QString LogoPicturePath;
    // The letter key that, held with Shift in the logo window, leaves technician mode.
    int TechModeUnlockKey = 'K';
    // 0 on the station's own desk; from 1 on a temporary desk, counted up each minute.
    qint16 TemporaryDeskMinutes = 0;
    // This desk's call sheet alarms, counted by the alarm check and shown in the caption.
    CallsheetAlarmCounts alarmCounts;
};

// The main window as every form is given it: the multiple-document window whose
// children the forms are, its menus and toolbar, its modes and timers, and the
// requests for the forms of other subsystems. The program's MainWindow is the one
// implementation; forms below the program know only this.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    using QMainWindow::QMainWindow;

    virtual Environment& env() const = 0;
    virtual QMdiArea* mdiArea() const = 0;
    MainWindowValues values;

    // The call sheet windows' part; until set, there are no call sheets and no edits.
    virtual void setCallsheetPages(CallsheetPages* pages) = 0;
    virtual CallsheetPages* callsheetPages() const = 0;

    // The program-wide function-key dispatcher: subsystems register their forms'
    // openers on it; HandleGlobalKeys reaches it from any form.
    virtual GlobalKeys& globalKeys() = 0;
    // The form a key came from (the form holding `caller`), else the active child
    // window or the active separate form.
    virtual Form* activeForm(QWidget* caller = nullptr) const = 0;
    // Whether the form is one of the call sheet windows of the page.
    virtual bool isCallsheetWindow(const Form* form) const = 0;
    // The call sheet window in use, or nullptr.
    virtual Form* activeCallsheetWindow() const = 0;

    // The menu item of that name ("mnuExit"), or nullptr.
    virtual QAction* menuItem(const QString& name) const = 0;
    // Gives a menu item its action and enables it. Items whose forms are not built
    // are shown disabled until their subsystem registers them here.
    virtual void setMenuAction(const QString& name, std::function<void()> action) = 0;
    // Adds a form as a child window of fixed size (its inside the form's design size
    // in twips, frame and caption on top) with a caption and a close box; the child's
    // frame is named after the form and goes when the form is unloaded.
    virtual QMdiSubWindow* addFixedChild(Form* form, double widthTwips, double heightTwips) = 0;

    // Neighbours not in this window: the technician window (shown for the log-in
    // in technician mode) and the dispatch map's step back on a close request.
    virtual void setTechReportOpener(std::function<void()> opener) = 0;
    virtual void setDispatchMapExit(std::function<void()> doExit) = 0;
    // The print facts the start-up reads (map geometry, the layout's boxes 29 and 30)
    // for windows that print a job; the defaults until the start-up sets them.
    virtual JobPrintSettings jobPrintSettings() const = 0;

    // The toolbar strip and its twelve buttons cmdF[1] .. cmdF[12].
    QWidget* Picture1 = nullptr;
    ControlArray<QPushButton> cmdF;
    // The keyboard-state indicators at the toolbar's right: Num Lock, Caps Lock
    // (upper-case entry) and Insert, showing the program's keyboard state.
    KeyStateIndicator* MhState2 = nullptr;
    KeyStateIndicator* MhState1 = nullptr;
    KeyStateIndicator* MhState3 = nullptr;

    // The timers (none until installed) and the timed work of other parts that
    // the minute's tick runs.
    virtual MainTimerControl* timers() const = 0;
    MainTimerJobs timerJobs;
    // Timer1 to Timer4 on or off together; nothing without timers.
    virtual void EnableMainTimers(bool on) = 0;

    virtual void EnterFullFormMode() = 0;
    virtual void LeaveFullFormMode() = 0;
    virtual void EnterZeriDudideMode() = 0;
    virtual void RestoreToolbarCaptions() = 0;
    // A notice on the status line at the window's foot, shown for ten seconds.
    virtual void ShowStatusNotice(const QString& text) = 0;
    virtual bool ZeriDudideMode() const = 0;
    // The logo window while technician mode is on, else nullptr.
    virtual Form* logoWindow() const = 0;

    // What a form asks of another subsystem's forms.
    virtual FormRequests& formRequests() = 0;

    // Whether a window holds edits not yet saved: the call sheet in use, or a window
    // whose question was added here (each part adds those of its windows that keep
    // edits until they are saved). Timed work that rewrites the files waits meanwhile.
    bool UnsavedEditsPending() const;
    // Whether a window other than the call sheets holds edits not yet saved.
    bool UnsavedEditsOutsideCallsheets() const;
    // `windowName` is the window's object name, which UnsavedEditsIn asks by.
    void addUnsavedEditsQuestion(std::function<bool()> question, const QString& windowName = QString())
    {
        unsavedEditsQuestions_.push_back({std::move(question), windowName});
    }
    // The question of a window of class F loaded on this main window, under its name.
    template <typename F>
    void addUnsavedEditsQuestionOf(const QString& windowName, std::function<bool(const F&)> edited)
    {
        addUnsavedEditsQuestion(
            [this, edited = std::move(edited)] {
                for (Form* form : Form::loadedForms())
                    if (auto* found = qobject_cast<F*>(form); found && !found->isUnloaded() && found->window() == this)
                        return edited(*found);
                return false;
            },
            windowName);
    }
    // What the questions added under that window name answer (false without one): the
    // nightly run's step on the window's file asks before it rewrites the file.
    bool UnsavedEditsIn(const QString& windowName) const;

private:
    struct UnsavedEditsQuestion {
        std::function<bool()> ask;
        QString windowName;
    };
    std::vector<UnsavedEditsQuestion> unsavedEditsQuestions_;
};

// Lets pending window events run (timer ticks and other forms' events included).
void DoEvents();

} // namespace wf
