/*
 * Turns jobs into text lines for other programs in three shapes: a data line for one job, a
 * mail-merge row, and a web status report over the current jobs and the call sheets. The first two
 * share ExportFileNumber: a path is opened on it, and writeExportLines writes the finished lines
 * and closes it, whether or not the writing succeeds. The report is built whole in memory before
 * its target is taken and replaced. A FileError while gathering or writing is told in a dialog for
 * the first two; WriteWebReports turns one into a plain false.
 */
#include "jobs/jobexports.h"

#include "files/callsheetfile.h"
#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/filechooser.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/openforscope.h"
#include "core/station.h"
#include "core/text.h"
#include "files/jobrecord.h"
#include "files/ponumber.h"
#include "files/salesjournal.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "files/schdlist.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace wf {

namespace {

const QString ExportFilter =
    QStringLiteral("Text and Document Files (*.txt; .doc)|*.txt;*.doc|Any files (*.*)|*.*");
constexpr int ExportFileNumber = 50;
const QString ExportLineBreak = QStringLiteral("\r\n");
constexpr qint64 SalesLookBack = 1000;

// An amount of a single-precision field as a plain number: cents, no separators.
QString exportAmount(double value)
{
    // Rounding to whole cents drops the digits a single-precision value shows once widened: 19.99
    // arrives as 19.98999977, times 100 rounds to 1999, and 19.99 is written.
    return FormatNumber(std::round(value * 100.0) / 100.0, QStringLiteral("General Number"));
}

// The 1-based position rule of the history markers: found at or after the 30th character.
qsizetype historyMarkerAt(const QString& history, const QString& marker)
{
    // Index 29 is the 30th character, since Qt counts from 0. The result is 0-based too, and -1
    // when the marker is missing, stands earlier or the history is shorter than that.
    return history.indexOf(marker, 29, Qt::CaseInsensitive);
}

// The completion date: the date of the stamp of the history line holding ", Job
// Cmpltd." (else ", ttl $"); nothing when neither is there.
std::optional<QString> completionDateOf(const QString& history)
{
    qsizetype p = historyMarkerAt(history, QStringLiteral(", Job Cmpltd."));
    // The sale marker is only a fallback: a completion marker wins even when the sale marker
    // stands earlier in the text.
    if (p < 0)
        p = historyMarkerAt(history, QStringLiteral(", ttl $"));
    if (p < 0)
        return std::nullopt;
    // The line breaks are looked for from the 15th character, past the first stamp; a
    // marker on the first line takes that line's own stamp.
    qsizetype start = 0;
    // Steps from break to break and leaves start just after the last one before the marker. With
    // breaks at 20 and 50 and the marker at 70, start becomes 22, then 52, and the next search
    // ends the loop.
    for (qsizetype from = 14;;) {
        const qsizetype br = history.indexOf(ExportLineBreak, from);
        if (br < 0 || br >= p)
            break;
        start = br + 2;
        from = start;
    }
    // Nine characters hold a date of up to eight, such as 12/31/01, and the blank after it. A line
    // starting "3/5/01 14:07" is cut to "3/5/01 14", whose first word is the date.
    return GetFirstWord(history.mid(start, 9));
}

// The job's sale among the last records of the sales journal, newest first.
std::optional<SalesJournalEntry> recentSaleOf(Station& station, qint32 invoice)
{
    Catalogue& files = station.catalogue;
    // This object must stay in scope until the scan below is done, because the scan reads the
    // journal through its file number.
    OpenForScope journal(files, salesjournal::SlsJrnl, [&files] { files.OpenSalesJournalFile(); },
                         [&files] { files.CloseSalesJournalFile(); });
    const qint64 n = files.recordCount(salesjournal::SlsJrnl);
    if (n < 1)
        return std::nullopt;
    std::vector<QByteArray> records;
    // With 5000 records the scan starts at record 4000; a journal of 1001 records or fewer is read
    // from record 1. A sale further back is not found, and its amounts stay empty in the job's
    // line.
    for (BlockScan scan(files, salesjournal::SlsJrnl, std::max<qint64>(1, n - SalesLookBack), n); scan.next();)
        records.push_back(scan.recordBytes());
    // The raw records are kept and walked from the end, so when an invoice has several entries the
    // latest one wins. Records are decoded only until the first match.
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        const SalesJournalEntry entry = SalesJournalEntry::fromRecord(*it);
        if (entry.InvoiceNumber == invoice)
            return entry;
    }
    return std::nullopt;
}

