#pragma once

#include "files/applications.h"
#include "files/fundsjournal.h"
#include "journals/paymentapplications.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace wf {

class Station;

// Recording a payment received on billed jobs once its applications are taken: the
// at-large credit of an unapplied rest, the receivables' paid-to-date, the discount
// line, the applications journal with the account's entries, the sales entry window's
// lines and the receipt in the funds journal, in that order. Everything that can send
// the user back (the rest's question, the account, a receivable changed meanwhile, a
// discount line refused) is settled before the first write; then each file is written
// once, and a failed write stops the recording, told with the file's name and what of
// the receipt was written.

// The account chosen for the receipt (ChooseEdaAccount): its path, the records it
// held and its balance then.
struct EdaAccountChoice {
    QString path;
    qint64 count = 0;
    qint64 balanceCents = 0;
};

// What the recording asks of the windows.
class PaymentRecordingSide {
public:
    virtual ~PaymentRecordingSide() = default;
    // The client's account for an amount about to go into it (0: for the
    // discrepancies of single applications); nothing when none was chosen.
    virtual std::optional<EdaAccountChoice> chooseEdaAccount(qint64 amountCents) = 0;
    // The discount line entered among the sales entry window's pending lines; false
    // when the window refused it (it has said why).
    virtual bool enterSalesLine(const QString& line) = 0;
    // The sales entry window's pending lines recorded; false when a write failed
    // (the window has told it).
    virtual bool recordSalesEntries() = 0;
    // Whether the waiting window was reset or turned to another function meanwhile.
    virtual bool abandoned() { return false; }
};

enum class PaymentRecordingResult {
    Recorded,        // every write done
    BackToReady,     // nothing written: the ready-to-record question again
    BackToInvoices,  // nothing written: the invoice prompt again, the list kept
    Stopped,         // a write failed and was told, with what was written
};

// What one recording has already done, kept across its tries.
struct PaymentRecordingState {
    bool discountEntered = false;
};

PaymentRecordingResult RecordReceivedPayment(Station& station, const ReceivedPayment& receipt,
                                             PaymentRecordingSide& side, PaymentRecordingState& state);

// The records the recording writes, for a receipt recorded on `today` (a stored date).
ApplicationRecord AtLargeApplicationRecord(const ReceivedPayment& receipt, double today);
ApplicationRecord PaymentApplicationRecord(const ReceivedPayment& receipt, const PaymentApplication& application,
                                           double today);
FundsJournalEntry PaymentFundsEntry(const ReceivedPayment& receipt);
// The discount line of a discounted receipt for the sales entry window: the payer's
// name without its commas and "DscntTkn", the difference, pay code 5.
QString PaymentDiscountLine(const ReceivedPayment& receipt);

// The texts.
QString ReadyToRecordQuestion();
QString AbortPaymentQuestion();
QString AtLargeQuestion(qint64 remainingCents);
QString EdaBalanceChangeQuestion(qint64 balanceCents, qint64 amountCents);
QString NewEdaAccountQuestion(qint64 amountCents);
QString EdaBalanceMessage(const QString& path, float balance);
QString EdaAccountRefusal(const QString& path, int number, const QString& description, const QString& detail);
QString EdaFileFilter();
QString EdaChooseTitle();
// The receivables a receipt credits whose records no longer hold their invoices, told.
QString ReceivableMovedMessage(qint64 record, const QString& path, const QString& invoice);
QString PaymentRecordingStoppedMessage(const QStringList& written, const QStringList& notWritten);

} // namespace wf
