#pragma once

// Funds journals made in the tests of the funds window's views and pages.

#include "core/records.h"
#include "files/fundsjournal.h"

#include <QDate>
#include <QList>
#include <QtEndian>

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

// A stored FundsJournal record laid out by hand: DateIn (8), InvNmbr (4), Name (15),
// Kind (1), CheckNumber (4), Amount (8, ten-thousandths), DateOut (8).
inline QByteArray fundsBytes(double dateIn, qint32 invoice, const char* name, char kind, qint32 check, qint64 units,
                      double dateOut)
{
    QByteArray r(48, ' ');
    qToLittleEndian(dateIn, r.data());
    qToLittleEndian(invoice, r.data() + 8);
    const QByteArray n(name);
    r.replace(12, qMin<qsizetype>(n.size(), 15), n.left(15));
    r[27] = kind;
    qToLittleEndian(check, r.data() + 28);
    qToLittleEndian(units, r.data() + 32);
    qToLittleEndian(dateOut, r.data() + 40);
    return r;
}

// A stored SalesJournal record by hand: date (6), technician (2), name (10), invoice
// (4), five Singles, pay code (2).
inline QByteArray salesBytes(const char* date, const char* tech, const char* name, qint32 invoice, float total,
                      qint16 payCode)
{
    QByteArray r(44, ' ');
    r.replace(0, 6, QByteArray(date));
    r.replace(6, 2, QByteArray(tech));
    const QByteArray n(name);
    r.replace(8, qMin<qsizetype>(n.size(), 10), n.left(10));
    qToLittleEndian(invoice, r.data() + 18);
    for (int i = 0; i < 4; ++i)
        qToLittleEndian(0.0f, r.data() + 22 + 4 * i);
    qToLittleEndian(total, r.data() + 38);
    qToLittleEndian(payCode, r.data() + 42);
    return r;
}

} // namespace wf::test
