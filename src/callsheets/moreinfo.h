#pragma once

#include "callsheets/callsheetsave.h"
#include "files/invoicelayout.h"

#include <QString>

namespace wf {

class ProgramClock;
class Station;

// The more-info text of a call sheet or a job: the notes alone, or "[" + the notes
// printed on the invoice + "]" + the auxiliary notes, the printed part recognised
// only at the very start of the text.

// The notes box takes at most this many characters (a line break counts two).
constexpr int MoreInfoNotesMaxLength = 1704;
// A job keeps this much of the more-info text; job creation cuts the rest.
constexpr int JobMoreInfoLength = 558;

struct MoreInfoParts {
    QString toPrint;
    QString notes;
};

// Splits a text into its printed part and its notes. Without a printed part available
// (the invoice layout has no notes box), or when the text does not begin with "[",
// has no "]" after it or nothing between the two, the whole text is notes.
MoreInfoParts SplitMoreInfo(const QString& text, bool printedPartAvailable);

// The stamp a call sheet's notes get when the editor opens on them: a line break
// first when the notes are not blank, then "m/d/yy h:mm", a blank, the desk's
// initials and ": ".
QString CallsheetNotesStamp(const QString& notes, const ProgramClock& clock, const QString& stationInitials);

// The invoice's notes box as the notes editor measures it: its size in twips, and
// the font the invoice printing prints it in.
struct InvoiceNotesBoxSize {
    double Width = 0;   // 0 or less: the layout has no notes box
    double Height = 0;
    QString FontName;
    double FontSize = 0;  // 0: not given by the layout
};

// The notes box of this station's invoice layout file, read quietly: start-up has
// told the user already of a file that cannot be read.
InvoiceNotesBoxSize ReadInvoiceNotesBox(const Station& station);

// How many lines of the notes font fit into 95 % of the box's height: 1 when two
// lines are already too tall, at most 50.
int InvoiceNotesLinesThatFit(double lineHeight, double boxHeight);
// The space of the invoice's notes box: 0.8 x its width x the lines that fit, to the
// nearest whole number.
qint32 InvoiceNotesPrintCapacity(double boxWidth, int linesThatFit);
// "You've used " + the whole percent of the capacity the width fills + " % of the
// space allocated for printing this item to your invoice"; without the number when
// there is no capacity to divide by.
QString PercentUsedCaption(double textWidth, qint32 printCapacity);

// The room a call sheet's slot leaves for more: what its record, with this
// more-info text, leaves of the 2192 bytes (negative when it would not fit).
int CallsheetSlotRoomLeft(CallsheetWindowContent content, const QString& moreInfo);

} // namespace wf
