#pragma once

namespace wf {

// Starts the program: builds the real dialog, clock, tick, ending and printing
// layers, shows the main window and runs the event loop.
int runProgram(int argc, char** argv);

} // namespace wf
