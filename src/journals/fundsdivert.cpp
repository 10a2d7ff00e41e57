/*
 * Builds the pair of journal entries that moves money between two invoices, and turns typed
 * invoice numbers and amounts into values or nothing. Amounts for a move and for a refund go
 * through the same limit check, but only a move demands money text. The remaining functions
 * compose the questions and history notes, with amounts shown through FundsCurrencyText. Nothing
 * here reads or writes a file, and no state is kept between calls.
 */
#include "journals/fundsdivert.h"

#include "core/format.h"
#include "core/numbers.h"
#include "journals/fundsitems.h"

#include <cmath>

namespace wf {

MoneyApplicationTransfer MakeApplicationDivert(double dateIn, qint32 fromInvoice, const QString& fromName,
                                               qint32 toInvoice, const QString& toName, Currency amount)
{
    MoneyApplicationTransfer pair = MakeMoneyApplicationTransfer(dateIn, fromInvoice, toInvoice, fromName, amount);
    // The transfer is made with one name, the source's, so the receiving entry gets the target's
    // name afterwards.
    pair.in.Name = toName;
    return pair;
}

std::optional<qint32> TypedInvoiceNumber(const QString& typed)
{
    // Must come first: the conversion below is dereferenced without a test and relies on this
    // check having passed.
    if (!IsInvoiceNumber(typed))
        return std::nullopt;
    // Five or six characters of a whole number: never beyond a 4-byte field.
    return qint32(std::nearbyint(*ConvertToNumber(typed)));
}

namespace {

std::optional<double> fundsAmount(const QString& typed)
{
    const std::optional<double> value = ConvertToNumber(typed);
    // The negated comparison turns down a value that is not a number along with one beyond the
    // limit. Either sign is accepted.
    if (!value || !(std::fabs(*value) <= FundsAmountLimit))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<Currency> ReadDivertAmount(const QString& typed)
{
    // Text that is not money never reaches the conversion, and the limit is checked before the
    // value becomes a Currency.
    const std::optional<double> value = IsMoneyText(typed) ? fundsAmount(typed) : std::nullopt;
    if (!value)
        return std::nullopt;
    return Currency::fromDouble(*value);
}

std::optional<QString> RefundAmountText(const QString& typed)
{
    const std::optional<double> value = fundsAmount(typed);
    if (!value)
        return std::nullopt;
    // The sign typed does not matter: "50" and "-50" both come out as minus 50 with two decimals.
    return FormatNumber(-std::fabs(*value), QStringLiteral("##,###.00"));
}

QString FundsCurrencyText(Currency amount)
{
    return FormatNumber(amount.toDouble(), QStringLiteral("Currency"));
}

QString DivertSearchFurtherQuestion(qint64 scanned)
{
    return QStringLiteral("Scanning the most recent %1 records in the FundsJournal, we have found no entries for the "
                          "indicated invoice number.  Do you wish to search further?")
        .arg(scanned);
}

QString DivertUnverifiedQuestion()
{
    return QStringLiteral("Do you wish to transfer an amount even in the absence of verifying (via procedures here "
                          "at least) that amounts exist, formerly credited to the source invoice, that are available "
                          "for transfer)?");
}

QString DivertAmountQuestion(Currency credited, const QString& sourceName)
{
    return QStringLiteral("Scanning the last thousand records only, that invoice shows ") +
           FundsCurrencyText(credited) + QStringLiteral(" credited, under the name ") + sourceName +
           QStringLiteral(" (whether such funds are already used in application to this or other invoices has not "
                          "been checked).  How much do you wish to move?");
}

QString DivertConfirmQuestion(const QString& targetInvoice, const QString& targetName, Currency before,
                              Currency moved)
{
    // The new figure is worked out here for display: 200 before and 50 moved reads as $200.00 to
    // $250.00, and a negative amount moved shows the credit going down.
    return QStringLiteral("With this transfer, your target invoice # ") + targetInvoice +
           QStringLiteral(", under the name ") + targetName +
           QStringLiteral(", will have its credited funds change from ") + FundsCurrencyText(before) +
           QStringLiteral(" to ") +
           FormatNumber(before.toDouble() + moved.toDouble(), QStringLiteral("Currency")) +
           QStringLiteral("  Is this your intent?");
}

// Goes with DivertReceivedHistoryText: each side's note names the other side's invoice, so this
// one takes the target's number and that one the source's.
QString DivertMovedHistoryText(Currency amount, const QString& targetInvoice)
{
    return QStringLiteral("Moved ") + FundsCurrencyText(amount) + QStringLiteral(" to Inv # ") + targetInvoice;
}

QString DivertReceivedHistoryText(Currency amount, const QString& sourceInvoice)
{
    return QStringLiteral("Rcv'd ") + FundsCurrencyText(amount) + QStringLiteral(" in trnsfr from Inv # ") +
           sourceInvoice;
}

} // namespace wf
