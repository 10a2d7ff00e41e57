#pragma once

#include "core/openforscope.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtEndian>

namespace wf {

class Station;

// The applications journal AppsJrnl and the clients' Errors and Discrepancies accounts
// (`*.eda`, one file a client, anywhere the user puts it): one 44-byte record for each
// share of a payment received that was applied to an invoice or put into an account,
// only ever appended.
namespace applications {
constexpr int AppsJrnl = 17;    // the catalogue's number of the shared journal
constexpr int EdaAccount = 18;  // the number an account file is opened under
} // namespace applications

// One application: the day it was recorded, the payer's name (8 characters), the
// check's serial (0 for cash and bankcard), the receipt's amount, the invoice (0 for an
// at-large credit) with its balance due before, what was taken from the receipt and
// what was credited to the receivable. The last field is ToFromEDA in AppsJrnl (put
// into, or drawn from, the account) and the running balance after the record in an
// account file.
struct ApplicationRecord {
    static constexpr int Length = 44;
    static constexpr int PayerWidth = 8;
    static constexpr int PayerAt = 8;
    static constexpr int ChkNmbrAt = 16;
    static constexpr int ChkAmntAt = 20;
    static constexpr int InvNmbrAt = 24;
    static constexpr int LastAt = 40;

    double AppDate = 0;
    QString PayerName;
    qint32 ChkNmbr = 0;
    float ChkAmnt = 0;
    qint32 InvNmbr = 0;
    float BalDue = 0;
    float AppldFrmChk = 0;
    float ActlCrdtd = 0;
    float ToFromEDA = 0;  // RnngBal in an account file

    float RnngBal() const { return ToFromEDA; }

    QByteArray toRecord() const;
    // Reads a record of at least Length bytes; throws FileError 62 on a short one.
    static ApplicationRecord fromRecord(const QByteArray& record);

    // Fields of a whole stored record read in place (what the search looks at).
    static qint32 chkNmbrOf(QByteArrayView r) { return qFromLittleEndian<qint32>(r.data() + ChkNmbrAt); }
    static float chkAmntOf(QByteArrayView r) { return qFromLittleEndian<float>(r.data() + ChkAmntAt); }
    static qint32 invNmbrOf(QByteArrayView r) { return qFromLittleEndian<qint32>(r.data() + InvNmbrAt); }
    static float lastOf(QByteArrayView r) { return qFromLittleEndian<float>(r.data() + LastAt); }
};

// AppsJrnl open for one piece of work through its open procedure (retries, then the
// failure message and the end of the program), closed however it ends unless it was
// open before.
class ApplicationsJournalOpen : public OpenForScope {
public:
    explicit ApplicationsJournalOpen(Catalogue& files)
        : OpenForScope(files, applications::AppsJrnl, [&files] { files.OpenApplicationsJournal(); },
                       [&files] { files.CloseApplicationsJournal(); })
    {
    }
};

// The number of whole records of AppsJrnl. Throws FileError.
qint64 ApplicationsJournalCount(Station& station);
// The record at a number from 1 (a blank record past the end). Throws FileError.
ApplicationRecord ReadApplicationRecord(Station& station, qint64 recordNumber);
// Appends the records after the last whole record of AppsJrnl in one write, the count
// taken under the journal's write section; returns the first one's number. Throws
// FileError.
qint64 AppendApplicationRecords(Station& station, const QList<ApplicationRecord>& records);

// An account file opened by its path under applications::EdaAccount, without retries
// (an account that cannot be opened is the caller's to refuse), closed at the scope's
// end. Throws FileError as the opening does.
class EdaAccountOpen : public OpenForScope {
public:
    EdaAccountOpen(Catalogue& files, const QString& path);
};

// What an existing account holds: its records and the running balance of its last
// (0 for an empty account). Throws FileError: 53 for no such file, 59 for a length that
// is not a whole number of records, the system's error when it cannot be opened.
struct EdaAccountSummary {
    qint64 count = 0;
    float balance = 0;
};
EdaAccountSummary ReadEdaAccountSummary(Station& station, const QString& path);
// The records first to last of an existing account (fewer where it ends). Throws as
// ReadEdaAccountSummary.
QList<ApplicationRecord> ReadEdaAccountRecords(Station& station, const QString& path, qint64 first, qint64 last);
// Makes the empty account file a new account starts as. Throws FileError.
void CreateEdaAccount(Station& station, const QString& path);

// Appends the records to an account in one write under its write section, each one's
// running balance the one before it plus its amount into (or drawn from) the account,
// counted in cents from the account's last record as it stands under the section;
// returns the running balances written. A length that is not a whole number of records
// is refused (FileError 59) before anything is written. Throws FileError.
struct EdaEntry {
    ApplicationRecord record;
    qint64 toEdaCents = 0;
};
QList<float> AppendEdaAccountRecords(Station& station, const QString& path, const QList<EdaEntry>& entries);

} // namespace wf
