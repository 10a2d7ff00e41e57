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

} // namespace wf