// The two values needed from either kind of job record, so that the marker search and the sale
// look-up need not know which kind was passed.
struct ExportedJob {
    qint32 invoice = 0;
    QString history;
};

ExportedJob exportedJobOf(const JobPrintSource& job)
{
    if (const auto* current = std::get_if<JobRecord>(&job))
        return {current->InvoiceNumber, current->History};
    if (const auto* archived = std::get_if<ArchivedJobRecord>(&job))
        return {archived->InvoiceNumber, archived->History};
    // Invoice 0 and an empty history: no marker can be found in it, so the completion date stays
    // empty and the journal is not read.
    return {};
}

// Called after an earlier failure and from a destructor, so a FileError from the close is dropped
// here: it must neither hide the first error nor escape the destructor.
void closeExportFile(Catalogue& files, int number)
{
    try {
        files.close(number);
    } catch (const FileError&) {
    }
}

QString exportLocalFile(Station& station, const QString& name)
{
    return findInFolder(station.folders.LocalDataFolder, name);
}

// Writes the lines to the open export file and closes it; a failure is told with the
// file's name.
bool writeExportLines(Station& station, const QString& path, const QStringList& lines)
{
    Catalogue& files = station.catalogue;
    try {
        for (const QString& line : lines)
            files.printLine(ExportFileNumber, line);
        // The close stands inside the try so that an error raised by it also counts as a failed
        // write and is told.
        files.close(ExportFileNumber);
        return true;
    } catch (const FileError& error) {
        // Frees the file number before the message is shown; the next export needs the same
        // number.
        closeExportFile(files, ExportFileNumber);
        // The arg call with two texts fills %2 and %3 in one pass, so a percent sign followed by a
        // digit in the description is not taken for the place of the path.
        station.env.dialogs->tell(QStringLiteral("Encountered error # %1 (%2) while writing to '%3'.")
                                      .arg(error.number())
                                      .arg(error.description(), path));
        return false;
    }
}

// Lets both job writers report a failed read in the same way. The message names the file carried
// by the error, not the export file, and fields is assigned only on success.
bool gatherFields(Station& station, const JobPrintSource& job, const JobPrintSettings& settings, QStringList& fields)
{
    try {
        fields = JobInfoFields(station, job, settings);
        return true;
    } catch (const FileError& error) {
        station.env.dialogs->tell(QStringLiteral("Encountered error # %1 (%2) while gathering the job's data from '%3'.")
                                      .arg(error.number())
                                      .arg(error.description(), error.fileName()));
        return false;
    }
}

} // namespace

QStringList JobInfoFields(Station& station, const JobPrintSource& job, const JobPrintSettings& settings)
{
    JobPrintData data = GatherJobPrintData(station, job, settings);
    data.CustomerAddress = BlankOutStarredBracket(data.CustomerAddress);
    data.LocationAddress = BlankOutStarredBracket(data.LocationAddress);
    // The fields must end up on one line of the file, so line breaks have to go. History entries
    // stay apart by "; ", while the lines of the description and the note are joined with nothing
    // between them.
    data.Description = ReplaceAll(data.Description, ExportLineBreak, QString());
    data.History = ReplaceAll(data.History, ExportLineBreak, QStringLiteral("; "));
    data.MoreInfoNote = ReplaceAll(data.MoreInfoNote, ExportLineBreak, QString());
    // The order here is the order of the first 30 fields in the file, so moving an entry shifts
    // columns for whoever reads the line by position.
    const QString* const texts[] = {
        &data.InvoiceNumber, &data.InvoiceDate,     &data.CustomerName,     &data.CustomerAddress,
        &data.CustomerCity,  &data.CustomerTel1,    &data.CustomerTel2,     &data.LocationName,
        &data.LocationAddress, &data.LocationCity,  &data.LocationTel1,     &data.LocationTel2,
        &data.ItemType,      &data.ItemMake,        &data.Appointment,      &data.Description,
        &data.History,       &data.Department,      &data.TechName,         &data.UnitModel,
        &data.UnitSerial,    &data.UnitOtherNumber, &data.UnitPurchaseDate, &data.UnitDealer,
        &data.ServicerID,    &data.StateID,         &data.MoreInfoNote,     &data.PoNumber,
        &data.ContractNumber, &data.Reserved};
    QStringList fields;
    // The count must match the table above. Invoice number and date, at 0 and 1, are quoted as
    // they come; the other 28 lose their outer blanks first.
    for (int i = 0; i < 30; ++i)
        fields << QuotedText(i < 2 ? *texts[i] : TrimBlanks(*texts[i]));

    // Takes the history from the job itself, not from data.History: the line breaks that
    // completionDateOf looks for have already been replaced there.
    const ExportedJob exported = exportedJobOf(job);
    const std::optional<QString> completed = completionDateOf(exported.history);
    // Field 31. A missing date is written as no value at all, without quotes, not as a quoted
    // empty text.
    fields << (completed ? QuotedText(*completed) : QString());

    std::optional<SalesJournalEntry> sale;
    // The journal is opened and scanned only when the history carries a sale total, which spares
    // jobs without one that work.
    if (historyMarkerAt(exported.history, QStringLiteral(", ttl $")) >= 0)
        sale = recentSaleOf(station, exported.invoice);
    if (sale) {
        const double merchandise = sale->MerchandiseSold, parts = sale->PartsSold, call = sale->SCallSold,
                     labor = sale->LaborSold, total = sale->TotalSale;
        // The fifth amount is whatever the four parts leave of the total: 107.50 less 40, 25, 30
        // and 5 gives 7.50. The subtraction is done in double, and exportAmount rounds away the
        // tiny remainder it may leave.
        fields << exportAmount(merchandise) << exportAmount(parts) << exportAmount(call) << exportAmount(labor)
               << exportAmount(total - merchandise - parts - call - labor) << exportAmount(total);
    } else {
        // Six empty values stand in for the amounts, so the line has 30 + 1 + 6 = 37 fields with
        // or without a sale.
        for (int i = 0; i < 6; ++i)
            fields << QString();
    }
    return fields;
}

