#pragma once

#include "files/callsheetfile.h"
#include "core/records.h"
#include "jobs/wipreport.h"
#include "files/fundsjournal.h"

#include <QString>

#include <optional>

namespace wf {

class Station;
struct JobRecord;
struct StationList;

// What a post-dispatch report writes for the money collected on a visit and for the
// customer's other needs, below its window: the receipt and its history text, the
// move of part of a receipt to another invoice, and the call sheet of an additional
// need.

// ---- Amounts ------------------------------------------------------------------------

// The shortest decimal form: 45.5, 120, 12.34.
QString PlainAmount(Currency amount);
// The system's currency format: $1,234.50.
QString CurrencyAmount(Currency amount);
// A typed amount ("45.50", "$1,234.5"): nothing when it is no number or not above zero.
std::optional<Currency> ReadPositiveAmount(const QString& text);

// ---- The receipt ----------------------------------------------------------------------

// The check number stored for a typed one: the digits that begin the last 9
// characters, trimmed ("12AB" gives 12); 0 when there are none.
qint32 CheckNumberValue(const QString& typed);

// The history fragment of a money item: ", Cllctd $120 Cash", and for a check its
// number after " # " (", Cllctd $45.5 Check # 1234").
QString MoneyCollectedFragment(const MoneyItem& item);

// The receipt entry of a money item on the reported job, made at `dateIn`, open.
FundsJournalEntry MoneyReceiptEntry(const MoneyItem& item, qint32 invoice, double dateIn);

// The receipt appended to FndsJrnl and the journal's last record read back: `confirmed`
// is false when that record is not this job's receipt of this amount (another station
// appended meanwhile, or the write did not land). Throws FileError.
struct ReceiptRecorded {
    qint64 recordNumber = 0;
    bool confirmed = false;
};
ReceiptRecorded RecordMoneyReceipt(Station& station, const FundsJournalEntry& entry);
// Whether the journal's last record is the receipt: the same invoice and amount.
bool ReceiptIsLast(const NumberedFundsJournalEntry& last, const FundsJournalEntry& receipt);

// The warning when the receipt read back is not the last record.
QString ReceiptNotConfirmedText();
inline const QString ReceiptNotConfirmedTitle = QStringLiteral("HEY, IT MAY HAVE HAPPENED");

// ---- Part of a receipt applied to another invoice ---------------------------------------

// The receipt as far as it is not yet applied to other invoices.
Currency RemainingOfReceipt(const MoneyItem& item, Currency applied);

QString OtherInvoiceQuestion();
QString ApplyAmountQuestion(Currency receipt, const QString& otherInvoice);
// The refusal of an amount above what remains.
QString CannotApplyText(Currency amount, Currency remaining);
QString ConfirmApplicationQuestion(Currency receipt, Currency amount, const QString& otherInvoice,
                                   Currency leaving, qint32 reportedInvoice);
// The question before applying money to an invoice found in neither job file.
QString UnknownInvoiceQuestion(const QString& otherInvoice);
// ", appld $20.00 to Inv # 12345" on the reported job.
QString AppliedHistoryFragment(Currency amount, const QString& otherInvoice);
// "Rcv'd $20.00 in cnjnctn w/Inv # 1234" on the other job.
QString ReceivedHistoryText(Currency amount, qint32 reportedInvoice);

// Whether a job of that number is in JobsCurrent or the job archive. Throws FileError.
bool JobExistsInEitherFile(Station& station, qint32 invoice);

// ---- A new call sheet for an additional need ---------------------------------------------

QString NewCallsheetNotice();
// "AB", "AB or CD", "AB, CD or EF": the desks' initials.
QString DeskListText(const StationList& list);
QString DeskQuestion(const StationList& list);
// The desk (1-based) of the first station with those initials, any case; 0 for none.
int DeskOfInitials(const StationList& list, const QString& initials);
QString FullDataQuestion();
QString SameUnitQuestion(const QString& make, const QString& type);
QString NeedDescriptionPrompt();
constexpr int NeedDescriptionLength = 90;
// A location address holding "[" from its 4th character on marks a split-party job.
bool IsSplitPartyAddress(const QString& locationAddress);
QString SplitPartyQuestion();
QString ConfirmCallsheetQuestion();

enum class NeedParties { Both, LocationOnly, CustomerOnly };

struct AdditionalNeed {
    qint16 desk = 0;
    bool full = false;
    NeedParties parties = NeedParties::CustomerOnly;
    QString itemType;
    QString make;
    QString need;
    QString actualTech;
    QString originDesk;
    double originTime = 0;
};

// The new call sheet from the reported job's record as stored (its texts at their
// full width): the parties' names and telephones, their addresses and cities when
// full, the machine, "From " + the technician + ": " + the need, current on the desk.
CallsheetRecord AdditionalNeedCallsheet(const JobRecord& job, const AdditionalNeed& need);

// Appends the sheet to CllShtFl opened locked as a new last slot; its number, or 0
// when it was not recorded (the writer has told the user why). Throws FileError.
int AppendAdditionalNeedCallsheet(Station& station, const CallsheetRecord& sheet);

inline const QString NewCallsheetFragment = QStringLiteral(", made new cllsht for spplmntry rqust");

} // namespace wf
