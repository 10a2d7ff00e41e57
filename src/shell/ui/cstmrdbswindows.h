#pragma once

#include "shell/cstmrdbscopywindows.h"

namespace wf {

class MainWindow;
class Station;

// What a rebuild or a copy of the customer database shows on the main window: the
// notice bar for its banner (each line kept up for its reading time, as a narration
// is), and the timers' flag that keeps this station's own
// archiving notice from suspending it while it runs.
CstmrDbaseCopyWindows MainWindowCopyLinks(MainWindow& main, Station& station);

} // namespace wf
