#pragma once

#include <QString>

namespace wf {

class Station;

// The filter of a file box as the callers write it, pairs of description and pattern
// separated by "|" ("Text Files (*.txt; .doc)|*.txt;*.doc|Any files (*.*)|*.*"), in the
// form the file boxes take ("Text Files (*.txt *.doc);;Any files (*.*)"). A description's
// own bracketed part is replaced by the patterns of its pair.
QString FileBoxFilter(const QString& pairs);

// The location file's line for a chosen file: its full path in double quotes.
QString LocationLine(const QString& chosenName);
// The remembered name of a location file's first line: the text between its quotes, or
// for an unquoted line the text before its first comma, blanks trimmed.
QString RememberedName(const QString& firstLine);

// Lets the user pick a file to read (forInput nonzero: the Open box) or to write (0: the
// Save As box) and opens it on fileNumber, which must be free. The box starts at the file
// chosen last time for this kind of file, as remembered in locationFile (a file of the
// station's local data folder), or at defaultName when nothing usable is remembered; its
// folder gone, the box starts at defaultName in the local data folder.
//
// A chosen output file that exists is replaced only after asking: "replace?" with Yes, No
// (choose again) and Cancel, or, with appendAllowed, the option to add to it instead, which
// sets append true (replacing sets it false; it is left alone otherwise). The location file
// is rewritten with the choice before the chosen file is opened.
//
// True when fileNumber is open on chosenName: for reading, for appending, or emptied for
// writing from the start; the caller uses and closes it. False when the user cancelled or
// a failure was reported; fileNumber is then free.
bool ChooseAndOpenFile(Station& station, const QString& locationFile, const QString& defaultName,
                       const QString& filter, bool appendAllowed, int fileNumber, QString& chosenName, bool& append,
                       int forInput);

} // namespace wf
