#pragma once

#include "files/fundsjournal.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace wf {

class Canvas;
class Catalogue;
class Station;

// What the funds window turns a choice of items into: the view filter, the current
// area loaded into memory, the counts of views read from the file, the pages of those
// views, and the partition update that keeps the current area short.

constexpr int FundsPageLines = 38;
constexpr int FundsLineHeight = 195;
constexpr int FundsAreaCapacity = 1200;
constexpr int FundsAreaWarningAbove = 500;
constexpr int FundsAdviceAbove = 800;

// The window's three choices, as their texts ("Checks", "Receipts", "Current", ...);
// every test of them ignores case.
struct FundsViewFilter {
    QString KindFltr;
    QString ShowFltr;
    QString SlctFltr;

    // A current-area view: the select choice is neither "Old" nor "All".
    bool currentArea() const;
};

// Whether a record belongs to the view: its kind by KindFltr, then by ShowFltr, then
// (for the shows that ask it) by DateOut or by its place before or from the partition.
bool IsItemInView(const FundsViewFilter& filter, const QString& kind, double dateOut, qint64 record,
                  qint64 partition);

// The filter read once for the scans, which test whole stored records.
class FundsViewTest {
public:
    FundsViewTest(const FundsViewFilter& filter, qint64 partition);
    bool passes(std::optional<FundsKind> kind, double dateOut, qint64 record) const;
    bool passes(QByteArrayView record, qint64 recordNumber) const;

private:
    enum class Stage { None, ByDate, ByRecord, Pass };
    int kinds_ = 0;       // bit per kind letter admitted by KindFltr
    int showKinds_ = 0;   // bit per kind letter admitted by ShowFltr
    Stage stage_ = Stage::None;
    int select_ = 0;      // 1 Current, 2 Old, 3 All, 0 nothing
    qint64 partition_ = 1;
};

// One item of the current area in memory.
struct FundsItem {
    qint64 ItemRcrd = 0;
    QString ItemDtIn;      // DateIn as "mm/dd/yy"
    qint32 ItemInv = 0;
    QString ItemName;      // Name without surrounding blanks
    QString ItemChckNmbr;  // CheckNumber as text
    QString ItemKind;      // FundsKindText
    Currency ItemAmnt;
    QString ItemMark;      // DateOut as "mm/dd/yy", a mark date, or empty
};

// A view loaded (the current area) or counted (a file-read view).
struct FundsView {
    bool fileRead = false;
    // More than FundsAreaCapacity items passed: nothing was loaded, the window goes back
    // to its bare state.
    bool overflow = false;
    qint64 RcrdCnt = 0;
    QList<FundsItem> items;  // current-area views
    Currency AreaTotal;
    qint64 OldItemCnt = 0;   // file-read views: items before the partition, from the counters
    qint64 OldPageCnt = 1;
    qint64 ItemCnt = 0;
    qint64 PageCnt = 1;
};

// Loads the view. A current-area view reads the records from the partition to the
// journal's end; an open item keeps the mark it had in `previous` (matched by record
// number, a date text only) when `keepMarks` (the entry line is shown). A file-read
// view counts its old items from the log's counters and the passing records from the
// partition on. Throws FileError.
FundsView LoadFundsView(Station& station, const FundsPartitionLog& log, const FundsViewFilter& filter,
                        const QList<FundsItem>& previous = {}, bool keepMarks = false);

// The old items of a file-read view from the counters by kind and show; a counter stored
// as unknown is counted from the journal; a show of the other "Show . . ." frame counts 0.
qint64 OldFundsItemCount(Station& station, const FundsPartitionLog& log, const FundsViewFilter& filter);

// The first record of a file-read view's opening page (its last page of old items):
// counting back from the record before the partition, the record where the old items
// of that page begin. Throws FileError.
qint64 FundsOpeningPageFirst(Station& station, const FundsViewFilter& filter, qint64 partition, qint64 oldItemCnt,
                             qint64 oldPageCnt);

// The first record of the page before the one that begins at `pageFirst`: the 38th
// passing record back, or 1. Throws FileError.
qint64 FundsPreviousPageFirst(Station& station, const FundsViewFilter& filter, qint64 partition, qint64 pageFirst);

// One page of a file-read view: up to 38 passing records from `pageFirst` on, and the
// record of its last line (one past the journal's end when the journal ran out).
struct FundsFilePage {
    QList<std::pair<qint64, FundsJournalEntry>> lines;
    qint64 PageLastRcrd = 0;
};
FundsFilePage ReadFundsFilePage(Station& station, const FundsViewFilter& filter, qint64 partition, qint64 pageFirst);

// A current-area item from its entry.
FundsItem MakeFundsItem(qint64 record, const FundsJournalEntry& entry);

// The item line at the top `y` of its row: date in, invoice, name, kind text, the amount
// with its point at column 67 and the date-out text at column 71.
void PrintFundsItemLine(Canvas& canvas, double y, const QString& dateIn, qint32 invoice, const QString& name,
                        const QString& kindText, Currency amount, const QString& dateOut);

// The items of the current area: the records from the partition to the last.
qint64 FundsCurrentAreaItems(qint64 recordCount, qint64 partition);

// The partition update: under FndsJrnl's write section FndsLog is read again, the scan
// goes on from the further of its partition and the window's over the settled entries
// (up to the window's record count), each passed entry counted by kind, and FndsLog is
// replaced whole before the section is given back. Throws FileError.
struct FundsPartitionUpdate {
    qint64 oldPartition = 1;  // the window's
    qint64 newPartition = 1;
    qint64 items = 0;         // left in the current area
    FundsPartitionLog log;    // as written
};
FundsPartitionUpdate UpdateFundsPartition(Station& station, qint64 windowPartition, qint64 windowRecordCount);

// The update's walk over FndsJrnl (open): from record `from` to `last`, each entry
// counted by its kind letter, up to the first open entry at or after `windowPartition`
// (an entry is settled when it has a DateOut or is a transfer, a refund or deleted).
// `next` is the record after the last one passed (`from` when none is).
struct FundsSettledRun {
    static constexpr int Slots = 12;  // by the letters "KCBDTFROIUMX"; X also any other letter
    qint64 next = 1;
    std::array<qint64, Slots> added{};
};
FundsSettledRun PassSettledFundsEntries(const Catalogue& files, qint64 from, qint64 last, qint64 windowPartition);

// The message after an update, and the advice at the window's first activation.
QString FundsPartitionMessage(qint64 moved, qint64 items);
QString FundsPartitionAdvice(qint64 items);

// An Enter of the receive-payment dialogue on the entry line by its EntryStep: the box
// the entry goes to and the text put there, a discounted payment ("GetAmount" with a
// trailing "+"), a refused entry, an amount the applications' and receivables' 4-byte
// numbers cannot hold (told with SingleAmountRefusal), or a step that takes no entry
// (the line is emptied).
struct FundsEntryOutcome {
    enum Kind { Accepted, Discounted, Refused, TooLarge, NoStep } kind = NoStep;
    QString box;   // "txtNm", "txtKnd", "txtAmnt" or "txtDtOut"
    QString text;
    bool operator==(const FundsEntryOutcome&) const = default;
};
FundsEntryOutcome AcceptFundsEntry(const QString& entryStep, const QString& text);

} // namespace wf
