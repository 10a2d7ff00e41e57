#pragma once

#include <QString>

namespace wf {

class Canvas;
class DialogHost;

// The message shown when a printer refused the graphic print instructions.
QString GraphicPrintErrorText();
// Shows that message; the caller decides whether to go on.
void ReportGraphicPrintError(DialogHost& dialogs);
// Ends a print document; when it could not be finished the user is told with the
// message above, never left to believe it printed. True when it was finished.
bool EndPrintDocument(Canvas& canvas, DialogHost& dialogs);

} // namespace wf
