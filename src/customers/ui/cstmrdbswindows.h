#pragma once

#include "customers/cstmrdbscopy.h"

namespace wf {

class frmMDIMenu;
class Station;

// What a rebuild or a copy of the customer database shows on the main window: the
// notice bar for its banner, and the timers' flag that keeps this station's own
// archiving notice from suspending it while it runs.
CstmrDbaseCopyWindows MainWindowCopyLinks(frmMDIMenu& main, Station& station);

} // namespace wf
