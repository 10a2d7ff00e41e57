/*
 * Turns one received payment into records in several journals, in two phases.
 * RecordReceivedPayment first asks and checks everything that can send the user back, then queues
 * its writes as a list of steps and runs them in order up to the first that fails. Steps already
 * done stay done, so the closing message names both what was written and what was not. The
 * builders above it only convert the receipt into records and the functions below it only build
 * texts. Amounts are counted in whole cents and become singles or Currency where a record is
 * filled.
 */
#include "journals/paymentrecording.h"

#include "core/errors.h"
#include "core/filelock.h"
#include "core/format.h"
#include "core/records.h"
#include "core/station.h"
#include "journals/journalfiles.h"
#include "journals/receivables.h"
#include "journals/receivablesbrowser.h"
#include "journals/salesrecording.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <functional>
#include <vector>

namespace wf {

namespace {

// A rest of the receipt above this is put into an account or applied elsewhere.
constexpr qint64 UnappliedRestCents = 50;

double dollars(qint64 cents) { return double(cents) / 100.0; }
// The division is done in double and narrowed once: 12345 cents become the single nearest to
// 123.45.
float single(qint64 cents) { return float(dollars(cents)); }

// The face is set apart from the credited amount only for a discounted receipt; otherwise both are
// the same figure.
qint64 faceCents(const ReceivedPayment& receipt) { return receipt.faceCents.value_or(receipt.amountCents); }

// The check amount is a parameter because the callers differ: the at-large credit passes the
// credited amount, an application passes the face. Fields not set here keep the record's defaults.
ApplicationRecord receiptRecord(const ReceivedPayment& receipt, double today, qint64 amountCents)
{
    ApplicationRecord r;
    r.AppDate = today;
    r.PayerName = receipt.payer;
    r.ChkNmbr = receipt.serial;
    r.ChkAmnt = single(amountCents);
    return r;
}

// One write of the recording: what it writes, told when the recording stops, and the
// write itself (throws FileError; false when it failed and has been told otherwise).
struct RecordingStep {
    // Listed under written or not written when the recording stops, so it must read well inside
    // that sentence.
    QString what;
    // The file blamed if the write throws.
    QString path;
    std::function<bool()> write;
};

} // namespace

// The whole rest counts both as taken from the check and as moved to the account: with 2500 cents
// left, both fields hold 25.00. The invoice, balance due and credited amount stay at their
// defaults, since no receivable is involved.
ApplicationRecord AtLargeApplicationRecord(const ReceivedPayment& receipt, double today)
{
    ApplicationRecord r = receiptRecord(receipt, today, receipt.amountCents);
    r.AppldFrmChk = single(receipt.remainingCents);
    r.ToFromEDA = single(receipt.remainingCents);
    return r;
}

ApplicationRecord PaymentApplicationRecord(const ReceivedPayment& receipt, const PaymentApplication& a, double today)
{
    ApplicationRecord r = receiptRecord(receipt, today, faceCents(receipt));
    // An invoice text that is not a number converts to 0.
    r.InvNmbr = a.ItemInv.toInt();
    r.BalDue = single(a.AppBalDue);
    r.AppldFrmChk = single(a.AppFrmChk);
    r.ActlCrdtd = single(a.ItemAmnt());
    r.ToFromEDA = single(a.AppToEda);
    return r;
}

FundsJournalEntry PaymentFundsEntry(const ReceivedPayment& receipt)
{
    FundsJournalEntry e;
    e.DateIn = receipt.dateIn;
    // The funds journal gets one entry per receipt, with room for one invoice, so several
    // applications, or none, give 0.
    e.InvNmbr = receipt.applications.size() == 1 ? receipt.applications.first().ItemInv.toInt() : 0;
    e.Name = receipt.payer;
    e.Kind = receipt.kind;
    e.CheckNumber = receipt.serial;
    // Cents times 100 gives Currency's ten-thousandths: 12345 cents become 1234500, which is
    // 123.45.
    e.Amount = Currency{faceCents(receipt) * 100};
    return e;
}

// With 10000 cents credited and a face of 9800 the difference is 200 cents, handed on as Currency
// 20000, or 2.00. Commas separate the line's fields, so one left in the name would shift the
// amount and the pay code.
QString PaymentDiscountLine(const ReceivedPayment& receipt)
{
    QString name = receipt.payer.trimmed();
    name.remove(QLatin1Char(','));
    const qint64 difference = receipt.amountCents - faceCents(receipt);
    return name + QStringLiteral("DscntTkn,") + PlainAmountText(Currency{difference * 100}) + QStringLiteral(",5");
}

// Until the steps run, each return leaves the journals untouched, and the caller may call again
// with the same state. Once they run, the result is either Recorded or Stopped.
PaymentRecordingResult RecordReceivedPayment(Station& station, const ReceivedPayment& receipt,
                                             PaymentRecordingSide& side, PaymentRecordingState& state)
{
    DialogHost& dialogs = *station.env.dialogs;
    const QList<PaymentApplication>& applications = receipt.applications;

    // Everything that sends the user back, before anything is written.
    const bool atLarge = receipt.remainingCents > UnappliedRestCents;
    if (atLarge) {
        const Answer answer = dialogs.message(AtLargeQuestion(receipt.remainingCents), Buttons::YesNoCancel);
        if (answer == Answer::No)
            return PaymentRecordingResult::BackToReady;
        if (answer != Answer::Yes)
            return PaymentRecordingResult::BackToInvoices;
    }
    // Amounts of either sign go to the account. The date is a placeholder 0 here and is filled in
    // once the writes are certain to begin.
    QList<EdaEntry> accountEntries;
    for (const PaymentApplication& a : applications)
        if (a.AppToEda != 0)
            accountEntries.append({PaymentApplicationRecord(receipt, a, 0), a.AppToEda});
    // Checks all credited receivables before the first write, so that a moved one is found while
    // going back is still free. An application with no record number above 0 has no receivable to
    // check. The count is compared first because ReadReceivable answers a number past the end with
    // a blank record instead of an error.
    try {
        const qint64 count = ReceivableCount(station);
        for (const PaymentApplication& a : applications)
            if (a.ItemRcrd > 0 &&
                (a.ItemRcrd > count || ReadReceivable(station, a.ItemRcrd).InvNmbr != a.ItemInv.toInt())) {
                dialogs.tell(ReceivableMovedMessage(a.ItemRcrd, station.paths.ARFilePath, a.ItemInv));
                return PaymentRecordingResult::BackToReady;
            }
    } catch (const FileError& e) {
        TellJournalReadFailure(station, station.paths.ARFilePath, e);
        return PaymentRecordingResult::BackToReady;
    }
    std::optional<EdaAccountChoice> account;
    if (atLarge || !accountEntries.isEmpty()) {
        // The rest is passed only when it is to be credited at large; 0 tells the window that the
        // account is wanted for discrepancies of single applications.
        account = side.chooseEdaAccount(atLarge ? receipt.remainingCents : 0);
        // The window may have been reset or turned to another function while the choice was open,
        // so a chosen account alone is not enough to go on.
        if (!account || side.abandoned())
            return PaymentRecordingResult::BackToReady;
    }
    // The flag lives in the caller's state, so a later try after BackToReady does not enter the
    // same discount line twice.
    if (receipt.faceCents && !state.discountEntered) {
        if (!side.enterSalesLine(PaymentDiscountLine(receipt)))
            return PaymentRecordingResult::BackToReady;
        state.discountEntered = true;
    }
    // The last point where the recording can be given up; the steps below do not ask again.
    if (side.abandoned())
        return PaymentRecordingResult::BackToReady;

    // The writes, each once, in their order.
    const double today = toStoredDate(station.env.clock->today());
    // Must come before the steps are built, because the account step captures its own copy of
    // these entries.
    for (EdaEntry& e : accountEntries)
        e.record.AppDate = today;
    // All steps are queued before the first runs, so a stop can name the ones not reached. They
    // hold the station, account, receipt and side by reference, which is sound only because they
    // run before this function returns.
    std::vector<RecordingStep> steps;
    if (atLarge) {
        const ApplicationRecord credit = AtLargeApplicationRecord(receipt, today);
        steps.push_back({QStringLiteral("the at-large credit in the account ") + account->path, account->path,
                         [&station, &account, &receipt, credit] {
                             AppendEdaAccountRecords(station, account->path, {{credit, receipt.remainingCents}});
                             return true;
                         }});
        steps.push_back({QStringLiteral("the at-large credit in the applications journal"),
                         station.paths.AppsJrnlPath, [&station, credit] {
                             AppendApplicationRecords(station, {credit});
                             return true;
                         }});
    }
    for (const PaymentApplication& a : applications) {
        // Such an application credits no receivable, but it still gets its record in the
        // applications journal below.
        if (a.ItemRcrd <= 0)
            continue;
        steps.push_back(
            {QStringLiteral("the payment on the receivable of invoice # ") + a.ItemInv, station.paths.ARFilePath,
             [&station, &dialogs, a] {
                 // Held from the read to the write, so no other station can change the
                 // paid-to-date in between. WriteReceivable enters a section on the same path
                 // again inside this one.
                 ExclusiveWriteSection section(station, station.paths.ARFilePath);
                 // Checked a second time, since the file may have changed while the dialogs above
                 // were open.
                 const bool there = a.ItemRcrd <= ReceivableCount(station);
                 AccountsReceivableRecord r = there ? ReadReceivable(station, a.ItemRcrd) : AccountsReceivableRecord{};
                 if (!there || r.InvNmbr != a.ItemInv.toInt()) {
                     dialogs.tell(ReceivableMovedMessage(a.ItemRcrd, section.path(), a.ItemInv));
                     return false;
                 }
                 // Added in whole cents so that errors of the stored single do not build up: a
                 // stored 100.10 reads as 10010 cents, plus 2500 makes 12510, stored as 125.10.
                 r.PdToDt = single(AmountCents(double(r.PdToDt)) + a.ItemAmnt());
                 WriteReceivable(station, a.ItemRcrd, r);
                 return true;
             }});
    }
    // One append carries the records of all applications, so they form a single step.
    if (!applications.isEmpty()) {
        QList<ApplicationRecord> records;
        for (const PaymentApplication& a : applications)
            records.append(PaymentApplicationRecord(receipt, a, today));
        steps.push_back({QStringLiteral("the applications in the applications journal"), station.paths.AppsJrnlPath,
                         [&station, records] {
                             AppendApplicationRecords(station, records);
                             return true;
                         }});
    }
    if (!accountEntries.isEmpty())
        steps.push_back({QStringLiteral("the applications' amounts in the account ") + account->path, account->path,
                         [&station, &dialogs, &account, accountEntries] {
                             const QList<float> balances =
                                 AppendEdaAccountRecords(station, account->path, accountEntries);
                             // Told only after the append returned, so a failed write announces no
                             // new balance.
                             dialogs.tell(EdaBalanceMessage(account->path, balances.last()));
                             return true;
                         }});
    // Queued for every receipt; a discount line accepted earlier is among the pending lines
    // recorded here.
    steps.push_back({QStringLiteral("the SalesJournal entries"), station.paths.SlsJrnlPath,
                     [&side] { return side.recordSalesEntries(); }});
    steps.push_back({QStringLiteral("the receipt in the funds journal"), station.paths.FndsJrnlPath, [&station, &receipt] {
                         AppendFundsJournalEntry(station, PaymentFundsEntry(receipt));
                         return true;
                     }});

    QStringList written;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Stays false when the write throws, so an exception and a returned false end in the same
        // stop.
        bool done = false;
        try {
            done = steps[i].write();
        } catch (const FileError& e) {
            TellRecordWriteFailure(station, steps[i].path, e);
        }
        if (!done) {
            QStringList left;
            // Starts at the failed step itself: if the second of five fails, one is listed as
            // written and four as not.
            for (std::size_t j = i; j < steps.size(); ++j)
                left << steps[j].what;
            dialogs.tell(PaymentRecordingStoppedMessage(written, left));
            return PaymentRecordingResult::Stopped;
        }
        written << steps[i].what;
    }
    return PaymentRecordingResult::Recorded;
}

