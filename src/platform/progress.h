#pragma once

#include <QString>

namespace wf {

// The percent gauge that long work (sorts, index rebuilds, conversions) keeps up to
// date from logic code. The program's gauge is the progress window; the tests' gauge
// records every caption and value. The working routine shows it, sets the caption to
// the stage of the work and the value to the percent done, and hides it at the end.
class ProgressGauge {
public:
    virtual ~ProgressGauge() = default;
    // Shows the gauge (without blocking other windows) with this caption and value 0.
    virtual void show(const QString& caption) = 0;
    virtual void setCaption(const QString& caption) = 0;
    // Sets the percent done, 0 to 100. A change of the value lets pending events run,
    // so the window repaints while the caller works.
    virtual void setValue(int percent) = 0;
    virtual void hide() = 0;
};

} // namespace wf
