#pragma once

#include "parts/partsordering.h"
#include "shell/partlabels.h"

#include <QList>
#include <QString>

namespace wf {

class Canvas;

// What the parts ordering window prints of its designated lines, without widgets: the
// inquiry sheet faxed to one supplier, and the labels of parts that arrived. Both take
// the lines as the edit row shows them (PartsRowTexts).

// The heading of an inquiry sheet: when it was made, for whom, and how to answer.
struct PartsFaxHeading {
    double moment = 0;  // stored date and time
    QString vendor;
    QString whom;       // no "Attn:" line when empty
    QString businessName;
    QString voiceTelephone;
    QString faxTelephone;
};

// The text of a box note between its first "[" and its first "]" when both are there in
// that order; empty otherwise.
QString FaxBracketNote(const QString& notes);

// The entries a page holds: 7 on the first (below the heading), 8 on each later one.
constexpr int FaxEntriesFirstPage = 7;

// Prints the sheet: the heading, then one framed entry a line, in the order given. The
// caller ends the document.
void DrawPartsFaxSheet(Canvas& canvas, const PartsFaxHeading& heading, const QList<PartsRowTexts>& entries);

// Told when the sheet could not be printed; the user then chooses again.
QString FaxSheetPrinterText();

// One parts-order label more in the fourteen lists: the supplier, the part number,
// "S/O, Job #" with the invoice of the reference, the description, make and item type,
// the received date, quantities "0" and "0", the wholesale price (the cost when it is
// not above 0) and the cost (the wholesale price when it is not above 0) as numbers, the
// sale price's text and no extra text.
void AppendPartsOrderLabel(PartLabelArrays& labels, const PartsRowTexts& row);

} // namespace wf
