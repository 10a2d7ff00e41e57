#pragma once

#include "claims/claimformat.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>

namespace wf {

class ProgramClock;

// The boxes of a claim form as the claim writers read them, by their index in each
// array of the form; a box the form does not have is missing from its map.
struct ClaimFormBoxes {
    std::map<int, QString> plain;  // txtBox
    std::map<int, QString> multi;  // txtMulti, line breaks as typed
    std::map<int, QString> parts;  // txtParts: row r of column c is 7c + r
    std::map<int, bool> checks;    // chkType, ticked
    std::array<QString, 3> extras; // the window's own boxes: distributor's account, dealer's account, mileage
};

// A claim as its writer built it: the records, each one line without its line end, and
// what the user is to be told, in order.
struct ClaimWriting {
    QStringList lines;
    ClaimNotes notes;
};

// The first box the first processor's writer reads that the form lacks, by its name
// ("txtBox(44)"); empty when the form has them all.
QString MissingMaytagClaimBox(const ClaimFormBoxes& boxes);
// What the user is told when a form lacks a box the claim needs.
QString MissingClaimBoxText(const QString& box);

// The first processor's claim from the form's boxes: a header ("01"), the customer
// ("02"), the 50-character pieces of multi-line boxes 0 ("03") and 1 ("04"), a visit
// ("05") for each of the two visits with a start time (boxes 14/15 on the date of box
// 9, 17/18 on that of box 10) and a part ("06") for each row of the parts table with a
// quantity. Every line is exactly 200 single-byte characters; a box the form lacks
// reads as empty. A diagnostic fee in box 32 is noted first: the claim carries none.
ClaimWriting WriteMaytagClaim(ClaimFormBoxes boxes, const ProgramClock& clock);

} // namespace wf
