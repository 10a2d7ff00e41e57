#pragma once

#include "claims/claimformat.h"

#include <QString>

namespace wf {

class ProgramClock;

// The first box the first processor's writer reads that the form lacks, by its name
// ("txtBox(44)"); empty when the form has them all.
QString MissingMaytagClaimBox(const ClaimFormBoxes& boxes);
// The first processor's claim from the form's boxes: a header ("01"), the customer
// ("02"), the 50-character pieces of multi-line boxes 0 ("03") and 1 ("04"), a visit
// ("05") for each of the two visits with a start time (boxes 14/15, 17/18; both on the
// date of box 10 when there are two, a lone first visit on that of box 9) and a part
// ("06") for each row of the parts table with a quantity. Every line is exactly 200
// single-byte characters; a box the form lacks reads as empty. A diagnostic fee in
// box 32 is noted first: the claim carries none.
ClaimWriting WriteMaytagClaim(ClaimFormBoxes boxes, const ProgramClock& clock);

} // namespace wf
