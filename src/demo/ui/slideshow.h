#pragma once

#include "demo/tourframe.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace wf {

class Form;
class MainWindow;
class Station;

// What the demonstration needs of windows above it (the program's logo window, exit
// routine and the other subsystems' forms): the program fills it. A step whose hook
// is empty fails, as one whose window is not loaded.
struct DemoStage {
    // The exit routine (in a demonstration installation it ends the program without
    // asking and sets the date back).
    std::function<void()> ExitProgram;
    // The logo window: its picture shown or hidden, full-form mode entered and the
    // window shown; whether it is showing; hidden; unloaded.
    std::function<void(bool picture)> ShowLogo;
    std::function<void(bool picture)> SetLogoPicture;
    std::function<bool()> LogoShowing;
    std::function<void()> HideLogo;
    std::function<void()> UnloadLogo;
    // The main window's caption.
    std::function<void(const QString& caption)> SetMainCaption;
    // The menu walk: the menus dropped down one after another and closed; returns
    // when they are closed.
    std::function<void()> WalkMenus;
    // The time-clock window shown and unloaded.
    std::function<void()> ShowTimeClock;
    std::function<void()> UnloadTimeClock;
    // After a stop in an ordinary installation: the active call sheet window cleared
    // for ordinary work (empty, unassigned, Current, no edit pending), and the dialogs
    // a stopped scene left open put away without their write-back.
    std::function<void()> ClearActiveCallsheet;
    std::function<void()> PutAwayTourDialogs;
    // The call sheet scenes: another subsystem's window by its name, loaded (not
    // shown) when it is not (frmCmmnctns, frmDialer); and operations by their names,
    // on the call sheet window in use where they take one (ColorCallsheetWindow, the
    // paging, frmMoreInfo.LoadWithRequest ...). A name the stage lacks fails its step.
    std::function<Form*(const QString& name)> LoadForm;
    QHash<QString, std::function<void()>> Calls;
    // The dispatch scenes: a question set loaded into the job-source list of the call
    // sheet window in use (frmCallSheet.LoadAdList); the map's time entry shown at the
    // request (frmMap.DisplayScheduleSetup) and its list index set as a selection; the
    // job creation window shown for the call sheet window in use.
    std::function<void(const QString& relayInfo)> LoadAdList;
    std::function<void()> MapScheduleSetup;
    std::function<void(int index)> SetMapTimeIndex;
    std::function<void()> ShowJobCreation;
    // The office scenes: a form of another subsystem shown modeless by its name
    // ("frmWipReport" ... "frmJobSource") as its menu item shows it; the call sheet
    // window in use erased by its Erase command, its origination labels emptied and
    // its edit mark cleared.
    std::function<void(const QString& formName)> ShowOfficeForm;
    std::function<void()> EraseActiveCallsheet;
    std::function<void()> EmptyOriginLabels;
    std::function<void()> ClearCallsheetEdited;
};

// The main window's title in the tour: the time "ddd, h:mm am/pm", the middle text
// (the business name between dashes, or an alarm), the date "mmm d, yyyy".
QString DemoMainTitle(const QDateTime& now, const QString& middle);
// The ordinary title: the business name between 12 and 11 dashes.
QString DemoOrdinaryTitle(const QDateTime& now, const QString& businessName);

// The pace factor of a speed answer 1 to 5 (0 for any other).
float DemoPaceOf(int answer);

// The slide-show demonstration of a main window: the speed question, the set-up, the
// tour over its step tables and the end that puts everything back.
class SlideShowDemo {
public:
    SlideShowDemo(MainWindow& main, Station& station, DemoStage stage);
    ~SlideShowDemo();

    void StartSlideShowDemo();
    void EndSlideShowDemo();
    void RunSlideShowTour();

    // The tour's steps in tour order: the opening scenes, then the call sheet scenes.
    std::vector<TourStep> TourSteps();
    // The scenes of the address with the street list, the dispatch map with the
    // appointment, the job-source questions and job creation, the last of TourSteps;
    // each group of scenes alone (tourscenesdispatch.cpp).
    std::vector<TourStep> DispatchSceneSteps();
    std::vector<TourStep> sceneAddressEntry();
    std::vector<TourStep> sceneMapAndAppointment();
    std::vector<TourStep> sceneJobCreation();
    // The whirlwind tour of the office forms, the job-source survey and the closing
    // that blanks the call sheet in use, the last of TourSteps; each alone
    // (tourscenesoffice.cpp).
    std::vector<TourStep> OfficeSceneSteps();
    std::vector<TourStep> WhirlwindSceneSteps();
    std::vector<TourStep> sceneSurvey();
    std::vector<TourStep> sceneClosing();
    // The tour last run, with its record of the steps passed over (nullptr before).
    const TourFrame* lastTour() const { return tour_.get(); }

    DemoStage stage;

private:
    std::vector<TourStep> narrate(const QStringList& captions);
    TourStep hideNarration();
    TourStep wait(int ticks);
    TourStep runEvents();
    TourStep keys(const QString& notation, bool waiting);
    TourStep focusCallsheet(int number);
    TourStep focusMain();
    TourStep call(const QString& name, const std::function<void()>& hook);
    std::vector<TourStep> sceneWelcome();
    std::vector<TourStep> sceneCaptionAndMenus();
    std::vector<TourStep> sceneToolbar();
    std::vector<TourStep> sceneCallsheetPages();
    std::vector<TourStep> sceneClockingIn();
    void exploreUnsupervised();
    // The call sheet scenes after the opening ones (tourscenescalls.cpp).
    friend class CallsheetTourScenes;
    std::vector<TourStep> callsheetScenes();
    // The main window's caption line: date and time, BusinessName, the date.
    void writeMainCaption();

    MainWindow& main_;
    Station& station_;
    std::unique_ptr<TourFrame> tour_;
    QString savedSourceSurveyOn_;
    QString savedBusinessName_;
    bool savedFullAddressInsertions_ = false;
    QString blinkSaved_;
};

// Sends keys in the key-sender notation to the widget that has the focus (the open
// menu when one is up): processed before it returns when waiting, queued otherwise.
// Throws TourStepFailure when no widget has the focus or the notation is bad.
void SendTourKeys(const QString& notation, bool waiting);

} // namespace wf
