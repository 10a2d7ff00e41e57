#pragma once

#include "platform/environment.h"
#include "platform/ui/form.h"
#include "shell/ui/formrequests.h"
#include "shell/ui/mainwindow.h"
#include "shell/globalkeys.h"
#include "jobs/jobprintdata.h"
#include "program/maintimers.h"
#include "shell/ui/keystate.h"
#include "program/ui/frmmdilogo.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPushButton;

namespace wf {

class CallsheetPages;
class FKeyToolbar;
class MainTimerControl;

// The program's multiple-document main window: the call sheets and every screen
// form are its children, it carries the menus and the function-key toolbar, and
// it owns the one way of ending the program. Besides its normal state it has
// full-form mode (menus and toolbar hidden for a form that needs the whole screen)
// and technician mode ("ZeriDudide"), which locks the station to the technician
// window behind the logo window.
class frmMDIMenu : public MainWindow {
    Q_OBJECT
public:
    static constexpr int TopMenuCount = 6;

    frmMDIMenu(Environment& env, const QString& installFolder, QWidget* parent = nullptr);
    ~frmMDIMenu() override;

    Environment& env() const override { return env_; }
    QMdiArea* mdiArea() const override { return mdi_; }

    // The call sheet windows' part; until set, there are no call sheets and no edits.
    void setCallsheetPages(CallsheetPages* pages) override { callsheets_ = pages; }
    CallsheetPages* callsheetPages() const override { return callsheets_; }

    // The program-wide function-key dispatcher: subsystems register their forms'
    // openers on it; HandleGlobalKeys reaches it from any form.
    GlobalKeys& globalKeys() override { return globalKeys_; }
    FKeyToolbar* fKeyToolbar() const { return fKeyToolbar_; }
    // The form a key came from (the form holding `caller`), else the active child
    // window or the active separate form.
    Form* activeForm(QWidget* caller = nullptr) const override;
    // Whether the form is one of the call sheet windows of the page.
    bool isCallsheetWindow(const Form* form) const override;
    // The call sheet window in use, or nullptr.
    Form* activeCallsheetWindow() const override;

    // The menu item of that name ("mnuExit"), or nullptr.
    QAction* menuItem(const QString& name) const override;
    // Gives a menu item its action and enables it. Items whose forms are not built
    // are shown disabled until their subsystem registers them here.
    void setMenuAction(const QString& name, std::function<void()> action) override;
    // Adds a form as a child window of fixed size (its inside the form's design size
    // in twips, frame and caption on top) with a caption and a close box; the child's
    // frame is named after the form and goes when the form is unloaded.
    QMdiSubWindow* addFixedChild(Form* form, double widthTwips, double heightTwips) override;
    // The six top-level menus, left to right.
    QMenu* topMenu(int index) const { return topMenus_[index]; }

    // Neighbours not in this window: the technician window (shown for the log-in
    // in technician mode) and the dispatch map's step back on a close request.
    void setTechReportOpener(std::function<void()> opener) override { showTechReport_ = std::move(opener); }
    void setDispatchMapExit(std::function<void()> doExit) override { dispatchMapDoExit_ = std::move(doExit); }
    // Shows the technician window (nothing until its subsystem sets the opener).
    void showTechReport();
    // The print facts the start-up reads (map geometry, the layout's boxes 29 and 30)
    // for windows that print a job; the defaults until the start-up sets them.
    void setJobPrintSettings(std::function<JobPrintSettings()> settings) { jobPrintSettings_ = std::move(settings); }
    JobPrintSettings jobPrintSettings() const override { return jobPrintSettings_ ? jobPrintSettings_() : JobPrintSettings(); }


    // The timers (none until installed) and the timed work of other parts that
    // the minute's tick runs.
    void setMainTimers(MainTimerControl* timers) { timers_ = timers; }
    MainTimerControl* timers() const override { return timers_; }
    // Timer1 to Timer4 on or off together; nothing without timers.
    void EnableMainTimers(bool on) override;

    // The exit dialogue, the return from the demonstration date and the end of the
    // program; returns only when the user declines.
    void ExitProgram();
    // Shows the main window and gives the focus to call sheet windows 1 to 4 in turn.
    void ReturnToCallsheets();
    void EnterFullFormMode() override;
    void LeaveFullFormMode() override;
    void EnterZeriDudideMode() override;
    void ShowTechModeRefusal();
    void RestoreToolbarCaptions() override;
    // A notice on the status line at the window's foot, shown for ten seconds (the
    // line is there only while it holds a notice).
    void ShowStatusNotice(const QString& text) override;

    // The business name banner of the clock caption, built at every activation.
    QString CaptionBanner() const { return captionBanner_; }
    bool ZeriDudideMode() const override { return zeriDudideMode_; }
    void setZeriDudideMode(bool on) { zeriDudideMode_ = on; }

    // The one-second tick's part: after the window came back from minimized, the
    // separate forms hidden then are shown again.
    bool restoreFormsPending() const { return restoreFormsPending_; }
    void RestoreHiddenForms();
    // A close request was turned into a step back within the dispatch map; the
    // tick brings the menus and toolbar back.
    bool mapClosedPending() const { return mapClosedPending_; }
    void clearMapClosedPending() { mapClosedPending_ = false; }

    FormRequests& formRequests() override { return *requests_; }
    // Puts other answers in place of the real forms' (a test's recorder).
    void setFormRequests(std::unique_ptr<FormRequests> requests) { requests_ = std::move(requests); }

    // The logo window while technician mode is on, else nullptr.
    frmMDILogo* logoWindow() const override { return logo_; }
    // Leaves technician mode (the logo window's unlock chord).
    void LeaveZeriDudideMode();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar();
    void showSoundCue();
    void buildMenus();
    void runMenuItem(const QString& name);
    void MDIForm_Activate();
    void MDIForm_Resize(bool minimizedNow);
    void hideSeparateForms();
    void refuseWindowState(Qt::WindowState state);
    void subWindowActivated(QMdiSubWindow* window);
    // The child activated last that shows and is not `excluded`, or nullptr.
    QMdiSubWindow* lastShownChild(const QMdiSubWindow* excluded) const;
    void keepKeyboardInChildInUse();
    void setTopMenusEnabled(bool on);
    void setTopMenusVisible(bool on);

    Environment& env_;
    QMdiArea* mdi_;
    CallsheetPages* callsheets_ = nullptr;
    MainTimerControl* timers_ = nullptr;
    GlobalKeys globalKeys_;
    FKeyToolbar* fKeyToolbar_ = nullptr;
    std::array<QMenu*, TopMenuCount> topMenus_{};
    QHash<QString, QAction*> items_;
    QHash<QString, std::function<void()>> actions_;
    std::function<void()> showTechReport_;
    std::function<void()> dispatchMapDoExit_;
    std::function<JobPrintSettings()> jobPrintSettings_;
    QPointer<QMdiSubWindow> activeChild_;
    // The child windows in the order they were last active, the latest last.
    QList<QPointer<QMdiSubWindow>> activationHistory_;
    QPointer<frmMDILogo> logo_;
    std::unique_ptr<FormRequests> requests_;

    QString captionBanner_;
    bool zeriDudideMode_ = false;
    QList<QPointer<Form>> HiddenForms;
    QPointer<QWidget> FormActiveAtMinimize;
    bool restoreFormsPending_ = false;
    bool mapClosedPending_ = false;
    bool refusingState_ = false;
    bool soundCueShowing_ = false;
};

} // namespace wf
