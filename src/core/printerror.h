#pragma once

#include <QString>

namespace wf {

class Canvas;
struct CanvasFont;
class DialogHost;

// The message shown when a printer refused the graphic print instructions.
QString GraphicPrintErrorText();
// Shows that message; the caller decides whether to go on.
void ReportGraphicPrintError(DialogHost& dialogs);
// Sets the font on the canvas when the device prints in it; a font the printer refuses
// is told with the message above and the canvas keeps the font it had. True when set.
bool SetPrinterFont(Canvas& canvas, const CanvasFont& font, DialogHost& dialogs);
// Ends a print document; when it could not be finished the user is told with the
// message above, never left to believe it printed. True when it was finished.
bool EndPrintDocument(Canvas& canvas, DialogHost& dialogs);

} // namespace wf
