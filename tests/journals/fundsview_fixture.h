#pragma once

// Funds journals made in the tests of the funds window's views and pages.

#include "core/records.h"
#include "files/fundsjournal.h"

#include <QDate>
#include <QList>

namespace wf::test {

// An entry of the kind on invoice `invoice`, made on 1 April 2026 plus `day` days,
// checked off on `dateOut` (0: open).
inline FundsJournalEntry FundsEntry(const char* kind, qint32 invoice, double amount, double dateOut = 0,
                                    int day = 0)
{
    FundsJournalEntry e;
    e.DateIn = toStoredDate(QDate(2026, 4, 1).addDays(day));
    e.InvNmbr = invoice;
    e.Name = QStringLiteral("Payer %1").arg(invoice);
    e.Kind = QString::fromLatin1(kind);
    e.CheckNumber = QByteArray(kind).toUpper() == "K" ? 1000 + invoice : 0;
    e.Amount = Currency::fromDouble(amount);
    e.DateOut = dateOut;
    return e;
}

inline double Settled() { return toStoredDate(QDate(2026, 5, 2)); }

inline QByteArray FundsFile(const QList<FundsJournalEntry>& entries)
{
    QByteArray bytes;
    for (const FundsJournalEntry& e : entries)
        bytes += e.toRecord();
    return bytes;
}

// `n` entries of one kind, invoices counting up from `firstInvoice`.
inline QList<FundsJournalEntry> FundsRun(int n, const char* kind, double dateOut, qint32 firstInvoice = 100)
{
    QList<FundsJournalEntry> run;
    for (int i = 0; i < n; ++i)
        run.append(FundsEntry(kind, firstInvoice + i, 10 + i, dateOut));
    return run;
}

} // namespace wf::test
