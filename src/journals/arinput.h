#pragma once

#include "files/receivables.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace wf {

class ProgramClock;
class Station;

// The rules of the billing details gathered for a billed sale, apart from the dialog
// that asks for them (journals/ui/frmarinput.h).

// The proposed completion date: the last working day before today (Friday from a
// Saturday, a Sunday or a Monday).
QDate ProposedCompletionDate(const QDate& today);

// The completion date box as stored, "mmddyy"; nothing when the text is no date
// (such a text would age and dun the receivable wrongly).
std::optional<QString> CompletionDateRecordText(const QString& typed, const ProgramClock& clock);

// The attention mark of a billing name: "N" for a person written last name, comma,
// first name; "Y" for a firm (no comma), whose letters go to the salutation's person.
QString AttentionMarkFor(const QString& billingName);

// A mailing address holding a street-grid reference: a "[" at its tenth character or
// later (one among the first nine is part of the address).
bool IsGridReferenceInMailingAddress(const QString& address);

// The city line of a mailing address: a comma at the second character or later, at
// least three words, the last beginning with a zip code.
bool IsCompleteCityLine(const QString& cityStateZip);

// A job's city line as a bill carries it: the city before the first comma in proper
// case, the state's letters and the zip after it as they stand ("Brambleden, WF
// 00110"; proper case would give a dunning letter "Wf"). A line without a comma is in
// proper case throughout.
QString BillingCityLine(const QString& jobCityLine);

// How a typed paid-to-date stands against the receipts found for the invoice and the
// total of the sale.
enum class PaidToDateCheck {
    Accepted,
    NotBelowTotal,     // at most what was found, but not less than the total
    NeedsManagerPassword,  // more than was found
};
PaidToDateCheck CheckPaidToDate(double typed, double found, double total);

// The entries of one sales-entry session, gathered one per billed line and appended to
// ARFile at the session's save. It grows as needed; the entries already written are
// counted so that a save tried again after a failure writes only the rest.
struct ArSessionList {
    QList<AccountsReceivableRecord> entries;
    qsizetype recorded = 0;

    void add(const AccountsReceivableRecord& entry) { entries.append(entry); }
    qsizetype unrecorded() const { return entries.size() - recorded; }
};

// Appends the session's unwritten entries to ARFile in the order they were gathered,
// each at the end of the file as it is when written, the receivables files opened and
// closed once (an empty list writes nothing but still opens them). A write that fails is told with
// the file's name and how many entries are kept for another try; false then.
bool RecordArSessionEntries(Station& station, ArSessionList& list);

} // namespace wf
