#include "program/ui/autoarchivelink.h"

#include "core/station.h"
#include "platform/dialogs.h"
#include "customers/cstmrdbscopy.h"
#include "inventory/ui/frmstocklist.h"
#include "jobs/ui/frmunitinfo.h"
#include "jobs/ui/frmwipreview.h"
#include "journals/receivablesunattended.h"
#include "journals/ui/frmslsread.h"
#include "parts/partsunattended.h"
#include "parts/ui/frmprtsprcs.h"
#include "program/ui/maintimers.h"
#include "schedule/scheduleunattended.h"
#include "schedule/ui/frmzonescheduler.h"
#include "shell/ui/callsheetpages.h"
#include "shell/ui/clerkactivity.h"
#include "shell/ui/cstmrdbswindows.h"
#include "shell/ui/formrequests.h"
#include "shell/ui/mainwindow.h"
#include "startup/ui/autoarchiverun.h"
#include "startup/ui/frmsettings.h"

#include <QPushButton>

namespace wf {

namespace {

QString* noteOf(Station& station)
{
    MainTimerControl* timers = MainTimersOf(station);
    return timers ? &timers->ScheduleArchiveNote : nullptr;
}

void addNote(Station& station, const QString& lines)
{
    if (QString* note = noteOf(station))
        *note += lines;
}

// Unloads the window of that name loaded on this main window, if there is one.
void unloadOn(MainWindow& main, const QString& windowName)
{
    for (Form* form : Form::loadedForms())
        if (!form->isUnloaded() && form->window() == &main &&
            form->objectName().compare(windowName, Qt::CaseInsensitive) == 0) {
            form->Unload();
            return;
        }
}

// Stands in for the station's dialogs while it lives: what would be shown is kept for
// the run's report, nobody being at the screen to answer it. A question takes its
// default answer, as Enter on the box gives it (the repeated read errors of a sheet
// are passed over rather than ending the program, as a timed run must).
class DialogsForTheReport : public DialogHost {
public:
    explicit DialogsForTheReport(Station& station)
        : station_(station)
        , shown_(station.env.dialogs)
    {
        station_.env.dialogs = this;
    }
    DialogsForTheReport(const DialogsForTheReport&) = delete;
    DialogsForTheReport& operator=(const DialogsForTheReport&) = delete;
    ~DialogsForTheReport() override { station_.env.dialogs = shown_; }

    DialogReply ask(const DialogRequest& request) override
    {
        told.append(request.text);
        DialogReply reply;
        if (request.kind == DialogKind::Message || request.kind == DialogKind::SizedMessage)
            reply.button = int(defaultAnswer(request.buttons, request.defaultButton));
        return reply;
    }

    QStringList told;

private:
    static Answer defaultAnswer(Buttons buttons, int defaultButton)
    {
        QList<Answer> answers;
        switch (buttons) {
        case Buttons::Ok: answers = {Answer::Ok}; break;
        case Buttons::OkCancel: answers = {Answer::Ok, Answer::Cancel}; break;
        case Buttons::AbortRetryIgnore: answers = {Answer::Abort, Answer::Retry, Answer::Ignore}; break;
        case Buttons::YesNoCancel: answers = {Answer::Yes, Answer::No, Answer::Cancel}; break;
        case Buttons::YesNo: answers = {Answer::Yes, Answer::No}; break;
        case Buttons::RetryCancel: answers = {Answer::Retry, Answer::Cancel}; break;
        }
        return defaultButton >= 0 && defaultButton < answers.size() ? answers[defaultButton] : answers.first();
    }

