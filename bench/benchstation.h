#pragma once

#include "core/station.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/ending.h"
#include "platform/environment.h"
#include "platform/ticks.h"

#include <QTemporaryDir>

#include <cstdio>

namespace wf::bench {

// The benches' dialog host: a message during a measured run would be a fault of the
// files, so each one is printed, counted and answered OK.
class CountingDialogs : public wf::DialogHost {
public:
    wf::DialogReply ask(const wf::DialogRequest& request) override
    {
        ++shown;
        std::fprintf(stderr, "dialog: %s\n", qPrintable(request.text));
        return {int(wf::Answer::Ok), {}, true};
    }
    int shown = 0;
};

// A station of the benches' own on a fresh temporary folder, its clock and ticks
// the program's.
struct BenchStation {
    QTemporaryDir folder;
    CountingDialogs dialogs;
    wf::ProgramClock clock;
    wf::ManualTickSource ticks{&clock};
    wf::ProcessEnd ending;
    wf::Environment env{&dialogs, &clock, &ticks, &ending, nullptr, nullptr};
    wf::Station station{env, wf::StationConfig{folder.path(), QString(), {}}};
};

} // namespace wf::bench
