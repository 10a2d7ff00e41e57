/*
 * Prints part labels in a loop that ends when the user accepts the printout, gives up or chooses a
 * file. Each pass starts again at the printer choice and draws the full set on a new document, so
 * a retry can go to another printer.
 */
#include "jobs/ui/partlabelprinting.h"

#include "core/asking.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "shell/ui/frmsetprinter.h"

namespace wf {

namespace {

QString labelPrinterErrorText(const QString& description)
{
    return QStringLiteral("Wrenfield encountered a -") + description +
           QStringLiteral("- error while attempting to send data to your printer.  Do you wish to try printing "
                          "again?");
}

} // namespace

void PrintPartLabels(Station& station, QObject* callingForm, qint16 count, const PartLabelArrays& labels,
                     const DisguiseDraw& draw)
{
    DialogHost& dialogs = *station.env.dialogs;
    PrintService& printing = *station.env.printing;
    for (;;) {
        const QString choice = GetPrinter(station, QStringLiteral("PrintLabelsForParts"),
                                          QStringLiteral("Be sure the printer has Avery # 4013 labels loaded"), true,
                                          false);
        // Any answer other than Abort or PrintToFile goes on to print, on the service's current
        // printer and not on one named by the answer.
        if (EqualsNoCase(choice, QStringLiteral("Abort")))
            return;
        if (EqualsNoCase(choice, QStringLiteral("PrintToFile"))) {
            WritePartLabelFile(station, callingForm, count, labels, draw);
            return;
        }
        std::unique_ptr<Canvas> canvas =
            printing.startDocument(printing.currentPrinterName(), QStringLiteral("Part labels"), QString(),
                                   PageSetup{false, LabelPageWidth, LabelPageHeight});
        // Stays false both when no document could be started and when ending it fails, so one
        // question serves both.
        bool sent = false;
        if (canvas) {
            DrawPartLabels(*canvas, labels, count);
            sent = canvas->endDoc();
        }
        if (!sent) {
            if (dialogs.message(labelPrinterErrorText(QStringLiteral("Printer error")), Buttons::YesNoCancel) == Answer::Yes)
                continue;
            return;
        }
        // Answer 2 is the second choice, "No (try again)", and falls through to another pass; any
        // other answer ends.
        if (AskMultipleChoice(dialogs, QStringLiteral("Is the printout okay?|&Yes (proceed onward)|&No (try again)"),
                              callingForm) != 2)
            return;
    }
}

} // namespace wf
