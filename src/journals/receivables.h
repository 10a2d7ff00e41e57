#pragma once

#include "files/receivables.h"

#include <optional>

namespace wf {

class Station;

// The balance of a receivable: its total less what is paid of it.
double ReceivableBalance(const AccountsReceivableRecord& record);
// Settled ("paid in full", a write-off included): paid to date at least the total.
bool IsReceivableSettled(const AccountsReceivableRecord& record);

// The number of whole records of ARFile (a torn tail, which the next append writes
// over, is not counted). Throws FileError.
qint64 ReceivableCount(Station& station);

// The receivable at a record number from 1; past the end a record of blank texts and
// zero amounts. Throws FileError (63 for a number below 1).
AccountsReceivableRecord ReadReceivable(Station& station, qint64 recordNumber);

// Writes the receivable back over record number 1 .. count, under the file's
// exclusive write section; a number outside the file is refused (FileError 63)
// rather than writing past its end. Throws FileError.
void WriteReceivable(Station& station, qint64 recordNumber, const AccountsReceivableRecord& record);

// Appends the receivable after the last whole record of ARFile, the count taken under
// the file's exclusive write section; returns its record number. Throws FileError.
qint64 AppendReceivable(Station& station, const AccountsReceivableRecord& record);

// The receivable of an invoice with the highest record number (a sale billed twice
// has two), found newest first. Throws FileError.
struct FoundReceivable {
    qint64 recordNumber = 0;
    AccountsReceivableRecord record;
};
std::optional<FoundReceivable> FindNewestReceivableOfInvoice(Station& station, qint32 invoiceNumber);

} // namespace wf
