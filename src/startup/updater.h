#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace wf {

// The program file of this platform's build and the updater beside it in the
// install folder; the hand-over file the updater reads.
constexpr const char* ProgramFileName = "wrenfield";
constexpr const char* UpdaterFileName = "VovodoDozoraz";
constexpr const char* NewUpdateStringName = "NewUpdateString";
// The checksum published beside a program file on the server: its SHA-256 in hex
// as the first word of the file, the way sha256sum writes it.
constexpr const char* ChecksumSuffix = ".sha256";

// Whether a program file matches the checksum published beside it.
enum class ChecksumVerdict { Matches, Missing, Mismatch };
// `content` receives the bytes that were checked, so a caller can write exactly those.
ChecksumVerdict CheckPublishedChecksum(const QString& programFile, QByteArray* content = nullptr);
// The lower-case hex SHA-256 of the bytes.
QByteArray Sha256Hex(const QByteArray& bytes);

// The two lines of NewUpdateString: the program to be replaced and the newer one.
QByteArray NewUpdateStringText(const QString& ownProgram, const QString& newerProgram);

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
