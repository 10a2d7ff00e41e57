/*
 * Passes the call sheets' changes of quick-entry templates on to the record functions of QCEFile
 * and words the message for a failed write. Errors are not caught here, so the caller handles
 * FileError and can hand it to the message function.
 */
#include "callsheets/quickentries.h"

#include "core/errors.h"

namespace wf {

qint64 AddQuickEntry(Station& station, const QuickEntryRecord& record)
{
    // Number 0 stands for no existing template, so the record is appended.
    return ReplaceQuickEntry(station, 0, record);
}

qint64 ReplaceQuickEntry(Station& station, qint64 number, const QuickEntryRecord& record)
{
    return PutQuickEntryRecord(station, number, record);
}

bool DeleteQuickEntry(Station& station, qint64 number)
{
    return RemoveQuickEntryRecord(station, number);
}

bool SwapQuickEntries(Station& station, qint64 a, qint64 b)
{
    return ExchangeQuickEntryRecords(station, a, b);
}

QString QuickEntriesWriteFailureText(const FileError& error)
{
    // An error without a file name still gets a name in the message.
    const QString file = error.fileName().isEmpty() ? QStringLiteral("QCEFile") : error.fileName();
    return QStringLiteral("Your QuickEntries file (") + file + QStringLiteral(") could not be written: error # ") +
           QString::number(error.number()) + QStringLiteral(", ") + error.description() +
           QStringLiteral(".  Nothing was changed in the file.");
}

} // namespace wf
