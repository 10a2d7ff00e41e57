#pragma once

#include <QString>

namespace wf {

class Station;

// The "A/R File" step of the nightly auto-archive, with nobody at the screen: the purge
// of settled receivables, asking nothing and showing nothing. `browserEditsPending`:
// the receivables browser holds edits not yet saved, which nobody is there to settle;
// the purge then waits for the next run rather than asking or dropping them. What the
// run's report is to say comes back (empty, or one line ending in CR LF): the purge
// left for the next run, or the error that stopped it with the file's name.
QString PurgeReceivablesUnattended(Station& station, bool browserEditsPending);

} // namespace wf
