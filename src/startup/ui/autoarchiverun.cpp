#include "startup/ui/autoarchiverun.h"

#include "core/station.h"
#include "platform/environment.h"
#include "platform/ui/form.h"
#include "shell/ui/callsheetpages.h"
#include "shell/ui/clerkactivity.h"
#include "shell/ui/frmnarrate.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/maintimercontrol.h"
#include "shell/ui/menuhelp.h"
#include "startup/autoarchive.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QScopeGuard>

#include <memory>

namespace wf {

const QString AutoArchiveInBackupViewText = QStringLiteral(
    "The Auto-Archive cannot run while you are viewing backup files: it would rewrite the backup.  Return to your "
    "regular files first (Alt-F1), then invoke it again.");

const QString AutoArchiveRunningText =
    QStringLiteral("The Auto-Archive is running now.  Its report will follow when it is done.");

const QString AutoArchivePausedText = QStringLiteral("  (paused: press any key to go on)");

void ShowAutoArchiveCaption(MainWindow& main, Station& station, const QString& caption)
{
    // The bar may be unloaded while the run waits (a notice taken down by a timer).
    QPointer<frmNarrate> bar(&NarrateWindow(main, station));
    bar->setNarration(caption);
    const auto paused = [&bar] { return bar && !bar->isUnloaded() && bar->DemoPaused; };
    // Tick by tick through the reading time, and on while a key on the banner holds
    // the run: the banner says so at once, and the timed wait sleeps between its ticks.
    const int readingTicks = NarrationTicks(caption.size(), main.values.DemoPaceFactor);
    bool toldPaused = false;
    for (int tick = 0; tick < readingTicks || paused(); ++tick) {
        station.wait.WaitTicks(1);
        if (!bar || bar->isUnloaded())
            return;
        if (paused() != toldPaused) {
            toldPaused = paused();
            bar->setNarration(toldPaused ? caption + AutoArchivePausedText : caption);
        }
    }
}

void RunAutoArchive(MainWindow& main, Station& station, const AutoArchiveEntries& entries)
{
    AutoArchiveSteps steps;
    steps.showCaption = [&main, &station](const QString& caption) { ShowAutoArchiveCaption(main, station, caption); };
    steps.archiveCallsheets = entries.archiveCallsheets;
    steps.archiveScheduleList = entries.archiveScheduleList;
    steps.purgeReceivables = entries.purgeReceivables;
    steps.purgeParts = entries.purgeParts;
    steps.archiveJobs = entries.archiveJobs;
    steps.copyToStations = entries.copyToStations;
    steps.unloadNarration = [] {
        if (Form* bar = Form::findLoaded(QStringLiteral("frmNarrate")))
            bar->Unload();
    };
    steps.setArchivingInProgress = [&station](bool on) {
        if (MainTimerControl* timers = MainTimersOf(station))
            timers->ArchivingInProgress = on;
    };
    steps.endRun = entries.endCopy;
    steps.colorCallsheets = [&main] {
        if (CallsheetPages* pages = main.callsheetPages())
            pages->colorAllCallsheetWindows();
    };
    steps.letEventsRun = [] { QCoreApplication::processEvents(); };
    steps.realNow = entries.realNow;

    MainTimerControl* timers = MainTimersOf(station);
    QString ownNote;
    RunAutoArchive(station, timers ? timers->ScheduleArchiveNote : ownNote, steps);
}

void InstallAutoArchive(MainWindow& main, Station& station, AutoArchiveEntries entries)
{
    struct Installed {
        AutoArchiveEntries entries;
        // A run is under way: the notice bar's waits let the menu be used meanwhile, and a
        // second run would take the first one's notice for a leftover and remove it.
        bool running = false;
    };
    auto installed = std::make_shared<Installed>();
    installed->entries = std::move(entries);
    const auto run = [&main, &station, installed] {
        installed->running = true;
        const auto done = qScopeGuard([installed] { installed->running = false; });
        // The run's banner, windows and report stand over the clerk's window: once they
        // are gone it comes back in front with the box he was in, drawn afresh.
        const QPointer<QWidget> clerks = QApplication::activeWindow();
        {
            FocusReturn back(main);
            RunAutoArchive(main, station, installed->entries);
        }
        if (clerks && clerks->isVisible()) {
            clerks->raise();
            clerks->update();
        }
    };
    main.timerJobs.RunAutoArchive = [installed, run] {
        if (!installed->running)
            run();
    };
    main.setMenuAction(QStringLiteral("mnuAutoArchive"), [&station, installed, run] {
        DialogHost& dialogs = *station.env.dialogs;
        if (installed->running) {
            dialogs.tell(AutoArchiveRunningText, Icon::Information);
            return;
        }
        if (station.BackupViewMode) {
            dialogs.tell(AutoArchiveInBackupViewText, Icon::Exclamation);
            return;
        }
        if (ShowMenuHelp(dialogs, 5) == Answer::Yes)
            run();
    });
}

} // namespace wf
