#include "schedule/archivesearch.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/openforscope.h"
#include "core/numbers.h"
#include "core/text.h"

#include <algorithm>
#include <vector>

namespace wf {

namespace {

// Records of the archive read with one walk: the search goes backwards through the
// file a block at a time.
constexpr qint64 ArchiveSearchBlock = 2048;

} // namespace

bool ArchiveNameMatches(const QString& target, const QString& name)
{
    for (qsizetype i = 0; i < target.size(); ++i) {
        const QChar wanted = target.at(i);
        if (wanted == QLatin1Char('*'))
            continue;
        if (i >= name.size() || i >= SchdListEntry::NameWidth || CompareCharsNoCase(wanted, name.at(i)) != 0)
            return false;
    }
    return true;
}

QList<std::pair<int, QString>> ArchiveResultColumns(const SchdListEntry& entry)
{
    const QString grid = entry.GridPage + entry.GridColumn + entry.GridRow;
    return {{0, TrimBlanks(FormatInvoiceNumber(entry.InvoiceNumber))},
            {675, TrimBlanks(entry.Name)},
            {2100, TrimBlanks(entry.Telephone)},
            {2925, TrimBlanks(entry.City)},
            {3375, TrimBlanks(entry.AppointmentText)},
            {4800, TrimBlanks(entry.Tech)},
            {5175, TrimBlanks(entry.DefiniteOrTentative)},
            {5475, TrimBlanks(grid)}};
}

ArchiveSearchResult SearchScheduleArchive(Catalogue& files, const QString& target, qint64 from,
                                          const ArchiveSearchSteps& steps)
{
    ArchiveSearchResult result;
    qint64 sinceEvents = ArchiveSearchEventStride;
    std::vector<QByteArray> block;
    for (qint64 high = from; high >= 1;) {
        qint64 low = 1;
        block.clear();
        {
            // Open only while the block is read: while events run, the schedule list
            // window may open the same files for its own work.
            OpenForScope archive(files, schdlist::SchdListArc, [&files] { files.OpenScheduleListAuxiliaryFiles(); },
                                 [&files] { files.CloseScheduleListAuxiliaryFiles(); });
            // A file put in place shorter than when the search began is searched as it is.
            high = std::min(high, files.recordCount(schdlist::SchdListArc));
            if (high < 1)
                break;
            low = std::max<qint64>(1, high - ArchiveSearchBlock + 1);
            for (BlockScan scan(files, schdlist::SchdListArc, low, high); scan.next();)
                block.push_back(scan.recordBytes());
        }
        for (qint64 record = high; record >= low; --record) {
            if (sinceEvents >= ArchiveSearchEventStride) {
                sinceEvents = 0;
                if (steps.letEventsRun)
                    steps.letEventsRun();
            }
            ++sinceEvents;
            if (steps.aborted && steps.aborted()) {
                result.end = ArchiveSearchEnd::Aborted;
                return result;
            }
            const SchdListEntry entry = SchdListEntry::fromRecord(block[size_t(record - low)]);
            if (!ArchiveNameMatches(target, entry.Name))
                continue;
            if (steps.found && steps.found(record, entry)) {
                result.end = ArchiveSearchEnd::PageFull;
                result.nextPosition = record - 1;
                return result;
            }
        }
        high = low - 1;
    }
    return result;
}

} // namespace wf
