/*
 * Looks over the newest sales journal entries before the entry window takes new lines. The reading
 * and judging of amounts are kept apart from the messages: one function gathers findings, and the
 * runner turns them, or a FileError, into dialogs and a yes or no. A torn tail is only reported,
 * while a corrupt amount or an unreadable journal refuses entry.
 */
#include "journals/salesjournal.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/openforscope.h"
#include "core/station.h"
#include "journals/journalfiles.h"
#include "platform/dialogs.h"

#include <cmath>

namespace wf {

namespace {

// The checked entries: the newest ten.
constexpr qint64 CheckedEntries = 10;

// Whether a stored Single converts to a currency value (8-byte fixed point with four
// decimals): a number, within about 9.2 x 10^14 either side of 0.
bool IsCurrencyAmount(float amount)
{
    // The test for a finite number comes first, so a NaN or an infinity is refused whatever the
    // limit.
    return std::isfinite(amount) && std::fabs(double(amount)) <= 922337203685477.5807;
}

} // namespace

SalesJournalCheck CheckNewestSalesJournalEntries(Station& station)
{
    Catalogue& files = station.catalogue;
    OpenForScope open(files, salesjournal::SlsJrnl, [&files] { files.OpenSalesJournalFile(); },
                      [&files] { files.CloseSalesJournalFile(); });
    SalesJournalCheck check;
    // Whole-number division drops a partial last record: three entries and 5 stray bytes give a
    // count of 3 and a fragment of 5.
    const qint64 length = files.lengthOf(salesjournal::SlsJrnl);
    const qint64 count = length / SalesJournalEntry::Length;
    check.fragmentBytes = length - count * SalesJournalEntry::Length;
    // The fragment is measured by now, so a file shorter than one entry still reports its bytes.
    if (count == 0)
        return check;
    // With 25 entries the scan covers 16 to 25; with 4 the lower bound would be -5 and is raised
    // to 1.
    for (NewestFirstScan scan(files, salesjournal::SlsJrnl, std::max<qint64>(1, count - CheckedEntries + 1), count);
         scan.next();) {
        const SalesJournalEntry e = SalesJournalEntry::fromRecord(scan.recordBytes());
        // The scan runs from the newest entry back, so stopping at the first bad amount leaves
        // corruptRecord at the newest bad entry.
        for (const float amount : {e.MerchandiseSold, e.PartsSold, e.SCallSold, e.LaborSold, e.TotalSale})
            if (!IsCurrencyAmount(amount)) {
                check.corrupt = true;
                check.corruptRecord = scan.recordNumber();
                return check;
            }
    }
    return check;
}

QString SalesJournalCorruptionText()
{
    return QStringLiteral("You've suffered a corruption in your SalesJournal data.  You might want to press F4 to "
                          "examine the data and see if you can tell what went wrong.  It will need to be fixed "
                          "(hopefully you can turn to a backup) before you can make any new entries.");
}

QString SalesJournalFragmentText(const QString& path, qint64 bytes)
{
    return QStringLiteral("Your SalesJournal file '") + path + QStringLiteral("' ends with ") + QString::number(bytes) +
           QStringLiteral(" bytes that are not a whole entry (an entry whose writing was cut short).  The next "
                          "entry made will be written over them.");
}

bool RunSalesJournalCheck(Station& station)
{
    DialogHost& dialogs = *station.env.dialogs;
    SalesJournalCheck check;
    try {
        check = CheckNewestSalesJournalEntries(station);
    } catch (const FileError& error) {
        TellJournalReadFailure(station, station.paths.SlsJrnlPath, error);
        return false;
    }
    // Both findings can be told in one run, the fragment first; it does not change the result.
    if (check.fragmentBytes > 0)
        dialogs.tell(SalesJournalFragmentText(station.paths.SlsJrnlPath, check.fragmentBytes));
    if (check.corrupt) {
        dialogs.tell(SalesJournalCorruptionText());
        return false;
    }
    return true;
}

} // namespace wf
