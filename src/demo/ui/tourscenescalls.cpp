// The call sheet scenes of the tour, after the opening scenes: the answering
// service's message received into a call sheet, the parts of the sheet, the call
// returned with the auto-dialer, the note of the call and the overdue alarm; then
// the sheet put to sleep, the second note, moving about the pages, the sheet waking,
// the home number and the note for the secretary.

#include "demo/ui/slideshow.h"

#include "core/format.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "platform/ui/form.h"
#include "shell/ui/callsheetpages.h"
#include "shell/ui/frmnarrate.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/textbox.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace wf {

namespace {

// Mr. Smith's message as the answering service sends it and the call sheet keeps it.
const QString CallerName = QStringLiteral("SMITH, JOHN");
// The same constant is typed into the message, put into box 3 and handed to the dialer, so the
// number the viewer sees stays the same in all three places.
const QString CallerTelephone = QStringLiteral("503-555-0147");
// Typed into box 4 in homeNumber, just before the flip-flop of the two telephone boxes.
// callerTexts does not set it, so showing the sheet again in movingAbout does not bring it in
// early.
const QString CallerHomeTelephone = QStringLiteral("555-0186");
// Type and make go into boxes 10 and 11 separately, but the message line in receivingTheMessage
// spells both words in a literal of its own. Changing either constant means changing that line
// too, or the sheet will disagree with the message it is said to come from.
const QString ItemType = QStringLiteral("DRYER");
const QString ItemMake = QStringLiteral("WHIRLPOOL");
// This text is 66 characters long. The last 44 begin at the comma, so deleting them leaves the 22
// characters "MAKES A RUMBLING NOISE". A change to the wording after that point needs a matching
// change to ProblemTailLength, or noteForTheSecretary cuts in the wrong place.
const QString Problem = QStringLiteral("MAKES A RUMBLING NOISE, WANTS TO DISCUSS BEFORE MAKING APPOINTMENT");
// The note for the secretary replaces the problem's last 44 characters.
constexpr int ProblemTailLength = 44;
// Begins with a space because it is typed straight after the last letter left of the problem. The
// 22 characters kept and these 32 make a line of 54.
const QString SecretaryNote = QStringLiteral(" -- PLEASE CALL WIFE TO SCHEDULE");
const QString AlarmText = QStringLiteral("-----Callsheet # [demo] is past due for attention-----");

// Palette colours 15 (bright white) and 9 (light blue, the telephone box's own).
const QColor BrightWhite(255, 255, 255);
// Used as the second half of the telephone number's blink, so that the box ends up in this colour
// when the blinking stops.
const QColor LightBlue(0, 0, 255);

// Makes the window the active one (an MDI child the main window's active child).
void activateFormForTour(MainWindow& main, QWidget* window)
{
    // A call sheet or form shown inside the main window has the MDI frame as its parent, and it is
    // the frame that the MDI area can activate. A window with any other parent, or none, skips
    // this and goes straight to activateWindow.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        main.mdiArea()->setActiveSubWindow(frame);
    // In Qt this activates the top-level window that contains the widget. For an MDI child that is
    // the window holding the MDI area, which is why the frame has to be chosen separately above.
    window->activateWindow();
}

// Finds a control by its object name among all descendants of the form, not just its direct
// children. T is part of the search: a control that has the right name but is not a T is reported
// as missing, so ask for the plainest class that offers what the step needs, as the focus and
// blink steps do with QWidget.
template <class T>
T& controlOf(QWidget& form, const QString& name)
{
    // Looked up afresh on each call and not kept, so a step run after its form was unloaded and
    // loaded again gets the new form's control.
    T* control = form.findChild<T*>(name);
    if (!control)
        TourNotLoaded(form.objectName() + u'.' + name);
    // Reached with a null pointer if TourNotLoaded ever returned, so this helper and the others
    // like it depend on that call leaving the step.
    return *control;
}

} // namespace

// Builds the call sheet scenes' steps for a demonstration. The steps find their
// windows and controls when they run, so a window that failed to load fails only the
// steps that use it.
class CallsheetTourScenes {
public:
    using Steps = std::vector<TourStep>;

    // Keeps a reference and takes no ownership. Steps made here hold pointers taken from it, so
    // the demo has to outlive the steps, while this builder need not.
    explicit CallsheetTourScenes(SlideShowDemo& demo)
        : d_(demo)
    {
    }

    // Builds the whole list without running any of it. The scene methods put steps together in
    // order, and the work happens later inside the functions given to TourDo.
    Steps all()
    {
        Steps s;
        // The order is the order of the story, and later scenes rely on what earlier ones left
        // behind: overdueAlarm leaves the alarm in the title bar and hibernating puts the ordinary
        // title back, and homeNumber relies on box 3 still holding the number set before. A new
        // scene must be a member taking no arguments and returning Steps to fit in this list.
        for (auto scene : {&CallsheetTourScenes::receivingTheMessage, &CallsheetTourScenes::messageInItsSheet,
                           &CallsheetTourScenes::partsOfTheSheet, &CallsheetTourScenes::returningTheCall,
                           &CallsheetTourScenes::leavingAMessage, &CallsheetTourScenes::overdueAlarm,
                           &CallsheetTourScenes::hibernating, &CallsheetTourScenes::secondNote,
                           &CallsheetTourScenes::movingAbout, &CallsheetTourScenes::waking,
                           &CallsheetTourScenes::homeNumber, &CallsheetTourScenes::noteForTheSecretary})
            append(s, (this->*scene)());
        return s;
    }

private:
    // ---- Step kinds ------------------------------------------------------------------

