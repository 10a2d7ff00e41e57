#pragma once

#include <QString>

namespace wf {

// The purchase-order number carried in a customer name, or empty. A "#" at the 10th
// character or later gives the text after the first such "#"; failing that, a "$" at
// the 30th character or later together with the word DEDUCTIBLE (any case) starting
// at the 34th or later gives the text from the first "$" at the 10th character on.
// A "#" in the first nine characters does not count. The result is trimmed.
QString ExtractPoNumber(const QString& customerName);

} // namespace wf
