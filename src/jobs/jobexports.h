#pragma once

#include "core/quotedvalues.h"
#include "jobs/jobprintdata.h"

#include <QString>
#include <QStringList>

namespace wf {

class Station;

// The 37 values of a job's data line, each already in its written form (quoted text,
// plain number or empty for no value).
QStringList JobInfoFields(Station& station, const JobPrintSource& job, const JobPrintSettings& settings);

// Writes the job (the caller's own copy of a JobsCurrent record or of an archived job)
// as one line of 37 fields to the file the user chooses: the save box starts at the file
// remembered in JobDesc.Loc, else JobInfo.Txt of the local data folder, and an
// existing file is replaced or added to, as the user answers. Nothing is written when
// the box is cancelled. True when the line was written; a failed write is told.
bool WriteJobInfo(Station& station, const JobPrintSource& job, const JobPrintSettings& settings);

// The same line appended to (append true) or replacing the given file, without asking.
// True when written; a failure is told with the file's name.
bool WriteJobInfoTo(Station& station, const JobPrintSource& job, const JobPrintSettings& settings,
                    const QString& targetFile, bool append);

// Writes the shown job's address block as one mail-merge row to the file the user
// chooses (MailItem.Loc, default MailItems.Doc), with the header row only on a new or
// replaced file. True when written.
bool WriteMailItem(Station& station, const JobRecord& job);
// The five quoted values of the job's mail-merge row: the location block when its
// address holds a "[" from the fifth character on, else the customer block.
QStringList MailItemRow(const JobRecord& job);

// Writes the web status report ReportsToWeb.Txt of the local data folder while the
// marker DoWebReports exists there. The report is built in a temporary file and put in
// place only when complete; a run that cannot read a file, or finds one busy, leaves
// the previous report. Shows no message. True when a new report was put in place.
bool WriteWebReports(Station& station);
// The whole report as written: the header, the sample row, a row per job with a map
// reference in an address (its first coming appointment from SchdList), then a row per
// call sheet with a map reference in its location address. Files are opened only when
// free at once; throws FileError when one is busy or cannot be read.
QByteArray WebReportContent(Station& station);

} // namespace wf
