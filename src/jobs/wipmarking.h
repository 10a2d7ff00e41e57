#pragma once

#include <QDate>
#include <QString>

namespace wf {

class Station;
struct JobRecord;

// The bulk marking of jobs as recorded to the sales journal: a job whose customer
// name begins with the 20 given characters (letter case ignored) and whose origin
// day lies from `first` to `last` (both included, whole calendar days).
struct SalesMarkRange {
    QString namePrefix;  // exactly 20 characters
    QDate first;
    QDate last;
};
bool JobFallsInSalesMark(const JobRecord& job, const SalesMarkRange& range);

// Marks every matching job of WipFile with status 8 and a history line, all under
// WipFile's exclusive write section. A job already in status 8 is passed over, and a
// job whose history has no room for the line keeps its history and is still marked.
// Returns the number of jobs marked; throws FileError.
int MarkJobsRecordedToSales(Station& station, const SalesMarkRange& range);

// The history line the bulk marking writes.
QString SalesMarkHistoryText();

// Why a job's invoice number may not become `wanted` (empty: it may): the number is
// in use (by a job in progress or an archived one), or it would not stand between the numbers of the slots before and after
// (the file must stay in ascending order for the halving search). `slot` is the job's
// slot; WipFile must be open.
QString InvoiceNumberChangeRefusal(Station& station, qint64 slot, qint32 wanted);

// The history line the invoice-number change writes.
QString NumberChangeHistoryText(qint32 oldNumber, qint32 newNumber);

// Replaces the invoice number of the job in `slot` (which must still hold `oldNumber`)
// and writes a history line naming the old number, under WipFile's exclusive write
// section, within which the number is also judged (InvoiceNumberChangeRefusal). The
// records kept under the job's number follow it under their own sections, held with
// WipFile's: its department assignment (DeptAsnd), its schedule lines (SchdList) and its
// parts requests (PrtsRqst), so the old number is left free of them.
// The job's own number is no change: nothing is written. Empty when written (or no
// change), else why not (told by the caller). Throws FileError.
QString ChangeJobInvoiceNumber(Station& station, qint64 slot, qint32 oldNumber, qint32 newNumber);

} // namespace wf
