#pragma once

#include "core/records.h"

#include <QString>

namespace wf {

// The amounts of a finished form's boxes: money is carried as four-decimal fixed point
// and shown at two decimals, both rounded half away from zero.

// An amount brought to the money type.
Currency MoneyOf(double amount);
// A money amount in a picture ("##0.00", "###,##0.00"); empty text for 0 when
// `emptyWhenZero`.
QString MoneyText(Currency amount, const QString& picture, bool emptyWhenZero);

// The sales tax of a form: the parts base is taxed at the parts rate unless parts and
// handling together come to 0 (handling itself is never taxed); the service call and
// the labour are taxed at the labour rate.
Currency SaleTaxOf(double partsBase, double handling, double serviceCall, double labor, double partsTaxRate,
                   double laborTaxRate);

} // namespace wf
