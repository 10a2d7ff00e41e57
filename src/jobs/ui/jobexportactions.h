#pragma once

#include "jobs/jobprintdata.h"

namespace wf {

class Station;
class MainWindow;
class frmWipReview;

// The jobs-current window's print options "&Data to File" and "&Make a mailing  for
// this item": pending edits are saved first (a refused save stops), the shown slot is
// read afresh and written by WriteJobInfo or WriteMailItem. False when nothing was
// written (no job shown, a cancelled file box, a failure already told).
bool WriteShownJobInfo(frmWipReview& review, Station& station, const JobPrintSettings& settings);
bool WriteShownMailItem(frmWipReview& review, Station& station);

// The main window's minute timer writes the web status report every fifteenth tick.
void InstallJobExports(MainWindow& main, Station& station);

} // namespace wf
