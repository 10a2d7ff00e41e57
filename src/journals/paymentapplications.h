#pragma once

#include "journals/salesentrylines.h"

#include <QList>
#include <QString>

#include <optional>

namespace wf {

// A payment received on billed jobs, applied invoice by invoice to pending receivables
// before anything is recorded. Amounts are whole cents.

constexpr int MaxPaymentApplications = 600;
// Lines of applications the funds window shows before it is cleared for each further one.
constexpr int PaymentLinesOnShow = 35;
// How far an amount to credit may pass what is left of the receipt (the guard's margin).
constexpr qint64 PaymentOverrunCents = 1;

// A discounted receipt: the face amount F, the pseudo amount F / (1 - ratio) in cents
// that is applied in its place, and the difference left for the discount line.
struct PaymentDiscount {
    qint64 faceCents = 0;
    qint64 pseudoCents = 0;
    qint64 differenceCents() const { return pseudoCents - faceCents; }
};
// Nothing for a ratio below 0 or of 1 or more.
std::optional<PaymentDiscount> DiscountedReceipt(double face, double ratio);

// One application of the receipt. ItemRcrd 0: no pending receivable (all to the EDA account).
struct PaymentApplication {
    qint64 ItemRcrd = 0;
    QString ItemInv;
    qint64 AppBalDue = 0;   // balance due before this application
    qint64 AppFrmChk = 0;   // taken from the receipt
    qint64 AppToEda = 0;    // into (positive) or drawn from (negative) the EDA account
    qint64 ItemAmnt() const { return AppFrmChk - AppToEda; }  // credited to the receivable
    bool operator==(const PaymentApplication&) const = default;
};
QString PaymentApplicationLabel(const PaymentApplication& application);
// Whether an invoice text is one of the applications' already, letter case aside.
bool IsInvoiceApplied(const QList<PaymentApplication>& applications, const QString& invoice);

// The receipt as the dialogue hands it to the recording.
struct ReceivedPayment {
    QString kind;             // "K", "C" or "B"
    qint32 serial = 0;        // the check's serial number, 0 for cash and bankcard
    QString payer;
    double dateIn = 0;        // the day the receipt was taken (a stored date)
    qint64 amountCents = 0;   // as applied (the pseudo amount of a discounted receipt)
    std::optional<qint64> faceCents;  // a discounted receipt's face amount
    qint64 remainingCents = 0;
    QList<PaymentApplication> applications;
};
// The serial typed for a check: its last 9 characters, as a number.
qint32 PaymentSerialNumber(const QString& typed);

// A balance due from the amounts a receivables window shows as text.
qint64 ShownBalanceDueCents(const QString& totalText, const QString& paidText);

// What the amount to credit A decides against the balance due B and what is left.
enum class CreditDecision { Refused, Surplus, Shortfall, Exact };
CreditDecision DecideAmountToCredit(qint64 amountCents, qint64 balanceDueCents, qint64 remainingCents);

// The final-payment line the sales entry window is given for a receivable paid in full.
QString FinalPaymentLine(const ShownReceivableBoxes& shown);

// The printed line of an application: the amount, then from column 19 the invoice and
// its label, from column 58 what is still available.
struct PaymentLineTexts {
    QString applied, invoice, available;
};
PaymentLineTexts PaymentLine(const PaymentApplication& application, qint64 remainingCents);

// The dialogue's texts that carry amounts.
QString PaymentMoney(qint64 cents);
QString DiscountNotice(const PaymentDiscount& discount);
QString BalanceAvailableQuestion(qint64 balanceDueCents);
QString AmountToCreditPrompt(qint64 balanceDueCents);
QString AmountNotAcceptable(qint64 remainingCents);
QString SurplusQuestion(qint64 amountCents, qint64 balanceDueCents);
QString ShortfallQuestion(qint64 amountCents, qint64 balanceDueCents);
QString OverdrawnReceiptMessage(qint64 remainingCents);
QString CollectingErrorMessage(int number, const QString& description);

} // namespace wf
