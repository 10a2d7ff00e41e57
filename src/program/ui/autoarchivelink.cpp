#include "program/ui/autoarchivelink.h"

#include "core/station.h"
#include "customers/cstmrdbscopy.h"
#include "jobs/ui/frmwipreview.h"
#include "journals/ui/frmarread.h"
#include "parts/ui/frmprtsrqst.h"
#include "program/ui/maintimers.h"
#include "schedule/ui/frmschdlist.h"
#include "shell/ui/cstmrdbswindows.h"
#include "shell/ui/mainwindow.h"
#include "startup/ui/autoarchiverun.h"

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

} // namespace

void InstallAutoArchiveRun(MainWindow& main, Station& station)
{
    AutoArchiveEntries entries;
    entries.archiveScheduleList = [&main, &station] { ArchiveScheduleListUnattended(main, station); };
    entries.purgeReceivables = [&main, &station] { PurgeReceivablesUnattended(main, station); };
    entries.purgeParts = [&main, &station] { purgeParts(main, station); };
    entries.archiveJobs = [&main, &station] { archiveJobs(main, station); };
    entries.copyToStations = [&main, &station](QString& successes, QString& failures, QString& note) {
        CopyCstmrDbaseToStations(station, successes, failures, note, false, MainWindowCopyLinks(main, station));
    };
    entries.endCopy = [&main, &station] { EndCstmrDbaseCopy(station, MainWindowCopyLinks(main, station)); };
    entries.realNow = [&station] {
        auto* timers = dynamic_cast<MainTimers*>(MainTimersOf(station));
        return timers && timers->realNow ? timers->realNow() : QDateTime::currentDateTime();
    };
    InstallAutoArchive(main, station, std::move(entries));
}

} // namespace wf