    static void append(Steps& s, Steps more)
    {
        // Moves the steps out of `more`, which is a by-value parameter. A caller passing a
        // temporary pays for no copies, and a caller passing a named list, as the message loop
        // does with `into`, gives a copy and keeps its own.
        s.insert(s.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }

    Steps narrate(const QStringList& captions) { return d_.narrate(captions); }
    // A caption whose checkpoint comes only after the next one.
    TourStep narrateOnly(const QString& caption)
    {
        // The step captures this pointer to the demo and not `this`, because the builder is a
        // temporary that is gone before any step runs. The other step makers below follow the same
        // rule, and a new one must too.
        SlideShowDemo* d = &d_;
        // Sets the caption and nothing more: no wait and no checkpoint. A scene that uses it has
        // to place those itself, as partsOfTheSheet does.
        return TourDo(QStringLiteral("Narrate \"%1\"").arg(caption),
                      [d, caption] { NarrateWindow(d->main_, d->station_).lblNarrate_Change(caption); });
    }
    TourStep hide() { return d_.hideNarration(); }
    TourStep wait(int ticks) { return d_.wait(ticks); }
    TourStep width()
    {
        SlideShowDemo* d = &d_;
        return TourDo(QStringLiteral("Narration width"),
                      [d] { NarrateWindow(d->main_, d->station_).setNarrationWidth(10000); });
    }
    TourStep typeQuickly(const QString& text) { return typing(text, false); }
    TourStep typeSlowly(const QString& text) { return typing(text, true); }
    TourStep typing(const QString& text, bool slowly)
    {
        SlideShowDemo* d = &d_;
        return TourDo(QStringLiteral("Type \"%1\"").arg(text), [d, text, slowly] {
            // The text is sent through the narration window without naming a target, so the box
            // meant to receive it has to be given the focus by an earlier step, such as focusBox.
            frmNarrate& bar = NarrateWindow(d->main_, d->station_);
            slowly ? bar.TypeKeysSlowly(text) : bar.TypeKeysQuickly(text);
        });
    }

    // Call `name`: an operation the stage gives by that name.
    TourStep call(const QString& name)
    {
        SlideShowDemo* d = &d_;
        // The operation is looked up when the step runs, not when the list is built, so the stage
        // may fill in its Calls after the scenes were made. An entry that exists but is empty
        // counts as missing too, since it could not be called.
        return TourDo(QStringLiteral("Call ") + name, [d, name] {
            const auto op = d->stage.Calls.constFind(name);
            if (op == d->stage.Calls.constEnd() || !*op)
                TourNotLoaded(name);
            (*op)();
        });
    }

    // The call sheet window in use, CallsheetWindows(ActiveCallsheet).
    static Form& windowInUse(MainWindow& main)
    {
        // Asked again each time because the active call sheet changes during the tour, for example
        // through the GoTo steps in movingAbout. Missing pages and a missing window end in the
        // same report.
        CallsheetPages* pages = main.callsheetPages();
        Form* window = pages ? pages->callsheetWindow(pages->activeCallsheetNumber()) : nullptr;
        if (!window)
            TourNotLoaded(QStringLiteral("CallsheetWindows(ActiveCallsheet)"));
        return *window;
    }
    static TextBox& boxInUse(MainWindow& main, int n)
    {
        // The box is taken from whichever sheet is active at that moment, so two steps with the
        // same number can reach boxes on different sheets if the active one changed between them.
        TextBox* box = main.callsheetPages()->callsheetBox(&windowInUse(main), n);
        if (!box)
            TourNotLoaded(QStringLiteral("txtBox(%1)").arg(n));
        return *box;
    }
    // A step on the window in use.
    TourStep inUse(const QString& name, std::function<void(MainWindow& main, Form& window)> act)
    {
        MainWindow* main = &d_.main_;
        // The window is resolved just before `act` runs and passed to it. An act should use that
        // reference at once and not store it, because the next step may find another window in
        // use.
        return TourDo(name, [main, act] { act(*main, windowInUse(*main)); });
    }
    TourStep setBox(int n, const QString& text)
    {
        // The number is filled in before the text. QString replaces the lowest marker left, so the
        // text goes in last and a percent sign followed by a digit inside it is not taken for a
        // marker. The text is set without activating the sheet or moving the focus, which lets the
        // message scene go on typing in another form.
        return inUse(QStringLiteral("Set txtBox(%1) = \"%2\"").arg(n).arg(text),
                     [n, text](MainWindow& main, Form&) { boxInUse(main, n).setText(text); });
    }
    TourStep focusBox(int n)
    {
        return inUse(QStringLiteral("Focus txtBox(%1)").arg(n), [n](MainWindow& main, Form& window) {
            // The window is activated first because Qt gives the keyboard to a widget only while
            // its window is the active one. With the order reversed, keys sent next could still go
            // to the window that was active before.
            activateFormForTour(main, &window);
            boxInUse(main, n).setFocus();
        });
    }
    TourStep callsheetsLoading(bool on)
    {
        MainWindow* main = &d_.main_;
        return TourDo(QStringLiteral("Set CallsheetsLoading = ") + (on ? QStringLiteral("True") : QStringLiteral("False")), [main, on] {
            // Switching the flag on has to be paired with switching it off. Both scenes that use
            // it, receivingTheMessage and movingAbout, do so around their setBox steps, and a
            // scene that left out the second step would leave the flag on for all that follow.
            if (!main->callsheetPages())
                TourNotLoaded(QStringLiteral("CallsheetWindows"));
            main->callsheetPages()->setCallsheetsLoading(on);
        });
    }
    // Blinks a control by its visibility: hidden a tick, shown a tick; before each blink
    // `before` runs when given.
    TourStep blink(const QString& name, std::function<QWidget&(MainWindow& main)> control, int times = 10,
                   std::function<void(MainWindow& main)> before = {})
    {
        MainWindow* main = &d_.main_;
        // `before` goes inside the repeated body, so it runs ahead of every hide and not just
        // once. With the default of 10 rounds and two waits of one tick in each, a blink takes 20
        // ticks of waiting.
        Steps body;
        if (before)
            body.push_back(TourDo(name + QStringLiteral(" (before)"), [main, before] { before(*main); }));
        body.push_back(TourDo(name + QStringLiteral(" hidden"), [main, control] { control(*main).setVisible(false); }));
        body.push_back(wait(1));
        // Showing comes last in each round, so the control is visible again when the repeat runs
        // to its end. Swapping the two halves would leave it hidden for the following scenes.
        body.push_back(TourDo(name + QStringLiteral(" shown"), [main, control] { control(*main).setVisible(true); }));
        body.push_back(wait(1));
        return TourRepeat(QStringLiteral("Blink ") + name, times, std::move(body));
    }
    // A control of the window in use by its name.
    static std::function<QWidget&(MainWindow&)> inUseControl(const QString& name)
    {
        // The return type has to be written out. Without it the lambda would return a QWidget by
        // value, and widgets cannot be copied. The name is resolved at each call, so one finder
        // can be kept and used for several blinks.
        return [name](MainWindow& main) -> QWidget& { return controlOf<QWidget>(windowInUse(main), name); };
    }

    // Another subsystem's window: the loaded one, or loaded by the stage, as naming a
    // control of a window that is not loaded loads it.
    static Form& form(SlideShowDemo& d, const QString& name)
    {
        // A form already loaded is used as it stands, keeping the text that earlier steps put into
        // it. LoadForm is tried only when there is none, and a stage without LoadForm ends in the
        // same report as a form that could not be made.
        if (Form* loaded = Form::findLoaded(name))
            return *loaded;
        Form* made = d.stage.LoadForm ? d.stage.LoadForm(name) : nullptr;
        if (!made)
            TourNotLoaded(name);
        return *made;
    }
    TourStep showForm(const QString& name)
    {
        SlideShowDemo* d = &d_;
        return TourDo(QStringLiteral("Show ") + name, [d, name] {
            Form& shown = form(*d, name);
            shown.Show();
            activateFormForTour(d->main_, &shown);
        });
    }
    TourStep hideForm(const QString& name)
    {
        // Uses findLoaded and not form(), which would load the window just to hide it. A form that
        // is not loaded is simply left alone, so the step does not fail. unloadForm works the same
        // way.
        return TourDo(QStringLiteral("Hide ") + name, [name] {
            if (Form* loaded = Form::findLoaded(name))
                loaded->Hide();
        });
    }
    TourStep unloadForm(const QString& name)
    {
        return TourDo(QStringLiteral("Unload ") + name, [name] {
            if (Form* loaded = Form::findLoaded(name))
                loaded->Unload();
        });
    }
    TourStep setFormText(const QString& name, const QString& control, const QString& text)
    {
        SlideShowDemo* d = &d_;
        // Passing the three strings in one call fills all markers in a single pass, so a percent
        // sign in the text is kept as it is. The step goes through form(), so setting a text also
        // loads the form if need be, without showing it.
        return TourDo(QStringLiteral("Set %1.%2.Text = \"%3\"").arg(name, control, text),
                      [d, name, control, text] { controlOf<QLineEdit>(form(*d, name), control).setText(text); });
    }
    TourStep setMainCaption(const QString& name, std::function<QString(SlideShowDemo& d)> caption)
    {
        SlideShowDemo* d = &d_;
        // The caption is a function and not a string so that titles made from the clock show the
        // time at which the step runs, not the time the tour was put together. A stage that
        // supplies SetMainCaption takes the text, and otherwise it becomes the window title
        // directly.
        return TourDo(name, [d, caption] {
            const QString text = caption(*d);
            if (d->stage.SetMainCaption)
                d->stage.SetMainCaption(text);
            else
                d->main_.setWindowTitle(text);
        });
    }

    // Steps for Mr. Smith's texts put into the window in use: name, telephone, type,
    // make and description.
    Steps callerTexts()
    {
        // The same five boxes and constants that the message loop in receivingTheMessage fills
        // line by line. A text added to one belongs in the other as well, or the sheet shown again
        // in movingAbout will differ from the one first received.
        return {setBox(0, CallerName), setBox(3, CallerTelephone), setBox(10, ItemType), setBox(11, ItemMake),
                setBox(13, Problem)};
    }

    // ---- Receiving the answering service's message -----------------------------------------

    Steps receivingTheMessage()
    {
        Steps s{width()};
        append(s, narrate({QStringLiteral("Your first duty of the day is getting the messages from your answering "
                                          "service."),
                           QStringLiteral("You can choose 'Receive Messages' under the menu for that, or,"),
                           QStringLiteral("more quickly, just press Alt-R on the keyboard instead."),
                           QStringLiteral("Either way, the communications form comes up next.")}));
        s.push_back(hide());
        s.push_back(showForm(QStringLiteral("frmCmmnctns")));
        s.push_back(setFormText(QStringLiteral("frmCmmnctns"), QStringLiteral("txtStatus"),
                                QStringLiteral("Ready to Receive Messages")));
        s.push_back(wait(8));
        append(s, narrate({QStringLiteral("Now your service is told to send you its waiting messages."),
                           QStringLiteral("Its computer calls yours, and downloads all the messages waiting."),
                           QStringLiteral("Each message goes into a call sheet of its own, ready for work."),
                           QStringLiteral("For simplicity, there's only one message this time, though."),
                           QStringLiteral("Here it comes . . .")}));
        // Switched on before the first box is filled and off after the last text and caption are
        // set, at the end of the scene. A new setBox step for the message belongs between the two.
        s.push_back(callsheetsLoading(true));
        s.push_back(hide());
        // Each status is set and then held for 8 ticks, 16 in all. The closing loop further down
        // waits before it sets the text, because there the last typed line has to stay in view
        // first.
        for (const char* status : {"Ringing", "Receiving"}) {
            s.push_back(setFormText(QStringLiteral("frmCmmnctns"), QStringLiteral("txtStatus"),
                                    QString::fromLatin1(status)));
            s.push_back(wait(8));
        }
        SlideShowDemo* d = &d_;
        // The keys that follow name no target, so the message box must have the focus before the
        // first line is typed. The form is activated again here, since captions and status changes
        // came after it was shown.
        s.push_back(TourDo(QStringLiteral("Focus frmCmmnctns.txtDsplyMssgs"), [d] {
            Form& reception = form(*d, QStringLiteral("frmCmmnctns"));
            activateFormForTour(d->main_, &reception);
            controlOf<QWidget>(reception, QStringLiteral("txtDsplyMssgs")).setFocus();
        }));
        // Each line typed, what it carries put into the sheet, then the line ended.
        const std::vector<std::pair<QString, Steps>> lines = {
            {QStringLiteral("In:   6:30p FRI SEP 9 KKR"), {}},
            {QStringLiteral("Out:  7:04a MON SEP 12 SBP"), {}},
            {QStringLiteral("Name: JOHN SMITH"), {setBox(0, CallerName)}},
            {QStringLiteral("Tel#: ") + CallerTelephone, {setBox(3, CallerTelephone)}},
            {QStringLiteral("Adr:"), {}},
            {QStringLiteral("City"), {}},
            {QStringLiteral("Apl/Make: WHIRLPOOL DRYER"), {setBox(10, ItemType), setBox(11, ItemMake)}},
            {Problem, {setBox(13, Problem)}},
            {QStringLiteral("Method of Payment:"), {}},
            {QStringLiteral("Date/Time:"), {}},
        };
        // For the telephone line the steps are: type it, set box 3, press Enter, wait 2 ticks.
        // Lines with an empty list are just typed. `into` is const, so append receives a copy of
        // its steps. The ten lines add 20 ticks of waiting to the typing itself.
        for (const auto& [line, into] : lines) {
            s.push_back(d_.keys(line, true));
            append(s, into);
            s.push_back(d_.keys(QStringLiteral("{ENTER}"), true));
            s.push_back(wait(2));
        }
        // A closing rule of 44 dashes with no Enter after it. The count has the same value as
        // ProblemTailLength but does not depend on it.
        s.push_back(d_.keys(QString(44, u'-'), true));
        // These texts are fixed and not worked out from the typed lines. Members of a numbered
        // group are found by an object name ending in the index, so index 6 of Labels is
        // "Labels_6".
        s.push_back(inUse(QStringLiteral("Set the origin and the caption"), [](MainWindow&, Form& window) {
            controlOf<QLabel>(window, QStringLiteral("Labels_6")).setText(QStringLiteral("AS 9:20 pm"));
            controlOf<QLabel>(window, QStringLiteral("Labels_7")).setText(QStringLiteral("Thu 9/26/96"));
            window.setCaption(QStringLiteral("Callsheet # (Demo)"));
        }));
        // Wait first, then text: 8 ticks, the first status, 8 ticks, the second, and the 8 ticks
        // after the loop make 24 in all. Without that last wait the final status would be followed
        // at once by the next step.
        for (const char* status : {"Transmission Ended", "Modem Currently Off"}) {
            s.push_back(wait(8));
            s.push_back(setFormText(QStringLiteral("frmCmmnctns"), QStringLiteral("txtStatus"),
                                    QString::fromLatin1(status)));
        }
        s.push_back(wait(8));
        s.push_back(callsheetsLoading(false));
        return s;
    }

    Steps messageInItsSheet()
    {
        SlideShowDemo* d = &d_;
        Steps s = narrate({QStringLiteral("The message has come into the communications form.")});
        s.push_back(hide());
        // The window argument is ignored because this control sits on the communications form and
        // not on the sheet in use, so inUseControl cannot find it.
        s.push_back(blink(QStringLiteral("txtDsplyMssgs"), [d](MainWindow&) -> QWidget& {
            return controlOf<QWidget>(form(*d, QStringLiteral("frmCmmnctns")), QStringLiteral("txtDsplyMssgs"));
        }));
        s.push_back(wait(5));
        append(s, narrate({QStringLiteral("From there it may be printed,"),
                           QStringLiteral("but more to the point, the message has also gone,"),
                           QStringLiteral("each portion according to its type,"),
                           QStringLiteral("directly into a waiting call sheet.")}));
        // Hidden and unloaded before the sheet is given the focus, so the communications form is
        // out of the way when the narration turns to the call sheet.
        s.push_back(hideForm(QStringLiteral("frmCmmnctns")));
        s.push_back(unloadForm(QStringLiteral("frmCmmnctns")));
        s.push_back(hide());
        s.push_back(inUse(QStringLiteral("Focus CallsheetWindows(ActiveCallsheet)"),
                          [](MainWindow& main, Form& window) {
                              // The focus goes to the form itself and not to one of its boxes, so
                              // no box is picked out while the whole sheet is being presented.
                              activateFormForTour(main, &window);
                              window.setFocus();
                          }));
        s.push_back(call(QStringLiteral("ColorCallsheetWindow")));
        s.push_back(wait(10));
        append(s, narrate({QStringLiteral("It's ready for processing.")}));
        s.push_back(hide());
        s.push_back(wait(5));
        append(s, narrate({QStringLiteral("That was handy enough for one message."),
                           QStringLiteral("Now picture 20 or 30 of them."),
                           QStringLiteral("Within seconds, every one is in a call sheet of its own.")}));
        s.push_back(hide());
        s.push_back(wait(13));
        return s;
    }

    Steps partsOfTheSheet()
    {
        // Shortens the three blinks below. The finder it returns looks for the frame when the
        // blink runs, so calling it here needs no window to be loaded.
        const auto frame = [](int n) { return inUseControl(QStringLiteral("Frames_%1").arg(n)); };
        Steps s{width()};
        append(s, narrate({QStringLiteral("Let's take a closer look at the call sheet and its parts."),
                           QStringLiteral("Its top-right corner shows the call sheet's 'ActiveDesk' assignment.")}));
        s.push_back(hide());
        s.push_back(blink(QStringLiteral("Frames(0)"), frame(0)));
        append(s, narrate({QStringLiteral("This one is assigned to the 'My own' desk, which is yours."),
                           QStringLiteral("Whoever creates a call sheet is responsible for it from then on,"),
                           QStringLiteral("until it is completed, or assigned to someone else's desk."),
                           QStringLiteral("The middle right part of the call sheet shows its 'Status' value.")}));
        s.push_back(hide());
        s.push_back(blink(QStringLiteral("Frames(1)"), frame(1)));
        // Placed by hand because the caption after it comes from narrateOnly, which adds no
        // checkpoint of its own.
        s.push_back(TourCheckpoint());
        s.push_back(narrateOnly(QStringLiteral("It's presently marked 'Current,' because work needs done on it now.")));
        append(s, narrate({QStringLiteral("Last among the status blocks, you'll find a record of"),
                           QStringLiteral("how and when the call sheet 'Originated.'")}));
        s.push_back(hide());
        s.push_back(blink(QStringLiteral("Frames(2)"), frame(2)));
        append(s, narrate({QStringLiteral("This one originated at 'AS', which stands for the answering service,"),
                           QStringLiteral("and it shows the day, date and time the service took the message.")}));
        s.push_back(hide());
        s.push_back(wait(13));
        return s;
    }

    Steps returningTheCall()
    {
        Steps s{width()};
        append(s, narrate({QStringLiteral("Now it's time to go to work on the message itself."),
                           QStringLiteral("First of all, Mr. Smith's call must be returned."),
                           QStringLiteral("You could, of course, dial his number by hand,"),
                           QStringLiteral("but there's no need to, since the program can do it."),
                           QStringLiteral("Wrenfield dials the telephone for you, through your modem."),
                           QStringLiteral("Just click the right mouse button on his telephone number.")}));
        s.push_back(hide());
        s.push_back(wait(1));
        s.push_back(focusBox(3));
        // Blinks the number by its text colour and not by visibility, so the box itself stays on
        // screen and keeps its place. Ten rounds of two ticks take 20 ticks, and the last colour
        // set is LightBlue.
        s.push_back(TourRepeat(
            QStringLiteral("Blink txtBox(3).ForeColor"), 10,
            {inUse(QStringLiteral("txtBox(3).ForeColor = 15"),
                   [](MainWindow& main, Form&) { boxInUse(main, 3).setForeColor(BrightWhite); }),
             wait(1),
             inUse(QStringLiteral("txtBox(3).ForeColor = 9"),
                   [](MainWindow& main, Form&) { boxInUse(main, 3).setForeColor(LightBlue); }),
             wait(1)}));
        s.push_back(wait(3));
        append(s, narrate({QStringLiteral("Clicking on the number brings up a tiny form of its own.")}));
        // Comes before showForm on purpose: setting the text loads the dialer unseen, so it
        // already holds the number when it first appears.
        s.push_back(setFormText(QStringLiteral("frmDialer"), QStringLiteral("txtTelNmbr"), CallerTelephone));
        s.push_back(hide());
        s.push_back(showForm(QStringLiteral("frmDialer")));
        s.push_back(wait(13));
        append(s, narrate({QStringLiteral("It holds the number you clicked on, and dials it right away.")}));
        s.push_back(hide());
        // The dialer is still loaded, so this makes no new one and the number stays in it. It
        // shows and activates the dialer again after the captions.
        s.push_back(showForm(QStringLiteral("frmDialer")));
        s.push_back(wait(10));
        append(s, narrate({QStringLiteral("No more dialing telephone numbers by hand, ever again."),
                           QStringLiteral("When the dialing is done, pick up the phone and speak as Mr. Smith "
                                          "answers."),
                           QStringLiteral("Wrenfield hangs up from its end.")}));
        s.push_back(hide());
        s.push_back(showForm(QStringLiteral("frmDialer")));
        s.push_back(wait(8));
        // Unloading here means overdueAlarm gets a newly loaded dialer and not this one with the
        // number still in it.
        s.push_back(unloadForm(QStringLiteral("frmDialer")));
        s.push_back(wait(10));
        s.push_back(width());
        return s;
    }

    // ---- Notes and the overdue alarm ---------------------------------------------------------

    // The notes editor opened on the window in use, its activation told to stamp the notes.
    Steps openNotes()
    {
        // The order matters: the first call prepares what the second relies on as it loads the
        // editor. Both note scenes go through here, and both send Escape once their note is typed.
        return {call(QStringLiteral("DemoMoreInfoShown")), call(QStringLiteral("frmMoreInfo.LoadWithRequest"))};
    }

    Steps leavingAMessage()
    {
        // One finder serves both blinks of the button, before and after the note. It finds the
        // button anew each time it is called, so holding it across the editor steps is no trouble.
        const auto moreInfo = inUseControl(QStringLiteral("cmdMoreInfo"));
        Steps s = narrate({QStringLiteral("On this call, only an answering machine answered the telephone."),
                           QStringLiteral("Naturally, you leave a message saying that you returned the call."),
                           QStringLiteral("You'll also want to document the call in your records, though."),
                           QStringLiteral("On a computer, that's done right in the call sheet itself,"),
                           QStringLiteral("using the 'MoreInfo' button of the call sheet,"),
                           QStringLiteral("which sits in the call sheet's bottom right corner."),
                           QStringLiteral("Watch the bottom right corner of Mr. Smith's call sheet now.")});
        s.push_back(hide());
        s.push_back(blink(QStringLiteral("cmdMoreInfo"), moreInfo));
        append(s, narrate({QStringLiteral("Pressing Alt-M on the keyboard does the same thing."),
                           QStringLiteral("Either way, the MoreInfo box comes up at once.")}));
        s.push_back(hide());
        append(s, openNotes());
        s.push_back(wait(5));
        append(s, narrate({QStringLiteral("Wrenfield has already inserted the date and time for your note,"),
                           QStringLiteral("and your initials, to show whose note it is.")}));
        s.push_back(hide());
        s.push_back(wait(5));
        append(s, narrate({QStringLiteral("The caret is already placed where your typing begins."),
                           QStringLiteral("Most people use an abbreviation for having left a message on the "
                                          "recorder,"),
                           QStringLiteral("so that's what you type now, letter by letter . . .")}));
        s.push_back(hide());
        s.push_back(wait(5));
        s.push_back(typeSlowly(QStringLiteral("LMOR")));
        s.push_back(wait(5));
        append(s, narrate({QStringLiteral("Now the note documents that you, the user,"),
                           QStringLiteral("identified by the initials at the start of the note,"),
                           QStringLiteral("called and left a message on Mr. Smith's recorder,"),
                           QStringLiteral("at exactly the date and time that the note shows,"),
                           QStringLiteral("and all of it with just five keystrokes.")}));
        s.push_back(hide());
        s.push_back(wait(5));
        s.push_back(d_.keys(QStringLiteral("{ESC}"), false));
        s.push_back(wait(5));
        append(s, narrate({QStringLiteral("Notice that the MoreInfo button now carries a different caption."),
                           QStringLiteral("Before the note was made, it said 'Empty' on the button."),
                           QStringLiteral("Now it says 'Yes' on the button instead,"),
                           QStringLiteral("meaning there are notes on the call sheet to be read."),
                           QStringLiteral("Pressing the button shows them to you at any time.")}));
        s.push_back(hide());
        s.push_back(blink(QStringLiteral("cmdMoreInfo"), moreInfo));
        return s;
    }

    Steps overdueAlarm()
    {
        Steps s{wait(3), width()};
        append(s, narrate({QStringLiteral("You called Mr. Smith early, shortly before most businesses open,"),
                           QStringLiteral("and at what is evidently the number of his business."),
                           QStringLiteral("So you keep his call sheet active on your desk for now,"),
                           QStringLiteral("meaning to call him again soon, once his business opens."),
                           QStringLiteral("But then other work intervenes, as it always does,"),
                           QStringLiteral("and two hours pass without another call to Mr. Smith."),
                           QStringLiteral("You may be neglectful about it, as busy people are,"),
                           QStringLiteral("but Wrenfield is never neglectful about such things."),
                           QStringLiteral("Two hours after the last work on an active call sheet,"),
                           QStringLiteral("Wrenfield starts beeping to get your attention,"),
                           QStringLiteral("and at the same time, to make sure you notice it,"),
                           QStringLiteral("it flashes a message about the overdue call sheet"),
                           QStringLiteral("in the title bar at the very top of the screen,"),
                           QStringLiteral("just like this.")}));
        s.push_back(hide());
        // One round is an empty title for 2 ticks, a beep, then the alarm title for 3 ticks. Ten
        // rounds therefore wait 50 ticks. The title is made from the clock each time round. The
        // last round leaves the alarm text standing, and the ordinary title comes back only in
        // hibernating.
        s.push_back(TourRepeat(
            QStringLiteral("Simulate the alarm"), 10,
            {setMainCaption(QStringLiteral("Main caption empty"), [](SlideShowDemo&) { return QString(); }),
             wait(2), TourDo(QStringLiteral("Beep"), [] { Sound::Beep(); }),
             setMainCaption(QStringLiteral("Main caption the alarm"),
                            [](SlideShowDemo& d) { return DemoMainTitle(d.station_.env.clock->now(), AlarmText); }),
             wait(3)}));
        s.push_back(width());
        append(s, narrate({QStringLiteral("Now reminded, you know it's time to call Mr. Smith again,"),
                           QStringLiteral("so you use the auto-dialer to make the call,"),
                           QStringLiteral("just the same way as you did the first time.")}));
        s.push_back(hide());
        s.push_back(focusBox(3));
        s.push_back(wait(3));
        // Emptying the text first loads the dialer if it is not loaded and clears any number it
        // holds. It is then shown with an empty box and the number is put in after that, the
        // reverse of the order used for the first call.
        s.push_back(setFormText(QStringLiteral("frmDialer"), QStringLiteral("txtTelNmbr"), QString()));
        s.push_back(showForm(QStringLiteral("frmDialer")));
        s.push_back(setFormText(QStringLiteral("frmDialer"), QStringLiteral("txtTelNmbr"), CallerTelephone));
        s.push_back(wait(10));
        return s;
    }

    // ---- Hibernation, the second note and moving about --------------------------------------

    // Sets an option of the window in use, as a click of the program's own does.
    TourStep setOption(int n)
    {
        // In Qt setChecked emits toggled if the state changes but does not emit clicked, so code
        // that listens only for clicked does not hear of it. Setting an option that is already
        // checked changes nothing.
        return inUse(QStringLiteral("Set Options(%1).Value = True").arg(n), [n](MainWindow&, Form& window) {
            controlOf<QAbstractButton>(window, QStringLiteral("Options_%1").arg(n)).setChecked(true);
        });
    }

    Steps hibernating()
    {
        Steps s = narrate({QStringLiteral("This time Mr. Smith's secretary answers the telephone instead."),
                           QStringLiteral("She asks you to call back in four hours, when he will be in."),
                           QStringLiteral("So you don't want to see this call sheet again for that long."),
                           QStringLiteral("You go to the 'Status' block of the call sheet,"),
                           QStringLiteral("and you click on its 'Hibernate' option.")});
        s.push_back(hide());
        s.push_back(blink(QStringLiteral("Options(3)"), inUseControl(QStringLiteral("Options_3"))));
        append(s, narrate({QStringLiteral("Pressing Alt-H on the keyboard is quicker still."),
                           QStringLiteral("Either way, the Hibernate form is displayed.")}));
        s.push_back(hide());
        // Taken as a pointer so that the step below holds the main window itself and not the
        // builder's `this`.
        MainWindow* main = &d_.main_;
        // The flag has to be set before LoadWithRequest, in the same way as openNotes makes its
        // preparing call ahead of loading the editor.
        s.push_back(TourDo(QStringLiteral("Set DemoHibernateShown = True"),
                           [main] { main->values.DemoHibernateShown = true; }));
        s.push_back(call(QStringLiteral("frmHibernate.LoadWithRequest")));
        s.push_back(wait(10));
        append(s, narrate({QStringLiteral("Select the period for which the call sheet is to sleep.")}));
        s.push_back(hide());
        s.push_back(wait(5));
        // Neither key names a target: Down and then Enter go to whatever has the focus, so no step
        // that moves the focus may come between loading the form and these two.
        s.push_back(d_.keys(QStringLiteral("{Down}"), true));
        s.push_back(wait(5));
        s.push_back(d_.keys(QStringLiteral("{Enter}"), true));
        // Replaces the alarm text that the last round of overdueAlarm left in the title bar.
        // Without this step the sheet would be put to sleep while the title still called it
        // overdue.
        s.push_back(setMainCaption(QStringLiteral("Set the ordinary main caption"), [](SlideShowDemo& d) {
            return DemoOrdinaryTitle(d.station_.env.clock->now(), d.main_.values.BusinessName);
        }));
        // Done before the captions that follow, since they speak of the sheet as already dimmed.
        s.push_back(call(QStringLiteral("ColorCallsheetWindow")));
        s.push_back(wait(5));
        append(s, narrate({QStringLiteral("Mr. Smith's call sheet has gone dim, and it stays so for the period "
                                          "chosen."),
                           QStringLiteral("It stays silent for that time as well, raising no alarm.")}));
        s.push_back(hide());
        s.push_back(wait(10));
        return s;
    }

    Steps secondNote()
    {
        Steps s{width()};
        append(s, narrate({QStringLiteral("You haven't documented the conversation with the secretary yet."),
                           QStringLiteral("The procedure is exactly the same as it was before:"),
                           QStringLiteral("simply click on the call sheet's MoreInfo button.")}));
        s.push_back(hide());
        // The count of 10 is written out just to reach the last parameter. Ahead of each hide the
        // focus is put on Options_0, because Qt moves the focus away from a widget that is hidden,
        // and this settles where it is in each round.
        s.push_back(blink(QStringLiteral("cmdMoreInfo"), inUseControl(QStringLiteral("cmdMoreInfo")), 10,
                          [](MainWindow& main) {
                              controlOf<QWidget>(windowInUse(main), QStringLiteral("Options_0")).setFocus();
                          }));
        append(s, narrate({QStringLiteral("Pressing Alt-M on the keyboard brings up the form as well.")}));
        s.push_back(hide());
        append(s, openNotes());
        s.push_back(TourCheckpoint());
        s.push_back(wait(8));
        append(s, narrate({QStringLiteral("Your last entry in the notes is still there,"),
                           QStringLiteral("with a new time and date stamp ready below it,"),
                           QStringLiteral("so you simply start typing the new note away.")}));
        s.push_back(hide());
        s.push_back(wait(5));
        // Typed in the quick manner, unlike the letter by letter of the first note, since this
        // text has more than ten times as many characters.
        s.push_back(typeQuickly(QStringLiteral("Mr. Smith's secretary asked me to call back in 4 hours.")));
        s.push_back(wait(5));
        s.push_back(d_.keys(QStringLiteral("{ESC}"), false));
        s.push_back(wait(5));
        append(s, narrate({QStringLiteral("Now you're ready to go on to other work,"),
                           QStringLiteral("and Mr. Smith's call sheet can look after itself.")}));
        s.push_back(hide());
        s.push_back(wait(10));
        return s;
    }

    Steps movingAbout()
    {
        Steps s{width()};
        append(s, narrate({QStringLiteral("There are other customers besides Mr. Smith, of course."),
                           QStringLiteral("As they call, you take their details down in new call sheets,"),
                           QStringLiteral("each one marked as originating at your own desk,"),
                           QStringLiteral("with the date and time of the call stamped on it,"),
                           QStringLiteral("and you process each of them in the same way."),
                           QStringLiteral("Meanwhile, other call sheets in the list may be waking up"),
                           QStringLiteral("and demanding your attention, as Mr. Smith's will."),
                           QStringLiteral("You must be able to move among them with ease, and there are several "
                                          "means for it."),
                           QStringLiteral("PgUp and PgDn change the pages of call sheets.")}));
        s.push_back(d_.focusMain());
        s.push_back(hide());
        s.push_back(wait(8));
        // Runs while the list is being built and is not stored in any step, so capturing `this` is
        // allowed here. The waits go between calls and not around them: three names give three
        // calls with two waits, 16 ticks. The pause before the first call and after the last is
        // left to the scene.
        const auto calls = [this](Steps& steps, std::initializer_list<const char*> names) {
            bool first = true;
            for (const char* name : names) {
                if (!first)
                    steps.push_back(wait(8));
                first = false;
                steps.push_back(call(QString::fromLatin1(name)));
            }
        };
        // Two pages back and one forward, so the tour ends one page before where it began when
        // there are enough pages. The walk through single sheets below goes two back and two
        // forward instead.
        calls(s, {"ShowPreviousCallsheetPage", "ShowPreviousCallsheetPage", "ShowNextCallsheetPage"});
        append(s, narrate({QStringLiteral("Single call sheets are reached with the mouse, or with key "
                                          "combinations.")}));
        s.push_back(hide());
        s.push_back(wait(8));
        calls(s, {"GoToPreviousCallsheet", "GoToPreviousCallsheet", "GoToNextCallsheet", "GoToNextCallsheet"});
        s.push_back(d_.runEvents());
        append(s, narrate({QStringLiteral("Another set of keys finds the nearest call sheet before or after that "
                                          "is awake on your desk.")}));
        s.push_back(hide());
        s.push_back(wait(8));
        calls(s, {"GoToPreviousEditableCallsheet", "GoToPreviousEditableCallsheet", "GoToNextEditableCallsheet"});
        s.push_back(wait(8));
        append(s, narrate({QStringLiteral("The first or the last page of call sheets is reached at once.")}));
        s.push_back(hide());
        s.push_back(wait(8));
        calls(s, {"ShowFirstCallsheetPage", "ShowLastCallsheetPage"});
        // Mr. Smith's sheet shown again: nothing of it is in the file.
        s.push_back(callsheetsLoading(true));
        append(s, callerTexts());
        s.push_back(TourCheckpoint());
        s.push_back(setOption(3));
        s.push_back(callsheetsLoading(false));
        s.push_back(call(QStringLiteral("ColorCallsheetWindow")));
        s.push_back(wait(8));
        return s;
    }

    // ---- Waking, the home number and the note for the secretary ------------------------------

    Steps waking()
    {
        Steps s{width()};
        append(s, narrate({QStringLiteral("While you deal with other call sheets and incoming calls,"),
                           QStringLiteral("four hours go by in the course of your working day,"),
                           QStringLiteral("and then Mr. Smith's call sheet awakens by itself.")}));
        s.push_back(hide());
        // Replaces option 3, which movingAbout set when it showed the sheet again. The colouring
        // call follows so that the change can be seen before the next scene speaks of the sheet
        // lighting up.
        s.push_back(setOption(2));
        s.push_back(call(QStringLiteral("ColorCallsheetWindow")));
        s.push_back(wait(8));
        return s;
    }

    Steps homeNumber()
    {
        Steps s = narrate(
            {QStringLiteral("Seeing the sheet light up, you know it needs your attention again."),
             QStringLiteral("This time your call reaches Mr. Smith himself, at his business."),
             QStringLiteral("After discussing the probable cost, he orders the service,"),
             QStringLiteral("but wants you to call his wife at home to arrange the appointment."),
             QStringLiteral("Asked for his home number, you notice the work number stands in the home-telephone "
                            "space."),
             QStringLiteral("The remedy is to type the home number in the business-telephone space,"),
             QStringLiteral("and then press Alt-T, the telephone flip-flop.")});
        s.push_back(hide());
        s.push_back(wait(5));
        // Box 4 is filled while box 3 still holds the business number, so both boxes have a number
        // when the flip-flop runs. Calling it before the typing would leave it one number to move
        // and an empty box to exchange it with.
        s.push_back(focusBox(4));
        s.push_back(wait(5));
        s.push_back(typeQuickly(CallerHomeTelephone));
        s.push_back(wait(5));
        s.push_back(call(QStringLiteral("FlipFlopTelephoneNumbers")));
        s.push_back(wait(5));
        return s;
    }

    Steps noteForTheSecretary()
    {
        Steps s{width()};
        append(s, narrate({QStringLiteral("With both numbers in the right places, you end the call."),
                           QStringLiteral("Mrs. Smith now needs calling to arrange the appointment,"),
                           QStringLiteral("which is clerical work, best left to your secretary."),
                           QStringLiteral("A note on the call sheet itself arranges it.")}));
        s.push_back(hide());
        s.push_back(wait(5));
        for (int twice = 0; twice < 2; ++twice) {
            s.push_back(focusBox(13));
            s.push_back(wait(4));
        }
        // Puts the caret at the end of the text, which the deletion depends on: Backspace removes
        // what stands before the caret, so from any other place the 44 presses would take the
        // wrong characters or run out early.
        s.push_back(d_.keys(QStringLiteral("{DOWN}{END}"), true));
        // One character goes per tick, 44 ticks in all, so the viewer sees the text shrink back to
        // its first 22 characters. The count fits the text of the Problem constant and has to be
        // adjusted if the box was given anything else.
        s.push_back(TourRepeat(QStringLiteral("Delete the problem's end"), ProblemTailLength,
                               {d_.keys(QStringLiteral("{BACKSPACE}"), false), wait(1)}));
        s.push_back(wait(1));
        // Goes in where the caret stopped after the last Backspace, so no focus step is needed or
        // wanted between the two.
        s.push_back(typeQuickly(SecretaryNote));
        s.push_back(wait(4));
        append(s, narrate({QStringLiteral("The call sheet is now to be passed on to your secretary's desk,"),
                           QStringLiteral("by clicking the 'Another's Desk' option in the call sheet's upper "
                                          "right corner.")}));
        s.push_back(hide());
        // Points the option out without setting it: the sheet stays where it is, and passing it on
        // is told in the captions alone.
        s.push_back(blink(QStringLiteral("Options(1)"), inUseControl(QStringLiteral("Options_1"))));
        append(s, narrate({QStringLiteral("Pressing Alt-S, for switching desks, does the same thing."),
                           QStringLiteral("Either way, you're offered a list of the other desks in the network, "
                                          "and pick the one to receive the call sheet.")}));
        s.push_back(hide());
        s.push_back(wait(10));
        s.push_back(width());
        return s;
    }

    // Not owned. Steps take its address or that of its main window, so it must refer to the demo
    // itself and not to a short-lived copy.
    SlideShowDemo& d_;
};

std::vector<TourStep> SlideShowDemo::callsheetScenes()
{
    // The builder lives just for this expression. The steps it returns go on working because they
    // captured the demo and the main window, both of which must still exist when the steps run.
    return CallsheetTourScenes(*this).all();
}

} // namespace wf
