#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace wf {

// The updater, a small program of its own in the install folder: the program writes
// NewUpdateString beside it, starts it and ends. It waits for the program to end,
// checks the newer file against its published checksum once more (a file changed
// after the offer is refused), puts the checked bytes in place of the program file
// with the newer file's modification time and starts the program again.
struct UpdaterHooks {
    // Waits until no process runs the program file; false when it keeps running.
    std::function<bool(const QString& programFile)> waitForEnd;
    // Starts the program file again (with the arguments it was started with).
    std::function<bool(const QString& programFile)> restart;
};

enum class UpdateOutcome { Replaced, NoHandOver, StillRunning, Refused, Failed };

// Runs one update from the install folder's NewUpdateString, which it removes
// once read. `report` receives what happened, for the updater's output. The program
// is started again in every case but NoHandOver (the old one when nothing was
// replaced).
UpdateOutcome RunUpdater(const QString& installFolder, const UpdaterHooks& hooks, QString& report);

// Whether any process of this machine runs that program file.
bool ProgramFileIsRunning(const QString& programFile);

// The environment variable in which the program hands the updater its own
// arguments, so that the restart opens the same installation with the same drives.
constexpr const char* ProgramArgumentsVariable = "WRENFIELD_PROGRAM_ARGUMENTS";
QString EncodeProgramArguments(const QStringList& arguments);
QStringList DecodeProgramArguments(const QString& encoded);

// Starts the updater detached, in the install folder, without arguments, handing
// it this program's arguments. False when it cannot be started.
bool StartUpdaterProcess(const QString& updater, const QString& installFolder, const QStringList& programArguments);

} // namespace wf
