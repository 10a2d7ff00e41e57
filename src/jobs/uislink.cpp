#include "jobs/uislink.h"

#include "core/text.h"

#include <cmath>
#include <limits>

namespace wf {

QString MakeUisLink(qint32 unitID)
{
    return QStringLiteral("[UIS # ") + QString::number(unitID) + QLatin1Char(']');
}

qint32 ExtractUisNumber(const QString& text)
{
    const QString trimmed = TrimBlanks(text);
    const qsizetype open = trimmed.indexOf(QLatin1Char('['));
    // The closing bracket counts only from the fifth character on.
    const qsizetype close = trimmed.size() > 4 ? trimmed.indexOf(QLatin1Char(']'), 4) : -1;
    if (open < 0 || close < 0 || close < open)
        return 0;
    const QString inside = trimmed.mid(open + 1, close - open - 1);
    if (!inside.startsWith(QStringLiteral("UIS #")))
        return 0;

    const QString word = GetLastWord(inside);
    bool isNumber = false;
    const double value = word.toDouble(&isNumber);  // the C locale, whatever the machine's
    if (!isNumber || !std::isfinite(value))
        return 0;
    const double rounded = std::nearbyint(value);  // half to even, as whole-number conversions do
    if (rounded < double(std::numeric_limits<qint32>::min()) || rounded > double(std::numeric_limits<qint32>::max()))
        return 0;
    return qint32(rounded);
}

} // namespace wf
