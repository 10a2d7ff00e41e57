#pragma once

#include "callsheets/quickentries.h"

#include <QString>

#include <array>

namespace wf {

class DialogHost;

// How an inserted text is merged with what a call sheet box holds.
namespace insertkinds {
constexpr qint16 WriteOver = 1;    // the new text
constexpr qint16 LineBased = 11;   // the new text unless it is blank, else the existing one
constexpr qint16 Woven = 111;      // the new text written over the existing one character by character
} // namespace insertkinds

// The merged text, trailing blanks removed, except that a woven insertion of a blank
// new text gives the existing text untouched. In a woven insertion the existing text
// shows through the new text's blanks: through its leading blanks up to one blank
// before its first word, and through every run of blanks inside or after it except the
// run's first blank ("AB   CD" over "1234567" gives "AB 45CD"). Any other kind is
// told to the user and gives an empty text.
QString InsertKind(DialogHost& dialogs, const QString& newText, const QString& existing, qint16 kind);

// Whether a template's text would clash with what box `box` (0 to 9) holds: the template
// text is not blank and the box text is not its beginning (letter case ignored). For the
// location name (box 5) the template's text must also not begin with at least as many
// blanks as the box holds characters.
bool QuickEntryBoxConflicts(int box, const QString& templateText, const QString& boxText);

// What the user chose when a template clashed with the sheet.
enum class QuickEntryMerge { NoConflict, LineBased, Woven };

// The ten box texts after inserting the template: the name, address and city boxes
// woven (line-based when the user chose so), the telephones line-based in every case.
std::array<QString, QuickEntryRecord::BlockTextCount> MergeQuickEntry(
    DialogHost& dialogs, const QuickEntryRecord& record,
    const std::array<QString, QuickEntryRecord::BlockTextCount>& boxes, QuickEntryMerge merge);

} // namespace wf
