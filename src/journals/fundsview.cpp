/*
 * Turns the three filter texts into two kind masks and a date-or-position rule, which the view
 * scans ask of raw journal records. A partition number splits the journal: LoadFundsView scans
 * from it to the end, while a file-read view takes the count of what lies before it from the log's
 * counters. UpdateFundsPartition moves that number over settled entries and adds them to the same
 * counters, so both must change in one log write. The order in kindSlot ties the masks to the
 * update's counts. The rest prints item lines, words messages and routes typed entries.
 */
#include "journals/fundsview.h"

#include "core/aligned.h"
#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/filelock.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/station.h"
#include "journals/fundsjournal.h"
#include "platform/canvas.h"

#include <QDate>
#include <QHash>

#include <algorithm>
#include <limits>

namespace wf {

namespace {

bool sameText(const QString& text, const char* value)
{
    return text.compare(QLatin1String(value), Qt::CaseInsensitive) == 0;
}

// Each kind's place in the kind bits and in the partition update's counts, in the
// order "KCBDTFROIUMX" (a switch, as the scans ask it of every record).
int kindSlot(FundsKind kind)
{
    switch (kind) {
    case FundsKind::Check: return 0;
    case FundsKind::Cash: return 1;
    case FundsKind::Bankcard: return 2;
    case FundsKind::ChecksDeposited: return 3;
    case FundsKind::BankcardsTransmitted: return 4;
    case FundsKind::CashFiled: return 5;
    case FundsKind::Refund: return 6;
    case FundsKind::MovedFrom: return 7;
    case FundsKind::MovedTo: return 8;
    case FundsKind::Uncollectible: return 9;
    case FundsKind::Missing: return 10;
    case FundsKind::Deleted: return 11;
    }
    // Reached only by a value outside the enumerators; kindBit turns it into no bit and
    // PassSettledFundsEntries into the last slot.
    return -1;
}

int kindBit(FundsKind kind)
{
    const int slot = kindSlot(kind);
    // The -1 must be caught here, because a shift by a negative count is undefined. A kind without
    // a bit fails both masks and so is in no view.
    return slot < 0 ? 0 : 1 << slot;
}

// Joins the bits of several kinds into one mask: Check (slot 0) and ChecksDeposited (slot 3) give
// 1 + 8 = 9.
int kindBits(std::initializer_list<FundsKind> kinds)
{
    int all = 0;
    for (const FundsKind k : kinds)
        all |= kindBit(k);
    return all;
}

using FK = FundsKind;
// Slots 0 to 11 are all set, which makes 4095. A new kind needs a slot in kindSlot and a place in
// this list, or the masks built from it leave the kind out.
const int EveryKind = kindBits({FK::Check, FK::Cash, FK::Bankcard, FK::ChecksDeposited, FK::BankcardsTransmitted, FK::CashFiled,
                        FK::Refund, FK::MovedFrom, FK::MovedTo, FK::Uncollectible, FK::Missing, FK::Deleted});

bool isMarkDateText(const QString& text)
{
    // The text has to parse and also be a real day, so "13/01/24" fails like any other remark
    // standing in the mark column.
    return QDate::fromString(text, QStringLiteral("MM/dd/yy")).isValid();
}

} // namespace

bool FundsViewFilter::currentArea() const
{
    // Any other text, an empty one too, makes a current-area view. FundsViewTest is stricter: a
    // select text it does not know lets through only the shows that skip the select choice.
    return !sameText(SlctFltr, "Old") && !sameText(SlctFltr, "All");
}

// Resolves the texts once, so that a scan compares bits and numbers instead of strings for each
// record. A kind or show text that matches nothing leaves its mask at 0, and the view is then
// empty.
FundsViewTest::FundsViewTest(const FundsViewFilter& filter, qint64 partition)
    : partition_(partition)
{
    const QString& kind = filter.KindFltr;
    // None of these choices admits Deleted. A deleted entry is therefore never in a view, although
    // the shows "All" and "AllOthers" carry its bit.
    if (sameText(kind, "Checks"))
        kinds_ = kindBits({FK::Check, FK::ChecksDeposited});
    else if (sameText(kind, "Bankcard"))
        kinds_ = kindBits({FK::Bankcard, FK::BankcardsTransmitted});
    else if (sameText(kind, "Cash"))
        kinds_ = kindBits({FK::Cash, FK::CashFiled});
    else if (sameText(kind, "All"))
        kinds_ = EveryKind & ~kindBit(FK::Deleted);
    else if (sameText(kind, "Other"))
        kinds_ = kindBits({FK::Refund, FK::MovedFrom, FK::MovedTo, FK::Uncollectible, FK::Missing});

    const QString& show = filter.ShowFltr;
    // Each show has the kinds it admits and the way it tells current from old: by DateOut, by the
    // record's place against the partition, or not at all (Pass).
    const struct {
        const char* name;
        int kinds;
        Stage stage;
    } shows[] = {
        {"Receipts", kindBits({FK::Check, FK::Cash, FK::Bankcard}), Stage::ByDate},
        {"Deposits", kindBits({FK::ChecksDeposited, FK::BankcardsTransmitted, FK::CashFiled}), Stage::ByDate},
        {"All", EveryKind & ~kindBits({FK::Refund, FK::MovedTo, FK::MovedFrom}), Stage::ByDate},
        {"Refunds", kindBits({FK::Refund}), Stage::ByRecord},
        {"Transfers", kindBits({FK::MovedTo, FK::MovedFrom}), Stage::ByRecord},
        {"Uncollectibles", kindBits({FK::Uncollectible, FK::Missing}), Stage::ByRecord},
        {"AllOthers", EveryKind, Stage::Pass},
        {"ReceiptsAndOther", kindBits({FK::Check, FK::Cash, FK::Bankcard, FK::Refund, FK::MovedTo, FK::MovedFrom}), Stage::Pass},
    };
    for (const auto& s : shows)
        if (sameText(show, s.name)) {
            showKinds_ = s.kinds;
            stage_ = s.stage;
        }
    // 0 stands for an unknown select text and makes the ByDate and ByRecord shows refuse every
    // record.
    select_ = sameText(filter.SlctFltr, "Current") ? 1 : sameText(filter.SlctFltr, "Old") ? 2 : sameText(filter.SlctFltr, "All") ? 3 : 0;
}

bool FundsViewTest::passes(std::optional<FundsKind> kind, double dateOut, qint64 record) const
{
    // A record whose letter is no kind gets no bit and is refused by the next test.
    const int b = kind ? kindBit(*kind) : 0;
    // Both masks must hold the bit. Kind "Checks" is 9 (bits 0 and 3) and show "Receipts" is 7
    // (bits 0 to 2), so together they admit only bit 0, the checks themselves.
    if (!(kinds_ & b) || !(showKinds_ & b))
        return false;
    // These shows ignore the select choice, so open and settled entries on both sides of the
    // partition pass.
    if (stage_ == Stage::Pass)
        return true;
    // Stage::None cannot get this far, since it goes with an empty show mask. By date, any DateOut
    // other than 0 makes the entry old; by record, the entry at the partition itself is already
    // current.
    const bool current = stage_ == Stage::ByDate ? dateOut == 0 : record >= partition_;
    switch (select_) {
    case 1:
        return current;
    case 2:
        return !current;
    case 3:
        return true;
    default:
        return false;
    }
}

// Picks only the kind and the DateOut out of the stored bytes, so a scan decodes a whole entry
// only after it has passed.
bool FundsViewTest::passes(QByteArrayView record, qint64 recordNumber) const
{
    return passes(FundsJournalEntry::kindOf(record), FundsJournalEntry::dateOutOf(record), recordNumber);
}

bool IsItemInView(const FundsViewFilter& filter, const QString& kind, double dateOut, qint64 record,
                  qint64 partition)
{
    // Builds the test anew for a single question; a loop over many records should keep one
    // FundsViewTest instead.
    return FundsViewTest(filter, partition).passes(FundsKindOf(kind), dateOut, record);
}

FundsItem MakeFundsItem(qint64 record, const FundsJournalEntry& e)
{
    FundsItem item;
    item.ItemRcrd = record;
    item.ItemDtIn = FormatDate(e.DateIn, QStringLiteral("mm/dd/yy"));
    item.ItemInv = e.InvNmbr;
    item.ItemName = e.Name.trimmed();
    item.ItemChckNmbr = QString::number(e.CheckNumber);
    item.ItemKind = FundsKindText(e.Kind, e.CheckNumber);
    item.ItemAmnt = e.Amount;
    // An entry without a DateOut keeps an empty mark, which LoadFundsView takes as the sign that
    // an earlier mark may be put back.
    if (e.DateOut > 0)
        item.ItemMark = FormatDate(e.DateOut, QStringLiteral("mm/dd/yy"));
    return item;
}

// Adds up stored counters instead of reading the settled part of the journal, which is the longer
// one as the partition advances. SlctFltr is not looked at: "Old" and "All" get the same number,
// and the caller decides whether the view needs it.
qint64 OldFundsItemCount(Station& station, const FundsPartitionLog& log, const FundsViewFilter& filter)
{
    const qint64 partition = log.partition();
    // A counter the log cannot tell (a tagged one marked unknown, a damaged negative one)
    // is counted from the journal.
    const auto known = [&](qint64 stored, std::initializer_list<FundsKind> kinds) -> qint64 {
        return stored >= 0 ? stored : CountFundsEntriesBefore(station, partition, QList<FundsKind>(kinds));
    };
    const auto tagged = [&](const TaggedCount& c, std::initializer_list<FundsKind> kinds) {
        return known(c.count(), kinds);
    };
    // Gives one kind's count before the partition. The kind list passed along is what a recount
    // would look for, so it must name exactly the kinds its counter holds.
    const auto counter = [&](FundsKind k) -> qint64 {
        switch (k) {
        case FK::Check:
            return tagged(log.ChecksCnt, {k});
        case FK::ChecksDeposited:
            return tagged(log.DpstdCnt, {k});
        case FK::Bankcard:
            return tagged(log.BnkcrdCnt, {k});
        case FK::BankcardsTransmitted:
            return tagged(log.TrnsmttdCnt, {k});
        case FK::Cash:
            return tagged(log.CashCnt, {k});
        case FK::CashFiled:
            return known(log.FiledCnt, {k});
        case FK::Refund:
            return tagged(log.RefundCnt, {k});
        case FK::MovedFrom:
            return tagged(log.MovedFromCnt, {k});
        case FK::MovedTo:
            return known(log.MovedToCnt, {k});
        // One counter holds uncollectible and missing entries together, so a recount takes both
        // kinds. Sums name only Uncollectible; Missing falls to the default and would add 0.
        case FK::Uncollectible:
            return known(log.WrittenOffCnt, {FK::Uncollectible, FK::Missing});
        default:
            return 0;
        }
    };
    const auto sum = [&](std::initializer_list<FundsKind> kinds) {
        qint64 total = 0;
        for (const FundsKind k : kinds)
            total += counter(k);
        return total;
    };
    const QString& kind = filter.KindFltr;
    const QString& show = filter.ShowFltr;
    // For these three kinds a show picks the receipt counter, the deposit counter or both.
    const struct {
        const char* kind;
        FundsKind receipt;
        FundsKind deposit;
    } paired[] = {{"Checks", FK::Check, FK::ChecksDeposited},
                  {"Bankcard", FK::Bankcard, FK::BankcardsTransmitted},
                  {"Cash", FK::Cash, FK::CashFiled}};
    for (const auto& p : paired)
        if (sameText(kind, p.kind)) {
            if (sameText(show, "Receipts"))
                return counter(p.receipt);
            if (sameText(show, "Deposits"))
                return counter(p.deposit);
            if (sameText(show, "All"))
                return sum({p.receipt, p.deposit});
            // The kind matched but the show is none of the three, so the search ends here with
            // nothing counted.
            return 0;
        }
    if (sameText(kind, "All")) {
        if (sameText(show, "Receipts"))
            return sum({FK::Check, FK::Bankcard, FK::Cash});
        if (sameText(show, "Deposits"))
            return sum({FK::ChecksDeposited, FK::BankcardsTransmitted, FK::CashFiled});
        if (sameText(show, "All"))
            return sum({FK::Check, FK::Bankcard, FK::Cash, FK::ChecksDeposited, FK::BankcardsTransmitted, FK::CashFiled});
        return 0;
    }
    if (sameText(kind, "Other")) {
        if (sameText(show, "Refunds"))
            return counter(FK::Refund);
        if (sameText(show, "Transfers"))
            return sum({FK::MovedFrom, FK::MovedTo});
        if (sameText(show, "Uncollectibles"))
            return counter(FK::Uncollectible);
        // Missing entries are included here through the Uncollectible counter.
        if (sameText(show, "AllOthers"))
            return sum({FK::Refund, FK::MovedFrom, FK::MovedTo, FK::Uncollectible});
    }
    return 0;
}

FundsView LoadFundsView(Station& station, const FundsPartitionLog& log, const FundsViewFilter& filter,
                        const QList<FundsItem>& previous, bool keepMarks)
{
    Catalogue& files = station.catalogue;
    const qint64 partition = log.partition();
    const FundsViewTest test(filter, partition);
    FundsView view;
    // Decides between two results: a file-read view only gets counts, and its lines come later
    // from ReadFundsFilePage; a current-area view gets its items and their total.
    view.fileRead = !filter.currentArea();
    if (view.fileRead) {
        view.OldItemCnt = OldFundsItemCount(station, log, filter);
        // A started page counts as a page: 77 old items at 38 lines make 3 pages.
        view.OldPageCnt = DivideRoundingUp(double(view.OldItemCnt), FundsPageLines);
    }
    // Marks typed on open items are not in the journal yet, so a reload would lose them. They are
    // gathered by record number first, and a mark that is no date is dropped.
    QHash<qint64, QString> marks;
    if (keepMarks)
        for (const FundsItem& item : previous)
            if (isMarkDateText(item.ItemMark))
                marks.insert(item.ItemRcrd, item.ItemMark);

    FundsJournalOpen open(files);
    view.RcrdCnt = files.recordCount(fundsjournal::FndsJrnl);
    qint64 count = 0;
    // With every entry settled the partition stands one past the end, such as 501 in a journal of
    // 500 records. The current area is then empty and no scan is started.
    if (partition <= view.RcrdCnt)
        for (BlockScan scan(files, fundsjournal::FndsJrnl, partition, view.RcrdCnt); scan.next();) {
            if (!test.passes(scan.record(), scan.recordNumber()))
                continue;
            ++count;
            // File-read views need the count alone, so neither the capacity nor the total applies
            // to them.
            if (view.fileRead)
                continue;
            // The 1200th item still fits and the 1201st gives up the whole load. Items and total
            // are emptied so that no partial area is shown as complete; RcrdCnt stays set.
            if (count > FundsAreaCapacity) {
                view.overflow = true;
                view.items.clear();
                view.AreaTotal = {};
                return view;
            }
            FundsItem item = MakeFundsItem(scan.recordNumber(), FundsJournalEntry::fromRecord(scan.recordBytes()));
            // A DateOut from the journal wins over a remembered mark. A record with no remembered
            // mark gets an empty text.
            if (item.ItemMark.isEmpty())
                item.ItemMark = marks.value(item.ItemRcrd);
            // A damaged amount can pass any sum: the total is refused as too large,
            // the error the journal's other sums give.
            if (__builtin_add_overflow(view.AreaTotal.units, item.ItemAmnt.units, &view.AreaTotal.units))
                throw FileError(err::Overflow, QStringLiteral("FndsJrnl"));
            view.items.append(std::move(item));
        }
    // The counters end just before the partition and the scan starts at it, so no entry is counted
    // twice. With 100 old items and 15 passing ones this gives 115 items on 4 pages. In a
    // current-area view the old count is 0.
    view.ItemCnt = count + view.OldItemCnt;
    view.PageCnt = DivideRoundingUp(double(view.ItemCnt), FundsPageLines);
    return view;
}

namespace {

// Reading back from `newest` to record 1: the record where the count of passing records
// reaches `k` (the first passing one for k below 1), or 1 when fewer pass.
qint64 CountBackTo(Station& station, const FundsViewFilter& filter, qint64 partition, qint64 newest, qint64 k)
{
    Catalogue& files = station.catalogue;
    FundsJournalOpen open(files);
    // The caller's number may lie past the journal's present end, and the scan must start at a
    // record that exists.
    newest = std::min(newest, files.recordCount(fundsjournal::FndsJrnl));
    if (newest < 1)
        return 1;
    const FundsViewTest test(filter, partition);
    qint64 counted = 0;
    // Only passing records raise the count, because the increment stands behind the test. With k
    // at 38 the scan stops at the 38th passing record, not 38 records back.
    for (NewestFirstScan scan(files, fundsjournal::FndsJrnl, 1, newest); scan.next();)
        if (test.passes(scan.record(), scan.recordNumber()) && ++counted >= k)
            return scan.recordNumber();
    return 1;
}

} // namespace

// The last page holds what the full pages before it leave over. With 100 old items on 3 pages that
// is 100 - 38 * 2 = 24, so the page begins at the 24th passing record back; 76 items on 2 pages
// leave a full 38.
qint64 FundsOpeningPageFirst(Station& station, const FundsViewFilter& filter, qint64 partition, qint64 oldItemCnt,
                             qint64 oldPageCnt)
{
    // The old area ends before the partition: the entry at the partition belongs to the
    // current area, and counted here it would push an "&All" view's last old item off
    // its opening page.
    return CountBackTo(station, filter, partition, partition - 1,
                       oldItemCnt - qint64(FundsPageLines) * (oldPageCnt - 1));
}

qint64 FundsPreviousPageFirst(Station& station, const FundsViewFilter& filter, qint64 partition, qint64 pageFirst)
{
    // Starts one before pageFirst so that the present page's first line is not counted again. From
    // record 1 there is nothing before, and CountBackTo answers 1, which keeps the first page.
    return CountBackTo(station, filter, partition, pageFirst - 1, FundsPageLines);
}

FundsFilePage ReadFundsFilePage(Station& station, const FundsViewFilter& filter, qint64 partition, qint64 pageFirst)
{
    Catalogue& files = station.catalogue;
    FundsJournalOpen open(files);
    const qint64 count = files.recordCount(fundsjournal::FndsJrnl);
    // Zero or a negative number means the journal's beginning.
    const qint64 first = pageFirst > 0 ? pageFirst : 1;
    FundsFilePage page;
    // Stands unless the page fills up, and so tells that no further page follows. A page filled
    // exactly by the journal's last record reports that record instead.
    page.PageLastRcrd = count + 1;
    if (first > count)
        return page;
    const FundsViewTest test(filter, partition);
    for (BlockScan scan(files, fundsjournal::FndsJrnl, first, count); scan.next();) {
        if (!test.passes(scan.record(), scan.recordNumber()))
            continue;
        page.lines.append({scan.recordNumber(), FundsJournalEntry::fromRecord(scan.recordBytes())});
        // Stops at the last line that fits; reading on would only cost time and lose the place
        // where the page ended.
        if (page.lines.size() == FundsPageLines) {
            page.PageLastRcrd = scan.recordNumber();
            break;
        }
    }
    return page;
}

void PrintFundsItemLine(Canvas& canvas, double y, const QString& dateIn, qint32 invoice, const QString& name,
                        const QString& kindText, Currency amount, const QString& dateOut)
{
    canvas.moveTo(0, y);
    canvas.print(dateIn, false);
    canvas.moveTo(920, y);
    canvas.print(FormatNumber(invoice, QStringLiteral("00000")), false);
    canvas.moveTo(1630, y);
    canvas.print(name, false);
    canvas.moveTo(3430, y);
    canvas.print(kindText, false);
    // The text is made first because GetDecimalTab works out the starting column from it, which
    // lines the decimal points up for amounts of any length.
    const QString money = FormatNumber(amount.toDouble(), QStringLiteral("Currency"));
    canvas.printAtColumn(GetDecimalTab(67, money), money);
    canvas.printAtColumn(71, dateOut, true);
}

qint64 FundsCurrentAreaItems(qint64 recordCount, qint64 partition)
{
    // Both ends count: 500 records with the partition at 451 leave 50. A partition at 501 or
    // beyond gives 0, never a negative number.
    return std::max<qint64>(0, recordCount - partition + 1);
}

FundsSettledRun PassSettledFundsEntries(const Catalogue& files, qint64 from, qint64 last, qint64 windowPartition)
{
    FundsSettledRun run;
    // Holds when nothing is passed, so that a caller storing `next` leaves its partition where it
    // was.
    run.next = from;
    if (from > last)
        return run;
    for (BlockScan scan(files, fundsjournal::FndsJrnl, from, last); scan.next();) {
        const QByteArrayView record = scan.record();
        const std::optional<FundsKind> kind = FundsJournalEntry::kindOf(record);
        // An entry of no known kind and without a DateOut is not settled, since an empty kind
        // equals none of these.
        const bool settled = FundsJournalEntry::dateOutOf(record) != 0 || kind == FK::MovedTo ||
                             kind == FK::MovedFrom || kind == FK::Refund || kind == FK::Deleted;
        // Open entries before windowPartition are passed and counted; from there on the first open
        // one ends the walk and is itself not counted.
        if (!settled && scan.recordNumber() >= windowPartition)
            break;
        // A letter of no kind is counted with the deleted entries, in no counter.
        const int slot = kind ? kindSlot(*kind) : -1;
        ++run.added[slot < 0 ? FundsSettledRun::Slots - 1 : slot];
        // Moves on only after the entry is counted, so `next` and the counts cover the same
        // entries. From 10, with 10 to 12 settled and 13 open, `next` becomes 13 and three entries
        // are counted.
        run.next = scan.recordNumber() + 1;
    }
    return run;
}

FundsPartitionUpdate UpdateFundsPartition(Station& station, qint64 windowPartition, qint64 windowRecordCount)
{
    FundsPartitionUpdate update;
    update.oldPartition = std::max<qint64>(1, windowPartition);
    // Taken before the log is read and held until the return. If the log were read first, another
    // station's update in between would be overwritten and its counts lost.
    ExclusiveWriteSection section(station, station.paths.FndsJrnlPath);
    FundsPartitionLog log = ReadFundsPartitionLog(station);
    Catalogue& files = station.catalogue;
    FundsSettledRun run;
    {
        FundsJournalOpen open(files);
        const qint64 records = files.recordCount(fundsjournal::FndsJrnl);
        // Entries added since the window counted its records are left for a later update.
        const qint64 last = std::min(windowRecordCount, records);
        // A damaged log's partition past the journal's end is taken back to the end.
        // The log's counters hold the entries before its own partition: the scan begins
        // there, and entries the window already saw passed (a log behind the window's)
        // are counted without the test, so the partition never moves back.
        run = PassSettledFundsEntries(files, std::min<qint64>(log.partition(), records + 1), last, update.oldPartition);
        // Counted against the window's end and not the journal's, so it agrees with the range just
        // walked.
        update.items = FundsCurrentAreaItems(last, run.next);
    }
    const qint64 next = run.next;
    const auto& added = run.added;
    // An unknown count stays unknown. Adding to it would make a wrong number look valid, while
    // OldFundsItemCount recounts a negative one from the journal.
    const auto add = [](TaggedCount& c, qint64 n) {
        if (n > 0 && c.count() >= 0)
            c.setCount(qint64(c.count()) + n);
    };
    // A count read from a damaged log can stand at the field's top already: it stays
    // there rather than wrapping past it.
    const auto addWhole = [](qint32& c, qint64 n) {
        // The sum is made in 64 bits and then cut to the field's range, as a 32-bit sum could
        // overflow before it was checked.
        c = qint32(std::clamp<qint64>(qint64(c) + n, std::numeric_limits<qint32>::min(),
                                      std::numeric_limits<qint32>::max()));
    };
    // The numbers are the slots of kindSlot, and a change of order there has to be followed here.
    // Slot 11, deleted and unknown letters, has no counter and is dropped.
    add(log.ChecksCnt, added[0]);
    add(log.CashCnt, added[1]);
    add(log.BnkcrdCnt, added[2]);
    add(log.DpstdCnt, added[3]);
    add(log.TrnsmttdCnt, added[4]);
    addWhole(log.FiledCnt, added[5]);
    add(log.RefundCnt, added[6]);
    add(log.MovedFromCnt, added[7]);
    addWhole(log.MovedToCnt, added[8]);
    // Slots 9 and 10 go into one counter, the one OldFundsItemCount reads for both kinds.
    addWhole(log.WrittenOffCnt, added[9] + added[10]);
    log.CurrentAreaPartition = qint32(next);
    // Writes the new partition together with the counters that describe everything before it,
    // while the section is still held.
    WriteFundsPartitionLog(station, section, log);
    update.newPartition = next;
    update.log = log;
    return update;
}

QString FundsPartitionMessage(qint64 moved, qint64 items)
{
    // The count moved decides the wording, not the items left: 99 gives the long text with its
    // advice, 100 the short one. The two arg calls fill %1 and %2 in that order.
    if (moved < 100)
        return QStringLiteral("Your CurrentAreaPartition has been moved forward only  --%1--  records, leaving an "
                              "excessive  --%2--  items in the area that is designated as containing "
                              "unchecked/unverified items.  You should consider clearing any such older items in the "
                              "file (i.e., either delete or mark them for deposit/transmittal if receipt items, or "
                              "have the manager/controller confirm at least the older deposit items), so that in the "
                              "future the partition can be moved further, thereby leaving a smaller current area.")
            .arg(moved)
            .arg(items);
    return QStringLiteral("Your CurrentAreaPartition has been moved forward  --%1--  records, reducing the current "
                          "area to  --%2--  items.")
        .arg(moved)
        .arg(items);
}

// Only words the question; asking it and acting on the answer are left to the caller.
QString FundsPartitionAdvice(qint64 items)
{
    return QStringLiteral(
               "To maximize the speed at which your requests are displayed in this form, Wrenfield must ocassionally "
               "update its 'CurrentAreaPartition' in the FundsJournal file.  The purpose is to designate an area of "
               "past entries that have all been 'Checked-off' (i.e., they've been deposited if receipts, or verified "
               "by the manager/controller if they're deposit/transmittals).  This enables Wrenfield to search only "
               "the area of current entries (for quantity info, etc.) when filling a display request.  At present "
               "your CurrentAreaPartition leaves --%1-- items in the CurrentArea, suggesting the need for an update.  "
               "Because the process may take a few moments, your approval is requested before Wrenfield proceeds.  "
               "If you deny approval at this time, permission will again be requested when you next load this form.")
        .arg(items);
}

// Judges the text by the step alone and changes nothing itself. The outcome names the box and the
// text, and the caller puts them there.
FundsEntryOutcome AcceptFundsEntry(const QString& entryStep, const QString& text)
{
    using O = FundsEntryOutcome;
    const auto accept = [](const char* box, const QString& put) { return O{O::Accepted, QLatin1String(box), put}; };
    const O refused{O::Refused, {}, {}};
    const std::optional<double> number = ConvertToNumber(text);
    // A text that reads as a number is refused as a name.
    if (sameText(entryStep, "GetName"))
        return number ? refused : accept("txtNm", text);
    if (sameText(entryStep, "GetSerial"))
        return IsWholeNumber(text) ? accept("txtKnd", text) : refused;
    const O tooLarge{O::TooLarge, {}, {}};
    if (sameText(entryStep, "GetAmount")) {
        // Must come before the plain number test, because the "+" is not part of the amount.
        // "1250+" gives Discounted with "1250" as typed and no box. If what precedes the "+" is no
        // number, the whole text is judged below.
        if (const std::optional<double> face = text.endsWith(QLatin1Char('+')) ? ConvertToNumber(text.chopped(1))
                                                                                : std::nullopt)
            return FitsSingleAmount(*face) ? O{O::Discounted, {}, text.chopped(1)} : tooLarge;
        if (!number)
            return refused;
        // The range is checked before formatting, and the box gets the uniform form: "1234.5"
        // becomes "1,234.50".
        return FitsSingleAmount(*number) ? accept("txtAmnt", FormatNumber(*number, QStringLiteral("###,###.00")))
                                         : tooLarge;
    }
    // Checked and formatted like "GetAmount", but a trailing "+" has no meaning here and the text
    // goes to the date-out box.
    if (sameText(entryStep, "GetAppAmount")) {
        if (!number)
            return refused;
        return FitsSingleAmount(*number) ? accept("txtDtOut", FormatNumber(*number, QStringLiteral("###,###.00")))
                                         : tooLarge;
    }
    if (sameText(entryStep, "GetInvNmbr"))
        return IsInvoiceNumber(text) ? accept("txtDtOut", text) : refused;
    // Either an amount or an invoice number will do, and the text is passed on as typed.
    if (sameText(entryStep, "ItmOrAmntWrng"))
        return IsMoneyText(text) || IsInvoiceNumber(text) ? accept("txtDtOut", text) : refused;
    // An empty or unknown step ends here whatever was typed, which keeps it apart from a refused
    // entry.
    return O{O::NoStep, {}, {}};
}

} // namespace wf
