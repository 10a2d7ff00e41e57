/*
 * Finds, reads and encodes the station's file of printer choices, and builds the messages for its
 * faults. Lookup and full reading both go through walkRecords, which parses line by line and lets
 * a callback decide when to stop. To record a choice, a caller reads the list, passes it through
 * WithPrinterContext and encodes the result; nothing here writes or deletes the file.
 */
#include "shell/printercontext.h"

#include "core/errors.h"
#include "core/filenames.h"
#include "core/lines.h"
#include "core/numbers.h"
#include "core/station.h"
#include "platform/cp1252.h"

#include <QCoreApplication>

#include <functional>
#include <optional>

namespace wf {

namespace {

const QString FileName = QStringLiteral("printers");
const QString Quote = QStringLiteral("\"");
const QString DoubledQuote = QStringLiteral("\"\"");
const QString Delimiter = QStringLiteral("\",\"");

// One line cut into its three fields, or nothing when it is not three quoted fields.
// The context is the text up to the first delimiter and the copies the text behind
// the last one, so a device name may hold anything, delimiters included.
std::optional<PrinterContextRecord> parseRecord(const QString& line)
{
    // The length test matters for a line that is a single quote, which would pass as both its
    // start and its end.
    if (line.size() < 2 || !line.startsWith(Quote) || !line.endsWith(Quote))
        return std::nullopt;
    const QString inner = line.mid(1, line.size() - 2);
    // For "a","b","c" the inner text has its delimiters at 1 and 5, so the printer is the one
    // character from 4 and the copies start at 8. With only two fields both searches find the same
    // delimiter, and the line is rejected.
    const qsizetype first = inner.indexOf(Delimiter);
    const qsizetype last = inner.lastIndexOf(Delimiter);
    if (first < 0 || last <= first)
        return std::nullopt;
    PrinterContextRecord record;
    record.context = inner.left(first);
    record.context.replace(DoubledQuote, Quote);
    record.printer = inner.mid(first + Delimiter.size(), last - first - Delimiter.size());
    record.printer.replace(DoubledQuote, Quote);
    record.copies = inner.mid(last + Delimiter.size());
    return record;
}

// Reverses the undoubling in parseRecord: Laser "A" becomes "Laser ""A""".
QString quoted(QString field)
{
    field.replace(Quote, DoubledQuote);
    return Quote + field + Quote;
}

// Hands the file's records to `visit` in order until it answers true. False, with the
// fault and the step reached, when the file cannot be read or a line is not a record;
// a missing file has no records.
bool walkRecords(const QString& path, const std::function<bool(const PrinterContextRecord&)>& visit,
                 PrinterContextFault& fault)
{
    // Having no file is a normal state, so it counts as a successful reading with no records.
    if (!fileExists(path))
        return true;
    QByteArray content;
    try {
        content = readWholeFile(path);
    } catch (const FileError& error) {
        fault = {error.number(), error.description(), 2};
        return false;
    }
    TextFileLines lines(content, path);
    while (!lines.atEnd()) {
        const QString line = lines.readLine();
        // Blank lines are passed over and do not count as corruption.
        if (line.isEmpty())
            continue;
        const std::optional<PrinterContextRecord> record = parseRecord(line);
        if (!record) {
            // A malformed line is reported under the number for input past the end of the file, at
            // point 3; a file that cannot be read gives point 2.
            fault = {err::InputPastEndOfFile, errorDescription(err::InputPastEndOfFile), 3};
            return false;
        }
        if (visit(*record))
            break;
    }
    return true;
}

} // namespace

// A known local data folder is used without checking that it exists, whereas lcldata must exist to
// be chosen.
QString PrinterContextFilePath(const Station& station)
{
    const QString& local = station.folders.LocalDataFolder;
    if (!local.isEmpty())
        return findInFolder(withTrailingSlash(local), FileName);
    const QString& install = station.folders.InstallFolder;
    if (!install.isEmpty()) {
        const QString lcldata = findInFolder(withTrailingSlash(install), QStringLiteral("lcldata"));
        if (folderExists(lcldata))
            return findInFolder(withTrailingSlash(lcldata), FileName);
    }
    return findInFolder(withTrailingSlash(QCoreApplication::applicationDirPath()), FileName);
}

PrinterContextLookup FindPrinterContext(const QString& path, const QString& context)
{
    PrinterContextLookup result;
    bool notNumeric = false;
    const bool read = walkRecords(
        path,
        [&](const PrinterContextRecord& record) {
            // Tested before the context is compared, so a bad copies field in an earlier record of
            // another context also ends the lookup. Records after the match are never reached and
            // cannot cause a fault.
            if (!IsNumeric(record.copies)) {
                notNumeric = true;
                return true;
            }
            if (record.context != context)
                return false;
            result.found = true;
            result.printer = record.printer;
            result.copies = record.copies;
            return true;
        },
        result.fault);
    // Stopping the walk makes walkRecords answer true, as a match does, so the flag is what tells
    // this fault apart. Number 0 marks it as not being a file error.
    if (notNumeric)
        result.fault = {0, QString(), 3};
    result.faulty = !read || notNumeric;
    return result;
}

// On false, records keeps the lines read before the fault. Copies are not checked for being
// numeric here, and the fault's details are dropped.
bool ReadPrinterContexts(const QString& path, QList<PrinterContextRecord>& records)
{
    records.clear();
    PrinterContextFault fault;
    return walkRecords(
        path,
        [&records](const PrinterContextRecord& record) {
            records.append(record);
            return false;
        },
        fault);
}

QList<PrinterContextRecord> WithPrinterContext(QList<PrinterContextRecord> records,
                                               const PrinterContextRecord& choice)
{
    // Updating in place keeps the context's position, so reuse does not protect it from being
    // dropped: age counts from the first recording.
    for (PrinterContextRecord& record : records) {
        if (record.context == choice.context) {
            record = choice;
            return records;
        }
    }
    records.append(choice);
    // With 40 records already held, a new context makes 41 and the first is removed.
    while (records.size() > MaxPrinterContexts)
        records.removeFirst();
    return records;
}

// The last record ends in CR LF too, and an empty list gives no bytes.
QByteArray EncodePrinterContexts(const QList<PrinterContextRecord>& records)
{
    QString text;
    for (const PrinterContextRecord& record : records)
        text += quoted(record.context) + QLatin1Char(',') + quoted(record.printer) + QLatin1Char(',') +
                quoted(record.copies) + QStringLiteral("\r\n");
    return toCp1252(text);
}

// The point is the step stored in the fault, which tells a failed opening from a bad record.
QString PrinterContextReadFaultText(const QString& path, const PrinterContextFault& fault)
{
    return QStringLiteral("Encountered error # '") + QString::number(fault.number) + QStringLiteral("' (") +
           fault.description + QStringLiteral(") at point ") + QString::number(fault.point) +
           QStringLiteral(", while attempting to access your '") + path +
           QStringLiteral("' printer/context file.  If this problem persists, it will prevent the system from "
                          "recalling the preferred printer for this context.  If so, please consult Harnwick.");
}

// Only builds the text; the deletion it announces is left to the caller.
QString PrinterContextCorruptionText(const QString& path)
{
    return QStringLiteral("Found a corruption in the '") + path +
           QStringLiteral("' file (keeps track of which printer was last used in each context).  Will presently "
                          "delete the corrupted file.");
}

} // namespace wf