bool WriteJobInfo(Station& station, const JobPrintSource& job, const JobPrintSettings& settings)
{
    QString chosen;
    bool append = false;
    if (!ChooseAndOpenFile(station, exportLocalFile(station, QStringLiteral("JobDesc.Loc")),
                           exportLocalFile(station, QStringLiteral("JobInfo.Txt")), ExportFilter, true, ExportFileNumber,
                           chosen, append, 0))
        return false;
    QStringList fields;
    if (!gatherFields(station, job, settings, fields)) {
        // The chosen file is already open at this point, and writeExportLines, which would
        // otherwise close it, is not reached.
        closeExportFile(station.catalogue, ExportFileNumber);
        return false;
    }
    return writeExportLines(station, chosen, {JoinExportValues(fields)});
}

bool WriteJobInfoTo(Station& station, const JobPrintSource& job, const JobPrintSettings& settings,
                    const QString& targetFile, bool append)
{
    QStringList fields;
    // The fields are gathered before the target is opened, so a job that cannot be read leaves the
    // file as it was.
    if (!gatherFields(station, job, settings, fields))
        return false;
    try {
        station.catalogue.openInPlace(ExportFileNumber, targetFile, append ? Access::TextAppend : Access::TextWrite);
    } catch (const FileError& error) {
        station.env.dialogs->tell(QStringLiteral("Encountered error # %1 (%2) while opening '%3'.")
                                      .arg(error.number())
                                      .arg(error.description(), targetFile));
        return false;
    }
    return writeExportLines(station, targetFile, {JoinExportValues(fields)});
}

QStringList MailItemRow(const JobRecord& job)
{
    // Index 4 is the fifth character, so a bracket among the first four does not select the
    // location block. The location comes first here, whereas addJobRows prefers the customer
    // block.
    const bool atLocation = job.LocationAddress.indexOf(QLatin1Char('['), 4) >= 0;
    const QString& name = atLocation ? job.LocationName : job.CustomerName;
    const QString& address = atLocation ? job.LocationAddress : job.CustomerAddress;
    const QString& city = atLocation ? job.LocationCity : job.CustomerCity;
    return {QuotedText(ProperCase(ConvertToFirstLast(name))), QuotedText(ProperCase(GetTextBeforeBracketOrGap(address))),
            QuotedText(ProperCase(GetTextBeforeTripleBlank(city))),
            QuotedText(FormatDate(job.OriginDate, QStringLiteral("mm/dd/yy"))), QuotedText(TrimBlanks(job.Appointment))};
}

bool WriteMailItem(Station& station, const JobRecord& job)
{
    QString chosen;
    bool append = false;
    if (!ChooseAndOpenFile(station, exportLocalFile(station, QStringLiteral("MailItem.Loc")),
                           exportLocalFile(station, QStringLiteral("MailItems.Doc")), ExportFilter, true,
                           ExportFileNumber, chosen, append, 0))
        return false;
    QStringList lines;
    // When the rows are added to an existing file, no second header is put in the middle of it.
    if (!append)
        lines << QuotedText(QStringLiteral("Name, AddrsLn1, AddrsLn2, DateWrttn, WhenSchdld"));
    lines << JoinExportValues(MailItemRow(job));
    return writeExportLines(station, chosen, lines);
}

