#pragma once

// The journals' generated files, shared by the journal benches: a funds journal, a
// sales journal and an applications journal of any size, the same bytes on every run.

#include "files/applications.h"
#include "files/fundsjournal.h"
#include "files/salesjournal.h"

#include <QFile>

namespace wf::bench {

// Writes `records` records made by `record(n)` (n from 1), a megabyte at a time.
template <typename Make>
bool WriteRecordsFixture(const QString& path, qint64 records, Make record)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray block;
    for (qint64 n = 1; n <= records; ++n) {
        block += record(n);
        if (block.size() >= (1 << 20) || n == records) {
            if (file.write(block) != block.size())
                return false;
            block.clear();
        }
    }
    return true;
}

// Funds entries of invoices counting up (a few entries an invoice), receipts of the
// three kinds with a refund, a move and a deleted entry among every 20, and a
// checks deposit every 1,000; none of kind F, so a search for it reads the whole file.
inline bool WriteFundsJournalFixture(const QString& path, qint64 records)
{
    static const char* kinds = "KCBKKCBRKCOIKBKCXKKB";
    return WriteRecordsFixture(path, records, [records](qint64 n) {
        FundsJournalEntry e;
        e.DateIn = 46000 + double(n) / 400;
        e.InvNmbr = qint32(10000 + n / 3);
        e.Name = QStringLiteral("Payer %1").arg(n % 997);
        e.Kind = QString(QLatin1Char(kinds[n % 20]));
        if (n % 1000 == 0) {
            e.Kind = QStringLiteral("D");
            e.InvNmbr = qint32(n / 1000);
            e.Name = QStringLiteral("12");
        }
        e.CheckNumber = e.Kind == QLatin1String("K") ? qint32(n % 9000 + 1000) : 0;
        const bool negative = e.Kind == QLatin1String("R") || e.Kind == QLatin1String("O");
        e.Amount = Currency{(n % 40000 + 100) * (negative ? -100 : 100)};
        e.DateOut = n < records - 2000 ? e.DateIn + 3 : 0;
        return e.toRecord();
    });
}

// Applications of receipts: a check of a few applications in every ten records, the
// others cash; payers, amounts and invoices repeating. The check serials below 900,000,000
// and the payers "Payer 0" to "Payer 996", so a search for "99" or "Zed" finds almost nothing.
inline bool WriteApplicationsJournalFixture(const QString& path, qint64 records)
{
    return WriteRecordsFixture(path, records, [](qint64 n) {
        ApplicationRecord r;
        r.AppDate = 46000 + double(n) / 400;
        r.PayerName = QStringLiteral("Payer %1").arg(n % 997);
        r.ChkNmbr = n % 10 < 3 ? qint32(100000 + n % 800000000) : 0;
        r.ChkAmnt = float(double(n % 40000 + 100) / 4);
        r.InvNmbr = n % 17 == 0 ? 0 : qint32(10000 + n / 3);
        r.BalDue = r.ChkAmnt;
        r.AppldFrmChk = r.ChkAmnt;
        r.ActlCrdtd = n % 29 == 0 ? r.ChkAmnt - 1 : r.ChkAmnt;
        r.ToFromEDA = r.AppldFrmChk - r.ActlCrdtd;
        return r.toRecord();
    });
}

// Sales lines of invoices counting up, every pay code among them.
inline bool WriteSalesJournalFixture(const QString& path, qint64 records)
{
    return WriteRecordsFixture(path, records, [](qint64 n) {
        SalesJournalEntry e;
        e.DateRecorded = QStringLiteral("12") + QString::number(n % 28 + 1).rightJustified(2, QLatin1Char('0')) +
                         QStringLiteral("26");
        e.Technician = QStringLiteral("RM");
        e.CustomerName = QStringLiteral("CUST%1").arg(n % 5000);
        e.InvoiceNumber = qint32(10000 + n);
        e.PartsSold = float(n % 200);
        e.SCallSold = 59;
        e.LaborSold = 45;
        e.TotalSale = e.PartsSold + e.SCallSold + e.LaborSold;
        e.PayCode = qint16(n % 6 + 1);
        return e.toRecord();
    });
}

} // namespace wf::bench
