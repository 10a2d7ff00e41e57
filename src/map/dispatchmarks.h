#pragma once

#include "map/dayroster.h"
#include "map/dayrosterload.h"
#include "map/mapdrawing.h"

#include <QString>

#include <functional>

namespace wf {

struct MapGeometry;
class Station;

// The three marks a dispatcher sets by hand on a job's list line.
enum class MarkToggle { Dispatched, Arrived, Reported };

// What a toggle does to a line's mark: the question asked first (0 none, 1..5) and
// the mark it then stores. Marks are compared without regard to letter case.
struct MarkTransition {
    int question = 0;
    QString mark;
};
MarkTransition MarkToggleTransition(MarkToggle toggle, const QString& mark);
// The text of question 1..5, asked with Yes, No and Cancel under MarkQuestionTitle().
QString MarkQuestion(int question);
QString MarkQuestionTitle();
QString ArrivalHistoryText();

struct MarkToggleResult {
    bool changed = false;   // the mark was set and the roster written back
    WriteBack writeBack;
    bool arrivalHistory = false;  // "Tech called in his arrival" was added
};

// Toggles the mark of list line `line` (1..LnQty): asks its question (only Yes goes on),
// beeps, stores the new mark, lets `showMark` draw it and writes the roster back. An
// arrival with ImmediatePostActionReports adds its history line once the write-back
// stored it. History lines go through `addHistory` when given (as WriteListBackToFile).
// A line without a job, or one outside the list, does nothing.
MarkToggleResult ToggleMark(Station& station, const MapGeometry& geometry, DayRoster& roster,
                            DayRosterState& state, MarkToggle toggle, int line,
                            const std::function<void(int line)>& showMark, const JobHistoryAdder& addHistory = {});
// Draws the mark of list line `line` at its mark place in the technician's colour
// (blanks over a cleared one) and repaints the markers.
void DrawListLineMark(MapSurface& surface, const DayRoster& roster, const RouteRGB& routeColours, int line);

QString InvalidInvoiceMessage();
QString JobNotFoundMessage();

} // namespace wf
