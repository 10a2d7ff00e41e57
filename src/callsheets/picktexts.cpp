/*
 * Builds the text a pick leaves in its box and looks up list entries by their beginning.
 */
#include "callsheets/picktexts.h"

#include "core/text.h"
#include "files/timeframes.h"

namespace wf {

QString PickedItemText(const QString& boxText, const QString& entry)
{
    // The entry replaces what follows the last slash: "LENNOX/GE" with "BOSCH" picked gives
    // "LENNOX/BOSCH".
    return TrimBlanks(boxText.left(FindLastSlash(boxText)) + entry);
}

QString PickedTimeFrameText(const QString& boxText, const QString& entry)
{
    if (EqualsNoCase(entry, AnyTimeLabel))
        return TrimBlanks(boxText) + QStringLiteral(" !");
    return TrimBlanks(boxText) + QLatin1Char(' ') + entry;
}

int FirstEntryBeginningWith(const QStringList& entries, const QString& key)
{
    // An empty key matches the first entry, so it gives 0.
    for (int i = 0; i < entries.size(); ++i)
        if (entries.at(i).startsWith(key, Qt::CaseInsensitive))
            return i;
    return -1;
}

} // namespace wf
