/*
 * Plays a narrated, self-running tour of the main window. Starting it asks for a speed, saves the
 * settings it overrides, turns the two main timers off and hands a step list to a TourFrame;
 * ending it puts the settings back, or leaves the program in a demonstration installation. The
 * scene functions do nothing to the screen themselves: they build steps whose lambdas act later,
 * when the tour reaches them. Start, steps and end share the flags in the main window's values,
 * the station's settings and the hooks in stage. The caller must fill the hooks before the steps
 * are built, because some of them are tested at that moment.
 */
#include "demo/ui/slideshow.h"

#include "core/asking.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/ui/form.h"
#include "shell/ui/callsheetpages.h"
#include "shell/ui/frmnarrate.h"
#include "shell/ui/maintimercontrol.h"
#include "shell/ui/mainwindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace wf {

namespace {

// The five choices after the question stand in the order of the cases 1 to 5 in DemoPaceOf. Moving
// a choice here means moving its factor there too.
const QString SpeedQuestion = QStringLiteral(
    "How fast do you want it?|&Slower than cold tar|&Pretty Laid Back|&About right, maybe (24 minutes)|"
    "&Zipping right along|&Mucho rapido");
const QString SpeedCaption = QStringLiteral("The Wrenfield SlideShow Demo");
// The option dialog's answer, on its own key combination, for the exploration.
constexpr int ExplorationAnswer = 1000;
// What a step raises when the window or control it names is not loaded.
constexpr int NotLoadedError = 91;

// Does not return, so a caller may use the pointer or hook it has just tested without an else
// branch.
[[noreturn]] void notLoaded(const QString& what)
{
    throw TourStepFailure(NotLoadedError, what + QStringLiteral(" is not loaded"));
}

// Calling an empty std::function would throw std::bad_function_call, which carries no hint of the
// step. The test turns that case into a TourStepFailure with the step's name in it.
void need(const std::function<void()>& hook, const QString& what)
{
    if (!hook)
        notLoaded(what);
    hook();
}

// The window must not be null; focusCallsheet checks that first. A window inside the MDI area has
// its QMdiSubWindow as parent, and it is that frame the area can make active. A window without
// such a frame skips that part and just takes the activation and the focus.
void activate(MainWindow& main, QWidget* window)
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        main.mdiArea()->setActiveSubWindow(frame);
    window->activateWindow();
    window->setFocus();
}

} // namespace

// Adds no separator of its own between the three parts, so the middle text has to bring the dashes
// or spaces that keep the time and the date apart.
QString DemoMainTitle(const QDateTime& now, const QString& middle)
{
    return FormatDate(now, QStringLiteral("ddd, h:mm am/pm")) + middle
           + FormatDate(now.date(), QStringLiteral("mmm d, yyyy"));
}

QString DemoOrdinaryTitle(const QDateTime& now, const QString& businessName)
{
    return DemoMainTitle(now, QStringLiteral("------------") + businessName + QStringLiteral("-----------"));
}

// Zero doubles as the sign for "no pace", and StartSlideShowDemo compares with it exactly, so a
// real speed must not be given the factor 0. Answer 3 gives 1.1, while 1000 falls to the default
// and gives 0.
float DemoPaceOf(int answer)
{
    switch (answer) {
    case 1: return 0.4f;
    case 2: return 0.8f;
    case 3: return 1.1f;
    case 4: return 2.8f;
    case 5: return 12.0f;
    default: return 0.0f;
    }
}

// In the initialiser the inner name is the parameter, which is empty or unspecified once moved
// from; code added to the body would have to write this->stage to reach the member. The window and
// the station are held by reference and must outlive this object.
SlideShowDemo::SlideShowDemo(MainWindow& main, Station& station, DemoStage stage)
    : stage(std::move(stage)), main_(main), station_(station)
{
}

// Releases the last tour but puts no setting back. That is done by EndSlideShowDemo alone, so a
// running show has to be ended before the object goes.
SlideShowDemo::~SlideShowDemo() = default;

