/*
 * Finds a P.O. number or deductible note inside a customer name and appends it to the shared P.O.
 * list, trimming the list when it grows too long. The name is reduced to a 12-character entry
 * first, and an empty result ends the work before any lock is taken.
 */
#include "files/ponumber.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/filelock.h"
#include "core/openforscope.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"

namespace wf {

QString ExtractPoNumber(const QString& customerName)
{
    // Searches from the tenth character, so a "#" earlier in the name is ignored: "ACME RENTALS
    // #4471" gives "4471".
    const qsizetype hash = customerName.indexOf(QLatin1Char('#'), 9);
    if (hash >= 0)
        return TrimBlanks(customerName.mid(hash + 1));
    // The "$" test starts at index 29, but the text is taken from the first "$" at index 9 or
    // later, and keeps that sign.
    if (customerName.indexOf(QLatin1Char('$'), 29) >= 0 &&
        customerName.indexOf(QLatin1String("DEDUCTIBLE"), 33, Qt::CaseInsensitive) >= 0)
        return TrimBlanks(customerName.mid(customerName.indexOf(QLatin1Char('$'), 9)));
    return QString();
}


QString PoListNumber(const QString& customerName)
{
    // Trimmed again after the cut, which can leave a blank at the end.
    return TrimBlanks(TrimBlanks(ExtractPoNumber(customerName)).left(polist::POListLength));
}

void AddToPOList(Station& station, const QString& customerName)
{
    AddPoNumberToPOList(station, PoListNumber(customerName));
}

void AddPoNumberToPOList(Station& station, const QString& po, bool unlessListed)
{
    if (po.isEmpty())
        return;
    const QString& path = station.paths.POListPath;
    ExclusiveWriteSection section(station, path);
    Catalogue& files = station.catalogue;
    OpenForScope open(files, polist::POList, [&files, &path] { files.openInPlace(polist::POList, path, Access::Records, polist::POListLength); },
                      [&files] { files.close(polist::POList); });
    const qint64 before = files.recordCount(polist::POList);
    RecordWriter entry;
    entry.fixedText(po, polist::POListLength);
    if (unlessListed && before > 0)
        for (BlockScan scan(files, polist::POList, 1, before); scan.next();)
            if (scan.record() == entry.data())
                return;
    files.putRecord(polist::POList, before + 1, entry.data());
    if (before <= polist::PoListTrimAbove)
        return;
    QByteArray whole;
    QByteArray kept;
    for (BlockScan scan(files, polist::POList, 1, before + 1); scan.next();) {
        whole += scan.record();
        // Keeps the newest entries: with 500 records and 200 to keep, those from 301 on.
        if (scan.recordNumber() > before + 1 - polist::KeptPoEntries)
            kept += scan.record();
    }
    open.closeNow();
    // Closes the list even if it was open before this call, as it is about to be replaced.
    files.close(polist::POList);
    // The full list is saved locally before the shared one is shortened.
    writeFileAtomically(station.folders.LocalDataFolder + QStringLiteral("polist.tmp"), whole);
    section.replaceWith(kept);
}

} // namespace wf
