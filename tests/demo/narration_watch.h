#pragma once

#include "support/pictures.h"
#include "support/sample_program.h"

#include "demo/tourframe.h"
#include "program/ui/maintimers.h"
#include "platform/ui/form.h"
#include "shell/ui/frmnarrate.h"
#include "shell/ui/mainwindow.h"

#include <QDir>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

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

// The program as the demonstration's start leaves it, for scenes run alone: running at
// the fastest pace with no stop asked, both main timers off, the job-source survey on
// and the narration window loaded.
inline void AsTheDemonstrationRuns(SampleProgram& p)
{
    MainWindowValues& v = p.window->values;
    v.DemoRunning = true;
    v.DemoStopRequested = false;
    v.DemoPaceFactor = 12.0f;
    p.timers->setEnabled(MainTimers::Timer1, false);
    p.timers->setEnabled(MainTimers::Timer2, false);
    p.station->net.SourceSurveyOn = true;
    NarrateWindow(*p.window, *p.station);
}

// Runs tour steps alone, as one cycle of their own on the program's windows, with the
// viewer watching the bar (and `watch` looking on at every tick), and ends after them:
// `atEnd` runs as the tour's end, whether after the last step or at a stop. Returns
// the steps passed over.
inline std::vector<PassedStep> RunScenesAlone(SampleProgram& p, NarrationWatch& narration,
                                              std::vector<TourStep> steps, const QString& stopAt,
                                              const std::function<void()>& watch,
                                              const std::function<void()>& atEnd)
{
    MainWindowValues& v = p.window->values;
    steps.push_back(TourDo(QStringLiteral("the end of the scenes"), [&v] { v.DemoStopRequested = true; }));
    steps.push_back(TourCheckpoint());
    narration.stopAt(stopAt);
    p.ticks.onTick = [&narration, watch](qint64) {
        if (watch)
            watch();
        narration.look();
    };
    TourFrame::Hooks hooks;
    hooks.stopRequested = [&v] { return v.DemoStopRequested; };
    hooks.endDemo = atEnd;
    TourFrame tour(std::move(steps), std::move(hooks));
    tour.run();
    p.ticks.onTick = nullptr;
    v.DemoStopRequested = false;
    SampleProgram::settle();
    return tour.passedOverIn(1);
}

// The moments of a tour its watch looks for: each name noted the first time its
// condition holds and, when pictures are taken, a picture of the main window by that name.
class TourMoments {
public:
    TourMoments(SampleProgram& p, bool takePictures) : p_(p), takePictures_(takePictures) {}

    void look(const QString& name, bool when)
    {
        if (!when || seen_.contains(name))
            return;
        seen_ << name;
        if (takePictures_) {
            QTest::qWait(150);
            savePicture(*p_.window, name + QStringLiteral(".png"));
        }
    }

    // The names in the order their moments came.
    const QStringList& seen() const { return seen_; }

private:
    SampleProgram& p_;
    bool takePictures_;
    QStringList seen_;
};

} // namespace wf::test