// Asks before it changes anything, so a refusal needs no undoing. It must not be entered again
// before EndSlideShowDemo has run, since the saves below would then take the overridden values for
// the real ones.
void SlideShowDemo::StartSlideShowDemo()
{
    DialogHost& dialogs = *station_.env.dialogs;
    MainWindowValues& v = main_.values;
    const int answer = AskMultipleChoice(dialogs, SpeedQuestion, nullptr, 3, SpeedCaption, false);
    // The exploration answer counts only in a demonstration installation. Elsewhere 1000 goes on
    // to DemoPaceOf, gets 0 and ends like Escape.
    if (answer == ExplorationAnswer && v.DemoMode) {
        exploreUnsupervised();
        return;
    }
    // Escape, and any answer without a pace (1000 outside a demonstration installation).
    if (DemoPaceOf(answer) == 0.0f) {
        // A demonstration installation has nothing to go back to, so declining the speed question
        // leaves the program. In an ordinary one the user simply returns to work.
        if (v.DemoMode && stage.ExitProgram)
            stage.ExitProgram();
        return;
    }
    v.DemoPaceFactor = DemoPaceOf(answer);
    v.DemoRunning = true;
    // Cleared before the tour is made, because the tour's stop hook reads this very flag: a
    // request left from an earlier show would otherwise stop the new one.
    v.DemoStopRequested = false;
    // Both timers stay off until EndSlideShowDemo turns them on again. It does so without regard
    // to how they stood before, so no state is saved here.
    if (MainTimerControl* timers = main_.timers()) {
        timers->setEnabled(MainTimerControl::Timer1, false);
        timers->setEnabled(MainTimerControl::Timer2, false);
    }
    // Kept as the text "True" or "False"; EndSlideShowDemo compares with exactly "True", so the
    // two spellings must stay in step.
    savedSourceSurveyOn_ = station_.net.SourceSurveyOn ? QStringLiteral("True") : QStringLiteral("False");
    station_.net.SourceSurveyOn = true;
    // Saved before the placeholder goes in. During the show writeMainCaption reads the placeholder
    // from the same field, which is how it comes to stand in the title bar.
    savedBusinessName_ = v.BusinessName;
    v.BusinessName = QStringLiteral("Your Company Name Here");
    NarrateWindow(main_, station_);
    DoEvents();
    savedFullAddressInsertions_ = station_.local.FullAddressInsertions;
    station_.local.FullAddressInsertions = true;
    if (stage.ShowLogo)
        stage.ShowLogo(true);
    station_.wait.WaitTicks(10);
    DoEvents();
    dialogs.message(QStringLiteral("Please note, this demo will auto-cycle until terminated.\r\n\r\n"
                                   "When you wish to terminate it, simply hit Esc at any moment\r\n"
                                   "while the pink-and-blue narration bar is displayed.\r\n\r\n"
                                   "If you wish to merely pause it, press the space bar instead.\r\n"
                                   "Press again to resume."),
                    Buttons::Ok, Icon::None, QStringLiteral("Wrenfield SlideShow Demo"));
    RunSlideShowTour();
}

