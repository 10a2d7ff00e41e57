#pragma once

#include "core/stationvalues.h"

#include <QString>

namespace wf {

class DialogHost;

// GracePeriodsList, the table the station keeps, is in core/stationvalues.h.

// Reads the office's GracePeriods file at `path`. Its ten lines give statuses 1 to 6,
// then Other, then statuses 7, 8 and 9; each the whole days of the line's number
// (2.9 gives 2). No file: the defaults, silently. A file of fewer lines, a line that is
// not a number or lies outside the 16-bit range, or a file that cannot be read: the
// user is told and every entry takes its default. A file out of reach (its folder or the
// server not answering) throws FileError: the caller keeps what it had and tells the error. A negative period is told with its
// line and that one entry takes its default.
GracePeriodsList LoadGracePeriods(const QString& path, DialogHost& dialogs);

// The message for a file that cannot be used.
QString GracePeriodsFaultText();

} // namespace wf
