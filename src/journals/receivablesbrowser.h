#pragma once

#include "core/errors.h"
#include "files/receivables.h"
#include "files/salesjournal.h"
#include "journals/receivables.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

namespace wf {

class Station;

// What the receivables browser works with: the search by the beginning of the billing
// name, the total its components come to under the tax rates, the checked write of an
// edited record, the sales-journal entries of its corrections and the purge of settled
// receivables. The window (ui/frmarread.h) asks the user; these do the work, so the
// station driver and the bench call them too.

// An amount as the browser's boxes show it: the shortest decimal text of the stored
// single, without thousands separators ("10.8", "100", "0").
QString ReceivableAmountText(float amount);

// A record as the browser shows it: the count of ARFile at the read, the record (the
// blank one past the end for a number past the count) and its bytes as stored (empty
// for the blank one), which a save compares the file with.
struct ShownReceivable {
    qint64 count = 0;
    qint64 recordNumber = 0;
    AccountsReceivableRecord record;
    QByteArray bytes;
};
// Record n (from 1) of ARFile with the count, in one open. Throws FileError.
ShownReceivable ReadShownReceivable(Station& station, qint64 recordNumber);

// Settled, read in place from a whole stored record.
bool IsStoredReceivableSettled(QByteArrayView record);

// The first receivable from record `fromRecord` on whose stored 30-character name
// begins with `segment`, letter case aside; nothing when none does. A whole-file walk
// in blocks. Throws FileError.
std::optional<FoundReceivable> FindReceivableByNameSegment(Station& station, const QString& segment,
                                                          qint64 fromRecord);

// The four parts of a sale before tax, in cents.
struct ReceivableComponents {
    qint64 merchandise = 0;
    qint64 parts = 0;
    qint64 serviceCall = 0;
    qint64 labor = 0;
};
// An amount in whole cents, halves away from zero.
qint64 AmountCents(double amount);
// The total the parts come to: goods (merchandise and parts) with the parts tax rate,
// service call and labour with the labour tax rate, in cents, rounded once.
qint64 ComputedTotalCents(const ReceivableComponents& parts, double partsTaxRate, double laborTaxRate);
// Whether a total agrees with the parts: within 5 cents of the computed total.
bool TotalBalances(qint64 computedCents, qint64 totalCents);

// How a browser's write of its record ended.
enum class ReceivableSaveResult {
    Written,   // the record is in the file
    Changed,   // the record shown is no longer in the file as it was read: nothing written
};
struct ReceivableSave {
    ReceivableSaveResult result = ReceivableSaveResult::Written;
    qint64 recordNumber = 0;  // where it was written
};
// Writes `edited` over record `recordNumber` under ARFile's exclusive write section,
// only when that record still holds `shownBytes`, the bytes it was shown from. The blank
// record past the end (empty `shownBytes`) is appended after the last record as the
// file now stands. Throws FileError.
ReceivableSave SaveShownReceivable(Station& station, qint64 recordNumber, const QByteArray& shownBytes,
                                   const AccountsReceivableRecord& edited);

// The browser's sales-journal entries for a receivable as the boxes hold it (`boxes`),
// dated `today`, the technician, the surname of the name (10 characters) and the
// invoice taken from the boxes:
// - the adjusting entry (billed, pay code 2): each amount the box less the record's;
SalesJournalEntry ReceivableAdjustingEntry(const AccountsReceivableRecord& boxes,
                                           const AccountsReceivableRecord& stored, const QDate& today);
// - the paid-in-full (3) and the bad-debt (4) entries: the boxes' full amounts.
SalesJournalEntry ReceivableFullEntry(const AccountsReceivableRecord& boxes, qint16 payCode, const QDate& today);

// What a purge did.
struct ReceivablesPurgeOutcome {
    bool ran = false;      // ARFile existed: the backup was made and the file rewritten
    qint64 kept = 0;       // records kept, now 1 .. kept
    qint64 dropped = 0;    // settled records taken out
};
// Rewrites ARFile without its settled records, keeping the others in their order.
// ARFile's exclusive write section is held from the read to the replacement: AR.Bak
// (a byte copy of ARFile as it was) and AR.Tmp (the kept records) are written first,
// each by temporary file and rename, then ARFile is replaced the same way. Nothing
// happens when ARFile does not exist (its folder says so); an empty one is backed up
// only. A failure (thrown FileError, ARFile out of reach included) leaves ARFile as it was.
ReceivablesPurgeOutcome PurgeSettledReceivables(Station& station);

// A purge as the browser's button and the nightly run make it: what it did, or the
// error that stopped it (ARFile then as it was) with the file it concerns (ARFile when
// the error names none).
struct ReceivablesPurgeRun {
    ReceivablesPurgeOutcome outcome;
    std::optional<FileError> failure;
    QString failedPath;
    bool failureAsked = false;  // the failure was an open the user was asked about (OpenFailure)
};
ReceivablesPurgeRun RunReceivablesPurge(Station& station);

} // namespace wf
