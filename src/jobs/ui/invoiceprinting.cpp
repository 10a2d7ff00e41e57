#include "jobs/ui/invoiceprinting.h"

#include "core/errors.h"
#include "core/filenames.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/dialogs.h"
#include "jobs/jobtextprint.h"
#include "platform/canvas.h"
#include "core/printerror.h"
#include "shell/ui/frmsetprinter.h"

namespace wf {

bool PrintInvoice(Station& station, const InvoiceCaller& callingForm, const JobPrintSource& source,
                  const JobPrintSettings& settings)
{
    const QString layoutPath = station.paths.InvoiceLayoutPath;
    if (layoutPath.isEmpty() || !fileExists(layoutPath)) {
        const bool whileCreatingJob = callingForm.jobCreationWindow && !callingForm.optPrintOnly;
        station.env.dialogs->tell(MissingInvoiceLayoutText(layoutPath, whileCreatingJob));
        return false;
    }

    // A file the gathering could not read is told here, where the print was asked
    // for; nothing is printed then.
    JobPrintData data;
    try {
        data = GatherJobPrintData(station, source, settings);
    } catch (const FileError& error) {
        station.env.dialogs->tell(
            procedureErrorText(QStringLiteral("PrintInvoice"), 2, error.number(), error.description()));
        return false;
    }
    const QString context = InvoicePrintContext(callingForm);
    if (EqualsNoCase(GetPrinter(station, context, context, false, false), QStringLiteral("Abort")))
        return false;

    // The layout is read at every print, and its header says whether the location
    // goes first before the values are listed: taken from the header of this very
    // print, so the first invoice after the option changed is not in the old order.
    const InvoicePrintLayout reading = ReadInvoicePrintLayout(resolveCaseInsensitive(layoutPath), callingForm);
    if (!reading.layout) {
        station.env.dialogs->tell(reading.failure);
        return false;
    }
    const InvoiceBoxValues values = ListInvoiceBoxValues(data, reading.LocationFirstOption());
    return PrintGraphicInvoice(station, values, *reading.layout, callingForm);
}

void PrintJobDescription(Station& station, const QString& printerContext, const QString& documentName,
                         const JobPrintSource& source, const JobPrintSettings& settings, const QString& heading)
{
    if (GetPrinter(station, printerContext, QStringLiteral("Print Job Description"), false, false) ==
        QLatin1String("Abort"))
        return;
    std::unique_ptr<Canvas> canvas = StartChosenPrinterDocument(station, documentName);
    if (!canvas)
        return;
    PrintJobRecordText(station, *canvas, source, settings, heading);
    EndPrintDocument(*canvas, *station.env.dialogs);
}

} // namespace wf
