#pragma once

#include "files/fundsjournal.h"

#include <QList>
#include <QString>

namespace wf {

class ExclusiveWriteSection;
class Station;

// The text the funds window shows for an entry's kind: "Check # " and the check
// number for K, the kind's own text for the eleven other letters (either case), an
// empty text for anything else.
QString FundsKindText(const QString& kind, qint32 checkNumber);

// The money of one invoice among the newest entries of FndsJrnl.
struct InvoiceFunds {
    Currency total;  // the signed sum of every entry of the invoice but deleted ones
    QString name;    // the oldest such entry's Name without surrounding blanks; empty: none
};

// Sums the entries of the invoice among the newest `newest` + 1 records (all of a
// shorter journal), newest first, leaving out deleted (X) entries. Throws FileError
// (6 naming FndsJrnl when the total passes the currency range).
InvoiceFunds SumFundsForInvoice(Station& station, qint32 invoiceNumber, qint64 newest);
// The same for an invoice typed as text: digits, leading zeros allowed; a text that is
// no number matches no entry.
InvoiceFunds SumFundsForInvoice(Station& station, const QString& invoiceNumber, qint64 newest);

// The number for a new deposit entry of kind D, T or F: one past the newest entry of
// that kind, read back from the journal's present end; 1 when there is none. Throws
// FileError.
qint32 NextDepositNumber(Station& station, FundsKind kind);

// FndsLog as it is on disk, opened directly (a missing log is created empty and reads
// as partition 1 with every counter 0). Throws FileError naming the log.
FundsPartitionLog ReadFundsPartitionLog(Station& station);

// Replaces FndsLog whole (temporary file and rename) while `fundsJournal`, FndsJrnl's
// exclusive write section, is held: the partition update's write. Throws FileError;
// std::logic_error when the section is not FndsJrnl's or not held.
void WriteFundsPartitionLog(Station& station, const ExclusiveWriteSection& fundsJournal, const FundsPartitionLog& log);

// The entries of the kinds among the records before `partition`: what a view counts
// when a counter of the log is not known. Throws FileError.
qint64 CountFundsEntriesBefore(Station& station, qint64 partition, const QList<FundsKind>& kinds);

} // namespace wf
