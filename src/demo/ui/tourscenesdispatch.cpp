// The tour's dispatch scenes: the secretary types the service address and the call
// sheet's street list opens and inserts the street; the dispatch map opens at the
// customer's grid square, turns to the next day and writes the appointment; the
// job-source questions come up and are skipped; the job creation window is shown and
// put away, and the call sheet is marked as made into a job.

#include "demo/ui/slideshow.h"

#include "core/station.h"
#include "platform/ui/form.h"
#include "shell/ui/callsheetpages.h"
#include "shell/ui/formrequests.h"
#include "shell/ui/frmnarrate.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/textbox.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>

#include <memory>

namespace wf {

namespace {

// The address the secretary types: a house number with its blank, the first four
// letters of a street of the sample street list, and the two fallbacks typed when
// the street list stays shut.
const QString HouseNumber = QStringLiteral("10250 ");
// The length counts as well as the letters: when the street list stays shut, StreetLetters.size()
// backspaces, here 4, take the letters off again and leave the house number with its blank
// standing.
const QString StreetLetters = QStringLiteral("LAKE");
const QString FirstFallback = QStringLiteral("N LAKE");
// Typed only when the list is still shut after the first fallback. Nothing in the scene looks at
// the list again after it.
const QString SecondFallback = QStringLiteral("RIV");
// The entry of the map's time-frame list taken for the appointment (the fifth).
constexpr int AppointmentFrameIndex = 4;

// Ends the step by throwing, never by returning, so the lookups below can dereference their
// pointer right after the null check. The text names what was looked for and goes out with the
// failure.
[[noreturn]] void missing(const QString& what)
{
    throw TourStepFailure(91, what + QStringLiteral(" is not loaded"));
}

// The lookups from here to controlInUse are made afresh whenever a step runs. The steps are built
// long before they are played, so a pointer taken while building could be null or out of date by
// then.
CallsheetPages& pagesOf(MainWindow& main)
{
    CallsheetPages* pages = main.callsheetPages();
    if (!pages)
        missing(QStringLiteral("CallsheetWindows"));
    return *pages;
}

// Goes by the active call sheet number at the moment of the call. A step therefore acts on
// whichever call sheet is active when it runs, not on the one that was active when the scene was
// built.
Form& callsheetInUse(MainWindow& main)
{
    CallsheetPages& pages = pagesOf(main);
    Form* window = pages.callsheetWindow(pages.activeCallsheetNumber());
    if (!window)
        missing(QStringLiteral("CallsheetWindows(ActiveCallsheet)"));
    return *window;
}

// Finds the call sheet in use first and then asks the pages for box n of that window. Either
// lookup can end the step, each with its own name in the failure.
TextBox& boxInUse(MainWindow& main, int n)
{
    TextBox* box = pagesOf(main).callsheetBox(&callsheetInUse(main), n);
    if (!box)
        missing(QStringLiteral("txtBox(%1)").arg(n));
    return *box;
}

// A control of the call sheet window in use by its name ("lstStreets", "Options_5").
QWidget& controlInUse(MainWindow& main, const QString& name)
{
    // Matches by Qt object name through the whole tree of children, so a renamed widget fails the
    // step here. Asking for QWidget lets one function serve lists, combo boxes and option buttons;
    // a caller that needs the real type has to cast.
    auto* control = callsheetInUse(main).findChild<QWidget*>(name);
    if (!control)
        missing(name);
    return *control;
}

// The call sheet window in use made the active child, with the focus in `control`.
void focusInUse(MainWindow& main, QWidget& control)
{
    Form& window = callsheetInUse(main);
    // The cast gives null when the window's parent is not an MDI sub window; activation is then
    // left out and just the focus is set.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window.parentWidget()))
        main.mdiArea()->setActiveSubWindow(frame);
    // Comes after the activation because activating a sub window can itself move the focus to
    // another of its widgets.
    control.setFocus();
}

} // namespace

// Builds the steps of the three scenes and plays none of them. The order in the list is the order
// of play and matters: the map scene reads the address boxes that the first scene fills, and the
// job scene speaks of the appointment that the map scene enters.
std::vector<TourStep> SlideShowDemo::DispatchSceneSteps()
{
    std::vector<TourStep> steps;
    for (auto scene : {&SlideShowDemo::sceneAddressEntry, &SlideShowDemo::sceneMapAndAppointment,
                       &SlideShowDemo::sceneJobCreation}) {
        std::vector<TourStep> s = (this->*scene)();
        // The steps are moved out of s, which is left with emptied elements and dropped at the end
        // of the turn.
        steps.insert(steps.end(), std::make_move_iterator(s.begin()), std::make_move_iterator(s.end()));
    }
    return steps;
}

namespace {

// Takes the steps by value, so the temporary vector that narrate returns is moved in and its
// elements are then moved on without copying.
void append(std::vector<TourStep>& to, std::vector<TourStep> steps)
{
    to.insert(to.end(), std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
}

TourStep narrationWidth(MainWindow& main, Station& station)
{
    // The narration window is asked for inside the step, when it runs. The lambda holds
    // references, so the main window and the station must outlive the list of steps.
    return TourDo(QStringLiteral("Narration width"),
                  [&main, &station] { NarrateWindow(main, station).setNarrationWidth(10000); });
}

// Ten times: `off`, a tick, `on`, a tick.
TourStep blink(const QString& name, TimedWait& wait, std::function<void()> off, std::function<void()> on)
{
    // One blink waits 2 ticks, so the ten take 20 ticks in all. The `on` action comes last in each
    // round, which leaves the control restored when the repeat is through. The wait object is held
    // by reference and must outlive the steps.
    return TourRepeat(QStringLiteral("Blink ") + name, 10,
                      {TourDo(name + QStringLiteral(" off"), std::move(off)),
                       TourDo(QStringLiteral("Wait 1 ticks"), [&wait] { wait.WaitTicks(1); }),
                       TourDo(name + QStringLiteral(" back"), std::move(on)),
                       TourDo(QStringLiteral("Wait 1 ticks"), [&wait] { wait.WaitTicks(1); })});
}

} // namespace

std::vector<TourStep> SlideShowDemo::sceneAddressEntry()
{
    // The steps capture main by reference and run after this function has returned. That reference
    // leads to the window behind main_, not to a local object, so it holds as long as the window
    // lives.
    MainWindow& main = main_;
    TimedWait& ticks = station_.wait;
    const auto width = [this] { return narrationWidth(main_, station_); };
    const auto type = [this](const QString& text, bool slowly) {
        // The text and the speed are captured by value, since the parameters are gone by the time
        // the step runs.
        return TourDo(QStringLiteral("Type \"%1\"").arg(text), [this, text, slowly] {
            frmNarrate& bar = NarrateWindow(main_, station_);
            if (slowly)
                bar.TypeKeysSlowly(text);
            else
                bar.TypeKeysQuickly(text);
        });
    };
    // Asked when the TourIf step is reached, not while the scene is built. In Qt isVisible is also
    // false when a parent is hidden, so a list inside a hidden window counts as shut. A list that
    // can't be found at all ends the step instead of counting as shut.
    const auto streetListShut = [&main] { return !controlInUse(main, QStringLiteral("lstStreets")).isVisible(); };
    // Each backspace is followed by a wait of 1 tick, so the 4 that remove "LAKE" take at least 4
    // ticks.
    const auto backspaces = [this](int times) {
        return TourRepeat(QStringLiteral("Backspace"), times, {keys(QStringLiteral("{BACKSPACE}"), false), wait(1)});
    };

    // The call to the customer's wife.
    std::vector<TourStep> s = narrate(
        {QStringLiteral("Now you're the secretary, to whom the boss has just transferred this call sheet."),
         QStringLiteral("His note says that Mr. Smith's wife needs a call."),
         QStringLiteral("So you call Mrs. Smith, and explain that a technician can come out."),
         QStringLiteral("She gives you the address, and you begin typing it in."),
         QStringLiteral("Now watch what happens just as soon as you begin typing the street name.")});
    s.push_back(hideNarration());
    s.push_back(wait(5));
    // The focus has to be in box 1 before the typing steps below, whose keys are meant for the
    // address line.
    s.push_back(TourDo(QStringLiteral("Focus txtBox(1)"), [&main] { focusInUse(main, boxInUse(main, 1)); }));

    // Typing the address, as keys; the fallbacks when the street list stays shut.
    s.push_back(wait(5));
    s.push_back(type(HouseNumber, false));
    s.push_back(wait(3));
    s.push_back(type(StreetLetters, true));
    s.push_back(wait(1));
    // The fallback's last key is handled before the list is looked at again.
    s.push_back(TourIf(QStringLiteral("lstStreets not visible"), streetListShut,
                       {backspaces(StreetLetters.size()), type(FirstFallback, true), runEvents()}));
    // Example with a list that never opens: "10250 LAKE" loses 4 characters and becomes "10250 N
    // LAKE"; that loses 6, blank included, and becomes "10250 RIV". If the first fallback opened
    // the list, this step does nothing and the address keeps "N LAKE".
    s.push_back(TourIf(QStringLiteral("lstStreets still not visible"), streetListShut,
                       {backspaces(FirstFallback.size()), type(SecondFallback, true)}));
    s.push_back(wait(5));

    // The drop-down list.
    append(s, narrate({QStringLiteral("Did you see that drop down list appear?")}));
    s.push_back(hideNarration());
    s.push_back(blink(
        QStringLiteral("lstStreets"), ticks, [&main] { controlInUse(main, QStringLiteral("lstStreets")).hide(); },
        [&main] {
            QWidget& list = controlInUse(main, QStringLiteral("lstStreets"));
            list.show();
            // show() alone does not change the stacking order, so the list is raised to lie above
            // the neighbouring controls it drops over. As the blink ends with this action, the
            // list is on view for the captions that follow.
            list.raise();
        }));
    append(s, narrate({QStringLiteral("It holds the streets of your own service area, and only those."),
                       QStringLiteral("With each keystroke it shows the streets that match what you've typed so far."),
                       QStringLiteral("It drops down right under the line you're typing on."),
                       QStringLiteral("You simply move down to the street you want . . ."),
                       QStringLiteral(". . . taking care to pick the right one."),
                       QStringLiteral("The program then inserts all the details into the call sheet for you.")}));
    s.push_back(hideNarration());
    s.push_back(wait(5));

    // Inserting the street.
    s.push_back(TourDo(QStringLiteral("Focus lstStreets"),
                       [&main] { focusInUse(main, controlInUse(main, QStringLiteral("lstStreets"))); }));
    s.push_back(wait(5));
    // Down and Enter are meant for the list, which is why it was given the focus above. The waits
    // between the keys let the audience see the move before the choice is made.
    s.push_back(keys(QStringLiteral("{DOWN}"), false));
    s.push_back(wait(3));
    s.push_back(keys(QStringLiteral("{Enter}"), false));
    s.push_back(wait(10));
    s.push_back(width());
    append(s, narrate({QStringLiteral("The full street name, the city and the other details are now on the call sheet."),
                       QStringLiteral("The numbers in brackets on the address line are map-grid coordinates."),
                       QStringLiteral("They are there for your technicians, who find their way to the job by them."),
                       QStringLiteral("The call sheet still needs an appointment, agreed with Mrs. Smith."),
                       QStringLiteral("But how can you tell where she fits into the schedule?"),
                       QStringLiteral("For a real surprise, click your right mouse button anywhere on her address "
                                      "line.")}));
    return s;
}

std::vector<TourStep> SlideShowDemo::sceneMapAndAppointment()
{
    MainWindow& main = main_;
    Station& station = station_;
    TimedWait& ticks = station_.wait;
    // One string shared by the saving step and the restoring steps. It is held by shared_ptr
    // because those steps run after this function has returned, when a local string would be gone.
    // The step lambdas own it together.
    auto saved = std::make_shared<QString>();
    // A box of the call sheet in use blinked by its text, put back after each blink.
    const auto blinkBox = [&main, &ticks, saved](int n) {
        // Each round empties the box and writes back the saved text, so saveBox for the same n
        // must have run before. Without it the box would end up holding the text of another box,
        // or nothing.
        return blink(
            QStringLiteral("txtBox(%1)").arg(n), ticks, [&main, n] { boxInUse(main, n).setText(QString()); },
            [&main, n, saved] { boxInUse(main, n).setText(*saved); });
    };
    const auto saveBox = [&main, saved](int n) {
        return TourDo(QStringLiteral("Save the text of txtBox(%1)").arg(n),
                      [&main, n, saved] { *saved = boxInUse(main, n).text(); });
    };
    // The flag is raised before the address is blinked and lowered after it, as emptying and
    // refilling the box by program is not an entry by the user.
    const auto loading = [&main](bool on) {
        return TourDo(QStringLiteral("CallsheetsLoading = %1").arg(on ? QStringLiteral("True") : QStringLiteral("False")),
                      [&main, on] { pagesOf(main).setCallsheetsLoading(on); });
    };
    const auto stageCall = [](const QString& name, std::function<void()> StageHook) {
        // The hook is copied into the step when the scene is built, so it has to be set on the
        // stage before that. An empty hook does not stop the building; it fails the step when the
        // step is played.
        return TourDo(name, [name, StageHook] {
            if (!StageHook)
                missing(name);
            StageHook();
        });
    };

    // The right-click: the address blinked, then the map for its grid reference.
    std::vector<TourStep> s{hideNarration()};
    // Saved first, because the first half of each blink empties the box.
    s.push_back(saveBox(1));
    s.push_back(loading(true));
    s.push_back(blinkBox(1));
    s.push_back(loading(false));
    // Shown without a checkpoint: a stop asked for now takes effect over the map.
    s.push_back(TourDo(QStringLiteral("Narrate \"Here's what you'll see.\""), [this] {
        NarrateWindow(main_, station_).lblNarrate_Change(QStringLiteral("Here's what you'll see."));
    }));
    s.push_back(hideNarration());
    s.push_back(wait(5));
    // The texts of boxes 0 and 1 are read as the step runs, so the map gets the address with the
    // street inserted. Boxes 2 and 12 are handed over as pointers, not as text, and box 12 is the
    // one whose new reference is blinked at the end of this scene.
    s.push_back(TourDo(QStringLiteral("Call frmMap.ShowRequest"), [&main, &station] {
        Form& window = callsheetInUse(main);
        main.formRequests().showOnMap(station, &window, boxInUse(main, 0).text(), boxInUse(main, 1).text(),
                                      &boxInUse(main, 2), &boxInUse(main, 12));
    }));
    s.push_back(wait(8));

    // Reading the map, moved down and up.
    append(s, narrate({QStringLiteral("This is a custom DispatchMap."),
                       QStringLiteral("It is drawn to match your own service area."),
                       QStringLiteral("It shows all the jobs scheduled for a given day . . ."),
                       QStringLiteral(". . . each in its correct place relative to the others.")}));
    s.push_back(hideNarration());
    s.push_back(wait(8));
    append(s, narrate({QStringLiteral("The jobs are coloured by the technician who has them."),
                       QStringLiteral("The lines between them show each technician's route."),
                       QStringLiteral("The sections outside the boundary lines list each route, job by job."),
                       QStringLiteral("Mrs. Smith's location is flagged with her name, in red."),
                       QStringLiteral("The map is larger than your screen, and can be moved up or down.")}));
    s.push_back(hideNarration());
    s.push_back(narrationWidth(main_, station_));
    s.push_back(wait(5));
    // Two steps down are matched by two up, so the moves balance out before the captions go on.
    // The bar has been hidden beforehand, and each key is given 5 ticks to be seen.
    for (const QString& key : {QStringLiteral("{DOWN}"), QStringLiteral("{DOWN}"), QStringLiteral("{UP}"),
                               QStringLiteral("{UP}")}) {
        s.push_back(keys(key, false));
        s.push_back(wait(5));
    }

    // Tomorrow's schedule.
    append(s, narrate({QStringLiteral("Looking at the technicians' routes for today, you may prefer to try for "
                                      "tomorrow."),
                       QStringLiteral("To look at tomorrow's schedule and routes, press PgDn.")}));
    s.push_back(hideNarration());
    s.push_back(wait(5));
    // The next day has to be on view before the appointment is entered below, since the captions
    // speak of a time agreed for tomorrow.
    s.push_back(keys(QStringLiteral("{PgDn}"), false));
    s.push_back(wait(8));

    // The appointment on the map: the fifth time frame, after four selections the map
    // takes no action on.
    append(s, narrate({QStringLiteral("PgDn again would show the day after, and PgUp comes back."),
                       QStringLiteral("Suppose you and Mrs. Smith have agreed on a time tomorrow."),
                       QStringLiteral("To enter the appointment, just click on her locating flag in the "
                                      "DispatchMap.")}));
    s.push_back(hideNarration());
    s.push_back(wait(5));
    s.push_back(stageCall(QStringLiteral("Call frmMap.DisplayScheduleSetup"), stage.MapScheduleSetup));
    s.push_back(hideNarration());
    s.push_back(wait(5));
    append(s, narrate({QStringLiteral("And now enter (or select from within the list) the time-frame chosen")}));
    s.push_back(hideNarration());
    s.push_back(wait(5));
    // The list counts from 0, so index 4 is the fifth entry. The loop sets 1, 2, 3 and 4 with 3
    // ticks after each, 12 in all, and the entry left selected is the one that the Enter key below
    // takes.
    for (int index = 1; index <= AppointmentFrameIndex; ++index) {
        // The index is captured by value because the loop variable changes and then ends before
        // the step runs. The hook is read through this at play time, unlike the one given to
        // stageCall.
        s.push_back(TourDo(QStringLiteral("Set frmMap.cboTimeEnter.ListIndex = %1").arg(index), [this, index] {
            if (!stage.SetMapTimeIndex)
                missing(QStringLiteral("frmMap.cboTimeEnter"));
            stage.SetMapTimeIndex(index);
        }));
        s.push_back(wait(3));
    }
    s.push_back(keys(QStringLiteral("{enter}"), true));
    s.push_back(wait(8));

    // The appointment reference, blinked.
    append(s, narrate({QStringLiteral("Now, as you can see, the system has inserted an appointment reference within "
                                      "the Callsheet for you.")}));
    s.push_back(hideNarration());
    s.push_back(wait(3));
    // Reuses the string that held the text of box 1. That is possible because the address blink is
    // over by now and nothing needs its text any more. The box is read after the map's Enter, so
    // the new reference is what gets saved.
    s.push_back(saveBox(12));
    s.push_back(blinkBox(12));
    s.push_back(wait(5));
    return s;
}

std::vector<TourStep> SlideShowDemo::sceneJobCreation()
{
    MainWindow& main = main_;
    TimedWait& ticks = station_.wait;
    const auto width = [this] { return narrationWidth(main_, station_); };
    // The return type is spelled out because a plain lambda would deduce QWidget by value, and a
    // widget can't be copied. The option is looked up on each call, so every use finds the call
    // sheet then in use.
    const auto jobSale = [&main]() -> QWidget& { return controlInUse(main, QStringLiteral("Options_5")); };

    // The job-source questions, skipped with Escape.
    std::vector<TourStep> s =
        narrate({QStringLiteral("After the appointment is entered, something else immediately happens . . .")});
    s.push_back(hideNarration());
    s.push_back(wait(3));
    // The list is shown and raised before the hook is tried. When the hook is empty the step fails
    // with the list already on view.
    s.push_back(TourDo(QStringLiteral("Show cboAdList with LoadAdList \"RcllOrNew\""), [this, &main] {
        QWidget& list = controlInUse(main, QStringLiteral("cboAdList"));
        list.show();
        list.raise();
        if (!stage.LoadAdList)
            missing(QStringLiteral("frmCallSheet.LoadAdList"));
        stage.LoadAdList(QStringLiteral("RcllOrNew"));
    }));
    s.push_back(wait(8));
    append(s, narrate({QStringLiteral("This is the survey that came up as soon as the appointment was entered."),
                       QStringLiteral("It has you ask the customer a short series of questions, for every job you "
                                      "create."),
                       QStringLiteral("The answers feed reports that tell you which of your advertising works."),
                       QStringLiteral("It takes only seconds, but with other calls on hold I'll skip it this time."),
                       QStringLiteral("By hitting Escape, I can avoid taking the time to survey this customer.")}));
    s.push_back(hideNarration());
    s.push_back(wait(3));
    // The focus goes to the list so that the Escape below is given to it and not to whatever
    // control had the focus before.
    s.push_back(TourDo(QStringLiteral("Focus cboAdList"),
                       [&main] { focusInUse(main, controlInUse(main, QStringLiteral("cboAdList"))); }));
    s.push_back(wait(3));
    s.push_back(keys(QStringLiteral("{Esc}"), true));
    s.push_back(wait(10));

    // Creating the job: the window shown and put away unconfirmed; the option chosen
    // as the program's own change.
    s.push_back(width());
    append(s, narrate({QStringLiteral("Everything needed is now on the call sheet."),
                       QStringLiteral("All that remains is to create the job."),
                       QStringLiteral("To do this, click on the Callsheet's 'Job/Sale' option . . .")}));
    s.push_back(hideNarration());
    // Hiding and showing goes through jobSale, which is captured by value and holds no more than
    // the reference to the main window. The tenth round ends with show(), so the option is back
    // before it is selected further down.
    s.push_back(blink(
        QStringLiteral("Options(5)"), ticks, [jobSale] { jobSale().hide(); }, [jobSale] { jobSale().show(); }));
    // Followed at once by the next caption, without a checkpoint.
    s.push_back(TourDo(QStringLiteral("Narrate \". . . or press Alt-J\""), [this] {
        NarrateWindow(main_, station_).lblNarrate_Change(QStringLiteral(". . . or press Alt-J"));
    }));
    append(s, narrate({QStringLiteral("In response you'll see the following . . . ")}));
    s.push_back(hideNarration());
    // The form stays up through the captions that follow and is taken down by name in a later
    // step. No key that would confirm it is sent in between.
    s.push_back(TourDo(QStringLiteral("Show frmInvPrint"), [this] {
        if (!stage.ShowJobCreation)
            missing(QStringLiteral("frmInvPrint"));
        stage.ShowJobCreation();
    }));
    s.push_back(wait(13));
    append(s, narrate({QStringLiteral("This is the Create Job/Sale form."),
                       QStringLiteral("It shows the invoice number and the date that the job or sale will get."),
                       QStringLiteral("You may change either, and enter the initials of the technician to be "
                                      "dispatched."),
                       QStringLiteral("Then Enter prints an invoice for the job or sale.")}));
    s.push_back(hideNarration());
    s.push_back(wait(10));
    s.push_back(TourDo(QStringLiteral("Hide and unload frmInvPrint"), [] {
        // Found by name because this step has no pointer from the one that showed the form. If the
        // form has been closed in the meantime, the tour fails here instead of going on to mark
        // the call sheet.
        Form* creation = Form::findLoaded(QStringLiteral("frmInvPrint"));
        if (!creation)
            missing(QStringLiteral("frmInvPrint"));
        creation->Hide();
        // Unloading comes last, as the pointer should not be used once the form has been unloaded.
        creation->Unload();
    }));
    s.push_back(TourDo(QStringLiteral("Select Options(5) while CallsheetsLoading"), [&main, jobSale] {
        // controlInUse gives a plain QWidget, so the cast is needed to reach setChecked. A control
        // of another type under that name is treated like one that is not there.
        auto* option = qobject_cast<QRadioButton*>(&jobSale());
        if (!option)
            missing(QStringLiteral("Options(5)"));
        CallsheetPages& pages = pagesOf(main);
        // Raised only after the lookups that can throw, so a missing option or page set never
        // leaves the flag on. It goes down again right after the change.
        pages.setCallsheetsLoading(true);
        // In Qt setChecked does not send clicked, but it does send toggled when the state changes,
        // and that signal is sent while the flag is up.
        option->setChecked(true);
        pages.setCallsheetsLoading(false);
    }));
    // Runs after the option is checked, as a call of its own that finds the pages again.
    s.push_back(TourDo(QStringLiteral("Call ColorCallsheetWindow"), [&main] { pagesOf(main).colorActiveCallsheetWindow(); }));
    s.push_back(wait(10));

    // What job creation does.
    append(s, narrate({QStringLiteral("The invoice has been printed, and the appointment is now in the schedule list "
                                      ". . ."),
                       QStringLiteral(". . . so this job shows on the DispatchMap too."),
                       QStringLiteral("The job has also been recorded in the jobs-in-progress file, where its progress "
                                      "is followed."),
                       QStringLiteral("The program does all this without being asked."),
                       QStringLiteral("And it took only a few keystrokes.")}));
    s.push_back(wait(10));
    s.push_back(width());
    // No step here puts the bar away after the last caption; the scene ends by handing the focus
    // to the main window.
    s.push_back(focusMain());
    return s;
}

} // namespace wf
