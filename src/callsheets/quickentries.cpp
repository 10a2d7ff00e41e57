#include "callsheets/quickentries.h"

#include "core/errors.h"
#include "startup/hvcabbreviations.h"

namespace wf {

qint64 AddQuickEntry(Station& station, const QuickEntryRecord& record)
{
    return ReplaceQuickEntry(station, 0, record);
}

qint64 ReplaceQuickEntry(Station& station, qint64 number, const QuickEntryRecord& record)
{
    const qint64 written = PutQuickEntryRecord(station, number, record);
    LoadHvcAbbreviations(station);
    return written;
}

bool DeleteQuickEntry(Station& station, qint64 number)
{
    if (!RemoveQuickEntryRecord(station, number))
        return false;
    LoadHvcAbbreviations(station);
    return true;
}

bool SwapQuickEntries(Station& station, qint64 a, qint64 b)
{
    if (!ExchangeQuickEntryRecords(station, a, b))
        return false;
    LoadHvcAbbreviations(station);
    return true;
}

QString QuickEntriesWriteFailureText(const FileError& error)
{
    const QString file = error.fileName().isEmpty() ? QStringLiteral("QCEFile") : error.fileName();
    return QStringLiteral("Your QuickEntries file (") + file + QStringLiteral(") could not be written: error # ") +
           QString::number(error.number()) + QStringLiteral(", ") + error.description() +
           QStringLiteral(".  Nothing was changed in the file.");
}

} // namespace wf
