/*
 * Turns what was answered about money and further needs after a visit into a journal entry,
 * history text, questions for the window and a new call sheet. A receipt is built by
 * MoneyReceiptEntry, then appended and checked against the journal's last record by
 * RecordMoneyReceipt; RemainingOfReceipt gives what can still go to another invoice.
 * AdditionalNeedCallsheet fills a sheet in memory and AppendAdditionalNeedCallsheet stores it.
 * Files are touched just by those two writers and JobExistsInEitherFile; the rest works on its
 * arguments alone and keeps nothing between calls. Amounts are whole ten-thousandths, so sums and
 * comparisons are exact.
 */
#include "jobs/wipreportmoney.h"

#include "core/catalogue.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/station.h"
#include "core/text.h"
#include "files/jobrecord.h"

#include <limits>

namespace wf {

namespace {

// CllShtFl held by this station, locked, for one append; closed however it ends.
class LockedCallsheetFile {
public:
    // The file is opened locked here and stays so for the object's lifetime, so the object has to
    // live until the append is finished.
    explicit LockedCallsheetFile(Catalogue& files) : files_(files) { files_.OpenCallsheetFile(true); }
    ~LockedCallsheetFile()
    {
        // A destructor must not let an exception out: during the unwinding after a failed write it
        // would end the program, so a FileError from closing stops here.
        try {
            files_.CloseCallsheetFile();
        } catch (const FileError&) {
        }
    }
    // A copy would close the same file a second time.
    LockedCallsheetFile(const LockedCallsheetFile&) = delete;
    LockedCallsheetFile& operator=(const LockedCallsheetFile&) = delete;

private:
    Catalogue& files_;
};

} // namespace

QString PlainAmount(Currency amount)
{
    // The sign is set apart first, because the whole part of -0.5 (-5000 units) is 0 and would
    // lose it.
    const qint64 units = amount.units < 0 ? -amount.units : amount.units;
    QString text = (amount.units < 0 ? QStringLiteral("-") : QString()) + QString::number(units / 10000);
    if (units % 10000 == 0)
        return text;
    // The remainder is padded to four digits before its end zeros go: 12.05 is 120500 units,
    // remainder 500, "0500", then "05". Without the padding it would read 12.5. The loop stops
    // because a remainder of zero has already returned.
    QString decimals = QStringLiteral("%1").arg(units % 10000, 4, 10, QLatin1Char('0'));
    while (decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    return text + QLatin1Char('.') + decimals;
}

QString CurrencyAmount(Currency amount)
{
    // The double serves the display only; arithmetic on amounts stays in units.
    return FormatNumber(amount.toDouble(), QStringLiteral("Currency"));
}

std::optional<Currency> ReadPositiveAmount(const QString& text)
{
    const std::optional<double> number = ConvertToNumber(text);
    if (!number)
        return std::nullopt;
    const Currency amount = Currency::fromDouble(*number);
    // Tested after the conversion to units, so that a typed 0.00001, above zero as a number but
    // zero as Currency, is refused too.
    if (amount.units <= 0)
        return std::nullopt;
    return amount;
}

qint32 CheckNumberValue(const QString& typed)
{
    // The cut to nine characters comes before the trimming and keeps the right end: "1234567890"
    // gives 234567890. Nine digits are at most 999,999,999, which fits a qint32.
    const QString tail = TrimBlanks(typed.right(9));
    qint64 value = 0;
    for (QChar c : tail) {
        // Digits of other scripts also pass isDigit, but subtracting '0' gives the right value
        // only for ASCII ones. Reading ends at the first other character, so "A12" gives 0.
        if (!c.isDigit() || c.unicode() > 127)
            break;
        value = value * 10 + (c.unicode() - '0');
        if (value > std::numeric_limits<qint32>::max())
            return 0;
    }
    return qint32(value);
}

QString MoneyCollectedFragment(const MoneyItem& item)
{
    // The leading comma lets the fragment follow text already on the history line. The dollar sign
    // is written here because PlainAmount gives the bare number.
    QString fragment =
        QStringLiteral(", Cllctd $") + PlainAmount(item.Amount) + QLatin1Char(' ') + DescribePaymentKind(item.Kind);
    if (EqualsNoCase(item.Kind, QStringLiteral("K")))
        fragment += QStringLiteral(" # ") + TrimBlanks(item.ChckNmbr);
    return fragment;
}

FundsJournalEntry MoneyReceiptEntry(const MoneyItem& item, qint32 invoice, double dateIn)
{
    FundsJournalEntry entry;
    entry.DateIn = dateIn;
    entry.InvNmbr = invoice;
    entry.Name = item.Name;
    entry.Kind = item.Kind;
    // Converted whatever the kind of payment; cash with an empty check number simply stores 0.
    entry.CheckNumber = CheckNumberValue(item.ChckNmbr);
    entry.Amount = item.Amount;
    return entry;
}

ReceiptRecorded RecordMoneyReceipt(Station& station, const FundsJournalEntry& entry)
{
    ReceiptRecorded recorded;
    recorded.recordNumber = AppendFundsJournalEntry(station, entry);
    // The read has to follow the append, as it looks at whatever record is last by then. The
    // record number comes from the append and is filled in even when the receipt is not confirmed,
    // so an unconfirmed receipt may still be in the journal.
    recorded.confirmed = ReceiptIsLast(ReadLastFundsJournalEntry(station), entry);
    return recorded;
}

bool ReceiptIsLast(const NumberedFundsJournalEntry& last, const FundsJournalEntry& receipt)
{
    // A result without a record number never counts as the receipt, even if its invoice and amount
    // agree.
    return last.recordNumber > 0 && last.entry.InvNmbr == receipt.InvNmbr && last.entry.Amount == receipt.Amount;
}

QString ReceiptNotConfirmedText()
{
    return QStringLiteral(
        "We've been trying to track a problem whereby sometimes items do not get recorded to the FundsJournal when "
        "they're supposed to.  It appears that has just happened.  Please note the circumstances, then go your "
        "FundsJournal and see whether the item just reported is, in fact, there.  If not, please inform Harnwick.");
}

Currency RemainingOfReceipt(const MoneyItem& item, Currency applied)
{
    // Not held at zero: if more was applied than received the result is negative. With 120
    // received and 20 applied, 1200000 - 200000 units leave 100.
    return Currency{item.Amount.units - applied.units};
}

QString OtherInvoiceQuestion()
{
    return QStringLiteral("Enter the other invoice # that part of this fund should apply to.");
}

QString ApplyAmountQuestion(Currency receipt, const QString& otherInvoice)
{
    return QStringLiteral("Enter the amount, out of the total of ") + CurrencyAmount(receipt) +
           QStringLiteral(", that should be applied to invoice # ") + otherInvoice + QLatin1Char('.');
}

QString CannotApplyText(Currency amount, Currency remaining)
{
    return QStringLiteral("You can't apply ") + CurrencyAmount(amount) + QStringLiteral(", when only ") +
           CurrencyAmount(remaining) + QStringLiteral(" is available.");
}

QString ConfirmApplicationQuestion(Currency receipt, Currency amount, const QString& otherInvoice,
                                   Currency leaving, qint32 reportedInvoice)
{
    // All three amounts are printed as passed. `leaving` is not worked out here, so the caller
    // must have already taken `amount` off what remained.
    return QStringLiteral("Please confirm that of ") + CurrencyAmount(receipt) +
           QStringLiteral(" collected in connection with this report, ") + CurrencyAmount(amount) +
           QStringLiteral(" of it should be applied to invoice # ") + otherInvoice + QStringLiteral(", leaving ") +
           CurrencyAmount(leaving) + QStringLiteral(" applicable to invoice # ") + QString::number(reportedInvoice) +
           QLatin1Char('.');
}

QString UnknownInvoiceQuestion(const QString& otherInvoice)
{
    return QStringLiteral("There is no invoice # ") + otherInvoice +
           QStringLiteral(" in either the JobsCurrent file or the JobsArchive.  Do you want to apply part of this "
                          "receipt to it all the same?");
}

QString AppliedHistoryFragment(Currency amount, const QString& otherInvoice)
{
    // No dollar sign is added, unlike in MoneyCollectedFragment, because the currency format
    // brings its own.
    return QStringLiteral(", appld ") + CurrencyAmount(amount) + QStringLiteral(" to Inv # ") + otherInvoice;
}

QString ReceivedHistoryText(Currency amount, qint32 reportedInvoice)
{
    // Starts without a comma, unlike AppliedHistoryFragment, and names the reported invoice, so
    // that each of the two jobs points to the other.
    return QStringLiteral("Rcv'd ") + CurrencyAmount(amount) + QStringLiteral(" in cnjnctn w/Inv # ") +
           QString::number(reportedInvoice);
}

bool JobExistsInEitherFile(Station& station, qint32 invoice)
{
    // Declared before the search so that JobsCurrent is open when its records are counted and
    // looked through. A Pointer of 0 means the job was found in neither file.
    JobsCurrentReadOpen open(station.catalogue);
    return FindJobRecord(station, invoice, JobRecordCount(station.catalogue)).Pointer != 0;
}

QString NewCallsheetNotice()
{
    return QStringLiteral(
        "This procedure will create a new Callsheet on the desk of the office person you designate.  Using the "
        "Callsheet, he/she can immediately generate a new work order/invoice for this customer, if wanted .  "
        "Alternatively, the Callsheet may simply serve as a reminder, to the office person, of some additional task "
        "that still needs done even if or as the present work order/invoice is being closed out.");
}

QString DeskListText(const StationList& list)
{
    const int count = list.StationCount;
    if (count <= 1)
        return list.StationInitialsList[1];
    QStringList first;
    // Initials are kept from index 1, and the last one is left out of the loop to follow " or ":
    // with three desks the loop takes 1 and 2, and 3 ends the text.
    for (int k = 1; k < count; ++k)
        first << list.StationInitialsList[size_t(k)];
    return first.join(QStringLiteral(", ")) + QStringLiteral(" or ") + list.StationInitialsList[size_t(count)];
}

QString DeskQuestion(const StationList& list)
{
    return QStringLiteral("Enter initials for the desk on which this new Callsheet should appear (i.e., ") +
           DeskListText(list) + QStringLiteral(").");
}

int DeskOfInitials(const StationList& list, const QString& initials)
{
    // The second bound keeps the search inside the table should the count exceed it. Where two
    // stations share initials the lower desk wins.
    for (int k = 1; k <= list.StationCount && k <= StationList::MaxStations; ++k)
        if (EqualsNoCase(list.StationInitialsList[size_t(k)], initials))
            return k;
    return 0;
}

QString FullDataQuestion()
{
    return QStringLiteral("Do you want the entire data set (address and everything) on the Callsheet (if wanting "
                          "just name and telephone numbers, say 'no')?");
}

QString SameUnitQuestion(const QString& make, const QString& type)
{
    return QStringLiteral("The present job has an attached UIS for a ") + make + QLatin1Char(' ') + type +
           QStringLiteral(".  Do you want the same UIS attached to the Callsheet you are creating?");
}

QString NeedDescriptionPrompt()
{
    return QStringLiteral("Enter a brief description of the request or need (will appear in complaint/request "
                          "section of Callsheet/Invoice)");
}

bool IsSplitPartyAddress(const QString& locationAddress)
{
    // The search starts at index 3, so "12 [B" is split-party while "A [B", with its bracket at
    // index 2, is not. A text shorter than four characters gives false.
    return locationAddress.indexOf(QLatin1Char('['), 3) >= 0;
}

QString SplitPartyQuestion()
{
    return QStringLiteral(
        "This is presently written as a split-party job (i.e., location name and address are different from, and "
        "in addition to, billing name and address).  Do you want the new Callsheet/Invoice to include both data "
        "sets, just as on the original (if wanting just the location info, say 'no')?");
}

QString ConfirmCallsheetQuestion()
{
    return QStringLiteral("Please confirm your intent, now, to create the indicated Callsheet.");
}

CallsheetRecord AdditionalNeedCallsheet(const JobRecord& job, const AdditionalNeed& need)
{
    CallsheetRecord sheet;
    // Blanks addresses and cities only; names and telephones are copied whatever `full` says.
    const auto ifFull = [&need](const QString& text) { return need.full ? text : QString(); };
    // For LocationOnly the location becomes the sheet's customer and the sheet's own location
    // fields stay at their defaults. Both and CustomerOnly share the other branch, and Both adds
    // the location below.
    if (need.parties == NeedParties::LocationOnly) {
        sheet.CustomerName = job.LocationName;
        sheet.CustomerAddress = ifFull(job.LocationAddress);
        sheet.CustomerCity = ifFull(job.LocationCity);
        sheet.CustomerTel1 = job.LocationTel1;
        sheet.CustomerTel2 = job.LocationTel2;
    } else {
        sheet.CustomerName = job.CustomerName;
        sheet.CustomerAddress = ifFull(job.CustomerAddress);
        sheet.CustomerCity = ifFull(job.CustomerCity);
        sheet.CustomerTel1 = job.CustomerTel1;
        sheet.CustomerTel2 = job.CustomerTel2;
    }
    if (need.parties == NeedParties::Both) {
        sheet.LocationName = job.LocationName;
        sheet.LocationAddress = ifFull(job.LocationAddress);
        sheet.LocationCity = ifFull(job.LocationCity);
        sheet.LocationTel1 = job.LocationTel1;
        sheet.LocationTel2 = job.LocationTel2;
    }
    sheet.ItemType = need.itemType;
    sheet.Make = need.make;
    sheet.Description = QStringLiteral("From ") + need.actualTech + QStringLiteral(": ") + need.need;
    sheet.HibernateOption = QStringLiteral("1");
    sheet.WakeUpDate = 0;
    sheet.ActiveDesk = need.desk;
    sheet.Status = QStringLiteral("1");
    sheet.Surveyed = QStringLiteral("0");
    sheet.OriginDesk = need.originDesk;
    sheet.OriginTime = need.originTime;
    return sheet;
}

int AppendAdditionalNeedCallsheet(Station& station, const CallsheetRecord& sheet)
{
    // Held until the return, so the slot is chosen and written under one lock; the file is closed
    // on success, on refusal and on an exception alike.
    LockedCallsheetFile open(station.catalogue);
    int n = 0;
    if (!WriteCllshtInfo(station, n, sheet))
        return 0;
    return n;
}

} // namespace wf
