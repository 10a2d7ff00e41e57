#pragma once

#include "core/programversion.h"
#include "startup/archivingnotice.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace wf {

class DialogHost;
struct Environment;
class Station;

// ---- One copy of the program per machine --------------------------------------------

// Holds an open-file-description lock on a file in a folder of this machine for as
// long as the program runs. The system drops the lock when the process ends in any
// way, so a crashed copy never leaves a lock behind that refuses the next start.
class SingleInstanceLock {
public:
    SingleInstanceLock() = default;
    SingleInstanceLock(SingleInstanceLock&& other) noexcept;
    SingleInstanceLock& operator=(SingleInstanceLock&& other) noexcept;
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;
    ~SingleInstanceLock();

    // Takes the lock on "<folder>/Wrenfield.run"; nothing when another copy holds it
    // (or the file cannot be made).
    static std::optional<SingleInstanceLock> take(const QString& folder);

private:
    int fd_ = -1;
};

constexpr const char* SecondInstanceMessage = "There is already an instance of Wrenfield running on this machine.";

// ---- Program version and the data-version guard -------------------------------------

// ProgramVersion, RunningProgramVersion and ProgramVersionText: core/programversion.h.

// LastAppUsed as read: the three numbers, and whether a line was missing (a line
// that is there but not a number reads as 0 without complaint).
struct StoredDataVersion {
    ProgramVersion version;
    bool linesMissing = false;
};
// Nothing when the file does not exist. Throws FileError when it cannot be read.
std::optional<StoredDataVersion> ReadLastAppUsed(const QString& path);
// The three lines the file is rewritten with.
QByteArray LastAppUsedText(const ProgramVersion& version);

// Negative when a is older than b, 0 when equal, positive when newer: by major,
// then minor; revisions are not compared.
int CompareProgramVersions(const ProgramVersion& a, const ProgramVersion& b);

enum class DataVersionVerdict { Recorded, Unchanged, NewerData };
// The guard: newer data than this program warns and ends the program; older or no
// stored version rewrites LastAppUsed with the running version; equal writes
// nothing. A file with missing lines is told once (as the step's failure) and its
// missing numbers count as 0. Returns what was done (NewerData only in tests,
// where the ending returns by throwing).
DataVersionVerdict ApplyDataVersionGuard(Station& station, const ProgramVersion& running, const QString& step);

// ---- The sequence and its failure rule ----------------------------------------------

// One action of a numbered step. A failure that leaves an action (FileError or any
// other error; the ending of the program passes through) is reported with the
// step's number; in a fatal step the program then ends, otherwise the sequence goes
// on with the next action.
struct StartupAction {
    QString step;  // "1", "2", "2.5", ... as the messages quote it
    std::function<void()> run;
    bool fatal = false;
    // What follows the failure message of this action (the newer-program check's
    // second message), before the sequence goes on.
    std::function<void()> afterFailure;
};

QString StartupFailureText(int number, const QString& description, const QString& step);
constexpr const char* FatalStartupText = "This was fatal to startup.  Please inform Harnwick.";

// Runs the actions in order under the failure rule. The step being run is kept in
// `currentStep` for the actions that quote it.
void RunStartupActions(Environment& env, const std::vector<StartupAction>& actions, QString* currentStep = nullptr);

// Whether a program in this folder is the demonstration installation: a folder
// named WfDemo directly under a drive's root ("D:\WfDemo\") or directly under a
// folder a drive letter is mounted at.
bool IsDemoInstallFolder(const QString& installFolder, const QStringList& driveRoots);

} // namespace wf