QString ReadyToRecordQuestion()
{
    return QStringLiteral("Are you ready to record this money receipt, along with it's indicated A/R applications and "
                          "resulting SalesJournal entries (if any), etc?");
}

QString AbortPaymentQuestion()
{
    return QStringLiteral("Do you wish to abort this entire entry sequence, without recording anything?");
}

QString AtLargeQuestion(qint64 remainingCents)
{
    return QStringLiteral("You still have ") + PaymentMoney(remainingCents) +
           QStringLiteral(" remaining, and unapplied to any receivable from the current check.  Ordinarily, all "
                          "portions of the check should be credited to specific invoices, as ostensibly indicated by "
                          "the payer.  However, it is permitted (albeit not generally advised) to simply apply an 'at "
                          "large' credit to a client's Errors and Discrepancies account.  If this is how you want to "
                          "handle this remaining balance, indicate 'yes.'  Otherwise, we'll return you to indicate "
                          "other concrete applications for the receivable.");
}

QString EdaBalanceChangeQuestion(qint64 balanceCents, qint64 amountCents)
{
    // Shows the balance before and after: 1250 cents with 300 added reads as 12.50 becoming 15.50.
    return QStringLiteral("This account shows a current running balance of ") + PaymentMoney(balanceCents) +
           QStringLiteral(", which your current situation will change to ") +
           PaymentMoney(balanceCents + amountCents) + QStringLiteral(".  Please confirm, is this your intent?");
}

