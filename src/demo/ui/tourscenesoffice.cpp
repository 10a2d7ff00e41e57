// The tour's last scenes: a whirlwind tour of the office forms (job reports, jobs
// current, parts requests and ordering, the stock catalogue and inventory, funds,
// sales entry and journal, receivables, dunning and reports), each shown for a few
// captions and closed again; then the job-source survey leafed through, the thanks,
// and the call sheet in use blanked for the next pass.

#include "demo/ui/slideshow.h"

#include "core/filenames.h"
#include "core/format.h"
#include "core/station.h"
#include "platform/clock.h"
#include "platform/ui/form.h"
#include "shell/ui/frmnarrate.h"
#include "shell/ui/mainwindow.h"

namespace wf {

namespace {

// Throws and never returns, which lets loadedForm dereference its pointer after the check, and
// lets the show steps call their hook without an else branch.
[[noreturn]] void absent(const QString& what)
{
    throw TourStepFailure(91, what + QStringLiteral(" is not loaded"));
}

// A form counts as absent when no form of that name is found and also when the one found is marked
// unloaded. Showing, hiding and unloading go through this check, so a form closed too early fails
// the step that next needs it.
Form& loadedForm(const QString& name)
{
    Form* form = Form::findLoaded(name);
    if (!form || form->isUnloaded())
        absent(name);
    return *form;
}

// Takes the steps by value, so the temporaries built by the lambdas below are moved in, and their
// elements moved on to the end of the tour.
void add(std::vector<TourStep>& to, std::vector<TourStep> steps)
{
    to.insert(to.end(), std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
}

// How a scene puts its form away: the bar hidden first (the form then becomes the
// active window again), or the form closed under its last caption.
enum class Closing { BarFirst, FormFirst };

// One office form shown under an opening caption and explained.
struct OfficeScene {
    // Scenes are written as brace lists, so the order of the fields is part of their use: form,
    // opening, openingCheckpoint, captions, withoutCheckpoint. A field put in between would shift
    // the values of the scenes below.
    QString form;
    QString opening;
    // When false, the step that shows the form follows the opening caption directly, with no
    // checkpoint between them.
    bool openingCheckpoint = true;
    // Spoken in list order. An empty list gives no steps, so the form would be shown and closed
    // without explanation.
    QStringList captions;
    // The caption among `captions` with no checkpoint after it (-1: none).
    int withoutCheckpoint = -1;
};

} // namespace

// The order of play is fixed here. The closing scene has to be last, because it erases the call
// sheet in use and makes it ready for another pass.
std::vector<TourStep> SlideShowDemo::OfficeSceneSteps()
{
    std::vector<TourStep> steps = WhirlwindSceneSteps();
    add(steps, sceneSurvey());
    add(steps, sceneClosing());
    return steps;
}

std::vector<TourStep> SlideShowDemo::WhirlwindSceneSteps()
{
    // Two kinds of lambda meet here. The outer ones are called while the list is built and may
    // refer to each other; the inner ones are kept in the steps and run later, so they hold this
    // and copies of the strings. An inner one that captured a scene by reference would outlive it.
    const auto width = [this] {
        return TourDo(QStringLiteral("Narration width"), [this] { NarrateWindow(main_, station_).setNarrationWidth(10000); });
    };
    const auto say = [this](const QString& caption) {
        return TourDo(QStringLiteral("Narrate \"%1\"").arg(caption),
                      [this, caption] { NarrateWindow(main_, station_).lblNarrate_Change(caption); });
    };
    const auto show = [this](const QString& form) {
        return TourDo(QStringLiteral("Show ") + form, [this, form] {
            if (!stage.ShowOfficeForm)
                absent(form);
            stage.ShowOfficeForm(form);
            // Called for its check alone; the reference is dropped. A hook that ran without
            // loading the form fails at this step and not several captions later, when the form is
            // to be hidden.
            loadedForm(form);
        });
    };
    // Hiding and unloading are separate steps, and each looks the form up again by name, so
    // neither relies on a pointer from an earlier step.
    const auto hideForm = [](const QString& form) {
        return TourDo(QStringLiteral("Hide ") + form, [form] { loadedForm(form).Hide(); });
    };
    const auto unloadForm = [](const QString& form) {
        return TourDo(QStringLiteral("Unload ") + form, [form] { loadedForm(form).Unload(); });
    };
    const auto explain = [this, &say](const OfficeScene& scene) {
        std::vector<TourStep> s;
        // Puts a checkpoint after each caption but the one whose index is withoutCheckpoint. The
        // default -1 matches no index. The MakeDunningList scene gives 0: its 4 captions become 7
        // steps, and the second caption follows the first with no checkpoint between.
        for (int i = 0; i < scene.captions.size(); ++i) {
            s.push_back(say(scene.captions[i]));
            if (i != scene.withoutCheckpoint)
                s.push_back(TourCheckpoint());
        }
        return s;
    };
    // Opening caption, the form shown, the bar hidden, the explanation.
    const auto open = [&](const OfficeScene& scene) {
        // Leaves the form open and the last caption on the bar, so a closing must follow. The
        // PartsRequest scene gives 9 steps: width, opening, show, bar hidden, wait, and two
        // captions with a checkpoint each. With an opening checkpoint there would be 10.
        std::vector<TourStep> s{width(), say(scene.opening)};
        if (scene.openingCheckpoint)
            s.push_back(TourCheckpoint());
        s.push_back(show(scene.form));
        // The bar is hidden after the form is shown, so the opening caption stays up until the
        // form has appeared. The wait that follows leaves the form on view by itself for 8 ticks.
        s.push_back(hideNarration());
        s.push_back(wait(8));
        add(s, explain(scene));
        return s;
    };
    // Both orders hide the form before unloading it; they differ in when the bar goes. Either way
    // it comes to 4 steps with the wait, which parts this scene from the next.
    const auto close = [&](const OfficeScene& scene, Closing order) {
        std::vector<TourStep> s;
        if (order == Closing::BarFirst)
            s = {hideNarration(), hideForm(scene.form), unloadForm(scene.form)};
        else
            s = {hideForm(scene.form), unloadForm(scene.form), hideNarration()};
        s.push_back(wait(8));
        return s;
    };

    // The introduction.
    std::vector<TourStep> s = narrate(
        {QStringLiteral("Wrenfield has many more features for call taking and dispatch."),
         QStringLiteral("This tour will not review them."),
         QStringLiteral("Instead, we'll take you on a whirlwind tour . . ."),
         QStringLiteral(". . . for a glimpse of what Wrenfield offers for the other office functions.")});
    s.push_back(hideNarration());
    s.push_back(wait(8));

    // Job reports: the bar hidden and a pause before the form is put away.
    const OfficeScene reports{QStringLiteral("frmWipReport"), QStringLiteral("Here's the JobReports form."), true,
                              {QStringLiteral("It takes a report from each technician, on each appointment he was "
                                              "dispatched to."),
                               QStringLiteral("It asks him a series of questions about each job.")}};
    add(s, open(reports));
    s.push_back(hideNarration());
    s.push_back(wait(8));
    s.push_back(hideForm(reports.form));
    s.push_back(unloadForm(reports.form));
    s.push_back(wait(8));

    // Jobs current: four records back through their histories.
    const OfficeScene jobs{QStringLiteral("frmWipReview"), QStringLiteral("Here's the JobsCurrent form."), false,
                           {QStringLiteral("It displays the status and history of every job."),
                            QStringLiteral("We'll look through a few records, to show what these histories look like.")}};
    add(s, open(jobs));
    // The bar goes before the page keys so that the form is the active window again and they reach
    // it. The wait shows the first record before the leafing starts.
    s.push_back(hideNarration());
    s.push_back(wait(8));
    // Four keys with 8 ticks after each, 32 ticks in all. The last wait leaves the fourth record
    // on view before the next caption.
    s.push_back(TourRepeat(QStringLiteral("Four records back"), 4, {keys(QStringLiteral("{PgUP}"), false), wait(8)}));
    // A scene without form or opening, made just to carry more captions for the form already on
    // view. explain reads the captions and withoutCheckpoint and nothing else, so the empty fields
    // do no harm.
    add(s, explain({{}, {}, true,
                    {QStringLiteral("Keeping these histories takes no separate work."),
                     QStringLiteral("Wrenfield does it automatically, from functions the office already performs.")}}));
    add(s, close(jobs, Closing::BarFirst));

    // Parts requests, placed near the top left corner.
    const OfficeScene requests{QStringLiteral("frmPrtsRqst"), QStringLiteral("Here's the PartsRequest form."), false,
                               {QStringLiteral("It displays every request a technician makes for a non-stock part."),
                                QStringLiteral("The data comes from what he reports through the JobReports form.")}};
    add(s, open(requests));
    add(s, close(requests, Closing::BarFirst));

    // Parts ordering: left with Escape, as a user leaves it; its full-form mode ends
    // with it and the caption line is written again.
    add(s, open({QStringLiteral("frmPrtsPrcs"), QStringLiteral("This is the PartsProcess form."), true,
                 {QStringLiteral("It shows up to 18 part-order requests at once."),
                  QStringLiteral("It sorts between them, to decide to which supplier an order or inquiry goes."),
                  QStringLiteral("It documents and tracks each inquiry and each order."),
                  QStringLiteral("It carries all the steps of getting non-stock parts into the office.")}}));
    s.push_back(hideNarration());
    // Escape stands in for the usual closing steps. Hide and unload steps placed after it would go
    // through loadedForm, which throws for a form that is no longer loaded. The bar is hidden
    // first so that the form gets the key.
    s.push_back(keys(QStringLiteral("{esc}"), true));
    // Must come after Escape, since the form's full-form mode has to be over before the caption is
    // written.
    s.push_back(TourDo(QStringLiteral("Set the main caption"), [this] { writeMainCaption(); }));
    s.push_back(wait(8));

    // The rest: each form closed under its last caption.
    const std::vector<OfficeScene> rest{
        {QStringLiteral("frmStockList"), QStringLiteral("Here's the Parts Catalog form."), true,
         {QStringLiteral("It keeps an accurate list of every type of item you keep in stock, in the store room or on "
                         "the trucks."),
          QStringLiteral("With each item go its application and its alternate part numbers . . ."),
          QStringLiteral(". . . the quantity each truck should carry, and the minimum level before restocking.")}},
        {QStringLiteral("frmInvntry"), QStringLiteral("This is the Inventory form."), false,
         {QStringLiteral("It is the basis of a full stock-management system."),
          QStringLiteral("It works from the Parts Catalog . . ."),
          QStringLiteral(". . . and from the input you give whenever parts are received, . . ."),
          QStringLiteral(". . . moved from the stock room to a truck, . . ."),
          QStringLiteral(". . . or sold."),
          QStringLiteral("From these it tracks the location and quantity of every stocking part."),
          QStringLiteral("It tells you at once how many there are, and where."),
          QStringLiteral("It lists what each truck needs restocked."),
          QStringLiteral("It prints an order form, ready to fax to your supplier."),
          QStringLiteral("It gives the cost of the parts used."),
          QStringLiteral("It checks that every part used belongs to a legitimate sale."),
          QStringLiteral("So it keeps your trucks stocked . . ."),
          QStringLiteral(". . . and guards against pilferage . . ."),
          QStringLiteral(". . . and waste.")}},
        {QStringLiteral("frmFunds"), QStringLiteral("Now we'll show you the Funds form."), true,
         {QStringLiteral("This is one of the most important forms."),
          QStringLiteral("It tracks every incoming item of money."),
          QStringLiteral("It makes sure each one reaches the bank, or is otherwise accounted for."),
          QStringLiteral("And it makes sure your receipts equate with your sales.")}},
        {QStringLiteral("frmSlsEnter"), QStringLiteral("Here's where we enter completed sales."), true,
         {QStringLiteral("Entry of each sale is made as rapid as possible."),
          QStringLiteral("With practice, an operator enters 30 or 40 invoices in a few minutes.")}},
        {QStringLiteral("frmSlsRead"), QStringLiteral("This is where we look at our sales records."), true,
         {QStringLiteral("Any page of the SalesJournal can be shown."),
          QStringLiteral("Invoices can be searched by customer name, invoice number, date or total."),
          QStringLiteral("The Page keys move up and down."),
          QStringLiteral("And records can be edited.")}},
        {QStringLiteral("frmAR_Read"), QStringLiteral("This is the AccountsReceivable form"), true,
         {QStringLiteral("It displays single records of the AccountsReceivable file."),
          QStringLiteral("It offers editing, archiving and other functions.")}},
        {QStringLiteral("frmARDnng"), QStringLiteral("Now you'll see the MakeDunningList form."), true,
         {QStringLiteral("Its one function is a list of all past-due accounts, to receive dunning letters."),
          QStringLiteral("A word processor turns the list into letters . . ."),
          QStringLiteral(". . . and addressed envelopes."),
          QStringLiteral("That leaves only the signing, stuffing and stamping.")},
         0},
        {QStringLiteral("frmReports"), QStringLiteral("Finally there is the Reports form."), true,
         {QStringLiteral("Periodic sales reports can be shown or printed here."),
          QStringLiteral("So can commission reports, for technicians paid that way."),
          QStringLiteral("And wage reports, from the time-clock entries."),
          QStringLiteral("All are virtually automatic.")}},
    };
    // Plays the forms in list order, each closed before the next opens. The Funds scene, for
    // example, gives 14 steps to open and explain it and 4 to close it. The steps hold copies of
    // the names and captions, so the list may go when this function returns.
    for (const OfficeScene& scene : rest) {
        add(s, open(scene));
        // The last caption is still on the bar while its form is taken away, and the bar follows.
        // No pause comes before the closing, so the checkpoint after that caption is the last step
        // with the form on view.
        add(s, close(scene, Closing::FormFirst));
    }
    return s;
}

std::vector<TourStep> SlideShowDemo::sceneSurvey()
{
    // Captured by value in the steps below, as this local string is gone when they run. Showing,
    // hiding and unloading have to use the same name to find the same form.
    const QString survey = QStringLiteral("frmJobSource");
    std::vector<TourStep> s{TourDo(QStringLiteral("Narration width"),
                                   [this] { NarrateWindow(main_, station_).setNarrationWidth(10000); })};
    add(s, narrate({QStringLiteral("Wrenfield has many other forms, for a variety of purposes.")}));
    // Followed at once by the next caption, without a checkpoint.
    s.push_back(TourDo(QStringLiteral("Narrate \"But we'll show you only one more.\""), [this] {
        NarrateWindow(main_, station_).lblNarrate_Change(QStringLiteral("But we'll show you only one more."));
    }));
    add(s, narrate({QStringLiteral("Whoever schedules a job is prompted to take a short survey of the caller."),
                    QStringLiteral("The survey produces data that you, as the owner, will want to see."),
                    QStringLiteral("This form is where it is shown.")}));
    // The form comes up with "This form is where it is shown." still on the bar, and the bar is
    // hidden just after. An empty hook fails the step before anything is shown, and a form that
    // did not load fails it right after the call.
    s.push_back(TourDo(QStringLiteral("Show ") + survey, [this, survey] {
        if (!stage.ShowOfficeForm)
            absent(survey);
        stage.ShowOfficeForm(survey);
        loadedForm(survey);
    }));
    s.push_back(hideNarration());
    s.push_back(wait(8));
    add(s, narrate({QStringLiteral("It shows where your business comes from."),
                    QStringLiteral("It shows the share of callbacks, and of new business."),
                    QStringLiteral("It shows how much comes from manufacturers' and home-warranty clients, and how "
                                   "much from repeat customers."),
                    QStringLiteral("It shows how many calls come from your truck signs, and from the stickers your "
                                   "technicians leave."),
                    QStringLiteral("It shows how many come from customers browsing the telephone directory . . ."),
                    QStringLiteral(". . . against those who looked up your number directly."),
                    QStringLiteral("And it shows which of your advertisements are used, and at what rate.")}));
    // The pages are turned only where the survey's jobs-created counts exist (without
    // them the form stays empty in the demonstration); no checkpoint among the keys.
    std::vector<TourStep> leafing = narrate(
        {QStringLiteral("We'll leaf briefly through the form's pages, to show the kind of data it reveals.")});
    // Hidden before the page keys so that the form is the active window and receives them.
    leafing.push_back(hideNarration());
    leafing.push_back(wait(13));
    // Five pages at 13 ticks each come to 65 ticks, and the wait before them makes it 78. The wait
    // after the last key keeps the sixth view up before the tour goes on.
    leafing.push_back(TourRepeat(QStringLiteral("Five pages on"), 5, {keys(QStringLiteral("{PgDn}"), false), wait(13)}));
    // The file is looked for when this step is reached, not when the scene is built, so one
    // written in the meantime counts. Without it the whole group is left out, its caption
    // included, and the tour goes straight on to the closing captions.
    s.push_back(TourIf(QStringLiteral("JbsCrtdQ exists"), [this] { return fileExists(station_.paths.JbsCrtdQPath); },
                       std::move(leafing)));
    add(s, narrate({QStringLiteral("This is data worth studying at leisure."),
                    QStringLiteral("But this is only a demonstration.")}));
    // The form goes while the last caption is still on the bar, and the bar after it, the same
    // order as for most of the office forms. Unloading has to come second, because the hiding step
    // needs the form still loaded.
    s.push_back(TourDo(QStringLiteral("Hide ") + survey, [survey] { loadedForm(survey).Hide(); }));
    s.push_back(TourDo(QStringLiteral("Unload ") + survey, [survey] { loadedForm(survey).Unload(); }));
    s.push_back(hideNarration());
    s.push_back(wait(8));
    return s;
}

std::vector<TourStep> SlideShowDemo::sceneClosing()
{
    // One step kept in a constant and used twice, at the start and again after the thanks. Being
    // const it is copied into the list both times, so the second use still finds it whole.
    const auto width = TourDo(QStringLiteral("Narration width"),
                              [this] { NarrateWindow(main_, station_).setNarrationWidth(10000); });
    std::vector<TourStep> s{width};
    add(s, narrate({QStringLiteral("Thank you for watching this demonstration."),
                    QStringLiteral("We'll gladly build a custom version of Wrenfield for your own business."),
                    QStringLiteral("Your satisfaction is guaranteed, or your money back.")}));
    // Holds the last caption for another 15 ticks before the bar is hidden.
    s.push_back(wait(15));
    s.push_back(hideNarration());
    s.push_back(width);
    // The call sheet in use blanked for the next pass, and counted as unedited: nothing
    // the tour typed on it is kept. No checkpoint follows before the next pass's first.
    s.push_back(call(QStringLiteral("Call EraseCallsheet"),
                     stage.EraseActiveCallsheet ? [this] { stage.EraseActiveCallsheet(); } : std::function<void()>()));
    s.push_back(call(QStringLiteral("Set Labels(6) and Labels(7) empty"),
                     stage.EmptyOriginLabels ? [this] { stage.EmptyOriginLabels(); } : std::function<void()>()));
    // Comes last of the three, so that whatever the erasing and the emptied labels change on the
    // sheet does not leave it counted as edited.
    s.push_back(call(QStringLiteral("CallsheetEdited = False"),
                     stage.ClearCallsheetEdited ? [this] { stage.ClearCallsheetEdited(); } : std::function<void()>()));
    // The 10 ticks before the first step again are the frame's wait between cycles.
    return s;
}

} // namespace wf
