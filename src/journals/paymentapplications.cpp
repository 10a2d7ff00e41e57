/*
 * Supplies the arithmetic, decisions and wording for applying one receipt to several receivables;
 * it keeps no state and shows nothing itself. Amounts shown as text are turned into whole cents
 * first, so that comparisons and subtractions are exact, and go back to dollars only for display
 * or for the sales entry line. The caller tracks what remains of the receipt and passes it in. The
 * outcome of DecideAmountToCredit corresponds to the refusal, surplus and shortfall texts further
 * down.
 */
#include "journals/paymentapplications.h"

#include "core/format.h"
#include "core/numbers.h"
#include "journals/receivablesbrowser.h"

#include <cmath>

namespace wf {

namespace {

double paymentDollars(qint64 cents) { return double(cents) / 100.0; }

// Text that does not convert to a number counts as 0 cents, so a caller cannot tell an unreadable
// amount from a zero one.
qint64 paymentShownCents(const QString& text) { return AmountCents(ConvertToNumber(text).value_or(0)); }

// An amount as a plain decimal number, as the sales entry line takes it.
QString paymentPlainAmount(const QString& shown) { return QString::number(paymentDollars(paymentShownCents(shown)), 'f', 2); }

} // namespace

std::optional<PaymentDiscount> DiscountedReceipt(double face, double ratio)
{
    // Written as a negated range so that a NaN ratio is turned away too; a ratio of 1 would divide
    // by zero below.
    if (!(ratio >= 0 && ratio < 1))
        return std::nullopt;
    // A face of 98.00 at ratio 0.02 gives 98.00 / 0.98 = 100.00: 9800 and 10000 cents, a
    // difference of 200.
    return PaymentDiscount{AmountCents(face), AmountCents(face / (1 - ratio))};
}

QString PaymentApplicationLabel(const PaymentApplication& a)
{
    // The order of the tests matters, since each relies on the earlier ones having failed. A zero
    // balance comes first, as otherwise money sent wholly to the EDA account would be labelled
    // "more than due".
    if (a.AppBalDue == 0)
        return QStringLiteral("surplus payment");
    if (a.ItemAmnt() < a.AppBalDue)
        return QStringLiteral("partial payment");
    // With 10000 due, 9000 from the check and -1000 in AppToEda, ItemAmnt is 9000 + 1000 = 10000,
    // which lands here. Without the draw it is 9000 and was already labelled partial.
    if (a.AppToEda < 0 && a.ItemAmnt() == a.AppBalDue)
        return QStringLiteral("+ EDA for full");
    // With 10000 due, 12000 from the check and 2000 to EDA, the receivable is credited exactly
    // 10000, so only the sign of AppToEda tells this from a plain full payment.
    if (a.AppToEda > 0)
        return QStringLiteral("more than due");
    return QStringLiteral("payment in full");
}

bool IsInvoiceApplied(const QList<PaymentApplication>& applications, const QString& invoice)
{
    for (const PaymentApplication& a : applications)
        if (a.ItemInv.compare(invoice, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

qint32 PaymentSerialNumber(const QString& typed)
{
    // Nine digits make at most 999,999,999, which fits a qint32; a longer serial keeps its end, so
    // "1234567890123" becomes 567890123. Text that is no number gives 0, the same value cash and
    // bankcard receipts carry.
    const QString last = typed.trimmed().right(9);
    return qint32(std::llround(ConvertToNumber(last).value_or(0)));
}

qint64 ShownBalanceDueCents(const QString& totalText, const QString& paidText)
{
    // Each text is converted to cents before subtracting; the result is negative when more was
    // paid than the total.
    return paymentShownCents(totalText) - paymentShownCents(paidText);
}

CreditDecision DecideAmountToCredit(qint64 amount, qint64 balanceDue, qint64 remaining)
{
    // Tested before the balance, so an amount beyond the receipt is refused whatever is due. With
    // 10000 left, 10001 passes and 10002 is refused.
    if (amount > remaining + PaymentOverrunCents)
        return CreditDecision::Refused;
    if (amount > balanceDue)
        return CreditDecision::Surplus;
    if (amount < balanceDue)
        return CreditDecision::Shortfall;
    return CreditDecision::Exact;
}

QString FinalPaymentLine(const ShownReceivableBoxes& shown)
{
    // The fields are joined by commas, so their order is fixed and amounts are rewritten without
    // grouping: "1,234.50" would otherwise split in two.
    return QStringList{shown.tech.trimmed(),
                       GetSurname(shown.name.trimmed()).trimmed(),
                       shown.invoice,
                       paymentPlainAmount(shown.merchandise),
                       paymentPlainAmount(shown.parts),
                       paymentPlainAmount(shown.serviceCall),
                       paymentPlainAmount(shown.labour),
                       paymentPlainAmount(shown.total),
                       QStringLiteral("3")}
        .join(QLatin1Char(','));
}

PaymentLineTexts PaymentLine(const PaymentApplication& a, qint64 remaining)
{
    // The amount shown is what left the receipt, not what the receivable was credited; the two
    // differ when the EDA account is involved. The remaining figure is printed as passed, not
    // worked out here.
    return PaymentLineTexts{QStringLiteral("Applied ") + PaymentMoney(a.AppFrmChk),
                            QStringLiteral(" on invoice # ") + a.ItemInv + QStringLiteral(", ") +
                                PaymentApplicationLabel(a),
                            PaymentMoney(remaining) + QStringLiteral(" still available")};
}

QString PaymentMoney(qint64 cents) { return FormatNumber(paymentDollars(cents), QStringLiteral("Currency")); }

QString DiscountNotice(const PaymentDiscount& d)
{
    return QStringLiteral("For purposes of crediting this payment to specific receivables, we'll temporarily add ") +
           PaymentMoney(d.differenceCents()) +
           QStringLiteral(" to its face amount, making a psuedo amount, for such purposes, of ") +
           PaymentMoney(d.pseudoCents) +
           QStringLiteral(".  As your session concludes, the difference will be entered to your SalesJournal as a "
                          "Code5 ('Discounts Granted') type of entry.");
}

QString BalanceAvailableQuestion(qint64 balanceDue)
{
    // The text asserts that the receipt covers the balance, but nothing here checks it; the caller
    // has to know that before asking.
    return QStringLiteral("This receivable shows an oustanding balance of ") + PaymentMoney(balanceDue) +
           QStringLiteral(", which is, in fact, available from within at least the face amount of the check as "
                          "presently entered and applied.  Is this indeed the amount that should be applied as "
                          "reckoned by the payer?");
}

QString AmountToCreditPrompt(qint64 balanceDue)
{
    return QStringLiteral("Enter the amount to be credited this receivable, from the present payment, as reckoned by "
                          "the payer (present balance due is ") +
           PaymentMoney(balanceDue) + QLatin1Char(')');
}

QString AmountNotAcceptable(qint64 remaining)
{
    // States what is left without the one-cent margin that DecideAmountToCredit allows.
    return QStringLiteral("Your indicated amount is not acceptable, for as entered, there is only ") +
           PaymentMoney(remaining) + QStringLiteral(" available from the present receipt.");
}

QString SurplusQuestion(qint64 amount, qint64 balanceDue)
{
    // Meant for an amount above the balance: 12000 against 10000 reports a surplus of 2000 cents.
    return QStringLiteral("You've indicated an amount to apply from the check, ") + PaymentMoney(amount) +
           QStringLiteral(", that exceeds the ") + PaymentMoney(balanceDue) +
           QStringLiteral(" balance due.  If this is indeed what you want, the surplus of ") +
           PaymentMoney(amount - balanceDue) +
           QStringLiteral(" will need applied to an 'Errors and Discrepancies' account (which you'll be allowed to "
                          "designate).  Is this indeed what you want?");
}

QString ShortfallQuestion(qint64 amount, qint64 balanceDue)
{
    // The subtraction runs the other way from SurplusQuestion, so the difference is positive when
    // the amount is below the balance.
    return QStringLiteral("If wanted, you may draw from an Errors and Discrepancies account to make up the ") +
           PaymentMoney(balanceDue - amount) + QStringLiteral(" difference between ") + PaymentMoney(amount) +
           QStringLiteral(" as applied from this check and ") + PaymentMoney(balanceDue) +
           QStringLiteral(" as needed for full payment on the invoice.  By such means, the receivable will be be "
                          "recorded to the SalesJournal as substantively paid in full.   Otherwise, it will remain "
                          "open, continuing to show the difference as an expected future payment.  Do you want the "
                          "former option?");
}

QString OverdrawnReceiptMessage(qint64 remaining)
{
    return QStringLiteral("You are now indicating RmngFnds of minus ") + PaymentMoney(remaining) +
           QStringLiteral(".  The program code should not have allowed this to happen, so evidently there's a flaw "
                          "somewhere.  Please inform the sysop.  To avoid erroneous entries, we're going to terminate "
                          "this session.");
}

QString CollectingErrorMessage(int number, const QString& description)
{
    return QStringLiteral("Encountered Error # '") + QString::number(number) + QLatin1Char('(') + description +
           QStringLiteral(") when collecting data.  You may proceed if wanted, but check the results to make sure "
                          "all are correct (and be sure to fix if not).  Otherwise, for greater safety, you may "
                          "simply abort this entry string.");
}

} // namespace wf
