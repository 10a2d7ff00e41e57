#pragma once

namespace wf {

class MainWindow;
class Station;

// Gives the nightly auto-archive (the minute's hook and the "Invoke Auto-Archive" item)
// the unattended entries of the schedule list, the receivables, the parts requests, the
// jobs and the copy of the customer database to the stations.
void InstallAutoArchiveRun(MainWindow& main, Station& station);

} // namespace wf