// Reached from the speed question in a demonstration installation, before any setting has been
// overridden, so neither way out has anything to restore.
void SlideShowDemo::exploreUnsupervised()
{
    DialogHost& dialogs = *station_.env.dialogs;
    const Answer go = dialogs.message(
        QStringLiteral(
            "This is a privileged option of the Wf-Demo, which allows interactive experimentation, undirected "
            "and outside the slide show.\r\n\r\n"
            "It relies on a limited set of data, partly extracted from a real client's working files.  Most "
            "operating files are empty and the machinery is not set up as it usually would be, so how reliable "
            "unsupervised use will be is uncertain.\r\n\r\n"
            "The custom elements (the drop-down street list while an address is typed, the on-screen dispatch "
            "map) were not made for your own territory, and you will have to imagine them so.\r\n\r\n"
            "Do you wish to go ahead, understanding these limitations?"),
        Buttons::YesNoCancel, Icon::None,
        QStringLiteral("Welcome, but please note these considerations as you enter unsupervised exploration."));
    // Every answer but Yes is a refusal, No and Cancel alike.
    if (go != Answer::Yes) {
        if (stage.ExitProgram)
            stage.ExitProgram();
        return;
    }
    dialogs.message(QStringLiteral("Okay, you're on your own.  But please note one last caveat:\r\n\r\n"
                                   "The demo has temporarily changed your computer's system date to 4/19/00, so "
                                   "that the old operating data can be worked as if current.  It will change the "
                                   "date back when you exit, barring errors."),
                    Buttons::Ok, Icon::None, QStringLiteral("Ready to Explore!"));
    // The flag is held twice, by the main window and by the station, and both copies must change
    // together. With the first one cleared, a slide show started later ends by the ordinary path
    // that restores the settings, not by leaving the program.
    main_.values.DemoMode = false;
    station_.DemoMode = false;
}

// Has two endings. A demonstration installation says goodbye and exits, leaving the saved settings
// unused; an ordinary one puts away what the tour left open and restores what StartSlideShowDemo
// saved. It may be called at any point of the tour, so it tests each hook and skips an empty one
// instead of failing.
void SlideShowDemo::EndSlideShowDemo()
{
    MainWindowValues& v = main_.values;
    NarrateWindow(main_, station_).Hide();
    if (v.DemoMode) {
        // The program ends: the tour's own windows go first, without their write-back.
        if (stage.PutAwayTourDialogs)
            stage.PutAwayTourDialogs();
        station_.env.dialogs->message(
            QStringLiteral("Thanks for looking us over.\r\n\r\n"
                           "To learn more about Wrenfield, or to arrange an installation of your own, call or "
                           "write to the Wrenfield office that sent you this demonstration.\r\n\r\n"
                           "We look forward to hearing from you"),
            Buttons::Ok, Icon::None, QStringLiteral("Wrenfield SlideShow Demo has Terminated"));
        if (stage.ExitProgram)
            stage.ExitProgram();
        return;
    }
    // A stop can come while the welcome scene still has the logo up. This does the hiding, the
    // leaving of full-form mode and the unloading that the scene's own steps had not reached. The
    // hook itself is tested first, since calling an empty one would throw.
    if (stage.LogoShowing && stage.LogoShowing()) {
        if (stage.HideLogo)
            stage.HideLogo();
        main_.LeaveFullFormMode();
        if (stage.UnloadLogo)
            stage.UnloadLogo();
    }
    if (stage.PutAwayTourDialogs)
        stage.PutAwayTourDialogs();
    if (stage.ClearActiveCallsheet)
        stage.ClearActiveCallsheet();
    v.BusinessName = savedBusinessName_;
    station_.net.SourceSurveyOn = savedSourceSurveyOn_ == QLatin1String("True");
    station_.local.FullAddressInsertions = savedFullAddressInsertions_;
    if (stage.SetMainCaption)
        stage.SetMainCaption(QStringLiteral("Demo has terminated"));
    else
        main_.setWindowTitle(QStringLiteral("Demo has terminated"));
    v.DemoRunning = false;
    // The timers come back last, after the settings are restored and DemoRunning is cleared, so
    // that their ticks meet the ordinary state again.
    if (MainTimerControl* timers = main_.timers()) {
        timers->setEnabled(MainTimerControl::Timer1, true);
        timers->setEnabled(MainTimerControl::Timer2, true);
    }
}

