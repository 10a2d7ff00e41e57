#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

namespace wf {

class MainWindow;
class Station;

// The other subsystems' unattended entries the nightly auto-archive drives on this
// main window, which the program hands in (the forms of those subsystems stand above
// this one). The narration bar, the call sheets' colours and the archiving flag are
// reached here.
struct AutoArchiveEntries {
    std::function<void()> archiveCallsheets;
    std::function<void()> archiveScheduleList;
    std::function<void()> purgeReceivables;
    std::function<void()> purgeParts;
    std::function<void()> archiveJobs;
    // The copy of the customer-database indexes (report off), its faults added to the note.
    std::function<void(QString& successes, QString& failures, QString& note)> copyToStations;
    // The end of every copy: the flag off, the banner gone, this station's notice
    // withdrawn and the customer-database files open again.
    std::function<void()> endCopy;
    // The real time file times are compared with.
    std::function<QDateTime()> realNow;
};

// What the menu item says in backup view, and while a run is under way.
extern const QString AutoArchiveInBackupViewText;
extern const QString AutoArchiveRunningText;
// What the run's banner adds while a key on it holds the run.
extern const QString AutoArchivePausedText;

// A step's banner on the narration bar, held for its reading time. A key pressed on it
// pauses the run as it pauses a narration; the banner then says how to go on, and the
// run waits in the station's timed wait until the next key.
void ShowAutoArchiveCaption(MainWindow& main, Station& station, const QString& caption);

// The run on this main window (the station's ScheduleArchiveNote as its note).
void RunAutoArchive(MainWindow& main, Station& station, const AutoArchiveEntries& entries);

// Sets the minute's nightly hook and the "Invoke Auto-Archive" item: in backup view
// the item refuses; otherwise its help box first, and only Yes runs. While a run is
// under way neither starts another.
void InstallAutoArchive(MainWindow& main, Station& station, AutoArchiveEntries entries);

} // namespace wf
