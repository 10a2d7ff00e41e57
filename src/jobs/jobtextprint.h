#pragma once

#include "jobs/jobprintdata.h"

#include <QString>
#include <QtGlobal>

namespace wf {

class Canvas;
class DialogHost;
class Station;

// The plain job text: one job as a fixed-pitch report under a heading the caller
// chooses, and the two line routines it is built from.

// What the page foot and the department line read of the settings.
struct JobTextBusiness {
    QString BusinessName;
    QString BusinessAddress;
    QString BusinessCityState;
    QString BusinessTelephone;
    QString BusinessTelephone2;
    bool Departmentalize = false;
};
JobTextBusiness JobTextBusinessOf(const Station& station);

// The printed line texts built from the job's values.
struct JobTextLines {
    QString Appointment;     // with " (originally)" when the history shows a rescheduling
    QString ItemTypeLine;    // "Item(s) Type: " ...
    QString ItemMakeLine;    // "Item(s) Make: " ...
    QString DepartmentLine;  // empty when nothing to print
    QString PurchaseOrderLine;
    QString HistoryHeading;  // "History:" or "History to date:"
    bool HasLocation = false;
};
JobTextLines BuildJobTextLines(const JobPrintData& data, bool departmentalize);

// The number of lines of one wrapped text after which the runaway question comes.
constexpr int WrappedTextLineLimit = 400;

// Prints the text trimmed, in lines of at most `width` characters starting at
// character `column`: a CR LF within the first `width` characters ends a line,
// otherwise a line breaks after its last blank at or before `width`, or after
// `width` characters when it has none. An empty text prints one empty line. Beyond
// WrappedTextLineLimit lines the user is asked whether to go on; Terminate stops.
// A line below the page's foot continues on a new page.
void PrintWrappedText(Canvas& canvas, DialogHost& dialogs, const QString& text, int width, int column);

// Prints the trimmed text so that its last character stands in column width - 1 of
// the current line (column 1 when it would start before it; the next line when the
// position is already past its start) and leaves the position after it. Returns an
// empty text so that a caller can place the call inside a printed line.
QString PrintRightAligned(qint16 width, const QString& text, Canvas& target);

// Prints the job text of already gathered values at the canvas's current position:
// Courier New, the origin 500 twips in, the 18-point bold title (a CR LF in it gives
// two lines), the job's blocks and history, and the 8-point foot of the business
// lines 2400 twips above the page's bottom (on a new page when the history already
// reaches below that). Neither starts nor ends the document.
void PrintJobText(Canvas& canvas, DialogHost& dialogs, const JobPrintData& data, const QString& title,
                  const JobTextBusiness& business);

// Gathers the source's values and prints its job text on the canvas. A data file the
// gathering cannot read is told, and nothing is printed; false then.
bool PrintJobRecordText(Station& station, Canvas& canvas, const JobPrintSource& source,
                        const JobPrintSettings& settings, const QString& title);

} // namespace wf
