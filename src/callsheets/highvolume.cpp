#include "callsheets/highvolume.h"

#include "startup/hvcabbreviations.h"

namespace wf {

bool StartsWithHvcAbbreviation(const HvcAbbreviationTable& table, const QString& text)
{
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    return dash >= 0 && IsHvcAbbreviation(table, text.left(dash));
}

} // namespace wf
