#pragma once

#include "core/records.h"
#include "files/jobrecord.h"
#include "files/salesjournal.h"

#include <QString>

#include <span>

namespace wf {

class Station;
struct ArSessionList;

// Recording a sales entry session: each pending line appended to SlsJrnl, with what
// the line implies elsewhere (the job's history line and status, the paid-to-date of
// the receivable of an abbreviated pay code 3 entry, the row of the text export
// SlsJrnl.str while divergent sales tax is allowed), then the receivables gathered
// for the session's billed lines.

// One position of the sales entry window's session table.
struct SalesSessionLine {
    qint64 recordNumber = 0;  // 0 or less: a blank position
    QString date;             // "mmddyy"
    QString technician;
    QString customerName;     // whole; the journal keeps its first 10 characters
    qint32 invoice = 0;
    Currency merchandise, parts, serviceCall, labour, total;
    qint16 payCode = 0;
    qint32 receivableRecord = 0;  // the ARFile record an abbreviated pay code 3 entry pays
    QString zipCode;
    bool archivedJob = false;
    // How far recording has carried the line (RecordingStage), so that a recording
    // tried again after a failure, or asked for twice, writes only what is left.
    int recordedStage = 0;
};

// The steps of recording one line, in their order.
enum RecordingStage : int {
    NotRecorded = 0,
    JournalWritten = 1,
    ExportWritten = 2,
    ReceivablePaid = 3,
    FullyRecorded = 4,  // the job's history line written (or none due)
};

// What recording is told of the session.
struct SalesRecordingContext {
    bool demoRunning = false;  // the demonstration: nothing is recorded
    // True when the user typed the lines; false under a driving window, which leaves
    // out the receivable's paid-to-date.
    bool userEntered = true;
    ArSessionList* receivables = nullptr;  // the receivables gathered for billed lines
    // How the job's history line is added: the sales window hands in the main window's,
    // which keeps the jobs window's edits; empty, it is added directly.
    JobHistoryAdder addHistory;
};

enum class SalesRecordingResult {
    Skipped,   // the demonstration runs: nothing written
    Recorded,  // every line and every gathered receivable written
    Stopped,   // a write failed and was told; what is left stays for the next try
};

// Records the pending lines in order, each step of a line once. A failed write is told
// with the file's name and stops; the lines' stages say what is left.
SalesRecordingResult RecordSalesEntries(Station& station, std::span<SalesSessionLine> pending,
                                        const SalesRecordingContext& context);

// The most pending lines a session holds.
constexpr int MaxPendingSalesLines = 241;

// The export: its path (the journal's with ".str" appended), its header line and one
// line's row (both without the line break).
QString SalesExportPath(const Station& station);
QString SalesExportHeader();
QString SalesExportRow(const SalesSessionLine& line, const QString& department);

// The line's department as the export names it: the invoice's code trimmed, "None Fnd"
// when it has none, "n/a" while sales are not departmentalized. The department files
// must be open while departmentalized.
QString SalesExportDepartment(Station& station, qint32 invoice);

// The entry a line is written as: texts cut to their widths, the amounts as Singles.
SalesJournalEntry SalesEntryOfLine(const SalesSessionLine& line);

// A currency amount as a bare decimal number: a period, no thousands separators, no
// trailing zeros ("10.8", "-5", "0").
QString PlainAmountText(Currency amount);

// The job's history line of a recorded completion (pay codes 1 and 2), the total in
// the currency format; empty for the other pay codes.
QString SalesHistoryText(const SalesSessionLine& line);

} // namespace wf
