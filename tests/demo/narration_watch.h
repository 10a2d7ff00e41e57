#pragma once

#include "platform/ui/form.h"
#include "shell/ui/frmnarrate.h"

#include <QStringList>
#include <QTest>

#include <functional>

namespace wf::test {

// What a viewer of the narration bar sees, tick by tick: every new caption in order.
// At each new caption it runs `onCaption`, presses Escape twice (a stop asked for and
// withdrawn) when it is `withdrawAt`, and Escape once at the `stopTimes`-th showing of
// `stopCaption`.
struct NarrationWatch {
    QStringList captions;
    QString lastShown;
    QString stopCaption;
    int stopTimes = 1;
    int seen = 0;
    QString withdrawAt;
    std::function<void(const QString& caption)> onCaption;

    void stopAt(const QString& caption, int times = 1)
    {
        stopCaption = caption;
        stopTimes = times;
        seen = 0;
    }

    void clear()
    {
        captions.clear();
        lastShown.clear();
        seen = 0;
    }

    // Looks at the bar once; returns it when it shows a caption not seen just before.
    frmNarrate* look()
    {
        auto* bar = qobject_cast<frmNarrate*>(Form::findLoaded(QStringLiteral("frmNarrate")));
        if (!bar || !bar->isVisible() || bar->narration() == lastShown)
            return nullptr;
        lastShown = bar->narration();
        captions << lastShown;
        if (onCaption)
            onCaption(lastShown);
        if (!withdrawAt.isEmpty() && lastShown == withdrawAt) {
            QTest::keyClick(bar, Qt::Key_Escape);
            QTest::keyClick(bar, Qt::Key_Escape);
        }
        if (!stopCaption.isEmpty() && lastShown == stopCaption && ++seen == stopTimes)
            QTest::keyClick(bar, Qt::Key_Escape);
        return bar;
    }
};

} // namespace wf::test