// The hooks capture this object, and the tour keeps them, so the object must stay where it is as
// long as tour_ exists. EndSlideShowDemo is itself one of the hooks and therefore must not release
// tour_.
void SlideShowDemo::RunSlideShowTour()
{
    TourFrame::Hooks hooks;
    hooks.stopRequested = [this] { return main_.values.DemoStopRequested; };
    hooks.endDemo = [this] { EndSlideShowDemo(); };
    hooks.betweenCycles = [this] { station_.wait.WaitTicks(10); };
    // The step list is built once, here, and serves the whole tour: whatever a step captured by
    // value keeps its value from this moment. Storing the tour before running it lets lastTour()
    // answer during the run as well as after; the previous tour and its record are dropped.
    tour_ = std::make_unique<TourFrame>(TourSteps(), std::move(hooks));
    tour_->run();
}

// ---- Step kinds -----------------------------------------------------------------------

std::vector<TourStep> SlideShowDemo::narrate(const QStringList& captions)
{
    // Each caption becomes two steps, the change of text and a checkpoint, so two captions give
    // four steps.
    std::vector<TourStep> steps;
    for (const QString& caption : captions) {
        // The caption is captured by value because the callers pass temporary lists that are gone
        // long before the step runs.
        steps.push_back(TourDo(QStringLiteral("Narrate \"%1\"").arg(caption),
                               [this, caption] { NarrateWindow(main_, station_).lblNarrate_Change(caption); }));
        steps.push_back(TourCheckpoint());
    }
    return steps;
}

TourStep SlideShowDemo::hideNarration()
{
    return TourDo(QStringLiteral("Hide frmNarrate"), [this] { NarrateWindow(main_, station_).Hide(); });
}

TourStep SlideShowDemo::wait(int ticks)
{
    return TourDo(QStringLiteral("Wait %1 ticks").arg(ticks), [this, ticks] { station_.wait.WaitTicks(ticks); });
}

TourStep SlideShowDemo::runEvents()
{
    return TourDo(QStringLiteral("Run events"), [] { DoEvents(); });
}

// The notation is parsed when the step runs, not here, so a bad one shows up as a failure of that
// step and not while the list is being built.
TourStep SlideShowDemo::keys(const QString& notation, bool waiting)
{
    return TourDo(QStringLiteral("Keys \"%1\"").arg(notation), [notation, waiting] { SendTourKeys(notation, waiting); });
}

// Takes its own copy of the hook and tests it when the step runs. Building the list thus succeeds
// with an empty hook, and the failure belongs to the step that needed it.
TourStep SlideShowDemo::call(const QString& name, const std::function<void()>& hook)
{
    return TourDo(name, [hook, name] { need(hook, name); });
}

TourStep SlideShowDemo::focusCallsheet(int number)
{
    return TourDo(QStringLiteral("Focus CallsheetWindows(%1)").arg(number), [this, number] {
        // Looked up when the step runs, so that it finds the window in place at that time. Missing
        // pages and a missing window are reported alike.
        CallsheetPages* pages = main_.callsheetPages();
        Form* window = pages ? pages->callsheetWindow(number) : nullptr;
        if (!window)
            notLoaded(QStringLiteral("CallsheetWindows(%1)").arg(number));
        activate(main_, window);
    });
}

TourStep SlideShowDemo::focusMain()
{
    return TourDo(QStringLiteral("Focus frmMDIMenu"), [this] {
        main_.activateWindow();
        main_.setFocus();
    });
}

// ---- The opening scenes ---------------------------------------------------------------

std::vector<TourStep> SlideShowDemo::TourSteps()
{
    std::vector<TourStep> steps;
    // The order of this list is the order on screen, and it matters: the caption scene blinks the
    // title that the welcome scene wrote. The loop variable is deduced from the list, so each
    // entry must have the same signature, a member function without arguments that returns steps.
    for (auto scene : {&SlideShowDemo::sceneWelcome, &SlideShowDemo::sceneCaptionAndMenus,
                       &SlideShowDemo::sceneToolbar, &SlideShowDemo::sceneCallsheetPages,
                       &SlideShowDemo::sceneClockingIn, &SlideShowDemo::callsheetScenes}) {
        std::vector<TourStep> s = (this->*scene)();
        steps.insert(steps.end(), std::make_move_iterator(s.begin()), std::make_move_iterator(s.end()));
    }
    std::vector<TourStep> dispatch = DispatchSceneSteps();
    steps.insert(steps.end(), std::make_move_iterator(dispatch.begin()), std::make_move_iterator(dispatch.end()));
    std::vector<TourStep> office = OfficeSceneSteps();
    steps.insert(steps.end(), std::make_move_iterator(office.begin()), std::make_move_iterator(office.end()));
    return steps;
}

