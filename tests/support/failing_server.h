#pragma once

#include "core/filefaults.h"

#include <QString>

#include <cerrno>
#include <functional>

namespace wf::test {

// A file server that stops answering: while `down` is set, every call of the file layer
// under `folder` fails with `errnoValue`, on files already open as on new ones, and a
// plain existence test says no. `downFor` is the rule for a single call instead, when a
// test needs the outage to start between two writes of one operation.
struct FailingServer {
    explicit FailingServer(const QString& folder, int errnoValue = EIO)
    {
        setFileFaultHook([this, under = folder, errnoValue](FileCall call, const QString& path) {
            const bool inside = path.startsWith(under, Qt::CaseInsensitive);
            const bool failing = downFor ? downFor(call, path) : down;
            return inside && failing ? errnoValue : 0;
        });
    }
    ~FailingServer() { setFileFaultHook(nullptr); }
    FailingServer(const FailingServer&) = delete;
    FailingServer& operator=(const FailingServer&) = delete;

    bool down = false;
    std::function<bool(FileCall, const QString&)> downFor;
};

} // namespace wf::test
