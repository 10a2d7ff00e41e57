#pragma once

#include "files/fundsjournal.h"
#include "journals/fundsview.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace wf {

class Canvas;
class DialogHost;
class Station;

// The deposits of the funds journal: the undeposited receipts of one kind gathered by
// marks (an item's ItemMark holding the day it was marked), the report printed for the
// bank or the owner, the deposit entry recorded with the receipts checked off, and the
// deposit entries confirmed later.

// What a deposit of one receipt kind is: the kind of the receipts it gathers, the kind
// letter of its own entry and the first heading of its report.
struct DepositKind {
    FundsKind receipts;
    FundsKind deposit;
    QString heading;
};
// The deposit of the window's kind filter "Checks", "Bankcard" or "Cash"; none else.
std::optional<DepositKind> DepositKindOf(const QString& kindFilter);

// The candidates of a typed target among the items: the unmarked items whose check
// number is the text or whose name begins with it (letter case ignored, the text as
// typed), as indexes from 0, in item order; markedMatched when a marked item matched.
struct DepositTargetSearch {
    QList<int> candidates;
    bool markedMatched = false;
};
DepositTargetSearch FindDepositCandidates(const QList<FundsItem>& items, const QString& typed);

// The five headings of a deposit report.
struct DepositReportHeadings {
    QString kindHeading;
    QString businessName;
    QString accountNumber;
    QDate today;
    qint32 depositNumber = 0;
};
// The totals a printed deposit report showed.
struct DepositReportTotals {
    int count = 0;
    Currency total;
};
// Prints the report of the marked items on an open document and ends it: the headings
// centred, each marked item's name, check number and amount, the total and quantity, in
// 8.25-point type (a refusal of the type is told and printing goes on). `printed` is
// false when the document could not be finished (told to the user).
DepositReportTotals PrintDepositReport(Canvas& printer, DialogHost& dialogs, const DepositReportHeadings& headings,
                                       const QList<FundsItem>& items, bool* printed);

// How recording went.
struct DepositRecording {
    enum Result { Recorded, NumberChanged, ItemChanged } result = Recorded;
    qint32 depositNumber = 0;  // the number recorded, or the number the journal now gives
    QString changedItem;       // ItemChanged: the name of the first receipt no longer open
    qint64 recordNumber = 0;   // Recorded: the deposit entry's record number
};
// Records a deposit under FndsJrnl's exclusive lock: the deposit number is taken again
// and must still be `printedNumber`, and every marked item must still be an open receipt
// of the deposit's kind as the list loaded it; otherwise nothing is written. Then the
// deposit entry is appended (made at `moment`, the item count as its name, the total as
// its amount) and each marked receipt's DateOut set to its mark's day, every other field
// kept as the file holds it. Throws FileError.
DepositRecording RecordDeposit(Station& station, const DepositKind& kind, qint32 printedNumber,
                               const QList<FundsItem>& items, const QDateTime& moment);

// The message for a deposit that was not recorded.
QString DepositNotRecordedText(const DepositRecording& recording);

// Sets DateOut to its mark's day on each marked deposit entry (D, T or F) that is still
// unconfirmed, under FndsJrnl's exclusive lock; returns how many were written. Throws
// FileError.
int ConfirmDeposits(Station& station, const QList<FundsItem>& items);

} // namespace wf
