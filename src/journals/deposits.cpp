/*
 * Carries a deposit from the marked items of a list to the funds journal: finding items by typed
 * text, printing the report, recording the deposit and later confirming it. An item takes part
 * when its ItemMark is not empty, and the day in that mark becomes the DateOut of its record. The
 * report bears a number obtained beforehand, so RecordDeposit takes the number again and refuses
 * if it has moved on. Both functions that write take the journal's exclusive section before they
 * read, so that what they check still holds when they write.
 */
#include "journals/deposits.h"

#include "core/aligned.h"
#include "core/catalogue.h"
#include "core/filelock.h"
#include "core/format.h"
#include "core/printerror.h"
#include "core/station.h"
#include "core/text.h"
#include "journals/fundsitems.h"
#include "journals/fundsjournal.h"
#include "platform/canvas.h"

namespace wf {

namespace {

constexpr double DepositTypeSize = 8.25;
constexpr int DepositHeadingCentre = 1600;
constexpr int DepositCheckColumn = 19;
constexpr int DepositAmountColumn = 38;

QString depositCurrency(Currency amount) { return FormatNumber(amount.toDouble(), QStringLiteral("Currency")); }

// The day of an item's mark ("mm/dd/yy") as a stored date at midnight; 0 for no date.
double depositMarkDay(const FundsItem& item, const ProgramClock& clock)
{
    // DateOut 0 is how an open entry is told from a closed one, so a mark has to hold a readable
    // date for the write to close its entry.
    return ReadDateText(item.ItemMark, clock).value_or(0);
}

} // namespace

// The filter must match exactly, letter case included. Each heading breaks off in mid-phrase
// because the report prints the business name on the line below it.
std::optional<DepositKind> DepositKindOf(const QString& kindFilter)
{
    if (kindFilter == QLatin1String("Checks"))
        return DepositKind{FundsKind::Check, FundsKind::ChecksDeposited,
                           QStringLiteral("Checks deposited to the account of")};
    if (kindFilter == QLatin1String("Bankcard"))
        return DepositKind{FundsKind::Bankcard, FundsKind::BankcardsTransmitted,
                           QStringLiteral("BankCard drafts transmitted by")};
    if (kindFilter == QLatin1String("Cash"))
        return DepositKind{FundsKind::Cash, FundsKind::CashFiled, QStringLiteral("Cash submitted to owner of")};
    return std::nullopt;
}

DepositTargetSearch FindDepositCandidates(const QList<FundsItem>& items, const QString& typed)
{
    DepositTargetSearch found;
    for (int i = 0; i < items.size(); ++i) {
        const FundsItem& item = items[i];
        // The check number must match whole, the name only from its beginning: 12 finds check 12
        // but not 1234. An empty text begins every name and so matches all items.
        const bool matches = typed.compare(item.ItemChckNmbr, Qt::CaseInsensitive) == 0 ||
                             item.ItemName.left(typed.size()).compare(typed, Qt::CaseInsensitive) == 0;
        if (!matches)
            continue;
        if (item.ItemMark.isEmpty())
            found.candidates.append(i);
        else
            found.markedMatched = true;
    }
    return found;
}

DepositReportTotals PrintDepositReport(Canvas& printer, DialogHost& dialogs, const DepositReportHeadings& headings,
                                       const QList<FundsItem>& items, bool* printed)
{
    DepositReportTotals totals;
    CanvasFont font = printer.font();
    font.size = DepositTypeSize;
    if (printer.acceptsFont(font))
        printer.setFontSize(DepositTypeSize);
    else
        ReportGraphicPrintError(dialogs);
    const QString centred = QStringLiteral("c");
    PrintAligned(printer, headings.kindHeading, DepositHeadingCentre, centred, true);
    PrintAligned(printer, headings.businessName, DepositHeadingCentre, centred, true);
    PrintAligned(printer, QStringLiteral("Account # ") + headings.accountNumber, DepositHeadingCentre, centred, true);
    PrintAligned(printer, FormatDate(headings.today, QStringLiteral("mm/dd/yy")), DepositHeadingCentre, centred, true);
    PrintAligned(printer, QStringLiteral("DEPOSIT # ") + FormatNumber(headings.depositNumber, QStringLiteral("00000")),
                 DepositHeadingCentre, centred, true);
    printer.print(QString());
    for (const FundsItem& item : items) {
        if (item.ItemMark.isEmpty())
            continue;
        ++totals.count;
        const QString amount = depositCurrency(item.ItemAmnt);
        printer.print(item.ItemName, false);
        printer.printAtColumn(DepositCheckColumn, item.ItemChckNmbr);
        printer.printAtColumn(GetDecimalTab(DepositAmountColumn, amount), amount, true);
        // Adds up the units held in the items, not the formatted texts.
        totals.total.units += item.ItemAmnt.units;
    }
    printer.print(QString());
    printer.print(QStringLiteral("      Total amount . . . ") + depositCurrency(totals.total));
    printer.print(QStringLiteral("      Total quantity . . . ") + QString::number(totals.count));
    // The totals are returned even when the document could not be finished, so a caller must look
    // at `printed` before it records the deposit. A null `printed` is allowed.
    const bool ended = EndPrintDocument(printer, dialogs);
    if (printed)
        *printed = ended;
    return totals;
}

// Works in two passes: the first checks every marked item and keeps its stored record, the second
// writes. A refusal at any item therefore leaves the journal untouched.
DepositRecording RecordDeposit(Station& station, const DepositKind& kind, qint32 printedNumber,
                               const QList<FundsItem>& items, const QDateTime& moment)
{
    // Declared before the journal is opened, and so released after it is closed. Number, checks
    // and writes all have to stay within it, or another station could record between them.
    ExclusiveWriteSection section(station, station.paths.FndsJrnlPath);
    Catalogue& files = station.catalogue;
    FundsJournalOpen open(files);
    DepositRecording recording;
    recording.depositNumber = NextDepositNumber(station, kind.deposit);
    // If the report was printed as 42 and another station has since recorded that number, the
    // journal now gives 43. The new number goes back in the result for DepositNotRecordedText to
    // show.
    if (recording.depositNumber != printedNumber) {
        recording.result = DepositRecording::NumberChanged;
        return recording;
    }
    const qint64 count = files.recordCount(fundsjournal::FndsJrnl);
    QList<std::pair<const FundsItem*, FundsJournalEntry>> receipts;
    Currency total;
    for (const FundsItem& item : items) {
        if (item.ItemMark.isEmpty())
            continue;
        // Still the open receipt the list loaded: not deposited, deleted, written off or
        // changed at another station since.
        FundsItem open = item;
        // The mark was put on in the list and is not part of the open receipt in the file, so the
        // comparison uses a copy without it.
        open.ItemMark.clear();
        // Record numbers run from 1 to count; one outside that range is never read and is refused
        // as changed.
        const bool inFile = item.ItemRcrd >= 1 && item.ItemRcrd <= count;
        const FundsJournalEntry stored =
            inFile ? FundsJournalEntry::fromRecord(files.getRecord(fundsjournal::FndsJrnl, item.ItemRcrd))
                   : FundsJournalEntry();
        if (!inFile || stored.DateOut != 0 || !IsFundsKind(stored, kind.receipts) ||
            !FundsItemStillAsHeld(open, stored)) {
            recording.result = DepositRecording::ItemChanged;
            recording.changedItem = item.ItemName;
            return recording;
        }
        // Points into `items`, which must stay as it is until the second pass is over. The stored
        // record is kept whole so that pass can change DateOut and write the other fields back as
        // read.
        receipts.append({&item, stored});
        total.units += item.ItemAmnt.units;
    }
    // Three receipts of 120, 80 and 50 give an entry with Name "3" and Amount 250. Its DateOut of
    // 0 marks it unconfirmed until ConfirmDeposits sets it.
    FundsJournalEntry deposit;
    deposit.DateIn = toStoredDate(moment);
    deposit.InvNmbr = recording.depositNumber;
    deposit.Name = QString::number(receipts.size());
    deposit.Kind = QString(QLatin1Char(char(kind.deposit)));
    deposit.CheckNumber = 0;
    deposit.Amount = total;
    deposit.DateOut = 0;
    // The deposit entry first: a stop before the receipts are checked off leaves them
    // open with the deposit's number taken, never receipts gone without their deposit.
    recording.recordNumber = AppendFundsJournalEntry(station, deposit);
    for (auto& [item, stored] : receipts) {
        // The day comes from each item's own mark, not from `moment`, so receipts of one deposit
        // can carry different days.
        stored.DateOut = depositMarkDay(*item, *station.env.clock);
        files.putRecord(fundsjournal::FndsJrnl, item->ItemRcrd, stored.toRecord());
    }
    return recording;
}

QString DepositNotRecordedText(const DepositRecording& recording)
{
    if (recording.result == DepositRecording::NumberChanged)
        return QStringLiteral("Another deposit of this kind was recorded meanwhile, so this one's number is now ") +
               FormatNumber(recording.depositNumber, QStringLiteral("00000")) +
               QStringLiteral(".  Nothing has been recorded: please print the deposit again.");
    if (recording.result == DepositRecording::ItemChanged)
        return QStringLiteral("The item of ") + recording.changedItem +
               QStringLiteral(" is no longer an undeposited item as listed (it was deposited, deleted, written off "
                              "or changed at another station).  Nothing has been recorded: please assemble the "
                              "deposit again.");
    // A recorded deposit has no message.
    return {};
}

// Skips entries that do not qualify one by one, where RecordDeposit would refuse the whole list;
// the count returned can thus be lower than the number of marked items.
int ConfirmDeposits(Station& station, const QList<FundsItem>& items)
{
    ExclusiveWriteSection section(station, station.paths.FndsJrnlPath);
    Catalogue& files = station.catalogue;
    FundsJournalOpen open(files);
    const qint64 count = files.recordCount(fundsjournal::FndsJrnl);
    int written = 0;
    for (const FundsItem& item : items) {
        if (item.ItemMark.isEmpty() || item.ItemRcrd < 1 || item.ItemRcrd > count)
            continue;
        // Read again under the section, so kind and DateOut are judged by what the file holds now
        // and not by the list.
        FundsJournalEntry stored = FundsJournalEntry::fromRecord(files.getRecord(fundsjournal::FndsJrnl, item.ItemRcrd));
        const bool deposit = IsFundsKind(stored, FundsKind::ChecksDeposited) ||
                             IsFundsKind(stored, FundsKind::BankcardsTransmitted) ||
                             IsFundsKind(stored, FundsKind::CashFiled);
        // Confirmed at another station meanwhile: its date stays.
        if (!deposit || stored.DateOut != 0)
            continue;
        stored.DateOut = depositMarkDay(item, *station.env.clock);
        files.putRecord(fundsjournal::FndsJrnl, item.ItemRcrd, stored.toRecord());
        ++written;
    }
    return written;
}

} // namespace wf