QString NewEdaAccountQuestion(qint64 amountCents)
{
    // An amount of 0 means the account is opened for single applications' discrepancies, so no sum
    // is named.
    const QString applied = amountCents > 0 ? PaymentMoney(amountCents) +
                                                  QStringLiteral(" that's otherwise unapplied from the current receipt ")
                                            : QStringLiteral(" discrepancies indicated ");
    return QStringLiteral("Please confirm, you're creating a new EDA account for application of the ") + applied +
           QStringLiteral("(you should have only one such account for each client)?");
}

QString EdaBalanceMessage(const QString& path, float balance)
{
    return QStringLiteral("For your information, this transaction has changed the balance in your ") + path +
           QStringLiteral(" account to ") + FormatNumber(double(balance), QStringLiteral("Currency"));
}

QString EdaAccountRefusal(const QString& path, int number, const QString& description, const QString& detail)
{
    // The path is joined on rather than passed through arg, so a percent sign in it cannot be
    // taken for a placeholder.
    QString text = QStringLiteral("The file ") + path +
                   QStringLiteral(" cannot be used as an 'EDA' account: error # %1 (%2)").arg(number).arg(description);
    if (!detail.isEmpty())
        text += QStringLiteral(", ") + detail;
    return text + QStringLiteral(".");
}

QString EdaFileFilter() { return QStringLiteral("Errors&Dscrpncs (*.eda)|*.eda"); }

QString EdaChooseTitle() { return QStringLiteral("Specify the 'EDA' file used for this client"); }

QString ReceivableMovedMessage(qint64 record, const QString& path, const QString& invoice)
{
    // Path and invoice go in through one arg call, which fills both at once; a "%3" inside the
    // path is therefore left as it is.
    return QStringLiteral("Record %1 of the Accounts Receivable file '%2' no longer holds invoice # %3 (it was changed "
                          "or purged at another station since you looked it up), so it cannot be credited with this "
                          "payment.")
        .arg(record)
        .arg(path, invoice);
}

QString PaymentRecordingStoppedMessage(const QStringList& written, const QStringList& notWritten)
{
    // Both lists are filled in one call because step names can contain a file path. The second
    // list is never empty on a stop, as it holds at least the failed step.
    return QStringLiteral("The recording of this payment stopped before it was finished.  Written: %1.  Not written: "
                          "%2.  Please see to what is not written before this payment is received again.")
        .arg(written.isEmpty() ? QStringLiteral("nothing") : written.join(QStringLiteral("; ")),
             notWritten.join(QStringLiteral("; ")));
}

} // namespace wf
