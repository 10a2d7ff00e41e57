// The rules of a payment applied to receivables: the labels, the decision on the amount
// to credit, the discounted receipt, the serial number and the final-payment line.

#include "journals/paymentapplications.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

// Pins down, by literal cases, the arithmetic and wording of applying a payment to a receivable.
// Whole cents run through the label and credit checks, while the last test starts from text as
// shown in boxes and ends in cents, a serial number or a line of text. The tests share no state
// and need no station or files. In the label table the part from the check, less the part to EDA,
// is set against the balance: 6000 - (-4000) meets 10000, while 9000 - 500 falls short of it.
TEST(PaymentApplications, EachApplicationIsLabelledByTheFirstRuleThatHolds)
{
    const struct {
        qint64 due, fromCheck, toEda;
        const char* label;
    } cases[] = {
        {0, 2500, 2500, "surplus payment"},
        {10000, 6000, 0, "partial payment"},
        {10000, 6000, -4000, "+ EDA for full"},
        {4000, 6000, 2000, "more than due"},
        {10000, 10000, 0, "payment in full"},
        // A surplus that still leaves the receivable short is a partial payment.
        {10000, 9000, 500, "partial payment"},
    };
    for (const auto& c : cases) {
        PaymentApplication a;
        // Record number 0 goes with a zero balance, so the surplus row has neither a receivable
        // nor anything due.
        a.ItemRcrd = c.due ? 3 : 0;
        a.AppBalDue = c.due;
        a.AppFrmChk = c.fromCheck;
        a.AppToEda = c.toEda;
        EXPECT_EQ(PaymentApplicationLabel(a), QLatin1String(c.label)) << c.due << " " << c.fromCheck << " " << c.toEda;
    }
}

TEST(PaymentApplications, TheAmountToCreditIsWeighedAgainstTheBalanceAndWhatIsLeft)
{
    // The limit on what is left outranks the balance: 10004 equals its balance of 10004, yet with
    // 10000 remaining it is Refused, not Exact.
    const struct {
        qint64 amount, due, remaining;
        CreditDecision decision;
    } cases[] = {
        {125000, 100000, 200000, CreditDecision::Surplus},    // 1,250.00 typed is 1250
        {125000, 125000, 200000, CreditDecision::Exact},
        {5000, 10000, 200000, CreditDecision::Shortfall},
        {10004, 10004, 10000, CreditDecision::Refused},       // 0.04 past what is left
        {10001, 10004, 10000, CreditDecision::Shortfall},     // within the cent the guard allows
        {10002, 10000, 10000, CreditDecision::Refused},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecideAmountToCredit(c.amount, c.due, c.remaining), c.decision) << c.amount << " " << c.due;
}

TEST(PaymentApplications, ADiscountedReceiptIsAppliedAtItsPseudoAmount)
{
    // The pseudo amount is the face amount divided by one less the ratio: 98.00 / 0.98 = 100.00,
    // and further down 10 / (2/3) = 15.00.
    const std::optional<PaymentDiscount> d = DiscountedReceipt(98.00, 0.02);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->faceCents, 9800);
    EXPECT_EQ(d->pseudoCents, 10000);
    EXPECT_EQ(d->differenceCents(), 200);
    EXPECT_EQ(DiscountedReceipt(50, 0)->differenceCents(), 0);
    EXPECT_EQ(DiscountedReceipt(10, 1.0 / 3)->pseudoCents, 1500);
    // A ratio of 1 would divide by zero and a larger one would turn the amount negative; these and
    // a negative ratio give an empty result.
    for (double ratio : {1.0, -0.1, 1.5})
        EXPECT_FALSE(DiscountedReceipt(98, ratio)) << ratio;
    EXPECT_NE(DiscountNotice(*d).indexOf(QStringLiteral("temporarily add $2.00 to its face amount")), -1);
    EXPECT_NE(DiscountNotice(*d).indexOf(QStringLiteral("of $100.00.")), -1);
}

TEST(PaymentApplications, TextsReadFromTheWindowsBecomeAmountsSerialsAndLines)
{
    EXPECT_EQ(PaymentSerialNumber(QStringLiteral("4417")), 4417);
    // Of fourteen digits the last nine are kept, a length that fits a 32-bit integer whatever the
    // digits.
    EXPECT_EQ(PaymentSerialNumber(QStringLiteral("12345678901234")), 678901234);
    EXPECT_EQ(ShownBalanceDueCents(QStringLiteral("64.8"), QStringLiteral("10.25")), 5455);
    EXPECT_EQ(ShownBalanceDueCents(QStringLiteral("1,250"), QStringLiteral("0")), 125000);

    QList<PaymentApplication> list(1);
    list[0].ItemInv = QStringLiteral("2010a");
    EXPECT_TRUE(IsInvoiceApplied(list, QStringLiteral("2010A")));
    EXPECT_FALSE(IsInvoiceApplied(list, QStringLiteral("20101")));

    const ShownReceivableBoxes shown{QStringLiteral("4"),    QStringLiteral("20050"), QStringLiteral("Okafor, Ada"),
                                     QStringLiteral("AB "),  QStringLiteral("12.5"),  QStringLiteral("0"),
                                     QStringLiteral("45"),   QStringLiteral("7.3"),   QStringLiteral("64.8"),
                                     QStringLiteral("10")};
    // "AB " loses its trailing blank, the name stops at its comma and amounts get two decimals;
    // the first box (4) and the last (10) do not appear in the line.
    EXPECT_EQ(FinalPaymentLine(shown), QStringLiteral("AB,Okafor,20050,12.50,0.00,45.00,7.30,64.80,3"));

    PaymentApplication a;
    a.ItemRcrd = 4;
    a.ItemInv = QStringLiteral("20050");
    a.AppBalDue = a.AppFrmChk = 125000;
    const PaymentLineTexts line = PaymentLine(a, 4000);
    EXPECT_EQ(line.applied, QStringLiteral("Applied $1,250.00"));
    EXPECT_EQ(line.invoice, QStringLiteral(" on invoice # 20050, payment in full"));
    EXPECT_EQ(line.available, QStringLiteral("$40.00 still available"));
}

} // namespace
} // namespace wf
