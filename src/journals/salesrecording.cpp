#include "journals/salesrecording.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/format.h"
#include "core/openforscope.h"
#include "core/quotedvalues.h"
#include "core/station.h"
#include "files/departments.h"
#include "files/jobrecord.h"
#include "journals/arinput.h"
#include "journals/receivables.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/environment.h"

#include <QFile>

#include <charconv>

namespace wf {

QString PlainAmountText(Currency amount)
{
    const qint64 units = amount.units;
    const quint64 magnitude = units < 0 ? quint64(-(units + 1)) + 1 : quint64(units);
    QString text = QString::number(magnitude / 10000);
    QString fraction = QStringLiteral("%1").arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    return units < 0 ? QLatin1Char('-') + text : text;
}

namespace {

// A Single as the shortest decimal text that reads back as the same Single.
QString plainSingle(float value)
{
    char buffer[32];
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, int(written.ptr - buffer));
}

// The tax the stored entry implies: its total less the four amounts, in Singles.
float impliedTax(const SalesJournalEntry& entry)
{
    float tax = entry.TotalSale;
    for (const float amount : {entry.MerchandiseSold, entry.PartsSold, entry.SCallSold, entry.LaborSold})
        tax -= amount;
    return tax;
}

// Appends bytes to the export under its write section, the header first when the
// file does not exist yet. Throws FileError naming the file.
void appendToExport(Station& station, const QByteArray& rows)
{
    const QString path = resolveCaseInsensitive(SalesExportPath(station));
    ExclusiveWriteSection section(station, path);
    QFile file(section.path());
    // The header goes only into an export its folder says is not there yet: an export out
    // of reach fails this write (the line stays to be recorded) instead of taking a header
    // into its middle.
    const bool created = !FileIsThere(section.path());
    QByteArray bytes = created ? toCp1252(SalesExportHeader()) + "\r\n" + rows : rows;
    if (bytes.isEmpty())
        return;
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append))
        throw FileError(err::PathFileAccessError, section.path(), file.errorString());
    // A row cut short by a station stopped mid-write is ended first, so that the rows
    // written now stay whole lines of their own.
    if (file.size() > 0) {
        file.seek(file.size() - 1);
        if (file.read(1) != "\n")
            bytes.prepend("\r\n");
    }
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw FileError(err::DeviceIoError, section.path(), file.errorString());
}

// The abbreviated pay code 3 entry's receivable marked as paid: re-read under ARFile's
// write section and written only while it still carries the line's invoice (a purge
// or a change at another station since the look-up leaves it alone, told).
void payReceivable(Station& station, const SalesSessionLine& line)
{
    ExclusiveWriteSection section(station, station.paths.ARFilePath);
    const qint64 count = ReceivableCount(station);
    if (line.receivableRecord <= count) {
        AccountsReceivableRecord record = ReadReceivable(station, line.receivableRecord);
        if (record.InvNmbr == line.invoice) {
            record.PdToDt = float(line.total.toDouble());
            WriteReceivable(station, line.receivableRecord, record);
            return;
        }
    }
    station.env.dialogs->tell(
        QStringLiteral("Record %1 of the Accounts Receivable file '%2' no longer holds invoice # %3 (it was changed "
                       "or purged at another station since you looked it up), so it has not been marked as paid.  "
                       "Please see to that receivable from the Accounts Receivable form.")
            .arg(line.receivableRecord)
            .arg(section.path())
            .arg(FormatNumber(line.invoice, QStringLiteral("00000"))),
        Icon::Exclamation);
}

int unrecordedCount(std::span<const SalesSessionLine> pending)
{
    int n = 0;
    for (const SalesSessionLine& line : pending)
        n += line.recordedStage < FullyRecorded ? 1 : 0;
    return n;
}

// Carries one line through its remaining steps. Throws FileError.
void recordLine(Station& station, SalesSessionLine& line, const SalesRecordingContext& context)
{
    const bool exportOn = station.net.AllowDivergentSalesTax;
    if (line.recordedStage < JournalWritten) {
        AppendSalesJournalEntry(station, SalesEntryOfLine(line));
        line.recordedStage = JournalWritten;
    }
    if (line.recordedStage < ExportWritten) {
        if (exportOn) {
            Catalogue& files = station.catalogue;
            std::optional<OpenForScope> departments;
            if (station.net.Departmentalize)
                departments.emplace(files, departments::DeptAsnd, [&files] { files.OpenDepartmentFiles(); },
                                    [&files] { files.CloseDepartmentFiles(); });
            const QString row = SalesExportRow(line, SalesExportDepartment(station, line.invoice));
            appendToExport(station, toCp1252(row) + "\r\n");
        }
        line.recordedStage = ExportWritten;
    }
    if (line.recordedStage < ReceivablePaid) {
        if (context.userEntered && line.receivableRecord > 0)
            payReceivable(station, line);
        line.recordedStage = ReceivablePaid;
    }
    if (line.recordedStage < FullyRecorded) {
        const QString text = SalesHistoryText(line);
        // An archived job's line, and a job not among the current jobs, get none.
        if (!line.archivedJob && !text.isEmpty())
            AddJobHistoryEntryThrough(station, context.addHistory, line.invoice, text, RecordedToSalesJournal, false,
                                      QString());
        line.recordedStage = FullyRecorded;
    }
}

} // namespace

