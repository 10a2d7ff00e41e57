/*
 * Keeps one wording for graphic print failures and tells it wherever a canvas refuses a font or
 * cannot finish a document. The false returned with it leaves the caller to stop or go on.
 */
#include "core/printerror.h"

#include "platform/canvas.h"
#include "platform/dialogs.h"

namespace wf {

QString GraphicPrintErrorText()
{
    return QStringLiteral(
        "Wrenfield has generated an error in attempting to send graphic print instructions to Windows.  The error "
        "may have resulted because you have a non-graphic capable printer driver designated from the Windows "
        "Control Panel.  Or it may be because your system is missing font information that is called for by this "
        "document.  At any rate, your printed result will likely be imperfect in consequence.");
}

void ReportGraphicPrintError(DialogHost& dialogs)
{
    dialogs.tell(GraphicPrintErrorText());
}

bool SetPrinterFont(Canvas& canvas, const CanvasFont& font, DialogHost& dialogs)
{
    // Asked before setFont, so that a refused font leaves the canvas unchanged and text printed
    // afterwards uses the earlier one.
    if (!canvas.acceptsFont(font)) {
        ReportGraphicPrintError(dialogs);
        return false;
    }
    canvas.setFont(font);
    return true;
}

bool EndPrintDocument(Canvas& canvas, DialogHost& dialogs)
{
    if (canvas.endDoc())
        return true;
    ReportGraphicPrintError(dialogs);
    return false;
}

} // namespace wf
