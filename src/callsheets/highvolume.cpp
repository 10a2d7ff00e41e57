/*
 * Tests whether the text before a name's first dash is in the client table, directly for a QString
 * or through a per-object cache for stored bytes.
 */
#include "callsheets/highvolume.h"

#include "core/records.h"
#include "startup/hvcabbreviations.h"

#include <cstring>

namespace wf {

bool StartsWithHvcAbbreviation(const HvcAbbreviationTable& table, const QString& text)
{
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    return dash >= 0 && IsHvcAbbreviation(table, text.left(dash));
}

bool HvcPrefixTest::startsWithAbbreviation(QByteArrayView storedName)
{
    const void* dash = std::memchr(storedName.data(), '-', size_t(storedName.size()));
    if (!dash)
        return false;
    // The + 1 keeps the dash in the key, since StartsWithHvcAbbreviation answers false for a text
    // without one.
    const QByteArray prefix(storedName.data(), static_cast<const char*>(dash) - storedName.data() + 1);
    const auto known = seen_.constFind(prefix);
    if (known != seen_.constEnd())
        return *known;
    const bool is = StartsWithHvcAbbreviation(clients_, RecordReader(prefix).fixedText(int(prefix.size())));
    seen_.insert(prefix, is);
    return is;
}

} // namespace wf
