#pragma once

#include <QString>

namespace wf {

// The link text that ties a call sheet or a job to a unit of the unit database:
// "[UIS # " + the unit number + "]". It stands in a make box in place of the make.

// "[UIS # 57]" for unit 57: plain decimal digits, no leading zeros, no blanks.
QString MakeUisLink(qint32 unitID);

// The unit number a link text names, 0 when there is none. The text is trimmed; the
// part between its first "[" and the first "]" from the fifth character on must begin
// with "UIS #" exactly (upper case, one blank), and its last word is the number,
// rounded to a whole number. Anything unreadable gives 0, never an error.
qint32 ExtractUisNumber(const QString& text);

} // namespace wf
