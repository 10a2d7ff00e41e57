#include "program/ui/autoarchivelink.h"

#include "core/station.h"
#include "customers/cstmrdbscopy.h"
#include "inventory/ui/frmstocklist.h"
#include "jobs/ui/frmunitinfo.h"
#include "jobs/ui/frmwipreview.h"
#include "journals/ui/frmarread.h"
#include "journals/ui/frmslsread.h"
#include "parts/ui/frmprtsprcs.h"
#include "parts/ui/frmprtsrqst.h"
#include "program/ui/maintimers.h"
#include "schedule/ui/frmschdlist.h"
#include "schedule/ui/frmzonescheduler.h"
#include "shell/ui/cstmrdbswindows.h"
#include "shell/ui/mainwindow.h"
#include "startup/ui/autoarchiverun.h"
#include "startup/ui/frmsettings.h"

#include <QPushButton>

namespace wf {

namespace {

// The loaded form of that class on this main window, or nullptr.
template <typename F>
F* loadedOn(MainWindow& main)
{
    for (Form* form : Form::loadedForms())
        if (auto* found = qobject_cast<F*>(form); found && !found->isUnloaded() && found->window() == &main)
            return found;
    return nullptr;
}

QString* noteOf(Station& station)
{
    MainTimerControl* timers = MainTimersOf(station);
    return timers ? &timers->ScheduleArchiveNote : nullptr;
}

void addNote(Station& station, const QString& line)
{
    if (QString* note = noteOf(station))
        *note += line + QStringLiteral("\r\n");
}

// The parts step: the purge as the nightly run makes it, its messages noted for the
// report. An entry being edited in the request window is never dropped: the purge then
// waits for the next run.
void purgeParts(MainWindow& main, Station& station)
{
    const QString within = QStringLiteral("Within frmPrtsRqst.cmdPurge:  ");
    if (frmPrtsRqst* window = loadedOn<frmPrtsRqst>(main); window && window->EntryChanged) {
        addNote(station, within + QStringLiteral("the PartsProcess files were not purged, as edits were pending in "
                                                 "its window."));
        return;
    }
    const PartsPurgeOutcome outcome = PurgePartsFiles(main, station, true);
    for (const QString& message : outcome.messages)
        addNote(station, within + message);
    if (frmPrtsRqst* window = loadedOn<frmPrtsRqst>(main))
        window->Unload();
}

// The jobs step: the archive pressed on the JobsCurrent window (its shown job saved
// first), then the window unloaded unless an edit could not be saved.
void archiveJobs(MainWindow& main, Station& station)
{
    frmWipReview& window = WipReviewFormOf(main, station);
    window.cmdArchive_Click();
    if (window.Loaded.RcrdChngd) {
        addNote(station, QStringLiteral("Within frmWipReview.cmdArchive:  the shown job's edits could not be saved; "
                                        "its window was left open."));
        return;
    }
    window.Unload();
}

// Adds the question "does this window hold edits not yet saved?" of a window of
// that class loaded on this main window.
template <typename F>
void addQuestionOf(MainWindow& main, std::function<bool(const F&)> edited)
{
    main.addUnsavedEditsQuestion([&main, edited = std::move(edited)] {
        const F* window = loadedOn<F>(main);
        return window && edited(*window);
    });
}

// The windows besides the call sheets that keep what is typed until it is saved: while
// one of them holds edits the nightly run waits, so it never archives under them.
void AddUnsavedEditsQuestions(MainWindow& main, Station& station)
{
    addQuestionOf<frmWipReview>(main, [](const frmWipReview& w) { return w.Loaded.RcrdChngd; });
    addQuestionOf<frmUnitInfo>(main, [](const frmUnitInfo& w) { return w.entryChanged(); });
    addQuestionOf<frmAR_Read>(main, [](const frmAR_Read& w) { return w.EditsPending; });
    addQuestionOf<frmSlsRead>(main, [](const frmSlsRead& w) { return w.EntryEdited; });
    addQuestionOf<frmPrtsRqst>(main, [](const frmPrtsRqst& w) { return w.EntryChanged; });
    addQuestionOf<frmPrtsPrcs>(main, [](const frmPrtsPrcs& w) { return w.EditChanged; });
    addQuestionOf<frmStockList>(main, [](const frmStockList& w) { return w.EntryChanged; });
    addQuestionOf<frmSchdList>(main, [](const frmSchdList& w) { return w.LineEdited; });
    addQuestionOf<frmZoneScheduler>(main, [](const frmZoneScheduler& w) { return w.PlannerChanged; });
    // The settings form enables each section's save button at the first change in it.
    main.addUnsavedEditsQuestion([&station] {
        const frmSettings* settings = LoadedSettingsForm(station);
        return settings && !settings->isUnloaded()
               && (settings->cmdSaveLclValues->isEnabled() || settings->cmdSaveNetValues->isEnabled());
    });
}

} // namespace

void InstallAutoArchiveRun(MainWindow& main, Station& station)
{
    AddUnsavedEditsQuestions(main, station);
    AutoArchiveEntries entries;
    entries.archiveScheduleList = [&main, &station] { ArchiveScheduleListUnattended(main, station); };
    entries.purgeReceivables = [&main, &station] { PurgeReceivablesUnattended(main, station); };
    entries.purgeParts = [&main, &station] { purgeParts(main, station); };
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
    InstallAutoArchive(main, station, std::move(entries));
}

} // namespace wf
