#pragma once

#include "platform/dialogs.h"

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

} // namespace wf::bench
