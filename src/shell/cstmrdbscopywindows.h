#pragma once

#include <QString>

#include <functional>

namespace wf {

// What the copy of the customer database needs of the windows round it: the main
// window's notice bar and its flag that keeps this station's own archiving notice
// from suspending it. Each may be left empty (the tests, the auto-archive's run
// without a main window).
struct CstmrDbaseCopyWindows {
    std::function<void(const QString&)> showBanner;
    std::function<void()> removeBanner;
    std::function<void(bool)> setArchivingInProgress;
};

} // namespace wf
