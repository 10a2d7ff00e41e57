#pragma once

#include "jobs/partlabels.h"

class QObject;

namespace wf {

class Station;

// Prints the labels on the printer the user chooses for "PrintLabelsForParts", one
// label a page, asking afterwards whether the printout is okay (No prints them all
// again; a printer that failed offers to try again), or writes them to the label
// file (WritePartLabelFile) when the user chooses a file. The questions belong to
// callingForm. Every list must hold at least count elements.
void PrintPartLabels(Station& station, QObject* callingForm, qint16 count, const PartLabelArrays& labels,
                     const DisguiseDraw& draw = {});

} // namespace wf
