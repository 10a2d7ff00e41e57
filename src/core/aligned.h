#pragma once

#include <QString>

namespace wf {

class Canvas;

// Prints the trimmed text on the current line of a printer page, PDF or drawing surface,
// placed by align (compared without case):
// - "r": ending at x;
// - "c" with x not 0: centred on x;
// - "c" with x = 0: centred on the target's width, the text counted 1.1 times its width;
// - anything else: starting at x.
// With endLine the line is ended afterwards; the vertical position is left alone otherwise,
// so successive calls build one row (a left column, a centred title, right-aligned amounts).
void PrintAligned(Canvas& target, const QString& text, int x, const QString& align, bool endLine);

// The character column at which to print a number so that its decimal point stands in
// column: column minus the position of the "." in the trimmed number; for a number without
// one, column minus its trimmed length minus 1.
int GetDecimalTab(int column, const QString& numberText);

// The folder part of a path, up to and including its last separator ("\" or "/"); empty
// for a path without one.
QString GetFolderOfPath(const QString& path);
// The path before its last separator; "Strng" for a path without one (callers open their
// file box there).
QString GetFolderBeforeLastBackslash(const QString& path);

} // namespace wf
