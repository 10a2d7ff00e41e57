#include "journals/fundsitems.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/filelock.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/station.h"
#include "core/text.h"
#include "journals/fundsjournal.h"

#include <cmath>
#include <limits>

namespace wf {

namespace {

// A whole number of a 4-byte field from a number read from a text, rounded half to
// even as the stored conversions round; nothing when it does not fit.
std::optional<qint32> toLong(double value)
{
    const double whole = std::nearbyint(value);
    if (!(whole >= double(std::numeric_limits<qint32>::min()) && whole <= double(std::numeric_limits<qint32>::max())))
        return std::nullopt;
    return qint32(whole);
}

struct KindRead {
    char letter = 0;
    QString checkText;  // the check number's word, for a check
    QString refusal;
};

// The kind text by the number of its words (letter case ignored).
KindRead readKindText(const QString& text)
{
    static const struct {
        int words;
        const char* text;
        char letter;
    } named[] = {{1, "Cash", 'C'},
                 {1, "Bankcard", 'B'},
                 {1, "MoveAppFrom", 'O'},
                 {1, "MoveAppTo", 'I'},
                 {2, "checks deposited", 'D'},
                 {2, "bnkcrds trnsmttd", 'T'},
                 {2, "Refund given", 'R'},
                 {3, "cash items filed", 'F'}};
    const int words = CountWords(text);
    QStringList parts;
    for (int i = 1; i <= words; ++i)
        parts << GetNthWord(text, i);
    const QString joined = parts.join(QLatin1Char(' '));
    for (const auto& n : named)
        if (n.words == words && EqualsNoCase(joined, QString::fromLatin1(n.text)))
            return {n.letter, {}, {}};
    if (words == 1 && IsNumeric(parts[0]))
        return {'K', parts[0], {}};
    if (words == 3 && EqualsNoCase(parts[0], QStringLiteral("Check")) && parts[1] == QLatin1String("#")) {
        if (!IsNumeric(parts[2]))
            return {0, {}, FundsCheckNumberRefusal};
        return {'K', parts[2], {}};
    }
    return {0, {}, FundsKindRefusal};
}

} // namespace

FundsItemBoxes FundsItemRowTexts(const FundsItem& item, bool assembling)
{
    // The invoice in five digits, as every invoice number is shown; 0 for none.
    return {item.ItemDtIn,
            item.ItemInv == 0 ? QStringLiteral("0") : FormatInvoiceNumber(item.ItemInv),
            item.ItemName,
            item.ItemKind,
            FormatNumber(item.ItemAmnt.toDouble(), QStringLiteral("General Number")),
            assembling ? QString() : item.ItemMark};
}

std::optional<FundsKindShortcut> FundsKindBoxShortcut(const QString& text, bool receivingPayment)
{
    if (IsNumeric(text) && !receivingPayment)
        return FundsKindShortcut{QStringLiteral("Check # ") + text, false};
    if (EqualsNoCase(text, QStringLiteral("K")))
        return FundsKindShortcut{QStringLiteral("Check # "), false};
    if (EqualsNoCase(text, QStringLiteral("B")))
        return FundsKindShortcut{QStringLiteral("Bankcard"), true};
    if (EqualsNoCase(text, QStringLiteral("C")))
        return FundsKindShortcut{QStringLiteral("Cash"), true};
    return std::nullopt;
}

FundsItemCheck CheckFundsItemBoxes(const FundsItemBoxes& boxes, const ProgramClock& clock)
{
    const auto refuse = [](const QString& message, const QString& title = QString()) {
        return FundsItemCheck{std::nullopt, message, title};
    };
    const std::optional<double> dateIn = ReadDateText(boxes.dateIn.trimmed(), clock);
    if (!dateIn)
        return refuse(FundsDateInRefusal);
    const QString dateOutText = boxes.dateOut.trimmed();
    const std::optional<double> dateOut = ReadDateText(dateOutText, clock);
    if (!dateOutText.isEmpty() && !dateOut)
        return refuse(FundsDateOutRefusal);
    const std::optional<double> invoice = ConvertToNumber(boxes.invoice);
    if (!invoice)
        return refuse(FundsInvoiceRefusal);
    const std::optional<qint32> invoiceNumber = toLong(*invoice);
    if (!invoiceNumber)
        return refuse(FundsInvoiceTooLargeRefusal);
    const std::optional<double> amount = ConvertToNumber(boxes.amount);
    if (!amount)
        return refuse(FundsAmountRefusal);
    if (!(std::fabs(*amount) <= FundsAmountLimit))
        return refuse(FundsAmountTooLargeRefusal);
    const KindRead kind = readKindText(boxes.kind.trimmed());
    if (!kind.letter)
        return refuse(kind.refusal);
    qint32 checkNumber = 0;
    if (!kind.checkText.isEmpty()) {
        const std::optional<qint32> n = toLong(ConvertToNumber(kind.checkText).value_or(0));
        if (!n)
            return refuse(FundsCheckTooLargeRefusal, kind.checkText);
        checkNumber = *n;
    }
    FundsJournalEntry entry;
    entry.DateIn = *dateIn;
    entry.InvNmbr = *invoiceNumber;
    entry.Name = boxes.name.left(FundsJournalEntry::NameWidth);
    entry.Kind = QString(QLatin1Char(kind.letter));
    entry.CheckNumber = checkNumber;
    entry.Amount = Currency::fromDouble(*amount);
    entry.DateOut = dateOut.value_or(0);
    return {entry, {}, {}};
}

bool FundsItemStillAsHeld(const FundsItem& held, const FundsJournalEntry& stored)
{
    const FundsItem now = MakeFundsItem(held.ItemRcrd, stored);
    return now.ItemDtIn == held.ItemDtIn && now.ItemInv == held.ItemInv && now.ItemName == held.ItemName &&
           now.ItemChckNmbr == held.ItemChckNmbr && now.ItemKind == held.ItemKind && now.ItemAmnt == held.ItemAmnt &&
           (now.ItemMark == held.ItemMark || now.ItemMark.isEmpty());
}

namespace {

// Writes `entry` over the record of `asLoaded` while the section is held, when the
// record is still as loaded and still in the current area: the entries before the
// partition are counted by kind in FndsLog, which a rewrite there would leave wrong.
FundsItemSave writeOverHeldItem(Station& station, const FundsItem& asLoaded, const FundsJournalEntry& entry,
                                const std::function<void()>& before = {})
{
    ExclusiveWriteSection section(station, station.paths.FndsJrnlPath);
    Catalogue& files = station.catalogue;
    FundsJournalOpen open(files);
    const qint64 n = asLoaded.ItemRcrd;
    if (n < ReadFundsPartitionLog(station).partition() || n > files.recordCount(fundsjournal::FndsJrnl) ||
        !FundsItemStillAsHeld(asLoaded, FundsJournalEntry::fromRecord(files.getRecord(fundsjournal::FndsJrnl, n))))
        return FundsItemSave::ChangedMeanwhile;
    if (before)
        before();
    files.putRecord(fundsjournal::FndsJrnl, n, entry.toRecord());
    return FundsItemSave::Written;
}

} // namespace

FundsItemWritten SaveFundsItem(Station& station, const FundsJournalEntry& entry, const FundsItem* asLoaded)
{
    if (!asLoaded)
        return {FundsItemSave::Written, AppendFundsJournalEntry(station, entry)};
    return {writeOverHeldItem(station, *asLoaded, entry), asLoaded->ItemRcrd};
}

std::optional<FundsJournalEntry> RewrittenFundsEntry(const FundsItem& item, const ProgramClock& clock)
{
    static const std::pair<const char*, char> kinds[] = {{"Delete", 'X'}, {"Uncollectible", 'U'}, {"Missing", 'M'}};
    for (const auto& [text, letter] : kinds) {
        if (!EqualsNoCase(item.ItemKind.trimmed(), QString::fromLatin1(text)))
            continue;
        FundsJournalEntry entry;
        entry.DateIn = ReadDateText(item.ItemDtIn, clock).value_or(0);
        entry.InvNmbr = item.ItemInv;
        entry.Name = item.ItemName.left(FundsJournalEntry::NameWidth);
        entry.Kind = QString(QLatin1Char(letter));
        entry.CheckNumber = 0;
        entry.Amount = item.ItemAmnt;
        entry.DateOut = ReadDateText(item.ItemMark, clock).value_or(0);
        return entry;
    }
    return std::nullopt;
}

bool IsFundsReceiptText(const QString& kindText)
{
    const QString trimmed = kindText.trimmed();
    return kindText.left(7).compare(QLatin1String("Check #"), Qt::CaseInsensitive) == 0 ||
           EqualsNoCase(trimmed, QStringLiteral("Bankcard")) || EqualsNoCase(trimmed, QStringLiteral("Cash"));
}

SalesJournalEntry FundsWriteOffEntry(const FundsItem& item, const QDate& today)
{
    SalesJournalEntry entry;
    entry.DateRecorded = FormatDate(today, QStringLiteral("mmddyy"));
    entry.Technician = QStringLiteral("OF");
    entry.CustomerName = item.ItemName.left(SalesJournalEntry::CustomerNameWidth);
    entry.InvoiceNumber = item.ItemInv;
    entry.TotalSale = float(item.ItemAmnt.toDouble());
    entry.PayCode = SalesJournalEntry::FundsWriteOff;
    return entry;
}

namespace {

// Whether SlsJrnl books more write-offs of the item's name, invoice and amount than
// FndsJrnl holds items of them written off: the sales entry is appended before the item
// is rewritten, and the journal keeps every record, so a write-off whose rewrite failed
// leaves its entry standing, which a retry of it takes as its own instead of booking the
// loss again. Called while FndsJrnl's write section is held.
bool writeOffAlreadyBooked(Station& station, const FundsItem& item)
{
    const SalesJournalEntry booking = FundsWriteOffEntry(item, {});
    const QString name = TrimBlanks(booking.CustomerName);
    qint64 booked = 0;
    for (const SalesJournalEntry& e : FindSalesJournalEntries(station, item.ItemInv, SalesJournalEntry::FundsWriteOff))
        if (TrimBlanks(e.CustomerName) == name && e.TotalSale == booking.TotalSale)
            ++booked;
    qint64 writtenOff = 0;
    for (BlockScan scan(station.catalogue, fundsjournal::FndsJrnl); booked > writtenOff && scan.next();) {
        const FundsJournalEntry e = FundsJournalEntry::fromRecord(scan.recordBytes());
        if ((IsFundsKind(e, FundsKind::Uncollectible) || IsFundsKind(e, FundsKind::Missing)) &&
            e.InvNmbr == item.ItemInv && TrimBlanks(e.Name.left(SalesJournalEntry::CustomerNameWidth)) == name &&
            float(e.Amount.toDouble()) == booking.TotalSale)
            ++writtenOff;
    }
    return booked > writtenOff;
}

} // namespace

FundsItemSave WriteOffFundsItem(Station& station, const FundsItem& asLoaded, bool missing, const QDateTime& moment)
{
    FundsItem written = asLoaded;
    written.ItemKind = missing ? QStringLiteral("Missing") : QStringLiteral("Uncollectible");
    FundsJournalEntry entry = *RewrittenFundsEntry(written, *station.env.clock);
    entry.DateOut = toStoredDate(moment);
    // The sales entry goes first, once the item is known to be still as loaded: a
    // write-off made meanwhile at another station is not booked twice.
    return writeOverHeldItem(station, asLoaded, entry, [&station, &asLoaded, &moment] {
        if (!writeOffAlreadyBooked(station, asLoaded))
            AppendSalesJournalEntry(station, FundsWriteOffEntry(asLoaded, moment.date()));
    });
}

QString FundsWriteOffNotes(const FundsItem& item, bool missing)
{
    return FormatNumber(item.ItemAmnt.toDouble(), QStringLiteral("Currency")) + QLatin1Char(' ') + item.ItemKind +
           (missing ? QStringLiteral(" written-off as missing and unable to recover from customer")
                    : QStringLiteral(" written-off as uncollectible"));
}

QString FundsReceiptHistoryText(const QString& amountText, const FundsJournalEntry& entry)
{
    QString text = QStringLiteral("Rcvd $") +
                   FormatNumber(ConvertToNumber(amountText).value_or(0), QStringLiteral("##,###.00")) +
                   QLatin1Char(' ') + DescribePaymentKind(entry.Kind);
    if (IsFundsKind(entry, FundsKind::Check))
        text += QStringLiteral(" # ") + QString::number(entry.CheckNumber);
    return text;
}

} // namespace wf
