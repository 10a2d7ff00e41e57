#pragma once

#include <QString>

#include <functional>
#include <stdexcept>
#include <vector>

namespace wf {

// Ending the program at once, as the data-file procedures do when going on would
// damage data. Every open data file is closed first (the catalogue registers its
// closer); then the process ends. Tests install TestProgramEnd, whose ending throws
// ProgramEnded so that the ending is observable and unwinds back to the test.
class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;

    // Returns a handle for removing the closer again.
    int addCloser(std::function<void()> closer);
    void removeCloser(int handle);

    [[noreturn]] void endProgram(int exitCode = 0);

protected:
    // Ends the process (or, in tests, throws). Must not return.
    virtual void terminate(int exitCode) = 0;

private:
    std::vector<std::pair<int, std::function<void()>>> closers_;
    int nextHandle_ = 1;
    bool ending_ = false;
};

// The program's own ending: closes, flushes and ends the process without running
// the destructors of windows that may be in the middle of an event.
class ProcessEnd : public ProgramEnd {
protected:
    void terminate(int exitCode) override;
};

struct ProgramEnded : std::runtime_error {
    explicit ProgramEnded(int code)
        : std::runtime_error("program ended")
        , exitCode(code)
    {
    }
    int exitCode;
};

class TestProgramEnd : public ProgramEnd {
public:
    int endings() const { return endings_; }

protected:
    void terminate(int exitCode) override
    {
        ++endings_;
        throw ProgramEnded(exitCode);
    }

private:
    int endings_ = 0;
};

} // namespace wf
