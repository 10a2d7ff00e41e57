#pragma once

namespace wf {

class Station;
class frmMDIMenu;

// Gives the main window every subsystem's forms with their menu items and keys, the
// help, the About box and the manager password before guarded keys: the program as
// it runs, short of its timers and start-up.
void InstallProgramParts(frmMDIMenu& window, Station& station);

// Starts the program: builds the real dialog, clock, tick, ending and printing
// layers, shows the main window and runs the event loop.
int runProgram(int argc, char** argv);

} // namespace wf
