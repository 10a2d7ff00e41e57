#pragma once

#include "startup/ui/autoarchiverun.h"

namespace wf {

class MainWindow;
class Station;

// The unattended entries the nightly auto-archive drives on this main window: the call
// sheets', the schedule list's, the receivables', the parts requests' and the jobs' (each
// its subsystem's own, given the call sheets and the windows they need) and the copy of
// the customer database to the stations.
AutoArchiveEntries AutoArchiveEntriesOf(MainWindow& main, Station& station);

// Gives the nightly auto-archive (the minute's hook and the "Invoke Auto-Archive" item)
// those entries, and the main window the questions of the windows that keep edits.
void InstallAutoArchiveRun(MainWindow& main, Station& station);

} // namespace wf
