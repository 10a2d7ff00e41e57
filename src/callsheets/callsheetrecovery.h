#pragma once

#include "files/callsheetfile.h"

#include <QString>

namespace wf {

class Station;

// Where an unsaved call sheet edit is kept when the program must end with the server
// gone: CllShtFl.Rcv in the local data folder, one call sheet slot.
QString CallsheetRecoveryPath(const Station& station);

// What the kept file holds, read back for this station's desk `ownDesk`.
struct KeptCallsheet {
    enum class State { None, Kept, Unusable };
    State state = State::None;
    CallsheetRecord record;
    // Unusable: why, in words for the clerk.
    QString fault;
};
// None when there is no kept file; Unusable when it is not one whole call sheet slot
// (its length, a damaged text) or the sheet is not one this desk could have been
// editing (another desk's, or not current).
KeptCallsheet ReadKeptCallsheet(const Station& station, qint16 ownDesk);
// Moves an unusable kept file aside, to CllShtFl.Rcv.Bad beside it (replacing an older
// one); returns that path, empty when it could not be moved.
QString SetKeptCallsheetAside(const Station& station);
// The kept edit is in the call sheet file: its kept copy goes.
void RemoveKeptCallsheet(const Station& station);

} // namespace wf