// ---- The web status report ------------------------------------------------------------

namespace {

// The column order is shared with the sample row, addJobRows and addCallsheetRows: eight texts,
// then the status. A change here has to be made in all of them.
const QStringList WebReportHeader = {
    QStringLiteral("InvNmbr"),       QStringLiteral("DispatchID"),    QStringLiteral("CstmrNm"),
    QStringLiteral("CstmrAddrs"),    QStringLiteral("CstmrPhn1"),     QStringLiteral("CstmrPhn2"),
    QStringLiteral("MoreInfoNotes"), QStringLiteral("WhenScheduled"), QStringLiteral("StatusCode")};
const QStringList WebReportSample = {
    QStringLiteral("00000"),          QStringLiteral("PO 1234"),   QStringLiteral("Sample Customer"),
    QStringLiteral("100 Example Way"), QStringLiteral("555-0100"), QStringLiteral(""),
    QStringLiteral("Sample notes"),    QStringLiteral("1/2 MON 8-12"), QStringLiteral("2")};

QString quotedRow(const QStringList& texts)
{
    QStringList values;
    for (const QString& text : texts)
        values << QuotedText(text);
    return JoinExportValues(values);
}

// A file of the report opened for this run only when no one holds it now: the timer
// never waits. Throws FileError when the file is busy or missing.
class WebReportOpen {
public:
    WebReportOpen(Catalogue& files, int number, OpenGroup group) : files_(files), number_(number)
    {
        // A file this station already has open is used as it stands; opened_ stays false, so the
        // destructor leaves it open for its other user.
        if (files.isOpen(number))
            return;
        const int error = files.tryOpenGroup(group, false);
        // The error number becomes a FileError carrying the path, which passes up through
        // WebReportContent and ends the run in WriteWebReports.
        if (error != 0)
            throw FileError(error, files.pathOf(number));
        opened_ = true;
    }
    ~WebReportOpen()
    {
        if (opened_)
            closeExportFile(files_, number_);
    }
    // A copy would close the same file number a second time.
    WebReportOpen(const WebReportOpen&) = delete;
    WebReportOpen& operator=(const WebReportOpen&) = delete;

private:
    Catalogue& files_;
    int number_;
    bool opened_ = false;
};

// Each job's first coming appointment, in the order of SchdList.
QHash<qint32, QString> comingAppointments(Station& station)
{
    Catalogue& files = station.catalogue;
    const ProgramClock& clock = *station.env.clock;
    const QDate today = clock.today();
    QHash<qint32, QString> first;
    WebReportOpen open(files, schdlist::SchdList, OpenGroup::ScheduleList);
    for (BlockScan scan(files, schdlist::SchdList); scan.next();) {
        const SchdListEntry entry = SchdListEntry::fromRecord(scan.recordBytes());
        // Once a job has an appointment, its later entries are ignored, so the order of the list
        // decides and not the earliest date.
        if (entry.InvoiceNumber == 0 || first.contains(entry.InvoiceNumber))
            continue;
        const QDate day = ParseDateText(ResolveTypedDate(entry.AppointmentText, clock), clock);
        // An entry with no readable date or a past day is passed over without blocking the job's
        // later ones: if today is 3/5, entries for 3/1 and then 3/8 give the 3/8 text. Today
        // itself still counts.
        if (day.isValid() && day >= today)
            first.insert(entry.InvoiceNumber, TrimBlanks(entry.AppointmentText));
    }
    return first;
}

void addJobRows(Station& station, QStringList& lines)
{
    // Built before WipFile is opened; a schedule file opened for this purpose is closed again by
    // then.
    const QHash<qint32, QString> coming = comingAppointments(station);
    Catalogue& files = station.catalogue;
    WebReportOpen open(files, wipfile::WipFile, OpenGroup::JobsCurrent);
    for (BlockScan scan(files, wipfile::WipFile); scan.next();) {
        const JobRecord job = JobRecord::fromRecord(scan.recordBytes());
        // A bracket in the customer address wins, and the location block is used only when the
        // customer has none. A job with neither gets no row.
        const bool customer = job.CustomerAddress.contains(QLatin1Char('['));
        if (!customer && !job.LocationAddress.contains(QLatin1Char('[')))
            continue;
        const QString& name = customer ? job.CustomerName : job.LocationName;
        const QString& address = customer ? job.CustomerAddress : job.LocationAddress;
        const QString& tel1 = customer ? job.CustomerTel1 : job.LocationTel1;
        const QString& tel2 = customer ? job.CustomerTel2 : job.LocationTel2;
        // The PO number comes from the customer name even when the row shows the location block. A
        // job without a coming appointment gets an empty text as its eighth value.
        QStringList texts = {QString::number(job.InvoiceNumber),
                             ExtractPoNumber(job.CustomerName),
                             GetTextBeforeDoubleBlank(name),
                             GetTextBeforeBracketOrGap(address),
                             TrimBlanks(tel1),
                             TrimBlanks(tel2),
                             QStringLiteral("n/a"),
                             coming.value(job.InvoiceNumber)};
        lines << quotedRow(texts) + QLatin1Char(',') + QString::number(job.Status);
    }
}

QString callsheetNotes(const QString& moreInfo)
{
    const QString bracketed = GetTextInBrackets(moreInfo);
    // Skips a bracketed lead: for "[A12]Gate" the inner text has 3 characters, the two brackets
    // make 5, and "Gate" is left. This counts on the bracket opening the note.
    const QString notes = bracketed.isEmpty() ? moreInfo : moreInfo.mid(bracketed.size() + 2);
    return ReplaceAll(notes, ExportLineBreak, QStringLiteral("|"));
}

void addCallsheetRows(Station& station, QStringList& lines)
{
    namespace cs = callsheetfile;
    Catalogue& files = station.catalogue;
    WebReportOpen open(files, cs::FileNumber, OpenGroup::Callsheet);
    const qint64 length = files.lengthOf(cs::FileNumber);
    // Checked before the read, so that the length fits the int passed below and the buffer stays
    // within MaxSlots slots. A longer file ends the whole report.
    if (length > qint64(cs::SlotLength) * cs::MaxSlots)
        throw FileError(err::BadRecordNumber, station.paths.CllShtFlPath);
    const QByteArray bytes = files.getBytes(cs::FileNumber, 1, int(length));
    const int slotCount = CountCallsheetSlots(bytes.size());
    for (int n = 1; n <= slotCount; ++n) {
        CallsheetRecord sheet;
        // Slots are counted from 1 but lie from byte 0 of the buffer, so slot 3 starts at 2 *
        // SlotLength.
        DecodeCallsheetRecord(bytes.mid(qsizetype(n - 1) * cs::SlotLength, cs::SlotLength), sheet);
        // Only the location address is looked at, from its fourth character on; a slot without a
        // bracket there gives no row.
        if (sheet.LocationAddress.indexOf(QLatin1Char('['), 3) < 0)
            continue;
        const QStringList texts = {QStringLiteral("CALLSHEET"),
                                   ExtractPoNumber(sheet.CustomerName),
                                   GetTextBeforeDoubleBlank(sheet.LocationName),
                                   GetTextBeforeBracketOrGap(sheet.LocationAddress),
                                   GetTextBeforeBar(sheet.LocationTel1),
                                   GetTextBeforeBar(sheet.LocationTel2),
                                   callsheetNotes(sheet.MoreInfo),
                                   QStringLiteral("n/a")};
        lines << quotedRow(texts) + QStringLiteral(",1");
    }
}

} // namespace