QString SalesExportPath(const Station& station)
{
    return station.paths.SlsJrnlPath + QStringLiteral(".str");
}

QString SalesExportHeader()
{
    return QStringLiteral("DateRecorded, Technician, CustomerName, InvoiceNumber, MerchandiseSold, PartsSold, "
                          "SCallSold, LaborSold, ImpliedTax, TotalSale, PayCode, Department, ZipCode");
}

QString SalesExportRow(const SalesSessionLine& line, const QString& department)
{
    const SalesJournalEntry stored = SalesEntryOfLine(line);
    return JoinExportValues({QuotedText(line.date), QuotedText(line.technician), QuotedText(line.customerName),
                             QString::number(line.invoice), PlainAmountText(line.merchandise), PlainAmountText(line.parts),
                             PlainAmountText(line.serviceCall), PlainAmountText(line.labour), plainSingle(impliedTax(stored)),
                             PlainAmountText(line.total), QString::number(line.payCode), QuotedText(department),
                             QuotedText(line.zipCode)});
}

QString SalesExportDepartment(Station& station, qint32 invoice)
{
    if (!station.net.Departmentalize)
        return QStringLiteral("n/a");
    const QString code = GetDepartmentForInvoice(station, invoice, false).trimmed();
    return code.isEmpty() ? QStringLiteral("None Fnd") : code;
}

SalesJournalEntry SalesEntryOfLine(const SalesSessionLine& line)
{
    SalesJournalEntry entry;
    entry.DateRecorded = line.date.left(SalesJournalEntry::DateWidth);
    entry.Technician = line.technician.left(SalesJournalEntry::TechnicianWidth);
    entry.CustomerName = line.customerName.left(SalesJournalEntry::CustomerNameWidth);
    entry.InvoiceNumber = line.invoice;
    entry.MerchandiseSold = float(line.merchandise.toDouble());
    entry.PartsSold = float(line.parts.toDouble());
    entry.SCallSold = float(line.serviceCall.toDouble());
    entry.LaborSold = float(line.labour.toDouble());
    entry.TotalSale = float(line.total.toDouble());
    entry.PayCode = line.payCode;
    return entry;
}

QString SalesHistoryText(const SalesSessionLine& line)
{
    const QString total = FormatNumber(line.total.toDouble(), QStringLiteral("Currency"));
    switch (line.payCode) {
    case SalesJournalEntry::PaidAtCompletion: return QStringLiteral("rcrdd paid cmpltn in SlsJrnl, ttl ") + total;
    case SalesJournalEntry::BilledAtCompletion: return QStringLiteral("rcrdd blld cmpltn in SlsJrnl, ttl ") + total;
    default: return QString();
    }
}

SalesRecordingResult RecordSalesEntries(Station& station, std::span<SalesSessionLine> pending,
                                        const SalesRecordingContext& context)
{
    if (context.demoRunning)
        return SalesRecordingResult::Skipped;
    SalesSessionLine* current = nullptr;
    try {
        // The export is made with its header as the recording begins, rows or none.
        if (station.net.AllowDivergentSalesTax)
            appendToExport(station, QByteArray());
        for (SalesSessionLine& line : pending) {
            current = &line;
            recordLine(station, line, context);
        }
    } catch (const FileError& error) {
        const QString file = error.fileName().isEmpty() ? station.paths.SlsJrnlPath : error.fileName();
        const QString entry = current ? QStringLiteral("The sales entry on invoice # ") +
                                            FormatNumber(current->invoice, QStringLiteral("00000"))
                                      : QStringLiteral("The sales entries");
        station.env.dialogs->tell(
            QStringLiteral("%1 could not be recorded in '%2': error # %3 (%4).  %5 of the session's entries are "
                           "not yet fully recorded and are kept; saving again records them.")
                .arg(entry, file)
                .arg(error.number())
                .arg(error.description())
                .arg(unrecordedCount(pending)),
            Icon::Exclamation);
        return SalesRecordingResult::Stopped;
    }
    if (context.receivables && !RecordArSessionEntries(station, *context.receivables))
        return SalesRecordingResult::Stopped;
    return SalesRecordingResult::Recorded;
}

} // namespace wf
