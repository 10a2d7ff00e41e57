#pragma once

#include "schedule/schedulearchive.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace wf {

class Station;

// Puts a notice of the schedule archiving on a free call sheet and says whether it
// could. `afterPlacedNotice`: the notice before it in this run is on its sheet, unsaved.
// `told` takes what the call sheets would have shown on the way (a failed save of the
// notice before, say), which nobody is at the screen to read.
using NoticeSheetPlacer =
    std::function<bool(const NoticeSheetText& notice, bool afterPlacedNotice, QStringList& told)>;

// The schedule list's step of the nightly auto-archive, with nobody at the screen: the
// archiving asks nothing and shows nothing. What the run's report is to say comes
// back, each line ending in CR LF: the error that stopped the archiving, or what the
// call sheets told while a notice was placed and each notice no call sheet took, with
// its whole text (the lines it lists are gone from the list).
QString ArchiveScheduleListUnattended(Station& station, const NoticeSheetPlacer& placeNotice,
                                      const std::function<void()>& afterAppend = {});

} // namespace wf
