#pragma once

#include "claims/claimformat.h"

namespace wf {

class ProgramClock;

// The first box the second processor's writer reads that the form lacks, by its name;
// empty when the form has them all.
QString MissingServiceBenchClaimBox(const ClaimFormBoxes& boxes);

// The second processor's claim from the form's boxes: one line of exactly 2396
// single-byte characters (the claim and customer, twenty part slots, the free texts,
// the first visit and the amounts). Rows 0 to 6 of the parts table give slots 0 to 6,
// filled or not; slots 7 to 19 are empty. Dates are mm/dd/yyyy; a date box that is not
// a date is written as typed, cut to its field. A box the form lacks reads as empty.
ClaimWriting WriteServiceBenchClaim(ClaimFormBoxes boxes, const ProgramClock& clock);

} // namespace wf
