#pragma once

#include "files/salesjournal.h"

#include <QString>

namespace wf {

class Station;

// What the sales entry window finds when it loads and checks the newest entries of
// SlsJrnl.
struct SalesJournalCheck {
    // An amount among the ten newest entries is no number or too large for a currency
    // value: no line may be entered until the journal is mended.
    bool corrupt = false;
    qint64 corruptRecord = 0;    // the newest such entry
    qint64 fragmentBytes = 0;   // bytes after the last whole record (a torn append)
};

// Checks the amounts of the ten newest whole records (fewer in a shorter journal) and
// measures the tail after them. Throws FileError.
SalesJournalCheck CheckNewestSalesJournalEntries(Station& station);

// The message of a journal that fails the check.
QString SalesJournalCorruptionText();
// The message of a journal that ends in part of a record, naming the file.
QString SalesJournalFragmentText(const QString& path, qint64 bytes);

// The check as the sales entry window runs it when it loads: each finding told (OK), a
// journal that cannot be read told with its name; true when lines may be entered.
bool RunSalesJournalCheck(Station& station);

} // namespace wf
