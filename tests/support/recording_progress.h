#pragma once

#include "platform/progress.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace wf::test {

// A progress gauge that keeps everything it was told: every caption and every value
// in order, and whether it is showing.
class RecordingProgressGauge : public ProgressGauge {
public:
    void show(const QString& caption) override
    {
        showing = true;
        ++shows;
        captions.append(caption);
        value = 0;
    }
    void setCaption(const QString& caption) override { captions.append(caption); }
    void setValue(int percent) override
    {
        value = percent;
        values.append(percent);
    }
    void hide() override { showing = false; }

    void clear()
    {
        captions.clear();
        values.clear();
    }

    QStringList captions;
    QList<int> values;
    int value = 0;
    int shows = 0;
    bool showing = false;
};

} // namespace wf::test
