#pragma once

#include "core/catalogue.h"
#include "core/errors.h"

#include <functional>
#include <utility>

namespace wf {

// A data file open for a scope and closed at its end, unless the station had it
// open already (then it stays open).
class OpenForScope {
public:
    template <typename Open, typename Close>
    OpenForScope(Catalogue& files, int number, Open open, Close close)
        : close_(std::move(close)), opened_(!files.isOpen(number))
    {
        if (opened_)
            open();
    }
    ~OpenForScope() { closeNow(); }
    // Closes the file before the scope ends (a file about to be replaced whole).
    void closeNow()
    {
        if (!opened_)
            return;
        opened_ = false;
        try {
            close_();
        } catch (const FileError&) {
        }
    }
    OpenForScope(const OpenForScope&) = delete;
    OpenForScope& operator=(const OpenForScope&) = delete;

private:
    std::function<void()> close_;
    bool opened_;
};

} // namespace wf