QByteArray WebReportContent(Station& station)
{
    QStringList lines = {quotedRow(WebReportHeader), quotedRow(WebReportSample)};
    addJobRows(station, lines);
    addCallsheetRows(station, lines);
    QByteArray content;
    // Each line gets its own line end, the last one included. A FileError from the rows above
    // leaves before any content is returned.
    for (const QString& line : lines)
        content += toCp1252(line) + "\r\n";
    return content;
}

bool WriteWebReports(Station& station)
{
    // The marker is tested first, so that without it no data file is opened.
    if (!fileExists(exportLocalFile(station, QStringLiteral("DoWebReports"))))
        return false;
    const QString target = station.paths.ReportsToWebPath.isEmpty()
                               ? exportLocalFile(station, QStringLiteral("ReportsToWeb.Txt"))
                               : resolveCaseInsensitive(station.paths.ReportsToWebPath);
    try {
        // The content is complete before the target is taken, so the target is held only for the
        // replacement and a failed read leaves the previous report in place.
        const QByteArray content = WebReportContent(station);
        std::optional<ExclusiveWriteSection> section = ExclusiveWriteSection::tryTake(station, target);
        if (!section)
            return false;
        section->replaceWith(content);
        return true;
    } catch (const FileError&) {
        return false;
    }
}

} // namespace wf
