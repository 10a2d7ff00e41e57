#pragma once

#include "claims/claimformat.h"

namespace wf {

class ProgramClock;

// The first box the third processor's writer reads that the form lacks, by its name;
// empty when the form has them all.
QString MissingKeyPrestigeClaimBox(const ClaimFormBoxes& boxes);

// A date box in seven characters: a century digit (0 for 19xx, 1 for 20xx) and yymmdd
// ("04/19/00" is "1000419"); seven blanks for a text that is not a date of those years.
QString CenturyDate(const QString& date, const ProgramClock& clock);

// The third processor's claim from the form's boxes: one line of exactly 3351
// single-byte characters, the claim part (1115 characters) and 26 part slots of 86.
// Rows 0 to 6 of the parts table give slots 0 to 6, filled or not; slots 7 to 25 are
// empty. A box the form lacks reads as empty.
ClaimWriting WriteKeyPrestigeClaim(ClaimFormBoxes boxes, const ProgramClock& clock);

} // namespace wf
