/*
 * Sorts the inventory list by part number, drops the units marked "--", and checks the rest
 * against the catalogue and the roster of techs. CheckInventorySorted looks at the tail of the
 * list and, if the user agrees, calls SortCheckInventory. That function gathers and replaces the
 * list inside one write section, then reads it again for both checks; the catalogue check relies
 * on the sorted order. Units with an unknown location are marked only after the user's choice and
 * the manager password, in a second write section.
 */
#include "inventory/inventorysort.h"

#include "core/asking.h"
#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/filelock.h"
#include "core/passwordgate.h"
#include "core/readview.h"
#include "core/station.h"
#include "core/text.h"
#include "files/stafftables.h"
#include "files/stockfiles.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QFile>

#include <vector>

namespace wf {

namespace {

bool isRemoved(const QString& location)
{
    return TrimBlanks(location) == QLatin1String("--");
}

// The gauge of the run, when the station shows one: each stage shows its caption with
// the value 0, and the value changes only when the whole percent does.
class SortGauge {
public:
    // The gauge may be null. The percent is still tracked then, and nothing is drawn.
    explicit SortGauge(ProgressGauge* gauge) : gauge_(gauge) {}
    // Takes the gauge off the screen on every way out of the run, an early return or an exception
    // included.
    ~SortGauge() { hide(); }
    void show(const QString& caption)
    {
        // Each stage starts from 0 again; otherwise its steps would be compared with the percent
        // the stage before had reached.
        percent_ = 0;
        if (!gauge_)
            return;
        // A gauge already on screen only gets a new caption and value. After hide() it has to be
        // shown afresh.
        if (showing_) {
            gauge_->setCaption(caption);
            gauge_->setValue(0);
        } else {
            gauge_->show(caption);
        }
        showing_ = true;
    }
    void caption(const QString& text)
    {
        if (gauge_)
            gauge_->setCaption(text);
    }
    // Progress of r out of n.
    bool step(qint64 r, qint64 n)
    {
        // Percents are cut, not rounded: 1 of 3 gives 33 and 2 of 3 gives 66. With n at 0 the
        // result is 100. The return value tells whether the figure changed, so a caller can leave
        // its caption alone when it did not.
        const int percent = n > 0 ? int(100 * r / n) : 100;
        if (percent == percent_)
            return false;
        percent_ = percent;
        if (gauge_)
            gauge_->setValue(percent);
        return true;
    }
    void hide()
    {
        if (gauge_ && showing_)
            gauge_->hide();
        showing_ = false;
    }

private:
    ProgressGauge* gauge_;
    bool showing_ = false;
    int percent_ = 0;
};

// The positions 0 .. keys-1 in the order of their keys by CompareStockTexts, equal
// keys in position order: a merge sort of runs doubling at each pass, each pass one
// share of the gauge (" Sorting is ", the percent, " % done.").
std::vector<qint32> stableOrder(const std::vector<QString>& keys, SortGauge& gauge)
{
    const qint64 n = qint64(keys.size());
    std::vector<qint32> order(static_cast<size_t>(n));
    for (qint64 i = 0; i < n; ++i)
        order[size_t(i)] = qint32(i);
    std::vector<qint32> merged(static_cast<size_t>(n));
    // The passes are counted ahead to give the gauge its total. 5 keys take widths 1, 2 and 4, so
    // three passes bring it to 33, 66 and 100.
    int passes = 0;
    for (qint64 width = 1; width < n; width *= 2)
        ++passes;
    const auto showPercent = [&gauge](qint64 done, qint64 all) {
        if (gauge.step(done, all))
            gauge.caption(QStringLiteral(" Sorting is %1 % done.").arg(all > 0 ? int(100 * done / all) : 100));
    };
    int pass = 0;
    for (qint64 width = 1; width < n; width *= 2) {
        for (qint64 start = 0; start < n; start += 2 * width) {
            // The limits at n take care of a short tail. With 5 keys and width 2, the last start
            // is 4, middle and end are both 5, and the single key is copied across unchanged.
            const qint64 middle = std::min(start + width, n);
            const qint64 end = std::min(start + 2 * width, n);
            qint64 a = start;
            qint64 b = middle;
            qint64 out = start;
            while (a < middle && b < end) {
                // The right run's key goes first only when it sorts strictly before.
                if (CompareStockTexts(keys[size_t(order[size_t(b)])], keys[size_t(order[size_t(a)])]) < 0)
                    merged[size_t(out++)] = order[size_t(b++)];
                else
                    merged[size_t(out++)] = order[size_t(a++)];
            }
            while (a < middle)
                merged[size_t(out++)] = order[size_t(a++)];
            while (b < end)
                merged[size_t(out++)] = order[size_t(b++)];
        }
        // Each pass fills all n slots of merged, so after the swap the former order can be
        // overwritten by the next pass.
        order.swap(merged);
        showPercent(++pass, passes);
    }
    // With 0 or 1 key no pass runs, and this call alone brings the gauge to 100. After a real sort
    // it is there already and nothing changes.
    showPercent(passes, passes);
    return order;
}

// A run of IList units of one part number, in sorted order.
struct PartRun {
    QString partNumber;  // as stored
    qint64 units = 0;
};

// The parts of the runs that are no catalogue item's controlling number: a merge of
// the runs with the index's "Y" entries, both in CompareStockTexts order. A part after
// the last of them is orphaned too.
QStringList orphanedParts(const std::vector<PartRun>& runs, const ReadView& index, std::vector<qint64>* units)
{
    // Both sides must be sorted, because j only moves forward. With runs A, C, D and "Y" keys A,
    // B, D, run A matches, C steps past B and stops at D as an orphan, and j stays on D for the
    // next run to find. The units list grows in step with the result.
    QStringList orphans;
    qint64 j = 1;
    const qint64 m = index.recordCount();
    for (const PartRun& run : runs) {
        bool found = false;
        while (j <= m) {
            const StockListIndexRecord entry = StockListIndexEntryOf(index, j);
            // Entries of another kind are stepped over, so a part known only through one of them
            // still counts as orphaned.
            if (TrimBlanks(entry.Kind).compare(QLatin1String("Y"), Qt::CaseInsensitive) != 0) {
                ++j;
                continue;
            }
            const int order = CompareStockTexts(run.partNumber, entry.Key);
            if (order == 0) {
                found = true;
                ++j;
            }
            if (order <= 0)
                break;
            ++j;
        }
        if (!found) {
            orphans << run.partNumber;
            units->push_back(run.units);
        }
    }
    return orphans;
}

QString sortCopyPath(const Station& station)
{
    return station.folders.LocalDataFolder + QLatin1String(InventorySortCopyName);
}

} // namespace

QString OrphanedItemsMessage(qint64 units, const QString& partNumber)
{
    // The number is put in before the part number is joined on, so a percent sign in a part number
    // can't be taken for a placeholder. The part number is padded or cut to its field width.
    return QStringLiteral("Found -%1- item(s) orphaned (i.e., no reference to them (it) in the StockList) under Part # ")
               .arg(units) +
           partNumber.leftJustified(InventoryListRecord::PartNumberWidth, QLatin1Char(' '), true) +
           QStringLiteral(".  Absent correction, you cannot count on reliability in reports from this form.  You may "
                          "correct either by removing these items from the InvntryList (by manual deletion using this "
                          "form's Inventory/View option) or by adding an appropriate reference back into the "
                          "StockList (using the StockList form)");
}

QString InvalidLocationsQuestion(qint64 units, const QStringList& locations)
{
    // Each name starts with a line break, and one more before the list leaves an empty line above
    // it.
    QString list;
    for (const QString& location : locations)
        list += QLatin1Char('\n') + location;
    // The order of the choices after the "|" marks matters: SortCheckInventory takes answer 2 as
    // the deletion.
    return QStringLiteral("Found -%1- item(s) assigned under technician's initials that do not correspond with any "
                          "presently in your roster.  Items are assigned under the following, not presently valid "
                          "name(s):")
               .arg(units) +
           QLatin1Char('\n') + list + QStringLiteral("\n\n") +
           QStringLiteral("Assuming these are items actually held in stock, they should be re-assigned to a valid "
                          "location so they may correctly show in the various reports and searches that are part of "
                          "this system (to do this, select the 'Transfer Items to/from Truck' option within this "
                          "form, then the sub-option labeled 'Change Tech assigned to Truck').  Otherwise (if, in "
                          "other words, you're convinced these entries do not reflect real stock that you actually "
                          "possess), the items should be deleted as erroneous.  How do you wish to proceed?|&Allow "
                          "further investigation and/or action on your part (as suggested); or|&Delete those entries "
                          "as erroneous.");
}

InventorySortOutcome SortCheckInventory(Station& station, QObject* owner)
{
    InventorySortOutcome outcome;
    Catalogue& files = station.catalogue;
    DialogHost& dialogs = *station.env.dialogs;
    {
        InventoryFilesOpen open(files);
        // Records marked "--" count here too. With fewer than 3, neither the sort nor the checks
        // run and the outcome keeps its starting values.
        if (files.recordCount(stockfiles::IList) < 3) {
            dialogs.tell(QString::fromLatin1(NothingToSortMessage));
            return outcome;
        }
    }
    SortGauge gauge(station.env.progress);
    gauge.show(QStringLiteral("Doing preliminaries . . . Please standby"));
    QFile::remove(sortCopyPath(station));

    {
        // From the gather to the replacement no other station writes IList: an append
        // waits for the section and lands in the sorted file.
        ExclusiveWriteSection section(station, station.paths.IListPath);
        InventoryFilesOpen open(files);
        // The two lists share positions: the order is worked out on the keys and then picks the
        // records. The records are kept as raw bytes and written back as they were read.
        std::vector<QByteArray> units;
        std::vector<QString> keys;
        for (BlockScan scan(files, stockfiles::IList); scan.next();) {
            const QByteArray record = scan.recordBytes();
            const InventoryListRecord unit = InventoryListRecord::fromRecord(record);
            if (isRemoved(unit.Location))
                continue;
            units.push_back(record);
            keys.push_back(unit.PartNumber);
        }
        gauge.show(QString());
        const std::vector<qint32> order = stableOrder(keys, gauge);

        gauge.show(QStringLiteral("Copying Files . . ."));
        QByteArray sorted;
        sorted.reserve(qsizetype(units.size()) * InventoryListRecord::Length);
        for (qint32 k : order)
            sorted += units[size_t(k)];
        // The sorted copy is written first, then the inventory files are closed here, then the
        // list is replaced. An exception before replaceWith leaves IList with its old content.
        writeFileAtomically(sortCopyPath(station), sorted);
        open.closeNow();
        section.replaceWith(sorted);
        outcome.sorted = true;
        outcome.kept = qint64(units.size());
    }

    // The catalogue check, over IList as it now stands.
    gauge.show(QStringLiteral("Checking for items orphaned in comparison to MasterList"));
    std::vector<PartRun> runs;
    QStringList seenLocations;
    {
        StockListFilesOpen stock(files);
        InventoryFilesOpen open(files);
        const std::shared_ptr<const ReadView> index = files.readView(stockfiles::StckIndx);
        const qint64 n = files.recordCount(stockfiles::IList);
        for (BlockScan scan(files, stockfiles::IList, 1, n); scan.next();) {
            gauge.step(scan.recordNumber(), n);
            const InventoryListRecord unit = InventoryListRecord::fromRecord(scan.recordBytes());
            // Equal neighbours join into one run: parts A, A, B give A with 2 units and B with 1.
            // This depends on the sort having brought a part's units together.
            if (runs.empty() || CompareStockTexts(runs.back().partNumber, unit.PartNumber) != 0)
                runs.push_back({unit.PartNumber, 0});
            ++runs.back().units;
        }
        std::vector<qint64> orphanUnits;
        // orphanUnits holds, at each position, the number of units for the orphaned part at the
        // same position.
        outcome.orphanedParts = orphanedParts(runs, *index, &orphanUnits);
        for (qsizetype k = 0; k < outcome.orphanedParts.size(); ++k)
            dialogs.tell(OrphanedItemsMessage(orphanUnits[size_t(k)], outcome.orphanedParts[k]), Icon::None,
                         QString::fromLatin1(OrphanedItemsTitle));

        gauge.show(QStringLiteral("Checking for items orphaned in terms of AssignedTech"));
        for (BlockScan scan(files, stockfiles::IList, 1, n); scan.next();) {
            gauge.step(scan.recordNumber(), n);
            const InventoryListRecord unit = InventoryListRecord::fromRecord(scan.recordBytes());
            // A unit another station checked off since the sort is no location fault.
            if (IsTechInitials(station.techs, unit.Location) || isRemoved(unit.Location))
                continue;
            // Units are counted one by one, but a location is listed once, in its first spelling:
            // XQ, xq and ZZ make 3 units and 2 names.
            ++outcome.invalidUnits;
            if (!seenLocations.contains(unit.Location, Qt::CaseInsensitive))
                seenLocations << unit.Location;
        }
    }
    // The gauge is hidden before the user is asked anything; show() brings it back if the deletion
    // goes ahead.
    gauge.hide();
    outcome.invalidLocations = seenLocations;
    if (outcome.invalidUnits == 0)
        return outcome;

    outcome.choice = AskMultipleChoice(dialogs, InvalidLocationsQuestion(outcome.invalidUnits, seenLocations), owner,
                                       1, QString::fromLatin1(InvalidLocationsCaption));
    // The password is asked for only after answer 2. Any other answer, or a password not accepted,
    // marks nothing, and the list stays sorted.
    if (outcome.choice != 2 || !AskManagerPassword(station, true))
        return outcome;

    gauge.show(QStringLiteral("Deleting items orphaned in terms of AssignedTech"));
    // The first section ended before the checks, so a new one is needed to write. The count and
    // the locations are read again inside it, because the list may have changed while the user was
    // deciding.
    ExclusiveWriteSection section(station, station.paths.IListPath);
    InventoryFilesOpen open(files);
    const qint64 n = files.recordCount(stockfiles::IList);
    for (BlockScan scan(files, stockfiles::IList, 1, n); scan.next();) {
        gauge.step(scan.recordNumber(), n);
        InventoryListRecord unit = InventoryListRecord::fromRecord(scan.recordBytes());
        if (IsTechInitials(station.techs, unit.Location) || isRemoved(unit.Location))
            continue;
        // The record keeps its place and its other fields, so no record number shifts. The next
        // sort leaves it out.
        unit.Location = QStringLiteral("--");
        files.putRecord(stockfiles::IList, scan.recordNumber(), unit.toRecord());
        ++outcome.markedUnits;
    }
    return outcome;
}

qint64 CheckInventorySorted(Station& station, bool& nothingNeeded, QObject* owner)
{
    nothingNeeded = false;
    Catalogue& files = station.catalogue;
    qint64 count = 0;
    bool ask = false;
    {
        InventoryFilesOpen open(files);
        count = files.recordCount(stockfiles::IList);
        // At most the last 101 records are looked at, since appended units land at the end: with
        // 500 records, numbers 400 to 500.
        const qint64 lower = std::max<qint64>(1, count - 100);
        QString after = QStringLiteral("ZZZZZZZZZ");
        std::vector<QString> parts;
        for (BlockScan scan(files, stockfiles::IList, lower, count); scan.next();)
            parts.push_back(InventoryListRecord::fromRecord(scan.recordBytes()).PartNumber);
        // Going from last to first, "after" holds the part that follows in the file. The row of
        // Z's takes that role for the last record.
        for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
            // Compared over the shorter of the two, as the quick check always did.
            const QString own = TrimBlanks(*part);
            const QString next = TrimBlanks(after);
            // "AB12" followed by "AB1" is compared over 3 characters and passes. "AC1" followed by
            // "AB12" compares "AB1" with "AC1", finds the later one smaller and asks.
            const qsizetype common = std::min(own.size(), next.size());
            if (CompareStockTexts(next.left(common), own.left(common)) < 0) {
                ask = true;
                break;
            }
            after = *part;
        }
    }
    // The block above has ended by now, so its hold on the files is released before the question
    // and the sort. The count returned was read before either.
    if (ask && station.env.dialogs->message(QString::fromLatin1(UnsortedInventoryQuestion), Buttons::YesNoCancel) ==
                   Answer::Yes)
        SortCheckInventory(station, owner);
    return count;
}

} // namespace wf
