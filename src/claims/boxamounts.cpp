#include "claims/boxamounts.h"

#include "core/format.h"

namespace wf {

Currency MoneyOf(double amount)
{
    return Currency::fromDouble(amount);
}

QString MoneyText(Currency amount, const QString& picture, bool emptyWhenZero)
{
    if (emptyWhenZero && amount.units == 0)
        return QString();
    // Cents are taken from the ten-thousandths themselves, so a tie such as 1.0050 goes
    // up even where its double would lie just below it.
    const qint64 half = amount.units < 0 ? -50 : 50;
    const qint64 cents = (amount.units + half) / 100;
    return FormatNumber(double(cents) / 100.0, picture);
}

Currency SaleTaxOf(double partsBase, double handling, double serviceCall, double labor, double partsTaxRate,
                   double laborTaxRate)
{
    const double taxableParts = partsBase + handling == 0 ? 0 : partsBase;
    return MoneyOf(taxableParts * partsTaxRate + laborTaxRate * (serviceCall + labor));
}

} // namespace wf
