#pragma once

namespace wf {

class DialogHost;
class ProgramClock;
class TickSource;
class ProgramEnd;
class PrintService;

// What every form and procedure reaches the outside through: the user (dialogs),
// time (the program clock and the 100 ms tick), the ending of the program and the
// printers. The program builds one from the real layers; each test builds a fresh
// one from the scripted and recording layers. Nothing here is global.
struct Environment {
    DialogHost* dialogs = nullptr;
    ProgramClock* clock = nullptr;
    TickSource* ticks = nullptr;
    ProgramEnd* ending = nullptr;
    PrintService* printing = nullptr;
};

} // namespace wf
