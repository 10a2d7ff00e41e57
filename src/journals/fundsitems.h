#pragma once

#include "files/fundsjournal.h"
#include "files/salesjournal.h"
#include "journals/fundsview.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace wf {

class ProgramClock;
class Station;

// The funds window's edit row and its item actions: what the six boxes make of an
// entry, the writes of an item added, corrected, deleted or written off, and the texts
// those actions hand on (the job's history line, the write-off's sales entry and the
// notes offered to a problem-customer advisory).

// The largest amount a currency field holds, in whole units.
constexpr double FundsAmountLimit = 922337203685477.0;

// The six boxes of the edit row as typed, left to right.
struct FundsItemBoxes {
    QString dateIn, invoice, name, kind, amount, dateOut;
};

// The row's texts for an item of the current area: the date in, the invoice as plain
// digits, the name, the kind text, the amount as a plain number (no separators, no
// trailing zeros) and the date-out text, left empty while a deposit is assembled.
FundsItemBoxes FundsItemRowTexts(const FundsItem& item, bool assembling);

// The kind box's shortcuts on a change of its text: what the text becomes and whether
// the focus moves on to the amount box. A number becomes "Check # " and the number
// unless a payment is being received (there a bare number stays), "K" "Check # ",
// "B" "Bankcard" and "C" "Cash" (either case).
struct FundsKindShortcut {
    QString text;
    bool toAmount = false;
};
std::optional<FundsKindShortcut> FundsKindBoxShortcut(const QString& text, bool receivingPayment);

// The entry the boxes make, or the first refusal in the order the save checks them:
// the date in, the date out (empty is no date), the invoice (a whole number that fits
// the record), the amount (within the currency range), the kind text read by its
// words and the check number. `refusalTitle` is the message's own title, the check
// number as typed for one too large; empty otherwise.
struct FundsItemCheck {
    std::optional<FundsJournalEntry> entry;
    QString refusal;
    QString refusalTitle;
};
FundsItemCheck CheckFundsItemBoxes(const FundsItemBoxes& boxes, const ProgramClock& clock);

// The messages of the checks.
inline const QString FundsDateInRefusal = QStringLiteral(
    "Sorry, your entry in the DateIn box is invalid.  Please make sure a legitimate date is entered there.");
inline const QString FundsDateOutRefusal = QStringLiteral(
    "Sorry, your entry in the DateOut box is invalid.  Please make sure a legitimate date is entered there.");
inline const QString FundsInvoiceRefusal =
    QStringLiteral("Sorry, your entry in the InvoiceNumber box is invalid.  You must enter a number there.");
inline const QString FundsInvoiceTooLargeRefusal = QStringLiteral(
    "Sorry, the number you've entered in the InvoiceNumber box is too large for the file.  Please use no more than "
    "9 digits.");
inline const QString FundsAmountRefusal =
    QStringLiteral("Sorry, your entry for the Amount is invalid.  You must have a number there.");
inline const QString FundsAmountTooLargeRefusal =
    QStringLiteral("Sorry, your entry for the Amount is too large for the file.  Please correct before saving.");
inline const QString FundsKindRefusal = QStringLiteral(
    "Sorry, your entry in the KindOfFunds box does not conform to a recognized format.  Please correct before "
    "saving.");
inline const QString FundsCheckNumberRefusal = QStringLiteral(
    "Sorry, you must specify a number after 'Check #' in the KindOfFunds box.  Please correct before saving.");
inline const QString FundsCheckTooLargeRefusal = QStringLiteral(
    "Sorry, the number you've entered for the check is too large for the file.  Please use no more than 9 digits.");
inline const QString FundsItemChangedMeanwhileText = QStringLiteral(
    "Sorry, this item was changed at another station after you opened it (it may have been deposited, deleted or "
    "written off there), so nothing was saved.  The list is shown again as the file now stands.");

// Whether the entry stored now is still the item the window holds: every field as
// the list showed it, and a DateOut that is the item's date-out text (or none, where
// the window holds a mark of its own on an open item).
bool FundsItemStillAsHeld(const FundsItem& held, const FundsJournalEntry& stored);

// Writes an entry. A new item (no `asLoaded`) is appended; an existing one is written
// over its record under FndsJrnl's exclusive write section only when the record is
// still the item as loaded and not yet passed by the current-area partition
// (ChangedMeanwhile, nothing written, otherwise). Throws FileError.
enum class FundsItemSave { Written, ChangedMeanwhile };
struct FundsItemWritten {
    FundsItemSave result = FundsItemSave::Written;
    qint64 record = 0;
};
FundsItemWritten SaveFundsItem(Station& station, const FundsJournalEntry& entry, const FundsItem* asLoaded);

// The entry an item whose kind text is "Delete", "Uncollectible" or "Missing" is
// rewritten as: kind X, U or M, check number 0, the date in, invoice, name and amount
// from the item and its date-out text as the DateOut (0 when it reads as no date).
// Nothing for another kind text.
std::optional<FundsJournalEntry> RewrittenFundsEntry(const FundsItem& item, const ProgramClock& clock);

// A receipt the item actions may delete or write off: a check, bankcard or cash item.
bool IsFundsReceiptText(const QString& kindText);

// The SalesJournal entry of a write-off: today, "OF", the item's name cut to 10, its
// invoice, the amount as the total and pay code 6.
SalesJournalEntry FundsWriteOffEntry(const FundsItem& item, const QDate& today);

// A write-off as one piece of work under FndsJrnl's write section: the item is read
// again and, still as loaded, the SalesJournal entry is appended and the item rewritten
// as uncollectible or missing with `moment` as its DateOut. The entry goes first, so a
// write-off that failed between the two leaves it; its retry appends none while the
// journal books more write-offs of the item's name, invoice and amount than FndsJrnl
// holds items of them written off. Throws FileError.
FundsItemSave WriteOffFundsItem(Station& station, const FundsItem& asLoaded, bool missing, const QDateTime& moment);

// The notes offered to a new problem-customer advisory after a write-off.
QString FundsWriteOffNotes(const FundsItem& item, bool missing);

// The history line handed back to the job a receipt was taken for, after the stamp
// and initials: "Rcvd $" and the amount, the kind described, a check's number.
QString FundsReceiptHistoryText(const QString& amountText, const FundsJournalEntry& entry);

} // namespace wf
