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

// Puts the trimmed, upper-cased text into the box, after its own text and "/" when
// it holds some.
void AppendUpperCaseEntry(TextBox& box, const QString& text);

// The description's line rules, run on a change of box 13.
void ApplyDescriptionLineRules(frmCallSheet& window);

} // namespace wf
