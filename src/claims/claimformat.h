#pragma once

#include "platform/dialogs.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace wf {

class ProgramClock;

// The field formatters of the claim files: each takes the texts of the form's boxes
// by value and gives the characters of one fixed-width field, so every claim writer
// builds its records from the same rules and tests call them without a window.
//
// Amounts ("1,250.00") are read whole, thousands separators and "$" dropped first;
// counts and minutes read the number a text begins with, which a separator ends.

// What a formatter or writer has to tell the user (a date that is not one, a value too
// wide for its field, a warning of the writer). Nothing stops the writing: the window
// shows the notes in order and writes the records as built.
struct ClaimNote {
    QString text;
    Icon icon = Icon::None;
    QString title;
    bool operator==(const ClaimNote&) const = default;
};
using ClaimNotes = std::vector<ClaimNote>;

// The boxes of a claim form as the claim writers read them, by their index in each
// array of the form; a box the form does not have is missing from its map.
struct ClaimFormBoxes {
    std::map<int, QString> plain;  // txtBox
    std::map<int, QString> multi;  // txtMulti, line breaks as typed
    std::map<int, QString> parts;  // txtParts: row r of column c is 7c + r
    std::map<int, bool> checks;    // chkType, ticked
    std::array<QString, 3> extras; // the window's own boxes: distributor's account, dealer's account, mileage
    std::map<QString, int> tagged; // the plain box bearing each tag the writers read ("TtldLabor")
};

// A claim as its writer built it: the records, each one line without its line end, and
// what the user is to be told, in order.
struct ClaimWriting {
    QStringList lines;
    ClaimNotes notes;
};

// The boxes a writer reads: plain, multi-line and check boxes by index, the seven rows
// of the named parts columns and the plain boxes found by tag.
struct ClaimBoxesRead {
    std::vector<int> plain;
    std::vector<int> multi;
    std::vector<int> checks;
    std::vector<int> partsColumns;
    std::vector<QString> tags;
};
// The first box of `read` that the form lacks, by its name ("txtBox(44)", "the box
// tagged \"TtldLabor\""); empty when the form has them all.
QString MissingClaimBox(const ClaimFormBoxes& boxes, const ClaimBoxesRead& read);
// What the user is told when a form lacks a box the claim needs.
QString MissingClaimBoxText(const QString& box);

// A box's text by its index; empty for a box the form lacks.
QString ClaimBoxText(const std::map<int, QString>& boxes, int index);
// The text of the plain box bearing a tag; empty when no box bears it.
QString TaggedClaimBoxText(const ClaimFormBoxes& boxes, const QString& tag);
// Every text of the boxes as one line of single-byte characters: line breaks and tabs
// blanks (OneLineText), every character without a CP1252 byte a "?", so that a field
// padded to its width is as many bytes in the claim file.
ClaimFormBoxes OneLineClaimBoxes(ClaimFormBoxes boxes);

inline const QString DateNotConvertedText = QStringLiteral("Unable to convert some date text to the proper format");
inline const QString ValueDoesNotFitText = QStringLiteral("Could not fit a value into the maximum allowed space.");

// A text as one line of a record: every CR, LF and TAB a blank (a CR LF pair one
// blank), so no field breaks its record or shifts the fields behind it.
QString OneLineText(QString text);

// The number a text begins with: blanks, tabs and line feeds skipped wherever they
// stand, a sign, digits with one decimal point and an exponent; 0 when none. A comma
// ends the number.
double ClaimLeadingNumber(const QString& text);
// An amount as the form shows it: thousands separators and "$" dropped, then read as
// above ("1,250.00" is 1250).
double ClaimAmount(const QString& text);

// The time-spent text ("1:30", "01:30", "0130") as minutes: the number of its first two
// characters times 60 plus that of its last two ("90"); an empty text gives "0".
QString CMnts(const QString& timeSpent);
// The leading number in its shortest decimal form behind eight zeros, the rightmost
// `width` characters kept: "2" at width 3 is "002", "12.5" is "2.5".
QString FrmtNmbr(const QString& text, int width);
// Starts the line being built afresh (start true) or adds the text to it.
void MakeString(QString& transmitLine, const QString& text, bool start);
// Each text cut or blank-padded to its width (PadToLength) and added to the line in
// order, the first starting it afresh when `start` is set.
void MakeFields(QString& transmitLine, std::span<const QString> texts, std::span<const int> widths, bool start);
// The manufacturer's code of a make: "I550" for "WHIR...", "I401" for "FRIG..." (any
// case), else the make's first four characters.
QString MfrEiaNmbr(const QString& make);
// A dealer line "name, city, state" as 30, 15 and 2 characters padded or cut.
QString MkDlrStrng(const QString& dealer);
// The "A" or "P" of a visit's start and end. Both texts must be clock times ("8:30");
// otherwise the marks keep what they held. A start from 7:00 to before noon is "A", an
// end from 8:00 to before noon; an end earlier in the day than the start is "P".
void GetAmPmForTimePair(const QString& start, const QString& end, QString& startMark, QString& endMark);
// A date text as "mmddyy"; a text that is not a date (an empty one included) is noted
// and gives "000000".
QString DtFrmt(const QString& date, const ProgramClock& clock, ClaimNotes& notes);
// A value in exactly `width` characters: with 0 decimals its whole part rounded down,
// otherwise its digits without the decimal point (hundredths for "45.50"); zeros put in
// front (a minus sign stays behind them). Not a number: all zeros. Too wide: the
// leftmost `width` characters, noted.
QString NFrmt(const QString& value, int width, int decimals, ClaimNotes& notes);
// The two-character warranty code from check boxes 2 and 3 and the parts and labour
// totals: "05", "04", then "01" labour only, "02" parts only, "03" otherwise.
QString WarrantyType(bool check2, bool check3, const QString& partsTotal, const QString& laborTotal);
// An amount rounded to cents (halves away from zero) as digits without the point, at
// least seven with a sign's place ("0001250" for 12.5, "-0000500" for -5), zeros put in
// front and the rightmost `width` characters kept (0 means 8).
QString FrmtMny(const QString& amount, int width);

// A visit's time as the claim writes it: a clock time "h:mm" or a bare hour ("8" is
// 8:00), from 1:00 to 23:59. None for anything else ("8:75", "5pm", "").
struct VisitClock {
    int hour = 0;
    int minute = 0;
};
std::optional<VisitClock> ReadVisitTime(const QString& text);

// The work-time check of the Transmit command: a visit whose start box, trimmed, holds
// text needs a start and an end that are times of day and read as visit times.
bool VisitTimesAreValid(const QString& start, const QString& end);
inline const QString InvalidWorkTimesText =
    QStringLiteral("Sorry, some of the work times that you've entered are not valid.");

} // namespace wf
