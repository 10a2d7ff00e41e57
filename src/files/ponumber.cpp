#include "files/ponumber.h"

#include "core/text.h"

namespace wf {

QString ExtractPoNumber(const QString& customerName)
{
    const qsizetype hash = customerName.indexOf(QLatin1Char('#'), 9);
    if (hash >= 0)
        return TrimBlanks(customerName.mid(hash + 1));
    if (customerName.indexOf(QLatin1Char('$'), 29) >= 0 &&
        customerName.indexOf(QLatin1String("DEDUCTIBLE"), 33, Qt::CaseInsensitive) >= 0)
        return TrimBlanks(customerName.mid(customerName.indexOf(QLatin1Char('$'), 9)));
    return QString();
}

} // namespace wf
