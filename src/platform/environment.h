#pragma once

namespace wf {

class DialogHost;
class ProgramClock;
class TickSource;
class ProgramEnd;
class PrintService;
class ProgressGauge;
class SerialService;

// What every form and procedure reaches the outside through: the user (dialogs),
// time (the program clock and the 100 ms tick), the ending of the program, the
// printers, the progress gauge and the serial ports. The program builds one from the real layers;
// each test builds a fresh one from the scripted and recording layers. Nothing here
// is global.
struct Environment {
    DialogHost* dialogs = nullptr;
    ProgramClock* clock = nullptr;
    TickSource* ticks = nullptr;
    ProgramEnd* ending = nullptr;
    PrintService* printing = nullptr;
    // The percent gauge of long work; nullptr where no gauge is shown.
    ProgressGauge* progress = nullptr;
    // The serial ports (the modem); nullptr where the station has none.
    SerialService* serial = nullptr;
};

} // namespace wf
