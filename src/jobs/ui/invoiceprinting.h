#pragma once

#include "jobs/invoiceprint.h"
#include "jobs/jobprintdata.h"

namespace wf {

class Station;

// Prints a job's invoice in the graphic layout: nothing but the message when the
// station has no layout file; otherwise the job's values are gathered, the printer is
// asked for in the caller's printing context (Cancel prints nothing and leaves the
// layout unread), the layout is read afresh, its header deciding whether the
// location comes first, and the page is printed. A data file the gathering cannot
// read is told and prints nothing. True when the invoice was printed.
bool PrintInvoice(Station& station, const InvoiceCaller& callingForm, const JobPrintSource& source,
                  const JobPrintSettings& settings);

// Prints a job's description as text under the heading, one document on the printer
// asked for in the printing context ("Print Job Description"); Abort prints nothing.
void PrintJobDescription(Station& station, const QString& printerContext, const QString& documentName,
                         const JobPrintSource& source, const JobPrintSettings& settings, const QString& heading);

} // namespace wf
