#pragma once

#include "core/records.h"

#include <QByteArray>
#include <QString>

namespace wf {

class Station;

// The funds journal FndsJrnl: one 48-byte record per receipt, deposit, refund, move of
// an application or write-off, only ever appended (a deletion rewrites the kind).
namespace fundsjournal {
constexpr int FndsJrnl = 36;  // the catalogue's number of the shared journal
} // namespace fundsjournal

// One entry: when it was made (a stored date value), the invoice (or deposit number),
// the payer's name (or the count of items deposited), the kind letter, the check
// number of a check, the signed amount and the day it was checked off (0 while open).
struct FundsJournalEntry {
    static constexpr int Length = 48;
    static constexpr int NameWidth = 15;

    double DateIn = 0;
    qint32 InvNmbr = 0;
    QString Name;
    QString Kind;
    qint32 CheckNumber = 0;
    Currency Amount;
    double DateOut = 0;

    QByteArray toRecord() const;
    // Reads a record of at least Length bytes; throws FileError 62 on a short one.
    static FundsJournalEntry fromRecord(const QByteArray& record);
};

// "Cash" for C, "Check" for K, "Bankcard" for B (either case), else an empty text.
QString DescribePaymentKind(const QString& letter);

// Appends the entry after the last whole record of FndsJrnl (a torn tail is written
// over), holding the journal locked against the other stations from the count to the
// write; returns its record number. Throws FileError.
qint64 AppendFundsJournalEntry(Station& station, const FundsJournalEntry& entry);

// The entry at a record number (a blank entry past the end). Throws FileError.
FundsJournalEntry ReadFundsJournalEntry(Station& station, qint64 recordNumber);

// The journal's last whole record with its number, read without the write section
// (record 0 and a blank entry for an empty journal). Throws FileError.
struct NumberedFundsJournalEntry {
    qint64 recordNumber = 0;
    FundsJournalEntry entry;
};
NumberedFundsJournalEntry ReadLastFundsJournalEntry(Station& station);

// A money application moved from one invoice to another: an "O" entry taking the
// amount off the first invoice and an "I" entry putting it on the other, both made at
// the same moment with the same name, check number 0 and open.
struct MoneyApplicationTransfer {
    FundsJournalEntry out;
    FundsJournalEntry in;
};
MoneyApplicationTransfer MakeMoneyApplicationTransfer(double dateIn, qint32 fromInvoice, qint32 toInvoice,
                                                      const QString& name, Currency amount);

// Appends both entries of a transfer one after the other in one write, within one
// hold of the journal's write section, so no other station's entry comes between
// them and no stop leaves one without the other; returns
// the record number of the "O" entry. Throws FileError.
qint64 AppendMoneyApplicationTransfer(Station& station, const MoneyApplicationTransfer& transfer);

} // namespace wf
