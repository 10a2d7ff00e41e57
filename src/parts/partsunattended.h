#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace wf {

class Station;

// What brings the windows over the parts files in step after a purge, given the
// requests PrtsRqst now holds; what they would tell is added to the messages.
using PartsWindowsInStep = std::function<void(qint64 requestCount, QStringList& messages)>;

// The "PartsProcess" step of the nightly auto-archive, with nobody at the screen: the
// purge asks nothing and shows nothing. `requestEditsPending`: the request window holds
// an entry being edited, which the purge's renumbering would drop; the purge then waits
// for the next run. `windowsInStep`, when set, follows a purge that was done. What the
// run's report is to say comes back, a line for each message ending in CR LF.
QString PurgePartsUnattended(Station& station, bool requestEditsPending, const PartsWindowsInStep& windowsInStep = {});

} // namespace wf