std::vector<TourStep> SlideShowDemo::sceneWelcome()
{
    std::vector<TourStep> s;
    // Sent in the waiting manner, so the keys have been handled before the logo step begins.
    s.push_back(keys(QStringLiteral("^{PGDN}"), true));
    s.push_back(TourDo(QStringLiteral("Show frmMDILogo"), [this] {
        if (!stage.ShowLogo)
            notLoaded(QStringLiteral("frmMDILogo"));
        stage.ShowLogo(true);
    }));
    s.push_back(wait(10));
    s.push_back(TourDo(QStringLiteral("Set frmMDILogo.Image1.Visible = False"), [this] {
        if (!stage.SetLogoPicture)
            notLoaded(QStringLiteral("frmMDILogo"));
        stage.SetLogoPicture(false);
    }));
    s.push_back(runEvents());
    // The list returned by narrate lives until the loop ends, which allows its steps to be moved
    // out instead of copied.
    for (TourStep& t : narrate({QStringLiteral("Hi, and welcome to this demonstration of Wrenfield."),
                                QStringLiteral("We'll begin with the primary workspace, the main window.")}))
        s.push_back(std::move(t));
    // The lambda around a hook is never empty itself, so passing it alone would hide an unfilled
    // hook from the test in call(). The empty function passed instead makes the step fail under
    // its own name. The choice is made while the list is built, but the hook is read from stage
    // when the step runs, so it must not be emptied in between.
    s.push_back(call(QStringLiteral("Hide frmMDILogo"), stage.HideLogo ? [this] { stage.HideLogo(); }
                                                                       : std::function<void()>()));
    s.push_back(runEvents());
    s.push_back(call(QStringLiteral("Unload frmMDILogo"), stage.UnloadLogo ? [this] { stage.UnloadLogo(); }
                                                                           : std::function<void()>()));
    s.push_back(hideNarration());
    s.push_back(runEvents());
    // Showing the logo entered full-form mode, so this undoes it once the logo is unloaded and
    // before the main window is presented.
    s.push_back(TourDo(QStringLiteral("Call LeaveFullFormMode"), [this] { main_.LeaveFullFormMode(); }));
    s.push_back(wait(10));
    s.push_back(focusMain());
    s.push_back(TourDo(QStringLiteral("Set the main caption"), [this] { writeMainCaption(); }));
    return s;
}

// Reads the clock and the business name at the moment of the call, so the step that uses it shows
// the current time. An empty hook is no failure here: the title is then set on the window
// directly.
void SlideShowDemo::writeMainCaption()
{
    const QString caption = DemoOrdinaryTitle(station_.env.clock->now(), main_.values.BusinessName);
    if (stage.SetMainCaption)
        stage.SetMainCaption(caption);
    else
        main_.setWindowTitle(caption);
}

