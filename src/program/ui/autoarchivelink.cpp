#include "program/ui/autoarchivelink.h"

#include "callsheets/callsheetarchiverun.h"
#include "core/station.h"
#include "jobs/jobarchiverun.h"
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
#include "startup/autoarchive.h"
#include "startup/ui/autoarchiverun.h"
#include "startup/ui/frmsettings.h"

#include <QPushButton>
#include <QScopeGuard>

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

// The window of that name loaded on this main window, or nullptr.
Form* loadedOn(MainWindow& main, const QString& windowName)
{
    for (Form* form : Form::loadedForms())
        if (!form->isUnloaded() && form->window() == &main &&
            form->objectName().compare(windowName, Qt::CaseInsensitive) == 0)
            return form;
    return nullptr;
}

// Unloads the window of that name loaded on this main window, if there is one.
void unloadOn(MainWindow& main, const QString& windowName)
{
    if (Form* form = loadedOn(main, windowName))
        form->Unload();
}

// Whether the call sheets hold no edit unsaved. Nobody is at the screen: the run waits
// a while for an edit to be saved, as timed runs wait for the clerk; an edit still
// unsaved then is left as it is, for its save would tell a refusal in a box.
bool callsheetEditsSaved(MainWindow& main, Station& station)
{
    const auto sheetEdited = [&main] {
        const CallsheetPages* pages = main.callsheetPages();
        return pages && pages->hasUnsavedEdits();
    };
    for (int second = 0; second < ClerkPauseSeconds && sheetEdited(); ++second)
        station.wait.WaitTicks(10);
    return !sheetEdited();
}

// A schedule notice on a free call sheet, after the wait for an edit in the call sheets
// (the notice placed just before, still unsaved in its sheet, is saved by the move to
// the next free sheet). An edit still unsaved keeps the page and the notice goes to the
// report. What the move and the notice's save tell goes to the report instead of a box.
bool placeScheduleNotice(MainWindow& main, Station& station, const NoticeSheetText& notice, bool afterPlacedNotice,
                         QStringList& told)
{
    if (!afterPlacedNotice && !callsheetEditsSaved(main, station))
        return false;
    AutoArchiveReportDialogs report(station);
    const bool placed = main.formRequests().writeCallsheetNotice(station, NoticeSheetBoxes(notice), notice.moreInfo);
    told += report.told;
    return placed;
}

// The call sheet step: the archiving with the main timers off (no timed save or alarm
// scan of this station runs meanwhile), and the last page shown after a run, as the
// slots are numbered anew. An edit the wait leaves unsaved leaves the archiving for the
// next run.
void archiveCallsheets(MainWindow& main, Station& station)
{
    const bool edited = !callsheetEditsSaved(main, station);
    main.EnableMainTimers(false);
    const auto timersBack = qScopeGuard([&main] { main.EnableMainTimers(true); });
    const UnattendedCallsheetArchive archive = ArchiveCallsheetsUnattended(station, edited);
    addNote(station, archive.note);
    CallsheetPages* pages = main.callsheetPages();
    if (!archive.run.done || !pages)
        return;
    AutoArchiveReportDialogs report(station);
    pages->showLastCallsheetPage();
    addNote(station, report.noteLines(CallsheetArchiveStepWithin));
}

// The jobs step: a loaded JobsCurrent window saves its shown job's edits first (what the
// save tells goes to the report); edits it could not save keep the window and leave the
// archive for the next run. After a run the window is unloaded, its slots numbered anew.
void archiveJobs(MainWindow& main, Station& station)
{
    auto* window = qobject_cast<frmWipReview*>(loadedOn(main, QStringLiteral("frmWipReview")));
    if (window && window->Loaded.RcrdChngd) {
        AutoArchiveReportDialogs report(station);
        window->RecordChanges();
        addNote(station, report.noteLines(JobArchiveStepWithin));
    }
    const bool edited = window && window->Loaded.RcrdChngd;
    addNote(station, ArchiveJobsUnattended(station, edited).note);
    if (window && !window->Loaded.RcrdChngd)
        window->Unload();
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
    entries.archiveCallsheets = [&main, &station] { archiveCallsheets(main, station); };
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