    Station& station_;
    DialogHost* shown_;
};

// A schedule notice on a free call sheet. Nobody is at the screen: the run waits a while
// for an edit in the call sheets to be saved, as timed runs wait for the clerk (the
// notice placed just before, still unsaved in its sheet, is saved by the move to the
// next free sheet). An edit still unsaved then keeps the page and the notice goes to the
// report: the move would try the edit's save, and a refused save asks for an OK. What
// the move and the notice's save tell goes to the report instead of a box.
bool placeScheduleNotice(MainWindow& main, Station& station, const NoticeSheetText& notice, bool afterPlacedNotice,
                         QStringList& told)
{
    const auto sheetEdited = [&main] {
        const CallsheetPages* pages = main.callsheetPages();
        return pages && pages->hasUnsavedEdits();
    };
    if (!afterPlacedNotice) {
        for (int second = 0; second < ClerkPauseSeconds && sheetEdited(); ++second)
            station.wait.WaitTicks(10);
        if (sheetEdited())
            return false;
    }
    DialogsForTheReport report(station);
    const bool placed = main.formRequests().writeCallsheetNotice(station, NoticeSheetBoxes(notice), notice.moreInfo);
    told += report.told;
    return placed;
}

// The jobs step: the archive pressed on the JobsCurrent window (its shown job saved
// first), then the window unloaded unless an edit could not be saved.
void archiveJobs(MainWindow& main, Station& station)
{
    frmWipReview& window = WipReviewFormOf(main, station);
    window.cmdArchive_Click();
    if (window.Loaded.RcrdChngd) {
        addNote(station, QStringLiteral("Within frmWipReview.cmdArchive:  the shown job's edits could not be saved; "
                                        "its window was left open.\r\n"));
        return;
    }
    window.Unload();
}

// The windows besides the call sheets that keep what is typed until it is saved: while
// one of them holds edits the nightly run waits, so it never archives under them.
void AddUnsavedEditsQuestions(MainWindow& main, Station& station)
{
    // The schedule list, the receivables browser and the parts request window add their
    // own (their parts' installations).
    main.addUnsavedEditsQuestionOf<frmWipReview>(QStringLiteral("frmWipReview"),
                                                 [](const frmWipReview& w) { return w.Loaded.RcrdChngd; });
    main.addUnsavedEditsQuestionOf<frmUnitInfo>(QStringLiteral("frmUnitInfo"),
                                                [](const frmUnitInfo& w) { return w.entryChanged(); });
    main.addUnsavedEditsQuestionOf<frmSlsRead>(QStringLiteral("frmSlsRead"),
                                               [](const frmSlsRead& w) { return w.EntryEdited; });
    main.addUnsavedEditsQuestionOf<frmPrtsPrcs>(QStringLiteral("frmPrtsPrcs"),
                                                [](const frmPrtsPrcs& w) { return w.EditChanged; });
    main.addUnsavedEditsQuestionOf<frmStockList>(QStringLiteral("frmStockList"),
                                                 [](const frmStockList& w) { return w.EntryChanged; });
    main.addUnsavedEditsQuestionOf<frmZoneScheduler>(QStringLiteral("frmZoneScheduler"),
                                                     [](const frmZoneScheduler& w) { return w.PlannerChanged; });
    // The settings form enables each section's save button at the first change in it.
    main.addUnsavedEditsQuestion([&station] {
        const frmSettings* settings = LoadedSettingsForm(station);
        return settings && !settings->isUnloaded()
               && (settings->cmdSaveLclValues->isEnabled() || settings->cmdSaveNetValues->isEnabled());
    });
}

} // namespace

AutoArchiveEntries AutoArchiveEntriesOf(MainWindow& main, Station& station)
{
    AutoArchiveEntries entries;
    // The steps' work is the subsystems' own; here each is given what it needs of the
    // windows, and a window the step's file was open in is closed after it.
    entries.archiveScheduleList = [&main, &station] {
        addNote(station, ArchiveScheduleListUnattended(
                             station, [&main, &station](const NoticeSheetText& notice, bool afterPlacedNotice,
                                                        QStringList& told) {
                                 return placeScheduleNotice(main, station, notice, afterPlacedNotice, told);
                             }));
        unloadOn(main, QStringLiteral("frmSchdList"));
    };
    entries.purgeReceivables = [&main, &station] {
        // A browser left with edits stays open, the purge left for the next run.
        const bool edited = main.UnsavedEditsIn(QStringLiteral("frmAR_Read"));
        addNote(station, PurgeReceivablesUnattended(station, edited));
        if (!edited)
            unloadOn(main, QStringLiteral("frmAR_Read"));
    };
    entries.purgeParts = [&main, &station] {
        // An entry being edited in the request window is never dropped: the purge then
        // waits for the next run.
        const bool edited = main.UnsavedEditsIn(QStringLiteral("frmPrtsRqst"));
        addNote(station, PurgePartsUnattended(station, edited, main.timerJobs.PartsFilesPurged));
        if (!edited)
            unloadOn(main, QStringLiteral("frmPrtsRqst"));
    };
    entries.archiveJobs = [&main, &station] { archiveJobs(main, station); };
    entries.copyToStations = [&main, &station](QString& successes, QString& failures, QString& note) {
        // The copy's banner holds on a key as the run's own banners do, and says so.
        CstmrDbaseCopyWindows links = MainWindowCopyLinks(main, station);
        links.showBanner = [&main, &station](const QString& text) { ShowAutoArchiveCaption(main, station, text); };
        CopyCstmrDbaseToStations(station, successes, failures, note, false, links);
    };
    entries.endCopy = [&main, &station] { EndCstmrDbaseCopy(station, MainWindowCopyLinks(main, station)); };
    entries.realNow = [&station] {
        auto* timers = dynamic_cast<MainTimers*>(MainTimersOf(station));
        return timers && timers->realNow ? timers->realNow() : QDateTime::currentDateTime();
    };
    return entries;
}

void InstallAutoArchiveRun(MainWindow& main, Station& station)
{
    AddUnsavedEditsQuestions(main, station);
    InstallAutoArchive(main, station, AutoArchiveEntriesOf(main, station));
}

} // namespace wf
