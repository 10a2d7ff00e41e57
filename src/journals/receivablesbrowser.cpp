/*
 * Serves the browsing, searching, editing and purging of receivables, with the sales journal
 * entries that follow from an edit. ReadShownReceivable keeps the stored bytes beside the decoded
 * record, and SaveShownReceivable later compares them with the file to notice a change made by
 * another station. Both saving and purging work under the exclusive write section of ARFile.
 * Amounts are compared and subtracted in cents because the records hold singles.
 */
#include "journals/receivablesbrowser.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/station.h"
#include "platform/cp1252.h"

#include <charconv>
#include <cmath>

namespace wf {

QString ReceivableAmountText(float amount)
{
    // Also catches negative zero, which would otherwise be written with its sign.
    if (amount == 0)
        return QStringLiteral("0");
    char digits[64];
    // Without a precision, to_chars gives the shortest digits that read back as the same single:
    // 0.1 stays "0.1", where widening to double first would bring out the single's error.
    const auto end = std::to_chars(digits, digits + sizeof digits, amount, std::chars_format::fixed);
    if (end.ec != std::errc())
        return QString::number(double(amount));
    return QString::fromLatin1(digits, int(end.ptr - digits));
}

ShownReceivable ReadShownReceivable(Station& station, qint64 recordNumber)
{
    if (recordNumber < 1)
        throw FileError(err::BadRecordNumber, station.paths.ARFilePath);
    ARFilesOpen open(station.catalogue);
    ShownReceivable shown;
    shown.count = station.catalogue.recordCount(receivables::ARFile);
    shown.recordNumber = recordNumber;
    if (recordNumber <= shown.count) {
        // Left empty for a number past the end; SaveShownReceivable takes empty bytes as the sign
        // of a new receivable.
        shown.bytes = station.catalogue.getRecord(receivables::ARFile, recordNumber);
        shown.record = AccountsReceivableRecord::fromRecord(shown.bytes);
    } else {
        shown.record = AccountsReceivableRecord::fromRecord(AccountsReceivableRecord().toRecord());
    }
    return shown;
}

// Same rule as IsReceivableSettled, read straight from the stored bytes so the purge need not
// decode whole records.
bool IsStoredReceivableSettled(QByteArrayView record)
{
    return AccountsReceivableRecord::paidOf(record) >= AccountsReceivableRecord::totalOf(record);
}

std::optional<FoundReceivable> FindReceivableByNameSegment(Station& station, const QString& segment,
                                                          qint64 fromRecord)
{
    const QByteArray wanted = toCp1252(segment);
    // The upper limit also keeps the comparison below inside the name field.
    if (wanted.isEmpty() || wanted.size() > AccountsReceivableRecord::NameWidth)
        return std::nullopt;
    ARFilesOpen open(station.catalogue);
    const qint64 count = station.catalogue.recordCount(receivables::ARFile);
    if (fromRecord > count)
        return std::nullopt;
    const qsizetype width = wanted.size();
    // Runs from the given record to the end without wrapping round; a start below 1 begins at the
    // first record.
    for (BlockScan scan(station.catalogue, receivables::ARFile, std::max<qint64>(1, fromRecord), count);
         scan.next();) {
        const char* name = scan.record().data() + AccountsReceivableRecord::NameAt;
        // Most names differ in their first letters already; only a likely match is
        // decoded and compared as text.
        if (QChar::toUpper(cp1252Char(uchar(name[0])).unicode()) !=
            QChar::toUpper(cp1252Char(uchar(wanted[0])).unicode()))
            continue;
        // Only the beginning of the name is compared, so "smi" finds "SMITH" but "mit" does not.
        if (fromCp1252(name, width).compare(segment, Qt::CaseInsensitive) == 0)
            return FoundReceivable{scan.recordNumber(), AccountsReceivableRecord::fromRecord(scan.recordBytes())};
    }
    return std::nullopt;
}

qint64 AmountCents(double amount)
{
    // Rounding matters because a single is seldom exact: 0.29 is stored slightly low and gives
    // 28.9999992, which must become 29 and not 28.
    return qint64(std::round(amount * 100));
}

qint64 ComputedTotalCents(const ReceivableComponents& p, double partsTaxRate, double laborTaxRate)
{
    const double goods = double(p.merchandise + p.parts) * (1 + partsTaxRate);
    const double work = double(p.serviceCall + p.labor) * (1 + laborTaxRate);
    // Rounded once, on the sum. With 1006 cents of parts and 1006 of labor, both at a rate of
    // 0.05, 1056.3 + 1056.3 gives 2113; rounding each half first would give 2112.
    return qint64(std::round(goods + work));
}

bool TotalBalances(qint64 computedCents, qint64 totalCents)
{
    // Five cents either way are accepted: 10000 against 10005 balances, against 10006 it does not.
    return std::llabs(computedCents - totalCents) <= 5;
}

ReceivableSave SaveShownReceivable(Station& station, qint64 recordNumber, const QByteArray& shownBytes,
                                   const AccountsReceivableRecord& edited)
{
    // Entered before the count and the comparison, so that what they find still holds when the
    // record is written.
    ExclusiveWriteSection section(station, station.paths.ARFilePath);
    ARFilesOpen open(station.catalogue);
    Catalogue& files = station.catalogue;
    const qint64 count = files.recordCount(receivables::ARFile);
    if (shownBytes.isEmpty()) {
        // The blank record past the end: a new receivable after the last one as the
        // file stands now (another station may have appended meanwhile).
        files.putRecord(receivables::ARFile, count + 1, edited.toRecord());
        return {ReceivableSaveResult::Written, count + 1};
    }
    // The range is tested first, so getRecord is reached only for a record that exists. Any
    // differing byte counts as a change, even in a field the user did not edit, and nothing is
    // written then.
    if (recordNumber < 1 || recordNumber > count || files.getRecord(receivables::ARFile, recordNumber) != shownBytes)
        return {ReceivableSaveResult::Changed, recordNumber};
    files.putRecord(receivables::ARFile, recordNumber, edited.toRecord());
    return {ReceivableSaveResult::Written, recordNumber};
}

namespace {

SalesJournalEntry entryOf(const AccountsReceivableRecord& boxes, qint16 payCode, const QDate& today)
{
    SalesJournalEntry e;
    e.DateRecorded = FormatDate(today, QStringLiteral("mmddyy"));
    e.Technician = boxes.Tech;
    // Trimmed before the surname is taken, then cut to the journal's field width.
    e.CustomerName = GetSurname(boxes.Name.trimmed()).left(SalesJournalEntry::CustomerNameWidth);
    e.InvoiceNumber = boxes.InvNmbr;
    e.PayCode = payCode;
    return e;
}

} // namespace

// Holds what the edit changed, not the new amounts: a total raised from 100.00 to 120.00 gives
// 20.00, one lowered to 90.00 gives -10.00.
SalesJournalEntry ReceivableAdjustingEntry(const AccountsReceivableRecord& boxes,
                                           const AccountsReceivableRecord& stored, const QDate& today)
{
    SalesJournalEntry e = entryOf(boxes, SalesJournalEntry::BilledAtCompletion, today);
    // Each difference in cents, stored once as a single.
    const auto less = [](float box, float record) { return float(double(AmountCents(box) - AmountCents(record)) / 100); };
    e.MerchandiseSold = less(boxes.MrchSld, stored.MrchSld);
    e.PartsSold = less(boxes.PartsSld, stored.PartsSld);
    e.SCallSold = less(boxes.SCallSld, stored.SCallSld);
    e.LaborSold = less(boxes.LaborSld, stored.LaborSld);
    e.TotalSale = less(boxes.TtlSld, stored.TtlSld);
    return e;
}

// Takes the amounts whole from the boxes, with no stored record to subtract.
SalesJournalEntry ReceivableFullEntry(const AccountsReceivableRecord& boxes, qint16 payCode, const QDate& today)
{
    SalesJournalEntry e = entryOf(boxes, payCode, today);
    e.MerchandiseSold = boxes.MrchSld;
    e.PartsSold = boxes.PartsSld;
    e.SCallSold = boxes.SCallSld;
    e.LaborSold = boxes.LaborSld;
    e.TotalSale = boxes.TtlSld;
    return e;
}

// Without a file the outcome comes back with ran still false. Otherwise the order is backup, scan,
// close, temporary copy, replacement, so a failure before the last step leaves ARFile as it was.
ReceivablesPurgeOutcome PurgeSettledReceivables(Station& station)
{
    ReceivablesPurgeOutcome outcome;
    if (!FileIsThere(station.paths.ARFilePath))
        return outcome;
    Catalogue& files = station.catalogue;
    // From the backup to the replacement no other station writes ARFile: a save or an
    // append waits for the section and lands in the purged file.
    ExclusiveWriteSection section(station, station.paths.ARFilePath);
    ARFilesOpen open(files);
    outcome.ran = true;
    const QByteArray before = readWholeFile(resolveCaseInsensitive(station.paths.ARFilePath));
    // The backup takes the file's bytes unfiltered, settled records included. An empty file is
    // backed up too, but then needs no replacement.
    writeFileAtomically(station.paths.ArBakPath, before);
    if (before.isEmpty())
        return outcome;

    const qint64 count = files.recordCount(receivables::ARFile);
    QByteArray kept;
    // Room for all records is the upper bound, reached when none is settled.
    kept.reserve(qsizetype(count) * AccountsReceivableRecord::Length);
    for (BlockScan scan(files, receivables::ARFile, 1, count); scan.next();) {
        const QByteArrayView record = scan.record();
        if (IsStoredReceivableSettled(record))
            ++outcome.dropped;
        else
            kept.append(record.data(), record.size());
    }
    // Derived rather than counted: 10 records with 3 dropped leave 7.
    outcome.kept = count - outcome.dropped;
    // An open number would go on reading the old file.
    open.closeNow();
    files.CloseARFiles();
    writeFileAtomically(station.paths.ArTmpPath, kept);
    // Still inside the section, so a waiting station sees the purged file and not the old one.
    section.replaceWith(kept);
    return outcome;
}

// Turns a thrown FileError into a result the caller can inspect. On failure the outcome keeps its
// defaults, since the assignment is never reached.
ReceivablesPurgeRun RunReceivablesPurge(Station& station)
{
    ReceivablesPurgeRun run;
    try {
        run.outcome = PurgeSettledReceivables(station);
    } catch (const FileError& error) {
        run.failure = error;
        // Tested on the caught reference, which still has the thrown object's real type.
        run.failureAsked = dynamic_cast<const OpenFailure*>(&error) != nullptr;
        // An error that names no file is put down to ARFile.
        run.failedPath = error.fileName().isEmpty() ? station.paths.ARFilePath : error.fileName();
    }
    return run;
}

} // namespace wf
