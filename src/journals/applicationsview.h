#pragma once

#include "files/applications.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace wf {

class Catalogue;

// What the applications journal viewer shows of AppsJrnl and of an account file: pages
// of 40 records, each record one line of fields at character columns, and the search
// that reads the journal newest first and stops at each page of 40 matches.

constexpr int ApplicationsPageRecords = 40;

// Pages for a record count (at least 1) and a page's first and last record.
qint32 ApplicationsPageCount(qint64 records);
std::pair<qint64, qint64> ApplicationsPageRecordsOf(qint32 page, qint64 records);

// The heads, each printed above the records with its line of dashes.
QString ApplicationsJournalHead();
QString EdaAccountHead();
QString ApplicationsJournalDashes();
QString EdaAccountDashes();
// The head's headings as (print column, heading) pairs, each at the column of the field
// it names: the font's blanks are narrower than its columns, so the head printed as one
// text would put its later headings over the values of earlier fields.
QList<std::pair<int, QString>> ApplicationsHeadColumns(bool account);

// A record's line as (print column, text) pairs from column 1: the journal's layout,
// or an account's (with the amount to or from the account and the running balance).
QList<std::pair<int, QString>> ApplicationLine(const ApplicationRecord& record, bool account);

// The Singles of the stored amounts as a plain number: the shortest decimal text that
// reads back as the same Single, no thousands separators, no leading zero before the
// point, a minus sign when negative (125.5, .5, -3).
QString PlainApplicationAmount(float amount);

// A search target, tested on the stored bytes of a record: the payer name's first
// characters, the check number's first digits, the receipt's amount as a plain number
// or the invoice as five digits at least, each exactly, letter case counting.
class ApplicationSearchTarget {
public:
    explicit ApplicationSearchTarget(const QString& target);
    bool matches(QByteArrayView record) const;
    const QString& text() const { return text_; }

private:
    QString text_;
    QByteArray payer_;            // the target's bytes, when it can match a name
    QByteArray digits_;           // the target, when it can begin a check number
    std::optional<float> amount_; // the Single the target reads as, when it is a number
    qint32 invoice_ = 0;          // the invoice the target names, 0 for none
};

// One page of a search: from record `start` down to record 1, each match handed over
// in order, until 40 have matched; `stopRequested` is asked after every record taken in
// hand and stops the scan after it. next is the record the following page starts at (0
// when the scan reached record 1).
struct ApplicationsSearchPage {
    int matches = 0;
    qint64 next = 0;
    bool stopped = false;
};
ApplicationsSearchPage SearchApplicationsPage(const Catalogue& files, const ApplicationSearchTarget& target,
                                              qint64 start, const std::function<bool()>& stopRequested,
                                              const std::function<void(qint64, const ApplicationRecord&)>& onMatch);

} // namespace wf
