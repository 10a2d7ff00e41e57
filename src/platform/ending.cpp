/*
 * Runs the registered closers in the order they were added, then ends through terminate().
 */
#include "platform/ending.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace wf {

int ProgramEnd::addCloser(std::function<void()> closer)
{
    const int handle = nextHandle_++;
    closers_.emplace_back(handle, std::move(closer));
    return handle;
}

void ProgramEnd::removeCloser(int handle)
{
    std::erase_if(closers_, [handle](const auto& entry) { return entry.first == handle; });
}

void ProgramEnd::endProgram(int exitCode)
{
    if (!ending_) {
        // Set while the closers run, so one that itself calls endProgram goes straight to
        // terminate() without running them again.
        ending_ = true;
        // A closer that fails must not keep the others from closing their files.
        auto closers = closers_;
        for (auto& [handle, closer] : closers) {
            try {
                closer();
            } catch (...) {
            }
        }
        ending_ = false;
    }
    terminate(exitCode);
    std::abort();
}

void ProcessEnd::terminate(int exitCode)
{
    // _Exit need not flush open streams, so buffered output is written out first.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

} // namespace wf