std::vector<TourStep> SlideShowDemo::sceneCaptionAndMenus()
{
    std::vector<TourStep> s = narrate(
        {QStringLiteral("The bar at the top displays your company's name, with the date and time.")});
    // Has to be a step, since the title does not exist yet when the list is built. It also has to
    // come before the blinking, or the blank title could be the one remembered.
    s.push_back(TourDo(QStringLiteral("Remember the main caption"), [this] { blinkSaved_ = main_.windowTitle(); }));
    s.push_back(hideNarration());
    // Each of the 14 rounds waits one tick blank and one tick shown, 28 ticks in all. The round
    // ends with the title back, so the blinking finishes with it visible.
    s.push_back(TourRepeat(QStringLiteral("Blink the main caption"), 14,
                           {TourDo(QStringLiteral("Caption off"), [this] { main_.setWindowTitle(QString()); }),
                            wait(1),
                            TourDo(QStringLiteral("Caption back"), [this] { main_.setWindowTitle(blinkSaved_); }),
                            wait(1)}));
    s.push_back(wait(3));
    for (TourStep& t : narrate({QStringLiteral("There are pull-down menus, under various categories.")}))
        s.push_back(std::move(t));
    s.push_back(hideNarration());
    s.push_back(call(QStringLiteral("Walk the menus"), stage.WalkMenus ? [this] { stage.WalkMenus(); }
                                                                       : std::function<void()>()));
    s.push_back(wait(3));
    return s;
}

std::vector<TourStep> SlideShowDemo::sceneToolbar()
{
    // The same step is used twice in this scene, so it is copied into the list; moving it the
    // first time would leave nothing for the second.
    auto flash = TourDo(QStringLiteral("Flash the toolbar"),
                        [this] { NarrateWindow(main_, station_).FlashToolbarButtons(); });
    std::vector<TourStep> s = narrate({QStringLiteral(". . . and twelve rapid-access command buttons.")});
    s.push_back(hideNarration());
    s.push_back(flash);
    for (TourStep& t : narrate({QStringLiteral("The buttons sit exactly like the function keys on your keyboard."),
                                QStringLiteral("So placed, they label the commands that the function keys "
                                               "execute directly.")}))
        s.push_back(std::move(t));
    s.push_back(hideNarration());
    s.push_back(flash);
    s.push_back(wait(5));
    return s;
}

std::vector<TourStep> SlideShowDemo::sceneCallsheetPages()
{
    auto width = TourDo(QStringLiteral("Narration width"),
                        [this] { NarrateWindow(main_, station_).setNarrationWidth(10000); });
    // Appends a focus step and a wait for each number given, counting the windows from 1. With {4,
    // 3, 3, 8}, window 1 is held for 4 ticks, windows 2 and 3 for 3 each and window 4 for 8, 18
    // ticks in all.
    auto focusAll = [this](std::vector<TourStep>& s, std::initializer_list<int> waits) {
        int number = 1;
        for (int ticks : waits) {
            s.push_back(focusCallsheet(number++));
            s.push_back(wait(ticks));
        }
    };
    std::vector<TourStep> s{width};
    for (TourStep& t : narrate({QStringLiteral("The primary purpose of this workspace is to hold the call sheet "
                                               "forms."),
                                QStringLiteral("They are shown four to a page.")}))
        s.push_back(std::move(t));
    s.push_back(hideNarration());
    focusAll(s, {4, 3, 3, 8});
    for (TourStep& t : narrate({QStringLiteral("Each screen of call sheets is like a page in a book, with as many "
                                               "pages of four as are needed.")}))
        s.push_back(std::move(t));
    s.push_back(hideNarration());
    s.push_back(wait(10));
    for (TourStep& t : narrate({QStringLiteral("The call sheets are where information from callers is entered and "
                                               "processed.")}))
        s.push_back(std::move(t));
    s.push_back(hideNarration());
    focusAll(s, {3, 3, 3, 8});
    s.push_back(focusMain());
    return s;
}

