#pragma once

class QPlainTextEdit;
class QString;

namespace wf {

class CallsheetWindowSet;
class TextBox;
class frmCallSheet;

// Typing a call into the call sheet windows: the boxes' change, focus, key and
// key-press reactions, moves between boxes, the description's two lines, the
// searches that typing starts, and the program's own upper-case and overtype states.
void InstallCallsheetTyping(CallsheetWindowSet& windows);

// The window's key-press filter: Ctrl-Enter and Ctrl-Backspace type nothing, Enter
// becomes the Enter marker, letters are upper-cased while the upper-case state is
// on, and a printable character typed into a full box overtypes.
void FilterCallsheetKeyPress(frmCallSheet& window, int& KeyAscii);
// A character typed into a sheet that is not editable at this desk (the keyboard
// is then on its more-info button) goes into no box: it beeps, and the status line
// says whose sheet it is, once for each sheet. True when the key was so refused.
bool RefuseKeyOnSheetNotEditable(frmCallSheet& window, int KeyAscii);
// The status line's notice of a sheet that is not editable here: the sheet (0 for an
// unassigned window), the desk caption of another desk ("Bob's", empty when the
// sheet is this desk's) and the sheet's status code.
QString NotEditableSheetNotice(int sheetNumber, const QString& otherDesk, const QString& statusCode);

// Puts the trimmed, upper-cased text into the box, after its own text and "/" when
// it holds some.
void AppendUpperCaseEntry(TextBox& box, const QString& text);

// The description's line rules, run on a change of box 13.
void ApplyDescriptionLineRules(frmCallSheet& window);

} // namespace wf
