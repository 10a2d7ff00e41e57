/*
 * Reads, writes, appends and searches receivables by record number through the station's
 * catalogue. The functions that touch the file open it for the length of their own call, and the
 * two that write enter the exclusive section first, so the count they rely on cannot go stale.
 * Record numbers start at 1.
 */
#include "journals/receivables.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/station.h"

namespace wf {

double ReceivableBalance(const AccountsReceivableRecord& record)
{
    return double(record.TtlSld) - double(record.PdToDt);
}

// Equality counts as settled, and so does an overpaid receivable, whose balance is negative. The
// stored singles are compared as they are, without rounding to cents.
bool IsReceivableSettled(const AccountsReceivableRecord& record)
{
    return record.PdToDt >= record.TtlSld;
}

qint64 ReceivableCount(Station& station)
{
    ARFilesOpen open(station.catalogue);
    return station.catalogue.recordCount(receivables::ARFile);
}

AccountsReceivableRecord ReadReceivable(Station& station, qint64 recordNumber)
{
    if (recordNumber < 1)
        throw FileError(err::BadRecordNumber, station.paths.ARFilePath);
    ARFilesOpen open(station.catalogue);
    if (recordNumber > station.catalogue.recordCount(receivables::ARFile))
        // Blank texts and zero amounts, as a stored record of nothing reads.
        return AccountsReceivableRecord::fromRecord(AccountsReceivableRecord().toRecord());
    return AccountsReceivableRecord::fromRecord(station.catalogue.getRecord(receivables::ARFile, recordNumber));
}

void WriteReceivable(Station& station, qint64 recordNumber, const AccountsReceivableRecord& record)
{
    ExclusiveWriteSection section(station, station.paths.ARFilePath);
    ARFilesOpen open(station.catalogue);
    if (recordNumber < 1 || recordNumber > station.catalogue.recordCount(receivables::ARFile))
        throw FileError(err::BadRecordNumber, station.paths.ARFilePath,
                        QStringLiteral("record %1 is not in the file").arg(recordNumber));
    station.catalogue.putRecord(receivables::ARFile, recordNumber, record.toRecord());
}

qint64 AppendReceivable(Station& station, const AccountsReceivableRecord& record)
{
    ExclusiveWriteSection section(station, station.paths.ARFilePath);
    ARFilesOpen open(station.catalogue);
    // With 12 whole records the new one becomes 13. Counting before entering the section could
    // give two stations the same number.
    const qint64 recordNumber = station.catalogue.recordCount(receivables::ARFile) + 1;
    station.catalogue.putRecord(receivables::ARFile, recordNumber, record.toRecord());
    return recordNumber;
}

std::optional<FoundReceivable> FindNewestReceivableOfInvoice(Station& station, qint32 invoiceNumber)
{
    ARFilesOpen open(station.catalogue);
    if (station.catalogue.recordCount(receivables::ARFile) == 0)
        return std::nullopt;
    // Going backwards makes the first match the one with the highest number. Only the invoice
    // field is read from each record until one matches.
    for (NewestFirstScan scan(station.catalogue, receivables::ARFile); scan.next();)
        if (AccountsReceivableRecord::invoiceOf(scan.record()) == invoiceNumber)
            return FoundReceivable{scan.recordNumber(), AccountsReceivableRecord::fromRecord(scan.recordBytes())};
    return std::nullopt;
}

} // namespace wf
