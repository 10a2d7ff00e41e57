#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace wf {

class Station;

// The printer each printing context used last, kept in the station's local file
// "printers": one line a context, three quoted fields (context, device name or
// "PrintToFile", copies) separated by commas, CR LF at the end of every line, in
// the order the contexts were first recorded. Contexts compare exactly (case counts).
struct PrinterContextRecord {
    QString context;
    QString printer;
    QString copies;
    bool operator==(const PrinterContextRecord&) const = default;
};

// The file holds no more than this many contexts.
constexpr int MaxPrinterContexts = 40;

// Where the station keeps the file: in the local data folder when it is known, else
// in the install folder's "lcldata" folder when there is one, else beside the program.
QString PrinterContextFilePath(const Station& station);

// A failed reading of the file: the error number (0 for a copies field that is not a
// number), its description and the step reached (1 existence, 2 opening, 3 reading,
// 4 closing).
struct PrinterContextFault {
    int number = 0;
    QString description;
    int point = 0;
};

// What reading the file for one context found.
struct PrinterContextLookup {
    bool found = false;
    QString printer;
    QString copies;
    // Set when the reading failed; found may still be true when the context came
    // before the fault.
    bool faulty = false;
    PrinterContextFault fault;
};

// Looks the context up, reading the records in order until it is found. A record
// whose copies field is not numeric stops the reading as a fault; a file that is
// not there is no fault.
PrinterContextLookup FindPrinterContext(const QString& path, const QString& context);

// Every record of the file; false when the file cannot be read or a line is not three
// quoted fields. A missing file reads as empty.
bool ReadPrinterContexts(const QString& path, QList<PrinterContextRecord>& records);

// The records with the context's choice recorded: its own line updated in place, or a
// new line at the end, the earliest recorded contexts giving way so that no more than
// MaxPrinterContexts remain.
QList<PrinterContextRecord> WithPrinterContext(QList<PrinterContextRecord> records,
                                               const PrinterContextRecord& choice);

// The file's bytes for the records (CP1252). A double quote inside a field is doubled.
QByteArray EncodePrinterContexts(const QList<PrinterContextRecord>& records);

// The reading-fault message ("Encountered error # '...' printer/context file ...").
QString PrinterContextReadFaultText(const QString& path, const PrinterContextFault& fault);
// The message shown before a file that cannot be rewritten is deleted.
QString PrinterContextCorruptionText(const QString& path);

} // namespace wf