std::vector<TourStep> SlideShowDemo::sceneClockingIn()
{
    std::vector<TourStep> s{TourDo(QStringLiteral("Narration width"),
                                   [this] { NarrateWindow(main_, station_).setNarrationWidth(10000); })};
    for (TourStep& t : narrate({QStringLiteral("Next, the events of a typical day are simulated.")}))
        s.push_back(std::move(t));
    // Written out instead of going through narrate, which fixes its text while the list is built;
    // here the name is read when the step runs. For the same reason the checkpoint has to be added
    // by hand afterwards.
    s.push_back(TourDo(QStringLiteral("Narrate the employee"), [this] {
        NarrateWindow(main_, station_).lblNarrate_Change(QStringLiteral("To start, suppose you're an hourly employee named ")
                                                         + GetFirstWord(station_.local.StationName)
                                                         + QStringLiteral(" . . ."));
    }));
    s.push_back(TourCheckpoint());
    for (TourStep& t : narrate({QStringLiteral("You've just reported to work, and must clock in.")}))
        s.push_back(std::move(t));
    // The last caption stays up while the button blinks; its checkpoint follows the blink.
    s.push_back(TourDo(QStringLiteral("Narrate \"Click on the 'TimeClock' button of the menu.\""), [this] {
        NarrateWindow(main_, station_).lblNarrate_Change(QStringLiteral("Click on the 'TimeClock' button of the menu."));
    }));
    // Ten rounds of one tick hidden and one tick shown, 20 ticks in all. The shown half comes
    // second so that the button is left visible at the end.
    s.push_back(TourRepeat(
        QStringLiteral("Blink cmdF(2)"), 10,
        {TourDo(QStringLiteral("cmdF(2) hidden"),
                [this] {
                    // Each half tests the button for itself, because the two are separate steps
                    // and neither can rely on the other having succeeded.
                    if (!main_.cmdF[2])
                        notLoaded(QStringLiteral("cmdF(2)"));
                    main_.cmdF[2]->setVisible(false);
                }),
         wait(1),
         TourDo(QStringLiteral("cmdF(2) shown"),
                [this] {
                    if (!main_.cmdF[2])
                        notLoaded(QStringLiteral("cmdF(2)"));
                    main_.cmdF[2]->setVisible(true);
                }),
         wait(1)}));
    for (TourStep& t : narrate({QStringLiteral("The time-clock form will now appear.")}))
        s.push_back(std::move(t));
    s.push_back(hideNarration());
    s.push_back(call(QStringLiteral("Show frmTimeClock"), stage.ShowTimeClock ? [this] { stage.ShowTimeClock(); }
                                                                              : std::function<void()>()));
    s.push_back(wait(8));
    for (TourStep& t : narrate({QStringLiteral("Simply press enter to clock-in.")}))
        s.push_back(std::move(t));
    s.push_back(hideNarration());
    s.push_back(wait(8));
    s.push_back(call(QStringLiteral("Unload frmTimeClock"), stage.UnloadTimeClock ? [this] { stage.UnloadTimeClock(); }
                                                                                  : std::function<void()>()));
    s.push_back(wait(10));
    return s;
}

// ---- Keys ------------------------------------------------------------------------------

void SendTourKeys(const QString& notation, bool waiting)
{
    // Parsed as a whole before the first key goes out, so a bad notation throws without leaving
    // part of the keys sent.
    const std::vector<SentKey> keys = ParseSentKeys(notation);
    // An open popup, such as a menu, comes first because it takes the keyboard while it is up.
    // Next is the widget with the focus, then the active window when no widget has it.
    QWidget* target = QApplication::activePopupWidget();
    if (!target)
        target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (!target)
        throw TourStepFailure(NotLoadedError, QStringLiteral("No window has the focus"));
    // The target is chosen once for the whole sequence. A key that moves the focus does not
    // redirect the keys after it; those need a call of their own.
    for (const SentKey& k : keys) {
        if (waiting) {
            // sendEvent returns after the event is handled and does not take ownership, so events
            // on the stack are right here. Each press is finished before its release is sent.
            QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
            QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.text);
            QApplication::sendEvent(target, &press);
            QApplication::sendEvent(target, &release);
        } else {
            // postEvent takes ownership and deletes the event after delivery, so these must come
            // from the heap. They reach the target in this order, once control is back in the
            // event loop.
            QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, k.key, k.modifiers, k.text));
            QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, k.key, k.modifiers, k.text));
        }
    }
}

} // namespace wf
